// The cash reports and the cash journal on the 80 mm roll: head, title and
// range, the sections in order, the journal's two-line counted-level rows and
// its page breaks, and which printer is used.
#include "app/base/cash_rows.h"
#include "app/pos/cash_print.h"
#include "platform/print/print_testing.h"
#include "tests/pos/roll_checks.h"
#include "tests/support/money_text.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/text_in_order.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;
namespace printtest = platform::print::testing;

// Frame builds the shared report head: five head lines with an empty one between the town and the
// UID line, the range 01.12.2026 to 14.12.2026, and who printed it and when. The print tests look
// for these texts in the PDF.
ReportFrame Frame()
{
    ReportFrame frame;
    frame.headLines = {S("Mein Laden"), S("Hauptstraße 1"), S("1010 Wien"), QString(), S("UID ATU123")};
    frame.fromText = S("01.12.2026");
    frame.toText = S("14.12.2026");
    frame.printedBy = S("Chef");
    frame.printedAt = S("14.12.2026 18:30");
    return frame;
}

// The pieces in this order in the text of the job's PDF.
void ExpectInOrder(const printtest::RecordedJob* job, const QStringList& pieces)
{
    ASSERT_NE(job, nullptr);
    const QString text = printtest::PdfText(job->outputPath);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read " << job->outputPath.toStdString();
    testsupport::ExpectInOrder(text, pieces);
}

// The text drawn on the same line as `text`, to its right.
QString SameLine(const printtest::RecordedJob* job, const QString& text)
{
    // SameLine returns the first recorded text on the same page whose top edge equals the found
    // item's and which starts further right. It returns a "<no …>" marker when `text` was never
    // drawn, so a failed EXPECT names the missing text, and an empty string when nothing sits to
    // its right.
    const printtest::DrawnItem* left = job->FindText(text);
    if (!left)
        return S("<no ") + text + S(">");
    for (const auto& item : job->Texts())
        if (item.page == left->page && item.rect.top() == left->rect.top() && item.rect.left() > left->rect.left())
            return item.text;
    return QString();
}

// Only the sums are set here, so unset fields such as MAESTRO and Retourware are expected to print
// as 0.00.
TEST(CashPrint, TurnoverReportInOrder)
{
    printtest::PrintTestHook hook;
    TurnoverReport r;
    // "Leer" has zero turnover and must not appear in the printout; Gemüse is negative and still
    // prints as -3.00.
    r.groups = {{S("Obst"), C(1100)}, {S("Leer"), C(0)}, {S("Gemüse"), C(-300)}};
    r.gross = C(1260);
    // 933 + 250 cents gives 1183, printed as 11.83, which matches the two rate rows' nets 10.00 +
    // 1.83.
    r.net = C(933 + 250);
    // The keys are the rates: C(1000) prints as "10.00%". The 5.50% entry has zero net and zero
    // VAT and is expected to be left out (see the check on the 5.50% text below).
    r.vatByRate = {{C(1000), {C(1000), C(100)}}, {C(2000), {C(183), C(37)}}, {C(550), {C(0), C(0)}}};
    r.storno = C(-300);
    r.cash = C(1560);
    r.creditCard = C(-300);
    r.cashBookMovements = C(5000);
    r.countedDifferences = C(-450);
    QString error;
    // The error text is streamed into the failure message, so a refused job shows why.
    ASSERT_EQ(PrintTurnoverReport(Frame(), r, S("Bondrucker"), &error), ReceiptPrintOutcome::Printed) << error.toStdString();
    const printtest::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, S("Vendrana Berichtsdruck"));
    // Only the order is checked, so repeated amounts such as "-3.00" and "0.00" each match the
    // next occurrence after the previous piece.
    ExpectInOrder(job, {S("Mein Laden"), S("UID ATU123"), S("Umsatz- und Finanzbericht"),
                        S("vom 01.12.2026 bis 14.12.2026"), S("WARENGRUPPEN"), S("Obst"), S("11.00"), S("Gemüse"),
                        S("-3.00"), S("GESAMTSUMMEN"), S("GESAMTUMSATZ brutto"), S("12.60"), S("Gesamtumsatz netto"),
                        S("11.83"), S("STEUERN"), S("10.00% Mwst von 10.00"), S("1.00"), S("20.00% Mwst von 1.83"),
                        S("0.37"), S("KORREKTUREN"), S("Storno"), S("-3.00"), S("Retourware"), S("0.00"),
                        S("ZAHLUNGSARTEN"), S("BAR"), S("15.60"), S("MAESTRO"), S("0.00"), S("KREDITKARTE"),
                        S("-3.00"), S("KASSENBUCH"), S("Ein-/Auszahlungen"), S("50.00"), S("Kassendifferenzen"),
                        S("-4.50"), S("Bargeld gesamt"), S("61.10"), S("Bericht gedruckt von: Chef"),
                        S("Bericht gedruckt am: 14.12.2026 18:30")});
    // 61.10 is BAR 15.60 + Ein-/Auszahlungen 50.00 + Kassendifferenzen -4.50, i.e. 1560 + 5000 -
    // 450 = 6110 cents.
    EXPECT_EQ(SameLine(job, S("Bargeld gesamt")), S("61.10"));
    EXPECT_EQ(job->FindText(S("Leer")), nullptr) << "a group without turnover is left out";
    EXPECT_EQ(job->FindText(S("5.50% Mwst von 0.00")), nullptr);
    EXPECT_EQ(SameLine(job, S("Storno")), S("-3.00"));
    EXPECT_EQ(SameLine(job, S("GESAMTUMSATZ brutto")), S("12.60"));
    const printtest::DrawnItem* title = job->FindText(S("Umsatz- und Finanzbericht"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->fontSize, 14);
    // No text may run past the right edge of the roll page.
    for (const auto& item : job->Texts())
        EXPECT_LE(item.rect.right(), job->pageWidth) << item.text.toStdString();
}

// Unlike the turnover report, the group report keeps the zero group "Leer" with "Menge: 0" and
// 0.00, and the operator report keeps the user with no customers.
TEST(CashPrint, GroupAndOperatorReports)
{
    printtest::PrintTestHook hook;
    GroupReport g;
    g.groups = {{S("Obst"), C(1100), C(240)}, {S("Leer"), C(0), C(0)}};
    g.gross = C(1100);
    ASSERT_EQ(PrintGroupReport(Frame(), g, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    ExpectInOrder(hook.LastJob(), {S("Warengruppen-Bericht"), S("Obst"), S("Menge: 2"), S("11.00"), S("Leer"),
                                   S("Menge: 0"), S("0.00"), S("Gesamtsumme"), S("11.00")});
    EXPECT_EQ(SameLine(hook.LastJob(), S("Menge: 2")), S("11.00"));

    OperatorReport o;
    o.users = {{S("Chef"), C(1260), 2}, {S("Kasse"), C(0), 0}};
    ASSERT_EQ(PrintOperatorReport(Frame(), o, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    ExpectInOrder(hook.LastJob(), {S("Bedienerbericht"), S("Chef"), S("Kunden: 2"), S("12.60"), S("Kasse"),
                                   S("Kunden: 0"), S("0.00")});
}

// Three kinds of row are checked: an ordinary deposit, a counted level, and a cash-book payment
// whose text merely reads like a counted level.
TEST(CashPrint, JournalPrintsCountedLevelsOnTwoLinesAndBreaksPages)
{
    printtest::PrintTestHook hook;
    std::vector<CashBookRow> rows{
        CashBookRowFor(S("01.12.2026"), S("Einzahlung"), S("100.00"), S("Chef"), vendrana::CashRowKindCashBook),
        CashBookRowFor(S("14.12.2026"), S("Kassastand: 95.50"), S("-4.50"), S("Chef"), vendrana::CashRowKindCountedLevel),
        // A payment whose typed text looks like a counted level stays a payment.
        CashBookRowFor(S("14.12.2026"), S("Kassastand: 5"), S("5.00"), S("Chef"), vendrana::CashRowKindCashBook)};
    // 120 one-euro payouts make the journal long enough to force at least one page break.
    for (int i = 0; i < 120; ++i)
        rows.push_back(CashBookRowFor(S("14.12.2026"), S("Auszahlung %1").arg(i), S("-1.00"), S("Chef")));
    ASSERT_EQ(PrintCashJournal(Frame(), rows, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    const printtest::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    // Ordinary rows print as "date / text"; the counted row splits its date and text into separate
    // pieces.
    ExpectInOrder(job, {S("Barbewegungs-Journal"), S("vom 01.12.2026 bis 14.12.2026"), S("01.12.2026 / Einzahlung"),
                        S("100.00"), S("14.12.2026"), S("Kassastand: 95.50"), S("Differenz"), S("-4.50"),
                        S("14.12.2026 / Kassastand: 5"), S("5.00"), S("14.12.2026 / Auszahlung 0"), S("14.12.2026 / Auszahlung 119"), S("Bericht gedruckt von: Chef")});
    // The counted row: date and text on one line in bold, the difference on the next.
    EXPECT_EQ(SameLine(job, S("14.12.2026")), S("Kassastand: 95.50"));
    // The counted row draws its level text and a "Differenz" line in bold. The difference is drawn
    // lower on the page than the level, with the amount to its right.
    const printtest::DrawnItem* level = job->FindText(S("Kassastand: 95.50"));
    const printtest::DrawnItem* difference = job->FindText(S("Differenz"));
    ASSERT_TRUE(level && difference);
    EXPECT_TRUE(level->bold);
    EXPECT_TRUE(difference->bold);
    EXPECT_GT(difference->rect.top(), level->rect.top());
    EXPECT_EQ(SameLine(job, S("Differenz")), S("-4.50"));
    // The payment typed as "Kassastand: 5" keeps the ordinary one-line, non-bold form, because its
    // row kind is cash book.
    const printtest::DrawnItem* typed = job->FindText(S("14.12.2026 / Kassastand: 5"));
    ASSERT_TRUE(typed);
    EXPECT_FALSE(typed->bold);
    // "Differenz" occurs once, so only the single counted-kind row got the two-line form.
    EXPECT_EQ(job->AllText().count(S("Differenz")), 1);
    EXPECT_FALSE(job->FindText(S("01.12.2026 / Einzahlung"))->bold);
    // 122 lines do not fit on one roll page: the journal goes on on the next.
    EXPECT_GE(job->pageCount, 2);
    // The page count is checked both on the recorded job and in the written PDF.
    EXPECT_GE(printtest::PdfPageCount(job->outputPath), 2);
    // No text may extend below the bottom of its page.
    for (const auto& item : job->Texts())
        EXPECT_LE(item.rect.bottom(), job->pageHeight) << item.text.toStdString();
}

TEST(CashPrint, WhichPrinter)
{
    printtest::PrintTestHook hook;
    // The hook offers two named printers. The expectation below shows an empty name selecting
    // "Standard".
    hook.SetNamedPrinters({S("Standard"), S("Bondrucker")});
    // ReportPrinterSet rejects the name "kein Bondruck" and accepts an empty name.
    EXPECT_FALSE(ReportPrinterSet(S("kein Bondruck")));
    EXPECT_TRUE(ReportPrinterSet(QString())) << "an empty name means the default printer";
    ASSERT_EQ(PrintOperatorReport(Frame(), {}, QString()), ReceiptPrintOutcome::Printed);
    EXPECT_EQ(hook.LastJob()->printerName, S("Standard"));
    ASSERT_EQ(PrintOperatorReport(Frame(), {}, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    EXPECT_EQ(hook.LastJob()->printerName, S("Bondrucker"));
    // The jobs are cleared first, so a null LastJob proves the missing printer produced no job at
    // all.
    hook.ClearJobs();
    QString error;
    // "Kassendrucker" is not among the hook's printers, so the print returns PrinterMissing
    // instead of falling back to another printer.
    EXPECT_EQ(PrintCashJournal(Frame(), {}, S("Kassendrucker"), &error), ReceiptPrintOutcome::PrinterMissing);
    EXPECT_EQ(hook.LastJob(), nullptr);
}

// On a 58 mm roll the reports and the journal print whole: a long booking
// text wraps before its amount instead of running over it.
TEST(CashPrint, ReportsAndTheJournalPrintWholeOnANarrowRoll)
{
    printtest::PrintTestHook hook;
    // The page is switched to the 58 mm roll for every job that follows in this test.
    hook.SetReceiptPage(58, 297, 203);
    TurnoverReport r;
    // A long group name and amounts up to C(99999999999), printed as 999999999.99, test that wide
    // values still fit the narrow roll.
    r.groups = {{S("Haushaltswaren und Eisenwaren"), C(123456789)}};
    r.gross = C(99999999999);
    r.net = C(84033613445);
    r.vatByRate = {{C(1900), {C(84033613445), C(15966386555)}}};
    r.cash = C(99999999999);
    ASSERT_EQ(PrintTurnoverReport(Frame(), r, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    rolltest::ExpectWholeOnTheRoll(hook.LastJob());
    EXPECT_TRUE(hook.LastJob()->AllText().contains(S("999999999.99")));

    const QString text = S("Einzahlung aus der Tageskasse der Filiale am Hauptplatz für Wechselgeld");
    std::vector<CashBookRow> rows{CashBookRowFor(S("01.12.2026"), text, S("1234567.89"), S("Chef")),
                                  CashBookRowFor(S("14.12.2026"), S("Kassastand: 95.50"), S("-4.50"), S("Chef"),
                                                 vendrana::CashRowKindCountedLevel)};
    ASSERT_EQ(PrintCashJournal(Frame(), rows, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    const printtest::RecordedJob* job = hook.LastJob();
    rolltest::ExpectWholeOnTheRoll(job);
    QString all = job->AllText();
    // A wrapped booking text spans several lines, so the line breaks are turned into spaces before
    // looking for "date / text" as a whole.
    all.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_TRUE(all.contains(S("01.12.2026 / ") + text)) << all.toStdString();
    EXPECT_TRUE(all.contains(S("1234567.89")));
}

} // namespace
