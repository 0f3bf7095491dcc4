// From the login button to the main window with the InfoCenter on a shop of
// many years: 1,000,000 invoices with their positions, 100,000 articles (every
// 50th keeping a minimum stock) and 5,000 customers. The step is the real
// login of a user whose password is stored as an Argon2id hash, the automatic
// start-up notes (turnover of the last business day, overdue invoices,
// articles below their minimum stock), the main window and the InfoCenter.
// It is held against the password check and the same SQL alone: the
// statements of the login, the notes and the InfoCenter's probes through raw
// SQLite, every column of every row read.
//   whole_s   seconds of the whole step                 goal: at most 0.5
//   check_s   seconds of the password check alone (VerifyPassword)
//   sql_s     seconds of the same SQL alone
//   check_ratio <whole / password check>
//   ratio <whole / (password check + the same SQL)>
// Medians of 5 runs after one warm-up run. With --without-indexes the
// indexes the notes read through are dropped first (a database that Setup
// has not updated yet), to see what they save.
#include "app/shell/settings.h"
#include "bench/support/bench_support.h"
#include "bench/support/login_steps.h"
#include "bench/support/shop_database.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace vendrana;
namespace db = platform::db;
namespace ui = platform::ui;
using benchsupport::Clock;

constexpr int kSeedConnection = 1;

// Every 50th article keeps a minimum stock of 20, as typed into the article
// window; with stocks of 0 to 199 a tenth of them are below it.
bool AddMinimumStocks(const QString& file)
{
    sqlite3* h = benchsupport::OpenRaw(file);
    const bool ok = h && benchsupport::RawRun(h, "UPDATE Artikel SET Mindestbestand = '20' WHERE rowid % 50 = 0");
    sqlite3_close(h);
    return ok;
}

bool DropNoteIndexes(const QString& file)
{
    sqlite3* h = benchsupport::OpenRaw(file);
    bool ok = h != nullptr;
    for (const char* index : {"Index_RE_Datum", "Index_RE_Status", "Index_BV_Datum", "Index_Art_Mindestbestand"})
        ok = ok && benchsupport::RawRun(h, (std::string("DROP INDEX IF EXISTS ") + index).c_str());
    sqlite3_close(h);
    return ok;
}

// The statements of the step, as the program runs them.
double SameSqlSeconds(sqlite3* h, const std::string& user, const std::string& today)
{
    const auto readAll = [](sqlite3_stmt* st) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            (void)benchsupport::RawText(st, c);
    };
    std::string invoiceDay;
    const auto start = Clock::now();
    // The login: company line, user list, the user, settings and labels.
    benchsupport::RawRun(h, "select * from Firmenstamm", {}, readAll);
    benchsupport::RawRun(h, "select * from Benutzer order by Kurz", {}, readAll);
    benchsupport::RawRun(h,
                         "select *, Passwort is not null as Vendrana_PasswortGesetzt from Benutzer where Name = ?",
                         {user}, readAll);
    benchsupport::RawRun(h, "select * from Einstellungen", {}, readAll);
    benchsupport::RawRun(h, "select * from Bezeichnungen", {}, readAll);
    // The notes.
    benchsupport::RawRun(h, "SELECT Datum FROM Rechnung_Head ORDER BY rowid DESC LIMIT 1", {},
                         [&](sqlite3_stmt* st) { invoiceDay = benchsupport::RawText(st, 0); });
    benchsupport::RawRun(h, "SELECT Datum FROM Barverkauf_Head ORDER BY rowid DESC LIMIT 1", {}, readAll);
    benchsupport::RawRun(h, "SELECT Betrag FROM Rechnung_Head WHERE Datum = ?", {invoiceDay}, readAll);
    benchsupport::RawRun(h, "SELECT Betrag FROM Barverkauf_Head WHERE Datum = ?", {invoiceDay}, readAll);
    benchsupport::RawRun(h, "SELECT rowid AS NoteRowId, * FROM Notizen WHERE instr(NoteText, ?) > 0 ORDER BY rowid",
                         {"(INFO) Umsatz vom " + invoiceDay}, readAll);
    benchsupport::RawRun(h,
                         "SELECT R.Kundennummer, R.BelegNr, R.Datum, R.Inklusive, R.Zahlung, "
                         "(SELECT Z.Nettotage FROM Zahlungskonditionen Z WHERE Z.ZK = R.ZK "
                         "ORDER BY Z.rowid LIMIT 1) AS Nettotage FROM Rechnung_Head R "
                         "WHERE R.Status = ? ORDER BY R.rowid",
                         {"offen"}, readAll);
    benchsupport::RawRun(h, "SELECT rowid AS NoteRowId, * FROM Notizen WHERE instr(NoteText, ?) > 0 ORDER BY rowid",
                         {"(INFO) Überfällige Rechnungen per " + today}, readAll);
    benchsupport::RawRun(h,
                         "SELECT Artikelnummer, Lagerstand, Mindestbestand, Bestellt FROM Artikel "
                         "WHERE rowid IN (SELECT rowid FROM Artikel WHERE Mindestbestand < '' "
                         "OR (Mindestbestand > '' AND Mindestbestand < '0') OR Mindestbestand > '0') "
                         "ORDER BY rowid",
                         {}, readAll);
    benchsupport::RawRun(h, "SELECT rowid AS NoteRowId, * FROM Notizen WHERE instr(NoteText, ?) > 0 ORDER BY rowid",
                         {"Artikel unter Mindestbestand per " + today}, readAll);
    // The InfoCenter: the notes of the day and the four probes.
    benchsupport::RawRun(h, "SELECT rowid AS NoteRowId, * FROM Notizen ORDER BY rowid", {}, readAll);
    for (const char* table : {"Firmenstamm", "Warengruppen", "Artikel", "Kunden"})
        benchsupport::RawRun(h, (std::string("SELECT * FROM ") + table + " ORDER BY rowid DESC LIMIT 1").c_str(), {},
                             readAll);
    return benchsupport::SecondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    const bool withoutIndexes = argc > 1 && std::strcmp(argv[1], "--without-indexes") == 0;
    const benchsupport::WindowApp app(argc, argv);
    benchsupport::AnswerDialogsAtOnce();

    QTemporaryDir folderDir;
    const QString folder = folderDir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("vendbase1.db");
    const auto seedStart = Clock::now();
    QString error;
    if (!benchsupport::CreateShopDatabase(file, {}, kSeedConnection, &error) || !AddMinimumStocks(file)
        || (withoutIndexes && !DropNoteIndexes(file))) {
        std::fprintf(stderr, "seeding failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeded in %.1f s%s\n", benchsupport::SecondsSince(seedStart),
                withoutIndexes ? ", without the indexes of the notes" : "");
    benchsupport::WriteLoginPictures(folder);

    const QString hash = benchsupport::StartProgramUpToLogin(folder, benchsupport::kShopUser);
    if (hash.isEmpty())
        return 1;
    sqlite3* raw = benchsupport::OpenRawReadOnly(file);
    if (!raw) {
        std::fprintf(stderr, "the raw side cannot open the database\n");
        return 1;
    }
    const std::string today = platform::FormatDateTime(platform::DayMask, platform::CurrentDate()).toStdString();

    constexpr int kRuns = 5;
    std::vector<double> checks, sqls, wholes, ratios;
    benchsupport::LoginPhases phases;
    for (int run = 0; run <= kRuns; ++run) {
        const auto start = Clock::now();
        const bool match = platform::crypto::VerifyPassword(benchsupport::kShopPassword, hash);
        const double check = benchsupport::SecondsSince(start);
        const double sql = SameSqlSeconds(raw, benchsupport::kShopUser.toStdString(), today);
        const double whole = benchsupport::TimedLoginToMain(benchsupport::kShopUser, benchsupport::kShopPassword, phases);
        if (!match)
            std::fprintf(stderr, "the password check failed\n");
        if (!match || whole < 0)
            return 1;
        if (run > 0) { // the first run warms caches up
            checks.push_back(check);
            sqls.push_back(sql);
            wholes.push_back(whole);
            ratios.push_back(whole / (check + sql));
        }
    }
    sqlite3_close(raw);
    const QString notes = db::QueryValue(0, QStringLiteral("SELECT group_concat(NoteText, ' | ') FROM Notizen"));
    std::printf("notes: %s\n", qPrintable(notes));
    benchsupport::PrintLoginPhases(phases);
    const double check = benchsupport::Median(checks);
    const double whole = benchsupport::Median(wholes);
    std::printf("check_s %.4f\n", check);
    std::printf("sql_s %.4f\n", benchsupport::Median(sqls));
    std::printf("whole_s %.4f\n", whole);
    std::printf("check_ratio %.2f\n", whole / check);
    std::printf("ratio %.2f\n", benchsupport::Median(ratios));
    ui::ShutDownUi();
    db::CloseDatabase(0);
    return 0;
}
