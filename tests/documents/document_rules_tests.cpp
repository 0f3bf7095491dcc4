// The plain rules of the document windows: net and gross price, the next
// position number, the numbering decision, the billing-customer redirect
// and the refusal of a purchase price below 0.
#include "app/documents/document_rules.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::documents;

// Each case gives GrossFromNet a net price, a VAT rate and a count of places, and expects the
// gross with exactly that many places; for example "100,5" at 20 % gives 100.5 × 1.20 = 120.60, so
// a comma is read as the decimal point.
TEST(DocumentRules, NetAndGrossKeepInStep)
{
    struct Case {
        const char* net;
        const char* vat;
        const char* gross;
        int decimals;
    };
    // The row with empty net and empty VAT expects "0.00", so blank fields count as 0 and do not
    // fail. The last row shows that decimals 3 pads "10" to "10.000".
    const Case cases[] = {
        {"100", "19", "119.00", 2},
        {"100,5", "20", "120.60", 2},
        {"0", "19", "0.00", 2},
        {"", "", "0.00", 2},
        {"10", "0", "10.000", 3},
    };
    // The net and the VAT text are streamed after a failure so the message names the row that
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(GrossFromNet(QString::fromUtf8(c.net), QString::fromUtf8(c.vat), c.decimals), QString::fromUtf8(c.gross))
            << c.net << " " << c.vat;
    // NetFromGross divides back out: 238 / 1.19 = 200, printed to two places.
    EXPECT_EQ(NetFromGross(QStringLiteral("238"), QStringLiteral("19"), 2), QStringLiteral("200.00"));
    // 11.90 / 1.19 = 10 exactly, printed to ten places, so the number of places is not held to
    // two.
    EXPECT_EQ(NetFromGross(QStringLiteral("11.90"), QStringLiteral("19"), 10), QStringLiteral("10.0000000000"));
    // A rate of -100 makes the divisor 1 + (-100 / 100) = 0, and the gross comes back unchanged at
    // two places.
    EXPECT_EQ(NetFromGross(QStringLiteral("12"), QStringLiteral("-100"), 2), QStringLiteral("12.00")); // no division by 0
}

TEST(DocumentRules, PositionTotalByTheMoneyRules)
{
    // 100 × 2 = 200, less 10 % gives 180, less 5 % gives 171.00. The two percentages are taken off
    // one after the other; added together they would give 170.
    EXPECT_EQ(PositionNetTotal(QStringLiteral("100"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("5"), 2),
              QStringLiteral("171.00"));
    // Empty third and fourth arguments take nothing off: 9.99 × 3 = 29.97, with the comma read as
    // the decimal point.
    EXPECT_EQ(PositionNetTotal(QStringLiteral("9,99"), QStringLiteral("3"), QString(), QString(), 2),
              QStringLiteral("29.97"));
}

// The next number is one above the larger of the number in hand and the highest leading integer
// among the stored numbers, with 9999 left out on both sides.
TEST(DocumentRules, NextPositionNumberIsHighestBelowTheDeliveryChargePlusOne)
{
    struct Case {
        int current;
        QStringList stored;
        int next;
    };
    // For example, the stored list {1, 2, 2.1, 2.2, 9999} has 2 as its highest leading integer
    // below 9999, so the next number is 3. "7x" counts as 7 and gives 8. A stored 9998 still gives
    // 9999.
    const Case cases[] = {
        {0, {}, 1},
        {0, {"1", "2", "2.1", "2.2", "9999"}, 3},
        {5, {"1", "2"}, 6},
        {9999, {"1", "9999"}, 2},          // the charge position in hand never counts
        {0, {"9998", "9999"}, 9999},
        {9999, {"9999"}, 1},               // never 10000
        {0, {"abc", "", "7x"}, 8},
    };
    // The stored numbers are joined with commas for the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(NextPositionNumber(c.current, c.stored), c.next) << c.current << " " << c.stored.join(',').toStdString();
}

// A purchase price below 0 is refused; 0, an empty field and what is no
// number at all (TypedNumberError's to say) are not.
TEST(DocumentRules, NegativePurchasePrice)
{
    // Each entry, including one with blanks around it and one with a comma for the decimal point,
    // is refused by a message that quotes the text in its trimmed form.
    for (const char* typed : {"-5", "-0,01", " -1.50 "})
        EXPECT_EQ(NegativePurchasePriceError(S(typed)),
                  S("Im Feld \"Einkaufspreis\" steht ein negativer Betrag: \"") + S(typed).trimmed()
                      + S("\". Ein Einkaufspreis kann nicht kleiner als 0 sein."))
            << typed;
    // "-0" is zero, while "-" and "abc" are no numbers, so none of these gets a message.
    for (const char* typed : {"", "0", "-0", "0,80", "12.5", "abc", "-"})
        EXPECT_EQ(NegativePurchasePriceError(S(typed)), std::nullopt) << typed;
}

// LeadingInteger reads the digits at the start of the text. "3.1" gives 3, while a text starting
// with a letter, or an empty one, gives 0. "9000000000" is past the 32-bit range and still comes
// back whole.
TEST(DocumentRules, LeadingInteger)
{
    EXPECT_EQ(LeadingInteger(QStringLiteral("41")), 41);
    EXPECT_EQ(LeadingInteger(QStringLiteral("3.1")), 3);
    EXPECT_EQ(LeadingInteger(QStringLiteral("Inaktiv")), 0);
    EXPECT_EQ(LeadingInteger(QString()), 0);
    EXPECT_EQ(LeadingInteger(QStringLiteral("9000000000")), 9000000000LL);
}

// Text typed by the user wins whenever it is not blank. Otherwise the stored counter plus one is
// used, even when the window read an older counter. "Inaktiv" as the stored counter means manual
// numbering, and then the counter is never written.
TEST(DocumentRules, NumberingDecision)
{
    using O = NumberDecision::Outcome;
    struct Case {
        const char* typed;
        const char* windowCounter;
        const char* stored;
        O outcome;
        const char* number;
        bool writeCounter;
    };
    // For example, in the row {"", "41", "50"} nothing is typed and the stored counter has moved
    // on to 50, so the number is 51. Non-numeric stored text counts as 0 and gives 1.
    const Case cases[] = {
        {"", "41", "41", O::Number, "42", true},
        {"", "41", "50", O::Number, "51", true},   // the counter of the moment counts
        {"43", "41", "41", O::Number, "43", true}, // typed after a refusal
        {"", "", "", O::Number, "1", true},
        {"", "0", "abc", O::Number, "1", true},
        {"", "Inaktiv", "Inaktiv", O::NoNumber, "", false},
        {"  ", "Inaktiv", "Inaktiv", O::NoNumber, "", false},
        {"R-7", "Inaktiv", "Inaktiv", O::Number, "R-7", false},
        {"8", "12", "Inaktiv", O::Number, "8", false}, // switched to manual meanwhile
    };
    // Each field of the decision is checked on its own, so one failure does not hide the others.
    for (const Case& c : cases) {
        const NumberDecision d = DecideDocumentNumber(QString::fromUtf8(c.typed), QString::fromUtf8(c.windowCounter),
                                                      QString::fromUtf8(c.stored));
        EXPECT_EQ(d.outcome, c.outcome) << c.typed << "/" << c.windowCounter << "/" << c.stored;
        EXPECT_EQ(d.number, QString::fromUtf8(c.number)) << c.typed << "/" << c.windowCounter;
        EXPECT_EQ(d.writeCounter, c.writeCounter) << c.typed << "/" << c.windowCounter;
    }
}

// The third argument lists the customer numbers already passed. The redirect target is
// upper-cased, for example "k200" becomes "K200". An empty target, one equal to the customer apart
// from case, or one already in the list gives no redirect.
TEST(DocumentRules, BillingRedirectStopsAtSelfAndRings)
{
    EXPECT_EQ(BillingRedirect(QStringLiteral("K100"), QStringLiteral("K200"), {QStringLiteral("K100")}),
              std::optional<QString>(QStringLiteral("K200")));
    EXPECT_EQ(BillingRedirect(QStringLiteral("K100"), QStringLiteral("k200"), {QStringLiteral("K100")}),
              std::optional<QString>(QStringLiteral("K200")));
    EXPECT_EQ(BillingRedirect(QStringLiteral("K100"), QString(), {QStringLiteral("K100")}), std::nullopt);
    EXPECT_EQ(BillingRedirect(QStringLiteral("K100"), QStringLiteral("k100"), {QStringLiteral("K100")}), std::nullopt);
    // K200 would point back to K100, which is already in the list. This closes the ring, so the
    // redirect stops here.
    EXPECT_EQ(BillingRedirect(QStringLiteral("K200"), QStringLiteral("K100"),
                              {QStringLiteral("K100"), QStringLiteral("K200")}),
              std::nullopt);
}

// The lines are joined by CR LF. An empty second name leaves an empty line, and country and
// postcode are joined by a hyphen before the city.
TEST(DocumentRules, AddressBlock)
{
    EXPECT_EQ(PartnerAddressBlock(QStringLiteral("Meier"), QString(), QStringLiteral("Gasse 1"), QStringLiteral("A"),
                                  QStringLiteral("1010"), QStringLiteral("Wien")),
              QStringLiteral("Meier\r\n\r\nGasse 1\r\nA-1010 Wien"));
}

} // namespace
