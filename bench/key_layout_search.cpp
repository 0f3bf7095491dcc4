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
#include "app/shell/window_numbers.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "setup/schema/schema_definition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace pos = vendrana::pos;

namespace {

constexpr int kArticles = 100000;
constexpr int kRounds = 7;
constexpr int kDb = 0;

bool CreateTable(const QString& name)
{
    const setup::schema::TableDefinition* table = setup::schema::FindTable(name);
    if (!table || !db::ExecuteUpdate(kDb, setup::schema::CreateTableStatement(*table))
        || !db::ExecuteUpdate(kDb, setup::schema::CreateIndexStatement(*table)))
        return false;
    for (const QString& column : table->columns)
        if (!db::ExecuteUpdate(kDb, setup::schema::AddColumnStatement(*table, column)))
            return false;
    return true;
}

bool CreateData(const QString& file)
{
    if (!db::CreateDatabase(kDb, file) || !CreateTable(QStringLiteral("Artikel"))
        || !CreateTable(QStringLiteral("Tastenbelegung")))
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
    // A failure shows its message without waiting for an answer.
    ui::test::SetScriptedDialogs(true);
    QTemporaryDir folder;
    const QString file = folder.path() + QStringLiteral("/vendbase1.db");
    if (!CreateData(file)) {
        std::fprintf(stderr, "cannot create the articles: %s\n", qPrintable(db::LastDatabaseError(kDb)));
        return 1;
    }
    vendrana::UiState.ScreenWidth = 1024;
    vendrana::UiState.ScreenHeight = 768;
    ui::CreateNumberedWindow(vendrana::MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"), ui::WindowTitleBar);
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
    std::printf("articles %d\nrows_all %d\nrows_listed %d\nrefill_s %.4f\n", kArticles, all, listed, Median(refill));
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
