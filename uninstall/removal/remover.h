#pragma once
// The work of Remover, the small program that Uninstall leaves behind in a
// private temporary folder: it reads the copy of Info.txt beside it, deletes
// the installation folder that line 2 names (only when that folder passes
// CheckInstallationFolder and no program of any workstation uses its
// database at that moment) and then its own temporary folder.
#include <QString>

namespace vendrana::uninstall {

enum RemoverExit : int {
    RemoverDone = 0,        // installation folder deleted
    RemoverRefused = 1,     // the folder is no installation that may be deleted, or its database is in use
    RemoverNoInfo = 2,      // no Info.txt beside the program
    RemoverIncomplete = 3,  // deletion began but something stayed
};

// `ownFolder` is the folder Remover lies in (trailing "/"). Writes a short
// German line about what it did or refused into `report`. Returns a RemoverExit.
int RunRemover(const QString& ownFolder, QString* report);

} // namespace vendrana::uninstall
