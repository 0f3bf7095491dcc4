/*
 * Prompts on standard error and reads one line from standard input, switching off echo only while
 * a real terminal is read and putting its saved settings back afterwards.
 */
#include "platform/os/terminal.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace platform::os {

std::optional<QString> ReadSecretLine(const QString& prompt)
{
    std::cerr << prompt.toStdString() << std::flush;
    termios before{};
    const bool terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &before) == 0;
    if (terminal) {
        termios hidden = before;
        hidden.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &before);
        std::cerr << std::endl;
    }
    if (!read)
        return std::nullopt;
    // A line typed with a CR LF end keeps its CR after getline, so the CR is dropped.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

} // namespace platform::os
