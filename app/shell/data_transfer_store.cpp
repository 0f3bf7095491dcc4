#include "app/shell/data_transfer_store.h"
#include "app/shell/imported_status.h"
#include "app/base/count_difference.h"
#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/base/keys.h"
#include "app/base/reference_rules.h"

#include "app/shell/bill_of_materials_rule.h"
#include "app/shell/data_transfer_rules.h"
#include "app/shell/messages.h"
#include "app/shell/number_counter_store.h"
#include "app/shell/reference_store.h"
#include "app/shell/stock_keeping_start.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/db/sql_keys.h"
#include "platform/db/stored_rows.h"
#include "platform/os/text_files.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QFileInfo>
#include <QHash>
#include <array>
#include <climits>
#include <functional>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vendrana::transfer {

namespace db = platform::db;
namespace os = platform::os;

namespace {
constexpr int kExportFile = 49;
constexpr int kImportFile = 46;
// Records between two progress reports.
constexpr int kProgressStep = 100;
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
            else
                *error = QStringLiteral("Datenfeld ") + column + QStringLiteral(" gibt es in ") + table +
                         QStringLiteral(" nicht");
            return false;
        }
    return true;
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
    // A key holds only characters of the code page and no control
    // character (the one key rule): a record whose key holds another is
    // refused at its line. No field holds a control character U+0080-U+009F
    // (the code page's unused bytes, or such characters in UTF-8): nobody
    // can type, see or search them, and they mostly come from a file in
    // another encoding than it was read in.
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
                    return file;
                }
            } else if (HoldsUnusedControlBytes(field, file.utf8)) {
                const QString value = file.records.Decode(field);
                QString controls;
                for (const QChar c : value)
                    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F && !controls.contains(c))
                        controls.append(c);
                refuse(i, column, value, controls, QStringLiteral("in einem Text"));
                return file;
            }
        }
    }
    return file;
}

namespace {
// A record's key as it is stored and looked up: by the one key rule
// (UpperKey where the table keeps its keys in upper case, else TypedKey),
// in the records' encoding.
QByteArray StoredKey(const ImportRows& records, QByteArrayView key, bool upper)
{
    const QString text = records.Decode(key);
    return records.Encode(upper ? UpperKey(text) : TypedKey(text));
}

// The form in which keys are compared (SameKey): upper case by the one key
// rule, in the records' encoding. A key stored in upper case is its own
// compared form.
QByteArray ComparedKey(const ImportRows& records, QByteArrayView storedKey, bool upper)
{
    if (upper)
        return storedKey.toByteArray();
    return records.Encode(UpperKey(records.Decode(storedKey)));
}

// The keys of a table's rows, and those added while importing, in the
// records' encoding, met by the one key rule: a record's key finds the row
// whose key is the same in upper case ("obst" the group "Obst"), whatever
// case the table keeps its keys in, and the row is then changed under its
// key as stored. In the code page a stored key with a character the code
// page lacks matches no record.
class KeySet {
public:
    bool Read(int connection, const QString& table, const QString& keyColumn, const ImportRows& records, QString* error)
    {
        db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT ") + QuoteName(keyColumn) +
                                                        QStringLiteral(" FROM ") + QuoteName(table));
        while (q.NextRow()) {
            const QString key = q.ColumnText(0);
            if (!records.Utf8()
                && !std::all_of(key.cbegin(), key.cend(), [](QChar c) { return platform::Windows1252Byte(c) >= 0; }))
                continue;
            const QByteArray stored = records.Encode(key);
            const QByteArray compared = records.Encode(UpperKey(key));
            // The first row of a key is the one the windows find.
            if (!Find(compared))
                AddCopy(compared, stored);
        }
        if (!q.ok()) {
            *error = q.error();
            return false;
        }
        return true;
    }
    // The key as stored of the row that `compared` meets; none when no row does.
    std::optional<QByteArrayView> Find(QByteArrayView compared) const
    {
        const int key = compared_.Find(View(compared));
        if (key < 0)
            return std::nullopt;
        return stored_[static_cast<std::size_t>(key)];
    }
    // Room for `count` keys more than the set holds, made at once.
    void Reserve(qsizetype count)
    {
        const qsizetype keys = std::min<qsizetype>(compared_.Count() + count, INT_MAX / 2);
        compared_.Reserve(static_cast<int>(keys));
        stored_.reserve(static_cast<std::size_t>(keys));
    }
    // A key whose bytes outlive the set (its own compared form).
    void Add(QByteArrayView key) { Put(key, key); }
    void AddCopy(QByteArrayView compared, QByteArrayView stored)
    {
        // A byte array's bytes stay where they are when the list grows.
        kept_.append(stored.toByteArray());
        Put(compared, kept_.constLast());
    }

private:
    static std::string_view View(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }
    void Put(QByteArrayView compared, QByteArrayView stored)
    {
        bool made = false;
        const int key = compared_.Insert(View(compared), &made);
        if (made)
            stored_.push_back(stored);
        else
            stored_[static_cast<std::size_t>(key)] = stored;
    }

    // The compared forms, numbered once in an index of their bytes (no
    // allocation per key), and per number the key as stored.
    db::StoredKeyIndex compared_;
    std::vector<QByteArrayView> stored_;
    QList<QByteArray> kept_;
};
} // namespace

namespace {
// The columns of an import that name rows of other tables (ReferenceRules):
// each value is looked up by the one key rule inside the import's
// transaction, so that a code deleted meanwhile is found missing, and the
// field then holds the key as the row stores it. A value naming a row of
// the table imported into (the customer billed) may name a record further
// on in the file: those are checked once every record is written.
class ReferenceChecks {
public:
    ReferenceChecks(int connection, const QString& table, const QStringList& header, const ImportRows& records)
        : connection_(connection), records_(records)
    {
        for (int i = 0; i < header.size(); ++i)
            if (const ReferenceRule* rule = ReferenceRuleOf(table, header[i])) {
                const bool own = table.compare(QLatin1String(rule->target), Qt::CaseInsensitive) == 0;
                columns_.push_back({i, header[i], rule, own, {}});
            }
        stored_.resize(columns_.size());
    }

    bool empty() const { return columns_.empty(); }

    // The value a column holds in the row a record changes (nullopt for a
    // new row, or when the read failed: `error` tells).
    using StoredValue = std::function<std::optional<QString>(const QString& column, QString* error)>;

    // Checks record `record`'s fields and puts the stored keys in place (kept
    // until the next call). A record that changes a row may keep the value
    // the row holds (a code deleted since, as the windows keep what they
    // show). False with the refusal in `problem`, or with a failed read in
    // `error`.
    bool Take(std::size_t record, std::vector<QByteArrayView>& fields, const StoredValue& storedValue,
              QString* problem, QString* error)
    {
        for (std::size_t k = 0; k < columns_.size(); ++k) {
            Column& column = columns_[k];
            QByteArrayView& field = fields[static_cast<std::size_t>(column.field)];
            const QString typed = records_.Decode(field);
            const QString value = column.rule->upperCased ? UpperKey(typed) : TypedKey(typed);
            if (value.isEmpty()) {
                if (!column.rule->emptyAllowed) {
                    *problem = ReferenceRefusal(*column.rule, column.name, typed);
                    return false;
                }
                continue;
            }
            if (column.own) {
                deferred_.push_back({record, k, value, typed});
                continue;
            }
            std::optional<QString> found = Find(column, value, error);
            if (!found && error->isEmpty()) {
                const std::optional<QString> kept = storedValue(column.name, error);
                if (kept && SameKey(*kept, value))
                    found = kept;
            }
            if (!found) {
                if (error->isEmpty())
                    *problem = ReferenceRefusal(*column.rule, column.name, typed);
                return false;
            }
            if (*found != typed) {
                stored_[k] = records_.Encode(*found);
                field = stored_[k];
            }
        }
        return true;
    }

    // Checks the values that name rows of the imported table, now that every
    // record is written. False with the record's index in `record`.
    bool TakeDeferred(std::size_t* record, QString* problem, QString* error)
    {
        for (const Deferred& d : deferred_) {
            Column& column = columns_[d.column];
            if (!Find(column, d.value, error)) {
                *record = d.record;
                if (error->isEmpty())
                    *problem = ReferenceRefusal(*column.rule, column.name, d.typed);
                return false;
            }
        }
        return true;
    }

private:
    struct Column {
        int field;
        QString name;
        const ReferenceRule* rule;
        bool own; // names rows of the imported table
        QHash<QString, QString> found; // value -> key as stored
    };
    struct Deferred {
        std::size_t record;
        std::size_t column;
        QString value;
        QString typed;
    };

    // The key as stored of the row `value` names; nullopt when none does
    // (`error` set when the read failed).
    std::optional<QString> Find(Column& column, const QString& value, QString* error)
    {
        if (const auto it = column.found.constFind(value); it != column.found.constEnd())
            return it.value();
        const std::optional<QString> found = FindReferencedRow(connection_, *column.rule, value, error);
        if (found)
            column.found.insert(value, *found);
        return found;
    }

    int connection_;
    const ImportRows& records_;
    std::vector<Column> columns_;
    std::vector<QByteArray> stored_;
    std::vector<Deferred> deferred_;
};
} // namespace

namespace {
// Rules over two fields of a record that its window applies: a component of
// a bill of materials meets the set window's rules (CheckBomComponent: not
// the set itself, not twice in one set, no cycle; records of the file
// written before count as stored); a special price list holds one price per
// article (the special-price window changes that price; an import adds no
// second one, also not two of one file), and a record of a list already
// stored joins it under the list's key as stored ("vip" the list "VIP"), so
// that the list is one list in the window.
class RowRules {
public:
    RowRules(int connection, const QString& table, const QStringList& header, const ImportRows& records)
        : connection_(connection), records_(records), header_(header)
    {
        const auto is = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
        const auto at = [&](const char* column) {
            for (int i = 0; i < header.size(); ++i)
                if (is(header[i], column))
                    return i;
            return -1;
        };
        if (is(table, "Stueckliste")) {
            set_ = at("Setartikel");
            component_ = at("ArtNr");
        } else if (is(table, "Sonderpreislisten")) {
            list_ = at("Preisliste");
            article_ = at("ArtNr");
        }
    }

    // Checks the record and puts the stored list key in place (kept until
    // the next call). The German refusal of a record that breaks a rule (""
    // none), naming the field; a failed read sets `error`.
    QString Take(std::vector<QByteArrayView>& fields, QString* error)
    {
        if (set_ >= 0 && component_ >= 0) {
            const QString set = UpperKey(records_.Decode(fields[static_cast<std::size_t>(set_)]));
            const QString component = UpperKey(records_.Decode(fields[static_cast<std::size_t>(component_)]));
            const BomComponentCheck check = CheckBomComponent(connection_, set, component, true);
            if (!check.ok) {
                *error = check.error;
                return QString();
            }
            if (check.problem == BomComponentProblem::OwnComponent)
                return BomComponentRefusal(check.problem, set, component);
            if (check.problem != BomComponentProblem::None)
                return QStringLiteral("Im Feld \"") + header_[component_] + QStringLiteral("\" ist \"") + component
                       + QStringLiteral("\" nicht zulässig: ") + BomComponentRefusal(check.problem, set, component);
        }
        if (list_ >= 0 && article_ >= 0) {
            QByteArrayView& listField = fields[static_cast<std::size_t>(list_)];
            const QString list = TypedKey(records_.Decode(listField));
            const QString article = UpperKey(records_.Decode(fields[static_cast<std::size_t>(article_)]));
            bool ok = true;
            const QString found = db::QueryValue(
                connection_,
                QStringLiteral("SELECT Preisliste FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste"))
                    + QStringLiteral(" AND ArtNr = ? LIMIT 1"),
                {list, article}, QString(), &ok);
            if (!ok) {
                *error = db::LastDatabaseError(connection_);
                return QString();
            }
            if (!found.isEmpty())
                return QStringLiteral("Der Artikel \"") + article + QStringLiteral("\" hat in der Preisliste \"") + found
                       + QStringLiteral("\" bereits einen Sonderpreis. Bitte ändern Sie ihn in den Sonder-Preislisten.");
            // The list as its first row spells it, as the window finds it.
            const QString stored = db::QueryValue(
                connection_,
                QStringLiteral("SELECT Preisliste FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste"))
                    + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                {list}, QString(), &ok);
            if (!ok) {
                *error = db::LastDatabaseError(connection_);
                return QString();
            }
            const QString key = stored.isEmpty() ? list : stored;
            if (key != records_.Decode(listField)) {
                storedList_ = records_.Encode(key);
                listField = storedList_;
            }
        }
        return QString();
    }

private:
    int connection_;
    const ImportRows& records_;
    QStringList header_;
    int set_ = -1;
    int component_ = -1;
    int list_ = -1;
    int article_ = -1;
    QByteArray storedList_;
};
} // namespace

namespace {
// The document numbers of imported heads: the kind's counter is raised to
// the highest of them inside the import's transaction, so that the desk
// gives no later document a number an imported one has.
class ImportedNumbers {
public:
    ImportedNumbers(const QString& table, const QStringList& header)
    {
        for (const DocumentKindInfo& info : DocumentKindTable())
            if (table.compare(info.HeadTable(), Qt::CaseInsensitive) == 0) {
                kind_ = info.kind;
                hasKind_ = true;
            }
        for (int i = 0; hasKind_ && i < header.size(); ++i)
            if (header[i].compare(QStringLiteral("BelegNr"), Qt::CaseInsensitive) == 0)
                column_ = i;
    }

    void Take(const ImportRows& records, const std::vector<QByteArrayView>& fields)
    {
        if (column_ >= 0)
            highest_ = std::max(highest_, LeadingInteger(records.Decode(fields[static_cast<std::size_t>(column_)])));
    }

    bool RaiseCounter(int connection, QString* error) const
    {
        return !hasKind_ || highest_ <= 0 || RaiseNumberCounter(connection, kind_, highest_, error);
    }

private:
    // A kind and a flag rather than std::optional: GCC's optimiser warns
    // (maybe-uninitialized) on an optional enum read here.
    DocumentKind kind_{};
    bool hasKind_ = false;
    int column_ = -1;
    qint64 highest_ = 0;
};

// Changes the one row of a one-row table to the one record (or creates the
// row when the table is empty).
bool ImportIntoOneRowTable(int connection, const QString& table, const QStringList& header, const ImportRows& records,
                           ImportResult& result)
{
    if (records.size() != 1) {
        result.failedRecord = records.size() > 1 ? 1 : -1;
        result.error = QStringLiteral("Die Tabelle ") + table
                       + QStringLiteral(" hat genau eine Zeile: die Importdatei darf nur einen Datensatz enthalten.");
        return false;
    }
    const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(table));
    if (!count.ok) {
        result.error = count.error;
        return false;
    }
    const qint64 rows = count.count;
    QString sql;
    if (rows == 0) {
        sql = QStringLiteral("INSERT INTO ") + QuoteName(table) + QStringLiteral(" (") + JoinQuoted(header)
              + QStringLiteral(") VALUES (") + QStringList(header.size(), QStringLiteral("?")).join(QLatin1Char(','))
              + QLatin1Char(')');
    } else {
        QStringList sets;
        for (const QString& column : header)
            sets.append(QuoteName(column) + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE ") + QuoteName(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    }
    result.sql = sql;
    db::Statement statement = db::PrepareStatement(connection, sql);
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    records.SplitRecord(0, fields, scratch);
    if (!statement.ok() || static_cast<qsizetype>(fields.size()) != header.size()
        || !(records.Utf8() ? statement.RunUtf8(fields.data(), static_cast<int>(fields.size()))
                            : statement.RunWindows1252(fields.data(), static_cast<int>(fields.size())))) {
        result.failedRecord = 0;
        result.error = statement.ok() ? db::LastDatabaseError(connection) : statement.error();
        return false;
    }
    result.done = 1;
    return true;
}
} // namespace

namespace {
// Fills the counts of the count list ("Inventur Eingabe" for many rows at
// once): each record names a row of the list by its article and, where the
// file has the column, its place (by the one key rule), and its count and
// the difference to the row's target stock are stored in that row, as the
// stocktaking window stores them. A record naming no row of the list, or an
// article listed at several places without the place, is refused; no row is
// ever added. Inside the caller's transaction.
bool ImportIntoCountList(int connection, const QStringList& header, const ImportRows& records, ImportResult& result)
{
    const auto at = [&](const char* column) {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int articleField = at("ArtNr");
    const int placeField = at("Lagerplatz_I");
    const int countField = at("Inventurbestand");
    if (articleField < 0 || countField < 0) {
        result.error = QStringLiteral("In die Zählliste werden die gezählten Mengen mit den Datenfeldern ArtNr und "
                                      "Inventurbestand importiert (und Lagerplatz_I, wo ein Artikel an mehreren "
                                      "Lagerplätzen gezählt wird).");
        return false;
    }
    const QString table = QStringLiteral("Zaehlliste");
    ReferenceChecks references(connection, table, header, records);
    const auto noStoredValue = [](const QString&, QString*) -> std::optional<QString> { return std::nullopt; };
    const QString update = QStringLiteral("UPDATE Zaehlliste SET Inventurbestand = ?, Differenz = ? WHERE rowid = ?");
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total; ++i) {
        records.SplitRecord(static_cast<std::size_t>(i), fields, scratch);
        if (fields.size() != static_cast<std::size_t>(header.size())) {
            result.failedRecord = i;
            result.error = QStringLiteral("falsche Anzahl Datenfelder");
            return false;
        }
        QString problem;
        if (!references.Take(static_cast<std::size_t>(i), fields, noStoredValue, &problem, &result.error)) {
            result.failedRecord = i;
            if (result.error.isEmpty())
                result.error = problem;
            return false;
        }
        const QString article = UpperKey(records.Decode(fields[static_cast<std::size_t>(articleField)]));
        const QString place = placeField >= 0 ? TypedKey(records.Decode(fields[static_cast<std::size_t>(placeField)]))
                                              : QString();
        const QString counted = records.Decode(fields[static_cast<std::size_t>(countField)]).trimmed();
        QString sql = QStringLiteral("SELECT rowid, Sollbestand FROM Zaehlliste WHERE ArtNr = ?");
        db::Params params{article};
        if (placeField >= 0) {
            sql += QStringLiteral(" AND ") + db::SameKeySql(QStringLiteral("COALESCE(Lagerplatz_I, '')"));
            params << place;
        }
        sql += QStringLiteral(" ORDER BY rowid LIMIT 2");
        std::vector<std::pair<QString, QString>> rows;
        {
            db::Query q = db::QueryDatabase(connection, sql, params);
            while (q.NextRow())
                rows.emplace_back(q.ColumnText(0), q.ColumnText(1));
            if (!q.ok()) {
                result.sql = sql;
                result.failedRecord = i;
                result.error = q.error();
                return false;
            }
        }
        if (rows.size() != 1) {
            result.failedRecord = i;
            if (rows.empty() && placeField >= 0)
                result.error = QStringLiteral("Der Artikel \"") + article + QStringLiteral("\" steht mit dem Lagerplatz \"")
                               + place + QStringLiteral("\" nicht in der Zählliste.");
            else if (rows.empty())
                result.error = QStringLiteral("Im Feld \"") + header[articleField] + QStringLiteral("\" ist \"") + article
                               + QStringLiteral("\" nicht zulässig: Dieser Artikel steht nicht in der Zählliste.");
            else
                result.error = QStringLiteral("Der Artikel \"") + article
                               + QStringLiteral("\" steht mit mehreren Lagerplätzen in der Zählliste: Bitte geben Sie "
                                                "im Feld \"Lagerplatz_I\" den Lagerplatz an.");
            return false;
        }
        if (counted.isEmpty()) {
            result.failedRecord = i;
            result.error = QStringLiteral("Bitte im Feld \"") + header[countField] + QStringLiteral("\" einen Wert angeben!");
            return false;
        }
        // The count as read is in its stored form: the difference takes its decimals.
        const qsizetype point = counted.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : static_cast<int>(counted.size() - point - 1);
        const QString difference = SignedCountDifference(platform::Money::ReadStored(counted),
                                                         platform::Money::ReadStored(rows.front().second), decimals);
        result.sql = update;
        if (db::ExecuteUpdateOfOneRow(connection, update, {counted, difference, rows.front().first})
            != db::RowUpdate::Changed) {
            result.failedRecord = i;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        ++result.done;
    }
    return true;
}
} // namespace

MarksRead ReadImportMarks(int connection, const QString& table, const QStringList& header, const ImportRows& records)
{
    MarksRead read;
    read.existing.assign(records.size(), false);
    // A table whose rows are not looked up by key marks nothing: that is done.
    read.ok = true;
    // Counts only fill rows of the count list (ImportIntoCountList).
    if (table.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0) {
        read.existing.assign(records.size(), true);
        return read;
    }
    if (!ImportLooksUpKey(table) || header.isEmpty())
        return read;
    if (IsOneRowTable(table)) {
        // The one row is changed, whatever the record's first field.
        const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(table));
        if (!count.ok) {
            read.ok = false;
            read.error = count.error;
            return read;
        }
        const bool present = count.count > 0;
        read.existing.assign(records.size(), present);
        return read;
    }
    KeySet keys;
    if (!keys.Read(connection, table, header[0], records, &read.error)) {
        read.ok = false;
        return read;
    }
    const bool upper = ImportKeyIsUpperCase(table, header[0]);
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    for (std::size_t i = 0; i < records.size(); ++i) {
        records.SplitRecord(i, fields, scratch);
        if (fields.empty())
            continue;
        // A record whose key an earlier record of the file brings changes
        // the row that record makes, as the import then does.
        const QByteArray stored = StoredKey(records, fields[0], upper);
        const QByteArray compared = ComparedKey(records, stored, upper);
        read.existing[i] = keys.Find(compared).has_value();
        if (!read.existing[i])
            keys.AddCopy(compared, stored);
    }
    return read;
}

namespace {

// The EANs of the stored articles, read once inside the import's
// transaction and kept up with every record it takes: an EAN names one
// article (a scan at the till finds one), and a query for each of many
// thousand records would cost the import a statement each. Holders in the
// order of their rows, as `ArticleHoldingEan` finds them. Numbers and EANs
// are kept in the records' encoding, each numbered once in an index of
// their bytes: sets of many thousand strings made per record cost the
// import more than its inserts.
class EanHolders {
public:
    explicit EanHolders(const ImportRows& records) : records_(records) {}

    bool Read(int connection, qsizetype records, QString* error)
    {
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Artikelnummer, EAN FROM Artikel WHERE EAN <> '' ORDER BY rowid"));
        while (q.NextRow()) {
            const QString number = q.ColumnText(0);
            const QString ean = q.ColumnText(1);
            // An EAN the records' encoding cannot hold is no record's EAN.
            if (Encodable(ean))
                Take(StoredNumber(number), records_.Encode(ean));
        }
        if (!q.ok()) {
            *error = q.error().isEmpty() ? db::LastDatabaseError(connection) : q.error();
            return false;
        }
        const int room = static_cast<int>(std::min<qsizetype>(numbers_.Count() + records, INT_MAX / 2));
        numbers_.Reserve(room);
        eans_.Reserve(room);
        return true;
    }
    // The EAN article `number` holds ("" none).
    QByteArrayView Of(QByteArrayView number) const
    {
        const int n = numbers_.Find(View(number));
        const int e = n < 0 ? -1 : eanOf_[static_cast<std::size_t>(n)];
        return e < 0 ? QByteArrayView() : Bytes(eans_.Key(static_cast<std::uint32_t>(e)));
    }
    // An article other than `number` holding `ean`; none for an empty one.
    std::optional<QString> OtherHolder(QByteArrayView ean, QByteArrayView number) const
    {
        const int e = ean.isEmpty() ? -1 : eans_.Find(View(ean));
        if (e < 0)
            return std::nullopt;
        const int n = numbers_.Find(View(number));
        const int first = firstHolder_[static_cast<std::size_t>(e)];
        if (first >= 0 && first != n)
            return Shown(first);
        if (const auto more = moreHolders_.find(e); more != moreHolders_.end())
            for (const int holder : more->second)
                if (holder != n)
                    return Shown(holder);
        return std::nullopt;
    }
    // Article `number` holds `ean` from now on (and no longer its former one).
    void Take(QByteArrayView number, QByteArrayView ean)
    {
        const int n = numbers_.Insert(View(number));
        if (static_cast<std::size_t>(n) >= eanOf_.size())
            eanOf_.resize(static_cast<std::size_t>(n) + 1, -1);
        const int e = ean.isEmpty() ? -1 : eans_.Insert(View(ean));
        if (e >= 0 && static_cast<std::size_t>(e) >= firstHolder_.size())
            firstHolder_.resize(static_cast<std::size_t>(e) + 1, -1);
        int& former = eanOf_[static_cast<std::size_t>(n)];
        if (former == e)
            return;
        if (former >= 0)
            Remove(former, n);
        former = e;
        if (e < 0)
            return;
        int& first = firstHolder_[static_cast<std::size_t>(e)];
        if (first < 0)
            first = n;
        else
            moreHolders_[e].push_back(n);
    }

private:

    static std::string_view View(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }
    static QByteArrayView Bytes(std::string_view bytes) { return {bytes.data(), static_cast<qsizetype>(bytes.size())}; }
    // Article `number` no longer holds EAN `ean`.
    void Remove(int ean, int number)
    {
        const auto more = moreHolders_.find(ean);
        if (more != moreHolders_.end())
            std::erase(more->second, number);
        int& first = firstHolder_[static_cast<std::size_t>(ean)];
        if (first != number)
            return;
        first = -1;
        if (more != moreHolders_.end() && !more->second.empty()) {
            first = more->second.front();
            more->second.erase(more->second.begin());
        }
    }
    bool Encodable(const QString& text) const
    {
        return records_.Utf8()
               || std::all_of(text.cbegin(), text.cend(), [](QChar c) { return platform::Windows1252Byte(c) >= 0; });
    }
    // A stored number as the records spell it; one they cannot spell is kept
    // under a NUL and its place among the names (no field holds a NUL).
    QByteArray StoredNumber(const QString& number)
    {
        if (Encodable(number))
            return records_.Encode(number);
        names_.append(number);
        return QByteArray(1, '\0') + QByteArray::number(names_.size() - 1);
    }
    QString Shown(int number) const
    {
        const QByteArrayView holder = Bytes(numbers_.Key(static_cast<std::uint32_t>(number)));
        if (holder.startsWith('\0'))
            return names_.value(holder.sliced(1).toByteArray().toInt());
        return records_.Decode(holder);
    }

    const ImportRows& records_;
    QStringList names_;
    db::StoredKeyIndex numbers_;
    db::StoredKeyIndex eans_;
    std::vector<int> eanOf_;       // per number its EAN (-1 none)
    // Per EAN the articles holding it, in the order of their rows: the
    // first, and the seldom further ones.
    std::vector<int> firstHolder_;
    std::unordered_map<int, std::vector<int>> moreHolders_;
};

} // namespace

namespace {

// The decimals of a stored figure ("23.00": 2), for a figure written beside it.
int DecimalsOf(const QString& figure)
{
    const QString text = figure.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(text.size() - point - 1, 10));
}

} // namespace

bool PlaceUnplacedStock(int connection, const QStringList& articles, QStringList* notes, QString* error)
{
    for (const QString& article : articles) {
        QString stockText, minimum, preferred;
        bool found = false;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT Lagerstand, Mindestbestand, Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                {article});
            if (q.NextRow()) {
                found = true;
                stockText = q.ColumnText(0);
                minimum = q.ColumnText(1);
                preferred = q.ColumnText(2);
            }
            if (!q.ok()) {
                *error = q.error();
                return false;
            }
        }
        if (!found || minimum == QLatin1String("kein Bestand"))
            continue;
        struct PlaceRow {
            QString rowid, name, stock;
        };
        std::vector<PlaceRow> rows;
        platform::Money placed;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT rowid, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? "
                               "ORDER BY rowid"),
                {article});
            while (q.NextRow()) {
                rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
                placed += platform::Money::ReadStored(rows.back().stock);
            }
            if (!q.ok()) {
                *error = q.error();
                return false;
            }
        }
        const platform::Money unplaced = platform::Money::ReadStored(stockText) - placed;
        if (rows.empty() || unplaced.IsZero())
            continue;
        const auto preferredRow = std::find_if(rows.begin(), rows.end(),
                                               [&preferred](const PlaceRow& r) { return SameKey(r.name, preferred); });
        const PlaceRow& target = preferred.trimmed().isEmpty() || preferredRow == rows.end() ? rows.front() : *preferredRow;
        const int decimals = DecimalsOf(stockText);
        const QString now = (platform::Money::ReadStored(target.stock) + unplaced).ToText(decimals);
        if (!db::ExecuteUpdate(connection,
                               QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)"),
                               {now, target.rowid})) {
            *error = db::LastDatabaseError(connection);
            return false;
        }
        *notes << QStringLiteral("Lagerplatz ") + target.name + QStringLiteral(" von Artikel ") + article
                      + QStringLiteral(" hält jetzt ") + now + QStringLiteral(": er übernimmt ")
                      + unplaced.ToText(decimals)
                      + QStringLiteral(" des Lagerbestands, die kein Lagerplatz des Artikels hielt.");
    }
    return true;
}

ImportResult ImportRecords(int connection, const QString& table, const QStringList& header,
                           const ImportRows& records, const DataRights& rights, const Progress& progress)
{
    ImportResult result;
    result.error = ImportRefusal(table);
    if (result.error.isEmpty())
        result.error = ImportColumnsRefusal(table, header);
    if (!result.error.isEmpty())
        return result;
    const QString name = OfferedTable(connection, table, rights, &result.error);
    if (name.isEmpty() || !AllTransferColumns(connection, name, header, rights, &result.error))
        return result;
    const int n = static_cast<int>(header.size());
    const int total = static_cast<int>(records.size());
    const bool lookUp = ImportLooksUpKey(name);
    QString insert = QStringLiteral("INSERT INTO ") + QuoteName(name) + QStringLiteral(" (") + JoinQuoted(header) +
                     QStringLiteral(") VALUES (");
    for (int i = 0; i < n; ++i)
        insert += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    insert += QLatin1Char(')');
    QString update;
    if (n > 1) {
        QStringList sets;
        for (int i = 1; i < n; ++i)
            sets.append(QuoteName(header[i]) + QStringLiteral(" = ?"));
        update = QStringLiteral("UPDATE ") + QuoteName(name) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE ") + QuoteName(header[0]) + QStringLiteral(" = ?");
    }

    const bool upper = !header.isEmpty() && ImportKeyIsUpperCase(name, header[0]);
    // The other columns that name a row by an upper-cased key (the first
    // too where it is no key the import looks rows up by).
    std::vector<int> naming;
    for (int i = lookUp || upper ? 1 : 0; i < n; ++i)
        if (ImportColumnNamesUpperCasedKey(name, header[i]))
            naming.push_back(i);
    std::vector<int> typedKeys;
    for (int i = 0; i < n; ++i)
        if (ImportColumnIsTypedKey(name, header[i]))
            typedKeys.push_back(i);
    int eanColumn = -1;
    if (lookUp && name.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0)
        for (int i = 1; i < n; ++i)
            if (header[i].compare(QStringLiteral("EAN"), Qt::CaseInsensitive) == 0)
                eanColumn = i;
    // A variant's attribute name and value are keys: a record naming a
    // stored row by the key rule ("farbe", "Rot" for "Farbe", "rot") is that
    // row, never a second spelling of it, as the variant popup stores them.
    int attributeColumn = -1;
    int valueColumn = -1;
    if (name.compare(QStringLiteral("Artikelattribute"), Qt::CaseInsensitive) == 0)
        for (int i = 0; i < n; ++i) {
            if (header[i].compare(QStringLiteral("Attribut"), Qt::CaseInsensitive) == 0)
                attributeColumn = i;
            else if (header[i].compare(QStringLiteral("Wert"), Qt::CaseInsensitive) == 0)
                valueColumn = i;
        }
    const bool attributeValues = attributeColumn >= 0 && valueColumn >= 0;
    int minimumColumn = -1;
    if (eanColumn >= 0 || (lookUp && name.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0))
        for (int i = 1; i < n; ++i)
            if (header[i].compare(QStringLiteral("Mindestbestand"), Qt::CaseInsensitive) == 0)
                minimumColumn = i;
    const bool userTable = name.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0;
    // Storage places: the articles they are imported for.
    int placeArticleColumn = -1;
    if (name.compare(QStringLiteral("Lagerplatz"), Qt::CaseInsensitive) == 0)
        for (int i = 0; i < n; ++i)
            if (header[i].compare(QStringLiteral("Artikelnummer"), Qt::CaseInsensitive) == 0)
                placeArticleColumn = i;
    int placeNameColumn = -1;
    if (placeArticleColumn >= 0)
        for (int i = 0; i < n; ++i)
            if (header[i].compare(QStringLiteral("Lagerbezeichnung"), Qt::CaseInsensitive) == 0)
                placeNameColumn = i;
    QStringList placedArticles;
    // The import's right as stored, read inside each transaction: its
    // window was opened by the right of the login.
    const auto stillMayImport = [&result] {
        if (users::ActingUserHoldsStoredRight(UserRight::RightSettings, &result.error))
            return true;
        if (result.error.isEmpty()) {
            result.rightWithdrawn = true;
            result.error = MissingRightText(UserRight::RightSettings);
        }
        return false;
    };
    if (IsOneRowTable(name)) {
        const bool changed = db::RunInTransaction(connection, [&] {
            return stillMayImport() && ImportIntoOneRowTable(connection, name, header, records, result);
        });
        if (!db::TakeCommit(changed, connection, result))
            result.done = 0;
        if (progress && result.ok)
            progress(result.done, total);
        return result;
    }

    if (name.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0) {
        const bool filled =
            db::RunInTransaction(connection, [&] { return stillMayImport() && ImportIntoCountList(connection, header, records, result); });
        if (!db::TakeCommit(filled, connection, result))
            result.done = 0;
        if (progress && result.ok)
            progress(result.done, total);
        return result;
    }

    const bool committed = db::RunInTransaction(connection, [&] {
        if (!stillMayImport())
            return false;
        // The users are written only while the acting user administers them
        // as stored: the import was offered by the right of the login, which
        // another workstation may have taken away since.
        if (userTable && !users::ActingUserHoldsStoredRight(UserRight::RightUserAdmin, &result.error)) {
            if (result.error.isEmpty())
                result.error = users::kNoUserAdminRightText;
            return false;
        }
        KeySet keys;
        if (lookUp && !keys.Read(connection, name, header[0], records, &result.error))
            return false;
        if (lookUp)
            keys.Reserve(static_cast<qsizetype>(records.size()));
        // Each statement is prepared once and run for every record, with
        // the fields bound straight from the records' text.
        db::Statement inserting = db::PrepareStatement(connection, insert);
        db::Statement changing;
        if (!inserting.ok()) {
            result.sql = insert;
            result.error = inserting.error();
            return false;
        }
        std::vector<QByteArrayView> fields;
        QByteArray scratch;
        std::vector<QByteArrayView> changed(static_cast<std::size_t>(n));
        std::vector<QByteArray> namedKeys(naming.size());
        std::vector<QByteArray> typedKeyValues(typedKeys.size());
        ReferenceChecks references(connection, name, header, records);
        RowRules rowRules(connection, name, header, records);
        EanHolders eans(records);
        if (eanColumn >= 0 && !eans.Read(connection, static_cast<qsizetype>(records.size()), &result.error))
            return false;
        ImportedNumbers numbers(name, header);
        const ImportedStatuses statuses(name, header);
        ImportedLinks links(name, header);
        const QString* last = &insert;
        for (int i = 0; i < total; ++i) {
            records.SplitRecord(static_cast<std::size_t>(i), fields, scratch);
            if (static_cast<int>(fields.size()) != n) {
                result.failedRecord = i;
                result.error = QStringLiteral("falsche Anzahl Datenfelder");
                return false;
            }
            // A key named in another column, as stored (kept alive until
            // the record is written).
            for (std::size_t k = 0; k < naming.size(); ++k) {
                QByteArrayView& field = fields[static_cast<std::size_t>(naming[k])];
                namedKeys[k] = StoredKey(records, field, true);
                if (namedKeys[k] != field)
                    field = namedKeys[k];
            }
            for (std::size_t k = 0; k < typedKeys.size(); ++k) {
                QByteArrayView& field = fields[static_cast<std::size_t>(typedKeys[k])];
                typedKeyValues[k] = StoredKey(records, field, false);
                if (typedKeyValues[k] != field)
                    field = typedKeyValues[k];
            }
            // A key already as stored stays the record's own bytes, which
            // the key set can take without a copy.
            QByteArray storedKey;
            if (!fields.empty() && (lookUp || upper)) {
                storedKey = StoredKey(records, fields[0], upper);
                if (storedKey != fields[0])
                    fields[0] = storedKey;
            }
            const QByteArray comparedKey = lookUp && !upper ? ComparedKey(records, fields[0], upper) : QByteArray();
            const QByteArrayView compared = upper ? fields[0] : QByteArrayView(comparedKey);
            const std::optional<QByteArrayView> row = lookUp ? keys.Find(compared) : std::nullopt;
            const bool exists = row.has_value();
            // The row's key as stored ("Obst" for the record's "obst"), else the record's.
            const QByteArrayView key = exists ? *row : fields[0];
            // Codes and numbers naming rows of other tables name existing
            // rows, and are stored as those rows hold their keys.
            if (!references.empty()) {
                const auto storedValue = [&](const QString& column, QString* error) -> std::optional<QString> {
                    if (!exists)
                        return std::nullopt;
                    bool ok = true;
                    const QString value = db::QueryValue(
                        connection,
                        QStringLiteral("SELECT ") + QuoteName(column) + QStringLiteral(" FROM ") + QuoteName(name)
                            + QStringLiteral(" WHERE ") + QuoteName(header[0]) + QStringLiteral(" = ? LIMIT 1"),
                        {records.Decode(key)}, QString(), &ok);
                    if (!ok) {
                        *error = db::LastDatabaseError(connection);
                        return std::nullopt;
                    }
                    return value;
                };
                QString problem;
                if (!references.Take(static_cast<std::size_t>(i), fields, storedValue, &problem, &result.error)) {
                    result.failedRecord = i;
                    if (result.error.isEmpty())
                        result.error = problem;
                    return false;
                }
            }
            if (const QString problem = rowRules.Take(fields, &result.error); !problem.isEmpty() || !result.error.isEmpty()) {
                result.failedRecord = i;
                if (result.error.isEmpty())
                    result.error = problem;
                return false;
            }
            // An article's EAN names one article (a scan finds one); a changed
            // article may keep the EAN it holds.
            if (eanColumn >= 0) {
                const QByteArrayView ean = fields[static_cast<std::size_t>(eanColumn)];
                const bool kept = exists && eans.Of(key) == ean;
                const std::optional<QString> holder = kept ? std::nullopt : eans.OtherHolder(ean, key);
                if (holder) {
                    result.failedRecord = i;
                    result.error = EanHeldText(records.Decode(ean), *holder);
                    return false;
                }
                eans.Take(key, ean);
            }
            // A stored article's stock keeping ends ("kein Bestand") only
            // when it holds no stock, reserved or ordered quantity.
            if (minimumColumn >= 0 && exists) {
                const QString noStock = QStringLiteral("kein Bestand");
                const QString number = records.Decode(key);
                bool ok = true;
                const bool ending =
                    records.Decode(fields[static_cast<std::size_t>(minimumColumn)]) == noStock
                    && db::QueryValue(connection, QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ?"),
                                      {number}, QString(), &ok) != noStock;
                QString error = ok ? QString() : db::LastDatabaseError(connection);
                // Stock keeping that starts writes off what the documents
                // naming the article recorded as booked: nothing moved.
                const QString storedMinimum = ok ? db::QueryValue(connection,
                                                                  QStringLiteral("SELECT Mindestbestand FROM Artikel "
                                                                                 "WHERE Artikelnummer = ?"),
                                                                  {number}, QString(), &ok)
                                                 : QString();
                if (ok && error.isEmpty() && storedMinimum == noStock
                    && records.Decode(fields[static_cast<std::size_t>(minimumColumn)]) != noStock)
                    (void)WriteOffUnmovedBookings(connection, number, &error);
                if (!ok && error.isEmpty())
                    error = db::LastDatabaseError(connection);
                if (ending && error.isEmpty() && ArticleHoldsStock(connection, number, &error)) {
                    result.failedRecord = i;
                    result.error = QStringLiteral("Im Feld \"") + header[minimumColumn] + QStringLiteral("\" ist \"")
                                   + noStock + QStringLiteral("\" nicht zulässig: ") + kStockKeepingEndRefusal;
                    return false;
                }
                if (!error.isEmpty()) {
                    result.failedRecord = i;
                    result.error = error;
                    return false;
                }
            }
            bool storedAlready = false;
            QByteArray storedAttribute;
            if (attributeValues) {
                QByteArrayView& attributeField = fields[static_cast<std::size_t>(attributeColumn)];
                const QString attribute = records.Decode(attributeField);
                const QString value = records.Decode(fields[static_cast<std::size_t>(valueColumn)]);
                bool ok = true;
                const QString storedName = db::QueryValue(
                    connection,
                    QStringLiteral("SELECT Attribut FROM Artikelattribute WHERE ") + db::SameKeySql(QStringLiteral("Attribut"))
                        + QStringLiteral(" ORDER BY Attribut <> ?, rowid LIMIT 1"),
                    {attribute, attribute}, QString(), &ok);
                const QString taken = ok && !storedName.isEmpty() ? storedName : attribute;
                if (ok)
                    storedAlready =
                        db::QueryValue(connection,
                                       QStringLiteral("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut = ? AND ")
                                           + db::SameKeySql(QStringLiteral("Wert")),
                                       {taken, value}, QString(), &ok)
                            .toInt()
                        > 0;
                if (!ok) {
                    result.failedRecord = i;
                    result.error = db::LastDatabaseError(connection);
                    return false;
                }
                storedAttribute = records.Encode(taken);
                if (storedAttribute != attributeField)
                    attributeField = storedAttribute;
            }
            // One row per article and place: a place the article holds
            // already (spelt alike by the key rule) keeps its row and stock,
            // as the article window keeps it.
            if (placeNameColumn >= 0) {
                bool ok = true;
                storedAlready =
                    !db::QueryValue(connection,
                                    QStringLiteral("SELECT 1 FROM Lagerplatz WHERE Artikelnummer = ? AND ")
                                        + db::SameKeySql(QStringLiteral("Lagerbezeichnung")) + QStringLiteral(" LIMIT 1"),
                                    {records.Decode(fields[static_cast<std::size_t>(placeArticleColumn)]),
                                     records.Decode(fields[static_cast<std::size_t>(placeNameColumn)])},
                                    QString(), &ok)
                         .isEmpty();
                if (!ok) {
                    result.failedRecord = i;
                    result.error = db::LastDatabaseError(connection);
                    return false;
                }
            }
            // A stored head's status changed by the file is a status set by
            // hand: the one rule books what it implies, or refuses the record.
            if (exists && !statuses.empty()) {
                QString problem;
                if (!statuses.Take(connection, records, fields, key, &problem, &result.error)) {
                    result.failedRecord = i;
                    if (result.error.isEmpty())
                        result.error = problem;
                    return false;
                }
            }
            // A sale's link to the delivery notes it billed is the
            // conversion's alone.
            if (QString problem; !links.Take(connection, records, fields, key, exists, &problem, &result.error)) {
                result.failedRecord = i;
                if (result.error.isEmpty())
                    result.error = problem;
                return false;
            }
            if (exists && !update.isEmpty()) {
                if (!changing.ok()) {
                    changing = db::PrepareStatement(connection, update);
                    if (!changing.ok()) {
                        result.sql = update;
                        result.failedRecord = i;
                        result.error = changing.error();
                        return false;
                    }
                }
                // The fields after the key, then the key.
                std::copy(fields.cbegin() + 1, fields.cend(), changed.begin());
                changed.back() = key;
                last = &update;
                if (!(records.Utf8() ? changing.RunUtf8(changed.data(), n) : changing.RunWindows1252(changed.data(), n))) {
                    result.sql = update;
                    result.failedRecord = i;
                    result.error = db::LastDatabaseError(connection);
                    return false;
                }
            } else if (!exists && !storedAlready) {
                last = &insert;
                if (!(records.Utf8() ? inserting.RunUtf8(fields.data(), n) : inserting.RunWindows1252(fields.data(), n))) {
                    result.sql = insert;
                    result.failedRecord = i;
                    result.error = db::LastDatabaseError(connection);
                    return false;
                }
                if (lookUp && upper && records.Holds(key))
                    keys.Add(key);
                else if (lookUp)
                    keys.AddCopy(compared, key);
            }
            // An imported user meets the rules of the user window. Only a
            // changed user can take the last administrator's place away (a
            // new one has no password): the record that does is named.
            if (userTable) {
                QString problem = users::UserRowProblem(records.Decode(key));
                if (problem.isEmpty() && exists)
                    problem = users::AdministratorProblem();
                if (!problem.isEmpty()) {
                    result.failedRecord = i;
                    result.error = problem;
                    return false;
                }
            }
            numbers.Take(records, fields);
            if (placeArticleColumn >= 0) {
                const QString article = records.Decode(fields[static_cast<std::size_t>(placeArticleColumn)]);
                if (!placedArticles.contains(article))
                    placedArticles << article;
            }
            ++result.done;
            if (progress && (result.done % kProgressStep == 0 || result.done == total))
                progress(result.done, total);
        }
        {
            std::size_t record = 0;
            QString problem;
            if (!references.TakeDeferred(&record, &problem, &result.error)) {
                result.failedRecord = static_cast<int>(record);
                if (result.error.isEmpty())
                    result.error = problem;
                return false;
            }
        }
        if (userTable) {
            const QString problem = users::AdministratorProblem();
            if (!problem.isEmpty()) {
                result.error = problem;
                return false;
            }
        }
        if (!PlaceUnplacedStock(connection, placedArticles, &result.notes, &result.error))
            return false;
        if (!numbers.RaiseCounter(connection, &result.error) || !links.RaiseCounter(connection, &result.error))
            return false;
        result.sql = *last;
        return true;
    });
    if (!db::TakeCommit(committed, connection, result))
        result.done = 0;
    return result;
}

} // namespace vendrana::transfer
