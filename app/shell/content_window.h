#pragma once
// The content windows that every module opens over the main window alike:
// their frame, the status bar line and the keys that move to the next field.
#include <QString>
#include <functional>
#include <vector>

namespace vendrana {

// Creates the content window `window` titled `title` over the main window
// (10, 10, screen width - 30 x screen height - 120), makes it the current
// child window, paints it in `colour`, builds its controls with
// `createControls` and hides the picture buttons' captions. Returns false
// when the window was not created now (it existed already, or failed).
bool CreateContentWindow(int window, const QString& title, int colour, const std::function<void()>& createControls);

// Shows `title` in the first field of the main status bar and clears the
// second.
void ShowWindowStatus(const QString& title);

// Binds the next-field key of Settings.NextFieldKey ("TAB" Tab, "ENTER"
// Return, "BILD" PageDown; anything else nothing) to command 150 on the
// window in front.
void BindNextFieldKey();

// The settings windows' form of it: Return ("ENTER") or PageDown ("BILD")
// move to the next control (commands 200 and 201); Tab keeps its own meaning.
void BindNextControlKey();

// Fills UiState.TabOrder: slots 1.. with `controls`, every other slot 0.
void SetTabOrder(const std::vector<int>& controls);

} // namespace vendrana
