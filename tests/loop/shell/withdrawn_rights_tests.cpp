// A right taken away on another workstation while the user is logged in
// ends at the next guarded action on every road: the backup (menu and at
// the program's end), the options' save, a menu command, the InfoCenter's
// delete of a document, the Delete key of a master list and the export of
// purchase prices. Each is refused in German and nothing is written, also
// when the right goes while the road's own question is open.
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "tests/loop/loop_fixture.h"

#include "app/loop/event_loop.h"
#include "app/shell/commands.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/guarded_data.h"
#include "app/shell/options_window.h"
#include "app/shell/user_management_store.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/loop/seams.h"
#include "platform/time/datetime.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/partner_window.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

// The other workstation's user window, where Anna takes every right away
// from Chef, as that window saves it.
TEST(RightsWithdrawingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the withdrawn rights tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    Session.UserName = S("Anna");
    const users::UserLookup chef = users::FindUser(S("Chef"));
    ASSERT_TRUE(chef.user);
    users::UserRecord changed = *chef.user;
    changed.Berechtigungen = S("00000000");
    const users::UserSaveResult saved =
        users::SaveUser(changed, QString(), false, users::ShownUserRecord(chef, *chef.user));
    std::cout << (saved.ok ? "done" : "failed save") << std::endl;
    platform::db::CloseDatabase(0);
}

// The other workstation's user window, where Anna takes only "Kalkulation
// (EK-Preise)" away from Chef.
TEST(RightsWithdrawingWorkstation, PurchasePriceWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the withdrawn rights tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    Session.UserName = S("Anna");
    const users::UserLookup chef = users::FindUser(S("Chef"));
    ASSERT_TRUE(chef.user);
    users::UserRecord changed = *chef.user;
    changed.Berechtigungen = S("11011111");
    const users::UserSaveResult saved =
        users::SaveUser(changed, QString(), false, users::ShownUserRecord(chef, *chef.user));
    std::cout << (saved.ok ? "done" : "failed save") << std::endl;
    platform::db::CloseDatabase(0);
}

// The roads' table reaches the fixture's helpers and its database.
class WithdrawnRightsTest : public LoopTest {
public:
    using LoopTest::db;
    void SetUp() override
    {
        LoopTest::SetUp();
        // Anna administers the users beside Chef, so that Chef may lose
        // every right.
        users::UserRecord anna;
        anna.Name = S("Anna");
        anna.Kurz = S("AN");
        anna.Berechtigungen = S("11111111");
        ASSERT_TRUE(users::SaveUser(anna, S("anna1"), true).ok);
        db->Execute(S("UPDATE Artikel SET EK = '60', VK = '100', ArtWG = 'WG1' WHERE Artikelnummer = 'A1'"));
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}});
    }
    void Open(int command, int window)
    {
        loop::RunCommand(command);
        Run();
        ASSERT_TRUE(ui::WindowExists(window));
    }
    void WithdrawElsewhere()
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("RightsWithdrawingWorkstation.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    // Chef holds every right again, here and as stored.
    void GiveEveryRightBack()
    {
        db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11111111' WHERE Name = 'Chef'"));
        Restart(S("11111111"));
    }
    void StoreInvoice()
    {
        if (db->Count(S("Rechnung_Head")) > 0)
            return;
        ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::Invoice, .partner = S("K1"), .date = S("01.12.2026"),
                                              .number = S("5"), .user = S("Chef")},
                                             {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                               .price = S("10.00")}}),
                  S("5"));
    }
    static void SelectInvoiceOnInfoCenter()
    {
        const auto& order = CanonicalKindOrder();
        const int tab = 1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::Invoice) - order.begin());
        scenario::ChooseTab(820, tab);
        Run();
        scenario::ClickListRow(KindInfo(DocumentKind::Invoice).infoCenterList, 0);
        Run();
    }
    QString BackupFolder()
    {
        const QString folder = files.path() + S("/Sicherung/");
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    bool BackupMade() const { return QFile::exists(files.path() + S("/Sicherung/") + workspace::kBackupFileName); }

    QTemporaryDir files;
};

struct Road {
    const char* name;
    // What the user has open before the right goes.
    std::function<void(WithdrawnRightsTest&)> open;
    // The guarded action; `withdraw` takes the right away where the road
    // lets it go meanwhile (else it went before).
    std::function<void(WithdrawnRightsTest&, const std::function<void()>& withdraw)> act;
    bool goesWhileAsked;
    const char* refusal;
    std::function<bool(WithdrawnRightsTest&)> nothingDone;
};

const char kNoSettings[] = "Sie haben keine Berechtigung für die Grundeinstellungen";
const char kNoVoid[] = "Sie haben keine Berechtigung zum Stornieren";
const char kNoMasterData[] = "Sie haben keine Berechtigung für die Stammdaten";

const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads{
        {"backup from the menu", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest& t, const std::function<void()>&) {
             (void)t.BackupFolder();
             scenario::Answer(ui::ReplyOK); // refused before the folder is asked for
             loop::RunCommand(CmdBackupDatabase);
         },
         false, kNoSettings, [](WithdrawnRightsTest& t) { return !t.BackupMade(); }},
        {"backup at the program's end, the right gone while the folder is chosen", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest& t, const std::function<void()>& withdraw) {
             const QString folder = t.BackupFolder();
             scenario::AnswerAfter(ui::ReplyYes, [withdraw, folder] {
                 withdraw();
                 scenario::AnswerFolder(folder);
                 scenario::Answer(ui::ReplyOK);
             });
             scenario::Command(CmdQuit);
         },
         true, kNoSettings,
         [](WithdrawnRightsTest& t) {
             UiState.QuitFlag = false;
             return !t.BackupMade();
         }},
        {"OK of the open options window",
         [](WithdrawnRightsTest& t) {
             t.Open(CmdOptions, OptionsWindowNo);
             scenario::ChooseTab(options::OptionsTabs, 7);
             scenario::Type(options::CurrencyField, S("CHF"));
         },
         [](WithdrawnRightsTest&, const std::function<void()>&) {
             scenario::Answer(ui::ReplyOK);
             scenario::Click(options::OptionsOk);
         },
         false, kNoSettings,
         [](WithdrawnRightsTest& t) {
             return t.db->Value(S("SELECT Waehrung FROM Einstellungen")) == S("Eur") && ui::WindowExists(OptionsWindowNo);
         }},
        {"the options from the menu", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest&, const std::function<void()>&) {
             scenario::Answer(ui::ReplyOK);
             loop::RunCommand(CmdOptions);
         },
         false, kNoSettings, [](WithdrawnRightsTest&) { return !ui::WindowExists(OptionsWindowNo); }},
        {"the InfoCenter's delete of an invoice",
         [](WithdrawnRightsTest& t) {
             t.StoreInvoice();
             WithdrawnRightsTest::SelectInvoiceOnInfoCenter();
         },
         [](WithdrawnRightsTest&, const std::function<void()>&) {
             scenario::Answer(ui::ReplyOK);
             scenario::Click(workspace::BtnDelete);
         },
         false, kNoVoid, [](WithdrawnRightsTest& t) { return t.db->Count(S("Rechnung_Head")) == 1; }},
        {"the InfoCenter's delete of an invoice, the right gone while it asks",
         [](WithdrawnRightsTest& t) {
             t.StoreInvoice();
             WithdrawnRightsTest::SelectInvoiceOnInfoCenter();
         },
         [](WithdrawnRightsTest&, const std::function<void()>& withdraw) {
             scenario::AnswerAfter(ui::ReplyYes, withdraw); // "wirklich löschen?"
             scenario::Answer(ui::ReplyOK);
             scenario::Click(workspace::BtnDelete);
         },
         true, kNoVoid, [](WithdrawnRightsTest& t) { return t.db->Count(S("Rechnung_Head")) == 1; }},
        {"the Delete key on a customer, the right gone while it asks",
         [](WithdrawnRightsTest& t) {
             t.Open(CmdCustomerMaster, CustomerMasterWindowNo);
             scenario::ClickListRow(masterdata::CustomerList,
                                    static_cast<int>(scenario::Column(masterdata::CustomerList, 0).indexOf(S("K2"))));
         },
         [](WithdrawnRightsTest&, const std::function<void()>& withdraw) {
             scenario::AnswerAfter(ui::ReplyYes, withdraw);
             scenario::Answer(ui::ReplyOK);
             scenario::Key(ui::KeyDelete);
         },
         true, kNoMasterData, [](WithdrawnRightsTest& t) { return t.db->Count(S("Kunden")) == 2; }},
    };
    return roads;
}

TEST_F(WithdrawnRightsTest, EveryGuardedRoadReadsTheRightAsStoredWhenItIsUsed)
{
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        GiveEveryRightBack();
        scenario::ClearDialogs();
        road.open(*this);
        Run();
        scenario::ClearDialogs();
        const auto withdraw = [this] { WithdrawElsewhere(); };
        if (!road.goesWhileAsked)
            WithdrawElsewhere();
        road.act(*this, withdraw);
        Run();
        EXPECT_TRUE(scenario::LastMessage().text.endsWith(QString::fromUtf8(road.refusal)))
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_TRUE(road.nothingDone(*this));
        EXPECT_EQ(scenario::DropLeftovers(), 0);
        // The session follows the stored rights.
        EXPECT_FALSE(HasRight(UserRight::RightVoid));
        if (ui::WindowExists(OptionsWindowNo))
            loop::CloseWindowAndShowInfoCenter(OptionsWindowNo);
        if (ui::WindowExists(CustomerMasterWindowNo))
            loop::CloseWindowAndShowInfoCenter(CustomerMasterWindowNo);
    }
}

// The export's columns follow the stored right: purchase prices taken away
// elsewhere are no longer written.
TEST_F(WithdrawnRightsTest, TheExportOfPurchasePricesFollowsTheStoredRight)
{
    const QString path = files.path() + S("/artikel.txt");
    ASSERT_EQ(transfer::ExportTableToFile(0, S("Artikel"), {S("Artikelnummer"), S("EK")}, path, DataRights::OfSession())
                  .failure,
              transfer::ExportFailure::None);
    WithdrawElsewhere();
    EXPECT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    EXPECT_NE(transfer::ExportTableToFile(0, S("Artikel"), {S("Artikelnummer"), S("EK")}, path, DataRights::OfSession())
                  .failure,
              transfer::ExportFailure::None);
}

// Fault: the InfoCenter's delete of a note asks for "Storno" as the login
// copied it (`HasRight`), not as stored: a note is deleted after the right
// was taken away on another workstation.
TEST_F(WithdrawnRightsTest, DISABLED_TheDeleteOfANoteReadsTheVoidRightAsStored)
{
    const platform::DateValue now = platform::CurrentDate();
    const platform::DateValue today =
        platform::MakeDate(platform::YearOf(now), platform::MonthOf(now), platform::DayOf(now));
    db->Insert(S("Notizen"), {{S("Nummer"), S("1")},
                              {S("Datum"), platform::FormatDateTime(S("%dd.%mm.%yyyy"), today)},
                              {S("NoteText"), S("eins")},
                              {S("Benutzer"), S("Chef")},
                              {S("Wiederholung"), S("Einmalig")},
                              {S("Status"), S("offen")}});
    scenario::ChooseValue(2840, platform::MakeDate(2000, 1, 1));
    scenario::ChooseValue(2840, today);
    Run();
    ASSERT_GE(scenario::Rows(2850), 1);
    scenario::ClickListRow(2850, 0);
    Run();
    WithdrawElsewhere();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(workspace::BtnDelete);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(kNoVoid)))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(db->Count(S("Notizen")), 1);
    scenario::DropLeftovers();
}

// Fault: the calculation key (F10) asks for "Kalkulation (EK-Preise)" as the
// login copied it (`HasRight`, also in the calculation button's handler), not
// as stored: the calculation dialog, which shows the purchase prices, opens
// after the right was taken away on another workstation.
TEST_F(WithdrawnRightsTest, DISABLED_TheCalculationKeyReadsThePurchasePriceRightAsStored)
{
    int calculations = 0;
    loop::LoopSeams.RunCalculationDialog = [&](int, const QString&) { ++calculations; };
    loop::RunCommand(CmdCalculationKey);
    Run();
    ASSERT_EQ(calculations, 1);
    WithdrawElsewhere();
    EXPECT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    scenario::ClearDialogs();
    loop::RunCommand(CmdCalculationKey);
    Run();
    EXPECT_EQ(calculations, 1);
    scenario::DropLeftovers();
    loop::LoopSeams.RunCalculationDialog = nullptr;
}

// Fault: the InfoCenter opens a purchase order (guarded by "Bestellwesen")
// by the login's copy of the right (`MayWorkOn` asks `HasRight`): after the
// right was taken away on another workstation, the order's window opens and
// shows the purchase document.
TEST_F(WithdrawnRightsTest, DISABLED_OpeningAPurchaseOrderReadsThePurchasingRightAsStored)
{
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}});
    ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = S("L1"),
                                          .date = S("01.12.2026"), .number = S("7"), .user = S("Chef")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                           .price = S("10.00")}}),
              S("7"));
    const auto& order = CanonicalKindOrder();
    const int tab =
        1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::PurchaseOrder) - order.begin());
    scenario::ChooseTab(820, tab);
    Run();
    const int list = KindInfo(DocumentKind::PurchaseOrder).infoCenterList;
    ASSERT_EQ(scenario::Rows(list), 1);
    scenario::ClickListRow(list, 0);
    Run();
    WithdrawElsewhere();
    EXPECT_FALSE(DataRights::OfSession().MayReadTable(S("Bestellung_Head")));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(workspace::BtnEdit);
    Run();
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::PurchaseOrder).deskWindow));
    scenario::DropLeftovers();
}

// Fault: the article window shown while the user held "Kalkulation
// (EK-Preise)" keeps its purchase price field after the right was taken away
// on another workstation, and its OK writes the price typed there: a user
// without the right changes the stored purchase price.
TEST_F(WithdrawnRightsTest, DISABLED_AnArticleSavedAfterThePurchasePriceRightWentKeepsItsPrice)
{
    loop::RunCommand(CmdArticleMaster);
    Run();
    scenario::Answer(ui::ReplyYes); // "Artikel bereits vorhanden ... ändern?"
    scenario::Type(masterdata::ArticleNumberField, S("A1"));
    ui::FocusControl(masterdata::ArticleDescriptionEditor);
    Run();
    ASSERT_EQ(scenario::Text(masterdata::ArticlePurchasePriceField), S("60.00"));
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(S("RightsWithdrawingWorkstation.PurchasePriceWorker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    ASSERT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    scenario::Type(masterdata::ArticlePurchasePriceField, S("70"));
    ui::SetControlText(masterdata::ArticleDescriptionEditor, S("Schraube M4"));
    scenario::AnswerAny(ui::ReplyOK);
    scenario::Click(masterdata::ArticleOk);
    Run();
    EXPECT_EQ(db->Value(S("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), S("60"));
    scenario::DropLeftovers();
}

// Fault: the import's run asks again for "Grundeinstellungen" (its window
// may have stayed open since the right changed) but by the login's copy
// (`MayImport` asks `HasRight`), and the store takes only the tables' rights:
// after the right was taken away on another workstation the open window
// still imports customers.
TEST_F(WithdrawnRightsTest, DISABLED_AnImportReadsTheSettingsRightAsStored)
{
    const QString path = files.path() + S("/kunden.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kundennummer;Name1\r\nK7;Sieben\r\n");
    }
    Open(CmdDataImport, DataImportWindowNo);
    for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
        if (ui::ComboEntryText(transfer::ImportTable, i) == S("Kunden"))
            scenario::ChooseEntry(transfer::ImportTable, i);
    Run();
    for (int row = 0; row < scenario::Rows(transfer::ImportFields); ++row)
        if (scenario::Cell(transfer::ImportFields, row, 0) == S("Name1")) {
            ui::FocusControl(transfer::ImportFields);
            scenario::TickListRow(transfer::ImportFields, row, true);
            Run();
        }
    const int customers = db->Count(S("Kunden"));
    WithdrawElsewhere();
    scenario::ClearDialogs();
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(transfer::ImportRun);
    Run();
    EXPECT_EQ(db->Count(S("Kunden")), customers) << scenario::MessageTexts().join(S(" / ")).toStdString();
    scenario::DropLeftovers();
    if (ui::WindowExists(DataImportWindowNo))
        loop::CloseWindowAndShowInfoCenter(DataImportWindowNo);
}

// Fault: "Liste exportieren" writes whatever a list shows and reads no right
// as stored: after "Bestellwesen" was taken away on another workstation, the
// InfoCenter's list of purchase orders, still shown, is exported to a file.
TEST_F(WithdrawnRightsTest, DISABLED_TheListExportOfPurchaseOrdersReadsThePurchasingRightAsStored)
{
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}});
    ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = S("L1"),
                                          .date = S("01.12.2026"), .number = S("7"), .user = S("Chef")},
                                         {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                           .price = S("10.00")}}),
              S("7"));
    const auto& order = CanonicalKindOrder();
    const int tab =
        1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::PurchaseOrder) - order.begin());
    scenario::ChooseTab(820, tab);
    Run();
    const int list = KindInfo(DocumentKind::PurchaseOrder).infoCenterList;
    ASSERT_EQ(scenario::Rows(list), 1);
    WithdrawElsewhere();
    scenario::ClearDialogs();
    scenario::RightClickListRow(list, 0);
    Run();
    scenario::AnswerFile(files.path() + S("/bestellungen"));
    scenario::AnswerAny(ui::ReplyOK);
    // The list's popup command, as its context menu sends it.
    loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdExportList, 0, InfoCenterWindowNo});
    Run();
    EXPECT_FALSE(QFile::exists(files.path() + S("/bestellungen.txt")))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    scenario::DropLeftovers();
}

} // namespace
