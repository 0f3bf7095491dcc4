/*
 * Implements the printer-free rules of the document print. SplitTextLines and BreakLineToWidth
 * turn stored texts into printed lines, PrintedPositionNumber and SortPositions label and order
 * the positions, VatRateKey and ComputeTotals build the VAT block from per-rate sums, and
 * ScaleLogo sizes the logo. Each function works only on its arguments and the measure callback it
 * is given, so they need no call order.
 */
#include "app/documents/print/document_print_rules.h"

#include <algorithm>
#include <cmath>

namespace vendrana::documents::print {

QStringList BreakLineToWidth(const QString& line, int width, const std::function<int(const QString&)>& measure)
{
    // A width of zero or below turns breaking off, and a line that already fits comes back
    // unchanged.
    if (width <= 0 || measure(line) <= width)
        return {line};
    QStringList out;
    QString current;
    // Splitting at single blanks turns a run of blanks into empty words; `word` is a copy so the
    // loop below can cut pieces off its front.
    for (QString word : line.split(QLatin1Char(' '))) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (measure(candidate) <= width) {
            current = candidate;
            continue;
        }
        if (!current.isEmpty())
            out << current;
        // A word wider than the line: as many characters as fit, at least one.
        while (word.size() > 1 && measure(word) > width) {
            qsizetype fit = 1;
            while (fit + 1 < word.size() && measure(word.left(fit + 1)) <= width)
                ++fit;
            out << word.left(fit);
            word = word.mid(fit);
        }
        current = word;
    }
    // Guarantees at least one line is returned.
    if (!current.isEmpty() || out.isEmpty())
        out << current;
    return out;
}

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
                // "\r\n" and "\n\r" are one break, but "\n\n" is two breaks with an empty line
                // between them.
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
    // "2.1" gives "  2" plus ".1", i.e. "  2.1"; "12" gives " 12".
    return trimmed.left(dot).rightJustified(3, QLatin1Char(' ')) + trimmed.mid(dot);
}

namespace {
long long WholePosNr(const QString& posNr)
{
    const QString t = posNr.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    bool ok = false;
    const long long v = (dot < 0 ? t : t.left(dot)).toLongLong(&ok);
    // A number that does not parse counts as 0, so such a row sorts before every numbered
    // position.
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

int VatRateKey(const QString& rate)
{
    // A rate that cannot be converted gets key 0.
    return static_cast<int>(
        (platform::Money::ReadStored(rate) * 100).ToMinorUnits(0, platform::Rounding::HalfAwayFromZero).value_or(0));
}

DocumentTotals ComputeTotals(const std::map<int, RateSums>& byRate, int decimals)
{
    DocumentTotals t;
    const int d = std::clamp(decimals, 0, 6);
    for (const auto& [key, sums] : byRate) {
        t.net += sums.net;
        t.gross += sums.net + sums.vat;
        // Zero rates still add to net and gross (adding nothing) but print no line.
        if (sums.net.IsZero() && sums.vat.IsZero())
            continue;
        t.vatLines.push_back({key, sums.net, sums.vat});
    }
    // Stored figures carry no more decimals than the setting; a database
    // written with more prints them rounded, and the gross is the sum of
    // what the lines print.
    t.net = t.net.Round(d, platform::Rounding::HalfAwayFromZero);
    platform::Money printedVat;
    for (VatLine& line : t.vatLines) {
        line.vat = line.vat.Round(d, platform::Rounding::HalfAwayFromZero);
        printedVat += line.vat;
    }
    // The gross is rebuilt from the rounded figures. With 2 decimals, net 10.004 becomes 10.00 and
    // VAT 1.905 becomes 1.91, giving a gross of 11.91.
    t.gross = t.net + printedVat;
    return t;
}

bool RowNeedsPageBreak(int cursorY, int rowHeight, int limitY, bool atPageTop)
{
    // A row ending exactly on the limit also breaks.
    return !atPageTop && cursorY + rowHeight >= limitY;
}

QString AmountText(const platform::Money& value, int decimals)
{
    return value.ToText(std::clamp(decimals, 0, 6));
}

LogoSize ScaleLogo(int ownWidth, int ownHeight, int pageWidth, int pageHeight, int zoom)
{
    constexpr int kLimit = 8192;
    LogoSize size;
    const int percent = zoom > 0 ? std::clamp(zoom, 25, 400) : 100;
    // A 600-pixel-wide logo on a page 4958 printer pixels wide at 100 % prints 600 * 4958 / 2479 =
    // 1200 pixels wide.
    const double w = std::round(double(ownWidth) * pageWidth / 2479.0 * percent / 100.0);
    const double h = std::round(double(ownHeight) * pageHeight / 3508.0 * percent / 100.0);
    // Checked on the picture's own size, before any zoom.
    size.tooLarge = ownWidth >= kLimit || ownHeight >= kLimit;
    if (size.tooLarge)
        return size;
    size.unscaled = w >= kLimit || h >= kLimit;
    size.width = size.unscaled ? ownWidth : static_cast<int>(w);
    size.height = size.unscaled ? ownHeight : static_cast<int>(h);
    return size;
}

}  // namespace vendrana::documents::print
