// Stored documents through the loop: opened for change from the InfoCenter
// (button, double click) and from an evaluation list, refused while part
// delivered or without the purchasing right; deleted with its question,
// stock reversal and the void right; a delivery note made from an order
// with the status window's follow-up button; and a status change.
#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_opening_rules.h"
#include "app/pos/cash_store.h"
#include "tests/support/db/fixtures.h"
#include "tests/loop/shell/rights_elsewhere.h"
#include "platform/text/money.h"
#include "platform/db/database.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "app/loop/command_table.h"
#include "app/loop/seams.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QRegularExpression>
#include <array>
#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class DocumentOpeningTest : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        // A1: 12 counted.
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', Lagerstand = '12' WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("12"));
        // K0099 supplies too: the purchase documents are made out to it.
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("K0099")}, {S("Name1"), S("Meier")}});
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
    }
    // Document `number` of K0099 as the desk makes it: 3 x A1 at 10.00
    // (30.00, 36.00 with VAT), moving A1's figures as its kind does.
    void Document(DocumentKind kind, const char* number, std::vector<testsupport::StoredLine> more = {})
    {
        std::vector<testsupport::StoredLine> lines{
            {.article = S("A1"), .text = S("Schraube"), .quantity = S("3"), .price = S("10.00")}};
        lines.insert(lines.end(), more.begin(), more.end());
        EXPECT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"),
                                              .number = S(number), .address = S("Meier\r\nWien"), .user = S("Chef")},
                                             lines),
                  S(number));
    }
    // Shows the kind's InfoCenter tab and selects the row of `number`.
    int SelectOnInfoCenter(DocumentKind kind, const char* number)
    {
        const int tab = 1 + static_cast<int>(std::find(CanonicalKindOrder().begin(), CanonicalKindOrder().end(), kind)
                                             - CanonicalKindOrder().begin());
        scenario::ChooseTab(820, tab);
        Run();
        const int list = KindInfo(kind).infoCenterList;
        const int row = static_cast<int>(scenario::Column(list, 1).indexOf(S(number)));
        EXPECT_GE(row, 0);
        scenario::ClickListRow(list, row);
        Run();
        return list;
    }
    static int C(DocumentKind kind, DocControlOffset offset) { return DocControl(kind, offset); }
};

TEST_F(DocumentOpeningTest, OpenForChangeFromTheInfoCenterAndAnEvaluationList)
{
    const DocumentKind kind = DocumentKind::Invoice;
    Document(kind, "5");
    SelectOnInfoCenter(kind, "5");
    Press(workspace::BtnEdit);
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    EXPECT_EQ(scenario::Text(C(kind, DocFieldNumber)), S("5"));
    EXPECT_EQ(scenario::Text(C(kind, DocFieldPartnerNo)), S("K0099"));
    EXPECT_EQ(scenario::Rows(C(kind, DocListPositions)), 1);
    EXPECT_EQ(scenario::Cell(C(kind, DocListPositions), 0, 1), S("A1"));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldArticleNo)));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldArticleNo));
    EXPECT_FALSE(scenario::Enabled(C(kind, DocFieldNumber)));
    EXPECT_TRUE(OpenDocument.EditExistingDoc);
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, S("5"));
    EXPECT_EQ(OpenDocument.CurrentPartnerNo, S("K0099"));
    // The stored address stays; taking up the partner would rewrite it.
    EXPECT_EQ(scenario::Text(C(kind, DocFieldAddress)).split(QRegularExpression(S("[\\r\\n]+"))),
              QStringList({S("Meier"), S("Wien")}));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocButtonOk)));
    if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty())
        scenario::Screenshot(KindInfo(kind).deskWindow, QString::fromLocal8Bit(dir) + S("/opened_invoice.png"));

    // From an evaluation's document list (the loop seam its double click calls).
    Document(DocumentKind::Order, "8");
    ASSERT_TRUE(loop::LoopSeams.OpenDocumentForChange.IsSet());
    loop::LoopSeams.OpenDocumentForChange(DocumentKind::Order, S("8"));
    Run();
    ASSERT_TRUE(ui::WindowExists(KindInfo(DocumentKind::Order).deskWindow));
    EXPECT_EQ(scenario::Text(C(DocumentKind::Order, DocFieldNumber)), S("8"));
}

// "Ändern" starts in the article field, the head fields open beside it: an
// article number typed at once with Return becomes a position, and the
// printed address stays as stored; a head field changed by click first is
// stored with the head, as OK stores it before the first position.
TEST_F(DocumentOpeningTest, AnArticleTypedAtOnceAfterChangeIsAPositionNotTheAddress)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const QString head = KindInfo(kind).HeadTable();
    const QString positions = KindInfo(kind).PositionTable();
    // Return is the key to the next field, as in the shop that met it.
    Settings.NextFieldKey = S("ENTER");
    ASSERT_TRUE(db->Execute(S("UPDATE Artikel SET ArtWG = 'WG1' WHERE Artikelnummer = 'A1'")));
    Document(kind, "5");
    SelectOnInfoCenter(kind, "5");
    Press(workspace::BtnEdit);
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldAddress)));
    scenario::TypeKeys(S("A1"));
    scenario::Key(ui::KeyReturn);
    Run();
    scenario::Type(C(kind, DocFieldQuantity), S("1"));
    Run();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT Adresse FROM ") + head + S(" WHERE BelegNr = '5'")), S("Meier\r\nWien"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM ") + positions + S(" WHERE BelegNr = '5' AND ArtNr = 'A1'")), S("2"));
    if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty())
        scenario::Screenshot(KindInfo(kind).deskWindow, QString::fromLocal8Bit(dir) + S("/invoice_changed_position.png"));

    loop::CloseWindowAndShowInfoCenter(KindInfo(kind).deskWindow);
    Run();
    SelectOnInfoCenter(kind, "5");
    Press(workspace::BtnEdit);
    Enter(C(kind, DocFieldProject), S("Umbau"), C(kind, DocFieldArticleNo));
    scenario::TypeKeys(S("A1"));
    scenario::Key(ui::KeyReturn);
    Run();
    EXPECT_FALSE(scenario::Enabled(C(kind, DocFieldAddress))) << "the head is stored and locked";
    scenario::Type(C(kind, DocFieldQuantity), S("1"));
    Run();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT Projekt FROM ") + head + S(" WHERE BelegNr = '5'")), S("Umbau"));
    EXPECT_EQ(db->Value(S("SELECT Adresse FROM ") + head + S(" WHERE BelegNr = '5'")), S("Meier\r\nWien"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM ") + positions + S(" WHERE BelegNr = '5' AND ArtNr = 'A1'")), S("3"));
}

// A stored document keeps its own (edited) address: opening it and passing
// the partner field with the stored number leave the address as stored;
// another partner number takes up that partner's address.
TEST_F(DocumentOpeningTest, TheStoredAddressStaysUntilThePartnerNumberChanges)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const auto lines = [](const QString& text) { return text.split(QRegularExpression(S("[\\r\\n]+"))); };
    Document(kind, "5");
    ASSERT_TRUE(db->Execute(S("UPDATE Rechnung_Head SET Adresse = ? WHERE BelegNr = '5'"),
                            {S("Meier GmbH (Lager)\r\nHintereingang 3\r\nWien")}));
    db->Insert(S("Kunden"), {{S("Kundennummer"), S("K0100")}, {S("Name1"), S("Huber")}, {S("Ort"), S("Graz")}});
    const QStringList stored{S("Meier GmbH (Lager)"), S("Hintereingang 3"), S("Wien")};
    SelectOnInfoCenter(kind, "5");
    Press(workspace::BtnEdit);
    Run();
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    EXPECT_EQ(lines(scenario::Text(C(kind, DocFieldAddress))), stored);

    ui::FocusControl(C(kind, DocFieldPartnerNo));
    Run();
    ui::FocusControl(C(kind, DocFieldAddress));
    Run();
    EXPECT_EQ(lines(scenario::Text(C(kind, DocFieldAddress))), stored) << "passing the field keeps the address";

    Enter(C(kind, DocFieldPartnerNo), S("k0100"), C(kind, DocFieldAddress));
    const QStringList taken = lines(scenario::Text(C(kind, DocFieldAddress)));
    EXPECT_EQ(taken.value(0), S("Huber")) << taken.join(S("|")).toStdString();
    EXPECT_TRUE(taken.join(S(" ")).contains(S("Graz"))) << taken.join(S("|")).toStdString();
}

// A till receipt opened at the desk: its cashier is no salesperson and its
// payment kind no desk choice; both are shown and kept when the head is saved.
TEST_F(DocumentOpeningTest, ATillReceiptKeepsItsCashierAndPaymentKind)
{
    const DocumentKind kind = DocumentKind::CashSale;
    db->Insert(S("Benutzer"), {{S("Name"), S("Kasse")}, {S("Kurz"), S("KA")}, {S("VK"), S("0")},
                               {S("Berechtigungen"), S("00000001")}});
    // The till's receipt 7 of cashier "Kasse", paid in cash.
    ASSERT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"), .number = S("7"),
                                          .address = S("Meier\r\nWien"), .paymentTerm = S("BAR"), .user = S("Kasse")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("3"),
                                           .price = S("10.00")}}),
              S("7"));
    loop::LoopSeams.OpenDocumentForChange(kind, S("7"));
    Run();
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    EXPECT_EQ(scenario::Text(C(kind, DocFieldStaff)), S("Kasse"));
    EXPECT_EQ(scenario::Text(C(kind, DocFieldPaymentTerms)), S("BAR"));
    scenario::Click(C(kind, DocButtonOk));
    Run();
    EXPECT_EQ(db->Value(S("SELECT Benutzer || '|' || ZK FROM Barverkauf_Head WHERE BelegNr = '7'")), S("Kasse|BAR"));
    EXPECT_EQ(db->Value(S("SELECT Benutzer || '|' || Zahlungsbetrag || '|' || Kassastand FROM Barzahlung")),
              S("Kasse|36.00|36.00"));
}

// Who took a cash sale's money is the logged-in user, also when that user
// is no salesperson (as Setup leaves the first user) and the head names
// none: the cash sale made from an order through the status window and the
// one entered at the desk. The head keeps its (empty) salesperson.
TEST_F(DocumentOpeningTest, ACashSalesCashRowNamesTheLoggedInUser)
{
    db->Insert(S("Benutzer"), {{S("Name"), S("Stefan ß")}, {S("Kurz"), S("SB")}, {S("Berechtigungen"), S("11111111")}});
    Session.UserName = S("Stefan ß");
    const DocumentKind kind = DocumentKind::CashSale;
    const auto expectOperator = [&](const QString& number, const char* road) {
        EXPECT_EQ(db->Value(S("SELECT Benutzer FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), QString()) << road;
        EXPECT_EQ(db->Value(S("SELECT group_concat(Benutzer, '|') FROM Barzahlung WHERE BelegNr = ?"), {number}),
                  S("Stefan ß"))
            << road;
    };

    Document(DocumentKind::Order, "4");
    db->Execute(S("UPDATE Auftrag_Head SET Benutzer = '' WHERE BelegNr = '4'"));
    SelectOnInfoCenter(DocumentKind::Order, "4");
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    scenario::Answer(ui::ReplyYes); // the cash sale's question
    Press(documents::StatusSecondFollowUp);
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    expectOperator(scenario::Text(C(kind, DocFieldNumber)), "made from the order");
    scenario::Click(C(kind, DocButtonCancel));
    Run();
    ASSERT_FALSE(ui::WindowExists(KindInfo(kind).deskWindow));

    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
    Press(C(kind, DocButtonOk));
    const QString entered = scenario::Text(C(kind, DocFieldNumber));
    ASSERT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Head WHERE BelegNr = ?"), {entered}), S("1"));
    scenario::Answer(ui::ReplyOK); // A1 has no product group
    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("2"), C(kind, DocFieldNetPrice));
    Press(C(kind, DocButtonOk));
    expectOperator(entered, "entered at the desk");
}

// An article without a product group is sold at 0 % VAT: taking it up at a
// position says so; the user may go on, and the position is stored.
TEST_F(DocumentOpeningTest, AnArticleWithoutProductGroupIsSaidAtItsPosition)
{
    if (db->Count(S("Warengruppen")) == 0)
        db->Insert(S("Warengruppen"), {{S("WG"), S("WG1")}, {S("WGMwst"), S("20")}});
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Mutter")},
                              {S("ArtWG"), db->Value(S("SELECT WG FROM Warengruppen LIMIT 1"))}, {S("VK"), S("1.00")}});
    const DocumentKind kind = DocumentKind::Invoice;
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
    Press(C(kind, DocButtonOk));
    const QString number = scenario::Text(C(kind, DocFieldNumber));
    const struct {
        const char* article;
        QStringList said;
    } cases[] = {
        {"A2", {}},
        {"A1", {S("Artikel A1 hat keine Warengruppe: die Position wird mit 0 % MwSt. berechnet.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.article);
        scenario::ClearDialogs();
        if (!c.said.isEmpty())
            scenario::Answer(ui::ReplyOK);
        Enter(C(kind, DocFieldArticleNo), S(c.article), C(kind, DocFieldArticleText));
        EXPECT_EQ(scenario::MessageTexts(), c.said);
        Enter(C(kind, DocFieldQuantity), S("1"), C(kind, DocFieldNetPrice));
        Press(C(kind, DocButtonOk));
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ? AND ArtNr = ?"),
                            {number, S(c.article)}),
                  S("1"));
    }
}

// A cash sale made from a delivery note is booked as paid in cash at once:
// another payment kind chosen for it at the desk asks about the cash it
// takes out of the drawer, as for any paid cash sale opened for change;
// "Nein" books nothing, "Ja" the change.
TEST_F(DocumentOpeningTest, ACashSaleMadeFromADeliveryNoteAsksAboutTheCashItMoves)
{
    Settings.Currency = S("EUR");
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.12.2026"), platform::Money::ReadStored(S("100.00")), S("Chef"), 2)
                    .ok());
    Document(DocumentKind::DeliveryNote, "5");
    SelectOnInfoCenter(DocumentKind::DeliveryNote, "5");
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    const DocumentKind kind = DocumentKind::CashSale;
    scenario::Answer(ui::ReplyYes); // the cash sale's question
    Press(documents::FollowUpTarget(DocumentKind::DeliveryNote, documents::FollowUpMode::First) == kind
              ? documents::StatusFirstFollowUp
              : documents::StatusSecondFollowUp);
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    const QString number = scenario::Text(C(kind, DocFieldNumber));
    const auto level = [this] { return db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); };
    const auto paidBy = [&] { return db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}); };
    ASSERT_EQ(level(), S("136.00"));
    ASSERT_EQ(paidBy(), S("BAR"));
    const QString question =
        DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)] + S(" ") + number
        + S(" ist bereits bezahlt.\n\rMit dieser Änderung sinkt der Kassastand um 36.00 EUR (136.00 -> 100.00).\n\r"
            "Bitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.\n\rWollen Sie die Änderung buchen?");
    for (const int reply : {ui::ReplyNo, ui::ReplyYes}) {
        SCOPED_TRACE(reply);
        ui::SetControlState(C(kind, DocFieldPaymentTerms), 1); // MAESTRO
        scenario::ClearDialogs();
        scenario::Answer(reply);
        Press(C(kind, DocButtonOk));
        EXPECT_EQ(scenario::MessageTexts(), QStringList{question});
        EXPECT_EQ(level(), reply == ui::ReplyYes ? S("100.00") : S("136.00"));
        EXPECT_EQ(paidBy(), reply == ui::ReplyYes ? S("MAESTRO") : S("BAR"));
    }
}

// Cash paid out of a paid cash sale is a void: the right to void is read
// when the user answers the question that names the payout, not before it.
// Taken away on another workstation while the question is open, neither the
// change of the payment kind to a card nor a new position of a negative
// quantity books anything.
class PaidCashSalePayoutTest : public DocumentOpeningTest {
protected:
    // Chef (stored with every right, beside Anna) at the desk with cash
    // sale made from delivery note 5 (36.00, paid in cash over 100.00).
    void SetUp() override
    {
        DocumentOpeningTest::SetUp();
        ASSERT_EQ(db->Value(S("SELECT Name || ' ' || Berechtigungen FROM Benutzer")), S("Chef 11111111"));
        looptest::AddSecondUserAdministrator();
        Settings.Currency = S("EUR");
        ASSERT_TRUE(
            pos::BookCashMovement(S("Einlage"), S("01.12.2026"), platform::Money::ReadStored(S("100.00")), S("Chef"), 2)
                .ok());
        Document(DocumentKind::DeliveryNote, "5");
        SelectOnInfoCenter(DocumentKind::DeliveryNote, "5");
        Press(workspace::BtnStatus);
        ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
        scenario::Answer(ui::ReplyYes); // the cash sale's question
        Press(documents::FollowUpTarget(DocumentKind::DeliveryNote, documents::FollowUpMode::First) == kind
                  ? documents::StatusFirstFollowUp
                  : documents::StatusSecondFollowUp);
        ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
        number = scenario::Text(C(kind, DocFieldNumber));
        ASSERT_EQ(Level(), S("136.00"));
    }
    QString Level() { return db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }
    // The payout's question answered "Ja" once the right went elsewhere.
    void AnswerAfterTheVoidRightWent()
    {
        scenario::ClearDialogs();
        scenario::AnswerAfter(ui::ReplyYes, [this] { looptest::WithdrawRightsElsewhere(db->file(), S("01111111")); });
        scenario::AnswerAny(ui::ReplyOK);
    }
    // The question answered "Ja" with the right still stored; another
    // workstation takes it away just before the write's transaction begins
    // (after every check the window makes): the store reads it again.
    void AnswerThenLoseTheVoidRightBeforeTheWrite()
    {
        scenario::ClearDialogs();
        scenario::AnswerAfter(ui::ReplyYes, [this] { armed_ = true; });
        scenario::AnswerAny(ui::ReplyOK);
    }
    // Refused in German, the session lowered to the stored rights.
    static void ExpectVoidRefused()
    {
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Sie haben keine Berechtigung zum Stornieren")))
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_FALSE(HasRight(UserRight::RightVoid));
    }

    const DocumentKind kind = DocumentKind::CashSale;
    QString number;
    bool armed_ = false;
    const testsupport::PrepareObserverFor withdrawAtTheWrite_{[this](int, const QString& sql) {
        if (!armed_ || !sql.startsWith(S("BEGIN IMMEDIATE")))
            return;
        armed_ = false;
        looptest::WithdrawRightsElsewhere(db->file(), S("01111111"));
    }};
};

TEST_F(PaidCashSalePayoutTest, APaymentKindChangedToACardReadsTheVoidRightWhenTheQuestionIsAnswered)
{
    ui::SetControlState(C(kind, DocFieldPaymentTerms), 1); // MAESTRO
    AnswerAfterTheVoidRightWent();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Level(), S("136.00")) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    ExpectVoidRefused();
}

TEST_F(PaidCashSalePayoutTest, ANewNegativePositionReadsTheVoidRightWhenTheQuestionIsAnswered)
{
    Press(C(kind, DocButtonOk)); // the head as it is: the positions are open to entry
    scenario::ClearDialogs();
    // A2 was not delivered by the note: taken back here, its cash is paid out.
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("VK"), S("10")}});
    Enter(C(kind, DocFieldArticleNo), S("A2"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("-1"), C(kind, DocFieldNetPrice));
    AnswerAfterTheVoidRightWent();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Level(), S("136.00")) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 1);
    ExpectVoidRefused();
}

TEST_F(PaidCashSalePayoutTest, TheHeadsWriteReadsTheVoidRightAsStored)
{
    ui::SetControlState(C(kind, DocFieldPaymentTerms), 1); // MAESTRO
    AnswerThenLoseTheVoidRightBeforeTheWrite();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Level(), S("136.00")) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    ExpectVoidRefused();
}

TEST_F(PaidCashSalePayoutTest, TheNewPositionsWriteReadsTheVoidRightAsStored)
{
    Press(C(kind, DocButtonOk)); // the head as it is: the positions are open to entry
    scenario::ClearDialogs();
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("VK"), S("10")}});
    Enter(C(kind, DocFieldArticleNo), S("A2"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("-1"), C(kind, DocFieldNetPrice));
    AnswerThenLoseTheVoidRightBeforeTheWrite();
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Level(), S("136.00")) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 1);
    ExpectVoidRefused();
}

// An order or a delivery note made into a cash sale takes money: the sale
// is worked out first and booked only after the question that names its
// total and what it does to the drawer. "Nein" leaves everything as it was
// (no number given, no cash row, level, stock or source status); "Ja"
// books it. A deposit at another workstation while the question is open is
// said, and the question is asked again with the level as it is then.
TEST_F(DocumentOpeningTest, ACashSaleMadeFromAnotherDocumentIsBookedOnlyWhenTheUserAgrees)
{
    Settings.Currency = S("EUR");
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.12.2026"), platform::Money::ReadStored(S("100.00")), S("Chef"), 2)
                    .ok());
    const DocumentKind kind = DocumentKind::CashSale;
    const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    const auto snapshot = [this] {
        return db->Value(S("SELECT (SELECT COUNT(*) FROM Barverkauf_Head) || '|' || (SELECT COUNT(*) FROM Barzahlung) "
                           "|| '|' || (SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1) || '|' || "
                           "(SELECT Lagerstand || '/' || coalesce(Reserviert, '') FROM Artikel WHERE Artikelnummer = 'A1') "
                           "|| '|' || (SELECT group_concat(Status) FROM (SELECT Status FROM Auftrag_Head UNION ALL "
                           "SELECT Status FROM Lieferschein_Head)) || '|' || (SELECT BV_BelegNr FROM Einstellungen)"));
    };
    struct Source {
        DocumentKind kind;
        const char* number;
    };
    for (const Source source : {Source{DocumentKind::Order, "4"}, Source{DocumentKind::DeliveryNote, "5"}}) {
        SCOPED_TRACE(source.number);
        Document(source.kind, source.number);
        const QString sourceLabel = DocLabels.DocLabel[static_cast<size_t>(KindInfo(source.kind).labelIndex)];
        const auto convert = [&](const std::function<void()>& answers) {
            SelectOnInfoCenter(source.kind, source.number);
            Press(workspace::BtnStatus);
            ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
            scenario::ClearDialogs();
            answers();
            Press(documents::FollowUpTarget(source.kind, documents::FollowUpMode::First) == kind
                      ? documents::StatusFirstFollowUp
                      : documents::StatusSecondFollowUp);
            ui::test::ClearAnswers();
        };
        const platform::Money level = platform::Money::ReadStored(
            db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")));
        const auto question = [&](const platform::Money& before) {
            return label + S(" aus ") + sourceLabel + S(" ") + S(source.number)
                   + S(": 36.00 EUR (BAR).\n\rMit diesem Beleg steigt der Kassastand um 36.00 EUR (")
                   + before.ToText(2) + S(" -> ") + (before + platform::Money::ReadStored(S("36.00"))).ToText(2)
                   + S(").\n\rBitte kassieren Sie den Betrag vom Kunden.\n\rWollen Sie den Beleg buchen?");
        };

        const QString before = snapshot();
        convert([] { scenario::Answer(ui::ReplyNo); });
        EXPECT_EQ(scenario::MessageTexts(), QStringList{question(level)});
        EXPECT_FALSE(ui::WindowExists(KindInfo(kind).deskWindow));
        EXPECT_EQ(snapshot(), before) << "Nein books nothing";
        if (ui::WindowExists(DocumentStatusWindowNo))
            Press(documents::StatusCancel);

        const platform::Money moved = level + platform::Money::ReadStored(S("100.00"));
        convert([&] {
            scenario::AnswerAfter(ui::ReplyYes, [&] {
                testsupport::WorkerProcesses workstation;
                ASSERT_TRUE(workstation.StartOn(S("CashDepositElsewhere.Worker"), db->file()));
                EXPECT_EQ(workstation.WaitForDone(), 1);
            });
            scenario::Answer(ui::ReplyYes);
        });
        const QStringList texts = scenario::MessageTexts();
        ASSERT_EQ(texts.size(), 2) << texts.join(S(" / ")).toStdString();
        EXPECT_EQ(texts.at(0), question(level));
        EXPECT_EQ(texts.at(1), S("Der Kassastand wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                 "Arbeitsplatz geändert und beträgt jetzt ")
                                   + moved.ToText(2) + S(".\n\r") + question(moved));
        ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
        const QString number = scenario::Text(C(kind, DocFieldNumber));
        EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")),
                  (moved + platform::Money::ReadStored(S("36.00"))).ToText(2));
        EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}), S("36.00"));
        scenario::Click(C(kind, DocButtonCancel));
        Run();
    }
}

// A paid cash sale deleted in the InfoCenter pays its cash out of the
// drawer: the question names it as the desk names a payout ("Nein" deletes
// nothing); a deposit at another workstation while it is open is said and
// asked about again. A receipt no till has settled yet may still be rung up
// at a till: its deletion is asked about as such, not as any document.
TEST_F(DocumentOpeningTest, DeletingACashSaleNamesThePayoutAndAnUnpaidReceipt)
{
    Settings.Currency = S("EUR");
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.12.2026"), platform::Money::ReadStored(S("100.00")), S("Chef"), 2)
                    .ok());
    const DocumentKind kind = DocumentKind::CashSale;
    const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    const auto heads = [this](const char* number) {
        return db->Value(S("SELECT COUNT(*) FROM Barverkauf_Head WHERE BelegNr = ?"), {S(number)});
    };
    const auto level = [this] { return db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); };
    const auto payout = [&](const char* before, const char* after) {
        return label + S(" 6 ist bereits bezahlt.\n\rMit dem Löschen sinkt der Kassastand um 36.00 EUR (") + S(before)
               + S(" -> ") + S(after)
               + S(").\n\rBitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.\n\rWollen Sie den Beleg 6\n\r"
                   "wirklich löschen?");
    };
    // Sale 6 of 36.00, paid in cash at the desk: the drawer holds 136.00.
    ASSERT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"), .number = S("6"),
                                          .address = S("Meier\r\nWien"), .paymentTerm = S("BAR"), .user = S("Chef")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("3"),
                                           .price = S("10.00")}}),
              S("6"));
    ASSERT_EQ(level(), S("136.00"));
    // Receipt 7, rung up at a till and not paid yet.
    ASSERT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"), .number = S("7"),
                                          .address = S("Meier\r\nWien"), .user = S("Chef")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                           .price = S("10.00")}}),
              S("7"));
    db->Execute(S("UPDATE Barverkauf_Head SET ZK = '' WHERE BelegNr = '7'"));

    SelectOnInfoCenter(kind, "6");
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    Press(workspace::BtnDelete);
    ui::test::ClearAnswers();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{payout("136.00", "100.00")});
    EXPECT_EQ(heads("6"), S("1"));
    EXPECT_EQ(level(), S("136.00"));

    SelectOnInfoCenter(kind, "6");
    scenario::ClearDialogs();
    scenario::AnswerAfter(ui::ReplyYes, [&] {
        testsupport::WorkerProcesses workstation;
        ASSERT_TRUE(workstation.StartOn(S("CashDepositElsewhere.Worker"), db->file()));
        EXPECT_EQ(workstation.WaitForDone(), 1);
    });
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    Press(workspace::BtnDelete);
    ui::test::ClearAnswers();
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join(S(" / ")).toStdString();
    EXPECT_EQ(texts.at(0), payout("136.00", "100.00"));
    EXPECT_EQ(texts.at(1), S("Der Kassastand wurde inzwischen in einem anderen Fenster oder an einem anderen "
                             "Arbeitsplatz geändert und beträgt jetzt 236.00.\n\r")
                               + payout("236.00", "200.00"));
    EXPECT_EQ(texts.at(2), S("Beleg wurde gelöscht!(6)"));
    EXPECT_EQ(heads("6"), S("0"));
    EXPECT_EQ(level(), S("200.00"));
    EXPECT_EQ(db->Value(S("SELECT Benutzer || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '6' "
                          "ORDER BY rowid DESC LIMIT 1")),
              S("Chef -36.00"));

    for (const int reply : {ui::ReplyNo, ui::ReplyYes}) {
        SCOPED_TRACE(reply);
        SelectOnInfoCenter(kind, "7");
        scenario::ClearDialogs();
        scenario::Answer(reply);
        scenario::AnswerAny(ui::ReplyOK);
        Press(workspace::BtnDelete);
        ui::test::ClearAnswers();
        ASSERT_FALSE(scenario::MessageTexts().isEmpty());
        EXPECT_EQ(scenario::MessageTexts().first(),
                  label + S(" 7 ist noch nicht bezahlt: eine Kasse bucht ihn vielleicht gerade.\n\r"
                            "Wollen Sie den Beleg 7\n\rtrotzdem löschen?"));
        EXPECT_EQ(heads("7"), reply == ui::ReplyYes ? S("0") : S("1"));
    }
}

// A level stored with cents while another workstation set one decimal for
// amounts since: the question before a paid sale's deletion names the level
// before and after as the drawer holds them.
TEST_F(DocumentOpeningTest, ThePayoutQuestionShowsTheLevelAsStoredWhenFewerDecimalsAreSetElsewhere)
{
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.12.2026"), platform::Money::ReadStored(S("111.99")), S("Chef"), 2)
                    .ok());
    const DocumentKind kind = DocumentKind::CashSale;
    ASSERT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"), .number = S("6"),
                                          .address = S("Meier\r\nWien"), .paymentTerm = S("BAR"), .user = S("Chef")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("3"),
                                           .price = S("10.00")}}),
              S("6"));
    testsupport::WorkerProcesses desk;
    ASSERT_TRUE(desk.StartOn(S("OneAmountDecimalElsewhere.Worker"), db->file()));
    ASSERT_EQ(desk.WaitForDone(), 1);
    SelectOnInfoCenter(kind, "6");
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    Press(workspace::BtnDelete);
    ui::test::ClearAnswers();
    EXPECT_EQ(Settings.AmountDecimals, 1);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)]
                          + S(" 6 ist bereits bezahlt.\n\rMit dem Löschen sinkt der Kassastand um 36.0 ") + Settings.Currency
                          + S(" (147.99 -> 111.99).\n\rBitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.\n\rWollen Sie den Beleg 6\n\r"
                              "wirklich löschen?")});
}

// A till receipt the till has not settled, opened at the desk: a payment
// kind chosen there is not taken. The receipt stays unpaid, the window shows
// what is stored and says why; OK without a choice says nothing.
TEST_F(DocumentOpeningTest, APaymentKindChosenForAnUnsettledTillReceiptIsSaidNotTaken)
{
    const DocumentKind kind = DocumentKind::CashSale;
    Document(kind, "7");
    db->Execute(S("UPDATE Barverkauf_Head SET ZK = '' WHERE BelegNr = '7'"));
    db->Execute(S("DELETE FROM Barzahlung"));
    db->InsertRows(S("Barzahlung"), {{{S("BelegNr"), S("7")}, {S("Datum"), S("01.12.2026")}, {S("Zahlungsbetrag"), S("36.00")},
                                      {S("Zahlungsart"), S("")}, {S("Benutzer"), S("Chef")},
                                      {S("Kassastand"), S("0.00")}, {S("Buchungsart"), S("Beleg")}}});
    // Another customer, whose payment condition is cash.
    db->Insert(S("Kunden"), {{S("Kundennummer"), S("K0100")}, {S("Name1"), S("Huber")}, {S("ZKond"), S("BAR")}});
    const int payment = C(kind, DocFieldPaymentTerms);
    enum class Change { Nothing, KindChosen, CustomerChanged };
    for (const Change change : {Change::Nothing, Change::KindChosen, Change::CustomerChanged}) {
        const bool choose = change == Change::KindChosen;
        SCOPED_TRACE(static_cast<int>(change));
        loop::LoopSeams.OpenDocumentForChange(kind, S("7"));
        Run();
        ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
        EXPECT_EQ(scenario::Text(payment), QString());
        if (choose) {
            scenario::ChooseEntry(payment, 0);
            Run();
            ASSERT_EQ(scenario::Text(payment), S("BAR"));
        }
        if (change == Change::CustomerChanged) {
            Enter(C(kind, DocFieldPartnerNo), S("K0100"), C(kind, DocFieldAddress));
            EXPECT_EQ(scenario::Text(payment), QString()) << "no payment kind the user did not choose";
        }
        const qsizetype said = scenario::MessageTexts().size();
        if (choose)
            scenario::Answer(ui::ReplyOK);
        scenario::Click(C(kind, DocButtonOk));
        Run();
        EXPECT_EQ(scenario::Text(payment), QString()) << "the window shows what is stored";
        EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = '7'")), QString());
        EXPECT_EQ(db->Value(S("SELECT Zahlungsart || '|' || Kassastand FROM Barzahlung")), S("|0.00"));
        const QStringList messages = scenario::MessageTexts().mid(said);
        EXPECT_EQ(messages, choose ? QStringList{S("Die Zahlungsart wurde nicht übernommen: Bon 7 ist an der Kasse noch "
                                                    "nicht bezahlt und bleibt offen, bis die Kasse ihn kassiert.")}
                                   : QStringList());
        if (change == Change::CustomerChanged) {
            EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Barverkauf_Head WHERE BelegNr = '7'")), S("K0100"));
        }
        scenario::Click(C(kind, DocButtonCancel));
        Run();
    }
}

TEST_F(DocumentOpeningTest, OpeningIsRefusedWhilePartDeliveredOrWithoutThePurchasingRight)
{
    // Order 2 (A1 and A2) delivered in full, then A2 taken off its
    // delivery note: A2 is owed again.
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Mutter")}});
    Document(DocumentKind::Order, "2", {{.article = S("A2"), .text = S("Mutter"), .quantity = S("1"), .price = S("1")}});
    documents::FollowUpRequest delivery;
    delivery.source = DocumentKind::Order;
    delivery.sourceNumbers = {S("2")};
    delivery.headNumber = S("2");
    delivery.date = S("02.12.2026");
    delivery.qtyDecimals = 2;
    const documents::FollowUpResult delivered = documents::CreateFollowUpDocument(delivery);
    ASSERT_EQ(delivered.outcome, documents::FollowUpOutcome::Created) << delivered.error.toStdString();
    documents::PositionDeleteRequest takenOff;
    takenOff.kind = DocumentKind::DeliveryNote;
    takenOff.number = delivered.number;
    takenOff.posNr = S("2");
    takenOff.journalDate = S("02.12.2026");
    takenOff.qtyDecimals = 2;
    ASSERT_EQ(documents::DeletePosition(takenOff).outcome, documents::PositionDeleteOutcome::Deleted);
    ASSERT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head WHERE BelegNr = '2'")), S("teilgeliefert"));
    scenario::Answer(ui::ReplyOK);
    loop::LoopSeams.OpenDocumentForChange(DocumentKind::Order, S("2"));
    Run();
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::Order).deskWindow));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Teilgelieferte Belege können nicht geändert werden")));

    Document(DocumentKind::PurchaseOrder, "3");
    Session.Rights[static_cast<size_t>(UserRight::RightPurchasing)] = 0;
    scenario::Answer(ui::ReplyOK);
    loop::LoopSeams.OpenDocumentForChange(DocumentKind::PurchaseOrder, S("3"));
    Run();
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::PurchaseOrder).deskWindow));
    EXPECT_EQ(scenario::LastMessage().text, S("Sie haben keine Berechtigung für den Einkauf"));
}

TEST_F(DocumentOpeningTest, DeleteNeedsTheVoidRightThenAsksAndTakesTheStockBack)
{
    const DocumentKind kind = DocumentKind::Invoice;
    Document(kind, "5");
    Session.Rights[static_cast<size_t>(UserRight::RightVoid)] = 0;
    const int list = SelectOnInfoCenter(kind, "5");
    scenario::Answer(ui::ReplyOK);
    Press(workspace::BtnDelete);
    EXPECT_EQ(scenario::LastMessage().text, S("Sie haben keine Berechtigung zum Stornieren"));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 1);

    Session.Rights[static_cast<size_t>(UserRight::RightVoid)] = 1;
    SelectOnInfoCenter(kind, "5");
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Press(workspace::BtnDelete);
    const QStringList texts = scenario::MessageTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2], S("Wollen Sie den Beleg 5\n\rwirklich löschen?"));
    EXPECT_EQ(texts.last(), S("Beleg wurde gelöscht!(5)"));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 0);
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("12.00"));
    EXPECT_EQ(scenario::Column(list, 1).indexOf(S("5")), -1);
}

TEST_F(DocumentOpeningTest, DeliveryNoteFromAnOrderThroughTheStatusWindow)
{
    Document(DocumentKind::Order, "4");
    SelectOnInfoCenter(DocumentKind::Order, "4");
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    Press(documents::StatusFirstFollowUp);
    const DocumentKind target = DocumentKind::DeliveryNote;
    ASSERT_TRUE(ui::WindowExists(KindInfo(target).deskWindow));
    EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
    const QString number = scenario::Text(C(target, DocFieldNumber));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Lieferschein_Head WHERE BelegNr = ?"), {number}), S("1"));
    EXPECT_EQ(scenario::Rows(C(target, DocListPositions)), 1);
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("9.00"));
    EXPECT_EQ(db->Value(S("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A1'")), S("0.00"));
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, number);
    EXPECT_TRUE(OpenDocument.EditExistingDoc);
    // The window's later writes compare the head with the one it shows:
    // the new delivery note's head as stored.
    ASSERT_TRUE(OpenDocument.ShownHead(target, number).has_value());
    EXPECT_EQ(OpenDocument.ShownHead(target, number), documents::ReadHeadFingerprint(target, number).fingerprint);
}

// An order with a text of its own: either answer to the question whether
// the text goes along makes the delivery note; Esc (Cancel) makes none and
// leaves the status window open.
TEST_F(DocumentOpeningTest, EscAtTheTextQuestionMakesNoFollowUp)
{
    Document(DocumentKind::Order, "4");
    ASSERT_TRUE(db->Execute(S("UPDATE Auftrag_Head SET Kopftext = 'Wie besprochen' WHERE BelegNr = '4'")));
    SelectOnInfoCenter(DocumentKind::Order, "4");
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    scenario::Answer(ui::ReplyCancel); // what Esc answers
    Press(documents::StatusFirstFollowUp);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Dieser Beleg enthält individuellen Text! Soll der Text in den neuen Beleg übernommen werden?")});
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 0);
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head")), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("12"));
    EXPECT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::DeliveryNote).deskWindow));

    scenario::Answer(ui::ReplyNo);
    Press(documents::StatusFirstFollowUp);
    ASSERT_TRUE(ui::WindowExists(KindInfo(DocumentKind::DeliveryNote).deskWindow));
    EXPECT_EQ(db->Value(S("SELECT ifnull(Kopftext, '') FROM Lieferschein_Head")), QString());
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
}

TEST_F(DocumentOpeningTest, StatusOkSetsTheChosenStatus)
{
    Document(DocumentKind::Quote, "1");
    const int list = SelectOnInfoCenter(DocumentKind::Quote, "1");
    const int row = static_cast<int>(scenario::Column(list, 1).indexOf(S("1")));
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    scenario::Click(documents::StatusDoneOption);
    Press(documents::StatusOk);
    EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Angebote_Head")), S("erledigt"));
    EXPECT_EQ(scenario::Cell(list, row, 0), S("erledigt"));
}

// Another workstation deletes invoice 5.
TEST(InvoiceDeletedElsewhere, Worker)
{
    testsupport::DeleteDocumentAsWorker(DocumentKind::Invoice, S("5"), S("14.12.2026"));
}

// The InfoCenter lists invoice 5, which another workstation deletes: the
// double click says it is gone, opens nothing and the list is read again
// as it was filled (here every document), without it. A document deleted
// here leaves that list the same way, the others staying listed.
TEST_F(DocumentOpeningTest, ADocumentDeletedElsewhereIsSaidAndLeavesTheInfoCenterList)
{
    const DocumentKind kind = DocumentKind::Invoice;
    Document(kind, "5");
    Document(kind, "6");
    Document(kind, "7");
    const int list = SelectOnInfoCenter(kind, "5");
    Press(workspace::BtnShowAll);
    ASSERT_EQ(scenario::Rows(list), 3);
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("InvoiceDeletedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(list, static_cast<int>(scenario::Column(list, 1).indexOf(S("5"))));
    Run();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text,
              DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)] + S(" 5 ist nicht mehr vorhanden!"));
    EXPECT_FALSE(ui::WindowExists(KindInfo(kind).deskWindow));
    QStringList listed = scenario::Column(list, 1);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"6", "7"}));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), S("Anzahl Belege: 2"));

    scenario::ClickListRow(list, static_cast<int>(scenario::Column(list, 1).indexOf(S("6"))));
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Press(workspace::BtnDelete);
    EXPECT_EQ(scenario::LastMessage().text, S("Beleg wurde gelöscht!(6)"));
    EXPECT_EQ(scenario::Column(list, 1), QStringList({"7"}));
}

// The InfoCenter lists invoices 5 and 6; another workstation deletes 5
// while it is selected. "Status", "Drucken" and "Löschen" on its row say it
// is gone as opening it says it, open no status window, no print dialog and
// no question, and the list is read again without it.
TEST_F(DocumentOpeningTest, StatusPrintAndDeleteOfARowDeletedElsewhereSayItIsGone)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const QString gone = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)] + S(" 5 ist nicht mehr vorhanden!");
    int printerAsked = 0;
    loop::LoopSeams.AskPrinter = [&] {
        ++printerAsked;
        return false;
    };
    Document(kind, "6");
    SelectOnInfoCenter(kind, "6");
    // Invoice 5 made (again) below 6: this program gives no number below
    // one issued, an older one on the same file did.
    const auto listFive = [&] {
        testsupport::StoreAsAnOlderProgram(0, [&] { Document(kind, "5"); });
        Press(workspace::BtnShowAll);
        return SelectOnInfoCenter(kind, "5");
    };
    for (const int button : {int(workspace::BtnStatus), int(workspace::BtnPrint), int(workspace::BtnDelete)}) {
        SCOPED_TRACE(button);
        const int list = listFive();
        {
            testsupport::WorkerProcesses other;
            ASSERT_TRUE(other.StartOn(S("InvoiceDeletedElsewhere.Worker"), db->file()));
            ASSERT_EQ(other.WaitForDone(), 1);
        }
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(button);
        EXPECT_EQ(scenario::MessageTexts(), QStringList{gone});
        EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
        EXPECT_EQ(printerAsked, 0);
        EXPECT_EQ(scenario::Column(list, 1), QStringList{S("6")});
    }

    // Deleted while its status window is open: OK says so and changes nothing.
    const int list = listFive();
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("InvoiceDeletedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(documents::StatusOk);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{gone});
    EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
    EXPECT_EQ(scenario::Column(list, 1), QStringList{S("6")});
    EXPECT_EQ(db->Value(S("SELECT Status FROM Rechnung_Head WHERE BelegNr = '6'")), S("offen"));
}

// Another workstation makes order 2 into a delivery note.
TEST(OrderConvertedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the status window's follow-up test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::FollowUpRequest r;
    r.source = DocumentKind::Order;
    r.mode = documents::FollowUpMode::First;
    r.sourceNumbers = {S("2")};
    r.headNumber = S("2");
    r.date = S("14.12.2026");
    r.qtyDecimals = 2;
    const documents::FollowUpResult result = documents::CreateFollowUpDocument(r);
    if (result.outcome == documents::FollowUpOutcome::Created)
        std::cout << "done" << std::endl;
    else
        std::cout << "failed " << result.failedStep.toStdString() << " " << result.error.toStdString() << std::endl;
    platform::db::CloseDatabase(0);
}

// Both workstations opened the status window of order 2; the other one
// clicked "Lieferschein" first. This one is told, makes nothing, and the
// list shows the order done.
TEST_F(DocumentOpeningTest, AnOrderConvertedAtAnotherWorkstationMeanwhileIsRefused)
{
    Document(DocumentKind::Order, "2");
    const int list = SelectOnInfoCenter(DocumentKind::Order, "2");
    const int row = static_cast<int>(scenario::Column(list, 1).indexOf(S("2")));
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("OrderConvertedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::Answer(ui::ReplyOK);
    Press(documents::StatusFirstFollowUp);
    EXPECT_EQ(scenario::LastMessage().text, S("BelegNr 2 ist bereits erledigt!"));
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::DeliveryNote).deskWindow));
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 1);
    EXPECT_EQ(db->Count(S("Lieferschein_Pos")), 1);
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("9.00"));
    EXPECT_EQ(db->Value(S("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A1'")), S("0.00"));
    EXPECT_EQ(scenario::Cell(list, row, 0), S("erledigt"));
}

// Deleting a delivery note an invoice was made from: the question names the
// invoice; No keeps everything, Yes deletes it and takes its goods back.
TEST_F(DocumentOpeningTest, DeletingAnInvoicedDeliveryNoteAsksNamingTheInvoice)
{
    Document(DocumentKind::DeliveryNote, "5");
    // Invoice 12 made from it (the invoice counter stood at 11).
    ASSERT_TRUE(db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '11'")));
    documents::FollowUpRequest invoicing;
    invoicing.source = DocumentKind::DeliveryNote;
    invoicing.sourceNumbers = {S("5")};
    invoicing.headNumber = S("5");
    invoicing.date = S("02.12.2026");
    invoicing.qtyDecimals = 2;
    const documents::FollowUpResult invoiced = documents::CreateFollowUpDocument(invoicing);
    ASSERT_EQ(invoiced.outcome, documents::FollowUpOutcome::Created) << invoiced.error.toStdString();
    ASSERT_EQ(invoiced.number, S("12"));
    SelectOnInfoCenter(DocumentKind::DeliveryNote, "5");
    scenario::Answer(ui::ReplyNo);
    Press(workspace::BtnDelete);
    EXPECT_EQ(scenario::LastMessage().text,
              S("Der Lieferschein 5 wurde bereits verrechnet: Rechnung 12\n\rBeim Löschen wird die Ware wieder auf "
                "Lager gebucht; die Rechnung bleibt bestehen.\n\rWollen Sie den Lieferschein trotzdem löschen?"));
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 1);
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("9.00"));

    SelectOnInfoCenter(DocumentKind::DeliveryNote, "5");
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Press(workspace::BtnDelete);
    EXPECT_EQ(scenario::LastMessage().text, S("Beleg wurde gelöscht!(5)"));
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 0);
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("12.00"));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 1);
}

} // namespace

namespace {

// The numbers of one kind's counter on the roads that store or delete heads.
class DocumentNumberTest : public DocumentOpeningTest {
protected:
    QString Counter(DocumentKind kind)
    {
        return db->Value(S("SELECT %1 FROM Einstellungen").arg(KindInfo(kind).CounterColumn()));
    }
    void DeleteOnInfoCenter(DocumentKind kind, const char* number)
    {
        SelectOnInfoCenter(kind, number);
        scenario::Answer(ui::ReplyYes);
        for (int note = 0; note < 3; ++note) // a linked delivery note's, "Beleg wurde gelöscht!"
            scenario::AnswerAny(ui::ReplyOK);
        Press(workspace::BtnDelete);
        ui::test::ClearAnswers();
        ASSERT_EQ(db->Value(S("SELECT COUNT(*) FROM %1 WHERE BelegNr = ?").arg(KindInfo(kind).HeadTable()),
                            {S(number)}),
                  S("0"));
    }
    // The order's first follow-up through the status window.
    void DeliverOrder(const char* order)
    {
        SelectOnInfoCenter(DocumentKind::Order, order);
        Press(workspace::BtnStatus);
        ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
        Press(documents::StatusFirstFollowUp);
    }
};

// Orders stored as 5, 1, 2: a number typed below the counter leaves it, a
// delete sets it back no further than the highest number still stored.
// Invoices 1, 2, 5 (a number typed below one given is refused): an invoice's
// number (one that left the shop) is never given again.
TEST_F(DocumentNumberTest, ACounterNeverGoesBelowTheHighestStoredNumberAndAnInvoiceNumberIsNeverGivenAgain)
{
    const struct {
        DocumentKind kind;
        std::array<const char*, 3> typed;
        const char* afterDeleting2;
        const char* afterDeleting5;
    } cases[] = {
        {DocumentKind::Order, {"5", "1", "2"}, "5", "1"},   // the highest deleted: its number may be given again
        {DocumentKind::Invoice, {"1", "2", "5"}, "5", "5"}, // never again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindInfo(c.kind).HeadTable().toStdString());
        for (const char* number : c.typed)
            Document(c.kind, number);
        EXPECT_EQ(Counter(c.kind), S("5")) << "a number typed below the counter lowered it";
        DeleteOnInfoCenter(c.kind, "2");
        EXPECT_EQ(Counter(c.kind), S(c.afterDeleting2));
        DeleteOnInfoCenter(c.kind, "5");
        EXPECT_EQ(Counter(c.kind), S(c.afterDeleting5));
        EXPECT_EQ(testsupport::StoreDocument({.kind = c.kind, .partner = S("K0099"), .date = S("03.12.2026")},
                                             {{.article = S("A1"), .text = S("Schraube"), .price = S("10.00")}}),
                  QString::number(QString::fromLatin1(c.afterDeleting5).toInt() + 1));
    }
}

// The delivery notes 1 and 2 are stored while the counter stands at 0 (as
// an older release's delete left it): the order's delivery note says so and
// takes the next free number; under manual numbering it asks for one.
TEST_F(DocumentNumberTest, AFollowUpWhoseNumberIsTakenSaysWhichAndTakesTheNextFreeOneOrAsks)
{
    Document(DocumentKind::Order, "4");
    Document(DocumentKind::DeliveryNote, "1");
    Document(DocumentKind::DeliveryNote, "2");
    ASSERT_TRUE(db->Execute(S("UPDATE Einstellungen SET LS_BelegNr = '0'")));
    DeliverOrder("4");
    EXPECT_EQ(scenario::LastMessage().text,
              S("Belegnummer 1 ist bereits vorhanden!\n\rDer neue Beleg erhält die nächste freie Nummer 3."));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Lieferschein_Head WHERE BelegNr = '3'")), S("offen"));
    EXPECT_EQ(scenario::Text(C(DocumentKind::DeliveryNote, DocFieldNumber)), S("3"));
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), S("3"));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head WHERE BelegNr = '4'")), S("erledigt"));

    // Manual numbering: the order's own number 4 is taken; the user gives 7,
    // or cancels and nothing is made.
    loop::CloseWindowAndShowInfoCenter(KindInfo(DocumentKind::DeliveryNote).deskWindow);
    Document(DocumentKind::Order, "6");
    ASSERT_TRUE(db->Execute(S("UPDATE Einstellungen SET LS_BelegNr = 'Inaktiv'")));
    Document(DocumentKind::DeliveryNote, "6");
    scenario::ClearDialogs();
    scenario::CancelText();
    DeliverOrder("6");
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 4);
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head WHERE BelegNr = '6'")), S("offen"));
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    scenario::AnswerText(S("6"));
    scenario::AnswerText(S("7"));
    Press(documents::StatusFirstFollowUp);
    EXPECT_EQ(db->Value(S("SELECT Status FROM Lieferschein_Head WHERE BelegNr = '7'")), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head WHERE BelegNr = '6'")), S("erledigt"));
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), S("Inaktiv"));
    EXPECT_EQ(scenario::MessageTexts().filter(S("konnte nicht angelegt werden")), QStringList());
}

// Invoice 12 made from delivery note 5 is deleted: the delivery note is open
// again, keeps its goods out of stock and is invoiced anew.
TEST_F(DocumentNumberTest, DeletingAnInvoiceReopensItsDeliveryNote)
{
    Document(DocumentKind::DeliveryNote, "5");
    documents::FollowUpRequest invoicing;
    invoicing.source = DocumentKind::DeliveryNote;
    invoicing.sourceNumbers = {S("5")};
    invoicing.headNumber = S("5");
    invoicing.date = S("02.12.2026");
    invoicing.qtyDecimals = 2;
    ASSERT_TRUE(db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '11'")));
    const documents::FollowUpResult invoiced = documents::CreateFollowUpDocument(invoicing);
    ASSERT_EQ(invoiced.outcome, documents::FollowUpOutcome::Created) << invoiced.error.toStdString();
    ASSERT_EQ(db->Value(S("SELECT Status FROM Lieferschein_Head WHERE BelegNr = '5'")), S("erledigt"));

    DeleteOnInfoCenter(DocumentKind::Invoice, "12");
    EXPECT_TRUE(scenario::MessageTexts().contains(
        S("ACHTUNG: Dieser Beleg ist mit Lieferschein Nr. 5 verknüpft!\n\rDas Löschen dieses Beleges hat keinerlei "
          "Auswirkungen auf den Lagerstand!\n\rDer Lieferschein wird wieder offen und kann erneut verrechnet werden.")))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Value(S("SELECT Status FROM Lieferschein_Head WHERE BelegNr = '5'")), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("9.00"));

    SelectOnInfoCenter(DocumentKind::DeliveryNote, "5");
    Press(workspace::BtnStatus);
    ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
    Press(documents::StatusFirstFollowUp);
    EXPECT_EQ(db->Value(S("SELECT Lieferschein FROM Rechnung_Head WHERE BelegNr = '13'")), S("Lieferschein Nr. 5"));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Lieferschein_Head WHERE BelegNr = '5'")), S("erledigt"));
    EXPECT_EQ(db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), S("9.00"));
}

} // namespace
