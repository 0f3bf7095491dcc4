// Storing new invoice heads through the head store (number from the
// counter, uniqueness test, counter write-back and insert in one
// transaction) against the same statements in one transaction each with
// raw SQLite calls, on the same database file.
//
// Prints the time for 1,000 heads both ways per round and as its last line
// "ratio X.XX" (ours / raw, median of three rounds).
#include "app/documents/document_head_store.h"
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"

#include <QString>
#include <algorithm>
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

constexpr int kHeads = 1000;

HeadValues Values()
{
    HeadValues v;
    v.partnerNo = QStringLiteral("K0001");
    v.Datum = QStringLiteral("14.12.2026");
    v.Adresse = QStringLiteral("Muster GmbH\r\n\r\nHauptstraße 1\r\nA-1010 Wien");
    v.LK = QStringLiteral("frei Haus");
    v.ZK = QStringLiteral("14 Tage netto");
    v.Benutzer = QStringLiteral("Chef");
    return v;
}

double OursMs()
{
    const HeadValues values = Values();
    const auto start = Clock::now();
    for (int i = 0; i < kHeads; ++i) {
        const HeadSave save = SaveNewHead(DocumentKind::Invoice, QString(), QStringLiteral("0"), values);
        if (save.outcome != HeadSaveOutcome::Saved)
            Fail("save", save.error);
    }
    return MsSince(start);
}

void RawHeads(sqlite3* h)
{
    const auto firstColumnInto = [](std::string& into) { return [&into](sqlite3_stmt* st) { into = RawText(st, 0); }; };
    const std::string datum = "14.12.2026";
    for (int i = 0; i < kHeads; ++i) {
        RawRun(h, "BEGIN IMMEDIATE");
        std::string counter;
        RawRun(h, "SELECT RE_BelegNr FROM Einstellungen LIMIT 1", {}, firstColumnInto(counter));
        const std::string number = std::to_string(std::atoll(counter.c_str()) + 1);
        std::string taken;
        RawRun(h, "SELECT BelegNr FROM Rechnung_Head WHERE BelegNr = ? LIMIT 1", {number}, firstColumnInto(taken));
        RawRun(h, "UPDATE Einstellungen SET RE_BelegNr = ?", {number});
        RawRun(h, "INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, LK, ZK, Status, Lieferadresse, "
                  "Benutzer, Projekt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {number, datum, "K0001", "Muster GmbH\r\n\r\nHauptstra\xc3\x9f" "e 1\r\nA-1010 Wien", "frei Haus",
              "14 Tage netto", "offen", "", "Chef", ""});
        RawRun(h, "COMMIT");
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    testsupport::FreshDatabase fresh;
    return RunStoreRounds(fresh, {3, QStringLiteral("%1 heads").arg(kHeads)}, OursMs,
                          [](const QString& file) { return RawMsOn(file, RawHeads); });
}
