#pragma once
// The main window 0: the frame of the program with the menu bar (titles and
// items by the user's rights) and status bar 90; content windows live inside.
#include <QString>
#include <functional>

namespace vendrana {

inline constexpr int MainMenuNo = 0;

struct WorkingSize {
    int width = 0;
    int height = 0;
    bool maximised = false;
};

// The working size for the window-size setting: "Vollbild" the monitor
// (read again, maximised), the three fixed sizes, anything else `current`.
WorkingSize WorkingSizeFor(const QString& windowMode, int monitorWidth, int monitorHeight, int currentWidth,
                           int currentHeight);
// size / base, at most 1.0.
double LayoutFactor(int size, int base);

// Sets the working size and layout factors in UiState, builds window 0 with
// its menu and status bar and translates them for a language file.
void OpenMainWindow();

// Closes the content window in front (UiState.CurrentChildWindow), if any;
// the number itself is left for the next window procedure to set.
void CloseChildWindow();

// Selects characters start..end of a text field or editor (start = end =
// 268435455 puts the caret at the end).
void SelectEditText(int control, int start, int end);

// The menu items that name a document kind by the user's label (under
// "Neu") show DocLabels as they are now: the labels saved or imported since
// the menu was built.
void ShowDocLabelsInMenu();

// Which menu commands can run now. The event loop sets this; a menu item
// whose command cannot run (its window is not part of the program yet) is
// shown disabled. Without a predicate every item is enabled.
void SetCommandAvailability(std::function<bool(int command)> available);
// Applies the predicate to the items of the menu bar again.
void RefreshMenuAvailability();

} // namespace vendrana
