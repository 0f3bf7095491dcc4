#include "app/pos/receipt_print.h"

#include "platform/print/print.h"
#include "platform/ui/picture_files.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace vendrana::pos {

namespace print = platform::print;

namespace {

using Page = ReceiptScale;

// Room between two texts of one line.
constexpr double kReceiptGapPixels = 4;

// A text of a line: left-aligned from x, or right-aligned ending at x.
struct Cell {
    QString text;
    double x = 0;
    bool rightAligned = false;
};

class Layout {
public:
    explicit Layout(const Page& page) : page_(page), L_(page.L()), R_(page.R()),
        q_(static_cast<int>(page.W) / 4), c_(static_cast<int>(page.W) / 2) {}

    void Step(double n) { y_ = std::lround(y_ + page_.v(n)); }
    double y() const { return y_; }
    void SetY(double y) { y_ = y; }
    double L() const { return L_; }
    double R() const { return R_; }
    int q() const { return q_; }
    int c() const { return c_; }

    static void Left(double x, double y, const QString& text) { print::NamedPrinterText(x, y, text); }
    static void Right(double x, double y, const QString& text) { PrintReceiptTextRight(x, y, text); }
    void Centred(double y, const QString& text) const
    {
        print::NamedPrinterText(c_ - static_cast<int>(print::NamedPrinterTextWidth(text)) / 2.0, y, text);
    }
    // A centred text from y in as many rows as the roll needs, each row
    // `rowStep` units below the last. Returns the units its further rows take.
    double CentredLines(double y, const QString& text, double rowStep) const
    {
        const QStringList rows = FitReceiptLines(text, R_ - L_);
        for (qsizetype i = 0; i < rows.size(); ++i)
            Centred(y + page_.v(rowStep * static_cast<double>(i)), rows[i]);
        return rowStep * static_cast<double>(rows.size() - 1);
    }
    // A new page when the next line does not fit any more.
    void Room(double n)
    {
        if (y_ + page_.v(n) > page_.H && y_ > 0) {
            // A printer that fails a page fails the job, and its end reports that.
            (void)print::NamedPrinterPageBreak();
            y_ = 0;
        }
    }
    // A line of cells at their places when they fit the roll side by side;
    // on a roll too narrow for that, the first cell on its own line from the
    // left margin and every other one right-aligned on a line of its own, so
    // that nothing is cut off or printed over. Ends with y on the line's last row.
    void Line(const std::vector<Cell>& cells)
    {
        double end = L_ - kReceiptGapPixels;
        bool fits = true;
        for (const Cell& cell : cells) {
            if (cell.text.isEmpty())
                continue;
            const double width = static_cast<int>(print::NamedPrinterTextWidth(cell.text));
            const double from = cell.rightAligned ? cell.x - width : cell.x;
            fits = fits && from >= end + kReceiptGapPixels && from + width <= R_ + 0.5;
            end = from + width;
        }
        if (fits) {
            for (const Cell& cell : cells)
                if (!cell.text.isEmpty())
                    (cell.rightAligned ? Right : Left)(cell.x, y_, cell.text);
            return;
        }
        bool first = true;
        for (const Cell& cell : cells) {
            if (cell.text.isEmpty())
                continue;
            if (!first) {
                Step(30);
                Room(30);
            }
            if (first)
                Text(cell.text);
            else
                Right(R_, y_, cell.text);
            first = false;
        }
    }
    // A text from the left margin, in as many lines as the roll needs.
    void Text(const QString& text)
    {
        const QStringList lines = FitReceiptLines(text, R_ - L_);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                Step(30);
                Room(30);
            }
            Left(L_, y_, lines[i]);
        }
    }

private:
    Page page_;
    double L_, R_;
    int q_, c_;
    double y_ = 0;
};

} // namespace

double ReceiptScale::Points(double points) const
{
    const double widthMm = dpi > 0 ? W / dpi * 25.4 : 80.0;
    return widthMm >= 80.0 ? points : points * widthMm / 80.0;
}

ReceiptScale OpenedReceiptScale()
{
    print::SetNamedPrinterUnit(print::UnitPixels);
    ReceiptScale scale;
    scale.W = print::NamedPrinterMetric(print::MetricPageWidth);
    scale.H = print::NamedPrinterMetric(print::MetricPageHeight);
    const double dpi = print::NamedPrinterMetric(print::MetricResolutionY);
    if (dpi > 0)
        scale.dpi = dpi;
    const double deviceDpi = print::NamedPrinterMetric(print::MetricDeviceResolution);
    scale.deviceDpi = deviceDpi > 0 ? deviceDpi : scale.dpi;
    return scale;
}

QImage LoadReceiptLogo(const QString& path, const ReceiptScale& scale)
{
    const double pageWidth = scale.deviceDpi > 0 ? scale.W * scale.deviceDpi / scale.dpi : scale.W;
    QImage logo = platform::ui::ReadPictureFile(path);
    if (logo.isNull())
        return {};
    if (logo.width() > pageWidth)
        logo = logo.scaled(static_cast<int>(pageWidth), static_cast<int>(std::lround(logo.height() * pageWidth / logo.width())),
                           Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return logo;
}

double PrintReceiptHead(const ReceiptScale& scale, const QImage& logo, const QStringList& headLines,
                        const QString& fontFamily)
{
    Layout at(scale);
    at.SetY(std::lround(scale.v(10)));
    if (!logo.isNull()) {
        const double width = scale.Dots(logo.width());
        const double height = scale.Dots(logo.height());
        print::NamedPrinterPicture(logo, std::lround(at.c() - width / 2), at.y(), std::lround(width), std::lround(height));
        at.SetY(at.y() + std::lround(height));
    }
    at.Step(30);
    const double y0 = at.y();
    // A line wider than the roll is wrapped like the body; the lines below
    // it, and what the caller prints below the head, move down by its rows.
    double below = 0;
    print::SetNamedPrinterFont(fontFamily, scale.Points(16), print::FontBold);
    below += at.CentredLines(y0, headLines.value(0), 40);
    print::SetNamedPrinterFont(fontFamily, scale.Points(12));
    for (int i = 1; i < 5; ++i)
        below += at.CentredLines(y0 + scale.v(10 + 30 * i + below), headLines.value(i), 30);
    return y0 + scale.v(below);
}

void PrintReceiptTextRight(double x, double y, const QString& text)
{
    print::NamedPrinterText(x - static_cast<int>(print::NamedPrinterTextWidth(text)), y, text);
}

QStringList FitReceiptLines(const QString& text, double width)
{
    QStringList lines;
    QString rest = text;
    auto fits = [width](const QString& piece) { return static_cast<int>(print::NamedPrinterTextWidth(piece)) <= width; };
    while (!rest.isEmpty() && !fits(rest)) {
        // The longest start that fits, at least one character.
        qsizetype n = 1;
        while (n < rest.size() && fits(rest.left(n + 1)))
            ++n;
        const qsizetype blank = rest.left(n + 1).lastIndexOf(QLatin1Char(' '));
        const qsizetype cut = blank > 0 ? blank : n;
        lines << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    if (!rest.isEmpty() || lines.isEmpty())
        lines << rest;
    return lines;
}

bool ReceiptPrinterChosen(const QString& printerName)
{
    return !printerName.trimmed().isEmpty() && printerName != NoReceiptPrinter;
}

MessageText ReceiptPrinterMissingText(const QString& printerName)
{
    if (printerName.trimmed().isEmpty())
        return MessageText().Fixed(QStringLiteral("Es ist kein Bondrucker gewählt und kein Standarddrucker "
                                                  "eingerichtet. Den Bondrucker wählen Sie unter Optionen, Touch-Kassa."));
    return MessageText()
        .Fixed(QStringLiteral("Bondrucker"))
        .Blank()
        .Value(printerName)
        .Blank()
        .Fixed(QStringLiteral("konnte nicht gefunden werden!"));
}

ReceiptPrintOutcome PrintReceipt(const ReceiptContent& r, const QString& printerName, QString* error)
{
    QString openError;
    if (!print::OpenNamedPrinter(printerName, &openError)) {
        if (error)
            *error = openError;
        return ReceiptPrintOutcome::PrinterMissing;
    }
    const Page page = OpenedReceiptScale();
    const QImage logo = LoadReceiptLogo(r.logoPath, page);
    if (!print::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck"))) {
        print::CloseNamedPrinter();
        return ReceiptPrintOutcome::NotStarted;
    }
    Layout at(page);
    const double y0 = PrintReceiptHead(page, logo, r.headLines, r.fontFamily);
    at.SetY(y0);
    at.Step(180);
    at.Line({{QStringLiteral("Datum: ") + r.date, at.L()}, {QStringLiteral("Zeit: ") + r.time, at.R(), true}});
    at.Step(30);
    at.Text(QStringLiteral("Beleg-Nr.: ") + r.number);
    at.SetY(y0);
    at.Step(270);
    if (r.printAddress) {
        Layout::Left(at.L(), at.y(), QStringLiteral("Kunde:"));
        at.Step(30);
        for (const QString& line : r.addressLines) {
            if (line.trimmed().isEmpty())
                continue;
            at.Room(30);
            at.Text(line);
            at.Step(30);
        }
        at.Step(40);
    }
    for (const ReceiptContent::Line& line : r.positions) {
        at.Room(60);
        at.Text(line.description);
        at.Step(30);
        at.Room(30);
        at.Line({{line.quantity + QStringLiteral(" x"), static_cast<double>(at.q()), true},
                 {line.unitGross, 2.0 * at.q(), true},
                 {line.discount, 2.1 * at.q()},
                 {line.gross, at.R(), true}});
        at.Step(30);
    }
    // The closing block is kept on one page.
    qsizetype footRows = 0;
    for (const QString& foot : r.footLines)
        footRows += FitReceiptLines(foot, at.R() - at.L()).size();
    const double closing = page.v(30 + 30 + 30 + (r.secondKind.isEmpty() ? 0 : 30) + 60 + 30
                                  + 30 * static_cast<double>(r.vatLines.size()) + 60 + 60
                                  + 30 * static_cast<double>(std::max<qsizetype>(footRows, 3)));
    if (at.y() + closing > page.H && at.y() > page.v(10)) {
        // A printer that fails a page fails the job, and its end reports that.
        (void)print::NamedPrinterPageBreak();
        at.SetY(0);
    }
    at.Step(30);
    at.Line({{QStringLiteral("GESAMTBETRAG ") + r.currency, at.L()}, {r.total, at.R(), true}});
    at.Step(30);
    at.Line({{r.firstKind, at.L()}, {r.firstAmount, at.R(), true}});
    if (!r.secondKind.isEmpty()) {
        at.Step(30);
        at.Line({{r.secondKind, at.L()}, {r.secondAmount, at.R(), true}});
    }
    at.Step(60);
    at.Line({{QStringLiteral("Mwst-Satz"), at.L()}, {QStringLiteral("Netto"), 2.5 * at.q(), true},
             {r.currency, at.R(), true}});
    at.Step(30);
    for (const VatLine& vat : r.vatLines) {
        at.Room(30);
        at.Line({{vat.rateText, at.L()}, {vat.net, 2.5 * at.q(), true}, {vat.vat, at.R(), true}});
        at.Step(30);
    }
    at.Step(60);
    at.Room(150);
    const double operatorY = at.y();
    at.Text(QStringLiteral("Es bediente Sie: ") + r.operatorName);
    // Foot lines wider than the roll are wrapped; the next one follows below.
    double below = 0;
    for (int i = 0; i < 3; ++i) {
        const double y = std::max(operatorY + page.v(60 + 30 * i), at.y() + page.v(30 + 30 * i)) + page.v(below);
        below += at.CentredLines(y, r.footLines.value(i), 30);
    }
    QString endError;
    if (!print::EndNamedPrinterDocument(&endError)) {
        if (error)
            *error = endError;
        return ReceiptPrintOutcome::Failed;
    }
    return ReceiptPrintOutcome::Printed;
}

} // namespace vendrana::pos
