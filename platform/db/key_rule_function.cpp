// The key rule as an SQL function: vendrana_key(x) is the stored form of
// platform::UpperCaseKey of the text x holds, so that a key stored as typed
// meets its row in any case by the same rule the windows compare with.
// Registered on each connection, never in the file: other programs opening
// the database see nothing of it, and nothing stored depends on it (no index
// or view of the schema names the function or the name order's collation).
#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/sql_keys.h"
#include "platform/text/name_order.h"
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

// vendrana_name_key(x): platform::StoredNameOrderKey of the text x holds as
// read (an empty text for NULL), the key a list orders names by in SQL.
void NameKey(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int length = sqlite3_value_bytes(arguments[0]);
    const QByteArray key = ToDatabaseText(StoredNameOrderKey(text ? FromDatabaseText(text, length) : QString()));
    sqlite3_result_text(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// The name order (platform::CompareNames) of two stored texts.
int NameOrder(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return CompareNames(FromDatabaseText(static_cast<const char*>(a), lengthA),
                        FromDatabaseText(static_cast<const char*>(b), lengthB));
}

} // namespace

int RegisterKeyRuleFunction(sqlite3* handle)
{
    const int function = sqlite3_create_function_v2(handle, "vendrana_key", 1,
                                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                    KeyRule, nullptr, nullptr, nullptr);
    if (function != SQLITE_OK)
        return function;
    const int nameKey = sqlite3_create_function_v2(handle, "vendrana_name_key", 1,
                                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                   NameKey, nullptr, nullptr, nullptr);
    if (nameKey != SQLITE_OK)
        return nameKey;
    return sqlite3_create_collation_v2(handle, "vendrana_name", SQLITE_UTF8, nullptr, NameOrder, nullptr);
}

} // namespace platform::db
