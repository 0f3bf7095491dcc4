// Export of 100,000 articles through the program's export against the same
// work done with the SQLite C API (what the sqlite3 shell's ".separator ;"
// plus ".output" does: step through the rows and write each as a line).
//
// Prints the fastest of several runs each way and as its last line
// "ratio X.XX" (ours / raw).
#include "app/shell/data_transfer_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "bench/support/bench_support.h"

#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;

// The raw road: one statement, each row's columns joined by ";" and written
// with CR LF, as the shell writes its output.
long long ExportRaw(const QString& dbFile, const QStringList& columns, const QString& path)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(dbFile.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM Artikel")).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
    std::FILE* out = std::fopen(path.toUtf8().constData(), "wb");
    const QByteArray header = columns.join(QLatin1Char(';')).toUtf8() + "\r\n";
    std::fwrite(header.constData(), 1, static_cast<std::size_t>(header.size()), out);
    long long rows = 0;
    const int count = static_cast<int>(columns.size());
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            if (c > 0)
                std::fputc(';', out);
            const unsigned char* text = sqlite3_column_text(stmt, c);
            if (text)
                std::fwrite(text, 1, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)), out);
        }
        std::fputs("\r\n", out);
        ++rows;
    }
    std::fclose(out);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(handle);
    return rows;
}

} // namespace

int main()
{
    testsupport::FreshDatabase db(0);
    QTemporaryDir dir;
    if (!benchsupport::InsertTransferArticles(0, kRows, QStringLiteral("Schraube Größe"))) {
        std::printf("filling failed: %s\n", qPrintable(platform::db::LastDatabaseError(0)));
        return 1;
    }
    const QStringList columns = vendrana::transfer::ReadTransferColumns(0, QStringLiteral("Artikel"), vendrana::DataRights::Every()).names;
    benchsupport::Fastest ours;
    benchsupport::Fastest raw;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        const auto result =
            vendrana::transfer::ExportTableToFile(0, QStringLiteral("Artikel"), columns, dir.path() + "/ours.txt", vendrana::DataRights::Every());
        ours.Take(start);
        if (result.written != kRows) {
            std::printf("export wrote %d rows\n", result.written);
            return 1;
        }
        start = std::chrono::steady_clock::now();
        const long long rows = ExportRaw(db.file(), columns, dir.path() + "/raw.txt");
        raw.Take(start);
        if (rows != kRows)
            return 1;
    }
    std::printf("export of %d articles, %lld columns: ours %.3f s, sqlite3 C API %.3f s\n", kRows,
                static_cast<long long>(columns.size()), ours.seconds(), raw.seconds());
    std::printf("ratio %.2f\n", ours.seconds() / raw.seconds());
    return 0;
}
