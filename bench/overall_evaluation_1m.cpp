// The overall evaluation window over 1,000,000 invoice and cash-sale
// positions (500,000 of each, 375,000 heads, 2,000 articles in 20 product
// groups, five years): opening the window (its year table over every head)
// and each of its six tabs computed over all five years, as the program does
// it (reads through the database layer, rules, progress window, list rows).
//
// Prints the median of each part in seconds and as its last line
// "ratio X.XX": the slowest part against the goal of 0.3 s per part
// (goal: ratio <= 1.0). The tabs use again what an earlier tab read while
// the database is unchanged; the line "tab_articles_after_change_s" (not in
// the ratio) tells what a tab takes when a row was written just before it,
// so that everything is read again.
#include "app/reports/evaluations/evaluation_fill.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/shell/shared_state.h"
#include "bench/support/bench_support.h"
#include "bench/support/shop_database.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace db = platform::db;
namespace ui = platform::ui;
namespace rp = vendrana::reports;

namespace {

constexpr int kDb = 0;
constexpr int kRounds = 3;
constexpr double kGoalSeconds = 0.3;

} // namespace

int main(int argc, char** argv)
{
    const benchsupport::ReadBench bench(argc, argv, kDb, "documents", [](const QString& file) {
        return benchsupport::CreateSalesDatabase(kDb, file);
    });
    if (!bench.ok())
        return 1;
    vendrana::Settings.AmountDecimals = 2;
    vendrana::Settings.QtyDecimals = 2;
    const rp::Period all{20200101, 20241231};

    constexpr int kParts = 7; // opening, tabs 0 to 5
    std::array<std::vector<qint64>, kParts> times;
    int years = 0, articles = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        rp::OpenOverallEvaluationWindow();
        QApplication::processEvents();
        times[0].push_back(timer.nsecsElapsed());
        years = ui::ListRowCount(rp::OverallYearList);
        for (int tab = 0; tab < 6; ++tab) {
            ui::SetControlState(rp::OverallTabPanel, tab);
            QApplication::processEvents();
            timer.restart();
            rp::FillOverallTab(tab, all);
            QApplication::processEvents();
            times[static_cast<size_t>(tab + 1)].push_back(timer.nsecsElapsed());
        }
        articles = ui::ListRowCount(rp::OverallTabs()[1].list);
    }
    // A tab computed right after a write: everything is read again.
    const std::vector<qint64> afterChange = benchsupport::TimedAfterWrite(kDb, kRounds, [&] {
        rp::FillOverallTab(1, all);
        if (ui::ListRowCount(rp::OverallTabs()[1].list) != articles)
            articles = -1;
    });
    if (years != 5 || articles != 2000) {
        std::fprintf(stderr, "unexpected counts: %d years, %d articles listed\n", years, articles);
        return 1;
    }
    const char* names[kParts] = {"open_year_table_s", "tab_product_groups_s", "tab_articles_s", "tab_customers_s",
                                 "tab_suppliers_s",   "tab_users_s",          "tab_projects_s"};
    double slowest = 0;
    for (int part = 0; part < kParts; ++part) {
        const double s = benchsupport::MedianSeconds(times[static_cast<size_t>(part)]);
        slowest = std::max(slowest, s);
        std::printf("%s %.3f\n", names[part], s);
    }
    std::printf("tab_articles_after_change_s %.3f\n", benchsupport::MedianSeconds(afterChange));
    std::printf("ratio %.2f\n", slowest / kGoalSeconds);
    ui::ShutDownUi();
    db::CloseDatabase(kDb);
    return 0;
}
