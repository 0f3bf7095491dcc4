#pragma once
// The window numbers of the till and the touch entry: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_POS(X) \
    X(KeyLayerProgressWindowNo, 50)    \
    X(TouchTillWindowNo, 82)           \
    X(TouchKeyLayoutWindowNo, 83)      \
    X(OperatorSwitchWindowNo, 91)      \
    X(CashReportWindowNo, 93)          \
    X(CashManagementWindowNo, 95)      \
    X(KeyCaptionWindowNo, 96)          \
    X(KeyColourWindowNo, 97)           \
    X(ChangeWindowNo, 109)             \
    X(PaymentKindWindowNo, 110)        \
    X(TouchDocumentEntryWindowNo, 115) \
    X(TouchPositionEditWindowNo, 116)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_POS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
