#pragma once
// The windows of the master data windows and their searches and lists: one
// line each, X(name, number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_MASTERDATA(X)                                                                                 \
    X(ArticleMasterWindowNo, 3, .blocks = {{5100, 5199}}, .command = CmdArticleMaster)                                 \
    X(CustomerMasterWindowNo, 4, .blocks = {{5300, 5399}}, .command = CmdCustomerMaster,                               \
      .closes = CloseAction::Cancel)                                                                                   \
    X(SupplierMasterWindowNo, 5, .blocks = {{4800, 4899}}, .command = CmdSupplierMaster,                               \
      .closes = CloseAction::Cancel)                                                                                   \
    X(ProductGroupMasterWindowNo, 6, .blocks = {{5400, 5499}}, .command = CmdProductGroups,                            \
      .closes = CloseAction::Cancel)                                                                                   \
    X(DeliveryTermsMasterWindowNo, 7, .blocks = {{5500, 5599}}, .command = CmdDeliveryTerms,                           \
      .closes = CloseAction::Cancel)                                                                                   \
    X(PaymentTermsMasterWindowNo, 8, .blocks = {{5600, 5699}}, .command = CmdPaymentTerms,                             \
      .closes = CloseAction::Cancel)                                                                                   \
    X(SpecialPriceListsWindowNo, 9, .blocks = {{5700, 5799}}, .command = CmdSpecialPriceLists,                         \
      .closes = CloseAction::Cancel)                                                                                   \
    X(ArticleSearchWindowNo, 10, .blocks = {{5250, 5259}})                                                             \
    X(CustomerSearchWindowNo, 39, .blocks = {{5950, 5959}})                                                            \
    X(SupplierSearchWindowNo, 40, .blocks = {{5900, 5909}})                                                            \
    X(BillOfMaterialsWindowNo, 98, .blocks = {{4900, 4929}})                                                           \
    X(ArticleListPrintWindowNo, 100, .blocks = {{440, 449}}, .closes = CloseAction::Cancel)                            \
    X(AddressListPrintWindowNo, 101, .blocks = {{460, 469}}, .closes = CloseAction::Cancel)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_MASTERDATA(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
