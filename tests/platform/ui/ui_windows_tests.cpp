// Windows, control numbers per window, menus, status bars, pictures and fonts.
#include "platform/ui/picture_files.h"
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <QCalendarWidget>
#include <QDate>
#include <QApplication>
#include <QDateEdit>
#include <QFontDatabase>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ui = platform::ui;

namespace {

// seconds since 1970-01-01 of a day (wall clock), as platform/time counts them
std::int64_t WindowDateOf(int year, int month, int day) { return QDate(1970, 1, 1).daysTo(QDate(year, month, day)) * 86400; }

// Both windows get a control 20. A number is looked up in the target window, and the newest window
// becomes the target; SetControlTargetWindow returns the previous target, here 4, while
// scenario::Text reads a control of a named window without moving the target.
TEST(UiWindows, ControlNumbersBelongToTheirWindow)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(3, 0, 0, 300, 200, QStringLiteral("A"), ui::WindowTitleBar));
    ui::CreateTextField(20, 10, 10, 100, 20, QStringLiteral("in A"));
    ASSERT_TRUE(ui::CreateNumberedWindow(4, 50, 50, 300, 200, QStringLiteral("B"), ui::WindowTitleBar));
    ui::CreateTextField(20, 10, 10, 100, 20, QStringLiteral("in B"));
    EXPECT_EQ(ui::ControlText(20), QStringLiteral("in B")) << "the target window comes first";
    EXPECT_EQ(ui::SetControlTargetWindow(3), 4);
    EXPECT_EQ(ui::ControlText(20), QStringLiteral("in A"));
    ui::SetControlText(20, QStringLiteral("changed A"));
    EXPECT_EQ(scenario::Text(20, 4), QStringLiteral("in B"));
    EXPECT_EQ(scenario::Text(20, 3), QStringLiteral("changed A"));
    ui::DestroyNumberedWindow(3);
    // Destroying window 3, the target at that moment, still leaves window 4's control 20 reachable
    // by its number.
    EXPECT_TRUE(ui::ControlExists(20));
    EXPECT_EQ(ui::ControlText(20), QStringLiteral("in B"));
    ui::DestroyNumberedWindow(4);
    EXPECT_FALSE(ui::ControlExists(20));
    // Once no window holds control 20, its text reads as empty rather than failing.
    EXPECT_EQ(ui::ControlText(20), QString());
}

// Window 2, made in ContentWindowStyle, and window 25, borderless and attached to window 0, both
// sit in window 0's client area and become the window in front; their edges and sizes are the ones
// given, measured in that area.
TEST(UiWindows, ContentWindowsAreEmbeddedAndInFront)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 800, 600, QStringLiteral("Vendrana"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu | ui::WindowSizeable));
    ASSERT_TRUE(ui::CreateNumberedWindow(2, 10, 10, 770, 480, QStringLiteral("InfoCenter"), ui::ContentWindowStyle));
    EXPECT_EQ(ui::ForegroundWindowNumber(), 2);
    EXPECT_EQ(ui::NativeWindow(2)->parentWidget(), ui::NativeClientArea(0));
    EXPECT_EQ(ui::WindowLeftEdge(2), 10);
    EXPECT_EQ(ui::WindowWidth(2), 770);
    EXPECT_EQ(ui::WindowHeight(2), 480);
    ASSERT_TRUE(ui::CreateNumberedWindow(25, 10, 10, 770, 480, QStringLiteral("Rechnung"), ui::WindowBorderless));
    ui::AttachWindowToParent(25, 0);
    EXPECT_EQ(ui::NativeWindow(25)->parentWidget(), ui::NativeClientArea(0));
    EXPECT_EQ(ui::ForegroundWindowNumber(), 25);
    ui::DestroyNumberedWindow(25);
    // Destroying 25 hands the front back to window 2, the content window still open.
    EXPECT_EQ(ui::ForegroundWindowNumber(), 2);
    ui::BringWindowToFront(0);
    EXPECT_EQ(ui::ForegroundWindowNumber(), 2) << "the content window stays the window in front";
}

// Dialog 10 gets owner 0 as its last argument; destroying it removes its controls and its Escape
// shortcut, and gives the front and the control target back to the owner.
TEST(UiWindows, DestroyingADialogActivatesItsOwner)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 600, 400, QStringLiteral("Haupt"), ui::WindowTitleBar));
    ASSERT_TRUE(ui::CreateNumberedWindow(10, 0, 0, 200, 100, QStringLiteral("Suche"), ui::DialogStyle, 0));
    ui::CreateTextField(1020, 5, 5, 100, 20, QString());
    ui::AddKeyboardShortcut(10, ui::KeyEscape, 205);
    EXPECT_EQ(ui::ForegroundWindowNumber(), 10);
    ui::DestroyNumberedWindow(10);
    // The test waits until the owner is in front instead of checking straight after the destroy.
    EXPECT_TRUE(scenario::WaitFor([] { return ui::ForegroundWindowNumber() == 0; }));
    EXPECT_FALSE(ui::WindowExists(10));
    EXPECT_FALSE(ui::ControlExists(1020));
    // -1 means no command is bound to the key.
    EXPECT_EQ(ui::KeyboardShortcutCommand(10, ui::KeyEscape), -1);
    EXPECT_EQ(ui::ForegroundWindowNumber(), 0);
    EXPECT_EQ(ui::ControlTargetWindow(), 0);
}

// OpenControlList sends every control created up to CloseControlList into page 1 of tab panel 595,
// then into container 610; positions count from the container, so check box 611 reads left edge 2
// although the container lies at 10.
TEST(UiWindows, ControlsInContainersAndTabPages)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(73, 0, 0, 700, 450, QStringLiteral("Optionen"), ui::WindowTitleBar));
    ui::CreateTabPanel(595, 10, 10, 680, 400);
    ui::AddTabPage(595, QStringLiteral("Allgemein"));
    ui::AddTabPage(595, QStringLiteral("Drucker"));
    // Pages count from 0, so page 1 is the second page, "Drucker".
    ASSERT_TRUE(ui::OpenControlList(595, 1));
    ui::CreateLabel(600, 10, 10, 100, 20, QStringLiteral("Bondrucker"));
    ui::CloseControlList();
    ui::CreateContainer(610, 10, 420, 200, 25, ui::ContainerFlatBorder);
    ASSERT_TRUE(ui::OpenControlList(610));
    ui::CreateCheckBox(611, 2, 2, 150, 20, QStringLiteral("Kopie"));
    ui::CloseControlList();
    EXPECT_EQ(ui::ControlLeft(611), 2);
    EXPECT_EQ(ui::ControlWidget(611)->parentWidget(), ui::ControlWidget(610));
    EXPECT_EQ(ui::TabPageCount(595), 2);
    EXPECT_EQ(ui::TabTitle(595, 1), QStringLiteral("Drucker"));
    ui::SetTabTitle(595, 1, QStringLiteral("Printer"));
    EXPECT_EQ(ui::TabTitle(595, 1), QStringLiteral("Printer"));
    // Window 73 lists its four controls 595, 600, 610 and 611, the panel first and the check box
    // last, as they were created.
    const auto controls = ui::ControlsOfWindow(73);
    ASSERT_EQ(controls.size(), 4);
    EXPECT_EQ(controls[0].number, 595);
    EXPECT_EQ(controls[0].kind, ui::ControlKind::TabPanel);
    EXPECT_EQ(controls[3].kind, ui::ControlKind::CheckBox);
}

TEST(UiWindows, ControlTextsStatesAndAttributes)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 500, 400, QStringLiteral("Kontrollen"), ui::WindowTitleBar));
    // ControlText gives the caption back with "\n\r" as it was passed, while the label widget
    // shows a single line break.
    ui::CreateLabel(1, 5, 5, 200, 40, QStringLiteral("Zeile 1\n\rZeile 2"), ui::LabelCentred);
    // The state is in seconds since 1970 (see WindowDateOf) and the text is day.month.year with
    // two-digit day and month; 29.02.2024 exists because 2024 is a leap year.
    ui::CreateDatePicker(2, 5, 50, 120, 22, WindowDateOf(2024, 2, 29));
    ui::CreateProgressBar(3, 5, 80, 200, 20, 0, 10);
    ui::CreateTextEditor(4, 5, 110, 300, 80);
    ui::CreateComboBox(5, 5, 200, 150, 22, ui::ComboEditable);
    ui::CreateTextField(6, 5, 230, 150, 20, QString(), ui::FieldUpperCase);
    ui::CreateSpin(7, 5, 260, 60, 22, 1, 9);
    EXPECT_EQ(ui::ControlText(1), QStringLiteral("Zeile 1\n\rZeile 2")) << "the caption as given";
    EXPECT_EQ(static_cast<QLabel*>(ui::ControlWidget(1))->text(), QStringLiteral("Zeile 1\nZeile 2"));
    EXPECT_EQ(ui::ControlText(2), QStringLiteral("29.02.2024"));
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(2024, 2, 29));
    ui::SetControlState(2, WindowDateOf(1999, 12, 31));
    EXPECT_EQ(ui::ControlText(2), QStringLiteral("31.12.1999"));
    ui::SetControlText(2, QStringLiteral("01.03.2025"));
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(2025, 3, 1));
    // The maximum is raised to 75 before the state is set, because 30 lies outside the range 0 to
    // 10 given at creation.
    ui::SetControlAttribute(3, ui::ProgressMaximum, 75);
    ui::SetControlState(3, 30);
    EXPECT_EQ(ui::ControlAttribute(3, ui::ProgressMaximum), 75);
    EXPECT_EQ(ui::ControlState(3), 30);
    ui::AddEditorLine(4, QStringLiteral("eins"));
    ui::AddEditorLine(4, QStringLiteral("zwei"));
    ui::SetEditorLine(4, 0, QStringLiteral("VERTRAG"));
    EXPECT_EQ(ui::EditorLineCount(4), 2);
    EXPECT_EQ(ui::ControlText(4), QStringLiteral("VERTRAG\r\nzwei"));
    ui::AddComboEntry(5, QStringLiteral("rot"));
    ui::AddComboEntry(5, QStringLiteral("blau"));
    // With entries but none chosen, the combo box reports state -1 and an empty text; its state is
    // a zero-based entry index, so state 1 picks "blau".
    EXPECT_EQ(ui::ControlState(5), -1);
    EXPECT_EQ(ui::ControlText(5), QString());
    ui::SetControlState(5, 1);
    EXPECT_EQ(ui::ControlText(5), QStringLiteral("blau"));
    EXPECT_EQ(ui::ComboEntryCount(5), 2);
    scenario::Type(6, QStringLiteral("abcß"));
    // Upper case is applied as the text is typed: "abcß" becomes "ABCß", with ß left as it is, so
    // four characters typed give four shown.
    EXPECT_EQ(ui::ControlText(6), QStringLiteral("ABCß"));
    ui::SetControlState(7, 4);
    // State 4, inside the spin's range of 1 to 9, reads back as the text "4".
    EXPECT_EQ(ui::ControlText(7), QStringLiteral("4"));
    ui::SetControlDisabled(6, true);
    EXPECT_TRUE(ui::ControlDisabled(6));
    ui::SetControlHidden(6, true);
    EXPECT_TRUE(ui::ControlHidden(6));
    scenario::TakeEvents();
}

// Before 1970 the seconds are negative: WindowDateOf(1969, 12, 31) is -1 × 86400 = -86400, and
// both the date picker and the calendar keep and show such dates.
TEST(UiWindows, DateControlsTakeDatesBefore1970)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 500, 400, QStringLiteral("Daten"), ui::WindowTitleBar));
    ui::CreateDatePicker(2, 5, 5, 120, 22, WindowDateOf(1965, 7, 14));
    ui::CreateCalendar(3, 5, 40, 250, 200, WindowDateOf(1950, 1, 1));
    EXPECT_EQ(ui::ControlText(2), QStringLiteral("14.07.1965"));
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(1965, 7, 14));
    EXPECT_EQ(ui::ControlText(3), QStringLiteral("01.01.1950"));
    EXPECT_EQ(ui::ControlState(3), WindowDateOf(1950, 1, 1));

    ui::SetControlState(2, WindowDateOf(1969, 12, 31));
    EXPECT_EQ(ui::ControlText(2), QStringLiteral("31.12.1969"));
    ui::SetControlState(3, WindowDateOf(1969, 12, 31));
    EXPECT_EQ(ui::ControlText(3), QStringLiteral("31.12.1969"));
    ui::SetControlText(2, QStringLiteral("02.03.1961"));
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(1961, 3, 2));
    // A two-digit year is 2000 + yy, as everywhere dates are read.
    ui::SetControlText(2, QStringLiteral("05.06.24"));
    // "05.06.24" reads as day 5, month 6, year 2000 + 24 = 2024.
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(2024, 6, 5));

    // Texts and values that name no date leave the control as it is.
    ui::SetControlText(2, QStringLiteral("31.02.2024"));
    ui::SetControlText(2, QStringLiteral("morgen"));
    // A state of -1 is refused too, although -86400 for 31.12.1969 was taken above; after all
    // three attempts the control still holds 05.06.2024.
    ui::SetControlState(2, -1);
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(2024, 6, 5));
}

// A whole date typed over the selected date field is the date; a text that
// names no date is refused with a message and the field keeps its date.
// A whole date typed into a date field the focus was given to (its day
// selected, not the whole date) is the date, also a day the shown month does
// not have.
TEST(UiWindows, DateTypedIntoAFocusedDateFieldIsTaken)
{
    // Four runs, each typed date with each way of focusing, every run in a fresh scenario and
    // window; with byTab the focus goes to field 3 first, and Shift+Tab brings it back to date
    // field 2.
    for (const bool byTab : {false, true})
    for (const char* typed : {"31.12.2026", "05.06.2024"}) {
        SCOPED_TRACE(typed);
        SCOPED_TRACE(byTab ? "Shift+Tab" : "given the focus");
        scenario::Scenario s;
        ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 300, 200, QStringLiteral("Daten"), ui::FixedDialogStyle));
        ui::CreateDatePicker(2, 5, 5, 120, 22, WindowDateOf(2026, 11, 17));
        ui::CreateTextField(3, 5, 40, 120, 22, QString());
        scenario::Pump();
        ui::FocusControl(byTab ? 3 : 2);
        scenario::Pump();
        if (byTab)
            scenario::Key(ui::KeyTab | ui::KeyShift);
        ASSERT_EQ(scenario::Focused(), 2);
        scenario::TypeKeys(QString::fromUtf8(typed));
        // Clicking field 3 takes the focus from the date field; after that its text must be
        // exactly what was typed, with no message shown.
        scenario::Click(3);
        scenario::Pump();
        EXPECT_EQ(ui::ControlText(2), QString::fromUtf8(typed));
        EXPECT_EQ(scenario::MessageTexts(), QStringList());
        scenario::TakeEvents();
    }
}

// A click into a date field without the focus selects the whole date,
// wherever in it the click went (day, month or year): a date typed then is
// the date. A further click into the focused field places the caret.
TEST(UiWindows, DateTypedAfterAClickIntoTheDateFieldIsTaken)
{
    // One run each for a click at 10, 45 and 75 percent of the inner text field's width, at half
    // its height.
    for (const double where : {0.1, 0.45, 0.75}) {
        SCOPED_TRACE(where);
        scenario::Scenario s;
        ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 300, 200, QStringLiteral("Daten"), ui::FixedDialogStyle));
        ui::CreateDatePicker(2, 5, 5, 120, 22, WindowDateOf(2026, 11, 17));
        ui::CreateTextField(3, 5, 40, 120, 22, QString());
        scenario::Pump();
        ui::FocusControl(3);
        scenario::Pump();
        auto* edit = qobject_cast<QDateEdit*>(scenario::Widget(2));
        ASSERT_NE(edit, nullptr);
        QLineEdit* text = edit->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        // The point is mapped into the top-level window because the click is sent to that window's
        // handle.
        const QPoint at = text->mapTo(edit->window(), QPoint(static_cast<int>(text->width() * where), text->height() / 2));
        QTest::mouseClick(edit->window()->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
        scenario::Pump();
        ASSERT_EQ(scenario::Focused(), 2);
        // The first click, into a field without focus, focuses the date field and selects the
        // whole date 17.11.2026.
        EXPECT_EQ(text->selectedText(), QStringLiteral("17.11.2026"));
        // With VENDRANA_PICTURE_DIR set, only the run at 0.1 also saves a picture of the clicked
        // field.
        if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty() && where < 0.2)
            scenario::Screenshot(4, QString::fromLocal8Bit(dir) + QStringLiteral("/date_field_clicked.png"));
        QTest::mouseClick(edit->window()->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
        scenario::Pump();
        EXPECT_NE(text->selectedText(), QStringLiteral("17.11.2026")) << "a click into the focused field";
        // The focus is taken away again, so the next click is once more a first click and selects
        // the whole date before typing.
        ui::FocusControl(3);
        scenario::Pump();
        QTest::mouseClick(edit->window()->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(), at);
        scenario::Pump();
        scenario::TypeKeys(QStringLiteral("31.12.2026"));
        scenario::Click(3);
        scenario::Pump();
        EXPECT_EQ(ui::ControlText(2), QStringLiteral("31.12.2026"));
        EXPECT_EQ(scenario::MessageTexts(), QStringList());
        scenario::TakeEvents();
    }
}

// Each case types a text over the date field and leaves the field by clicking field 3; shown is
// the text expected afterwards, and refused says a message must appear.
TEST(UiWindows, DateTypedOverTheSelectedFieldIsTaken)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    };
    // "5.6.2024" is taken and shown padded as 05.06.2024; "29.02.2023" names no day because 2023
    // is no leap year, and "31.1" has no year, so both are refused and 17.12.2026 stays.
    const Case cases[] = {
        {"31.12.2026", "31.12.2026", false},
        {"01.02.2025", "01.02.2025", false},
        {"5.6.2024", "05.06.2024", false},
        {"29.02.2023", "17.12.2026", true},
        {"31.1", "17.12.2026", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        scenario::Scenario s;
        ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 300, 200, QStringLiteral("Daten"), ui::FixedDialogStyle));
        ui::CreateDatePicker(2, 5, 5, 120, 22, WindowDateOf(2026, 12, 17));
        ui::CreateTextField(3, 5, 40, 120, 22, QString());
        // Only refused cases script an OK reply, since only they raise a message.
        if (c.refused)
            scenario::Answer(ui::ReplyOK);
        scenario::Type(2, QString::fromUtf8(c.typed));
        scenario::Click(3);
        scenario::Pump();
        EXPECT_EQ(ui::ControlText(2), QString::fromUtf8(c.shown));
        // A refusal shows exactly one message, which quotes the typed text.
        EXPECT_EQ(scenario::MessageTexts(),
                  c.refused ? QStringList{QStringLiteral("\"") + QString::fromUtf8(c.typed)
                                          + QStringLiteral("\" ist kein gültiges Datum. Bitte geben Sie das Datum "
                                                           "als TT.MM.JJJJ ein (z. B. 31.12.2026).")}
                            : QStringList());
        scenario::TakeEvents();
    }
}

// A date field's calendar is made when it first pops up from the arrow, not
// with the field; it then speaks German, starts its weeks on Monday, shows
// the field's date, and a day taken in it becomes the field's date.
TEST(UiWindows, DatePickerCalendarIsMadeWhenItFirstPopsUp)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 300, 200, QStringLiteral("Daten"), ui::WindowTitleBar));
    ui::CreateDatePicker(2, 5, 5, 120, 22, WindowDateOf(2024, 2, 29));
    auto* edit = qobject_cast<QDateEdit*>(scenario::Widget(2));
    ASSERT_NE(edit, nullptr);
    scenario::Pump();
    EXPECT_EQ(edit->findChild<QCalendarWidget*>(), nullptr) << "no calendar before it pops up";

    // Six pixels in from the right edge, at half height, is where the click lands to open the
    // calendar from the arrow.
    const QPoint arrow = edit->mapTo(edit->window(), QPoint(edit->width() - 6, edit->height() / 2));
    QTest::mouseClick(edit->window()->windowHandle(), Qt::LeftButton, Qt::KeyboardModifiers(), arrow);
    // The calendar is looked for straight after the click, before any waiting, so it must exist
    // once the click is handled; only its showing is waited for.
    auto* calendar = edit->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(scenario::WaitFor([calendar] { return calendar->isVisible(); }));
    EXPECT_EQ(calendar->locale().language(), QLocale::German);
    EXPECT_EQ(calendar->locale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 2, 29));

    scenario::TakeEvents();
    // Keys go to the calendar's focused child where there is one, otherwise to the calendar
    // itself.
    QWidget* days = calendar->focusWidget() ? calendar->focusWidget() : calendar;
    // Right moves from 29.02.2024 to the next day, 01.03.2024, and Return takes that day, which
    // closes the calendar and sets the field's text and state.
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    ASSERT_TRUE(scenario::WaitFor([calendar] { return !calendar->isVisible(); }));
    EXPECT_EQ(ui::ControlText(2), QStringLiteral("01.03.2024"));
    EXPECT_EQ(ui::ControlState(2), WindowDateOf(2024, 3, 1));
    scenario::TakeEvents();
}

// A tab page built when first shown: its controls are made once, on the page,
// when the page is chosen or one of them is asked for by its number, and not
// before; until then the window does not list them.
TEST(UiWindows, TabPageIsBuiltWhenFirstShownOrAskedFor)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(4, 0, 0, 400, 300, QStringLiteral("Seiten"), ui::WindowTitleBar));
    ui::CreateTabPanel(10, 5, 5, 380, 280);
    ui::AddTabPage(10, QStringLiteral("Eins"));
    ui::AddTabPage(10, QStringLiteral("Zwei"));
    ui::AddTabPage(10, QStringLiteral("Drei"));
    int listBuilds = 0;
    int fieldBuilds = 0;
    // Page 1 promises control 20 and page 2 control 30; the counters record how often each page is
    // built.
    ui::BuildTabPageWhenShown(10, 1, {20}, [&listBuilds] {
        ++listBuilds;
        ui::CreateReportList(20, 5, 5, 200, 100);
        ui::AddListColumn(20, QStringLiteral("Spalte"), 80);
    });
    ui::BuildTabPageWhenShown(10, 2, {30}, [&fieldBuilds] {
        ++fieldBuilds;
        ui::CreateTextField(30, 5, 5, 100, 20, QStringLiteral("drei"));
    });
    scenario::Pump();
    // Collects the numbers of the controls that window 4 lists, in the order it gives them.
    const auto listed = [] {
        QList<int> numbers;
        for (const ui::ControlInfo& control : ui::ControlsOfWindow(4))
            numbers << control.number;
        return numbers;
    };
    // Before any page is built only the panel is listed, yet control 20 already counts as existing
    // through its page's promise.
    EXPECT_EQ(listed(), QList<int>{10});
    EXPECT_TRUE(ui::ControlExists(20));
    EXPECT_EQ(listBuilds + fieldBuilds, 0) << "asking whether a control exists builds nothing";
    scenario::TakeEvents();

    // Choosing page 1 builds it once, on that page, and shows its list.
    scenario::ChooseTab(10, 1);
    EXPECT_EQ(listBuilds, 1);
    // Row -1 reads the column header, here "Spalte".
    EXPECT_EQ(ui::ListCellText(20, -1, 0), QStringLiteral("Spalte"));
    auto* tabs = qobject_cast<QTabWidget*>(scenario::Widget(10));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->widget(1)->isAncestorOf(ui::ControlWidget(20)));
    EXPECT_TRUE(ui::ControlWidget(20)->isVisible());
    // The panel's state is the index of the page shown.
    EXPECT_EQ(ui::ControlState(10), 1);

    // Reading control 30 builds page 2, although that page stays hidden.
    EXPECT_EQ(ui::ControlText(30), QStringLiteral("drei")) << "asked for by its number";
    EXPECT_EQ(fieldBuilds, 1);
    EXPECT_TRUE(tabs->widget(2)->isAncestorOf(ui::ControlWidget(30)));
    EXPECT_FALSE(ui::ControlWidget(30)->isVisible()) << "its page is not shown";

    scenario::ChooseTab(10, 2);
    scenario::ChooseTab(10, 1);
    EXPECT_EQ(listBuilds, 1);
    EXPECT_EQ(fieldBuilds, 1);
    // Moving between built pages builds nothing more, and each built control is now listed after
    // the panel.
    EXPECT_EQ(listed(), (QList<int>{10, 20, 30}));

    // A panel made anew under the same number starts without the old pages.
    int oldBuilds = 0;
    ui::CreateTabPanel(40, 5, 5, 380, 280);
    ui::AddTabPage(40, QStringLiteral("Eins"));
    ui::AddTabPage(40, QStringLiteral("Zwei"));
    ui::BuildTabPageWhenShown(40, 1, {41}, [&oldBuilds] {
        ++oldBuilds;
        ui::CreateLabel(41, 5, 5, 100, 20, QStringLiteral("alt"));
    });
    // Panel 40 is made again before its page 1 was ever shown, so the promise for control 41 goes
    // with the old pages and choosing page 1 now builds nothing.
    ui::CreateTabPanel(40, 5, 5, 380, 280);
    ui::AddTabPage(40, QStringLiteral("Eins"));
    ui::AddTabPage(40, QStringLiteral("Zwei"));
    EXPECT_FALSE(ui::ControlExists(41));
    scenario::ChooseTab(40, 1);
    EXPECT_EQ(oldBuilds, 0);
    scenario::TakeEvents();
    ui::DestroyNumberedWindow(4);
}

// Colours are read back as they were set, and a control without one of its own reports -1;
// SetButtonColours here gives button 8101 front colour 0 and back colour 0xD3D3D3.
TEST(UiWindows, ColourKitRemembersColours)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(82, 0, 0, 300, 200, QStringLiteral("Touch"), ui::WindowBorderless));
    ui::SetWindowBackground(82, 0xC0C0C0);
    ui::CreateButton(8101, 5, 5, 100, 50, QStringLiteral("Taste"));
    ui::SetButtonColours(8101, 0, 0x00D3D3D3);
    ui::CreateLabel(8201, 5, 60, 100, 20, QStringLiteral("x"));
    EXPECT_EQ(ui::QueryControlColour(8201, ui::ColourBack), -1);
    ui::SetControlColour(8201, ui::ColourBack, 255);
    EXPECT_EQ(ui::QueryControlColour(8201, ui::ColourBack), 255);
    EXPECT_EQ(ui::QueryControlColour(8101, ui::ColourFront), 0);
    EXPECT_EQ(ui::ControlWidget(8101)->palette().color(QPalette::Button), QColor(0xD3, 0xD3, 0xD3));
    // Colour 255 becomes QColor(255, 0, 0), so the lowest byte of the value is red.
    EXPECT_EQ(ui::ControlWidget(8201)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(ui::WindowBackground(82), 0xC0C0C0);
}

// Items go under the latest MenuTitle, or into the submenu opened by OpenSubMenu until
// CloseSubMenu; MenuCommands lists the item numbers in the order added, submenu items included.
TEST(UiWindows, MenusQueueCommandsAndCanBeTranslated)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 600, 400, QStringLiteral("Vendrana"), ui::WindowTitleBar));
    ASSERT_TRUE(ui::CreateMenuBar(0, 0));
    ui::MenuTitle(QStringLiteral("Belegverwaltung"));
    ui::OpenSubMenu(QStringLiteral("Neu"));
    ui::MenuItem(4501, QStringLiteral("Angebot\tF1"));
    ui::CloseSubMenu();
    ui::MenuSeparator();
    ui::MenuItem(4502, QStringLiteral("Ändern"));
    ui::MenuTitle(QStringLiteral("Exit"));
    ui::MenuItem(4599, QStringLiteral("Programm beenden"));
    // The window keeps the height of 400 it was created with, the menu bar lying outside the
    // client area.
    EXPECT_EQ(ui::WindowHeight(0), 400) << "the menu bar lies outside the client area";
    EXPECT_EQ(ui::MenuTitleCount(0), 2);
    EXPECT_EQ(ui::MenuCommands(0), (QList<int>{4501, 4502, 4599}));
    EXPECT_EQ(ui::MenuItemText(0, 4501), QStringLiteral("Angebot\tF1"));
    // Choosing an item queues a command event carrying its number and action 0.
    scenario::Command(4501);
    scenario::ExpectEvent(ui::EventCommand, 4501, 0);
    ui::DisableMenuItem(0, 4502, true);
    // A disabled item cannot be triggered, and TriggerMenuItem returns false.
    EXPECT_FALSE(ui::TriggerMenuItem(0, 4502));
    // Title 1 is the second title, "Exit", renamed here to "Ende".
    ui::SetMenuTitleText(0, 1, QStringLiteral("Ende"));
    ui::SetMenuItemText(0, 4599, QStringLiteral("Quit"));
    EXPECT_EQ(ui::MenuTitleText(0, 1), QStringLiteral("Ende"));
    EXPECT_EQ(ui::MenuItemText(0, 4599), QStringLiteral("Quit"));

    // Items added after CreatePopupMenu go into popup 7, and choosing one gives the same command
    // event as an item of the menu bar.
    ASSERT_TRUE(ui::CreatePopupMenu(7));
    ui::MenuItem(4591, QStringLiteral("Liste drucken"));
    ui::MenuItem(4592, QStringLiteral("Liste exportieren"));
    scenario::Command(4592);
    scenario::ExpectEvent(ui::EventCommand, 4592, 0);
}

TEST(UiWindows, StatusBarFieldsByBarOrWindowNumber)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 600, 400, QStringLiteral("Vendrana"), ui::WindowTitleBar));
    // Status bar 90 of window 0 has three fields, 300, 100 and 200 wide, and leaves the window's
    // height at 400.
    ui::AttachStatusBar(90, 0, {300, 100, 200});
    EXPECT_EQ(ui::WindowHeight(0), 400);
    ui::SetStatusText(90, 1, QStringLiteral("InfoCenter"));
    // Field texts can be set through the bar's number 90 or its window's number 0; both land in
    // bar 90.
    ui::SetStatusText(0, 2, QStringLiteral("gespeichert"));
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("InfoCenter"));
    EXPECT_EQ(scenario::Status(90, 2), QStringLiteral("gespeichert"));
    // Field 5 lies beyond the three fields and reads as empty.
    EXPECT_EQ(scenario::Status(90, 5), QString());
}

TEST(UiWindows, PicturesLoadCaseInsensitivelyAndScale)
{
    scenario::Scenario s;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Image")));
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(dir.path() + QStringLiteral("/Image/3_OK.bmp"), "BMP"));
    // Asked for with backslashes and a different letter case, "\image\3_ok.BMP" still finds
    // Image/3_OK.bmp.
    EXPECT_TRUE(ui::LoadPicture(98, dir.path() + QStringLiteral("\\image\\3_ok.BMP")));
    EXPECT_EQ(ui::PictureWidth(98), 40);
    EXPECT_EQ(ui::PictureHeight(98), 20);
    // Scaled to 20 by 10, half the 40 by 20 that was loaded.
    EXPECT_TRUE(ui::ScalePicture(98, 20, 10));
    EXPECT_EQ(ui::PictureImage(98).size(), QSize(20, 10));
    EXPECT_FALSE(ui::LoadPicture(98, dir.path() + QStringLiteral("/Image/fehlt.bmp")));
    EXPECT_FALSE(ui::PictureExists(98)) << "a failed load leaves the number empty";
    // A FIFO named as a picture (typed or imported) is no picture: refused
    // at once instead of waiting for a writer forever; so is a folder.
    const QString fifo = dir.path() + QStringLiteral("/Image/pipe.bmp");
    // A FIFO with read and write rights for the owner only; mkfifo returns 0 when it succeeds.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ui::LoadPicture(98, fifo));
    EXPECT_TRUE(ui::ReadPictureFile(fifo).isNull());
    // A folder is refused as well.
    EXPECT_FALSE(ui::LoadPicture(98, dir.path() + QStringLiteral("/Image")));
    ASSERT_TRUE(ui::LoadPicture(95, dir.path() + QStringLiteral("/Image/3_OK.bmp")));
    ASSERT_TRUE(ui::CreateNumberedWindow(3, 0, 0, 300, 200, QStringLiteral("Bild"), ui::WindowTitleBar));
    ui::CreateImageBox(5155, 5, 5, 100, 50, 95);
    // An image box's state is the number of the picture it shows.
    EXPECT_EQ(ui::ControlState(5155), 95);
    ui::FreePicture(95);
    EXPECT_FALSE(static_cast<QLabel*>(ui::ControlWidget(5155))->pixmap().isNull())
        << "the control keeps its own copy";
}

TEST(UiWindows, FontsAreNumbered)
{
    scenario::Scenario s;
    // Typeface 22 is Arial at 30 points, bold, and SetControlFont hands control 8000 that font by
    // its number.
    ASSERT_TRUE(ui::LoadTypeface(22, QStringLiteral("Arial"), 30, ui::FontBold));
    ASSERT_TRUE(ui::CreateNumberedWindow(82, 0, 0, 300, 200, QStringLiteral("Touch"), ui::WindowBorderless));
    ui::CreateButton(8000, 5, 5, 70, 70, QStringLiteral("0"));
    ui::SetControlFont(8000, 22);
    EXPECT_EQ(ui::ControlWidget(8000)->font().pointSize(), 30);
    EXPECT_TRUE(ui::ControlWidget(8000)->font().bold());
    ui::LoadTypeface(22, QStringLiteral("Arial"), 10);
    // Loading 22 again at 10 points leaves the control at the 30 points it was given.
    EXPECT_EQ(ui::ControlWidget(8000)->font().pointSize(), 30);
    // Without Arial on the system, the application's font (chosen for
    // Arial's metrics) stands in for it; another family is asked for as it is.
    const bool arial = QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive);
    EXPECT_EQ(ui::NativeFontHandle(22).family(), arial ? QStringLiteral("Arial") : QApplication::font().family());
    ASSERT_TRUE(ui::LoadTypeface(23, QStringLiteral("Courier New"), 10));
    EXPECT_EQ(ui::NativeFontHandle(23).family(), QStringLiteral("Courier New"));
}

} // namespace
