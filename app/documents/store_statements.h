#pragma once
// The write statements of the document stores go through these two, so that
// a test can stop the process between any two of them
// (SetStoreStatementHook in stock_store.h).
#include "platform/db/database.h"

namespace vendrana::documents::detail {

bool Execute(int connection, const QString& sql, const platform::db::Params& params = {});
platform::db::RowUpdate ExecuteOne(int connection, const QString& sql, const platform::db::Params& params = {});

} // namespace vendrana::documents::detail
