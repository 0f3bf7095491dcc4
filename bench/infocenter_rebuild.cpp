// The InfoCenter is rebuilt after every window close, and its invoice tab is
// filled on a tab change: both must stay quick on a large database.
//   rebuild_s  seconds of one OpenInfoCenterWindow (notes, probes, tabs)
//   tab_s      seconds of the switch to the invoice tab (count, sum, newest 500)
// Seeds 100,000 invoice heads and 20,000 articles and customers.
#include "app/loop/event_loop.h"
#include "app/loop/infocenter_handlers.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace vendrana;
namespace db = platform::db;
namespace ui = platform::ui;

// Everything is written inside one transaction on connection 0; the first insert that fails makes
// the lambda return false, so ok is false and the last database error is printed.
void Seed()
{
    const bool ok = db::RunInTransaction(0, [] {
        // Every third invoice (i % 3 == 0) is "erledigt" and the rest "offen". Betrag repeats
        // every 1000 invoices and Inklusive is that value times 1.2 with integer division, e.g. i
        // = 1234 gives Betrag "234.50" and Inklusive 234 * 12 / 10 = 280.
        for (int i = 1; i <= 100000; ++i) {
            const QString n = platform::IntegerToText(i);
            if (!db::ExecuteUpdate(0,
                                   QStringLiteral("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, "
                                                  "Status, Betrag, Inklusive, Benutzer, Projekt) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {n, QStringLiteral("01.02.2026"), QStringLiteral("K") + n,
                                    QStringLiteral("Kunde ") + n + QStringLiteral("\r\nStraße 1\r\nAT-1010 Wien"),
                                    i % 3 == 0 ? QStringLiteral("erledigt") : QStringLiteral("offen"),
                                    platform::IntegerToText(i % 1000) + QStringLiteral(".50"),
                                    platform::IntegerToText(i % 1000 * 12 / 10), QStringLiteral("Chef"),
                                    QString()}))
                return false;
        }
        // Articles and customers share the numbers 1 to 20,000, so only the invoices up to K20000
        // have a matching customer row.
        for (int i = 1; i <= 20000; ++i) {
            const QString n = platform::IntegerToText(i);
            if (!db::ExecuteUpdate(0, QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, VK, "
                                                     "Lagerstand, Mindestbestand) VALUES (?, ?, ?, ?, ?)"),
                                   {QStringLiteral("A") + n, QStringLiteral("Artikel ") + n, QStringLiteral("9.90"),
                                    QStringLiteral("10"), QStringLiteral("5")}))
                return false;
            if (!db::ExecuteUpdate(0, QStringLiteral("INSERT INTO Kunden (Kundennummer, Name1, Ort) VALUES (?, ?, ?)"),
                                   {QStringLiteral("K") + n, QStringLiteral("Kunde ") + n, QStringLiteral("Wien")}))
                return false;
        }
        // One product group and a company name are added so those tables are not empty.
        return db::ExecuteUpdate(0, QStringLiteral("INSERT INTO Warengruppen (WG, WGMwst) VALUES ('WG1', '20')"))
               && db::ExecuteUpdate(0, QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
    });
    if (!ok)
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(db::LastDatabaseError(0)));
}

// mkpath also succeeds when the Image folder already exists; each of the six names gets the same
// plain grey 120x70 bitmap.
void WritePictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("Image"));
    for (const char* name : {"10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp",
                             "10_Touch.bmp"}) {
        QImage image(120, 70, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(folder + QStringLiteral("Image/") + QString::fromLatin1(name), "BMP");
    }
}

// Each run is timed including ui::ProcessPendingUiEvents, so the UI work queued by work() counts.
// After sorting, index size / 2 is picked: with 7 runs that is index 3, the true middle.
template <typename F>
double Median(int runs, F&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        ui::ProcessPendingUiEvents();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowApp app(argc, argv);

    testsupport::FreshDatabase database;
    Seed();
    WritePictures(database.folder());

    // The shared state is reset before the environment and session are filled in. WindowMode and
    // DocListColumns are set after LoadSessionSettings, so whatever it loads for them is
    // overwritten.
    ResetSharedState();
    AppEnvironment.DataFolder = database.folder();
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = QStringLiteral("Chef");
    // Rights 1 to 8 are granted; index 0 keeps its reset value.
    for (int i = 1; i <= 8; ++i)
        Session.Rights[static_cast<size_t>(i)] = 1;
    LoadSessionSettings();
    Settings.WindowMode = QStringLiteral("1024 x 768");
    Settings.DocListColumns = {0, 1, 1, 1, 1, 1};

    // The loop handlers are installed before any window opens.
    loop::InstallLoopHandlers();
    OpenMainWindow();
    // The first build runs outside the measurement, so one-time costs stay out of the median.
    OpenInfoCenterWindow(); // warm-up

    const double rebuild = Median(7, [] { OpenInfoCenterWindow(); });
    const double tab = Median(7, [] {
        // The tab panel is set to index 4 and the tab-change handler is then called directly, so
        // every run fills the tab.
        ui::SetControlState(workspace::TabPanel, 4);
        loop::InfoCenterTabChanged();
    });
    std::printf("rebuild_s %.4f\n", rebuild);
    std::printf("tab_s %.4f\n", tab);
    ui::ShutDownUi();
    return 0;
}
