#pragma once
// The windows of the evaluations and sales lists: one line each, X(name,
// number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_REPORTS(X)                                                                                    \
    X(CustomerEvaluationWindowNo, 55, .blocks = {{1200, 1299}}, .command = CmdEvaluationCustomers)                     \
    X(SupplierEvaluationWindowNo, 56, .blocks = {{1800, 1899}}, .command = CmdEvaluationSuppliers)                     \
    X(ArticleEvaluationWindowNo, 57, .blocks = {{1300, 1399}}, .command = CmdEvaluationArticles)                       \
    X(ProductGroupEvaluationWindowNo, 58, .blocks = {{1400, 1499}}, .command = CmdEvaluationProductGroups)             \
    X(UserEvaluationWindowNo, 59, .blocks = {{2700, 2799}}, .command = CmdEvaluationUsers)                             \
    X(ProjectEvaluationWindowNo, 60, .blocks = {{3700, 3799}}, .command = CmdEvaluationProjects)                       \
    X(OverallEvaluationWindowNo, 79, .blocks = {{1900, 1999}}, .command = CmdEvaluationOverall)                        \
    /* A sales-list dialog shares its evaluation window's numbers, and not so: it opens over that window; its */     \
    /* controls (base + 61 to 63, 70 to 73, 78 and 79) are numbers of that window's block the window does not use */ \
    X(ArticleSalesListWindowNo, 104, .blocks = {{1361, 1379}}, .sharesBlocksWith = {ArticleEvaluationWindowNo})      \
    X(CustomerSalesListWindowNo, 105, .blocks = {{1261, 1279}}, .sharesBlocksWith = {CustomerEvaluationWindowNo})    \
    X(ProductGroupSalesListWindowNo, 106, .blocks = {{1461, 1479}},                                                  \
      .sharesBlocksWith = {ProductGroupEvaluationWindowNo})                                                          \
    X(SupplierSalesListWindowNo, 107, .blocks = {{1861, 1879}}, .sharesBlocksWith = {SupplierEvaluationWindowNo})    \
    X(UserSalesListWindowNo, 108, .blocks = {{2761, 2779}}, .sharesBlocksWith = {UserEvaluationWindowNo})            \
    X(SerialNumberEvaluationWindowNo, 117, .blocks = {{3800, 3899}}, .command = CmdSerialNumberInquiry)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_REPORTS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
