#include "app/shell/form_texts_rules.h"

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
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return normal.split(QLatin1Char('\n'));
}
} // namespace

bool NeedsWrapping(const QString& text)
{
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
            length += static_cast<int>(word.size()) + 1;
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

} // namespace vendrana::formtexts
