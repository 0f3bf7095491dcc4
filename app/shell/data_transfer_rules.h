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
#include <QStringView>
#include <vector>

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

// The records of an import file. A file of many thousand records is read
// into one text holding every field after the other, with where each field
// ends, instead of one string per field.
class ImportRows {
public:
    ImportRows() = default;
    // Records given as lists (each may have its own number of fields).
    ImportRows(const std::vector<QStringList>& records);

    std::size_t size() const { return recordStarts_.size() - 1; }
    bool empty() const { return size() == 0; }
    int FieldCount(std::size_t record) const
    {
        return static_cast<int>(recordStarts_[record + 1] - recordStarts_[record]);
    }
    QStringView Field(std::size_t record, int field) const
    {
        const std::size_t index = recordStarts_[record] + static_cast<std::size_t>(field);
        const qsizetype start = index == 0 ? 0 : fieldEnds_[index - 1];
        return QStringView(text_).sliced(start, fieldEnds_[index] - start);
    }
    // The record as a list of its fields (a copy).
    QStringList operator[](std::size_t record) const;
    void clear();
    void reserve(qsizetype characters, std::size_t fields)
    {
        text_.reserve(characters);
        fieldEnds_.reserve(fields);
    }

    // Building, record by record: the field's text in one or more pieces,
    // then the field's end; the record's end, or dropping what was added
    // since the last finished record.
    void AddToField(QStringView piece) { text_.append(piece); }
    void EndField() { fieldEnds_.push_back(text_.size()); }
    int FieldsOfUnfinishedRecord() const
    {
        return static_cast<int>(static_cast<std::size_t>(fieldEnds_.size()) - recordStarts_.back());
    }
    void EndRecord() { recordStarts_.push_back(static_cast<std::size_t>(fieldEnds_.size())); }
    void DropUnfinishedRecord();

private:
    QString text_;
    std::vector<qsizetype> fieldEnds_;            // end of each field in text_, all records in turn
    std::vector<std::size_t> recordStarts_ = {0}; // first field of each record, and one past the last
};

// Reads one line like ParseLine and adds it to `rows` as a record; a line
// that cannot be read adds nothing, and `problem` says why.
bool AppendParsedLine(QStringView line, int expectedFields, ImportRows& rows, QString* problem);

// Tables that the export and import windows offer: every table of the
// catalogue except the settings, the company row and the two template
// tables; `Benutzer` only for a user with the user-administration right.
QStringList OfferedTables(const QStringList& catalogueTables, bool mayManageUsers);
// Columns that are never exported nor imported: the password hashes of
// `Benutzer`.
bool IsWithheldColumn(const QString& table, const QString& column);
// The tables in which an imported record whose key exists changes that row;
// into every other table records are only inserted.
bool ImportLooksUpKey(const QString& table);
// A table or column name as an SQL identifier: in double quotes, inner '"'
// doubled. Only names found in the catalogue are ever quoted and used.
QString QuoteName(const QString& name);

} // namespace vendrana::transfer
