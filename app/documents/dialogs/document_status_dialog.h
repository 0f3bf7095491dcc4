#pragma once
// The status window "Belege Status" (window 41) of the entry selected on the
// InfoCenter: a document of any kind or a note. It shows the entry, its
// address block or text and its status, and offers follow-up documents and
// copies. The procedure builds and fills the window and returns; the loop
// handles its buttons and closes it.
#include "app/base/document_kinds.h"

#include <QString>
#include <optional>

namespace vendrana::documents {

enum DocumentStatusControl {
    StatusOpenOption = 9900,
    StatusDoneOption = 9901,
    StatusFrame = 9902,
    StatusTitle = 9903,
    StatusAddress = 9904,
    StatusFirstFollowUp = 9905,
    StatusSecondFollowUp = 9906,
    StatusFollowUpFrame = 9907,
    StatusOk = 9908,
    StatusCancel = 9909,
    StatusCopy = 9910,
    StatusOkCaption = 9750,
    StatusCancelCaption = 9751,
    StatusCopyCaption = 9752,
};

struct StatusDialogRequest {
    // The selected document's kind; nullopt for a note of the notes tab.
    std::optional<DocumentKind> kind;
    QString number;
    QString status;
    QString text; // address lines or the note's text, lines joined by "  |  "
    QString date; // the note's date; for documents read from the head row
};

// Builds window 41 for `request` above the main window and returns.
void OpenDocumentStatusDialog(const StatusDialogRequest& request);

// The option ticked in the open window: "offen", "erledigt", or empty.
QString ChosenStatus();
void CloseDocumentStatusDialog();

} // namespace vendrana::documents
