/*
 * Fills the lists of the evaluation windows, the overall evaluation and the serial-number search
 * from the document tables. Most fills clear their list, stop if the purchase-document right is
 * missing, and count the rows to read for the progress maximum. They then read their sources with
 * one progress step per row; on a failed read, the progress window is closed before the failure is
 * reported. Rows are collected first and added to the list only after every read has succeeded,
 * with purchase-value cells blanked for a user without the purchase-price right. Document lists
 * also remember each row's kind in ListKinds, so KindOfListRow can name the kind of a chosen row.
 */
#include "app/reports/evaluations/evaluation_fill.h"

#include "app/base/message_places.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/reports/evaluations/sales_positions_store.h"
#include "app/reports/evaluations/serial_number_window.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/reports.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <QHash>
#include <algorithm>

namespace vendrana::reports {

namespace ui = platform::ui;

namespace {
// Both prefixes end in an open bracket that Show closes after the row key, giving a step text such
// as "Suche Seriennummern (4711)".
const QString kTurnoverPrefix = QStringLiteral("Berechne Umsatzliste (");
const QString kSerialPrefix = QStringLiteral("Suche Seriennummern (");

// A successful outcome is ignored. A failed one leaves its SQL in Messages.LastSql before
// ReportQueryFailure receives the place and the error.
void ReportRead(const ReadOutcome& outcome, int place)
{
    if (outcome.ok)
        return;
    Messages.LastSql = outcome.sql;
    ReportQueryFailure(place, outcome.error);
}

// Guarded data, as every view, print and export reads it: the cells of
// `list` computed from purchase prices (purchase prices and values, margins
// and their percentages, told by their column titles) are left empty for a
// user without the right to the purchase prices. Asked when the rows are
// shown; a row is remembered as shown.
class PurchaseValueCells {
public:
    explicit PurchaseValueCells(int list)
    {
        // A user with the right leaves columns_ empty, so Shown returns every row unchanged.
        if (SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK")))
            return;
        static const QString guarded[] = {QStringLiteral("EK-Preis"),  QStringLiteral("EK-Wert"),
                                          QStringLiteral("EK Wert"),   QStringLiteral("Rohertrag"),
                                          QStringLiteral("Ertrag"),    QStringLiteral("in %")};
        for (int column = 0; column < ui::ListColumnCount(list); ++column) {
            // Row -1 reads the column title. A column is guarded when its title starts with one of
            // the prefixes; for example, "Rohertrag %" matches "Rohertrag".
            const QString title = ui::ListCellText(list, -1, column);
            if (std::any_of(std::begin(guarded), std::end(guarded),
                            [&title](const QString& prefix) { return title.startsWith(prefix); }))
                columns_.push_back(column);
        }
    }
    QStringList Shown(QStringList cells) const
    {
        // A short row keeps its length: columns past its end are skipped, not added.
        for (int column : columns_)
            if (column < cells.size())
                cells[column].clear();
        return cells;
    }

private:
    std::vector<int> columns_;
};

// Purchase documents and the suppliers' purchase volumes are guarded as the
// purchase documents: true (and the missing right in the status line) when
// the user may not read them.
bool PurchaseDocumentsWithheld()
{
    // Any missing right on ER_Head withholds the purchase figures, and the status line names that
    // right.
    const UserRight missing = DataRights::OfSession().MissingFor(QStringLiteral("ER_Head"));
    if (missing == UserRight::None)
        return false;
    ShowMissingRightInStatus(missing);
    return true;
}

// Reports a failed read after closing the progress window; true when the
// read succeeded and the computation may go on.
bool ReadSucceeded(const ReadOutcome& outcome, int place, CalculationProgress& progress)
{
    if (outcome.ok)
        return true;
    // After Close, the caller's progress object has nothing left to close when it ends.
    progress.Close();
    ReportRead(outcome, place);
    return false;
}

// A failed count, reported as the read it stands before would be.
std::optional<int> CountedOrReported(const RowCount& count, int place)
{
    // A failed count returns no value, so callers return before opening any progress window.
    if (count.outcome.ok)
        return count.rows;
    ReportRead(count.outcome, place);
    return std::nullopt;
}

void AddRows(int list, const std::vector<QStringList>& rows)
{
    for (const QStringList& cells : rows)
        ui::AddListRow(list, cells);
}

QString RowKey(const QStringList& cells)
{
    // Cells are joined with the character 0x1f and split by it again in KindOfListRow.
    return cells.join(QChar(0x1f));
}

// Maps a list control number to a table from a row's joined cells to its DocumentKind as an int.
// RememberRowKind fills it, ForgetListKinds drops one list and ResetListKinds drops all.
QHash<int, QHash<QString, int>> ListKinds;
} // namespace

std::optional<int> CountForProgress(const QStringList& tables, int place)
{
    return CountedOrReported(CountRowsUntilFailure(tables), place);
}

// ---------------------------------------------------------------------------
// Kinds of document-list rows

void ForgetListKinds(int list)
{
    ListKinds.remove(list);
}

void RememberRowKind(int list, const QStringList& cells, DocumentKind kind)
{
    QHash<QString, int>& kinds = ListKinds[list];
    const QString key = RowKey(cells);
    // The first kind recorded for identical cells is kept. A later row with the same cells but
    // another kind does not replace it, so KindOfListRow returns the earlier kind.
    if (!kinds.contains(key))
        kinds.insert(key, static_cast<int>(kind));
}

std::optional<DocumentKind> KindOfListRow(int list, int row)
{
    // A row outside the list, such as -1, has no kind.
    if (row < 0 || row >= ui::ListRowCount(list))
        return std::nullopt;
    QStringList cells;
    const int columns = ui::ListColumnCount(list);
    for (int column = 0; column < columns; ++column)
        cells << ui::ListCellText(list, row, column);
    // A row made with fewer cells than columns reads its missing cells as
    // empty: compare without the trailing empty ones.
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    const auto found = ListKinds.constFind(list);
    if (found == ListKinds.constEnd())
        return std::nullopt;
    // Stored keys are split and trimmed the same way as the row, so a row stored with trailing
    // empty cells still matches. The search runs over every remembered row of the list.
    for (auto it = found->constBegin(); it != found->constEnd(); ++it) {
        QStringList stored = it.key().split(QChar(0x1f));
        while (!stored.isEmpty() && stored.last().isEmpty())
            stored.removeLast();
        if (stored == cells)
            return static_cast<DocumentKind>(it.value());
    }
    return std::nullopt;
}

void ResetListKinds()
{
    ListKinds.clear();
}

// ---------------------------------------------------------------------------
// Evaluation windows

QStringList KeyEntryCountTables(EvaluationMember member)
{
    // The tables counted for the progress maximum: for customers, the invoice and cash-sale heads
    // with the invoice positions; for suppliers, goods receipts and incoming invoices; for any
    // other member, all four sales tables.
    switch (member) {
    case EvaluationMember::Customer:
        return {QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"), QStringLiteral("Rechnung_Pos")};
    case EvaluationMember::Supplier:
        return {QStringLiteral("Wareneingang"), QStringLiteral("ER_Head"), QStringLiteral("ER_Pos")};
    default:
        return {QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"), QStringLiteral("Rechnung_Pos"),
                QStringLiteral("Barverkauf_Pos")};
    }
}

bool FillEvaluationYearList(const EvaluationMemberInfo& m, const QString& key, CalculationProgress& progress)
{
    ui::ControlTargetScope target(m.window);
    const int list = m.Control(EvalYearList);
    ui::ClearListRows(list);
    // Without the purchase-document right, a supplier's year list stays empty and the result is
    // false, as after a failed read.
    if (m.member == EvaluationMember::Supplier && PurchaseDocumentsWithheld())
        return false;
    YearMonthTable table;
    // Two sources, each reported at its own place from yearPlaces; both add into the one table,
    // whose rows go into the list only after both reads succeed.
    for (int source = 0; source < 2; ++source) {
        const ReadOutcome outcome =
            ReadYearSource(m.member, source, key, [&](const QString& date, const QString& value, const QString& number) {
                table.Add(date, StoredNumber(value));
                progress.Step(number);
            });
        if (!ReadSucceeded(outcome, m.yearPlaces[source], progress))
            return false;
    }
    AddRows(list, table.Rows());
    return true;
}

void FillEvaluationDocumentList(const EvaluationMemberInfo& m, DocumentKind kind, const QString& key,
                                const DocumentFilters& filters, const Period& period, int place,
                                CalculationProgress& progress)
{
    ui::ControlTargetScope target(m.window);
    const int list = m.Control(EvalDocumentList);
    ui::ClearListRows(list);
    ForgetListKinds(list);
    const bool sales = KindInfo(kind).salesKind;
    // Purchase kinds and any supplier list need the purchase-document right; sales kinds for a
    // customer do not.
    if ((!sales || m.member == EvaluationMember::Supplier) && PurchaseDocumentsWithheld())
        return;
    const int quantityDecimals = Settings.QtyDecimals;
    std::vector<QStringList> rows;
    const ReadOutcome outcome = ReadDocumentPositions(m.member, kind, key, filters, [&](const PositionRow& row) {
        // Each row read is one step, including rows outside the period, so the bar follows the
        // rows counted, not the rows shown.
        progress.Step(row.documentNo);
        if (!period.Contains(StoredDay(row.date)))
            return;
        rows.push_back(DocumentListCells(m.layout, row, sales, quantityDecimals));
    });
    if (!ReadSucceeded(outcome, place, progress))
        return;
    // The guard reads the column titles of the cleared list. The kind is remembered from the
    // blanked cells, which is the same text KindOfListRow later reads back.
    const PurchaseValueCells guarded(list);
    for (const QStringList& row : rows) {
        const QStringList cells = guarded.Shown(row);
        ui::AddListRow(list, cells);
        RememberRowKind(list, cells, kind);
    }
}

void FillBreakdown(const EvaluationMemberInfo& m, int tabIndex, const QString& key, const Period& period)
{
    // tabIndex counts from 1, so tab 1 is m.tabs[0]. An index of 0 or one past the tabs does
    // nothing.
    if (tabIndex < 1 || tabIndex > static_cast<int>(m.tabs.size()))
        return;
    const EvaluationTab& tab = m.tabs[static_cast<size_t>(tabIndex - 1)];
    const int list = m.Control(tab.listOffset);
    {
        ui::ControlTargetScope target(m.window);
        ui::ClearListRows(list);
        if ((!tab.Sales() || m.member == EvaluationMember::Supplier) && PurchaseDocumentsWithheld())
            return;
    }
    const std::optional<int> rowCount = CountForProgress(BreakdownCountTables(tab), tab.place);
    if (!rowCount)
        return;
    CalculationProgress progress(*rowCount, kTurnoverPrefix);
    ui::ControlTargetScope target(m.window);
    GroupTotals groups(tab.Sales(), Settings.AmountDecimals);
    if (tab.groupBy == GroupBy::ProductGroup)
        groups.GroupByKeyRule();
    const int passes = BreakdownPassCount(m.member, tab);
    // A breakdown may read several passes into one GroupTotals. A failed pass ends the fill with
    // the list still empty.
    for (int pass = 0; pass < passes; ++pass) {
        const ReadOutcome outcome = ReadBreakdownPass(m.member, tab, pass, key, [&](const GroupInput& row) {
            groups.Add(row, period);
            progress.Step(row.group);
        });
        if (!ReadSucceeded(outcome, tab.place, progress))
            return;
    }
    const PurchaseValueCells guarded(list);
    for (const QStringList& cells : groups.Rows(tab.Cells(), Settings.QtyDecimals))
        ui::AddListRow(list, guarded.Shown(cells));
}

// ---------------------------------------------------------------------------
// Overall evaluation

bool RefreshCurrency()
{
    // Reads the currency from the first settings row. If there is no row, Settings.Currency is
    // left unchanged and the read still counts as a success.
    const QString sql = QStringLiteral("SELECT Waehrung FROM Einstellungen LIMIT 1");
    platform::db::Query q = platform::db::QueryDatabase(0, sql);
    if (q.NextRow())
        Settings.Currency = q.ColumnText(0);
    if (q.ok())
        return true;
    // The busy state is taken before the report. The result is false only when the failure was a
    // busy database; any other failure returns true.
    const bool busy = platform::db::IsBusyError(0);
    Messages.LastSql = sql;
    ReportQueryFailure(PlaceEvaluationCurrency, q.error());
    return !busy;
}

namespace {
bool& YearListRead()
{
    // A function-local static holds the flag. It is cleared when each fill starts and set only
    // after a complete read reaches an open window.
    static bool read = false;
    return read;
}
} // namespace

bool OverallYearListRead()
{
    return YearListRead();
}

void ForgetOverallYearList()
{
    YearListRead() = false;
}

void FillOverallYearList()
{
    // Cleared first, so a fill that fails, or finds the window closed, leaves the list marked as
    // not read.
    YearListRead() = false;
    const std::optional<int> heads =
        CountForProgress({QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head")}, PlaceOverallInvoiceHeads);
    if (!heads)
        return;
    CalculationProgress progress(*heads, kTurnoverPrefix);
    YearMonthTable table;
    bool complete = true;
    const std::pair<DocumentKind, int> sources[] = {{DocumentKind::Invoice, PlaceOverallInvoiceHeads}, {DocumentKind::CashSale, PlaceOverallCashSaleHeads}};
    for (const auto& [kind, place] : sources) {
        const ReadOutcome outcome = ReadTurnoverHeads(kind, [&](const TurnoverHead& head) {
            table.Add(head.day, head.amount);
            progress.StepWith(head.documentNo);
        });
        // The first failed source stops the loop. complete then stays false, so the rows of any
        // source read before it are not added.
        if (!ReadSucceeded(outcome, place, progress)) {
            complete = false;
            break;
        }
    }
    // The progress window closes here, before the overall window is touched, not when the function
    // ends.
    progress.Close();
    // If the overall window has gone by the end of the read, the figures are dropped and the flag
    // stays false.
    if (!ui::WindowExists(OverallEvaluationWindowNo))
        return;
    ui::ControlTargetScope target(OverallEvaluationWindowNo);
    ui::ClearListRows(OverallYearList);
    if (complete)
        AddRows(OverallYearList, table.Rows());
    YearListRead() = complete;
}

namespace {
// Counts the rows of the sales tables for a tab whose progress window is
// open already, and sets the window's maximum to them. The tab's positions
// are read first (ReadSalesPositionsAhead): a large shop's rows, once read
// again after a change, are counted from what was read instead of by a
// count of their own over every row, and the read that follows uses them.
// False after the failure was told (the window closed first, as after a
// failed read).
bool CountSalesForProgress(const QStringList& tables, int place, CalculationProgress& progress)
{
    // The positions are read ahead first. A failure there is passed on as a failed count with 0
    // rows, so both failures take the one report path.
    const ReadOutcome ahead = ReadSalesPositionsAhead();
    const RowCount count = ahead.ok ? CountRowsUntilFailure(tables) : RowCount{ahead, 0};
    if (!count.outcome.ok) {
        progress.Close();
        ReportRead(count.outcome, place);
        return false;
    }
    // Created with maximum 0, the progress object gets its real maximum only here, after the
    // window is already open.
    progress.SetMaximum(count.rows);
    return true;
}

void FillProductGroupComparison(const Period& period)
{
    const ValueList groups = ReadColumnValues(QStringLiteral("Warengruppen"), QStringLiteral("WG"));
    // Without its groups the comparison would show the totals alone.
    if (!groups.outcome.ok) {
        ReportRead(groups.outcome, PlaceOverallGroupPositions);
        return;
    }
    ProductGroupComparison comparison(groups.values, period, Settings.AmountDecimals);
    {
        // The progress window opens before the count, with maximum 0, and lives only in this
        // block, so it has closed before the list is filled.
        CalculationProgress progress(0, kTurnoverPrefix);
        if (!CountSalesForProgress({QStringLiteral("Rechnung_Pos"), QStringLiteral("Barverkauf_Pos")}, PlaceOverallGroupPositions, progress))
            return;
        const SalesRead read = ReadProductGroupPositions([&](const GroupFigures& row) {
            comparison.Add(row.day, row.number, *row.group, row.quantity, row.amount, row.purchasePrice);
            progress.Step(*row.group);
        });
        // read.failedKind chooses the report place: a cash-sale failure goes to its own place, any
        // other failure to the positions place.
        if (!ReadSucceeded(read.outcome, read.failedKind == DocumentKind::CashSale ? PlaceOverallGroupCashSalePositions : PlaceOverallGroupPositions, progress))
            return;
    }
    ui::ControlTargetScope target(OverallEvaluationWindowNo);
    const int list = OverallTabs()[0].list;
    const std::vector<QStringList> rows = comparison.Rows();
    AddRows(list, rows);
    ui::SetListRowColours(list, 0, -1, platform::MakeColour(255, 255, 0));
    // The previous year's turnover, margin and margin percentage stand back in grey.
    const int grey = platform::MakeColour(105, 105, 105);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int column : {4, 5, 6})
            ui::SetListCellColours(list, row, column, grey, -1);
}

// One entry for each overall tab 1 to 5, indexed by tab - 1: the grouping, the cell layout and the
// report place.
struct OverallGrouping {
    GroupBy groupBy;
    GroupCells cells;
    int place;
};
} // namespace

void FillOverallTab(int tab, const Period& period)
{
    // Only tabs 0 to 5, and only while the overall window is open; otherwise the list is not even
    // cleared.
    if (tab < 0 || tab > 5 || !ui::WindowExists(OverallEvaluationWindowNo))
        return;
    const int list = OverallTabs()[static_cast<size_t>(tab)].list;
    {
        ui::ControlTargetScope target(OverallEvaluationWindowNo);
        ui::ClearListRows(list);
    }
    // Guarded data, as every view, print and export reads it: the
    // suppliers' purchase volumes come from the purchase documents, the
    // purchase values and margins from the purchase prices. What the list
    // does not show, its print and export do not carry either. The rights
    // are read once the figures are (a busy database is waited for once).
    const auto blankPurchaseValues = [tab, list] {
        ui::ControlTargetScope scope(OverallEvaluationWindowNo);
        // Runs after the rows are in place; an empty list skips the rights read altogether.
        if (ui::ListRowCount(list) == 0 || SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK")))
            return;
        const std::vector<int> columns = OverallPurchaseValueColumns(tab);
        for (int row = 0; row < ui::ListRowCount(list); ++row)
            for (int column : columns)
                ui::SetListCellText(list, row, column, QString());
    };
    // Tab 0 adds its own rows in FillProductGroupComparison and needs only the blanking here.
    if (tab == 0) {
        FillProductGroupComparison(period);
        blankPurchaseValues();
        return;
    }
    std::vector<std::pair<QString, QStringList>> rows;
    if (tab == 3) {
        // Purchase volume per supplier: incoming-invoice totals and goods receipts.
        GroupTotals suppliers(false, Settings.AmountDecimals, true);
        {
            const std::optional<int> rowCount =
                CountForProgress({QStringLiteral("ER_Head"), QStringLiteral("Wareneingang")}, PlaceOverallBySupplier);
            if (!rowCount)
                return;
            CalculationProgress progress(*rowCount, kTurnoverPrefix);
            for (int source = 0; source < 2; ++source) {
                const ReadOutcome outcome = ReadPurchaseVolume(source, [&](const GroupInput& row) {
                    suppliers.Add(row, period);
                    progress.Step(row.group);
                });
                if (!ReadSucceeded(outcome, PlaceOverallBySupplier, progress))
                    return;
            }
        }
        const std::vector<QStringList> volumes = suppliers.Rows(GroupCells::P3N, Settings.QtyDecimals);
        // The right is checked only when there are volumes to show; without it the function
        // returns and the list stays empty.
        if (!volumes.empty()) {
            if (const UserRight missing = DataRights::OfSession().MissingFor(QStringLiteral("ER_Head"));
                missing != UserRight::None) {
                ShowMissingRightInStatus(missing);
                return;
            }
        }
        // Each row is paired with its first cell, which is the key it is sorted by below.
        for (const QStringList& cells : volumes)
            rows.emplace_back(cells.value(0), cells);
    } else {
        static const OverallGrouping groupings[] = {{GroupBy::Article, GroupCells::S6, PlaceOverallByArticle},
                                                    {GroupBy::Customer, GroupCells::NameWithMargin, PlaceOverallByCustomer},
                                                    {GroupBy::Supplier, GroupCells::P3N, PlaceOverallBySupplier},
                                                    {GroupBy::User, GroupCells::KeyWithMargin, PlaceOverallByUser},
                                                    {GroupBy::Project, GroupCells::KeyWithMargin, PlaceOverallByProject}};
        const OverallGrouping& g = groupings[tab - 1];
        // The project tab leaves out documents without a project; the others
        // list the empty key like any other.
        GroupTotals totals(true, Settings.AmountDecimals, tab != 5);
        {
            CalculationProgress progress(0, kTurnoverPrefix);
            if (!CountSalesForProgress({QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"),
                                        QStringLiteral("Rechnung_Pos"), QStringLiteral("Barverkauf_Pos")},
                                       g.place, progress))
                return;
            const SalesRead read = SumOverallPositions(g.groupBy, period, totals,
                                                       [&](std::size_t rows, const StepKey& key) { progress.StepOver(rows, key); });
            if (!ReadSucceeded(read.outcome, g.place, progress))
                return;
        }
        for (const QStringList& cells : totals.Rows(g.cells, Settings.QtyDecimals))
            rows.emplace_back(cells.value(0), cells);
    }
    // In the order of the key, as the reads were once ordered.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    {
        ui::ControlTargetScope target(OverallEvaluationWindowNo);
        for (const auto& row : rows)
            ui::AddListRow(list, row.second);
    }
    // Runs after the rows have been added. Tab 3 returned above without adding any rows when its
    // right was missing.
    blankPurchaseValues();
}

// ---------------------------------------------------------------------------
// Serial numbers

void FillSerialNumberList(const QString& articleNo, const QString& serialNo)
{
    SerialNumberHits hits;
    {
        // Each serial fill passes its own flag to CountSerialPositions, and that count is the
        // maximum for its read.
        const std::optional<int> rowCount = CountedOrReported(CountSerialPositions(articleNo, serialNo, false), PlaceSerialNumberList);
        if (!rowCount)
            return;
        CalculationProgress progress(*rowCount, kSerialPrefix);
        // Kinds are read in CanonicalKindOrder. A failure in any kind ends the fill before
        // anything is added.
        for (DocumentKind kind : CanonicalKindOrder()) {
            const ReadOutcome outcome = ReadSerialPositions(kind, articleNo, serialNo, [&](const SerialPosition& p) {
                hits.Add(p.serialNo, p.articleNo, p.description);
                progress.Step(p.documentNo);
            });
            if (!ReadSucceeded(outcome, PlaceSerialNumberList, progress))
                return;
        }
    }
    // The progress window closed with the block above, before the hits are added.
    ui::ControlTargetScope target(SerialNumberEvaluationWindowNo);
    AddRows(SerialNumberList, hits.Rows());
}

void FillSerialDocumentList(const QString& articleNo, const QString& serialNo)
{
    std::vector<std::pair<QStringList, DocumentKind>> rows;
    {
        const std::optional<int> rowCount = CountedOrReported(CountSerialPositions(articleNo, serialNo, true), PlaceSerialDocumentList);
        if (!rowCount)
            return;
        CalculationProgress progress(*rowCount, kSerialPrefix);
        const int quantityDecimals = Settings.QtyDecimals;
        for (DocumentKind kind : CanonicalKindOrder()) {
            // The label is looked up once per kind, by the kind's labelIndex into
            // DocLabels.DocLabel.
            const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
            const ReadOutcome outcome = ReadSerialDocuments(kind, articleNo, serialNo, [&](const PositionRow& row) {
                rows.emplace_back(SerialDocumentCells(label, row, quantityDecimals), kind);
                progress.Step(row.documentNo);
            });
            if (!ReadSucceeded(outcome, PlaceSerialDocumentList, progress))
                return;
        }
    }
    ui::ControlTargetScope target(SerialNumberEvaluationWindowNo);
    const PurchaseValueCells guarded(SerialDocumentList);
    // As in the evaluation document list, the guarded cells are blanked first, and the kind is
    // remembered for the blanked row.
    for (const auto& [row, kind] : rows) {
        const QStringList cells = guarded.Shown(row);
        ui::AddListRow(SerialDocumentList, cells);
        RememberRowKind(SerialDocumentList, cells, kind);
    }
}

} // namespace vendrana::reports
