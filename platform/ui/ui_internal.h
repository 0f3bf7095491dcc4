#pragma once
// Internal registry of the numbered-window layer. Not for use outside platform/ui.
#include "platform/ui/ui_types.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QMenuBar;
class QStatusBar;
class QLabel;
class QKeyEvent;
class QEvent;

namespace platform::ui::detail {

class ReportListModel;

// The frame of one numbered window: optional menu bar on top, the client
// area (where controls live), optional status bar at the bottom.
class WindowFrame : public QWidget {
public:
    WindowFrame(int number, QWidget* parent, Qt::WindowFlags flags);
    int number() const { return number_; }
    QWidget* client() const { return client_; }
    void setMenuBarWidget(QMenuBar* bar);
    void setStatusBarWidget(QStatusBar* bar);
    QMenuBar* menuBarWidget() const { return menuBar_; }
    QStatusBar* statusBarWidget() const { return statusBar_; }
    int extraHeight() const; // menu bar + status bar
    // Sets the client size (frame grows by the bars).
    void setClientSize(int w, int h);
    // Keeps the client size after a menu bar or status bar changed height.
    void refreshBars();
    bool fixedSize = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    int number_;
    QWidget* client_;
    QMenuBar* menuBar_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    int clientW_ = 0;
    int clientH_ = 0;
    bool settingSize_ = false;
};

struct ControlRecord {
    int number = -1;
    ControlKind kind = ControlKind::None;
    QPointer<QWidget> widget; // the outer widget
    int flags = 0;
    int picture = -1;         // image box / image button
    int frontColour = -1;
    int backColour = -1;
    bool hasFocus = false;    // for focus-lost tracking
};

// A tab page whose controls are made when the page is first shown or one of
// them is first asked for (BuildTabPageWhenShown).
struct DeferredPage {
    int panel = -1;
    int page = -1;
    std::vector<int> controls;
    std::function<void()> build;
};

struct WindowRecord {
    int number = -1;
    QPointer<WindowFrame> frame;
    int styles = 0;
    int parent = -1;      // owner (top-level) or parent (embedded)
    bool embedded = false;
    bool dying = false;
    // RunModal runs the window's own loop: its keys are its own (a key it
    // does not bind never reaches the windows it is embedded in).
    bool ownLoop = false;
    int background = -1;
    int statusBar = -1;
    std::uint64_t createdSeq = 0;
    std::uint64_t frontSeq = 0;
    std::map<int, ControlRecord> controls;
    std::map<int, int> shortcuts; // key -> command
    std::vector<DeferredPage> deferredPages;
    // option-button grouping
    QWidget* optionParent = nullptr;
    int optionGroup = 0;
    bool lastWasOption = false;
};

struct ListTarget {
    QWidget* parent = nullptr; // container / tab page widget receiving controls
    int control = -1;
};

struct Registry {
    std::map<int, WindowRecord> windows;
    int target = -1;
    std::vector<ListTarget> listStack;
    // every widget of a control (outer and inner ones) -> (window, control)
    QHash<const QObject*, std::pair<int, int>> widgetControl;
    std::uint64_t seq = 0;
    int frontTop = -1; // last numbered top-level window activated
    int suppress = 0;  // > 0 while code changes controls (no events)
    std::map<int, QFont> fonts;
};

Registry& Reg();

// Helpers
WindowRecord* FindWindow(int window);
ControlRecord* FindControlIn(int window, int control);
// Whether a page of the window not built yet makes `control`.
bool DeferredPageMakes(const WindowRecord& window, int control);
// Builds the window's deferred pages that make `control`, or (control -1) the
// one of page `page` of tab panel `panel`.
void BuildDeferredPages(int window, int control, int panel = -1, int page = -1);
// Resolves control n by the layer's rules; sets *window when found.
ControlRecord* ResolveControl(int control, int* window = nullptr);
void RegisterWidget(const QObject* widget, int window, int control);
void UnregisterControlWidgets(int window, int control);
void Queue(int kind, int number, int action, int window);
bool FocusLostKind(ControlKind kind);
std::uint64_t NextSeq();
QString DisplayText(const QString& text); // LF CR -> LF
int ColourFromQColor(const QColor& c);
QColor QColorFromColour(int colour);
void EnsureEventFilter();
void NoteWindowInFront(int window);
bool ControlOfObject(const QObject* object, int* window, int* control);
bool EventsSuppressed();

// RAII: changes made by code raise no events
struct Suppress {
    Suppress() { ++Reg().suppress; }
    ~Suppress() { --Reg().suppress; }
    Suppress(const Suppress&) = delete;
    Suppress& operator=(const Suppress&) = delete;
};

// lists (ui_lists.cpp)
ReportListModel* ListModelOf(QWidget* widget);
QWidget* CreateReportListWidget(QWidget* parent, int flags, int window, int control);
QString ReportListText(QWidget* widget);
std::int64_t ReportListState(QWidget* widget);
void SetReportListState(QWidget* widget, std::int64_t row);
void ApplyListColours(QWidget* widget, int front, int back);
void SetReportListRowHeight(QWidget* widget, int height);
// pictures (ui_pictures.cpp)
QPixmap PicturePixmap(int picture);
// menus (ui_menus.cpp)
void DestroyMenusOfWindow(int window);
void ResetMenus();
bool HandleShortcutKey(QObject* receiver, QEvent* event);
// A date typed over the focused date field is taken (or refused) before a
// window's key or a menu command acts on the window (ui_control_create.cpp).
void TakeTypedInputOfFocus();
int VirtualKeyOf(const QKeyEvent* event); // with modifier bits, 0 when none
int QtKeyOfVirtualKey(int vk, Qt::KeyboardModifiers* modifiers);
// status bars (ui_windows.cpp)
void DestroyStatusBarsOfWindow(int window);
void ResetStatusBars();
// pictures
void ResetPictures();

} // namespace platform::ui::detail
