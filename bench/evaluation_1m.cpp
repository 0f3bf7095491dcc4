// Evaluations over 1,000,000 invoice and cash-sale positions (500,000 of
// each, 375,000 heads, 2,000 articles, five years): the overall evaluation's
// article tab over all five years (every position read, grouped, listed) and
// the article window's year table of one article, each as the program does
// it (reads through the database layer, rules, progress window, list rows)
// against the same statements alone through raw SQLite calls (prepare, bind,
// step, read every column), paired in the same run.
//
// Prints the medians of both parts and as its last line "ratio X.XX"
// (program / raw over both parts). Goal: ratio <= 1.5. The article tab uses
// again what an earlier computation read while the database is unchanged;
// "ratio_overall_after_change" (not in the ratio) holds the tab computed
// right after a write, when everything is read again, against the same raw
// reads.
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_fill.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/shell/shared_state.h"
#include "bench/support/bench_support.h"
#include "bench/support/shop_database.h"
#include "platform/db/database.h"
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

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ReadBench bench(argc, argv, kDb, "documents", [](const QString& file) {
        return benchsupport::CreateSalesDatabase(kDb, file);
    });
    if (!bench.ok())
        return 1;
    sqlite3* raw = bench.raw();

    vendrana::Settings.AmountDecimals = 2;
    vendrana::Settings.QtyDecimals = 2;
    const rp::EvaluationMemberInfo& article = rp::MemberInfo(rp::EvaluationMember::Article);
    const rp::Period all{20200101, 20241231};

    const char* overallSql[] = {
        "SELECT h.Datum, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Gesamt, p.EK FROM Rechnung_Pos p JOIN "
        "Rechnung_Head h ON h.BelegNr = p.BelegNr",
        "SELECT h.Datum, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Gesamt, p.EK FROM Barverkauf_Pos p JOIN "
        "Barverkauf_Head h ON h.BelegNr = p.BelegNr"};
    const char* yearSql[] = {
        "SELECT h.Datum, p.Menge, p.BelegNr FROM Rechnung_Pos p JOIN Rechnung_Head h ON h.BelegNr = p.BelegNr WHERE "
        "(p.ArtNr = ? OR substr(p.ArtNr, 1, CAST(? AS INTEGER)) = ?)",
        "SELECT h.Datum, p.Menge, p.BelegNr FROM Barverkauf_Pos p JOIN Barverkauf_Head h ON h.BelegNr = p.BelegNr "
        "WHERE (p.ArtNr = ? OR substr(p.ArtNr, 1, CAST(? AS INTEGER)) = ?)"};
    const std::vector<QByteArray> yearParams{"A0007", "7", "*A0007*"};

    std::vector<qint64> overallTimes, overallRaw, yearTimes, yearRaw;
    int listed = 0, rawRows = 0, years = 0, rawYearRows = 0;
    for (int round = 0; round < kRounds; ++round) {
        rp::OpenOverallEvaluationWindow();
        ui::SetControlState(rp::OverallTabPanel, 1);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        rp::FillOverallTab(1, all);
        QApplication::processEvents();
        overallTimes.push_back(timer.nsecsElapsed());
        listed = ui::ListRowCount(rp::OverallTabs()[1].list);
        rawRows = 0;
        overallRaw.push_back(benchsupport::TimedRawRead(raw, overallSql[0], {}, &rawRows)
                             + benchsupport::TimedRawRead(raw, overallSql[1], {}, &rawRows));

        rp::OpenEvaluationWindow(article);
        QApplication::processEvents();
        timer.restart();
        {
            rp::CalculationProgress progress(0, QStringLiteral("Berechne Umsatzliste ("));
            rp::FillEvaluationYearList(article, QStringLiteral("A0007"), progress);
        }
        QApplication::processEvents();
        yearTimes.push_back(timer.nsecsElapsed());
        years = ui::ListRowCount(article.Control(rp::EvalYearList));
        rawYearRows = 0;
        yearRaw.push_back(benchsupport::TimedRawRead(raw, yearSql[0], yearParams, &rawYearRows)
                          + benchsupport::TimedRawRead(raw, yearSql[1], yearParams, &rawYearRows));
    }
    // The article tab right after a write: everything is read again.
    const std::vector<qint64> afterChange = benchsupport::TimedAfterWrite(kDb, kRounds, [&] {
        rp::FillOverallTab(1, all);
        if (ui::ListRowCount(rp::OverallTabs()[1].list) != listed)
            listed = -1;
    });
    if (listed != 2000 || rawRows < 1000000 || years < 1) {
        std::fprintf(stderr, "unexpected counts: %d articles listed, %d raw rows, %d years\n", listed, rawRows, years);
        return 1;
    }
    const double overallS = benchsupport::MedianSeconds(overallTimes);
    const double overallRawS = benchsupport::MedianSeconds(overallRaw);
    const double yearS = benchsupport::MedianSeconds(yearTimes);
    const double yearRawS = benchsupport::MedianSeconds(yearRaw);
    const double afterChangeS = benchsupport::MedianSeconds(afterChange);
    std::printf("positions 1000000\narticles_listed %d\noverall_article_tab_s %.3f\noverall_raw_s %.3f\n"
                "year_rows_read %d\narticle_year_table_s %.3f\nyear_raw_s %.3f\nratio_overall %.2f\n"
                "ratio_year %.2f\noverall_article_tab_after_change_s %.3f\nratio_overall_after_change %.2f\n"
                "ratio %.2f\n",
                listed, overallS, overallRawS, rawYearRows, yearS, yearRawS, overallS / overallRawS, yearS / yearRawS,
                afterChangeS, afterChangeS / overallRawS, (overallS + yearS) / (overallRawS + yearRawS));
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
