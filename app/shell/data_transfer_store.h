#pragma once
// Database side of the data export and import: the tables and columns a
// user may move, the templates in `Datenexport` / `Datenimport`, the export
// run into a text file and the import run from one, in one transaction.
// Table and column names are used only after they were found in the
// database's catalogue, and always quoted.
#include "app/shell/data_transfer_rules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vendrana::transfer {

// Reports progress: rows done so far of `total`.
using Progress = std::function<void(int done, int total)>;

struct [[nodiscard]] NamesRead {
    bool ok = false;
    QString error;
    QStringList names;
};
// Every function below takes the rights of the user it reads or writes for
// (DataRights::OfSession() in the windows): a table or column those rights
// do not let him read (TableRight, ColumnRight) is neither offered nor
// exported nor imported, whoever asks for it; the refusal names the
// missing right.
//
// The refusals, in German: "Tabelle Bestellung_Head: Sie haben keine
// Berechtigung für den Einkauf", "Datenfeld EK der Tabelle Artikel: ...".
QString RefusedTableText(const QString& table, UserRight missing);
QString RefusedColumnText(const QString& table, const QString& column, UserRight missing);

// The tables offered for export and import, in name order.
NamesRead ReadOfferedTables(int db, const DataRights& rights);
// The offered tables an import may write (ImportTables), in name order.
NamesRead ReadImportTables(int db, const DataRights& rights);
// The columns of an offered table that may be moved, in table order; a table
// that is not offered has none.
NamesRead ReadTransferColumns(int db, const QString& table, const DataRights& rights);

enum class TemplateTable { Export, Import };
QString TemplateTableName(TemplateTable which);

struct TemplateRow {
    QString name;
    QString table;
    QString fields; // column names joined by "*"
};
struct [[nodiscard]] TemplatesRead {
    bool ok = false;
    QString error;
    std::vector<TemplateRow> rows;
};
TemplatesRead ReadTemplates(int db, TemplateTable which);
// The template of that name (rows empty when there is none).
TemplatesRead ReadTemplate(int db, TemplateTable which, const QString& name);

struct [[nodiscard]] Write {
    bool ok = false;
    QString error;
    QString sql;
};
Write InsertTemplate(int db, TemplateTable which, const TemplateRow& row);
Write UpdateTemplate(int db, TemplateTable which, const TemplateRow& row);

// The column names of a template's field text that the table has (split at
// "*", CR and LF removed).
QStringList TemplateFieldNames(const QString& fields);

enum class ExportFailure { None, NotOffered, Query, File };
struct [[nodiscard]] ExportResult {
    ExportFailure failure = ExportFailure::None;
    QString error;
    int total = 0;
    int written = 0;
};
// Writes `columns` of every row of `table` into the file at `path` (replaced
// when it exists). The table must be offered and every column one of its
// transfer columns.
ExportResult ExportTableToFile(int db, const QString& table, const QStringList& columns, const QString& path,
                         const DataRights& rights, const Progress& progress = {});

// A file read for import.
struct [[nodiscard]] ImportFile {
    bool opened = false;
    QString headerLine;          // the header as read (enclosing quotes stripped)
    QStringList header;          // its field names
    ImportRows records;          // none when the header differs or a line failed
    int failedLine = 0;          // 1-based line that could not be read, 0 none
    QString problem;             // why
    bool utf8 = false;           // the file was UTF-8, and its records are kept so
    std::vector<int> recordLines; // the file's 1-based line of each record
};
// Reads the file; records are read only when the header equals `chosen`
// (same names, same order, same case). Every record must have as many fields
// as the header, and each field must pass ReadImportField for `table` with
// `decimals`; otherwise the file fails at that line, with the field named,
// and no record is kept. A number read from another form than the stored
// one is kept as the column stores it. A line longer than
// kMaxImportLineBytes fails as soon as it grows beyond it. A file that cannot
// be read to its end counts as failed at the line after the last one read.
// A file is read in one encoding: UTF-8 with the byte-order mark, else as
// its first line with bytes beyond ASCII is (UTF-8 when they form UTF-8,
// else the Windows code page); a later line in the other encoding fails the
// file at that line. UTF-8 records are kept in UTF-8 (no character becomes
// "?"). A record whose key (field 1, the key of its table, or another key
// column, IsKeyColumn) holds a character a key cannot hold (outside the code
// page, or a control character: the one key rule, app/base/keys.h), or any
// of whose fields holds a control character U+0080-U+009F, fails the file at
// its line. Keys are stored and looked up by that rule: trimmed, and
// upper-cased where the table keeps them so.
ImportFile ReadImportFile(const QString& path, const QStringList& chosen, const QString& table = {},
                          const FieldDecimals& decimals = {});

// For each record: true when its key (field 1) exists in the table, or an
// earlier record of the file brings it (by the key rule: "z1" after "Z1"),
// and the table is one whose rows an import changes; every count of the
// count list (which an import only fills).
struct [[nodiscard]] MarksRead {
    bool ok = false;
    QString error;
    std::vector<bool> existing;
};
MarksRead ReadImportMarks(int db, const QString& table, const QStringList& header, const ImportRows& records);

struct [[nodiscard]] ImportResult {
    bool ok = false;
    int failedRecord = -1; // index into records of the record that failed, -1 none
    QString error;
    QString sql;
    int done = 0;
    // What the import did besides writing the records, for the user (each
    // imported place that took over stock no place held; each imported
    // article left without a product group, which is sold at 0 % VAT:
    // "Artikel <Nr> hat keine Warengruppe: er wird mit 0 % MwSt. verkauft.").
    QStringList notes;
    // The acting user no longer holds "Grundeinstellungen" as stored (taken
    // away on another workstation since the login): nothing was written.
    bool rightWithdrawn = false;
};
// Inserts the new records and changes the existing ones (in the tables whose
// rows an import changes), all in one BEGIN IMMEDIATE transaction: a failure
// leaves the table as it was. The header names must be transfer columns of
// an offered table; a table of bookings (ImportRefusal) or a column of booked
// figures (ImportColumnRefusal) is refused with its reason and nothing is
// written. A column naming a row of another table (ReferenceRules: a code
// of a code table, a partner, an article, a salesperson) must name a stored
// row, looked up by the one key rule inside the transaction, and holds that
// row's key as stored ("wg1" the group "WG1"); an empty value where the
// rule allows it, and a changed row's own value kept as it is, pass too.
// Otherwise the record is refused (failedRecord) with the field and the
// value named. A bill of materials meets the set window's rules
// (CheckBomComponent), a special price joins its list under the list's key
// as stored; counts fill the rows of the count list they name (article and
// place by the key rule) with their differences, and add none. Each
// statement is prepared once and the fields are bound
// from the records' bytes, so that long files import at the speed of the
// database itself. `progress` is told every hundred records and at the end.
// Imported storage places (`Lagerplatz`) keep an article's whole stock on
// its places, as every booking road does: an article that keeps stock and
// holds more (or less) than its places after the import has the rest put on
// its preferred place, or on its first place when the preferred one has no
// row (a first place imported for an article with stock takes the whole
// stock); `notes` says each.
ImportResult ImportRecords(int db, const QString& table, const QStringList& header,
                           const ImportRows& records, const DataRights& rights,
                           const Progress& progress = {});
// The rule above for the articles named, inside the caller's transaction;
// false with `error` when a statement failed.
bool PlaceUnplacedStock(int db, const QStringList& articles, QStringList* notes, QString* error);

} // namespace vendrana::transfer
