/*
 * Gives stored values dense numbers: StoredKeyIndex keeps each distinct key's bytes once, end to
 * end, and finds them through an open-addressed table of 64-bit slots. DistinctValues numbers a
 * column's values through it and keeps one text per number, so texts_[n] is the text of number n.
 * ReadContentsMark reads the mark that RowsInParts compares before and after its workers begin.
 */
#include "platform/db/stored_rows.h"

#include "platform/db/db_internal.h"

#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace platform::db {

namespace {
std::size_t HashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

// The hash's upper 32 bits, kept in the upper half of a slot; the lower half holds the key's
// number plus one, so 0 marks an empty slot.
std::uint64_t Tag(std::size_t hash)
{
    return static_cast<std::uint64_t>(hash) >> 32 << 32;
}
} // namespace

std::string_view StoredKeyIndex::Key(std::uint32_t number) const
{
    // Keys lie end to end in bytes_: a key ends where the next begins, and the last one at the end
    // of bytes_.
    const std::size_t end = number + 1 < starts_.size() ? starts_[number + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[number], end - starts_[number]);
}

std::size_t StoredKeyIndex::SlotOf(std::string_view key, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t tag = Tag(hash);
    // Linear probing needs a power-of-two slot count for the mask. It ends because Insert keeps at
    // most half the slots used.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0)
            return slot;
        // The tag is compared first, so most mismatches cost no comparison of bytes.
        if ((entry & 0xFFFFFFFF00000000ULL) == tag && Key(static_cast<std::uint32_t>(entry) - 1) == key)
            return slot;
    }
}

int StoredKeyIndex::Find(std::string_view key) const
{
    if (slots_.empty())
        return -1;
    const std::uint64_t entry = slots_[SlotOf(key, HashOf(key))];
    // An empty slot holds 0, which gives -1 for a key not found.
    return static_cast<int>(static_cast<std::uint32_t>(entry)) - 1;
}

void StoredKeyIndex::Clear()
{
    bytes_.clear();
    starts_.clear();
    // The slot count is kept, so refilling to the same size does not grow again.
    std::fill(slots_.begin(), slots_.end(), 0);
}

void StoredKeyIndex::Grow(std::size_t keys)
{
    // At most half the slots are used, so that probes stay short.
    std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
    // For example Grow(100) from no slots: 64, then 128, then 256, since 200 > 128.
    while (2 * keys > size)
        size *= 2;
    std::vector<std::uint64_t> grown(size, 0);
    const std::size_t mask = grown.size() - 1;
    // Every key is placed again, because its slot depends on the mask.
    for (std::uint32_t number = 0; number < starts_.size(); ++number) {
        const std::size_t hash = HashOf(Key(number));
        std::size_t slot = hash & mask;
        while (grown[slot] != 0)
            slot = (slot + 1) & mask;
        grown[slot] = Tag(hash) | (number + 1);
    }
    slots_ = std::move(grown);
}

std::size_t StoredKeyIndex::Hash(std::string_view key)
{
    return HashOf(key);
}

void StoredKeyIndex::Prefetch(std::size_t hash) const
{
    if (!slots_.empty())
        __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
}

void StoredKeyIndex::Reserve(int keys)
{
    if (2 * static_cast<std::size_t>(std::max(keys, 0)) > slots_.size())
        Grow(static_cast<std::size_t>(keys));
}

int StoredKeyIndex::Insert(std::string_view key, bool* made)
{
    return Insert(key, HashOf(key), made);
}

int StoredKeyIndex::Insert(std::string_view key, std::size_t hash, bool* made)
{
    // Grows before the new key would fill more than half: with 64 slots and 32 keys, 66 > 64 grows
    // to 128.
    if (2 * (starts_.size() + 1) > slots_.size())
        Grow(starts_.size() + 1);
    const std::size_t slot = SlotOf(key, hash);
    // made is true only for a key that was not stored before; an existing key keeps its number.
    if (made)
        *made = slots_[slot] == 0;
    if (slots_[slot] != 0)
        return static_cast<int>(static_cast<std::uint32_t>(slots_[slot])) - 1;
    const auto number = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
    bytes_.append(key);
    slots_[slot] = Tag(hash) | (number + 1);
    return static_cast<int>(number);
}

int DistinctValues::Number(const StoredRow& row, int column)
{
    return Number(row.Bytes(column), row, column);
}

int DistinctValues::Number(std::string_view bytes, const StoredRow& row, int column)
{
    // A run of equal values, as in rows in stored order, is numbered by one comparison without
    // hashing.
    if (lastNumber_ >= 0 && bytes == numbers_.Key(static_cast<std::uint32_t>(lastNumber_)))
        return lastNumber_;
    bool made = false;
    lastNumber_ = numbers_.Insert(bytes, &made);
    // Numbers are given in order from 0, so the text pushed here lands at the new number's index.
    if (made)
        texts_.push_back(row.Text(column));
    return lastNumber_;
}

int DistinctValues::Number(std::string_view bytes, const QString& text)
{
    bool made = false;
    const int number = numbers_.Insert(bytes, &made);
    if (made)
        texts_.push_back(text);
    return number;
}

void DistinctValues::Clear()
{
    numbers_.Clear();
    texts_.clear();
    lastNumber_ = -1;
}

ContentsMarkRead ReadContentsMark(int db)
{
    ContentsMarkRead read;
    // The statement starts a read of its own, which takes in what other
    // connections committed meanwhile: the file's data version read after it
    // is up to date.
    read.sql = QStringLiteral("PRAGMA data_version");
    Query q = QueryDatabase(db, read.sql);
    const bool row = q.NextRow();
    if (!q.ok() || !row) {
        read.error = q.ok() ? QStringLiteral("no data version") : q.error();
        return read;
    }
    read.ok = true;
    sqlite3* handle = ConnectionHandle(db);
    unsigned int commits = 0;
    // read.ok is set yet no mark is taken inside a transaction, without a handle, or when the file
    // control fails: the caller sees an empty mark.
    if (!handle || !sqlite3_get_autocommit(handle)
        || sqlite3_file_control(handle, "main", SQLITE_FCNTL_DATA_VERSION, &commits) != SQLITE_OK)
        return read;
    read.mark = ContentsMark{ConnectionOpening(db), q.ColumnText(0).toLongLong(), commits};
    return read;
}

} // namespace platform::db
