#include "app/documents/openitems/open_items_rules.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vendrana::documents::openitems {

namespace {
const QString kDateForm = QStringLiteral("dd.MM.yyyy");

std::optional<double> ReadNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
}  // namespace

double StoredNumber(const QString& text)
{
    return ReadNumber(text).value_or(0.0);
}

bool IsNumberText(const QString& text)
{
    return ReadNumber(text).has_value();
}

int WholeDays(const QString& text)
{
    const double value = StoredNumber(text);
    // Day counts beyond any real term are cut so that adding them stays a date.
    return static_cast<int>(std::trunc(std::clamp(value, -1000000.0, 1000000.0)));
}

std::optional<QDate> StoredDate(const QString& text)
{
    const QString t = text.trimmed();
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

double RoundTo(double value, int decimals)
{
    const double factor = std::pow(10.0, std::clamp(decimals, 0, 9));
    // A tiny nudge keeps 2.675 (stored as 2.67499...) rounding up, as written.
    const double scaled = value * factor;
    const double nudge = scaled >= 0 ? 1e-9 : -1e-9;
    return std::round(scaled + nudge) / factor;
}

QString AmountText(double value, int decimals)
{
    const int places = std::clamp(decimals, 0, 9);
    const double rounded = RoundTo(value, places);
    QString text = QString::number(rounded == 0 ? 0.0 : rounded, 'f', places);
    return text;
}

bool IsZeroAt(double value, int decimals)
{
    return RoundTo(value, decimals) == 0;
}

QString AddressLine(const QString& address, int length)
{
    QString line = address;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    return line.left(length);
}

double OpenAmount(const InvoiceWithTerms& invoice, int decimals)
{
    return RoundTo(StoredNumber(invoice.Inklusive) - StoredNumber(invoice.Zahlung), decimals);
}

std::optional<QDate> DiscountDeadline(const InvoiceWithTerms& invoice, int toleranceDays)
{
    const auto date = StoredDate(invoice.Datum);
    if (!date)
        return std::nullopt;
    return date->addDays(WholeDays(invoice.Skontotage) + toleranceDays);
}

std::optional<QDate> NetDeadline(const InvoiceWithTerms& invoice)
{
    const auto date = StoredDate(invoice.Datum);
    if (!date)
        return std::nullopt;
    return date->addDays(WholeDays(invoice.Nettotage));
}

double DiscountFor(double open, double percent, const QDate& paymentDate, const std::optional<QDate>& deadline,
                   int decimals)
{
    if (!deadline || !paymentDate.isValid() || paymentDate > *deadline)
        return 0;
    return RoundTo(open / 100.0 * percent, decimals);
}

std::optional<OpenItem> MakeOpenItem(const InvoiceWithTerms& invoice, const QDate& paymentDate, int toleranceDays,
                                     int decimals)
{
    if (invoice.Status != StatusOpen)
        return std::nullopt;
    OpenItem item;
    item.open = OpenAmount(invoice, decimals);
    if (IsZeroAt(item.open, decimals))
        return std::nullopt;
    item.discountDeadline = DiscountDeadline(invoice, toleranceDays);
    item.netDeadline = NetDeadline(invoice);
    item.discount = DiscountFor(item.open, StoredNumber(invoice.Skonto), paymentDate, item.discountDeadline, decimals);
    item.cells = QStringList{invoice.BelegNr,
                             invoice.Datum,
                             AmountText(item.open, decimals),
                             AmountText(item.discount, decimals),
                             invoice.Zahlung,
                             QString(),
                             item.discountDeadline ? DateText(*item.discountDeadline) : QString(),
                             invoice.Skonto,
                             item.netDeadline ? DateText(*item.netDeadline) : QString()};
    return item;
}

QString DiscountCellForDate(const QStringList& row, const QDate& paymentDate, int decimals)
{
    const double open = StoredNumber(row.value(ColOpen));
    const double percent = StoredNumber(row.value(ColDiscountPercent));
    return AmountText(DiscountFor(open, percent, paymentDate, StoredDate(row.value(ColDiscountDeadline)), decimals),
                      decimals);
}

// ---------------------------------------------------------------------------
// Frame

FrameFigures FrameForRow(double open, double discount, const QString& percentStored, int decimals)
{
    FrameFigures f;
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.percent = IsZeroAt(discount, decimals) ? QString() : percentStored;
    return f;
}

FrameFigures FrameFromDiscount(double open, double discount, int decimals)
{
    FrameFigures f;
    f.percent = IsZeroAt(open, decimals) ? QString() : AmountText(discount / (open / 100.0), decimals);
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.rest = AmountText(0, decimals);
    return f;
}

FrameFigures FrameFromPercent(double open, double percent, int decimals)
{
    const double discount = RoundTo(open / 100.0 * percent, decimals);
    FrameFigures f;
    f.percent = AmountText(percent, decimals);
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(open - discount, decimals);
    f.rest = AmountText(0, decimals);
    return f;
}

FrameFigures FrameFromPayment(double open, double discount, double payment, const QString& percent, int decimals)
{
    FrameFigures f;
    f.percent = percent;
    f.discount = AmountText(discount, decimals);
    f.payment = AmountText(payment, decimals);
    f.rest = AmountText(open - discount - payment, decimals);
    return f;
}

// ---------------------------------------------------------------------------
// Booking

bool SumIsBookable(double sum, int decimals)
{
    return !IsZeroAt(sum, decimals);
}

bool AsksAboutDifference(double difference, double paymentAmount, int decimals)
{
    return !IsZeroAt(difference, decimals) && RoundTo(paymentAmount, decimals) > 0;
}

std::vector<PaymentBooking> PlanBookings(const std::vector<TickedRow>& rows, double difference,
                                         DifferenceChoice choice, int decimals)
{
    std::vector<PaymentBooking> bookings;
    bookings.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        PaymentBooking b;
        b.invoice = rows[i].invoice;
        b.discount = rows[i].discount;
        b.payment = rows[i].payment;
        b.rest = rows[i].rest;
        if (i == 0 && choice == DifferenceChoice::AsDiscount) {
            b.discount += difference;
            b.payment -= difference;
        } else if (i == 0 && choice == DifferenceChoice::StaysOpen) {
            b.payment -= difference;
            b.rest += difference;
        }
        b.discount = RoundTo(b.discount, decimals);
        b.payment = RoundTo(b.payment, decimals);
        b.rest = RoundTo(b.rest, decimals);
        b.status = IsZeroAt(b.rest, decimals) ? StatusSettled : StatusOpen;
        bookings.push_back(b);
    }
    return bookings;
}

// ---------------------------------------------------------------------------
// Dunning

int NextDunningLevel(const QString& storedLevel)
{
    return WholeDays(storedLevel) + 1;
}

std::optional<int> TypedDunningLevel(const QString& text)
{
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
    if (invoice.Status != StatusOpen)
        return c;
    const double open = OpenAmount(invoice, decimals);
    if (open <= 0 || IsZeroAt(open, decimals))
        return c;
    const auto due = NetDeadline(invoice);
    if (!due) {
        c.verdict = DunningVerdict::UnreadableDate;
        return c;
    }
    if (today < *due) {
        c.verdict = DunningVerdict::NotDue;
        return c;
    }
    c.verdict = DunningVerdict::Listed;
    c.cells = QStringList{invoice.Kundennummer,
                          AddressLine(invoice.Adresse, 80),
                          QString::number(NextDunningLevel(invoice.Mahnstufe)),
                          invoice.BelegNr,
                          invoice.Datum,
                          DateText(*due),
                          invoice.Inklusive,
                          AmountText(open, decimals),
                          invoice.Zahlung};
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

double DunningFee(const QString& level, const QString& feePerLevel, int decimals)
{
    return RoundTo(WholeDays(level) * StoredNumber(feePerLevel), decimals);
}

int OverdueDays(const QDate& dueDate, const QDate& today)
{
    if (!dueDate.isValid() || !today.isValid())
        return 0;
    return static_cast<int>(std::max<qint64>(0, dueDate.daysTo(today)));
}

double DefaultInterest(double open, int days, double yearlyRatePercent)
{
    return days * open / 100.0 * yearlyRatePercent / 365.0;
}

}  // namespace vendrana::documents::openitems
