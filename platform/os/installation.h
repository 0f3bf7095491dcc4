#pragma once
// Names that Setup lays down and the main program (and later Uninstall) reads:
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

} // namespace platform::os
