#include "setup/schema/schema_migration.h"

#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"

#include <utility>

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

void ApplyIndex(int connection, const TableDefinition& table, SetupReport& report, MigrationResult& result)
{
    if (db::ExecuteUpdate(connection, CreateIndexStatement(table))) {
        result.createdIndexes << table.uniqueIndex;
        report.StatusAndAdvance(table.uniqueIndex + QStringLiteral(" angelegt"));
        return;
    }
    const QString error = db::LastDatabaseError(connection);
    // An index that is there already is the normal case of every later run.
    // Without an open database, or without the table, there is nothing to
    // report here either. What is left is an existing table whose keys are
    // not unique: the database would silently stay without its guard.
    bool tableOk = false;
    bool indexOk = false;
    const bool tableExists = CatalogueHas(connection, QStringLiteral("table"), table.name, &tableOk);
    const bool indexExists = CatalogueHas(connection, QStringLiteral("index"), table.uniqueIndex, &indexOk);
    if (!tableOk || !indexOk || !tableExists || indexExists)
        return;
    IndexFailure failure{table.name, table.uniqueIndex, table.keyColumn, DuplicateKeys(connection, table), error};
    ReportIndexFailure(failure, report);
    result.failedIndexes.push_back(std::move(failure));
}

} // namespace

MigrationResult ApplySchema(int connection, SetupReport& report)
{
    MigrationResult result;
    for (const TableDefinition& table : SchemaTables()) {
        if (db::ExecuteUpdate(connection, CreateTableStatement(table))) {
            result.createdTables << table.name;
            report.StatusAndAdvance(QStringLiteral("Tabelle ") + table.name + QStringLiteral(" angelegt"));
        }
        // On an existing table every column that is there already fails and
        // every missing one is added at the end, in this order.
        for (const QString& column : table.columns) {
            if (db::ExecuteUpdate(connection, AddColumnStatement(table, column)))
                result.addedColumns << table.name + QLatin1Char('.') + column;
        }
        if (!table.uniqueIndex.isEmpty())
            ApplyIndex(connection, table, report, result);
    }
    return result;
}

} // namespace setup::schema
