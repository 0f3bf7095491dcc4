// Scenario driver: real input through the windows' QWindow.
#include "tests/support/ui/scenario.h"
#include "tests/support/ui/scenario_fallback.h"
#include "tests/support/ui/layout_checks.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <deque>
#include <gtest/gtest.h>

namespace scenario {

namespace ui = platform::ui;

namespace {

// Steps queued by WhenWaiting, run one per call of the wait stepper in the order queued;
// g_nothingLeft is asked only when the queue is empty. Both are global, so the constructor and the
// destructor each clear them.
std::deque<std::function<void()>> g_steps;
std::function<bool()> g_nothingLeft;

void InstallStepper()
{
    // The stepper returns true when it ran a step, and false when no step is queued and there is
    // no fallback or the fallback returns false.
    ui::test::SetWaitStepper([] {
        if (g_steps.empty())
            return g_nothingLeft ? g_nothingLeft() : false;
        // The step is moved out and popped before it runs, so a step that queues more steps
        // through WhenWaiting adds them behind the rest instead of changing the front it is
        // running from.
        auto step = std::move(g_steps.front());
        g_steps.pop_front();
        step();
        return true;
    });
}

int WindowFor(int control, int window)
{
    // With a window given, the control must be in that window, else -1, with no search elsewhere.
    // Without one, the front window comes first, so that a control number used in several windows
    // resolves to the one the user sees; then the ui layer's own lookup.
    if (window >= 0)
        return ui::ControlExistsIn(window, control) ? window : -1;
    int front = ui::ForegroundWindowNumber();
    if (front >= 0 && ui::ControlExistsIn(front, control))
        return front;
    return ui::WindowOfControl(control);
}

QWidget* Find(int control, int window)
{
    int w = WindowFor(control, window);
    return w >= 0 ? ui::ControlWidgetIn(w, control) : nullptr;
}

QWidget* Require(int control, int window)
{
    // A missing control fails the test but still gives nullptr, so every caller checks the result.
    QWidget* widget = Find(control, window);
    if (!widget)
        ADD_FAILURE() << "control " << control << " not found" << (window >= 0 ? " in window " : "")
                      << (window >= 0 ? std::to_string(window) : std::string());
    return widget;
}

// Runs `f` with the control's window as the control target.
template <typename F>
auto InWindow(int control, int window, F f)
{
    // The ui layer's readers act on the control target window, so it is set for the call and
    // restored after it; when the control is found nowhere the target stays as it was and f runs
    // against it.
    int w = WindowFor(control, window);
    int previous = ui::ControlTargetWindow();
    if (w >= 0)
        ui::SetControlTargetWindow(w);
    auto result = f();
    ui::SetControlTargetWindow(previous);
    return result;
}

// One pass over the pending events; Pump below repeats until nothing is left.
void Settle() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void ActivateFor(QWidget* widget)
{
    QWidget* top = widget->window();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != top)
        return; // input to a blocked window is dropped, as for the user
    // Raising and activating only when another window is active, then settling, so the activation
    // is handled before input arrives.
    if (QApplication::activeWindow() != top) {
        top->raise();
        top->activateWindow();
        Settle();
    }
}

void MouseAt(QWidget* target, QPoint local, Qt::MouseButton button, bool doubleClick)
{
    if (!target->isVisible()) {
        ADD_FAILURE() << "clicked widget is not visible";
        return;
    }
    if (!target->isEnabled()) {
        // a disabled control takes no clicks; nothing happens, as for the user
    }
    ActivateFor(target);
    QWidget* top = target->window();
    QWindow* handle = top->windowHandle();
    if (!handle) {
        ADD_FAILURE() << "window has no native handle";
        return;
    }
    // Input goes to the top-level QWindow at the point mapped into it, so Qt routes it as it would
    // a real click: to whatever child lies there, with modal blocking and focus changes applied.
    QPoint pos = target->mapTo(top, local);
    if (doubleClick) {
        QTest::mouseDClick(handle, button, Qt::KeyboardModifiers(), pos);
    } else {
        QTest::mouseClick(handle, button, Qt::KeyboardModifiers(), pos);
    }
    Settle();
}

// The part of a control a user clicks to type into it.
QWidget* ClickTarget(QWidget* widget)
{
    // An editable combo box is typed into through its line edit, a spin box through its inner line
    // edit, and a scroll area such as a text editor takes mouse input on its viewport.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->lineEdit())
        return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        if (auto* edit = spin->findChild<QLineEdit*>())
            return edit;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}

QWindow* KeyWindow()
{
    // Keys go to the focus window first, then to the active widget's window, then to the front
    // window the ui layer knows of.
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active->windowHandle();
    if (QWidget* front = ui::NativeWindow(ui::ForegroundWindowNumber()))
        return front->window()->windowHandle();
    return nullptr;
}

Qt::Key KeyForChar(QChar ch)
{
    ushort u = ch.unicode();
    // Qt key codes have no case, so both cases of a letter give the same key, and the text sent
    // with it carries the case: 'g' and 'G' both give Key_A + 6, which is Key_G.
    if (u >= 'a' && u <= 'z')
        return Qt::Key(Qt::Key_A + (u - 'a'));
    if (u >= 'A' && u <= 'Z')
        return Qt::Key(Qt::Key_A + (u - 'A'));
    if (u >= '0' && u <= '9')
        return Qt::Key(Qt::Key_0 + (u - '0'));
    if (u == ' ')
        return Qt::Key_Space;
    if (u < 128 && u > 32)
        return Qt::Key(u); // punctuation keys share their ASCII code
    return Qt::Key_unknown;
}

void SendChar(QWindow* window, QChar ch)
{
    if (ch == QLatin1Char('\r'))
        return; // "\r\n" is one line break
    if (ch == QLatin1Char('\n')) {
        QTest::sendKeyEvent(QTest::Press, window, Qt::Key_Return, QStringLiteral("\r"), Qt::KeyboardModifiers());
        QTest::sendKeyEvent(QTest::Release, window, Qt::Key_Return, QStringLiteral("\r"), Qt::KeyboardModifiers());
        return;
    }
    // A character outside ASCII goes as Key_unknown, with the character still in its text.
    Qt::Key key = KeyForChar(ch);
    QTest::sendKeyEvent(QTest::Press, window, key, QString(ch), Qt::KeyboardModifiers());
    QTest::sendKeyEvent(QTest::Release, window, key, QString(ch), Qt::KeyboardModifiers());
}

QAbstractItemView* ViewOf(int control, int window)
{
    QWidget* widget = Require(control, window);
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (widget && !view)
        ADD_FAILURE() << "control " << control << " is not a list";
    return view;
}

void ClickRow(int control, int row, int window, Qt::MouseButton button, bool doubleClick)
{
    QAbstractItemView* view = ViewOf(control, window);
    if (!view)
        return;
    ui::ProcessPendingUiEvents(); // rows added in batches reach the view
    QModelIndex index = view->model()->index(row, 0);
    if (!index.isValid()) {
        ADD_FAILURE() << "list " << control << " has no row " << row;
        return;
    }
    // Scrolling first brings the row on screen, so that its visualRect lies inside the viewport.
    view->scrollTo(index);
    QRect rect = view->visualRect(index);
    // right of a possible tick box
    QPoint pos(rect.left() + std::min(rect.width() - 2, std::max(rect.width() / 2, 24)), rect.center().y());
    // Only column 0 is clicked. A row 200 wide is clicked 100 from its left, one 30 wide at 24,
    // one 20 wide at 18, two pixels short of its right edge.
    MouseAt(view->viewport(), pos, button, doubleClick);
}

void Push(platform::ui::test::DialogKind kind, int reply, const QString& text, int colour = -1)
{
    platform::ui::test::ScriptedAnswer a;
    a.kind = kind;
    a.reply = reply;
    a.text = text;
    a.colour = colour;
    platform::ui::test::PushAnswer(a);
}

} // namespace

// ---------------------------------------------------------------------------

Scenario::Scenario(int waitTimeoutMs)
{
    ui::InitUi();
    ui::ShutDownUi();
    // Dialogs are scripted, and answers, records, the time-out flag and the steps are reset, so
    // nothing a test before left behind reaches this one.
    ui::test::SetScriptedDialogs(true);
    ui::test::ClearAnswers();
    ui::test::ClearDialogRecords();
    ui::test::SetWaitTimeout(waitTimeoutMs);
    ui::test::ResetWaitTimedOut();
    g_steps.clear();
    g_nothingLeft = {};
    InstallStepper();
}

Scenario::~Scenario()
{
    // Leftover dialogs and answers are failures unless Forgive was called; a wait in vain and
    // unrun steps are failures in any case. All are reported before anything is cleared.
    if (!forgive_) {
        for (const auto& record : ui::test::DialogRecords())
            if (record.unanswered)
                ADD_FAILURE() << "dialog without a scripted answer: \"" << record.title.toStdString() << "\" \""
                              << record.text.toStdString() << "\"";
        if (ui::test::PendingAnswerCount() > 0)
            ADD_FAILURE() << ui::test::PendingAnswerCount() << " scripted answer(s) not used";
    }
    if (ui::test::WaitTimedOut())
        ADD_FAILURE() << "WaitForEvent waited in vain (no event, no step left)";
    if (!g_steps.empty())
        ADD_FAILURE() << g_steps.size() << " scenario step(s) not run";
    g_steps.clear();
    g_nothingLeft = {};
    // The stepper is removed so that no step of this scenario runs during a later test's waits.
    ui::test::SetWaitStepper({});
    ui::test::SetWaitTimeout(0);
    ui::test::ResetWaitTimedOut();
    ui::test::ClearAnswers();
    ui::ShutDownUi();
    // Settling after the shutdown handles the events it posted before the next test starts.
    Settle();
}

// This silences only the checks of unanswered dialogs and unused answers, not those of waits and
// steps.
void Scenario::Forgive() { forgive_ = true; }

// ---------------------------------------------------------------------------
// Input

// Where a user clicks a control: check boxes and option buttons take clicks
// on their box and caption only.
QPoint ClickPoint(QWidget* w)
{
    // At most 8 pixels in from the left keeps the click on the indicator: a box 120 wide is
    // clicked at x 8, one 10 wide at x 5.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        return QPoint(std::min(8, w->width() / 2), w->height() / 2);
    return w->rect().center();
}

void Click(int control, int window)
{
    if (QWidget* w = Require(control, window)) {
        // An item view is clicked on its viewport, since the view's own rectangle also holds its
        // frame and headers.
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            MouseAt(view->viewport(), view->viewport()->rect().center(), Qt::LeftButton, false);
        else
            MouseAt(w, ClickPoint(w), Qt::LeftButton, false);
    }
}

void DoubleClick(int control, int window)
{
    if (QWidget* w = Require(control, window)) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            MouseAt(view->viewport(), view->viewport()->rect().center(), Qt::LeftButton, true);
        else
            MouseAt(w, w->rect().center(), Qt::LeftButton, true);
    }
}

void RightClick(int control, int window)
{
    if (QWidget* w = Require(control, window)) {
        if (auto* view = qobject_cast<QAbstractItemView*>(w))
            MouseAt(view->viewport(), view->viewport()->rect().center(), Qt::RightButton, false);
        else
            MouseAt(w, w->rect().center(), Qt::RightButton, false);
    }
}

void ClickListRow(int control, int row, int window) { ClickRow(control, row, window, Qt::LeftButton, false); }
void DoubleClickListRow(int control, int row, int window) { ClickRow(control, row, window, Qt::LeftButton, true); }
void RightClickListRow(int control, int row, int window) { ClickRow(control, row, window, Qt::RightButton, false); }

void ClickListHeader(int control, int column, int window)
{
    auto* table = qobject_cast<QTableView*>(Require(control, window));
    if (!table) {
        ADD_FAILURE() << "control " << control << " is not a report list";
        return;
    }
    QHeaderView* header = table->horizontalHeader();
    // sectionViewportPosition takes scrolling into account, so x is where the section is drawn
    // now.
    int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    MouseAt(header->viewport(), QPoint(x, header->height() / 2), Qt::LeftButton, false);
}

void TickListRow(int control, int row, bool ticked, int window)
{
    QAbstractItemView* view = ViewOf(control, window);
    if (!view)
        return;
    ui::ProcessPendingUiEvents();
    // The tick is set through the model with CheckStateRole rather than by a click on the box, and
    // the row is not checked for existence first.
    view->model()->setData(view->model()->index(row, 0), ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    Settle();
}

void ChooseEntry(int control, int index, int window)
{
    QWidget* w = Require(control, window);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= combo->count()) {
            ADD_FAILURE() << "combo " << control << " has no entry " << index;
            return;
        }
        ActivateFor(combo);
        combo->setFocus(Qt::MouseFocusReason);
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so it
        // is emitted here to act as one.
        emit combo->activated(index);
        Settle();
    } else if (qobject_cast<QListWidget*>(w)) {
        // A list widget's entries are its rows, chosen by a click.
        ClickListRow(control, index, window);
    } else if (w) {
        ADD_FAILURE() << "control " << control << " has no entries";
    }
}

void ChooseTab(int control, int page, int window)
{
    auto* tabs = qobject_cast<QTabWidget*>(Require(control, window));
    if (!tabs) {
        ADD_FAILURE() << "control " << control << " is not a tab panel";
        return;
    }
    QTabBar* bar = tabs->tabBar();
    MouseAt(bar, bar->tabRect(page).center(), Qt::LeftButton, false);
}

void ChooseValue(int control, std::int64_t value, int window)
{
    QWidget* w = Require(control, window);
    if (!w)
        return;
    ActivateFor(w);
    // For date controls the value counts seconds from 1970-01-01, cut to whole days: 259200 is 3
    // days, so 1970-01-04; a negative value gives an invalid date. Spin boxes and sliders take the
    // value itself, narrowed to int.
    QDate date = value < 0 ? QDate() : QDate(1970, 1, 1).addDays(value / 86400);
    if (auto* edit = qobject_cast<QDateEdit*>(w))
        edit->setDate(date);
    else if (auto* cal = qobject_cast<QCalendarWidget*>(w))
        cal->setSelectedDate(date);
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(static_cast<int>(value));
    else if (auto* slider = qobject_cast<QSlider*>(w))
        slider->setValue(static_cast<int>(value));
    else
        ADD_FAILURE() << "control " << control << " takes no value";
    Settle();
}

void Type(int control, const QString& text, int window)
{
    QWidget* w = Require(control, window);
    if (!w)
        return;
    QWidget* target = ClickTarget(w);
    // The click near the field's left end gives it focus, as a user's would; select all then makes
    // the typed text replace the old.
    MouseAt(target, QPoint(std::min(8, target->width() / 2), target->height() / 2), Qt::LeftButton, false);
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
    else if (auto* editor = qobject_cast<QPlainTextEdit*>(w))
        editor->selectAll();
    if (text.isEmpty()) {
        // deleting the selection is the user's way to empty a field
        QWindow* handle = KeyWindow();
        if (handle) {
            QTest::sendKeyEvent(QTest::Press, handle, Qt::Key_Delete, QString(), Qt::KeyboardModifiers());
            QTest::sendKeyEvent(QTest::Release, handle, Qt::Key_Delete, QString(), Qt::KeyboardModifiers());
        }
        Settle();
        return;
    }
    TypeKeys(text);
}

void TypeKeys(const QString& text)
{
    QWindow* handle = KeyWindow();
    if (!handle) {
        ADD_FAILURE() << "no window takes keys";
        return;
    }
    // Settling only after the last character leaves every key event queued before any of them is
    // handled.
    for (QChar ch : text)
        SendChar(handle, ch);
    Settle();
}

void Key(int key)
{
    QWindow* handle = KeyWindow();
    if (!handle) {
        ADD_FAILURE() << "no window takes keys";
        return;
    }
    Qt::KeyboardModifiers mods;
    // The ui layer turns the key number into a Qt key and the modifiers it carries; 0 means it has
    // none.
    int qtKey = ui::QtKeyOfVirtualKey(key, &mods);
    if (qtKey == 0) {
        ADD_FAILURE() << "key number " << key << " has no key";
        return;
    }
    QString text;
    int base = key & 0xFFFF;
    // Text goes only with keys that have no Ctrl or Alt. A letter sends the character with code
    // base when Shift is held, else base + 32, its lower case in ASCII; a digit sends text only
    // without Shift.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (base >= ui::KeyA && base <= ui::KeyA + 25)
            text = QChar((mods & Qt::ShiftModifier) ? base : base + 32);
        else if (base >= ui::Key0 && base <= ui::Key0 + 9 && !(mods & Qt::ShiftModifier))
            text = QChar(base);
        else if (base >= ui::KeyPad0 && base <= ui::KeyPad0 + 9)
            text = QChar('0' + base - ui::KeyPad0);
        else if (base == ui::KeySpace)
            text = QStringLiteral(" ");
        else if (base == ui::KeyReturn)
            text = QStringLiteral("\r");
        else if (base == ui::KeyTab)
            text = QStringLiteral("\t");
        else if (base == ui::KeyEscape)
            text = QString(QChar(0x1B));
        else if (base == ui::KeyBack)
            text = QString(QChar(0x08));
    }
    QTest::sendKeyEvent(QTest::Press, handle, Qt::Key(qtKey), text, mods);
    QTest::sendKeyEvent(QTest::Release, handle, Qt::Key(qtKey), text, mods);
    Settle();
}

void Command(int command)
{
    int front = ui::ForegroundWindowNumber();
    // the menu bar of the front window or of a window it is embedded in
    for (QWidget* w = ui::NativeWindow(front); w; w = w->parentWidget()) {
        int number = ui::WindowNumberOfWidget(w);
        int menu = ui::MenuBarOfWindow(number);
        if (menu >= 0 && ui::TriggerMenuItem(menu, command)) {
            Settle();
            return;
        }
    }
    for (int menu : ui::MenuNumbers())
        if (ui::TriggerMenuItem(menu, command)) {
            Settle();
            return;
        }
    ADD_FAILURE() << "no enabled menu item " << command;
}

void CloseBox(int window)
{
    int w = window >= 0 ? window : ui::ForegroundWindowNumber();
    QWidget* frame = ui::NativeWindow(w);
    if (!frame) {
        ADD_FAILURE() << "no window " << w;
        return;
    }
    // close() goes through the window's close event, as the close box of the title bar does, so
    // its handlers can refuse or ask.
    frame->close();
    Settle();
}

// ---------------------------------------------------------------------------
// Dialog answers

using ui::test::DialogKind;

void Answer(int reply) { Push(DialogKind::Message, reply, QString()); }
void AnswerText(const QString& text) { Push(DialogKind::Text, ui::ReplyOK, text); }
void CancelText() { Push(DialogKind::Text, ui::ReplyCancel, QString()); }
void AnswerFile(const QString& path) { Push(DialogKind::FileOpen, 0, path); }
void AnswerFolder(const QString& folder) { Push(DialogKind::Folder, 0, folder); }
void AnswerColour(int colour) { Push(DialogKind::Colour, 0, QString(), colour); }
// A print answer's reply is 1 for confirmed, 0 for cancelled.
void AnswerPrint(bool confirmed) { Push(DialogKind::Print, confirmed ? 1 : 0, QString()); }
void AnswerAny(int reply, const QString& text) { Push(DialogKind::Any, reply, text); }
void AnswerWheneverAsked(const QString& textPart, int reply) { platform::ui::test::SetStandingAnswer(textPart, reply); }
void AnswerAfter(int reply, std::function<void()> meanwhile)
{
    platform::ui::test::ScriptedAnswer a;
    a.kind = DialogKind::Message;
    a.reply = reply;
    // The meanwhile function is kept with the answer in the queue.
    a.meanwhile = std::move(meanwhile);
    platform::ui::test::PushAnswer(a);
}

const std::vector<DialogRecord>& Dialogs() { return ui::test::DialogRecords(); }

DialogRecord LastMessage()
{
    const auto& records = ui::test::DialogRecords();
    // Walks the records from the newest back; with no message at all a default-built record is
    // given.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (it->kind == DialogKind::Message)
            return *it;
    return DialogRecord{};
}

QStringList MessageTexts()
{
    QStringList texts;
    for (const auto& record : ui::test::DialogRecords())
        if (record.kind == DialogKind::Message)
            texts.append(record.text);
    return texts;
}

void ClearDialogs() { ui::test::ClearDialogRecords(); }

// ---------------------------------------------------------------------------
// Reading back

QString Text(int control, int window)
{
    return InWindow(control, window, [&] { return ui::ControlText(control); });
}

std::int64_t State(int control, int window)
{
    return InWindow(control, window, [&] { return ui::ControlState(control); });
}

QString Cell(int control, int row, int column, int window)
{
    return InWindow(control, window, [&] { return ui::ListCellText(control, row, column); });
}

int Rows(int control, int window)
{
    return InWindow(control, window, [&] { return ui::ListRowCount(control); });
}

QStringList Row(int control, int row, int window)
{
    // The row has as many cells as the list has columns.
    return InWindow(control, window, [&] {
        QStringList cells;
        int columns = ui::ListColumnCount(control);
        for (int c = 0; c < columns; ++c)
            cells.append(ui::ListCellText(control, row, c));
        return cells;
    });
}

QStringList Column(int control, int column, int window)
{
    return InWindow(control, window, [&] {
        QStringList cells;
        int rows = ui::ListRowCount(control);
        for (int r = 0; r < rows; ++r)
            cells.append(ui::ListCellText(control, r, column));
        return cells;
    });
}

QString Status(int statusBar, int field) { return ui::StatusText(statusBar, field); }

bool Enabled(int control, int window)
{
    // A missing control is simply not enabled here, without a test failure, so tests can check
    // that a control is absent.
    QWidget* w = Find(control, window);
    return w && w->isEnabled();
}

bool Visible(int control, int window)
{
    QWidget* w = Find(control, window);
    // isHidden, so a control that was not hidden itself counts as visible even while its window is
    // not shown.
    return w && !w->isHidden();
}

int Focused() { return ui::FocusedControlNumber(); }
int Front() { return ui::ForegroundWindowNumber(); }
QWidget* Widget(int control, int window) { return Find(control, window); }

// ---------------------------------------------------------------------------
// The event queue

Event NextEvent(int timeoutMs)
{
    int kind = ui::WaitForEventTimeout(timeoutMs);
    // With no event the test fails and a default Event is given, so the checks of ExpectEvent then
    // fail as well.
    if (kind == ui::EventNone) {
        ADD_FAILURE() << "no event within " << timeoutMs << " ms";
        return Event{};
    }
    return ui::CurrentEvent();
}

void ExpectEvent(int kind, int number, int action, int timeoutMs)
{
    Event e = NextEvent(timeoutMs);
    // Each of the three checks shows the whole event as kind/number/action.
    EXPECT_EQ(e.kind, kind) << "event " << e.kind << "/" << e.number << "/" << e.action;
    EXPECT_EQ(e.number, number) << "event " << e.kind << "/" << e.number << "/" << e.action;
    EXPECT_EQ(e.action, action) << "event " << e.kind << "/" << e.number << "/" << e.action;
}

void ExpectNoEvent(int ms)
{
    // Waiting for something not to happen can only give it time; a busy
    // machine makes this check weaker, never fail wrongly.
    Pump();
    if (ms > 0)
        QTest::qWait(ms);
    Event e;
    // The first queued event is reported together with the count of queued events.
    if (ui::PeekEvent(&e))
        ADD_FAILURE() << "unexpected event " << e.kind << "/" << e.number << "/" << e.action << " ("
                      << ui::PendingEventCount() << " queued)";
}

std::vector<Event> TakeEvents()
{
    // Settling first lets input already sent put its events in the queue before it is drained.
    Settle();
    return ui::DrainEvents();
}

void Pump()
{
    // Each pass may post more (a layout request posts a paint, a closed window
    // activates another); the bound only guards against a busy timer.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < 100; ++pass) {
        // Deferred deletes are sent on their own request first, so that objects given to
        // deleteLater go on each pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        // The loop ends once the dispatcher reports that it handled nothing.
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

bool WaitFor(const std::function<bool()>& ready, int timeoutMs)
{
    // Pumping first lets a condition that the pending events already meet return at once; qWaitFor
    // then polls until it holds or the time is up.
    Pump();
    return QTest::qWaitFor(ready, timeoutMs);
}

QStringList SettledLayoutFaults(int window, int timeoutMs)
{
    // The faults are taken again after the wait, so a wait that timed out still gives the faults
    // as they stand.
    WaitFor([window] { return LayoutFaults(window).isEmpty(); }, timeoutMs);
    return LayoutFaults(window);
}

void WhenWaiting(std::function<void()> step)
{
    g_steps.push_back(std::move(step));
    // The stepper is installed again in case it was removed since the scenario began.
    InstallStepper();
}

int PendingSteps() { return static_cast<int>(g_steps.size()); }

void WhenNothingLeft(std::function<bool()> fallback)
{
    g_nothingLeft = std::move(fallback);
    InstallStepper();
}

int DropLeftovers()
{
    // The count is taken before clearing, and once cleared the destructor no longer reports these
    // as unrun or unused.
    const int dropped = static_cast<int>(g_steps.size()) + ui::test::PendingAnswerCount();
    g_steps.clear();
    ui::test::ClearAnswers();
    return dropped;
}

bool Screenshot(int window, const QString& file) { return ui::SaveWindowPicture(window, file); }

} // namespace scenario
