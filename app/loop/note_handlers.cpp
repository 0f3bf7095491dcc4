// Handlers of the note dialog (window 102): OK stores the note, "Abbrechen"
// and the close box discard it; both go back to the InfoCenter.
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/loop/note_handlers.h"
#include "app/base/message_places.h"

#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record.h"
#include "app/shell/shown_record_text.h"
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
    // The note as the list showed it and as the dialog shows it: a change
    // writes only what the user changed, over what another workstation
    // changed meanwhile.
    ShownRecord shown;
};

// The columns a change of a note writes, with their captions in the dialog.
const std::pair<const char*, const char*> kNoteColumns[] = {{"Datum", "Datum"},
                                                             {"NoteText", "Text"},
                                                             {"NoteDetail", "Details"},
                                                             {"Benutzer", "Notiz für"},
                                                             {"Wiederholung", "Wiederholung"}};

RecordValues NoteValues(const NoteRow& note)
{
    return {{QStringLiteral("Datum"), note.date},
            {QStringLiteral("NoteText"), note.text},
            {QStringLiteral("NoteDetail"), note.detail},
            {QStringLiteral("Benutzer"), note.user},
            {QStringLiteral("Wiederholung"), note.repetition}};
}

// The note as the dialog holds it.
NoteRow NoteInDialog()
{
    NoteRow note;
    note.number = ui::ControlText(NoteNumber);
    note.date = ui::ControlText(NoteDate);
    note.text = ui::ControlText(NoteText);
    note.detail = ui::ControlText(NoteDetail);
    note.user = ui::ControlText(NoteUser);
    note.repetition = SelectedRepetition();
    note.status = kNoteOpen;
    return note;
}

NoteRow NoteOfValues(NoteRow note, const RecordValues& values)
{
    const auto value = [&](const char* column) { return ValueOf(values, QString::fromLatin1(column)); };
    note.date = value("Datum");
    note.text = value("NoteText");
    note.detail = value("NoteDetail");
    note.user = value("Benutzer");
    note.repetition = value("Wiederholung");
    return note;
}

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

// A change of the note taken up: only what the user changed is written, in
// one transaction with the re-read of the row. A note changed elsewhere in
// the same fields, or deleted, is said in the one wording and nothing is
// written; the dialog then shows the stored note with the user's changes (a
// deleted one stays as typed, and OK stores it as a new note).
bool ChangeNote(const NoteRow& note, const QString& rowId)
{
    const RecordValues typed = NoteValues(note);
    // The row taken up, while it still holds its number (notes of older
    // data may share a number).
    RecordKey key = KeyOf(QStringLiteral("Nummer"), note.number);
    if (!rowId.isEmpty()) {
        key.columns.prepend(QStringLiteral("rowid"));
        key.values.prepend(rowId);
    }
    const ShownRecordWrite write = SaveShownRecord(0, QStringLiteral("Notizen"), key, Purpose().shown, typed);
    Messages.LastSql = write.sql;
    if (write.outcome == ShownRecordOutcome::Written) {
        if (!write.sql.isEmpty())
            LogSuccessfulUpdate(write.sql);
        return true;
    }
    if (write.outcome == ShownRecordOutcome::Failed) {
        ReportUpdateFailure(QStringLiteral("Notiz konnte nicht geändert werden!"), PlaceNoteUpdate,
                            PlaceNoteUpdateWithLanguage, write.error);
        return false;
    }
    const auto captionOf = [](const QString& column) {
        for (const auto& [name, caption] : kNoteColumns)
            if (column == QLatin1String(name))
                return QString::fromUtf8(caption);
        return column;
    };
    if (write.outcome == ShownRecordOutcome::Gone) {
        ReportMessage(RefusedRecordText(write.outcome, QStringLiteral("Die Notiz"), note.number, {}));
        Purpose().changedRowId.reset();
        return false;
    }
    // The clashing fields with what the dialog shows of the stored note
    // (stated as they are stored when the dialog is gone).
    ClashingFields clashing = ClashingFieldsOf(write.clashing, write.now, captionOf);
    if (ui::WindowExists(NoteDialogWindowNo)) {
        // The note as stored now is what the dialog compares with next (in
        // the dialog's own form of it); it shows the user's changes over it.
        ShowNoteInDialog(NoteOfValues(note, write.now));
        Purpose().shown = {write.now, NoteValues(NoteInDialog())};
        clashing = ClashingFieldsOf(write.clashing, Purpose().shown.shown, captionOf);
        ShowNoteInDialog(NoteOfValues(note, StoredWithChanges(write.now, typed, write.changed)));
    }
    ReportMessage(RefusedRecordText(write.outcome, QStringLiteral("Die Notiz"), note.number, clashing));
    return false;
}

void SaveNote()
{
    NoteRow note = NoteInDialog();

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
        stored = ChangeNote(note, *changedRowId);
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
    OpenNoteDialog(day);
    ShowNoteInDialog(note);
    Purpose() = {note.rowId, {NoteValues(note), NoteValues(NoteInDialog())}};
}

void InstallNoteHandlers()
{
    RegisterWindowRoutes(HandlerGroup::NotesAndInfoCenter, NoteDialogWindowNo,
                         {OnClick(NoteOk, SaveNote), OnClick(NoteCancel, CloseNoteDialog)});
    RegisterCloseAction(NoteDialogWindowNo, CloseNoteDialog);
    RegisterProcessStateReset("note dialog", [] { Purpose() = {}; });
}

} // namespace vendrana::loop
