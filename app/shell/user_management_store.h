#pragma once
// Reads and writes of table `Benutzer` for the user management. Passwords are
// stored only as Argon2id hashes; a statement never carries a password into
// the log (only "?" placeholders are logged).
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
};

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
UserLookup FindUser(const QString& name);

// Kürzel and name of every user, in the table's order.
struct [[nodiscard]] UserListRead {
    bool ok = false;
    QString error;
    std::vector<UserRecord> users; // Name and Kurz filled
};
UserListRead ListUsers();

// Inserts a new user (`isNew`) or changes an existing one, in one
// transaction. `password` is hashed; for an existing user an empty password
// keeps the stored one. Refused: an empty name or Kürzel, the reserved name
// "Administrator", and a change that leaves no user with the right
// "Benutzerverwaltung".
UserSaveResult SaveUser(const UserRecord& user, const QString& password, bool isNew);

// The rules every stored user meets, however it got there (the window or an
// import), checked inside the caller's transaction: the user `name` is not
// the reserved "Administrator" and has a Kürzel; at least one user keeps the
// right "Benutzerverwaltung". Empty when they hold, else why not (German);
// a failed read gives the database's error.
QString UserRowProblem(const QString& name);
QString AdministratorProblem();

// Deletes a user unless it is the last one with "Benutzerverwaltung".
UserSaveResult DeleteUser(const QString& name);

} // namespace vendrana::users
