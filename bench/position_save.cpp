// Saving invoice positions through the position store (number test,
// article read, insert, set-component read, stock booking with storage place
// and journal row, booked quantity, head totals; one transaction each)
// against the same statements with raw SQLite calls, one transaction each,
// on two copies of the same database.
//
// 10,000 positions on 100 invoices. Prints both times and as its last line
// "ratio X.XX" (ours / raw).
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/fixtures.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace db = platform::db;
using namespace vendrana;
using namespace vendrana::documents;
using namespace benchsupport;

namespace {

// With 100 positions on each of the 100 invoices, every run saves 100 × 100 = 10,000 positions.
constexpr int kInvoices = 100;
constexpr int kPositionsPerInvoice = 100;

// Seeds one article A1 with a stock of 1,000,000 on place R1 and invoice heads 1 to 100. The `ok
// &&` chain stops at the first failed insert, and main then exits with 1 before anything is timed.
bool Prepare(testsupport::TempDatabase& fresh)
{
    bool ok = fresh.Insert(QStringLiteral("Artikel"),
                           {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                            {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Schraube")},
                            {QStringLiteral("Lagerstand"), QStringLiteral("1000000")},
                            {QStringLiteral("EK"), QStringLiteral("0.60")},
                            {QStringLiteral("Lagerplatz"), QStringLiteral("R1")}});
    // The place row holds the same stock as the article, so a booking can lower both figures in
    // step.
    ok = ok && fresh.Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), QStringLiteral("R1")},
                                                           {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                           {QStringLiteral("Lagerstand_U"), QStringLiteral("1000000")}});
    // The loop condition also tests ok, so no further heads are inserted once one insert fails.
    for (int i = 1; i <= kInvoices && ok; ++i)
        ok = fresh.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QString::number(i)},
                                                            {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                            {QStringLiteral("Status"), QStringLiteral("offen")}});
    return ok;
}

// One request is built once and reused for every save. Only the invoice number, the position
// number and the journal text change between saves.
double OursMs()
{
    PositionSaveRequest r = testsupport::PositionRequest(
        {.article = QStringLiteral("A1"), .text = QStringLiteral("Schraube"), .quantity = QStringLiteral("2"),
         .price = QStringLiteral("1.20"), .unit = QStringLiteral("Stk"), .place = QStringLiteral("R1"),
         .journalDate = QStringLiteral("14.12.2026"), .qtyDecimals = 2});
    const auto start = Clock::now();
    // Positions run in the outer loop and invoices in the inner one. Consecutive saves therefore
    // go to different invoices: position 1 of invoices 1 to 100, then position 2, and so on.
    for (int p = 1; p <= kPositionsPerInvoice; ++p)
        for (int i = 1; i <= kInvoices; ++i) {
            r.number = QString::number(i);
            r.entry.PosNr = QString::number(p);
            // For invoice 7 this gives "RE 7 (Muster GmbH)", the same text the raw side writes
            // into its journal row.
            r.journalText = QStringLiteral("RE ") + r.number + QStringLiteral(" (Muster GmbH)");
            const PositionSaveResult saved = SavePosition(r);
            // Any outcome other than Saved is passed to Fail together with the store's error text.
            if (saved.outcome != PositionSaveOutcome::Saved)
                Fail("save", saved.error);
        }
    return MsSince(start);
}

// Replays, per position and in the same order, the reads and writes listed in the file's opening
// comment, with every value as a fixed two-decimal string.
void RawPositions(sqlite3* h)
{
    // Stock is tracked in memory and not read back from the selects. Each position takes 2 from
    // the seeded 1,000,000, so the last booking writes 980000.00.
    double stock = 1000000.0;
    // Holds one running net total per invoice, indexed by invoice number 1 to 100; slot 0 is never
    // used.
    std::vector<double> net(kInvoices + 1, 0.0);
    for (int p = 1; p <= kPositionsPerInvoice; ++p)
        for (int i = 1; i <= kInvoices; ++i) {
            const std::string number = std::to_string(i);
            const std::string pos = std::to_string(p);
            std::string value;
            RawRun(h, "BEGIN IMMEDIATE", {});
            RawRun(h, "SELECT PosNr FROM Rechnung_Pos WHERE BelegNr = ? AND PosNr = ? LIMIT 1", {number, pos});
            RawRun(h, "SELECT EK, EAN, Lieferant, Attribute FROM Artikel WHERE Artikelnummer = ? LIMIT 1", {"A1"});
            // The figures are constant: Gesamt 2.40 = 2 × 1.20, Mwst_Betrag 0.48 = 20 % of 2.40,
            // and Brutto 2.88 = 2.40 + 0.48.
            RawRun(h, "INSERT INTO Rechnung_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, "
                      "Mwst, ME, Gesamt, EK, Brutto, Mwst_Betrag, EAN, Unterlager, SN) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {number, pos, "A1", "Schraube", "2.00", "1.20", "0.00", "0.00", "20", "Stk", "2.40", "0.60", "2.88",
                  "0.48", "", "R1", ""});
            RawRun(h, "SELECT Stueckliste.ArtNr, Stueckliste.Menge, Stueckliste.Typ, Artikel.Artikelbezeichnung, "
                      "Artikel.ME, Artikel.Lagerplatz FROM Stueckliste, Artikel WHERE Stueckliste.ArtNr = "
                      "Artikel.Artikelnummer AND Stueckliste.Setartikel = ? ORDER BY Stueckliste.rowid LIMIT 999",
                 {"A1"});
            RawRun(h, "SELECT Lieferschein FROM Rechnung_Head WHERE BelegNr = ? LIMIT 1", {number});
            // Fetches the position itself and its sub-positions: for position 3, the pattern "3.%"
            // matches numbers such as "3.1".
            RawRun(h, "SELECT PosNr, ArtNr, Menge, Lager, Unterlager FROM Rechnung_Pos WHERE BelegNr = ? AND "
                      "(PosNr = ? OR PosNr LIKE ?)",
                 {number, pos, pos + ".%"});
            RawRun(h, "SELECT Lagerstand, Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1", {"A1"});
            RawRun(h, "SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? AND Lagerbezeichnung = ? LIMIT 1",
                 {"A1", "R1"});
            stock -= 2.0;
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.2f", stock);
            RawRun(h, "UPDATE Artikel SET Lagerstand = ? WHERE Artikelnummer = ?", {figure, "A1"});
            RawRun(h, "UPDATE Lagerplatz SET Lagerstand_U = ? WHERE Artikelnummer = ? AND Lagerbezeichnung = ?",
                 {figure, "A1", "R1"});
            RawRun(h, "INSERT INTO Lager (ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, Lagerplatz_UL, "
                      "Lagerstand_UL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {"A1", "14.12.2026", "", "2.00", "RE " + number + " (Muster GmbH)", figure, "R1", figure});
            RawRun(h, "UPDATE Rechnung_Pos SET Lager = ? WHERE BelegNr = ? AND PosNr = ?", {"2.00", number, pos});
            // The rows read here are not summed. The head total comes from the in-memory net
            // instead.
            RawRun(h, "SELECT Gesamt, Brutto FROM Rechnung_Pos WHERE BelegNr = ?", {number});
            // Each position adds 2.40, so after all 100 positions an invoice's Betrag is 240.00.
            net[static_cast<size_t>(i)] += 2.40;
            char total[32];
            std::snprintf(total, sizeof total, "%.2f", net[static_cast<size_t>(i)]);
            RawRun(h, "UPDATE Rechnung_Head SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?", {total, total, number});
            RawRun(h, "COMMIT", {});
        }
}

} // namespace

int main(int argc, char** argv)
{
    // Lets the benchmark library take its own command-line flags before the run starts.
    benchmark::Initialize(&argc, argv);
    testsupport::FreshDatabase fresh;
    if (!Prepare(fresh))
        return 1;
    // The raw side receives a database file name and runs RawPositions on it through RawMsOn. The
    // label reports kInvoices × kPositionsPerInvoice, that is 10000 positions.
    return RunStoreRounds(
        fresh, {1, QStringLiteral("%1 positions with stock and journal").arg(kInvoices * kPositionsPerInvoice), true},
        OursMs, [](const QString& file) { return RawMsOn(file, RawPositions); });
}
