#pragma once
// The programs' small "registry": keys with named text values, as Windows
// keeps them, stored in one text file per user:
//   ${XDG_CONFIG_HOME:-~/.config}/Vendrana/registry.ini
// A key is a group line "[ROOT\key\path]" followed by "name=value" lines
// (UTF-8; "\" , line breaks and "=" inside values are escaped). Key paths and
// value names compare without regard to case, as in the Windows registry.
#include <QString>
#include <QStringList>

namespace platform::os {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The file that holds every key.
QString RegistryFile();

// Creates the key when it is missing and sets the value. False when the file
// cannot be written (nothing is changed then).
bool WriteRegistryText(RegistryRoot root, const QString& keyPath, const QString& valueName,
                       const QString& value);
// The value as text; "" when the key, the value or the file cannot be read.
QString ReadRegistryText(RegistryRoot root, const QString& keyPath, const QString& valueName);
bool RegistryKeyExists(RegistryRoot root, const QString& keyPath);
// The value names of a key in the order they were first written.
QStringList RegistryValueNames(RegistryRoot root, const QString& keyPath);
// Deletes the key with its values. True when the key existed and is gone.
bool DeleteRegistryKey(RegistryRoot root, const QString& keyPath);
// Deletes the registry file when it holds no key (only comments or blank
// lines), and its folder when that is left empty. True when no such file
// remains; a file with a key in it stays and gives false.
bool RemoveRegistryFileWhenEmpty();

} // namespace platform::os
