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
    return UpperKey(a) == UpperKey(b);
}

bool IsReservedUserName(const QString& name)
{
    return SameKey(name, QStringLiteral("Administrator"));
}

QString CharactersOutsideCodePage(const QString& key)
{
    QString found;
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n; ++i) {
        QString character(key.at(i));
        if (key.at(i).isHighSurrogate() && i + 1 < n && key.at(i + 1).isLowSurrogate())
            character.append(key.at(++i));
        else if (platform::Windows1252Byte(key.at(i)) >= 0)
            continue;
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
        quoted << QStringLiteral("„") + character + QStringLiteral("“");
    }
    const bool one = quoted.size() == 1;
    return what + QStringLiteral(" „") + key + QStringLiteral("“: ")
           + (one ? QStringLiteral("Das Zeichen ") : QStringLiteral("Die Zeichen ")) + quoted.join(QStringLiteral(", "))
           + (one ? QStringLiteral(" kann nicht gespeichert werden.") : QStringLiteral(" können nicht gespeichert werden."))
           + QStringLiteral("\n\rBitte ändern Sie die Eingabe.");
}

} // namespace vendrana
