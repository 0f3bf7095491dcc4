#pragma once
// The messages of a master-data save refused by WriteShownRecord, in the
// wording the document windows use for a document changed or deleted
// elsewhere.
#include "app/shell/messages.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana {

// A field changed here and elsewhere to different values: its caption, and
// the value stored now as the window shows it (what the other workstation
// entered); none for a field whose value the window never shows (a password).
struct ClashingField {
    QString caption;
    std::optional<QString> shown;
};
using ClashingFields = std::vector<ClashingField>;
// The fields of the `clashing` columns, in that order: captioned by
// `captionOf` (the column when it gives none), with the value of the column
// in `shownNow`, the form read back right after the window showed the row as
// stored now (ShownRecord::shown of the row taken up anew); a column the form
// does not hold has no value.
ClashingFields ClashingFieldsOf(const QStringList& clashing, const RecordValues& shownNow,
                                const std::function<QString(const QString& column)>& captionOf);

// "<noun> <number> wurde inzwischen in einem anderen Fenster oder an einem
// anderen Arbeitsplatz geändert." with the fields changed there and here,
// each with its caption and the value stored there, and what the window
// does now.
MessageText ChangedRecordText(const QString& noun, const QString& number, const ClashingFields& clashing);
// The same for a subject of its own ("Die Firmen-Stammdaten", "wurden").
MessageText ChangedSubjectText(const QString& subject, const QString& verb, const ClashingFields& clashing);
// "<noun> <number> wurde inzwischen in einem anderen Fenster oder an einem
// anderen Arbeitsplatz gelöscht." and that nothing was stored while the
// input stays, to be saved as a new row by another OK.
MessageText DeletedRecordText(const QString& noun, const QString& number);
// "<noun> <number> wurde inzwischen in einem anderen Fenster oder an einem
// anderen Arbeitsplatz angelegt." and that nothing was stored: the window
// shows the stored row with the user's input over it, for another OK.
MessageText MadeElsewhereText(const QString& noun, const QString& number);
// The message of a save WriteShownRecord refused: ChangedRecordText for
// Clashing, DeletedRecordText for Gone, MadeElsewhereText for Made. Every window saving a row it took
// up says its refusal so.
MessageText RefusedRecordText(ShownRecordOutcome outcome, const QString& noun, const QString& number,
                              const ClashingFields& clashing);

// The refusal of a delete of a row the window shows (CheckShownRecordBeforeDelete):
// Clashing "<noun> <number> wurde inzwischen in einem anderen Fenster oder an
// einem anderen Arbeitsplatz geändert." and that nothing was deleted while
// the window shows the row as stored now; Gone "… gelöscht.".
MessageText RefusedDeleteText(ShownRecordOutcome outcome, const QString& noun, const QString& number);

// A label's text as a caption in a message: without its colon and blanks.
QString CaptionOfLabel(const QString& labelText);

} // namespace vendrana
