// Rules of the touch till: the pad, key pages, amounts, settlement, VAT
// lines, receipt texts and the small-screen layout.
#include "app/base/field_rules.h"
#include "app/pos/till_rules.h"
#include "tests/support/money_text.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;

// The amount tendered as the till takes it: the digits read by the cash
// amount's statement, nothing typed pays the total.
std::optional<Money> Tendered(const char* digits)
{
    // An empty string yields no value at all rather than a zero, so PlanPayment treats nothing as
    // tendered; the "exact cash" and "card alone" cases below depend on this to settle at the full
    // total.
    if (QString::fromLatin1(digits).isEmpty())
        return std::nullopt;
    // The digits go through the same pad rule and two fixed decimals as the cash amount field, so
    // "2000" reads as 20.00, the same scaling ScaleTypedNumber shows.
    const vendrana::FieldReading reading = vendrana::ReadPadDigits(
        QString::fromLatin1(digits), vendrana::RuleOf("Barzahlung", "Zahlungsbetrag"), vendrana::FieldDecimals{2, 2});
    // If the rule rejects the digits, the test fails here with the digits named, but the function
    // still goes on and returns whatever the reading holds.
    EXPECT_TRUE(reading.Taken()) << digits;
    return reading.value;
}

TEST(TillRules, TypedNumbersAreScaledByTheirDecimals)
{
    const struct {
        const char* digits;
        int decimals;
        const char* expected;
    } cases[] = {
        {"150", 2, "1.50"}, {"5", 2, "0.05"},   {"", 2, "0.00"},  {"0007", 0, "7"},   {"", 0, "0"},
        {"2000", 2, "20.00"}, {"123456789012345678901234", 2, "1234567890123456789012.34"}, {"1500", 3, "1.500"},
    };
    // Typed digits fill from the right: "5" at two decimals becomes 0.05, and an empty entry gives
    // all zeros. The 24-digit case checks that every digit survives, with no rounding or overflow.
    for (const auto& c : cases)
        EXPECT_EQ(ScaleTypedNumber(QString::fromLatin1(c.digits), c.decimals), QString::fromLatin1(c.expected))
            << c.digits << " / " << c.decimals;
}

TEST(TillRules, KeyPagesWrapAtBothEnds)
{
    // 60 rows: pages start at 0, 25 and 50.
    EXPECT_EQ(NextKeyPage(0, 60), 25);
    // Pages hold 25 rows each, so 60 rows give pages starting at 0, 25 and 50.
    EXPECT_EQ(NextKeyPage(25, 60), 50);
    // From the last page, Next wraps round to the first.
    EXPECT_EQ(NextKeyPage(50, 60), 0);
    EXPECT_EQ(PreviousKeyPage(0, 60), 50);
    EXPECT_EQ(PreviousKeyPage(50, 60), 25);
    // Exactly 50 rows: two pages.
    EXPECT_EQ(NextKeyPage(25, 50), 0);
    // With exactly 50 rows there is no page at 50, so going back from 0 lands on 25.
    EXPECT_EQ(PreviousKeyPage(0, 50), 25);
    // No rows at all.
    EXPECT_EQ(NextKeyPage(0, 0), 0);
    // With no rows, both directions stay at 0 instead of wrapping to a negative start.
    EXPECT_EQ(PreviousKeyPage(0, 0), 0);
}

TEST(TillRules, KeysShowTheRowOfTheirNumberAndGapsStayBlank)
{
    // Stored out of order, with a gap at 3 and a row of the next page.
    const std::vector<KeyRow> rows = {
        {QStringLiteral("2"), QStringLiteral("A2"), QStringLiteral("Zwei"), QStringLiteral("255"), QStringLiteral("65280")},
        {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("Eins"), QString(), QString()},
        {QStringLiteral("4"), QString(), QStringLiteral("Vier"), QStringLiteral("12abc"), QStringLiteral("x")},
        {QStringLiteral("26"), QStringLiteral("A26"), QStringLiteral("Sechsundzwanzig"), QString(), QString()},
    };
    // Slots are filled by each row's key number relative to the page start, not by storage order:
    // row "2" lands in slot 1 although it is stored first, and row "26" appears only on the page
    // starting at 25.
    const auto first = KeyFacesOfPage(rows, 0);
    ASSERT_TRUE(first[0] && first[1] && first[3]);
    EXPECT_EQ(first[0]->caption, QStringLiteral("Eins"));
    // A missing colour falls back to 211 in each of the three bytes, packed as low + 256 × middle
    // + 65536 × high.
    EXPECT_EQ(first[0]->backColour, 211 + 256 * 211 + 65536 * 211); // light grey
    EXPECT_EQ(first[0]->textColour, 0);                             // black
    EXPECT_EQ(first[1]->caption, QStringLiteral("Zwei"));
    EXPECT_EQ(first[1]->backColour, 255);
    EXPECT_EQ(first[1]->textColour, 65280);
    EXPECT_FALSE(first[2]); // gap: blank
    // "12abc" keeps its leading 12, while "x" has no leading digits and gives 0.
    EXPECT_EQ(first[3]->backColour, 12); // read up to the first non-digit
    EXPECT_EQ(first[3]->textColour, 0);
    for (size_t k = 4; k < 25; ++k)
        EXPECT_FALSE(first[k]) << k;
    const auto second = KeyFacesOfPage(rows, 25);
    ASSERT_TRUE(second[0]);
    EXPECT_EQ(second[0]->caption, QStringLiteral("Sechsundzwanzig"));
}

TEST(TillRules, TheGrossPriceOfTheTill)
{
    // The till's gross price: net plus VAT, to the cent, half away from zero.
    EXPECT_EQ(TillGrossPrice(QStringLiteral("10.25"), QStringLiteral("20"), 2), QStringLiteral("12.30"));
    // 0.8333 × 1.20 = 0.99996, which rounds up to 1.00.
    EXPECT_EQ(TillGrossPrice(QStringLiteral("0.8333"), QStringLiteral("20"), 2), QStringLiteral("1.00"));
    // 1.50 × 1.19 = 1.785 exactly, and the half rounds away from zero to 1.79.
    EXPECT_EQ(TillGrossPrice(QStringLiteral("1.50"), QStringLiteral("19"), 2), QStringLiteral("1.79"));
    // 2.25 × 1.10 = 2.475, which likewise rounds up to 2.48.
    EXPECT_EQ(TillGrossPrice(QStringLiteral("2.25"), QStringLiteral("10"), 2), QStringLiteral("2.48"));
}

TEST(TillRules, SettlementAndWhatEntersTheDrawer)
{
    const struct {
        const char* name;
        const char* typed;
        const char* firstKind;
        const char* restKind;
        Settlement settlement;
        const char *firstAmount, *secondAmount, *cash, *printedFirst;
        const char* secondKind;
        bool secondRow;
    } cases[] = {
        {"exact cash", "", "BAR", "", Settlement::Exact, "12.30", "0", "12.30", "12.30", "", false},
        {"cash with change", "2000", "BAR", "", Settlement::Change, "12.30", "7.70", "12.30", "20.00", "Rückgeld", false},
        {"cash and rest by card", "1000", "BAR", "MAESTRO", Settlement::Rest, "10.00", "2.30", "10.00", "10.00", "MAESTRO", true},
        {"card and rest in cash", "1000", "MAESTRO", "BAR", Settlement::Rest, "10.00", "2.30", "2.30", "10.00", "BAR", true},
        {"card alone", "", "MAESTRO", "", Settlement::Exact, "12.30", "0", "0", "12.30", "", false},
        {"typed equal to the total", "1230", "KREDITKARTE", "", Settlement::Exact, "12.30", "0", "0", "12.30", "", false},
    };
    // Each case pays a total of 12.30. For example, "cash with change" tenders 20.00: the printed
    // first amount is 20.00, the change 7.70 goes in the second amount, and the drawer takes
    // 12.30. In "card and rest in cash", only the 2.30 rest enters the drawer.
    for (const auto& c : cases) {
        const PaymentPlan plan = PlanPayment(Tendered(c.typed), QStringLiteral("12.30"), 2);
        EXPECT_EQ(plan.settlement, c.settlement) << c.name;
        const CashBooking b = BookingFor(plan, QString::fromLatin1(c.firstKind), QString::fromLatin1(c.restKind));
        EXPECT_EQ(b.firstAmount, M(c.firstAmount)) << c.name;
        EXPECT_EQ(b.secondAmount, M(c.secondAmount)) << c.name;
        EXPECT_EQ(b.cash, M(c.cash)) << c.name;
        EXPECT_EQ(b.printedFirst, M(c.printedFirst)) << c.name;
        EXPECT_EQ(b.secondKind, QString::fromUtf8(c.secondKind)) << c.name;
        EXPECT_EQ(b.secondRow, c.secondRow) << c.name;
    }
    // Change is given in cash only.
    const PaymentPlan over = PlanPayment(Tendered("2000"), QStringLiteral("5.50"), 2);
    // 20.00 tendered against 5.50 leaves a surplus, which a card kind may not pay; cash may, since
    // cash gives change.
    EXPECT_TRUE(CardPaysMoreThanTotal(over, KindMaestro));
    EXPECT_TRUE(CardPaysMoreThanTotal(over, KindCreditCard));
    EXPECT_FALSE(CardPaysMoreThanTotal(over, KindCash));
    const PaymentPlan under = PlanPayment(Tendered("500"), QStringLiteral("5.50"), 2);
    EXPECT_FALSE(CardPaysMoreThanTotal(under, KindMaestro));
}

TEST(TillRules, VatLinesByRateInAscendingOrderForAnyRate)
{
    const std::map<Money, RateSums> sums = {
        {VatRate(QStringLiteral("20")), {M("100.00"), M("20.00")}},
        {VatRate(QStringLiteral("10")), {M("50.00"), M("5.00")}},
        {VatRate(QStringLiteral("0")), {M("0"), M("0")}},
        {VatRate(QStringLiteral("62,5")), {M("8.00"), M("5.00")}},
    };
    const std::vector<VatLine> lines = VatLines(sums, 2);
    // The 0 % rate has zero sums and is dropped. "62,5" is read with a comma and prints as 62.50
    // %. Lines come out in ascending rate order because the map is keyed by rate.
    ASSERT_EQ(lines.size(), 3u); // a rate without sums prints nothing
    EXPECT_EQ(lines[0].rateText, QStringLiteral("10.00 %"));
    EXPECT_EQ(lines[0].net, QStringLiteral("50.00"));
    EXPECT_EQ(lines[0].vat, QStringLiteral("5.00"));
    EXPECT_EQ(lines[1].rateText, QStringLiteral("20.00 %"));
    EXPECT_EQ(lines[1].vat, QStringLiteral("20.00"));
    EXPECT_EQ(lines[2].rateText, QStringLiteral("62.50 %"));
    EXPECT_EQ(lines[2].vat, QStringLiteral("5.00"));
}

TEST(TillRules, ReceiptTexts)
{
    // Each line break, CRLF or LF alike, becomes a single space before the cut. "Zeile eins Zeile
    // zwei und noch" is exactly 30 characters.
    EXPECT_EQ(ReceiptDescription(QStringLiteral("Zeile eins\r\nZeile zwei\nund noch viel mehr Text")),
              QStringLiteral("Zeile eins Zeile zwei und noch"));
    EXPECT_EQ(ReceiptDescription(QString(45, QLatin1Char('x'))).size(), 30);
    EXPECT_EQ(ReceiptDiscount(QStringLiteral("10")), QStringLiteral("-10%"));
    EXPECT_EQ(ReceiptDiscount(QStringLiteral("0")), QString());
    EXPECT_EQ(ReceiptDiscount(QString()), QString());
    // The parts are joined with CRLF, the empty second line is kept as a blank line, and the third
    // and fourth parts are joined by a hyphen, giving "A-1010".
    EXPECT_EQ(TouchAddressBlock(QStringLiteral("Hans"), QString(), QStringLiteral("Gasse 1"), QStringLiteral("A"),
                                QStringLiteral("1010"), QStringLiteral("Wien")),
              QStringLiteral("Hans\r\n\r\nGasse 1\r\nA-1010 Wien"));
    EXPECT_TRUE(HasTillRight(QStringLiteral("00000001")));
    EXPECT_FALSE(HasTillRight(QStringLiteral("11111110")));
    // A seven-character string fails even though it ends in 1, while "11111110" fails on its
    // eighth character, so both the length and that character matter.
    EXPECT_FALSE(HasTillRight(QStringLiteral("1111111")));
}

TEST(TillRules, TheUnitGrossPricePrintedAndVoided)
{
    const struct {
        const char* name;
        ReceiptPriceFigures row; // Preis, Mwst, Menge, Rabatt, Rabatt2, Brutto
        const char* printed;
        const char* voided;
    } cases[] = {
        // Gross-priced: the unit gross the position came from, not the net
        // price to the cent plus VAT (0.03 at 19 % has the net 0.03, whose
        // gross would print 0.04).
        {"3 x 1.99 at 19 %", {"1.67", "19", "3", "", "", "5.97"}, "1.99", "1.99"},
        {"3 x 1.00 at 20 %", {"0.83", "20", "3", "", "", "3.00"}, "1.00", "1"},
        {"7 x 0.03 at 19 %", {"0.03", "19", "7", "", "", "0.21"}, "0.03", "0.03"},
        {"2 x 2.75 less 10 %", {"2.50", "10", "2", "10", "", "4.95"}, "2.75", "2.75"},
        {"a storno position", {"1.67", "19", "-3", "", "", "-5.97"}, "1.99", "1.99"},
        // Below one piece the gross does not tell the unit price: Preis plus VAT.
        {"half a piece", {"10.25", "20", "0.5", "", "", "6.15"}, "12.30", "12.3"},
        // A net-priced position whose gross is not a multiple of a unit gross.
        {"net priced", {"1.50", "19", "3", "", "", "5.36"}, "1.79", "1.786666666667"},
        {"free", {"5.00", "20", "1", "100", "", "0.00"}, "6.00", "6.00"},
    };
    for (const auto& c : cases) {
        // The printed price is the gross divided by the quantity where that works: 5.97 / 3 =
        // 1.99, and −5.97 / −3 for the storno. In the discount case, 4.95 / 2 / 0.9 = 2.75. "half
        // a piece" and "free" fall back to the net price plus VAT: 10.25 × 1.2 = 12.30, and 5.00 ×
        // 1.2 = 6.00. The voided text of "net priced" is 5.36 / 3 carried to twelve places.
        EXPECT_EQ(ReceiptGrossPrice(c.row, 2), QString::fromLatin1(c.printed)) << c.name;
        EXPECT_EQ(VoidGrossPrice(c.row, 2), QString::fromLatin1(c.voided)) << c.name;
    }
}

TEST(TillRules, SmallScreensDivideTheDesignByOnePointThree)
{
    // A height of 768 is the first that counts as full size; 767 already switches to the small
    // layout.
    EXPECT_FALSE(TouchScaleFor(768).small);
    const TouchScale small = TouchScaleFor(767);
    ASSERT_TRUE(small.small);
    const struct {
        int design, scaled;
    } values[] = {{0, 0},     {15, 12},   {20, 15},   {40, 31},   {60, 46},   {70, 54},   {105, 81},
                  {120, 92},  {140, 108}, {145, 112}, {210, 162}, {280, 215}, {295, 227}, {350, 269},
                  {370, 285}, {420, 323}, {490, 377}, {500, 385}, {560, 431}, {590, 454}, {700, 538}, {845, 650}};
    // Each design value is divided by 1.3 and rounded to the nearest whole number: 15 → 11.54 →
    // 12, 20 → 15.38 → 15, and 845 → exactly 650.
    for (const auto& v : values)
        EXPECT_EQ(small.Px(v.design), v.scaled) << v.design;
    EXPECT_EQ(small.Px(10), 8); // the key font
    const WindowRect big = TillWindowRect(1024, 768);
    // At 1024×768 the window sits at a 10-pixel margin, 994 wide and 648 high; at 800×600 it
    // starts at the corner, 780 wide and 510 high.
    EXPECT_EQ((std::array<int, 4>{big.x, big.y, big.w, big.h}), (std::array<int, 4>{10, 10, 994, 648}));
    const WindowRect lower = TillWindowRect(800, 600);
    EXPECT_EQ((std::array<int, 4>{lower.x, lower.y, lower.w, lower.h}), (std::array<int, 4>{0, 0, 780, 510}));
    // These are design coordinates before scaling. Slot 1 scales to y 54 and width 92, which fits
    // a design y of 70 and a width of 120. Slot 26 keeps slot 25's x and sits 70 lower.
    const WindowRect key8101 = KeySlotRect(1), key8125 = KeySlotRect(25), next = KeySlotRect(26);
    EXPECT_EQ(small.Px(key8101.y), 54);
    EXPECT_EQ(small.Px(key8101.w), 92);
    EXPECT_EQ((std::array<int, 2>{key8125.x, key8125.y}), (std::array<int, 2>{240, 490}));
    EXPECT_EQ((std::array<int, 2>{next.x, next.y}), (std::array<int, 2>{240, 560}));
}

} // namespace
