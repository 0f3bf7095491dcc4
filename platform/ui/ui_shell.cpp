// Opening documents, folders, web pages and mail addresses.
#include "platform/ui/ui_shell.h"

#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_testing.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace platform::ui {

namespace {

// The URLs recorded in scripted mode, in call order. The vector is a function-local static, so it
// exists on first use, and ClearShellOpenings empties it.
std::vector<QString>& Openings()
{
    static std::vector<QString> openings;
    return openings;
}

bool StartsWithNoCase(const QString& text, QLatin1StringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool HasBlank(const QString& text)
{
    for (QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

QString WebUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || HasBlank(text))
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

// Backslashes become slashes, a relative path is joined to the current folder, and the name is
// resolved case-insensitively. Executable files and ".desktop" files are refused; folders pass,
// because isFile is false for them.
QString LocalUrl(const QString& target)
{
    QString path = target;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isRelative())
        path = QDir::current().filePath(path);
    QString existing = ResolveFileNameCaseInsensitive(path);
    if (existing.isEmpty())
        return QString();
    const QFileInfo info(existing);
    if (info.isFile() && (info.isExecutable() || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0))
        return QString();
    return QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded);
}

} // namespace

QString ShellUrlFor(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return QString();
    if (StartsWithNoCase(text, QLatin1StringView("mailto:"))) {
        // The first 7 characters are "mailto:"; the address after them is trimmed again, so
        // "mailto:  a@b" gives "a@b".
        const QString address = text.mid(7).trimmed();
        if (address.isEmpty() || HasBlank(address))
            return QString();
        const QUrl url(QStringLiteral("mailto:") + address, QUrl::StrictMode);
        return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
    }
    if (StartsWithNoCase(text, QLatin1StringView("http://")) || StartsWithNoCase(text, QLatin1StringView("https://")))
        return WebUrl(text);
    if (StartsWithNoCase(text, QLatin1StringView("www.")))
        return WebUrl(QStringLiteral("http://") + text);
    // Something with a scheme of its own ("file:", "javascript:", ...) is no
    // path; a drive letter ("C:/...") names no Linux path either.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // "C:/x" (colon at 1, first slash at 2) and "file:..." are refused. "/tmp/a:b" starts with '/'
    // and stays a path, but a relative "dir/a:b" is refused too.
    if (colon > 0 && text.indexOf(QLatin1Char('/')) != 0)
        return QString();
    return LocalUrl(text);
}

bool OpenWithShell(const QString& target)
{
    const QString url = ShellUrlFor(target);
    if (url.isEmpty())
        return false;
    // In scripted mode nothing starts, and the call still reports success.
    if (test::ScriptedDialogs()) {
        Openings().push_back(url);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
}

namespace test {

const std::vector<QString>& ShellOpenings() { return Openings(); }
void ClearShellOpenings() { Openings().clear(); }

} // namespace test

} // namespace platform::ui
