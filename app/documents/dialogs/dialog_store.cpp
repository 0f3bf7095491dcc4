/*
 * Database reads and writes for the document dialogs, all on kDb. A head update that is given the
 * fingerprint of the head a dialog shows goes through UpdateShownHead. In one transaction, it
 * checks that the head is still that one, writes one row and reads back the new fingerprint for
 * the caller to keep. SaveVariant stores typed attribute values and the variant article in one
 * transaction, and the variant follows the base article's stock keeping. ApplyCalculation writes
 * the confirmed prices into the positions, retotals the head and rereads everything in one
 * transaction, and clears its results when that transaction does not commit.
 */
#include "app/documents/dialogs/dialog_store.h"

#include "app/base/database_number.h"
#include "app/base/keys.h"
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_rules.h"
#include "app/shell/stock_keeping_start.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <algorithm>

namespace vendrana::documents {

namespace db = platform::db;

namespace {

// A one-row update: a statement that ran but changed nothing is a failure.
DialogWrite UpdateOneRow(const QString& sql, const db::Params& params)
{
    DialogWrite write;
    write.sql = sql;
    db::TakeOutcome(db::ExecuteUpdateOfOneRow(kDb, sql, params), kDb, write);
    return write;
}

// The update of one head row, written only while the head under `number`
// is the one the window shows (CheckShownHead); one transaction.
DialogWrite UpdateShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                            const QString& sql, const db::Params& params)
{
    // Without a fingerprint there is no check and no transaction here, and write.head stays empty,
    // so the caller's shown head is not replaced.
    if (!shown)
        return UpdateOneRow(sql, params);
    DialogWrite write;
    write.sql = sql;
    // A false from the lambda ends the transaction without a commit, so a refused check or a
    // failed update leaves the head as it was.
    const bool committed = db::RunInTransaction(kDb, [&] {
        switch (MayWriteShownHead(kind, number, shown, &write.error, kDb)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            write.headChanged = true;
            return false;
        case ShownHeadWrite::Gone:
            write.headGone = true;
            return false;
        case ShownHeadWrite::ReadFailed:
            return false;
        }
        // This is reached only after MayWriteShownHead allowed the write, so replacing the whole
        // record loses no headChanged or headGone flag.
        write = UpdateOneRow(sql, params);
        if (!write.ok)
            return false;
        // The fingerprint is read inside the same transaction, so it describes the head this
        // update produced.
        const FingerprintRead written = ReadHeadFingerprint(kind, number, kDb);
        if (!written.ok) {
            write.ok = false;
            write.error = written.error;
            return false;
        }
        write.head = written.fingerprint;
        return true;
    });
    // ok follows the commit, not just the update. A failed commit with no recorded error takes the
    // database's last error.
    write.ok = committed;
    if (!committed && write.error.isEmpty())
        write.error = db::LastDatabaseError(kDb);
    return write;
}

// The column and table names are formatted into the statement and only the number is bound, so
// callers pass fixed column names. When no row is found, the value stays empty.
TextRead ReadHeadColumn(DocumentKind kind, const QString& number, const QString& column)
{
    TextRead read;
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT %1 FROM %2 WHERE BelegNr = ? LIMIT 1").arg(column, KindInfo(kind).HeadTable()),
        {number});
    if (q.NextRow())
        read.value = q.ColumnText(column);
    db::TakeOutcome(q, read);
    return read;
}
} // namespace

// ---------------------------------------------------------------------------

TextRead ReadDeliveryAddress(DocumentKind kind, const QString& number)
{
    return ReadHeadColumn(kind, number, QStringLiteral("Lieferadresse"));
}

CustomerAddressRead ReadCustomerAddress(const QString& customerNo)
{
    CustomerAddressRead read;
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Kundennummer, Name1, Name2, Strasse, Land, PLZ, Ort FROM Kunden WHERE Kundennummer = ?"),
        {customerNo});
    // Only a row whose number is exactly the typed text sets found; any other row the query
    // returns is skipped.
    while (q.NextRow()) {
        if (q.ColumnText(0) != customerNo)
            continue;
        read.found = true;
        read.Name1 = q.ColumnText(QStringLiteral("Name1"));
        read.Name2 = q.ColumnText(QStringLiteral("Name2"));
        read.Strasse = q.ColumnText(QStringLiteral("Strasse"));
        read.Land = q.ColumnText(QStringLiteral("Land"));
        read.PLZ = q.ColumnText(QStringLiteral("PLZ"));
        read.Ort = q.ColumnText(QStringLiteral("Ort"));
        break;
    }
    db::TakeOutcome(q, read);
    return read;
}

DialogWrite SaveDeliveryAddress(DocumentKind kind, const QString& number, const QString& address,
                                const std::optional<HeadFingerprint>& shown)
{
    return UpdateShownHead(
        kind, number, shown,
        QStringLiteral("UPDATE %1 SET Lieferadresse = ? WHERE BelegNr = ?").arg(KindInfo(kind).HeadTable()),
        {address, number});
}

// ---------------------------------------------------------------------------

DocumentTextsRead ReadDocumentTexts(DocumentKind kind, const QString& number)
{
    // No head row leaves both texts empty.
    DocumentTextsRead read;
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Kopftext, Fusstext FROM %1 WHERE BelegNr = ? LIMIT 1").arg(KindInfo(kind).HeadTable()),
        {number});
    if (q.NextRow()) {
        read.head = q.ColumnText(QStringLiteral("Kopftext"));
        read.foot = q.ColumnText(QStringLiteral("Fusstext"));
    }
    db::TakeOutcome(q, read);
    return read;
}

// The key is FormName's fixed word. Text1 is the default head text and Text2 the default foot
// text.
DocumentTextsRead ReadFormTexts(const QString& formName)
{
    DocumentTextsRead read;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Text1, Text2 FROM Texte WHERE Formulartyp = ? LIMIT 1"),
                                    {formName});
    if (q.NextRow()) {
        read.head = q.ColumnText(QStringLiteral("Text1"));
        read.foot = q.ColumnText(QStringLiteral("Text2"));
    }
    db::TakeOutcome(q, read);
    return read;
}

DialogWrite SaveDocumentTexts(DocumentKind kind, const QString& number, const QString& head, const QString& foot,
                              const std::optional<HeadFingerprint>& shown)
{
    return UpdateShownHead(
        kind, number, shown,
        QStringLiteral("UPDATE %1 SET Kopftext = ?, Fusstext = ? WHERE BelegNr = ?").arg(KindInfo(kind).HeadTable()),
        {head, foot, number});
}

// ---------------------------------------------------------------------------

TextListRead ReadAttributeValues(const QString& name)
{
    // Empty values are left out of the list; the rest come in the order the database returns them.
    TextListRead read;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Attribut, Wert FROM Artikelattribute WHERE Attribut = ?"),
                                    {name});
    while (q.NextRow()) {
        const QString value = q.ColumnText(QStringLiteral("Wert"));
        if (!value.isEmpty())
            read.values << value;
    }
    db::TakeOutcome(q, read);
    return read;
}

namespace {

// A stored variant follows its base article's stock keeping: it ends
// ("kein Bestand") only while the variant holds no stock, reserved or
// ordered quantity (as the article window ends it), and starts again with
// an empty minimum. False when a statement failed.
bool FollowBaseStockKeeping(const QString& variant, bool baseKeepsNoStock)
{
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Mindestbestand, Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
        {variant});
    // If the variant has no row, there is nothing to follow, and the result is whether the query
    // itself succeeded.
    if (!q.NextRow())
        return q.ok();
    const bool keepsNoStock = q.ColumnText(0) == QLatin1String(NoStockKeeping);
    const bool holdsFigures = !platform::Money::ReadStored(q.ColumnText(1)).IsZero()
                              || !platform::Money::ReadStored(q.ColumnText(2)).IsZero()
                              || !platform::Money::ReadStored(q.ColumnText(3)).IsZero();
    // Example: the base keeps no stock, and the variant keeps stock with a Lagerstand of 3. The
    // function returns true without a write, and the variant keeps its stock keeping.
    if (keepsNoStock == baseKeepsNoStock || (baseKeepsNoStock && holdsFigures))
        return true;
    QString error;
    // When stock keeping starts again, WriteOffUnmovedBookings runs first; if it fails, the
    // minimum is not touched.
    if (!baseKeepsNoStock && !WriteOffUnmovedBookings(kDb, variant, &error))
        return false;
    // True only when exactly one row changed.
    return db::ExecuteUpdateOfOneRow(kDb, QStringLiteral("UPDATE Artikel SET Mindestbestand = ? WHERE Artikelnummer = ?"),
                                     {baseKeepsNoStock ? QString::fromLatin1(NoStockKeeping) : QString(), variant})
           == db::RowUpdate::Changed;
}

} // namespace

VariantWrite SaveVariant(const VariantSave& save)
{
    VariantWrite write;
    // Records the failed step, its statement and the database's last error, and returns false so
    // the transaction is not committed.
    const auto fail = [&write](VariantStep step, const QString& sql) {
        write.failedStep = step;
        write.sql = sql;
        write.error = db::LastDatabaseError(kDb);
        return false;
    };
    const bool committed = db::RunInTransaction(kDb, [&] {
        // A value is a key: one stored by the key rule ("Rot", "rot ") is
        // the value typed, never a second row of it.
        const QString findValue = QStringLiteral("SELECT 1 FROM Artikelattribute WHERE Attribut = ? AND ")
                                  + db::SameKeySql(QStringLiteral("Wert")) + QStringLiteral(" LIMIT 1");
        const QString insertValue = QStringLiteral("INSERT INTO Artikelattribute (Attribut, Wert) VALUES (?, ?)");
        // Only non-empty keys are stored. The lookup uses SameKeySql, so a value already stored
        // under the same key is reused instead of inserted again.
        for (size_t k = 0; k < 3; ++k) {
            const QString value = TypedKey(save.values[k]);
            if (value.isEmpty())
                continue;
            bool ok = true;
            const QString known = db::QueryValue(kDb, findValue, {save.names[k], value}, QString(), &ok);
            if (!ok)
                return fail(VariantStep::ValueInsert, findValue);
            if (known.isEmpty() && !db::ExecuteUpdate(kDb, insertValue, {save.names[k], value}))
                return fail(VariantStep::ValueInsert, insertValue);
        }

        bool ok = true;
        const QString stored = db::QueryValue(
            kDb, QStringLiteral("SELECT Artikelnummer FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
            {save.variantNumber}, QString(), &ok);
        // The variant counts as existing only when the lookup succeeded and returned exactly the
        // non-empty variant number.
        write.existed = ok && stored == save.variantNumber && !stored.isEmpty();
        // A variant keeps stock as its base article does: the base's "kein
        // Bestand", read as stored now, is the variant's too.
        const QString noStock = QString::fromLatin1(NoStockKeeping);
        const bool baseKeepsNoStock =
            db::QueryValue(kDb, QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                           {save.baseNumber}, QString(), &ok)
            == noStock;
        if (!ok)
            return fail(write.existed ? VariantStep::VariantUpdate : VariantStep::VariantInsert, QString());
        if (!write.existed) {
            // A new variant gets the base's no-stock marker in Mindestbestand only when the base
            // keeps no stock. Its Lagerstand, Reserviert and Bestellt are not read back and stay
            // empty in the result.
            const QString insert =
                baseKeepsNoStock ? QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK, "
                                                  "Mindestbestand) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                 : QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK) "
                                                  "VALUES (?, ?, ?, ?, ?, ?)");
            db::Params values{save.variantNumber, save.description, save.ArtWG, save.VK, save.ME, save.EK};
            if (baseKeepsNoStock)
                values << noStock;
            if (!db::ExecuteUpdate(kDb, insert, values))
                return fail(VariantStep::VariantInsert, insert);
            write.sql = insert;
            return true;
        }
        // When the variant number equals the base number (all values empty), the base article is
        // neither updated nor made to follow its own stock keeping.
        if (save.variantNumber != save.baseNumber && !FollowBaseStockKeeping(save.variantNumber, baseKeepsNoStock))
            return fail(VariantStep::VariantUpdate, QStringLiteral("UPDATE Artikel SET Mindestbestand"));
        if (save.variantNumber != save.baseNumber) {
            const QString update = QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = ?, ArtWG = ?, VK = ?, ME = ?, "
                                                  "EK = ? WHERE Artikelnummer = ?");
            // Any result other than exactly one changed row counts as a failure.
            if (db::ExecuteUpdateOfOneRow(kDb, update,
                                          {save.description, save.ArtWG, save.VK, save.ME, save.EK, save.variantNumber})
                != db::RowUpdate::Changed)
                return fail(VariantStep::VariantUpdate, update);
            write.sql = update;
        }
        // The stored stock figures of an existing variant are returned to the caller.
        db::Query q = db::QueryDatabase(
            kDb, QStringLiteral("SELECT Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
            {save.variantNumber});
        if (q.NextRow()) {
            write.Lagerstand = q.ColumnText(QStringLiteral("Lagerstand"));
            write.Reserviert = q.ColumnText(QStringLiteral("Reserviert"));
            write.Bestellt = q.ColumnText(QStringLiteral("Bestellt"));
        }
        return true;
    });
    write.ok = committed;
    if (!committed && write.failedStep == VariantStep::None) {
        // The commit itself failed.
        write.failedStep = write.existed ? VariantStep::VariantUpdate : VariantStep::VariantInsert;
        write.error = db::LastDatabaseError(kDb);
    }
    return write;
}

// ---------------------------------------------------------------------------

TextRead ReadCurrency()
{
    TextRead read;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Waehrung FROM Einstellungen LIMIT 1"));
    if (q.NextRow())
        read.value = q.ColumnText(QStringLiteral("Waehrung"));
    db::TakeOutcome(q, read);
    return read;
}

TextRead ReadHeadDate(DocumentKind kind, const QString& number)
{
    return ReadHeadColumn(kind, number, QStringLiteral("Datum"));
}

CalculationWrite ApplyCalculation(DocumentKind kind, const QString& number, const std::vector<CalcChange>& changes,
                                  int qtyDecimals, int amountDecimals, const std::optional<HeadFingerprint>& shown)
{
    CalculationWrite write;
    const auto fail = [&write](CalcStep step, const QString& error, const QString& sql = {}) {
        write.failedStep = step;
        write.error = error;
        write.sql = sql;
        return false;
    };
    const bool committed = db::RunInTransaction(kDb, [&] {
        QString headError;
        switch (MayWriteShownHead(kind, number, shown, &headError, kDb)) {
        case ShownHeadWrite::Write:
            break;
        case ShownHeadWrite::Changed:
            write.headChanged = true;
            return fail(CalcStep::HeadChanged, QString());
        case ShownHeadWrite::Gone:
            write.headGone = true;
            return fail(CalcStep::HeadGone, headError);
        case ShownHeadWrite::ReadFailed:
            return fail(CalcStep::Read, headError);
        }
        // The positions are read once before any update. Each change is matched by PosNr against
        // that read, and a PosNr not found fails the whole transaction.
        const PositionRowsRead before = ReadDocumentPositions(kind, number);
        if (!before.ok)
            return fail(CalcStep::Read, before.error);
        const QString update = QStringLiteral("UPDATE %1 SET Preis = ?, Rabatt = ?, EK = ?, Gesamt = ?, Mwst_Betrag = ?, "
                                              "Brutto = ? WHERE BelegNr = ? AND PosNr = ?")
                                   .arg(KindInfo(kind).PositionTable());
        for (const CalcChange& change : changes) {
            // Set before each change so that any failure names its position; it is cleared once
            // every change is written.
            write.failedPosNr = change.posNr;
            const auto stored = std::find_if(before.rows.begin(), before.rows.end(),
                                             [&](const DocumentPosition& p) { return p.PosNr == change.posNr; });
            if (stored == before.rows.end())
                return fail(CalcStep::Position, QString::fromLatin1(db::kNoRowChanged), update);
            // Only price and discount come from the change. Menge, Rabatt2 and Mwst are the stored
            // row's, so the amounts are recomputed on the stored quantity and VAT rate.
            const PositionFigures figures{change.price, stored->Menge, change.discount, stored->Rabatt2, stored->Mwst};
            const PositionAmounts amounts = ComputeStoredPositionAmounts(figures, qtyDecimals, amountDecimals);
            if (const std::optional<QString> refusal = PositionFiguresError(figures, amounts)) {
                write.failedPosNr = change.posNr;
                return fail(CalcStep::Refused, *refusal);
            }
            // The cost is written as text rounded to amountDecimals, separately from the amounts
            // computed for the position.
            const QString cost = CalcNumber(change.cost).ToText(amountDecimals);
            if (db::ExecuteUpdateOfOneRow(kDb, update,
                                          {amounts.Preis, amounts.Rabatt, cost, amounts.Gesamt, amounts.Mwst_Betrag,
                                           amounts.Brutto, number, change.posNr})
                != db::RowUpdate::Changed)
                return fail(CalcStep::Position, db::LastDatabaseError(kDb), update);
            write.sql = update;
        }
        write.failedPosNr.clear();
        const auto keepWrittenHead = [&] {
            const FingerprintRead written = ReadHeadFingerprint(kind, number, kDb);
            if (!written.ok)
                return fail(CalcStep::Read, written.error);
            write.head = written.fingerprint;
            return true;
        };
        if (before.rows.empty())
            return keepWrittenHead(); // nothing to total: the head keeps its figures
        const RetotalResult totals = RetotalDocument(kind, number, amountDecimals);
        // A total out of range is a refusal, not a head failure, so it is reported as
        // CalcStep::Refused.
        if (totals.outcome == RetotalOutcome::TotalOutOfRange)
            return fail(CalcStep::Refused, totals.error);
        if (!totals.ok())
            return fail(CalcStep::Head, totals.error);
        write.Betrag = totals.totals.Betrag;
        write.Inklusive = totals.totals.Inklusive;
        write.reopenedWithOpen = totals.reopenedWithOpen;
        write.overSettledBy = totals.overSettledBy;
        write.headWritten = true;
        // The positions are reread after the retotal, so the caller receives the stored texts, not
        // the computed ones.
        const PositionRowsRead after = ReadDocumentPositions(kind, number);
        if (!after.ok)
            return fail(CalcStep::Read, after.error);
        write.positions = after.rows;
        // The fingerprint is read last, after the retotal has written the head, so the caller's
        // shown head matches the stored one.
        return keepWrittenHead();
    });
    write.ok = committed;
    // When nothing was committed, the results are cleared so the caller never shows figures that
    // were not stored. A failure with no step recorded means the commit itself failed, and fail is
    // called here only to fill in the fields.
    if (!committed) {
        write.positions.clear();
        write.headWritten = false;
        write.head.reset();
        if (write.failedStep == CalcStep::None)
            fail(CalcStep::Head, db::LastDatabaseError(kDb));
    }
    return write;
}

} // namespace vendrana::documents
