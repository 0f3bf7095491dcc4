#include "app/documents/position_rules.h"

#include "app/documents/document_rules.h"

namespace vendrana::documents {

namespace {

// A typed figure written with `decimals` decimals, then read back: what the
// stored text says.
double Rounded(const QString& text, int decimals)
{
    return ReadDecimal(WriteDecimal(ReadDecimal(text), decimals));
}

QString RateText(const QString& typed)
{
    QString rate = typed.trimmed();
    rate.replace(QLatin1Char(','), QLatin1Char('.'));
    return rate;
}

} // namespace

PositionAmounts ComputePositionAmounts(const PositionFigures& in, int qtyDecimals, int amountDecimals,
                                       PriceEntry entry)
{
    PositionAmounts out;
    out.Menge = WriteDecimal(ReadDecimal(in.quantity), qtyDecimals);
    out.Preis = WriteDecimal(ReadDecimal(in.price), amountDecimals);
    out.Rabatt = WriteDecimal(ReadDecimal(in.discount1), 2);
    out.Rabatt2 = WriteDecimal(ReadDecimal(in.discount2), 2);
    out.Mwst = RateText(in.vatRate);

    const double p = entry == PriceEntry::Touch ? Rounded(in.price, 10) : ReadDecimal(out.Preis);
    const double q = ReadDecimal(out.Menge);
    const double r1 = ReadDecimal(out.Rabatt);
    const double r2 = ReadDecimal(out.Rabatt2);
    const double v = ReadDecimal(out.Mwst);
    const double net1 = p - p / 100.0 * r1;
    const double net2 = net1 - net1 / 100.0 * r2;
    const double total = net2 * q;
    out.Gesamt = WriteDecimal(total, amountDecimals);
    out.Mwst_Betrag = WriteDecimal(total / 100.0 * v, amountDecimals);
    out.Brutto = WriteDecimal(total + ReadDecimal(out.Mwst_Betrag), amountDecimals);
    return out;
}

std::pair<QString, QString> VatAndGrossOfNet(const QString& netTotal, const QString& vatRate, int amountDecimals)
{
    const double net = ReadDecimal(netTotal);
    const QString vat = WriteDecimal(net / 100.0 * ReadDecimal(vatRate), amountDecimals);
    return {vat, WriteDecimal(net + ReadDecimal(vat), amountDecimals)};
}

DocumentTotals SumPositionTotals(const std::vector<std::pair<QString, QString>>& gesamtAndBrutto, int amountDecimals)
{
    if (gesamtAndBrutto.empty())
        return {};
    double net = 0.0;
    double gross = 0.0;
    for (const auto& [gesamt, brutto] : gesamtAndBrutto) {
        net += ReadDecimal(gesamt);
        gross += ReadDecimal(brutto);
    }
    return {WriteDecimal(net, amountDecimals), WriteDecimal(gross, amountDecimals)};
}

QString CashLevelAfterRetotal(const QString& level, double cashPaid, const QString& inklusive, const QString& paymentKind,
                              int amountDecimals)
{
    const double k = ReadDecimal(level);
    if (paymentKind != QLatin1String(CashPaymentKind))
        return WriteDecimal(k, amountDecimals);
    return WriteDecimal(k - cashPaid + ReadDecimal(inklusive), amountDecimals);
}

std::optional<int> ParsePositionNumber(const QString& text, bool deliveryChargeAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 6)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n >= 1 && n < DeliveryChargePosNo)
        return n;
    if (n == DeliveryChargePosNo && deliveryChargeAllowed)
        return n;
    return std::nullopt;
}

QString SetComponentPosNo(int mainNo, int k)
{
    return QString::number(mainNo) + QLatin1Char('.') + QString::number(k);
}

bool IsSetComponentPosNo(const QString& posNr)
{
    return posNr.contains(QLatin1Char('.'));
}

int ComponentIndex(const QString& componentPosNr)
{
    const qsizetype dot = componentPosNr.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    return static_cast<int>(LeadingInteger(componentPosNr.mid(dot + 1)));
}

QString RenumberComponent(const QString& componentPosNr, int newMain)
{
    const qsizetype dot = componentPosNr.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return componentPosNr;
    return QString::number(newMain) + componentPosNr.mid(dot);
}

QString RescaleComponentQuantity(const QString& component, const QString& oldMain, const QString& newMain,
                                 int qtyDecimals)
{
    const double oldQ = ReadDecimal(oldMain);
    const double c = ReadDecimal(component);
    if (oldQ == 0.0)
        return WriteDecimal(c, qtyDecimals);
    return WriteDecimal(c / oldQ * ReadDecimal(newMain), qtyDecimals);
}

QString ComponentQuantity(const QString& perSet, const QString& mainQuantity, int qtyDecimals)
{
    return WriteDecimal(ReadDecimal(perSet) * ReadDecimal(mainQuantity), qtyDecimals);
}

QString ComponentSetMode(const QString& typ)
{
    return typ.isEmpty() ? QStringLiteral("SET1") : typ;
}

std::optional<double> BacklogQuantity(DocumentKind kind, const QString& auftragsNr, const QString& bestellmenge,
                                      const QString& newMenge)
{
    if (kind != DocumentKind::DeliveryNote && kind != DocumentKind::CashSale)
        return std::nullopt;
    if (auftragsNr.trimmed().isEmpty())
        return std::nullopt;
    const double d = ReadDecimal(bestellmenge) - ReadDecimal(newMenge);
    if (d <= 0.0)
        return std::nullopt;
    return d;
}

QString FirstAddressLine(const QString& address)
{
    const qsizetype end = address.indexOf(QLatin1Char('\n'));
    QString line = end < 0 ? address : address.left(end);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

QString PositionJournalText(DocumentKind kind, const QString& number, const QString& address, bool touch)
{
    const QString text = KindInfo(kind).ShortCode() + QLatin1Char(' ') + number;
    if (touch)
        return text;
    return text + QStringLiteral(" (") + FirstAddressLine(address) + QLatin1Char(')');
}

QString DeletedPositionJournalText(DocumentKind kind, const QString& number)
{
    return QStringLiteral("Storno ") + KindInfo(kind).ShortCode() + QLatin1Char(' ') + number;
}

DeliveryChargeAction DecideDeliveryCharge(const std::optional<DeliveryChargeListRow>& existing, const QString& charge)
{
    if (!existing)
        return DeliveryChargeAction::Add;
    return existing->price == charge ? DeliveryChargeAction::Keep : DeliveryChargeAction::AskToRestore;
}

DeliveryChargeValues DeliveryChargeRowValues(const std::optional<DeliveryChargeListRow>& existing,
                                             const QString& charge, const QString& vatRate, bool restore,
                                             int amountDecimals)
{
    DeliveryChargeValues v;
    v.Mwst = vatRate;
    if (!existing || restore) {
        v.Artikelbezeichnung = QString::fromUtf8(DeliveryChargeText);
        v.Menge = QStringLiteral("1");
        v.Preis = charge;
        v.Gesamt = charge;
    } else {
        v.Artikelbezeichnung = existing->text;
        v.Menge = existing->quantity;
        v.Preis = existing->price;
        v.Gesamt = existing->netTotal;
    }
    const auto [vat, gross] = VatAndGrossOfNet(v.Gesamt, vatRate, amountDecimals);
    v.Mwst_Betrag = vat;
    v.Brutto = gross;
    return v;
}

} // namespace vendrana::documents
