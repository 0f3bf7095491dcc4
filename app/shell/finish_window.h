#pragma once
// The last step of building a window or dialog, the same for every one.

namespace vendrana {

// Call once the window's controls are built and filled: translates the
// window through the user's language file when one is set (TranslateWindow),
// then gives the focus to `focusControl` (no control when -1). The window
// itself is opened with platform::ui::CreateNumberedWindow, a named style
// (ui::DialogStyle, ui::FixedDialogStyle, …) and its parent window.
void FinishWindow(int window, int focusControl = -1);

} // namespace vendrana
