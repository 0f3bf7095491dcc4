// Esc leaves every window a menu command opens over the InfoCenter as its
// cancel does: the window is gone and the InfoCenter is back. The key goes
// to the window as the keyboard sends it, with its first field focused.
#include "tests/loop/loop_fixture.h"

#include "app/base/commands/documents.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/openitems.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/stock.h"
#include "app/base/window_numbers.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

struct MenuWindow {
    const char* name;
    Command command;
    int window;
};

class EscapeLeavesMenuWindowsTest : public looptest::LoopTest {
protected:
    void SetUp() override
    {
        LoopTest::SetUp();
        scene->Forgive(); // whatever a window asks on its way out is cancelled
    }
    // Opens the window by its command, presses Esc and expects it gone and
    // the InfoCenter back; a window that stays is closed for the next one.
    void ExpectEscLeaves(const MenuWindow& entry)
    {
        SCOPED_TRACE(entry.name);
        loop::RunCommand(entry.command);
        scenario::Pump();
        Run();
        ASSERT_TRUE(ui::WindowExists(entry.window));
        scenario::Key(ui::KeyEscape);
        Run();
        EXPECT_FALSE(ui::WindowExists(entry.window));
        EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
        if (ui::WindowExists(entry.window)) {
            loop::CloseWindowAndShowInfoCenter(entry.window);
            Run();
        }
    }
    platform::print::testing::PrintTestHook printers_;
};

TEST_F(EscapeLeavesMenuWindowsTest, EscClosesTheWindowAndBringsTheInfoCenterBack)
{
    const MenuWindow windows[] = {
        {"Artikel", CmdArticleMaster, ArticleMasterWindowNo},
        {"Kunden", CmdCustomerMaster, CustomerMasterWindowNo},
        {"Lieferanten", CmdSupplierMaster, SupplierMasterWindowNo},
        {"Warengruppen", CmdProductGroups, ProductGroupMasterWindowNo},
        {"Lieferkonditionen", CmdDeliveryTerms, DeliveryTermsMasterWindowNo},
        {"Zahlungskonditionen", CmdPaymentTerms, PaymentTermsMasterWindowNo},
        {"Sonder-Preislisten", CmdSpecialPriceLists, SpecialPriceListsWindowNo},
        {"Firmen-Stammdaten", CmdCompanyData, CompanyDataWindowNo},
        {"Optionen", CmdOptions, OptionsWindowNo},
        {"Benutzerverwaltung", CmdUserManagement, UserManagementWindowNo},
        {"Datenexport", CmdDataExport, DataExportWindowNo},
        {"Datenimport", CmdDataImport, DataImportWindowNo},
        {"Lagerverwaltung", CmdStockManagement, StockManagementWindowNo},
        {"Inventur", CmdStocktaking, StocktakingWindowNo},
        {"Wareneingang", CmdGoodsReceipt, GoodsReceiptWindowNo},
        {"OP-Verwaltung", CmdOpenItems, OpenItemsWindowNo},
        {"Mahnwesen", CmdDunning, DunningListWindowNo},
        {"Bargeld-Verwaltung", CmdCashManagement, CashManagementWindowNo},
        {"Kassenberichte", CmdCashReports, CashReportWindowNo},
        {"Tastenbelegung", CmdTouchKeyLayout, TouchKeyLayoutWindowNo},
        {"Auswertung Gesamt", CmdEvaluationOverall, OverallEvaluationWindowNo},
        {"Auswertung Kunden", CmdEvaluationCustomers, CustomerEvaluationWindowNo},
        {"Auswertung Lieferanten", CmdEvaluationSuppliers, SupplierEvaluationWindowNo},
        {"Auswertung Artikel", CmdEvaluationArticles, ArticleEvaluationWindowNo},
        {"Auswertung Warengruppen", CmdEvaluationProductGroups, ProductGroupEvaluationWindowNo},
        {"Auswertung Benutzer", CmdEvaluationUsers, UserEvaluationWindowNo},
        {"Auswertung Projekte", CmdEvaluationProjects, ProjectEvaluationWindowNo},
        {"Seriennummern", CmdSerialNumberInquiry, SerialNumberEvaluationWindowNo},
        {"Angebot", CmdNewQuote, QuoteDocumentWindowNo},
        {"Rechnung", CmdNewInvoice, InvoiceDocumentWindowNo},
        {"Bestellung", CmdNewPurchaseOrder, PurchaseOrderDocumentWindowNo},
    };
    for (const MenuWindow& entry : windows)
        ExpectEscLeaves(entry);
}

// The form texts window leaves on Esc as on its close box and "Abbrechen"
// (it had no Esc key, unlike every other window over the InfoCenter).
TEST_F(EscapeLeavesMenuWindowsTest, EscLeavesTheFormTexts)
{
    ExpectEscLeaves({"Formulartexte", CmdFormTexts, FormTextsWindowNo});
}

} // namespace
