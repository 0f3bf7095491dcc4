#pragma once
// Printing and exporting a report list as the screen shows it (the list
// popup's "Liste drucken" and "Liste exportieren"), the print of the stock
// valuation, and the titles of the printed screen lists.
#include <QString>

namespace vendrana::reports::lists {

enum class [[nodiscard]] ListJobOutcome {
    Done,        // printed or written
    Cancelled,   // print or save dialog cancelled: nothing happened
    NotStarted,  // the print job could not start (nothing printed)
    Failed,      // a read or write failed; the user was told
    NoList,      // the control is no report list: nothing to do
    Refused,     // the user lacks the right of the figures it shows: nothing happened, the status line says which
};

// The title a printed screen list carries, chosen by its control number
// (texts of the window's fields are read now); empty for a list that has no
// title of its own.
QString ListTitle(int list);

// Prints report list `list` with its titled columns (those before the first
// column without a title) on the printer chosen in the print dialog.
ListJobOutcome PrintList(int list);

// Writes report list `list` to a text file chosen in the save dialog: the
// column titles, then one line per row as shown, fields joined by ";"
// (list_layout_rules.h), text in the Windows code page, lines ending in
// CR LF. Shows the export progress window meanwhile and a closing message.
// A file that cannot be written completely is removed again.
ListJobOutcome ExportList(int list);

// Prints the stock valuation: every article with stock, valuation price
// (`EK`) and stock value, and the total. Without the right that guards the
// purchase prices (ColumnRight of `Artikel.EK`) it reads and asks nothing.
ListJobOutcome PrintStockValuation();

} // namespace vendrana::reports::lists
