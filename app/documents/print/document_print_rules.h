#pragma once
// Rules of the document print that need no printer: splitting texts into
// lines, the printed position number, the order of the positions, the sums
// per VAT rate with their rounding, and where a page has to break.
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace vendrana::documents::print {

// One position as the print uses it (the stored row's texts).
struct PrintedPosition {
    QString PosNr, ArtNr, Menge, Preis, Rabatt, Rabatt2, Gesamt, ME, Bestellmenge, Setartikel,
        EAN, Mwst, SN;
    QStringList TextLines;   // Artikelbezeichnung split at its line breaks
    QString Picture;         // file of the article picture ("" = none)
    bool IsComponent() const { return PosNr.contains(QLatin1Char('.')); }
};

// Splits a stored text at its line breaks ("\r\n", "\n\r", "\n" or "\r").
// An empty text is one empty line; a text ending in a break has an empty
// last line. No wrapping.
QStringList SplitTextLines(const QString& text);

// One printed line broken into lines no wider than `width` as `measure`
// measures them: at blanks where it is too wide, and a word wider than the
// line at the edge, so that nothing prints past it. A line that fits stays
// as it is.
QStringList BreakLineToWidth(const QString& line, int width, const std::function<int(const QString&)>& measure);

// The position number as printed: whole, right-aligned in at least three
// characters; a component "2.1" pads its main number ("  2.1").
QString PrintedPositionNumber(const QString& posNr);

// Sorts by the whole-number value of PosNr, stable (components stay behind
// their main row, the delivery charge 9999 comes last).
void SortPositions(std::vector<PrintedPosition>& positions);

// Key of a VAT rate: the rate in per cent times 100, rounded half away from
// zero (20 % -> 2000, "7,7" -> 770).
int VatRateKey(const QString& rate);

// The stored figures of one VAT rate: the sums of the positions' Gesamt
// and Mwst_Betrag as stored.
struct RateSums {
    platform::Money net;
    platform::Money vat;
};

// The totals block of a priced document.
struct VatLine {
    int rateKey = 0;          // rate x 100
    platform::Money base;     // net sum of the rate
    platform::Money vat;      // VAT sum of the rate
};
struct DocumentTotals {
    platform::Money net;
    std::vector<VatLine> vatLines;  // ascending rates
    platform::Money gross;          // printed gross
};

// The lines print what the positions store: the net is the sum of their
// Gesamt, each rate's VAT the sum of their Mwst_Betrag (each already
// rounded), the gross the net plus the VAT lines. That is the sum of the
// positions' Brutto, which is what the head's Inklusive and the open item
// hold, so the printed lines, the gross and the open item agree to the
// cent. A rate with neither net nor VAT prints no line.
DocumentTotals ComputeTotals(const std::map<int, RateSums>& byRate, int decimals);

// True when a row of `rowHeight` starting at `cursorY` does not fit above
// `limitY` and the page must break first. A row at the top of a fresh page
// always fits (`atPageTop`), however high it is.
bool RowNeedsPageBreak(int cursorY, int rowHeight, int limitY, bool atPageTop);

// Amount text: "." as decimal point, no grouping, "-" when negative,
// rounded half away from zero.
QString AmountText(const platform::Money& value, int decimals);

// The printed size of the company logo in printer pixels: its own pixels
// taken at 300 to the inch (A4 is 2479 x 3508 of them) on a page of
// `pageWidth` x `pageHeight`, times `zoom` per cent. An unset zoom (0 or
// below, a setting never saved) means 100 %; a set one is held to 25..400.
// When the zoomed size would reach 8192 printer pixels on either side the
// zoom is not applied (`unscaled`): the logo prints at its own size, one
// printer pixel per picture pixel. `tooLarge` when the picture itself is
// that large: it is not decoded and not printed.
struct LogoSize {
    int width = 0;
    int height = 0;
    bool unscaled = false;
    bool tooLarge = false;
};
LogoSize ScaleLogo(int ownWidth, int ownHeight, int pageWidth, int pageHeight, int zoom);

}  // namespace vendrana::documents::print
