// A stocktaking of 20,000 articles with two storage places each: the count
// list made through the stock store and rules (40,000 rows in one
// transaction), every row counted, and the booking through the stock
// booking (places set, article stocks moved, one journal row per article,
// the count list deleted, one transaction; article stocks and journal rows
// by the shared stock rule), against the same statements
// with raw SQLite calls on a copy of the same database.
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

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* h, const char* sql) { sqlite3_prepare_v2(h, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement& Bind(int i, const std::string& v)
    {
        sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT);
        return *this;
    }
    int Step() { return sqlite3_step(st); }
    std::string Text(int c) const
    {
        const unsigned char* t = sqlite3_column_text(st, c);
        return t ? reinterpret_cast<const char*>(t) : "";
    }
    void Reset()
    {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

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
    {
        Statement q(h, "SELECT Artikelnummer, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz ORDER BY rowid");
        while (q.Step() == SQLITE_ROW)
            places[q.Text(0)].push_back({q.Text(1), q.Text(2)});
    }
    std::vector<Row> appended;
    {
        Statement q(h, "SELECT Artikelnummer, Artikelbezeichnung, Lagerplatz, Lagerstand, EK, Mindestbestand FROM Artikel "
                       "ORDER BY Artikelnummer");
        while (q.Step() == SQLITE_ROW) {
            Row r{q.Text(0), q.Text(1), q.Text(2), Fixed(std::atof(q.Text(3).c_str())), Fixed(std::atof(q.Text(4).c_str()))};
            for (const auto& [place, stock] : places[r.article]) {
                if (place == r.place)
                    r.target = Fixed(std::atof(stock.c_str()));
                else
                    appended.push_back({r.article, r.description, place, Fixed(std::atof(stock.c_str())), r.value});
            }
            rows.push_back(r);
        }
    }
    rows.insert(rows.end(), appended.begin(), appended.end());
    sqlite3_exec(h, "BEGIN IMMEDIATE; DELETE FROM Zaehlliste;", nullptr, nullptr, nullptr);
    {
        Statement ins(h, "INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) "
                         "VALUES (?, ?, ?, ?, ?)");
        for (const Row& r : rows) {
            ins.Bind(1, r.article).Bind(2, r.description).Bind(3, r.target).Bind(4, r.value).Bind(5, r.place);
            ins.Step();
            ins.Reset();
        }
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);

    // Booking: by article and place, one transaction.
    std::map<std::string, std::vector<std::pair<std::string, double>>> counted; // article -> (place, count)
    std::map<std::string, double> difference;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double t = std::atof(rows[i].target.c_str());
        const double c = i % 3 == 0 ? t + 1 : t;
        counted[rows[i].article].push_back({rows[i].place, c});
        difference[rows[i].article] += c - t;
    }
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::map<std::string, std::string> rowids;
    {
        Statement q(h, "SELECT rowid, Artikelnummer, Lagerbezeichnung FROM Lagerplatz");
        while (q.Step() == SQLITE_ROW)
            rowids.emplace(q.Text(1) + '\x1f' + q.Text(2), q.Text(0));
    }
    {
        Statement setPlace(h, "UPDATE Lagerplatz SET Lagerstand_U = printf('%.*f', CAST(? AS INTEGER), CAST(? AS REAL)) "
                              "WHERE rowid = CAST(? AS INTEGER) AND Artikelnummer = ? AND Lagerbezeichnung = ?");
        Statement read(h, "SELECT Lagerstand, Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1");
        Statement move(h, "UPDATE Artikel SET Lagerstand = ? WHERE Artikelnummer = ?");
        Statement journal(h, "INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, "
                             "Lagerplatz_UL, Lagerstand_UL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto& [article, list] : counted) {
            for (const auto& [place, c] : list) {
                setPlace.Bind(1, "2").Bind(2, Fixed(c)).Bind(3, rowids[article + '\x1f' + place]).Bind(4, article).Bind(5, place);
                setPlace.Step();
                setPlace.Reset();
            }
            read.Bind(1, article);
            read.Step();
            const double d = difference[article];
            const std::string stock = Fixed(std::atof(read.Text(0).c_str()) + d);
            read.Reset();
            move.Bind(1, stock).Bind(2, article);
            move.Step();
            move.Reset();
            journal.Bind(1, article).Bind(2, "31.12.2026").Bind(3, d >= 0 ? Fixed(d) : "").Bind(4, d < 0 ? Fixed(-d) : "")
                .Bind(5, "Inventur").Bind(6, stock).Bind(7, "").Bind(8, "");
            journal.Step();
            journal.Reset();
        }
    }
    sqlite3_exec(h, "DELETE FROM Zaehlliste; COMMIT;", nullptr, nullptr, nullptr);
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
