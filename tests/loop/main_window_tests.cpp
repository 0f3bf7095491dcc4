// The main window's menu by rights, keys, Esc, close boxes and program end.
#include "tests/loop/loop_fixture.h"

#include "app/loop/seams.h"
#include "app/masterdata/partner_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/shell.h"
#include "tests/support/os/file_modes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

// Reads the main menu's titles in their order, from index 0 up to the count the menu reports, so
// tests can compare them with one list.
QStringList MenuTitles()
{
    QStringList titles;
    for (int i = 0; i < ui::MenuTitleCount(MainMenuNo); ++i)
        titles << ui::MenuTitleText(MainMenuNo, i);
    return titles;
}

// Uses LoopTest's default rights "11111111", so every test starts from a session with all rights
// unless it calls Restart.
class MainWindowTest : public LoopTest {};

TEST_F(MainWindowTest, MenuTitlesAndItemsFollowRights)
{
    // With all rights there are 11 titles. Commands 4560 and 4561 are present, and item texts
    // carry their key after a tab.
    EXPECT_EQ(MenuTitles().size(), 11);
    EXPECT_TRUE(ui::MenuHasItem(MainMenuNo, 4560));
    EXPECT_TRUE(ui::MenuHasItem(MainMenuNo, 4561));
    EXPECT_EQ(ui::MenuItemText(MainMenuNo, 4513), QStringLiteral("Rechnung\tF4"));
    EXPECT_EQ(ui::MenuItemText(MainMenuNo, 4526), QStringLiteral("Artikel\tF6"));

    // Clearing the last four rights drops two titles and leaves the nine listed below. Items 4526,
    // 4582, 4560 and 4561 go, while 4514 stays.
    Restart(QStringLiteral("11110000"));
    EXPECT_EQ(MenuTitles(),
              (QStringList{QStringLiteral("Belegverwaltung"), QStringLiteral("Offene Posten"),
                           QStringLiteral("Auswertungen"), QStringLiteral("Einkauf"), QStringLiteral("Lager"),
                           QStringLiteral("Einstellungen"), QStringLiteral("Datenbank"), QStringLiteral("Exit"),
                           QStringLiteral("?")}));
    EXPECT_FALSE(ui::MenuHasItem(MainMenuNo, 4526));
    EXPECT_FALSE(ui::MenuHasItem(MainMenuNo, 4582));
    EXPECT_FALSE(ui::MenuHasItem(MainMenuNo, 4560));
    EXPECT_FALSE(ui::MenuHasItem(MainMenuNo, 4561));
    EXPECT_TRUE(ui::MenuHasItem(MainMenuNo, 4514));
}

TEST_F(MainWindowTest, StatusBarAndWorkingSize)
{
    // Part 0 of the status bar holds the version line and part 1 names the window in front.
    EXPECT_EQ(scenario::Status(MainStatusBar, 0), QStringLiteral("Vendrana Version 4.2.0"));
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("InfoCenter"));
    // On a 1024-wide screen the main window is 1014 wide, about 698 high (within one pixel), and
    // drawn unscaled.
    EXPECT_EQ(UiState.ScreenWidth, 1024);
    EXPECT_EQ(ui::WindowWidth(MainWindowNo), 1014);
    EXPECT_NEAR(ui::WindowHeight(MainWindowNo), 698, 1);
    EXPECT_DOUBLE_EQ(UiState.ScaleX, 1.0);
    EXPECT_DOUBLE_EQ(UiState.ScaleY, 1.0);

    // Each factor is 0.78125, which equals both 800/1024 and 600/768. This is what a chosen "800 x
    // 600" yields on a 1920 x 1080 screen.
    const WorkingSize small = WorkingSizeFor(QStringLiteral("800 x 600"), 1920, 1080, 1920, 1080);
    EXPECT_DOUBLE_EQ(LayoutFactor(small.width, 1024), 0.78125);
    EXPECT_DOUBLE_EQ(LayoutFactor(small.height, 768), 0.78125);
    // "Vollbild" maximises the window to the screen's 1920, whatever the last pair says.
    const WorkingSize full = WorkingSizeFor(QStringLiteral("Vollbild"), 1920, 1080, 800, 600);
    EXPECT_TRUE(full.maximised);
    EXPECT_EQ(full.width, 1920);
    // An unknown choice takes its width from the last pair, here 1600.
    EXPECT_EQ(WorkingSizeFor(QStringLiteral("anders"), 1920, 1080, 1600, 900).width, 1600);
}

// In the normal session the quit and backup items, 4599 and 4598, are enabled.
TEST_F(MainWindowTest, CommandsWithoutTheirWindowAreDisabled)
{
    EXPECT_FALSE(ui::MenuItemDisabled(MainMenuNo, 4599));
    EXPECT_FALSE(ui::MenuItemDisabled(MainMenuNo, 4598));
    // Without the modules that provide their windows (whichever of them are
    // built by now) the items are disabled.
    loop::ClearCommandActions();
    // With every action cleared, the refresh disables the items whose action is gone.
    RefreshMenuAvailability();
    EXPECT_TRUE(ui::MenuItemDisabled(MainMenuNo, 4526));
    EXPECT_TRUE(ui::MenuItemDisabled(MainMenuNo, 4514));
    // Registering an action through ActionCounter enables 4526 again without another refresh.
    ActionCounter article(4526);
    EXPECT_FALSE(ui::MenuItemDisabled(MainMenuNo, 4526));
    // Item 4514 becomes enabled once 4550 has an action, so its availability follows that
    // command's action.
    ActionCounter purchase(4550);
    EXPECT_FALSE(ui::MenuItemDisabled(MainMenuNo, 4514));
}

// Without the right of its menu title a function key opens and closes
// nothing; no box asks to be closed, but the status line says which right
// is missing.
TEST_F(MainWindowTest, FunctionKeyNeedsTheRightOfItsMenuTitle)
{
    // Each case gives the rights, the key, the command whose action the key would run, and the
    // status text expected in part 2.
    const struct {
        const char* rights;
        int key;
        int command;
        const char* said;
    } refused[] = {
        {"11110000", ui::KeyF6, 4526, "Sie haben keine Berechtigung für die Stammdaten"},
        {"11110000", ui::KeyF10, 4582, "Sie haben keine Berechtigung für die Touch-Kassa"},
        {"11110000", ui::KeyF11, 4586, "Sie haben keine Berechtigung für die Touch-Kassa"},
        {"10111111", ui::KeyF9, 4550, "Sie haben keine Berechtigung für den Einkauf"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.said);
        // Each case restarts with its own rights, so every case begins with a fresh main window
        // and InfoCenter.
        Restart(QString::fromUtf8(c.rights));
        ActionCounter action(c.command);
        scenario::Key(c.key);
        Run();
        EXPECT_EQ(action.count, 0);
        EXPECT_TRUE(ui::WindowExists(2)); // nothing was closed either
        EXPECT_EQ(scenario::Status(MainStatusBar, 2), QString::fromUtf8(c.said));
        // A refusal is told only in the status line and never in a message box.
        EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    }

    // Contrast case: with full rights F6 runs 4526 exactly once, after closing the InfoCenter.
    Restart(QStringLiteral("11111111"));
    ActionCounter article(4526);
    scenario::Key(ui::KeyF6);
    Run();
    EXPECT_EQ(article.count, 1);
    EXPECT_FALSE(ui::WindowExists(2)); // the InfoCenter was closed first
}

TEST_F(MainWindowTest, PurchaseKindsNeedPurchasingRightOnEveryRoad)
{
    // The second digit cleared in "10111111" refuses purchasing. The counters hold the actions
    // that 4514, 4515 and 4516 lead to.
    Restart(QStringLiteral("10111111"));
    ActionCounter order(4550);
    ActionCounter incoming(4555);
    ActionCounter inquiry(4556);
    for (int command : {4514, 4515, 4516, 4550, 4555, 4556})
        EXPECT_FALSE(ui::MenuHasItem(MainMenuNo, command)) << command;
    // None of the six commands, nor 109 or F9, reaches a purchase action when run directly past
    // the menu.
    for (int command : {4514, 4515, 4516, 4550, 4555, 4556, 109})
        loop::RunCommand(command);
    scenario::Key(ui::KeyF9);
    Run();
    EXPECT_EQ(order.count + incoming.count + inquiry.count, 0);
    // Tabs 6 to 8 are not there.
    EXPECT_EQ(ui::TabPageCount(820), 6);

    // With purchasing allowed the tab control has all 9 pages. Each new-document command then runs
    // its own action once.
    Restart(QStringLiteral("11111111"));
    EXPECT_EQ(ui::TabPageCount(820), 9);
    scenario::Command(4514);
    Run();
    scenario::Command(4515);
    Run();
    scenario::Command(4516);
    Run();
    EXPECT_EQ(order.count, 1);
    EXPECT_EQ(incoming.count, 1);
    EXPECT_EQ(inquiry.count, 1);
    // The last command run, 4516, leaves the document base at 9500.
    EXPECT_EQ(OpenDocument.CurrentDocBase, 9500);
}

TEST_F(MainWindowTest, NewDocumentCommandClosesFirstAndSetsKind)
{
    // Set beforehand so the test can see the new-document command reset it to 0.
    OpenDocument.EditExistingDoc = 1;
    int opened = 0;
    loop::RegisterCommandAction(4513, [&] {
        ++opened;
        ui::CreateNumberedWindow(25, 10, 10, 994, 648, QStringLiteral("Rechnung"), ui::ContentWindowStyle, 0);
        ui::CreateTextField(3020, 10, 10, 100, 20, QString());
        ui::AddKeyboardShortcut(25, ui::KeyEscape, 205);
        UiState.CurrentChildWindow = 25;
    });
    // Recomputes availability so 4513 counts its newly registered action.
    RefreshMenuAvailability();
    scenario::Command(4513);
    Run();
    EXPECT_EQ(opened, 1);
    // Command 4513 sets document base 3000, clears the edit flag and closes the InfoCenter before
    // its action runs.
    EXPECT_EQ(OpenDocument.CurrentDocBase, 3000);
    EXPECT_EQ(OpenDocument.EditExistingDoc, 0);
    EXPECT_FALSE(ui::WindowExists(2));
    EXPECT_TRUE(ui::WindowExists(25));

    // Esc closes the content window and brings the InfoCenter back.
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(25));
    EXPECT_TRUE(ui::WindowExists(2));
    EXPECT_EQ(UiState.CurrentChildWindow, 2);
    EXPECT_EQ(scenario::Status(MainStatusBar, 1), QStringLiteral("InfoCenter"));
}

TEST_F(MainWindowTest, CommandsMarkedOpenOverTheContentWindow)
{
    // Unlike F6 above, command 4572 runs its action while the InfoCenter stays open.
    ActionCounter stocktaking(4572);
    UiState.CurrentChildWindow = 2;
    loop::RunCommand(4572);
    EXPECT_EQ(stocktaking.count, 1);
    EXPECT_TRUE(ui::WindowExists(2));
}

TEST_F(MainWindowTest, NextFieldKeyWalksTheTabOrder)
{
    // Four fields, 5120 to 5123, sit 30 pixels apart. Tab and PageDown are bound to the two
    // next-field commands.
    ui::CreateNumberedWindow(3, 10, 10, 994, 648, QStringLiteral("Artikel"), ui::ContentWindowStyle, 0);
    for (int i = 0; i < 4; ++i)
        ui::CreateTextField(5120 + i, 10, 10 + 30 * i, 100, 20, QString());
    ui::AddKeyboardShortcut(3, ui::KeyTab, CmdNextField);
    ui::AddKeyboardShortcut(3, ui::KeyPageDown, CmdNextControlByPageDown);
    // The slot order is 5120, 5122, 5121, and 5123 has no slot. Tab follows the slots, not the
    // control numbers.
    ResetTabOrder();
    SetTabOrderSlot(1, 5120);
    SetTabOrderSlot(2, 5122);
    SetTabOrderSlot(3, 5121);
    ui::FocusControl(5120);
    // Lets the focus change be processed before the first key arrives.
    scenario::Pump();
    scenario::Key(ui::KeyTab);
    Run();
    EXPECT_EQ(scenario::Focused(), 5122);
    scenario::Key(ui::KeyTab);
    Run();
    EXPECT_EQ(scenario::Focused(), 5121);
    // At the last slot (5121) Tab leaves the focus where it is. PageDown instead moves to the next
    // control number, 5122.
    scenario::Key(ui::KeyTab); // last slot: stays
    Run();
    EXPECT_EQ(scenario::Focused(), 5121);
    scenario::Key(ui::KeyPageDown); // next number
    Run();
    EXPECT_EQ(scenario::Focused(), 5122);
}

// "?" > "Handbuch" opens the manual of the program folder through the
// desktop's opener (recorded here instead of started).
TEST_F(MainWindowTest, ManualOpensThePdfOfTheProgramFolder)
{
    EXPECT_FALSE(ui::MenuItemDisabled(MainMenuNo, 4562));
    QTemporaryDir program;
    // Points the program folder at an empty temporary folder so the manual starts out missing.
    AppEnvironment.ProgramFolder = program.path();
    const QString manual = program.path() + QStringLiteral("/Vendrana Handbuch.pdf");

    // Missing: said, nothing opened.
    ui::test::ClearShellOpenings();
    // The OK reply is queued before the command, for the box that reports the missing file.
    scenario::Answer(ui::ReplyOK);
    scenario::Command(4562);
    Run();
    EXPECT_TRUE(ui::test::ShellOpenings().empty());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Das Handbuch wurde nicht gefunden:\n\r") + manual);

    // The file only has to exist at the expected path. ClearDialogs then drops the earlier box so
    // that only this run's messages are checked.
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    scenario::ClearDialogs();
    scenario::Command(4562);
    Run();
    ASSERT_EQ(ui::test::ShellOpenings().size(), 1u);
    // The recorded opening is the file URL, fully encoded, so the space in "Vendrana Handbuch.pdf"
    // appears as %20.
    EXPECT_EQ(ui::test::ShellOpenings().front(), QUrl::fromLocalFile(manual).toString(QUrl::FullyEncoded));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    // The menu keeps working: the opener does not wait for the viewer.
    EXPECT_TRUE(ui::WindowExists(2));
}

TEST_F(MainWindowTest, CloseBoxOfADialogActsAsItsCancel)
{
    // Button 800 opens dialog 102. Its close box must close only that dialog and write no note
    // row.
    scenario::Click(800); // "Neu" on the notes tab: the note dialog
    Run();
    ASSERT_TRUE(ui::WindowExists(102));
    scenario::CloseBox(102);
    Run();
    EXPECT_FALSE(ui::WindowExists(102));
    EXPECT_EQ(UiState.QuitFlag, 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    EXPECT_TRUE(ui::WindowExists(2));
    EXPECT_EQ(db->Count(QStringLiteral("Notizen")), 0);
}

TEST_F(MainWindowTest, CloseBoxOfAContentWindowActsAsEsc)
{
    // A tool window with a title bar and system menu stands for a content window without a
    // registered cancel.
    ui::CreateNumberedWindow(40, 100, 100, 300, 200, QStringLiteral("Werkzeug"),
                             ui::WindowTitleBar | ui::WindowSystemMenu, 0);
    UiState.CurrentChildWindow = 40;
    scenario::CloseBox(40);
    Run();
    EXPECT_FALSE(ui::WindowExists(40));
    EXPECT_EQ(UiState.QuitFlag, 0);
    EXPECT_TRUE(ui::WindowExists(2));
}

TEST_F(MainWindowTest, CloseBoxOfTheMainWindowAsksForBackupAndEnds)
{
    int backups = 0;
    // The hook counts backups instead of running one. With No queued, the quit ends without a
    // backup.
    loop::SetBackupHook([&] { ++backups; });
    scenario::Answer(ui::ReplyNo);
    scenario::CloseBox(MainWindowNo);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Möchten Sie eine Datensicherung durchführen?"));
    EXPECT_EQ(UiState.QuitFlag, 1);
    EXPECT_EQ(backups, 0);
}

// The backup question offers a way back: Esc (and closing the box) answer
// Cancel, and the program stays open, whichever way the quit was asked for.
TEST_F(MainWindowTest, EscAtTheBackupQuestionKeepsTheProgramOpen)
{
    int backups = 0;
    loop::SetBackupHook([&] { ++backups; });
    // Three routes to the same quit: the main window's close box, the quit command and the End
    // key.
    const std::function<void()> quits[] = {
        [] { scenario::CloseBox(MainWindowNo); },
        [] { scenario::Command(CmdQuit); },
        [] { scenario::Key(ui::KeyEnd); },
    };
    for (const auto& quit : quits) {
        // Each route starts with no earlier boxes recorded and a Cancel reply queued.
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyCancel); // what Esc answers
        quit();
        Run();
        ASSERT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Möchten Sie eine Datensicherung durchführen?")});
        // The low four bits of the flags hold the button set. It must be Yes/No/Cancel so that Esc
        // has an answer.
        EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
        EXPECT_EQ(UiState.QuitFlag, 0);
        EXPECT_TRUE(ui::WindowExists(MainWindowNo));
    }
    EXPECT_EQ(backups, 0);
    // Then No still ends without a backup.
    scenario::Answer(ui::ReplyNo);
    scenario::Command(CmdQuit);
    Run();
    EXPECT_EQ(UiState.QuitFlag, 1);
    EXPECT_EQ(backups, 0);
}

TEST_F(MainWindowTest, QuitWithYesRunsTheBackup)
{
    int backups = 0;
    loop::SetBackupHook([&] { ++backups; });
    scenario::Answer(ui::ReplyYes);
    // Command 4599 with Yes runs the hook exactly once and then quits.
    scenario::Command(4599);
    Run();
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(UiState.QuitFlag, 1);
}

TEST_F(MainWindowTest, EndKeyQuitsToo)
{
    int backups = 0;
    loop::SetBackupHook([&] { ++backups; });
    scenario::Answer(ui::ReplyNo);
    scenario::Key(ui::KeyEnd);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Möchten Sie eine Datensicherung durchführen?"));
    EXPECT_EQ(UiState.QuitFlag, 1);
    EXPECT_EQ(backups, 0);
}

// While the user types a customer's name, End, Home and Delete edit the
// field: nothing is asked, the program goes on and the typed name stays.
// From a control that takes no typing End still ends the program.
TEST_F(MainWindowTest, EndWhileTypingMovesTheCaretAndQuitsOnlyFromElsewhere)
{
    int backups = 0;
    loop::SetBackupHook([&] { ++backups; });
    scenario::Command(CmdCustomerMaster);
    Run();
    ASSERT_TRUE(ui::WindowExists(CustomerMasterWindowNo));
    // After typing, the caret is set to position 0 so that End has somewhere to move.
    const int name = masterdata::CustomerName1Field;
    scenario::Type(name, QStringLiteral("Hubert Maier"));
    ui::SelectEditText(name, 0, 0);
    // Counted after the window is open, so only boxes caused by the keys below are compared.
    const auto messages = scenario::MessageTexts().size();
    scenario::Key(ui::KeyEnd);
    Run();
    // "Hubert Maier" has 12 characters, so End puts the caret at 12. Home then Delete removes the
    // "H".
    EXPECT_EQ(ui::EditCaretPosition(name), 12);
    scenario::Key(ui::KeyHome);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(ui::EditCaretPosition(name), 0);
    EXPECT_EQ(scenario::Text(name), QStringLiteral("ubert Maier"));
    EXPECT_EQ(scenario::MessageTexts().size(), messages) << "no backup question while typing";
    EXPECT_EQ(UiState.QuitFlag, 0);
    EXPECT_TRUE(ui::WindowExists(CustomerMasterWindowNo));

    // From the customer list End asks about the backup and ends the program.
    ui::FocusControl(masterdata::CustomerList);
    scenario::Answer(ui::ReplyNo);
    scenario::Key(ui::KeyEnd);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Möchten Sie eine Datensicherung durchführen?"));
    EXPECT_EQ(UiState.QuitFlag, 1);
    EXPECT_EQ(backups, 0);
}

TEST_F(MainWindowTest, BackupCopiesTheDatabaseFile)
{
    const testsupport::UsualUmask umask;
    QTemporaryDir target;
    // This row is inserted before the backup so the copy can be checked for it.
    db->Insert(QStringLiteral("Notizen"), {{QStringLiteral("Nummer"), QStringLiteral("77")}});
    // The folder answer ends in a slash. The copy is expected as backup_vendbase1.db inside it.
    scenario::AnswerFolder(target.path() + QStringLiteral("/"));
    scenario::Answer(ui::ReplyOK);
    scenario::Command(4598);
    Run();
    const QString copy = target.path() + QStringLiteral("/backup_vendbase1.db");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_EQ(testsupport::ModeBits(copy), testsupport::kOwnerAndGroupOnly);
    // The copy is a whole database with the committed rows.
    constexpr int kCopy = 950;
    ASSERT_TRUE(platform::db::OpenDatabase(kCopy, copy)) << platform::db::LastDatabaseError(kCopy).toStdString();
    // SQLite's integrity_check answers "ok" only for a sound file.
    EXPECT_EQ(platform::db::QueryValue(kCopy, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(platform::db::QueryValue(kCopy, QStringLiteral("SELECT Nummer FROM Notizen")), QStringLiteral("77"));
    platform::db::CloseDatabase(kCopy);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Daten wurden auf ")));
    EXPECT_TRUE(scenario::LastMessage().text.endsWith(QStringLiteral(" erfolgreich gesichert")));
    // The program goes on with its database.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Nummer FROM Notizen")), QStringLiteral("77"));
    EXPECT_EQ(UiState.QuitFlag, 0);

    // A folder that cannot take the copy: reported with its place number,
    // and the program goes on with its database.
    scenario::ClearDialogs();
    // The subfolder "fehlt" is never created, so the copy cannot be written. The report runs
    // straight into its place number and an underscore.
    const QString missing = target.path() + QStringLiteral("/fehlt/");
    scenario::AnswerFolder(missing);
    scenario::Answer(ui::ReplyOK);
    scenario::Command(4598);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("ACHTUNG: Datensicherung auf ") + missing
                                                        + QStringLiteral(" fehlgeschlagen22619_")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(platform::db::IsDatabaseOpen(0));
    EXPECT_EQ(platform::db::QueryValue(0, QStringLiteral("SELECT Nummer FROM Notizen")), QStringLiteral("77"));

    // Cancelling the folder dialog does nothing.
    scenario::ClearDialogs();
    // An empty folder answer stands for a cancelled dialog and must produce no box at all.
    scenario::AnswerFolder(QString());
    scenario::Command(4598);
    Run();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(MainWindowTest, CalculationAndSearchKeysNeedTheirFields)
{
    int articleSearches = 0;
    int customerSearches = 0;
    int customerTarget = 0;
    // The seams replace both search dialogs with lambdas that count calls and record the target
    // field.
    loop::LoopSeams.RunArticleSearchDialog = [&](int) { ++articleSearches; };
    loop::LoopSeams.RunCustomerSearchDialog = [&](int target) {
        ++customerSearches;
        customerTarget = target;
    };
    // Window 56 has two fields, 1220 and 1221. Only 1220 is expected to start a search.
    ui::CreateNumberedWindow(56, 10, 10, 994, 648, QStringLiteral("Auswertung"), ui::ContentWindowStyle, 0);
    ui::CreateTextField(1220, 10, 10, 100, 20, QString());
    ui::CreateTextField(1221, 10, 40, 100, 20, QString());
    ui::FocusControl(1221);
    scenario::Pump();
    // RunCommand acts at once, so the counters can be read without running the loop.
    loop::RunCommand(223);
    loop::RunCommand(224);
    EXPECT_EQ(articleSearches + customerSearches, 0);
    ui::FocusControl(1220);
    scenario::Pump();
    loop::RunCommand(224);
    EXPECT_EQ(customerSearches, 1);
    EXPECT_EQ(customerTarget, 1220);
    // Resets the seams so the lambdas, which capture this test's locals, do not outlive it.
    loop::LoopSeams = {};
}

} // namespace
