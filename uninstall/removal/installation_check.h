#pragma once
// What Uninstall and Remover agree on before anything is deleted: Info.txt
// as Setup writes it, and the test that a folder is a Vendrana installation.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace vendrana::uninstall {

// Info.txt: line 1 reserved, line 2 the installation folder, line 3 the
// desktop folder ("" when there was none), line 4 the product's menu folder.
// Index 0 is line 1; a line that is missing reads as "".
using InfoLines = std::array<QString, 4>;
inline constexpr int kInfoInstallLine = 1;
inline constexpr int kInfoDesktopLine = 2;
inline constexpr int kInfoMenuLine = 3;

// The lines of Info.txt's contents: Windows-1252, or UTF-8 after a byte-order
// mark; lines end in CR LF, LF or a lone CR.
InfoLines ParseInfoFile(const QByteArray& contents);
// nullopt when the file cannot be opened (also: it is a folder).
std::optional<InfoLines> ReadInfoFile(const QString& path);

// An absolute path without "." or ".." parts and without doubled "/";
// a trailing "/" is allowed.
bool IsPlainAbsolutePath(const QString& path);

// The product's own menu folder: a folder named "Vendrana" directly inside a
// folder named "applications" (trailing "/" optional).
bool IsProductMenuFolder(const QString& folder);

enum class InstallationCheck {
    Installation,   // may be deleted
    NotAbsolute,    // empty, relative, or with "." / ".." parts
    Missing,        // no such folder
    Link,           // the folder is a symbolic link
    ProtectedFolder, // "/", the home folder or a folder around it
    MissingFiles,   // no Vendrana, Uninstall or Info.txt as plain files
    InfoMismatch,   // Info.txt's line 2 names another folder
    HoldsRemover,   // the asking Remover lies inside it (started from the installation itself)
};

// Whether `folder` is a Vendrana installation that may be deleted as a whole:
// it holds the files `Vendrana`, `Uninstall` and an Info.txt whose line 2
// names it; it is not "/", the home folder or a folder that holds the home
// folder, and it is no link. `removerFolder`, when given, is the folder of the
// Remover that asks: it must lie outside the installation.
InstallationCheck CheckInstallationFolder(const QString& folder, const QString& removerFolder = QString());

// A short German reason for a refusal (for Remover's error output).
QString InstallationCheckText(InstallationCheck check);

// The private folder through which Uninstall hands Remover and Info.txt over
// begins with this name; Remover cleans up only a folder of this name.
inline const QString kHandOverFolderPrefix = QStringLiteral("Vendrana-Deinstallation-");

} // namespace vendrana::uninstall
