#include "app/documents/document_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents {

double ReadDecimal(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString WriteDecimal(double value, int decimals)
{
    QString text = QString::number(value, 'f', std::max(0, decimals));
    // "-0.00" is shown as "0.00".
    if (text.startsWith(QLatin1Char('-')) && text.mid(1).remove(QLatin1Char('0')).remove(QLatin1Char('.')).isEmpty())
        text.remove(0, 1);
    return text;
}

QString GrossFromNet(const QString& net, const QString& vatRate, int decimals)
{
    const double n = ReadDecimal(net);
    return WriteDecimal(n + n / 100.0 * ReadDecimal(vatRate), decimals);
}

QString NetFromGross(const QString& gross, const QString& vatRate, int decimals)
{
    const double g = ReadDecimal(gross);
    const double vat = ReadDecimal(vatRate);
    if (vat + 100.0 == 0.0)
        return WriteDecimal(g, decimals);
    return WriteDecimal(g - g / (vat + 100.0) * vat, decimals);
}

QString PositionNetTotal(const QString& price, const QString& quantity, const QString& discount1,
                         const QString& discount2, int decimals)
{
    const double p = ReadDecimal(price);
    const double net1 = p - p / 100.0 * ReadDecimal(discount1);
    const double net2 = net1 - net1 / 100.0 * ReadDecimal(discount2);
    return WriteDecimal(net2 * ReadDecimal(quantity), decimals);
}

qint64 LeadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && end < 18 && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

int NextPositionNumber(int current, const QStringList& storedPosNrs)
{
    constexpr int kDeliveryCharge = 9999;
    int highest = current > 0 && current < kDeliveryCharge ? current : 0;
    for (const QString& posNr : storedPosNrs) {
        const qint64 p = LeadingInteger(posNr);
        if (p < kDeliveryCharge && p > highest)
            highest = static_cast<int>(p);
    }
    return highest + 1;
}

bool IsManualNumbering(const QString& counter)
{
    return counter == QLatin1String(ManualNumbering);
}

NumberDecision DecideDocumentNumber(const QString& typed, const QString& windowCounter, const QString& storedCounter)
{
    NumberDecision d;
    const bool manual = IsManualNumbering(windowCounter) || IsManualNumbering(storedCounter);
    const QString number = typed.trimmed();
    if (IsManualNumbering(windowCounter) || !number.isEmpty()) {
        d.number = number;
    } else {
        d.number = QString::number(LeadingInteger(storedCounter) + 1);
    }
    if (d.number.isEmpty())
        return d;
    d.outcome = NumberDecision::Outcome::Number;
    d.writeCounter = !manual;
    return d;
}

std::optional<QString> BillingRedirect(const QString& current, const QString& billTo, const QStringList& visited)
{
    const QString target = billTo.trimmed().toUpper();
    if (target.isEmpty() || target.compare(current.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    for (const QString& seen : visited)
        if (seen.compare(target, Qt::CaseInsensitive) == 0)
            return std::nullopt;
    return target;
}

QString PartnerAddressBlock(const QString& name1, const QString& name2, const QString& street,
                            const QString& country, const QString& zip, const QString& city)
{
    const QString crlf = QStringLiteral("\r\n");
    return name1 + crlf + name2 + crlf + street + crlf + country + QLatin1Char('-') + zip + QLatin1Char(' ') + city;
}

} // namespace vendrana::documents
