#pragma once
// Names that Setup lays down and the main program and Uninstall read:
// the files and folders of an installation are the interface between the
// programs, so they are spelled in one place.
#include <QString>
#include <QStringList>

namespace platform::os {

inline const QString kVersionText = QStringLiteral("Version 4.2.0");
inline const QString kDatabaseFileName = QStringLiteral("vendbase1.db");
inline const QString kDbPathFileName = QStringLiteral("DB_Path.txt");
inline const QString kInfoFileName = QStringLiteral("Info.txt");
inline const QString kLogoFileName = QStringLiteral("Vendlogo.jpg");
inline const QString kManualFileName = QStringLiteral("Vendrana Handbuch.pdf");
inline const QString kImageFolderName = QStringLiteral("Image");
inline const QString kUserDataFolderName = QStringLiteral("Anwenderdaten");
inline const QString kMainProgramName = QStringLiteral("Vendrana");
inline const QString kUninstallProgramName = QStringLiteral("Uninstall");
inline const QString kRemoverProgramName = QStringLiteral("Remover");
inline const QString kAgreementFileName = QStringLiteral("Lizenzvertrag.txt");
// A client's remembered network share (platform/os/share_mapping.h).
inline const QString kShareMappingFileName = QStringLiteral("Netzlaufwerk.txt");
// The installation's own settings (the service login's protected password).
inline const QString kInstallationSettingsFileName = QStringLiteral("Vendrana.conf");

// The files Setup copies from its media into the installation folder, in the
// order it copies them.
inline const QStringList& MediaFileNames()
{
    static const QStringList names{kAgreementFileName,    kLogoFileName,       kMainProgramName,
                                   kUninstallProgramName, kRemoverProgramName, kManualFileName};
    return names;
}

// Every file Setup lays directly into the installation folder: the media
// files and the small files it writes (the data folder's path, Info.txt, a
// client's share, the installation's settings). The one list Setup installs
// from, Uninstall leaves out of the user's files, and the programs never
// overwrite with a file the user names. The database is not among them: it
// is the shop's data. Setup's button pictures lie in kImageFolderName.
inline const QStringList& InstalledFileNames()
{
    static const QStringList names = MediaFileNames()
                                     + QStringList{kDbPathFileName, kInfoFileName, kShareMappingFileName,
                                                   kInstallationSettingsFileName};
    return names;
}

// The launchers (".desktop" files): three in the product's menu folder, the
// first of them also in the desktop folder.
inline const QString kMainLauncherName = QStringLiteral("Vendrana.desktop");
inline const QString kManualLauncherName = QStringLiteral("Vendrana Handbuch.desktop");
inline const QString kUninstallLauncherName = QStringLiteral("Uninstall.desktop");
// The product's own folder inside the user's applications folder.
inline const QString kMenuFolderName = QStringLiteral("Vendrana");

// The uninstall entry (the platform registry, root LocalMachine) and the
// value that names the installed Uninstall program.
inline const QString kUninstallKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vendrana");
inline const QString kUninstallStringValue = QStringLiteral("UninstallString");

} // namespace platform::os
