#pragma once
// The cash book, window 95 "Bargeld-Verwaltung": the cash movements of a
// range, the counted cash level, payments in and out and the journal; and
// the dialog 93 "Kassenberichte" choosing one of three till reports and a
// range. Both are built here and handled by the loop.
#include "app/pos/cash_rules.h"

namespace vendrana::pos {

enum CashManagementControl {
    CashCountedLabel = 6500,
    CashEntryDateLabel = 6501,
    CashEntryAmountLabel = 6502,
    CashEntryTextLabel = 6503,
    CashMovementsLabel = 6504,
    CashFromLabel = 6505,
    CashFrom = 6506,
    CashToLabel = 6507,
    CashTo = 6508,
    CashCounted = 6520,
    CashEntryDate = 6521,
    CashEntryAmount = 6522,
    CashEntryText = 6523,
    CashEntryFrame = 6541,
    CashList = 6550,
    CashBookCounted = 6590,
    CashRefresh = 6591,
    CashJournal = 6597,
    CashBookEntry = 6598,
    CashCancel = 6599,
};

enum CashReportControl {
    CashReportTurnover = 751,
    CashReportGroups = 752,
    CashReportOperators = 753,
    CashReportFromLabel = 755,
    CashReportToLabel = 756,
    CashReportFrom = 757,
    CashReportTo = 758,
    CashReportFrame = 750,
    CashReportPrint = 768,
    CashReportCancel = 769,
};

inline constexpr int CashStatusBar = 90;

// Builds window 95 over the main window, presets the range to the last month
// and lists its movements; the focus goes to the counted-level field.
void OpenCashManagementWindow();

// The range of the cash book's date fields 6506 and 6508 (their values).
CashRange CashBookRange();
// Refills list 6550 for the range of the date fields; a failed read is
// reported with `place` and leaves the list empty.
void FillCashBookList(int place);
// Appends one row to list 6550.
void AppendCashBookRow(const CashBookRow& row);
// The rows list 6550 shows.
std::vector<CashBookRow> ListedCashBookRows();

// Builds dialog 93 over the window in front with the first report chosen and
// both dates today.
void OpenCashReportDialog();

} // namespace vendrana::pos
