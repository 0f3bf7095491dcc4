// Menus, popup menus and the per-window keyboard shortcuts.
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace platform::ui::detail {

namespace {

struct MenuRecord {
    int window = -1;            // window of a menu bar
    int popupWindow = -1;       // window a popup was shown for
    QPointer<QMenuBar> bar;
    QPointer<QMenu> popup;
    std::vector<QPointer<QMenu>> titles;
    std::vector<QPointer<QMenu>> stack;
    std::multimap<int, QPointer<QAction>> items;
};

std::map<int, MenuRecord>& Menus()
{
    static std::map<int, MenuRecord> menus;
    return menus;
}

int g_currentMenu = -1;

MenuRecord* FindMenu(int menu)
{
    auto it = Menus().find(menu);
    if (it == Menus().end() || (!it->second.bar && !it->second.popup))
        return nullptr;
    return &it->second;
}

// One live item of `command` in `menu`; nullptr when it has none.
QAction* MenuItemOf(int menu, int command)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec)
        return nullptr;
    auto it = rec->items.find(command);
    return it != rec->items.end() ? it->second.data() : nullptr;
}

// Calls `act` with every live item of `command` in `menu`.
template <typename Act>
void ForEachMenuItem(int menu, int command, Act act)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec)
        return;
    auto range = rec->items.equal_range(command);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second)
            act(*it->second);
}

QMenu* InsertionMenu()
{
    MenuRecord* rec = FindMenu(g_currentMenu);
    if (!rec)
        return nullptr;
    while (!rec->stack.empty() && !rec->stack.back())
        rec->stack.pop_back();
    return rec->stack.empty() ? nullptr : rec->stack.back().data();
}

bool ActionReachable(QAction* action)
{
    if (!action || !action->isEnabled())
        return false;
    for (QObject* p = action->parent(); p; p = p->parent()) {
        if (auto* menu = qobject_cast<QMenu*>(p))
            if (!menu->menuAction()->isEnabled())
                return false;
    }
    return true;
}

void CollectCommands(QMenu* menu, const MenuRecord& rec, QList<int>& out)
{
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            CollectCommands(action->menu(), rec, out);
            continue;
        }
        for (auto& [command, a] : rec.items)
            if (a == action) {
                out.append(command);
                break;
            }
    }
}

} // namespace

void DestroyMenusOfWindow(int window)
{
    auto& menus = Menus();
    for (auto it = menus.begin(); it != menus.end();) {
        if (it->second.bar && it->second.window == window)
            it = menus.erase(it);
        else
            ++it;
    }
}

void ResetMenus()
{
    for (auto& [number, rec] : Menus()) {
        if (rec.popup)
            delete rec.popup.data();
        if (rec.bar) {
            if (WindowRecord* w = FindWindow(rec.window))
                w->frame->setMenuBarWidget(nullptr);
            delete rec.bar.data();
        }
    }
    Menus().clear();
    g_currentMenu = -1;
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// The keys other than F1..F24, digits and letters, both ways: a key read
// from Qt finds its first row; a virtual key finds the first row naming it
// (Return, not Enter; Tab, not Backtab; the keypad's comma, not its point).
struct NamedKey {
    int qt;
    int vk;
    bool keypadOnly; // the virtual key means the key on the number pad only
};

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Return, KeyReturn, false},     {Qt::Key_Enter, KeyReturn, false},
    {Qt::Key_Escape, KeyEscape, false},     {Qt::Key_Tab, KeyTab, false},
    {Qt::Key_Backtab, KeyTab, false},       {Qt::Key_Backspace, KeyBack, false},
    {Qt::Key_Space, KeySpace, false},       {Qt::Key_PageUp, KeyPageUp, false},
    {Qt::Key_PageDown, KeyPageDown, false}, {Qt::Key_End, KeyEnd, false},
    {Qt::Key_Home, KeyHome, false},         {Qt::Key_Left, KeyLeft, false},
    {Qt::Key_Up, KeyUp, false},             {Qt::Key_Right, KeyRight, false},
    {Qt::Key_Down, KeyDown, false},         {Qt::Key_Insert, KeyInsert, false},
    {Qt::Key_Delete, KeyDelete, false},     {Qt::Key_Asterisk, KeyMultiply, true},
    {Qt::Key_Plus, KeyAdd, true},           {Qt::Key_Minus, KeySubtract, true},
    {Qt::Key_Slash, KeyDivide, true},       {Qt::Key_Comma, KeyDecimal, true},
    {Qt::Key_Period, KeyDecimal, true},
};

const NamedKey* NamedKeyOfQtKey(int key)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.qt == key)
            return &named;
    return nullptr;
}

const NamedKey* NamedKeyOfVirtualKey(int vk)
{
    for (const NamedKey& named : kNamedKeys)
        if (named.vk == vk)
            return &named;
    return nullptr;
}

} // namespace

int VirtualKeyOf(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    int vk = 0;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        vk = KeyF1 + (key - Qt::Key_F1);
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        vk = (keypad ? KeyPad0 : Key0) + (key - Qt::Key_0);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        vk = KeyA + (key - Qt::Key_A);
    else if (const NamedKey* named = NamedKeyOfQtKey(key))
        vk = !named->keypadOnly || keypad ? named->vk : 0;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (vk == 0 && (mods & Qt::ShiftModifier)) {
        // Shift + digit arrives as the shifted character; the X11 key codes
        // 10..19 are the digit row 1..9, 0 on PC keyboards.
        quint32 code = event->nativeScanCode();
        if (code >= 10 && code <= 19)
            vk = Key0 + (code == 19 ? 0 : static_cast<int>(code) - 9);
    }
    if (vk == 0)
        return 0;
    if (mods & Qt::ShiftModifier)
        vk += KeyShift;
    if (mods & Qt::ControlModifier)
        vk += KeyCtrl;
    if (mods & Qt::AltModifier)
        vk += KeyAlt;
    return vk;
}

int QtKeyOfVirtualKey(int vk, Qt::KeyboardModifiers* modifiers)
{
    Qt::KeyboardModifiers mods;
    if (vk & KeyShift)
        mods |= Qt::ShiftModifier;
    if (vk & KeyCtrl)
        mods |= Qt::ControlModifier;
    if (vk & KeyAlt)
        mods |= Qt::AltModifier;
    const int base = vk & 0xFFFF;
    int key = 0;
    if (base >= KeyF1 && base <= KeyF1 + 23)
        key = Qt::Key_F1 + (base - KeyF1);
    else if (base >= Key0 && base <= Key0 + 9)
        key = Qt::Key_0 + (base - Key0);
    else if (base >= KeyA && base <= KeyA + 25)
        key = Qt::Key_A + (base - KeyA);
    else if (base >= KeyPad0 && base <= KeyPad0 + 9) {
        key = Qt::Key_0 + (base - KeyPad0);
        mods |= Qt::KeypadModifier;
    } else if (const NamedKey* named = NamedKeyOfVirtualKey(base)) {
        key = named->vk == KeyTab && (mods & Qt::ShiftModifier) ? Qt::Key_Backtab : named->qt;
        if (named->keypadOnly)
            mods |= Qt::KeypadModifier;
    }
    if (modifiers)
        *modifiers = mods;
    return key;
}

namespace {

// A field the user types into: an editable line, text box, combo box, date
// or number field.
bool TakesTypedText(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    return false;
}

// An editor of several lines that may be typed in: Return is its new line.
bool TakesNewLine(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// The window's enabled, shown default button (`ButtonDefault`), if any.
QPushButton* DefaultButtonOf(const WindowRecord& window)
{
    if (!window.frame)
        return nullptr;
    for (QPushButton* button : window.frame->findChildren<QPushButton*>())
        if (button->isDefault() && button->isEnabled() && button->isVisible())
            return button;
    return nullptr;
}

// A dialog: a window of its own with a close box and without the minimise
// and maximise boxes of a program's main window.
bool IsDialogFrame(int styles)
{
    return (styles & WindowSystemMenu) && !(styles & (WindowBorderless | WindowChild | WindowMinimize | WindowMaximize));
}

// The keys that move the caret or delete within a text (also with Shift to
// select or Ctrl to go word by word).
bool EditsText(int vk)
{
    if (vk & KeyAlt)
        return false;
    switch (vk & 0xFFFF) {
    case KeyEnd:
    case KeyHome:
    case KeyDelete:
    case KeyBack:
    case KeyLeft:
    case KeyRight:
        return true;
    default:
        return false;
    }
}

// Tab (Shift+Tab backwards) inside a window embedded in another: the focus
// goes to the window's next control that takes it, round within the window,
// never into the window around it.
void MoveFocusWithin(const WindowRecord& window, QWidget* from, bool forward)
{
    QWidget* root = window.frame;
    QWidget* next = from;
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == from)
            return;
        if (root->isAncestorOf(next) && !next->focusProxy() && next->isEnabled() && next->isVisible()
            && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

bool HandleShortcutKey(QObject* receiver, QEvent* event)
{
    if (!receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    int own = WindowNumberOfWidget(widget);
    if (own < 0)
        return false; // message boxes, popups, foreign dialogs
    // An open popup of a control (a combo box's list, a date picker's
    // calendar) keeps its keys: Esc closes the popup, Return takes its
    // entry, and the window under it goes on as it was.
    if (widget->window()->windowType() == Qt::Popup)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int vk = VirtualKeyOf(key);
    if (vk == 0)
        return false;
    // While the user types, the caret and delete keys are the field's: a
    // window's key on them (End quits, Delete deletes the marked row) acts
    // only from elsewhere, so typing never ends the program or loses a key.
    if (EditsText(vk) && TakesTypedText(widget))
        return false;
    int window = ForegroundWindowNumber();
    WindowRecord* fw = FindWindow(window);
    if (!fw || fw->frame->window() != widget->window())
        window = own;
    WindowRecord* top = nullptr;
    for (WindowRecord* w = FindWindow(window); w; w = w->embedded ? FindWindow(w->parent) : nullptr) {
        auto it = w->shortcuts.find(vk);
        if (it != w->shortcuts.end()) {
            TakeTypedInputOfFocus();
            Queue(EventCommand, it->second, 0, w->number);
            return true;
        }
        if (!w->embedded) {
            top = w;
            break;
        }
        // An embedded window that runs its own loop (a popup over a
        // document) keeps its keys: a key bound by the window below (its
        // next-field key on Tab) would be queued there, and the popup's loop,
        // which takes only its own events, would drop it. Tab moves within
        // the popup.
        if (w->ownLoop) {
            if ((vk & ~KeyShift) == KeyTab && w->frame) {
                MoveFocusWithin(*w, widget, !(vk & KeyShift));
                return true;
            }
            return false;
        }
    }
    // Esc in a dialog that binds no Esc of its own is a press on its close
    // box, which every dialog has and which acts as its cancel.
    if (vk == KeyEscape && top && IsDialogFrame(top->styles)) {
        if (!key->isAutoRepeat())
            Queue(EventCloseWindow, -1, 0, top->number);
        return true;
    }
    // Return (or keypad Enter) on a focused push button presses it, as Space
    // does; a window that binds Return itself has taken the key above.
    if (vk == KeyReturn) {
        if (auto* button = qobject_cast<QPushButton*>(widget); button && button->isEnabled()) {
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
        // Elsewhere in a window (a text field, an option) Return presses the
        // window's default button (`ButtonDefault`), as a dialog's OK; an
        // editor that takes a new line keeps it.
        if (QPushButton* button = top ? DefaultButtonOf(*top) : nullptr; button && !TakesNewLine(widget)) {
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
    }
    return false;
}

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

bool CreateMenuBar(int menu, int window)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return false;
    FreeMenu(menu);
    // one menu bar per window
    for (auto it = Menus().begin(); it != Menus().end(); ++it)
        if (it->second.bar && it->second.window == window) {
            FreeMenu(it->first);
            break;
        }
    auto* bar = new QMenuBar;
    bar->setNativeMenuBar(false);
    MenuRecord rec;
    rec.window = window;
    rec.bar = bar;
    Menus()[menu] = rec;
    w->frame->setMenuBarWidget(bar);
    g_currentMenu = menu;
    return true;
}

bool CreatePopupMenu(int menu)
{
    FreeMenu(menu);
    MenuRecord rec;
    rec.popup = new QMenu;
    rec.stack.push_back(rec.popup);
    Menus()[menu] = rec;
    g_currentMenu = menu;
    return true;
}

bool UseMenu(int menu)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec)
        return false;
    g_currentMenu = menu;
    if (rec->popup) {
        rec->stack = {rec->popup};
    } else {
        rec->stack.clear();
        if (!rec->titles.empty())
            rec->stack.push_back(rec->titles.back());
    }
    return true;
}

void FreeMenu(int menu)
{
    auto it = Menus().find(menu);
    if (it == Menus().end())
        return;
    MenuRecord rec = it->second;
    Menus().erase(it);
    if (rec.popup)
        delete rec.popup.data();
    if (rec.bar) {
        if (WindowRecord* w = FindWindow(rec.window); w && w->frame->menuBarWidget() == rec.bar)
            w->frame->setMenuBarWidget(nullptr);
        delete rec.bar.data();
    }
    if (g_currentMenu == menu)
        g_currentMenu = -1;
}

bool MenuExists(int menu) { return FindMenu(menu) != nullptr; }

void MenuTitle(const QString& text)
{
    MenuRecord* rec = FindMenu(g_currentMenu);
    if (!rec || !rec->bar)
        return;
    QMenu* title = rec->bar->addMenu(text);
    rec->titles.push_back(title);
    rec->stack = {title};
    if (WindowRecord* w = FindWindow(rec->window))
        w->frame->refreshBars();
}

void MenuItem(int command, const QString& text)
{
    QMenu* menu = InsertionMenu();
    MenuRecord* rec = FindMenu(g_currentMenu);
    if (!menu || !rec)
        return;
    QAction* action = menu->addAction(text);
    const int number = g_currentMenu;
    QObject::connect(action, &QAction::triggered, action, [number, command] {
        MenuRecord* r = FindMenu(number);
        int window = -1;
        if (r)
            window = r->bar ? r->window : r->popupWindow;
        TakeTypedInputOfFocus();
        Queue(EventCommand, command, 0, window);
    });
    rec->items.insert({command, action});
}

void MenuSeparator()
{
    if (QMenu* menu = InsertionMenu())
        menu->addSeparator();
}

void OpenSubMenu(const QString& text)
{
    QMenu* menu = InsertionMenu();
    if (!menu)
        return;
    QMenu* sub = menu->addMenu(text);
    FindMenu(g_currentMenu)->stack.push_back(sub);
}

void CloseSubMenu()
{
    MenuRecord* rec = FindMenu(g_currentMenu);
    if (rec && rec->stack.size() > 1)
        rec->stack.pop_back();
}

void ShowContextMenuAt(int menu, int screenX, int screenY, int window)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec || !rec->popup)
        return;
    rec->popupWindow = window >= 0 ? window : ForegroundWindowNumber();
    rec->popup->popup(QPoint(screenX, screenY));
}

void ShowContextMenu(int menu, int window)
{
    QPoint pos = QCursor::pos();
    ShowContextMenuAt(menu, pos.x(), pos.y(), window);
}

void DisableMenuItem(int menu, int command, bool disabled)
{
    ForEachMenuItem(menu, command, [disabled](QAction& item) { item.setEnabled(!disabled); });
}

bool MenuItemDisabled(int menu, int command)
{
    const QAction* item = MenuItemOf(menu, command);
    return item && !item->isEnabled();
}

void SetMenuItemText(int menu, int command, const QString& text)
{
    ForEachMenuItem(menu, command, [&text](QAction& item) { item.setText(text); });
}

QString MenuItemText(int menu, int command)
{
    const QAction* item = MenuItemOf(menu, command);
    return item ? item->text() : QString();
}

bool MenuHasItem(int menu, int command)
{
    return MenuItemOf(menu, command) != nullptr;
}

QList<int> MenuCommands(int menu)
{
    QList<int> out;
    MenuRecord* rec = FindMenu(menu);
    if (!rec)
        return out;
    if (rec->popup)
        CollectCommands(rec->popup, *rec, out);
    for (auto& title : rec->titles)
        if (title)
            CollectCommands(title, *rec, out);
    return out;
}

int MenuTitleCount(int menu)
{
    MenuRecord* rec = FindMenu(menu);
    return rec ? static_cast<int>(rec->titles.size()) : 0;
}

QString MenuTitleText(int menu, int index)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec || index < 0 || index >= static_cast<int>(rec->titles.size()) || !rec->titles[index])
        return QString();
    return rec->titles[index]->title();
}

void SetMenuTitleText(int menu, int index, const QString& text)
{
    MenuRecord* rec = FindMenu(menu);
    if (rec && index >= 0 && index < static_cast<int>(rec->titles.size()) && rec->titles[index])
        rec->titles[index]->setTitle(text);
}

void DisableMenuTitle(int menu, int index, bool disabled)
{
    MenuRecord* rec = FindMenu(menu);
    if (rec && index >= 0 && index < static_cast<int>(rec->titles.size()) && rec->titles[index])
        rec->titles[index]->menuAction()->setEnabled(!disabled);
}

QList<int> MenuNumbers()
{
    QList<int> numbers;
    for (auto& [number, rec] : Menus())
        if (rec.bar || rec.popup)
            numbers.append(number);
    return numbers;
}

int MenuBarOfWindow(int window)
{
    for (auto& [number, rec] : Menus())
        if (rec.bar && rec.window == window)
            return number;
    return -1;
}

bool TriggerMenuItem(int menu, int command)
{
    MenuRecord* rec = FindMenu(menu);
    if (!rec)
        return false;
    auto range = rec->items.equal_range(command);
    for (auto it = range.first; it != range.second; ++it) {
        if (ActionReachable(it->second)) {
            if (rec->popup && rec->popupWindow < 0)
                rec->popupWindow = ForegroundWindowNumber();
            it->second->trigger();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Shortcuts

void AddKeyboardShortcut(int window, int key, int command)
{
    InitUi();
    if (WindowRecord* w = FindWindow(window))
        w->shortcuts[key] = command;
}

void RemoveKeyboardShortcut(int window, int key)
{
    if (WindowRecord* w = FindWindow(window))
        w->shortcuts.erase(key);
}

void RemoveAllKeyboardShortcuts(int window)
{
    if (WindowRecord* w = FindWindow(window))
        w->shortcuts.clear();
}

int VirtualKeyOfKeyEvent(const QKeyEvent* event) { return detail::VirtualKeyOf(event); }

int QtKeyOfVirtualKey(int key, Qt::KeyboardModifiers* modifiers) { return detail::QtKeyOfVirtualKey(key, modifiers); }

int KeyboardShortcutCommand(int window, int key)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return -1;
    auto it = w->shortcuts.find(key);
    return it != w->shortcuts.end() ? it->second : -1;
}

} // namespace platform::ui
