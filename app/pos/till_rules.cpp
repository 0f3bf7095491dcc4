#include "app/pos/till_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendrana::pos {

namespace {

constexpr float kSmallScreenDivisor = 1.3f;
constexpr int kDesignHeight = 768;

int DivideByScale(int value)
{
    return static_cast<int>(std::lround(static_cast<float>(value) / kSmallScreenDivisor));
}

QString OnlyDigits(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

qint64 Power10(int decimals)
{
    qint64 p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

} // namespace

int TouchScale::Px(int design) const
{
    return small ? DivideByScale(design) : design;
}

int TouchScale::FromBottom(int screenHeight, int c) const
{
    return screenHeight - Px(c);
}

TouchScale TouchScaleFor(int screenHeight)
{
    return TouchScale{screenHeight < kDesignHeight};
}

WindowRect TillWindowRect(int screenWidth, int screenHeight)
{
    if (screenHeight < kDesignHeight)
        return {0, 0, screenWidth - 20, screenHeight - 90};
    return {10, 10, screenWidth - 30, screenHeight - 120};
}

WindowRect KeySlotRect(int slot)
{
    return {120 * (slot / 9), 70 * (slot % 9), 120, 70};
}

QString ScaleTypedNumber(const QString& digitsText, int decimals)
{
    QString digits = OnlyDigits(digitsText);
    decimals = std::max(0, decimals);
    while (digits.size() < decimals + 1)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - decimals);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (decimals == 0)
        return whole;
    return whole + QLatin1Char('.') + digits.right(decimals);
}

int NextKeyPage(int offset, int count)
{
    offset += KeysPerPage;
    return offset >= count ? 0 : offset;
}

int PreviousKeyPage(int offset, int count)
{
    offset -= KeysPerPage;
    if (offset < 0)
        offset = ((count - 1) / KeysPerPage) * KeysPerPage;
    return std::max(0, offset);
}

int ColourValue(const QString& text)
{
    qint64 value = 0;
    for (QChar c : text.trimmed()) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
        if (value > 0xFFFFFF)
            return 0xFFFFFF;
    }
    return static_cast<int>(value);
}

int DefaultKeyBackColour()
{
    return 211 + 256 * 211 + 65536 * 211;
}

std::array<std::optional<KeyFace>, KeysPerPage> KeyFacesOfPage(const std::vector<KeyRow>& rows, int offset)
{
    std::array<std::optional<KeyFace>, KeysPerPage> faces;
    for (const KeyRow& row : rows) {
        bool ok = false;
        const qint64 number = row.Nummer.trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        const qint64 k = number - offset;
        if (k < 1 || k > KeysPerPage || faces[static_cast<size_t>(k - 1)])
            continue;
        KeyFace face;
        face.caption = row.Kurzbezeichnung;
        face.backColour = row.Farbe.isEmpty() ? DefaultKeyBackColour() : ColourValue(row.Farbe);
        face.textColour = row.Schriftfarbe.isEmpty() ? 0 : ColourValue(row.Schriftfarbe);
        faces[static_cast<size_t>(k - 1)] = face;
    }
    return faces;
}

qint64 ToMinorUnits(const QString& amount, int decimals)
{
    QString text = amount.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction) || whole.size() > 15)
        return 0;
    decimals = std::max(0, decimals);
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong();
    for (int i = 0; i < decimals; ++i)
        value = value * 10 + (i < fraction.size() ? fraction.at(i).unicode() - '0' : 0);
    if (fraction.size() > decimals && fraction.at(decimals).unicode() - '0' >= 5)
        ++value;
    return negative ? -value : value;
}

QString FromMinorUnits(qint64 minor, int decimals)
{
    decimals = std::max(0, decimals);
    const bool negative = minor < 0;
    const qint64 p = Power10(decimals);
    const qint64 magnitude = negative ? -minor : minor;
    QString text = QString::number(magnitude / p);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(magnitude % p).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

PaymentPlan PlanPayment(const QString& typedDigits, const QString& totalText, int decimals)
{
    PaymentPlan plan;
    plan.total = ToMinorUnits(totalText, decimals);
    const QString digits = OnlyDigits(typedDigits);
    plan.tendered = digits.isEmpty() ? plan.total : ToMinorUnits(ScaleTypedNumber(digits, decimals), decimals);
    if (plan.tendered > plan.total) {
        plan.settlement = Settlement::Change;
        plan.difference = plan.tendered - plan.total;
    } else if (plan.tendered < plan.total) {
        plan.settlement = Settlement::Rest;
        plan.difference = plan.total - plan.tendered;
    }
    return plan;
}

CashBooking BookingFor(const PaymentPlan& plan, const QString& firstKind, const QString& restKind)
{
    CashBooking booking;
    booking.firstKind = firstKind;
    booking.printedFirst = plan.tendered;
    booking.firstAmount = plan.tendered;
    switch (plan.settlement) {
    case Settlement::Exact:
        break;
    case Settlement::Change:
        booking.secondKind = ChangeText;
        booking.secondAmount = plan.difference;
        booking.firstAmount = plan.tendered - plan.difference;
        break;
    case Settlement::Rest:
        booking.secondKind = restKind;
        booking.secondAmount = plan.difference;
        booking.secondRow = !restKind.isEmpty();
        break;
    }
    if (firstKind == KindCash)
        booking.cash += booking.firstAmount;
    if (booking.secondRow && restKind == KindCash)
        booking.cash += booking.secondAmount;
    return booking;
}

qint64 VatRateKey(const QString& rate)
{
    return ToMinorUnits(rate, 2);
}

std::vector<VatLine> VatLines(const std::map<qint64, qint64>& netByRate, int decimals)
{
    std::vector<VatLine> lines;
    for (const auto& [key, net] : netByRate) {
        if (net == 0)
            continue;
        // VAT = net x rate / 100, rounded half away from zero in minor units.
        const long double exact = static_cast<long double>(net) * static_cast<long double>(key) / 10000.0L;
        const qint64 vat = static_cast<qint64>(std::llround(exact));
        lines.push_back({FromMinorUnits(key, 2) + QStringLiteral(" %"), FromMinorUnits(net, decimals),
                         FromMinorUnits(vat, decimals)});
    }
    return lines;
}

QString ReceiptDescription(const QString& description)
{
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.left(30);
}

QString ReceiptDiscount(const QString& discount)
{
    if (ToMinorUnits(discount, 4) <= 0)
        return {};
    return QLatin1Char('-') + discount.trimmed() + QLatin1Char('%');
}

QString ReceiptGrossPrice(const QString& netPrice, const QString& vatRate, int decimals)
{
    // In hundredths of a percent and minor units of one decimal more, then rounded once.
    const qint64 net = ToMinorUnits(netPrice, decimals + 2);
    const qint64 rate = VatRateKey(vatRate);
    const long double gross = static_cast<long double>(net) * static_cast<long double>(rate + 10000) / 10000.0L / 100.0L;
    return FromMinorUnits(static_cast<qint64>(std::llround(gross)), decimals);
}

QString TouchAddressBlock(const QString& name1, const QString& name2, const QString& street,
                          const QString& country, const QString& zip, const QString& city)
{
    const QString crlf = QStringLiteral("\r\n");
    return name1 + crlf + name2 + crlf + street + crlf + country + QLatin1Char('-') + zip + QLatin1Char(' ') + city;
}

bool HasTillRight(const QString& rightsText)
{
    return rightsText.size() >= 8 && rightsText.at(7) == QLatin1Char('1');
}

} // namespace vendrana::pos
