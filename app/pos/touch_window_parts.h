#pragma once
// Building blocks both touch windows are made of: the till (window 82) and
// the touch document entry (window 115) lay them out at different places,
// but build, scale, colour and bind them alike.
#include "app/base/document_kinds.h"
#include "app/pos/till_rules.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace vendrana {
struct OpenDocumentRecord;
struct TillStateRecord;
} // namespace vendrana

namespace vendrana::pos {

// A function key showing a picture from the data folder. Positions are in
// design pixels.
struct TouchPictureKey {
    int control;
    int picture;
    const char* file;
    int x, y, w, h;
    const char* caption; // shown when the picture cannot be loaded
};

// Builds the key; its picture shrinks with the scale. Without its picture
// the key still says what it does.
void CreateTouchPictureKey(const TouchScale& scale, const TouchPictureKey& key);

// What a picture key shows; the column or row it stands in gives its place.
struct TouchKeyFace {
    int control;
    int picture;
    const char* file;
    const char* caption; // shown when the picture cannot be loaded
};

// Keys of one size (design pixels) from (x, y) downwards, or rightwards.
void CreateTouchKeyColumn(const TouchScale& scale, int x, int y, int w, int h,
                          std::initializer_list<TouchKeyFace> keys);
void CreateTouchKeyRow(const TouchScale& scale, int x, int y, int w, int h, std::initializer_list<TouchKeyFace> keys);

// The number pad with its top left corner at (x, y) and square keys of side
// `key` (design pixels): 7 8 9 on top, then 4 5 6 and 1 2 3, below them "0"
// and the double-width "00".
void CreateTouchPad(const TouchScale& scale, int x, int y, int key);

// The 27 places of the key grid: "<<<" at place 0, the article keys at 1..25
// and ">>>" at 26. `slotRect` gives a place's rectangle in window pixels.
void CreateTouchKeyGrid(const std::function<WindowRect(int slot)>& slotRect);

// Creates the touch window `window` over the main window in the touch colour
// and makes it the current child window. False when it could not be opened.
bool CreateTouchWindow(int window, const WindowRect& rect, const QString& title);

// The fonts both windows share: the article keys, the pad's digits (at
// `padPoints` design points), the paging keys and the entry line, and the
// small function keys `smallKeys`.
void SetTouchFonts(const TouchScale& scale, int padPoints, std::initializer_list<int> smallKeys);

// Gives the document's captions between number and position net and the
// entry values `values` the touch colour, the customer block white text.
void ColourTouchControls(int base, std::initializer_list<DocControlOffset> values);

// Binds (or lifts) the typing keys of the pad on `window`: the digits of
// both key rows, Backspace, Return, and Delete as `deleteCommand`.
void BindTouchTypingKeys(int window, bool bound, int deleteCommand);

// Binds End, F12, F11 and Shift+Delete as in the other document windows.
void BindTouchSearchKeys(int window);

// Starts a new document at `base` in the window just built, in its own
// records: not an existing one, no number, no position, nothing pending; the
// staff field shows the user.
void StartNewTouchDocument(OpenDocumentRecord& document, TillStateRecord& till, int base);

// The last steps of opening: translates the window, shows `title` in status
// bar `statusBar` and puts the focus on the focus holder.
void FinishTouchWindow(int window, int statusBar, const QString& title);

} // namespace vendrana::pos
