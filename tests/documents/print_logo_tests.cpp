// The company logo on printed documents: its size on the page (an unset
// zoom is 100 %), and a logo that cannot be printed (unreadable, missing,
// too large) is left out with a message while the document still prints.
#include "tests/documents/print_test_fixture.h"

#include "app/documents/print/document_print.h"
#include "app/documents/print/document_print_rules.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <QFile>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents::print;
namespace pp = platform::print;
namespace pt = platform::print::testing;

// The expected sizes follow own size × (page width / 2479) × zoom / 100, with the zoom held
// between 25 and 400 %. For example, 600 × 150 at 200 % on the 4958 page gives 600 × 2 × 2 = 1200
// × 2 = 2400 by 600. A result of 8192 or more in either direction sets unscaled; a picture already
// that large on its own sets tooLarge and a size of 0 × 0.
TEST(LogoSizeRule, ZoomPageAndLimit)
{
    // Sizes are in pixels, and zoom is the saved percentage. expected gives width, height,
    // unscaled and tooLarge in that order.
    struct Case {
        int ownW, ownH, pageW, pageH, zoom;
        LogoSize expected;
    };
    // A4 at 600 dpi is 4958 x 7016: twice the 300 dpi page the logo is taken at.
    const Case cases[] = {
        {600, 150, 4958, 7016, 0, {1200, 300, false, false}},     // never saved: 100 %
        {600, 150, 4958, 7016, -20, {1200, 300, false, false}},   // nonsense: 100 %
        {600, 150, 4958, 7016, 100, {1200, 300, false, false}},
        {600, 150, 4958, 7016, 200, {2400, 600, false, false}},
        {600, 150, 4958, 7016, 10, {300, 75, false, false}},      // held to 25 %
        {600, 150, 4958, 7016, 1000, {4800, 1200, false, false}}, // held to 400 %
        {600, 150, 2479, 3508, 50, {300, 75, false, false}},      // 300 dpi page
        {4095, 100, 4958, 7016, 100, {8190, 200, false, false}}, // just below the limit
        // Zoomed to 8192 or more: the zoom is not applied, the logo keeps its own size.
        {4096, 100, 4958, 7016, 100, {4096, 100, true, false}},  // 8192 wide
        {100, 4096, 4958, 7016, 100, {100, 4096, true, false}},  // 8192 high
        {9000, 10, 4958, 7016, 25, {0, 0, false, true}},         // the picture itself is that large
    };
    // Each field is checked on its own, and every message names the input size and zoom, so a
    // failing row of the table can be found.
    for (const Case& c : cases) {
        const LogoSize s = ScaleLogo(c.ownW, c.ownH, c.pageW, c.pageH, c.zoom);
        EXPECT_EQ(s.width, c.expected.width) << c.ownW << "x" << c.ownH << " zoom " << c.zoom;
        EXPECT_EQ(s.height, c.expected.height) << c.ownW << "x" << c.ownH << " zoom " << c.zoom;
        EXPECT_EQ(s.unscaled, c.expected.unscaled) << c.ownW << "x" << c.ownH << " zoom " << c.zoom;
        EXPECT_EQ(s.tooLarge, c.expected.tooLarge) << c.ownW << "x" << c.ownH << " zoom " << c.zoom;
    }
}

// Every test starts from invoice 5 with one position and a company whose logo is named logo.png.
// Each test then only writes, damages or leaves out that file.
class LogoPrint : public documentprinttest::DocumentPrintTest {
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        // A fatal failure in the base SetUp would leave no usable database, so the inserts are
        // skipped.
        if (HasFatalFailure())
            return;
        Settings.PrintOptions[1] = 2;  // logo at the address column
        Settings.PrintOptions[2] = 1;  // footer
        // Only the file name is stored; LogoPath puts the same name in the user data folder, where
        // the tests write the picture.
        ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Logo = 'logo.png'")));
        // The head totals match the single position below: 10.00 net at 20 % VAT is 2.00, giving
        // 12.00 gross.
        ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                                                 {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                                 {QStringLiteral("Betrag"), QStringLiteral("10.00")},
                                                                 {QStringLiteral("Inklusive"), QStringLiteral("12.00")}}));
        ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Pos"), {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                                                {QStringLiteral("PosNr"), QStringLiteral("1")},
                                                                {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Beratung")},
                                                                {QStringLiteral("Menge"), QStringLiteral("1")},
                                                                {QStringLiteral("Preis"), QStringLiteral("10.00")},
                                                                {QStringLiteral("Gesamt"), QStringLiteral("10.00")},
                                                                {QStringLiteral("Mwst"), QStringLiteral("20")},
                                                                {QStringLiteral("Mwst_Betrag"), QStringLiteral("2.00")},
                                                                {QStringLiteral("Brutto"), QStringLiteral("12.00")}}));
    }

    QString LogoPath() const { return UserFile(QStringLiteral("logo.png")); }
};

// A logo too large for its zoom is printed all the same, at its own size,
// and the user is told that the zoom was not applied.
TEST_F(LogoPrint, ALogoTooLargeForItsZoomPrintsAtItsOwnSize)
{
    // At 5000 pixels the picture is below the 8192 limit on its own, so it is not tooLarge. At the
    // unset zoom of 100 % it is scaled past the limit, so it is printed unscaled.
    QImage image(5000, 100, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(LogoPath()));
    // The hook records the print jobs made while it lives; LastJob below reads the one this print
    // made.
    pt::PrintTestHook hook;
    // Printing needs a printer, so the test stops here if none is given.
    ASSERT_NE(pp::AskPrinter(), 0);
    const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("5"));
    // The notice does not fail the print: the outcome stays ok with the message attached.
    EXPECT_TRUE(outcome.ok());
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].German(), QStringLiteral("LogoZoom wird nicht angewendet. Fehler: Logo zu groß!"));
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    // The base fixture turns pictures by document type off, so the one picture drawn is the logo.
    ASSERT_EQ(Pictures(*job), 1);
    for (const auto& item : job->items)
        if (item.kind == pt::DrawnItem::Kind::Picture) {
            EXPECT_EQ(item.rect.width(), 5000);
            EXPECT_EQ(item.rect.height(), 100);
        }
    // When the variable is set, the printed PDF is kept for a look by eye. The old copy is removed
    // first because QFile::copy does not overwrite an existing file.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        QFile::remove(folder + QStringLiteral("/large_logo.pdf"));
        EXPECT_TRUE(QFile::copy(job->outputPath, folder + QStringLiteral("/large_logo.pdf")));
    }
}

TEST_F(LogoPrint, ALogoThatCannotBePrintedIsLeftOutWithAMessage)
{
    const QString unreadable = QStringLiteral("Das Logo logo.png kann nicht gelesen werden und wird nicht gedruckt.");
    const QString tooLarge = QStringLiteral("LogoZoom wird nicht angewendet. Fehler: Logo zu groß!");
    struct Case {
        const char* name;
        std::function<void(const QString&)> makeFile;
        int logoPosition;
        QString notice;   // "" = none
        int pictures;     // logos drawn
    };
    // This returns a file maker for a plain picture of the given size. An ASSERT inside the lambda
    // only ends the lambda, so the case still runs and its later checks fail.
    auto picture = [](int w, int h) {
        return [w, h](const QString& path) {
            QImage image(w, h, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            ASSERT_TRUE(image.save(path));
        };
    };
    const Case cases[] = {
        {"readable", picture(600, 150), 2, QString(), 1},
        {"not a picture", [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("kein Bild, nur Text");
         }, 2, unreadable, 0},
        {"a cut-off picture", [](const QString& path) {
             QImage image(600, 150, QImage::Format_RGB32);
             image.fill(Qt::darkBlue);
             ASSERT_TRUE(image.save(path));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Cutting the file to 40 bytes leaves a file that starts like a picture but cannot be
             // read, giving the same notice as the text file.
             ASSERT_TRUE(f.resize(40));  // the header survives, the pixels do not
         }, 2, unreadable, 0},
        {"missing", [](const QString&) {}, 2, unreadable, 0},
        {"too large at 100 %: printed unscaled", picture(5000, 100), 2, tooLarge, 1},
        {"the picture itself too large", picture(9000, 10), 2, tooLarge, 0},
        {"not wanted", [](const QString&) {}, 0, QString(), 0},  // no logo position: nothing is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file is removed first, so "missing" and "not wanted" really have no
        // logo file.
        QFile::remove(LogoPath());
        c.makeFile(LogoPath());
        // Position 0 is "not wanted": nothing is read, so the missing file gives no notice.
        Settings.PrintOptions[1] = c.logoPosition;
        // A new hook for each case makes LastJob this case's job and not the one before.
        pt::PrintTestHook hook;
        ASSERT_NE(pp::AskPrinter(), 0);
        const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("5"));
        EXPECT_TRUE(outcome.ok());
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(outcome.notices.empty());
        } else {
            ASSERT_EQ(outcome.notices.size(), 1u);
            EXPECT_EQ(outcome.notices[0].German(), c.notice);
        }
        // The document prints all the same.
        const pt::RecordedJob* job = hook.LastJob();
        ASSERT_NE(job, nullptr);
        EXPECT_TRUE(job->succeeded);
        // The title and the position text show that the body was printed even where the logo was
        // left out.
        EXPECT_NE(job->FindText(QStringLiteral("RECHNUNG")), nullptr);
        EXPECT_NE(job->FindText(QStringLiteral("Beratung")), nullptr);
        EXPECT_EQ(Pictures(*job), c.pictures);
    }
}

TEST_F(LogoPrint, TheMessageIsShownAndLoggedAfterThePrint)
{
    QFile f(LogoPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Bild");
    f.close();
    // Two copies print, as the page count of 2 below shows, yet the message must appear only once.
    Settings.DocCopies = QStringLiteral("1");  // two copies: one message
    scenario::Scenario s;
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    // The log is counted before printing, so the +1 below is this print's entry alone.
    const int logRows = db.Count(QStringLiteral("LogList"));
    const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("5"));
    // The OK reply is queued before the message box it answers is shown.
    scenario::Answer(platform::ui::ReplyOK);
    // Printing only collects the notices in the outcome; showing and logging them happen here,
    // after the print is done.
    ReportPrintOutcome(outcome);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Das Logo logo.png kann nicht gelesen werden und wird nicht gedruckt."));
    EXPECT_EQ(db.Count(QStringLiteral("LogList")), logRows + 1);
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_TRUE(hook.LastJob()->succeeded);
    EXPECT_EQ(hook.LastJob()->pageCount, 2);
}

}  // namespace
