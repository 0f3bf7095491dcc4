// The document print against a real database and the PDF/recording targets:
// an invoice of 60 positions with set components, an article picture, two
// VAT rates, the delivery charge 9999 and a foot text, printed twice (one
// copy setting); plus the plain rules (line splitting, position numbers,
// order, totals and their rounding, copies).
#include "tests/documents/print_test_fixture.h"

#include "app/documents/print/document_print.h"
#include "app/documents/print/document_print_rules.h"
#include "app/documents/position_rules.h"
#include "platform/print/print.h"
#include "tests/support/qstring_printing.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace vendrana;
using namespace vendrana::documents::print;
namespace pp = platform::print;
namespace pt = platform::print::testing;

// ---------------------------------------------------------------------------
// Rules

TEST(DocumentPrintRules, SplitsTextAtEveryKindOfLineBreak)
{
    // Each case pairs a text with the lines it must split into; an empty text gives one empty
    // line.
    struct Case { QString text; QStringList lines; };
    // CRLF and LFCR each count as one break, and a lone CR or LF counts as one too. Two LFs in a
    // row are two breaks with an empty line between them. A trailing break leaves an empty last
    // line: "a\r\n" gives "a" and "".
    const Case cases[] = {
        {QString(), {QString()}},
        {QStringLiteral("a"), {QStringLiteral("a")}},
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\nb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
    };
    // The failure message shows the input text, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text.toStdString();
}

// Whole numbers are padded with leading blanks to three places ("1" gives "  1"), and longer ones
// print unchanged. For a dotted number, only the part before the dot is padded: "10.12" gives "
// 10.12".
TEST(DocumentPrintRules, PositionNumbersPrintWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1", "  1"}, {"12", " 12"}, {"123", "123"}, {"9999", "9999"}, {"12345", "12345"},
        {"2.1", "  2.1"}, {"10.12", " 10.12"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(PrintedPositionNumber(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(DocumentPrintRules, SortKeepsComponentsBehindTheirMainRowAndChargeLast)
{
    std::vector<PrintedPosition> positions;
    // The numbers are given out of order on purpose: "10" comes before "3" as text, and components
    // are mixed in.
    for (const char* nr : {"9999", "2", "2.1", "1", "2.2", "10", "3"}) {
        PrintedPosition p;
        p.PosNr = QString::fromUtf8(nr);
        positions.push_back(p);
    }
    // The expected order compares the main part as a number (3 before 10). Each dotted number
    // comes right behind its main row, in order of the part after the dot.
    SortPositions(positions);
    QStringList order;
    for (const auto& p : positions)
        order << p.PosNr;
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("1 2 2.1 2.2 3 10 9999"));
}

// The net is the sum of the stored nets, and the gross is that net plus every VAT line.
TEST(DocumentPrintRules, TotalsPrintTheStoredNetAndVatPerRateAndTheirSumAsGross)
{
    using platform::Money;
    auto m = [](const char* t) { return Money::ReadStored(QString::fromUtf8(t)); };
    // The VAT lines are the sums of the stored position VAT, not the rate
    // applied to the net sum: two positions of 1.50 at 19 % store 0.29 each,
    // so the line is 0.58 (3.00 x 19 % would be 0.57).
    std::map<int, RateSums> sums{{1900, {m("3.00"), m("0.58")}}, {1000, {m("10.00"), m("1.00")}},
                                 {0, {m("5.00"), m("0")}}, {700, {m("0"), m("0")}}};
    // The 2 is the number of decimals; the totals are read back as Money values, not as text.
    const vendrana::documents::print::DocumentTotals t = ComputeTotals(sums, 2);
    // Four rates go in but only three lines come out. The 7 % rate, with zero net and zero VAT,
    // gets no line. The 0 % rate keeps its line because its net is 5.00.
    ASSERT_EQ(t.vatLines.size(), 3u);
    // VAT lines come out in ascending rate key: 0, 1000, 1900.
    EXPECT_EQ(t.vatLines[0].rateKey, 0);
    EXPECT_EQ(t.vatLines[1].rateKey, 1000);
    EXPECT_EQ(t.vatLines[1].vat, m("1.00"));
    EXPECT_EQ(t.vatLines[2].vat, m("0.58"));
    // Worked: 3.00 + 10.00 + 5.00 = 18.00 net; 18.00 + 0.58 + 1.00 + 0 = 19.58 gross.
    EXPECT_EQ(t.net, m("18.00"));
    EXPECT_EQ(t.gross, m("19.58"));
    // Any rate, any number of rates.
    std::map<int, RateSums> many;
    // Keys 0, 250, ..., 10000 make 41 rates, each with a net of 1. Every one of them gets a line.
    for (int key = 0; key <= 10000; key += 250)
        many[key] = {m("1"), m("0.01")};
    EXPECT_EQ(ComputeTotals(many, 2).vatLines.size(), many.size());
}

TEST(DocumentPrintRules, AmountsAndCopies)
{
    // -0.001 rounds to zero and prints with no minus sign.
    EXPECT_EQ(AmountText(platform::Money::ReadStored(QStringLiteral("-0.001")), 2), QStringLiteral("0.00"));
    // -12.345 prints as -12.35, so the half rounds away from zero; no thousands separator is
    // inserted.
    EXPECT_EQ(AmountText(platform::Money::ReadStored(QStringLiteral("-12.345")), 2), QStringLiteral("-12.35"));
    EXPECT_EQ(AmountText(platform::Money::ReadStored(QStringLiteral("1234567.5")), 2), QStringLiteral("1234567.50"));
    // The key is the rate times 100, and a comma is read as the decimal point: "7,7" gives 770.
    EXPECT_EQ(VatRateKey(QStringLiteral("19")), 1900);
    EXPECT_EQ(VatRateKey(QStringLiteral("7,7")), 770);
    // An empty copies setting means one job. The setting counts copies beyond the first, so "2"
    // gives 3, and a negative value gives 0, which means nothing is printed.
    EXPECT_EQ(JobCountForCopies(QString()), 1);
    EXPECT_EQ(JobCountForCopies(QStringLiteral("2")), 3);
    EXPECT_EQ(JobCountForCopies(QStringLiteral("-1")), 0);
    // 900 + 200 = 1100 passes 1000, so a break is needed; 700 + 200 = 900 still fits.
    EXPECT_TRUE(RowNeedsPageBreak(900, 200, 1000, false));
    EXPECT_FALSE(RowNeedsPageBreak(700, 200, 1000, false));
    EXPECT_FALSE(RowNeedsPageBreak(100, 5000, 1000, true));  // a fresh page takes any row
}

// ---------------------------------------------------------------------------
// The printed invoice

class InvoicePrint : public documentprinttest::DocumentPrintTest {
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so this SetUp has to stop
        // here itself.
        if (HasFatalFailure())
            return;
        // The pictures are written into the user folder under the file names that the article BILD
        // and the company's Logo field refer to below.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(UserFile(QStringLiteral("bild.png"))));
        QImage logo(600, 150, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        ASSERT_TRUE(logo.save(UserFile(QStringLiteral("logo.png"))));
        // With no quantity decimals, the quantity 1 prints as a whole number.
        Settings.QtyDecimals = 0;
        Settings.PrintOptions[1] = 3;   // logo right
        Settings.PrintOptions[2] = 1;   // footer centred
        Settings.PrintOptions[12] = 1;  // salesperson
        Settings.PrintPictureByType[4] = 1;  // pictures on invoices
        // The currency text appears in the total labels, such as "Nettobetrag EUR".
        db.Execute(QStringLiteral("UPDATE Einstellungen SET Waehrung = 'EUR'"));
        db.Execute(QStringLiteral(
            "UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Name2 = '', Strasse = 'Hauptstraße 5', "
            "Land = 'D', PLZ = '10115', Ort = 'Berlin', Tel = '030 1234', Mail = 'info@muster.de', "
            "Bank = 'Sparkasse', IBAN = 'DE02100500000024290661', BIC = 'BELADEBEXXX', Logo = 'logo.png'"));
        // Position 7 uses this article, so its picture is printed once per copy.
        db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("BILD")},
                                              {QStringLiteral("Artikelbild"), QStringLiteral("bild.png")}});
        // The set SET gets two components. KOMP1 (type SET2) is expected in the printout and KOMP2
        // (type SET1) is not.
        db.Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                                  {QStringLiteral("ArtNr"), QStringLiteral("KOMP1")},
                                                  {QStringLiteral("Typ"), QStringLiteral("SET2")}});
        db.Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                                  {QStringLiteral("ArtNr"), QStringLiteral("KOMP2")},
                                                  {QStringLiteral("Typ"), QStringLiteral("SET1")}});
    }

    // Invoice 1001: positions 1..60 (position k costs k.00; odd at 19 %,
    // even at 7 %), position 5 a set with a printed and a hidden component,
    // position 7 an article with a picture, the delivery charge 9999.
    void InsertInvoice(const QString& footText)
    {
        // Rows are collected first and inserted with one call after the loop.
        std::vector<testsupport::Row> rows;
        // The stored VAT of every row is summed, so the expected gross matches the per-rate sums
        // that the print uses rather than a rate applied to the net sum.
        platform::Money vatSum;
        net = platform::Money();
        // Each row's price and total are the same amount, because every quantity is 1.
        auto add = [&](const QString& nr, const QString& art, const QString& text, double gesamtValue, const char* rate) {
            // The amount is stored as text with two decimals: k = 7 gives "7.00", and 5.90 stays
            // "5.90".
            const QString gesamt = QString::number(gesamtValue, 'f', 2);
            // VAT and gross are derived from the net and rate text with two decimals, and stored
            // per row as the database would hold them.
            const auto [vat, brutto] = documents::VatAndGrossOfNet(gesamt, QString::fromUtf8(rate), 2);
            rows.push_back({{QStringLiteral("BelegNr"), QStringLiteral("1001")},
                            {QStringLiteral("PosNr"), nr},
                            {QStringLiteral("ArtNr"), art},
                            {QStringLiteral("Artikelbezeichnung"), text},
                            {QStringLiteral("Menge"), QStringLiteral("1")},
                            {QStringLiteral("ME"), QStringLiteral("Stk")},
                            {QStringLiteral("Preis"), gesamt},
                            {QStringLiteral("Gesamt"), gesamt},
                            {QStringLiteral("Mwst_Betrag"), vat},
                            {QStringLiteral("Brutto"), brutto},
                            {QStringLiteral("Mwst"), QString::fromUtf8(rate)}});
            // The sums are read back from the stored texts, so they carry exactly the rounded
            // values that were written.
            net += platform::Money::ReadStored(gesamt);
            vatSum += platform::Money::ReadStored(vat);
        };
        for (int k = 1; k <= 60; ++k) {
            // Position 5 is the set and position 7 the article with a picture; all other positions
            // get their own article number, such as "A12".
            const QString art = k == 5 ? QStringLiteral("SET") : k == 7 ? QStringLiteral("BILD") : QStringLiteral("A%1").arg(k);
            // Each text has a CRLF, so every position prints two lines. The first line, "Artikel
            // k", is what the carry test reads back; odd k bill 19 %, even k 7 %.
            add(QString::number(k), art, QStringLiteral("Artikel %1\r\nZweite Zeile %1").arg(k), k, k % 2 ? "19" : "7");
            // The components follow their main row directly and carry zero amounts, so they change
            // neither net nor VAT.
            if (k == 5) {
                add(QStringLiteral("5.1"), QStringLiteral("KOMP1"), QStringLiteral("Komponente sichtbar"), 0, "19");
                add(QStringLiteral("5.2"), QStringLiteral("KOMP2"), QStringLiteral("Komponente verborgen"), 0, "19");
            }
        }
        // The delivery charge adds 5.90 at 19 %. With 1 + ... + 60 = 1830, the net becomes
        // 1835.90.
        add(QStringLiteral("9999"), QString(), QStringLiteral("Versandkosten"), 5.90, "19");
        ASSERT_TRUE(db.InsertRows(QStringLiteral("Rechnung_Pos"), rows));
        // The head stores this net and gross, and the totals test later looks for the gross text
        // once on each copy's last page.
        gross = net + vatSum;
        ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"),
                              {{QStringLiteral("BelegNr"), QStringLiteral("1001")},
                               {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                               {QStringLiteral("Kundennummer"), QStringLiteral("K7")},
                               {QStringLiteral("Adresse"), QStringLiteral("Firma Beispiel\r\nFrau Erika Muster\r\nLindenweg 3\r\nD-80331 München")},
                               {QStringLiteral("ZK"), QStringLiteral("14 Tage netto")},
                               {QStringLiteral("LK"), QStringLiteral("frei Haus")},
                               {QStringLiteral("Betrag"), net.ToText(2)},
                               {QStringLiteral("Inklusive"), gross.ToText(2)},
                               {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                               {QStringLiteral("Kopftext"), QStringLiteral("Wir danken für Ihren Auftrag.")},
                               {QStringLiteral("Fusstext"), footText}}));
    }

    // The page's texts are joined with line breaks, for contains checks and readable failure
    // output.
    static QString PageText(const pt::RecordedJob& job, int page)
    {
        QStringList texts;
        for (const auto& item : job.Texts(page))
            texts << item.text;
        return texts.join(QLatin1Char('\n'));
    }

    // With VENDRANA_PICTURE_DIR set, the printout is kept there to be looked at.
    static void KeepPdf(const pt::RecordedJob& job, const QString& name)
    {
        // Without the variable set, nothing is copied; any earlier file of that name is removed
        // first so the copy can succeed.
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty()) {
            QFile::remove(folder + QLatin1Char('/') + name);
            EXPECT_TRUE(QFile::copy(job.outputPath, folder + QLatin1Char('/') + name));
        }
    }

    // InsertInvoice fills these, and the tests compare the printed amounts with them.
    platform::Money net, gross;
};

TEST_F(InvoicePrint, SixtyPositionsOverSeveralPagesWithCarryTotalsFooterAndCopies)
{
    InsertInvoice(QStringLiteral("Bitte überweisen Sie den Betrag\r\nohne Abzug."));
    // With "1", JobCountForCopies gives 2. Both copies land in one job, so the page count must be
    // even and copy 2 starts at pagesPerCopy + 1.
    Settings.DocCopies = QStringLiteral("1");  // two copies
    pt::PrintTestHook hook;
    // A non-zero answer means a printer is chosen, which the print needs before it starts.
    ASSERT_NE(pp::AskPrinter(), 0);
    // An empty string means the print reported no error.
    ASSERT_EQ(PrintDocument(3000, QStringLiteral("1001")), QString());
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->succeeded);
    EXPECT_EQ(job->resolution, 600);
    ASSERT_EQ(job->pageCount % 2, 0);
    const int pagesPerCopy = job->pageCount / 2;
    // 60 positions of two lines each need at least three pages, so carry amounts appear.
    ASSERT_GE(pagesPerCopy, 3);

    // Page head (both copies).
    for (int page : {1, pagesPerCopy + 1}) {
        const QString text = PageText(*job, page);
        EXPECT_TRUE(text.contains(QStringLiteral("RECHNUNG"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Nummer: 1001")));
        EXPECT_TRUE(text.contains(QStringLiteral("Datum: 14.12.2026")));
        EXPECT_TRUE(text.contains(QStringLiteral("Kunden-Nr.: K7")));
        EXPECT_TRUE(text.contains(QStringLiteral("Verkäufer: Chef")));
        EXPECT_TRUE(text.contains(QStringLiteral("D-80331 München")));
        EXPECT_TRUE(text.contains(QStringLiteral("Muster Handel GmbH, Hauptstraße 5, 10115 Berlin")));
    }
    // Carried amount: the sum of the rows on page 1 ends page 1 and opens page 2.
    int page1Sum = 0;
    for (const auto& item : job->Texts(1)) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Artikel (\\d+)$")).match(item.text);
        if (m.hasMatch())
            page1Sum += m.captured(1).toInt();
    }
    ASSERT_GT(page1Sum, 0);
    const QString carry = AmountText(platform::Money::FromInteger(page1Sum), 2);
    // Counts only text items that equal the given text exactly, not ones that merely contain it.
    auto countOn = [&](int page, const QString& text) {
        int n = 0;
        for (const auto& item : job->Texts(page))
            n += item.text == text;
        return n;
    };
    EXPECT_EQ(countOn(1, QStringLiteral("Übertrag")), 1);
    EXPECT_EQ(countOn(1, carry), 1) << PageText(*job, 1).toStdString();
    // On page 2 the carry label appears twice: once carried in at the top and once carried on at
    // the bottom.
    EXPECT_EQ(countOn(2, QStringLiteral("Übertrag")), 2);  // opens page 2, ends it
    EXPECT_GE(countOn(2, carry), 1);
    EXPECT_EQ(countOn(2, QStringLiteral("Seite 2 von Rechnung-Nr. 1001")), 1);
    // Copy 2 numbers its pages anew, so its second page is pagesPerCopy + 2.
    EXPECT_EQ(countOn(pagesPerCopy + 2, QStringLiteral("Seite 2 von Rechnung-Nr. 1001")), 1);  // copy 2 counts anew
    // Footer on every page, once.
    for (int page = 1; page <= job->pageCount; ++page) {
        // The footer joins the company parts with "   |   " and puts the country before the postal
        // code.
        EXPECT_EQ(countOn(page, QStringLiteral("Muster Handel GmbH   |   Hauptstraße 5   |   D-10115 Berlin")), 1) << page;
    }
    // Set components: SET2 printed, SET1 not; delivery charge whole; a picture.
    const QString all = job->AllText();
    EXPECT_TRUE(all.contains(QStringLiteral("Komponente sichtbar")));
    EXPECT_FALSE(all.contains(QStringLiteral("Komponente verborgen")));
    // The component number appears between line breaks in the joined text, not run together with
    // other text.
    EXPECT_TRUE(all.contains(QStringLiteral("\n5.1\n")));
    EXPECT_TRUE(all.contains(QStringLiteral("\n9999\n")));
    // Per copy: the logo on every page and the article picture once.
    EXPECT_EQ(Pictures(*job), job->pageCount + 2);
    // Totals per rate and the stored gross, on the last page of each copy.
    for (int page : {pagesPerCopy, job->pageCount}) {
        const QString text = PageText(*job, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Nettobetrag EUR"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("7.00% Mwst. von EUR ")));
        EXPECT_TRUE(text.contains(QStringLiteral("19.00% Mwst. von EUR ")));
        EXPECT_TRUE(text.contains(QStringLiteral("Bruttobetrag EUR")));
        // The gross built from the stored VAT (net 1835.90 plus vatSum) must appear exactly once.
        EXPECT_EQ(countOn(page, AmountText(gross, 2)), 1);
        EXPECT_TRUE(text.contains(QStringLiteral("ohne Abzug.")));
        EXPECT_TRUE(text.contains(QStringLiteral("14 Tage netto")));
    }
    // The PDF reads back alike.
    const QString pdf = pt::PdfText(job->outputPath);
    EXPECT_EQ(pt::PdfPageCount(job->outputPath), job->pageCount);
    EXPECT_TRUE(pdf.contains(QStringLiteral("RECHNUNG")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Seite 2 von Rechnung-Nr. 1001")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Bruttobetrag EUR")));
    // The regex accepts any run of blanks around the bar, so the count matches the recorded footer
    // whatever spacing the text extraction keeps.
    EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("Muster Handel GmbH +\\| +Hauptstra"))), job->pageCount);
    // Each page of the PDF is rendered at 80 dpi to PNG files whose names start with "invoice".
    if (qEnvironmentVariableIsSet("VENDRANA_PICTURE_DIR"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-png"), job->outputPath,
                                                       qEnvironmentVariable("VENDRANA_PICTURE_DIR") + QStringLiteral("/invoice")});
}

TEST_F(InvoicePrint, TextsInPrinterPixelsAndUnsetLogoZoomIsFullSize)
{
    InsertInvoice(QString());
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_EQ(PrintDocument(3000, QStringLiteral("1001")), QString());
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    const auto* title = job->FindText(QStringLiteral("RECHNUNG"));
    ASSERT_NE(title, nullptr);
    // 110 units of a 7016-unit page, x 4/3: the same share of the page on any printer.
    EXPECT_NEAR(title->fontPixelSize, 110.0 * 4 / 3 * job->pageHeight / 7016, 1.5);
    // The first picture drawn is taken as the logo, which assumes it comes before the article
    // picture.
    const pt::DrawnItem* logo = nullptr;
    for (const auto& item : job->items)
        if (item.kind == pt::DrawnItem::Kind::Picture && !logo)
            logo = &item;
    ASSERT_NE(logo, nullptr);
    // With no zoom set, the 600-pixel logo scales as a 2479-unit page width: on a page 4958 pixels
    // wide it is 1200 wide.
    EXPECT_NEAR(logo->rect.width(), 600.0 * job->pageWidth / 2479, 1.5);
    // Without foot text the totals stand at the bottom, above the footer.
    const auto* grossLabel = job->FindText(QStringLiteral("Bruttobetrag EUR"));
    ASSERT_NE(grossLabel, nullptr);
    // With an empty foot text, the totals sit in the lowest sixth of the last page.
    EXPECT_GT(grossLabel->rect.top(), job->pageHeight * 5 / 6);
    EXPECT_EQ(grossLabel->page, job->pageCount);
}

// A word longer than the line in the head or foot text is broken at the
// right edge: nothing prints past it, and nothing of the word is lost.
TEST_F(InvoicePrint, AWordLongerThanTheLineBreaksAtTheEdge)
{
    // Both words are far wider than any line, so each must be cut into several pieces.
    const QString head = QString(300, QLatin1Char('K'));
    const QString foot = QString(300, QLatin1Char('F'));
    InsertInvoice(QStringLiteral("Fuss ") + foot);
    // The head text is set after InsertInvoice, which writes no Kopftext of its own here.
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Rechnung_Head SET Kopftext = ?"), {QStringLiteral("Kopf ") + head}));
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_EQ(PrintDocument(3000, QStringLiteral("1001")), QString());
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    QString heads, foots;
    for (const auto& item : job->items) {
        if (item.kind != pt::DrawnItem::Kind::Text)
            continue;
        // No text item, of any kind, may reach past the right page edge.
        EXPECT_LE(item.rect.right(), job->pageWidth) << item.text.left(20).toStdString();
        // The pieces are joined in drawing order. Equality with the whole word shows that nothing
        // was dropped or printed twice.
        if (item.text.startsWith(QStringLiteral("KK")))
            heads += item.text;
        if (item.text.startsWith(QStringLiteral("FF")))
            foots += item.text;
    }
    EXPECT_EQ(heads, head);
    EXPECT_EQ(foots, foot);
    KeepPdf(*job, QStringLiteral("long_word.pdf"));
    // "Kopf" stands as its own item, so the long word began on a new line.
    EXPECT_NE(job->FindText(QStringLiteral("Kopf")), nullptr);
}

TEST(DocumentPrintRules, LinesBreakAtBlanksAndLongWordsAtTheEdge)
{
    // Width is measured in characters here, which makes the breaks easy to count.
    const auto measure = [](const QString& text) { return static_cast<int>(text.size()); };
    EXPECT_EQ(BreakLineToWidth(QStringLiteral("passt gut"), 10, measure), QStringList({"passt gut"}));
    // "eins zwei" is exactly 9 characters and still fits, so a line may fill the width exactly.
    EXPECT_EQ(BreakLineToWidth(QStringLiteral("eins zwei drei"), 9, measure), QStringList({"eins zwei", "drei"}));
    // "ab" keeps its own line, and the long word is cut into 6-character pieces. Its rest "hiff"
    // shares a line with " x", which makes 6 again.
    EXPECT_EQ(BreakLineToWidth(QStringLiteral("ab Donaudampfschiff x"), 6, measure),
              QStringList({"ab", "Donaud", "ampfsc", "hiff x"}));
    // An empty line stays one empty line rather than no line.
    EXPECT_EQ(BreakLineToWidth(QString(), 6, measure), QStringList({""}));
}

// The incoming invoice prints the supplier's delivery-note and invoice
// numbers on lines of their own: the clerk's line comes below them.
TEST_F(InvoicePrint, TheIncomingInvoiceClerkStandsBelowTheSuppliersNumbers)
{
    // The clerk's line is switched on and the salesperson's off. The clerk's name comes from the
    // session user.
    Settings.PrintOptions[3] = 1;   // clerk
    Settings.PrintOptions[12] = 0;
    Session.UserName = QStringLiteral("Chef");
    ASSERT_TRUE(db.Insert(QStringLiteral("ER_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("77")},
                                                       {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                       {QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                       {QStringLiteral("Adresse"), QStringLiteral("Lieferant GmbH")},
                                                       {QStringLiteral("Lieferschein"), QStringLiteral("LS-5")},
                                                       {QStringLiteral("Rechnung"), QStringLiteral("RE-9")}}));
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    // 9000 is the incoming-invoice kind, printed from ER_Head with no positions.
    ASSERT_EQ(PrintDocument(9000, QStringLiteral("77")), QString());
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    const pt::DrawnItem* note = nullptr;
    const pt::DrawnItem* invoice = nullptr;
    const pt::DrawnItem* clerk = nullptr;
    for (const auto& item : job->items) {
        // Only the first matching item counts, in case a value is drawn more than once.
        if (item.text.endsWith(QStringLiteral(": LS-5")) && !note) note = &item;
        if (item.text.endsWith(QStringLiteral(": RE-9")) && !invoice) invoice = &item;
        if (item.text.endsWith(QStringLiteral(": Chef")) && !clerk) clerk = &item;
    }
    ASSERT_NE(note, nullptr);
    ASSERT_NE(invoice, nullptr);
    ASSERT_NE(clerk, nullptr);
    EXPECT_GT(invoice->rect.top(), note->rect.top());
    // The clerk's top must not lie above the bottom of the invoice-number line, so the two cannot
    // overlap.
    EXPECT_GE(clerk->rect.top(), invoice->rect.bottom()) << "the clerk is printed over the supplier's invoice number";
    KeepPdf(*job, QStringLiteral("incoming_invoice.pdf"));
}

TEST_F(InvoicePrint, FailuresAreReported)
{
    InsertInvoice(QString());
    pt::PrintTestHook hook;
    // No printer chosen: the print says so instead of returning quietly.
    EXPECT_FALSE(PrintDocument(3000, QStringLiteral("1001")).isEmpty());
    // Later printer dialogs are answered with Confirm, so AskPrinter can succeed.
    hook.SetDialogAnswer(pt::DialogAnswer::Confirm);
    ASSERT_NE(pp::AskPrinter(), 0);
    // 4711 is not a known kind, so the print fails with a message.
    EXPECT_FALSE(PrintDocument(4711, QStringLiteral("1001")).isEmpty());  // no such kind
    // With -1, JobCountForCopies gives 0 jobs.
    Settings.DocCopies = QStringLiteral("-1");
    ASSERT_NE(pp::AskPrinter(), 0);
    // Printing no copy counts as success, with an empty error text.
    EXPECT_EQ(PrintDocument(3000, QStringLiteral("1001")), QString());  // no copy wanted: nothing printed
    // Even with nothing printed, the chosen printer is released.
    EXPECT_FALSE(pp::PrinterChosen());
}

}  // namespace
