#pragma once
// The user's folders of a test: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a temp folder for the guard's lifetime, and small file helpers.
//
//   testsupport::UserFolders folders(root);   // root ends in "/"
//   ... code that reads ~/.config, ~/.local/share, the desktop ...
//
// HOME becomes root + "home" (created), XDG_CONFIG_HOME root + "config",
// XDG_DATA_HOME root + "data"; XDG_DESKTOP_DIR and XDG_DOCUMENTS_DIR are unset. The destructor
// puts every one of them back as it was, set or unset.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class UserFolders {
public:
    explicit UserFolders(const QString& root);
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> saved_;
};

// A test whose user's folders lie in a temporary folder of its own:
// root_ (ending in "/") and a UserFolders guard over it from SetUp to
// TearDown. A fixture that needs more calls these first and last.
class UserFoldersTest : public ::testing::Test {
protected:
    UserFoldersTest();
    // The temporary folder made after `tempTemplate` (see QTemporaryDir).
    explicit UserFoldersTest(const QString& tempTemplate);
    ~UserFoldersTest() override;

    void SetUp() override;
    void TearDown() override;

    static void Write(const QString& path, const QByteArray& bytes);

    QTemporaryDir dir_;
    QString root_;
    std::unique_ptr<UserFolders> folders_;
};

// A template for a test's temporary folder "<name>-XXXXXX" in memory where
// the system offers it (/dev/shm), else in the temp folder: a test that
// builds a whole database there does not wait for the disk.
QString InMemoryTempTemplate(const QString& name);

// Writes `bytes` as the whole file (created or truncated); a failure is a
// test failure and returns false.
bool WriteTestFile(const QString& path, const QByteArray& bytes);
// The whole file, or `missing` when it cannot be read.
QByteArray ReadTestFile(const QString& path, const QByteArray& missing = {});

} // namespace testsupport
