/*
 * Makes a folder read-only for the object's lifetime and records the errno that writes will meet.
 * The constructor first binds the folder onto itself and remounts that bind read-only. If either
 * step fails, it undoes a half-made bind and clears the write bits of the folder and its direct
 * files instead. The destructor undoes whichever way was taken.
 */
#include "tests/support/os/read_only_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace testsupport {

namespace {

constexpr QFileDevice::Permissions kWriteBits =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther | QFileDevice::WriteUser;

void ChangeWriteBits(const QString& folder, bool writable)
{
    // Only the files directly in the folder are changed, not subfolders, and the folder itself is
    // put first in the list.
    QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    entries.prepend(QFileInfo(folder));
    for (const QFileInfo& entry : entries) {
        const QFileDevice::Permissions now = QFile::permissions(entry.absoluteFilePath());
        // Making writable adds back only the owner's write bits.
        QFile::setPermissions(entry.absoluteFilePath(),
                              writable ? now | QFileDevice::WriteOwner | QFileDevice::WriteUser : now & ~kWriteBits);
    }
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : folder_(QDir::cleanPath(folder))
{
    const QByteArray path = QFile::encodeName(folder_);
    if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0) {
        // A bind mount takes the read-only flag only in a second remount call.
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) {
            mounted_ = true;
            failure_ = EROFS;
            return;
        }
        ::umount2(path.constData(), MNT_DETACH);
    }
    ChangeWriteBits(folder_, false);
    failure_ = EACCES;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_) {
        EXPECT_EQ(::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH), 0) << folder_.toStdString();
        return;
    }
    ChangeWriteBits(folder_, true);
}

} // namespace testsupport
