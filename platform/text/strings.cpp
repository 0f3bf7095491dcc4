// Text slicing, searching, case mapping and colours.
#include "platform/text/text.h"
#include "platform/text/upper_key.h"

#include <QStringList>

#include <array>

namespace platform {

QString LeftPart(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    return text.left(count);
}

QString MiddlePart(const QString& text, int start, int count)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return QString();
    if (count < 0)
        return text.mid(start - 1);
    return text.mid(start - 1, count);
}

QString PadLeft(const QString& text, int width, QChar fill)
{
    if (width <= 0)
        return QString();
    if (text.size() >= width)
        return text.left(width);
    return QString(width - text.size(), fill) + text;
}

QString FieldOfText(const QString& text, int index, const QString& separator)
{
    if (index < 1)
        return QString();
    if (separator.isEmpty())
        return index == 1 ? text : QString();
    qsizetype from = 0;
    for (int field = 1; field < index; ++field) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseSensitive);
        if (at < 0)
            return QString();
        from = at + separator.size();
    }
    const qsizetype at = text.indexOf(separator, from, Qt::CaseSensitive);
    return at < 0 ? text.mid(from) : text.mid(from, at - from);
}

int CountFields(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return 1;
    return static_cast<int>(text.count(separator, Qt::CaseSensitive)) + 1;
}

int FindText(const QString& text, const QString& what, int start)
{
    if (what.isEmpty())
        return 0;
    if (start < 1)
        start = 1;
    if (start > text.size())
        return 0;
    const qsizetype at = text.indexOf(what, start - 1, Qt::CaseSensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString ReplaceAll(const QString& text, const QString& what, const QString& with)
{
    if (what.isEmpty())
        return text;
    QString out = text;
    out.replace(what, with, Qt::CaseSensitive);
    return out;
}

QString RemoveAll(const QString& text, const QString& what)
{
    return ReplaceAll(text, what, QString());
}

int TextLength(const QString& text)
{
    return static_cast<int>(text.size());
}

namespace {

// Windows-1252 letters only; every other character keeps its value, "ß" and
// "µ" (no upper case in the code page) included, and so the length stays.
char16_t UpperOf(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ without ÷
        return static_cast<char16_t>(c - 0x20);
    switch (c) {
    case 0x00FF: return 0x0178; // ÿ -> Ÿ
    case 0x0161: return 0x0160; // š -> Š
    case 0x0153: return 0x0152; // œ -> Œ
    case 0x017E: return 0x017D; // ž -> Ž
    default: return c;
    }
}

char16_t LowerOf(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ without ×
        return static_cast<char16_t>(c + 0x20);
    switch (c) {
    case 0x0178: return 0x00FF;
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    default: return c;
    }
}

bool IsTrimmedAway(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

// Around a key the no-break space goes too: pasted from a web page or a
// spreadsheet cell it looks like nothing, and a key kept with it would be a
// second row that looks like the first.
bool IsTrimmedAwayFromKey(QChar c)
{
    return IsTrimmedAway(c) || c.unicode() == 0x00A0;
}

QString TrimmedBy(const QString& text, bool (*away)(QChar))
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && away(text[begin]))
        ++begin;
    while (end > begin && away(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString UpperCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(UpperOf(c.unicode()));
    return out;
}

QChar UpperCaseChar(QChar c)
{
    return QChar(UpperOf(c.unicode()));
}

QByteArray UpperCaseWindows1252(QByteArrayView bytes)
{
    // Each byte's upper case, from the character it stands for; every upper
    // case of a code-page letter is in the code page again.
    static const auto kUpper = [] {
        std::array<char, 256> upper{};
        for (int byte = 0; byte < 256; ++byte) {
            const QChar c = FromWindows1252(QByteArray(1, static_cast<char>(byte))).at(0);
            upper[static_cast<std::size_t>(byte)] = static_cast<char>(Windows1252Byte(QChar(UpperOf(c.unicode()))));
        }
        return upper;
    }();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    char* o = out.data();
    for (const char byte : bytes)
        *o++ = kUpper[static_cast<unsigned char>(byte)];
    return out;
}

QString TrimmedKey(const QString& text)
{
    // Inside a key a no-break space is a blank: "K 1" typed and "K 1" pasted
    // from a spreadsheet name one row, stored with the plain blank.
    QString key = TrimmedBy(text, IsTrimmedAwayFromKey);
    key.replace(QChar(0x00A0), QLatin1Char(' '));
    // A key of parts after a leading "*" ("*" base "*" v1 "*" v2 "*" v3,
    // the number of an article's variant) is made of keys: the blanks
    // around each part are none of it ("*E5*ROT **" is "*E5*ROT**").
    if (key.startsWith(QLatin1Char('*')) && key.count(QLatin1Char('*')) == 4) {
        QStringList parts = key.split(QLatin1Char('*'));
        for (QString& part : parts)
            part = TrimmedBy(part, IsTrimmedAwayFromKey);
        key = parts.join(QLatin1Char('*'));
    }
    return key;
}

QString UpperCaseKey(const QString& text)
{
    return UpperCase(TrimmedKey(text));
}

QString LowerCase(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = QChar(LowerOf(c.unicode()));
    return out;
}

QString Trimmed(const QString& text)
{
    return TrimmedBy(text, IsTrimmedAway);
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

int MakeColour(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

int ColourRed(int colour) { return colour & 0xFF; }
int ColourGreen(int colour) { return (colour >> 8) & 0xFF; }
int ColourBlue(int colour) { return (colour >> 16) & 0xFF; }

QString WrapText(const QString& text, int width, LongWords longWords)
{
    if (width < 1)
        return text;
    QString out;
    out.reserve(text.size() + text.size() / qMax(width, 1) + 1);
    qsizetype lineStart = 0;
    for (const QChar c : text) {
        out.append(c);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lineStart = out.size();
            continue;
        }
        if (out.size() - lineStart <= width)
            continue;
        const qsizetype blank = out.lastIndexOf(QLatin1Char(' '));
        if (blank > lineStart) {
            out[blank] = QLatin1Char('\n');
            lineStart = blank + 1;
        } else if (longWords == LongWords::BreakHard) {
            out.insert(out.size() - 1, QLatin1Char('\n'));
            lineStart = out.size() - 1;
        }
    }
    return out;
}

} // namespace platform
