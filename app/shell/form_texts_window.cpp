#include "app/shell/form_texts_window.h"

#include "app/base/windows/settings.h"

#include "app/base/message_places.h"
#include "app/shell/content_window.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/finish_window.h"
#include "app/shell/form_texts_rules.h"
#include "app/shell/form_texts_store.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

namespace vendrana::formtexts {

namespace ui = platform::ui;

namespace {
// The form type whose texts the editors hold ("" when none).
QString shownFormType;
// The texts of the shown form as stored and as the editors showed them.
ShownRecord shownTexts;

// Shows stored texts and keeps them as what the window shows.
void ShowStoredTexts(const QString& head, const QString& foot)
{
    ui::SetControlText(HeadEditor, head);
    ui::SetControlText(FootEditor, foot);
    shownTexts = {FormTextRecord(head, foot), FormTextRecord(ui::ControlText(HeadEditor), ui::ControlText(FootEditor))};
}
constexpr int kFormTextsOkPicture = 1198;
constexpr int kFormTextsCancelPicture = 1199;

void SetEditorsDisabled(bool disabled)
{
    ui::SetControlDisabled(HeadEditor, disabled);
    ui::SetControlDisabled(FootEditor, disabled);
}

void CreateFormTextControls()
{
    const int sh = UiState.ScreenHeight;
    const int h = (sh - 320) / 2;
    ui::CreateLabel(FormTypeLabel, 20, 10, 280, 15, QStringLiteral("Belegart"));
    ui::CreateComboBox(FormTypeCombo, 20, 25, 290, 20);
    ui::CreateLabel(HeadLabel, 20, 50, 290, 15, QStringLiteral("Text oben"));
    ui::CreateTextEditor(HeadEditor, 20, 65, 600, h);
    ui::CreateLabel(FootLabel, 20, h + 85, 290, 15, QStringLiteral("Text unten"));
    ui::CreateTextEditor(FootEditor, 20, h + 100, 600, h);
    CreateOkPictureButton(FormTextsOk, 190, sh - 190, FormTextsOkCaption, kFormTextsOkPicture);
    CreateCancelPictureButton(FormTextsCancel, 330, sh - 190, FormTextsCancelCaption, kFormTextsCancelPicture);
    ColourControls({FormTypeLabel, HeadLabel, FootLabel}, MasterDataColour());
}
} // namespace

void OpenFormTextsWindow()
{
    if (!CreateContentWindow(FormTextsWindowNo, QStringLiteral("Formulartexte"), MasterDataColour(),
                             CreateFormTextControls))
        return;
    shownFormType.clear();
    shownTexts = {};

    for (const QString& type : FormTypes())
        ui::AddComboEntry(FormTypeCombo, type);
    for (const QString& type : FormTypes()) {
        const RowEnsured row = EnsureFormTextRow(0, type);
        // A failure (a busy or missing database) is the same for every form:
        // it is said once.
        if (!row.queryOk) {
            ReportQueryFailure(PlaceFormTextRowRead, row.error);
            break;
        } else if (row.inserted) {
            Messages.LastSql = row.sql;
            if (row.insertOk) {
                LogSuccessfulUpdate(row.sql);
            } else {
                ReportUpdateFailure(QStringLiteral("Formular konnte nicht eingefügt werden"), PlaceFormTextRowInsert, 0, row.error);
                break;
            }
        }
    }
    ui::AddKeyboardShortcut(FormTextsWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(FormTextsWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(FormTextsWindowNo, ui::KeyF11, CmdPartnerSearchKey);
    FinishWindow(FormTextsWindowNo);
    ShowWindowStatus(QStringLiteral("Formulartexte"));
    SetEditorsDisabled(true);
}

void ShowChosenFormTexts()
{
    const QString type = ui::ControlText(FormTypeCombo);
    // The combo reports more than a choice (its focus leaving for the
    // editor, for one): the texts are loaded only for another form type, or
    // what the user typed would be replaced by the stored text.
    if (!type.isEmpty() && type == shownFormType)
        return;
    shownFormType = type;
    if (type.isEmpty()) {
        SetEditorsDisabled(true);
        return;
    }
    SetEditorsDisabled(false);
    const FormText text = ReadFormText(0, type);
    if (!text.ok)
        ReportQueryFailure(PlaceFormTextRead, text.error);
    ShowStoredTexts(text.head, text.foot);
}

bool WrapEditorText(int editor)
{
    const QString text = ui::ControlText(editor);
    if (!NeedsWrapping(text))
        return false;
    const QString wrapped = WrapText(text);
    // A single word longer than a line stays as it is: nothing to set, and
    // the caret stays where the user types.
    if (wrapped == text)
        return false;
    const int caret = ui::EditCaretPosition(editor);
    ui::SetControlText(editor, wrapped);
    ui::SelectEditText(editor, CaretAfterWrap(text, wrapped, caret), CaretAfterWrap(text, wrapped, caret));
    return true;
}

bool SaveFormTexts()
{
    const QString type = ui::ControlText(FormTypeCombo);
    if (type.isEmpty())
        return true;
    const QString head = ui::ControlText(HeadEditor);
    const QString foot = ui::ControlText(FootEditor);
    // A form whose row was deleted meanwhile (the window said so) gets its
    // row again; what another window stored there since is no clash only
    // while it is empty (nothing was shown of it).
    if (shownTexts.Empty()) {
        const RowEnsured row = EnsureFormTextRow(0, type);
        if (!row.queryOk || (row.inserted && !row.insertOk)) {
            ReportUpdateFailure(QStringLiteral("Formulartext konnte nicht geändert werden"), PlaceFormTextUpdate, 0,
                                row.error);
            return false;
        }
    }
    const FormTextWrite write = UpdateFormText(0, type, shownTexts, head, foot);
    Messages.LastSql = write.sql;
    if (write.shownOutcome == ShownRecordOutcome::Clashing || write.shownOutcome == ShownRecordOutcome::Gone)
        Messages.LastSql.clear();
    if (write.shownOutcome == ShownRecordOutcome::Gone) {
        ReportMessage(RefusedRecordText(write.shownOutcome, QStringLiteral("Formular"), type, {}));
        // The texts stay in the editors; the next OK makes the form's row
        // again and stores them there.
        shownTexts = {};
        return false;
    }
    if (write.shownOutcome == ShownRecordOutcome::Clashing) {
        // The stored texts with the user's changes over them, taken up anew.
        ShowStoredTexts(write.now.at(QStringLiteral("Text1")), write.now.at(QStringLiteral("Text2")));
        // The clashing texts as the editors show them stored.
        const ClashingFields clashing = ClashingFieldsOf(write.clashing, shownTexts.shown, [](const QString& column) {
            return column == QLatin1String("Text1") ? QStringLiteral("Kopftext") : QStringLiteral("Fußtext");
        });
        const RecordValues merged = StoredWithChanges(write.now, FormTextRecord(head, foot), write.changed);
        ui::SetControlText(HeadEditor, merged.at(QStringLiteral("Text1")));
        ui::SetControlText(FootEditor, merged.at(QStringLiteral("Text2")));
        ReportMessage(RefusedRecordText(write.shownOutcome, QStringLiteral("Formular"), type, clashing));
        return false;
    }
    if (!write.ok) {
        ReportUpdateFailure(QStringLiteral("Formulartext konnte nicht geändert werden"), PlaceFormTextUpdate, 0, write.error);
        return false;
    }
    LogSuccessfulUpdate(write.sql);
    return true;
}

} // namespace vendrana::formtexts
