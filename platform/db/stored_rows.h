#pragma once
// Reads of many rows whose values are grouped and summed (the evaluations
// over every position): the current row's columns as their stored bytes,
// figures read straight from them, and the distinct values of a grouping
// column numbered, each decoded into a QString once instead of on every row.
#include "platform/db/database.h"
#include "platform/text/money.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace platform::db {

// The current row of ReadStoredRows; valid only inside its callback.
class StoredRow {
public:
    StoredRow(sqlite3_stmt* stmt, int columns) : stmt_(stmt), columns_(columns) {}

    // The stored bytes of column `index` (empty for NULL): two values read
    // as the same text have the same bytes. Valid until the next row.
    std::string_view Bytes(int index) const;
    bool IsNull(int index) const;
    // Both at once: the column is looked up once instead of twice (a read
    // of a million rows asks this of every row).
    std::string_view Bytes(int index, bool* null) const;
    // Column `index` as a key that joins rows as SQL's "=" joins the key
    // columns, which have no type affinity (`h.BelegNr = p.BelegNr`): a text
    // by its bytes, as Bytes gives them; a number or blob by its value and
    // kind, never equal to a text (a head whose number a restore stored as
    // the integer 200 joins no position holding the text "200", in SQL or
    // here). Every read that joins rows in memory keys them by this.
    std::string_view KeyBytes(int index, bool* null) const;
    // The text, as Query::ColumnText gives it.
    QString Text(int index) const;
    // The column's text read as Money::ReadStored reads it.
    Money Amount(int index) const;

private:
    sqlite3_stmt* stmt_;
    int columns_;
    mutable std::string key_; // the key of a value that is no text
};

struct [[nodiscard]] StoredRowsRead {
    bool ok = false;
    QString error;
};

// Runs `sql` with `params` bound on connection `db` as QueryDatabase does
// and hands each row to `row`; ok, or the error as Query::error tells it.
StoredRowsRead ReadStoredRows(int db, const QString& sql, const Params& params,
                              const std::function<void(const StoredRow&)>& row);

// Stored texts numbered 0, 1, … in the order they are added, found by their
// bytes: an open-addressing hash over one buffer of all keys, so that a
// million look-ups and a few hundred thousand keys cost no allocation per key.
class StoredKeyIndex {
public:
    // The number of `key`, or -1.
    int Find(std::string_view key) const;
    // The number of `key`; a new key gets the next number and sets `*made`.
    int Insert(std::string_view key, bool* made = nullptr);
    // The same with the key's Hash, worked out beforehand (on another
    // thread, say). Many keys go in faster when each one's slot is fetched
    // (Prefetch) a few keys before it is inserted, with room made (Reserve)
    // for them all beforehand.
    static std::size_t Hash(std::string_view key);
    int Insert(std::string_view key, std::size_t hash, bool* made = nullptr);
    void Prefetch(std::size_t hash) const;
    void Reserve(int keys);
    int Count() const { return static_cast<int>(starts_.size()); }
    // The bytes of key `number`.
    std::string_view Key(std::uint32_t number) const;
    // Forgets every key but keeps the memory for the next ones: a read of a
    // few hundred thousand keys would otherwise have the system hand out
    // (and clear) its pages anew every time.
    void Clear();

private:
    // The slot that holds `key` of `hash`, or the empty one where it would go.
    std::size_t SlotOf(std::string_view key, std::size_t hash) const;
    // Makes room for `keys` keys at least.
    void Grow(std::size_t keys);
    std::string bytes_;                 // every key, one after the other
    std::vector<std::uint32_t> starts_; // where each key starts in bytes_
    // Per slot the upper half of the key's hash and its number + 1 (0 for
    // an empty slot): most probes are decided without reading the key.
    std::vector<std::uint64_t> slots_;
};

// The distinct values of a column as rows deliver them, numbered 0, 1, …
// in the order they first occur, each decoded into its text once; NULL
// reads as the empty text.
class DistinctValues {
public:
    int Number(const StoredRow& row, int column);
    // The same for the column's bytes read already (StoredRow::Bytes).
    int Number(std::string_view bytes, const StoredRow& row, int column);
    // The number of the value stored as `bytes`; a new one gets the next
    // number and `text` as its text. Values of a read done in parts, taken
    // over in the order one read of all the rows meets them, get the same
    // numbers as that read gives.
    int Number(std::string_view bytes, const QString& text);
    const QString& Text(int number) const { return texts_[static_cast<std::size_t>(number)]; }
    // The stored bytes of value `number`.
    std::string_view Bytes(int number) const { return numbers_.Key(static_cast<std::uint32_t>(number)); }
    int Count() const { return static_cast<int>(texts_.size()); }
    // Forgets every value, keeping the memory of the numbers.
    void Clear();

private:
    StoredKeyIndex numbers_;
    std::vector<QString> texts_;
    // Values often repeat row after row: the last one is not looked up
    // again, but compared with its stored bytes.
    int lastNumber_ = -1;
};

// What a read kept in memory is checked against before it is used again: the
// contents of a database as one connection sees them. Two equal marks of a
// connection mean that nothing was committed in between, by this connection
// or by any other (another workstation), and that the connection was not
// opened anew. Taking a mark reads no table.
struct ContentsMark {
    std::uint64_t opening = 0;      // the connection's opening
    long long otherCommits = 0;     // commits of other connections seen
    unsigned int commits = 0;       // every commit to the file seen, this connection's too
    bool operator==(const ContentsMark&) const = default;
};
struct [[nodiscard]] ContentsMarkRead {
    bool ok = false;
    QString error;
    QString sql;
    // None while a transaction is open on the connection: what it changed
    // may still be undone, so nothing read meanwhile is kept.
    std::optional<ContentsMark> mark;
};
ContentsMarkRead ReadContentsMark(int db);

} // namespace platform::db
