/*
 * Writes off the recorded bookings of one article: for each document kind that affects stock,
 * every position naming it is set to book nothing, stopping at the first failed statement.
 */
#include "app/shell/stock_keeping_start.h"

#include "app/base/document_kinds.h"
#include "platform/db/database.h"

namespace vendrana {

bool WriteOffUnmovedBookings(int connection, const QString& article, QString* error)
{
    for (const DocumentKindInfo& kind : DocumentKindTable()) {
        if (kind.stockEffect == StockEffect::None)
            continue;
        // IFNULL counts a NULL `Lager` as a booking, so those rows are rewritten too, while rows
        // already at '0' are left alone.
        if (!platform::db::ExecuteUpdate(connection,
                                         QStringLiteral("UPDATE ") + kind.PositionTable()
                                             + QStringLiteral(" SET Lager = '0' WHERE ArtNr = ? AND IFNULL(Lager, '') <> '0'"),
                                         {article})) {
            *error = platform::db::LastDatabaseError(connection);
            return false;
        }
    }
    return true;
}

} // namespace vendrana
