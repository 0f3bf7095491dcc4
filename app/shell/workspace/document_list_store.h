#pragma once
// Reading the InfoCenter's document lists from the kinds' head tables: the
// newest documents of a tab, and every document or a filter's documents as a
// list source (platform/ui/ui_list_source.h) that reads the rows on screen
// only, in SQL order, filtered and sorted in SQL.
#include "app/shell/workspace/infocenter_model.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui_list_source.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::workspace {

enum class SearchOption { Address, DocumentNumber, PartnerNumber };

struct DocumentFilter {
    QString status;                 // empty: every status
    platform::DateValue from = 0;   // inclusive, 0:00 of the day
    platform::DateValue to = 0;     // inclusive, 0:00 of the day
    QString text;                   // empty: no text search
    SearchOption option = SearchOption::Address;
};

// The rows of a list: the kind's head table, its partner column, and
// every row or the rows of a filter.
struct DocumentListQuery {
    QString table;
    QString partnerColumn;
    std::optional<DocumentFilter> filter;
};

// A head row as the lists show it.
struct DocumentRecord {
    QString status, number, partnerNo, address, date, user, project, net, gross;
};

// The amount a stored `Betrag` counts with in the net totals of the lists:
// a decimal comma reads as a point, the leading number is read, anything
// else reads 0.
platform::Money NetAmount(const QString& storedAmount);

struct [[nodiscard]] DocumentTotals {
    bool ok = false;
    QString error;
    int rows = 0;
    platform::Money net; // sum of NetAmount(`Betrag`)
};

// How many rows `query` lists and the sum of their net amounts (the whole
// table without a filter), read in one pass without keeping rows.
DocumentTotals ReadDocumentTotals(const DocumentListQuery& query);

struct [[nodiscard]] NewestDocumentsRead {
    bool ok = false;
    QString error;
    std::vector<DocumentRecord> rows; // newest first
};

// The `count` rows last stored in `table`, newest first.
NewestDocumentsRead ReadNewestDocuments(const QString& table, const QString& partnerColumn, int count);

// The condition of a filter on a head table with its parameters (text
// bound as a parameter, days as "yyyymmdd" against the stored "dd.mm.yyyy").
QString FilterCondition(const QString& table, const QString& partnerColumn, const DocumentFilter& filter,
                        QStringList* params);

// The rows of a query for a report list of `columns`: counted once (`rows`,
// from ReadDocumentTotals), read in blocks as shown, in table order until
// a column title is clicked, then in that column's order (the table order
// among equal values). `cells` makes a row's texts.
class DocumentListSource : public platform::ui::ListRowSource {
public:
    using MakeCells = std::function<QStringList(const DocumentRecord&)>;
    DocumentListSource(DocumentListQuery query, QVector<ListColumn> columns, int rows, MakeCells cells);

    int RowCount() const override { return rows_; }
    bool ReadRows(int first, int count, std::vector<QStringList>& rows) override;
    bool SortBy(int column, bool ascending) override;
    bool ForEachRow(const std::function<bool(const QStringList& cells)>& visit) override;

    // The database's reason of the last failed read; empty when none failed.
    const QString& error() const { return error_; }
    // What tells the user of a failed read while the list is shown (once,
    // until a read succeeds again).
    void SetReadFailureReport(std::function<void(const QString& error)> report) { report_ = std::move(report); }
    void ReadFailed() override
    {
        if (report_)
            report_(error_);
    }

private:
    QString SelectSql(const QString& extraCondition, QStringList* params) const;

    DocumentListQuery query_;
    QVector<ListColumn> columns_;
    int rows_ = 0;
    MakeCells cells_;
    QString orderKey_;      // empty: table order
    bool ascending_ = true;
    // Where the last block in table order ended, so that the next one goes
    // on from there instead of counting the rows before it again.
    int nextFirst_ = -1;
    QString lastRowId_;
    QString error_;
    std::function<void(const QString& error)> report_;
};

} // namespace vendrana::workspace
