// Layout checks that hold for every window (see layout_checks.h).
#include "tests/support/ui/layout_checks.h"

#include "platform/ui/ui.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>
#include <vector>

namespace scenario {

namespace ui = platform::ui;

namespace {

// A shown control with the number and kind the ui layer gives for it, so that a fault can name it
// and its caption check can be picked by kind without asking the ui layer again.
struct Placed {
    int number;
    ui::ControlKind kind;
    QWidget* widget;
};

QString Name(int number)
{
    return QStringLiteral("control ") + QString::number(number);
}

// Writes a rectangle as "(x, y, w x h)": QRect(10, 20, 80, 24) becomes "(10, 20, 80 x 24)".
QString RectText(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString SizeText(const QSize& s)
{
    return QStringLiteral("%1 x %2").arg(s.width()).arg(s.height());
}

// Only these two kinds may hold other controls of the same parent; LayoutFaults lets an overlap
// pass only when the frame's rectangle contains the other one whole.
bool IsFrame(ui::ControlKind kind)
{
    return kind == ui::ControlKind::GroupBox || kind == ui::ControlKind::Container;
}

// Wrapped text of a label (or of a button's wrapping caption) in `area`.
void CheckWrappedText(const QString& who, const QString& text, const QFont& font, const QRect& area,
                      Qt::Alignment alignment, QStringList* faults)
{
    if (text.isEmpty())
        return;
    const QFontMetrics metrics(font);
    // The height of 1 << 20 leaves the wrap free to take as many lines as it needs, so the result
    // is the true wrapped size at the area's width; a single word wider than the area still makes
    // it wider, which counts as a fault.
    const QRect needed = metrics.boundingRect(QRect(0, 0, area.width(), 1 << 20),
                                              static_cast<int>(alignment | Qt::TextWordWrap), text);
    if (needed.width() > area.width() || needed.height() > area.height())
        faults->append(who + QStringLiteral(": caption needs ") + SizeText(needed.size())
                       + QStringLiteral(", has ") + SizeText(area.size()));
}

void CheckLabel(const QString& who, const QLabel* label, QStringList* faults)
{
    if (label->text().isEmpty())
        return;
    // contentsRect already leaves out the label's frame and margins.
    QRect area = label->contentsRect();
    // The indent QLabel takes on its own when it has a frame and no indent was set.
    const int indent = label->indent() >= 0 ? label->indent()
                       : label->frameWidth() > 0 ? QFontMetrics(label->font()).horizontalAdvance(QLatin1Char('x')) / 2
                                                 : 0;
    // The indent narrows only the side the text is aligned to; centred text keeps the whole width.
    const Qt::Alignment alignment = label->alignment();
    if (alignment & Qt::AlignLeft)
        area.setLeft(area.left() + indent);
    else if (alignment & Qt::AlignRight)
        area.setRight(area.right() - indent);
    // Only the horizontal alignment is passed, since the vertical one moves the text without
    // changing the room it needs.
    if (label->wordWrap()) {
        CheckWrappedText(who, label->text(), label->font(), area, alignment & Qt::AlignHorizontal_Mask, faults);
        return;
    }
    // Flags 0 measure without wrapping, so the text's own line breaks alone decide how many lines
    // it needs.
    const QSize needed = QFontMetrics(label->font()).size(0, label->text());
    if (needed.width() > area.width() || needed.height() > area.height())
        faults->append(who + QStringLiteral(": caption needs ") + SizeText(needed)
                       + QStringLiteral(", has ") + SizeText(area.size()));
}

// The one-line text of a push button, check box or option button in the
// area that the style leaves for it.
void CheckButtonText(const QString& who, QAbstractButton* button, QStyle::SubElement contents,
                     QStringList* faults)
{
    if (button->text().isEmpty())
        return;
    // The style works out the text area from an option filled from the button the way a painted
    // button is, so the area matches what is drawn.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QRect area = button->style()->subElementRect(contents, &option, button);
    // A box's text may use the whole height beside its indicator.
    if (contents != QStyle::SE_PushButtonContents) {
        area.setTop(0);
        area.setBottom(button->height() - 1);
    }
    // With TextShowMnemonic an '&' that marks a shortcut is not measured as a character.
    const QSize needed = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
    if (needed.width() > area.width() || needed.height() > area.height())
        faults->append(who + QStringLiteral(": caption needs ") + SizeText(needed)
                       + QStringLiteral(", has ") + SizeText(area.size()));
}

// A widget whose class does not match its kind fails the qobject_cast and gets no caption check;
// kinds without a caption fall through to default.
void CheckCaption(const Placed& c, QStringList* faults)
{
    const QString who = Name(c.number);
    switch (c.kind) {
    case ui::ControlKind::Label:
        if (auto* label = qobject_cast<QLabel*>(c.widget))
            CheckLabel(who, label, faults);
        break;
    case ui::ControlKind::Button:
        if (auto* button = qobject_cast<QPushButton*>(c.widget)) {
            // A multi-line button shows its caption in a wrapping label of its own.
            auto* caption = button->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            // A layout together with a direct QLabel child marks the wrapping caption; its room is
            // the button's rectangle less the layout's margins.
            if (caption && button->layout()) {
                const QRect area = button->rect().marginsRemoved(button->layout()->contentsMargins());
                CheckWrappedText(who, caption->text(), caption->font(), area,
                                 caption->alignment() & Qt::AlignHorizontal_Mask, faults);
            } else {
                CheckButtonText(who, button, QStyle::SE_PushButtonContents, faults);
            }
        }
        break;
    case ui::ControlKind::CheckBox:
        if (auto* box = qobject_cast<QCheckBox*>(c.widget))
            CheckButtonText(who, box, QStyle::SE_CheckBoxContents, faults);
        break;
    case ui::ControlKind::OptionButton:
        if (auto* option = qobject_cast<QRadioButton*>(c.widget))
            CheckButtonText(who, option, QStyle::SE_RadioButtonContents, faults);
        break;
    case ui::ControlKind::GroupBox:
        if (auto* group = qobject_cast<QGroupBox*>(c.widget); group && !group->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            // Asking for the label and the frame makes the style place the title as it does when
            // it paints the box; only that the title lies inside the box is checked, not its
            // length.
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            option.textAlignment = group->alignment();
            const QRect title =
                group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
            if (!group->rect().contains(title))
                faults->append(who + QStringLiteral(": title ") + RectText(title)
                               + QStringLiteral(" leaves the box ") + RectText(group->rect()));
        }
        break;
    default:
        break;
    }
}

} // namespace

QStringList ListColumnFaults(int window, int control)
{
    QStringList faults;
    auto* view = qobject_cast<QTableView*>(ui::ControlWidgetIn(window, control));
    if (!view) {
        faults.append(Name(control) + QStringLiteral(" is no report list"));
        return faults;
    }
    QHeaderView* header = view->horizontalHeader();
    // The viewport is the part the columns are drawn in. sectionPosition ignores scrolling, so a
    // column that only a scroll brings into view is a fault too: viewport 400, column at 320 with
    // width 100 ends at 420, past 400.
    const int visible = view->viewport()->width();
    const QFontMetrics metrics(header->font());
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const QString title = view->model()->headerData(column, Qt::Horizontal).toString();
        const int left = header->sectionPosition(column);
        const int width = header->sectionSize(column);
        if (left + width > visible)
            faults.append(Name(control) + QStringLiteral(" column \"") + title + QStringLiteral("\" ends at ")
                          + QString::number(left + width) + QStringLiteral(", the list shows ")
                          + QString::number(visible));
        // The title with the room the header's style takes around it.
        const int needed = metrics.horizontalAdvance(title) + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
        // For example, a title 60 pixels wide with a header margin of 4 needs 68, so a column of
        // 64 gives a fault.
        if (needed > width)
            faults.append(Name(control) + QStringLiteral(" column \"") + title + QStringLiteral("\" needs ")
                          + QString::number(needed) + QStringLiteral(" of ") + QString::number(width));
    }
    return faults;
}

QStringList LayoutFaults(int window)
{
    QStringList faults;
    if (!ui::WindowExists(window)) {
        faults.append(QStringLiteral("window ") + QString::number(window) + QStringLiteral(" is not open"));
        return faults;
    }
    // Controls are gathered first so that the pair check below sees each shown control once.
    // isHidden is true only for a widget hidden itself, so controls inside a hidden parent (a
    // window not yet shown, another tab page) are still checked.
    std::vector<Placed> shown;
    for (const ui::ControlInfo& info : ui::ControlsOfWindow(window)) {
        QWidget* widget = ui::ControlWidgetIn(window, info.number);
        if (widget && !widget->isHidden())
            shown.push_back({info.number, info.kind, widget});
    }
    for (const Placed& c : shown) {
        const QWidget* parent = c.widget->parentWidget();
        // geometry() is in the parent's coordinates and the parent's rect() starts at 0, 0, so the
        // two compare directly; a control with no parent widget skips this check.
        if (parent && !parent->rect().contains(c.widget->geometry()))
            faults.append(Name(c.number) + QStringLiteral(" ") + RectText(c.widget->geometry())
                          + QStringLiteral(" leaves its parent ") + RectText(parent->rect()));
        CheckCaption(c, &faults);
    }
    // Each pair once, j after i. Only siblings are compared, since the geometries of different
    // parents are in different coordinates.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const Placed& a = shown[i];
            const Placed& b = shown[j];
            if (a.widget->parentWidget() != b.widget->parentWidget())
                continue;
            const QRect ra = a.widget->geometry();
            const QRect rb = b.widget->geometry();
            // QRect::intersects counts shared pixels only, so controls that merely touch edges do
            // not overlap.
            if (!ra.intersects(rb))
                continue;
            // A frame and what lies in it.
            if ((IsFrame(a.kind) && ra.contains(rb)) || (IsFrame(b.kind) && rb.contains(ra)))
                continue;
            faults.append(Name(a.number) + QStringLiteral(" ") + RectText(ra) + QStringLiteral(" overlaps ")
                          + Name(b.number) + QStringLiteral(" ") + RectText(rb));
        }
    }
    return faults;
}

QRect ControlRect(int control)
{
    namespace ui = platform::ui;
    // Left, top, width and height come from the ui layer for the control number alone, not from a
    // widget.
    return QRect(ui::ControlLeft(control), ui::ControlTop(control), ui::ControlWidth(control), ui::ControlHeight(control));
}

bool ControlsOverlap(int a, int b)
{
    // Each rectangle loses its last column and row first, so a one-pixel overlap is let pass: A at
    // x 0 and width 10 against B at x 9 is no overlap, B at x 8 is.
    return ControlRect(a).adjusted(0, 0, -1, -1).intersects(ControlRect(b).adjusted(0, 0, -1, -1));
}

} // namespace scenario
