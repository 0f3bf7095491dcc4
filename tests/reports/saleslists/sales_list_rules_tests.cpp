// Rules of the sales lists over plain rows: which rows count, what they add,
// the sort orders, the printed cells and the stock figures of an article.
#include "app/reports/saleslists/sales_list_rules.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"
#include "tests/support/money_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::reports;

// Every accumulator and stock case here counts within this period, given as yyyymmdd day numbers;
// the accumulation cases show both 01.01.2026 and 31.12.2026 are inside.
const Period kRulesYear2026{20260101, 20261231};

// A source row as its texts are stored.
struct TextRow {
    QString key, date, quantity, total, ek, description;
};

// The description defaults to empty, so cases that do not care about it expect an empty
// description in the entry.
TextRow Row(const char* key, const char* date, const char* quantity, const char* total, const char* ek,
            const char* description = "")
{
    return {S(key), S(date), S(quantity), S(total), S(ek), S(description)};
}

// Adds a row read as the store reads it (its key found by its text).
bool Add(SalesListAccumulator& sums, const TextRow& row, bool keepDescription = true)
{
    // Key number and description number -1 make the accumulator match the key and description by
    // their text. The date, quantity, total and EK texts go through the same conversions the store
    // uses. The result is Add's own answer, true only when the row was counted.
    return sums.Add({row.key, -1, StoredDay(row.date), StoredNumber(row.quantity), StoredNumber(row.total),
                     StoredNumber(row.ek), row.description, -1},
                    keepDescription);
}

struct EntryExpect {
    const char* key;
    const char* quantity;
    const char* turnover;
    const char* purchaseValue;
    const char* description;
};

// ASSERT_EQ returns from this helper on a size mismatch, so the loop never indexes past either
// vector. Entries are compared by position, so the expected order is the order in which each key
// was first counted.
void ExpectEntries(const std::vector<SalesListEntry>& got, const std::vector<EntryExpect>& want, const char* name)
{
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Key, S(want[i].key)) << name << " #" << i;
        EXPECT_EQ(got[i].Quantity, M(want[i].quantity)) << name << " #" << i;
        EXPECT_EQ(got[i].Turnover, M(want[i].turnover)) << name << " #" << i;
        EXPECT_EQ(got[i].PurchaseValue, M(want[i].purchaseValue)) << name << " #" << i;
        EXPECT_EQ(got[i].Description, S(want[i].description)) << name << " #" << i;
    }
}

// Worked case one: quantities 2+1+1 = 4, totals 40, EK 4 times each quantity gives 8+4+4 = 16, and
// the description is that of the last row added. In the decimal case 12.50×2 + 2×2.5 = 30. In the
// rounding case each 0.335 becomes 0.34 before adding, giving 0.68. In the period case the totals
// are powers of two, so the sum 3 shows that only the two boundary days counted.
TEST(SalesListAccumulation, RowsAddIntoOneEntryPerKey)
{
    const struct {
        const char* name;
        std::vector<TextRow> rows; // invoices first, then cash sales, as the run reads them
        std::vector<EntryExpect> entries;
    } cases[] = {
        {"invoice and cash sale give one row, description of the last cash sale",
         {Row("A1", "05.03.2026", "2", "20.00", "4", "Rechnung"), Row("A1", "06.03.2026", "1", "10.00", "4", "Kasse 1"),
          Row("A1", "07.03.2026", "1", "10.00", "4", "Kasse 2")},
         {{"A1", "4", "40", "16", "Kasse 2"}}},
        {"decimal comma read as point in Menge, Gesamt and EK",
         {Row("A2", "01.02.2026", "2", "30,00", "12,50"), Row("A2", "01.02.2026", "2,5", "10,5", "2")},
         {{"A2", "4.5", "40.5", "30", ""}}},
        {"purchase value rounded per position before it is added",
         {Row("A3", "01.02.2026", "1", "1", "0,335"), Row("A3", "01.02.2026", "1", "1", "0.335")},
         {{"A3", "2", "2", "0.68", ""}}},
        {"credit notes subtract",
         {Row("A4", "01.02.2026", "3", "30", "5"), Row("A4", "02.02.2026", "-1", "-10", "5")},
         {{"A4", "2", "20", "10", ""}}},
        {"period includes both ends; empty and unreadable dates lie outside",
         {Row("B", "01.01.2026", "1", "1", "0"), Row("B", "31.12.2026", "1", "2", "0"),
          Row("B", "31.12.2025", "1", "4", "0"), Row("B", "01.01.2027", "1", "8", "0"), Row("B", "", "1", "16", "0"),
          Row("B", "2026-06-01", "1", "32", "0")},
         {{"B", "2", "3", "0", ""}}},
        {"keys are compared byte for byte: no case folding, no trimming",
         {Row("a", "01.02.2026", "1", "1", "0"), Row("A", "01.02.2026", "1", "1", "0"),
          Row("A ", "01.02.2026", "1", "1", "0"), Row("", "01.02.2026", "1", "1", "0")},
         {{"a", "1", "1", "0", ""}, {"A", "1", "1", "0", ""}, {"A ", "1", "1", "0", ""}, {"", "1", "1", "0", ""}}},
    };
    // A fresh accumulator per case keeps sums and descriptions from carrying over between cases.
    for (const auto& c : cases) {
        SalesListAccumulator sums(kRulesYear2026, 2);
        for (const auto& row : c.rows)
            Add(sums, row);
        ExpectEntries(sums.Entries(), c.entries, c.name);
    }
}

// Rows whose keys and descriptions the reader numbered by their stored
// bytes: other bytes of the same text (from another writer) are the same
// key, rows found by their text join the numbered ones, and a description
// number held before is the text held before.
TEST(SalesListAccumulation, NumberedKeysAndDescriptions)
{
    SalesListAccumulator sums(kRulesYear2026, 2);
    const QString k = S("K"), l = S("L"), x = S("X"), y = S("Y"), none;
    // Day, quantity and EK are fixed, so only the totals differ, and they are powers of two. K
    // gets 1+2+8+16+32 = 59 over five rows (EK 5×0.5 = 2.5), and L gets 4+64 = 68. This shows that
    // key numbers 0, 1 and -1 all land in the one K entry.
    const auto add = [&](const QString& key, int keyNumber, const char* total, const QString& text, int textNumber) {
        return sums.Add({key, keyNumber, 20260301, M("1"), M(total), M("0,5"), text, textNumber});
    };
    add(k, 0, "1", x, 0);
    add(k, 1, "2", y, 1);
    add(l, 2, "4", y, 1);
    add(k, 0, "8", x, 0);
    add(k, -1, "16", y, -1);
    // This last K row names description number 0, so K ends with "X" even though the row just
    // before it gave "Y" by text.
    add(k, 1, "32", x, 0);
    EXPECT_EQ(sums.LastCountedKey(), k);
    // This is L's last row, with the empty text under a number not seen before, so L's description
    // becomes empty.
    add(l, 2, "64", none, 2);
    ExpectEntries(sums.Entries(), {{"K", "5", "59", "2.5", "X"}, {"L", "2", "68", "1", ""}}, "numbered");
    // A row outside the period is refused and leaves LastCountedKey at the key of the last counted
    // row, L.
    EXPECT_FALSE(sums.Add({k, 0, 20270101, M("1"), M("1"), M("1"), x, 0})) << "outside the period";
    EXPECT_EQ(sums.LastCountedKey(), l);
}

TEST(SalesListAccumulation, MembersReadOnlyTheirFigures)
{
    // The supplier list adds only Gesamt; a goods-receipt row keeps the
    // address its invoice rows left.
    SalesListAccumulator suppliers(kRulesYear2026, 2, {false, false, true});
    Add(suppliers, Row("70001", "01.02.2026", "3", "100", "9", "Lieferant A"));
    // With keepDescription false and an empty description, the entry keeps "Lieferant A" while the
    // total still adds up to 150.
    Add(suppliers, Row("70001", "02.02.2026", "", "50", "", ""), false);
    ExpectEntries(suppliers.Entries(), {{"70001", "0", "150", "0", "Lieferant A"}}, "suppliers");
    EXPECT_EQ(suppliers.LastCountedKey(), S("70001"));
    // A goods receipt names a supplier that has no invoice address (yet);
    // an invoice read later replaces the name with its address.
    Add(suppliers, Row("70002", "03.02.2026", "", "5", "", "Holz KG"), false);
    Add(suppliers, Row("70003", "03.02.2026", "", "5", "", "Stein AG"), false);
    Add(suppliers, Row("70003", "04.02.2026", "", "5", "", "Stein AG\nLager 2"));
    // A later non-keeping row with the short name does not overwrite the two-line address taken at
    // the line above.
    Add(suppliers, Row("70003", "05.02.2026", "", "5", "", "Stein AG"), false);
    ExpectEntries(suppliers.Entries(),
                  {{"70001", "0", "150", "0", "Lieferant A"}, {"70002", "0", "5", "0", "Holz KG"},
                   {"70003", "0", "15", "0", "Stein AG\nLager 2"}},
                  "suppliers named by goods receipts");

    // The user list keeps no description and no quantity.
    SalesListAccumulator users(kRulesYear2026, 2, {false, true, false});
    Add(users, Row("Chef", "01.02.2026", "2", "10", "1,5", "Adresse"));
    // Quantity and description stay empty, while the purchase value is still 1.5×2 = 3 alongside
    // the turnover of 10.
    ExpectEntries(users.Entries(), {{"Chef", "0", "10", "3", ""}}, "users");
}

TEST(SalesListAccumulation, PeriodWithFromAfterToCountsNothing)
{
    // From lies after to, so no day can fall inside: nothing is counted and LastCountedKey stays a
    // null QString.
    SalesListAccumulator sums(Period{20261231, 20260101}, 2);
    EXPECT_FALSE(Add(sums, Row("A", "01.06.2026", "1", "1", "1")));
    EXPECT_TRUE(sums.Entries().empty());
    EXPECT_EQ(sums.LastCountedKey(), QString());
}

TEST(SalesListAccumulation, DeliveryChargeAndPositionsWithoutArticleShareTheEmptyKey)
{
    const struct {
        const char* articleNo;
        const char* positionNo;
        const char* key;
    } cases[] = {{"A1", "1", "A1"}, {"", "2", ""}, {"", "9999", ""}, {"LP", "9999", ""}, {"A1", "3.1", "A1"}};
    // Position 9999 yields the empty key even with article "LP", and so does an empty article
    // number; "3.1" is not 9999, so A1 keeps its key.
    for (const auto& c : cases)
        EXPECT_EQ(ArticleKeyOfPosition(S(c.articleNo), S(c.positionNo)), S(c.key)) << c.positionNo;
}

TEST(SalesListAccumulation, PositionPurchaseValues)
{
    const struct {
        const char* ek;
        const char* quantity;
        int decimals;
        const char* value;
    } cases[] = {{"12,50", "2", 2, "25"}, {"0,335", "1", 2, "0.34"}, {"1.005", "1", 2, "1.01"},
                 {"3", "", 2, "0"},       {"", "4", 2, "0"},         {"2,5", "-3", 0, "-8"},
                 // EK x a quantity with decimals that lands on a half cent:
                 {"2.15", "1.5", 2, "3.23"},   // was 3.22 (3.2249999... as a double)
                 {"0.145", "3", 2, "0.44"},    // was 0.43
                 {"-2.15", "1.5", 2, "-3.23"}, // a credit note's position
                 {"999999999.99", "1000", 2, "999999999990"}};
    // The EK times quantity is rounded once at the given decimals, half away from zero. 2.15×1.5 =
    // 3.225 becomes 3.23 and its negative becomes -3.23. 2.5×-3 = -7.5 becomes -8 at zero
    // decimals. An empty EK or quantity gives 0. The last case checks that 999999999.99×1000 keeps
    // every digit.
    for (const auto& c : cases)
        EXPECT_EQ(PositionPurchaseValue(StoredNumber(S(c.ek)), StoredNumber(S(c.quantity)), c.decimals), M(c.value))
            << c.ek;
}

// An entry of the sorting table: key, quantity, purchase value, turnover, description.
struct SortEntry {
    // The fields come in the order of SalesListEntry's members (quantity, purchase value,
    // turnover), not the order used by EntryExpect.
    QString key;
    const char* quantity;
    const char* purchaseValue;
    const char* turnover;
    QString description;
};

// Aggregate initialisation fills SalesListEntry in member order, so the SortEntry field order must
// match it.
std::vector<SalesListEntry> Entries(const std::vector<SortEntry>& in)
{
    std::vector<SalesListEntry> entries;
    for (const SortEntry& e : in)
        entries.push_back({e.key, M(e.quantity), M(e.purchaseValue), M(e.turnover), e.description});
    return entries;
}

QStringList Keys(const std::vector<SalesListEntry>& entries)
{
    QStringList keys;
    for (const auto& e : entries)
        keys << e.Key;
    return keys;
}

// Key order puts the empty key first, then digit runs by value (9 before 10, A-9 before A-10), and
// letters regardless of case (a1 before Z1). Turnover sorts 100, 1, 0, -5. Equal turnovers of 10
// fall back to key order K1, K2, K10. Equal descriptions "Maier" put key 1 before key 3.
TEST(SalesListSorting, OrdersByTheChosenField)
{
    const struct {
        const char* name;
        SalesSortField field;
        std::vector<SortEntry> entries;
        QStringList keys;
    } cases[] = {
        {"article numbers as numbers", SalesSortField::Key,
         {{"9", "0", "0", "0", ""}, {"10", "0", "0", "0", ""}, {"A-9", "0", "0", "0", ""}, {"A-10", "0", "0", "0", ""},
          {"a1", "0", "0", "0", ""}, {"Z1", "0", "0", "0", ""}, {"", "0", "0", "0", ""}},
         {"", "9", "10", "A-9", "A-10", "a1", "Z1"}},
        {"customer numbers as numbers", SalesSortField::Key,
         {{"3", "0", "0", "0", ""}, {"20", "0", "0", "0", ""}, {"100", "0", "0", "0", ""}, {"K10", "0", "0", "0", ""},
          {"K9", "0", "0", "0", ""}},
         {"3", "20", "100", "K9", "K10"}},
        {"umlauts with their base letter, shorter first", SalesSortField::Key,
         {{S("Ä"), "0", "0", "0", ""}, {"z", "0", "0", "0", ""}, {"ab", "0", "0", "0", ""}, {"a", "0", "0", "0", ""}},
         {"a", S("Ä"), "ab", "z"}},
        {"turnover descending, negative sums last", SalesSortField::Turnover,
         {{"n", "0", "0", "-5", ""}, {"s", "0", "0", "1", ""}, {"b", "0", "0", "100", ""}, {"z", "0", "0", "0", ""}},
         {"b", "s", "z", "n"}},
        {"quantity descending", SalesSortField::Quantity,
         {{"x", "1", "0", "9", ""}, {"y", "7", "0", "1", ""}, {"w", "-2", "0", "5", ""}},
         {"y", "x", "w"}},
        {"ties broken by the key", SalesSortField::Turnover,
         {{"K10", "0", "0", "10", ""}, {"K1", "0", "0", "10", ""}, {"K2", "0", "0", "10", ""}, {"K0", "0", "0", "20", ""}},
         {"K0", "K1", "K2", "K10"}},
        {"description as text, ties by key", SalesSortField::Description,
         {{"3", "0", "0", "0", "Maier"}, {"2", "0", "0", "0", "Bauer\nGasse 1"}, {"1", "0", "0", "0", "Maier"},
          {"4", "0", "0", "0", "Bauer GmbH"}},
         {"2", "4", "1", "3"}},
    };
    for (const auto& c : cases) {
        std::vector<SalesListEntry> entries = Entries(c.entries);
        SortSalesEntries(entries, c.field);
        EXPECT_EQ(Keys(entries), c.keys) << c.name;
        // Sorting the reversed input gives the same order: equal values do
        // not depend on the order the map handed them over.
        std::vector<SalesListEntry> reversed = Entries({c.entries.rbegin(), c.entries.rend()});
        SortSalesEntries(reversed, c.field);
        EXPECT_EQ(Keys(reversed), c.keys) << c.name << " (reversed)";
    }
}

// Keys and names print in German alphabetical order, not by their bytes.
TEST(SalesListSorting, KeysAndNamesSortInTheNameOrder)
{
    // By key, Ä sorts with A and Ł with L. By name, "Ärzte" comes before "Łukasz" and "zubehör"
    // before "Zubehör AG", which comes last as the longer text. The two names that differ only in
    // case end up with adler before Zebra.
    const auto entries = Entries({{"Zebra", "0", "0", "0", S("Zubehör")},
                                  {"adler", "0", "0", "0", S("zubehör")},
                                  {S("Łukasz"), "0", "0", "0", S("Ärzte")},
                                  {S("Ärzte"), "0", "0", "0", S("Zubehör AG")},
                                  {"Mann", "0", "0", "0", S("Łukasz")}});
    std::vector<SalesListEntry> byKey = entries;
    SortSalesEntries(byKey, SalesSortField::Key);
    EXPECT_EQ(Keys(byKey), (QStringList{S("adler"), S("Ärzte"), S("Łukasz"), S("Mann"), S("Zebra")}));
    std::vector<SalesListEntry> byName = entries;
    SortSalesEntries(byName, SalesSortField::Description);
    EXPECT_EQ(Keys(byName), (QStringList{S("Łukasz"), S("Mann"), S("adler"), S("Zebra"), S("Ärzte")}));
}

TEST(SalesListCells, LineTextAndMargin)
{
    // Both CRLF and LF become the "  |  " separator, and the text is cut to 50 characters, as the
    // 60-character case shows.
    EXPECT_EQ(SalesListLineText(S("Zeile 1\r\nZeile 2\nZeile 3")), S("Zeile 1  |  Zeile 2  |  Zeile 3"));
    EXPECT_EQ(SalesListLineText(QString(60, QLatin1Char('x'))), QString(50, QLatin1Char('x')));

    const struct {
        const char* turnover;
        const char* purchase;
        const char* text;
    } cases[] = {{"100", "60", "40.00 %"}, {"0", "0", ""},         {"0", "5", ""},
                 {"-50", "-20", "60.00 %"}, {"3", "4", "-33.33 %"},
                 {"8.00", "0.23", "97.13 %"},  // was 97.12 %
                 {"8.00", "2.81", "64.88 %"}}; // was 64.87 %
    // The margin is (turnover − purchase)/turnover with two decimals. 100/60 gives 40.00 %, and
    // 3/4 gives -1/3 = -33.33 %. 8/0.23 gives 97.125, shown as 97.13 %, and 8/2.81 gives 64.875,
    // shown as 64.88 %. A zero turnover prints nothing.
    for (const auto& c : cases)
        EXPECT_EQ(SalesMarginText(M(c.turnover), M(c.purchase)), S(c.text)) << c.turnover << " " << c.purchase;
}

// A journal booking as its texts are stored, read as the store reads it.
StockJournalRow J(std::int64_t rowId, const char* date, const char* received, const char* issued, const char* stock)
{
    // The fields are row id, day, received, issued and stock, converted as the store converts
    // journal texts.
    return {rowId, StoredDay(S(date)), StoredNumber(S(received)), StoredNumber(S(issued)), StoredNumber(S(stock))};
}

// Received and issued add up over the bookings in the period, while stock is taken from the
// period's highest rowid. With rowid 7 after 3 the stock is 8, and 8×12.50 gives a value of
// 100.00. Row 9, dated 2027, is ignored. The quantity texts carry qtyDecimals places, for example
// "0.0" at one place.
TEST(SalesListStock, FiguresOfThePeriodInBookingOrder)
{
    const struct {
        const char* name;
        std::vector<StockJournalRow> rows;
        const char* ek;
        int qtyDecimals;
        StockFigures want;
    } cases[] = {
        {"no booking in the period shows zeros",
         {J(1, "01.01.2025", "5", "0", "5")},
         "10", 0,
         {S("0"), S("0"), S("0"), S("0.00"), M("0")}},
        {"last booking by rowid even when handed over in another order",
         {J(7, "10.02.2026", "0", "2", "8"), J(3, "01.02.2026", "10", "0", "10"),
          J(9, "01.01.2027", "100", "0", "108")},
         "12,50", 0,
         {S("10"), S("2"), S("8"), S("100.00"), M("100")}},
        {"decimal commas in the journal",
         {J(1, "01.03.2026", "2,5", "", "2,5")},
         "2", 1,
         {S("2.5"), S("0.0"), S("2.5"), S("5.00"), M("5")}},
        {"the value rounds EK x stock once, on the exact decimal",
         {J(1, "01.03.2026", "1.5", "0", "1.5")},
         "2.15", 1,
         {S("1.5"), S("0.0"), S("1.5"), S("3.23"), M("3.23")}}, // was 3.22
        {"bookings with an empty date lie outside",
         {J(1, "01.03.2026", "4", "0", "4"), J(2, "", "1", "0", "5")},
         "1", 0,
         {S("4"), S("0"), S("4"), S("4.00"), M("4")}},
    };
    for (const auto& c : cases) {
        // The final 2 matches the two decimals of the value texts such as "100.00".
        const StockFigures got = ComputeStockFigures(c.rows, kRulesYear2026, S(c.ek), c.qtyDecimals, 2);
        EXPECT_EQ(got.received, c.want.received) << c.name;
        EXPECT_EQ(got.issued, c.want.issued) << c.name;
        EXPECT_EQ(got.stock, c.want.stock) << c.name;
        EXPECT_EQ(got.value, c.want.value) << c.name;
        EXPECT_EQ(got.stockValue, c.want.stockValue) << c.name;
    }
}

} // namespace
