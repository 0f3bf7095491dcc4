#pragma once
// Place numbers of failure messages: the number a failure message shows
// ("DatenbankFehler: " + place + "_" + error) and the log keeps, so that a
// report names the one place in the program that failed. With a language
// file a site shows its second number, the first plus 5 unless it has its
// own (then listed here as …WithLanguage).
//
// Every place has its own number. Several code paths that run the same step
// (the desk and the touch windows saving a position) share that step's
// entry; a step of its own (a re-check inside a transaction, a read the
// program adds) gets a number of its own, never a neighbour's.
//
// Add a place here, in its group, before using it: the uniqueness test in
// tests/loop checks the table (and the place constants of the login, the
// settings and the start-up), and that no number written out at a report
// call in app/ is given at a second call or is one of the table's. A step
// reached from two code paths therefore has its entry here. Numbers users
// already see stay as they are; a new place takes the next free number of
// its module's block (VENDRANA_MESSAGE_PLACE_RANGES), which that test prints.
#include <array>
#include <string_view>
#include <utility>

namespace vendrana {

// X(name, number)
#define VENDRANA_MESSAGE_PLACES(X)                                                          \
    /* Master data: special prices, storage places */                                      \
    X(PlaceSpecialPriceRow, 1572)              /* the special price of the article */       \
    X(PlaceCustomerPriceList, 1586)            /* the price list of the customer */         \
    X(PlaceStoragePlaceStock, 24657)           /* deleting a storage place: its stock */    \
    X(PlaceStoragePlaceDefault, 24671)         /* deleting a storage place: the article's */ \
    X(PlaceArticleGroupCheck, 25607)           /* saving an article: its group, re-read */  \
    X(PlaceProductGroupKeys, 5119)             /* the article window's group choice */      \
    /* Touch windows: the cash-sale counter each window reads for the head save */         \
    X(PlaceTillCounter, 8909)                                                                \
    X(PlaceTouchEntryCounter, 8927)                                                          \
    /* Calculation dialog: the positions, shown and re-read when written */                \
    X(PlaceCalculationPositions, 16546)                                                      \
    X(PlaceCalculationPositionsWithLanguage, 16551)                                          \
    X(PlaceCalculationPositionsRecheck, 16560)                                               \
    X(PlaceCalculationPositionsRecheckWithLanguage, 16565)                                   \
    /* Stocktaking: the count list on opening and shown again */                            \
    X(PlaceCountList, 18596)                                                                 \
    X(PlaceCountListRefresh, 18610)                                                          \
    X(PlaceCountRowRecheck, 42862)             /* storing a count: its row, re-read */      \
    X(PlaceStocktakingStockNow, 42957)         /* booking a count list: the stock now */    \
    /* Dunning letters: the ticked invoices, re-read when the letters are made */        \
    X(PlaceDunningRecheck, 39521)                                                            \
    /* Deleting a document: its head, the payments of an invoice, the sales */             \
    /* linked to a delivery note */                                                          \
    X(PlaceDeleteHeadRead, 49475)                                                            \
    X(PlaceDeletePaymentsRead, 49485)                                                        \
    X(PlaceDeleteLinkedSalesRead, 49505)                                                     \
    /* InfoCenter print and status: the selected documents, read before acting on them */ \
    X(PlaceListedDocumentsRead, 49455)                                                       \
    /* Document and touch windows: head save and positions */                               \
    X(PlacePositionRead, 51134)                /* a position taken up for change */         \
    X(PlacePositionPlaces, 51241)              /* the storage places of that position */    \
    X(PlaceDeliveryTermsRead, 51533)           /* the delivery condition of the head */     \
    X(PlaceChangedHeadRead, 51827)             /* changing a head: the stored head */       \
    X(PlaceChangedHeadPaymentRead, 51833)      /* changing a receipt: its payment kind */   \
    X(PlacePositionNumberCheck, 52276)                                                       \
    X(PlacePositionInsert, 52411)                                                            \
    X(PlacePositionInsertWithLanguage, 52418)                                                \
    X(PlacePositionUpdate, 52581)                                                            \
    X(PlacePositionUpdateWithLanguage, 52588)                                                \
    X(PlaceDocumentTotals, 52951)                                                            \
    X(PlacePositionList, 52961)                /* the positions listed in the window */     \
    X(PlaceChangedDocumentRead, 52965)         /* a document written elsewhere, shown anew */ \
    X(PlaceCashSaleChangeRead, 61000)          /* a paid cash sale changed: payments, level */

// The numbers a module takes its new places from, one block each above every
// number users already see: a new place takes the next free number of its
// module's block, which the registry test in tests/loop prints.
// X(name, folder under app/, first, last)
#define VENDRANA_MESSAGE_PLACE_RANGES(X)                \
    X(ShellPlaces, "shell", 56000, 56999)               \
    X(MasterDataPlaces, "masterdata", 57000, 57999)     \
    X(DocumentPlaces, "documents", 58000, 58999)        \
    X(PosPlaces, "pos", 59000, 59999)                   \
    X(ReportPlaces, "reports", 60000, 60999)            \
    X(LoopPlaces, "loop", 61000, 61999)

struct MessagePlaceRange {
    std::string_view name;
    std::string_view folder;
    int first;
    int last;
};
#define VENDRANA_PLACE_RANGE_ENTRY(id, folder, first, last) MessagePlaceRange{#id, folder, first, last},
inline constexpr auto AllMessagePlaceRanges = std::to_array({VENDRANA_MESSAGE_PLACE_RANGES(VENDRANA_PLACE_RANGE_ENTRY)});
#undef VENDRANA_PLACE_RANGE_ENTRY

#define VENDRANA_PLACE_ENTRY(id, number) inline constexpr int id = number;
VENDRANA_MESSAGE_PLACES(VENDRANA_PLACE_ENTRY)
#undef VENDRANA_PLACE_ENTRY

// Name and number of every place, in the order of the table above.
#define VENDRANA_PLACE_LIST_ENTRY(id, number) std::pair<std::string_view, int>{#id, number},
inline constexpr auto AllMessagePlaces = std::to_array({VENDRANA_MESSAGE_PLACES(VENDRANA_PLACE_LIST_ENTRY)});
#undef VENDRANA_PLACE_LIST_ENTRY

} // namespace vendrana
