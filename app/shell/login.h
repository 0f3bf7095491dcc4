#pragma once
// The login: window 69 "Anmeldung" with its own event loop. The user picks or
// types a name and a password; name and password are verified together when
// the login button (or Return in the password field) is pressed. On success
// Session holds the user, the settings, labels and the company line are
// loaded, and the splash and login windows close.
//
// Passwords: `Benutzer.Passwort` holds a password hash (platform/crypto); a
// value of an earlier installation stored as typed is still accepted (compared
// in constant time) and replaced by its hash on that successful login.
//
// The reserved name "Administrator" is a service login whose password is the
// installation setting ServiceLoginPassword (app/shell/settings.h); with that
// setting empty, or when `Benutzer` has a row of that name, it is a name like
// any other.
#include "app/base/message_places.h"
#include <QString>
#include <utility>
#include <vector>

namespace vendrana {

inline constexpr int LoginCompanyLine = 1675;
inline constexpr int LoginUserList = 1660;
inline constexpr int LoginNameCaption = 1670;
inline constexpr int LoginNameField = 1680;
inline constexpr int LoginPasswordCaption = 1671;
inline constexpr int LoginPasswordField = 1681;
inline constexpr int LoginOkButton = 1688;
inline constexpr int LoginCancelButton = 1689;

inline const QString ServiceLoginName = QStringLiteral("Administrator");

// A user row as the login reads it.
struct LoginUser {
    bool found = false;
    // The lookup itself failed (reported already): nothing is known about
    // the name, which is therefore neither unknown nor wrong.
    bool lookupFailed = false;
    QString name, password, shortName, rights, languageFile, phone, mail;
    bool serviceLogin = false;
    // False when the user's password was never set: `Benutzer.Passwort` is
    // NULL (the data import leaves the column out, and no window stores
    // NULL). An empty text is a password deliberately left empty in the
    // user management, which stays allowed. Such a user cannot log in until
    // an administrator sets a password.
    bool passwordSet = true;
};

// The message for a user whose password was never set.
inline const QString NoPasswordSetText = QStringLiteral(
    "Für diesen Benutzer wurde noch kein Passwort vergeben. Bitte lassen Sie es von einem Administrator in der "
    "Benutzerverwaltung festlegen.");

// Session.Rights[1..8] from a rights text: right i is the digit at
// position i (missing or non-digit: 0).
void ApplyRightsText(const QString& rights);

// Looks `name` up in `Benutzer` (bound parameter; `place` on a failed query).
// With `serviceRule`, the reserved name without a row of its own gives the
// service user when ServiceLoginPassword is set. An empty name finds nothing.
LoginUser LookUpLoginUser(const QString& name, bool serviceRule, int place);

// True when `password` matches the user's stored password (hash or old clear
// text; the service user's ServiceLoginPassword). An unknown user never matches.
bool PasswordMatches(const LoginUser& user, const QString& password);

// What window 69 shows from the database, read before the window exists
// (start-up reads it while the fonts are still being listed). A failed read
// keeps its error for the message the window's building shows.
struct LoginWindowData {
    bool companyFound = false;
    QString name1, name2, land, plz, ort;
    bool companyFailed = false;
    QString companyError;
    // Kurz and Name of each user, in the order of Kurz; the rows read before
    // a failure stay.
    std::vector<std::pair<QString, QString>> users;
    bool usersFailed = false;
    QString usersError;
    // A read failed because SQLite found the file damaged: the window says
    // so (and how to put a backup in its place) instead of SQLite's error.
    bool damaged = false;
};
LoginWindowData ReadLoginWindowData();

// Builds window 69 and fills it (company line into CompanyData and label
// 1675, user list 1660), focuses the name field; a failed read is reported
// here, where reading and building used to be one step.
void OpenLoginWindow(const LoginWindowData& data);
// Reads, then builds.
void OpenLoginWindow();

// The window's own event loop (after OpenLoginWindow). Returns true after a
// successful login, false on cancel or a close box.
bool RunLoginLoop();

// OpenLoginWindow and RunLoginLoop. Returns true after a successful login (settings loaded,
// windows 72 and 69 closed); false when the user cancelled or closed a window.
// The caller then ends the program.
bool RunLoginDialog();

// The steps taken after the password matched: Session.UserName, the log
// entry, a clear-text password replaced by its hash, the language file read
// afresh, LoadSessionSettings.
void CompleteLogin(const LoginUser& user, const QString& typedPassword);

} // namespace vendrana
