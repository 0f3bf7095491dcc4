// Cash book and cash reports: the counted cash level, payments in and out,
// the list of cash movements and its journal in window 95, and the three
// till reports of dialog 93, all printed on the receipt printer.
#include "app/base/commands/pos.h"
#include "app/base/message_places.h"
#include "app/base/windows/pos.h"
#include "app/documents/shown_cash_level.h"
#include "app/loop/cash_level_question.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/pos/cash_print.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/pos/cash_windows.h"
#include "app/pos/till_rules.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/shell/default_no_question.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kListPlace = PlaceCashBookList;
constexpr int kCountedLevelReadPlace = PlaceCashBookCountedLevelRead;
constexpr int kCountedInsertPlace = PlaceCashBookCountedInsert;
constexpr int kCountedLevelWritePlace = PlaceCashBookCountedLevelWrite;
constexpr int kEntryLevelReadPlace = PlaceCashBookEntryLevelRead;
constexpr int kEntryInsertPlace = PlaceCashBookEntryInsert;
constexpr int kEntryLevelWritePlace = PlaceCashBookEntryLevelWrite;
constexpr int kJournalSettingsPlace = PlaceCashBookJournalSettings;
constexpr int kJournalPrinterPlace = PlaceCashBookJournalPrinter;
constexpr int kReportSettingsPlace = PlaceCashReportSettings;
constexpr int kGroupsPlace = PlaceCashReportGroups;
constexpr int kTurnoverPositionsPlace = PlaceCashReportTurnoverPositions;
constexpr int kPaymentsPlace = PlaceCashReportPayments;
constexpr int kGroupPositionsPlace = PlaceCashReportGroupPositions;
constexpr int kUsersPlace = PlaceCashReportUsers;
constexpr int kHeadsPlace = PlaceCashReportHeads;

const QString kNoPrinterText = QStringLiteral("Es ist kein Bondrucker eingestellt (Grundeinstellungen).");

int Decimals()
{
    return Settings.AmountDecimals;
}

// ---------------------------------------------------------------------------
// Printing frame

// The frame of a report; settings that cannot be read are reported and the
// report is printed without the receipt head.
ReportFrame FrameFor(int settingsPlace, const QString& fromText, const QString& toText)
{
    ReportFrame frame;
    frame.fontFamily = Settings.DocFont.isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
    const ReportHeadRead head = ReadReportHead();
    if (!head.ok) {
        ReportQueryFailure(settingsPlace, head.error);
    } else {
        frame.headLines = head.headLines;
        if (!head.logoFile.trimmed().isEmpty())
            frame.logoPath = DataPath(QStringLiteral("Anwenderdaten\\") + head.logoFile);
        if (!head.currency.isEmpty())
            Settings.Currency = head.currency;
    }
    frame.fromText = fromText;
    frame.toText = toText;
    frame.printedBy = Session.UserName;
    frame.printedAt = platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy %hh:%ii"), platform::CurrentDate());
    frame.decimals = Decimals();
    return frame;
}

// Tells the outcome of a print; `place` > 0 adds the place and the reason to
// a missing printer (the journal's form).
void ReportPrintOutcome(ReceiptPrintOutcome outcome, const QString& error, int place = 0)
{
    switch (outcome) {
    case ReceiptPrintOutcome::Printed:
    case ReceiptPrintOutcome::NotStarted:
        return;
    case ReceiptPrintOutcome::PrinterMissing: {
        MessageText text = ReceiptPrinterMissingText(Settings.ReceiptPrinter);
        if (place > 0)
            text.Break().Value(QString::number(place) + QStringLiteral("_") + error);
        ReportMessage(text);
        return;
    }
    case ReceiptPrintOutcome::Failed:
        ReportMessage(MessageText().Fixed(QStringLiteral("Der Bericht konnte nicht gedruckt werden")).Break().Value(error));
        return;
    }
}

// ---------------------------------------------------------------------------
// Cash book, window 95

void RefreshCashBook()
{
    FillCashBookList(kListPlace);
}

void ProposeBookingText()
{
    // A text the user typed stays: only an empty field or a proposal
    // follows the amount.
    const QString shown = ui::ControlText(CashEntryText);
    const QString text = BookingTextAfterAmount(ui::ControlText(CashEntryAmount), shown);
    if (text != shown)
        ui::SetControlText(CashEntryText, text);
}

void ReportBookingFailure(const CashBookingResult& result, const QString& insertText, int readPlace, int insertPlace,
                          int levelPlace)
{
    switch (result.failure) {
    case CashBookingFailure::None:
        return;
    case CashBookingFailure::LevelRead:
        ReportQueryFailure(readPlace, result.error);
        return;
    case CashBookingFailure::Insert:
        ReportUpdateFailure(insertText, insertPlace, 0, result.error);
        return;
    case CashBookingFailure::LevelWrite:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden"), levelPlace, 0, result.error);
        return;
    case CashBookingFailure::LevelMoved:
        // The counted level asks again with the new figures; nothing failed.
        return;
    case CashBookingFailure::OutOfRange:
        ReportMessage(documents::LevelOutOfRangeText + QStringLiteral(" Die Buchung wurde nicht durchgeführt."));
        return;
    }
}

// The amount typed in `field`, read by the statement of the column it goes
// to: a refusal names the field and what was typed, more decimals than the
// amounts keep are asked; the field keeps the text and the focus then.
std::optional<Money> TypedAmountIn(int field, const FieldRule& rule)
{
    const std::optional<FieldReading> reading = TakeTypedField(field, rule);
    if (!reading)
        return std::nullopt;
    return reading->value;
}

// A committed booking is logged and its row added to the cash book; a failed
// one is reported. True when it was booked.
bool ShowBooking(const CashBookingResult& booked, const QString& insertText, int readPlace, int insertPlace,
                 int levelPlace)
{
    if (!booked.ok()) {
        ReportBookingFailure(booked, insertText, readPlace, insertPlace, levelPlace);
        return false;
    }
    LogSuccessfulUpdate(documents::CashLevelWriteSql());
    // The list shows the cash rows as stored, those another till or
    // workstation booked meanwhile too: the row the booking added carries
    // the level it wrote.
    FillCashBookList(kListPlace);
    return true;
}

void BookCounted()
{
    const int d = Decimals();
    const std::optional<Money> counted = TypedAmountIn(CashCounted, RuleOf("Barzahlung", "Kassastand"));
    if (!counted)
        return;
    const QString today = platform::TodayText();
    // The difference is asked about against the level shown; when another
    // till or workstation moved the level before the booking, the user is
    // asked again with the level and difference as they are now.
    const auto ask = [&](bool moved) -> CashQuestionAnswer {
        const CashLevelRead level = ReadCashLevel();
        if (!level.ok) {
            ReportQueryFailure(kCountedLevelReadPlace, level.error);
            return {};
        }
        const Money difference = *counted - level.level;
        if (!moved && difference.IsZero())
            return {true, level.level};
        MessageText question;
        if (moved) {
            FillCashBookList(kListPlace); // the rows that moved the level, behind the question
            SayCashLevelMoved(question, level.level, d);
        }
        question.Fixed(QStringLiteral("Kassastand-Differenz:"))
            .Blank()
            .Value(documents::ShownLevelText(difference, d))
            .Break()
            .Fixed(QStringLiteral("Soll der Kassastand berichtigt werden?"));
        if (AskYesNoDefaultNo(question) != ui::ReplyYes) {
            ui::SetControlText(CashCounted, QString());
            ui::FocusControl(CashCounted);
            return {};
        }
        return {true, level.level};
    };
    const std::optional<CashBookingResult> booked = BookOnShownCashLevel(
        ask,
        [&](const std::optional<Money>& shown) {
            return BookCountedLevel(*counted, shown.value_or(Money()), today, Session.UserName, d);
        },
        [](const CashBookingResult& result) { return result.failure == CashBookingFailure::LevelMoved; });
    if (!booked
        || !ShowBooking(*booked, QStringLiteral("Zahlungsart konnte nicht verbucht werden!"), kCountedLevelReadPlace,
                        kCountedInsertPlace, kCountedLevelWritePlace))
        return;
    ui::SetControlText(CashCounted, QString());
    // Confirmed only once the booking is committed.
    if (booked->amount.IsZero())
        ShowAppMessage(QStringLiteral("Der Kassastand wurde ordnungsgemäß verbucht!"));
}

void BookEntry()
{
    const int d = Decimals();
    const std::optional<Money> amount = TypedAmountIn(CashEntryAmount, RuleOf("Barzahlung", "Zahlungsbetrag"));
    if (!amount)
        return;
    // A payment out larger than the drawer holds is asked about first, on
    // the level the question named (another till may book meanwhile).
    const Money booking = amount->Round(d, platform::Rounding::HalfAwayFromZero);
    const auto ask = [&](bool moved) -> CashQuestionAnswer {
        if (booking.Sign() >= 0)
            return {true, std::nullopt};
        const CashLevelRead level = ReadCashLevel();
        if (!level.ok) {
            ReportQueryFailure(kEntryLevelReadPlace, level.error);
            return {};
        }
        if ((level.level + booking).Sign() >= 0)
            return {true, level.level};
        MessageText question;
        if (moved) {
            FillCashBookList(kListPlace);
            SayCashLevelMoved(question, level.level, d);
        }
        question.Fixed(QStringLiteral("Die Auszahlung von"))
            .Blank()
            .Value(documents::ShownLevelText(booking.Abs(), d) + QLatin1Char(' ') + Settings.Currency)
            .Blank()
            .Fixed(QStringLiteral("ist größer als der Kassastand"))
            .Blank()
            .Text(QStringLiteral("(") + documents::ShownLevelText(level.level, d) + QStringLiteral(")."))
            .Break()
            .Fixed(QStringLiteral("Danach beträgt der Kassastand"))
            .Blank()
            .Value(documents::ShownLevelText(level.level + booking, d))
            .Text(QStringLiteral("."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie die Auszahlung trotzdem buchen?"));
        if (AskYesNoDefaultNo(question) != ui::ReplyYes) {
            ui::FocusControl(CashEntryAmount);
            return {};
        }
        return {true, level.level};
    };
    const std::optional<CashBookingResult> entered = BookOnShownCashLevel(
        ask,
        [&](const std::optional<Money>& shown) {
            return BookCashMovement(ui::ControlText(CashEntryText), ui::ControlText(CashEntryDate), *amount,
                                    Session.UserName, d, 0, shown);
        },
        [](const CashBookingResult& result) { return result.failure == CashBookingFailure::LevelMoved; });
    if (!entered)
        return;
    const CashBookingResult& booked = *entered;
    if (!ShowBooking(booked, QStringLiteral("Bargeld-Verwaltung: Buchung konnte nicht durchgeführt werden!"),
                     kEntryLevelReadPlace, kEntryInsertPlace, kEntryLevelWritePlace))
        return;
    // Booked once: a second OK finds nothing to book.
    ui::SetControlText(CashEntryAmount, QString());
    ui::SetControlText(CashEntryText, QString());
    ui::FocusControl(CashEntryAmount);
}

void PrintJournal()
{
    if (!ReportPrinterSet(Settings.ReceiptPrinter)) {
        ReportMessage(kNoPrinterText);
        return;
    }
    const std::vector<CashBookRow> rows = ListedCashBookRows();
    const ReportFrame frame = FrameFor(kJournalSettingsPlace, ui::ControlText(CashFrom), ui::ControlText(CashTo));
    QString error;
    ReportPrintOutcome(PrintCashJournal(frame, rows, Settings.ReceiptPrinter, &error), error, kJournalPrinterPlace);
}

void ShowCashBookListMenu()
{
    if (ui::MenuExists(ListContextMenuNo))
        ui::ShowContextMenu(ListContextMenuNo, CashManagementWindowNo);
}

void OpenCashManagement()
{
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    OpenCashManagementWindow();
}

// ---------------------------------------------------------------------------
// Cash reports, dialog 93

void CloseCashReports()
{
    CloseWindowAndShowInfoCenter(CashReportWindowNo);
}

void EnableReportDates()
{
    ui::SetControlDisabled(CashReportFrom, false);
    ui::SetControlDisabled(CashReportTo, false);
}

template <typename Read>
bool Check(const Read& read, int place)
{
    if (!read.ok)
        ReportQueryFailure(place, read.error);
    return read.ok;
}

void PrintChosenReport()
{
    const CashRange range{ui::ControlState(CashReportFrom), ui::ControlState(CashReportTo)};
    const QString fromText = ui::ControlText(CashReportFrom), toText = ui::ControlText(CashReportTo);
    if (!ReportPrinterSet(Settings.ReceiptPrinter)) {
        ReportMessage(kNoPrinterText);
        CloseCashReports();
        return;
    }
    // Failed reads are reported and the report is printed with what was read.
    const ReportFrame frame = FrameFor(kReportSettingsPlace, fromText, toText);
    QString error;
    ReceiptPrintOutcome outcome = ReceiptPrintOutcome::Printed;
    // The progress window stands while the database sums a year of sales;
    // its steps are the read sums, each named by its day.
    std::optional<reports::CalculationProgress> progress(std::in_place, 0, QStringLiteral("Berechne Umsatzbericht ("));
    auto stepThrough = [&progress](const auto& sums) {
        progress->SetMaximum(static_cast<int>(sums.size()));
        for (const auto& sum : sums)
            progress->Step(sum.Datum);
        progress.reset();
    };
    if (ui::ControlState(CashReportOperators) == 1) {
        const NamesRead users = ReadUserNames();
        Check(users, kUsersPlace);
        const OperatorSumsRead heads = ReadOperatorSums(range);
        Check(heads, kHeadsPlace);
        stepThrough(heads.sums);
        outcome = PrintOperatorReport(frame, BuildOperatorReport(users.names, heads.sums, range), Settings.ReceiptPrinter,
                                      &error);
    } else if (ui::ControlState(CashReportGroups) == 1) {
        const NamesRead groups = ReadProductGroups();
        Check(groups, kGroupsPlace);
        const PositionSumsRead positions = ReadPositionSums(range);
        Check(positions, kGroupPositionsPlace);
        stepThrough(positions.sums);
        outcome = PrintGroupReport(frame, BuildGroupReport(groups.names, positions.sums, range), Settings.ReceiptPrinter,
                                   &error);
    } else {
        const NamesRead groups = ReadProductGroups();
        Check(groups, kGroupsPlace);
        const TurnoverSumsRead turnover = ReadTurnoverSums(range);
        Check(turnover.positions, kTurnoverPositionsPlace);
        Check(turnover.payments, kPaymentsPlace);
        stepThrough(turnover.positions.sums);
        outcome = PrintTurnoverReport(
            frame, BuildTurnoverReport(groups.names, turnover.positions.sums, turnover.payments.sums, range),
            Settings.ReceiptPrinter, &error);
    }
    ReportPrintOutcome(outcome, error);
    CloseCashReports();
}

void OpenCashReports()
{
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    OpenCashReportDialog();
}

} // namespace

void InstallCashReportHandlers()
{
    RegisterCommandAction(CmdCashManagement, OpenCashManagement);
    RegisterCommandAction(CmdCashReports, OpenCashReports);
    RegisterWindowRoutes(HandlerGroup::CashReports, CashManagementWindowNo,
                         {OnClick(CashRefresh, RefreshCashBook), OnClick(CashBookCounted, BookCounted),
                          OnClick(CashBookEntry, BookEntry), OnClick(CashJournal, PrintJournal),
                          OnFocusLost(CashEntryAmount, ProposeBookingText), OnRightClick(CashList, ShowCashBookListMenu),
                          OnClick(CashCancel, [] { CloseWindowAndShowInfoCenter(CashManagementWindowNo); })});
    RegisterWindowRoutes(HandlerGroup::CashReports, CashReportWindowNo,
                         {OnClick(CashReportTurnover, EnableReportDates), OnClick(CashReportGroups, EnableReportDates),
                          OnClick(CashReportOperators, EnableReportDates), OnClick(CashReportPrint, PrintChosenReport),
                          OnClick(CashReportCancel, CloseCashReports)});
    RegisterCloseAction(CashReportWindowNo, CloseCashReports);
}

} // namespace vendrana::loop
