#pragma once
// The files and entries through which the other programs find an
// installation: DB_Path.txt, Info.txt, the launchers and the uninstall entry.
#include "setup/setup_state.h"

#include <QByteArray>
#include <QString>

namespace setup {

// What `folder` already holds: "vendbase1.db" gives a database installation,
// else the main program gives a client installation (names compared exactly).
ExistingInstallation FindExistingInstallation(const QString& folder);

struct FolderChoice {
    QString installFolder; // ends in "Vendrana/"
    QString parentFolder;
};
// The installation folder for a folder chosen in the folder dialog (ending in
// "/"): a folder that already ends in "Vendrana/" is used as it is, any other
// gets "Vendrana/" appended.
FolderChoice ChooseInstallFolder(const QString& chosen);

// DB_Path.txt: the data folder with its trailing "/", no line end. Both files
// are Windows-1252, or UTF-8 after a byte-order mark when a folder name holds
// a character that code page lacks.
QByteArray DbPathFileBytes(const QString& dataFolder);
// Info.txt: four lines, each followed by CR LF: a reserved line, the
// installation folder, the desktop folder, the product's menu folder.
QByteArray InfoFileBytes(const QString& installFolder, const QString& desktopFolder,
                         const QString& productMenuFolder);

// The launcher file names (".desktop" in place of ".lnk").
QString MainLauncherName();   // "Vendrana.desktop"
QString ManualLauncherName(); // "Vendrana Handbuch.desktop"
QString UninstallLauncherName(); // "Uninstall.desktop"

// The seven values of the uninstall entry; false when one of them could not
// be written.
bool WriteUninstallRegistryEntry(const QString& installFolder);

} // namespace setup
