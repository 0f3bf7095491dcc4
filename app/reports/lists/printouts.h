#pragma once
// The printouts on the list page layout that read the database: bill of
// materials, project journal, article list, customer and supplier lists and
// the document journal (the stock valuation is in list_print.h). Each asks
// for a printer in the print dialog and does the whole job. Data are read
// before the print dialog: a read that fails is said and nothing is printed.
// No printout changes the current article, customer or supplier.
#include "app/base/document_kinds.h"
#include "app/reports/lists/list_print.h"

#include <QString>
#include <optional>

namespace vendrana::reports::lists {

// The components of one set article with their quantities and, as chosen,
// purchase and sales prices.
struct BillOfMaterialsOptions {
    QString setArticle;
    bool purchasePrices = false; // "EK-Preis"
    bool salesPrices = false;    // "VK-Preis"
};
ListJobOutcome PrintBillOfMaterials(const BillOfMaterialsOptions& options);

// Every document of the eight kinds booked to `project` (exact text),
// grouped by kind, each group with its net and gross totals.
ListJobOutcome PrintProjectJournal(const QString& project);

// The article list: every article, or those of one product group, without
// the articles whose number begins with "*".
struct ArticleListOptions {
    std::optional<QString> productGroup; // none: "Alle Artikel"
    bool purchasePrice = true;           // "Einkaufspreis"
    bool salesPrice = true;              // "Verkaufspreis"
    bool stock = true;                   // "Lagerbestand"
};
ListJobOutcome PrintArticleList(const ArticleListOptions& options);

// The customer or supplier list, optionally only the customers of one
// salesperson (`Vertreter`), with the chosen contact lines.
struct AddressListOptions {
    bool customers = true;
    std::optional<QString> salesperson; // none: "Alle Verkäufer"
    bool phone = false;                 // "Tel"
    bool fax = false;                   // "Fax"
    bool mail = false;                  // "Mail"
    bool web = false;                   // "Web"
    bool contact = false;               // "Ansprechpartner"
};
ListJobOutcome PrintAddressList(const AddressListOptions& options);

// The journal of one kind's documents dated from `firstDay` to `lastDay`
// (both included; days as QDate::toJulianDay).
ListJobOutcome PrintDocumentJournal(DocumentKind kind, long long firstDay, long long lastDay);

} // namespace vendrana::reports::lists
