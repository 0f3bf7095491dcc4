#pragma once
// The InfoCenter start page (window 2) and the first-steps assistant
// (window 1).
#include "app/base/seam.h"
#include "app/shell/workspace/infocenter_model.h"

#include <QString>
#include <functional>

namespace vendrana {

// The four probes of the first-steps assistant: the key of the last row of
// `Firmenstamm`, `Warengruppen`, `Artikel` and `Kunden`; empty while the
// table has no row.
struct FirstStepsRecord {
    QString HasCompany;
    QString HasProductGroups;
    QString HasArticles;
    QString HasCustomers;
};
inline FirstStepsRecord FirstSteps;

inline constexpr int NotesSeparatorColour = 221 + 256 * 221 + 65536 * 216;

// (Re)builds window 2, fills the notes of today, runs the probes and, when
// one of them is empty, the first-steps assistant.
void OpenInfoCenterWindow();

// The document tabs of an open InfoCenter show DocLabels as they are now
// (the labels saved or imported since it was built); nothing without it.
void ShowDocLabelsOnTabs();

// Fills the notes list 2850 with the notes of `day` ("%dd.%mm.%yyyy") for
// the logged-in user. The overdue-invoice note is left out for users without
// the open-items right. A failed query is reported with `place`; returns
// false then.
bool FillNotesOfDay(const QString& day, int place);

// Adds one note row and its shaded separator row to list 2850.
void AddNoteListRow(const QStringList& cells);

// Reads the four probes into FirstSteps (one row each, never whole tables).
void RunFirstStepsProbes();
bool FirstStepsComplete();
// Shows window 1 until one of its actions ends it.
void RunFirstStepsDialog();

// How the assistant opens a master-data window: called with the menu command
// of the company (4533), product-group (4529), article (4526) or customer
// (4527) window after the dialog has closed. Set by the event loop (which
// is above the shell); unset, a chosen link is a program fault.
void SetFirstStepsOpener(std::function<void(int command)> opener);
const Seam<void(int command)>& FirstStepsOpener();

} // namespace vendrana
