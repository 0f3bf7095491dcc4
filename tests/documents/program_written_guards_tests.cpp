// The checks that compare stored values before a booking, run on rows the
// desk itself wrote: an invoice the desk made and the open-items window paid
// is deleted with its payments; the options window keeps a document counter
// at or above the numbers the desk gave.
#include "app/base/commands/openitems.h"
#include "app/base/commands/settings.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/settings.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/event_loop.h"
#include "app/shell/options_window.h"
#include "app/shell/workspace/infocenter_model.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

#include <algorithm>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class ProgramWrittenGuards : public documenttest::DocumentWindowTest {
protected:
    // A new invoice for K0099 with `quantity` of A1 (100.00 net, 19 %).
    QString NewInvoice(const char* quantity)
    {
        OpenWithHead(DocumentKind::Invoice);
        const QString number = T(DocumentKind::Invoice, DocFieldNumber);
        EnterPosition(DocumentKind::Invoice, "A1", quantity);
        loop::CloseWindowAndShowInfoCenter(KindInfo(DocumentKind::Invoice).deskWindow);
        return number;
    }
    QString Stored(const char* sql, const QStringList& params = {}) { return db->Value(S(sql), params); }
};

TEST_F(ProgramWrittenGuards, APaidInvoiceTheDeskMadeIsDeletedWithItsPayments)
{
    // 2 x 100.00 + 19 % = 238.00; 100.00 of it paid.
    const QString number = NewInvoice("2");
    ASSERT_EQ(number, S("1"));
    EXPECT_EQ(Stored("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'"), S("10.00"));
    Open(CmdOpenItems, OpenItemsWindowNo);
    using namespace documents::openitems;
    ui::FocusControl(OpenItemsInvoiceNo); // leaving the empty customer number empties the invoice line
    Run();
    Enter(OpenItemsInvoiceNo, number, OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 1);
    Press(OpenItemsTickAll);
    Enter(OpenItemsPaymentAmount, S("100"), OpenItemsVoucherNo);
    scenario::Type(OpenItemsVoucherNo, S("Z1"));
    scenario::Answer(ui::ReplyNo); // the rest stays open
    Press(OpenItemsBook);
    EXPECT_EQ(Stored("SELECT Zahlung || '/' || Status FROM Rechnung_Head WHERE BelegNr = ?", {number}),
              S("100.00/offen"));
    loop::CloseWindowAndShowInfoCenter(OpenItemsWindowNo);

    // Deleted from the InfoCenter: the question names the paid sum, and the
    // invoice goes with its payment and gives its stock back.
    const int tab = 1 + static_cast<int>(std::find(CanonicalKindOrder().begin(), CanonicalKindOrder().end(),
                                                   DocumentKind::Invoice)
                                         - CanonicalKindOrder().begin());
    scenario::ChooseTab(820, tab);
    Run();
    const int list = KindInfo(DocumentKind::Invoice).infoCenterList;
    const int row = static_cast<int>(scenario::Column(list, 1).indexOf(number));
    ASSERT_GE(row, 0);
    scenario::ClickListRow(list, row);
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Press(workspace::BtnDelete);
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(S("100.00"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], S("Beleg wurde gelöscht!(1)"));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 0);
    EXPECT_EQ(db->Count(S("Zahlungseingang")), 0);
    EXPECT_EQ(Stored("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'"), S("12.00"));
}

TEST_F(ProgramWrittenGuards, TheInvoiceCounterStaysAtOrAboveTheNumbersTheDeskGave)
{
    EXPECT_EQ(NewInvoice("1"), S("1"));
    EXPECT_EQ(NewInvoice("1"), S("2"));
    Open(CmdOptions, OptionsWindowNo);
    scenario::Type(options::InvoiceCounter, S("1"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_TRUE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(scenario::LastMessage().text,
              S("Die Belegnummer für Rechnung kann nicht unter die höchste bereits vergebene Nummer gesetzt werden: "
                "2\n\rEs wurde nichts gespeichert."));
    EXPECT_EQ(Stored("SELECT RE_BelegNr FROM Einstellungen"), S("2"));
    scenario::Type(options::InvoiceCounter, S("5"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("SELECT RE_BelegNr FROM Einstellungen"), S("5"));
    EXPECT_EQ(NewInvoice("1"), S("6"));
}

} // namespace
