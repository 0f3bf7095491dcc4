#include "app/documents/document_conversion_store.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/position_rules.h"

#include "platform/text/money.h"

#include "app/base/cash_rows.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_rules.h"
#include "app/documents/stock_store.h"
#include "app/documents/store_statements.h"
#include "app/shell/user_management_store.h"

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
// order owes them again and reserves them: its backorder is the one rule of
// a backorder (OrderBackorder, as when a delivery is reduced), which never
// owes more than ordered less what its other deliveries delivered. One
// that nothing delivers any more is "offen" again with its
// whole quantity reserved, one that still owes something "teilgeliefert".
// The reservation moves by exactly what the orders hold open before and
// after (the rule the deletion of an order takes back).
bool ReturnDeliveredToOrders(const std::vector<DocumentPosition>& deleted, int qtyDecimals, int connection,
                             QString* error)
{
    using platform::Money;
    std::map<QString, std::map<QString, Money>> back; // order -> article -> quantity
    for (const DocumentPosition& row : deleted)
        if (!row.AuftragsNr.trimmed().isEmpty() && !row.ArtNr.trimmed().isEmpty() && !IsSetComponentPosNo(row.PosNr))
            back[row.AuftragsNr.trimmed()][row.ArtNr] += Money::ReadStored(row.Menge);
    const QString done = DocumentStatusText(DocumentStatus::Done);
    const QString partly = DocumentStatusText(DocumentStatus::PartlyDelivered);
    const QString open = DocumentStatusText(DocumentStatus::Open);
    for (const auto& [order, articles] : back) {
        const StoredHeadRead head = ReadStoredHead(DocumentKind::Order, order, connection);
        if (!head.ok) {
            *error = head.error;
            return false;
        }
        if (!head.found || (head.head.Status != done && head.head.Status != partly))
            continue;
        PositionRowsRead rows = ReadDocumentPositions(DocumentKind::Order, order, connection);
        if (!rows.ok) {
            *error = rows.error;
            return false;
        }
        std::map<QString, Money> before, after;
        for (const DocumentPosition& row : rows.rows)
            before[row.ArtNr] += OpenBookedQuantity(DocumentKind::Order, head.head.Status, row);
        // The backorder of each article stands on its first main row.
        Money owedInAll, orderedInAll;
        bool changed = false;
        QStringList returnedArticles;
        for (DocumentPosition& row : rows.rows) {
            if (IsSetComponentPosNo(row.PosNr))
                continue;
            orderedInAll += Money::ReadStored(row.Menge);
            const auto returned = articles.find(row.ArtNr);
            if (returnedArticles.contains(row.ArtNr))
                continue; // its backorder stands on its first row
            if (returned == articles.end()) {
                owedInAll += head.head.Status == partly ? Money::ReadStored(row.Rueckstand) : Money();
                continue;
            }
            // What the other delivery notes still deliver stays delivered;
            // the goods that came back are owed again (OrderBackorder).
            const OrderArticleRead read = ReadOrderArticle(order, row.ArtNr, false, connection);
            if (!read.ok) {
                *error = read.error;
                return false;
            }
            const Money owed = head.head.Status == partly ? read.owed : Money();
            const Money now = OrderBackorder(read.ordered, read.delivered, owed, returned->second, qtyDecimals);
            for (DocumentPosition& other : rows.rows)
                if (other.ArtNr == row.ArtNr && !IsSetComponentPosNo(other.PosNr))
                    other.Rueckstand.clear();
            row.Rueckstand = now.IsZero() ? QString() : now.ToText(qtyDecimals);
            owedInAll += now;
            returnedArticles << row.ArtNr;
            changed = true;
        }
        if (!changed)
            continue;
        // Nothing of the order delivered any more: it is open again as a whole.
        const bool nothingDelivered = owedInAll == orderedInAll;
        const QString status = nothingDelivered ? open : owedInAll.Sign() > 0 ? partly : done;
        for (DocumentPosition& row : rows.rows) {
            if (IsSetComponentPosNo(row.PosNr))
                continue;
            if (nothingDelivered)
                row.Rueckstand.clear();
            if (!detail::Execute(connection,
                                 QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = ? WHERE BelegNr = ? AND PosNr = ?"),
                                 {row.Rueckstand, order, row.PosNr})) {
                *error = db::LastDatabaseError(connection);
                return false;
            }
        }
        if (detail::ExecuteOne(connection, QStringLiteral("UPDATE Auftrag_Head SET Status = ? WHERE BelegNr = ?"),
                               {status, order})
            != db::RowUpdate::Changed) {
            *error = db::LastDatabaseError(connection);
            return false;
        }
        for (const DocumentPosition& row : rows.rows)
            after[row.ArtNr] += OpenBookedQuantity(DocumentKind::Order, status, row);
        for (const auto& [article, quantity] : after) {
            const Money change = quantity - before[article];
            if (article.trimmed().isEmpty() || change.IsZero())
                continue;
            StockMovement m;
            m.articleNo = article;
            m.effect = StockEffect::Reserve;
            m.quantity = change;
            m.qtyDecimals = qtyDecimals;
            const StockMovementResult moved = BookStockMovement(m, connection);
            if (!moved.ok) {
                *error = moved.error;
                return false;
            }
        }
    }
    return true;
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
        if (BooksPositions(info.stockEffect)) {
            const PositionRowsRead rows = ReadDocumentPositions(request.kind, number, connection);
            if (!rows.ok)
                return Failed(result, QStringLiteral("positions read"), connection, rows.error);
            deletedRows = rows.rows;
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
                booked.push_back({p.PosNr, p.ArtNr, OpenBookedQuantity(request.kind, head.head.Status, p).ToPlainText(),
                                  p.Unterlager});
            const PositionStockResult stock
                = ReverseBookedRows(request.kind, number, booked, request.journalDate,
                                    DeletedPositionJournalText(request.kind, number), request.qtyDecimals, connection);
            if (!stock.ok)
                return Failed(result, QStringLiteral("stock"), connection, stock.error);
            result.linkedDeliveryNote = stock.linkedDeliveryNote;
            result.statusTexts = stock.statusTexts;
        }
        if (detail::ExecuteOne(connection, QStringLiteral("DELETE FROM %1 WHERE BelegNr = ?").arg(info.HeadTable()),
                               {number})
            != db::RowUpdate::Changed)
            return Failed(result, QStringLiteral("head delete"), connection);
        if (!detail::Execute(connection, QStringLiteral("DELETE FROM %1 WHERE BelegNr = ?").arg(info.PositionTable()),
                             {number}))
            return Failed(result, QStringLiteral("positions delete"), connection);
        if (request.kind == DocumentKind::DeliveryNote
            || (request.kind == DocumentKind::CashSale && head.head.Lieferschein.trimmed().isEmpty())) {
            QString error;
            if (!ReturnDeliveredToOrders(deletedRows, request.qtyDecimals, connection, &error))
                return Failed(result, QStringLiteral("order backorder"), connection, error);
        }

        // The counter goes back to the last stored number, read and written
        // under the same lock so that no other workstation takes a number
        // in between.
        bool ok = true;
        const QString counter = db::QueryValue(
            connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(info.CounterColumn()), {}, {}, &ok);
        if (!ok)
            return Failed(result, QStringLiteral("counter read"), connection);
        const QString last = db::QueryValue(
            connection, QStringLiteral("SELECT BelegNr FROM %1 ORDER BY rowid DESC LIMIT 1").arg(info.HeadTable()), {},
            {}, &ok);
        if (!ok)
            return Failed(result, QStringLiteral("counter read"), connection);
        QStringList referenced;
        if (!ReadReferencedNumbers(request.kind, connection, &referenced))
            return Failed(result, QStringLiteral("counter read"), connection);
        if (const std::optional<QString> next = CounterAfterDelete(counter, last, referenced)) {
            if (!detail::Execute(connection, QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(info.CounterColumn()),
                                 {*next}))
                return Failed(result, QStringLiteral("counter update"), connection);
            result.counterWritten = true;
            result.counter = *next;
        }

        if (request.kind == DocumentKind::CashSale) {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart FROM Barzahlung WHERE ") + DocumentPaymentRowsWhere(),
                {number});
            platform::Money cash;
            bool any = false;
            while (q.NextRow()) {
                any = true;
                if (IsCashPayment(q.ColumnText(1)))
                    cash += platform::Money::ReadStored(q.ColumnText(0));
            }
            if (!q.ok())
                return Failed(result, QStringLiteral("payment read"), connection, q.error());
            if (any) {
                const QString level = db::QueryValue(
                    connection, CashLevelReadSql(), {}, {}, &ok);
                if (!ok)
                    return Failed(result, QStringLiteral("payment read"), connection);
                const QString newLevel = (platform::Money::ReadStored(level) - cash).ToText(request.amountDecimals);
                if (!detail::Execute(connection, CashLevelWriteSql(), {newLevel}))
                    return Failed(result, QStringLiteral("cash level"), connection);
                if (!detail::Execute(connection,
                                     QStringLiteral("DELETE FROM Barzahlung WHERE ") + DocumentPaymentRowsWhere(), {number}))
                    return Failed(result, QStringLiteral("payment delete"), connection);
            }
        }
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
};

// The new document's number from the target's counter, refused when that
// number is taken. False ends the transaction (the outcome says why).
bool ReserveFollowUpNumber(FollowUpRun& run, QString& counter)
{
    bool ok = true;
    counter = db::QueryValue(run.connection,
                             QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(run.tgt.CounterColumn()), {},
                             {}, &ok);
    if (!ok)
        return Failed(run.result, QStringLiteral("counter read"), run.connection);
    const QString number = FollowUpNumber(counter, run.request.headNumber);
    const QString taken = db::QueryValue(
        run.connection, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BelegNr = ?").arg(run.tgt.HeadTable()),
        {number}, {}, &ok);
    if (!ok)
        return Failed(run.result, QStringLiteral("number test"), run.connection);
    run.result.number = number;
    if (taken.toInt() > 0) {
        run.result.outcome = FollowUpOutcome::NumberTaken;
        return false;
    }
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
    if (!InsertRow(run.connection, tgt.HeadTable(), HeadColumns(target), headValues))
        return Failed(run.result, QStringLiteral("head insert"), run.connection);
    if (!IsManualNumbering(counter)
        && !detail::Execute(run.connection,
                            QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(tgt.CounterColumn()),
                            {run.result.number}))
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
    p.Lager = CarriedBookedQuantity(request.source, request.mode, row);
    const bool backlog = TakesBacklog(request.mode, status, row.Rueckstand);
    if (backlog) {
        const PositionAmounts a = ComputePositionAmounts({row.Preis, row.Rueckstand, row.Rabatt, row.Rabatt2, row.Mwst},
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
        result.outcome = FollowUpOutcome::Created;
        return true;
    });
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

// ---------------------------------------------------------------------------
// Status

namespace {

// The documents made from delivery note or order `number` that still name
// it: the invoices and cash sales of a delivery note, the delivery notes and
// cash sales of an order.
bool ReadFollowUps(DocumentKind kind, const QString& number, int connection, std::vector<LinkedSale>* followUps)
{
    if (kind == DocumentKind::DeliveryNote) {
        const LinkedSalesRead sales = ReadSalesOfDeliveryNote(number, connection);
        *followUps = sales.sales;
        return sales.ok;
    }
    for (const DocumentKind target : {DocumentKind::DeliveryNote, DocumentKind::CashSale}) {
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

} // namespace

StatusChangeResult ChangeStoredStatus(DocumentKind kind, const QString& number, const QString& newStatus,
                                      int qtyDecimals, int connection)
{
    StatusChangeResult result;
    const DocumentKindInfo& info = KindInfo(kind);
    const bool committed = db::RunInTransaction(connection, [&]() {
        const StoredHeadRead head = ReadStoredHead(kind, number, connection);
        if (!head.ok)
            return Failed(result, QStringLiteral("head read"), connection, head.error);
        if (!head.found) {
            result.outcome = StatusChangeOutcome::HeadMissing;
            return false;
        }
        result.oldStatus = head.head.Status;
        const QString done = DocumentStatusText(DocumentStatus::Done);
        if (result.oldStatus == done && newStatus != done
            && (kind == DocumentKind::DeliveryNote || kind == DocumentKind::Order)) {
            if (!ReadFollowUps(kind, number, connection, &result.followUps))
                return Failed(result, QStringLiteral("follow-ups read"), connection);
            if (!result.followUps.empty()) {
                result.outcome = StatusChangeOutcome::CarriedOn;
                return false;
            }
        }
        if (detail::ExecuteOne(connection, QStringLiteral("UPDATE %1 SET Status = ? WHERE BelegNr = ?").arg(info.HeadTable()),
                               {newStatus, number})
            != db::RowUpdate::Changed)
            return Failed(result, QStringLiteral("status update"), connection);
        if (result.oldStatus != newStatus
            && (kind == DocumentKind::Order || kind == DocumentKind::PurchaseOrder)) {
            const PositionRowsRead rows = ReadDocumentPositions(kind, number, connection);
            if (!rows.ok)
                return Failed(result, QStringLiteral("positions read"), connection, rows.error);
            const bool done = newStatus == DocumentStatusText(DocumentStatus::Done);
            for (const DocumentPosition& row : rows.rows) {
                const std::optional<platform::Money> quantity
                    = BackorderQuantity(kind, result.oldStatus, newStatus, row, qtyDecimals);
                if (!quantity)
                    continue;
                if (!row.ArtNr.isEmpty() && !quantity->IsZero()) {
                    StockMovement m;
                    m.articleNo = row.ArtNr;
                    m.effect = info.stockEffect;
                    m.quantity = done ? -*quantity : *quantity;
                    m.qtyDecimals = qtyDecimals;
                    const StockMovementResult moved = BookStockMovement(m, connection);
                    if (!moved.ok)
                        return Failed(result, QStringLiteral("stock"), connection, moved.error);
                }
                // A purchase order keeps its real Liefermenge: the status
                // says whether the rest is still expected.
                if (kind == DocumentKind::Order
                    && detail::ExecuteOne(connection,
                                          QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = '' WHERE BelegNr = ? "
                                                         "AND PosNr = ?"),
                                          {number, row.PosNr})
                           != db::RowUpdate::Changed)
                    return Failed(result, QStringLiteral("backorder"), connection);
            }
        }
        result.outcome = StatusChangeOutcome::Changed;
        return true;
    });
    if (!committed && result.outcome == StatusChangeOutcome::Changed) {
        result.outcome = StatusChangeOutcome::Failed;
        result.failedStep = QStringLiteral("commit");
        result.error = db::LastDatabaseError(connection);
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
