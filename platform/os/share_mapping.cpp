/*
 * Writes and reads the share, drive name, folder and user an installation uses, as a key-value
 * file in its install folder. It also checks a data folder for a database location that will not
 * work. The share is always written and read back in ShareAddress's "//Server/Freigabe" form, so a
 * mapping with an invalid share is neither written nor returned. CheckDataFolder reports, in
 * German lines for the user, either a mapped share that the kernel's CIFS client has not mounted
 * or a database on a FUSE file system.
 */
#include "platform/os/share_mapping.h"

#include "platform/kv/keyvalue.h"
#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/network.h"

namespace platform::os {

namespace {

// These key names are stored in every mapping file already written.
const QString kDriveKey = QStringLiteral("Laufwerk");
const QString kShareKey = QStringLiteral("Freigabe");
const QString kFolderKey = QStringLiteral("Ordner");
const QString kUserKey = QStringLiteral("Benutzer");

} // namespace

bool WriteShareMapping(const QString& installFolder, const ShareMapping& mapping)
{
    if (installFolder.isEmpty() || ShareAddress(mapping.share).isEmpty())
        return false;
    platform::kv::KeyValueFile file;
    file.Set(kDriveKey, mapping.drive.trimmed());
    file.Set(kShareKey, ShareAddress(mapping.share));
    file.Set(kFolderKey, mapping.folder.trimmed());
    file.Set(kUserKey, mapping.user.trimmed());
    return platform::kv::WriteKeyValueFile(WithTrailingSlash(installFolder) + kShareMappingFileName, file);
}

std::optional<ShareMapping> ReadShareMapping(const QString& installFolder)
{
    if (installFolder.isEmpty())
        return std::nullopt;
    const auto file = platform::kv::ReadKeyValueFile(WithTrailingSlash(installFolder) + kShareMappingFileName);
    if (!file)
        return std::nullopt;
    ShareMapping mapping;
    mapping.drive = file->Value(kDriveKey);
    mapping.share = ShareAddress(file->Value(kShareKey));
    // The folder gets a trailing "/" when read. The drive and user were trimmed when written and
    // are read back as stored.
    mapping.folder = WithTrailingSlash(file->Value(kFolderKey));
    mapping.user = file->Value(kUserKey);
    if (mapping.share.isEmpty())
        return std::nullopt;
    return mapping;
}

QStringList FuseDataFolderLines(const QString& folder)
{
    return {QStringLiteral("Die Datenbank liegt auf einem FUSE-Dateisystem (z.B. einer gvfs-Freigabe des Desktops):"),
            folder,
            QStringLiteral("Dort erreichen Dateisperren den Server nicht; mehrere Arbeitsplätze könnten die Datenbank "
                           "beschädigen."),
            QStringLiteral("Bitte hängen Sie die Freigabe mit dem CIFS-Client des Systems (cifs-utils) oder über NFS "
                           "ein und wählen Sie diesen Ordner.")};
}

DataFolderCheck CheckDataFolder(const QString& dataFolder, const QString& databaseFile,
                                const std::optional<ShareMapping>& mapping)
{
    DataFolderCheck check;
    // A share counts as not connected only when the kernel has no CIFS mount of it and the
    // database file cannot be found either. A database reached some other way goes on to the FUSE
    // check.
    if (mapping && KernelMountOf(mapping->share).isEmpty() && !FileExists(databaseFile)) {
        check.problem = DataFolderProblem::ShareNotMounted;
        check.lines << QStringLiteral("Die Netzwerkfreigabe ") + mapping->share
                           + (mapping->drive.isEmpty() ? QString() : QStringLiteral(" (Laufwerk ") + mapping->drive
                                                                         + QLatin1Char(')'))
                           + QStringLiteral(" ist nicht verbunden.");
        if (!mapping->folder.isEmpty())
            check.lines << QStringLiteral("Die Datenbank wird in ") + mapping->folder + QStringLiteral(" erwartet.");
        check.lines << QString();
        check.lines << SystemMountInstructions(mapping->share, mapping->user);
        return check;
    }
    // The database file is probed when it exists, and otherwise the folder. For example, a mapped
    // share mounted only through gvfs, with the database present, skips the first case and ends
    // here as OnFuse.
    const QString probed = FileExists(databaseFile) ? databaseFile : dataFolder;
    if (!probed.isEmpty() && IsOnFuseFileSystem(probed)) {
        check.problem = DataFolderProblem::OnFuse;
        check.lines = FuseDataFolderLines(dataFolder);
    }
    return check;
}

} // namespace platform::os
