// Reading many rows through platform::db against reading them with raw SQLite
// calls, and the peak memory of streaming a large result.
//
// Prints the time per full read of 100,000 rows x 20 text columns both ways,
// the peak resident size after walking 100,000 and 1,000,000 rows, and as its
// last line "ratio X.XX" (ours / raw, median of paired reads).
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <sys/resource.h>

namespace db = platform::db;

namespace {

constexpr int kColumns = 20;
constexpr int kRows = 100000;
constexpr int kManyRows = 1000000;
constexpr int kDb = 0;
constexpr int kRawDb = 1; // only used to create files

QString gSmallFile;
QString gLargeFile;
QStringList gNames;

QString ColumnName(int c)
{
    return QStringLiteral("Spalte%1").arg(c);
}

// Fills a new file with `rows` rows of text; column 7 carries non-ASCII text.
bool CreateFile(const QString& file, int rows)
{
    if (!db::CreateDatabase(kRawDb, file))
        return false;
    QStringList cols;
    QStringList values;
    for (int c = 0; c < kColumns; ++c) {
        cols << ColumnName(c);
        values << (c == 7 ? QStringLiteral("'Größe ' || i || ' €'")
                          : QStringLiteral("'Wert ' || i || ' in Spalte %1'").arg(c));
    }
    const bool ok = db::ExecuteUpdate(
        kRawDb, QStringLiteral("CREATE TABLE Daten (%1); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
                               "INSERT INTO Daten SELECT %2 FROM n")
                    .arg(cols.join(','), values.join(',')),
        {QString::number(rows)});
    db::CloseDatabase(kRawDb);
    return ok;
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

qint64 WalkOurs(const QString& file)
{
    if (!db::OpenDatabase(kDb, file))
        return -1;
    qint64 total = 0;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM Daten"));
    while (q.NextRow()) {
        for (const QString& name : gNames)
            total += q.ColumnText(name).size();
    }
    db::CloseDatabase(kDb);
    return total;
}

qint64 WalkRaw(const QString& file)
{
    sqlite3* handle = nullptr;
    const QByteArray name = file.toUtf8();
    sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM Daten", -1, &stmt, nullptr);
    qint64 total = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < kColumns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            benchmark::DoNotOptimize(text);
            total += sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(handle);
    return total;
}

void BM_ReadOurs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkOurs(gSmallFile));
}

void BM_ReadRaw(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkRaw(gSmallFile));
}

// Single full reads, repeated: the ratio uses the fastest read of each way,
// which is the least disturbed by other load on the machine.
BENCHMARK(BM_ReadOurs)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

// Prints as usual and keeps the fastest repetition of each benchmark.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const std::string name = run.run_name.function_name;
            const double t = run.GetAdjustedRealTime();
            auto it = fastest.find(name);
            if (it == fastest.end() || t < it->second)
                fastest[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> fastest;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    for (int c = 0; c < kColumns; ++c)
        gNames << ColumnName(c);
    gSmallFile = dir.filePath(QStringLiteral("small.db"));
    gLargeFile = dir.filePath(QStringLiteral("large.db"));
    if (!CreateFile(gSmallFile, kRows) || !CreateFile(gLargeFile, kManyRows)) {
        std::fprintf(stderr, "cannot create the test files: %s\n",
                     qPrintable(db::LastDatabaseError(kRawDb)));
        return 1;
    }

    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Peak memory: streaming keeps it nearly the same for ten times the rows.
    WalkOurs(gSmallFile);
    const long peakSmall = PeakRssKb();
    WalkOurs(gLargeFile);
    const long peakLarge = PeakRssKb();
    std::printf("peak rss walking %d rows: %ld kB\n", kRows, peakSmall);
    std::printf("peak rss walking %d rows: %ld kB (%.2fx)\n", kManyRows, peakLarge,
                static_cast<double>(peakLarge) / static_cast<double>(peakSmall));

    const double ours = reporter.fastest["BM_ReadOurs"];
    const double raw = reporter.fastest["BM_ReadRaw"];
    std::printf("fastest full read of %d rows x %d columns: ours %.1f ms, raw %.1f ms\n", kRows,
                kColumns, ours, raw);

    // The ratio: both ways read back to back, nine times, and the median of
    // the pairs, so that load from other programs hits both sides alike.
    std::vector<double> ratios;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(WalkOurs(gSmallFile));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(WalkRaw(gSmallFile));
        const auto t2 = std::chrono::steady_clock::now();
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count()
                         / std::chrono::duration<double>(t2 - t1).count());
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio %.2f\n", ratios[ratios.size() / 2]);
    return 0;
}
