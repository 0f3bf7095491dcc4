#pragma once
// Where a change made since a window read its rows comes from: another
// window of this program (the cash book beside the till, the key layout
// beside the touch entry, the open items beside the desk) changes them just
// as another workstation does. Every text that tells the user of such a
// change names both, in these words.
#include <QString>

namespace vendrana {

inline const QString ChangedElsewhere =
    QStringLiteral("in einem anderen Fenster oder an einem anderen Arbeitsplatz");

} // namespace vendrana
