#include "app/pos/receipt_print.h"

#include "platform/print/print.h"

#include <QFileInfo>
#include <QImage>
#include <cmath>

namespace vendrana::pos {

namespace print = platform::print;

namespace {

using Page = ReceiptScale;

class Layout {
public:
    explicit Layout(const Page& page) : page_(page), L_(page.h(10)), R_(page.W - page.h(10)),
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

private:
    Page page_;
    double L_, R_;
    int q_, c_;
    double y_ = 0;
};

} // namespace

ReceiptScale OpenedReceiptScale()
{
    print::SetNamedPrinterUnit(print::UnitPixels);
    return {print::NamedPrinterMetric(print::MetricPageWidth), print::NamedPrinterMetric(print::MetricPageHeight)};
}

QImage LoadReceiptLogo(const QString& path, double pageWidth)
{
    QImage logo;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !logo.load(path))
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
        print::NamedPrinterPicture(logo, at.c() - logo.width() / 2, at.y());
        at.SetY(at.y() + logo.height());
    }
    at.Step(30);
    const double y0 = at.y();
    print::SetNamedPrinterFont(fontFamily, 16, print::FontBold);
    at.Centred(y0, headLines.value(0));
    print::SetNamedPrinterFont(fontFamily, 12);
    for (int i = 1; i < 5; ++i)
        at.Centred(y0 + scale.v(10 + 30 * i), headLines.value(i));
    return y0;
}

void PrintReceiptTextRight(double x, double y, const QString& text)
{
    print::NamedPrinterText(x - static_cast<int>(print::NamedPrinterTextWidth(text)), y, text);
}

bool ReceiptPrinterChosen(const QString& printerName)
{
    return !printerName.trimmed().isEmpty() && printerName != NoReceiptPrinter;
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
    const QImage logo = LoadReceiptLogo(r.logoPath, page.W);
    if (!print::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck"))) {
        print::CloseNamedPrinter();
        return ReceiptPrintOutcome::NotStarted;
    }
    Layout at(page);
    const double y0 = PrintReceiptHead(page, logo, r.headLines, r.fontFamily);
    at.SetY(y0);
    Layout::Left(at.L(), y0 + page.v(180), QStringLiteral("Datum: ") + r.date);
    Layout::Right(at.R(), y0 + page.v(180), QStringLiteral("Zeit: ") + r.time);
    Layout::Left(at.L(), y0 + page.v(210), QStringLiteral("Beleg-Nr.: ") + r.number);
    at.Step(270);
    if (r.printAddress) {
        Layout::Left(at.L(), at.y(), QStringLiteral("Kunde:"));
        at.SetY(at.y() + 30);
        for (const QString& line : r.addressLines) {
            if (line.trimmed().isEmpty())
                continue;
            Layout::Left(at.L(), at.y(), line);
            at.Step(30);
        }
        at.Step(40);
    }
    for (const ReceiptContent::Line& line : r.positions) {
        if (at.y() + page.v(60) > page.H) {
            print::NamedPrinterPageBreak();
            at.SetY(0);
        }
        Layout::Left(at.L(), at.y(), line.description);
        at.Step(30);
        Layout::Right(at.q(), at.y(), line.quantity + QStringLiteral(" x"));
        Layout::Right(2 * at.q(), at.y(), line.unitGross);
        if (!line.discount.isEmpty())
            Layout::Left(2.1 * at.q(), at.y(), line.discount);
        Layout::Right(at.R(), at.y(), line.gross);
        at.Step(30);
    }
    // The closing block is kept on one page.
    const double closing = page.v(30 + 30 + 30 + (r.secondKind.isEmpty() ? 0 : 30) + 60 + 30
                                  + 30 * static_cast<double>(r.vatLines.size()) + 60 + 150);
    if (at.y() + closing > page.H && at.y() > page.v(10)) {
        print::NamedPrinterPageBreak();
        at.SetY(0);
    }
    at.Step(30);
    Layout::Left(at.L(), at.y(), QStringLiteral("GESAMTBETRAG ") + r.currency);
    Layout::Right(at.R(), at.y(), r.total);
    at.Step(30);
    Layout::Left(at.L(), at.y(), r.firstKind);
    Layout::Right(at.R(), at.y(), r.firstAmount);
    if (!r.secondKind.isEmpty()) {
        at.Step(30);
        Layout::Left(at.L(), at.y(), r.secondKind);
        Layout::Right(at.R(), at.y(), r.secondAmount);
    }
    at.Step(60);
    Layout::Left(at.L(), at.y(), QStringLiteral("Mwst-Satz"));
    Layout::Right(2.5 * at.q(), at.y(), QStringLiteral("Netto"));
    Layout::Right(at.R(), at.y(), r.currency);
    at.Step(30);
    for (const VatLine& vat : r.vatLines) {
        Layout::Left(at.L(), at.y(), vat.rateText);
        Layout::Right(2.5 * at.q(), at.y(), vat.net);
        Layout::Right(at.R(), at.y(), vat.vat);
        at.Step(30);
    }
    at.Step(60);
    Layout::Left(at.L(), at.y(), QStringLiteral("Es bediente Sie: ") + r.operatorName);
    for (int i = 0; i < 3; ++i)
        at.Centred(at.y() + page.v(60 + 30 * i), r.footLines.value(i));
    QString endError;
    if (!print::EndNamedPrinterDocument(&endError)) {
        if (error)
            *error = endError;
        return ReceiptPrintOutcome::Failed;
    }
    return ReceiptPrintOutcome::Printed;
}

} // namespace vendrana::pos
