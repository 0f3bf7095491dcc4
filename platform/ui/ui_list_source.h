#pragma once
// A report list whose rows come from a source as they are shown: a list of a
// million documents holds only the rows on screen and around them, and a
// click on a column title asks the source for the new order instead of
// sorting rows in memory. Rows are counted from 0 as in every report list;
// ListRowCount, ListCellText, SelectedListRows, ShowListRow and
// ForEachListRow work on such a list as on one filled row by row.
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class ListRowSource {
public:
    virtual ~ListRowSource() = default;

    // How many rows the list has.
    virtual int RowCount() const = 0;
    // Appends the rows from `first` on, at most `count` of them, in the
    // current order, one text per column. False when they cannot be read
    // (the list shows such rows empty).
    virtual bool ReadRows(int first, int count, std::vector<QStringList>& rows) = 0;
    // Puts the rows in the order of list column `column`. False when that
    // column does not sort; the order is then unchanged.
    virtual bool SortBy(int column, bool ascending) = 0;
    // Hands every row in the current order to `visit` until it returns false.
    // False when the rows cannot be read or `visit` stopped.
    virtual bool ForEachRow(const std::function<bool(const QStringList& cells)>& visit) = 0;
    // Called once when ReadRows has failed (after the painting that asked
    // for the rows, never from inside it), and again only after a read has
    // succeeded since: the source says why, once, instead of at every row
    // shown. A failed block is not kept: the list reads it again when the
    // rows are next shown.
    virtual void ReadFailed() {}
};

// Shows the rows of `source` in the report list `control` in place of its
// rows (and its selection and sort arrow). The list reads rows in blocks
// when they are shown or asked for, and keeps a few blocks. ClearListRows,
// and AddListRow on such a list, end the source: the list is then filled row
// by row again.
void ShowListRowsFrom(int control, std::shared_ptr<ListRowSource> source);
// Whether the list shows the rows of a source.
bool ListHasRowSource(int control);

} // namespace platform::ui
