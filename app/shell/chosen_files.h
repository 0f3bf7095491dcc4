#pragma once
// Files the user names for the program to write: an export, a language file,
// a picture or logo copied into the data folder, the backup's target. None of
// them may replace the database everyone works on, a copy of it, its journal
// or the installation's own files.
#include <QString>

namespace vendrana {

enum class ChosenFileUse {
    Export,       // any text file the user names
    LanguageFile, // copied into the data folder: only "*.prefs"
    Picture,      // a picture or logo copied into "Anwenderdaten"
    Backup,       // the backup's target: an older backup may be replaced
};

// Why the program must not write `path` for `use`, in German for the user;
// empty when it may. `path` need not exist.
QString RefusalToWrite(const QString& path, ChosenFileUse use);

// True when `name` (a bare file name) is one a language file may have.
bool IsLanguageFileName(const QString& name);

} // namespace vendrana
