// The money, totals, numbering, set-component, backlog, journal-text and
// delivery-charge rules of positions, and the stock rule, without a window
// or database.
#include "app/documents/position_rules.h"
#include "app/documents/stock_rules.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents;

// ---------------------------------------------------------------------------
// Money

struct MoneyCase {
    // Each case carries a name for SCOPED_TRACE and the figures as a window hands them over:
    // texts, possibly empty or with a decimal comma. It also carries the eight texts
    // ComputePositionAmounts must give back.
    const char* name;
    PositionFigures in;
    // The quantity decimals decide how Menge is written ("3" at 0, "3.00" at 2). The amount
    // decimals do the same for the price, the discounts and the money columns, and every case
    // keeps these at 2.
    int qtyDecimals, amountDecimals;
    // The expected texts follow the order of PositionAmounts' fields. Mwst is the rate as stored,
    // so "19,00" comes back as "19" and "19,5" as "19.5".
    const char *Menge, *Preis, *Rabatt, *Rabatt2, *Mwst, *Gesamt, *Mwst_Betrag, *Brutto;
};

TEST(PositionRules, MoneyTable)
{
    // The discounts apply one after the other. In "two discounts" 100 x 3 = 300, less 10 % is 270,
    // less 5 % of that is 256.50 net; 20 % VAT of 256.50 is 51.30, and 256.50 + 51.30 = 307.80
    // gross. A sixth figure is a typed gross unit price, and the price is then left empty. In
    // "typed gross" 3 x 1.99 = 5.97 gross; 5.97 / 1.19 = 5.0168 rounds to 5.02 net; the VAT is the
    // 0.95 between them; and the price shown is 1.99 / 1.19 = 1.67.
    const MoneyCase cases[] = {
        {"two discounts", {S("100"), S("3"), S("10"), S("5"), S("20")}, 2, 2,
         "3.00", "100.00", "10.00", "5.00", "20", "256.50", "51.30", "307.80"},
        {"comma discount", {S("10"), S("1"), S("7,5"), S(""), S("0")}, 0, 2,
         "1", "10.00", "7.50", "0.00", "0", "9.25", "0.00", "9.25"},
        // A VAT rate typed with a comma counts with its decimals.
        {"comma vat", {S("100"), S("1"), S(""), S(""), S("19,5")}, 0, 2,
         "1", "100.00", "0.00", "0.00", "19.5", "100.00", "19.50", "119.50"},
        // Every window computes with the price as it is stored, so the stored
        // price x quantity is the stored net.
        {"price of three decimals", {S("10,333"), S("3"), S(""), S(""), S("0")}, 0, 2,
         "3", "10.33", "0.00", "0.00", "0", "30.99", "0.00", "30.99"},
        // Gross from the unrounded net plus the VAT as written.
        {"gross from written vat", {S("0.124"), S("1"), S(""), S(""), S("50")}, 0, 2,
         "1", "0.12", "0.00", "0.00", "50", "0.12", "0.06", "0.18"},
        {"negative quantity", {S("5"), S("-2"), S(""), S(""), S("20")}, 0, 2,
         "-2", "5.00", "0.00", "0.00", "20", "-10.00", "-2.00", "-12.00"},
        // An empty VAT rate counts as 0 and is stored so.
        {"empty fields", {S(""), S(""), S(""), S(""), S("")}, 2, 2,
         "0.00", "0.00", "0.00", "0.00", "0", "0.00", "0.00", "0.00"},
        // The rate in the one form of every VAT-rate column.
        {"vat with decimals", {S("10"), S("1"), S(""), S(""), S("19,00")}, 0, 2,
         "1", "10.00", "0.00", "0.00", "19", "10.00", "1.90", "11.90"},
        // Half cents round away from zero on the exact value (a binary double
        // holds 0.285 as 0.28499...).
        {"half cent 19 %", {S("1.50"), S("1"), S(""), S(""), S("19")}, 0, 2,
         "1", "1.50", "0.00", "0.00", "19", "1.50", "0.29", "1.79"},
        {"half cent 7 %", {S("10.50"), S("1"), S(""), S(""), S("7")}, 0, 2,
         "1", "10.50", "0.00", "0.00", "7", "10.50", "0.74", "11.24"},
        {"half cent after discount", {S("2.50"), S("1"), S("10"), S(""), S("10")}, 0, 2,
         "1", "2.50", "10.00", "0.00", "10", "2.25", "0.23", "2.48"},
        {"credit note half cent", {S("1.50"), S("-1"), S(""), S(""), S("19")}, 0, 2,
         "-1", "1.50", "0.00", "0.00", "19", "-1.50", "-0.29", "-1.79"},
        {"large amount", {S("999999999.99"), S("1000"), S(""), S(""), S("19")}, 0, 2,
         "1000", "999999999.99", "0.00", "0.00", "19", "999999999990.00", "189999999998.10",
         "1189999999988.10"},
        // Priced gross: quantity x typed gross is the gross, exactly.
        {"typed gross", {S(""), S("3"), S(""), S(""), S("19"), S("1.99")}, 0, 2,
         "3", "1.67", "0.00", "0.00", "19", "5.02", "0.95", "5.97"},
        {"typed gross 20 %", {S(""), S("3"), S(""), S(""), S("20"), S("1.00")}, 0, 2,
         "3", "0.83", "0.00", "0.00", "20", "2.50", "0.50", "3.00"},
        {"typed gross discounted", {S(""), S("2"), S("10"), S(""), S("10"), S("2.75")}, 0, 2,
         "2", "2.50", "10.00", "0.00", "10", "4.50", "0.45", "4.95"},
    };
    // The checks compare texts, so each case fixes the formatting of every figure (trailing zeros,
    // a point for a comma, no trailing decimals on the rate) as well as its value.
    for (const MoneyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PositionAmounts a = ComputePositionAmounts(c.in, c.qtyDecimals, c.amountDecimals);
        EXPECT_EQ(a.Menge, S(c.Menge));
        // In "price of three decimals" 10.333 comes back as 10.33, and the net is 3 x 10.33 =
        // 30.99, not 30.999 rounded to 31.00.
        EXPECT_EQ(a.Preis, S(c.Preis));
        EXPECT_EQ(a.Rabatt, S(c.Rabatt));
        EXPECT_EQ(a.Rabatt2, S(c.Rabatt2));
        EXPECT_EQ(a.Mwst, S(c.Mwst));
        EXPECT_EQ(a.Gesamt, S(c.Gesamt));
        // The half-cent cases round away from zero on both signs: 1.50 x 19 % = 0.285 gives 0.29
        // and -0.285 gives -0.29. In "large amount" 999999999990.00 x 19 % still keeps every cent:
        // 189999999998.10.
        EXPECT_EQ(a.Mwst_Betrag, S(c.Mwst_Betrag));
        EXPECT_EQ(a.Brutto, S(c.Brutto));
    }
}

TEST(PositionRules, TotalsAndCashLevel)
{
    // With no positions both totals are empty texts, not "0.00".
    EXPECT_EQ(SumPositionTotals({}, 2).Betrag, QString());
    EXPECT_EQ(SumPositionTotals({}, 2).Inklusive, QString());
    // Each pair is a position's net and gross, and the empty pair adds nothing. The net is 256.50
    // + 4.99 = 261.49 and the gross is 307.80 + 5.94 = 313.74.
    const DocumentTotals t = SumPositionTotals({{S("256.50"), S("307.80")}, {S(""), S("")}, {S("4.99"), S("5.94")}}, 2);
    EXPECT_EQ(t.Betrag, S("261.49"));
    EXPECT_EQ(t.Inklusive, S("313.74"));

    // BAR: level - what the sale paid in cash before + its new gross total.
    const platform::Money fifty = platform::Money::FromInteger(50);
    // A default Money stands for a sale that paid nothing in cash before.
    const platform::Money none;
    // 100.00 - 50 + 80.00 = 130.00.
    EXPECT_EQ(CashLevelAfterRetotal(S("100.00"), fifty, S("80.00"), S("BAR"), 2), S("130.00"));
    // 100.00 - 0 + 80.00 = 180.00.
    EXPECT_EQ(CashLevelAfterRetotal(S("100.00"), none, S("80.00"), S("BAR"), 2), S("180.00"));
    // A payment kind other than BAR leaves the till's level as it was.
    EXPECT_EQ(CashLevelAfterRetotal(S("100.00"), fifty, S("80.00"), S("MAESTRO"), 2), S("100.00"));
    // An empty level counts as 0, and the result is written at the 2 decimals given: 0 + 12.5 =
    // 12.50.
    EXPECT_EQ(CashLevelAfterRetotal(S(""), none, S("12.5"), S("BAR"), 2), S("12.50"));

    // 4.99 x 19 % = 0.9481, rounded to 0.95, and the gross is 4.99 + 0.95 = 5.94. These are the
    // same figures the delivery-charge row gets below.
    const auto [vat, gross] = VatAndGrossOfNet(S("4.99"), S("19"), 2);
    EXPECT_EQ(vat, S("0.95"));
    EXPECT_EQ(gross, S("5.94"));
}

// ---------------------------------------------------------------------------
// Numbers and set components

TEST(PositionRules, PositionNumbers)
{
    const struct {
        const char* text;
        bool chargeAllowed;
        // chargeAllowed lets 9999 through, the number the delivery-charge row is stored under.
        // Without it the range is 1 to 9998, and 10000 is refused either way. An empty optional
        // means the text is refused.
        std::optional<int> expected;
    } cases[] = {
        {"1", false, 1},     {" 12 ", false, 12}, {"007", false, 7},       {"9998", false, 9998},
        {"9999", false, {}}, {"9999", true, 9999}, {"10000", true, {}},    {"0", false, {}},
        {"", false, {}},     {"-3", false, {}},   {"3.1", false, {}},      {"2a", false, {}},
        {"1e3", false, {}},  {"99999999999", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Surrounding spaces are trimmed and leading zeros are read ("007" is 7). Signs, decimals,
        // letters, exponents and a number beyond the range give no number.
        EXPECT_EQ(ParsePositionNumber(S(c.text), c.chargeAllowed), c.expected);
    }
}

TEST(PositionRules, SetComponents)
{
    // A component's number is the main position's number, a point, and the component's index.
    EXPECT_EQ(SetComponentPosNo(3, 2), S("3.2"));
    EXPECT_TRUE(IsSetComponentPosNo(S("3.2")));
    EXPECT_FALSE(IsSetComponentPosNo(S("32")));
    // Renumbering swaps only the part before the point: "3.12" under main position 5 becomes
    // "5.12", and index 12 is kept.
    EXPECT_EQ(RenumberComponent(S("3.12"), 5), S("5.12"));
    EXPECT_EQ(ComponentIndex(S("3.12")), 12);
    // A number without a point has index 0.
    EXPECT_EQ(ComponentIndex(S("3")), 0);
    // 3 x 2 = 6, written at 2 decimals.
    EXPECT_EQ(ComponentQuantity(S("3"), S("2"), 2), S("6.00"));
    // Doubling the main quantity doubles the component, also from below 1.
    EXPECT_EQ(RescaleComponentQuantity(S("6.00"), S("2.00"), S("4.00"), 2), S("12.00"));
    // The component takes the ratio of the new to the old main quantity. Here 0.25 x 1.00 / 0.50 =
    // 0.50; above, 6.00 x 4.00 / 2.00 = 12.00.
    EXPECT_EQ(RescaleComponentQuantity(S("0.25"), S("0.50"), S("1.00"), 2), S("0.50"));
    // A main quantity of 0 gives nothing to scale by.
    EXPECT_EQ(RescaleComponentQuantity(S("3"), S("0"), S("4"), 0), S("3"));
    // An empty type is read as SET1; a type that is given is kept as written.
    EXPECT_EQ(ComponentSetMode(QString()), S("SET1"));
    EXPECT_EQ(ComponentSetMode(S("SET2")), S("SET2"));
}

TEST(PositionRules, Backlog)
{
    // The backlog is the 10 ordered less the 7 now delivered: 3.
    EXPECT_EQ(BacklogQuantity(DocumentKind::DeliveryNote, {}, S("17"), S("10"), S("7")), platform::Money::FromInteger(3));
    // A cash sale gets a backlog from the same figures, as a delivery note does.
    EXPECT_EQ(BacklogQuantity(DocumentKind::CashSale, {}, S("17"), S("10"), S("7")), platform::Money::FromInteger(3));
    // With the third text empty there is no backlog.
    EXPECT_EQ(BacklogQuantity(DocumentKind::DeliveryNote, {}, S(""), S("10"), S("7")), std::nullopt);
    // Delivering all 10, or 12 of 10, leaves no backlog, rather than a zero or a negative one.
    EXPECT_EQ(BacklogQuantity(DocumentKind::DeliveryNote, {}, S("17"), S("10"), S("10")), std::nullopt);
    EXPECT_EQ(BacklogQuantity(DocumentKind::DeliveryNote, {}, S("17"), S("10"), S("12")), std::nullopt);
    // An invoice gets none from the same figures.
    EXPECT_EQ(BacklogQuantity(DocumentKind::Invoice, {}, S("17"), S("10"), S("7")), std::nullopt);
    // A cash sale made from a delivery note: the delivery note delivered.
    EXPECT_EQ(BacklogQuantity(DocumentKind::CashSale, S("Lieferschein Nr. 4"), S("17"), S("10"), S("7")), std::nullopt);
}

TEST(PositionRules, ZeroQuantity)
{
    // A quantity is rounded at the given decimals first. So "0,004" is 0.00 at 2 decimals and
    // counts as zero, as do an empty text and an unreadable one.
    for (const char* menge : {"0", "0.00", "-0", "0,004", "", "abc"})
        EXPECT_TRUE(IsZeroQuantity(S(menge), 2)) << menge;
    // "0.005" rounds to 0.01 and so is not zero, and neither is "-0,01".
    for (const char* menge : {"1", "0.005", "-0,01", "-1"})
        EXPECT_FALSE(IsZeroQuantity(S(menge), 2)) << menge;
    // At 0 decimals 0.4 rounds to 0 and 0.5 rounds to 1.
    EXPECT_TRUE(IsZeroQuantity(S("0.4"), 0));
    EXPECT_FALSE(IsZeroQuantity(S("0.5"), 0));
}

TEST(PositionRules, JournalTexts)
{
    // The first address line ends at either CRLF or LF.
    EXPECT_EQ(FirstAddressLine(S("Meier GmbH\r\nz.H.\r\nGasse 1")), S("Meier GmbH"));
    EXPECT_EQ(FirstAddressLine(S("Huber\nx")), S("Huber"));
    // The journal text is the kind's short code, the number, and the address's first line in
    // brackets.
    EXPECT_EQ(PositionJournalText(DocumentKind::Invoice, S("42"), S("Meier GmbH\r\nx"), false), S("RE 42 (Meier GmbH)"));
    // With the last argument true the address is left out.
    EXPECT_EQ(PositionJournalText(DocumentKind::CashSale, S("7"), S("Meier"), true), S("BV 7"));
    // A deletion's text puts "Storno" before the short code and number, with no address.
    EXPECT_EQ(DeletedPositionJournalText(DocumentKind::IncomingInvoice, S("9")), S("Storno ER 9"));
}

// ---------------------------------------------------------------------------
// Delivery charge

TEST(PositionRules, DeliveryChargeRow)
{
    const QString charge = S("4.99");
    // With no charge row yet, the row is added.
    EXPECT_EQ(DecideDeliveryCharge(std::nullopt, charge), DeliveryChargeAction::Add);
    // The new row has the description Lieferpauschale, quantity 1, and price and net 4.99. Its VAT
    // is 4.99 x 19 % = 0.9481, rounded to 0.95, and its gross is 5.94.
    const DeliveryChargeValues added = DeliveryChargeRowValues(std::nullopt, charge, S("19"), false, 2);
    EXPECT_EQ(added.Artikelbezeichnung, S("Lieferpauschale"));
    EXPECT_EQ(added.Menge, S("1"));
    EXPECT_EQ(added.Preis, charge);
    EXPECT_EQ(added.Gesamt, charge);
    EXPECT_EQ(added.Mwst_Betrag, S("0.95"));
    EXPECT_EQ(added.Brutto, S("5.94"));

    // The same charge: kept as the row shows it.
    const DeliveryChargeListRow same{S("Versand"), S("1"), S("4.99"), S("4.99")};
    // The row's price text equals the charge, so the row is kept with its own description.
    EXPECT_EQ(DecideDeliveryCharge(same, charge), DeliveryChargeAction::Keep);
    EXPECT_EQ(DeliveryChargeRowValues(same, charge, S("19"), false, 2).Artikelbezeichnung, S("Versand"));

    // "5" and "5.00" differ as texts: the question is asked.
    EXPECT_EQ(DecideDeliveryCharge(DeliveryChargeListRow{S("L"), S("1"), S("5.00"), S("5.00")}, S("5")),
              DeliveryChargeAction::AskToRestore);

    // Changed to 3.50: Yes restores the charge, No keeps 3.50 and its VAT.
    const DeliveryChargeListRow changed{S("Lieferpauschale"), S("1"), S("3.50"), S("3.50")};
    // 3.50 differs from 4.99, so the user is asked.
    EXPECT_EQ(DecideDeliveryCharge(changed, charge), DeliveryChargeAction::AskToRestore);
    // With Yes (true) the row takes the charge again: price 4.99 and gross 5.94.
    const DeliveryChargeValues yes = DeliveryChargeRowValues(changed, charge, S("19"), true, 2);
    EXPECT_EQ(yes.Preis, charge);
    EXPECT_EQ(yes.Brutto, S("5.94"));
    // With No the row keeps 3.50. Its VAT is 3.50 x 19 % = 0.665, a half cent rounded up to 0.67,
    // and its gross is 4.17.
    const DeliveryChargeValues no = DeliveryChargeRowValues(changed, charge, S("19"), false, 2);
    EXPECT_EQ(no.Preis, S("3.50"));
    EXPECT_EQ(no.Mwst_Betrag, S("0.67"));
    EXPECT_EQ(no.Brutto, S("4.17"));

    // Quantity 2: VAT and gross of the row's whole net total.
    const DeliveryChargeListRow two{S("Lieferpauschale"), S("2"), S("4.99"), S("9.98")};
    // The VAT comes from the row's net total, not from the unit price: 9.98 x 19 % = 1.8962,
    // rounded to 1.90, and the gross is 9.98 + 1.90 = 11.88.
    const DeliveryChargeValues twice = DeliveryChargeRowValues(two, charge, S("19"), false, 2);
    EXPECT_EQ(twice.Gesamt, S("9.98"));
    EXPECT_EQ(twice.Mwst_Betrag, S("1.90"));
    EXPECT_EQ(twice.Brutto, S("11.88"));
}

// ---------------------------------------------------------------------------
// Stock rule

struct StockCase {
    const char* name;
    StockEffect effect;
    std::int64_t quantity;
    // before holds, in this order: the article's figure, its minimum, whether a row for the place
    // exists, and that row's stock.
    StockBefore before;
    const char* place;
    // createPlace lets a missing place row be inserted; without it a missing place is left alone.
    bool createPlace;
    // moves says whether any figure changes. The fields after it describe the booking expected.
    bool moves;
    const char* newFigure;
    StockBooking::PlaceWrite placeWrite;
    const char* newPlace;
    bool journal;
    const char *zugang, *abgang;
    // This is set only when the booking takes the figure from at or above the minimum to below it.
    bool undercut;
};

TEST(StockRules, BookingTable)
{
    using PW = StockBooking::PlaceWrite;
    // In "invoice of 5 at A1" the figure goes 12 - 5 = 7, the place 7 - 5 = 2, with Abgang 5. In
    // "changed to 3" the booking is -2, and a negative issue books as a receipt: 7 + 2 = 9, place
    // 4, Zugang 2. "minimum undercut" goes 6 -> 4, below the minimum 5, and is flagged; "already
    // below" goes 4 -> 3 and is not flagged. A reservation or an order moves only its own figure
    // (1 + 4 = 5, empty + 4 = 4), with no journal row.
    const StockCase cases[] = {
        {"invoice of 5 at A1", StockEffect::Issue, 5, {S("12"), S(""), true, S("7")}, "A1", true,
         true, "7", PW::Update, "2", true, "", "5", false},
        {"changed to 3", StockEffect::Issue, -2, {S("7"), S(""), true, S("2")}, "A1", true,
         true, "9", PW::Update, "4", true, "2", "", false},
        {"incoming to a new place", StockEffect::Receive, 10, {S("0"), S(""), false, S("")}, "B2", true,
         true, "10", PW::Insert, "10", true, "10", "", false},
        {"deletion keeps missing places", StockEffect::Issue, -5, {S("7"), S(""), false, S("")}, "A1", false,
         true, "12", PW::None, "", true, "5", "", false},
        {"no place", StockEffect::Issue, 1, {S("3"), S(""), false, S("")}, "", true,
         true, "2", PW::None, "", true, "", "1", false},
        {"order reserves", StockEffect::Reserve, 4, {S("1"), S(""), false, S("")}, "A1", true,
         true, "5", PW::None, "", false, "", "", false},
        {"purchase order", StockEffect::OnOrder, 4, {S(""), S(""), false, S("")}, "", true,
         true, "4", PW::None, "", false, "", "", false},
        {"no stock keeping", StockEffect::Issue, 4, {S("10"), S("kein Bestand"), true, S("3")}, "A1", true,
         false, "", PW::None, "", false, "", "", false},
        {"minimum undercut", StockEffect::Issue, 2, {S("6"), S("5"), false, S("")}, "", true,
         true, "4", PW::None, "", true, "", "2", true},
        {"already below", StockEffect::Issue, 1, {S("4"), S("5"), false, S("")}, "", true,
         true, "3", PW::None, "", true, "", "1", false},
        {"zero counts as incoming", StockEffect::Issue, 0, {S("4"), S(""), false, S("")}, "", true,
         true, "4", PW::None, "", true, "0", "", false},
        {"quote", StockEffect::None, 4, {S("4"), S(""), false, S("")}, "", true,
         false, "", PW::None, "", false, "", "", false},
    };
    for (const StockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the decimals count. It is 0 here; the next test passes others.
        const StockBooking b = PlanStockBooking(c.effect, platform::Money::FromInteger(c.quantity), c.before, S(c.place), c.createPlace, 0);
        EXPECT_EQ(b.moves, c.moves);
        EXPECT_EQ(b.newFigure, S(c.newFigure));
        EXPECT_EQ(b.place, c.placeWrite);
        EXPECT_EQ(b.newPlaceStock, S(c.newPlace));
        EXPECT_EQ(b.journal, c.journal);
        EXPECT_EQ(b.Zugang, S(c.zugang));
        EXPECT_EQ(b.Abgang, S(c.abgang));
        EXPECT_EQ(b.minimumUndercut, c.undercut);
        // A journal row records the figure after the booking. It names the place only where the
        // place row was updated or inserted.
        if (b.journal) {
            EXPECT_EQ(b.Lagerstand_A, b.newFigure);
            EXPECT_EQ(b.Lagerplatz_UL, c.placeWrite == PW::None ? QString() : S(c.place));
        }
    }
}

// The figures move by exactly what the journal row names, and a quantity or
// figure stored while more decimals were set keeps them.
TEST(StockRules, FiguresMoveByTheJournalsQuantity)
{
    using platform::Money;
    const struct {
        const char* name;
        StockEffect effect;
        const char* quantity;
        const char* figure;
        const char* placeStock; // "" for no place
        // The decimals the booking is made at. A figure or quantity stored with more decimals
        // keeps them.
        int decimals;
        const char *newFigure, *newPlace, *zugang, *abgang;
    } cases[] = {
        {"a fraction stored at 2 decimals, sold at 0", StockEffect::Issue, "1", "2.50", "", 0, "1.5", "", "", "1"},
        {"a quantity stored at 3 decimals, booked at 2", StockEffect::Issue, "2.555", "10.00", "", 2, "7.445", "", "", "2.555"},
        {"a count's difference to the last decimal", StockEffect::Receive, "0.5", "2.50", "", 0, "3", "", "0.5", ""},
        {"a place keeps its fraction", StockEffect::Issue, "1", "3.25", "1.25", 0, "2.25", "0.25", "", "1"},
        {"a reservation of a fraction", StockEffect::Reserve, "0.01", "7.50", "", 0, "7.51", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString place = QString::fromLatin1(c.placeStock);
        // A place row exists exactly when the case gives a place stock, and the place is then
        // named "L1".
        const StockBefore before{S(c.figure), S(""), !place.isEmpty(), place};
        const StockBooking b = PlanStockBooking(c.effect, Money::ReadStored(S(c.quantity)), before,
                                                place.isEmpty() ? QString() : S("L1"), false, c.decimals);
        // At 0 decimals, 2.50 - 1 gives 1.5, not 2 or 1. 10.00 - 2.555 gives 7.445 although 2
        // decimals are set, and 2.50 + 0.5 gives 3.
        EXPECT_EQ(b.newFigure, S(c.newFigure));
        EXPECT_EQ(b.newPlaceStock, S(c.newPlace));
        EXPECT_EQ(b.Zugang, S(c.zugang));
        EXPECT_EQ(b.Abgang, S(c.abgang));
        // At any decimals the old figure plus Zugang less Abgang equals the new figure, so the
        // journal sums back to the stock.
        if (b.journal) {
            const Money moved = Money::ReadStored(b.Zugang) - Money::ReadStored(b.Abgang);
            EXPECT_EQ(Money::ReadStored(S(c.figure)) + moved, Money::ReadStored(b.newFigure));
        }
    }
}

TEST(StockRules, BookedQuantityAndLinks)
{
    using platform::Money;
    // A new quantity of 5 against nothing stored books 5.
    EXPECT_EQ(QuantityToBook(S("5"), S("")), Money::FromInteger(5));
    // 3 against a stored 5 books 3 - 5 = -2, that is, two back.
    EXPECT_EQ(QuantityToBook(S("3.00"), S("5")), Money::FromInteger(-2));
    // Compared as numbers: "5" and "5.00" book nothing.
    EXPECT_TRUE(QuantityToBook(S("5.00"), S("5")).IsZero());
    // Exact decimals: 0.3 booked as 0.1 + 0.2 leaves nothing to book.
    EXPECT_TRUE(QuantityToBook(S("0.3"), S("0.30")).IsZero());
    // An invoice or a cash sale with a non-blank delivery-note text is linked; a blank text (" ")
    // is not.
    EXPECT_TRUE(IsLinkedToDeliveryNote(DocumentKind::Invoice, S("17")));
    EXPECT_TRUE(IsLinkedToDeliveryNote(DocumentKind::CashSale, S("17")));
    EXPECT_FALSE(IsLinkedToDeliveryNote(DocumentKind::Invoice, S(" ")));
    // An incoming invoice is not linked even when it has a text.
    EXPECT_FALSE(IsLinkedToDeliveryNote(DocumentKind::IncomingInvoice, S("LS-9")));
    // Each effect names the article column it moves.
    EXPECT_EQ(StockFigureColumn(StockEffect::OnOrder), S("Bestellt"));
    EXPECT_EQ(StockFigureColumn(StockEffect::Reserve), S("Reserviert"));
    EXPECT_EQ(StockFigureColumn(StockEffect::Issue), S("Lagerstand"));
    // A kind with no stock effect books no positions at all.
    EXPECT_FALSE(BooksPositions(StockEffect::None));
}

} // namespace
