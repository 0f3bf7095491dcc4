// The named-printer road against simulated queues (PDF receipt pages).
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "tests/platform/print/pdf_reading.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>

namespace pp = platform::print;
namespace pt = platform::print::testing;

namespace {

// Face name passed to every font call; widths are compared through ratios or tolerances, not fixed
// values.
const QString kFace = QStringLiteral("Arial");

// Each test gets a fresh hook that offers the two simulated queues. The named printer lives in
// module state behind free functions, so TearDown closes it to keep a test that stopped early from
// leaving it open for the next one.
class NamedPrinterTest : public ::testing::Test {
protected:
    void SetUp() override { hook.SetNamedPrinters({QStringLiteral("Bon"), QStringLiteral("Kasse 2")}); }
    void TearDown() override { pp::CloseNamedPrinter(); }

    pt::PrintTestHook hook;
};

TEST_F(NamedPrinterTest, ListsTheInstalledQueues)
{
    // Queues come back in the order the hook was given them.
    EXPECT_EQ(pp::ListInstalledPrinters(), (QStringList{QStringLiteral("Bon"), QStringLiteral("Kasse 2")}));
}

TEST_F(NamedPrinterTest, MissingPrinterIsReportedNotIgnored)
{
    QString error;
    // A name that is not among the queues fails the open, and the error text includes that name.
    EXPECT_FALSE(pp::OpenNamedPrinter(QStringLiteral("Fehlt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Fehlt"))) << error.toStdString();
    EXPECT_EQ(pp::LastNamedPrinterError(), error);
    // After the failed open, every later call acts as if there were no printer: starting is
    // refused, metrics read 0, ending fails with a message, and neither a file nor a job record
    // appears.
    EXPECT_FALSE(pp::NamedPrinterOpen());
    EXPECT_FALSE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    EXPECT_DOUBLE_EQ(pp::NamedPrinterMetric(pp::MetricPageWidth), 0);
    EXPECT_FALSE(pp::EndNamedPrinterDocument(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(hook.OutputFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(hook.Jobs().empty());
}

// A receipt whose page break failed is not reported as printed.
TEST_F(NamedPrinterTest, AFailedPageBreakFailsTheDocument)
{
    // Every page break now fails. Drawing still goes on afterwards, as a caller that ignores the
    // result would, and the failure must surface at EndNamedPrinterDocument.
    hook.FailPageBreaks(true);
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 12));
    pp::NamedPrinterText(10, 10, QStringLiteral("Semmel"));
    EXPECT_FALSE(pp::NamedPrinterPageBreak());
    pp::NamedPrinterText(10, 10, QStringLiteral("Brot"));
    QString error;
    EXPECT_FALSE(pp::EndNamedPrinterDocument(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("Die nächste Seite konnte nicht begonnen werden."))) << error.toStdString();
}

TEST_F(NamedPrinterTest, EmptyNameOpensTheDefaultPrinterAndNoDefaultIsAnError)
{
    // An empty name selects the default queue, which here is the first one handed to the hook.
    ASSERT_TRUE(pp::OpenNamedPrinter(QString()));
    EXPECT_EQ(pp::NamedPrinterName(), QStringLiteral("Bon"));
    pp::CloseNamedPrinter();
    EXPECT_FALSE(pp::NamedPrinterOpen());

    // With no queues there is no default, so the empty name now fails with a message.
    hook.SetNamedPrinters({});
    QString error;
    EXPECT_FALSE(pp::OpenNamedPrinter(QString(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(NamedPrinterTest, MetricsFollowTheUnit)
{
    // An 80 by 200 mm page at 203 dpi, which in pixels is 80 / 25.4 * 203 ≈ 639.4 wide and about
    // 1598.4 high.
    hook.SetReceiptPage(80, 200, 203);
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Kasse 2")));
    // Pixels are the unit right after opening.
    EXPECT_EQ(pp::NamedPrinterUnit(), pp::UnitPixels);
    const double widthPx = pp::NamedPrinterMetric(pp::MetricPageWidth);
    const double heightPx = pp::NamedPrinterMetric(pp::MetricPageHeight);
    EXPECT_NEAR(widthPx, 80 / 25.4 * 203, 2);
    EXPECT_NEAR(heightPx, 200 / 25.4 * 203, 2);
    EXPECT_DOUBLE_EQ(pp::NamedPrinterMetric(pp::MetricResolutionX), 203);

    // The same 80 mm width read in each unit: 80 mm, 80 / 25.4 ≈ 3.15 inches, and 3.15 * 72 ≈
    // 226.8 points.
    struct Case { pp::PrinterUnit unit; double width; double tolerance; };
    for (const Case& c : {Case{pp::UnitMillimetres, 80, 0.2}, Case{pp::UnitInches, 80 / 25.4, 0.01},
                          Case{pp::UnitPoints, 80 / 25.4 * 72, 0.5}}) {
        pp::SetNamedPrinterUnit(c.unit);
        EXPECT_NEAR(pp::NamedPrinterMetric(pp::MetricPageWidth), c.width, c.tolerance) << c.unit;
    }
    // A metric number the module does not know reads as 0.
    EXPECT_DOUBLE_EQ(pp::NamedPrinterMetric(12345), 0);
}

TEST_F(NamedPrinterTest, FontsAreTruePoints)
{
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    // An empty face name is refused.
    EXPECT_FALSE(pp::SetNamedPrinterFont(QString(), 12));
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 12));
    const double height12 = pp::NamedPrinterTextHeight();
    // 12 points at 203 dpi: an em of ~34 pixels, a line a little taller.
    EXPECT_GT(height12, 12 / 72.0 * 203);
    EXPECT_LT(height12, 12 / 72.0 * 203 * 1.4);
    // Width in pixels. Switching to millimetres must give the same width divided by 203 and
    // multiplied by 25.4, so the unit changes only the reading, not the font.
    const double width12 = pp::NamedPrinterTextWidth(QStringLiteral("Summe"));
    pp::SetNamedPrinterUnit(pp::UnitMillimetres);
    EXPECT_NEAR(pp::NamedPrinterTextWidth(QStringLiteral("Summe")), width12 / 203 * 25.4, 0.01);
    pp::SetNamedPrinterUnit(pp::UnitPixels);
    // A 16-point bold font must be wider than the 12-point width scaled by 16/12, which shows the
    // size is honoured and bold adds to it.
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 16, pp::FontBold));
    EXPECT_GT(pp::NamedPrinterTextWidth(QStringLiteral("Summe")), width12 * 16 / 12);
}

// A small receipt as the till prints it: centred head, amount lines with
// right-aligned totals, a page break, the footer.
TEST_F(NamedPrinterTest, ReceiptPrintsToANarrowPdfPage)
{
    // An 80 by 120 mm page at 203 dpi is about 639 by 959 pixels, which 40 lines of 12-point text
    // overflow.
    hook.SetReceiptPage(80, 120, 203);
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::black);

    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    const double W = pp::NamedPrinterMetric(pp::MetricPageWidth);
    const double H = pp::NamedPrinterMetric(pp::MetricPageHeight);
    // v and h scale layout units to the page as n * H / 2104 and n * W / 512, so h(10) ≈ 12.5
    // pixels on a 639-pixel width. L and R are the left and right margins.
    auto v = [&](double n) { return n * H / 2104; };
    auto h = [&](double n) { return n * W / 512; };
    const double L = h(10);
    const double R = W - h(10);
    // Horizontal centre in whole pixels; the logo and the head are centred by subtracting half
    // their width from it.
    const int c = static_cast<int>(W) / 2;
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    pp::SetNamedPrinterUnit(pp::UnitPixels);
    double y = std::round(v(10));
    pp::NamedPrinterPicture(logo, c - logo.width() / 2, y);
    y += logo.height() + v(30);
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 16, pp::FontBold));
    const QString head = QStringLiteral("Bäckerei Süß");
    pp::NamedPrinterText(c - static_cast<int>(pp::NamedPrinterTextWidth(head)) / 2, y, head);
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 12));
    y = std::round(y + v(200));
    // The line step is the text height rounded up, so rows never overlap. A row that would reach
    // past H starts a new page at y = 0.
    const double step = std::ceil(pp::NamedPrinterTextHeight());
    for (int line = 1; line <= 40; ++line) {
        if (y + step > H) {
            ASSERT_TRUE(pp::NamedPrinterPageBreak());
            y = 0;
        }
        const QString amount = QStringLiteral("%1.90 €").arg(line);
        pp::NamedPrinterText(L, y, QStringLiteral("Semmel %1").arg(line));
        // Right alignment: the amount's measured width is subtracted from R, so its right edge
        // sits at the margin.
        pp::NamedPrinterText(R - static_cast<int>(pp::NamedPrinterTextWidth(amount)), y, amount);
        y += step;
    }
    pp::NamedPrinterText(L, y, QStringLiteral("Es bediente Sie: Kassa"));
    pp::NamedPrinterBox(L, y + v(40), R - L, 2);
    QString error;
    // Ending must succeed, and it also closes the printer, so no CloseNamedPrinter is needed
    // before reading the record.
    ASSERT_TRUE(pp::EndNamedPrinterDocument(&error)) << error.toStdString();
    EXPECT_FALSE(pp::NamedPrinterOpen()) << "ending the document closes the printer";

    // The recorded job supplies the geometry. The PDF file is then read back to check text, page
    // count and placement on their own.
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->namedPrinter);
    EXPECT_EQ(job->printerName, QStringLiteral("Bon"));
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Bondruck"));
    EXPECT_EQ(job->resolution, 203);
    EXPECT_GE(job->pageCount, 2);
    const pt::DrawnItem* headItem = job->FindText(head);
    ASSERT_NE(headItem, nullptr);
    EXPECT_TRUE(headItem->bold);
    EXPECT_DOUBLE_EQ(headItem->fontSize, 16);
    // 16 points at 203 dpi is 16 / 72 * 203 ≈ 45.1 pixels.
    EXPECT_NEAR(headItem->fontPixelSize, 16 / 72.0 * 203, 1);
    EXPECT_NEAR(headItem->rect.center().x(), c, 2) << "centred";
    const pt::DrawnItem* last = job->FindText(QStringLiteral("40.90 €"));
    ASSERT_NE(last, nullptr);
    // rect.right() is the last pixel inside the box, so one is added before comparing with the
    // edge R.
    EXPECT_NEAR(last->rect.right() + 1, R, 2) << "right-aligned";
    EXPECT_EQ(last->page, job->pageCount);

    const QString text = pt::PdfText(job->outputPath);
    EXPECT_TRUE(text.contains(head)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("40.90 €")));
    EXPECT_TRUE(text.contains(QStringLiteral("Es bediente Sie: Kassa")));
    EXPECT_EQ(pt::PdfPageCount(job->outputPath), job->pageCount);
    const auto words = print_test::PdfWords(job->outputPath);
    const auto* first = print_test::FindWord(words, QStringLiteral("Semmel"), 1);
    ASSERT_NE(first, nullptr);
    // The first word on page 1 must start at the left margin. L pixels at 203 dpi are L * 72 / 203
    // PDF points, about 4.4 for L ≈ 12.5.
    EXPECT_NEAR(first->xMin, L * 72 / 203, 1.0);
}

TEST_F(NamedPrinterTest, OneDocumentAtATime)
{
    // While a document runs, a second start and an open of another queue are both refused. The
    // first document still ends normally and is the only job.
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("eins")));
    EXPECT_FALSE(pp::StartNamedPrinterDocument(QStringLiteral("zwei")));
    QString error;
    EXPECT_FALSE(pp::OpenNamedPrinter(QStringLiteral("Kasse 2"), &error)) << "the running document is not cut off";
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(pp::SetNamedPrinterFont(kFace, 10));
    pp::NamedPrinterText(10, 10, QStringLiteral("eins"));
    EXPECT_TRUE(pp::EndNamedPrinterDocument());
    // Ending closed the printer, so a second end finds nothing and fails.
    EXPECT_FALSE(pp::EndNamedPrinterDocument()) << "nothing left to end";
    ASSERT_EQ(hook.Jobs().size(), 1u);
    EXPECT_TRUE(pt::PdfText(hook.Jobs()[0].outputPath).contains(QStringLiteral("eins")));
}

TEST_F(NamedPrinterTest, ClosingWithoutEndingHandsNothingOn)
{
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("abgebrochen")));
    // Closing mid-document still records the job, but as not succeeded. The following open and
    // start show that the printer state was fully reset.
    pp::CloseNamedPrinter();
    EXPECT_FALSE(pp::NamedPrinterOpen());
    ASSERT_EQ(hook.Jobs().size(), 1u);
    EXPECT_FALSE(hook.Jobs()[0].succeeded);
    // The next receipt prints normally.
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bon")));
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("weiter")));
    EXPECT_TRUE(pp::EndNamedPrinterDocument());
}

}  // namespace
