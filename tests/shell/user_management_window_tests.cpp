// The user management window: listing, the reserved name, creating and
// changing users with rights and language file, hashed passwords, refusals
// that keep the form, and its look.
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "app/shell/user_management_window.h"
#include "platform/crypto/password.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
#include "platform/db/database.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/os/worker_processes.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"
#include "tests/support/ui/layout_checks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

namespace {

namespace ui = platform::ui;
using namespace vendrana;
using namespace vendrana::users;

// Drives the user management window through the shell fixture: controls are filled with
// ui::SetControlText and ui::SetControlState, each dialog answer is set with scenario::Answer
// before the call that shows the dialog, and then a window handler runs (LookUpTypedName,
// TakeUpListedUser, SaveShownUser or ChooseLanguageFile). Each test then checks the controls, the
// last message and the stored Benutzer rows. The fixture logs the session in as Chef with all
// eight rights. Its helpers read stored columns, insert users without the store's checks, and read
// the right boxes as a digit string. A worker test run as a child process changes a row over its
// own connection, standing in for another workstation.
class UserManagementWindowTest : public shelltest::ShellWindowTest {
protected:
    // Hands the window's number to the shell fixture, which opens and tears down windows by
    // number.
    UserManagementWindowTest() : ShellWindowTest({UserManagementWindowNo}) {}
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        // If the base set-up failed fatally, the session is left alone so the test stops on that
        // failure and nothing runs on a half-built fixture.
        if (HasFatalFailure())
            return;
        // Chef is the user a fresh database holds, listed first with Kürzel CH.
        Session.UserName = QStringLiteral("Chef");
        // Rights are set at indices 1 through 8, the same numbering the session is read with at
        // the end of the change test.
        for (int i = 1; i <= 8; ++i)
            Session.Rights[static_cast<size_t>(i)] = 1;
    }
    // The column name is spliced into the SQL, so only fixed column literals from these tests may
    // be passed; the user name is bound as a parameter and must match exactly.
    QString Stored(const char* column, const QString& name)
    {
        return inst_.db().Value(QStringLiteral("select ") + QString::fromLatin1(column) +
                                    QStringLiteral(" from Benutzer where Name = ?"),
                                {name});
    }
    // Writes the row directly, bypassing SaveUser and its hashing, so Passwort holds the literal
    // "x"; a later check that Passwort is still "x" proves that a save left the password alone.
    void AddUser(const char* name, const char* kurz, const char* rights)
    {
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QString::fromUtf8(name)},
                                                                   {QStringLiteral("Kurz"), QString::fromUtf8(kurz)},
                                                                   {QStringLiteral("Berechtigungen"),
                                                                    QString::fromUtf8(rights)},
                                                                   {QStringLiteral("Passwort"), QStringLiteral("x")}}));
    }
    // Types a name and leaves the field, as the handler does on focus lost.
    void EnterName(const QString& name)
    {
        ui::SetControlText(UserNameField, name);
        LookUpTypedName();
    }
    // Unlike EnterName, returns the lookup's result, which is false when the typed name is
    // refused, as for a name with a character outside the code page.
    bool LeaveName(const QString& name)
    {
        ui::SetControlText(UserNameField, name);
        return LookUpTypedName();
    }
    // Box FirstRightBox + i holds right i + 1; each state is appended as one digit, so "11111001"
    // means rights 1 to 5 and 8 are set and rights 6 and 7 are not.
    QString ShownRights()
    {
        QString rights;
        for (int i = 0; i < 8; ++i)
            rights += QString::number(ui::ControlState(FirstRightBox + i));
        return rights;
    }
    static QByteArray FileBytesOf(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty byte array, so a missing file compares
        // equal to empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteFileOf(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The window's resting state, seen right after opening, after a No to the change question and
    // after a successful save: no name, password and user OK disabled, the plain OK button shown.
    bool Idle()
    {
        return ui::ControlText(UserNameField).isEmpty() && ui::ControlDisabled(PasswordField)
            && ui::ControlDisabled(UserOk) && !ui::ControlHidden(PlainOkButton);
    }
};

// Chef comes first and the added users follow in the order they were inserted, not sorted by name.
TEST_F(UserManagementWindowTest, OpensWithEveryUserListedAndOnlyTheNameEnabled)
{
    AddUser("Max", "MX", "11000000");
    AddUser("Eva", "EV", "11111111");
    OpenUserManagementWindow();
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Benutzerverwaltung"));
    ASSERT_EQ(ui::ListRowCount(UserList), 3);
    EXPECT_EQ(scenario::Row(UserList, 0), (QStringList{QStringLiteral("CH"), QStringLiteral("Chef")}));
    EXPECT_EQ(scenario::Row(UserList, 1), (QStringList{QStringLiteral("MX"), QStringLiteral("Max")}));
    EXPECT_EQ(scenario::Row(UserList, 2), (QStringList{QStringLiteral("EV"), QStringLiteral("Eva")}));
    EXPECT_EQ(ui::ListColumnCount(UserList), 2); // never a password column
    // Only the name can be typed until a name is taken up; the other fields are enabled by the
    // lookup.
    EXPECT_FALSE(ui::ControlDisabled(UserNameField));
    for (int field : {int(PasswordField), int(KurzField), int(LanguageField), int(PhoneField), int(MailField)})
        EXPECT_TRUE(ui::ControlDisabled(field)) << field;
    // With no user taken up the boxes show the default rights, the same ones a new user starts
    // with.
    EXPECT_EQ(ShownRights(), QStringLiteral("11111001"));
    EXPECT_TRUE(ui::ControlDisabled(UserOk));
    EXPECT_FALSE(ui::ControlHidden(PlainOkButton));
}

TEST_F(UserManagementWindowTest, AdministratorIsReserved)
{
    OpenUserManagementWindow();
    // OK acknowledges the refusal; afterwards the name field is cleared and user OK stays
    // disabled.
    scenario::Answer(ui::ReplyOK);
    EnterName(QStringLiteral("Administrator"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzername kann nicht angelegt werden\n\rAdministrator ist für Vendrana "
                             "Systembetreuer fix reserviert"));
    EXPECT_EQ(ui::ControlText(UserNameField), QString());
    EXPECT_TRUE(ui::ControlDisabled(UserOk));
}

TEST_F(UserManagementWindowTest, NewUserWithRightsHashedPasswordAndNoPasswordInTheLog)
{
    // Looking up an unknown name starts a new user: the other fields open, user OK is enabled and
    // the plain OK button is hidden.
    OpenUserManagementWindow();
    EnterName(QStringLiteral("Verkauf"));
    EXPECT_FALSE(EditingExistingUser());
    EXPECT_FALSE(ui::ControlDisabled(PasswordField));
    EXPECT_FALSE(ui::ControlDisabled(UserOk));
    EXPECT_TRUE(ui::ControlHidden(PlainOkButton));
    EXPECT_EQ(ShownRights(), QStringLiteral("11111001"));
    ui::SetControlText(PasswordField, QStringLiteral("Sommer2024"));
    ui::SetControlText(KurzField, QStringLiteral("VK"));
    ui::SetControlText(PhoneField, QStringLiteral("0664 1234"));
    ui::SetControlText(MailField, QStringLiteral("vk@example.at"));
    ui::SetControlText(LanguageField, QStringLiteral("english.prefs"));
    // The salesperson box is stored in the VK column as "1" when checked; an unchecked box is
    // stored as "0".
    ui::SetControlState(vendrana::users::SalespersonBox, 1);
    ui::SetControlState(FirstRightBox + 7, 0); // "Touch-Kassa"
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Neuer Benutzer wurde angelegt"));
    // The default "11111001" with the eighth box cleared gives "11111000".
    EXPECT_EQ(Stored("Berechtigungen", QStringLiteral("Verkauf")), QStringLiteral("11111000"));
    EXPECT_EQ(Stored("VK", QStringLiteral("Verkauf")), QStringLiteral("1"));
    EXPECT_EQ(Stored("Sprachdatei", QStringLiteral("Verkauf")), QStringLiteral("english.prefs"));
    EXPECT_EQ(Stored("Mailadresse", QStringLiteral("Verkauf")), QStringLiteral("vk@example.at"));
    // The store keeps only an argon2id hash, and the log records the message but never the typed
    // password.
    const QString hash = Stored("Passwort", QStringLiteral("Verkauf"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("Sommer2024"), hash));
    EXPECT_TRUE(inst_.LogContains(QStringLiteral("Neuer Benutzer wurde angelegt")));
    EXPECT_FALSE(inst_.LogContains(QStringLiteral("Sommer2024")));
    EXPECT_TRUE(Idle());
    // The new user is appended after Chef as row 1, showing Kürzel then name.
    EXPECT_EQ(scenario::Row(UserList, 1), (QStringList{QStringLiteral("VK"), QStringLiteral("Verkauf")}));
}

// A name typed in another case means the stored user: the window asks to
// change it and shows the stored name, and a change is saved on that row;
// no second user differing only by case is made.
TEST_F(UserManagementWindowTest, ANameInAnotherCaseTakesUpTheStoredUser)
{
    AddUser("Eva", "EV", "11111111");
    OpenUserManagementWindow();
    // Yes answers the question whether to change the stored user; the name field is then rewritten
    // to the stored spelling "Eva".
    scenario::Answer(ui::ReplyYes);
    EnterName(QStringLiteral("EVA"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzer bereits vorhanden\n\rMöchten Sie Änderungen vornehmen?"));
    EXPECT_TRUE(EditingExistingUser());
    EXPECT_EQ(ui::ControlText(UserNameField), QStringLiteral("Eva"));
    ui::SetControlText(KurzField, QStringLiteral("EW"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser()) << scenario::LastMessage().text.toStdString();
    // LIKE is case-insensitive for ASCII letters in SQLite, so this counts every spelling of the
    // name: exactly one row, the stored one.
    EXPECT_EQ(inst_.db().Rows(QStringLiteral("SELECT Name, Kurz FROM Benutzer WHERE Name LIKE 'eva'")).size(), 1u);
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT Kurz FROM Benutzer WHERE Name = 'Eva'")), QStringLiteral("EW"));
}

TEST_F(UserManagementWindowTest, ExistingUserIsChangedOnlyAfterYesAndKeepsAnUntypedPassword)
{
    AddUser("Max", "MX", "1111111"); // seven characters: the eighth right reads 0
    OpenUserManagementWindow();
    // No to the change question drops the name and returns the window to its resting state.
    scenario::Answer(ui::ReplyNo);
    EnterName(QStringLiteral("Max"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzer bereits vorhanden\n\rMöchten Sie Änderungen vornehmen?"));
    EXPECT_TRUE(Idle());

    scenario::Answer(ui::ReplyYes);
    EnterName(QStringLiteral("Max"));
    EXPECT_TRUE(EditingExistingUser());
    // The password field is never filled from the store; leaving it empty keeps the stored value,
    // which the check of "x" below confirms.
    EXPECT_EQ(ui::ControlText(PasswordField), QString());
    EXPECT_EQ(ui::ControlText(KurzField), QStringLiteral("MX"));
    // The seven stored characters are shown with the missing eighth right as 0.
    EXPECT_EQ(ShownRights(), QStringLiteral("11111110"));
    ui::SetControlText(KurzField, QStringLiteral("MAX"));
    ui::SetControlState(FirstRightBox, 0);
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Benutzer wurde geändert"));
    EXPECT_EQ(Stored("Passwort", QStringLiteral("Max")), QStringLiteral("x"));
    // Clearing the first box turns the shown "11111110" into "01111110", written back with all
    // eight characters.
    EXPECT_EQ(Stored("Berechtigungen", QStringLiteral("Max")), QStringLiteral("01111110"));
    EXPECT_EQ(scenario::Row(UserList, 1), (QStringList{QStringLiteral("MAX"), QStringLiteral("Max")}));
    // Still Chef and Max only: the change updated the existing row instead of adding one.
    EXPECT_EQ(ui::ListRowCount(UserList), 2);
    // The logged-in user's own session is not touched by a change.
    EXPECT_EQ(Session.Rights[1], 1);
}

// The other workstation's user window changes one column of user Max
// (VENDRANA_USER_COLUMN) to VENDRANA_USER_VALUE, as its update writes it.
TEST(UserChangingWorkstation, Worker)
{
    // This test does its work only when started as a child by the workstation test; run directly
    // it is skipped.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the user management window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString column = qEnvironmentVariable("VENDRANA_USER_COLUMN");
    // The column is spliced into the update with arg, so only these three column names are
    // accepted.
    ASSERT_TRUE(column == QLatin1String("Telefon") || column == QLatin1String("Kurz") || column == QLatin1String("Berechtigungen"));
    // The update runs in a transaction on connection 0 and counts as done only when exactly one
    // row reports Changed; a missing Max or a failed write gives "failed update".
    const bool done = platform::db::RunInTransaction(0, [&] {
        return platform::db::ExecuteUpdateOfOneRow(0, QStringLiteral("update Benutzer set %1 = ? where Name = ?").arg(column),
                                                   {qEnvironmentVariable("VENDRANA_USER_VALUE"), QStringLiteral("Max")})
               == platform::db::RowUpdate::Changed;
    });
    // Reports the outcome as one line on standard output; the parent expects WaitForDone to return
    // 1.
    std::cout << (done ? "done" : "failed update") << std::endl;
    platform::db::CloseDatabase(0);
}

// A user changed at another workstation while this window shows him: a
// column changed only there keeps its new value beside the one changed
// here; one changed there and here to another value is refused, the window
// shows the stored user with the typed changes (and password) over him, and
// a second OK stores them.
TEST_F(UserManagementWindowTest, AUserChangedAtAnotherWorkstationIsNotOverwritten)
{
    AddUser("Max", "MX", "1111111");
    OpenUserManagementWindow();
    // Starts one child on this database file with the column and value in its environment and
    // waits until it reports one finished update, so the change is stored before the window saves.
    const auto changeThere = [&](const char* column, const QString& value) {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("UserChangingWorkstation.Worker"), inst_.db().file(), 0,
                                  {{QStringLiteral("VENDRANA_USER_COLUMN"), QString::fromLatin1(column)},
                                   {QStringLiteral("VENDRANA_USER_VALUE"), value}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    };
    scenario::Answer(ui::ReplyYes);
    EnterName(QStringLiteral("Max"));
    // Both columns are changed elsewhere while this window still shows the old Max; only Kurz is
    // typed here, so there is no clash.
    changeThere("Telefon", QStringLiteral("0664 1"));
    changeThere("Berechtigungen", QStringLiteral("00000001"));
    ui::SetControlText(KurzField, QStringLiteral("MAX"));
    scenario::Answer(ui::ReplyOK);
    // The save merges: the values written elsewhere stay, and the Kürzel typed here is added
    // beside them.
    ASSERT_TRUE(SaveShownUser());
    EXPECT_EQ(Stored("Telefon", QStringLiteral("Max")), QStringLiteral("0664 1"));
    EXPECT_EQ(Stored("Berechtigungen", QStringLiteral("Max")), QStringLiteral("00000001"));
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Max")), QStringLiteral("MAX"));

    // After a save the window is back at rest, so Max must be taken up again, seeing the merged
    // row.
    scenario::Answer(ui::ReplyYes);
    EnterName(QStringLiteral("Max"));
    changeThere("Kurz", QStringLiteral("M2"));
    ui::SetControlText(KurzField, QStringLiteral("M3"));
    ui::SetControlText(PasswordField, QStringLiteral("geheim"));
    scenario::Answer(ui::ReplyOK);
    // Kurz was changed there to M2 and here to M3; this clash refuses the whole save and stores
    // nothing.
    EXPECT_FALSE(SaveShownUser());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzer Max wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                             "geändert.\n\rDort und hier geändert (jetzt gespeichert):\n\rKürzel: M2\n\rEs wurde nichts gespeichert. Das Fenster "
                             "zeigt jetzt den gespeicherten Stand mit Ihren Eingaben; bitte prüfen und mit OK speichern."));
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Max")), QStringLiteral("M2"));
    EXPECT_EQ(ui::ControlText(KurzField), QStringLiteral("M3"));
    EXPECT_EQ(ui::ControlText(PasswordField), QStringLiteral("geheim"));
    // The refused window now shows the stored user (the phone written in the first round) with the
    // typed Kürzel and password laid over it.
    EXPECT_EQ(ui::ControlText(PhoneField), QStringLiteral("0664 1"));
    scenario::Answer(ui::ReplyOK);
    // A second OK saves against the row just shown, so it no longer clashes and stores M3 and the
    // new password hash.
    ASSERT_TRUE(SaveShownUser());
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Max")), QStringLiteral("M3"));
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("geheim"), Stored("Passwort", QStringLiteral("Max"))));
}

TEST_F(UserManagementWindowTest, ListDoubleClickTakesUpTheUser)
{
    AddUser("Eva", "EV", "00000011");
    OpenUserManagementWindow();
    // Row 1 is Eva, behind Chef; taking up a listed user asks no question, so no answer is set.
    ui::SetControlState(UserList, 1);
    TakeUpListedUser();
    EXPECT_TRUE(EditingExistingUser());
    EXPECT_EQ(ui::ControlText(UserNameField), QStringLiteral("Eva"));
    EXPECT_EQ(ShownRights(), QStringLiteral("00000011"));
    EXPECT_FALSE(ui::ControlDisabled(UserOk));
    // Typing a password for an existing user replaces the stored one.
    ui::SetControlText(PasswordField, QStringLiteral("neu"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser());
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("neu"), Stored("Passwort", QStringLiteral("Eva"))));
}

TEST_F(UserManagementWindowTest, RefusalsKeepTheFormAndStoreNothing)
{
    // The new user Neu gets a password but no Kürzel, so the save must be refused.
    OpenUserManagementWindow();
    // A new user without Kürzel.
    EnterName(QStringLiteral("Neu"));
    ui::SetControlText(PasswordField, QStringLiteral("pw"));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Benutzer konnte nicht angelegt werden\n\r")));
    // One row in the store and one in the list: Chef only, Neu was not written.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 1);
    EXPECT_EQ(ui::ListRowCount(UserList), 1);
    EXPECT_EQ(ui::ControlText(UserNameField), QStringLiteral("Neu"));
    // The refusal keeps the form, with the name and an enabled OK, so the input can be corrected
    // and saved again.
    EXPECT_FALSE(ui::ControlDisabled(UserOk));

    // The last user with "Benutzerverwaltung" keeps it.
    scenario::Answer(ui::ReplyYes);
    // Chef is the only user, so clearing his seventh right, the one the last-administrator rule
    // guards, must be refused.
    EnterName(QStringLiteral("Chef"));
    ui::SetControlState(FirstRightBox + 6, 0);
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Benutzer Chef konnte nicht geändert werden\n\r39954_Mindestens ein Benutzer")));
    // The seventh character of Chef's stored rights is still 1.
    EXPECT_EQ(Stored("Berechtigungen", QStringLiteral("Chef")).mid(6, 1), QStringLiteral("1"));
}

// A refused save keeps what was typed; a new name typed afterwards starts
// with empty fields instead of the user taken up before; a Kürzel is stored
// without blanks at its ends, and one of blanks only is none.
TEST_F(UserManagementWindowTest, ANewNameAfterARefusedSaveStartsEmptyAndKuerzelIsTrimmed)
{
    // Eva gets a Kürzel with a non-ASCII letter, a phone, a mail address and the salesperson flag,
    // all of which must not leak into the next new user.
    AddUser("Eva", "AÖ", "00000011");
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("update Benutzer set Telefon = '0221 1', Mailadresse = 'eva@laden.de', "
                                                  "VK = '1' where Name = 'Eva'")));
    OpenUserManagementWindow();
    ui::SetControlState(UserList, 1);
    TakeUpListedUser();
    // A Kürzel of one blank counts as none once trimmed, so the save is refused and the stored
    // "AÖ" stays.
    ui::SetControlText(KurzField, QStringLiteral(" "));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_TRUE(scenario::LastMessage().text.endsWith(QStringLiteral("Bitte geben Sie Name und Kürzel ein.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Eva")), QStringLiteral("AÖ"));
    EXPECT_EQ(ui::ControlText(KurzField), QStringLiteral(" ")); // kept to be corrected

    // A new name after the refusal clears every field, the salesperson box and the rights back to
    // the defaults, instead of keeping Eva's values.
    EnterName(QStringLiteral("Neu"));
    EXPECT_FALSE(EditingExistingUser());
    for (int field : {int(PasswordField), int(KurzField), int(LanguageField), int(PhoneField), int(MailField)})
        EXPECT_EQ(ui::ControlText(field), QString()) << field;
    EXPECT_EQ(ui::ControlState(vendrana::users::SalespersonBox), 0);
    EXPECT_EQ(ShownRights(), QStringLiteral("11111001"));
    ui::SetControlText(PasswordField, QStringLiteral("geheim12"));
    // Blanks at both ends are trimmed, so " NE " is stored as "NE".
    ui::SetControlText(KurzField, QStringLiteral(" NE "));
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Neu")), QStringLiteral("NE"));
    EXPECT_EQ(Stored("Telefon", QStringLiteral("Neu")), QString());
    // The unchecked salesperson box is stored as "0", not left empty.
    EXPECT_EQ(Stored("VK", QStringLiteral("Neu")), QStringLiteral("0"));

    // A changed user's Kürzel is trimmed too.
    ui::SetControlState(UserList, 1);
    // The list is Chef, Eva, Neu, so row 1 is still Eva; the assertion guards that order.
    TakeUpListedUser();
    ASSERT_EQ(ui::ControlText(UserNameField), QStringLiteral("Eva"));
    // A changed user's Kürzel is trimmed as well: " AÖ" is stored as "AÖ".
    ui::SetControlText(KurzField, QStringLiteral(" AÖ"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Eva")), QStringLiteral("AÖ"));
}

// The name and the Kürzel are keys: a character the Windows code page lacks
// is refused at its field with the key rule's message, the field keeps what
// was typed and nothing is written, for a new user and a changed one; the
// other fields take any text.
TEST_F(UserManagementWindowTest, KeysOutsideTheCodePageAreRefusedAtTheirFieldAndOtherFieldsStayFree)
{
    OpenUserManagementWindow();
    scenario::Answer(ui::ReplyOK);
    // "Ł" has no place in the code page, so the name is refused when the field is left, with the
    // character named in the message.
    EXPECT_FALSE(LeaveName("Łukasz"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzername „Łukasz“: Das Zeichen „Ł“ kann nicht gespeichert werden.\n\r"
                             "Bitte ändern Sie die Eingabe."));
    EXPECT_EQ(ui::ControlText(UserNameField), QStringLiteral("Łukasz"));
    // The field keeps the text and gets the focus back, while password and OK stay disabled
    // because no user was taken up.
    EXPECT_EQ(scenario::Focused(), int(UserNameField));
    EXPECT_TRUE(ui::ControlDisabled(UserOk));
    EXPECT_TRUE(ui::ControlDisabled(PasswordField));

    // A Kürzel refused at OK; then a sound one is stored, with free text in
    // the other fields.
    EXPECT_TRUE(LeaveName("Lukasz"));
    // Only the name and the Kürzel are checked against the code page; the phone below takes any
    // text, an emoji included.
    ui::SetControlText(PasswordField, QStringLiteral("geheim12"));
    ui::SetControlText(KurzField, QStringLiteral("ŁK"));
    ui::SetControlText(PhoneField, QStringLiteral("Łódź 1 😀"));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kürzel „ŁK“: Das Zeichen „Ł“ kann nicht gespeichert werden.\n\r"
                             "Bitte ändern Sie die Eingabe."));
    // A refused Kürzel puts the focus on its own field, and the user count stays at Chef alone.
    EXPECT_EQ(scenario::Focused(), int(KurzField));
    EXPECT_EQ(ui::ControlText(KurzField), QStringLiteral("ŁK"));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 1);
    ui::SetControlText(KurzField, QStringLiteral("LK"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(SaveShownUser()) << scenario::LastMessage().text.toStdString();
    // The phone text is stored unchanged.
    EXPECT_EQ(Stored("Telefon", QStringLiteral("Lukasz")), QStringLiteral("Łódź 1 😀"));

    // A changed user's Kürzel is held to the same rule, in the store too.
    ui::SetControlState(UserList, 1);
    // Row 1 is Lukasz, behind Chef; changing his Kürzel to "Ł" is refused and the stored "LK"
    // stays.
    TakeUpListedUser();
    ui::SetControlText(KurzField, QStringLiteral("Ł"));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Lukasz")), QStringLiteral("LK"));
    UserRecord typed;
    typed.Name = QStringLiteral("Łukasz");
    typed.Kurz = QStringLiteral("LK");
    // The store applies the same check to the name, without the window.
    EXPECT_FALSE(SaveUser(typed, QStringLiteral("geheim12"), true).ok);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 2);
}

// A user who cannot log in (no password, as an import leaves him; or no
// Kürzel) administers nothing: he does not stand in for the last one who can.
TEST_F(UserManagementWindowTest, OnlyAUserWhoCanLogInCountsAsAdministrator)
{
    // The Kürzel and the password are SQL fragments put into the insert with arg, so NULL can be
    // written as NULL and not as text.
    struct Case {
        const char* what;
        const char* kurz;
        const char* password; // as SQL: NULL is what the import leaves
    };
    const std::vector<Case> cases{
        {"no password", "'NE'", "NULL"},
        {"empty password", "'NE'", "''"},
        {"no Kürzel", "NULL", "'x'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh Neu row with all eight rights set but no usable login.
        ASSERT_TRUE(inst_.db().Execute(QStringLiteral("delete from Benutzer where Name = 'Neu'")));
        ASSERT_TRUE(inst_.db().Execute(QStringLiteral("insert into Benutzer (Name, Kurz, Berechtigungen, Passwort) "
                                                      "values ('Neu', %1, '11111111', %2)")
                                           .arg(QString::fromLatin1(c.kurz), QString::fromLatin1(c.password))));
        // Neu holds the right but cannot log in, so Chef remains the last user who counts, and
        // clearing his seventh right is refused.
        OpenUserManagementWindow();
        scenario::Answer(ui::ReplyYes);
        EnterName(QStringLiteral("Chef"));
        ui::SetControlState(FirstRightBox + 6, 0);
        scenario::Answer(ui::ReplyOK);
        EXPECT_FALSE(SaveShownUser());
        EXPECT_TRUE(scenario::LastMessage().text.contains(
            QStringLiteral("Mindestens ein Benutzer mit Kürzel und Passwort muss das Recht")))
            << scenario::LastMessage().text.toStdString();
        // Chef keeps all eight rights stored.
        EXPECT_EQ(Stored("Berechtigungen", QStringLiteral("Chef")), QStringLiteral("11111111"));
        // Nor can Chef be deleted while only Neu would be left.
        EXPECT_FALSE(DeleteUser(QStringLiteral("Chef")).ok);
        // The window is destroyed so that the next case opens it again and lists the freshly
        // inserted Neu.
        ui::DestroyNumberedWindow(UserManagementWindowNo);
    }
}

TEST_F(UserManagementWindowTest, LanguageFileIsCopiedIntoTheDataFolder)
{
    // The language file is made outside the data folder, so choosing it has to copy it.
    QTemporaryDir elsewhere;
    const QString source = elsewhere.path() + QStringLiteral("/english.prefs");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Benutzerverwaltung=User management\r\n");
    file.close();
    // UsualUmask is held for the rest of the test, and the mode bits checked below are taken under
    // it.
    const testsupport::UsualUmask umask;
    OpenUserManagementWindow();
    // A name must be taken up first; before that the language field is disabled.
    EnterName(QStringLiteral("Neu"));
    scenario::AnswerFile(source);
    ChooseLanguageFile();
    EXPECT_EQ(ui::ControlText(LanguageField), QStringLiteral("english.prefs"));
    // The field shows only the file name, and the copy lands in the data folder under that name.
    EXPECT_TRUE(QFile::exists(inst_.dataFolder() + QStringLiteral("english.prefs")));
    // Shared with the other workstations like the database, never with everyone.
    EXPECT_EQ(testsupport::ModeBits(inst_.dataFolder() + QStringLiteral("english.prefs")),
              testsupport::kOwnerAndGroupOnly);
    // A cancelled dialog changes nothing.
    scenario::AnswerFile(QString());
    // An empty answer stands for a cancelled file dialog and leaves both the field and the copy as
    // they were.
    ChooseLanguageFile();
    EXPECT_EQ(ui::ControlText(LanguageField), QStringLiteral("english.prefs"));
}

// The chooser takes language files only: a database (or any other file)
// picked from another folder never replaces a file of the data folder, and
// an existing language file of the same name is replaced only after Yes.
TEST_F(UserManagementWindowTest, LanguageChooserNeverReplacesTheDatabaseAndAsksBeforeReplacingALanguageFile)
{
    // A customer row, counted after each refused choice, shows that the database still holds its
    // data.
    inst_.db().Insert(QStringLiteral("Kunden"), {{"Kundennummer", "K1"}, {"Name1", "Huber"}});
    const QString database = inst_.dataFolder() + QStringLiteral("vendbase1.db");
    QTemporaryDir elsewhere;
    // Another installation's database, an empty one and a text file.
    testsupport::FreshDatabase other(7);
    // This file has the same name as the installation's own database, so a copy by name would
    // replace it.
    const QString otherDatabase = other.folder() + QStringLiteral("vendbase1.db");
    const QString text = elsewhere.path() + QStringLiteral("/notes.txt");
    WriteFileOf(text, "x");
    // A database renamed with a .prefs ending is still refused, so the ending alone does not admit
    // a file.
    const QString disguised = elsewhere.path() + QStringLiteral("/vendbase1.db.prefs");
    ASSERT_TRUE(QFile::copy(otherDatabase, disguised));
    OpenUserManagementWindow();
    EnterName(QStringLiteral("Neu"));
    ui::SetControlText(LanguageField, QStringLiteral("bisher.prefs"));
    for (const QString& chosen : {otherDatabase, text, disguised}) {
        SCOPED_TRACE(chosen.toStdString());
        scenario::AnswerFile(chosen);
        // OK acknowledges the refusal message each pick shows.
        scenario::Answer(ui::ReplyOK);
        ChooseLanguageFile();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Sprachdatei konnte nicht kopiert werden\n\r")));
        // The field keeps what was typed before each refused pick.
        EXPECT_EQ(ui::ControlText(LanguageField), QStringLiteral("bisher.prefs"));
        // Still the database (its log took the message), with its rows.
        EXPECT_TRUE(platform::os::IsSqliteDatabaseFile(database));
        EXPECT_EQ(inst_.db().Value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(inst_.db().Count(QStringLiteral("Kunden")), 1);
    }
    // Neither the text file nor the renamed database was copied into the data folder.
    EXPECT_FALSE(QFile::exists(inst_.dataFolder() + QStringLiteral("notes.txt")));
    EXPECT_FALSE(QFile::exists(inst_.dataFolder() + QStringLiteral("vendbase1.db.prefs")));

    // An existing language file of that name: No keeps it, Yes replaces it.
    inst_.WriteDataFile(QStringLiteral("english.prefs"), "Name=old\r\n");
    // The source has the same name as an existing language file of the data folder, so the chooser
    // asks before replacing it.
    const QString source = elsewhere.path() + QStringLiteral("/english.prefs");
    WriteFileOf(source, "Name=new\r\n");
    scenario::AnswerFile(source);
    scenario::Answer(ui::ReplyNo);
    ChooseLanguageFile();
    // No keeps the old bytes and the field's earlier text.
    EXPECT_EQ(FileBytesOf(inst_.dataFolder() + QStringLiteral("english.prefs")), QByteArray("Name=old\r\n"));
    EXPECT_EQ(ui::ControlText(LanguageField), QStringLiteral("bisher.prefs"));
    scenario::AnswerFile(source);
    scenario::Answer(ui::ReplyYes);
    ChooseLanguageFile();
    // Yes replaces the file and puts its name into the field.
    EXPECT_EQ(FileBytesOf(inst_.dataFolder() + QStringLiteral("english.prefs")), QByteArray("Name=new\r\n"));
    EXPECT_EQ(ui::ControlText(LanguageField), QStringLiteral("english.prefs"));
}

TEST_F(UserManagementWindowTest, NewUserNeedsAPasswordAndFailuresAreToldInGerman)
{
    OpenUserManagementWindow();
    EnterName(QStringLiteral("Neu"));
    ui::SetControlText(KurzField, QStringLiteral("NE"));
    scenario::Answer(ui::ReplyOK);
    // A new user without a password is refused with this exact German text, and nothing is stored.
    EXPECT_FALSE(SaveShownUser());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzer konnte nicht angelegt werden\n\rBitte geben Sie ein Passwort ein."));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 1);

    // A user deleted by another workstation while it was shown.
    AddUser("Max", "MX", "11000000");
    // Max is taken up and then deleted behind the window, so the save finds no row to change.
    scenario::Answer(ui::ReplyYes);
    EnterName(QStringLiteral("Max"));
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("delete from Benutzer where Name = 'Max'")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        S("Benutzer Max wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << scenario::LastMessage().text.toStdString();
    // Only Chef remains; the save did not bring Max back.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 1);
    // A name that another workstation created meanwhile.
    EnterName(QStringLiteral("Eva"));
    // Eva is typed as a new user, then inserted directly before OK, so the save finds the name
    // already taken.
    ui::SetControlText(PasswordField, QStringLiteral("pw"));
    ui::SetControlText(KurzField, QStringLiteral("EV"));
    AddUser("Eva", "EV", "11111111");
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveShownUser());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        S("Benutzer Eva wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz angelegt.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 2);
    // After this refusal the window edits the stored Eva instead of the new one typed.
    EXPECT_TRUE(EditingExistingUser());
}

// A share that went away under the window: whether a new user or a change
// fails, the user reads that the connection was lost, not SQLite's text;
// once the share is back and a save went through, a second loss is told again.
TEST_F(UserManagementWindowTest, ASaveOnALostShareTellsTheLostConnectionOnly)
{
    AddUser("Max", "MX", "11000000");
    OpenUserManagementWindow();
    const QString folder = inst_.dataFolder();
    // chopped(1) drops the trailing separator that dataFolder() carries, as the joins with file
    // names elsewhere show, so the folder itself is renamed away.
    const QString away = folder.chopped(1) + QStringLiteral("-weg");
    const auto saveOnLostShare = [&] {
        // Earlier messages are cleared, so MessageTexts holds only what this save shows.
        scenario::ClearDialogs();
        EXPECT_TRUE(QDir().rename(folder, away));
        scenario::Answer(ui::ReplyOK);
        const bool saved = SaveShownUser();
        const QStringList messages = scenario::MessageTexts();
        // The folder is renamed back right after the save, before the assertions, one of which can
        // leave the lambda early.
        EXPECT_TRUE(QDir().rename(away, folder));
        EXPECT_FALSE(saved);
        // Exactly one message, the lost connection, and no second one with the database's own
        // error text.
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Die Verbindung zur Datenbank wurde unterbrochen")))
            << messages.front().toStdString();
    };

    EnterName(QStringLiteral("Neu"));
    ui::SetControlText(PasswordField, QStringLiteral("pw"));
    ui::SetControlText(KurzField, QStringLiteral("NE"));
    saveOnLostShare();
    scenario::Answer(ui::ReplyOK);
    // With the folder back, the same form saves.
    ASSERT_TRUE(SaveShownUser()); // the share is back
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Neuer Benutzer wurde angelegt"));

    scenario::Answer(ui::ReplyYes); // "Möchten Sie Änderungen vornehmen?"
    EnterName(QStringLiteral("Max"));
    ui::SetControlText(KurzField, QStringLiteral("MAX"));
    // A change to an existing user on a lost share is told the same way, and the stored Kürzel
    // stays MX.
    saveOnLostShare();
    EXPECT_EQ(Stored("Kurz", QStringLiteral("Max")), QStringLiteral("MX"));
}

TEST_F(UserManagementWindowTest, LookAt1024x768)
{
    AddUser("Max", "MX", "11000000");
    OpenUserManagementWindow();
    EnterName(QStringLiteral("Neu"));
    // An empty list means the settled layout of the window showed no faults.
    EXPECT_EQ(scenario::SettledLayoutFaults(UserManagementWindowNo), QStringList());
    // A picture is taken only when this environment variable names a folder; otherwise only the
    // layout is checked.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(MainWindowNo, folder + QStringLiteral("/user_management_1024x768.png")));
    }
}

} // namespace
