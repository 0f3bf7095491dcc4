// Numbered text files in the Windows code page.
#include "platform/os/text_files.h"

#include "platform/text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

namespace {

struct OpenFile {
    std::unique_ptr<QFile> file; // reading
    QString path;
    bool writing = false;
    // Writing: a new file beside the target, renamed over it on close.
    int fd = -1;
    QByteArray temporary;
    QByteArray target;
    QByteArray pending;
    int failure = 0; // errno of the first failed step
};

int lastWriteFailure = 0;

constexpr qsizetype kWriteBlock = 64 * 1024;

// Writes what is pending; remembers the first failure.
bool FlushPending(OpenFile& f)
{
    qsizetype done = 0;
    while (f.failure == 0 && done < f.pending.size()) {
        const ssize_t n = ::write(f.fd, f.pending.constData() + done, static_cast<size_t>(f.pending.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            f.failure = n < 0 ? errno : ENOSPC;
        else
            done += n;
    }
    // Emptied, not freed: the next block fills the same buffer.
    f.pending.resize(0);
    return f.failure == 0;
}

bool Append(OpenFile& f, QByteArrayView bytes)
{
    if (f.failure != 0)
        return false;
    if (f.pending.capacity() < kWriteBlock + bytes.size())
        f.pending.reserve(kWriteBlock + bytes.size());
    f.pending.append(bytes.data(), bytes.size());
    return f.pending.size() < kWriteBlock || FlushPending(f);
}

// Ends a written file: kept (synced and renamed over its target) or dropped.
bool FinishWriting(OpenFile& f, bool keep)
{
    if (keep) {
        FlushPending(f);
        if (f.failure == 0 && ::fsync(f.fd) != 0)
            f.failure = errno;
    }
    if (::close(f.fd) != 0 && f.failure == 0)
        f.failure = errno;
    f.fd = -1;
    if (keep && f.failure == 0 && std::rename(f.temporary.constData(), f.target.constData()) != 0)
        f.failure = errno;
    const bool kept = keep && f.failure == 0;
    if (!kept)
        ::unlink(f.temporary.constData());
    if (f.failure != 0)
        lastWriteFailure = f.failure;
    return kept;
}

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
    lastWriteFailure = 0;
    const QString target = SlashPath(path);
    const QString name = target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
    struct stat st {};
    if (target.isEmpty() || name.isEmpty())
        lastWriteFailure = ENOENT;
    else if (QFile::encodeName(name).size() > NAME_MAX)
        lastWriteFailure = ENAMETOOLONG;
    else if (::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        lastWriteFailure = EISDIR;
    if (lastWriteFailure != 0)
        return false;
    OpenFile f;
    f.path = target;
    f.writing = true;
    f.target = QFile::encodeName(target);
    // The new file gets a short name of its own beside the target, created
    // exclusively and never through a link; the target is replaced only when
    // the whole file has been written.
    const QByteArray folder = f.target.left(f.target.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 16 && f.fd < 0; ++attempt) {
        f.temporary = folder + ".vx-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        f.fd = ::open(f.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (f.fd < 0 && errno != EEXIST)
            break;
    }
    if (f.fd < 0) {
        lastWriteFailure = errno != 0 ? errno : EEXIST;
        return false;
    }
    Files()[number] = std::move(f);
    return true;
}

int LastFileWriteFailure()
{
    return lastWriteFailure;
}

QString FileWriteFailureText(int failure)
{
    switch (failure) {
    case 0:
        return QString();
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EISDIR:
        return QStringLiteral("Unter diesem Namen gibt es bereits einen Ordner.");
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("Auf dem Datenträger ist nicht genug Platz frei.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, in diesen Ordner zu schreiben.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner ist nicht vorhanden.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Schreibfehler.");
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ENXIO:
        return QStringLiteral("Die Verbindung zum Netzlaufwerk ist unterbrochen.");
    default:
        return QStringLiteral("Die Datei kann nicht geschrieben werden (Fehler %1).").arg(failure);
    }
}

bool DiscardFileNumber(int number)
{
    auto it = Files().find(number);
    if (it == Files().end())
        return false;
    if (it->second.writing)
        FinishWriting(it->second, false);
    else
        it->second.file->close();
    Files().erase(it);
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
        ok = FinishWriting(it->second, true);
    else
        it->second.file->close();
    Files().erase(it);
    return ok;
}

void CloseAllFiles()
{
    // A file still being written at the end is unfinished: it never
    // replaces its target.
    while (!Files().empty())
        DiscardFileNumber(Files().begin()->first);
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
    return Append(*f, ToWindows1252(text));
}

bool WriteBytes(int number, QByteArrayView bytes)
{
    OpenFile* f = Find(number);
    if (!f || !f->writing)
        return false;
    return Append(*f, bytes);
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
