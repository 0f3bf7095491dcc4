// Numbered pictures on both printing roads, and the end routine that closes
// everything the platform layer holds.
#include "platform/db/database.h"
#include "platform/os/text_files.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "platform/print/runtime.h"
#include "platform/ui/ui.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pp = platform::print;
namespace pt = platform::print::testing;
namespace ui = platform::ui;

namespace {

// Checks that a numbered picture is drawn on both printing roads and that ShutDownRuntime releases
// everything the platform layer holds. The dialog road runs AskPrinter, BeginPrintJob and
// BeginDrawing on the printer canvas; the named road opens a printer by name and starts a
// document. A PrintTestHook records each job, and PictureRects reduces a recorded job to the
// rectangles of its picture items, in drawing order. The fixture loads picture 7 as a red 40 x 20
// image and frees number 99, so the tests can check that a missing number draws nothing.
std::vector<QRect> PictureRects(const pt::RecordedJob& job)
{
    std::vector<QRect> rects;
    for (const pt::DrawnItem& item : job.items)
        if (item.kind == pt::DrawnItem::Kind::Picture)
            rects.push_back(item.rect);
    return rects;
}

class NumberedPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        ASSERT_TRUE(ui::CreatePictureFromImage(7, logo));
        // Freeing 99 first makes the missing-number draws independent of what earlier tests
        // loaded.
        ui::FreePicture(99);
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a job open; ending it here keeps the next test from starting
        // inside a running job.
        if (pp::PrinterCanvas() != 0 || pp::PrinterChosen())
            (void)pp::EndPrintJob(); // only cleaning up; the test has had its say
        pp::CloseNamedPrinter();
        ui::FreePicture(7);
    }
    pt::PrintTestHook hook;
};

TEST_F(NumberedPictures, DialogRoadDrawsAtOwnSizeOrScaledAndSkipsMissingNumbers)
{
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_TRUE(pp::BeginPrintJob(QStringLiteral("Logo")));
    ASSERT_TRUE(pp::BeginDrawing(pp::PrinterCanvas()));
    pp::DrawPicture(7, 100, 200);
    // With a width and height the picture is scaled, so 80 x 60 is recorded instead of the image's
    // 40 x 20.
    pp::DrawPicture(7, 300, 400, 80, 60);
    pp::DrawPicture(99, 10, 10);
    pp::EndDrawing();
    ASSERT_TRUE(pp::EndPrintJob());
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(PictureRects(*hook.LastJob()), (std::vector<QRect>{QRect(100, 200, 40, 20), QRect(300, 400, 80, 60)}));
}

TEST_F(NumberedPictures, NamedRoadDrawsTheNumberedPicture)
{
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bondrucker")));
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Bon")));
    pp::SetNamedPrinterUnit(pp::UnitPixels);
    pp::NamedPrinterPicture(7, 5, 6);
    // In pixel units a size of 20 x 10 scales the picture, while the first call kept 40 x 20;
    // number 99 adds no rect.
    pp::NamedPrinterPicture(7, 5, 30, 20, 10);
    pp::NamedPrinterPicture(99, 5, 6);
    ASSERT_TRUE(pp::EndNamedPrinterDocument());
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(PictureRects(*hook.LastJob()), (std::vector<QRect>{QRect(5, 6, 40, 20), QRect(5, 30, 20, 10)}));
}

TEST(ShutDownRuntime, ClosesWindowsFilesPrintersPicturesAndTheDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pt::PrintTestHook hook;
    ui::InitUi();
    ASSERT_TRUE(ui::CreateNumberedWindow(0, 0, 0, 300, 200, QStringLiteral("Vendrana"), ui::WindowTitleBar));
    ASSERT_TRUE(ui::CreatePictureFromImage(3, QImage(4, 4, QImage::Format_RGB32)));
    ASSERT_TRUE(ui::LoadTypeface(5, QStringLiteral("Arial"), 10));
    ASSERT_TRUE(platform::os::CreateFileForWriting(2, dir.path() + "/liste.txt"));
    ASSERT_TRUE(platform::db::CreateDatabase(0, dir.path() + "/vendbase1.db"));
    ASSERT_TRUE(pp::OpenNamedPrinter(QStringLiteral("Bondrucker")));
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_TRUE(pp::BeginPrintJob(QStringLiteral("Liste")));
    ASSERT_TRUE(pp::BeginDrawing(pp::PrinterCanvas()));

    // Runs with a window, a picture, a typeface, an open file, a database, a named printer and a
    // running print job all open at once.
    pp::ShutDownRuntime();

    EXPECT_FALSE(ui::WindowExists(0));
    EXPECT_FALSE(ui::PictureExists(3));
    EXPECT_FALSE(ui::TypefaceExists(5));
    EXPECT_FALSE(platform::os::FileIsOpen(2));
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
    EXPECT_FALSE(pp::NamedPrinterOpen());
    EXPECT_EQ(pp::PrinterCanvas(), 0);
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_TRUE(hook.LastJob()->ended) << "the running job was handed on, not left open";
    pp::ShutDownRuntime(); // a second call does no harm
}

} // namespace
