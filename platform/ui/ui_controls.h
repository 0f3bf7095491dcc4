#pragma once
// Numbered controls: creation, the generic operations, combo boxes, list
// boxes, tab panels, text editors, the colour kit and fonts.
//
// Control numbers belong to their window: two open windows may both have a
// control 20. New controls go into the control target window (see
// SetControlTargetWindow), into the container or tab page opened with
// OpenControlList when one is open. Creating a control under a number that
// the target window already holds replaces the old control.
//
// Which window an operation on control n means:
//   1. the control target window, when it has a control n;
//   2. else the window in front (ForegroundWindowNumber), when it has one;
//   3. else the most recently created open window that has one.
// Operations on a control that does not exist do nothing and return 0, -1
// or an empty text. To address a control of a given window explicitly, set
// the target window first (SetControlTargetWindow returns the previous one)
// or use ControlWidgetIn.
//
// Texts: "\n\r" (LF CR, the system's message line break) and "\r\n" show as
// one line break in labels, buttons, check boxes and editors.
//
// Changing a control from code (SetControlText, SetControlState, entries,
// rows) never queues an event; only the user's actions do (see ui_events.h).
#include "platform/time/datetime.h"
#include "platform/ui/ui_types.h"

#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace platform::ui {

// ---------------------------------------------------------------------------
// Control target window and container lists

// The window that receives new controls; returns the previous target
// (-1 when none). CreateNumberedWindow makes the new window the target.
// Also closes any open container lists.
int SetControlTargetWindow(int window);
int ControlTargetWindow();

// Makes `window` the control target while the scope lives. At its end the
// target goes back to the window before (Always), or only when that window
// is still open (WhenOpen; otherwise `window` stays the target).
class ControlTargetScope {
public:
    enum class Restore { Always, WhenOpen };
    explicit ControlTargetScope(int window, Restore restore = Restore::Always);
    ~ControlTargetScope();
    ControlTargetScope(const ControlTargetScope&) = delete;
    ControlTargetScope& operator=(const ControlTargetScope&) = delete;

private:
    int previous_;
    Restore restore_;
};

// New controls go into container / group box / tab panel `control` of the
// target window (for a tab panel: into page `tabPage`, counted from 0) until
// CloseControlList. Lists nest. Returns false when there is no such control.
bool OpenControlList(int control, int tabPage = -1);
void CloseControlList();
// Closes the innermost open container list (container, group box or tab
// panel): the controls made next go into the one around it.
inline void EndControlGroup() { CloseControlList(); }

// The controls of page `page` of tab panel `panel` in the target window are
// made by `build` when the page is first shown or when one of `controls` is
// first asked for by its number, whichever comes first (at once when the page
// is shown already): a window whose pages are not all looked at opens without
// building them. `build` runs with the window as the target and the page open
// for new controls. The controls are not among ControlsOfWindow until then.
void BuildTabPageWhenShown(int panel, int page, const QList<int>& controls, std::function<void()> build);

// ---------------------------------------------------------------------------
// Creation (x, y, w, h in pixels of the window's client area, or of the
// open container / tab page). Each returns false when there is no target
// window.
bool CreateLabel(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// One-line text field (FieldReadOnly, FieldPassword, FieldUpperCase ...).
bool CreateTextField(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// Multi-line text field without length limit (EditorReadOnly, EditorWordWrap).
bool CreateTextEditor(int control, int x, int y, int w, int h, int flags = 0);
bool CreateButton(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// Button showing picture `picture` (LoadPicture number, -1 none); the caption
// under it is a separate label made by the caller.
bool CreateImageButton(int control, int x, int y, int w, int h, int picture, int flags = 0);
bool CreateCheckBox(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// Option buttons made one after the other in the same parent form one group
// (only one of them is selected); any other control made in between starts a
// new group.
bool CreateOptionButton(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// A group box or container made under NoControlNumber (-1) gets a number of
// its own below -1 and is opened as the innermost control list at once: the
// controls made next go into it until EndControlGroup.
inline constexpr int NoControlNumber = -1;
// Frame with an optional caption (GroupFlatBorder). Can take controls via OpenControlList.
bool CreateGroupBox(int control, int x, int y, int w, int h, const QString& text, int flags = 0);
// Plain panel (ContainerFlatBorder, ContainerBorderless, ...); use OpenControlList to fill it.
bool CreateContainer(int control, int x, int y, int w, int h, int flags = 0);
// Tab panel; add pages with AddTabPage, fill them with OpenControlList(control, page).
bool CreateTabPanel(int control, int x, int y, int w, int h, int flags = 0);
// Drop-down list (ComboEditable, ComboScrollsText, ComboSorted). h is the
// height of the closed box.
bool CreateComboBox(int control, int x, int y, int w, int h, int flags = 0);
// Report list (list view in report mode); add columns with AddListColumn (ui_lists.h).
bool CreateReportList(int control, int x, int y, int w, int h, int flags = 0);
// Simple list box of one-line entries (entries as for combo boxes).
bool CreateListBox(int control, int x, int y, int w, int h, int flags = 0);
// Date picker showing "dd.mm.yyyy" always; state = date value (platform/time).
// `date` -1 = today.
bool CreateDatePicker(int control, int x, int y, int w, int h, DateValue date = -1, int flags = 0);
// Month calendar; state = date value.
bool CreateCalendar(int control, int x, int y, int w, int h, DateValue date = -1, int flags = 0);
// Up-down field with a number from minimum to maximum; state = value.
bool CreateSpin(int control, int x, int y, int w, int h, int minimum, int maximum, int flags = 0);
bool CreateProgressBar(int control, int x, int y, int w, int h, int minimum, int maximum, int flags = 0);
bool CreateTrackBar(int control, int x, int y, int w, int h, int minimum, int maximum, int flags = 0);
// Picture box showing picture `picture` (-1 none) at its own size, top left (ImageSunkenBorder).
bool CreateImageBox(int control, int x, int y, int w, int h, int picture, int flags = 0);

// ---------------------------------------------------------------------------
// Generic control operations

bool ControlExists(int control);                  // in any open window
bool ControlExistsIn(int window, int control);    // in that window
int WindowOfControl(int control);                 // the window the rules above choose, -1 none
ControlKind ControlKindOf(int control);
QList<ControlInfo> ControlsOfWindow(int window);   // ascending by number
QWidget* ControlWidget(int control);               // the control's widget, nullptr when none
QWidget* ControlWidgetIn(int window, int control);
// Number of the control that a widget (or one of its parents) is, -1 none.
int ControlNumberOfWidget(const QWidget* widget);

// Text of a text field, editor, label, button, check box, option button,
// group box, combo box (the edit text or the chosen entry), date picker
// ("dd.mm.yyyy"), spin (the number), report list / list box (the first
// cell / entry of the selected row, empty when none), tab panel (title of
// the current page). Setting it from code raises no event.
void SetControlText(int control, const QString& text);
QString ControlText(int control);

// Kind-specific state:
//   report list, list box, combo box: selected row / entry, -1 none (setting
//     -1 clears the selection; setting a row selects only that row);
//   check box, option button, toggle button: 1 checked, 0 not;
//   tab panel: index of the current page;
//   date picker, calendar: the date value (platform/time), -1 none;
//   progress bar, spin, track bar: the value;
//   image box, image button: the picture number shown (-1 none).
void SetControlState(int control, std::int64_t state);
std::int64_t ControlState(int control);

// Attributes: ProgressMinimum/Maximum, SpinMinimum/Maximum,
// TrackMinimum/Maximum, FieldMaximumLength, ListRowHeight.
void SetControlAttribute(int control, int attribute, int value);
int ControlAttribute(int control, int attribute);

void SetControlDisabled(int control, bool disabled);
bool ControlDisabled(int control);
void SetControlHidden(int control, bool hidden);
bool ControlHidden(int control);
// Makes a text field / editor / combo edit part read-only or writable again.
void SetControlReadOnly(int control, bool readOnly);

// Gives the focus to the control (and activates its window). A field that
// loses the focus through this queues its focus-lost event as it would for
// the user. A one-line field (or a combo box's edit part) gets its whole
// text selected, as the Tab key selects it: what the program proposes there
// ("20.00") is replaced by what the user types, never typed onto.
void FocusControl(int control);
// Number of the control that has the keyboard focus in the window in front,
// -1 when none (a field's inner widget counts as the field).
int FocusedControlNumber();

// Position in the control's parent: the window's client area, or the
// container / tab page it was made in (the coordinates it was created with).
int ControlLeft(int control);
int ControlTop(int control);
int ControlWidth(int control);
int ControlHeight(int control);
// Moves / resizes (parent coordinates); -1 keeps a value.
void ResizeControl(int control, int x, int y, int w, int h);
void DestroyControl(int control);
void SetControlToolTip(int control, const QString& text);
QString ControlToolTip(int control);
// Selects characters start..end (0-based, end exclusive) of a text field or
// editor; start = end = 268435455 (or any value past the end) puts the
// caret at the end.
void SelectEditText(int control, int start, int end);
// Where the caret of a text field or editor stands (0-based, in the same
// positions as SelectEditText: a line break of an editor counts as one);
// -1 for another control.
int EditCaretPosition(int control);
// Shows picture `picture` (-1 none) in an image box or image button. The
// control keeps its own copy: reloading or freeing the picture later does
// not change it.
void SetControlPicture(int control, int picture);

// ---------------------------------------------------------------------------
// Colour kit (colours R + 256 G + 65536 B; -1 = system colour)
void SetControlColour(int control, int attribute, int colour); // ColourFront / ColourBack
void SetControlColours(int control, int front, int back);
// Text and face colour of a push button (also of an image button).
void SetButtonColours(int control, int front, int back);
int QueryControlColour(int control, int attribute); // -1 when the system colour applies

// ---------------------------------------------------------------------------
// Fonts (numbered; process-wide). A control keeps a copy of the font it was
// given, so loading another font under the same number later does not
// change it.
bool LoadTypeface(int font, const QString& family, int points, int flags = 0); // FontBold, FontItalic ...
inline bool LoadFont(int font, const QString& family, int points, int flags = 0)
{
    return LoadTypeface(font, family, points, flags);
}
void FreeTypeface(int font);
bool TypefaceExists(int font);
QFont NativeFontHandle(int font); // the application font when it does not exist
// Font `font` for the control; -1 = the application font.
void SetControlFont(int control, int font);

// ---------------------------------------------------------------------------
// Combo boxes and list boxes (entries counted from 0)
// position -1 appends; returns the entry's index.
int AddComboEntry(int control, const QString& text, int position = -1);
void RemoveComboEntry(int control, int index);
void ClearComboEntries(int control);
int ComboEntryCount(int control);
QString ComboEntryText(int control, int index);
void SetComboEntryText(int control, int index, const QString& text);
inline int AddListBoxEntry(int control, const QString& text, int position = -1)
{
    return AddComboEntry(control, text, position);
}

// ---------------------------------------------------------------------------
// Tab panels (pages counted from 0)
int AddTabPage(int control, const QString& title); // returns the page index
int TabPageCount(int control);
QString TabTitle(int control, int page);
void SetTabTitle(int control, int page, const QString& title);

// ---------------------------------------------------------------------------
// Text editors (lines counted from 0)
void AddEditorLine(int control, const QString& text, int position = -1);
int EditorLineCount(int control);
QString EditorLineText(int control, int line);
void SetEditorLine(int control, int line, const QString& text);

} // namespace platform::ui
