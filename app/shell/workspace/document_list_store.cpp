#include "app/shell/workspace/document_list_store.h"

#include "app/base/cash_rows.h"
#include "app/base/document_kinds.h"
#include "app/base/keys.h"
#include "app/base/list_sort_keys.h"

#include "app/base/database_number.h"
#include "platform/db/amount_sums.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

namespace vendrana::workspace {

namespace db = platform::db;

namespace {

// Day as the key DayKeySql gives the stored day: "yyyymmdd".
QString DayKey(platform::DateValue day)
{
    return QStringLiteral("%1%2%3")
        .arg(platform::YearOf(day), 4, 10, QLatin1Char('0'))
        .arg(platform::MonthOf(day), 2, 10, QLatin1Char('0'))
        .arg(platform::DayOf(day), 2, 10, QLatin1Char('0'));
}

// The status a list shows of a head: a cash sale that was paid (it has its
// payment kind) is "bezahlt"; a till receipt its payment key has not settled
// yet keeps its stored status ("offen"), so that a receipt left unpaid by a
// till stands out from every paid sale.
QString ListStatusSql(const QString& table)
{
    if (table != KindInfo(DocumentKind::CashSale).HeadTable())
        return QStringLiteral("Status");
    return QStringLiteral("CASE WHEN %1 THEN 'bezahlt' ELSE Status END").arg(CashSalePaidSql());
}

// Every column of the head, and the status as the list shows it.
QString ListColumnsSql(const QString& table)
{
    return QStringLiteral("*, ") + ListStatusSql(table) + QStringLiteral(" AS ListStatus");
}

DocumentRecord RecordOf(const db::Query& q, const QString& partnerColumn)
{
    return DocumentRecord{q.ColumnText(QStringLiteral("ListStatus")),  q.ColumnText(QStringLiteral("BelegNr")),
                          q.ColumnText(partnerColumn),             q.ColumnText(QStringLiteral("Adresse")),
                          q.ColumnText(QStringLiteral("Datum")),   q.ColumnText(QStringLiteral("Benutzer")),
                          q.ColumnText(QStringLiteral("Projekt")), q.ColumnText(QStringLiteral("Betrag")),
                          q.ColumnText(QStringLiteral("Inklusive"))};
}

// The WHERE clause of a query (with its leading " WHERE "), empty for every row.
QString WhereOf(const DocumentListQuery& query, QStringList* params)
{
    if (!query.filter)
        return {};
    return QStringLiteral(" WHERE ") + FilterCondition(query.table, query.partnerColumn, *query.filter, params);
}

// The column of the head a list column shows, for its text order.
QString StoredColumnOf(const ListColumn& column, const DocumentListQuery& query)
{
    switch (column.field) {
    case RowField::PartnerNo: return query.partnerColumn;
    case RowField::Address: return QStringLiteral("Adresse");
    case RowField::User: return QStringLiteral("Benutzer");
    case RowField::Project: return QStringLiteral("Projekt");
    default: return {};
    }
}

// Whether every head of `table` has the key of `keyColumn`: computes those
// a program that does not keep them left unknown (an older release's
// workstation), in one transaction of its own, without waiting for another
// workstation's write. False when some stay unknown (the file busy or
// read-only): the next order computes them.
bool ListKeysKnown(const QString& table, const QString& keyColumn)
{
    const db::WithoutBusyWait noWait(kDb);
    const auto unknown = [&](bool* ok) {
        db::Query q = db::QueryDatabase(
            kDb, QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1").arg(table, keyColumn));
        const bool found = q.NextRow();
        *ok = q.ok();
        return found;
    };
    bool ok = true;
    if (!unknown(&ok))
        return ok;
    QString error;
    if (!db::RunInTransaction(kDb, [&] { return FillListSortKeys(kDb, table, &error); }))
        return false;
    return !unknown(&ok) && ok;
}

// The SQL a list column orders by: the keys of the list's own sort kinds
// (numbers as numbers, days by year, month and day, names by their stored
// keys in the name order of every list, the status without regard to
// case). Empty when the column does not sort.
QString OrderKeyOf(const ListColumn& column, const DocumentListQuery& query)
{
    if (column.sort == ColumnSort::Text) {
        const QString name = StoredColumnOf(column, query);
        const QString key = ListSortKeyColumnOf(query.table, name);
        if (!key.isEmpty()) {
            // A head whose key stays unknown is ordered by the name order's
            // collation itself: right, only slower on a large file.
            return ListKeysKnown(query.table, key) ? key : db::NameOrderSql(name);
        }
    }
    const QString& partnerColumn = query.partnerColumn;
    QString stored;
    switch (column.field) {
    case RowField::Status: stored = QStringLiteral("(") + ListStatusSql(query.table) + QStringLiteral(")"); break;
    case RowField::Number: stored = QStringLiteral("BelegNr"); break;
    case RowField::PartnerNo: stored = partnerColumn; break;
    case RowField::Address: stored = QStringLiteral("Adresse"); break;
    case RowField::Date: stored = QStringLiteral("Datum"); break;
    case RowField::User: stored = QStringLiteral("Benutzer"); break;
    case RowField::Project: stored = QStringLiteral("Projekt"); break;
    case RowField::Net: stored = QStringLiteral("Betrag"); break;
    case RowField::Gross: stored = QStringLiteral("Inklusive"); break;
    }
    switch (column.sort) {
    case ColumnSort::Integer: return db::IntegerKeySql(stored);
    case ColumnSort::DayFirstDate: return db::DayKeySql(stored);
    case ColumnSort::Decimal: return db::DecimalKeySql(stored);
    case ColumnSort::Text: break;
    }
    return db::NoCaseKeySql(stored);
}

} // namespace

platform::Money NetAmount(const QString& storedAmount)
{
    return platform::Money::ReadStored(storedAmount);
}

QString FilterCondition(const QString& table, const QString& partnerColumn, const DocumentFilter& filter,
                        QStringList* params)
{
    QStringList conditions;
    if (!filter.status.isEmpty()) {
        // The status as the list shows it: "nur offen" leaves a paid cash sale out.
        conditions << QStringLiteral("(") + ListStatusSql(table) + QStringLiteral(") = ?");
        *params << filter.status;
    }
    conditions << db::DayKeySql(QStringLiteral("Datum")) + QStringLiteral(" BETWEEN ? AND ?");
    *params << DayKey(filter.from) << DayKey(filter.to);
    if (!filter.text.isEmpty()) {
        // Numbers are keys: a customer or supplier number is stored trimmed
        // and upper-cased by the one key rule, a document number trimmed, so
        // "k1" and " K1" find the documents of K1.
        switch (filter.option) {
        case SearchOption::Address:
            conditions << QStringLiteral("Adresse LIKE '%' || ? || '%'");
            *params << filter.text;
            break;
        case SearchOption::DocumentNumber:
            conditions << QStringLiteral("BelegNr = ?");
            *params << TypedKey(filter.text);
            break;
        case SearchOption::PartnerNumber:
            conditions << partnerColumn + QStringLiteral(" = ?");
            *params << UpperKey(filter.text);
            break;
        }
    }
    // A stored day that is no "dd.mm.yyyy" (empty, or cut short) is in no range.
    conditions << QStringLiteral("length(Datum) = 10");
    return conditions.join(QStringLiteral(" AND "));
}

DocumentTotals ReadDocumentTotals(const DocumentListQuery& query)
{
    DocumentTotals totals;
    QStringList params;
    const db::AmountSum sum = db::SumStoredAmounts(kDb, QStringLiteral("Betrag"), query.table + WhereOf(query, &params),
                                                   params);
    totals.ok = sum.ok;
    totals.error = sum.error;
    totals.rows = static_cast<int>(sum.rows);
    totals.net = sum.sum;
    return totals;
}

NewestDocumentsRead ReadNewestDocuments(const QString& table, const QString& partnerColumn, int count)
{
    NewestDocumentsRead read;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT %3 FROM %1 ORDER BY rowid DESC LIMIT %2").arg(table).arg(count).arg(ListColumnsSql(table)));
    while (q.NextRow())
        read.rows.push_back(RecordOf(q, partnerColumn));
    read.ok = q.ok();
    if (!read.ok)
        read.error = q.error();
    return read;
}

DocumentListSource::DocumentListSource(DocumentListQuery query, QVector<ListColumn> columns, int rows, MakeCells cells)
    : query_(std::move(query)), columns_(std::move(columns)), rows_(rows), cells_(std::move(cells))
{
}

QString DocumentListSource::SelectSql(const QString& extraCondition, QStringList* params) const
{
    QString where = WhereOf(query_, params);
    if (!extraCondition.isEmpty())
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + extraCondition;
    const QString direction = ascending_ ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Equal keys keep the table order, in the direction of the key so that
    // an index on the key serves the order as it stands.
    const QString order = orderKey_.isEmpty() ? QStringLiteral("rowid") + direction
                                              : orderKey_ + direction + QStringLiteral(", rowid") + direction;
    return QStringLiteral("SELECT rowid AS ListRowId, ") + ListColumnsSql(query_.table) + QStringLiteral(" FROM ")
           + query_.table + where + QStringLiteral(" ORDER BY ")
           + order;
}

bool DocumentListSource::ReadRows(int first, int count, std::vector<QStringList>& rows)
{
    QStringList params;
    QString sql;
    // In table order the next block goes on after the last row read; any
    // other block is counted from the start.
    const bool goOn = orderKey_.isEmpty() && first == nextFirst_ && !lastRowId_.isEmpty();
    if (goOn) {
        sql = SelectSql(QStringLiteral("rowid ") + (ascending_ ? QStringLiteral(">") : QStringLiteral("<"))
                            + QStringLiteral(" CAST(? AS INTEGER)"),
                        &params);
        params << lastRowId_;
        sql += QStringLiteral(" LIMIT %1").arg(count);
    } else {
        sql = SelectSql({}, &params) + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
    }
    db::Query q = db::QueryDatabase(kDb, sql, params);
    int read = 0;
    QString lastRowId;
    while (q.NextRow()) {
        rows.push_back(cells_(RecordOf(q, query_.partnerColumn)));
        lastRowId = q.ColumnText(0);
        ++read;
    }
    if (!q.ok()) {
        error_ = q.error();
        nextFirst_ = -1;
        return false;
    }
    nextFirst_ = first + read;
    lastRowId_ = lastRowId;
    return true;
}

bool DocumentListSource::SortBy(int column, bool ascending)
{
    if (column < 0 || column >= columns_.size())
        return false;
    orderKey_ = OrderKeyOf(columns_[column], query_);
    ascending_ = ascending;
    nextFirst_ = -1;
    lastRowId_.clear();
    return true;
}

bool DocumentListSource::ForEachRow(const std::function<bool(const QStringList& cells)>& visit)
{
    QStringList params;
    db::Query q = db::QueryDatabase(kDb, SelectSql({}, &params), params);
    while (q.NextRow())
        if (!visit(cells_(RecordOf(q, query_.partnerColumn))))
            return false;
    if (!q.ok()) {
        error_ = q.error();
        return false;
    }
    return true;
}

} // namespace vendrana::workspace
