#include "setup/schema/schema_migration.h"

#include "app/base/cash_rows.h"
#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/base/list_sort_keys.h"
#include "app/base/sale_goods_rows.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "setup/schema/cash_row_kinds.h"
#include "setup/schema/schema_definition.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace setup::schema {

namespace db = platform::db;

namespace {

// Whether the catalogue holds an object of `type` named `name` (names are
// compared the way SQLite compares them, without regard to case). `ok` is
// false when the catalogue could not be read (no open database).
bool CatalogueHas(int connection, const QString& type, const QString& name, bool* ok)
{
    const QString found = db::QueryValue(
        connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
        {type, name}, {}, ok);
    return !found.isEmpty();
}

QStringList DuplicateKeys(int connection, const TableDefinition& table)
{
    // Table and column names come from the schema data, never from outside.
    const QString sql = QStringLiteral("SELECT ") + table.keyColumn + QStringLiteral(" FROM ") + table.name
                        + QStringLiteral(" WHERE ") + table.keyColumn + QStringLiteral(" IS NOT NULL GROUP BY ")
                        + table.keyColumn + QStringLiteral(" HAVING COUNT(*) > 1 LIMIT 5");
    QStringList keys;
    db::Query query = db::QueryDatabase(connection, sql);
    while (query.NextRow())
        keys << query.ColumnText(0);
    return keys;
}

// Whether a failed CREATE or ALTER failed only because its object is there
// already: the normal case of every run on an existing database. Anything
// else (the file is write protected, locked by another workstation, damaged
// or not open) is a real failure.
bool FailedAsExisting(const QString& error)
{
    return error.contains(QStringLiteral("already exists")) || error.contains(QStringLiteral("duplicate column name"));
}

// Shows a real failure, which ends Setup, and notes it in `result`.
void StopOnFailure(const QString& what, const QString& error, SetupReport& report, MigrationResult& result)
{
    result.ok = false;
    result.error = error;
    report.Message(what + kMessageLineBreak + error + kMessageLineBreak + QStringLiteral("Setup wird abgebrochen"),
                   QStringLiteral("Vendrana"), MessageKind::Error);
}

void ReportIndexFailure(const IndexFailure& failure, SetupReport& report)
{
    QString text = QStringLiteral("Der Index ") + failure.index + QStringLiteral(" der Tabelle ") + failure.table
                   + QStringLiteral(" konnte nicht angelegt werden") + kMessageLineBreak;
    if (!failure.duplicateKeys.isEmpty()) {
        text += QStringLiteral("Doppelte Werte in ") + failure.column + QStringLiteral(": ")
                + failure.duplicateKeys.join(QStringLiteral(", ")) + kMessageLineBreak;
    }
    text += failure.error + kMessageLineBreak + QStringLiteral("Setup wird fortgesetzt");
    report.Message(text, QStringLiteral("Vendrana"), MessageKind::Warning);
}

// False after a real failure (shown; the run stops).
bool ApplyIndex(int connection, const TableDefinition& table, SetupReport& report, MigrationResult& result)
{
    if (db::ExecuteUpdate(connection, CreateIndexStatement(table))) {
        result.createdIndexes << table.uniqueIndex;
        report.StatusAndAdvance(table.uniqueIndex + QStringLiteral(" angelegt"));
        return true;
    }
    // An index that is there already is the normal case of every later run.
    const QString error = db::LastDatabaseError(connection);
    if (FailedAsExisting(error))
        return true;
    // Keys that are not unique are told below, and the run goes on.
    if (!error.contains(QStringLiteral("UNIQUE constraint failed"))) {
        StopOnFailure(QStringLiteral("Der Index ") + table.uniqueIndex + QStringLiteral(" der Tabelle ") + table.name
                          + QStringLiteral(" konnte nicht angelegt werden"),
                      error, report, result);
        return false;
    }
    // An existing table whose keys are not unique: the database would
    // silently stay without its guard.
    bool tableOk = false;
    bool indexOk = false;
    const bool tableExists = CatalogueHas(connection, QStringLiteral("table"), table.name, &tableOk);
    const bool indexExists = CatalogueHas(connection, QStringLiteral("index"), table.uniqueIndex, &indexOk);
    if (!tableOk || !indexOk || !tableExists || indexExists)
        return true;
    IndexFailure failure{table.name, table.uniqueIndex, table.keyColumn, DuplicateKeys(connection, table), error};
    ReportIndexFailure(failure, report);
    result.failedIndexes.push_back(std::move(failure));
    return true;
}

// The goods of every paid cash sale that has no goods rows yet (written
// before the rows were kept, or by a workstation of the previous release)
// are booked once from its positions, on its head's date and for its
// operator, so that the reports of its day stay as they were.
bool FillSaleGoods(int connection, SetupReport& report, MigrationResult& result)
{
    db::Query query = db::QueryDatabase(
        connection, QStringLiteral("SELECT h.BelegNr, h.Datum, h.Benutzer FROM Barverkauf_Head h WHERE ")
                        + vendrana::CashSalePaidSql(QStringLiteral("h."))
                        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 w WHERE w.BelegNr = h.BelegNr) "
                                         "AND h.rowid = (SELECT min(rowid) FROM Barverkauf_Head WHERE BelegNr = h.BelegNr) "
                                         "ORDER BY h.rowid")
                              .arg(vendrana::SaleGoodsTable));
    std::vector<QStringList> sales;
    while (query.NextRow())
        sales.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnText(2)});
    const bool read = query.ok();
    query = db::Query();
    // One transaction: all of them or none, and one write of the file.
    if (read && (sales.empty() || db::RunInTransaction(connection, [&] {
                     for (const QStringList& sale : sales)
                         if (!vendrana::BookSaleGoods(sale[0], sale[1], sale[2], connection))
                             return false;
                     return true;
                 })))
        return true;
    StopOnFailure(QStringLiteral("Die verkauften Waren der Barverkäufe konnten nicht übernommen werden"),
                  db::LastDatabaseError(connection), report, result);
    return false;
}

// Every row of the payment table without a kind gets one: rows of a release
// that kept the cash book's booking texts and the receipts' payments apart
// only by the text. A counted level and a text that no cash sale carries as
// its number are cash-book rows; a row that names a cash sale is its payment
// only when it matches that sale (DecideReceiptRows). Rows told from a
// payment only by their amount are listed for the shop to check.
bool MarkCashRowKinds(int connection, SetupReport& report, MigrationResult& result)
{
    const auto stop = [&] {
        StopOnFailure(QStringLiteral("Die Buchungen der Tabelle Barzahlung konnten nicht eingeordnet werden"),
                      db::LastDatabaseError(connection), report, result);
        return false;
    };
    // Older releases told a counted level only by its text "Kassastand: ...",
    // and reported every such row as one: those rows become counted levels,
    // so that their days' reports stay as they were. Rows marked "Kassenbuch"
    // by an earlier update are taken once, before this update's data step is
    // written; a payment typed later with such a text stays a payment.
    const QString counted = QStringLiteral("substr(coalesce(BelegNr, ''), 1, 11) = 'Kassastand:'");
    const QString stepDone = QStringLiteral("EXISTS (SELECT 1 FROM Einstellungen WHERE "
                                            "CAST(coalesce(Datenstand, '0') AS INTEGER) >= %1)")
                                 .arg(kDataStep);
    if (!db::ExecuteUpdate(connection, QStringLiteral("UPDATE Barzahlung SET Buchungsart = ? WHERE %1 AND "
                                                      "(coalesce(Buchungsart, '') = '' OR "
                                                      "(Buchungsart = 'Kassenbuch' AND NOT %2))")
                                           .arg(counted, stepDone),
                           {kCountedLevelKind})
        || !db::ExecuteUpdate(connection, QStringLiteral("UPDATE Einstellungen SET Datenstand = ? WHERE "
                                                         "CAST(coalesce(Datenstand, '0') AS INTEGER) < %1")
                                              .arg(kDataStep),
                              {QString::number(kDataStep)}))
        return stop();
    if (!db::ExecuteUpdate(connection,
                           QStringLiteral("UPDATE Barzahlung SET Buchungsart = 'Kassenbuch' "
                                          "WHERE coalesce(Buchungsart, '') = '' AND NOT EXISTS "
                                          "(SELECT 1 FROM Barverkauf_Head h WHERE h.BelegNr = Barzahlung.BelegNr)")))
        return stop();
    // Every row of each cash sale that still has an unmarked row, with the
    // sale (its first head row, should the number stand twice).
    db::Query query = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT b.rowid, b.BelegNr, b.Datum, b.Zahlungsart, b.Zahlungsbetrag, "
                       "coalesce(b.Buchungsart, ''), h.Datum, h.ZK, h.Inklusive FROM Barzahlung b "
                       "JOIN Barverkauf_Head h ON h.rowid = "
                       "(SELECT min(rowid) FROM Barverkauf_Head WHERE BelegNr = b.BelegNr) "
                       "WHERE b.BelegNr IN (SELECT BelegNr FROM Barzahlung WHERE coalesce(Buchungsart, '') = '') "
                       "ORDER BY b.BelegNr, b.rowid"));
    std::vector<CashRowDecision> decisions;
    QString number;
    ReceiptFacts receipt;
    std::vector<NamedCashRow> rows;
    std::vector<QStringList> shown; // date, text, amount of each doubtful row
    const auto decide = [&] {
        for (const CashRowDecision& decision : DecideReceiptRows(receipt, rows)) {
            decisions.push_back(decision);
            if (!decision.doubtful)
                continue;
            for (const NamedCashRow& row : rows)
                if (row.rowid == decision.rowid)
                    shown.push_back({row.datum, number, row.amount.ToText(2)});
        }
        rows.clear();
    };
    while (query.NextRow()) {
        if (query.ColumnText(1) != number || rows.empty()) {
            if (!rows.empty())
                decide();
            number = query.ColumnText(1);
            receipt = {query.ColumnText(6), query.ColumnText(7), platform::Money::ReadStored(query.ColumnText(8))};
        }
        rows.push_back({query.ColumnText(0).toLongLong(), query.ColumnText(2), query.ColumnText(3),
                        platform::Money::ReadStored(query.ColumnText(4)), query.ColumnText(5)});
    }
    if (!query.ok())
        return stop();
    query = db::Query();
    if (!rows.empty())
        decide();
    db::Statement mark = db::PrepareStatement(connection, QStringLiteral("UPDATE Barzahlung SET Buchungsart = ? WHERE rowid = ?"));
    if (!mark.ok())
        return stop();
    for (const CashRowDecision& decision : decisions) {
        if (!mark.Run({decision.payment ? QStringLiteral("Beleg") : QStringLiteral("Kassenbuch"),
                       QString::number(decision.rowid)}))
            return stop();
    }
    for (const QStringList& row : shown)
        result.doubtfulCashRows << row.join(QStringLiteral("  "));
    if (!shown.empty()) {
        constexpr qsizetype kListed = 20;
        QString text = QStringLiteral("Diese Kassenbuch-Buchungen tragen als Text die Nummer eines Barverkaufs vom "
                                      "selben Tag, übersteigen aber dessen Summe; sie wurden als Kassenbuch-Buchungen "
                                      "übernommen:")
                       + kMessageLineBreak + result.doubtfulCashRows.mid(0, kListed).join(kMessageLineBreak);
        if (result.doubtfulCashRows.size() > kListed)
            text += kMessageLineBreak + QStringLiteral("… und %1 weitere").arg(result.doubtfulCashRows.size() - kListed);
        text += kMessageLineBreak + QStringLiteral("Bitte prüfen Sie sie im Kassenbuch.");
        report.Message(text, QStringLiteral("Vendrana"), MessageKind::Warning);
    }
    return true;
}

// The indexes the start-up notes read through, so that the program's first
// figures come from the rows they concern and not from a pass over every
// document: the heads of a day (the turnover of the last business day), the
// open invoices (the overdue invoices) and the articles that keep a minimum
// stock. Unlike the key indexes they are not unique; an older database gets
// them on its next update.
struct PlainIndex {
    const char* name;
    const char* table;
    const char* column;
};
const PlainIndex kStartupNoteIndexes[] = {
    {"Index_RE_Datum", "Rechnung_Head", "Datum"},
    {"Index_RE_Status", "Rechnung_Head", "Status"},
    {"Index_BV_Datum", "Barverkauf_Head", "Datum"},
    {"Index_Art_Mindestbestand", "Artikel", "Mindestbestand"},
};

// False after a real failure (shown; the run stops).
bool ApplyStartupNoteIndexes(int connection, SetupReport& report, MigrationResult& result)
{
    for (const PlainIndex& index : kStartupNoteIndexes) {
        const QString name = QString::fromLatin1(index.name);
        if (db::ExecuteUpdate(connection, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2(%3)")
                                              .arg(name, QString::fromLatin1(index.table),
                                                   QString::fromLatin1(index.column))))
            continue;
        StopOnFailure(QStringLiteral("Der Index ") + name + QStringLiteral(" der Tabelle ")
                          + QString::fromLatin1(index.table) + QStringLiteral(" konnte nicht angelegt werden"),
                      db::LastDatabaseError(connection), report, result);
        return false;
    }
    return true;
}

// The indexes that keep the document lists quick: an existing database gets
// them on its update, a new one with its tables.
bool ApplyListIndexes(int connection, SetupReport& report, MigrationResult& result)
{
    for (const ListIndexDefinition& index : ListIndexes()) {
        if (db::ExecuteUpdate(connection, CreateListIndexStatement(index))) {
            result.createdListIndexes << index.name;
            continue;
        }
        const QString error = db::LastDatabaseError(connection);
        if (FailedAsExisting(error))
            continue;
        StopOnFailure(QStringLiteral("Der Index ") + index.name + QStringLiteral(" der Tabelle ") + index.table
                          + QStringLiteral(" konnte nicht angelegt werden"),
                      error, report, result);
        return false;
    }
    return true;
}

// The decimals a stored figure is written with ("2.50": 2, "2,5": 1).
int DecimalsOf(const QString& text)
{
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.indexOf(QLatin1Char(','));
    return point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(text.trimmed().size() - point - 1, 9));
}

// One row per article and storage place. An older release could hold a
// place of an article in several rows, and its bookings and checks read
// only one of them: the rows of each place are made one (their stocks
// summed into the first row, the others deleted), and the unique index
// `Lagerplatz_Artikel` keeps it so. All in one transaction: a failure
// leaves the rows as they were and ends the run.
bool MergeStoragePlaces(int connection, SetupReport& report, MigrationResult& result)
{
    const QString indexName = QStringLiteral("Lagerplatz_Artikel");
    const bool committed = db::RunInTransaction(connection, [&] {
        struct PlaceRows {
            std::vector<QString> rowids;
            platform::Money sum;
            int decimals = 0;
        };
        std::map<std::pair<QString, QString>, PlaceRows> places;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT p.rowid, p.Artikelnummer, p.Lagerbezeichnung, p.Lagerstand_U FROM Lagerplatz p "
                               "JOIN (SELECT Artikelnummer, Lagerbezeichnung FROM Lagerplatz "
                               "WHERE Artikelnummer IS NOT NULL AND Lagerbezeichnung IS NOT NULL "
                               "GROUP BY Artikelnummer, Lagerbezeichnung HAVING COUNT(*) > 1) d "
                               "ON d.Artikelnummer = p.Artikelnummer AND d.Lagerbezeichnung = p.Lagerbezeichnung "
                               "ORDER BY p.rowid"));
            while (q.NextRow()) {
                PlaceRows& rows = places[{q.ColumnText(1), q.ColumnText(2)}];
                rows.rowids.push_back(q.ColumnText(0));
                const QString stock = q.ColumnText(3);
                const platform::Money value = platform::Money::ReadStored(stock);
                if (value.IsValid())
                    rows.sum += value;
                rows.decimals = std::max(rows.decimals, DecimalsOf(stock));
            }
            if (!q.ok())
                return false;
        }
        for (const auto& [key, rows] : places) {
            if (!db::ExecuteUpdate(connection,
                                   QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)"),
                                   {rows.sum.ToText(rows.decimals), rows.rowids.front()}))
                return false;
            for (size_t i = 1; i < rows.rowids.size(); ++i)
                if (!db::ExecuteUpdate(connection, QStringLiteral("DELETE FROM Lagerplatz WHERE rowid = CAST(? AS INTEGER)"),
                                       {rows.rowids[i]}))
                    return false;
            result.mergedStoragePlaces << key.first + QLatin1Char('/') + key.second;
        }
        // The index of an older run is not unique: it makes way for one that is.
        bool ok = true;
        const QString existing = db::QueryValue(
            connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
            {indexName}, QString(), &ok);
        if (!ok)
            return false;
        if (existing.contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
            return true;
        if (!existing.isEmpty() && !db::ExecuteUpdate(connection, QStringLiteral("DROP INDEX ") + indexName))
            return false;
        return db::ExecuteUpdate(connection, QStringLiteral("CREATE UNIQUE INDEX ") + indexName
                                                 + QStringLiteral(" ON Lagerplatz(Artikelnummer, Lagerbezeichnung)"));
    });
    if (committed)
        return true;
    StopOnFailure(QStringLiteral("Die Lagerplätze der Tabelle Lagerplatz konnten nicht zusammengeführt werden"),
                  db::LastDatabaseError(connection), report, result);
    result.mergedStoragePlaces.clear();
    return false;
}

// The program's triggers (the change marks of the document heads, the cash
// level handed on by a deleted first cash row): a new database gets them with its tables, an older one on its update. A trigger
// stored with another text (an older release's) is dropped and created
// anew; one stored as it is written here is left alone.
bool ApplyProgramTriggers(int connection, SetupReport& report, MigrationResult& result)
{
    for (const TriggerDefinition& trigger : ProgramTriggers()) {
        bool ok = true;
        const QString stored = db::QueryValue(
            connection, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE"),
            {trigger.name}, QString(), &ok);
        if (ok && stored == trigger.statement)
            continue;
        if (ok && (stored.isEmpty() || db::ExecuteUpdate(connection, QStringLiteral("DROP TRIGGER ") + trigger.name))
            && db::ExecuteUpdate(connection, trigger.statement))
            continue;
        StopOnFailure(trigger.failure, db::LastDatabaseError(connection), report, result);
        return false;
    }
    return true;
}

} // namespace

namespace {

// The highest invoice and cash-sale number given, for a database of a
// release that did not keep it (the column just added, empty): the highest
// plain number stored, or the counter when it stands higher (this kind's
// counter never went back below a number given). A database that keeps it
// (a new one starts at 0) is left alone.
bool FillIssuedNumbers(int connection, SetupReport& report, MigrationResult& result)
{
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable()) {
        if (!vendrana::DeletedNumberNeverGivenAgain(info.kind))
            continue;
        const QString sql =
            QStringLiteral("UPDATE Einstellungen SET %1 = max(coalesce(%1, 0), "
                           "coalesce((SELECT max(CAST(BelegNr AS INTEGER)) FROM %3 WHERE BelegNr <> '' "
                           "AND BelegNr NOT GLOB '*[^0-9]*' AND length(BelegNr) <= 18), 0), "
                           "CASE WHEN %2 = '%4' OR length(trim(%2)) > 18 THEN 0 "
                           "ELSE coalesce(CAST(trim(%2) AS INTEGER), 0) END) WHERE %1 IS NULL")
                .arg(info.IssuedColumn(), info.CounterColumn(), info.HeadTable(),
                     QString::fromLatin1(vendrana::ManualNumbering));
        if (!db::ExecuteUpdate(connection, sql)) {
            StopOnFailure(QStringLiteral("Die vergebenen Belegnummern konnten nicht eingerichtet werden"),
                          db::LastDatabaseError(connection), report, result);
            return false;
        }
    }
    return true;
}

// The list keys of every head that has none (all of them on the update of
// a file of a release that did not keep them, the heads an older release
// wrote since on a later one), after the triggers, so that writing them
// raises no document's change mark. The heads are taken by their row
// numbers, `kListKeyFillStep` at a time, each step said with how many heads
// were gone through: the progress window stays drawn and shows the update
// going on.
bool FillListSortKeysOfHeads(int connection, SetupReport& report, MigrationResult& result)
{
    const auto stop = [&](const QString& error) {
        StopOnFailure(QStringLiteral("Die Sortierung der Belegliste konnte nicht eingerichtet werden"), error, report,
                      result);
        return false;
    };
    struct HeadRows {
        QString table;
        QString unknown; // the condition of a head without all its keys
        qint64 first = 0;
        qint64 last = 0;
    };
    std::vector<HeadRows> heads;
    qint64 all = 0;
    for (const vendrana::DocumentKindInfo& info : vendrana::DocumentKindTable()) {
        const std::vector<vendrana::ListSortKey>& keys = vendrana::ListSortKeysOf(info.HeadTable());
        QStringList unknown;
        for (const vendrana::ListSortKey& key : keys)
            unknown << key.keyColumn + QStringLiteral(" IS NULL");
        const QString where = unknown.join(QStringLiteral(" OR "));
        qint64 found[3] = {0, 0, 0};
        const QString asked[3] = {QStringLiteral("COUNT(*)"), QStringLiteral("MIN(rowid)"), QStringLiteral("MAX(rowid)")};
        for (int i = 0; i < 3; ++i) {
            bool ok = true;
            found[i] = db::QueryValue(connection,
                                      QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(asked[i], info.HeadTable(), where),
                                      {}, QString(), &ok)
                           .toLongLong();
            if (!ok)
                return stop(db::LastDatabaseError(connection));
        }
        if (found[0] == 0)
            continue;
        all += found[0];
        heads.push_back({info.HeadTable(), where, found[1], found[2]});
    }
    qint64 done = 0;
    qint64 pending = 0; // heads gone through since the last status line
    for (const HeadRows& head : heads) {
        for (qint64 from = head.first; from <= head.last; from += kListKeyFillStep) {
            const db::Params window{QString::number(from), QString::number(from + kListKeyFillStep - 1)};
            bool ok = true;
            const qint64 taken =
                db::QueryValue(connection,
                               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND rowid BETWEEN ?1 AND ?2")
                                   .arg(head.table, head.unknown),
                               window, QString(), &ok)
                    .toLongLong();
            if (!ok)
                return stop(db::LastDatabaseError(connection));
            for (const vendrana::ListSortKey& key : vendrana::ListSortKeysOf(head.table))
                if (!db::ExecuteUpdate(connection,
                                       vendrana::FillListSortKeySql(head.table, key)
                                           + QStringLiteral(" AND rowid BETWEEN ?1 AND ?2"),
                                       window))
                    return stop(db::LastDatabaseError(connection));
            done = std::min(all, done + taken);
            pending += taken;
            if (pending >= kListKeyFillStep || done == all) {
                pending = 0;
                report.Status(QStringLiteral("Belegliste: %1 von %2 Belegen sortiert")
                                  .arg(done)
                                  .arg(all));
            }
        }
    }
    return true;
}

// The steps of ApplySchema, inside its transaction; result.ok when all ran.
void ApplySchemaSteps(int connection, SetupReport& report, MigrationResult& result)
{
    for (const TableDefinition& table : SchemaTables()) {
        if (db::ExecuteUpdate(connection, CreateTableStatement(table))) {
            result.createdTables << table.name;
            report.StatusAndAdvance(QStringLiteral("Tabelle ") + table.name + QStringLiteral(" angelegt"));
        } else if (const QString error = db::LastDatabaseError(connection); !FailedAsExisting(error)) {
            StopOnFailure(QStringLiteral("Tabelle ") + table.name + QStringLiteral(" konnte nicht angelegt werden"), error,
                          report, result);
            return;
        }
        // On an existing table every column that is there already fails and
        // every missing one is added at the end, in this order.
        for (const QString& column : table.columns) {
            if (db::ExecuteUpdate(connection, AddColumnStatement(table, column))) {
                result.addedColumns << table.name + QLatin1Char('.') + column;
            } else if (const QString error = db::LastDatabaseError(connection); !FailedAsExisting(error)) {
                StopOnFailure(QStringLiteral("Spalte ") + column + QStringLiteral(" der Tabelle ") + table.name
                                  + QStringLiteral(" konnte nicht angelegt werden"),
                              error, report, result);
                return;
            }
        }
        if (!table.uniqueIndex.isEmpty() && !ApplyIndex(connection, table, report, result))
            return;
    }
    report.Phase(QStringLiteral("Datenbank: Indizes werden angelegt …"));
    if (!ApplyStartupNoteIndexes(connection, report, result) || !MergeStoragePlaces(connection, report, result)
        || !ApplyListIndexes(connection, report, result))
        return;
    report.Phase(QStringLiteral("Datenbank: Kassenbuchungen werden eingeordnet …"));
    if (!MarkCashRowKinds(connection, report, result) || !FillSaleGoods(connection, report, result)
        || !FillIssuedNumbers(connection, report, result) || !ApplyProgramTriggers(connection, report, result)
        || !FillListSortKeysOfHeads(connection, report, result))
        return;
    result.ok = true;
}

} // namespace

MigrationResult ApplySchema(int connection, SetupReport& report)
{
    // One transaction: a run that fails or is killed half-way leaves the
    // database as it was, never new columns without their rows' values for
    // a new program to work on. Inside a caller's transaction it joins that.
    MigrationResult result;
    bool begun = false;
    const bool committed = db::RunInTransaction(connection, [&] {
        begun = true;
        ApplySchemaSteps(connection, report, result);
        return result.ok;
    });
    if (!begun) {
        StopOnFailure(QStringLiteral("Die Datenbank kann nicht geändert werden"), db::LastDatabaseError(connection),
                      report, result);
        return result;
    }
    if (!committed && result.ok)
        StopOnFailure(QStringLiteral("Die Änderungen der Datenbank konnten nicht gespeichert werden"),
                      db::LastDatabaseError(connection), report, result);
    return result;
}

} // namespace setup::schema
