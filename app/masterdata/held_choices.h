#pragma once
// The choice boxes of the master-data windows that offer the stored rows of
// another table (terms, price list, salesperson, product group). A record
// shown for change may hold a value that no stored row has (older data, a
// row deleted since): while that record is shown the value stands in the box
// as an entry of its own, so that the form shows, and a save keeps, what the
// record holds; when the box shows anything else the entry leaves it again,
// so that it is never offered for choosing on another record. A value chosen
// anew is a stored row's, and the saves check it so.
#include <QString>
#include <QStringList>

namespace vendrana::masterdata {

// Shows `value` in `combo`: the stored entry that names it (by the key
// rule), else an entry of its own held while the record is shown; an empty
// value shows no entry. An entry held for the record shown before leaves.
void ShowHeldChoice(int combo, const QString& value);
// An entry held for the record shown leaves the box (the form goes on with
// another record); a box that showed it shows no entry.
void ReleaseHeldChoice(int combo);
// The box offers `stored` (the rows as read now) and nothing held.
void FillStoredChoices(int combo, const QStringList& stored);

} // namespace vendrana::masterdata
