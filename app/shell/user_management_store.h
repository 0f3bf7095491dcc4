#pragma once
// Reads and writes of table `Benutzer` for the user management. Passwords are
// stored only as Argon2id hashes; a statement never carries a password into
// the log (only "?" placeholders are logged).
#include "app/shell/shown_record.h"
#include "app/shell/user_rights.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vendrana::users {

struct UserRecord {
    QString Name;
    QString Kurz;
    QString VK = QStringLiteral("0");
    QString Berechtigungen = QStringLiteral("11111111"); // character i = right i
    QString Sprachdatei;
    QString Telefon;
    QString Mailadresse;
};

struct [[nodiscard]] UserSaveResult {
    bool ok = false;
    QString error; // German text for the user, or the database's error
    QString sql;   // the statement that wrote the user, with "?" placeholders
    // A change: Clashing (a value the user changed was changed elsewhere
    // too) or Gone (the user was deleted meanwhile) wrote nothing, `ok`
    // false and `error` empty; `now` the row as stored, by column.
    // A new user whose name another window or workstation stored meanwhile:
    // Made, nothing written, `now` and `storedName` that user as stored,
    // `changed` the columns the user filled with other values.
    ShownRecordOutcome outcome = ShownRecordOutcome::Written;
    RecordValues now;
    QStringList changed, clashing;
    QString storedName;
    // The acting user's right "Benutzerverwaltung" was taken away (by
    // another workstation, since the login): nothing written, `error` says so.
    bool rightWithdrawn = false;
};

// The refusal when the acting user no longer holds "Benutzerverwaltung".
inline const QString kNoUserAdminRightText =
    QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung");

// Whether the user acting in this process (the one logged in,
// Session.UserName) holds `right` as `Benutzer` stores it now, read inside
// the caller's transaction: a right another workstation took away since the
// login counts as gone, and a user deleted meanwhile holds none. The service
// login (the reserved name, no row of its own) holds the rights of its
// login; a process with nobody logged in acts for no user and is not asked.
// A failed read: false with the database's error in `error`.
bool ActingUserHoldsStoredRight(UserRight right, QString* error);

// The rights of the acting user as `Benutzer` stores them now (index =
// UserRight, None always held); `nobody` when no user is logged in.
struct [[nodiscard]] ActingUserRights {
    bool ok = false;
    QString error;
    bool nobody = false;
    std::array<bool, 9> held{};
};
ActingUserRights ReadActingUserRights();

// After a refusal for a right gone from the stored row: the session drops
// every right the row no longer gives (the menus and keys follow). A right
// given since the login waits for the next login. True when one was dropped.
bool FollowStoredRights();

// The rights a new user's form starts with: the daily work's, never an
// administration right ("Grundeinstellungen", "Benutzerverwaltung"), which
// is given on purpose only. (Setup's first user holds every right.)
inline const QString kNewUserRights = QStringLiteral("11111001");

// The rights text of eight "0"/"1" characters; missing characters read "0".
bool RightOf(const QString& rights, int right);

// Reads one user by name; nullopt when there is none or the query failed.
std::optional<UserRecord> LoadUser(const QString& name);

// The same, telling a failed query (ok false, error) from a missing user.
struct [[nodiscard]] UserLookup {
    bool ok = false;
    QString error;
    std::optional<UserRecord> user;
    // The user's row as stored, by column (UserRecordValues's columns and
    // the stored `Passwort`): what a window taking the user up keeps.
    RecordValues stored;
};
// A typed name means the user stored under it, or else the one whose name
// is the same key ("eva" finds "Eva"; one rule with the import and the
// login), so that no two users differ only by case.
UserLookup FindUser(const QString& typed);

// The columns a change of a user writes (all but the name and the
// password), by column.
RecordValues UserRecordValues(const UserRecord& user);
// What a window that shows `found` keeps to change it: the row as stored and
// the record as the window renders it (`shownForm`).
ShownRecord ShownUserRecord(const UserLookup& found, const UserRecord& shownForm);
// The user `name` with the values of UserRecordValues's columns.
UserRecord UserRecordFrom(const QString& name, const RecordValues& values);

// "select <columns> from Benutzer ..." of the one row a typed name means
// (the user stored under it, else the first in the table's order whose name
// is the same key), in one query: bind the typed name three times.
QString UserByTypedNameSql(const QString& columns);

// Kürzel and name of every user, in the table's order.
struct [[nodiscard]] UserListRead {
    bool ok = false;
    QString error;
    std::vector<UserRecord> users; // Name and Kurz filled
};
UserListRead ListUsers();

// A user's keys, the name rows are found by and the Kürzel the login and
// the lists choose by, hold only characters of the Windows code page (the
// one key rule, vendrana::KeyRefusal): which field is refused, and why.
enum class UserKeyField { None, Name, Kurz };
struct [[nodiscard]] UserKeyRefusal {
    UserKeyField field = UserKeyField::None;
    QString message; // German, lines joined by LF CR
};
UserKeyRefusal RefuseUserKeys(const UserRecord& user);

// Inserts a new user (`isNew`) or changes an existing one, in one
// transaction. `password` is hashed; for an existing user an empty password
// keeps the stored one. Refused: an empty name or Kürzel, a name or Kürzel
// with a character outside the code page (RefuseUserKeys), the reserved name
// "Administrator", and a change that leaves no user with the right
// "Benutzerverwaltung". A change writes through WriteShownRecord what was
// changed since the user was shown as `shown` (a typed password counts as
// a change of `Passwort`): another workstation's change of anything else
// stays, a change there of a value changed here too refuses the save
// (Clashing), a user deleted meanwhile is not made again (Gone). Like
// DeleteUser, it writes only while the acting user holds the right
// "Benutzerverwaltung" as stored (ActingUserHoldsStoredRight), checked
// inside its transaction before anything is written (`rightWithdrawn`).
UserSaveResult SaveUser(const UserRecord& user, const QString& password, bool isNew, const ShownRecord& shown = {});

// What a stored user needs to administer the users: a name, a Kürzel and a
// password, so that the login takes him, and the right "Benutzerverwaltung".
// A user without a Kürzel or without a password (an imported one) cannot log
// in, so he administers nothing whatever his rights say.
struct StoredUserAccess {
    QString name;
    QString kurz;
    QString storedPassword;
    QString rights;
};
bool CanAdminister(const StoredUserAccess& user);
// The columns of `Benutzer` that CanAdminister reads, in the order of
// StoredUserAccess.
inline const QString kUserAccessQuery =
    QStringLiteral("select Name, Kurz, Passwort, Berechtigungen from Benutzer");
// Empty when one of `users` can administer, else the German reason.
QString AdministratorProblem(const std::vector<StoredUserAccess>& users);

// The rules every stored user meets, however it got there (the window, an
// import or a restore), checked inside the caller's transaction: the user
// `name` is not the reserved "Administrator", has a Kürzel, and its name and
// Kürzel hold only characters of the code page (RefuseUserKeys); at least one
// user can administer (CanAdminister). Empty when they hold, else why not
// (German); a failed read gives the database's error.
QString UserRowProblem(const QString& name);
QString AdministratorProblem();

// Deletes a user unless nobody could administer afterwards, and only while
// the acting user holds "Benutzerverwaltung" as stored.
UserSaveResult DeleteUser(const QString& name);

} // namespace vendrana::users
