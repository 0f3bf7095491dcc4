#pragma once
// Report lists: columns, rows, cells, row states and colours, and the
// click-to-sort kit. Rows and columns are counted from 0. A report list is
// made with CreateReportList (ui_controls.h).
//
// Rows added from code never queue events. The user's actions on a report
// list queue: left click 0 (on release, on a row or empty space), right click
// 1 (the row under the mouse is selected first), double click 2, and 768 when
// the user changes the selection with the keyboard or ticks a row's box.
#include "platform/ui/ui_types.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::ui {

// Appends a column; returns its index.
int AddListColumn(int control, const QString& title, int width);
int ListColumnCount(int control);
int ListColumnWidth(int control, int column);
void SetListColumnWidth(int control, int column, int width);
// Right-aligns the cells (and title) of a column (quantities and amounts).
void RightAlignListColumn(int control, int column);
void RemoveListColumn(int control, int column);

// Adds a row with one text per column (missing cells are empty, extra ones
// dropped); position -1 appends. Returns the row's index (-1 when there is
// no such control).
// The row operations also serve the other list-like controls:
//   - combo box, list box: a row is an entry (its text is the first cell);
//     AddListRow, RemoveListRow, ClearListRows, ListRowCount, ListCellText and
//     SetListCellText (column 0) work on the entries;
//   - tab panel: AddListRow appends a page titled with the first cell, and
//     when the panel belongs to the control target window, the new page
//     receives the controls made next (it replaces a page of the same panel
//     that is open as the innermost control list, else it is opened as one;
//     EndControlGroup closes it). ListRowCount counts the pages.
int AddListRow(int control, const QStringList& cells, int position = -1);
// The same with the cells joined by "\n" in one text.
int AddListRowText(int control, const QString& cellsJoinedByLf, int position = -1);
void RemoveListRow(int control, int row);
void ClearListRows(int control);
int ListRowCount(int control);

// Row -1 gives / sets the column title.
QString ListCellText(int control, int row, int column);
void SetListCellText(int control, int row, int column, const QString& text);

// RowSelected (1) and RowTicked (2), combined; 0 clears both.
int ListRowState(int control, int row);
void SetListRowState(int control, int row, int state);
QList<int> SelectedListRows(int control); // ascending
// Text and background colour of one row (-1 = the list's colours).
void SetListRowColours(int control, int row, int front, int back);
// Text and background colour of one cell, over its row's (-1 = the row's).
void SetListCellColours(int control, int row, int column, int front, int back);
// The colour a cell is drawn in: its own, else its row's; -1 when the list's
// colour applies. `attribute` is ColourFront or ColourBack.
int ListCellColour(int control, int row, int column, int attribute);
// Scrolls so that the row is visible.
void ShowListRow(int control, int row);

// Sort kit: header clicks sort by that column (ascending, again descending),
// with an arrow in the header. The rows move with their states and colours.
void MakeListSortable(int control);
// The same with an arrow mode: 0 shows no arrow in the header, any other
// value shows the arrow of the sorted column.
void MakeListSortable(int control, int arrowMode);
void SetColumnSortKind(int control, int column, SortKind kind);
// Sorts as a header click would; the list keeps this order until the next
// sort (rows added later are appended unsorted).
void SortListByColumn(int control, int column, bool ascending);
int ListSortColumn(int control); // -1 when not sorted
bool ListSortAscending(int control);

} // namespace platform::ui
