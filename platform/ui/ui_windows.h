#pragma once
// Numbered windows, the application set-up, status bars and window pictures.
//
// A window number is chosen by the program; creating a window under a number
// that is open replaces (destroys) the old window first. Sizes and positions
// are the window's inner (client) area in pixels; a menu bar and a status bar
// are added outside that area.
//
// Top-level windows with an owner (parentWindow >= 0, not embedded) are
// window-modal with respect to their owner chain unless WindowModeless is
// given: while they are open the owner takes no input. Embedded windows
// (ContentWindowStyle, WindowChild or AttachWindowToParent) are children of
// their parent's client area and never modal.
#include "platform/ui/ui_types.h"

#include <QList>
#include <QString>

class QWidget;

namespace platform::ui {

// ---------------------------------------------------------------------------
// Application set-up

// Call once after the QApplication exists (programs and test mains): sets the
// application font (Liberation Sans, metric-compatible with Arial, 8 points,
// so that layouts made in Windows dialog pixels fit), installs the one
// application-wide event filter (keys, focus, mouse) and the German texts of
// the standard dialogs. Calling it again does nothing.
void InitUi();

// Destroys every numbered window, menu, status bar, picture and font, empties
// the event queue and resets the control target. Used at program end and
// between tests.
void ShutDownUi();

int ScreenWidth();  // pixels of the primary screen (available geometry width)
int ScreenHeight(); // pixels of the primary screen (full height)
// Monitors: 0 is the primary one, then the others in the system's order.
// Width and height are the monitor's full size in pixels, 0 for a monitor
// that does not exist.
int CountMonitors();
int MonitorWidth(int monitor);
int MonitorHeight(int monitor);

// ---------------------------------------------------------------------------
// Windows

// Opens window `window` at (x, y) with inner size w x h. With
// WindowCentredOnParent / WindowCentredOnScreen, x and y are ignored. With
// WindowChild (ContentWindowStyle), the window is embedded in `parentWindow`
// (window 0 when parentWindow is -1) at (x, y) of its client area.
// Otherwise parentWindow (-1 = none) is the owner: the window stays above it.
// The new window is shown (unless WindowInvisible), activated, and becomes
// the control target window (SetControlTargetWindow). Returns false on a
// negative number.
bool CreateNumberedWindow(int window, int x, int y, int w, int h, const QString& title, int styles,
                          int parentWindow = -1);

// Makes an open window an embedded child of `parentWindow` (content windows
// become children of the main window): it keeps its (x, y) relative to the
// parent's client area and loses its frame.
void AttachWindowToParent(int window, int parentWindow);

// Closes the window with its controls, status bar and shortcut keys; queues
// no event (pending events of that window stay in the queue). The window
// that owned it (or its parent) becomes active. If it was the control target
// window, the target becomes that owner / parent (or -1).
void DestroyNumberedWindow(int window);

bool WindowExists(int window);
QList<int> OpenWindowNumbers(); // ascending

// Number of the program's window in front: inside the top-level window
// activated last (by the program or the user), the embedded window that got
// the focus or was created / brought to front last; without embedded
// windows that top-level window itself. -1 when no window of ours is open.
// (The program keeps its window in front while another program is active.)
int ForegroundWindowNumber();

void BringWindowToFront(int window); // raises and activates
void ShowWindow(int window, bool shown); // hide / show without destroying
bool WindowVisible(int window);

void SetWindowBackground(int window, int colour); // -1 = system colour
int WindowBackground(int window);                  // -1 = system colour
void SetWindowTitle(int window, const QString& title);
QString WindowTitle(int window);

int WindowLeftEdge(int window); // screen position (embedded: position in the parent's client area)
int WindowTopEdge(int window);
int WindowWidth(int window);  // inner width
int WindowHeight(int window); // inner height (without menu bar and status bar)
// Moves / resizes; -1 keeps a value.
void ResizeWindow(int window, int x, int y, int w, int h);

inline constexpr int WindowStateNormal = 0;
inline constexpr int WindowStateMaximized = 1;
inline constexpr int WindowStateMinimized = 2;
void SetWindowState(int window, int state);
int WindowState(int window);

// The widget of a window (the top-level or embedded frame), nullptr when the
// window does not exist. For the print layer, dialogs' owners and screenshots.
QWidget* NativeWindow(int window);
inline QWidget* NativeWindowHandle(int window) { return NativeWindow(window); }
// The widget that holds the window's controls (its client area).
QWidget* NativeClientArea(int window);
// Number of the numbered window that a widget belongs to (the innermost
// numbered window containing it), -1 when none.
int WindowNumberOfWidget(const QWidget* widget);

// Saves a PNG picture of the window (QWidget::grab of its frame contents).
bool SaveWindowPicture(int window, const QString& file);

// ---------------------------------------------------------------------------
// Status bars (numbered; one per window)

// Attaches status bar `statusBar` to `window` with fields of the given pixel
// widths (the last field also takes what is left over; an empty list gives
// one field).
void AttachStatusBar(int statusBar, int window, const QList<int>& fieldWidths);
void FreeStatusBar(int statusBar);
bool StatusBarExists(int statusBar);
// `statusBar` is the status bar's number; when no status bar has that number
// but a window of that number has a status bar, that window's bar is meant.
void SetStatusText(int statusBar, int field, const QString& text);
QString StatusText(int statusBar, int field);
// Paints the status bar's fields at once, for a text set while the program
// is busy and does not return to its event loop for a while.
void RepaintStatusBar(int statusBar);

// The wait cursor over every window of the program (on) or the normal one
// again (off); shown at once. Calls nest: each on needs its off.
void SetWaitCursor(bool on);
bool WaitCursorShown();

} // namespace platform::ui
