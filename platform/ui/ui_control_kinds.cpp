// The table of operations per control kind: how each kind shows and gives
// back its text, state, attributes, picture and colours.
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui_control_internal.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstddef>
#include <iterator>

namespace platform::ui::detail {

// ---------------------------------------------------------------------------
// Captions

namespace {

// Object name that marks the wrapping caption label, so that WrappingCaption finds the label
// AddWrappingCaption made and no other.
const QString kCaptionName = QStringLiteral("vendranaCaption");

QLabel* WrappingCaption(QAbstractButton* button)
{
    // Only direct children are searched, so a label nested deeper inside the button is never taken
    // for the caption. A button without a caption label gives null.
    return button->findChild<QLabel*>(kCaptionName, Qt::FindDirectChildrenOnly);
}

QString RawText(QWidget* widget, const QString& shown)
{
    // Reads the property that SetRawText stores. A widget whose text was never set that way falls
    // back to the shown text, so getters return the text as given rather than as displayed.
    QVariant raw = widget->property("rawText");
    return raw.isValid() ? raw.toString() : shown;
}

} // namespace

// A centred word-wrapping label inside the button, drawn in the button's
// text colour and transparent for the mouse.
void AddWrappingCaption(QPushButton* button)
{
    auto* caption = new QLabel(button);
    caption->setObjectName(kCaptionName);
    caption->setTextFormat(Qt::PlainText);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    // ButtonText is also the front role in the Button row of the table, so setting a button's
    // front colour recolours its wrapped caption as well.
    caption->setForegroundRole(QPalette::ButtonText);
    // Mouse presses pass through the label to the button beneath it, so clicking on the caption
    // still clicks the button.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setFocusPolicy(Qt::NoFocus);
    // The layout belongs to the button and stretches the label over it, less margins of 4 at the
    // sides and 2 at top and bottom.
    auto* layout = new QVBoxLayout(button);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(caption);
}

void SetButtonCaption(QAbstractButton* button, const QString& shown)
{
    // With a wrapping caption the button's own text is left untouched, so only the label shows the
    // caption.
    if (QLabel* caption = WrappingCaption(button))
        caption->setText(shown);
    else
        button->setText(shown);
}

void SetRawText(QWidget* widget, const QString& text) { widget->setProperty("rawText", text); }

namespace {

// Date controls show and take dates day first.
const QString kShortDayMask = QStringLiteral("%dd.%mm.%yy");

// Ranged controls (progress bar, spin, track bar) share minimum and maximum.
template <typename Ranged>
void SetRange(QWidget* widget, int attribute, int value)
{
    // The cast is unchecked: each table row pairs a template instance with the class its kind's
    // widget has. Attributes other than minimum and maximum are ignored.
    auto* ranged = static_cast<Ranged*>(widget);
    if (attribute == AttributeMinimum)
        ranged->setMinimum(value);
    else if (attribute == AttributeMaximum)
        ranged->setMaximum(value);
}

template <typename Ranged>
int Range(QWidget* widget, int attribute)
{
    auto* ranged = static_cast<Ranged*>(widget);
    return attribute == AttributeMinimum ? ranged->minimum() : ranged->maximum();
}

template <typename Ranged>
void SetValue(QWidget* widget, std::int64_t state)
{
    // The 64-bit state is narrowed to int before it reaches the widget.
    static_cast<Ranged*>(widget)->setValue(static_cast<int>(state));
}

template <typename Ranged>
std::int64_t Value(QWidget* widget)
{
    return static_cast<Ranged*>(widget)->value();
}

// ---------------------------------------------------------------------------
// Labels, buttons, check boxes, option buttons, group boxes

void SetLabelText(QWidget* widget, const QString& text)
{
    // The label shows DisplayText's form of the text, while the given text is stored raw, so
    // LabelText returns exactly what was set.
    static_cast<QLabel*>(widget)->setText(DisplayText(text));
    SetRawText(widget, text);
}

QString LabelText(QWidget* widget) { return RawText(widget, static_cast<QLabel*>(widget)->text()); }

void SetButtonText(QWidget* widget, const QString& text)
{
    // SetButtonCaption puts the shown text into the wrapping label when the button has one, and
    // otherwise into the button itself.
    SetButtonCaption(static_cast<QAbstractButton*>(widget), DisplayText(text));
    SetRawText(widget, text);
}

// Check boxes and option buttons never wrap their caption into a label.
void SetCheckText(QWidget* widget, const QString& text)
{
    static_cast<QAbstractButton*>(widget)->setText(DisplayText(text));
    SetRawText(widget, text);
}

QString ButtonText(QWidget* widget) { return RawText(widget, static_cast<QAbstractButton*>(widget)->text()); }

// An image button shows no caption; the text is only kept.
void SetImageButtonText(QWidget* widget, const QString& text) { SetRawText(widget, text); }
// With no shown text to fall back on, an image button whose text was never set gives an empty
// string.
QString ImageButtonText(QWidget* widget) { return RawText(widget, QString()); }

void SetGroupBoxText(QWidget* widget, const QString& text)
{
    static_cast<QGroupBox*>(widget)->setTitle(DisplayText(text));
    SetRawText(widget, text);
}

QString GroupBoxText(QWidget* widget) { return RawText(widget, static_cast<QGroupBox*>(widget)->title()); }

// Push buttons and image buttons: toggle state.
void SetPressed(QWidget* widget, std::int64_t state) { static_cast<QPushButton*>(widget)->setChecked(state != 0); }
// Reads back only 1 or 0. SetPressed presses for any non-zero state, so a state of 5 comes back as
// 1.
std::int64_t Checked(QWidget* widget) { return static_cast<QAbstractButton*>(widget)->isChecked() ? 1 : 0; }

void SetCheckState(QWidget* widget, std::int64_t state)
{
    // 1 checks the box, 2 marks it partly checked, and every other value unchecks it, so 0, 3 and
    // -1 all clear the box.
    static_cast<QCheckBox*>(widget)->setCheckState(state == 1 ? Qt::Checked
                                                              : (state == 2 ? Qt::PartiallyChecked : Qt::Unchecked));
}

std::int64_t CheckState(QWidget* widget)
{
    Qt::CheckState s = static_cast<QCheckBox*>(widget)->checkState();
    // The inverse of SetCheckState's mapping, so states 0, 1 and 2 read back as they were set.
    return s == Qt::Checked ? 1 : (s == Qt::PartiallyChecked ? 2 : 0);
}

// Clearing the selected option of a group leaves the group without one.
void SetOptionState(QWidget* widget, std::int64_t state)
{
    auto* option = static_cast<QRadioButton*>(widget);
    if (state != 0) {
        option->setChecked(true);
    } else if (QButtonGroup* group = option->group()) {
        // An exclusive group will not let its checked button be unchecked. Exclusivity is lifted
        // for the change and then restored to what it was.
        bool exclusive = group->exclusive();
        group->setExclusive(false);
        option->setChecked(false);
        group->setExclusive(exclusive);
    } else {
        option->setChecked(false);
    }
}

void ShowButtonPicture(QWidget* widget, int picture)
{
    auto* button = static_cast<QPushButton*>(widget);
    // PicturePixmap gives a null pixmap for -1 or an unknown number, and in that case the icon is
    // cleared.
    QPixmap pixmap = PicturePixmap(picture);
    button->setIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
    // The icon size follows the picture only when there is one, so clearing the picture keeps the
    // previous size.
    if (!pixmap.isNull())
        button->setIconSize(pixmap.size());
    // The number shown is kept in the picture property, or -1 when nothing is shown. Asking for an
    // unknown picture 7 stores -1.
    button->setProperty("picture", pixmap.isNull() ? -1 : picture);
}

// ---------------------------------------------------------------------------
// Text fields and editors

void SetFieldText(QWidget* widget, const QString& text) { static_cast<QLineEdit*>(widget)->setText(text); }
QString FieldText(QWidget* widget) { return static_cast<QLineEdit*>(widget)->text(); }

void SetFieldAttribute(QWidget* widget, int attribute, int value)
{
    // A length of 0 or less sets 32767, QLineEdit's default maximum, and FieldAttribute then reads
    // 32767 rather than the value given.
    if (attribute == FieldMaximumLength)
        static_cast<QLineEdit*>(widget)->setMaxLength(value > 0 ? value : 32767);
}

int FieldAttribute(QWidget* widget, int attribute)
{
    // Any other attribute reads 0.
    return attribute == FieldMaximumLength ? static_cast<QLineEdit*>(widget)->maxLength() : 0;
}

void SetEditorText(QWidget* widget, const QString& text)
{
    // Unlike labels and buttons, an editor keeps no raw text, so EditorText gives the document's
    // text as shown, not as it was set.
    static_cast<QPlainTextEdit*>(widget)->setPlainText(DisplayText(text));
}

// Lines come back separated by CR LF.
QString EditorText(QWidget* widget)
{
    QString text = static_cast<QPlainTextEdit*>(widget)->toPlainText();
    // The document separates lines with LF only, and each LF becomes CR LF, so "a\nb" comes back
    // as "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// ---------------------------------------------------------------------------
// Combo boxes, list boxes, report lists, tab panels

// An editable combo box takes any text; a fixed one chooses the entry with
// exactly that text and stays as it is when there is none.
void SetComboText(QWidget* widget, const QString& text)
{
    auto* combo = static_cast<QComboBox*>(widget);
    if (combo->isEditable()) {
        combo->setEditText(text);
    } else {
        // findText gives the first entry with exactly this text, or -1. With entries "A" and "B",
        // the text "C" leaves the choice as it is.
        int index = combo->findText(text, Qt::MatchExactly);
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
}

QString ComboText(QWidget* widget) { return static_cast<QComboBox*>(widget)->currentText(); }

void SetComboState(QWidget* widget, std::int64_t state)
{
    // Any negative state becomes -1, which leaves the combo box without a current entry, so -5
    // acts like -1.
    static_cast<QComboBox*>(widget)->setCurrentIndex(state < 0 ? -1 : static_cast<int>(state));
}

std::int64_t ComboState(QWidget* widget) { return static_cast<QComboBox*>(widget)->currentIndex(); }

QString ListBoxText(QWidget* widget)
{
    QListWidgetItem* item = static_cast<QListWidget*>(widget)->currentItem();
    // The current item counts only while it is selected, so a list whose current row is not
    // selected gives empty text.
    return item && item->isSelected() ? item->text() : QString();
}

void SetListBoxState(QWidget* widget, std::int64_t state)
{
    auto* list = static_cast<QListWidget*>(widget);
    // A row out of range clears both the selection and the current row, so ListBoxState then reads
    // -1. For example, state 4 in a list of 4 entries does this.
    if (state < 0 || state >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
    } else {
        // ClearAndSelect makes the new row the only selected one.
        list->setCurrentRow(static_cast<int>(state), QItemSelectionModel::ClearAndSelect);
    }
}

// The current entry when it is selected, else the first selected one.
std::int64_t ListBoxState(QWidget* widget)
{
    auto* list = static_cast<QListWidget*>(widget);
    const auto selected = list->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    // A selected current row wins. With rows 2 and 5 selected and row 5 current, the result is 5.
    // With row 3 current but unselected, it is the first row in the selection model's list.
    if (list->currentItem() && list->currentItem()->isSelected())
        return list->currentRow();
    return selected.first().row();
}

void SetReportListAttribute(QWidget* widget, int attribute, int value)
{
    // Row height is the only attribute set here. The ReportList row has no attribute getter, so
    // every attribute reads 0.
    if (attribute == ListRowHeight)
        SetReportListRowHeight(widget, value);
}

// The title of the current page.
void SetTabText(QWidget* widget, const QString& text)
{
    auto* tabs = static_cast<QTabWidget*>(widget);
    // An empty panel has current index -1. It ignores the text, and TabText gives an empty string
    // for it.
    if (tabs->currentIndex() >= 0)
        tabs->setTabText(tabs->currentIndex(), text);
}

QString TabText(QWidget* widget)
{
    auto* tabs = static_cast<QTabWidget*>(widget);
    return tabs->currentIndex() >= 0 ? tabs->tabText(tabs->currentIndex()) : QString();
}

void SetTabState(QWidget* widget, std::int64_t state)
{
    static_cast<QTabWidget*>(widget)->setCurrentIndex(static_cast<int>(state));
}

std::int64_t TabState(QWidget* widget) { return static_cast<QTabWidget*>(widget)->currentIndex(); }

// ---------------------------------------------------------------------------
// Date pickers and calendars (texts "dd.mm.yyyy"; "dd.mm.yy" is read too).
// A text or value that names no date leaves the control as it is.

void SetDatePickerText(QWidget* widget, const QString& text)
{
    // DayMask is tried first, and the short mask only when that parse gives InvalidDate. If both
    // fail, the date stays as it was.
    DateValue date = platform::ParseDateTime(platform::DayMask, text);
    if (date == InvalidDate)
        date = platform::ParseDateTime(kShortDayMask, text);
    if (date != InvalidDate)
        static_cast<QDateEdit*>(widget)->setDate(ToQDate(date));
}

QString DatePickerText(QWidget* widget)
{
    // The date is always formatted with DayMask, so a date set from a short-year text comes back
    // in DayMask's form.
    return platform::FormatDateTime(platform::DayMask, FromQDate(static_cast<QDateEdit*>(widget)->date()));
}

void SetDatePickerState(QWidget* widget, std::int64_t state)
{
    // InvalidDate is ignored rather than converted and passed to the widget.
    if (state != InvalidDate)
        static_cast<QDateEdit*>(widget)->setDate(ToQDate(state));
}

std::int64_t DatePickerState(QWidget* widget) { return FromQDate(static_cast<QDateEdit*>(widget)->date()); }

QString CalendarText(QWidget* widget)
{
    // The Calendar row has no setText, so a calendar's date is set only through its state.
    return platform::FormatDateTime(platform::DayMask, FromQDate(static_cast<QCalendarWidget*>(widget)->selectedDate()));
}

void SetCalendarState(QWidget* widget, std::int64_t state)
{
    if (state != InvalidDate)
        static_cast<QCalendarWidget*>(widget)->setSelectedDate(ToQDate(state));
}

std::int64_t CalendarState(QWidget* widget)
{
    return FromQDate(static_cast<QCalendarWidget*>(widget)->selectedDate());
}

// ---------------------------------------------------------------------------
// Spins (the text is the number), image boxes

void SetSpinText(QWidget* widget, const QString& text) { static_cast<QSpinBox*>(widget)->setValue(text.trimmed().toInt()); }
QString SpinText(QWidget* widget) { return QString::number(static_cast<QSpinBox*>(widget)->value()); }

void ShowImageBoxPicture(QWidget* widget, int picture)
{
    auto* label = static_cast<QLabel*>(widget);
    QPixmap pixmap = PicturePixmap(picture);
    // Same convention as for buttons: when there is no picture, the label is cleared and -1 is
    // recorded.
    if (pixmap.isNull())
        label->clear();
    else
        label->setPixmap(pixmap);
    label->setProperty("picture", pixmap.isNull() ? -1 : picture);
}

// The state is the picture number, so setting the state shows that picture.
void SetImageBoxState(QWidget* widget, std::int64_t state) { ShowImageBoxPicture(widget, static_cast<int>(state)); }
// Before any picture is shown the property is unset, and it reads as 0 rather than -1.
std::int64_t ImageBoxState(QWidget* widget) { return widget->property("picture").toInt(); }

// ---------------------------------------------------------------------------
// The table, one row per ControlKind in the order of the enumeration.

using K = ControlKind;
using P = QPalette;

// Each row names only what its kind has, and omitted members keep the ControlKindOps defaults, so
// TrackBar is coloured through WindowText and Window. ComboBox fills both role sets. Designated
// members must appear in the struct's declaration order.
constexpr ControlKindOps kKinds[] = {
    {.kind = K::None},
    {.kind = K::Label,
     .setText = SetLabelText,
     .text = LabelText,
     .fillsBackgroundWhenColoured = true},
    {.kind = K::TextField,
     .setText = SetFieldText,
     .text = FieldText,
     .setAttribute = SetFieldAttribute,
     .attribute = FieldAttribute,
     .frontRole = P::Text,
     .backRole = P::Base},
    {.kind = K::TextEditor, .setText = SetEditorText, .text = EditorText, .frontRole = P::Text, .backRole = P::Base},
    {.kind = K::Button,
     .setText = SetButtonText,
     .text = ButtonText,
     .setState = SetPressed,
     .state = Checked,
     .setPicture = ShowButtonPicture,
     .frontRole = P::ButtonText,
     .backRole = P::Button},
    {.kind = K::ImageButton,
     .setText = SetImageButtonText,
     .text = ImageButtonText,
     .setState = SetPressed,
     .state = Checked,
     .setPicture = ShowButtonPicture,
     .frontRole = P::ButtonText,
     .backRole = P::Button},
    {.kind = K::CheckBox,
     .setText = SetCheckText,
     .text = ButtonText,
     .setState = SetCheckState,
     .state = CheckState,
     .fillsBackgroundWhenColoured = true},
    {.kind = K::OptionButton,
     .setText = SetCheckText,
     .text = ButtonText,
     .setState = SetOptionState,
     .state = Checked,
     .fillsBackgroundWhenColoured = true},
    {.kind = K::GroupBox, .setText = SetGroupBoxText, .text = GroupBoxText, .fillsBackgroundWhenColoured = true},
    {.kind = K::Container, .fillsBackgroundWhenColoured = true},
    {.kind = K::TabPanel, .setText = SetTabText, .text = TabText, .setState = SetTabState, .state = TabState},
    {.kind = K::ComboBox,
     .setText = SetComboText,
     .text = ComboText,
     .setState = SetComboState,
     .state = ComboState,
     .frontRole = P::Text,
     .backRole = P::Base,
     .secondFrontRole = P::ButtonText,
     .secondBackRole = P::Button},
    {.kind = K::ReportList,
     .text = ReportListText,
     .setState = SetReportListState,
     .state = ReportListState,
     .setAttribute = SetReportListAttribute,
     .frontRole = P::Text,
     .backRole = P::Base,
     .coloursApplied = ApplyListColours},
    {.kind = K::ListBox,
     .text = ListBoxText,
     .setState = SetListBoxState,
     .state = ListBoxState,
     .frontRole = P::Text,
     .backRole = P::Base,
     .coloursApplied = ApplyListColours},
    {.kind = K::DatePicker,
     .setText = SetDatePickerText,
     .text = DatePickerText,
     .setState = SetDatePickerState,
     .state = DatePickerState,
     .frontRole = P::Text,
     .backRole = P::Base},
    {.kind = K::Calendar,
     .text = CalendarText,
     .setState = SetCalendarState,
     .state = CalendarState,
     .frontRole = P::Text,
     .backRole = P::Base},
    {.kind = K::Spin,
     .setText = SetSpinText,
     .text = SpinText,
     .setState = SetValue<QSpinBox>,
     .state = Value<QSpinBox>,
     .setAttribute = SetRange<QSpinBox>,
     .attribute = Range<QSpinBox>,
     .frontRole = P::Text,
     .backRole = P::Base},
    {.kind = K::ProgressBar,
     .setState = SetValue<QProgressBar>,
     .state = Value<QProgressBar>,
     .setAttribute = SetRange<QProgressBar>,
     .attribute = Range<QProgressBar>,
     .frontRole = P::Highlight,
     .backRole = P::Base},
    {.kind = K::TrackBar,
     .setState = SetValue<QSlider>,
     .state = Value<QSlider>,
     .setAttribute = SetRange<QSlider>,
     .attribute = Range<QSlider>},
    {.kind = K::ImageBox,
     .setState = SetImageBoxState,
     .state = ImageBoxState,
     .setPicture = ShowImageBoxPicture,
     .fillsBackgroundWhenColoured = true},
};

constexpr bool RowsFollowTheEnumeration()
{
    // Evaluated at compile time: each row's kind, taken as a number, must equal the row's index,
    // so a row inserted or moved out of order stops the build.
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i)
            return false;
    return true;
}

// Together with the size check below, this gives each kind from None to ImageBox exactly one row,
// which lets OpsOf index the table by kind directly.
static_assert(RowsFollowTheEnumeration(), "kKinds has one row per ControlKind, in the enumeration's order");
// ImageBox is the last kind of the enumeration.
static_assert(std::size(kKinds) == static_cast<std::size_t>(ControlKind::ImageBox) + 1,
              "every ControlKind has a row in kKinds");

} // namespace

const ControlKindOps& OpsOf(ControlKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A value past the table gets the None row, whose operations are all null, so generic
    // operations on it do nothing and read defaults. A kind value of 99 gives kKinds[0], and so
    // does a negative value, which becomes a huge size_t.
    return index < std::size(kKinds) ? kKinds[index] : kKinds[0];
}

} // namespace platform::ui::detail
