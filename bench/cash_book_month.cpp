// The cash book's month on a shop of one year and of ten: 30,240 payment
// rows a year (90 a day on days 1..28 of every month; every third a card
// payment, every fifth cash row's kind stored as "Bar"), the indexes Setup
// gives the table. December of the last year is read through the cash
// store (its statement, the day check of every row, the list rows), first
// with one year in the file, then with nine earlier years added; an empty
// month (the next January) is read too.
//
// Prints the median times and as its last line "ratio X.XX" (ten years /
// one year, the month with rows). Goal: about 1, flat in the years.
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "bench/support/bench_support.h"
#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"

#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace db = platform::db;
namespace pos = vendrana::pos;

namespace {

constexpr int kDb = 0;
constexpr int kRounds = 9;
constexpr int kRowsPerYear = 12 * 28 * 90;
constexpr int kLastYear = 2035;

// The rows of `years` years ending with `lastYear`, in the order they were booked.
bool InsertYears(int lastYear, int years)
{
    const QString first = QString::number(lastYear - years + 1);
    const QString day = QStringLiteral("printf('%02d.%02d.%04d', 1 + (i / 90) % 28, 1 + (i / 2520) % 12, ") + first
                        + QStringLiteral(" + i / ") + QString::number(kRowsPerYear) + QLatin1Char(')');
    return db::RunInTransaction(kDb, [&] {
        return benchsupport::InsertSeries(
            kDb, years * kRowsPerYear,
            QStringLiteral("INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, "
                           "Kassastand) SELECT 'B' || i, ")
                + day
                + QStringLiteral(", '12.40', CASE WHEN i % 3 = 1 THEN 'MAESTRO' WHEN i % 5 = 0 THEN 'Bar' "
                                 "ELSE 'BAR' END, 'Kasse', CASE WHEN i = 0 THEN '100.00' END FROM n"));
    });
}

bool CreateShop(const QString& file)
{
    if (!benchsupport::CreateSchemaTables(kDb, file, {"Barzahlung"}))
        return false;
    // The indexes Setup's update gives the table.
    for (const auto& index : setup::schema::ListIndexes())
        if (index.table == QStringLiteral("Barzahlung")
            && !db::ExecuteUpdate(kDb, setup::schema::CreateListIndexStatement(index)))
            return false;
    return InsertYears(kLastYear, 1);
}

// The median of `kRounds` reads of `range` in milliseconds; the rows read in `*rows`.
double MonthMs(const pos::CashRange& range, size_t* rows)
{
    std::vector<qint64> times;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const pos::CashBookRead read = pos::ReadCashBook(range);
        times.push_back(timer.nsecsElapsed());
        if (!read.ok)
            benchsupport::Fail("the cash book's read", read.error);
        *rows = read.rows.size();
    }
    return benchsupport::MedianSeconds(times) * 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::WindowBench bench(argc, argv, kDb, "cash rows", CreateShop);
    if (bench.file().isEmpty())
        return 1;
    const pos::CashRange december{platform::MakeDate(kLastYear, 12, 1), platform::MakeDate(kLastYear, 12, 31)};
    const pos::CashRange empty{platform::MakeDate(kLastYear + 1, 1, 1), platform::MakeDate(kLastYear + 1, 1, 31)};

    size_t oneYearRows = 0, tenYearsRows = 0, emptyRows = 0;
    const double oneYear = MonthMs(december, &oneYearRows);
    const double oneYearEmpty = MonthMs(empty, &emptyRows);
    if (!InsertYears(kLastYear - 1, 9)) {
        std::fprintf(stderr, "cannot add the earlier years: %s\n", qPrintable(db::LastDatabaseError(kDb)));
        return 1;
    }
    const double tenYears = MonthMs(december, &tenYearsRows);
    const double tenYearsEmpty = MonthMs(empty, &emptyRows);
    // 28 days of 90 rows, a third of them card payments.
    if (oneYearRows != 28 * 60 || tenYearsRows != oneYearRows || emptyRows != 0) {
        std::fprintf(stderr, "unexpected rows: %zu %zu %zu\n", oneYearRows, tenYearsRows, emptyRows);
        return 1;
    }
    std::printf("rows_month %zu\none_year_ms %.3f\nten_years_ms %.3f\nempty_one_year_ms %.3f\n"
                "empty_ten_years_ms %.3f\nratio %.2f\n",
                oneYearRows, oneYear, tenYears, oneYearEmpty, tenYearsEmpty, tenYears / oneYear);
    db::CloseDatabase(kDb);
    return 0;
}
