// The user store: hashed passwords, required name and Kürzel, rights and
// language file, and the rule that one user keeps "Benutzerverwaltung".
#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/shell/login.h"
#include "app/shell/user_management_store.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
using namespace shelltest;

class UserStoreTest : public ProgramDatabaseTest {
protected:
    QString Stored(const QString& column, const QString& name)
    {
        return inst_.db().Value(QStringLiteral("select ") + column + QStringLiteral(" from Benutzer where Name = ?"),
                                {name});
    }
    // The user `name` as a window shows it for change, stored now.
    vendrana::ShownRecord TakenUp(const QString& name)
    {
        const users::UserLookup found = users::FindUser(name);
        return found.user ? users::ShownUserRecord(found, *found.user) : vendrana::ShownRecord{};
    }
};

TEST_F(UserStoreTest, CreateAndChangeWithRightsAndLanguageFile)
{
    users::UserRecord user;
    user.Name = QStringLiteral("Verkauf");
    user.Kurz = QStringLiteral("VK1");
    user.VK = QStringLiteral("1");
    user.Berechtigungen = QStringLiteral("11111110");
    user.Sprachdatei = QStringLiteral("english.prefs");
    ASSERT_TRUE(users::SaveUser(user, QStringLiteral("Sommer2024"), true).ok);
    const QString hash = Stored(QStringLiteral("Passwort"), user.Name);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("Sommer2024"), hash));
    EXPECT_EQ(Stored(QStringLiteral("Berechtigungen"), user.Name), QStringLiteral("11111110"));
    EXPECT_EQ(Stored(QStringLiteral("Sprachdatei"), user.Name), QStringLiteral("english.prefs"));
    EXPECT_FALSE(inst_.LogContains(QStringLiteral("Sommer2024")));

    // A change without a password keeps the stored hash; with one it replaces it.
    user.Berechtigungen = QStringLiteral("1000000");
    user.Sprachdatei.clear();
    ASSERT_TRUE(users::SaveUser(user, QString(), false, TakenUp(user.Name)).ok);
    EXPECT_EQ(Stored(QStringLiteral("Passwort"), user.Name), hash);
    EXPECT_EQ(Stored(QStringLiteral("Sprachdatei"), user.Name), QString());
    const auto loaded = users::LoadUser(user.Name);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(users::RightOf(loaded->Berechtigungen, 1));
    EXPECT_FALSE(users::RightOf(loaded->Berechtigungen, 8)); // a missing eighth character reads 0
    ASSERT_TRUE(users::SaveUser(user, QStringLiteral("Winter"), false, TakenUp(user.Name)).ok);
    EXPECT_TRUE(platform::crypto::VerifyPassword(QStringLiteral("Winter"), Stored(QStringLiteral("Passwort"), user.Name)));
}

TEST_F(UserStoreTest, RefusesIncompleteOrReservedUsers)
{
    struct Case {
        const char* what;
        QString name, kurz, language;
    };
    const std::vector<Case> cases{
        {"no name", QString(), QStringLiteral("X"), QString()},
        {"no Kürzel", QStringLiteral("Neu"), QStringLiteral(" "), QString()},
        {"reserved", QStringLiteral("Administrator"), QStringLiteral("AD"), QString()},
        {"language path", QStringLiteral("Neu"), QStringLiteral("N"), QStringLiteral("../x.prefs")},
    };
    const int before = inst_.db().Count(QStringLiteral("Benutzer"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        users::UserRecord user;
        user.Name = c.name;
        user.Kurz = c.kurz;
        user.Sprachdatei = c.language;
        const auto result = users::SaveUser(user, QStringLiteral("pw"), true);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), before);
}

// A user name follows the one key rule on every road: a name that differs
// from a stored one only by case or blanks means that user (the window
// takes it up, a new user of that name is refused, the login finds it),
// and the reserved service name is refused in any case.
TEST_F(UserStoreTest, ANameThatDiffersOnlyByCaseMeansTheStoredUser)
{
    users::UserRecord eva;
    eva.Name = QStringLiteral("Eva");
    eva.Kurz = QStringLiteral("EV");
    eva.Berechtigungen = QStringLiteral("11111111");
    ASSERT_TRUE(users::SaveUser(eva, QStringLiteral("Sommer2024"), true).ok);
    const int before = inst_.db().Count(QStringLiteral("Benutzer"));
    for (const QString& typed : {QStringLiteral("EVA"), QStringLiteral("eva"), QStringLiteral(" Eva ")}) {
        SCOPED_TRACE(typed.toStdString());
        const users::UserLookup found = users::FindUser(typed);
        ASSERT_TRUE(found.ok);
        ASSERT_TRUE(found.user);
        EXPECT_EQ(found.user->Name, QStringLiteral("Eva"));
        users::UserRecord twin = eva;
        twin.Name = typed;
        twin.Kurz = QStringLiteral("E2");
        const auto saved = users::SaveUser(twin, QStringLiteral("Winter2024"), true);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.outcome, ShownRecordOutcome::Made);
        EXPECT_EQ(saved.storedName, QStringLiteral("Eva"));
        EXPECT_EQ(saved.changed, QStringList{QStringLiteral("Kurz")});
        const LoginUser login = LookUpLoginUser(typed, true, PlaceUserLookup);
        EXPECT_TRUE(login.found);
        EXPECT_EQ(login.name, QStringLiteral("Eva"));
    }
    EXPECT_FALSE(users::FindUser(QStringLiteral("Evan")).user);
    for (const QString& reserved : {QStringLiteral("Administrator"), QStringLiteral("administrator"),
                                    QStringLiteral(" ADMINISTRATOR")}) {
        users::UserRecord user;
        user.Name = reserved;
        user.Kurz = QStringLiteral("AD");
        const auto saved = users::SaveUser(user, QStringLiteral("Winter2024"), true);
        EXPECT_EQ(saved.error, QStringLiteral("Administrator ist für Vendrana Systembetreuer fix reserviert"))
            << reserved.toStdString();
    }
    EXPECT_FALSE(IsReservedUserName(QStringLiteral("Administratorin")));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), before);
}

TEST_F(UserStoreTest, LastUserWithUserAdministrationKeepsIt)
{
    // The fresh database's only user is the administrator "Chef".
    auto chef = users::LoadUser(QStringLiteral("Chef"));
    ASSERT_TRUE(chef);
    const vendrana::ShownRecord shownChef = TakenUp(QStringLiteral("Chef"));
    const QString rights = chef->Berechtigungen;
    chef->Berechtigungen = QStringLiteral("11111101");
    EXPECT_FALSE(users::SaveUser(*chef, QString(), false, shownChef).ok);
    EXPECT_EQ(Stored(QStringLiteral("Berechtigungen"), QStringLiteral("Chef")), rights);
    EXPECT_FALSE(users::DeleteUser(QStringLiteral("Chef")).ok);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Benutzer")), 1);

    // With a second administrator both become possible.
    users::UserRecord second;
    second.Name = QStringLiteral("Zweite");
    second.Kurz = QStringLiteral("ZW");
    ASSERT_TRUE(users::SaveUser(second, QStringLiteral("pw"), true).ok);
    EXPECT_TRUE(users::SaveUser(*chef, QString(), false, shownChef).ok);
    EXPECT_EQ(Stored(QStringLiteral("Berechtigungen"), QStringLiteral("Chef")), QStringLiteral("11111101"));
    // Chef no longer administers, so Zweite is now the last one.
    EXPECT_FALSE(users::DeleteUser(QStringLiteral("Zweite")).ok);
    EXPECT_TRUE(users::DeleteUser(QStringLiteral("Chef")).ok);
}

} // namespace
