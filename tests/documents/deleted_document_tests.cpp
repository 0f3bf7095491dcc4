// A desk document window whose document another workstation deleted after
// the window showed it: no write of the window books anything on the
// document that is no more (no position numbered 1 again, no totals on a
// head that is gone). Every write says so the same way, keeps the number
// used and closes the window.
#include "app/base/window_numbers.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/loop/event_loop.h"
#include "tests/documents/desk_elsewhere_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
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

TEST_F(DeletedDocumentTest, EveryWriteOfTheWindowSaysTheDocumentIsDeletedAndBooksNothing)
{
    const struct {
        const char* road;
        std::function<void(const QString& number)> prepare; // what the window shows and the user types
        std::function<void()> act;
    } roads[] = {
        {"head save",
         [&](const QString& number) {
             OpenStoredInvoice(number);
             Enter(C(kInvoice, DocFieldAddress), S("Meier\r\nGraz"), C(kInvoice, DocFieldDate));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         }},
        {"position save",
         [&](const QString&) {
             Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
             Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         }},
        {"position change",
         [&](const QString&) {
             scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
             Enter(C(kInvoice, DocFieldQuantity), S("3"), C(kInvoice, DocFieldNetPrice));
         },
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             Press(C(kInvoice, DocButtonOk));
         }},
        {"position delete",
         [&](const QString&) {
             scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
         },
         [&] {
             scenario::Answer(ui::ReplyYes); // "Wollen Sie die markierte Position wirklich löschen?"
             scenario::AnswerAny(ui::ReplyOK);
             DeleteKey();
         }},
        {"texts",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             scenario::WhenWaiting([] { scenario::Click(TextEditorHeadCheck); });
             scenario::WhenWaiting([] {
                 scenario::Type(TextEditorHead, S("Vielen Dank"));
                 scenario::Click(TextEditorOk);
             });
             Press(C(kInvoice, DocButtonTexts));
         }},
        {"delivery address",
         [&](const QString&) {},
         [&] {
             scenario::AnswerAny(ui::ReplyOK);
             scenario::WhenWaiting([] {
                 scenario::Type(DeliveryAddressEditor, S("Meier\r\nLager Graz"));
                 scenario::Click(DeliveryAddressOk);
             });
             Press(C(kInvoice, DocButtonDeliveryAddress));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
        db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '0'"));
        const QString number = NewInvoiceWithPosition();
        ASSERT_EQ(number, S("1"));
        road.prepare(number);
        OtherWorkstationDeletes(number);
        ASSERT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Head")), S("0"));
        scenario::ClearDialogs();
        road.act();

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
