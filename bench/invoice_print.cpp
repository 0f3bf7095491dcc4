// Printing an invoice of 500 positions (two VAT rates, two text lines each)
// to an A4 PDF at 600 dpi through the print-dialog road, read from the
// database as the print button does.
//
// Prints the time and pages of each round and as its last line
// "pages_per_s X" (median of three rounds).
#include "app/documents/print/document_print.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"

#include <QApplication>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace vendrana;
namespace pp = platform::print;
namespace pt = platform::print::testing;

namespace {

// Each position carries two description lines, and the VAT rate alternates between 19 and 7.
constexpr int kPositions = 500;
using Clock = std::chrono::steady_clock;

// Position k totals 1.5 * k at quantity 3, so Preis is 0.5 * k, e.g. k = 3 gives "1.50" and
// "4.50". The head's Betrag is the sum 1.5 * (1 + ... + 500) = 1.5 * 125250 = 187875.00. Odd k
// gets 19 % VAT and even k gets 7 %.
void Seed(testsupport::FreshDatabase& db)
{
    std::vector<testsupport::Row> rows;
    double net = 0;
    for (int k = 1; k <= kPositions; ++k) {
        const double total = 1.5 * k;
        net += total;
        rows.push_back({{QStringLiteral("BelegNr"), QStringLiteral("1")},
                        {QStringLiteral("PosNr"), QString::number(k)},
                        {QStringLiteral("ArtNr"), QStringLiteral("A%1").arg(k)},
                        {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Artikel %1\r\nAusführung %1").arg(k)},
                        {QStringLiteral("Menge"), QStringLiteral("3")},
                        {QStringLiteral("ME"), QStringLiteral("Stk")},
                        {QStringLiteral("Preis"), QString::number(total / 3, 'f', 2)},
                        {QStringLiteral("Gesamt"), QString::number(total, 'f', 2)},
                        {QStringLiteral("Mwst"), k % 2 ? QStringLiteral("19") : QStringLiteral("7")}});
    }
    db.InsertRows(QStringLiteral("Rechnung_Pos"), rows);
    db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                {QStringLiteral("Adresse"), QStringLiteral("Muster GmbH\r\nHauptstraße 1\r\nD-10115 Berlin")},
                                                {QStringLiteral("Betrag"), QString::number(net, 'f', 2)}});
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform has to be set before QApplication is constructed, so the run needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::FreshDatabase db;
    Seed(db);
    LoadDocLabels();
    // All print options are cleared and only option 2 is switched on.
    Settings.PrintOptions.fill(0);
    Settings.PrintOptions[2] = 1;
    // The hook records each print job, so LastJob() gives the page count of the round.
    pt::PrintTestHook hook;
    std::vector<double> rates;
    for (int round = 0; round < 3; ++round) {
        (void)pp::AskPrinter(); // the test hook confirms
        // AskPrinter is called before the clock starts, so only the printing itself is timed.
        const auto start = Clock::now();
        const QString error = documents::print::PrintDocument(3000, QStringLiteral("1"), db.connection());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // A round counts as failed if an error text comes back or the hook recorded no job.
        if (!error.isEmpty() || !hook.LastJob()) {
            std::fprintf(stderr, "print failed: %s\n", error.toStdString().c_str());
            return 1;
        }
        const int pages = hook.LastJob()->pageCount;
        std::printf("round %d: %d positions, %d pages, %.3f s\n", round + 1, kPositions, pages, seconds);
        rates.push_back(pages / seconds);
        // Clearing the jobs makes the next round's LastJob() its own.
        hook.ClearJobs();
    }
    // With three sorted rates, rates[1] is the median.
    std::sort(rates.begin(), rates.end());
    std::printf("pages_per_s %.1f\n", rates[1]);
    return 0;
}
