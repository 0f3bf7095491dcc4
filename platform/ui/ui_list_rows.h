#pragma once
// Reading every row of a report list in one pass, for writing a long list to
// a file, and filling a long list in one pass: the list is looked up once,
// not once per row or cell as AddListRow and ListCellText do.
#include <QStringList>
#include <functional>

namespace platform::ui {

// Calls `visit(row, cells)` for each row of the report list `control` in the
// order ListCellText numbers them, with the row's first `columns` cells (""
// for a cell the row lacks), until `visit` returns false. False when
// `control` is no report list or `visit` stopped early.
bool ForEachListRow(int control, int columns, const std::function<bool(int row, const QStringList& cells)>& visit);

// Replaces the rows of the report list `control` (and a source it shows)
// with the rows `next` hands over: `next` gets `cells`, replaces what they
// hold with one text per column and returns true, or returns false after
// the last row. `cells` are empty or the cells of a row no longer shown:
// writing the new texts into them (resize to the columns, then each cell
// in place, as platform::db::Query::ReadColumnText does) reuses their room,
// so that refilling a long list while typing hardly allocates.
// As ClearListRows and AddListRow for each row would, without an event: the
// selection is cleared, the sort column and arrow stay (the new rows are not
// sorted), cells past the last column are dropped. The view takes the rows
// at once, in one reset. Returns the rows listed; -1 (and `next` is not
// called) when `control` is no report list.
int FillListRows(int control, const std::function<bool(QStringList& cells)>& next);

} // namespace platform::ui
