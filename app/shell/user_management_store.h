#pragma once
// Reads and writes of table `Benutzer` for the user management. Passwords are
// stored only as Argon2id hashes; a statement never carries a password into
// the log (only "?" placeholders are logged).
#include "app/shell/shown_record.h"

#include <QString>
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
    // A change of a user taken up in a window: Clashing when the row was
    // changed elsewhere since it was shown, to other values in the columns
    // the user changed; nothing was written then (a row deleted meanwhile
    // is a failure, error the database's "no row changed").
    ShownRecordOutcome shownOutcome = ShownRecordOutcome::Written;
    RecordValues now;    // the row as stored before the write
    QStringList changed, clashing;
};

// The columns a change of a user writes (the name is its key; the password
// is written only when one is typed) and a record's values of them.
QStringList UserChangeColumns();
RecordValues UserChangeValues(const UserRecord& user);
UserRecord UserWithValues(const QString& name, const RecordValues& values);

// The rights text of eight "0"/"1" characters; missing characters read "0".
bool RightOf(const QString& rights, int right);

// Reads one user by name; nullopt when there is none or the query failed.
std::optional<UserRecord> LoadUser(const QString& name);

// The same, telling a failed query (ok false, error) from a missing user.
struct [[nodiscard]] UserLookup {
    bool ok = false;
    QString error;
    std::optional<UserRecord> user;
};
// A typed name means the user stored under it, or else the one whose name
// is the same key ("eva" finds "Eva"; one rule with the import and the
// login), so that no two users differ only by case.
UserLookup FindUser(const QString& typed);

// The stored name a typed user name means (the typed name itself when no
// user has it); ok false with the database's reason on a failed read.
struct [[nodiscard]] UserNameMatch {
    bool ok = false;
    QString error;
    QString name;
};
UserNameMatch MatchUserName(const QString& typed);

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
struct UserKeyRefusal {
    UserKeyField field = UserKeyField::None;
    QString message; // German, lines joined by LF CR
};
UserKeyRefusal RefuseUserKeys(const UserRecord& user);

// Inserts a new user (`isNew`) or changes an existing one, in one
// transaction. `password` is hashed; for an existing user an empty password
// keeps the stored one. Refused: an empty name or Kürzel, a name or Kürzel
// with a character outside the code page (RefuseUserKeys), the reserved name
// "Administrator", and a change that leaves no user with the right
// "Benutzerverwaltung". A change passes the one check of a row taken up
// for change (WriteShownRecord with `shown`, the row as the window took it
// up; none: the row as stored now): a column the user did not change keeps
// what another workstation stored meanwhile.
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

// Deletes a user unless nobody could administer afterwards.
UserSaveResult DeleteUser(const QString& name);

} // namespace vendrana::users
