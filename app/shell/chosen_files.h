#pragma once
// Files the user names for the program to write: an export, a language file,
// a picture or logo copied into the data folder, the backup's target. None of
// them may replace the database everyone works on, a copy of it, its journal
// or the installation's own files.
#include <QByteArray>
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

// Every file the programs put into the shared data folder (a picture, a
// logo, a language file) gets the database's rights, owner and group only,
// whatever mode the chosen file had: a world-writable source makes no
// world-writable copy, and an owner-only source makes a copy the other
// workstations can read. Both replace `to` as a whole (written beside it, renamed).
bool CopyIntoDataFolder(const QString& from, const QString& to);
bool WriteIntoDataFolder(const QString& to, const QByteArray& bytes);

// True when `name` (a bare file name) is one a language file may have.
bool IsLanguageFileName(const QString& name);

} // namespace vendrana
