#pragma once
// The touch till, window 82 "Touch-Kassa": 25 article keys, a number pad and
// its entry line, function and payment keys, the customer block and the
// receipt being rung up. The receipt's controls are numbered from the cash
// sale's touch base 8200 with the document offsets, so the handlers address
// them relative to OpenDocument.CurrentDocBase.
#include "app/base/document_kinds.h"

namespace vendrana {
struct OpenDocumentRecord;
struct TillStateRecord;
} // namespace vendrana

namespace vendrana::pos {

// The till's control base (the cash sale's touch base).
inline constexpr int TillBase = 8200;

// Controls of the touch windows that do not depend on the base.
enum TouchControl {
    TouchDigit0 = 8000,       // 8000..8009 the digits "0".."9"
    TouchDigit00 = 8010,
    TouchPayCash = 8011,
    TouchPayMaestro = 8012,
    TouchPayCreditCard = 8013,
    TouchQuantity = 8014,
    TouchArticle = 8015,
    TouchDiscount = 8016,
    TouchClear = 8018,
    TouchPreviousPage = 8019,
    TouchNextPage = 8020,
    TouchEntryLine = 8021,
    TouchCustomerCaption = 8024,
    TouchFocusHolder = 8030,
    TouchPrintAddress = 8031,
    TouchGrossPrice = 8032,
    TouchCashier = 8033,
    TouchEntryFrame = 8035,
    TouchInstantVoid = 8060,
    TouchVoid = 8061,
    TouchReturn = 8062,
    TouchPartner = 8066,
    TouchFirstKey = 8101,     // 8101..8125 the article keys
    TouchLastKey = 8125,
};

// Numbered fonts of the touch windows.
enum TouchFont { TouchFontPad = 22, TouchFontSmallKey = 23, TouchFontCash = 24, TouchFontEntry = 25, TouchFontKeys = 27 };

inline constexpr int TillStatusBar = 90;

// Builds window 82 with its controls over the main window, shows the first
// key page, starts a new receipt in the till's own records (`document`:
// base 8200, new; `till`: the key page) and binds the keys. It does not set
// the customer: the caller runs SetTouchDefaultPartner.
// False when the window could not be opened.
bool OpenTouchTillWindow(OpenDocumentRecord& document, TillStateRecord& till);

// Shows the key page at `offset` on keys 8101..8125 of the window in front:
// each key shows the row numbered offset + k, keys without a row are blank.
// Sets `till`.TouchKeyPageOffset and TouchKeyCount. A failed read is
// reported (place `place`), leaves the keys blank and the page at 0.
void ShowKeyPage(TillStateRecord& till, int offset, int place);
// Turns the shown key layer to the next (`forward`) or previous one over
// the layers the key table holds now: another workstation may have added
// or removed a layer since the window counted them.
void TurnKeyPage(TillStateRecord& till, bool forward, int place);

} // namespace vendrana::pos
