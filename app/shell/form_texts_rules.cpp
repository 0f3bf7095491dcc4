/*
 * Holds the fixed list of form types and the line rules for form texts. NeedsWrapping tests a
 * text, WrapText rewraps it, and CaretAfterWrap maps the caret into the wrapped text. All three
 * treat CR LF and LF alike as one line break.
 */
#include "app/shell/form_texts_rules.h"

#include <algorithm>

namespace vendrana::formtexts {

const QStringList& FormTypes()
{
    static const QStringList types = {
        QStringLiteral("Angebot"),    QStringLiteral("Auftrag"),          QStringLiteral("Lieferschein"),
        QStringLiteral("Rechnung"),   QStringLiteral("Barverkauf"),       QStringLiteral("1. Mahnung"),
        QStringLiteral("2. Mahnung"), QStringLiteral("3. Mahnung"),       QStringLiteral("Bestellung"),
        QStringLiteral("Eingangsrechnung"), QStringLiteral("Anfrage")};
    return types;
}

namespace {
QStringList Paragraphs(const QString& text)
{
    QString normal = text;
    // CR LF becomes LF before the split, so that no CR is left at a line's end to count towards
    // its length.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return normal.split(QLatin1Char('\n'));
}
} // namespace

bool NeedsWrapping(const QString& text)
{
    // A line of 121 characters needs wrapping; one of exactly 120 does not.
    for (const QString& line : Paragraphs(text))
        if (line.size() > kLineLimit)
            return true;
    return false;
}

QString WrapText(const QString& text)
{
    QStringList out;
    for (const QString& paragraph : Paragraphs(text)) {
        QString wrapped;
        int length = 0;
        bool first = true;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            // Each word counts its own length plus one blank. Take words of 50, 60 and 5
            // characters: length reaches 51, then 112, then 118, all below 120, so they share a
            // line of 117 characters. A further 5-character word brings it to 124 and starts a new
            // line, with length reset to 6.
            length += static_cast<int>(word.size()) + 1;
            // The first word of a paragraph always starts its line, however long it is. An empty
            // paragraph gives one empty word, so the empty line is kept.
            if (first) {
                wrapped = word;
                first = false;
            } else if (length < kLineLimit) {
                wrapped += QLatin1Char(' ') + word;
            } else {
                length = static_cast<int>(word.size()) + 1;
                wrapped += QStringLiteral("\r\n") + word;
            }
        }
        out.append(wrapped);
    }
    return out.join(QStringLiteral("\r\n"));
}

int CaretAfterWrap(const QString& before, const QString& after, int caret)
{
    QString from = before;
    from.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString to = after;
    to.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The caret is clamped to the normalised text, so a caret past the end counts as the end.
    caret = std::clamp(caret, 0, static_cast<int>(from.size()));
    // Equal lengths after normalising are taken as an unchanged text.
    if (from.size() == to.size())
        return caret;
    // Otherwise: after as many characters other than blanks and line breaks.
    const auto counts = [](QChar c) { return c != QLatin1Char(' ') && c != QLatin1Char('\n'); };
    // With before "ab cd", after "ab\ncd" and caret 4 (after "c"), kept is 3. The walk passes a,
    // b, the line break and c, and returns 4. A caret of 0 returns 0.
    int kept = 0;
    for (int i = 0; i < caret; ++i)
        kept += counts(from.at(i)) ? 1 : 0;
    int position = 0;
    while (position < to.size() && kept > 0) {
        kept -= counts(to.at(position)) ? 1 : 0;
        ++position;
    }
    return position;
}

} // namespace vendrana::formtexts
