#pragma once
// The user management window (window 68): users of `Benutzer` with their
// Kürzel, salesperson flag, language file, phone, mail and eight rights.
// Its events go to the event loop (user management handlers), which check
// the right "Benutzerverwaltung" and call the functions below; the Delete
// key on its list is served by the Delete-key handlers through the user
// store.
#include "app/shell/shown_record.h"

#include <QString>
#include <optional>
#include <utility>

namespace vendrana::users {

enum UserManagementControl {
    UserNameLabel = 1600, PasswordLabel = 1601, KurzLabel = 1602, SalespersonBox = 1603,
    RightsLabel = 1604, FirstRightBox = 1605, // 1605..1612: rights 1..8
    LanguageLabel = 1613, PhoneLabel = 1614, MailLabel = 1615,
    UserNameField = 1620, PasswordField = 1621, KurzField = 1622, LanguageField = 1623, PhoneField = 1624,
    MailField = 1625, UserList = 1650, LanguageButton = 1684, RightsFrame = 1690, PlainOkButton = 1692,
    UserOk = 1698, UserCancel = 1699,
    UserOkCaption = 9798, UserCancelCaption = 9799,
};

// Builds window 68: every right ticked, only the name field enabled, the
// users listed by Kürzel and name (never a password).
void OpenUserManagementWindow();

// The name field lost the focus: the reserved name is refused, a name with
// a character outside the code page is refused at the field (kept there to
// be corrected; false), an existing user is offered for change (Yes/No), a
// new name opens the form for a new user with every right ticked.
bool LookUpTypedName();
// Double click on the list: the user of that row is taken up for change.
void TakeUpListedUser();
// The language-file button: the chosen file is copied into the data folder
// and its bare name shown; a cancelled dialog empties the field.
void ChooseLanguageFile();
// OK: inserts the new user or changes the shown one through the user store
// (Argon2id hash, name and Kürzel required and held to the key rule, the
// last user with "Benutzerverwaltung" keeps it). True when it was stored; then the form is
// cleared. A refusal or failure is reported and keeps the form.
bool SaveShownUser();

// Whether the shown user is an existing one (for tests).
bool EditingExistingUser();

// The user the form shows taken up for change: the name, and what the form
// shows of the user as stored when it was taken up (the password, never
// shown, left out); none when the form shows no stored user.
std::optional<std::pair<QString, RecordValues>> UserTakenUpInForm();
// The form takes user `name` up again as stored now; a user gone or a failed
// read leaves the form as it is.
void TakeUpUserAgain(const QString& name);

} // namespace vendrana::users
