/*
 * Reads and writes code-table rows with SQL built from a CodeTableDesign. Table, key and value
 * column names are spliced into the SQL, while values go in as bound parameters. ReadCodeTableRow
 * finds a row by the key rule SameKey, not by SQL equality. InsertCodeTableRow calls it inside its
 * own transaction to refuse a key already stored under another spelling. UpdateCodeTableRow hands
 * the change to SaveShownRecord and copies that outcome into a CodeTableWrite.
 */
#include "app/masterdata/code_tables_store.h"
#include "app/base/keys.h"

#include "platform/db/database.h"

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {
QString Latin(const char* text)
{
    return QString::fromLatin1(text);
}

QStringList ValueColumns(const CodeTableDesign& design)
{
    QStringList columns;
    for (const CodeTableValueField& field : design.values)
        columns << Latin(field.column);
    return columns;
}
} // namespace

CodeTableKeys ReadCodeTableKeys(const CodeTableDesign& design, int connection)
{
    CodeTableKeys result;
    // Returns the keys in rowid order.
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(Latin(design.keyColumn), Latin(design.tableName)));
    while (q.NextRow())
        result.keys << q.ColumnText(0);
    db::TakeOutcome(q, result);
    return result;
}

CodeTableRow ReadCodeTableRow(const CodeTableDesign& design, const QString& key, int connection)
{
    CodeTableRow result;
    const QStringList columns = ValueColumns(design);
    // The key as typed, else the one that is the same by the key rule ("g1"
    // finds "G1"): the tables hold a few dozen rows.
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1 <> ?, rowid")
                                        .arg(Latin(design.keyColumn), columns.join(QStringLiteral(", ")),
                                             Latin(design.tableName)),
                                    {key});
    while (q.NextRow()) {
        if (!SameKey(q.ColumnText(0), key))
            continue;
        result.found = true;
        result.key = q.ColumnText(0);
        for (int c = 0; c < columns.size(); ++c)
            result.values << q.ColumnText(c + 1);
        break;
    }
    // A failed query clears found, so a partial read never counts as a hit.
    if (!db::TakeOutcome(q, result))
        result.found = false;
    return result;
}

CodeTableWrite InsertCodeTableRow(const CodeTableDesign& design, const QString& key, const QStringList& values,
                                  int connection)
{
    CodeTableWrite result;
    const QStringList columns = ValueColumns(design);
    // The key's mark and parameter come first, then one per value column, and a missing value
    // binds an empty string. For payment terms this gives four marks.
    QStringList marks{QStringLiteral("?")};
    db::Params params{key};
    for (int c = 0; c < columns.size(); ++c) {
        marks << QStringLiteral("?");
        params << (c < values.size() ? values.at(c) : QString());
    }
    result.sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                     .arg(Latin(design.tableName), Latin(design.keyColumn), columns.join(QStringLiteral(", ")),
                          marks.join(QStringLiteral(", ")));
    const bool committed = db::RunInTransaction(connection, [&] {
        // By the key rule ("obst" is a stored "OBST"), which the unique
        // index of the key does not know.
        CodeTableRow stored = ReadCodeTableRow(design, key, connection);
        if (!stored.ok) {
            result.error = stored.error;
            return false;
        }
        // A row matching by the key rule is a refusal. It is handed back as madeElsewhere with
        // outcome Made, and nothing is inserted.
        if (stored.found) {
            result.madeElsewhere = std::move(stored);
            result.shownOutcome = ShownRecordOutcome::Made;
            return false;
        }
        if (!db::ExecuteUpdate(connection, result.sql, params)) {
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        return true;
    });
    db::TakeCommit(committed, connection, result);
    // A refusal is not a fault, so any error text taken from the rolled-back commit is dropped.
    if (result.madeElsewhere)
        result.error.clear();
    return result;
}

// Maps each value column to its typed value; a value that is not there becomes an empty string.
RecordValues CodeTableRecord(const CodeTableDesign& design, const QStringList& values)
{
    RecordValues record;
    const QStringList columns = ValueColumns(design);
    for (int c = 0; c < columns.size(); ++c)
        record[columns.at(c)] = c < values.size() ? values.at(c) : QString();
    return record;
}

// SaveShownRecord compares the row with what was shown. ok is true only when its outcome is
// Written.
CodeTableWrite UpdateCodeTableRow(const CodeTableDesign& design, const QString& key, const ShownRecord& shown,
                                  const QStringList& values, int connection)
{
    CodeTableWrite result;
    const ShownRecordWrite write = SaveShownRecord(connection, Latin(design.tableName),
                                                   KeyOf(Latin(design.keyColumn), key), shown, CodeTableRecord(design, values));
    result.ok = write.outcome == ShownRecordOutcome::Written;
    result.error = write.error;
    result.sql = write.sql;
    result.shownOutcome = write.outcome;
    result.changed = write.changed;
    result.clashing = write.clashing;
    return result;
}

} // namespace vendrana::masterdata
