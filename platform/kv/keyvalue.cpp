// "key = value" text files: language files and local settings.
#include "platform/kv/keyvalue.h"

#include "platform/os/files.h"
#include "platform/text/text.h"

#include <QByteArray>
#include <QStringDecoder>

namespace platform::kv {

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF", 3);

bool IsBlankOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrTab(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Keys compare by the code page's letter case, the same rule as UpperCase.
bool SameKey(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && platform::UpperCaseChar(a[i]) != platform::UpperCaseChar(b[i]))
            return false;
    }
    return true;
}

qsizetype IndexOfKey(const QList<QPair<QString, QString>>& entries, const QString& key)
{
    const QString wanted = TrimBlanks(key);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (SameKey(entries[i].first, wanted))
            return i;
    }
    return -1;
}

// A pair that would not read back as itself is refused rather than written
// into a file that means something else.
bool IsWritable(const QString& key, const QString& value)
{
    const QString trimmedKey = TrimBlanks(key);
    if (trimmedKey.isEmpty() || trimmedKey != key)
        return false;
    if (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('[')) || key.contains(QLatin1Char('=')))
        return false;
    if (TrimBlanks(value) != value)
        return false;
    for (const QString& part : {key, value}) {
        if (part.contains(QLatin1Char('\n')) || part.contains(QLatin1Char('\r')))
            return false;
    }
    return true;
}

} // namespace

QString KeyValueFile::Value(const QString& key, const QString& fallback) const
{
    const qsizetype at = IndexOfKey(entries, key);
    return at < 0 ? fallback : entries[at].second;
}

bool KeyValueFile::Has(const QString& key) const
{
    return IndexOfKey(entries, key) >= 0;
}

void KeyValueFile::Set(const QString& key, const QString& value)
{
    const qsizetype at = IndexOfKey(entries, key);
    if (at >= 0)
        entries[at].second = value;
    else
        entries.append({TrimBlanks(key), value});
}

KeyValueFile ParseKeyValueText(const QByteArray& bytes)
{
    // With the byte-order mark, or without it when every byte beyond ASCII
    // forms UTF-8 (what today's editors write; text in the code page with
    // umlauts practically never does), the file is UTF-8; otherwise it is in
    // the Windows code page.
    QString text;
    if (bytes.startsWith(Utf8Bom)) {
        text = QString::fromUtf8(bytes.mid(Utf8Bom.size()));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        text = utf8.hasError() ? platform::FromWindows1252(bytes) : decoded;
    }
    KeyValueFile file;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = TrimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')))
            break; // only the lines before the first group count
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = TrimBlanks(trimmed.left(eq));
        if (key.isEmpty())
            continue;
        file.entries.append({key, TrimBlanks(trimmed.mid(eq + 1))});
    }
    return file;
}

std::optional<KeyValueFile> ReadKeyValueFile(const QString& path)
{
    // Only a regular file of a sane size: a FIFO or a huge file is no settings file.
    const auto bytes = platform::os::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return ParseKeyValueText(*bytes);
}

bool WriteKeyValueFile(const QString& path, const KeyValueFile& file, bool utf8, int mode)
{
    QString text;
    for (const auto& [key, value] : file.entries) {
        if (!IsWritable(key, value))
            return false;
        text += key + QLatin1String(" = ") + value + QLatin1Char('\n');
    }
    if (!utf8) {
        for (const QChar c : text) {
            if (platform::Windows1252Byte(c) < 0)
                return false; // would silently become '?'
        }
    }
    const QByteArray bytes = utf8 ? Utf8Bom + text.toUtf8() : platform::ToWindows1252(text);

    // A new file renamed into place: a failure leaves the old file as it was,
    // and a link planted at the path is replaced, never written through.
    return platform::os::WriteFileBytes(path, bytes, mode);
}

} // namespace platform::kv
