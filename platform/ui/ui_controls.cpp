// Numbered controls: the target window, container lists and the generic
// operations (lookup, enabled, visible, focus, geometry, tool tips, edit
// selection). Creation, values, style and entries are in ui_control_*.cpp.
#include "platform/ui/ui_control_internal.h"
#include "platform/ui/ui_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <algorithm>

namespace platform::ui::detail {

// Scans every deferred page of the window for `control` in its list of numbers, so a control of a
// page not built yet counts as existing without being built.
bool DeferredPageMakes(const WindowRecord& window, int control)
{
    for (const DeferredPage& page : window.deferredPages)
        if (std::find(page.controls.begin(), page.controls.end(), control) != page.controls.end())
            return true;
    return false;
}

// Builds deferred pages of the window: with `control` >= 0, a page whose list holds that number;
// with a negative `control`, a page matching `panel` and `page`. It repeats until no page matches,
// so several pages registered for the same panel page are all built.
void BuildDeferredPages(int window, int control, int panel, int page)
{
    for (;;) {
        // Looked up again each round, because a builder may close the window or add and remove
        // deferred pages, which leaves earlier pointers and iterators invalid.
        WindowRecord* w = FindWindow(window);
        if (!w || w->dying)
            return;
        auto& pages = w->deferredPages;
        const auto found = std::find_if(pages.begin(), pages.end(), [&](const DeferredPage& p) {
            return control >= 0 ? std::find(p.controls.begin(), p.controls.end(), control) != p.controls.end()
                                : p.panel == panel && p.page == page;
        });
        if (found == pages.end())
            return;
        // Taken out first: the builder may ask for its own controls.
        DeferredPage deferred = std::move(*found);
        pages.erase(found);
        // The window is the target only for this round; the scope sets the earlier target back at
        // the end of the round, and that also clears the open container lists.
        const ControlTargetScope target(window);
        // When the panel or its page has gone, the page was already taken out of the list above,
        // so its builder is dropped without running.
        if (OpenControlList(deferred.panel, deferred.page)) {
            deferred.build();
            CloseControlList();
        }
    }
}

// Removes the control's record, its widget mappings and its widget; a number the window does not
// hold only drops deferred pages of a panel with that number.
void DestroyControlIn(int window, int control)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    // Pages of a tab panel that goes are never built.
    std::erase_if(w->deferredPages, [control](const DeferredPage& page) { return page.panel == control; });
    auto it = w->controls.find(control);
    if (it == w->controls.end())
        return;
    // The widget mappings go first, so that events during the deletion no longer resolve to this
    // number.
    UnregisterControlWidgets(window, control);
    // Held as a QPointer because the record is erased next; if Qt already deleted the widget,
    // data() is null and the delete below does nothing.
    QPointer<QWidget> widget = it->second.widget;
    w->controls.erase(it);
    // Open container lists whose parent is this widget or lies inside it lose that parent, so
    // later creations do not use a deleted widget.
    for (auto& entry : Reg().listStack)
        if (entry.parent && widget && (entry.parent == widget || widget->isAncestorOf(entry.parent)))
            entry.parent = nullptr;
    delete widget.data();
}

namespace {

// One number of the control's geometry, 0 when there is no such control.
int WidgetMeasure(int control, int (QWidget::*measure)() const)
{
    // ResolveControl may first build a deferred page that makes the control.
    ControlRecord* c = ResolveControl(control);
    return c ? (c->widget->*measure)() : 0;
}

} // namespace

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

// ---------------------------------------------------------------------------
// Target window and container lists

int SetControlTargetWindow(int window)
{
    int previous = Reg().target;
    Reg().target = window;
    // Open container lists belong to the old target and would put new controls into its widgets.
    Reg().listStack.clear();
    // A previous target that has been closed is reported as -1.
    return FindWindow(previous) ? previous : -1;
}

int ControlTargetWindow() { return FindWindow(Reg().target) ? Reg().target : -1; }

ControlTargetScope::ControlTargetScope(int window, Restore restore)
    : previous_(SetControlTargetWindow(window)), restore_(restore)
{
}

ControlTargetScope::~ControlTargetScope()
{
    // Always also sets back -1 when there was no earlier target. WhenOpen sets back only a window
    // that is still open, otherwise the scope's window stays the target.
    if (restore_ == Restore::Always || (previous_ >= 0 && FindWindow(previous_)))
        SetControlTargetWindow(previous_);
}

bool OpenControlList(int control, int tabPage)
{
    ControlRecord* c = FindControlIn(Reg().target, control);
    if (!c)
        return false;
    QWidget* parent = nullptr;
    if (c->kind == ControlKind::TabPanel) {
        auto* tabs = static_cast<QTabWidget*>(c->widget.data());
        // A negative `tabPage` means the last page: with 3 pages it opens page 2; with no pages it
        // gives -1 and fails.
        int page = tabPage >= 0 ? tabPage : tabs->count() - 1;
        if (page < 0 || page >= tabs->count())
            return false;
        parent = tabs->widget(page);
    } else if (c->kind == ControlKind::Container || c->kind == ControlKind::GroupBox) {
        parent = c->widget;
    } else {
        return false;
    }
    Reg().listStack.push_back(ListTarget{parent, control});
    // Opening a list resets the window's lastWasOption flag.
    if (WindowRecord* w = FindWindow(Reg().target))
        w->lastWasOption = false;
    return true;
}

void CloseControlList()
{
    // With no list open this only resets the flag.
    if (!Reg().listStack.empty())
        Reg().listStack.pop_back();
    if (WindowRecord* w = FindWindow(Reg().target))
        w->lastWasOption = false;
}

// ---------------------------------------------------------------------------
// Generic operations

bool ControlExists(int control)
{
    // Checks open windows that are not closing, and counts numbers of unbuilt pages without
    // building them, which ResolveControl would do.
    for (auto& [number, rec] : Reg().windows) {
        if (!rec.frame || rec.dying)
            continue;
        auto it = rec.controls.find(control);
        if ((it != rec.controls.end() && it->second.widget) || DeferredPageMakes(rec, control))
            return true;
    }
    return false;
}

void BuildTabPageWhenShown(int panel, int page, const QList<int>& controls, std::function<void()> build)
{
    // The page belongs to the current target window; with no such window, a panel of another kind
    // or a page out of range, `build` is dropped and never runs.
    const int window = Reg().target;
    WindowRecord* w = FindWindow(window);
    ControlRecord* c = FindControlIn(window, panel);
    if (!w || !c || c->kind != ControlKind::TabPanel)
        return;
    auto* tabs = static_cast<QTabWidget*>(c->widget.data());
    if (page < 0 || page >= tabs->count())
        return;
    // Queued before the check below, so the build finds it through BuildDeferredPages like a page
    // shown later.
    w->deferredPages.push_back(DeferredPage{panel, page, std::vector<int>(controls.begin(), controls.end()),
                                            std::move(build)});
    // A page shown already is built at once.
    if (tabs->currentIndex() == page)
        BuildDeferredPages(window, -1, panel, page);
}

bool ControlExistsIn(int window, int control) { return FindControlIn(window, control) != nullptr; }

int WindowOfControl(int control)
{
    int window = -1;
    // `window` is set only when ResolveControl finds the control under the header's rules.
    return ResolveControl(control, &window) ? window : -1;
}

ControlKind ControlKindOf(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->kind : ControlKind::None;
}

QList<ControlInfo> ControlsOfWindow(int window)
{
    QList<ControlInfo> list;
    if (WindowRecord* w = FindWindow(window))
        for (auto& [number, c] : w->controls)
            if (c.widget)
                list.append(ControlInfo{number, c.kind});
    return list;
}

QWidget* ControlWidget(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget.data() : nullptr;
}

QWidget* ControlWidgetIn(int window, int control)
{
    ControlRecord* c = FindControlIn(window, control);
    return c ? c->widget.data() : nullptr;
}

int ControlNumberOfWidget(const QWidget* widget)
{
    int window = -1, control = -1;
    // ControlOfObject walks up the parents until it reaches the top-level window, so an inner
    // widget such as a combo's edit part yields the control's number.
    return ControlOfObject(widget, &window, &control) ? control : -1;
}

void SetControlDisabled(int control, bool disabled)
{
    if (ControlRecord* c = ResolveControl(control))
        c->widget->setEnabled(!disabled);
}

bool ControlDisabled(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c && !c->widget->isEnabled();
}

void SetControlHidden(int control, bool hidden)
{
    if (ControlRecord* c = ResolveControl(control))
        c->widget->setVisible(!hidden);
}

bool ControlHidden(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c && c->widget->isHidden();
}

void SetControlReadOnly(int control, bool readOnly)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    // Other kinds are left unchanged; a combo box changes only when it is editable and so has a
    // line edit.
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data()))
        edit->setReadOnly(readOnly);
    else if (auto* editor = qobject_cast<QPlainTextEdit*>(c->widget.data()))
        editor->setReadOnly(readOnly);
    else if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()); combo && combo->lineEdit())
        combo->lineEdit()->setReadOnly(readOnly);
}

void FocusControl(int control)
{
    int window = -1;
    ControlRecord* c = ResolveControl(control, &window);
    if (!c)
        return;
    QWidget* top = c->widget->window();
    // Only a visible window that is not already active is raised, so focusing into a hidden window
    // does not bring it up.
    if (QApplication::activeWindow() != top && top->isVisible()) {
        top->raise();
        top->activateWindow();
    }
    if (WindowRecord* w = FindWindow(window)) {
        w->frontSeq = NextSeq();
        // An embedded window only records its front sequence; frontTop stays with the top-level
        // window.
        if (!w->embedded)
            Reg().frontTop = window;
    }
    c->widget->setFocus(Qt::OtherFocusReason);
    QLineEdit* edit = qobject_cast<QLineEdit*>(c->widget);
    // An editable combo box selects the text of its edit part instead.
    if (auto* combo = qobject_cast<QComboBox*>(c->widget); combo && combo->isEditable())
        edit = combo->lineEdit();
    if (edit && !edit->isReadOnly())
        edit->selectAll();
    // A date field too: a date typed then replaces the whole date.
    if (auto* date = qobject_cast<QDateEdit*>(c->widget); date && !date->isReadOnly())
        date->selectAll();
}

int FocusedControlNumber()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        // With no focus widget in the application, for instance while it is inactive, the focus
        // widget remembered by the front window's frame is used.
        if (WindowRecord* w = FindWindow(Reg().frontTop))
            focus = w->frame->focusWidget();
    }
    if (!focus)
        return -1;
    int window = -1, control = -1;
    return ControlOfObject(focus, &window, &control) ? control : -1;
}

int ControlLeft(int control) { return WidgetMeasure(control, &QWidget::x); }
int ControlTop(int control) { return WidgetMeasure(control, &QWidget::y); }
int ControlWidth(int control) { return WidgetMeasure(control, &QWidget::width); }
int ControlHeight(int control) { return WidgetMeasure(control, &QWidget::height); }

void ResizeControl(int control, int x, int y, int w, int h)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    QRect g = c->widget->geometry();
    // Each -1 keeps the current value: ResizeControl(n, -1, 10, 200, -1) keeps x and height, sets
    // y to 10 and width to 200.
    c->widget->setGeometry(x != -1 ? x : g.x(), y != -1 ? y : g.y(), w != -1 ? w : g.width(), h != -1 ? h : g.height());
}

void DestroyControl(int control)
{
    int window = -1;
    if (ResolveControl(control, &window))
        DestroyControlIn(window, control);
}

void SetControlToolTip(int control, const QString& text)
{
    if (ControlRecord* c = ResolveControl(control))
        c->widget->setToolTip(text);
}

QString ControlToolTip(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget->toolTip() : QString();
}

void SelectEditText(int control, int start, int end)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data())) {
        int len = static_cast<int>(edit->text().size());
        // Both ends are clamped into 0..length: with "abc", start = end = 268435455 gives s = e =
        // 3, which puts the caret at the end.
        int s = std::clamp(start, 0, len);
        int e = std::clamp(end, 0, len);
        // An empty or reversed range only places the caret at s.
        if (s >= e)
            edit->setCursorPosition(s);
        else
            edit->setSelection(s, e - s);
    } else if (auto* editor = qobject_cast<QPlainTextEdit*>(c->widget.data())) {
        QTextCursor cursor = editor->textCursor();
        // characterCount includes the closing paragraph separator, hence the -1; an empty document
        // counts 1, so len is 0.
        int len = editor->document()->characterCount() - 1;
        int s = std::clamp(start, 0, std::max(0, len));
        int e = std::clamp(end, 0, std::max(0, len));
        cursor.setPosition(s);
        // A range with e <= s leaves the cursor without a selection, at s.
        if (e > s)
            cursor.setPosition(e, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
}

int EditCaretPosition(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    // The line edit of an editable combo box is not looked at: a combo box gives -1.
    if (auto* edit = qobject_cast<QLineEdit*>(c->widget.data()))
        return edit->cursorPosition();
    if (auto* editor = qobject_cast<QPlainTextEdit*>(c->widget.data()))
        return editor->textCursor().position();
    return -1;
}

} // namespace platform::ui
