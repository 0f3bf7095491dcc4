// The document windows of every kind through the loop: opening with the
// counter state and choice lists, taking up a partner and articles, the
// price fields, the head save with its number, the billing-customer
// redirect, the keys, and the look at both working sizes.
#include "app/base/commands/keys.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_window.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/seams.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "platform/time/datetime.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/db/shop_invariants.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

// A local fixture in this file. It seeds exactly two payment terms and two delivery terms, a user
// with every right, article A1 with an EAN and two storage places, customer K0099 with a full
// address and terms, and supplier L1 without VAT.
class DocumentWindowTest : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        // The tables are emptied first, so the choice lists hold only the two rows inserted below,
        // as the opening test counts them.
        db->Execute(QStringLiteral("DELETE FROM Zahlungskonditionen"));
        db->Execute(QStringLiteral("DELETE FROM Lieferkonditionen"));
        for (const char* zk : {"14 Tage netto", "30 Tage 2%"})
            db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QString::fromUtf8(zk)}});
        for (const char* lk : {"ab Werk", "frei Haus"})
            db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QString::fromUtf8(lk)}});
        db->Execute(QStringLiteral("UPDATE Benutzer SET VK = '1', Berechtigungen = '11111111'"));
        db->Execute(QStringLiteral("UPDATE Warengruppen SET WGMwst = '19' WHERE WG = 'WG1'"));
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '100', EK = '60', "
                                   "ME = 'Stk', ArtWG = 'WG1', EAN = '9001234567890', Lagerplatz = 'A1', "
                                   "Lagerstand = '12' WHERE Artikelnummer = 'A1'"));
        // Two place rows for A1: B2 holds 3 and A1 holds 9. The window is expected to pick the
        // article's own place A1 and show 9, not the total of 12.
        db->Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), QStringLiteral("B2")},
                                                  {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                  {QStringLiteral("Lagerstand_U"), QStringLiteral("3")}});
        db->Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), QStringLiteral("A1")},
                                                  {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                  {QStringLiteral("Lagerstand_U"), QStringLiteral("9")}});
        testsupport::SeedCountedStock(*db, QStringLiteral("A1"), QStringLiteral("12"));
        // The second name, street, country and postcode give the address block "Meier / Filiale /
        // Gasse 1 / A-1010 Wien" that the partner test compares.
        db->Execute(QStringLiteral("UPDATE Kunden SET Name2 = 'Filiale', Strasse = 'Gasse 1', Land = 'A', "
                                   "PLZ = '1010', LKond = 'frei Haus', ZKond = '30 Tage 2%' WHERE Kundennummer = 'K0099'"));
        // The supplier has "IG ohne Mwst", so supplier kinds expect VAT 0 and the purchase price
        // 60.00 as both net and gross.
        db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                   {QStringLiteral("Name1"), QStringLiteral("Mühle GmbH")},
                                                   {QStringLiteral("Ort"), QStringLiteral("Graz")},
                                                   {QStringLiteral("LKond"), QStringLiteral("frei Haus")},
                                                   {QStringLiteral("ZKond"), QStringLiteral("30 Tage 2%")},
                                                   {QStringLiteral("MwstBerechnung"), QStringLiteral("IG ohne Mwst")}});
        // Two places for amounts and quantities, which every "119.00"-style expectation relies on.
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
    }
    // DocControl maps a kind and an offset to the control number of that kind's window; T reads
    // the control's text.
    static int C(DocumentKind kind, DocControlOffset offset) { return DocControl(kind, offset); }
    static QString T(DocumentKind kind, DocControlOffset offset) { return scenario::Text(C(kind, offset)); }
    // Opens the kind's desk window through the new-document command, then runs the loop until it
    // waits.
    void OpenKind(DocumentKind kind)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
    }
    static bool Supplier(DocumentKind kind) { return documents::HasSupplierPartner(kind); }
    // Supplier kinds take the supplier L1; all others take customer K0099.
    static QString PartnerNo(DocumentKind kind) { return Supplier(kind) ? QStringLiteral("L1") : QStringLiteral("K0099"); }
    void TakeUpPartnerAndSaveHead(DocumentKind kind)
    {
        // The number is typed in lower case, so each use also checks that the lookup ignores case.
        Enter(C(kind, DocFieldPartnerNo), PartnerNo(kind).toLower(), C(kind, DocFieldAddress));
        Press(C(kind, DocButtonOk));
    }
};

// Runs each test once for every document kind.
class DocumentWindowPerKind : public DocumentWindowTest, public ::testing::WithParamInterface<DocumentKind> {};

TEST_P(DocumentWindowPerKind, OpensWithCounterStateAndChoiceLists)
{
    const DocumentKind kind = GetParam();
    const DocumentKindInfo& info = KindInfo(kind);
    // The kind's counter column is set to 41; the window should read it, and a head save should
    // then take 42.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET %1 = '41'").arg(info.CounterColumn()));
    OpenKind(kind);
    EXPECT_EQ(OpenDocument.DocNumberCounter, QStringLiteral("41"));
    // While a counter is active, the number field stays closed.
    EXPECT_FALSE(scenario::Enabled(C(kind, DocFieldNumber)));
    EXPECT_EQ(scenario::Status(90, 1), info.StatusText());
    const int payment = C(kind, DocFieldPaymentTerms);
    QStringList entries;
    for (int i = 0; i < ui::ComboEntryCount(payment); ++i)
        entries << ui::ComboEntryText(payment, i);
    // A cash sale lists fixed payment kinds instead of the payment-terms table.
    if (kind == DocumentKind::CashSale) {
        EXPECT_EQ(entries, (QStringList{QStringLiteral("BAR"), QStringLiteral("MAESTRO"), QStringLiteral("KREDITKARTE")}));
    } else {
        EXPECT_EQ(entries, (QStringList{QStringLiteral("14 Tage netto"), QStringLiteral("30 Tage 2%")}));
    }
    EXPECT_EQ(ui::ComboEntryCount(C(kind, DocFieldDeliveryTerms)), 2);
    EXPECT_EQ(T(kind, DocFieldStaff), QStringLiteral("Chef"));
    // No position control may be used until the head is stored.
    for (DocControlOffset off : {DocFieldArticleNo, DocFieldQuantity, DocFieldGrossPrice, DocFieldPosNo,
                                 DocListPositions, DocButtonArticleSearch, DocButtonDeliveryAddress, DocButtonTexts})
        EXPECT_FALSE(scenario::Enabled(C(kind, off))) << off;
    // Before a partner is taken up, the idle OK shows in place of the working one.
    EXPECT_FALSE(scenario::Visible(C(kind, DocButtonOk)));
    EXPECT_TRUE(scenario::Visible(C(kind, DocButtonOkIdle)));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldPartnerNo));
    // The calculation button is created only for sales kinds.
    EXPECT_EQ(ui::ControlExists(C(kind, DocButtonCalculation)), info.salesKind);

    // Manual numbering leaves the number field open.
    loop::RunCommand(CmdCloseWindowKey);
    db->Execute(QStringLiteral("UPDATE Einstellungen SET %1 = 'Inaktiv'").arg(info.CounterColumn()));
    OpenKind(kind);
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldNumber)));
}

TEST_P(DocumentWindowPerKind, PartnerHeadAndArticleByNumberAndEan)
{
    const DocumentKind kind = GetParam();
    const DocumentKindInfo& info = KindInfo(kind);
    db->Execute(QStringLiteral("UPDATE Einstellungen SET %1 = '41'").arg(info.CounterColumn()));
    OpenKind(kind);
    Enter(C(kind, DocFieldPartnerNo), PartnerNo(kind).toLower(), C(kind, DocFieldAddress));
    // The field keeps the text as it was typed, even though the lookup matched it.
    EXPECT_EQ(T(kind, DocFieldPartnerNo), PartnerNo(kind).toLower());
    // The editor holds the stored line ends; compare the lines.
    const QString address = T(kind, DocFieldAddress)
                                .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                .replace(QStringLiteral("\n\r"), QStringLiteral("\n"))
                                .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (Supplier(kind)) {
        // The supplier has no second name, street, country or postcode, so two lines are empty and
        // the last reads "- Graz".
        EXPECT_EQ(address, QStringLiteral("Mühle GmbH\n\n\n- Graz"));
    } else {
        EXPECT_EQ(address, QStringLiteral("Meier\nFiliale\nGasse 1\nA-1010 Wien"));
    }
    EXPECT_EQ(T(kind, DocFieldDeliveryTerms), QStringLiteral("frei Haus"));
    if (kind != DocumentKind::CashSale) {
        EXPECT_EQ(T(kind, DocFieldPaymentTerms), QStringLiteral("30 Tage 2%"));
    }
    EXPECT_TRUE(scenario::Visible(C(kind, DocButtonOk)));

    Press(C(kind, DocButtonOk));
    // Counter 41 plus one gives 42. The head row, its partner and the counter column are all
    // checked against it.
    EXPECT_EQ(T(kind, DocFieldNumber), QStringLiteral("42"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT %1 FROM %2 WHERE BelegNr = '42'").arg(info.PartnerColumn(), info.HeadTable())),
              PartnerNo(kind));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT %1 FROM Einstellungen").arg(info.CounterColumn())), QStringLiteral("42"));
    // Once the head is stored, the partner is fixed and input moves on to the article.
    EXPECT_FALSE(scenario::Enabled(C(kind, DocFieldPartnerNo)));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldArticleNo)));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldArticleNo));

    // By EAN: the number replaces it; price, VAT by the partner's treatment, places.
    Enter(C(kind, DocFieldArticleNo), QStringLiteral("9001234567890"), C(kind, DocFieldArticleText));
    EXPECT_EQ(T(kind, DocFieldArticleNo), QStringLiteral("A1"));
    EXPECT_EQ(T(kind, DocFieldArticleText), QStringLiteral("Schraube"));
    // Supplier kinds take the purchase price 60 at 0 % VAT; customer kinds take 100 net at 19 %,
    // which is 119.00 gross.
    EXPECT_EQ(T(kind, DocFieldNetPrice), Supplier(kind) ? QStringLiteral("60.00") : QStringLiteral("100.00"));
    EXPECT_EQ(T(kind, DocFieldVatRate), Supplier(kind) ? QStringLiteral("0") : QStringLiteral("19"));
    EXPECT_EQ(T(kind, DocFieldGrossPrice), Supplier(kind) ? QStringLiteral("60.00") : QStringLiteral("119.00"));
    EXPECT_EQ(T(kind, DocFieldUnit), QStringLiteral("Stk"));
    EXPECT_EQ(ui::ComboEntryCount(C(kind, DocFieldStoragePlace)), 2);
    EXPECT_EQ(T(kind, DocFieldStoragePlace), QStringLiteral("A1"));
    EXPECT_EQ(T(kind, DocFieldStock), QStringLiteral("9"));
    EXPECT_EQ(T(kind, DocFieldPosNo), QStringLiteral("1"));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldQuantity)));

    // By number, typed in lower case, with positions stored already (9999 does not count).
    for (const char* pos : {"1", "2", "2.1", "9999"})
        db->Insert(info.PositionTable(), {{QStringLiteral("BelegNr"), QStringLiteral("42")},
                                          {QStringLiteral("PosNr"), QString::fromUtf8(pos)}});
    // The number in hand is reset to 0, so only the stored rows decide the next one.
    OpenDocument.CurrentPositionNumber = 0;
    Enter(C(kind, DocFieldArticleNo), QStringLiteral("a1"), C(kind, DocFieldArticleText));
    EXPECT_EQ(T(kind, DocFieldArticleNo), QStringLiteral("A1"));
    EXPECT_EQ(T(kind, DocFieldPosNo), QStringLiteral("3"));

    // Net and gross keep in step.
    Enter(C(kind, DocFieldVatRate), QStringLiteral("19"), C(kind, DocFieldNetPrice));
    // 100 × 1.19 = 119.00.
    Enter(C(kind, DocFieldNetPrice), QStringLiteral("100"), C(kind, DocFieldGrossPrice));
    EXPECT_EQ(T(kind, DocFieldGrossPrice), QStringLiteral("119.00"));
    // 238 / 1.19 = 200.00 is written back into the net field.
    Enter(C(kind, DocFieldGrossPrice), QStringLiteral("238"), C(kind, DocFieldDiscount1));
    EXPECT_EQ(T(kind, DocFieldNetPrice), QStringLiteral("200.00"));
    // Quantity 2 × net 200.00 gives a position net of 400.00.
    Enter(C(kind, DocFieldQuantity), QStringLiteral("2"), C(kind, DocFieldNetPrice));
    EXPECT_EQ(T(kind, DocFieldPositionNet), QStringLiteral("400.00"));
}

// An unknown partner number shows no address (no line built of empty
// parts); the partner search opens for it, and closing the search leaves
// the document without a partner.
TEST_P(DocumentWindowPerKind, AnUnknownPartnerNumberLeavesTheAddressEmpty)
{
    const DocumentKind kind = GetParam();
    OpenKind(kind);
    // A known partner is taken up first, so the address field is filled. The assertion makes sure
    // that the empty field seen later was really cleared.
    Enter(C(kind, DocFieldPartnerNo), PartnerNo(kind), C(kind, DocFieldAddress));
    ASSERT_FALSE(T(kind, DocFieldAddress).isEmpty());
    // Supplier kinds should bring up the supplier search and customer kinds the customer search.
    const int search = Supplier(kind) ? SupplierSearchWindowNo : CustomerSearchWindowNo;
    int front = -1;
    // "unread" shows whether the waiting callback ran at all.
    QString addressWhileSearching = QStringLiteral("unread");
    // The callback runs while the loop waits. It records the front window and the address as they
    // are at that moment, then closes the search without a choice.
    scenario::WhenWaiting([&] {
        front = scenario::Front();
        addressWhileSearching = T(kind, DocFieldAddress);
        scenario::CloseBox(search);
    });
    Enter(C(kind, DocFieldPartnerNo), QStringLiteral("X404"), C(kind, DocFieldAddress));
    // Both the address seen during the search and the address afterwards must be empty, and the
    // search window must be gone.
    EXPECT_EQ(front, search);
    EXPECT_EQ(addressWhileSearching, QString());
    EXPECT_EQ(T(kind, DocFieldAddress), QString());
    EXPECT_FALSE(ui::WindowExists(search));
}

// The kinds come in CanonicalKindOrder, and each test is named by the kind's short code.
INSTANTIATE_TEST_SUITE_P(EveryKind, DocumentWindowPerKind,
                         ::testing::ValuesIn(CanonicalKindOrder().begin(), CanonicalKindOrder().end()),
                         [](const ::testing::TestParamInfo<DocumentKind>& info) {
                             return std::string(KindInfo(info.param).shortCode);
                         });

TEST_F(DocumentWindowTest, TakenNumberIsRefusedAndATypedOneSetsTheCounter)
{
    // (An order: an invoice's counter passes over a number stored already,
    // for every invoice stored counts as issued.)
    const DocumentKind kind = DocumentKind::Order;
    // Head 42 exists while the counter still says 41, so the number the window proposes is already
    // taken.
    db->Insert(QStringLiteral("Auftrag_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("42")}});
    // An older program stored the head without raising the counter.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET AB_BelegNr = '41'"));
    // The shop invariant check is told to accept this counter for the test.
    testsupport::AllowInvariantBreak(QStringLiteral("number counter"), QStringLiteral("an older program left the counter below a stored number"));
    OpenKind(kind);
    // Answers OK to the message box the refused save shows.
    scenario::Answer(ui::ReplyOK);
    TakeUpPartnerAndSaveHead(kind);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Belegnummer 42 ist bereits vorhanden!\n\rBitte geben Sie eine neue Belegnummer ein."));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldNumber)));
    // A refused save leaves the counter untouched at 41.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT AB_BelegNr FROM Einstellungen")), QStringLiteral("41"));
    // The number field was opened by the refusal. A typed 43 is stored, moves the counter to 43,
    // and gives a second head.
    Enter(C(kind, DocFieldNumber), QStringLiteral("43"), C(kind, DocFieldDate));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT AB_BelegNr FROM Einstellungen")), QStringLiteral("43"));
    EXPECT_EQ(db->Count(QStringLiteral("Auftrag_Head")), 2);
}

TEST_F(DocumentWindowTest, ManualNumberingWithoutNumberIsRefused)
{
    const DocumentKind kind = DocumentKind::Order;
    // "Inaktiv" switches the order counter to manual, and the number field is left empty.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET AB_BelegNr = 'Inaktiv'"));
    OpenKind(kind);
    scenario::Answer(ui::ReplyOK);
    TakeUpPartnerAndSaveHead(kind);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Keine Belegnummer vorhanden!"));
    // Nothing is stored, and the counter stays "Inaktiv".
    EXPECT_EQ(db->Count(QStringLiteral("Auftrag_Head")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT AB_BelegNr FROM Einstellungen")), QStringLiteral("Inaktiv"));
}

TEST_F(DocumentWindowTest, BillingCustomerRedirectAndItsRing)
{
    // K100 and K200 name each other as billing customer, and K300 names itself.
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K100")},
                                          {QStringLiteral("Name1"), QStringLiteral("Filiale")},
                                          {QStringLiteral("Rechnungsadresse"), QStringLiteral("K200")}});
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K200")},
                                          {QStringLiteral("Name1"), QStringLiteral("Zentrale")},
                                          {QStringLiteral("Rechnungsadresse"), QStringLiteral("K100")}});
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K300")},
                                          {QStringLiteral("Name1"), QStringLiteral("Selbst")},
                                          {QStringLiteral("Rechnungsadresse"), QStringLiteral("K300")}});
    const DocumentKind kind = DocumentKind::Invoice;
    OpenKind(kind);
    scenario::Answer(ui::ReplyOK); // one redirect, then the ring ends it
    // K100 is redirected to K200 with one message. K200 points back to K100, which closes the
    // ring, so no second redirect follows.
    Enter(C(kind, DocFieldPartnerNo), QStringLiteral("K100"), C(kind, DocFieldAddress));
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(T(kind, DocFieldPartnerNo), QStringLiteral("K200"));
    EXPECT_TRUE(T(kind, DocFieldAddress).startsWith(QStringLiteral("Zentrale")));
    // The address of the entered customer K100 is held as the delivery address.
    EXPECT_TRUE(OpenDocumentHead.Lieferadresse.startsWith(QStringLiteral("Filiale")));
    int dialogRuns = 0;
    // The dialog is replaced by a counter, so the save goes on without user input.
    loop::DocumentSteps.RunDeliveryAddressDialog = [&] { ++dialogRuns; };
    // Saving the head runs the delivery-address dialog once, stores the held "Filiale" address in
    // the head row, and then clears the held address.
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(dialogRuns, 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Lieferadresse FROM Rechnung_Head")).left(7), QStringLiteral("Filiale"));
    EXPECT_TRUE(OpenDocumentHead.Lieferadresse.isEmpty());

    // A customer naming itself is taken up as it is.
    loop::RunCommand(CmdCloseWindowKey);
    OpenKind(kind);
    // K300 names itself, so it is taken up with no further message; the count stays at 1.
    Enter(C(kind, DocFieldPartnerNo), QStringLiteral("K300"), C(kind, DocFieldAddress));
    EXPECT_EQ(T(kind, DocFieldPartnerNo), QStringLiteral("K300"));
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
}

TEST_F(DocumentWindowTest, FirstOkStoresTheHeadTheNextOnesThePosition)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenKind(kind);
    std::vector<int> saved;
    // SavePosition is replaced so the test records the position number in hand at each call.
    loop::DocumentSteps.SavePosition = [&](DocumentKind k) { saved.push_back(OpenDocument.CurrentPositionNumber); (void)k; };
    // The first OK stores only the head, and no position is saved.
    TakeUpPartnerAndSaveHead(kind);
    EXPECT_TRUE(saved.empty());
    Enter(C(kind, DocFieldArticleNo), QStringLiteral("A1"), C(kind, DocFieldArticleText));
    // The second OK saves the position as number 1 and adds no second head.
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(saved, std::vector<int>{1});
    EXPECT_EQ(db->Count(QStringLiteral("Rechnung_Head")), 1);
}

// A cash sale of the desk whose customer has no payment terms is paid as it
// is saved: it is stored with cash as its payment kind, so the operator
// report counts it (an empty kind is a till receipt not paid yet).
TEST_F(DocumentWindowTest, CashSaleWithoutPaymentTermsIsPaidInCash)
{
    // Clears K0099's payment terms, which is the condition of this test.
    db->Execute(QStringLiteral("UPDATE Kunden SET ZKond = '' WHERE Kundennummer = 'K0099'"));
    const DocumentKind kind = DocumentKind::CashSale;
    OpenKind(kind);
    TakeUpPartnerAndSaveHead(kind);
    EXPECT_EQ(T(kind, DocFieldPaymentTerms), QStringLiteral("BAR")) << "the window shows how it was paid";
    const QString number = T(kind, DocFieldNumber);
    ASSERT_FALSE(number.isEmpty());
    // The number read from the window locates the stored head, whose ZK column must hold "BAR".
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}),
              QStringLiteral("BAR"));
    // The operator report for today, built for the staff shown in the window, must count this one
    // sale.
    const pos::CashRange today{platform::CurrentDate(), platform::CurrentDate()};
    const pos::OperatorSumsRead heads = pos::ReadOperatorSums(today);
    ASSERT_TRUE(heads.ok);
    qint64 count = 0;
    for (const pos::OperatorReport::User& user :
         pos::BuildOperatorReport({T(kind, DocFieldStaff)}, heads.sums, today).users)
        count += user.count;
    EXPECT_EQ(count, 1);
}

TEST_F(DocumentWindowTest, DeleteOnlyFromTheListEndMovesTheCaretInFields)
{
    const DocumentKind kind = DocumentKind::Quote;
    OpenKind(kind);
    int deletes = 0;
    // DeletePosition is replaced by a counter.
    loop::DocumentSteps.DeletePosition = [&](DocumentKind) { ++deletes; };
    TakeUpPartnerAndSaveHead(kind);
    ui::FocusControl(C(kind, DocFieldArticleNo));
    // With focus on the article field, the delete-row command deletes nothing.
    loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdDeleteRow, 0, KindInfo(kind).deskWindow});
    EXPECT_EQ(deletes, 0);
    ui::FocusControl(C(kind, DocListPositions));
    // From the position list, the same command deletes once.
    loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdDeleteRow, 0, KindInfo(kind).deskWindow});
    EXPECT_EQ(deletes, 1);

    // End in a text field moves the caret; the program goes on.
    scenario::Type(C(kind, DocFieldArticleNo), QStringLiteral("ABC"));
    ui::FocusControl(C(kind, DocFieldArticleNo));
    // Puts the caret at the start, so a move to 3 shows that End took effect.
    ui::SelectEditText(C(kind, DocFieldArticleNo), 0, 0);
    const auto messages = scenario::MessageTexts().size();
    scenario::Key(ui::KeyEnd);
    scenario::Pump();
    EXPECT_EQ(ui::EditCaretPosition(C(kind, DocFieldArticleNo)), 3);
    // End must queue no command at all.
    for (const ui::Event& e : scenario::TakeEvents())
        EXPECT_NE(e.kind, ui::EventCommand) << "the key queued command " << e.number;
    // The program must not quit, and no new message, such as the backup question, may appear.
    EXPECT_FALSE(UiState.QuitFlag);
    EXPECT_EQ(scenario::MessageTexts().size(), messages) << "no backup question";
    // From elsewhere End still asks about the backup and quits (the loop's
    // and the platform's key tests show it for lists and buttons).
}

TEST_F(DocumentWindowTest, CalculationButtonAsksForTheRight)
{
    const DocumentKind kind = DocumentKind::Invoice;
    int runs = 0;
    // The dialog is replaced by a counter.
    loop::LoopSeams.RunCalculationDialog = [&](int, const QString&) { ++runs; };
    OpenKind(kind);
    Press(C(kind, DocButtonCalculation));
    EXPECT_EQ(runs, 1);
    // The purchase-price right is withdrawn while the window stays open.
    Session.Rights[static_cast<size_t>(UserRight::RightPurchasePrices)] = 0;
    Press(C(kind, DocButtonCalculation)); // the button of a window opened with the right
    // The calculation key is sent through the loop, as a key press would arrive.
    loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdCalculationKey, 0, KindInfo(kind).deskWindow});
    // Neither the button nor the key opened the dialog a second time.
    EXPECT_EQ(runs, 1);
    // F10 opens nothing, but the status line says why.
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Sie haben keine Berechtigung für die Kalkulation (EK-Preise)"));
    loop::RunCommand(CmdCloseWindowKey);
    // A window opened without the right does not create the button.
    OpenKind(kind);
    EXPECT_FALSE(ui::ControlExists(C(kind, DocButtonCalculation)));
}

TEST_F(DocumentWindowTest, PartnerLinksOpenOnlySafeTargets)
{
    // The customer gets a javascript: web address, a mail address and a document folder that does
    // not exist.
    db->Execute(QStringLiteral("UPDATE Kunden SET Web = 'javascript:alert(1)', Mail = 'a@b.at', Dokumente = '/no/such/folder' "
                               "WHERE Kundennummer = 'K0099'"));
    const DocumentKind kind = DocumentKind::Invoice;
    OpenKind(kind);
    Enter(C(kind, DocFieldPartnerNo), QStringLiteral("K0099"), C(kind, DocFieldAddress));
    ui::test::ClearShellOpenings();
    // The OK answers are given in advance for the Home and Documents presses.
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonHome));
    Press(C(kind, DocButtonMail));
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonDocuments));
    // Of the three presses, only the mailto link reaches the shell.
    EXPECT_EQ(ui::test::ShellOpenings(), std::vector<QString>{QStringLiteral("mailto:a@b.at")});
}

// One window kind and the main-window size it is drawn at.
struct LookCase {
    DocumentKind kind;
    int width;
    int height;
};

class DocumentWindowLook : public DocumentWindowTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(DocumentWindowLook, EveryControlFitsWithoutOverlap)
{
    const LookCase& c = GetParam();
    const int window = KindInfo(c.kind).deskWindow;
    // The main window is reopened at the given size before the document window opens inside it.
    testsupport::ReopenMainWindowAtSize(c.width, c.height);
    OpenKind(c.kind);
    // The total box shows the largest figure a total may hold in full: a cut
    // first digit would show a total a power of ten too low.
    const QString widest = QStringLiteral("-999999999999.99");
    for (const DocControlOffset field : {DocFieldNetTotal, DocFieldGrossTotal}) {
        ui::SetControlText(C(c.kind, field), widest);
        const QWidget* label = scenario::Widget(C(c.kind, field));
        ASSERT_NE(label, nullptr);
        // The text's pixel width must fit inside the label's content rectangle.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(widest), label->contentsRect().width()) << field;
    }
    // After layout settles, no control may overlap another or fall outside the window.
    EXPECT_EQ(scenario::SettledLayoutFaults(window), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    // A screenshot is written only when VENDRANA_PICTURE_DIR is set. The file is named by short
    // code and size.
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(window, folder + QStringLiteral("/%1_%2x%3.png")
                                                              .arg(QString::fromUtf8(KindInfo(c.kind).shortCode))
                                                              .arg(c.width)
                                                              .arg(c.height)));
    }
}

// Four kinds at two sizes each. Every test is named by the short code and the width.
INSTANTIATE_TEST_SUITE_P(FourWindows, DocumentWindowLook,
                         ::testing::Values(LookCase{DocumentKind::Invoice, 1024, 768},
                                           LookCase{DocumentKind::Invoice, 800, 600},
                                           LookCase{DocumentKind::CashSale, 1024, 768},
                                           LookCase{DocumentKind::CashSale, 800, 600},
                                           LookCase{DocumentKind::PurchaseOrder, 1024, 768},
                                           LookCase{DocumentKind::PurchaseOrder, 800, 600},
                                           LookCase{DocumentKind::IncomingInvoice, 1024, 768},
                                           LookCase{DocumentKind::IncomingInvoice, 800, 600}),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             return std::string(KindInfo(info.param.kind).shortCode) + "_"
                                 + std::to_string(info.param.width);
                         });

} // namespace
