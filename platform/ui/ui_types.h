#pragma once
// Constants shared by the numbered-window layer: window styles, control
// flags, event codes and actions, replies, key numbers, colours.
//
// Every object of this layer (window, control, menu, status bar, picture,
// font) is addressed by a small integer that the program chooses.
// Colours are red + 256 * green + 65536 * blue; -1 means "the system colour".
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform::ui {

// ---------------------------------------------------------------------------
// Window styles (bit flags for CreateNumberedWindow)
inline constexpr int WindowTitleBar = 1 << 0;        // caption bar with the title
inline constexpr int WindowSystemMenu = 1 << 1;      // close box
inline constexpr int WindowSizeable = 1 << 2;        // the user may resize it
inline constexpr int WindowMinimize = 1 << 3;        // minimise box
inline constexpr int WindowMaximize = 1 << 4;        // maximise box
inline constexpr int WindowBorderless = 1 << 5;      // no frame, no caption
inline constexpr int WindowCentredOnParent = 1 << 6; // centred on the parent (owner) window
inline constexpr int WindowCentredOnScreen = 1 << 7; // centred on the screen
inline constexpr int WindowToolStyle = 1 << 8;       // small caption (tool window)
inline constexpr int WindowInvisible = 1 << 9;       // created hidden; show with ShowWindow
inline constexpr int WindowMaximized = 1 << 10;      // opened maximised
inline constexpr int WindowMinimized = 1 << 11;      // opened minimised
inline constexpr int WindowChild = 1 << 12;          // embedded in its parent (see AttachWindowToParent)
inline constexpr int WindowModeless = 1 << 13;       // an owned top-level window that does NOT block its owner
// Borderless, embedded in the main window (window 0) at (x, y) of its client area.
inline constexpr int ContentWindowStyle = WindowBorderless | WindowChild;
// The program's dialogs name one of these instead of spelling the flags;
// WindowModeless, WindowSizeable or WindowToolStyle may be added to one.
// Title bar and close box: the frame every dialog has. A dialog (a window of
// its own with a close box and no minimise or maximise box) that binds no
// Esc key itself takes Esc as a press on its close box.
inline constexpr int DialogFrameStyle = WindowTitleBar | WindowSystemMenu;
// Sizeable, centred on the parent.
inline constexpr int DialogStyle = DialogFrameStyle | WindowSizeable | WindowCentredOnParent;
// Fixed size, centred on the parent.
inline constexpr int FixedDialogStyle = DialogFrameStyle | WindowCentredOnParent;
// Fixed size, centred on the screen (no window of the program under it yet).
inline constexpr int ScreenDialogStyle = DialogFrameStyle | WindowCentredOnScreen;
// Sizeable, standing where the caller places it.
inline constexpr int PlacedDialogStyle = DialogFrameStyle | WindowSizeable;
// A program's main window: minimise and maximise boxes, sizeable.
inline constexpr int MainWindowStyle = DialogFrameStyle | WindowMinimize | WindowMaximize | WindowSizeable;

// ---------------------------------------------------------------------------
// Control flags (per kind; unknown bits are ignored)
inline constexpr int LabelCentred = 1 << 0;
inline constexpr int LabelRightAligned = 1 << 1;
inline constexpr int LabelSunkenBorder = 1 << 2;
inline constexpr int LabelBorder = 1 << 3;

inline constexpr int FieldReadOnly = 1 << 0;
inline constexpr int FieldPassword = 1 << 1;
inline constexpr int FieldUpperCase = 1 << 2; // typed letters become upper case (UpperCase rules)
// (1 << 3 is free: a field that dropped every typed character but digits
// lost a typed "-" without a word; a field refuses bad input at its save,
// with a message, as typed.)
inline constexpr int FieldCentred = 1 << 4;
inline constexpr int FieldRightAligned = 1 << 5;
inline constexpr int FieldBorderless = 1 << 6;

inline constexpr int EditorReadOnly = 1 << 0;
inline constexpr int EditorWordWrap = 1 << 1;

inline constexpr int ButtonToggle = 1 << 0;  // stays pressed; state 1/0
inline constexpr int ButtonDefault = 1 << 1; // drawn as the default button (no key binding implied)
inline constexpr int ButtonLeft = 1 << 2;    // caption left aligned
inline constexpr int ButtonFlat = 1 << 3;
inline constexpr int ButtonMultiLine = 1 << 4; // a long caption wraps onto several centred lines

inline constexpr int CheckBoxThreeState = 1 << 0;

inline constexpr int GroupFlatBorder = 1 << 0; // one flat line instead of the etched frame
inline constexpr int ContainerFlatBorder = 1 << 0;
inline constexpr int ContainerBorderless = 1 << 1;
inline constexpr int ContainerStaticEdge = 1 << 2;
inline constexpr int ContainerRaised = 1 << 3;

inline constexpr int ComboEditable = 1 << 0;    // text may be typed
inline constexpr int ComboScrollsText = 1 << 1; // long text scrolls horizontally in the edit part
inline constexpr int ComboSorted = 1 << 2;      // entries kept in alphabetical order

inline constexpr int ListGridLines = 1 << 0;
inline constexpr int ListFullRowSelect = 1 << 1;
inline constexpr int ListHeaderDragDrop = 1 << 2;      // columns can be moved by dragging
inline constexpr int ListAlwaysShowSelection = 1 << 3; // selection visible without focus
inline constexpr int ListCheckBoxes = 1 << 4;          // a tick box in every row
inline constexpr int ListMultiSelect = 1 << 5;
inline constexpr int ListNoHeader = 1 << 6;

inline constexpr int ListBoxMultiSelect = 1 << 0;

inline constexpr int ImageSunkenBorder = 1 << 0;
inline constexpr int ImageBorder = 1 << 1;

inline constexpr int ProgressSmooth = 1 << 0;
inline constexpr int ProgressVertical = 1 << 1;
inline constexpr int TrackTicks = 1 << 0;
inline constexpr int TrackVertical = 1 << 1;
inline constexpr int SpinNumeric = 1 << 0; // the field shows the number (default)

// ---------------------------------------------------------------------------
// Control attributes (SetControlAttribute / ControlAttribute)
inline constexpr int AttributeMinimum = 1;
inline constexpr int AttributeMaximum = 2;
inline constexpr int ProgressMinimum = AttributeMinimum;
inline constexpr int ProgressMaximum = AttributeMaximum;
inline constexpr int SpinMinimum = AttributeMinimum;
inline constexpr int SpinMaximum = AttributeMaximum;
inline constexpr int TrackMinimum = AttributeMinimum;
inline constexpr int TrackMaximum = AttributeMaximum;
inline constexpr int FieldMaximumLength = 3; // text field / editor: maximum length, 0 unlimited
inline constexpr int ListRowHeight = 4;      // report list / list box row height in pixels

// ---------------------------------------------------------------------------
// Colour kit
inline constexpr int ColourFront = 1;
inline constexpr int ColourBack = 2;
inline constexpr int SystemColour = -1;

// ---------------------------------------------------------------------------
// Report-list row states (ListRowState / SetListRowState; may be combined)
inline constexpr int RowPlain = 0;
inline constexpr int RowSelected = 1;
inline constexpr int RowTicked = 2;

// List-column sort kinds (SetColumnSortKind)
enum SortKind : int {
    SortTextNoCase = 0,     // text in the name order (platform::CompareNames: the German alphabet)
    SortText = 1,           // text compared with case
    SortInteger = 2,        // leading integer (TextToInteger)
    SortDecimal = 3,        // leading decimal number, exact; a decimal comma counts as point (Money::ReadStored)
    SortDateDayFirst = 4,   // dd.mm.yyyy (also d.m.yy); invalid or empty dates sort first
    SortDateMonthFirst = 5, // mm/dd/yyyy
    SortNone = 6,           // clicking this column's header does not sort
    SortNumber = 7,         // numbers that may carry letters (document numbers): digit runs by value (9 before 10)
};

// ---------------------------------------------------------------------------
// Events
enum EventCode : int {
    EventNone = 0,
    EventCloseWindow = 16,
    EventControl = 13100,
    EventCommand = 13101,
};

inline constexpr int ActionLeftClick = 0;
inline constexpr int ActionRightClick = 1;
inline constexpr int ActionDoubleClick = 2;
inline constexpr int ActionTextChanged = 768; // user changed text, selection, entry, date, tab or value
inline constexpr int ActionFocusLost = 14001;

// ---------------------------------------------------------------------------
// Message boxes
inline constexpr int MessageOK = 0;
inline constexpr int MessageYesNoCancel = 3;
inline constexpr int MessageYesNo = 4;
inline constexpr int MessageIconError = 16;
inline constexpr int MessageIconQuestion = 32;
inline constexpr int MessageIconWarning = 48;
inline constexpr int MessageIconInfo = 64;

inline constexpr int ReplyOK = 1;
inline constexpr int ReplyCancel = 2;
inline constexpr int ReplyYes = 6;
inline constexpr int ReplyNo = 7;

// ---------------------------------------------------------------------------
// Fonts (LoadTypeface flags)
inline constexpr int FontBold = 1 << 0;
inline constexpr int FontItalic = 1 << 1;
inline constexpr int FontUnderline = 1 << 2;
inline constexpr int FontStrikeOut = 1 << 3;

// ---------------------------------------------------------------------------
// Key numbers: Windows virtual-key codes plus modifier bits.
inline constexpr int KeyShift = 0x10000;
inline constexpr int KeyCtrl = 0x20000;
inline constexpr int KeyAlt = 0x40000;

inline constexpr int KeyBack = 0x08;
inline constexpr int KeyTab = 0x09;
inline constexpr int KeyReturn = 0x0D; // keypad Enter is Return too
inline constexpr int KeyEscape = 0x1B;
inline constexpr int KeySpace = 0x20;
inline constexpr int KeyPageUp = 0x21;
inline constexpr int KeyPageDown = 0x22;
inline constexpr int KeyEnd = 0x23;
inline constexpr int KeyHome = 0x24;
inline constexpr int KeyLeft = 0x25;
inline constexpr int KeyUp = 0x26;
inline constexpr int KeyRight = 0x27;
inline constexpr int KeyDown = 0x28;
inline constexpr int KeyInsert = 0x2D;
inline constexpr int KeyDelete = 0x2E;
inline constexpr int Key0 = 0x30; // Key0 + d for the digit keys 0..9
inline constexpr int KeyA = 0x41; // KeyA + n for the letters A..Z
inline constexpr int KeyPad0 = 0x60; // KeyPad0 + d for the number-pad digits
inline constexpr int KeyMultiply = 0x6A;
inline constexpr int KeyAdd = 0x6B;
inline constexpr int KeySubtract = 0x6D;
inline constexpr int KeyDecimal = 0x6E;
inline constexpr int KeyDivide = 0x6F;
inline constexpr int KeyF1 = 0x70; // KeyF1 + n - 1 for F1..F24
inline constexpr int KeyF2 = 0x71;
inline constexpr int KeyF3 = 0x72;
inline constexpr int KeyF4 = 0x73;
inline constexpr int KeyF5 = 0x74;
inline constexpr int KeyF6 = 0x75;
inline constexpr int KeyF7 = 0x76;
inline constexpr int KeyF8 = 0x77;
inline constexpr int KeyF9 = 0x78;
inline constexpr int KeyF10 = 0x79;
inline constexpr int KeyF11 = 0x7A;
inline constexpr int KeyF12 = 0x7B;

// ---------------------------------------------------------------------------
// Kinds of controls (ControlKindOf, ControlsOfWindow)
enum class ControlKind : int {
    None = 0,
    Label,
    TextField,
    TextEditor,
    Button,
    ImageButton,
    CheckBox,
    OptionButton,
    GroupBox,
    Container,
    TabPanel,
    ComboBox,
    ReportList,
    ListBox,
    DatePicker,
    Calendar,
    Spin,
    ProgressBar,
    TrackBar,
    ImageBox,
};

struct ControlInfo {
    int number = -1;
    ControlKind kind = ControlKind::None;
};

} // namespace platform::ui
