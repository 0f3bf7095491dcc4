/*
 * Every call reads the whole registry file through Load, and each change writes all of it again
 * through Save. Keys are stored under their full root path and found by a linear search that
 * ignores letter case. Keys and values keep the order they were first written in. Escape and
 * Unescape stop a backslash, line break, "=" or "[" inside a name or value from being read as an
 * escape, a new line, a separator or a key header.
 */
#include "platform/os/registry.h"

#include "platform/os/files.h"

#include <QList>
#include <QPair>
#include <optional>

namespace platform::os {

namespace {

struct RegistryKey {
    QString path; // with its root, e.g. "HKEY_LOCAL_MACHINE\Software\..."
    QList<QPair<QString, QString>> values;
};

using Registry = QList<RegistryKey>;

// Outer backslashes are stripped, so "\Software\X\" and "Software\X" name the same key
// "HKEY_LOCAL_MACHINE\Software\X" under LocalMachine. Every other root maps to HKEY_CURRENT_USER.
QString FullKeyPath(RegistryRoot root, const QString& keyPath)
{
    QString path = keyPath;
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const QString rootName = root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                                : QStringLiteral("HKEY_CURRENT_USER");
    return rootName + QLatin1Char('\\') + path;
}

QString Escape(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        // Load splits a line at its first "=" and treats a line in brackets as a key, so a raw "="
        // in a name or a leading "[" would be misread.
        case '=': out += QLatin1String("\\e"); break;
        case '[': out += QLatin1String("\\b"); break;
        default: out += c;
        }
    }
    return out;
}

QString Unescape(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has nothing after it and is kept as it is. Any unknown
        // escape gives the following character itself.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(++i);
        switch (next.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'e': out += QLatin1Char('='); break;
        case 'b': out += QLatin1Char('['); break;
        default: out += next;
        }
    }
    return out;
}

// nullopt when the file exists but cannot be read; an empty registry when it is missing.
std::optional<Registry> Load()
{
    // A missing file is an empty registry, so the first write creates it. A file that exists but
    // cannot be read gives nullopt, and writers then give up rather than overwrite it.
    const QString file = RegistryFile();
    if (!FileExists(file))
        return Registry{};
    const auto bytes = ReadFileBytes(file);
    if (!bytes)
        return std::nullopt;
    Registry registry;
    const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        QString line = raw;
        // CRLF line ends are tolerated. A carriage return inside a value is always escaped, so a
        // raw one can only end a line.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            registry.append(RegistryKey{Unescape(line.mid(1, line.size() - 2)), {}});
            continue;
        }
        // Lines without "=" and lines before the first key header are skipped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || registry.isEmpty())
            continue;
        registry.last().values.append({Unescape(line.left(eq)), Unescape(line.mid(eq + 1))});
    }
    return registry;
}

bool Save(const Registry& registry)
{
    const QString file = RegistryFile();
    if (!CreateFolderPath(FolderOfPath(file)))
        return false;
    QString text = QStringLiteral("; Vendrana registry keys\n");
    for (const RegistryKey& key : registry) {
        text += QLatin1Char('[') + Escape(key.path) + QLatin1String("]\n");
        for (const auto& value : key.values)
            text += Escape(value.first) + QLatin1Char('=') + Escape(value.second) + QLatin1Char('\n');
    }
    return WriteFileBytes(file, text.toUtf8());
}

// Returns the first key whose path matches without case, or -1. For example,
// "hkey_current_user\software\x" finds "HKEY_CURRENT_USER\Software\X".
qsizetype FindKey(const Registry& registry, const QString& fullPath)
{
    for (qsizetype i = 0; i < registry.size(); ++i)
        if (registry.at(i).path.compare(fullPath, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

QString RegistryFile()
{
    return ConfigHomeFolder() + QLatin1String("Vendrana/registry.ini");
}

bool WriteRegistryText(RegistryRoot root, const QString& keyPath, const QString& valueName, const QString& value)
{
    if (keyPath.isEmpty())
        return false;
    auto registry = Load();
    if (!registry)
        return false;
    const QString path = FullKeyPath(root, keyPath);
    qsizetype k = FindKey(*registry, path);
    if (k < 0) {
        registry->append(RegistryKey{path, {}});
        k = registry->size() - 1;
    }
    // An existing value keeps its place and its first spelling of the name, and only its text
    // changes. A new name is appended at the end.
    auto& values = (*registry)[k].values;
    bool found = false;
    for (auto& entry : values) {
        if (entry.first.compare(valueName, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            found = true;
            break;
        }
    }
    if (!found)
        values.append({valueName, value});
    return Save(*registry);
}

// Every failure gives a null QString, so a missing value cannot be told apart from an empty one.
QString ReadRegistryText(RegistryRoot root, const QString& keyPath, const QString& valueName)
{
    const auto registry = Load();
    if (!registry)
        return {};
    const qsizetype k = FindKey(*registry, FullKeyPath(root, keyPath));
    if (k < 0)
        return {};
    for (const auto& entry : registry->at(k).values)
        if (entry.first.compare(valueName, Qt::CaseInsensitive) == 0)
            return entry.second;
    return {};
}

bool RegistryKeyExists(RegistryRoot root, const QString& keyPath)
{
    const auto registry = Load();
    return registry && FindKey(*registry, FullKeyPath(root, keyPath)) >= 0;
}

QStringList RegistryValueNames(RegistryRoot root, const QString& keyPath)
{
    QStringList names;
    const auto registry = Load();
    if (!registry)
        return names;
    const qsizetype k = FindKey(*registry, FullKeyPath(root, keyPath));
    if (k < 0)
        return names;
    for (const auto& entry : registry->at(k).values)
        names.append(entry.first);
    return names;
}

// The file stays even when its last key is gone. RemoveRegistryFileWhenEmpty deletes it.
bool DeleteRegistryKey(RegistryRoot root, const QString& keyPath)
{
    auto registry = Load();
    if (!registry)
        return false;
    const qsizetype k = FindKey(*registry, FullKeyPath(root, keyPath));
    if (k < 0)
        return false;
    registry->removeAt(k);
    return Save(*registry);
}

bool RemoveRegistryFileWhenEmpty()
{
    const QString file = RegistryFile();
    if (!FileExists(file))
        return true;
    const auto registry = Load();
    // A file that exists but cannot be read also gives false and stays.
    if (!registry || !registry->isEmpty())
        return false;
    if (!RemoveFile(file))
        return false;
    const QString folder = FolderOfPath(file);
    // The folder is removed only when nothing else is left in it.
    if (FolderEntries(folder).isEmpty())
        RemoveFolder(folder);
    return true;
}

} // namespace platform::os
