#pragma once
// Touch document entry, window 115 "Touch-Interface": one document of any
// of the eight kinds entered on a touch screen with a number pad, function
// keys, 25 article keys and eight kind toggles. The document's controls are
// numbered from the kind's touch base (OpenDocument.CurrentDocBase, 8200 to
// 8900) with the document offsets, so the touch handlers and the shared
// position handlers address them as in the other document windows.
#include "app/pos/touch_document_rules.h"

namespace vendrana {
struct OpenDocumentRecord;
struct TillStateRecord;
} // namespace vendrana

namespace vendrana::pos {

// Controls of window 115 that the till does not have.
enum TouchEntryControl {
    TouchNetPrice = 8034,
    TouchPrint = 8065,
};

// Numbered fonts of the entry window (the till uses 22 to 27 alike).
enum TouchEntryFont { TouchFontTotals = 26, TouchFontToggles = 28 };

// Builds window 115 over the main window for the kind whose touch base is in
// `document`.CurrentDocBase: the kind toggles (that kind's pressed), the
// pad, the function keys, the partner and head block with the condition
// lists, the entry values, the totals, the position list, the article keys
// of the first page and the hidden position fields. Starts a new document
// in the window's own records (`document`: new, no position; `till`: the key
// page), binds the keys and sets the status bar.
// It does not set the partner: the caller runs SetTouchDefaultPartner.
// False when the window could not be opened or the base is no touch base.
bool OpenTouchDocumentEntryWindow(OpenDocumentRecord& document, TillStateRecord& till);

// Binds (or lifts) the keys that type into the pad: the digits, Backspace,
// Return and Delete. The position panel lifts them while it is open, so
// that they type into its fields.
void BindTouchEntryTypingKeys(bool bound);

// Presses the toggle of `base` alone and names the number field after its kind.
void ShowTouchKind(int base);

} // namespace vendrana::pos
