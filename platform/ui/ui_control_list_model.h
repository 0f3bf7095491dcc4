#pragma once
// The model behind a report list (internal to platform/ui): rows of cells
// with a tick and row colours, column titles, alignment and sort kinds.
// Rows appended are collected and reach the view in one batch per
// event-loop turn, or earlier at the next flush (every read flushes first).
// A list may instead show the rows of a source (ui_list_source.h): they are
// read in blocks when shown and only a few blocks are kept.
#include "platform/ui/ui_list_source.h"
#include "platform/ui/ui_types.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::ui::detail {

class ReportListModel : public QAbstractTableModel {
public:
    struct Row {
        QStringList cells;
        bool ticked = false;
        int front = -1;
        int back = -1;
        // Colours of single cells over the row's (-1: the row's), front and
        // back of column c at 2c and 2c + 1; few rows have any, and a list
        // of many thousand rows keeps each row small.
        QList<int> cellColours;

        int cellFront(int column) const { return cellColours.value(2 * qsizetype(column), -1); }
        int cellBack(int column) const { return cellColours.value(2 * qsizetype(column) + 1, -1); }
        void setCellColours(int column, int frontColour, int backColour)
        {
            while (cellColours.size() <= 2 * qsizetype(column) + 1)
                cellColours.append(-1);
            cellColours[2 * qsizetype(column)] = frontColour;
            cellColours[2 * qsizetype(column) + 1] = backColour;
        }
        void removeCellColours(int column)
        {
            if (2 * qsizetype(column) < cellColours.size())
                cellColours.remove(2 * qsizetype(column), std::min<qsizetype>(2, cellColours.size() - 2 * qsizetype(column)));
        }
    };

    // `window` and `control` name the list for the events a tick queues.
    ReportListModel(int window, int control, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : total();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    // Only the tick of column 0 can be set (by the user); it queues a change.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Rows: cells past the last column are dropped.
    void append(QStringList cells); // collected until the next flush
    void insertAt(int position, QStringList cells);
    void flush();
    void setCell(int r, int c, const QString& text);
    void changedRow(int r) { emit dataChanged(index(r, 0), index(r, std::max(0, columnCount() - 1))); }
    void removeRow(int r);
    void clearRows();
    // The rows `next` hands over replace every row (and a source), in one
    // reset; returns how many (see FillListRows).
    int replaceRows(const std::function<bool(QStringList& cells)>& next);

    // Columns
    void addColumn(const QString& title);
    void removeColumn(int c);
    void setTitle(int c, const QString& title);

    // Stable sort by the column's sort kind; keys are parsed once per sort.
    // A source sorts its rows itself (the selection is cleared then).
    void sortBy(int column, bool ascending);

    // The rows of `rowSource` replace the list's rows; null ends the source.
    void setSource(std::shared_ptr<ListRowSource> rowSource);
    // Rows of the list (rows still pending not counted).
    int total() const { return source ? sourceRows : static_cast<int>(rows.size()); }
    // Row `r`, read from the source when needed; null when out of range.
    const Row* rowAt(int r) const;
    Row* rowAt(int r) { return const_cast<Row*>(static_cast<const ReportListModel*>(this)->rowAt(r)); }
    // Every row in order until `visit` returns false (see ForEachListRow).
    bool forEachRow(const std::function<bool(int row, const QStringList& cells)>& visit);

    std::vector<Row> rows;
    std::vector<Row> pending;
    QStringList titles;
    QList<bool> rightAligned;
    QList<SortKind> kinds;
    bool checkBoxes = false;
    bool sortable = false;
    int sortColumn = -1;
    bool ascending = true;
    bool flushScheduled = false;
    std::shared_ptr<ListRowSource> source;
    int sourceRows = 0;

private:
    void fit(QStringList& cells) const;
    // Drops the source before rows are added from code.
    void endSource();

    // Blocks of source rows by block number, and the order they were read
    // in (the oldest is dropped first).
    mutable std::unordered_map<int, std::vector<Row>> blocks_;
    mutable std::deque<int> blockOrder_;
    // A read of the source failed and the source has been (or is about to
    // be) told; cleared by the next read that succeeds.
    mutable bool readFailureTold_ = false;
    // The rows before last, whose cells the next replaceRows refills.
    std::vector<Row> spare_;

    int window_;
    int control_;
};

} // namespace platform::ui::detail
