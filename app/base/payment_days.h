#pragma once
// The day counts of payment terms (`Zahlungskonditionen.Nettotage`,
// `Skontotage`) and the tolerance days of the settings, read one way for
// every figure built on them: the printed due date, the open-items list, the
// dunning list and the start-up notes.
#include <QString>

namespace vendrana {

// No payment term runs longer; a larger stored count is taken as this one,
// so that a date plus the days always stays a date a user can read.
inline constexpr int MaxPaymentDays = 3650;

// A stored day count as whole days: blanks trimmed, a comma read as the
// decimal point, the fraction cut ("14.5" and "14,9" are 14); empty,
// unreadable or negative text is 0, and more than MaxPaymentDays is
// MaxPaymentDays.
int WholePaymentDays(const QString& stored);

}  // namespace vendrana
