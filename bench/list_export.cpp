// Export of a report list of 100,000 rows ("Liste exportieren") against
// writing the rows of the same query with the sqlite3 shell's ".output" in
// one run of the shell.
//
// The list is filled once from the query; the export is timed from the
// chosen file to the closing message (cells read from the list, encoded,
// written). Prints the fastest of several runs each way and as its last
// line "ratio X.XX" (ours / sqlite3). Goal: at most 2.
#include "app/reports/lists/list_print.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 100000;
constexpr int kRuns = 5;
constexpr int kList = 5151;
const char* const kQuery = "SELECT Artikelnummer, Artikelbezeichnung, ArtWG, VK, EK, Lagerstand FROM Artikel "
                           "ORDER BY rowid";

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowApp app(argc, argv);
    testsupport::FreshDatabase db;
    if (!benchsupport::InsertTransferArticles(0, kRows, QStringLiteral("Schraube Größe"))) {
        std::printf("filling failed: %s\n", qPrintable(platform::db::LastDatabaseError(0)));
        return 1;
    }
    ui::CreateNumberedWindow(3, 0, 0, 1000, 700, QStringLiteral("Artikel"), ui::WindowTitleBar, -1);
    ui::CreateReportList(kList, 0, 0, 1000, 700);
    for (const char* title : {"Artikelnummer", "Artikelbezeichnung", "WG", "VK", "EK", "Lager"})
        ui::AddListColumn(kList, QString::fromUtf8(title), 120);
    {
        platform::db::Query q = platform::db::QueryDatabase(0, QString::fromUtf8(kQuery));
        while (q.NextRow()) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << q.ColumnText(c);
            ui::AddListRow(kList, cells);
        }
    }
    if (ui::ListRowCount(kList) != kRows) {
        std::printf("list holds %d rows\n", ui::ListRowCount(kList));
        return 1;
    }
    db.Close();

    QTemporaryDir dir;
    ui::test::SetScriptedDialogs(true);
    benchsupport::Fastest ours;
    benchsupport::Fastest shell;
    for (int run = 0; run < kRuns; ++run) {
        const QString path = dir.path() + QStringLiteral("/liste.txt");
        ui::test::PushAnswer({ui::test::DialogKind::FileSave, ui::ReplyOK, path});
        ui::test::PushAnswer({ui::test::DialogKind::Message, ui::ReplyOK, QString()});
        auto start = Clock::now();
        const auto outcome = vendrana::reports::lists::ExportList(kList);
        ours.Take(start);
        if (outcome != vendrana::reports::lists::ListJobOutcome::Done) {
            std::printf("export failed\n");
            return 1;
        }

        QProcess sqlite;
        start = Clock::now();
        sqlite.start(QStringLiteral("sqlite3"),
                     {db.file(), QStringLiteral(".separator ;"), QStringLiteral(".output ") + dir.path() + QStringLiteral("/shell.txt"),
                      QString::fromUtf8(kQuery)});
        if (!sqlite.waitForFinished(120000) || sqlite.exitCode() != 0) {
            std::printf("sqlite3 failed: %s\n", sqlite.readAllStandardError().constData());
            return 1;
        }
        shell.Take(start);
    }
    std::printf("export of a list of %d rows: ours %.3f s (%lld bytes), sqlite3 .output %.3f s (%lld bytes)\n", kRows,
                ours.seconds(), static_cast<long long>(QFileInfo(dir.path() + QStringLiteral("/liste.txt")).size()),
                shell.seconds(),
                static_cast<long long>(QFileInfo(dir.path() + QStringLiteral("/shell.txt")).size()));
    std::printf("ratio %.2f\n", ours.seconds() / shell.seconds());
    return 0;
}
