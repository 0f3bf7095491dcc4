// The article sales list with stock information over 1,000,000 invoice and
// cash-sale positions (500,000 of each, 375,000 heads) and 20,000 articles
// with 60,000 stock bookings, over all five years: the program's run as the
// print dialog starts it (progress maximum, both sources read and summed per
// article, sorted, stock figures of every article from the journal), against
// the same statements alone through raw SQLite calls (prepare, step, read
// every column, finalise), paired in the same run. Drawing the pages is
// timed on its own and is not part of the ratio (the raw side draws none).
//
// Prints the medians and as its last line "ratio X.XX" (program / raw).
// Goal: ratio <= 1.5.
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/saleslists/sales_list_print.h"
#include "app/shell/shared_state.h"
#include "bench/support/bench_support.h"
#include "bench/support/shop_database.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace rp = vendrana::reports;

namespace {

constexpr int kDb = 0;
constexpr int kRounds = 3;
constexpr int kArticles = 20000;

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ReadBench bench(argc, argv, kDb, "documents", [](const QString& file) {
        return benchsupport::CreateSalesDatabase(kDb, file, {kArticles});
    });
    if (!bench.ok())
        return 1;
    sqlite3* raw = bench.raw();

    vendrana::Settings.AmountDecimals = 2;
    vendrana::Settings.QtyDecimals = 2;

    rp::SalesListRequest request;
    request.member = rp::SalesListMember::Article;
    request.period = {20200101, 20241231};
    request.fromText = QStringLiteral("01.01.2020");
    request.toText = QStringLiteral("31.12.2024");
    request.sortRow = 2;
    request.stock = true;

    // The statements of the run as the store composes them.
    const char* statements[] = {
        "SELECT COUNT(*) FROM Rechnung_Head",
        "SELECT COUNT(*) FROM Barverkauf_Head",
        "SELECT COUNT(*) FROM Rechnung_Pos",
        "SELECT COUNT(*) FROM Barverkauf_Pos",
        "SELECT p.ArtNr, h.Datum, p.Menge, p.Gesamt, p.EK, p.Artikelbezeichnung, p.PosNr FROM Rechnung_Pos p JOIN "
        "Rechnung_Head h ON h.BelegNr = p.BelegNr ORDER BY p.ArtNr, p.rowid",
        "SELECT p.ArtNr, h.Datum, p.Menge, p.Gesamt, p.EK, p.Artikelbezeichnung, p.PosNr FROM Barverkauf_Pos p JOIN "
        "Barverkauf_Head h ON h.BelegNr = p.BelegNr ORDER BY p.ArtNr, p.rowid",
        "SELECT l.ArtNr, l.rowid, l.Datum, l.Zugang, l.Abgang, l.Lagerstand_A, a.EK FROM Lager l JOIN Artikel a ON "
        "a.Artikelnummer = l.ArtNr ORDER BY l.rowid",
    };

    std::vector<qint64> programTimes, rawTimes;
    int listed = 0, withStock = 0, rawRows = 0, read = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            rp::CalculationProgress progress(rp::SalesListProgressMaximum(request.member),
                                             QStringLiteral("Berechne Umsatzliste ("));
            const rp::SalesListData data = rp::GatherSalesList(request, &progress);
            listed = static_cast<int>(data.entries.size());
            read = data.rowsRead;
            withStock = static_cast<int>(
                std::count_if(data.stock.begin(), data.stock.end(), [](const auto& s) { return !s.stockValue.IsZero(); }));
        }
        QApplication::processEvents();
        programTimes.push_back(timer.nsecsElapsed());
        rawRows = 0;
        qint64 rawTime = 0;
        for (const char* sql : statements)
            rawTime += benchsupport::TimedRawRead(raw, sql, {}, &rawRows);
        rawTimes.push_back(rawTime);
    }
    if (listed != kArticles || read != 1000000 || withStock != kArticles || rawRows < 1060000) {
        std::fprintf(stderr, "unexpected counts: %d listed, %d read, %d with stock, %d raw rows\n", listed, read,
                     withStock, rawRows);
        return 1;
    }

    // The whole print run once, drawn into a PDF (not part of the ratio).
    double printS = 0;
    int pages = 0;
    {
        platform::print::testing::PrintTestHook hook;
        QElapsedTimer timer;
        timer.start();
        const rp::SalesListOutcome outcome = rp::PrintSalesList(request);
        printS = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        pages = hook.LastJob() ? hook.LastJob()->pageCount : 0;
        if (outcome != rp::SalesListOutcome::Printed) {
            std::fprintf(stderr, "the print run did not print\n");
            return 1;
        }
    }

    const double programS = benchsupport::MedianSeconds(programTimes);
    const double rawS = benchsupport::MedianSeconds(rawTimes);
    std::printf("positions 1000000\narticles_listed %d\nraw_rows %d\nsales_list_s %.3f\nraw_s %.3f\n"
                "print_run_with_pages_s %.3f\npages %d\nratio %.2f\n",
                listed, rawRows, programS, rawS, printS, pages, programS / rawS);
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
