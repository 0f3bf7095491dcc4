/*
 * Holds one X-macro table of failure-message place numbers and one table of number blocks per
 * module, and expands each into compile-time data. Every place row becomes an inline constexpr int
 * of the same name in namespace vendrana. A second pass over the same table builds
 * AllMessagePlaces, a std::array of name and number pairs in row order that tests can walk, and
 * the range rows likewise become AllMessagePlaceRanges. Because the constants and the list come
 * from one macro, a row added to the table shows up in both with no other edit. The helper X
 * macros are #undef'd after each use, while the two table macros stay defined for further
 * expansions.
 */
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
// Add a place here, in its module's group, before using it: every place
// names its number from this table, whatever route it takes to its message
// (a report call, a screen table's field, a handler's constant, a store's
// write); the tests in tests/loop fail for a number written out in the code
// (MessagePlaces.NoPlaceIsWrittenOutOfTheRegistry) and for a number or name
// given twice. A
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
    X(PlaceUserWindowInsertWithLanguage, 39933) /* shown, not logged */                     \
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
    X(PlaceOptionsStoredLabelsRead, 56000)                                                  \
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
    /* data_export_window.cpp and data_import_window.cpp: the tables, a template shown, its table's fields */\
    X(PlaceExportTables, 21327)                                                            \
    X(PlaceExportTemplateByNameShown, 43356)                                               \
    X(PlaceExportTemplateChosenShown, 43433)                                               \
    X(PlaceExportTableFields, 43462)                                                       \
    X(PlaceImportTables, 21440)                                                            \
    X(PlaceImportTemplateByNameShown, 43784)                                               \
    X(PlaceImportTemplateChosenShown, 43866)                                               \
    X(PlaceImportTableFields, 43895)                                                       \
    /* options_window.cpp, user_management_window.cpp: a save that failed */               \
    X(PlaceOptionsLabelSave, 40372)                                                        \
    X(PlaceOptionsLabelSaveWithLanguage, 40378)                                            \
    X(PlaceUserUpdate, 39954)                                                              \
    X(PlaceUserUpdateWithLanguage, 39960)                                                  \
    /* workspace/automatic_notes.cpp: the turnover, overdue-invoice and minimum-stock notes (notes search, counter read and update, insert, update) */\
    X(PlaceTurnoverNoteLastInvoiceDay, 3836)                                               \
    X(PlaceTurnoverNoteLastCashSaleDay, 3858)                                              \
    X(PlaceTurnoverNoteInvoiceSum, 3894)                                                   \
    X(PlaceTurnoverNoteCashSaleSum, 3919)                                                  \
    X(PlaceTurnoverNoteSearch, 3953)                                                       \
    X(PlaceTurnoverNoteCounterRead, 3977)                                                  \
    X(PlaceTurnoverNoteCounterUpdate, 4017)                                                \
    X(PlaceTurnoverNoteInsert, 4004)                                                       \
    X(PlaceTurnoverNoteUpdate, 4041)                                                       \
    X(PlaceOverdueNoteSearch, 4170)                                                        \
    X(PlaceOverdueNoteCounterRead, 4197)                                                   \
    X(PlaceOverdueNoteWrite, 4210)                                                         \
    X(PlaceOverdueNoteUpdate, 4234)                                                        \
    X(PlaceMinimumStockNoteSearch, 4327)                                                   \
    X(PlaceMinimumStockNoteCounterRead, 4352)                                              \
    X(PlaceMinimumStockNoteCounterUpdate, 4392)                                            \
    X(PlaceMinimumStockNoteInsert, 4379)                                                   \
    X(PlaceMinimumStockNoteUpdate, 4416)                                                   \
    /* workspace/infocenter_window.cpp */                                                  \
    X(PlaceInfoCenterTodaysNotes, 3286)                                                    \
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
    /* article_store.cpp: saving an article, its attribute and storage place */            \
    X(PlaceArticleAttributeRead, 25442)                                                    \
    X(PlaceArticleAttributeInsert, 25462)                                                  \
    X(PlaceArticleFirstPlaceWrite, 25514)                                                  \
    X(PlaceArticleAddedPlaceRead, 25540)                                                   \
    X(PlaceArticleAddedPlaceInsert, 25557)                                                 \
    X(PlaceArticlePlacesRemove, 25590)                                                     \
    X(PlaceArticleInsert, 25622)                                                           \
    X(PlaceArticleUpdate, 25651)                                                           \
    /* code_table_rules.cpp: the product group, delivery terms and payment terms windows */\
    X(PlaceProductGroupList, 5792)                                                         \
    X(PlaceProductGroupLookup, 27211)                                                      \
    X(PlaceProductGroupReread, 27258)                                                      \
    X(PlaceProductGroupTakeUp, 27303)                                                      \
    X(PlaceProductGroupEmptyKey, 27424)                                                    \
    X(PlaceProductGroupInsert, 27369)                                                      \
    X(PlaceProductGroupUpdate, 27397)                                                      \
    X(PlaceDeliveryTermsList, 5875)                                                        \
    X(PlaceDeliveryTermsLookup, 27465)                                                     \
    X(PlaceDeliveryTermsReread, 27508)                                                     \
    X(PlaceDeliveryTermsTakeUp, 27553)                                                     \
    X(PlaceDeliveryTermsEmptyKey, 27659)                                                   \
    X(PlaceDeliveryTermsInsert, 27604)                                                     \
    X(PlaceDeliveryTermsUpdate, 27632)                                                     \
    X(PlacePaymentTermsList, 5961)                                                         \
    X(PlacePaymentTermsLookup, 27702)                                                      \
    X(PlacePaymentTermsReread, 27749)                                                      \
    X(PlacePaymentTermsTakeUp, 27796)                                                      \
    X(PlacePaymentTermsEmptyKey, 27894)                                                    \
    X(PlacePaymentTermsInsert, 27840)                                                      \
    X(PlacePaymentTermsUpdate, 27868)                                                      \
    /* company_window.cpp */                                                               \
    X(PlaceCompanyWindowRead, 6234)                                                        \
    X(PlaceCompanyWindowReadWithLanguage, 6239)                                            \
    /* partner_window.cpp: the customer and supplier windows */                            \
    X(PlacePartnerPriceLists, 5403)                                                        \
    X(PlacePartnerSalespersons, 5429)                                                      \
    X(PlaceCustomerList, 5336)                                                             \
    X(PlaceCustomerPaymentTerms, 5358)                                                     \
    X(PlaceCustomerDeliveryTerms, 5381)                                                    \
    X(PlaceCustomerSearch, 26210)                                                          \
    X(PlaceSupplierList, 5611)                                                             \
    X(PlaceSupplierPaymentTerms, 5633)                                                     \
    X(PlaceSupplierDeliveryTerms, 5655)                                                    \
    X(PlaceSupplierSearch, 26816)                                                          \
    /* record_deletion.cpp: a failed delete of each list (without and with a language file) */\
    X(PlaceArticleDeleteCheck, 24069)                                                      \
    X(PlaceCustomerDelete, 24178)                                                          \
    X(PlaceCustomerDeleteWithLanguage, 24184)                                              \
    X(PlaceSupplierDelete, 24285)                                                          \
    X(PlaceSupplierDeleteWithLanguage, 24291)                                              \
    X(PlaceProductGroupDelete, 24358)                                                      \
    X(PlaceProductGroupDeleteWithLanguage, 24364)                                          \
    X(PlaceDeliveryTermsDelete, 24450)                                                     \
    X(PlaceDeliveryTermsDeleteWithLanguage, 24456)                                         \
    X(PlacePaymentTermsDelete, 24541)                                                      \
    X(PlacePaymentTermsDeleteWithLanguage, 24547)                                          \
    X(PlacePriceListDelete, 24885)                                                         \
    X(PlacePriceListDeleteWithLanguage, 24891)                                             \
    X(PlacePriceListArticleDelete, 24927)                                                  \
    X(PlacePriceListArticleDeleteWithLanguage, 24935)                                      \
    X(PlaceStoragePlaceDelete, 24717)                                                      \
    X(PlaceStoragePlaceDeleteWithLanguage, 24723)                                          \
    X(PlaceUserDelete, 24981)                                                              \
    X(PlaceUserDeleteWithLanguage, 24987)                                                  \
    X(PlaceExportTemplateDelete, 24581)                                                    \
    X(PlaceExportTemplateDeleteWithLanguage, 24587)                                        \
    X(PlaceImportTemplateDelete, 24621)                                                    \
    /* record_deletion_store.cpp: what still refers to a record the Delete key removes */  \
    X(PlaceArticleDeleteBomUses, 24007)                                                    \
    X(PlaceArticleDeleteCountRows, 24037)                                                  \
    X(PlaceCustomerDeleteOpenInvoices, 24113)                                              \
    X(PlaceCustomerDeleteOpenOrders, 24125)                                                \
    X(PlaceCustomerDeleteOpenDeliveryNotes, 24131)                                         \
    X(PlaceCustomerDeleteBillingAddressOf, 24137)                                          \
    X(PlaceCustomerDeleteTillCustomer, 57004)     /* the customer is the till's customer */   \
    X(PlaceSupplierDeleteOpenOrders, 24221)                                                \
    X(PlaceSupplierDeleteOpenInvoices, 24233)                                              \
    X(PlaceProductGroupDeleteArticles, 24314)                                              \
    X(PlaceDeliveryTermsDeleteCustomers, 24388)                                            \
    X(PlaceDeliveryTermsDeleteSuppliers, 24405)                                            \
    X(PlacePaymentTermsDeleteCustomers, 24479)                                             \
    X(PlacePaymentTermsDeleteSuppliers, 24496)                                             \
    X(PlacePriceListDeleteCustomers, 24831)                                                \
    /* the walk over the reference statements: a deleted row's key, the rows naming it */  \
    X(PlaceDeleteReferencedKey, 57005)                                                      \
    X(PlaceDeleteReferencingRows, 57006)                                                    \
    /* search_dialogs.cpp: the customer and supplier searches (opened, filled again) */    \
    X(PlaceCustomerSearchOpen, 6820)                                                       \
    X(PlaceCustomerSearchRefill, 6866)                                                     \
    X(PlaceSupplierSearchOpen, 6989)                                                       \
    X(PlaceSupplierSearchRefill, 7033)                                                     \
    /* special_price_lists_window.cpp */                                                   \
    X(PlacePriceListNames, 6061)                                                           \
    /* record_loaders.cpp: an article, its group, a customer, a supplier loaded */         \
    X(PlaceArticleLoad, 1188)                                                              \
    X(PlaceArticleGroupLoad, 1209)                                                         \
    X(PlaceCustomerLoad, 1324)                                                             \
    X(PlaceSupplierLoad, 1412)                                                             \
    /* search_dialogs.cpp: the article search (opened, searched), what a partner bought */ \
    X(PlaceArticleSearchOpen, 6501)                                                        \
    X(PlaceArticleSearchText, 6549)                                                        \
    X(PlaceSupplierBoughtArticle, 6593)                                                    \
    X(PlaceCustomerInvoicedArticle, 6624)                                                  \
    X(PlaceCustomerCashSaleArticle, 6654)                                                  \
    /* article_store.cpp: the attribute names as stored, by the key rule */                \
    X(PlaceArticleAttributeNamesRead, 57001)                                                \
    X(PlaceArticleSupplierCheck, 57002)        /* saving an article: its supplier */        \
    X(PlaceArticleEanCheck, 57003)             /* saving an article: its EAN's other holder */ \
    X(PlaceArticleStockCheck, 57007)           /* saving an article: its stock when stock keeping ends */ \
    X(PlaceArticleRightCheck, 57008)           /* saving an article: the purchase prices' right as stored */ \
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
    /* document_window.cpp: each desk window's payment and delivery terms, users and counter, read as it opens */\
    X(PlaceQuoteWindowPaymentTerms, 7630)                                                  \
    X(PlaceQuoteWindowDeliveryTerms, 7652)                                                 \
    X(PlaceQuoteWindowUsers, 7679)                                                         \
    X(PlaceQuoteWindowCounter, 7701)                                                       \
    X(PlaceOrderWindowPaymentTerms, 7935)                                                  \
    X(PlaceOrderWindowDeliveryTerms, 7957)                                                 \
    X(PlaceOrderWindowUsers, 7984)                                                         \
    X(PlaceOrderWindowCounter, 8007)                                                       \
    X(PlaceDeliveryNoteWindowPaymentTerms, 8236)                                           \
    X(PlaceDeliveryNoteWindowDeliveryTerms, 8258)                                          \
    X(PlaceDeliveryNoteWindowUsers, 8285)                                                  \
    X(PlaceDeliveryNoteWindowCounter, 8308)                                                \
    X(PlaceInvoiceWindowPaymentTerms, 8535)                                                \
    X(PlaceInvoiceWindowDeliveryTerms, 8557)                                               \
    X(PlaceInvoiceWindowUsers, 8584)                                                       \
    X(PlaceInvoiceWindowCounter, 8608)                                                     \
    X(PlaceCashSaleWindowDeliveryTerms, 8845)                                              \
    X(PlaceCashSaleWindowUsers, 8872)                                                      \
    X(PlaceCashSaleWindowCounter, 8895)                                                    \
    X(PlaceInquiryWindowPaymentTerms, 10221)                                               \
    X(PlaceInquiryWindowDeliveryTerms, 10243)                                              \
    X(PlaceInquiryWindowUsers, 10273)                                                      \
    X(PlaceInquiryWindowCounter, 10296)                                                    \
    X(PlacePurchaseOrderWindowPaymentTerms, 9923)                                          \
    X(PlacePurchaseOrderWindowDeliveryTerms, 9945)                                         \
    X(PlacePurchaseOrderWindowUsers, 9975)                                                 \
    X(PlacePurchaseOrderWindowCounter, 9998)                                               \
    X(PlaceIncomingInvoiceWindowPaymentTerms, 10529)                                       \
    X(PlaceIncomingInvoiceWindowDeliveryTerms, 10551)                                      \
    X(PlaceIncomingInvoiceWindowUsers, 10581)                                              \
    X(PlaceIncomingInvoiceWindowCounter, 10604)                                            \
    /* openitems/dunning_window.cpp */                                                     \
    X(PlaceDunningWindowRead, 11028)                                                       \
    X(PlaceDunningWindowReadWithLanguage, 11033)                                           \
    /* print/document_print.cpp: printing a document */                                    \
    X(PlaceDocumentPrintLabels, 19858)                                                     \
    X(PlaceDocumentPrintCurrency, 19912)                                                   \
    X(PlaceDocumentPrintHead, 19938)                                                       \
    X(PlaceDocumentPrintPartnerUid, 19983)                                                 \
    X(PlaceDocumentPrintPaymentTerms, 20003)                                               \
    X(PlaceDocumentPrintPositions, 20034)                                                  \
    X(PlaceDocumentPrintCompany, 20191)                                                    \
    X(PlaceDocumentPrintSetType, 20613)                                                    \
    X(PlaceDocumentPrintArticlePicture, 20646)                                             \
    /* --- Till and touch (app/pos) */                                                      \
    /* key_layout_window.cpp */                                                             \
    X(PlaceKeyLayoutOpening, 18856)                                                         \
    X(PlaceKeyLayoutFirstLayerInsert, 18875)                                                \
    X(PlaceKeyLayoutFirstLayerInsertWithLanguage, 18880)                                    \
    X(PlaceKeyLayoutArticles, 18914)                                                        \
    /* default_partner.cpp, operator_switch.cpp, till_window.cpp, touch_document_window.cpp */\
    X(PlaceDefaultCustomerRead, 1061)                                                      \
    X(PlaceDefaultCustomerLookup, 59000)     /* the till's customer in Kunden, at opening */ \
    X(PlaceLastDocumentRead, 1031)                                                         \
    X(PlaceOperatorUsers, 18726)                                                           \
    X(PlaceTillOpeningKeys, 9627)                                                          \
    X(PlaceTouchEntryPaymentTerms, 9180)                                                   \
    X(PlaceTouchEntryDeliveryTerms, 9202)                                                  \
    X(PlaceTouchEntryKeys, 9257)                                                           \
    /* cash_windows.cpp, till_store.cpp: the cash book opening, the receipt's reads */     \
    X(PlaceCashBookOpeningList, 19106)                                                     \
    X(PlaceReceiptSettingsRead, 45351)                                                     \
    X(PlaceReceiptHeadRead, 45554)                                                         \
    /* --- Reports (app/reports) */                                                         \
    /* evaluations/evaluation_fill.cpp */                                                   \
    X(PlaceEvaluationCurrency, 11878)                                                       \
    /* evaluations/evaluation_fill.cpp: the overall evaluation and the serial numbers */   \
    X(PlaceOverallInvoiceHeads, 12209)                                                     \
    X(PlaceOverallCashSaleHeads, 12245)                                                    \
    X(PlaceOverallGroupPositions, 28516)                                                   \
    X(PlaceOverallGroupCashSalePositions, 28584)                                           \
    X(PlaceOverallBySupplier, 29008)                                                       \
    X(PlaceOverallByArticle, 28739)                                                        \
    X(PlaceOverallByCustomer, 28881)                                                       \
    X(PlaceOverallByUser, 29130)                                                           \
    X(PlaceOverallByProject, 29255)                                                        \
    X(PlaceSerialNumberList, 35159)                                                        \
    X(PlaceSerialDocumentList, 35303)                                                      \
    /* evaluations/evaluation_members.cpp: each evaluation window (its combo, its tabs, the year table's two reads, the document list at a key and from the filter) */\
    X(PlaceCustomerEvaluationCombo, 12899)                                                 \
    X(PlaceCustomerEvaluationByArticle, 29900)                                             \
    X(PlaceCustomerEvaluationByProductGroup, 30045)                                        \
    X(PlaceCustomerEvaluationByProject, 30179)                                             \
    X(PlaceCustomerEvaluationYearFirst, 29452)                                             \
    X(PlaceCustomerEvaluationYearSecond, 29498)                                            \
    X(PlaceCustomerEvaluationListAtKey, 29636)                                             \
    X(PlaceCustomerEvaluationListFromFilter, 29731)                                        \
    X(PlaceSupplierEvaluationCombo, 15725)                                                 \
    X(PlaceSupplierEvaluationByArticle, 35855)                                             \
    X(PlaceSupplierEvaluationByProductGroup, 35978)                                        \
    X(PlaceSupplierEvaluationByProject, 36090)                                             \
    X(PlaceSupplierEvaluationYearFirst, 35443)                                             \
    X(PlaceSupplierEvaluationYearSecond, 35492)                                            \
    X(PlaceSupplierEvaluationListAtKey, 35615)                                             \
    X(PlaceSupplierEvaluationListFromFilter, 35706)                                        \
    X(PlaceArticleEvaluationByCustomer, 30902)                                             \
    X(PlaceArticleEvaluationBySupplier, 31034)                                             \
    X(PlaceArticleEvaluationByUser, 31159)                                                 \
    X(PlaceArticleEvaluationByProject, 31290)                                              \
    X(PlaceArticleEvaluationYearFirst, 30405)                                              \
    X(PlaceArticleEvaluationYearSecond, 30459)                                             \
    X(PlaceArticleEvaluationListAtKey, 30600)                                              \
    X(PlaceArticleEvaluationListFromFilter, 30723)                                         \
    X(PlaceProductGroupEvaluationCombo, 14433)                                             \
    X(PlaceProductGroupEvaluationByArticle, 31974)                                         \
    X(PlaceProductGroupEvaluationByCustomer, 32118)                                        \
    X(PlaceProductGroupEvaluationBySupplier, 32252)                                        \
    X(PlaceProductGroupEvaluationByUser, 32379)                                            \
    X(PlaceProductGroupEvaluationByProject, 32513)                                         \
    X(PlaceProductGroupEvaluationYearFirst, 31483)                                         \
    X(PlaceProductGroupEvaluationYearSecond, 31532)                                        \
    X(PlaceProductGroupEvaluationListAtKey, 31674)                                         \
    X(PlaceProductGroupEvaluationListFromFilter, 31796)                                    \
    X(PlaceUserEvaluationCombo, 15128)                                                     \
    X(PlaceUserEvaluationByArticle, 33194)                                                 \
    X(PlaceUserEvaluationByProductGroup, 33338)                                            \
    X(PlaceUserEvaluationByCustomer, 33467)                                                \
    X(PlaceUserEvaluationBySupplier, 33588)                                                \
    X(PlaceUserEvaluationByProject, 33711)                                                 \
    X(PlaceUserEvaluationYearFirst, 32708)                                                 \
    X(PlaceUserEvaluationYearSecond, 32758)                                                \
    X(PlaceUserEvaluationListAtKey, 32900)                                                 \
    X(PlaceUserEvaluationListFromFilter, 33022)                                            \
    X(PlaceProjectEvaluationByArticle, 34397)                                              \
    X(PlaceProjectEvaluationByProductGroup, 34541)                                         \
    X(PlaceProjectEvaluationByCustomer, 34671)                                             \
    X(PlaceProjectEvaluationBySupplier, 34792)                                             \
    X(PlaceProjectEvaluationByUser, 34915)                                                 \
    X(PlaceProjectEvaluationYearFirst, 33905)                                              \
    X(PlaceProjectEvaluationYearSecond, 33955)                                             \
    X(PlaceProjectEvaluationListAtKey, 34097)                                              \
    X(PlaceProjectEvaluationListFromFilter, 34223)                                         \
    /* lists/list_print.cpp, master_list_printouts.cpp, print_option_dialogs.cpp, report_printouts.cpp: printed lists */\
    X(PlaceListPrintCompany, 22396)                                                        \
    X(PlaceListPrintCompanyWithLanguage, 22401)                                            \
    X(PlaceArticleListCompany, 25746)                                                      \
    X(PlaceArticleListCompanyWithLanguage, 25751)                                          \
    X(PlaceArticleListRows, 25837)                                                         \
    X(PlaceArticleListRowsWithLanguage, 25842)                                             \
    X(PlaceArticleListGroupRows, 25851)                                                    \
    X(PlaceArticleListGroupRowsWithLanguage, 25856)                                        \
    X(PlaceAddressListCompany, 26430)                                                      \
    X(PlaceAddressListCompanyWithLanguage, 26435)                                          \
    X(PlaceAddressListRows, 26518)                                                         \
    X(PlaceAddressListRowsWithLanguage, 26523)                                             \
    X(PlaceDocumentJournalCompany, 55266)                                                  \
    X(PlaceDocumentJournalCompanyWithLanguage, 55271)                                      \
    X(PlaceDocumentJournalRows, 55367)                                                     \
    X(PlaceDocumentJournalRowsWithLanguage, 55372)                                         \
    X(PlaceArticleListDialogGroups, 22066)                                                 \
    X(PlaceArticleListDialogGroupsWithLanguage, 22071)                                     \
    X(PlaceAddressListDialogSalespersons, 19711)                                           \
    X(PlaceAddressListDialogSalespersonsWithLanguage, 19716)                               \
    X(PlaceStockValuationCompany, 22109)                                                   \
    X(PlaceStockValuationCompanyWithLanguage, 22114)                                       \
    X(PlaceStockValuationArticles, 22131)                                                  \
    X(PlaceBomPrintCompany, 19458)                                                         \
    X(PlaceBomPrintCompanyWithLanguage, 19463)                                             \
    X(PlaceBomPrintRows, 19648)                                                            \
    X(PlaceBomPrintRowsWithLanguage, 19653)                                                \
    X(PlaceProjectListCompany, 15802)                                                      \
    X(PlaceProjectListCompanyWithLanguage, 15807)                                          \
    X(PlaceProjectListHeads, 15893)                                                        \
    X(PlaceProjectListHeadsWithLanguage, 15898)                                            \
    /* saleslists/sales_list_print.cpp: the sales lists (source, company, stock; without and with a language file) */\
    X(PlaceArticleSalesListSource, 13054)                                                  \
    X(PlaceArticleSalesListSourceWithLanguage, 13059)                                      \
    X(PlaceArticleSalesListCompany, 13170)                                                 \
    X(PlaceArticleSalesListCompanyWithLanguage, 13175)                                     \
    X(PlaceArticleSalesListStock, 13406)                                                   \
    X(PlaceArticleSalesListStockWithLanguage, 13411)                                       \
    X(PlaceProductGroupSalesListSource, 13873)                                             \
    X(PlaceProductGroupSalesListSourceWithLanguage, 13878)                                 \
    X(PlaceProductGroupSalesListCompany, 13980)                                            \
    X(PlaceProductGroupSalesListCompanyWithLanguage, 13985)                                \
    X(PlaceUserSalesListSource, 14584)                                                     \
    X(PlaceUserSalesListSourceWithLanguage, 14589)                                         \
    X(PlaceUserSalesListCompany, 14690)                                                    \
    X(PlaceUserSalesListCompanyWithLanguage, 14695)                                        \
    X(PlaceCustomerSalesListSource, 12393)                                                 \
    X(PlaceCustomerSalesListSourceWithLanguage, 12398)                                     \
    X(PlaceCustomerSalesListCompany, 12506)                                                \
    X(PlaceCustomerSalesListCompanyWithLanguage, 12511)                                    \
    X(PlaceSupplierSalesListSource, 15278)                                                 \
    X(PlaceSupplierSalesListSourceWithLanguage, 15283)                                     \
    X(PlaceSupplierSalesListCompany, 15380)                                                \
    X(PlaceSupplierSalesListCompanyWithLanguage, 15385)                                    \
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
    X(PlacePositionNumberTaken, 52298) /* shown, not logged */                              \
    X(PlacePositionNumberTakenWithLanguage, 52303)                                          \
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
    X(PlaceArticleNumberMissing, 25705) /* shown, not logged */                             \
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
    X(PlaceCountListDelete, 43254)                                                         \
    /* documents/position_handlers.cpp: a position's stock figures, and a position deleted */\
    X(PlacePositionStockOrderedArticleRead, 53322)                                         \
    X(PlacePositionStockReservedArticleRead, 53346)                                        \
    X(PlacePositionStockArticleRead, 53370)                                                \
    X(PlacePositionStockOrderedWrite, 53457)                                               \
    X(PlacePositionStockReservedWrite, 53477)                                              \
    X(PlacePositionStockArticleWrite, 53497)                                               \
    X(PlacePositionStockOrderedWriteWithLanguage, 53464)                                   \
    X(PlacePositionStockReservedWriteWithLanguage, 53484)                                  \
    X(PlacePositionStockArticleWriteWithLanguage, 53505)                                   \
    X(PlacePositionDeleteOrderedArticleRead, 23334)                                        \
    X(PlacePositionDeleteReservedArticleRead, 23358)                                       \
    X(PlacePositionDeleteArticleRead, 23382)                                               \
    X(PlacePositionDeleteTotalsWrite, 23674)                                               \
    X(PlacePositionDeleteTotalsWriteWithLanguage, 23680)                                   \
    X(PlacePositionDelete, 23572)                                                          \
    X(PlacePositionDeleteWithLanguage, 23579)                                              \
    /* infocenter_handlers.cpp: the notes */                                               \
    X(PlaceInfoCenterCalendarNotes, 48751)                                                 \
    X(PlaceInfoCenterNotesTab, 47677)                                                      \
    X(PlaceInfoCenterNotesFound, 50374)                                                    \
    X(PlaceInfoCenterNotesUnfiltered, 50447)                                               \
    /* infocenter_lists.cpp: the document lists (totals, newest rows; all; filtered) */    \
    X(PlaceNewestQuotesTotals, 47726)                                                      \
    X(PlaceNewestQuotesRows, 47803)                                                        \
    X(PlaceNewestOrdersTotals, 47854)                                                      \
    X(PlaceNewestOrdersRows, 47928)                                                        \
    X(PlaceNewestDeliveryNotesTotals, 47978)                                               \
    X(PlaceNewestDeliveryNotesRows, 48052)                                                 \
    X(PlaceNewestInvoicesTotals, 48103)                                                    \
    X(PlaceNewestInvoicesRows, 48177)                                                      \
    X(PlaceNewestCashSalesTotals, 48227)                                                   \
    X(PlaceNewestCashSalesRows, 48301)                                                     \
    X(PlaceNewestInquiriesTotals, 48355)                                                   \
    X(PlaceNewestInquiriesRows, 48427)                                                     \
    X(PlaceNewestPurchaseOrdersTotals, 48478)                                              \
    X(PlaceNewestPurchaseOrdersRows, 48550)                                                \
    X(PlaceNewestIncomingInvoicesTotals, 48593)                                            \
    X(PlaceNewestIncomingInvoicesRows, 48665)                                              \
    X(PlaceAllDocumentsList, 50236)                                                        \
    X(PlaceFilteredDocumentsByText, 50427)                                                 \
    X(PlaceFilteredDocumentsByDate, 50473)                                                 \
    /* masterdata/code_table_handlers.cpp: the special price lists */                      \
    X(PlacePriceListTypedTakeUp, 27972)                                                    \
    X(PlacePriceListChosenTakeUp, 28043)                                                   \
    X(PlacePriceListNoValidName, 28336)                                                    \
    X(PlaceSpecialPriceUpdate, 28249)                                                      \
    X(PlaceSpecialPriceInsert, 28280)                                                      \
    /* masterdata/partner_handlers.cpp: customers and suppliers */                         \
    X(PlaceCustomerNoNumber, 26388)                                                        \
    X(PlaceSupplierNoNumber, 26963)                                                        \
    X(PlaceCustomerUpdate, 26345)                                                          \
    X(PlaceSupplierUpdate, 26923)                                                          \
    X(PlaceCustomerInsert, 26317)                                                          \
    X(PlaceSupplierInsert, 26895)                                                          \
    /* note_handlers.cpp: a new note stored */                                             \
    X(PlaceNoteCounterUpdate, 47556)                                                       \
    X(PlaceNoteCounterUpdateWithLanguage, 47561)                                           \
    X(PlaceNoteInsert, 47540)                                                              \
    X(PlaceNoteInsertWithLanguage, 47546)                                                  \
    /* openitems/dunning_handlers.cpp */                                                   \
    X(PlaceDunningLevelUpdate, 39550)                                                      \
    /* openitems/open_items_handlers.cpp */                                                \
    X(PlaceOpenItemsInvoices, 37773)                                                       \
    X(PlaceOpenItemsInvoiceRead, 37878)                                                    \
    X(PlaceOpenItemsBookingUpdate, 38285)                                                  \
    X(PlaceOpenItemsBookingInsert, 38301)                                                  \
    /* openitems/open_items_print.cpp */                                                   \
    X(PlaceOpenItemsPrintInvoiceRead, 38664)                                               \
    X(PlaceOpenItemsPrintLabels, 39190)                                                    \
    X(PlaceOpenItemsPrintCompany, 39232)                                                   \
    X(PlaceOpenItemsPrintSettings, 39256)                                                  \
    X(PlaceOpenItemsPrintAddress, 39435)                                                   \
    X(PlaceOpenItemsPrintFormText, 39482)                                                  \
    /* pos/key_layout_handlers.cpp */                                                      \
    X(PlaceKeyLayoutSearch, 45804)                                                         \
    X(PlaceKeyLayoutLayersRead, 45838)                                                     \
    X(PlaceKeyLayoutNewLayer, 45869)                                                       \
    X(PlaceKeyLayoutNextLayer, 45940)                                                      \
    X(PlaceKeyLayoutDeleteLayer, 45977)                                                    \
    X(PlaceKeyLayoutPreviousLayer, 46063)                                                  \
    X(PlaceKeyLayoutClear, 46090)                                                          \
    X(PlaceKeyLayoutAssign, 46132)                                                         \
    X(PlaceKeyLayoutColours, 46201)                                                        \
    X(PlaceKeyLayoutCaption, 21920)                                                        \
    /* stock/goods_receipt_booking.cpp: booking a receipt */                               \
    X(PlaceReceiptSupplierRead, 37196)                                                     \
    X(PlaceReceiptPositionNumbers, 37015)                                                  \
    X(PlaceReceiptCounterUpdate, 37062)                                                    \
    X(PlaceReceiptHeadInsert, 37215)                                                       \
    X(PlaceReceiptOrderRecheck, 37123)                                                     \
    X(PlaceReceiptBacklogBooking, 37146)                                                   \
    X(PlaceReceiptPositionInsert, 37235)                                                   \
    X(PlaceReceiptArticleSupplierUpdate, 37275)                                            \
    X(PlaceReceiptPurchasePriceUpdate, 37309)                                              \
    X(PlaceReceiptStockPlace, 37477)                                                       \
    X(PlaceReceiptStockNewPlace, 37495)                                                    \
    X(PlaceReceiptStockJournal, 37526)                                                     \
    X(PlaceReceiptStock, 37457)                                                            \
    X(PlaceReceiptOrderQuantities, 37353)                                                  \
    X(PlaceReceiptOrderStatusUpdate, 37379)                                                \
    X(PlaceReceiptTotalsUpdate, 37618)                                                     \
    /* stock/goods_receipt_handlers.cpp */                                                 \
    X(PlaceReceiptSupplierOrders, 36303)                                                   \
    X(PlaceReceiptOpenInvoices, 36332)                                                     \
    X(PlaceReceiptOrderPositions, 36463)                                                   \
    X(PlaceReceiptOrderOpenInvoices, 36492)                                                \
    X(PlaceReceiptAllOrders, 36598)                                                        \
    X(PlaceReceiptCounterUpdateWithLanguage, 37067)                                        \
    /* stock/stock_handlers.cpp: reserved and ordered figures, a booking of the stock window */\
    X(PlaceStockReservedUpdate, 41418)                                                     \
    X(PlaceStockOrderedUpdate, 41466)                                                      \
    X(PlaceStockBookingArticleRead, 41537)                                                 \
    X(PlaceStockBookingComponentRead, 41734)                                               \
    X(PlaceStockBookingStock, 41605)                                                       \
    X(PlaceStockBookingComponentStock, 41809)                                              \
    X(PlaceStockBookingPlace, 41625)                                                       \
    X(PlaceStockBookingComponentPlace, 41829)                                              \
    X(PlaceStockBookingNewPlace, 41643)                                                    \
    X(PlaceStockBookingComponentNewPlace, 41847)                                           \
    X(PlaceStockBookingJournal, 41673)                                                     \
    X(PlaceStockBookingComponentJournal, 41877)                                            \
    /* stock/stock_printouts.cpp: the company of each printed list */                      \
    X(PlaceStockJournalPrintCompany, 42030)                                                \
    X(PlaceStockJournalPrintAll, 42111)                                                    \
    X(PlaceStockJournalPrintArticle, 42125)                                                \
    X(PlaceCountListPrintCompany, 42584)                                                   \
    X(PlaceStocktakingPrintCompany, 43048)                                                 \
    X(PlaceOutstandingOrdersPrintCompany, 40558)                                           \
    X(PlaceOrderProposalPrintCompany, 40914)                                               \
    /* stock/stocktaking_handlers.cpp */                                                   \
    X(PlaceCountArticlesAll, 42375)                                                        \
    X(PlaceCountArticlesOfGroup, 42389)                                                    \
    /* pos/cash_report_handlers.cpp: the cash book and the cash report */                  \
    X(PlaceCashBookList, 47073)                                                            \
    X(PlaceCashBookCountedLevelRead, 47099)                                                \
    X(PlaceCashBookCountedInsert, 47161)                                                   \
    X(PlaceCashBookCountedLevelWrite, 47179)                                               \
    X(PlaceCashBookEntryLevelRead, 47232)                                                  \
    X(PlaceCashBookEntryInsert, 47261)                                                     \
    X(PlaceCashBookEntryLevelWrite, 47279)                                                 \
    X(PlaceCashBookJournalSettings, 47334)                                                 \
    X(PlaceCashBookJournalPrinter, 47500)                                                  \
    X(PlaceCashReportSettings, 46292)                                                      \
    X(PlaceCashReportGroups, 46403)                                                        \
    X(PlaceCashReportTurnoverPositions, 46514)                                             \
    X(PlaceCashReportPayments, 46648)                                                      \
    X(PlaceCashReportGroupPositions, 46799)                                                \
    X(PlaceCashReportUsers, 46866)                                                         \
    X(PlaceCashReportHeads, 46946)                                                         \
    /* pos/touch_handlers.cpp, pos/touch_keys.h: the touch windows */                      \
    X(PlaceTouchPaging, 44932)                                                             \
    X(PlaceTouchDeliveryCharge, 44612)                                                     \
    X(PlaceTouchPartnerUpdate, 44649)                                                      \
    X(PlaceTouchVoidDelete, 44128)                                                         \
    X(PlaceTouchCounterKeep, 44122)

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

// One module's block of place numbers as read from VENDRANA_MESSAGE_PLACE_RANGES. It is an
// aggregate without a constructor, so the entry macro fills it by brace initialization in field
// order: name, folder, first, last.
struct MessagePlaceRange {
    // The range's identifier as text, made by stringizing the macro's first argument, e.g.
    // "ShellPlaces". It views a string literal, which lives for the whole program.
    std::string_view name;
    // The folder under app/ as written in the table, e.g. "shell" or "loop"; it is also a view of
    // a literal.
    std::string_view folder;
    // Lowest number of the block, e.g. 56000 for ShellPlaces.
    int first;
    // Highest number of the block as written, e.g. 56999. In the table each block's first is the
    // previous block's last plus one (56999, then 57000 for MasterDataPlaces), so no number falls
    // in two blocks when both ends count as inside.
    int last;
};
// Turns one range row into a braced MessagePlaceRange followed by a comma. The last row's trailing
// comma is allowed inside the braced list that std::to_array receives.
#define VENDRANA_PLACE_RANGE_ENTRY(id, folder, first, last) MessagePlaceRange{#id, folder, first, last},
// std::to_array deduces both the element type and the count from the list, so the array grows with
// the table and no size has to be kept in step; the table as it stands gives six entries. inline
// makes this one object across translation units, and constexpr lets checks read it at compile
// time.
inline constexpr auto AllMessagePlaceRanges = std::to_array({VENDRANA_MESSAGE_PLACE_RANGES(VENDRANA_PLACE_RANGE_ENTRY)});
#undef VENDRANA_PLACE_RANGE_ENTRY

// Each place row becomes a named constant, e.g. PlaceUserWindowLookup = 39690 and
// PlaceUserWindowLookupWithLanguage = 39695. inline lets many sources include the header without
// duplicate definitions. constexpr lets the constants stand where a constant expression is needed,
// such as a case label or a template argument. A name given twice in the table is a redefinition
// and fails to compile, but a number given twice compiles and is left to the tests that walk
// AllMessagePlaces.
#define VENDRANA_PLACE_ENTRY(id, number) inline constexpr int id = number;
// The helper is removed right after expanding, so a macro of the same name can be defined again
// for the list pass below and by including files. VENDRANA_MESSAGE_PLACES itself is kept, since
// the list pass expands it a second time.
VENDRANA_MESSAGE_PLACES(VENDRANA_PLACE_ENTRY)
#undef VENDRANA_PLACE_ENTRY

// Name and number of every place, in the order of the table above.
#define VENDRANA_PLACE_LIST_ENTRY(id, number) std::pair<std::string_view, int>{#id, number},
inline constexpr auto AllMessagePlaces = std::to_array({VENDRANA_MESSAGE_PLACES(VENDRANA_PLACE_LIST_ENTRY)});
#undef VENDRANA_PLACE_LIST_ENTRY

} // namespace vendrana
