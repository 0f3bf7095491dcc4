#include "app/shell/data_transfer_store.h"

#include "app/shell/data_transfer_rules.h"
#include "platform/db/database.h"
#include "platform/os/text_files.h"

#include <QSet>
#include <algorithm>

namespace vendrana::transfer {

namespace db = platform::db;
namespace os = platform::os;

namespace {
constexpr int kExportFile = 49;
constexpr int kImportFile = 46;
// Rows per multi-row insert; keeps the bound values well below SQLite's limit.
constexpr int kMaxValuesPerInsert = 900;

QString JoinQuoted(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QuoteName(name));
    return quoted.join(QLatin1Char(','));
}

// The catalogue's own spelling of `table` when it is offered, else empty.
QString OfferedTable(int connection, const QString& table, bool mayManageUsers, QString* error)
{
    const NamesRead tables = ReadOfferedTables(connection, mayManageUsers);
    if (!tables.ok) {
        *error = tables.error;
        return {};
    }
    for (const QString& name : tables.names)
        if (name == table)
            return name;
    *error = QStringLiteral("Tabelle ") + table + QStringLiteral(" ist nicht verfügbar");
    return {};
}

bool AllTransferColumns(int connection, const QString& table, const QStringList& columns, bool mayManageUsers,
                        QString* error)
{
    const NamesRead known = ReadTransferColumns(connection, table, mayManageUsers);
    if (!known.ok) {
        *error = known.error;
        return false;
    }
    if (columns.isEmpty()) {
        *error = QStringLiteral("Keine Datenfelder ausgewählt");
        return false;
    }
    for (const QString& column : columns)
        if (!known.names.contains(column)) {
            *error = QStringLiteral("Datenfeld ") + column + QStringLiteral(" gibt es in ") + table +
                     QStringLiteral(" nicht");
            return false;
        }
    return true;
}
} // namespace

NamesRead ReadOfferedTables(int connection, bool mayManageUsers)
{
    NamesRead read;
    db::Query q =
        db::QueryDatabase(connection, QStringLiteral("Select name FROM sqlite_master WHERE type='table' ORDER BY name"));
    QStringList all;
    while (q.NextRow())
        all.append(q.ColumnText(0));
    if (!q.ok()) {
        read.ok = false;
        read.error = q.error();
        return read;
    }
    read.names = OfferedTables(all, mayManageUsers);
    return read;
}

NamesRead ReadTransferColumns(int connection, const QString& table, bool mayManageUsers)
{
    NamesRead read;
    const NamesRead tables = ReadOfferedTables(connection, mayManageUsers);
    if (!tables.ok)
        return tables;
    if (!tables.names.contains(table))
        return read;
    for (const QString& column : db::ColumnNames(connection, table))
        if (!IsWithheldColumn(table, column))
            read.names.append(column);
    return read;
}

QString TemplateTableName(TemplateTable which)
{
    return which == TemplateTable::Export ? QStringLiteral("Datenexport") : QStringLiteral("Datenimport");
}

TemplatesRead ReadTemplates(int connection, TemplateTable which)
{
    TemplatesRead read;
    db::Query q = db::QueryDatabase(connection, QStringLiteral("select Bezeichnung, Tabelle, Datenfelder from ") +
                                                    TemplateTableName(which));
    while (q.NextRow())
        read.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
    if (!q.ok()) {
        read.ok = false;
        read.error = q.error();
    }
    return read;
}

TemplatesRead ReadTemplate(int connection, TemplateTable which, const QString& name)
{
    TemplatesRead read;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("select Bezeichnung, Tabelle, Datenfelder from ") +
                                        TemplateTableName(which) + QStringLiteral(" where Bezeichnung = ?"),
                                    {name});
    while (q.NextRow())
        if (q.ColumnText(0) == name)
            read.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
    if (!q.ok()) {
        read.ok = false;
        read.error = q.error();
    }
    return read;
}

Write InsertTemplate(int connection, TemplateTable which, const TemplateRow& row)
{
    Write w;
    w.sql = QStringLiteral("INSERT INTO ") + TemplateTableName(which) +
            QStringLiteral(" (Bezeichnung, Tabelle, Datenfelder) VALUES (?, ?, ?)");
    w.ok = db::ExecuteUpdate(connection, w.sql, {row.name, row.table, row.fields});
    if (!w.ok)
        w.error = db::LastDatabaseError(connection);
    return w;
}

Write UpdateTemplate(int connection, TemplateTable which, const TemplateRow& row)
{
    Write w;
    w.sql = QStringLiteral("UPDATE ") + TemplateTableName(which) +
            QStringLiteral(" SET Tabelle = ?, Datenfelder = ? WHERE Bezeichnung = ?");
    const db::RowUpdate result = db::ExecuteUpdateOfOneRow(connection, w.sql, {row.table, row.fields, row.name});
    w.ok = result == db::RowUpdate::Changed;
    if (!w.ok)
        w.error = db::LastDatabaseError(connection);
    return w;
}

QStringList TemplateFieldNames(const QString& fields)
{
    QStringList names;
    for (QString part : fields.split(QLatin1Char('*'), Qt::SkipEmptyParts)) {
        part.remove(QLatin1Char('\r'));
        part.remove(QLatin1Char('\n'));
        names.append(part);
    }
    return names;
}

ExportResult ExportTableToFile(int connection, const QString& table, const QStringList& columns, const QString& path,
                         bool mayManageUsers, const Progress& progress)
{
    ExportResult result;
    const QString name = OfferedTable(connection, table, mayManageUsers, &result.error);
    if (name.isEmpty() || !AllTransferColumns(connection, name, columns, mayManageUsers, &result.error)) {
        result.failure = ExportFailure::NotOffered;
        return result;
    }
    bool ok = true;
    result.total =
        db::QueryValue(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(name), {}, QStringLiteral("0"), &ok)
            .toInt();
    if (!ok) {
        result.failure = ExportFailure::Query;
        result.error = db::LastDatabaseError(connection);
        return result;
    }
    if (progress)
        progress(0, result.total);
    if (path.isEmpty() || !os::CreateFileForWriting(kExportFile, path)) {
        result.failure = ExportFailure::File;
        return result;
    }
    QStringList header;
    for (const QString& column : columns)
        header.append(FlattenValue(column));
    bool written = os::WriteTextLine(kExportFile, header.join(QLatin1Char(';')));

    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT ") + JoinQuoted(columns) +
                                                    QStringLiteral(" FROM ") + QuoteName(name));
    QStringList values;
    const int count = static_cast<int>(columns.size());
    while (written && q.NextRow()) {
        values.clear();
        for (int i = 0; i < count; ++i)
            values.append(q.ColumnText(i));
        written = os::WriteTextLine(kExportFile, EncodeLine(values));
        ++result.written;
        if (progress)
            progress(result.written, std::max(result.total, result.written));
    }
    const bool closed = os::CloseFileNumber(kExportFile);
    if (!q.ok()) {
        result.failure = ExportFailure::Query;
        result.error = q.error();
    } else if (!written || !closed) {
        result.failure = ExportFailure::File;
    }
    return result;
}

ImportFile ReadImportFile(const QString& path, const QStringList& chosen)
{
    ImportFile file;
    if (path.isEmpty() || !os::OpenFileForReading(kImportFile, path))
        return file;
    file.opened = true;
    QString header = os::ReadTextLine(kImportFile);
    file.header = ParseHeader(header);
    file.headerLine = file.header.join(QLatin1Char(';'));
    if (file.header != chosen) {
        os::CloseFileNumber(kImportFile);
        return file;
    }
    const int n = static_cast<int>(file.header.size());
    int lineNumber = 1;
    while (!os::AtEndOfFile(kImportFile)) {
        const QString line = os::ReadTextLine(kImportFile);
        ++lineNumber;
        // Empty lines (such as one at the very end) carry no record.
        if (line.isEmpty())
            continue;
        ParsedLine parsed = ParseLine(line, n);
        if (!parsed.ok) {
            file.failedLine = lineNumber;
            file.problem = parsed.problem;
            file.records.clear();
            break;
        }
        file.records.push_back(std::move(parsed.fields));
    }
    os::CloseFileNumber(kImportFile);
    return file;
}

namespace {
bool ReadExistingKeys(int connection, const QString& table, const QString& keyColumn, QSet<QString>* keys,
                      QString* error)
{
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT ") + QuoteName(keyColumn) +
                                                    QStringLiteral(" FROM ") + QuoteName(table));
    while (q.NextRow())
        keys->insert(q.ColumnText(0));
    if (!q.ok()) {
        *error = q.error();
        return false;
    }
    return true;
}
} // namespace

MarksRead ReadImportMarks(int connection, const QString& table, const QStringList& header,
                          const std::vector<QStringList>& records)
{
    MarksRead read;
    read.existing.assign(records.size(), false);
    if (!ImportLooksUpKey(table) || header.isEmpty())
        return read;
    QSet<QString> keys;
    if (!ReadExistingKeys(connection, table, header[0], &keys, &read.error)) {
        read.ok = false;
        return read;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        read.existing[i] = !records[i].isEmpty() && keys.contains(records[i][0]);
    return read;
}

ImportResult ImportRecords(int connection, const QString& table, const QStringList& header,
                           const std::vector<QStringList>& records, bool mayManageUsers, const Progress& progress)
{
    ImportResult result;
    const QString name = OfferedTable(connection, table, mayManageUsers, &result.error);
    if (name.isEmpty() || !AllTransferColumns(connection, name, header, mayManageUsers, &result.error))
        return result;
    const int n = static_cast<int>(header.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].size() != n) {
            result.failedRecord = static_cast<int>(i);
            result.error = QStringLiteral("falsche Anzahl Datenfelder");
            return result;
        }
    const int total = static_cast<int>(records.size());
    const bool lookUp = ImportLooksUpKey(name);
    const QString insertHead = QStringLiteral("INSERT INTO ") + QuoteName(name) + QStringLiteral(" (") +
                               JoinQuoted(header) + QStringLiteral(") VALUES ");
    QString oneRow = QStringLiteral("(");
    for (int i = 0; i < n; ++i)
        oneRow += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    oneRow += QLatin1Char(')');
    QString update;
    if (n > 1) {
        QStringList sets;
        for (int i = 1; i < n; ++i)
            sets.append(QuoteName(header[i]) + QStringLiteral(" = ?"));
        update = QStringLiteral("UPDATE ") + QuoteName(name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE ") + QuoteName(header[0]) + QStringLiteral(" = ?");
    }
    const int rowsPerInsert = std::max(1, kMaxValuesPerInsert / n);

    const bool committed = db::RunInTransaction(connection, [&] {
        QSet<QString> keys;
        if (lookUp && !ReadExistingKeys(connection, name, header[0], &keys, &result.error))
            return false;
        // New records are inserted several at a time; a failing group is
        // tried again record by record to name the record that fails.
        std::vector<int> pending;
        auto insertRows = [&](const std::vector<int>& rows) {
            QString sql = insertHead;
            db::Params params;
            for (std::size_t r = 0; r < rows.size(); ++r) {
                if (r > 0)
                    sql += QLatin1Char(',');
                sql += oneRow;
                params += records[static_cast<std::size_t>(rows[r])];
            }
            result.sql = insertHead + oneRow;
            return db::ExecuteUpdate(connection, sql, params);
        };
        auto flush = [&] {
            if (pending.empty())
                return true;
            if (!insertRows(pending)) {
                for (int row : pending)
                    if (!insertRows({row})) {
                        result.failedRecord = row;
                        result.error = db::LastDatabaseError(connection);
                        return false;
                    }
                // The group failed as a whole only; it cannot pass now.
                result.failedRecord = pending.front();
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            result.done += static_cast<int>(pending.size());
            if (progress)
                progress(result.done, total);
            pending.clear();
            return true;
        };
        for (int i = 0; i < total; ++i) {
            const QStringList& record = records[static_cast<std::size_t>(i)];
            if (lookUp && keys.contains(record[0])) {
                if (!flush())
                    return false;
                if (!update.isEmpty()) {
                    db::Params params = record.mid(1);
                    params.append(record[0]);
                    result.sql = update;
                    if (!db::ExecuteUpdate(connection, update, params)) {
                        result.failedRecord = i;
                        result.error = db::LastDatabaseError(connection);
                        return false;
                    }
                }
                ++result.done;
                if (progress)
                    progress(result.done, total);
                continue;
            }
            if (lookUp)
                keys.insert(record[0]);
            pending.push_back(i);
            if (static_cast<int>(pending.size()) >= rowsPerInsert && !flush())
                return false;
        }
        return flush();
    });
    result.ok = committed;
    if (!committed) {
        result.done = 0;
        if (result.error.isEmpty())
            result.error = db::LastDatabaseError(connection);
    }
    return result;
}

} // namespace vendrana::transfer
