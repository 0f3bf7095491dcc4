#pragma once
// The article, customer and supplier searches: modal dialogs that list the
// rows matching part of a number, description, name or town and hand back
// the number the user picks.
//
// With a target field the dialog also does what picking means for the
// window behind it: the number goes into the target field and onto the
// clipboard, and the focus moves on from the target field, so that the
// field's focus-lost handler loads the record exactly as if the number had
// been typed. Abbrechen acts on the target as each search defines; closing
// the window (its close box or Esc) leaves it as it is.
#include "app/base/document_kinds.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::masterdata {

enum ArticleSearchControl {
    ArticleSearchList = 5250,
    ArticleSearchTextLabel = 5251,
    ArticleSearchText = 5252,
    ArticleSearchFilter = 5254,
    ArticleSearchAllArticles = 5255,
    ArticleSearchOk = 5258,
    ArticleSearchCancel = 5259,
    ArticleSearchOkCaption = 9744,
    ArticleSearchCancelCaption = 9745,
    ArticleSearchStatusBar = 1,
};

enum CustomerSearchControl {
    CustomerSearchList = 5950,
    CustomerSearchTextLabel = 5951,
    CustomerSearchText = 5952,
    CustomerSearchOk = 5958,
    CustomerSearchCancel = 5959,
    CustomerSearchOkCaption = 9746,
    CustomerSearchCancelCaption = 9747,
};

enum SupplierSearchControl {
    SupplierSearchList = 5900,
    SupplierSearchTextLabel = 5901,
    SupplierSearchText = 5902,
    SupplierSearchOk = 5908,
    SupplierSearchCancel = 5909,
    SupplierSearchOkCaption = 9748,
    SupplierSearchCancelCaption = 9749,
};

// Row limits: the article list on opening (typing and "ALLE ARTIKEL" list
// every match), the customer and supplier lists on every fill.
inline constexpr int ArticleSearchOpeningLimit = 300;
inline constexpr int PartnerSearchLimit = 100;

struct ArticleSearchRequest {
    // The field that receives the picked number; 0 = none (the caller only
    // takes the result).
    int targetControl = 0;
    // The search text the dialog starts with.
    QString initialText;
    // The buttons "FILTER" and "ALLE ARTIKEL" (the target is the article
    // field of the document window in front), with the document's partner.
    bool offerPartnerButtons = false;
    QString partnerNo;
    PartnerKind partnerKind = PartnerKind::Customer;
    // The control that gets the focus after a pick (enabled first); 0: none.
    int focusAfterPick = 0;
};

struct PartnerSearchRequest {
    int targetControl = 0;
    QString initialText;
    // The control that gets the focus after a pick (enabled first); 0: none.
    int focusAfterPick = 0;
};

// The picked number; nullopt when the dialog was cancelled, closed, or
// confirmed without a selected row.
// Abbrechen: empties the target field and gives it the focus.
std::optional<QString> RunArticleSearchDialog(const ArticleSearchRequest& request);
// Abbrechen: empties the target field; the focus stays where it is.
std::optional<QString> RunCustomerSearchDialog(const PartnerSearchRequest& request);
// Abbrechen: gives the target field the focus; its text stays.
std::optional<QString> RunSupplierSearchDialog(const PartnerSearchRequest& request);

// The requests the search keys and buttons make (callers normally build
// their request with these and change what differs) for a target field of the
// window in front (start text from the field, emptied for touch fields;
// partner buttons for a document's article field; the focus rule after a
// pick: 1320 -> 1390, 1220 -> 1290, 1820 -> 1890, a document's partner
// field -> its address field, otherwise the target's number plus 1).
ArticleSearchRequest ArticleSearchRequestFor(int targetControl);
PartnerSearchRequest CustomerSearchRequestFor(int targetControl);
PartnerSearchRequest SupplierSearchRequestFor(int targetControl);

// ---------------------------------------------------------------------------
// Parts of the article search (the benchmark and tests use them).

// Builds window 10 with its controls for `request`, fills the list with the
// start text (at most ArticleSearchOpeningLimit rows) and gives the search
// field the focus; does not wait.
void OpenArticleSearchWindow(const ArticleSearchRequest& request);
// Refills list 5250 of the open article search from `text`, at most `limit`
// rows (<= 0: all); a failed read is reported at `place`. Returns the rows listed.
int FillArticleSearchList(const QString& text, int limit, int place);

// ---------------------------------------------------------------------------
// Reads behind the lists (also used by the benchmark).

// "%" + text + "%" with "%", "_" and the escape character itself escaped by
// "\", for LIKE ... ESCAPE '\': typed wildcards are plain characters.
QString ContainsPattern(const QString& text);

struct [[nodiscard]] SearchRows {
    bool ok = false;
    QString error;
    // Cells of each row, in column order.
    std::vector<QStringList> rows;
};
// Articles whose number or description contains `text` (case-insensitive for
// A to Z), variant articles ("*...") left out; at most `limit` rows (<= 0: all).
SearchRows FindArticles(const QString& text, int limit);
// Every article but the variants, in the table's order.
SearchRows AllArticles();
// Customers (number, Name1, PLZ, Ort, Strasse) / suppliers (number, Name1,
// PLZ, Ort) whose Name1 or Ort contains `text`; at most `limit` rows.
SearchRows FindCustomers(const QString& text, int limit);
SearchRows FindSuppliers(const QString& text, int limit);
// Whether partner `partnerNo` bought article `articleNo`: a supplier's
// incoming invoices, a customer's invoices or else cash sales.
bool PartnerBoughtArticle(PartnerKind partner, const QString& partnerNo, const QString& articleNo);

// A list cell: line breaks (CR, LF) become blanks so that a cell never
// spills into the next one.
QString ListCellText(const QString& value);

} // namespace vendrana::masterdata
