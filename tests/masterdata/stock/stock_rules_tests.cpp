// The stock rules without a window: quantities, transfer checks, the
// minimum warning, the count list, the stocktaking plan and the
// goods-receipt amounts.
#include "app/loop/stock/goods_receipt_booking.h"
#include "app/masterdata/stock/stock_rules.h"
#include "tests/support/money_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::stock;

TEST(StockRules, Quantities)
{
    const struct {
        const char* text;
        std::optional<Money> value;
    } cases[] = {{"2,5", M("2.5")},        {" 3 ", M("3")},         {"-1", M("-1")},         {"abc", std::nullopt},
                 {"", std::nullopt},       {"1.5x", std::nullopt},  {"1e400", std::nullopt}, {"1e2", std::nullopt},
                 {"NaN", std::nullopt},    {"0.1", M("0.1")},       {"1234567890123", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseQuantity(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_TRUE(ReadFigure(QStringLiteral("kein Bestand")).IsZero());
    EXPECT_EQ(FormatQuantity(M("-0.001"), 2), QStringLiteral("0.00"));
    EXPECT_EQ(FormatQuantity(M("2.5"), 0), QStringLiteral("3"));
    EXPECT_EQ(FormatQuantity(M("3"), 2), QStringLiteral("3.00"));
    // Half away from zero on the exact value (1.005 is 1.00499... as a double).
    EXPECT_EQ(FormatQuantity(M("1.005"), 2), QStringLiteral("1.01"));
    EXPECT_EQ(FormatQuantity(M("-1.005"), 2), QStringLiteral("-1.01"));
    EXPECT_EQ(FormatQuantity(M("0.1") + M("0.2"), 17), QStringLiteral("0.3000000000"));
}

TEST(StockRules, SignedDifference)
{
    EXPECT_EQ(SignedDifference(M("7"), M("5"), 2), QStringLiteral("+2.00"));
    EXPECT_EQ(SignedDifference(M("5"), M("5"), 2), QStringLiteral("0.00"));
    EXPECT_EQ(SignedDifference(M("3"), M("5"), 2), QStringLiteral("-2.00"));
    EXPECT_EQ(SignedDifference(M("5.001"), M("5"), 2), QStringLiteral("0.00"));
    EXPECT_EQ(SignedDifference(M("5.005"), M("5"), 2), QStringLiteral("+0.01"));
    // A target stored while more decimals were set keeps its digits.
    EXPECT_EQ(SignedDifference(M("3"), M("2.5"), 0), QStringLiteral("+0.5"));
}

TEST(StockRules, TransferChecks)
{
    const QStringList places{QStringLiteral("L1"), QStringLiteral("L2")};
    const struct {
        const char *source, *target;
        TransferRefusal refusal;
    } cases[] = {
        {"L1", "L2", TransferRefusal::None},
        {"L1", "Neu", TransferRefusal::None},
        {"L1", "L1", TransferRefusal::SamePlace},
        {"", "", TransferRefusal::SamePlace},
        {"L1", "", TransferRefusal::NoTarget},
        {"L1", "  ", TransferRefusal::NoTarget},
        {"", "L2", TransferRefusal::UnknownSource},
        {"L9", "L2", TransferRefusal::UnknownSource},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckTransfer(QString::fromUtf8(c.source), QString::fromUtf8(c.target), places), c.refusal)
            << c.source << " " << c.target;
    EXPECT_EQ(TransferRefusalText(TransferRefusal::SamePlace),
              QStringLiteral("Fehler bei Umbuchung: Identische Lagerplätze ausgewählt!"));
}

TEST(StockRules, MinimumWarning)
{
    EXPECT_TRUE(FallsBelowMinimum(QStringLiteral("10"), M("12"), M("7")));
    EXPECT_FALSE(FallsBelowMinimum(QStringLiteral("10"), M("8"), M("3")));   // below before
    EXPECT_FALSE(FallsBelowMinimum(QStringLiteral("10"), M("12"), M("10"))); // at the minimum
    EXPECT_FALSE(FallsBelowMinimum(QStringLiteral("0.3"), M("0.5"), M("0.1") + M("0.2"))); // exactly at it
    EXPECT_FALSE(FallsBelowMinimum(QString(), M("12"), M("-5")));
    EXPECT_FALSE(FallsBelowMinimum(QStringLiteral("kein Bestand"), M("1"), M("-5")));
}

TEST(StockRules, CountListPerArticleWithThePreferredPlaceFirst)
{
    const std::vector<CountArticle> articles{
        {"A1", "Schraube", "L1", "9", "1,5", ""},
        {"B1", "Mutter", "", "4", "2", ""},
        {"C1", "Dienst", "", "0", "", "kein Bestand"},
        {"D1", "Ohne Platzzeile", "P", "7", "", ""},
    };
    const std::vector<PlaceStock> places{{"A1", "L2", "3"}, {"B1", "X", "1"}, {"A1", "L1", "5"}, {"A1", "L3", "1"}};
    const std::vector<CountRow> rows = BuildCountList(articles, places, 2, 2);
    ASSERT_EQ(rows.size(), 5u);
    auto brief = [](const CountRow& r) { return r.article + "/" + r.place + "/" + r.target + "/" + r.value; };
    EXPECT_EQ(brief(rows[0]), QStringLiteral("A1/L1/5.00/1.50"));
    // Without a preferred place an article that has places is counted at
    // them, its first place leading.
    EXPECT_EQ(brief(rows[1]), QStringLiteral("B1/X/1.00/2.00"));
    // A preferred place without a row keeps the article's stock.
    EXPECT_EQ(brief(rows[2]), QStringLiteral("D1/P/7.00/0.00"));
    EXPECT_EQ(brief(rows[3]), QStringLiteral("A1/L2/3.00/1.50"));
    EXPECT_EQ(brief(rows[4]), QStringLiteral("A1/L3/1.00/1.50"));
}

// What moved since a count list was made: a counted place whose target
// moved, a place that vanished (also the row of an article counted as a
// whole that now keeps places) and one that appeared; an article without a
// count is left alone, whatever its places do.
TEST(StockRules, PlacesThatAppearedOrVanishedCountAsMovedStock)
{
    const auto row = [](const char* article, const char* place, const char* target, const char* counted) {
        return CountRow{article, "", place, target, counted, "", ""};
    };
    const std::vector<CountRow> list{row("A1", "L1", "5", "7"), row("A1", "L2", "3", ""), row("B1", "", "4", "6"),
                                     row("C1", "", "2", "")};
    const std::vector<CountRow> now{row("A1", "L1", "4", ""), row("B1", "R1", "5", ""), row("C1", "P", "2", ""),
                                    row("A1", "L9", "1", "")};
    using P = PlaceChange;
    const std::vector<MovedCount> expected{
        {"A1", "L1", "5.00", "4.00", "7.00", "+2.00", "+3.00", P::Same},
        {"A1", "L2", "3.00", "", "", "", "", P::Vanished},
        {"B1", "", "4.00", "", "6.00", "+2.00", "", P::Vanished},
        {"B1", "R1", "", "5.00", "", "", "", P::Appeared},
        {"A1", "L9", "", "1.00", "", "", "", P::Appeared},
    };
    EXPECT_EQ(StockMovedSinceList(list, now, 2), expected);
}

TEST(StockRules, StocktakingPlanGroupsByArticleWhateverTheOrder)
{
    // As a list sorted by a column shows them: A1's rows apart.
    const std::vector<CountRow> rows{
        {"A1", "S", "L3", "1.00", "", "", "10.00"},
        {"B1", "M", "", "4.00", "3", "-1.00", "2.00"},
        {"A1", "S", "L1", "5.00", "7", "+2.00", "10.00"},
        {"A1", "S", "L2", "3.00", "2.5", "-0.50", "10.00"},
    };
    const std::vector<ArticleStocktaking> plan = PlanStocktaking(rows, 2);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].article, QStringLiteral("A1"));
    EXPECT_EQ(plan[0].difference, M("1.5"));
    ASSERT_EQ(plan[0].countedPlaces.size(), 2u); // L3 not counted: it keeps its stock
    EXPECT_EQ(plan[0].countedPlaces[0].place, QStringLiteral("L1"));
    EXPECT_EQ(plan[0].countedPlaces[1].counted, QStringLiteral("2.50"));
    EXPECT_EQ(plan[0].stockAfter, M("10.5"));
    EXPECT_EQ(plan[1].difference, M("-1"));
    EXPECT_EQ(UncountedRows(rows).size(), 1u);
    EXPECT_EQ(StockValue(QStringLiteral("10"), M("2.5"), 2), QStringLiteral("25.00"));
    // The value of 0.5 at 0.01 is 0.005: half a cent rounds up, as an exact decimal.
    EXPECT_EQ(StockValue(QStringLiteral("0.01"), M("0.5"), 2), QStringLiteral("0.01"));
    EXPECT_EQ(StockValue(QStringLiteral("1.15"), M("3"), 1), QStringLiteral("3.5"));
}

TEST(StockRules, GoodsReceiptAmountsAndStatus)
{
    using vendrana::loop::receipt::ReceiptRowAmounts;
    const vendrana::loop::receipt::RowAmounts a = ReceiptRowAmounts(QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("5"),
                                                          QStringLiteral("2"), QStringLiteral("20"), 2);
    EXPECT_EQ(a.price, QStringLiteral("10.00"));
    EXPECT_EQ(a.net, QStringLiteral("17.10"));
    EXPECT_EQ(a.vat, QStringLiteral("3.42"));
    EXPECT_EQ(a.gross, QStringLiteral("20.52"));
    // 1.50 at 19 %: VAT 0.285 is a half cent and rounds up.
    const vendrana::loop::receipt::RowAmounts half = ReceiptRowAmounts(QStringLiteral("1.50"), QString(), QString(),
                                                             QStringLiteral("1"), QStringLiteral("19"), 2);
    EXPECT_EQ(half.vat, QStringLiteral("0.29"));
    EXPECT_EQ(half.gross, QStringLiteral("1.79"));
    // A quantity keeps every decimal it was listed with: 0.125 x 8.00.
    EXPECT_EQ(ReceiptRowAmounts(QStringLiteral("8.00"), QString(), QString(), QStringLiteral("0.125"),
                                QStringLiteral("20"), 2)
                  .net,
              QStringLiteral("1.00"));
    EXPECT_EQ(OutstandingQuantity(QStringLiteral("10"), QStringLiteral("4")), M("6"));
    EXPECT_EQ(OutstandingQuantity(QStringLiteral("2,5"), QStringLiteral("1")), M("1.5"));
    EXPECT_TRUE(OutstandingQuantity(QStringLiteral("0.3"), QStringLiteral("0.30")).IsZero());
    EXPECT_EQ(OrderStatusAfter(Money(), M("10")), QStringLiteral("erledigt"));
    EXPECT_EQ(OrderStatusAfter(M("2"), M("8")), QStringLiteral("teilgeliefert"));
    EXPECT_EQ(OrderStatusAfter(M("10"), Money()), QStringLiteral("offen"));
    EXPECT_EQ(NextMainPosition({"1", "2", "3", "3.1", "3.2"}), 4);
    EXPECT_EQ(NextMainPosition({}), 1);
    EXPECT_EQ(ComponentShare(QStringLiteral("6"), QStringLiteral("2"), M("1"), 2), QStringLiteral("3.00"));
    // 1 of 3 open sets with one component per set: exactly 1, not 0.99999...
    EXPECT_EQ(ComponentShare(QStringLiteral("3"), QStringLiteral("3"), M("1"), 6), QStringLiteral("1.000000"));
}

TEST(StockRules, OrderNeed)
{
    EXPECT_EQ(OrderNeed(QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")), M("5"));
    EXPECT_LE(OrderNeed(QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("2")).Sign(), 0);
    EXPECT_LE(OrderNeed(QStringLiteral("kein Bestand"), QStringLiteral("0"), QString(), QString()).Sign(), 0);
    // Exactly covered (0.3 = 0.1 + 0.2) proposes nothing.
    EXPECT_TRUE(OrderNeed(QStringLiteral("0.3"), QStringLiteral("0.1"), QStringLiteral("0.2"), QString()).IsZero());
}

TEST(StockRules, PrintedTexts)
{
    EXPECT_EQ(ReadJournalDate(QStringLiteral("05.01.2026")), QDate(2026, 1, 5));
    EXPECT_EQ(ReadJournalDate(QStringLiteral("5.1.2026")), QDate(2026, 1, 5));
    EXPECT_FALSE(ReadJournalDate(QStringLiteral("2026-01-05")).isValid());
    EXPECT_EQ(OneLine(QStringLiteral("a\r\nb\nc"), 100), QStringLiteral("a  |  b  |  c"));
    EXPECT_EQ(OneLine(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(FirstLine(QStringLiteral("Erste\r\nZweite"), 45), QStringLiteral("Erste"));
}

} // namespace
