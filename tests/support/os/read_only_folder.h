#pragma once
// A folder made read-only for a test's scope, as a share mounted read-only
// (or one that went read-only under the program) is:
//
//   testsupport::ReadOnlyFolder share(folder);
//   ... writes into `folder` fail ...
//   EXPECT_EQ(reason, platform::os::FileWriteFailureText(share.WriteFailure()));
//
// Where the process may mount (root), the folder is bound read-only onto
// itself: every write fails with EROFS, whatever the file modes say, and
// connections opened before keep their open files, as on a real share.
// Elsewhere the folder and the files directly in it lose their write bits
// (EACCES for an ordinary user). The destructor puts the folder back.
#include <QString>

namespace testsupport {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // The errno a write into the folder fails with (EROFS or EACCES).
    int WriteFailure() const { return failure_; }

private:
    QString folder_;
    bool mounted_ = false;
    int failure_ = 0;
};

} // namespace testsupport
