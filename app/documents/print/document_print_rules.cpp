#include "app/documents/print/document_print_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents::print {

QStringList SplitTextLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            // A pair of different break characters is one break.
            if (i + 1 < text.size()) {
                const QChar next = text.at(i + 1);
                if ((next == QLatin1Char('\r') || next == QLatin1Char('\n')) && next != c)
                    ++i;
            }
        } else {
            current += c;
        }
    }
    lines << current;
    return lines;
}

QString PrintedPositionNumber(const QString& posNr)
{
    const QString trimmed = posNr.trimmed();
    const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return trimmed.rightJustified(3, QLatin1Char(' '));
    return trimmed.left(dot).rightJustified(3, QLatin1Char(' ')) + trimmed.mid(dot);
}

namespace {
long long WholePosNr(const QString& posNr)
{
    const QString t = posNr.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    bool ok = false;
    const long long v = (dot < 0 ? t : t.left(dot)).toLongLong(&ok);
    return ok ? v : 0;
}
}  // namespace

void SortPositions(std::vector<PrintedPosition>& positions)
{
    std::stable_sort(positions.begin(), positions.end(),
                     [](const PrintedPosition& a, const PrintedPosition& b) {
                         return WholePosNr(a.PosNr) < WholePosNr(b.PosNr);
                     });
}

double StoredAmount(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

int VatRateKey(const QString& rate)
{
    return static_cast<int>(std::llround(StoredAmount(rate) * 100.0));
}

double RoundAmount(double value, int decimals)
{
    const double f = std::pow(10.0, std::clamp(decimals, 0, 6));
    // A small nudge keeps 0.125 stored as 0.12499999 from rounding down.
    const double scaled = value * f;
    return std::round(scaled + (scaled >= 0 ? 1e-9 : -1e-9)) / f;
}

DocumentTotals ComputeTotals(const std::map<int, double>& netByRate, int decimals,
                             const QString& storedGross)
{
    DocumentTotals t;
    double vatSum = 0;
    for (const auto& [key, base] : netByRate) {
        t.net += base;
        if (base == 0)
            continue;
        VatLine line;
        line.rateKey = key;
        line.base = base;
        line.vat = RoundAmount(base * key / 10000.0, decimals);
        vatSum += line.vat;
        t.vatLines.push_back(line);
    }
    t.net = RoundAmount(t.net, decimals);
    t.gross = storedGross.trimmed().isEmpty() ? RoundAmount(t.net + vatSum, decimals)
                                              : StoredAmount(storedGross);
    return t;
}

bool RowNeedsPageBreak(int cursorY, int rowHeight, int limitY, bool atPageTop)
{
    return !atPageTop && cursorY + rowHeight >= limitY;
}

QString AmountText(double value, int decimals)
{
    const int d = std::clamp(decimals, 0, 6);
    double r = RoundAmount(value, d);
    if (r == 0)
        r = 0;  // no "-0.00"
    return QString::number(r, 'f', d);
}

LogoSize ScaleLogo(int ownWidth, int ownHeight, int pageWidth, int pageHeight, int zoom)
{
    constexpr int kLimit = 8192;
    LogoSize size;
    const int percent = zoom > 0 ? std::clamp(zoom, 25, 400) : 100;
    const double w = std::round(double(ownWidth) * pageWidth / 2479.0 * percent / 100.0);
    const double h = std::round(double(ownHeight) * pageHeight / 3508.0 * percent / 100.0);
    size.tooLarge = ownWidth >= kLimit || ownHeight >= kLimit || w >= kLimit || h >= kLimit;
    if (!size.tooLarge) {
        size.width = static_cast<int>(w);
        size.height = static_cast<int>(h);
    }
    return size;
}

}  // namespace vendrana::documents::print
