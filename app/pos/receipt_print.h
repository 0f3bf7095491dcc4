#pragma once
// The till receipt on the receipt printer named in the settings (the
// printing kit's named-printer road), laid out in fractions of the printable
// page so that it fits any roll width.
#include "app/pos/till_rules.h"
#include "app/shell/messages.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::pos {

// Everything a receipt shows, as texts ready to print.
struct ReceiptContent {
    QString fontFamily = QStringLiteral("Arial");
    QString logoPath;          // empty or a missing file: no logo
    QStringList headLines;     // Bonkopf1 (large) .. Bonkopf5
    QString date, time, number;
    bool printAddress = false;
    QStringList addressLines;  // empty lines are skipped
    struct Line {
        QString description, quantity, unitGross, discount, gross;
    };
    std::vector<Line> positions;
    QString currency, total;
    QString firstKind, firstAmount;
    QString secondKind, secondAmount; // empty: no second line
    std::vector<VatLine> vatLines;
    QString operatorName;
    QStringList footLines;     // Bonfusszeile1..3
};

// "kein Bondruck" or an empty name: the till prints no receipt.
inline const QString NoReceiptPrinter = QStringLiteral("kein Bondruck");
bool ReceiptPrinterChosen(const QString& printerName);

enum class [[nodiscard]] ReceiptPrintOutcome {
    Printed,
    PrinterMissing, // the queue could not be opened: nothing printed
    NotStarted,     // the document could not be started: nothing printed, no message
    Failed,         // the queue refused the finished job; `error` says why
};
ReceiptPrintOutcome PrintReceipt(const ReceiptContent& content, const QString& printerName, QString* error = nullptr);
// What the till says when the receipt printer `printerName` could not be
// opened: the printer named, or, for an empty name (the default printer),
// that none is set up and where the receipt printer is chosen.
MessageText ReceiptPrinterMissingText(const QString& printerName);

// The receipt's scale on the opened named printer, shared by every printout
// on the roll: W and H the printable page in device pixels, h(n) across in
// fractions of the 512 units of the page's width, v(n) down in units of
// 1/2104 of an A4 page's height (a roll has no fixed length, so the steps
// down do not follow its page length). Fonts keep their sizes on a roll of
// 80 mm or more and shrink in proportion on a narrower one.
struct ReceiptScale {
    double W = 0, H = 0;
    double dpi = 203;
    // The printer's own dots per inch: a logo's pixels are its dots (576
    // pixels are the 72 mm an 80 mm roll prints at 203 dots per inch),
    // however finely the page is laid out.
    double deviceDpi = 203;
    // A picture's pixels in page pixels.
    double Dots(double pixels) const { return deviceDpi > 0 ? pixels * dpi / deviceDpi : pixels; }
    double v(double n) const { return n * dpi * (297.0 / 25.4) / 2104.0; }
    double h(double n) const { return n * W / 512.0; }
    double L() const { return h(10); }
    double R() const { return W - h(10); }
    int c() const { return static_cast<int>(W) / 2; }
    // The size of a font of `points` design points on this roll.
    double Points(double points) const;
};
// The scale of the opened named printer (unit pixels).
ReceiptScale OpenedReceiptScale();
// The logo file (empty or missing: a null picture), narrowed to the page
// width in the printer's dots.
QImage LoadReceiptLogo(const QString& path, const ReceiptScale& scale);
// The head of every roll printout, from y = v(10): the logo centred, then
// `headLines` (the first in 16 points bold, the others in 12 points)
// centred, each wrapped to the roll's width when it is wider. Returns the y
// of the first head line, moved down by the rows that wrapped lines took,
// so that what the caller places relative to it comes below the head; the
// font stays 12 points.
double PrintReceiptHead(const ReceiptScale& scale, const QImage& logo, const QStringList& headLines,
                        const QString& fontFamily);
// A text whose right end is at x (its width taken as whole pixels).
void PrintReceiptTextRight(double x, double y, const QString& text);
// `text` in lines no wider than `width` in the current font: broken at
// blanks where one fits, else within a word; at least one line.
QStringList FitReceiptLines(const QString& text, double width);

} // namespace vendrana::pos
