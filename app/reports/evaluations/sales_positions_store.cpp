#include "app/reports/evaluations/sales_positions_store.h"

#include "app/base/database_number.h"
#include "platform/db/stored_rows.h"

#include <climits>
#include <cstdint>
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
// index finds them. Keys are compared as their stored texts.
class JoinedRows {
public:
    void Add(std::string_view key)
    {
        const int row = static_cast<int>(next_.size());
        next_.push_back(-1);
        bool made = false;
        const auto number = static_cast<size_t>(keys_.Insert(key, &made));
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
    // previous one is not looked up again.
    int First(std::string_view key)
    {
        if (lastRow_ == -2 || key != lastKey_) {
            const int number = keys_.Find(key);
            lastRow_ = number < 0 ? -1 : first_[static_cast<size_t>(number)];
            lastKey_.assign(key);
        }
        return lastRow_;
    }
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
    }

private:
    db::StoredKeyIndex keys_;
    // The first and last row of each key's number, and each row's next.
    std::vector<int> first_, last_, next_;
    std::string lastKey_;
    int lastRow_ = -2;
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
        if (value.IsValid()) {
            const Money::Units units = value.RawUnits();
            if (units % kUnitsPerStep == 0) {
                const Money::Units steps = units / kUnitsPerStep;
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
        return Money::FromUnits(static_cast<Money::Units>(value) * kUnitsPerStep);
    }
    void Clear()
    {
        values_.clear();
        aside_.clear();
    }

private:
    static constexpr Money::Units kUnitsPerStep = 100000000; // 10^-4 in units of 10^-12
    static constexpr std::int32_t kAsideBelow = std::int32_t{1} << 30;
    static constexpr std::int64_t kFirstAside = INT32_MIN;
    std::vector<std::int32_t> values_;
    std::vector<Money> aside_;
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
    // day of each distinct date text (many heads share a day).
    JoinedRows headNumbers;
    db::StoredKeyIndex dates;
    std::vector<int> days;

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
        dates.Clear();
        days.clear();
    }

    int DayOf(const db::StoredRow& row, int column)
    {
        bool made = false;
        const auto number = static_cast<size_t>(dates.Insert(row.Bytes(column), &made));
        if (made)
            days.push_back(StoredDay(row.Text(column)));
        return days[number];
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

ReadOutcome ReadKind(SalesPositions& kept, DocumentKind kind, KindRows& rows)
{
    const DocumentKindInfo& info = KindInfo(kind);
    // Every row is read, so that the rows are counted as COUNT(*) counts
    // them; those without a number take part in no join.
    QString sql = QStringLiteral("SELECT BelegNr, Datum, Kundennummer, Adresse, Benutzer, Projekt FROM %1")
                      .arg(info.HeadTable());
    kept.headNumbers.Clear();
    ReadOutcome outcome = Outcome(db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
                                      ++rows.headRows;
                                      if (row.IsNull(0))
                                          return;
                                      kept.headNumbers.Add(row.Bytes(0));
                                      rows.heads.push_back({kept.DayOf(row, 1), kept.customers.Number(row, 2),
                                                            kept.addresses.Number(row, 3), kept.users.Number(row, 4),
                                                            kept.projects.Number(row, 5)});
                                  }),
                                  sql);
    if (!outcome.ok)
        return outcome;
    sql = QStringLiteral("SELECT BelegNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK FROM %1").arg(info.PositionTable());
    outcome = Outcome(db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
                          ++rows.positionRows;
                          if (row.IsNull(0))
                              return;
                          int head = kept.headNumbers.First(row.Bytes(0));
                          if (head < 0)
                              return;
                          const int number = kept.articleNos.Number(row, 1);
                          const int article = row.IsNull(1) ? ~number : number;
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
                                            kept.articles.numbers.Add(row.Bytes(0));
                                            kept.articles.groups.push_back(kept.productGroups.Number(row, 1));
                                        }),
                                        sql);
    kept.articles.read = outcome.ok;
    return outcome;
}

// The kept rows of both kinds (and the articles when `withArticles`) as the
// database holds them now, read where they are not kept.
SalesRead CurrentRows(bool withArticles)
{
    SalesPositions& kept = Kept();
    SalesRead read;
    read.outcome = TakeCurrentContents(kept);
    if (!read.outcome.ok)
        return read;
    if (withArticles && !kept.articles.read) {
        kept.articles.Clear();
        read.outcome = ReadArticleGroups(kept);
        if (!read.outcome.ok)
            return read;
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
            return read;
        }
    }
    return read;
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

SalesRead ReadOverallPositions(GroupBy groupBy, const FiguresSink& sink)
{
    if (groupBy != GroupBy::Article && groupBy != GroupBy::Customer && groupBy != GroupBy::User
        && groupBy != GroupBy::Project) {
        SalesRead refused;
        refused.outcome.error = QStringLiteral("no grouping of sales positions");
        return refused;
    }
    SalesRead read = CurrentRows(false);
    if (!read.outcome.ok)
        return read;
    const SalesPositions& kept = Kept();
    for (const KindRows& rows : kept.kinds) {
        const std::size_t count = rows.head.size();
        for (std::size_t i = 0; i < count; ++i) {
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
            sink(figures);
        }
    }
    return read;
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
