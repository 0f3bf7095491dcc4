// Numbered text files in the Windows code page.
#include "platform/os/text_files.h"

#include "platform/text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace platform::os {

namespace {

struct OpenFile {
    std::unique_ptr<QFile> file;
    QString path;
    bool writing = false;
};

std::map<int, OpenFile>& Files()
{
    static std::map<int, OpenFile> files;
    return files;
}

OpenFile* Find(int number)
{
    auto it = Files().find(number);
    return it == Files().end() ? nullptr : &it->second;
}

QString Joined(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString SlashPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

} // namespace

QString ExistingPathIgnoringCase(const QString& path)
{
    const QString exact = SlashPath(path);
    if (exact.isEmpty())
        return QString();
    if (QFileInfo::exists(exact))
        return exact;
    const bool absolute = exact.startsWith(QLatin1Char('/'));
    const QStringList parts = exact.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString candidate = Joined(current, part);
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(candidate)) {
            current = candidate;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& entry : entries)
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        if (match.isEmpty())
            return QString();
        current = Joined(current, match);
    }
    return QFileInfo::exists(current) ? current : QString();
}

QString ExistingFileIgnoringCase(const QString& path)
{
    const QString found = ExistingPathIgnoringCase(path);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

bool OpenFileForReading(int number, const QString& path)
{
    CloseFileNumber(number);
    const QString resolved = ExistingFileIgnoringCase(path);
    if (resolved.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(resolved);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    Files()[number] = OpenFile{std::move(file), resolved, false};
    return true;
}

bool CreateFileForWriting(int number, const QString& path)
{
    CloseFileNumber(number);
    const QString target = SlashPath(path);
    if (target.isEmpty() || QFileInfo(target).isDir())
        return false;
    auto file = std::make_unique<QFile>(target);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Files()[number] = OpenFile{std::move(file), target, true};
    return true;
}

bool FileIsOpen(int number)
{
    return Find(number) != nullptr;
}

bool CloseFileNumber(int number)
{
    auto it = Files().find(number);
    if (it == Files().end())
        return false;
    bool ok = true;
    if (it->second.writing)
        ok = it->second.file->flush() && it->second.file->error() == QFileDevice::NoError;
    it->second.file->close();
    Files().erase(it);
    return ok;
}

void CloseAllFiles()
{
    while (!Files().empty())
        CloseFileNumber(Files().begin()->first);
}

QString ReadTextLine(int number)
{
    OpenFile* f = Find(number);
    if (!f || f->writing)
        return QString();
    QByteArray line;
    char c = 0;
    while (f->file->getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char next = 0;
            if (f->file->peek(&next, 1) == 1 && next == '\n')
                f->file->getChar(&next);
            break;
        }
        line.append(c);
    }
    return FromWindows1252(line);
}

bool ReadLineBytes(int number, const std::function<bool(QByteArrayView line)>& line, qsizetype maxLineBytes,
                   bool* tooLong)
{
    if (tooLong)
        *tooLong = false;
    OpenFile* f = Find(number);
    if (!f || f->writing)
        return false;
    const auto longer = [&](qsizetype length) {
        if (maxLineBytes <= 0 || length <= maxLineBytes)
            return false;
        if (tooLong)
            *tooLong = true;
        return true;
    };
    constexpr qsizetype kBlock = kLineBlockBytes;
    QByteArray bytes; // read but not yet handed out
    qsizetype pending = 0;
    bool end = false;
    while (!end) {
        // The buffer grows by doubling: a long line is copied a bounded
        // number of times while it is read, not once per block.
        if (bytes.capacity() < pending + kBlock)
            bytes.reserve(std::max(pending + kBlock, 2 * bytes.capacity()));
        bytes.resize(pending + kBlock);
        const qint64 got = f->file->read(bytes.data() + pending, kBlock);
        if (got < 0)
            return false;
        end = got == 0;
        const qsizetype filled = pending + got;
        const char* data = bytes.constData();
        // Up to the last line end; a CR at the very end waits for the next
        // block, which may start with its LF. At the end of the file the
        // rest is the last line, without a line end. The bytes kept from
        // before hold no line end (but perhaps that waiting CR as their last
        // byte), so only the new block is searched: a long line costs each
        // of its bytes once, not once per block.
        qsizetype cut = filled;
        if (!end) {
            cut = 0;
            for (qsizetype i = filled; i > 0 && i >= pending; --i) {
                const char c = data[i - 1];
                if (c == '\n' || (c == '\r' && i < filled)) {
                    cut = i;
                    break;
                }
            }
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < cut; ++i) {
            const char c = data[i];
            if (c != '\n' && c != '\r')
                continue;
            if (longer(i - start) || !line(QByteArrayView(data + start, i - start)))
                return true;
            if (c == '\r' && i + 1 < cut && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
        if (start < cut && (longer(cut - start) || !line(QByteArrayView(data + start, cut - start))))
            return true;
        pending = filled - cut;
        // A line that has grown too long is refused before it is read to its
        // end, so that memory stays bounded.
        if (longer(pending - (pending > 0 && data[filled - 1] == '\r' ? 1 : 0)))
            return true;
        if (pending > 0 && cut > 0)
            std::memmove(bytes.data(), data + cut, static_cast<std::size_t>(pending));
    }
    return true;
}

bool AtEndOfFile(int number)
{
    OpenFile* f = Find(number);
    if (!f || f->writing)
        return true;
    return f->file->atEnd();
}

bool WriteText(int number, const QString& text)
{
    OpenFile* f = Find(number);
    if (!f || !f->writing)
        return false;
    const QByteArray bytes = ToWindows1252(text);
    return f->file->write(bytes) == bytes.size();
}

bool WriteBytes(int number, QByteArrayView bytes)
{
    OpenFile* f = Find(number);
    if (!f || !f->writing)
        return false;
    return f->file->write(bytes.data(), bytes.size()) == bytes.size();
}

bool WriteTextLine(int number, const QString& text)
{
    return WriteText(number, text + QStringLiteral("\r\n"));
}

QString OpenFilePath(int number)
{
    OpenFile* f = Find(number);
    return f ? f->path : QString();
}

} // namespace platform::os
