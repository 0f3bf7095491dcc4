/*
 * Turns a refused save or delete of a shown record into a German message built with MessageText.
 * ClashingFieldsOf pairs each clashing column with a caption and the value stored now. ChangedEnd
 * appends those fields one per line, followed by the closing advice. RefusedRecordText and
 * RefusedDeleteText choose the wording by outcome, and each sentence carries ChangedElsewhere
 * before its verb.
 */
#include "app/shell/shown_record_text.h"

#include "app/base/changed_elsewhere.h"
#include "platform/text/text.h"

namespace vendrana {

ClashingFields ClashingFieldsOf(const QStringList& clashing, const RecordValues& shownNow,
                                const std::function<QString(const QString& column)>& captionOf)
{
    ClashingFields fields;
    for (const QString& column : clashing) {
        // Without captionOf, or when it yields an empty caption, the column name is shown.
        QString caption = captionOf ? captionOf(column) : QString();
        bool shown = false;
        // A column absent from shownNow gets nullopt, so its line carries the caption alone.
        const QString value = ValueOf(shownNow, column, &shown);
        fields.push_back({caption.isEmpty() ? column : caption, shown ? std::optional<QString>(value) : std::nullopt});
    }
    return fields;
}

namespace {
// A value on one line of the message: its line breaks as blanks.
QString OnOneLine(const QString& value)
{
    QString line = value;
    // "\r\n" is replaced first so that such a break becomes one blank, not two.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// Each field changed there and here on a line of its own: its caption and
// what is stored now, so that the user sees what the other workstation entered.
MessageText& ChangedEnd(MessageText& text, const ClashingFields& clashing)
{
    text.Break().Fixed(QStringLiteral("Dort und hier geändert (jetzt gespeichert):"));
    for (const ClashingField& field : clashing) {
        text.Break().Value(field.caption);
        if (!field.shown)
            continue;
        text.Text(QStringLiteral(": "));
        // An empty stored value prints "(leer)" so it is not mistaken for a field shown without a
        // value.
        if (field.shown->isEmpty())
            text.Fixed(QStringLiteral("(leer)"));
        else
            text.Value(OnOneLine(*field.shown));
    }
    return text.Break().Fixed(
        QStringLiteral("Es wurde nichts gespeichert. Das Fenster zeigt jetzt den gespeicherten Stand mit Ihren "
                       "Eingaben; bitte prüfen und mit OK speichern."));
}
} // namespace

MessageText ChangedRecordText(const QString& noun, const QString& number, const ClashingFields& clashing)
{
    MessageText text;
    // Reads as noun, number, then the fixed phrase, for example "Kunde 4711 wurde inzwischen …
    // geändert."
    text.Fixed(noun)
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."));
    return ChangedEnd(text, clashing);
}

MessageText ChangedSubjectText(const QString& subject, const QString& verb, const ClashingFields& clashing)
{
    MessageText text;
    text.Fixed(subject).Blank().Fixed(verb).Blank().Fixed(QStringLiteral("inzwischen ") + ChangedElsewhere
                                                          + QStringLiteral(" geändert."));
    return ChangedEnd(text, clashing);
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
                              const ClashingFields& clashing)
{
    // Made and Gone get their own texts. Every other outcome, Clashing included, gets the changed
    // text with the clashing list.
    if (outcome == ShownRecordOutcome::Made)
        return MadeElsewhereText(noun, number);
    return outcome == ShownRecordOutcome::Gone ? DeletedRecordText(noun, number)
                                               : ChangedRecordText(noun, number, clashing);
}

MessageText RefusedDeleteText(ShownRecordOutcome outcome, const QString& noun, const QString& number)
{
    MessageText text;
    text.Fixed(noun).Blank().Value(number).Blank();
    // Gone ends after its sentence. Any other outcome is worded as a change, with the note that
    // nothing was deleted.
    if (outcome == ShownRecordOutcome::Gone)
        return text.Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht."));
    return text.Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."))
        .Break()
        .Fixed(QStringLiteral("Es wurde nichts gelöscht. Das Fenster zeigt jetzt den gespeicherten Stand."));
}

QString CaptionOfLabel(const QString& labelText)
{
    QString caption = platform::Trimmed(labelText);
    // Only trailing colons are chopped, and the loop stops at a blank: "Ort::" gives "Ort", while
    // "Ort: :" gives "Ort:".
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return platform::Trimmed(caption);
}

} // namespace vendrana
