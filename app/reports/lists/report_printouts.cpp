// Stock valuation, bill of materials and project journal.
#include "app/reports/lists/list_layout_rules.h"
#include "app/base/message_places.h"
#include "app/reports/lists/list_page.h"
#include "app/reports/lists/list_print_store.h"
#include "app/reports/lists/printouts.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"
#include "platform/text/money.h"

namespace vendrana::reports::lists {

namespace pp = platform::print;
using platform::Money;

namespace {

// Place numbers of the failure messages (the second one with a language file).
constexpr int kStockCompanyPlace = PlaceStockValuationCompany, kStockCompanyPlaceLanguage = PlaceStockValuationCompanyWithLanguage;
// The articles read has no language place, so UsableReport gets its default 0 as the second place.
constexpr int kStockArticlesPlace = PlaceStockValuationArticles;
constexpr int kBomCompanyPlace = PlaceBomPrintCompany, kBomCompanyPlaceLanguage = PlaceBomPrintCompanyWithLanguage;
constexpr int kBomRowsPlace = PlaceBomPrintRows, kBomRowsPlaceLanguage = PlaceBomPrintRowsWithLanguage;
constexpr int kProjectCompanyPlace = PlaceProjectListCompany, kProjectCompanyPlaceLanguage = PlaceProjectListCompanyWithLanguage;
constexpr int kProjectHeadsPlace = PlaceProjectListHeads, kProjectHeadsPlaceLanguage = PlaceProjectListHeadsWithLanguage;

// Reports a failed read; true when the rows can be used.
bool UsableReport(const RowsRead& read, int place, int placeWithLanguage = 0)
{
    // Hands both places and the database's error text to ReportQueryFailure; the caller then ends
    // the job as Failed.
    if (read.ok)
        return true;
    ReportQueryFailure(place, read.error, placeWithLanguage);
    return false;
}

// A stored figure read exactly (decimal point or comma); unreadable text is 0.
Money StoredFigure(const QString& stored)
{
    // Only the stock value is computed from these; the printed stock and price columns format the
    // stored text through Figure.
    const Money value = Money::ReadStored(stored);
    return value.IsValid() ? value : Money();
}

QString ReportAmount(const Money& value)
{
    return value.ToText(Settings.AmountDecimals);
}

} // namespace

// Order of steps: the purchase-price right, the read, the printer dialog, then the page. A user
// without the right gets Refused before anything is read or asked.
ListJobOutcome PrintStockValuation()
{
    // The stock is valued at the purchase prices.
    if (const UserRight missing = DataRights::OfSession().MissingFor(QStringLiteral("Artikel"), QStringLiteral("EK"));
        missing != UserRight::None) {
        ShowMissingRightInStatus(missing);
        return ListJobOutcome::Refused;
    }
    // Read before the printer dialog, so a failed read is reported and the user is never asked for
    // a printer.
    const RowsRead articles = ReadStockValuationRows(0);
    if (!UsableReport(articles, kStockArticlesPlace))
        return ListJobOutcome::Failed;
    // AskPrinter returning 0 means the dialog was left without a printer.
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    // Each column is a title and a horizontal position; the ones marked true are the figure
    // columns drawn right-aligned.
    ListPage page({QStringLiteral("Lagerbewertung"),
                   QStringLiteral("Vendrana Lagerbewertung"),
                   kStockCompanyPlace,
                   kStockCompanyPlaceLanguage,
                   {{QStringLiteral("ArtNr"), 0.5},
                    {QStringLiteral("Artikelbezeichnung"), 2},
                    {QStringLiteral("Lagerbestand"), 7.5, true},
                    {QStringLiteral("Bewertungspreis"), 9, true},
                    {QStringLiteral("Lagerwert"), 11, true}}});
    // A page that cannot begin ends the job as NotStarted, with nothing counted.
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    Money total;
    for (const QStringList& row : articles.rows) {
        // The value is the exact stock times the exact price, rounded once:
        // a stock of 12.6 printed as 13 is still worth 12.6 x the price.
        // The total adds the printed values, so that the list adds up.
        const QString stock = Figure(row.value(2), Settings.QtyDecimals);
        const QString price = Figure(row.value(3), Settings.AmountDecimals);
        // Example with 2 amount decimals: a stock of 2.5 at 1.99 gives 4.975 exactly, rounded half
        // away from zero to 4.98, which is both printed and added to the total.
        const Money value = (StoredFigure(row.value(3)) * StoredFigure(row.value(2)))
                                .Round(Settings.AmountDecimals, platform::Rounding::HalfAwayFromZero);
        // Each article takes one row of 100, so a new page starts only when that row no longer
        // fits.
        page.BreakUnlessRoom(100);
        page.Font(RowFont);
        page.Row({row.value(0), OneLineDescription(row.value(1)), stock, price, ReportAmount(value)});
        total += value;
        page.Advance(100);
    }
    // The rule and the total use no room test of their own, so they follow the last row directly.
    page.RuleHere();
    page.Advance(100);
    page.Font(TotalFont);
    // The label stands under the description column and the sum is right-aligned under the
    // Lagerwert column at 11.
    page.Text(page.X(2), page.RowY(), QStringLiteral("Gesamtsumme Lagerwert"));
    page.TextRight(page.X(11), page.RowY(), ReportAmount(total));
    // A page that fails to finish is reported as NotStarted, just like one that failed to begin.
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

ListJobOutcome PrintBillOfMaterials(const BillOfMaterialsOptions& options)
{
    // Row fields: 0 article number, 1 quantity, 2 description, 3 purchase price, 4 sales price.
    const RowsRead components = ReadBillOfMaterialsRows(0, options.setArticle);
    if (!UsableReport(components, kBomRowsPlace, kBomRowsPlaceLanguage))
        return ListJobOutcome::Failed;
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    const GridColumn number{QStringLiteral("Artikel-Nr."), 1};
    const GridColumn description{QStringLiteral("Artikelbezeichnung"), 3};
    const GridColumn quantity{QStringLiteral("Menge"), 9, true};
    const GridColumn purchase{QStringLiteral("EK-Preis"), 10, true};
    const GridColumn sales{QStringLiteral("VK-Preis"), 11, true};
    // Every column keeps its fixed position, so leaving out a price column leaves its place empty
    // rather than moving the others.
    std::vector<GridColumn> columns{number, description, quantity};
    // Purchase prices are guarded data: printed only for a user who may read them.
    const bool purchasePrices = options.purchasePrices && SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK"));
    if (purchasePrices)
        columns.push_back(purchase);
    // Sales prices need no right and follow the option alone.
    if (options.salesPrices)
        columns.push_back(sales);
    ListPage page({QStringLiteral("Stueckliste Artikel ") + options.setArticle, QStringLiteral("Vendrana Stueckliste"),
                   kBomCompanyPlace, kBomCompanyPlaceLanguage, columns});
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    for (const QStringList& row : components.rows) {
        const QStringList lines = DescriptionLines(row.value(2));
        // Room is reserved for every description line plus one row, so a component is not split
        // across pages. Example: 3 lines reserve 400, while the component uses 200 for the two
        // further lines and 150 for the gap.
        page.BreakUnlessRoom((static_cast<double>(lines.size()) + 1) * 100);
        page.Font(RowFont);
        page.Cell(number, row.value(0));
        // The figures stand beside the first description line; the further lines follow below it
        // in the description column only.
        page.Cell(description, lines.first());
        page.Cell(quantity, Figure(row.value(1), Settings.QtyDecimals));
        if (purchasePrices)
            page.Cell(purchase, Figure(row.value(3), Settings.AmountDecimals));
        if (options.salesPrices)
            page.Cell(sales, Figure(row.value(4), Settings.AmountDecimals));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // An empty continuation line is skipped and takes no room.
            if (lines[i].isEmpty())
                continue;
            page.Advance(100);
            page.Cell(description, lines[i]);
        }
        // Half a row of room between components.
        page.Advance(150);
    }
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

ListJobOutcome PrintProjectJournal(const QString& project)
{
    // Every kind is read before the printer dialog; the first failed read ends the job as Failed
    // with nothing printed.
    std::vector<std::pair<DocumentKind, RowsRead>> groups;
    // The groups are printed in the order this list gives.
    for (DocumentKind kind : CanonicalKindOrder()) {
        RowsRead heads = ReadDocumentHeads(0, kind, project);
        if (!UsableReport(heads, kProjectHeadsPlace, kProjectHeadsPlaceLanguage))
            return ListJobOutcome::Failed;
        // A kind without documents in the project gets no group, so no heading and no zero totals
        // are printed for it.
        if (!heads.rows.empty())
            groups.emplace_back(kind, std::move(heads));
    }
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    const GridColumn number{QStringLiteral("BelegNr"), 1.5, true};
    const GridColumn date{QStringLiteral("Datum"), 2};
    const GridColumn partner{QStringLiteral("Kunden-Nr."), 3.5};
    const GridColumn address{QStringLiteral("Adresse"), 4.5};
    const GridColumn net{QStringLiteral("Nettobetrag"), 9, true};
    const GridColumn gross{QStringLiteral("Bruttobetrag"), 11, true};
    ListPage page({QStringLiteral("Projekt-Journal ") + project, QStringLiteral("Vendrana Journaldruck"),
                   kProjectCompanyPlace, kProjectCompanyPlaceLanguage, {number, date, partner, address, net, gross}});
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    for (const auto& [kind, heads] : groups) {
        // The heading text is looked up through the kind's label index in DocLabels.
        const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
        // The group heading stays with the group's first row.
        page.BreakUnlessRoom(200);
        page.Font(TotalFont);
        page.Text(page.C(), page.RowY(), label);
        page.Advance(100);
        page.RuleHere();
        page.Advance(100);
        Money netSum, grossSum;
        for (const QStringList& row : heads.rows) {
            page.BreakUnlessRoom();
            page.Font(RowFont);
            // Fields: 0 number, 1 date, 2 partner number, 3 address (only its first line, passed
            // through page.Fit with 3.5), 4 net, 5 gross; the amounts are printed as stored text.
            page.Row({row.value(0), row.value(1), row.value(2), page.Fit(FirstAddressLine(row.value(3)), 3.5), row.value(4),
                      row.value(5)});
            // The group sums read the stored amounts with Money::ReadStored and are restarted for
            // each group.
            netSum += Money::ReadStored(row.value(4));
            grossSum += Money::ReadStored(row.value(5));
            page.Advance(100);
        }
        page.RuleHere();
        page.Advance(100);
        page.Font(TotalFont);
        // The label starts under the address column; both sums are right-aligned under their
        // amount columns at 9 and 11.
        page.Text(page.X(4.5), page.RowY(), QStringLiteral("Gesamtsumme ") + label);
        page.TextRight(page.X(9), page.RowY(), ReportAmount(netSum));
        page.TextRight(page.X(11), page.RowY(), ReportAmount(grossSum));
        // A double step sets each group apart from the next one's heading.
        page.Advance(200);
    }
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

} // namespace vendrana::reports::lists
