/*
 * Pure rules behind the document dialogs, with no database or window access. An article's
 * Attribute text splits at "*" into up to three names. Typed values become keys, and the variant
 * number joins the base number and the values with "*" before UpperKey. ComputeCalcFigures derives
 * every calculation figure from price, both discounts, cost, VAT rate and quantity. WorkBackPrice
 * turns one edited figure back into a price, and ComputeCalcTotals sums the rows. Text wrapping,
 * form names and status captions complete the set.
 */
#include "app/documents/dialogs/dialog_rules.h"

#include "app/base/keys.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/stock.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/stock/stock_window.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents {

using platform::Money;

namespace {
// One separator for both splitting attribute names and building variant numbers; this is why
// RefusedAttributeValue rejects it inside typed values.
const QString kStar = QStringLiteral("*");
// Shared with StatusAddressBlock, which turns this separator back into CR LF.
const QString kFlatSeparator = QStringLiteral("  |  ");
} // namespace

bool HasNoAttributes(const QString& attribute)
{
    return attribute.isEmpty() || attribute == QStringLiteral("**");
}

// Example: "Farbe*Stoff" gives {"Farbe", "Stoff", ""}; a fourth field, as in "A*B*C*D", is
// dropped.
std::array<QString, 3> AttributeNames(const QString& attribute)
{
    const QStringList fields = attribute.split(kStar);
    std::array<QString, 3> names;
    for (int k = 0; k < 3 && k < fields.size(); ++k)
        names[static_cast<size_t>(k)] = fields.at(k);
    return names;
}

std::optional<int> RefusedAttributeValue(const std::array<QString, 3>& values)
{
    for (int k = 0; k < 3; ++k)
        if (values[static_cast<size_t>(k)].contains(kStar))
            return k;
    return std::nullopt;
}

std::array<QString, 3> VariantValues(const std::array<QString, 3>& typed)
{
    return {TypedKey(typed[0]), TypedKey(typed[1]), TypedKey(typed[2])};
}

// Empty values keep their "*" places, so each value stays at a fixed position in the number. When
// all three values are empty, the variant is the base article itself.
QString VariantNumber(const QString& baseNumber, const std::array<QString, 3>& typed)
{
    const std::array<QString, 3> values = VariantValues(typed);
    if (values[0].isEmpty() && values[1].isEmpty() && values[2].isEmpty())
        return baseNumber;
    return UpperKey(kStar + baseNumber + kStar + values[0] + kStar + values[1] + kStar + values[2]);
}

// Only CR is added, no LF; FlatDescription turns a lone CR into the separator as well.
QString VariantDescription(const QString& baseDescription, const std::array<QString, 3>& names,
                           const std::array<QString, 3>& values)
{
    QString description = baseDescription;
    for (size_t k = 0; k < 3; ++k)
        if (!names[k].isEmpty())
            description += QLatin1Char('\r') + names[k] + QStringLiteral(": ") + values[k];
    return description;
}

// The two-character pairs are replaced first; otherwise "\r\n" would become two separators.
// Example: "A\r\nB" becomes "A  |  B".
QString FlatDescription(const QString& description, int length)
{
    QString flat = description;
    flat.replace(QStringLiteral("\r\n"), kFlatSeparator)
        .replace(QStringLiteral("\n\r"), kFlatSeparator)
        .replace(QLatin1Char('\r'), kFlatSeparator)
        .replace(QLatin1Char('\n'), kFlatSeparator);
    return flat.left(length);
}

// Any document window in front takes the precedence over the switch, and its fields are found
// relative to docBase. An unknown window gets the default target, with every field at -1 and stock
// None.
AttributeTarget AttributeTargetOf(int frontWindow, int docBase)
{
    if (KindOfWindow(frontWindow))
        return {DocControl(docBase, DocFieldArticleNo), DocControl(docBase, DocFieldArticleText),
                AttributeStockFields::Document, DocControl(docBase, DocFieldStock)};
    switch (frontWindow) {
    case StockManagementWindowNo:
        return {stock::StockArticleNo, stock::StockDescription, AttributeStockFields::StockManagement,
                stock::StockStock, stock::StockReserved, stock::StockOrdered};
    case ArticleEvaluationWindowNo: return {1320, 1301, AttributeStockFields::FlatText};
    case BillOfMaterialsWindowNo:
        return {masterdata::BomComponentNumber, masterdata::BomComponentDescription, AttributeStockFields::FlatText};
    case TouchPositionEditWindowNo: return {660, -1, AttributeStockFields::None};
    default: return {};
    }
}

// Example: anchor left 100, anchor width 150, popup width 200, window width 400. x starts at 250;
// 250 + 200 > 400, so x becomes 200. The final clamp to 0 lets a popup wider than the window
// overflow to the right instead of the left.
PopupPlace AttributePopupPlace(int anchorLeft, int anchorTop, int anchorWidth, int windowWidth, int windowHeight,
                               int popupWidth, int popupHeight)
{
    PopupPlace place{anchorLeft + anchorWidth, anchorTop};
    if (place.x + popupWidth > windowWidth)
        place.x = windowWidth - popupWidth;
    if (place.y + popupHeight > windowHeight)
        place.y = windowHeight - popupHeight;
    place.x = std::max(place.x, 0);
    place.y = std::max(place.y, 0);
    return place;
}

// ---------------------------------------------------------------------------

bool CalcFigures::Finite() const
{
    // The mark-up is no part of the position: on a landed cost of 0 (a
    // service, a text line, the delivery charge) it has no value and is
    // shown empty, while the price stays.
    for (const Money& v : {landedCost, netPrice, profit, profitPercent, grossPrice, lineTotal})
        if (!v.IsValid())
            return false;
    return true;
}

// Example: price 100, discount 10, second discount 5, purchase 60, procurement 5. The landed cost
// is 65, afterFirst is 90, the net price is 85.5 and the profit is 20.5. The profit percent is
// about 23.98 and the mark-up about 31.54. The gross price comes from the price before discount:
// at a VAT rate of 20 it is 120.
CalcFigures ComputeCalcFigures(const Money& price, const Money& discount, const Money& purchase,
                               const Money& procurement, const Money& vatRate, const Money& quantity,
                               const Money& discount2)
{
    const Money hundred = Money::FromInteger(100);
    CalcFigures f;
    f.landedCost = purchase + procurement;
    const Money afterFirst = price - price.Percent(discount);
    f.netPrice = afterFirst - afterFirst.Percent(discount2);
    f.profit = f.netPrice - f.landedCost;
    f.profitPercent = f.profit * hundred / f.netPrice;
    f.markUpPercent = f.profit * hundred / f.landedCost;
    f.grossPrice = price + price.Percent(vatRate);
    f.lineTotal = f.netPrice * quantity;
    return f;
}

// Example: a gross price of 120 at a VAT rate of 20 gives 120 x 100 / 120 = 100. A profit percent
// of 20 on a cost of 80 gives 80 x 100 / 80 = 100. A profit percent of 100 divides by zero.
Money WorkBackPrice(CalcSource source, const Money& value, const Money& vatRate, const Money& purchase,
                    const Money& procurement)
{
    const Money hundred = Money::FromInteger(100);
    const Money cost = purchase + procurement;
    switch (source) {
    case CalcSource::GrossPrice: return value * hundred / (vatRate + hundred);
    case CalcSource::MarkUp: return cost + cost.Percent(value);
    case CalcSource::ProfitPercent: return cost * hundred / (hundred - value);
    case CalcSource::ProfitAmount: return cost + value;
    }
    return Money();
}

Money CalcNumber(const QString& text)
{
    return Money::ReadStored(text);
}

QString CalcPercentText(const Money& value)
{
    return value.ToText(2) + QStringLiteral(" %");
}

QString CalcAmountText(const Money& value, int decimals)
{
    return value.ToText(decimals);
}

bool IsComponentRow(const QString& posNr)
{
    return posNr.contains(QLatin1Char('.'));
}

// Procurement, VAT rate and quantity are passed as zero because only profitPercent is used. The
// profit column therefore holds the gross profit percentage as text, and cost is the stored EK.
CalcRow CalcRowOfPosition(const DocumentPosition& p)
{
    const CalcFigures f = ComputeCalcFigures(CalcNumber(p.Preis), CalcNumber(p.Rabatt), CalcNumber(p.EK), Money(),
                                             Money(), Money(), CalcNumber(p.Rabatt2));
    return {p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Preis, p.Rabatt, p.EK,
            CalcPercentText(f.profitPercent), p.Mwst, p.Gesamt, false, p.Rabatt2};
}

// The edited row takes its net price and cost from the fields, so the totals follow a change
// before it is confirmed. A row index of -1 matches no row.
CalcTotals ComputeCalcTotals(const std::vector<CalcRow>& rows, const CalcEditedValues& edited)
{
    CalcTotals totals;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CalcRow& row = rows[i];
        const Money quantity = CalcNumber(row.quantity);
        Money net;
        Money cost;
        if (static_cast<int>(i) == edited.row) {
            net = edited.netPrice;
            cost = edited.cost;
        } else {
            const Money price = CalcNumber(row.price);
            const Money afterFirst = price - price.Percent(CalcNumber(row.discount));
            net = afterFirst - afterFirst.Percent(CalcNumber(row.discount2));
            cost = CalcNumber(row.cost);
        }
        totals.sales += net * quantity;
        totals.purchase += cost * quantity;
    }
    return totals;
}

// ---------------------------------------------------------------------------

QString WrapDocumentText(const QString& text, int width)
{
    // A width below 1 would break at every blank, so the text is returned unchanged.
    if (width < 1)
        return text;
    QString out = text;
    qsizetype lineStart = 0;
    qsizetype lastBlank = -1;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lineStart = i + 1;
            lastBlank = -1;
            continue;
        }
        if (c == QLatin1Char(' '))
            lastBlank = i;
        // Example with width 10: in "aaaa bbbb cccc", at i = 10 the line holds 10 characters and
        // its last blank is at 9. That blank becomes "\n", which gives "aaaa bbbb\ncccc".
        if (i - lineStart < width)
            continue;
        // The line has grown past the width: break at its last blank; a line
        // without one (one long word) runs on to the next blank.
        if (lastBlank >= lineStart && lastBlank < i) {
            out[lastBlank] = QLatin1Char('\n');
            lineStart = lastBlank + 1;
            lastBlank = -1;
        } else if (c == QLatin1Char(' ')) {
            out[i] = QLatin1Char('\n');
            lineStart = i + 1;
            lastBlank = -1;
        }
    }
    return out;
}

QString FormName(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Quote: return QStringLiteral("Angebot");
    case DocumentKind::Order: return QStringLiteral("Auftrag");
    case DocumentKind::DeliveryNote: return QStringLiteral("Lieferschein");
    case DocumentKind::Invoice: return QStringLiteral("Rechnung");
    case DocumentKind::CashSale: return QStringLiteral("Barverkauf");
    case DocumentKind::PurchaseOrder: return QStringLiteral("Bestellung");
    case DocumentKind::IncomingInvoice: return QStringLiteral("Eingangsrechnung");
    case DocumentKind::Inquiry: return QStringLiteral("Anfrage");
    }
    return QString();
}

// Quote leads to Order; Order leads to DeliveryNote and CashSale; DeliveryNote leads to Invoice
// and CashSale. Every other kind gets no follow-up buttons but keeps copy true.
StatusCaptions StatusCaptionsFor(std::optional<DocumentKind> kind, const std::function<QString(DocumentKind)>& labelOf)
{
    StatusCaptions captions;
    if (!kind) {
        captions.titleWord = QStringLiteral("Notiz");
        captions.copy = false;
        return captions;
    }
    captions.titleWord = labelOf(*kind);
    switch (*kind) {
    case DocumentKind::Quote:
        captions.firstFollowUp = labelOf(DocumentKind::Order);
        break;
    case DocumentKind::Order:
        captions.firstFollowUp = labelOf(DocumentKind::DeliveryNote);
        captions.secondFollowUp = labelOf(DocumentKind::CashSale);
        break;
    case DocumentKind::DeliveryNote:
        captions.firstFollowUp = labelOf(DocumentKind::Invoice);
        captions.secondFollowUp = labelOf(DocumentKind::CashSale);
        break;
    default:
        break;
    }
    return captions;
}

QString StatusTitleText(const QString& titleWord, const QString& number, const QString& date)
{
    return titleWord + QStringLiteral("-Nr ") + number + QStringLiteral(" vom ") + date;
}

QString StatusAddressBlock(const QString& joined)
{
    QString block = joined;
    return block.replace(kFlatSeparator, QStringLiteral("\r\n"));
}

} // namespace vendrana::documents
