#pragma once
// The head and foot text dialog (window 70, "Texteditor"): the two texts of a
// stored document, each with a box that decides whether the document carries
// it; the form's default texts are offered greyed when the document has
// neither. A modal dialog with its own event loop.
#include "app/base/document_kinds.h"
#include "app/documents/dialogs/dialog_store.h"

#include <QString>
#include <optional>

namespace vendrana::documents {

enum TextEditorControl {
    TextEditorHeadCheck = 340,
    TextEditorHead = 341,
    TextEditorFootCheck = 342,
    TextEditorFoot = 343,
    TextEditorOk = 348,
    TextEditorCancel = 349,
    TextEditorOkCaption = 9700,
    TextEditorCancelCaption = 9701,
};

enum class TextEditorOutcome { Stored, NotStored, Cancelled };

// The texts OK stores: an unticked box gives the empty text; lines are
// wrapped to DocumentTextWidth characters.
struct DocumentTexts {
    QString head, foot;
};
DocumentTexts TextsToStore(bool headTicked, const QString& head, bool footTicked, const QString& foot);

// Runs the dialog for head `number` of `kind`; `parentWindow` is the
// document window it belongs to.
// `head`: the head the window shows, and the one the dialog left (see
// DialogHead; none: the head is not checked). A document written elsewhere
// meanwhile is said to be so, and the dialog stays open with the texts for
// another OK.
TextEditorOutcome RunTextEditorDialog(DocumentKind kind, const QString& number, int parentWindow,
                                      DialogHead* head = nullptr);

} // namespace vendrana::documents
