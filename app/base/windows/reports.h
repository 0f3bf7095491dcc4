#pragma once
// The window numbers of the evaluations and sales lists: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_REPORTS(X) \
    X(CustomerEvaluationWindowNo, 55)      \
    X(SupplierEvaluationWindowNo, 56)      \
    X(ArticleEvaluationWindowNo, 57)       \
    X(ProductGroupEvaluationWindowNo, 58)  \
    X(UserEvaluationWindowNo, 59)          \
    X(ProjectEvaluationWindowNo, 60)       \
    X(OverallEvaluationWindowNo, 79)       \
    X(ArticleSalesListWindowNo, 104)       \
    X(CustomerSalesListWindowNo, 105)      \
    X(ProductGroupSalesListWindowNo, 106)  \
    X(SupplierSalesListWindowNo, 107)      \
    X(UserSalesListWindowNo, 108)          \
    X(SerialNumberEvaluationWindowNo, 117)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_REPORTS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
