/*
 * Builds, on first use, a map from each document kind's head table to the name columns that get a
 * sort key: Adresse, the kind's partner column, Benutzer and Projekt. Each column is paired with
 * its key column, named by adding a suffix. The lookups and the SQL fill all read that one map.
 * FillListSortKeys runs one UPDATE per key and stops at the first failure.
 */
#include "app/base/list_sort_keys.h"

#include "app/base/document_kinds.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

#include <map>

namespace vendrana {

QString ListSortKeyColumn(const QString& column)
{
    return column + QStringLiteral("_Sortierung");
}

const std::vector<ListSortKey>& ListSortKeysOf(const QString& headTable)
{
    // This is a function-local static, so DocumentKindTable is read on the first call only, and
    // later calls reuse the map.
    static const std::map<QString, std::vector<ListSortKey>> keys = [] {
        std::map<QString, std::vector<ListSortKey>> out;
        for (const DocumentKindInfo& info : DocumentKindTable()) {
            std::vector<ListSortKey>& table = out[info.HeadTable()];
            for (const QString& column : {QStringLiteral("Adresse"), info.PartnerColumn(), QStringLiteral("Benutzer"),
                                          QStringLiteral("Projekt")})
                table.push_back({column, ListSortKeyColumn(column)});
        }
        return out;
    }();
    // Unknown tables get a reference to this empty vector, which lives as long as the map.
    static const std::vector<ListSortKey> none;
    const auto found = keys.find(headTable);
    return found == keys.end() ? none : found->second;
}

QString ListSortKeyColumnOf(const QString& headTable, const QString& column)
{
    for (const ListSortKey& key : ListSortKeysOf(headTable))
        if (key.column == column)
            return key.keyColumn;
    return {};
}

bool IsListSortKeyColumn(const QString& table, const QString& column)
{
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        // Unlike the exact map lookup in ListSortKeysOf, the table match here ignores case, so the
        // table's stored spelling is what goes on.
        if (info.HeadTable().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        for (const ListSortKey& key : ListSortKeysOf(info.HeadTable()))
            if (key.keyColumn.compare(column, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

QString FillListSortKeySql(const QString& headTable, const ListSortKey& key)
{
    // QString::arg fills both %2 markers, so the SET target and the IS NULL test name the same
    // column. Keys already filled stay untouched, so the statement can run again.
    return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
        .arg(headTable, key.keyColumn, platform::db::NameKeySql(key.column));
}

bool FillListSortKeys(int connection, const QString& headTable, QString* error)
{
    for (const ListSortKey& key : ListSortKeysOf(headTable)) {
        if (platform::db::ExecuteUpdate(connection, FillListSortKeySql(headTable, key)))
            continue;
        // error is optional; a null pointer only drops the reason.
        if (error)
            *error = platform::db::LastDatabaseError(connection);
        return false;
    }
    return true;
}

} // namespace vendrana
