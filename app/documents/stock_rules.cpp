#include "app/documents/stock_rules.h"

#include "app/base/keys.h"
#include "app/masterdata/stock/stock_rules.h"

#include <algorithm>


namespace vendrana::documents {

using platform::Money;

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

Money QuantityToBook(const QString& menge, const QString& lager)
{
    return Money::ReadStored(menge) - Money::ReadStored(lager);
}

bool IsLinkedToDeliveryNote(DocumentKind kind, const QString& headLieferschein)
{
    return (kind == DocumentKind::Invoice || kind == DocumentKind::CashSale) && !headLieferschein.trimmed().isEmpty();
}

MovementPlace PlaceOfMovement(const QString& named, const QStringList& places, const QString& preferred,
                              bool createMissingPlace, bool mayAsk)
{
    const auto stored = [&places](const QString& place) {
        return std::any_of(places.begin(), places.end(), [&place](const QString& p) { return SameKey(p, place); });
    };
    if (places.isEmpty()) {
        if (!named.isEmpty() && createMissingPlace)
            return {named, false, true};
        return {};
    }
    if (!named.isEmpty() && (createMissingPlace || stored(named)))
        return {named, false, false};
    if (!preferred.trimmed().isEmpty())
        return {preferred.trimmed(), false, false};
    if (mayAsk)
        return {QString(), true, false};
    return {places.first(), false, false};
}

StockBooking PlanStockBooking(StockEffect effect, const Money& quantity, const StockBefore& before, const QString& place,
                              bool createMissingPlace, int qtyDecimals)
{
    StockBooking b;
    if (effect == StockEffect::None || before.minimum == QLatin1String(NoStockKeeping))
        return b;
    b.moves = true;
    // The signed change of the figure: an issue lowers the stock, everything
    // else raises its figure. The figures move by exactly the quantity their
    // journal row names, and keep every decimal they hold: a quantity typed
    // was rounded where it was typed, and one a document or a count stored
    // while more decimals were set is booked as it is stored, so the figures
    // stay the sums of what the documents and the journal hold.
    const Money change = effect == StockEffect::Issue ? -quantity : quantity;
    const Money oldFigure = Money::ReadStored(before.figure);
    const Money newFigure = oldFigure + change;
    b.newFigure = stock::StoredFigureText(newFigure, qtyDecimals);
    b.inRange = newFigure.IsValid();
    if (!MovesStock(effect))
        return b;

    if (!place.isEmpty()) {
        if (before.placeExists) {
            b.place = StockBooking::PlaceWrite::Update;
            const Money placeStock = Money::ReadStored(before.placeStock) + change;
            b.newPlaceStock = stock::StoredFigureText(placeStock, qtyDecimals);
            b.inRange = b.inRange && placeStock.IsValid();
        } else if (createMissingPlace) {
            b.place = StockBooking::PlaceWrite::Insert;
            b.newPlaceStock = before.firstPlace ? b.newFigure : stock::StoredFigureText(change, qtyDecimals);
        }
    }
    b.journal = true;
    if (change.Sign() >= 0)
        b.Zugang = stock::StoredFigureText(change, qtyDecimals);
    else
        b.Abgang = stock::StoredFigureText(-change, qtyDecimals);
    b.Lagerstand_A = b.newFigure;
    if (b.place != StockBooking::PlaceWrite::None) {
        b.Lagerplatz_UL = place;
        b.Lagerstand_UL = b.newPlaceStock;
    }
    if (effect == StockEffect::Issue && !before.minimum.trimmed().isEmpty()) {
        const Money minimum = Money::ReadStored(before.minimum);
        b.minimumUndercut = oldFigure >= minimum && newFigure < minimum;
    }
    return b;
}

platform::Money OpenBookedQuantity(DocumentKind kind, const QString& headStatus, const DocumentPosition& row)
{
    using platform::Money;
    const std::optional<DocumentStatus> status = DocumentStatusFromText(headStatus);
    const Money booked = Money::ReadStored(row.Lager);
    switch (kind) {
    case DocumentKind::Order:
        if (status == DocumentStatus::Done)
            return Money();
        return status == DocumentStatus::PartlyDelivered ? Money::ReadStored(row.Rueckstand) : booked;
    case DocumentKind::PurchaseOrder:
        if (status == DocumentStatus::Done)
            return Money();
    {
        // What is still to come goes back toward zero with the ordered
        // quantity's sign: a return to the supplier (a negative quantity)
        // takes back its own negative figure, never more than was ordered.
        const Money open = booked - Money::ReadStored(row.Liefermenge);
        return booked.Sign() >= 0 ? std::max(Money(), open) : std::min(Money(), open);
    }
    default:
        return booked;
    }
}

Money OrderBackorder(const Money& ordered, const Money& delivered, const Money& owedBefore, const Money& mayRise)
{
    // An article ordered with a negative quantity (a return) owes the
    // mirror image: the rule is the same with every figure's sign turned.
    if (ordered.Sign() < 0)
        return -OrderBackorder(-ordered, -delivered, -owedBefore, -mayRise);
    const Money open = std::clamp(ordered - delivered, Money(), ordered);
    return std::min(open, std::max(Money(), owedBefore) + std::max(Money(), mayRise));
}

bool DeliveredAgainstPurchaseOrder(DocumentKind kind, const DocumentPosition& row)
{
    if (kind != DocumentKind::IncomingInvoice)
        return false;
    const Money delivered = Money::ReadStored(row.Liefermenge);
    return delivered.IsValid() && !delivered.IsZero();
}

QStringList PositionsDeliveredAgainstPurchaseOrders(DocumentKind kind, const std::vector<DocumentPosition>& rows)
{
    QStringList numbers;
    for (const DocumentPosition& row : rows)
        if (DeliveredAgainstPurchaseOrder(kind, row))
            numbers << row.PosNr;
    return numbers;
}

} // namespace vendrana::documents
