#include "platform/os/removal.h"

#include "platform/os/files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

namespace {

QByteArray Native(const QString& path)
{
    QByteArray bytes = QFile::encodeName(path);
    while (bytes.size() > 1 && bytes.endsWith('/'))
        bytes.chop(1);
    return bytes;
}

bool LinkStatus(const QString& path, struct stat* st)
{
    if (path.isEmpty())
        return false;
    return ::lstat(Native(path).constData(), st) == 0;
}

// Names of the entries of an open folder (without "." and ".."); the
// descriptor stays open. Read completely before anything is deleted.
bool EntryNames(int folderFd, std::vector<std::string>* names)
{
    const int copy = ::dup(folderFd);
    if (copy < 0)
        return false;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return false;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    ::closedir(dir);
    return true;
}

// Deletes everything inside the open folder; never leaves `device`.
bool RemoveContents(int folderFd, dev_t device)
{
    std::vector<std::string> names;
    if (!EntryNames(folderFd, &names))
        return false;
    bool complete = true;
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            complete = complete && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            // Files, links (the link, not its target), sockets, pipes.
            if (::unlinkat(folderFd, name.c_str(), 0) != 0 && errno != ENOENT)
                complete = false;
            continue;
        }
        if (st.st_dev != device) {
            complete = false; // something mounted here: not ours to empty
            continue;
        }
        const int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            complete = false;
            continue;
        }
        // The folder may have been swapped for another since fstatat.
        struct stat opened {};
        const bool same = ::fstat(child, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino;
        const bool emptied = same && RemoveContents(child, device);
        ::close(child);
        if (!emptied || ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) != 0)
            complete = false;
    }
    return complete;
}

} // namespace

bool IsSymbolicLink(const QString& path)
{
    struct stat st {};
    return LinkStatus(path, &st) && S_ISLNK(st.st_mode);
}

bool IsRealFolder(const QString& path)
{
    struct stat st {};
    return LinkStatus(path, &st) && S_ISDIR(st.st_mode);
}

bool IsRealFile(const QString& path)
{
    struct stat st {};
    return LinkStatus(path, &st) && S_ISREG(st.st_mode);
}

QString CanonicalFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : WithTrailingSlash(canonical);
}

QString CreatePrivateFolder(const QString& parent, const QString& prefix)
{
    if (parent.isEmpty() || prefix.contains(QLatin1Char('/')))
        return {};
    QByteArray pattern = QFile::encodeName(WithTrailingSlash(parent) + prefix) + "XXXXXX";
    // mkdtemp creates the folder with mode 0700 and fails if the name exists.
    if (!::mkdtemp(pattern.data()))
        return {};
    return WithTrailingSlash(QFile::decodeName(pattern));
}

namespace {
// Opens `folder` (a real folder, never a link to one) and lets `empty(fd)`
// remove what is in it; when that says so, removes the folder itself. True
// when the folder is gone afterwards.
template <typename Empty>
bool RemoveFolderWith(const QString& folder, Empty empty)
{
    if (!IsRealFolder(folder))
        return false;
    const QByteArray path = Native(folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool emptied = empty(fd);
    ::close(fd);
    if (emptied)
        ::rmdir(path.constData());
    struct stat after {};
    return ::lstat(path.constData(), &after) != 0 && errno == ENOENT;
}
} // namespace

bool RemoveFolderFiles(const QString& folder)
{
    return RemoveFolderWith(folder, [](int fd) {
        std::vector<std::string> names;
        if (EntryNames(fd, &names)) {
            for (const std::string& name : names) {
                struct stat st {};
                if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
                    ::unlinkat(fd, name.c_str(), 0);
            }
        }
        // The folder goes only when no subfolder is left; rmdir tells.
        return true;
    });
}

bool RemoveFolderTree(const QString& folder)
{
    return RemoveFolderWith(folder, [](int fd) {
        struct stat st {};
        return ::fstat(fd, &st) == 0 && RemoveContents(fd, st.st_dev);
    });
}

} // namespace platform::os
