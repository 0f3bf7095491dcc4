/*
 * Reads, on the caller's connection, the facts that decide whether a master record may be deleted,
 * and carries out the delete. CheckDeletion fills DeleteFacts with the list's own counts through
 * CheckReads, which stops at the first failed read and records its place and error. WalkReferences
 * then adds one ReferenceUse for each reference statement whose target is the deleted rows' table.
 * DeleteRecord runs the whole sequence in one transaction body: the stored right, the check and
 * DeleteRefusal, the comparison with what the window shows, the main DELETE, and then
 * DeleteGoingWith. A step that stops returns false from the body, and result.outcome records which
 * step it was.
 */
#include "app/masterdata/record_deletion_store.h"

#include "app/base/message_places.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/db/sql_keys.h"

#include "app/masterdata/special_price_list_store.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

// The reads of one check. Each read has its own place number; the first
// that fails ends the check and names its place and the database's reason.
class CheckReads {
public:
    // The check starts as ok; only Fail clears it.
    CheckReads(int connection, DeleteCheck& check) : connection_(connection), check_(check) { check_.ok = true; }

    // SELECT COUNT(*) …: the count into `into`.
    bool Count(const QString& sql, const db::Params& params, int place, int& into)
    {
        const db::CountRead count = db::CountRows(connection_, sql, params);
        if (!count.ok)
            return Fail(count.error, place);
        into = static_cast<int>(count.count);
        return true;
    }

    // The first row of `sql`, taken by `take`; `found` tells whether there was one.
    bool FirstRow(const QString& sql, const db::Params& params, int place, bool& found,
                  const std::function<void(const db::Query&)>& take)
    {
        // The row is handed to take before the error is checked, so take may run on a query that
        // then reports failure.
        db::Query q = db::QueryDatabase(connection_, sql, params);
        found = q.NextRow();
        if (found)
            take(q);
        if (!q.ok())
            return Fail(q.error(), place);
        return true;
    }

    // The first column of the first row as a text ("" when there is none).
    bool Value(const QString& sql, const db::Params& params, int place, QString& into)
    {
        // QueryValue reports failure through ok, and the reason is then read as the connection's
        // last error.
        bool ok = true;
        const QString value = db::QueryValue(connection_, sql, params, QString(), &ok);
        if (!ok)
            return Fail(db::LastDatabaseError(connection_), place);
        into = value;
        return true;
    }

private:
    // Records only the failing read; callers chain reads with &&, so the first false ends the
    // check and the later reads never run.
    bool Fail(const QString& error, int place)
    {
        check_.ok = false;
        check_.error = error;
        check_.failedPlace = place;
        return false;
    }

    int connection_;
    DeleteCheck& check_;
};

// The two address tables that refer to a condition by `column`, counted together.
bool CountAddresses(CheckReads& reads, const char* column, const QString& key, int customerPlace, int supplierPlace,
                    int& into)
{
    // Both address tables use the same column name; e.g. 2 customers and 1 supplier give 3. A
    // failed customer read skips the supplier read and leaves into unchanged.
    const QString c = QString::fromLatin1(column);
    int customers = 0, suppliers = 0;
    if (!reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE ") + db::SameKeySql(c), {key}, customerPlace,
                     customers)
        || !reads.Count(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE ") + db::SameKeySql(c), {key}, supplierPlace,
                        suppliers))
        return false;
    into = customers + suppliers;
    return true;
}

struct Statement {
    QString sql;
    db::Params params;
};

// The rows the delete removes from the record's own table, as a condition
// over that table (its columns unqualified); none for a list that holds no
// rows a statement names.
struct DeletedRows {
    QString table;
    QString where;
    db::Params params;
};
// The table and WHERE that pick the deleted rows for each list; MainDelete, WalkReferences and
// DeleteGoingWith all use this one condition, so the rows counted are the rows deleted.
std::optional<DeletedRows> DeletedRowsOf(const DeleteTarget& t)
{
    const QString& k = t.key;
    switch (t.list) {
    case DeleteList::Articles:
        return DeletedRows{QStringLiteral("Artikel"), QStringLiteral("Artikelnummer = ?"), {k}};
    case DeleteList::Customers:
        return DeletedRows{QStringLiteral("Kunden"), QStringLiteral("Kundennummer = ?"), {k}};
    case DeleteList::Suppliers:
        return DeletedRows{QStringLiteral("Lieferanten"), QStringLiteral("LiefNr = ?"), {k}};
    case DeleteList::ProductGroups:
        return DeletedRows{QStringLiteral("Warengruppen"), QStringLiteral("WG = ?"), {k}};
    case DeleteList::DeliveryTerms:
        return DeletedRows{QStringLiteral("Lieferkonditionen"), QStringLiteral("LK = ?"), {k}};
    case DeleteList::PaymentTerms:
        return DeletedRows{QStringLiteral("Zahlungskonditionen"), QStringLiteral("ZK = ?"), {k}};
    case DeleteList::PriceLists:
        // A whole price list is many rows, matched through SameKeySql rather than a plain "=".
        return DeletedRows{QStringLiteral("Sonderpreislisten"), db::SameKeySql(QStringLiteral("Preisliste")), {k}};
    case DeleteList::PriceListArticles:
        return DeletedRows{QStringLiteral("Sonderpreislisten"),
                           db::SameKeySql(QStringLiteral("Preisliste")) + QStringLiteral(" AND ArtNr = ?"),
                           {t.listName, k}};
    case DeleteList::StoragePlaces:
        return DeletedRows{QStringLiteral("Lagerplatz"), QStringLiteral("Lagerbezeichnung = ? AND Artikelnummer = ?"),
                           {k, t.article}};
    case DeleteList::Users:
        return DeletedRows{QStringLiteral("Benutzer"), QStringLiteral("Name = ?"), {k}};
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        // The template lists have no rows any statement names, so the walk skips them and
        // MainDelete builds their DELETE itself.
        return std::nullopt;
    }
    return std::nullopt;
}

// The statement that deletes the record itself.
Statement MainDelete(const DeleteTarget& t)
{
    // Every list with DeletedRows deletes by exactly that condition.
    if (const std::optional<DeletedRows> rows = DeletedRowsOf(t))
        return {QStringLiteral("DELETE FROM ") + rows->table + QStringLiteral(" WHERE ") + rows->where, rows->params};
    if (t.list == DeleteList::ExportTemplates)
        return {QStringLiteral("DELETE FROM Datenexport WHERE Bezeichnung = ?"), {t.key}};
    // Only ImportTemplates reaches here, since DeletedRowsOf returns none only for the two
    // template lists.
    return {QStringLiteral("DELETE FROM Datenimport WHERE Bezeichnung = ?"), {t.key}};
}

// Double quotes keep a statement's table and column names as identifiers in the SQL.
QString QuotedColumn(const char* name)
{
    return QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
}

// The rows of `rule`'s table naming `key`, by the statement's key rule.
QString NamingRowsWhere(const ReferenceRule& rule)
{
    // Statements marked upperCased compare with a plain "="; all others use SameKeySql's
    // comparison.
    const QString column = QuotedColumn(rule.column);
    return rule.upperCased ? column + QStringLiteral(" = ?") : db::SameKeySql(column);
}

// The rows of `rule`'s table naming `key` that the delete leaves: a row of
// the deleted record's own table that is deleted itself names nothing then
// (a customer who is his own billing address).
QString LeftNamingRowsWhere(const ReferenceRule& rule, const DeletedRows& deleted, db::Params& params,
                            const QString& key)
{
    // params is replaced, not extended: the key comes first, followed by the deleted rows' own
    // parameters when their condition is added.
    QString where = NamingRowsWhere(rule);
    params = {key};
    // Applies only when the naming table is the deleted record's own table; e.g. customer K1 with
    // Rechnungsadresse K1 is excluded by "AND NOT (Kundennummer = ?)" and so does not refuse its
    // own delete.
    if (deleted.table.compare(QLatin1String(rule.table), Qt::CaseInsensitive) == 0) {
        where += QStringLiteral(" AND NOT (") + deleted.where + QLatin1Char(')');
        params << deleted.params;
    }
    return where;
}

// Walks the statements whose target is the deleted record's table: for
// each key the delete takes from the target (no other row keeping it), the
// rows naming it, counted as refusing or going with it.
bool WalkReferences(CheckReads& reads, const DeleteTarget& t, DeleteFacts& f)
{
    // Templates have no DeletedRows, so the walk adds nothing for them and still succeeds.
    const std::optional<DeletedRows> deleted = DeletedRowsOf(t);
    if (!deleted)
        return true;
    for (const ReferenceRule& rule : ReferenceRules()) {
        // DocumentKeeps statements are skipped, and so are statements whose target is another
        // table (compared case-insensitively).
        if (rule.whenDeleted == WhenTargetDeleted::DocumentKeeps
            || deleted->table.compare(QLatin1String(rule.target), Qt::CaseInsensitive) != 0)
            continue;
        // The key of the deleted row(s) as stored.
        const QString keyColumn = QuotedColumn(rule.targetColumn);
        bool found = false;
        QString key;
        // Reads the target column from the first deleted row, because a statement may refer to the
        // record through a column other than the one the delete matches on.
        if (!reads.FirstRow(QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + deleted->table
                                + QStringLiteral(" WHERE ") + deleted->where + QStringLiteral(" LIMIT 1"),
                            deleted->params, PlaceDeleteReferencedKey, found,
                            [&key](const db::Query& q) { key = q.ColumnText(0); }))
            return false;
        // No row, or an empty key: no row can name it.
        if (!found || key.isEmpty())
            continue;
        // Another row of the target keeping the key (a price list's other
        // articles): nothing names a row that is gone.
        int kept = 0;
        db::Params keptParams{key};
        keptParams << deleted->params;
        // Counts target rows outside the deleted set that hold the same key; e.g. deleting article
        // A1 from list P that also holds A2 leaves P in place, so customers naming P are not
        // counted.
        if (!reads.Count(QStringLiteral("SELECT COUNT(*) FROM ") + deleted->table + QStringLiteral(" WHERE ")
                             + (rule.upperCased ? keyColumn + QStringLiteral(" = ?") : db::SameKeySql(keyColumn))
                             + QStringLiteral(" AND NOT (") + deleted->where + QLatin1Char(')'),
                         keptParams, PlaceDeleteReferencedKey, kept))
            return false;
        if (kept > 0)
            continue;
        db::Params params;
        const QString where = LeftNamingRowsWhere(rule, *deleted, params, key);
        const QString from = QStringLiteral("SELECT COUNT(*) FROM ") + QuotedColumn(rule.table) + QStringLiteral(" WHERE ");
        ReferenceUse use{&rule, key};
        // A GoesWith statement splits its naming rows: those matching goesWithIf go with the
        // record, the rest refuse; e.g. 5 naming rows with 3 matching give goingWith 3 and
        // refusing 2.
        if (rule.whenDeleted == WhenTargetDeleted::GoesWith) {
            // An empty goesWithIf becomes "1", so every naming row goes with the record.
            const QString goes = *rule.goesWithIf ? QString::fromLatin1(rule.goesWithIf) : QStringLiteral("1");
            int all = 0;
            if (!reads.Count(from + where + QStringLiteral(" AND (") + goes + QLatin1Char(')'), params,
                             PlaceDeleteReferencingRows, use.goingWith)
                || !reads.Count(from + where, params, PlaceDeleteReferencingRows, all))
                return false;
            use.refusing = all - use.goingWith;
        } else if (!reads.Count(from + where, params, PlaceDeleteReferencingRows, use.refusing)) {
            return false;
        }
        // Pushed even when both counts are 0; DeleteRefusal skips refusing 0 and DeleteGoingWith
        // skips goingWith 0.
        f.references.push_back(use);
    }
    return true;
}

// Deletes the rows that go with the record (the walk's GoesWith uses).
bool DeleteGoingWith(int connection, const DeleteTarget& t, const DeleteFacts& f, QStringList* sql)
{
    // Builds the same condition as the walk's count, with goesWithIf added, so it deletes the rows
    // that count covered.
    const std::optional<DeletedRows> deleted = DeletedRowsOf(t);
    for (const ReferenceUse& use : f.references) {
        if (use.rule->whenDeleted != WhenTargetDeleted::GoesWith || use.goingWith == 0 || !deleted)
            continue;
        db::Params params;
        QString statement = QStringLiteral("DELETE FROM ") + QuotedColumn(use.rule->table) + QStringLiteral(" WHERE ")
                            + LeftNamingRowsWhere(*use.rule, *deleted, params, use.key);
        if (*use.rule->goesWithIf)
            statement += QStringLiteral(" AND (") + QString::fromLatin1(use.rule->goesWithIf) + QLatin1Char(')');
        *sql << statement;
        // The first failing statement stops the loop; the caller then reads the database's error.
        if (!db::ExecuteUpdate(connection, statement, params))
            return false;
    }
    return true;
}

// The rows of a price list as the window lists them, for the comparison
// with what it shows: sorted, without the article's description (that is
// the article's, not the list's).
std::vector<QStringList> ComparableListRows(std::vector<QStringList> rows)
{
    // Column 1 holds the description; a row with a single cell keeps it.
    for (QStringList& row : rows)
        if (row.size() > 1)
            row.removeAt(1);
    // Sorted, so neither the order the window shows nor the order read affects the comparison.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Runs the list's own reads in a fixed order into check.facts, then the reference walk;
// check.failedPlace and check.error name the first read that failed.
DeleteCheck CheckDeletion(const DeleteTarget& t, int connection)
{
    DeleteCheck check;
    CheckReads reads(connection, check);
    DeleteFacts& f = check.facts;
    const QString& k = t.key;
    bool listsRead = false; // the emptied lists' one row of counts
    switch (t.list) {
    // Each && step runs only when the one before it succeeded.
    case DeleteList::Articles:
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr = ?"), {k}, PlaceArticleDeleteBomUses, f.uses)
               && reads.FirstRow(
                   QStringLiteral("SELECT Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ?"), {k},
                   PlaceArticleDeleteCheck, f.articleFound,
                   [&f](const db::Query& q) {
                       f.articleQuantities = {q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)};
                   })
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Zaehlliste WHERE ArtNr = ?"), {k}, PlaceArticleDeleteCountRows,
                              f.countListRows)
               // The special prices go with the article; a list of no other
               // article would go with them while customers still name it.
               && reads.FirstRow(
                   QStringLiteral("SELECT group_concat(s.Preisliste, ', '), COUNT(*) FROM Sonderpreislisten s "
                                  "JOIN Kunden c ON ")
                       + db::KeyRuleSql(QStringLiteral("c.SonderPL")) + QStringLiteral(" = ")
                       + db::KeyRuleSql(QStringLiteral("s.Preisliste"))
                       + QStringLiteral(" WHERE s.ArtNr = ? AND NOT EXISTS (SELECT 1 FROM Sonderpreislisten o WHERE ")
                       + db::KeyRuleSql(QStringLiteral("o.Preisliste")) + QStringLiteral(" = ")
                       + db::KeyRuleSql(QStringLiteral("s.Preisliste")) + QStringLiteral(" AND o.ArtNr <> s.ArtNr)"),
                   {k}, PlaceDeleteReferencingRows, listsRead, [&f](const db::Query& q) {
                       // One joined row per customer and list row, so group_concat may repeat a
                       // list; e.g. list P named by two customers reads as "P, P" and 2, and is
                       // kept as "P" with 2 customers.
                       f.emptiedListCustomers = static_cast<int>(q.ColumnText(1).toLongLong());
                       QStringList lists = q.ColumnText(0).split(QStringLiteral(", "), Qt::SkipEmptyParts);
                       lists.removeDuplicates();
                       f.emptiedLists = lists.join(QStringLiteral(", "));
                   }));
        break;
    // The billing-address count leaves out the customer's own row when it names itself, so only
    // other customers refuse.
    case DeleteList::Customers:
        // Every record that still refers to the customer is counted.
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Kundennummer = ? AND Status = 'offen'"),
                           {k}, PlaceCustomerDeleteOpenInvoices, f.uses)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Auftrag_Head WHERE Kundennummer = ? "
                                             "AND Status IN ('offen', 'teilgeliefert')"),
                              {k}, PlaceCustomerDeleteOpenOrders, f.openOrders)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Lieferschein_Head WHERE Kundennummer = ? "
                                             "AND Status IN ('offen', 'teilgeliefert')"),
                              {k}, PlaceCustomerDeleteOpenDeliveryNotes, f.openDeliveryNotes)
               // By the key rule: an older release stored the billing customer
               // as typed ("k1 ").
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE ")
                                  + db::KeyRuleSql(QStringLiteral("Rechnungsadresse")) + QStringLiteral(" = ? AND Kundennummer <> ")
                                  + db::KeyRuleSql(QStringLiteral("Rechnungsadresse")),
                              {k}, PlaceCustomerDeleteBillingAddressOf, f.billingAddressOf)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Einstellungen WHERE Touchkunde = ?"), {k},
                              PlaceCustomerDeleteTillCustomer, f.tillCustomer));
        break;
    // Open orders go into uses and open incoming invoices into their own field, the pairing
    // ListsOwnRefusal reads.
    case DeleteList::Suppliers:
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Bestellung_Head WHERE LiefNr = ? "
                                          "AND Status IN ('offen', 'teilgeliefert')"),
                           {k}, PlaceSupplierDeleteOpenOrders, f.uses)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM ER_Head WHERE LiefNr = ? AND Status = 'offen'"), {k},
                              PlaceSupplierDeleteOpenInvoices, f.openIncomingInvoices));
        break;
    case DeleteList::ProductGroups:
        (void)reads.Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE ") + db::SameKeySql(QStringLiteral("ArtWG")), {k}, PlaceProductGroupDeleteArticles, f.uses);
        break;
    case DeleteList::DeliveryTerms:
        (void)CountAddresses(reads, "LKond", k, PlaceDeliveryTermsDeleteCustomers, PlaceDeliveryTermsDeleteSuppliers, f.uses);
        break;
    case DeleteList::PaymentTerms:
        (void)CountAddresses(reads, "ZKond", k, PlacePaymentTermsDeleteCustomers, PlacePaymentTermsDeleteSuppliers, f.uses);
        break;
    case DeleteList::PriceLists:
        (void)reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE ") + db::SameKeySql(QStringLiteral("SonderPL")), {k}, PlacePriceListDeleteCustomers, f.uses);
        break;
    case DeleteList::StoragePlaces:
        // The article's default place as stored now, not as a record of
        // the window remembers it.
        (void)(reads.Value(QStringLiteral("SELECT Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                           {t.article}, PlaceStoragePlaceDefault, f.defaultPlace)
               // The stock of the whole place: every row of it counts (an
               // older database may hold the place in several rows).
               && reads.FirstRow(QStringLiteral("SELECT COUNT(*), group_concat(COALESCE(Lagerstand_U, ''), '|') "
                                                "FROM Lagerplatz WHERE Lagerbezeichnung = ? AND Artikelnummer = ?"),
                                 {k, t.article}, PlaceStoragePlaceStock, f.articleFound, [&f](const db::Query& q) {
                                     // found is overwritten here: an aggregate query always
                                     // returns one row, so FirstRow's found alone would be true
                                     // even with no matching place rows.
                                     f.articleFound = q.ColumnText(0).toLongLong() > 0;
                                     platform::Money sum;
                                     // Values that do not read as valid money are left out of the
                                     // sum.
                                     for (const QString& stock : q.ColumnText(1).split(QLatin1Char('|'))) {
                                         const platform::Money value = platform::Money::ReadStored(stock);
                                         if (value.IsValid())
                                             sum += value;
                                     }
                                     // The sum is stored back as text, the form QuantityIsZero
                                     // reads.
                                     f.placeStock = sum.ToText(9);
                                 }));
        break;
    case DeleteList::PriceListArticles:
    case DeleteList::Users:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        // Nothing but the statements' rows refer to these records.
        break;
    }
    // The walk runs only when every read of the list succeeded; a failure in the walk lands in
    // check through the same CheckReads.
    if (check.ok)
        (void)WalkReferences(reads, t, f);
    return check;
}

// Names the table and key of the single row the window shows, for CheckShownRecordBeforeDelete; it
// returns false for whole price lists (compared through shownListRows), storage places and
// templates.
bool ShownRowOf(const DeleteTarget& t, QString* table, RecordKey* key)
{
    switch (t.list) {
    case DeleteList::Articles:
        *table = QStringLiteral("Artikel");
        *key = KeyOf(QStringLiteral("Artikelnummer"), t.key);
        return true;
    case DeleteList::Customers:
        *table = QStringLiteral("Kunden");
        *key = KeyOf(QStringLiteral("Kundennummer"), t.key);
        return true;
    case DeleteList::Suppliers:
        *table = QStringLiteral("Lieferanten");
        *key = KeyOf(QStringLiteral("LiefNr"), t.key);
        return true;
    case DeleteList::ProductGroups:
        *table = QStringLiteral("Warengruppen");
        *key = KeyOf(QStringLiteral("WG"), t.key);
        return true;
    case DeleteList::DeliveryTerms:
        *table = QStringLiteral("Lieferkonditionen");
        *key = KeyOf(QStringLiteral("LK"), t.key);
        return true;
    case DeleteList::PaymentTerms:
        *table = QStringLiteral("Zahlungskonditionen");
        *key = KeyOf(QStringLiteral("ZK"), t.key);
        return true;
    // A price-list article is keyed by two columns: the list, then the article.
    case DeleteList::PriceListArticles:
        *table = QStringLiteral("Sonderpreislisten");
        *key = {{QStringLiteral("Preisliste"), QStringLiteral("ArtNr")},
                {t.listName, t.key},
                {QStringLiteral("Preisliste")}};
        return true;
    case DeleteList::Users:
        *table = QStringLiteral("Benutzer");
        *key = KeyOf(QStringLiteral("Name"), t.key);
        return true;
    case DeleteList::PriceLists:
    case DeleteList::StoragePlaces:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return false;
    }
    return false;
}

DeleteResult DeleteRecord(const DeleteTarget& t, int connection)
{
    DeleteResult result;
    // result.sql holds the main statement even when the body stops before it runs.
    const Statement main = MainDelete(t);
    result.sql = main.sql;

    const bool committed = db::RunInTransaction(connection, [&]() {
        // The right is read as stored inside the transaction; an empty error means the user no
        // longer holds it, and a non-empty one means the read failed.
        if (QString error; !users::ActingUserHoldsStoredRight(t.right, &error)) {
            result.outcome = error.isEmpty() ? DeleteOutcome::RightWithdrawn : DeleteOutcome::Failed;
            result.error = error;
            return false;
        }
        // The checks run again inside the transaction, so a refusal reflects the data the delete
        // acts on.
        const DeleteCheck check = CheckDeletion(t, connection);
        result.facts = check.facts;
        if (!check.ok) {
            result.outcome = DeleteOutcome::CheckFailed;
            result.error = check.error;
            result.failedPlace = check.failedPlace;
            return false;
        }
        // Only the outcome is set; the refusal text can be rebuilt from result.facts.
        if (DeleteRefusal(t, check.facts)) {
            result.outcome = DeleteOutcome::Refused;
            return false;
        }
        // A whole price list as the window lists it: rows added, changed or
        // deleted elsewhere since are not deleted unseen.
        if (t.list == DeleteList::PriceLists && t.shownListRows) {
            const SpecialPriceListRows stored = ReadSpecialPriceListRows(t.key, t.qtyDecimals, connection);
            if (!stored.ok) {
                result.outcome = DeleteOutcome::CheckFailed;
                result.error = stored.error;
                result.failedPlace = PlaceDeleteReferencingRows;
                return false;
            }
            // No stored rows are left, so the list is gone.
            if (stored.rows.empty()) {
                result.outcome = DeleteOutcome::Gone;
                return false;
            }
            // Compared without order or descriptions; e.g. a price changed elsewhere makes them
            // differ, and the stored rows are returned in nowRows.
            if (ComparableListRows(stored.rows) != ComparableListRows(*t.shownListRows)) {
                result.outcome = DeleteOutcome::Changed;
                result.nowRows = stored.rows;
                return false;
            }
        }
        // The row as the window shows it: one changed or deleted meanwhile
        // is not deleted unseen.
        QString shownTable;
        RecordKey shownKey;
        // An empty shown row skips this comparison, and so does any list for which ShownRowOf
        // returns false.
        if (!t.shown.empty() && ShownRowOf(t, &shownTable, &shownKey)) {
            const ShownRecordWrite shown =
                CheckShownRecordBeforeDelete(connection, shownTable, shownKey, t.shown, t.asShown);
            switch (shown.outcome) {
            case ShownRecordOutcome::Written:
                break;
            case ShownRecordOutcome::Gone:
                result.outcome = DeleteOutcome::Gone;
                return false;
            case ShownRecordOutcome::Clashing:
                result.outcome = DeleteOutcome::Changed;
                result.now = shown.now;
                return false;
            // Any other outcome counts as a failure with the store's error.
            default:
                result.outcome = DeleteOutcome::Failed;
                result.error = shown.error;
                return false;
            }
        }
        if (t.list == DeleteList::Users) {
            // The user store keeps the last user with "Benutzerverwaltung".
            const users::UserSaveResult deleted = users::DeleteUser(t.key);
            // kNoRowChanged as the error means the user no longer exists: NotFound rather than
            // Failed.
            result.outcome = deleted.ok ? DeleteOutcome::Deleted
                           : deleted.error == QLatin1String(db::kNoRowChanged) ? DeleteOutcome::NotFound
                                                                               : DeleteOutcome::Failed;
            result.error = deleted.error;
            if (!deleted.ok)
                return false;
        } else {
            // Exactly one row is expected; if no row changed, the record was already gone.
            switch (db::ExecuteUpdateOfOneRow(connection, main.sql, main.params)) {
            case db::RowUpdate::Changed:
                break;
            case db::RowUpdate::NoRowChanged:
                result.outcome = DeleteOutcome::NotFound;
                return false;
            case db::RowUpdate::Failed:
                result.outcome = DeleteOutcome::Failed;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
        }
        // What belongs to the record goes with it (the statements say which).
        QStringList goingWith;
        // Its statements are added to result.sql, separated by "; ", even when one of them fails.
        const bool went = DeleteGoingWith(connection, t, check.facts, &goingWith);
        for (const QString& statement : goingWith)
            result.sql += QStringLiteral("; ") + statement;
        if (!went) {
            result.outcome = DeleteOutcome::Failed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        result.outcome = DeleteOutcome::Deleted;
        return true;
    });
    // The body succeeded but the transaction was not committed: the outcome becomes Failed, with
    // the connection's last error.
    if (!committed && result.outcome == DeleteOutcome::Deleted) {
        result.outcome = DeleteOutcome::Failed;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

} // namespace vendrana::masterdata
