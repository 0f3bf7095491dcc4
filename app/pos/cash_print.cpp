#include "app/pos/cash_print.h"

#include "app/pos/till_rules.h"
#include "platform/print/print.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#include <functional>

namespace vendrana::pos {

namespace print = platform::print;

namespace {

// Room between a text and the amount beside it.
constexpr double kGapPixels = 8;

class ReportPage {
public:
    explicit ReportPage(const ReportFrame& frame) : frame_(frame) {}

    ReceiptPrintOutcome Print(const QString& title, const QString& printerName, QString* error,
                              const std::function<void(ReportPage&)>& body)
    {
        QString openError;
        if (!print::OpenNamedPrinter(printerName, &openError)) {
            if (error)
                *error = openError;
            return ReceiptPrintOutcome::PrinterMissing;
        }
        s_ = OpenedReceiptScale();
        const QImage logo = LoadReceiptLogo(frame_.logoPath, s_);
        if (!print::StartNamedPrinterDocument(QStringLiteral("Vendrana Berichtsdruck"))) {
            print::CloseNamedPrinter();
            return ReceiptPrintOutcome::NotStarted;
        }
        y_ = PrintReceiptHead(s_, logo, frame_.headLines, frame_.fontFamily);
        Font(14, true);
        Left(y_ + s_.v(200), title);
        Font(12);
        Left(y_ + s_.v(230), QStringLiteral("vom ") + frame_.fromText + QStringLiteral(" bis ") + frame_.toText);
        Step(280);
        body(*this);
        Step(40);
        Room(60);
        Font(10);
        Left(y_, QStringLiteral("Bericht gedruckt von: ") + frame_.printedBy);
        Left(y_ + s_.v(30), QStringLiteral("Bericht gedruckt am: ") + frame_.printedAt);
        QString endError;
        if (!print::EndNamedPrinterDocument(&endError)) {
            if (error)
                *error = endError;
            return ReceiptPrintOutcome::Failed;
        }
        return ReceiptPrintOutcome::Printed;
    }

    void Step(double n) { y_ = std::lround(y_ + s_.v(n)); }
    // A new page when the next `n` design units do not fit below y any more.
    void Room(double n)
    {
        if (y_ + s_.v(n) > s_.H && y_ > 0) {
            // A printer that fails a page fails the job, and its end reports that.
            (void)print::NamedPrinterPageBreak();
            y_ = 0;
        }
    }
    void Font(double points, bool bold = false) const
    {
        print::SetNamedPrinterFont(frame_.fontFamily, s_.Points(points), bold ? print::FontBold : print::FontRegular);
    }
    void Left(double y, const QString& text) const { print::NamedPrinterText(s_.L(), y, text); }
    void Right(double y, const QString& text) const { PrintReceiptTextRight(s_.R(), y, text); }
    QString Amount(const Money& amount) const { return amount.ToText(frame_.decimals); }
    void AmountLine(const QString& text, const Money& amount)
    {
        Room(30);
        Pair(text, Amount(amount));
    }
    // A text from the left margin and one right-aligned at the right edge on
    // the same line: the left text wraps before the right one begins. When
    // the right text leaves too little room, it follows on a line of its
    // own. Ends with y on the last row used.
    void Pair(const QString& left, const QString& right)
    {
        const double rightWidth = static_cast<int>(print::NamedPrinterTextWidth(right));
        const double room = s_.R() - rightWidth - kGapPixels - s_.L();
        const bool beside = room >= (s_.R() - s_.L()) / 3;
        const QStringList lines = FitReceiptLines(left, beside ? room : s_.R() - s_.L());
        if (beside)
            Right(y_, right);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                Step(30);
                Room(30);
            }
            Left(y_, lines[i]);
        }
        if (!beside) {
            Step(30);
            Room(30);
            Right(y_, right);
        }
    }
    void SectionHead(const QString& title)
    {
        Room(70); // the head and its first line together
        print::NamedPrinterBox(s_.L(), y_, s_.W - s_.h(20), 2);
        Font(12, true);
        Left(y_ + s_.v(5), title);
        Font(12);
        print::NamedPrinterBox(s_.L(), y_ + s_.v(35), s_.W - s_.h(20), 2);
        Step(40);
    }
    // A section of fixed lines: each line is followed by 30 design units,
    // the last one by `after`.
    void Section(const QString& title, std::initializer_list<std::pair<QString, Money>> lines, double after)
    {
        SectionHead(title);
        size_t i = 0;
        for (const auto& [text, amount] : lines) {
            AmountLine(text, amount);
            Step(++i < lines.size() ? 30 : after);
        }
    }
    // A name in bold over a line with a label and an amount.
    void NameBlock(const QString& name, const QString& label, const Money& amount)
    {
        Room(70);
        Font(12, true);
        Left(y_, name);
        Font(12);
        Step(30);
        Pair(label, Amount(amount));
        Step(40);
    }
    double y() const { return y_; }
    double H() const { return s_.H; }
    double v(double n) const { return s_.v(n); }
    void NewPage()
    {
        // A printer that fails a page fails the job, and its end reports that.
        (void)print::NamedPrinterPageBreak();
        y_ = 0;
    }

private:
    const ReportFrame& frame_;
    ReceiptScale s_;
    double y_ = 0;
};

} // namespace

bool ReportPrinterSet(const QString& printerName)
{
    return printerName != NoReceiptPrinter;
}

ReceiptPrintOutcome PrintTurnoverReport(const ReportFrame& frame, const TurnoverReport& report,
                                        const QString& printerName, QString* error)
{
    ReportPage page(frame);
    return page.Print(QStringLiteral("Umsatz- und Finanzbericht"), printerName, error, [&](ReportPage& p) {
        p.SectionHead(QStringLiteral("WARENGRUPPEN"));
        for (const auto& [group, gross] : report.groups) {
            if (gross.IsZero())
                continue;
            p.AmountLine(group, gross);
            p.Step(30);
        }
        p.Step(20);
        p.Section(QStringLiteral("GESAMTSUMMEN"),
                  {{QStringLiteral("GESAMTUMSATZ brutto"), report.gross},
                   {QStringLiteral("Gesamtumsatz netto"), report.net}},
                  50);
        p.SectionHead(QStringLiteral("STEUERN"));
        for (const auto& [rate, sum] : report.vatByRate) {
            if (sum.net.IsZero() && sum.vat.IsZero())
                continue;
            p.AmountLine(VatReportText(rate, sum.net, frame.decimals), sum.vat);
            p.Step(30);
        }
        p.Step(20);
        p.Section(QStringLiteral("KORREKTUREN"),
                  {{QStringLiteral("Storno"), report.storno}, {QStringLiteral("Retourware"), report.retour}}, 50);
        p.Section(QStringLiteral("ZAHLUNGSARTEN"),
                  {{KindCash, report.cash}, {KindMaestro, report.maestro}, {KindCreditCard, report.creditCard}}, 50);
        // The cash book apart from the takings; with the sales' cash it is
        // what the drawer took in and gave out.
        p.Section(QStringLiteral("KASSENBUCH"),
                  {{QStringLiteral("Ein-/Auszahlungen"), report.cashBookMovements},
                   {QStringLiteral("Kassendifferenzen"), report.countedDifferences},
                   {QStringLiteral("Bargeld gesamt"), report.DrawerCash()}},
                  30);
    });
}

ReceiptPrintOutcome PrintGroupReport(const ReportFrame& frame, const GroupReport& report, const QString& printerName,
                                     QString* error)
{
    ReportPage page(frame);
    return page.Print(QStringLiteral("Warengruppen-Bericht"), printerName, error, [&](ReportPage& p) {
        for (const GroupReport::Group& group : report.groups)
            p.NameBlock(group.WG, QStringLiteral("Menge: ") + group.quantity.ToText(0), group.gross);
        p.Step(20);
        p.Room(50);
        p.Font(12, true);
        p.Pair(QStringLiteral("Gesamtsumme"), p.Amount(report.gross));
        p.Font(12);
        p.Step(50);
    });
}

ReceiptPrintOutcome PrintOperatorReport(const ReportFrame& frame, const OperatorReport& report,
                                        const QString& printerName, QString* error)
{
    ReportPage page(frame);
    return page.Print(QStringLiteral("Bedienerbericht"), printerName, error, [&](ReportPage& p) {
        for (const OperatorReport::User& user : report.users)
            p.NameBlock(user.Name, QStringLiteral("Kunden: ") + QString::number(user.count), user.gross);
    });
}

ReceiptPrintOutcome PrintCashJournal(const ReportFrame& frame, const std::vector<CashBookRow>& rows,
                                     const QString& printerName, QString* error)
{
    ReportPage page(frame);
    return page.Print(QStringLiteral("Barbewegungs-Journal"), printerName, error, [&](ReportPage& p) {
        auto nextLine = [&p] {
            p.Step(30);
            if (p.y() + p.v(10) > p.H())
                p.NewPage();
        };
        for (const CashBookRow& row : rows) {
            if (row.counted) {
                p.Font(12, true);
                p.Pair(row.Datum, row.BelegNr);
                nextLine();
                p.Pair(QStringLiteral("Differenz"), row.Amount());
            } else {
                p.Font(12);
                // A long booking text wraps before the amount.
                p.Pair(row.Datum + QStringLiteral(" / ") + row.BelegNr, row.Amount());
            }
            nextLine();
        }
        p.Font(12);
    });
}

} // namespace vendrana::pos
