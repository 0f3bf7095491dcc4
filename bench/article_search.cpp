// Typing in the article search on 100,000 articles: one typed character
// refills the search list with every match (no row limit while typing).
// Measures the refill as the dialog does it (query through the database
// layer, cells, list rows, the view taking them) against the same query
// alone through raw SQLite calls (prepare, step, read both text columns),
// paired in the same run.
//
// Prints "refill_s", "raw_s" (medians), the rows listed and as its last line
// "ratio X.XX" (refill / raw). Goals: ratio <= 2, refill < 0.2 s.
#include "app/masterdata/search_dialogs.h"
#include "app/shell/shared_state.h"
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace md = vendrana::masterdata;

namespace {

constexpr int kArticles = 100000;
constexpr int kRounds = 7;
constexpr int kDb = 0;
const char* const kRefillSql =
    "SELECT Artikelnummer, Artikelbezeichnung FROM Artikel"
    " WHERE (Artikelbezeichnung LIKE ? ESCAPE '\\' OR Artikelnummer LIKE ? ESCAPE '\\')"
    " AND substr(Artikelnummer, 1, 1) <> '*' LIMIT CAST(? AS INTEGER)";

bool CreateArticles(const QString& file)
{
    return benchsupport::CreateSchemaTables(kDb, file, {"Artikel"})
           && benchsupport::InsertSearchArticles(kDb, kArticles);
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ReadBench bench(argc, argv, kDb, "articles", CreateArticles);
    if (!bench.ok())
        return 1;
    sqlite3* raw = bench.raw();

    // The dialog as it opens from an empty field: the first 300 articles.
    md::ArticleSearchRequest request;
    md::OpenArticleSearchWindow(request);
    QApplication::processEvents();

    // One character typed into the empty search field; "e" is in most descriptions.
    const QString typed = QStringLiteral("e");
    const QByteArray pattern = db::ToDatabaseText(md::ContainsPattern(typed));
    std::vector<qint64> refill;
    std::vector<qint64> rawTimes;
    int listed = 0;
    int rawRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Back to the opening list, then the keystroke.
        md::FillArticleSearchList(QString(), md::ArticleSearchOpeningLimit, 6501);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        listed = md::FillArticleSearchList(typed, 0, 6549);
        QApplication::processEvents(); // the view takes the rows
        refill.push_back(timer.nsecsElapsed());
        // The statement of the refill, run alone.
        rawRows = 0;
        rawTimes.push_back(benchsupport::TimedRawRead(raw, kRefillSql, {pattern, pattern, "-1"}, &rawRows));
    }
    if (listed != ui::ListRowCount(md::ArticleSearchList) || listed + 1 < rawRows) {
        std::fprintf(stderr, "row counts differ: %d listed, %d raw\n", listed, rawRows);
        return 1;
    }
    const double refillS = benchsupport::MedianSeconds(refill);
    const double rawS = benchsupport::MedianSeconds(rawTimes);
    std::printf("articles %d\nrows_listed %d\nrefill_s %.4f\nraw_s %.4f\nratio %.2f\n", kArticles, listed, refillS,
                rawS, refillS / rawS);
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
