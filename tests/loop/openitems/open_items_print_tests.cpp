// The printouts of open items to PDF: dunning letters (one per customer
// whatever the list's order, the fee of the letter's level, the default
// interest, a letter continued over two pages with its captions, levels
// stored only after a good job) and the open-items list over two pages,
// for all customers and for one.
#include "app/documents/openitems/open_items_store.h"
#include "app/loop/openitems/open_items_print.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents::openitems;
using vendrana::loop::openitems::PrintDunningLetters;
using vendrana::loop::openitems::PrintDunningList;
using vendrana::loop::openitems::PrintOpenItemsList;
using vendrana::loop::openitems::PrintOutcome;
namespace pt = platform::print::testing;

// The reference day for every print. It is 36 days after the due date 01.03.2024 that the tests
// give: 31 days of March plus 5 days of April.
const QDate kToday(2024, 4, 6);

// Each test gets a fresh database from `db` and a process state that is reset on entry and exit,
// so no test sees settings, levels or print jobs left by another.
class OpenItemsPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop::ResetProcessState();
        // The data folder is pointed at the test database before the session settings load. The
        // values set afterwards override whatever was loaded, so this order must stay.
        AppEnvironment.DataFolder = db.folder();
        LoadSessionSettings();
        Session.UserName = QStringLiteral("Chef");
        // With two decimals every amount the tests look for is written as "1020.00", never "1020"
        // or "1020.0".
        Settings.AmountDecimals = 2;
        Settings.Currency = QStringLiteral("EUR");
        // The company name is what the sender-line test and the footer test search for. The footer
        // is told apart from the sender line by the "   |" that follows the name.
        db.Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Name2 = '', "
                                  "Strasse = 'Hauptstraße 5', PLZ = '10115', Ort = 'Berlin'"));
        // The dunning fee is 5,50 per level and the default interest is 5 percent. Both are
        // written with a comma here, while the expected printouts show amounts with a dot.
        db.Execute(QStringLiteral("UPDATE Einstellungen SET Mahnspesen = '5,50', Verzugszinsen = '5'"));
        // Terms key "30" with 29 net days. Invoice() uses "30" by default, so an invoice dated
        // 01.02.2024 falls due on 01.03.2024, because February 2024 has 29 days.
        db.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("30")},
                                                          {QStringLiteral("Nettotage"), QStringLiteral("29")}});
        // Texte is emptied so that only the two letter forms below exist, one for level 1 and one
        // for level 2.
        db.Execute(QStringLiteral("DELETE FROM Texte"));
        // The first-level text has a CRLF. The first test counts "Sehr geehrte Damen und Herren,"
        // as one drawn text of its own, so each line of a text becomes a separate item.
        db.Insert(QStringLiteral("Texte"), {{QStringLiteral("Formulartyp"), QStringLiteral("1. Mahnung")},
                                            {QStringLiteral("Text1"), QStringLiteral("Sehr geehrte Damen und Herren,\r\n"
                                                                                     "wir erinnern an:")},
                                            {QStringLiteral("Text2"), QStringLiteral("Mit freundlichen Grüßen")}});
        // Level 2 has an empty closing text. "Mit freundlichen Grüßen" is therefore expected once
        // in a two-letter PDF, coming from the level-1 letter alone.
        db.Insert(QStringLiteral("Texte"), {{QStringLiteral("Formulartyp"), QStringLiteral("2. Mahnung")},
                                            {QStringLiteral("Text1"), QStringLiteral("Zweite Erinnerung")},
                                            {QStringLiteral("Text2"), QString()}});
    }
    void TearDown() override { loop::ResetProcessState(); }

    // An empty `zahlung`: never paid, and the program leaves the column NULL.
    void Invoice(const QString& no, const QString& customer, const QString& inklusive, const QString& zahlung = {},
                 const QString& zk = QStringLiteral("30"))
    {
        // Every invoice is dated 01.02.2024 and has a three-line address. Row() joins those same
        // three lines with "  |  " to match how the list shows this invoice.
        testsupport::Row row{{QStringLiteral("BelegNr"), no},
                             {QStringLiteral("Kundennummer"), customer},
                             {QStringLiteral("Datum"), QStringLiteral("01.02.2024")},
                             {QStringLiteral("Adresse"), QStringLiteral("Firma ") + customer +
                                                             QStringLiteral("\r\nGasse 1\r\nA-1010 Wien")},
                             {QStringLiteral("ZK"), zk},
                             {QStringLiteral("Inklusive"), inklusive},
                             {QStringLiteral("Status"), QStringLiteral("offen")}};
        // The Zahlung column is only added when a payment is given, so that an unpaid invoice
        // keeps NULL there.
        if (!zahlung.isEmpty())
            row.push_back({QStringLiteral("Zahlung"), zahlung});
        db.Insert(QStringLiteral("Rechnung_Head"), row);
    }
    // Builds a dunning-list row for an invoice that has never been paid: the gross and open
    // amounts are the same and the paid amount is empty.
    static DunningRow Row(const char* customer, const char* level, const char* invoice, const char* due,
                          const char* open)
    {
        DunningRow r;
        r.customer = QString::fromUtf8(customer);
        // The row as the list shows the stored invoice (Invoice): the
        // letters read each invoice again and print only rows that match.
        r.name = QStringLiteral("Firma ") + r.customer + QStringLiteral("  |  Gasse 1  |  A-1010 Wien");
        r.level = QString::fromUtf8(level);
        r.invoice = QString::fromUtf8(invoice);
        r.date = QStringLiteral("01.02.2024");
        r.dueDate = QString::fromUtf8(due);
        r.amount = QString::fromUtf8(open);
        r.open = QString::fromUtf8(open);
        r.paid = QString();
        return r;
    }
    // Counts drawn texts that equal `text` in full, not texts that merely contain it. Page 0 is
    // what a test passes when it names no page.
    static int Count(const pt::RecordedJob& job, const QString& text, int page = 0)
    {
        int n = 0;
        for (const auto& item : job.Texts(page))
            n += item.text == text;
        return n;
    }
    // With VENDRANA_PICTURE_DIR set, the PDF is kept there to be looked at.
    static void KeepPdf(const pt::RecordedJob& job, const char* name)
    {
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (folder.isEmpty())
            return;
        const QString target = folder + QLatin1Char('/') + QString::fromLatin1(name);
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(job.outputPath, target));
    }
    // Reads the stored dunning level. A test expects an empty string when no level was ever
    // written.
    QString Level(const QString& no)
    {
        return db.Value(QStringLiteral("SELECT Mahnstufe FROM Rechnung_Head WHERE BelegNr = ?"), {no});
    }

    testsupport::FreshDatabase db;
};

// Levels 1 and 2 of one customer sorted apart (a row of another customer
// between them): one letter, with the first row's level and one fee.
TEST_F(OpenItemsPrint, OneLetterPerCustomerWithTheFeeOfItsLevel)
{
    // R1 and R3 belong to K1, and R2 of K2 sits between them, both in the table and in the rows
    // handed over below.
    Invoice(QStringLiteral("R1"), QStringLiteral("K1"), QStringLiteral("1000.00"));
    Invoice(QStringLiteral("R2"), QStringLiteral("K2"), QStringLiteral("50.00"));
    Invoice(QStringLiteral("R3"), QStringLiteral("K1"), QStringLiteral("20.00"));
    pt::PrintTestHook hook;
    const auto result = PrintDunningLetters({Row("K1", "1", "R1", "01.03.2024", "1000.00"),
                                             Row("K2", "2", "R2", "01.03.2024", "50.00"),
                                             Row("K1", "2", "R3", "01.03.2024", "20.00")},
                                            kToday);
    ASSERT_EQ(result.print.outcome, PrintOutcome::Printed) << result.print.error.toStdString();
    // Three rows give two letters, because K1's rows are merged although they are not next to each
    // other.
    EXPECT_EQ(result.letters, 2);
    ASSERT_TRUE(result.levelsStored) << result.levelError.toStdString();
    const pt::RecordedJob& job = *hook.LastJob();
    // One page per letter: page 1 holds K1 and page 2 holds K2.
    EXPECT_EQ(job.pageCount, 2);
    // K1's letter takes the level of its first row, 1, whose title is just "Mahnung". K2's letter
    // at level 2 is titled "2. Mahnung".
    EXPECT_EQ(Count(job, QStringLiteral("Mahnung"), 1), 1);
    EXPECT_EQ(Count(job, QStringLiteral("2. Mahnung"), 2), 1);
    EXPECT_EQ(Count(job, QStringLiteral("Sehr geehrte Damen und Herren,"), 1), 1);
    EXPECT_EQ(Count(job, QStringLiteral("Zweite Erinnerung"), 2), 1);
    // K1: 1020.00 open, fee 1 x 5.50, interest 36 days x 1020.00 x 5 % / 365 = 5.03.
    EXPECT_EQ(Count(job, QStringLiteral("1020.00"), 1), 1);
    // Only one fee of 5.50 appears, although K1's letter contains a level-2 row as well.
    EXPECT_EQ(Count(job, QStringLiteral("5.50"), 1), 1);
    EXPECT_EQ(Count(job, QStringLiteral("5.03"), 1), 1);
    // 1020.00 + 5.50 + 5.03 = 1030.53, the total K1 is asked to pay.
    EXPECT_EQ(Count(job, QStringLiteral("1030.53"), 1), 1);
    // K2 at level 2: fee 2 x 5.50 = 11.00.
    EXPECT_EQ(Count(job, QStringLiteral("11.00"), 2), 1);
    // After a good print each invoice keeps its own row's level: R3 stays at 2 even though its
    // letter was printed as level 1.
    EXPECT_EQ(Level(QStringLiteral("R1")), QStringLiteral("1"));
    EXPECT_EQ(Level(QStringLiteral("R3")), QStringLiteral("2"));
    EXPECT_EQ(Level(QStringLiteral("R2")), QStringLiteral("2"));

    // Checks the text as it was written to the PDF file. The regular expression allows any run of
    // spaces between the label and the amount.
    const QString pdf = pt::PdfText(job.outputPath);
    EXPECT_EQ(pdf.count(QStringLiteral("Mit freundlichen Grüßen")), 1);
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Verzugszinsen EUR +5\\.03"))));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kunden-Nr.: K1")));
    KeepPdf(job, "dunning_letters.pdf");
}

// 1000.00 × 5 % × 36 / 365 = 4.93 of interest. Adding the 5.50 fee gives 1010.43.
TEST_F(OpenItemsPrint, DefaultInterestOfThirtySixDays)
{
    Invoice(QStringLiteral("R1"), QStringLiteral("K1"), QStringLiteral("1000.00"));
    pt::PrintTestHook hook;
    EXPECT_EQ(PrintDunningLetters({Row("K1", "1", "R1", "01.03.2024", "1000.00")}, kToday).print.outcome,
              PrintOutcome::Printed);
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(Count(*hook.LastJob(), QStringLiteral("4.93")), 1) << hook.LastJob()->AllText().toStdString();
    EXPECT_EQ(Count(*hook.LastJob(), QStringLiteral("1010.43")), 1);
    // The letters' row unit is a sixth of the page: the sender line sits
    // where a window envelope shows it, as on the invoice.
    const pt::RecordedJob& job = *hook.LastJob();
    const std::vector<pt::DrawnItem> page = job.Texts(1);
    const pt::DrawnItem* sender = nullptr;
    // The sender line begins with the company name. Texts containing '|' are skipped, which
    // excludes the footer "Muster Handel GmbH   |…".
    for (const auto& item : page)
        if (item.text.startsWith(QStringLiteral("Muster Handel GmbH")) && !item.text.contains(QLatin1Char('|'))) {
            sender = &item;
            break;
        }
    ASSERT_NE(sender, nullptr) << job.AllText().toStdString();
    // The sender line must start within a band from a sixth of the page height down by a
    // twentieth. For a page 1200 high that is y from 200 up to, but not including, 260.
    EXPECT_GE(sender->rect.y(), job.pageHeight / 6);
    EXPECT_LT(sender->rect.y(), job.pageHeight / 6 + job.pageHeight / 20);
}

TEST_F(OpenItemsPrint, ALongLetterGoesOnWithItsCaptions)
{
    std::vector<DunningRow> rows;
    // 70 rows of 10.00 for a single customer are more than one page holds, so the letter has to
    // continue onto a second page.
    for (int k = 1; k <= 70; ++k) {
        const QByteArray no = QByteArray("R") + QByteArray::number(k);
        Invoice(QString::fromLatin1(no), QStringLiteral("K1"), QStringLiteral("10.00"));
        rows.push_back(Row("K1", "1", no.constData(), "01.03.2024", "10.00"));
    }
    pt::PrintTestHook hook;
    const auto result = PrintDunningLetters(rows, kToday);
    ASSERT_EQ(result.print.outcome, PrintOutcome::Printed);
    const pt::RecordedJob& job = *hook.LastJob();
    ASSERT_GE(job.pageCount, 2);
    // The column caption "Bruttobetrag" is drawn once on page 1 and repeated once on page 2.
    EXPECT_EQ(Count(job, QStringLiteral("Bruttobetrag"), 1), 1);
    EXPECT_EQ(Count(job, QStringLiteral("Bruttobetrag"), 2), 1);
    // The last row is printed exactly once, and on the last page.
    EXPECT_EQ(Count(job, QStringLiteral("R70"), job.pageCount), 1);
    // The company footer on every page of the letter.
    for (int page = 1; page <= job.pageCount; ++page) {
        int footers = 0;
        for (const auto& item : job.Texts(page))
            footers += item.text.startsWith(QStringLiteral("Muster Handel GmbH   |"));
        EXPECT_EQ(footers, 1) << "page " << page;
    }
    // Every row lies on the page, above the footer area.
    for (const auto& item : job.Texts())
        EXPECT_LT(item.rect.bottom(), job.pageHeight) << item.text.toStdString();
    // The letter's total of 70 × 10.00 appears only once, not on every page.
    EXPECT_EQ(Count(job, QStringLiteral("700.00")), 1);
    // The page count the hook recorded has to agree with the pages in the written PDF.
    EXPECT_EQ(pt::PdfPageCount(job.outputPath), job.pageCount);
    // The level is stored for rows on later pages as well as the first.
    EXPECT_EQ(Level(QStringLiteral("R70")), QStringLiteral("1"));
    KeepPdf(job, "dunning_letter_long.pdf");
}

TEST_F(OpenItemsPrint, ACancelledPrintRaisesNoLevel)
{
    Invoice(QStringLiteral("R1"), QStringLiteral("K1"), QStringLiteral("100.00"));
    pt::PrintTestHook hook;
    // Answering Cancel in the print dialog produces no recorded job. The invoice's level stays
    // NULL and levelsStored stays false.
    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    const auto result = PrintDunningLetters({Row("K1", "1", "R1", "01.03.2024", "100.00")}, kToday);
    EXPECT_EQ(result.print.outcome, PrintOutcome::Cancelled);
    EXPECT_FALSE(result.levelsStored);
    EXPECT_EQ(Level(QStringLiteral("R1")), QString());
    EXPECT_EQ(hook.LastJob(), nullptr);
}

// Two customers, the first over two pages: "Übertrag" at the foot of page
// 1, the customer line again on page 2, then "Summe" and "Gesamtsumme".
TEST_F(OpenItemsPrint, OpenItemsListOverTwoPages)
{
    // 80 invoices of 10.00 for K1 fill page 1 and run onto page 2, so K1's sum of 800.00 is shown
    // after the break.
    for (int k = 1; k <= 80; ++k)
        Invoice(QStringLiteral("A%1").arg(k), QStringLiteral("K1"), QStringLiteral("10.00"));
    // B1 is 25.00 less 5.00 paid, so 20.00 is open. Together with B2's 7.00 that makes K2's sum of
    // 27.00, and the grand total is 800.00 + 27.00 = 827.00.
    Invoice(QStringLiteral("B1"), QStringLiteral("K2"), QStringLiteral("25.00"), QStringLiteral("5.00"));
    // This terms key has no matching row in Zahlungskonditionen, yet B2 must still appear on page
    // 2.
    Invoice(QStringLiteral("B2"), QStringLiteral("K2"), QStringLiteral("7.00"), QString(),
            QStringLiteral("ohne Zeile")); // no terms row: still listed
    pt::PrintTestHook hook;
    // An empty customer number lists every customer.
    const auto result = PrintOpenItemsList(QString(), kToday);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed) << result.error.toStdString();
    const pt::RecordedJob& job = *hook.LastJob();
    ASSERT_EQ(job.pageCount, 2);
    EXPECT_EQ(job.jobName, QStringLiteral("Vendrana OP-Liste"));
    EXPECT_EQ(Count(job, QStringLiteral("Offene Posten-Liste"), 1), 1);
    EXPECT_EQ(Count(job, QStringLiteral("Offene Posten-Liste"), 2), 1);
    EXPECT_EQ(Count(job, QStringLiteral("Übertrag"), 1), 1);
    // K1's customer line is repeated at the top of page 2.
    EXPECT_EQ(Count(job, QStringLiteral("K1"), 2), 1);
    EXPECT_EQ(Count(job, QStringLiteral("800.00"), 2), 1);  // K1's sum over both pages
    EXPECT_EQ(Count(job, QStringLiteral("B2"), 2), 1);
    EXPECT_EQ(Count(job, QStringLiteral("827.00"), 2), 1);  // grand total
    const QString pdf = pt::PdfText(job.outputPath);
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Gesamtsumme +827\\.00"))));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("Summe +27\\.00"))));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Seite 2")));
    KeepPdf(job, "open_items_list.pdf");
}

TEST_F(OpenItemsPrint, OpenItemsListForOneCustomer)
{
    // B1 has 20.00 open, 25.00 less 5.00. A1 belongs to K1 and must not be printed.
    Invoice(QStringLiteral("A1"), QStringLiteral("K1"), QStringLiteral("10.00"));
    Invoice(QStringLiteral("B1"), QStringLiteral("K2"), QStringLiteral("25.00"), QStringLiteral("5.00"));
    pt::PrintTestHook hook;
    ASSERT_EQ(PrintOpenItemsList(QStringLiteral("K2"), kToday).outcome, PrintOutcome::Printed);
    const pt::RecordedJob& job = *hook.LastJob();
    EXPECT_EQ(Count(job, QStringLiteral("A1")), 0);
    EXPECT_EQ(Count(job, QStringLiteral("B1")), 1);
    EXPECT_EQ(Count(job, QStringLiteral("20.00")), 3); // the row, the customer sum, the grand total
    EXPECT_EQ(Count(job, QStringLiteral("01.03.2024")), 1); // due 01.02.2024 + 29 days
}

// An invoice paid 147.00 with 3.00 cash discount granted, then raised by
// 14.40: every print shows Brutto - Bezahlt = Saldo, the discount counted
// as paid (164.40 - 150.00 = 14.40), the letter as the list.
TEST_F(OpenItemsPrint, BruttoLessPaidIsTheBalanceOnEveryPrint)
{
    // The invoice records 147.00 as paid, and the payment entry adds a 3.00 cash discount, so the
    // prints are expected to show 150.00 paid.
    Invoice(QStringLiteral("R1"), QStringLiteral("K1"), QStringLiteral("164.40"), QStringLiteral("147.00"));
    db.Insert(QStringLiteral("Zahlungseingang"), {{QStringLiteral("BelegNr"), QStringLiteral("ZB-1")},
                                                 {QStringLiteral("Datum"), QStringLiteral("05.02.2024")},
                                                 {QStringLiteral("RechnungNr"), QStringLiteral("R1")},
                                                 {QStringLiteral("Zahlungsbetrag"), QStringLiteral("147.00")},
                                                 {QStringLiteral("Skonto"), QStringLiteral("3.00")}});
    // Collects every text drawn at the same height as the anchor, that is, the whole row of the
    // anchor's invoice. If the anchor is missing, top stays -1.
    const auto line = [](const pt::RecordedJob& job, const QString& anchor) {
        QStringList texts;
        int top = -1;
        for (const auto& item : job.Texts())
            if (item.text == anchor)
                top = item.rect.top();
        for (const auto& item : job.Texts())
            if (item.rect.top() == top)
                texts << item.text;
        return texts;
    };
    pt::PrintTestHook hook;
    ASSERT_EQ(PrintOpenItemsList(QString(), kToday).outcome, PrintOutcome::Printed);
    QStringList row = line(*hook.LastJob(), QStringLiteral("R1"));
    EXPECT_TRUE(row.contains(QStringLiteral("164.40"))) << row.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("150.00"))) << row.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("14.40"))) << row.join(QLatin1Char(' ')).toStdString();

    // The dunning list's row as its window shows the stored invoice.
    const InvoiceRows read = ReadOpenInvoicesByCustomer(0, QString());
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 1u);
    // The last argument matches the AmountDecimals each test sets: 2 here and 1 in the next test.
    const DunningCandidate candidate = DunningCandidateFor(read.rows[0], kToday, 2);
    ASSERT_EQ(candidate.verdict, DunningVerdict::Listed);
    const DunningRow shown = DunningRowFromCells(candidate.cells);
    EXPECT_EQ(shown.paid, QStringLiteral("150.00"));
    EXPECT_EQ(shown.open, QStringLiteral("14.40"));
    // The letter is built from the row as the window shows it, and it must print the same paid and
    // open amounts as the list.
    const auto letters = PrintDunningLetters({shown}, kToday);
    ASSERT_EQ(letters.print.outcome, PrintOutcome::Printed);
    EXPECT_EQ(letters.letters, 1);
    row = line(*hook.LastJob(), QStringLiteral("R1"));
    EXPECT_TRUE(row.contains(QStringLiteral("150.00"))) << row.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("14.40"))) << row.join(QLatin1Char(' ')).toStdString();
}

// An invoice of 100.05 paid 50.03 while amounts had two decimals, printed
// after the shop set one: the list and the letter show what is owed as the
// invoice holds it (100.05 - 50.03 = 50.02), not the paid and open amounts
// rounded beside the gross as stored (100.05 - 50.0 = 50.0).
TEST_F(OpenItemsPrint, BruttoLessPaidIsTheBalanceWhenFewerDecimalsAreSetSince)
{
    Invoice(QStringLiteral("R1"), QStringLiteral("K1"), QStringLiteral("100.05"), QStringLiteral("50.03"));
    // The setting changes only after the invoice was stored with two-decimal amounts.
    Settings.AmountDecimals = 1;
    const QStringList owed{QStringLiteral("100.05"), QStringLiteral("50.03"), QStringLiteral("50.02")};
    // Keeps only texts on the anchor's row that contain exactly one dot. That drops the date
    // 01.02.2024, which has two dots, and the invoice number R1, which has none, leaving the three
    // amounts in drawing order.
    const auto amountsOf = [](const pt::RecordedJob& job, const QString& anchor) {
        int top = -1;
        for (const auto& item : job.Texts())
            if (item.text == anchor)
                top = item.rect.top();
        QStringList amounts;
        for (const auto& item : job.Texts())
            if (item.rect.top() == top && item.text.contains(QLatin1Char('.')) && item.text.count(QLatin1Char('.')) == 1)
                amounts << item.text;
        return amounts;
    };
    pt::PrintTestHook hook;
    ASSERT_EQ(PrintOpenItemsList(QString(), kToday).outcome, PrintOutcome::Printed);
    EXPECT_EQ(amountsOf(*hook.LastJob(), QStringLiteral("R1")), owed) << "open-items list";
    // With a single invoice, the customer's sum and the grand total both repeat the row's 50.02.
    EXPECT_EQ(Count(*hook.LastJob(), QStringLiteral("50.02")), 3) << "the row, the customer's sum, the total";

    const InvoiceRows read = ReadOpenInvoicesByCustomer(0, QString());
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.rows.size(), 1u);
    // One decimal, as AmountDecimals is now set. The row still has to carry the invoice's own
    // amounts, unrounded.
    const DunningCandidate candidate = DunningCandidateFor(read.rows[0], kToday, 1);
    ASSERT_EQ(candidate.verdict, DunningVerdict::Listed);
    const DunningRow shown = DunningRowFromCells(candidate.cells);
    EXPECT_EQ((QStringList{shown.amount, shown.paid, shown.open}), owed) << "dunning list's row";
    const auto letters = PrintDunningLetters({shown}, kToday);
    ASSERT_EQ(letters.print.outcome, PrintOutcome::Printed);
    EXPECT_EQ(letters.letters, 1);
    EXPECT_EQ(amountsOf(*hook.LastJob(), QStringLiteral("R1")), owed) << "letter";
    // The letter shows 50.02 only in the row and in its sum. Fee and interest are added as
    // separate lines.
    EXPECT_EQ(Count(*hook.LastJob(), QStringLiteral("50.02")), 2) << "the row and the letter's sum";
}

// No invoices are stored. The dunning list prints from the given rows alone and starts a new group
// whenever the customer changes.
TEST_F(OpenItemsPrint, DunningListGroupsRunsOfACustomer)
{
    pt::PrintTestHook hook;
    const auto result = PrintDunningList({Row("K1", "1", "R1", "01.03.2024", "10.00"),
                                          Row("K1", "2", "R2", "01.03.2024", "5.00"),
                                          Row("K2", "1", "R3", "01.03.2024", "7.00")},
                                         kToday);
    ASSERT_EQ(result.outcome, PrintOutcome::Printed);
    const pt::RecordedJob& job = *hook.LastJob();
    // There are two groups: K1 with 10.00 + 5.00 = 15.00, and K2 with 7.00.
    EXPECT_EQ(Count(job, QStringLiteral("Summe")), 2);
    EXPECT_EQ(Count(job, QStringLiteral("15.00")), 1);
    // 22.00 is the sum of all three rows.
    EXPECT_EQ(Count(job, QStringLiteral("22.00")), 1);
}

}  // namespace
