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
ParsedLine ParseLine(const QString& line, int expectedFields);
// The header line's field names (any number of them).
QStringList ParseHeader(const QString& line);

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
