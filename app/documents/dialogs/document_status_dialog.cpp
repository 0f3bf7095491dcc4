/*
 * Builds the modeless status window for the entry selected on the InfoCenter and later reads back
 * the ticked option. OpenDocumentStatusDialog takes the date (from the head row for a document),
 * creates and fills the window, hands it to FinishWindow and returns without running a loop.
 * ChosenStatus and CloseDocumentStatusDialog act on the same window number afterwards, and each
 * first checks that the window still exists.
 */
#include "app/documents/dialogs/document_status_dialog.h"

#include "app/base/message_places.h"
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/dialogs/dialog_store.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "platform/ui/ui.h"

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {
constexpr int kStatusOkPicture = 193;
constexpr int kStatusCancelPicture = 194;
constexpr int kCopyPicture = 195;
// Modeless style: the open call returns at once, so the window outlives OpenDocumentStatusDialog
// and is read and closed by the other two functions.
constexpr int kStatusStyle = ui::FixedDialogStyle | ui::WindowModeless;

// A note (no kind) keeps the date it came with; a document's date is read from its head row.
QString DateOf(const StatusDialogRequest& request)
{
    if (!request.kind)
        return request.date;
    // The InfoCenter's fifth cell is the date only while that column is
    // shown; the head row always has it.
    const TextRead read = ReadHeadDate(*request.kind, request.number);
    // On a failed read the failure is reported and the request's date is used instead, so the
    // title still shows a date when the InfoCenter column had one.
    if (!read.ok) {
        ReportQueryFailure(PlaceStatusHeadDate, read.error);
        return request.date;
    }
    return read.value;
}
} // namespace

void OpenDocumentStatusDialog(const StatusDialogRequest& request)
{
    const int w = DocumentStatusWindowNo;
    // KindLabel supplies the kind words; an empty follow-up caption below means that button is not
    // created, and `copy` decides whether the copy button exists.
    const StatusCaptions captions =
        StatusCaptionsFor(request.kind, [](DocumentKind kind) { return KindLabel(kind); });
    const QString date = DateOf(request);

    ui::CreateNumberedWindow(w, 0, 0, 425, 232, QStringLiteral("Belege Status"), kStatusStyle, MainWindowNo);
    ui::CreateGroupBox(StatusFrame, 10, 120, 250, 105, QStringLiteral("Status ändern"));
    // The option buttons and OK belong to the "Status ändern" frame and are only created when its
    // control list opens.
    if (ui::OpenControlList(StatusFrame)) {
        ui::CreateOptionButton(StatusOpenOption, 15, 20, 100, 20, QStringLiteral("offen"));
        ui::CreateOptionButton(StatusDoneOption, 125, 20, 100, 20, QStringLiteral("erledigt"));
        CreateOkPictureButton(StatusOk, 65, 48, StatusOkCaption, kStatusOkPicture);
        ui::CloseControlList();
    }
    CreateCancelPictureButton(StatusCancel, 285, 175, StatusCancelCaption, kStatusCancelPicture);
    if (captions.copy)
        CreateDialogPictureButton(StatusCopy, 285, 120, QStringLiteral("Image\\3_Kopieren.bmp"), StatusCopyCaption,
                                  QStringLiteral("Kopieren"), kCopyPicture);
    // Runs after every picture button is created, so the copy button's caption is hidden too.
    HideButtonCaptions(w);

    ui::CreateLabel(StatusTitle, 10, 10, 405, 20, StatusTitleText(captions.titleWord, request.number, date));
    ui::CreateTextEditor(StatusAddress, 10, 35, 250, 80, ui::EditorReadOnly);
    ui::SetControlText(StatusAddress, StatusAddressBlock(request.text));
    ui::CreateGroupBox(StatusFollowUpFrame, 270, 35, 145, 80, QStringLiteral("Belege erstellen"));
    if (ui::OpenControlList(StatusFollowUpFrame)) {
        if (!captions.firstFollowUp.isEmpty())
            ui::CreateButton(StatusFirstFollowUp, 10, 20, 125, 22, captions.firstFollowUp);
        if (!captions.secondFollowUp.isEmpty())
            ui::CreateButton(StatusSecondFollowUp, 10, 48, 125, 22, captions.secondFollowUp);
        ui::CloseControlList();
    }

    // The stored status is compared as exact text; any other value ticks neither option, and
    // ChosenStatus then returns empty until the user picks one.
    if (request.status == DocumentStatusText(DocumentStatus::Open))
        ui::SetControlState(StatusOpenOption, 1);
    else if (request.status == DocumentStatusText(DocumentStatus::Done))
        ui::SetControlState(StatusDoneOption, 1);
    // Called last, once every control exists.
    FinishWindow(w);
}

// Checks the open option first; empty when the window is gone or nothing is ticked.
QString ChosenStatus()
{
    if (!ui::WindowExists(DocumentStatusWindowNo))
        return QString();
    if (ui::ControlState(StatusOpenOption) == 1)
        return DocumentStatusText(DocumentStatus::Open);
    if (ui::ControlState(StatusDoneOption) == 1)
        return DocumentStatusText(DocumentStatus::Done);
    return QString();
}

// The existence check makes a second close, or a close after the user shut the window, do nothing.
void CloseDocumentStatusDialog()
{
    if (ui::WindowExists(DocumentStatusWindowNo))
        ui::DestroyNumberedWindow(DocumentStatusWindowNo);
}

} // namespace vendrana::documents
