// The key layout editor's writes on `Tastenbelegung`: whole layers created
// and deleted in one transaction, single keys that must still exist, colours
// for several keys at once, and the article list's search.
#include "app/pos/key_layout_store.h"
#include "platform/db/database.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;
using testsupport::Row;

// Each test gets its own FreshDatabase through the db member. The helpers below write key rows
// with only their number set and read numbers back, so the tests can compare whole layers as
// lists.
class KeyLayoutStore : public testsupport::ShopCheckedTest {
protected:
    // Adds one row per number from first to last inclusive, setting only Nummer. If first is
    // greater than last, it adds nothing, and AddKeys(n, n) adds the single key n.
    void AddKeys(int first, int last)
    {
        for (int n = first; n <= last; ++n)
            db.Insert(S("Tastenbelegung"), {{S("Nummer"), QString::number(n)}});
    }
    // Sorts by CAST to INTEGER so that "100" follows "99". A plain text sort would place "100"
    // before "25" and break every list comparison that reaches three digits.
    QStringList Numbers()
    {
        QStringList numbers;
        for (const Row& row : db.Rows(S("SELECT Nummer FROM Tastenbelegung ORDER BY CAST(Nummer AS INTEGER)")))
            numbers << row[0].second;
        return numbers;
    }
    // Builds the expected list in the same text form that Numbers returns. For example, Range(1,
    // 3) gives "1", "2", "3".
    static QStringList Range(int first, int last)
    {
        QStringList numbers;
        for (int n = first; n <= last; ++n)
            numbers << QString::number(n);
        return numbers;
    }
    // The count stays text, as db.Value gives it. Tests compare it with S("25") or convert it with
    // toInt.
    QString Count() { return db.Value(S("SELECT COUNT(*) FROM Tastenbelegung")); }
    // Renames the table so that every statement naming Tastenbelegung fails, which reaches the
    // error paths. The table is not renamed back, so tests call this after their other checks.
    void BreakTable() { db.Execute(S("ALTER TABLE Tastenbelegung RENAME TO Weg")); }

    testsupport::FreshDatabase db;
};

// ---------------------------------------------------------------------------
// Layers

TEST_F(KeyLayoutStore, AnEmptyTableGetsItsFirstLayerWithProgress)
{
    std::vector<int> steps;
    // The callback records each step it receives. The test expects one step per written key, from
    // 1 to 25, in that order.
    const FirstLayerWrite write = CreateFirstKeyLayer([&steps](int step) { steps.push_back(step); });
    ASSERT_TRUE(write.ok) << write.error.toStdString();
    EXPECT_TRUE(write.created);
    EXPECT_EQ(Numbers(), Range(1, 25));
    ASSERT_EQ(steps.size(), 25u);
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 25);
    // Only the number is set.
    EXPECT_EQ(db.Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE Artikelnummer IS NULL AND Farbe IS NULL")), S("25"));
}

TEST_F(KeyLayoutStore, ATableWithRowsGetsNoFirstLayer)
{
    AddKeys(26, 27);
    // Rows 26 and 27 already exist, so the call succeeds with created false and leaves them as
    // they are.
    const FirstLayerWrite write = CreateFirstKeyLayer();
    EXPECT_TRUE(write.ok);
    EXPECT_FALSE(write.created);
    EXPECT_EQ(Numbers(), Range(26, 27));
}

TEST_F(KeyLayoutStore, AFailedFirstLayerLeavesNoRow)
{
    // A trigger refuses the tenth row: the nine before it go too.
    db.Execute(S("CREATE TRIGGER Nein BEFORE INSERT ON Tastenbelegung WHEN NEW.Nummer = '10' "
                 "BEGIN SELECT RAISE(ABORT, 'kein Platz'); END"));
    // Row 10 is refused, yet the table ends empty. This means the nine earlier inserts are undone
    // with it, so the layer is written in one transaction.
    const FirstLayerWrite write = CreateFirstKeyLayer();
    EXPECT_FALSE(write.ok);
    EXPECT_FALSE(write.created);
    EXPECT_TRUE(write.error.contains(S("kein Platz"))) << write.error.toStdString();
    EXPECT_EQ(Count(), S("0"));
}

TEST_F(KeyLayoutStore, ReadsTheCountAndTheHighestNumberAsANumber)
{
    AddKeys(1, 25);
    AddKeys(99, 100); // as text "99" sorts after "100"
    const KeyLayersRead read = ReadKeyLayers();
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.count, 27);
    // Here 100 is the highest only when Nummer is compared as a number.
    EXPECT_EQ(read.highest, 100);
    BreakTable();
    const KeyLayersRead broken = ReadKeyLayers();
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.error.isEmpty());
}

TEST_F(KeyLayoutStore, ANewLayerFollowsTheHighestNumber)
{
    // expectFirst is the first number after the layer holding the highest number. For highest 48,
    // that layer is 26..50, so the new layer starts at 51. For the extra row 100, the new layer
    // starts at 101.
    const struct {
        const char* name;
        int first, last;        // rows present before
        int extra;              // one more row (0 none)
        int expectFirst;
    } cases[] = {
        {"two full layers", 1, 50, 0, 51},
        {"a last layer with rows missing", 1, 48, 0, 51},
        {"a number past 99", 1, 25, 100, 101},
    };
    for (const auto& c : cases) {
        // The fixture is shared by all cases in the loop, so each case starts from an emptied
        // table.
        db.Execute(S("DELETE FROM Tastenbelegung"));
        AddKeys(c.first, c.last);
        if (c.extra)
            AddKeys(c.extra, c.extra);
        // Counting before the write means the check below sees exactly 25 new rows, whatever the
        // extra row added.
        const QString before = Count();
        const LayerWrite write = AppendKeyLayer();
        ASSERT_TRUE(write.ok) << c.name << write.error.toStdString();
        EXPECT_EQ(write.numbers.first, c.expectFirst) << c.name;
        EXPECT_EQ(write.numbers.last, c.expectFirst + 24) << c.name;
        EXPECT_EQ(Count().toInt(), before.toInt() + 25) << c.name;
        // Confirms that every number of the new layer exists, for example 51 through 75.
        EXPECT_EQ(db.Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE CAST(Nummer AS INTEGER) BETWEEN ? AND ?"),
                           {QString::number(c.expectFirst), QString::number(c.expectFirst + 24)}),
                  S("25"))
            << c.name;
    }
}

TEST_F(KeyLayoutStore, ANewLayerIsWrittenWholeOrNotAtAll)
{
    AddKeys(1, 25);
    // Number 40 lies inside the new layer 26..50. After the failure only 1..25 remain, so rows
    // 26..39 were rolled back.
    db.Execute(S("CREATE TRIGGER Nein BEFORE INSERT ON Tastenbelegung WHEN NEW.Nummer = '40' "
                 "BEGIN SELECT RAISE(ABORT, 'kein Platz'); END"));
    const LayerWrite write = AppendKeyLayer();
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(Numbers(), Range(1, 25));
}

TEST_F(KeyLayoutStore, DeletingAnEmptyLayerRemovesItsOwnNumbersDespiteGaps)
{
    // Layer 1 has lost two rows and the first layer has rows with articles:
    // counting back from the number of rows would hit the first layer.
    AddKeys(1, 25);
    db.Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'A1' WHERE Nummer IN ('24', '25')"));
    AddKeys(26, 50);
    db.Execute(S("DELETE FROM Tastenbelegung WHERE Nummer IN ('30', '31')"));
    // Offset 25 names the layer 26..50. Its 25 numbers minus the two deleted rows 30 and 31 give
    // 23 deleted rows, while the articles on 24 and 25 stay untouched.
    const LayerDeleteWrite write = DeleteEmptyKeyLayer(25);
    ASSERT_TRUE(write.ok) << write.error.toStdString();
    EXPECT_EQ(write.result, LayerDeletion::Deleted);
    EXPECT_EQ(write.deleted, 23);
    EXPECT_EQ(Numbers(), Range(1, 25));
}

TEST_F(KeyLayoutStore, ALayerThatHoldsAnArticleIsNotDeleted)
{
    AddKeys(1, 50);
    // A single article on key 50, the last key of layer 26..50, is enough for NotEmpty.
    db.Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'A1' WHERE Nummer = '50'"));
    const LayerDeleteWrite write = DeleteEmptyKeyLayer(25);
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.result, LayerDeletion::NotEmpty);
    EXPECT_EQ(Count(), S("50"));
    // With the table gone, the result is Failed rather than NotEmpty, and it carries an error
    // text.
    BreakTable();
    const LayerDeleteWrite broken = DeleteEmptyKeyLayer(25);
    EXPECT_EQ(broken.result, LayerDeletion::Failed);
    EXPECT_FALSE(broken.error.isEmpty());
}

// ---------------------------------------------------------------------------
// Single keys

TEST_F(KeyLayoutStore, KeyWritesChangeTheirRowAndFailWhenItIsGone)
{
    AddKeys(1, 25);
    ASSERT_TRUE(AssignKeyArticle(3, S("A1"), S("Schraube")).ok);
    // The caption holds quotes, a semicolon and a comment marker. Reading it back unchanged shows
    // the value is stored whole.
    const QString quoted = S("Bauer's \"Bester\" Käse; --");
    ASSERT_TRUE(StoreKeyCaption(4, quoted).ok);
    EXPECT_EQ(db.Value(S("SELECT Artikelnummer || '|' || Kurzbezeichnung FROM Tastenbelegung WHERE Nummer = '3'")),
              S("A1|Schraube"));
    EXPECT_EQ(db.Value(S("SELECT Kurzbezeichnung FROM Tastenbelegung WHERE Nummer = '4'")), quoted);
    EXPECT_EQ(Count(), S("25"));

    // Row 26 does not exist: every write addressed to it fails.
    const KeyWrite writes[] = {AssignKeyArticle(26, S("A1"), S("x")), StoreKeyCaption(26, S("x")),
                               StoreKeyColours({26}, 0, 255), ClearKeys({26})};
    for (const KeyWrite& write : writes) {
        EXPECT_FALSE(write.ok);
        EXPECT_FALSE(write.error.isEmpty());
        // Even a failed write reports the statement it ran.
        EXPECT_FALSE(write.sql.isEmpty());
    }
    EXPECT_EQ(Count(), S("25"));
}

TEST_F(KeyLayoutStore, ColoursAndClearingActOnAllKeysOrNone)
{
    AddKeys(1, 25);
    db.Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'A1', Kurzbezeichnung = 'S', Farbe = '5', "
                 "Schriftfarbe = '6'"));
    // The check below shows that the second argument lands in Schriftfarbe and the third in Farbe.
    // Filtering on Farbe <> '5' lists only the rows this call changed.
    ASSERT_TRUE(StoreKeyColours({2, 5, 9}, 255, 65280).ok);
    EXPECT_EQ(db.Value(S("SELECT group_concat(Nummer || ':' || Farbe || '/' || Schriftfarbe, ' ') FROM "
                         "(SELECT * FROM Tastenbelegung WHERE Farbe <> '5' ORDER BY CAST(Nummer AS INTEGER))")),
              S("2:65280/255 5:65280/255 9:65280/255"));
    // Key 30 has no row: keys 1 and 3 keep their colours too.
    EXPECT_FALSE(StoreKeyColours({1, 3, 30}, 1, 2).ok);
    // No row received colour 2, so keys 1 and 3 were left unchanged along with the missing key 30.
    EXPECT_EQ(db.Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE Farbe = '2'")), S("0"));

    ASSERT_TRUE(ClearKeys({2, 5}).ok);
    // Clearing writes empty strings into all four columns, not NULL, which is why the check
    // compares with ''.
    EXPECT_EQ(db.Value(S("SELECT group_concat(Nummer, ' ') FROM Tastenbelegung WHERE Artikelnummer = '' AND "
                         "Kurzbezeichnung = '' AND Farbe = '' AND Schriftfarbe = ''")),
              S("2 5"));
    EXPECT_FALSE(ClearKeys({1, 30}).ok);
    // Because key 30 is missing, key 1 keeps its article.
    EXPECT_EQ(db.Value(S("SELECT Artikelnummer FROM Tastenbelegung WHERE Nummer = '1'")), S("A1"));
}

// ---------------------------------------------------------------------------
// Article list

TEST_F(KeyLayoutStore, TheArticleSearchTakesWildcardsAsPlainCharacters)
{
    // The names hold %, _ and a quote to test the search. The row numbered "*A1*ROT**" appears in
    // no expected list, not even for the empty search.
    db.InsertRows(S("Artikel"), {{{S("Artikelnummer"), S("A1")}, {S("Artikelbezeichnung"), S("Rabatt 10% Schraube")}},
                                 {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Rabatt 100 Mutter")}},
                                 {{S("Artikelnummer"), S("A3")}, {S("Artikelbezeichnung"), S("Kabel_rot")}},
                                 {{S("Artikelnummer"), S("A4")}, {S("Artikelbezeichnung"), S("Kabelxrot")}},
                                 {{S("Artikelnummer"), S("*A1*ROT**")}, {S("Artikelbezeichnung"), S("Kabel_rot")}},
                                 {{S("Artikelnummer"), S("A5")}, {S("Artikelbezeichnung"), S("O'Neill")}}});
    // The wildcard cases read as literals: "10%" finds only A1, not A2 with "Rabatt 100", and "_"
    // finds A3 but not A4 "Kabelxrot".
    const struct {
        const char* text;
        QStringList numbers;
    } cases[] = {
        {"", {S("A1"), S("A2"), S("A3"), S("A4"), S("A5")}},
        {"10%", {S("A1")}},
        {"_", {S("A3")}},
        {"bel_r", {S("A3")}},
        {"%", {S("A1")}},
        {"'", {S("A5")}},
        {"rot", {S("A3"), S("A4")}},
        {"fehlt", {}},
    };
    for (const auto& c : cases) {
        QStringList numbers;
        // Only the numbers are collected, in the order the callback receives them, so the expected
        // lists also check the order.
        const KeyWrite read = StreamLayoutArticles(S(c.text), [&numbers](const QString& number, const QString&) {
            numbers << number;
        });
        EXPECT_TRUE(read.ok) << c.text;
        EXPECT_EQ(numbers, c.numbers) << c.text;
    }
    // Renaming Artikel makes the search fail, and the rename after it restores the table.
    db.Execute(S("ALTER TABLE Artikel RENAME TO Weg"));
    EXPECT_FALSE(StreamLayoutArticles(S("x"), [](const QString&, const QString&) {}).ok);
    db.Execute(S("ALTER TABLE Weg RENAME TO Artikel"));
}

} // namespace
