/*
 * Builds the cash book's date range, booking-text proposals, list rows and the sums of the
 * turnover, group and operator reports, all as plain functions over rows that were already read.
 * Each report builder first adds one zero entry per name in table order and indexes the first
 * entry of each name. It then walks the grouped sums and skips those whose day lies outside the
 * range, using a DayFilter cache. Each remaining sum is added to the totals and to its group or
 * user. Days compare as Julian day numbers, so only the calendar day of each end matters.
 */
#include "app/pos/cash_rules.h"
#include "app/base/cash_rows.h"
#include "app/base/keys.h"

#include "app/pos/till_rules.h"

#include <QHash>

namespace vendrana::pos {

namespace {


// Day number of a value, so that a time of day never moves a day out of the range.
qint64 DayNumber(platform::DateValue value)
{
    const QDate day = platform::ToQDate(value);
    // Any negative result means the value names no day, and callers test for that with < 0.
    return day.isValid() ? day.toJulianDay() : -1;
}

QString DayKey(platform::DateValue value)
{
    const QDate day = platform::ToQDate(value);
    // An invalid end yields an empty key instead of a formatted one.
    return day.isValid() ? day.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// The days of the rows are few compared with the rows, so each text is read once.
class DayFilter {
public:
    explicit DayFilter(const CashRange& range) : range_(range) {}
    bool Contains(const QString& datum)
    {
        const auto found = seen_.constFind(datum);
        if (found != seen_.cend())
            return *found;
        // Both outcomes are cached, so a repeated unreadable or out-of-range text is also parsed
        // only once.
        const bool in = range_.Contains(datum);
        seen_.insert(datum, in);
        return in;
    }

private:
    // Only a reference is held, so the range must outlive the filter; each builder keeps both on
    // its own stack.
    const CashRange& range_;
    QHash<QString, bool> seen_;
};

} // namespace

platform::DateValue CashDay(const QString& text)
{
    return platform::ParseDateTime(platform::DayMask, text);
}

platform::DateValue CashBookRangeStart(platform::DateValue today)
{
    const QDate day = platform::ToQDate(today);
    if (!day.isValid())
        return platform::InvalidDate;
    return platform::FromQDate(day.addMonths(-1));
}

bool CashRange::Contains(const QString& datum) const
{
    const qint64 day = DayNumber(CashDay(datum));
    if (day < 0)
        return false;
    const qint64 first = DayNumber(from), last = DayNumber(to);
    // An unreadable end makes the range hold no day, and so does a `to` that lies before `from`.
    return first >= 0 && last >= 0 && first <= day && day <= last;
}

QString CashRange::FromKey() const
{
    return DayKey(from);
}

QString CashRange::ToKey() const
{
    return DayKey(to);
}

QString ProposedBookingText(const QString& amountText)
{
    const std::optional<Money> typed = Money::Parse(amountText, true);
    // When the typed parse yields nothing, the text is read as a stored amount with its commas
    // turned into points, so a leading minus still decides the proposal.
    const bool out = typed ? typed->Sign() < 0 : StoredAmountBelowZero(QString(amountText).replace(QLatin1Char(','), QLatin1Char('.')));
    return out ? QStringLiteral("Auszahlung") : QStringLiteral("Einzahlung");
}

QString BookingTextAfterAmount(const QString& amountText, const QString& shownText)
{
    const QString shown = shownText.trimmed();
    // The trimmed text is compared, so a proposal left from an earlier amount is replaced when the
    // sign changes; the user's own text is returned untrimmed.
    if (shown.isEmpty() || shown == QLatin1String("Einzahlung") || shown == QLatin1String("Auszahlung"))
        return ProposedBookingText(amountText);
    return shownText;
}

bool StoredAmountBelowZero(const QString& amount)
{
    return Money::ReadStored(amount).Sign() < 0;
}

CashBookRow CashBookRowFor(const QString& datum, const QString& belegNr, const QString& amount, const QString& user,
                           const QString& rowKind)
{
    CashBookRow row{datum, belegNr, QString(), QString(), user, rowKind == CashRowKindCountedLevel};
    (StoredAmountBelowZero(amount) ? row.Ausgang : row.Eingang) = amount;
    return row;
}

TurnoverReport BuildTurnoverReport(const QStringList& groups, const std::vector<PositionSum>& positions,
                                   const std::vector<PaymentSum>& payments, const CashRange& range)
{
    TurnoverReport report;
    QHash<QString, size_t> groupIndex;
    for (const QString& group : groups) {
        if (!groupIndex.contains(group)) // the first of equal names takes the sum
            groupIndex.insert(group, report.groups.size());
        // Duplicate names still get an entry, so the list keeps the table's order and length; only
        // the first entry of a duplicate name receives sums.
        report.groups.emplace_back(group, Money());
    }
    DayFilter days(range);
    for (const PositionSum& p : positions) {
        if (!days.Contains(p.Datum))
            continue;
        report.gross += p.gross;
        report.net += p.net;
        // The first position with a rate creates that rate's zero entry.
        VatSum& vat = report.vatByRate[VatRate(p.Mwst)];
        vat.net += p.net;
        vat.vat += p.vat;
        // A position whose group is empty or not in the table still counts in gross, net and VAT,
        // but in no group.
        if (const auto found = groupIndex.constFind(p.ArtWG); found != groupIndex.cend())
            report.groups[*found].second += p.gross;
        // Storno and retour sums are already part of gross and are shown again on lines of their
        // own.
        if (p.kind == PositionKind::Storno)
            report.storno += p.gross;
        else if (p.kind == PositionKind::Retour)
            report.retour += p.gross;
    }
    for (const PaymentSum& payment : payments) {
        if (!days.Contains(payment.Datum))
            continue;
        // The cash book's rows are no takings: they stand on lines of their own.
        if (payment.kind == PaymentRowKind::CashBookMovement) {
            report.cashBookMovements += payment.amount;
            continue;
        }
        if (payment.kind == PaymentRowKind::CountedDifference) {
            report.countedDifferences += payment.amount;
            continue;
        }
        // A payment kind that matches none of the three keys adds to no total.
        if (SameKey(payment.Zahlungsart, KindCash))
            report.cash += payment.amount;
        else if (SameKey(payment.Zahlungsart, KindMaestro))
            report.maestro += payment.amount;
        else if (SameKey(payment.Zahlungsart, KindCreditCard))
            report.creditCard += payment.amount;
    }
    return report;
}

GroupReport BuildGroupReport(const QStringList& groups, const std::vector<PositionSum>& positions, const CashRange& range)
{
    GroupReport report;
    QHash<QString, size_t> groupIndex;
    for (const QString& group : groups) {
        if (!groupIndex.contains(group))
            groupIndex.insert(group, report.groups.size());
        report.groups.push_back({group, Money(), Money()});
    }
    DayFilter days(range);
    for (const PositionSum& p : positions) {
        if (!days.Contains(p.Datum))
            continue;
        report.gross += p.gross;
        if (const auto found = groupIndex.constFind(p.ArtWG); found != groupIndex.cend()) {
            report.groups[*found].gross += p.gross;
            // The quantity is summed together with gross, but only for groups found in the table.
            report.groups[*found].quantity += p.quantity;
        }
    }
    return report;
}

OperatorReport BuildOperatorReport(const QStringList& users, const std::vector<OperatorSum>& heads, const CashRange& range)
{
    OperatorReport report;
    QHash<QString, size_t> userIndex;
    for (const QString& name : users) {
        if (!userIndex.contains(name))
            userIndex.insert(name, report.users.size());
        report.users.push_back({name, Money(), 0});
    }
    DayFilter days(range);
    for (const OperatorSum& head : heads) {
        if (!days.Contains(head.Datum))
            continue;
        report.gross += head.gross;
        if (const auto found = userIndex.constFind(head.Benutzer); found != userIndex.cend()) {
            report.users[*found].gross += head.gross;
            // Receipt counts are added the same way, only for users found in the table.
            report.users[*found].count += head.count;
        }
    }
    return report;
}

QString VatReportText(const Money& rate, const Money& net, int decimals)
{
    // The rate always has 2 decimals, whatever `decimals` is.
    return rate.ToText(2) + QStringLiteral("% Mwst von ") + net.ToText(decimals);
}

} // namespace vendrana::pos
