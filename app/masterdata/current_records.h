#pragma once
// The article, customer and supplier in hand: one process-wide record each,
// mirroring one row of `Artikel`, `Kunden` and `Lieferanten`. Members are
// named like the columns; every member is text, empty meaning none.
//
// The loaders (record_loaders.h) fill a record whole by its key. Windows also
// use the records as row buffers while they read their lists, so a record
// holds the row last loaded or read, not a cached copy of the database: code
// that needs a record loads it again by its key.
#include <QString>

namespace vendrana {

struct CurrentArticleRecord {
    QString Artikelnummer, Artikelbezeichnung, ArtWG, VK, EK, Artikelbild, ME, Lagerstand,
        Reserviert, Bestellt, Attribute, EAN, Mindestbestand, Lagerplatz, Lieferant;
    // VAT rate (percent) of the article's product group (`Warengruppen.WGMwst`),
    // or of the position being entered once a partner's VAT treatment applied.
    QString WGMwst;
};
inline CurrentArticleRecord CurrentArticle;

struct CurrentCustomerRecord {
    QString Kundennummer, Name1, Name2, Strasse, Land, PLZ, Ort, LKond, SonderPL, ZKond,
        Ansprechpartner, Mail, Tel, Fax, Rechnungsadresse, UID, MwstBerechnung, Vertreter, Web,
        Dokumente;
};
inline CurrentCustomerRecord CurrentCustomer;

struct CurrentSupplierRecord {
    QString LiefNr, Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond, Ansprechpartner, Mail, Tel,
        Fax, UID, MwstBerechnung, Web, Dokumente;
};
inline CurrentSupplierRecord CurrentSupplier;

struct RecordLookupRecord {
    // 1 when the last loader call found its key, else 0. Each loader sets it;
    // the master-data save handlers choose between insert and update by it.
    int RecordFound = 0;
};
inline RecordLookupRecord RecordLookup;

namespace masterdata {
// Empties the four records above (start-up state). Registered with the
// loop's process-state reset by the master-data handler installer.
void ResetCurrentRecords();
} // namespace masterdata

} // namespace vendrana
