// Number <-> text conversions. Everything here is locale independent:
// std::to_chars / std::from_chars only, never printf, strtod or QLocale.
#include "platform/text/text.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace platform {

namespace {

// The leading part of `text` that can belong to a number, as ASCII: leading
// blanks skipped. Reading stops at the first character outside ASCII.
std::string LeadingAscii(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string out;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

QString IntegerToText(std::int64_t value)
{
    std::array<char, 24> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

std::int64_t TextToInteger(const QString& text)
{
    const std::string s = LeadingAscii(text);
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
