#include "app/shell/data_transfer_store.h"
#include "app/base/keys.h"
#include "app/shell/data_transfer_tables.h"
#include "app/shell/messages.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/os/text_files.h"
#include "platform/text/text.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace vendrana::transfer {

namespace db = platform::db;
namespace os = platform::os;

namespace {
constexpr int kExportFile = 49;
constexpr int kImportFile = 46;
// Room made for an import file's records before reading it; a larger file
// grows the buffer beyond that as it is read.
constexpr qint64 kMaxReservedImportBytes = qint64(1) << 30;

// A value with a line break, separator or quote, which EncodeField changes.
bool NeedsEncoding(QByteArrayView value)
{
    for (const char c : value)
        if (c == '\n' || c == '\r' || c == ';' || c == '"')
            return true;
    return false;
}
} // namespace

QString RefusedTableText(const QString& table, UserRight missing)
{
    return QStringLiteral("Tabelle ") + table + QStringLiteral(": ") + MissingRightText(missing);
}

QString RefusedColumnText(const QString& table, const QString& column, UserRight missing)
{
    return QStringLiteral("Datenfeld ") + column + QStringLiteral(" der Tabelle ") + table + QStringLiteral(": ") +
           MissingRightText(missing);
}

QString JoinQuoted(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(QuoteName(name));
    return quoted.join(QLatin1Char(','));
}

// The catalogue's own spelling of `table` when it is offered, else empty.
QString OfferedTable(int connection, const QString& table, const DataRights& rights, QString* error)
{
    const NamesRead tables = ReadOfferedTables(connection, rights);
    if (!tables.ok) {
        *error = tables.error;
        return {};
    }
    for (const QString& name : tables.names)
        if (name == table)
            return name;
    if (const UserRight missing = rights.MissingFor(table); missing != UserRight::None)
        *error = RefusedTableText(table, missing);
    else
        *error = QStringLiteral("Tabelle ") + table + QStringLiteral(" ist nicht verfügbar");
    return {};
}

bool AllTransferColumns(int connection, const QString& table, const QStringList& columns, const DataRights& rights,
                        QString* error)
{
    const NamesRead known = ReadTransferColumns(connection, table, rights);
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
            if (const UserRight missing = rights.MissingFor(table, column); missing != UserRight::None)
                *error = RefusedColumnText(table, column, missing);
            else if (IsWithheldColumn(table, column))
                *error = QStringLiteral("Das Datenfeld ") + column + QStringLiteral(" von ") + table
                         + QStringLiteral(" führt das Programm selbst; es wird weder exportiert noch importiert.");
            else
                *error = QStringLiteral("Datenfeld ") + column + QStringLiteral(" gibt es in ") + table +
                         QStringLiteral(" nicht");
            return false;
        }
    return true;
}

NamesRead ReadOfferedTables(int connection, const DataRights& rights)
{
    NamesRead read;
    db::Query q =
        db::QueryDatabase(connection, QStringLiteral("Select name FROM sqlite_master WHERE type='table' ORDER BY name"));
    QStringList all;
    while (q.NextRow())
        all.append(q.ColumnText(0));
    if (!db::TakeOutcome(q, read))
        return read;
    read.names = OfferedTables(all, rights);
    return read;
}

NamesRead ReadImportTables(int connection, const DataRights& rights)
{
    NamesRead read = ReadOfferedTables(connection, rights);
    read.names = ImportTables(read.names);
    return read;
}

NamesRead ReadTransferColumns(int connection, const QString& table, const DataRights& rights)
{
    NamesRead read;
    const NamesRead tables = ReadOfferedTables(connection, rights);
    if (!tables.ok)
        return tables;
    read.ok = true; // a table not offered has no columns to offer
    if (!tables.names.contains(table))
        return read;
    for (const QString& column : db::ColumnNames(connection, table))
        if (IsTransferColumn(table, column, rights))
            read.names.append(column);
    return read;
}

QString TemplateTableName(TemplateTable which)
{
    return which == TemplateTable::Export ? QStringLiteral("Datenexport") : QStringLiteral("Datenimport");
}

namespace {
// The templates of `which` named `name`, or all of them without a name.
TemplatesRead ReadTemplateRows(int connection, TemplateTable which, const std::optional<QString>& name)
{
    TemplatesRead read;
    QString sql = QStringLiteral("select Bezeichnung, Tabelle, Datenfelder from ") + TemplateTableName(which);
    db::Params params;
    if (name) {
        sql += QStringLiteral(" where Bezeichnung = ?");
        params << *name;
    }
    db::Query q = db::QueryDatabase(connection, sql, params);
    while (q.NextRow())
        if (!name || q.ColumnText(0) == *name)
            read.rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
    db::TakeOutcome(q, read);
    return read;
}
} // namespace

TemplatesRead ReadTemplates(int connection, TemplateTable which)
{
    return ReadTemplateRows(connection, which, std::nullopt);
}

TemplatesRead ReadTemplate(int connection, TemplateTable which, const QString& name)
{
    return ReadTemplateRows(connection, which, name);
}

Write InsertTemplate(int connection, TemplateTable which, const TemplateRow& row)
{
    Write w;
    w.sql = QStringLiteral("INSERT INTO ") + TemplateTableName(which) +
            QStringLiteral(" (Bezeichnung, Tabelle, Datenfelder) VALUES (?, ?, ?)");
    db::TakeOutcome(db::ExecuteUpdate(connection, w.sql, {row.name, row.table, row.fields}), connection, w);
    return w;
}

Write UpdateTemplate(int connection, TemplateTable which, const TemplateRow& row)
{
    Write w;
    w.sql = QStringLiteral("UPDATE ") + TemplateTableName(which) +
            QStringLiteral(" SET Tabelle = ?, Datenfelder = ? WHERE Bezeichnung = ?");
    db::TakeOutcome(db::ExecuteUpdateOfOneRow(connection, w.sql, {row.table, row.fields, row.name}), connection, w);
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
                         const DataRights& rights, const Progress& progress)
{
    ExportResult result;
    const QString name = OfferedTable(connection, table, rights, &result.error);
    if (name.isEmpty() || !AllTransferColumns(connection, name, columns, rights, &result.error)) {
        result.failure = ExportFailure::NotOffered;
        return result;
    }
    const db::CountRead total = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(name));
    if (!total.ok) {
        result.failure = ExportFailure::Query;
        result.error = total.error;
        return result;
    }
    result.total = static_cast<int>(total.count);
    if (progress)
        progress(0, result.total);
    if (path.isEmpty() || !os::CreateFileForWriting(kExportFile, path)) {
        result.failure = ExportFailure::File;
        return result;
    }
    QStringList header;
    for (const QString& column : columns)
        header.append(FlattenValue(column));
    const QString headerLine = header.join(QLatin1Char(';'));
    const QString select = QStringLiteral("SELECT ") + JoinQuoted(columns) + QStringLiteral(" FROM ") + QuoteName(name);
    const int count = static_cast<int>(columns.size());
    db::Query q;
    // The whole file in `encoding`; `fits` false when a value has a
    // character the code page lacks (the file is then written again in
    // UTF-8). False when the file could not be written.
    bool fits = true;
    const auto writeFile = [&](platform::TextFileEncoding encoding) {
        fits = true;
        result.written = 0;
        QByteArray line;
        if (encoding == platform::TextFileEncoding::Utf8)
            line.append(platform::kUtf8ByteOrderMark);
        if (!platform::AppendInFileEncoding(line, headerLine, encoding)) {
            fits = false;
            return true;
        }
        line.append("\r\n");
        if (!os::WriteBytes(kExportFile, line))
            return false;
        q = db::QueryDatabase(connection, select);
        // Each line is put together in one reused buffer: a value is copied
        // as it is unless it needs flattening or quoting, which EncodeField
        // then does (as for the whole line before).
        while (q.NextRow()) {
            line.clear();
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    line.append(';');
                if (encoding == platform::TextFileEncoding::Utf8) {
                    const QString& text = q.ColumnText(i);
                    const QByteArray bytes = text.toUtf8();
                    (void)platform::AppendInFileEncoding(line, NeedsEncoding(bytes) ? EncodeField(text) : text, encoding);
                    continue;
                }
                const qsizetype start = line.size();
                if (!q.AppendColumnWindows1252(i, line)) {
                    fits = false;
                    return true;
                }
                if (NeedsEncoding(QByteArrayView(line).sliced(start))) {
                    line.truncate(start);
                    (void)platform::AppendInFileEncoding(line, EncodeField(q.ColumnText(i)), encoding);
                }
            }
            line.append("\r\n");
            if (!os::WriteBytes(kExportFile, line))
                return false;
            ++result.written;
            if (progress)
                progress(result.written, std::max(result.total, result.written));
        }
        return true;
    };
    bool written = writeFile(platform::TextFileEncoding::Windows1252);
    if (written && !fits) {
        // A character the code page lacks: the file is written again as UTF-8.
        q = db::Query();
        (void)os::DiscardFileNumber(kExportFile);
        if (!os::CreateFileForWriting(kExportFile, path)) {
            result.failure = ExportFailure::File;
            return result;
        }
        written = writeFile(platform::TextFileEncoding::Utf8);
    }
    // Only a whole export replaces the file the user named.
    bool closed = false;
    if (q.ok() && written)
        closed = os::CloseFileNumber(kExportFile);
    else
        (void)os::DiscardFileNumber(kExportFile); // the failure is told below
    if (!q.ok()) {
        result.failure = ExportFailure::Query;
        result.error = q.error();
    } else if (!written || !closed) {
        result.failure = ExportFailure::File;
    }
    return result;
}

namespace {
// Whether `field` holds a control character U+0080-U+009F: in UTF-8 its two
// bytes C2 80-9F, in the code page a byte the code page uses for no
// character (read as that control character).
bool HoldsUnusedControlBytes(QByteArrayView field, bool utf8)
{
    if (utf8) {
        for (qsizetype i = 0; i + 1 < field.size(); ++i)
            if (static_cast<unsigned char>(field[i]) == 0xC2 && (static_cast<unsigned char>(field[i + 1]) & 0xE0) == 0x80)
                return true;
        return false;
    }
    static const auto unused = [] {
        std::array<bool, 256> table{};
        for (int b = 0x80; b < 0x100; ++b) {
            const QString c = platform::FromWindows1252(QByteArray(1, static_cast<char>(b)));
            table[static_cast<std::size_t>(b)] = c.size() == 1 && c.at(0).unicode() <= 0x9F;
        }
        return table;
    }();
    for (const char c : field)
        if (unused[static_cast<unsigned char>(c)])
            return true;
    return false;
}

// A field as a line of the import format holds it: in double quotes, each
// quote doubled, when it holds ";" or a quote (both ASCII, so in the code
// page and in UTF-8 alike).
void AppendEncodedField(QByteArray& line, QByteArrayView field)
{
    if (!field.contains(';') && !field.contains('"')) {
        line.append(field);
        return;
    }
    line.append('"');
    for (const char c : field) {
        if (c == '"')
            line.append('"');
        line.append(c);
    }
    line.append('"');
}
} // namespace

namespace {

// A key holds only characters of the code page and no control
// character (the one key rule): a record whose key holds another is
// refused at its line. No field holds a control character U+0080-U+009F
// (the code page's unused bytes, or such characters in UTF-8): nobody
// can type, see or search them, and they mostly come from a file in
// another encoding than it was read in.
void RefuseCharactersNotStored(const QString& table, ImportFile& file)
{
    const int n = static_cast<int>(file.header.size());
    const std::vector<int>& recordLines = file.recordLines;
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    std::vector<int> keyColumns;
    for (int i = 0; i < n; ++i)
        if ((i == 0 && !table.isEmpty() && !IsOneRowTable(table)) || IsKeyColumn(table, file.header[i]))
            keyColumns.push_back(i);
    const auto refuse = [&](std::size_t record, int column, const QString& value, const QString& characters,
                            const QString& where) {
        file.failedLine = recordLines[record];
        file.problem = QStringLiteral("Datenfeld ") + file.header[column] + QStringLiteral(" \u201E") + value
                       + QStringLiteral("\u201C: ")
                       + (characters.size() == 1 ? QStringLiteral("Das Zeichen ") : QStringLiteral("Die Zeichen "))
                       + ShownKeyCharacters(characters)
                       + (characters.size() == 1 ? QStringLiteral(" kann ") : QStringLiteral(" können ")) + where
                       + QStringLiteral(" nicht gespeichert werden");
        file.records.clear();
        file.recordLines.clear();
    };
    for (std::size_t i = 0; i < file.records.size(); ++i) {
        file.records.SplitRecord(i, fields, scratch);
        for (int column = 0; column < static_cast<int>(fields.size()) && column < n; ++column) {
            const QByteArrayView field = fields[static_cast<std::size_t>(column)];
            const bool key = std::find(keyColumns.cbegin(), keyColumns.cend(), column) != keyColumns.cend();
            if (key) {
                // Printable ASCII is in every key's reach: most keys are so.
                if (std::all_of(field.cbegin(), field.cend(), [](char c) { return c >= 0x20 && c < 0x7F; }))
                    continue;
                const QString value = file.records.Decode(field);
                // Blanks around a key go (the key rule); what is left is the key.
                if (const QString outside = CharactersOutsideCodePage(TypedKey(value)); !outside.isEmpty()) {
                    refuse(i, column, value, outside, QStringLiteral("in einem Schlüssel"));
                    return;
                }
            } else if (HoldsUnusedControlBytes(field, file.utf8)) {
                const QString value = file.records.Decode(field);
                QString controls;
                for (const QChar c : value)
                    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F && !controls.contains(c))
                        controls.append(c);
                refuse(i, column, value, controls, QStringLiteral("in einem Text"));
                return;
            }
        }
    }
}

} // namespace

ImportFile ReadImportFile(const QString& path, const QStringList& chosen, const QString& table,
                          const FieldDecimals& decimals)
{
    ImportFile file;
    if (path.isEmpty() || !os::OpenFileForReading(kImportFile, path))
        return file;
    file.opened = true;
    // The records take about the file's size: room for them is made at
    // once instead of by growing the buffer step by step.
    file.records.Reserve(static_cast<qsizetype>(std::min<qint64>(QFileInfo(path).size(), kMaxReservedImportBytes)));
    int lineNumber = 0;
    int n = 0;
    // Spreadsheets write "CSV UTF-8" with a byte-order mark, other programs
    // UTF-8 without one, older ones the Windows code page. A file with the
    // mark is UTF-8; else the first line with bytes beyond ASCII decides:
    // UTF-8 when they form UTF-8 (which text in the code page with umlauts
    // practically never does), else the code page. Every later line with
    // such bytes must be in the same encoding: a file put together from
    // both (lines pasted from another program) is refused at the first line
    // that is not, instead of being read wholly as the code page.
    bool utf8Mark = false;
    enum class Encoding { Undecided, Utf8, CodePage };
    Encoding taken = Encoding::Undecided;
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    std::vector<int>& recordLines = file.recordLines;
    // Each column's checks, found once for the file.
    std::vector<ImportColumnReader> columns;
    // A line's fields stored in another form, and the line rewritten with
    // them (kept for the next lines).
    std::vector<std::optional<QByteArray>> stored;
    QByteArray rewritten;
    bool tooLong = false;
    // The file is read in large blocks; each line is checked where it lies
    // and kept as it is.
    const bool read = os::ReadLineBytes(
        kImportFile,
        [&](QByteArrayView line) {
            ++lineNumber;
            if (lineNumber == 1) {
                utf8Mark = line.startsWith("\xEF\xBB\xBF");
                if (utf8Mark) {
                    line = line.sliced(3);
                    taken = Encoding::Utf8;
                }
                file.header = ParseHeader(utf8Mark ? QString::fromUtf8(line)
                                                   : platform::FromWindows1252(line.toByteArray()));
                file.headerLine = file.header.join(QLatin1Char(';'));
                n = static_cast<int>(file.header.size());
                return file.header == chosen;
            }
            // Empty lines (such as one at the very end) carry no record.
            if (line.isEmpty())
                return true;
            if (std::any_of(line.cbegin(), line.cend(), [](char c) { return (c & 0x80) != 0; })) {
                const Encoding encoding = line.isValidUtf8() ? Encoding::Utf8 : Encoding::CodePage;
                if (taken == Encoding::Undecided) {
                    taken = encoding;
                } else if (encoding != taken) {
                    file.failedLine = lineNumber;
                    file.problem = QStringLiteral("Die Zeile ist nicht in derselben Zeichenkodierung wie die vorigen "
                                                  "Zeilen (")
                                   + (taken == Encoding::Utf8 ? QStringLiteral("UTF-8")
                                                              : QStringLiteral("Windows-Zeichensatz"))
                                   + QStringLiteral("). Bitte speichern Sie die ganze Datei in einer Zeichenkodierung, "
                                                    "z. B. als \u201ECSV UTF-8\u201C.");
                    return false;
                }
            }
            if (!AppendParsedLine(line, n, file.records, &file.problem)) {
                file.failedLine = lineNumber;
                return false;
            }
            recordLines.push_back(lineNumber);
            // What the windows would refuse is refused for the whole file;
            // a number is kept as the windows store it.
            file.records.SplitRecord(file.records.size() - 1, fields, scratch);
            if (columns.empty())
                for (int i = 0; i < n; ++i)
                    columns.emplace_back(table, file.header[i], i == 0, decimals);
            stored.clear();
            for (int i = 0; i < n && i < static_cast<int>(fields.size()); ++i) {
                ImportFieldReading reading = columns[static_cast<std::size_t>(i)].Read(fields[i]);
                if (!reading.problem.isEmpty()) {
                    file.failedLine = lineNumber;
                    file.problem = reading.problem;
                    return false;
                }
                if (reading.stored) {
                    stored.resize(fields.size());
                    stored[static_cast<std::size_t>(i)] = std::move(reading.stored);
                }
            }
            if (!stored.empty()) {
                rewritten.resize(0);
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    if (i > 0)
                        rewritten.append(';');
                    AppendEncodedField(rewritten, i < stored.size() && stored[i] ? QByteArrayView(*stored[i]) : fields[i]);
                }
                file.records.ReplaceLastLine(rewritten);
            }
            return true;
        },
        kMaxImportLineBytes, &tooLong);
    os::CloseFileNumber(kImportFile);
    if (tooLong) {
        file.failedLine = lineNumber + 1;
        file.problem = QStringLiteral("Die Zeile ist länger als ") + QString::number(kMaxImportLineBytes / 1024 / 1024) +
                       QStringLiteral(" MB");
    }
    if (lineNumber == 0) // an empty file: its header is one empty name
        file.header = ParseHeader(QStringView());
    if (!read && file.failedLine == 0) {
        file.failedLine = lineNumber + 1;
        file.problem = QStringLiteral("Datei nicht lesbar");
    }
    if (file.failedLine != 0 || file.header != chosen) {
        file.records.clear();
        file.recordLines.clear();
        return file;
    }
    file.utf8 = taken == Encoding::Utf8;
    // Kept in UTF-8 and stored as any text is: no character becomes "?".
    file.records.SetUtf8(file.utf8);
    RefuseCharactersNotStored(table, file);
    return file;
}

} // namespace vendrana::transfer
