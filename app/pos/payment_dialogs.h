#pragma once
// The two small dialogs of a till payment: window 110 "Restbetrag" asks in
// which kind the rest of a receipt is paid, window 109 "Rueckgeld" shows the
// change. Both are modal; while one is open the till takes no input.
#include <QString>
#include <optional>

namespace vendrana::pos {

enum PaymentDialogControl {
    RestCaption = 680,
    RestAmount = 681,
    RestCash = 682,
    RestMaestro = 683,
    RestCreditCard = 684,
    ChangeCaption = 6500,
    ChangeAmount = 6501,
    ChangeOk = 6509,
};

// Shows `restText` and returns "BAR", "MAESTRO" or "KREDITKARTE" as chosen.
// The close box and Esc do nothing: the dialog ends only with a choice.
// nullopt only when the window could not be opened (nothing may be booked then).
std::optional<QString> RunPaymentKindDialog(const QString& restText);

// Shows `changeText`, the change of a payment the till has booked, until OK
// or the close box: it asks nothing, the payment stands either way.
void RunChangeDialog(const QString& changeText);

} // namespace vendrana::pos
