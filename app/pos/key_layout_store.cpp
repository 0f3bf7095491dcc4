/*
 * Reads and writes the touch key layout in table `Tastenbelegung` through the platform database
 * helpers. Whole-layer writes (first layer, appended layer, deletion of an empty layer) each run
 * their reads and writes inside one RunInTransaction call, so a check and the write it allows
 * commit together. Per-key writes all go through UpdateEachKey, which requires every listed number
 * to change its row and rolls back the whole batch otherwise. Every result carries ok, error and
 * the statement with placeholders, so the caller can log or report it.
 */
#include "app/pos/key_layout_store.h"

#include "app/masterdata/search_dialogs.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"

namespace vendrana::pos {

namespace db = platform::db;

namespace {

// Only `Nummer` is set; the other columns of a new key row keep their table defaults.
const QString kInsertKey = QStringLiteral("INSERT INTO Tastenbelegung (Nummer) VALUES (?)");
// Both sides are cast to INTEGER, so a key row matches by numeric value and not by its text form.
const QString kKeyNumber = QStringLiteral("CAST(Nummer AS INTEGER) = CAST(? AS INTEGER)");
// Inclusive at both ends; the parameters are the first and last number of the layer, in that
// order.
const QString kLayerRange =
    QStringLiteral("CAST(Nummer AS INTEGER) >= CAST(? AS INTEGER) AND CAST(Nummer AS INTEGER) <= CAST(? AS INTEGER)");

KeyWrite Failure(const QString& error, const QString& sql = {})
{
    return {false, error, sql};
}

// Inserts the rows first..last; false on the first failure (the caller rolls back).
bool InsertLayer(const LayerNumbers& numbers, const LayerProgress& progress, int connection)
{
    // The progress step counts from 1 within the layer: for first 26, the insert of 30 reports
    // step 5.
    for (int n = numbers.first; n <= numbers.last; ++n) {
        // Stops at the first failed insert without reporting progress for it; rows already
        // inserted stay only until the caller's transaction rolls back.
        if (!db::ExecuteUpdate(connection, kInsertKey, {QString::number(n)}))
            return false;
        // An empty std::function is skipped rather than called.
        if (progress)
            progress(n - numbers.first + 1);
    }
    return true;
}

// Runs `update` once per number inside one transaction; every number must
// change its row.
KeyWrite UpdateEachKey(const QString& sql, const std::vector<int>& numbers, const db::Params& values, int connection)
{
    // Captured inside the transaction while the failing update's error is still the connection's
    // last one.
    QString error;
    const bool committed = db::RunInTransaction(connection, [&] {
        for (int number : numbers) {
            // Each number gets a fresh copy of the SET values with the number appended last, which
            // fills the WHERE placeholder of kKeyNumber.
            db::Params params = values;
            params << QString::number(number);
            // Anything but Changed fails the batch, including a row that is gone; returning false
            // keeps the transaction from committing any earlier update.
            if (db::ExecuteUpdateOfOneRow(connection, sql, params) != db::RowUpdate::Changed) {
                error = db::LastDatabaseError(connection);
                return false;
            }
        }
        return true;
    });
    if (committed)
        return {true, QString(), sql};
    // With no captured error the failure came from the transaction itself (begin or commit), so
    // the connection's last error is reported.
    return Failure(error.isEmpty() ? db::LastDatabaseError(connection) : error, sql);
}

} // namespace

KeyLayersRead ReadKeyLayers(int connection)
{
    KeyLayersRead read;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT COUNT(*), IFNULL(MAX(CAST(Nummer AS INTEGER)), 0) FROM Tastenbelegung"));
    if (q.NextRow()) {
        read.count = q.ColumnText(0).toInt();
        read.highest = q.ColumnText(1).toInt();
    }
    // When the outcome is a failure both numbers are reset, so a caller never acts on values from
    // a failed read.
    if (!db::TakeOutcome(q, read)) {
        read.count = 0;
        read.highest = 0;
    }
    return read;
}

FirstLayerWrite CreateFirstKeyLayer(const LayerProgress& progress, int connection)
{
    FirstLayerWrite write;
    // Set before the transaction so the statement is logged or reported on either path.
    write.sql = kInsertKey;
    const bool committed = db::RunInTransaction(connection, [&] {
        // Counted inside the same transaction as the inserts, so the emptiness check and the
        // insert commit together.
        const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Tastenbelegung"));
        if (!count.ok) {
            write.ok = false;
            write.error = count.error;
            return false;
        }
        // A table that already has rows commits with nothing written and `created` left false.
        if (count.count > 0)
            return true;
        // LayerAt(0) is the first layer.
        write.created = db::TakeOutcome(InsertLayer(LayerAt(0), progress, connection), connection, write);
        return write.created;
    });
    // A failed commit clears `created` even though every insert succeeded inside the transaction.
    if (!db::TakeCommit(committed, connection, write))
        write.created = false;
    return write;
}

LayerWrite AppendKeyLayer(const LayerProgress& progress, int connection)
{
    LayerWrite write;
    write.sql = kInsertKey;
    const bool committed = db::RunInTransaction(connection, [&] {
        bool ok = true;
        // An empty table yields "0"; `ok` tells a failed query apart from that default.
        const QString highest = db::QueryValue(
            connection, QStringLiteral("SELECT IFNULL(MAX(CAST(Nummer AS INTEGER)), 0) FROM Tastenbelegung"), {},
            QStringLiteral("0"), &ok);
        if (!db::TakeOutcome(ok, connection, write))
            return false;
        // The new layer's numbers are derived from the highest number found inside this
        // transaction.
        write.numbers = NewLayerNumbers(highest.toInt());
        return db::TakeOutcome(InsertLayer(write.numbers, progress, connection), connection, write);
    });
    db::TakeCommit(committed, connection, write);
    return write;
}

LayerDeleteWrite DeleteEmptyKeyLayer(int offset, int connection)
{
    LayerDeleteWrite write;
    const LayerNumbers layer = LayerAt(offset);
    // Shared by the emptiness count and the delete, so both see the same range.
    const db::Params range{QString::number(layer.first), QString::number(layer.last)};
    write.sql = QStringLiteral("DELETE FROM Tastenbelegung WHERE ") + kLayerRange;
    QString error;
    const bool committed = db::RunInTransaction(connection, [&] {
        // A NULL `Artikelnummer` counts as empty, so only keys holding an article block the
        // deletion.
        const db::CountRead assigned = db::CountRows(
            connection,
            QStringLiteral("SELECT COUNT(*) FROM Tastenbelegung WHERE ") + kLayerRange
                + QStringLiteral(" AND IFNULL(Artikelnummer, '') <> ''"),
            range);
        if (!assigned.ok) {
            error = assigned.error;
            return false;
        }
        // Returning false rolls back with nothing deleted; the NotEmpty result marks why.
        if (assigned.count > 0) {
            write.result = LayerDeletion::NotEmpty;
            return false;
        }
        if (!db::ExecuteUpdate(connection, write.sql, range)) {
            error = db::LastDatabaseError(connection);
            return false;
        }
        // Read right after the delete, before the commit can run other statements.
        write.deleted = db::ChangedRows(connection);
        return true;
    });
    if (committed) {
        write.ok = true;
        write.result = LayerDeletion::Deleted;
        return write;
    }
    write.ok = false;
    write.deleted = 0;
    // NotEmpty keeps its result and gets no error text; every other failure becomes Failed with
    // the captured or last error.
    if (write.result != LayerDeletion::NotEmpty) {
        write.result = LayerDeletion::Failed;
        write.error = error.isEmpty() ? db::LastDatabaseError(connection) : error;
    }
    return write;
}

KeyWrite AssignKeyArticle(int number, const QString& articleNo, const QString& caption, int connection)
{
    // The values bind in SET order, article number then caption, and the key number comes last.
    return UpdateEachKey(QStringLiteral("UPDATE Tastenbelegung SET Artikelnummer = ?, Kurzbezeichnung = ? WHERE ")
                             + kKeyNumber,
                         {number}, {articleNo, caption}, connection);
}

KeyWrite StoreKeyCaption(int number, const QString& caption, int connection)
{
    return UpdateEachKey(QStringLiteral("UPDATE Tastenbelegung SET Kurzbezeichnung = ? WHERE ") + kKeyNumber, {number},
                         {caption}, connection);
}

KeyWrite StoreKeyColours(const std::vector<int>& numbers, int textColour, int backColour, int connection)
{
    // The values bind as background then text colour, matching `Farbe` then `Schriftfarbe`, the
    // reverse of the parameter order.
    return UpdateEachKey(QStringLiteral("UPDATE Tastenbelegung SET Farbe = ?, Schriftfarbe = ? WHERE ") + kKeyNumber,
                         numbers, {ColourText(backColour), ColourText(textColour)}, connection);
}

KeyWrite ClearKeys(const std::vector<int>& numbers, int connection)
{
    // No SET values are bound; only each key number, and every listed row must exist.
    return UpdateEachKey(QStringLiteral("UPDATE Tastenbelegung SET Artikelnummer = '', Kurzbezeichnung = '', "
                                        "Farbe = '', Schriftfarbe = '' WHERE ")
                             + kKeyNumber,
                         numbers, {}, connection);
}

KeyWrite StreamLayoutArticles(const QString& text, const std::function<void(const QString&, const QString&)>& row,
                              int connection)
{
    // A NULL article number counts as empty and is kept; only numbers beginning with '*' are left
    // out.
    const QString variantsLeftOut = QStringLiteral("substr(IFNULL(Artikelnummer, ''), 1, 1) <> '*'");
    // An empty text runs without LIKE and lists every non-variant article.
    db::Query q = text.isEmpty()
                      ? db::QueryDatabase(connection,
                                          QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung FROM Artikel WHERE ")
                                              + variantsLeftOut)
                      : db::QueryDatabase(connection,
                                          QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung FROM Artikel "
                                                         "WHERE Artikelbezeichnung LIKE ? ESCAPE '\\' AND ")
                                              + variantsLeftOut,
                                          {masterdata::ContainsPattern(text)});
    // Each row reaches the callback as it is read, so a failure partway leaves the earlier rows
    // delivered.
    while (q.NextRow())
        row(q.ColumnText(0), q.ColumnText(1));
    // Checked after the loop, since the query's error shows only once reading stops.
    if (!q.ok())
        return Failure(q.error());
    // A read writes nothing, so the statement is empty on success.
    return {true, QString(), QString()};
}

} // namespace vendrana::pos
