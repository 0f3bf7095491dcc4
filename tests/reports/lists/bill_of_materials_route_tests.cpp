// The bill of materials printed from its dialog over the article window:
// the dialog hands the print to the list print through the loop, and the
// printout lists the set's components.
#include "tests/reports/lists/list_test_fixture.h"

#include "app/base/commands/masterdata.h"
#include "app/base/windows/masterdata.h"
#include "app/loop/event_loop.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/bill_of_materials.h"
#include "platform/ui/ui.h"

namespace {

using namespace vendrana;
using liststest::ListTest;
namespace ui = platform::ui;

class BillOfMaterialsRoute : public ListTest {
protected:
    // Installs the loop handlers before the windows open, so the print that the dialog hands on
    // through the loop has a handler; Pump then lets the opened windows settle before each test.
    void SetUp() override
    {
        ListTest::SetUp();
        SeedMasterData();
        loop::InstallLoopHandlers();
        OpenMainWindow();
        OpenInfoCenterWindow();
        scenario::Pump();
    }
    // Runs the queued loop events and returns what RunPendingEvents reports; the test calls it
    // after a command or click so that its effects land.
    static int Run() { return loop::RunPendingEvents(); }
};

TEST_F(BillOfMaterialsRoute, DruckenInTheDialogPrintsTheSetsComponents)
{
    // One set article SET with one component row, two of K1, whose description Zange is what the
    // printout is checked for.
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("SET")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Werkzeugkoffer")}});
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("K1")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Zange")}});
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                               {QStringLiteral("ArtNr"), QStringLiteral("K1")},
                                               {QStringLiteral("Menge"), QStringLiteral("2")}});
    scenario::Command(CmdArticleMaster);
    Run();
    ASSERT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
    // Queued before typing SET: the number already exists, and the yes reply opens that article
    // for changing.
    scenario::Answer(ui::ReplyYes); // "Artikel bereits vorhanden": change it
    scenario::Type(masterdata::ArticleNumberField, "SET");
    bool dialogOpen = false;
    // Set before the click that opens the dialog: while the dialog waits, this records that it is
    // open and presses its print button.
    scenario::WhenWaiting([&] {
        dialogOpen = ui::WindowExists(BillOfMaterialsWindowNo);
        scenario::Click(masterdata::BomPrintButton);
    });
    scenario::Click(masterdata::ArticleBillOfMaterialsButton);
    Run();
    EXPECT_TRUE(dialogOpen);
    // After printing, the dialog is closed and the last print job holds the component's text.
    EXPECT_FALSE(ui::WindowExists(BillOfMaterialsWindowNo));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_NE(Find(QStringLiteral("Zange")), nullptr) << Job().AllText().toStdString();
}

} // namespace
