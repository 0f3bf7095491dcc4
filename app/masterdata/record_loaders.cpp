/*
 * Loads one article, customer or supplier by its key into the shared current records, and holds
 * the figure and description rules the article loader applies. Each loader copies the key, empties
 * its record and RecordLookup, then reads through ReadFirstRow, which tells an empty result from a
 * failed read and reports only the failure. The article loader tries the number and then the EAN,
 * fills the record by column name, and then looks up its product group's rate. After that it
 * rewrites the stock and price figures with the configured decimals and wraps the description.
 * Customer and supplier loaders take the row's values as stored.
 */
#include "app/masterdata/record_loaders.h"
#include "app/base/keys.h"

#include "app/base/database_number.h"
#include "app/base/message_places.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {
// Compared exactly, so FormatMinimumStock passes this marker through unchanged while every other
// minimum stock is read as a number.
const QString kNoStockKeeping = QStringLiteral("kein Bestand");

// The first row of `sql` bound to `key`. A failed read is reported at `place`.
RecordLoad ReadFirstRow(db::Query& q, const QString& sql, const QString& key, int place)
{
    // `q` is replaced by the new query, so after Found the caller reads the columns of the first
    // row. NextRow false with ok() true means an empty result; false with ok() false means a
    // failed read, which is reported here only once.
    q = db::QueryDatabase(kDb, sql, {key});
    if (q.NextRow())
        return RecordLoad::Found;
    if (q.ok())
        return RecordLoad::NotFound;
    ReportQueryFailure(place, q.error());
    return RecordLoad::ReadFailed;
}

// Reads by column name from the row `q` stands on. WGMwst is not a column here; LoadArticle sets
// it later from the product group.
void FillArticle(const db::Query& q)
{
    auto text = [&q](const char* column) { return q.ColumnText(QString::fromLatin1(column)); };
    CurrentArticle.Artikelnummer = text("Artikelnummer");
    CurrentArticle.Artikelbezeichnung = text("Artikelbezeichnung");
    CurrentArticle.ArtWG = text("ArtWG");
    CurrentArticle.VK = text("VK");
    CurrentArticle.ME = text("ME");
    CurrentArticle.EK = text("EK");
    CurrentArticle.Artikelbild = text("Artikelbild");
    CurrentArticle.Lagerstand = text("Lagerstand");
    CurrentArticle.Reserviert = text("Reserviert");
    CurrentArticle.Bestellt = text("Bestellt");
    CurrentArticle.Attribute = text("Attribute");
    CurrentArticle.EAN = text("EAN");
    CurrentArticle.Mindestbestand = text("Mindestbestand");
    CurrentArticle.Lagerplatz = text("Lagerplatz");
    CurrentArticle.Lieferant = text("Lieferant");
}
} // namespace

// For example, "2,5" with 2 decimals becomes "2.50", and an empty text with 3 decimals becomes
// "0.000".
QString FormatFigure(const QString& stored, int decimals)
{
    return platform::NormalisedAmountText(stored, decimals);
}

QString FormatMinimumStock(const QString& stored, int decimals)
{
    return stored == kNoStockKeeping ? stored : FormatFigure(stored, decimals);
}


QString WrapDescription(const QString& text)
{
    return platform::WrapText(text, ArticleDescriptionWidth, platform::LongWords::KeepWhole);
}

void WrapArticleDescription()
{
    CurrentArticle.Artikelbezeichnung = WrapDescription(CurrentArticle.Artikelbezeichnung);
}

RecordLoad LoadArticle(const QString& key)
{
    // The key may be a member of the record that is emptied next.
    const QString numberOrEan = key;
    // Emptied before any return, so NotFound and ReadFailed leave the record empty and RecordFound
    // at 0.
    CurrentArticle = {};
    RecordLookup.RecordFound = 0;
    // An empty key would find every article without an EAN.
    if (numberOrEan.isEmpty())
        return RecordLoad::NotFound;
    // The number first: a key that is one article's number and another
    // article's EAN means the article with that number. A failed read ends
    // the lookup: the next one would only meet the same fault again.
    db::Query q;
    RecordLoad load =
        ReadFirstRow(q, QStringLiteral("SELECT * FROM Artikel WHERE Artikelnummer = ? LIMIT 1"), numberOrEan, PlaceArticleLoad);
    // Only NotFound moves on to the EAN. A ReadFailed from the number read is returned without a
    // second read.
    if (load == RecordLoad::NotFound)
        load = ReadFirstRow(q, QStringLiteral("SELECT * FROM Artikel WHERE EAN = ? LIMIT 1"), numberOrEan, PlaceArticleLoad);
    if (load != RecordLoad::Found)
        return load;
    FillArticle(q);
    // A found row whose number is empty counts as no article, and the record is emptied again so
    // it never holds a row without its key.
    if (CurrentArticle.Artikelnummer.isEmpty()) {
        CurrentArticle = {};
        return RecordLoad::NotFound;
    }
    RecordLookup.RecordFound = 1;

    // The group as stored with the article, else the one that is the same by
    // the key rule ("g1" and "G1"): an article never sells without its rate
    // because its group was typed in another case.
    db::Query group;
    // "WG <> ?" is 0 for an exact match and 1 otherwise, so the exact group comes first and the
    // rest follow in rowid order. The loop takes the first row SameKey accepts. For example, with
    // ArtWG "g1" and groups "G1" (rowid 3) and "g1" (rowid 5), row 5 comes first and is taken. If
    // no row matches, WGMwst stays empty. A failed group read is reported but the article is still
    // Found.
    if (ReadFirstRow(group, QStringLiteral("SELECT WGMwst, WG FROM Warengruppen ORDER BY WG <> ?, rowid"),
                     CurrentArticle.ArtWG, PlaceArticleGroupLoad)
        == RecordLoad::Found) {
        do {
            if (SameKey(group.ColumnText(1), CurrentArticle.ArtWG)) {
                CurrentArticle.WGMwst = group.ColumnText(0);
                break;
            }
        } while (group.NextRow());
    }

    // Stock figures use the quantity decimals and EK/VK use the amount decimals. This runs after
    // the group lookup, on the texts FillArticle read.
    const int qty = Settings.QtyDecimals;
    const int amount = Settings.AmountDecimals;
    CurrentArticle.Lagerstand = FormatFigure(CurrentArticle.Lagerstand, qty);
    CurrentArticle.Reserviert = FormatFigure(CurrentArticle.Reserviert, qty);
    CurrentArticle.Bestellt = FormatFigure(CurrentArticle.Bestellt, qty);
    CurrentArticle.Mindestbestand = FormatMinimumStock(CurrentArticle.Mindestbestand, qty);
    CurrentArticle.EK = FormatFigure(CurrentArticle.EK, amount);
    CurrentArticle.VK = FormatFigure(CurrentArticle.VK, amount);
    WrapArticleDescription();
    return RecordLoad::Found;
}

RecordLoad LoadArticle()
{
    // Safe to pass a member of CurrentArticle: LoadArticle copies the key before it empties the
    // record.
    return LoadArticle(CurrentArticle.Artikelnummer);
}

RecordLoad LoadCustomer(const QString& key)
{
    // Copied because `key` may be CurrentCustomer.Kundennummer itself (see LoadCustomer()), which
    // the next line empties.
    const QString customerNo = key;
    CurrentCustomer = {};
    RecordLookup.RecordFound = 0;
    if (customerNo.isEmpty())
        return RecordLoad::NotFound;
    db::Query q;
    if (const RecordLoad load =
            ReadFirstRow(q, QStringLiteral("SELECT * FROM Kunden WHERE Kundennummer = ? LIMIT 1"), customerNo, PlaceCustomerLoad);
        load != RecordLoad::Found)
        return load;
    auto text = [&q](const char* column) { return q.ColumnText(QString::fromLatin1(column)); };
    // Aggregate initialisation: the columns must stay in the order of the record's members, so a
    // member added to the record needs its column at the same place here.
    CurrentCustomer = {text("Kundennummer"), text("Name1"), text("Name2"), text("Strasse"), text("Land"),
                       text("PLZ"), text("Ort"), text("LKond"), text("SonderPL"), text("ZKond"),
                       text("Ansprechpartner"), text("Mail"), text("Tel"), text("Fax"),
                       text("Rechnungsadresse"), text("UID"), text("MwstBerechnung"), text("Vertreter"),
                       text("Web"), text("Dokumente")};
    // A row with an empty customer number counts as NotFound.
    RecordLookup.RecordFound = CurrentCustomer.Kundennummer.isEmpty() ? 0 : 1;
    return RecordLookup.RecordFound == 1 ? RecordLoad::Found : RecordLoad::NotFound;
}

RecordLoad LoadCustomer()
{
    return LoadCustomer(CurrentCustomer.Kundennummer);
}

RecordLoad LoadSupplier(const QString& key)
{
    // Copied for the same reason as in LoadCustomer: the key may be CurrentSupplier.LiefNr.
    const QString supplierNo = key;
    CurrentSupplier = {};
    RecordLookup.RecordFound = 0;
    if (supplierNo.isEmpty())
        return RecordLoad::NotFound;
    db::Query q;
    if (const RecordLoad load =
            ReadFirstRow(q, QStringLiteral("SELECT * FROM Lieferanten WHERE LiefNr = ? LIMIT 1"), supplierNo, PlaceSupplierLoad);
        load != RecordLoad::Found)
        return load;
    auto text = [&q](const char* column) { return q.ColumnText(QString::fromLatin1(column)); };
    // As with customers, the column order must match the member order of the supplier record.
    CurrentSupplier = {text("LiefNr"), text("Name1"), text("Name2"), text("Strasse"), text("Land"), text("PLZ"),
                       text("Ort"), text("LKond"), text("ZKond"), text("Ansprechpartner"), text("Mail"),
                       text("Tel"), text("Fax"), text("UID"), text("MwstBerechnung"), text("Web"),
                       text("Dokumente")};
    RecordLookup.RecordFound = CurrentSupplier.LiefNr.isEmpty() ? 0 : 1;
    return RecordLookup.RecordFound == 1 ? RecordLoad::Found : RecordLoad::NotFound;
}

RecordLoad LoadSupplier()
{
    return LoadSupplier(CurrentSupplier.LiefNr);
}

} // namespace vendrana::masterdata
