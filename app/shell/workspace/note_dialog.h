#pragma once
// The note dialog (window 102): a new note or a change of an existing one.
// Its events go to the event loop (note handlers).
#include "app/shell/workspace/note_rules.h"

#include <QString>

namespace vendrana {

enum NoteDialogControl {
    NoteDate = 2810, NoteNumber = 2811, NoteText = 2812, NoteDetail = 2813, NoteUser = 2814,
    NoteRepetitionFrame = 2815, NoteOnce = 2820, NoteDaily = 2821, NoteWeekly = 2822, NoteMonthly = 2823,
    NoteYearly = 2824, NoteOk = 2898, NoteCancel = 2899,
};

// Builds window 102 for a new note dated `day` (date value) and returns; it
// does not change UiState.CurrentChildWindow. What OK does (store a new note
// or change one) is the note handlers' own state, not the window's.
void OpenNoteDialog(long long day);
// Shows a stored note in the open dialog, for a change.
void ShowNoteInDialog(const workspace::NoteRow& note);
// The caption of the selected repetition option ("Einmalig" when none).
QString SelectedRepetition();
// Selects the option whose caption is `repetition`.
void SelectRepetition(const QString& repetition);

} // namespace vendrana
