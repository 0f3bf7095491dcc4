#pragma once
// A test installation for the shell: a fresh database made by the schema
// library (kept open on connection 1 for reading back) and an installation
// folder with DB_Path.txt naming the database's folder. The program under
// test opens the file itself on connection 0.
#include "app/base/windows/shell.h"
#include "app/shell/login.h"
#include "app/shell/shared_state.h"
#include "app/shell/messages.h"
#include "app/shell/startup.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace shelltest {

// Connection number of the fixture's own connection.
inline constexpr int kFixtureConnection = 1;

class Installation {
public:
    Installation() : db_(kFixtureConnection) { WritePathFile(db_.folder().toUtf8()); }

    testsupport::FreshDatabase& db() { return db_; }
    QString programFolder() const { return program_.path() + QLatin1Char('/'); }
    QString dataFolder() const { return db_.folder(); }

    void WritePathFile(const QByteArray& contents) { WriteFile(QStringLiteral("DB_Path.txt"), contents); }
    void RemovePathFile() { QFile::remove(programFolder() + QStringLiteral("DB_Path.txt")); }
    void WriteFile(const QString& name, const QByteArray& contents)
    {
        QFile file(programFolder() + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }
    void WriteDataFile(const QString& name, const QByteArray& contents)
    {
        QFile file(dataFolder() + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
    }

    // Prepares the records as start-up does, for tests of single steps.
    void PrepareEnvironment()
    {
        vendrana::ResetSharedState();
        vendrana::PrepareApplicationEnvironment(programFolder());
        vendrana::AppEnvironment.DataFolder = dataFolder();
    }

    // Every `Error` of LogList.
    QStringList LoggedErrors()
    {
        QStringList errors;
        for (const auto& row : db_.Rows(QStringLiteral("select Error from LogList")))
            errors << row.front().second;
        return errors;
    }

    // True when `text` occurs in any column of any LogList row.
    bool LogContains(const QString& text)
    {
        for (const auto& row : db_.Rows(QStringLiteral("select * from LogList")))
            for (const auto& cell : row)
                if (cell.second.contains(text))
                    return true;
        return false;
    }

private:
    testsupport::FreshDatabase db_;
    QTemporaryDir program_;
};

// The next waits of the login window: the name typed, the password typed,
// the login button pressed.
inline void QueueLogin(const QString& name = testsupport::kTestUserName,
                       const QString& password = testsupport::kTestUserPassword)
{
    using namespace vendrana;
    scenario::WhenWaiting([name] { scenario::Type(LoginNameField, name, LoginWindowNo); });
    scenario::WhenWaiting([password] { scenario::Type(LoginPasswordField, password, LoginWindowNo); });
    scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
}

// The next wait of the login window: its cancel button pressed.
inline void QueueLoginCancel()
{
    scenario::WhenWaiting([] { scenario::Click(vendrana::LoginCancelButton, vendrana::LoginWindowNo); });
}

// Opens the installation's database on connection 0 as start-up does.
bool OpenProgramDatabase(Installation& installation);

// A test installation whose database the program has open on connection 0,
// with fresh shared records and language cache before and after each test.
class ProgramDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst_.PrepareEnvironment();
        ASSERT_TRUE(OpenProgramDatabase(inst_));
        vendrana::ResetLanguageCache();
    }
    void TearDown() override
    {
        platform::db::CloseDatabase(0);
        vendrana::ResetLanguageCache();
        vendrana::ResetSharedState();
    }

    Installation inst_;
    scenario::Scenario scenario_;
};

// A ProgramDatabaseTest with the main window of 1024 x 768 and its status
// bar (90) open, for the tests of the shell's own windows. The windows
// `windows` are closed after each test, then the main window.
class ShellWindowTest : public ProgramDatabaseTest {
protected:
    explicit ShellWindowTest(std::vector<int> windows) : windows_(std::move(windows)) {}
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        using namespace vendrana;
        UiState.ScreenWidth = 1024;
        UiState.ScreenHeight = 768;
        Settings.AreaColours[7] = 0xE0E0C0;
        platform::ui::CreateNumberedWindow(MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"),
                                           platform::ui::WindowTitleBar, -1);
        platform::ui::AttachStatusBar(90, MainWindowNo, {300, 300});
    }
    void TearDown() override
    {
        windows_.push_back(vendrana::MainWindowNo);
        for (int w : windows_)
            if (platform::ui::WindowExists(w))
                platform::ui::DestroyNumberedWindow(w);
        ProgramDatabaseTest::TearDown();
    }

private:
    std::vector<int> windows_;
};

} // namespace shelltest
