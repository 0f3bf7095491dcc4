/*
 * Turns a NoteWrite from the store into log entries or an error report, using the texts and place
 * numbers the caller passes in NewNoteReport.
 */
#include "app/shell/workspace/notes_report.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"

namespace vendrana::workspace {

void ReportNewNoteWrite(const NoteWrite& write, const NewNoteReport& report)
{
    Messages.LastSql = write.sql;
    switch (write.failedStep) {
    case NoteWriteStep::None:
        // On success both statements are logged; only their order depends on the caller.
        if (report.logInsertFirst) {
            LogSuccessfulUpdate(kInsertNoteSql);
            LogSuccessfulUpdate(kUpdateNoteCounterSql);
        } else {
            LogSuccessfulUpdate(kUpdateNoteCounterSql);
            LogSuccessfulUpdate(kInsertNoteSql);
        }
        break;
    case NoteWriteStep::CounterRead:
        ReportQueryFailure(report.counterReadPlace, write.error);
        break;
    case NoteWriteStep::CounterUpdate:
        ReportUpdateFailure(report.counterUpdateText, report.counterUpdatePlace, report.counterUpdatePlaceWithLanguage,
                            write.error);
        break;
    case NoteWriteStep::Insert:
    // A failed Update is reported with the insert texts, since NewNoteReport carries no others.
    case NoteWriteStep::Update:
        ReportUpdateFailure(report.insertText, report.insertPlace, report.insertPlaceWithLanguage, write.error);
        break;
    }
}

} // namespace vendrana::workspace
