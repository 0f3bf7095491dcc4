// Typing in the search field of the key layout editor on 100,000 articles:
// one typed character refills the editor's article list with every article
// whose description contains it. The window is open with the whole list, as
// after opening; each round puts the whole list back and then measures the
// refill for the typed character (clearing the list, the query through the
// database layer, the rows added, the view taking them).
//
// Prints the rows listed, and as its last line "refill_s X" (median seconds).
// Goal: refill_s <= 0.2.
#include "app/pos/key_layout_window.h"
#include "app/shell/shared_state.h"
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace pos = vendrana::pos;

namespace {

constexpr int kArticles = 100000;
constexpr int kRounds = 7;
constexpr int kDb = 0;

bool CreateData(const QString& file)
{
    return benchsupport::CreateSchemaTables(kDb, file, {"Artikel", "Tastenbelegung"})
           && benchsupport::InsertSearchArticles(kDb, kArticles);
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowBench bench(argc, argv, kDb, "articles", CreateData);
    const QString& file = bench.file();
    if (file.isEmpty())
        return 1;
    // A failure shows its message without waiting for an answer.
    ui::test::SetScriptedDialogs(true);
    vendrana::UiState.ScreenWidth = 1024;
    vendrana::UiState.ScreenHeight = 768;
    benchsupport::OpenMainWindow();
    if (!pos::OpenTouchKeyLayoutWindow()) {
        std::fprintf(stderr, "the key layout window did not open\n");
        return 1;
    }
    QApplication::processEvents();

    // One character typed into the empty search field; "e" is in most descriptions.
    const QString typed = QStringLiteral("e");
    std::vector<qint64> refill;
    int listed = 0;
    int all = 0;
    for (int round = 0; round < kRounds; ++round) {
        all = pos::FillKeyLayoutArticles(QString(), 18914);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        listed = pos::FillKeyLayoutArticles(typed, 45804);
        QApplication::processEvents(); // the view takes the rows
        refill.push_back(timer.nsecsElapsed());
    }
    if (listed != ui::ListRowCount(pos::KeyLayoutArticles) || listed == 0 || !ui::test::DialogRecords().empty()) {
        std::fprintf(stderr, "the list was not refilled: %d rows listed\n", listed);
        return 1;
    }
    std::printf("articles %d\nrows_all %d\nrows_listed %d\nrefill_s %.4f\n", kArticles, all, listed, benchsupport::MedianSeconds(refill));
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
