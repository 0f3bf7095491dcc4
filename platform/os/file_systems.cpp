/*
 * Answers which file system a path lies on. FileSystemTypeOf asks the path itself, or for a path
 * not yet there its nearest existing folder, through a probe that tests may replace and that
 * otherwise is statfs. The FUSE and network tests compare that answer with the magic numbers of
 * the header.
 */
#include "platform/os/file_systems.h"

#include "platform/os/files.h"

#include <QFile>

#include <sys/vfs.h>

namespace platform::os {

namespace {

FileSystemProbe& Probe()
{
    static FileSystemProbe probe;
    return probe;
}

std::optional<unsigned long> StatFileSystem(const QString& path)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // f_type is cut to 32 bits so that, where it is a signed type, a value such as CIFS's still
    // equals the unsigned constant 0xFF534D42.
    return static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
}

} // namespace

std::optional<unsigned long> FileSystemTypeOf(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    // A file that does not exist yet lies where its folder lies.
    const QString asked = FileExists(path) ? path : NearestExistingFolder(path);
    if (asked.isEmpty())
        return std::nullopt;
    return Probe() ? Probe()(asked) : StatFileSystem(asked);
}

void SetFileSystemProbe(FileSystemProbe probe)
{
    Probe() = std::move(probe);
}

bool IsOnFuseFileSystem(const QString& path)
{
    const auto type = FileSystemTypeOf(path);
    return type && *type == kFuseSuperMagic;
}

bool IsOnNetworkFileSystem(const QString& path)
{
    const auto type = FileSystemTypeOf(path);
    return type
           && (*type == kCifsSuperMagic || *type == kSmb2SuperMagic || *type == kSmbSuperMagic
               || *type == kNfsSuperMagic);
}

} // namespace platform::os
