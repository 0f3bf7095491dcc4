#include "app/reports/evaluations/evaluation_store.h"

#include "app/base/database_number.h"
#include "app/reports/evaluations/sales_positions_store.h"
#include "app/reports/head_position_join.h"
#include "platform/db/database.h"
#include "platform/db/stored_rows.h"
#include "platform/db/sql_keys.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vendrana::reports {

namespace db = platform::db;

namespace {

const QString kWithArticle = QStringLiteral(" JOIN Artikel a ON a.Artikelnummer = p.ArtNr");

// Runs `sql` and calls `row` for each row read.
constexpr auto Read = &ReadEachRow;

QString PositionsOf(DocumentKind kind)
{
    const DocumentKindInfo& info = KindInfo(kind);
    return PositionsWithHeadsSql(info.PositionTable(), info.HeadTable()).mid(1);
}

// The article match of the article window: the position's number equals the
// key, or a variant position "*<key>*..." names the key between its first two
// stars (a key that itself holds a star matches only itself). The variants
// are also bounded as a range ("*<key>*" up to "*<key>+", the character after
// the star), which holds every text that starts with "*<key>*": the index on
// the article number finds them instead of reading every position.
QString ArticleMatch(const QString& column, const QString& key, db::Params& params)
{
    const bool variants = !key.contains(QLatin1Char('*'));
    const QString prefix = QLatin1Char('*') + key + QLatin1Char('*');
    params << key << prefix << QLatin1Char('*') + key + QLatin1Char('+')
           << (variants ? QString::number(key.size() + 2) : QStringLiteral("0")) << prefix;
    return QStringLiteral("(%1 = ? OR (%1 >= ? AND %1 < ? AND substr(%1, 1, CAST(? AS INTEGER)) = ?))").arg(column);
}

// The key test of a member in a position read, as a WHERE condition.
QString PositionKeyTest(EvaluationMember member, DocumentKind kind, const QString& key, db::Params& params)
{
    switch (member) {
    case EvaluationMember::Customer:
    case EvaluationMember::Supplier:
        params << key;
        return QStringLiteral("h.%1 = ?").arg(KindInfo(kind).PartnerColumn());
    case EvaluationMember::Article: return ArticleMatch(QStringLiteral("p.ArtNr"), key, params);
    case EvaluationMember::ProductGroup: params << key; return db::SameKeySql(QStringLiteral("a.ArtWG"));
    case EvaluationMember::User: params << key; return QStringLiteral("h.Benutzer = ?");
    case EvaluationMember::Project: params << key; return QStringLiteral("h.Projekt = ?");
    }
    return QStringLiteral("0");
}

// Whether a member's positions are read with their article (and only those
// whose article exists).
bool JoinsArticle(EvaluationMember member)
{
    return member != EvaluationMember::Article;
}

// Whether the document list shows the article master's description and
// purchase price instead of the position's own.
bool ShowsArticleMaster(EvaluationMember member)
{
    return member == EvaluationMember::Customer || member == EvaluationMember::Supplier
           || member == EvaluationMember::User || member == EvaluationMember::Project;
}

QString PartnerTableOfColumn(const QString& column)
{
    return column == QStringLiteral("LiefNr") ? QStringLiteral("Lieferanten") : QStringLiteral("Kunden");
}

PositionRow PositionOf(const db::Query& q)
{
    PositionRow row;
    row.documentNo = q.ColumnText(0);
    row.date = q.ColumnText(1);
    row.partnerNo = q.ColumnText(2);
    row.address = q.ColumnText(3);
    row.articleNo = q.ColumnText(4);
    row.description = q.ColumnText(5);
    row.positionNo = q.ColumnText(6);
    row.quantity = q.ColumnText(7);
    row.price = q.ColumnText(8);
    row.discount = q.ColumnText(9);
    row.total = q.ColumnText(10);
    row.purchasePrice = q.ColumnText(11);
    return row;
}
} // namespace

int CountRows(const QStringList& tables)
{
    int count = 0;
    for (const QString& table : tables) {
        bool ok = false;
        const QString value = db::QueryValue(kDb, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, {}, &ok);
        if (ok)
            count += value.toInt();
    }
    return count;
}

RowCount CountRowsUntilFailure(const QStringList& tables)
{
    RowCount count;
    count.outcome.ok = true;
    for (const QString& table : tables) {
        // The sales tables counted as the overall evaluation read them last,
        // while the database is unchanged since.
        const KeptRowCount kept = KeptRowsOf(table);
        if (!kept.outcome.ok) {
            count.outcome = kept.outcome;
            return count;
        }
        if (kept.rows) {
            count.rows += *kept.rows;
            continue;
        }
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
        bool ok = false;
        const QString value = db::QueryValue(kDb, sql, {}, {}, &ok);
        if (!ok) {
            count.outcome = {false, db::LastDatabaseError(kDb), sql};
            return count;
        }
        count.rows += value.toInt();
    }
    return count;
}

QStringList PositionTables(const std::vector<DocumentKind>& kinds)
{
    QStringList tables;
    for (DocumentKind kind : kinds)
        tables << KindInfo(kind).PositionTable();
    return tables;
}

QStringList HeadTables(const std::vector<DocumentKind>& kinds)
{
    QStringList tables;
    for (DocumentKind kind : kinds)
        tables << KindInfo(kind).HeadTable();
    return tables;
}

ValueList ReadColumnValues(const QString& table, const QString& column)
{
    ValueList list;
    list.outcome = Read(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table), {},
                        [&](const db::Query& q) { list.values << q.ColumnText(0); });
    return list;
}

// ---------------------------------------------------------------------------
// Evaluation windows

ReadOutcome ReadYearSource(EvaluationMember member, int source, const QString& key, const DatedValueSink& sink)
{
    const auto deliver = [&](const db::Query& q) { sink(q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)); };
    if (member == EvaluationMember::Customer) {
        const QString table = source == 0 ? QStringLiteral("Rechnung_Head") : QStringLiteral("Barverkauf_Head");
        return Read(QStringLiteral("SELECT Datum, Betrag, BelegNr FROM %1 WHERE Kundennummer = ?").arg(table), {key},
                    deliver);
    }
    if (member == EvaluationMember::Supplier) {
        if (source == 0)
            return Read(QStringLiteral("SELECT Datum, Gesamt, RechnungsNr FROM Wareneingang WHERE LiefNr = ?"), {key},
                        deliver);
        return Read(QStringLiteral("SELECT Datum, Betrag, BelegNr FROM ER_Head WHERE LiefNr = ?"), {key}, deliver);
    }
    const DocumentKind kind = source == 0 ? DocumentKind::Invoice : DocumentKind::CashSale;
    db::Params params;
    const QString measure =
        member == EvaluationMember::Article ? QStringLiteral("p.Menge") : QStringLiteral("p.Gesamt");
    QString sql = QStringLiteral("SELECT h.Datum, %1, p.BelegNr ").arg(measure) + PositionsOf(kind);
    if (JoinsArticle(member))
        sql += kWithArticle;
    sql += QStringLiteral(" WHERE ") + PositionKeyTest(member, kind, key, params);
    return Read(sql, params, deliver);
}

ReadOutcome ReadDocumentPositions(EvaluationMember member, DocumentKind kind, const QString& key,
                                  const DocumentFilters& filters, const PositionSink& sink)
{
    const QString partner = QStringLiteral("h.") + KindInfo(kind).PartnerColumn();
    const bool master = ShowsArticleMaster(member);
    QString sql = QStringLiteral("SELECT p.BelegNr, h.Datum, %1, h.Adresse, p.ArtNr, %2, p.PosNr, p.Menge, p.Preis, "
                                 "p.Rabatt, p.Gesamt, %3 ")
                      .arg(partner, master ? QStringLiteral("a.Artikelbezeichnung") : QStringLiteral("p.Artikelbezeichnung"),
                           master ? QStringLiteral("a.EK") : QStringLiteral("p.EK"))
                  + PositionsOf(kind);
    if (JoinsArticle(member))
        sql += kWithArticle;
    db::Params params;
    QStringList conditions{PositionKeyTest(member, kind, key, params)};
    const auto narrow = [&](const QString& value, const QString& condition) {
        if (value.isEmpty())
            return;
        conditions << condition;
        params << value;
    };
    switch (member) {
    case EvaluationMember::Customer:
    case EvaluationMember::Supplier:
        narrow(filters.first, QStringLiteral("p.ArtNr = ?"));
        narrow(filters.second, db::SameKeySql(QStringLiteral("a.ArtWG")));
        narrow(filters.third, QStringLiteral("p.BelegNr = ?"));
        break;
    case EvaluationMember::Article:
        narrow(filters.first, partner + QStringLiteral(" = ?"));
        // The postcode is the document partner's, from its master row.
        narrow(filters.second, QStringLiteral("EXISTS (SELECT 1 FROM %1 x WHERE x.%2 = %3 AND x.PLZ = ?)")
                                   .arg(PartnerTableOfColumn(KindInfo(kind).PartnerColumn()),
                                        KindInfo(kind).PartnerColumn(), partner));
        narrow(filters.third, QStringLiteral("p.BelegNr = ?"));
        break;
    default:
        narrow(filters.first, partner + QStringLiteral(" = ?"));
        narrow(filters.second, QStringLiteral("p.ArtNr = ?"));
        narrow(filters.third, QStringLiteral("p.BelegNr = ?"));
        break;
    }
    sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return Read(sql, params, [&](const db::Query& q) { sink(PositionOf(q)); });
}

namespace {
bool ReadsGoodsReceipts(EvaluationMember member, const EvaluationTab& tab)
{
    if (tab.Sales())
        return false;
    const bool member_ = member == EvaluationMember::Supplier || member == EvaluationMember::Article
                         || member == EvaluationMember::ProductGroup;
    const bool column = tab.groupBy == GroupBy::Article || tab.groupBy == GroupBy::ProductGroup
                        || tab.groupBy == GroupBy::Supplier;
    return member_ && column;
}

QString GroupColumn(GroupBy groupBy)
{
    switch (groupBy) {
    case GroupBy::Article: return QStringLiteral("p.ArtNr");
    case GroupBy::ProductGroup: return QStringLiteral("a.ArtWG");
    case GroupBy::Customer: return QStringLiteral("h.Kundennummer");
    case GroupBy::Supplier: return QStringLiteral("h.LiefNr");
    case GroupBy::User: return QStringLiteral("h.Benutzer");
    case GroupBy::Project: return QStringLiteral("h.Projekt");
    }
    return QStringLiteral("''");
}

QString NameColumn(GroupBy groupBy)
{
    return groupBy == GroupBy::Article ? QStringLiteral("p.Artikelbezeichnung") : QStringLiteral("h.Adresse");
}

// A group row read as date, group, name, quantity, amount, purchase price:
// every group read selects these six columns ('' for what its source lacks).
GroupInput PositionGroupRow(const db::Query& q, bool hasName)
{
    GroupInput row;
    row.date = q.ColumnText(0);
    row.group = q.ColumnText(1);
    row.name = q.ColumnText(2);
    row.hasName = hasName;
    row.quantity = q.ColumnText(3);
    row.amount = q.ColumnText(4);
    row.purchasePrice = q.ColumnText(5);
    return row;
}
} // namespace

int BreakdownPassCount(EvaluationMember member, const EvaluationTab& tab)
{
    return ReadsGoodsReceipts(member, tab) ? 2 : tab.Sales() ? 2 : 1;
}

QStringList BreakdownCountTables(const EvaluationTab& tab)
{
    if (tab.Sales())
        return {QStringLiteral("Rechnung_Head"), QStringLiteral("Barverkauf_Head"), QStringLiteral("Rechnung_Pos"),
                QStringLiteral("Barverkauf_Pos")};
    return {QStringLiteral("ER_Head"), QStringLiteral("Wareneingang")};
}

ReadOutcome ReadBreakdownPass(EvaluationMember member, const EvaluationTab& tab, int pass, const QString& key,
                              const GroupSink& sink)
{
    const bool hasName = tab.HasName();
    db::Params params;
    if (!tab.Sales() && pass == 1) {
        // Goods receipts: no address, no description, no head.
        QString sql = QStringLiteral("SELECT w.Datum, %1, '', w.Menge, w.Gesamt, '' FROM Wareneingang w")
                          .arg(tab.groupBy == GroupBy::Article    ? QStringLiteral("w.ArtNr")
                               : tab.groupBy == GroupBy::Supplier ? QStringLiteral("w.LiefNr")
                                                                  : QStringLiteral("a.ArtWG"));
        if (tab.groupBy == GroupBy::ProductGroup || member == EvaluationMember::ProductGroup)
            sql += QStringLiteral(" JOIN Artikel a ON a.Artikelnummer = w.ArtNr");
        if (member == EvaluationMember::Supplier)
            sql += QStringLiteral(" WHERE w.LiefNr = ?");
        else if (member == EvaluationMember::Article)
            sql += QStringLiteral(" WHERE w.ArtNr = ?");
        else
            sql += QStringLiteral(" WHERE ") + db::SameKeySql(QStringLiteral("a.ArtWG"));
        params << key;
        return Read(sql, params, [&](const db::Query& q) { sink(PositionGroupRow(q, false)); });
    }
    const DocumentKind kind = !tab.Sales()  ? DocumentKind::IncomingInvoice
                              : pass == 0   ? DocumentKind::Invoice
                                            : DocumentKind::CashSale;
    QString sql = QStringLiteral("SELECT h.Datum, %1, %2, p.Menge, p.Gesamt, %3 ")
                      .arg(GroupColumn(tab.groupBy), hasName ? NameColumn(tab.groupBy) : QStringLiteral("''"),
                           tab.Sales() ? QStringLiteral("p.EK") : QStringLiteral("''"))
                  + PositionsOf(kind);
    if (tab.groupBy == GroupBy::ProductGroup || member == EvaluationMember::ProductGroup)
        sql += kWithArticle;
    QString test;
    switch (member) {
    case EvaluationMember::Customer: test = QStringLiteral("h.Kundennummer = ?"); break;
    case EvaluationMember::Supplier: test = QStringLiteral("h.LiefNr = ?"); break;
    case EvaluationMember::Article: test = QStringLiteral("p.ArtNr = ?"); break;
    case EvaluationMember::ProductGroup: test = db::SameKeySql(QStringLiteral("a.ArtWG")); break;
    case EvaluationMember::User: test = QStringLiteral("h.Benutzer = ?"); break;
    case EvaluationMember::Project: test = QStringLiteral("h.Projekt = ?"); break;
    }
    sql += QStringLiteral(" WHERE ") + test;
    params << key;
    return Read(sql, params, [&](const db::Query& q) { sink(PositionGroupRow(q, hasName)); });
}

// ---------------------------------------------------------------------------
// Overall evaluation

namespace {

// The day of each head's date: many heads share a day, so each distinct
// date text is read once, and a head of the same date as the one before it
// takes its day without a look-up.
class HeadDays {
public:
    // Forgets every date, keeping the memory.
    void Begin()
    {
        dates_.Clear();
        days_.clear();
        any_ = false;
    }
    // The day of the row's Datum (column 0), as StoredDay reads it.
    int Of(const db::StoredRow& row)
    {
        const std::string_view date = row.Bytes(0);
        if (!any_ || date != lastDate_) {
            bool made = false;
            const auto number = static_cast<size_t>(dates_.Insert(date, &made));
            if (made)
                days_.push_back(StoredDay(row.Text(0)));
            lastDate_.assign(date);
            lastDay_ = days_[number];
            any_ = true;
        }
        return lastDay_;
    }

private:
    db::StoredKeyIndex dates_;
    std::vector<int> days_;
    std::string lastDate_;
    int lastDay_ = 0;
    bool any_ = false;
};

// The numbers read, as stored, one after the other, each closed by a line
// feed (no key holds one); once looked up, found through a table of their
// hashes (open addressing: a slot holds a hash and where its number begins;
// hash 0 marks a free slot), kept at most half full.
class KeptNumbers {
public:
    // Forgets every number, keeping the memory. Room is made at once for
    // the numbers of `rows` rows (of a few million at most; more grow the
    // text as it fills).
    void Begin(qint64 rows)
    {
        rows_ = static_cast<size_t>(std::clamp<qint64>(rows, 0, qint64{1} << 22));
        numbers_.assign(1, '\n');
        numbers_.reserve(rows_ * 8 + 1);
        numberAt_.clear();
        used_ = 0;
        lookUp_ = false;
    }
    bool LookingUp() const { return lookUp_; }
    // From now on each number is looked up among those kept.
    void StartLookingUp()
    {
        if (!lookUp_) {
            lookUp_ = true;
            // Room for every row there was at once: growing would place
            // every number again each time.
            Grow(std::max(used_ + 1, rows_));
        }
    }
    // Keeps `number`; false when it is looked up and found among those kept.
    bool Keep(std::string_view number)
    {
        if (lookUp_) {
            const size_t hash = HashOf(number);
            const size_t mask = numberAt_.size() - 1;
            for (size_t slot = hash & mask; numberAt_[slot].first != 0; slot = (slot + 1) & mask) {
                const auto [stored, at] = numberAt_[slot];
                if (stored == hash && std::string_view(numbers_).substr(at, number.size()) == number
                    && numbers_[at + number.size()] == '\n')
                    return false;
            }
            if (++used_ * 2 > numberAt_.size()) {
                numbers_.append(number);
                numbers_.push_back('\n');
                Grow(used_ * 2);
                return true;
            }
            Place(hash, numbers_.size());
        } else {
            ++used_;
        }
        numbers_.append(number);
        numbers_.push_back('\n');
        return true;
    }
    // Whether `number` is among those kept, searched for in their text (for
    // a few rows, before the numbers are looked up).
    bool Holds(std::string_view number) const
    {
        return numbers_.find('\n' + std::string(number) + '\n') != std::string::npos;
    }

private:
    static size_t HashOf(std::string_view number) { return std::hash<std::string_view>{}(number) | 1; }
    void Place(size_t hash, size_t at)
    {
        const size_t mask = numberAt_.size() - 1;
        size_t slot = hash & mask;
        while (numberAt_[slot].first != 0)
            slot = (slot + 1) & mask;
        numberAt_[slot] = {hash, at};
    }
    void Grow(size_t wanted)
    {
        size_t capacity = 1024;
        while (capacity < wanted * 2)
            capacity *= 2;
        numberAt_.assign(capacity, {0, 0});
        // Every number kept so far, in the new table.
        for (size_t at = 1; at < numbers_.size();) {
            const size_t end = numbers_.find('\n', at);
            Place(HashOf(std::string_view(numbers_).substr(at, end - at)), at);
            at = end + 1;
        }
    }

    std::string numbers_;
    std::vector<std::pair<size_t, size_t>> numberAt_;
    size_t used_ = 0;
    size_t rows_ = 0;
    bool lookUp_ = false;
};

// What a read of the heads holds while it goes on: the days of the dates
// and the numbers read. Its memory is kept for the next read (each opening
// of the overall evaluation reads every head, a few hundred thousand): made
// anew, the system would hand out (and clear) its pages again every time,
// and the numbers' text would be copied over and over while it grows.
struct TurnoverReadMemory {
    HeadDays days;
    KeptNumbers numbers;
};

// The kept memory, or a fresh one for a read begun while the kept one is
// in use (a read started from a sink).
class TurnoverReadLease {
public:
    TurnoverReadLease() : memory_(InUse() ? fresh_ : Kept()), owns_(!InUse())
    {
        if (owns_)
            InUse() = true;
    }
    ~TurnoverReadLease()
    {
        if (owns_)
            InUse() = false;
    }
    TurnoverReadLease(const TurnoverReadLease&) = delete;
    TurnoverReadLease& operator=(const TurnoverReadLease&) = delete;
    TurnoverReadMemory& operator*() { return memory_; }

private:
    static TurnoverReadMemory& Kept()
    {
        static TurnoverReadMemory kept;
        return kept;
    }
    static bool& InUse()
    {
        static bool inUse = false;
        return inUse;
    }
    TurnoverReadMemory fresh_;
    TurnoverReadMemory& memory_;
    bool owns_;
};

} // namespace

ReadOutcome ReadTurnoverHeads(DocumentKind kind, const std::function<void(const TurnoverHead&)>& sink)
{
    // The heads are read in parts (rowid ranges of a few thousand rows),
    // each part a read of its own, then the rows beyond those there were when
    // the read began: the shared lock is held for one part at a time, so
    // that the tills and desks commit between the parts instead of waiting
    // for the whole read (every commit of the shop waited for the whole
    // table, with the progress window's steps in between). Each head counts
    // as it stood when its part was read, and a number counts once, by the
    // first row of it in rowid order: a document deleted and made anew under
    // its number while the read goes on lies in a later row than the one it
    // replaced, so it counts as it stood when it was read, or as made anew
    // when its old row was gone before its part was read. (A head table
    // holds a number once: its unique index.)
    //
    // A head made during the read takes a rowid beyond the last one there
    // was when it began, unless that last head was deleted meanwhile (its
    // rowid is given again): each part reads the identity of that last head
    // along (the high half of its change mark, HeadFingerprint::Identity:
    // given once, when a head is made), and only from a part that finds it
    // gone or another is every number looked up in those read before; until
    // then the numbers are only kept, and the rows beyond are looked up among
    // them. A last head that was only written meanwhile (a till adding to
    // the sale it is making) is the same row: no rowid was given again.
    constexpr qint64 kPartRowids = 8192;
    const QString table = KindInfo(kind).HeadTable();
    const QString lastIdentitySql =
        QStringLiteral("(SELECT coalesce(Aenderung, 0) >> 32 FROM %1 WHERE rowid = CAST(? AS INTEGER))").arg(table);
    const QString sql = QStringLiteral("SELECT Datum, Betrag, BelegNr, %2 FROM %1 "
                                       "WHERE rowid > CAST(? AS INTEGER) AND rowid <= CAST(? AS INTEGER)")
                            .arg(table, lastIdentitySql);
    db::Query start = db::QueryDatabase(
        kDb, QStringLiteral("SELECT m, (SELECT coalesce(Aenderung, 0) >> 32 FROM %1 WHERE rowid = m) "
                            "FROM (SELECT coalesce(max(rowid), 0) AS m FROM %1)")
                 .arg(table));
    if (!start.NextRow())
        return {false, start.ok() ? QStringLiteral("Die Belege konnten nicht gelesen werden") : start.error(), sql};
    const qint64 lastRow = start.ColumnText(0).toLongLong();
    const QString lastRowText = QString::number(lastRow);
    const std::string lastIdentity = start.ColumnText(1).toStdString();
    start = db::Query();
    TurnoverReadLease lease;
    HeadDays& days = (*lease).days;
    days.Begin();
    KeptNumbers& numbers = (*lease).numbers;
    numbers.Begin(lastRow);
    TurnoverHead head;
    const db::StoredRow* current = nullptr;
    head.documentNo = [&current] { return current->Text(2); };
    bool partBegins = true;
    bool beyond = false; // reading the rows made during the read
    int beyondRows = 0;
    const auto take = [&](const db::StoredRow& row) {
        if (partBegins) {
            partBegins = false;
            if (!beyond && (row.IsNull(3) || row.Bytes(3) != lastIdentity))
                numbers.StartLookingUp();
        }
        bool null = false;
        const std::string_view key = row.KeyBytes(2, &null);
        // A head without a number is no document made anew under its
        // number: each counts, and none is kept among the numbers (whose
        // empty one it would otherwise meet).
        if (!null) {
            if (beyond && !numbers.LookingUp() && ++beyondRows > 64)
                numbers.StartLookingUp();
            if (beyond && !numbers.LookingUp()) {
                // A few rows: each looked for among the numbers kept.
                if (numbers.Holds(key))
                    return;
                numbers.Keep(key);
            } else if (!numbers.Keep(key)) {
                return;
            }
        }
        current = &row;
        head.day = days.Of(row);
        head.amount = row.Amount(1);
        sink(head);
    };
    for (qint64 from = 0; from < lastRow; from += kPartRowids) {
        partBegins = true;
        const db::StoredRowsRead part = db::ReadStoredRows(
            kDb, sql, {lastRowText, QString::number(from), QString::number(std::min(from + kPartRowids, lastRow))}, take);
        if (!part.ok)
            return {false, part.error, sql};
    }
    // The rows made during the read: few, each looked up in those read.
    const QString newer = QStringLiteral("SELECT Datum, Betrag, BelegNr FROM %1 WHERE rowid > CAST(? AS INTEGER)").arg(table);
    partBegins = false;
    beyond = true;
    const db::StoredRowsRead rest = db::ReadStoredRows(kDb, newer, {lastRowText}, take);
    return {rest.ok, rest.error, rest.ok ? sql : newer};
}

ReadOutcome ReadPurchaseVolume(int source, const GroupSink& sink)
{
    const bool hasName = source == 0;
    const QString sql = hasName ? QStringLiteral("SELECT Datum, LiefNr, Adresse, '', Betrag, '' FROM ER_Head")
                                : QStringLiteral("SELECT Datum, LiefNr, '', '', Gesamt, '' FROM Wareneingang");
    return Read(sql, {}, [&](const db::Query& q) { sink(PositionGroupRow(q, hasName)); });
}

// ---------------------------------------------------------------------------
// Serial numbers

namespace {
const QString kSerialTest = QStringLiteral("((? <> '' AND ArtNr = ?) OR (? <> '' AND SN = ?))");
}

RowCount CountSerialPositions(const QString& articleNo, const QString& serialNo, bool both)
{
    RowCount count;
    count.outcome.ok = true;
    for (DocumentKind kind : CanonicalKindOrder()) {
        const QString table = KindInfo(kind).PositionTable();
        const QString sql = both ? QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ArtNr = ? AND SN = ?").arg(table)
                                 : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(table) + kSerialTest;
        const db::Params params = both ? db::Params{articleNo, serialNo}
                                       : db::Params{articleNo, articleNo, serialNo, serialNo};
        bool ok = false;
        const QString value = db::QueryValue(kDb, sql, params, {}, &ok);
        if (!ok) {
            count.outcome = {false, db::LastDatabaseError(kDb), sql};
            return count;
        }
        count.rows += value.toInt();
    }
    return count;
}

ReadOutcome ReadSerialPositions(DocumentKind kind, const QString& articleNo, const QString& serialNo,
                                const std::function<void(const SerialPosition&)>& sink)
{
    return Read(QStringLiteral("SELECT BelegNr, SN, ArtNr, Artikelbezeichnung FROM %1 WHERE ")
                        .arg(KindInfo(kind).PositionTable())
                    + kSerialTest,
                {articleNo, articleNo, serialNo, serialNo}, [&](const db::Query& q) {
                    sink({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3)});
                });
}

ReadOutcome ReadSerialDocuments(DocumentKind kind, const QString& articleNo, const QString& serialNo,
                                const PositionSink& sink)
{
    const QString sql = QStringLiteral("SELECT p.BelegNr, h.Datum, h.%1, h.Adresse, p.ArtNr, p.Artikelbezeichnung, "
                                       "p.PosNr, p.Menge, p.Preis, p.Rabatt, p.Gesamt, p.EK ")
                            .arg(KindInfo(kind).PartnerColumn())
                        + PositionsOf(kind) + QStringLiteral(" WHERE p.ArtNr = ? AND p.SN = ?");
    return Read(sql, {articleNo, serialNo}, [&](const db::Query& q) { sink(PositionOf(q)); });
}

} // namespace vendrana::reports
