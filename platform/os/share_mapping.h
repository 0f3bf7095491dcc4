#pragma once
// A client's remembered network share. When Setup mounts the server's share
// for a client, it writes the mapping into the installation folder so that
// the main program, after a logout or reboot, can tell whether its share is
// mounted again, and if not, which share is missing and how to mount it
// (instead of only "the database is missing").
//
// The file "Netzlaufwerk.txt" holds "key = value" lines (UTF-8): Laufwerk,
// Freigabe, Ordner, Benutzer. It never holds a password.
#include "platform/os/installation.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace platform::os {

struct ShareMapping {
    QString drive;  // "Z:"
    QString share;  // "//Server/Freigabe"
    QString folder; // where the share is mounted, trailing "/"
    QString user;   // the user name typed in Setup ("" for the logged-on user)
};

bool WriteShareMapping(const QString& installFolder, const ShareMapping& mapping);
// nullopt when the folder holds no (readable) mapping or it names no share.
std::optional<ShareMapping> ReadShareMapping(const QString& installFolder);

enum class DataFolderProblem {
    None,
    OnFuse,         // the database would lie on a FUSE file system
    ShareNotMounted // the remembered share is not mounted and the database is not there
};

struct [[nodiscard]] DataFolderCheck {
    DataFolderProblem problem = DataFolderProblem::None;
    QStringList lines; // the message, one line each (the caller joins them)
};

// Checks the data folder before the database is opened: a remembered share
// that is not mounted (while the database is missing) and a data folder on
// FUSE are problems; anything else is left to opening the database.
DataFolderCheck CheckDataFolder(const QString& dataFolder, const QString& databaseFile,
                                const std::optional<ShareMapping>& mapping);

// The message for a data folder on FUSE (Setup shows it too).
QStringList FuseDataFolderLines(const QString& folder);

} // namespace platform::os
