#pragma once
// Reading and writing rows of `Notizen`, and the numbering of new notes.
#include "app/shell/workspace/note_rules.h"

#include <QString>
#include <vector>

namespace vendrana::workspace {

struct [[nodiscard]] NotesRead {
    bool ok = false;
    QString error;
    std::vector<NoteRow> rows; // in table order
};

// Every note in table order (`Notizen` is small: a handful of rows a day).
NotesRead ReadAllNotes();
// Notes whose `NoteText` contains `text` (exact, case-sensitive), table order.
NotesRead ReadNotesContaining(const QString& text);
NotesRead ReadNoteByNumber(const QString& number);
// Notes whose `NoteText` matches LIKE '%text%' (the InfoCenter's text filter).
NotesRead ReadNotesContainingLike(const QString& text);

// The shown notes of `day` for `userName`, with the texts as shown.
// `hideOverdueNote` leaves out the overdue-invoice note.
std::vector<NoteRow> NotesOfDay(const std::vector<NoteRow>& notes, const QString& day, const QString& userName,
                                bool hideOverdueNote);

// The number a new note would get now: above `Note_BelegNr` and above every
// stored number (NextNoteNumber); empty when the reading failed (`ok` false)
// or no number is left.
QString ProposedNoteNumber(bool* ok = nullptr);

enum class NoteWriteStep { None, CounterRead, CounterUpdate, Insert, Update };

struct [[nodiscard]] NoteWrite {
    bool ok = false;
    NoteWriteStep failedStep = NoteWriteStep::None;
    QString error;
    QString number; // the number the note got
    QString sql;    // the failed (or last) statement, with "?" placeholders
};

// Draws the next number from `Note_BelegNr`, writes the counter back and
// inserts the note under that number, all in one transaction: either both
// happen or neither. `note.number` is ignored.
NoteWrite InsertNewNote(const NoteRow& note);
// Changes date, texts, user and repetition of the note `note.number`
// (not its status): of the row `note.rowId` when given (and still numbered
// so), otherwise of the first row with that number; never of several notes.
// With `withDetail` false the detail stays as it is. A note that no longer
// exists is a failure.
NoteWrite UpdateNote(const NoteRow& note, bool withDetail = true);
// Deletes note `number`, addressed as UpdateNote does (one row only). A note
// that no longer exists is a failure.
NoteWrite DeleteNote(const QString& number, const QString& rowId = {});

inline const QString kInsertNoteSql = QStringLiteral(
    "INSERT INTO Notizen (Nummer, Datum, NoteText, NoteDetail, Benutzer, Wiederholung, Status) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)");
inline const QString kUpdateNoteCounterSql = QStringLiteral("UPDATE Einstellungen SET Note_BelegNr = ?");

} // namespace vendrana::workspace
