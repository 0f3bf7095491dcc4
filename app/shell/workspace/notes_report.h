#pragma once
// Reporting the outcome of storing a new note (counter and insert), shared by
// the note dialog and the automatic notes; each passes its own texts and
// place numbers.
#include "app/shell/workspace/notes_store.h"

#include <QString>

namespace vendrana::workspace {

struct NewNoteReport {
    int counterReadPlace;
    QString counterUpdateText;
    int counterUpdatePlace;
    int counterUpdatePlaceWithLanguage;
    QString insertText;
    int insertPlace;
    int insertPlaceWithLanguage;
    // Order of the two success log entries: the insert's first, or the
    // counter's first.
    bool logInsertFirst;
};

// Sets Messages.LastSql to the write's statement, then logs both statements
// on success or reports the failed step with its text and place numbers.
void ReportNewNoteWrite(const NoteWrite& write, const NewNoteReport& report);

} // namespace vendrana::workspace
