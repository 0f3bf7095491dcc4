/*
 * Reads and writes the rows of table Texte, one per form type. EnsureFormTextRow looks up a form
 * type's row and inserts it when it is missing, both inside one RunInTransaction call.
 * ReadFormText fetches Text1 and Text2. UpdateFormText hands the edited texts and the shown record
 * to SaveShownRecord, keyed by Formulartyp, and copies its outcome into a FormTextWrite.
 */
#include "app/shell/form_texts_store.h"

#include "platform/db/database.h"

namespace vendrana::formtexts {

namespace db = platform::db;

RowEnsured EnsureFormTextRow(int connection, const QString& formType)
{
    RowEnsured result;
    // Look-up and insert in one transaction, so that two workstations opening
    // the window at once do not both insert the row.
    const bool committed = db::RunInTransaction(connection, [&] {
        db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT Formulartyp FROM Texte WHERE Formulartyp = ?"),
                                        {formType});
        // A row counts as found only when its Formulartyp reads back equal to formType.
        const bool found = q.NextRow() && q.ColumnText(0) == formType;
        result.queryOk = q.ok();
        if (!result.queryOk) {
            result.error = q.error();
            return false;
        }
        // An existing row leaves nothing to insert, and the lambda reports success.
        if (found)
            return true;
        // The insert is marked before it runs, so that the check after the transaction can tell
        // which step to mark as failed.
        result.inserted = true;
        result.sql = QStringLiteral("INSERT INTO Texte (Formulartyp) VALUES (?)");
        result.insertOk = db::ExecuteUpdate(connection, result.sql, {formType});
        if (!result.insertOk)
            result.error = db::LastDatabaseError(connection);
        return result.insertOk;
    });
    // If the transaction was not committed yet no error was recorded, the failure is put on the
    // insert when one was tried, and otherwise on the look-up. Either way the caller sees a false
    // flag with the connection's last error.
    if (!committed && result.error.isEmpty()) {
        // No statement failed, yet nothing was committed: the transaction could
        // not begin (another workstation holds the database) or not commit.
        result.error = db::LastDatabaseError(connection);
        if (result.inserted)
            result.insertOk = false;
        else
            result.queryOk = false;
    }
    return result;
}

FormText ReadFormText(int connection, const QString& formType)
{
    FormText text;
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT Text1, Text2 FROM Texte WHERE Formulartyp = ?"),
                                    {formType});
    // A missing row leaves both texts empty.
    if (q.NextRow()) {
        text.head = q.ColumnText(0);
        text.foot = q.ColumnText(1);
    }
    db::TakeOutcome(q, text);
    return text;
}

RecordValues FormTextRecord(const QString& head, const QString& foot)
{
    return {{QStringLiteral("Text1"), head}, {QStringLiteral("Text2"), foot}};
}

FormTextWrite UpdateFormText(int connection, const QString& formType, const ShownRecord& shown, const QString& head,
                             const QString& foot)
{
    FormTextWrite w;
    const ShownRecordWrite write = SaveShownRecord(connection, QStringLiteral("Texte"),
                                                   KeyOf(QStringLiteral("Formulartyp"), formType), shown,
                                                   FormTextRecord(head, foot));
    // `ok` is true only for Written. For Clashing or Gone, the stored values and the changed and
    // clashing columns are still copied for the caller to merge or report.
    w.ok = write.outcome == ShownRecordOutcome::Written;
    w.error = write.error;
    w.sql = write.sql;
    w.shownOutcome = write.outcome;
    w.now = write.now;
    w.changed = write.changed;
    w.clashing = write.clashing;
    return w;
}

} // namespace vendrana::formtexts
