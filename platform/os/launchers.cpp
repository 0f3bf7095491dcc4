/*
 * Builds the text of XDG desktop entries and writes them as executable files. CreateShortcut
 * decides whether the target is an executable file. LauncherText then assembles the entry,
 * building its Exec line from QuoteExecArgument. Every string value then passes through
 * EscapeValue. The two escaping layers run in that order: Exec quoting first, then the
 * desktop-entry string escapes.
 */
#include "platform/os/launchers.h"

#include "platform/os/files.h"

#include <QFileInfo>

namespace platform::os {

namespace {

// Escapes of the desktop-entry string type: backslash, line breaks, tab.
QString EscapeValue(const QString& value)
{
    // A raw line break in a value would end the key and start a new line of the entry, so it is
    // written as two characters: "a\nb" becomes "a\\nb".
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString QuoteExecArgument(const QString& argument)
{
    // Field codes start with "%": a literal percent sign is doubled. An
    // argument with reserved characters is put in double quotes, inside which
    // '"', '`', '$' and '\' take a backslash.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so that it stays one argument ("") instead of vanishing from the
    // command line.
    bool quote = argument.isEmpty();
    QString inner;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            quote = true;
        // Inside the quotes these four characters take a backslash: `my $x` has a blank, so it
        // becomes `"my \$x"`.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            inner += QLatin1Char('\\');
        inner += c;
        // The percent sign is doubled after it is appended: "50%" becomes "50%%", without quotes,
        // since "%" is not reserved.
        if (c == QLatin1Char('%'))
            inner += QLatin1Char('%');
    }
    return quote ? QLatin1Char('"') + inner + QLatin1Char('"') : inner;
}

QString LauncherText(const Launcher& launcher, bool targetIsProgram)
{
    // The Exec quoting is applied here, before EscapeValue in the Exec= line, so a backslash
    // quoted once becomes four in the file; a reader undoes the string escape first, then the
    // quoting.
    QString exec = targetIsProgram ? QuoteExecArgument(launcher.target)
                                   : QLatin1String("xdg-open ") + QuoteExecArgument(launcher.target);
    if (targetIsProgram && !launcher.arguments.isEmpty()) {
        // Arguments are split on blanks, so a single argument cannot hold a blank. A target opened
        // through xdg-open gets no arguments.
        const QStringList parts = launcher.arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            exec += QLatin1Char(' ') + QuoteExecArgument(part);
    }
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QLatin1String("Name=") + EscapeValue(launcher.description) + QLatin1Char('\n');
    text += QLatin1String("Comment=") + EscapeValue(launcher.description) + QLatin1Char('\n');
    text += QLatin1String("Exec=") + EscapeValue(exec) + QLatin1Char('\n');
    if (!launcher.workingFolder.isEmpty())
        text += QLatin1String("Path=") + EscapeValue(launcher.workingFolder) + QLatin1Char('\n');
    if (!launcher.icon.isEmpty())
        text += QLatin1String("Icon=") + EscapeValue(launcher.icon) + QLatin1Char('\n');
    text += QLatin1String("Terminal=false\n");
    text += QLatin1String("Categories=Office;Finance;\n");
    return text;
}

bool CreateShortcut(const QString& linkFile, const Launcher& launcher)
{
    if (linkFile.isEmpty() || launcher.target.isEmpty())
        return false;
    const QFileInfo target(launcher.target);
    // A folder, or a file without execute rights, is not a program, so it is opened through
    // xdg-open.
    const bool isProgram = target.isFile() && target.isExecutable();
    // Executable from the start (desktops run only executable launchers).
    return WriteFileBytes(linkFile, LauncherText(launcher, isProgram).toUtf8(), 0755);
}

} // namespace platform::os
