// Rules of the evaluations over plain rows: figures, days and periods, the
// year x month tables, document-list cells, group totals, the product-group
// comparison, serial numbers, and the member table the six windows are
// built from.
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_rules.h"
#include "platform/text/text.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"
#include "tests/support/money_text.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using namespace vendrana;
using namespace vendrana::reports;

// StoredNumber takes a comma or a point as the decimal separator and skips leading blanks. Text
// after the digits is ignored, so "3x" gives 3, and empty or unreadable text gives 0. ToPlainText
// drops trailing zeros, so "12,50" shows as "12.5".
TEST(EvaluationFigures, StoredNumbersTakeTheCommaAsPoint)
{
    const struct {
        const char* text;
        const char* value;
    } cases[] = {{"12,50", "12.5"}, {"40,5", "40.5"}, {"2,5", "2.5"}, {"12.50", "12.5"}, {"", "0"},
                 {"abc", "0"},      {"-1", "-1"},    {" 7", "7"},    {"3x", "3"}};
    for (const auto& c : cases)
        EXPECT_EQ(StoredNumber(S(c.text)).ToPlainText(), S(c.value)) << c.text;
}

// WholeNumberText rounds an exact half to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives
// -2. Only an exact half counts, so 2.500000000001 lies above it and gives 3. A zero result shows
// as "0" without a sign, as -0.4 and -0.5 prove.
TEST(EvaluationFigures, WholeNumbersRoundHalfToEven)
{
    const struct {
        const char* value;
        const char* text;
    } cases[] = {{"2.5", "2"},  {"3.5", "4"},   {"10.5", "10"}, {"0.4", "0"},  {"-2.5", "-2"}, {"-3.5", "-4"},
                 {"-0.4", "0"}, {"1.6", "2"},   {"0.5", "0"},   {"2.500000000001", "3"}, {"-0.5", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeNumberText(M(c.value)), S(c.text)) << c.value;
}

TEST(EvaluationFigures, PurchaseValuesRoundLikeTheShownFigure)
{
    const struct {
        const char* value;
        int decimals;
        const char* rounded;
    } cases[] = {{"2.675", 2, "2.68"}, {"1.005", 2, "1.01"}, {"-2.675", 2, "-2.68"}, {"0.4995", 2, "0.5"},
                 {"81", 2, "81"},      {"0.333", 0, "0"},    {"2.5", 0, "3"},       {"1.23456", 3, "1.235"}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToDecimals(M(c.value), c.decimals).ToPlainText(), S(c.rounded)) << c.value;
        // The rounded value must show the same text as the raw value at the same decimals, so a
        // sum of rounded purchase values matches what each row displays.
        EXPECT_EQ(AmountText(RoundToDecimals(M(c.value), c.decimals), c.decimals), AmountText(M(c.value), c.decimals))
            << c.value;
    }
}

// StoredDay turns "dd.mm.yyyy" into the number yyyymmdd, so "31.12.2024" gives 20241231, after
// trimming blanks. Single-digit parts, other separators, a day or month of zero, month 13 and a
// day past the month's end all give 0.
TEST(EvaluationDays, StoredDatesAndPeriods)
{
    EXPECT_EQ(StoredDay(S("31.12.2024")), 20241231);
    EXPECT_EQ(StoredDay(S(" 01.02.2024 ")), 20240201);
    for (const char* bad : {"31.02.2024", "1.2.2024", "2024-01-01", "", "aa.bb.cccc", "00.01.2024", "01.13.2024"})
        EXPECT_EQ(StoredDay(S(bad)), 0) << bad;

    // The widgets' values carry a time of day; whole days are compared.
    const Period period = PeriodOf(platform::MakeDate(2024, 3, 1, 14, 30), platform::MakeDate(2024, 3, 31, 9, 0));
    // Both end days count although the pickers hold 14:30 and 9:00, because only the day part is
    // compared.
    EXPECT_TRUE(period.Contains(StoredDay(S("01.03.2024"))));
    EXPECT_TRUE(period.Contains(StoredDay(S("31.03.2024"))));
    EXPECT_FALSE(period.Contains(StoredDay(S("29.02.2024"))));
    EXPECT_FALSE(period.Contains(StoredDay(S("01.04.2024"))));
    // Day 0, the result of an unreadable date, lies in no period.
    EXPECT_FALSE(period.Contains(0));

    const Period leap = PeriodOf(platform::MakeDate(2024, 2, 29), platform::MakeDate(2024, 12, 31));
    // PreviousYear moves both ends back a year; 29 February, which 2023 lacks, becomes 28
    // February.
    const Period before = PreviousYear(leap);
    EXPECT_EQ(before.from, 20230228);
    EXPECT_EQ(before.to, 20231231);
}

// Feeds the date and amount pairs into one YearMonthTable and returns its rows. Each row holds the
// year, the year total and the twelve months, fourteen cells in all.
std::vector<QStringList> YearRows(std::initializer_list<std::pair<const char*, const char*>> adds)
{
    YearMonthTable table;
    for (const auto& [date, value] : adds)
        table.Add(S(date), M(value));
    return table.Rows();
}

TEST(EvaluationYearTable, AmountsAddUpExactlyBeforeTheCellIsRounded)
{
    const auto rows = YearRows({{"05.03.2024", "10.50"}, {"20.03.2024", "0.40"}});
    // Both dates fall in March 2024, so there is one row. Cell 1 is the year total and cell 1 plus
    // the month number is that month, so January is cell 2 and March is cell 4.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(0), S("2024"));
    EXPECT_EQ(rows[0].at(1), S("11"));
    EXPECT_EQ(rows[0].at(3 + 1), S("11")); // March: 10.90
    EXPECT_EQ(rows[0].at(2), S("0"));      // January
    EXPECT_EQ(rows[0].size(), 14);
}

TEST(EvaluationYearTable, NegativeMonthsShowButYearsWithoutTurnoverAreLeftOut)
{
    // The yearly sums are: 2023 is -5 + 20 = 15, 2022 is -7, 2021 is 4 - 4 = 0, and 2020 is 3.
    // Only years whose total is above zero get a row.
    const auto rows = YearRows({{"01.01.2023", "-5"},
                                {"01.05.2023", "20"},
                                {"01.06.2022", "-7"},
                                {"01.06.2021", "4"},
                                {"01.07.2021", "-4"},
                                {"01.01.2020", "3"}});
    ASSERT_EQ(rows.size(), 2u); // 2022 (negative) and 2021 (zero) are not listed
    EXPECT_EQ(rows[0].at(0), S("2023"));
    EXPECT_EQ(rows[0].at(1), S("15"));
    EXPECT_EQ(rows[0].at(2), S("-5"));
    EXPECT_EQ(rows[1].at(0), S("2020")); // newest first
}

TEST(EvaluationYearTable, UnreadableDatesAndYearsOutsideTheTableAreSkipped)
{
    YearMonthTable table;
    // Add returns false and records nothing for an unreadable date or for a year before 2000 or
    // after 2100; the years 2000 and 2100 themselves are accepted.
    for (const char* date : {"31.12.1999", "01.01.2101", "31.02.2024", "1.1.2024", "", "morgen"})
        EXPECT_FALSE(table.Add(S(date), M("100"))) << date;
    EXPECT_TRUE(table.Add(S("01.01.2000"), M("1")));
    EXPECT_TRUE(table.Add(S("31.12.2100"), M("2")));
    const auto rows = table.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(0), S("2100"));
    // Cell 13 is December, holding the 2 added on 31.12.2100.
    EXPECT_EQ(rows[0].at(13), S("2"));
    EXPECT_EQ(rows[1].at(0), S("2000"));
}

TEST(EvaluationYearTable, QuantitiesKeepTheirDecimalsUntilShown)
{
    // February sums 2.5 + 1.5 - 1 = 3 exactly before anything is shown; the year adds March's 3 to
    // make 6.
    const auto rows = YearRows({{"01.02.2024", "2.5"}, {"02.02.2024", "1.5"}, {"03.02.2024", "-1"}, {"01.03.2024", "3"}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at(3), S("3"));
    EXPECT_EQ(rows[0].at(1), S("6"));
}

TEST(EvaluationYearTable, ExactSumsRoundOnlyTheTexts)
{
    // Two months of 0.4 show 0 each; the year shows the rounded exact sum.
    auto rows = YearRows({{"01.01.2023", "0.4"}, {"01.02.2023", "0.4"}});
    ASSERT_EQ(rows.size(), 1u);
    // The cells are year total, January and February: the year's 0.8 rounds to 1, while each 0.4
    // rounds to 0.
    EXPECT_EQ(rows[0].mid(1, 3), QStringList({"1", "0", "0"}));
    rows = YearRows({{"01.01.2022", "2.5"}, {"01.02.2022", "3.5"}});
    // 2.5 and 3.5 round to even as 2 and 4, while the year shows their exact sum 6 rather than
    // adding the rounded cells.
    EXPECT_EQ(rows[0].mid(1, 3), QStringList({"6", "2", "4"}));
    rows = YearRows({{"15.03.2021", "0.3"}});
    ASSERT_EQ(rows.size(), 1u);
    // A total of 0.3 is above zero, so the year keeps its row although it shows 0.
    EXPECT_EQ(rows[0].at(1), S("0"));
    // An invoice and a cash sale of one month add up in one cell.
    rows = YearRows({{"01.03.2020", "12.50"}, {"31.03.2020", "7.25"}});
    // 12.50 + 7.25 = 19.75 in March, shown as 20.
    EXPECT_EQ(rows[0].at(4), S("20"));
}

TEST(EvaluationCells, MarginsWithoutABaseAreEmpty)
{
    // The cases fit a base of the first figure less the second and a cost of the third: (100 - 10
    // - 45) / 90 = 50 %. An empty second figure reads as 0. A base of zero or below, as 50 less
    // 100, leaves the cell empty.
    EXPECT_EQ(PositionMarginText(S("100"), S("10"), S("45")), S("50.00 %"));
    EXPECT_EQ(PositionMarginText(S("100,00"), S(""), S("40,5")), S("59.50 %"));
    EXPECT_EQ(PositionMarginText(S("0"), S("0"), S("5")), QString());
    EXPECT_EQ(PositionMarginText(S("50"), S("100"), S("5")), QString());
    // MarginPercentText takes turnover and cost: (100 - 81) / 100 = 19 %. Only a zero turnover
    // gives an empty text; a negative one still divides, so -10 and -5 give 50 %.
    EXPECT_EQ(MarginPercentText(M("100"), M("81")), S("19.00 %"));
    EXPECT_EQ(MarginPercentText(M("0"), M("5")), QString());
    EXPECT_EQ(MarginPercentText(M("-10"), M("-5")), S("50.00 %"));
}

TEST(EvaluationCells, DocumentListRowsByLayout)
{
    // The fields run: number, date, partner key, address, article, description, position number,
    // quantity, price, discount, total and purchase price.
    PositionRow row{S("R1"), S("01.02.2024"), S("K1"), S("Meier\r\nWien\nAT"), S("A1"), S("Schraube"),
                    S("1"), S("2"), S("10.00"), S("0"), S("20.00"), S("4.00")};
    // The article layout leaves out the article columns and shows the quantity with two decimals.
    // Its margin uses quantity times purchase price: (20 - 2 x 4) / 20 = 60 %. Address line
    // breaks, with or without a carriage return, become "  |  ".
    EXPECT_EQ(DocumentListCells(DocumentListLayout::Article, row, true, 2),
              QStringList({"R1", "01.02.2024", "K1", "Meier  |  Wien  |  AT", "2.00", "10.00", "0", "20.00", "4.00",
                           "60.00 %"}));
    // Purchase kinds: no purchase price, no margin.
    EXPECT_EQ(DocumentListCells(DocumentListLayout::Group, row, false, 0),
              QStringList({"R1", "01.02.2024", "K1", "Meier  |  Wien  |  AT", "A1", "Schraube", "2", "10.00", "0",
                           "20.00"}));
    // The partner layouts drop the partner key and address columns.
    EXPECT_EQ(DocumentListCells(DocumentListLayout::PartnerWithoutMargin, row, false, 0),
              QStringList({"R1", "01.02.2024", "A1", "Schraube", "2", "10.00", "0", "20.00"}));
    // A set article's component shows the cells up to the quantity only.
    row.positionNo = S("1.1");
    EXPECT_EQ(DocumentListCells(DocumentListLayout::PartnerWithMargin, row, true, 0),
              QStringList({"R1", "01.02.2024", "A1", "Schraube", "2"}));
    // The serial list puts the kind's caption first and shows the quantity with the single decimal
    // asked for.
    EXPECT_EQ(SerialDocumentCells(S("Rechnung"), row, 1),
              QStringList({"Rechnung", "R1", "01.02.2024", "K1", "Meier  |  Wien  |  AT", "2.0"}));
}

// Builds one input row from texts. The name, with hasName, is set only when given, so a row
// without one leaves the group's earlier name in place.
GroupInput Sale(const char* date, const char* group, const char* quantity, const char* amount, const char* ek,
                const char* name = nullptr)
{
    GroupInput row;
    row.date = S(date);
    row.group = S(group);
    row.quantity = S(quantity);
    row.amount = S(amount);
    row.purchasePrice = S(ek);
    if (name) {
        row.name = S(name);
        row.hasName = true;
    }
    return row;
}

TEST(EvaluationGroups, SalesBreakdownSumsQuantityTurnoverAndRoundedPurchaseValue)
{
    const Period period = PeriodOf(platform::MakeDate(2024, 1, 1), platform::MakeDate(2024, 1, 31));
    // Sales totals with purchase values rounded to two decimals; without a third argument an empty
    // group key is refused.
    GroupTotals groups(true, 2);
    EXPECT_TRUE(groups.Add(Sale("31.01.2024", "A1", "2", "100.00", "40,5", "Schraube"), period)); // "bis" day in
    // Add returns false for a row it does not count: one dated before the period, one with an
    // empty key or an unreadable date, or one whose hasGroup is false.
    EXPECT_FALSE(groups.Add(Sale("31.12.2023", "A1", "5", "500", "1"), period));                  // the day before "von"
    EXPECT_FALSE(groups.Add(Sale("15.01.2024", "", "1", "10", "1"), period));                     // no group value
    EXPECT_FALSE(groups.Add(Sale("kein Datum", "A1", "1", "10", "1"), period));
    // 0.333 x 1.5 = 0.4995 becomes 0.50 once rounded to two decimals; with a turnover of 0 the
    // margin cell stays empty.
    EXPECT_TRUE(groups.Add(Sale("01.01.2024", "A2", "1,5", "0", "0,333"), period));
    GroupInput noName = Sale("02.01.2024", "A1", "0", "0", "0");
    EXPECT_TRUE(groups.Add(noName, period)); // keeps the name "Schraube"
    GroupInput withoutColumn = Sale("02.01.2024", "A1", "9", "9", "9");
    withoutColumn.hasGroup = false;
    EXPECT_FALSE(groups.Add(withoutColumn, period));

    // Groups appear in the order of their first row. For A1 the purchase value is 40.5 x 2 = 81
    // and the margin (100 - 81) / 100 = 19 %. The second argument of Rows sets the quantity's
    // decimals.
    EXPECT_EQ(groups.Rows(GroupCells::S6, 2),
              std::vector<QStringList>({{"A1", "Schraube", "2.00", "100.00", "81.00", "19.00 %"},
                                        {"A2", "", "1.50", "0.00", "0.50", ""}}));
    EXPECT_EQ(groups.Rows(GroupCells::S4, 0)[0], QStringList({"A1", "100.00", "81.00", "19.00 %"}));
    // KeyWithMargin adds the absolute margin, 100 - 81 = 19.00, before the percentage.
    EXPECT_EQ(groups.Rows(GroupCells::KeyWithMargin, 0)[0], QStringList({"A1", "100.00", "81.00", "19.00", "19.00 %"}));
}

TEST(EvaluationGroups, PurchaseBreakdownAndEmptyKeys)
{
    const Period period = PeriodOf(platform::MakeDate(2024, 1, 1), platform::MakeDate(2024, 12, 31));
    // Purchase totals. The third argument keeps the empty key as a group of its own, listed last
    // because its first row came last.
    GroupTotals suppliers(false, 2, true);
    EXPECT_TRUE(suppliers.Add(Sale("01.06.2024", "L1", "3", "12,50", "", "Lieferant\nGmbH"), period));
    EXPECT_TRUE(suppliers.Add(Sale("02.06.2024", "L2", "1", "5", ""), period)); // a goods receipt: no address
    EXPECT_TRUE(suppliers.Add(Sale("02.06.2024", "", "1", "1", ""), period));
    EXPECT_EQ(suppliers.Rows(GroupCells::P3N, 0),
              std::vector<QStringList>({{"L1", "Lieferant  |  GmbH", "12.50"}, {"L2", "", "5.00"}, {"", "", "1.00"}}));
    // P4 adds the quantity, here shown with one decimal.
    EXPECT_EQ(suppliers.Rows(GroupCells::P4, 1)[0], QStringList({"L1", "Lieferant  |  GmbH", "3.0", "12.50"}));
}

TEST(EvaluationGroups, OverallArticleTabKeepsDecimalQuantities)
{
    const Period period = PeriodOf(platform::MakeDate(2024, 1, 1), platform::MakeDate(2024, 12, 31));
    GroupTotals articles(true, 2, true);
    articles.Add(Sale("01.06.2024", "A1", "2.5", "40", "10", "Hammer"), period);
    // The purchase value is 2.5 x 10 = 25, and the margin (40 - 25) / 40 = 37.5 %.
    EXPECT_EQ(articles.Rows(GroupCells::S6, 1)[0], QStringList({"A1", "Hammer", "2.5", "40.00", "25.00", "37.50 %"}));
}

// Rows summed apart by group number and put together give what counting
// them one after the other gives: groups in the order of their first rows,
// whatever order the sums come in, each with the name of its latest row,
// also where two numbers read as the same key; an empty key only where it
// is kept.
TEST(EvaluationGroups, SumsOfNumberedRowsCountAsTheRowsOneByOne)
{
    struct Row {
        int number;
        const char* key;
        const char* name;
        const char* quantity, *amount, *ek;
    };
    const Row rows[] = {
        {3, "B", "Zange", "2", "10.00", "0.125"},       {0, "A", "Hammer", "0.5", "3.10", "0.125"},
        {9, "", "Fracht", "1", "5.00", "0"},            {7, "A", "Hammer neu", "1", "-1.00", "0.005"},
        {3, "B", "Zange neu", "-1", "-5.00", "0.005"},  {0, "A", "Hammer alt", "3", "9.00", "2.345"},
        {7, "A", "Hammer neuer", "1", "1.00", "0.015"}, {9, "", "Porto", "1", "1.00", "0"},
    };
    const Period all{20240101, 20241231};
    // GroupFigures holds pointers to the key and name, so these live in static strings that
    // outlive the call. Each call overwrites them, so every result must be added before the next
    // call.
    const auto figures = [](const Row& row) {
        static QString key, name;
        key = S(row.key);
        name = S(row.name);
        GroupFigures f;
        f.day = 20240601;
        f.number = row.number;
        f.group = &key;
        f.name = &name;
        f.quantity = StoredNumber(S(row.quantity));
        f.amount = StoredNumber(S(row.amount));
        f.purchasePrice = StoredNumber(S(row.ek));
        return f;
    };
    // Each combination of purchase decimals and the empty-key rule is checked, since both the
    // rounding and a dropped empty key change the totals.
    for (const int decimals : {2, 0, 3}) {
        for (const bool keepEmptyKey : {true, false}) {
            SCOPED_TRACE(testing::Message() << decimals << " decimals, empty key kept " << keepEmptyKey);
            GroupTotals oneByOne(true, decimals, keepEmptyKey);
            for (const Row& row : rows)
                oneByOne.Add(figures(row), all);
            // The sums of each number, in another order than their first rows.
            std::vector<QString> keys, names;
            // Reserving room for all rows keeps push_back from moving the strings whose addresses
            // each NumberSums keeps in key and name.
            keys.reserve(std::size(rows));
            names.reserve(std::size(rows));
            std::vector<GroupTotals::NumberSums> sums;
            // The numbers go in an order unlike that of their first rows (3, 0, 9, 7), so AddSums
            // has to order the groups by first row on its own.
            for (const int number : {7, 9, 0, 3}) {
                GroupTotals::NumberSums s;
                s.number = number;
                bool first = true;
                for (std::size_t i = 0; i < std::size(rows); ++i) {
                    const Row& row = rows[i];
                    if (row.number != number)
                        continue;
                    keys.push_back(S(row.key));
                    names.push_back(S(row.name));
                    s.key = &keys.back();
                    s.name = &names.back();
                    // first and last are row indices: the first orders the group, the last picks
                    // the name of its latest row.
                    if (first)
                        s.first = i;
                    first = false;
                    s.last = i;
                    const GroupFigures f = figures(row);
                    s.quantity += f.quantity;
                    s.turnover += f.amount;
                    // The purchase value is rounded row by row, as Add rounds each row, so both
                    // paths give the same cost.
                    s.cost += RoundToDecimals(f.purchasePrice * f.quantity, decimals);
                }
                sums.push_back(s);
            }
            GroupTotals summed(true, decimals, keepEmptyKey);
            summed.AddSums(sums);
            EXPECT_EQ(summed.Rows(GroupCells::S6, 3), oneByOne.Rows(GroupCells::S6, 3));
            // Numbers 0 and 7 both carry key A and fold into one group; number 9's empty key forms
            // a group only where it is kept.
            ASSERT_EQ(summed.Groups().size(), keepEmptyKey ? 3U : 2U);
            EXPECT_EQ(summed.Groups()[0].key, S("B"));
            // B comes first because its first row is index 0, and its name comes from index 4, its
            // latest row.
            EXPECT_EQ(summed.Groups()[0].name, S("Zange neu"));
            // Index 6 is the latest A row; it lies under number 7, although number 0's sums are
            // added after number 7's.
            EXPECT_EQ(summed.Groups()[1].name, S("Hammer neuer"));
            for (std::size_t g = 0; g < summed.Groups().size(); ++g)
                EXPECT_EQ(summed.Groups()[g].cost, oneByOne.Groups()[g].cost) << g;
        }
    }
}

TEST(EvaluationGroups, ProductGroupComparisonWithThePreviousYear)
{
    const Period period = PeriodOf(platform::MakeDate(2024, 2, 29), platform::MakeDate(2024, 12, 31));
    ProductGroupComparison comparison({"WG1", "WG2", "WG3", "LEER"}, period, 2);
    comparison.Add(S("01.03.2024"), S("WG1"), S("2.5"), S("40"), S("10"));
    comparison.Add(S("28.02.2023"), S("WG1"), S("1"), S("20"), S("10")); // previous period starts on 28.02.
    comparison.Add(S("27.02.2023"), S("WG1"), S("1"), S("999"), S("1")); // before it
    comparison.Add(S("01.04.2024"), S("WG2"), S("1"), S("-30"), S("0"));  // a credit only
    comparison.Add(S("01.05.2024"), S("WG3"), S("1"), S("100"), S("0"));
    comparison.Add(S("01.05.2024"), S("FREMD"), S("1"), S("5"), S("0")); // not in the table: totals only
    const auto rows = comparison.Rows();
    // The rows are the total row plus the four table groups; the group outside the table adds to
    // the total but gets no row.
    ASSERT_EQ(rows.size(), 5u);
    // The cells are group, turnover, margin and margin share, the same three for the previous
    // period, then the changes in turnover and margin. The total is 40 - 30 + 100 + 5 = 115, less
    // a cost of 2.5 x 10 = 25 for a margin of 90, or 78.26 %. The previous period had 20 with a
    // margin of 10, so the changes are (115 - 20) / 20 = +475 % and (90 - 10) / 10 = +800 %.
    EXPECT_EQ(rows[0], QStringList({"GESAMT", "115.00", "90.00", "78.26%", "20.00", "10.00", "50.00%", "+475.00%",
                                    "+800.00%"}));
    // WG3, with the larger turnover, comes before WG1.
    EXPECT_EQ(rows[1].at(0), S("WG3"));
    EXPECT_EQ(rows[2], QStringList({"WG1", "40.00", "15.00", "37.50%", "20.00", "10.00", "50.00%", "+100.00%",
                                    "+50.00%"}));
    // Groups that sold nothing follow with their real figures, in table order;
    // a share of no turnover is a zero share like any other.
    EXPECT_EQ(rows[3], QStringList({"WG2", "-30.00", "-30.00", "0.00%", "0.00", "0.00", "0.00%", "0", "0"}));
    // A change against a previous figure of zero shows as "0".
    EXPECT_EQ(rows[4], QStringList({"LEER", "0.00", "0.00", "0.00%", "0.00", "0.00", "0.00%", "0", "0"}));
}

// Half cents and exact halves where binary doubles fell on the wrong side
// (the old result in the comment): the figures are exact decimals.
TEST(EvaluationFigures, HalfCentCasesFollowTheExactDecimal)
{
    // Year tables: three amounts summing to an exact half.
    EXPECT_EQ(YearRows({{"01.03.2024", "9.37"}, {"02.03.2024", "8.04"}, {"03.03.2024", "0.09"}})
                  .at(0)
                  .mid(1, 4),
              QStringList({"18", "0", "0", "18"})); // was 17
    // 8.14 + 1.48 + 0.88 = 10.50 exactly and rounds to even as 10. The case before sums to 17.50
    // and rounds to 18.
    EXPECT_EQ(YearRows({{"01.03.2024", "8.14"}, {"02.03.2024", "1.48"}, {"03.03.2024", "0.88"}})
                  .at(0)
                  .at(1),
              S("10")); // was 11
    // Shares round half away from zero: (8 - 0.23) / 8 = 97.125 % gives 97.13 %, (8 - 2.39) / 8 =
    // 70.125 % gives 70.13 %, and (8 - 8.23) / 8 = -2.875 % gives -2.88 %.
    const struct {
        const char* turnover;
        const char* cost;
        const char* margin;
    } margins[] = {
        {"8.00", "0.23", "97.13 %"}, // was 97.12 %
        {"8.00", "2.39", "70.13 %"}, // was 70.12 %
        {"-8.00", "-0.23", "97.13 %"},
        {"8.00", "8.23", "-2.88 %"},
    };
    for (const auto& c : margins) {
        EXPECT_EQ(MarginPercentText(M(c.turnover), M(c.cost)), S(c.margin)) << c.turnover << " " << c.cost;
        // Only positive turnovers go through PositionMarginText, which leaves the cell empty for a
        // base below zero.
        if (M(c.turnover).Sign() > 0) {
            EXPECT_EQ(PositionMarginText(S(c.turnover), S("0"), S(c.cost)), S(c.margin)) << c.turnover;
        }
    }
    // Comparison: the margin and the change against the previous year.
    const Period period = PeriodOf(platform::MakeDate(2024, 1, 1), platform::MakeDate(2024, 12, 31));
    ProductGroupComparison comparison({"WG1"}, period, 2);
    comparison.Add(S("01.03.2024"), S("WG1"), S("1"), S("0.23"), S("0"));
    comparison.Add(S("01.03.2023"), S("WG1"), S("1"), S("8.00"), S("0.23"));
    // This year has 0.23 at no cost, so 100 %; the previous year has 8.00 less 0.23, a margin of
    // 7.77. The changes are (0.23 - 8) / 8 = -97.125 %, shown as -97.13 %, and (0.23 - 7.77) /
    // 7.77, shown as -97.04 %.
    EXPECT_EQ(comparison.Rows().at(1), QStringList({"WG1", "0.23", "0.23", "100.00%", "8.00", "7.77", "97.13%",
                                                    "-97.13%", "-97.04%"})); // were 97.12% and -97.12%
    // A purchase value of EK x a quantity with decimals, rounded once.
    GroupTotals groups(true, 2);
    groups.Add(Sale("01.03.2024", "A1", "1.5", "8.00", "2.15"), period);
    // 2.15 x 1.5 = 3.225 is rounded once to 3.23, and (8 - 3.23) / 8 = 59.625 % gives 59.63 %.
    EXPECT_EQ(groups.Rows(GroupCells::S5, 1).at(0), QStringList({"A1", "1.5", "8.00", "3.23", "59.63 %"}));
}

TEST(EvaluationSerialNumbers, EachPairOnce)
{
    // Add returns true only for a serial number and article pair not seen before. The same number
    // under another article is a new pair, and an empty number is refused.
    SerialNumberHits hits;
    EXPECT_TRUE(hits.Add(S("SN1"), S("A1"), S("Bohrer")));
    EXPECT_FALSE(hits.Add(S("SN1"), S("A1"), S("Bohrer")));
    EXPECT_TRUE(hits.Add(S("SN1"), S("A2"), S("Säge")));
    EXPECT_FALSE(hits.Add(S(""), S("A1"), S("Bohrer")));
    EXPECT_EQ(hits.Rows().size(), 2u);
}

TEST(EvaluationMembers, EveryWindowNumbersItsControlsOnce)
{
    ASSERT_EQ(EvaluationMembers().size(), 6u);
    for (const EvaluationMemberInfo& m : EvaluationMembers()) {
        SCOPED_TRACE(m.title);
        // MemberOfWindow finds each member by its window number and points at that same entry of
        // EvaluationMembers().
        EXPECT_EQ(MemberOfWindow(m.window), &m);
        // A multiset keeps duplicates, so an offset used twice shows a count above one. The kind
        // options and every tab's controls are added to the fixed controls.
        std::multiset<int> offsets{EvalKeyLabel, EvalDescription, EvalFilterLabel1, EvalFilterLabel2, EvalFilterLabel3,
                                   EvalFromLabel, EvalToLabel,    EvalKey,          EvalFilter1,      EvalFilter2,
                                   EvalFilter3,   EvalFrom,       EvalTo,           EvalYearList,     EvalDocumentList,
                                   EvalTabPanel,  EvalThirdButton, EvalFilterButton, EvalCancelButton};
        if (m.searchCaption)
            offsets.insert(EvalSearch);
        for (size_t i = 0; i < m.kinds.size(); ++i)
            offsets.insert(EvalFirstKindOption + static_cast<int>(i));
        for (const EvaluationTab& tab : m.tabs)
            for (int offset : {tab.headingOffset, tab.fromLabelOffset, tab.fromOffset, tab.toLabelOffset, tab.toOffset,
                               tab.listOffset})
                offsets.insert(offset);
        for (int offset : offsets) {
            EXPECT_EQ(offsets.count(offset), 1u) << "offset " << offset;
            EXPECT_LT(offset, 100);
        }
        // The default kind option must map back to the member's default kind.
        EXPECT_TRUE(m.KindOfOption(m.DefaultKindOption()).has_value());
        EXPECT_EQ(*m.KindOfOption(m.DefaultKindOption()), m.defaultKind);
        EXPECT_GE(m.tabs.size(), 3u);
    }
    EXPECT_EQ(MemberInfo(EvaluationMember::Supplier).defaultKind, DocumentKind::IncomingInvoice);
    // A window number that belongs to no member gives nullptr.
    EXPECT_EQ(MemberOfWindow(3), nullptr);
}

} // namespace
