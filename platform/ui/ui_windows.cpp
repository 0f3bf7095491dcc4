// Numbered windows, status bars and window pictures.
#include "platform/ui/font_setup.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_testing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>

namespace platform::ui::detail {

// The frame owns client_, the widget that holds the window's contents. layoutParts places an
// optional menu bar above it and an optional status bar below it. Auto-fill lets the palette set
// by SetWindowBackground show.
WindowFrame::WindowFrame(int number, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), number_(number), client_(new QWidget(this))
{
    client_->setObjectName(QStringLiteral("client"));
    setAutoFillBackground(true);
}

// The height the menu bar and status bar add on top of the client area, taken from their size
// hints.
int WindowFrame::extraHeight() const
{
    int h = 0;
    if (menuBar_)
        h += menuBar_->sizeHint().height();
    if (statusBar_)
        h += statusBar_->sizeHint().height();
    return h;
}

// Stores the requested client size and sizes the frame to h plus the bar heights. For example, a
// 400x300 client with a 22-pixel menu bar and a 20-pixel status bar gives a 400x342 frame.
// settingSize_ keeps resizeEvent from overwriting the stored size from this programmatic resize. A
// fixed-size frame uses setFixedSize, so the user cannot resize it.
void WindowFrame::setClientSize(int w, int h)
{
    clientW_ = w;
    clientH_ = h;
    int total = h + extraHeight();
    settingSize_ = true;
    if (fixedSize)
        setFixedSize(w, total);
    else
        resize(w, total);
    settingSize_ = false;
    layoutParts();
}

// A maximised or minimised frame keeps the size the window manager gave it, so only the parts are
// placed again. Otherwise the stored client size is applied again, so adding a bar grows the frame
// instead of shrinking the client area.
void WindowFrame::refreshBars()
{
    if (isMaximized() || isMinimized())
        layoutParts();
    else
        setClientSize(clientW_, clientH_);
}

void WindowFrame::setMenuBarWidget(QMenuBar* bar)
{
    menuBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    refreshBars();
}

void WindowFrame::setStatusBarWidget(QStatusBar* bar)
{
    statusBar_ = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    refreshBars();
}

// The menu bar goes at the top and the status bar at the bottom, and the client area fills the gap
// between them. Its height is clamped to 0 when the bars are taller than the frame.
void WindowFrame::layoutParts()
{
    int top = 0;
    int bottom = height();
    if (menuBar_) {
        int mh = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), mh);
        top = mh;
    }
    if (statusBar_) {
        int sh = statusBar_->sizeHint().height();
        statusBar_->setGeometry(0, height() - sh, width(), sh);
        bottom = height() - sh;
    }
    client_->setGeometry(0, top, width(), std::max(0, bottom - top));
}

// Qt never closes the frame itself; the program receives EventCloseWindow and decides. No event is
// queued while the window is being destroyed, or when its number now belongs to another frame
// because it was opened again.
void WindowFrame::closeEvent(QCloseEvent* event)
{
    event->ignore();
    WindowRecord* w = FindWindow(number_);
    if (w && !w->dying && w->frame == this)
        Queue(EventCloseWindow, -1, 0, number_);
}

// Only resizes from outside (not from setClientSize) update the stored client size, which is the
// frame height minus the bars.
void WindowFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!settingSize_) {
        // resized by the user or the window manager
        clientW_ = width();
        clientH_ = std::max(0, height() - extraHeight());
    }
    layoutParts();
}

namespace {

// fields are QPointers, so a label already deleted reads as null, and the setters check for that.
struct StatusRecord {
    int window = -1;
    QPointer<QStatusBar> bar;
    QList<QPointer<QLabel>> fields;
};

std::map<int, StatusRecord>& StatusBars()
{
    static std::map<int, StatusRecord> bars;
    return bars;
}

// Looks first for a status bar with this number, then takes the argument as a window number. For
// example, with bar 5 on window 2 and no bar 2, FindStatus(2) returns bar 5. Records whose bar
// widget is gone are skipped.
StatusRecord* FindStatus(int statusBar)
{
    auto& bars = StatusBars();
    auto it = bars.find(statusBar);
    if (it != bars.end() && it->second.bar)
        return &it->second;
    // a window number whose status bar is meant
    for (auto& [number, rec] : bars)
        if (rec.window == statusBar && rec.bar)
            return &rec;
    return nullptr;
}

} // namespace

// Only the bookkeeping is erased here; the bar widget is a child of the frame and is deleted with
// it or by the caller.
void DestroyStatusBarsOfWindow(int window)
{
    auto& bars = StatusBars();
    for (auto it = bars.begin(); it != bars.end();) {
        if (it->second.window == window)
            it = bars.erase(it);
        else
            ++it;
    }
}

// Detaches and deletes each bar whose window still exists, then forgets every record, including
// those of missing windows.
void ResetStatusBars()
{
    auto& bars = StatusBars();
    for (auto& [number, rec] : bars) {
        WindowRecord* w = FindWindow(rec.window);
        if (w && w->frame && rec.bar) {
            w->frame->setStatusBarWidget(nullptr);
            delete rec.bar.data();
        }
    }
    bars.clear();
}

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

namespace {

// Borderless ignores every other style. CustomizeWindowHint makes only the buttons named by the
// styles appear, and WindowToolStyle makes the window a Qt::Tool.
Qt::WindowFlags TopLevelFlags(int styles)
{
    if (styles & WindowBorderless)
        return Qt::Window | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = (styles & WindowToolStyle) ? Qt::WindowFlags(Qt::Tool) : Qt::WindowFlags(Qt::Window);
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (styles & WindowSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (styles & WindowMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (styles & WindowMaximize)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Falls back to 1024x768 when there is no primary screen, for example without a display.
QRect ScreenRect()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// Climbs through embedded windows to the top-level window that holds them. It returns -1 when a
// window along the chain is not registered.
int TopLevelOf(int window)
{
    WindowRecord* w = FindWindow(window);
    while (w && w->embedded) {
        window = w->parent;
        w = FindWindow(window);
    }
    return w ? window : -1;
}

// Only a visible top-level window is raised and activated; a hidden one is left alone.
void ActivateTop(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w || !w->frame)
        return;
    QWidget* top = w->frame->window();
    if (top->isVisible()) {
        top->raise();
        top->activateWindow();
    }
}

} // namespace

int ScreenWidth() { return ScreenRect().width(); }
int ScreenHeight() { return ScreenRect().height(); }

namespace {
// Monitor 0 is the primary screen; 1, 2, ... are the other screens in QGuiApplication::screens()
// order with the primary skipped. For example, with screens [A, P, B] and P primary, 1 gives A, 2
// gives B, and 3 or a negative number gives null.
QScreen* Monitor(int monitor)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (monitor == 0)
        return primary;
    if (monitor < 0)
        return nullptr;
    int index = 0;
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        if (screen == primary)
            continue;
        if (++index == monitor)
            return screen;
    }
    return nullptr;
}
} // namespace

// The count includes the primary screen, so the highest valid monitor number is the count minus 1.
int CountMonitors() { return static_cast<int>(QGuiApplication::screens().size()); }

int MonitorWidth(int monitor)
{
    QScreen* screen = Monitor(monitor);
    return screen ? screen->geometry().width() : 0;
}

int MonitorHeight(int monitor)
{
    QScreen* screen = Monitor(monitor);
    return screen ? screen->geometry().height() : 0;
}

// Opening under a number in use destroys the old window, and its dependents, first. The new window
// becomes the drawing target and, unless embedded, the front top-level window.
bool CreateNumberedWindow(int window, int x, int y, int w, int h, const QString& title, int styles,
                          int parentWindow)
{
    if (window < 0)
        return false;
    InitUi();
    // A window draws text: the font configuration must be read by now.
    WaitForFontConfiguration();
    if (WindowExists(window))
        DestroyNumberedWindow(window);

    bool embedded = (styles & WindowChild) != 0;
    int parent = parentWindow;
    // A child window with no parent given is embedded in window 0.
    if (embedded && parent < 0)
        parent = 0;
    WindowRecord* pr = FindWindow(parent);
    // If the parent is not registered, the window becomes an unowned top-level window, even when
    // WindowChild was asked for.
    if (!pr) {
        embedded = false;
        parent = -1;
    }
    QWidget* parentWidget = nullptr;
    if (pr)
        parentWidget = embedded ? pr->frame->client() : pr->frame->window();

    Qt::WindowFlags flags = embedded ? Qt::WindowFlags() : TopLevelFlags(styles);
    // A top-level window with a parent is a dialog of it. The window manager
    // keeps it above its parent only when it is transient for it, which Qt
    // marks on X11 (WM_TRANSIENT_FOR) for dialogs, not for plain windows: as
    // a plain window a click on the (blocked) parent would raise the parent
    // over its modal dialog and hide it.
    if (!embedded && pr && (flags & Qt::WindowType_Mask) == Qt::Window)
        flags = Qt::Dialog | (flags & ~Qt::WindowFlags(Qt::WindowType_Mask));
    auto* frame = new WindowFrame(window, parentWidget, flags);
    frame->setWindowTitle(title);
    // Only an unowned or owned top-level window without WindowSizeable or WindowMaximized gets a
    // fixed size; embedded windows are never fixed.
    frame->fixedSize = !embedded && !(styles & WindowSizeable) && !(styles & WindowMaximized);
    frame->setClientSize(std::max(0, w), std::max(0, h));

    if (embedded) {
        frame->move(x, y);
    } else if ((styles & WindowCentredOnParent) && pr) {
        QRect pg = pr->frame->window()->frameGeometry();
        frame->move(pg.center().x() - frame->width() / 2, pg.center().y() - frame->height() / 2);
    } else if (styles & (WindowCentredOnScreen | WindowCentredOnParent)) {
        QRect sg = ScreenRect();
        frame->move(sg.center().x() - frame->width() / 2, sg.center().y() - frame->height() / 2);
    } else {
        frame->move(x, y);
    }
    // An owned top-level window blocks its owner unless it is WindowModeless.
    if (!embedded && pr && !(styles & WindowModeless))
        frame->setWindowModality(Qt::WindowModal);

    // Any earlier record under this number is replaced with a fresh one; the new createdSeq also
    // serves as its first front order.
    auto& rec = Reg().windows[window];
    rec = WindowRecord{};
    rec.number = window;
    rec.frame = frame;
    rec.styles = styles;
    rec.parent = parent;
    rec.embedded = embedded;
    rec.createdSeq = NextSeq();
    rec.frontSeq = rec.createdSeq;
    if (!embedded)
        Reg().frontTop = window;
    Reg().target = window;
    Reg().listStack.clear();

    // WindowInvisible skips all of this, so a hidden window stays hidden until ShowWindow.
    if (!(styles & WindowInvisible)) {
        if (styles & WindowMaximized)
            frame->showMaximized();
        else if (styles & WindowMinimized)
            frame->showMinimized();
        else
            frame->show();
        frame->raise();
        if (!embedded)
            frame->activateWindow();
    }
    return true;
}

// Turns a top-level window into a child of the parent's client area, keeping its position and
// client size. Modality and the fixed-size limits are dropped. Nothing happens if either window is
// missing, both numbers are the same, or the window is already embedded.
void AttachWindowToParent(int window, int parentWindow)
{
    WindowRecord* w = FindWindow(window);
    WindowRecord* p = FindWindow(parentWindow);
    if (!w || !p || window == parentWindow || w->embedded)
        return;
    QPoint pos = w->frame->pos();
    QSize clientSize = w->frame->client()->size();
    bool visible = w->frame->isVisible();
    w->frame->setWindowModality(Qt::NonModal);
    w->frame->setParent(p->frame->client(), Qt::WindowFlags());
    w->frame->fixedSize = false;
    w->frame->setMinimumSize(0, 0);
    w->frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w->frame->setClientSize(clientSize.width(), clientSize.height());
    w->frame->move(pos);
    w->embedded = true;
    w->parent = parentWindow;
    w->frontSeq = NextSeq();
    // If this window was in front, the front moves to the top-level window that now holds it.
    if (Reg().frontTop == window)
        Reg().frontTop = TopLevelOf(parentWindow);
    if (visible) {
        w->frame->show();
        w->frame->raise();
    }
}

namespace {
// The observer set by SetWindowClosingObserver; empty until one is set.
std::function<void(int)>& ClosingObserver()
{
    static std::function<void(int)> observer;
    return observer;
}
} // namespace

namespace test {
void SetWindowClosingObserver(std::function<void(int window)> observer) { ClosingObserver() = std::move(observer); }
} // namespace test

// Owned and embedded windows are destroyed depth-first before this one. Controls, menus and status
// bars are unregistered while the record still exists, and the record is erased before the frame
// is deleted.
void DestroyNumberedWindow(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w) {
        Reg().windows.erase(window);
        return;
    }
    // windows owned by or embedded in this one go first
    std::vector<int> dependents;
    for (auto& [number, rec] : Reg().windows)
        if (rec.parent == window && number != window)
            dependents.push_back(number);
    for (int d : dependents)
        DestroyNumberedWindow(d);

    // The nested destructions or the observer may already have removed this number, so the record
    // is looked up again before each use.
    w = FindWindow(window);
    if (!w)
        return;
    // The dying flag keeps the observer from being called twice for the same window.
    if (!w->dying && ClosingObserver())
        ClosingObserver()(window);
    w = FindWindow(window);
    if (!w)
        return;
    w->dying = true;
    int owner = w->parent;
    bool embedded = w->embedded;
    bool wasFrontTop = Reg().frontTop == window;
    for (auto& [number, control] : w->controls)
        UnregisterControlWidgets(window, number);
    DestroyMenusOfWindow(window);
    DestroyStatusBarsOfWindow(window);
    // A QPointer, because the frame may already be gone (deleted as a child of another frame); it
    // then reads null and is not deleted twice.
    QPointer<WindowFrame> frame = w->frame;
    Reg().windows.erase(window);
    if (frame) {
        frame->hide();
        delete frame.data();
    }
    // Drawing moves to the owner, or to no window when the owner is gone, and the list stack no
    // longer applies.
    if (Reg().target == window) {
        Reg().target = FindWindow(owner) ? owner : -1;
        Reg().listStack.clear();
    }
    // The front moves to the owner's top-level window. Without one, it moves to the remaining
    // top-level window with the highest frontSeq, where on equal values the later one in iteration
    // order wins.
    if (!embedded && wasFrontTop) {
        int top = TopLevelOf(owner);
        if (top < 0) {
            // the newest remaining top-level window
            std::uint64_t best = 0;
            for (auto& [number, rec] : Reg().windows)
                if (rec.frame && !rec.embedded && rec.frontSeq >= best) {
                    best = rec.frontSeq;
                    top = number;
                }
        }
        Reg().frontTop = top;
        ActivateTop(top);
    }
}

bool WindowExists(int window) { return FindWindow(window) != nullptr; }

QList<int> OpenWindowNumbers()
{
    QList<int> numbers;
    for (auto& [number, rec] : Reg().windows)
        if (rec.frame && !rec.dying)
            numbers.append(number);
    return numbers;
}

// Starts from the recorded front top-level window or, if that is gone, from Qt's active window. It
// then searches every depth of embedded windows under it for the visible one with the highest
// frontSeq. For example, with top 0 holding 3 (seq 10) and 4 (seq 12), and 4 holding 7 (seq 11),
// the result is 4. Without a visible embedded window the top-level number is returned.
int ForegroundWindowNumber()
{
    int top = -1;
    if (FindWindow(Reg().frontTop))
        top = Reg().frontTop;
    else if (QWidget* active = QApplication::activeWindow())
        top = WindowNumberOfWidget(active);
    if (top < 0)
        return -1;
    // the embedded window (at any depth) brought to front last
    int best = -1;
    std::uint64_t bestSeq = 0;
    std::vector<int> level{top};
    while (!level.empty()) {
        std::vector<int> next;
        for (auto& [number, rec] : Reg().windows) {
            if (!rec.embedded || !rec.frame || rec.dying)
                continue;
            if (std::find(level.begin(), level.end(), rec.parent) == level.end())
                continue;
            next.push_back(number);
            if (rec.frame->isVisible() && rec.frontSeq >= bestSeq) {
                bestSeq = rec.frontSeq;
                best = number;
            }
        }
        level = std::move(next);
    }
    return best >= 0 ? best : top;
}

// A new frontSeq marks the window as the last brought forward; its top-level window becomes the
// front and is activated.
void BringWindowToFront(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    w->frame->show();
    w->frame->raise();
    w->frontSeq = NextSeq();
    int top = TopLevelOf(window);
    Reg().frontTop = top;
    ActivateTop(top);
}

// Hiding changes neither frontTop nor frontSeq.
void ShowWindow(int window, bool shown)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    if (shown) {
        w->frame->show();
        w->frame->raise();
        if (!w->embedded) {
            w->frame->activateWindow();
            Reg().frontTop = window;
        }
        w->frontSeq = NextSeq();
    } else {
        w->frame->hide();
    }
}

bool WindowVisible(int window)
{
    WindowRecord* w = FindWindow(window);
    return w && w->frame->isVisible();
}

// Colour -1 restores the application palette's window brush; any other colour is converted with
// QColorFromColour.
void SetWindowBackground(int window, int colour)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    w->background = colour;
    QPalette pal = w->frame->palette();
    if (colour < 0)
        pal.setBrush(QPalette::Window, QApplication::palette().brush(QPalette::Window));
    else
        pal.setColor(QPalette::Window, QColorFromColour(colour));
    w->frame->setPalette(pal);
    w->frame->setAutoFillBackground(true);
}

int WindowBackground(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->background : -1;
}

void SetWindowTitle(int window, const QString& title)
{
    if (WindowRecord* w = FindWindow(window))
        w->frame->setWindowTitle(title);
}

QString WindowTitle(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->frame->windowTitle() : QString();
}

// Embedded windows report positions relative to the parent's client area. Top-level windows report
// the outer frame, including decorations.
int WindowLeftEdge(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return 0;
    return w->embedded ? w->frame->x() : w->frame->frameGeometry().x();
}

int WindowTopEdge(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return 0;
    return w->embedded ? w->frame->y() : w->frame->frameGeometry().y();
}

// The width is the frame's, but WindowHeight is the client area's, without the menu bar and status
// bar.
int WindowWidth(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->frame->width() : 0;
}

int WindowHeight(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->frame->client()->height() : 0;
}

// A value of -1 keeps that coordinate or size. For example, ResizeWindow(2, -1, 50, -1, -1) only
// moves the window's top edge to 50.
void ResizeWindow(int window, int x, int y, int w, int h)
{
    WindowRecord* rec = FindWindow(window);
    if (!rec)
        return;
    WindowFrame* f = rec->frame;
    QPoint pos = rec->embedded ? f->pos() : f->frameGeometry().topLeft();
    if (x != -1 || y != -1)
        f->move(x != -1 ? x : pos.x(), y != -1 ? y : pos.y());
    if (w != -1 || h != -1)
        f->setClientSize(w != -1 ? w : WindowWidth(window), h != -1 ? h : WindowHeight(window));
}

// Maximising first lifts the fixed-size limits, because a fixed frame could not grow. Other states
// do not restore those limits.
void SetWindowState(int window, int state)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    if (state == WindowStateMaximized) {
        w->frame->setMinimumSize(0, 0);
        w->frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        w->frame->showMaximized();
    } else if (state == WindowStateMinimized) {
        w->frame->showMinimized();
    } else {
        w->frame->showNormal();
    }
}

int WindowState(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return WindowStateNormal;
    if (w->frame->isMaximized())
        return WindowStateMaximized;
    if (w->frame->isMinimized())
        return WindowStateMinimized;
    return WindowStateNormal;
}

QWidget* NativeWindow(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->frame.data() : nullptr;
}

QWidget* NativeClientArea(int window)
{
    WindowRecord* w = FindWindow(window);
    return w ? w->frame->client() : nullptr;
}

// Walks up to the nearest WindowFrame, so a widget inside an embedded window gives that embedded
// window's number. A frame that is dying, or no longer registered under its number, gives -1.
int WindowNumberOfWidget(const QWidget* widget)
{
    for (const QWidget* p = widget; p; p = p->parentWidget()) {
        if (auto* frame = dynamic_cast<const WindowFrame*>(p)) {
            WindowRecord* w = FindWindow(frame->number());
            if (w && w->frame == frame && !w->dying)
                return frame->number();
            return -1;
        }
    }
    return -1;
}

// grab captures the frame's widgets without the window manager's decorations; the file is written
// as PNG whatever its extension.
bool SaveWindowPicture(int window, const QString& file)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return false;
    QPixmap pixmap = w->frame->grab();
    return pixmap.save(file, "PNG");
}

// ---------------------------------------------------------------------------
// Status bars

void AttachStatusBar(int statusBar, int window, const QList<int>& fieldWidths)
{
    // A bar number already in use is freed first. A window holds only one bar, so another bar
    // already on this window is removed with its records.
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    FreeStatusBar(statusBar);
    if (QStatusBar* old = w->frame->statusBarWidget()) {
        DestroyStatusBarsOfWindow(window);
        w->frame->setStatusBarWidget(nullptr);
        delete old;
    }
    auto* bar = new QStatusBar;
    bar->setSizeGripEnabled(false);
    StatusRecord rec;
    rec.window = window;
    rec.bar = bar;
    // No widths gives one field that stretches. Every field but the last gets a fixed width, with
    // negative widths becoming 0. The last field stretches unless it has a positive width. For
    // example, {100, -1} gives a 100-pixel field and a stretching field.
    QList<int> widths = fieldWidths.isEmpty() ? QList<int>{-1} : fieldWidths;
    for (int i = 0; i < widths.size(); ++i) {
        auto* label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bool last = i == widths.size() - 1;
        if (!last || widths[i] > 0)
            label->setFixedWidth(std::max(0, widths[i]));
        bar->addWidget(label, last ? 1 : 0);
        rec.fields.append(label);
    }
    // a fixed height, so that texts set later never change the client area
    for (auto& field : rec.fields)
        field->setText(QStringLiteral("Xg"));
    // The sample text, with both a tall letter and a descender, is measured with the labels filled
    // in. The fields are emptied again afterwards.
    bar->setFixedHeight(bar->sizeHint().height());
    for (auto& field : rec.fields)
        field->clear();
    w->frame->setStatusBarWidget(bar);
    w->statusBar = statusBar;
    StatusBars()[statusBar] = rec;
}

// The bar is detached from the window only if it is still that window's bar; the widget is deleted
// either way.
void FreeStatusBar(int statusBar)
{
    auto& bars = StatusBars();
    auto it = bars.find(statusBar);
    if (it == bars.end())
        return;
    StatusRecord rec = it->second;
    bars.erase(it);
    WindowRecord* w = FindWindow(rec.window);
    if (w && rec.bar && w->frame->statusBarWidget() == rec.bar) {
        w->frame->setStatusBarWidget(nullptr);
        w->statusBar = -1;
    }
    delete rec.bar.data();
}

// count is checked before operator[], so asking about an unknown number never inserts an entry.
bool StatusBarExists(int statusBar) { return StatusBars().count(statusBar) && StatusBars()[statusBar].bar; }

void SetStatusText(int statusBar, int field, const QString& text)
{
    StatusRecord* rec = FindStatus(statusBar);
    if (!rec || field < 0 || field >= rec->fields.size() || !rec->fields[field])
        return;
    // The label shows the DisplayText form, while StatusText returns the raw text stored as a
    // property.
    rec->fields[field]->setText(DisplayText(text));
    rec->fields[field]->setProperty("rawText", text);
}

void RepaintStatusBar(int statusBar)
{
    StatusRecord* rec = FindStatus(statusBar);
    if (!rec)
        return;
    for (const QPointer<QLabel>& field : rec->fields)
        if (field && field->isVisible())
            field->repaint();
}

namespace {
// Counts nested wait-cursor requests. Each "on" pushes an override cursor and each "off" pops one;
// an extra "off" is ignored.
int g_waitCursors = 0;
}

void SetWaitCursor(bool on)
{
    if (on) {
        ++g_waitCursors;
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (g_waitCursors > 0) {
        --g_waitCursors;
        QGuiApplication::restoreOverrideCursor();
    }
}

bool WaitCursorShown()
{
    return g_waitCursors > 0;
}

QString StatusText(int statusBar, int field)
{
    StatusRecord* rec = FindStatus(statusBar);
    if (!rec || field < 0 || field >= rec->fields.size() || !rec->fields[field])
        return QString();
    return rec->fields[field]->property("rawText").toString();
}

// ---------------------------------------------------------------------------

void ShutDownUi()
{
    // Pops every wait cursor, then removes status bars and menus before any window. Top-level
    // windows go in the first pass, taking their dependents with them; the second pass catches
    // embedded windows left over. Numbers are collected before destroying, because destroying
    // erases records.
    while (WaitCursorShown())
        SetWaitCursor(false);
    ResetStatusBars();
    ResetMenus();
    // top-level windows first (their dependents go with them), then the rest
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> numbers;
        for (auto& [number, rec] : Reg().windows)
            if (pass == 1 || !rec.embedded)
                numbers.push_back(number);
        for (int n : numbers)
            DestroyNumberedWindow(n);
    }
    Reg().windows.clear();
    Reg().widgetControl.clear();
    Reg().target = -1;
    Reg().frontTop = -1;
    Reg().listStack.clear();
    Reg().fonts.clear();
    ResetPictures();
    ClearEvents();
}

} // namespace platform::ui
