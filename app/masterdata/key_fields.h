#pragma once
// Reading the key a user typed into a key field: an article, customer or
// supplier number, a product group or another code. Every window that looks
// a key up (master data, documents, the till, stock) reads its key field
// here, so that they all take the same key from the same typing.
#include <QString>

namespace vendrana::masterdata {

enum class KeyCase {
    Upper,        // the key in upper case, and the field shows it so
    UpperInField, // the key in upper case; the field keeps the case as typed
    AsTyped,      // the key as typed, and so the field
};

// The key typed into text field `control`, without the blanks, tabs and line
// breaks around it (no key is stored with them, and a blank typed or pasted
// by the way must not make a known key unknown), upper-cased by
// Windows-1252 rules as the keys are stored unless `keyCase` keeps it as
// typed. Where that differs from the field's text the field shows the key
// so (with UpperInField in the case as typed), and what is then stored or
// searched is what the user sees.
QString TakeKeyField(int control, KeyCase keyCase = KeyCase::Upper);

// Refuses the key in `control` when it holds characters the Windows code
// page does not hold (vendrana::KeyRefusal, `what` names the field:
// "Artikelnummer"): the message names them, the field keeps what was typed
// and takes the focus again. True when refused; the caller then stops before
// anything is written (and drops a queued OK).
bool RefuseKeyOutsideCodePage(int control, const QString& what);
// The same for a storage place typed into `control` (article window, stock
// booking, transfer, goods receipt, desk position): a new place is made from
// it, and "Regał 1" would otherwise be stored as "Rega? 1".
// `what` names the field as its window labels it ("Lagerort" in the stock
// window).
bool RefusePlaceOutsideCodePage(int control, const QString& what = QStringLiteral("Lagerplatz"));

} // namespace vendrana::masterdata
