#include "app/documents/dialogs/dialog_rules.h"

#include "app/shell/window_numbers.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents {

namespace {
const QString kStar = QStringLiteral("*");
const QString kFlatSeparator = QStringLiteral("  |  ");
} // namespace

bool HasNoAttributes(const QString& attribute)
{
    return attribute.isEmpty() || attribute == QStringLiteral("**");
}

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

QString VariantNumber(const QString& baseNumber, const std::array<QString, 3>& values)
{
    if (values[0].isEmpty() && values[1].isEmpty() && values[2].isEmpty())
        return baseNumber;
    return platform::UpperCase(kStar + baseNumber + kStar + values[0] + kStar + values[1] + kStar + values[2]);
}

QString VariantDescription(const QString& baseDescription, const std::array<QString, 3>& names,
                           const std::array<QString, 3>& values)
{
    QString description = baseDescription;
    for (size_t k = 0; k < 3; ++k)
        if (!names[k].isEmpty())
            description += QLatin1Char('\r') + names[k] + QStringLiteral(": ") + values[k];
    return description;
}

QString FlatDescription(const QString& description, int length)
{
    QString flat = description;
    flat.replace(QStringLiteral("\r\n"), kFlatSeparator)
        .replace(QStringLiteral("\n\r"), kFlatSeparator)
        .replace(QLatin1Char('\r'), kFlatSeparator)
        .replace(QLatin1Char('\n'), kFlatSeparator);
    return flat.left(length);
}

AttributeTarget AttributeTargetOf(int frontWindow, int docBase)
{
    if (KindOfWindow(frontWindow))
        return {DocControl(docBase, DocFieldArticleNo), DocControl(docBase, DocFieldArticleText),
                AttributeStockFields::Document};
    switch (frontWindow) {
    case StockManagementWindowNo: return {2520, 2540, AttributeStockFields::StockManagement};
    case ArticleEvaluationWindowNo: return {1320, 1301, AttributeStockFields::FlatText};
    case BillOfMaterialsWindowNo: return {4911, 4906, AttributeStockFields::FlatText};
    case TouchPositionEditWindowNo: return {660, -1, AttributeStockFields::None};
    default: return {};
    }
}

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
    for (double v : {landedCost, netPrice, profit, profitPercent, markUpPercent, grossPrice, lineTotal})
        if (!std::isfinite(v))
            return false;
    return true;
}

CalcFigures ComputeCalcFigures(double price, double discount, double purchase, double procurement, double vatRate,
                               double quantity)
{
    CalcFigures f;
    f.landedCost = purchase + procurement;
    f.netPrice = price - (price / 100) * discount;
    f.profit = f.netPrice - f.landedCost;
    f.profitPercent = f.profit / (f.netPrice / 100);
    f.markUpPercent = f.profit / (f.landedCost / 100);
    f.grossPrice = price + (price / 100) * vatRate;
    f.lineTotal = f.netPrice * quantity;
    return f;
}

double WorkBackPrice(CalcSource source, double value, double vatRate, double purchase, double procurement)
{
    const double cost = purchase + procurement;
    switch (source) {
    case CalcSource::GrossPrice: return (value / (vatRate + 100)) * 100;
    case CalcSource::MarkUp: return cost + (cost / 100) * value;
    case CalcSource::ProfitPercent: return (cost / (100 - value)) * 100;
    case CalcSource::ProfitAmount: return cost + value;
    }
    return 0;
}

double CalcNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return platform::TextToDecimal(t);
}

QString CalcPercentText(double value)
{
    return (std::isfinite(value) ? platform::DecimalToText(value, 2) : QString()) + QStringLiteral(" %");
}

QString CalcAmountText(double value, int decimals)
{
    return std::isfinite(value) ? platform::DecimalToText(value, decimals) : QString();
}

bool IsComponentRow(const QString& posNr)
{
    return posNr.contains(QLatin1Char('.'));
}

CalcRow CalcRowOfPosition(const DocumentPosition& p)
{
    const CalcFigures f = ComputeCalcFigures(CalcNumber(p.Preis), CalcNumber(p.Rabatt), CalcNumber(p.EK), 0, 0, 0);
    return {p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Preis, p.Rabatt, p.EK,
            CalcPercentText(f.profitPercent), p.Mwst, p.Gesamt, false};
}

CalcTotals ComputeCalcTotals(const std::vector<CalcRow>& rows, const CalcEditedValues& edited)
{
    CalcTotals totals;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CalcRow& row = rows[i];
        const double quantity = CalcNumber(row.quantity);
        double net = 0;
        double cost = 0;
        if (static_cast<int>(i) == edited.row) {
            net = edited.netPrice;
            cost = edited.cost;
        } else {
            const double price = CalcNumber(row.price);
            net = price - (price / 100) * CalcNumber(row.discount);
            cost = CalcNumber(row.cost);
        }
        totals.sales += net * quantity;
        totals.purchase += cost * quantity;
    }
    return totals;
}

// ---------------------------------------------------------------------------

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
