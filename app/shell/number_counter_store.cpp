#include "app/shell/number_counter_store.h"

#include "app/base/document_numbering.h"
#include "platform/db/database.h"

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

} // namespace vendrana
