#pragma once
// While a statement waits for a lock that another workstation holds (up to
// the busy time-out), the program shows that it waits: the wait cursor and a
// text in the main window's status bar, both taken back when the wait ends.
#include <QString>

namespace vendrana {

inline const QString DatabaseWaitText =
    QStringLiteral("Warte auf die Datenbank: ein anderer Arbeitsplatz speichert gerade …");

// Shows (`waiting` true) or takes back the signs of the wait.
void ShowDatabaseWait(bool waiting);
// Makes the database layer call ShowDatabaseWait for every noticeable wait.
void ShowDatabaseWaitSigns();

} // namespace vendrana
