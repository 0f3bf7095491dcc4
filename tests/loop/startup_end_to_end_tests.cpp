// The real start-up from an installation folder: DB_Path.txt, the database
// opened by the program itself, the login answered through its window, the
// automatic notes, the main window with the InfoCenter, and the program end
// through the main window's close box with the backup question.
#include "app/base/windows/shell.h"
#include "app/loop/event_loop.h"
#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/os/program_end.h"
#include "tests/loop/loop_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vendrana {
namespace {

namespace ui = platform::ui;

// What the main window showed while the loop waited for its first event.
struct SeenAtLoop {
    bool infoCenter = false;
    bool mainWindow = false;
    QString statusField1;
    QStringList notes;
    QString tab0Title;
};

class StartupEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSharedState();
        FirstSteps = FirstStepsRecord{}; // a probe that finds no row keeps what an earlier run found
        ClearStartupHooks();
        loop::ClearHandlers();
        loop::InstallStartupHooks();
        // The program opens connection 0 itself; the fixture keeps its own.
        QFile path(program_.path() + QStringLiteral("/DB_Path.txt"));
        ASSERT_TRUE(path.open(QIODevice::WriteOnly));
        path.write(db_.folder().toUtf8());
        path.close();
        looptest::WriteButtonPictures(db_.folder());
    }
    void TearDown() override
    {
        ClearStartupHooks();
        loop::ClearHandlers();
        platform::db::CloseDatabase(0);
        ResetLanguageCache();
        ResetSharedState();
    }

    StartupResult Start()
    {
        StartupEnvironment env;
        env.programFolder = program_.path();
        return RunStartup(env);
    }

    static void QueueLogin()
    {
        scenario::WhenWaiting([] { scenario::Type(LoginNameField, testsupport::kTestUserName, LoginWindowNo); });
        scenario::WhenWaiting(
            [] { scenario::Type(LoginPasswordField, testsupport::kTestUserPassword, LoginWindowNo); });
        scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    }

    // The step that looks at the main window once the loop waits, then closes it.
    void QueueLookAndClose()
    {
        scenario::WhenWaiting([this] {
            seen_.mainWindow = ui::WindowExists(MainWindowNo);
            seen_.infoCenter = ui::WindowExists(InfoCenterWindowNo);
            seen_.statusField1 = scenario::Status(MainStatusBar, 1);
            for (int row = 0; row < scenario::Rows(workspace::NotesList, InfoCenterWindowNo); ++row)
                seen_.notes << scenario::Cell(workspace::NotesList, row, 2, InfoCenterWindowNo);
            scenario::CloseBox(MainWindowNo);
        });
    }

    scenario::Scenario scenario_;
    testsupport::FreshDatabase db_{1};
    QTemporaryDir program_;
    SeenAtLoop seen_;
};

TEST_F(StartupEndToEndTest, LoginLeadsToTheInfoCenterAndTheCloseBoxEndsTheProgram)
{
    // Master data exist, so no assistant; one invoice gives a turnover note.
    looptest::SeedMasterData(db_);
    db_.Execute(QStringLiteral("UPDATE Einstellungen SET InfoCenter = '100'"));
    db_.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                 {QStringLiteral("Datum"), QStringLiteral("02.03.2026")},
                                                 {QStringLiteral("Betrag"), QStringLiteral("10.00")},
                                                 {QStringLiteral("Status"), QStringLiteral("offen")}});
    QueueLogin();
    QueueLookAndClose();
    scenario::Answer(ui::ReplyNo); // no backup

    const StartupResult result = Start();

    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(seen_.mainWindow);
    EXPECT_TRUE(seen_.infoCenter);
    EXPECT_EQ(seen_.statusField1, QStringLiteral("InfoCenter"));
    ASSERT_FALSE(seen_.notes.isEmpty());
    EXPECT_TRUE(seen_.notes.first().startsWith(QStringLiteral("(INFO) Umsatz vom 02.03.2026: ")))
        << seen_.notes.first().toStdString();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Möchten Sie eine Datensicherung durchführen?")});
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
    EXPECT_EQ(db_.Count(QStringLiteral("Notizen")), 1);
    // The end skips every static destructor: what must run before it is
    // named here (today nothing), so that a step cannot be added or lost
    // without a word.
    EXPECT_EQ(platform::ProgramEndSteps(), std::vector<std::string>{});
}

TEST_F(StartupEndToEndTest, FreshInstallationShowsTheAssistantOverTheInfoCenter)
{
    QueueLogin();
    bool assistantOverInfoCenter = false;
    scenario::WhenWaiting([&assistantOverInfoCenter] {
        assistantOverInfoCenter = ui::WindowExists(FirstStepsWindowNo)
                                  && ui::WindowExists(InfoCenterWindowNo);
        scenario::Click(2919, FirstStepsWindowNo); // "Abbrechen"
    });
    QueueLookAndClose();
    scenario::Answer(ui::ReplyNo);

    const StartupResult result = Start();

    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_TRUE(assistantOverInfoCenter);
    EXPECT_TRUE(seen_.infoCenter);
    EXPECT_EQ(seen_.statusField1, QStringLiteral("InfoCenter"));
    EXPECT_EQ(scenario::PendingSteps(), 0);
}

} // namespace
} // namespace vendrana
