#pragma once
// The one rule for keys: article, customer and supplier numbers, serial
// numbers, product groups, storage places, payment kinds and the other
// codes rows are found by. A key is kept without the blanks, no-break
// spaces, tabs and line breaks around it, and a no-break space inside it is
// a plain blank (stored so, compared so); the keys that are stored in upper
// case are upper-cased by the Windows code page's rule (platform::UpperCase:
// "ß" and "µ" stay, the length stays), never by Qt's or SQLite's rule, on every road (windows,
// till, touch entry, import, loaders, stores). A key holds only characters
// of the Windows code page: one with another character is refused at its
// field before anything is written (KeyRefusal), so that no two keys can
// meet in a form the other workstations and older files do not know.
//
// In SQL, keys upper-cased on every writing road (the windows, the till,
// the touch entry, the import: article, customer and supplier numbers,
// wherever a row names them) are compared by their bytes; keys kept as
// typed through platform::db::SameKeySql / KeyRuleSql, the same rule as a
// function of the connection (platform::UpperCaseKey, which UpperKey is).
// A row found so lends its key as stored to the row that names it (an
// article saved into the group "elek" holds "ELEK").
#include <QString>

namespace vendrana {

// The key as typed or read from outside, as it is stored: trimmed and in
// upper case (article, customer, supplier and serial numbers).
QString UpperKey(const QString& typed);
// The key trimmed, in the case it was typed (product groups, storage places,
// payment kinds and the other codes stored as typed).
QString TypedKey(const QString& typed);
// Whether two keys stored as typed name the same row: equal in upper case by
// the same rule ("g1" and "G1", "regal 1" and "Regal 1", "Bar" and "BAR").
bool SameKey(const QString& a, const QString& b);

// Whether `name` is the user name reserved for the service login
// ("Administrator"), by the same rule ("administrator", " ADMINISTRATOR"):
// no road makes a user of that name.
bool IsReservedUserName(const QString& name);

// The characters of `key` that a key cannot hold, each once, in their
// order ("" when there is none): those the Windows code page does not hold,
// and control characters (C0 with the tab, DEL, C1), which nobody can type,
// see or search for.
QString CharactersOutsideCodePage(const QString& key);
// `characters` (as CharactersOutsideCodePage gives them) in German quotes
// for a message: „ł“, „łş“; a control character by its code: „U+0081“.
QString ShownKeyCharacters(const QString& characters);
// The German message (lines joined by LF CR) that refuses `key` at the field
// named `what` ("Artikelnummer", "Kundennummer", …) because of those
// characters: "Artikelnummer „Zł1“: Das Zeichen „ł“ kann nicht gespeichert
// werden." / "Bitte ändern Sie die Eingabe."; "" when the key is fine.
QString KeyRefusal(const QString& what, const QString& key);

} // namespace vendrana
