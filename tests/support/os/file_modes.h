#pragma once
// The permission bits of a file as `ls -l` shows them, a process umask for a
// block, and the rights every database file gets: owner and group only.
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace testsupport {

inline constexpr QFileDevice::Permissions kOwnerAndGroupOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

// The nine rwx bits of `path` (Qt's "user" bits, which repeat the owner's
// for the running user, left out).
inline QFileDevice::Permissions ModeBits(const QString& path)
{
    return QFile::permissions(path)
           & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
              | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
              | QFileDevice::ExeOther);
}

// The usual umask 022 (new files readable by everyone) for the guard's lifetime.
class UsualUmask {
public:
    UsualUmask() : before_(::umask(022)) {}
    ~UsualUmask() { ::umask(before_); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t before_;
};

} // namespace testsupport
