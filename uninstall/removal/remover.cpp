#include "uninstall/removal/remover.h"

#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/removal.h"
#include "uninstall/removal/installation_check.h"

namespace vendrana::uninstall {

namespace os = platform::os;

namespace {

// The hand-over folder holds the copies of Remover and Info.txt; only a
// folder of the hand-over name is cleaned up, and only those two files, so
// that a Remover started anywhere else deletes nothing around it.
void RemoveHandOverFolder(const QString& ownFolder)
{
    const QString name = os::FileNameOfPath(ownFolder.endsWith(QLatin1Char('/')) ? ownFolder.chopped(1) : ownFolder);
    if (!name.startsWith(kHandOverFolderPrefix) || !os::IsRealFolder(ownFolder))
        return;
    for (const QString& file : {os::kRemoverProgramName, os::kInfoFileName}) {
        if (os::IsRealFile(ownFolder + file))
            os::RemoveFile(ownFolder + file);
    }
    os::RemoveFolderFiles(ownFolder);
}

} // namespace

int RunRemover(const QString& ownFolder, QString* report)
{
    const QString own = os::WithTrailingSlash(ownFolder);
    const auto info = ReadInfoFile(own + os::kInfoFileName);
    if (!info) {
        *report = QStringLiteral("Remover: ") + own + os::kInfoFileName + QStringLiteral(" nicht gefunden");
        RemoveHandOverFolder(own);
        return RemoverNoInfo;
    }
    const QString folder = info->at(kInfoInstallLine);
    const InstallationCheck check = CheckInstallationFolder(folder, own);
    if (check != InstallationCheck::Installation) {
        *report = QStringLiteral("Remover: ") + folder + QStringLiteral(" wird nicht gelöscht (")
                  + InstallationCheckText(check) + QStringLiteral(")");
        RemoveHandOverFolder(own);
        return RemoverRefused;
    }
    // Checked once more at the deletion itself: a Vendrana of any
    // workstation may have started on the database since Uninstall last
    // looked. Its data stays, with the folder.
    const QString database = os::WithTrailingSlash(folder) + os::kDatabaseFileName;
    if (os::FileExists(database)
        && (platform::db::DatabaseFileIsBusy(database) || platform::db::DatabaseInUse(database))) {
        *report = QStringLiteral("Remover: ") + folder
                  + QStringLiteral(" wird nicht gelöscht (die Datenbank wird gerade benutzt)");
        RemoveHandOverFolder(own);
        return RemoverRefused;
    }
    const bool removed = os::RemoveFolderTree(os::WithTrailingSlash(folder));
    RemoveHandOverFolder(own);
    if (!removed) {
        *report = QStringLiteral("Remover: ") + folder + QStringLiteral(" konnte nicht vollständig gelöscht werden");
        return RemoverIncomplete;
    }
    *report = QStringLiteral("Remover: ") + folder + QStringLiteral(" gelöscht");
    return RemoverDone;
}

} // namespace vendrana::uninstall
