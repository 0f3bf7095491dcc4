/*
 * Turns the typed figures of a position into the texts a position row stores and checks them, sums
 * row figures into head totals, and gives the small rules that the position, delivery-charge, till
 * and conversion code share. Every function is stateless and works on text: each figure is read
 * with Money::ReadStored, computed exactly, rounded half away from zero, and written back with
 * ToText or BookedFigureText. ComputePositionAmounts feeds PositionFiguresError, and
 * SumPositionTotals feeds DocumentTotalsError. VatAndGrossOfNet is the one VAT split that
 * DeliveryChargeRowValues uses.
 */
#include "app/documents/position_rules.h"

#include "app/documents/shown_cash_level.h"
#include "app/base/keys.h"

#include "app/base/field_rules.h"

#include "app/documents/document_rules.h"
#include "app/documents/stock_rules.h"

namespace vendrana::documents {

namespace {

using platform::Money;
using platform::Rounding;

// The one rounding mode of this file, so 0.005 becomes 0.01 and -0.005 becomes -0.01, and a
// negative position rounds as its positive mirror does.
constexpr Rounding kHalfAway = Rounding::HalfAwayFromZero;

// Trims the rate and turns a decimal comma into a point, so "19,5" reads as 19.5. VatAndGrossOfNet
// reads its rate this way, while ComputePositionAmounts goes through StoredVatRate instead.
QString RateText(const QString& typed)
{
    QString rate = typed.trimmed();
    rate.replace(QLatin1Char(','), QLatin1Char('.'));
    return rate;
}

// value - value / 100 x rate, exact.
Money LessPercent(const Money& value, const Money& rate) { return value - value.Percent(rate); }

} // namespace

// Formats quantity, discounts and rate first and then computes only from those formatted texts, so
// every amount follows from the figures the row will hold and not from extra typed decimals.
PositionAmounts ComputePositionAmounts(const PositionFigures& in, int qtyDecimals, int amountDecimals)
{
    PositionAmounts out;
    out.Menge = Money::ReadStored(in.quantity).ToText(qtyDecimals);
    out.Rabatt = Money::ReadStored(in.discount1).ToText(2);
    out.Rabatt2 = Money::ReadStored(in.discount2).ToText(2);
    // The rate in the one form every VAT-rate column stores ("19,00" as "19").
    out.Mwst = StoredVatRate(in.vatRate);

    // Read back from the texts just written: a discount typed with three decimals counts as its
    // two-decimal text, and a quantity counts with qtyDecimals.
    const Money q = Money::ReadStored(out.Menge);
    const Money r1 = Money::ReadStored(out.Rabatt);
    const Money r2 = Money::ReadStored(out.Rabatt2);
    const Money v = Money::ReadStored(out.Mwst);

    // A gross price with any non-blank text chooses the gross road, and `in.price` is then not
    // read at all.
    if (!in.grossPrice.trimmed().isEmpty()) {
        const Money g = Money::ReadStored(in.grossPrice);
        // The net unit price is split off the gross unit price before any discount, for example
        // gross 119 at 19 % gives Preis 100.00.
        const Money divisor = Money::FromInteger(100) + v;
        const Money hundred = Money::FromInteger(100);
        out.Preis = (g * hundred / divisor).ToText(amountDecimals);
        // Brutto is rounded first and Gesamt is derived from it, with the VAT as the rest, so the
        // three always add up. For example gross 10, quantity 3, VAT 19, no discount: Brutto
        // 30.00, Gesamt 3000/119 = 25.2100… → 25.21, Mwst_Betrag 4.79.
        const Money brutto = (LessPercent(LessPercent(g, r1), r2) * q).Round(amountDecimals, kHalfAway);
        const Money gesamt = (brutto * hundred / divisor).Round(amountDecimals, kHalfAway);
        out.Brutto = brutto.ToText(amountDecimals);
        out.Gesamt = gesamt.ToText(amountDecimals);
        out.Mwst_Betrag = (brutto - gesamt).ToText(amountDecimals);
        return out;
    }

    // The net price is rounded to the amount decimals and read back as p, so stored Preis x Menge
    // is the stored net before rounding the total.
    out.Preis = Money::ReadStored(in.price).ToText(amountDecimals);
    const Money p = Money::ReadStored(out.Preis);
    const Money total = LessPercent(LessPercent(p, r1), r2) * q;
    const Money gesamt = total.Round(amountDecimals, kHalfAway);
    // The VAT is taken from the unrounded total and then rounded on its own. For example price
    // 1.00, quantity 3, 10 % discount, VAT 19: total 2.70, VAT 0.513 → 0.51, Brutto 3.21.
    const Money vat = total.Percent(v).Round(amountDecimals, kHalfAway);
    out.Gesamt = gesamt.ToText(amountDecimals);
    out.Mwst_Betrag = vat.ToText(amountDecimals);
    out.Brutto = (gesamt + vat).ToText(amountDecimals);
    return out;
}

// Replaces the quantity decimals with the count that DecimalsKept finds on the stored quantity for
// qtyDecimals, so the rounding of Menge in ComputePositionAmounts does not cut decimals the stored
// quantity already holds.
PositionAmounts ComputeStoredPositionAmounts(const PositionFigures& in, int qtyDecimals, int amountDecimals)
{
    return ComputePositionAmounts(in, Money::ReadStored(in.quantity).DecimalsKept(qtyDecimals), amountDecimals);
}

// The discount is read through the shared "*_Pos"/"Rabatt" field rule, and only a Refused outcome
// counts as out of range. Any other outcome of that rule passes.
bool DiscountInRange(const QString& text)
{
    // The discount column's one statement (a rounded reading is in range).
    return ReadTypedField(text, RuleOf("*_Pos", "Rabatt"), FieldDecimals{}).outcome != FieldReading::Outcome::Refused;
}

// The checks run in a fixed order and the first failing one answers: the two typed discounts, then
// the typed VAT rate, then the computed figures.
std::optional<QString> PositionFiguresError(const PositionFigures& in, const PositionAmounts& amounts)
{
    if (!DiscountInRange(in.discount1) || !DiscountInRange(in.discount2))
        return InvalidDiscountText;
    // The VAT rate's one statement, whichever window typed it.
    if (const FieldReading vat = ReadTypedField(in.vatRate, RuleOf("*_Pos", "Mwst"), FieldDecimals{});
        vat.outcome == FieldReading::Outcome::Refused)
        return vat.message;
    // Rabatt, Rabatt2 and Mwst are left out here because their typed texts were checked above.
    // Menge and Preis are checked along with the three totals.
    for (const QString* figure : {&amounts.Menge, &amounts.Preis, &amounts.Gesamt, &amounts.Mwst_Betrag, &amounts.Brutto}) {
        const Money value = Money::ReadStored(*figure);
        // An amount beyond the range was written as "" by ComputePositionAmounts.
        if (figure->isEmpty() || !value.IsValid() || value.Abs() > Money::MaxInput())
            return AmountOutOfRangeText;
    }
    return std::nullopt;
}

// The quantity is rounded to qtyDecimals before the zero test, so with two decimals "0.004" counts
// as 0 while "0.005" rounds to 0.01 and does not.
bool IsZeroQuantity(const QString& menge, int qtyDecimals)
{
    return Money::ReadStored(menge).Round(qtyDecimals, kHalfAway).IsZero();
}

// VAT comes from the unrounded net, and gross is the rounded net plus the rounded VAT. For example
// net "10" at "7,5" gives VAT 0.75 and gross 10.75.
std::pair<QString, QString> VatAndGrossOfNet(const QString& netTotal, const QString& vatRate, int amountDecimals)
{
    const Money net = Money::ReadStored(netTotal);
    const Money vat = net.Percent(Money::ReadStored(RateText(vatRate))).Round(amountDecimals, kHalfAway);
    return {vat.ToText(amountDecimals), (net.Round(amountDecimals, kHalfAway) + vat).ToText(amountDecimals)};
}

// Sums the row texts exactly without rounding each one, and only the two sums are formatted by
// BookedFigureText. An empty row list returns two empty texts rather than zeros.
DocumentTotals SumPositionTotals(const std::vector<std::pair<QString, QString>>& gesamtAndBrutto, int amountDecimals)
{
    if (gesamtAndBrutto.empty())
        return {};
    Money net, gross;
    for (const auto& [gesamt, brutto] : gesamtAndBrutto) {
        net += Money::ReadStored(gesamt);
        gross += Money::ReadStored(brutto);
    }
    return {BookedFigureText(net, amountDecimals), BookedFigureText(gross, amountDecimals)};
}

// An empty total (a document with no rows) passes. A non-empty total that cannot be read or that
// exceeds MaxInput in either sign is refused.
std::optional<QString> DocumentTotalsError(const DocumentTotals& totals)
{
    for (const QString* figure : {&totals.Betrag, &totals.Inklusive}) {
        const Money value = Money::ReadStored(*figure);
        if (!figure->isEmpty() && (!value.IsValid() || value.Abs() > Money::MaxInput()))
            return TotalOutOfRangeText;
    }
    return std::nullopt;
}

// For a cash payment the sale's old cash part is taken out and the new gross is put in. For
// example level 500, cashPaid 20, new gross 25 gives 505. Any other payment kind rewrites the
// level unchanged, formatted by BookedFigureText.
QString CashLevelAfterRetotal(const QString& level, const Money& cashPaid, const QString& inklusive,
                              const QString& paymentKind, int amountDecimals)
{
    const Money k = Money::ReadStored(level);
    if (!IsCashPayment(paymentKind))
        return BookedFigureText(k, amountDecimals);
    return BookedFigureText(k - cashPaid + Money::ReadStored(inklusive), amountDecimals);
}

bool IsCashPayment(const QString& kind)
{
    return SameKey(kind, QString::fromLatin1(CashPaymentKind));
}

namespace {
// The spellings the till stores. PaymentKindOfEnteredCashSale returns these exact texts for a kind
// typed in another case.
constexpr const char* kCashSalePaymentKinds[] = {"BAR", "MAESTRO", "KREDITKARTE"};
} // namespace

bool IsCashSalePaymentKind(const QString& kind)
{
    for (const char* known : kCashSalePaymentKinds)
        if (SameKey(kind, QLatin1String(known)))
            return true;
    return false;
}

// A field blank by TypedKey becomes "BAR". A known kind comes back in its stored spelling, and any
// other text is returned as typed, blanks included.
QString PaymentKindOfEnteredCashSale(const QString& field)
{
    if (TypedKey(field).isEmpty())
        return QString::fromLatin1(CashPaymentKind);
    // A known kind typed in another case is stored as the till stores it.
    for (const char* known : kCashSalePaymentKinds)
        if (SameKey(field, QLatin1String(known)))
            return QString::fromLatin1(known);
    return field;
}

// At most six characters keeps toInt within int range. Only ASCII digits pass, so a sign, a
// decimal point or inner blanks are refused, and 0 is refused by the range. For example " 007 "
// gives 7.
std::optional<int> ParsePositionNumber(const QString& text, bool deliveryChargeAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n >= 1 && n < DeliveryChargePosNo)
        return n;
    if (n == DeliveryChargePosNo && deliveryChargeAllowed)
        return n;
    return std::nullopt;
}

// For example main 3, k 2 gives "3.2", with k counted from 1 by InsertComponents.
QString SetComponentPosNo(int mainNo, int k)
{
    return QString::number(mainNo) + QLatin1Char('.') + QString::number(k);
}

bool IsSetComponentPosNo(const QString& posNr)
{
    return posNr.contains(QLatin1Char('.'));
}

// A main row gives 0, so SortMainFirst puts it before its components. "3.10" gives 10, so it sorts
// after "3.9".
int ComponentIndex(const QString& componentPosNr)
{
    const qsizetype dot = componentPosNr.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    return static_cast<int>(LeadingInteger(componentPosNr.mid(dot + 1)));
}

// Keeps everything from the dot on and replaces only the main part. A number with no dot is
// returned unchanged.
QString RenumberComponent(const QString& componentPosNr, int newMain)
{
    const qsizetype dot = componentPosNr.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return componentPosNr;
    return QString::number(newMain) + componentPosNr.mid(dot);
}

// For example component 6, main changed from 3 to 5: 6 x 5 / 3 = 10. With an old main of 0 there
// is no ratio, so the component is only reformatted.
QString RescaleComponentQuantity(const QString& component, const QString& oldMain, const QString& newMain,
                                 int qtyDecimals)
{
    const Money oldQ = Money::ReadStored(oldMain);
    const Money c = Money::ReadStored(component);
    if (oldQ.IsZero())
        return c.ToText(qtyDecimals);
    return (c * Money::ReadStored(newMain) / oldQ).ToText(qtyDecimals);
}

// For example 2 per set and main quantity 3 gives 6, formatted with qtyDecimals.
QString ComponentQuantity(const QString& perSet, const QString& mainQuantity, int qtyDecimals)
{
    return (Money::ReadStored(perSet) * Money::ReadStored(mainQuantity)).ToText(qtyDecimals);
}

QString ComponentSetMode(const QString& typ)
{
    return typ.isEmpty() ? QStringLiteral("SET1") : typ;
}

// Only a shortfall counts. For example ordered 10 and new quantity 7 gives 3, while 10 or 12 gives
// nullopt because the difference is not above 0.
std::optional<Money> BacklogQuantity(DocumentKind kind, const QString& headLieferschein, const QString& auftragsNr,
                                     const QString& bestellmenge, const QString& newMenge)
{
    if (kind != DocumentKind::DeliveryNote && kind != DocumentKind::CashSale)
        return std::nullopt;
    if (IsLinkedToDeliveryNote(kind, headLieferschein))
        return std::nullopt;
    if (auftragsNr.trimmed().isEmpty())
        return std::nullopt;
    const Money d = Money::ReadStored(bestellmenge) - Money::ReadStored(newMenge);
    if (d.Sign() <= 0)
        return std::nullopt;
    return d;
}

// Text without a line break is returned whole. A CR before the LF is chopped, so CR LF and LF
// blocks give the same line.
QString FirstAddressLine(const QString& address)
{
    const qsizetype end = address.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? address : address.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The touch and till form is the bare short code and number. The desk form adds the first address
// line in parentheses.
QString PositionJournalText(DocumentKind kind, const QString& number, const QString& address, bool touch)
{
    const QString text = KindInfo(kind).ShortCode() + QLatin1Char(' ') + number;
    if (touch)
        return text;
    return text + QStringLiteral(" (") + FirstAddressLine(address) + QLatin1Char(')');
}

QString DeletedPositionJournalText(DocumentKind kind, const QString& number)
{
    return QStringLiteral("Storno ") + KindInfo(kind).ShortCode() + QLatin1Char(' ') + number;
}

// The prices are compared as text, so a row showing "5.00" against a charge of "5" is
// AskToRestore, not Keep.
DeliveryChargeAction DecideDeliveryCharge(const std::optional<DeliveryChargeListRow>& existing, const QString& charge)
{
    if (!existing)
        return DeliveryChargeAction::Add;
    return existing->price == charge ? DeliveryChargeAction::Keep : DeliveryChargeAction::AskToRestore;
}

// The VAT split uses the raw rate through VatAndGrossOfNet, while Mwst stores it in the form of
// StoredVatRate. The split is taken from v.Gesamt, so the row's own net total on "No" keeps its
// VAT.
DeliveryChargeValues DeliveryChargeRowValues(const std::optional<DeliveryChargeListRow>& existing,
                                             const QString& charge, const QString& vatRate, bool restore,
                                             int amountDecimals)
{
    DeliveryChargeValues v;
    v.Mwst = StoredVatRate(vatRate);
    if (!existing || restore) {
        v.Artikelbezeichnung = QString::fromUtf8(DeliveryChargeText);
        v.Menge = QStringLiteral("1");
        v.Preis = charge;
        v.Gesamt = charge;
    } else {
        v.Artikelbezeichnung = existing->text;
        v.Menge = existing->quantity;
        v.Preis = existing->price;
        v.Gesamt = existing->netTotal;
    }
    const auto [vat, gross] = VatAndGrossOfNet(v.Gesamt, vatRate, amountDecimals);
    v.Mwst_Betrag = vat;
    v.Brutto = gross;
    return v;
}

bool IsVoidingKind(DocumentKind kind)
{
    return kind == DocumentKind::Invoice || kind == DocumentKind::CashSale;
}

// Compares the stored figures numerically. A lower quantity or a lower gross, either one, voids
// part of the sale, and an equal or higher change does not.
bool ChangeVoidsPartOfSale(DocumentKind kind, const QString& storedMenge, const QString& storedBrutto,
                           const QString& newMenge, const QString& newBrutto)
{
    using platform::Money;
    return IsVoidingKind(kind)
           && (Money::ReadStored(newMenge) < Money::ReadStored(storedMenge)
               || Money::ReadStored(newBrutto) < Money::ReadStored(storedBrutto));
}

} // namespace vendrana::documents
