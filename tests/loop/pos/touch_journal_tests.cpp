// The document journal with a touch window in front prints that window's
// kind (the till: the cash sales), whatever the InfoCenter or a desk window
// showed before: each touch window keeps its kind in its own context.
#include "app/base/windows/documents.h"
#include "app/base/windows/pos.h"
#include "tests/loop/pos/till_fixture.h"

#include "app/loop/loop_procedures.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/base/commands/documents.h"
#include "app/base/commands/pos.h"

namespace {

using namespace tilltest;
using vendrana::reports::lists::JournalPrint;

constexpr int kPurchaseOrder = static_cast<int>(DocumentKind::PurchaseOrder);

class TouchJournalTest : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        touchtest::WriteKeyPictures(db->folder(),
                                    {"2_Nettopreis.bmp", "2_Bruttopreis.bmp", "2_Kunde.bmp", "2_Lieferant.bmp",
                                     "2_Drucken.bmp", "2a_End.bmp", "3_OK.bmp"},
                                    false);
        // The touch entry takes the partner of the kind's last document.
        for (DocumentKind kind : {DocumentKind::CashSale, DocumentKind::Invoice})
            db->Insert(KindInfo(kind).HeadTable(), {{S("BelegNr"), S("100")}, {S("Kundennummer"), S("K1")}});
    }
    // The InfoCenter shows the purchase orders: the process-wide open
    // document then holds their kind.
    static void ShowPurchaseOrders()
    {
        scenario::ChooseTab(workspace::TabPanel, workspace::TabOfKind(kPurchaseOrder));
        Run();
        ASSERT_EQ(OpenDocument.CurrentDocBase, kPurchaseOrder);
    }
    // The menu's "Journaldruck", printed: the journal's title.
    QString PrintedJournalTitle()
    {
        hook->ClearJobs();
        scenario::Command(CmdDocumentJournal);
        Run();
        if (!ui::WindowExists(DocumentJournalPrintWindowNo))
            return S("<kein Journaldialog>");
        scenario::Click(JournalPrint);
        Run();
        if (!hook->LastJob())
            return S("<nichts gedruckt>");
        for (const printtest::DrawnItem& item : hook->LastJob()->Texts())
            if (item.text.startsWith(S("Journal ")))
                return item.text;
        return hook->LastJob()->AllText();
    }
    static QString JournalOf(DocumentKind kind)
    {
        return S("Journal ") + DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    }
};

TEST_F(TouchJournalTest, TheTillPrintsTheCashSaleJournal)
{
    ShowPurchaseOrders();
    OpenTill();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_EQ(PrintedJournalTitle(), JournalOf(DocumentKind::CashSale));
    EXPECT_TRUE(ui::WindowExists(TouchTillWindowNo));
}

TEST_F(TouchJournalTest, TheTouchEntryPrintsTheJournalOfItsKind)
{
    ShowPurchaseOrders();
    loop::RunCommand(CmdTouchDocumentEntry);
    Run();
    ASSERT_TRUE(ui::WindowExists(TouchDocumentEntryWindowNo));
    EXPECT_EQ(PrintedJournalTitle(), JournalOf(DocumentKind::CashSale));
    // The invoice toggle: the entry's own context changes its kind.
    scenario::Click(8073, TouchDocumentEntryWindowNo);
    Run();
    EXPECT_EQ(PrintedJournalTitle(), JournalOf(DocumentKind::Invoice));
}

} // namespace
