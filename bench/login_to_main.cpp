// From the login button to the main window with the InfoCenter: the real
// login of a user whose password is stored as an Argon2id hash (look-up,
// password check, session, settings and labels), the automatic start-up
// notes, the main window and the InfoCenter, on a database with 100,000
// invoice heads and 20,000 articles and customers. The password check is
// meant to be the dominant cost.
//   check_s  seconds of the password check alone (VerifyPassword)
//   whole_s  seconds of the whole step
//   ratio <whole / password check>      goal: at most 1.5
// Medians of 7 runs after one warm-up run.
#include "app/shell/settings.h"
#include "app/shell/workspace/automatic_notes.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"
#include "bench/support/login_steps.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace vendrana;
namespace db = platform::db;
namespace ui = platform::ui;

constexpr int kSeedConnection = 1;

bool Seed()
{
    const int c = kSeedConnection;
    const bool ok = db::RunInTransaction(c, [c] {
        // Four years of invoices, 70 a day, in the order written; those
        // of the last two months are open (most of them overdue),
        // the older ones paid, as in a business that has used the program
        // for years.
        const platform::DateValue first = platform::MakeDate(2023, 1, 2, 0, 0);
        for (int i = 1; i <= 100000; ++i) {
            const QString n = platform::IntegerToText(i);
            const platform::DateValue day = platform::AddToDate(first, platform::DateUnit::UnitDay, (i - 1) / 70);
            const QString date = platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy"), day);
            const bool open = i > 100000 - 70 * 60;
            if (!db::ExecuteUpdate(c,
                                   QStringLiteral("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, "
                                                  "Status, Betrag, Inklusive, Zahlung, ZK, Benutzer, Projekt) "
                                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                   {n, date, QStringLiteral("K") + n,
                                    QStringLiteral("Kunde ") + n + QStringLiteral("\r\nStraße 1\r\nAT-1010 Wien"),
                                    open ? QStringLiteral("offen") : QStringLiteral("erledigt"),
                                    platform::IntegerToText(i % 1000) + QStringLiteral(".50"),
                                    platform::IntegerToText(i % 1000 * 12 / 10),
                                    open ? QStringLiteral("0") : platform::IntegerToText(i % 1000 * 12 / 10),
                                    QStringLiteral("14 Tage"), QStringLiteral("Chef"), QString()}))
                return false;
        }
        for (int i = 1; i <= 20000; ++i) {
            const QString n = platform::IntegerToText(i);
            if (!db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, VK, "
                                                     "Lagerstand, Mindestbestand) VALUES (?, ?, ?, ?, ?)"),
                                   {QStringLiteral("A") + n, QStringLiteral("Artikel ") + n, QStringLiteral("9.90"),
                                    QStringLiteral("10"), i % 50 == 0 ? QStringLiteral("20") : QStringLiteral("5")}))
                return false;
            if (!db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Kunden (Kundennummer, Name1, Ort) VALUES (?, ?, ?)"),
                                   {QStringLiteral("K") + n, QStringLiteral("Kunde ") + n, QStringLiteral("Wien")}))
                return false;
        }
        return db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Zahlungskonditionen (ZK, Nettotage) "
                                                   "VALUES ('14 Tage', '14')"))
               && db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Barverkauf_Head (BelegNr, Datum, Betrag) "
                                                      "VALUES ('1', '01.12.2026', '10.00')"))
               && db::ExecuteUpdate(c, QStringLiteral("INSERT INTO Warengruppen (WG, WGMwst) VALUES ('WG1', '20')"))
               && db::ExecuteUpdate(c, QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"))
               // The test databases keep the user's password at the lowest
               // cost the test programs hash at; an installation's user has
               // one of the program's own strength, as Setup and the login
               // write it.
               && db::ExecuteUpdate(c, QStringLiteral("UPDATE Benutzer SET Passwort = ? WHERE Name = ?"),
                                    {platform::crypto::HashPassword(testsupport::kTestUserPassword),
                                     testsupport::kTestUserName});
    });
    if (!ok)
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(db::LastDatabaseError(c)));
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::WindowApp app(argc, argv);
    benchsupport::AnswerDialogsAtOnce();

    testsupport::FreshDatabase database(kSeedConnection);
    if (!Seed())
        return 1;
    benchsupport::WriteLoginPictures(database.folder());
    db::CloseDatabase(kSeedConnection);

    const QString hash = benchsupport::StartProgramUpToLogin(database.folder(), testsupport::kTestUserName);
    if (hash.isEmpty())
        return 1;

    constexpr int kRuns = 7;
    std::vector<double> checks;
    std::vector<double> wholes;
    benchsupport::LoginPhases phases;
    for (int run = 0; run <= kRuns; ++run) {
        const auto start = benchsupport::Clock::now();
        const bool match = platform::crypto::VerifyPassword(testsupport::kTestUserPassword, hash);
        const double check = benchsupport::SecondsSince(start);
        const double whole =
            benchsupport::TimedLoginToMain(testsupport::kTestUserName, testsupport::kTestUserPassword, phases);
        if (!match)
            std::fprintf(stderr, "the password check failed\n");
        if (!match || whole < 0)
            return 1;
        if (run > 0) { // the first run warms caches up
            checks.push_back(check);
            wholes.push_back(whole);
        }
    }
    const double check = benchsupport::Median(checks);
    const double whole = benchsupport::Median(wholes);
    benchsupport::PrintLoginPhases(phases);
    // The three automatic notes one by one (turnover, overdue invoices,
    // minimum stock), to see where the notes' time goes.
    const auto options = Settings.InfoCenterOptions;
    for (int part = 1; part <= 3; ++part) {
        Settings.InfoCenterOptions = {};
        Settings.InfoCenterOptions[static_cast<std::size_t>(part)] = 1;
        std::vector<double> times;
        for (int run = 0; run < 5; ++run) {
            const auto start = benchsupport::Clock::now();
            CreateAutomaticNotes();
            times.push_back(benchsupport::SecondsSince(start));
        }
        std::printf("notes_part%d_s %.4f\n", part, benchsupport::Median(times));
    }
    Settings.InfoCenterOptions = options;
    std::printf("check_s %.4f\n", check);
    std::printf("whole_s %.4f\n", whole);
    std::printf("ratio %.2f\n", whole / check);
    ui::ShutDownUi();
    db::CloseDatabase(0);
    return 0;
}
