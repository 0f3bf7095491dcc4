/*
 * Carries out the bill-of-materials reads and writes against the connection kDb. SaveBom and
 * DeleteBomComponent each do their work inside db::RunInTransaction, and the lambda's false return
 * leaves nothing stored. Each write reports its result in a BomWrite in one of two ways. A refusal
 * means the data broke a rule. A failed step, with the database error and the statement, means a
 * database fault. WriteEntry does the checks and the single insert or update for SaveBom's entry.
 * After the transaction, both write functions fill in a failed step themselves only when the
 * lambda set neither a refusal nor a step.
 */
#include "app/masterdata/bill_of_materials_store.h"

#include "app/base/database_number.h"
#include "app/shell/bill_of_materials_rule.h"
#include "app/shell/shown_record.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QRegularExpression>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

// Records a database fault: the step, the connection's last error and the statement (empty for a
// check query). It returns false so callers can return its result straight out of the transaction
// lambda.
bool Fail(BomWrite& write, BomStep step, const QString& sql)
{
    write.failedStep = step;
    write.error = db::LastDatabaseError(kDb);
    write.sql = sql;
    return false;
}

// Runs inside SaveBom's transaction and returns false with either a refusal or a failed step
// filled in. An add first checks that the article exists. CheckBomComponent then applies the
// component rules. Last comes the insert, or the quantity update for a change.
bool WriteEntry(const QString& setNumber, const BomEntry& entry, BomWrite& write)
{
    const bool adding = entry.mode == BomEntryMode::Add;
    // Only a stored article becomes a component (a number typed and left
    // when the search was closed is none).
    if (adding && entry.number != setNumber) {
        // Reached only for an add of another number. The set's own number is left to
        // CheckBomComponent, so it is refused as OwnComponent and not as UnknownArticle.
        bool ok = true;
        const QString known = db::QueryValue(
            kDb, QStringLiteral("SELECT 1 FROM Artikel WHERE Artikelnummer = ? LIMIT 1"), {entry.number}, QString(), &ok);
        if (!ok)
            return Fail(write, BomStep::Entry, QString());
        // A query that ran but found no row yields the default empty text, so the article is
        // unknown.
        if (known.isEmpty()) {
            write.refusal = BomRefusal::UnknownArticle;
            return false;
        }
    }
    // The component rules every road meets (the import too): not the set
    // itself, one row per component (another window or workstation may have
    // added it since the entry row was filled here), no cycle.
    const BomComponentCheck check = CheckBomComponent(kDb, setNumber, entry.number, adding);
    if (!check.ok)
        return Fail(write, BomStep::Entry, QString());
    // HeldAlready hands back the stored quantity so that the refusal can show what the set already
    // holds.
    switch (check.problem) {
    case BomComponentProblem::None:
        break;
    case BomComponentProblem::OwnComponent:
        write.refusal = BomRefusal::OwnComponent;
        return false;
    case BomComponentProblem::HeldAlready:
        write.refusal = BomRefusal::HeldMeanwhile;
        write.storedQuantity = check.heldQuantity;
        return false;
    case BomComponentProblem::Cycle:
        write.refusal = BomRefusal::Cycle;
        return false;
    }
    if (entry.mode == BomEntryMode::Add) {
        if (!db::ExecuteUpdate(kDb, kInsertBomSql, {setNumber, entry.number, entry.quantity}))
            return Fail(write, BomStep::Entry, kInsertBomSql);
        write.sql = kInsertBomSql;
        return true;
    }
    // Any result other than Changed, including no row for the component, is treated as a failed
    // step rather than a refusal.
    if (db::ExecuteUpdateOfOneRow(kDb, kUpdateBomQuantitySql, {entry.quantity, entry.number, setNumber})
        != db::RowUpdate::Changed)
        return Fail(write, BomStep::Entry, kUpdateBomQuantitySql);
    write.sql = kUpdateBomQuantitySql;
    return true;
}
} // namespace

// CR LF is replaced first so that each pair becomes one bar, not two. Cutting after each step
// keeps the text at most maxLength long, even though every replacement grows it. Example: "a\r\nb"
// with maxLength 10 becomes "a  |  b", which is 7 characters.
QString FlattenDescription(const QString& text, int maxLength)
{
    const QString bar = QStringLiteral("  |  ");
    QString flat = text;
    flat = platform::LeftPart(flat.replace(QStringLiteral("\r\n"), bar), maxLength);
    flat = platform::LeftPart(flat.replace(QLatin1Char('\n'), bar), maxLength);
    flat = platform::LeftPart(flat.replace(QLatin1Char('\r'), bar), maxLength);
    return flat;
}

// The inner join with Artikel drops rows whose article is gone, and rowid order keeps table order.
// Quantities are normalised to qtyDecimals, the same form DeleteBomComponent expects as
// shownQuantity.
BomComponentsRead ReadBomComponents(const QString& setNumber, int qtyDecimals)
{
    BomComponentsRead read;
    db::Query q = db::QueryDatabase(
        kDb,
        QStringLiteral("SELECT Stueckliste.ArtNr, Artikel.Artikelbezeichnung, Stueckliste.Menge, Stueckliste.Typ "
                       "FROM Stueckliste JOIN Artikel ON Stueckliste.ArtNr = Artikel.Artikelnummer "
                       "WHERE Stueckliste.Setartikel = ? ORDER BY Stueckliste.rowid"),
        {setNumber});
    while (q.NextRow())
        read.components.push_back({q.ColumnText(0), q.ColumnText(1),
                                   platform::NormalisedAmountText(q.ColumnText(2), qtyDecimals),
                                   q.ColumnText(3)});
    db::TakeOutcome(q, read);
    return read;
}

BomQuantityRead ReadComponentQuantity(const QString& setNumber, const QString& componentNumber)
{
    BomQuantityRead read;
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Menge FROM Stueckliste WHERE Setartikel = ? AND ArtNr = ? LIMIT 1"),
        {setNumber, componentNumber});
    // Only the first matching row is read. When the set has no such component, quantity stays
    // nullopt.
    if (q.NextRow())
        read.quantity = q.ColumnText(0);
    db::TakeOutcome(q, read);
    return read;
}

// The entry is written first and the print mode second, in one transaction. A refused or failed
// entry stops before the print mode is touched. A print mode alone, with no entry, sets Typ on all
// rows of the set.
BomWrite SaveBom(const BomSave& save)
{
    BomWrite write;
    const bool committed = db::RunInTransaction(kDb, [&] {
        if (save.entry && !WriteEntry(save.setNumber, *save.entry, write))
            return false;
        if (save.printMode) {
            if (!db::ExecuteUpdate(kDb, kUpdateBomTypeSql, {*save.printMode, save.setNumber}))
                return Fail(write, BomStep::PrintMode, kUpdateBomTypeSql);
            write.sql = kUpdateBomTypeSql;
        }
        return true;
    });
    write.ok = committed;
    // A failed commit with neither a refusal nor a step recorded means the transaction itself
    // failed. The fault is put on the entry when there was one.
    if (!committed && write.refusal == BomRefusal::None && write.failedStep == BomStep::None) {
        // BEGIN or COMMIT failed: nothing is stored.
        write.failedStep = save.entry ? BomStep::Entry : BomStep::PrintMode;
        write.error = db::LastDatabaseError(kDb);
    }
    return write;
}

BomWrite DeleteBomComponent(const QString& setNumber, const QString& componentNumber, const QString& shownQuantity,
                            int qtyDecimals)
{
    BomWrite write;
    const bool committed = db::RunInTransaction(kDb, [&] {
        const QString menge = QStringLiteral("Menge");
        // The stored Menge is normalised to qtyDecimals before the comparison, so it can equal
        // shownQuantity as the list shows it.
        const ShownRecordWrite shown = CheckShownRecordBeforeDelete(
            kDb, QStringLiteral("Stueckliste"),
            {{QStringLiteral("Setartikel"), QStringLiteral("ArtNr")}, {setNumber, componentNumber}},
            {{menge, shownQuantity}}, [&](const RecordValues& stored) {
                return RecordValues{{menge, platform::NormalisedAmountText(ValueOf(stored, menge), qtyDecimals)}};
            });
        // Only Written goes on to the delete. Gone and Clashing become refusals, and Clashing also
        // carries the stored quantity for the message. Any other outcome is a fault that carries
        // the check's error.
        switch (shown.outcome) {
        case ShownRecordOutcome::Written:
            break;
        case ShownRecordOutcome::Gone:
            write.refusal = BomRefusal::GoneMeanwhile;
            return false;
        case ShownRecordOutcome::Clashing:
            write.refusal = BomRefusal::ChangedMeanwhile;
            write.storedQuantity = platform::NormalisedAmountText(ValueOf(shown.now, menge), qtyDecimals);
            return false;
        default:
            write.failedStep = BomStep::Entry;
            write.error = shown.error;
            return false;
        }
        if (db::ExecuteUpdateOfOneRow(kDb, kDeleteBomSql, {componentNumber, setNumber}) != db::RowUpdate::Changed)
            return Fail(write, BomStep::Entry, kDeleteBomSql);
        write.sql = kDeleteBomSql;
        return true;
    });
    write.ok = committed;
    // As in SaveBom, no recorded reason means BEGIN or COMMIT failed.
    if (!committed && write.refusal == BomRefusal::None && write.failedStep == BomStep::None) {
        write.failedStep = BomStep::Entry;
        write.error = db::LastDatabaseError(kDb);
    }
    return write;
}

} // namespace vendrana::masterdata
