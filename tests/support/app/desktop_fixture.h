#pragma once
// A window test on a fresh database: the user Chef logged in with every
// right, the loop's handlers installed, the main window and the InfoCenter
// open, driven through the scenario driver. Header only: it needs the main
// program's layers, which the window test programs link.
#include "app/base/windows/shell.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/ui/scenario.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// The session of the user Chef with every right on the database in
// `dataFolder`: folders, version text, settings as stored, shown in a window
// ("Fenster") with Tab to the next field.
inline void LogInAsChef(const QString& dataFolder)
{
    using namespace vendrana;
    AppEnvironment.DataFolder = dataFolder;
    AppEnvironment.ProgramFolder = dataFolder;
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = QStringLiteral("Chef");
    for (int i = 1; i <= 8; ++i)
        Session.Rights[static_cast<size_t>(i)] = 1;
    LoadSessionSettings();
    Settings.WindowMode = QStringLiteral("Fenster");
    Settings.NextFieldKey = QStringLiteral("TAB");
}

// The desktop after the login: handlers, main window, InfoCenter.
inline void OpenDesktop()
{
    vendrana::loop::InstallLoopHandlers();
    vendrana::OpenMainWindow();
    vendrana::OpenInfoCenterWindow();
    scenario::Pump();
}

// The desktop shown in a window on a screen of `width` x `height`, as the
// look tests open it: the handlers installed afresh, main window, InfoCenter.
inline void OpenDesktopAtSize(int width, int height)
{
    vendrana::Settings.WindowMode = QStringLiteral("Fenster");
    vendrana::UiState.ScreenWidth = width;
    vendrana::UiState.ScreenHeight = height;
    vendrana::loop::ClearHandlers();
    vendrana::loop::InstallLoopHandlers();
    vendrana::OpenMainWindow();
    vendrana::OpenInfoCenterWindow();
}

// The main window opened afresh, without the InfoCenter, on a screen of
// `width` x `height`, as the look tests open the windows over it: the main
// window takes the screen's size from the machine's screen, so the size is
// set again after it opened.
inline void ReopenMainWindowAtSize(int width, int height)
{
    platform::ui::DestroyNumberedWindow(vendrana::InfoCenterWindowNo);
    platform::ui::DestroyNumberedWindow(vendrana::MainWindowNo);
    vendrana::UiState.ScreenWidth = width;
    vendrana::UiState.ScreenHeight = height;
    vendrana::OpenMainWindow();
    vendrana::UiState.ScreenWidth = width;
    vendrana::UiState.ScreenHeight = height;
}

class DesktopTest : public ::testing::Test {
protected:
    // The process state cleared, a fresh database, the login, what the test
    // class adds (Prepare), then the desktop.
    void SetUp() override
    {
        vendrana::loop::ResetProcessState();
        db = std::make_unique<FreshDatabase>();
        scene = std::make_unique<scenario::Scenario>();
        LogInAsChef(db->folder());
        Prepare();
        OpenDesktop();
    }
    void TearDown() override
    {
        // Every window test also checks the whole shop's figures.
        if (db)
            ExpectShopInvariants(db->connection());
        vendrana::loop::ResetProcessState();
        scene.reset();
        db.reset();
    }
    // Settings and rows the test class needs before the desktop opens.
    virtual void Prepare() {}

    static int Run() { return vendrana::loop::RunPendingEvents(); }
    // Opens a window through its menu command.
    void Open(int command, int window)
    {
        vendrana::loop::RunCommand(command);
        scenario::Pump();
        ASSERT_TRUE(platform::ui::WindowExists(window));
    }
    // Types into `field` and leaves it for `next`.
    void Enter(int field, const QString& text, int next)
    {
        scenario::Type(field, text);
        platform::ui::FocusControl(next);
        Run();
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    // The article window's question before saving an article without a
    // product group is answered "Ja" for the rest of the test: for tests
    // that save such articles on their way and are about something else.
    static void AgreeToArticlesWithoutGroup()
    {
        scenario::AnswerWheneverAsked(QStringLiteral("hat keine Warengruppe"), platform::ui::ReplyYes);
    }

    std::unique_ptr<FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
};

} // namespace testsupport
