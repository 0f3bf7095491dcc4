#pragma once
// The names the InfoCenter's document lists order by a click on a column
// title (the partner's address, its number, the salesperson or buyer, the
// project), each with a column of its own that keeps its key: the lists
// are read a page at a time from heads of many years, ordered in SQL by an
// index, and the name order's collation cannot be an index of the file
// (other programs opening it do not know it). The key column is a plain
// text whose bytes order as the names do (platform::StoredNameOrderKey);
// NULL means "not known": written by a program that does not keep it (an
// older release, another program, a row inserted without it). Setup's
// trigger sets it to NULL when a write changes the name without writing the
// key, and one statement per column (FillListSortKeys) computes every key
// that is NULL: every road that writes a head runs it inside its
// transaction, Setup's update runs it over the whole file, and the list
// runs it before it orders by a key.
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana {

struct ListSortKey {
    QString column;    // the name as stored ("Adresse")
    QString keyColumn; // its key ("Adresse_Sortierung")
};

// The key column of a name column.
QString ListSortKeyColumn(const QString& column);
// The name columns of a document head table that have a key, in the order
// Setup adds their key columns; empty for any other table.
const std::vector<ListSortKey>& ListSortKeysOf(const QString& headTable);
// The key column of `column` of `headTable`; empty when it has none.
QString ListSortKeyColumnOf(const QString& headTable, const QString& column);
// Whether `column` of `table` is such a key column (the program's own,
// never exported or imported).
bool IsListSortKeyColumn(const QString& table, const QString& column);

// The one statement that writes a key: every row of `headTable` whose key
// is NULL gets the key of its name.
QString FillListSortKeySql(const QString& headTable, const ListSortKey& key);
// Runs FillListSortKeySql for every key of `headTable` (nothing for another
// table), inside the caller's transaction when there is one. False with the
// database's reason in `error` when a statement fails.
[[nodiscard]] bool FillListSortKeys(int connection, const QString& headTable, QString* error);

} // namespace vendrana
