/*
 * Builds the note dialog: date, a proposed number that cannot be edited, text, details, the user
 * the note is for, and five repetition options. It also maps between those options and their text.
 * OpenNoteDialog must run first, since the other functions work on the controls it creates. The
 * options are reached as NoteOnce + i, so the order of kRepetitions must match the option
 * controls.
 */
#include "app/shell/workspace/note_dialog.h"

#include "app/base/windows/settings.h"

#include "app/base/message_places.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/workspace/notes_store.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
// Entry i is the text of option NoteOnce + i; entry 0 is the default.
const char* const kRepetitions[] = {"Einmalig", "Täglich", "Wöchentlich", "Monatlich", "Jährlich"};
}

void OpenNoteDialog(long long day)
{
    ui::CreateNumberedWindow(NoteDialogWindowNo, 0, 0, 390, 373, QStringLiteral("Notiz"),
                             ui::ScreenDialogStyle, 0);
    ui::CreateLabel(2800, 20, 10, 120, 15, QStringLiteral("Datum"));
    ui::CreateDatePicker(NoteDate, 20, 25, 120, 20, day);
    ui::CreateLabel(2801, 310, 10, 60, 15, QStringLiteral("Nummer"));
    bool ok = true;
    // ProposedNoteNumber sets ok; on failure the error is reported and the field is left empty.
    const QString number = workspace::ProposedNoteNumber(&ok);
    if (!ok)
        ReportQueryFailure(PlaceNoteNumberProposal, platform::db::LastDatabaseError(0));
    ui::CreateTextField(NoteNumber, 310, 25, 60, 20, ok ? number : QString());
    ui::SetControlDisabled(NoteNumber, true);
    ui::CreateLabel(2802, 20, 60, 120, 15, QStringLiteral("Text"));
    ui::CreateTextField(NoteText, 20, 75, 350, 20, QString());
    ui::CreateLabel(2803, 20, 100, 120, 15, QStringLiteral("Details"));
    ui::CreateTextEditor(NoteDetail, 20, 115, 350, 70, ui::EditorWordWrap);
    ui::CreateLabel(2804, 20, 200, 170, 15, QStringLiteral("Notiz für"));
    ui::CreateComboBox(NoteUser, 20, 215, 170, 20);
    // The all-users entry comes first, at index 0, which is selected below.
    ui::AddComboEntry(NoteUser, workspace::kAllUsers);
    platform::db::Query users = platform::db::QueryDatabase(0, QStringLiteral("SELECT Name FROM Benutzer ORDER BY Kurz"));
    while (users.NextRow())
        ui::AddComboEntry(NoteUser, users.ColumnText(0));
    // Names read before a failure stay in the list.
    if (!users.ok())
        ReportQueryFailure(PlaceNoteUsers, users.error());
    ui::SetControlState(NoteUser, 0);
    // The caption is set into the frame's line, so that the frame encloses
    // the options from its top edge on (an etched frame starts below its
    // caption, under the first option).
    ui::CreateGroupBox(NoteRepetitionFrame, 230, 190, 140, 95, QStringLiteral("Wiederholungen"), ui::GroupFlatBorder);
    for (int i = 0; i < 5; ++i)
        ui::CreateOptionButton(NoteOnce + i, 240, 205 + 15 * i, 80, 15, QString::fromUtf8(kRepetitions[i]));
    // A new note starts as a one-time note.
    ui::SetControlState(NoteOnce, 1);
    CreateOkPictureButton(NoteOk, 60, 300, 9752, 2898);
    CreateCancelPictureButton(NoteCancel, 200, 300, 9753, 2899);
    HideButtonCaptions(NoteDialogWindowNo);
    FinishWindow(NoteDialogWindowNo, NoteText);
}

QString SelectedRepetition()
{
    // Returns the first option that is set, or the first entry when none is.
    for (int i = 0; i < 5; ++i)
        if (ui::ControlState(NoteOnce + i) == 1)
            return QString::fromUtf8(kRepetitions[i]);
    return QString::fromUtf8(kRepetitions[0]);
}

void SelectRepetition(const QString& repetition)
{
    // A text that matches no entry leaves the options as they are.
    for (int i = 0; i < 5; ++i)
        if (repetition == QString::fromUtf8(kRepetitions[i]))
            ui::SetControlState(NoteOnce + i, 1);
}

void ShowNoteInDialog(const workspace::NoteRow& note)
{
    ui::SetControlText(NoteDate, note.date);
    ui::SetControlText(NoteNumber, note.number);
    ui::SetControlText(NoteText, note.text);
    ui::SetControlText(NoteDetail, note.detail);
    ui::SetControlText(NoteUser, note.user);
    SelectRepetition(note.repetition);
    ui::FocusControl(NoteText);
}

} // namespace vendrana
