// Creation of numbered controls: one function per kind, each building its
// widget and connecting the user's actions to events.
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui_control_internal.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_dialogs.h"
#include "platform/ui/ui_windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

namespace platform::ui::detail {

namespace {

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


// A click on the button queues a left click of the control.
void QueueClicks(QAbstractButton* button, int window, int control)
{
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [window, control] { QueueUser(window, control, ActionLeftClick); });
}

// A check box or option button showing `text`, queuing its clicks.
template <typename Button>
Button* CaptionedButton(QWidget* parent, const QString& text, int window, int control)
{
    auto* button = new Button(DisplayText(text), parent);
    SetRawText(button, text);
    QueueClicks(button, window, control);
    return button;
}

// Numbers for containers made without one: below -1, never reused.
int NextUnnumbered()
{
    static int next = -1000;
    return next--;
}

// Date controls show month and day names in German whatever the system
// language is.
QLocale GermanLocale() { return QLocale(QLocale::German, QLocale::Germany); }

// The day a whole typed date names: "31.12.2026", "5.6.2024", "05.06.24"
// (a two-digit year is 2000 + yy, as everywhere dates are read); an invalid
// date when the text names none.
QDate TypedDate(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    for (const QString& part : parts)
        if (part.isEmpty() || part.size() > 4
            || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); }))
            return {};
    if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4))
        return {};
    const int year = parts[2].size() == 2 ? 2000 + parts[2].toInt() : parts[2].toInt();
    return QDate(year, parts[1].toInt(), parts[0].toInt());
}

// A date field whose calendar pops up from its arrow. The calendar is a
// whole month view (a table of 42 days with its headers and navigation); it
// is made when it first pops up, not with the field: a window with several
// date fields (the InfoCenter's filter row) opens without building calendars
// that may never be shown. The field opens its popup only from a click on
// the arrow, so that is where the calendar gets its German names and its
// Monday first.
//
// Typing over the whole selected text replaces the whole date: the field
// takes the characters as typed (QDateEdit would put them into its day
// section alone and keep month and year) and, when the user leaves the field
// or presses Return, takes the date they name or refuses the text with a
// message and shows its date as before.
class DatePickerEdit : public QDateEdit {
public:
    explicit DatePickerEdit(QWidget* parent) : QDateEdit(parent) { lineEdit()->installEventFilter(this); }

    // Ends typing over the date as leaving the field does (a window's key or
    // a menu command acts while the focus stays here).
    void TakeTypedInput() { TakeTypedDate(); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (!calendarReady_) {
            calendarReady_ = true;
            if (QCalendarWidget* cal = calendarWidget()) {
                cal->setLocale(GermanLocale());
                cal->setFirstDayOfWeek(Qt::Monday);
            }
        }
        TakeTypedDate();
        // A press on the arrow or the steps is no click into the text.
        selectOnRelease_ = false;
        QDateEdit::mousePressEvent(event);
    }

    // A click into the date of a field that had no focus selects the whole
    // date once the button is up, as Tab does: a date typed then replaces it
    // (QDateEdit selects the day, month or year clicked alone and keeps the
    // rest). A click into the focused field places the caret as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && selectOnRelease_) {
            selectOnRelease_ = false;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (hasFocus() && !typing_)
                        selectAll();
                },
                Qt::QueuedConnection);
        }
        return QDateEdit::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (TypesOver(event))
            return;
        TakeTypedDate();
        QDateEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QDateEdit::focusInEvent(event);
        // Reached by the keyboard or given by the program, the whole date is
        // selected, as a text field's text is: a date typed then replaces it
        // (QDateEdit selects its day alone and would keep month and year).
        // A click selects it once the button is up (eventFilter); back from
        // another window or a popup the field stays as it was.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason
            || reason == Qt::ShortcutFocusReason)
            selectAll();
        selectOnRelease_ = reason == Qt::MouseFocusReason;
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        // A popup (the calendar) or a message box over the window is not
        // leaving the field.
        if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
            TakeTypedDate();
        QDateEdit::focusOutEvent(event);
    }

private:
    static bool IsDateCharacter(const QString& text)
    {
        return text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('.'));
    }

    // Handles a key of typing over the selected date; false leaves the key
    // to QDateEdit.
    bool TypesOver(QKeyEvent* event)
    {
        QLineEdit* edit = lineEdit();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typing_) {
            if (!plain || !IsDateCharacter(event->text()) || edit->text().isEmpty()
                || edit->selectedText() != edit->text())
                return false;
            typing_ = true;
            typed_.clear();
        }
        if (plain && IsDateCharacter(event->text()) && typed_.size() < 10)
            typed_ += event->text();
        else if (event->key() == Qt::Key_Backspace)
            typed_.chop(1);
        else if (event->key() == Qt::Key_Escape) {
            typing_ = false;
            ShowDate();
            return false;
        } else if (IsDateCharacter(event->text()))
            return true; // the whole date is typed: a further digit is not taken
        else
            return false;
        QSignalBlocker quiet(edit);
        edit->setText(typed_);
        edit->setCursorPosition(static_cast<int>(typed_.size()));
        return true;
    }

    // Ends typing over the date: the date typed is taken, or the text is
    // refused with a message and the field shows its date as before.
    void TakeTypedDate()
    {
        if (!typing_)
            return;
        typing_ = false;
        const QDate typed = TypedDate(typed_);
        if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
            if (typed == date())
                ShowDate();
            else
                setDate(typed);
            return;
        }
        ShowDate();
        // Said once the focus has settled where the user put it; the window
        // may be gone by then, the message is not.
        const QString title = window() ? window()->windowTitle() : QString();
        const QString text = QStringLiteral("\"") + typed_
                             + QStringLiteral("\" ist kein gültiges Datum. Bitte geben Sie das Datum als "
                                              "TT.MM.JJJJ ein (z. B. 31.12.2026).");
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [title, text] { ShowMessage(title, text, MessageOK | MessageIconWarning); },
            Qt::QueuedConnection);
    }

    // The field's text as its date shows it.
    void ShowDate()
    {
        QSignalBlocker quiet(lineEdit());
        lineEdit()->setText(textFromDateTime(dateTime()));
    }

    bool calendarReady_ = false;
    bool selectOnRelease_ = false;
    bool typing_ = false;
    QString typed_;
};

// A simple list box that, like the report list, queues a change when the user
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

} // namespace

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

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
        QueueClicks(button, window, control);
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
        QueueClicks(button, window, control);
        return button;
    });
}

bool CreateCheckBox(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::CheckBox, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* box = CaptionedButton<QCheckBox>(parent, text, window, control);
        box->setTristate(flags & CheckBoxThreeState);
        return box;
    });
}

bool CreateOptionButton(int control, int x, int y, int w, int h, const QString& text, int flags)
{
    return AddControl(control, ControlKind::OptionButton, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* option = CaptionedButton<QRadioButton>(parent, text, window, control);
        option->setAutoExclusive(false);
        return option;
    });
}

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
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [window, control](int page) {
            // A page built when first shown is built before it is drawn.
            if (page >= 0)
                BuildDeferredPages(window, -1, control, page);
            QueueUser(window, control, ActionTextChanged);
        });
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

void detail::TakeTypedInputOfFocus()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* date = dynamic_cast<DatePickerEdit*>(w)) {
            date->TakeTypedInput();
            return;
        }
        if (w->isWindow())
            return;
    }
}

bool CreateDatePicker(int control, int x, int y, int w, int h, DateValue date, int flags)
{
    return AddControl(control, ControlKind::DatePicker, x, y, w, h, flags, [&](QWidget* parent, int window) {
        auto* edit = new DatePickerEdit(parent);
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1900, 1, 1));
        edit->setLocale(GermanLocale());
        edit->setDate(date == InvalidDate ? WallClock().date() : ToQDate(date));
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
        cal->setSelectedDate(date == InvalidDate ? WallClock().date() : ToQDate(date));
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

} // namespace platform::ui
