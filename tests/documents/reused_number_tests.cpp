// A document window left open on a stored document while another
// workstation deletes that document and, since a deleted last number is
// given again, stores a new document under the same number: the window's
// writes (position save and delete, head save, texts, delivery address)
// say the document was deleted elsewhere and close the window, and nothing
// lands in the other document. The
// window's own change of the head's customer goes on working.
#include "app/base/commands/keys.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

#include <algorithm>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;

// The second workstation's connection to the same database file.
constexpr int kOther = 7;
using documenttest::kInvoice;

class ReusedNumberTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")},
                                 {S("Name1"), S("Swiss AG")},
                                 {S("Ort"), S("Zürich")},
                                 {S("MwstBerechnung"), S("Drittland o.Mwst")}});
        ASSERT_TRUE(platform::db::OpenDatabase(kOther, db->file()));
        // Invoices 1 and 2 of Meier, 3 of Swiss AG with one position, all
        // stored as the window stores them.
        ASSERT_EQ(NewInvoice(0, "K0099", "Meier\r\nWien"), S("1"));
        ASSERT_EQ(NewInvoice(0, "K0099", "Meier\r\nWien"), S("2"));
        ASSERT_EQ(NewInvoice(0, "K2", "Swiss AG\r\nZürich"), S("3"));
        AddPosition(0, "3", "Swiss AG\r\nZürich", "0");
    }
    void TearDown() override
    {
        platform::db::CloseDatabase(kOther);
        DocumentWindowTest::TearDown();
    }

    static HeadValues Head(const char* partner, const char* address)
    {
        HeadValues values;
        values.partnerNo = S(partner);
        values.Datum = S("14.12.2026");
        values.Adresse = S(address);
        values.Benutzer = S("Chef");
        return values;
    }
    // A new invoice stored on `connection` as the document window stores its head.
    static QString NewInvoice(int connection, const char* partner, const char* address, const char* typed = "")
    {
        const TextRead counter = ReadNumberCounter(kInvoice, connection);
        const HeadSave save = SaveNewHead(kInvoice, S(typed), counter.value, Head(partner, address), connection);
        EXPECT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
        return save.number;
    }
    // Position 1: one A1 at 100.00 with `vat` % VAT.
    static void AddPosition(int connection, const char* number, const char* address, const char* vat)
    {
        PositionSaveRequest r;
        r.kind = kInvoice;
        r.number = S(number);
        r.entry.PosNr = S("1");
        r.entry.ArtNr = S("A1");
        r.entry.Artikelbezeichnung = S("Schraube");
        r.entry.Menge = S("1");
        r.entry.Preis = S("100");
        r.entry.Mwst = S(vat);
        r.entry.ME = S("Stk");
        r.journalDate = S("14.12.2026");
        r.journalText = PositionJournalText(kInvoice, S(number), S(address), false);
        r.qtyDecimals = 2;
        r.amountDecimals = 2;
        const PositionSaveResult saved = SavePosition(r, connection);
        ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    }
    // The other workstation deletes invoice 3, the last one, and stores a
    // new invoice for Meier under the number 3 typed again (the counter
    // keeps 3: its bookings stay in the stock journal), with a position.
    // This program gives no deleted invoice's number again; an older one
    // on the same file does.
    static void ReplaceInvoice3Elsewhere()
    {
        DocumentDeleteRequest request;
        request.kind = kInvoice;
        request.number = S("3");
        request.journalDate = S("14.12.2026");
        request.qtyDecimals = 2;
        const DocumentDeleteResult deleted = DeleteStoredDocument(request, kOther);
        ASSERT_EQ(deleted.outcome, DocumentDeleteOutcome::Deleted) << deleted.error.toStdString();
        testsupport::StoreAsAnOlderProgram(
            kOther, [] { ASSERT_EQ(NewInvoice(kOther, "K0099", "Meier\r\nWien", "3"), S("3")); });
        AddPosition(kOther, "3", "Meier\r\nWien", "19");
    }

    // Rechnung tab, invoice 3, "Ändern".
    void OpenInvoice3ForChange(const char* partner = "K2")
    {
        const int tab = 1 + static_cast<int>(std::find(CanonicalKindOrder().begin(), CanonicalKindOrder().end(), kInvoice)
                                             - CanonicalKindOrder().begin());
        scenario::ChooseTab(820, tab);
        Run();
        const int list = KindInfo(kInvoice).infoCenterList;
        const int row = static_cast<int>(scenario::Column(list, 1).indexOf(S("3")));
        ASSERT_GE(row, 0);
        scenario::ClickListRow(list, row);
        Run();
        Press(workspace::BtnEdit);
        ASSERT_TRUE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
        ASSERT_EQ(T(kInvoice, DocFieldPartnerNo), S(partner));
    }
    // What every refused write of the stale window says; it closes then.
    static QString DeletedText()
    {
        return DocLabels.DocLabel[static_cast<size_t>(KindInfo(kInvoice).labelIndex)]
               + S(" 3 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\r"
                   "Ihre Eingabe wurde nicht gespeichert; der Beleg wird geschlossen.");
    }

    // What another workstation's invoice 3 holds, and every stock figure
    // and journal row: a refused write leaves all of it as it was.
    QStringList Invoice3AndStock()
    {
        QStringList rows;
        for (const char* sql : {"SELECT BelegNr, Kundennummer, Adresse, Datum, Betrag, Inklusive, Status, Kopftext, Fusstext, "
                                "Lieferadresse FROM Rechnung_Head",
                                "SELECT BelegNr, PosNr, ArtNr, Menge, Mwst, Gesamt, Brutto FROM Rechnung_Pos",
                                "SELECT Artikelnummer, Lagerstand FROM Artikel",
                                "SELECT ArtNr, Zugang, Abgang, Buchungstext, Lagerstand_A FROM Lager"}) {
            platform::db::Query q = platform::db::QueryDatabase(0, S(sql));
            while (q.NextRow()) {
                QStringList values;
                for (int c = 0; c < q.ColumnCount(); ++c)
                    values << q.ColumnText(c);
                rows << values.join(S("|"));
            }
            EXPECT_TRUE(q.ok());
        }
        return rows;
    }
    void DeleteKey()
    {
        ui::FocusControl(C(kInvoice, DocListPositions));
        loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdDeleteRow, 0, KindInfo(kInvoice).deskWindow});
        Run();
    }
};

// The tester's case: the head of Swiss AG's invoice 3 saved, the window
// left open; elsewhere 3 is deleted and given to Meier's new invoice; a
// position entered in the window is refused as for a deleted document,
// and Meier's invoice, the stock and the journal stay as they were.
TEST_F(ReusedNumberTest, APositionOfAStaleWindowIsRefusedWhenItsNumberWasGivenAgain)
{
    OpenInvoice3ForChange();
    Press(C(kInvoice, DocButtonOk));
    ASSERT_TRUE(scenario::Enabled(C(kInvoice, DocFieldArticleNo)));

    ReplaceInvoice3Elsewhere();
    const QStringList before = Invoice3AndStock();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    EnterPosition(kInvoice, "A1", "4");

    EXPECT_EQ(scenario::LastMessage().text, DeletedText());
    EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
    EXPECT_EQ(Invoice3AndStock(), before);
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head WHERE BelegNr = '3'")), S("K0099"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Lager WHERE Buchungstext LIKE '%Swiss%'")), S("1"))
        << "only the booking of the deleted invoice";
}

// The window shows the head as opened; elsewhere 3 is given to Meier's new
// invoice; OK would write Swiss AG's head over it: refused as a head that
// is gone, nothing written.
TEST_F(ReusedNumberTest, AHeadSaveOfAStaleWindowIsRefusedWhenItsNumberWasGivenAgain)
{
    OpenInvoice3ForChange();
    ReplaceInvoice3Elsewhere();
    const QStringList before = Invoice3AndStock();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(C(kInvoice, DocButtonOk));

    EXPECT_EQ(scenario::LastMessage().text, DeletedText());
    EXPECT_EQ(Invoice3AndStock(), before);
    EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
}

// Deleting a listed position from the stale window would take another
// document's position and its stock booking: refused before its question,
// said as for a gone document.
TEST_F(ReusedNumberTest, APositionDeleteOfAStaleWindowIsRefusedWhenItsNumberWasGivenAgain)
{
    OpenInvoice3ForChange();
    Press(C(kInvoice, DocButtonOk));
    ReplaceInvoice3Elsewhere();
    const QStringList before = Invoice3AndStock();
    scenario::ClearDialogs();
    scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
    scenario::Answer(ui::ReplyOK);
    DeleteKey();

    EXPECT_EQ(scenario::MessageTexts(), QStringList{DeletedText()});
    EXPECT_EQ(Invoice3AndStock(), before);
    EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
}

// The head and foot texts and the delivery address of the stale window
// would be written into the other document's head: refused as for a head
// that is gone, before their dialogs open.
TEST_F(ReusedNumberTest, TextsAndDeliveryAddressOfAStaleWindowAreRefused)
{
    OpenInvoice3ForChange();
    Press(C(kInvoice, DocButtonOk));
    ReplaceInvoice3Elsewhere();
    QStringList before = Invoice3AndStock();

    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(C(kInvoice, DocButtonTexts));
    EXPECT_EQ(scenario::LastMessage().text, DeletedText());
    EXPECT_EQ(Invoice3AndStock(), before);
    EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));

    // Meier's invoice 3 shown, then replaced elsewhere once more.
    OpenInvoice3ForChange("K0099");
    Press(C(kInvoice, DocButtonOk));
    ReplaceInvoice3Elsewhere();
    before = Invoice3AndStock();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(C(kInvoice, DocButtonDeliveryAddress));
    EXPECT_EQ(scenario::LastMessage().text, DeletedText());
    EXPECT_EQ(Invoice3AndStock(), before);
    EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
}

// The window's own head save that gives the invoice another customer and
// address is the head it shows from then on: positions go on being stored,
// and with nothing reused elsewhere a stored document is worked on as ever.
TEST_F(ReusedNumberTest, AWindowThatChangedTheCustomerItselfStillAddsPositions)
{
    OpenInvoice3ForChange();
    Enter(C(kInvoice, DocFieldPartnerNo), S("K0099"), C(kInvoice, DocFieldAddress));
    ASSERT_TRUE(T(kInvoice, DocFieldAddress).startsWith(S("Meier")));
    Press(C(kInvoice, DocButtonOk));
    ASSERT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head WHERE BelegNr = '3'")), S("K0099"));

    EnterPosition(kInvoice, "A1", "2");
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = '3'")), S("2"));
    EXPECT_EQ(scenario::Rows(C(kInvoice, DocListPositions)), 2);
    EXPECT_EQ(T(kInvoice, DocFieldNetTotal), S("300.00"));

    // Delete: the window's own document, so the position goes.
    scenario::ClickListRow(C(kInvoice, DocListPositions), 1);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    DeleteKey();
    EXPECT_EQ(scenario::LastMessage().text, S("Position 2 wurde gelöscht"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = '3'")), S("1"));
}

} // namespace
