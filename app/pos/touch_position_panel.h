#pragma once
// The position panel of touch document entry, window 116 "Position ändern":
// a position of the list, loaded for change into the hidden position fields
// of window 115, is shown and changed in this panel, which lies over the
// article keys of window 115 while it is open.
namespace vendrana::pos {

// Opens the panel inside window 115 over its key grid, hides the article
// and paging keys, copies the loaded position from the fields of window 115
// (control base `base`) into the panel (the article number only selects the picture) and shows
// the article's picture. While it is open the digit keys type into its
// fields. False when window 115 is not open or the panel
// could not be opened: the keys then stay shown.
bool OpenTouchPositionEditWindow(int base);

// Closes the panel (when open) and shows the article and paging keys of
// window 115 again.
void CloseTouchPositionEditWindow();

} // namespace vendrana::pos
