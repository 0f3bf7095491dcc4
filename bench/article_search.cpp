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
#include "app/shell/window_numbers.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "setup/schema/schema_definition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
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

bool CreateArticles(const QString& file)
{
    if (!db::CreateDatabase(kDb, file))
        return false;
    const setup::schema::TableDefinition* table = setup::schema::FindTable(QStringLiteral("Artikel"));
    if (!table || !db::ExecuteUpdate(kDb, setup::schema::CreateTableStatement(*table))
        || !db::ExecuteUpdate(kDb, setup::schema::CreateIndexStatement(*table)))
        return false;
    for (const QString& column : table->columns)
        if (!db::ExecuteUpdate(kDb, setup::schema::AddColumnStatement(*table, column)))
            return false;
    // Descriptions of a few words, some with a line break; every 50th a
    // variant article that the list leaves out.
    return db::ExecuteUpdate(
        kDb,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
            "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, VK, EK, ME, Lagerstand) "
            "SELECT CASE WHEN i % 50 = 0 THEN '*A' || i || '*ROT**' ELSE 'A' || printf('%06d', i) END, "
            "CASE i % 5 WHEN 0 THEN 'Schraube M' || (i % 12) || ' verzinkt' "
            "WHEN 1 THEN 'Mutter ' || (i % 30) || ' mm' || char(13) || char(10) || 'Edelstahl' "
            "WHEN 2 THEN 'Dübel ' || (i % 9) || ' x 40' WHEN 3 THEN 'Holzleim ' || (i % 7) || ' kg' "
            "ELSE 'Winkel ' || (i % 15) || ' Grad' END, '12,50', '7,30', 'Stk', '10' FROM n"),
        {QString::number(kArticles)});
}

// The statement of the refill, run alone: rows stepped and both columns read.
qint64 RawQuery(sqlite3* handle, const QByteArray& pattern, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT Artikelnummer, Artikelbezeichnung FROM Artikel"
                       " WHERE (Artikelbezeichnung LIKE ? ESCAPE '\\' OR Artikelnummer LIKE ? ESCAPE '\\')"
                       " AND substr(Artikelnummer, 1, 1) <> '*' LIMIT CAST(? AS INTEGER)",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, pattern.constData(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, "-1", 2, SQLITE_STATIC);
    size_t bytes = 0;
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 2; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            bytes += text ? static_cast<size_t>(sqlite3_column_bytes(stmt, c)) : 0u;
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    const qint64 elapsed = timer.nsecsElapsed();
    *rows = count + static_cast<int>(bytes == 0); // keeps the reads
    return elapsed;
}

double Median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return static_cast<double>(values[values.size() / 2]) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::InitUi();
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/vendbase1.db");
    if (!CreateArticles(file)) {
        std::fprintf(stderr, "cannot create the articles: %s\n", qPrintable(db::LastDatabaseError(kDb)));
        return 1;
    }
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;

    // The dialog as it opens from an empty field: the first 300 articles.
    ui::CreateNumberedWindow(vendrana::MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"), ui::WindowTitleBar);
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
        rawTimes.push_back(RawQuery(raw, pattern, &rawRows));
    }
    sqlite3_close(raw);
    if (listed != ui::ListRowCount(md::ArticleSearchList) || listed + 1 < rawRows) {
        std::fprintf(stderr, "row counts differ: %d listed, %d raw\n", listed, rawRows);
        return 1;
    }
    const double refillS = Median(refill);
    const double rawS = Median(rawTimes);
    std::printf("articles %d\nrows_listed %d\nrefill_s %.4f\nraw_s %.4f\nratio %.2f\n", kArticles, listed, refillS,
                rawS, refillS / rawS);
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
