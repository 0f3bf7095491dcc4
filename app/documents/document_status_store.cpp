/*
 * Changes a stored document's status in one database transaction. The shown head is checked as
 * unchanged, the stored head is read, and the facts are gathered. PlanStatusChange is applied, and
 * only an applicable plan is written. Any lambda that returns false leaves the transaction
 * uncommitted, so refusals, questions and failing steps write nothing. The result carries the old
 * status, the refusal or question and the facts that its text names, so the caller can show the
 * message and try again.
 */
#include "app/documents/document_status_store.h"

#include "app/base/open_amount.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_store.h"
#include "app/documents/store_statements.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"

#include <vector>

namespace vendrana::documents {

namespace db = platform::db;

namespace {

// Always returns false so a step can end with "return Failed(...)". Without an explicit error, it
// takes the connection's last database error.
bool Failed(StatusChangeResult& result, const QString& step, int connection, const QString& error = {})
{
    result.failedStep = step;
    result.error = error.isEmpty() ? db::LastDatabaseError(connection) : error;
    return false;
}

// The documents made from delivery note or order `number` that still name
// it: the invoices and cash sales of a delivery note, the delivery notes and
// cash sales of an order.
bool ReadFollowUps(DocumentKind kind, const QString& number, int connection, std::vector<LinkedSale>* followUps)
{
    // Delivery notes are read through their sales link. Orders are found through the AuftragsNr of
    // delivery note and cash sale rows.
    if (kind == DocumentKind::DeliveryNote) {
        const LinkedSalesRead sales = ReadSalesOfDeliveryNote(number, connection);
        *followUps = sales.sales;
        return sales.ok;
    }
    for (const DocumentKind target : {DocumentKind::DeliveryNote, DocumentKind::CashSale}) {
        // DISTINCT lists each document once per kind, however many rows name the order.
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT DISTINCT BelegNr FROM %1 WHERE AuftragsNr = ?").arg(KindInfo(target).PositionTable()),
            {number});
        while (q.NextRow())
            followUps->push_back({target, q.ColumnText(0)});
        if (!q.ok())
            return false;
    }
    return true;
}

// The articles of `rows` that are no longer stored.
bool ReadMissingArticles(const std::vector<DocumentPosition>& rows, int connection, QStringList* missing)
{
    for (const DocumentPosition& row : rows) {
        // Blank articles and those already listed as missing are not queried again, so each
        // missing article is listed once.
        if (row.ArtNr.trimmed().isEmpty() || missing->contains(row.ArtNr))
            continue;
        const db::CountRead count = db::CountRows(
            connection, QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = ?"), {row.ArtNr});
        if (!count.ok)
            return false;
        if (count.count == 0)
            *missing << row.ArtNr;
    }
    return true;
}

// What invoice `number` still owes, by the one rule of an open amount, and
// what its write-offs granted (their rows in `writeOffRows`).
bool ReadInvoiceOpenAmount(const QString& number, int amountDecimals, int connection, StatusChangeFacts& facts,
                           std::vector<qint64>* writeOffRows)
{
    {
        // The head's values and its granted discounts feed InvoiceOpenAmount. Without a head row
        // the open amount stays at its default.
        db::Query q = db::QueryDatabase(connection,
                                        QStringLiteral("SELECT Inklusive, Zahlung, ")
                                            + DiscountsGrantedSql(QStringLiteral("Rechnung_Head.BelegNr"))
                                            + QStringLiteral(" FROM Rechnung_Head WHERE BelegNr = ?"),
                                        {number});
        if (q.NextRow())
            facts.openAmount = InvoiceOpenAmount(q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), amountDecimals);
        if (!q.ok())
            return false;
    }
    // A write-off is a row of that voucher that paid nothing: a customer's
    // payment whose voucher was typed alike is money that came, never a
    // write-off to take back.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT rowid, Zahlungsbetrag, Skonto FROM Zahlungseingang WHERE RechnungNr = ? AND BelegNr = ?"),
        {number, QString::fromLatin1(kWriteOffVoucher)});
    // Reset first so that the totals and row ids describe only this read.
    facts.writtenOff = platform::Money();
    writeOffRows->clear();
    while (q.NextRow()) {
        if (!platform::Money::ReadStored(q.ColumnText(1)).IsZero())
            continue;
        writeOffRows->push_back(q.ColumnText(0).toLongLong());
        facts.writtenOff += platform::Money::ReadStored(q.ColumnText(2));
    }
    // Adding the write-offs back shows what payments alone leave open. An invoice with open 0 but
    // 30 written off counts as settled, yet not by payments, so it may be reopened.
    facts.settled = IsSettledRest(facts.openAmount, amountDecimals);
    facts.settledByPayments = IsSettledRest(facts.openAmount + facts.writtenOff, amountDecimals);
    return q.ok();
}

// Everything the rule looks at, read under the transaction's lock.
bool ReadFacts(const StatusChangeRequest& request, StatusChangeFacts& facts, StatusChangeResult& result,
               std::vector<qint64>* writeOffRows, int connection)
{
    const DocumentKind kind = request.kind;
    // The same status needs no facts; the plan will be empty.
    if (facts.newStatus == facts.oldStatus)
        return true;
    if ((kind == DocumentKind::DeliveryNote || kind == DocumentKind::Order)
        && !ReadFollowUps(kind, request.number, connection, &facts.followUps))
        return Failed(result, QStringLiteral("follow-ups read"), connection);
    if (kind == DocumentKind::Order || kind == DocumentKind::PurchaseOrder) {
        const PositionRowsRead rows = ReadDocumentPositions(kind, request.number, connection);
        if (!rows.ok)
            return Failed(result, QStringLiteral("positions read"), connection, rows.error);
        facts.positions = rows.rows;
        if (!ReadMissingArticles(facts.positions, connection, &facts.missingArticles))
            return Failed(result, QStringLiteral("articles read"), connection);
    }
    if (kind == DocumentKind::Invoice) {
        if (!ReadInvoiceOpenAmount(request.number, request.amountDecimals, connection, facts, writeOffRows))
            return Failed(result, QStringLiteral("open amount read"), connection);
        // The yes counts only for the amount the user was shown. If a payment changed the open
        // amount since, the question is asked again.
        facts.agreed = facts.agreed && facts.openAmount == request.agreedOpenAmount;
        // The right as stored: another workstation may have taken it away
        // since the login.
        QString error;
        facts.holdsOpenItemsRight = users::ActingUserHoldsStoredRight(UserRight::RightOpenItems, &error);
        // A non-empty error means the right could not be read; it is not taken as a refusal.
        if (!error.isEmpty())
            return Failed(result, QStringLiteral("right read"), connection, error);
    }
    return true;
}

// Writes what the plan says: the status, the figures, the backorders.
bool WritePlan(const StatusChangeRequest& request, const StatusChangePlan& plan,
               const std::vector<qint64>& writeOffRows, StatusChangeResult& result, int connection)
{
    // The status is written first. Any outcome other than Changed, such as a head gone between the
    // reads, fails the whole change.
    if (detail::ExecuteOne(connection,
                           QStringLiteral("UPDATE %1 SET Status = ? WHERE BelegNr = ?").arg(KindInfo(request.kind).HeadTable()),
                           {request.newStatus, request.number})
        != db::RowUpdate::Changed)
        return Failed(result, QStringLiteral("status update"), connection);
    for (const FigureMove& move : plan.moves) {
        StockMovement m;
        m.articleNo = move.article;
        m.effect = move.effect;
        m.quantity = move.quantity;
        m.qtyDecimals = request.qtyDecimals;
        // Each merged article move is booked once, rounded to the request's quantity decimals.
        const StockMovementResult moved = BookStockMovement(m, connection);
        if (!moved.ok)
            return Failed(result, QStringLiteral("stock"), connection, moved.error);
    }
    // The write-off is stored as a payment of 0 that grants the open amount as Skonto under
    // kWriteOffVoucher. ReadInvoiceOpenAmount therefore finds it later as a write-off and can take
    // it back.
    if (!plan.writeOff.IsZero()
        && !detail::Execute(connection,
                            QStringLiteral("INSERT INTO Zahlungseingang (BelegNr, Datum, RechnungNr, Zahlungsbetrag, "
                                           "Skonto) VALUES (?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(kWriteOffVoucher), request.date, request.number,
                             platform::Money().ToText(request.amountDecimals),
                             plan.writeOff.ToText(request.amountDecimals)}))
        return Failed(result, QStringLiteral("write-off"), connection);
    // Only the rows collected in this transaction are deleted. A payment whose voucher was typed
    // alike, but which paid money, was never collected and stays.
    if (plan.takeBackWriteOffs)
        for (const qint64 row : writeOffRows)
            if (detail::ExecuteOne(connection, QStringLiteral("DELETE FROM Zahlungseingang WHERE rowid = ?"),
                                   {QString::number(row)})
                != db::RowUpdate::Changed)
                return Failed(result, QStringLiteral("write-off"), connection);
    // Each order row listed by the plan gets an empty backorder, and each update must change its
    // row.
    for (const QString& posNr : plan.clearedBackorders)
        if (detail::ExecuteOne(connection,
                               QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = '' WHERE BelegNr = ? AND PosNr = ?"),
                               {request.number, posNr})
            != db::RowUpdate::Changed)
            return Failed(result, QStringLiteral("backorder"), connection);
    return true;
}

} // namespace

StatusChangeResult ChangeStoredStatus(const StatusChangeRequest& request, int connection)
{
    StatusChangeResult result;
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString shownError;
        // Stops when the head the window showed no longer matches the stored one, so the change
        // never acts on figures the user did not see.
        switch (MayWriteShownHead(request.kind, request.number, request.shown, &shownError, connection)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            result.outcome = StatusChangeOutcome::ShownHeadChanged;
            return false;
        case ShownHeadWrite::Gone:
            result.outcome = StatusChangeOutcome::HeadMissing;
            return false;
        case ShownHeadWrite::ReadFailed:
            return Failed(result, QStringLiteral("head read"), connection, shownError);
        }
        // The stored head supplies the old status the rule compares against.
        const StoredHeadRead head = ReadStoredHead(request.kind, request.number, connection);
        if (!head.ok)
            return Failed(result, QStringLiteral("head read"), connection, head.error);
        if (!head.found) {
            result.outcome = StatusChangeOutcome::HeadMissing;
            return false;
        }
        result.oldStatus = head.head.Status;
        StatusChangeFacts facts;
        facts.kind = request.kind;
        facts.oldStatus = head.head.Status;
        facts.newStatus = request.newStatus;
        // The request's yes is narrowed for invoices in ReadFacts, where it must match the current
        // open amount.
        facts.agreed = request.agreed;
        std::vector<qint64> writeOffRows;
        if (!ReadFacts(request, facts, result, &writeOffRows, connection))
            return false;
        const StatusChangePlan plan = PlanStatusChange(facts);
        // Copied before the outcome checks, because a refusal or question names these follow-ups,
        // articles and open amount.
        result.followUps = facts.followUps;
        result.missingArticles = facts.missingArticles;
        result.openAmount = facts.openAmount;
        result.refusal = plan.refusal;
        result.question = plan.question;
        // Returning false leaves the transaction uncommitted, so a refusal or an unanswered
        // question writes nothing.
        if (plan.refusal != StatusRefusal::None) {
            result.outcome = StatusChangeOutcome::Refused;
            return false;
        }
        if (plan.question != StatusQuestion::None) {
            result.outcome = StatusChangeOutcome::Question;
            return false;
        }
        if (!WritePlan(request, plan, writeOffRows, result, connection))
            return false;
        result.outcome = StatusChangeOutcome::Changed;
        return true;
    });
    // A lambda that returned true set Changed. If it still did not commit, the commit itself
    // failed, so the result is marked Failed; every other outcome keeps its own.
    if (!committed && result.outcome == StatusChangeOutcome::Changed) {
        result.outcome = StatusChangeOutcome::Failed;
        result.failedStep = QStringLiteral("commit");
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

StatusChangeResult ChangeStoredStatus(DocumentKind kind, const QString& number, const QString& newStatus,
                                      int qtyDecimals, int connection)
{
    // Other request fields keep their defaults: no shown head, no agreement, no date and default
    // amount decimals.
    StatusChangeRequest request;
    request.kind = kind;
    request.number = number;
    request.newStatus = newStatus;
    request.qtyDecimals = qtyDecimals;
    return ChangeStoredStatus(request, connection);
}

} // namespace vendrana::documents
