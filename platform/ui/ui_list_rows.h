#pragma once
// Reading every row of a report list in one pass, for writing a long list to
// a file: the list is looked up once, not once per cell as ListCellText does.
#include <QStringList>
#include <functional>

namespace platform::ui {

// Calls `visit(row, cells)` for each row of the report list `control` in the
// order ListCellText numbers them, with the row's first `columns` cells (""
// for a cell the row lacks), until `visit` returns false. False when
// `control` is no report list or `visit` stopped early.
bool ForEachListRow(int control, int columns, const std::function<bool(int row, const QStringList& cells)>& visit);

} // namespace platform::ui
