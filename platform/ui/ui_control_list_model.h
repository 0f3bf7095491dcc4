#pragma once
// The model behind a report list (internal to platform/ui): rows of cells
// with a tick and row colours, column titles, alignment and sort kinds.
// Rows appended are collected and reach the view in one batch per
// event-loop turn, or earlier at the next flush (every read flushes first).
#include "platform/ui/ui_types.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace platform::ui::detail {

class ReportListModel : public QAbstractTableModel {
public:
    struct Row {
        QStringList cells;
        bool ticked = false;
        int front = -1;
        int back = -1;
        // Colours of single cells by column, over the row's (-1: the row's).
        QList<int> cellFront;
        QList<int> cellBack;
    };

    // `window` and `control` name the list for the events a tick queues.
    ReportListModel(int window, int control, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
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

    // Columns
    void addColumn(const QString& title);
    void removeColumn(int c);
    void setTitle(int c, const QString& title);

    // Stable sort by the column's sort kind; keys are parsed once per sort.
    void sortBy(int column, bool ascending);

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

private:
    void fit(QStringList& cells) const;

    int window_;
    int control_;
};

} // namespace platform::ui::detail
