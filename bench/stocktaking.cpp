// A stocktaking of 20,000 articles with two storage places each: the count
// list made through the stock store and rules (40,000 rows in one
// transaction), every row counted, and the booking through the stock
// booking (places set, article stocks moved, one journal row per article,
// the count list deleted, one transaction; article stocks and journal rows
// by the shared stock rule), against the same statements run with raw
// SQLite calls (each prepared, bound, stepped and finalised, as the
// program's database layer runs them) on a copy of the same database.
//
// Prints both times per round and as its last line "ratio X.XX" (ours /
// raw, median of three rounds).
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/stock_rules.h"
#include "app/masterdata/stock/stock_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"

#include <QFile>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace db = platform::db;
using namespace vendrana;
using namespace vendrana::stock;

namespace {

constexpr int kArticles = 20000;
using Clock = std::chrono::steady_clock;

void Seed(testsupport::TempDatabase& fresh)
{
    db::RunInTransaction(fresh.connection(), [&] {
        for (int i = 0; i < kArticles; ++i) {
            const QString nr = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
            db::ExecuteUpdate(fresh.connection(),
                              QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, Lagerplatz, "
                                             "Lagerstand, EK, ArtWG) VALUES (?, ?, 'H', '12', '2.50', 'WG1')"),
                              {nr, QStringLiteral("Artikel ") + nr});
            db::ExecuteUpdate(fresh.connection(),
                              QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                             "VALUES ('H', ?, '8'), ('R', ?, '4')"),
                              {nr, nr});
        }
        return true;
    });
}

// The counted quantity of row i: every third row differs by one.
QString Counted(size_t i, const QString& target)
{
    const double t = ReadFigure(target);
    return FormatQuantity(i % 3 == 0 ? t + 1 : t, 2);
}

double OursMs()
{
    const auto start = Clock::now();
    const CountArticlesRead articles = ReadCountArticles(QString());
    const PlaceStocksRead places = ReadAllPlaces();
    std::vector<CountRow> rows = BuildCountList(articles.articles, places.places, 2, 2);
    if (ReplaceCountList(rows, {}).outcome != CountListWrite::Written) {
        std::fprintf(stderr, "count list failed\n");
        std::exit(1);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].counted = Counted(i, rows[i].target);
        rows[i].difference = SignedDifference(ReadFigure(rows[i].counted), ReadFigure(rows[i].target), 2);
    }
    const std::vector<ArticleStocktaking> plan = PlanStocktaking(rows, 2);
    const loop::stockbooking::StocktakingResult booked =
        loop::stockbooking::BookStocktakingPlan(plan, QStringLiteral("31.12.2026"), 2);
    if (!booked.ok) {
        std::fprintf(stderr, "booking failed: %s\n", booked.failure.error.toStdString().c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One statement as the program's database layer runs it: prepared, bound,
// stepped through its rows and finalised.
void Run(sqlite3* h, const char* sql, const std::vector<std::string>& params = {},
         const std::function<void(sqlite3_stmt*)>& row = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        if (row)
            row(st);
    sqlite3_finalize(st);
}

std::string Text(sqlite3_stmt* st, int c)
{
    const unsigned char* t = sqlite3_column_text(st, c);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::string Fixed(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

double RawMs(const QString& file)
{
    sqlite3* h = nullptr;
    sqlite3_open(file.toUtf8().constData(), &h);
    const auto start = Clock::now();
    struct Row {
        std::string article, description, place, target, value;
    };
    std::vector<Row> rows;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> places;
    Run(h, "SELECT Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid", {},
        [&](sqlite3_stmt* st) { places[Text(st, 0)].push_back({Text(st, 1), Text(st, 2)}); });
    std::vector<Row> appended;
    Run(h, "SELECT Artikelnummer, Artikelbezeichnung, Lagerplatz, Lagerstand, EK, Mindestbestand FROM Artikel "
           "ORDER BY Artikelnummer",
        {}, [&](sqlite3_stmt* st) {
            Row r{Text(st, 0), Text(st, 1), Text(st, 2), Fixed(std::atof(Text(st, 3).c_str())),
                  Fixed(std::atof(Text(st, 4).c_str()))};
            for (const auto& [place, stock] : places[r.article]) {
                if (place == r.place)
                    r.target = Fixed(std::atof(stock.c_str()));
                else
                    appended.push_back({r.article, r.description, place, Fixed(std::atof(stock.c_str())), r.value});
            }
            rows.push_back(r);
        });
    rows.insert(rows.end(), appended.begin(), appended.end());
    Run(h, "BEGIN IMMEDIATE");
    Run(h, "DELETE FROM Zaehlliste");
    for (const Row& r : rows)
        Run(h, "INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) VALUES (?, ?, ?, ?, ?)",
            {r.article, r.description, r.target, r.value, r.place});
    Run(h, "COMMIT");

    // Booking: by article and place, one transaction.
    std::map<std::string, std::vector<std::pair<std::string, double>>> counted; // article -> (place, count)
    std::map<std::string, double> difference;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double t = std::atof(rows[i].target.c_str());
        const double c = i % 3 == 0 ? t + 1 : t;
        counted[rows[i].article].push_back({rows[i].place, c});
        difference[rows[i].article] += c - t;
    }
    Run(h, "BEGIN IMMEDIATE");
    std::map<std::string, std::string> rowids;
    Run(h, "SELECT rowid, Artikelnummer, Lagerbezeichnung FROM Lagerplatz", {},
        [&](sqlite3_stmt* st) { rowids.emplace(Text(st, 1) + '\x1f' + Text(st, 2), Text(st, 0)); });
    for (const auto& [article, list] : counted) {
        for (const auto& [place, c] : list)
            Run(h, "UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)) "
                   "WHERE rowid = CAST(? AS INTEGER) AND Artikelnummer = ? AND Lagerbezeichnung = ?",
                {"2", Fixed(c), rowids[article + '\x1f' + place], article, place});
        std::string before;
        Run(h, "SELECT Lagerstand, Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1", {article},
            [&](sqlite3_stmt* st) { before = Text(st, 0); });
        const double d = difference[article];
        const std::string stock = Fixed(std::atof(before.c_str()) + d);
        Run(h, "UPDATE Artikel SET Lagerstand = ? WHERE Artikelnummer = ?", {stock, article});
        Run(h, "INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, Lagerplatz_UL, "
               "Lagerstand_UL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {article, "31.12.2026", d >= 0 ? Fixed(d) : "", d < 0 ? Fixed(-d) : "", "Inventur", stock, "", ""});
    }
    Run(h, "DELETE FROM Zaehlliste");
    Run(h, "COMMIT");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sqlite3_close(h);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    testsupport::FreshDatabase fresh;
    fresh.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
    Seed(fresh);
    fresh.Close();
    const QString seeded = fresh.folder() + QStringLiteral("seeded.db");
    QFile::copy(fresh.file(), seeded);
    std::vector<double> ratios;
    for (int round = 0; round < 3; ++round) {
        QFile::remove(fresh.file());
        QFile::copy(seeded, fresh.file());
        if (!fresh.Reopen())
            return 1;
        const double ours = OursMs();
        fresh.Close();
        QFile::remove(fresh.file());
        QFile::copy(seeded, fresh.file());
        const double raw = RawMs(fresh.file());
        std::printf("round %d: %d articles, %d count rows: ours %.1f ms, raw %.1f ms\n", round + 1, kArticles,
                    2 * kArticles, ours, raw);
        ratios.push_back(ours / raw);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio %.2f\n", ratios[1]);
    return 0;
}
