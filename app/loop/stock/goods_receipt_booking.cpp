#include "app/loop/stock/goods_receipt_booking.h"

#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/goods_receipt_store.h"
#include "app/masterdata/stock/stock_rules.h"
#include "app/shell/guarded_data.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace vendrana::loop::receipt {

namespace db = platform::db;
using namespace vendrana::stock;
using platform::Money;

namespace {

// The identity in an order head's change mark (0 for a head made before
// marks were kept).
qint64 OrderIdentity(const QString& mark)
{
    return mark.toLongLong() >> 32;
}

// Whether the stored order position is the one the window listed: the same
// order (by the identity of its head, when the window read it) and the same
// article.
bool SameOrderPosition(const ReceiptLine& line, const OrderQuantity& stored)
{
    if (!line.orderMark.isEmpty() && OrderIdentity(line.orderMark) != OrderIdentity(stored.orderMark))
        return false;
    return UpperKey(line.article) == UpperKey(stored.ArtNr);
}

} // namespace

Money OrderedDecrease(const Money& delivered, const Money& outstanding, bool closes)
{
    const Money open = std::max(outstanding, Money());
    return closes ? open : std::clamp(delivered, Money(), open);
}

namespace {

const QString kDatabaseError = QStringLiteral("DatenbankFehler:");

// One booking of a goods receipt, step by step inside its transaction.
// Each step returns false after noting its failure; the transaction is then
// rolled back.
struct ReceiptRun {
    ReceiptRun(const ReceiptRequest& request, int db, ReceiptResult& into) : r(request), connection(db), result(into) {}

    const ReceiptRequest& r;
    int connection;
    ReceiptResult& result;
    QString failedText;
    int failedPlace = 0;

    QString supplierName;         // Name1, for the journal text
    ReceiptSupplierRead supplier; // the head's address and conditions
    int mainNo = 0;               // the last main position number given
    int componentNo = 0;
    QStringList orders;           // the orders touched, in the order met

    bool Fail(const QString& text, int place, const StoreResult& store)
    {
        failedText = text;
        failedPlace = place;
        result.sql = store.sql;
        result.error = store.error;
        return false;
    }

    // The article of a ticked row was deleted meanwhile by another window or
    // workstation: nothing is booked.
    bool ArticleGone(const QString& article)
    {
        result.outcome = ReceiptOutcome::ArticleGone;
        result.goneArticle = article;
        return false;
    }

    // The supplier as the head and the journal text name it.
    bool ReadSupplier()
    {
        supplier = ReadReceiptSupplier(r.supplier, connection);
        if (!supplier.ok)
            return Fail(kDatabaseError, PlaceReceiptSupplierRead, supplier);
        supplierName = supplier.Name1;
        return true;
    }

    // Appending: the open invoice's next main position. Else a new head
    // numbered by the counter (or the typed number).
    bool OpenInvoice()
    {
        if (!r.existingInvoice.isEmpty()) {
            result.number = r.existingInvoice;
            // Settled or deleted at another workstation since the window
            // listed it: nothing is appended to it.
            const ArticleTextRead status = ReadIncomingStatus(result.number, connection);
            if (!status.ok)
                return Fail(kDatabaseError, PlaceReceiptInvoiceStatusRecheck, status);
            if (!status.found || status.value != QLatin1String("offen")) {
                result.outcome = ReceiptOutcome::InvoiceNotOpen;
                return false;
            }
            const documents::TextListRead numbers =
                documents::ReadPositionNumbers(DocumentKind::IncomingInvoice, result.number, connection);
            if (!numbers.ok) {
                StoreResult failed;
                failed.error = numbers.error;
                return Fail(kDatabaseError, PlaceReceiptPositionNumbers, failed);
            }
            mainNo = NextMainPosition(numbers.values) - 1;
            return true;
        }
        documents::HeadValues head;
        head.partnerNo = r.supplier;
        head.Datum = r.date;
        if (supplier.found)
            head.Adresse = documents::PartnerAddressBlock(supplier.Name1, supplier.Name2, supplier.Strasse,
                                                          supplier.Land, supplier.PLZ, supplier.Ort);
        head.LK = supplier.LKond;
        head.ZK = supplier.ZKond;
        head.Benutzer = r.userName;
        head.Lieferschein = r.deliveryNote;
        head.Rechnung = r.invoiceNo;
        const documents::HeadSave saved =
            documents::SaveNewHead(DocumentKind::IncomingInvoice, r.typedNumber, r.windowCounter, head, connection);
        result.number = saved.number;
        result.error = saved.error;
        switch (saved.outcome) {
        case documents::HeadSaveOutcome::Saved:
            mainNo = 0;
            return true;
        case documents::HeadSaveOutcome::NumberTaken:
            result.outcome = ReceiptOutcome::NumberTaken;
            return false;
        case documents::HeadSaveOutcome::NoNumber:
            result.outcome = ReceiptOutcome::NoNumber;
            return false;
        case documents::HeadSaveOutcome::CounterFailed:
            result.outcome = ReceiptOutcome::CounterFailed;
            failedText = QStringLiteral("Belegnummer konnte nicht aktualisiert werden");
            failedPlace = PlaceReceiptCounterUpdate;
            return false;
        default:
            result.outcome = ReceiptOutcome::HeadFailed;
            failedText = QStringLiteral("Neuer Beleg konnte nicht angelegt werden");
            failedPlace = PlaceReceiptHeadInsert;
            return false;
        }
    }

    // The incoming invoice's position number of `line`: components are
    // numbered under the main position before them.
    QString NextPositionNumber(const ReceiptLine& line)
    {
        if (IsComponentPosition(line.posNr))
            return QString::number(mainNo) + QLatin1Char('.') + QString::number(++componentNo);
        componentNo = 0;
        return QString::number(++mainNo);
    }

    // What is open now, not what the window listed: another workstation may
    // have delivered the position meanwhile. Then nothing is booked.
    bool CheckStillOpen(const ReceiptLine& line, const OrderQuantitiesRead& stored, Money* outstanding)
    {
        if (!stored.ok)
            return Fail(kDatabaseError, PlaceReceiptOrderRecheck, stored);
        if (!stored.rows.empty() && !SameOrderPosition(line, stored.rows.front())) {
            // The order listed is gone; another stands under its number.
            result.outcome = ReceiptOutcome::PositionChanged;
            result.changedOrder = line.order;
            result.changedPosNr = line.posNr;
            result.openNow = FormatQuantity(Money(), r.qtyDecimals);
            result.orderGone = OrderIdentity(line.orderMark) != OrderIdentity(stored.rows.front().orderMark);
            result.positionGone = true;
            return false;
        }
        const bool found = !stored.rows.empty();
        *outstanding = found ? OutstandingQuantity(stored.rows.front().Menge, stored.rows.front().Liefermenge) : Money();
        const QString openNow = FormatQuantity(*outstanding, r.qtyDecimals);
        if (found && outstanding->Sign() > 0 && openNow == FormatQuantity(ReadFigure(line.outstanding), r.qtyDecimals))
            return true;
        result.outcome = ReceiptOutcome::PositionChanged;
        result.changedOrder = line.order;
        result.changedPosNr = line.posNr;
        result.openNow = found ? openNow : FormatQuantity(Money(), r.qtyDecimals);
        if (!found) {
            const documents::HeadPresence order = documents::ReadHeadPresence(DocumentKind::PurchaseOrder, line.order, connection);
            if (!order.ok) {
                result.outcome = ReceiptOutcome::Failed;
                failedText = kDatabaseError;
                failedPlace = PlaceReceiptOrderRecheck;
                result.error = order.error;
                return false;
            }
            result.orderGone = !order.found;
            result.positionGone = result.orderGone;
        }
        return false;
    }

    // The order position: what was delivered grows by `delivered`, or the
    // position closes (delivered := ordered).
    bool Deliver(const ReceiptLine& line, const OrderQuantitiesRead& stored, const Money& delivered, bool closes)
    {
        for (const OrderQuantity& row : stored.rows) {
            const QString after =
                closes ? row.Menge : FormatQuantity(ReadFigure(row.Liefermenge) + delivered, r.qtyDecimals);
            const StoreResult written = WriteDeliveredQuantity(row.rowid, after, connection);
            if (!written.ok)
                return Fail(QStringLiteral("Für Position ") + line.posNr
                                + QStringLiteral(" konnte Rückstand nicht gebucht werden"),
                            PlaceReceiptBacklogBooking, written);
        }
        if (!orders.contains(line.order))
            orders << line.order;
        return true;
    }

    bool InsertPosition(const ReceiptLine& line, const QString& posNr, const QString& quantity)
    {
        const StoreResult inserted = InsertIncomingPosition(
            {result.number, posNr, line.article, line.description, quantity, line.price, line.discount1, line.vatRate,
             line.unit, line.amount, line.gross, line.vatAmount, line.discount2, line.place},
            connection);
        if (!inserted.ok)
            return Fail(QStringLiteral("Neue Position konnte nicht angelegt werden"), PlaceReceiptPositionInsert, inserted);
        return true;
    }

    // The article's supplier and (when the user said so) purchase price,
    // then its stock, place, journal and ordered figure.
    bool ReceiveArticle(const ReceiptLine& line, const Money& delivered, const Money& heldOnOrder, bool closes,
                        const QString& journalText)
    {
        const ArticleTextRead minimum = ReadArticleMinimum(line.article, connection);
        if (!minimum.ok)
            return Fail(kDatabaseError, PlaceReceiptArticleMinimum, minimum);
        if (!minimum.found)
            return ArticleGone(line.article);
        const StoreResult supplierWritten = WriteArticleSupplier(line.article, r.supplier, connection);
        if (!supplierWritten.ok)
            return Fail(QStringLiteral("Lieferant für Artikel ") + line.article
                            + QStringLiteral(" konnte nicht aktualisiert werden"),
                        PlaceReceiptArticleSupplierUpdate, supplierWritten);
        if (r.newPurchasePrice.contains(line.article)) {
            const StoreResult priceWritten = WriteArticlePurchasePrice(line.article, line.price, connection);
            if (!priceWritten.ok)
                return Fail(QStringLiteral("Einkaufspreis für Artikelnummer ") + line.article
                                + QStringLiteral(" konnte nicht aktualisiert werden"),
                            PlaceReceiptPurchasePriceUpdate, priceWritten);
        }
        if (KeepsNoStock(minimum.value))
            return true;
        stockbooking::StockMovement m;
        m.article = line.article;
        m.quantity = delivered;
        m.place = line.place;
        m.date = r.date;
        m.text = journalText;
        m.qtyDecimals = r.qtyDecimals;
        m.orderedChange = -OrderedDecrease(delivered, heldOnOrder, closes);
        m.journalWhenZero = true;
        const stockbooking::MovementResult booked = stockbooking::BookStockMovement(m, connection);
        if (booked.ok)
            return true;
        if (booked.articleGone)
            return ArticleGone(line.article);
        using stockbooking::BookingStep;
        const int place = booked.failedStep == BookingStep::Place      ? PlaceReceiptStockPlace
                          : booked.failedStep == BookingStep::NewPlace ? PlaceReceiptStockNewPlace
                          : booked.failedStep == BookingStep::Journal  ? PlaceReceiptStockJournal
                                                                       : PlaceReceiptStock;
        StoreResult failed;
        failed.sql = booked.sql;
        failed.error = booked.error;
        return Fail(booked.failedStep == BookingStep::Journal
                        ? QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden")
                        : QStringLiteral("Wareneingang für Artikel ") + line.article
                              + QStringLiteral(" konnte nicht auf Lager gebucht werden!"),
                    place, failed);
    }

    // One ticked row: the order position, the invoice position and, for a
    // row with an article, the article's figures. A row without an article
    // (the delivery charge) is a cost position only.
    bool BookLine(const ReceiptLine& line, const QString& journalText)
    {
        const QString posNr = NextPositionNumber(line);
        const Money delivered = ReadFigure(line.delivered);
        const bool closes = ReadFigure(line.backorder).IsZero();
        const OrderQuantitiesRead stored = ReadOrderPositionQuantities(line.order, line.posNr, connection);
        Money outstanding;
        if (!CheckStillOpen(line, stored, &outstanding))
            return false;
        // What the position still holds on the ordered figure (read before
        // the delivery is written): what it booked less what was delivered.
        // A position saved while the article kept no stock booked nothing
        // (WriteOffUnmovedBookings), so its receipt takes nothing off.
        Money held;
        for (const OrderQuantity& row : stored.rows) {
            const Money booked = ReadFigure(row.Lager);
            const Money open = booked - ReadFigure(row.Liefermenge);
            held += booked.Sign() >= 0 ? std::max(Money(), open) : std::min(Money(), open);
        }
        return Deliver(line, stored, delivered, closes)
               && InsertPosition(line, posNr, FormatQuantity(delivered, r.qtyDecimals))
               && (line.article.trimmed().isEmpty() || ReceiveArticle(line, delivered, held, closes, journalText));
    }

    // Each order's status over all its positions.
    bool SetOrderStatuses()
    {
        for (const QString& order : orders) {
            const OrderQuantitiesRead positions = ReadOrderQuantities(order, connection);
            if (!positions.ok)
                return Fail(kDatabaseError, PlaceReceiptOrderQuantities, positions);
            Money open, delivered;
            for (const OrderQuantity& p : positions.rows) {
                open += OutstandingQuantity(p.Menge, p.Liefermenge);
                delivered += ReadFigure(p.Liefermenge);
            }
            const StoreResult written = WriteOrderStatus(order, OrderStatusAfter(open, delivered), connection);
            if (!written.ok)
                return Fail(QStringLiteral("Status Wareneingang kann nicht geändert werden"), PlaceReceiptOrderStatusUpdate, written);
        }
        return true;
    }

    // The incoming invoice's totals: the sums of its stored position
    // amounts, added as exact decimals.
    bool WriteTotals()
    {
        const PositionAmountsRead read = ReadIncomingAmounts(result.number, connection);
        if (!read.ok)
            return Fail(kDatabaseError, PlaceReceiptAmountsRead, read);
        documents::DocumentTotals totals = documents::SumPositionTotals(read.amounts, r.amountDecimals);
        if (read.amounts.empty())
            totals = {Money().ToText(r.amountDecimals), Money().ToText(r.amountDecimals)};
        const StoreResult written = WriteIncomingTotals(result.number, totals.Betrag, totals.Inklusive, connection);
        if (!written.ok)
            return Fail(QStringLiteral("Gesamtsumme für Beleg ") + result.number
                            + QStringLiteral(" konnte nicht eingetragen werden"),
                        PlaceReceiptTotalsUpdate, written);
        return true;
    }

    // The booking's rights as stored now: the purchase documents', and the
    // purchase prices' for a price taken into an article.
    bool RightsHeld()
    {
        std::vector<UserRight> needed{TableRight(KindInfo(DocumentKind::IncomingInvoice).HeadTable())};
        if (!r.newPurchasePrice.isEmpty())
            needed.push_back(ColumnRight(QStringLiteral("Artikel"), QStringLiteral("EK")));
        for (const UserRight right : needed) {
            if (users::ActingUserHoldsStoredRight(right, &result.error))
                continue;
            if (!result.error.isEmpty()) {
                failedText = kDatabaseError;
                failedPlace = PlaceReceiptSupplierRead;
                return false;
            }
            result.outcome = ReceiptOutcome::RightWithdrawn;
            result.withdrawnRight = right;
            return false;
        }
        return true;
    }

    bool Run()
    {
        if (!RightsHeld() || !ReadSupplier() || !OpenInvoice())
            return false;
        const QString journalText =
            QStringLiteral("ER ") + result.number + QStringLiteral(" (") + supplierName + QStringLiteral(")");
        for (const ReceiptLine& line : r.lines)
            if (!BookLine(line, journalText))
                return false;
        return SetOrderStatuses() && WriteTotals();
    }
};

} // namespace

bool NothingOpen(const QString& openNow)
{
    return ReadFigure(openNow).Sign() <= 0;
}

ReceiptResult CheckPositionsStillOpen(const ReceiptRequest& request, int connection)
{
    ReceiptResult result;
    ReceiptRun run(request, connection, result);
    result.outcome = ReceiptOutcome::Booked;
    for (const ReceiptLine& line : request.lines) {
        Money outstanding;
        if (!run.CheckStillOpen(line, ReadOrderPositionQuantities(line.order, line.posNr, connection), &outstanding)) {
            if (result.outcome == ReceiptOutcome::Booked)
                result.outcome = ReceiptOutcome::Failed;
            result.failedText = run.failedText;
            result.place = run.failedPlace;
            return result;
        }
    }
    return result;
}

ReceiptResult BookGoodsReceipt(const ReceiptRequest& request, int connection)
{
    ReceiptResult result;
    ReceiptRun run(request, connection, result);
    const bool committed = db::RunInTransaction(connection, [&] { return run.Run(); });
    if (committed) {
        result.outcome = ReceiptOutcome::Booked;
        result.error.clear();
        return result;
    }
    if (result.outcome == ReceiptOutcome::Booked)
        result.outcome = ReceiptOutcome::Failed;
    result.failedText = run.failedText;
    result.place = run.failedPlace;
    if (result.error.isEmpty())
        result.error = db::LastDatabaseError(connection);
    return result;
}

RowAmounts ReceiptRowAmounts(const QString& price, const QString& discount1, const QString& discount2,
                             const QString& quantity, const QString& vatRate, int amountDecimals)
{
    // The quantity as listed: the row rounded it when it was typed, so
    // every decimal it keeps counts (a quantity takes at most the 12 of
    // an exact decimal).
    constexpr int kQuantityAsListed = platform::Money::kDecimals;
    const documents::PositionAmounts a = documents::ComputePositionAmounts(
        {price, ReadFigure(quantity).ToPlainText(), discount1, discount2, vatRate}, kQuantityAsListed, amountDecimals);
    return {a.Preis, a.Gesamt, a.Mwst_Betrag, a.Brutto};
}

} // namespace vendrana::loop::receipt
