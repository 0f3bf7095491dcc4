/*
 * Builds the stored forms of keys and the message that refuses a key. UpperKey and TypedKey hand
 * the text to platform functions, and SameKey compares keys through UpperKey.
 * CharactersOutsideCodePage collects the characters a key cannot hold. KeyRefusal quotes each of
 * them through ShownKeyCharacters.
 */
#include "app/base/keys.h"

#include "platform/text/text.h"
#include "platform/text/upper_key.h"

#include <QStringList>

namespace vendrana {

QString UpperKey(const QString& typed)
{
    return platform::UpperCaseKey(typed);
}

QString TypedKey(const QString& typed)
{
    return platform::TrimmedKey(typed);
}

bool SameKey(const QString& a, const QString& b)
{
    // Both sides go through UpperKey, so blanks around a key and its case never make two keys
    // differ.
    return UpperKey(a) == UpperKey(b);
}

bool IsReservedUserName(const QString& name)
{
    return SameKey(name, QStringLiteral("Administrator"));
}

namespace {
// C0 (tab too), DEL and C1: nobody can type, see or search them in a key.
bool IsControlCharacter(QChar c)
{
    // Below 0x20 covers C0 including the tab; 0x7F..0x9F covers DEL and C1.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}
} // namespace

QString ShownKeyCharacters(const QString& characters)
{
    QStringList shown;
    bool control = false;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        QString character(characters.at(i));
        // A high surrogate takes the next unit with it, so a pair shows as one character.
        if (characters.at(i).isHighSurrogate() && i + 1 < characters.size())
            character.append(characters.at(++i));
        else if (IsControlCharacter(characters.at(i))) {
            control = true;
            // For example, code 0x81 gives "U+0081": four hex digits, zero-padded, upper-cased.
            character = QStringLiteral("U+%1").arg(characters.at(i).unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
        shown << character;
    }
    // Characters are joined with ", " only when a control code is among them, so "łş" stays one
    // run.
    return QStringLiteral("\u201E") + shown.join(control ? QStringLiteral(", ") : QString()) + QStringLiteral("\u201C");
}

QString CharactersOutsideCodePage(const QString& key)
{
    QString found;
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n; ++i) {
        QString character(key.at(i));
        // A surrogate pair is always collected, because only single units are looked up in the
        // code page.
        if (key.at(i).isHighSurrogate() && i + 1 < n && key.at(i + 1).isLowSurrogate())
            character.append(key.at(++i));
        else if (platform::Windows1252Byte(key.at(i)) >= 0 && !IsControlCharacter(key.at(i)))
            continue;
        // Repeats are dropped, and the first-seen order is kept.
        if (!found.contains(character))
            found.append(character);
    }
    return found;
}

QString KeyRefusal(const QString& what, const QString& key)
{
    const QString outside = CharactersOutsideCodePage(key);
    if (outside.isEmpty())
        return QString();
    QStringList quoted;
    for (qsizetype i = 0; i < outside.size(); ++i) {
        QString character(outside.at(i));
        if (outside.at(i).isHighSurrogate() && i + 1 < outside.size())
            character.append(outside.at(++i));
        quoted << ShownKeyCharacters(character);
    }
    // With one character the message is singular ("Das Zeichen … kann"), otherwise plural.
    const bool one = quoted.size() == 1;
    return what + QStringLiteral(" „") + key + QStringLiteral("“: ")
           + (one ? QStringLiteral("Das Zeichen ") : QStringLiteral("Die Zeichen ")) + quoted.join(QStringLiteral(", "))
           + (one ? QStringLiteral(" kann nicht gespeichert werden.") : QStringLiteral(" können nicht gespeichert werden."))
           + QStringLiteral("\n\rBitte ändern Sie die Eingabe.");
}

} // namespace vendrana
