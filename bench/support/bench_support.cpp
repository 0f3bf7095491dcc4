/*
 * Shared helpers for benchmarks that time the program's own database and window code against
 * direct SQLite calls on the same file. The raw side opens a handle with OpenRaw or
 * OpenRawReadOnly and runs statements through RawRun or TimedRawRead. The program's side uses
 * numbered connections and fills its databases through CreateSchemaTables and the Insert
 * functions. The window benchmarks build in a fixed order: WindowApp, then WindowBench with its
 * temporary database, then ReadBench, which adds a read-only raw handle and the main window.
 * Timings are reduced to medians and printed as single lines.
 */
#include "bench/support/bench_support.h"

#include "app/base/windows/shell.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "setup/schema/schema_definition.h"
#include "platform/db/sql_keys.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace benchsupport {

namespace db = platform::db;

double MsSince(Clock::time_point start)
{
    // A double-valued millisecond duration keeps the fractions that a cast to integer milliseconds
    // would drop.
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Fail(const char* what, const QString& error)
{
    std::fprintf(stderr, "%s failed: %s\n", what, qPrintable(error));
    // Exits right away, so no later step runs on a database left in a failed state.
    std::exit(1);
}

double RawMsOn(const QString& file, const std::function<void(sqlite3*)>& body)
{
    sqlite3* h = OpenRaw(file);
    // The clock starts after the open and stops before the close, so neither is part of the
    // returned time.
    const auto start = Clock::now();
    body(h);
    const double ms = MsSince(start);
    sqlite3_close(h);
    return ms;
}

sqlite3* OpenRaw(const QString& file)
{
    sqlite3* h = nullptr;
    // sqlite3_open can hand back a handle even when it fails, so that handle is closed before null
    // is returned.
    if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK) {
        sqlite3_close(h);
        return nullptr;
    }
    sqlite3_busy_timeout(h, 20000);
    // Registered on each raw handle so statements using the program's key rule function also
    // prepare outside the database layer.
    platform::db::RegisterKeyRuleFunction(h);
    return h;
}

sqlite3* OpenRawReadOnly(const QString& file)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return nullptr;
    }
    // Unlike OpenRaw, no busy timeout is set here, so a locked database makes a read fail instead
    // of waiting.
    platform::db::RegisterKeyRuleFunction(h);
    return h;
}

bool RawRun(sqlite3* h, const char* sql, const std::vector<std::string>& params,
            const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        return false;
    // SQLite numbers parameters from 1, hence i + 1. SQLITE_TRANSIENT makes SQLite copy each text,
    // so `params` need not outlive the statement.
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) {
        if (row)
            row(st);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    // A step that ends in an error instead of SQLITE_DONE gives false, even after some rows were
    // handed to `row`.
    return rc == SQLITE_DONE;
}

std::string RawText(sqlite3_stmt* st, int c)
{
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::string Fixed(double v)
{
    char buffer[64];
    // For example, 7.3 gives "7.30" and 12.499 gives "12.50".
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

std::vector<qint64> TimedAfterWrite(int db, int rounds, const std::function<void()>& step)
{
    std::vector<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        // The write runs and is checked before the clock starts, so only `step` and the events it
        // posted are timed.
        if (!platform::db::ExecuteUpdate(db, QStringLiteral("UPDATE Einstellungen SET Waehrung = Waehrung")))
            Fail("write", platform::db::LastDatabaseError(db));
        const auto start = Clock::now();
        step();
        // Handles the events `step` posted inside the timed span, so work deferred to the event
        // loop is counted.
        QApplication::processEvents();
        times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
    }
    return times;
}

qint64 TimedRawRead(sqlite3* h, const char* sql, const std::vector<QByteArray>& params, int* rows)
{
    // The time includes prepare, bind, every step and finalize, which is the whole cost of one
    // read.
    const auto start = Clock::now();
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare prints SQLite's message and returns 0 without touching `*rows`.
    if (sqlite3_prepare_v2(h, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(h));
        return 0;
    }
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(stmt, static_cast<int>(i + 1), params[i].constData(), static_cast<int>(params[i].size()),
                          SQLITE_TRANSIENT);
    size_t bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(stmt, c);
            // sqlite3_column_text is called before sqlite3_column_bytes so the byte count refers
            // to the text form. Touching every column forces each value to be read.
            bytes += text ? static_cast<size_t>(sqlite3_column_bytes(stmt, c)) : 0u;
        }
        ++*rows;
    }
    sqlite3_finalize(stmt);
    const qint64 elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    if (bytes == 0)
        ++*rows; // keeps the reads
    return elapsed;
}

double MedianSeconds(std::vector<qint64> nanoseconds)
{
    std::sort(nanoseconds.begin(), nanoseconds.end());
    // Needs at least one timing. With an even count the upper of the two middle values is taken:
    // {4, 1, 3, 2} ns sorts to {1, 2, 3, 4}, and index 2 gives 3e-9 s.
    return static_cast<double>(nanoseconds[nanoseconds.size() / 2]) / 1e9;
}

void PrintMedianRatio(std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    // Like MedianSeconds, this needs one ratio or more and takes the upper middle value for an
    // even count.
    std::printf("ratio %.2f\n", ratios[ratios.size() / 2]);
}

void UseOffscreenPlatformByDefault()
{
    // The platform must be set before QApplication is constructed, and an empty variable counts as
    // unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool CreateSchemaTables(int connection, const QString& file, std::initializer_list<const char*> tables)
{
    // Tables are created in the order given. The first unknown name or failed statement returns
    // false and leaves the earlier tables in place.
    if (!db::CreateDatabase(connection, file))
        return false;
    for (const char* name : tables) {
        const setup::schema::TableDefinition* table = setup::schema::FindTable(QString::fromLatin1(name));
        if (!table || !db::ExecuteUpdate(connection, setup::schema::CreateTableStatement(*table)))
            return false;
        // Each column is also added by its own statement after the table is created, so the file
        // ends up with every column the schema lists.
        for (const QString& column : table->columns)
            if (!db::ExecuteUpdate(connection, setup::schema::AddColumnStatement(*table, column)))
                return false;
        const QString index = setup::schema::CreateIndexStatement(*table);
        // An empty index statement means the table has no index to create.
        if (!index.isEmpty() && !db::ExecuteUpdate(connection, index))
            return false;
    }
    return true;
}

QString CreateBenchDatabase(const QString& folder, int connection, const char* contents,
                            const std::function<bool(const QString&)>& create)
{
    // `folder` has no trailing slash here, because QTemporaryDir::path() gives none, so the
    // separator is added.
    const QString file = folder + QStringLiteral("/vendbase1.db");
    if (create(file))
        return file;
    std::fprintf(stderr, "cannot create the %s: %s\n", contents, qPrintable(db::LastDatabaseError(connection)));
    return {};
}

WindowApp::WindowApp(int& argc, char** argv)
{
    UseOffscreenPlatformByDefault();
    // QApplication keeps a reference to argc, which is why the constructor takes it by reference.
    // InitUi runs only after the application exists.
    app_ = std::make_unique<QApplication>(argc, argv);
    platform::ui::InitUi();
}

WindowApp::~WindowApp() = default;

WindowBench::WindowBench(int& argc, char** argv, int db, const char* contents,
                         const std::function<bool(const QString&)>& create)
    : app_(argc, argv), folder_(std::make_unique<QTemporaryDir>())
{
    file_ = CreateBenchDatabase(folder_->path(), db, contents, create);
}

WindowBench::~WindowBench() = default;

QString WindowBench::folder() const
{
    return folder_->path();
}

void OpenMainWindow()
{
    platform::ui::CreateNumberedWindow(vendrana::MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"),
                                       platform::ui::WindowTitleBar);
}

ReadBench::ReadBench(int& argc, char** argv, int db, const char* contents,
                     const std::function<bool(const QString&)>& create)
    : bench_(argc, argv, db, contents, create)
{
    // When the database could not be made, raw_ stays null, so ok() reports the failure and no
    // window is opened.
    if (bench_.file().isEmpty())
        return;
    raw_ = OpenRawReadOnly(bench_.file());
    if (!raw_) {
        std::fprintf(stderr, "cannot open the %s read-only\n", contents);
        return;
    }
    OpenMainWindow();
}

ReadBench::~ReadBench()
{
    // sqlite3_close accepts a null handle, so this is harmless when the start failed.
    sqlite3_close(raw_);
}

QString ReadBench::folder() const
{
    return bench_.folder();
}

bool InsertSeries(int connection, int count, const QString& insert)
{
    // The seed row 0 plus steps while i < count - 1 yields i = 0 … count - 1. For count 3: 0, 1,
    // 2. For a count of 0 or less, only the seed row 0 is produced.
    return db::ExecuteUpdate(connection,
                             QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                     .arg(count - 1)
                                 + insert);
}

bool InsertSearchArticles(int connection, int count)
{
    // i runs from 1 to count. Every 50th number becomes '*A50*ROT**' style; the others are padded
    // to six digits, so i = 7 gives 'A000007'. The description follows i % 5: i = 7 gives 'Dübel 7
    // x 40', and remainder 1 inserts a CR LF line break.
    return db::ExecuteUpdate(
        connection,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
            "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, VK, EK, ME, Lagerstand) "
            "SELECT CASE WHEN i % 50 = 0 THEN '*A' || i || '*ROT**' ELSE 'A' || printf('%06d', i) END, "
            "CASE i % 5 WHEN 0 THEN 'Schraube M' || (i % 12) || ' verzinkt' "
            "WHEN 1 THEN 'Mutter ' || (i % 30) || ' mm' || char(13) || char(10) || 'Edelstahl' "
            "WHEN 2 THEN 'Dübel ' || (i % 9) || ' x 40' WHEN 3 THEN 'Holzleim ' || (i % 7) || ' kg' "
            "ELSE 'Winkel ' || (i % 15) || ' Grad' END, '12,50', '7,30', 'Stk', '10' FROM n"),
        {QString::number(count)});
}

bool InsertTransferArticles(int connection, int count, const QString& description)
{
    // For i = 1001 the row is 'A1001', '<description> 1001 verzinkt', 'WG1', VK '4,50' (1001 %
    // 997), EK '1,10' (1001 % 500), stock 1 (1001 % 40) and EAN '90012341001'.
    return db::ExecuteUpdate(
        connection,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
            "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, EK, ME, Lagerstand, EAN) "
            "SELECT 'A' || i, ? || ' ' || i || ' verzinkt', 'WG' || (i % 20), "
            "(i % 997) || ',50', (i % 500) || ',10', 'Stk', i % 40, '9001234' || i FROM n"),
        {QString::number(count), description});
}

} // namespace benchsupport
