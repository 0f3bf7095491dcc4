#include "app/masterdata/article_store.h"

#include "app/base/database_number.h"
#include "app/base/message_places.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/article_rules.h"
#include "app/shell/guarded_data.h"
#include "app/shell/reference_store.h"
#include "app/shell/stock_keeping_start.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"

#include <optional>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

ArticleRowsRead ReadRows(const QString& sql, const db::Params& params, int qtyDecimals, int limit)
{
    ArticleRowsRead read;
    db::Query q = db::QueryDatabase(kDb, sql, params);
    while (q.NextRow()) {
        const ArticleListSource source{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2),
                                       q.ColumnText(3), q.ColumnText(4), q.ColumnText(5)};
        if (auto row = ArticleListRow(source, qtyDecimals))
            read.rows.push_back(*row);
        if (limit > 0 && static_cast<int>(read.rows.size()) >= limit)
            break;
    }
    db::TakeOutcome(q, read);
    return read;
}

const QString kListColumns = QStringLiteral(
    "SELECT Artikelnummer, Artikelbezeichnung, Lagerstand, Reserviert, Bestellt, Mindestbestand FROM Artikel ");

QString PlaceFailureText(const QString& number)
{
    return QStringLiteral("Lagerplatz für Artikel ") + number + QStringLiteral(" konnte nicht geändert werden");
}

// Runs one write; records a failure or the executed statement.
bool Write(ArticleSaveResult& result, const QString& sql, const db::Params& params, const QString& action, int place)
{
    if (db::ExecuteUpdate(kDb, sql, params)) {
        result.executed << sql;
        return true;
    }
    result.failures.push_back({false, action, place, db::LastDatabaseError(kDb), sql});
    return false;
}

// The query failure of a read, recorded.
void ReadFailure(ArticleSaveResult& result, int place, const QString& error)
{
    result.failures.push_back({true, QString(), place, error, QString()});
}

// The attribute names as a stored name of the same key is written ("farbe"
// is a stored "Farbe"), in the plan's names and its `Attribute`: one name
// per key, whose values the variant popup offers.
void TakeAttributeNamesAsStored(ArticleSavePlan& plan, ArticleSaveResult& result)
{
    bool lent = false;
    for (QString& name : plan.attributeNames) {
        if (name.isEmpty())
            continue;
        bool ok = true;
        const QString stored = db::QueryValue(
            kDb,
            QStringLiteral("SELECT Attribut FROM Artikelattribute WHERE ") + db::SameKeySql(QStringLiteral("Attribut"))
                + QStringLiteral(" ORDER BY Attribut <> ?, rowid LIMIT 1"),
            {name, name}, QString(), &ok);
        if (!ok) {
            ReadFailure(result, PlaceArticleAttributeNamesRead, db::LastDatabaseError(kDb));
            return;
        }
        if (!stored.isEmpty() && stored != name) {
            name = stored;
            lent = true;
        }
    }
    if (lent && plan.row.Attribute != SerialNumberAttribute && plan.attributeNames.size() == 3)
        plan.row.Attribute =
            AttributeText(false, plan.attributeNames.at(0), plan.attributeNames.at(1), plan.attributeNames.at(2));
}

void AddMissingAttributes(const QStringList& names, ArticleSaveResult& result)
{
    const QString insert = QStringLiteral("INSERT INTO Artikelattribute (Attribut) VALUES (?)");
    for (const QString& name : names) {
        bool ok = true;
        const QString found = db::QueryValue(kDb, QStringLiteral("SELECT 1 FROM Artikelattribute WHERE Attribut = ? LIMIT 1"),
                                             {name}, QString(), &ok);
        if (!ok) {
            ReadFailure(result, PlaceArticleAttributeRead, db::LastDatabaseError(kDb));
            continue;
        }
        if (!found.isEmpty() || name.isEmpty())
            continue;
        if (Write(result, insert, {name}, QStringLiteral("Attribut konnte nicht angelegt werden"), PlaceArticleAttributeInsert))
            result.addedAttributes << name;
    }
}

// The article's places were removed: the count list names none of them
// any more. An article the list counted at its places is counted as a
// whole, on one row without a place with its stock as target.
void CountWithoutPlaces(const QString& number, int qtyDecimals, ArticleSaveResult& result)
{
    bool ok = true;
    const QString onHand = db::QueryValue(kDb, QStringLiteral("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"),
                                          {number}, QString(), &ok);
    if (!ok) {
        ReadFailure(result, PlaceArticleSavePlacesRead, db::LastDatabaseError(kDb));
        return;
    }
    const QString action = QStringLiteral("Lagerplatz konnte nicht entfernt werden");
    if (!Write(result,
               QStringLiteral("INSERT INTO Zaehlliste (ArtNr, Artikelbezeichnung, Sollbestand, Wert, Lagerplatz_I) "
                              "SELECT ArtNr, Artikelbezeichnung, ?, Wert, '' FROM Zaehlliste "
                              "WHERE ArtNr = ? AND IFNULL(Lagerplatz_I, '') <> '' AND NOT EXISTS "
                              "(SELECT 1 FROM Zaehlliste WHERE ArtNr = ? AND IFNULL(Lagerplatz_I, '') = '') "
                              "ORDER BY rowid LIMIT 1"),
               {stock::StoredFigureText(stock::ReadFigure(onHand), qtyDecimals), number, number}, action,
               PlaceArticlePlacesRemove))
        return;
    Write(result, QStringLiteral("DELETE FROM Zaehlliste WHERE ArtNr = ? AND IFNULL(Lagerplatz_I, '') <> ''"), {number},
          action, PlaceArticlePlacesRemove);
}

void StoreStoragePlace(const ArticleSavePlan& plan, ArticleSaveResult& result)
{
    const ArticleRow& row = plan.row;
    const QString number = row.Artikelnummer;
    const QString insertWithStock = QStringLiteral(
        "INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer, Lagerstand_U) VALUES (?, ?, ?)");
    // One row per article and place: a place that already has a row for
    // the article (from a receipt, a booking or a transfer) keeps it and its
    // stock. Checked here, inside the save's transaction; the table has no
    // unique index, as stored databases may hold duplicates from before.
    const auto placeRowExists = [&](int place) -> std::optional<bool> {
        bool ok = true;
        const QString found = db::QueryValue(
            kDb, QStringLiteral("SELECT 1 FROM Lagerplatz WHERE Artikelnummer = ? AND ") + db::SameKeySql(QStringLiteral("Lagerbezeichnung"))
                     + QStringLiteral(" LIMIT 1"),
            {number, row.Lagerplatz}, QString(), &ok);
        if (!ok) {
            ReadFailure(result, place, db::LastDatabaseError(kDb));
            return std::nullopt;
        }
        return !found.isEmpty();
    };
    switch (StoragePlaceStepFor(plan.oldPlace, row.Lagerplatz)) {
    case StoragePlaceStep::FirstPlace: {
        // The first place takes the stock that no place holds yet, as the
        // figures stand now (not as they stood when the article was
        // loaded), so that the places add up to the article's stock.
        bool ok = true;
        const QString stock = db::QueryValue(kDb, QStringLiteral("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"),
                                             {number}, QString(), &ok);
        std::vector<stock::PlaceStock> places;
        if (ok) {
            const stock::PlacesRead read = stock::ReadArticlePlaces(number, kDb);
            ok = read.ok;
            places = read.places;
        }
        if (!ok) {
            ReadFailure(result, PlaceArticleSavePlacesRead, db::LastDatabaseError(kDb));
            break;
        }
        const QString onPlace = stock::PreferredPlaceStock(stock, places, row.Lagerplatz, plan.qtyDecimals);
        const stock::MergedPlace existing = stock::MergePlaceRows(number, row.Lagerplatz, plan.qtyDecimals, kDb);
        if (!existing.ok) {
            result.failures.push_back({false, PlaceFailureText(number), PlaceArticleFirstPlaceWrite, existing.error, existing.sql});
            break;
        }
        if (existing.rowid.isEmpty())
            Write(result, insertWithStock, {row.Lagerplatz, number, onPlace}, PlaceFailureText(number), PlaceArticleFirstPlaceWrite);
        else
            Write(result, QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = ? WHERE rowid = CAST(? AS INTEGER)"),
                  {onPlace, existing.rowid}, PlaceFailureText(number), PlaceArticleFirstPlaceWrite);
        break;
    }
    case StoragePlaceStep::AddPlace: {
        const std::optional<bool> exists = placeRowExists(PlaceArticleAddedPlaceRead);
        if (!exists)
            break;
        if (!*exists)
            Write(result, QStringLiteral("INSERT INTO Lagerplatz (Lagerbezeichnung, Artikelnummer) VALUES (?, ?)"),
                  {row.Lagerplatz, number}, PlaceFailureText(number), PlaceArticleAddedPlaceInsert);
        break;
    }
    case StoragePlaceStep::AskRemoval:
        if (plan.removePlaces && Write(result, QStringLiteral("DELETE FROM Lagerplatz WHERE Artikelnummer = ?"), {number},
                                       QStringLiteral("Lagerplatz konnte nicht entfernt werden"), PlaceArticlePlacesRemove))
            CountWithoutPlaces(number, plan.qtyDecimals, result);
        break;
    case StoragePlaceStep::None:
        break;
    }
}

void InsertArticle(const ArticleSavePlan& plan, ArticleSaveResult& result)
{
    const ArticleRow& r = plan.row;
    result.articleWritten =
        Write(result, kInsertArticleSql,
              {r.Artikelnummer, r.Artikelbezeichnung, r.ArtWG, r.VK, r.ME, r.EK, r.Artikelbild, r.EAN, r.Attribute,
               r.Mindestbestand, r.Lagerplatz, r.Lieferant},
              QStringLiteral("Artikel ") + r.Artikelnummer + QStringLiteral(" konnte nicht angelegt werden"), PlaceArticleInsert);
}

// The update of an article taken up for change: the columns the user changed,
// checked against the row as stored now. Returns the plan the remaining
// steps work on (the stored row with the user's changes), or nothing when
// the article is not to be written.
std::optional<ArticleSavePlan> UpdateArticle(const ArticleSavePlan& plan, ArticleSaveResult& result)
{
    const QString number = plan.row.Artikelnummer;
    const ShownRecordWrite write =
        WriteShownRecord(kDb, QStringLiteral("Artikel"), KeyOf(QStringLiteral("Artikelnummer"), number), plan.shown,
                         ArticleRecordValues(plan.row));
    result.shownOutcome = write.outcome;
    result.now = write.now;
    result.changed = write.changed;
    result.clashing = write.clashing;
    if (write.outcome == ShownRecordOutcome::Failed)
        result.failures.push_back({false, QStringLiteral("Artikel ") + number + QStringLiteral(" konnte nicht geändert werden"),
                                   PlaceArticleUpdate, write.error, write.sql});
    if (write.outcome != ShownRecordOutcome::Written)
        return std::nullopt;
    if (!write.sql.isEmpty())
        result.executed << write.sql;
    result.articleWritten = true;
    ArticleSavePlan merged = plan;
    merged.row = ArticleRowFrom(number, StoredWithChanges(write.now, ArticleRecordValues(plan.row), write.changed));
    merged.oldPlace = write.now.at(QStringLiteral("Lagerplatz"));
    return merged;
}

// The group the article names must be stored when the article is: without
// its row the article would sell without a VAT rate. Checked under the write
// lock, so a group deleted meanwhile is found missing.
// The article's group must be stored when the article is: without its row
// the article would sell without a VAT rate. Checked under the write lock,
// so a group deleted meanwhile is found missing. The group is met by the one
// key rule ("elek" is the group "ELEK", "maß" the group "MAß") and the
// article takes its key as stored, so that every later comparison holds.
bool GroupStored(ArticleRow& row, ArticleSaveResult& result)
{
    if (row.ArtWG.isEmpty())
        return true;
    bool ok = true;
    const QString found = db::QueryValue(
        kDb,
        QStringLiteral("SELECT WG FROM Warengruppen WHERE ") + db::SameKeySql(QStringLiteral("WG"))
            + QStringLiteral(" ORDER BY WG <> ?, rowid LIMIT 1"),
        {row.ArtWG, row.ArtWG}, QString(), &ok);
    if (!ok) {
        ReadFailure(result, PlaceArticleGroupCheck, db::LastDatabaseError(kDb));
        return false;
    }
    if (found.isEmpty()) {
        result.groupMissing = true;
        return false;
    }
    row.ArtWG = found;
    return true;
}

// Whether the user gave `column` its value: every value of a new article,
// a value of a changed one that differs from what the window showed. A
// value the row holds and the user left stays, stored row or not.
bool GivenByUser(const ArticleSavePlan& plan, const QString& column, const QString& value)
{
    if (plan.mode == ArticleWriteMode::Insert)
        return true;
    const auto shown = plan.shown.shown.find(column);
    return shown == plan.shown.shown.end() || shown->second != value;
}

// A change that ends the stock keeping of an article ("kein Bestand" over a
// stored minimum) is refused while the article holds stock, reserved or
// ordered quantities as stored now: the count list leaves such an article
// out and the stock window books nothing of it, so its stock would stay for
// good. Checked under the write lock, on the row as stored (`now`).
bool StockKeepingMayEnd(const QString& number, const RecordValues& now, const QString& minimum,
                        ArticleSaveResult& result)
{
    const auto stored = now.find(QStringLiteral("Mindestbestand"));
    if (minimum != NoStockKeeping || (stored != now.end() && stored->second == NoStockKeeping))
        return true;
    QString error;
    const bool held = ArticleHoldsStock(kDb, number, &error);
    if (!error.isEmpty()) {
        ReadFailure(result, PlaceArticleStockCheck, error);
        return false;
    }
    result.stockHeld = held;
    return !held;
}

// A change that starts the stock keeping of an article (a minimum over a
// stored "kein Bestand"): what the documents naming it recorded as booked
// never moved, and is written off (WriteOffUnmovedBookings).
bool StockKeepingStarts(const QString& number, const RecordValues& now, const QString& minimum,
                        ArticleSaveResult& result)
{
    const auto stored = now.find(QStringLiteral("Mindestbestand"));
    if (minimum == NoStockKeeping || stored == now.end() || stored->second != NoStockKeeping)
        return true;
    QString error;
    if (WriteOffUnmovedBookings(kDb, number, &error))
        return true;
    result.failures.push_back({false, QStringLiteral("Artikel ") + number + QStringLiteral(" konnte nicht geändert werden"),
                               PlaceArticleUpdate, error, QString()});
    return false;
}

// A supplier the user gave the article is a stored supplier (by its
// number, upper-cased), checked under the write lock.
bool SupplierStored(ArticleRow& row, ArticleSaveResult& result)
{
    if (row.Lieferant.isEmpty())
        return true;
    const ReferenceRule* rule = ReferenceRuleOf(QStringLiteral("Artikel"), QStringLiteral("Lieferant"));
    QString error;
    const std::optional<QString> found = FindReferencedRow(kDb, *rule, row.Lieferant, &error);
    if (!error.isEmpty()) {
        ReadFailure(result, PlaceArticleSupplierCheck, error);
        return false;
    }
    if (!found) {
        result.supplierMissing = true;
        return false;
    }
    row.Lieferant = *found;
    return true;
}

// An EAN the user gave the article names no other article (a scan finds one
// article), checked under the write lock.
bool EanFree(const ArticleRow& row, ArticleSaveResult& result)
{
    QString error;
    const std::optional<QString> holder = ArticleHoldingEan(kDb, row.EAN, row.Artikelnummer, &error);
    if (!error.isEmpty()) {
        ReadFailure(result, PlaceArticleEanCheck, error);
        return false;
    }
    if (holder) {
        result.eanHeldBy = *holder;
        return false;
    }
    return true;
}
} // namespace

ArticleRowsRead ReadArticleList(int qtyDecimals)
{
    return ReadRows(kListColumns + QStringLiteral("ORDER BY rowid"), {}, qtyDecimals, ArticleListLimit);
}

ArticleRowsRead SearchArticleList(const QString& text, int qtyDecimals)
{
    const QString pattern = ContainsPattern(text);
    return ReadRows(kListColumns
                        + QStringLiteral("WHERE Artikelbezeichnung LIKE ? ESCAPE '\\' OR Artikelnummer LIKE ? ESCAPE '\\' "
                                         "ORDER BY rowid"),
                    {pattern, pattern}, qtyDecimals, 0);
}

namespace {
// The first column of every row of `sql`.
NamesRead ReadNames(const QString& sql)
{
    NamesRead read;
    db::Query q = db::QueryDatabase(kDb, sql);
    while (q.NextRow())
        read.names << q.ColumnText(0);
    db::TakeOutcome(q, read);
    return read;
}
} // namespace

NamesRead ReadProductGroupKeys()
{
    return ReadNames(QStringLiteral("SELECT WG FROM Warengruppen ORDER BY rowid"));
}

NamesRead ReadAttributeNameList()
{
    return ReadNames(QStringLiteral("SELECT Attribut FROM Artikelattribute WHERE Attribut <> '' GROUP BY Attribut"));
}

PlaceRead ReadStoredPlace(const QString& number)
{
    PlaceRead read;
    bool ok = true;
    read.place = db::QueryValue(kDb, QStringLiteral("SELECT Lagerplatz FROM Artikel WHERE Artikelnummer = ?"),
                                {number}, QString(), &ok);
    db::TakeOutcome(ok, kDb, read);
    return read;
}

RecordValues ArticleRecordValues(const ArticleRow& r)
{
    return {{QStringLiteral("Artikelbezeichnung"), r.Artikelbezeichnung},
            {QStringLiteral("ArtWG"), r.ArtWG},
            {QStringLiteral("VK"), r.VK},
            {QStringLiteral("ME"), r.ME},
            {QStringLiteral("EK"), r.EK},
            {QStringLiteral("Artikelbild"), r.Artikelbild},
            {QStringLiteral("EAN"), r.EAN},
            {QStringLiteral("Attribute"), r.Attribute},
            {QStringLiteral("Mindestbestand"), r.Mindestbestand},
            {QStringLiteral("Lagerplatz"), r.Lagerplatz},
            {QStringLiteral("Lieferant"), r.Lieferant}};
}

ArticleRow ArticleRowFrom(const QString& number, const RecordValues& values)
{
    const auto value = [&](const char* column) {
        const auto it = values.find(QString::fromLatin1(column));
        return it == values.end() ? QString() : it->second;
    };
    return {number,           value("Artikelbezeichnung"), value("ArtWG"),     value("VK"),
            value("ME"),      value("EK"),                 value("Artikelbild"), value("EAN"),
            value("Attribute"), value("Mindestbestand"),   value("Lagerplatz"), value("Lieferant")};
}

StoredRecordRead ReadStoredArticle(const QString& number)
{
    QStringList columns;
    for (const auto& entry : ArticleRecordValues({}))
        columns << entry.first;
    return ReadStoredRecord(kDb, QStringLiteral("Artikel"), KeyOf(QStringLiteral("Artikelnummer"), number), columns);
}

namespace {
// The purchase price is guarded data (ColumnRight of `Artikel.EK`): a user
// who does not hold its right as stored now (taken away on another
// workstation while the window showed the price) writes none. A change
// keeps the price as the window showed it, so that the column counts as
// unchanged; a new article gets none. False: the right could not be read.
bool KeepPurchasePriceWithoutRight(ArticleSavePlan& plan, ArticleSaveResult& result)
{
    QString error;
    if (users::ActingUserHoldsStoredRight(ColumnRight(QStringLiteral("Artikel"), QStringLiteral("EK")), &error))
        return true;
    if (!error.isEmpty()) {
        ReadFailure(result, PlaceArticleRightCheck, error);
        return false;
    }
    QString kept = StoredPrice(QString());
    if (plan.mode == ArticleWriteMode::Update) {
        const auto shown = plan.shown.shown.find(QStringLiteral("EK"));
        const auto stored = plan.shown.stored.find(QStringLiteral("EK"));
        kept = shown != plan.shown.shown.end() ? shown->second
               : stored != plan.shown.stored.end() ? stored->second
                                                   : plan.row.EK;
    }
    result.purchasePriceKept = plan.row.EK != kept;
    plan.row.EK = kept;
    return true;
}
} // namespace

ArticleSaveResult SaveArticle(const ArticleSavePlan& typedPlan)
{
    ArticleSaveResult result;
    ArticleSavePlan plan = typedPlan;
    const bool committed = db::RunInTransaction(kDb, [&] {
        TakeAttributeNamesAsStored(plan, result);
        if (!plan.writeArticle) {
            AddMissingAttributes(plan.attributeNames, result);
            return true;
        }
        if (!KeepPurchasePriceWithoutRight(plan, result))
            return false;
        // The group as stored, by the one key rule ("elek" is "ELEK"): the
        // typed group is compared with what the window showed in that form.
        // A group or supplier the changed article holds and the user left is
        // kept, even when no stored row has it (older data); one the user
        // gave must be stored.
        const bool groupGiven = GivenByUser(plan, QStringLiteral("ArtWG"), plan.row.ArtWG);
        if (groupGiven && !GroupStored(plan.row, result))
            return false;
        if (GivenByUser(plan, QStringLiteral("Lieferant"), plan.row.Lieferant) && !SupplierStored(plan.row, result))
            return false;
        if (GivenByUser(plan, QStringLiteral("EAN"), plan.row.EAN) && !EanFree(plan.row, result))
            return false;
        if (plan.mode == ArticleWriteMode::Insert) {
            // Another window or workstation may have made the article since
            // its number was entered here: nothing is made twice.
            const ShownRecordWrite made =
                RefuseRowMadeMeanwhile(kDb, QStringLiteral("Artikel"),
                                       KeyOf(QStringLiteral("Artikelnummer"), plan.row.Artikelnummer),
                                       ArticleRecordValues(plan.row));
            if (made.outcome != ShownRecordOutcome::Written) {
                result.shownOutcome = made.outcome;
                result.now = made.now;
                result.changed = made.changed;
                if (made.outcome == ShownRecordOutcome::Failed)
                    result.failures.push_back({true,
                                               QStringLiteral("Artikel ") + plan.row.Artikelnummer
                                                   + QStringLiteral(" konnte nicht angelegt werden"),
                                               PlaceArticleInsert, made.error, QString()});
                return false;
            }
            AddMissingAttributes(plan.attributeNames, result);
            StoreStoragePlace(plan, result);
            InsertArticle(plan, result);
            // A failed storage-place step does not stop the save; a failed
            // article write undoes it all, so no place row of an article
            // that was not written stays behind.
            return result.articleWritten;
        }
        const std::optional<ArticleSavePlan> merged = UpdateArticle(plan, result);
        if (!merged)
            return false;
        if (!StockKeepingMayEnd(plan.row.Artikelnummer, result.now, merged->row.Mindestbestand, result)) {
            result.articleWritten = false;
            return false;
        }
        if (!StockKeepingStarts(plan.row.Artikelnummer, result.now, merged->row.Mindestbestand, result)) {
            result.articleWritten = false;
            return false;
        }
        ArticleRow mergedRow = merged->row;
        if (groupGiven && !GroupStored(mergedRow, result)) {
            result.articleWritten = false;
            return false;
        }
        AddMissingAttributes(plan.attributeNames, result);
        StoreStoragePlace(*merged, result);
        return true;
    });
    if (result.shownOutcome == ShownRecordOutcome::Clashing || result.shownOutcome == ShownRecordOutcome::Gone
        || result.shownOutcome == ShownRecordOutcome::Made) {
        result.addedAttributes.clear();
        result.executed.clear();
        result.failures.clear();
        result.articleWritten = false;
        return result;
    }
    if (result.groupMissing || result.supplierMissing || !result.eanHeldBy.isEmpty() || result.stockHeld
        || (!committed && !result.failures.empty() && result.failures.back().query
            && (result.failures.back().place == PlaceArticleGroupCheck
                || result.failures.back().place == PlaceArticleRightCheck
                || result.failures.back().place == PlaceArticleStockCheck
                || result.failures.back().place == PlaceArticleSupplierCheck
                || result.failures.back().place == PlaceArticleEanCheck))) {
        result.addedAttributes.clear();
        result.executed.clear();
        result.articleWritten = false;
        return result;
    }
    if (!committed && plan.writeArticle && !result.articleWritten && !result.failures.empty()) {
        // Only the article's own failure is told: the steps before it were undone.
        const SaveFailure articleFailure = result.failures.back();
        result.addedAttributes.clear();
        result.executed.clear();
        result.failures = {articleFailure};
        return result;
    }
    if (!committed) {
        const QString error = db::LastDatabaseError(kDb);
        result.addedAttributes.clear();
        result.executed.clear();
        result.failures.clear();
        result.articleWritten = false;
        if (plan.writeArticle) {
            const bool insert = plan.mode == ArticleWriteMode::Insert;
            result.failures.push_back(
                {false,
                 QStringLiteral("Artikel ") + plan.row.Artikelnummer
                     + (insert ? QStringLiteral(" konnte nicht angelegt werden")
                               : QStringLiteral(" konnte nicht geändert werden")),
                 insert ? PlaceArticleInsert : PlaceArticleUpdate, error, insert ? kInsertArticleSql : QString()});
        } else {
            result.failures.push_back(
                {false, QStringLiteral("Attribut konnte nicht angelegt werden"), PlaceArticleAttributeInsert, error, QString()});
        }
    }
    return result;
}

} // namespace vendrana::masterdata
