#pragma once
// Opening the note dialog (window 102) for a new note or for the change of
// one. The note handlers own what the open dialog does on OK; the opener
// says it here instead of through a record other modules could touch.
#include "app/shell/workspace/note_rules.h"

namespace vendrana::loop {

// A new note dated `day` (date value); OK stores it under a number drawn then.
void OpenNewNoteDialog(long long day);
// The change of `note` (read from the table, with its rowid): OK changes
// that one row, even where older data gave two notes its number.
void OpenNoteDialogForChange(long long day, const workspace::NoteRow& note);

} // namespace vendrana::loop
