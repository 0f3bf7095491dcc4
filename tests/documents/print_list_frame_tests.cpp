// The page frame of printed lists: an empty list prints one page with the
// header and headings; a long list repeats title, company line, date, page
// number and headings on every page; the company line without Name2/Strasse.
#include "app/loop/process_state.h"
#include "app/reports/list_frame.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using vendrana::reports::ListPageFrame;
namespace pp = platform::print;
namespace pt = platform::print::testing;

// Each test prints a list through ListPageFrame and inspects the recorded job and its PDF.
class ListFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process state is reset before and after each test, so settings and the printer choice do
        // not carry over.
        loop::ResetProcessState();
        // Name2 is empty, so the company line skips it.
        db.Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Name2 = '', "
                                  "Strasse = 'Hauptstraße 5', PLZ = '10115', Ort = 'Berlin'"));
    }
    void TearDown() override { loop::ResetProcessState(); }

    static int Count(const pt::RecordedJob& job, int page, const QString& text)
    {
        int n = 0;
        for (const auto& item : job.Texts(page))
            n += item.text == text;
        return n;
    }

    // Prints `rows` rows "Zeile k" under the headings "Nr" and "Bezeichnung".
    const pt::RecordedJob* PrintRows(pt::PrintTestHook& hook, int rows)
    {
        EXPECT_NE(pp::AskPrinter(), 0);
        // The callback draws the headings at the given y. The frame calls it on every page, as the
        // later-pages test checks.
        ListPageFrame frame(QStringLiteral("Artikelliste"), [](ListPageFrame& f, int y) {
            f.Text(f.H(200), y, QStringLiteral("Nr"));
            f.Text(2 * f.C(), y, QStringLiteral("Bezeichnung"));
        });
        // A fixed date makes the printed date text "14.12.2026".
        frame.SetDate(QDate(2026, 12, 14));
        EXPECT_TRUE(frame.Begin(QStringLiteral("Vendrana Artikelliste")));
        for (int k = 1; k <= rows; ++k) {
            // Called before each row, so a row that does not fit goes onto a new page with header
            // and headings.
            frame.EnsureRoom();
            frame.Text(frame.H(200), frame.RowY(), QStringLiteral("Zeile %1").arg(k));
            frame.Advance(frame.V(100));
        }
        // This text is drawn below the last row without EnsureRoom.
        frame.Text(frame.H(200), frame.RowY() + frame.V(100), QStringLiteral("Ende der Liste"));
        EXPECT_TRUE(frame.Finish());
        return hook.LastJob();
    }

    testsupport::FreshDatabase db;
};

TEST_F(ListFrame, EmptyListPrintsOnePageWithHeaderAndHeadings)
{
    pt::PrintTestHook hook;
    const pt::RecordedJob* job = PrintRows(hook, 0);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->pageCount, 1);
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Artikelliste"));
    for (const char* text : {"Artikelliste", "Muster Handel GmbH, Hauptstraße 5, 10115 Berlin", "14.12.2026",
                             "Seite 1", "Nr", "Bezeichnung", "Ende der Liste"})
        EXPECT_EQ(Count(*job, 1, QString::fromUtf8(text)), 1) << text;
    EXPECT_TRUE(pt::PdfText(job->outputPath).contains(QStringLiteral("Artikelliste")));
}

TEST_F(ListFrame, LaterPagesRepeatTheHeader)
{
    pt::PrintTestHook hook;
    const pt::RecordedJob* job = PrintRows(hook, 150);
    ASSERT_NE(job, nullptr);
    ASSERT_GE(job->pageCount, 2);
    for (int page = 1; page <= job->pageCount; ++page) {
        EXPECT_EQ(Count(*job, page, QStringLiteral("Artikelliste")), 1) << page;
        EXPECT_EQ(Count(*job, page, QStringLiteral("Seite %1").arg(page)), 1) << page;
        EXPECT_EQ(Count(*job, page, QStringLiteral("Bezeichnung")), 1) << page;
        EXPECT_EQ(Count(*job, page, QStringLiteral("14.12.2026")), 1) << page;
    }
    // Every row once, none below the page limit.
    int rows = 0;
    for (const auto& item : job->Texts()) {
        if (item.text.startsWith(QStringLiteral("Zeile "))) {
            ++rows;
            // The row top limit is 10/12 of the page height plus 300 units of a 7016-unit page: on
            // a 7016-pixel page, 5846 + 300 + 1 = 6147.
            EXPECT_LT(item.rect.top(), job->pageHeight * 10 / 12 + 300 * job->pageHeight / 7016 + 1) << item.text.toStdString();
        }
    }
    EXPECT_EQ(rows, 150);
    const QString pdf = pt::PdfText(job->outputPath);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Seite 2")));
}

TEST(ListFrameRules, CompanyLine)
{
    // Empty Name2 and Strasse leave no empty parts or doubled commas.
    EXPECT_EQ(ListPageFrame::CompanyLine(QStringLiteral("A"), QString(), QString(), QStringLiteral("1010"), QStringLiteral("Wien")),
              QStringLiteral("A, 1010 Wien"));
    EXPECT_EQ(ListPageFrame::CompanyLine(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C 1"), QStringLiteral("1010"),
                                         QStringLiteral("Wien")),
              QStringLiteral("A, B, C 1, 1010 Wien"));
}

TEST(ListFrameRules, NoPrinterChosenIsReported)
{
    scenario::Scenario scene;
    pt::PrintTestHook hook;
    testsupport::FreshDatabase db;
    // No heading callback is given, because Begin fails before any page.
    ListPageFrame frame(QStringLiteral("Liste"), {});
    scenario::Answer(platform::ui::ReplyOK);
    // No printer was chosen, so Begin fails.
    EXPECT_FALSE(frame.Begin(QStringLiteral("Vendrana Liste")));
    EXPECT_FALSE(frame.Error().isEmpty());
    // The frame tells the user itself, so that no printout can forget it.
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Druckauftrag konnte nicht gestartet werden\n\r") + frame.Error());
}

}  // namespace
