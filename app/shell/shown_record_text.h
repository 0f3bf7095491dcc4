#pragma once
// The messages of a master-data save refused by WriteShownRecord, in the
// wording the document windows use for a document changed or deleted
// elsewhere.
#include "app/shell/messages.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>

namespace vendrana {

// "<noun> <number> wurde inzwischen in einem anderen Fenster oder an einem
// anderen Arbeitsplatz geändert." with the fields changed there and here
// (by their captions) and what the window does now.
MessageText ChangedRecordText(const QString& noun, const QString& number, const QStringList& clashingCaptions);
// The same for a subject of its own ("Die Firmen-Stammdaten", "wurden").
MessageText ChangedSubjectText(const QString& subject, const QString& verb, const QStringList& clashingCaptions);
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
                              const QStringList& clashingCaptions);

// A label's text as a caption in a message: without its colon and blanks.
QString CaptionOfLabel(const QString& labelText);

} // namespace vendrana
