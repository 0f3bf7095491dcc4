// The print button of a document window, through the loop: a confirmed
// print dialog prints the saved document to the printer (a PDF here), a
// cancelled one prints nothing, and a failed read is shown with its place
// instead of a printout.
#include "app/base/commands/keys.h"
#include "app/base/document_kinds.h"
#include "app/documents/document_conversion_store.h"
#include "app/loop/command_table.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "platform/os/files.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/os/user_folders.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/db/shop_invariants.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace vendrana;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

class PrintButtonTest : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        Settings.PrintOptions.fill(0);
        Settings.PrintOptions[2] = 1;  // footer
        Settings.DocCopies.clear();
    }
    // A new invoice for customer K0099, its head saved (so it has a number).
    QString SavedInvoice()
    {
        Open(loop::NewDocumentCommand(kKind), KindInfo(kKind).deskWindow);
        Run();
        Enter(DocControl(kKind, DocFieldPartnerNo), QStringLiteral("k0099"), DocControl(kKind, DocFieldAddress));
        Press(DocControl(kKind, DocButtonOk));
        return OpenDocument.CurrentDocumentNumber;
    }
    void PressPrint() { Press(DocControl(kKind, DocButtonPrint)); }

    static constexpr DocumentKind kKind = DocumentKind::Invoice;
};

TEST_F(PrintButtonTest, ConfirmedDialogPrintsTheDocumentCancelPrintsNothing)
{
    const QString number = SavedInvoice();
    ASSERT_FALSE(number.isEmpty());
    ASSERT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE BelegNr = ?"), {number}),
              QStringLiteral("1"));
    pt::PrintTestHook hook;

    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    PressPrint();
    EXPECT_EQ(hook.DialogCount(), 1);
    // A print to a file proposes the document's own name, not one name for all.
    EXPECT_EQ(hook.ProposedName(), QStringLiteral("Rechnung_") + number);
    EXPECT_TRUE(hook.Jobs().empty());
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());

    hook.SetDialogAnswer(pt::DialogAnswer::Confirm);
    PressPrint();
    EXPECT_EQ(hook.DialogCount(), 2);
    ASSERT_EQ(hook.Jobs().size(), 1u);
    const pt::RecordedJob& job = hook.Jobs().front();
    EXPECT_TRUE(job.succeeded);
    EXPECT_EQ(job.jobName, QStringLiteral("Vendrana Belegdruck"));
    EXPECT_NE(job.FindText(QStringLiteral("RECHNUNG")), nullptr) << job.AllText().toStdString();
    EXPECT_NE(job.FindText(QStringLiteral("Nummer: ") + number), nullptr) << job.AllText().toStdString();
    EXPECT_NE(job.FindText(QStringLiteral("Kunden-Nr.: K0099")), nullptr) << job.AllText().toStdString();
    const QString pdf = pt::PdfText(job.outputPath);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Nummer: ") + number)) << pdf.toStdString();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    // The window stays as it was.
    EXPECT_TRUE(ui::WindowExists(KindInfo(kKind).deskWindow));
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, number);
}

// A print to a file is proposed in the user's documents folder under the
// document's name (in the home folder while there is no documents folder),
// never in the installation folder the program runs in, which Uninstall
// removes with everything in it.
TEST_F(PrintButtonTest, AFileIsProposedInTheDocumentsFolderNeverInTheInstallationFolder)
{
    const QString number = SavedInvoice();
    ASSERT_FALSE(number.isEmpty());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QStringLiteral("/");
    testsupport::UserFolders folders(root);
    const QString home = root + QStringLiteral("home/");
    const QString installation = home + QStringLiteral("Vendrana/");
    ASSERT_TRUE(QDir().mkpath(installation));
    struct WorkingFolder {
        QString before = platform::os::CurrentFolder();
        ~WorkingFolder() { platform::os::SetCurrentFolder(before); }
    } working;
    ASSERT_TRUE(platform::os::SetCurrentFolder(installation));
    pt::PrintTestHook hook;
    hook.InspectDialog(true);
    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    const QString file = QStringLiteral("Rechnung_") + number + QStringLiteral(".pdf");
    struct Case {
        const char* made;     // the folder made before the print ("" for none)
        QString proposedFolder;
    };
    for (const Case& c : {Case{"", home}, Case{"Documents", home + QStringLiteral("Documents/")}}) {
        if (*c.made) {
            ASSERT_TRUE(QDir().mkpath(home + QString::fromUtf8(c.made)));
        }
        PressPrint();
        EXPECT_EQ(hook.DialogFileName(), c.proposedFolder + file) << c.made;
        EXPECT_FALSE(hook.DialogFileName().startsWith(installation)) << c.made;
    }
    EXPECT_TRUE(hook.Jobs().empty());
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// Quotes 1 and 2 made at the desk, quote 2 printed and then deleted: its
// number left the shop on paper, so the counter stays at 2 and the next
// quote is 3 (the delete set the counter back to 1 and gave 2 to the next
// quote, another customer's, while the printed quote 2 was with the first).
// Quote 3, never printed, deleted: its number is given again, as before.
TEST_F(PrintButtonTest, APrintedQuotesNumberIsNotGivenAgainAfterItsDelete)
{
    const DocumentKind quote = DocumentKind::Quote;
    db->Execute(QStringLiteral("UPDATE Einstellungen SET AN_BelegNr = '0'"));
    const auto newQuote = [&]() {
        Open(loop::NewDocumentCommand(quote), KindInfo(quote).deskWindow);
        Run();
        Enter(DocControl(quote, DocFieldPartnerNo), QStringLiteral("K0099"), DocControl(quote, DocFieldAddress));
        Press(DocControl(quote, DocButtonOk));
        return OpenDocument.CurrentDocumentNumber;
    };
    const auto close = [&]() {
        loop::RunCommand(CmdCloseWindowKey);
        Run();
    };
    const auto deleteQuote = [&](const char* number) {
        documents::DocumentDeleteRequest deletion;
        deletion.kind = quote;
        deletion.number = QString::fromUtf8(number);
        deletion.journalDate = QStringLiteral("15.12.2026");
        deletion.qtyDecimals = 2;
        EXPECT_EQ(documents::DeleteStoredDocument(deletion).outcome, documents::DocumentDeleteOutcome::Deleted);
    };
    const auto counter = [&]() { return db->Value(QStringLiteral("SELECT AN_BelegNr FROM Einstellungen")); };
    ASSERT_EQ(newQuote(), QStringLiteral("1"));
    close();
    ASSERT_EQ(newQuote(), QStringLiteral("2"));
    pt::PrintTestHook hook;
    hook.SetDialogAnswer(pt::DialogAnswer::Confirm);
    Press(DocControl(quote, DocButtonPrint));
    ASSERT_EQ(hook.Jobs().size(), 1u);
    close();

    deleteQuote("2");
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(newQuote(), QStringLiteral("3"));
    close();
    deleteQuote("3");
    EXPECT_EQ(counter(), QStringLiteral("2"));
    EXPECT_EQ(newQuote(), QStringLiteral("3"));
    close();
}

TEST_F(PrintButtonTest, AFailedReadIsShownWithItsPlaceAndNothingPrints)
{
    testsupport::AllowInvariantBreak(QStringLiteral("triggers"), QStringLiteral("the test renames a table to make a read fail"));
    const QString number = SavedInvoice();
    ASSERT_FALSE(number.isEmpty());
    // The positions' table is away while the print reads (and back after).
    ASSERT_TRUE(db->Execute(QStringLiteral("ALTER TABLE Rechnung_Pos RENAME TO Rechnung_Pos_weg")));
    pt::PrintTestHook hook;
    hook.SetDialogAnswer(pt::DialogAnswer::Confirm);
    scenario::Answer(ui::ReplyOK);
    PressPrint();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("DatenbankFehler: 20034_")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Rechnung_Pos")));
    EXPECT_TRUE(hook.Jobs().empty());
    EXPECT_FALSE(platform::print::PrinterChosen());
    ASSERT_TRUE(db->Execute(QStringLiteral("ALTER TABLE Rechnung_Pos_weg RENAME TO Rechnung_Pos")));
}

}  // namespace
