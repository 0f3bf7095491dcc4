#include "app/shell/shown_record_text.h"

#include "app/base/changed_elsewhere.h"
#include "platform/text/text.h"

namespace vendrana {

namespace {
MessageText& ChangedEnd(MessageText& text, const QStringList& clashingCaptions)
{
    return text.Break()
        .Fixed(QStringLiteral("Dort und hier geändert:"))
        .Blank()
        .Value(clashingCaptions.join(QStringLiteral(", ")))
        .Break()
        .Fixed(QStringLiteral("Es wurde nichts gespeichert. Das Fenster zeigt jetzt den gespeicherten Stand mit Ihren "
                              "Eingaben; bitte prüfen und mit OK speichern."));
}
} // namespace

MessageText ChangedRecordText(const QString& noun, const QString& number, const QStringList& clashingCaptions)
{
    MessageText text;
    text.Fixed(noun)
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."));
    return ChangedEnd(text, clashingCaptions);
}

MessageText ChangedSubjectText(const QString& subject, const QString& verb, const QStringList& clashingCaptions)
{
    MessageText text;
    text.Fixed(subject).Blank().Fixed(verb).Blank().Fixed(QStringLiteral("inzwischen ") + ChangedElsewhere
                                                          + QStringLiteral(" geändert."));
    return ChangedEnd(text, clashingCaptions);
}

MessageText DeletedRecordText(const QString& noun, const QString& number)
{
    MessageText text;
    text.Fixed(noun)
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht."))
        .Break()
        .Fixed(QStringLiteral("Es wurde nichts gespeichert. Ihre Eingaben stehen noch im Fenster; OK speichert sie "
                              "als neuen Datensatz."));
    return text;
}

MessageText MadeElsewhereText(const QString& noun, const QString& number)
{
    MessageText text;
    text.Fixed(noun)
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" angelegt."))
        .Break()
        .Fixed(QStringLiteral("Es wurde nichts gespeichert. Das Fenster zeigt jetzt den gespeicherten Stand mit Ihren "
                              "Eingaben; bitte prüfen und mit OK speichern."));
    return text;
}

MessageText RefusedRecordText(ShownRecordOutcome outcome, const QString& noun, const QString& number,
                              const QStringList& clashingCaptions)
{
    if (outcome == ShownRecordOutcome::Made)
        return MadeElsewhereText(noun, number);
    return outcome == ShownRecordOutcome::Gone ? DeletedRecordText(noun, number)
                                               : ChangedRecordText(noun, number, clashingCaptions);
}

QString CaptionOfLabel(const QString& labelText)
{
    QString caption = platform::Trimmed(labelText);
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return platform::Trimmed(caption);
}

} // namespace vendrana
