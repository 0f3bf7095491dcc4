#include "app/shell/number_counter_store.h"

#include "app/base/document_numbering.h"
#include "platform/db/database.h"

#include <algorithm>

namespace vendrana {

namespace db = platform::db;

bool RaiseNumberCounter(int connection, DocumentKind kind, qint64 number, QString* error)
{
    const QString column = KindInfo(kind).CounterColumn();
    bool ok = true;
    const QString counter = db::QueryValue(
        connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(column), {}, QString(), &ok);
    if (!ok) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return false;
    }
    const std::optional<QString> raised = CounterRaisedTo(counter, number);
    if (!raised)
        return true;
    if (!db::ExecuteUpdate(connection, QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(column), {*raised})) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return false;
    }
    return true;
}

std::optional<qint64> HighestStoredNumber(int connection, DocumentKind kind, QString* error)
{
    bool ok = true;
    const QString highest = db::QueryValue(
        connection,
        QStringLiteral("SELECT MAX(CAST(BelegNr AS INTEGER)) FROM %1 WHERE BelegNr <> '' AND BelegNr NOT GLOB '*[^0-9]*'")
            .arg(KindInfo(kind).HeadTable()),
        {}, QString(), &ok);
    if (!ok) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return std::nullopt;
    }
    return std::max<qint64>(highest.toLongLong(), 0);
}

} // namespace vendrana
