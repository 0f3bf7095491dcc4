#pragma once
// Plain rules of the notes: which notes a day shows, how a repeating note is
// labelled, when an invoice is overdue, and the texts of the automatic notes.
// No window and no database here.
#include "platform/time/datetime.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vendrana::workspace {

inline const QString kAllUsers = QStringLiteral("Alle Benutzer");
inline const QString kNoteOpen = QStringLiteral("offen");

enum class Repetition { Once, Daily, Weekly, Monthly, Yearly };

// "Einmalig", "Täglich", "Wöchentlich", "Monatlich", "Jährlich"; any other
// text is a one-time note.
Repetition RepetitionFromText(const QString& text);
QString RepetitionText(Repetition repetition);

// Does a note dated `noteDay` repeat onto `day`? Only from its own day on:
// never onto a day before it. A monthly note repeats on the same day of the
// month, one dated on the 29th to 31st on the last day of a shorter month; a
// yearly note repeats on the same day and month, one dated 29 February on
// 28 February of a year without leap day. A one-time note never repeats; a
// daily note with an unreadable date repeats every day.
bool RepetitionMatches(Repetition repetition, platform::DateValue noteDay, platform::DateValue day);

// One row of `Notizen` as the lists need it.
struct NoteRow {
    // The row's own identity in the table (its rowid), empty for a note not
    // yet stored. Notes of older data may share a number; a change or a
    // deletion addresses this one row only.
    QString rowId;
    QString number;
    QString date;
    QString text;
    QString detail;
    QString user;
    QString repetition;
    QString status;
};

struct NoteOfDay {
    bool shown = false;
    QString shownText; // the text with its repetition prefix
};

// The rule of every notes list: a note is shown on `day` ("%dd.%mm.%yyyy")
// for `userName` when it is for that user or for all users or repeats onto
// the day, and is dated on the day or repeats onto it. Only open notes repeat;
// every repeating note carries its prefix such as "(Wöchentlich) ".
NoteOfDay ApplyNotesOfDayRule(const NoteRow& note, const QString& day, const QString& userName);

// The number of a new note: above the counter `Note_BelegNr` and above the
// highest number stored (`highestStored`, the numeric maximum of
// `Notizen.Nummer`), so that it never names a stored note even when the
// counter is behind or unreadable ("5x" reads 5). Nothing when no number is
// left (the addition would overflow).
std::optional<std::int64_t> NextNoteNumber(const QString& counter, std::int64_t highestStored);

// Prefixes of the automatic notes; the start page hides the overdue-invoice
// note from users without the open-items right.
inline const QString kOverdueNotePrefix = QStringLiteral("(INFO) Überfällige Rechnungen per ");
inline const QString kTurnoverNotePrefix = QStringLiteral("(INFO) Umsatz vom ");
inline const QString kMinimumStockNoteMarker = QStringLiteral("Artikel unter Mindestbestand per ");
bool IsOverdueInvoiceNote(const QString& noteText);

// The day an invoice dated `invoiceDay` falls due: that many calendar days
// later (net days of the payment condition plus tolerance days).
platform::DateValue DueDay(platform::DateValue invoiceDay, std::int64_t days);
// Due on or before the day of `now` (an invoice due today counts).
bool IsOverdue(platform::DateValue dueDay, platform::DateValue now);

} // namespace vendrana::workspace
