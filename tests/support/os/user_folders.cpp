// The user's folders of a test (see user_folders.h).
#include "tests/support/os/user_folders.h"

#include "platform/os/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace testsupport {

UserFolders::UserFolders(const QString& root)
{
    // Whether each variable was set is kept apart from its value, because qgetenv gives an empty
    // array both for unset and for empty.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR"})
        saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qputenv("HOME", (root + QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("data")).toUtf8());
    qunsetenv("XDG_DESKTOP_DIR");
    qunsetenv("XDG_DOCUMENTS_DIR");
    // Only the home folder is created; the config and data folders are left for the code under
    // test.
    QDir().mkpath(root + QStringLiteral("home"));
}

UserFolders::~UserFolders()
{
    for (const Saved& s : saved_) {
        // A variable that was unset is unset again rather than set to empty.
        if (s.wasSet)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

UserFoldersTest::UserFoldersTest() = default;

UserFoldersTest::UserFoldersTest(const QString& tempTemplate) : dir_(tempTemplate) {}

UserFoldersTest::~UserFoldersTest() = default;

void UserFoldersTest::SetUp()
{
    // A failed assertion here stops the test before folders_ exists, and TearDown's reset then
    // does nothing.
    ASSERT_TRUE(dir_.isValid());
    // The trailing slash lets root_ + "home" name a path inside the temporary folder.
    root_ = platform::os::WithTrailingSlash(dir_.path());
    folders_ = std::make_unique<UserFolders>(root_);
}

void UserFoldersTest::TearDown()
{
    // The environment is restored here, before dir_ and its files are removed with the fixture.
    folders_.reset();
}

void UserFoldersTest::Write(const QString& path, const QByteArray& bytes)
{
    WriteTestFile(path, bytes);
}

QString InMemoryTempTemplate(const QString& name)
{
    const QString shm = QStringLiteral("/dev/shm");
    // /dev/shm is used only when it is a folder this process can write to.
    const QString base = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
    return base + QStringLiteral("/") + name + QStringLiteral("-XXXXXX");
}

bool WriteTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    return true;
}

QByteArray ReadTestFile(const QString& path, const QByteArray& missing)
{
    QFile file(path);
    // A missing or unreadable file gives `missing`, while an existing empty file gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : missing;
}

} // namespace testsupport
