#pragma once
// Names that Setup lays down and the main program and Uninstall read:
// the files and folders of an installation are the interface between the
// programs, so they are spelled in one place.
#include <QString>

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
