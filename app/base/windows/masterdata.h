#pragma once
// The window numbers of the master data windows and their searches and lists: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_MASTERDATA(X) \
    X(ArticleMasterWindowNo, 3)       \
    X(CustomerMasterWindowNo, 4)      \
    X(SupplierMasterWindowNo, 5)      \
    X(ProductGroupMasterWindowNo, 6)  \
    X(DeliveryTermsMasterWindowNo, 7) \
    X(PaymentTermsMasterWindowNo, 8)  \
    X(SpecialPriceListsWindowNo, 9)   \
    X(ArticleSearchWindowNo, 10)      \
    X(CustomerSearchWindowNo, 39)     \
    X(SupplierSearchWindowNo, 40)     \
    X(BillOfMaterialsWindowNo, 98)    \
    X(ArticleListPrintWindowNo, 100)  \
    X(AddressListPrintWindowNo, 101)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_MASTERDATA(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
