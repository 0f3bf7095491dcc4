// The mark by which a running program tells every workstation that it works
// on a database file: a shared lock on a small file beside it.
#include "platform/db/database_files.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {

namespace {

QString MarkFileOf(const QString& file)
{
    return QFileInfo(file).absoluteFilePath() + QStringLiteral(".inuse");
}

struct HeldMarks {
    QMutex mutex;
    QStringList files;
};

HeldMarks& Held()
{
    static HeldMarks held;
    return held;
}

} // namespace

bool MarkDatabaseInUse(const QString& file)
{
    const QString mark = MarkFileOf(file);
    HeldMarks& held = Held();
    const QMutexLocker lock(&held.mutex);
    if (held.files.contains(mark))
        return true;
    const QByteArray name = QFile::encodeName(mark);
    // Owner and group, as the database: the other workstations of a share
    // open it too.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd < 0)
        return false;
    // Exactly these rights whatever the umask (which would take the group's
    // right to write). The mark another workstation's user made stays as it
    // is: only its owner may change its mode, and it has them already.
    (void)::fchmod(fd, 0660);
    struct flock shared = {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &shared) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open until the process ends: closing it would
    // give the lock up. Nothing else of the program opens this file.
    held.files << mark;
    return true;
}

bool DatabaseInUse(const QString& file)
{
    const QByteArray name = QFile::encodeName(MarkFileOf(file));
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false; // no program ever marked it
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool asked = ::fcntl(fd, F_GETLK, &probe) == 0;
    ::close(fd);
    return asked && probe.l_type != F_UNLCK;
}

} // namespace platform::db
