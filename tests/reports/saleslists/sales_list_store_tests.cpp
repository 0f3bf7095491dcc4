// The sources of the sales lists read from a fresh database: which rows each
// list sees, in which order, and the stock journal of an article in booking
// order.
#include "app/reports/saleslists/sales_list_store.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/money_text.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::reports;

// Each test gets its own FreshDatabase, because gtest builds a new fixture for each test. SetUp
// admits the three named invariant breaks because the seeded rows lack head totals and gross
// amounts and include one headless position.
class SalesListStoreTest : public testsupport::ShopCheckedTest {
protected:
    // The sales are seeded as the lists read them: heads and positions with
    // a net total alone (no gross, no VAT, no head totals), one position of
    // a head that is gone, as files of older releases hold them.
    void SetUp() override
    {
        for (const char* seeded : {"head totals", "position amounts", "position without head"})
            testsupport::AllowInvariantBreak(S(seeded), S("seeded by the fixture"));
    }
    // partnerColumn lets the same helper fill Kundennummer for sales heads and LiefNr for incoming
    // invoices. An ASSERT failure returns only from this helper.
    void Head(const char* table, const char* number, const char* date, const char* partnerColumn,
              const char* partner, const char* address, const char* user = "Chef")
    {
        ASSERT_TRUE(db.Insert(S(table), {{S("BelegNr"), S(number)}, {S("Datum"), S(date)},
                                         {S(partnerColumn), S(partner)}, {S("Adresse"), S(address)},
                                         {S("Benutzer"), S(user)}}));
    }
    void Position(const char* table, const char* number, const char* pos, const char* article, const char* text,
                  const char* quantity, const char* total, const char* ek)
    {
        ASSERT_TRUE(db.Insert(S(table), {{S("BelegNr"), S(number)}, {S("PosNr"), S(pos)}, {S("ArtNr"), S(article)},
                                         {S("Artikelbezeichnung"), S(text)}, {S("Menge"), S(quantity)},
                                         {S("Gesamt"), S(total)}, {S("EK"), S(ek)}}));
    }
    // The rows of a source: key, day, quantity, total, EK, description and
    // whether it keeps its description.
    QStringList Read(SalesListMember member, int source)
    {
        // Each row becomes one pipe-joined line whose numbers are plain text: stored "4,50" reads
        // as 4.5 and "20.00" as 20. A failed outcome is reported, but the rows collected so far
        // are still returned.
        QStringList got;
        SalesListReader reader(member);
        const ReadOutcome outcome = reader.Read(source, [&](const SalesSourceRow& r, bool keeps) {
            got << QStringList{r.key, QString::number(r.day), r.quantity.ToPlainText(), r.total.ToPlainText(),
                               r.purchasePrice.ToPlainText(), r.description, keeps ? S("+") : S("-")}
                       .join(QLatin1Char('|'));
        });
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        return got;
    }

    testsupport::FreshDatabase db;
};

TEST_F(SalesListStoreTest, SourcesOfTheMembers)
{
    ASSERT_TRUE(db.Insert(S("Artikel"), {{S("Artikelnummer"), S("A1")}, {S("ArtWG"), S("WG1")}, {S("EK"), S("9")}}));
    ASSERT_TRUE(db.Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("ArtWG"), S("")}}));
    Head("Rechnung_Head", "R1", "01.02.2026", "Kundennummer", "100", "Kunde A\r\nGasse 1");
    Position("Rechnung_Pos", "R1", "1", "A1", "Eins", "2", "20.00", "4,50");
    Position("Rechnung_Pos", "R1", "2", "GONE", "Weg", "1", "5", "1");
    Position("Rechnung_Pos", "R1", "9999", "", "Lieferpauschale", "1", "4.90", "");
    Position("Rechnung_Pos", "R1", "3", "A1", "Eins neu", "1", "10", "4");
    Position("Rechnung_Pos", "NOHEAD", "1", "A1", "ohne Kopf", "1", "99", "1");
    Head("Barverkauf_Head", "B1", "03.02.2026", "Kundennummer", "20", "Kunde B", "Kasse");
    Position("Barverkauf_Pos", "B1", "1", "A2", "Zwei", "1", "3", "1");

    // Invoice rows come ordered by key, with the empty key of the 9999 position first and, within
    // A1, position 1 before 3. The empty EK reads as 0. GONE is kept here, and the NOHEAD position
    // never appears.
    EXPECT_EQ(Read(SalesListMember::Article, 0),
              (QStringList{S("|20260201|1|4.9|0|Lieferpauschale|+"), S("A1|20260201|2|20|4.5|Eins|+"),
                           S("A1|20260201|1|10|4|Eins neu|+"), S("GONE|20260201|1|5|1|Weg|+")}));
    EXPECT_EQ(Read(SalesListMember::Article, 1), (QStringList{S("A2|20260203|1|3|1|Zwei|+")}));
    // Only positions of existing articles; the position's own EK.
    EXPECT_EQ(Read(SalesListMember::ProductGroup, 0).size(), 2);
    // The product group source keys by the article's ArtWG and carries no description. A2 has an
    // empty group, so its cash sale gets the empty key.
    EXPECT_TRUE(Read(SalesListMember::ProductGroup, 0).contains(S("WG1|20260201|2|20|4.5||+")));
    EXPECT_EQ(Read(SalesListMember::ProductGroup, 1), (QStringList{S("|20260203|1|3|1||+")}));
    // The user list keys by the head's Benutzer, here "Kasse".
    EXPECT_EQ(Read(SalesListMember::User, 1), (QStringList{S("Kasse|20260203|1|3|1||+")}));
    // The customer key is the head's Kundennummer, and the address keeps its CRLF.
    EXPECT_TRUE(Read(SalesListMember::Customer, 0).contains(S("100|20260201|2|20|4.5|Kunde A\r\nGasse 1|+")));
}

TEST_F(SalesListStoreTest, SuppliersFromIncomingInvoicesAndGoodsReceipts)
{
    ASSERT_TRUE(db.Insert(S("Lieferanten"), {{S("LiefNr"), S("70001")}, {S("Name1"), S("Lieferant")}}));
    Head("ER_Head", "E1", "05.02.2026", "LiefNr", "70001", "Lieferant\nStrasse");
    Position("ER_Pos", "E1", "1", "A1", "Eins", "2", "30", "15");
    ASSERT_TRUE(db.Insert(S("Wareneingang"),
                          {{S("LiefNr"), S("70001")}, {S("Datum"), S("06.02.2026")}, {S("Gesamt"), S("12,50")}}));
    ASSERT_TRUE(db.Insert(S("Wareneingang"),
                          {{S("LiefNr"), S("99999")}, {S("Datum"), S("06.02.2026")}, {S("Gesamt"), S("1")}}));

    // An incoming invoice contributes only its Gesamt: quantity and EK read 0 despite the
    // position's 2 and 15. The head address becomes the description, which the row keeps.
    EXPECT_EQ(Read(SalesListMember::Supplier, 0), (QStringList{S("70001|20260205|0|30|0|Lieferant\nStrasse|+")}));
    // A goods receipt carries its supplier row's name and address.
    EXPECT_EQ(Read(SalesListMember::Supplier, 1), (QStringList{S("70001|20260206|0|12.5|0|Lieferant|-")}));
    // Supplier 99999 has no Lieferanten row, so its goods receipt is not read.
    EXPECT_EQ(SalesListCountTables(SalesListMember::Supplier).size(), 3);
}

TEST_F(SalesListStoreTest, StockJournalsInBookingOrderWithTheArticlesPrice)
{
    ASSERT_TRUE(db.Insert(S("Artikel"), {{S("Artikelnummer"), S("A1")}, {S("EK"), S("12,50")}}));
    ASSERT_TRUE(db.Insert(S("Artikel"), {{S("Artikelnummer"), S("B2")}, {S("EK"), S("3")}}));
    const auto book = [&](const char* article, const char* stock) {
        ASSERT_TRUE(db.Insert(S("Lager"), {{S("ArtNr"), S(article)}, {S("Datum"), S("01.03.2026")},
                                           {S("Lagerstand_A"), S(stock)}}));
    };
    book("A1", "10");
    book("B2", "1");
    book("A1", "8");
    book("GONE", "4");  // article deleted: left out
    book("A1", "11");
    book("a1", "7");    // another key: article numbers are compared exactly

    // GONE has a booking but no article row, and NONE has neither, so both come back with no rows
    // and a null purchase price.
    const StockJournals journals = ReadStockJournals({S("GONE"), S("A1"), S("NONE")});
    ASSERT_TRUE(journals.outcome.ok);
    ASSERT_EQ(journals.articles.size(), 3u) << "one journal per article asked for, in that order";
    const ArticleJournal& a1 = journals.articles[1];
    ASSERT_EQ(a1.rows.size(), 3u) << "only A1's bookings";
    // A1's bookings 10, 8 and 11 come back in rowid order, and the price is the stored text
    // "12,50", unconverted.
    EXPECT_EQ(a1.rows.front().stock, M("10"));
    EXPECT_EQ(a1.rows.back().stock, M("11"));
    EXPECT_LT(a1.rows.front().rowId, a1.rows.back().rowId);
    EXPECT_EQ(a1.rows.front().day, 20260301);
    EXPECT_EQ(a1.purchasePrice, S("12,50"));
    for (const std::size_t none : {0u, 2u}) {
        EXPECT_TRUE(journals.articles[none].rows.empty()) << none;
        EXPECT_EQ(journals.articles[none].purchasePrice, QString()) << none;
    }
    // An empty request returns no journals.
    EXPECT_TRUE(ReadStockJournals({}).articles.empty());
}

} // namespace
