// One till sale through the loop's handlers, as the cashier makes it: 20
// positions by article key, paid in cash with change, the receipt printed
// to the 80 mm roll PDF target.
//
// Prints the time of each sale and as its last line "sale_s X" (the median
// of the sales, in seconds). Goal: at most 1 s.
#include "app/base/commands/pos.h"
#include "app/base/windows/pos.h"
#include "app/loop/event_loop.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_window.h"
#include "app/shell/login.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"
#include "bench/support/login_steps.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendrana;
namespace ui = platform::ui;

namespace {

// Article keys pressed per sale, the first 20 of the 25 seeded.
constexpr int kPositions = 20;
// An odd count, so the middle element of the sorted times is the median.
constexpr int kSales = 7;
using Clock = std::chrono::steady_clock;

// Each of the 25 articles gets a key of the same number and a price "n.50" with 1000 in stock,
// enough for all sales; customer K1 is made the till's customer.
void Seed(testsupport::FreshDatabase& db)
{
    db.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}, {QStringLiteral("WGMwst"), QStringLiteral("20")}});
    db.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")}, {QStringLiteral("Name1"), QStringLiteral("Barverkauf")}});
    db.Execute(QStringLiteral("UPDATE Einstellungen SET Touchkunde = 'K1', Bonkopf1 = 'Mein Laden', Waehrung = 'EUR'"));
    for (int n = 1; n <= 25; ++n) {
        const QString article = QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0'));
        db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), article},
                                              {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Artikel Nummer %1").arg(n)},
                                              {QStringLiteral("VK"), QStringLiteral("%1.50").arg(n)},
                                              {QStringLiteral("ArtWG"), QStringLiteral("WG1")},
                                              {QStringLiteral("Lagerstand"), QStringLiteral("1000")}});
        db.Insert(QStringLiteral("Tastenbelegung"), {{QStringLiteral("Nummer"), QString::number(n)},
                                                     {QStringLiteral("Artikelnummer"), article},
                                                     {QStringLiteral("Kurzbezeichnung"), article}});
    }
}

void Click(int control)
{
    // Queued only: the click runs when the loop processes pending events.
    ui::PostEvent(ui::EventControl, control, ui::ActionLeftClick, TouchTillWindowNo);
}

// The 20 positions cost 1.50 + … + 20.50 = 220.00, so tendering 1,000.00 leaves change; the time
// covers both pending-event runs.
double SaleSeconds()
{
    const auto start = Clock::now();
    for (int i = 0; i < kPositions; ++i)
        Click(pos::TouchFirstKey + i);
    loop::RunPendingEvents();
    for (QChar digit : QStringLiteral("100000")) // 1,000.00 tendered: change is due
        Click(pos::TouchDigit0 + (digit.unicode() - '0'));
    Click(pos::TouchPayCash);
    loop::RunPendingEvents();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ui::test::SetScriptedDialogs(true);
    platform::print::testing::PrintTestHook hook;
    testsupport::FreshDatabase fresh;
    Seed(fresh);
    // A plain connection as the program opens it (with the disk sync).
    fresh.Close();
    // The benchmark stops when the database cannot be reopened.
    if (!fresh.Reopen())
        return 1;
    benchsupport::StartTillSession(fresh.folder(), QStringLiteral("Chef"));
    OpenMainWindow();
    loop::RunCommand(CmdTouchTill);
    loop::RunPendingEvents();
    // Without a till window no sale could run, so the run ends here.
    if (!ui::WindowExists(TouchTillWindowNo)) {
        std::fprintf(stderr, "the till did not open\n");
        return 1;
    }
    std::vector<double> seconds;
    for (int sale = 0; sale < kSales; ++sale) {
        // Each sale must add exactly one print job, and it must succeed.
        const size_t jobs = hook.Jobs().size();
        const double s = SaleSeconds();
        if (hook.Jobs().size() != jobs + 1 || !hook.LastJob()->succeeded) {
            std::fprintf(stderr, "sale %d printed no receipt\n", sale + 1);
            return 1;
        }
        std::printf("sale %d: %d positions, cash with change, receipt: %.3f s\n", sale + 1, kPositions, s);
        seconds.push_back(s);
    }
    // Counts the settled cash rows as a check that the sales reached the database.
    const QString cashRows = platform::db::QueryValue(0, QStringLiteral("SELECT COUNT(*) FROM Barzahlung WHERE Zahlungsart = 'BAR'"));
    std::printf("receipts settled in cash: %s\n", cashRows.toStdString().c_str());
    std::sort(seconds.begin(), seconds.end());
    // For 7 sales the median is seconds[3].
    std::printf("sale_s %.3f\n", seconds[seconds.size() / 2]);
    // The UI is shut down before main returns.
    ui::ShutDownUi();
    return 0;
}
