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
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"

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
using namespace benchsupport;

namespace {

constexpr int kArticles = 20000;

void Seed(testsupport::TempDatabase& fresh)
{
    const bool seeded = db::RunInTransaction(fresh.connection(), [&] {
        for (int i = 0; i < kArticles; ++i) {
            const QString nr = QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0'));
            const bool article = db::ExecuteUpdate(fresh.connection(),
                              QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, Lagerplatz, "
                                             "Lagerstand, EK, ArtWG) VALUES (?, ?, 'H', '12', '2.50', 'WG1')"),
                              {nr, QStringLiteral("Artikel ") + nr});
            if (!article
                || !db::ExecuteUpdate(fresh.connection(),
                                      QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) "
                                                     "VALUES ('H', ?, '8'), ('R', ?, '4')"),
                                      {nr, nr}))
                return false;
        }
        return true;
    });
    if (!seeded)
        qFatal("seeding failed: %s", qPrintable(db::LastDatabaseError(fresh.connection())));
}

// The counted quantity of row i: every third row differs by one.
QString Counted(size_t i, const QString& target)
{
    const Money t = ReadFigure(target);
    return FormatQuantity(i % 3 == 0 ? t + Money::FromInteger(1) : t, 2);
}

double OursMs()
{
    const auto start = Clock::now();
    const CountArticlesRead articles = ReadCountArticles(QString());
    const PlaceStocksRead places = ReadAllPlaces();
    std::vector<CountRow> rows = BuildCountList(articles.articles, places.places, 2, 2);
    if (ReplaceCountList(rows, {}).outcome != CountListWrite::Written)
        Fail("count list", QString());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].counted = Counted(i, rows[i].target);
        rows[i].difference = SignedDifference(ReadFigure(rows[i].counted), ReadFigure(rows[i].target), 2);
    }
    const std::vector<ArticleStocktaking> plan = PlanStocktaking(rows, 2);
    // The counts are not stored row by row here: the booking is checked
    // against the list as it is stored.
    const loop::stockbooking::StocktakingResult booked =
        loop::stockbooking::BookStocktakingPlan(ReadCountList().rows, plan, QStringLiteral("31.12.2026"), 2);
    if (!booked.ok)
        Fail("booking", booked.failure.error);
    return MsSince(start);
}

void RawStocktaking(sqlite3* h)
{
    struct Row {
        std::string article, description, place, target, value;
    };
    std::vector<Row> rows;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> places;
    RawRun(h, "SELECT Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid", {},
        [&](sqlite3_stmt* st) { places[RawText(st, 0)].push_back({RawText(st, 1), RawText(st, 2)}); });
    std::vector<Row> appended;
    RawRun(h, "SELECT Artikelnummer, Artikelbezeichnung, Lagerplatz, Lagerstand, EK, Mindestbestand FROM Artikel "
              "ORDER BY Artikelnummer",
        {}, [&](sqlite3_stmt* st) {
            Row r{RawText(st, 0), RawText(st, 1), RawText(st, 2), Fixed(std::atof(RawText(st, 3).c_str())),
                  Fixed(std::atof(RawText(st, 4).c_str()))};
            for (const auto& [place, stock] : places[r.article]) {
                if (place == r.place)
                    r.target = Fixed(std::atof(stock.c_str()));
                else
                    appended.push_back({r.article, r.description, place, Fixed(std::atof(stock.c_str())), r.value});
            }
            rows.push_back(r);
        });
    rows.insert(rows.end(), appended.begin(), appended.end());
    RawRun(h, "BEGIN IMMEDIATE");
    RawRun(h, "DELETE FROM Zaehlliste");
    for (const Row& r : rows)
        RawRun(h, "INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) VALUES (?, ?, ?, ?, ?)",
            {r.article, r.description, r.target, r.value, r.place});
    RawRun(h, "COMMIT");

    // Booking: by article and place, one transaction.
    std::map<std::string, std::vector<std::pair<std::string, double>>> counted; // article -> (place, count)
    std::map<std::string, double> difference;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double t = std::atof(rows[i].target.c_str());
        const double c = i % 3 == 0 ? t + 1 : t;
        counted[rows[i].article].push_back({rows[i].place, c});
        difference[rows[i].article] += c - t;
    }
    RawRun(h, "BEGIN IMMEDIATE");
    std::map<std::string, std::string> rowids;
    RawRun(h, "SELECT rowid, Artikelnummer, Lagerbezeichnung FROM Lagerplatz", {},
        [&](sqlite3_stmt* st) { rowids.emplace(RawText(st, 1) + '\x1f' + RawText(st, 2), RawText(st, 0)); });
    for (const auto& [article, list] : counted) {
        for (const auto& [place, c] : list)
            RawRun(h, "UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)) "
                      "WHERE rowid = CAST(? AS INTEGER) AND Artikelnummer = ? AND Lagerbezeichnung = ?",
                {"2", Fixed(c), rowids[article + '\x1f' + place], article, place});
        std::string before;
        RawRun(h, "SELECT Lagerstand, Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1", {article},
            [&](sqlite3_stmt* st) { before = RawText(st, 0); });
        const double d = difference[article];
        const std::string stock = Fixed(std::atof(before.c_str()) + d);
        RawRun(h, "UPDATE Artikel SET Lagerstand = ? WHERE Artikelnummer = ?", {stock, article});
        RawRun(h, "INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, Lagerplatz_UL, "
                  "Lagerstand_UL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            {article, "31.12.2026", d >= 0 ? Fixed(d) : "", d < 0 ? Fixed(-d) : "", "Inventur", stock, "", ""});
    }
    RawRun(h, "DELETE FROM Zaehlliste");
    RawRun(h, "COMMIT");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    testsupport::FreshDatabase fresh;
    fresh.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
    Seed(fresh);
    return RunStoreRounds(fresh, {3, QStringLiteral("%1 articles, %2 count rows").arg(kArticles).arg(2 * kArticles), true},
                          OursMs, [](const QString& file) { return RawMsOn(file, RawStocktaking); });
}
