// A desk document window whose document another workstation deleted after
// the window showed it: no write of the window books anything on the
// document that is no more (no position numbered 1 again, no totals on a
// head that is gone), and no read it acts on (a position taken up, the
// print, the dialogs on the document) shows a document that is gone. Every
// road says so the same way, keeps the number used and closes the window.
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/loop/event_loop.h"
#include "tests/documents/desk_elsewhere_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "platform/print/print_testing.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <functional>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;

using documenttest::kInvoice;

// The other workstation: deletes the invoice it is told, as the
// InfoCenter's delete does.
TEST(DeskDocumentDeletedElsewhere, Worker)
{
    testsupport::DeleteDocumentAsWorker(kInvoice, documenttest::ElsewhereNumber(), S("14.12.2026"));
}

class DeletedDocumentTest : public documenttest::DeskElsewhereTest {
protected:
    void OtherWorkstationDeletes(const QString& number)
    {
        OtherWorkstationRuns("DeskDocumentDeletedElsewhere.Worker", number);
    }
};

TEST_F(DeletedDocumentTest, EveryRoadOfTheWindowSaysTheDocumentIsDeletedAndBooksNothing)
{
    // When the other workstation deletes: before the user acts, or while a
    // dialog the act opened is open.
    enum DeletedWhen { BeforeTheAct, WhileOpen };
    const struct {
        const char* road;
        std::function<void(const QString& number)> prepare; // what the window shows and the user types
        std::function<void()> act;
        DeletedWhen when;
    } roads[] = {
        {"head save",
         [&](const QString& number) {
             OpenStoredInvoice(number);
             Enter(C(kInvoice, DocFieldAddress), S("Meier\r\nGraz"), C(kInvoice, DocFieldDate));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         },
         BeforeTheAct},
        {"position save",
         [&](const QString&) {
             Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
             Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         },
         BeforeTheAct},
        {"position change",
         [&](const QString&) {
             scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
             Enter(C(kInvoice, DocFieldQuantity), S("3"), C(kInvoice, DocFieldNetPrice));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         },
         BeforeTheAct},
        {"position delete",
         [&](const QString&) {
             scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
         },
         [&] {
             scenario::Answer(ui::ReplyYes); // "Wollen Sie die markierte Position wirklich löschen?"
             scenario::AnswerAny(ui::ReplyOK);
             DeleteKey();
         },
         BeforeTheAct},
        {"position taken up for change",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
         },
         BeforeTheAct},
        {"print",
         [&](const QString&) {},
         [&] {
             platform::print::testing::PrintTestHook printer;
             printer.SetDialogAnswer(platform::print::testing::DialogAnswer::Confirm);
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonPrint));
             EXPECT_TRUE(printer.Jobs().empty());
         },
         BeforeTheAct},
        {"texts opened",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonTexts));
         },
         BeforeTheAct},
        {"delivery address opened",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonDeliveryAddress));
         },
         BeforeTheAct},
        {"calculation opened",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonCalculation));
         },
         BeforeTheAct},
        {"texts written",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             scenario::WhenWaiting([] { scenario::Click(TextEditorHeadCheck); });
             scenario::WhenWaiting([&] {
                 scenario::Type(TextEditorHead, S("Vielen Dank"));
                 OtherWorkstationDeletes(S("1")); // while the dialog is open
                 scenario::Click(TextEditorOk);
             });
             Press(C(kInvoice, DocButtonTexts));
         },
         WhileOpen},
        {"delivery address written",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             scenario::WhenWaiting([&] {
                 scenario::Type(DeliveryAddressEditor, S("Meier\r\nLager Graz"));
                 OtherWorkstationDeletes(S("1")); // while the dialog is open
                 scenario::Click(DeliveryAddressOk);
             });
             Press(C(kInvoice, DocButtonDeliveryAddress));
         },
         WhileOpen},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
        // Every road starts from a shop without invoices (the one deleted
        // elsewhere before is forgotten with its number).
        db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '0', RE_Ausgegeben = 0"));
        const QString number = NewInvoiceWithPosition();
        ASSERT_EQ(number, S("1"));
        road.prepare(number);
        if (road.when == BeforeTheAct)
            OtherWorkstationDeletes(number);
        scenario::ClearDialogs();
        road.act();
        ui::test::ClearAnswers(); // a question the road asks no more
        ASSERT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Head")), S("0"));

        EXPECT_EQ(scenario::LastMessage().text,
                  InvoiceNamed(number)
                      + S("wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\r"
                          "Ihre Eingabe wurde nicht gespeichert; der Beleg wird geschlossen."));
        // Said once, and no failure of a write that met no row.
        EXPECT_EQ(scenario::MessageTexts().filter(S("Arbeitsplatz")).size(), 1);
        EXPECT_EQ(scenario::MessageTexts().filter(S("nicht mehr vorhanden")).size(), 0)
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        // Nothing booked on the document that is gone, and no ghost shown.
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Head")), S("0"));
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos")), S("0"));
        EXPECT_FALSE(ui::WindowExists(KindInfo(kInvoice).deskWindow));
        // The number stays used: the next invoice takes another.
        EXPECT_EQ(db->Value(S("SELECT RE_BelegNr FROM Einstellungen")), S("1"));
    }
}

} // namespace
