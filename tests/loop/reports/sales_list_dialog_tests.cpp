// The sales-list dialogs through the loop: the third button of each
// evaluation window runs its modal dialog; "Abbrechen" and the close box end
// it without a list, "Drucken" prints with the chosen period, order and
// stock option and ends it, also when the print dialog is cancelled.
// Writes window pictures of the five dialogs and of the progress window
// when VENDRANA_PICTURE_DIR is set.
#include "tests/reports/evaluations/evaluation_fixture.h"

#include "app/loop/event_loop.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/saleslists/sales_list_dialog.h"
#include "app/base/windows/documents.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"

#include <QFile>
#include <functional>

namespace {

using namespace vendrana;
using namespace vendrana::reports;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

// One row of the table the tests walk: the sales list whose dialog is checked, the evaluation
// window whose third button opens it, the expected window title, and the expected entries of the
// order combo, in combo order.
struct MemberCase {
    SalesListMember list;
    EvaluationMember evaluation;
    const char* title;
    QStringList sorts;
};

// The five lists in the order the first test runs them; `sorts` is compared with the combo entry
// by entry, so its order must match the dialog's.
const MemberCase kMembers[] = {
    {SalesListMember::Article, EvaluationMember::Article, "Umsatzliste Artikel",
     {S("Artikelnummer"), S("Artikelbezeichnung"), S("Umsatz"), S("VK-Menge")}},
    {SalesListMember::ProductGroup, EvaluationMember::ProductGroup, "Umsatzliste Warengruppen",
     {S("Warengruppe"), S("Umsatz"), S("VK-Menge")}},
    {SalesListMember::User, EvaluationMember::User, "Umsatzliste Benutzer/Verkäufer", {S("Name"), S("Umsatz")}},
    {SalesListMember::Customer, EvaluationMember::Customer, "Umsatzliste Kunden",
     {S("Kundennummer"), S("Name"), S("Umsatz")}},
    {SalesListMember::Supplier, EvaluationMember::Supplier, "Umsatzliste Lieferanten",
     {S("Lieferantennummer"), S("Name"), S("Umsatz")}},
};

class SalesListDialogTest : public evaltest::EvaluationTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so that `db` and its folder exist before pictures are
        // written into them.
        EvaluationTest::SetUp();
        // The program's own button pictures where the build has them.
        for (const char* name : {"3_Print.bmp", "3_Abbrechen.bmp"}) {
            const QString media = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/") + QString::fromLatin1(name);
            const QString target = db->folder() + QStringLiteral("Image/") + QString::fromLatin1(name);
            // QFile::copy does not overwrite an existing file, so a picture left by an earlier run
            // is removed first.
            QFile::remove(target);
            // Only the build folder is tried; without a copy, a plain 120 by 30 picture is
            // written, so both dialog buttons always find a file.
            if (!QFile::copy(media, target)) {
                QImage image(120, 30, QImage::Format_RGB32);
                image.fill(QColor(200, 200, 190));
                image.save(target, "BMP");
            }
        }
        // The hook records print dialogs and jobs. Its folder is the picture folder, which is
        // empty when the variable is unset; the refused-job test swaps in a hook whose folder
        // cannot exist.
        hook = std::make_unique<pt::PrintTestHook>(qEnvironmentVariable("VENDRANA_PICTURE_DIR"));
        // Cleared so that LastCalculationProgress reports only what this test's dialogs started.
        ResetCalculationProgressRecord();
    }
    void TearDown() override
    {
        // The hook was made after the base set-up, so it is dropped before the base tear-down.
        hook.reset();
        EvaluationTest::TearDown();
    }
    // Opens the evaluation window and presses its third button; `inDialog`
    // runs while the dialog waits for input.
    void RunFromEvaluationWindow(EvaluationMember member, std::function<void()> inDialog)
    {
        const EvaluationMemberInfo& m = MemberInfo(member);
        // Open runs the evaluation command and shows its window.
        Open(m.command, m.window);
        // Queued before the press: the dialog is modal, so Press returns only once the dialog has
        // ended, and `inDialog` must already be waiting for the dialog's first wait for input.
        scenario::WhenWaiting(std::move(inDialog));
        Press(m.Control(EvalThirdButton));
        // Every queued step has run, including any further WhenWaiting queued from inside
        // `inDialog`, as the print tests do.
        EXPECT_EQ(scenario::PendingSteps(), 0);
        // Ending the dialog, whether by cancel, close box or print, leaves the window it came from
        // open.
        EXPECT_TRUE(ui::WindowExists(m.window)) << "the evaluation window stays";
    }
    static void Picture(int window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        // Without VENDRANA_PICTURE_DIR no picture is taken and nothing is checked.
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(window, folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    }

    std::unique_ptr<pt::PrintTestHook> hook;
};

// Each of the five dialogs is checked for captions, order entries, defaults, stock option and
// layout, then cancelled. Afterwards, not one of them has opened a print dialog or printed.
TEST_F(SalesListDialogTest, EachThirdButtonRunsItsDialogAndCancelEndsIt)
{
    // Read once before the loop; every dialog's default period is compared with it.
    const QDate today = platform::WallClock().date();
    for (const MemberCase& c : kMembers) {
        SCOPED_TRACE(c.title);
        const SalesListDialogInfo& d = SalesListDialog(c.list);
        // Proves the callback ran, and so that the dialog really waited for input.
        bool seen = false;
        RunFromEvaluationWindow(c.evaluation, [&] {
            seen = true;
            EXPECT_EQ(scenario::Front(), d.window);
            EXPECT_EQ(ui::WindowTitle(d.window), S(c.title));
            EXPECT_EQ(scenario::Text(d.Control(SalesFromLabel)), S("von Datum"));
            EXPECT_EQ(scenario::Text(d.Control(SalesToLabel)), S("bis Datum"));
            EXPECT_EQ(scenario::Text(d.Control(SalesSortLabel)), S("Sortierung"));
            EXPECT_EQ(scenario::Text(d.printCaption), S("Drucken"));
            EXPECT_EQ(scenario::Text(d.cancelCaption), S("Abbrechen"));
            QStringList sorts;
            for (int i = 0; i < ui::ComboEntryCount(d.sortCombo); ++i)
                sorts << ui::ComboEntryText(d.sortCombo, i);
            EXPECT_EQ(sorts, c.sorts);
            // Each dialog opens on its first order entry.
            EXPECT_EQ(scenario::State(d.sortCombo), 0);
            // The default period runs from one year back to today; for example, today 10.03.2026
            // gives from 10.03.2025 to 10.03.2026.
            EXPECT_EQ(platform::ToQDate(scenario::State(d.Control(SalesFromDate))), today.addYears(-1));
            EXPECT_EQ(platform::ToQDate(scenario::State(d.Control(SalesToDate))), today);
            // Only the article list offers the stock information; in the
            // partner lists its number is the sort combo's.
            if (c.list == SalesListMember::Article) {
                EXPECT_EQ(scenario::Text(d.Control(SalesStockCheck)), S("Liste mit Lagerinformationen drucken"));
                EXPECT_EQ(scenario::State(d.Control(SalesStockCheck)), 0);
            } else {
                // Either the check's number is the combo's, or no control with that number exists
                // in the dialog.
                EXPECT_TRUE(d.sortCombo == d.Control(SalesStockCheck)
                            || !ui::ControlExistsIn(d.window, d.Control(SalesStockCheck)));
            }
            EXPECT_EQ(scenario::LayoutFaults(d.window), QStringList());
            // The window number is part of the name, so each of the five dialogs gets its own
            // picture.
            Picture(d.window, QStringLiteral("sales_list_dialog_%1").arg(d.window));
            // Cancel ends the modal dialog, and Press in RunFromEvaluationWindow returns.
            scenario::Click(d.Control(SalesCancel));
        });
        EXPECT_TRUE(seen);
        EXPECT_FALSE(ui::WindowExists(d.window));
    }
    EXPECT_EQ(hook->DialogCount(), 0);
    EXPECT_EQ(hook->LastJob(), nullptr);
}

TEST_F(SalesListDialogTest, CloseBoxEndsTheDialogLikeCancel)
{
    const SalesListDialogInfo& d = SalesListDialog(SalesListMember::Customer);
    // The close box takes the place of the cancel button; as with cancel, neither the window nor a
    // print dialog remains.
    RunFromEvaluationWindow(EvaluationMember::Customer, [&] { scenario::CloseBox(d.window); });
    EXPECT_FALSE(ui::WindowExists(d.window));
    EXPECT_EQ(hook->DialogCount(), 0);
}

TEST_F(SalesListDialogTest, PrintTakesThePeriodOrderAndStockOptionAndEndsTheDialog)
{
    // Worked case: R1 on 15.06.2026 lies in the period 15.06 to 30.06 and gives 30.00; R2 on 01.07
    // lies outside, so 99.00 must not be added, and the total 129.00 must not appear.
    Article("A1", "Eins", "WG1", "2");
    Head("Rechnung_Head", "R1", "15.06.2026");
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("3")},
                                    {S("Gesamt"), S("30.00")}, {S("EK"), S("2")}});
    Head("Rechnung_Head", "R2", "01.07.2026");
    Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                    {S("Gesamt"), S("99.00")}, {S("EK"), S("2")}});
    // Stock 5 is booked as an incoming amount inside the period, which is why "Zugänge" is
    // printed; at the price 2 it gives the stock value 10.00.
    db->Insert(S("Lager"), {{S("ArtNr"), S("A1")}, {S("Datum"), S("20.06.2026")}, {S("Zugang"), S("5")},
                            {S("Lagerstand_A"), S("5")}});
    db->Execute(S("UPDATE Artikel SET Lagerstand = '5' WHERE Artikelnummer = 'A1'"));
    const SalesListDialogInfo& d = SalesListDialog(SalesListMember::Article);
    RunFromEvaluationWindow(EvaluationMember::Article, [&] {
        scenario::ChooseValue(d.Control(SalesFromDate), platform::MakeDate(2026, 6, 15));
        scenario::ChooseValue(d.Control(SalesToDate), platform::MakeDate(2026, 6, 30));
        // Entry 2 of the article list is "Umsatz".
        scenario::ChooseEntry(d.sortCombo, 2);
        scenario::Click(d.Control(SalesStockCheck));
        // Queued again, so that the print click comes at the dialog's next wait for input, after
        // the four changes above have been made.
        scenario::WhenWaiting([&] { scenario::Click(d.Control(SalesPrint)); });
    });
    EXPECT_FALSE(ui::WindowExists(d.window));
    // The progress window of the calculation is gone once printing ends.
    EXPECT_FALSE(ui::WindowExists(CalculationProgressWindowNo));
    const pt::RecordedJob* job = hook->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(job->succeeded);
    // The first day of the period counts, the day after its end does not.
    EXPECT_NE(job->FindText(S("Umsatz vom 15.06.2026 bis 30.06.2026")), nullptr) << job->AllText().toStdString();
    EXPECT_NE(job->FindText(S("Zugänge")), nullptr);
    EXPECT_NE(job->FindText(S("30.00")), nullptr);
    EXPECT_EQ(job->FindText(S("129.00")), nullptr);
    EXPECT_NE(job->FindText(S("LAGERWERT per 30.06.2026")), nullptr);
    EXPECT_NE(job->FindText(S("10.00")), nullptr) << "stock 5 at the price 2";
    // The progress text is the prefix, the last article number and a closing bracket.
    EXPECT_EQ(LastCalculationProgress().text, S("Berechne Umsatzliste (A1)"));
}

// Whole dates typed over the selected period fields are the period printed,
// the one typed last taken when "Drucken" is clicked.
TEST_F(SalesListDialogTest, TypedPeriodIsThePeriodPrinted)
{
    Article("A1", "Eins", "WG1", "2");
    Head("Rechnung_Head", "R1", "31.12.2025");
    Position("Rechnung_Pos", "R1", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("3")},
                                    {S("Gesamt"), S("30.00")}, {S("EK"), S("2")}});
    // R1 on 31.12.2025 is the single day typed as both ends of the period; R2 on 01.12.2025 lies
    // before it, so only 30.00 is printed and the total 129.00 must not appear.
    Head("Rechnung_Head", "R2", "01.12.2025");
    Position("Rechnung_Pos", "R2", {{S("PosNr"), S("1")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("1")},
                                    {S("Gesamt"), S("99.00")}, {S("EK"), S("2")}});
    const SalesListDialogInfo& d = SalesListDialog(SalesListMember::Article);
    RunFromEvaluationWindow(EvaluationMember::Article, [&] {
        // Typed rather than chosen, so the printed period shows whether the typed dates were
        // taken.
        scenario::Type(d.Control(SalesFromDate), S("31.12.2025"));
        scenario::Type(d.Control(SalesToDate), S("31.12.2025"));
        scenario::WhenWaiting([&] { scenario::Click(d.Control(SalesPrint)); });
    });
    const pt::RecordedJob* job = hook->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->FindText(S("Umsatz vom 31.12.2025 bis 31.12.2025")), nullptr) << job->AllText().toStdString();
    EXPECT_NE(job->FindText(S("30.00")), nullptr);
    EXPECT_EQ(job->FindText(S("129.00")), nullptr);
}

TEST_F(SalesListDialogTest, CancelledPrintDialogEndsTheDialogWithoutAList)
{
    // The print dialog is answered with Cancel: one dialog is counted, but no job is recorded.
    hook->SetDialogAnswer(pt::DialogAnswer::Cancel);
    const SalesListDialogInfo& d = SalesListDialog(SalesListMember::Supplier);
    RunFromEvaluationWindow(EvaluationMember::Supplier, [&] { scenario::Click(d.Control(SalesPrint)); });
    EXPECT_FALSE(ui::WindowExists(d.window));
    EXPECT_EQ(hook->DialogCount(), 1);
    EXPECT_EQ(hook->LastJob(), nullptr);
    // The value read here shows that no calculation ran after SetUp cleared the record.
    EXPECT_EQ(LastCalculationProgress().maximum, -1);
}

// The printer refuses the job: the user is told why instead of being left
// with nothing, and the dialog ends all the same.
TEST_F(SalesListDialogTest, ARefusedJobIsReportedAndEndsTheDialog)
{
    // This is the only change from SetUp: the hook's folder lies under /proc and does not exist,
    // so the test expects the job to be refused.
    hook.reset();
    hook = std::make_unique<pt::PrintTestHook>(S("/proc/vendrana-no-such-folder"));
    const SalesListDialogInfo& d = SalesListDialog(SalesListMember::Customer);
    // The answer to the message box is queued before the message appears.
    scenario::Answer(ui::ReplyOK);
    RunFromEvaluationWindow(EvaluationMember::Customer, [&] { scenario::Click(d.Control(SalesPrint)); });
    EXPECT_FALSE(ui::WindowExists(d.window));
    EXPECT_EQ(hook->DialogCount(), 1);
    EXPECT_EQ(hook->LastJob(), nullptr);
    // Exactly one message is shown: the one about the refused job.
    ASSERT_EQ(scenario::MessageTexts().size(), 1) << "the refused job passed in silence";
    EXPECT_TRUE(scenario::MessageTexts().front().startsWith(S("Druckauftrag konnte nicht gestartet werden\n\r")))
        << scenario::MessageTexts().front().toStdString();
    // The message is longer than its fixed first line, so a reason follows it.
    EXPECT_GT(scenario::MessageTexts().front().size(), S("Druckauftrag konnte nicht gestartet werden\n\r").size());
}

TEST_F(SalesListDialogTest, ProgressWindowLook)
{
    // The window is made with a maximum of 10 and the text's opening part; each Step call names
    // the current item.
    CalculationProgress progress(10, S("Berechne Umsatzliste ("));
    for (int i = 0; i < 4; ++i)
        progress.Step(S("A-1000"));
    // After four steps, the text shows the opening part, the last item and a closing bracket.
    EXPECT_EQ(scenario::Text(CalculationProgressText, CalculationProgressWindowNo), S("Berechne Umsatzliste (A-1000)"));
    // The layout is checked only once the window has settled.
    EXPECT_EQ(scenario::SettledLayoutFaults(CalculationProgressWindowNo), QStringList());
    Picture(CalculationProgressWindowNo, QStringLiteral("sales_list_progress_52"));
}

} // namespace
