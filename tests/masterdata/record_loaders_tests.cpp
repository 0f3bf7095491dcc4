// Loading the article, customer and supplier in hand by key: number or EAN,
// figures with a decimal comma, keys compared exactly, and the wrap rule of
// article descriptions.
#include "tests/masterdata/lookup_fixture.h"

#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/scenario.h"

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using mdtest::LookupTest;

// Adds one product group to the lookup fixture's database, so articles can take their tax rate
// from it.
class RecordLoaders : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // "Werkzeug" with WGMwst 20 is the group the first article names. The loader copies WGMwst
        // from this row.
        ASSERT_TRUE(db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("Werkzeug")},
                                                               {QStringLiteral("WGMwst"), QStringLiteral("20")}}));
    }
};

TEST_F(RecordLoaders, ArticleByNumberReadsCommaFiguresAsDecimals)
{
    // Two decimals, so each stored figure is expected back with two places and a point.
    Settings.QtyDecimals = 2;
    // The stored figures use a decimal comma or are blank, as the loader has to read them. The
    // remaining columns are plain text, expected back unchanged.
    Article(QStringLiteral("A1"), QStringLiteral("Hammer"),
            {{QStringLiteral("ArtWG"), QStringLiteral("Werkzeug")}, {QStringLiteral("VK"), QStringLiteral("12,5")},
             {QStringLiteral("EK"), QStringLiteral("3,333")}, {QStringLiteral("Lagerstand"), QStringLiteral("2,5")},
             {QStringLiteral("Reserviert"), QStringLiteral("")}, {QStringLiteral("Bestellt"), QStringLiteral("1")},
             {QStringLiteral("Mindestbestand"), QStringLiteral("")}, {QStringLiteral("ME"), QStringLiteral("Stk")},
             {QStringLiteral("EAN"), QStringLiteral("9001")}, {QStringLiteral("Lagerplatz"), QStringLiteral("R1")},
             {QStringLiteral("Lieferant"), QStringLiteral("L1")}, {QStringLiteral("Attribute"), QStringLiteral("**")}});

    // Found also sets RecordLookup.RecordFound to 1.
    ASSERT_EQ(LoadArticle(QStringLiteral("A1")), RecordLoad::Found);
    EXPECT_EQ(RecordLookup.RecordFound, 1);
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("A1"));
    // "12,5" becomes 12.5 and is shown as "12.50".
    EXPECT_EQ(CurrentArticle.VK, QStringLiteral("12.50"));
    // "3,333" rounds to two places: "3.33".
    EXPECT_EQ(CurrentArticle.EK, QStringLiteral("3.33"));
    EXPECT_EQ(CurrentArticle.Lagerstand, QStringLiteral("2.50")); // "2,5" is 2.5, never 2
    // A blank figure reads as zero, so "" becomes "0.00".
    EXPECT_EQ(CurrentArticle.Reserviert, QStringLiteral("0.00"));
    EXPECT_EQ(CurrentArticle.Bestellt, QStringLiteral("1.00"));
    EXPECT_EQ(CurrentArticle.Mindestbestand, QStringLiteral("0.00"));
    // WGMwst is not an article column; it comes from the Warengruppen row named by ArtWG.
    EXPECT_EQ(CurrentArticle.WGMwst, QStringLiteral("20"));
    EXPECT_EQ(CurrentArticle.ME, QStringLiteral("Stk"));
    EXPECT_EQ(CurrentArticle.EAN, QStringLiteral("9001"));
    EXPECT_EQ(CurrentArticle.Lagerplatz, QStringLiteral("R1"));
    EXPECT_EQ(CurrentArticle.Lieferant, QStringLiteral("L1"));
    EXPECT_EQ(CurrentArticle.Attribute, QStringLiteral("**"));
}

TEST_F(RecordLoaders, ArticleByEanGivesTheArticleNumber)
{
    // Only the EAN is given as a key; the number A2 must come back from the found row.
    Article(QStringLiteral("A2"), QStringLiteral("Zange"), {{QStringLiteral("EAN"), QStringLiteral("4006381333931")}});
    ASSERT_EQ(LoadArticle(QStringLiteral("4006381333931")), RecordLoad::Found);
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("A2"));
    EXPECT_EQ(CurrentArticle.Artikelbezeichnung, QStringLiteral("Zange"));
}

// A key that matches an article number wins over the same text found as another article's EAN,
// whatever the row order.
TEST_F(RecordLoaders, AKeyThatIsOneArticlesNumberAndAnothersEanFindsTheNumber)
{
    // The EAN owner comes first in the table, so a plain OR would find it.
    Article(QStringLiteral("B1"), QStringLiteral("Mit EAN 4711"), {{QStringLiteral("EAN"), QStringLiteral("4711")}});
    // Inserted after B1, so a lookup taking the first row of a combined match would find B1.
    Article(QStringLiteral("4711"), QStringLiteral("Nummer 4711"));
    ASSERT_EQ(LoadArticle(QStringLiteral("4711")), RecordLoad::Found);
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("4711"));
    EXPECT_EQ(CurrentArticle.Artikelbezeichnung, QStringLiteral("Nummer 4711"));
}

// Called without a key, each loader takes the key from the number field of its own current record.
TEST_F(RecordLoaders, KeyTakenFromTheRecordItself)
{
    Article(QStringLiteral("A3"), QStringLiteral("Feile"));
    CurrentArticle.Artikelnummer = QStringLiteral("A3");
    EXPECT_EQ(LoadArticle(), RecordLoad::Found);
    EXPECT_EQ(CurrentArticle.Artikelbezeichnung, QStringLiteral("Feile"));
    // The number is set before the row exists; only the row's presence at load time counts.
    CurrentCustomer.Kundennummer = QStringLiteral("K1");
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"));
    EXPECT_EQ(LoadCustomer(), RecordLoad::Found);
    EXPECT_EQ(CurrentCustomer.Name1, QStringLiteral("Meier"));
    CurrentSupplier.LiefNr = QStringLiteral("L1");
    Supplier(QStringLiteral("L1"), QStringLiteral("Großhandel"));
    EXPECT_EQ(LoadSupplier(), RecordLoad::Found);
    EXPECT_EQ(CurrentSupplier.Name1, QStringLiteral("Großhandel"));
}

TEST_F(RecordLoaders, NothingFoundLeavesEveryRecordEmpty)
{
    // The scenario collects the messages, so the test can check that no message was shown.
    scenario::Scenario scene;
    // Without an EAN this article stores an empty EAN, which an empty key must not match.
    Article(QStringLiteral("A1"), QStringLiteral("Hammer")); // no EAN
    Customer(QStringLiteral("K100"), QStringLiteral("Huber"));
    Supplier(QStringLiteral("L100"), QStringLiteral("Lager AG"));
    // What to load, and how to tell that the record was left empty afterwards.
    struct Case {
        const char* what;
        std::function<RecordLoad()> load;
        std::function<bool()> empty;
    };
    const std::vector<Case> cases = {
        {"unknown article", [] { return LoadArticle(QStringLiteral("ZZZ")); },
         [] { return CurrentArticle.Artikelnummer.isEmpty() && CurrentArticle.Artikelbezeichnung.isEmpty(); }},
        // An empty key must not find the articles without an EAN.
        {"empty article key", [] { return LoadArticle(QString()); },
         [] { return CurrentArticle.Artikelnummer.isEmpty(); }},
        {"article key in other case", [] { return LoadArticle(QStringLiteral("a1")); },
         [] { return CurrentArticle.Artikelnummer.isEmpty(); }},
        {"customer key in other case", [] { return LoadCustomer(QStringLiteral("k100")); },
         [] { return CurrentCustomer.Kundennummer.isEmpty() && CurrentCustomer.Name1.isEmpty(); }},
        {"customer key with a blank", [] { return LoadCustomer(QStringLiteral("K100 ")); },
         [] { return CurrentCustomer.Kundennummer.isEmpty(); }},
        {"unknown supplier", [] { return LoadSupplier(QStringLiteral("L9")); },
         [] { return CurrentSupplier.LiefNr.isEmpty() && CurrentSupplier.Name1.isEmpty(); }},
    };
    for (const Case& c : cases) {
        // Leftovers from an earlier load, so the check shows the loader clears them on NotFound.
        CurrentArticle.Artikelbezeichnung = QStringLiteral("old");
        CurrentCustomer.Name1 = QStringLiteral("old");
        CurrentSupplier.Name1 = QStringLiteral("old");
        // Set to 1 so that the reset to 0 on NotFound can be seen.
        RecordLookup.RecordFound = 1;
        EXPECT_EQ(c.load(), RecordLoad::NotFound) << c.what;
        EXPECT_TRUE(c.empty()) << c.what;
        EXPECT_EQ(RecordLookup.RecordFound, 0) << c.what;
    }
    // An unknown key is answered silently; no message is shown.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// Another workstation holds the database: a loader's read fails, and that
// is no answer about the key. Each loader says ReadFailed (not NotFound)
// with one message, the record empty; the article loader does not go on to
// look the key up as an EAN.
TEST_F(RecordLoaders, AReadThatFailsIsNoUnknownKey)
{
    scenario::Scenario scene;
    Article(QStringLiteral("A1"), QStringLiteral("Hammer"));
    Customer(QStringLiteral("K100"), QStringLiteral("Huber"));
    Supplier(QStringLiteral("L100"), QStringLiteral("Lager AG"));
    // Another process holds the database file exclusively, so every read meets a busy database.
    testsupport::LockElsewhere lock;
    ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
    // Sets a busy timeout for the reads, so they report busy rather than waiting for the lock.
    const testsupport::BusyTimeoutFor busy(0, 200);
    struct Case {
        const char* what;
        std::function<RecordLoad()> load;
    };
    const std::vector<Case> cases = {
        {"article", [] { return LoadArticle(QStringLiteral("A1")); }},
        {"customer", [] { return LoadCustomer(QStringLiteral("K100")); }},
        {"supplier", [] { return LoadSupplier(QStringLiteral("L100")); }},
    };
    for (const Case& c : cases) {
        // Cleared per loader, so the count below holds for this loader alone.
        scenario::ClearDialogs();
        // The queued OK closes the one message the failed read shows.
        scenario::Answer(platform::ui::ReplyOK);
        RecordLookup.RecordFound = 1;
        EXPECT_EQ(c.load(), RecordLoad::ReadFailed) << c.what;
        EXPECT_EQ(RecordLookup.RecordFound, 0) << c.what;
        // Exactly one message: a second read, such as the article loader trying the key as an EAN,
        // would show a second one.
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << c.what;
        // The message carries the busy text, not a not-found wording.
        EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText)) << c.what;
    }
    // After all three failures no record holds a key.
    EXPECT_TRUE(CurrentArticle.Artikelnummer.isEmpty());
    EXPECT_TRUE(CurrentCustomer.Kundennummer.isEmpty());
    EXPECT_TRUE(CurrentSupplier.LiefNr.isEmpty());
}

TEST_F(RecordLoaders, GroupWithoutRowAndArticleWithoutStockKeeping)
{
    Settings.QtyDecimals = 2;
    // "Unbekannt" has no row in Warengruppen, and Mindestbestand holds text that is not a figure.
    Article(QStringLiteral("D1"), QStringLiteral("Dienstleistung"),
            {{QStringLiteral("ArtWG"), QStringLiteral("Unbekannt")},
             {QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
    ASSERT_EQ(LoadArticle(QStringLiteral("D1")), RecordLoad::Found);
    // No group row leaves WGMwst empty rather than failing the load.
    EXPECT_EQ(CurrentArticle.WGMwst, QString());
    // Non-numeric Mindestbestand is kept as text, unlike other figures, which would read as zero.
    EXPECT_EQ(CurrentArticle.Mindestbestand, QStringLiteral("kein Bestand"));
}

TEST_F(RecordLoaders, CustomerAndSupplierAsStored)
{
    // Customer and supplier columns are copied as stored, with no figure formatting; "IG ohne
    // Mwst" and "/d" come back unchanged.
    Customer(QStringLiteral("K100"), QStringLiteral("Huber"),
             {{QStringLiteral("Ort"), QStringLiteral("Graz")}, {QStringLiteral("SonderPL"), QStringLiteral("Gold")},
              {QStringLiteral("MwstBerechnung"), QStringLiteral("IG ohne Mwst")},
              {QStringLiteral("Rechnungsadresse"), QStringLiteral("K1")}, {QStringLiteral("Dokumente"), QStringLiteral("/d")}});
    Supplier(QStringLiteral("L100"), QStringLiteral("Lager AG"),
             {{QStringLiteral("PLZ"), QStringLiteral("8010")}, {QStringLiteral("Web"), QStringLiteral("www.l.at")}});
    ASSERT_EQ(LoadCustomer(QStringLiteral("K100")), RecordLoad::Found);
    EXPECT_EQ(CurrentCustomer.Kundennummer, QStringLiteral("K100"));
    EXPECT_EQ(CurrentCustomer.Ort, QStringLiteral("Graz"));
    EXPECT_EQ(CurrentCustomer.SonderPL, QStringLiteral("Gold"));
    EXPECT_EQ(CurrentCustomer.MwstBerechnung, QStringLiteral("IG ohne Mwst"));
    EXPECT_EQ(CurrentCustomer.Rechnungsadresse, QStringLiteral("K1"));
    EXPECT_EQ(CurrentCustomer.Dokumente, QStringLiteral("/d"));
    ASSERT_EQ(LoadSupplier(QStringLiteral("L100")), RecordLoad::Found);
    EXPECT_EQ(CurrentSupplier.LiefNr, QStringLiteral("L100"));
    EXPECT_EQ(CurrentSupplier.PLZ, QStringLiteral("8010"));
    EXPECT_EQ(CurrentSupplier.Web, QStringLiteral("www.l.at"));
}

TEST_F(RecordLoaders, AFailedGroupReadIsReportedAndTheArticleStillLoads)
{
    scenario::Scenario scene;
    // VK uses a decimal comma, to show that formatting still runs after the group read fails.
    Article(QStringLiteral("A1"), QStringLiteral("Hammer"), {{QStringLiteral("VK"), QStringLiteral("2,5")}});
    // Without the Warengruppen table only the group read fails; the article row itself can still
    // be read.
    ASSERT_TRUE(db->Execute(QStringLiteral("DROP TABLE Warengruppen")));
    // The queued OK closes the database error message.
    scenario::Answer(platform::ui::ReplyOK);
    // A failed group read still gives Found and RecordFound 1, unlike a failed article read, which
    // gives ReadFailed.
    EXPECT_EQ(LoadArticle(QStringLiteral("A1")), RecordLoad::Found);
    EXPECT_EQ(RecordLookup.RecordFound, 1);
    EXPECT_EQ(CurrentArticle.VK, QStringLiteral("2.50"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("DatenbankFehler: 1209_")))
        << scenario::LastMessage().text.toStdString();
}

// ResetProcessState empties all three current records and sets RecordFound back to 0.
TEST_F(RecordLoaders, TheProcessResetEmptiesTheRecords)
{
    CurrentArticle.Artikelnummer = QStringLiteral("X");
    CurrentCustomer.Kundennummer = QStringLiteral("K");
    CurrentSupplier.LiefNr = QStringLiteral("L");
    RecordLookup.RecordFound = 1;
    loop::ResetProcessState();
    EXPECT_TRUE(CurrentArticle.Artikelnummer.isEmpty());
    EXPECT_TRUE(CurrentCustomer.Kundennummer.isEmpty());
    EXPECT_TRUE(CurrentSupplier.LiefNr.isEmpty());
    EXPECT_EQ(RecordLookup.RecordFound, 0);
}

TEST(FigureFormats, DecimalsAndCommas)
{
    // Traced: halves round away from zero, so "2,5" at 0 places is "3" and "-1,25" at 1 place is
    // "-1.3", while "2,4" is "2". Text that is no number, such as "abc", reads as zero ("0.00"). A
    // leading blank is skipped, so " 7" is "7".
    struct Case {
        const char* stored;
        int decimals;
        const char* expected;
    } cases[] = {
        {"12,5", 2, "12.50"}, {"9.5", 2, "9.50"}, {"", 2, "0.00"}, {"2,5", 0, "3"}, {"2,4", 0, "2"},
        {"-1,25", 1, "-1.3"}, {"abc", 2, "0.00"}, {" 7", 0, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFigure(QString::fromLatin1(c.stored), c.decimals), QString::fromLatin1(c.expected)) << c.stored;
    // FormatMinimumStock passes text that is no number through unchanged, where FormatFigure would
    // give "0.00".
    EXPECT_EQ(FormatMinimumStock(QStringLiteral("kein Bestand"), 2), QStringLiteral("kein Bestand"));
    // A figure still gets formatted: "3,5" at 1 place is "3.5".
    EXPECT_EQ(FormatMinimumStock(QStringLiteral("3,5"), 1), QStringLiteral("3.5"));
}

// Splits on '\n' only, so a '\r' of a CR LF stays at the end of the line before it.
QStringList Lines(const QString& text)
{
    return text.split(QLatin1Char('\n'));
}

TEST(WrapText, BreaksAtTheLastBlankWithinTheWidth)
{
    // Nine-letter words and single blanks, 119 characters: breaks in place
    // of the blanks at 50 and 100.
    QString text;
    // Each pass after the first adds a blank and a nine-letter word, ten characters, so twelve
    // words give 9 + 11 × 10 = 119 characters, and the truncate changes nothing.
    while (text.size() < 119)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("abcdefghi");
    text.truncate(119);
    const QString wrapped = platform::WrapText(text, 50);
    // The size is unchanged, so each break replaced a blank rather than being inserted.
    EXPECT_EQ(wrapped.size(), text.size());
    const QStringList lines = Lines(wrapped);
    ASSERT_EQ(lines.size(), 3);
    // Blanks fall at indices 9, 19, …, 49. The last one within 50 characters is at 49, so line one
    // is indices 0–48: 49 characters.
    EXPECT_EQ(lines[0].size(), 49);
    // The second line starts at 50; its last blank within the width is at 99, giving 50–98: 49
    // characters. The rest, 100–118, is 19.
    EXPECT_EQ(lines[1].size(), 49);
    EXPECT_EQ(lines[2].size(), 19);
}

TEST(WrapText, TableOfCases)
{
    // Sixty characters, longer than the width of 50 and without a blank.
    const QString x60(60, QLatin1Char('x'));
    const QString a50(50, QLatin1Char('a'));
    struct Case {
        const char* what;
        QString text;
        int width;
        QString expected;
    } cases[] = {
        {"short text unchanged", QStringLiteral("Hammer 500 g"), 50, QStringLiteral("Hammer 500 g")},
        {"blank right after the width", a50 + QStringLiteral(" b"), 50, a50 + QStringLiteral("\nb")},
        // A word longer than the width breaks hard, after exactly the width.
        {"long word breaks hard", QString(120, QLatin1Char('y')), 50,
         QString(50, QLatin1Char('y')) + QLatin1Char('\n') + QString(50, QLatin1Char('y')) + QLatin1Char('\n')
             + QString(20, QLatin1Char('y'))},
        // ... and never reaches back into an earlier line.
        {"earlier line untouched", QStringLiteral("ab cd\n") + x60, 50,
         QStringLiteral("ab cd\n") + x60.left(50) + QLatin1Char('\n') + x60.mid(50)},
        {"earlier line untouched after CR LF", QStringLiteral("ab cd\r\n") + x60, 50,
         QStringLiteral("ab cd\r\n") + x60.left(50) + QLatin1Char('\n') + x60.mid(50)},
        {"existing breaks within the width kept", QString(40, QLatin1Char('c')) + QStringLiteral("\r\n") + QString(40, QLatin1Char('d')),
         50, QString(40, QLatin1Char('c')) + QStringLiteral("\r\n") + QString(40, QLatin1Char('d'))},
        {"width 100 for texts", QString(99, QLatin1Char('e')) + QStringLiteral(" f g"), 100,
         QString(99, QLatin1Char('e')) + QStringLiteral("\nf g")},
        {"empty", QString(), 50, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WrapText(c.text, c.width), c.expected) << c.what;
}

TEST(WrapText, NoLineLongerThanTheWidth)
{
    const QString text = QStringLiteral("Ein sehr langer Artikeltext mit Donaudampfschifffahrtsgesellschaftskapitänsmütze "
                                        "und noch einigen weiteren Wörtern, die über mehrere Zeilen laufen");
    // The long compound word is more than 50 characters, so it has to break hard, and no line may
    // pass 50.
    for (const QString& line : Lines(platform::WrapText(text, 50)))
        EXPECT_LE(line.size(), 50) << line.toStdString();
    CurrentArticle.Artikelbezeichnung = text;
    // WrapArticleDescription wraps the current article's description in place, the same as
    // WrapText at ArticleDescriptionWidth.
    WrapArticleDescription();
    EXPECT_EQ(CurrentArticle.Artikelbezeichnung, platform::WrapText(text, ArticleDescriptionWidth));
}

} // namespace
