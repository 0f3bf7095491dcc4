#pragma once
// The write statements of the document stores go through Execute and
// ExecuteOne, so that a test can stop the process between any two of them
// (SetStoreStatementHook in stock_store.h).
#include "platform/db/database.h"

#include <QString>
#include <QStringList>

namespace vendrana::documents::detail {

bool Execute(int connection, const QString& sql, const platform::db::Params& params = {});
platform::db::RowUpdate ExecuteOne(int connection, const QString& sql, const platform::db::Params& params = {});
// What a failed statement left: the connection's last error, or
// db::kNoRowChanged when the statement ran and changed no row.
QString ErrorOf(int connection);
// A statement list with its placeholders: INSERT INTO t (a, b) VALUES (?, ?).
QString InsertSql(const QString& table, const QStringList& columns);

} // namespace vendrana::documents::detail
