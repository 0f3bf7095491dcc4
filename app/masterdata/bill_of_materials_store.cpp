#include "app/masterdata/bill_of_materials_store.h"

#include "app/base/database_number.h"
#include "app/shell/shown_record.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QRegularExpression>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

// Whether `setNumber` can be reached from `componentNumber` through the
// bills of materials (the component is the set, or one of its components is,
// at any depth). UNION keeps a cycle already stored from running forever.
bool ReachesSet(const QString& componentNumber, const QString& setNumber, bool* ok)
{
    const QString found = db::QueryValue(
        kDb,
        QStringLiteral("WITH RECURSIVE reach(n) AS (SELECT ? UNION SELECT s.ArtNr FROM Stueckliste s "
                       "JOIN reach ON s.Setartikel = reach.n) SELECT 1 FROM reach WHERE n = ? LIMIT 1"),
        {componentNumber, setNumber}, QString(), ok);
    return !found.isEmpty();
}

bool Fail(BomWrite& write, BomStep step, const QString& sql)
{
    write.failedStep = step;
    write.error = db::LastDatabaseError(kDb);
    write.sql = sql;
    return false;
}

bool WriteEntry(const QString& setNumber, const BomEntry& entry, BomWrite& write)
{
    if (entry.number == setNumber) {
        write.refusal = BomRefusal::OwnComponent;
        return false;
    }
    bool ok = true;
    // Only a stored article becomes a component (a number typed and left
    // when the search was closed is none).
    if (entry.mode == BomEntryMode::Add) {
        const QString known = db::QueryValue(
            kDb, QStringLiteral("SELECT 1 FROM Artikel WHERE Artikelnummer = ? LIMIT 1"), {entry.number}, QString(), &ok);
        if (!ok)
            return Fail(write, BomStep::Entry, QString());
        if (known.isEmpty()) {
            write.refusal = BomRefusal::UnknownArticle;
            return false;
        }
        // One row per component: another window or workstation may have
        // added it since the entry row was filled here.
        const BomQuantityRead held = ReadComponentQuantity(setNumber, entry.number);
        if (!held.ok)
            return Fail(write, BomStep::Entry, QString());
        if (held.quantity) {
            write.refusal = BomRefusal::HeldMeanwhile;
            write.storedQuantity = *held.quantity;
            return false;
        }
    }
    const bool cycle = ReachesSet(entry.number, setNumber, &ok);
    if (!ok)
        return Fail(write, BomStep::Entry, QString());
    if (cycle) {
        write.refusal = BomRefusal::Cycle;
        return false;
    }
    if (entry.mode == BomEntryMode::Add) {
        if (!db::ExecuteUpdate(kDb, kInsertBomSql, {setNumber, entry.number, entry.quantity}))
            return Fail(write, BomStep::Entry, kInsertBomSql);
        write.sql = kInsertBomSql;
        return true;
    }
    if (db::ExecuteUpdateOfOneRow(kDb, kUpdateBomQuantitySql, {entry.quantity, entry.number, setNumber})
        != db::RowUpdate::Changed)
        return Fail(write, BomStep::Entry, kUpdateBomQuantitySql);
    write.sql = kUpdateBomQuantitySql;
    return true;
}
} // namespace

QString FlattenDescription(const QString& text, int maxLength)
{
    const QString bar = QStringLiteral("  |  ");
    QString flat = text;
    flat = platform::LeftPart(flat.replace(QStringLiteral("\r\n"), bar), maxLength);
    flat = platform::LeftPart(flat.replace(QLatin1Char('\n'), bar), maxLength);
    flat = platform::LeftPart(flat.replace(QLatin1Char('\r'), bar), maxLength);
    return flat;
}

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
    if (q.NextRow())
        read.quantity = q.ColumnText(0);
    db::TakeOutcome(q, read);
    return read;
}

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
        const ShownRecordWrite shown = CheckShownRecordBeforeDelete(
            kDb, QStringLiteral("Stueckliste"),
            {{QStringLiteral("Setartikel"), QStringLiteral("ArtNr")}, {setNumber, componentNumber}},
            {{menge, shownQuantity}}, [&](const RecordValues& stored) {
                return RecordValues{{menge, platform::NormalisedAmountText(ValueOf(stored, menge), qtyDecimals)}};
            });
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
    if (!committed && write.refusal == BomRefusal::None && write.failedStep == BomStep::None) {
        write.failedStep = BomStep::Entry;
        write.error = db::LastDatabaseError(kDb);
    }
    return write;
}

} // namespace vendrana::masterdata
