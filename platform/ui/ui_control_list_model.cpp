// The model behind report lists: rows, columns and sorting.
#include "platform/ui/ui_control_list_model.h"
#include "platform/text/money.h"
#include "platform/text/name_order.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui_internal.h"

#include <QTimer>
#include <limits>
#include <numeric>

namespace platform::ui::detail {

namespace {
// Rows read from a source at a time, and blocks kept (the view's rows and
// those around them; a few thousand rows, however long the list).
constexpr int kBlockRows = 200;
constexpr std::size_t kBlocksKept = 16;
} // namespace

ReportListModel::ReportListModel(int window, int control, QObject* parent)
    : QAbstractTableModel(parent), window_(window), control_(control)
{
}

QVariant ReportListModel::data(const QModelIndex& index, int role) const
{
    const Row* found = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!found)
        return QVariant();
    const Row& row = *found;
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.value(index.column());
    case Qt::ForegroundRole: {
        const int own = row.cellFront(index.column());
        const int front = own >= 0 ? own : row.front;
        return front >= 0 ? QVariant(QColorFromColour(front)) : QVariant();
    }
    case Qt::BackgroundRole: {
        const int own = row.cellBack(index.column());
        const int back = own >= 0 ? own : row.back;
        return back >= 0 ? QVariant(QColorFromColour(back)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant(int(rightAligned.value(index.column()) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                                : (Qt::AlignLeft | Qt::AlignVCenter)));
    case Qt::CheckStateRole:
        if (checkBoxes && index.column() == 0)
            return row.ticked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    default:
        return QVariant();
    }
}

bool ReportListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !checkBoxes || !index.isValid() || index.column() != 0)
        return false;
    Row* row = rowAt(index.row());
    if (!row)
        return false;
    row->ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    if (!EventsSuppressed() && FindWindow(window_))
        Queue(EventControl, control_, ActionTextChanged, window_);
    return true;
}

Qt::ItemFlags ReportListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole)
        return titles.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant(int(rightAligned.value(section) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                        : (Qt::AlignLeft | Qt::AlignVCenter)));
    return QVariant();
}

void ReportListModel::append(QStringList cells)
{
    endSource();
    fit(cells);
    pending.push_back(Row{std::move(cells)});
    if (!flushScheduled) {
        flushScheduled = true;
        QTimer::singleShot(0, this, [this] { flush(); });
    }
}

void ReportListModel::insertAt(int position, QStringList cells)
{
    endSource();
    flush();
    fit(cells);
    beginInsertRows(QModelIndex(), position, position);
    rows.insert(rows.begin() + position, Row{std::move(cells)});
    endInsertRows();
}

void ReportListModel::flush()
{
    flushScheduled = false;
    if (pending.empty())
        return;
    Suppress quiet;
    beginInsertRows(QModelIndex(), static_cast<int>(rows.size()), static_cast<int>(rows.size() + pending.size()) - 1);
    rows.insert(rows.end(), std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
    pending.clear();
    endInsertRows();
}

void ReportListModel::fit(QStringList& cells) const
{
    int n = static_cast<int>(titles.size());
    if (n > 0 && cells.size() > n)
        cells.erase(cells.begin() + n, cells.end());
}

void ReportListModel::addColumn(const QString& title)
{
    flush();
    int c = static_cast<int>(titles.size());
    beginInsertColumns(QModelIndex(), c, c);
    titles.append(title);
    rightAligned.append(false);
    kinds.append(SortTextNoCase);
    endInsertColumns();
}

void ReportListModel::removeColumn(int c)
{
    flush();
    beginRemoveColumns(QModelIndex(), c, c);
    titles.removeAt(c);
    rightAligned.removeAt(c);
    kinds.removeAt(c);
    for (Row& row : rows) {
        if (c < row.cells.size())
            row.cells.removeAt(c);
        row.removeCellColours(c);
    }
    endRemoveColumns();
}

void ReportListModel::setTitle(int c, const QString& title)
{
    if (c < 0 || c >= titles.size())
        return;
    titles[c] = title;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void ReportListModel::setCell(int r, int c, const QString& text)
{
    flush();
    Row* row = c >= 0 && c < titles.size() ? rowAt(r) : nullptr;
    if (!row)
        return;
    QStringList& cells = row->cells;
    while (cells.size() <= c)
        cells.append(QString());
    cells[c] = text;
    emit dataChanged(index(r, c), index(r, c));
}

void ReportListModel::removeRow(int r)
{
    endSource();
    flush();
    if (r < 0 || r >= static_cast<int>(rows.size()))
        return;
    beginRemoveRows(QModelIndex(), r, r);
    rows.erase(rows.begin() + r);
    endRemoveRows();
}

void ReportListModel::clearRows()
{
    pending.clear();
    beginResetModel();
    rows.clear();
    source.reset();
    sourceRows = 0;
    blocks_.clear();
    blockOrder_.clear();
    endResetModel();
}

int ReportListModel::replaceRows(const std::function<bool(QStringList& cells)>& next)
{
    // Read before the reset: `next` may take long (a database read) and the
    // view sees the old rows meanwhile, never a half-made list. The rows are
    // read into the rows before last, kept for this (a search refilled while
    // typing takes about as many rows each time): `next` writes each row's
    // texts into the cells of an old row, so that a refill of a long list
    // allocates only where a text outgrows the one before it.
    std::vector<Row>& fresh = spare_;
    std::size_t used = 0;
    for (;; ++used) {
        if (used == fresh.size())
            fresh.emplace_back();
        Row& row = fresh[used];
        if (!next(row.cells))
            break;
        fit(row.cells);
        // A fresh row: nothing of the old row's tick and colours.
        row.ticked = false;
        row.front = -1;
        row.back = -1;
        row.cellColours.clear();
    }
    fresh.resize(used);
    pending.clear();
    beginResetModel();
    rows.swap(fresh);
    source.reset();
    sourceRows = 0;
    blocks_.clear();
    blockOrder_.clear();
    endResetModel();
    // The rows replaced stay for the next refill.
    return static_cast<int>(rows.size());
}

void ReportListModel::endSource()
{
    if (source)
        clearRows();
}

void ReportListModel::setSource(std::shared_ptr<ListRowSource> rowSource)
{
    pending.clear();
    flushScheduled = false;
    beginResetModel();
    rows.clear();
    rows.shrink_to_fit();
    spare_ = {};
    blocks_.clear();
    blockOrder_.clear();
    source = std::move(rowSource);
    sourceRows = source ? std::max(0, source->RowCount()) : 0;
    sortColumn = -1;
    ascending = true;
    endResetModel();
}

const ReportListModel::Row* ReportListModel::rowAt(int r) const
{
    if (r < 0 || r >= total())
        return nullptr;
    if (!source)
        return &rows[static_cast<std::size_t>(r)];
    const int block = r / kBlockRows;
    auto found = blocks_.find(block);
    if (found == blocks_.end()) {
        std::vector<QStringList> read;
        read.reserve(kBlockRows);
        if (!source->ReadRows(block * kBlockRows, kBlockRows, read)) {
            // Not kept: shown empty now, read again when next shown. The
            // source says why once, after the painting that asked.
            if (!readFailureTold_) {
                readFailureTold_ = true;
                std::weak_ptr<ListRowSource> told = source;
                QTimer::singleShot(0, [told] {
                    if (const std::shared_ptr<ListRowSource> failed = told.lock())
                        failed->ReadFailed();
                });
            }
            static const Row kUnread;
            return &kUnread;
        }
        readFailureTold_ = false;
        std::vector<Row> blockRows;
        blockRows.reserve(read.size());
        for (QStringList& cells : read) {
            fit(cells);
            blockRows.push_back(Row{std::move(cells)});
        }
        if (blocks_.size() >= kBlocksKept) {
            blocks_.erase(blockOrder_.front());
            blockOrder_.pop_front();
        }
        found = blocks_.emplace(block, std::move(blockRows)).first;
        blockOrder_.push_back(block);
    }
    const std::size_t offset = static_cast<std::size_t>(r - block * kBlockRows);
    if (offset >= found->second.size()) {
        // The source gave fewer rows than it counted (rows deleted meanwhile
        // by another workstation): such rows show empty.
        static const Row kEmpty;
        return &kEmpty;
    }
    return &found->second[offset];
}

bool ReportListModel::forEachRow(const std::function<bool(int row, const QStringList& cells)>& visit)
{
    flush();
    if (source) {
        int row = 0;
        // The source's own reading in one pass: no blocks are kept for it.
        const std::shared_ptr<ListRowSource> keep = source;
        return keep->ForEachRow([&](const QStringList& cells) { return visit(row++, cells); });
    }
    // By number: `visit` may show progress, which must not leave an iterator
    // of the rows behind.
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        if (!visit(row, rows[static_cast<std::size_t>(row)].cells))
            return false;
    return true;
}

namespace {

// A date of a list cell for sorting: the first three numbers of the text
// (any separators, one or two digits for day and month) as day, month, year
// or month, day, year. A two-digit year is 2000 + yy as everywhere else.
// Empty and invalid dates sort before every real date.
qint64 DateKey(const QString& text, bool dayFirst)
{
    constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
    int parts[3] = {0, 0, 0};
    int count = 0;
    bool inNumber = false;
    for (QChar ch : text) {
        if (ch.isDigit() && ch.unicode() < 128) {
            if (!inNumber) {
                if (count == 3)
                    break;
                ++count;
                inNumber = true;
            }
            parts[count - 1] = parts[count - 1] * 10 + (ch.unicode() - '0');
            if (parts[count - 1] > 100000)
                return kNoDate;
        } else {
            inNumber = false;
            if (count == 3)
                break;
        }
    }
    if (count < 3)
        return kNoDate;
    const int day = dayFirst ? parts[0] : parts[1];
    const int month = dayFirst ? parts[1] : parts[0];
    const int year = parts[2] < 100 ? 2000 + parts[2] : parts[2];
    const DateValue value = MakeDate(year, month, day);
    return value == InvalidDate ? kNoDate : static_cast<qint64>(value);
}

// Rows in the order of their keys; rows with equal keys keep their order.
template <typename Key>
void SortOrder(std::vector<int>& order, const std::vector<Key>& keys, bool ascending)
{
    if (ascending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
}

} // namespace

void ReportListModel::sortBy(int column, bool asc)
{
    flush();
    if (column < 0 || column >= titles.size())
        return;
    if (source) {
        if (!source->SortBy(column, asc))
            return;
        beginResetModel();
        blocks_.clear();
        blockOrder_.clear();
        sourceRows = std::max(0, source->RowCount());
        endResetModel();
        sortColumn = column;
        ascending = asc;
        return;
    }
    const SortKind kind = kinds.value(column, SortTextNoCase);
    const int n = static_cast<int>(rows.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto cellOf = [&](int row) -> QString {
        return column < rows[row].cells.size() ? rows[row].cells[column] : QString();
    };
    if (kind == SortText || kind == SortTextNoCase || kind == SortNumber) {
        std::vector<QString> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = kind == SortTextNoCase ? platform::NameOrderKey(cellOf(i))
                      : kind == SortNumber   ? platform::NumberOrderKey(cellOf(i))
                                             : cellOf(i);
        SortOrder(order, keys, asc);
    } else if (kind == SortDecimal) {
        // Amounts compare exactly, as the program reads a stored amount.
        std::vector<platform::Money> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = platform::Money::ReadStored(cellOf(i));
        SortOrder(order, keys, asc);
    } else {
        std::vector<qint64> keys(n);
        for (int i = 0; i < n; ++i) {
            switch (kind) {
            case SortInteger:
                keys[i] = platform::TextToInteger(cellOf(i));
                break;
            case SortDateDayFirst:
                keys[i] = DateKey(cellOf(i), true);
                break;
            case SortDateMonthFirst:
                keys[i] = DateKey(cellOf(i), false);
                break;
            default:
                keys[i] = 0;
                break;
            }
        }
        SortOrder(order, keys, asc);
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(n);
    std::vector<Row> sorted;
    sorted.reserve(n);
    for (int i = 0; i < n; ++i) {
        newRowOf[order[i]] = i;
        sorted.push_back(std::move(rows[order[i]]));
    }
    rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& idx : from)
        to.append(idx.isValid() && idx.row() < n ? index(newRowOf[idx.row()], idx.column()) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    sortColumn = column;
    ascending = asc;
}

} // namespace platform::ui::detail
