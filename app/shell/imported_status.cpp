/*
 * Guards two columns of document head imports inside the import's transaction. ImportedStatuses
 * finds the head table's kind and its `Status` column, and sends any record whose status differs
 * from the stored one through the installed rule. ImportedLinks finds the `Lieferschein` column of
 * sale heads and keeps a stored head's link unchanged. It refuses a new head's link that names a
 * stored delivery note, and tracks the highest number named so that RaiseCounter can raise the
 * delivery notes' counter once the records are taken.
 */
#include "app/shell/imported_status.h"
#include "app/base/document_numbering.h"
#include "app/shell/number_counter_store.h"

#include "platform/db/database.h"

#include <algorithm>

namespace vendrana::transfer {

namespace db = platform::db;

namespace {
// A function-local static shared by every ImportedStatuses; it stays empty until
// SetDocumentStatusRule installs a rule.
DocumentStatusRule& Rule()
{
    static DocumentStatusRule rule;
    return rule;
}
} // namespace

void SetDocumentStatusRule(DocumentStatusRule rule)
{
    Rule() = std::move(rule);
}

ImportedStatuses::ImportedStatuses(const QString& table, const QStringList& header)
{
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (table.compare(info.HeadTable(), Qt::CaseInsensitive) == 0)
            kind_ = info.kind;
    // Field 0 is never taken as the status column. The loop runs only for a head table, and the
    // last matching header wins.
    for (int i = 1; kind_ && i < header.size(); ++i)
        if (header[i].compare(QStringLiteral("Status"), Qt::CaseInsensitive) == 0)
            column_ = i;
    // Without a status column the kind is dropped, so empty() is true and Take passes every
    // record.
    if (column_ < 0)
        kind_.reset();
}

bool ImportedStatuses::Take(int connection, const ImportRows& records, const std::vector<QByteArrayView>& fields,
                            QByteArrayView key, QString* problem, QString* error) const
{
    if (!kind_)
        return true;
    const QString number = records.Decode(key);
    const QString status = records.Decode(fields[static_cast<std::size_t>(column_)]);
    bool ok = true;
    const QString stored =
        db::QueryValue(connection,
                       QStringLiteral("SELECT Status FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(*kind_).HeadTable()),
                       {number}, QString(), &ok);
    if (!ok) {
        *error = db::LastDatabaseError(connection);
        return false;
    }
    // An unchanged status needs no rule and no bookings.
    if (stored == status)
        return true;
    // With no rule installed, any change of status is refused.
    if (!Rule()) {
        *problem = QStringLiteral("Der Status von Beleg ") + number
                   + QStringLiteral(" kann beim Datenimport nicht geändert werden");
        return false;
    }
    *problem = Rule()(connection, *kind_, number, status, error);
    // The record passes only when the rule returned no refusal and set no error.
    return problem->isEmpty() && error->isEmpty();
}

ImportedLinks::ImportedLinks(const QString& table, const QStringList& header)
{
    // Incoming invoices and heads without a `Lieferschein` column are never guarded.
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (table.compare(info.HeadTable(), Qt::CaseInsensitive) == 0 && info.kind != DocumentKind::IncomingInvoice
            && HeadHasColumn(info.kind, u"Lieferschein"))
            table_ = info.HeadTable();
    for (int i = 1; !table_.isEmpty() && i < header.size(); ++i)
        if (header[i].compare(QStringLiteral("Lieferschein"), Qt::CaseInsensitive) == 0) {
            column_ = i;
            header_ = header[i];
        }
}

bool ImportedLinks::Take(int connection, const ImportRows& records, const std::vector<QByteArrayView>& fields,
                         QByteArrayView key, bool exists, QString* problem, QString* error)
{
    if (column_ < 0)
        return true;
    const QString link = records.Decode(fields[static_cast<std::size_t>(column_)]).trimmed();
    // The highest number is gathered from every link taken, e.g. a link naming notes 98 and 105
    // leaves 105.
    for (const QString& note : DeliveryNotesOfLink(link))
        highest_ = std::max(highest_, LeadingInteger(note));
    bool ok = true;
    bool refused = false;
    if (exists) {
        const QString stored = db::QueryValue(
            connection, QStringLiteral("SELECT COALESCE(Lieferschein, '') FROM %1 WHERE BelegNr = ? LIMIT 1").arg(table_),
            {records.Decode(key)}, QString(), &ok);
        // A stored head must repeat its stored link, compared after trimming both.
        refused = ok && stored.trimmed() != link;
    } else {
        // A new head is refused at the first named note that exists in `Lieferschein_Head`; a
        // failed read stops the loop too.
        for (const QString& note : DeliveryNotesOfLink(link)) {
            refused = !db::QueryValue(connection, QStringLiteral("SELECT 1 FROM Lieferschein_Head WHERE BelegNr = ? LIMIT 1"),
                                      {note}, QString(), &ok)
                           .isEmpty();
            if (refused || !ok)
                break;
        }
    }
    // A failed read is reported as a database error, ahead of any refusal.
    if (!ok) {
        *error = db::LastDatabaseError(connection);
        return false;
    }
    if (refused)
        *problem = QStringLiteral("Im Feld \"") + header_ + QStringLiteral("\" ist \"") + link
                   + QStringLiteral("\" nicht zulässig: Ein Beleg wird nur bei der Übernahme eines Lieferscheins mit "
                                    "diesem verknüpft");
    return !refused;
}

bool ImportedLinks::RaiseCounter(int connection, QString* error) const
{
    // When no link named a number, the counter is not touched.
    return highest_ <= 0 || RaiseNumberCounter(connection, DocumentKind::DeliveryNote, highest_, error);
}

} // namespace vendrana::transfer
