// The turnover and finance report over 1,000,000 cash-sale positions
// (250,000 receipts over one year, 2,000 articles in 20 product groups, every
// 50th position a STORNO, every 40th without an article, 250,000 payment
// rows, 1,000,000 goods rows): the program's run (reads through the database layer, the report's
// rules, the printout on the roll PDF) against the same statements alone
// through raw SQLite calls (prepare, bind, step, read every column), paired
// in the same run, over the whole year.
//
// Prints the medians of both and as its last line "ratio X.XX"
// (program / raw). Goal: ratio <= 1.5.
#include "app/pos/cash_print.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "setup/schema/schema_definition.h"

#include <QElapsedTimer>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace db = platform::db;
namespace pos = vendrana::pos;

namespace {

constexpr int kDb = 0;
constexpr int kRounds = 5;

bool CreateTables(const QString& file)
{
    if (!benchsupport::CreateSchemaTables(
            kDb, file, {"Artikel", "Barverkauf_Head", "Barverkauf_Pos", "Barverkauf_Waren", "Barzahlung", "Einstellungen",
                        "Warengruppen"}))
        return false;
    // One day of 2026 per receipt number (days 1..28 of every month).
    const QString day = QStringLiteral("printf('%02d.%02d.2026', 1 + (i / 700) % 28, 1 + (i / 19600) % 12)");
    const bool filled = db::RunInTransaction(kDb, [&] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO Einstellungen (Bonkopf1, Waehrung) VALUES ('Mein Laden', 'EUR')"))
               && benchsupport::InsertSeries(kDb, 20, QStringLiteral("INSERT INTO Warengruppen (WG) SELECT 'WG' || i FROM n"))
               && benchsupport::InsertSeries(kDb, 2000,
                                             QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, "
                                                            "ArtWG) SELECT 'A' || printf('%04d', i), 'Artikel ' || i, "
                                                            "'WG' || (i % 20) FROM n"))
               && benchsupport::InsertSeries(kDb, 250000,
                                             QStringLiteral("INSERT INTO Barverkauf_Head (BelegNr, Datum, Inklusive, "
                                                            "Benutzer, ZK) SELECT 'B' || i, ")
                                                 + day + QStringLiteral(", '47.76', 'Kasse', 'BAR' FROM n"))
               && benchsupport::InsertSeries(kDb, 1000000,
                                             QStringLiteral("INSERT INTO Barverkauf_Pos (BelegNr, PosNr, ArtNr, "
                                                            "Artikelbezeichnung, Menge, Mwst, Gesamt, Mwst_Betrag, Brutto) "
                                                            "SELECT 'B' || (i / 4), 1 + i % 4, CASE WHEN i % 40 = 0 THEN '' ELSE "
                                                            "'A' || printf('%04d', (i * 7) % 2000) END, CASE WHEN i % 50 = 0 "
                                                            "THEN 'STORNO Artikel' ELSE 'Artikel Edelstahl' END, '1', "
                                                            "CASE WHEN i % 3 = 0 THEN '10' ELSE '20' END, '9.95', '1.99', "
                                                            "'11.94' FROM n"))
               // The goods rows as Setup's update books them from the
               // positions: one per position (its article differs from the
               // other three of its receipt), on the receipt's day, the
               // first counting the receipt.
               && benchsupport::InsertSeries(kDb, 1000000,
                                             QStringLiteral("INSERT INTO Barverkauf_Waren (BelegNr, Datum, ArtNr, Mwst, "
                                                            "Art, Menge, Gesamt, Mwst_Betrag, Brutto, Benutzer, Belege) "
                                                            "SELECT 'B' || (i / 4), ")
                                                 + QString(day).replace(QStringLiteral("(i / "), QStringLiteral("((i / 4) / "))
                                                 + QStringLiteral(", CASE WHEN i % 40 = 0 THEN '' ELSE "
                                                                  "'A' || printf('%04d', (i * 7) % 2000) END, "
                                                                  "CASE WHEN i % 3 = 0 THEN '10' ELSE '20' END, "
                                                                  "CASE WHEN i % 50 = 0 THEN '1' ELSE '0' END, '1', '9.95', "
                                                                  "'1.99', '11.94', 'Kasse', "
                                                                  "CASE WHEN i % 4 = 0 THEN '1' ELSE '0' END FROM n"))
               && benchsupport::InsertSeries(kDb, 250000,
                                             QStringLiteral("INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, "
                                                            "Zahlungsart, Benutzer, Kassastand) SELECT 'B' || i, ")
                                                 + day + QStringLiteral(", '47.76', CASE i % 3 WHEN 0 THEN 'BAR' WHEN 1 THEN "
                                                                        "'MAESTRO' ELSE 'KREDITKARTE' END, 'Kasse', '0' FROM n"));
    });
    // The goods rows' indexes as Setup makes them (the reports ask by a
    // sale's number whether it has any).
    bool indexed = filled;
    for (const setup::schema::ListIndexDefinition& index : setup::schema::ListIndexes())
        if (indexed && index.table == QStringLiteral("Barverkauf_Waren"))
            indexed = db::ExecuteUpdate(kDb, setup::schema::CreateListIndexStatement(index));
    return indexed;
}

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ReadBench bench(argc, argv, kDb, "cash sales", CreateTables);
    if (!bench.ok())
        return 1;
    sqlite3* raw = bench.raw();
    platform::print::testing::PrintTestHook hook(bench.folder());
    const pos::CashRange year{platform::MakeDate(2026, 1, 1), platform::MakeDate(2026, 12, 31)};
    pos::ReportFrame frame;
    frame.fromText = QStringLiteral("01.01.2026");
    frame.toText = QStringLiteral("31.12.2026");
    // The statements and their values for the raw side, in the form SQLite takes.
    const QByteArray positionSql = pos::PositionSumsSql().toUtf8();
    const QByteArray paymentSql = pos::PaymentSumsSql().toUtf8();
    std::vector<QByteArray> params;
    for (const QString& p : pos::GroupedReadParams(year))
        params.push_back(p.toUtf8());

    std::vector<qint64> programTimes, rawTimes;
    platform::Money gross;
    int rawRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const pos::ReportHeadRead head = pos::ReadReportHead();
        frame.headLines = head.headLines;
        const pos::NamesRead groups = pos::ReadProductGroups();
        const pos::PositionSumsRead positions = pos::ReadPositionSums(year);
        const pos::PaymentSumsRead payments = pos::ReadPaymentSums(year);
        const pos::TurnoverReport report = pos::BuildTurnoverReport(groups.names, positions.sums, payments.sums, year);
        if (!positions.ok || !payments.ok
            || pos::PrintTurnoverReport(frame, report, QStringLiteral("Bondrucker")) != pos::ReceiptPrintOutcome::Printed) {
            std::fprintf(stderr, "the report failed: %s %s\n", qPrintable(positions.error), qPrintable(payments.error));
            return 1;
        }
        programTimes.push_back(timer.nsecsElapsed());
        gross = report.gross;
        hook.ClearJobs();

        rawRows = 0;
        rawTimes.push_back(benchsupport::TimedRawRead(raw, positionSql.constData(), params, &rawRows)
                           + benchsupport::TimedRawRead(raw, paymentSql.constData(), params, &rawRows));
    }
    // 20,000 STORNO positions are counted like the others (the data does not make them negative).
    if (gross != platform::Money::ReadStored(QStringLiteral("11940000.00"))) {
        std::fprintf(stderr, "unexpected gross total %s\n", qPrintable(gross.ToText(2)));
        return 1;
    }
    const double programS = benchsupport::MedianSeconds(programTimes);
    const double rawS = benchsupport::MedianSeconds(rawTimes);
    std::printf("positions 1000000\ngrouped_rows %d\nreport_s %.3f\nraw_s %.3f\nratio %.2f\n", rawRows, programS, rawS,
                programS / rawS);
    platform::ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
