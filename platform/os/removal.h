#pragma once
// Removing what an installation left behind, without ever following a
// symbolic link: a link is deleted as a link and whatever it points at stays.
// Also the private folder through which a program hands files to another.
#include <QString>

namespace platform::os {

// True when `path` itself is a symbolic link (whatever it points at).
bool IsSymbolicLink(const QString& path);
// True when `path` is a folder and not a link to one.
bool IsRealFolder(const QString& path);
// True when `path` is a regular file and not a link to one.
bool IsRealFile(const QString& path);
// The folder with every link along the path resolved, with a trailing "/";
// "" when it does not exist.
QString CanonicalFolder(const QString& folder);

// Creates a new folder inside `parent` that only this user may enter (mode
// 0700) with a unique name beginning with `prefix`. It did not exist before,
// so nothing lies in it that someone else put there. Its path with a trailing
// "/"; "" when it cannot be made.
QString CreatePrivateFolder(const QString& parent, const QString& prefix);

// Deletes the files and links directly inside `folder` (never what a link
// points at), then the folder. A folder that is itself a link is left alone.
// True when the folder is gone afterwards (a subfolder inside makes it fail).
bool RemoveFolderFiles(const QString& folder);

// Deletes `folder` with everything below it. Links are deleted as links; a
// folder on another file system (something mounted inside) is not entered
// and stays, so the removal then fails. `folder` itself must be a real
// folder, not a link. True when it is gone afterwards.
bool RemoveFolderTree(const QString& folder);

} // namespace platform::os
