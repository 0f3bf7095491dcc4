// Opening the dunning list on a file of 100,000 invoices of 2,000 customers,
// of which 10,000 are overdue and open: the window is built, the invoices
// are read with their payment terms, the candidates are listed and ticked.
// Prints the time of each of three rounds and as its last line
// "fill_s <seconds>" (the median). Goal: <= 1 s.
#include "app/documents/openitems/dunning_window.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/shell.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

using namespace vendrana;
namespace ui = platform::ui;

namespace {

constexpr int kInvoices = 100000;
constexpr int kOverdue = 10000;

// Formats nanoseconds as seconds with three decimals, built from the buffer up to the end pointer
// because to_chars writes no terminator; for example 1,234,567,890 ns gives "1.235".
std::string Seconds(qint64 nanoseconds)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(nanoseconds) / 1e9,
                                std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

void Seed(testsupport::FreshDatabase& db)
{
    // The two payment terms that the invoices name in their ZK column: plain 30 net days, and 8
    // days for a 3 percent discount with 30 net days.
    db.InsertRows(QStringLiteral("Zahlungskonditionen"),
                  {{{QStringLiteral("ZK"), QStringLiteral("30 Tage")}, {QStringLiteral("Nettotage"), QStringLiteral("30")}},
                   {{QStringLiteral("ZK"), QStringLiteral("8/3/30")},
                    {QStringLiteral("Skontotage"), QStringLiteral("8")},
                    {QStringLiteral("Skonto"), QStringLiteral("3")},
                    {QStringLiteral("Nettotage"), QStringLiteral("30")}}});
    const QDate today = QDate::currentDate();
    std::vector<testsupport::Row> rows;
    rows.reserve(kInvoices);
    for (int i = 0; i < kInvoices; ++i) {
        // Every tenth invoice is open and overdue; the others are settled,
        // paid in full or not yet due.
        const bool overdue = i % 10 == 0;
        const int kind = i % 3;
        // Overdue invoices have i as a multiple of 10, so i % 200 is 0, 10, … 190 and they are
        // dated 40 to 230 days back, all past the 30 net days. Of the others, kind 0 is dated 5
        // days back (open but not yet due) and the rest 90 days back.
        const QDate date = overdue ? today.addDays(-40 - i % 200) : (kind == 0 ? today.addDays(-5) : today.addDays(-90));
        // Open covers the overdue rows and the not-yet-due kind 0 rows; everything else is
        // settled.
        const QString status = overdue || kind == 0 ? QStringLiteral("offen") : QStringLiteral("erledigt");
        // Customer numbers cycle through 2,000 values padded to five digits (i = 123 gives
        // "K00123"). The amount is built from i: i = 1234 gives "434.34". Every seventh invoice
        // carries a payment of 10.00 and every fourth a dunning level of 1.
        rows.push_back({{QStringLiteral("BelegNr"), QString::number(100000 + i)},
                        {QStringLiteral("Kundennummer"), QStringLiteral("K%1").arg(i % 2000, 5, 10, QLatin1Char('0'))},
                        {QStringLiteral("Datum"), date.toString(QStringLiteral("dd.MM.yyyy"))},
                        {QStringLiteral("Adresse"), QStringLiteral("Firma %1\r\nGasse %2\r\nA-1010 Wien").arg(i % 2000).arg(i % 50)},
                        {QStringLiteral("ZK"), i % 2 ? QStringLiteral("30 Tage") : QStringLiteral("8/3/30")},
                        {QStringLiteral("Status"), status},
                        {QStringLiteral("Inklusive"), QStringLiteral("%1.%2").arg(100 + i % 900).arg(i % 100, 2, 10, QLatin1Char('0'))},
                        {QStringLiteral("Zahlung"), i % 7 == 0 ? QStringLiteral("10.00") : QStringLiteral("0")},
                        {QStringLiteral("Mahnstufe"), i % 4 == 0 ? QStringLiteral("1") : QString()}});
    }
    db.InsertRows(QStringLiteral("Rechnung_Head"), rows);
}

}  // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when the caller set none, so the run needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::FreshDatabase db;
    Seed(db);
    ResetSharedState();
    AppEnvironment.DataFolder = db.folder();
    Session.UserName = QStringLiteral("Chef");
    LoadSessionSettings();
    // Set after LoadSessionSettings so that the loaded settings cannot replace it.
    Settings.AmountDecimals = 2;
    UiState.ScreenWidth = 1024;
    UiState.ScreenHeight = 768;
    ui::InitUi();
    ui::CreateNumberedWindow(MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"), ui::WindowTitleBar);
    QApplication::processEvents();

    std::vector<qint64> rounds;
    int listed = 0;
    // Each round times building the window plus handling its pending events. It then reads the row
    // count and destroys the window, so that the next round builds it anew.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        documents::openitems::OpenDunningListWindow();
        QApplication::processEvents();
        rounds.push_back(timer.nsecsElapsed());
        listed = ui::ListRowCount(documents::openitems::DunningList);
        std::cout << "round " << round + 1 << " " << Seconds(rounds.back()) << " s, " << listed << " rows\n";
        ui::DestroyNumberedWindow(DunningListWindowNo);
        QApplication::processEvents();
    }
    // Only the last round's row count is checked against the 10,000 open overdue invoices.
    if (listed != kOverdue) {
        std::cerr << "expected " << kOverdue << " rows, listed " << listed << "\n";
        return 1;
    }
    std::sort(rounds.begin(), rounds.end());
    // After sorting the three times, index 1 is the median.
    std::cout << "fill_s " << Seconds(rounds[1]) << "\n";
    ui::ShutDownUi();
    return 0;
}
