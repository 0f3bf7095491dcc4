// The text boundary between QString and the database file: each character the
// Windows code page holds is mapped to its Windows-1252 byte and that byte is
// stored as the Unicode character with the same number (ISO-8859-1 read of
// the byte), as UTF-8; files written by every release depend on that form.
// A character the code page does not hold (from U+0100 on, emoji as well) is
// stored as itself in UTF-8, which the reader keeps as it is. Only the
// control characters U+0080-U+009F that stand for no byte, and a lone half of
// a surrogate pair, cannot be stored: they become "?" (StoredText tells).
// This is the only place that knows about it.
#include "platform/db/database.h"
#include "platform/db/stored_text.h"
#include "platform/text/text.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::db {
namespace {

// Unicode characters of the Windows-1252 bytes 0x80-0x9F. The five bytes the
// code page leaves undefined map to the control characters of the same number
// so that every byte survives a round trip.
constexpr char16_t kHighHalf[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t ByteToChar(unsigned char byte)
{
    return (byte >= 0x80 && byte <= 0x9F) ? kHighHalf[byte - 0x80] : char16_t(byte);
}

// The Windows-1252 byte of a character, or -1 when the code page has none.
int CharToByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighHalf[i] == c)
            return 0x80 + i;
    }
    return -1;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

bool AllAscii(const char* data, int length)
{
    // Eight bytes at a time, no early exit: values are short.
    std::uint64_t acc = 0;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        acc |= word;
    }
    for (; i < length; ++i)
        acc |= static_cast<unsigned char>(data[i]);
    return (acc & kHighBits) == 0;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

// Appends the stored form of `text` to `out`, reusing its capacity.
void AppendDatabaseText(QByteArray& out, QStringView text)
{
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    // At most three bytes per UTF-16 unit (a surrogate pair: four for two).
    out.resize(start + n * 3);
    char* o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // A character beyond the first plane (an emoji): itself, four bytes.
            const char32_t cp = QChar::surrogateToUcs4(c, in[i + 1]);
            ++i;
            *o++ = static_cast<char>(0xF0 | (cp >> 18));
            *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (cp & 0x3F));
            continue;
        }
        const int byte = CharToByte(c);
        if (byte >= 0) {
            // The code page's byte, as the character of the same number.
            if (byte < 0x80) {
                *o++ = static_cast<char>(byte);
            } else {
                *o++ = static_cast<char>(0xC0 | (byte >> 6));
                *o++ = static_cast<char>(0x80 | (byte & 0x3F));
            }
        } else if (c < 0x100 || QChar::isSurrogate(c)) {
            // A control character U+0080-U+009F that stands for no byte (it
            // would be read back as the byte's character) or a lone half of a
            // surrogate pair: nothing to store.
            *o++ = '?';
        } else if (c < 0x800) {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
            *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    out.truncate(o - out.constData());
}

// Appends the stored form of text given in the Windows code page: each byte
// is stored as the character with its number.
void AppendDatabaseTextFromWindows1252(QByteArray& out, QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    const qsizetype start = out.size();
    if (AllAscii(bytes.data(), static_cast<int>(n))) {
        out.append(bytes);
        return;
    }
    out.resize(start + n * 2);
    char* o = out.data() + start;
    for (qsizetype i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            *o++ = static_cast<char>(byte);
        } else {
            *o++ = static_cast<char>(0xC0 | (byte >> 6));
            *o++ = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    out.truncate(o - out.constData());
}

void AppendDatabaseTextFromUtf8(QByteArray& out, QByteArrayView bytes)
{
    if (AllAscii(bytes.data(), static_cast<int>(bytes.size()))) {
        out.append(bytes);
        return;
    }
    AppendDatabaseText(out, QString::fromUtf8(bytes));
}

QByteArray ToDatabaseText(const QString& text)
{
    QByteArray out;
    AppendDatabaseText(out, text);
    return out;
}

QString StoredText(const QString& text)
{
    const QByteArray stored = ToDatabaseText(text);
    return FromDatabaseText(stored.constData(), static_cast<int>(stored.size()));
}

namespace {

// Decodes `length` stored bytes into `out`, which has room for `length`
// units. Returns the number of units written.
qsizetype DecodeStoredText(const char* utf8, int length, char16_t* const begin)
{
    const auto* in = reinterpret_cast<const unsigned char*>(utf8);
    char16_t* o = begin;
    int i = 0;
    while (i < length) {
        const unsigned char b0 = in[i];
        if (b0 < 0x80) {
            *o++ = b0;
            ++i;
            continue;
        }
        // Two-byte sequence: U+0080-U+07FF. Below U+0100 it is one stored byte.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < length && IsContinuation(in[i + 1])) {
            const char32_t cp = (char32_t(b0 & 0x1F) << 6) | (in[i + 1] & 0x3F);
            *o++ = cp < 0x100 ? ByteToChar(static_cast<unsigned char>(cp)) : char16_t(cp);
            i += 2;
            continue;
        }
        // Longer sequences come from other writers: keep the character.
        if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < length && IsContinuation(in[i + 1])
            && IsContinuation(in[i + 2])) {
            const char32_t cp = (char32_t(b0 & 0x0F) << 12) | (char32_t(in[i + 1] & 0x3F) << 6)
                                | (in[i + 2] & 0x3F);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                *o++ = char16_t(cp);
                i += 3;
                continue;
            }
        }
        if (b0 >= 0xF0 && b0 <= 0xF4 && i + 3 < length && IsContinuation(in[i + 1])
            && IsContinuation(in[i + 2]) && IsContinuation(in[i + 3])) {
            const char32_t cp = (char32_t(b0 & 0x07) << 18) | (char32_t(in[i + 1] & 0x3F) << 12)
                                | (char32_t(in[i + 2] & 0x3F) << 6) | (in[i + 3] & 0x3F);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                *o++ = QChar::highSurrogate(cp);
                *o++ = QChar::lowSurrogate(cp);
                i += 4;
                continue;
            }
        }
        // Not valid UTF-8: read the byte as a Windows-1252 byte.
        *o++ = ByteToChar(b0);
        ++i;
    }
    return o - begin;
}

// Widens the plain ASCII bytes at the start of `in` to UTF-16 in `out`.
// Returns how many were widened: all `length`, or fewer when a byte of 0x80
// or more follows (it and everything after it are left to the caller; the
// bytes before it are whole characters). Sixteen bytes at a time where the
// processor can; the last block overlaps the one before instead of running
// a byte loop, and nothing is read past the text.
Q_ALWAYS_INLINE qsizetype WidenAscii(const unsigned char* in, qsizetype length, char16_t* out)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto widen16 = [&](qsizetype at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8), _mm_unpackhi_epi8(bytes, zero));
        return true;
    };
    const auto widen8 = [&](qsizetype at) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + at));
        if (_mm_movemask_epi8(bytes) != 0)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(bytes, zero));
        return true;
    };
    if (length >= 16) {
        for (; i + 16 <= length; i += 16)
            if (!widen16(i))
                return i;
        if (i < length && !widen16(length - 16))
            return i;
        return length;
    }
    if (length >= 8) {
        if (!widen8(0))
            return 0;
        if (!widen8(length - 8))
            return 8;
        return length;
    }
#else
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, sizeof word);
        if ((word & kHighBits) != 0)
            break;
        for (int k = 0; k < 8; ++k)
            out[i + k] = in[i + k];
    }
#endif
    for (; i < length; ++i) {
        if (in[i] >= 0x80)
            return i;
        out[i] = in[i];
    }
    return length;
}

// Decodes `length` stored bytes into `out`, which has room for `length`
// units (never more UTF-16 units than UTF-8 bytes). Returns the number of
// units written.
Q_ALWAYS_INLINE qsizetype DecodeInto(const char* utf8, int length, char16_t* out)
{
    const qsizetype ascii = WidenAscii(reinterpret_cast<const unsigned char*>(utf8), length, out);
    if (ascii == length)
        return length;
    return ascii + DecodeStoredText(utf8 + ascii, length - static_cast<int>(ascii), out + ascii);
}

} // namespace

QString FromDatabaseText(const char* utf8, int length)
{
    if (utf8 == nullptr || length <= 0)
        return QString();
    QString out(length, Qt::Uninitialized);
    const qsizetype units = DecodeInto(utf8, length, reinterpret_cast<char16_t*>(out.data()));
    if (units != length)
        out.truncate(units);
    return out;
}

// Appends stored text as ToWindows1252(FromDatabaseText(...)) gives it; plain
// ASCII, the usual case, is copied as it is. False, appending nothing, when
// the text holds a character the code page lacks.
bool AppendDatabaseTextAsWindows1252(QByteArray& out, const char* utf8, int length)
{
    if (utf8 == nullptr || length <= 0)
        return true;
    if (AllAscii(utf8, length)) {
        out.append(utf8, length);
        return true;
    }
    // What this layer writes is ASCII and two-byte sequences of the
    // characters U+0080-U+00FF, each of which stands for the code-page byte
    // of its number: those are taken straight into the bytes. Anything else
    // (longer sequences from other writers, bytes that are not UTF-8) goes
    // the long way round, for the whole value.
    const auto* in = reinterpret_cast<const unsigned char*>(utf8);
    const qsizetype start = out.size();
    out.resize(start + length);
    char* o = out.data() + start;
    for (int i = 0; i < length; ++i) {
        const unsigned char b0 = in[i];
        if (b0 < 0x80) {
            *o++ = static_cast<char>(b0);
        } else if ((b0 == 0xC2 || b0 == 0xC3) && i + 1 < length && IsContinuation(in[i + 1])) {
            *o++ = static_cast<char>(((b0 & 0x03) << 6) | (in[i + 1] & 0x3F));
            ++i;
        } else {
            out.truncate(start);
            return AppendInFileEncoding(out, FromDatabaseText(utf8, length), TextFileEncoding::Windows1252);
        }
    }
    out.truncate(o - out.constData());
    return true;
}

// Reuses the buffer of `target` when nobody else holds it and it is large
// enough: a reader that takes a column's text row after row, or refills the
// texts it keeps, allocates only when a text outgrows its buffer.
void AssignDatabaseText(QString& target, const char* utf8, int length)
{
    if (utf8 == nullptr || length <= 0) {
        target = QString();
        return;
    }
    if (target.isDetached() && target.capacity() >= length) {
        if (target.size() != length)
            target.resize(length);
    } else {
        // A buffer held elsewhere (the caller kept the last text) is not
        // copied first only to be overwritten. Some room to spare, so that
        // a slightly longer text in the next row still fits.
        target = QString((length + 8) & ~7, Qt::Uninitialized);
        target.resize(length);
    }
    const qsizetype units = DecodeInto(utf8, length, reinterpret_cast<char16_t*>(target.data()));
    if (units != length)
        target.resize(units);
}

} // namespace platform::db
