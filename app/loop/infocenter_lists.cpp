#include "app/loop/infocenter_lists.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace workspace;

namespace {
constexpr int kDb = 0;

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

QStringList Cells(const db::Query& q, const QVector<ListColumn>& columns, const QString& partnerColumn, bool padNet)
{
    QStringList cells;
    cells.reserve(columns.size());
    for (const ListColumn& column : columns) {
        switch (column.field) {
        case RowField::Status: cells << q.ColumnText(QStringLiteral("Status")); break;
        case RowField::Number: cells << q.ColumnText(QStringLiteral("BelegNr")); break;
        case RowField::PartnerNo: cells << q.ColumnText(partnerColumn); break;
        case RowField::Address: cells << OneLineText(q.ColumnText(QStringLiteral("Adresse"))); break;
        case RowField::Date: cells << q.ColumnText(QStringLiteral("Datum")); break;
        case RowField::User: cells << q.ColumnText(QStringLiteral("Benutzer")); break;
        case RowField::Project: cells << q.ColumnText(QStringLiteral("Projekt")); break;
        case RowField::Net: {
            const QString net = q.ColumnText(QStringLiteral("Betrag"));
            cells << (padNet ? NetAmountCell(net) : net);
            break;
        }
        case RowField::Gross: cells << q.ColumnText(QStringLiteral("Inklusive")); break;
        }
    }
    return cells;
}

// Fills the kind's list from `q` in the order read; every row counts.
ListFill FillFrom(int kind, db::Query& q, const DocumentFilter* filter)
{
    ListFill fill;
    const int list = ListOfKind(kind);
    const QVector<ListColumn> columns = ColumnsOf(kind);
    const QString partnerColumn = PartnerColumnOfKind(kind);
    ui::ClearListRows(list);
    while (q.NextRow()) {
        if (filter && !DateInRange(q.ColumnText(QStringLiteral("Datum")), *filter))
            continue;
        ui::AddListRow(list, Cells(q, columns, partnerColumn, false));
        fill.netTotal += NetAmount(q.ColumnText(QStringLiteral("Betrag")));
        ++fill.rows;
    }
    fill.ok = q.ok();
    if (!fill.ok) {
        fill.error = q.error();
    }
    return fill;
}
} // namespace

platform::Money NetAmount(const QString& storedAmount)
{
    return platform::Money::ReadStored(storedAmount);
}

int NewestQueryPlace(int kind, bool second)
{
    switch (kind) {
    case 6000: return second ? 47803 : 47726;
    case 7000: return second ? 47928 : 47854;
    case 2000: return second ? 48052 : 47978;
    case 3000: return second ? 48177 : 48103;
    case 4000: return second ? 48301 : 48227;
    case 9500: return second ? 48427 : 48355;
    case 0: return second ? 48550 : 48478;
    case 9000: return second ? 48665 : 48593;
    default: return 0;
    }
}

void ShowDocumentTotals(int rows, const platform::Money& netTotal)
{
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
    fill.ok = true; // a kind without a list has nothing to show
    if (table.isEmpty() || list < 0)
        return fill;
    ui::ClearListRows(list);
    // Net total over the whole table, the rows themselves only for the newest
    // documents. The amounts are read by the same rule as when all documents
    // or a filter's documents are shown, so that the three totals agree.
    db::Query totals = db::QueryDatabase(kDb, QStringLiteral("SELECT Betrag FROM %1").arg(table));
    while (totals.NextRow())
        fill.netTotal += NetAmount(totals.ColumnText(0));
    fill.ok = totals.ok();
    if (!fill.ok) {
        fill.error = totals.error();
        ReportQueryFailure(NewestQueryPlace(kind, false), fill.error);
        return fill;
    }
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT %2")
                                             .arg(table)
                                             .arg(kNewestDocumentsShown));
    const QVector<ListColumn> columns = ColumnsOf(kind);
    const QString partnerColumn = PartnerColumnOfKind(kind);
    while (q.NextRow()) {
        ui::AddListRow(list, Cells(q, columns, partnerColumn, true));
        ++fill.rows;
    }
    fill.ok = q.ok();
    if (!fill.ok) {
        fill.error = q.error();
        ReportQueryFailure(NewestQueryPlace(kind, true), fill.error);
        return fill;
    }
    ShowDocumentTotals(fill.rows, fill.netTotal);
    return fill;
}

ListFill FillAllDocuments(int kind)
{
    const QString table = HeadTableOfKind(kind);
    if (table.isEmpty())
        return ListFill{true}; // a kind without a table has nothing to show
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    ListFill fill = FillFrom(kind, q, nullptr);
    if (!fill.ok) {
        ReportQueryFailure(50236, fill.error);
        return fill;
    }
    ShowDocumentTotals(fill.rows, fill.netTotal);
    return fill;
}

QString FilterSql(const QString& headTable, const QString& partnerColumn, const DocumentFilter& filter,
                  QStringList* params)
{
    QStringList conditions;
    if (!filter.status.isEmpty()) {
        conditions << QStringLiteral("Status = ?");
        *params << filter.status;
    }
    if (!filter.text.isEmpty()) {
        switch (filter.option) {
        case SearchOption::Address: conditions << QStringLiteral("Adresse LIKE '%' || ? || '%'"); break;
        case SearchOption::DocumentNumber: conditions << QStringLiteral("BelegNr = ?"); break;
        case SearchOption::PartnerNumber: conditions << partnerColumn + QStringLiteral(" = ?"); break;
        }
        *params << filter.text;
    }
    QString sql = QStringLiteral("SELECT * FROM ") + headTable;
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY rowid");
}

bool DateInRange(const QString& storedDate, const DocumentFilter& filter)
{
    const platform::DateValue day = platform::ParseDateTime(platform::DayMask, storedDate);
    return day != platform::InvalidDate && day >= filter.from && day <= filter.to;
}

ListFill FillFilteredDocuments(int kind, const DocumentFilter& filter)
{
    const QString table = HeadTableOfKind(kind);
    if (table.isEmpty())
        return ListFill{true}; // a kind without a table has nothing to show
    QStringList params;
    const QString sql = FilterSql(table, PartnerColumnOfKind(kind), filter, &params);
    db::Query q = db::QueryDatabase(kDb, sql, params);
    ListFill fill = FillFrom(kind, q, &filter);
    if (!fill.ok) {
        ReportQueryFailure(filter.text.isEmpty() ? 50473 : 50427, fill.error);
        return fill;
    }
    ShowDocumentTotals(fill.rows, fill.netTotal);
    return fill;
}

} // namespace vendrana::loop
