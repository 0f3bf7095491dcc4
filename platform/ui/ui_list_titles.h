#pragma once
// Report-list columns sized to their titles, for lists whose columns are
// made from data (an import file's header names) rather than from a fixed
// table of widths.

namespace platform::ui {

// Widens column `column` of report list `control` to what its title needs in
// the header (text, margins, sort arrow) when it is narrower; a wider column
// keeps its width. Returns the width it has then (0 without such a column).
int WidenListColumnToTitle(int control, int column);

} // namespace platform::ui
