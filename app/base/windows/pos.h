#pragma once
// The windows of the till and the touch entry: one line each, X(name, number,
// fields of WindowRecord by name, in the order app/base/window_record.h
// declares them). A file includes the parts whose windows it names, which
// gives it their numbers only; the registry (app/base/window_numbers.h) makes
// from these lines the list of numbers, the control blocks, the commands that
// open the windows and their close actions, for the few files that need them.
// Two windows that can be open at once share no number and no control: the
// tests in tests/loop check the whole registry and print the next free
// numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_POS(X)                                                                                        \
    /* the export's progress numbers: each progress window belongs to the one run that shows it */                   \
    X(KeyLayerProgressWindowNo, 50, .blocks = {{5818, 5819}}, .sharesBlocksWith = {ExportProgressWindowNo})          \
    /* the pad and the article keys; the cash sale's controls from the kind table */                                   \
    X(TouchTillWindowNo, 82, .blocks = {{8000, 8149}}, .command = CmdTouchTill)                                        \
    /* its keys, its buttons */                                                                                        \
    X(TouchKeyLayoutWindowNo, 83, .blocks = {{6300, 6359}, {6390, 6399}}, .command = CmdTouchKeyLayout)                \
    X(OperatorSwitchWindowNo, 91, .blocks = {{8150, 8199}})                                                            \
    /* the options' numbers: each content window closes the one before it */                                         \
    X(CashReportWindowNo, 93, .blocks = {{750, 769}}, .command = CmdCashReports, .closes = CloseAction::Cancel,      \
      .sharesBlocksWith = {OptionsWindowNo})                                                                         \
    X(CashManagementWindowNo, 95, .blocks = {{6500, 6599}}, .command = CmdCashManagement)                              \
    X(KeyCaptionWindowNo, 96, .blocks = {{6360, 6369}})                                                                \
    X(KeyColourWindowNo, 97, .blocks = {{6370, 6379}})                                                                 \
    /* the cash management's numbers: the change dialog belongs to the till */                                       \
    X(ChangeWindowNo, 109, .blocks = {{6500, 6509}}, .sharesBlocksWith = {CashManagementWindowNo})                   \
    X(PaymentKindWindowNo, 110, .blocks = {{680, 689}})                                                                \
    /* the till's pad and keys; each kind's controls from its touch base. Not so: the entry window opens over the */ \
    /* till, and both take the pad and the article keys at the same numbers; their handlers address the window in */ \
    /* front */                                                                                                      \
    X(TouchDocumentEntryWindowNo, 115, .blocks = {{8000, 8149}}, .command = CmdTouchDocumentEntry,                   \
      .closes = CloseAction::Cancel, .sharesBlocksWith = {TouchTillWindowNo})                                        \
    X(TouchPositionEditWindowNo, 116, .blocks = {{650, 679}})

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_POS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
