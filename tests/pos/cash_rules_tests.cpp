// Rules of the cash book and the cash reports: days and ranges, typed
// amounts, list rows and the sums of the three reports.
#include "app/base/cash_rows.h"
#include "app/pos/cash_rules.h"
#include "tests/support/money_text.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;
using platform::MakeDate;

// Range builds a CashRange from two dates without a time of day.
CashRange Range(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return {MakeDate(y1, m1, d1), MakeDate(y2, m2, d2)};
}

TEST(CashRules, TheRangeStartsOneMonthBackOnTheLastDayOfAShorterMonth)
{
    // Each case pairs a today with the expected start. On 31.03.2027 the start is 28.02.2027 and
    // in the leap year 2028 it is 29.02.2028; on the 14th and 15th it is the same day one month
    // back, and January wraps to December of the previous year. The 15:20 in the first case shows
    // that the time of day is dropped.
    const struct {
        platform::DateValue today, start;
    } cases[] = {
        {MakeDate(2027, 3, 31, 15, 20), MakeDate(2027, 2, 28)},
        {MakeDate(2028, 3, 31), MakeDate(2028, 2, 29)},
        {MakeDate(2026, 12, 14), MakeDate(2026, 11, 14)},
        {MakeDate(2027, 1, 15), MakeDate(2026, 12, 15)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CashBookRangeStart(c.today), c.start) << platform::FormatDateTime(S("%dd.%mm.%yyyy"), c.today).toStdString();
}

TEST(CashRules, ARangeHoldsBothEndsAndNoUnreadableDay)
{
    // The ends may carry a time of day (the date fields do): only the day counts.
    const CashRange range{MakeDate(2026, 12, 1, 18, 30), MakeDate(2026, 12, 14, 9, 0)};
    // Both ends are inclusive, and surrounding spaces are ignored. An empty text, an unpadded day
    // "7.12.2026", a day that does not exist (31.11), ISO order and text that is not a date are
    // never in range.
    const struct {
        const char* datum;
        bool in;
    } cases[] = {
        {"01.12.2026", true}, {"14.12.2026", true}, {"07.12.2026", true}, {" 07.12.2026 ", true},
        {"30.11.2026", false}, {"15.12.2026", false}, {"", false}, {"7.12.2026", false},
        {"31.11.2026", false}, {"2026-12-07", false}, {"abc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range.Contains(S(c.datum)), c.in) << c.datum;
    // The keys are the days as yyyymmdd, without the time carried by the ends.
    EXPECT_EQ(range.FromKey(), S("20261201"));
    EXPECT_EQ(range.ToKey(), S("20261214"));
    EXPECT_FALSE(Range(2026, 12, 14, 2026, 12, 1).Contains(S("07.12.2026"))) << "a reversed range holds nothing";
}

TEST(CashRules, ProposedTextAndTheSignOfStoredAmounts)
{
    // A leading minus proposes Auszahlung. Anything else proposes Einzahlung, including an empty
    // amount and a German-grouped "1.234,56".
    EXPECT_EQ(ProposedBookingText(S("-20")), S("Auszahlung"));
    EXPECT_EQ(ProposedBookingText(S("-0,5")), S("Auszahlung"));
    EXPECT_EQ(ProposedBookingText(S("20")), S("Einzahlung"));
    EXPECT_EQ(ProposedBookingText(S("")), S("Einzahlung"));
    EXPECT_EQ(ProposedBookingText(S("-1.234,56")), S("Auszahlung"));
    EXPECT_EQ(ProposedBookingText(S("1.234,56")), S("Einzahlung"));
    const struct {
        const char* amount;
        bool below;
    } cases[] = {{"-4.50", true}, {"-3abc", true}, {"0", false}, {"0.00", false}, {"12.30", false},
                 {"", false}, {"abc", false}, {"-", false}, {"-0.00", false}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredAmountBelowZero(S(c.amount)), c.below) << c.amount;
}

TEST(CashRules, ListRowsPutTheStoredTextUnderItsColumn)
{
    const CashBookRow out = CashBookRowFor(S("14.12.2026"), S("Kassastand: 95.50"), S("-4.50"), S("Chef"));
    // Cells are date, text, an empty cell, the amount and the user, so a negative stored amount
    // lands in the fourth column.
    EXPECT_EQ(out.Cells(), (QStringList{S("14.12.2026"), S("Kassastand: 95.50"), QString(), S("-4.50"), S("Chef")}));
    EXPECT_EQ(out.Amount(), S("-4.50"));
    // A zero amount goes into Eingang and leaves Ausgang empty.
    const CashBookRow zero = CashBookRowFor(S("14.12.2026"), S("Kassastand: 100.00"), S("0"), S("Chef"));
    EXPECT_EQ(zero.Eingang, S("0"));
    EXPECT_TRUE(zero.Ausgang.isEmpty());
    // A counted level is told by its kind of row, never by its text.
    EXPECT_TRUE(CashBookRowFor(S("14.12.2026"), S("Kassastand: 95.50"), S("-4.50"), S("Chef"), vendrana::CashRowKindCountedLevel)
                    .counted);
    EXPECT_FALSE(CashBookRowFor(S("14.12.2026"), S("Kassastand: 5"), S("5.00"), S("Chef"), vendrana::CashRowKindCashBook).counted);
    EXPECT_FALSE(out.counted);
}

// Two days in the range, one outside, one unreadable; groups "Obst" and
// "Gemüse", a position without article (empty group).
class ReportSums : public ::testing::Test {
protected:
    // The range is 01.12 to 14.12.2026. The 15.12 row lies outside it and the 32.12 row is
    // unreadable, so those two big sales must never count.
    const CashRange range = Range(2026, 12, 1, 2026, 12, 14);
    const QStringList groups{S("Obst"), S("Gemüse"), S("Leer")};
    std::vector<PositionSum> positions{
        {S("01.12.2026"), S("Obst"), S("10"), PositionKind::Sale, C(1100), C(1000), C(100), M("2")},
        {S("14.12.2026"), S("Obst"), S("10.00"), PositionKind::Storno, C(-330), C(-300), C(-30), M("-1")},
        {S("14.12.2026"), S("Gemüse"), S("20"), PositionKind::Sale, C(2400), C(2000), C(400), M("3.6")},
        {S("14.12.2026"), QString(), S("20"), PositionKind::Sale, C(600), C(500), C(100), M("1")},
        {S("14.12.2026"), S("Gemüse"), S("5,5"), PositionKind::Retour, C(-211), C(-200), C(-11), M("-1")},
        {S("15.12.2026"), S("Obst"), S("10"), PositionKind::Sale, C(99900), C(90000), C(9900), M("9")},
        {S("32.12.2026"), S("Obst"), S("10"), PositionKind::Sale, C(99900), C(90000), C(9900), M("9")},
    };
};

// Gross is 1100 - 330 + 2400 + 600 - 211 = 3559 cents and net 1000 - 300 + 2000 + 500 - 200 =
// 3000. The 600 position with no group counts in these totals but in no group, which leaves "Leer"
// at zero.
TEST_F(ReportSums, TurnoverCountsEveryPositionInTheRange)
{
    // Cash counts only the sale payments in the range: 3000 - 450 = 2550. GUTSCHEIN, the 30.11
    // rows and the movement and difference rows stay out of it.
    const std::vector<PaymentSum> payments{
        {S("01.12.2026"), S("BAR"), C(3000)},   {S("14.12.2026"), S("BAR"), C(-450)},
        {S("14.12.2026"), S("MAESTRO"), C(1000)}, {S("14.12.2026"), S("KREDITKARTE"), C(559)},
        {S("14.12.2026"), S("GUTSCHEIN"), C(7000)}, {S("30.11.2026"), S("BAR"), C(5000)},
        {S("14.12.2026"), S("BAR"), C(10000), PaymentRowKind::CashBookMovement},
        {S("14.12.2026"), S("BAR"), C(-150), PaymentRowKind::CountedDifference},
        {S("30.11.2026"), S("BAR"), C(999), PaymentRowKind::CashBookMovement},
    };
    const TurnoverReport r = BuildTurnoverReport(groups, positions, payments, range);
    EXPECT_EQ(r.gross, C(1100 - 330 + 2400 + 600 - 211));
    EXPECT_EQ(r.net, C(1000 - 300 + 2000 + 500 - 200));
    ASSERT_EQ(r.groups.size(), 3u);
    // Obst is 1100 - 330 = 770; Gemüse is 2400 - 211 = 2189.
    EXPECT_EQ(r.groups[0], std::make_pair(S("Obst"), C(770)));
    EXPECT_EQ(r.groups[1], std::make_pair(S("Gemüse"), C(2189)));
    EXPECT_TRUE(r.groups[2].second.IsZero());
    EXPECT_EQ(r.storno, C(-330));
    EXPECT_EQ(r.retour, C(-211));
    // "10" and "10.00" are one rate; rates ascend.
    std::vector<Money> rates;
    for (const auto& [rate, sum] : r.vatByRate)
        rates.push_back(rate);
    EXPECT_EQ(rates, (std::vector<Money>{M("5.5"), M("10"), M("20")}));
    // Rate 10 joins the "10" and "10.00" positions: net 1000 - 300 = 700, VAT 100 - 30 = 70. Rate
    // 20 is 2000 + 500 = 2500.
    EXPECT_EQ(r.vatByRate.at(M("10")).net, C(700));
    EXPECT_EQ(r.vatByRate.at(M("10")).vat, C(70));
    EXPECT_EQ(r.vatByRate.at(M("20")).net, C(2500));
    EXPECT_EQ(r.vatByRate.at(M("5.5")).vat, C(-11));
    EXPECT_EQ(r.cash, C(2550)) << "the sales' payments only";
    EXPECT_EQ(r.cashBookMovements, C(10000));
    EXPECT_EQ(r.countedDifferences, C(-150));
    // The drawer cash is the sales' cash plus the cash-book movements plus the counted
    // differences: 2550 + 10000 - 150 = 12400.
    EXPECT_EQ(r.DrawerCash(), C(2550 + 10000 - 150));
    EXPECT_EQ(r.maestro, C(1000));
    EXPECT_EQ(r.creditCard, C(559));
    EXPECT_EQ(VatReportText(M("5.5"), C(-200), 2), S("5.50% Mwst von -2.00"));
}

TEST_F(ReportSums, GroupsAndOperators)
{
    // Quantities add up with their signs: Obst 2 - 1 = 1, Gemüse 3.6 - 1 = 2.6. The zero group
    // "Leer" stays listed in third place.
    const GroupReport g = BuildGroupReport(groups, positions, range);
    EXPECT_EQ(g.gross, C(1100 - 330 + 2400 + 600 - 211));
    ASSERT_EQ(g.groups.size(), 3u);
    EXPECT_EQ(g.groups[0].gross, C(770));
    EXPECT_EQ(g.groups[0].quantity, M("1"));
    EXPECT_EQ(g.groups[1].quantity, M("2.6"));
    EXPECT_EQ(g.groups[2].WG, S("Leer"));

    const std::vector<OperatorSum> heads{
        {S("01.12.2026"), S("Chef"), C(1230), 2}, {S("14.12.2026"), S("Chef"), C(100), 1},
        {S("14.12.2026"), S("Gelöscht"), C(500), 1}, {S("16.12.2026"), S("Kasse"), C(800), 1},
    };
    // Only listed users get a row. Chef has 1230 + 100 = 1330 from 3 customers; Kasse's head on
    // 16.12 is outside the range, so Kasse stays at zero. The total 1830 adds Gelöscht's 500.
    const OperatorReport o = BuildOperatorReport({S("Chef"), S("Kasse")}, heads, range);
    EXPECT_EQ(o.gross, C(1830)) << "a head of a user no longer listed still counts in the total";
    ASSERT_EQ(o.users.size(), 2u);
    EXPECT_EQ(o.users[0].gross, C(1330));
    EXPECT_EQ(o.users[0].count, 3);
    EXPECT_TRUE(o.users[1].gross.IsZero());
    EXPECT_EQ(o.users[1].count, 0);
}

} // namespace
