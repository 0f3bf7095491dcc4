/*
 * Rules of the open items and dunning windows, working only on values passed in. The invoice's
 * stored text fields (amounts, dates, day counts, discount percent, dunning level) are read into
 * Money and QDate and turned back into cell text. From them come open amounts, discount deadlines
 * and the payment frame's figures, and the planned bookings of one payment across ticked invoices.
 * They also give the settlement after an invoice total changes and the dunning rows, letters, fees
 * and interest. Decimal counts are clamped to 0..9 wherever amounts are rounded or printed here,
 * and rounding is half away from zero.
 */
#include "app/documents/openitems/open_items_rules.h"

#include "app/base/open_amount.h"
#include "app/base/payment_days.h"

#include <algorithm>
#include <map>

namespace vendrana::documents::openitems {

namespace {
// Stored dates have a two-digit day and month and a four-digit year, separated by dots.
const QString kDateForm = QStringLiteral("dd.MM.yyyy");
constexpr platform::Rounding kHalfAway = platform::Rounding::HalfAwayFromZero;
}  // namespace

// Text that Money::ReadStored cannot read counts as zero, so a blank or garbled amount field adds
// nothing to any sum.
Money StoredNumber(const QString& text)
{
    const Money value = Money::ReadStored(text);
    return value.IsValid() ? value : Money();
}

// Blank text passes as a number, so an emptied field is accepted and later read as zero by
// StoredNumber.
bool IsNumberText(const QString& text)
{
    return text.trimmed().isEmpty() || Money::Parse(text).has_value();
}

// Reads the text as a number, clamps it to ±1,000,000 and truncates toward zero. "8,9" rounds to
// 9, which exceeds 8.9 in size, so the sign is taken off to give 8. "-8,9" rounds to -9 and
// becomes -8, while "8,4" rounds to 8 and stays.
int WholeDays(const QString& text)
{
    // Day counts beyond any real term are cut so that adding them stays a date.
    const Money limit = Money::FromInteger(1000000);
    const Money value = std::clamp(StoredNumber(text), -limit, limit);
    // Toward zero: "8,9" is 8 days.
    Money cut = value.Round(0, kHalfAway);
    if (cut.Abs() > value.Abs())
        cut -= Money::FromInteger(value.Sign());
    // A value that cannot be converted to whole units gives 0.
    return static_cast<int>(cut.ToMinorUnits(0, kHalfAway).value_or(0));
}

std::optional<QDate> StoredDate(const QString& text)
{
    const QString t = text.trimmed();
    // The length check refuses any text that is not exactly ten characters after trimming, before
    // Qt parses it.
    if (t.size() != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(t, kDateForm);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString DateText(const QDate& date)
{
    return date.isValid() ? date.toString(kDateForm) : QString();
}

// Out-of-range decimal counts are pulled into 0..9, so -1 rounds to whole units and 12 to nine
// places.
Money RoundTo(const Money& value, int decimals)
{
    return value.Round(std::clamp(decimals, 0, 9), kHalfAway);
}

QString AmountText(const Money& value, int decimals)
{
    return value.ToText(std::clamp(decimals, 0, 9));
}

bool IsZeroAt(const Money& value, int decimals)
{
    return RoundTo(value, decimals).IsZero();
}

// CRLF breaks become "  |  " before cutting, so a multi-line address reads as one line and the
// separators count toward `length`.
QString AddressLine(const QString& address, int length)
{
    QString line = address;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    return line.left(length);
}

// The open amount comes from the total, the payments and the '|'-separated discounts already
// granted (Skontiert).
Money OpenAmount(const InvoiceWithTerms& invoice, int decimals)
{
    return InvoiceOpenAmount(invoice.Inklusive, invoice.Zahlung, invoice.Skontiert, std::clamp(decimals, 0, 9));
}

Money SettledAmount(const InvoiceWithTerms& invoice, int decimals)
{
    return RoundTo(StoredNumber(invoice.Zahlung) + DiscountsGranted(invoice.Skontiert), decimals);
}

QString SettledAmountText(const InvoiceWithTerms& invoice, int decimals)
{
    // With neither payments nor discounts stored, the cell stays blank rather than showing zero.
    if (invoice.Zahlung.isEmpty() && invoice.Skontiert.isEmpty())
        return QString();
    return PrintedAmountText(StoredNumber(invoice.Zahlung) + DiscountsGranted(invoice.Skontiert), decimals);
}

QString OwedAmountText(const InvoiceWithTerms& invoice, int decimals)
{
    return PrintedAmountText(
        StoredNumber(invoice.Inklusive) - StoredNumber(invoice.Zahlung) - DiscountsGranted(invoice.Skontiert), decimals);
}

QString PrintedAmountText(const Money& value, int decimals)
{
    return value.ToTextKeeping(std::clamp(decimals, 0, 9));
}

bool IsSettled(const Money& rest, int decimals)
{
    return IsSettledRest(rest, decimals);
}

// Gives the size of an over-settled rest (a rest of -5.00 gives 5.00) and zero when the invoice is
// not over-settled.
Money Overpaid(const Money& total, const Money& rest, int decimals)
{
    return IsOverSettled(total, rest, decimals) ? RoundTo(rest, decimals).Abs() : Money();
}

// Invoice date plus the discount days plus the tolerance: 10 discount days and a tolerance of 2
// give 12 days after the date. An unreadable date gives no deadline.
std::optional<QDate> DiscountDeadline(const InvoiceWithTerms& invoice, int toleranceDays)
{
    const auto date = StoredDate(invoice.Datum);
    if (!date)
        return std::nullopt;
    return date->addDays(WholePaymentDays(invoice.Skontotage) + toleranceDays);
}

std::optional<QDate> NetDeadline(const InvoiceWithTerms& invoice)
{
    const auto date = StoredDate(invoice.Datum);
    if (!date)
        return std::nullopt;
    return date->addDays(WholePaymentDays(invoice.Nettotage));
}

Money DiscountFor(const Money& open, const Money& percent, const QDate& paymentDate,
                  const std::optional<QDate>& deadline, int decimals)
{
    // There is no discount without a deadline, with an invalid payment date, with a payment after
    // the deadline, or with an open amount not above zero. Paying on the deadline itself still
    // earns it.
    if (!deadline || !paymentDate.isValid() || paymentDate > *deadline || open.Sign() <= 0)
        return Money();
    // For example, open 200.00 at 2 % gives 4.00, rounded to the decimals.
    return RoundTo(open.Percent(percent), decimals);
}

std::optional<OpenItem> MakeOpenItem(const InvoiceWithTerms& invoice, const QDate& paymentDate, int toleranceDays,
                                     int decimals)
{
    // Only open invoices with a non-zero open amount at the given decimals become items; unlike
    // the dunning rules, a negative open amount (a credit) is kept.
    if (invoice.Status != StatusOpen)
        return std::nullopt;
    OpenItem item;
    item.open = OpenAmount(invoice, decimals);
    if (IsZeroAt(item.open, decimals))
        return std::nullopt;
    item.discountDeadline = DiscountDeadline(invoice, toleranceDays);
    item.netDeadline = NetDeadline(invoice);
    item.discount = DiscountFor(item.open, StoredNumber(invoice.Skonto), paymentDate, item.discountDeadline, decimals);
    // The cells follow the Col* column order, and DiscountCellForDate reads ColOpen,
    // ColDiscountPercent and ColDiscountDeadline back from them, so both must stay in step.
    item.cells = QStringList{invoice.BelegNr,
                             invoice.Datum,
                             AmountText(item.open, decimals),
                             AmountText(item.discount, decimals),
                             // The payment about to be booked: none until the
                             // row is ticked (what was paid before is in the
                             // open amount, not here).
                             QString(),
                             QString(),
                             item.discountDeadline ? DateText(*item.discountDeadline) : QString(),
                             invoice.Skonto,
                             item.netDeadline ? DateText(*item.netDeadline) : QString()};
    return item;
}

// Recomputes the discount cell from the row's own text when the payment date changes, without
// rereading the invoice.
QString DiscountCellForDate(const QStringList& row, const QDate& paymentDate, int decimals)
{
    const Money open = StoredNumber(row.value(ColOpen));
    const Money percent = StoredNumber(row.value(ColDiscountPercent));
    return AmountText(DiscountFor(open, percent, paymentDate, StoredDate(row.value(ColDiscountDeadline)), decimals),
                      decimals);
}

// ---------------------------------------------------------------------------
// Frame

FrameFigures FrameForRow(const Money& open, const Money& discount, const QString& percentStored, int decimals)
{
    // The payment proposed is open less discount; the percent is shown only when the discount is
    // not zero at the decimals, and no rest is set.
    FrameFigures f;
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.percent = IsZeroAt(discount, decimals) ? QString() : percentStored;
    return f;
}

FrameFigures FrameFromDiscount(const Money& open, const Money& discount, int decimals)
{
    FrameFigures f;
    // The percent is derived from the discount: open 200.00 with 4.00 discount gives 4.00 × 100 /
    // 200.00 = 2.00. A zero open amount leaves it blank instead of dividing by zero.
    f.percent = IsZeroAt(open, decimals) ? QString() : AmountText(discount * 100 / open, decimals);
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.rest = AmountText(Money(), decimals);
    return f;
}

FrameFigures FrameFromPercent(const Money& open, const Money& percent, int decimals)
{
    // Open 150.00 at 3 % gives a discount of 4.50 and a payment of 145.50; the rest is always
    // zero.
    const Money discount = RoundTo(open.Percent(percent), decimals);
    FrameFigures f;
    f.percent = AmountText(percent, decimals);
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.rest = AmountText(Money(), decimals);
    return f;
}

InvoiceStanding StandingOf(const InvoiceWithTerms& invoice)
{
    // Each '|'-separated entry of Skontiert becomes one grant, with unreadable entries as zero; an
    // empty field gives no grants at all.
    InvoiceStanding standing{StoredNumber(invoice.Inklusive), StoredNumber(invoice.Zahlung), {}};
    if (!invoice.Skontiert.isEmpty())
        for (const QString& text : invoice.Skontiert.split(QLatin1Char('|')))
            standing.granted.push_back(StoredNumber(text));
    return standing;
}

// The open amount comes from the total, the payments and the sum of earlier grants, and
// SettlePayment splits the new payment and discount against it. The earlier grants come back
// unchanged unless the result leaves the invoice over-settled.
BookedSettlement SettleBookedPayment(const InvoiceStanding& invoice, const Money& payment, const Money& discount,
                                     int decimals)
{
    Money grantedBefore;
    for (const Money& g : invoice.granted)
        grantedBefore += g;
    const Money open = InvoiceOpenAmount(invoice.total, invoice.paid, grantedBefore, decimals);
    const PaymentSettlement s = SettlePayment(open, payment, discount, decimals);
    BookedSettlement booked{s.discount, s.rest, invoice.granted};
    if (!IsOverSettled(invoice.total, s.rest, decimals))
        return booked;
    // What was paid stays the sum of the payments, every decimal kept.
    const Money paid = invoice.paid + RoundTo(payment, decimals);
    booked.granted = GrantsLeftByPayments(invoice.total, paid, invoice.granted, decimals);
    Money left;
    for (const Money& g : booked.granted)
        left += g;
    booked.rest = InvoiceOpenAmount(invoice.total, paid, left + s.discount, decimals);
    return booked;
}

FrameFigures FrameFromPayment(const InvoiceStanding& invoice, const Money& discount, const Money& payment,
                              const QString& percent, int decimals)
{
    const BookedSettlement s = SettleBookedPayment(invoice, payment, discount, decimals);
    FrameFigures f;
    // The percent is shown only when the settled discount is not zero.
    f.percent = s.discount.IsZero() ? QString() : percent;
    f.discount = AmountText(s.discount, decimals);
    f.payment = AmountText(payment, decimals);
    f.rest = AmountText(s.rest, decimals);
    return f;
}

// ---------------------------------------------------------------------------
// Booking

bool SumIsBookable(const Money& sum, int decimals)
{
    // Positive and negative sums alike are bookable; only a sum that is zero at the decimals is
    // not.
    return !IsZeroAt(sum, decimals);
}

DifferenceKind KindOfDifference(const Money& sum, const Money& paymentAmount, int decimals)
{
    const Money amount = RoundTo(paymentAmount, decimals);
    const Money difference = RoundTo(sum - amount, decimals);
    // There is no difference when the payment or the difference is zero at the decimals. Sum
    // 100.00 with 90.00 paid leaves 10.00 in the sum's direction, a shortfall, while 110.00 paid
    // leaves -10.00, an overpayment.
    if (amount.IsZero() || difference.IsZero())
        return DifferenceKind::None;
    // Less paid than allocated leaves a difference of the sum's own sign: a
    // refund of 20.00 on a credit of -56.18 falls short by -36.18.
    const int direction = RoundTo(sum, decimals).Sign() < 0 ? -1 : 1;
    return difference.Sign() == direction ? DifferenceKind::Shortfall : DifferenceKind::Overpayment;
}

bool AsksAboutDifference(const Money& sum, const Money& paymentAmount, int decimals)
{
    // The question is asked only for a shortfall where both payment and sum are positive, never
    // for refunds on credits.
    return KindOfDifference(sum, paymentAmount, decimals) == DifferenceKind::Shortfall
           && RoundTo(paymentAmount, decimals).Sign() > 0 && RoundTo(sum, decimals).Sign() > 0;
}

// Copies the ticked rows into bookings in list order, adding up the payments typed. It then
// spreads `difference` by the choice: AsDiscount writes it off, StaysOpen leaves it owed, and any
// other choice keeps the rows as typed. Last, every booking is settled again.
std::vector<PaymentBooking> PlanBookings(const std::vector<TickedRow>& rows, const Money& difference,
                                         DifferenceChoice choice, int decimals)
{
    std::vector<PaymentBooking> bookings;
    bookings.reserve(rows.size());
    Money allocated;
    for (const TickedRow& row : rows) {
        PaymentBooking b;
        b.invoice = row.invoice;
        b.discount = row.discount;
        b.payment = row.payment;
        b.rest = row.rest;
        b.shownOpen = row.shownOpen;
        b.shownSettled = row.shownSettled;
        allocated += b.payment;
        bookings.push_back(b);
    }
    // Returns before `first` is taken from the front of an empty vector.
    if (bookings.empty())
        return bookings;
    PaymentBooking& first = bookings.front();
    const auto openOf = [](const PaymentBooking& b) {
        // The open amount shown, or, when none is valid, the row's payment, discount and rest
        // added back together.
        return b.shownOpen.IsValid() ? b.shownOpen : b.payment + b.discount + b.rest;
    };
    // A shortfall lowers the payments in list order, each at most to 0, so
    // that no invoice is booked a payment against its open amount (a
    // payment of 10.00 on ticked invoices of 100.00 and 50.00 pays 10.00 on
    // the first, none on the second, never -40.00 and 50.00).
    const auto lowerPayments = [&](Money& left, bool writeOff) {
        for (PaymentBooking& b : bookings) {
            if (left.IsZero())
                break;
            // Bookings whose payment has another sign than the difference left, including zero
            // payments, are skipped.
            if (b.payment.Sign() != left.Sign())
                continue;
            // Each booking gives up at most its own payment: 40.00 left against a payment of
            // 100.00 takes 40.00.
            const Money taken = left.Sign() > 0 ? std::min(b.payment, left) : std::max(b.payment, left);
            const Money open = openOf(b);
            b.payment -= taken;
            left -= taken;
            if (writeOff) {
                // The invoice is settled: whatever the payment leaves of it
                // (the rest named in the question) is written off.
                b.discount = open - b.payment;
                b.rest = Money();
            } else {
                b.rest += taken;
            }
        }
    };
    if (choice == DifferenceChoice::AsDiscount) {
        Money left = difference;
        lowerPayments(left, true);
        // A difference larger than all payments is taken from the first booking anyway, whose
        // discount then becomes open less payment.
        if (!left.IsZero()) {
            const Money open = openOf(first);
            first.payment -= left;
            first.discount = open - first.payment;
            first.rest = Money();
        }
    } else if (choice == DifferenceChoice::StaysOpen) {
        Money left = difference;
        // More paid than allocated: the payment first covers what the
        // proposed discounts left open, so that a full payment takes none.
        if (allocated.Sign() > 0 && left.Sign() < 0) {
            for (PaymentBooking& b : bookings) {
                if (left.IsZero())
                    break;
                if (b.discount.Sign() <= 0)
                    continue;
                const Money taken = std::min(b.discount, -left);
                b.discount -= taken;
                b.payment += taken;
                left += taken;
            }
        }
        // A difference still of the allocation's sign is a shortfall: payments fall and rests rise
        // by the same amounts.
        if (allocated.Sign() != 0 && left.Sign() == allocated.Sign())
            lowerPayments(left, false);
        // Whatever remains lands on the first booking; an overpayment beyond the discounts raises
        // its payment and drives its rest below zero.
        first.payment -= left;
        first.rest += left;
    }
    for (PaymentBooking& b : bookings) {
        // The rest is what the open amount shown leaves after this payment
        // and discount, whatever the row's rest column said; a rest still
        // owed takes no discount (SettlePayment).
        const Money open = b.shownOpen.IsValid() ? b.shownOpen : b.payment + b.discount + b.rest;
        // The payment is rounded before SettlePayment, and the status becomes settled only when
        // SettlePayment reports it.
        b.payment = RoundTo(b.payment, decimals);
        const PaymentSettlement s = SettlePayment(open, b.payment, b.discount, decimals);
        b.discount = s.discount;
        b.rest = s.rest;
        b.status = s.settled ? StatusSettled : StatusOpen;
    }
    return bookings;
}

// ---------------------------------------------------------------------------
// A changed invoice total

std::vector<Money> GrantsLeftByPayments(const Money& total, const Money& paid, std::vector<Money> granted,
                                        int decimals)
{
    Money sum;
    for (const Money& g : granted)
        sum += g;
    // Grants are returned unchanged unless the rest they leave counts as over-settled.
    const Money rest = InvoiceOpenAmount(total, paid, sum, decimals);
    if (!IsOverSettled(total, rest, decimals))
        return granted;
    // The grants run against the rest: an invoice's discounts above 0 when
    // the customer has a credit (a rest below 0).
    // Exact figures: a grant or payment booked while more decimals were set
    // keeps them.
    const Money over = (total - paid - sum).Abs();
    // A rest below zero takes back grants above zero, newest first. With total 100.00, paid 99.00
    // and grants [1.00, 2.00], 2.00 is over, and the 2.00 grant drops to 0 while the 1.00 grant
    // stays.
    const int direction = -rest.Sign();
    Money left = over;
    for (auto g = granted.rbegin(); g != granted.rend() && left.Sign() > 0; ++g) {
        const Money grant = *g;
        if (grant.Sign() != direction)
            continue;
        const Money takenBack = std::min(grant.Abs(), left);
        *g = direction > 0 ? grant - takenBack : grant + takenBack;
        left -= takenBack;
    }
    return granted;
}

SettlementAfterChange SettlementAfterTotalChange(const QString& status, const Money& oldTotal, const Money& newTotal,
                                                 const Money& paid, const std::vector<SettlementRow>& rows,
                                                 int decimals)
{
    SettlementAfterChange change;
    Money granted, settledThen;
    for (const SettlementRow& row : rows) {
        change.granted.push_back(row.granted);
        granted += row.granted;
    }
    // Only open or settled invoices whose total actually changed are reconsidered; every other
    // case returns the stored grants and no new status.
    if ((status != StatusOpen && status != StatusSettled) || oldTotal == newTotal)
        return change;
    // An open invoice nobody paid stays open until a payment is booked; a
    // settled one (of nothing) opens again once its total leaves an amount.
    if (status == StatusOpen && IsZeroAt(paid, decimals) && IsZeroAt(granted, decimals))
        return change;
    // Walks the rows in order, adding up what each payment and grant settled. A grant is cut by
    // how far that running sum passes the new total: payment 95.00 plus grant 5.00 keeps the grant
    // at a total of 100.00, but at 97.00 it falls to 2.00.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        settledThen += rows[i].payment + rows[i].granted;
        const Money g = RoundTo(rows[i].granted, decimals);
        if (g.IsZero())
            continue;
        // How far the new total fell short of what this grant settled, in
        // the grant's direction.
        const Money shortOf = RoundTo(g.Sign() > 0 ? settledThen - newTotal : newTotal - settledThen, decimals);
        if (shortOf.Sign() <= 0)
            continue;
        const Money takenBack = std::min(g.Abs(), shortOf);
        change.granted[i] = g.Sign() > 0 ? g - takenBack : g + takenBack;
        granted += change.granted[i] - rows[i].granted;
    }
    change.granted = GrantsLeftByPayments(newTotal, paid, change.granted, decimals);
    granted = Money();
    for (const Money& g : change.granted)
        granted += g;
    const Money rest = InvoiceOpenAmount(newTotal, paid, granted, decimals);
    // Over-settled, the invoice stays (or becomes again) open with the
    // customer's credit as its open amount: the open items list it.
    if (IsOverSettled(newTotal, rest, decimals))
        change.overSettledBy = AmountText(Overpaid(newTotal, rest, decimals), decimals);
    // A settled rest sets the settled status only when the invoice was not already settled.
    if (IsSettled(rest, decimals)) {
        if (status != StatusSettled)
            change.status = StatusSettled;
        return change;
    }
    // A settled invoice with a rest left reopens; reopenedOpen carries that rest only when the
    // invoice is not over-settled.
    if (status == StatusSettled) {
        change.status = StatusOpen;
        if (change.overSettledBy.isEmpty())
            change.reopenedOpen = AmountText(rest, decimals);
    }
    return change;
}

// ---------------------------------------------------------------------------
// Dunning

int NextDunningLevel(const QString& storedLevel)
{
    // The stored level is truncated and raised by one: "2" gives 3, and an empty or unreadable
    // level gives 1.
    return WholeDays(storedLevel) + 1;
}

std::optional<int> TypedDunningLevel(const QString& text)
{
    // Accepts 1 to 6 characters, digits only after trimming, so signs, inner spaces and decimal
    // commas are refused. The check below then refuses "0" and "000000", and 999999 still fits an
    // int.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int level = t.toInt();
    if (level < 1)
        return std::nullopt;
    return level;
}

DunningCandidate DunningCandidateFor(const InvoiceWithTerms& invoice, const QDate& today, int decimals)
{
    DunningCandidate c;
    // Invoices that are not open, or whose open amount is not above zero, return with the default
    // verdict and no cells.
    if (invoice.Status != StatusOpen)
        return c;
    const Money open = OpenAmount(invoice, decimals);
    if (open.Sign() <= 0 || IsZeroAt(open, decimals))
        return c;
    const auto due = NetDeadline(invoice);
    if (!due) {
        c.verdict = DunningVerdict::UnreadableDate;
        return c;
    }
    // An invoice is listed from its due date on; before that it is not due.
    if (today < *due) {
        c.verdict = DunningVerdict::NotDue;
        return c;
    }
    c.verdict = DunningVerdict::Listed;
    // The cells follow the Dun* column order; the amount cell is the stored total text as it
    // stands.
    c.cells = QStringList{invoice.Kundennummer,
                          AddressLine(invoice.Adresse, 80),
                          QString::number(NextDunningLevel(invoice.Mahnstufe)),
                          invoice.BelegNr,
                          invoice.Datum,
                          DateText(*due),
                          invoice.Inklusive,
                          OwedAmountText(invoice, decimals),
                          SettledAmountText(invoice, decimals)};
    return c;
}

DunningRow DunningRowFromCells(const QStringList& cells)
{
    DunningRow r;
    r.customer = cells.value(DunCustomer);
    r.name = cells.value(DunName);
    r.level = cells.value(DunLevel);
    r.invoice = cells.value(DunInvoiceNo);
    r.date = cells.value(DunDate);
    r.dueDate = cells.value(DunDueDate);
    r.amount = cells.value(DunAmount);
    r.open = cells.value(DunOpen);
    r.paid = cells.value(DunPaid);
    return r;
}

bool DunningRowStillHolds(const DunningRow& shown, const InvoiceWithTerms* stored, const QDate& today, int decimals)
{
    // A missing invoice no longer holds.
    if (stored == nullptr)
        return false;
    const DunningCandidate now = DunningCandidateFor(*stored, today, decimals);
    if (now.verdict != DunningVerdict::Listed)
        return false;
    const DunningRow row = DunningRowFromCells(now.cells);
    // The recomputed row must match the shown cells. The level is compared with the one the fill
    // proposed, so a level changed in the dialog does not count as a change, and an empty
    // listedLevel skips that comparison.
    return row.invoice == shown.invoice && row.customer == shown.customer && row.name == shown.name
        && row.date == shown.date && row.dueDate == shown.dueDate && row.amount == shown.amount
        && row.open == shown.open && row.paid == shown.paid
        && (shown.listedLevel.isEmpty() || row.level == shown.listedLevel);
}

// Rows of one customer go into one letter, in order of first appearance; the letter takes its
// level from that customer's first row.
std::vector<DunningLetter> GroupLettersByCustomer(const std::vector<DunningRow>& rows)
{
    std::vector<DunningLetter> letters;
    std::map<QString, size_t> letterOf;
    for (const DunningRow& row : rows) {
        auto it = letterOf.find(row.customer);
        if (it == letterOf.end()) {
            it = letterOf.emplace(row.customer, letters.size()).first;
            letters.push_back(DunningLetter{row.customer, row.level, {}});
        }
        letters[it->second].rows.push_back(row);
    }
    return letters;
}

int DunningTitleIndex(const QString& level)
{
    // An exact text match: " 1" or "01" falls through to the third case.
    if (level == QStringLiteral("1"))
        return 12;
    if (level == QStringLiteral("2"))
        return 13;
    return 14;
}

QString DunningFormType(const QString& level)
{
    if (level == QStringLiteral("1"))
        return QStringLiteral("1. Mahnung");
    if (level == QStringLiteral("2"))
        return QStringLiteral("2. Mahnung");
    return QStringLiteral("3. Mahnung");
}

Money DunningFee(const QString& level, const QString& feePerLevel, int decimals)
{
    // Fee per level times the truncated level: 5,00 per level at level 3 gives 15.00.
    return RoundTo(StoredNumber(feePerLevel) * WholeDays(level), decimals);
}

int OverdueDays(const QDate& dueDate, const QDate& today)
{
    if (!dueDate.isValid() || !today.isValid())
        return 0;
    // Days from due date to today, never negative; an invalid date on either side gives 0.
    return static_cast<int>(std::max<qint64>(0, dueDate.daysTo(today)));
}

Money DefaultInterest(const Money& open, int days, const Money& yearlyRatePercent)
{
    // Open amount times days times the yearly rate, over 365 and unrounded: 1000.00 for 30 days at
    // 5 % gives 1500 / 365 ≈ 4.11.
    return (open * days).Percent(yearlyRatePercent) / Money::FromInteger(365);
}

}  // namespace vendrana::documents::openitems
