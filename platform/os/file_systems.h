#pragma once
// What kind of file system a path lies on. Several workstations share one
// SQLite file only safely where byte-range locks reach the server: local
// disks, the kernel's CIFS/SMB and NFS clients. A FUSE mount (the desktop's
// gvfs, sshfs, …) keeps locks on one machine, so two workstations could
// corrupt the database; the programs refuse a database there.
#include <QString>

#include <functional>
#include <optional>

namespace platform::os {

inline constexpr unsigned long kFuseSuperMagic = 0x65735546;
inline constexpr unsigned long kCifsSuperMagic = 0xFF534D42;
inline constexpr unsigned long kSmb2SuperMagic = 0xFE534D42;
inline constexpr unsigned long kSmbSuperMagic = 0x517B;
inline constexpr unsigned long kNfsSuperMagic = 0x6969;

// The file system's type number (statfs f_type) of the nearest existing
// folder of `path`; nullopt when nothing along the path can be asked.
std::optional<unsigned long> FileSystemTypeOf(const QString& path);
// Tests replace the probe; an empty function restores statfs.
using FileSystemProbe = std::function<std::optional<unsigned long>(const QString& path)>;
void SetFileSystemProbe(FileSystemProbe probe);

// True when `path` lies on a FUSE file system.
bool IsOnFuseFileSystem(const QString& path);
// True when `path` lies on the kernel's CIFS/SMB or NFS client.
bool IsOnNetworkFileSystem(const QString& path);

} // namespace platform::os
