#pragma once
// What the benchmarks share: the raw-SQLite side that the program's times
// are held against (statements prepared, bound as text, stepped and
// finalised, as the database layer runs them), timing and the ratio lines,
// the start of the window and read benchmarks on a database of schema
// tables, the seeding of large tables, and the rounds of the store
// benchmarks.
#include <QByteArray>
#include <QFile>
#include <QString>

class QApplication;
class QTemporaryDir;

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

// Milliseconds since `start`.
double MsSince(Clock::time_point start);
// Seconds since `start`.
double SecondsSince(Clock::time_point start);

// The fastest of several timed runs, in seconds.
class Fastest {
public:
    // Takes the run that started at `start` and ends now.
    void Take(Clock::time_point start) { seconds_ = std::min(seconds_, SecondsSince(start)); }
    double seconds() const { return seconds_; }

private:
    double seconds_ = 1e9;
};

// Ends the benchmark when a step of the program's side failed: prints
// "<what> failed: <error>"; a time taken after a failure would mean nothing.
[[noreturn]] void Fail(const char* what, const QString& error);

// Opens `file` for the raw side; a locked database is waited for up to 20 s.
// Null when it cannot be opened.
sqlite3* OpenRaw(const QString& file);
// Opens `file` read-only for the raw side of a read benchmark.
sqlite3* OpenRawReadOnly(const QString& file);

// Milliseconds `body` takes on `file` opened for the raw side; the handle is
// closed after the time is taken.
double RawMsOn(const QString& file, const std::function<void(sqlite3*)>& body);

// One statement through raw SQLite: prepared, every value bound as text,
// stepped through its rows (each handed to `row`), finalised. True when it
// ran to the end.
bool RawRun(sqlite3* h, const char* sql, const std::vector<std::string>& params = {},
            const std::function<void(sqlite3_stmt*)>& row = {});
// Column `c` of the current row as text ("" for NULL).
std::string RawText(sqlite3_stmt* st, int c);
// `v` with two decimals, as the program stores figures.
std::string Fixed(double v);

// One read alone, timed in nanoseconds: prepared, bound, every column of
// every row read. Adds the rows read to `*rows`.
qint64 TimedRawRead(sqlite3* h, const char* sql, const std::vector<QByteArray>& params, int* rows);

// `rounds` times: a write on connection `db` that changes nothing but the
// database's contents mark (so that whatever was kept is read again), then
// `step` timed in nanoseconds with the events it posted.
std::vector<qint64> TimedAfterWrite(int db, int rounds, const std::function<void()>& step);

// The median of nanosecond timings, in seconds.
double MedianSeconds(std::vector<qint64> nanoseconds);
// Prints "ratio X.XX" with the median of `ratios` (one per round).
void PrintMedianRatio(std::vector<double> ratios);

// Lets a window benchmark run without a display, unless a platform is set.
void UseOffscreenPlatformByDefault();

// Creates the database `file` on connection `db` with the schema tables
// `tables` (every column, and the table's index).
bool CreateSchemaTables(int db, const QString& file, std::initializer_list<const char*> tables);

// Creates the database "vendbase1.db" in `folder` through `create` (handed
// the file's path, filling it on connection `db`). The path, or empty after
// printing "cannot create the <contents>: <error>" when `create` fails.
QString CreateBenchDatabase(const QString& folder, int db, const char* contents,
                            const std::function<bool(const QString&)>& create);

// What every window benchmark starts with: the offscreen platform unless
// one is set (UseOffscreenPlatformByDefault), the application and the
// window layer.
class WindowApp {
public:
    WindowApp(int& argc, char** argv);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

private:
    std::unique_ptr<QApplication> app_;
};

// A WindowApp and the database "vendbase1.db" in a temporary folder of its
// own, made through `create` as CreateBenchDatabase does. file() is empty
// when the database could not be made (its message is printed).
class WindowBench {
public:
    WindowBench(int& argc, char** argv, int db, const char* contents,
                const std::function<bool(const QString&)>& create);
    ~WindowBench();
    WindowBench(const WindowBench&) = delete;
    WindowBench& operator=(const WindowBench&) = delete;

    const QString& file() const { return file_; }
    // The temporary folder that holds the database.
    QString folder() const;

private:
    WindowApp app_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString file_;
};

// The main window of 1024 x 768 that the program's windows open over.
void OpenMainWindow();

// A read benchmark's start: a WindowBench whose database is open read-only
// on the raw side too (raw(), closed with the bench), with the main window
// open. ok() is false when the database could not be made or opened (the
// reason is printed).
class ReadBench {
public:
    ReadBench(int& argc, char** argv, int db, const char* contents, const std::function<bool(const QString&)>& create);
    ~ReadBench();
    ReadBench(const ReadBench&) = delete;
    ReadBench& operator=(const ReadBench&) = delete;

    bool ok() const { return raw_ != nullptr; }
    sqlite3* raw() const { return raw_; }
    const QString& file() const { return bench_.file(); }
    QString folder() const;

private:
    WindowBench bench_;
    sqlite3* raw_ = nullptr;
};

// Runs `insert` (an INSERT … SELECT … FROM n) on connection `db` with n(i)
// counting i from 0 to count - 1.
bool InsertSeries(int db, int count, const QString& insert);

// Fills the schema table Artikel on connection `db` with `count` articles
// for the search benchmarks: descriptions of a few words, some with a line
// break, every 50th a variant article that search lists leave out.
bool InsertSearchArticles(int db, int count);

// Fills Artikel on connection `db` with `count` articles "A1", "A2", … for
// the transfer benchmarks: a description "<description> <i> verzinkt", a
// product group, prices with a decimal comma, unit, stock and EAN.
bool InsertTransferArticles(int db, int count, const QString& description);

// What one round of a store benchmark prints, and how often it runs.
struct StoreRounds {
    int rounds = 3;
    // What a round does, for its line ("1000 heads").
    QString work;
    // Each side starts from the database as it was when the rounds began
    // (both sides change it); otherwise the rounds go on in the same file.
    bool fromSeed = false;
};

// Rounds of a store benchmark on `fresh` (a testsupport::TempDatabase):
// the program's side `ours` on the database as the program opens it, then
// the raw side `raw` on the closed file. Prints "round N: <work>: ours X ms,
// raw Y ms" per round and the median ratio; the program's exit code.
template <class Database>
int RunStoreRounds(Database& fresh, const StoreRounds& how, const std::function<double()>& ours,
                   const std::function<double(const QString&)>& raw)
{
    fresh.Close();
    const QString seed = fresh.folder() + QStringLiteral("seeded.db");
    if (how.fromSeed && !QFile::copy(fresh.file(), seed))
        return 1;
    const auto restore = [&] { return !how.fromSeed || (QFile::remove(fresh.file()) && QFile::copy(seed, fresh.file())); };
    std::vector<double> ratios;
    for (int round = 0; round < how.rounds; ++round) {
        if (!restore() || !fresh.Reopen())
            return 1;
        const double oursMs = ours();
        fresh.Close();
        if (!restore())
            return 1;
        const double rawMs = raw(fresh.file());
        std::printf("round %d: %s: ours %.1f ms, raw %.1f ms\n", round + 1, qPrintable(how.work), oursMs, rawMs);
        ratios.push_back(oursMs / rawMs);
    }
    PrintMedianRatio(ratios);
    return 0;
}

} // namespace benchsupport
