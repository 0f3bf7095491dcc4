#pragma once
// The text file format of the data export and import, as plain functions.
//
// A file is text in the Windows code page, each line ended by CR LF; line 1
// holds the field names joined by ";", every further line one row. In a
// value every LF is removed and every CR becomes "  |  ", so that a row
// stays on one line. A value holding ";" or '"' is written in double quotes
// with each '"' doubled ("a;b" -> "\"a;b\""), so that it cannot shift the
// columns behind it; every other value is written as it is. The reader
// understands both, and also the older habit of enclosing a whole line in
// double quotes with no quoting inside ("\"1;Schraube;2,50\"").
#include <QString>
#include <QStringList>
#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/base/field_rules.h"
#include "app/shell/guarded_data.h"

namespace vendrana::transfer {

// The value with LF removed and CR replaced by "  |  ".
QString FlattenValue(const QString& value);
// The value as it is written into a line: flattened and, when it holds ";"
// or '"', quoted.
QString EncodeField(const QString& value);
// One line of the file (without its line end).
QString EncodeLine(const QStringList& values);

struct ParsedLine {
    bool ok = false;
    QStringList fields;
    QString problem; // why the line could not be read (German, for the message)
};
// Reads one line into exactly `expectedFields` fields. A line with another
// number of fields, an unclosed quote or text after a closing quote is not
// read (ok false), so that a file never imports shifted columns.
ParsedLine ParseLine(QStringView line, int expectedFields);
// The header line's field names (any number of them).
QStringList ParseHeader(QStringView line);

// The records of an import file, kept as the file holds them: each record
// one line of the format above, in the Windows code page or (a file read as
// UTF-8) in UTF-8, all lines in one buffer. Many thousand records so take
// little more memory than the file itself, instead of one string per field;
// a record is split into its fields where it is used.
class ImportRows {
public:
    ImportRows() = default;
    // Records given as lists, kept as a file would hold them (EncodeLine):
    // line breaks in values are flattened; in the code page while every
    // character has a byte there, else all in UTF-8, so that no character
    // becomes "?".
    ImportRows(const std::vector<QStringList>& records);

    // Whether the lines are UTF-8 (else the Windows code page).
    bool Utf8() const { return utf8_; }
    void SetUtf8(bool utf8) { utf8_ = utf8; }
    // A field of a record as text.
    QString Decode(QByteArrayView field) const;
    // Text as a field of these records holds it.
    QByteArray Encode(const QString& text) const;

    std::size_t size() const { return lineEnds_.size(); }
    bool empty() const { return lineEnds_.empty(); }
    void clear();
    // The record's fields, decoded.
    QStringList operator[](std::size_t record) const;
    // The record's fields in the rows' encoding. An unquoted field is a
    // view into the rows; a field with doubled quotes is unquoted into
    // `scratch`, so it holds until `scratch` is used again.
    void SplitRecord(std::size_t record, std::vector<QByteArrayView>& fields, QByteArray& scratch) const;
    // True when `view` lies in the rows' own buffer, so that it holds as long
    // as the rows do.
    bool Holds(QByteArrayView view) const;
    // Adds a record given as a line that the current form reads with every
    // field (see AppendParsedLine).
    void AppendLine(QByteArrayView line);
    // Makes room for lines of `bytes` bytes in all, so that a long file is
    // kept without the buffer moving while it grows.
    void Reserve(qsizetype bytes);
    // The record's line as kept.
    QByteArrayView Line(std::size_t record) const;
    // Puts `line` (a line the current form reads with every field) in place
    // of the last record's line.
    void ReplaceLastLine(QByteArrayView line);

private:
    QByteArray lines_;
    std::vector<qsizetype> lineEnds_;
    bool utf8_ = false;
};

// Reads one line of the file (its bytes in the Windows code page) like
// ParseLine and adds it to `rows` as a record; a line that cannot be read
// adds nothing, and `problem` says why. A line in the older form is kept in
// the current one.
bool AppendParsedLine(QByteArrayView line, int expectedFields, ImportRows& rows, QString* problem);

// Tables that the export and import windows offer: every table of the
// catalogue except the settings, the company row and the two template
// tables, and of the rest those the user's rights let him read (TableRight:
// the purchase tables with "Bestellwesen", `Benutzer` with
// "Benutzerverwaltung", ...).
QStringList OfferedTables(const QStringList& catalogueTables, const DataRights& rights);
// Columns that are never exported nor imported: the password hashes of
// `Benutzer`, the change marks of the documents (`Aenderung`), and the list
// keys of the document heads (IsListSortKeyColumn).
bool IsWithheldColumn(const QString& table, const QString& column);
// Whether a column of an offered table is moved for a user with `rights`:
// not withheld, and readable with those rights (ColumnRight: the purchase
// prices with "Kalkulation (EK-Preise)").
bool IsTransferColumn(const QString& table, const QString& column, const DataRights& rights);
// Tables whose rows are bookings that other figures are kept from: the
// payment rows of the till and the cash book (the cash level), the cash
// sales (stock and cash level), the payments received on invoices (the open
// items), the stock journal and the goods receipts (stock), the log. A row
// written around the booking that keeps those figures would leave them
// apart, so the import never writes them. The German refusal (lines joined
// by LF CR) names the table and where its rows are booked; "" for every
// other table.
QString ImportRefusal(const QString& table);
// Columns of importable tables that hold figures booked elsewhere: an
// article's stock, reserved and ordered quantities (the stock journal, the
// places, the open orders and purchase orders), a place's stock, and what
// was paid on an invoice (the payments received). A value written into them
// by an import would stand apart from the rows it is kept from, so the
// import never writes them. The German refusal (lines joined by LF CR)
// names the column and where it is booked; "" for every other column. The
// count list takes only the counts (ArtNr, Lagerplatz_I, Inventurbestand):
// its other columns come from the list made in the stocktaking window.
QString ImportColumnRefusal(const QString& table, const QString& column);
// The first refusal of `columns` of `table` ("" when none is refused); a
// file of storage places needs the place and the article.
QString ImportColumnsRefusal(const QString& table, const QStringList& columns);
// The offered tables that the import may write (those without a refusal).
QStringList ImportTables(const QStringList& offeredTables);
// The tables in which an imported record whose key exists changes that row;
// into every other table records are only inserted.
bool ImportLooksUpKey(const QString& table);

// A table that holds exactly one row (the document labels): an import
// changes that row, whatever its first field, and takes one record only.
bool IsOneRowTable(const QString& table);
// Keys that the windows upper-case as the user types them (article,
// customer and supplier numbers): an imported key is stored the same way,
// so that what the user types finds it.
bool ImportKeyIsUpperCase(const QString& table, const QString& column);
// Columns that name a row by such a key (an invoice's customer, a position's
// article, an article's supplier, a special price's article, …): stored in
// upper case by the same rule, so that the row is found by its key's bytes
// as the windows' writes leave them.
bool ImportColumnNamesUpperCasedKey(const QString& table, const QString& column);
// Columns that hold a key kept as typed where the import adds rows: an
// attribute's name and a variant's value (`Artikelattribute`), stored by the
// one key rule (TypedKey) as the variant popup stores them, so that "rot "
// is the value "rot".
bool ImportColumnIsTypedKey(const QString& table, const QString& column);
// Columns that hold keys rows are found or chosen by, besides the key of a
// table whose rows an import changes: the user's Kürzel. They hold only
// characters of the Windows code page (the one key rule, app/base/keys.h).
bool IsKeyColumn(const QString& table, const QString& column);

// No column sensibly holds more than this many bytes of one field, and no
// line of an import file more than this many bytes: a file with a longer
// line or field is refused before it is read on.
inline constexpr qsizetype kMaxImportFieldBytes = 64 * 1024;
inline constexpr qsizetype kMaxImportLineBytes = 4 * 1024 * 1024;
// Columns that hold numbers (amounts, quantities, rates, days), as the
// windows that write them accept only numbers there.
bool IsNumberColumn(const QString& table, const QString& column);
// A number as stored: an optional "-", digits, optionally one decimal
// separator ("." as the windows store it, or "," as older rows hold it) and
// digits, at most 15 digits in all (so that it is exact). No blanks,
// thousands separators, exponents, "inf", "NaN" or hexadecimal.
bool IsStoredNumber(QByteArrayView value);

// One field of an imported record as read.
struct [[nodiscard]] ImportFieldReading {
    // What is wrong with it, in German, empty when nothing.
    QString problem;
    // The text the column stores in place of the field's own (a number read
    // from "1.234,56" is stored as 1234.56), nullopt when the field is
    // stored as it is.
    std::optional<QByteArray> stored;
};
// Reads one field of an imported record: a NUL byte anywhere, an empty key
// (field 1, which every row must have, as the windows demand) and a field
// longer than kMaxImportFieldBytes are refused. A number column is read by
// the one reader of typed numbers (ReadTypedField) with the column's own
// statement, or that of its kind, and the decimals of the settings: what
// the windows refuse ("abc", "1.234" where fewer than three decimals are
// kept, twelve digits and more before the separator, a discount of 150 %)
// is refused with the reader's message, which names the field and the
// text; a number read from another form than the stored one ("1.234,56",
// "2,5", " 7") is stored as the windows store it; more decimals than the
// settings keep ("0,001" for a price), which a window would ask to round,
// are refused. The import carries stored figures: an empty field stays
// empty and a 0 stays. A partner's VAT treatment is one of the partner
// window's three, stored as it writes them ("ig ohne mwst" as "IG ohne
// Mwst"); a document head's status one of "offen", "erledigt",
// "teilgeliefert" alike; a document's or a note's day a real day in the form
// the date fields store (DayMask); a user's salesperson box 0 or 1 and the
// rights up to eight digits 0 or 1.
ImportFieldReading ReadImportField(const QString& table, const QString& column, bool key, QByteArrayView value,
                                   const FieldDecimals& decimals = {});
// The checks of ReadImportField for one column of a file, found once per
// file and column: an import reads every field of every record through the
// column's reader instead of finding the column's statement again per field.
class ImportColumnReader {
public:
    ImportColumnReader(const QString& table, const QString& column, bool key, const FieldDecimals& decimals = {});
    // ReadImportField(table, column, key, value, decimals).
    [[nodiscard]] ImportFieldReading Read(QByteArrayView value) const;

private:
    // What the column holds beyond text, found in the order the checks run.
    enum class Kind { Other, VatTreatment, Status, UserSalesperson, UserRights, WholeNumber, Day };
    [[nodiscard]] ImportFieldReading ReadNumber(QByteArrayView value) const;
    [[nodiscard]] ImportFieldReading ReadTypedNumber(QByteArrayView value) const;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // The readings of the numbers read so far that needed reading, up to a
    // few thousand: a column of prices or quantities holds few distinct
    // ones, each read once for the file.
    mutable std::unordered_map<std::string, ImportFieldReading, TextHash, std::equal_to<>> readings_;

    QString column_;
    bool key_ = false;
    Kind kind_ = Kind::Other;
    int least_ = -1;              // the least whole number (Kind::WholeNumber)
    bool number_ = false;         // a number column (IsNumberColumn)
    bool noStockKeeping_ = false; // takes "kein Bestand" (an article's minimum stock)
    bool own_ = false;            // the column has a statement of its own
    FieldRule rule_{"", "", "", FieldKind::Money};
    FieldDecimals decimals_;
};
// The problem of ReadImportField alone.
QString ImportFieldProblem(const QString& table, const QString& column, bool key, QByteArrayView value,
                           const FieldDecimals& decimals = {});
// A table or column name as an SQL identifier: in double quotes, inner '"'
// doubled. Only names found in the catalogue are ever quoted and used.
QString QuoteName(const QString& name);

} // namespace vendrana::transfer
