// The print-dialog road, printed to PDF through the test hook and read back.
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "tests/platform/print/pdf_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace pp = platform::print;
namespace pt = platform::print::testing;
using print_test::FindWord;
using print_test::PdfWords;
using print_test::Points;

namespace {

// Face name used for every numbered typeface in these tests.
const QString kJobFace = QStringLiteral("Arial");

class PrintJobTest : public ::testing::Test {
protected:
    // The job and the chosen printer live in module state behind free functions. Ending also
    // releases the chosen printer, and FreeTypefaces runs after every test so that numbered
    // typefaces loaded here do not reach the next test.
    void TearDown() override
    {
        // A failed assertion may leave a job open; the next test starts clean.
        if (pp::PrinterCanvas() != 0 || pp::PrinterChosen())
            (void)pp::EndPrintJob(); // only cleaning up; the test has had its say
        pp::FreeTypefaces();
    }

    // Asks, starts the job and begins drawing; fonts 1 (60, body) and 2 (110 bold).
    void StartJob(const QString& name = QStringLiteral("Vendrana Test"))
    {
        // Order matters: a printer must be chosen before BeginPrintJob, and drawing needs the
        // canvas that the started job provides.
        ASSERT_NE(pp::AskPrinter(), 0);
        ASSERT_TRUE(pp::LoadTypeface(1, kJobFace, 60));
        ASSERT_TRUE(pp::LoadTypeface(2, kJobFace, 110, pp::FontBold));
        ASSERT_TRUE(pp::BeginPrintJob(name));
        ASSERT_TRUE(pp::BeginDrawing(pp::PrinterCanvas()));
        pp::SetDrawingMode(pp::DrawingTransparent);
        ASSERT_TRUE(pp::SetDrawingFont(1));
    }

    QString FinishJob()
    {
        // Drawing is ended before the job. An empty returned path means no job was recorded.
        pp::EndDrawing();
        EXPECT_TRUE(pp::EndPrintJob()) << pp::LastPrintError().toStdString();
        const pt::RecordedJob* job = hook.LastJob();
        return job ? job->outputPath : QString();
    }

    pt::PrintTestHook hook;
};

TEST_F(PrintJobTest, PdfPageIsA4At600Dpi)
{
    // Before AskPrinter the page width reads 0.
    EXPECT_EQ(pp::PrintablePageWidth(), 0) << "no printer chosen yet";
    ASSERT_NE(pp::AskPrinter(), 0);
    EXPECT_EQ(pp::PrinterResolution(), 600);
    // A4 at 600 dpi: 210 / 25.4 * 600 ≈ 4960.6 and 297 / 25.4 * 600 ≈ 7015.7 pixels.
    EXPECT_NEAR(pp::PrintablePageWidth(), 4960, 2);
    EXPECT_NEAR(pp::PrintablePageHeight(), 7016, 2);
    // Ending with only a printer chosen fails, yet it still releases the printer.
    EXPECT_TRUE(pp::EndPrintJob() == false) << "no job was started";
    EXPECT_FALSE(pp::PrinterChosen()) << "ending releases the chosen printer";
}

TEST_F(PrintJobTest, TextIsPlacedByItsTopLeftCorner)
{
    StartJob();
    // Device pixels 600 and 1200 are 72 and 144 PDF points at 600 dpi.
    pp::DrawTextAt(600, 1200, QStringLiteral("Oben"));
    const QString path = FinishJob();

    const auto words = PdfWords(path);
    const auto* word = FindWord(words, QStringLiteral("Oben"));
    ASSERT_NE(word, nullptr);
    // The line box starts at y; a baseline at y would put the word ~9 points higher.
    EXPECT_NEAR(word->yMin, Points(1200), 1.0);
    EXPECT_NEAR(word->xMin, Points(600), 1.0);
    EXPECT_GT(word->yMax, Points(1200) + 5);

    const pt::DrawnItem* item = hook.LastJob()->FindText(QStringLiteral("Oben"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->rect.topLeft(), QPoint(600, 1200));
    EXPECT_EQ(item->fontFamily, kJobFace);
    EXPECT_DOUBLE_EQ(item->fontSize, 60);
    // 60 points at 96 pixels per inch: 60 * 96 / 72 = 80 pixels.
    EXPECT_EQ(item->fontPixelSize, 80) << "a size in points is taken at 96 pixels per inch";
    EXPECT_FALSE(item->bold);
}

TEST_F(PrintJobTest, RightAlignmentByMeasuredWidthEndsAtTheEdge)
{
    // Slot 4 is loaded before StartJob and stays usable during the job. It holds the body face at
    // twice its 60 points.
    ASSERT_TRUE(pp::LoadTypeface(4, kJobFace, 120));
    StartJob();
    const int edge = 4000;
    const QStringList amounts{QStringLiteral("1.00"), QStringLiteral("1234.56"), QStringLiteral("-98765.43")};
    int y = 1000;
    for (const QString& amount : amounts) {
        // Each amount's width is subtracted from edge, so all amounts end at 4000 pixels, which is
        // 480 points.
        const int width = pp::MeasureTextWidth(amount);
        EXPECT_GT(width, 0);
        pp::DrawTextAt(edge - width, y, amount);
        y += 100;
    }
    // Measured in the font in use: the same face at twice the size is twice
    // as wide, whichever face the machine gives for the name (a bold face
    // need not be wider: a machine may have none, or one of equal widths).
    ASSERT_TRUE(pp::SetDrawingFont(4));
    const int doubleWidth = pp::MeasureTextWidth(QStringLiteral("1234.56"));
    ASSERT_TRUE(pp::SetDrawingFont(1));
    const int bodyWidth = pp::MeasureTextWidth(QStringLiteral("1234.56"));
    ASSERT_GT(bodyWidth, 0);
    EXPECT_NEAR(static_cast<double>(doubleWidth) / bodyWidth, 2.0, 0.05) << "measured in the font in use";
    const QString path = FinishJob();

    const auto words = PdfWords(path);
    for (const QString& amount : amounts) {
        const auto* word = FindWord(words, amount);
        ASSERT_NE(word, nullptr) << amount.toStdString();
        // 0.6 points is 5 device pixels at 600 dpi.
        EXPECT_NEAR(word->xMax, Points(edge), 0.6) << amount.toStdString();
    }
}

TEST_F(PrintJobTest, FontSizesFollowTheirUnits)
{
    // Zero sizes and an empty face are refused, for point loads and pixel loads alike.
    EXPECT_FALSE(pp::LoadTypeface(3, kJobFace, 0));
    EXPECT_FALSE(pp::LoadTypeface(3, QString(), 12));
    EXPECT_FALSE(pp::LoadTypefacePixels(3, kJobFace, 0));
    // The pixel variant takes 200 device pixels directly, and style flags combine with |.
    ASSERT_TRUE(pp::LoadTypefacePixels(3, kJobFace, 200, pp::FontItalic | pp::FontUnderline));
    StartJob();
    // The refused slot leaves the body font in use, so smallHeight below is measured at 80 pixels.
    EXPECT_FALSE(pp::SetDrawingFont(9)) << "an unloaded number is refused";
    EXPECT_FALSE(pp::LastPrintError().isEmpty());
    const int smallHeight = pp::MeasureTextHeight();
    ASSERT_TRUE(pp::SetDrawingFont(3));
    const int bigHeight = pp::MeasureTextHeight();
    // Heights scale with pixel size: 200 / 80 = 2.5.
    EXPECT_NEAR(static_cast<double>(bigHeight) / smallHeight, 200.0 / 80.0, 0.1);
    pp::DrawTextAt(100, 100, QStringLiteral("Kursiv"));
    FinishJob();
    const pt::DrawnItem* item = hook.LastJob()->FindText(QStringLiteral("Kursiv"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fontPixelSize, 200);
    EXPECT_TRUE(item->italic);
    EXPECT_TRUE(item->underline);
}

TEST_F(PrintJobTest, TextBeforeAnyFontChoiceIsStillPrinted)
{
    // No typeface is loaded or chosen, yet a default font still measures and prints.
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_TRUE(pp::BeginPrintJob(QStringLiteral("ohne Schrift")));
    ASSERT_TRUE(pp::BeginDrawing(pp::PrinterCanvas()));
    EXPECT_GT(pp::MeasureTextWidth(QStringLiteral("Standard")), 0);
    pp::DrawTextAt(500, 500, QStringLiteral("Standard"));
    const QString path = FinishJob();
    EXPECT_TRUE(pt::PdfText(path).contains(QStringLiteral("Standard")));
}

// A PDF the program prints (a dunning letter, an invoice) is the shop's
// like every file the programs write: owner and group, whatever the umask.
TEST_F(PrintJobTest, APrintedPdfIsTheShopsFile)
{
    // Under a umask of 022 a newly created file would not get group write. The check still expects
    // 0660, and the old mask is restored before any assertion.
    const mode_t before = ::umask(022);
    StartJob();
    pp::DrawTextAt(500, 500, QStringLiteral("Mahnung"));
    const QString path = FinishJob();
    ::umask(before);
    ASSERT_FALSE(path.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // Only permission bits are compared: read and write for owner and group, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0660u);
}

TEST_F(PrintJobTest, UmlautsAndEuroSurviveIntoThePdf)
{
    StartJob();
    // pdftotext must read back the umlauts, ß and the euro sign unchanged.
    const QString line = QStringLiteral("Größe Übertrag Äpfel öl ß 12,50 €");
    pp::DrawTextAt(300, 300, line);
    const QString path = FinishJob();
    EXPECT_TRUE(pt::PdfText(path).contains(line)) << pt::PdfText(path).toStdString();
}

TEST_F(PrintJobTest, PageBreaksStartNewPages)
{
    StartJob();
    pp::DrawTextAt(300, 300, QStringLiteral("Erste"));
    ASSERT_TRUE(pp::NextPrintPage());
    pp::DrawTextAt(300, 300, QStringLiteral("Zweite"));
    ASSERT_TRUE(pp::NextPrintPage());
    pp::DrawTextAt(300, 300, QStringLiteral("Dritte"));
    const QString path = FinishJob();

    EXPECT_EQ(pt::PdfPageCount(path), 3);
    // pdftotext ends each page with a form feed, so splitting at it gives one text per page.
    const QStringList pages = pt::PdfText(path).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Erste")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Zweite")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Erste")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Dritte")));

    const pt::RecordedJob* job = hook.LastJob();
    EXPECT_EQ(job->pageCount, 3);
    EXPECT_EQ(job->FindText(QStringLiteral("Zweite"))->page, 2);
    // Each NextPrintPage is recorded as a PageBreak item, so two breaks give three pages.
    int breaks = 0;
    for (const auto& item : job->items)
        breaks += item.kind == pt::DrawnItem::Kind::PageBreak;
    EXPECT_EQ(breaks, 2);
    EXPECT_TRUE(job->ended);
    EXPECT_TRUE(job->succeeded);
}

// A failed page break fails the job's end, also where the drawing code went
// on without looking at the break's result.
TEST_F(PrintJobTest, AFailedPageBreakFailsTheJob)
{
    // Every page break fails. Drawing continues anyway, and the failure must show in EndPrintJob's
    // result and message.
    hook.FailPageBreaks(true);
    StartJob();
    pp::DrawTextAt(300, 300, QStringLiteral("Erste"));
    EXPECT_FALSE(pp::NextPrintPage());
    pp::DrawTextAt(300, 300, QStringLiteral("Zweite"));
    EXPECT_FALSE(pp::EndPrintJob());
    EXPECT_EQ(pp::LastPrintError(), QStringLiteral("Die nächste Seite konnte nicht begonnen werden."));
    EXPECT_FALSE(hook.LastJob()->succeeded);

    // The next job starts clean.
    hook.FailPageBreaks(false);
    // With the failure switched off, this job ends successfully, so the failed state does not
    // carry over.
    StartJob();
    pp::DrawTextAt(300, 300, QStringLiteral("Erste"));
    EXPECT_TRUE(pp::EndPrintJob());
}

TEST_F(PrintJobTest, ShapesAndPicturesAreRecordedWithTheirGeometry)
{
    StartJob();
    // A line is recorded with the x, y, length and thickness as given.
    pp::DrawLineSegment(200, 500, 4000, 2);
    pp::DrawBox(300, 600, 400, 200, 0x0000FF);
    pp::SetDrawingMode(pp::DrawingOutlined);
    // This value has 185 in each of the three low bytes. Only the outlined mode is checked below,
    // not the colour.
    pp::DrawBox(300, 900, 400, 200, 185 + 256 * 185 + 65536 * 185);
    QImage picture(50, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    pp::DrawPicture(picture, 1000, 1000);
    pp::DrawPicture(picture, 1000, 2000, 500, 300);
    // A null image is ignored and leaves no record.
    pp::DrawPicture(QImage(), 0, 0);
    FinishJob();

    std::vector<pt::DrawnItem> shapes;
    for (const auto& item : hook.LastJob()->items)
        if (item.kind != pt::DrawnItem::Kind::Text)
            shapes.push_back(item);
    // Text items are left out. The five remaining are the line, the two boxes and the two
    // pictures, in drawing order.
    ASSERT_EQ(shapes.size(), 5u) << "a null picture draws nothing";
    EXPECT_EQ(shapes[0].kind, pt::DrawnItem::Kind::Line);
    EXPECT_EQ(shapes[0].rect, QRect(200, 500, 4000, 2));
    EXPECT_EQ(shapes[1].kind, pt::DrawnItem::Kind::Box);
    EXPECT_TRUE(shapes[1].filled);
    EXPECT_EQ(shapes[1].colour, 0x0000FF);
    EXPECT_FALSE(shapes[2].filled) << "outlined mode draws frames";
    EXPECT_EQ(shapes[2].mode, pp::DrawingOutlined);
    // Without a size a picture keeps its own 50 by 30; with a size it is scaled into the given
    // rectangle.
    EXPECT_EQ(shapes[3].rect, QRect(1000, 1000, 50, 30)) << "own size";
    EXPECT_EQ(shapes[4].rect, QRect(1000, 2000, 500, 300)) << "scaled";
}

TEST_F(PrintJobTest, DefaultModeFillsTheTextBackgroundTransparentDoesNot)
{
    StartJob();
    // Blanks have no ink in any font: what the line box shows is its
    // background alone, wherever the machine's fonts put their glyphs.
    const QString blanks(8, QLatin1Char(' '));
    // The width and height of the blank line box. The checks below keep the probes well inside it.
    const int width = pp::MeasureTextWidth(blanks);
    const int height = pp::MeasureTextHeight();
    ASSERT_GT(width, 40);
    ASSERT_GT(height, 40);
    pp::SetDrawingMode(pp::DrawingDefault);
    // A black band over y 0 to 2000 contains both line boxes, which start at 400 and 1400.
    pp::DrawBox(0, 0, 4960, 2000, 0);  // black band
    // Default mode fills the box behind the blanks with white, while the same call in transparent
    // mode leaves the band showing.
    pp::DrawTextAt(500, 400, blanks, 0, 0xFFFFFF);
    pp::SetDrawingMode(pp::DrawingTransparent);
    pp::DrawTextAt(500, 1400, blanks, 0, 0xFFFFFF);
    const QString path = FinishJob();

    const QImage page = print_test::RenderPage(path, 1, 60);  // 0.1 device pixels per page pixel
    ASSERT_FALSE(page.isNull());
    // The middle of each line box: white where the background was filled,
    // black where the text was transparent.
    const QPoint opaqueProbe((500 + width / 2) / 10, (400 + height / 2) / 10);
    const QPoint clearProbe((500 + width / 2) / 10, (1400 + height / 2) / 10);
    // A gray level above 200 counts as white, and one below 60 as black.
    EXPECT_GT(qGray(page.pixel(opaqueProbe)), 200);
    EXPECT_LT(qGray(page.pixel(clearProbe)), 60);
}

TEST_F(PrintJobTest, CancelledDialogPrintsNothing)
{
    // The hook answers the dialog with Cancel. AskPrinter returns 0, and every later call fails
    // without producing a job or a file.
    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    EXPECT_EQ(pp::AskPrinter(), 0);
    EXPECT_EQ(hook.DialogCount(), 1);
    EXPECT_FALSE(pp::PrinterChosen());
    EXPECT_FALSE(pp::BeginPrintJob(QStringLiteral("Vendrana Listendruck")));
    EXPECT_FALSE(pp::LastPrintError().isEmpty());
    EXPECT_EQ(pp::PrinterCanvas(), 0);
    EXPECT_FALSE(pp::BeginDrawing(pp::PrinterCanvas()));
    pp::DrawTextAt(10, 10, QStringLiteral("nichts"));
    EXPECT_FALSE(pp::NextPrintPage());
    EXPECT_FALSE(pp::EndPrintJob());
    EXPECT_EQ(hook.LastJob(), nullptr);
    EXPECT_TRUE(QDir(hook.OutputFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintJobTest, OneJobAtATime)
{
    StartJob();
    // While a job runs, asking again returns 0 and a second begin is refused. The first job goes
    // on and is the only one recorded.
    EXPECT_EQ(pp::AskPrinter(), 0) << "no new printer while a job runs";
    EXPECT_FALSE(pp::BeginPrintJob(QStringLiteral("zweiter")));
    // 2 is not the handle PrinterCanvas returned, so drawing on it is refused.
    EXPECT_FALSE(pp::BeginDrawing(2)) << "not the printer's canvas";
    pp::DrawTextAt(100, 100, QStringLiteral("weiter"));
    const QString path = FinishJob();
    EXPECT_TRUE(pt::PdfText(path).contains(QStringLiteral("weiter")));
    EXPECT_EQ(hook.Jobs().size(), 1u);
    EXPECT_EQ(hook.LastJob()->jobName, QStringLiteral("Vendrana Test"));
}

TEST(PrintJobFailure, UnwritableTargetFailsTheJobStart)
{
    // The printer cannot create its file in this folder and refuses the job.
    pt::PrintTestHook hook(QStringLiteral("/proc/vendrana-no-such-folder"));
    // A printer is still chosen; only BeginPrintJob, which creates the file, fails. It leaves no
    // canvas and no record.
    ASSERT_NE(pp::AskPrinter(), 0);
    EXPECT_FALSE(pp::BeginPrintJob(QStringLiteral("Vendrana Test")));
    EXPECT_FALSE(pp::LastPrintError().isEmpty());
    EXPECT_EQ(pp::PrinterCanvas(), 0);
    EXPECT_FALSE(pp::EndPrintJob());
    EXPECT_EQ(hook.LastJob(), nullptr);
}

TEST_F(PrintJobTest, LostOutputFailsTheJobEnd)
{
    StartJob();
    pp::DrawTextAt(100, 100, QStringLiteral("verloren"));
    // The target vanishes while the job runs: the end must not report success.
    const QString lost = hook.LastJob()->outputPath;
    ASSERT_TRUE(QFile::remove(lost));
    pp::EndDrawing();
    EXPECT_FALSE(pp::EndPrintJob());
    // The reason names the file, so that the list's message says more than
    // that the job failed.
    EXPECT_TRUE(pp::LastPrintError().contains(QFileInfo(lost).fileName())) << pp::LastPrintError().toStdString();
    // The job is marked ended even though its end failed.
    EXPECT_TRUE(hook.LastJob()->ended);
    EXPECT_FALSE(hook.LastJob()->succeeded);
}

// A two-page list in the list page frame: heading block on every page,
// rows until the page limit, right-aligned amounts.
TEST_F(PrintJobTest, TwoPageListReadsBackPageByPage)
{
    // The printer is asked first, because the page size is only known after that.
    ASSERT_NE(pp::AskPrinter(), 0);
    const int W = pp::PrintablePageWidth();
    const int H = pp::PrintablePageHeight();
    // Columns are twelfths of the width and rows twelfths of the height; with H at 7016, R is 584
    // pixels.
    const int C = W / 12;
    const int R = H / 12;
    // vx and vy scale units of a 4958 by 7016 layout to the page, with rounding, and the font
    // sizes are scaled the same way.
    auto vx = [&](int units) { return qRound(units * W / 4958.0); };
    auto vy = [&](int units) { return qRound(units * H / 7016.0); };
    ASSERT_TRUE(pp::LoadTypeface(1, kJobFace, qRound(60 * H / 7016.0)));
    ASSERT_TRUE(pp::LoadTypeface(3, kJobFace, qRound(80 * H / 7016.0), pp::FontBold));
    ASSERT_TRUE(pp::LoadTypeface(5, kJobFace, qRound(45 * H / 7016.0)));
    ASSERT_TRUE(pp::BeginPrintJob(QStringLiteral("Vendrana Listendruck")));
    ASSERT_TRUE(pp::BeginDrawing(pp::PrinterCanvas()));
    pp::SetDrawingMode(pp::DrawingTransparent);

    int pageNumber = 1;
    // header draws the current pageNumber, so it must be called after the counter has been
    // increased.
    auto header = [&] {
        pp::SetDrawingFont(3);
        pp::DrawTextAt(vx(200), R - vy(140), QStringLiteral("Kundenliste"));
        pp::SetDrawingFont(5);
        pp::DrawTextAt(vx(200), R, QStringLiteral("Muster GmbH, Hauptstraße 1, 1010 Wien"));
        pp::DrawTextAt(9 * C, R, QStringLiteral("14.12.2026"));
        pp::DrawTextAt(11 * C, R, QStringLiteral("Seite ") + QString::number(pageNumber));
        pp::DrawLineSegment(vx(200), R + vy(100), W - vx(400), 2);
        pp::DrawTextAt(vx(200), R + R / 2, QStringLiteral("Nummer"));
        pp::DrawTextAt(3 * C, R + R / 2, QStringLiteral("Name"));
        const QString amountTitle = QStringLiteral("Umsatz");
        pp::DrawTextAt(10 * C - pp::MeasureTextWidth(amountTitle), R + R / 2, amountTitle);
        pp::DrawLineSegment(vx(200), R + R / 2 + vy(100), W - vx(400), 2);
    };
    header();
    int offset = 0;
    const int rows = 100;
    int rowsOnFirstPage = 0;
    pp::SetDrawingFont(1);
    for (int row = 1; row <= rows; ++row) {
        // A row starts a new page once its top passes 10R + vy(300). With R at 584 and vy(100) at
        // 100, the break comes when offset exceeds 4972. Rows 1 to 50 therefore fill page 1, and
        // rows 51 to 100 fit on page 2 starting from offset 1.
        if (2 * R + offset > 10 * R + vy(300)) {
            pp::DrawLineSegment(vx(200), 11 * R + vy(100), W - vx(400), 2);
            ASSERT_TRUE(pp::NextPrintPage());
            ++pageNumber;
            header();
            pp::SetDrawingFont(1);
            // header switches fonts, so font 1 is chosen again for the rows.
            offset = 1;
        }
        if (pageNumber == 1)
            rowsOnFirstPage = row;
        const int y = 2 * R + offset;
        pp::DrawTextAt(vx(200), y, QStringLiteral("K%1").arg(row));
        pp::DrawTextAt(3 * C, y, QStringLiteral("Kunde Nr. %1 Müller").arg(row));
        const QString amount = QStringLiteral("%1.50").arg(row * 37);
        // Amounts end at 10C, the same edge as the Umsatz title.
        pp::DrawTextAt(10 * C - pp::MeasureTextWidth(amount), y, amount);
        offset += vy(100);
    }
    pp::EndDrawing();
    ASSERT_TRUE(pp::EndPrintJob());
    const QString path = hook.LastJob()->outputPath;

    // The sample is sized to need exactly one break. Changing the row count or the spacing would
    // make the page checks below meaningless.
    ASSERT_EQ(pageNumber, 2) << "the sample must fill exactly two pages";
    EXPECT_EQ(pt::PdfPageCount(path), 2);
    const QStringList pages = pt::PdfText(path).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Kundenliste"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Muster GmbH, Hauptstraße 1, 1010 Wien"))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Seite %1").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Umsatz"))) << p;
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Kunde Nr. 1 Müller")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Kunde Nr. %1 Müller").arg(rowsOnFirstPage)));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Kunde Nr. %1 Müller").arg(rowsOnFirstPage + 1)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Kunde Nr. %1 Müller").arg(rowsOnFirstPage + 1)));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Kunde Nr. %1 Müller").arg(rows)));

    // In reading order each row stays one line: number, name and amount.
    const QStringList lines = pages[1].split(QLatin1Char('\n'));
    const QString lastRow = QStringLiteral("K%1").arg(rows);
    bool found = false;
    for (const QString& l : lines) {
        if (l.trimmed().startsWith(lastRow + QLatin1Char(' '))) {
            found = true;
            EXPECT_TRUE(l.contains(QStringLiteral("Kunde Nr. %1 Müller").arg(rows)));
            EXPECT_TRUE(l.trimmed().endsWith(QStringLiteral("%1.50").arg(rows * 37)));
        }
    }
    EXPECT_TRUE(found) << pages[1].toStdString();

    // Every amount ends at the same edge.
    const auto words = PdfWords(path);
    for (int row : {1, rowsOnFirstPage, rows}) {
        const auto* word = FindWord(words, QStringLiteral("%1.50").arg(row * 37));
        ASSERT_NE(word, nullptr);
        // With W at 4960, C is 413, so 10C is 4130 pixels, about 495.6 points.
        EXPECT_NEAR(word->xMax, Points(10 * C), 0.6);
    }
}

}  // namespace
