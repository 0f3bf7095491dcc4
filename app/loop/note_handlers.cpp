// Handlers of the note dialog (window 102): OK stores the note, "Abbrechen"
// and the close box discard it; both go back to the InfoCenter.
#include "app/loop/note_handlers.h"
#include "app/base/message_places.h"

#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/workspace/note_dialog.h"
#include "app/shell/workspace/notes_report.h"
#include "app/shell/workspace/notes_store.h"
#include "platform/ui/ui.h"

#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace workspace;

namespace {

// What OK in the open dialog does: store a new note (no row), or change the
// row whose rowid this holds. Set each time the dialog opens, by the two
// openers below; nothing outside this file reads or writes it.
struct NoteDialogPurpose {
    std::optional<QString> changedRowId;
};

NoteDialogPurpose& Purpose()
{
    static NoteDialogPurpose purpose;
    return purpose;
}

void CloseNoteDialog()
{
    if (ui::WindowExists(NoteDialogWindowNo))
        ui::DestroyNumberedWindow(NoteDialogWindowNo);
    ui::BringWindowToFront(MainWindowNo);
    OpenInfoCenterWindow();
}

void SaveNote()
{
    NoteRow note;
    note.number = ui::ControlText(NoteNumber);
    note.date = ui::ControlText(NoteDate);
    note.text = ui::ControlText(NoteText);
    note.detail = ui::ControlText(NoteDetail);
    note.user = ui::ControlText(NoteUser);
    note.repetition = SelectedRepetition();
    note.status = kNoteOpen;

    bool stored = false;
    const std::optional<QString> changedRowId = Purpose().changedRowId;
    if (!changedRowId) {
        // The number is drawn when the note is stored, together with the
        // insert, so that two workstations never store the same number.
        const NoteWrite write = InsertNewNote(note);
        ReportNewNoteWrite(write,
                           {PlaceNoteNumberProposal, QStringLiteral("Notiznummer konnte nicht aktualisiert werden!"), PlaceNoteCounterUpdate, PlaceNoteCounterUpdateWithLanguage,
                            QStringLiteral("Notiz konnte nicht gespeichert werden"), PlaceNoteInsert, PlaceNoteInsertWithLanguage, true});
        stored = write.ok;
        if (!stored) {
            // The next try draws its number afresh; show the one it would get.
            bool ok = true;
            const QString next = ProposedNoteNumber(&ok);
            if (ok)
                ui::SetControlText(NoteNumber, next);
        }
    } else {
        note.rowId = *changedRowId;
        const NoteWrite write = UpdateNote(note, true);
        Messages.LastSql = write.sql;
        stored = write.ok;
        if (write.ok)
            LogSuccessfulUpdate(write.sql);
        else
            ReportUpdateFailure(QStringLiteral("Notiz konnte nicht geändert werden!"), PlaceNoteUpdate, PlaceNoteUpdateWithLanguage, write.error);
    }
    // A note that could not be stored stays in the open dialog, so that the
    // typed text is not lost and the user can try again or cancel.
    if (!stored) {
        if (ui::WindowExists(NoteDialogWindowNo))
            ui::FocusControl(NoteText);
        return;
    }
    CloseNoteDialog();
}

} // namespace

void OpenNewNoteDialog(long long day)
{
    Purpose() = {};
    OpenNoteDialog(day);
}

void OpenNoteDialogForChange(long long day, const NoteRow& note)
{
    Purpose() = {note.rowId};
    OpenNoteDialog(day);
    ShowNoteInDialog(note);
}

void InstallNoteHandlers()
{
    RegisterWindowRoutes(HandlerGroup::NotesAndInfoCenter, NoteDialogWindowNo,
                         {OnClick(NoteOk, SaveNote), OnClick(NoteCancel, CloseNoteDialog)});
    RegisterCloseAction(NoteDialogWindowNo, CloseNoteDialog);
    RegisterProcessStateReset("note dialog", [] { Purpose() = {}; });
}

} // namespace vendrana::loop
