// The exact decimal type: half cents round away from zero on the decimal
// value, typed input is refused unless it is a number in range, and the
// arithmetic of positions (quantity x price, percentages) stays exact.
#include "platform/text/money.h"
#include "tests/support/money_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

using platform::Money;
using platform::Rounding;

namespace {

struct RoundCase {
    const char* value;
    int decimals;
    const char* expected;
};

class MoneyRounding : public testing::TestWithParam<RoundCase> {};

TEST_P(MoneyRounding, WritesHalfAwayFromZeroOnTheDecimalValue)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(M(c.value).ToText(c.decimals), QString::fromLatin1(c.expected)) << c.value;
    EXPECT_EQ(M(c.value).Round(c.decimals, Rounding::HalfAwayFromZero).ToText(c.decimals),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(HalfCents, MoneyRounding,
                         testing::Values(RoundCase{"0.285", 2, "0.29"},     // 1.50 at 19 %
                                         RoundCase{"0.735", 2, "0.74"},     // 10.50 at 7 %
                                         RoundCase{"0.225", 2, "0.23"},
                                         RoundCase{"2.675", 2, "2.68"},
                                         RoundCase{"-0.125", 2, "-0.13"},   // credit note
                                         RoundCase{"-0.285", 2, "-0.29"},   // storno
                                         RoundCase{"-0.004", 2, "0.00"},    // never "-0.00"
                                         RoundCase{"0.0049999", 2, "0.00"},
                                         RoundCase{"999999999999.995", 2, "1000000000000.00"},
                                         RoundCase{"-999999999999.994", 2, "-999999999999.99"},
                                         RoundCase{"12.5", 0, "13"},
                                         RoundCase{"-12.5", 0, "-13"},
                                         RoundCase{"1.23456", 4, "1.2346"},
                                         RoundCase{"7", 3, "7.000"},
                                         RoundCase{"", 2, "0.00"}));

TEST(Money, PositionAmountsOfHalfCentCasesAddUp)
{
    // net 1.50 at 19 %: VAT 0.285 -> 0.29, gross 1.79.
    const Money net = M("1.50");
    const Money vat = net.Percent(M("19")).Round(2, Rounding::HalfAwayFromZero);
    EXPECT_EQ(vat.ToText(2), QStringLiteral("0.29"));
    EXPECT_EQ((net + vat).ToText(2), QStringLiteral("1.79"));

    // 2.50 with 10 % discount at 10 % VAT: net 2.25, VAT 0.225 -> 0.23.
    const Money discounted = M("2.50") - M("2.50").Percent(M("10"));
    EXPECT_EQ(discounted.ToPlainText(), QStringLiteral("2.25"));
    EXPECT_EQ(discounted.Percent(M("10")).ToText(2), QStringLiteral("0.23"));

    // Quantities with decimals times prices are exact.
    EXPECT_EQ((M("3.333") * M("19.99")).ToPlainText(), QStringLiteral("66.62667"));
    EXPECT_EQ((M("-2") * M("0.145")).ToText(2), QStringLiteral("-0.29"));
}

TEST(Money, DivisionRoundsAtTheTwelfthDecimal)
{
    EXPECT_EQ((M("1") / M("3")).ToPlainText(), QStringLiteral("0.333333333333"));
    EXPECT_EQ((M("2") / M("3")).ToPlainText(), QStringLiteral("0.666666666667"));
    EXPECT_EQ((M("-2") / M("3")).ToPlainText(), QStringLiteral("-0.666666666667"));
    // Net of a gross 1.99 at 19 %, and back: 3 of them are 5.97 gross.
    const Money net = M("1.99") * M("100") / M("119");
    EXPECT_EQ((net * M("3") + (net * M("3")).Percent(M("19"))).ToText(2), QStringLiteral("5.97"));
    EXPECT_FALSE((M("1") / M("0")).IsValid());
}

TEST(Money, LargeValuesMultiplyWithoutLosingDigits)
{
    EXPECT_EQ((M("999999999999.99") * M("1000")).ToText(2), QStringLiteral("999999999999990.00"));
    EXPECT_EQ((M("123456789.123456") * M("0.000001")).ToPlainText(), QStringLiteral("123.456789123456"));
    // Beyond any sensible range the result is invalid, never a wrapped value.
    const Money huge = M("999999999999") * M("999999999999") * M("999999999999");
    EXPECT_FALSE(huge.IsValid());
    EXPECT_FALSE((huge + M("1")).IsValid());
    EXPECT_EQ(huge.ToText(2), QString());
}

// Factors whose digits need more than 128 bits together still multiply
// when the result fits; only a result beyond the range is invalid.
TEST(Money, ProductsBeyondOneHundredTwentyEightBitsThatFit)
{
    const Money x = M("100000000.000000000001");
    EXPECT_EQ((x * x).ToPlainText(), QStringLiteral("10000000000000000.0002"));
    EXPECT_EQ((x * -x).ToPlainText(), QStringLiteral("-10000000000000000.0002"));
    // 0.5 at the 13th decimal rounds away from zero.
    EXPECT_EQ((M("123456789012.000000000005") * M("0.1")).ToPlainText(), QStringLiteral("12345678901.200000000001"));
    const Money big = M("999999999999.999999999999");
    EXPECT_EQ((big * M("999999999999")).ToText(0), QStringLiteral("999999999998999999999999"));
    EXPECT_FALSE((big * big * M("10")).IsValid());
}

TEST(Money, MinorUnitsBeyondSixtyFourBitsAreNone)
{
    const Money big = M("999999999999") * M("999999999999");
    ASSERT_TRUE(big.IsValid());
    EXPECT_EQ(big.ToMinorUnits(0, Rounding::HalfAwayFromZero), std::nullopt);
    EXPECT_EQ((-big).ToMinorUnits(2, Rounding::HalfAwayFromZero), std::nullopt);
    EXPECT_EQ(Money::Invalid().ToMinorUnits(2, Rounding::HalfAwayFromZero), std::nullopt);
    EXPECT_EQ(M("9223372036854775.807").ToMinorUnits(3, Rounding::HalfAwayFromZero),
              std::optional<std::int64_t>(9223372036854775807LL));
}

struct ParseCase {
    const char* text;
    bool grouped;
    std::optional<const char*> expected; // plain text of the value
};

class MoneyParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(MoneyParsing, AcceptsNumbersOnly)
{
    const ParseCase& c = GetParam();
    const auto parsed = Money::Parse(QString::fromUtf8(c.text), c.grouped);
    if (!c.expected) {
        EXPECT_FALSE(parsed.has_value()) << c.text;
        return;
    }
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->ToPlainText(), QString::fromLatin1(*c.expected)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    TypedAndImported, MoneyParsing,
    testing::Values(ParseCase{"12", false, "12"}, ParseCase{" -3,5 ", false, "-3.5"},
                    ParseCase{".5", false, "0.5"}, ParseCase{"1.50", false, "1.5"},
                    ParseCase{"+7", false, "7"}, ParseCase{"95,50", false, "95.5"},
                    ParseCase{"1.234,56", false, std::nullopt}, ParseCase{"1.234,56", true, "1234.56"},
                    ParseCase{"1,234.56", true, "1234.56"}, ParseCase{"1 234,56", true, "1234.56"},
                    ParseCase{"1.234.567", true, "1234567"}, ParseCase{"12.34.5", true, std::nullopt},
                    ParseCase{"1e308", false, std::nullopt}, ParseCase{"NaN", false, std::nullopt},
                    ParseCase{"inf", false, std::nullopt}, ParseCase{"0x10", false, std::nullopt},
                    ParseCase{"12abc", false, std::nullopt}, ParseCase{"", false, std::nullopt},
                    ParseCase{"-", false, std::nullopt}, ParseCase{".", false, std::nullopt},
                    ParseCase{"999999999999.99", false, "999999999999.99"},
                    ParseCase{"1000000000000", false, std::nullopt}));

// A stored text (and a list cell sorted as an amount) reads its longest
// leading number; junk reads 0.
TEST(Money, StoredTextsReadTheLongestLeadingNumber)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1,5", "1.5"},     {"1.5", "1.5"},       {"  -2.75abc", "-2.75"}, {"\t7", "7"},
        {"+3", "3"},        {".5", "0.5"},        {"-,25", "-0.25"},       {"5.", "5"},
        {"12 34", "12"},    {"1.234,5", "1.234"}, {"2e3", "2"},            {"0x1A", "0"},
        {"19,99 EUR", "19.99"}, {"007.50", "7.5"}, {"  7.5 EUR", "7.5"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(M(text).ToPlainText(), QString::fromLatin1(expected)) << text;
    for (const char* junk : {"", "   ", "abc", "-", "+", ".", "-.", "- 5", "inf", "nan", "infinity", "€5", "EUR 5"})
        EXPECT_TRUE(M(junk).IsZero()) << junk;
    EXPECT_EQ(Money::ReadStoredPointOnly(QStringLiteral("19,5")).ToPlainText(), QStringLiteral("19"));
    EXPECT_EQ(Money::ReadStoredPointOnly(QStringLiteral(",5")).ToPlainText(), QStringLiteral("0"));
    // Signs, bare decimals, the 13th decimal rounding half away from zero,
    // and magnitudes beyond the range, read digit by digit.
    const struct {
        const char* text;
        const char* value;
    } edges[] = {{"+4", "4"},
                 {"-,25", "-0.25"},
                 {"\t-0", "0"},
                 {"-", "0"},
                 {".", "0"},
                 {"007.100", "7.1"},
                 {"0.0000000000005", "0.000000000001"},
                 {"-0.0000000000004999", "0"},
                 {"1.99999999999951", "2"},
                 {"123456789012345678901234", "123456789012345678901234"},
                 {"1234567890123456789012345", ""}};
    for (const auto& c : edges)
        EXPECT_EQ(M(c.text).ToPlainText(), QString::fromLatin1(c.value)) << c.text;
}

TEST(Money, MinorUnitsAndComparison)
{
    EXPECT_EQ(M("12.345").ToMinorUnits(2, Rounding::HalfAwayFromZero), 1235);
    EXPECT_EQ(M("-12.345").ToMinorUnits(2, Rounding::HalfAwayFromZero), -1235);
    EXPECT_EQ(Money::FromMinorUnits(1234, 2), M("12.34"));
    EXPECT_LT(M("0.1"), M("0.10000000001"));
    EXPECT_EQ(M("0.10"), M("0.1"));
    EXPECT_TRUE(M("1.20").HasAtMostDecimals(1));
    EXPECT_FALSE(M("1.25").HasAtMostDecimals(1));
}

} // namespace

// A stored figure written again keeps at least the decimals set and every
// further one it holds, never more than it holds beyond them.
TEST(Money, WrittenKeepingItsDecimals)
{
    const struct {
        const char* value;
        int decimals;
        const char* text;
    } cases[] = {{"1.99", 0, "1.99"}, {"2", 0, "2"}, {"2.5", 2, "2.50"}, {"-0.125", 1, "-0.125"},
                 {"7", -1, "7"},      {"0.000000000001", 0, "0.000000000001"}, {"3.10", 20, "3.100000000000"}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::Money::ReadStored(QString::fromLatin1(c.value)).ToTextKeeping(c.decimals),
                  QString::fromLatin1(c.text))
            << c.value << " at " << c.decimals;
}
