/*
 * Turns the touch till's rules into results with no state of their own: small-screen scaling, pad
 * numbers, key pages and faces, gross prices, payment settlement and booking, VAT lines and
 * receipt texts. PlanPayment's plan feeds both CardPaysMoreThanTotal and BookingFor.
 * ReceiptGrossPrice and VoidGrossPrice share DiscountedQuantity and fall back to TillGrossPrice.
 * Every amount text is read through Money::ReadStored.
 */
#include "app/pos/till_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::pos {

namespace {

using platform::Rounding;

constexpr float kSmallScreenDivisor = 1.3f;
constexpr int kDesignHeight = 768;

int DivideByScale(int value)
{
    // lround rounds halves away from zero; a design value of 100 becomes 100 / 1.3 = 76.92, so 77.
    return static_cast<int>(std::lround(static_cast<float>(value) / kSmallScreenDivisor));
}

// Only the ASCII digits 0 to 9 are kept; signs, separators and digits of other scripts are
// dropped.
QString OnlyDigits(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

} // namespace

int TouchScale::Px(int design) const
{
    return small ? DivideByScale(design) : design;
}

int TouchScale::FromBottom(int screenHeight, int c) const
{
    // Only c is scaled, never the screen height: at height 700 with c = 130 this gives 700 - 100 =
    // 600.
    return screenHeight - Px(c);
}

TouchScale TouchScaleFor(int screenHeight)
{
    // A height of exactly 768 counts as full size.
    return TouchScale{screenHeight < kDesignHeight};
}

WindowRect TillWindowRect(int screenWidth, int screenHeight)
{
    if (screenHeight < kDesignHeight)
        return {0, 0, screenWidth - 20, screenHeight - 90};
    return {10, 10, screenWidth - 30, screenHeight - 120};
}

WindowRect KeySlotRect(int slot)
{
    // slot / 9 picks the column and slot % 9 the row: slot 10 is column 1, row 1 at (120, 70), and
    // slot 26 is at (240, 560).
    return {120 * (slot / 9), 70 * (slot % 9), 120, 70};
}

QString ScaleTypedNumber(const QString& digitsText, int decimals)
{
    QString digits = OnlyDigits(digitsText);
    // A negative decimals count is treated as 0.
    decimals = std::max(0, decimals);
    // Padding to decimals + 1 digits leaves at least one whole digit: "" with 2 decimals becomes
    // "000", which gives "0.00".
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    // Leading zeros are stripped but the last digit stays, so "0075" with 2 decimals gives "0.75",
    // not ".75".
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (decimals == 0)
        return whole;
    return whole + QLatin1Char('.') + digits.right(decimals);
}

int NextKeyPage(int offset, int count)
{
    offset += KeysPerPage;
    // With 30 rows the offset goes 0, 25, then wraps to 0 because 50 >= 30.
    return offset >= count ? 0 : offset;
}

int PreviousKeyPage(int offset, int count)
{
    offset -= KeysPerPage;
    // With 30 rows, stepping back from 0 gives (29 / 25) * 25 = 25. With no rows, -1 / 25
    // truncates to 0.
    if (offset < 0)
        offset = ((count - 1) / KeysPerPage) * KeysPerPage;
    return std::max(0, offset);
}

int ColourValue(const QString& text)
{
    qint64 value = 0;
    // Reading stops at the first non-digit, so a leading sign or a blank inside the text yields
    // what was read before it.
    for (QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        // Capping as soon as the value passes 0xFFFFFF also keeps a long run of digits from
        // overflowing qint64.
        if (value > 0xFFFFFF)
            return 0xFFFFFF;
    }
    return static_cast<int>(value);
}

int DefaultKeyBackColour()
{
    // 211 in each of the three bytes of a 24-bit value.
    return 211 + 256 * 211 + 65536 * 211;
}

std::array<std::optional<KeyFace>, KeysPerPage> KeyFacesOfPage(const std::vector<KeyRow>& rows, int offset)
{
    std::array<std::optional<KeyFace>, KeysPerPage> faces;
    for (const KeyRow& row : rows) {
        bool ok = false;
        const qint64 number = row.Nummer.trimmed().toLongLong(&ok);
        // Rows whose Nummer is not an integer show on no key.
        if (!ok)
            continue;
        const qint64 k = number - offset;
        // With offset 25, Nummer 27 gives k = 2, so faces[1]. An already filled slot keeps the
        // first row of that number.
        if (k < 1 || k > KeysPerPage || faces[static_cast<size_t>(k - 1)])
            continue;
        KeyFace face;
        face.caption = row.Kurzbezeichnung;
        // Only an empty Farbe falls back to grey; a text without leading digits reads as 0.
        face.backColour = row.Farbe.isEmpty() ? DefaultKeyBackColour() : ColourValue(row.Farbe);
        face.textColour = row.Schriftfarbe.isEmpty() ? 0 : ColourValue(row.Schriftfarbe);
        faces[static_cast<size_t>(k - 1)] = face;
    }
    return faces;
}

QString TillGrossPrice(const QString& netPrice, const QString& vatRate, int decimals)
{
    const Money net = Money::ReadStored(netPrice);
    // The VAT is added to the net unrounded, and only the sum is turned into text.
    return (net + net.Percent(VatRate(vatRate))).ToText(decimals);
}

PaymentPlan PlanPayment(const std::optional<Money>& tendered, const QString& totalText, int decimals)
{
    PaymentPlan plan;
    // The total is rounded to the shown decimals before it is compared with the tendered amount.
    plan.total = Money::ReadStored(totalText).Round(decimals, Rounding::HalfAwayFromZero);
    plan.tendered = tendered.value_or(plan.total);
    if (plan.tendered > plan.total) {
        plan.settlement = Settlement::Change;
        plan.difference = plan.tendered - plan.total;
    } else if (plan.tendered < plan.total) {
        plan.settlement = Settlement::Rest;
        plan.difference = plan.total - plan.tendered;
    }
    return plan;
}

bool CardPaysMoreThanTotal(const PaymentPlan& plan, const QString& firstKind)
{
    // A card paying less than the total (Rest) is allowed; only change is refused.
    return firstKind != KindCash && plan.settlement == Settlement::Change;
}

CashBooking BookingFor(const PaymentPlan& plan, const QString& firstKind, const QString& restKind)
{
    CashBooking booking;
    booking.firstKind = firstKind;
    booking.printedFirst = plan.tendered;
    booking.firstAmount = plan.tendered;
    switch (plan.settlement) {
    case Settlement::Exact:
        break;
    case Settlement::Change:
        booking.secondKind = ChangeText;
        booking.secondAmount = plan.difference;
        // Tendering 50 on a total of 42.30 gives change 7.70 and a payment row of 42.30, while
        // printedFirst stays 50.
        booking.firstAmount = plan.tendered - plan.difference;
        break;
    case Settlement::Rest:
        booking.secondKind = restKind;
        booking.secondAmount = plan.difference;
        // An empty restKind still prints the rest as a second line but stores no row for it.
        booking.secondRow = !restKind.isEmpty();
        break;
    }
    // Only BAR amounts count as cash, and with change the drawer gains the total, not the tendered
    // amount.
    if (firstKind == KindCash)
        booking.cash += booking.firstAmount;
    if (booking.secondRow && restKind == KindCash)
        booking.cash += booking.secondAmount;
    return booking;
}

Money VatRate(const QString& rate)
{
    return Money::ReadStored(rate);
}

std::vector<VatLine> VatLines(const std::map<Money, RateSums>& byRate, int decimals)
{
    std::vector<VatLine> lines;
    for (const auto& [rate, sums] : byRate) {
        // The map's order gives ascending rates, and a rate with no net and no VAT gets no line.
        if (sums.net.IsZero() && sums.vat.IsZero())
            continue;
        lines.push_back({rate.ToText(2) + QStringLiteral(" %"), sums.net.ToText(decimals), sums.vat.ToText(decimals)});
    }
    return lines;
}

QString ReceiptDescription(const QString& description)
{
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A lone CR stays in the text. The 30-character cut is taken after the line breaks are joined.
    return text.left(30);
}

QString ReceiptDiscount(const QString& discount)
{
    if (Money::ReadStored(discount).Sign() <= 0)
        return {};
    // The trimmed input text is printed as it was typed, not reformatted as a number.
    return QLatin1Char('-') + discount.trimmed() + QLatin1Char('%');
}

namespace {

// The quantity after both discounts: a gross-priced position's gross is its
// unit gross x this, rounded.
Money DiscountedQuantity(const ReceiptPriceFigures& row)
{
    const Money quantity = Money::ReadStored(row.Menge);
    const Money afterFirst = quantity - quantity.Percent(Money::ReadStored(row.Rabatt));
    // The discounts apply one after the other: 2 pieces at 10 % and then 5 % give 1.8 - 0.09 =
    // 1.71.
    return afterFirst - afterFirst.Percent(Money::ReadStored(row.Rabatt2));
}

} // namespace

QString VoidGrossPrice(const ReceiptPriceFigures& row, int decimals)
{
    const Money factor = DiscountedQuantity(row);
    // A zero factor, from quantity 0 or a 100 % discount, would divide by zero.
    if (factor.IsZero())
        return TillGrossPrice(row.Preis, row.Mwst, decimals);
    return (Money::ReadStored(row.Brutto) / factor).ToPlainText();
}

QString ReceiptGrossPrice(const ReceiptPriceFigures& row, int decimals)
{
    // Both values are taken as absolute, so a voided position's negative gross gives the same unit
    // price.
    const Money factor = DiscountedQuantity(row).Abs();
    const Money gross = Money::ReadStored(row.Brutto).Abs();
    // From a factor of 1 or more the unit gross is within half a cent of
    // gross / factor, so rounding finds it; the check keeps a net-priced
    // position's gross from inventing a unit price.
    if (factor >= Money::FromInteger(1) && !gross.IsZero()) {
        const Money unit = (gross / factor).Round(decimals, Rounding::HalfAwayFromZero);
        // Gross 20.52 over factor 1.71 gives 12.00, and 12.00 x 1.71 gives back 20.52, so "12.00"
        // is printed.
        if ((unit * factor).Round(decimals, Rounding::HalfAwayFromZero) == gross)
            return unit.ToText(decimals);
    }
    return TillGrossPrice(row.Preis, row.Mwst, decimals);
}

QString TouchAddressBlock(const QString& name1, const QString& name2, const QString& street,
                          const QString& country, const QString& zip, const QString& city)
{
    const QString crlf = QStringLiteral("\r\n");
    return name1 + crlf + name2 + crlf + street + crlf + country + QLatin1Char('-') + zip + QLatin1Char(' ') + city;
}

bool HasTillRight(const QString& rightsText)
{
    // Index 7 is the eighth character; a shorter text grants no right.
    return rightsText.size() >= 8 && rightsText.at(7) == QLatin1Char('1');
}

bool IsVoidDescription(const QString& description)
{
    // The match is case-sensitive and needs the blank after STORNO.
    return description.startsWith(QStringLiteral("STORNO "));
}

} // namespace vendrana::pos
