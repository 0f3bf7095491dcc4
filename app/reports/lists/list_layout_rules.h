#pragma once
// Rules of the printed lists and the list export, as plain functions over
// plain data: the column table of a printed screen list, the number test,
// how far a text cell is cut, the description lines, the date range of the
// journals, the export file name and the export line format.
#include "platform/text/text.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::reports::lists {

// ---------------------------------------------------------------------------
// Columns of a printed screen list

// The columns that are printed: those before the first column whose title is
// empty. Widths are the on-screen widths in pixels.
struct ScreenColumn {
    QString title;
    int width = 0;
};

// Where one printed column stands on the page, in device pixels.
struct PrintedColumn {
    int left = 0;    // texts start here
    int right = 0;   // numbers end here
    int width = 0;   // printed width
};

// Shares eleven twelfths of the page (11 C, C = the column unit) among the
// columns in proportion to their widths on screen; the first column starts
// half a column unit from the page's left edge, and numbers end at 1 / 1.3
// of their column's width. When every width is 0 (columns that were never
// laid out) the columns share the room equally instead of dividing by zero.
std::vector<PrintedColumn> LayOutColumns(const std::vector<ScreenColumn>& columns, int columnUnit);

// True when a cell reads as a number (printed right-aligned and never cut):
// a text whose leading number is not 0, or one of the written zeros "0",
// "0.0" ... "0.0000" (also with a decimal comma). A date such as 03.07.2009
// counts as a number, a name or an empty cell does not.
bool IsNumberCell(const QString& text);

// How many characters of a text cell are kept when it is wider than its
// column: the characters of average width that fill the column, less five;
// all of them when it fits; 0 when none is left.
int KeptCharacters(int columnWidth, int textWidth, int textLength);

// ---------------------------------------------------------------------------
// Texts of the printouts

// An article description as printed in a list: word-wrapped at 50
// characters and split at its line breaks (CR LF, CR or LF), at most
// `maxLines` lines, each cut to 50 characters. Always at least one line.
QStringList DescriptionLines(const QString& description, int maxLines = 25);

// A description on one line: every CR LF, then every remaining CR or LF
// becomes "  |  ", and the text is cut to 50 characters.
QString OneLineDescription(const QString& description);

// The first line of an address block (the text before the first line
// break), cut to `width` characters.
QString FirstAddressLine(const QString& address, int width = 40);

// A stored figure (decimal point or comma) with `decimals` decimals.
QString Figure(const QString& stored, int decimals);

// A stored stock figure as a whole number, rounded (12.6 -> "13").
QString WholeFigure(const QString& stored);

// ---------------------------------------------------------------------------
// Dates of the journals

// Day number (days since 2000-01-01 or any fixed origin) of a stored date
// "dd.mm.yyyy" (day and month may have one digit); nullopt when it cannot be
// read as a real calendar day.
std::optional<long long> StoredDay(const QString& text);

// True when a stored date lies between the two days, both included. A date
// that cannot be read lies in no period.
bool InPeriod(const QString& stored, long long firstDay, long long lastDay);

// ---------------------------------------------------------------------------
// List export

// The file the export writes: the chosen path with ".txt" added, unless it
// already ends in ".txt" in any letter case.
QString ExportFilePath(const QString& chosen);

// One field of an export line. A field holding ";", a double quote, CR or
// LF is written in double quotes with every quote doubled (its line breaks
// stay inside the quotes, so that a reader gets the cell back whole); any
// other field is written as it is.
QString ExportField(const QString& cell);
// The fields joined by ";", no separator after the last.
QString ExportLine(const QStringList& cells);
// How an export file holds its text: the one rule of the files the
// programs write (platform::TextFileEncoding), which the table export
// follows too.
using ExportEncoding = platform::TextFileEncoding;
using platform::kUtf8ByteOrderMark;
// Appends ExportLine(cells) in `encoding` to `out`, making no text of the
// line first (an export of many rows fills one block). In the code page,
// false without appending anything when a cell holds a character that has
// no byte there: the export then starts again in UTF-8.
bool AppendExportLine(QByteArray& out, const QStringList& cells, ExportEncoding encoding);

// The progress text of the export window.
QString ExportProgressText(int written, int total);

} // namespace vendrana::reports::lists
