#pragma once
// The print-option dialogs: small windows that ask for the options of a
// printout. Each opener builds its dialog, fills its choices, sets the
// starting states and returns; the loop's handlers read the controls when
// "Drucken" is pressed, print and close the dialog. The dialogs are not
// modal: the window behind stays usable.
#include "app/reports/lists/printouts.h"

#include <optional>

namespace vendrana::reports::lists {

enum ArticleListPrintControl {
    ArticleListGroupCombo = 440,
    ArticleListGroupLabel = 441,
    ArticleListOptionsLabel = 442,
    ArticleListPurchaseCheck = 443,
    ArticleListSalesCheck = 444,
    ArticleListStockCheck = 445,
    ArticleListPrint = 448,
    ArticleListCancel = 449,
    ArticleListPrintCaption = 9867,
    ArticleListCancelCaption = 9868,
};

enum AddressListPrintControl {
    AddressListSalespersonCombo = 460,
    AddressListSalespersonLabel = 461,
    AddressListOptionsLabel = 462,
    AddressListPhoneCheck = 463,
    AddressListFaxCheck = 464,
    AddressListMailCheck = 465,
    AddressListWebCheck = 466,
    AddressListContactCheck = 467,
    AddressListPrint = 468,
    AddressListCancel = 469,
    AddressListPrintCaption = 9867,
    AddressListCancelCaption = 9868,
};

enum OrderProposalPrintControl {
    OrderProposalSupplierField = 451,
    OrderProposalSearchButton = 452,
    OrderProposalAllSuppliers = 453,
    OrderProposalOneSupplier = 454,
    OrderProposalAllArticles = 455,
    OrderProposalPrint = 458,
    OrderProposalCancel = 459,
    OrderProposalPrintCaption = 9839,
    OrderProposalCancelCaption = 9840,
};

enum DocumentJournalPrintControl {
    JournalFromLabel = 300,
    JournalToLabel = 301,
    JournalFromDate = 320,
    JournalToDate = 321,
    JournalPrint = 328,
    JournalCancel = 329,
    JournalPrintCaption = 9796,
    JournalCancelCaption = 9797,
};

// The button of the customer window (5396) and of the supplier window
// (4896) that open the address-list dialog.
inline constexpr int CustomerListButton = 5396;
inline constexpr int SupplierListButton = 4896;

// Window 100 "Druck Artikelliste", above the article window.
void OpenArticleListPrintDialog();
// Window 101 "Druck Kundenliste", above the customer window (opened by
// 5396) or the supplier window (opened by 4896).
void OpenAddressListPrintDialog(int openedBy);
// Window 112 "Bestellvorschlag drucken".
void OpenOrderProposalPrintDialog();
// Window 66 "Journaldruck", both dates on today.
void OpenDocumentJournalPrintDialog();

// The options as the dialogs show them now.
ArticleListOptions ChosenArticleListOptions();
AddressListOptions ChosenAddressListOptions(bool customers);
// The period of the journal dialog as days (QDate::toJulianDay).
std::pair<long long, long long> ChosenJournalPeriod();

} // namespace vendrana::reports::lists
