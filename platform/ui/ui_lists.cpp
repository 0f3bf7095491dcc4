// Report lists on a QTableView over a ReportListModel (ui_control_list_model.h):
// rows are appended in batches (the view learns of them once per event-loop
// turn or on the next read), sorting uses keys parsed once per sort.
#include "platform/ui/ui.h"
#include "platform/ui/ui_control_list_model.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_list_rows.h"
#include "platform/ui/ui_list_source.h"
#include "platform/ui/ui_list_titles.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <algorithm>

namespace platform::ui::detail {

namespace {

// Queues ActionTextChanged only for a selection change made while a key is being handled;
// selection changes made by code or by the mouse queue nothing here.
class ReportListView : public QTableView {
public:
    ReportListView(int window, int control, QWidget* parent) : QTableView(parent), window_(window), control_(control) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The flag is up only while the base handler runs, so a selectionChanged raised from
        // inside that call (arrow keys, Page Down) is known to come from the keyboard.
        keyNavigation_ = true;
        QTableView::keyPressEvent(event);
        keyNavigation_ = false;
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QTableView::selectionChanged(selected, deselected);
        // No event while code changes the list under Suppress, or once the window is no longer in
        // the registry.
        if (keyNavigation_ && !EventsSuppressed() && FindWindow(window_))
            Queue(EventControl, control_, ActionTextChanged, window_);
    }

private:
    int window_;
    int control_;
    bool keyNavigation_ = false;
};

// Null for any widget not made by CreateReportListWidget, so the helpers below do nothing on other
// widgets.
ReportListView* ViewOf(QWidget* widget) { return dynamic_cast<ReportListView*>(widget); }

// Qt measures every column title in bold, for headers that draw the current
// section in bold. These headers never do, so the titles are measured in the
// font they are drawn in; the bold measure cost every list window a font
// engine of its own, a large part of its first showing.
class ReportListHeader final : public QHeaderView {
public:
    explicit ReportListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    // With section highlighting on, Qt's own bold measure is kept. Otherwise the width is the
    // style's header size for the title in the header's own font.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        if (highlightSections())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.fontMetrics = fontMetrics();
        if (model())
            option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        // Room for the arrow is counted whenever the arrow is shown, always as SortDown, so the
        // width is the same for either direction.
        if (isSortIndicatorShown())
            option.sortIndicator = QStyleOptionHeader::SortDown;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

// An empty ListRef (both null) means the control is no report list; every caller tests model
// before using view.
struct ListRef {
    ReportListView* view = nullptr;
    ReportListModel* model = nullptr;
};

// Flushes the rows appended in batches, so everything read through the returned ref sees every row
// added so far. AddListRow does not go through here, so appending does not flush once per row.
ListRef Resolve(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::ReportList)
        return {};
    ReportListView* view = ViewOf(c->widget);
    if (!view)
        return {};
    auto* model = static_cast<ReportListModel*>(view->model());
    model->flush();
    return {view, model};
}

// The arrow shows only when the model has a sort column and MakeListSortable(control, 0) has not
// turned the arrow off through the view property.
void UpdateSortIndicator(ListRef ref)
{
    QHeaderView* header = ref.view->horizontalHeader();
    if (ref.model->sortColumn >= 0 && !ref.view->property("vendranaNoSortArrow").toBool()) {
        header->setSortIndicatorShown(true);
        header->setSortIndicator(ref.model->sortColumn, ref.model->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    } else {
        header->setSortIndicatorShown(false);
    }
}

} // namespace

ReportListModel* ListModelOf(QWidget* widget)
{
    ReportListView* view = ViewOf(widget);
    return view ? static_cast<ReportListModel*>(view->model()) : nullptr;
}

// The model is parented to the view and the header is installed before the model, so both live
// exactly as long as the view.
QWidget* CreateReportListWidget(QWidget* parent, int flags, int window, int control)
{
    auto* view = new ReportListView(window, control, parent);
    auto* model = new ReportListModel(window, control, view);
    model->checkBoxes = flags & ListCheckBoxes;
    // As the table's own header: its titles can be clicked.
    auto* titles = new ReportListHeader(view);
    titles->setSectionsClickable(true);
    view->setHorizontalHeader(titles);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode((flags & ListMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(flags & ListGridLines);
    view->setWordWrap(false);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFocusPolicy(Qt::StrongFocus);
    QHeaderView* vertical = view->verticalHeader();
    vertical->hide();
    vertical->setSectionResizeMode(QHeaderView::Fixed);
    vertical->setMinimumSectionSize(8);
    // Fixed row height: the font's line height plus 4 pixels, until SetReportListRowHeight sets
    // another.
    vertical->setDefaultSectionSize(view->fontMetrics().height() + 4);
    QHeaderView* header = view->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsMovable(flags & ListHeaderDragDrop);
    header->setSortIndicatorShown(false);
    header->setVisible(!(flags & ListNoHeader));
    // A title click on the sorted column flips the direction; a click on any other column sorts it
    // ascending. Nothing happens on a list not made sortable, or on a column whose kind is
    // SortNone; a column with no kind set counts as SortTextNoCase.
    QObject::connect(header, &QHeaderView::sectionClicked, view, [view, model](int column) {
        if (!model->sortable || model->kinds.value(column, SortTextNoCase) == SortNone)
            return;
        bool asc = model->sortColumn == column ? !model->ascending : true;
        model->sortBy(column, asc);
        UpdateSortIndicator(ListRef{view, model});
    });
    return view;
}

void SetReportListRowHeight(QWidget* widget, int height)
{
    // A height of 0 or less leaves the row height as it is.
    if (ReportListView* view = ViewOf(widget))
        if (height > 0)
            view->verticalHeader()->setDefaultSectionSize(height);
}

void ApplyListColours(QWidget* widget, int, int)
{
    if (ReportListView* view = ViewOf(widget))
        view->viewport()->setAutoFillBackground(true);
}

// The first cell of the row ReportListState reports, or an empty string when no row is selected or
// the row cannot be found.
QString ReportListText(QWidget* widget)
{
    ReportListView* view = ViewOf(widget);
    if (!view)
        return QString();
    std::int64_t row = ReportListState(widget);
    auto* model = static_cast<ReportListModel*>(view->model());
    const ReportListModel::Row* found = row >= 0 ? model->rowAt(static_cast<int>(row)) : nullptr;
    return found ? found->cells.value(0) : QString();
}

// The current row when it is selected, otherwise the lowest selected row, otherwise -1. Example:
// rows 5 and 2 selected, current row 7 not selected gives 2.
std::int64_t ReportListState(QWidget* widget)
{
    ReportListView* view = ViewOf(widget);
    if (!view)
        return -1;
    static_cast<ReportListModel*>(view->model())->flush();
    QItemSelectionModel* sel = view->selectionModel();
    QModelIndex current = sel->currentIndex();
    if (current.isValid() && sel->isRowSelected(current.row(), QModelIndex()))
        return current.row();
    const QModelIndexList rows = sel->selectedRows();
    if (rows.isEmpty())
        return -1;
    int best = rows.first().row();
    for (const QModelIndex& idx : rows)
        best = std::min(best, idx.row());
    return best;
}

// A row outside 0 to total()-1, -1 included, clears both the selection and the current index.
// Under Suppress, so setting the state raises no event.
void SetReportListState(QWidget* widget, std::int64_t row)
{
    ReportListView* view = ViewOf(widget);
    if (!view)
        return;
    auto* model = static_cast<ReportListModel*>(view->model());
    model->flush();
    Suppress quiet;
    QItemSelectionModel* sel = view->selectionModel();
    if (row < 0 || row >= static_cast<std::int64_t>(model->total())) {
        sel->clearSelection();
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    QModelIndex index = model->index(static_cast<int>(row), 0);
    // ClearAndSelect with Rows makes this the only selected row, whole-row, and the row is then
    // scrolled into view.
    sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(index);
}

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

// Negative widths become 0. Returns the new column's index, -1 when the control is no report list.
int AddListColumn(int control, const QString& title, int width)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return -1;
    ref.model->addColumn(title);
    int column = ref.model->columnCount() - 1;
    ref.view->setColumnWidth(column, std::max(0, width));
    return column;
}

int ListColumnCount(int control)
{
    ListRef ref = Resolve(control);
    return ref.model ? ref.model->columnCount() : 0;
}

int ListColumnWidth(int control, int column)
{
    ListRef ref = Resolve(control);
    return ref.model ? ref.view->columnWidth(column) : 0;
}

void SetListColumnWidth(int control, int column, int width)
{
    ListRef ref = Resolve(control);
    if (ref.model)
        ref.view->setColumnWidth(column, std::max(0, width));
}

// The needed width is the header's size hint, which ReportListHeader measures. Example: a column
// of 40 pixels whose title needs 72 becomes 72; one of 120 stays 120.
int WidenListColumnToTitle(int control, int column)
{
    ListRef ref = Resolve(control);
    if (!ref.model || column < 0 || column >= ref.model->columnCount())
        return 0;
    const int needed = ref.view->horizontalHeader()->sectionSizeHint(column);
    if (ref.view->columnWidth(column) < needed)
        ref.view->setColumnWidth(column, needed);
    return ref.view->columnWidth(column);
}

// Only columns the model holds an alignment entry for are changed. The header-data signal repaints
// the title, and the viewport update repaints the cells.
void RightAlignListColumn(int control, int column)
{
    ListRef ref = Resolve(control);
    if (!ref.model || column < 0 || column >= ref.model->rightAligned.size())
        return;
    ref.model->rightAligned[column] = true;
    emit ref.model->headerDataChanged(Qt::Horizontal, column, column);
    ref.view->viewport()->update();
}

void RemoveListColumn(int control, int column)
{
    ListRef ref = Resolve(control);
    if (ref.model && column >= 0 && column < ref.model->columnCount())
        ref.model->removeColumn(column);
}

namespace {

// Combo boxes and list boxes take the row calls as entry calls, using only the first cell.
bool EntryList(const ControlRecord* c)
{
    return c && (c->kind == ControlKind::ComboBox || c->kind == ControlKind::ListBox);
}

// A new page of a tab panel receives the controls made next.
int AddTabPageAsList(ControlRecord* c, int window, const QString& title)
{
    // While this window is the creation target, the new page becomes the container for the
    // controls made next. If the top of the stack is already a page of this panel, it is replaced
    // rather than stacked, so adding page after page does not deepen the stack. Option-button
    // grouping starts again on the new page.
    auto* tabs = static_cast<QTabWidget*>(c->widget.data());
    int page = AddTabPage(c->number, title);
    if (page < 0 || window != Reg().target)
        return page;
    QWidget* pageWidget = tabs->widget(page);
    auto& stack = Reg().listStack;
    if (!stack.empty() && stack.back().control == c->number && stack.back().parent &&
        tabs->indexOf(stack.back().parent) >= 0)
        stack.back().parent = pageWidget;
    else
        stack.push_back(ListTarget{pageWidget, c->number});
    if (WindowRecord* w = FindWindow(window))
        w->lastWasOption = false;
    return page;
}

} // namespace

// A combo or list box adds an entry from the first cell; a tab panel adds a page titled by the
// first cell; a report list adds a row.
int AddListRow(int control, const QStringList& cells, int position)
{
    int window = -1;
    ControlRecord* c = ResolveControl(control, &window);
    if (EntryList(c))
        return AddComboEntry(control, cells.value(0), position);
    if (c && c->kind == ControlKind::TabPanel)
        return AddTabPageAsList(c, window, cells.value(0));
    if (!c || c->kind != ControlKind::ReportList)
        return -1;
    auto* model = ListModelOf(c->widget);
    if (!model)
        return -1;
    // While a row source is shown, count is 0, so any position appends. Example: 3 stored rows and
    // 2 pending give count 5; position 9 or -1 appends and returns 5, position 1 inserts there.
    int count = model->source ? 0 : static_cast<int>(model->rows.size() + model->pending.size());
    if (position < 0 || position >= count) {
        model->append(cells);
        return count;
    }
    // Only the insert in the middle runs under Suppress; the plain append is batched by the model.
    Suppress quiet;
    model->insertAt(position, cells);
    return position;
}

int AddListRowText(int control, const QString& cellsJoinedByLf, int position)
{
    // Each LF-separated piece is one cell; text without a LF gives a single cell.
    return AddListRow(control, cellsJoinedByLf.split(QLatin1Char('\n')), position);
}

void RemoveListRow(int control, int row)
{
    if (EntryList(ResolveControl(control))) {
        RemoveComboEntry(control, row);
        return;
    }
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    Suppress quiet;
    ref.model->removeRow(row);
}

void ClearListRows(int control)
{
    // Returns quietly for any control that is neither an entry list nor a report list.
    ControlRecord* c = ResolveControl(control);
    if (EntryList(c)) {
        ClearComboEntries(control);
        return;
    }
    if (!c || c->kind != ControlKind::ReportList)
        return;
    if (auto* model = ListModelOf(c->widget)) {
        Suppress quiet;
        model->clearRows();
    }
}

int FillListRows(int control, const std::function<bool(QStringList& cells)>& next)
{
    // -1 for anything but a report list, before `next` is ever called; the refill runs under
    // Suppress, so it raises no event.
    ControlRecord* c = ResolveControl(control);
    auto* model = c && c->kind == ControlKind::ReportList ? ListModelOf(c->widget) : nullptr;
    if (!model)
        return -1;
    Suppress quiet;
    return model->replaceRows(next);
}

// Counts stored rows plus those still pending, without flushing; a tab panel counts its pages, and
// any other kind counts 0.
int ListRowCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return 0;
    if (EntryList(c))
        return ComboEntryCount(control);
    if (c->kind == ControlKind::TabPanel)
        return TabPageCount(control);
    auto* model = c->kind == ControlKind::ReportList ? ListModelOf(c->widget) : nullptr;
    return model ? model->total() + static_cast<int>(model->pending.size()) : 0;
}

QString ListCellText(int control, int row, int column)
{
    if (EntryList(ResolveControl(control)))
        return row >= 0 && column == 0 ? ComboEntryText(control, row) : QString();
    ListRef ref = Resolve(control);
    if (!ref.model)
        return QString();
    // Row -1 reads the column title rather than a cell.
    if (row == -1)
        return ref.model->titles.value(column);
    const ReportListModel::Row* found = ref.model->rowAt(row);
    return found ? found->cells.value(column) : QString();
}

bool ForEachListRow(int control, int columns, const std::function<bool(int row, const QStringList& cells)>& visit)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return false;
    // One buffer is reused for every row, cut or padded to `columns` cells with empty strings;
    // `visit` must copy the cells if it keeps them past its call.
    QStringList cells;
    cells.reserve(columns);
    return ref.model->forEachRow([&](int row, const QStringList& stored) {
        cells.clear();
        for (int column = 0; column < columns; ++column)
            cells.append(stored.value(column));
        return visit(row, cells);
    });
}

void SetListCellText(int control, int row, int column, const QString& text)
{
    if (EntryList(ResolveControl(control))) {
        if (row >= 0 && column == 0)
            SetComboEntryText(control, row, text);
        return;
    }
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    // Row -1 sets the column title, as ListCellText reads it.
    if (row == -1)
        ref.model->setTitle(column, text);
    else
        ref.model->setCell(row, column, text);
}

// RowSelected and RowTicked bits; 0 when the row does not exist.
int ListRowState(int control, int row)
{
    ListRef ref = Resolve(control);
    const ReportListModel::Row* found = ref.model ? ref.model->rowAt(row) : nullptr;
    if (!found)
        return 0;
    int state = 0;
    if (ref.view->selectionModel()->isRowSelected(row, QModelIndex()))
        state |= RowSelected;
    if (found->ticked)
        state |= RowTicked;
    return state;
}

void SetListRowState(int control, int row, int state)
{
    ListRef ref = Resolve(control);
    ReportListModel::Row* found = ref.model ? ref.model->rowAt(row) : nullptr;
    if (!found)
        return;
    Suppress quiet;
    QItemSelectionModel* sel = ref.view->selectionModel();
    QModelIndex index = ref.model->index(row, 0);
    // In single-selection lists the row replaces the selection; in multi-selection lists it is
    // added to it and becomes the current row.
    if (state & RowSelected) {
        auto mode = ref.view->selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                                    : QItemSelectionModel::Select;
        sel->setCurrentIndex(index, mode | QItemSelectionModel::Rows);
    } else {
        sel->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    bool ticked = (state & RowTicked) != 0;
    // The row is reported changed only when its tick actually changes, so setting the same state
    // again repaints nothing.
    if (found->ticked != ticked) {
        found->ticked = ticked;
        ref.model->changedRow(row);
    }
}

QList<int> SelectedListRows(int control)
{
    QList<int> result;
    ListRef ref = Resolve(control);
    if (!ref.model)
        return result;
    for (const QModelIndex& idx : ref.view->selectionModel()->selectedRows())
        result.append(idx.row());
    // Sorted so callers get rows in ascending order, whatever order the selection model holds them
    // in.
    std::sort(result.begin(), result.end());
    return result;
}

void SetListRowColours(int control, int row, int front, int back)
{
    ListRef ref = Resolve(control);
    ReportListModel::Row* found = ref.model ? ref.model->rowAt(row) : nullptr;
    if (!found)
        return;
    // These are row colours; a colour set on a single cell still wins over them in ListCellColour.
    found->front = front;
    found->back = back;
    ref.model->changedRow(row);
}

void SetListCellColours(int control, int row, int column, int front, int back)
{
    ListRef ref = Resolve(control);
    ReportListModel::Row* found = ref.model && column >= 0 && column < ref.model->columnCount() ? ref.model->rowAt(row)
                                                                                               : nullptr;
    if (!found)
        return;
    found->setCellColours(column, front, back);
    ref.model->changedRow(row);
}

int ListCellColour(int control, int row, int column, int attribute)
{
    ListRef ref = Resolve(control);
    const ReportListModel::Row* found =
        ref.model && column >= 0 && column < ref.model->columnCount() ? ref.model->rowAt(row) : nullptr;
    if (!found)
        return -1;
    const auto& r = *found;
    // Any attribute other than ColourFront reads the back colour.
    const bool front = attribute == ColourFront;
    const int own = front ? r.cellFront(column) : r.cellBack(column);
    // The cell's own colour when it has one (0 or more), else the row's colour; -1 when the row or
    // column does not exist.
    return own >= 0 ? own : (front ? r.front : r.back);
}

void ShowListRow(int control, int row)
{
    ListRef ref = Resolve(control);
    // Rows outside 0 to total()-1 are ignored.
    if (ref.model && row >= 0 && row < ref.model->total())
        ref.view->scrollTo(ref.model->index(row, 0));
}

void MakeListSortable(int control)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    // Title clicks sort only after this; columns keep their kinds, so a SortNone column still does
    // not sort.
    ref.model->sortable = true;
    ref.view->horizontalHeader()->setSectionsClickable(true);
}

void MakeListSortable(int control, int arrowMode)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    MakeListSortable(control);
    // An arrowMode of 0 hides the sort arrow even while a column is sorted; any other value shows
    // it.
    ref.view->setProperty("vendranaNoSortArrow", arrowMode == 0);
    UpdateSortIndicator(ref);
}

void SetColumnSortKind(int control, int column, SortKind kind)
{
    ListRef ref = Resolve(control);
    // Out-of-range columns are ignored.
    if (ref.model && column >= 0 && column < ref.model->kinds.size())
        ref.model->kinds[column] = kind;
}

void SortListByColumn(int control, int column, bool ascending)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    // Unlike a title click, a sort asked for by code runs under Suppress.
    Suppress quiet;
    ref.model->sortBy(column, ascending);
    UpdateSortIndicator(ref);
}

int ListSortColumn(int control)
{
    ListRef ref = Resolve(control);
    return ref.model ? ref.model->sortColumn : -1;
}

bool ListSortAscending(int control)
{
    ListRef ref = Resolve(control);
    return ref.model ? ref.model->ascending : true;
}

void ShowListRowsFrom(int control, std::shared_ptr<ListRowSource> source)
{
    ListRef ref = Resolve(control);
    if (!ref.model)
        return;
    Suppress quiet;
    // Replaces the rows, selection and sort arrow with the source's, as ui_list_source.h
    // describes; the arrow is then redrawn from the model's sort column.
    ref.model->setSource(std::move(source));
    UpdateSortIndicator(ref);
}

bool ListHasRowSource(int control)
{
    ListRef ref = Resolve(control);
    return ref.model && ref.model->source != nullptr;
}

} // namespace platform::ui
