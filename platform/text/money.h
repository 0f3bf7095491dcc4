#pragma once
// Money: the one exact decimal number type of the system. Amounts, prices,
// quantities, discount and VAT rates are held as a whole count of
// 10^-12 units in 128 bits, so that sums, quantity times price and
// percentages of the values a user types or the database stores are exact,
// and a half cent is a half cent (0.285 rounds to 0.29, which a binary
// double, holding 0.28499..., does not).
//
// Rounding happens only where a caller asks for it, with the rule named at
// the call (`Rounding::HalfAwayFromZero`). A quotient that does not end
// within 12 decimals is rounded at the 12th, half away from zero.
//
// A value that left the representable range (an overflow) is invalid: every
// result computed from it is invalid too, and it writes as an empty text.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

// Rounding rules; there is one, and each rounding call names it.
enum class Rounding { HalfAwayFromZero };

class Money {
public:
    __extension__ using Units = __int128;
    static constexpr int kDecimals = 12;

    // The largest magnitude that typed, imported or stored amounts may have:
    // twelve integer digits (999,999,999,999.99...).
    static Money MaxInput();

    constexpr Money() = default; // 0
    static Money FromInteger(std::int64_t value);
    // `minor` counted in 10^-decimals (1234 at 2 decimals is 12.34).
    static Money FromMinorUnits(std::int64_t minor, int decimals);
    static Money Invalid();
    // A value of `units` x 10^-12; invalid beyond the range.
    static Money FromUnits(Units units);

    // --- Reading -------------------------------------------------------
    // A typed or imported number: blanks around are allowed, a sign, digits
    // and one decimal point or comma ("12", "-3,5", ".5", "1.50"). With
    // `grouped` a thousands separator is allowed too ("1.234,56",
    // "1,234.56", "1 234,56"): the last of "." and "," that occurs once and
    // is not followed by exactly three digits before another separator is
    // the decimal separator. Anything else ("NaN", "inf", "0x10", "1e5",
    // "12abc", an empty text) and magnitudes above MaxInput give nullopt.
    static std::optional<Money> Parse(const QString& text, bool grouped = false);
    // A stored (or otherwise trusted) text: a decimal comma counts as a
    // point, leading blanks are skipped, the longest leading number is read,
    // an empty or non-numeric text reads 0. Never invalid for texts of
    // sensible length; a number beyond the range reads invalid.
    static Money ReadStored(const QString& text);
    // As ReadStored, but a comma ends the number ("19,5" reads 19): the
    // VAT rate field is read this way.
    static Money ReadStoredPointOnly(const QString& text);

    // --- Writing -------------------------------------------------------
    // Exactly `decimals` decimals, "." as point, no grouping, rounded half
    // away from zero; never "-0.00". An invalid value writes "".
    QString ToText(int decimals) const;
    // The shortest text of the exact value ("2.5", "-0.125", "3").
    QString ToPlainText() const;
    // At least `decimals` decimals (0 to 12), and every further decimal the
    // value holds ("2.5" at 0 decimals stays "2.5"): how a stored figure is
    // written again, so that a figure stored while more decimals were set
    // keeps them and stays the sum of what moved it.
    QString ToTextKeeping(int decimals) const;
    // The decimals ToTextKeeping writes.
    int DecimalsKept(int decimals) const;

    // --- Rounding and conversion -----------------------------------------
    Money Round(int decimals, Rounding rule) const;
    // The value in 10^-decimals units, rounded by `rule` (12.345 at 2
    // decimals half away from zero gives 1235); nullopt for an invalid value
    // or one beyond the 64-bit range, never a wrapped count.
    std::optional<std::int64_t> ToMinorUnits(int decimals, Rounding rule) const;

    // --- Arithmetic ----------------------------------------------------
    Money operator-() const;
    Money operator+(const Money& other) const;
    Money operator-(const Money& other) const;
    // Exact as long as the product ends within 12 decimals; else rounded
    // at the 12th half away from zero. Invalid only when the result itself
    // leaves the range, however large the factors' digits.
    Money operator*(const Money& other) const;
    Money operator*(std::int64_t factor) const;
    // Rounded at the 12th decimal half away from zero; a zero divisor gives
    // an invalid value.
    Money operator/(const Money& divisor) const;
    Money& operator+=(const Money& other) { return *this = *this + other; }
    Money& operator-=(const Money& other) { return *this = *this - other; }

    // `rate` per cent of this value: value x rate / 100.
    Money Percent(const Money& rate) const;

    bool IsValid() const { return valid_; }
    bool IsZero() const { return valid_ && units_ == 0; }
    int Sign() const { return units_ > 0 ? 1 : (units_ < 0 ? -1 : 0); }
    Money Abs() const { return units_ < 0 ? -*this : *this; }
    // True when the value has no digits beyond `decimals`.
    bool HasAtMostDecimals(int decimals) const;

    // Invalid values compare equal to each other and below every valid one.
    friend bool operator==(const Money& a, const Money& b)
    {
        return a.valid_ == b.valid_ && (!a.valid_ || a.units_ == b.units_);
    }
    friend std::strong_ordering operator<=>(const Money& a, const Money& b)
    {
        if (a.valid_ != b.valid_)
            return a.valid_ ? std::strong_ordering::greater : std::strong_ordering::less;
        if (!a.valid_)
            return std::strong_ordering::equal;
        return a.units_ < b.units_ ? std::strong_ordering::less
            : (a.units_ > b.units_ ? std::strong_ordering::greater : std::strong_ordering::equal);
    }

    Units RawUnits() const { return units_; }

private:
    Units units_ = 0;
    bool valid_ = true;
};

// Shorthand for the common write of a stored text: the value of `text`
// (as ReadStored reads it) written with `decimals` decimals.
QString NormalisedAmountText(const QString& text, int decimals);

} // namespace platform
