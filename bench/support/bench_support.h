#pragma once
// What the benchmarks share: the raw-SQLite side that the program's times
// are held against (statements prepared, bound as text, stepped and
// finalised, as the database layer runs them), timing and the ratio lines,
// and a database of schema tables for the window benchmarks.
#include <QByteArray>
#include <QString>

class QApplication;
class QTemporaryDir;
#include <chrono>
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

// Opens `file` for the raw side; a locked database is waited for up to 20 s.
// Null when it cannot be opened.
sqlite3* OpenRaw(const QString& file);
// Opens `file` read-only for the raw side of a read benchmark.
sqlite3* OpenRawReadOnly(const QString& file);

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

private:
    WindowApp app_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString file_;
};

// Fills the schema table Artikel on connection `db` with `count` articles
// for the search benchmarks: descriptions of a few words, some with a line
// break, every 50th a variant article that search lists leave out.
bool InsertSearchArticles(int db, int count);

} // namespace benchsupport
