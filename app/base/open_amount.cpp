#include "app/base/open_amount.h"

#include <QStringList>
#include <algorithm>

namespace vendrana {

using platform::Money;

namespace {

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

QString DiscountsGrantedSql(const QString& invoiceNumberColumn)
{
    return QStringLiteral("(SELECT group_concat(Skonto, '|') FROM Zahlungseingang WHERE RechnungNr = %1)")
        .arg(invoiceNumberColumn);
}

Money DiscountsGranted(const QString& discountTexts)
{
    Money sum;
    if (discountTexts.isEmpty())
        return sum;
    for (const QString& text : discountTexts.split(QLatin1Char('|')))
        sum += Stored(text);
    return sum;
}

} // namespace vendrana
