// Article list, customer and supplier lists, document journal.
#include "app/shell/guarded_data.h"
#include "app/reports/lists/list_layout_rules.h"
#include "app/base/message_places.h"
#include "app/reports/lists/list_page.h"
#include "app/reports/lists/list_print_store.h"
#include "app/reports/lists/printouts.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"
#include "platform/text/money.h"

#include <utility>

namespace vendrana::reports::lists {

namespace pp = platform::print;

namespace {

// Each printout reports through a pair of message places, a plain one and one with language. These
// pairs go to ReportQueryFailure for failed reads and to ListPage for the company heading.
constexpr int kArticleCompanyPlace = PlaceArticleListCompany, kArticleCompanyPlaceLanguage = PlaceArticleListCompanyWithLanguage;
constexpr int kArticleRowsPlace = PlaceArticleListRows, kArticleRowsPlaceLanguage = PlaceArticleListRowsWithLanguage;
constexpr int kArticleGroupRowsPlace = PlaceArticleListGroupRows, kArticleGroupRowsPlaceLanguage = PlaceArticleListGroupRowsWithLanguage;
constexpr int kAddressCompanyPlace = PlaceAddressListCompany, kAddressCompanyPlaceLanguage = PlaceAddressListCompanyWithLanguage;
constexpr int kAddressRowsPlace = PlaceAddressListRows, kAddressRowsPlaceLanguage = PlaceAddressListRowsWithLanguage;
constexpr int kJournalCompanyPlace = PlaceDocumentJournalCompany, kJournalCompanyPlaceLanguage = PlaceDocumentJournalCompanyWithLanguage;
constexpr int kJournalRowsPlace = PlaceDocumentJournalRows, kJournalRowsPlaceLanguage = PlaceDocumentJournalRowsWithLanguage;

// Compared with the Mindestbestand column of the article list: a row carrying this text prints no
// stock figure.
const QString kNoStock = QStringLiteral("kein Bestand");

// Returns true for a successful read; otherwise it reports the read's error at the given places
// and returns false, so the caller stops before asking for a printer.
bool Usable(const RowsRead& read, int place, int placeWithLanguage)
{
    if (read.ok)
        return true;
    ReportQueryFailure(place, read.error, placeWithLanguage);
    return false;
}

// Formats a sum with the configured number of amount decimals.
QString Amount(const platform::Money& value)
{
    return value.ToText(Settings.AmountDecimals);
}

} // namespace

// The rows are read before the print dialog, so a read failure returns Failed without asking
// anything. A zero from AskPrinter means the dialog was cancelled.
ListJobOutcome PrintArticleList(const ArticleListOptions& options)
{
    const RowsRead articles = ReadArticleListRows(0, options.productGroup);
    if (!Usable(articles, options.productGroup ? kArticleGroupRowsPlace : kArticleRowsPlace,
                options.productGroup ? kArticleGroupRowsPlaceLanguage : kArticleRowsPlaceLanguage))
        return ListJobOutcome::Failed;
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    // The number after each title is the column's place across the page. The same column objects
    // serve as headings and as the targets of every cell.
    const GridColumn number{QStringLiteral("Artikel-Nr."), 0.5};
    const GridColumn description{QStringLiteral("Artikelbezeichnung"), 2.5};
    const GridColumn purchase{QStringLiteral("EK-Preis"), 9, true};
    const GridColumn sales{QStringLiteral("VK-Preis"), 10, true};
    const GridColumn stock{QStringLiteral("Lagerstand"), 11, true};
    std::vector<GridColumn> columns{number, description};
    // Purchase prices are guarded data: printed only for a user who may read them.
    const bool purchasePrice = options.purchasePrice && SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK"));
    if (purchasePrice)
        columns.push_back(purchase);
    if (options.salesPrice)
        columns.push_back(sales);
    if (options.stock)
        columns.push_back(stock);
    ListPage page({QStringLiteral("Artikelliste"), QStringLiteral("Vendrana Artikelliste"), kArticleCompanyPlace,
                   kArticleCompanyPlaceLanguage, columns});
    // If the print job cannot begin, nothing has been printed and the result is NotStarted.
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    for (const QStringList& row : articles.rows) {
        // Rows whose article number starts with '*' are left out of the list.
        if (row.value(0).startsWith(QLatin1Char('*')))
            continue;
        const QStringList lines = DescriptionLines(row.value(1));
        // Reserves the height of the whole record before the first line: three description lines
        // need (3 + 1) * 100 = 400, and the page breaks first if that does not fit.
        page.BreakUnlessRoom((static_cast<double>(lines.size()) + 1) * 100);
        page.Font(RowFont);
        page.Cell(number, row.value(0));
        page.Cell(description, lines.first());
        if (purchasePrice)
            page.Cell(purchase, Figure(row.value(2), Settings.AmountDecimals));
        if (options.salesPrice)
            page.Cell(sales, Figure(row.value(3), Settings.AmountDecimals));
        // The stock figure is printed only when the column is chosen and the Mindestbestand column
        // is not "kein Bestand".
        if (options.stock && row.value(5) != kNoStock)
            page.Cell(stock, WholeFigure(row.value(4)));
        // Continuation lines of the description go 100 further down each in the description
        // column; empty lines add no height.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].isEmpty())
                continue;
            page.Advance(100);
            page.Cell(description, lines[i]);
        }
        // Each record ends with a rule set 100 below its last line and another 100 of space below
        // that rule.
        page.Advance(100);
        page.RuleHere();
        page.Advance(100);
    }
    // A failed finish also maps to NotStarted.
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

ListJobOutcome PrintAddressList(const AddressListOptions& options)
{
    const RowsRead partners = ReadAddressListRows(0, options.customers);
    if (!Usable(partners, kAddressRowsPlace, kAddressRowsPlaceLanguage))
        return ListJobOutcome::Failed;
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    const QString keyTitle = options.customers ? QStringLiteral("Kunden-Nr.") : QStringLiteral("Lief.-Nr.");
    // The layout has no grid columns. Its headings are drawn by the lambda at the heading's y, in
    // units of frame.C(), so they stand over the page.X(1.5), X(6) and X(9) texts of the rows.
    ListPage page({options.customers ? QStringLiteral("Kundenliste") : QStringLiteral("Lieferantenliste"),
                   options.customers ? QStringLiteral("Vendrana Kundenliste") : QStringLiteral("Vendrana Lieferantenliste"),
                   kAddressCompanyPlace, kAddressCompanyPlaceLanguage, {}},
                  [keyTitle](ListPageFrame& frame, int y) {
                      frame.Text(frame.H(200), y, keyTitle);
                      frame.Text(static_cast<int>(1.5 * frame.C() + 0.5), y, QStringLiteral("Name"));
                      frame.Text(6 * frame.C(), y, QStringLiteral("Adresse"));
                      frame.Text(9 * frame.C(), y, QStringLiteral("Kontaktdaten"));
                  });
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    for (const QStringList& row : partners.rows) {
        // Columns: key, Name1, Name2, Strasse, Land, PLZ, Ort, Ansprechpartner, Tel, Fax, Mail, Web, Vertreter.
        if (options.salesperson && row.value(12) != *options.salesperson)
            continue;
        // Contact lines are collected in this order: contact person (only when not empty), then
        // Tel, Fax, Mail and Web. The last four are added whenever chosen, even with an empty
        // value.
        QStringList contact;
        if (options.contact && !row.value(7).isEmpty())
            contact.append(row.value(7));
        if (options.phone)
            contact.append(QStringLiteral("Tel: ") + row.value(8));
        if (options.fax)
            contact.append(QStringLiteral("Fax: ") + row.value(9));
        if (options.mail)
            contact.append(QStringLiteral("Mail: ") + row.value(10));
        if (options.web)
            contact.append(QStringLiteral("Web: ") + row.value(11));
        // The page test takes this record's own height: its last line
        // starts one row down, or further with more contact lines.
        const double lastLine = std::max<double>(100, (static_cast<double>(contact.size()) - 1) * 100);
        // With zero, one or two contact lines the last line starts 100 down; with four it starts
        // (4 - 1) * 100 = 300 down.
        page.BreakUnlessRoom(lastLine);
        const int y = page.RowY();
        // The second line of the record, 100 below the first.
        const int nextLine = y + page.Down(100);
        page.Font(RowFont);
        page.Text(page.Across(200), y, row.value(0));
        // Only Name1 is set in the total font; the key and the other lines use the row font.
        page.Font(TotalFont);
        page.Text(page.X(1.5), y, row.value(1));
        page.Font(RowFont);
        page.Text(page.X(1.5), nextLine, row.value(2));
        page.Text(page.X(6), y, row.value(3));
        const QString land = row.value(4);
        // The country, when present, is joined to the postcode with a hyphen: Land "AT", PLZ
        // "1010", Ort "Wien" gives "AT-1010 Wien". Without a country it gives "1010 Wien".
        page.Text(page.X(6), nextLine,
                  (land.isEmpty() ? QString() : land + QLatin1Char('-')) + row.value(5) + QLatin1Char(' ') + row.value(6));
        // Contact lines stack 100 apart, starting on the record's first line.
        for (qsizetype i = 0; i < contact.size(); ++i)
            page.Text(page.X(9), y + page.Down(100.0 * static_cast<double>(i)), contact[i]);
        // A record takes 240 down; each contact line beyond two adds 100, so three lines give 240
        // + 100 = 340.
        const double extra = static_cast<double>(contact.size()) * 100 - 200;
        page.Advance(extra > 0 ? 240 + extra : 240);
    }
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

// Reads every head of the kind without a project filter. The period, given as day numbers, is
// applied per row in the loop.
ListJobOutcome PrintDocumentJournal(DocumentKind kind, long long firstDay, long long lastDay)
{
    const RowsRead heads = ReadDocumentHeads(0, kind, std::nullopt);
    if (!Usable(heads, kJournalRowsPlace, kJournalRowsPlaceLanguage))
        return ListJobOutcome::Failed;
    if (pp::AskPrinter() == 0)
        return ListJobOutcome::Cancelled;
    // Purchase orders carry no gross amount.
    const bool gross = kind != DocumentKind::PurchaseOrder;
    // The header column number's place is 1.5; the amount columns sit at 9 and 11, where the
    // totals are set right-aligned below.
    std::vector<GridColumn> columns{{QStringLiteral("BelegNr"), 1.5, true},
                                    {QStringLiteral("Datum"), 2},
                                    {QStringLiteral("Kunden-Nr."), 3.5},
                                    {QStringLiteral("Adresse"), 4.5},
                                    {gross ? QStringLiteral("Nettobetrag") : QStringLiteral("Bestellwert"), 9, true}};
    if (gross)
        columns.push_back({QStringLiteral("Bruttobetrag"), 11, true});
    // The journal title uses the kind's label, taken from DocLabels at the index that KindInfo
    // gives.
    const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    ListPageLayout layout{QStringLiteral("Journal ") + label, QStringLiteral("Vendrana Journaldruck"),
                          kJournalCompanyPlace, kJournalCompanyPlaceLanguage, columns};
    // The purchase-order journal's headings stand without a rule under them.
    layout.headingRule = gross;
    ListPage page(std::move(layout));
    if (!page.Begin())
        return ListJobOutcome::NotStarted;
    platform::Money netSum, grossSum;
    for (const QStringList& row : heads.rows) {
        // Heads whose Datum falls outside the period are skipped; they add nothing to the sums.
        if (!InPeriod(row.value(1), firstDay, lastDay))
            continue;
        page.BreakUnlessRoom();
        page.Font(RowFont);
        // Only the first line of the address is printed, passed through page.Fit with 3.5.
        QStringList cells{row.value(0), row.value(1), row.value(2), page.Fit(FirstAddressLine(row.value(3)), 3.5), row.value(4)};
        if (gross)
            cells.append(row.value(5));
        page.Row(cells);
        // The gross sum is added up for every kind, but it is printed only when the gross column
        // exists.
        netSum += platform::Money::ReadStored(row.value(4));
        grossSum += platform::Money::ReadStored(row.value(5));
        page.Advance(100);
    }
    // The totals row follows a rule set under the last row, also when no row was printed.
    page.RuleHere();
    page.Advance(100);
    page.Font(TotalFont);
    page.Text(page.X(4.5), page.RowY(), QStringLiteral("Gesamtsummen"));
    page.TextRight(page.X(9), page.RowY(), Amount(netSum));
    if (gross)
        page.TextRight(page.X(11), page.RowY(), Amount(grossSum));
    return page.Finish() ? ListJobOutcome::Done : ListJobOutcome::NotStarted;
}

} // namespace vendrana::reports::lists
