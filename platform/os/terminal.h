#pragma once
// Reading a secret from the terminal a program was started in.
#include <QString>
#include <optional>

namespace platform::os {

// Writes `prompt` to the standard error and reads one line from the
// standard input; while a terminal is read, what is typed is not shown.
// None at the end of the input.
std::optional<QString> ReadSecretLine(const QString& prompt);

} // namespace platform::os
