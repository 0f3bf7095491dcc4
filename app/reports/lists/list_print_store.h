#pragma once
// The database reads of the list printouts and their option dialogs. Each
// read returns every row at once (columns as named in the comment), so that
// a printout knows before its first page whether its data could be read.
// Values are bound; table and column names come from the kind table only.
#include "app/base/document_kinds.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::reports::lists {

struct [[nodiscard]] RowsRead {
    bool ok = false;
    QString error;
    std::vector<QStringList> rows;
};

// Artikelnummer, Artikelbezeichnung, Lagerstand, EK of every article,
// ordered by the article number as text.
RowsRead ReadStockValuationRows(int db);

// ArtNr, Menge, Artikelbezeichnung, EK, VK of the components of one set
// article (components without an article row are left out), in stored order.
RowsRead ReadBillOfMaterialsRows(int db, const QString& setArticle);

// BelegNr, Datum, partner number, Adresse, Betrag, Inklusive of the heads of
// one kind: with `project`, those booked to that project (exact text);
// without, every head. In stored order. Purchase orders read their
// `Inklusive` too (the journal does not print it).
RowsRead ReadDocumentHeads(int db, DocumentKind kind, const std::optional<QString>& project);

// Artikelnummer, Artikelbezeichnung, EK, VK, Lagerstand, Mindestbestand of
// every article, or of those of one product group, ordered by number.
RowsRead ReadArticleListRows(int db, const std::optional<QString>& productGroup);

// Key, Name1, Name2, Strasse, Land, PLZ, Ort, Ansprechpartner, Tel, Fax,
// Mail, Web, Vertreter ("" for suppliers) of every customer or supplier,
// ordered by Name1.
RowsRead ReadAddressListRows(int db, bool customers);

// The product groups (`WG`) in the database's order.
RowsRead ReadProductGroups(int db);
// The names of the users marked as salespersons (`VK` exactly "1"); only
// `Name` and `VK` are read.
RowsRead ReadSalespersons(int db);

} // namespace vendrana::reports::lists
