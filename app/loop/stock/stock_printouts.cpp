#include "app/loop/stock/stock_printouts.h"

#include "app/masterdata/record_loaders.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/reports/list_frame.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"

#include <QStringList>
#include <cmath>

namespace vendrana::loop::stockprint {

using reports::ListPageFrame;
using namespace vendrana::stock;

namespace {
bool Start(ListPageFrame& frame, const QString& job)
{
    if (frame.Begin(job))
        return true;
    ReportMessage(MessageText().Fixed(QStringLiteral("Druckauftrag konnte nicht gestartet werden")).Break().Value(
        frame.Error()));
    return false;
}

int U(const ListPageFrame& f, double n)
{
    return static_cast<int>(std::lround(n * f.C()));
}

QString Qty(const QString& stored, int decimals)
{
    return stored.trimmed().isEmpty() ? QString() : FormatQuantity(ReadFigure(stored), decimals);
}

// Description lines as the count list and the report print them: wrapped
// at 50 characters, at most 25 lines, each cut to 50.
QStringList DescriptionLines(const QString& description)
{
    QString wrapped = masterdata::WrapText(description, masterdata::ArticleDescriptionWidth);
    wrapped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    wrapped.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = wrapped.split(QLatin1Char('\n'));
    while (lines.size() > 25)
        lines.removeLast();
    for (QString& line : lines)
        line = line.left(50);
    return lines;
}
} // namespace

bool PrintStockJournal(const QString& article, const QDate& from, const QDate& to)
{
    const int qd = Settings.QtyDecimals;
    ListPageFrame frame(QStringLiteral("Lager-Journal"), [](ListPageFrame& f, int y) {
        f.Text(U(f, 1), y, QStringLiteral("Datum"));
        f.Text(U(f, 2.5), y, QStringLiteral("Buchungstext"));
        f.TextRight(U(f, 8), y, QStringLiteral("Zugang"));
        f.TextRight(U(f, 9.5), y, QStringLiteral("Abgang"));
        f.TextRight(U(f, 11), y, QStringLiteral("Lagerstand"));
    });
    const JournalPrintRead read = ReadJournalForPrint(article, from, to);
    if (!read.ok)
        ReportQueryFailure(article.isEmpty() ? 42111 : 42125, read.error);
    frame.SetCompanyReadPlace(42030);
    if (!Start(frame, QStringLiteral("Vendrana Journaldruck")))
        return false;

    QString previous;
    QString lastStock;
    double receipts = 0, issues = 0;
    auto sumLine = [&](ListPageFrame& f) {
        f.SetFont(6);
        f.Text(U(f, 2), f.RowY(), QStringLiteral("Summe ") + previous);
        f.TextRight(U(f, 8), f.RowY(), FormatQuantity(receipts, qd));
        f.TextRight(U(f, 9.5), f.RowY(), FormatQuantity(issues, qd));
        if (!lastStock.isEmpty())
            f.TextRight(U(f, 11), f.RowY(), lastStock);
    };
    for (const JournalPrintRow& row : read.rows) {
        const JournalRow& j = row.journal;
        const bool newArticle = j.ArtNr != previous;
        if (newArticle && !previous.isEmpty()) {
            frame.Rule(frame.RowY());
            frame.Advance(frame.V(50));
            sumLine(frame);
            receipts = issues = 0;
            frame.Advance(frame.V(200));
        }
        frame.EnsureRoom();
        if (newArticle) {
            frame.Advance(frame.V(50));
            frame.SetFont(6);
            frame.Text(U(frame, 1), frame.RowY(), j.ArtNr);
            frame.Advance(frame.V(100));
            frame.SetFont(5);
            frame.Text(U(frame, 1), frame.RowY(), OneLine(row.description, 150));
            frame.Advance(frame.V(100));
        }
        frame.SetFont(1);
        frame.Text(U(frame, 1), frame.RowY(), j.Datum);
        frame.Text(U(frame, 2.5), frame.RowY(), j.Buchungstext);
        frame.TextRight(U(frame, 8), frame.RowY(), Qty(j.Zugang, qd));
        frame.TextRight(U(frame, 9.5), frame.RowY(), Qty(j.Abgang, qd));
        frame.TextRight(U(frame, 11), frame.RowY(), Qty(j.Lagerstand_A, qd));
        receipts += ReadFigure(j.Zugang);
        issues += ReadFigure(j.Abgang);
        lastStock = Qty(j.Lagerstand_A, qd);
        previous = j.ArtNr;
        frame.Advance(frame.V(100));
    }
    frame.Rule(frame.RowY());
    frame.Advance(frame.V(100));
    sumLine(frame);
    return frame.Finish();
}

bool PrintCountList(const std::vector<CountRow>& rows)
{
    ListPageFrame frame(QStringLiteral("Zählliste Inventur"), [](ListPageFrame& f, int y) {
        f.Text(U(f, 0.5), y, QStringLiteral("ArtNr"));
        f.Text(U(f, 2), y, QStringLiteral("Artikelbezeichnung"));
        f.Text(U(f, 7), y, QStringLiteral("Lagerplatz"));
        f.TextRight(U(f, 9), y, QStringLiteral("Sollbestand"));
        f.TextRight(U(f, 10.5), y, QStringLiteral("Inventur-Bestand"));
    });
    frame.SetCompanyReadPlace(42584);
    if (!Start(frame, QStringLiteral("Vendrana Zählliste Inventur")))
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CountRow& row = rows[i];
        const bool newArticle = i == 0 || rows[i - 1].article != row.article;
        const QStringList lines = newArticle ? DescriptionLines(row.description) : QStringList{};
        const int room = (static_cast<int>(lines.size()) + 1) * frame.V(100);
        frame.EnsureRoom(10 * frame.R() + frame.V(300) - room);
        frame.SetFont(1);
        if (newArticle) {
            frame.Text(U(frame, 0.5), frame.RowY(), row.article);
            frame.Text(U(frame, 2), frame.RowY(), lines.value(0));
        }
        frame.Text(U(frame, 7), frame.RowY(), row.place);
        frame.TextRight(U(frame, 9), frame.RowY(), row.target);
        frame.TextRight(U(frame, 10.5), frame.RowY(), QStringLiteral("..........."));
        for (qsizetype l = 1; l < lines.size(); ++l) {
            if (lines.at(l).trimmed().isEmpty())
                continue;
            frame.Advance(frame.V(100));
            frame.Text(U(frame, 2), frame.RowY(), lines.at(l));
        }
        frame.Advance(frame.V(100));
        if (i + 1 == rows.size() || rows[i + 1].article != row.article) {
            frame.Rule(frame.RowY());
            frame.Advance(frame.V(100));
        }
    }
    return frame.Finish();
}

bool PrintStocktakingReport(const std::vector<ArticleStocktaking>& plan)
{
    const int qd = Settings.QtyDecimals;
    const int ad = Settings.AmountDecimals;
    ListPageFrame frame(QStringLiteral("Inventur"), [](ListPageFrame& f, int y) {
        f.Text(U(f, 0.5), y, QStringLiteral("ArtNr"));
        f.Text(U(f, 2), y, QStringLiteral("Artikelbezeichnung"));
        f.TextRight(U(f, 7.5), y, QStringLiteral("Lagerbestand"));
        f.TextRight(U(f, 9), y, QStringLiteral("Bewertungspreis"));
        f.TextRight(U(f, 11), y, QStringLiteral("Lagerwert"));
    });
    frame.SetCompanyReadPlace(43048);
    if (!Start(frame, QStringLiteral("Vendrana Inventur")))
        return false;
    double total = 0;
    for (const ArticleStocktaking& a : plan) {
        const QStringList lines = DescriptionLines(a.description);
        frame.EnsureRoom(10 * frame.R() + frame.V(300) - (static_cast<int>(lines.size()) + 1) * frame.V(100));
        const QString value = StockValue(a.value, a.stockAfter, ad);
        total += ReadFigure(value);
        frame.SetFont(1);
        frame.Text(U(frame, 0.5), frame.RowY(), a.article);
        frame.Text(U(frame, 2), frame.RowY(), lines.value(0));
        frame.TextRight(U(frame, 7.5), frame.RowY(), FormatQuantity(a.stockAfter, qd));
        frame.TextRight(U(frame, 9), frame.RowY(), a.value);
        frame.TextRight(U(frame, 11), frame.RowY(), value);
        for (qsizetype l = 1; l < lines.size(); ++l) {
            if (lines.at(l).trimmed().isEmpty())
                continue;
            frame.Advance(frame.V(100));
            frame.Text(U(frame, 2), frame.RowY(), lines.at(l));
        }
        frame.Advance(frame.V(100));
        frame.Rule(frame.RowY());
        frame.Advance(frame.V(100));
    }
    frame.Advance(frame.V(100));
    frame.SetFont(6);
    frame.Text(U(frame, 2), frame.RowY(), QStringLiteral("Gesamtsumme Lagerwert"));
    frame.TextRight(U(frame, 11), frame.RowY(), FormatQuantity(total, ad));
    return frame.Finish();
}

bool PrintOutstandingOrders(const QString& supplier)
{
    const int qd = Settings.QtyDecimals;
    ListPageFrame frame(QStringLiteral("Offene Bestellungen"), [](ListPageFrame& f, int y) {
        f.Text(f.C(), y, QStringLiteral("BestellNr."));
        f.Text(2 * f.C(), y, QStringLiteral("Datum"));
        f.Text(U(f, 3.5), y, QStringLiteral("ArtNr"));
        f.Text(5 * f.C(), y, QStringLiteral("Artikelbezeichnung"));
        f.TextRight(9 * f.C(), y, QStringLiteral("Bestellt"));
        f.TextRight(10 * f.C(), y, QStringLiteral("Geliefert"));
        f.TextRight(11 * f.C(), y, QStringLiteral("Offen"));
    });
    const OutstandingOrdersRead read = ReadOutstandingOrders(supplier);
    if (!read.ok)
        ReportQueryFailure(40755, read.error);
    frame.SetCompanyReadPlace(40558);
    if (!Start(frame, QStringLiteral("Vendrana Offene-Bestellungen-Liste")))
        return false;
    QString previous;
    bool first = true;
    for (const OutstandingOrderRow& row : read.rows) {
        const bool changed = first || row.supplier != previous;
        const int limit = 10 * frame.R() + frame.V(300);
        const bool full = frame.RowY() > limit;
        if (changed || full) {
            if (!first && changed) {
                frame.Rule(frame.RowY());
                frame.Advance(frame.V(200));
            }
            if (frame.RowY() > limit)
                frame.BreakPage();
            frame.SetFont(6);
            frame.Text(frame.C() - frame.H(50), frame.RowY(), row.supplier);
            frame.Text(2 * frame.C(), frame.RowY(), OneLine(row.address, 80));
            frame.Advance(frame.V(100));
        }
        first = false;
        previous = row.supplier;
        const double quantity = ReadFigure(row.quantity);
        const double delivered = ReadFigure(row.delivered);
        frame.SetFont(1);
        frame.Text(frame.C(), frame.RowY(), row.order);
        frame.Text(2 * frame.C(), frame.RowY(), row.date);
        frame.Text(U(frame, 3.5), frame.RowY(), row.article);
        frame.SetFont(5);
        frame.Text(5 * frame.C(), frame.RowY(), OneLine(row.description, 40));
        frame.SetFont(1);
        frame.TextRight(9 * frame.C(), frame.RowY(), FormatQuantity(quantity, qd));
        frame.TextRight(10 * frame.C(), frame.RowY(), FormatQuantity(delivered, qd));
        frame.TextRight(11 * frame.C(), frame.RowY(), FormatQuantity(quantity - delivered, qd));
        frame.Advance(frame.V(100));
    }
    frame.Rule(frame.RowY());
    return frame.Finish();
}

bool PrintOrderProposal(bool byArticle, const QString& supplier)
{
    const int qd = Settings.QtyDecimals;
    ListPageFrame frame(QStringLiteral("Bestellvorschlag"), [](ListPageFrame& f, int y) {
        f.Text(f.C(), y, QStringLiteral("ArtNr"));
        f.Text(2 * f.C(), y, QStringLiteral("Artikelbezeichnung"));
        f.TextRight(6 * f.C(), y, QStringLiteral("Lagerstand"));
        f.TextRight(7 * f.C(), y, QStringLiteral("Mindestbest."));
        f.TextRight(U(f, 8.5), y, QStringLiteral("Bestellt"));
        f.TextRight(U(f, 9.5), y, QStringLiteral("Reserviert"));
        f.TextRight(11 * f.C(), y, QStringLiteral("Min.Bestellmenge"));
    });
    const ProposalRead read = ReadProposalArticles(!byArticle, byArticle ? QString() : supplier);
    if (!read.ok)
        ReportQueryFailure(41147, read.error);
    frame.SetCompanyReadPlace(40914);
    if (!Start(frame, QStringLiteral("Vendrana Bestellvorschlag")))
        return false;
    QString previous;
    bool first = true;
    for (const ProposalArticle& a : read.articles) {
        const double need = OrderNeed(a.minimum, a.stock, a.ordered, a.reserved);
        if (need <= 0)
            continue;
        const bool changed = !byArticle && (first || a.supplier != previous);
        const int limit = 10 * frame.R() + frame.V(300);
        const bool full = frame.RowY() > limit;
        if (changed || full) {
            if (!first && changed) {
                frame.Rule(frame.RowY());
                frame.Advance(frame.V(200));
            }
            if (frame.RowY() > limit)
                frame.BreakPage();
            if (!byArticle) {
                frame.SetFont(6);
                frame.Text(frame.C() - frame.H(50), frame.RowY(), a.supplier);
                frame.Text(2 * frame.C(), frame.RowY(), a.supplierLine);
                frame.Advance(frame.V(100));
            }
        }
        first = false;
        previous = a.supplier;
        QString description = a.description;
        if (description.size() > 30)
            description = OneLine(description.left(30), 200) + QStringLiteral("...");
        frame.SetFont(1);
        frame.Text(frame.C(), frame.RowY(), a.number);
        frame.Text(2 * frame.C(), frame.RowY(), description);
        frame.TextRight(6 * frame.C(), frame.RowY(), FormatQuantity(ReadFigure(a.stock), qd));
        frame.TextRight(7 * frame.C(), frame.RowY(), FormatQuantity(ReadFigure(a.minimum), qd));
        frame.TextRight(U(frame, 8.5), frame.RowY(), FormatQuantity(ReadFigure(a.ordered), qd));
        frame.TextRight(U(frame, 9.5), frame.RowY(), FormatQuantity(ReadFigure(a.reserved), qd));
        frame.TextRight(11 * frame.C(), frame.RowY(), FormatQuantity(need, qd));
        frame.Advance(frame.V(100));
    }
    frame.Rule(frame.RowY());
    return frame.Finish();
}

} // namespace vendrana::loop::stockprint
