#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;
using testsupport::kTestUserName;
using testsupport::kTestUserPassword;

class LoginTest : public shelltest::ProgramDatabaseTest {
protected:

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

    // Steps: type the name, type the password, press the login button.
    static void QueueLogin(const QString& name, const QString& password)
    {
        scenario::WhenWaiting([name] { scenario::Type(LoginNameField, name, LoginWindowNo); });
        scenario::WhenWaiting([password] { scenario::Type(LoginPasswordField, password, LoginWindowNo); });
        scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    }
    static void QueueCancel()
    {
        scenario::WhenWaiting([] { scenario::Click(LoginCancelButton, LoginWindowNo); });
    }

    // No typed password may ever reach the log.
    void ExpectNoSecretInLog(const QString& secret) { EXPECT_FALSE(inst_.LogContains(secret)) << secret.toStdString(); }
};

TEST_F(LoginTest, SuccessfulLoginLoadsSessionAndSettings)
{
    OpenSplashWindow();
    QueueLogin(kTestUserName, kTestUserPassword);
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, kTestUserName);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(Session.Rights[static_cast<std::size_t>(i)], 1) << i;
    EXPECT_TRUE(HasRight(UserRight::RightTouchTill));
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

TEST_F(LoginTest, WrongPasswordIsLoggedWithoutThePassword)
{
    QueueLogin(kTestUserName, QStringLiteral("falsch123"));
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] {
        EXPECT_TRUE(scenario::Text(LoginPasswordField, LoginWindowNo).isEmpty());
        EXPECT_EQ(scenario::Focused(), LoginPasswordField);
    });
    QueueCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Falsches Passwort")});
    EXPECT_TRUE(Session.UserName.isEmpty());
    const auto rows = inst_.db().Rows(QStringLiteral("select User, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0][0].second.isEmpty());
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Falsches Passwort"));
    ExpectNoSecretInLog(QStringLiteral("falsch123"));
}

TEST_F(LoginTest, UnknownNameIsRefusedAndNeverLogsIn)
{
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, QStringLiteral("Niemand"), LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); }); // name field leaves first
    scenario::WhenWaiting([] {
        EXPECT_TRUE(scenario::Text(LoginNameField, LoginWindowNo).isEmpty());
        scenario::Click(LoginOkButton, LoginWindowNo); // empty name: nothing happens
    });
    QueueCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});

    // Whatever the typed password, an unknown name or a user without short
    // name never matches (also an empty password against an empty row).
    AddUser(QStringLiteral("Leer"), QString(), QString(), QStringLiteral("11111111"));
    EXPECT_FALSE(PasswordMatches(LookUpLoginUser(QStringLiteral("Niemand"), true, PlaceUserLookup), QString()));
    EXPECT_FALSE(PasswordMatches(LookUpLoginUser(QStringLiteral("Leer"), true, PlaceUserLookup), QString()));
}

TEST_F(LoginTest, UserWithoutShortNameCannotLogIn)
{
    AddUser(QStringLiteral("Ohne"), QStringLiteral("pw"), QString(), QStringLiteral("11111111"));
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, QStringLiteral("Ohne"), LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(LoginPasswordField, LoginWindowNo); });
    QueueCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
}

TEST_F(LoginTest, OldClearTextPasswordIsUpgradedToAHash)
{
    AddUser(QStringLiteral("Alt"), QStringLiteral("alt"), QStringLiteral("AL"), QStringLiteral("10100"));
    QueueLogin(QStringLiteral("Alt"), QStringLiteral("alt"));
    ASSERT_TRUE(RunLoginDialog());
    EXPECT_EQ(Session.UserName, QStringLiteral("Alt"));
    const std::array<int, 9> expected{0, 1, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(Session.Rights, expected);
    const QString stored =
        inst_.db().Value(QStringLiteral("select Passwort from Benutzer where Name = ?"), {QStringLiteral("Alt")});
    EXPECT_TRUE(platform::crypto::IsPasswordHash(stored));
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("alt"), stored));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
}

TEST_F(LoginTest, ServiceLoginNeedsTheInstallationSetting)
{
    // Without the setting the reserved name is a name like any other.
    scenario::WhenWaiting([] { scenario::Type(LoginNameField, ServiceLoginName, LoginWindowNo); });
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(LoginPasswordField, LoginWindowNo); });
    QueueCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Benutzer nicht vorhanden")});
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
    const std::array<int, 9> expected{0, 1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(Session.Rights, expected);
    EXPECT_TRUE(Session.LanguageFile.isEmpty());
    ExpectNoSecretInLog(QStringLiteral("Wartung!"));
    ExpectNoSecretInLog(QStringLiteral("wartung"));
}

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

TEST_F(LoginTest, DoubleClickTakesTheNameAndReturnLogsIn)
{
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
    EXPECT_EQ(CompanyData.Name1, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(CompanyData.Ort, QStringLiteral("Wien"));
}

TEST_F(LoginTest, CloseBoxEndsTheLogin)
{
    scenario::WhenWaiting([] { scenario::CloseBox(LoginWindowNo); });
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(LoginTest, MessagesFollowTheLookedUpUsersLanguage)
{
    inst_.WriteDataFile(QStringLiteral("fr.prefs"), "Falsches Passwort = Mot de passe incorrect\n");
    AddUser(QStringLiteral("Franz"), platform::crypto::HashPassword(QStringLiteral("f")), QStringLiteral("FR"),
            QStringLiteral("11111111"), QStringLiteral("fr.prefs"));
    QueueLogin(QStringLiteral("Franz"), QStringLiteral("x"));
    scenario::Answer(ui::ReplyOK);
    QueueCancel();
    EXPECT_FALSE(RunLoginDialog());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Mot de passe incorrect")});
    EXPECT_EQ(Session.LanguageFile, QStringLiteral("fr.prefs"));
}

TEST(LoginRights, RightsTextDigits)
{
    ApplyRightsText(QStringLiteral("10100000"));
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{0, 1, 0, 1, 0, 0, 0, 0, 0}));
    ApplyRightsText(QStringLiteral("11x11"));
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{0, 1, 1, 0, 1, 1, 0, 0, 0}));
    ApplyRightsText(QString());
    EXPECT_EQ(Session.Rights, (std::array<int, 9>{}));
    ResetSharedState();
}

} // namespace
} // namespace vendrana
