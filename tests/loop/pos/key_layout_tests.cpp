// The key layout editor through the loop: opening on an empty or failing
// table, assigning articles, marking keys for captions, colours and
// clearing, the caption and colour dialogs, paging, adding and deleting
// layers, the article search, and the look of the window and its dialogs.
#include "tests/loop/loop_fixture.h"

#include "app/base/commands/pos.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/loop/process_state.h"
#include "app/pos/key_layout_dialogs.h"
#include "app/pos/key_layout_window.h"
#include "app/pos/till_rules.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"


namespace {

using namespace vendrana;
using namespace vendrana::pos;
namespace ui = platform::ui;
using testsupport::Row;

// Drives the touch key layout editor through the loop test harness and checks both the
// Tastenbelegung table and the on-screen controls after each step. The KeyLayoutTest fixture seeds
// the articles, among them a variant number that must stay out of the list, and offers helpers to
// insert key rows, open the window through its command, read one column of a key row and click
// keys to mark them. Dialog work is queued with scenario::WhenWaiting before the click that opens
// the dialog, and the queued steps run in order as dialogs wait; message box replies are queued
// with scenario::Answer before the click that raises them. kGrey puts 211 into each of the three
// low bytes and is the background an uncoloured key shows.
constexpr int kGrey = 211 + 256 * 211 + 65536 * 211;

// Base fixture for every test below; each test starts from the seeded articles and adds key rows
// itself.
class KeyLayoutTest : public looptest::LoopTest {
protected:
    // All eight rights are granted by default; TheCommandNeedsTheTillRight restarts with a
    // different string to take one away.
    explicit KeyLayoutTest(const QString& rights = S("11111111")) : LoopTest(rights) {}
    void SetUp() override
    {
        LoopTest::SetUp();
        Settings.AreaColours[10] = 0xE0F0FF;
        // The two button pictures are written into the database folder before any test opens the
        // window.
        testsupport::WriteButtonPictures(db->folder(), {"3_Color.bmp", "3_Text.bmp"});
        // A1 is renamed so that the search for "schraube" finds it together with A2.
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube M8' WHERE Artikelnummer = 'A1'"));
        // A2's name is longer than the 30 characters a caption keeps, "*A1*ROT**" is a variant
        // that the article list must leave out, and A3 carries a literal percent sign for the
        // search test.
        db->InsertRows(S("Artikel"),
                       {{{S("Artikelnummer"), S("A2")},
                         {S("Artikelbezeichnung"), S("Edelstahlschraube M8 x 40 verzinkt, Packung zu 100 Stück")}},
                        {{S("Artikelnummer"), S("*A1*ROT**")}, {S("Artikelbezeichnung"), S("Schraube rot")}},
                        {{S("Artikelnummer"), S("A3")}, {S("Artikelbezeichnung"), S("Rabatt 10% Mutter")}}});
    }
    // Inserts rows first..last inclusive; with an article each row gets the caption "Taste n",
    // without one both article and caption are passed as empty QStrings.
    void AddKeys(int first, int last, const QString& article = {})
    {
        // Rows are inserted in the order of the calls, so a test can store them out of numeric
        // order.
        for (int n = first; n <= last; ++n)
            db->Insert(S("Tastenbelegung"), {{S("Nummer"), QString::number(n)},
                                             {S("Artikelnummer"), article},
                                             {S("Kurzbezeichnung"), article.isEmpty() ? QString() : S("Taste %1").arg(n)}});
    }
    void Open()
    {
        // Every test opens the window this way, through the command and a Run of the loop, rather
        // than building the window directly.
        loop::RunCommand(CmdTouchKeyLayout);
        Run();
    }
    // Key n shows row TouchKeyPageOffset + n of the table; with offset 25, Key(3) is row 28.
    static int Key(int n) { return KeyLayoutPrevious + n; }
    // The column name is pasted into the SQL text while the number is bound as a string, because
    // Nummer is stored as text.
    QString Column(int number, const char* column)
    {
        return db->Value(S("SELECT %1 FROM Tastenbelegung WHERE Nummer = ?").arg(S(column)), {QString::number(number)});
    }
    // The count comes back as text, so tests compare it with strings such as S("25").
    QString Count() { return db->Value(S("SELECT COUNT(*) FROM Tastenbelegung")); }
    // With no article chosen in the list a key click only marks the key; all clicks are made first
    // and the loop runs once afterwards.
    static void Mark(std::initializer_list<int> keys)
    {
        for (int k : keys)
            scenario::Click(Key(k));
        Run();
    }
    // A marked key reports state 1.
    static bool Pressed(int k) { return scenario::State(Key(k)) == 1; }
};

// ---------------------------------------------------------------------------
// Opening

TEST_F(KeyLayoutTest, AnEmptyTableOpensWithItsFirstLayer)
{
    // A stale offset of 50 must be reset to 0 once the empty table has been given its first layer.
    TillState.TouchKeyPageOffset = 50;
    Open();
    ASSERT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo));
    EXPECT_FALSE(ui::WindowExists(KeyLayerProgressWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, TouchKeyLayoutWindowNo);
    // An empty table gets exactly one layer of 25 rows.
    EXPECT_EQ(Count(), S("25"));
    // Ordering by the integer cast keeps 10 after 9; plain text order would put it before 2.
    EXPECT_EQ(db->Value(S("SELECT group_concat(Nummer, ',') FROM "
                          "(SELECT Nummer FROM Tastenbelegung ORDER BY CAST(Nummer AS INTEGER))")),
              S("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25"));
    EXPECT_EQ(TillState.TouchKeyCount, 25);
    EXPECT_EQ(TillState.TouchKeyPageOffset, 0);
    for (int k = 1; k <= 25; ++k) {
        EXPECT_EQ(scenario::Text(Key(k)), QString()) << k;
        // Keys with no stored colours show kGrey behind black (0) text.
        EXPECT_EQ(ui::QueryControlColour(Key(k), ui::ColourBack), kGrey) << k;
        EXPECT_EQ(ui::QueryControlColour(Key(k), ui::ColourFront), 0) << k;
    }
    EXPECT_EQ(scenario::Status(KeyLayoutStatusBar, 1), S("Tastaturbelegung für Touch-Kassa"));
    // Variants are not offered.
    EXPECT_EQ(scenario::Column(KeyLayoutArticles, 0), (QStringList{S("A1"), S("A2"), S("A3")}));
    // Creating the first layer raises no message.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// Rows are stored as 30, then 26..29, then 1..25; each key must still show the row with its own
// number.
TEST_F(KeyLayoutTest, KeysShowTheirOwnNumbersWhateverTheStoredOrder)
{
    AddKeys(30, 30, S("A1"));
    AddKeys(26, 29, S("A1"));
    AddKeys(1, 25, S("A1"));
    // Stored colour numbers are applied as they are, background from Farbe and text from
    // Schriftfarbe.
    db->Execute(S("UPDATE Tastenbelegung SET Farbe = '255', Schriftfarbe = '65535' WHERE Nummer = '2'"));
    // Empty colour strings must fall back to the defaults without writing anything into the row.
    db->Execute(S("UPDATE Tastenbelegung SET Farbe = '', Schriftfarbe = '' WHERE Nummer = '3'"));
    Open();
    // Thirty rows count as 30 keys even though the second layer is only partly filled.
    EXPECT_EQ(TillState.TouchKeyCount, 30);
    EXPECT_EQ(Count(), S("30"));
    EXPECT_EQ(scenario::Text(Key(1)), S("Taste 1"));
    EXPECT_EQ(scenario::Text(Key(25)), S("Taste 25"));
    EXPECT_EQ(ui::QueryControlColour(Key(2), ui::ColourBack), 255);
    EXPECT_EQ(ui::QueryControlColour(Key(2), ui::ColourFront), 65535);
    // Without colours: light grey with black text, and the row stays empty.
    EXPECT_EQ(ui::QueryControlColour(Key(3), ui::ColourBack), kGrey);
    EXPECT_EQ(ui::QueryControlColour(Key(3), ui::ColourFront), 0);
    EXPECT_EQ(Column(3, "Farbe"), QString());
}

TEST_F(KeyLayoutTest, AFailedKeyReadIsReportedOnceAndInsertsNothing)
{
    // The table can be neither read nor written: one message, no insert attempts.
    db->Execute(S("ALTER TABLE Tastenbelegung RENAME TO Tasten_alt"));
    // A view over a missing table makes every read and write of Tastenbelegung fail.
    db->Execute(S("CREATE VIEW Tastenbelegung AS SELECT * FROM Fehlt"));
    TillState.TouchKeyPageOffset = 75;
    // One OK is queued for the one expected error box.
    scenario::Answer(ui::ReplyOK);
    Open();
    ASSERT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo));
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 1) << messages.join(S(" | ")).toStdString();
    // Only the fixed start of the message is compared.
    EXPECT_TRUE(messages[0].startsWith(S("DatenbankFehler: 18856_"))) << messages[0].toStdString();
    EXPECT_EQ(TillState.TouchKeyPageOffset, 0);
    EXPECT_EQ(TillState.TouchKeyCount, 0);
    // Nothing was inserted into the renamed real table while the view failed.
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Tasten_alt")), S("0"));
    // The article list is filled even though the key read failed.
    EXPECT_EQ(scenario::Rows(KeyLayoutArticles), 3);
}

TEST_F(KeyLayoutTest, TheCommandNeedsTheTillRight)
{
    // The last character of the rights string is cleared; the command then opens no window and
    // creates no rows.
    Restart(S("11111110"));
    Open();
    EXPECT_FALSE(ui::WindowExists(TouchKeyLayoutWindowNo));
    EXPECT_EQ(Count(), S("0"));
}

TEST_F(KeyLayoutTest, CloseButtonAndEscShowTheInfoCenter)
{
    // Runs twice, once with the close button and once with Escape, reopening the window each time.
    for (const bool byEsc : {false, true}) {
        Open();
        ASSERT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo));
        if (byEsc)
            scenario::Key(ui::KeyEscape);
        else
            scenario::Click(KeyLayoutClose);
        Run();
        EXPECT_FALSE(ui::WindowExists(TouchKeyLayoutWindowNo)) << byEsc;
        EXPECT_NE(UiState.CurrentChildWindow, TouchKeyLayoutWindowNo) << byEsc;
        // Leaving the editor either way brings the info center up.
        EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo)) << byEsc;
    }
}

// ---------------------------------------------------------------------------
// Assigning and marking

TEST_F(KeyLayoutTest, AKeyClickedWithAnArticleChosenTakesTheArticle)
{
    // Rows 1..49 stay empty and row 50 holds A1, so there is a second layer to page to.
    AddKeys(1, 49);
    AddKeys(50, 50, S("A1"));
    Open();
    // Next on the first of two layers moves the offset from 0 to 25 without a question.
    scenario::Click(KeyLayoutNext);
    Run();
    ASSERT_EQ(TillState.TouchKeyPageOffset, 25);
    // List row 1 is A2, since the list shows A1, A2, A3.
    scenario::ClickListRow(KeyLayoutArticles, 1);
    Run();
    // Key 3 on the second layer is row 25 + 3 = 28.
    scenario::Click(Key(3));
    Run();
    EXPECT_EQ(Column(28, "Artikelnummer"), S("A2"));
    // The caption is the first 30 characters of A2's name.
    EXPECT_EQ(Column(28, "Kurzbezeichnung"), S("Edelstahlschraube M8 x 40 verz"));
    EXPECT_EQ(scenario::Text(Key(3)), S("Edelstahlschraube M8 x 40 verz"));
    // An assignment does not mark the key and clears the list selection, so the chosen article is
    // used for one key only.
    EXPECT_FALSE(Pressed(3));
    EXPECT_EQ(scenario::State(KeyLayoutArticles), -1);
    // Row 3 of the first layer is not touched by a click on the second.
    EXPECT_EQ(Column(3, "Artikelnummer"), QString());
    // Without a chosen article the next click only marks the key.
    scenario::Click(Key(4));
    Run();
    // With the selection cleared by the assignment, this click on Key(4) only marks it.
    EXPECT_TRUE(Pressed(4));
    EXPECT_EQ(Column(29, "Artikelnummer"), QString());
}

// Only 24 rows exist, so Key(25) has no row; the assignment updates an existing row and does not
// insert a missing one.
TEST_F(KeyLayoutTest, AnAssignmentToAMissingRowIsAFailure)
{
    AddKeys(1, 24);
    Open();
    scenario::ClickListRow(KeyLayoutArticles, 0);
    Run();
    // OK is queued for the failure message.
    scenario::Answer(ui::ReplyOK);
    scenario::Click(Key(25));
    Run();
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(S("Tastenbelegung konnte nicht geändert werden\n\r46132_"))) << messages[0].toStdString();
    EXPECT_EQ(scenario::Text(Key(25)), QString());
    // No row was inserted to make up for the missing one.
    EXPECT_EQ(Count(), S("24"));
}

TEST_F(KeyLayoutTest, DeleteClearsTheMarkedKeysOnly)
{
    AddKeys(1, 25, S("A1"));
    db->Execute(S("UPDATE Tastenbelegung SET Farbe = '255', Schriftfarbe = '65535'"));
    Open();
    // Delete with no key marked changes nothing.
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE Artikelnummer = 'A1' AND Farbe = '255'")), S("25"));
    // Delete empties article, caption and both colours of the marked rows and unmarks them.
    Mark({2, 7});
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Value(S("SELECT group_concat(Nummer, ',') FROM Tastenbelegung WHERE Artikelnummer = '' AND "
                          "Kurzbezeichnung = '' AND Farbe = '' AND Schriftfarbe = ''")),
              S("2,7"));
    for (int k : {2, 7}) {
        EXPECT_EQ(scenario::Text(Key(k)), QString());
        EXPECT_EQ(ui::QueryControlColour(Key(k), ui::ColourBack), kGrey);
        EXPECT_FALSE(Pressed(k));
    }
    // An unmarked key keeps its caption.
    EXPECT_EQ(scenario::Text(Key(3)), S("Taste 3"));
}

// ---------------------------------------------------------------------------
// Colours

TEST_F(KeyLayoutTest, ThreeMarkedKeysTakeOneColourChoice)
{
    AddKeys(1, 25);
    Open();
    Mark({2, 5, 9});
    // -2 is a sentinel that shows whether the waiting step ever read the preview.
    int previewBack = -2, previewText = -2;
    // First step, run when the colour dialog waits: read the preview, then queue 0x0000FF as the
    // background choice and click the background button.
    scenario::WhenWaiting([&] {
        // A key without colours arrives light grey with black text.
        previewBack = ui::QueryControlColour(KeyColourPreview, ui::ColourBack);
        previewText = ui::QueryControlColour(KeyColourPreview, ui::ColourFront);
        // 0x0000FF is stored as 255, the same integer written in decimal.
        scenario::AnswerColour(0x0000FF);
        scenario::Click(KeyColourBackButton);
    });
    scenario::WhenWaiting([] {
        // 0xFFFFFF comes back below as 16777215.
        scenario::AnswerColour(0xFFFFFF);
        scenario::Click(KeyColourTextButton);
    });
    // OK closes the dialog and applies both colours to all three marked keys.
    scenario::WhenWaiting([] { scenario::Click(KeyColourOk); });
    // The steps are queued first; this click opens the dialog they work in.
    scenario::Click(KeyLayoutColourButton);
    Run();
    EXPECT_EQ(previewBack, kGrey);
    EXPECT_EQ(previewText, 0);
    EXPECT_FALSE(ui::WindowExists(KeyColourWindowNo));
    // Only rows with a colour are listed, so unmarked rows must still have none.
    EXPECT_EQ(db->Value(S("SELECT group_concat(Nummer || ':' || Farbe || '/' || Schriftfarbe, ' ') FROM Tastenbelegung "
                          "WHERE Farbe <> ''")),
              S("2:255/16777215 5:255/16777215 9:255/16777215"));
    for (int k : {2, 5, 9}) {
        EXPECT_EQ(ui::QueryControlColour(Key(k), ui::ColourBack), 255) << k;
        EXPECT_EQ(ui::QueryControlColour(Key(k), ui::ColourFront), 0xFFFFFF) << k;
        EXPECT_FALSE(Pressed(k)) << k;
    }
    // Unmarked key 3 stays grey.
    EXPECT_EQ(ui::QueryControlColour(Key(3), ui::ColourBack), kGrey);
}

// Each case leaves the colour dialog a different way; only a picked colour followed by OK may
// change anything.
TEST_F(KeyLayoutTest, TheColourDialogChangesNothingUnlessConfirmed)
{
    const struct {
        const char* name;
        int pickedBack;      // answer to the background choice, -1 cancelled
        bool confirm;        // OK, else the way out below
        bool byCloseBox;
        const char* stored;  // Farbe/Schriftfarbe of rows 1 and 2 afterwards
        // Background the two keys show once the dialog is gone.
        int shownBack;
    } cases[] = {
        {"picked, then cancel", 0x00FF00, false, false, "100/200", 100},
        {"picked, then close box", 0x00FF00, false, true, "100/200", 100},
        {"choice cancelled, then OK", -1, true, false, "100/200", 100},
        {"picked, then OK", 0x00FF00, true, false, "65280/200", 0x00FF00},
    };
    // Rows are created once; each case resets colours to 100/200 and reopens the window.
    AddKeys(1, 25);
    for (const auto& c : cases) {
        db->Execute(S("UPDATE Tastenbelegung SET Farbe = '100', Schriftfarbe = '200'"));
        Open();
        Mark({1, 2});
        scenario::WhenWaiting([&c] {
            // -1 makes the background picker report a cancel.
            scenario::AnswerColour(c.pickedBack);
            scenario::Click(KeyColourBackButton);
        });
        scenario::WhenWaiting([&c] {
            if (c.confirm)
                scenario::Click(KeyColourOk);
            else if (c.byCloseBox)
                scenario::CloseBox(KeyColourWindowNo);
            else
                scenario::Click(KeyColourCancel);
        });
        scenario::Click(KeyLayoutColourButton);
        Run();
        EXPECT_FALSE(ui::WindowExists(KeyColourWindowNo)) << c.name;
        EXPECT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo)) << c.name;
        for (int n : {1, 2}) {
            // Text colour stays 200 in every case; only "picked, then OK" stores 65280, which is
            // 0x00FF00 in decimal.
            EXPECT_EQ(Column(n, "Farbe") + S("/") + Column(n, "Schriftfarbe"), S(c.stored)) << c.name << " " << n;
            EXPECT_EQ(ui::QueryControlColour(Key(n), ui::ColourBack), c.shownBack) << c.name << " " << n;
            EXPECT_FALSE(Pressed(n)) << c.name;
        }
        // A cancelled picker must never write -1 into either colour column.
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE Farbe = '-1' OR Schriftfarbe = '-1'")), S("0"));
        EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << c.name;
        // The window is closed so the next case opens it fresh.
        scenario::Click(KeyLayoutClose);
        Run();
    }
}

// With nothing marked, neither the colour nor the caption button opens a dialog.
TEST_F(KeyLayoutTest, ColoursWithoutMarkedKeysOpenNoDialog)
{
    AddKeys(1, 25);
    Open();
    scenario::Click(KeyLayoutColourButton);
    scenario::Click(KeyLayoutCaptionButton);
    Run();
    EXPECT_FALSE(ui::WindowExists(KeyColourWindowNo));
    EXPECT_FALSE(ui::WindowExists(KeyCaptionWindowNo));
    EXPECT_EQ(scenario::PendingSteps(), 0);
}

// ---------------------------------------------------------------------------
// Captions

TEST_F(KeyLayoutTest, TheCaptionDialogStoresOnlyWhatIsConfirmed)
{
    // All four keys carry A1 and the caption "Taste n".
    AddKeys(1, 25, S("A1"));
    Open();
    // The caption dialog opens once for each marked key in key order, so two queued steps belong
    // to each of keys 1..4.
    Mark({1, 2, 3, 4});
    // Key 1: typed, previewed and confirmed, with quotes. Key 2: typed and
    // cancelled. Key 3: closed by the close box. Key 4: emptied and confirmed.
    const QString quoted = S("Bauer's \"Bester\"");
    QString preview, startText;
    scenario::WhenWaiting([&] {
        // The field opens holding the key's current caption.
        startText = scenario::Text(KeyCaptionField);
        scenario::Type(KeyCaptionField, quoted);
    });
    scenario::WhenWaiting([&] {
        // The preview follows the typed text, quotes included.
        preview = scenario::Text(KeyCaptionPreview);
        scenario::Click(KeyCaptionOk);
    });
    scenario::WhenWaiting([] { scenario::Type(KeyCaptionField, S("Verworfen")); });
    scenario::WhenWaiting([] { scenario::Click(KeyCaptionCancel); });
    scenario::WhenWaiting([] { scenario::Type(KeyCaptionField, S("Auch verworfen")); });
    scenario::WhenWaiting([] { scenario::CloseBox(KeyCaptionWindowNo); });
    // Key 4's field is emptied before OK.
    scenario::WhenWaiting([] { scenario::Type(KeyCaptionField, QString()); });
    scenario::WhenWaiting([] { scenario::Click(KeyCaptionOk); });
    scenario::Click(KeyLayoutCaptionButton);
    Run();
    EXPECT_EQ(startText, S("Taste 1"));
    EXPECT_EQ(preview, quoted);
    EXPECT_EQ(Column(1, "Kurzbezeichnung"), quoted);
    EXPECT_EQ(scenario::Text(Key(1)), quoted);
    EXPECT_EQ(Column(2, "Kurzbezeichnung"), S("Taste 2"));
    EXPECT_EQ(scenario::Text(Key(2)), S("Taste 2"));
    EXPECT_EQ(Column(3, "Kurzbezeichnung"), S("Taste 3"));
    EXPECT_EQ(scenario::Text(Key(3)), S("Taste 3"));
    // An emptied caption clears only the caption; the article stays below.
    EXPECT_EQ(Column(4, "Kurzbezeichnung"), QString());
    EXPECT_EQ(Column(4, "Artikelnummer"), S("A1"));
    EXPECT_EQ(scenario::Text(Key(4)), QString());
    for (int k : {1, 2, 3, 4})
        EXPECT_FALSE(Pressed(k)) << k;
    // All eight steps were used, so exactly four dialogs opened.
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// The marked row is deleted before the dialog opens; OK must then fail instead of inserting a row.
TEST_F(KeyLayoutTest, ACaptionForARowThatIsGoneIsAFailure)
{
    AddKeys(1, 25);
    Open();
    Mark({4});
    db->Execute(S("DELETE FROM Tastenbelegung WHERE Nummer = '4'"));
    scenario::WhenWaiting([] { scenario::Type(KeyCaptionField, S("Neu")); });
    scenario::WhenWaiting([] {
        // OK for the error box is queued before the click that raises it.
        scenario::Answer(ui::ReplyOK);
        scenario::Click(KeyCaptionOk);
    });
    scenario::Click(KeyLayoutCaptionButton);
    Run();
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(S("Tastenbeschriftung konnte nicht geändert werden\n\r21920_"))) << messages[0].toStdString();
    EXPECT_EQ(scenario::Text(Key(4)), QString());
    // The deleted row is not recreated.
    EXPECT_EQ(Count(), S("24"));
}

// ---------------------------------------------------------------------------
// Layers

TEST_F(KeyLayoutTest, NextOnTheLastLayerAsksForANewOne)
{
    // One full layer, so Next is clicked on the last layer.
    AddKeys(1, 25, S("A1"));
    Open();
    // No: back on the first layer, nothing added, nothing else asked.
    scenario::Answer(ui::ReplyNo);
    // On the last layer Next asks whether to add a layer.
    scenario::Click(KeyLayoutNext);
    Run();
    ASSERT_EQ(scenario::MessageTexts(), QStringList{S("Wollen Sie eine neue Tastaturebene anlegen?")});
    // Answering No wraps to offset 0 and leaves the table as it was.
    EXPECT_EQ(TillState.TouchKeyPageOffset, 0);
    EXPECT_EQ(Count(), S("25"));
    EXPECT_EQ(scenario::Text(Key(1)), S("Taste 1"));
    // Yes: rows 26..50 added in one go and shown empty, not offered for deletion.
    scenario::ClearDialogs();
    // The earlier message is cleared so only the second question is counted.
    scenario::Answer(ui::ReplyYes);
    scenario::Click(KeyLayoutNext);
    Run();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{S("Wollen Sie eine neue Tastaturebene anlegen?")});
    EXPECT_FALSE(ui::WindowExists(KeyLayerProgressWindowNo));
    // After Yes the new layer is shown: offset 25 and 50 keys.
    EXPECT_EQ(TillState.TouchKeyPageOffset, 25);
    EXPECT_EQ(TillState.TouchKeyCount, 50);
    // Rows 26..50 are the only rows without an article; IFNULL counts NULL and empty alike.
    EXPECT_EQ(db->Value(S("SELECT MIN(CAST(Nummer AS INTEGER)) || '-' || MAX(CAST(Nummer AS INTEGER)) FROM "
                          "Tastenbelegung WHERE IFNULL(Artikelnummer, '') = ''")),
              S("26-50"));
    for (int k = 1; k <= 25; ++k)
        EXPECT_EQ(scenario::Text(Key(k)), QString()) << k;
    // The new layer takes an article on its first key.
    scenario::ClickListRow(KeyLayoutArticles, 0);
    Run();
    scenario::Click(Key(1));
    Run();
    EXPECT_EQ(Column(26, "Artikelnummer"), S("A1"));
}

// Sixty rows make layers at offsets 0, 25 and 50, the last holding 10 rows.
TEST_F(KeyLayoutTest, PreviousFromTheFirstLayerShowsTheLast)
{
    AddKeys(1, 60, S("A1"));
    Open();
    scenario::Click(KeyLayoutPrevious);
    Run();
    // Previous from offset 0 wraps to the last layer at 50.
    EXPECT_EQ(TillState.TouchKeyPageOffset, 50);
    EXPECT_EQ(scenario::Text(Key(1)), S("Taste 51"));
    EXPECT_EQ(scenario::Text(Key(10)), S("Taste 60"));
    // Key 11 on the last layer would be row 61, which does not exist.
    EXPECT_EQ(scenario::Text(Key(11)), QString());
    scenario::Click(KeyLayoutPrevious);
    Run();
    EXPECT_EQ(TillState.TouchKeyPageOffset, 25);
    EXPECT_EQ(scenario::Text(Key(1)), S("Taste 26"));
}

// The second layer is empty and rows 30 and 31 are missing, leaving 23 rows; deletion must go by
// the numbers present, not by a 26..50 range.
TEST_F(KeyLayoutTest, AnEmptyLastLayerWithGapsIsDeletedByItsOwnNumbers)
{
    // The table is rebuilt for each reply, first No then Yes.
    for (const int reply : {ui::ReplyNo, ui::ReplyYes}) {
        db->Execute(S("DELETE FROM Tastenbelegung"));
        AddKeys(1, 25, S("A1"));
        AddKeys(26, 50);
        db->Execute(S("DELETE FROM Tastenbelegung WHERE Nummer IN ('30', '31')"));
        scenario::ClearDialogs();
        Open();
        // For Yes, an OK is also queued for the confirmation message.
        scenario::Answer(reply);
        if (reply == ui::ReplyYes)
            scenario::Answer(ui::ReplyOK);
        // Next from the first layer lands on the second, which is last and holds no article, so
        // the deletion question comes.
        scenario::Click(KeyLayoutNext);
        Run();
        const QStringList messages = scenario::MessageTexts();
        ASSERT_GE(messages.size(), 1);
        EXPECT_EQ(messages[0], S("Wollen Sie die leere Tastaturebene löschen?"));
        if (reply == ui::ReplyNo) {
            EXPECT_EQ(messages.size(), 1);
            // 48 is 50 minus the two removed rows; No keeps the empty layer shown.
            EXPECT_EQ(Count(), S("48"));
            EXPECT_EQ(TillState.TouchKeyPageOffset, 25);
        } else {
            EXPECT_EQ(messages, (QStringList{S("Wollen Sie die leere Tastaturebene löschen?"),
                                             S("Tastaturebene wurde gelöscht")}));
            // Only the 25 first-layer rows remain, so all 23 rows of the empty layer went.
            EXPECT_EQ(Count(), S("25"));
            EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Tastenbelegung WHERE Artikelnummer = 'A1'")), S("25"));
            EXPECT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo));
            EXPECT_FALSE(ui::WindowExists(KeyLayerProgressWindowNo));
            EXPECT_EQ(TillState.TouchKeyPageOffset, 0);
            EXPECT_EQ(TillState.TouchKeyCount, 25);
            EXPECT_EQ(scenario::Text(Key(25)), S("Taste 25"));
        }
        scenario::Click(KeyLayoutClose);
        Run();
    }
}

// Each case lets paging fail on a different database step after the window opened; one message and
// no partial writes are expected.
TEST_F(KeyLayoutTest, FailuresWhilePagingAreReportedOnceAndWriteNothing)
{
    const struct {
        const char* name;
        const char* breakage;  // what goes wrong after the window opened
        bool answerYes;        // the new-layer question is asked first
        const char* message;   // start of the one failure message
    } cases[] = {
        {"table gone", "ALTER TABLE Tastenbelegung RENAME TO Weg", false, "DatenbankFehler: 45838_"},
        {"insert refused", "CREATE TRIGGER Nein BEFORE INSERT ON Tastenbelegung WHEN NEW.Nummer = '60' "
                           "BEGIN SELECT RAISE(ABORT, 'kein Platz'); END",
         true, "Neue Tastenbelegung konnte nicht angelegt werden\n\r45869_Die Datenbank meldet: kein Platz"},
    };
    for (const auto& c : cases) {
        // Leftovers of the previous case are removed first.
        db->Execute(S("DROP TABLE IF EXISTS Weg"));
        db->Execute(S("DROP TRIGGER IF EXISTS Nein"));
        db->Execute(S("DELETE FROM Tastenbelegung"));
        // Two full layers, so the second Next is clicked on the last layer.
        AddKeys(1, 50, S("A1"));
        Open();
        // The first Next reaches layer 2 without a question because its keys hold articles.
        scenario::Click(KeyLayoutNext);
        Run();
        ASSERT_EQ(TillState.TouchKeyPageOffset, 25) << c.name;
        // The table breaks only now, while the window already shows the second layer.
        db->Execute(S(c.breakage));
        scenario::ClearDialogs();
        if (c.answerYes)
            scenario::Answer(ui::ReplyYes);
        // OK answers the one failure message.
        scenario::Answer(ui::ReplyOK);
        scenario::Click(KeyLayoutNext);
        Run();
        QStringList messages = scenario::MessageTexts();
        // The new-layer question is dropped so that only the failure is left to count.
        if (c.answerYes && !messages.isEmpty())
            messages.removeFirst(); // the question
        ASSERT_EQ(messages.size(), 1) << c.name;
        EXPECT_TRUE(messages[0].startsWith(S(c.message))) << c.name << " " << messages[0].toStdString();
        // After the failure the editor is back at offset 0.
        EXPECT_EQ(TillState.TouchKeyPageOffset, 0) << c.name;
        if (c.answerYes) {
            // The trigger refuses only row 60, yet the count stays 50, so no row of the new layer
            // is left behind.
            EXPECT_EQ(Count(), S("50")) << c.name;
        }
        scenario::Click(KeyLayoutClose);
        Run();
        // The table-gone case renames the table back so the next case finds it.
        if (!c.answerYes)
            db->Execute(S("ALTER TABLE Weg RENAME TO Tastenbelegung"));
    }
}

// Row 49 holds A1, so the last layer is not empty and no deletion question comes.
TEST_F(KeyLayoutTest, ALayerHoldingAnArticleIsNotOfferedForDeletion)
{
    AddKeys(1, 50);
    db->Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'A1' WHERE Nummer = '49'"));
    Open();
    scenario::Click(KeyLayoutNext);
    Run();
    EXPECT_EQ(TillState.TouchKeyPageOffset, 25);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// ---------------------------------------------------------------------------
// Article search

TEST_F(KeyLayoutTest, TypingRefillsTheArticleListWithPlainCharacters)
{
    AddKeys(1, 25);
    Open();
    // "%" and "_" are matched as plain characters and case is ignored: "schraube" finds A1 and A2
    // but not the variant, "10%" only A3, "_" nothing.
    const struct {
        const char* typed;
        QStringList numbers;
    } cases[] = {
        {"schraube", {S("A1"), S("A2")}},
        {"10%", {S("A3")}},
        {"_", {}},
        {"M8 x", {S("A2")}},
    };
    for (const auto& c : cases) {
        // Each case types into the search field and runs the loop so the list is refilled.
        scenario::Type(KeyLayoutSearch, S(c.typed));
        Run();
        EXPECT_EQ(scenario::Column(KeyLayoutArticles, 0), c.numbers) << c.typed;
    }
}

// ---------------------------------------------------------------------------
// Look

struct LayoutSize {
    int width, height;
};

// Runs the look test once per screen size in WorkingSizes.
class KeyLayoutLook : public KeyLayoutTest, public ::testing::WithParamInterface<LayoutSize> {};

TEST_P(KeyLayoutLook, ControlsLieInsideTheWindowWithoutOverlapping)
{
    testsupport::OpenDesktopAtSize(GetParam().width, GetParam().height);
    AddKeys(1, 25);
    // Key 1 gets an article and key 10 the longest caption with both colours, so the window shows
    // mixed key states.
    db->Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'A1', Kurzbezeichnung = 'Schraube M8' WHERE Nummer = '1'"));
    db->Execute(S("UPDATE Tastenbelegung SET Kurzbezeichnung = 'Edelstahlschraube M8 x 40 verz', Farbe = '16744448', "
                  "Schriftfarbe = '16777215' WHERE Nummer = '10'"));
    Open();
    ASSERT_TRUE(ui::WindowExists(TouchKeyLayoutWindowNo));
    const QRect window(0, 0, ui::WindowWidth(TouchKeyLayoutWindowNo), ui::WindowHeight(TouchKeyLayoutWindowNo));
    const QList<ui::ControlInfo> controls = ui::ControlsOfWindow(TouchKeyLayoutWindowNo);
    // The window rect starts at 0,0, so control rects are compared in window coordinates.
    for (const ui::ControlInfo& control : controls)
        EXPECT_TRUE(window.contains(scenario::ControlRect(control.number))) << control.number;
    // On small screens the search caption keeps its 15 pixels while the field
    // below it moves up with the divided distance: they may share a few rows.
    auto captionAndField = [](int a, int b) {
        // The pair is matched in either order.
        return (a == KeyLayoutSearchCaption && b == KeyLayoutSearch) || (a == KeyLayoutSearch && b == KeyLayoutSearchCaption);
    };
    // Each pair of controls is checked once, b always after a.
    for (int a = 0; a < controls.size(); ++a) {
        for (int b = a + 1; b < controls.size(); ++b) {
            // The caption and field exemption applies only below 768 pixels of height.
            if (GetParam().height < 768 && captionAndField(controls[a].number, controls[b].number))
                continue;
            EXPECT_FALSE(scenario::ControlsOverlap(controls[a].number, controls[b].number))
                << controls[a].number << " " << controls[b].number;
        }
    }
    // Pictures are saved only when the picture folder variable is set; otherwise the test ends
    // after the geometry checks.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (folder.isEmpty())
        return;
    // Keys 5 and 6 are marked so the picture shows pressed keys.
    Mark({5, 6});
    scenario::Pump();
    const QString size = QString::number(GetParam().width);
    ui::SaveWindowPicture(MainWindowNo, folder + S("/key_layout_") + size + S(".png"));
    // The dialog pictures are taken only at width 1024.
    if (GetParam().width != 1024)
        return;
    // With keys 5 and 6 marked two caption dialogs open: the first is typed into, saved and
    // cancelled, the second only cancelled.
    scenario::WhenWaiting([] { scenario::Type(KeyCaptionField, S("Kaffee groß")); });
    scenario::WhenWaiting([folder] {
        scenario::Pump();
        ui::SaveWindowPicture(KeyCaptionWindowNo, folder + S("/key_caption.png"));
        scenario::Click(KeyCaptionCancel);
    });
    scenario::WhenWaiting([] { scenario::Click(KeyCaptionCancel); });
    scenario::Click(KeyLayoutCaptionButton);
    Run();
    // The cancelled caption dialogs unmarked keys 5 and 6, so only key 10, which has colours,
    // opens the colour dialog.
    Mark({10});
    scenario::WhenWaiting([folder] {
        scenario::Pump();
        ui::SaveWindowPicture(KeyColourWindowNo, folder + S("/key_colour.png"));
        scenario::Click(KeyColourCancel);
    });
    scenario::Click(KeyLayoutColourButton);
    Run();
}

// A height of 767 is below 768, so the design sizes are divided while the article list keeps its
// 400 pixels.
TEST_F(KeyLayoutTest, SmallScreensDivideTheDesignButNotTheListWidth)
{
    UiState.ScreenWidth = 1024;
    UiState.ScreenHeight = 767;
    Open();
    EXPECT_EQ(ui::ControlWidth(Key(1)), 92);
    EXPECT_EQ(ui::ControlHeight(Key(1)), 54);
    EXPECT_EQ(ui::ControlLeft(Key(18)), 185);
    EXPECT_EQ(ui::ControlLeft(KeyLayoutNext), 185);
    EXPECT_EQ(ui::ControlLeft(KeyLayoutArticles), 292);
    EXPECT_EQ(ui::ControlWidth(KeyLayoutArticles), 400);
    EXPECT_EQ(ui::ControlLeft(KeyLayoutColourButton), 292);
    // The three buttons stand 140 pixels apart: 292, 432, 572.
    EXPECT_EQ(ui::ControlLeft(KeyLayoutCaptionButton), 432);
    EXPECT_EQ(ui::ControlLeft(KeyLayoutClose), 572);
    EXPECT_EQ(ui::WindowWidth(TouchKeyLayoutWindowNo), 1004);
    EXPECT_EQ(ui::WindowHeight(TouchKeyLayoutWindowNo), 677);
}

// Each instance is named by its width, 1024 and 800.
INSTANTIATE_TEST_SUITE_P(WorkingSizes, KeyLayoutLook, ::testing::Values(LayoutSize{1024, 768}, LayoutSize{800, 600}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
