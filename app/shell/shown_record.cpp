/*
 * Checks a master-data row against what a window showed before saving or deleting it. The row is
 * read again by its key and compared with the window's snapshot and the typed values; only then is
 * an UPDATE or DELETE limited to that key issued. WriteShownRecord and
 * CheckShownRecordBeforeDelete run inside the caller's transaction, while SaveShownRecord opens
 * its own. Every path reports through ShownRecordWrite: the outcome, the error, the statement text
 * and the row as read.
 */
#include "app/shell/shown_record.h"

#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "platform/db/stored_text.h"

namespace vendrana {

namespace db = platform::db;

namespace {
// " WHERE a = ? AND b = ?" for the key's columns ("" for none).
QString KeyCondition(const RecordKey& key)
{
    // Plain key columns become "column = ?"; columns in sameKeyColumns take their condition text
    // from db::SameKeySql. With no key columns the statement gets no WHERE at all, for a table of
    // one row.
    QStringList terms;
    for (const QString& column : key.columns)
        terms << (key.sameKeyColumns.contains(column) ? db::SameKeySql(column) : column + QStringLiteral(" = ?"));
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

db::Params KeyParams(const RecordKey& key)
{
    db::Params params;
    for (const QString& value : key.values)
        params << value;
    return params;
}
} // namespace

ShownRecordComparison CompareWithShown(const ShownRecord& shown, const RecordValues& typed, const RecordValues& now)
{
    ShownRecordComparison result;
    // A typed column is left out when it was shown and equals the shown form; otherwise it is a
    // user change. It clashes only if the row changed since it was taken up (stored differs from
    // now) and the typed value's stored form differs from now. For example, stored "10" and now
    // "12" mark a change elsewhere, which clashes unless StoredText of the typed value is "12".
    for (const auto& [column, value] : typed) {
        bool wasShown = false;
        const QString shownValue = ValueOf(shown.shown, column, &wasShown);
        if (wasShown && value == shownValue)
            continue;
        result.changed << column;
        const QString nowValue = ValueOf(now, column);
        const bool changedElsewhere = ValueOf(shown.stored, column) != nowValue;
        // The same value typed here and stored there is no clash.
        if (changedElsewhere && db::StoredText(value) != nowValue)
            result.clashing << column;
    }
    return result;
}

StoredRecordRead ReadStoredRecord(int connection, const QString& table, const RecordKey& key, const QStringList& columns)
{
    StoredRecordRead read;
    // Table and column names go into the statement text; only the key values are bound.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT %1 FROM %2%3 LIMIT 1").arg(columns.join(QStringLiteral(", ")), table, KeyCondition(key)),
        KeyParams(key));
    // A missing row leaves found false and values empty; ok and error are left to db::TakeOutcome.
    if (q.NextRow()) {
        read.found = true;
        for (int c = 0; c < columns.size(); ++c)
            read.values[columns.at(c)] = q.ColumnText(c);
    }
    db::TakeOutcome(q, read);
    return read;
}

namespace {
QStringList ColumnsOf(const RecordValues& values)
{
    QStringList columns;
    for (const auto& entry : values)
        columns << entry.first;
    return columns;
}

// The row as stored now into `result.now`; false when there is nothing to
// compare: the read failed (`result.error`) or the row is gone (`Gone`).
bool ReadRowNow(int connection, const QString& table, const RecordKey& key, const QStringList& columns,
                ShownRecordWrite& result)
{
    const StoredRecordRead now = ReadStoredRecord(connection, table, key, columns);
    // A failed read keeps the default outcome Failed, with the read's error; a missing row is Gone
    // with no error.
    if (!now.ok) {
        result.error = now.error;
        return false;
    }
    if (!now.found) {
        result.outcome = ShownRecordOutcome::Gone;
        return false;
    }
    result.now = now.values;
    return true;
}

// Runs `result.sql` on the one row it names: Written when it changed it,
// Gone when the row went meanwhile, Failed with the database's reason.
void RunOnTheRow(int connection, const db::Params& params, ShownRecordWrite& result)
{
    switch (db::ExecuteUpdateOfOneRow(connection, result.sql, params)) {
    case db::RowUpdate::Changed:
        result.outcome = ShownRecordOutcome::Written;
        break;
    case db::RowUpdate::NoRowChanged:
        result.outcome = ShownRecordOutcome::Gone;
        break;
    case db::RowUpdate::Failed:
        result.outcome = ShownRecordOutcome::Failed;
        result.error = db::LastDatabaseError(connection);
        break;
    }
}
} // namespace

ShownRecordWrite WriteShownRecord(int connection, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                  const RecordValues& typed)
{
    ShownRecordWrite result;
    if (!ReadRowNow(connection, table, key, ColumnsOf(typed), result))
        return result;
    const ShownRecordComparison comparison = CompareWithShown(shown, typed, result.now);
    result.changed = comparison.changed;
    result.clashing = comparison.clashing;
    // Any clash refuses the whole save before SQL is built, so sql stays empty and no column is
    // written.
    if (!comparison.clashing.isEmpty()) {
        result.outcome = ShownRecordOutcome::Clashing;
        return result;
    }
    // No user change counts as Written without touching the database.
    if (comparison.changed.isEmpty()) {
        result.outcome = ShownRecordOutcome::Written;
        return result;
    }
    QStringList sets;
    db::Params params;
    // SET values are bound before the key values to follow placeholder order. For example, changed
    // {"Name","Ort"} with key Nummer gives "UPDATE t SET Name = ?, Ort = ? WHERE Nummer = ?",
    // bound with the typed Name, the typed Ort, then the key value.
    for (const QString& column : comparison.changed) {
        sets << column + QStringLiteral(" = ?");
        params << ValueOf(typed, column);
    }
    params << KeyParams(key);
    result.sql = QStringLiteral("UPDATE %1 SET %2%3").arg(table, sets.join(QStringLiteral(", ")), KeyCondition(key));
    RunOnTheRow(connection, params, result);
    return result;
}

ShownRecordWrite RefuseRowMadeMeanwhile(int connection, const QString& table, const RecordKey& key,
                                        const RecordValues& typed)
{
    ShownRecordWrite result;
    const StoredRecordRead now = ReadStoredRecord(connection, table, key, ColumnsOf(typed));
    if (!now.ok) {
        result.error = now.error;
        return result;
    }
    // No row under the key lets the insert go ahead; nothing is written here.
    if (!now.found) {
        result.outcome = ShownRecordOutcome::Written;
        return result;
    }
    result.outcome = ShownRecordOutcome::Made;
    result.now = now.values;
    // Empty typed fields are skipped. Only filled ones whose stored form differs from the row
    // count as changed.
    for (const auto& [column, value] : typed)
        if (!value.isEmpty() && db::StoredText(value) != ValueOf(now.values, column))
            result.changed << column;
    return result;
}

ShownRecordWrite SaveShownRecord(int connection, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                 const RecordValues& typed)
{
    return SaveShownRecord(connection, table, key, shown, typed, [] { return true; });
}

ShownRecordWrite SaveShownRecord(int connection, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                 const RecordValues& typed, const std::function<bool()>& mayWrite)
{
    ShownRecordWrite write;
    // Only a Written outcome returns true and commits. mayWrite refusing leaves write at its
    // default Failed with an empty error.
    const bool committed = db::RunInTransaction(connection, [&] {
        if (!mayWrite())
            return false;
        write = WriteShownRecord(connection, table, key, shown, typed);
        return write.outcome == ShownRecordOutcome::Written;
    });
    // Written but not committed becomes Failed with the connection's last error. A Failed outcome
    // without an error, for example after mayWrite refused, is given that error too.
    if (!committed && write.outcome == ShownRecordOutcome::Written) {
        write.outcome = ShownRecordOutcome::Failed;
        write.error = db::LastDatabaseError(connection);
    } else if (write.outcome == ShownRecordOutcome::Failed && write.error.isEmpty()) {
        write.error = db::LastDatabaseError(connection);
    }
    return write;
}

ShownRecordWrite CheckShownRecordBeforeDelete(int connection, const QString& table, const RecordKey& key,
                                              const RecordValues& shown, const RenderAsShown& asShown)
{
    ShownRecordWrite result;
    if (!ReadRowNow(connection, table, key, ColumnsOf(shown), result))
        return result;
    const RecordValues rendered = asShown ? asShown(result.now) : result.now;
    // A value the window shows as typed ("€") counts as its stored form.
    for (const auto& [column, value] : shown)
        if (const QString now = ValueOf(rendered, column); now != value && now != db::StoredText(value))
            result.clashing << column;
    result.outcome = result.clashing.isEmpty() ? ShownRecordOutcome::Written : ShownRecordOutcome::Clashing;
    return result;
}

ShownRecordWrite DeleteShownRecord(int connection, const QString& table, const RecordKey& key, const RecordValues& shown,
                                   const RenderAsShown& asShown)
{
    ShownRecordWrite result = CheckShownRecordBeforeDelete(connection, table, key, shown, asShown);
    // Gone, Clashing or Failed returns without a DELETE, and sql stays empty.
    if (result.outcome != ShownRecordOutcome::Written)
        return result;
    result.sql = QStringLiteral("DELETE FROM %1%2").arg(table, KeyCondition(key));
    RunOnTheRow(connection, KeyParams(key), result);
    return result;
}

RecordValues StoredWithChanges(const RecordValues& now, const RecordValues& typed, const QStringList& changed)
{
    // Columns not in changed keep the stored value; a changed column missing from typed becomes
    // "".
    RecordValues result = now;
    for (const QString& column : changed)
        result[column] = ValueOf(typed, column);
    return result;
}

} // namespace vendrana
