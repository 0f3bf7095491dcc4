/*
 * Prints the sales lists. SalesListPrint gives each member its title, sort choices, flags and
 * message places, and SalesListColumns gives its columns, with or without stock. PrintSalesList
 * asks for a printer, counts the rows for the progress window, then lets GatherSalesList read both
 * sources (and the stock journals for the article list) in one read transaction, add them up and
 * sort them. After that it drops the columns guarded by the purchase-price right and prints the
 * rows and totals. Every failed read goes through ReadSucceeded, which closes the progress window,
 * keeps the statement in Messages.LastSql and reports it at the member's place.
 */
#include "app/reports/saleslists/sales_list_print.h"

#include "app/base/database_number.h"
#include "app/base/message_places.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_store.h"
#include "app/reports/lists/list_page.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/print/print.h"
#include "platform/text/text.h"

#include <memory>

namespace vendrana::reports {

namespace pp = platform::print;
using lists::GridColumn;
using lists::ListPage;
using platform::S;

namespace {

// The start of the progress window's text.
const QString kProgressPrefix = QStringLiteral("Berechne Umsatzliste (");

// Reports a failed read after closing the progress window; true when the
// read succeeded.
bool ReadSucceeded(const ReadOutcome& outcome, int place, int placeWithLanguage, CalculationProgress* progress)
{
    if (outcome.ok)
        return true;
    if (progress)
        progress->Close();
    Messages.LastSql = outcome.sql;
    ReportQueryFailure(place, outcome.error, placeWithLanguage);
    return false;
}

QString Amount(const Money& value)
{
    return value.ToText(Settings.AmountDecimals);
}

// Returns nullptr for a column not in the list, e.g. the purchase value after it was removed for a
// user without the right; the totals then skip it.
const SalesColumn* FindColumn(const std::vector<SalesColumn>& columns, SalesColumnRole role)
{
    for (const SalesColumn& column : columns)
        if (column.role == role)
            return &column;
    return nullptr;
}

// The texts of one entry's cells, in the order of the columns.
QStringList RowTexts(const std::vector<SalesColumn>& columns, const SalesListEntry& entry, const StockFigures* stock)
{
    QStringList texts;
    for (const SalesColumn& column : columns) {
        switch (column.role) {
        case SalesColumnRole::Key: texts << entry.Key; break;
        case SalesColumnRole::Description: texts << SalesListLineText(entry.Description); break;
        case SalesColumnRole::Quantity: texts << entry.Quantity.ToText(Settings.QtyDecimals); break;
        case SalesColumnRole::Turnover: texts << Amount(entry.Turnover); break;
        case SalesColumnRole::PurchaseValue: texts << Amount(entry.PurchaseValue); break;
        // The margin text is derived from the entry's turnover and purchase value by
        // SalesMarginText.
        case SalesColumnRole::Margin: texts << SalesMarginText(entry.Turnover, entry.PurchaseValue); break;
        case SalesColumnRole::Received: texts << (stock ? stock->received : QString()); break;
        case SalesColumnRole::Issued: texts << (stock ? stock->issued : QString()); break;
        case SalesColumnRole::Stock: texts << (stock ? stock->stock : QString()); break;
        case SalesColumnRole::Value: texts << (stock ? stock->value : QString()); break;
        }
    }
    return texts;
}

} // namespace

const SalesListPrintInfo& SalesListPrint(SalesListMember member)
{
    using F = SalesSortField;
    // Each entry: member, title, sort choices (combo text and sort field), flags, then places:
    // source, source with language, company, company with language, stock, stock with language.
    // Only the article list reads stock, so the others have 0 there.
    static const SalesListPrintInfo infos[] = {
        {SalesListMember::Article,
         S("Umsatzliste Artikel"),
         {{S("Artikelnummer"), F::Key}, {S("Artikelbezeichnung"), F::Description}, {S("Umsatz"), F::Turnover},
          {S("VK-Menge"), F::Quantity}},
         {true, true, true},
         {PlaceArticleSalesListSource, PlaceArticleSalesListSourceWithLanguage, PlaceArticleSalesListCompany, PlaceArticleSalesListCompanyWithLanguage, PlaceArticleSalesListStock, PlaceArticleSalesListStockWithLanguage}},
        {SalesListMember::ProductGroup,
         S("Umsatzliste Warengruppen"),
         {{S("Warengruppe"), F::Key}, {S("Umsatz"), F::Turnover}, {S("VK-Menge"), F::Quantity}},
         {true, true, false, true},
         {PlaceProductGroupSalesListSource, PlaceProductGroupSalesListSourceWithLanguage, PlaceProductGroupSalesListCompany, PlaceProductGroupSalesListCompanyWithLanguage, 0, 0}},
        {SalesListMember::User,
         S("Umsatzliste Benutzer/Verkäufer"),
         {{S("Name"), F::Key}, {S("Umsatz"), F::Turnover}},
         {false, true, false},
         {PlaceUserSalesListSource, PlaceUserSalesListSourceWithLanguage, PlaceUserSalesListCompany, PlaceUserSalesListCompanyWithLanguage, 0, 0}},
        {SalesListMember::Customer,
         S("Umsatzliste Kunden"),
         {{S("Kundennummer"), F::Key}, {S("Name"), F::Description}, {S("Umsatz"), F::Turnover}},
         {false, true, true},
         {PlaceCustomerSalesListSource, PlaceCustomerSalesListSourceWithLanguage, PlaceCustomerSalesListCompany, PlaceCustomerSalesListCompanyWithLanguage, 0, 0}},
        {SalesListMember::Supplier,
         S("Umsatzliste Lieferanten"),
         {{S("Lieferantennummer"), F::Key}, {S("Name"), F::Description}, {S("Umsatz"), F::Turnover}},
         {false, false, true},
         {PlaceSupplierSalesListSource, PlaceSupplierSalesListSourceWithLanguage, PlaceSupplierSalesListCompany, PlaceSupplierSalesListCompanyWithLanguage, 0, 0}},
    };
    for (const SalesListPrintInfo& info : infos)
        if (info.member == member)
            return info;
    // A member missing from the table gets the article list's entry.
    return infos[0];
}

std::vector<SalesColumn> SalesListColumns(SalesListMember member, bool stock)
{
    using R = SalesColumnRole;
    switch (member) {
    case SalesListMember::Article:
        // With stock the description column is dropped, and the four stock columns take the
        // positions 8 to 11.
        if (stock)
            return {{R::Key, S("ArtNr"), 1, false},          {R::Quantity, S("VK Menge"), 3, true},
                    {R::Turnover, S("Umsatz"), 4.5, true},    {R::PurchaseValue, S("EK Wert"), 5.5, true},
                    {R::Margin, S("Rohertrag"), 6.5, true},   {R::Received, S("Zugänge"), 8, true},
                    {R::Issued, S("Abgänge"), 9, true},       {R::Stock, S("Lagerstand"), 10, true},
                    {R::Value, S("Lagerwert"), 11, true}};
        return {{R::Key, S("ArtNr"), 1, false},       {R::Description, S("ArtBezeichnung"), 2.5, false},
                {R::Quantity, S("VK Menge"), 7, true}, {R::Turnover, S("Umsatz"), 8.5, true},
                {R::PurchaseValue, S("EK Wert"), 9.5, true}, {R::Margin, S("Rohertrag"), 11, true}};
    case SalesListMember::ProductGroup:
        return {{R::Key, S("Warengruppe"), 1.5, false}, {R::Quantity, S("VK Menge"), 7, true},
                {R::Turnover, S("Umsatz"), 8.5, true},   {R::PurchaseValue, S("EK Wert"), 9.5, true},
                {R::Margin, S("Rohertrag"), 11, true}};
    case SalesListMember::User:
        return {{R::Key, S("Benutzer"), 1.5, false}, {R::Turnover, S("Umsatz"), 7.5, true},
                {R::PurchaseValue, S("EK Wert"), 8.5, true}, {R::Margin, S("Rohertrag"), 10, true}};
    case SalesListMember::Customer:
        return {{R::Key, S("Kunden-Nr."), 1, false},   {R::Description, S("Adresse"), 2.5, false},
                {R::Turnover, S("Umsatz"), 8.5, true},  {R::PurchaseValue, S("EK Wert"), 9.5, true},
                {R::Margin, S("Rohertrag"), 11, true}};
    case SalesListMember::Supplier:
        return {{R::Key, S("LiefNr"), 1, false}, {R::Description, S("Adresse"), 2.5, false},
                {R::Turnover, S("Umsatz"), 8.5, true}};
    }
    // A member without a case gets no columns.
    return {};
}

int SalesListProgressMaximum(SalesListMember member)
{
    // The progress maximum is the total row count of the member's count tables.
    return CountRows(SalesListCountTables(member));
}

SalesListData GatherSalesList(const SalesListRequest& request, CalculationProgress* progress)
{
    const SalesListPrintInfo& info = SalesListPrint(request.member);
    SalesListData data;
    // Adds up the rows of the chosen period, rounding as the amount decimals say, with the
    // member's places.
    SalesListAccumulator sums(request.period, Settings.AmountDecimals, info.reads);
    SalesListReader reader(request.member);
    // Only the article list has stock information; a request asking it for another member is
    // ignored.
    const bool stock = request.stock && request.member == SalesListMember::Article;
    // Both sources and the stock journal are read in one read transaction:
    // another workstation booking meanwhile cannot put the invoices of one
    // moment beside the cash sales or the stock of another. A failure is
    // told once the transaction has ended, so that no message waits for an
    // answer while other workstations wait to write.
    ReadOutcome failure{true, QString(), QString()};
    bool stockFailed = false;
    StockJournals journals;
    // The end of a transaction that only read changes nothing read: only
    // whether it began counts.
    const platform::db::ReadTransaction read = platform::db::ReadInTransaction(kDb, [&] {
        // Source 0 and source 1 must both succeed before any entry is kept.
        for (int source = 0; source < 2; ++source) {
            const ReadOutcome outcome =
                reader.Read(source, [&](const SalesSourceRow& row, bool keepsDescription) {
                    sums.Add(row, keepsDescription);
                    // Each row counts toward rowsRead, and the progress window steps with the key
                    // just counted.
                    ++data.rowsRead;
                    if (progress)
                        progress->Step(sums.LastCountedKey());
                });
            // The other source alone would print wrong sums.
            if (!outcome.ok) {
                failure = outcome;
                return false;
            }
        }
        data.entries = sums.Entries();
        const std::vector<SalesSortChoice>& sorts = info.sorts;
        // Example: with the article list's four choices, a sortRow of -1 or 4 falls back to row 0,
        // Artikelnummer.
        const std::size_t row = request.sortRow >= 0 && static_cast<std::size_t>(request.sortRow) < sorts.size()
                                    ? static_cast<std::size_t>(request.sortRow)
                                    : 0;
        SortSalesEntries(data.entries, sorts[row].field);
        if (stock) {
            // The keys follow the sorted entries, since printing pairs data.stock[i] with
            // entries[i].
            std::vector<QString> keys;
            keys.reserve(data.entries.size());
            for (const SalesListEntry& entry : data.entries)
                keys.push_back(entry.Key);
            journals = ReadStockJournals(keys);
            // Without the journal every row would show a stock of zero.
            if (!journals.outcome.ok) {
                failure = journals.outcome;
                stockFailed = true;
                return false;
            }
        }
        return true;
    });
    if (!read.began)
        failure = {false, read.error, QStringLiteral("BEGIN")};
    if (!failure.ok) {
        // A stock journal failure is reported at the stock places; every other failure, a failed
        // BEGIN included, at the source places.
        if (stockFailed)
            (void)ReadSucceeded(failure, info.places.stock, info.places.stockWithLanguage, progress);
        else
            (void)ReadSucceeded(failure, info.places.source, info.places.sourceWithLanguage, progress);
        data.readFailed = true;
        return data;
    }
    // The stock figures are computed after the transaction has ended, from the journal rows read
    // inside it, each for the period and its purchase price.
    if (stock) {
        data.stock.reserve(data.entries.size());
        for (ArticleJournal& journal : journals.articles)
            data.stock.push_back(ComputeStockFigures(std::move(journal.rows), request.period, journal.purchasePrice,
                                                     Settings.QtyDecimals, Settings.AmountDecimals));
    }
    return data;
}

SalesListOutcome PrintSalesList(const SalesListRequest& request)
{
    // Here the printer is asked first: a cancelled dialog reads nothing at all.
    if (pp::AskPrinter() == 0)
        return SalesListOutcome::Cancelled;
    const SalesListPrintInfo& info = SalesListPrint(request.member);
    const bool stock = request.stock && request.member == SalesListMember::Article;

    // A count that fails is reported as the first read would be: the reads
    // after it would only meet the same fault (a busy database: the same wait).
    const RowCount rowCount = CountRowsUntilFailure(SalesListCountTables(request.member));
    if (!ReadSucceeded(rowCount.outcome, info.places.source, info.places.sourceWithLanguage, nullptr))
        return SalesListOutcome::ReadFailed;
    // The window stays open until the job has ended.
    CalculationProgress progress(rowCount.rows, kProgressPrefix);
    const SalesListData data = GatherSalesList(request, &progress);
    // GatherSalesList has already reported the failure and closed the progress window.
    if (data.readFailed)
        return SalesListOutcome::ReadFailed;

    // Guarded data, as every view, print and export reads it: the purchase
    // values, the margins and the stock's value come from the purchase
    // prices and are printed only for a user who may read them.
    const bool purchasePrices = SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK"));
    std::vector<SalesColumn> columns = SalesListColumns(request.member, stock);
    if (!purchasePrices)
        std::erase_if(columns, [](const SalesColumn& column) {
            return column.role == SalesColumnRole::PurchaseValue || column.role == SalesColumnRole::Margin
                   || column.role == SalesColumnRole::Value;
        });
    std::vector<GridColumn> grid;
    for (const SalesColumn& column : columns)
        grid.push_back({column.title, column.at, column.right});
    // The layout adds a header line with the period texts as the dialog showed them.
    lists::ListPageLayout layout{info.title,
                                 QStringLiteral("Vendrana Umsatzliste"),
                                 info.places.company,
                                 info.places.companyWithLanguage,
                                 grid,
                                 QStringLiteral("Umsatz vom ") + request.fromText + QStringLiteral(" bis ")
                                     + request.toText,
                                 7,
                                 50};
    ListPage page(std::move(layout));
    if (!page.Begin())
        return SalesListOutcome::NotStarted;

    // The totals are the exact sums of the figures the rows print, so that
    // they add up on paper.
    Money turnover, purchaseValue, stockValue;
    for (std::size_t i = 0; i < data.entries.size(); ++i) {
        const SalesListEntry& entry = data.entries[i];
        // The stock figures have the same index as their entry.
        const StockFigures* figures = stock ? &data.stock[i] : nullptr;
        page.BreakUnlessRoom(0);
        page.Font(lists::HeadingFont);
        page.Row(RowTexts(columns, entry, figures));
        // Each turnover is rounded before it is added. Example with 2 decimals: two entries of
        // 10.004 each print as 10.00, and the total is 20.00 rather than 20.01 from 20.008.
        turnover += RoundToDecimals(entry.Turnover, Settings.AmountDecimals);
        purchaseValue += RoundToDecimals(entry.PurchaseValue, Settings.AmountDecimals);
        // The stock total adds the Money value of each row's stock, not its printed text.
        if (figures)
            stockValue += figures->stockValue;
        page.Advance(100);
    }

    // The totals line takes no page test of its own.
    page.RuleHere();
    page.Advance(100);
    page.Font(lists::TotalFont);
    const int y = page.RowY();
    page.Text(page.C(), y, QStringLiteral("GESAMTSUMME"));
    // A total is drawn only when its column is printed and its text is not empty, so removed
    // columns get no total.
    const auto total = [&](SalesColumnRole role, const QString& text) {
        const SalesColumn* column = FindColumn(columns, role);
        if (column && !text.isEmpty())
            page.TextRight(page.X(column->at), y, text);
    };
    total(SalesColumnRole::Turnover, Amount(turnover));
    total(SalesColumnRole::PurchaseValue, Amount(purchaseValue));
    // The total margin is computed from the two rounded totals, not summed from the row margins.
    total(SalesColumnRole::Margin, SalesMarginText(turnover, purchaseValue));
    // The stock value also needs the right, since it comes from purchase prices. The label starts
    // left of X(8) by the value's width, and the value is right-aligned at 11.
    if (stock && purchasePrices) {
        const QString value = Amount(stockValue);
        page.Text(page.X(8) - pp::MeasureTextWidth(value), y, QStringLiteral("LAGERWERT per ") + request.toText);
        page.TextRight(page.X(11), y, value);
    }
    // A page that fails to finish is reported as Failed.
    return page.Finish() ? SalesListOutcome::Printed : SalesListOutcome::Failed;
}

} // namespace vendrana::reports
