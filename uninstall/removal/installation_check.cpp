#include "uninstall/removal/installation_check.h"

#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/os/removal.h"
#include "platform/text/text.h"

#include <QStringList>

namespace vendrana::uninstall {

namespace os = platform::os;

InfoLines ParseInfoFile(const QByteArray& contents)
{
    // Only a UTF-8 byte-order mark switches decoding; its three bytes are dropped before decoding,
    // and any other contents are read as Windows-1252.
    const bool utf8 = contents.startsWith("\xEF\xBB\xBF");
    const QByteArray body = utf8 ? contents.mid(3) : contents;
    const QString text = utf8 ? QString::fromUtf8(body) : platform::FromWindows1252(body);
    InfoLines lines;
    int line = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && line < 4; ++i) {
        if (i < text.size() && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            continue;
        // For "a\n" this stops at i=2 with start=2, so no empty extra line is counted. Empty
        // contents leave all four lines "".
        if (i == text.size() && start == i)
            break; // nothing after the last line end
        lines[static_cast<std::size_t>(line++)] = text.mid(start, i - start);
        // CR LF counts as one line end, not as two lines.
        if (i + 1 < text.size() && text.at(i) == QLatin1Char('\r') && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

std::optional<InfoLines> ReadInfoFile(const QString& path)
{
    if (!os::FileExists(path))
        return std::nullopt;
    const auto bytes = os::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ParseInfoFile(*bytes);
}

bool IsPlainAbsolutePath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    QString inner = path.mid(1);
    if (inner.endsWith(QLatin1Char('/')))
        inner.chop(1);
    if (inner.isEmpty())
        return true; // "/"
    // "/a//b" splits into "a", "", "b", and the empty part rejects it.
    const QStringList parts = inner.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

bool IsProductMenuFolder(const QString& folder)
{
    if (!IsPlainAbsolutePath(folder))
        return false;
    const QString withSlash = os::WithTrailingSlash(folder);
    // "/usr/share/applications/Vendrana" gives usr, share, applications, Vendrana. The last part
    // must equal kMenuFolderName and the one before it "applications".
    const QStringList parts = withSlash.mid(1).chopped(1).split(QLatin1Char('/'));
    return parts.size() >= 2 && parts.last() == os::kMenuFolderName
           && parts.at(parts.size() - 2) == QLatin1String("applications");
}

namespace {

// True when `inner` is `outer` or lies below it (both canonical, trailing "/").
bool Within(const QString& inner, const QString& outer)
{
    // The trailing "/" on both paths keeps "/opt/ab/" from counting as inside "/opt/a/".
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(outer);
}

} // namespace

InstallationCheck CheckInstallationFolder(const QString& folder, const QString& removerFolder)
{
    if (folder.isEmpty() || !IsPlainAbsolutePath(folder))
        return InstallationCheck::NotAbsolute;
    const QString plain = os::WithTrailingSlash(folder);
    if (plain == QLatin1String("/"))
        return InstallationCheck::ProtectedFolder;
    // Tested on the path as given, before canonicalisation resolves it, so a link is refused
    // rather than followed.
    if (os::IsSymbolicLink(plain))
        return InstallationCheck::Link;
    if (!os::IsRealFolder(plain))
        return InstallationCheck::Missing;
    // Canonical forms let a path that passes through a linked parent still be compared with the
    // real home folder.
    const QString canonical = os::CanonicalFolder(plain);
    const QString home = os::CanonicalFolder(os::HomeFolder());
    // "/" and every folder that holds the home folder (or is it) stay.
    if (canonical.isEmpty() || canonical == QLatin1String("/") || Within(home, canonical))
        return InstallationCheck::ProtectedFolder;
    for (const QString& name : {os::kMainProgramName, os::kUninstallProgramName, os::kInfoFileName}) {
        if (!os::IsRealFile(plain + name))
            return InstallationCheck::MissingFiles;
    }
    const auto info = ReadInfoFile(plain + os::kInfoFileName);
    if (!info || os::WithTrailingSlash(info->at(kInfoInstallLine)) != plain)
        return InstallationCheck::InfoMismatch;
    // Skipped when no Remover folder is given.
    if (!removerFolder.isEmpty() && Within(os::CanonicalFolder(removerFolder), canonical))
        return InstallationCheck::HoldsRemover;
    return InstallationCheck::Installation;
}

QString InstallationCheckText(InstallationCheck check)
{
    switch (check) {
    case InstallationCheck::Installation: return QStringLiteral("Vendrana-Installation");
    case InstallationCheck::NotAbsolute: return QStringLiteral("kein vollständiger Ordnerpfad");
    case InstallationCheck::Missing: return QStringLiteral("Ordner nicht vorhanden");
    case InstallationCheck::Link: return QStringLiteral("der Ordner ist eine Verknüpfung");
    case InstallationCheck::ProtectedFolder: return QStringLiteral("Systemordner oder Benutzerordner");
    case InstallationCheck::MissingFiles: return QStringLiteral("keine Vendrana-Installation");
    case InstallationCheck::InfoMismatch: return QStringLiteral("Info.txt nennt einen anderen Ordner");
    case InstallationCheck::HoldsRemover: return QStringLiteral("Remover liegt in der Installation");
    }
    // Reached only for a value outside the enum; it then gives an empty text.
    return {};
}

} // namespace vendrana::uninstall
