/*
 * Runs the modal editor for a document's head and foot texts. BuildTextWindow creates the window,
 * FillText shows the stored texts or else the form's defaults, and the modal loop enables each
 * editor with its check box. OK calls StoreText, which wraps the ticked texts through TextsToStore
 * and saves them against the head the window shows. The dialog stays open when
 * TakeStoredHeadForDialog took the stored head after a write elsewhere; otherwise it ends as
 * Stored, NotStored or Cancelled, and the window is destroyed if it still exists.
 */
#include "app/documents/dialogs/text_editor_dialog.h"

#include "app/base/message_places.h"
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/dialogs/dialog_head.h"
#include "app/documents/dialogs/dialog_store.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/documents.h"
#include "app/shell/dialog_buttons.h"
#include "platform/ui/ui.h"

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {
constexpr int kTextOkPicture = 196;
constexpr int kTextCancelPicture = 197;
constexpr int kTextStyle = ui::ScreenDialogStyle | ui::WindowSizeable;

void BuildTextWindow(int parentWindow)
{
    ui::CreateNumberedWindow(TextEditorWindowNo, 0, 0, 650, 550, QStringLiteral("Texteditor"), kTextStyle, parentWindow);
    ui::CreateCheckBox(TextEditorHeadCheck, 25, 10, 200, 20, QStringLiteral("Text oben"));
    ui::CreateTextEditor(TextEditorHead, 25, 35, 600, 200);
    ui::CreateCheckBox(TextEditorFootCheck, 25, 250, 200, 20, QStringLiteral("Text unten"));
    ui::CreateTextEditor(TextEditorFoot, 25, 275, 600, 200);
    CreateOkPictureButton(TextEditorOk, 25, 490, TextEditorOkCaption, kTextOkPicture);
    CreateCancelPictureButton(TextEditorCancel, 505, 490, TextEditorCancelCaption, kTextCancelPicture);
    HideButtonCaptions(TextEditorWindowNo);
}

// The text is set even when unticked, so ticking the box later reveals it without a reload.
void ShowText(int check, int editor, const QString& text, bool ticked)
{
    ui::SetControlText(editor, text);
    ui::SetControlState(check, ticked ? 1 : 0);
    ui::SetControlDisabled(editor, !ticked);
}

// A failed read is reported and treated as no stored texts, so the form defaults are shown
// instead.
void FillText(DocumentKind kind, const QString& number)
{
    DocumentTexts texts;
    const DocumentTextsRead stored = ReadDocumentTexts(kind, number);
    if (!stored.ok) {
        ReportQueryFailure(PlaceDocumentTextsRead, stored.error, PlaceDocumentTextsReadWithLanguage);
    } else {
        texts = {stored.head, stored.foot};
    }
    // Either text stored: both stored texts are shown, an empty one unticked and greyed. Example:
    // head "Hallo", foot "" shows the head ticked and the foot box empty and disabled; the
    // defaults are not used.
    if (!texts.head.isEmpty() || !texts.foot.isEmpty()) {
        ShowText(TextEditorHeadCheck, TextEditorHead, texts.head, !texts.head.isEmpty());
        ShowText(TextEditorFootCheck, TextEditorFoot, texts.foot, !texts.foot.isEmpty());
        return;
    }
    // Neither text: the form's defaults, greyed until their box is ticked.
    const DocumentTextsRead defaults = ReadFormTexts(FormName(kind));
    // A failed defaults read is reported, and the fields are shown as read, both boxes unticked.
    if (!defaults.ok)
        ReportQueryFailure(PlaceFormDefaultTextsRead, defaults.error, PlaceFormDefaultTextsReadWithLanguage);
    ShowText(TextEditorHeadCheck, TextEditorHead, defaults.head, false);
    ShowText(TextEditorFootCheck, TextEditorFoot, defaults.foot, false);
}

// Nothing when the dialog stays open for another OK.
std::optional<TextEditorOutcome> StoreText(DocumentKind kind, const QString& number, DialogHead* head)
{
    // An unticked box stores an empty text whatever its editor holds; a ticked one is wrapped to
    // DocumentTextWidth.
    const DocumentTexts texts =
        TextsToStore(ui::ControlState(TextEditorHeadCheck) == 1, ui::ControlText(TextEditorHead),
                     ui::ControlState(TextEditorFootCheck) == 1, ui::ControlText(TextEditorFoot));
    // Without a DialogHead no shown fingerprint is passed, so the write is not checked against a
    // shown head.
    const DialogWrite write = SaveDocumentTexts(kind, number, texts.head, texts.foot, head ? head->shown : std::nullopt);
    // Kept for failure reports as well as for the success log.
    Messages.LastSql = write.sql;
    // The dialog stays open only with a DialogHead and when TakeStoredHeadForDialog returns true;
    // the message tells the user the texts remain for another OK.
    if (write.headChanged && head
        && TakeStoredHeadForDialog(kind, number, *head,
                                   QStringLiteral("Die Texte wurden nicht gespeichert; sie bleiben im Fenster und werden "
                                                  "mit OK gespeichert.")))
        return std::nullopt;
    // Deleted elsewhere: the dialog closes, the document window says so.
    if (write.headGone && head) {
        head->deletedElsewhere = true;
        return TextEditorOutcome::NotStored;
    }
    if (!write.ok) {
        // Also when no head row changed: the texts were not kept.
        ReportUpdateFailure(QStringLiteral("Text konnte nicht angelegt werden"), PlaceDocumentTextsUpdate, PlaceDocumentTextsUpdateWithLanguage, write.error);
        return TextEditorOutcome::NotStored;
    }
    LogSuccessfulUpdate(write.sql);
    // The shown fingerprint moves to the head as this write left it, so the next write from the
    // document window compares against it.
    if (head && write.head)
        head->shown = write.head;
    return TextEditorOutcome::Stored;
}
} // namespace

// Both boxes unticked yields two empty texts, which clears both columns when stored.
DocumentTexts TextsToStore(bool headTicked, const QString& head, bool footTicked, const QString& foot)
{
    return {headTicked ? WrapDocumentText(head, DocumentTextWidth) : QString(),
            footTicked ? WrapDocumentText(foot, DocumentTextWidth) : QString()};
}

TextEditorOutcome RunTextEditorDialog(DocumentKind kind, const QString& number, int parentWindow,
                                      DialogHead* head)
{
    BuildTextWindow(parentWindow);
    FillText(kind, number);
    FinishWindow(TextEditorWindowNo);

    // Closing the window and Cancel both leave this value untouched.
    TextEditorOutcome outcome = TextEditorOutcome::Cancelled;
    ui::RunModal(TextEditorWindowNo, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        if (event.kind != ui::EventControl)
            return ui::ModalStep::Continue;
        // Each check box only enables or greys its editor; nothing is written until OK.
        if (event.number == TextEditorHeadCheck)
            ui::SetControlDisabled(TextEditorHead, ui::ControlState(TextEditorHeadCheck) != 1);
        else if (event.number == TextEditorFootCheck)
            ui::SetControlDisabled(TextEditorFoot, ui::ControlState(TextEditorFootCheck) != 1);
        else if (ui::IsClickOn(event, TextEditorOk)) {
            // An empty result keeps the loop running with the user's text in place.
            const std::optional<TextEditorOutcome> stored = StoreText(kind, number, head);
            if (!stored)
                return ui::ModalStep::Continue;
            outcome = *stored;
            return ui::ModalStep::Leave;
        } else if (ui::IsClickOn(event, TextEditorCancel))
            return ui::ModalStep::Leave;
        return ui::ModalStep::Continue;
    });
    // The window may already be gone after a close event, hence the check.
    if (ui::WindowExists(TextEditorWindowNo))
        ui::DestroyNumberedWindow(TextEditorWindowNo);
    return outcome;
}

} // namespace vendrana::documents
