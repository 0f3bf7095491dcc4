#pragma once
// Opening documents, folders, web pages and mail addresses with the desktop's
// own programs (the shell side of "launch program"), without waiting.
#include <QString>

namespace platform::ui {

// Opens `target` through QDesktopServices and returns at once:
//   - "http://..." or "https://..." (any letter case): the web page;
//   - "www.<host>..." without a scheme: taken as "http://www.<host>...";
//   - "mailto:<address>" (blanks after the colon are dropped): a new mail;
//   - otherwise an existing file or folder; "\" is read as "/", a relative
//     path is taken from the current folder, and the letter case is resolved
//     as for pictures.
// Refused (false, nothing started): an empty text, any other scheme
// ("file:", "javascript:", "smb:" ...), a path that does not exist, an
// executable file or a desktop launcher. Text never becomes a command line.
// In scripted test mode (ui_testing.h) nothing is opened; the URL is recorded.
bool OpenWithShell(const QString& target);

// The URL OpenWithShell would open for `target`; empty when it refuses it.
QString ShellUrlFor(const QString& target);

} // namespace platform::ui
