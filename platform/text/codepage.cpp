// Windows-1252 <-> Unicode by table, so that every byte survives a round trip
// and a character outside the code page becomes exactly one '?'.
#include "platform/text/text.h"

#include <QByteArray>
#include <array>

namespace platform {

namespace {

// Bytes 0x80..0x9F. The five bytes the code page leaves undefined map to the
// control character of the same number.
constexpr std::array<char16_t, 32> HighTable = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

int Windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < HighTable.size(); ++i) {
        if (HighTable[i] == u)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

void AppendWindows1252(QByteArray& out, QStringView text)
{
    const qsizetype size = text.size();
    const qsizetype start = out.size();
    out.resize(start + size);
    char* o = out.data() + start;
    const char16_t* u = text.utf16();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = u[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        // A character beyond the 16-bit range is one character, one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(u[i + 1]))
            ++i;
        const int byte = Windows1252Byte(QChar(c));
        *o++ = byte < 0 ? '?' : static_cast<char>(byte);
    }
    out.resize(o - out.constData());
}

QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    AppendWindows1252(out, text);
    return out;
}

QString FromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = (byte >= 0x80 && byte <= 0x9F) ? QChar(HighTable[byte - 0x80]) : QChar(byte);
    }
    return out;
}

bool AppendInFileEncoding(QByteArray& out, QStringView text, TextFileEncoding encoding)
{
    if (encoding == TextFileEncoding::Utf8) {
        out.append(text.toUtf8());
        return true;
    }
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && Windows1252Byte(c) < 0)
            return false;
    AppendWindows1252(out, text);
    return true;
}

} // namespace platform
