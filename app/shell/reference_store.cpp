/*
 * Runs lookups on the caller's connection, so they read inside its open transaction.
 * FindReferencedRow builds its statement from a ReferenceRule, ArticleHoldingEan looks for an
 * article that already holds an EAN, and EanHeldText words the refusal for that clash.
 * ArticleHoldsStock checks an article and its variants for any stock figure other than zero. Each
 * read reports a failure with the query's own error, or the connection's last error when the query
 * gives none.
 */
#include "app/shell/reference_store.h"

#include "app/base/keys.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "platform/text/money.h"

namespace vendrana {

namespace db = platform::db;

namespace {
// Puts the name in double quotes so SQL reads it as a column or table name.
QString QuotedName(const char* name)
{
    return QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
}
} // namespace

std::optional<QString> FindReferencedRow(int connection, const ReferenceRule& rule, const QString& value,
                                         QString* error)
{
    const QString key = QuotedName(rule.targetColumn);
    QString sql = QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") + QuotedName(rule.target)
                  + QStringLiteral(" WHERE ") + (rule.upperCased ? key + QStringLiteral(" = ?") : db::SameKeySql(key));
    db::Params params{value};
    // A condition that is an empty string adds nothing. Any other condition is appended as
    // written, with no parameters bound.
    if (*rule.condition)
        sql += QStringLiteral(" AND ") + QString::fromLatin1(rule.condition);
    if (!rule.upperCased) {
        // `key <> ?` is 0 for the row spelt exactly as `value`, so that row sorts first. For
        // example, "abc" matching both "ABC" and "abc" returns "abc". Among the others, rowid
        // picks the oldest.
        sql += QStringLiteral(" ORDER BY ") + key + QStringLiteral(" <> ?, rowid");
        params << value;
    }
    sql += QStringLiteral(" LIMIT 1");
    db::Query q = db::QueryDatabase(connection, sql, params);
    std::optional<QString> found;
    if (q.NextRow())
        found = q.ColumnText(0);
    // The result is checked only after stepping, so a failure met during the step is caught too.
    // `error` is written without a null check, so callers must pass one.
    if (!q.ok()) {
        *error = q.error().isEmpty() ? db::LastDatabaseError(connection) : q.error();
        return std::nullopt;
    }
    return found;
}

std::optional<QString> ArticleHoldingEan(int connection, const QString& ean, const QString& exceptNumber,
                                         QString* error)
{
    // An empty EAN returns before any query, and `error` is left untouched.
    if (ean.isEmpty())
        return std::nullopt;
    // Another article's number is no EAN either: a scan of it would find
    // that article by its number.
    db::Query query = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT Artikelnummer FROM Artikel WHERE (EAN = ? OR Artikelnummer = ?) AND Artikelnummer <> ? "
                       "ORDER BY Artikelnummer = ? DESC, rowid LIMIT 1"),
        {ean, UpperKey(ean), exceptNumber, UpperKey(ean)});
    const bool found = query.NextRow();
    const QString holder = found ? query.ColumnText(0) : QString();
    if (!query.ok()) {
        if (error)
            *error = query.error().isEmpty() ? db::LastDatabaseError(connection) : query.error();
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    return holder;
}

QString EanHeldText(const QString& ean, const QString& holder)
{
    // The query ranks an article whose number equals the upper-cased EAN first, so this comparison
    // picks the "is the number of" wording.
    const QString held = UpperKey(ean) == holder
                             ? QStringLiteral("\u201C ist die Artikelnummer des Artikels ") + holder + QLatin1Char('.')
                             : QStringLiteral("\u201C ist bereits dem Artikel ") + holder + QStringLiteral(" zugeordnet.");
    return QStringLiteral("Die EAN-Nummer \u201E") + ean + held
           + QStringLiteral("\n\rEine EAN-Nummer kann nur einem Artikel gehören, sonst findet die Kasse "
                            "beim Scannen nur einen der Artikel.");
}

bool ArticleHoldsStock(int connection, const QString& number, QString* error)
{
    // The article and its variants ("*A2*ROT**": the base's number between
    // the first two of the four stars a variant adds), which keep stock as
    // it does.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ? "
                       "OR (substr(Artikelnummer, 1, length(?) + 2) = '*' || ? || '*' "
                       "AND length(Artikelnummer) - length(replace(Artikelnummer, '*', '')) "
                       "= 4 + length(?) - length(replace(?, '*', '')))"),
        {number, number, number, number, number});
    bool held = false;
    // Rows stop being read at the first nonzero figure. For "A2", a variant must begin with "*A2*"
    // and hold 4 + 0 stars, so "*A2*ROT**" qualifies.
    while (!held && q.NextRow())
        for (int c = 0; c < 3; ++c)
            held = held || !platform::Money::ReadStored(q.ColumnText(c)).IsZero();
    if (!q.ok()) {
        if (error)
            *error = q.error().isEmpty() ? db::LastDatabaseError(connection) : q.error();
        return false;
    }
    return held;
}

} // namespace vendrana
