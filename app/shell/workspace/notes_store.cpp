/*
 * Database access for the `Notizen` table on kDb through the platform db layer. Every read goes
 * through one helper that maps columns into NoteRow, with the rowid exposed as NoteRowId so later
 * changes can address one exact row. A new note takes its number from ProposedNoteNumber inside
 * one transaction that first updates the `Note_BelegNr` counter and then inserts. Changes and
 * deletions build a one-row WHERE clause and count an unchanged row as a failure. NotesOfDay
 * filters rows already read, using the rules of note_rules.
 */
#include "app/shell/workspace/notes_store.h"

#include "app/base/database_number.h"
#include "platform/db/database.h"
#include "platform/text/text.h"

namespace vendrana::workspace {

namespace db = platform::db;

namespace {

// Collects every row, then lets TakeOutcome set the result's outcome from the query.
NotesRead Read(const QString& sql, const db::Params& params)
{
    NotesRead result;
    db::Query q = db::QueryDatabase(kDb, sql, params);
    while (q.NextRow()) {
        NoteRow row;
        // NoteRowId is the alias that every SELECT in this file gives to rowid.
        row.rowId = q.ColumnText(QStringLiteral("NoteRowId"));
        row.number = q.ColumnText(QStringLiteral("Nummer"));
        row.date = q.ColumnText(QStringLiteral("Datum"));
        row.text = q.ColumnText(QStringLiteral("NoteText"));
        row.detail = q.ColumnText(QStringLiteral("NoteDetail"));
        row.user = q.ColumnText(QStringLiteral("Benutzer"));
        row.repetition = q.ColumnText(QStringLiteral("Wiederholung"));
        row.status = q.ColumnText(QStringLiteral("Status"));
        result.rows.push_back(row);
    }
    db::TakeOutcome(q, result);
    return result;
}
} // namespace

NotesRead ReadAllNotes()
{
    return Read(QStringLiteral("SELECT rowid AS NoteRowId, * FROM Notizen ORDER BY rowid"), {});
}

NotesRead ReadNotesContaining(const QString& text)
{
    // instr matches exactly and case-sensitively, unlike the LIKE variant below, where '%' and '_'
    // inside text also act as wildcards.
    return Read(QStringLiteral("SELECT rowid AS NoteRowId, * FROM Notizen WHERE instr(NoteText, ?) > 0 ORDER BY rowid"),
                {text});
}

NotesRead ReadNotesContainingLike(const QString& text)
{
    return Read(
        QStringLiteral("SELECT rowid AS NoteRowId, * FROM Notizen WHERE NoteText LIKE '%' || ? || '%' ORDER BY rowid"),
        {text});
}

NotesRead ReadNoteByNumber(const QString& number)
{
    // May return several rows, because numbers of older data need not be unique.
    return Read(QStringLiteral("SELECT rowid AS NoteRowId, * FROM Notizen WHERE Nummer = ? ORDER BY rowid"), {number});
}

std::vector<NoteRow> NotesOfDay(const std::vector<NoteRow>& notes, const QString& day, const QString& userName,
                                bool hideOverdueNote)
{
    std::vector<NoteRow> shown;
    for (const NoteRow& note : notes) {
        // The overdue filter runs before the day rule, so that note is dropped whatever its date
        // or user.
        if (hideOverdueNote && IsOverdueInvoiceNote(note.text))
            continue;
        const NoteOfDay decision = ApplyNotesOfDayRule(note, day, userName);
        if (!decision.shown)
            continue;
        NoteRow row = note;
        // The copy carries the prefixed text, so callers show "(Wöchentlich) ..." without
        // rebuilding it.
        row.text = decision.shownText;
        shown.push_back(row);
    }
    return shown;
}

QString ProposedNoteNumber(bool* ok)
{
    bool counterOk = true;
    const QString counter = db::QueryValue(kDb, QStringLiteral("SELECT Note_BelegNr FROM Einstellungen LIMIT 1"),
                                           {}, QString(), &counterOk);
    // The counter may be behind the stored notes (or unreadable): the new
    // number is also above the highest number stored, compared as numbers.
    bool highestOk = true;
    // CAST makes numbers compare as integers, so "10" ranks above "9"; MAX yields NULL when the
    // table has no rows.
    const QString highest = db::QueryValue(
        kDb, QStringLiteral("SELECT MAX(CAST(Nummer AS INTEGER)) FROM Notizen"), {}, QString(), &highestOk);
    if (ok)
        *ok = counterOk && highestOk;
    // If either read fails, the result is empty text with ok false, which InsertNewNote reports as
    // a counter-read failure.
    if (!counterOk || !highestOk)
        return QString();
    const std::optional<std::int64_t> next = NextNoteNumber(counter, platform::TextToInteger(highest));
    return next ? platform::IntegerToText(*next) : QString();
}

NoteWrite InsertNewNote(const NoteRow& note)
{
    NoteWrite result;
    // Per the header contract, returning false from the lambda leaves neither the counter update
    // nor the insert in place.
    const bool committed = db::RunInTransaction(kDb, [&]() {
        bool ok = true;
        // Read inside the transaction, so the counter and the maximum belong to the same
        // transaction as the writes.
        result.number = ProposedNoteNumber(&ok);
        if (!ok) {
            result.failedStep = NoteWriteStep::CounterRead;
            result.error = db::LastDatabaseError(kDb);
            result.sql = QStringLiteral("SELECT Note_BelegNr FROM Einstellungen");
            return false;
        }
        // ok but empty means NextNoteNumber found no number left.
        if (result.number.isEmpty()) {
            result.failedStep = NoteWriteStep::CounterUpdate;
            result.error = QStringLiteral("Notizen: keine freie Nummer");
            result.sql = kUpdateNoteCounterSql;
            return false;
        }
        result.sql = kUpdateNoteCounterSql;
        // The counter is set to the number just used, so the next proposal starts above it.
        const db::RowUpdate counter = db::ExecuteUpdateOfOneRow(kDb, kUpdateNoteCounterSql, {result.number});
        if (counter != db::RowUpdate::Changed) {
            result.failedStep = NoteWriteStep::CounterUpdate;
            // Without the settings row there is no counter to draw from.
            result.error = counter == db::RowUpdate::NoRowChanged ? QStringLiteral("Einstellungen: keine Zeile")
                                                                  : db::LastDatabaseError(kDb);
            return false;
        }
        result.sql = kInsertNoteSql;
        if (!db::ExecuteUpdate(kDb, kInsertNoteSql,
                               {result.number, note.date, note.text, note.detail, note.user, note.repetition,
                                note.status.isEmpty() ? kNoteOpen : note.status})) {
            result.failedStep = NoteWriteStep::Insert;
            result.error = db::LastDatabaseError(kDb);
            return false;
        }
        return true;
    });
    // A failure with no step recorded happened outside the lambda's own steps and is reported as
    // an insert failure.
    if (!committed && result.failedStep == NoteWriteStep::None) {
        result.failedStep = NoteWriteStep::Insert;
        result.error = db::LastDatabaseError(kDb);
    }
    result.ok = committed;
    return result;
}

namespace {

// The WHERE clause that addresses one note: its row when known (and only
// while it still has that number), otherwise the first row with the number.
// Numbers of older data need not be unique; a change or deletion must still
// touch one note only.
QString OneNoteCondition(const QString& number, const QString& rowId, db::Params* params)
{
    // With a rowid the number must still match, so a row renumbered meanwhile is not touched;
    // rowId and number are appended in placeholder order.
    if (!rowId.isEmpty()) {
        *params << rowId << number;
        return QStringLiteral(" WHERE rowid = CAST(? AS INTEGER) AND Nummer = ?");
    }
    *params << number;
    // Without a rowid, the lowest rowid carrying that number is chosen, so at most one row
    // changes.
    return QStringLiteral(" WHERE rowid = (SELECT rowid FROM Notizen WHERE Nummer = ? ORDER BY rowid LIMIT 1)");
}

// The outcome of a change or deletion of the note result->number.
void SetNoteWriteOutcome(db::RowUpdate update, NoteWrite* result)
{
    // An unchanged row gets the error text naming the number; any outcome other than success marks
    // the Update step.
    if (!db::TakeOutcome(update, kDb, *result, QStringLiteral("Notizen: keine Zeile mit Nummer ") + result->number))
        result->failedStep = NoteWriteStep::Update;
}

} // namespace

NoteWrite UpdateNote(const NoteRow& note, bool withDetail)
{
    NoteWrite result;
    result.number = note.number;
    // Parameter order follows the SET list; the condition's parameters are appended last to match
    // the WHERE placeholders.
    db::Params params{note.date, note.text, note.user, note.repetition};
    QString sql = QStringLiteral("UPDATE Notizen SET Datum = ?, NoteText = ?, Benutzer = ?, Wiederholung = ?");
    // Without detail the column is left out of SET, so it keeps its stored value.
    if (withDetail) {
        sql += QStringLiteral(", NoteDetail = ?");
        params << note.detail;
    }
    sql += OneNoteCondition(note.number, note.rowId, &params);
    result.sql = sql;
    // A note deleted at another workstation meanwhile changes no row: nothing
    // was stored, which must not pass for a successful change.
    SetNoteWriteOutcome(db::ExecuteUpdateOfOneRow(kDb, sql, params), &result);
    return result;
}

NoteWrite DeleteNote(const QString& number, const QString& rowId)
{
    NoteWrite result;
    result.number = number;
    db::Params params;
    // The condition supplies the only parameters, so params starts empty.
    result.sql = QStringLiteral("DELETE FROM Notizen") + OneNoteCondition(number, rowId, &params);
    // Already deleted at another workstation: this deletion did nothing.
    SetNoteWriteOutcome(db::ExecuteUpdateOfOneRow(kDb, result.sql, params), &result);
    return result;
}

} // namespace vendrana::workspace
