// The options and user management windows driven through the program's
// loop: menu commands, real clicks and keys, the rights that guard them, the
// receipt logo copy, the till customer search and the Delete key on users.
#include "tests/loop/loop_fixture.h"

#include "app/shell/commands.h"
#include "app/shell/data_import_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/options_window.h"
#include "app/shell/user_management_window.h"
#include "app/shell/window_numbers.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

class SettingsWindowsTest : public LoopTest {
protected:
    // The options window lists the print layer's queues: the hook's one
    // simulated queue, not the machine's.
    platform::print::testing::PrintTestHook printers_;

    void Open(int command, int window)
    {
        loop::RunCommand(command);
        scenario::Pump();
        ASSERT_TRUE(ui::WindowExists(window));
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    QString Stored(const char* column)
    {
        return db->Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Einstellungen"));
    }
};

TEST_F(SettingsWindowsTest, OptionsOpenFromTheMenuCancelDiscardsOkStoresAndCloses)
{
    Open(CmdOptions, OptionsWindowNo);
    EXPECT_EQ(UiState.CurrentChildWindow, int(OptionsWindowNo));
    scenario::ChooseTab(options::OptionsTabs, 7);
    scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
    Press(options::OptionsCancel);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_NE(UiState.CurrentChildWindow, int(OptionsWindowNo));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));

    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 3);
    scenario::Type(options::FeeField, QStringLiteral("3,5"));
    scenario::ChooseTab(options::OptionsTabs, 1);
    scenario::ChooseValue(options::LeftMarginSlider, 14);
    Run();
    EXPECT_EQ(scenario::Text(options::LeftMarginLabel), QStringLiteral("Seitenrand links justieren: +4 mm"));
    scenario::ChooseValue(options::LogoZoomSliderControl, 0);
    Run();
    EXPECT_EQ(scenario::Text(options::LogoZoomLabelControl), QStringLiteral("Firmenlogo skalieren: 25 %"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("Mahnspesen"), QStringLiteral("3.5"));
    EXPECT_EQ(Stored("Seitenrand"), QStringLiteral("4"));
    EXPECT_EQ(Stored("Logo_Zoom"), QStringLiteral("25"));
    EXPECT_EQ(Settings.MarginLeft, 4);
}

TEST_F(SettingsWindowsTest, CounterBoxClickAsksAndTheLabelListEditsItsRow)
{
    Open(CmdOptions, OptionsWindowNo);
    scenario::Answer(ui::ReplyYes);
    Press(options::InvoiceCounterBox);
    EXPECT_EQ(scenario::Text(options::InvoiceCounter), QStringLiteral("Inaktiv"));
    EXPECT_FALSE(scenario::Enabled(options::InvoiceCounter));

    scenario::ChooseTab(options::OptionsTabs, 2);
    scenario::ClickListRow(options::PrintedLabelList, 2);
    Run();
    const QString key = scenario::Cell(options::PrintedLabelList, 2, 0);
    EXPECT_EQ(scenario::Text(options::PrintedLabelField), scenario::Cell(options::PrintedLabelList, 2, 1));
    scenario::Type(options::PrintedLabelField, QStringLiteral("Anders"));
    Run();
    EXPECT_EQ(scenario::Cell(options::PrintedLabelList, 2, 1), QStringLiteral("Anders"));
    Press(options::OptionsOk);
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("Inaktiv"));
    EXPECT_EQ(db->Value(QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = ?"), {key}), QStringLiteral("Anders"));
}

TEST_F(SettingsWindowsTest, ReceiptLogoIsCopiedIntoTheDataFolder)
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.path() + QStringLiteral("/bon.bmp");
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(source, "BMP"));
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    scenario::AnswerFile(source);
    Press(options::ReceiptLogoButton);
    EXPECT_EQ(scenario::Text(options::ReceiptLogoField), QStringLiteral("bon.bmp"));
    EXPECT_TRUE(QFile::exists(db->folder() + QStringLiteral("Anwenderdaten/bon.bmp")));
    const QImage shown = ui::PictureImage(static_cast<int>(scenario::State(options::ReceiptLogoBoxControl)));
    EXPECT_EQ(shown.width(), 200);
    EXPECT_EQ(shown.height(), 200);
    // A cancelled dialog keeps the logo.
    scenario::AnswerFile(QString());
    Press(options::ReceiptLogoButton);
    EXPECT_EQ(scenario::Text(options::ReceiptLogoField), QStringLiteral("bon.bmp"));
    Press(options::OptionsOk);
    EXPECT_EQ(Stored("Bonlogo"), QStringLiteral("bon.bmp"));
}

TEST_F(SettingsWindowsTest, AnUnknownTillCustomerOpensTheCustomerSearch)
{
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    // A known number (typed in lower case) stays as typed.
    scenario::Type(options::TillCustomerField, QStringLiteral("k1"));
    ui::FocusControl(options::FirstHeaderLine);
    Run();
    EXPECT_FALSE(ui::WindowExists(CustomerSearchWindowNo));
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("k1"));

    bool searched = false;
    scenario::Type(options::TillCustomerField, QStringLiteral("K999"));
    ui::FocusControl(options::FirstHeaderLine);
    scenario::WhenWaiting([&searched] {
        searched = ui::WindowExists(CustomerSearchWindowNo);
        scenario::CloseBox(CustomerSearchWindowNo);
    });
    Run();
    EXPECT_TRUE(searched);
}

TEST_F(SettingsWindowsTest, UsersAreCreatedThroughTheWindow)
{
    Open(CmdUserManagement, UserManagementWindowNo);
    scenario::Type(users::UserNameField, QStringLiteral("Lager"));
    ui::FocusControl(users::SalespersonBox); // the other fields open only now
    Run();
    EXPECT_TRUE(scenario::Enabled(users::PasswordField));
    scenario::Type(users::KurzField, QStringLiteral("LG"));
    scenario::Type(users::PasswordField, QStringLiteral("Kiste"));
    scenario::Click(users::FirstRightBox + 6); // no user administration
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(db->Value(QStringLiteral("select Berechtigungen from Benutzer where Name = 'Lager'")),
              QStringLiteral("11111101"));
    EXPECT_EQ(scenario::Rows(users::UserList), 2);
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(UserManagementWindowNo));
}

TEST_F(SettingsWindowsTest, WithoutTheUserRightNothingIsSaved)
{
    Restart(QStringLiteral("11111101"));
    // The menu command is refused; a window opened otherwise refuses the save.
    loop::RunCommand(CmdUserManagement);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(UserManagementWindowNo));
    users::OpenUserManagementWindow();
    scenario::Pump();
    ui::SetControlText(users::UserNameField, QStringLiteral("Heimlich"));
    users::LookUpTypedName(); // straight call: the form opens
    ui::SetControlText(users::KurzField, QStringLiteral("HM"));
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung"));
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 1);
}

TEST_F(SettingsWindowsTest, WithoutTheSettingsRightOptionsAreNotSaved)
{
    Restart(QStringLiteral("11111011"));
    loop::RunCommand(CmdOptions);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    options::OpenOptionsWindow();
    scenario::Pump();
    ui::SetControlText(options::CurrencyField, QStringLiteral("CHF"));
    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung für die Grundeinstellungen"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
}

// Importing needs the right for the basic settings: without it the menu has
// no "Datenimport", the command opens nothing, and a run reached another way
// is refused before any file is asked for.
TEST_F(SettingsWindowsTest, WithoutTheSettingsRightNothingIsImported)
{
    Restart(QStringLiteral("11111011"));
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(CmdDataImport));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(CmdDataExport));
    loop::RunCommand(CmdDataImport);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(DataImportWindowNo));
    transfer::OpenDataImportWindow();
    EXPECT_FALSE(ui::WindowExists(DataImportWindowNo));

    Restart(QStringLiteral("11111111"));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(CmdDataImport));
    Open(CmdDataImport, DataImportWindowNo);
    for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
        if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Artikel"))
            ui::SetControlState(transfer::ImportTable, i);
    transfer::ShowImportTableFields();
    // The rights change under the open window (another user at the till).
    SetRights(QStringLiteral("11111011"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(transfer::RunImport());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für den Datenimport")});
    EXPECT_EQ(scenario::Rows(transfer::ImportStatusList), 0);
}

TEST_F(SettingsWindowsTest, DeleteKeyKeepsTheLastUserAdministrator)
{
    // "Zweite" is logged in with a session that still holds right 7, while
    // the table says only "Chef" administers users.
    ASSERT_TRUE(db->Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Zweite")},
                                                        {QStringLiteral("Kurz"), QStringLiteral("ZW")},
                                                        {QStringLiteral("Berechtigungen"), QStringLiteral("11111100")}}));
    Session.UserName = QStringLiteral("Zweite");
    Open(CmdUserManagement, UserManagementWindowNo);
    ASSERT_EQ(scenario::Rows(users::UserList), 2);
    scenario::ClickListRow(users::UserList, 0); // Chef
    Run();
    scenario::Answer(ui::ReplyYes); // "Wollen Sie Benutzer Chef wirklich löschen?"
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 2);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Mindestens ein Benutzer")));
    EXPECT_EQ(scenario::Rows(users::UserList), 2);

    // Another user without the right can go.
    scenario::ClickListRow(users::UserList, 1);
    Run();
    scenario::Answer(ui::ReplyYes);
    Session.UserName = QStringLiteral("Chef");
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 1);
    EXPECT_EQ(scenario::Rows(users::UserList), 1);
}

} // namespace
