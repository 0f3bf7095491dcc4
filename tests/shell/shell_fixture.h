#pragma once
// A test installation for the shell: a fresh database made by the schema
// library (kept open on connection 1 for reading back) and an installation
// folder with DB_Path.txt naming the database's folder. The program under
// test opens the file itself on connection 0.
#include "app/shell/shared_state.h"
#include "app/shell/messages.h"
#include "app/shell/startup.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

} // namespace shelltest
