#include "app/reports/evaluations/sales_positions_store.h"

#include "app/base/database_number.h"
#include "platform/db/rows_in_parts.h"
#include "platform/db/stored_rows.h"
#include "platform/os/pieces_at_once.h"
#include "platform/text/money_bytes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vendrana::reports {

namespace db = platform::db;
using platform::Money;

namespace {

// The rows of a table that a read of positions joins (heads by BelegNr,
// articles by Artikelnummer), by key: the first row with a key and the next
// one with the same key, in stored order, as SQL's search through the key's
// index finds them. Keys are compared as stored values
// (db::StoredRow::KeyBytes), as SQL's "=" compares the key columns.
class JoinedRows {
public:
    void Add(std::string_view key) { Add(key, db::StoredKeyIndex::Hash(key)); }
    // The same with the key's hash worked out beforehand; many rows go in
    // faster with room made for them and each key's place fetched a few
    // keys ahead.
    void Add(std::string_view key, std::size_t hash)
    {
        const int row = static_cast<int>(next_.size());
        next_.push_back(-1);
        bool made = false;
        const auto number = static_cast<size_t>(keys_.Insert(key, hash, &made));
        if (made) {
            first_.push_back(row);
            last_.push_back(row);
        } else {
            next_[static_cast<size_t>(last_[number])] = row;
            last_[number] = row;
        }
    }
    // The first row with `key`, or -1. Keys often come in runs (the
    // positions of one document follow one another): a key like the
    // previous one is not looked up again. And documents are mostly
    // written in the order of their heads: the key after the previous one
    // found is compared before the key is looked up.
    int First(std::string_view key)
    {
        if (lastRow_ == -2 || key != lastKey_) {
            int number = -1;
            if (lastNumber_ + 1 < keys_.Count() && keys_.Key(static_cast<std::uint32_t>(lastNumber_ + 1)) == key)
                number = lastNumber_ + 1;
            else
                number = keys_.Find(key);
            if (number >= 0)
                lastNumber_ = number;
            lastRow_ = number < 0 ? -1 : first_[static_cast<size_t>(number)];
            lastKey_.assign(key);
        }
        return lastRow_;
    }
    void Reserve(std::size_t rows) { keys_.Reserve(static_cast<int>(next_.size() + rows)); }
    void Prefetch(std::size_t hash) const { keys_.Prefetch(hash); }
    int Next(int row) const { return next_[static_cast<size_t>(row)]; }
    // Forgets the rows, keeping the memory (StoredKeyIndex::Clear).
    void Clear()
    {
        keys_.Clear();
        first_.clear();
        last_.clear();
        next_.clear();
        lastKey_.clear();
        lastRow_ = -2;
        lastNumber_ = -1;
    }

private:
    db::StoredKeyIndex keys_;
    // The first and last row of each key's number, and each row's next.
    std::vector<int> first_, last_, next_;
    std::string lastKey_;
    int lastRow_ = -2;
    int lastNumber_ = -1;
};

// Figures of many rows in little memory. A figure that is a whole number of
// ten-thousandths below 2^30 of them (in magnitude up to 107,374.1823: the
// quantities, prices and position totals of nearly every shop) is kept as
// that number in 32 bits; any other is kept aside as it is, and its place
// holds its index below -2^30. Each figure reads back exactly as read.
class Figures {
public:
    void Add(const Money& value)
    {
        // In 64 bits: a division of the 128-bit units is a call of its own,
        // and a million figures are added at a time.
        if (value.IsValid() && value.RawUnits() >= INT64_MIN && value.RawUnits() <= INT64_MAX) {
            const auto units = static_cast<std::int64_t>(value.RawUnits());
            if (units % kUnitsPerStep == 0) {
                const std::int64_t steps = units / kUnitsPerStep;
                if (steps > -kAsideBelow && steps < kAsideBelow) {
                    values_.push_back(static_cast<std::int32_t>(steps));
                    return;
                }
            }
        }
        values_.push_back(static_cast<std::int32_t>(kFirstAside + static_cast<std::int64_t>(aside_.size())));
        aside_.push_back(value);
    }
    Money At(std::size_t row) const
    {
        const std::int32_t value = values_[row];
        if (value <= -kAsideBelow)
            return aside_[static_cast<std::size_t>(std::int64_t{value} - kFirstAside)];
        return Money::FromUnits(static_cast<Money::Units>(std::int64_t{value} * kUnitsPerStep));
    }
    // Adds the figure stored as `bytes`, as Money::ReadStored reads it.
    // The usual stored figure ("12.50", "-3", "4,2") is read here straight
    // into its steps; any other (blanks, more decimals, larger) goes the
    // whole way.
    void AddStored(std::string_view bytes)
    {
        const std::size_t size = bytes.size();
        const bool negative = size > 0 && bytes[0] == '-';
        std::size_t i = negative ? 1 : 0;
        const auto digit = [&] { return i < size && bytes[i] >= '0' && bytes[i] <= '9'; };
        std::int64_t whole = 0, fraction = 0;
        int digits = 0, decimals = 0;
        for (; digit() && digits < 9; ++i, ++digits)
            whole = whole * 10 + (bytes[i] - '0');
        if (i < size && (bytes[i] == '.' || bytes[i] == ',')) {
            ++i;
            for (; digit() && decimals < 4; ++i, ++decimals)
                fraction = fraction * 10 + (bytes[i] - '0');
        }
        if (i == size && digits + decimals > 0) {
            static constexpr std::int64_t kPlace[] = {10000, 1000, 100, 10, 1};
            const std::int64_t steps = whole * 10000 + fraction * kPlace[decimals];
            if (steps < kAsideBelow) {
                values_.push_back(static_cast<std::int32_t>(negative ? -steps : steps));
                return;
            }
        }
        Add(platform::ReadStoredBytes(bytes.data(), static_cast<qsizetype>(size)));
    }
    // Adds figure `row` of `other`.
    void AddFrom(const Figures& other, std::size_t row)
    {
        const std::int32_t value = other.values_[row];
        if (value <= -kAsideBelow)
            Add(other.aside_[static_cast<std::size_t>(std::int64_t{value} - kFirstAside)]);
        else
            values_.push_back(value);
    }
    void Reserve(std::size_t rows) { values_.reserve(rows); }
    void Clear()
    {
        values_.clear();
        aside_.clear();
    }
    // True when every figure is kept as its steps: then StepsAt(row) is
    // figure `row` in ten-thousandths (At(row) is that many 10^-4).
    bool AllInSteps() const { return aside_.empty(); }
    std::int32_t StepsAt(std::size_t row) const { return values_[row]; }

private:
    static constexpr std::int64_t kUnitsPerStep = 100000000; // 10^-4 in units of 10^-12
    static constexpr std::int32_t kAsideBelow = std::int32_t{1} << 30;
    static constexpr std::int64_t kFirstAside = INT32_MIN;
    std::vector<std::int32_t> values_;
    std::vector<Money> aside_;
};

// The day of each distinct date text (many heads share a day), as StoredDay
// reads it.
class Days {
public:
    int Of(const db::StoredRow& row, int column)
    {
        // Heads are mostly written day after day: a date like the previous
        // one is not looked up again.
        const std::string_view bytes = row.Bytes(column);
        if (last_ >= 0 && bytes == dates_.Key(static_cast<std::uint32_t>(last_)))
            return days_[static_cast<size_t>(last_)];
        bool made = false;
        last_ = dates_.Insert(bytes, &made);
        if (made)
            days_.push_back(StoredDay(row.Text(column)));
        return days_[static_cast<size_t>(last_)];
    }
    void Clear()
    {
        dates_.Clear();
        days_.clear();
        last_ = -1;
    }

private:
    db::StoredKeyIndex dates_;
    std::vector<int> days_;
    int last_ = -1;
};

// A head as the tabs read it: its day (as StoredDay reads its Datum) and the
// numbers of its customer, address, user and project values.
struct SalesHead {
    int day = 0;
    int customer = -1;
    int address = -1;
    int user = -1;
    int project = -1;
};

// What is kept of one kind: its heads with a number, and every position with
// a number once for each head of that number, positions in stored order and
// each one's heads in stored order (as SQL joins them).
struct KindRows {
    bool read = false;
    // Every row of the head and position tables, as COUNT(*) counts them.
    int headRows = 0;
    int positionRows = 0;
    std::vector<SalesHead> heads;
    // Per position and head: the head, the number of ArtNr (its complement
    // when ArtNr is NULL, which no article matches), the number of
    // Artikelbezeichnung, and the figures.
    std::vector<int> head, article, name;
    Figures quantity, amount, purchasePrice;

    void Clear()
    {
        read = false;
        headRows = positionRows = 0;
        heads.clear();
        head.clear();
        article.clear();
        name.clear();
        quantity.Clear();
        amount.Clear();
        purchasePrice.Clear();
    }
};

// The articles with a number and each one's product group, for the product
// groups' join.
struct ArticleGroups {
    bool read = false;
    JoinedRows numbers;
    std::vector<int> groups;
    // The first article row of each ArtNr number of the positions: -1 for
    // none, -2 not looked up yet.
    std::vector<int> firstOfArticleNo;

    void Clear()
    {
        read = false;
        numbers.Clear();
        groups.clear();
        firstOfArticleNo.clear();
    }
};

struct SalesPositions {
    // The database's contents when the rows were read; none: not to be kept.
    std::optional<db::ContentsMark> mark;
    // Distinct values numbered across both kinds, so that equal values have
    // equal numbers within a tab.
    db::DistinctValues articleNos, names, customers, addresses, users, projects, productGroups;
    KindRows kinds[2];
    ArticleGroups articles;
    // While the positions of a kind are read: its heads by number, and the
    // days of the heads' dates.
    JoinedRows headNumbers;
    // The invoices' heads by number while both kinds are read in parts (the
    // cash sales' are in headNumbers); given back after the read.
    JoinedRows invoiceHeadNumbers;
    Days days;

    // Forgets every row, keeping the memory for the next read: a read of a
    // few hundred thousand rows would otherwise have the system hand out
    // (and clear) its pages anew every time.
    void Clear()
    {
        for (db::DistinctValues* values : {&articleNos, &names, &customers, &addresses, &users, &projects, &productGroups})
            values->Clear();
        for (KindRows& rows : kinds)
            rows.Clear();
        articles.Clear();
        headNumbers.Clear();
        invoiceHeadNumbers.Clear();
        days.Clear();
    }

    // Forgets what the reads of the two kinds made, and nothing of the
    // articles.
    void ClearSales()
    {
        for (db::DistinctValues* values : {&articleNos, &names, &customers, &addresses, &users, &projects})
            values->Clear();
        for (KindRows& rows : kinds)
            rows.Clear();
        articles.firstOfArticleNo.clear();
        headNumbers.Clear();
        invoiceHeadNumbers.Clear();
        days.Clear();
    }

    // True before anything of the two kinds is read.
    bool NoSalesRead() const
    {
        for (const db::DistinctValues* values : {&articleNos, &names, &customers, &addresses, &users, &projects})
            if (values->Count() > 0)
                return false;
        return !kinds[0].read && !kinds[1].read && kinds[0].headRows == 0 && kinds[1].headRows == 0;
    }

    int FirstArticle(int articleNo)
    {
        if (articleNo < 0)
            return -1;
        auto& first = articles.firstOfArticleNo;
        if (static_cast<size_t>(articleNo) >= first.size())
            first.resize(static_cast<size_t>(articleNos.Count()), -2);
        int& found = first[static_cast<size_t>(articleNo)];
        if (found == -2)
            found = articles.numbers.First(articleNos.Bytes(articleNo));
        return found;
    }
};

SalesPositions& Kept()
{
    static SalesPositions kept;
    return kept;
}

constexpr DocumentKind kSalesKinds[] = {DocumentKind::Invoice, DocumentKind::CashSale};

ReadOutcome Outcome(const db::StoredRowsRead& read, const QString& sql)
{
    return {read.ok, read.error, sql};
}

// Makes the kept rows those of the database as it is now: when anything was
// committed since they were read (or they are not to be kept), they are
// forgotten and the reads below go to the tables again.
ReadOutcome TakeCurrentContents(SalesPositions& kept)
{
    const db::ContentsMarkRead now = db::ReadContentsMark(kDb);
    if (!now.ok)
        return {false, now.error, now.sql};
    if (!now.mark || !kept.mark || *now.mark != *kept.mark) {
        kept.Clear();
        kept.mark = now.mark;
    }
    return {true, QString(), QString()};
}

const QString kHeadColumns = QStringLiteral("BelegNr, Datum, Kundennummer, Adresse, Benutzer, Projekt");
const QString kPositionColumns = QStringLiteral("BelegNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK");

ReadOutcome ReadKind(SalesPositions& kept, DocumentKind kind, KindRows& rows)
{
    const DocumentKindInfo& info = KindInfo(kind);
    // Every row is read, so that the rows are counted as COUNT(*) counts
    // them; those without a number take part in no join.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(kHeadColumns, info.HeadTable());
    kept.headNumbers.Clear();
    ReadOutcome outcome = Outcome(db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
                                      ++rows.headRows;
                                      bool null = false;
                                      const std::string_view number = row.KeyBytes(0, &null);
                                      if (null)
                                          return;
                                      kept.headNumbers.Add(number);
                                      rows.heads.push_back({kept.days.Of(row, 1), kept.customers.Number(row, 2),
                                                            kept.addresses.Number(row, 3), kept.users.Number(row, 4),
                                                            kept.projects.Number(row, 5)});
                                  }),
                                  sql);
    if (!outcome.ok)
        return outcome;
    sql = QStringLiteral("SELECT %1 FROM %2").arg(kPositionColumns, info.PositionTable());
    outcome = Outcome(db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
                          ++rows.positionRows;
                          bool null = false;
                          const std::string_view documentNo = row.KeyBytes(0, &null);
                          if (null)
                              return;
                          int head = kept.headNumbers.First(documentNo);
                          if (head < 0)
                              return;
                          // Keyed by stored value, as SQL joins ArtNr to the article.
                          bool noArticle = false;
                          const int number = kept.articleNos.Number(row.KeyBytes(1, &noArticle), row, 1);
                          const int article = noArticle ? ~number : number;
                          const int name = kept.names.Number(row, 2);
                          const Money quantity = row.Amount(3);
                          const Money amount = row.Amount(4);
                          const Money purchasePrice = row.Amount(5);
                          for (; head >= 0; head = kept.headNumbers.Next(head)) {
                              rows.head.push_back(head);
                              rows.article.push_back(article);
                              rows.name.push_back(name);
                              rows.quantity.Add(quantity);
                              rows.amount.Add(amount);
                              rows.purchasePrice.Add(purchasePrice);
                          }
                      }),
                      sql);
    rows.read = outcome.ok;
    return outcome;
}

ReadOutcome ReadArticleGroups(SalesPositions& kept)
{
    const QString sql = QStringLiteral("SELECT Artikelnummer, ArtWG FROM Artikel WHERE Artikelnummer IS NOT NULL");
    const ReadOutcome outcome = Outcome(db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
                                            bool null = false;
                                            kept.articles.numbers.Add(row.KeyBytes(0, &null));
                                            kept.articles.groups.push_back(kept.productGroups.Number(row, 1));
                                        }),
                                        sql);
    kept.articles.read = outcome.ok;
    return outcome;
}

// A large shop's positions are read in parts by several connections at once
// (platform::db::RowsInParts): each part of a head or position table is read
// on a worker's thread into one of the two structures below, with its values
// numbered within the part; the parts are then taken over in their order on
// the caller's thread, with the values numbered anew in the order ReadKind
// meets them, so that what is kept is exactly what ReadKind keeps.

// One part of a head table: its heads with a number.
struct HeadPart {
    int rows = 0;
    // The heads' numbers, one after the other, and where each one ends.
    std::string keys;
    std::vector<std::size_t> keyEnds;
    // Each number's hash, so that the index of the numbers is made faster.
    std::vector<std::size_t> hashes;
    std::vector<SalesHead> heads;
    db::DistinctValues customers, addresses, users, projects;
    Days days;

    void Read(const db::StoredRow& row)
    {
        ++rows;
        bool null = false;
        const std::string_view number = row.KeyBytes(0, &null);
        if (null)
            return;
        keys.append(number);
        keyEnds.push_back(keys.size());
        hashes.push_back(db::StoredKeyIndex::Hash(number));
        heads.push_back({days.Of(row, 1), customers.Number(row, 2), addresses.Number(row, 3), users.Number(row, 4),
                         projects.Number(row, 5)});
    }
    // Room for about `rows` heads.
    void Reserve(std::size_t rows)
    {
        keys.reserve(rows * 8);
        keyEnds.reserve(rows);
        hashes.reserve(rows);
        heads.reserve(rows);
    }
    std::string_view Key(std::size_t head) const
    {
        const std::size_t start = head == 0 ? 0 : keyEnds[head - 1];
        return std::string_view(keys).substr(start, keyEnds[head] - start);
    }
};

// One part of a position table: its positions with a number, each with the
// run of positions of the same document it belongs to (whether the document
// has a head is known only once every head is read).
struct PositionPart {
    int rows = 0;
    // The document number of each run, one after the other, and where each
    // one ends.
    std::string runKeys;
    std::vector<std::size_t> runEnds;
    // Per position: its run, ArtNr (the complement when NULL) and
    // Artikelbezeichnung numbered within the part, and its figures.
    std::vector<int> run, article, name;
    Figures quantity, amount, purchasePrice;
    db::DistinctValues articleNos, names;

    // Room for about `rows` positions.
    void Reserve(std::size_t rows)
    {
        run.reserve(rows);
        article.reserve(rows);
        name.reserve(rows);
        quantity.Reserve(rows);
        amount.Reserve(rows);
        purchasePrice.Reserve(rows);
    }
    std::string_view RunKey(std::size_t index) const
    {
        const std::size_t start = index == 0 ? 0 : runEnds[index - 1];
        return std::string_view(runKeys).substr(start, runEnds[index] - start);
    }
    void Read(const db::StoredRow& row)
    {
        ++rows;
        bool null = false;
        const std::string_view number = row.KeyBytes(0, &null);
        if (null)
            return;
        if (runEnds.empty() || number != RunKey(runEnds.size() - 1)) {
            runKeys.append(number);
            runEnds.push_back(runKeys.size());
        }
        run.push_back(static_cast<int>(runEnds.size()) - 1);
        const std::string_view articleBytes = row.KeyBytes(1, &null);
        const int articleNo = articleNos.Number(articleBytes, row, 1);
        article.push_back(null ? ~articleNo : articleNo);
        name.push_back(names.Number(row, 2));
        quantity.AddStored(row.Bytes(3));
        amount.AddStored(row.Bytes(4));
        purchasePrice.AddStored(row.Bytes(5));
    }
};

// The values of a part taken over into the kept ones as they are first
// used, so that they are numbered in the order of their use.
class TakenValues {
public:
    TakenValues(db::DistinctValues& kept, const db::DistinctValues& part)
        : kept_(kept), part_(part), numbers_(static_cast<std::size_t>(part.Count()), -1)
    {
    }
    int operator()(int number)
    {
        int& kept = numbers_[static_cast<std::size_t>(number)];
        if (kept < 0)
            kept = kept_.Number(part_.Bytes(number), part_.Text(number));
        return kept;
    }

private:
    db::DistinctValues& kept_;
    const db::DistinctValues& part_;
    std::vector<int> numbers_;
};

// Adds the heads of a part to their kind's index; the parts of a kind in
// their order, on a worker's thread.
void IndexHeads(const HeadPart& part, JoinedRows& headNumbers)
{
    constexpr std::size_t kAhead = 16;
    const std::size_t count = part.heads.size();
    headNumbers.Reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            headNumbers.Prefetch(part.hashes[i + kAhead]);
        headNumbers.Add(part.Key(i), part.hashes[i]);
    }
}

void TakeHeads(SalesPositions& kept, const HeadPart& part, KindRows& rows)
{
    rows.headRows += part.rows;
    TakenValues customers(kept.customers, part.customers), addresses(kept.addresses, part.addresses),
        users(kept.users, part.users), projects(kept.projects, part.projects);
    for (const SalesHead& head : part.heads)
        rows.heads.push_back(
            {head.day, customers(head.customer), addresses(head.address), users(head.user), projects(head.project)});
}

void TakePositions(SalesPositions& kept, const PositionPart& part, KindRows& rows, JoinedRows& headNumbers)
{
    rows.positionRows += part.rows;
    std::vector<int> firstHead(part.runEnds.size());
    for (std::size_t r = 0; r < firstHead.size(); ++r)
        firstHead[r] = headNumbers.First(part.RunKey(r));
    TakenValues articleNos(kept.articleNos, part.articleNos), names(kept.names, part.names);
    for (std::size_t i = 0; i < part.run.size(); ++i) {
        int head = firstHead[static_cast<std::size_t>(part.run[i])];
        if (head < 0)
            continue;
        const int articleNo = part.article[i];
        const int number = articleNos(articleNo < 0 ? ~articleNo : articleNo);
        const int article = articleNo < 0 ? ~number : number;
        const int name = names(part.name[i]);
        for (; head >= 0; head = headNumbers.Next(head)) {
            rows.head.push_back(head);
            rows.article.push_back(article);
            rows.name.push_back(name);
            rows.quantity.AddFrom(part.quantity, i);
            rows.amount.AddFrom(part.amount, i);
            rows.purchasePrice.AddFrom(part.purchasePrice, i);
        }
    }
}

// The rows a part is made room for beforehand, so that a part's rows are
// not copied again and again as they grow: its rowids, at most those of a
// part as planned (the first and last part of a table reach to every
// possible rowid).
std::size_t RowsToExpect(const db::TablePart& part)
{
    const auto span = static_cast<std::uint64_t>(part.last) - static_cast<std::uint64_t>(part.first);
    const auto planned = static_cast<std::uint64_t>(std::max<std::int64_t>(1, db::CurrentPartsTuning().rowsPerPart));
    return static_cast<std::size_t>(std::min(span, planned - 1) + 1);
}

// Both kinds read in parts, as ReadKind reads them one after the other.
// False when they could not be read so (too few rows, a worker could not
// read, something was committed meanwhile): then nothing of it is kept.
//
// The heads of both kinds come first, and each kind's index of them is made
// on the workers' threads (part after part) while the positions are read.
// The values of the heads and those of the positions are numbered apart, so
// each still meets its values in ReadKind's order.
bool ReadKindsInParts(SalesPositions& kept)
{
    std::vector<db::TableInParts> tables;
    for (DocumentKind kind : kSalesKinds)
        tables.push_back({KindInfo(kind).HeadTable(), kHeadColumns});
    for (DocumentKind kind : kSalesKinds)
        tables.push_back({KindInfo(kind).PositionTable(), kPositionColumns});
    db::RowsInParts reader(kDb, std::move(tables));
    if (!reader.planned())
        return false;
    const std::vector<db::TablePart>& parts = reader.parts();
    const auto isHeads = [&](std::size_t part) { return parts[part].table < 2; };
    std::vector<std::unique_ptr<HeadPart>> headParts(parts.size());
    std::vector<std::unique_ptr<PositionPart>> positionParts(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (isHeads(i))
            headParts[i] = std::make_unique<HeadPart>();
        else
            positionParts[i] = std::make_unique<PositionPart>();
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t rows = RowsToExpect(parts[i]);
        if (isHeads(i))
            headParts[i]->Reserve(rows);
        else
            positionParts[i]->Reserve(rows);
    }
    const auto headNumbers = [&](std::size_t part) -> JoinedRows& {
        return parts[part].table % 2 == 0 ? kept.invoiceHeadNumbers : kept.headNumbers;
    };
    kept.invoiceHeadNumbers.Clear();
    kept.headNumbers.Clear();
    bool ok = reader.Start(
        [&](std::size_t part, const db::StoredRow& row) {
            if (headParts[part])
                headParts[part]->Read(row);
            else
                positionParts[part]->Read(row);
        },
        [&](std::size_t part) {
            if (headParts[part])
                IndexHeads(*headParts[part], headNumbers(part));
        });
    ok = ok && reader.mark() == kept.mark;
    for (std::size_t i = 0; ok && i < parts.size(); ++i) {
        if (!reader.WaitForPart(i)) {
            ok = false;
            break;
        }
        KindRows& rows = kept.kinds[parts[i].table % 2];
        if (isHeads(i)) {
            TakeHeads(kept, *headParts[i], rows);
            headParts[i].reset();
        } else {
            TakePositions(kept, *positionParts[i], rows, headNumbers(i));
            positionParts[i].reset();
        }
    }
    if (!ok)
        reader.GiveUp();
    if (!reader.Finish() || !ok) {
        kept.ClearSales();
        return false;
    }
    for (KindRows& rows : kept.kinds)
        rows.read = true;
    // Only headNumbers is kept between reads, as after ReadKind.
    kept.invoiceHeadNumbers = JoinedRows();
    return true;
}

// Reads, on connection 0, what is not kept yet: the articles when
// `withArticles`, and the kinds not read. One read transaction holds the
// reads together, so that another workstation committing meanwhile cannot
// give the invoices of one moment and the cash sales of another.
SalesRead ReadMissingRows(SalesPositions& kept, bool withArticles)
{
    SalesRead read;
    read.outcome.ok = true;
    bool began = false;
    // The end of a transaction that only read changes nothing read: only
    // whether the reads ran counts.
    static_cast<void>(db::RunInReadTransaction(kDb, [&] {
        began = true;
        if (withArticles && !kept.articles.read) {
            kept.articles.Clear();
            read.outcome = ReadArticleGroups(kept);
            if (!read.outcome.ok)
                return false;
        }
        for (int k = 0; k < 2; ++k) {
            KindRows& rows = kept.kinds[k];
            if (rows.read)
                continue;
            rows.Clear();
            read.outcome = ReadKind(kept, kSalesKinds[k], rows);
            if (!read.outcome.ok) {
                read.failedKind = kSalesKinds[k];
                rows.Clear();
                return false;
            }
        }
        return true;
    }));
    // A read that could not begin (a busy file) fails like a read.
    if (!began)
        read.outcome = {false, db::LastDatabaseError(kDb), QStringLiteral("BEGIN")};
    return read;
}

bool AllRead(const SalesPositions& kept, bool withArticles)
{
    return (!withArticles || kept.articles.read) && kept.kinds[0].read && kept.kinds[1].read;
}

// The kept rows of both kinds (and the articles when `withArticles`) as the
// database holds them now, read where they are not kept.
//
// Everything handed on comes from one state of the database: rows kept or
// read in parts are of the state the contents mark names, the rest is read
// in one read transaction. When rows of both come together and anything was
// committed after the mark was taken, everything is read again in one
// transaction.
SalesRead CurrentRows(bool withArticles)
{
    SalesPositions& kept = Kept();
    SalesRead read;
    read.outcome = TakeCurrentContents(kept);
    if (!read.outcome.ok || AllRead(kept, withArticles))
        return read;
    const std::optional<db::ContentsMark> before = kept.mark;
    const bool keptSome = kept.kinds[0].read || kept.kinds[1].read || (withArticles && kept.articles.read);
    // When the read in parts fails, the kinds are read as before.
    if (kept.mark && kept.NoSalesRead())
        static_cast<void>(ReadKindsInParts(kept));
    const bool inParts = !keptSome && kept.kinds[0].read;
    if (AllRead(kept, withArticles))
        return read;
    const auto failed = [&kept](const SalesRead& outcome) {
        kept.ClearSales();
        kept.articles.Clear();
        return outcome;
    };
    read = ReadMissingRows(kept, withArticles);
    if (!read.outcome.ok)
        return failed(read);
    if (!keptSome && !inParts)
        return read;
    const db::ContentsMarkRead now = db::ReadContentsMark(kDb);
    if (!now.ok) {
        read.outcome = {false, now.error, now.sql};
        return failed(read);
    }
    if (before && now.mark && *now.mark == *before)
        return read;
    // Committed meanwhile: the rows kept or read in parts and those of the
    // transaction may be of two states. All are read again in one
    // transaction, kept under the mark taken before it.
    kept.Clear();
    kept.mark = now.mark;
    read = ReadMissingRows(kept, withArticles);
    return read.outcome.ok ? read : failed(read);
}
} // namespace

SalesRead ReadProductGroupPositions(const FiguresSink& sink)
{
    SalesRead read = CurrentRows(true);
    if (!read.outcome.ok)
        return read;
    SalesPositions& kept = Kept();
    const std::vector<int>& groups = kept.articles.groups;
    for (const KindRows& rows : kept.kinds) {
        const std::size_t count = rows.head.size();
        for (std::size_t i = 0; i < count; ++i) {
            int article = kept.FirstArticle(rows.article[i]);
            if (article < 0)
                continue;
            GroupFigures figures;
            figures.day = rows.heads[static_cast<size_t>(rows.head[i])].day;
            figures.quantity = rows.quantity.At(i);
            figures.amount = rows.amount.At(i);
            figures.purchasePrice = rows.purchasePrice.At(i);
            for (; article >= 0; article = kept.articles.numbers.Next(article)) {
                figures.number = groups[static_cast<size_t>(article)];
                figures.group = &kept.productGroups.Text(figures.number);
                sink(figures);
            }
        }
    }
    return read;
}

namespace {
bool IsOverallGrouping(GroupBy groupBy)
{
    return groupBy == GroupBy::Article || groupBy == GroupBy::Customer || groupBy == GroupBy::User
        || groupBy == GroupBy::Project;
}

// The kept rows for an overall tab's grouping (read when they are not kept);
// a grouping of no overall tab reads nothing and fails.
SalesRead OverallRows(GroupBy groupBy)
{
    if (!IsOverallGrouping(groupBy)) {
        SalesRead refused;
        refused.outcome.error = QStringLiteral("no grouping of sales positions");
        return refused;
    }
    return CurrentRows(false);
}

// Kept row `i` of `rows` as ReadOverallPositions hands it on.
GroupFigures OverallFigures(const SalesPositions& kept, const KindRows& rows, std::size_t i, GroupBy groupBy)
{
    const SalesHead& head = rows.heads[static_cast<size_t>(rows.head[i])];
    GroupFigures figures;
    figures.day = head.day;
    switch (groupBy) {
    case GroupBy::Article: {
        const int article = rows.article[i];
        figures.number = article < 0 ? ~article : article;
        figures.group = &kept.articleNos.Text(figures.number);
        figures.name = &kept.names.Text(rows.name[i]);
        break;
    }
    case GroupBy::Customer:
        figures.number = head.customer;
        figures.group = &kept.customers.Text(head.customer);
        figures.name = &kept.addresses.Text(head.address);
        break;
    case GroupBy::User:
        figures.number = head.user;
        figures.group = &kept.users.Text(head.user);
        break;
    default:
        figures.number = head.project;
        figures.group = &kept.projects.Text(head.project);
        break;
    }
    figures.quantity = rows.quantity.At(i);
    figures.amount = rows.amount.At(i);
    figures.purchasePrice = rows.purchasePrice.At(i);
    return figures;
}

// The group value and name of kept rows, by grouping: Number the number of
// the row's group value among Keys, Name that of its name among Names (-1:
// none).
struct ByArticle {
    static int Number(const KindRows& rows, std::size_t i, const SalesHead&)
    {
        const int article = rows.article[i];
        return article < 0 ? ~article : article;
    }
    static int Name(const KindRows& rows, std::size_t i, const SalesHead&) { return rows.name[i]; }
    static const db::DistinctValues& Keys(const SalesPositions& kept) { return kept.articleNos; }
    static const db::DistinctValues* Names(const SalesPositions& kept) { return &kept.names; }
};
struct ByCustomer {
    static int Number(const KindRows&, std::size_t, const SalesHead& head) { return head.customer; }
    static int Name(const KindRows&, std::size_t, const SalesHead& head) { return head.address; }
    static const db::DistinctValues& Keys(const SalesPositions& kept) { return kept.customers; }
    static const db::DistinctValues* Names(const SalesPositions& kept) { return &kept.addresses; }
};
struct ByUser {
    static int Number(const KindRows&, std::size_t, const SalesHead& head) { return head.user; }
    static int Name(const KindRows&, std::size_t, const SalesHead&) { return -1; }
    static const db::DistinctValues& Keys(const SalesPositions& kept) { return kept.users; }
    static const db::DistinctValues* Names(const SalesPositions&) { return nullptr; }
};
struct ByProject {
    static int Number(const KindRows&, std::size_t, const SalesHead& head) { return head.project; }
    static int Name(const KindRows&, std::size_t, const SalesHead&) { return -1; }
    static const db::DistinctValues& Keys(const SalesPositions& kept) { return kept.projects; }
    static const db::DistinctValues* Names(const SalesPositions&) { return nullptr; }
};

SumPiecesTuning& SumTuning()
{
    static SumPiecesTuning tuning;
    return tuning;
}

// A row's purchase value as GroupTotals counts it (EK x Menge, rounded half
// away from zero to the amount decimals) of figures kept in steps: their
// product is exact in 64 bits (each below 2^30 steps) with 8 decimals, so
// it is rounded by one division in 64 bits instead of in Money's 128.
class PurchaseValueOfSteps {
public:
    explicit PurchaseValueOfSteps(int decimals) : places_(std::clamp(decimals, 0, 8))
    {
        for (int i = places_; i < 8; ++i)
            divisor_ *= 10;
    }
    // In units of 10^-places.
    std::int64_t operator()(std::int32_t price, std::int32_t quantity) const
    {
        const std::int64_t product = std::int64_t{price} * quantity;
        if (divisor_ == 1)
            return product;
        std::int64_t rounded = product / divisor_;
        const std::int64_t rest = product % divisor_;
        if (2 * (rest < 0 ? -rest : rest) >= divisor_)
            rounded += product < 0 ? -1 : 1;
        return rounded;
    }
    // A sum of such values.
    Money Sum(Money::Units sum) const
    {
        for (int i = places_; i < Money::kDecimals; ++i)
            sum *= 10;
        return Money::FromUnits(sum);
    }

private:
    int places_;
    std::int64_t divisor_ = 1;
};

// What the rows of one group number in a piece add up to, in steps; the
// positions are those of the rows among all rows of the tab.
struct StepSums {
    int number = -1;
    int name = -1;
    std::size_t first = 0;
    std::size_t last = 0;
    std::int64_t quantity = 0;
    std::int64_t amount = 0;
    Money::Units cost = 0; // in units of the purchase values
};

// The rows of a piece: rows [from, to) of kinds[kind]; row i of the kind
// stands at kindStart + i among all rows.
struct SumPiece {
    int kind = 0;
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t kindStart = 0;
};

std::vector<SumPiece> SumPieces(const SalesPositions& kept)
{
    const std::size_t perPiece = std::max<std::size_t>(1, SumTuning().rowsPerPiece);
    std::vector<SumPiece> pieces;
    std::size_t kindStart = 0;
    for (int k = 0; k < 2; ++k) {
        const std::size_t count = kept.kinds[k].head.size();
        for (std::size_t from = 0; from < count; from += perPiece)
            pieces.push_back({k, from, std::min(count, from + perPiece), kindStart});
        kindStart += count;
    }
    return pieces;
}

// Sums the counted rows of `piece` by group number, in the order of their
// groups' first rows; `slotOfNumber` (-1 for every number) is left as it was.
template <class Grouping>
void SumStepsOfPiece(const KindRows& rows, const SumPiece& piece, const Period& period,
                     const std::vector<char>& counted, const PurchaseValueOfSteps& purchaseValue,
                     std::vector<int>& slotOfNumber, std::vector<StepSums>& sums)
{
    for (std::size_t i = piece.from; i < piece.to; ++i) {
        const SalesHead& head = rows.heads[static_cast<std::size_t>(rows.head[i])];
        if (!period.Contains(head.day))
            continue;
        const int number = Grouping::Number(rows, i, head);
        if (!counted[static_cast<std::size_t>(number)])
            continue;
        int& slot = slotOfNumber[static_cast<std::size_t>(number)];
        if (slot < 0) {
            slot = static_cast<int>(sums.size());
            sums.push_back({number, -1, piece.kindStart + i, 0, 0, 0, 0});
        }
        StepSums& s = sums[static_cast<std::size_t>(slot)];
        s.last = piece.kindStart + i;
        s.name = Grouping::Name(rows, i, head);
        const std::int32_t quantity = rows.quantity.StepsAt(i);
        s.quantity += quantity;
        s.amount += rows.amount.StepsAt(i);
        s.cost += purchaseValue(rows.purchasePrice.StepsAt(i), quantity);
    }
    for (const StepSums& s : sums)
        slotOfNumber[static_cast<std::size_t>(s.number)] = -1;
}

template <class Grouping>
void SumKeptRows(const SalesPositions& kept, GroupBy groupBy, const Period& period, GroupTotals& totals,
                 const RowSteps& steps)
{
    const std::vector<SumPiece> pieces = SumPieces(kept);
    const db::DistinctValues& keys = Grouping::Keys(kept);
    const auto tell = [&](const SumPiece& piece) {
        const KindRows& rows = kept.kinds[piece.kind];
        steps(piece.to - piece.from, [&](std::size_t row) -> const QString& {
            const std::size_t i = piece.from + row;
            return keys.Text(Grouping::Number(rows, i, rows.heads[static_cast<std::size_t>(rows.head[i])]));
        });
    };
    bool inSteps = true;
    for (const KindRows& rows : kept.kinds)
        inSteps = inSteps && rows.quantity.AllInSteps() && rows.amount.AllInSteps() && rows.purchasePrice.AllInSteps();
    if (!inSteps) {
        // Figures not kept in steps (beyond 32 bits, or with more than four
        // decimals): row by row in Money, as they are handed on.
        for (const SumPiece& piece : pieces) {
            for (std::size_t i = piece.from; i < piece.to; ++i)
                totals.Add(OverallFigures(kept, kept.kinds[piece.kind], i, groupBy), period);
            tell(piece);
        }
        return;
    }
    const auto numbers = static_cast<std::size_t>(keys.Count());
    // Rows of an empty key that is not kept are not counted at all.
    std::vector<char> counted(numbers, 1);
    if (!totals.KeepsEmptyKey())
        for (std::size_t n = 0; n < numbers; ++n)
            counted[n] = !keys.Text(static_cast<int>(n)).isEmpty();
    const PurchaseValueOfSteps purchaseValue(totals.AmountDecimals());
    const int threads = SumTuning().threads > 0 ? SumTuning().threads : platform::ThreadsForPieces();
    std::vector<std::vector<int>> slotOfNumber(static_cast<std::size_t>(std::max(1, threads)));
    std::vector<std::vector<StepSums>> pieceSums(pieces.size());
    std::vector<StepSums> all;
    std::vector<int> slotOfAll(numbers, -1);
    platform::RunPiecesAtOnce(
        pieces.size(), threads,
        [&](std::size_t p, int thread) {
            std::vector<int>& own = slotOfNumber[static_cast<std::size_t>(thread)];
            if (own.empty())
                own.assign(numbers, -1);
            const SumPiece& piece = pieces[p];
            SumStepsOfPiece<Grouping>(kept.kinds[piece.kind], piece, period, counted, purchaseValue, own,
                                      pieceSums[p]);
        },
        [&](std::size_t p) {
            tell(pieces[p]);
            // In the order of the pieces: a group's first row is that of
            // the first piece with it, its last row that of the last one.
            for (const StepSums& s : pieceSums[p]) {
                int& slot = slotOfAll[static_cast<std::size_t>(s.number)];
                if (slot < 0) {
                    slot = static_cast<int>(all.size());
                    all.push_back(s);
                    continue;
                }
                StepSums& sum = all[static_cast<std::size_t>(slot)];
                sum.last = s.last;
                sum.name = s.name;
                sum.quantity += s.quantity;
                sum.amount += s.amount;
                sum.cost += s.cost;
            }
            pieceSums[p] = {};
        });
    const db::DistinctValues* names = Grouping::Names(kept);
    const auto money = [](std::int64_t steps) {
        return Money::FromUnits(static_cast<Money::Units>(steps) * 100000000); // 10^-4 in units of 10^-12
    };
    std::vector<GroupTotals::NumberSums> sums;
    sums.reserve(all.size());
    for (const StepSums& s : all)
        sums.push_back({s.number, &keys.Text(s.number), names && s.name >= 0 ? &names->Text(s.name) : nullptr,
                        money(s.quantity), money(s.amount), purchaseValue.Sum(s.cost), s.first, s.last});
    totals.AddSums(sums);
}
} // namespace

SalesRead ReadOverallPositions(GroupBy groupBy, const FiguresSink& sink)
{
    SalesRead read = OverallRows(groupBy);
    if (!read.outcome.ok)
        return read;
    const SalesPositions& kept = Kept();
    for (const KindRows& rows : kept.kinds) {
        const std::size_t count = rows.head.size();
        for (std::size_t i = 0; i < count; ++i)
            sink(OverallFigures(kept, rows, i, groupBy));
    }
    return read;
}

SalesRead SumOverallPositions(GroupBy groupBy, const Period& period, GroupTotals& totals, const RowSteps& steps)
{
    SalesRead read = OverallRows(groupBy);
    if (!read.outcome.ok)
        return read;
    const SalesPositions& kept = Kept();
    switch (groupBy) {
    case GroupBy::Article: SumKeptRows<ByArticle>(kept, groupBy, period, totals, steps); break;
    case GroupBy::Customer: SumKeptRows<ByCustomer>(kept, groupBy, period, totals, steps); break;
    case GroupBy::User: SumKeptRows<ByUser>(kept, groupBy, period, totals, steps); break;
    default: SumKeptRows<ByProject>(kept, groupBy, period, totals, steps); break;
    }
    return read;
}

void SetSumPiecesTuning(const SumPiecesTuning& tuning)
{
    SumTuning() = tuning;
}

ReadOutcome ReadSalesPositionsAhead()
{
    SalesPositions& kept = Kept();
    const ReadOutcome outcome = TakeCurrentContents(kept);
    if (outcome.ok && kept.mark && kept.NoSalesRead())
        static_cast<void>(ReadKindsInParts(kept));
    return outcome;
}

KeptRowCount KeptRowsOf(const QString& table)
{
    KeptRowCount count;
    count.outcome.ok = true;
    SalesPositions& kept = Kept();
    for (int k = 0; k < 2; ++k) {
        const KindRows& rows = kept.kinds[k];
        const DocumentKindInfo& info = KindInfo(kSalesKinds[k]);
        const bool head = table == info.HeadTable();
        if (!rows.read || !kept.mark || (!head && table != info.PositionTable()))
            continue;
        const db::ContentsMarkRead now = db::ReadContentsMark(kDb);
        if (!now.ok) {
            count.outcome = {false, now.error, now.sql};
            return count;
        }
        if (now.mark && *now.mark == *kept.mark)
            count.rows = head ? rows.headRows : rows.positionRows;
        return count;
    }
    return count;
}

void ForgetSalesPositions()
{
    Kept() = SalesPositions();
}

} // namespace vendrana::reports
