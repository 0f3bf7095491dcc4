#include "app/documents/document_conversion_store.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/sale_payment_rows.h"
#include "app/documents/position_rules.h"

#include "platform/text/money.h"

#include "app/base/list_sort_keys.h"
#include "app/base/cash_rows.h"
#include "app/base/sale_goods_rows.h"
#include "app/documents/document_rules.h"
#include "app/documents/order_backlog_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_rules.h"
#include "app/documents/stock_store.h"
#include "app/documents/store_statements.h"
#include "app/shell/number_counter_store.h"
#include "app/shell/user_management_store.h"
#include "platform/time/datetime.h"

#include <algorithm>
#include <map>

namespace vendrana::documents {

namespace db = platform::db;

namespace {

const QString kBarzahlung = QStringLiteral("Barzahlung");

DocumentHead HeadOfRow(const db::Query& q)
{
    DocumentHead h;
    h.BelegNr = q.ColumnText(QStringLiteral("BelegNr"));
    h.Datum = q.ColumnText(QStringLiteral("Datum"));
    h.Kundennummer = q.ColumnText(QStringLiteral("Kundennummer"));
    h.LiefNr = q.ColumnText(QStringLiteral("LiefNr"));
    h.Adresse = q.ColumnText(QStringLiteral("Adresse"));
    h.LK = q.ColumnText(QStringLiteral("LK"));
    h.ZK = q.ColumnText(QStringLiteral("ZK"));
    h.Status = q.ColumnText(QStringLiteral("Status"));
    h.Betrag = q.ColumnText(QStringLiteral("Betrag"));
    h.Inklusive = q.ColumnText(QStringLiteral("Inklusive"));
    h.Kopftext = q.ColumnText(QStringLiteral("Kopftext"));
    h.Fusstext = q.ColumnText(QStringLiteral("Fusstext"));
    h.Lieferadresse = q.ColumnText(QStringLiteral("Lieferadresse"));
    h.Benutzer = q.ColumnText(QStringLiteral("Benutzer"));
    h.Projekt = q.ColumnText(QStringLiteral("Projekt"));
    h.Zahlung = q.ColumnText(QStringLiteral("Zahlung"));
    h.Mahnstufe = q.ColumnText(QStringLiteral("Mahnstufe"));
    h.Lieferschein = q.ColumnText(QStringLiteral("Lieferschein"));
    h.Rechnung = q.ColumnText(QStringLiteral("Rechnung"));
    h.Aenderung = q.ColumnText(QStringLiteral("Aenderung"));
    h.Kasse = q.ColumnText(QStringLiteral("Kasse"));
    return h;
}

QString PartnerOf(DocumentKind kind, const DocumentHead& h)
{
    return KindInfo(kind).partnerKind == PartnerKind::Customer && !KindInfo(kind).partnerByPrintOption
               ? h.Kundennummer
               : h.LiefNr;
}

// Inserts `values` by column name, leaving out the columns the table lacks.
bool InsertRow(int connection, const QString& table, const QStringList& tableColumns,
               const std::vector<std::pair<QString, QString>>& values)
{
    QStringList columns, marks;
    db::Params params;
    for (const auto& [column, value] : values) {
        if (!tableColumns.contains(column, Qt::CaseInsensitive))
            continue;
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    return detail::Execute(connection,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                           params);
}

template <typename Result>
bool Failed(Result& result, const QString& step, int connection, const QString& error = {})
{
    result.failedStep = step;
    result.error = error.isEmpty() ? db::LastDatabaseError(connection) : error;
    return false;
}

} // namespace

StoredHeadRead ReadStoredHead(DocumentKind kind, const QString& number, int connection)
{
    StoredHeadRead read;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(kind).HeadTable()),
        {number});
    if (q.NextRow()) {
        read.found = true;
        read.head = HeadOfRow(q);
    }
    if (!db::TakeOutcome(q, read))
        read.found = false;
    return read;
}

// ---------------------------------------------------------------------------
// Deleting a document

InvoicePaymentsRead ReadInvoicePayments(const QString& invoiceNo, int connection)
{
    InvoicePaymentsRead read;
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT Zahlungsbetrag FROM Zahlungseingang WHERE RechnungNr = ?"),
                                    {invoiceNo});
    while (q.NextRow()) {
        ++read.count;
        read.paid += platform::Money::ReadStored(q.ColumnText(0));
    }
    db::TakeOutcome(q, read);
    return read;
}

LinkedSalesRead ReadSalesOfDeliveryNote(const QString& deliveryNote, int connection)
{
    LinkedSalesRead read;
    read.ok = true;
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CashSale}) {
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT BelegNr, Lieferschein FROM %1 WHERE TRIM(COALESCE(Lieferschein, '')) <> '' "
                           "ORDER BY rowid")
                .arg(KindInfo(kind).HeadTable()));
        while (q.NextRow())
            if (DeliveryNotesOfLink(q.ColumnText(1)).contains(deliveryNote.trimmed()))
                read.sales.push_back({kind, q.ColumnText(0)});
        if (!q.ok()) {
            read.ok = false;
            read.error = q.error();
            read.sales.clear();
            return read;
        }
    }
    return read;
}

namespace {

// Numbers of `kind` that other rows still name, so that the counter never
// gives them again: an order's number in the rows of the delivery notes and
// cash sales made from it, a delivery note's number in the link of the
// invoices and cash sales made from it; every kind's number in the stock
// journal ("BV 7", "RE 3 (Meier)", "Storno BV 7": a voided or deleted
// document's bookings stay there for good).
bool ReadReferencedNumbers(DocumentKind kind, int connection, QStringList* numbers)
{
    QString sql;
    if (kind == DocumentKind::Order)
        sql = QStringLiteral("SELECT AuftragsNr FROM Lieferschein_Pos UNION SELECT AuftragsNr FROM Barverkauf_Pos");
    else if (kind == DocumentKind::DeliveryNote)
        sql = QStringLiteral("SELECT Lieferschein FROM Rechnung_Head UNION SELECT Lieferschein FROM Barverkauf_Head");
    if (!sql.isEmpty()) {
        db::Query q = db::QueryDatabase(connection, sql);
        while (q.NextRow())
            *numbers << (kind == DocumentKind::Order ? QStringList{q.ColumnText(0)} : DeliveryNotesOfLink(q.ColumnText(0)));
        if (!q.ok())
            return false;
    }
    if (BooksPositions(KindInfo(kind).stockEffect)) {
        const QString code = KindInfo(kind).ShortCode() + QLatin1Char(' ');
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Buchungstext FROM Lager WHERE Buchungstext LIKE ?1 || '%' "
                                       "OR Buchungstext LIKE 'Storno ' || ?1 || '%'"),
            {code});
        while (q.NextRow())
            if (const std::optional<QString> n = JournalDocumentNumber(q.ColumnText(0), code))
                *numbers << *n;
        if (!q.ok())
            return false;
    }
    return true;
}

} // namespace

// What a deleted delivery note (or cash sale) had delivered of orders goes
// back onto those orders as backorder: its goods are back in stock, so the
// order owes them again and reserves them, by the one rule of an order's
// backlog (SettleOrderBacklog: per article over main rows and set
// components, with sign), rising by at most what came back. One that
// nothing delivers any more is "offen" again with its whole quantity
// reserved, one that still owes something "teilgeliefert".
bool ReturnDeliveredToOrders(const std::vector<DocumentPosition>& deleted, int qtyDecimals, int connection,
                             QString* error)
{
    using platform::Money;
    std::map<QString, std::map<QString, Money>> back; // order -> article -> quantity
    for (const DocumentPosition& row : deleted)
        if (!row.AuftragsNr.trimmed().isEmpty() && !row.ArtNr.trimmed().isEmpty())
            back[row.AuftragsNr.trimmed()][row.ArtNr] += Money::ReadStored(row.Menge);
    for (const auto& [order, articles] : back) {
        OrderBacklogChange change;
        change.order = order;
        change.mayRise = articles;
        change.reopenWhenNothingDelivered = true;
        change.onlyDeliveredOrders = true;
        change.qtyDecimals = qtyDecimals;
        const OrderBacklogResult settled = SettleOrderBacklog(change, connection);
        if (!settled.ok) {
            *error = settled.error;
            return false;
        }
    }
    return true;
}

namespace {

// The delivery notes of a deleted invoice or cash sale that no other sale
// names any more are "offen" again: their goods went out, and nothing bills
// them now (as a deleted delivery note's goods are owed again on its order).
bool ReopenDeliveryNotes(const QStringList& deliveryNotes, int connection, QStringList* reopened, QString* error)
{
    for (const QString& note : deliveryNotes) {
        const LinkedSalesRead sales = ReadSalesOfDeliveryNote(note, connection);
        if (!sales.ok) {
            *error = sales.error;
            return false;
        }
        if (!sales.sales.empty())
            continue;
        if (!detail::Execute(connection,
                             QStringLiteral("UPDATE Lieferschein_Head SET Status = ? WHERE BelegNr = ? AND Status = ?"),
                             {DocumentStatusText(DocumentStatus::Open), note,
                              DocumentStatusText(DocumentStatus::Done)})) {
            *error = db::LastDatabaseError(connection);
            return false;
        }
        if (db::ChangedRows(connection) > 0)
            *reopened << note;
    }
    return true;
}

} // namespace

namespace {

// What the positions of a document that books them still hold goes back
// into the figures; `deletedRows` are its positions.
bool ReverseDocumentStock(const DocumentDeleteRequest& request, const DocumentHead& head, int connection,
                          DocumentDeleteResult& result, std::vector<DocumentPosition>* deletedRows)
{
    const QString& number = request.number;
    if (!BooksPositions(KindInfo(request.kind).stockEffect))
        return true;
    const PositionRowsRead rows = ReadDocumentPositions(request.kind, number, connection);
    if (!rows.ok)
        return Failed(result, QStringLiteral("positions read"), connection, rows.error);
    *deletedRows = rows.rows;
    result.receivedPositions = PositionsDeliveredAgainstPurchaseOrders(request.kind, rows.rows);
    if (!result.receivedPositions.isEmpty()) {
        result.outcome = DocumentDeleteOutcome::ReceivedAgainstOrders;
        return false;
    }
    std::vector<BookedRow> booked;
    // Only what the document still holds goes back: the goods of a
    // done order went out with its delivery note, a received
    // purchase order is no longer on order.
    for (const DocumentPosition& p : rows.rows)
        booked.push_back({p.PosNr, p.ArtNr, OpenBookedQuantity(request.kind, head.Status, p).ToPlainText(),
                          p.Unterlager});
    const PositionStockResult stock
        = ReverseBookedRows(request.kind, number, booked, request.journalDate,
                            DeletedPositionJournalText(request.kind, number), request.qtyDecimals, connection);
    if (!stock.ok)
        return Failed(result, QStringLiteral("stock"), connection, stock.error);
    result.linkedDeliveryNote = stock.linkedDeliveryNote;
    result.statusTexts = stock.statusTexts;
    return true;
}

// The counter after a deleted document, read and written under the
// transaction's lock.
bool SetCounterBack(const DocumentDeleteRequest& request, int connection, DocumentDeleteResult& result)
{
    const DocumentKindInfo& info = KindInfo(request.kind);
    // The counter goes back no further than the highest number still
    // stored or named (an invoice's and a cash sale's not at all), read
    // and written under the same lock so that no other workstation takes
    // a number in between.
    bool ok = true;
    const QString counter = db::QueryValue(
        connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(info.CounterColumn()), {}, {}, &ok);
    if (!ok)
        return Failed(result, QStringLiteral("counter read"), connection);
    const std::optional<qint64> highest = HighestStoredNumber(connection, request.kind, nullptr);
    if (!highest)
        return Failed(result, QStringLiteral("counter read"), connection);
    QStringList referenced;
    if (!ReadReferencedNumbers(request.kind, connection, &referenced))
        return Failed(result, QStringLiteral("counter read"), connection);
    const std::optional<qint64> issued = HighestIssuedNumber(connection, request.kind, nullptr);
    if (!issued)
        return Failed(result, QStringLiteral("counter read"), connection);
    if (const std::optional<QString> next =
            CounterAfterDelete(request.kind, counter, *highest, referenced, *issued)) {
        if (!detail::Execute(connection, QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(info.CounterColumn()),
                             {*next}))
            return Failed(result, QStringLiteral("counter update"), connection);
        result.counterWritten = true;
        result.counter = *next;
    }
    return true;
}

// A cash sale's payments go back out of the drawer on the day of the
// deletion, each kind as a row of its own naming the user; the rows booked
// before stay on their days, kept as the history of a deleted sale (no sale
// stored later under the number finds them).
bool PayBackCashSale(const DocumentDeleteRequest& request, int connection, DocumentDeleteResult& result)
{
    const QString& number = request.number;
    bool ok = true;
    SalePaymentRowsRead rows = ReadSalePaymentRows(number, connection);
    if (!rows.ok)
        return Failed(result, QStringLiteral("payment read"), connection);
    if (!rows.rows.empty()) {
        const QString level = db::QueryValue(connection, CashLevelReadSql(), {}, {}, &ok);
        if (!ok)
            return Failed(result, QStringLiteral("payment read"), connection);
        platform::Money newLevel = platform::Money::ReadStored(level);
        for (const KindSum& paid : SalePaymentsByKind(rows.rows)) {
            if (IsCashPayment(paid.kind))
                newLevel -= paid.amount;
            if (!BookSalePayment(number, rows.rows, paid.kind, -paid.amount, request.user,
                                 BookedFigureText(newLevel, request.amountDecimals), request.amountDecimals, connection,
                                 true))
                return Failed(result, QStringLiteral("payment delete"), connection);
            rows = ReadSalePaymentRows(number, connection);
            if (!rows.ok)
                return Failed(result, QStringLiteral("payment read"), connection);
        }
        if (newLevel != platform::Money::ReadStored(level) && !DrawerLevelInRange(newLevel)) {
            result.outcome = DocumentDeleteOutcome::LevelOutOfRange;
            result.error = LevelOutOfRangeText + QStringLiteral(" Der Beleg wurde nicht gelöscht.");
            return false;
        }
        if (!detail::Execute(connection, CashLevelWriteSql(), {BookedFigureText(newLevel, request.amountDecimals)}))
            return Failed(result, QStringLiteral("cash level"), connection);
        if (!SetSalePaymentRowsDeleted(number, connection))
            return Failed(result, QStringLiteral("payment delete"), connection);
    }
    if (!BookSaleGoods(number, platform::TodayText(), request.user, connection))
        return Failed(result, QStringLiteral("goods"), connection);
    return true;
}

} // namespace

ShownReceiptState ReceiptStateOf(const DocumentHead& head)
{
    // The rule of CashSalePaidSql on a head as read.
    const bool paid = !head.ZK.trimmed().isEmpty();
    return {paid, paid ? QString() : head.Kasse};
}

DocumentDeleteResult DeleteStoredDocument(const DocumentDeleteRequest& request, int connection)
{
    DocumentDeleteResult result;
    const DocumentKindInfo& info = KindInfo(request.kind);
    const QString& number = request.number;
    const bool committed = db::RunInTransaction(connection, [&]() {
        // Deleting a stored document voids it: the right as stored now.
        if (QString error; !users::ActingUserHoldsStoredRight(UserRight::RightVoid, &error)) {
            if (!error.isEmpty())
                return Failed(result, QStringLiteral("rights read"), connection, error);
            result.outcome = DocumentDeleteOutcome::RightWithdrawn;
            return false;
        }
        const ShownCashLevel level = CheckShownCashLevel(request.shownCashLevel, request.amountDecimals, connection);
        if (level.check == ShownCashLevelCheck::ReadFailed)
            return Failed(result, QStringLiteral("cash level"), connection, level.error);
        if (level.check == ShownCashLevelCheck::Moved) {
            result.outcome = DocumentDeleteOutcome::CashLevelMoved;
            return false;
        }
        const StoredHeadRead head = ReadStoredHead(request.kind, number, connection);
        if (!head.ok)
            return Failed(result, QStringLiteral("head read"), connection, head.error);
        if (!head.found) {
            result.outcome = DocumentDeleteOutcome::HeadMissing;
            return false;
        }
        if (RefusesChange(head.head.Status)) {
            result.outcome = DocumentDeleteOutcome::PartlyDelivered;
            return false;
        }
        if (request.kind == DocumentKind::CashSale && request.shownReceipt
            && ReceiptStateOf(head.head) != *request.shownReceipt) {
            result.outcome = DocumentDeleteOutcome::ReceiptMoved;
            return false;
        }
        if (request.kind == DocumentKind::Invoice) {
            // The payments go with the invoice: a payment row naming no
            // invoice would count in no open item and no list.
            const InvoicePaymentsRead payments = ReadInvoicePayments(number, connection);
            if (!payments.ok)
                return Failed(result, QStringLiteral("payments read"), connection, payments.error);
            if (payments.count != request.paymentsShown || payments.paid != request.paidShown) {
                result.outcome = DocumentDeleteOutcome::PaymentsChanged;
                return false;
            }
            if (payments.count > 0
                && !detail::Execute(connection, QStringLiteral("DELETE FROM Zahlungseingang WHERE RechnungNr = ?"),
                                    {number}))
                return Failed(result, QStringLiteral("payments delete"), connection);
        }
        if (request.kind == DocumentKind::DeliveryNote) {
            const LinkedSalesRead sales = ReadSalesOfDeliveryNote(number, connection);
            if (!sales.ok)
                return Failed(result, QStringLiteral("invoices read"), connection, sales.error);
            if (sales.sales != request.salesShown) {
                result.outcome = DocumentDeleteOutcome::SalesChanged;
                return false;
            }
        }
        std::vector<DocumentPosition> deletedRows;
        if (!ReverseDocumentStock(request, head.head, connection, result, &deletedRows))
            return false;
        if (detail::ExecuteOne(connection, QStringLiteral("DELETE FROM %1 WHERE BelegNr = ?").arg(info.HeadTable()),
                               {number})
            != db::RowUpdate::Changed)
            return Failed(result, QStringLiteral("head delete"), connection);
        if (!detail::Execute(connection, QStringLiteral("DELETE FROM %1 WHERE BelegNr = ?").arg(info.PositionTable()),
                             {number}))
            return Failed(result, QStringLiteral("positions delete"), connection);
        // The goods came back with the delivery note: a sale made from it
        // keeps in its rows only what it booked itself.
        if (request.kind == DocumentKind::DeliveryNote) {
            QStringList articles;
            for (const DocumentPosition& p : deletedRows)
                articles << p.ArtNr;
            for (const LinkedSale& sale : request.salesShown)
                if (!KeepSaleRowsToOwnBooking(sale.kind, sale.number, articles, connection))
                    return Failed(result, QStringLiteral("stock"), connection);
        }
        if (request.kind == DocumentKind::DeliveryNote
            || (request.kind == DocumentKind::CashSale && head.head.Lieferschein.trimmed().isEmpty())) {
            QString error;
            if (!ReturnDeliveredToOrders(deletedRows, request.qtyDecimals, connection, &error))
                return Failed(result, QStringLiteral("order backorder"), connection, error);
        }
        if ((request.kind == DocumentKind::Invoice || request.kind == DocumentKind::CashSale)
            && !ReopenDeliveryNotes(DeliveryNotesOfLink(head.head.Lieferschein), connection,
                                    &result.reopenedDeliveryNotes, &result.error))
            return Failed(result, QStringLiteral("delivery note status"), connection, result.error);

        if (!SetCounterBack(request, connection, result))
            return false;
        if (request.kind == DocumentKind::CashSale && !PayBackCashSale(request, connection, result))
            return false;
        result.outcome = DocumentDeleteOutcome::Deleted;
        return true;
    });
    if (!committed && result.outcome == DocumentDeleteOutcome::Deleted) {
        result.outcome = DocumentDeleteOutcome::Failed;
        result.failedStep = QStringLiteral("commit");
        result.error = db::LastDatabaseError(connection);
    }
    if (!committed) {
        result.counterWritten = false;
        result.linkedDeliveryNote.clear();
        result.statusTexts.clear();
        result.reopenedDeliveryNotes.clear();
    }
    return result;
}

// ---------------------------------------------------------------------------
// Follow-up, collective and copied documents

namespace {

// One follow-up being written: the request, its kinds and the result that
// the steps below fill.
struct FollowUpRun {
    const FollowUpRequest& request;
    DocumentKind target;
    const DocumentKindInfo& src;
    const DocumentKindInfo& tgt;
    int connection;
    FollowUpResult& result;
    // What each carried row held in its article's figure in the source
    // (OpenBookedQuantity), by the new row's number: its release takes back
    // no more (a row an order saved while the article kept no stock holds
    // nothing).
    std::map<QString, platform::Money> heldByRow = {};
};

// The new document's number: the counter's next one, or while numbering is
// manual the number the user gave (the chosen source's own at first). A
// number stored already (imported, or taken at another workstation) is
// passed over for the next free one under automatic numbering (`takenNumber`
// says which); under manual numbering it is refused, for the user to give
// another. False ends the transaction (the outcome says why).
bool ReserveFollowUpNumber(FollowUpRun& run, QString& counter)
{
    bool ok = true;
    counter = db::QueryValue(run.connection,
                             QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(run.tgt.CounterColumn()), {},
                             {}, &ok);
    if (!ok)
        return Failed(run.result, QStringLiteral("counter read"), run.connection);
    const bool manual = IsManualNumbering(counter);
    run.result.manualNumbering = manual;
    const std::optional<qint64> issued = HighestIssuedNumber(run.connection, run.target, nullptr);
    if (!issued)
        return Failed(run.result, QStringLiteral("counter read"), run.connection);
    const QString typed = run.request.typedNumber.trimmed();
    QString number = manual && !typed.isEmpty() ? typed : FollowUpNumber(counter, run.request.headNumber, *issued);
    for (;;) {
        QString error;
        // Under automatic numbering every number tried is the counter's own.
        const std::optional<NumberRefusal> refused =
            number.isEmpty() ? std::nullopt
                             : RefusedNumber(run.connection, run.target, number, *issued, !manual, &ok, &error);
        if (!ok)
            return Failed(run.result, QStringLiteral("number test"), run.connection, error);
        if (!refused)
            break;
        if (manual) {
            run.result.number = number;
            run.result.refusal = *refused;
            run.result.outcome = FollowUpOutcome::NumberTaken;
            return false;
        }
        if (run.result.takenNumber.isEmpty()) {
            run.result.takenNumber = number;
            run.result.refusal = *refused;
        }
        number = QString::number(LeadingInteger(number) + 1);
    }
    if (number.isEmpty()) {
        run.result.outcome = FollowUpOutcome::NumberTaken;
        return false;
    }
    run.result.number = number;
    return true;
}

// The new head, from the chosen source's head only, and the counter moved on.
bool InsertFollowUpHead(FollowUpRun& run, const DocumentHead& source, const QString& counter, DocumentHead& h)
{
    const FollowUpRequest& request = run.request;
    const DocumentKind target = run.target;
    const DocumentKindInfo& tgt = run.tgt;
    h = source;
    h.BelegNr = run.result.number;
    h.Datum = request.date;
    h.Status = DocumentStatusText(DocumentStatus::Open);
    if (!request.keepTexts) {
        h.Kopftext.clear();
        h.Fusstext.clear();
    }
    h.Lieferschein = DeliveryNoteLinkText(request.source, target, request.mode, request.sourceNumbers);
    const QString partner = PartnerOf(request.source, source);
    h.Kundennummer = tgt.PartnerColumn() == QStringLiteral("Kundennummer") ? partner : QString();
    h.LiefNr = tgt.PartnerColumn() == QStringLiteral("LiefNr") ? partner : QString();
    h.Rechnung.clear();
    // A cash sale's ZK is its payment kind: one made from another kind
    // (whose ZK is a payment term) is paid in cash, as one entered
    // directly, so that its takings reach the till.
    if (target == DocumentKind::CashSale && !IsCashSalePaymentKind(h.ZK))
        h.ZK = QString::fromLatin1(CashPaymentKind);
    std::vector<std::pair<QString, QString>> headValues = {
        {QStringLiteral("BelegNr"), h.BelegNr},       {QStringLiteral("Datum"), h.Datum},
        {tgt.PartnerColumn(), partner},               {QStringLiteral("Adresse"), h.Adresse},
        {QStringLiteral("LK"), h.LK},                 {QStringLiteral("ZK"), h.ZK},
        {QStringLiteral("Status"), h.Status},         {QStringLiteral("Betrag"), h.Betrag},
        {QStringLiteral("Inklusive"), h.Inklusive},   {QStringLiteral("Lieferadresse"), h.Lieferadresse},
        {QStringLiteral("Benutzer"), h.Benutzer},     {QStringLiteral("Projekt"), h.Projekt},
        {QStringLiteral("Kopftext"), h.Kopftext},     {QStringLiteral("Fusstext"), h.Fusstext},
    };
    if (target == DocumentKind::Invoice || target == DocumentKind::CashSale || target == DocumentKind::IncomingInvoice)
        headValues.push_back({QStringLiteral("Lieferschein"), h.Lieferschein});
    if (!InsertRow(run.connection, tgt.HeadTable(), HeadColumns(target), headValues)
        || !FillListSortKeys(run.connection, tgt.HeadTable(), nullptr))
        return Failed(run.result, QStringLiteral("head insert"), run.connection);
    const std::optional<QString> raised = CounterRaisedTo(counter, LeadingInteger(run.result.number));
    if (raised
        && !detail::Execute(run.connection,
                            QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(tgt.CounterColumn()), {*raised}))
        return Failed(run.result, QStringLiteral("counter update"), run.connection);
    return true;
}

// One carried row into the new document's positions; a backorder it takes
// over leaves its source row.
bool InsertCarriedPosition(FollowUpRun& run, const QString& sourceNo, const QString& status,
                           const DocumentPosition& row, int& running)
{
    const FollowUpRequest& request = run.request;
    const DocumentKind target = run.target;
    DocumentPosition p = row;
    p.BelegNr = run.result.number;
    p.PosNr = CarriedPositionNumber(row.PosNr, running);
    run.heldByRow[p.PosNr] = OpenBookedQuantity(request.source, status, row);
    p.Lager = CarriedBookedQuantity(request.source, request.mode, row);
    const bool backlog = TakesBacklog(request.mode, status, row.Rueckstand);
    if (backlog) {
        const PositionAmounts a = ComputeStoredPositionAmounts({row.Preis, row.Rueckstand, row.Rabatt, row.Rabatt2, row.Mwst},
                                                         request.qtyDecimals, request.amountDecimals);
        p.Menge = a.Menge;
        p.Lager = a.Menge;
        p.Gesamt = a.Gesamt;
        p.Mwst_Betrag = a.Mwst_Betrag;
        p.Brutto = a.Brutto;
    }
    p.Bestellmenge = p.Menge;
    // A row names an order only when it comes from one, or
    // carries the order its source came from.
    p.AuftragsNr = request.source == DocumentKind::Order ? sourceNo : row.AuftragsNr;
    std::vector<std::pair<QString, QString>> values = {
        {QStringLiteral("BelegNr"), p.BelegNr},
        {QStringLiteral("PosNr"), p.PosNr},
        {QStringLiteral("ArtNr"), p.ArtNr},
        {QStringLiteral("Artikelbezeichnung"), p.Artikelbezeichnung},
        {QStringLiteral("Menge"), p.Menge},
        {QStringLiteral("Preis"), p.Preis},
        {QStringLiteral("Rabatt"), p.Rabatt},
        {QStringLiteral("Rabatt2"), p.Rabatt2},
        {QStringLiteral("Mwst"), p.Mwst},
        {QStringLiteral("ME"), p.ME},
        {QStringLiteral("Gesamt"), p.Gesamt},
        {QStringLiteral("EK"), p.EK},
        {QStringLiteral("Brutto"), p.Brutto},
        {QStringLiteral("Mwst_Betrag"), p.Mwst_Betrag},
        {QStringLiteral("Unterlager"), p.Unterlager},
        {QStringLiteral("EAN"), p.EAN},
        {QStringLiteral("SN"), p.SN},
    };
    if (BooksPositions(run.tgt.stockEffect))
        values.push_back({QStringLiteral("Lager"), p.Lager});
    if (target == DocumentKind::DeliveryNote || target == DocumentKind::CashSale) {
        values.push_back({QStringLiteral("Bestellmenge"), p.Bestellmenge});
        values.push_back({QStringLiteral("AuftragsNr"), p.AuftragsNr});
    }
    if (!InsertRow(run.connection, run.tgt.PositionTable(), PositionColumns(target), values))
        return Failed(run.result, QStringLiteral("position insert ") + p.PosNr, run.connection);
    // The backorder now belongs to the new document.
    if (backlog
        && detail::ExecuteOne(run.connection,
                              QStringLiteral("UPDATE %1 SET Rueckstand = '' WHERE BelegNr = ? AND PosNr = ?")
                                  .arg(run.src.PositionTable()),
                              {sourceNo, row.PosNr})
               != db::RowUpdate::Changed)
        return Failed(run.result, QStringLiteral("backorder"), run.connection);
    run.result.positions.push_back(p);
    return true;
}

bool IsDeliveryChargeRow(const DocumentPosition& row)
{
    return row.PosNr.trimmed() == QString::number(DeliveryChargePosNo);
}

// A delivery-charge row of a source, with the source it came from.
struct CarriedCharge {
    QString sourceNo;
    QString status;
    DocumentPosition row;
};

// The delivery charges of several sources become one delivery-charge row
// per VAT rate, whose amounts add up: rows sharing the number 9999 would be
// changed and deleted together (updates and deletions go by document and
// position number). The first rate keeps 9999; a further rate (sources with
// different rates) becomes a position of its own, numbered on.
std::vector<CarriedCharge> MergedDeliveryCharges(const std::vector<CarriedCharge>& charges, int amountDecimals)
{
    using platform::Money;
    std::vector<CarriedCharge> merged;
    for (const CarriedCharge& c : charges) {
        auto same = std::find_if(merged.begin(), merged.end(), [&](const CarriedCharge& m) {
            return Money::ReadStored(m.row.Mwst) == Money::ReadStored(c.row.Mwst);
        });
        if (same == merged.end()) {
            merged.push_back(c);
            continue;
        }
        DocumentPosition& row = same->row;
        const auto add = [amountDecimals](const QString& a, const QString& b) {
            return (Money::ReadStored(a) + Money::ReadStored(b)).ToText(amountDecimals);
        };
        row.Gesamt = add(row.Gesamt, c.row.Gesamt);
        row.Brutto = add(row.Brutto, c.row.Brutto);
        row.Mwst_Betrag = add(row.Mwst_Betrag, c.row.Mwst_Betrag);
        row.Menge = QStringLiteral("1");
        row.Preis = row.Gesamt;
        row.Rabatt.clear();
        row.Rabatt2.clear();
    }
    for (std::size_t i = 1; i < merged.size(); ++i)
        merged[i].row.PosNr.clear(); // numbered on as an ordinary position
    return merged;
}

// The positions of every accepted source, numbered over the run; their
// delivery charges last, merged.
bool CarrySourcePositions(FollowUpRun& run)
{
    const FollowUpRequest& request = run.request;
    int running = 0;
    std::vector<CarriedCharge> charges;
    for (const QString& sourceNo : request.sourceNumbers) {
        const StoredHeadRead sourceHead = ReadStoredHead(request.source, sourceNo, run.connection);
        if (!sourceHead.ok)
            return Failed(run.result, QStringLiteral("source read"), run.connection, sourceHead.error);
        if (!sourceHead.found)
            return Failed(run.result, QStringLiteral("source read"), run.connection,
                          QStringLiteral("Beleg ") + sourceNo + QStringLiteral(" fehlt"));
        const QString status = sourceHead.head.Status;
        const PositionRowsRead rows = ReadDocumentPositions(request.source, sourceNo, run.connection);
        if (!rows.ok)
            return Failed(run.result, QStringLiteral("source read"), run.connection, rows.error);
        for (const DocumentPosition& row : rows.rows) {
            if (!CarriesRow(request.mode, status, row.Rueckstand))
                continue;
            if (IsDeliveryChargeRow(row)) {
                charges.push_back({sourceNo, status, row});
                continue;
            }
            if (!InsertCarriedPosition(run, sourceNo, status, row, running))
                return false;
        }
    }
    for (const CarriedCharge& charge : MergedDeliveryCharges(charges, request.amountDecimals))
        if (!InsertCarriedPosition(run, charge.sourceNo, charge.status, charge.row, running))
            return false;
    return true;
}

// Stock effects of the new rows.
bool BookCarriedStock(FollowUpRun& run)
{
    const FollowUpRequest& request = run.request;
    FollowUpResult& result = run.result;
    const std::vector<CarriedStockEffect> effects = CarriedStockEffects(request.source, request.mode);
    for (const DocumentPosition& p : result.positions) {
        if (p.ArtNr.isEmpty())
            continue;
        for (const CarriedStockEffect& e : effects) {
            StockMovement m;
            m.articleNo = p.ArtNr;
            m.effect = e.effect;
            m.quantity = platform::Money::ReadStored(p.Menge) * e.sign;
            if (e.sign < 0 && !MovesStock(e.effect)) {
                // Taking back the source row's booking: never more than it
                // held, toward zero with the row's sign.
                const platform::Money held = run.heldByRow[p.PosNr];
                const platform::Money menge = -m.quantity;
                const platform::Money back = menge.Sign() >= 0 ? std::min(menge, std::max(held, platform::Money()))
                                                               : std::max(menge, std::min(held, platform::Money()));
                m.quantity = -back;
                if (back.IsZero())
                    continue;
            }
            m.place = MovesStock(e.effect) ? p.Unterlager : QString();
            m.createMissingPlace = false;
            m.journalDate = request.date;
            m.journalText = run.tgt.ShortCode() + QLatin1Char(' ') + result.number;
            m.qtyDecimals = request.qtyDecimals;
            const StockMovementResult moved = BookStockMovement(m, run.connection);
            if (!moved.ok)
                return Failed(result, QStringLiteral("stock"), run.connection, moved.error);
            if (moved.booking.minimumUndercut && !result.minimumUndercut.contains(p.ArtNr))
                result.minimumUndercut << p.ArtNr;
            if (moved.booking.place != StockBooking::PlaceWrite::None)
                result.statusTexts << QStringLiteral("Lagerbestand für Lagerplatz ") + p.Unterlager
                                          + QStringLiteral(" aktualisiert");
        }
    }
    return true;
}

// Sources of a follow-up are done.
bool CloseSources(FollowUpRun& run)
{
    for (const QString& sourceNo : run.request.sourceNumbers)
        if (detail::ExecuteOne(run.connection,
                               QStringLiteral("UPDATE %1 SET Status = ? WHERE BelegNr = ?").arg(run.src.HeadTable()),
                               {DocumentStatusText(DocumentStatus::Done), sourceNo})
            != db::RowUpdate::Changed)
            return Failed(run.result, QStringLiteral("source status"), run.connection);
    return true;
}

} // namespace

FollowUpResult CreateFollowUpDocument(const FollowUpRequest& request, int connection)
{
    FollowUpResult result;
    const std::optional<DocumentKind> target = FollowUpTarget(request.source, request.mode);
    if (!target) {
        result.outcome = FollowUpOutcome::NoTarget;
        return result;
    }
    result.target = *target;
    if (request.sourceNumbers.isEmpty() || !request.sourceNumbers.contains(request.headNumber)) {
        result.outcome = FollowUpOutcome::NoSources;
        return result;
    }
    FollowUpRun run{request, *target, KindInfo(request.source), KindInfo(*target), connection, result};
    const bool followUp = request.mode != FollowUpMode::Copy;

    const bool committed = db::RunInTransaction(connection, [&]() {
        const StoredHeadRead current = ReadStoredHead(request.source, request.headNumber, connection);
        if (!current.ok)
            return Failed(result, QStringLiteral("head read"), connection, current.error);
        if (!current.found) {
            result.outcome = FollowUpOutcome::HeadMissing;
            return false;
        }
        // What the list showed is checked again under the lock: a source
        // that another workstation has turned into a follow-up meanwhile is
        // done, and converting it again would deliver and book it twice.
        if (followUp)
            for (const QString& sourceNo : request.sourceNumbers) {
                const StoredHeadRead source = ReadStoredHead(request.source, sourceNo, connection);
                if (!source.ok)
                    return Failed(result, QStringLiteral("source read"), connection, source.error);
                if (source.found && source.head.Status == DocumentStatusText(DocumentStatus::Done)) {
                    result.outcome = FollowUpOutcome::SourceDone;
                    result.doneSource = sourceNo;
                    return false;
                }
            }
        if (*target == DocumentKind::CashSale) {
            const ShownCashLevel level = CheckShownCashLevel(request.shownCashLevel, request.amountDecimals, connection);
            if (level.check == ShownCashLevelCheck::ReadFailed)
                return Failed(result, QStringLiteral("cash level"), connection, level.error);
            bool ok = true;
            result.levelBefore = request.shownCashLevel ? level.now
                                                        : ReadDrawerLevel(&ok, connection);
            if (!ok)
                return Failed(result, QStringLiteral("cash level"), connection);
            if (level.check == ShownCashLevelCheck::Moved) {
                result.outcome = FollowUpOutcome::CashLevelMoved;
                return false;
            }
        }
        QString counter;
        DocumentHead h;
        if (!ReserveFollowUpNumber(run, counter) || !InsertFollowUpHead(run, current.head, counter, h)
            || !CarrySourcePositions(run) || !BookCarriedStock(run) || (followUp && !CloseSources(run)))
            return false;
        const RetotalResult totals =
            RetotalDocument(*target, result.number, request.amountDecimals, connection, request.cashOperator);
        if (totals.outcome == RetotalOutcome::TotalOutOfRange) {
            result.outcome = FollowUpOutcome::TotalOutOfRange;
            result.error = totals.error;
            return false;
        }
        if (!totals.ok())
            return Failed(result, QStringLiteral("totals"), connection, totals.error);
        h.Betrag = totals.totals.Betrag;
        h.Inklusive = totals.totals.Inklusive;
        if (totals.head)
            h.Aenderung = QString::number(totals.head->mark);
        result.head = h;
        if (request.shownTotal
            && platform::Money::ReadStored(h.Inklusive).Round(request.amountDecimals, platform::Rounding::HalfAwayFromZero)
                   != request.shownTotal->Round(request.amountDecimals, platform::Rounding::HalfAwayFromZero)) {
            result.outcome = FollowUpOutcome::TotalChanged;
            return false;
        }
        if (*target == DocumentKind::CashSale) {
            bool ok = true;
            result.levelAfter = ReadDrawerLevel(&ok, connection);
            if (!ok)
                return Failed(result, QStringLiteral("cash level"), connection);
        }
        result.outcome = FollowUpOutcome::Created;
        // A trial run keeps what it worked out and writes nothing.
        return !request.trial;
    });
    if (request.trial && result.outcome == FollowUpOutcome::Created)
        return result;
    if (!committed) {
        if (result.outcome == FollowUpOutcome::Created) {
            result.outcome = FollowUpOutcome::Failed;
            result.failedStep = QStringLiteral("commit");
            result.error = db::LastDatabaseError(connection);
        }
        result.positions.clear();
        result.minimumUndercut.clear();
        result.statusTexts.clear();
    }
    return result;
}

bool SetNoteStatus(const QString& number, const QString& status, QString* error, int connection)
{
    const bool ok = detail::ExecuteOne(connection, QStringLiteral("UPDATE Notizen SET Status = ? WHERE Nummer = ?"),
                                       {status, number})
                    == db::RowUpdate::Changed;
    if (!ok && error)
        *error = db::LastDatabaseError(connection);
    return ok;
}

} // namespace vendrana::documents
