// The touch till through the loop: opening with the default customer, the
// pad and its keys, key pages, rights, the payment keys with their dialogs,
// booking and receipt, the operator switch, and the look of the windows.
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "tests/loop/pos/till_fixture.h"
#include "tests/loop/shell/rights_elsewhere.h"
#include "platform/time/datetime.h"

#include "app/loop/process_state.h"
#include "app/masterdata/search_dialogs.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_window.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/shell.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/db/shop_invariants.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>

namespace {

using namespace tilltest;

// The opening with no setting changed. The fixture's customer K1 fills the partner and address
// fields. The number stays empty until a first position stores a head. The key page shows only the
// first 25 of the 30 counted key rows, so the last key reads "Taste 25" while TouchKeyCount is 30.
TEST_F(TillTest, OpensOnANewReceiptWithTheDefaultCustomer)
{
    OpenTill();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, TouchTillWindowNo);
    EXPECT_EQ(scenario::Status(90, 1), S("Touch-Kassa"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K1"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldAddress), S("Barverkauf\r\n\r\n\r\nA-1010 Wien"));
    EXPECT_EQ(scenario::Text(TillBase + DocCaptionNumber), S("Barverkauf-Nr"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    EXPECT_EQ(scenario::State(TouchPrintAddress), 0);
    EXPECT_EQ(Till().document.CurrentDocBase, TillBase);
    EXPECT_FALSE(Till().document.EditExistingDoc);
    EXPECT_EQ(Till().till.TouchKeyCount, 30);
    EXPECT_EQ(scenario::Text(TouchFirstKey), S("Taste 1"));
    EXPECT_EQ(scenario::Text(TouchLastKey), S("Taste 25"));
    EXPECT_EQ(ui::QueryControlColour(TouchFirstKey, ui::ColourBack), DefaultKeyBackColour());
    // These document-base controls exist in the window but are hidden on the till.
    for (int hidden : {TillBase + DocFieldNetTotal, TillBase + DocFieldPaymentTerms, TillBase + DocButtonArticleSearch})
        EXPECT_FALSE(scenario::Visible(hidden)) << hidden;
    // F10 reaches the same opening.
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    // F10 sent from the info center, after the till was closed.
    scenario::Key(ui::KeyF10);
    Run();
    EXPECT_TRUE(ui::WindowExists(TouchTillWindowNo));
}

// With Touchkunde emptied, the till has to ask for a customer. Replies are consumed in the order
// the dialogs come: OK to the notice, a double click on the second search row, then OK to the
// confirmation. The expectations show that the second row is K2. The choice is written to
// Einstellungen and used on the receipt.
TEST_F(TillTest, AFreshFileAsksOnceForTheDefaultCustomer)
{
    db->Execute(S("UPDATE Einstellungen SET Touchkunde = ''"));
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(masterdata::CustomerSearchList, 1); });
    scenario::Answer(ui::ReplyOK);
    OpenTill();
    // Exactly two message boxes appear: the request and the confirmation, with the chosen number
    // in it.
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], S("Es wurde keine Standard-Kundennummer für Kassenfunktion angelegt.\n\r"
                             "Bitte wählen Sie eine Kundennummer aus!"));
    EXPECT_EQ(messages[1], S("K2 wurde als Standard-Kundennummer für Kassenfunktion festgelegt!"));
    EXPECT_EQ(db->Value(S("SELECT Touchkunde FROM Einstellungen")), S("K2"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K2"));
}

TEST_F(TillTest, ACancelledCustomerSearchClosesTheTillButNotTheProgram)
{
    // The search is cancelled. The till closes after one message, while the info center stays and
    // QuitFlag stays false. Touchkunde is left empty in the settings.
    db->Execute(S("UPDATE Einstellungen SET Touchkunde = ''"));
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(masterdata::CustomerSearchCancel); });
    scenario::Answer(ui::ReplyOK);
    OpenTill();
    EXPECT_EQ(scenario::LastMessage().text, S("Es wurde keine Standard-Kundennummer ausgewählt. Die Kasse wird geschlossen."));
    EXPECT_FALSE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
    EXPECT_FALSE(UiState.QuitFlag);
    EXPECT_EQ(db->Value(S("SELECT Touchkunde FROM Einstellungen")), QString());
}

// An older database may name a till customer that is not stored: the till
// says so at opening and asks for another, as for none, instead of selling
// to a customer without an address; a customer chosen and then deleted at
// another workstation before it is stored is refused, and the till closes.
TEST_F(TillTest, ATillCustomerThatIsNotStoredIsSaidAtOpening)
{
    // All three cases expect this text first, since the stored ZZ9 is found missing before the
    // search opens.
    const QString unknown = S("Die Standard-Kundennummer für Kassenfunktion ZZ9 ist nicht als Kunde angelegt.\n\r"
                              "Bitte wählen Sie eine Kundennummer aus!");
    // Each case gives the action run inside the customer search, the messages expected in order,
    // the Touchkunde left in Einstellungen, and whether the till stays open.
    const struct {
        const char* name;
        std::function<void()> inSearch;
        QStringList messages;
        const char* stored;
        bool open;
    } cases[] = {
        // The last case deletes K2.
        {"chosen", [] { scenario::DoubleClickListRow(masterdata::CustomerSearchList, 1); },
         {unknown, S("K2 wurde als Standard-Kundennummer für Kassenfunktion festgelegt!")}, "K2", true},
        {"cancelled", [] { scenario::Click(masterdata::CustomerSearchCancel); },
         {unknown, S("Es wurde keine Standard-Kundennummer ausgewählt. Die Kasse wird geschlossen.")}, "ZZ9", false},
        {"deleted_elsewhere_meanwhile",
         [this] {
             // K2 is deleted while the search dialog is still open, so the row is chosen after its
             // customer is gone. The save of the setting refuses it, and ZZ9 stays stored.
             db->Execute(S("DELETE FROM Kunden WHERE Kundennummer = 'K2'"));
             scenario::DoubleClickListRow(masterdata::CustomerSearchList, 1);
         },
         {unknown, S("Im Feld \"Standard-Kundennummer\" ist \"K2\" nicht zulässig: Dieser Kunde ist nicht angelegt."
                     "\n\rDie Kasse wird geschlossen.")},
         "ZZ9", false},
    };
    // The cases share one fixture and database. Each case closes the till a case before left open,
    // sets Touchkunde back to ZZ9, and clears recorded dialogs before queuing its two OK replies
    // around the search action.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (ui::WindowExists(TouchTillWindowNo))
            loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        db->Execute(S("UPDATE Einstellungen SET Touchkunde = 'ZZ9'"));
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        scenario::WhenWaiting(c.inSearch);
        scenario::Answer(ui::ReplyOK);
        OpenTill();
        // The whole message list is compared, so an extra or missing box fails the case.
        EXPECT_EQ(scenario::MessageTexts(), c.messages);
        EXPECT_EQ(db->Value(S("SELECT Touchkunde FROM Einstellungen")), S(c.stored));
        EXPECT_EQ(ui::WindowExists(TouchTillWindowNo), c.open);
        if (c.open) {
            EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K2"));
        }
    }
}

// With Einstellungen renamed, both reads at opening fail. Each failure is reported and answered
// with OK. The last message starts with the database error text, the till does not open and the
// program does not quit.
TEST_F(TillTest, AFailedSettingsReadIsReportedAndClosesTheTill)
{
    // Both named database checks are registered as allowed to break for this test, with their
    // reasons. The renamed tables would otherwise break them.
    testsupport::AllowInvariantBreak(QStringLiteral("triggers"), QStringLiteral("the test renames a table to make a read fail"));
    testsupport::AllowInvariantBreak(QStringLiteral("number counter"), QStringLiteral("the test renames the settings table to make a read fail"));
    db->Execute(S("ALTER TABLE Einstellungen RENAME TO Einstellungen_alt"));
    scenario::Answer(ui::ReplyOK); // the receipt counter
    scenario::Answer(ui::ReplyOK); // the default customer
    OpenTill();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 1061_")));
    EXPECT_FALSE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_FALSE(UiState.QuitFlag);
}

TEST_F(TillTest, ThePartnerKeyNeverEmptiesTheStoredAddress)
{
    OpenTill();
    // Builds a receipt opened for change: a stored head with number 9 for K1, and fields set to
    // match. Any change of partner or address then shows in Barverkauf_Head.
    db->Insert(S("Barverkauf_Head"), {{S("BelegNr"), S("9")}, {S("Kundennummer"), S("K1")}, {S("Adresse"), S("Alte Adresse")}});
    ui::SetControlText(TillBase + DocFieldNumber, S("9"));
    ui::SetControlText(TillBase + DocFieldAddress, S("Alte Adresse"));
    Till().document.EditExistingDoc = true; // a receipt opened for change
    // Nothing typed and the search cancelled: partner and address stay.
    scenario::WhenWaiting([] { scenario::Click(masterdata::CustomerSearchCancel); });
    scenario::Click(TouchPartner);
    Run();
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K1"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldAddress), S("Alte Adresse"));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer || '|' || Adresse FROM Barverkauf_Head")), S("K1|Alte Adresse"));
    // A number that exists: the receipt takes it with its address.
    ui::SetControlText(TouchEntryLine, S("k2"));
    scenario::Click(TouchPartner);
    Run();
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K2"));
    EXPECT_EQ(scenario::State(TouchPrintAddress), 1);
    EXPECT_EQ(db->Value(S("SELECT Kundennummer || '|' || Adresse FROM Barverkauf_Head")),
              S("K2|Hans Huber\r\n\r\nGasse 1\r\n- "));
}

// Each case clears the fields, presses its controls in order, then checks one field and the
// pending position prefix. The pad reads two implied decimals: 1, 5, 0 gives 150, shown as 1.50 in
// quantity or price. The discount key takes the digits unscaled, so 1, 5 gives 15. Storno or
// Retour before the digits negates the quantity and sets the prefix. Pressing either again after
// one of them leaves no prefix and no quantity.
TEST_F(TillTest, PadAndFunctionKeys)
{
    OpenTill();
    // Field controls are the document base number plus a field offset, as in the other tests.
    const int quantity = TillBase + DocFieldQuantity, price = TillBase + DocFieldGrossPrice,
              net = TillBase + DocFieldNetPrice, discount = TillBase + DocFieldDiscount1;
    const struct {
        const char* name;
        std::vector<int> presses; // controls; negative: a key of the keyboard
        int field;
        const char* expected;
        const char* prefix;
    } cases[] = {
        {"1,5,0 + Menge", {8001, 8005, 8000, TouchQuantity}, quantity, "1.50", ""},
        {"1,5,0 + Preis", {8001, 8005, 8000, TouchGrossPrice}, price, "1.50", ""},
        {"Storno + 150 + Menge", {TouchVoid, 8001, 8005, 8000, TouchQuantity}, quantity, "-1.50", "STORNO "},
        {"Retour + 150 + Menge", {TouchReturn, 8001, 8005, 8000, TouchQuantity}, quantity, "-1.50", "RETOUR "},
        {"Storno twice", {TouchVoid, TouchVoid}, quantity, "", ""},
        {"Storno then Retour", {TouchVoid, TouchReturn}, quantity, "", ""},
        {"discount unscaled", {8001, 8005, TouchDiscount}, discount, "15", ""},
        {"00 key", {8001, TouchDigit00, TouchQuantity}, quantity, "1.00", ""},
        {"keyboard digits", {-(ui::Key0 + 2), -(ui::KeyPad0 + 5), TouchQuantity}, quantity, "0.25", ""},
        {"backspace", {8001, 8002, -ui::KeyBack, TouchQuantity}, quantity, "0.01", ""},
        {"backspace on empty", {-ui::KeyBack}, TouchEntryLine, "", ""},
        {"Delete clears", {8009, -ui::KeyDelete}, TouchEntryLine, "", ""},
        {"Clear", {8009, TouchClear}, TouchEntryLine, "", ""},
    };
    // More traced cases. Key0+2 then KeyPad0+5 builds "25", read as 0.25. The 00 key after 1 gives
    // "100", so 1.00. Backspace after 1, 2 leaves "1", so 0.01. Delete and Clear empty the entry
    // line holding 9.
    for (const auto& c : cases) {
        // All four fields and the entry line start empty in every case, so a result cannot come
        // from an earlier case.
        for (int control : {quantity, price, net, discount, static_cast<int>(TouchEntryLine)})
            ui::SetControlText(control, QString());
        // The net price gets a value so that the price cases can show typing a gross price empties
        // it.
        ui::SetControlText(net, S("9.99"));
        // Storno and Retour cases leave a prefix set, which would carry into the next case without
        // this reset.
        Till().till.PendingPositionPrefix.clear();
        for (int press : c.presses) {
            // Negative entries are keyboard keys sent by their negated value. Run after each press
            // lets the till handle it before the next one.
            if (press < 0)
                scenario::Key(-press);
            else
                scenario::Click(press);
            Run();
        }
        EXPECT_EQ(scenario::Text(c.field), S(c.expected)) << c.name;
        EXPECT_EQ(Till().till.PendingPositionPrefix, S(c.prefix)) << c.name;
        if (c.field == price) {
            EXPECT_EQ(scenario::Text(net), QString()) << c.name << ": the net price is emptied";
        }
        // A target key takes the typed digits out of the entry line. Cases that check the entry
        // line itself are skipped here.
        if (c.field != TouchEntryLine) {
            EXPECT_EQ(scenario::Text(TouchEntryLine), QString()) << c.name;
        }
    }
}

// Key rows 1 to 60 are stored in reverse and without number 3. Each key lands by its number: the
// first reads K1, the third is empty, and the count is 59 rows rather than the highest number.
TEST_F(TillTest, KeyPagesFollowTheKeyNumbers)
{
    db->Execute(S("DELETE FROM Tastenbelegung"));
    for (int n = 60; n >= 1; --n) // stored in reverse: the keys still follow the numbers
        if (n != 3)
            db->Insert(S("Tastenbelegung"), {{S("Nummer"), QString::number(n)}, {S("Kurzbezeichnung"), S("K%1").arg(n)}});
    OpenTill();
    EXPECT_EQ(Till().till.TouchKeyCount, 59);
    EXPECT_EQ(scenario::Text(TouchFirstKey), S("K1"));
    EXPECT_EQ(scenario::Text(TouchFirstKey + 2), QString()); // number 3 has no row
    // Each step presses a page key and gives the offset it must reach, with the first and eleventh
    // key texts there. Pages hold 25 keys, at offsets 0, 25 and 50. The page at 50 holds K51 to
    // K60 only, so its eleventh key is empty. Next from 50 wraps to 0, and Previous from 0 goes to
    // 50.
    const struct {
        int control, offset;
        const char* first;
        const char* eleventh;
    } steps[] = {{TouchNextPage, 25, "K26", "K36"},   {TouchNextPage, 50, "K51", ""},
                 {TouchNextPage, 0, "K1", "K11"},     {TouchPreviousPage, 50, "K51", ""},
                 {TouchPreviousPage, 25, "K26", "K36"}};
    for (const auto& step : steps) {
        scenario::Click(step.control);
        Run();
        EXPECT_EQ(Till().till.TouchKeyPageOffset, step.offset);
        EXPECT_EQ(scenario::Text(TouchFirstKey), S(step.first)) << step.offset;
        EXPECT_EQ(scenario::Text(TouchFirstKey + 10), S(step.eleventh)) << step.offset;
    }
    // The third page: keys 1-10 filled, 11-25 empty.
    scenario::Click(TouchNextPage);
    // The steps end at offset 25, so this press reaches 50, where only ten rows remain.
    Run();
    for (int k = 0; k < 25; ++k)
        EXPECT_EQ(scenario::Text(TouchFirstKey + k).isEmpty(), k >= 10) << k;
}

// Renaming Tastenbelegung makes the next page query fail. The error is reported and answered by
// the queued OK. The till drops back to offset 0 with no keys rather than keeping the old page.
TEST_F(TillTest, AFailedKeyQueryResetsThePage)
{
    OpenTill();
    scenario::Click(TouchNextPage);
    Run();
    ASSERT_EQ(Till().till.TouchKeyPageOffset, 25);
    db->Execute(S("ALTER TABLE Tastenbelegung RENAME TO Tastenbelegung_alt"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchNextPage);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 44932_")));
    EXPECT_EQ(Till().till.TouchKeyPageOffset, 0);
    EXPECT_EQ(Till().till.TouchKeyCount, 0);
    EXPECT_EQ(scenario::Text(TouchFirstKey), QString());
}

TEST_F(TillTest, RingsUpPositionsThroughThePositionSave)
{
    // The till turns VK 10.25 in group WG1 into the 12.30 gross per piece checked below.
    db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '10.25', ArtWG = 'WG1', "
                  "Lagerstand = '50' WHERE Artikelnummer = 'A1'"));
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("4711")}, {S("Artikelbezeichnung"), S("Mutter")},
                              {S("VK"), S("5.00")}, {S("ArtWG"), S("WG1")}, {S("Lagerstand"), S("10")}});
    testsupport::SeedCountedStock(*db, S("A1"), S("50"));
    testsupport::SeedCountedStock(*db, S("4711"), S("10"));
    OpenTill();
    // An article key: the first position creates the receipt's head.
    scenario::Click(TouchFirstKey);
    Run();
    const QString number = scenario::Text(TillBase + DocFieldNumber);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 1);
    // The first position stores the head, so the number field fills, and the total shows one
    // Schraube.
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("12.30"));
    // A quantity, then the key.
    Digits(S("200"));
    scenario::Click(TouchQuantity);
    scenario::Click(TouchFirstKey);
    Run();
    // An article number on the pad and the Artikel key, with a gross price.
    Digits(S("600"));
    scenario::Click(TouchGrossPrice);
    // The gross price key already took 600 as 6.00. Then 4711 in the entry line is read as an
    // article number by the Artikel key, and Mutter is booked at 6.00 instead of its VK 5.00.
    Digits(S("4711"));
    scenario::Click(TouchArticle);
    Run();
    // The instant void of that position, then Storno on the key.
    scenario::Click(TouchInstantVoid);
    Run();
    // Storno before the key gives a line of -1.00, and its name carries the STORNO prefix.
    scenario::Click(TouchVoid);
    scenario::Click(TouchFirstKey);
    Run();
    // Lines are read in insertion order and joined as name|quantity|gross. The total follows as
    // 12.30 + 24.60 + 6.00 - 6.00 - 12.30 = 24.60.
    QStringList rows;
    for (const Row& row : db->Rows(S("SELECT Artikelbezeichnung, Menge, Brutto FROM Barverkauf_Pos WHERE BelegNr = ? "
                                     "ORDER BY rowid"), {number}))
        rows << row[0].second + S("|") + row[1].second + S("|") + row[2].second;
    EXPECT_EQ(rows, (QStringList{S("Schraube|1.00|12.30"), S("Schraube|2.00|24.60"), S("Mutter|1.00|6.00"),
                                 S("STORNO Mutter|-1.00|-6.00"), S("STORNO Schraube|-1.00|-12.30")}));
    EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 5);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("24.60"));
    // Mutter's stock is back at 10 after its instant void.
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = '4711'")).toDouble(), 10.0);
    // Settled with 50.00 in cash: the drawer keeps 24.60.
    Digits(S("5000"));
    // The change dialog's OK is queued before the cash key opens it. The payment row books the
    // receipt total, not the 50.00 handed over.
    scenario::WhenWaiting([] { scenario::Click(ChangeOk); });
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}),
              S("BAR 24.60"));
    EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")), S("24.60"));
    // The printout names the operator. After it, the number and the list are emptied for the next
    // receipt.
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(hook->LastJob()->FindText(S("Es bediente Sie: Chef")), nullptr);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 0);
}

// The Storno and Retour keys read the right to void when they are pressed;
// the line they lead to is booked later, with the next article key. Taken
// away on another workstation in between, that line is refused by the
// save as the right is stored then, on a receipt of lines and on a new one.
class TillVoidKeyTest : public TillTest {
protected:
    // Each test starts with A1 as Schraube in stock 50, a second administrator added, and the till
    // open.
    void SetUp() override
    {
        TillTest::SetUp();
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '10.25', ArtWG = 'WG1', "
                      "Lagerstand = '50' WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("50"));
        looptest::AddSecondUserAdministrator();
        OpenTill();
    }
    // `key` pressed with the right, the article key after it went.
    void PressThenLoseTheVoidRight(int key)
    {
        scenario::Click(key);
        Run();
        looptest::WithdrawRightsElsewhere(db->file(), S("01111111"));
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Click(TouchFirstKey);
        Run();
    }
    // `stock` is A1's Lagerstand text after the refusal. A refused line must book no negative line
    // and leave the stock as it was. The session must also end up without the void right.
    void ExpectRefused(const char* stock)
    {
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE Menge LIKE '-%'")), S("0"));
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Sie haben keine Berechtigung zum Stornieren")))
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_FALSE(HasRight(UserRight::RightVoid));
        EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S(stock));
        EXPECT_EQ(scenario::DropLeftovers(), 0);
    }
};

TEST_F(TillVoidKeyTest, TheLineAfterTheStornoKeyReadsTheVoidRightWhenItIsBooked)
{
    // The first key books one piece and stores a head, so stock falls to 49.00 before Storno is
    // pressed.
    scenario::Click(TouchFirstKey);
    Run();
    ASSERT_FALSE(scenario::Text(TillBase + DocFieldNumber).isEmpty());
    PressThenLoseTheVoidRight(TouchVoid);
    ExpectRefused("49.00");
}

TEST_F(TillVoidKeyTest, ANewReceiptsFirstLineAfterTheRetourKeyReadsTheVoidRightWhenItIsBooked)
{
    // No key before Retour, so no receipt exists yet. The refused first line leaves A1's stock at
    // its stored text 50.
    PressThenLoseTheVoidRight(TouchReturn);
    ExpectRefused("50");
}

// The instant void takes the line back where it came from: the storage
// place the sale lowered gets its pieces back with the article's stock.
TEST_F(TillTest, TheInstantVoidPutsThePiecesBackOnTheirPlace)
{
    // Article 4711 lies on place H, both stocks at 10. Selling 2 lowers the place's Lagerstand_U
    // to 8. The instant void books a negative line carrying place H, brings the article and the
    // place back to 10, and writes H into the newest Lager row.
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("4711")}, {S("Artikelbezeichnung"), S("Mutter")},
                              {S("VK"), S("5.00")}, {S("ArtWG"), S("WG1")}, {S("Lagerstand"), S("10")},
                              {S("Lagerplatz"), S("H")}});
    db->Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("H")}, {S("Artikelnummer"), S("4711")},
                                 {S("Lagerstand_U"), S("10")}});
    testsupport::SeedCountedStock(*db, S("4711"), S("10"), S("H"));
    OpenTill();
    Digits(S("200"));
    scenario::Click(TouchQuantity);
    Digits(S("4711"));
    scenario::Click(TouchArticle);
    Run();
    const QString number = scenario::Text(TillBase + DocFieldNumber);
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(db->Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = '4711'")).toDouble(), 8.0);
    scenario::Click(TouchInstantVoid);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Unterlager FROM Barverkauf_Pos WHERE BelegNr = ? AND Menge LIKE '-%'"), {number}),
              S("H"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = '4711'")).toDouble(), 10.0);
    EXPECT_EQ(db->Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = '4711'")).toDouble(), 10.0);
    EXPECT_EQ(db->Value(S("SELECT Lagerplatz_UL FROM Lager WHERE ArtNr = '4711' ORDER BY rowid DESC LIMIT 1")),
              S("H"));
}

// A line of no pieces books nothing: a quantity of 0 from the pad is
// refused before a receipt is begun for it, and is cleared, so that the
// next key rings up one piece.
TEST_F(TillTest, NoPiecesAreRefused)
{
    db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '10.25', ArtWG = 'WG1', "
                  "Lagerstand = '50' WHERE Artikelnummer = 'A1'"));
    testsupport::SeedCountedStock(*db, S("A1"), S("50"));
    OpenTill();
    // "0" and "00" both read as a quantity of 0. Each round clears dialogs and queues one OK for
    // the refusal. No head or position is stored, and the quantity field is emptied.
    for (const char* digits : {"0", "00"}) {
        SCOPED_TRACE(digits);
        scenario::ClearDialogs();
        Digits(S(digits));
        scenario::Click(TouchQuantity);
        scenario::Answer(ui::ReplyOK);
        scenario::Click(TouchFirstKey);
        Run();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{S("Eine Position mit der Menge 0 wird nicht gebucht. Bitte eine Menge eingeben!")});
        EXPECT_EQ(db->Count(S("Barverkauf_Head")), 0);
        EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 0);
        EXPECT_EQ(scenario::Text(TillBase + DocFieldQuantity), QString());
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    }
    // With the quantity cleared, the key books one piece at 12.30 and lowers the stock from 50 to
    // 49.00.
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Menge || '/' || Brutto FROM Barverkauf_Pos")), S("1.00/12.30"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("49.00"));
}

TEST_F(TillTest, F12PutsTheChosenArticleIntoTheEntryLineNotIntoTheReceiptNumber)
{
    OpenTill();
    // F12 opens the article search, and a double click on its first row returns A1. The article
    // lands in the entry line, while the number field and Barverkauf_Head stay empty.
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(masterdata::ArticleSearchList, 0); });
    scenario::Key(ui::KeyF12);
    Run();
    EXPECT_EQ(scenario::Text(TouchEntryLine), S("A1"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    EXPECT_EQ(db->Count(S("Barverkauf_Head")), 0);
}

TEST_F(TillTest, PaymentKeysWithoutASavedReceiptDoNothing)
{
    OpenTill();
    // 20.00 typed with no stored receipt: the cash key opens no dialog, books no payment and
    // prints nothing.
    Digits(S("2000"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_TRUE(scenario::Dialogs().empty());
    EXPECT_EQ(db->Count(S("Barzahlung")), 0);
    EXPECT_EQ(hook->LastJob(), nullptr);
}

// One payment case: the name, the pad digits typed, the payment key, the action in the dialog, the
// payment rows expected as kind and amount, and the cash level.
struct PaymentCase {
    const char* name;
    const char* typed;
    int key;
    std::function<void()> dialog; // answers the change or rest dialog; empty: none expected
    QStringList rows;
    const char* level;
    QStringList printed; // the payment lines of the receipt
};

TEST_F(TillTest, PaymentTable)
{
    // Each case pays the prepared 12.30 receipt. Change: 20.00 - 12.30 = 7.70, while the booked
    // cash stays 12.30. Rest: 12.30 - 10.00 = 2.30, paid by Maestro. The levels differ only by the
    // cash booked: 112.30 after 12.30 cash, 110.00 after 10.00 cash, 100.00 after none.
    const PaymentCase cases[] = {
        {"12.30 exact Bar", "", TouchPayCash, {}, {S("BAR 12.30")}, "112.30", {S("BAR"), S("12.30")}},
        {"20.00 with 7.70 change", "2000", TouchPayCash,
         [] {
             EXPECT_EQ(scenario::Text(ChangeAmount), S("7.70"));
             scenario::Click(ChangeOk);
         },
         {S("BAR 12.30")}, "112.30", {S("BAR"), S("20.00"), S("Rückgeld"), S("7.70")}},
        {"Bar 10.00 + Maestro 2.30", "1000", TouchPayCash,
         [] {
             EXPECT_EQ(scenario::Text(RestAmount), S("2.30"));
             scenario::CloseBox(PaymentKindWindowNo); // ignored: the rest must be paid
             // Pump lets the close request be handled before checking that the window is still
             // there.
             scenario::Pump();
             ASSERT_TRUE(ui::WindowExists(PaymentKindWindowNo));
             scenario::Click(RestMaestro);
         },
         {S("BAR 10.00"), S("MAESTRO 2.30")}, "110.00", {S("BAR"), S("10.00"), S("MAESTRO"), S("2.30")}},
        {"Maestro alone after provisional cash", "", TouchPayMaestro, {}, {S("MAESTRO 12.30")}, "100.00",
         {S("MAESTRO"), S("12.30")}},
    };
    // Each case empties the payment and receipt tables and the print jobs, then reopens the till
    // and prepares the same receipt. Rows, level and printout thus come from that case alone.
    for (const PaymentCase& c : cases) {
        db->Execute(S("DELETE FROM Barzahlung"));
        db->Execute(S("DELETE FROM Barverkauf_Head"));
        db->Execute(S("DELETE FROM Barverkauf_Pos"));
        hook->ClearJobs();
        loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        OpenTill();
        PrepareReceipt();
        Digits(S(c.typed));
        if (c.dialog)
            scenario::WhenWaiting(c.dialog);
        scenario::Click(c.key);
        Run();
        // No queued dialog step is left over, so the expected dialog did open and was answered.
        EXPECT_EQ(scenario::PendingSteps(), 0) << c.name;
        EXPECT_EQ(PaymentRows(), c.rows) << c.name;
        EXPECT_EQ(Level(), S(c.level)) << c.name;
        // The head's ZK holds the kind word of the first payment row, BAR or MAESTRO.
        EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head")), c.rows.first().section(QLatin1Char(' '), 0, 0)) << c.name;
        const printtest::RecordedJob* job = hook->LastJob();
        ASSERT_NE(job, nullptr) << c.name;
        QStringList texts;
        for (const auto& item : job->Texts())
            texts << item.text;
        // Searches for the 12.30 that follows the GESAMTBETRAG EUR caption, so a 12.30 on a
        // position line earlier is skipped. The payment lines must come right after it; for change
        // these are BAR, 20.00, Rückgeld, 7.70.
        const qsizetype total = texts.indexOf(S("12.30"), texts.indexOf(S("GESAMTBETRAG EUR")));
        ASSERT_GE(total, 0) << c.name;
        EXPECT_EQ(texts.mid(total + 1, c.printed.size()), c.printed) << c.name;
        // The next receipt starts.
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << c.name;
        EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K1")) << c.name;
        EXPECT_TRUE(Till().till.TillPaymentKind.isEmpty()) << c.name;
    }
}

// The change window only tells the change of a payment already booked:
// closed without OK, the receipt is paid and printed all the same, and the
// next receipt begins.
TEST_F(TillTest, AChangeDialogClosedKeepsThePaymentBooked)
{
    // Closing the change window by its box still leaves BAR 12.30 booked, a level of 112.30, a
    // print job, and an empty number for the next receipt.
    OpenTill();
    PrepareReceipt();
    Digits(S("2000"));
    scenario::WhenWaiting([] { scenario::CloseBox(ChangeWindowNo); });
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(PaymentRows(), QStringList{S("BAR 12.30")});
    EXPECT_EQ(Level(), S("112.30"));
    EXPECT_NE(hook->LastJob(), nullptr);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
}

TEST_F(TillTest, ReceiptPrinterChoices)
{
    // "kein Bondruck" and an empty name print nothing and say nothing. Kassendrucker is reported
    // as not found in one message. Bondrucker gives a print job. The payment is booked in all four
    // cases.
    const struct {
        const char* printer;
        bool printed;
        const char* message;
    } cases[] = {
        {"kein Bondruck", false, ""},
        {"", false, ""},
        {"Kassendrucker", false, "Bondrucker Kassendrucker konnte nicht gefunden werden!"},
        {"Bondrucker", true, ""},
    };
    for (const auto& c : cases) {
        db->Execute(S("DELETE FROM Barzahlung"));
        db->Execute(S("DELETE FROM Barverkauf_Head"));
        db->Execute(S("DELETE FROM Barverkauf_Pos"));
        hook->ClearJobs();
        scenario::ClearDialogs();
        // The setting changes before the till is reopened, so each case opens with its own
        // printer.
        Settings.ReceiptPrinter = S(c.printer);
        loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        OpenTill();
        PrepareReceipt();
        // Only the case that expects a message queues an OK for it.
        if (*c.message)
            scenario::Answer(ui::ReplyOK);
        scenario::Click(TouchPayCash);
        Run();
        EXPECT_EQ(PaymentRows(), QStringList{S("BAR 12.30")}) << c.printer << ": booked in every case";
        EXPECT_EQ(hook->LastJob() != nullptr, c.printed) << c.printer;
        EXPECT_EQ(scenario::LastMessage().text, S(c.message)) << c.printer;
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << c.printer << ": the next receipt starts";
    }
}

// An article without a product group sells at 0 % VAT: the till says so
// in the desk's words when it takes the article up, and the sale goes on.
TEST_F(TillTest, AnArticleWithoutProductGroupIsSaidWhenItIsRungUp)
{
    // A1 gets a price but no ArtWG. The notice is answered with the queued OK, and the line is
    // stored with Mwst 0 and a gross equal to VK 10.00.
    db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '10.00' WHERE Artikelnummer = 'A1'"));
    OpenTill();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Artikel A1 hat keine Warengruppe: die Position wird mit 0 % MwSt. berechnet."));
    EXPECT_EQ(db->Value(S("SELECT ArtNr || ' ' || Mwst || ' ' || Brutto FROM Barverkauf_Pos")), S("A1 0 10.00"));
}

// A receipt is the day's sale: the date field set to another day after the
// receipt was stored changes neither what its printout says nor the day of
// its payment, and the next receipt starts on today's date again, also when
// the field was set to another day before its first key.
TEST_F(TillTest, AReceiptKeepsItsStoredDateAndEachReceiptStartsToday)
{
    OpenTill();
    const QString today = platform::TodayText();
    const platform::DateValue tomorrow = platform::MakeDate(2026, 12, 16);
    // Two receipts. In the second, the date field is set to the other day before the first key as
    // well. Both times the head and payment rows keep today, the printout says today and never the
    // chosen day, and the field reads today again after payment.
    for (int receipt = 0; receipt < 2; ++receipt) {
        SCOPED_TRACE(receipt);
        hook->ClearJobs();
        if (receipt == 1) // set before the first key of the next receipt
            scenario::ChooseValue(TillBase + DocFieldDate, tomorrow);
        scenario::Answer(ui::ReplyOK); // A1 has no product group: said, and the sale goes on
        scenario::Click(TouchFirstKey);
        Run();
        const QString number = scenario::Text(TillBase + DocFieldNumber);
        ASSERT_FALSE(number.isEmpty());
        // The other day is chosen after the head is stored and before the cash key.
        scenario::ChooseValue(TillBase + DocFieldDate, tomorrow);
        scenario::Click(TouchPayCash);
        Run();
        EXPECT_EQ(db->Value(S("SELECT Datum FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), today);
        EXPECT_EQ(db->Value(S("SELECT group_concat(Datum) FROM Barzahlung WHERE BelegNr = ?"), {number}), today);
        ASSERT_NE(hook->LastJob(), nullptr);
        EXPECT_NE(hook->LastJob()->FindText(S("Datum: ") + today), nullptr);
        EXPECT_EQ(hook->LastJob()->FindText(S("Datum: 16.12.2026")), nullptr);
        EXPECT_EQ(scenario::Text(TillBase + DocFieldDate), today) << "the next receipt starts today";
    }
}

// A receipt rung up before midnight and paid after it prints date and time
// of one moment, the payment's, the day its payment rows are dated.
TEST_F(TillTest, AReceiptPaidAfterMidnightPrintsDateAndTimeOfThePayment)
{
    // ClockBack restores the wall clock at scope end, also when an ASSERT returns early, so later
    // tests see the clock they expect.
    struct ClockBack {
        QDateTime before = platform::FixedWallClockForTests();
        ~ClockBack() { platform::SetWallClockForTests(before); }
    } clockBack;
    // Two minutes before midnight: the first key stores the head with this day.
    platform::SetWallClockForTests(QDateTime(QDate(2026, 12, 31), QTime(23, 58)));
    OpenTill();
    hook->ClearJobs();
    scenario::Answer(ui::ReplyOK); // A1 has no product group: said, and the sale goes on
    scenario::Click(TouchFirstKey);
    Run();
    const QString number = scenario::Text(TillBase + DocFieldNumber);
    ASSERT_FALSE(number.isEmpty());
    // The clock passes midnight before the cash key. The head keeps the day it was rung up, while
    // the payment rows and the printed date and time are the payment's.
    platform::SetWallClockForTests(QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Datum FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("31.12.2026"));
    EXPECT_EQ(db->Value(S("SELECT group_concat(Datum) FROM Barzahlung WHERE BelegNr = ?"), {number}), S("01.01.2027"));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(hook->LastJob()->FindText(S("Datum: 01.01.2027")), nullptr) << hook->LastJob()->AllText().toStdString();
    EXPECT_NE(hook->LastJob()->FindText(S("Zeit: 00:00")), nullptr);
    EXPECT_EQ(hook->LastJob()->FindText(S("Datum: 31.12.2026")), nullptr);
}

class TillWithoutVoidRight : public TillTest {
protected:
    // Starts the session with the rights string given to TillTest. The test shows it lacks the
    // right to void.
    TillWithoutVoidRight() : TillTest(S("01111111")) {}
};

TEST_F(TillWithoutVoidRight, StornoRetourAndInstantVoidAreRefused)
{
    OpenTill();
    PrepareReceipt();
    // Each of the three keys is refused with its message and leaves the quantity and prefix empty.
    // Only the prepared line stays in Barverkauf_Pos.
    for (int key : {TouchVoid, TouchReturn, TouchInstantVoid}) {
        scenario::Answer(ui::ReplyOK);
        scenario::Click(key);
        Run();
        EXPECT_EQ(scenario::LastMessage().text, S("Sie haben keine Berechtigung zum Stornieren")) << key;
        EXPECT_EQ(scenario::Text(TillBase + DocFieldQuantity), QString()) << key;
        EXPECT_TRUE(Till().till.PendingPositionPrefix.isEmpty()) << key;
    }
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 1);
}

class TillWithoutTillRight : public TillTest {
protected:
    // The test shows that this rights string lacks the till right.
    TillWithoutTillRight() : TillTest(S("11111110")) {}
};

// No road opens the till; "Kassa" and the key say in the status line why,
// without a box to close.
TEST_F(TillWithoutTillRight, NoRoadOpensTheTill)
{
    const QString said = S("Sie haben keine Berechtigung für die Touch-Kassa");
    // The menu command and the key command both run before the status field is read. Each writes
    // the reason into field 2 of the main status bar.
    loop::RunCommand(CmdTouchTill);
    loop::RunCommand(CmdTouchTillKey);
    Run();
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), said);
    // The field is emptied so the text seen after the button click comes from the button itself.
    ui::SetStatusText(MainStatusBar, 2, QString());
    scenario::Click(workspace::BtnTill, InfoCenterWindowNo);
    Run();
    EXPECT_FALSE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), said);
    // No box was shown on any of the three roads.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(TillTest, OperatorSwitch)
{
    // Chef gets every right, Berta an empty password, and Otto the rights string used by
    // TillWithoutTillRight. No button is shown for Otto.
    db->Execute(S("UPDATE Benutzer SET Kurz = 'CH', Berechtigungen = '11111111' WHERE Name = 'Chef'"));
    db->Insert(S("Benutzer"), {{S("Name"), S("Berta")}, {S("Kurz"), S("BE")}, {S("Berechtigungen"), S("00000001")},
                               {S("Passwort"), QString()}});
    db->Insert(S("Benutzer"), {{S("Name"), S("Otto")}, {S("Kurz"), S("AA")}, {S("Berechtigungen"), S("11111110")}});
    OpenTill();
    scenario::Click(TouchCashier);
    Run();
    ASSERT_TRUE(ui::WindowExists(OperatorSwitchWindowNo));
    // Berta's button comes before Chef's. The third button is hidden while it has no user.
    EXPECT_EQ(scenario::Text(OperatorFirstButton), S("Berta"));
    EXPECT_EQ(scenario::Text(OperatorFirstButton + 1), S("Chef"));
    EXPECT_FALSE(scenario::Visible(OperatorFirstButton + 2)); // empty buttons are hidden

    // Wrong password: refused, the user stays.
    scenario::WhenWaiting([] {
        // The password field is read as a QLineEdit to check that it hides what is typed.
        auto* field = qobject_cast<QLineEdit*>(scenario::Widget(OperatorPasswordField));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        scenario::Type(OperatorPasswordField, S("falsch"));
        scenario::Click(OperatorPasswordOk);
    });
    // OK to the refusal. The switch window closes after a failed login as well.
    scenario::Answer(ui::ReplyOK);
    scenario::Click(OperatorFirstButton + 1);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Benutzer Chef konnte nicht angemeldet werden"));
    EXPECT_EQ(Session.UserName, S("Chef"));
    EXPECT_FALSE(ui::WindowExists(OperatorSwitchWindowNo));

    // No password: no question; the menus follow the new user's rights.
    scenario::Click(TouchCashier);
    Run();
    scenario::Answer(ui::ReplyOK);
    // Berta's empty password logs her in without the password dialog, so no WhenWaiting step is
    // queued.
    scenario::Click(OperatorFirstButton);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Berta erfolgreich angemeldet"));
    EXPECT_EQ(Session.UserName, S("Berta"));
    // Her stored string gives Rights[1] 0 and Rights[8] 1, so the session takes her rights. The
    // till stays open under her.
    EXPECT_EQ(Session.Rights[1], 0);
    EXPECT_EQ(Session.Rights[8], 1);
    EXPECT_TRUE(ui::WindowExists(TouchTillWindowNo));

    // The right password.
    scenario::Click(TouchCashier);
    Run();
    scenario::WhenWaiting([] {
        // "geheim" is the password that logs Chef in here. His rights come back with him.
        scenario::Type(OperatorPasswordField, S("geheim"));
        scenario::Click(OperatorPasswordOk);
    });
    scenario::Answer(ui::ReplyOK);
    scenario::Click(OperatorFirstButton + 1);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Chef erfolgreich angemeldet"));
    EXPECT_EQ(Session.UserName, S("Chef"));
    EXPECT_EQ(Session.Rights[1], 1);

    // A user whose password was never set (as the data import leaves users):
    // refused without a question, unlike Berta's deliberately empty one.
    db->Insert(S("Benutzer"), {{S("Name"), S("Nina")}, {S("Kurz"), S("NI")}, {S("Berechtigungen"), S("00000001")}});
    scenario::Click(TouchCashier);
    Run();
    EXPECT_EQ(scenario::Text(OperatorFirstButton + 2), S("Nina"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(OperatorFirstButton + 2);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Benutzer Nina konnte nicht angemeldet werden"));
    EXPECT_EQ(Session.UserName, S("Chef"));
}

// ---------------------------------------------------------------------------
// Look

struct TillSize {
    // The desktop size a look case opens at.
    int width, height;
};

// Runs each look test once for every TillSize given below.
class TillLook : public TillTest, public ::testing::WithParamInterface<TillSize> {};

TEST_P(TillLook, VisibleControlsLieInsideTheWindowAndKeysDoNotOverlap)
{
    // The desktop opens at the case's size before the till, so the layout follows that size.
    testsupport::OpenDesktopAtSize(GetParam().width, GetParam().height);
    OpenTill();
    PrepareReceipt();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    // The design spans 995 pixels, one more than the window at 1024 x 768, and
    // neighbours on small screens may share the pixel their rounding gives both.
    const QRect window(0, 0, ui::WindowWidth(TouchTillWindowNo) + 1, ui::WindowHeight(TouchTillWindowNo));
    std::vector<int> visible;
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(TouchTillWindowNo)) {
        // Hidden controls and the focus holder are skipped.
        if (ui::ControlHidden(control.number) || control.number == TouchFocusHolder)
            continue;
        EXPECT_TRUE(window.contains(scenario::ControlRect(control.number))) << control.number;
        // The entry frame and the quantity, gross price and discount captions and fields must lie
        // inside the window, but they are left out of the overlap check.
        if (control.number != TouchEntryFrame && control.number != TillBase + DocCaptionQuantity
            && control.number != TillBase + DocCaptionGrossPrice && control.number != TillBase + DocCaptionDiscounts
            && control.number != TillBase + DocFieldQuantity && control.number != TillBase + DocFieldGrossPrice
            && control.number != TillBase + DocFieldDiscount1)
            visible.push_back(control.number);
    }
    // Every pair of the remaining controls is checked once.
    for (size_t a = 0; a < visible.size(); ++a)
        for (size_t b = a + 1; b < visible.size(); ++b)
            EXPECT_FALSE(scenario::ControlsOverlap(visible[a], visible[b]))
                << visible[a] << " " << visible[b];
    // Pictures are written only when VENDRANA_PICTURE_DIR is set. Otherwise the test ends after
    // the layout checks.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (folder.isEmpty())
        return;
    // This row is put into the list only for the picture, and 150 is typed on the pad beside it.
    ui::AddListRow(TillBase + DocListPositions, {S("1"), S("A1"), S("Schraube"), S("1.00"), S(""), S(""), S(""), S(""), S("12.30")});
    Digits(S("150"));
    Run();
    scenario::Pump();
    const QString size = QString::number(GetParam().width);
    ui::SaveWindowPicture(MainWindowNo, folder + S("/till_") + size + S(".png"));
    // The dialogs, the receipt and the switch are pictured at 1024 wide only.
    if (GetParam().width != 1024)
        return;
    // Clear removes the typed 150, so 2000 is read alone.
    scenario::Click(TouchClear);
    Run();
    // The change dialog, the rest dialog and the operator switch, each while open.
    Digits(S("2000"));
    // The change picture is saved while the dialog waits, then the box closes it, which keeps the
    // payment booked.
    scenario::WhenWaiting([folder] {
        ui::SaveWindowPicture(ChangeWindowNo, folder + S("/till_change.png"));
        scenario::CloseBox(ChangeWindowNo);
    });
    scenario::Click(TouchPayCash);
    Run();
    Digits(S("1000"));
    scenario::WhenWaiting([folder] {
        ui::SaveWindowPicture(PaymentKindWindowNo, folder + S("/till_rest.png"));
        scenario::Click(RestMaestro);
    });
    scenario::Click(TouchPayCash);
    Run();
    const printtest::RecordedJob* job = hook->LastJob();
    ASSERT_NE(job, nullptr);
    // pdftoppm turns the recorded job's output file into one PNG at 100 dpi named till_receipt in
    // the folder.
    QProcess::execute(S("pdftoppm"), {S("-png"), S("-r"), S("100"), S("-singlefile"), job->outputPath, folder + S("/till_receipt")});
    scenario::Click(TouchCashier);
    Run();
    // The switch window is pumped so it is drawn before its picture is saved.
    scenario::Pump();
    ui::SaveWindowPicture(OperatorSwitchWindowNo, folder + S("/till_operator_switch.png"));
}

// Two sizes, each instance named by its width, so the suffixes read 1024 and 800.
INSTANTIATE_TEST_SUITE_P(WorkingSizes, TillLook, ::testing::Values(TillSize{1024, 768}, TillSize{800, 600}),
                         [](const auto& info) { return std::to_string(info.param.width); });

} // namespace
