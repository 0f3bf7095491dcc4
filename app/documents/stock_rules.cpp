#include "app/documents/stock_rules.h"

#include "app/documents/document_rules.h"

namespace vendrana::documents {

QString StockFigureColumn(StockEffect effect)
{
    switch (effect) {
    case StockEffect::Issue:
    case StockEffect::Receive:
        return QStringLiteral("Lagerstand");
    case StockEffect::Reserve:
        return QStringLiteral("Reserviert");
    case StockEffect::OnOrder:
        return QStringLiteral("Bestellt");
    case StockEffect::None:
        break;
    }
    return {};
}

bool MovesStock(StockEffect effect)
{
    return effect == StockEffect::Issue || effect == StockEffect::Receive;
}

bool BooksPositions(StockEffect effect)
{
    return effect != StockEffect::None;
}

double QuantityToBook(const QString& menge, const QString& lager)
{
    return ReadDecimal(menge) - ReadDecimal(lager);
}

bool IsLinkedToDeliveryNote(DocumentKind kind, const QString& headLieferschein)
{
    return (kind == DocumentKind::Invoice || kind == DocumentKind::CashSale) && !headLieferschein.trimmed().isEmpty();
}

StockBooking PlanStockBooking(StockEffect effect, double quantity, const StockBefore& before, const QString& place,
                              bool createMissingPlace, int qtyDecimals)
{
    StockBooking b;
    if (effect == StockEffect::None || before.minimum == QLatin1String(NoStockKeeping))
        return b;
    b.moves = true;
    // The signed change of the figure: an issue lowers the stock, everything
    // else raises its figure.
    const double change = effect == StockEffect::Issue ? -quantity : quantity;
    const double oldFigure = ReadDecimal(before.figure);
    const double newFigure = oldFigure + change;
    b.newFigure = WriteDecimal(newFigure, qtyDecimals);
    if (!MovesStock(effect))
        return b;

    if (!place.isEmpty()) {
        if (before.placeExists) {
            b.place = StockBooking::PlaceWrite::Update;
            b.newPlaceStock = WriteDecimal(ReadDecimal(before.placeStock) + change, qtyDecimals);
        } else if (createMissingPlace) {
            b.place = StockBooking::PlaceWrite::Insert;
            b.newPlaceStock = WriteDecimal(change, qtyDecimals);
        }
    }
    b.journal = true;
    if (change >= 0.0)
        b.Zugang = WriteDecimal(change, qtyDecimals);
    else
        b.Abgang = WriteDecimal(-change, qtyDecimals);
    b.Lagerstand_A = b.newFigure;
    if (b.place != StockBooking::PlaceWrite::None) {
        b.Lagerplatz_UL = place;
        b.Lagerstand_UL = b.newPlaceStock;
    }
    if (effect == StockEffect::Issue && !before.minimum.trimmed().isEmpty()) {
        const double minimum = ReadDecimal(before.minimum);
        b.minimumUndercut = oldFigure >= minimum && newFigure < minimum;
    }
    return b;
}

} // namespace vendrana::documents
