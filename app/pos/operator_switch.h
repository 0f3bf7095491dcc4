#pragma once
// Handing the till to another cashier: window 91 "Bediener wechseln" shows
// one button per user with the till right; the chosen user confirms with
// the password in a small masked dialog.
#include <QString>
#include <optional>

namespace vendrana::pos {

enum OperatorSwitchControl {
    OperatorFrame = 8150,
    OperatorFirstButton = 8151, // 8151..8180
    OperatorLastButton = 8180,
    OperatorPasswordCaption = 8190,
    OperatorPasswordField = 8191,
    OperatorPasswordOk = 8192,
    OperatorPasswordCancel = 8193,
    OperatorPasswordName = 8194,
};

// Builds and fills window 91 and returns. Buttons without a name are hidden.
// A failed user query is reported (place 18726); the window stays with no names.
void OpenOperatorSwitchWindow();

// The password of `name`, typed masked into window 91 "Bediener Anmeldung";
// nullopt when the dialog was cancelled or closed.
std::optional<QString> AskOperatorPassword(const QString& name);

} // namespace vendrana::pos
