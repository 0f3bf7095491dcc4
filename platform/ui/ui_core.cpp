// Registry, the application-wide event filter and the event queue.
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/ui_testing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleFactory>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <deque>

namespace platform::ui::detail {

Registry& Reg()
{
    static Registry registry;
    return registry;
}

std::uint64_t NextSeq() { return ++Reg().seq; }

bool EventsSuppressed() { return Reg().suppress > 0; }

WindowRecord* FindWindow(int window)
{
    auto& windows = Reg().windows;
    auto it = windows.find(window);
    if (it == windows.end() || !it->second.frame)
        return nullptr;
    return &it->second;
}

ControlRecord* FindControlIn(int window, int control)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return nullptr;
    auto it = w->controls.find(control);
    if (it == w->controls.end() && !w->dying && DeferredPageMakes(*w, control)) {
        BuildDeferredPages(window, control);
        w = FindWindow(window);
        if (!w)
            return nullptr;
        it = w->controls.find(control);
    }
    if (it == w->controls.end() || !it->second.widget)
        return nullptr;
    return &it->second;
}

ControlRecord* ResolveControl(int control, int* window)
{
    auto tryWindow = [&](int w) -> ControlRecord* {
        ControlRecord* c = FindControlIn(w, control);
        if (c && window)
            *window = w;
        return c;
    };
    if (ControlRecord* c = tryWindow(Reg().target))
        return c;
    if (ControlRecord* c = tryWindow(ForegroundWindowNumber()))
        return c;
    // newest window that has it
    int best = -1;
    std::uint64_t bestSeq = 0;
    for (auto& [number, rec] : Reg().windows) {
        if (!rec.frame || rec.dying)
            continue;
        auto it = rec.controls.find(control);
        const bool has = (it != rec.controls.end() && it->second.widget) || DeferredPageMakes(rec, control);
        if (has && rec.createdSeq >= bestSeq) {
            best = number;
            bestSeq = rec.createdSeq;
        }
    }
    if (best >= 0)
        return tryWindow(best);
    return nullptr;
}

void RegisterWidget(const QObject* widget, int window, int control)
{
    if (widget)
        Reg().widgetControl.insert(widget, {window, control});
}

void UnregisterControlWidgets(int window, int control)
{
    auto& map = Reg().widgetControl;
    for (auto it = map.begin(); it != map.end();) {
        if (it.value().first == window && it.value().second == control)
            it = map.erase(it);
        else
            ++it;
    }
}

bool FocusLostKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextField:
    case ControlKind::TextEditor:
    case ControlKind::ComboBox:
    case ControlKind::DatePicker:
    case ControlKind::Spin:
        return true;
    default:
        return false;
    }
}

QString DisplayText(const QString& text) { return DisplayLineBreaks(text); }

int ColourFromQColor(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QColor QColorFromColour(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// ---------------------------------------------------------------------------
// The event queue

namespace {

std::deque<Event> g_queue;
Event g_current;
std::vector<QEventLoop*> g_waitLoops;
std::function<bool()> g_stepper;
int g_waitTimeoutMs = 0;
bool g_timedOut = false;

void WakeWaiters()
{
    for (QEventLoop* loop : g_waitLoops)
        loop->quit();
}

} // namespace

// Returns the (window, control) a widget belongs to, walking up to parents
// for inner widgets (viewports, line edits of combos and spin boxes).
bool ControlOfObject(const QObject* object, int* window, int* control)
{
    const auto& map = Reg().widgetControl;
    for (const QObject* o = object; o; o = o->parent()) {
        auto it = map.constFind(o);
        if (it != map.constEnd()) {
            *window = it.value().first;
            *control = it.value().second;
            return true;
        }
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return false;
}

namespace {

void BumpFront(int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    w->frontSeq = NextSeq();
    if (!w->embedded)
        Reg().frontTop = window;
}

// A click on a window that a modal dialog blocks (the main window behind a
// search, say) makes the window manager activate that window: the dialog
// keeps standing in front, but the keys, Esc included, would go to a window
// that takes none. The dialog is activated again.
bool ReactivateBlockingDialog(QWidget* activated)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == activated || !activated->isWindow() || !modal->isVisible())
        return false;
    for (QWidget* owner = modal->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner->window() != activated)
            continue;
        QTimer::singleShot(0, modal, [dialog = QPointer<QWidget>(modal)] {
            if (dialog && dialog->isVisible() && QApplication::activeWindow() != dialog) {
                dialog->raise();
                dialog->activateWindow();
            }
        });
        return true;
    }
    return false;
}

class UiEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

bool UiEventFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (HandleShortcutKey(watched, event))
            return true;
        break;
    case QEvent::WindowActivate: {
        if (watched->isWidgetType() && ReactivateBlockingDialog(static_cast<QWidget*>(watched)))
            break;
        if (watched->isWidgetType()) {
            int n = WindowNumberOfWidget(static_cast<QWidget*>(watched));
            if (n >= 0) {
                WindowRecord* w = FindWindow(n);
                if (w && !w->embedded && !w->dying && Reg().frontTop != n) {
                    Reg().frontTop = n;
                    w->frontSeq = NextSeq();
                }
            }
        }
        break;
    }
    case QEvent::FocusIn: {
        int window = -1, control = -1;
        if (ControlOfObject(watched, &window, &control)) {
            if (ControlRecord* c = FindControlIn(window, control)) {
                c->hasFocus = true;
                WindowRecord* w = FindWindow(window);
                if (w && w->embedded)
                    w->frontSeq = NextSeq();
            }
        }
        break;
    }
    case QEvent::FocusOut: {
        int window = -1, control = -1;
        if (!ControlOfObject(watched, &window, &control))
            break;
        ControlRecord* c = FindControlIn(window, control);
        WindowRecord* w = FindWindow(window);
        if (!c || !w || !c->hasFocus)
            break;
        auto* fe = static_cast<QFocusEvent*>(event);
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason)
            break;
        // focus moving inside the same control (e.g. into a combo's edit part)
        QWidget* now = QApplication::focusWidget();
        int nw = -1, nc = -1;
        if (now && ControlOfObject(now, &nw, &nc) && nw == window && nc == control)
            break;
        c->hasFocus = false;
        if (!w->dying && FocusLostKind(c->kind))
            Queue(EventControl, control, ActionFocusLost, window);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        int window = -1, control = -1;
        if (!ControlOfObject(watched, &window, &control))
            break;
        ControlRecord* c = FindControlIn(window, control);
        if (!c)
            break;
        bool listLike = c->kind == ControlKind::ReportList || c->kind == ControlKind::ListBox;
        bool image = c->kind == ControlKind::ImageBox;
        if (!listLike && !image)
            break;
        auto* view = qobject_cast<QAbstractItemView*>(c->widget.data());
        // only clicks on the list area itself (not its header or scroll bars)
        if (listLike && (!view || watched != view->viewport()))
            break;
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            if (me->button() == Qt::RightButton && view) {
                QModelIndex index = view->indexAt(me->position().toPoint());
                if (index.isValid() && !view->selectionModel()->isRowSelected(index.row(), QModelIndex())) {
                    Suppress quiet;
                    view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
                    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
                }
            }
            break;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (me->button() == Qt::LeftButton) {
                Queue(EventControl, control, ActionDoubleClick, window);
                // the release that ends a double click is no click of its own
                watched->setProperty("vendranaAfterDouble", true);
            }
            break;
        }
        if (watched->property("vendranaAfterDouble").toBool()) {
            watched->setProperty("vendranaAfterDouble", QVariant());
            break;
        }
        if (me->button() == Qt::LeftButton)
            Queue(EventControl, control, ActionLeftClick, window);
        else if (me->button() == Qt::RightButton)
            Queue(EventControl, control, ActionRightClick, window);
        break;
    }
    default:
        break;
    }
    return false;
}

UiEventFilter* g_filter = nullptr;

} // namespace

void EnsureEventFilter()
{
    if (!g_filter && qApp) {
        g_filter = new UiEventFilter;
        g_filter->setParent(qApp);
        qApp->installEventFilter(g_filter);
    }
}

void Queue(int kind, int number, int action, int window)
{
    g_queue.push_back(Event{kind, number, action, window});
    WakeWaiters();
}

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

void InitUi()
{
    static bool done = false;
    EnsureEventFilter();
    if (done || !qApp)
        return;
    done = true;
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);

    // The raster engine hands every fill of 96 or more spans, which includes
    // each line of that length that a list grid, a header or a progress bar
    // draws, in pieces to the global thread pool and waits for them. For the
    // windows this program draws, a piece is a few microseconds of work:
    // waking one thread costs more than that, and starting four of them at
    // the first such line and joining them when the program ends costs more
    // than all the drawing they do. One pool thread does the pieces in turn.
    // It is started here, with an empty task, so that it comes up while the
    // program still has other work (the database, the font list) rather than
    // at the first such line of the first window, which would wait for it.
    // No code of ours uses the global pool; its own workers are threads of
    // their own.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->start([] {});

    // The standard dialogs (colour, font, print, file) speak German whatever
    // the system language is; Qt's own German catalogue comes with the
    // distribution's translation package.
    static QTranslator german;
    if (german.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&german);
}

// ---------------------------------------------------------------------------
// Events

int WaitForEventTimeout(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (g_queue.empty()) {
        qint64 left = milliseconds - clock.elapsed();
        if (left <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (g_queue.empty())
                return EventNone;
            break;
        }
        QEventLoop loop;
        g_waitLoops.push_back(&loop);
        QTimer::singleShot(static_cast<int>(left), &loop, [&loop] { loop.quit(); });
        loop.exec();
        g_waitLoops.pop_back();
    }
    g_current = g_queue.front();
    g_queue.pop_front();
    return g_current.kind;
}

int WaitForEvent()
{
    EnsureEventFilter();
    QElapsedTimer idle;
    idle.start();
    while (g_queue.empty()) {
        if (g_stepper) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!g_queue.empty())
                break;
            if (g_stepper()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                idle.restart();
                continue;
            }
        }
        QEventLoop loop;
        g_waitLoops.push_back(&loop);
        bool timedOut = false;
        if (g_waitTimeoutMs > 0) {
            qint64 left = g_waitTimeoutMs - idle.elapsed();
            if (left <= 0) {
                g_waitLoops.pop_back();
                g_timedOut = true;
                g_current = Event{EventCloseWindow, -1, 0, ForegroundWindowNumber()};
                return g_current.kind;
            }
            QTimer::singleShot(static_cast<int>(left), &loop, [&loop, &timedOut] {
                timedOut = true;
                loop.quit();
            });
        }
        loop.exec();
        g_waitLoops.pop_back();
        (void)timedOut;
    }
    g_current = g_queue.front();
    g_queue.pop_front();
    return g_current.kind;
}

int EventControlNumber() { return g_current.number; }
int EventCommandNumber() { return g_current.number; }
int EventControlAction() { return g_current.action; }
int EventWindowNumber() { return g_current.window; }
int EventKind() { return g_current.kind; }
Event CurrentEvent() { return g_current; }

void PostEvent(const Event& event) { Queue(event.kind, event.number, event.action, event.window); }
void PostEvent(int kind, int number, int action, int window) { Queue(kind, number, action, window); }
int PendingEventCount() { return static_cast<int>(g_queue.size()); }

bool PeekEvent(Event* event)
{
    if (g_queue.empty())
        return false;
    if (event)
        *event = g_queue.front();
    return true;
}

std::vector<Event> DrainEvents()
{
    std::vector<Event> all(g_queue.begin(), g_queue.end());
    g_queue.clear();
    return all;
}

void ClearEvents() { g_queue.clear(); }

void ProcessPendingUiEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void PauseMilliseconds(int milliseconds)
{
    if (milliseconds <= 0) {
        ProcessPendingUiEvents();
        return;
    }
    // A nested loop (not a processEvents loop) so that deleteLater and timers run.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

namespace test {

void SetWaitStepper(std::function<bool()> stepper) { g_stepper = std::move(stepper); }
void SetWaitTimeout(int milliseconds) { g_waitTimeoutMs = milliseconds; }
bool WaitTimedOut() { return g_timedOut; }
void ResetWaitTimedOut() { g_timedOut = false; }

} // namespace test

} // namespace platform::ui

namespace platform::ui::detail {
// used by windows.cpp for activation bookkeeping
void NoteWindowInFront(int window) { BumpFront(window); }
} // namespace platform::ui::detail
