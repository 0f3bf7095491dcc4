// Return on a focused push button presses it, as Space does, unless the
// window binds Return to a command of its own.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Builds the window every test here starts from: window 5 with text field 20 and buttons 98 and
// 99, all created while window 5 is the target for control numbers, then pumps once before any
// focus is set.
void BuildWindow()
{
    ASSERT_TRUE(ui::CreateNumberedWindow(5, 50, 50, 300, 150, QStringLiteral("Eingabe"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu));
    ui::CreateTextField(20, 10, 10, 150, 20, QString());
    ui::CreateButton(98, 10, 50, 100, 25, QStringLiteral("OK"));
    ui::CreateButton(99, 120, 50, 100, 25, QStringLiteral("Abbrechen"));
    scenario::Pump();
}

// Points control numbers at window 5 again, focuses the control and takes the events gathered so
// far, so the next expectation sees only what the following key causes; a failed focus check
// returns from this helper only, not from the calling test.
void FocusAndTakeEvents(int control)
{
    ui::SetControlTargetWindow(5);
    ui::FocusControl(control);
    scenario::Pump();
    ASSERT_EQ(scenario::Focused(), control);
    scenario::TakeEvents();
}

TEST(UiReturnKey, PressesTheFocusedButtonLikeSpace)
{
    scenario::Scenario s;
    BuildWindow();
    struct Case {
        const char* name;
        int key;
    };
    // Space and Return run through the same steps, so Return passes only if it gives the very
    // click Space gives.
    const Case keys[] = {{"Space", ui::KeySpace}, {"Return", ui::KeyReturn}};
    for (const Case& c : keys) {
        SCOPED_TRACE(c.name);
        FocusAndTakeEvents(99);
        scenario::Key(c.key);
        scenario::ExpectEvent(ui::EventControl, 99, ui::ActionLeftClick);
        // No second event may follow, so one key press yields exactly one click.
        scenario::ExpectNoEvent();
    }
    // Keypad Enter is Return.
    FocusAndTakeEvents(98);
    // Sent straight to the focused window through QTest, because keypad Enter is Qt's Key_Enter
    // carrying the keypad modifier.
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Enter, Qt::KeypadModifier);
    scenario::ExpectEvent(ui::EventControl, 98, ui::ActionLeftClick);
}

TEST(UiReturnKey, NothingForAFieldADisabledButtonOrAModifiedReturn)
{
    scenario::Scenario s;
    BuildWindow();
    FocusAndTakeEvents(20);
    scenario::Key(ui::KeyReturn);
    // Return in a text field may raise other events, but no control click; the printed number
    // names the control that was clicked.
    for (const ui::Event& e : scenario::TakeEvents())
        EXPECT_FALSE(e.kind == ui::EventControl && e.action == ui::ActionLeftClick) << e.number;

    FocusAndTakeEvents(98);
    // Return with Ctrl held, the modifier added to the key code; button 98 must raise nothing.
    scenario::Key(ui::KeyReturn + ui::KeyCtrl);
    for (const ui::Event& e : scenario::TakeEvents())
        EXPECT_NE(e.number, 98);

    ui::SetControlDisabled(99, true);
    ui::FocusControl(99);
    scenario::Pump();
    scenario::TakeEvents();
    // A disabled button may not take the focus; the key is sent only if it did, and then nothing
    // may come from 99.
    if (scenario::Focused() == 99) {
        scenario::Key(ui::KeyReturn);
        for (const ui::Event& e : scenario::TakeEvents())
            EXPECT_NE(e.number, 99);
    }
}

TEST(UiReturnKey, AWindowsReturnShortcutWins)
{
    scenario::Scenario s;
    BuildWindow();
    ui::AddKeyboardShortcut(5, ui::KeyReturn, 4711);
    FocusAndTakeEvents(99);
    scenario::Key(ui::KeyReturn);
    // The window's binding yields command 4711 with action 0, and no event of button 99 may come
    // with it.
    scenario::ExpectEvent(ui::EventCommand, 4711, 0);
    for (const ui::Event& e : scenario::TakeEvents())
        EXPECT_NE(e.number, 99) << "the button was pressed as well";
}

} // namespace
