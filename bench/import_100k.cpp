// Import of 100,000 articles from an export file through the program's
// import against the same work done with the SQLite C API (what the sqlite3
// shell's ".import" does: read each line, split it at ";", insert it with
// one prepared statement, all in one transaction).
//
// Prints the fastest of several runs each way and as its last line
// "ratio X.XX" (ours / raw). Ours includes reading and checking the file.
#include "app/shell/data_transfer_rules.h"
#include "app/shell/data_transfer_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 3;

bool EmptyArticles()
{
    return platform::db::ExecuteUpdate(0, QStringLiteral("DELETE FROM Artikel"));
}

long long ImportRaw(const QString& dbFile, const QStringList& columns, const QString& path)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(dbFile.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString sql = QStringLiteral("INSERT INTO Artikel (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (");
    for (int i = 0; i < columns.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    sql += QLatin1Char(')');
    sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
    std::FILE* in = std::fopen(path.toUtf8().constData(), "rb");
    std::vector<char> line(1 << 16);
    long long rows = 0;
    bool header = true;
    while (std::fgets(line.data(), static_cast<int>(line.size()), in)) {
        if (header) {
            header = false;
            continue;
        }
        std::size_t length = std::strlen(line.data());
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        int column = 1;
        char* start = line.data();
        for (char* p = line.data();; ++p) {
            if (*p == ';' || *p == 0) {
                const bool end = *p == 0;
                sqlite3_bind_text(stmt, column++, start, static_cast<int>(p - start), SQLITE_TRANSIENT);
                start = p + 1;
                if (end)
                    break;
            }
        }
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
        ++rows;
    }
    std::fclose(in);
    sqlite3_finalize(stmt);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    return rows;
}

} // namespace

int main()
{
    testsupport::FreshDatabase db(0);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/artikel.txt");
    if (!benchsupport::InsertTransferArticles(0, kRows, QStringLiteral("Schraube Groesse"))) {
        std::printf("filling failed\n");
        return 1;
    }
    // The product groups the articles name (an import stores no article of
    // a group that does not exist).
    if (!platform::db::ExecuteUpdate(
            0, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19) "
                              "INSERT INTO Warengruppen (WG, WGMwst, Erloeskonto, Aufwandskonto) "
                              "SELECT 'WG' || i, '20.00', '', '' FROM n"))) {
        std::printf("filling failed\n");
        return 1;
    }
    // The columns a user can import: not the booked figures (stock,
    // reserved, ordered), which only bookings write.
    QStringList columns = vendrana::transfer::ReadTransferColumns(0, QStringLiteral("Artikel"), vendrana::DataRights::Every()).names;
    columns.removeIf([](const QString& column) {
        return !vendrana::transfer::ImportColumnRefusal(QStringLiteral("Artikel"), column).isEmpty();
    });
    if (vendrana::transfer::ExportTableToFile(0, QStringLiteral("Artikel"), columns, file, vendrana::DataRights::Every()).written != kRows)
        return 1;
    benchsupport::Fastest ours;
    benchsupport::Fastest raw;
    for (int run = 0; run < kRuns; ++run) {
        EmptyArticles();
        auto start = std::chrono::steady_clock::now();
        const auto read = vendrana::transfer::ReadImportFile(file, columns);
        const auto result =
            vendrana::transfer::ImportRecords(0, QStringLiteral("Artikel"), read.header, read.records, vendrana::DataRights::Every());
        ours.Take(start);
        if (!result.ok || result.done != kRows) {
            std::printf("import failed: %s (%d rows)\n", qPrintable(result.error), result.done);
            return 1;
        }
        EmptyArticles();
        start = std::chrono::steady_clock::now();
        const long long rows = ImportRaw(db.file(), columns, file);
        raw.Take(start);
        if (rows != kRows)
            return 1;
    }
    std::printf("import of %d articles, %lld columns: ours %.3f s, sqlite3 C API %.3f s\n", kRows,
                static_cast<long long>(columns.size()), ours.seconds(), raw.seconds());
    std::printf("ratio %.2f\n", ours.seconds() / raw.seconds());
    return 0;
}
