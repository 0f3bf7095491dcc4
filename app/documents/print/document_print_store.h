#pragma once
// Reads of the document print, each returning the stored texts: the head
// and the positions of a document, the partner's UID, the net days of a
// payment condition, the type of a set component, an article's picture and
// the currency. The labels and the company row come from the store of the
// dunning print (open_items_store.h), which prints the same way.
// ReadDocumentForPrint (document_print.h) makes the printed data of them.
#include "app/base/document_kinds.h"

#include <QString>
#include <vector>

namespace vendrana::documents::print {

// One text of the first row; `found` false (and `text` empty) when there is no row.
struct [[nodiscard]] PrintTextRead {
    bool ok = false;
    QString error;
    bool found = false;
    QString text;
};

// The head columns the print uses, as stored.
struct StoredPrintHead {
    QString PartnerNo; // LiefNr where the table has it, else Kundennummer
    QString Datum, LK, ZK, Betrag, Inklusive, Benutzer, Projekt, Kopftext, Fusstext, Adresse, Lieferadresse,
        Lieferschein, Rechnung;
};
struct [[nodiscard]] PrintHeadRead {
    bool ok = false;
    QString error;
    bool found = false;
    StoredPrintHead head; // the last row with the number (there is one)
};
PrintHeadRead ReadPrintHead(int db, DocumentKind kind, const QString& number);

// The position columns the print uses, as stored.
struct StoredPrintPosition {
    QString PosNr, ArtNr, Menge, Preis, Rabatt, Rabatt2, Gesamt, Mwst_Betrag, ME, Bestellmenge, Setartikel, EAN,
        Mwst, SN, Artikelbezeichnung;
};
struct [[nodiscard]] PrintPositionsRead {
    bool ok = false;
    QString error;
    std::vector<StoredPrintPosition> rows; // table order
};
PrintPositionsRead ReadPrintPositions(int db, DocumentKind kind, const QString& number);

// `Waehrung` of the settings row.
PrintTextRead ReadPrintCurrency(int db);
// `UID` of the partner `partnerNo` in the customer or supplier table.
PrintTextRead ReadPartnerUid(int db, PartnerKind partner, const QString& partnerNo);
// `Nettotage` of the payment condition `zk`.
PrintTextRead ReadPaymentNetDays(int db, const QString& zk);
// `Typ` of the component `article` in the bill of materials of `setArticle`.
PrintTextRead ReadSetComponentType(int db, const QString& setArticle, const QString& article);
// `Artikelbild` of the article `article`.
PrintTextRead ReadArticlePictureName(int db, const QString& article);

}  // namespace vendrana::documents::print
