/*
 * Fills the InfoCenter's document lists for a document kind and shows their count and net sum in
 * the status bar. Each fill first reads the totals of the kind's head table. The newest fill then
 * adds up to kNewestDocumentsShown rows itself, while the all and filtered fills hand their query
 * to a DocumentListSource that reads rows as the list shows them. Failures go to
 * ReportQueryFailure with a place number chosen per kind or per fill, and the returned ListFill
 * carries ok, error, row count and net total.
 */
#include "app/loop/infocenter_lists.h"

#include "app/base/windows/shell.h"

#include "app/base/message_places.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui_list_source.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace workspace;

namespace {

// Builds the column layout from the tab's label and from DocListColumns entries 1 to 5; entry 0 is
// never read. A kind without a tab (TabOfKind below 0) uses label 0.
QVector<ListColumn> ColumnsOf(int kind)
{
    const int tab = TabOfKind(kind);
    const int labelIndex = tab >= 0 ? InfoCenterTabs()[static_cast<size_t>(tab)].labelIndex : 0;
    const std::array<int, 5> digits = {Settings.DocListColumns[1], Settings.DocListColumns[2],
                                       Settings.DocListColumns[3], Settings.DocListColumns[4],
                                       Settings.DocListColumns[5]};
    return DocumentListColumns(kind, DocLabels.DocLabel[static_cast<size_t>(labelIndex)], digits,
                               PrintOptionSet(PrintOption::PrintOptInquiryToCustomers), UiState.ScreenWidth,
                               PanelX(UiState.ScaleY));
}

// Makes one cell per column, in column order, so the cells line up with ColumnsOf. Only the newest
// fill passes padNet, which formats the net column with NetAmountCell.
QStringList Cells(const DocumentRecord& record, const QVector<ListColumn>& columns, bool padNet)
{
    QStringList cells;
    cells.reserve(columns.size());
    for (const ListColumn& column : columns) {
        switch (column.field) {
        case RowField::Status: cells << record.status; break;
        case RowField::Number: cells << record.number; break;
        case RowField::PartnerNo: cells << record.partnerNo; break;
        case RowField::Address: cells << OneLineText(record.address); break;
        case RowField::Date: cells << record.date; break;
        case RowField::User: cells << record.user; break;
        case RowField::Project: cells << record.project; break;
        case RowField::Net: cells << (padNet ? NetAmountCell(record.net) : record.net); break;
        case RowField::Gross: cells << record.gross; break;
        }
    }
    return cells;
}

// Lists the rows of `query` in the kind's list from a source that reads
// the rows shown; counts and sums them first. Reports a failure at `place`.
ListFill ListFrom(int kind, DocumentListQuery query, int place)
{
    ListFill fill;
    const int list = ListOfKind(kind);
    const DocumentTotals totals = ReadDocumentTotals(query);
    if (!totals.ok) {
        fill.error = totals.error;
        ui::ClearListRows(list);
        ReportQueryFailure(place, fill.error);
        return fill;
    }
    // The lambda captures its own copy of the columns, so the source can still build cells after
    // ListFrom has returned.
    QVector<ListColumn> columns = ColumnsOf(kind);
    auto source = std::make_shared<DocumentListSource>(
        std::move(query), columns, totals.rows,
        [columns](const DocumentRecord& record) { return Cells(record, columns, false); });
    source->SetReadFailureReport([place](const QString& error) { ReportQueryFailure(place, error); });
    ui::ShowListRowsFrom(list, source);
    // The first rows are read now, so that a failure is told here and not
    // only as an empty list.
    std::vector<QStringList> first;
    // This read is only tried when the totals report rows, so an empty result never reads. On a
    // failure fill.ok stays false and the status bar is left unchanged, although the list is
    // already bound to the source.
    if (totals.rows > 0 && !source->ReadRows(0, 1, first)) {
        fill.error = source->error();
        ReportQueryFailure(place, fill.error);
        return fill;
    }
    fill.ok = true;
    fill.rows = totals.rows;
    fill.netTotal = totals.net;
    ShowDocumentTotals(fill.rows, fill.netTotal);
    return fill;
}
} // namespace

// Returns the place of the totals query (second false) or of the rows query (second true) for each
// listed kind. Any other kind gets 0.
int NewestQueryPlace(int kind, bool second)
{
    switch (kind) {
    case 6000: return second ? PlaceNewestQuotesRows : PlaceNewestQuotesTotals;
    case 7000: return second ? PlaceNewestOrdersRows : PlaceNewestOrdersTotals;
    case 2000: return second ? PlaceNewestDeliveryNotesRows : PlaceNewestDeliveryNotesTotals;
    case 3000: return second ? PlaceNewestInvoicesRows : PlaceNewestInvoicesTotals;
    case 4000: return second ? PlaceNewestCashSalesRows : PlaceNewestCashSalesTotals;
    case 9500: return second ? PlaceNewestInquiriesRows : PlaceNewestInquiriesTotals;
    case 0: return second ? PlaceNewestPurchaseOrdersRows : PlaceNewestPurchaseOrdersTotals;
    case 9000: return second ? PlaceNewestIncomingInvoicesRows : PlaceNewestIncomingInvoicesTotals;
    default: return 0;
    }
}

void ShowDocumentTotals(int rows, const platform::Money& netTotal)
{
    // Field 1 shows the count and field 2 the net sum with Settings.AmountDecimals and the
    // currency; 3 rows with a sum of 12.5 and 2 decimals read "Anzahl Belege: 3" and "Nettosumme:
    // 12.50" followed by the currency.
    ui::SetStatusText(MainStatusBar, 1, QStringLiteral("Anzahl Belege: ") + platform::IntegerToText(rows));
    ui::SetStatusText(MainStatusBar, 2,
                      QStringLiteral("Nettosumme: ") + netTotal.ToText(Settings.AmountDecimals)
                          + QLatin1Char(' ') + Settings.Currency);
}

ListFill FillNewestDocuments(int kind)
{
    ListFill fill;
    const QString table = HeadTableOfKind(kind);
    const int list = ListOfKind(kind);
    // When the kind has no table or no list, the fill returns ok with 0 rows and leaves the status
    // bar unchanged.
    fill.ok = true; // a kind without a list has nothing to show
    if (table.isEmpty() || list < 0)
        return fill;
    // The list is cleared before either query, so a failure leaves it empty, not showing another
    // kind's rows.
    ui::ClearListRows(list);
    // Net total over the whole table, the rows themselves only for the newest
    // documents. The amounts are read by the same rule as when all documents
    // or a filter's documents are shown, so that the three totals agree.
    const QString partnerColumn = PartnerColumnOfKind(kind);
    // A filter of std::nullopt sums the whole table.
    const DocumentTotals totals = ReadDocumentTotals(DocumentListQuery{table, partnerColumn, std::nullopt});
    fill.ok = totals.ok;
    if (!fill.ok) {
        fill.error = totals.error;
        ReportQueryFailure(NewestQueryPlace(kind, false), fill.error);
        return fill;
    }
    fill.netTotal = totals.net;
    const NewestDocumentsRead newest = ReadNewestDocuments(table, partnerColumn, kNewestDocumentsShown);
    fill.ok = newest.ok;
    if (!fill.ok) {
        fill.error = newest.error;
        ReportQueryFailure(NewestQueryPlace(kind, true), fill.error);
        return fill;
    }
    const QVector<ListColumn> columns = ColumnsOf(kind);
    for (const DocumentRecord& record : newest.rows) {
        ui::AddListRow(list, Cells(record, columns, true));
        // rows counts only the rows added, while netTotal covers the whole table: with 1200 stored
        // documents, 500 rows are listed next to the sum of all 1200.
        ++fill.rows;
    }
    ShowDocumentTotals(fill.rows, fill.netTotal);
    return fill;
}

ListFill FillAllDocuments(int kind)
{
    const QString table = HeadTableOfKind(kind);
    if (table.isEmpty())
        return ListFill{true}; // a kind without a table has nothing to show
    return ListFrom(kind, DocumentListQuery{table, PartnerColumnOfKind(kind), std::nullopt}, PlaceAllDocumentsList);
}

bool DateInRange(const QString& storedDate, const DocumentFilter& filter)
{
    // Both ends of the range are inclusive. A stored date that does not parse is never in range.
    const platform::DateValue day = platform::ParseDateTime(platform::DayMask, storedDate);
    return day != platform::InvalidDate && day >= filter.from && day <= filter.to;
}

ListFill FillFilteredDocuments(int kind, const DocumentFilter& filter)
{
    const QString table = HeadTableOfKind(kind);
    if (table.isEmpty())
        return ListFill{true}; // a kind without a table has nothing to show
    return ListFrom(kind, DocumentListQuery{table, PartnerColumnOfKind(kind), filter},
                    filter.text.isEmpty() ? PlaceFilteredDocumentsByDate : PlaceFilteredDocumentsByText);
}

} // namespace vendrana::loop
