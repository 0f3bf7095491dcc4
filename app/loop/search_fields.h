#pragma once
// The fields on which the search keys open a search. The fields belong to
// their windows; the loop's F12 (article search) and F11 (customer or
// supplier search) test them, so the window modules use these names for
// their controls.
namespace vendrana::loop {

// F12 opens the article search on these fields (and on the article field of
// every document window). The till handles F12 itself: its choice goes into
// the entry line, never into the read-only receipt number.
inline constexpr int ArticleWindowArticleNoField = 5120;
inline constexpr int SpecialPriceListArticleNoField = 5721;
inline constexpr int ArticleEvaluationArticleNoField = 1320;

// F11 opens the customer search on these fields ...
inline constexpr int CustomerEvaluationCustomerNoField = 1220;
inline constexpr int OpenItemsCustomerNoField = 3620;
// ... and the supplier search on these.
inline constexpr int GoodsReceiptSupplierNoField = 920;
inline constexpr int SupplierEvaluationSupplierNoField = 1820;

} // namespace vendrana::loop
