/*
 * Works out what an invoice still owes and judges payments and discounts against it. Every amount
 * is rounded half away from zero to a place count clamped to 0..9. The text overload reads stored
 * amounts through Stored and sums the "|"-joined discount texts from DiscountsGrantedSql, then
 * passes them to the Money overload. SettlePayment relies on IsSettledRest.
 */
#include "app/base/open_amount.h"

#include <QStringList>
#include <algorithm>

namespace vendrana {

using platform::Money;

namespace {

// Unreadable text gives a default Money, counted as 0 in every sum here.
Money Stored(const QString& text)
{
    const Money value = Money::ReadStored(text);
    return value.IsValid() ? value : Money();
}

} // namespace

Money InvoiceOpenAmount(const Money& total, const Money& paid, const Money& discounts, int decimals)
{
    return (total - paid - discounts).Round(std::clamp(decimals, 0, 9), platform::Rounding::HalfAwayFromZero);
}

Money InvoiceOpenAmount(const QString& total, const QString& paid, const QString& discountTexts, int decimals)
{
    return InvoiceOpenAmount(Stored(total), Stored(paid), DiscountsGranted(discountTexts), decimals);
}

bool IsSettledRest(const Money& rest, int decimals)
{
    return rest.Round(std::clamp(decimals, 0, 9), platform::Rounding::HalfAwayFromZero).IsZero();
}

bool IsOverSettled(const Money& total, const Money& rest, int decimals)
{
    const Money r = rest.Round(std::clamp(decimals, 0, 9), platform::Rounding::HalfAwayFromZero);
    if (r.IsZero())
        return false;
    // Example: total 100 with rest -3 is over-settled, and so is a credit note of -50 with rest 3.
    return total.Sign() < 0 ? r.Sign() > 0 : r.Sign() < 0;
}

bool PaysAgainstOpen(const Money& payment, const Money& open, int decimals)
{
    const int places = std::clamp(decimals, 0, 9);
    constexpr auto halfAway = platform::Rounding::HalfAwayFromZero;
    const int paid = payment.Round(places, halfAway).Sign();
    const int owed = open.Round(places, halfAway).Sign();
    return paid != 0 && owed != 0 && paid != owed;
}

bool DiscountBeyondOpen(const Money& discount, const Money& open, int decimals)
{
    const int places = std::clamp(decimals, 0, 9);
    constexpr auto halfAway = platform::Rounding::HalfAwayFromZero;
    const Money d = discount.Round(places, halfAway);
    const Money o = open.Round(places, halfAway);
    // Sizes are compared, so a credit note's negative discount and open amount are judged the same
    // way as an invoice's.
    const Money dAbs = d.Sign() < 0 ? -d : d;
    const Money oAbs = o.Sign() < 0 ? -o : o;
    return dAbs > oAbs;
}

PaymentSettlement SettlePayment(const Money& open, const Money& payment, const Money& discount,
                                int decimals)
{
    const int places = std::clamp(decimals, 0, 9);
    constexpr auto halfAway = platform::Rounding::HalfAwayFromZero;
    PaymentSettlement s;
    s.discount = discount.Round(places, halfAway);
    // Example: open 100, payment 97, discount 3 gives rest 0, settled, discount kept. A payment of
    // 90 gives rest 7, not settled, so the discount is folded back: rest 10, discount 0.
    s.rest = (open - payment.Round(places, halfAway) - s.discount).Round(places, halfAway);
    s.settled = IsSettledRest(s.rest, places);
    if (!s.settled) {
        s.rest += s.discount;
        s.discount = Money();
    }
    return s;
}

QString DiscountsGrantedSql(const QString& invoiceNumberColumn)
{
    // %1 is pasted into the SQL as it stands, so it must be a qualified column expression.
    return QStringLiteral("(SELECT group_concat(Skonto, '|') FROM Zahlungseingang WHERE RechnungNr = %1)")
        .arg(invoiceNumberColumn);
}

Money DiscountsGranted(const QString& discountTexts)
{
    Money sum;
    // Without discount rows the column is NULL or empty, and the sum stays 0.
    if (discountTexts.isEmpty())
        return sum;
    for (const QString& text : discountTexts.split(QLatin1Char('|')))
        sum += Stored(text);
    return sum;
}

} // namespace vendrana
