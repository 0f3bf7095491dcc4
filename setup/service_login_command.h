#pragma once
// Switching the service login of an installation on or off:
//
//   Setup --service-login [installation folder]
//
// asks twice for the password on the terminal (not shown while typed) and
// stores its protected form in the installation's "Vendrana.conf"; an empty
// password switches the service login off, a shorter one than
// kMinimumServicePasswordLength characters is refused. Without a folder the default
// installation folder is meant.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

namespace setup {

inline const QString kServiceLoginOption = QStringLiteral("--service-login");
// The fewest characters a service login's password has.
inline constexpr int kMinimumServicePasswordLength = 8;

// The program's arguments (without the program's name) ask for it.
bool IsServiceLoginCommand(const QStringList& arguments);

// Runs it: `askSecret` reads one answer to a prompt (none: the input ended),
// `out` takes what is told. Returns the exit code (0 when stored).
int RunServiceLoginCommand(const QStringList& arguments,
                           const std::function<std::optional<QString>(const QString& prompt)>& askSecret,
                           QTextStream& out);

} // namespace setup
