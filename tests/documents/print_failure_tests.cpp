// The document print when something goes wrong: a read that fails (a table
// missing from the database) names its place and the database's error,
// starts no job and prints nothing; the user sees the failure and the log
// keeps it.
#include "tests/documents/print_test_fixture.h"

#include "app/documents/print/document_print.h"
#include "app/shell/messages.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents::print;
namespace pp = platform::print;
namespace pt = platform::print::testing;

class DocumentPrintFailure : public documentprinttest::DocumentPrintTest {
protected:
    void SetUp() override
    {
        DocumentPrintTest::SetUp();
        if (HasFatalFailure())
            return;
        Settings.PrintOptions[2] = 1;  // footer
        Settings.PrintPictureByType[4] = 1;  // article pictures on invoices: the picture is read
        // Invoice 7: a set with a component (the component's type is read),
        // a customer (the UID is read) and a payment condition (its days are
        // read); the set bills 10.00 net at 20 %, its component nothing.
        ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("7")},
                                                                 {QStringLiteral("Datum"), QStringLiteral("14.12.2026")},
                                                                 {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                                 {QStringLiteral("ZK"), QStringLiteral("30 Tage")},
                                                                 {QStringLiteral("Betrag"), QStringLiteral("10.00")},
                                                                 {QStringLiteral("Inklusive"), QStringLiteral("12.00")}}));
        const struct {
            const char *nr, *art, *price, *net, *vat, *gross;
        } rows[] = {{"1", "SET", "10.00", "10.00", "2.00", "12.00"}, {"1.1", "KOMP", "0.00", "0.00", "0.00", "0.00"}};
        for (const auto& r : rows) {
            ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Pos"), {{QStringLiteral("BelegNr"), QStringLiteral("7")},
                                                                    {QStringLiteral("PosNr"), QString::fromUtf8(r.nr)},
                                                                    {QStringLiteral("ArtNr"), QString::fromUtf8(r.art)},
                                                                    {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Satz")},
                                                                    {QStringLiteral("Menge"), QStringLiteral("1")},
                                                                    {QStringLiteral("Preis"), QString::fromUtf8(r.price)},
                                                                    {QStringLiteral("Gesamt"), QString::fromUtf8(r.net)},
                                                                    {QStringLiteral("Mwst"), QStringLiteral("20")},
                                                                    {QStringLiteral("Mwst_Betrag"), QString::fromUtf8(r.vat)},
                                                                    {QStringLiteral("Brutto"), QString::fromUtf8(r.gross)}}));
        }
    }
};

TEST_F(DocumentPrintFailure, EveryFailedReadNamesItsPlaceAndPrintsNothing)
{
    struct Case { const char* table; int place; };
    const Case cases[] = {
        {"Bezeichnungen2", 19858},      // labels
        {"Einstellungen", 19912},       // currency
        {"Rechnung_Head", 19938},       // head row
        {"Kunden", 19983},              // the partner's UID
        {"Zahlungskonditionen", 20003}, // payment days
        {"Rechnung_Pos", 20034},        // positions
        {"Stueckliste", 20613},         // type of a set component
        {"Artikel", 20646},             // article picture
        {"Firmenstamm", 20191},         // company data
    };
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        SCOPED_TRACE(c.table);
        // A copy of the fixture without that one table.
        testsupport::FreshDatabase broken(1);
        ASSERT_TRUE(broken.Execute(QStringLiteral("ATTACH DATABASE ? AS src"), {db.file()}));
        for (const char* t : {"Rechnung_Head", "Rechnung_Pos"})
            ASSERT_TRUE(broken.Execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM src.%1").arg(QString::fromUtf8(t))));
        ASSERT_TRUE(broken.Execute(QStringLiteral("DETACH DATABASE src")));
        ASSERT_TRUE(broken.Execute(QStringLiteral("DROP TABLE %1").arg(table)));

        pt::PrintTestHook hook;
        ASSERT_NE(pp::AskPrinter(), 0);
        const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("7"), broken.connection());
        EXPECT_FALSE(outcome.ok());
        ASSERT_TRUE(outcome.readFailure.has_value());
        EXPECT_EQ(outcome.readFailure->place, c.place);
        EXPECT_TRUE(outcome.readFailure->error.contains(table)) << outcome.readFailure->error.toStdString();
        EXPECT_FALSE(outcome.jobFailure.has_value());
        EXPECT_TRUE(hook.Jobs().empty()) << "no job, not even an empty one";
        EXPECT_FALSE(pp::PrinterChosen()) << "the chosen printer is released";
        // The text form names the place and the database's error.
        ASSERT_NE(pp::AskPrinter(), 0);
        EXPECT_EQ(PrintDocument(3000, QStringLiteral("7"), broken.connection()),
                  QStringLiteral("DatenbankFehler: %1_%2").arg(c.place).arg(DatabaseErrorDetail(outcome.readFailure->error)));
        EXPECT_TRUE(hook.Jobs().empty());
    }
    // The same document with every table in place prints.
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("7"), db.connection());
    EXPECT_TRUE(outcome.ok());
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_TRUE(hook.LastJob()->succeeded);
}

TEST_F(DocumentPrintFailure, ReportShowsThePlaceAndTheErrorAndLogsIt)
{
    for (const char* broken : {"triggers", "position without head", "position number", "position amounts",
                               "head totals", "document stock"})
        testsupport::AllowInvariantBreak(QString::fromUtf8(broken), QStringLiteral("the test drops a table to make a read fail"));
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE Rechnung_Pos")));
    scenario::Scenario s;
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    const int logRows = db.Count(QStringLiteral("LogList"));
    const PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("7"));
    ASSERT_TRUE(outcome.readFailure.has_value());
    scenario::Answer(platform::ui::ReplyOK);
    ReportPrintOutcome(outcome);
    const QString expected = QStringLiteral("DatenbankFehler: 20034_") + DatabaseErrorDetail(outcome.readFailure->error);
    EXPECT_EQ(scenario::LastMessage().text, expected);
    EXPECT_EQ(scenario::LastMessage().title, QStringLiteral("Vendrana"));
    EXPECT_EQ(db.Count(QStringLiteral("LogList")), logRows + 1);
    EXPECT_EQ(db.Value(QStringLiteral("SELECT Error FROM LogList ORDER BY rowid DESC LIMIT 1")), expected);
    EXPECT_TRUE(hook.Jobs().empty());
}

TEST_F(DocumentPrintFailure, ARefusedJobIsAFailureNotASuccess)
{
    pt::PrintTestHook hook;
    // No printer chosen: the job cannot start, and the outcome says so.
    PrintOutcome outcome = PrintStoredDocument(3000, QStringLiteral("7"));
    ASSERT_TRUE(outcome.jobFailure.has_value());
    EXPECT_TRUE(outcome.jobFailure->German().startsWith(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden: ")))
        << outcome.jobFailure->German().toStdString();
    EXPECT_FALSE(outcome.readFailure.has_value());
    // A kind that does not exist releases the chosen printer too.
    ASSERT_NE(pp::AskPrinter(), 0);
    outcome = PrintStoredDocument(4711, QStringLiteral("7"));
    EXPECT_TRUE(outcome.jobFailure.has_value());
    EXPECT_FALSE(pp::PrinterChosen());
    EXPECT_TRUE(hook.Jobs().empty());
}

// A chosen document that another workstation deleted (here 8, beside the
// stored 7) prints nothing, not even the others or an empty form: the
// outcome says it is gone as opening it says it, and the printer is released.
TEST_F(DocumentPrintFailure, ADocumentDeletedSinceItWasChosenPrintsNothing)
{
    scenario::Scenario s;
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    const PrintOutcome outcome = PrintStoredDocuments(3000, {QStringLiteral("7"), QStringLiteral("8")});
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(outcome.gone.has_value());
    const QString gone = DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)]
                         + QStringLiteral(" 8 ist nicht mehr vorhanden!");
    EXPECT_EQ(outcome.gone->Compose(), gone);
    EXPECT_TRUE(hook.Jobs().empty());
    EXPECT_FALSE(pp::PrinterChosen());
    scenario::Answer(platform::ui::ReplyOK);
    ReportPrintOutcome(outcome);
    EXPECT_EQ(scenario::LastMessage().text, gone);
}

}  // namespace
