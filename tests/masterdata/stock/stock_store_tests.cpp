// The stock store: the transfer in one transaction, the count list that a
// cancelled creation leaves as it was, and the reads of the printed lists.
#include "app/documents/stock_store.h"
#include "app/masterdata/stock/stock_store.h"
#include "tests/masterdata/lookup_fixture.h"
#include "tests/support/db/shop_invariants.h"

namespace {

using namespace vendrana::stock;

// Fixture for the store tests: each case starts with article A1 holding 6 in stock, 5 on place L1
// and 1 on L2, and ends with the shop invariant check; Receive, Place and PlaceStock are the
// helpers the cases build on.
class StockStore : public mdtest::LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // A1 holds 6, received onto its places as the stock window books it.
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"));
        // These two receipts are the only journal rows a case starts with, which is why
        // TransferTable can expect exactly 2 rows in Lager after each transfer.
        Receive(QStringLiteral("L1"), 5);
        Receive(QStringLiteral("L2"), 1);
    }
    // What a store wrote keeps the shop's figures, as after every test
    // through the loop.
    void TearDown() override
    {
        // Checked while the base fixture's database is still set up, so every figure a store wrote
        // in the case is looked at.
        testsupport::ExpectShopInvariants(0);
        LookupTest::TearDown();
    }
    void Receive(const QString& place, int quantity)
    {
        // Goes through BookStockMovement, the booking the stock window uses, so the article's
        // stock, the place row and a journal row are all written, unlike Place below.
        vendrana::documents::StockMovement m;
        m.articleNo = QStringLiteral("A1");
        m.effect = vendrana::StockEffect::Receive;
        m.quantity = Money::FromInteger(quantity);
        m.place = place;
        m.journalDate = QStringLiteral("14.12.2026");
        m.journalText = QStringLiteral("Lagerbuchung");
        const vendrana::documents::StockMovementResult r = vendrana::documents::BookStockMovement(m);
        // An ASSERT inside a void helper ends only this helper, so a failed receipt is reported
        // here and SetUp carries on.
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    // A place row written by hand: the cases set A1's places back to rows
    // that hold its 6 between them, as a transfer keeps the article's stock.
    void Place(const QString& name, const QString& stock)
    {
        // Writes the place row directly: no journal row and no change to Artikel.Lagerstand, so a
        // case can rebuild L1 and L2 around the article's stored 6 without booking anything.
        db->Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), name},
                                                 {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                 {QStringLiteral("Lagerstand_U"), stock}});
    }
    QString PlaceStock(const QString& name)
    {
        // Looks the place up by name alone; only A1 has places in these tests, so the name is
        // enough.
        return db->Value(QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Lagerbezeichnung = ?"), {name});
    }
};

TEST_F(StockStore, TransferTable)
{
    const struct {
        const char* target;
        const char* quantity;
        TransferOutcome outcome;
        const char *source, *targetStock;
    } cases[] = {
        {"L2", "2", TransferOutcome::Moved, "3.00", "3.00"},
        {"Neu", "2.5", TransferOutcome::Moved, "2.50", "2.50"},
        // Exact decimals: 0.1 off 5 leaves 4.90, 0.1 onto 1 gives 1.10.
        {"L2", "0.1", TransferOutcome::Moved, "4.90", "1.10"},
    };
    // Each case wipes all place rows and writes L1=5 and L2=1 again, so no case sees the stock a
    // previous case moved; with target "Neu" the transfer has to create a new place row.
    for (const auto& c : cases) {
        db->Execute(QStringLiteral("DELETE FROM Lagerplatz"));
        Place(QStringLiteral("L1"), QStringLiteral("5"));
        Place(QStringLiteral("L2"), QStringLiteral("1"));
        const TransferResult r = TransferStock(QStringLiteral("A1"), QStringLiteral("L1"), QString::fromUtf8(c.target),
                                               Money::ReadStored(QString::fromUtf8(c.quantity)), 2);
        EXPECT_EQ(r.outcome, c.outcome) << c.target;
        EXPECT_EQ(PlaceStock(QStringLiteral("L1")), QString::fromUtf8(c.source));
        EXPECT_EQ(PlaceStock(QString::fromUtf8(c.target)), QString::fromUtf8(c.targetStock));
        // The article's stock stays "6" in the form the receipts stored: a transfer only moves
        // stock between places.
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Lagerstand FROM Artikel")), QStringLiteral("6"));
        EXPECT_EQ(db->Count(QStringLiteral("Lager")), 2) << "a transfer writes no journal row";
    }
}

// A place holding a half stored while two decimals were set, the decimals
// now none: a transfer moves its figures by exactly the quantity moved.
TEST_F(StockStore, ATransferKeepsTheDecimalsAPlaceHolds)
{
    // Starts from stored values with two decimals while the transfer is called with 0 decimals.
    db->Execute(QStringLiteral("DELETE FROM Lagerplatz"));
    Place(QStringLiteral("L1"), QStringLiteral("5.50"));
    Place(QStringLiteral("L2"), QStringLiteral("0.50"));
    EXPECT_EQ(TransferStock(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("L2"), Money::FromInteger(1), 0).outcome,
              TransferOutcome::Moved);
    // 5.50 - 1 gives "4.5" and 0.50 + 1 gives "1.5": the result is neither rounded to 0 decimals
    // nor padded to the two the rows held.
    EXPECT_EQ(PlaceStock(QStringLiteral("L1")), QStringLiteral("4.5"));
    EXPECT_EQ(PlaceStock(QStringLiteral("L2")), QStringLiteral("1.5"));
    EXPECT_EQ(TransferStock(QStringLiteral("A1"), QStringLiteral("L2"), QStringLiteral("Neu"), Money::ReadStored(QStringLiteral("0.5")), 0)
                  .outcome,
              TransferOutcome::Moved);
    // 1.5 - 0.5 gives "1", and the new place gets "0.5", the quantity as read by ReadStored.
    EXPECT_EQ(PlaceStock(QStringLiteral("L2")), QStringLiteral("1"));
    EXPECT_EQ(PlaceStock(QStringLiteral("Neu")), QStringLiteral("0.5"));
}

TEST_F(StockStore, TransferFromAPlaceThatIsGoneChangesNothing)
{
    // L9 has no row, so the outcome is SourceMissing and L2 still holds the "1" its receipt
    // stored.
    const TransferResult r = TransferStock(QStringLiteral("A1"), QStringLiteral("L9"), QStringLiteral("L2"), Money::FromInteger(2), 2);
    EXPECT_EQ(r.outcome, TransferOutcome::SourceMissing);
    EXPECT_EQ(PlaceStock(QStringLiteral("L2")), QStringLiteral("1"));
}

// A place onto itself, however its name is written, moves nothing.
TEST_F(StockStore, TransferOntoTheSamePlaceIsRefused)
{
    // Adds a third place row, named with a non-ASCII letter; the loop then tries names that differ
    // from it only in letter case and surrounding spaces.
    Receive(QString::fromUtf8("regal \u015f"), 4);
    for (const char* target : {"regal \u015f", "REGAL \u015f", " Regal \u015f "}) {
        const TransferResult r = TransferStock(QStringLiteral("A1"), QString::fromUtf8("regal \u015f"),
                                               QString::fromUtf8(target), Money::FromInteger(2), 2);
        EXPECT_EQ(r.outcome, TransferOutcome::SamePlace) << target;
        EXPECT_EQ(PlaceStock(QString::fromUtf8("regal \u015f")), QStringLiteral("4")) << target;
        // Still three rows (L1, L2 and the new one): none of the spellings created a place.
        EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 3) << target;
    }
}

TEST_F(StockStore, TransferWhoseTargetFailsRollsTheSourceBack)
{
    // The trigger aborts every insert into Lagerplatz, so a transfer to the new place "Neu" fails
    // while writing its target.
    db->Execute(QStringLiteral("CREATE TRIGGER no_new BEFORE INSERT ON Lagerplatz BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    const TransferResult r = TransferStock(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("Neu"), Money::FromInteger(2), 2);
    EXPECT_EQ(r.outcome, TransferOutcome::Failed);
    EXPECT_TRUE(r.targetFailed);
    // L1 still holds 5: the deduction from the source was undone with the failed target write.
    EXPECT_EQ(PlaceStock(QStringLiteral("L1")), QStringLiteral("5"));
}

TEST_F(StockStore, CancelledCountListLeavesTheStoredOne)
{
    // A count list names stored articles only.
    Article(QStringLiteral("OLD"), QStringLiteral("Alt"));
    // Stores OLD as the current list; the empty callback argument means no cancel check is passed.
    ASSERT_EQ(ReplaceCountList({{"OLD", "Alt", "", "1", "", "", "0"}}, {}).outcome, CountListWrite::Written);
    std::vector<CountRow> rows;
    for (int i = 0; i < 50; ++i)
        rows.push_back({QStringLiteral("N%1").arg(i), "Neu", "", "1", "", "", "0"});
    // The callback answers true for indices below 20 and false from 20 on, and the write of the 50
    // new rows ends as Cancelled.
    const CountListResult cancelled = ReplaceCountList(rows, [](int index) { return index < 20; });
    EXPECT_EQ(cancelled.outcome, CountListWrite::Cancelled);
    // Only OLD is left: none of N0 to N49 were kept, and the old row was not removed.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(ArtNr) FROM Zaehlliste")), QStringLiteral("OLD"));
}

TEST_F(StockStore, StoreCountNeedsItsRow)
{
    // Two rows for A1: one counted at place L1 and one with an empty place, counted for the
    // article as a whole.
    ASSERT_EQ(ReplaceCountList({{"A1", "S", "L1", "5", "", "", "0"}, {"A1", "S", "", "6", "", "", "0"}}, {}).outcome,
              CountListWrite::Written);
    // Re-read before every store, so each call gets the list as the previous store left it.
    const auto shown = [] { return ReadCountList().rows; };
    EXPECT_TRUE(StoreCount(shown(), QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("7.00"), QStringLiteral("+2.00")).ok);
    // An empty place matches the row of the article counted as a whole.
    EXPECT_TRUE(StoreCount(shown(), QStringLiteral("A1"), QString(), QStringLiteral("6.00"), QStringLiteral("0.00")).ok);
    // A1 has no row at L9, so the store is refused.
    EXPECT_FALSE(StoreCount(shown(), QStringLiteral("A1"), QStringLiteral("L9"), QStringLiteral("1"), QStringLiteral("1")).ok);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Inventurbestand FROM Zaehlliste WHERE Lagerplatz_I = 'L1'")),
              QStringLiteral("7.00"));
}

TEST_F(StockStore, OutstandingOrdersBySupplierOrderAndPosition)
{
    auto head = [&](const char* nr, const char* supplier, const char* status) {
        db->Insert(QStringLiteral("Bestellung_Head"), {{QStringLiteral("BelegNr"), QString::fromUtf8(nr)},
                                                      {QStringLiteral("LiefNr"), QString::fromUtf8(supplier)},
                                                      {QStringLiteral("Status"), QString::fromUtf8(status)}});
    };
    auto pos = [&](const char* nr, const char* posNr, const char* article) {
        db->Insert(QStringLiteral("Bestellung_Pos"), {{QStringLiteral("BelegNr"), QString::fromUtf8(nr)},
                                                     {QStringLiteral("PosNr"), QString::fromUtf8(posNr)},
                                                     {QStringLiteral("ArtNr"), QString::fromUtf8(article)}});
    };
    Supplier(QStringLiteral("L1"), QStringLiteral("Erster"));
    Supplier(QStringLiteral("L2"), QStringLiteral("Zweiter"));
    // Expected order: supplier L1 before L2, then order 9 before 11 and position 2 before 10, i.e.
    // order and position numbers compared as numbers, not as text; order 8 has status erledigt and
    // is left out.
    head("10", "L2", "offen");
    head("9", "L1", "teilgeliefert");
    head("11", "L1", "offen");
    head("8", "L1", "erledigt");
    pos("11", "1", "D");
    pos("10", "1", "C");
    pos("9", "10", "B2");
    pos("9", "2", "B1");
    pos("8", "1", "X");
    auto articles = [](const OutstandingOrdersRead& read) {
        QStringList list;
        for (const OutstandingOrderRow& row : read.rows)
            list << row.article;
        return list;
    };
    EXPECT_EQ(articles(ReadOutstandingOrders(QString())), QStringList({"B1", "B2", "D", "C"}));
    // The filter "l1" still selects supplier L1, so the supplier number is compared regardless of
    // letter case.
    EXPECT_EQ(articles(ReadOutstandingOrders(QStringLiteral("l1"))), QStringList({"B1", "B2", "D"}));
}

TEST_F(StockStore, JournalReadComparesDatesAsDates)
{
    // Dates are stored as dd.MM.yyyy text, and one row holds text that is not a date at all.
    for (const char* date : {"31.12.2025", "05.01.2026", "01.02.2026", "kein Datum"})
        db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                            {QStringLiteral("Datum"), QString::fromUtf8(date)}});
    // From 15.12.2025 to 31.01.2026: compared as text, "31.12.2025" would sort after "05.01.2026",
    // so only a read by date returns both; 01.02.2026 and the undated row are left out.
    const JournalRead read = ReadArticleJournal(QStringLiteral("A1"), QDate(2025, 12, 15), QDate(2026, 1, 31));
    ASSERT_TRUE(read.ok);
    QStringList dates;
    for (const JournalRow& row : read.rows)
        dates << row.Datum;
    EXPECT_EQ(dates, QStringList({"31.12.2025", "05.01.2026"}));
}

} // namespace
