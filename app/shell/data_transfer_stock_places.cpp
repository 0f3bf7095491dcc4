// Imported storage places keep an article's whole stock on its places: the
// rest an import leaves unplaced goes to the article's preferred place, or
// to its first one.
#include "app/shell/data_transfer_store.h"

#include "app/base/keys.h"
#include "platform/db/database.h"
#include "platform/text/money.h"

#include <algorithm>
#include <vector>

namespace vendrana::transfer {

namespace db = platform::db;

namespace {

// The decimals of a stored figure ("23.00": 2), for a figure written beside it.
int DecimalsOf(const QString& figure)
{
    // Commas become points first, so "23,00" and "23.00" both give 2; surrounding blanks are
    // dropped before the point is searched.
    const QString text = figure.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Without a point the figure has 0 decimals; the count is capped at 10, so a figure with 14
    // digits after the point gives 10.
    return point < 0 ? 0 : static_cast<int>(std::min<qsizetype>(text.size() - point - 1, 10));
}

} // namespace

// Articles are handled one after another; a failed statement returns at once with `error` set,
// leaving places already updated for earlier articles to the caller's transaction.
bool PlaceUnplacedStock(int connection, const QStringList& articles, QStringList* notes, QString* error)
{
    for (const QString& article : articles) {
        QString stockText, minimum, preferred;
        bool found = false;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT Lagerstand, Mindestbestand, Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                {article});
            if (q.NextRow()) {
                found = true;
                stockText = q.ColumnText(0);
                minimum = q.ColumnText(1);
                preferred = q.ColumnText(2);
            }
            // Checked after the read, so a failing query returns its error instead of passing as
            // an article that is not there.
            if (!q.ok()) {
                *error = q.error();
                return false;
            }
        }
        // An article not found, or whose minimum stock is "kein Bestand", keeps no stock on places
        // and is skipped.
        if (!found || minimum == QLatin1String("kein Bestand"))
            continue;
        struct PlaceRow {
            QString rowid, name, stock;
        };
        std::vector<PlaceRow> rows;
        // Holds the sum of what all the article's places hold; the rowid order makes rows.front()
        // the first place stored.
        platform::Money placed;
        {
            db::Query q = db::QueryDatabase(
                connection,
                QStringLiteral("SELECT rowid, Lagerbezeichnung, Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? "
                               "ORDER BY rowid"),
                {article});
            while (q.NextRow()) {
                rows.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
                placed += platform::Money::ReadStored(rows.back().stock);
            }
            if (!q.ok()) {
                *error = q.error();
                return false;
            }
        }
        const platform::Money unplaced = platform::Money::ReadStored(stockText) - placed;
        // An article without places has nowhere to put the rest, and a zero rest needs no write.
        if (rows.empty() || unplaced.IsZero())
            continue;
        const auto preferredRow = std::find_if(rows.begin(), rows.end(),
                                               [&preferred](const PlaceRow& r) { return SameKey(r.name, preferred); });
        // A blank preferred place, or one that no place matches by SameKey, falls back to the
        // first place.
        const PlaceRow& target = preferred.trimmed().isEmpty() || preferredRow == rows.end() ? rows.front() : *preferredRow;
        // The place takes exactly what no place held: written with the
        // stock's decimals, and more where the sum holds more.
        const platform::Money after = platform::Money::ReadStored(target.stock) + unplaced;
        int decimals = DecimalsOf(stockText);
        // Stock "10.0" and one place holding "2.25" give a rest of 7.75 and a sum of 10: decimals
        // start at 1, and the rest needs 2, so "10.00" is written.
        while (decimals < 12 && !(after.HasAtMostDecimals(decimals) && unplaced.HasAtMostDecimals(decimals)))
            ++decimals;
        const QString now = after.ToText(decimals);
        // The rowid was read as text, so CAST turns it back into an integer for the comparison.
        if (!db::ExecuteUpdate(connection,
                               QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)"),
                               {now, target.rowid})) {
            *error = db::LastDatabaseError(connection);
            return false;
        }
        *notes << QStringLiteral("Lagerplatz ") + target.name + QStringLiteral(" von Artikel ") + article
                      + QStringLiteral(" hält jetzt ") + now + QStringLiteral(": er übernimmt ")
                      + unplaced.ToText(decimals)
                      + QStringLiteral(" des Lagerbestands, die kein Lagerplatz des Artikels hielt.");
    }
    // Also true when no article needed a change; `notes` then gains nothing.
    return true;
}

} // namespace vendrana::transfer
