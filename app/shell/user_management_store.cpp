/*
 * Reads and writes users in the Benutzer table of database 0, and checks the acting user's rights
 * against what is stored, not against the session. SaveUser checks the typed record first and
 * hashes any password. It then runs one transaction chain: ActingUserAdministers, then the insert
 * or the WriteShownRecord change, then StillAdministered. The chain stops at the first step that
 * returns false. DeleteUser runs the same chain around its delete, and a rights text holds one '0'
 * or '1' character per right, read by RightOf.
 */
#include "app/shell/user_management_store.h"

#include "app/base/keys.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

namespace vendrana::users {

namespace db = platform::db;

namespace {

// The refusal AdministratorProblem gives when no stored user passes CanAdminister.
const QString kLastAdministrator = QStringLiteral(
    "Mindestens ein Benutzer mit Kürzel und Passwort muss das Recht \"Benutzerverwaltung\" behalten.");

// After a change inside the transaction: someone can still administer.
bool StillAdministered(QString& error)
{
    // AdministratorProblem reads the table inside the running transaction, so it judges the table
    // with this change in it.
    error = AdministratorProblem();
    return error.isEmpty();
}

// Before a write of users, inside its transaction: the acting user still
// administers the users as stored.
bool ActingUserAdministers(UserSaveResult& result, QString& error)
{
    // A failed read leaves error set, and it passes on as the database's reason; only an empty
    // error means the right itself is missing, which sets rightWithdrawn and the fixed refusal.
    if (ActingUserHoldsStoredRight(UserRight::RightUserAdmin, &error))
        return true;
    if (error.isEmpty()) {
        result.rightWithdrawn = true;
        error = kNoUserAdminRightText;
    }
    return false;
}

// A step of a user's change: `done`, or `error` takes the database's reason.
bool Step(bool done, QString& error)
{
    // The database's reason is taken only on failure, so a step that succeeds leaves error as it
    // was.
    if (!done)
        error = db::LastDatabaseError(0);
    return done;
}

// Runs `steps(error)` in one transaction. When BEGIN or COMMIT fails, no
// step has named a reason: the database's is taken.
template <typename Steps>
void SaveInTransaction(UserSaveResult& result, Steps steps)
{
    // Steps write their reasons straight into result.error, the same result that TakeCommit then
    // takes the transaction's outcome into.
    db::TakeCommit(db::RunInTransaction(0, [&] { return steps(result.error); }), 0, result);
}

} // namespace

bool RightOf(const QString& rights, int right)
{
    // Rights are numbered from 1: right 3 of "11011111" is character index 2, '0', so false. Right
    // 0, or right 9 of an eight-character text, is false as well.
    return right >= 1 && right <= rights.size() && rights.at(right - 1) == QLatin1Char('1');
}

ActingUserRights ReadActingUserRights()
{
    ActingUserRights read;
    const QString& acting = Session.UserName;
    // With no login, held stays all false; ActingUserHoldsStoredRight turns nobody into holding
    // every right.
    if (acting.isEmpty()) {
        read.ok = true;
        read.nobody = true;
        return read;
    }
    db::Query query =
        db::QueryDatabase(0, QStringLiteral("select Berechtigungen from Benutzer where Name = ?"), {acting});
    const bool found = query.NextRow();
    // A missing row gives empty rights; query.ok() is checked after NextRow, so a failed read is
    // not taken for a deleted user.
    const QString rights = found ? query.ColumnText(0) : QString();
    if (!query.ok()) {
        read.error = query.error().isEmpty() ? db::LastDatabaseError(0) : query.error();
        return read;
    }
    read.ok = true;
    read.held[0] = true;
    // With a stored row, each right comes from its character. Without a row, only the reserved
    // name keeps the rights its session holds now (HasRight); any other name holds none.
    for (int right = 1; right < static_cast<int>(read.held.size()); ++right)
        read.held[static_cast<std::size_t>(right)] =
            found ? RightOf(rights, right) : IsReservedUserName(acting) && HasRight(static_cast<UserRight>(right));
    return read;
}

bool ActingUserHoldsStoredRight(UserRight right, QString* error)
{
    const ActingUserRights read = ReadActingUserRights();
    if (!read.ok) {
        if (error)
            *error = read.error;
        return false;
    }
    // Nobody logged in passes every right, so a process without a login is never refused here.
    return read.nobody || read.held[static_cast<std::size_t>(RightIndex(right))];
}

bool FollowStoredRights()
{
    const ActingUserRights read = ReadActingUserRights();
    // A failed read or no login leaves Session.Rights untouched.
    if (!read.ok || read.nobody)
        return false;
    bool lowered = false;
    // Only a 1 is cleared to 0 here; a 0 in Session.Rights is never raised.
    for (std::size_t right = 1; right < read.held.size(); ++right)
        if (!read.held[right] && Session.Rights[right] == 1) {
            Session.Rights[right] = 0;
            lowered = true;
        }
    return lowered;
}

std::optional<UserRecord> LoadUser(const QString& name)
{
    // This drops the difference between a failed query and a missing user, which FindUser's ok and
    // error keep.
    return FindUser(name).user;
}

QString UserByTypedNameSql(const QString& columns)
{
    // Three names are bound but only two ? appear here, so one lies inside SameKeySql's condition.
    // "order by Name = ? desc" puts an exact match first, and among several same-key names the
    // lowest rowid wins.
    return QStringLiteral("select ") + columns + QStringLiteral(" from Benutzer where Name = ? or ")
           + db::SameKeySql(QStringLiteral("Name")) + QStringLiteral(" order by Name = ? desc, rowid limit 1");
}

RecordValues UserRecordValues(const UserRecord& user)
{
    // Name is left out because it is the row's key; Passwort is added by SaveUser only as a hash,
    // and only when one was typed.
    return {{QStringLiteral("Kurz"), user.Kurz},
            {QStringLiteral("VK"), user.VK},
            {QStringLiteral("Berechtigungen"), user.Berechtigungen},
            {QStringLiteral("Sprachdatei"), user.Sprachdatei},
            {QStringLiteral("Telefon"), user.Telefon},
            {QStringLiteral("Mailadresse"), user.Mailadresse}};
}

UserRecord UserRecordFrom(const QString& name, const RecordValues& values)
{
    const auto value = [&](const char* column) { return ValueOf(values, QString::fromLatin1(column)); };
    UserRecord user;
    user.Name = name;
    user.Kurz = value("Kurz");
    user.VK = value("VK");
    user.Berechtigungen = value("Berechtigungen");
    user.Sprachdatei = value("Sprachdatei");
    user.Telefon = value("Telefon");
    user.Mailadresse = value("Mailadresse");
    return user;
}

ShownRecord ShownUserRecord(const UserLookup& found, const UserRecord& shownForm)
{
    return {found.stored, UserRecordValues(shownForm)};
}

UserLookup FindUser(const QString& typed)
{
    UserLookup lookup;
    // Name comes first, so column 0 gives the record's name and columns 1 onward fill stored,
    // Passwort included, which UserRecordFrom does not read.
    const QStringList columns{QStringLiteral("Name"),        QStringLiteral("Kurz"),        QStringLiteral("VK"),
                              QStringLiteral("Berechtigungen"), QStringLiteral("Sprachdatei"), QStringLiteral("Telefon"),
                              QStringLiteral("Mailadresse"), QStringLiteral("Passwort")};
    db::Query query =
        db::QueryDatabase(0, UserByTypedNameSql(columns.join(QStringLiteral(", "))), {typed, typed, typed});
    if (query.NextRow()) {
        for (int c = 1; c < columns.size(); ++c)
            lookup.stored[columns.at(c)] = query.ColumnText(c);
        lookup.user = UserRecordFrom(query.ColumnText(0), lookup.stored);
    }
    // On a failed query any row already read is dropped, so ok false always comes with no user and
    // an empty stored.
    if (!db::TakeOutcome(query, lookup)) {
        lookup.user.reset();
        lookup.stored.clear();
    }
    return lookup;
}

UserListRead ListUsers()
{
    UserListRead read;
    db::Query query = db::QueryDatabase(0, QStringLiteral("select Kurz, Name from Benutzer"));
    // ok() is checked before each NextRow, so a failed query ends the loop; rows read before the
    // failure stay in users.
    while (query.ok() && query.NextRow()) {
        UserRecord user;
        user.Kurz = query.ColumnText(0);
        user.Name = query.ColumnText(1);
        read.users.push_back(user);
    }
    db::TakeOutcome(query, read);
    return read;
}

UserKeyRefusal RefuseUserKeys(const UserRecord& user)
{
    // The name is checked as typed but the Kürzel trimmed, as SaveUser stores it; when both are
    // refused, only the name is reported.
    if (QString message = KeyRefusal(QStringLiteral("Benutzername"), user.Name); !message.isEmpty())
        return {UserKeyField::Name, message};
    if (QString message = KeyRefusal(QStringLiteral("Kürzel"), user.Kurz.trimmed()); !message.isEmpty())
        return {UserKeyField::Kurz, message};
    return {};
}

UserSaveResult SaveUser(const UserRecord& typed, const QString& password, bool isNew, const ShownRecord& shown)
{
    UserSaveResult result;
    // A Kürzel is shown in lists and chosen by: blanks at its ends are none
    // of it.
    UserRecord user = typed;
    user.Kurz = user.Kurz.trimmed();
    // The name is only tested trimmed for emptiness; it is stored as typed.
    if (user.Name.trimmed().isEmpty() || user.Kurz.isEmpty()) {
        result.error = QStringLiteral("Bitte geben Sie Name und Kürzel ein.");
        return result;
    }
    if (IsReservedUserName(user.Name)) {
        result.error = QStringLiteral("Administrator ist für Vendrana Systembetreuer fix reserviert");
        return result;
    }
    if (const UserKeyRefusal refused = RefuseUserKeys(user); refused.field != UserKeyField::None) {
        result.error = refused.message;
        return result;
    }
    // A new user logs in with a password of his own, never with none.
    if (isNew && password.isEmpty()) {
        result.error = QStringLiteral("Bitte geben Sie ein Passwort ein.");
        return result;
    }
    // Only a plain file name of the data folder, never a path.
    if (user.Sprachdatei.contains(QLatin1Char('/')) || user.Sprachdatei.contains(QLatin1Char('\\'))) {
        result.error = QStringLiteral("Sprachdatei ungültig");
        return result;
    }
    // An empty hash means the password is not changed; an insert always has one, because a new
    // user without a password is refused above.
    QString hash;
    if (!password.isEmpty()) {
        hash = platform::crypto::HashPassword(password);
        // A failed hash stops the save before any transaction is begun.
        if (hash.isEmpty()) {
            result.error = QStringLiteral("Das Passwort konnte nicht verschlüsselt werden.");
            return result;
        }
    }
    // Runs only after ActingUserAdministers inside the transaction, so the FindUser for a new user
    // reads the table within that transaction.
    const auto write = [&](QString& error) {
        if (isNew) {
            const UserLookup present = FindUser(user.Name);
            if (!present.ok) {
                error = present.error;
                return false;
            }
            if (present.user) {
                // Stored meanwhile under this name: nothing is made twice.
                result.outcome = ShownRecordOutcome::Made;
                result.now = present.stored;
                result.storedName = present.user->Name;
                // Only columns the form filled with a value other than the stored one count; an
                // empty field never does. Returning false ends the chain, and the error is cleared
                // for Made after the transaction.
                for (const auto& [column, value] : UserRecordValues(user))
                    if (!value.isEmpty() && value != ValueOf(present.stored, column))
                        result.changed << column;
                return false;
            }
            result.sql = QStringLiteral("insert into Benutzer (Name, Passwort, Kurz, VK, Berechtigungen, "
                                        "Sprachdatei, Telefon, Mailadresse) values (?, ?, ?, ?, ?, ?, ?, ?)");
            return Step(db::ExecuteUpdate(0, result.sql,
                                          {user.Name, hash, user.Kurz, user.VK, user.Berechtigungen,
                                           user.Sprachdatei, user.Telefon, user.Mailadresse}),
                        error);
        }
        RecordValues values = UserRecordValues(user);
        // Without a typed password, Passwort stays out of values and the stored hash is kept.
        if (!hash.isEmpty())
            values[QStringLiteral("Passwort")] = hash;
        const ShownRecordWrite change =
            WriteShownRecord(0, QStringLiteral("Benutzer"), KeyOf(QStringLiteral("Name"), user.Name), shown, values);
        result.sql = change.sql;
        result.outcome = change.outcome;
        result.now = change.now;
        result.changed = change.changed;
        result.clashing = change.clashing;
        // Clashing and Gone set no error here; only Failed takes change's error, or else the
        // database's.
        if (change.outcome == ShownRecordOutcome::Failed)
            error = change.error.isEmpty() ? db::LastDatabaseError(0) : change.error;
        // Only Written goes on to StillAdministered.
        return change.outcome == ShownRecordOutcome::Written;
    };
    // The acting user's right is checked before the write and the administrator rule after it,
    // both in the same transaction.
    SaveInTransaction(result, [&](QString& error) {
        return ActingUserAdministers(result, error) && write(error) && StillAdministered(error);
    });
    // A refused change names no database error: the window says why.
    if (result.outcome == ShownRecordOutcome::Clashing || result.outcome == ShownRecordOutcome::Gone
        || result.outcome == ShownRecordOutcome::Made)
        result.error.clear();
    return result;
}

QString UserRowProblem(const QString& name)
{
    // Same order as SaveUser: the reserved name, then an empty trimmed Kürzel, then the key rules;
    // a name with no row passes.
    if (IsReservedUserName(name))
        return QStringLiteral("Administrator ist für Vendrana Systembetreuer fix reserviert");
    const UserLookup lookup = FindUser(name);
    if (!lookup.ok)
        return lookup.error;
    if (lookup.user && lookup.user->Kurz.trimmed().isEmpty())
        return QStringLiteral("Bitte geben Sie Name und Kürzel ein.");
    if (lookup.user)
        return RefuseUserKeys(*lookup.user).message;
    return QString();
}

bool CanAdminister(const StoredUserAccess& user)
{
    // The Kürzel counts trimmed; the password only has to be non-empty, and the right is read from
    // the rights text by its index.
    return !user.name.isEmpty() && !user.kurz.trimmed().isEmpty() && !user.storedPassword.isEmpty()
           && RightOf(user.rights, RightIndex(UserRight::RightUserAdmin));
}

QString AdministratorProblem(const std::vector<StoredUserAccess>& users)
{
    // An empty list has no administrator and gets the refusal.
    for (const StoredUserAccess& user : users)
        if (CanAdminister(user))
            return QString();
    return kLastAdministrator;
}

QString AdministratorProblem()
{
    db::Query query = db::QueryDatabase(0, kUserAccessQuery);
    std::vector<StoredUserAccess> users;
    while (query.ok() && query.NextRow())
        users.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnText(2), query.ColumnText(3)});
    if (!query.ok())
        return query.error().isEmpty() ? db::LastDatabaseError(0) : query.error();
    return AdministratorProblem(users);
}

UserSaveResult DeleteUser(const QString& name)
{
    UserSaveResult result;
    SaveInTransaction(result, [&](QString& error) {
        return ActingUserAdministers(result, error)
               && Step(db::ExecuteUpdateOfOneRow(0, QStringLiteral("delete from Benutzer where Name = ?"), {name})
                        == db::RowUpdate::Changed,
                    error)
               && StillAdministered(error);
    });
    return result;
}

} // namespace vendrana::users
