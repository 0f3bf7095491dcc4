#include "platform/text/name_order.h"

namespace platform {
namespace {

// Letters that no decomposition leads to a base letter, as the alphabet
// files them.
QString BaseOfUndecomposed(char16_t c)
{
    switch (c) {
    case u'ß': return QStringLiteral("ss");
    case u'\u1E9E': return QStringLiteral("SS");
    case u'Ł': return QStringLiteral("L");
    case u'ł': return QStringLiteral("l");
    case u'Ø': return QStringLiteral("O");
    case u'ø': return QStringLiteral("o");
    case u'Đ': return QStringLiteral("D");
    case u'đ': return QStringLiteral("d");
    case u'Æ': return QStringLiteral("AE");
    case u'æ': return QStringLiteral("ae");
    case u'Œ': return QStringLiteral("OE");
    case u'œ': return QStringLiteral("oe");
    case u'Þ': return QStringLiteral("TH");
    case u'þ': return QStringLiteral("th");
    case u'ı': return QStringLiteral("i");
    case u'Ħ': return QStringLiteral("H");
    case u'ħ': return QStringLiteral("h");
    default: return {};
    }
}

// The base letters of one character (its own letter when it has none), and
// whether it carries an accent or another mark.
QString BaseOf(QChar c, bool* marked)
{
    *marked = false;
    if (c.unicode() < 128)
        return QString(c);
    if (QString own = BaseOfUndecomposed(c.unicode()); !own.isEmpty()) {
        *marked = true;
        return own;
    }
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_KD);
    QString base;
    for (QChar part : decomposed) {
        if (part.category() == QChar::Mark_NonSpacing || part.category() == QChar::Mark_SpacingCombining
            || part.category() == QChar::Mark_Enclosing)
            *marked = true;
        else
            base += part;
    }
    if (base.isEmpty())
        return QString(c);
    *marked = *marked || base != QString(c);
    return base;
}

// The parts of a text's key: its letters folded to lower case, one mark per
// letter for its accent and one for its case.
struct KeyParts {
    QString letters, accents, cases;
};

KeyParts PartsOf(const QString& text)
{
    KeyParts parts;
    parts.letters.reserve(text.size());
    for (QChar c : text) {
        bool marked = false;
        const QString base = BaseOf(c, &marked);
        for (QChar b : base) {
            parts.letters += b.toCaseFolded();
            parts.accents += marked ? QLatin1Char('1') : QLatin1Char('0');
            parts.cases += b.isUpper() ? QLatin1Char('1') : QLatin1Char('0');
        }
    }
    return parts;
}

// The marks ('0' or '1' per letter) six to a character ('0' + the six
// marks as a number, the first mark highest), without the trailing
// characters of no mark. Marks are compared only between texts of the same
// letters, so of the same length: packed they compare as the whole ones,
// and the divider after them lies below '0'.
QString PackedMarks(const QString& marks)
{
    QString packed;
    for (qsizetype i = 0; i < marks.size(); i += 6) {
        int value = 0;
        for (qsizetype k = i; k < i + 6; ++k)
            value = value * 2 + (k < marks.size() && marks.at(k) == QLatin1Char('1') ? 1 : 0);
        packed += QChar(u'0' + value);
    }
    qsizetype end = packed.size();
    while (end > 0 && packed.at(end - 1) == QLatin1Char('0'))
        --end;
    packed.truncate(end);
    return packed;
}

// The characters of `text` beyond ASCII. Texts alike in their letters,
// accents and cases hold the same ASCII characters in the same places (an
// ASCII character is its letter and case), so these alone tell them apart
// in the order of the texts themselves (é before è, σ before ς).
QString BeyondAscii(const QString& text)
{
    QString beyond;
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            beyond += c;
    return beyond;
}

} // namespace

QString NameOrderKey(const QString& text)
{
    // The letters folded to lower case first, then one mark per letter for
    // its accent, then one for its case, then the text itself; the parts
    // divided by a character below every letter, so that a shorter text
    // alike so far comes first.
    const KeyParts parts = PartsOf(text);
    const QChar divider(u'\u0001');
    return parts.letters + divider + parts.accents + divider + parts.cases + divider + text;
}

QString StoredNameOrderKey(const QString& text)
{
    const KeyParts parts = PartsOf(text);
    const QChar divider(u'\u0001');
    const QString key = parts.letters + divider + PackedMarks(parts.accents) + divider + PackedMarks(parts.cases)
                        + divider + BeyondAscii(text);
    // Each UTF-16 unit from U+0080 up as the character 0x10000 above it:
    // UTF-8 orders those by their unit, after every ASCII character, and a
    // surrogate half of an emoji keeps its place below U+E000 as in UTF-16.
    QString stored;
    stored.reserve(key.size() * 2);
    for (QChar unit : key) {
        if (unit.unicode() < 0x80) {
            stored += unit;
            continue;
        }
        const char32_t shifted = 0x10000u + unit.unicode();
        stored += QChar(QChar::highSurrogate(shifted));
        stored += QChar(QChar::lowSurrogate(shifted));
    }
    return stored;
}

QString NumberOrderKey(const QString& text)
{
    // A run of digits padded to one width: runs then compare by value.
    constexpr qsizetype kWidth = 20;
    QString padded;
    padded.reserve(text.size() + kWidth);
    for (qsizetype i = 0; i < text.size();) {
        if (!text.at(i).isDigit() || text.at(i).unicode() >= 128) {
            padded += text.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end).unicode() < 128 && text.at(end).isDigit())
            ++end;
        qsizetype first = i;
        while (first + 1 < end && text.at(first) == QLatin1Char('0'))
            ++first;
        if (end - first < kWidth)
            padded += QString(kWidth - (end - first), QLatin1Char('0'));
        padded += QStringView(text).mid(first, end - first);
        i = end;
    }
    return NameOrderKey(padded) + QChar(u'\u0001') + text;
}

int CompareNames(const QString& a, const QString& b)
{
    const int order = NameOrderKey(a).compare(NameOrderKey(b));
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace platform
