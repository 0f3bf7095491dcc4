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
// Add a place here, in its module's group, before using it: every report
// call names its place from this table (the test in tests/loop fails for a
// number written out at a call, and for a number or name given twice). A
// step reached from two code paths therefore has one entry here. Numbers
// users already see stay as they are (a stored log row or a message a user
// reports may carry one); a new place takes the next free number of its
// module's block (VENDRANA_MESSAGE_PLACE_RANGES), which that test prints.
#include <array>
#include <string_view>
#include <utility>

namespace vendrana {

// X(name, number)
#define VENDRANA_MESSAGE_PLACES(X)                                                          \
    /* --- Shell (app/shell): login, settings, start-up, transfer, forms, options, notes */ \
    /* login.h: the login */                                                                \
    X(PlaceCompanyQuery, 4481)                                                              \
    X(PlaceUserListQuery, 4520)                                                             \
    X(PlaceUserLookup, 4573)                                                                \
    X(PlaceUserLookupByList, 4638)                                                          \
    /* settings.h: loading the settings and labels */                                       \
    X(PlaceSettingsQuery, 4719)                                                             \
    X(PlaceLabelsQuery, 4876)                                                               \
    X(PlaceLabelsInsert, 4844)                                                              \
    /* startup.h: the attribute fix (shown in the untranslated start-up form) */            \
    X(PlaceAttributeQuery, 504)                                                             \
    X(PlaceAttributeUpdate, 517)                                                            \
    /* user_management_window.cpp */                                                        \
    X(PlaceUserWindowList, 11290)                                                           \
    X(PlaceUserWindowLookup, 39690)                                                         \
    X(PlaceUserWindowLookupWithLanguage, 39695)                                             \
    /* data_export_window.cpp */                                                            \
    X(PlaceExportTemplateNames, 21301)                                                      \
    X(PlaceExportTemplateByName, 43319)                                                     \
    X(PlaceExportTemplateChosen, 43397)                                                     \
    X(PlaceExportTemplateInsert, 43519)                                                     \
    X(PlaceExportTemplateUpdate, 43547)                                                     \
    X(PlaceExportRowsRead, 43657)                                                           \
    /* data_import_window.cpp */                                                            \
    X(PlaceImportMarksRead, 44127)                                                          \
    X(PlaceImportTemplateNames, 21414)                                                      \
    X(PlaceImportTemplateByName, 43747)                                                     \
    X(PlaceImportTemplateChosen, 43830)                                                     \
    X(PlaceImportTemplateInsert, 43955)                                                     \
    X(PlaceImportTemplateUpdate, 43983)                                                     \
    X(PlaceImportRecordInsert, 44218)                                                       \
    X(PlaceImportRecordUpdate, 44278)                                                       \
    /* workspace/backup.cpp */                                                              \
    X(PlaceBackupCopy, 22619)                                                               \
    X(PlaceBackupCopyWithLanguage, 22625)                                                   \
    /* form_texts_window.cpp */                                                             \
    X(PlaceFormTextRowRead, 11127)                                                          \
    X(PlaceFormTextRowInsert, 11145)                                                        \
    X(PlaceFormTextRead, 38739)                                                             \
    X(PlaceFormTextUpdate, 38865)                                                           \
    /* options_window.cpp */                                                                \
    X(PlaceOptionsSettingsRead, 17543)                                                      \
    X(PlaceOptionsLabelsRead, 17717)                                                        \
    X(PlaceOptionsLabelsUpdate, 40351)                                                      \
    X(PlaceOptionsReceiptUpdate, 40406)                                                     \
    X(PlaceOptionsForeignCurrencyUpdate, 40422)                                             \
    X(PlaceOptionsSettingsUpdate, 40390)                                                    \
    /* workspace/automatic_notes.cpp */                                                     \
    X(PlaceOverdueInvoicesNote, 4145)                                                       \
    X(PlaceMinimumStockNote, 4289)                                                          \
    /* workspace/note_dialog.cpp */                                                         \
    X(PlaceNoteNumberProposal, 7416)                                                        \
    X(PlaceNoteUsers, 7394)                                                                 \
    /* --- Master data (app/masterdata): articles, searches, stock windows */               \
    /* special_prices.cpp: the partner's VAT treatment */                                   \
    X(PlaceCustomerVatTreatment, 1465)                                                      \
    X(PlaceSupplierVatTreatment, 1443)                                                      \
    /* article_window.cpp */                                                                \
    X(PlaceArticleAttributeNames, 5147)                                                     \
    X(PlaceArticleList, 5095)                                                               \
    /* bill_of_materials.cpp */                                                             \
    X(PlaceBomRows, 21578)                                                                  \
    X(PlaceBomComponentRead, 21642)                                                         \
    X(PlaceBomPrintModeUpdate, 21786)                                                       \
    X(PlaceBomPrintModeUpdateWithLanguage, 21791)                                           \
    X(PlaceBomPositionInsert, 21727)                                                        \
    X(PlaceBomPositionInsertWithLanguage, 21732)                                            \
    X(PlaceBomPositionUpdate, 21755)                                                        \
    X(PlaceBomPositionUpdateWithLanguage, 21760)                                            \
    X(PlaceBomPositionDelete, 21827)                                                        \
    X(PlaceBomPositionDeleteWithLanguage, 21832)                                            \
    /* search_dialogs.cpp */                                                                \
    X(PlaceSearchListFill, 6697)                                                            \
    /* stock/stock_window.cpp */                                                            \
    X(PlaceStockWindowPlaces, 18070)                                                        \
    X(PlaceTransferNewPlaceInsert, 18212)                                                   \
    X(PlaceTransferNewPlaceInsertWithLanguage, 18218)                                       \
    X(PlaceTransferPlaceUpdate, 18174)                                                      \
    X(PlaceTransferPlaceUpdateWithLanguage, 18180)                                          \
    X(PlaceTransferPlacesShown, 18025)                                                      \
    X(PlaceTransferPlacesRecheck, 18125)                                                    \
    /* stock/stocktaking_window.cpp */                                                      \
    X(PlaceStocktakingGroups, 18548)                                                        \
    /* article_store.cpp: saving an article, the places it has */                           \
    X(PlaceArticleSavePlacesRead, 57000)                                                    \
    /* article_store.cpp: the attribute names as stored, by the key rule */                \
    X(PlaceArticleAttributeNamesRead, 57001)                                                \
    /* --- Document dialogs (app/documents) */                                              \
    /* dialogs/article_attribute_dialog.cpp */                                              \
    X(PlaceVariantValueInsert, 1900)                                                        \
    X(PlaceVariantValueInsertWithLanguage, 1905)                                            \
    X(PlaceVariantInsert, 1960)                                                             \
    X(PlaceVariantInsertWithLanguage, 1965)                                                 \
    X(PlaceVariantUpdate, 1979)                                                             \
    X(PlaceVariantUpdateWithLanguage, 1984)                                                 \
    /* dialogs/calculation_dialog.cpp */                                                    \
    X(PlaceCalculationCurrency, 16445)                                                      \
    X(PlaceCalculationCurrencyWithLanguage, 16450)                                          \
    /* dialogs/delivery_address_dialog.cpp */                                               \
    X(PlaceDeliveryAddressCustomer, 11780)                                                  \
    X(PlaceDeliveryAddressCustomerWithLanguage, 11785)                                      \
    X(PlaceDeliveryAddressUpdate, 11827)                                                    \
    X(PlaceDeliveryAddressUpdateWithLanguage, 11832)                                        \
    X(PlaceDeliveryAddressRead, 11707)                                                      \
    X(PlaceDeliveryAddressReadWithLanguage, 11712)                                          \
    /* dialogs/document_status_dialog.cpp */                                                \
    X(PlaceStatusHeadDate, 9921)                                                            \
    /* dialogs/text_editor_dialog.cpp */                                                    \
    X(PlaceDocumentTextsRead, 11357)                                                        \
    X(PlaceDocumentTextsReadWithLanguage, 11362)                                            \
    X(PlaceFormDefaultTextsRead, 11403)                                                     \
    X(PlaceFormDefaultTextsReadWithLanguage, 11408)                                         \
    X(PlaceDocumentTextsUpdate, 11548)                                                      \
    X(PlaceDocumentTextsUpdateWithLanguage, 11553)                                          \
    /* --- Till and touch (app/pos) */                                                      \
    /* key_layout_window.cpp */                                                             \
    X(PlaceKeyLayoutOpening, 18856)                                                         \
    X(PlaceKeyLayoutFirstLayerInsert, 18875)                                                \
    X(PlaceKeyLayoutFirstLayerInsertWithLanguage, 18880)                                    \
    X(PlaceKeyLayoutArticles, 18914)                                                        \
    /* --- Reports (app/reports) */                                                         \
    /* evaluations/evaluation_fill.cpp */                                                   \
    X(PlaceEvaluationCurrency, 11878)                                                       \
    /* --- Steps the handler groups (app/loop) reach, several code paths sharing one */     \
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
    X(PlaceChangedDocumentRead, 52965)         /* a document written elsewhere, shown anew */\
    /* --- Handler groups (app/loop) */                                                     \
    /* documents/document_dialog_handlers.cpp */                                            \
    X(PlaceCalculationPositionUpdate, 16888)                                                \
    X(PlaceCalculationPositionUpdateWithLanguage, 16894)                                    \
    X(PlaceCalculationTotalsUpdate, 16917)                                                  \
    X(PlaceCalculationTotalsUpdateWithLanguage, 16922)                                      \
    /* documents/document_field_handlers.cpp */                                             \
    X(PlaceDeskStoragePlacesShown, 50974)                                                   \
    X(PlaceDeskPositionNumbers, 51030)                                                      \
    X(PlaceDeskStoragePlaceChosen, 51416)                                                   \
    /* documents/document_head_handlers.cpp */                                              \
    X(PlaceNewHeadRead, 51577)                                                              \
    X(PlaceNewHeadCounterUpdate, 51638)                                                     \
    X(PlaceNewHeadCounterUpdateWithLanguage, 51644)                                         \
    X(PlaceNewHeadInsert, 51668)                                                            \
    X(PlaceNewHeadInsertWithLanguage, 51675)                                                \
    X(PlaceNewHeadPayment, 51710)                                                           \
    X(PlaceNewHeadPaymentWithLanguage, 51716)                                               \
    X(PlaceChangedHeadUpdate, 51790)                                                        \
    X(PlaceChangedHeadUpdateWithLanguage, 51797)                                            \
    X(PlaceChangedHeadTillLevel, 51847)                                                     \
    X(PlaceChangedHeadTillLevelWithLanguage, 51853)                                         \
    /* documents/document_opening_handlers.cpp */                                           \
    X(PlaceOpenedHeadRead, 49241)                                                           \
    X(PlaceFollowUpSourceHead, 54147)                                                       \
    /* documents/position_handlers.cpp */                                                   \
    X(PlaceCashSaleChangeRead, 61004)           /* a paid cash sale changed: payments, level */ \
    X(PlacePositionStockPositionRead, 53157)                                                \
    X(PlacePositionStockHeadRead, 53246)                                                    \
    X(PlacePositionStockPlaceRead, 53394)                                                   \
    X(PlacePositionStockPlaceUpdate, 53519)                                                 \
    X(PlacePositionStockPlaceUpdateWithLanguage, 53526)                                     \
    X(PlacePositionStockJournal, 53604)                                                     \
    X(PlacePositionStockJournalWithLanguage, 53610)                                         \
    X(PlacePositionStockBooked, 53296)                                                      \
    X(PlacePositionStockBookedWithLanguage, 53303)                                          \
    X(PlacePositionTotalsHead, 53005)                                                       \
    X(PlacePositionTotalsHeadWithLanguage, 53012)                                           \
    X(PlacePositionTotalsPaymentRead, 53031)                                                \
    X(PlacePositionTotalsTillLevel, 53088)                                                  \
    X(PlacePositionTotalsTillLevelWithLanguage, 53094)                                      \
    X(PlacePositionArticleRead, 52335)                                                      \
    X(PlacePositionSupplierUpdate, 52352)                                                   \
    X(PlacePositionSupplierUpdateWithLanguage, 52359)                                       \
    X(PlacePositionComponentRead, 52482)                                                    \
    X(PlacePositionComponentInsert, 52513)                                                  \
    X(PlacePositionComponentInsertWithLanguage, 52520)                                      \
    X(PlacePositionComponentUpdate, 52634)                                                  \
    X(PlacePositionComponentUpdateWithLanguage, 52641)                                      \
    X(PlacePositionOrderedUpdate, 52662)                                                    \
    X(PlacePositionOrderedUpdateWithLanguage, 52669)                                        \
    X(PlacePositionBacklogInsert, 52733)                                                    \
    X(PlacePositionBacklogInsertWithLanguage, 52741)                                        \
    X(PlacePositionOrderStatusUpdate, 52754)                                                \
    X(PlacePositionOrderStatusUpdateWithLanguage, 52761)                                    \
    X(PlacePositionReservedUpdate, 52801)                                                   \
    X(PlacePositionReservedUpdateWithLanguage, 52808)                                       \
    X(PlacePositionDeleteRead, 23198)                                                       \
    X(PlacePositionDeleteStockRead, 23405)                                                  \
    X(PlacePositionDeleteOrdered, 23435)                                                    \
    X(PlacePositionDeleteOrderedWithLanguage, 23440)                                        \
    X(PlacePositionDeleteReserved, 23452)                                                   \
    X(PlacePositionDeleteReservedWithLanguage, 23457)                                       \
    X(PlacePositionDeleteStock, 23469)                                                      \
    X(PlacePositionDeleteStockWithLanguage, 23474)                                          \
    X(PlacePositionDeletePlaceStock, 23487)                                                 \
    X(PlacePositionDeletePlaceStockWithLanguage, 23492)                                     \
    X(PlacePositionDeleteJournal, 23525)                                                    \
    X(PlacePositionDeleteJournalWithLanguage, 23530)                                        \
    X(PlacePositionDeleteTotalsRead, 23622)                                                 \
    X(PlacePositionDeletePaymentRead, 23699)                                                \
    X(PlacePositionDeleteTillLevel, 23765)                                                  \
    X(PlacePositionDeleteTillLevelWithLanguage, 23770)                                      \
    X(PlaceDeliveryChargeInsert, 19268)                                                     \
    X(PlaceDeliveryChargeInsertWithLanguage, 19273)                                         \
    X(PlaceDeliveryChargeTotalsRead, 19361)                                                 \
    X(PlaceDeliveryChargeTotalsHead, 19415)                                                 \
    X(PlaceDeliveryChargeTotalsHeadWithLanguage, 19422)                                     \
    X(PlaceDeliveryChargeUpdate, 19331)                                                     \
    X(PlaceDeliveryChargeUpdateWithLanguage, 19336)                                         \
    /* infocenter_handlers.cpp */                                                           \
    X(PlaceInfoCenterNoteRead, 48775)                                                       \
    X(PlaceInfoCenterNoteDelete, 48863)                                                     \
    X(PlaceInfoCenterNoteDeleteWithLanguage, 48869)                                         \
    X(PlaceInfoCenterAllNotes, 50183)                                                       \
    /* masterdata/article_handlers.cpp */                                                   \
    X(PlaceArticleSearch, 25324)                                                            \
    X(PlaceArticleStoredPlace, 25492)                                                       \
    /* masterdata/code_table_handlers.cpp */                                                \
    X(PlaceSpecialPriceFind, 28139)                                                         \
    /* masterdata/partner_handlers.cpp */                                                   \
    X(PlaceCompanyRead, 27088)                                                              \
    X(PlaceCompanyInsert, 27115)                                                            \
    X(PlaceCompanyUpdate, 27141)                                                            \
    /* note_handlers.cpp */                                                                 \
    X(PlaceNoteUpdate, 47573)                                                               \
    X(PlaceNoteUpdateWithLanguage, 47579)                                                   \
    /* pos/touch_handlers.cpp */                                                            \
    X(PlaceTouchReceiptList, 45480)                                                         \
    X(PlaceTouchHeadInsert, 44120)                                                          \
    X(PlaceTouchPositionNumbers, 44160)                                                     \
    X(PlaceTouchPositionSave, 44188)                                                        \
    X(PlaceTouchArticleKey, 44874)                                                          \
    X(PlaceTouchLastPosition, 44351)                                                        \
    X(PlaceSettleLevelRead, 45171)                                                          \
    X(PlaceSettleLevelUpdate, 45233)                                                        \
    X(PlaceSettlePaymentRow, 45250)                                                         \
    X(PlaceSettleSecondRow, 45268)                                                          \
    X(PlaceSettleHeadKind, 45287)                                                           \
    X(PlaceOperatorRead, 45705)                                                             \
    /* stock/goods_receipt_handlers.cpp */                                                  \
    X(PlaceReceiptOrderHead, 36375)                                                         \
    X(PlaceReceiptArticlePlaces, 36652)                                                     \
    X(PlaceReceiptCounter, 37044)                                                           \
    X(PlaceReceiptPurchasePrice, 37258)                                                     \
    /* stock/goods_receipt_booking.cpp: booking a receipt */                                \
    X(PlaceReceiptInvoiceStatusRecheck, 61000)   /* the invoice appended to, still open */  \
    X(PlaceReceiptArticleMinimum, 61001)                                                    \
    X(PlaceReceiptAmountsRead, 61002)           /* the invoice's position amounts */        \
    /* documents/position_handlers.cpp: a document deleted elsewhere */                     \
    X(PlaceDeletedDocumentCounter, 61003)       /* its number kept used */                  \
    /* stock/stock_handlers.cpp */                                                          \
    X(PlaceStockJournal, 41330)                                                             \
    X(PlaceStockPlaces, 41257)                                                              \
    /* stock/stock_printouts.cpp */                                                         \
    X(PlaceOutstandingOrders, 40755)                                                        \
    X(PlaceOrderProposal, 41147)                                                            \
    /* stock/stocktaking_handlers.cpp */                                                    \
    X(PlaceCountListPlaces, 42491)                                                          \
    X(PlaceCountListInsert, 42524)                                                          \
    X(PlaceCountStore, 42869)                                                               \
    X(PlaceCountListBookingRead, 42965)                                                     \
    X(PlaceCountBookingPlace, 42929)                                                        \
    X(PlaceCountBookingStock, 42983)                                                        \
    X(PlaceCountBookingJournal, 43013)                                                      \
    X(PlaceCountListDelete, 43254)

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
