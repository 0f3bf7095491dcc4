/*
 * Prints five stock and purchasing lists through a ListPage frame: the stock journal, the count
 * list, the stocktaking report, the outstanding orders and the order proposal. Each function
 * builds its page from a title, a job name, a company place and columns given by position, with a
 * flag for right-aligned figures. It then reads its rows, reports a failed read but goes on with
 * the rows it got, and calls Start. Rows follow, each moving RowY down with Advance, and Finish
 * ends the job. The helpers below share the description wrapping and the supplier and page breaks
 * between the lists.
 */
#include "app/loop/stock/stock_printouts.h"

#include "app/base/message_places.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/reports/lists/list_page.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/text/text.h"

#include <QStringList>

namespace vendrana::loop::stockprint {

using reports::ListPageFrame;
using reports::lists::GridColumn;
using reports::lists::ListPage;
using reports::lists::ListPageLayout;
using namespace vendrana::stock;

namespace {
// The list frame tells the user why a job could not start.
bool Start(ListPage& page)
{
    // Every print function returns false at once when this fails, before any row is drawn.
    return page.Begin();
}

QString Qty(const QString& stored, int decimals)
{
    // A blank or all-space stored figure stays an empty cell and never goes through ReadFigure;
    // anything else is read and formatted with `decimals` places.
    return stored.trimmed().isEmpty() ? QString() : FormatQuantity(ReadFigure(stored), decimals);
}

// Description lines as the count list and the report print them: wrapped
// at 50 characters, at most 25 lines, each cut to 50.
QStringList DescriptionLines(const QString& description)
{
    QString wrapped = platform::WrapText(description, masterdata::ArticleDescriptionWidth);
    // "\r\n" must become "\n" before lone '\r' does; the other order would turn each CRLF into two
    // breaks and an empty line between them.
    wrapped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    wrapped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = wrapped.split(QLatin1Char('\n'));
    // Lines past the 25th are dropped from the end, so the tail of a long description is lost.
    while (lines.size() > 25)
        lines.removeLast();
    for (QString& line : lines)
        line = line.left(50);
    return lines;
}

// The page test before an article whose description takes `lines` lines:
// the whole block stays on one page.
void KeepDescriptionTogether(ListPage& page, qsizetype lines)
{
    // The base 10 * R() + Down(300) shrinks by Down(100) for each description line plus one. A row
    // with no description asks for Down(100) less; one with 3 lines asks for 4 * Down(100) less,
    // so the test before a longer block gets stricter.
    page.Frame().EnsureRoom(10 * page.R() + page.Down(300) - (static_cast<int>(lines) + 1) * page.Down(100));
}

// The description's lines after the first, each on a row of its own in the
// description column (blank lines left out), then the step to the next row.
void DescriptionRest(ListPage& page, const QStringList& lines, const GridColumn& column)
{
    // Starts at index 1 because the first line went into the row itself. A skipped blank line does
    // not advance, so it leaves no gap.
    for (qsizetype l = 1; l < lines.size(); ++l) {
        if (lines.at(l).trimmed().isEmpty())
            continue;
        page.Advance(100);
        page.Cell(column, lines.at(l));
    }
    // Runs even when the description had a single line or none, so it is also the ordinary step to
    // the next row.
    page.Advance(100);
}

// The supplier block of the order lists: a rule and a gap before a new
// supplier, a new page when the row would start below the body, then the
// supplier's number and line in bold when the list has `headings`.
void SupplierBreak(ListPage& page, bool first, bool changed, bool headings, const QString& supplier,
                   const QString& line)
{
    // The same base as in KeepDescriptionTogether, without the reduction for description lines.
    const int limit = 10 * page.R() + page.Down(300);
    // An unchanged supplier with the row still above the limit needs nothing; every other case
    // goes on.
    if (!changed && page.RowY() <= limit)
        return;
    // No rule before the first supplier, only between two.
    if (!first && changed) {
        page.RuleHere();
        page.Advance(200);
    }
    // The page test holds for a changed and an unchanged supplier alike, so a long block breaks
    // too, though its head is printed again only when `headings` is set.
    if (page.RowY() > limit)
        page.BreakPage();
    if (!headings)
        return;
    page.Font(6);
    // The supplier number stands left of the grid's start C(), Across(50) inward, and its line
    // stands in the second column.
    page.Text(page.C() - page.Across(50), page.RowY(), supplier);
    page.Text(page.X(2), page.RowY(), line);
    page.Advance(100);
}
} // namespace

bool PrintStockJournal(const QString& article, const QDate& from, const QDate& to)
{
    const int qd = Settings.QtyDecimals;
    ListPage page({QStringLiteral("Lager-Journal"),
                   QStringLiteral("Vendrana Journaldruck"),
                   PlaceStockJournalPrintCompany,
                   0,
                   {{QStringLiteral("Datum"), 1},
                    {QStringLiteral("Buchungstext"), 2.5},
                    {QStringLiteral("Zugang"), 8, true},
                    {QStringLiteral("Abgang"), 9.5, true},
                    {QStringLiteral("Lagerstand"), 11, true}}});
    // Read after the page is built but before Start, so a failed read is reported and the frame
    // still opens.
    const JournalPrintRead read = ReadJournalForPrint(article, from, to);
    if (!read.ok)
        ReportQueryFailure(article.isEmpty() ? PlaceStockJournalPrintAll : PlaceStockJournalPrintArticle, read.error);
    if (!Start(page))
        return false;

    // `previous` is the article whose rows are being summed; an empty value means no article has
    // been printed yet.
    QString previous;
    QString lastStock;
    Money receipts, issues;
    auto sumLine = [&] {
        page.Font(6);
        page.Text(page.X(2), page.RowY(), QStringLiteral("Summe ") + previous);
        page.Row({QString(), QString(), FormatQuantity(receipts, qd), FormatQuantity(issues, qd), lastStock});
    };
    for (const JournalPrintRow& row : read.rows) {
        const JournalRow& j = row.journal;
        const bool newArticle = j.ArtNr != previous;
        // A sum line closes the article before a new one begins; the first article has nothing
        // before it to close.
        if (newArticle && !previous.isEmpty()) {
            page.RuleHere();
            page.Advance(50);
            sumLine();
            // Reset only after the sum line has printed them.
            receipts = issues = Money();
            page.Advance(200);
        }
        page.Frame().EnsureRoom();
        if (newArticle) {
            page.Advance(50);
            page.Font(6);
            page.Text(page.X(1), page.RowY(), j.ArtNr);
            page.Advance(100);
            page.Font(5);
            page.Text(page.X(1), page.RowY(), OneLine(row.description, 150));
            page.Advance(100);
        }
        page.Font(1);
        page.Row({j.Datum, j.Buchungstext, Qty(j.Zugang, qd), Qty(j.Abgang, qd), Qty(j.Lagerstand_A, qd)});
        // The sums read the raw stored text, not the formatted cells.
        receipts += ReadFigure(j.Zugang);
        issues += ReadFigure(j.Abgang);
        // The stock shown in the sum line is the stock of that article's last journal row.
        lastStock = Qty(j.Lagerstand_A, qd);
        previous = j.ArtNr;
        page.Advance(100);
    }
    // The loop writes a sum only when another article follows, so the last article's sum comes
    // here.
    page.RuleHere();
    page.Advance(100);
    sumLine();
    return page.Finish();
}

bool PrintCountList(const std::vector<CountRow>& rows)
{
    ListPage page({QStringLiteral("Zählliste Inventur"),
                   QStringLiteral("Vendrana Zählliste Inventur"),
                   PlaceCountListPrintCompany,
                   0,
                   {{QStringLiteral("ArtNr"), 0.5},
                    {QStringLiteral("Artikelbezeichnung"), 2},
                    {QStringLiteral("Lagerplatz"), 7},
                    {QStringLiteral("Sollbestand"), 9, true},
                    {QStringLiteral("Inventur-Bestand"), 10.5, true}}});
    if (!Start(page))
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CountRow& row = rows[i];
        // Rows of one article are grouped only when they are next to each other, for example one
        // row per place in a row.
        const bool newArticle = i == 0 || rows[i - 1].article != row.article;
        // A further row of the same article gets no description, so KeepDescriptionTogether sees 0
        // lines and `lines.value(0)` gives an empty cell.
        const QStringList lines = newArticle ? DescriptionLines(row.description) : QStringList{};
        KeepDescriptionTogether(page, lines.size());
        page.Font(1);
        // The counted column gets a row of dots to write the counted figure on.
        page.Row({newArticle ? row.article : QString(), lines.value(0), row.place, row.target,
                  QStringLiteral("...........")});
        // Column 1 is the description column.
        DescriptionRest(page, lines, page.Columns()[1]);
        // The rule follows only the last row of each article, so all of its places stay inside one
        // block.
        if (i + 1 == rows.size() || rows[i + 1].article != row.article) {
            page.RuleHere();
            page.Advance(100);
        }
    }
    return page.Finish();
}

bool PrintStocktakingReport(const std::vector<ArticleStocktaking>& plan)
{
    const int qd = Settings.QtyDecimals;
    const int ad = Settings.AmountDecimals;
    // The valuation price is the purchase price: without its right the
    // report shows the booked stock alone.
    const bool withValues = SessionMayRead(QStringLiteral("Zaehlliste"), QStringLiteral("Wert"));
    // Three columns always; price and value are added only with the read right, and the rows below
    // match that count.
    std::vector<GridColumn> columns{{QStringLiteral("ArtNr"), 0.5},
                                    {QStringLiteral("Artikelbezeichnung"), 2},
                                    {QStringLiteral("Lagerbestand"), 7.5, true}};
    if (withValues) {
        columns.push_back({QStringLiteral("Bewertungspreis"), 9, true});
        columns.push_back({QStringLiteral("Lagerwert"), 11, true});
    }
    ListPage page({QStringLiteral("Inventur"), QStringLiteral("Vendrana Inventur"), PlaceStocktakingPrintCompany, 0,
                   columns});
    if (!Start(page))
        return false;
    Money total;
    for (const ArticleStocktaking& a : plan) {
        const QStringList lines = DescriptionLines(a.description);
        KeepDescriptionTogether(page, lines.size());
        page.Font(1);
        if (withValues) {
            const QString value = StockValue(a.value, a.stockAfter, ad);
            // The total adds up the formatted values, so it equals the sum of the printed figures
            // at `ad` decimals.
            total += ReadFigure(value);
            page.Row({a.article, lines.value(0), FormatQuantity(a.stockAfter, qd), a.value, value});
        } else {
            page.Row({a.article, lines.value(0), FormatQuantity(a.stockAfter, qd)});
        }
        DescriptionRest(page, lines, page.Columns()[1]);
        page.RuleHere();
        page.Advance(100);
    }
    if (withValues) {
        page.Advance(100);
        page.Font(6);
        page.Text(page.X(2), page.RowY(), QStringLiteral("Gesamtsumme Lagerwert"));
        // Right-aligned at X(11), the position of the "Lagerwert" column, with amount decimals.
        page.TextRight(page.X(11), page.RowY(), FormatQuantity(total, ad));
    }
    return page.Finish();
}

bool PrintOutstandingOrders(const QString& supplier)
{
    const int qd = Settings.QtyDecimals;
    ListPage page({QStringLiteral("Offene Bestellungen"),
                   QStringLiteral("Vendrana Offene-Bestellungen-Liste"),
                   PlaceOutstandingOrdersPrintCompany,
                   0,
                   {{QStringLiteral("BestellNr."), 1},
                    {QStringLiteral("Datum"), 2},
                    {QStringLiteral("ArtNr"), 3.5},
                    {QStringLiteral("Artikelbezeichnung"), 5},
                    {QStringLiteral("Bestellt"), 9, true},
                    {QStringLiteral("Geliefert"), 10, true},
                    {QStringLiteral("Offen"), 11, true}}});
    const OutstandingOrdersRead read = ReadOutstandingOrders(supplier);
    if (!read.ok)
        ReportQueryFailure(PlaceOutstandingOrders, read.error);
    if (!Start(page))
        return false;
    QString previous;
    bool first = true;
    for (const OutstandingOrderRow& row : read.rows) {
        // A supplier counts as changed for the first row and whenever the number differs from the
        // row before. The address is flattened to one line of at most 80 characters.
        SupplierBreak(page, first, first || row.supplier != previous, true, row.supplier, OneLine(row.address, 80));
        first = false;
        previous = row.supplier;
        const Money quantity = ReadFigure(row.quantity);
        const Money delivered = ReadFigure(row.delivered);
        page.Font(1);
        // The description cell stays empty here and is filled just below in the smaller font. The
        // open quantity is ordered minus delivered.
        page.Row({row.order, row.date, row.article, QString(), FormatQuantity(quantity, qd),
                  FormatQuantity(delivered, qd), FormatQuantity(quantity - delivered, qd)});
        // The description in the smaller font, so that 40 characters fit.
        page.Font(5);
        page.Cell(page.Columns()[3], OneLine(row.description, 40));
        page.Advance(100);
    }
    page.RuleHere();
    return page.Finish();
}

bool PrintOrderProposal(bool byArticle, const QString& supplier)
{
    const int qd = Settings.QtyDecimals;
    ListPage page({QStringLiteral("Bestellvorschlag"),
                   QStringLiteral("Vendrana Bestellvorschlag"),
                   PlaceOrderProposalPrintCompany,
                   0,
                   {{QStringLiteral("ArtNr"), 1},
                    {QStringLiteral("Artikelbezeichnung"), 2},
                    {QStringLiteral("Lagerstand"), 6, true},
                    {QStringLiteral("Mindestbest."), 7, true},
                    {QStringLiteral("Bestellt"), 8.5, true},
                    {QStringLiteral("Reserviert"), 9.5, true},
                    {QStringLiteral("Min.Bestellmenge"), 11, true}}});
    // The first argument is true for the supplier order; by article no supplier is passed.
    const ProposalRead read = ReadProposalArticles(!byArticle, byArticle ? QString() : supplier);
    if (!read.ok)
        ReportQueryFailure(PlaceOrderProposal, read.error);
    if (!Start(page))
        return false;
    QString previous;
    bool first = true;
    for (const ProposalArticle& a : read.articles) {
        const Money need = OrderNeed(a.minimum, a.stock, a.ordered, a.reserved);
        // Rows without a need are skipped before `first` and `previous` change, so a skipped first
        // row does not use up the first-supplier case.
        if (need.Sign() <= 0)
            continue;
        // Listed by article, the list has no supplier blocks: only the page test.
        SupplierBreak(page, first, !byArticle && (first || a.supplier != previous), !byArticle, a.supplier,
                      a.supplierLine);
        first = false;
        previous = a.supplier;
        QString description = a.description;
        // Descriptions longer than 30 characters are cut to 30 and end in "...".
        if (description.size() > 30)
            description = OneLine(description.left(30), 200) + QStringLiteral("...");
        page.Font(1);
        page.Row({a.number, description, FormatQuantity(ReadFigure(a.stock), qd),
                  FormatQuantity(ReadFigure(a.minimum), qd), FormatQuantity(ReadFigure(a.ordered), qd),
                  FormatQuantity(ReadFigure(a.reserved), qd), FormatQuantity(need, qd)});
        page.Advance(100);
    }
    page.RuleHere();
    return page.Finish();
}

} // namespace vendrana::loop::stockprint
