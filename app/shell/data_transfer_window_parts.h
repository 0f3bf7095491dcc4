#pragma once
// Small building blocks shared by the form texts, export and import windows.
#include "app/shell/content_window.h"

#include <QString>
#include <QStringList>

namespace vendrana::transfer {

// The controls that the export and import windows build alike: the
// template name (labelled `nameText`) and the template list on the left, the
// table combo (labelled `tableText`) and its field list on the right, below
// them the picture buttons "Speichern", "Abbrechen" and `run` over plain
// buttons of the same place. Each picture button loads its picture under
// its own control number.
struct TemplateControls {
    int nameLabel, name, templates, tableLabel, table, fields;
    int save, saveCaption, savePlain, cancel, cancelCaption, run, runCaption, runPlain;
};
void CreateTemplateControls(const TemplateControls& c, const QString& nameText, const QString& tableText,
                            const QString& run);

// Importing changes prices, payments, stock and the cash level of any table
// at once: it needs the right for the basic settings, like the restore.
bool MayImport();
// Fills the tables combo with the offered tables (for the import those it
// may write); false (after reporting `place`) when the catalogue could not
// be read.
enum class TableUse { Export, Import };
bool FillTableCombo(int combo, int place, TableUse use);
// Fills the field list with the transfer columns of `table` (for the import
// those it may write), ticking those named in `ticked`; false (after
// reporting `place`) on a failed read.
bool FillFieldList(int list, const QString& table, const QStringList& ticked, int place, TableUse use);
// The names of the ticked rows, in list order (CR and LF removed).
QStringList TickedFields(int list);
// A progress window (353 x 121 at 443, 262, owned by the main window) with
// its bar and centred label.
void OpenProgressWindow(int window, const QString& title, int bar, int label, const QString& text);
// Sets bar and label; repaints only every hundredth part and at the end, so
// that long runs are not slowed by drawing.
void ShowProgress(int bar, int label, int done, int total, const QString& verb);

} // namespace vendrana::transfer
