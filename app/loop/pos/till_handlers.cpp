// The till's own keys: the payment keys with their settlement and receipt,
// the end of the till and the question before leaving it, the open receipts
// it offers at its start, and the operator switch. The keys it shares with
// touch document entry stand in touch_handlers.cpp.
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/pos.h"
#include "app/base/message_places.h"
#include "app/base/windows/pos.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/shown_cash_level.h"
#include "app/loop/command_table.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/process_state.h"
#include "app/pos/default_partner.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/receipt_print.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/pos/till_window.h"
#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/workspace/main_window.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <QRegularExpression>
#include <optional>

namespace vendrana::loop::touch {

namespace db = platform::db;
namespace ui = platform::ui;

using namespace pos;

namespace {

constexpr int kVoidDeletePlace = PlaceTouchVoidDelete;

// ---------------------------------------------------------------------------
// Payment

void ReportSettleFailure(const SettleResult& result, const QString& number)
{
    const QString notBooked = LineBreak + QStringLiteral("Die Zahlung wurde nicht verbucht.");
    switch (result.failure) {
    case SettleFailure::None:
        return;
    case SettleFailure::LevelRead:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht gelesen werden") + notBooked, PlaceSettleLevelRead, 0, result.error);
        return;
    case SettleFailure::LevelWrite:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden") + notBooked, PlaceSettleLevelUpdate, 0, result.error);
        return;
    case SettleFailure::PaymentRow:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden") + notBooked, PlaceSettlePaymentRow, 0, result.error);
        return;
    case SettleFailure::SecondRow:
        ReportUpdateFailure(QStringLiteral("Zahlungsart konnte nicht verbucht werden!") + notBooked, PlaceSettleSecondRow, 0, result.error);
        return;
    case SettleFailure::HeadKind:
        ReportUpdateFailure(QStringLiteral("Zahlungsart konnte in Beleg ") + number
                                + QStringLiteral(" nicht eingetragen werden") + notBooked,
                            PlaceSettleHeadKind, 0, result.error);
        return;
    case SettleFailure::Changed:
    case SettleFailure::Gone:
    case SettleFailure::Paid:
        return; // the receipt is shown anew, and said so, by the caller
    case SettleFailure::LevelOutOfRange:
        ReportMessage(documents::LevelOutOfRangeText + notBooked);
        return;
    case SettleFailure::RightWithdrawn:
        SayRightWithdrawn(UserRight::RightTouchTill, {}, QStringLiteral("Die Zahlung wurde nicht verbucht."));
        return;
    }
}

void PrintTillReceipt(TouchDocumentContext& ctx, const QString& number, const CashBooking& booking,
                      const SettleResult& settled)
{
    const int d = Settings.AmountDecimals;
    const ReceiptRead read = ReadReceipt(number);
    if (!read.ok) {
        ReportQueryFailure(read.failedPlace, read.error);
        return;
    }
    if (!read.currency.isEmpty())
        Settings.Currency = read.currency;
    ReceiptContent content;
    content.fontFamily = Settings.DocFont.isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
    if (!read.logoFile.trimmed().isEmpty())
        content.logoPath = DataPath(QStringLiteral("Anwenderdaten\\") + read.logoFile);
    content.headLines = read.headLines;
    // Date and time of one moment, the payment's (a receipt rung up before
    // midnight and paid after it is paid on the new day); never what the
    // date field shows now.
    content.date = settled.paidDay;
    content.time = settled.paidTime;
    content.number = number;
    content.printAddress = ui::ControlState(TouchPrintAddress) == 1;
    content.addressLines = Text(C(ctx, DocFieldAddress)).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const ReceiptPositionRow& row : read.positions)
        content.positions.push_back(
            {ReceiptDescription(row.Artikelbezeichnung), row.Menge,
             ReceiptGrossPrice({row.Preis, row.Mwst, row.Menge, row.Rabatt, row.Rabatt2, row.Brutto}, d),
             ReceiptDiscount(row.Rabatt), row.Brutto});
    content.currency = Settings.Currency;
    content.total = read.Inklusive;
    content.firstKind = booking.firstKind;
    content.firstAmount = booking.printedFirst.ToText(d);
    if (!booking.secondKind.isEmpty()) {
        content.secondKind = booking.secondKind;
        content.secondAmount = booking.secondAmount.ToText(d);
    }
    content.vatLines = VatLines(read.byRate, d);
    content.operatorName = Session.UserName;
    content.footLines = read.footLines;
    QString error;
    switch (PrintReceipt(content, Settings.ReceiptPrinter, &error)) {
    case ReceiptPrintOutcome::Printed:
    case ReceiptPrintOutcome::NotStarted:
        return;
    case ReceiptPrintOutcome::PrinterMissing:
        ReportMessage(ReceiptPrinterMissingText(Settings.ReceiptPrinter));
        return;
    case ReceiptPrintOutcome::Failed:
        ReportMessage(MessageText().Fixed(QStringLiteral("Der Bon konnte nicht gedruckt werden")).Break().Value(error));
        return;
    }
}

void CloseTill()
{
    CloseWindowAndShowInfoCenter(TouchTillWindowNo);
}

// Leaving the till (Ende, Esc, the operator switch, a menu command, the end
// of the program) with a receipt rung up but not paid asks first, and only
// a cashier with the right to void is asked. Voided, the receipt is deleted
// as the desk deletes one: its positions go, its goods go back into stock,
// and neither turnover nor the cash level keep it. Not voided (or without
// the right), the till stays on the receipt. True when the till may be
// left.
bool MayLeaveTill(TouchDocumentContext& ctx)
{
    const ui::ControlTargetScope scope(TouchTillWindowNo, ui::ControlTargetScope::Restore::WhenOpen);
    const QString number = Text(C(ctx, DocFieldNumber));
    if (number.isEmpty())
        return true;
    const documents::HeadPresence head = documents::ReadHeadPresence(DocumentKind::CashSale, number);
    if (!head.ok) {
        ReportQueryFailure(kHeadReadPlace, head.error);
        return false;
    }
    if (!head.found || !head.ZK.trimmed().isEmpty())
        return true; // deleted elsewhere, or paid: nothing is left open
    const MessageText unpaid =
        MessageText().Fixed(QStringLiteral("Der Bon")).Blank().Value(number).Blank().Fixed(
            QStringLiteral("ist noch nicht bezahlt."));
    // Without the right to void, the receipt is neither voided nor given
    // up: the till stays on it, to be paid, or voided by a cashier who
    // holds the right (the operator switch stays in the till).
    if (!MayVoidSale(unpaid, QStringLiteral("Der Bon bleibt offen: bitte kassieren Sie ihn, oder ein Kassierer mit "
                                            "dieser Berechtigung storniert ihn."))) {
        Focus();
        return false;
    }
    if (AskYesNo(MessageText(unpaid).Break().Fixed(
            QStringLiteral("Soll er storniert werden? Die Waren werden dem Lager wieder zugebucht.")))
        != ui::ReplyYes) {
        Focus();
        return false;
    }
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::CashSale;
    request.number = number;
    request.journalDate = platform::TodayText();
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    request.user = Session.UserName;
    const documents::DocumentDeleteResult voided = documents::DeleteStoredDocument(request);
    if (voided.outcome == documents::DocumentDeleteOutcome::RightWithdrawn) {
        SayRightWithdrawn(UserRight::RightVoid, MessageText(unpaid).Break());
        Focus();
        return false;
    }
    if (voided.outcome != documents::DocumentDeleteOutcome::Deleted
        && voided.outcome != documents::DocumentDeleteOutcome::HeadMissing) {
        ReportUpdateFailure(QStringLiteral("Bon ") + number + QStringLiteral(" konnte nicht storniert werden"),
                            kVoidDeletePlace, 0, voided.error);
        Focus();
        return false;
    }
    // The voided receipt's number stays used, as the journal names it.
    QString error;
    if (!documents::KeepNumberUsed(DocumentKind::CashSale, number, &error))
        ReportUpdateFailure(QStringLiteral("Der Belegzähler konnte nicht aktualisiert werden"), kCounterKeepPlace, 0, error);
    ui::SetControlText(C(ctx, DocFieldNumber), QString());
    ctx.document.CurrentDocumentNumber.clear();
    return true;
}

} // namespace

// The next receipt starts with the default customer; without one the till closes.
void StartNextReceipt(TouchDocumentContext& ctx)
{
    ctx.document.ShownHeads.clear();
    ctx.document.EditExistingDoc = false;
    ctx.document.CurrentDocumentNumber.clear();
    ctx.document.CurrentPartnerNo.clear();
    ui::SetControlText(C(ctx, DocFieldNumber), QString());
    // Every receipt starts on today's date.
    ui::SetControlState(C(ctx, DocFieldDate), platform::CurrentDate());
    ClearPositionEntry(ctx);
    if (!SetTouchDefaultPartner(TouchTillWindowNo, Base(ctx))) {
        CloseTill();
        return;
    }
    ctx.document.CurrentPartnerNo = Text(C(ctx, DocFieldPartnerNo));
    ctx.document.CurrentPositionNumber = 0;
}

namespace {

void Pay(TouchDocumentContext& ctx, const QString& kind)
{
    // A receipt changed elsewhere is shown anew before it is paid.
    if (CheckShownReceipt(ctx, SayChanged::Yes) != ReceiptCheck::There) {
        ui::SetControlText(TouchEntryLine, QString());
        return;
    }
    const QString number = Text(C(ctx, DocFieldNumber));
    if (number.isEmpty())
        return; // no saved receipt: nothing to settle
    const int d = Settings.AmountDecimals;
    ctx.till.TillPaymentKind.clear();
    // The amount tendered: nothing typed pays the total; a typed one is read
    // as every cash amount is (0 is nothing received and refused).
    const QString digits = TakeEntryLine();
    std::optional<platform::Money> tendered;
    if (!digits.isEmpty()) {
        const std::optional<FieldReading> reading =
            TakePadNumber(digits, RuleOf("Barzahlung", "Zahlungsbetrag"), QStringLiteral("Betrag"));
        if (!reading)
            return;
        tendered = reading->value;
    }
    const PaymentPlan plan = PlanPayment(tendered, Text(C(ctx, DocFieldGrossTotal)), d);
    // Change leaves the drawer in cash: a card that paid more than the total
    // would leave the card total and the drawer apart.
    if (CardPaysMoreThanTotal(plan, kind)) {
        ReportMessage(CardOverpaymentText);
        Focus();
        return;
    }
    ctx.document.CurrentDocumentNumber = number;
    ui::SetControlText(C(ctx, DocFieldPaymentTerms), kind);
    QString restKind;
    switch (plan.settlement) {
    case Settlement::Exact:
    case Settlement::Change: // the change is shown once the payment is booked
        break;
    case Settlement::Rest: {
        ctx.till.TillRestText = plan.difference.ToText(d);
        const std::optional<QString> chosen = RunPaymentKindDialog(ctx.till.TillRestText);
        if (!chosen) {
            Focus();
            return; // no kind chosen: nothing is booked
        }
        restKind = *chosen;
        ctx.till.TillPaymentKind = restKind;
        break;
    }
    }
    const CashBooking booking = BookingFor(plan, kind, restKind);
    const SettleResult settled = SettleReceipt({number, booking, Session.UserName, d,
                                                ctx.document.ShownHead(DocumentKind::CashSale, number),
                                                Text(C(ctx, DocFieldGrossTotal))});
    if (!settled.ok()) {
        ReportSettleFailure(settled, number);
        ctx.till.TillPaymentKind.clear();
        if (settled.failure == SettleFailure::Paid) {
            ui::SetControlText(C(ctx, DocFieldPaymentTerms), QString());
            SayPaidElsewhereAndStartNext(ctx, number);
        } else if (settled.failure == SettleFailure::Changed || settled.failure == SettleFailure::Gone) {
            // Written elsewhere while the payment was counted: shown anew,
            // and paid with the next payment key against what is stored.
            ui::SetControlText(C(ctx, DocFieldPaymentTerms), QString());
            if (CheckShownReceipt(ctx, SayChanged::Yes) == ReceiptCheck::There) {
                ShowReceipt(ctx, number);
                ReportMessage(ChangedElsewhereText(ctx, number));
            }
        }
        if (ui::WindowExists(TouchTillWindowNo))
            Focus();
        return;
    }
    // The change is handed out only for a payment the till booked: a receipt
    // deleted or changed meanwhile was said above, before any change was
    // named, and leaving the program at this window leaves nothing unpaid.
    if (plan.settlement == Settlement::Change) {
        ctx.till.TillChangeText = plan.difference.ToText(d);
        ctx.till.TillPaymentKind = ChangeText;
        RunChangeDialog(ctx.till.TillChangeText);
    }
    for (int k = TouchFirstKey; k <= TouchLastKey; ++k)
        ui::SetControlDisabled(k, false);
    if (ReceiptPrinterChosen(Settings.ReceiptPrinter))
        PrintTillReceipt(ctx, number, booking, settled);
    ctx.till.TillPaymentKind.clear();
    StartNextReceipt(ctx);
    if (ui::WindowExists(TouchTillWindowNo))
        Focus();
}


// ---------------------------------------------------------------------------
// Opening and the operator switch

// "Der Bon 13 vom 14.12.2026 über 24.00 EUR wurde an dieser Kasse nicht
// bezahlt. Wollen Sie ihn jetzt bearbeiten?"
MessageText OpenReceiptQuestion(const OpenReceipt& receipt)
{
    return std::move(MessageText()
                         .Fixed(QStringLiteral("Der Bon"))
                         .Blank()
                         .Value(receipt.number)
                         .Blank()
                         .Fixed(QStringLiteral("vom"))
                         .Blank()
                         .Value(receipt.date)
                         .Blank()
                         .Fixed(QStringLiteral("über"))
                         .Blank()
                         .Value(platform::Money::ReadStored(receipt.total).ToText(Settings.AmountDecimals)
                                + QLatin1Char(' ') + Settings.Currency)
                         .Blank()
                         .Fixed(QStringLiteral("wurde an dieser Kasse nicht bezahlt."))
                         .Break()
                         .Fixed(QStringLiteral("Wollen Sie ihn jetzt bearbeiten?")));
}

// A till that went down left its receipt unpaid: at its next start the
// till offers each of its own open receipts, the oldest first; "Ja" takes
// one up to be paid or rung on, "Nein" leaves it open and offers the next.
void OfferOpenReceipts(TouchDocumentContext& ctx)
{
    const OpenReceiptsRead open = ReadOpenReceiptsOfTill(ctx.till.TillName);
    if (!open.ok) {
        ReportQueryFailure(kHeadReadPlace, open.error);
        return;
    }
    for (const OpenReceipt& receipt : open.receipts) {
        if (AskYesNo(OpenReceiptQuestion(receipt)) != ui::ReplyYes)
            continue;
        if (TakeUpStoredReceipt(ctx, receipt.number))
            break;
    }
    if (ui::WindowExists(TouchTillWindowNo))
        Focus();
}

void OpenTill()
{
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    TouchDocumentContext& ctx = FreshContext(TouchTillWindowNo);
    if (!OpenTouchTillWindow(ctx.document, ctx.till))
        return;
    ctx.till.TillName = TillName();
    const documents::TextRead counter = documents::ReadNumberCounter(DocumentKind::CashSale);
    if (counter.ok)
        ctx.document.DocNumberCounter = counter.value;
    else
        ReportQueryFailure(PlaceTillCounter, counter.error);
    ctx.document.CurrentPartnerNo.clear();
    if (!SetTouchDefaultPartner(TouchTillWindowNo, Base(ctx))) {
        CloseTill();
        return;
    }
    ctx.document.CurrentPartnerNo = Text(C(ctx, DocFieldPartnerNo));
    ctx.document.CurrentPositionNumber = 0;
    OfferOpenReceipts(ctx);
}

void SwitchOperator(int button)
{
    const QString name = ui::ControlText(button);
    ui::DestroyNumberedWindow(OperatorSwitchWindowNo);
    if (name.isEmpty())
        return;
    const OperatorRead user = ReadOperator(name);
    if (!user.ok) {
        ReportQueryFailure(PlaceOperatorRead, user.error);
        return;
    }
    const auto refused = [&name] {
        return MessageText().Fixed(QStringLiteral("Benutzer")).Blank().Value(name).Blank().Fixed(
            QStringLiteral("konnte nicht angemeldet werden"));
    };
    // A user whose password was never set may not take over the till, not
    // even without a question: an administrator has to set one first.
    OperatorRead current = user;
    bool accepted = user.found && user.passwordSet;
    if (accepted && !user.Passwort.isEmpty()) {
        const std::optional<QString> typed = AskOperatorPassword(name);
        // Cancelling the prompt is no attempt to log in: the user stays, nothing is said.
        if (!typed) {
            if (ui::WindowExists(TouchTillWindowNo))
                Focus();
            return;
        }
        // While the question was open another workstation may have deleted
        // the user or changed its password or rights: the password is checked
        // against the row as it is now, and the rights come from that row.
        current = ReadOperator(name);
        if (!current.ok) {
            ReportQueryFailure(PlaceOperatorRead, current.error);
            return;
        }
        if (!current.found) {
            ReportMessage(refused().Text(QStringLiteral(": ")).Fixed(
                QStringLiteral("Der Benutzer wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht.")));
            return;
        }
        LoginUser login;
        login.found = true;
        login.name = current.Name;
        login.password = current.Passwort;
        accepted = current.passwordSet && (current.Passwort.isEmpty() || PasswordMatches(login, *typed));
    }
    if (!accepted) {
        ReportMessage(refused());
        return;
    }
    // The till opens afresh for the new user: an open receipt is settled
    // first, by the user taking over, whose right to void counts (a cashier
    // without it hands an unpaid receipt to one who holds it). Refused, the
    // cashier and the rights stay as they were.
    const std::array<int, 9> previousRights = Session.Rights;
    const QString previousUser = Session.UserName;
    ApplyRightsText(current.Berechtigungen);
    Session.UserName = current.Name;
    if (!MayLeaveWindow(TouchTillWindowNo)) {
        Session.Rights = previousRights;
        Session.UserName = previousUser;
        return;
    }
    // The menus follow the new user's rights; the till opens afresh for them.
    UiState.CurrentChildWindow = 0;
    OpenMainWindow();
    if (HasRight(UserRight::RightTouchTill)) {
        OpenTill();
    } else {
        CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    }
    ShowAppMessage(name + QStringLiteral(" erfolgreich angemeldet"));
}


std::vector<TouchRoute> TillRoutes()
{
    std::vector<TouchRoute> routes = SharedKeyRoutes();
    routes.push_back(TouchCommand(CmdTouchClear, [](TouchDocumentContext&) { ClearEntry(); }));
    routes.push_back(TouchClick(TouchInstantVoid, InstantVoid));
    routes.push_back(TouchClick(TouchCashier, [](TouchDocumentContext&) { OpenOperatorSwitchWindow(); }));
    routes.push_back(TouchClick(TouchPayCash, [](TouchDocumentContext& ctx) { Pay(ctx, KindCash); }));
    routes.push_back(TouchClick(TouchPayMaestro, [](TouchDocumentContext& ctx) { Pay(ctx, KindMaestro); }));
    routes.push_back(TouchClick(TouchPayCreditCard, [](TouchDocumentContext& ctx) { Pay(ctx, KindCreditCard); }));
    routes.push_back(TouchClick(TillBase + DocButtonCancel, [](TouchDocumentContext& ctx) {
        if (MayLeaveTill(ctx))
            CloseTill();
    }));
    return routes;
}

} // namespace

void InstallTillHandlers()
{
    RegisterProcessStateReset("pos.touch_windows", ResetTouchWindows);
    RegisterCommandAction(CmdTouchTill, OpenTill);
    RegisterWindowRoutes(HandlerGroup::TouchWindows, TouchTillWindowNo, InTouchWindow(TouchTillWindowNo, TillRoutes()));
    RegisterLeaveGuard(TouchTillWindowNo, [] { return MayLeaveTill(TouchContextOf(TouchTillWindowNo)); });
    std::vector<Route> operatorRoutes;
    for (int button = OperatorFirstButton; button <= OperatorLastButton; ++button)
        operatorRoutes.push_back(OnClick(button, [button] { SwitchOperator(button); }));
    RegisterWindowRoutes(HandlerGroup::TouchWindows, OperatorSwitchWindowNo, operatorRoutes);
}

} // namespace vendrana::loop::touch
