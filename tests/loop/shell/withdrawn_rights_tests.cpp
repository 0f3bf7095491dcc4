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
#include "tests/loop/shell/rights_elsewhere.h"

#include "app/loop/event_loop.h"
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
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/reports.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/shell.h"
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

// The other workstation's user window, where Anna gives Chef the rights
// the parent named (kRightsVariable).
const char kRightsVariable[] = "VENDRANA_TEST_CHEFS_RIGHTS";

// The worker's body. It runs only when the test binary was started as a child, opens the database
// file the parent named and saves Chef's rights as Anna. It then prints "done" or "failed save"
// and closes the database.
TEST(RightsWithdrawingWorkstation, Worker)
{
    // In the normal run this test has nothing to do, because only the child started by
    // WithdrawRightsElsewhere has the worker's arguments.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the withdrawn rights tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // The save is made in Anna's name, so the change comes from a user other than the one whose
    // rights the parent's session holds.
    Session.UserName = S("Anna");
    const users::UserLookup chef = users::FindUser(S("Chef"));
    ASSERT_TRUE(chef.user);
    users::UserRecord changed = *chef.user;
    // The whole stored rights string is replaced by the one the parent passed in the environment;
    // nothing of Chef's old string is kept.
    changed.Berechtigungen = qEnvironmentVariable(kRightsVariable);
    const users::UserSaveResult saved =
        users::SaveUser(changed, QString(), false, users::ShownUserRecord(chef, *chef.user));
    // The printed word is the child's only report. The parent requires WaitForDone to return 1
    // before it goes on.
    std::cout << (saved.ok ? "done" : "failed save") << std::endl;
    // Closes the database so the parent continues on a file the child no longer holds.
    platform::db::CloseDatabase(0);
}

} // namespace

// Stores Anna with every character of the rights string set and the password "anna1", so the
// worker has a second administrator to act as.
void looptest::AddSecondUserAdministrator()
{
    users::UserRecord anna;
    anna.Name = S("Anna");
    anna.Kurz = S("AN");
    anna.Berechtigungen = S("11111111");
    ASSERT_TRUE(users::SaveUser(anna, S("anna1"), true).ok);
}

// Starts one worker on the same database file, passes `rights` through the environment variable
// and blocks until the worker is done. The stored row has therefore changed before the caller's
// next guarded action runs.
void looptest::WithdrawRightsElsewhere(const QString& file, const QString& rights)
{
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(S("RightsWithdrawingWorkstation.Worker"), file, 0,
                              {{QString::fromLatin1(kRightsVariable), rights}}));
    // One finished worker is required; a failed start or failed wait ends the calling test here.
    ASSERT_EQ(other.WaitForDone(), 1);
}

namespace {

// The roads' table reaches the fixture's helpers and its database.
class WithdrawnRightsTest : public LoopTest {
public:
    using LoopTest::db;
    // Besides the second administrator, this gives article A1 an EK of 60, which the export,
    // calculation and article tests read. It also adds customer K2, so the Delete-key road removes
    // a row other than K1 and "2 customers" means nothing was deleted.
    void SetUp() override
    {
        LoopTest::SetUp();
        AddSecondUserAdministrator();
        db->Execute(S("UPDATE Artikel SET EK = '60', VK = '100', ArtWG = 'WG1' WHERE Artikelnummer = 'A1'"));
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}});
    }
    // Runs the command through the loop and requires the expected window to be open afterwards.
    void Open(int command, int window)
    {
        loop::RunCommand(command);
        Run();
        ASSERT_TRUE(ui::WindowExists(window));
    }
    // By default every character of the stored string is zero.
    void WithdrawElsewhere(const QString& rights = S("00000000")) { WithdrawRightsElsewhere(db->file(), rights); }
    // Chef holds every right again, here and as stored.
    void GiveEveryRightBack()
    {
        db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11111111' WHERE Name = 'Chef'"));
        Restart(S("11111111"));
    }
    void StoreInvoice()
    {
        // The invoice is stored only once across the roads. The refused deletes leave it in place,
        // so the second invoice road finds it again.
        if (db->Count(S("Rechnung_Head")) > 0)
            return;
        // StoreDocument returns the number it stored; anything but "5" stops the test.
        ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::Invoice, .partner = S("K1"), .date = S("01.12.2026"),
                                              .number = S("5"), .user = S("Chef")},
                                             {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                               .price = S("10.00")}}),
                  S("5"));
    }
    // A purchase order, 7, of supplier L1.
    void StorePurchaseOrder()
    {
        // The supplier row must exist before its purchase order is stored.
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}});
        ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = S("L1"),
                                              .date = S("01.12.2026"), .number = S("7"), .user = S("Chef")},
                                             {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"),
                                               .price = S("10.00")}}),
                  S("7"));
    }
    // The InfoCenter's tab of `kind`; its list.
    static int ShowKindOnInfoCenter(DocumentKind kind)
    {
        // Tabs count from 1 in CanonicalKindOrder's order. A kind at index 0 gives tab 1, and a
        // kind at index 3 gives tab 4.
        const auto& order = CanonicalKindOrder();
        const int tab = 1 + static_cast<int>(std::find(order.begin(), order.end(), kind) - order.begin());
        scenario::ChooseTab(820, tab);
        Run();
        return KindInfo(kind).infoCenterList;
    }
    static void SelectInvoiceOnInfoCenter()
    {
        // Row 0 is the only invoice StoreInvoice ever stores.
        scenario::ClickListRow(ShowKindOnInfoCenter(DocumentKind::Invoice), 0);
        Run();
    }
    static void ExpectRefusal(const char* refusal)
    {
        // Compares the start of the last message; on failure every message shown is printed,
        // joined by " / ".
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(refusal)))
            << scenario::MessageTexts().join(S(" / ")).toStdString();
    }
    QString BackupFolder()
    {
        const QString folder = files.path() + S("/Sicherung/");
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    bool BackupMade() const { return QFile::exists(files.path() + S("/Sicherung/") + workspace::kBackupFileName); }

    // Temporary folder for backups, exports and the import file; it goes away with the fixture.
    QTemporaryDir files;
};

// One guarded action. `open` prepares the windows, `act` triggers the action, and `nothingDone`
// checks that nothing was written.
struct Road {
    const char* name;
    // What the user has open before the right goes.
    std::function<void(WithdrawnRightsTest&)> open;
    // The guarded action; `withdraw` takes the right away where the road
    // lets it go meanwhile (else it went before).
    std::function<void(WithdrawnRightsTest&, const std::function<void()>& withdraw)> act;
    // True when the withdrawal runs inside the road's own question; false when the loop withdraws
    // before `act`.
    bool goesWhileAsked;
    const char* refusal;
    std::function<bool(WithdrawnRightsTest&)> nothingDone;
};

// The table test matches these refusals at the end of the last message, while ExpectRefusal
// matches them at its start.
const char kNoSettings[] = "Sie haben keine Berechtigung für die Grundeinstellungen";
const char kNoVoid[] = "Sie haben keine Berechtigung zum Stornieren";
const char kNoMasterData[] = "Sie haben keine Berechtigung für die Stammdaten";
const char kNoPurchasePrices[] = "Sie haben keine Berechtigung für die Kalkulation (EK-Preise)";
const char kNoPurchasing[] = "Sie haben keine Berechtigung für den Einkauf";

const std::vector<Road>& Roads()
{
    // Built once on the first call and shared by every iteration of the table test.
    static const std::vector<Road> roads{
        {"backup from the menu", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest& t, const std::function<void()>&) {
             (void)t.BackupFolder();
             // The folder is made only so that a backup, if one were written, could be found.
             scenario::Answer(ui::ReplyOK); // refused before the folder is asked for
             loop::RunCommand(CmdBackupDatabase);
         },
         false, kNoSettings, [](WithdrawnRightsTest& t) { return !t.BackupMade(); }},
        {"backup at the program's end, the right gone while the folder is chosen", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest& t, const std::function<void()>& withdraw) {
             const QString folder = t.BackupFolder();
             // Yes answers the backup question at the program's end. Only then are the rights
             // withdrawn, before the folder is chosen, and the refusal message is answered with
             // OK.
             scenario::AnswerAfter(ui::ReplyYes, [withdraw, folder] {
                 withdraw();
                 scenario::AnswerFolder(folder);
                 scenario::Answer(ui::ReplyOK);
             });
             scenario::Command(CmdQuit);
         },
         true, kNoSettings,
         [](WithdrawnRightsTest& t) {
             // Clears the quit flag the quit command may have set, so the loop keeps running for
             // the following roads.
             UiState.QuitFlag = false;
             return !t.BackupMade();
         }},
        {"OK of the open options window",
         [](WithdrawnRightsTest& t) {
             t.Open(CmdOptions, OptionsWindowNo);
             // Before the click, the currency field on tab 7 holds an unsaved change.
             scenario::ChooseTab(options::OptionsTabs, 7);
             scenario::Type(options::CurrencyField, S("CHF"));
         },
         [](WithdrawnRightsTest&, const std::function<void()>&) {
             scenario::Answer(ui::ReplyOK);
             scenario::Click(options::OptionsOk);
         },
         false, kNoSettings,
         [](WithdrawnRightsTest& t) {
             // The refused OK leaves the stored currency at "Eur" and the options window open with
             // the unsaved change.
             return t.db->Value(S("SELECT Waehrung FROM Einstellungen")) == S("Eur") && ui::WindowExists(OptionsWindowNo);
         }},
        {"the options from the menu", [](WithdrawnRightsTest&) {},
         [](WithdrawnRightsTest&, const std::function<void()>&) {
             scenario::Answer(ui::ReplyOK);
             // Refused at the menu, the command opens no options window at all.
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
             // Yes answers the delete question and then withdraws the rights, so the guard must
             // read them after the question, not before it.
             scenario::AnswerAfter(ui::ReplyYes, withdraw); // "wirklich löschen?"
             scenario::Answer(ui::ReplyOK);
             scenario::Click(workspace::BtnDelete);
         },
         true, kNoVoid, [](WithdrawnRightsTest& t) { return t.db->Count(S("Rechnung_Head")) == 1; }},
        {"the Delete key on a customer, the right gone while it asks",
         [](WithdrawnRightsTest& t) {
             t.Open(CmdCustomerMaster, CustomerMasterWindowNo);
             // The row is found by K2's position in the first column, not assumed, because the
             // list's order is not fixed here.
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
    // All roads share one fixture, so each iteration first restores the rights and clears the
    // dialogs the previous road left behind.
    for (const Road& road : Roads()) {
        SCOPED_TRACE(road.name);
        GiveEveryRightBack();
        scenario::ClearDialogs();
        road.open(*this);
        Run();
        // The dialogs clear again after `open`, so only the answers queued by `act` remain for the
        // action.
        scenario::ClearDialogs();
        // Roads that withdraw inside their own question receive this; the rest ignore it.
        const auto withdraw = [this] { WithdrawElsewhere(); };
        if (!road.goesWhileAsked)
            WithdrawElsewhere();
        road.act(*this, withdraw);
        Run();
        EXPECT_TRUE(scenario::LastMessage().text.endsWith(QString::fromUtf8(road.refusal)))
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_TRUE(road.nothingDone(*this));
        // No queued answer is left over, so each expected question and the refusal appeared in the
        // expected order.
        EXPECT_EQ(scenario::DropLeftovers(), 0);
        // The session follows the stored rights.
        EXPECT_FALSE(HasRight(UserRight::RightVoid));
        // Windows left open by refused roads are closed, so the next road's Open starts from the
        // InfoCenter.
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
    // The first export, made while the right is still held, must succeed, so a later failure can
    // only come from the withdrawal.
    ASSERT_EQ(transfer::ExportTableToFile(0, S("Artikel"), {S("Artikelnummer"), S("EK")}, path, DataRights::OfSession())
                  .failure,
              transfer::ExportFailure::None);
    WithdrawElsewhere();
    EXPECT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    EXPECT_NE(transfer::ExportTableToFile(0, S("Artikel"), {S("Artikelnummer"), S("EK")}, path, DataRights::OfSession())
                  .failure,
              transfer::ExportFailure::None);
}

// The InfoCenter's delete of a note asks for "Storno" as stored.
TEST_F(WithdrawnRightsTest, TheDeleteOfANoteReadsTheVoidRightAsStored)
{
    // Rebuilds the date from year, month and day, so `today` carries only the date part of the
    // current moment.
    const platform::DateValue now = platform::CurrentDate();
    const platform::DateValue today =
        platform::MakeDate(platform::YearOf(now), platform::MonthOf(now), platform::DayOf(now));
    db->Insert(S("Notizen"), {{S("Nummer"), S("1")},
                              {S("Datum"), platform::FormatDateTime(S("%dd.%mm.%yyyy"), today)},
                              {S("NoteText"), S("eins")},
                              {S("Benutzer"), S("Chef")},
                              {S("Wiederholung"), S("Einmalig")},
                              {S("Status"), S("offen")}});
    for (const bool goesWhileAsked : {false, true}) {
        SCOPED_TRACE(goesWhileAsked ? "the right gone while it asks" : "the right gone before");
        GiveEveryRightBack();
        // The date is chosen twice, the second time for today, so the list shows today's note.
        scenario::ChooseValue(2840, platform::MakeDate(2000, 1, 1));
        scenario::ChooseValue(2840, today);
        Run();
        ASSERT_GE(scenario::Rows(2850), 1);
        scenario::ClickListRow(2850, 0);
        Run();
        scenario::ClearDialogs();
        if (goesWhileAsked)
            scenario::AnswerAfter(ui::ReplyYes, [this] { WithdrawElsewhere(); }); // "wirklich löschen?"
        else
            WithdrawElsewhere();
        // The OK is queued for the refusal; in the asking case it follows the Yes answer that
        // withdraws the rights.
        scenario::Answer(ui::ReplyOK);
        scenario::Click(workspace::BtnDelete);
        Run();
        ExpectRefusal(kNoVoid);
        EXPECT_EQ(db->Count(S("Notizen")), 1);
        EXPECT_EQ(scenario::DropLeftovers(), 0);
    }
}

// The calculation key (F10) opens the dialog of the purchase prices by
// "Kalkulation (EK-Preise)" as stored.
TEST_F(WithdrawnRightsTest, TheCalculationKeyReadsThePurchasePriceRightAsStored)
{
    int calculations = 0;
    // The seam replaces the calculation dialog with a counter, so an opened dialog shows as one
    // more call.
    loop::LoopSeams.RunCalculationDialog = [&](int, const QString&) { ++calculations; };
    loop::RunCommand(CmdCalculationKey);
    Run();
    ASSERT_EQ(calculations, 1);
    // This string takes away only the purchase-price reading, as the next line checks, while the
    // other rights stay.
    WithdrawElsewhere(S("11011111"));
    EXPECT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    loop::RunCommand(CmdCalculationKey);
    Run();
    EXPECT_EQ(calculations, 1);
    ExpectRefusal(kNoPurchasePrices);
    EXPECT_EQ(scenario::DropLeftovers(), 0);
    // Resets the seam so later tests get the real dialog.
    loop::LoopSeams.RunCalculationDialog = nullptr;
}

// The InfoCenter opens a purchase order by "Bestellwesen" as stored.
TEST_F(WithdrawnRightsTest, OpeningAPurchaseOrderReadsThePurchasingRightAsStored)
{
    StorePurchaseOrder();
    const int list = ShowKindOnInfoCenter(DocumentKind::PurchaseOrder);
    ASSERT_EQ(scenario::Rows(list), 1);
    scenario::ClickListRow(list, 0);
    Run();
    WithdrawElsewhere();
    // The purchase order's table is no longer readable for the session, yet the order stays
    // selected on the InfoCenter.
    EXPECT_FALSE(DataRights::OfSession().MayReadTable(S("Bestellung_Head")));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(workspace::BtnEdit);
    Run();
    EXPECT_FALSE(ui::WindowExists(KindInfo(DocumentKind::PurchaseOrder).deskWindow));
    ExpectRefusal(kNoPurchasing);
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

// The article window showed the purchase price while the user held
// "Kalkulation (EK-Preise)"; taken away on another workstation, its OK saves
// the rest but keeps the stored price, and says so.
TEST_F(WithdrawnRightsTest, AnArticleSavedAfterThePurchasePriceRightWentKeepsItsPrice)
{
    loop::RunCommand(CmdArticleMaster);
    Run();
    // Queued before the number is typed: A1 exists, and Yes lets the window load it for changing.
    scenario::Answer(ui::ReplyYes); // "Artikel bereits vorhanden ... ändern?"
    scenario::Type(masterdata::ArticleNumberField, S("A1"));
    // Moving focus away from the number field loads A1 into the window.
    ui::FocusControl(masterdata::ArticleDescriptionEditor);
    Run();
    ASSERT_EQ(scenario::Text(masterdata::ArticlePurchasePriceField), S("60.00"));
    WithdrawElsewhere(S("11011111"));
    ASSERT_FALSE(SessionMayRead(S("Artikel"), S("EK")));
    // The purchase price and the description are both changed, so the save must drop one change
    // and keep the other.
    scenario::Type(masterdata::ArticlePurchasePriceField, S("70"));
    ui::SetControlText(masterdata::ArticleDescriptionEditor, S("Schraube M4"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(masterdata::ArticleOk);
    Run();
    // EK keeps its stored 60 while the new description is saved.
    EXPECT_EQ(db->Value(S("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), S("60"));
    EXPECT_EQ(db->Value(S("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'A1'")), S("Schraube M4"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("A1 wurde geändert")))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    // One message reports the change and also carries the purchase-price refusal.
    EXPECT_TRUE(scenario::LastMessage().text.contains(QString::fromUtf8(kNoPurchasePrices)));
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

// The import's run reads "Grundeinstellungen" as stored, also when it goes
// while the run's question is open (the store reads it inside its
// transaction): the window, opened while the user held it, imports nothing.
TEST_F(WithdrawnRightsTest, AnImportReadsTheSettingsRightAsStored)
{
    const QString path = files.path() + S("/kunden.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A header line and one customer, K7, with Windows line ends.
        file.write("Kundennummer;Name1\r\nK7;Sieben\r\n");
    }
    // The count before any run; neither run may change it.
    const int customers = db->Count(S("Kunden"));
    for (const bool goesWhileAsked : {false, true}) {
        SCOPED_TRACE(goesWhileAsked ? "the right gone while it asks" : "the right gone before");
        GiveEveryRightBack();
        Open(CmdDataImport, DataImportWindowNo);
        // The table is picked by its entry text, because the combo's order is not fixed here.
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
        scenario::ClearDialogs();
        if (goesWhileAsked) {
            // The file answer is queued first, ahead of the question whose Yes withdraws the
            // rights.
            scenario::AnswerFile(path);
            scenario::AnswerAfter(ui::ReplyYes, [this] { WithdrawElsewhere(); }); // "Datenimport ... starten?"
        } else {
            WithdrawElsewhere();
        }
        scenario::Answer(ui::ReplyOK);
        scenario::Click(transfer::ImportRun);
        Run();
        EXPECT_EQ(db->Count(S("Kunden")), customers);
        ExpectRefusal(kNoSettings);
        EXPECT_EQ(scenario::DropLeftovers(), 0);
        // The import window is closed at the end of each pass, so the next pass's Open finds no
        // window already open.
        loop::CloseWindowAndShowInfoCenter(DataImportWindowNo);
    }
}

// "Liste exportieren" of the InfoCenter's purchase orders, still shown after
// "Bestellwesen" was taken away on another workstation, writes no file.
TEST_F(WithdrawnRightsTest, TheListExportOfPurchaseOrdersReadsThePurchasingRightAsStored)
{
    StorePurchaseOrder();
    const int list = ShowKindOnInfoCenter(DocumentKind::PurchaseOrder);
    ASSERT_EQ(scenario::Rows(list), 1);
    WithdrawElsewhere();
    scenario::ClearDialogs();
    // Right-clicking the row selects it as the context menu would, before the popup command
    // arrives.
    scenario::RightClickListRow(list, 0);
    Run();
    scenario::Answer(ui::ReplyOK);
    // The list's popup command, as its context menu sends it.
    loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdExportList, 0, InfoCenterWindowNo});
    Run();
    // The temporary folder holds no file, so the list export wrote nothing.
    EXPECT_TRUE(QDir(files.path()).entryList(QDir::Files).isEmpty());
    ExpectRefusal(kNoPurchasing);
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

} // namespace
