/*
 * Reads and writes customer and supplier rows. The lists, the name search and the choice-box
 * entries go through two readers that collect cells and then hand over the query outcome.
 * ReadPartner and ReadPartnerRecord fetch one partner by number. ProposeNextPartnerNumber reads
 * every key and applies the number rules in memory. InsertPartner runs, inside one transaction, a
 * check for a row made meanwhile, then the code check, then the insert. UpdatePartner hands the
 * typed values and the same code check to SaveShownRecord. CurrentPartnerValues turns the current
 * customer or supplier record into the column map that these writes take.
 */
#include "app/masterdata/partner_store.h"

#include "app/base/database_number.h"
#include "app/masterdata/current_records.h"
#include "app/shell/reference_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

// The list's columns after the key.
QStringList ListColumns(PartnerKind kind)
{
    // Customers list five columns and suppliers four. ReadPartnerRows reads as many cells as this
    // list holds, and both list queries select from the same list, so cells and SELECT stay
    // aligned.
    QStringList columns{PartnerKeyColumn(kind), QStringLiteral("Name1"), QStringLiteral("Name2"),
                        QStringLiteral("Ort")};
    if (kind == PartnerKind::Customer)
        columns << QStringLiteral("Strasse");
    return columns;
}

// A cell never spills a line break into the next one.
QString CellText(QString value)
{
    // Each CR and each LF becomes one blank, so "a\r\nb" shows as "a  b".
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

PartnerRows ReadPartnerRows(PartnerKind kind, const QString& sql, const db::Params& params)
{
    PartnerRows result;
    const QStringList columns = ListColumns(kind);
    db::Query q = db::QueryDatabase(kDb, sql, params);
    while (q.NextRow()) {
        QStringList cells;
        for (int c = 0; c < columns.size(); ++c)
            cells << CellText(q.ColumnText(c));
        result.rows.push_back(cells);
    }
    // Rows already read stay in the result; the query's outcome is handed over after the loop.
    db::TakeOutcome(q, result);
    return result;
}

ChoiceEntries ReadEntries(const QString& sql)
{
    ChoiceEntries result;
    db::Query q = db::QueryDatabase(kDb, sql);
    while (q.NextRow())
        result.entries << q.ColumnText(0);
    db::TakeOutcome(q, result);
    return result;
}

// "%" + text + "%" with the LIKE wildcards and the escape character escaped.
QString ContainsLikePattern(const QString& text)
{
    QString escaped;
    for (QChar c : text) {
        // Example: "50%_a\b" gives "%50\%\_a\\b%", matching the ESCAPE '\' in the search query.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}
} // namespace

int PartnerListLimit(PartnerKind kind)
{
    // Used as the LIMIT of the unfiltered list query only; the name search has no limit.
    return kind == PartnerKind::Customer ? 299 : 300;
}

PartnerRows ReadPartnerList(PartnerKind kind)
{
    const QString columns = ListColumns(kind).join(QStringLiteral(", "));
    // Customers come in row order; suppliers in text order of LiefNr, not by number value.
    const QString order = kind == PartnerKind::Customer ? QStringLiteral("rowid") : QStringLiteral("LiefNr");
    return ReadPartnerRows(kind,
                    QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
                        .arg(columns, PartnerTable(kind), order)
                        .arg(PartnerListLimit(kind)),
                    {});
}

PartnerRows SearchPartnersByName(PartnerKind kind, const QString& text)
{
    const QString columns = ListColumns(kind).join(QStringLiteral(", "));
    const QString pattern = ContainsLikePattern(text);
    // One pattern is bound three times, for Name1, Name2 and Ort; Strasse is not searched, even
    // for customers.
    return ReadPartnerRows(kind,
                    QStringLiteral("SELECT %1 FROM %2 WHERE Name1 LIKE ? ESCAPE '\\' OR Name2 LIKE ? ESCAPE '\\' "
                                   "OR Ort LIKE ? ESCAPE '\\' ORDER BY rowid")
                        .arg(columns, PartnerTable(kind)),
                    {pattern, pattern, pattern});
}

ChoiceEntries ReadPaymentTermKeys()
{
    return ReadEntries(QStringLiteral("SELECT ZK FROM Zahlungskonditionen ORDER BY rowid"));
}

ChoiceEntries ReadDeliveryTermKeys()
{
    return ReadEntries(QStringLiteral("SELECT LK FROM Lieferkonditionen ORDER BY rowid"));
}

ChoiceEntries ReadPriceListNames()
{
    // Each list once, in the order of its first row.
    return ReadEntries(
        QStringLiteral("SELECT Preisliste FROM Sonderpreislisten GROUP BY Preisliste ORDER BY MIN(rowid)"));
}

ChoiceEntries ReadSalespersonNames()
{
    // Only users whose VK column is the text '1' are offered.
    return ReadEntries(QStringLiteral("SELECT Name FROM Benutzer WHERE VK = '1' ORDER BY rowid"));
}

PartnerRead ReadPartner(PartnerKind kind, const QString& number, int connection)
{
    PartnerRead result;
    const QStringList& columns = PartnerColumns(kind);
    // With duplicate keys, the row inserted first is read.
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
                                        .arg(columns.join(QStringLiteral(", ")), PartnerTable(kind),
                                             PartnerKeyColumn(kind)),
                                    {number});
    if (q.NextRow()) {
        result.found = true;
        for (int c = 0; c < columns.size(); ++c)
            result.values[columns.at(c)] = q.ColumnText(c);
    }
    // A failed outcome clears found and values, so a read broken part way never counts as found.
    if (!db::TakeOutcome(q, result)) {
        result.found = false;
        result.values.clear();
    }
    return result;
}

PartnerValues CurrentPartnerValues(PartnerKind kind)
{
    if (kind == PartnerKind::Customer) {
        const CurrentCustomerRecord& c = CurrentCustomer;
        // Listed in PartnerColumns order: 20 values for customers, 17 for suppliers. A column
        // added there needs its value here at the same position.
        const QString values[] = {c.Kundennummer, c.Name1, c.Name2, c.Strasse, c.Land, c.PLZ, c.Ort,
                                  c.LKond, c.SonderPL, c.ZKond, c.Ansprechpartner, c.Mail, c.Tel, c.Fax,
                                  c.Rechnungsadresse, c.UID, c.MwstBerechnung, c.Vertreter, c.Web, c.Dokumente};
        PartnerValues result;
        const QStringList& columns = PartnerColumns(kind);
        for (int i = 0; i < columns.size(); ++i)
            result[columns.at(i)] = values[i];
        return result;
    }
    const CurrentSupplierRecord& s = CurrentSupplier;
    const QString values[] = {s.LiefNr, s.Name1, s.Name2, s.Strasse, s.Land, s.PLZ, s.Ort, s.LKond, s.ZKond,
                              s.Ansprechpartner, s.Mail, s.Tel, s.Fax, s.UID, s.MwstBerechnung, s.Web, s.Dokumente};
    PartnerValues result;
    const QStringList& columns = PartnerColumns(kind);
    for (int i = 0; i < columns.size(); ++i)
        result[columns.at(i)] = values[i];
    return result;
}

QString ProposeNextPartnerNumber(PartnerKind kind, bool* ok, int connection)
{
    QStringList numbers;
    // Every key is read, with no order; the highest is found in memory by digit value, independent
    // of how SQL would sort the text.
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT %1 FROM %2").arg(PartnerKeyColumn(kind), PartnerTable(kind)));
    while (q.NextRow())
        numbers << q.ColumnText(0);
    if (ok)
        *ok = q.ok();
    // On a failed read the proposal is empty, and *ok, when given, is false.
    if (!q.ok())
        return QString();
    return NextNumberAfter(HighestNumber(numbers));
}

namespace {
// The columns of the form that name rows of other tables (the terms, the
// price list, the salesperson) name stored rows, checked inside the save's
// transaction so that a code deleted meanwhile is found missing; a value the
// window showed as stored passes unchanged (it keeps what it shows). False
// with the column and value in `result` (CodeMissing) or a failed read.
bool CodesStored(PartnerKind kind, const PartnerValues& values, const RecordValues& shown, int connection,
                 PartnerWrite& result)
{
    const QString table = PartnerTable(kind);
    for (const auto& [column, value] : values) {
        const ReferenceRule* rule = ReferenceRuleOf(table, column);
        // Skipped: columns without a rule, rules whose roads do not include this table, and empty
        // values.
        if (!rule || !rule->roads.contains(table) || value.isEmpty())
            continue;
        const auto kept = shown.find(column);
        // A value shown by the window and left unchanged passes without a lookup, even if its row
        // is gone.
        if (kept != shown.end() && kept->second == value)
            continue;
        // A customer may be its own billing customer, also as it is made.
        const auto own = values.find(PartnerKeyColumn(kind));
        // A column whose rule targets this table may name the partner's own number; on insert that
        // row does not exist yet.
        if (QString::fromLatin1(rule->target) == table && own != values.end() && own->second == value)
            continue;
        QString error;
        if (FindReferencedRow(connection, *rule, value, &error))
            continue;
        result.error = error;
        // A lookup that found nothing and reported no error means the code is missing; a reported
        // error makes the save fail.
        result.outcome = error.isEmpty() ? PartnerWriteOutcome::CodeMissing : PartnerWriteOutcome::Failed;
        result.missingColumn = column;
        result.missingValue = value;
        return false;
    }
    return true;
}
} // namespace

PartnerWrite InsertPartner(PartnerKind kind, const PartnerValues& values, int connection)
{
    PartnerWrite result;
    const QStringList& columns = PartnerColumns(kind);
    const QString key = PartnerKeyColumn(kind);
    const auto keyValue = values.find(key);
    const QString number = keyValue == values.end() ? QString() : keyValue->second;

    QStringList marks;
    db::Params params;
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        const auto it = values.find(column);
        // A column absent from `values` is inserted as an empty string, and a missing key gives an
        // empty number.
        params << (it == values.end() ? QString() : it->second);
    }
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(PartnerTable(kind), columns.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", ")));
    result.sql = insertSql;

    // The body returns true only after the insert succeeded; every false path has set the outcome
    // first.
    const bool committed = db::RunInTransaction(connection, [&]() {
        // A row under the number (made meanwhile elsewhere, or there before):
        // nothing is made twice; the row as stored and the columns the user
        // filled otherwise go back to the window.
        const ShownRecordWrite made =
            RefuseRowMadeMeanwhile(connection, PartnerTable(kind), KeyOf(key, number), values);
        if (made.outcome == ShownRecordOutcome::Failed) {
            result.outcome = PartnerWriteOutcome::Failed;
            result.error = made.error;
            return false;
        }
        if (made.outcome == ShownRecordOutcome::Made) {
            result.outcome = PartnerWriteOutcome::NumberTaken;
            result.now = made.now;
            result.changed = made.changed;
            return false;
        }
        // With no shown values, every non-empty code is checked.
        if (!CodesStored(kind, values, {}, connection, result))
            return false;
        if (!db::ExecuteUpdate(connection, insertSql, params)) {
            result.outcome = PartnerWriteOutcome::Failed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        result.outcome = PartnerWriteOutcome::Done;
        return true;
    });
    // The body succeeded but the commit did not, so the outcome becomes Failed with the
    // connection's last error.
    if (!committed && result.outcome == PartnerWriteOutcome::Done) {
        result.outcome = PartnerWriteOutcome::Failed;
        result.error = db::LastDatabaseError(connection);
    }
    if (!committed && result.outcome == PartnerWriteOutcome::Failed && result.error.isEmpty())
        result.error = db::LastDatabaseError(connection);
    return result;
}

StoredRecordRead ReadPartnerRecord(PartnerKind kind, const QString& number, int connection)
{
    return ReadStoredRecord(connection, PartnerTable(kind), KeyOf(PartnerKeyColumn(kind), number), PartnerColumns(kind));
}

PartnerWrite UpdatePartner(PartnerKind kind, const ShownRecord& shown, const PartnerValues& values, int connection)
{
    PartnerWrite result;
    const QString key = PartnerKeyColumn(kind);
    const auto keyValue = values.find(key);
    const QString number = keyValue == values.end() ? QString() : keyValue->second;
    RecordValues typed;
    for (const QString& column : PartnerColumns(kind)) {
        // The key column is left out of the typed values; it only identifies the row through
        // KeyOf.
        if (column == key)
            continue;
        const auto it = values.find(column);
        typed[column] = it == values.end() ? QString() : it->second;
    }
    const ShownRecordWrite write =
        SaveShownRecord(connection, PartnerTable(kind), KeyOf(key, number), shown, typed,
                        [&] { return CodesStored(kind, values, shown.shown, connection, result); });
    // CodesStored sets missingColumn whenever it refuses, whether the code was missing or the read
    // failed; its outcome and error are returned as they are.
    if (!result.missingColumn.isEmpty())
        return result;
    result.sql = write.sql;
    result.now = write.now;
    result.changed = write.changed;
    result.clashing = write.clashing;
    // Each write outcome maps to one partner outcome; Made and Failed both report Failed with the
    // write's error.
    switch (write.outcome) {
    case ShownRecordOutcome::Written:
        result.outcome = PartnerWriteOutcome::Done;
        break;
    case ShownRecordOutcome::Clashing:
        result.outcome = PartnerWriteOutcome::Clashing;
        break;
    case ShownRecordOutcome::Gone:
        result.outcome = PartnerWriteOutcome::RowGone;
        break;
    case ShownRecordOutcome::Made: // an update never meets it
    case ShownRecordOutcome::Failed:
        result.outcome = PartnerWriteOutcome::Failed;
        result.error = write.error;
        break;
    }
    return result;
}

} // namespace vendrana::masterdata
