/*
 * Pure helpers of the document windows with no shared state: price conversions read stored money
 * texts through Money, compute exactly and render with the caller's decimals. Validators return a
 * German message or nullopt. The numbering helpers turn counters and stored texts into the next
 * number.
 */
#include "app/documents/document_rules.h"
#include "app/base/keys.h"

#include "platform/text/money.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents {

namespace {
using platform::Money;
using platform::Rounding;
} // namespace

QString GrossFromNet(const QString& net, const QString& vatRate, int decimals)
{
    const Money n = Money::ReadStored(net);
    return (n + n.Percent(Money::ReadStored(vatRate))).ToText(decimals);
}

QString NetFromGross(const QString& gross, const QString& vatRate, int decimals)
{
    const Money g = Money::ReadStored(gross);
    // A VAT rate of -100 makes the divisor zero; the gross is then returned unchanged instead of
    // dividing by zero.
    const Money divisor = Money::ReadStored(vatRate) + Money::FromInteger(100);
    if (divisor.IsZero())
        return g.ToText(decimals);
    // Multiplying before dividing keeps the exact value: gross 119 at VAT 19 gives 119 x 100 / 119
    // = 100.
    return (g * Money::FromInteger(100) / divisor).ToText(decimals);
}

QString PositionNetTotal(const QString& price, const QString& quantity, const QString& discount1,
                         const QString& discount2, int decimals)
{
    const Money p = Money::ReadStored(price);
    // The second discount applies to the already reduced price, not the list price: price 100,
    // discounts 10 and 5, quantity 2 gives 90, then 85.5, then 171.
    const Money net1 = p - p.Percent(Money::ReadStored(discount1));
    const Money net2 = net1 - net1.Percent(Money::ReadStored(discount2));
    return (net2 * Money::ReadStored(quantity)).ToText(decimals);
}

std::optional<QString> TypedNumberError(const QString& text, const QString& fieldName, bool grouped)
{
    // A blank field is no error, so optional fields may stay empty.
    if (text.trimmed().isEmpty() || Money::Parse(text, grouped))
        return std::nullopt;
    return QStringLiteral("Im Feld \"") + fieldName + QStringLiteral("\" steht keine gültige Zahl: \"") + text.trimmed()
        + QStringLiteral("\". Erlaubt sind Ziffern mit Komma oder Punkt, höchstens zwölf Stellen vor dem Komma.");
}

std::optional<QString> NegativePurchasePriceError(const QString& text)
{
    const std::optional<Money> price = Money::Parse(text.trimmed());
    // Unparseable text also yields nullopt, so the same text never gets two messages.
    if (!price || price->Sign() >= 0)
        return std::nullopt;
    return QStringLiteral("Im Feld \"Einkaufspreis\" steht ein negativer Betrag: \"") + text.trimmed()
           + QStringLiteral("\". Ein Einkaufspreis kann nicht kleiner als 0 sein.");
}

int NextPositionNumber(int current, const QStringList& storedPosNrs)
{
    constexpr int kDeliveryCharge = 9999;
    // A current number outside 1..9998 is ignored. Example: current 9999 and stored "3.1", "9999",
    // "7" give 3 and 7 (9999 skipped), so the result is 8.
    int highest = current > 0 && current < kDeliveryCharge ? current : 0;
    for (const QString& posNr : storedPosNrs) {
        const qint64 p = LeadingInteger(posNr);
        if (p < kDeliveryCharge && p > highest)
            highest = static_cast<int>(p);
    }
    return highest + 1;
}

NumberDecision DecideDocumentNumber(const QString& typed, const QString& windowCounter, const QString& storedCounter,
                                    qint64 highestIssued)
{
    NumberDecision d;
    // Manual at opening or at saving suppresses the counter write. Only the window's counter and
    // the typed field choose where the number comes from.
    const bool manual = IsManualNumbering(windowCounter) || IsManualNumbering(storedCounter);
    const QString number = typed.trimmed();
    if (IsManualNumbering(windowCounter) || !number.isEmpty()) {
        d.number = number;
    } else {
        d.number = QString::number(NextCounterNumber(storedCounter, highestIssued));
    }
    // Only manual numbering with an empty field gets here empty, because QString::number never is.
    // The decision then stays NoNumber and writes nothing.
    if (d.number.isEmpty())
        return d;
    d.outcome = NumberDecision::Outcome::Number;
    d.writeCounter = !manual;
    return d;
}

std::optional<QString> BillingRedirect(const QString& current, const QString& billTo, const QStringList& visited)
{
    const QString target = UpperKey(billTo);
    // UpperKey normalises the key before comparing. A customer billed to itself ends the chain.
    if (target.isEmpty() || SameKey(target, current))
        return std::nullopt;
    // Stops cycles such as A to B to A. Each earlier partner of the chain is compared with the
    // target.
    for (const QString& seen : visited)
        if (SameKey(seen, target))
            return std::nullopt;
    return target;
}

QString PartnerAddressBlock(const QString& name1, const QString& name2, const QString& street,
                            const QString& country, const QString& zip, const QString& city)
{
    const QString crlf = QStringLiteral("\r\n");
    // Parts are joined untrimmed, so an empty Name2 still leaves its CR LF and the block keeps
    // four lines.
    return name1 + crlf + name2 + crlf + street + crlf + country + QLatin1Char('-') + zip + QLatin1Char(' ') + city;
}

} // namespace vendrana::documents
