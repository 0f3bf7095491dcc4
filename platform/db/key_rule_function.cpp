// The key rule as an SQL function: vendrana_key(x) is the stored form of
// platform::UpperCaseKey of the text x holds, so that a key stored as typed
// meets its row in any case by the same rule the windows compare with.
// Registered on each connection, never in the file: other programs opening
// the database see nothing of it, and nothing stored depends on it.
#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/sql_keys.h"
#include "platform/text/text.h"
#include "platform/text/upper_key.h"

#include <sqlite3.h>

namespace platform::db {
namespace {

void KeyRule(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int length = sqlite3_value_bytes(arguments[0]);
    const QByteArray key = ToDatabaseText(UpperCaseKey(FromDatabaseText(text, length)));
    sqlite3_result_text(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

int RegisterKeyRuleFunction(sqlite3* handle)
{
    return sqlite3_create_function_v2(handle, "vendrana_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, KeyRule, nullptr, nullptr, nullptr);
}

} // namespace platform::db
