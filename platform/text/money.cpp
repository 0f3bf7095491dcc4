// The exact decimal type. Locale independent: only ASCII digits, "." and ","
// are read, and text is built digit by digit.
#include "platform/text/money.h"
#include "platform/text/money_bytes.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

namespace {

using Units = Money::Units;

constexpr Units Pow10(int n)
{
    Units v = 1;
    for (int i = 0; i < n; ++i)
        v *= 10;
    return v;
}

constexpr Units kScale = Pow10(Money::kDecimals);
// Values stay below 10^24 in magnitude: far beyond any amount, and a product
// of two of them can still be formed after stripping trailing zeros.
constexpr Units kLimit = Pow10(Money::kDecimals + 24);
// Twelve integer digits for what users type, import or store.
constexpr Units kInputLimit = Pow10(Money::kDecimals + 12) - 1;

bool InRange(Units u) { return u <= kLimit && u >= -kLimit; }

// A product of two magnitudes, in four 64-bit limbs (least significant
// first), for the rare product beyond 128 bits.
__extension__ using Wide = unsigned __int128;
struct Magnitude {
    std::uint64_t limbs[4] = {0, 0, 0, 0};
};
constexpr std::uint64_t kScale64 = 1000000000000ULL; // 10^12

Wide Abs128(Units u) { return u < 0 ? static_cast<Wide>(-u) : static_cast<Wide>(u); }

Magnitude Multiply(Wide a, Wide b)
{
    const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    Magnitude m;
    // Schoolbook multiplication of two two-limb numbers.
    const std::uint64_t as[2] = {a0, a1};
    const std::uint64_t bs[2] = {b0, b1};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 2; ++j) {
            const Wide t = static_cast<Wide>(as[i]) * bs[j] + m.limbs[i + j] + carry;
            m.limbs[i + j] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        m.limbs[i + 2] = carry;
    }
    return m;
}

// m / d rounded half away from zero (d != 0, d < 2^63).
Magnitude DivideRounded(const Magnitude& m, std::uint64_t d)
{
    Magnitude q;
    Wide rest = 0;
    for (int i = 3; i >= 0; --i) {
        const Wide current = (rest << 64) | m.limbs[i];
        q.limbs[i] = static_cast<std::uint64_t>(current / d);
        rest = current % d;
    }
    if (rest >= d - rest) { // 2 rest >= d: round up, carrying through the limbs
        for (int i = 0; i < 4 && ++q.limbs[i] == 0; ++i) {
        }
    }
    return q;
}

// Nearly every value fits in 64 bits, where the processor divides itself; a
// 128-bit division is a library call many times slower. The helpers below
// take the 64-bit way whenever it gives the same result.
bool Fits64(Units u) { return u <= INT64_MAX && u >= -INT64_MAX; }

// a / b rounded half away from zero (b != 0).
Units DivideRounded(Units a, Units b)
{
    const bool negative = (a < 0) != (b < 0);
    const Units ua = a < 0 ? -a : a;
    const Units ub = b < 0 ? -b : b;
    Units q;
    Units r;
    if (ua <= UINT64_MAX && ub <= UINT64_MAX) {
        const auto a64 = static_cast<std::uint64_t>(ua);
        const auto b64 = static_cast<std::uint64_t>(ub);
        q = a64 / b64;
        r = a64 % b64;
    } else {
        q = ua / ub;
        r = ua % ub;
    }
    if (r >= ub - r) // 2r >= b, without overflow
        ++q;
    return negative ? -q : q;
}

// Takes trailing decimal zeros off `v` (not 0) while `stripped` is below
// `limit`, counting them in `stripped`.
void StripTrailingZeros(Units& v, int& stripped, int limit)
{
    if (Fits64(v)) {
        auto v64 = static_cast<std::int64_t>(v);
        while (v64 % 10 == 0 && stripped < limit) {
            v64 /= 10;
            ++stripped;
        }
        v = v64;
        return;
    }
    while (v % 10 == 0 && stripped < limit) {
        v /= 10;
        ++stripped;
    }
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::string DigitsOf(Units magnitude)
{
    if (magnitude == 0)
        return "0";
    std::string out;
    while (magnitude > UINT64_MAX) {
        out.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    for (auto m = static_cast<std::uint64_t>(magnitude); m > 0; m /= 10)
        out.push_back(static_cast<char>('0' + static_cast<int>(m % 10)));
    return std::string(out.rbegin(), out.rend());
}

// A value from its digits; the 13th decimal rounds half away from zero.
Money FromDigits(bool negative, const std::u16string& integerDigits, const std::u16string& fractionDigits)
{
    Units units = 0;
    for (char16_t c : integerDigits) {
        units = units * 10 + (c - u'0');
        if (units > kLimit / kScale)
            return Money::Invalid();
    }
    units *= kScale;
    // The place value of each decimal, so that no digit needs a division.
    static constexpr auto kPlaces = [] {
        std::array<std::int64_t, Money::kDecimals> places{};
        std::int64_t place = 1;
        for (int i = Money::kDecimals - 1; i >= 0; --i) {
            places[static_cast<std::size_t>(i)] = place;
            place *= 10;
        }
        return places;
    }();
    std::size_t decimal = 0;
    for (char16_t c : fractionDigits) {
        const int d = c - u'0';
        if (decimal == kPlaces.size()) {
            if (d >= 5)
                ++units;
            break;
        }
        units += static_cast<Units>(kPlaces[decimal++]) * d;
    }
    return Money::FromUnits(negative ? -units : units);
}

// The longest leading number of `size` characters at `text` (blanks skipped
// first), or 0. Read digit by digit into the units, without building texts:
// the lists and evaluations read a million stored figures this way.
template <class Char>
Money ReadLeadingChars(const Char* text, std::size_t size, bool commaIsPoint)
{
    std::size_t i = 0;
    while (i < size && (text[i] == Char(' ') || text[i] == Char('\t')))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == Char('+') || text[i] == Char('-'))) {
        negative = text[i] == Char('-');
        ++i;
    }
    const auto digit = [&](std::size_t at) { return at < size && text[at] >= Char('0') && text[at] <= Char('9'); };
    bool any = false;
    bool overflow = false;
    Units units = 0;
    for (; digit(i); ++i) {
        any = true;
        units = units * 10 + static_cast<int>(text[i] - Char('0'));
        if (units > kLimit / kScale) {
            overflow = true;
            units = 0;
        }
    }
    units *= kScale;
    if (i < size && (text[i] == Char('.') || (commaIsPoint && text[i] == Char(',')))) {
        ++i;
        // The place value of each decimal; the 13th rounds half away from zero.
        // It fits in 64 bits, where dividing by ten is no library call.
        std::int64_t place = static_cast<std::int64_t>(kScale);
        for (; digit(i); ++i) {
            any = true;
            const int d = static_cast<int>(text[i] - Char('0'));
            if (place == 1) {
                if (d >= 5)
                    ++units;
                break;
            }
            place /= 10;
            units += static_cast<Units>(place * d);
        }
    }
    if (!any)
        return Money();
    if (overflow)
        return Money::Invalid();
    return Money::FromUnits(negative ? -units : units);
}

Money ReadLeading(const QString& text, bool commaIsPoint)
{
    return ReadLeadingChars(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()),
                            commaIsPoint);
}

bool AllDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!IsDigit(c.unicode()))
            return false;
    return true;
}

} // namespace

Money Money::MaxInput() { return FromUnits(kInputLimit); }

Money Money::FromInteger(std::int64_t value) { return FromUnits(static_cast<Units>(value) * kScale); }

Money Money::FromMinorUnits(std::int64_t minor, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > kDecimals)
        return FromUnits(DivideRounded(static_cast<Units>(minor), Pow10(decimals - kDecimals)));
    return FromUnits(static_cast<Units>(minor) * Pow10(kDecimals - decimals));
}

Money Money::Invalid()
{
    Money m;
    m.valid_ = false;
    return m;
}

Money Money::FromUnits(Units units)
{
    if (!InRange(units))
        return Invalid();
    Money m;
    m.units_ = units;
    return m;
}

std::optional<Money> Money::Parse(const QString& raw, bool grouped)
{
    QString text = raw;
    // Blanks around the number are allowed (a no-break space too).
    while (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.front() == QChar(0xA0)
                               || text.front() == QLatin1Char('\t')))
        text.remove(0, 1);
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QChar(0xA0)
                               || text.back() == QLatin1Char('\t')))
        text.chop(1);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text.remove(0, 1);
    }
    if (text.isEmpty())
        return std::nullopt;

    QString integerPart = text;
    QString fractionPart;
    // Find the decimal separator.
    const qsizetype lastPoint = text.lastIndexOf(QLatin1Char('.'));
    const qsizetype lastComma = text.lastIndexOf(QLatin1Char(','));
    qsizetype decimalAt = -1;
    if (!grouped) {
        if (text.count(QLatin1Char('.')) + text.count(QLatin1Char(',')) > 1)
            return std::nullopt;
        decimalAt = std::max(lastPoint, lastComma);
    } else {
        const int points = static_cast<int>(text.count(QLatin1Char('.')));
        const int commas = static_cast<int>(text.count(QLatin1Char(',')));
        if (points > 0 && commas > 0) {
            decimalAt = std::max(lastPoint, lastComma);
            // The decimal separator occurs once and comes last.
            const QChar sep = text[decimalAt];
            if (text.count(sep) != 1)
                return std::nullopt;
        } else if (points + commas == 1) {
            const qsizetype at = std::max(lastPoint, lastComma);
            // "1.234" with a grouping separator ahead of exactly three
            // digits stays ambiguous; a single separator is a decimal one.
            decimalAt = at;
        } else {
            decimalAt = -1; // none, or repeated: grouping only
        }
    }
    if (decimalAt >= 0) {
        integerPart = text.left(decimalAt);
        fractionPart = text.mid(decimalAt + 1);
    }
    if (grouped) {
        // Grouping separators: ".", "," or a blank between groups of three.
        QString digits;
        const QStringList groups = [&] {
            QString normalised = integerPart;
            normalised.replace(QLatin1Char(','), QLatin1Char(' '));
            normalised.replace(QLatin1Char('.'), QLatin1Char(' '));
            normalised.replace(QChar(0xA0), QLatin1Char(' '));
            return normalised.split(QLatin1Char(' '));
        }();
        for (int g = 0; g < groups.size(); ++g) {
            const QString& group = groups[g];
            if (!AllDigits(group) && !(groups.size() == 1 && group.isEmpty()))
                return std::nullopt;
            if (g > 0 && group.size() != 3)
                return std::nullopt;
            if (g == 0 && groups.size() > 1 && (group.isEmpty() || group.size() > 3))
                return std::nullopt;
            digits += group;
        }
        integerPart = digits;
    }
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    if ((!integerPart.isEmpty() && !AllDigits(integerPart)) || (!fractionPart.isEmpty() && !AllDigits(fractionPart)))
        return std::nullopt;
    if (decimalAt >= 0 && fractionPart.isEmpty() && integerPart.isEmpty())
        return std::nullopt;
    const Money value = FromDigits(negative, integerPart.toStdU16String(), fractionPart.toStdU16String());
    if (!value.IsValid() || value.Abs() > MaxInput())
        return std::nullopt;
    return value;
}

Money Money::ReadStored(const QString& text) { return ReadLeading(text, true); }

Money Money::ReadStoredPointOnly(const QString& text) { return ReadLeading(text, false); }

Money ReadStoredBytes(const char* text, qsizetype size)
{
    return ReadLeadingChars(text, size > 0 ? static_cast<std::size_t>(size) : 0, true);
}

QString Money::ToText(int decimals) const
{
    if (!valid_)
        return QString();
    if (decimals < 0)
        decimals = 0;
    if (decimals > kDecimals)
        decimals = kDecimals;
    const Units rounded = DivideRounded(units_, Pow10(kDecimals - decimals));
    const Units magnitude = rounded < 0 ? -rounded : rounded;
    std::string digits = DigitsOf(magnitude);
    if (decimals > 0 && digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(digits.begin(), static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string out;
    if (rounded < 0)
        out.push_back('-');
    if (decimals > 0) {
        out += digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
        out.push_back('.');
        out += digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    } else {
        out += digits;
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString Money::ToPlainText() const
{
    if (!valid_)
        return QString();
    int decimals = kDecimals;
    Units u = units_;
    while (decimals > 0 && u % 10 == 0) {
        u /= 10;
        --decimals;
    }
    return ToText(decimals);
}

Money Money::Round(int decimals, Rounding) const
{
    if (!valid_)
        return *this;
    if (decimals < 0)
        decimals = 0;
    if (decimals >= kDecimals)
        return *this;
    const Units step = Pow10(kDecimals - decimals);
    return FromUnits(DivideRounded(units_, step) * step);
}

std::optional<std::int64_t> Money::ToMinorUnits(int decimals, Rounding) const
{
    if (!valid_)
        return std::nullopt;
    if (decimals < 0)
        decimals = 0;
    if (decimals > kDecimals)
        decimals = kDecimals;
    const Units minor = DivideRounded(units_, Pow10(kDecimals - decimals));
    if (minor > std::numeric_limits<std::int64_t>::max() || minor < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(minor);
}

Money Money::operator-() const
{
    if (!valid_)
        return *this;
    return FromUnits(-units_);
}

Money Money::operator+(const Money& other) const
{
    if (!valid_ || !other.valid_)
        return Invalid();
    return FromUnits(units_ + other.units_);
}

Money Money::operator-(const Money& other) const
{
    if (!valid_ || !other.valid_)
        return Invalid();
    return FromUnits(units_ - other.units_);
}

Money Money::operator*(const Money& other) const
{
    if (!valid_ || !other.valid_)
        return Invalid();
    if (units_ == 0 || other.units_ == 0)
        return Money();
    // Strip trailing zeros of both factors first: the product of the
    // remaining digits then nearly always fits, mostly in 64 bits, and the
    // scale is restored after: units = a * b * 10^stripped / 10^12.
    Units a = units_;
    Units b = other.units_;
    int stripped = 0;
    StripTrailingZeros(a, stripped, kDecimals);
    StripTrailingZeros(b, stripped, 2 * kDecimals);
    Units product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) {
        if (stripped < kDecimals)
            return FromUnits(DivideRounded(product, Pow10(kDecimals - stripped)));
        Units result = 0;
        if (__builtin_mul_overflow(product, Pow10(stripped - kDecimals), &result))
            return Invalid(); // beyond 128 bits is beyond the range
        return FromUnits(result);
    }
    // Digits that need more than 128 bits together: the product is formed
    // in 256 bits, so only a result beyond the range is refused.
    const bool negative = (units_ < 0) != (other.units_ < 0);
    const Magnitude magnitude = DivideRounded(Multiply(Abs128(units_), Abs128(other.units_)), kScale64);
    if (magnitude.limbs[3] != 0 || magnitude.limbs[2] != 0)
        return Invalid();
    const Wide low = (static_cast<Wide>(magnitude.limbs[1]) << 64) | magnitude.limbs[0];
    if (low > static_cast<Wide>(kLimit))
        return Invalid();
    const Units units = static_cast<Units>(low);
    return FromUnits(negative ? -units : units);
}

Money Money::operator*(std::int64_t factor) const { return *this * FromInteger(factor); }

Money Money::operator/(const Money& divisor) const
{
    if (!valid_ || !divisor.valid_ || divisor.units_ == 0)
        return Invalid();
    // Long division: the integer quotient, then one decimal at a time, so
    // that nothing is multiplied beyond the range.
    const bool negative = (units_ < 0) != (divisor.units_ < 0);
    const Units a = units_ < 0 ? -units_ : units_;
    const Units b = divisor.units_ < 0 ? -divisor.units_ : divisor.units_;
    Units quotient = a / b;
    Units remainder = a % b;
    if (quotient > kLimit / kScale)
        return Invalid();
    for (int i = 0; i < kDecimals; ++i) {
        remainder *= 10;
        quotient = quotient * 10 + remainder / b;
        remainder %= b;
    }
    if (remainder >= b - remainder)
        ++quotient;
    return FromUnits(negative ? -quotient : quotient);
}

Money Money::Percent(const Money& rate) const { return *this * rate / FromInteger(100); }

bool Money::HasAtMostDecimals(int decimals) const
{
    if (!valid_)
        return false;
    if (decimals >= kDecimals)
        return true;
    return units_ % Pow10(kDecimals - std::max(0, decimals)) == 0;
}

int Money::DecimalsKept(int decimals) const
{
    int kept = std::clamp(decimals, 0, kDecimals);
    while (kept < kDecimals && !HasAtMostDecimals(kept))
        ++kept;
    return kept;
}

QString Money::ToTextKeeping(int decimals) const
{
    return ToText(DecimalsKept(decimals));
}

QString NormalisedAmountText(const QString& text, int decimals)
{
    return Money::ReadStored(text).ToText(decimals);
}

} // namespace platform
