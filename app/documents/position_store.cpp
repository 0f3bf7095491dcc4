/*
 * Writes document positions and everything that hangs on them, each road inside one database
 * transaction: saving a new or changed position with its set components, deleting a position with
 * its components, writing the delivery-charge row, and re-totalling the head. Each road first
 * checks that the shown head and till level still stand, then refuses what may not change (an
 * invoiced delivery note, a done order, goods received against a purchase order, a void without
 * the right). It then writes rows, books stock, settles an order's backlog and ends in
 * RetotalDocument. RetotalDocument also settles a changed invoice and moves a cash sale's payment
 * rows, till level and goods. Any refusal returns false from the transaction body, so the
 * transaction keeps none of its writes, and outcome, failed step and error say why.
 */
#include "app/documents/position_store.h"

#include "app/base/sale_goods_rows.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/sale_payment_rows.h"
#include "platform/time/datetime.h"
#include "app/base/keys.h"

#include "app/base/cash_rows.h"
#include "app/base/open_amount.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_status_rules.h"
#include "app/documents/order_backlog_store.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/stock_rules.h"
#include "app/documents/store_statements.h"
#include "app/shell/user_management_store.h"

#include <algorithm>
#include <map>
#include <utility>

namespace vendrana::documents {

namespace db = platform::db;

namespace {

using Member = QString DocumentPosition::*;
// Column name to member, shared by every read of a whole position row. PositionOfRow copies only
// the columns the query returned, so a position table without, say, Bestellmenge leaves that
// member empty.
const std::vector<std::pair<const char*, Member>>& PositionMembers()
{
    static const std::vector<std::pair<const char*, Member>> members = {
        {"BelegNr", &DocumentPosition::BelegNr},
        {"PosNr", &DocumentPosition::PosNr},
        {"ArtNr", &DocumentPosition::ArtNr},
        {"Artikelbezeichnung", &DocumentPosition::Artikelbezeichnung},
        {"Menge", &DocumentPosition::Menge},
        {"Preis", &DocumentPosition::Preis},
        {"Rabatt", &DocumentPosition::Rabatt},
        {"Rabatt2", &DocumentPosition::Rabatt2},
        {"Mwst", &DocumentPosition::Mwst},
        {"ME", &DocumentPosition::ME},
        {"Gesamt", &DocumentPosition::Gesamt},
        {"Brutto", &DocumentPosition::Brutto},
        {"Mwst_Betrag", &DocumentPosition::Mwst_Betrag},
        {"EK", &DocumentPosition::EK},
        {"Unterlager", &DocumentPosition::Unterlager},
        {"Setartikel", &DocumentPosition::Setartikel},
        {"EAN", &DocumentPosition::EAN},
        {"SN", &DocumentPosition::SN},
        {"Lager", &DocumentPosition::Lager},
        {"Rueckstand", &DocumentPosition::Rueckstand},
        {"Liefermenge", &DocumentPosition::Liefermenge},
        {"Bestellmenge", &DocumentPosition::Bestellmenge},
        {"AuftragsNr", &DocumentPosition::AuftragsNr},
    };
    return members;
}

DocumentPosition PositionOfRow(const db::Query& q)
{
    DocumentPosition p;
    for (const auto& [name, member] : PositionMembers()) {
        const QString column = QString::fromLatin1(name);
        if (q.HasColumn(column))
            p.*member = q.ColumnText(column);
    }
    return p;
}

// The rows of main position `posNr` and its components (posNr.1, ...):
// the SQL condition and its two parameters.
const char kPositionAndComponents[] = "BelegNr = ? AND (PosNr = ? OR PosNr LIKE ?)";
// The LIKE pattern "3.%" takes "3.1" and "3.12" but not "31", so the main row and exactly its own
// components are matched.
db::Params PositionAndComponents(const QString& number, const QString& posNr)
{
    return {number, posNr, posNr + QStringLiteral(".%")};
}

// Stable sort by ComponentIndex: the main row (index 0) comes first and its components follow by
// their running number. Rows with equal index keep their read order.
void SortMainFirst(std::vector<DocumentPosition>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const DocumentPosition& a, const DocumentPosition& b) {
        return ComponentIndex(a.PosNr) < ComponentIndex(b.PosNr);
    });
}

// Never empty: when the database reports no error (an update that touched no row, for example),
// the kNoRowChanged text stands in.
QString ErrorOf(int connection)
{
    const QString error = db::LastDatabaseError(connection);
    return error.isEmpty() ? QString::fromLatin1(db::kNoRowChanged) : error;
}

// A statement list with its placeholders: INSERT INTO t (a, b) VALUES (?, ?).
QString InsertSql(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// A changed total of an invoice on which something was paid or granted
// settles it or opens it again, and takes back what was granted on a total
// it no longer bills (SettlementAfterTotalChange): a payment keeps what it
// paid and grants less, a write-off granting nothing more goes. Its status
// and grants are written before the new total, so that open items and
// dunning see the difference, and the caller says it is open again or
// over-settled. Every road that changes an invoice's total passes here
// (RetotalDocument). False when the head or its payments cannot be read.
bool SettleChangedInvoice(const QString& number, RetotalResult& result, int amountDecimals, int connection)
{
    namespace oi = openitems;
    // A missing head row leaves all three texts empty and the settlement is still worked out from
    // them. Only a failed query stops here.
    QString status, paidText, totalText;
    {
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Status, Zahlung, Inklusive FROM Rechnung_Head WHERE BelegNr = ? LIMIT 1"),
            {number});
        if (q.NextRow()) {
            status = q.ColumnText(0);
            paidText = q.ColumnText(1);
            totalText = q.ColumnText(2);
        }
        if (!q.ok())
            return false;
    }
    const oi::StoredSettlementRows stored = oi::ReadSettlementRows(connection, number);
    if (!stored.ok)
        return false;
    // The old total is the head's Inklusive as still stored, since RetotalDocument writes the new
    // one only after this returns. The new total is the one just summed.
    const oi::SettlementAfterChange change =
        oi::SettlementAfterTotalChange(status, oi::StoredNumber(totalText), oi::StoredNumber(result.totals.Inklusive),
                                       oi::StoredNumber(paidText), stored.rows, amountDecimals);
    if (!oi::WriteGrants(connection, stored, change.granted, amountDecimals))
        return false;
    // An empty status from the settlement leaves the head's status as it is. A given one must
    // change exactly one head row.
    if (!change.status.isEmpty()
        && detail::ExecuteOne(connection, QStringLiteral("UPDATE Rechnung_Head SET Status = ? WHERE BelegNr = ?"),
                              {change.status, number})
               != db::RowUpdate::Changed)
        return false;
    result.reopenedWithOpen = change.reopenedOpen;
    result.overSettledBy = change.overSettledBy;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Totals

RetotalResult RetotalDocument(DocumentKind kind, const QString& number, int amountDecimals, int connection,
                              const QString& cashOperator)
{
    const DocumentKindInfo& info = KindInfo(kind);
    RetotalResult result;
    // Records the outcome with the database error and returns false, so the caller's transaction
    // body ends and none of its writes stay.
    const auto fail = [&](RetotalOutcome outcome) {
        result.outcome = outcome;
        result.error = ErrorOf(connection);
        return false;
    };
    const bool committed = db::RunInTransaction(connection, [&]() {
        std::vector<std::pair<QString, QString>> amounts;
        {
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT Gesamt, Brutto FROM %1 WHERE BelegNr = ?").arg(info.PositionTable()),
                {number});
            while (q.NextRow())
                amounts.emplace_back(q.ColumnText(0), q.ColumnText(1));
            if (!q.ok())
                return fail(RetotalOutcome::ReadFailed);
        }
        // Summed from every position row as stored now, including the rows this transaction just
        // wrote.
        result.totals = SumPositionTotals(amounts, amountDecimals);
        // A document beyond the range (stored before the rule) may still
        // shrink towards it: only a change that leaves it beyond and larger
        // than it was is refused.
        if (const std::optional<QString> refusal = DocumentTotalsError(result.totals)) {
            // The new totals are refused when the stored ones were in range, or when either new
            // figure is larger in absolute value. For example stored 2e12 and new 1.5e12, both
            // beyond the range, is let through because it shrank.
            const HeadTotalsRead stored = ReadHeadTotals(kind, number, connection);
            if (!stored.ok)
                return fail(RetotalOutcome::ReadFailed);
            const auto grew = [](const QString& now, const QString& before) {
                const platform::Money was = platform::Money::ReadStored(before);
                // A stored figure that cannot be read counts as grown, so the new total is
                // refused.
                return !was.IsValid() || platform::Money::ReadStored(now).Abs() > was.Abs();
            };
            if (DocumentTotalsError({stored.Betrag, stored.Inklusive}) == std::nullopt
                || grew(result.totals.Betrag, stored.Betrag) || grew(result.totals.Inklusive, stored.Inklusive)) {
                result.outcome = RetotalOutcome::TotalOutOfRange;
                result.error = *refusal;
                return false;
            }
        }
        // The invoice settlement comes before the head update because it reads the old Inklusive
        // from the head.
        if (kind == DocumentKind::Invoice && !SettleChangedInvoice(number, result, amountDecimals, connection))
            return fail(RetotalOutcome::HeadFailed);
        // The head must change exactly one row. A missing head fails as HeadFailed.
        if (detail::ExecuteOne(connection,
                               QStringLiteral("UPDATE %1 SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?").arg(info.HeadTable()),
                               {result.totals.Betrag, result.totals.Inklusive, number})
            != db::RowUpdate::Changed)
            return fail(RetotalOutcome::HeadFailed);
        // The head as it stands after the writes of this transaction (its
        // change mark moved with them): what the window shows from now on.
        const FingerprintRead head = ReadHeadFingerprint(kind, number, connection);
        if (!head.ok)
            return fail(RetotalOutcome::ReadFailed);
        result.head = head.fingerprint;
        // Only a cash sale goes on to payments, till level and goods.
        if (kind != DocumentKind::CashSale) {
            result.outcome = RetotalOutcome::Saved;
            return true;
        }

        // The till: the sale's payments follow the gross total, the level
        // the sale's cash part.
        bool ok = true;
        // A given cashOperator wins over the head's Benutzer. Without a head row both paymentKind
        // and user stay empty.
        QString paymentKind, user;
        {
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT ZK, Benutzer FROM Barverkauf_Head WHERE BelegNr = ? LIMIT 1"),
                {number});
            if (q.NextRow()) {
                paymentKind = q.ColumnText(0);
                user = cashOperator.isEmpty() ? q.ColumnText(1) : cashOperator;
            }
            if (!q.ok())
                return fail(RetotalOutcome::PaymentReadFailed);
        }
        const QString level = db::QueryValue(
            connection, CashLevelReadSql(), {}, QString(), &ok);
        if (!ok)
            return fail(RetotalOutcome::PaymentReadFailed);
        // A sale paid in parts (cash and card at the till) keeps its rows:
        // the change of the total goes to its cash part, or to its first
        // kind when it has none (a row a head save just wrote for a new
        // payment kind takes it), so the rows sum to the new total and only
        // the cash part moves the level. The rows of past days stay as
        // booked: the change is a row of its own (BookSalePayment).
        const SalePaymentRowsRead rows = ReadSalePaymentRows(number, connection);
        if (!rows.ok)
            return fail(RetotalOutcome::PaymentReadFailed);
        QString newLevel;
        bool paymentWritten = true;
        // A sale with no payment rows gets one row of its whole gross under the head's payment
        // kind. The level moves by that gross only when the kind is cash, for example 100 + 30
        // "BAR" gives 130.
        if (rows.rows.empty()) {
            newLevel = CashLevelAfterRetotal(level, platform::Money(), result.totals.Inklusive, paymentKind, amountDecimals);
            paymentWritten = detail::Execute(connection,
                                             InsertSql(QStringLiteral("Barzahlung"),
                                                       {QStringLiteral("BelegNr"), QStringLiteral("Datum"),
                                                        QStringLiteral("Zahlungsbetrag"), QStringLiteral("Zahlungsart"),
                                                        QStringLiteral("Kassastand"), QStringLiteral("Benutzer"),
                                                        CashRowKindColumn}),
                                             {number, platform::TodayText(), result.totals.Inklusive, paymentKind,
                                              newLevel, user,
                                              CashRowKindDocument});
        } else {
            platform::Money paid;
            for (const SalePaymentRow& row : rows.rows)
                paid += row.amount;
            // A row whose amount is still empty takes the change before a cash row or the first
            // row does.
            const auto fresh = std::find_if(rows.rows.begin(), rows.rows.end(),
                                            [](const SalePaymentRow& row) { return row.amountEmpty; });
            const auto cashRow = std::find_if(rows.rows.begin(), rows.rows.end(), [](const SalePaymentRow& row) {
                return IsCashPayment(row.kind);
            });
            const SalePaymentRow& target =
                fresh != rows.rows.end() ? *fresh : cashRow != rows.rows.end() ? *cashRow : rows.rows.front();
            // For example rows BAR 20 and card 30 (paid 50) and a new gross of 45 give a change of
            // -5. On the BAR row the level falls by 5. Had the target been the card row, the level
            // would stay.
            const platform::Money change = platform::Money::ReadStored(result.totals.Inklusive) - paid;
            const platform::Money cashChange = IsCashPayment(target.kind) ? change : platform::Money();
            newLevel = BookedFigureText(platform::Money::ReadStored(level) + cashChange, amountDecimals);
            // A payment is written when the total moved or when a fresh row still needs its
            // amount. Otherwise the rows stay untouched.
            if (!change.IsZero() || fresh != rows.rows.end())
                paymentWritten = BookSalePayment(number, rows.rows, target.kind, change, user, newLevel, amountDecimals,
                                                 connection);
        }
        if (!paymentWritten)
            return fail(RetotalOutcome::PaymentFailed);
        // A level that does not move is not written: an empty table keeps its
        // empty level instead of a made-up 0. One that would leave the money
        // range is refused as a total beyond it is.
        const bool levelMoves = platform::Money::ReadStored(newLevel) != platform::Money::ReadStored(level);
        if (levelMoves && !DrawerLevelInRange(platform::Money::ReadStored(newLevel))) {
            result.outcome = RetotalOutcome::TotalOutOfRange;
            result.error = LevelOutOfRangeText + QStringLiteral(" Die Änderung wurde nicht gespeichert.");
            return false;
        }
        if (levelMoves && !detail::Execute(connection, CashLevelWriteSql(), {newLevel}))
            return fail(RetotalOutcome::PaymentFailed);
        // The goods follow the payments: what changed is booked today.
        if (!BookSaleGoods(number, platform::TodayText(), user, connection))
            return fail(RetotalOutcome::PaymentFailed);
        result.outcome = RetotalOutcome::Saved;
        return true;
    });
    // The body returned success but the commit failed, so no write stands and the outcome becomes
    // HeadFailed.
    if (!committed && result.outcome == RetotalOutcome::Saved) {
        result.outcome = RetotalOutcome::HeadFailed;
        result.error = ErrorOf(connection);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Reading positions

PositionRowsRead ReadDocumentPositions(DocumentKind kind, const QString& number, int connection)
{
    // Rows come in rowid order, the order they were inserted. TakeOutcome carries the query's
    // success and error into the result.
    PositionRowsRead result;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ? ORDER BY rowid").arg(KindInfo(kind).PositionTable()),
        {number});
    while (q.NextRow())
        result.rows.push_back(PositionOfRow(q));
    db::TakeOutcome(q, result);
    return result;
}

PositionRead ReadDocumentPosition(DocumentKind kind, const QString& number, const QString& posNr, int connection)
{
    // Matches PosNr as exact text, so a component is found only by its full "N.k" number.
    PositionRead result;
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ? AND PosNr = ? LIMIT 1").arg(KindInfo(kind).PositionTable()),
        {number, posNr});
    if (q.NextRow()) {
        result.found = true;
        result.row = PositionOfRow(q);
    }
    db::TakeOutcome(q, result);
    return result;
}

// ---------------------------------------------------------------------------
// Saving a position

namespace {

// The SN column is filled only for an article whose Attribute is exactly this text. Otherwise it
// is written empty on insert.
inline constexpr char kSerialNumberAttribute[] = "[Seriennummer]";

// One save's working state, living inside SavePosition's transaction: it holds references to the
// request and to the result it fills, and the position table of the kind.
struct SaveRun {
    const PositionSaveRequest& r;
    const DocumentKindInfo& info;
    int connection;
    PositionSaveResult& result;
    QString table;
    // Set by UpdateChanged before the update and read by WriteBacklog to settle the article a
    // changed row no longer delivers.
    std::optional<DocumentPosition> replaced; // a changed row as stored before

    // Marks the save as failed at `step` with the database error and returns false so the
    // transaction body can end with it.
    bool Fail(PositionSaveStep step)
    {
        result.outcome = PositionSaveOutcome::Failed;
        result.failedStep = step;
        result.error = ErrorOf(connection);
        return false;
    }

    // False only when the read failed. `*taken` is set when any row of the document holds exactly
    // that number.
    bool NumberTaken(const QString& posNr, bool* taken)
    {
        bool ok = true;
        const QString found = db::QueryValue(
            connection, QStringLiteral("SELECT PosNr FROM %1 WHERE BelegNr = ? AND PosNr = ? LIMIT 1").arg(table),
            {r.number, posNr}, QString(), &ok);
        *taken = !found.isEmpty();
        return ok;
    }

    // An article not found in Artikel still inserts the row, with EK and EAN empty and no supplier
    // change.
    bool InsertNew(DocumentPosition& p)
    {
        QString ek, ean, supplier, attribute;
        bool articleFound = false;
        {
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT EK, EAN, Lieferant, Attribute FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                {p.ArtNr});
            if (q.NextRow()) {
                articleFound = true;
                ek = q.ColumnText(0);
                ean = q.ColumnText(1);
                supplier = q.ColumnText(2);
                attribute = q.ColumnText(3);
            }
            if (!q.ok())
                return Fail(PositionSaveStep::ArticleRead);
        }
        // An incoming invoice entered at the desk with a partner makes that partner the article's
        // supplier when it differs. The update must change exactly one article row.
        if (r.kind == DocumentKind::IncomingInvoice && !r.touch && articleFound && !r.partnerNo.isEmpty()
            && supplier != r.partnerNo
            && detail::ExecuteOne(connection, QStringLiteral("UPDATE Artikel SET Lieferant = ? WHERE Artikelnummer = ?"),
                                  {r.partnerNo, p.ArtNr})
                   != db::RowUpdate::Changed)
            return Fail(PositionSaveStep::SupplierWrite);
        p.SN = attribute == QLatin1String(kSerialNumberAttribute) ? r.serialNo : QString();
        // The article's purchase price is reformatted to the amount decimals. A blank one stays
        // empty instead of becoming 0.
        p.EK = ek.trimmed().isEmpty() ? QString() : platform::Money::ReadStored(ek).ToText(r.amountDecimals);
        p.EAN = ean;
        p.Unterlager = r.entry.Unterlager;
        // Only a delivery note whose position table has Bestellmenge records the ordered quantity,
        // equal to the delivered one at insert. Its components get the same.
        const bool ordered = PositionHasColumn(r.kind, u"Bestellmenge") && r.kind == DocumentKind::DeliveryNote;
        if (ordered)
            p.Bestellmenge = p.Menge;

        QStringList columns{QStringLiteral("BelegNr"), QStringLiteral("PosNr"), QStringLiteral("ArtNr"),
                            QStringLiteral("Artikelbezeichnung"), QStringLiteral("Menge"), QStringLiteral("Preis"),
                            QStringLiteral("Rabatt"), QStringLiteral("Rabatt2"), QStringLiteral("Mwst"),
                            QStringLiteral("ME"), QStringLiteral("Gesamt")};
        // The text prefix is written into the stored row only. The member `p.Artikelbezeichnung`
        // keeps the text without it.
        db::Params params{p.BelegNr, p.PosNr, p.ArtNr, r.textPrefix + p.Artikelbezeichnung, p.Menge, p.Preis,
                          p.Rabatt, p.Rabatt2, p.Mwst, p.ME, p.Gesamt};
        if (ordered) {
            columns << QStringLiteral("Bestellmenge");
            params << p.Bestellmenge;
        }
        columns << QStringLiteral("EK") << QStringLiteral("Brutto") << QStringLiteral("Mwst_Betrag")
                << QStringLiteral("EAN") << QStringLiteral("Unterlager") << QStringLiteral("SN");
        params << p.EK << p.Brutto << p.Mwst_Betrag << p.EAN << p.Unterlager << p.SN;
        if (!detail::Execute(connection, InsertSql(table, columns), params))
            return Fail(PositionSaveStep::PositionInsert);
        return InsertComponents(p, ordered);
    }

    // Reads the set's bill of materials joined to Artikel, so a component whose article is missing
    // from Artikel is skipped. Components are taken in rowid order and cut at MaxSetComponents.
    bool InsertComponents(const DocumentPosition& main, bool ordered)
    {
        struct Component {
            QString ArtNr, perSet, Typ, text, ME, place;
        };
        std::vector<Component> components;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT Stueckliste.ArtNr, Stueckliste.Menge, Stueckliste.Typ, Artikel.Artikelbezeichnung, "
                               "Artikel.ME, Artikel.Lagerplatz FROM Stueckliste, Artikel "
                               "WHERE Stueckliste.ArtNr = Artikel.Artikelnummer AND Stueckliste.Setartikel = ? "
                               "ORDER BY Stueckliste.rowid LIMIT %1")
                    .arg(MaxSetComponents),
                {main.ArtNr});
            while (q.NextRow())
                components.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3),
                                      q.ColumnText(4), q.ColumnText(5)});
            if (!q.ok())
                return Fail(PositionSaveStep::ComponentRead);
        }
        QStringList columns{QStringLiteral("BelegNr"), QStringLiteral("PosNr"), QStringLiteral("ArtNr"),
                            QStringLiteral("Artikelbezeichnung"), QStringLiteral("Menge"), QStringLiteral("ME")};
        if (ordered)
            columns << QStringLiteral("Bestellmenge");
        columns << QStringLiteral("Setartikel") << QStringLiteral("Unterlager");
        const QString sql = InsertSql(table, columns);
        // The main number as an integer, for example "12" gives 12, so the components are numbered
        // "12.1", "12.2", … from k = 1.
        const int mainNo = static_cast<int>(LeadingInteger(main.PosNr));
        int k = 0;
        for (const Component& c : components) {
            DocumentPosition row;
            row.BelegNr = main.BelegNr;
            row.PosNr = SetComponentPosNo(mainNo, ++k);
            row.ArtNr = c.ArtNr;
            row.Artikelbezeichnung = c.text;
            // Quantity per set times the main row's stored quantity, with the quantity decimals.
            row.Menge = ComponentQuantity(c.perSet, main.Menge, r.qtyDecimals);
            row.ME = c.ME;
            row.Setartikel = ComponentSetMode(c.Typ);
            row.Unterlager = c.place;
            db::Params params{row.BelegNr, row.PosNr, row.ArtNr, row.Artikelbezeichnung, row.Menge, row.ME};
            if (ordered) {
                row.Bestellmenge = row.Menge;
                params << row.Bestellmenge;
            }
            params << row.Setartikel << row.Unterlager;
            if (!detail::Execute(connection, sql, params))
                return Fail(PositionSaveStep::ComponentInsert);
            // The rows written are collected for the caller and for WriteBacklog. SavePosition
            // clears them again when the save does not stand.
            result.components.push_back(row);
        }
        return true;
    }

    bool UpdateChanged(DocumentPosition& p, const LoadedPosition& loaded)
    {
        // The request's serial number always replaces the stored one, an empty one included.
        p.SN = r.serialNo;
        // The row as stored before the change: an article changed here no
        // longer delivers what the row delivered of the old one.
        const PositionRead before = ReadDocumentPosition(r.kind, r.number, loaded.PosNr, connection);
        if (!before.ok)
            return Fail(PositionSaveStep::PositionUpdate);
        if (before.found)
            replaced = before.row;
        // The row is found under its old number, so the same update also renumbers it. When no row
        // changed, the position went meanwhile and PositionMissing is reported.
        switch (detail::ExecuteOne(
            connection,
            QStringLiteral("UPDATE %1 SET ArtNr = ?, Artikelbezeichnung = ?, Menge = ?, Preis = ?, Rabatt = ?, ME = ?, "
                           "Gesamt = ?, PosNr = ?, Brutto = ?, Mwst = ?, Mwst_Betrag = ?, Rabatt2 = ?, SN = ? "
                           "WHERE BelegNr = ? AND PosNr = ?")
                .arg(table),
            {p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Preis, p.Rabatt, p.ME, p.Gesamt, p.PosNr, p.Brutto, p.Mwst,
             p.Mwst_Betrag, p.Rabatt2, p.SN, r.number, loaded.PosNr})) {
        case db::RowUpdate::Changed:
            break;
        case db::RowUpdate::NoRowChanged:
            result.outcome = PositionSaveOutcome::PositionMissing;
            result.error = ErrorOf(connection);
            return false;
        case db::RowUpdate::Failed:
            return Fail(PositionSaveStep::PositionUpdate);
        }

        // The set's components as stored, found by number, not by their
        // place in the list.
        std::vector<DocumentPosition> components;
        {
            // Components are found under the old main number, before the renumbering above touches
            // them.
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT * FROM %1 WHERE BelegNr = ? AND PosNr LIKE ?").arg(table),
                {r.number, loaded.PosNr + QStringLiteral(".%")});
            while (q.NextRow())
                components.push_back(PositionOfRow(q));
            if (!q.ok())
                return Fail(PositionSaveStep::ComponentRead);
        }
        SortMainFirst(components);
        const int newMain = static_cast<int>(LeadingInteger(p.PosNr));
        const QString sql = QStringLiteral("UPDATE %1 SET Menge = ?, PosNr = ? WHERE BelegNr = ? AND PosNr = ?").arg(table);
        for (DocumentPosition& c : components) {
            const QString oldNo = c.PosNr;
            // Scaled from the quantity the window loaded to the new one. For example loaded 2, new
            // 4 turns a component of 6 into 12.
            c.Menge = RescaleComponentQuantity(c.Menge, loaded.Menge, p.Menge, r.qtyDecimals);
            // The running number is kept and only the main part follows, for example "3.2" → "5.2"
            // when the main row moves to 5.
            c.PosNr = RenumberComponent(oldNo, newMain);
            if (detail::ExecuteOne(connection, sql, {c.Menge, c.PosNr, r.number, oldNo}) != db::RowUpdate::Changed)
                return Fail(PositionSaveStep::ComponentUpdate);
            result.components.push_back(c);
        }
        // After the main row and its components stand, the order backlog is settled from them.
        return WriteBacklog(p, loaded);
    }

    // A delivery note or cash sale made from an order: the quantity not
    // delivered stays open in the order's own position. The backorder is
    // what the order holds of the article less what its delivery notes and
    // cash sales delivered in total, so a second reduction adds to the
    // first instead of replacing it, and `Reserviert` follows the change.
    bool WriteBacklog(const DocumentPosition& p, const LoadedPosition& loaded)
    {
        // Only desk saves of delivery notes and cash sales whose loaded row came from an order
        // touch a backlog. Everything else is done here.
        if (r.touch || loaded.AuftragsNr.trimmed().isEmpty()
            || (r.kind != DocumentKind::DeliveryNote && r.kind != DocumentKind::CashSale))
            return true;
        // A delivery note's changed position and its components record the new quantity as
        // ordered, under the new main number.
        if (r.kind == DocumentKind::DeliveryNote
            && !detail::Execute(connection,
                                QStringLiteral("UPDATE Lieferschein_Pos SET Bestellmenge = Menge WHERE %1")
                                    .arg(QString::fromLatin1(kPositionAndComponents)),
                                PositionAndComponents(r.number, p.PosNr)))
            return Fail(PositionSaveStep::OrderedWrite);
        // A cash sale made from a delivery note: that delivery note
        // delivered the goods, the order owes nothing more.
        bool ok = true;
        if (r.kind == DocumentKind::CashSale) {
            const QString link = db::QueryValue(
                connection, QStringLiteral("SELECT Lieferschein FROM Barverkauf_Head WHERE BelegNr = ? LIMIT 1"),
                {r.number}, QString(), &ok);
            if (!ok)
                return Fail(PositionSaveStep::BacklogWrite);
            if (IsLinkedToDeliveryNote(r.kind, link))
                return true;
        }
        // The order's backlog of the article and of the set's components,
        // by the one rule of an order's backlog; a rise stands only when the
        // user kept the reduction as backlog.
        OrderBacklogChange change;
        change.order = loaded.AuftragsNr;
        change.mayRise[p.ArtNr] = platform::Money();
        change.preferredRow[p.ArtNr] = loaded.PosNr;
        // The components just rescaled or written are settled too, each under its own article.
        for (const DocumentPosition& c : result.components)
            change.mayRise[c.ArtNr] = platform::Money();
        // An article changed on the row (A2 to A1): what the row delivered
        // of the old one came back, its backlog is settled too.
        if (replaced && !replaced->ArtNr.trimmed().isEmpty() && UpperKey(replaced->ArtNr) != p.ArtNr) {
            change.mayRise[UpperKey(replaced->ArtNr)] += platform::Money::ReadStored(replaced->Menge);
            // try_emplace keeps a row already chosen for that article.
            change.preferredRow.try_emplace(UpperKey(replaced->ArtNr), loaded.PosNr);
        }
        change.wholeRise = r.keepBacklog;
        change.qtyDecimals = r.qtyDecimals;
        const OrderBacklogResult settled = SettleOrderBacklog(change, connection);
        // Fail first records the failed step, and then the error is replaced by the backlog's own
        // message.
        if (!settled.ok) {
            Fail(PositionSaveStep::BacklogWrite);
            result.error = settled.error;
            return false;
        }
        // With keepBacklog asked for, the result tells the caller that the order was gone, so the
        // kept rest could not be booked.
        if (!settled.orderFound) {
            // The order no longer holds the article (or was deleted since
            // the question was asked): nothing stays open there.
            result.backlogOrderGone = r.keepBacklog;
            return true;
        }
        // The order is named only when a backlog or the status was actually written.
        if (settled.changed)
            result.backlogOrder = change.order;
        return true;
    }
};

} // namespace

namespace {

// What a sale made from delivery notes bills of each article (all its
// rows, set components included), and what those delivery notes delivered.
struct BilledDeliveries {
    // Turns false on the first failed read and stays false.
    bool ok = true;
    QStringList notes; // empty: the sale names no delivery note
    // Per article as stored in ArtNr, with quantities summed with their signs. Rows with a blank
    // article number are not counted.
    std::map<QString, platform::Money> delivered, billed;
};

// Reads only invoices and cash sales made from delivery notes. For any other kind, or a sale with
// no link, it returns ok with no notes and empty maps.
BilledDeliveries ReadBilledDeliveries(DocumentKind kind, const QString& number, int connection)
{
    BilledDeliveries read;
    if (kind != DocumentKind::Invoice && kind != DocumentKind::CashSale)
        return read;
    const DocumentKindInfo& info = KindInfo(kind);
    const QString link = db::QueryValue(
        connection, QStringLiteral("SELECT Lieferschein FROM %1 WHERE BelegNr = ? LIMIT 1").arg(info.HeadTable()),
        {number}, QString(), &read.ok);
    if (!read.ok || !IsLinkedToDeliveryNote(kind, link))
        return read;
    read.notes = DeliveryNotesOfLink(link);
    const auto add = [&](const QString& sql, const QString& of, std::map<QString, platform::Money>* into) {
        db::Query q = db::QueryDatabase(connection, sql, {of});
        while (q.NextRow())
            if (!q.ColumnText(0).trimmed().isEmpty())
                (*into)[q.ColumnText(0)] += platform::Money::ReadStored(q.ColumnText(1));
        read.ok = read.ok && q.ok();
    };
    // Every delivery note the link names adds to one delivered map, so a collective invoice is
    // weighed against all its notes together.
    for (const QString& note : read.notes)
        add(QStringLiteral("SELECT ArtNr, Menge FROM Lieferschein_Pos WHERE BelegNr = ?"), note, &read.delivered);
    add(QStringLiteral("SELECT ArtNr, Menge FROM %1 WHERE BelegNr = ?").arg(info.PositionTable()), number, &read.billed);
    return read;
}

// A sale made from delivery notes bills what they delivered: a change that
// lowers what it bills of an article below what they delivered would leave
// goods out that no document bills (adding to an invoiced delivery note is
// refused for the same reason). True when `after` does that to an article
// `before` billed more of.
// The same from the delivery notes' side: deleting a line of an invoiced
// delivery note that took goods back (a negative quantity) lets them go out
// again. So the change leaves goods unbilled when an article's delivered
// less billed is above 0 and grew, whichever side changed.
bool LeavesDeliveryUnbilled(const BilledDeliveries& before, const BilledDeliveries& after)
{
    // For example delivered 10 and billed 10 before, billed 8 after: the gap is 2, above 0 and
    // grown, so true. Had 7 been billed before (gap 3), billing 8 gives gap 2 and false.
    if (before.notes.isEmpty())
        return false;
    const auto of = [](const std::map<QString, platform::Money>& figures, const QString& article) {
        const auto at = figures.find(article);
        return at == figures.end() ? platform::Money() : at->second;
    };
    // Only articles that a delivery note delivered are weighed. An article the sale alone bills
    // cannot leave a delivery unbilled.
    for (const auto& [article, delivered] : after.delivered) {
        const platform::Money gapNow = delivered - of(after.billed, article);
        const platform::Money gapBefore = of(before.delivered, article) - of(before.billed, article);
        if (gapNow.Sign() > 0 && gapNow > gapBefore)
            return true;
    }
    return false;
}

// What each invoice or cash sale made from delivery note `number` bills
// and what its notes delivered; ok false when a read failed.
bool ReadSalesBilling(const QString& number, int connection, std::vector<LinkedSale>* sales,
                      std::vector<BilledDeliveries>* billing)
{
    // The billing list is filled in the same order as the sales, so index i of both belongs to the
    // same sale.
    const LinkedSalesRead read = ReadSalesOfDeliveryNote(number, connection);
    if (!read.ok)
        return false;
    *sales = read.sales;
    billing->clear();
    for (const LinkedSale& sale : read.sales) {
        billing->push_back(ReadBilledDeliveries(sale.kind, sale.number, connection));
        if (!billing->back().ok)
            return false;
    }
    return true;
}

} // namespace

PositionSaveResult SavePosition(const PositionSaveRequest& r, int connection)
{
    PositionSaveResult result;
    const DocumentKindInfo& info = KindInfo(r.kind);
    const bool isNew = !r.loaded.has_value();
    // Article numbers are stored in their key form. A new position needs one, while a changed row
    // may be cleared to no article.
    const QString articleNo = UpperKey(r.entry.ArtNr);
    if (isNew && articleNo.isEmpty()) {
        result.outcome = PositionSaveOutcome::NothingToSave;
        return result;
    }
    // The delivery-charge number is accepted only for the row that already holds it, so no other
    // position can take that number.
    const bool keepsDeliveryCharge = !isNew && r.loaded->PosNr == QString::number(DeliveryChargePosNo);
    const std::optional<int> posNo = ParsePositionNumber(r.entry.PosNr, keepsDeliveryCharge);
    if (!posNo) {
        result.outcome = PositionSaveOutcome::NumberInvalid;
        return result;
    }

    const PositionFigures figures{r.entry.Preis, r.entry.Menge, r.entry.Rabatt, r.entry.Rabatt2, r.entry.Mwst,
                                  r.entry.GrossPreis};
    const PositionAmounts amounts =
        ComputePositionAmounts(figures, r.qtyDecimals, r.amountDecimals);
    // Whatever brought the discount or the figures (typing, a special price,
    // the touch pad), a position that cannot be stored true is refused.
    if (const std::optional<QString> refusal = PositionFiguresError(figures, amounts)) {
        result.outcome = PositionSaveOutcome::FiguresRefused;
        result.error = *refusal;
        return result;
    }
    // A till or touch line of no pieces books nothing, whichever key or
    // panel brought it.
    if (r.touch && IsZeroQuantity(amounts.Menge, r.qtyDecimals)) {
        result.outcome = PositionSaveOutcome::FiguresRefused;
        result.error = ZeroQuantityText;
        return result;
    }
    // The stored row is built from the computed texts, not from what was typed.
    DocumentPosition p;
    p.BelegNr = r.number;
    p.PosNr = QString::number(*posNo);
    p.ArtNr = articleNo;
    p.Artikelbezeichnung = r.entry.Artikelbezeichnung;
    p.ME = r.entry.ME;
    p.Menge = amounts.Menge;
    p.Preis = amounts.Preis;
    p.Rabatt = amounts.Rabatt;
    p.Rabatt2 = amounts.Rabatt2;
    p.Mwst = amounts.Mwst;
    p.Gesamt = amounts.Gesamt;
    p.Mwst_Betrag = amounts.Mwst_Betrag;
    p.Brutto = amounts.Brutto;

    SaveRun run{r, info, connection, result, info.PositionTable()};
    // The right to void as stored now (another workstation may have taken
    // it away since the window opened); refused, `result` says why.
    const auto holdsVoidRight = [&result] {
        QString error;
        if (users::ActingUserHoldsStoredRight(UserRight::RightVoid, &error))
            return true;
        result.outcome = error.isEmpty() ? PositionSaveOutcome::VoidRefused : PositionSaveOutcome::Failed;
        result.failedStep = PositionSaveStep::NumberRead;
        result.error = error;
        return false;
    };
    // The checks run before any write, in this order, and each refusal returns false so the
    // transaction body ends with nothing written.
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString headError;
        switch (MayWriteShownHead(r.kind, r.number, r.shownHead, &headError, connection)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            result.outcome = PositionSaveOutcome::HeadChanged;
            return false;
        case ShownHeadWrite::Gone:
            result.outcome = PositionSaveOutcome::HeadGone;
            result.error = headError;
            return false;
        case ShownHeadWrite::ReadFailed:
            result.outcome = PositionSaveOutcome::Failed;
            result.failedStep = PositionSaveStep::NumberRead;
            result.error = headError;
            return false;
        }
        switch (CheckShownCashLevel(r.shownCashLevel, r.amountDecimals, connection).check) {
        case ShownCashLevelCheck::Same:
            break;
        case ShownCashLevelCheck::Moved:
            result.outcome = PositionSaveOutcome::CashLevelMoved;
            return false;
        case ShownCashLevelCheck::ReadFailed:
            return run.Fail(PositionSaveStep::NumberRead);
        }
        // Any sale made from the delivery note freezes its positions, and the caller is told which
        // sales.
        if (r.kind == DocumentKind::DeliveryNote) {
            const LinkedSalesRead sales = ReadSalesOfDeliveryNote(r.number, connection);
            if (!sales.ok)
                return run.Fail(PositionSaveStep::NumberRead);
            if (!sales.sales.empty()) {
                result.outcome = PositionSaveOutcome::DeliveryNoteInvoiced;
                result.invoicedBy = sales.sales;
                return false;
            }
        }
        if (r.kind == DocumentKind::Order || r.kind == DocumentKind::PurchaseOrder) {
            // A done order or purchase order books nothing more: its
            // reserved or ordered figure was settled when it was done, and a
            // change would move it for good. A purchase order never orders
            // less than was delivered.
            bool ok = true;
            const QString status = db::QueryValue(
                connection, QStringLiteral("SELECT Status FROM %1 WHERE BelegNr = ? LIMIT 1").arg(info.HeadTable()),
                {r.number}, QString(), &ok);
            if (!ok)
                return run.Fail(PositionSaveStep::NumberRead);
            // The status is compared with the text of Done, so the check depends on the head
            // storing exactly that text.
            if (status == DocumentStatusText(DocumentStatus::Done)) {
                result.outcome = PositionSaveOutcome::FiguresRefused;
                result.error = QStringLiteral("Beleg ") + r.number
                               + QStringLiteral(" ist erledigt: seine Positionen können nicht mehr geändert werden.");
                return false;
            }
            // Only a changed purchase-order position that already has a positive delivered
            // quantity is bounded. For example with 5 delivered, 4 is refused and 5 is allowed.
            if (r.kind == DocumentKind::PurchaseOrder && !isNew) {
                const QString delivered = db::QueryValue(
                    connection, QStringLiteral("SELECT Liefermenge FROM Bestellung_Pos WHERE BelegNr = ? AND PosNr = ? LIMIT 1"),
                    {r.number, r.loaded->PosNr}, QString(), &ok);
                if (!ok)
                    return run.Fail(PositionSaveStep::NumberRead);
                const platform::Money already = platform::Money::ReadStored(delivered);
                if (already.Sign() > 0 && platform::Money::ReadStored(p.Menge) < already) {
                    result.outcome = PositionSaveOutcome::FiguresRefused;
                    result.error = QStringLiteral("Die Menge kann nicht kleiner als die bereits gelieferte Menge (")
                                   + already.ToText(r.qtyDecimals) + QStringLiteral(") sein.");
                    return false;
                }
            }
        }
        if (r.kind == DocumentKind::IncomingInvoice && !isNew) {
            // A position a goods receipt booked against a purchase order
            // keeps its article and quantity: the order counts them as
            // received, and nothing names the order position to correct.
            DocumentPosition stored;
            {
                db::Query q = db::QueryDatabase(
                    connection, QStringLiteral("SELECT ArtNr, Menge, Liefermenge FROM ER_Pos WHERE BelegNr = ? AND PosNr = ? LIMIT 1"),
                    {r.number, r.loaded->PosNr});
                if (q.NextRow()) {
                    stored.ArtNr = q.ColumnText(0);
                    stored.Menge = q.ColumnText(1);
                    stored.Liefermenge = q.ColumnText(2);
                }
                if (!q.ok())
                    return run.Fail(PositionSaveStep::NumberRead);
            }
            // The article is compared by key and the quantity as a number, so "A1" against "a1",
            // or "2" against "2.00", is no change.
            if (DeliveredAgainstPurchaseOrder(r.kind, stored)
                && (!SameKey(stored.ArtNr, p.ArtNr)
                    || platform::Money::ReadStored(stored.Menge) != platform::Money::ReadStored(p.Menge))) {
                result.outcome = PositionSaveOutcome::FiguresRefused;
                result.error = QStringLiteral("Artikel und Menge der Position ") + r.loaded->PosNr
                               + QStringLiteral(" können nicht geändert werden: sie wurde im Wareneingang zu einer "
                                                "Bestellung gebucht, und die Bestellung zählt diese Ware als geliefert.\n\r"
                                                "Eine Rücksendung an den Lieferanten erfassen Sie als neue Position mit "
                                                "negativer Menge.");
                return false;
            }
        }
        // The stored row is weighed against the new figures. A row no longer found skips the void
        // check and is left to the update, which reports it missing.
        if (!isNew && IsVoidingKind(r.kind)) {
            // A lower quantity or amount voids part of the sale.
            db::Query q = db::QueryDatabase(
                connection, QStringLiteral("SELECT Menge, Brutto FROM %1 WHERE BelegNr = ? AND PosNr = ? LIMIT 1")
                                .arg(info.PositionTable()),
                {r.number, r.loaded->PosNr});
            const bool found = q.NextRow();
            const QString storedMenge = found ? q.ColumnText(0) : QString();
            const QString storedBrutto = found ? q.ColumnText(1) : QString();
            if (!q.ok())
                return run.Fail(PositionSaveStep::NumberRead);
            if (found && ChangeVoidsPartOfSale(r.kind, storedMenge, storedBrutto, p.Menge, p.Brutto)
                && !holdsVoidRight())
                return false;
        }
        // A line of the till's Storno or Retour key (or its instant void)
        // voids part of the sale: the right as stored now, not as it was when
        // the key was pressed.
        if (isNew && !r.textPrefix.isEmpty() && IsVoidingKind(r.kind) && !holdsVoidRight())
            return false;
        // The number is checked only when it is new or was changed, so a row saved under its own
        // number never collides with itself.
        if (isNew || p.PosNr != r.loaded->PosNr) {
            bool taken = false;
            if (!run.NumberTaken(p.PosNr, &taken))
                return run.Fail(PositionSaveStep::NumberRead);
            if (taken) {
                result.outcome = PositionSaveOutcome::NumberTaken;
                return false;
            }
        }
        // Read before the write and again after it, so LeavesDeliveryUnbilled can weigh the change
        // on each article.
        const BilledDeliveries billedBefore = ReadBilledDeliveries(r.kind, r.number, connection);
        if (!billedBefore.ok)
            return run.Fail(PositionSaveStep::NumberRead);
        if (isNew ? !run.InsertNew(p) : !run.UpdateChanged(p, *r.loaded))
            return false;
        if (!billedBefore.notes.isEmpty()) {
            const BilledDeliveries billedAfter = ReadBilledDeliveries(r.kind, r.number, connection);
            if (!billedAfter.ok)
                return run.Fail(PositionSaveStep::NumberRead);
            if (LeavesDeliveryUnbilled(billedBefore, billedAfter)) {
                result.outcome = PositionSaveOutcome::DeliveryUnbilled;
                result.billedDeliveryNotes = billedBefore.notes;
                return false;
            }
        }
        // Stock is booked after the row and its components stand, from the stored position under
        // its new number.
        PositionStockContext stock{r.kind, r.number, r.journalDate, r.journalText, r.qtyDecimals};
        result.stock = BookPositionStock(stock, p.PosNr, connection);
        if (!result.stock.ok) {
            result.outcome = PositionSaveOutcome::Failed;
            result.failedStep = PositionSaveStep::Stock;
            result.error = result.stock.error;
            return false;
        }
        // A total beyond the range is a refusal of the figures, not a failure. Any other failure
        // of the re-total is a failed Totals step.
        result.totals = RetotalDocument(r.kind, r.number, r.amountDecimals, connection, r.cashOperator);
        if (result.totals.outcome == RetotalOutcome::TotalOutOfRange) {
            result.outcome = PositionSaveOutcome::FiguresRefused;
            result.error = result.totals.error;
            return false;
        }
        if (!result.totals.ok()) {
            result.outcome = PositionSaveOutcome::Failed;
            result.failedStep = PositionSaveStep::Totals;
            result.error = result.totals.error;
            return false;
        }
        // Cash paid out of a paid sale (a new position of a negative amount
        // included) needs the right to void as stored now.
        const PayoutRight payout = CheckPayoutRight(r.shownCashLevel, r.amountDecimals, connection);
        if (payout.check != PayoutRightCheck::Allowed) {
            result.outcome = payout.check == PayoutRightCheck::Refused ? PositionSaveOutcome::VoidRefused
                                                                       : PositionSaveOutcome::Failed;
            result.failedStep = PositionSaveStep::Totals;
            result.error = payout.error;
            return false;
        }
        result.outcome = PositionSaveOutcome::Saved;
        return true;
    });
    // The body succeeded but the commit did not, so nothing was saved.
    if (!committed && result.outcome == PositionSaveOutcome::Saved) {
        result.outcome = PositionSaveOutcome::Failed;
        result.failedStep = PositionSaveStep::Commit;
        result.error = ErrorOf(connection);
    }
    // Components and backlog order are dropped on any outcome but Saved, so the caller never acts
    // on rows the rolled-back transaction did not keep.
    if (result.outcome != PositionSaveOutcome::Saved) {
        result.components.clear();
        result.backlogOrder.clear();
        result.backlogOrderGone = false;
        return result;
    }
    result.position = p;
    return result;
}

// ---------------------------------------------------------------------------
// An order's article

OrderArticleRead ReadOrderArticle(const QString& order, const QString& article, int connection)
{
    using platform::Money;
    OrderArticleRead read;
    // Each sum restarts at 0 and reports its query's success. The chain below stops at the first
    // failed query, whose error is kept.
    const auto sum = [&](const QString& sql, Money* into) {
        *into = Money();
        db::Query q = db::QueryDatabase(connection, sql, {order, article});
        while (q.NextRow())
            *into += Money::ReadStored(q.ColumnText(0));
        if (!q.ok())
            read.error = q.error();
        return q.ok();
    };
    Money sold;
    // Ordered and owed come from the order's rows of the article. Delivered counts the delivery
    // notes and the cash sales whose head names no delivery note, because such a sale's goods were
    // delivered by that note.
    read.ok = sum(QStringLiteral("SELECT Menge FROM Auftrag_Pos WHERE BelegNr = ? AND ArtNr = ?"), &read.ordered)
              && sum(QStringLiteral("SELECT Rueckstand FROM Auftrag_Pos WHERE BelegNr = ? AND ArtNr = ?"), &read.owed)
              && sum(QStringLiteral("SELECT Menge FROM Lieferschein_Pos WHERE AuftragsNr = ? AND ArtNr = ?"),
                     &read.delivered)
              && sum(QStringLiteral("SELECT p.Menge FROM Barverkauf_Pos p WHERE p.AuftragsNr = ? AND p.ArtNr = ? "
                                    "AND NOT EXISTS (SELECT 1 FROM Barverkauf_Head h WHERE "
                                    "h.BelegNr = p.BelegNr AND TRIM(COALESCE(h.Lieferschein, '')) <> '')"),
                     &sold);
    read.delivered += sold;
    return read;
}

// ---------------------------------------------------------------------------
// Deleting a position

PositionDeleteResult DeletePosition(const PositionDeleteRequest& r, int connection)
{
    PositionDeleteResult result;
    // A component goes only with its main row, so a component number is refused before anything is
    // read.
    if (IsSetComponentPosNo(r.posNr)) {
        result.outcome = PositionDeleteOutcome::IsComponent;
        return result;
    }
    const DocumentKindInfo& info = KindInfo(r.kind);
    const QString table = info.PositionTable();
    const auto fail = [&](PositionDeleteStep step) {
        result.outcome = PositionDeleteOutcome::Failed;
        result.failedStep = step;
        result.error = ErrorOf(connection);
        return false;
    };
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString headError;
        // A document written since is shown again before anything of it is
        // deleted; a position that went meanwhile is said to be gone first.
        bool headChanged = false;
        // A changed head does not end the deletion yet: the position is looked up first, so one
        // deleted meanwhile is reported as missing before the head is reported as changed.
        switch (MayWriteShownHead(r.kind, r.number, r.shownHead, &headError, connection)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            headChanged = true;
            break;
        case ShownHeadWrite::Gone:
            result.outcome = PositionDeleteOutcome::DocumentGone;
            result.error = headError;
            return false;
        case ShownHeadWrite::ReadFailed:
            result.outcome = PositionDeleteOutcome::Failed;
            result.failedStep = PositionDeleteStep::PositionRead;
            result.error = headError;
            return false;
        }
        std::vector<DocumentPosition> rows;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, QString::fromLatin1(kPositionAndComponents)),
                PositionAndComponents(r.number, r.posNr));
            while (q.NextRow())
                rows.push_back(PositionOfRow(q));
            if (!q.ok())
                return fail(PositionDeleteStep::PositionRead);
        }
        SortMainFirst(rows);
        // No rows, or components without their main row, means the position is gone.
        if (rows.empty() || rows.front().PosNr != r.posNr) {
            result.outcome = PositionDeleteOutcome::PositionMissing;
            return false;
        }
        if (headChanged) {
            result.outcome = PositionDeleteOutcome::HeadChanged;
            return false;
        }
        switch (CheckShownCashLevel(r.shownCashLevel, r.amountDecimals, connection).check) {
        case ShownCashLevelCheck::Same:
            break;
        case ShownCashLevelCheck::Moved:
            result.outcome = PositionDeleteOutcome::CashLevelMoved;
            return false;
        case ShownCashLevelCheck::ReadFailed:
            return fail(PositionDeleteStep::PositionRead);
        }
        // Any row of the position that a goods receipt booked against a purchase order stops the
        // whole deletion.
        if (!PositionsDeliveredAgainstPurchaseOrders(r.kind, rows).isEmpty()) {
            result.outcome = PositionDeleteOutcome::ReceivedAgainstOrder;
            return false;
        }
        // Deleting any position of an invoice or cash sale needs the void right, unlike a save,
        // which needs it only for a lower figure.
        if (IsVoidingKind(r.kind)) {
            QString error;
            if (!users::ActingUserHoldsStoredRight(UserRight::RightVoid, &error)) {
                if (!error.isEmpty()) {
                    result.outcome = PositionDeleteOutcome::Failed;
                    result.failedStep = PositionDeleteStep::PositionRead;
                    result.error = error;
                    return false;
                }
                result.outcome = PositionDeleteOutcome::VoidRefused;
                return false;
            }
        }
        // The head's status under the lock: another workstation may have
        // delivered the document since it was shown, and only what is still
        // open goes back into the figures.
        bool ok = true;
        const QString status = db::QueryValue(
            connection, QStringLiteral("SELECT Status FROM %1 WHERE BelegNr = ? LIMIT 1").arg(info.HeadTable()),
            {r.number}, QString(), &ok);
        if (!ok)
            return fail(PositionDeleteStep::PositionRead);
        const BilledDeliveries billedBefore = ReadBilledDeliveries(r.kind, r.number, connection);
        if (!billedBefore.ok)
            return fail(PositionDeleteStep::PositionRead);
        // A line of an invoiced delivery note is weighed against every sale
        // made from it, a collective invoice naming several notes included.
        std::vector<LinkedSale> sales;
        std::vector<BilledDeliveries> salesBefore;
        // For a delivery note, every sale made from it is read before the delete, to weigh each
        // one afterwards.
        if (r.kind == DocumentKind::DeliveryNote && !ReadSalesBilling(r.number, connection, &sales, &salesBefore))
            return fail(PositionDeleteStep::PositionRead);
        std::vector<BookedRow> booked;
        for (const DocumentPosition& row : rows) {
            // Each row gives back only what is still open under the head's status, as
            // OpenBookedQuantity weighs it.
            booked.push_back({row.PosNr, row.ArtNr, OpenBookedQuantity(r.kind, status, row).ToPlainText(), row.Unterlager});
            result.deletedPosNrs << row.PosNr;
        }
        // Stock is reversed before the rows go, from the rows as read.
        result.stock = ReverseBookedRows(r.kind, r.number, booked, r.journalDate,
                                         DeletedPositionJournalText(r.kind, r.number), r.qtyDecimals, connection);
        if (!result.stock.ok) {
            result.outcome = PositionDeleteOutcome::Failed;
            result.failedStep = PositionDeleteStep::Stock;
            result.error = result.stock.error;
            return false;
        }
        // The delete must remove exactly as many rows as were read. Any other count means the rows
        // changed meanwhile, and the deletion fails.
        if (!detail::Execute(connection,
                             QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, QString::fromLatin1(kPositionAndComponents)),
                             PositionAndComponents(r.number, r.posNr))
            || db::ChangedRows(connection) != static_cast<int>(rows.size()))
            return fail(PositionDeleteStep::Delete);
        if (!billedBefore.notes.isEmpty()) {
            const BilledDeliveries billedAfter = ReadBilledDeliveries(r.kind, r.number, connection);
            if (!billedAfter.ok)
                return fail(PositionDeleteStep::PositionRead);
            // The deletion is taken back when an article that delivery notes delivered is now
            // billed less than before.
            if (LeavesDeliveryUnbilled(billedBefore, billedAfter)) {
                result.outcome = PositionDeleteOutcome::DeliveryUnbilled;
                result.billedDeliveryNotes = billedBefore.notes;
                result.deletedPosNrs.clear();
                return false;
            }
        }
        if (!sales.empty()) {
            std::vector<LinkedSale> salesAfter;
            std::vector<BilledDeliveries> billedAfter;
            if (!ReadSalesBilling(r.number, connection, &salesAfter, &billedAfter))
                return fail(PositionDeleteStep::PositionRead);
            // Before and after are paired by index and only up to the shorter list.
            for (std::size_t i = 0; i < salesBefore.size() && i < billedAfter.size(); ++i)
                if (LeavesDeliveryUnbilled(salesBefore[i], billedAfter[i])) {
                    result.outcome = PositionDeleteOutcome::DeliveryUnbilled;
                    result.billedDeliveryNotes = salesBefore[i].notes;
                    result.invoicedBy = {sales[i]};
                    result.deletedPosNrs.clear();
                    return false;
                }
            // The goods came back with the note: a sale still billing them
            // keeps in its rows only what it booked itself.
            QStringList articles;
            for (const DocumentPosition& row : rows)
                articles << row.ArtNr;
            // Every sale still made from the note keeps in its rows of these articles only what it
            // booked itself, since the goods came back with the note.
            for (const LinkedSale& sale : salesAfter)
                if (!KeepSaleRowsToOwnBooking(sale.kind, sale.number, articles, connection))
                    return fail(PositionDeleteStep::Stock);
        }
        // What the position delivered of an order is owed again, as when
        // its whole delivery note is deleted.
        if (r.kind == DocumentKind::DeliveryNote || r.kind == DocumentKind::CashSale) {
            // Only a cash sale reads its delivery-note link. A delivery note goes on with an empty
            // link.
            const QString link = r.kind == DocumentKind::CashSale
                                     ? db::QueryValue(connection,
                                                      QStringLiteral("SELECT Lieferschein FROM Barverkauf_Head WHERE BelegNr = ? LIMIT 1"),
                                                      {r.number}, QString(), &ok)
                                     : QString();
            if (!ok)
                return fail(PositionDeleteStep::PositionRead);
            QString error;
            // A cash sale made from a delivery note gives nothing back to an order. Every other
            // delivery returns its rows' quantities to the orders they came from.
            if (!IsLinkedToDeliveryNote(r.kind, link)
                && !ReturnDeliveredToOrders(rows, r.qtyDecimals, connection, &error)) {
                result.outcome = PositionDeleteOutcome::Failed;
                result.failedStep = PositionDeleteStep::Stock;
                result.error = error;
                return false;
            }
        }
        result.totals = RetotalDocument(r.kind, r.number, r.amountDecimals, connection, r.cashOperator);
        if (!result.totals.ok()) {
            result.outcome = PositionDeleteOutcome::Failed;
            result.failedStep = PositionDeleteStep::Totals;
            result.error = result.totals.error;
            return false;
        }
        result.outcome = PositionDeleteOutcome::Deleted;
        return true;
    });
    if (!committed && result.outcome == PositionDeleteOutcome::Deleted) {
        result.outcome = PositionDeleteOutcome::Failed;
        result.failedStep = PositionDeleteStep::Commit;
        result.error = ErrorOf(connection);
    }
    // No numbers are reported as deleted unless the deletion was committed.
    if (result.outcome != PositionDeleteOutcome::Deleted)
        result.deletedPosNrs.clear();
    return result;
}

// ---------------------------------------------------------------------------
// Delivery-charge position

DeliveryChargeSave SaveDeliveryChargePosition(DocumentKind kind, const QString& number,
                                              const DeliveryChargeValues& v, int amountDecimals,
                                              const std::optional<HeadFingerprint>& shown, int connection)
{
    DeliveryChargeSave result;
    const QString table = KindInfo(kind).PositionTable();
    // The charge always stands under the one delivery-charge position number, so there is at most
    // one such row per document.
    const QString posNr = QString::number(DeliveryChargePosNo);
    const auto fail = [&](DeliveryChargeStep step) {
        result.outcome = DeliveryChargeOutcome::Failed;
        result.failedStep = step;
        result.error = ErrorOf(connection);
        return false;
    };
    const bool committed = db::RunInTransaction(connection, [&]() {
        QString headError;
        switch (MayWriteShownHead(kind, number, shown, &headError, connection)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            result.outcome = DeliveryChargeOutcome::HeadChanged;
            return false;
        case ShownHeadWrite::Gone:
            result.outcome = DeliveryChargeOutcome::HeadGone;
            result.error = headError;
            return false;
        // A failed head read is reported as a failed Totals step whose re-total read failed.
        case ShownHeadWrite::ReadFailed:
            result.outcome = DeliveryChargeOutcome::Failed;
            result.failedStep = DeliveryChargeStep::Totals;
            result.totals.outcome = RetotalOutcome::ReadFailed;
            result.error = headError;
            return false;
        }
        // An invoiced delivery note takes no charge, just as it takes no other position.
        if (kind == DocumentKind::DeliveryNote) {
            const LinkedSalesRead sales = ReadSalesOfDeliveryNote(number, connection);
            if (!sales.ok) {
                result.outcome = DeliveryChargeOutcome::Failed;
                result.failedStep = DeliveryChargeStep::Totals;
                result.totals.outcome = RetotalOutcome::ReadFailed;
                result.error = sales.error;
                return false;
            }
            if (!sales.sales.empty()) {
                result.outcome = DeliveryChargeOutcome::DeliveryNoteInvoiced;
                result.invoicedBy = sales.sales;
                return false;
            }
        }
        // The update comes first. When no row changed, there is no charge row yet and it is
        // inserted, with an empty unit ME.
        const db::RowUpdate updated = detail::ExecuteOne(
            connection,
            QStringLiteral("UPDATE %1 SET Artikelbezeichnung = ?, Menge = ?, Preis = ?, Gesamt = ?, Mwst = ?, "
                           "Mwst_Betrag = ?, Brutto = ? WHERE BelegNr = ? AND PosNr = ?")
                .arg(table),
            {v.Artikelbezeichnung, v.Menge, v.Preis, v.Gesamt, v.Mwst, v.Mwst_Betrag, v.Brutto, number, posNr});
        if (updated == db::RowUpdate::Failed)
            return fail(DeliveryChargeStep::Update);
        if (updated == db::RowUpdate::NoRowChanged) {
            if (!detail::Execute(connection,
                                 InsertSql(table, {QStringLiteral("BelegNr"), QStringLiteral("PosNr"),
                                                   QStringLiteral("Artikelbezeichnung"), QStringLiteral("Menge"),
                                                   QStringLiteral("Preis"), QStringLiteral("Mwst"),
                                                   QStringLiteral("Gesamt"), QStringLiteral("ME"),
                                                   QStringLiteral("Mwst_Betrag"), QStringLiteral("Brutto")}),
                                 {number, posNr, v.Artikelbezeichnung, v.Menge, v.Preis, v.Mwst, v.Gesamt, QString(),
                                  v.Mwst_Betrag, v.Brutto}))
                return fail(DeliveryChargeStep::Insert);
            result.inserted = true;
        }
        // No cash operator is passed, so a cash sale's payment row gets the head's Benutzer.
        result.totals = RetotalDocument(kind, number, amountDecimals, connection);
        if (!result.totals.ok()) {
            result.outcome = DeliveryChargeOutcome::Failed;
            result.failedStep = DeliveryChargeStep::Totals;
            result.error = result.totals.error;
            return false;
        }
        result.outcome = DeliveryChargeOutcome::Saved;
        return true;
    });
    // The body succeeded but the commit failed, so the charge was not stored.
    if (!committed && result.outcome == DeliveryChargeOutcome::Saved) {
        result.outcome = DeliveryChargeOutcome::Failed;
        result.failedStep = DeliveryChargeStep::Totals;
        result.error = ErrorOf(connection);
    }
    return result;
}

} // namespace vendrana::documents
