/*
 * Tests drive the login dialog through scripted user actions against a prepared program database
 * and check what each login leaves behind. Each test first queues its steps: typed text, clicks,
 * keys and answers to message boxes. It then calls RunLoginDialog, which runs the dialog and
 * returns whether someone logged in. Afterwards the test reads the global Session, the message
 * texts the scenario recorded, and the LogList rows in inst_'s database. Tests that loop clear the
 * recorded dialogs, destroy open windows and reset Session between rounds, so that one round's
 * state never reaches the next.
 */
#include "app/base/windows/shell.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/user_management_store.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/scenario.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;
using shelltest::QueueLogin;
using testsupport::kTestUserName;
using testsupport::kTestUserPassword;

// Adds a helper that writes user rows straight into the Benutzer table. Whatever text is passed as
// the password is stored as given, so a test can plant a clear-text password, a hash or an empty
// text.
class LoginTest : public shelltest::ProgramDatabaseTest {
protected:

    // The rights text is a string of digits, and languageFile is null unless given. Because
    // ASSERT_TRUE sits in a void helper, a failed insert returns only from the helper, and the
    // calling test keeps running.
    void AddUser(const QString& name, const QString& password, const QString& shortName, const QString& rights,
                 const QString& languageFile = QString())
    {
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Benutzer"),
                                      {{QStringLiteral("Name"), name},
                                       {QStringLiteral("Passwort"), password},
                                       {QStringLiteral("Kurz"), shortName},
                                       {QStringLiteral("Berechtigungen"), rights},
                                       {QStringLiteral("Sprachdatei"), languageFile}}));
    }

    // No typed password may ever reach the log.
    void ExpectNoSecretInLog(const QString& secret) { EXPECT_FALSE(inst_.LogContains(secret)) << secret.toStdString(); }
};

// The default test user logs in, and the test checks the rights, settings, labels and window
// cleanup that follow.
TEST_F(LoginTest, SuccessfulLoginLoadsSessionAndSettings)
{
    // The splash window is opened first, so the test can check that a successful login closes it
    // together with the login window.
    OpenSplashWindow();
    QueueLogin(kTestUserName, kTestUserPassword);
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, kTestUserName);
    // Rights are indexed from 1 to 8, and slot 0 is never set (see RightsTextDigits below), so
    // only indices 1 through 8 are checked.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Session.Rights[static_cast<std::size_t>(i)], 1) << i;
    EXPECT_TRUE(HasRight(UserRight::RightTouchTill));
    // A successful login writes no LogList row; only failures and messages do.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Bezeichnungen")), 1); // settings and labels loaded
    EXPECT_EQ(DocLabels.DocLabel[4], QStringLiteral("Rechnung"));
    EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
    EXPECT_FALSE(ui::WindowExists(SplashWindowNo));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    // The stored form stays a hash.
    EXPECT_TRUE(platform::crypto::IsPasswordHash(
        inst_.db().Value(QStringLiteral("select Passwort from Benutzer where Name = ?"), {kTestUserName})));
}

// A wrong password clears the password field and puts the focus there again. The attempt is logged
// with the error text only.
TEST_F(LoginTest, WrongPasswordIsLoggedWithoutThePassword)
{
    QueueLogin(kTestUserName, QStringLiteral("falsch123"));
    // This answers the "Falsches Passwort" box. Without it, the scripted dialog would have no
    // reply queued.
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] {
        EXPECT_TRUE(scenario::Text(LoginPasswordField, LoginWindowNo).isEmpty());
        EXPECT_EQ(scenario::Focused(), LoginPasswordField);
    });
    // After the failed attempt, cancelling is the only way left for RunLoginDialog to return, and
    // it returns false.
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Falsches Passwort")});
    EXPECT_TRUE(Session.UserName.isEmpty());
    const auto rows = inst_.db().Rows(QStringLiteral("select User, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    // The User column is empty because no session exists yet when the failure is logged.
    EXPECT_TRUE(rows[0][0].second.isEmpty());
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Falsches Passwort"));
    ExpectNoSecretInLog(QStringLiteral("falsch123"));
}

// The name is looked up when the name field is left, not only when the login button is pressed.
TEST_F(LoginTest, UnknownNameIsRefusedAndNeverLogsIn)
{
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, QStringLiteral("Niemand"), LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    // Clicking OK first moves the focus out of the name field, and that triggers the look-up and
    // its single message.
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); }); // name field leaves first
    scenario::WhenWaiting([] {
        EXPECT_TRUE(scenario::Text(LoginNameField, LoginWindowNo).isEmpty());
        // Once the refused name has been cleared, a second click sends no message, so exactly one
        // text is recorded.
        scenario::Click(LoginOkButton, LoginWindowNo); // empty name: nothing happens
    });
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});

    // Whatever the typed password, an unknown name or a user without short
    // name never matches (also an empty password against an empty row).
    AddUser(QStringLiteral("Leer"), QString(), QString(), QStringLiteral("11111111"));
    // The user "Leer" is stored with an empty password and no short name. Even an empty typed
    // password must not match it.
    EXPECT_FALSE(PasswordMatches(LookUpLoginUser(QStringLiteral("Niemand"), true, PlaceUserLookup), QString()));
    EXPECT_FALSE(PasswordMatches(LookUpLoginUser(QStringLiteral("Leer"), true, PlaceUserLookup), QString()));
}

// A row without a short name is refused with the same text as a name that does not exist.
TEST_F(LoginTest, UserWithoutShortNameCannotLogIn)
{
    AddUser(QStringLiteral("Ohne"), QStringLiteral("pw"), QString(), QStringLiteral("11111111"));
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, QStringLiteral("Ohne"), LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    // Clicking into the password field leaves the name field, and that alone triggers the refusal.
    scenario::WhenWaiting([] { scenario::Click(LoginPasswordField, LoginWindowNo); });
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
}

// A clear-text password that matches is replaced by a hash during login, without logging anything.
TEST_F(LoginTest, OldClearTextPasswordIsUpgradedToAHash)
{
    AddUser(QStringLiteral("Alt"), QStringLiteral("alt"), QStringLiteral("AL"), QStringLiteral("10100"));
    QueueLogin(QStringLiteral("Alt"), QStringLiteral("alt"));
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, QStringLiteral("Alt"));
    // The rights text "10100" is shorter than eight digits. Digit positions 1 and 3 give rights 1
    // and 3, and every missing digit counts as 0.
    const std::array<int, 9> expected{0, 1, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(Session.Rights, expected);
    const QString stored =
        inst_.db().Value(QStringLiteral("select Passwort from Benutzer where Name = ?"), {QStringLiteral("Alt")});
    EXPECT_TRUE(platform::crypto::IsPasswordHash(stored));
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("alt"), stored));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
}

// First round: no service password is set, so the reserved name is looked up like any user and is
// unknown.
TEST_F(LoginTest, ServiceLoginNeedsTheInstallationSetting)
{
    // Without the setting the reserved name is a name like any other.
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, ServiceLoginName, LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(LoginPasswordField, LoginWindowNo); });
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
    // The recorded messages are cleared, so the second round's single message can be checked on
    // its own.
    scenario::ClearDialogs();

    ASSERT_TRUE(SetServiceLoginPassword(QStringLiteral("Wartung!")));
    // A wrong service password is refused like any other.
    QueueLogin(ServiceLoginName, QStringLiteral("wartung"));
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Type(LoginPasswordField, QStringLiteral("Wartung!"), LoginWindowNo); });
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Falsches Passwort")});
    EXPECT_EQ(Session.UserName, ServiceLoginName);
    // The service login gets rights 1 to 7 but not 8, and no language file.
    const std::array<int, 9> expected{0, 1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(Session.Rights, expected);
    EXPECT_TRUE(Session.LanguageFile.isEmpty());
    ExpectNoSecretInLog(QStringLiteral("Wartung!"));
    ExpectNoSecretInLog(QStringLiteral("wartung"));
}

// Once a Benutzer row carries the reserved name, the service password stops working for it. Only
// that row's own password matches.
TEST_F(LoginTest, ARealAdministratorRowIsAnOrdinaryUser)
{
    ASSERT_TRUE(SetServiceLoginPassword(QStringLiteral("Wartung!")));
    AddUser(ServiceLoginName, platform::crypto::HashPassword(QStringLiteral("eigenes")), QStringLiteral("AD"),
            QStringLiteral("00000001"));
    const LoginUser user = LookUpLoginUser(ServiceLoginName, true, PlaceUserLookup);
    EXPECT_FALSE(user.serviceLogin);
    EXPECT_FALSE(PasswordMatches(user, QStringLiteral("Wartung!")));
    EXPECT_TRUE(PasswordMatches(user, QStringLiteral("eigenes")));
}

// A double click in the user list fills the name and focuses the password field, and Return then
// logs in.
TEST_F(LoginTest, DoubleClickTakesTheNameAndReturnLogsIn)
{
    // The company line is built as "Name1 Name2 Land-PLZ Ort", for example "Muster GmbH Filiale
    // AT-1010 Wien".
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("update Firmenstamm set Name1 = ?, Name2 = ?, Land = ?, PLZ = ?, Ort = ?"),
                                   {QStringLiteral("Muster GmbH"), QStringLiteral("Filiale"), QStringLiteral("AT"),
                                    QStringLiteral("1010"), QStringLiteral("Wien")}));
    AddUser(QStringLiteral("Berta"), platform::crypto::HashPassword(QStringLiteral("b")), QStringLiteral("AA"),
            QStringLiteral("1"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(LoginCompanyLine, LoginWindowNo), QStringLiteral("Muster GmbH Filiale AT-1010 Wien"));
        // Ordered by short name: "AA" before "CH".
        ASSERT_EQ(scenario::Rows(LoginUserList, LoginWindowNo), 2);
        EXPECT_EQ(scenario::Row(LoginUserList, 0, LoginWindowNo),
                  (QStringList{QStringLiteral("AA"), QStringLiteral("Berta")}));
        // Row 1 is the default test user, whose short name "CH" sorts after "AA".
        scenario::DoubleClickListRow(LoginUserList, 1, LoginWindowNo);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(LoginNameField, LoginWindowNo), kTestUserName);
        EXPECT_EQ(scenario::Focused(), LoginPasswordField);
        scenario::TypeKeys(kTestUserPassword);
    });
    scenario::WhenWaiting([] { scenario::Key(ui::KeyReturn); });
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, kTestUserName);
    // A successful login also loads the company data that was changed at the top of the test.
    EXPECT_EQ(CompanyData.Name1, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(CompanyData.Ort, QStringLiteral("Wien"));
}

// Closing the window ends the dialog with no login and no message.
TEST_F(LoginTest, CloseBoxEndsTheLogin)
{
    scenario::WhenWaiting([] { scenario::CloseBox(LoginWindowNo); });
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// The looked-up user's language file is used for the password message even though the login fails,
// and Session keeps that file afterwards.
TEST_F(LoginTest, MessagesFollowTheLookedUpUsersLanguage)
{
    // The line maps the German message key to its French text.
    inst_.WriteDataFile(QStringLiteral("fr.prefs"), "Falsches Passwort = Mot de passe incorrect\n");
    AddUser(QStringLiteral("Franz"), platform::crypto::HashPassword(QStringLiteral("f")), QStringLiteral("FR"),
            QStringLiteral("11111111"), QStringLiteral("fr.prefs"));
    QueueLogin(QStringLiteral("Franz"), QStringLiteral("x"));
    scenario::Answer(ui::ReplyOK);
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Mot de passe incorrect")});
    EXPECT_EQ(Session.LanguageFile, QStringLiteral("fr.prefs"));
}

// The road through the list: a double click takes the user and puts the
// focus into the password field; Return there logs in also when nothing is
// typed, so a user whose password is empty can log in. An empty typed
// password never passes for another one.
// Users brought in by the data import have no password at all (the import
// never carries passwords): they cannot log in, with an empty password or
// any other, until an administrator sets one. A password deliberately left
// empty in the user management stays a password that works.
TEST_F(LoginTest, UserWhosePasswordWasNeverSetCannotLogInUntilOneIsSet)
{
    // The import columns leave out Passwort, so the imported user starts without a password.
    const QStringList columns = {QStringLiteral("Name"), QStringLiteral("Kurz"), QStringLiteral("Berechtigungen")};
    const transfer::ImportRows records(std::vector<QStringList>{
        {QStringLiteral("Importiert"), QStringLiteral("IM"), QStringLiteral("11111111")}});
    ASSERT_TRUE(transfer::ImportRecords(0, QStringLiteral("Benutzer"), columns, records, DataRights::Every()).ok);
    // A user saved with an empty password before the user window refused
    // one: the window stored an empty text.
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Leer")},
                                                               {QStringLiteral("Kurz"), QStringLiteral("LE")},
                                                               {QStringLiteral("Berechtigungen"), QStringLiteral("1")},
                                                               {QStringLiteral("Passwort"), QStringLiteral("")}}));

    // Both an empty and a non-empty typed password get the same "no password set" message, and
    // neither logs in.
    for (const QString& typed : {QString(), QStringLiteral("irgendwas")}) {
        SCOPED_TRACE(typed.toStdString());
        scenario::ClearDialogs();
        QueueLogin(QStringLiteral("Importiert"), typed);
        scenario::Answer(ui::ReplyOK);
        shelltest::QueueLoginCancel();
        EXPECT_FALSE(RunLoginDialog());
        EXPECT_EQ(scenario::MessageTexts(), QStringList{NoPasswordSetText});
        EXPECT_TRUE(Session.UserName.isEmpty());
        // Windows left over from the cancelled round are destroyed, so the next round builds a
        // fresh dialog.
        for (int window : ui::OpenWindowNumbers())
            ui::DestroyNumberedWindow(window);
    }

    // The deliberately empty password logs in.
    scenario::ClearDialogs();
    // A row whose Passwort holds an empty text accepts an empty typed password.
    QueueLogin(QStringLiteral("Leer"), QString());
    EXPECT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, QStringLiteral("Leer"));
    // Session is reset so the next login's user name is checked from empty.
    Session = SessionRecord{};

    // Once an administrator has set a password, it is the one that works.
    const users::UserLookup importiert = users::FindUser(QStringLiteral("Importiert"));
    ASSERT_TRUE(importiert.user);
    // Saving the user with "neu123" through the user management gives the imported user a working
    // password.
    ASSERT_TRUE(users::SaveUser(*importiert.user, QStringLiteral("neu123"), false,
                                users::ShownUserRecord(importiert, *importiert.user))
                    .ok);
    scenario::ClearDialogs();
    QueueLogin(QStringLiteral("Importiert"), QStringLiteral("neu123"));
    EXPECT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, QStringLiteral("Importiert"));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// Each case plants a different stored password for "Leer". Return is then pressed in the focused
// password field with nothing typed.
TEST_F(LoginTest, DoubleClickRoadWithAnEmptyPassword)
{
    struct Case {
        const char* name;
        QString stored;   // Benutzer.Passwort
        bool logsIn;
    };
    const std::vector<Case> cases{
        {"hash of the empty password", platform::crypto::HashPassword(QString()), true},
        {"empty password of an earlier installation", QString(), true},
        {"another password", platform::crypto::HashPassword(QStringLiteral("x")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old row is deleted first, so each round sees exactly one "Leer" row.
        ASSERT_TRUE(inst_.db().Execute(QStringLiteral("delete from Benutzer where Name = ?"), {QStringLiteral("Leer")}));
        AddUser(QStringLiteral("Leer"), c.stored, QStringLiteral("LE"), QStringLiteral("1"));
        scenario::ClearDialogs();
        // Rows ordered by short name: "CH" (Chef), then "LE".
        scenario::WhenWaiting([] { scenario::DoubleClickListRow(LoginUserList, 1, LoginWindowNo); });
        scenario::WhenWaiting([] {
            EXPECT_EQ(scenario::Text(LoginNameField, LoginWindowNo), QStringLiteral("Leer"));
            EXPECT_EQ(scenario::Focused(), LoginPasswordField);
            scenario::Key(ui::KeyReturn);
        });
        // Only the refused case shows a box and so needs an answer. It also needs a cancel to end
        // the dialog.
        if (!c.logsIn) {
            scenario::Answer(ui::ReplyOK);
            shelltest::QueueLoginCancel();
        }
        EXPECT_EQ(RunLoginDialog(), c.logsIn);
        EXPECT_EQ(Session.UserName, c.logsIn ? QStringLiteral("Leer") : QString());
        EXPECT_EQ(scenario::MessageTexts(),
                  c.logsIn ? QStringList() : QStringList{QStringLiteral("Falsches Passwort")});
        // Windows and Session are cleared so the next case starts from a fresh dialog.
        for (int window : ui::OpenWindowNumbers())
            ui::DestroyNumberedWindow(window);
        Session = SessionRecord{};
    }
}

// Return pressed again while "Falsches Passwort" is shown answers the message
// box: one typed password gives one message and one log row, and Return is
// no login button any more until the password field is used again.
TEST_F(LoginTest, ReturnWhileTheWrongPasswordMessageIsShownIsNoSecondAttempt)
{
    // A real message box is used here so that a physical Return key reaches it. The counters
    // record how many boxes appeared and how many Returns they took.
    int boxes = 0;
    int returnsAtBox = 0;
    // The timer polls every 20 ms for an active modal QMessageBox while real dialogs are switched
    // on.
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The "seen" property makes each box count once, even though the timer fires again while
        // it is still open.
        if (!box || box->property("seen").toBool())
            return;
        ++boxes;
        box->setProperty("seen", true);
        // The user presses Return, and again while the box stays open.
        box->activateWindow();
        // The test waits until the box is the active window, so the key presses go to the box and
        // not to the login window.
        scenario::WaitFor([box] { return QApplication::activeWindow() == box; });
        // At most two Returns are sent, and sending stops as soon as the box has closed.
        for (int i = 0; i < 2 && box->isVisible(); ++i) {
            ++returnsAtBox;
            scenario::Key(ui::KeyReturn);
        }
        // This fallback click keeps the test from hanging if no Return closed the box.
        if (box->isVisible()) // Return did not reach the box
            box->defaultButton()->click();
    });
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, kTestUserName, LoginWindowNo); });
    scenario::WhenWaiting([] { scenario::Type(LoginPasswordField, QStringLiteral("falsch"), LoginWindowNo); });
    scenario::WhenWaiting([&watcher] {
        // Scripted answers are switched off just for the attempt, so a real QMessageBox appears.
        ui::test::SetScriptedDialogs(false);
        watcher.start();
        scenario::Key(ui::KeyReturn);
    });
    scenario::WhenWaiting([&watcher] {
        watcher.stop();
        ui::test::SetScriptedDialogs(true);
        // After a refused attempt, Return has no shortcut command (-1) until the password field is
        // used again.
        EXPECT_EQ(ui::KeyboardShortcutCommand(LoginWindowNo, ui::KeyReturn), -1);
        scenario::Click(LoginCancelButton, LoginWindowNo);
    });
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(returnsAtBox, 1); // the first Return closed the box
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("Falsches Passwort")});
    EXPECT_TRUE(Session.UserName.isEmpty());
}

// Login presses queued before an attempt's message was answered belong to
// the password already tried.
TEST_F(LoginTest, PressesQueuedDuringAnAttemptAreDropped)
{
    // Return, a click and a posted OK command all arrive in one step. Only the first may count as
    // an attempt.
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, kTestUserName, LoginWindowNo); });
    scenario::WhenWaiting([] { scenario::Type(LoginPasswordField, QStringLiteral("falsch"), LoginWindowNo); });
    scenario::WhenWaiting([] {
        scenario::Key(ui::KeyReturn);
        scenario::Click(LoginOkButton, LoginWindowNo);
        ui::PostEvent(ui::EventCommand, LoginOkButton, 0, LoginWindowNo);
    });
    scenario::Answer(ui::ReplyOK);
    shelltest::QueueLoginCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Falsches Passwort")});
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("Falsches Passwort")});
}

// Another workstation holds the database beyond the busy time-out: each
// look-up says so once, writes no log row (which would wait again) and
// never calls the user unknown or the password wrong. Once the database is
// free the same name logs in.
TEST_F(LoginTest, BusyDatabaseIsSaidPlainlyAndNothingElse)
{
    // For this scope, database 0 gets a busy time-out of 100, so the blocked look-ups fail
    // quickly.
    const testsupport::BusyTimeoutFor busy(0, 100);
    // Leaving the name field looks the name up, so does the login button.
    scenario::WhenWaiting([this] {
        // The exclusive transaction on the test's own handle keeps every look-up by the dialog
        // busy.
        EXPECT_TRUE(inst_.db().Execute(QStringLiteral("BEGIN EXCLUSIVE")));
        scenario::Type(LoginNameField, kTestUserName, LoginWindowNo);
    });
    // This answers the busy box raised when typing the password leaves the name field.
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Type(LoginPasswordField, kTestUserPassword, LoginWindowNo); });
    // This answers the second busy box, raised by the login button's look-up.
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    scenario::WhenWaiting([this] {
        EXPECT_EQ(scenario::Text(LoginNameField, LoginWindowNo), kTestUserName); // kept
        // Committing frees the database, so the same name and password then log in.
        EXPECT_TRUE(inst_.db().Execute(QStringLiteral("COMMIT")));
        scenario::Type(LoginPasswordField, kTestUserPassword, LoginWindowNo);
    });
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    const bool loggedIn = RunLoginDialog();
    EXPECT_TRUE(loggedIn);
    const QStringList messages = scenario::MessageTexts();
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages) {
        // Each busy failure shows place 4573 with the plain busy sentence, and never "user
        // unknown" or "wrong password".
        EXPECT_EQ(message, QStringLiteral("DatenbankFehler: 4573_") + DatabaseBusyText);
    }
    // The high nibble of the flags holds the icon, and a busy database shows the warning icon.
    EXPECT_EQ(scenario::LastMessage().flags & 0xF0, ui::MessageIconWarning);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_EQ(Session.UserName, kTestUserName);
}

// The rights text is read digit by digit: character i sets Rights[i+1] to 1 only when it is '1'.
// Any other character and any missing position give 0, and slot 0 is never set.
TEST(LoginRights, RightsTextDigits)
{
    ApplyRightsText(QStringLiteral("10100000"));
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{0, 1, 0, 1, 0, 0, 0, 0, 0}));
    // In "11x11", the 'x' at position 3 leaves Rights[3] at 0, giving {0,1,1,0,1,1,0,0,0}.
    ApplyRightsText(QStringLiteral("11x11"));
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{0, 1, 1, 0, 1, 1, 0, 0, 0}));
    ApplyRightsText(QString());
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{}));
    // This test has no fixture, so the shared state is reset by hand to keep these rights out of
    // later tests.
    ResetSharedState();
}

} // namespace
} // namespace vendrana
