#pragma once
// What the export and the import of app/shell/data_transfer_store.h share:
// the tables and columns a user may transfer, checked against the
// catalogue and the user's rights.
#include "app/shell/data_transfer_store.h"

#include <QString>
#include <QStringList>

namespace vendrana::transfer {

// Records between two progress reports.
inline constexpr int kProgressStep = 100;

// The names quoted for SQL and joined by commas.
QString JoinQuoted(const QStringList& names);

// The catalogue's own spelling of `table` when it is offered, else empty
// (`error` says why).
QString OfferedTable(int connection, const QString& table, const DataRights& rights, QString* error);

// Whether every one of `columns` is a column of `table` the user may
// transfer (`error` names the first that is not).
bool AllTransferColumns(int connection, const QString& table, const QStringList& columns, const DataRights& rights,
                        QString* error);

} // namespace vendrana::transfer
