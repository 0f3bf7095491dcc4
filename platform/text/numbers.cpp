// Number <-> text conversions. Everything here is locale independent:
// std::to_chars / std::from_chars only, never printf, strtod or QLocale.
#include "platform/text/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace platform {

namespace {

// Adds one to the decimal digit string `digits` (most significant first);
// returns true when the carry runs out of the left end ("999" -> "000").
bool IncrementDigits(std::string& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

// The leading part of `text` that can belong to a number, as ASCII: leading
// blanks skipped, decimal comma turned into a point when `commaIsPoint`.
// Reading stops at the first character outside ASCII.
std::string LeadingAscii(const QString& text, bool commaIsPoint)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string out;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            break;
        out.push_back(commaIsPoint && c == u',' ? '.' : static_cast<char>(c));
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

double ReadDecimal(const QString& text, bool commaIsPoint)
{
    const std::string s = LeadingAscii(text, commaIsPoint);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    // A number starts with a digit or with a point followed by a digit; this also
    // keeps from_chars from reading "inf" or "nan".
    const bool startsNumber = pos < s.size()
        && (IsDigit(s[pos]) || (s[pos] == '.' && pos + 1 < s.size() && IsDigit(s[pos + 1])));
    if (!startsNumber)
        return 0.0;
    // Fixed notation only: "2e3" reads 2, as a typed amount would be meant.
    double value = 0.0;
    const char* first = s.data() + pos;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too many digits for a double: either huge or vanishingly small.
        bool integerPartNonZero = false;
        for (const char* p = first; p < last && IsDigit(*p); ++p)
            integerPartNonZero = integerPartNonZero || *p != '0';
        value = integerPartNonZero ? std::numeric_limits<double>::max() : 0.0;
    } else if (ec != std::errc()) {
        return 0.0;
    }
    (void)ptr;
    return negative ? -value : value;
}

} // namespace

QString DecimalToText(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        value = 0.0; // nothing sensible to print; reads back as 0 anyway

    // The shortest text that reads back as `value` is the decimal value the
    // number stands for (2.675, not 2.67499999...); round that text.
    std::array<char, 400> buffer{}; // DBL_MAX has 309 integer digits
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                         std::chars_format::fixed);
    if (ec != std::errc())
        return QString();
    const std::string shortest(buffer.data(), end);
    const std::size_t point = shortest.find('.');
    std::string integerDigits = shortest.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : shortest.substr(point + 1);

    const bool roundUp = fraction.size() > static_cast<std::size_t>(decimals)
        && fraction[static_cast<std::size_t>(decimals)] >= '5';
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    if (roundUp) {
        // Half away from zero: we work on the magnitude, the sign comes last.
        if (IncrementDigits(fraction) && IncrementDigits(integerDigits))
            integerDigits.insert(integerDigits.begin(), '1');
    }

    bool isZero = true;
    for (char c : integerDigits + fraction)
        isZero = isZero && c == '0';

    std::string out;
    if (value < 0 && !isZero) // "-0.00" never appears
        out.push_back('-');
    out += integerDigits;
    if (decimals > 0) {
        out.push_back('.');
        out += fraction;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString IntegerToText(std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

double TextToDecimal(const QString& text)
{
    return ReadDecimal(text, true);
}

double TextToDecimalPointOnly(const QString& text)
{
    return ReadDecimal(text, false);
}

std::int64_t TextToInteger(const QString& text)
{
    const std::string s = LeadingAscii(text, true);
    std::size_t pos = 0;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    std::size_t end = pos;
    while (end < s.size() && IsDigit(s[end]))
        ++end;
    if (end == pos)
        return 0;
    // Read the magnitude unsigned so that the most negative value fits.
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + pos, s.data() + end, magnitude);
    (void)ptr;
    constexpr std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (ec == std::errc::result_out_of_range || magnitude > maxPositive + (negative ? 1u : 0u))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return magnitude == maxPositive + 1u ? std::numeric_limits<std::int64_t>::min()
                                             : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

} // namespace platform
