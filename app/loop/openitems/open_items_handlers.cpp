// Open items, payments, dunning: the handlers of the open-items window (63),
// the open-items print dialog (76) and the menu commands "OP-Verwaltung",
// "OP-Liste" and "Mahnwesen". The dunning list's handlers are in
// dunning_handlers.cpp.
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/openitems.h"
#include "app/base/message_places.h"
#include "app/base/open_amount.h"
#include "app/base/payment_days.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_rules.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/openitems/open_items_handlers.h"
#include "app/loop/openitems/open_items_print.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "app/shell/workspace/infocenter_window.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <map>
#include <set>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents::openitems;

namespace {

constexpr int kInvoicesReadPlace = PlaceOpenItemsInvoices;
constexpr int kInvoiceReadPlace = PlaceOpenItemsInvoiceRead;
constexpr int kBookingUpdatePlace = PlaceOpenItemsBookingUpdate;
constexpr int kBookingInsertPlace = PlaceOpenItemsBookingInsert;

// Invoices whose row holds what the frame allocated (payment, discount,
// rest): a click on the list keeps them while they stay ticked.
std::set<QString>& FrameAllocated()
{
    static std::set<QString> invoices;
    return invoices;
}

// What payments and discounts had settled of each listed invoice when the
// list read it, by invoice number.
std::map<QString, Money>& ListedSettled()
{
    static std::map<QString, Money> settled;
    return settled;
}

// Each listed invoice's total, payments and grants when the list read it:
// what the frame's rest is reckoned from, by the booking's own rule.
std::map<QString, InvoiceStanding>& ListedStanding()
{
    static std::map<QString, InvoiceStanding> standing;
    return standing;
}

int Decimals() { return Settings.AmountDecimals; }
int ToleranceDays() { return WholePaymentDays(Settings.ToleranceDays); }
QString Amount(const Money& value) { return AmountText(value, Decimals()); }
Money FieldNumber(int control) { return StoredNumber(ui::ControlText(control)); }

// The open amount a typed payment goes against: the frame's invoice for the
// frame's fields, else the ticked invoices. None while nothing is ticked: the
// amount of a bank statement may be typed before its invoices are ticked,
// and is checked against them once they are (at the latest on booking).
std::optional<Money> OpenAmountAgainst(int control)
{
    if (control == OpenItemsFramePayment || control == OpenItemsFrameDiscount)
        return FieldNumber(OpenItemsFrameOpen);
    Money ticked;
    bool anyTicked = false;
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row)
        if ((ui::ListRowState(OpenItemsList, row) & ui::RowTicked) != 0) {
            ticked += StoredNumber(ui::ListCellText(OpenItemsList, row, ColOpen));
            anyTicked = true;
        }
    if (!anyTicked)
        return std::nullopt;
    return ticked;
}

// "Im Feld "<name>" ist "<as typed>" " – the start of a refusal of what
// the user typed into `control`; the reason follows.
MessageText RefusedAsTyped(const char* name, int control)
{
    MessageText text;
    text.Fixed(QStringLiteral("Im Feld"))
        .Blank()
        .Value(QStringLiteral("\"") + QString::fromUtf8(name) + QStringLiteral("\""))
        .Blank()
        .Fixed(QStringLiteral("ist"))
        .Blank()
        .Value(QStringLiteral("\"") + ui::ControlText(control).trimmed() + QStringLiteral("\""))
        .Blank();
    return text;
}

// The frame's fields whose typed text was refused and is still shown: the
// frame computes none of its figures while one is (a recompute would put a
// figure the user did not type in its place), and its OK refuses it again.
std::set<int>& RefusedFrameFields()
{
    static std::set<int> fields;
    return fields;
}

// A typed amount was refused: it stays as typed, selected, with the focus,
// and a click that took the focus from it (the frame's OK, "Verbuchen") is
// not run on what was refused.
void KeepRefusedAmount(int control)
{
    if (control == OpenItemsFrameDiscount || control == OpenItemsFramePercent || control == OpenItemsFramePayment)
        RefusedFrameFields().insert(control);
    ui::FocusControl(control);
    ui::SelectEditText(control, 0, static_cast<int>(ui::ControlText(control).size()));
    DropQueuedClicks(OpenItemsWindowNo, {OpenItemsFrameOk, OpenItemsBook});
}

bool TypedAmountAcceptedAsTyped(int control, const FieldRule& rule, const char* name);

// A typed amount of the window, read by the column's statement: empty, or a
// number with decimal comma or point and thousands separators as on a bank
// statement ("1.234,56"), shown again without grouping. A number with more
// decimals than the amounts keep is asked; anything else ("1e308", "NaN",
// "1.234") is refused with a message and left as typed, selected and with
// the focus (KeepRefusedAmount); false then. A payment or discount against
// the sign of the open amount (a payment of -5 on an invoice, a refund on a
// credit note) is refused.
bool TypedAmountAccepted(int control, const FieldRule& rule, const char* name)
{
    if (!TypedAmountAcceptedAsTyped(control, rule, name)) {
        KeepRefusedAmount(control);
        return false;
    }
    RefusedFrameFields().erase(control);
    return true;
}

bool TypedAmountAcceptedAsTyped(int control, const FieldRule& rule, const char* name)
{
    const std::optional<FieldReading> reading = TakeTypedText(ui::ControlText(control), rule, QString::fromUtf8(name));
    if (!reading)
        return false;
    if (reading->outcome == FieldReading::Outcome::Empty) {
        ui::SetControlText(control, QString());
        return true;
    }
    const std::optional<Money> against = OpenAmountAgainst(control);
    const Money open = against.value_or(Money());
    if (against && rule.kind == FieldKind::Money && PaysAgainstOpen(reading->value, open, Decimals())) {
        ReportMessage(RefusedAsTyped(name, control)
                          .Fixed(QStringLiteral("nicht zulässig: der offene Betrag ist"))
                          .Blank()
                          .Value(Amount(open))
                          .Text(QStringLiteral("."))
                          .Break()
                          .Fixed(QStringLiteral("Eine Zahlung hat das Vorzeichen des offenen Betrags.")));
        return false;
    }
    // A discount is at most what is owed: the rest of the frame would pay
    // against the open amount.
    if (against && control == OpenItemsFrameDiscount && DiscountBeyondOpen(reading->value, open, Decimals())) {
        ReportMessage(RefusedAsTyped(name, control)
                          .Fixed(QStringLiteral("nicht zulässig: der Skonto darf den offenen Betrag"))
                          .Blank()
                          .Value(Amount(open))
                          .Blank()
                          .Fixed(QStringLiteral("nicht übersteigen.")));
        return false;
    }
    ui::SetControlText(control, reading->value.ToText(Decimals()));
    return true;
}

bool TypedPaymentAccepted(int control, const char* name)
{
    return TypedAmountAccepted(control, RuleOf("Zahlungseingang", "Zahlungsbetrag"), name);
}

// "Noch Aufzuteilen": what the allocated `sum` leaves of the payment amount.
// A payment amount the window refused (not a number, or against the sign
// of the open amount) is no amount to allocate: the field stays empty.
void ShowUnallocated(const Money& sum)
{
    const QString typed = ui::ControlText(OpenItemsPaymentAmount);
    const Money amount = FieldNumber(OpenItemsPaymentAmount);
    const std::optional<Money> open = OpenAmountAgainst(OpenItemsPaymentAmount);
    if (!IsNumberText(typed) || (open && PaysAgainstOpen(amount, *open, Decimals()))) {
        ui::SetControlText(OpenItemsUnallocated, QString());
        return;
    }
    ui::SetControlText(OpenItemsUnallocated, Amount(sum - amount));
}

// The question whether a rest is written off as discount: Yes writes money
// off, so "Nein" is the default button and Return never loses an amount;
// No goes on as well (the rest stays open), so Esc answers Cancel and the
// caller changes nothing.
int AskLossQuestion(const MessageText& question)
{
    return AskYesNoOrCancel(question, true);
}

QDate PaymentDate()
{
    return platform::ToQDate(ui::ControlState(OpenItemsPaymentDate));
}

void RunCustomerSearchFor(int field)
{
    masterdata::RunCustomerSearchDialog(masterdata::CustomerSearchRequestFor(field));
}

// ---------------------------------------------------------------------------
// Listing

void AppendOpenItems(const std::vector<InvoiceWithTerms>& invoices)
{
    const QDate date = PaymentDate();
    for (const InvoiceWithTerms& invoice : invoices)
        if (const auto item = MakeOpenItem(invoice, date, ToleranceDays(), Decimals())) {
            ui::AddListRow(OpenItemsList, item->cells);
            ListedSettled()[invoice.BelegNr] = SettledAmount(invoice, Decimals());
            ListedStanding()[invoice.BelegNr] = StandingOf(invoice);
        }
}

void ClearFrame()
{
    for (int field = OpenItemsFrameInvoice; field <= OpenItemsFrameRest; ++field)
        ui::SetControlText(field, QString());
    RefusedFrameFields().clear();
}

void LoadOpenInvoices()
{
    ui::SetControlText(OpenItemsCustomerLine, QString());
    ui::ClearListRows(OpenItemsList);
    FrameAllocated().clear();
    ui::SetControlText(OpenItemsSum, QString());
    ui::SetControlText(OpenItemsUnallocated, QString());
    ui::SetControlText(OpenItemsInvoiceNo, QString());
    ClearFrame();
    RecordLookup.RecordFound = 0;
    const QString customerNo = masterdata::TakeKeyField(OpenItemsCustomerNo);
    if (customerNo.isEmpty())
        return;
    ui::CopyTextToClipboard(customerNo);
    // A failed read was reported and says nothing about the customer: only
    // an unknown one is searched for.
    if (const masterdata::RecordLoad load = masterdata::LoadCustomer(customerNo);
        load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            RunCustomerSearchFor(OpenItemsCustomerNo);
        return;
    }
    const CurrentCustomerRecord& c = CurrentCustomer;
    ui::SetControlText(OpenItemsCustomerLine, c.Name1 + QStringLiteral(" | ") + c.Name2 + QStringLiteral(" | ") +
                                                  c.Strasse + QStringLiteral(" | ") + c.Land + QLatin1Char('-') +
                                                  c.PLZ + QLatin1Char(' ') + c.Ort);
    const InvoiceRows read = ReadInvoicesOfCustomer(0, customerNo);
    if (!read.ok) {
        ReportQueryFailure(kInvoicesReadPlace, read.error);
        return;
    }
    AppendOpenItems(read.rows);
}

void LoadOneInvoice()
{
    const QString invoiceNo = ui::ControlText(OpenItemsInvoiceNo).trimmed();
    if (invoiceNo.isEmpty())
        return;
    ui::ClearListRows(OpenItemsList);
    FrameAllocated().clear();
    ui::SetControlText(OpenItemsSum, QString());
    ui::SetControlText(OpenItemsUnallocated, QString());
    ClearFrame();
    const InvoiceRows read = ReadInvoice(0, invoiceNo);
    if (!read.ok) {
        ReportQueryFailure(kInvoiceReadPlace, read.error);
        return;
    }
    if (read.rows.empty())
        return;
    AppendOpenItems(read.rows);
    ui::SetControlText(OpenItemsCustomerNo, read.rows.front().Kundennummer);
    ui::SetControlText(OpenItemsCustomerLine, AddressLine(read.rows.front().Adresse, 100));
}

// The list as it stands in the database now: the customer's open invoices,
// or the one invoice asked for.
void ReloadList()
{
    if (!ui::ControlText(OpenItemsCustomerNo).trimmed().isEmpty()) {
        LoadOpenInvoices();
        return;
    }
    LoadOneInvoice();
}

// ---------------------------------------------------------------------------
// Allocation

bool RowTicked(int row)
{
    return (ui::ListRowState(OpenItemsList, row) & ui::RowTicked) != 0;
}

Money RowNumber(int row, int column)
{
    return StoredNumber(ui::ListCellText(OpenItemsList, row, column));
}

void ShowSums()
{
    Money sum;
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row)
        sum += RowNumber(row, ColPayment);
    ui::SetControlText(OpenItemsSum, Amount(sum));
    ShowUnallocated(sum);
}

void AllocateToRow(int row)
{
    ui::SetListCellText(OpenItemsList, row, ColPayment, Amount(RowNumber(row, ColOpen) - RowNumber(row, ColDiscount)));
}

void AllocateTickedRows()
{
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row) {
        const QString invoice = ui::ListCellText(OpenItemsList, row, ColInvoiceNo);
        if (RowTicked(row)) {
            if (!FrameAllocated().count(invoice))
                AllocateToRow(row);
        } else {
            FrameAllocated().erase(invoice);
            ui::SetListCellText(OpenItemsList, row, ColPayment, QString());
            ui::SetListCellText(OpenItemsList, row, ColRest, QString());
        }
    }
    ShowSums();
}

void TickAllRows()
{
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row) {
        ui::SetListRowState(OpenItemsList, row, ui::ListRowState(OpenItemsList, row) | ui::RowTicked);
        AllocateToRow(row);
    }
    ShowSums();
}

void PaymentAmountEntered()
{
    // Left for the list (a click on a tick box or a row): nothing is asked
    // or refused now, since a message box between the press and the release
    // of that click would take the click from the list. A plain number is
    // shown as stored; anything else stays as typed and is read again when
    // the field is left for anything else and on booking, and until then
    // "Noch Aufzuteilen" shows nothing for it.
    if (ui::FocusedControlNumber() == OpenItemsList) {
        const FieldReading reading = ReadTypedField(ui::ControlText(OpenItemsPaymentAmount),
                                                    RuleOf("Zahlungseingang", "Zahlungsbetrag"), SettingsDecimals());
        if (reading.outcome == FieldReading::Outcome::Value)
            ui::SetControlText(OpenItemsPaymentAmount, reading.value.ToText(Decimals()));
        ShowUnallocated(FieldNumber(OpenItemsSum));
        return;
    }
    if (!TypedPaymentAccepted(OpenItemsPaymentAmount, "Zahlungsbetrag")) {
        ui::SetControlText(OpenItemsUnallocated, QString());
        return;
    }
    ShowUnallocated(FieldNumber(OpenItemsSum));
}

void PaymentDateChanged()
{
    const QDate date = PaymentDate();
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row) {
        // What the frame allocated (a discount typed, a rest the user agreed
        // to write off) is the user's: a later date does not take it back.
        if (FrameAllocated().count(ui::ListCellText(OpenItemsList, row, ColInvoiceNo)))
            continue;
        QStringList cells;
        for (int column = 0; column < OpenItemColumnCount; ++column)
            cells << ui::ListCellText(OpenItemsList, row, column);
        ui::SetListCellText(OpenItemsList, row, ColDiscount, DiscountCellForDate(cells, date, Decimals()));
    }
}

void ShowFrame(const FrameFigures& f)
{
    ui::SetControlText(OpenItemsFramePercent, f.percent);
    ui::SetControlText(OpenItemsFrameDiscount, f.discount);
    ui::SetControlText(OpenItemsFramePayment, f.payment);
    ui::SetControlText(OpenItemsFrameRest, f.rest);
}

void TakeRowIntoFrame()
{
    const int row = static_cast<int>(ui::ControlState(OpenItemsList));
    if (row < 0 || row >= ui::ListRowCount(OpenItemsList))
        return;
    const Money open = RowNumber(row, ColOpen);
    const Money discount = RowNumber(row, ColDiscount);
    ui::SetControlText(OpenItemsFrameInvoice, ui::ListCellText(OpenItemsList, row, ColInvoiceNo));
    ui::SetControlText(OpenItemsFrameOpen, Amount(open));
    ShowFrame(FrameForRow(open, discount, ui::ListCellText(OpenItemsList, row, ColDiscountPercent), Decimals()));
    RefusedFrameFields().clear();
}

bool FrameInUse()
{
    return !ui::ControlText(OpenItemsFrameInvoice).isEmpty();
}

// Whether the frame may compute its other figures from the field just left:
// it was taken, and no other field of the frame shows a refused text.
bool FrameComputesFrom(bool taken)
{
    return taken && RefusedFrameFields().empty();
}

void FrameDiscountEntered()
{
    if (FrameInUse()
        && FrameComputesFrom(
            TypedAmountAccepted(OpenItemsFrameDiscount, RuleOf("Zahlungseingang", "Skonto"), "Skonto")))
        ShowFrame(FrameFromDiscount(FieldNumber(OpenItemsFrameOpen), FieldNumber(OpenItemsFrameDiscount), Decimals()));
}

void FramePercentEntered()
{
    if (FrameInUse()
        && FrameComputesFrom(
            TypedAmountAccepted(OpenItemsFramePercent, RuleOf("Zahlungskonditionen", "Skonto"), "Skonto%")))
        ShowFrame(FrameFromPercent(FieldNumber(OpenItemsFrameOpen), FieldNumber(OpenItemsFramePercent), Decimals()));
}

// The frame's figures after a payment typed: the rest as the booking will
// store it, from the invoice as the list read it (only its open amount
// when the list holds no reading of it).
void ShowFrameFromPayment()
{
    const auto listed = ListedStanding().find(ui::ControlText(OpenItemsFrameInvoice));
    const InvoiceStanding standing = listed != ListedStanding().end()
                                         ? listed->second
                                         : InvoiceStanding{FieldNumber(OpenItemsFrameOpen), Money(), {}};
    ShowFrame(FrameFromPayment(standing, FieldNumber(OpenItemsFrameDiscount), FieldNumber(OpenItemsFramePayment),
                               ui::ControlText(OpenItemsFramePercent), Decimals()));
}

void FramePaymentEntered()
{
    if (FrameInUse() && FrameComputesFrom(TypedPaymentAccepted(OpenItemsFramePayment, "Zahlungsbetrag")))
        ShowFrameFromPayment();
}

int RowOfInvoice(const QString& invoiceNo)
{
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row)
        if (ui::ListCellText(OpenItemsList, row, ColInvoiceNo) == invoiceNo)
            return row;
    return -1;
}

void TakeFrameIntoList()
{
    const QString invoiceNo = ui::ControlText(OpenItemsFrameInvoice);
    if (invoiceNo.isEmpty())
        return;
    // A payment or discount the frame refused is not taken into the list:
    // it is refused again; the frame's figures are what its fields hold now.
    if (!TypedAmountAccepted(OpenItemsFrameDiscount, RuleOf("Zahlungseingang", "Skonto"), "Skonto")
        || !TypedAmountAccepted(OpenItemsFramePercent, RuleOf("Zahlungskonditionen", "Skonto"), "Skonto%")
        || !TypedPaymentAccepted(OpenItemsFramePayment, "Zahlungsbetrag"))
        return;
    if (!ui::ControlText(OpenItemsFramePayment).trimmed().isEmpty())
        ShowFrameFromPayment();
    const QString rest = ui::ControlText(OpenItemsFrameRest);
    // Only what a customer still owes may be written off as discount: not
    // the rest of a credit note refunded beyond its amount.
    if (RoundTo(StoredNumber(rest), Decimals()).Sign() > 0 && FieldNumber(OpenItemsFrameOpen).Sign() > 0) {
        const int reply = AskLossQuestion(MessageText()
                                              .Fixed(QStringLiteral("Restbetrag"))
                                              .Blank()
                                              .Value(rest)
                                              .Blank()
                                              .Fixed(QStringLiteral("als Skonto ausbuchen?")));
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            // The frame stays as typed, the list row as it was.
            Messages.LastError.clear();
            return;
        }
        if (reply == ui::ReplyYes) {
            ui::SetControlText(OpenItemsFrameDiscount,
                               Amount(FieldNumber(OpenItemsFrameDiscount) + StoredNumber(rest)));
            ui::SetControlText(OpenItemsFrameRest, QString());
        }
    }
    // The row is found by its number: the list may have been sorted since
    // the double click.
    const int row = RowOfInvoice(invoiceNo);
    if (row >= 0) {
        ui::SetListRowState(OpenItemsList, row, ui::ListRowState(OpenItemsList, row) | ui::RowTicked);
        ui::SetListCellText(OpenItemsList, row, ColDiscount, ui::ControlText(OpenItemsFrameDiscount));
        ui::SetListCellText(OpenItemsList, row, ColPayment, ui::ControlText(OpenItemsFramePayment));
        ui::SetListCellText(OpenItemsList, row, ColRest, ui::ControlText(OpenItemsFrameRest));
        ui::SetListCellText(OpenItemsList, row, ColDiscountPercent, ui::ControlText(OpenItemsFramePercent));
        FrameAllocated().insert(invoiceNo);
    }
    Money sum;
    for (int r = 0; r < ui::ListRowCount(OpenItemsList); ++r)
        if (RowTicked(r))
            sum += RowNumber(r, ColPayment);
    ui::SetControlText(OpenItemsSum, Amount(sum));
    ShowUnallocated(sum);
    ClearFrame();
}

// ---------------------------------------------------------------------------
// Booking

void ResetAfterBooking()
{
    for (int control = OpenItemsCustomerNo; control <= OpenItemsFrameRest; ++control)
        if (control != OpenItemsPaymentDate)
            ui::SetControlText(control, QString());
    ui::SetControlState(OpenItemsPaymentDate, platform::FromQDate(platform::WallClock().date()));
    ui::ClearListRows(OpenItemsList);
    FrameAllocated().clear();
    ui::SetControlText(OpenItemsCustomerLine, QStringLiteral("Kunde"));
    ui::FocusControl(OpenItemsCustomerNo);
}

void ReportBookingFailure(const BookingOutcome& outcome, const QString& voucherNo)
{
    Messages.LastSql = outcome.sql;
    const int place = outcome.paymentRowFailed ? kBookingInsertPlace : kBookingUpdatePlace;
    const int shown = HasLanguageFile() ? place + 5 : place;
    MessageText text;
    if (outcome.paymentRowFailed)
        text.Fixed(QStringLiteral("Position")).Blank().Value(outcome.failedInvoice).Blank()
            .Fixed(QStringLiteral("in Zahlung")).Blank().Value(voucherNo).Blank()
            .Fixed(QStringLiteral("konnte nicht angelegt werden"));
    else
        text.Fixed(QStringLiteral("Für Rechnung-Nr")).Blank().Value(outcome.failedInvoice).Blank()
            .Fixed(QStringLiteral("konnte Zahlung nicht gebucht werden"));
    text.Break().Value(QString::number(shown) + QLatin1Char('_') + outcome.error);
    text.Break().Fixed(QStringLiteral("Es wurde keine Zahlung verbucht."));
    ReportMessage(text);
}

void BookPayments()
{
    if (!TypedPaymentAccepted(OpenItemsPaymentAmount, "Zahlungsbetrag"))
        return;
    // A typed 0 is nothing received: nothing is booked (an empty field pays
    // the ticked invoices in full).
    if (!ui::ControlText(OpenItemsPaymentAmount).trimmed().isEmpty() && FieldNumber(OpenItemsPaymentAmount).IsZero()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Zahlungsbetrag ist 0: es wurde nichts erhalten und nichts gebucht."))
                          .Break()
                          .Fixed(QStringLiteral("Für eine Zahlung in voller Höhe bleibt das Feld leer.")));
        ui::FocusControl(OpenItemsPaymentAmount);
        return;
    }
    const Money sum = FieldNumber(OpenItemsSum);
    if (!SumIsBookable(sum, Decimals()))
        return;
    std::vector<TickedRow> ticked;
    for (int row = 0; row < ui::ListRowCount(OpenItemsList); ++row)
        if (RowTicked(row)) {
            const QString invoice = ui::ListCellText(OpenItemsList, row, ColInvoiceNo);
            const auto settled = ListedSettled().find(invoice);
            ticked.push_back({invoice, RowNumber(row, ColDiscount), RowNumber(row, ColPayment), RowNumber(row, ColRest),
                              RowNumber(row, ColOpen),
                              settled != ListedSettled().end() ? settled->second : Money::Invalid()});
        }
    if (ticked.empty())
        return;
    const Money paymentAmount = FieldNumber(OpenItemsPaymentAmount);
    const Money difference = RoundTo(sum - paymentAmount, Decimals());
    // Only a shortfall may be written off as discount; an overpayment and a
    // short refund stay on the first ticked invoice as they were paid.
    DifferenceChoice choice = KindOfDifference(sum, paymentAmount, Decimals()) == DifferenceKind::None
                                  ? DifferenceChoice::NotAsked
                                  : DifferenceChoice::StaysOpen;
    if (AsksAboutDifference(sum, paymentAmount, Decimals())) {
        // The rest named is what stays open on "Nein" (the first ticked
        // invoice loses its proposed discount with it) and what "Ja" writes
        // off in all.
        Money restIfOpen;
        for (const PaymentBooking& b : PlanBookings(ticked, difference, DifferenceChoice::StaysOpen, Decimals()))
            restIfOpen += b.rest;
        const int reply = AskLossQuestion(MessageText()
                                              .Fixed(QStringLiteral("Restbetrag"))
                                              .Blank()
                                              .Value(Amount(restIfOpen))
                                              .Blank()
                                              .Fixed(QStringLiteral("als Skonto ausbuchen?")));
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            // Nothing is booked; the window keeps what was ticked and typed.
            Messages.LastError.clear();
            return;
        }
        choice = reply == ui::ReplyYes ? DifferenceChoice::AsDiscount : DifferenceChoice::StaysOpen;
    }
    QString voucherNo = ui::ControlText(OpenItemsVoucherNo);
    if (voucherNo.isEmpty()) {
        const std::optional<QString> asked = ui::AskText(
            QStringLiteral("OP-Verwaltung"), QStringLiteral("Bitte Beleg-Nr für die Zahlung eingeben: "), QString());
        // "Abbrechen" (or Esc) books nothing; the window keeps what was
        // ticked and typed. OK on an empty field books without a number.
        if (!asked)
            return;
        voucherNo = *asked;
    }
    // A row the shortfall lowered to nothing (no payment, nothing written
    // off) books no payment row.
    std::vector<PaymentBooking> bookings = PlanBookings(ticked, difference, choice, Decimals());
    std::erase_if(bookings, [](const PaymentBooking& b) {
        return IsZeroAt(b.payment, Decimals()) && IsZeroAt(b.discount, Decimals());
    });
    const BookingOutcome outcome = StorePayments(0, bookings, voucherNo, DateText(PaymentDate()), Decimals());
    if (outcome.rightWithdrawn) {
        SayRightWithdrawn(UserRight::RightOpenItems, {}, QStringLiteral("Es wurde keine Zahlung verbucht."));
        return;
    }
    if (outcome.changedMeanwhile) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnung-Nr"))
                          .Blank()
                          .Value(outcome.failedInvoice)
                          .Blank()
                          // A payment booked since, or the invoice itself
                          // changed (its amount, its status): said as it was.
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere
                                 + (outcome.paidMeanwhile ? QStringLiteral(" gebucht.") : QStringLiteral(" geändert.")))
                          .Break()
                          .Fixed(QStringLiteral("Es wurde keine Zahlung verbucht. Die Liste wird neu geladen.")));
        ReloadList();
        return;
    }
    if (outcome.againstOpen) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnung-Nr"))
                          .Blank()
                          .Value(outcome.failedInvoice)
                          .Text(QStringLiteral(":"))
                          .Blank()
                          .Fixed(QStringLiteral("eine Zahlung von"))
                          .Blank()
                          .Value(Amount(outcome.refusedPayment))
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht zulässig: der offene Betrag ist"))
                          .Blank()
                          .Value(Amount(outcome.openAmount))
                          .Text(QStringLiteral("."))
                          .Break()
                          .Fixed(QStringLiteral("Eine Zahlung hat das Vorzeichen des offenen Betrags. Es wurde keine Zahlung verbucht.")));
        return;
    }
    if (outcome.invoiceGone) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnung-Nr"))
                          .Blank()
                          .Value(outcome.failedInvoice)
                          .Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht."))
                          .Break()
                          .Fixed(QStringLiteral("Es wurde keine Zahlung verbucht. Die Liste wird neu geladen.")));
        ReloadList();
        return;
    }
    if (!outcome.ok) {
        ReportBookingFailure(outcome, voucherNo);
        return;
    }
    LogSuccessfulUpdate(QStringLiteral("UPDATE Rechnung_Head SET Zahlung = ?, Status = ? WHERE BelegNr = ?"));
    ResetAfterBooking();
    // The overpayment stays booked on the invoice, which stays open with
    // the customer's credit: the user is told, so that it is paid back or
    // set off.
    for (const auto& [invoice, credit] : outcome.overpaid)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnung-Nr"))
                          .Blank()
                          .Value(invoice)
                          .Blank()
                          .Fixed(QStringLiteral("ist um"))
                          .Blank()
                          .Value(Amount(credit))
                          .Blank()
                          .Fixed(QStringLiteral("überzahlt."))
                          .Break()
                          .Fixed(QStringLiteral("Die ganze Zahlung ist auf der Rechnung gebucht; sie bleibt mit dem Guthaben offen.")));
}

void CloseOpenItemsWindow()
{
    CloseWindowAndShowInfoCenter(OpenItemsWindowNo);
}

void ShowListMenu(int window)
{
    if (ui::MenuExists(ListContextMenuNo))
        ui::ShowContextMenu(ListContextMenuNo, window);
}

// ---------------------------------------------------------------------------
// The open-items print dialog

void OpenPrintDialog()
{
    if (ui::WindowExists(OpenItemsPrintWindowNo)) {
        ui::BringWindowToFront(OpenItemsPrintWindowNo);
        return;
    }
    OpenOpenItemsPrintDialog();
}

void OpenPrintDialogForCustomer()
{
    const QString customerNo = masterdata::TakeKeyField(OpenItemsCustomerNo, masterdata::KeyCase::UpperInField);
    OpenPrintDialog();
    if (customerNo.isEmpty())
        return;
    CurrentCustomer.Kundennummer = customerNo;
    ui::SetControlText(OpenItemsPrintCustomerNo, customerNo);
    if (masterdata::LoadCustomer(customerNo) == masterdata::RecordLoad::Found)
        ui::SetControlText(OpenItemsPrintOneCustomer, CurrentCustomer.Name1);
    ui::SetControlState(OpenItemsPrintOneCustomer, 1);
}

// The dialog is not a content window: it goes, and whatever content window
// is open stays in front; only without one is the InfoCenter rebuilt.
void ClosePrintDialog()
{
    if (ui::WindowExists(OpenItemsPrintWindowNo))
        ui::DestroyNumberedWindow(OpenItemsPrintWindowNo);
    ui::BringWindowToFront(MainWindowNo);
    const int content = UiState.CurrentChildWindow;
    if (content > MainWindowNo && content != InfoCenterWindowNo && ui::WindowExists(content))
        return;
    OpenInfoCenterWindow();
}

void PrintCustomerEntered()
{
    const QString customerNo = masterdata::TakeKeyField(OpenItemsPrintCustomerNo);
    CurrentCustomer.Kundennummer = customerNo;
    if (customerNo.isEmpty())
        return;
    const masterdata::RecordLoad load = masterdata::LoadCustomer(customerNo);
    if (load == masterdata::RecordLoad::Found) {
        ui::SetControlText(OpenItemsPrintOneCustomer, CurrentCustomer.Name1);
        ui::SetControlState(OpenItemsPrintOneCustomer, 1);
    } else if (load == masterdata::RecordLoad::NotFound) {
        RunCustomerSearchFor(OpenItemsPrintCustomerNo);
    }
}

void ChooseAllCustomers()
{
    ui::SetControlText(OpenItemsPrintCustomerNo, QString());
    ui::SetControlText(OpenItemsPrintOneCustomer, QString());
    ui::SetControlState(OpenItemsPrintAllCustomers, 1);
}

void PrintListOfDialog()
{
    const bool all = ui::ControlState(OpenItemsPrintAllCustomers) == 1;
    const QString customerNo = all ? QString() : masterdata::TakeKeyField(OpenItemsPrintCustomerNo, masterdata::KeyCase::UpperInField);
    // The right as stored when the list is printed (the dialog was opened
    // by the login's). A failed job was reported by the list frame that
    // printed it.
    if (MayUseRight(UserRight::RightOpenItems))
        (void)openitems::PrintOpenItemsList(customerNo);
    ClosePrintDialog();
}

// ---------------------------------------------------------------------------
// Commands: the right is checked here too, as stored, whatever road leads
// to them.

void OpenOpenItemsCommand()
{
    if (MayUseRightByKey(UserRight::RightOpenItems))
        OpenOpenItemsWindow();
}

void OpenItemsListCommand()
{
    if (MayUseRightByKey(UserRight::RightOpenItems))
        OpenPrintDialog();
}

void DunningCommand()
{
    if (MayUseRightByKey(UserRight::RightOpenItems))
        OpenDunningListWindow();
}

} // namespace

void InstallOpenItemsHandlers()
{
    RegisterCommandAction(CmdOpenItems, OpenOpenItemsCommand);
    RegisterCommandAction(CmdOpenItemsList, OpenItemsListCommand);
    RegisterCommandAction(CmdDunning, DunningCommand);

    // 3699 books and 3697 closes: each button has its own route.
    RegisterWindowRoutes(HandlerGroup::OpenItems, OpenItemsWindowNo,
                         {
                             OnClick(OpenItemsBook, BookPayments),
                             OnClick(OpenItemsCancel, CloseOpenItemsWindow),
                             OnClick(OpenItemsFrameOk, TakeFrameIntoList),
                             OnClick(OpenItemsPrintList, OpenPrintDialogForCustomer),
                             OnClick(OpenItemsSearch, [] { RunCustomerSearchFor(OpenItemsCustomerNo); }),
                             OnClick(OpenItemsAllOfCustomer, LoadOpenInvoices),
                             OnClick(OpenItemsTickAll, TickAllRows),
                             OnFocusLost(OpenItemsCustomerNo, LoadOpenInvoices),
                             OnFocusLost(OpenItemsInvoiceNo, LoadOneInvoice),
                             OnFocusLost(OpenItemsPaymentAmount, PaymentAmountEntered),
                             OnFocusLost(OpenItemsFrameDiscount, FrameDiscountEntered),
                             OnFocusLost(OpenItemsFramePayment, FramePaymentEntered),
                             OnFocusLost(OpenItemsFramePercent, FramePercentEntered),
                             OnAnyAction(OpenItemsPaymentDate, PaymentDateChanged),
                             OnDoubleClick(OpenItemsList, TakeRowIntoFrame),
                             OnRightClick(OpenItemsList, [] { ShowListMenu(OpenItemsWindowNo); }),
                             // A click or a tick on the list allocates the payment anew.
                             OnAnyAction(OpenItemsList, AllocateTickedRows),
                         });

    RegisterWindowRoutes(HandlerGroup::OpenItems, OpenItemsPrintWindowNo,
                         {
                             OnClick(OpenItemsPrintPrint, PrintListOfDialog),
                             OnClick(OpenItemsPrintCancel, ClosePrintDialog),
                             OnClick(OpenItemsPrintSearch, [] { RunCustomerSearchFor(OpenItemsPrintCustomerNo); }),
                             OnClick(OpenItemsPrintAllCustomers, ChooseAllCustomers),
                             OnFocusLost(OpenItemsPrintCustomerNo, PrintCustomerEntered),
                         });
    RegisterCloseAction(OpenItemsPrintWindowNo, ClosePrintDialog);

    RegisterProcessStateReset("openitems.frame_allocated", [] { FrameAllocated().clear(); });
    RegisterProcessStateReset("openitems.refused_frame_fields", [] { RefusedFrameFields().clear(); });
    InstallDunningHandlers();
}

} // namespace vendrana::loop
