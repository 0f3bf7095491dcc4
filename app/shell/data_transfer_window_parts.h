#pragma once
// Small building blocks shared by the form texts, export and import windows.
#include <QString>

namespace vendrana::transfer {

// Settings.AreaColours entry 7, the colour of the master-data windows.
int MasterDataColour();
// Builds a content window at (10, 10) of screen width - 30 by screen height -
// 120 inside the main window, in the master-data colour; false when it
// could not be built.
bool CreateContentWindow(int window, const QString& title);
// Binds Return or PageDown to the next-field commands as Settings.NextFieldKey
// says, in the window in front.
void BindNextControlKey();
// Main status bar: field 1 := text, field 2 emptied.
void ShowWindowStatus(const QString& text);

} // namespace vendrana::transfer

#include <QStringList>

namespace vendrana::transfer {

// True when the user may see the user table (right 7).
bool MayManageUsers();
// Importing changes prices, payments, stock and the cash level of any table
// at once: it needs the right for the basic settings, like the restore.
bool MayImport();
// Fills the tables combo with the offered tables; false (after reporting
// `place`) when the catalogue could not be read.
bool FillTableCombo(int combo, int place);
// Fills the field list with the transfer columns of `table`, ticking those
// named in `ticked`; false (after reporting `place`) on a failed read.
bool FillFieldList(int list, const QString& table, const QStringList& ticked, int place);
// The names of the ticked rows, in list order (CR and LF removed).
QStringList TickedFields(int list);
// A progress window (353 x 121 at 443, 262, owned by the main window) with
// its bar and centred label.
void OpenProgressWindow(int window, const QString& title, int bar, int label, const QString& text);
// Sets bar and label; repaints only every hundredth part and at the end, so
// that long runs are not slowed by drawing.
void ShowProgress(int bar, int label, int done, int total, const QString& verb);

} // namespace vendrana::transfer
