// Event order of real widgets: typing, focus lost, clicks, shortcuts, close boxes, modal loops.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace ui = platform::ui;
using ui::EventCloseWindow;
using ui::EventCommand;
using ui::EventControl;

namespace {

// Window 5 with two fields (20, 21), a button (98), a list (50) and a picture box (55).
void BuildEntryWindow(int window = 5)
{
    // Drives real widgets through the scenario helpers and checks which events the platform
    // queues, and in what order. Covered are text changes per typed character, focus lost before
    // the click that took the focus, and silence for values set by code. Also covered are list and
    // picture clicks, window shortcuts against the keys a typed field keeps, close boxes, Esc in
    // dialogs and a modal dialog's own event loop. BuildEntryWindow gives most tests the same
    // window. Tests call TakeEvents to drop what earlier steps queued, so ExpectEvent and
    // ExpectNoEvent see only the step under test.
    ASSERT_TRUE(ui::CreateNumberedWindow(window, 50, 50, 400, 300, QStringLiteral("Eingabe"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu));
    ui::CreateTextField(20, 10, 10, 150, 20, QString());
    ui::CreateTextField(21, 10, 40, 150, 20, QString());
    ui::CreateButton(98, 10, 70, 100, 25, QStringLiteral("OK"));
    // Two columns, so that ControlText of the list can read the first column of the selected row.
    ui::CreateReportList(50, 10, 110, 300, 120, ui::ListFullRowSelect | ui::ListGridLines);
    ui::AddListColumn(50, QStringLiteral("Nr"), 60);
    ui::AddListColumn(50, QStringLiteral("Name"), 200);
    ui::AddListRow(50, {QStringLiteral("1"), QStringLiteral("Anna")});
    ui::AddListRow(50, {QStringLiteral("2"), QStringLiteral("Bert")});
    ui::CreateImageBox(55, 320, 10, 60, 60, -1, ui::ImageSunkenBorder);
    // Pumping lets the window show and settle before a test starts typing or clicking.
    scenario::Pump();
}

// Filters by number alone, so a command event with the same number would be kept too.
std::vector<ui::Event> ControlEventsOf(const std::vector<ui::Event>& events, int control)
{
    std::vector<ui::Event> out;
    for (const auto& e : events)
        if (e.number == control)
            out.push_back(e);
    return out;
}

TEST(UiEvents, TypingQueuesTextChangedPerCharacterAndKeepsUmlauts)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // "Mü ß" is four characters, so typing it queues four TextChanged events; ü and ß count as one
    // each.
    scenario::Type(20, QStringLiteral("Mü ß"));
    EXPECT_EQ(scenario::Text(20), QStringLiteral("Mü ß"));
    auto events = scenario::TakeEvents();
    ASSERT_EQ(events.size(), 4u);
    for (const auto& e : events) {
        EXPECT_EQ(e.kind, EventControl);
        EXPECT_EQ(e.number, 20);
        EXPECT_EQ(e.action, ui::ActionTextChanged);
        EXPECT_EQ(e.window, 5);
    }
}

TEST(UiEvents, EditorTakesTypedLinesAndGivesThemBackWithCrLf)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(64, 0, 0, 400, 200, QStringLiteral("Texte"), ui::WindowTitleBar));
    ui::CreateTextEditor(6420, 5, 5, 300, 100);
    ui::CreateButton(6498, 5, 120, 100, 25, QStringLiteral("Speichern"));
    // CR LF typed into the editor comes back unchanged from ControlText.
    scenario::Type(6420, QStringLiteral("Zeile 1\r\nZeile 2"));
    EXPECT_EQ(ui::ControlText(6420), QStringLiteral("Zeile 1\r\nZeile 2"));
    auto typed = scenario::TakeEvents();
    ASSERT_FALSE(typed.empty());
    for (const auto& e : typed)
        EXPECT_EQ(e.action, ui::ActionTextChanged);
    // The click takes the focus from the editor, so the editor's FocusLost is queued before the
    // button's click.
    scenario::Click(6498);
    scenario::ExpectEvent(EventControl, 6420, ui::ActionFocusLost);
    scenario::ExpectEvent(EventControl, 6498, ui::ActionLeftClick);
    ui::SetControlText(6420, QStringLiteral("a\r\nb"));
    EXPECT_EQ(ui::EditorLineCount(6420), 2);
    EXPECT_EQ(ui::ControlText(6420), QStringLiteral("a\r\nb"));
    scenario::ExpectNoEvent();
}

TEST(UiEvents, SetControlTextFromCodeQueuesNothing)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // Drops the events that building the window queued.
    scenario::TakeEvents();
    ui::SetControlText(20, QStringLiteral("K1"));
    // State 1 selects the second list row; neither that nor adding a row queues an event.
    ui::SetControlState(50, 1);
    ui::AddListRow(50, {QStringLiteral("3"), QStringLiteral("Carl")});
    EXPECT_EQ(ui::ControlText(20), QStringLiteral("K1"));
    scenario::ExpectNoEvent();
}

TEST(UiEvents, ClickOnButtonGivesFocusLostOfTheFieldFirst)
{
    scenario::Scenario s;
    BuildEntryWindow();
    scenario::Type(20, QStringLiteral("K"));
    scenario::TakeEvents();
    scenario::Click(98);
    scenario::ExpectEvent(EventControl, 20, ui::ActionFocusLost);
    scenario::ExpectEvent(EventControl, 98, ui::ActionLeftClick);
    scenario::ExpectNoEvent();
}

TEST(UiEvents, FocusMovedByTheProgramQueuesFocusLost)
{
    scenario::Scenario s;
    BuildEntryWindow();
    ui::FocusControl(20);
    // Pump lets the focus change take effect before it is read.
    scenario::Pump();
    EXPECT_EQ(ui::FocusedControlNumber(), 20);
    scenario::TakeEvents();
    ui::FocusControl(21);
    scenario::Pump();
    EXPECT_EQ(ui::FocusedControlNumber(), 21);
    // Only the field that lost focus is reported; gaining focus queues nothing.
    scenario::ExpectEvent(EventControl, 20, ui::ActionFocusLost);
    scenario::ExpectNoEvent();
}

// A value the program proposes in a field it gives the focus to is replaced
// by what the user types: "4,50" over "20.00" is "4,50", never "20.004,50".
TEST(UiEvents, TypingIntoAProposedValueReplacesIt)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // The program proposes 20.00 and then focuses the field; the typed keys replace the whole
    // text.
    ui::SetControlText(21, QStringLiteral("20.00"));
    ui::FocusControl(21);
    scenario::Pump();
    scenario::TypeKeys(QStringLiteral("4,50"));
    EXPECT_EQ(ui::ControlText(21), QStringLiteral("4,50"));
}

TEST(UiEvents, FocusGivenRightAfterBuildingCountsOnceTheWindowIsActive)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(69, 0, 0, 300, 100, QStringLiteral("Anmeldung"),
                                         ui::WindowTitleBar | ui::WindowCentredOnScreen));
    ui::CreateTextField(1680, 10, 10, 150, 20, QString());
    ui::CreateTextField(1681, 10, 40, 150, 20, QString(), ui::FieldPassword);
    // The window has not been pumped yet, but the focused number is 1680 at once.
    ui::FocusControl(1680);
    EXPECT_EQ(ui::FocusedControlNumber(), 1680);
    scenario::Pump();
    // After the Pump, moving the focus reports 1680 as lost, in window 69.
    ui::FocusControl(1681);
    scenario::ExpectEvent(EventControl, 1680, ui::ActionFocusLost);
    EXPECT_EQ(ui::EventWindowNumber(), 69);
}

TEST(UiEvents, MessageBoxOverAFieldIsNoFocusLost)
{
    scenario::Scenario s;
    BuildEntryWindow();
    ui::FocusControl(20);
    scenario::Pump();
    scenario::TakeEvents();
    // a real (unscripted) message box takes the activation away from the window
    ui::test::SetScriptedDialogs(false);
    // The timer closes the real box from inside its modal loop, which gives ShowMessage its OK.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Vendrana"), QStringLiteral("Hinweis")), ui::ReplyOK);
    ui::test::SetScriptedDialogs(true);
    // Waits until the focus is back on field 20. The box taking the activation and giving it back
    // must queue no FocusLost.
    EXPECT_TRUE(scenario::WaitFor([] { return ui::FocusedControlNumber() == 20; }));
    scenario::ExpectNoEvent();
    EXPECT_EQ(ui::FocusedControlNumber(), 20);
}

TEST(UiEvents, ListClicksDoubleClicksAndRightClicks)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // Row 1 is the second row, so one click gives state 1 and the text 2 from its first column.
    scenario::ClickListRow(50, 1);
    auto clicks = ControlEventsOf(scenario::TakeEvents(), 50);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].action, ui::ActionLeftClick);
    EXPECT_EQ(ui::ControlState(50), 1);
    EXPECT_EQ(ui::ControlText(50), QStringLiteral("2"));

    // A double click may queue a click before it, so only the last event is checked.
    scenario::DoubleClickListRow(50, 0);
    auto doubles = ControlEventsOf(scenario::TakeEvents(), 50);
    ASSERT_FALSE(doubles.empty());
    EXPECT_EQ(doubles.back().action, ui::ActionDoubleClick);
    EXPECT_EQ(ui::ControlState(50), 0);

    scenario::RightClickListRow(50, 1);
    auto rights = ControlEventsOf(scenario::TakeEvents(), 50);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].action, ui::ActionRightClick);
    EXPECT_EQ(ui::ControlState(50), 1) << "a right click selects the row under the mouse";
}

TEST(UiEvents, PictureBoxTakesClicksAndDoubleClicks)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // On the picture box, the first event is a click and the last is a double click.
    scenario::DoubleClick(55);
    auto events = ControlEventsOf(scenario::TakeEvents(), 55);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().action, ui::ActionLeftClick);
    EXPECT_EQ(events.back().action, ui::ActionDoubleClick);
}

// A window's keys win over the focused field, except the keys that move the
// caret or delete in a field being typed in: those are the field's, so End
// (quit) or Delete (delete the marked row) never act while the user types.
TEST(UiEvents, ShortcutWinsOverTheFocusedField)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // Ctrl+A is bound to command 4711 and Return to 98, the same number as the OK button.
    ui::AddKeyboardShortcut(5, ui::KeyA + ui::KeyCtrl, 4711);
    ui::AddKeyboardShortcut(5, ui::KeyReturn, 98);
    scenario::Type(20, QStringLiteral("abc"));
    scenario::TakeEvents();
    scenario::Key(ui::KeyA + ui::KeyCtrl);
    scenario::ExpectEvent(EventCommand, 4711, 0);
    EXPECT_EQ(scenario::Text(20), QStringLiteral("abc")) << "the field never saw the key";
    // keypad Enter is Return; the command number may equal a control's number
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Enter, Qt::KeypadModifier);
    scenario::ExpectEvent(EventCommand, 98, 0);
    // End and Delete are not bound here. The caret is already at the end, so End moves nothing and
    // Delete has nothing after it; Backspace then removes the c.
    scenario::Key(ui::KeyEnd);
    scenario::Key(ui::KeyDelete);
    scenario::Pump();
    EXPECT_EQ(scenario::Text(20), QStringLiteral("abc"));
    scenario::Key(ui::KeyBack);
    EXPECT_EQ(scenario::Text(20), QStringLiteral("ab"));
}

TEST(UiEvents, CaretAndDeleteKeysAreTheTypedFieldsButTheWindowsElsewhere)
{
    scenario::Scenario s;
    BuildEntryWindow();
    const struct {
        int key;
        int command;
    } bound[] = {{ui::KeyEnd, 120},
                 {ui::KeyHome, 121},
                 {ui::KeyDelete, 210},
                 {ui::KeyShift + ui::KeyDelete, 211},
                 {ui::KeyBack, 212},
                 {ui::KeyLeft, 213},
                 {ui::KeyRight, 214},
                 {ui::KeyShift + ui::KeyHome, 215}};
    // Binds caret, Delete and Backspace keys, some with Shift, to commands 120 to 215 in window 5.
    for (const auto& b : bound)
        ui::AddKeyboardShortcut(5, b.key, b.command);
    scenario::Type(20, QStringLiteral("Huber"));
    scenario::TakeEvents();
    // In the field: Home, Delete, End and Backspace edit the text.
    scenario::Key(ui::KeyHome);
    scenario::Key(ui::KeyDelete);
    scenario::Key(ui::KeyEnd);
    scenario::Key(ui::KeyBack);
    scenario::Key(ui::KeyLeft);
    scenario::Key(ui::KeyRight);
    scenario::Key(ui::KeyShift + ui::KeyHome);
    scenario::Pump();
    EXPECT_EQ(scenario::Text(20), QStringLiteral("ube"));
    // None of these keys may have reached the window as a command.
    for (const auto& e : scenario::TakeEvents())
        EXPECT_NE(e.kind, EventCommand) << "command " << e.number << " while typing";
    // A read-only field takes no typing: the window's keys act there.
    ui::SetControlReadOnly(21, true);
    ui::FocusControl(21);
    scenario::TakeEvents();
    scenario::Key(ui::KeyEnd);
    scenario::ExpectEvent(EventCommand, 120, 0);
    // So do they from a list and a button.
    for (int control : {50, 98}) {
        ui::FocusControl(control);
        scenario::TakeEvents();
        for (const auto& b : bound) {
            scenario::Key(b.key);
            scenario::ExpectEvent(EventCommand, b.command, 0);
        }
    }
}

TEST(UiEvents, ShortcutsBelongToTheirWindow)
{
    scenario::Scenario s;
    BuildEntryWindow(5);
    // Both windows bind F2, to 102 and 202, and window 6 also has a field numbered 20.
    ui::AddKeyboardShortcut(5, ui::KeyF2, 102);
    ASSERT_TRUE(ui::CreateNumberedWindow(6, 100, 100, 200, 100, QStringLiteral("Zweites"),
                                         ui::WindowTitleBar | ui::WindowModeless));
    ui::CreateTextField(20, 10, 10, 100, 20, QString());
    ui::AddKeyboardShortcut(6, ui::KeyF2, 202);
    // The last argument types into window 6's field 20, so F2 goes to window 6 and gives 202.
    scenario::Type(20, QStringLiteral("x"), 6);
    scenario::TakeEvents();
    scenario::Key(ui::KeyF2);
    scenario::ExpectEvent(EventCommand, 202, 0);
    EXPECT_EQ(ui::EventWindowNumber(), 6);
}

TEST(UiEvents, CloseBoxQueuesCloseAndLeavesTheWindowOpen)
{
    scenario::Scenario s;
    BuildEntryWindow();
    // The close box queues EventCloseWindow with number -1. Window 5 stays open and visible, and
    // closing it is left to the program.
    scenario::CloseBox(5);
    scenario::ExpectEvent(EventCloseWindow, -1, 0);
    EXPECT_EQ(ui::EventWindowNumber(), 5);
    EXPECT_TRUE(ui::WindowExists(5));
    EXPECT_TRUE(ui::NativeWindow(5)->isVisible());
}

// Esc in a dialog that binds no Esc of its own is its close box, whatever
// has the focus; a main window takes no such Esc, a dialog's own binding
// wins, and an open popup of a control keeps its Esc.
TEST(UiEvents, EscInADialogIsItsCloseBoxButNotInAMainWindowOrAnOpenPopup)
{
    scenario::Scenario s;
    // Window 0 has the main window styles, and Esc with a typed field focused queues nothing
    // there.
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 600, 400, QStringLiteral("Haupt"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu | ui::WindowMinimize
                                             | ui::WindowMaximize | ui::WindowSizeable));
    ui::CreateTextField(20, 10, 10, 100, 20, QString());
    scenario::Type(20, QStringLiteral("x"));
    scenario::TakeEvents();
    scenario::Key(ui::KeyEscape);
    scenario::ExpectNoEvent();

    // Each dialog style, a modeless one included, is built as window 9 and checked for Esc from a
    // text field, a combo box and a date picker.
    for (const int style : {ui::DialogStyle, ui::FixedDialogStyle, ui::ScreenDialogStyle, ui::PlacedDialogStyle,
                            ui::FixedDialogStyle | ui::WindowModeless}) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(ui::CreateNumberedWindow(9, 0, 0, 300, 150, QStringLiteral("Dialog"), style, 0));
        ui::CreateTextField(30, 10, 10, 100, 20, QString());
        ui::CreateComboBox(31, 10, 40, 100, 20);
        ui::AddComboEntry(31, QStringLiteral("Alle"));
        ui::AddComboEntry(31, QStringLiteral("Chef"));
        ui::CreateDatePicker(32, 10, 70, 120, 20, 0);
        scenario::Pump();
        for (const int focus : {30, 31, 32}) {
            ui::FocusControl(focus);
            scenario::TakeEvents();
            scenario::Key(ui::KeyEscape);
            // Esc gives the close event of window 9, with number -1, whichever of the three
            // controls has the focus.
            scenario::ExpectEvent(EventCloseWindow, -1, 0);
            EXPECT_EQ(ui::EventWindowNumber(), 9) << focus;
            EXPECT_TRUE(ui::WindowExists(9)) << "the program decides what the close box does";
        }
        // The combo box's open list takes the Esc and closes; the dialog stays.
        auto* combo = qobject_cast<QComboBox*>(scenario::Widget(31));
        ASSERT_NE(combo, nullptr);
        // With the combo box's list open, Esc closes only the list and queues nothing.
        combo->showPopup();
        ASSERT_TRUE(scenario::WaitFor([combo] { return combo->view()->isVisible(); }));
        scenario::TakeEvents();
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        scenario::Pump();
        EXPECT_FALSE(combo->view()->isVisible());
        scenario::ExpectNoEvent();
        // Destroyed so the next style can make window 9 again.
        ui::DestroyNumberedWindow(9);
    }

    // A dialog that binds Esc itself gets its command.
    ASSERT_TRUE(ui::CreateNumberedWindow(9, 0, 0, 300, 150, QStringLiteral("Suche"), ui::FixedDialogStyle, 0));
    ui::CreateTextField(30, 10, 10, 100, 20, QString());
    // A dialog that binds Esc gets command 205 instead of the close event.
    ui::AddKeyboardShortcut(9, ui::KeyEscape, 205);
    scenario::Type(30, QStringLiteral("y"));
    scenario::TakeEvents();
    scenario::Key(ui::KeyEscape);
    scenario::ExpectEvent(EventCommand, 205, 0);
}

TEST(UiEvents, ModalDialogRunsItsOwnLoopAndBlocksItsOwner)
{
    scenario::Scenario s;
    BuildEntryWindow(5);
    ui::AddKeyboardShortcut(5, ui::KeyF5, 105);
    int dialogResult = 0;
    // the dialog's own loop: it ends on its button 11; events of window 5 cannot arrive
    scenario::WhenWaiting([] { scenario::Click(98, 5); }); // blocked by the modal dialog
    scenario::WhenWaiting([] { scenario::Type(10, QStringLiteral("7"), 9); });
    scenario::WhenWaiting([] { scenario::Click(11, 9); });
    // Window 9 is a dialog whose last argument is window 5. It is made after the actions are
    // registered.
    ASSERT_TRUE(ui::CreateNumberedWindow(9, 0, 0, 200, 100, QStringLiteral("Dialog"), ui::DialogStyle, 5));
    ui::CreateTextField(10, 10, 10, 100, 20, QString());
    ui::CreateButton(11, 10, 40, 80, 25, QStringLiteral("OK"));
    std::vector<ui::Event> seen;
    // Reads events until button 11 is clicked or a close event arrives. Each event is kept, so
    // that none from window 5 can slip through unseen.
    for (;;) {
        int kind = ui::WaitForEvent();
        seen.push_back(ui::CurrentEvent());
        if (kind == EventControl && ui::EventControlNumber() == 11) {
            // Field 10 holds the 7 typed by the second action, so toInt gives 7.
            dialogResult = ui::ControlText(10).toInt();
            break;
        }
        if (kind == EventCloseWindow)
            break;
    }
    ui::DestroyNumberedWindow(9);
    EXPECT_EQ(dialogResult, 7);
    for (const auto& e : seen)
        EXPECT_NE(e.window, 5) << "event of the blocked owner: " << e.number;
    // After the dialog is destroyed, window 5 is in front again and is again the
    // ControlTargetWindow.
    EXPECT_EQ(ui::ForegroundWindowNumber(), 5) << "the owner is in front again";
    EXPECT_EQ(ui::ControlTargetWindow(), 5);
}

TEST(UiEvents, WaitForEventReturnsPostedEventsInOrder)
{
    scenario::Scenario s;
    // Posted events come back in the order they were posted.
    ui::PostEvent(EventCommand, 4501);
    ui::PostEvent(EventControl, 20, ui::ActionFocusLost, 3);
    EXPECT_EQ(ui::WaitForEvent(), EventCommand);
    EXPECT_EQ(ui::EventCommandNumber(), 4501);
    // For a command event, the control-number accessor gives the same number, 4501.
    EXPECT_EQ(ui::EventControlNumber(), 4501);
    EXPECT_EQ(ui::WaitForEvent(), EventControl);
    EXPECT_EQ(ui::EventControlAction(), ui::ActionFocusLost);
    EXPECT_EQ(ui::EventWindowNumber(), 3);
    // With the queue empty, a wait of 10 returns EventNone.
    EXPECT_EQ(ui::WaitForEventTimeout(10), ui::EventNone);
}

TEST(UiEvents, CheckBoxesOptionsCombosAndTabsQueueTheirActions)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(7, 0, 0, 400, 300, QStringLiteral("Optionen"), ui::WindowTitleBar));
    ui::CreateCheckBox(30, 10, 10, 150, 20, QStringLiteral("Verkäufer"));
    ui::CreateOptionButton(31, 10, 40, 150, 20, QStringLiteral("Einzelplatz"));
    ui::CreateOptionButton(32, 10, 60, 150, 20, QStringLiteral("Client"));
    ui::CreateComboBox(33, 10, 90, 150, 22);
    ui::AddComboEntry(33, QStringLiteral("A"));
    ui::AddComboEntry(33, QStringLiteral("B"));
    ui::CreateTabPanel(34, 180, 10, 200, 150);
    ui::AddTabPage(34, QStringLiteral("Eins"));
    ui::AddTabPage(34, QStringLiteral("Zwei"));
    scenario::Pump();
    scenario::TakeEvents();

    // A click on the check box sets its state to 1.
    scenario::Click(30);
    scenario::ExpectEvent(EventControl, 30, ui::ActionLeftClick);
    EXPECT_EQ(ui::ControlState(30), 1);
    scenario::Click(32);
    scenario::ExpectEvent(EventControl, 32, ui::ActionLeftClick);
    // Clicking 31 after 32 clears 32, since the two were made in a row.
    scenario::Click(31);
    scenario::ExpectEvent(EventControl, 31, ui::ActionLeftClick);
    EXPECT_EQ(ui::ControlState(31), 1);
    EXPECT_EQ(ui::ControlState(32), 0) << "option buttons made in a row form one group";
    // Choosing entry 1, B, ends with a TextChanged; earlier events of the combo box are not
    // checked.
    scenario::ChooseEntry(33, 1);
    auto comboEvents = ControlEventsOf(scenario::TakeEvents(), 33);
    ASSERT_FALSE(comboEvents.empty());
    EXPECT_EQ(comboEvents.back().action, ui::ActionTextChanged);
    EXPECT_EQ(ui::ControlText(33), QStringLiteral("B"));
    // Choosing page 1 queues exactly one event and sets the state to 1.
    scenario::ChooseTab(34, 1);
    auto tabEvents = ControlEventsOf(scenario::TakeEvents(), 34);
    ASSERT_EQ(tabEvents.size(), 1u);
    EXPECT_EQ(ui::ControlState(34), 1);
}

} // namespace
