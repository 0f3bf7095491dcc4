// Numbered controls: creation and the generic operations.
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QLocale>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace platform::ui::detail {

namespace {

// Date controls show and take dates day first.
const QString kDayMask = QStringLiteral("%dd.%mm.%yyyy");
const QString kShortDayMask = QStringLiteral("%dd.%mm.%yy");

bool Alive(int window) { return FindWindow(window) != nullptr && !FindWindow(window)->dying; }

void QueueUser(int window, int control, int action)
{
    if (!EventsSuppressed() && Alive(window))
        Queue(EventControl, control, action, window);
}

QWidget* ParentForNew(WindowRecord* w)
{
    auto& stack = Reg().listStack;
    while (!stack.empty() && !stack.back().parent)
        stack.pop_back();
    if (!stack.empty())
        return stack.back().parent;
    return w->frame->client();
}

void RegisterTree(QWidget* widget, int window, int control)
{
    RegisterWidget(widget, window, control);
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* child : children)
        RegisterWidget(child, window, control);
}

void DestroyControlIn(int window, int control)
{
    WindowRecord* w = FindWindow(window);
    if (!w)
        return;
    auto it = w->controls.find(control);
    if (it == w->controls.end())
        return;
    UnregisterControlWidgets(window, control);
    QPointer<QWidget> widget = it->second.widget;
    w->controls.erase(it);
    for (auto& entry : Reg().listStack)
        if (entry.parent && widget && (entry.parent == widget || widget->isAncestorOf(entry.parent)))
            entry.parent = nullptr;
    delete widget.data();
}

// Creates the record; `make` builds the widget on the given parent.
template <typename Make>
bool AddControl(int control, ControlKind kind, int x, int y, int w, int h, int flags, Make make)
{
    InitUi();
    int window = Reg().target;
    WindowRecord* rec = FindWindow(window);
    if (!rec)
        return false;
    if (rec->controls.count(control))
        DestroyControlIn(window, control);
    QWidget* parent = ParentForNew(rec);
    bool newOptionGroup = kind == ControlKind::OptionButton && !(rec->lastWasOption && rec->optionParent == parent);
    rec->lastWasOption = kind == ControlKind::OptionButton;
    rec->optionParent = parent;

    Suppress quiet;
    QWidget* widget = make(parent, window);
    if (kind == ControlKind::OptionButton) {
        auto* group = newOptionGroup ? new QButtonGroup(parent) : nullptr;
        if (!group) {
            // the group of the previous option button of this parent
            const auto groups = parent->findChildren<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
            group = groups.isEmpty() ? new QButtonGroup(parent) : groups.last();
        }
        group->addButton(static_cast<QRadioButton*>(widget));
    }
    widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
    widget->show();
    ControlRecord c;
    c.number = control;
    c.kind = kind;
    c.widget = widget;
    c.flags = flags;
    rec->controls[control] = c;
    RegisterTree(widget, window, control);
    return true;
}

void SetRawText(QWidget* widget, const QString& text) { widget->setProperty("rawText", text); }

// A push button whose caption wraps: a centred word-wrapping label inside the
// button, drawn in the button's text colour and transparent for the mouse.
void AddWrappingCaption(QPushButton* button)
{
    auto* caption = new QLabel(button);
    caption->setObjectName(QStringLiteral("vendranaCaption"));
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    caption->setForegroundRole(QPalette::ButtonText);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(caption);
}

QLabel* WrappingCaption(QAbstractButton* button)
{
    return button->findChild<QLabel*>(QStringLiteral("vendranaCaption"), Qt::FindDirectChildrenOnly);
}

void SetButtonCaption(QAbstractButton* button, const QString& shown)
{
    if (QLabel* caption = WrappingCaption(button))
        caption->setText(shown);
    else
        button->setText(shown);
}

// A simple list box that, like the report list, queues 768 when the user
// moves the selection with the keyboard (clicks queue their own events).
class ListBoxView : public QListWidget {
public:
    ListBoxView(int window, int control, QWidget* parent) : QListWidget(parent), window_(window), control_(control) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keyNavigation_ = true;
        QListWidget::keyPressEvent(event);
        keyNavigation_ = false;
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QListWidget::selectionChanged(selected, deselected);
        if (keyNavigation_)
            QueueUser(window_, control_, ActionTextChanged);
    }

private:
    int window_;
    int control_;
    bool keyNavigation_ = false;
};

QString RawText(QWidget* widget, const QString& shown)
{
    QVariant raw = widget->property("rawText");
    return raw.isValid() ? raw.toString() : shown;
}

QString EditorText(QPlainTextEdit* editor)
{
    QString text = editor->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QPalette::ColorRole FrontRole(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextField:
    case ControlKind::TextEditor:
    case ControlKind::ComboBox:
    case ControlKind::ReportList:
    case ControlKind::ListBox:
    case ControlKind::DatePicker:
    case ControlKind::Spin:
    case ControlKind::Calendar:
        return QPalette::Text;
    case ControlKind::Button:
    case ControlKind::ImageButton:
        return QPalette::ButtonText;
    case ControlKind::ProgressBar:
        return QPalette::Highlight;
    default:
        return QPalette::WindowText;
    }
}

QPalette::ColorRole BackRole(ControlKind kind)
{
    switch (kind) {
    case ControlKind::TextField:
    case ControlKind::TextEditor:
    case ControlKind::ComboBox:
    case ControlKind::ReportList:
    case ControlKind::ListBox:
    case ControlKind::DatePicker:
    case ControlKind::Spin:
    case ControlKind::Calendar:
    case ControlKind::ProgressBar:
        return QPalette::Base;
    case ControlKind::Button:
    case ControlKind::ImageButton:
        return QPalette::Button;
    default:
        return QPalette::Window;
    }
}

void ApplyColours(ControlRecord* c)
{
    QWidget* widget = c->widget;
    QPalette pal = widget->palette();
    const QPalette& app = QApplication::palette();
    auto setRole = [&](QPalette::ColorRole role, int colour) {
        if (colour < 0) {
            pal.setBrush(QPalette::Active, role, app.brush(QPalette::Active, role));
            pal.setBrush(QPalette::Inactive, role, app.brush(QPalette::Inactive, role));
            pal.setBrush(QPalette::Disabled, role, app.brush(QPalette::Disabled, role));
        } else {
            pal.setColor(QPalette::Active, role, QColorFromColour(colour));
            pal.setColor(QPalette::Inactive, role, QColorFromColour(colour));
        }
    };
    setRole(FrontRole(c->kind), c->frontColour);
    setRole(BackRole(c->kind), c->backColour);
    if (c->kind == ControlKind::ComboBox) {
        setRole(QPalette::ButtonText, c->frontColour);
        setRole(QPalette::Button, c->backColour);
    }
    if (c->kind == ControlKind::Label || c->kind == ControlKind::CheckBox || c->kind == ControlKind::OptionButton ||
        c->kind == ControlKind::Container || c->kind == ControlKind::GroupBox || c->kind == ControlKind::ImageBox)
        widget->setAutoFillBackground(c->backColour >= 0);
    widget->setPalette(pal);
    if (c->kind == ControlKind::ReportList || c->kind == ControlKind::ListBox)
        ApplyListColours(widget, c->frontColour, c->backColour);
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
    Reg().listStack.clear();
    return FindWindow(previous) ? previous : -1;
}

int ControlTargetWindow() { return FindWindow(Reg().target) ? Reg().target : -1; }

bool OpenControlList(int control, int tabPage)
{
    ControlRecord* c = FindControlIn(Reg().target, control);
    if (!c)
        return false;
    QWidget* parent = nullptr;
    if (c->kind == ControlKind::TabPanel) {
        auto* tabs = static_cast<QTabWidget*>(c->widget.data());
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
    if (WindowRecord* w = FindWindow(Reg().target))
        w->lastWasOption = false;
    return true;
}

void CloseControlList()
{
    if (!Reg().listStack.empty())
        Reg().listStack.pop_back();
    if (WindowRecord* w = FindWindow(Reg().target))
        w->lastWasOption = false;
}

// ---------------------------------------------------------------------------
// Creation

bool CreateLabel(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::Label, x, y, w, h, flags, [&](QWidget* parent, int) {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        Qt::Alignment align = Qt::AlignTop;
        if (flags & LabelCentred)
            align |= Qt::AlignHCenter;
        else if (flags & LabelRightAligned)
            align |= Qt::AlignRight;
        else
            align |= Qt::AlignLeft;
        label->setAlignment(align);
        if (flags & LabelSunkenBorder)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (flags & LabelBorder)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setText(DisplayText(text));
        SetRawText(label, text);
        return label;
    });
}

bool CreateTextField(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::TextField, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* edit = new QLineEdit(parent);
        edit->setText(text);
        edit->setReadOnly(flags & FieldReadOnly);
        if (flags & FieldPassword)
            edit->setEchoMode(QLineEdit::Password);
        if (flags & FieldNumeric)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        if (flags & FieldCentred)
            edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        else if (flags & FieldRightAligned)
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (flags & FieldBorderless)
            edit->setFrame(false);
        const bool upper = flags & FieldUpperCase;
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, window, control, upper](const QString& t) {
            if (upper) {
                QString u = platform::UpperCase(t);
                if (u != t) {
                    int pos = edit->cursorPosition();
                    edit->setText(u);
                    edit->setCursorPosition(pos);
                }
            }
            QueueUser(window, control, ActionTextChanged);
        });
        return edit;
    });
}

bool CreateTextEditor(int control, int x, int y, int w, int h, int flags)
{
    return AddControl(control, ControlKind::TextEditor, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* editor = new QPlainTextEdit(parent);
        editor->setReadOnly(flags & EditorReadOnly);
        editor->setLineWrapMode((flags & EditorWordWrap) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        editor->setTabChangesFocus(false);
        QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                         [window, control] { QueueUser(window, control, ActionTextChanged); });
        return editor;
    });
}

bool CreateButton(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::Button, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* button = new QPushButton(parent);
        if (flags & ButtonMultiLine)
            AddWrappingCaption(button);
        SetButtonCaption(button, DisplayText(text));
        SetRawText(button, text);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        button->setCheckable(flags & ButtonToggle);
        if (flags & ButtonDefault)
            button->setDefault(true);
        if (flags & ButtonFlat)
            button->setFlat(true);
        if (flags & ButtonLeft)
            button->setStyleSheet(QStringLiteral("text-align: left;"));
        QObject::connect(button, &QPushButton::clicked, button,
                         [window, control] { QueueUser(window, control, ActionLeftClick); });
        return button;
    });
}

bool CreateImageButton(int control, int x, int y, int w, int h, int picture, int flags)
{
    return AddControl(control, ControlKind::ImageButton, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* button = new QPushButton(parent);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        button->setCheckable(flags & ButtonToggle);
        QPixmap pixmap = PicturePixmap(picture);
        if (!pixmap.isNull()) {
            button->setIcon(QIcon(pixmap));
            button->setIconSize(pixmap.size());
        }
        button->setProperty("picture", picture);
        QObject::connect(button, &QPushButton::clicked, button,
                         [window, control] { QueueUser(window, control, ActionLeftClick); });
        return button;
    });
}

bool CreateCheckBox(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::CheckBox, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* box = new QCheckBox(DisplayText(text), parent);
        SetRawText(box, text);
        box->setTristate(flags & CheckBoxThreeState);
        QObject::connect(box, &QCheckBox::clicked, box,
                         [window, control] { QueueUser(window, control, ActionLeftClick); });
        return box;
    });
}

bool CreateOptionButton(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::OptionButton, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* option = new QRadioButton(DisplayText(text), parent);
        SetRawText(option, text);
        option->setAutoExclusive(false);
        QObject::connect(option, &QRadioButton::clicked, option,
                         [window, control] { QueueUser(window, control, ActionLeftClick); });
        return option;
    });
}

namespace {
// Numbers for containers made without one: below -1, never reused.
int NextUnnumbered()
{
    static int next = -1000;
    return next--;
}
} // namespace

bool CreateGroupBox(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    if (control == NoControlNumber) {
        const int own = NextUnnumbered();
        return CreateGroupBox(own, x, y, w, h, text, flags) && OpenControlList(own);
    }
    return AddControl(control, ControlKind::GroupBox, x, y, w, h, flags, [&](QWidget* parent, int) {
        auto* group = new QGroupBox(DisplayText(text), parent);
        SetRawText(group, text);
        group->setFlat(false);
        if (flags & GroupFlatBorder) {
            // one plain line in the frame colour, the caption set into it
            group->setStyleSheet(QStringLiteral(
                "QGroupBox { border: 1px solid palette(dark); margin-top: 0.5em; }"
                "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                " left: 7px; padding: 0 2px; }"));
        }
        return group;
    });
}

bool CreateContainer(int control, int x, int y, int w, int h, int flags)
{
    if (control == NoControlNumber) {
        const int own = NextUnnumbered();
        return CreateContainer(own, x, y, w, h, flags) && OpenControlList(own);
    }
    return AddControl(control, ControlKind::Container, x, y, w, h, flags, [&](QWidget* parent, int) {
        auto* frame = new QFrame(parent);
        if (flags & ContainerFlatBorder)
            frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        else if (flags & ContainerStaticEdge)
            frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        else if (flags & ContainerRaised)
            frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        else
            frame->setFrameStyle(QFrame::NoFrame);
        return frame;
    });
}

bool CreateTabPanel(int control, int x, int y, int w, int h, int flags)
{
    return AddControl(control, ControlKind::TabPanel, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* tabs = new QTabWidget(parent);
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs,
                         [window, control](int) { QueueUser(window, control, ActionTextChanged); });
        return tabs;
    });
}

bool CreateComboBox(int control, int x, int y, int w, int h, int flags)
{
    return AddControl(control, ControlKind::ComboBox, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(flags & ComboEditable);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(20);
        if (flags & ComboEditable) {
            combo->setCompleter(nullptr);
            QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo,
                             [window, control] { QueueUser(window, control, ActionTextChanged); });
        }
        QObject::connect(combo, &QComboBox::activated, combo,
                         [window, control](int) { QueueUser(window, control, ActionTextChanged); });
        return combo;
    });
}

bool CreateReportList(int control, int x, int y, int w, int h, int flags)
{
    return AddControl(control, ControlKind::ReportList, x, y, w, h, flags, [&](QWidget* parent, int window) {
        return CreateReportListWidget(parent, flags, window, control);
    });
}

bool CreateListBox(int control, int x, int y, int w, int h, int flags)
{
    return AddControl(control, ControlKind::ListBox, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* list = new ListBoxView(window, control, parent);
        list->setSelectionMode((flags & ListBoxMultiSelect) ? QAbstractItemView::ExtendedSelection
                                                            : QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        return list;
    });
}

namespace {
QLocale GermanLocale()
{
    return QLocale(QLocale::German, QLocale::Germany);
}
} // namespace

bool CreateDatePicker(int control, int x, int y, int w, int h, DateValue date, int flags)
{
    return AddControl(control, ControlKind::DatePicker, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* edit = new QDateEdit(parent);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setLocale(GermanLocale());
        if (QCalendarWidget* cal = edit->calendarWidget()) {
            cal->setLocale(GermanLocale());
            cal->setFirstDayOfWeek(Qt::Monday);
        }
        edit->setDate(date == InvalidDate ? QDate::currentDate() : ToQDate(date));
        QObject::connect(edit, &QDateEdit::dateChanged, edit,
                         [window, control](QDate) { QueueUser(window, control, ActionTextChanged); });
        return edit;
    });
}

bool CreateCalendar(int control, int x, int y, int w, int h, DateValue date, int flags)
{
    return AddControl(control, ControlKind::Calendar, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* cal = new QCalendarWidget(parent);
        // Month and day names in German whatever the system language is.
        cal->setLocale(GermanLocale());
        cal->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
        cal->setFirstDayOfWeek(Qt::Monday);
        cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        cal->setSelectedDate(date == InvalidDate ? QDate::currentDate() : ToQDate(date));
        QObject::connect(cal, &QCalendarWidget::selectionChanged, cal,
                         [window, control] { QueueUser(window, control, ActionTextChanged); });
        return cal;
    });
}

bool CreateSpin(int control, int x, int y, int w, int h, int minimum, int maximum, int flags)
{
    return AddControl(control, ControlKind::Spin, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(minimum, maximum);
        QObject::connect(spin, &QSpinBox::valueChanged, spin,
                         [window, control](int) { QueueUser(window, control, ActionTextChanged); });
        return spin;
    });
}

bool CreateProgressBar(int control, int x, int y, int w, int h, int minimum, int maximum, int flags)
{
    return AddControl(control, ControlKind::ProgressBar, x, y, w, h, flags, [&](QWidget* parent, int) {
        auto* bar = new QProgressBar(parent);
        bar->setRange(minimum, std::max(minimum, maximum));
        bar->setValue(minimum);
        bar->setTextVisible(false);
        bar->setOrientation((flags & ProgressVertical) ? Qt::Vertical : Qt::Horizontal);
        return bar;
    });
}

bool CreateTrackBar(int control, int x, int y, int w, int h, int minimum, int maximum, int flags)
{
    return AddControl(control, ControlKind::TrackBar, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* slider = new QSlider((flags & TrackVertical) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setRange(minimum, maximum);
        if (flags & TrackTicks)
            slider->setTickPosition(QSlider::TicksBelow);
        QObject::connect(slider, &QSlider::valueChanged, slider,
                         [window, control](int) { QueueUser(window, control, ActionTextChanged); });
        return slider;
    });
}

bool CreateImageBox(int control, int x, int y, int w, int h, int picture, int flags)
{
    return AddControl(control, ControlKind::ImageBox, x, y, w, h, flags, [&](QWidget* parent, int) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (flags & ImageSunkenBorder)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        else if (flags & ImageBorder)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setPixmap(PicturePixmap(picture));
        label->setProperty("picture", picture);
        return label;
    });
}

// ---------------------------------------------------------------------------
// Generic operations

bool ControlExists(int control)
{
    for (auto& [number, rec] : Reg().windows) {
        if (!rec.frame || rec.dying)
            continue;
        auto it = rec.controls.find(control);
        if (it != rec.controls.end() && it->second.widget)
            return true;
    }
    return false;
}

bool ControlExistsIn(int window, int control) { return FindControlIn(window, control) != nullptr; }

int WindowOfControl(int control)
{
    int window = -1;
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
    return ControlOfObject(widget, &window, &control) ? control : -1;
}

void SetControlText(int control, const QString& text)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    QWidget* widget = c->widget;
    switch (c->kind) {
    case ControlKind::Label:
        static_cast<QLabel*>(widget)->setText(DisplayText(text));
        SetRawText(widget, text);
        break;
    case ControlKind::Button:
        SetButtonCaption(static_cast<QAbstractButton*>(widget), DisplayText(text));
        SetRawText(widget, text);
        break;
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        static_cast<QAbstractButton*>(widget)->setText(DisplayText(text));
        SetRawText(widget, text);
        break;
    case ControlKind::ImageButton:
        SetRawText(widget, text);
        break;
    case ControlKind::GroupBox:
        static_cast<QGroupBox*>(widget)->setTitle(DisplayText(text));
        SetRawText(widget, text);
        break;
    case ControlKind::TextField:
        static_cast<QLineEdit*>(widget)->setText(text);
        break;
    case ControlKind::TextEditor:
        static_cast<QPlainTextEdit*>(widget)->setPlainText(DisplayText(text));
        break;
    case ControlKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            int index = combo->findText(text, Qt::MatchExactly);
            if (index >= 0)
                combo->setCurrentIndex(index);
        }
        break;
    }
    case ControlKind::DatePicker: {
        DateValue date = platform::ParseDateTime(kDayMask, text);
        if (date == InvalidDate)
            date = platform::ParseDateTime(kShortDayMask, text);
        if (date != InvalidDate)
            static_cast<QDateEdit*>(widget)->setDate(ToQDate(date));
        break;
    }
    case ControlKind::Spin:
        static_cast<QSpinBox*>(widget)->setValue(text.trimmed().toInt());
        break;
    case ControlKind::TabPanel: {
        auto* tabs = static_cast<QTabWidget*>(widget);
        if (tabs->currentIndex() >= 0)
            tabs->setTabText(tabs->currentIndex(), text);
        break;
    }
    default:
        break;
    }
}

QString ControlText(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return QString();
    QWidget* widget = c->widget;
    switch (c->kind) {
    case ControlKind::Label:
        return RawText(widget, static_cast<QLabel*>(widget)->text());
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        return RawText(widget, static_cast<QAbstractButton*>(widget)->text());
    case ControlKind::ImageButton:
        return RawText(widget, QString());
    case ControlKind::GroupBox:
        return RawText(widget, static_cast<QGroupBox*>(widget)->title());
    case ControlKind::TextField:
        return static_cast<QLineEdit*>(widget)->text();
    case ControlKind::TextEditor:
        return EditorText(static_cast<QPlainTextEdit*>(widget));
    case ControlKind::ComboBox:
        return static_cast<QComboBox*>(widget)->currentText();
    case ControlKind::DatePicker:
        return platform::FormatDateTime(kDayMask, FromQDate(static_cast<QDateEdit*>(widget)->date()));
    case ControlKind::Calendar:
        return platform::FormatDateTime(kDayMask, FromQDate(static_cast<QCalendarWidget*>(widget)->selectedDate()));
    case ControlKind::Spin:
        return QString::number(static_cast<QSpinBox*>(widget)->value());
    case ControlKind::ReportList:
        return ReportListText(widget);
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        QListWidgetItem* item = list->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    case ControlKind::TabPanel: {
        auto* tabs = static_cast<QTabWidget*>(widget);
        return tabs->currentIndex() >= 0 ? tabs->tabText(tabs->currentIndex()) : QString();
    }
    default:
        return QString();
    }
}

void SetControlState(int control, std::int64_t state)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    QWidget* widget = c->widget;
    switch (c->kind) {
    case ControlKind::ReportList:
        SetReportListState(widget, state);
        break;
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        if (state < 0 || state >= list->count()) {
            list->clearSelection();
            list->setCurrentRow(-1);
        } else {
            list->setCurrentRow(static_cast<int>(state), QItemSelectionModel::ClearAndSelect);
        }
        break;
    }
    case ControlKind::ComboBox:
        static_cast<QComboBox*>(widget)->setCurrentIndex(state < 0 ? -1 : static_cast<int>(state));
        break;
    case ControlKind::CheckBox:
        static_cast<QCheckBox*>(widget)->setCheckState(state == 1 ? Qt::Checked
                                                                  : (state == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
        break;
    case ControlKind::OptionButton: {
        auto* option = static_cast<QRadioButton*>(widget);
        if (state != 0) {
            option->setChecked(true);
        } else if (QButtonGroup* group = option->group()) {
            bool exclusive = group->exclusive();
            group->setExclusive(false);
            option->setChecked(false);
            group->setExclusive(exclusive);
        } else {
            option->setChecked(false);
        }
        break;
    }
    case ControlKind::Button:
    case ControlKind::ImageButton:
        static_cast<QPushButton*>(widget)->setChecked(state != 0);
        break;
    case ControlKind::TabPanel:
        static_cast<QTabWidget*>(widget)->setCurrentIndex(static_cast<int>(state));
        break;
    case ControlKind::DatePicker:
        if (state != InvalidDate)
            static_cast<QDateEdit*>(widget)->setDate(ToQDate(state));
        break;
    case ControlKind::Calendar:
        if (state != InvalidDate)
            static_cast<QCalendarWidget*>(widget)->setSelectedDate(ToQDate(state));
        break;
    case ControlKind::ProgressBar:
        static_cast<QProgressBar*>(widget)->setValue(static_cast<int>(state));
        break;
    case ControlKind::Spin:
        static_cast<QSpinBox*>(widget)->setValue(static_cast<int>(state));
        break;
    case ControlKind::TrackBar:
        static_cast<QSlider*>(widget)->setValue(static_cast<int>(state));
        break;
    case ControlKind::ImageBox:
        SetControlPicture(control, static_cast<int>(state));
        break;
    default:
        break;
    }
}

std::int64_t ControlState(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    QWidget* widget = c->widget;
    switch (c->kind) {
    case ControlKind::ReportList:
        return ReportListState(widget);
    case ControlKind::ListBox: {
        auto* list = static_cast<QListWidget*>(widget);
        const auto selected = list->selectionModel()->selectedRows();
        if (selected.isEmpty())
            return -1;
        if (list->currentItem() && list->currentItem()->isSelected())
            return list->currentRow();
        return selected.first().row();
    }
    case ControlKind::ComboBox:
        return static_cast<QComboBox*>(widget)->currentIndex();
    case ControlKind::CheckBox: {
        Qt::CheckState s = static_cast<QCheckBox*>(widget)->checkState();
        return s == Qt::Checked ? 1 : (s == Qt::PartiallyChecked ? 2 : 0);
    }
    case ControlKind::OptionButton:
    case ControlKind::Button:
    case ControlKind::ImageButton:
        return static_cast<QAbstractButton*>(widget)->isChecked() ? 1 : 0;
    case ControlKind::TabPanel:
        return static_cast<QTabWidget*>(widget)->currentIndex();
    case ControlKind::DatePicker:
        return FromQDate(static_cast<QDateEdit*>(widget)->date());
    case ControlKind::Calendar:
        return FromQDate(static_cast<QCalendarWidget*>(widget)->selectedDate());
    case ControlKind::ProgressBar:
        return static_cast<QProgressBar*>(widget)->value();
    case ControlKind::Spin:
        return static_cast<QSpinBox*>(widget)->value();
    case ControlKind::TrackBar:
        return static_cast<QSlider*>(widget)->value();
    case ControlKind::ImageBox:
        return widget->property("picture").toInt();
    default:
        return 0;
    }
}

void SetControlAttribute(int control, int attribute, int value)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    QWidget* widget = c->widget;
    auto setRange = [&](auto* w) {
        if (attribute == AttributeMinimum)
            w->setMinimum(value);
        else if (attribute == AttributeMaximum)
            w->setMaximum(value);
    };
    switch (c->kind) {
    case ControlKind::ProgressBar:
        setRange(static_cast<QProgressBar*>(widget));
        break;
    case ControlKind::Spin:
        setRange(static_cast<QSpinBox*>(widget));
        break;
    case ControlKind::TrackBar:
        setRange(static_cast<QSlider*>(widget));
        break;
    case ControlKind::TextField:
        if (attribute == FieldMaximumLength)
            static_cast<QLineEdit*>(widget)->setMaxLength(value > 0 ? value : 32767);
        break;
    case ControlKind::ReportList:
        if (attribute == ListRowHeight)
            SetReportListRowHeight(widget, value);
        break;
    default:
        break;
    }
}

int ControlAttribute(int control, int attribute)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return 0;
    QWidget* widget = c->widget;
    auto getRange = [&](auto* w) { return attribute == AttributeMinimum ? w->minimum() : w->maximum(); };
    switch (c->kind) {
    case ControlKind::ProgressBar:
        return getRange(static_cast<QProgressBar*>(widget));
    case ControlKind::Spin:
        return getRange(static_cast<QSpinBox*>(widget));
    case ControlKind::TrackBar:
        return getRange(static_cast<QSlider*>(widget));
    case ControlKind::TextField:
        return attribute == FieldMaximumLength ? static_cast<QLineEdit*>(widget)->maxLength() : 0;
    default:
        return 0;
    }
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
    if (QApplication::activeWindow() != top && top->isVisible()) {
        top->raise();
        top->activateWindow();
    }
    if (WindowRecord* w = FindWindow(window)) {
        w->frontSeq = NextSeq();
        if (!w->embedded)
            Reg().frontTop = window;
    }
    c->widget->setFocus(Qt::OtherFocusReason);
}

int FocusedControlNumber()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus) {
        if (WindowRecord* w = FindWindow(Reg().frontTop))
            focus = w->frame->focusWidget();
    }
    if (!focus)
        return -1;
    int window = -1, control = -1;
    return ControlOfObject(focus, &window, &control) ? control : -1;
}

int ControlLeft(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget->x() : 0;
}

int ControlTop(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget->y() : 0;
}

int ControlWidth(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget->width() : 0;
}

int ControlHeight(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c ? c->widget->height() : 0;
}

void ResizeControl(int control, int x, int y, int w, int h)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    QRect g = c->widget->geometry();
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
        int s = std::clamp(start, 0, len);
        int e = std::clamp(end, 0, len);
        if (s >= e)
            edit->setCursorPosition(s);
        else
            edit->setSelection(s, e - s);
    } else if (auto* editor = qobject_cast<QPlainTextEdit*>(c->widget.data())) {
        QTextCursor cursor = editor->textCursor();
        int len = editor->document()->characterCount() - 1;
        int s = std::clamp(start, 0, std::max(0, len));
        int e = std::clamp(end, 0, std::max(0, len));
        cursor.setPosition(s);
        if (e > s)
            cursor.setPosition(e, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
}

void SetControlPicture(int control, int picture)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    QPixmap pixmap = PicturePixmap(picture);
    if (c->kind == ControlKind::ImageBox) {
        auto* label = static_cast<QLabel*>(c->widget.data());
        if (pixmap.isNull())
            label->clear();
        else
            label->setPixmap(pixmap);
        label->setProperty("picture", pixmap.isNull() ? -1 : picture);
    } else if (c->kind == ControlKind::ImageButton || c->kind == ControlKind::Button) {
        auto* button = static_cast<QPushButton*>(c->widget.data());
        button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
        if (!pixmap.isNull())
            button->setIconSize(pixmap.size());
        button->setProperty("picture", pixmap.isNull() ? -1 : picture);
    }
}

// ---------------------------------------------------------------------------
// Colour kit

void SetControlColour(int control, int attribute, int colour)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    if (attribute == ColourFront)
        c->frontColour = colour;
    else if (attribute == ColourBack)
        c->backColour = colour;
    else
        return;
    ApplyColours(c);
}

void SetControlColours(int control, int front, int back)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    c->frontColour = front;
    c->backColour = back;
    ApplyColours(c);
}

void SetButtonColours(int control, int front, int back) { SetControlColours(control, front, back); }

int QueryControlColour(int control, int attribute)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    return attribute == ColourFront ? c->frontColour : (attribute == ColourBack ? c->backColour : -1);
}

// ---------------------------------------------------------------------------
// Fonts

bool LoadTypeface(int font, const QString& family, int points, int flags)
{
    if (points <= 0)
        return false;
    QFont f(family);
    f.setPointSize(points);
    f.setBold(flags & FontBold);
    f.setItalic(flags & FontItalic);
    f.setUnderline(flags & FontUnderline);
    f.setStrikeOut(flags & FontStrikeOut);
    Reg().fonts[font] = f;
    return true;
}

void FreeTypeface(int font) { Reg().fonts.erase(font); }
bool TypefaceExists(int font) { return Reg().fonts.count(font) > 0; }

QFont NativeFontHandle(int font)
{
    auto it = Reg().fonts.find(font);
    return it != Reg().fonts.end() ? it->second : QApplication::font();
}

void SetControlFont(int control, int font)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    c->widget->setFont(NativeFontHandle(font));
}

// ---------------------------------------------------------------------------
// Combo boxes and list boxes

int AddComboEntry(int control, const QString& text, int position)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data())) {
        int count = combo->count();
        int index = position < 0 || position > count ? count : position;
        QString editText = combo->isEditable() ? combo->currentText() : QString();
        combo->insertItem(index, text);
        if (c->flags & ComboSorted) {
            combo->model()->sort(0);
            index = combo->findText(text);
        }
        if (combo->isEditable()) {
            // adding an entry never changes what the user sees in the edit part
            combo->setCurrentIndex(-1);
            combo->setEditText(editText);
        } else if (count == 0) {
            combo->setCurrentIndex(-1);
        }
        return index;
    }
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data())) {
        int count = list->count();
        int index = position < 0 || position > count ? count : position;
        list->insertItem(index, text);
        return index;
    }
    return -1;
}

void RemoveComboEntry(int control, int index)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->removeItem(index);
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        delete list->takeItem(index);
}

void ClearComboEntries(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->clear();
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        list->clear();
}

int ComboEntryCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return 0;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        return list->count();
    return 0;
}

QString ComboEntryText(int control, int index)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return QString();
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        return combo->itemText(index);
    if (auto* list = qobject_cast<QListWidget*>(c->widget.data()))
        return list->item(index) ? list->item(index)->text() : QString();
    return QString();
}

void SetComboEntryText(int control, int index, const QString& text)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    if (auto* combo = qobject_cast<QComboBox*>(c->widget.data()))
        combo->setItemText(index, text);
    else if (auto* list = qobject_cast<QListWidget*>(c->widget.data()); list && list->item(index))
        list->item(index)->setText(text);
}

// ---------------------------------------------------------------------------
// Tab panels

int AddTabPage(int control, const QString& title)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TabPanel)
        return -1;
    Suppress quiet;
    auto* tabs = static_cast<QTabWidget*>(c->widget.data());
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    return tabs->addTab(page, title);
}

int TabPageCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    return c && c->kind == ControlKind::TabPanel ? static_cast<QTabWidget*>(c->widget.data())->count() : 0;
}

QString TabTitle(int control, int page)
{
    ControlRecord* c = ResolveControl(control);
    return c && c->kind == ControlKind::TabPanel ? static_cast<QTabWidget*>(c->widget.data())->tabText(page) : QString();
}

void SetTabTitle(int control, int page, const QString& title)
{
    ControlRecord* c = ResolveControl(control);
    if (c && c->kind == ControlKind::TabPanel)
        static_cast<QTabWidget*>(c->widget.data())->setTabText(page, title);
}

// ---------------------------------------------------------------------------
// Text editors

void AddEditorLine(int control, const QString& text, int position)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return;
    Suppress quiet;
    auto* editor = static_cast<QPlainTextEdit*>(c->widget.data());
    QTextDocument* doc = editor->document();
    QString line = DisplayText(text);
    if (doc->isEmpty()) {
        editor->setPlainText(line);
        return;
    }
    QTextCursor cursor(doc);
    if (position < 0 || position >= doc->blockCount()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n") + line);
    } else {
        cursor.setPosition(doc->findBlockByNumber(position).position());
        cursor.insertText(line + QStringLiteral("\n"));
    }
}

int EditorLineCount(int control)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return 0;
    QTextDocument* doc = static_cast<QPlainTextEdit*>(c->widget.data())->document();
    return doc->isEmpty() ? 0 : doc->blockCount();
}

QString EditorLineText(int control, int line)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return QString();
    QTextBlock block = static_cast<QPlainTextEdit*>(c->widget.data())->document()->findBlockByNumber(line);
    return block.isValid() ? block.text() : QString();
}

void SetEditorLine(int control, int line, const QString& text)
{
    ControlRecord* c = ResolveControl(control);
    if (!c || c->kind != ControlKind::TextEditor)
        return;
    Suppress quiet;
    auto* editor = static_cast<QPlainTextEdit*>(c->widget.data());
    QTextBlock block = editor->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(DisplayText(text));
}

} // namespace platform::ui
