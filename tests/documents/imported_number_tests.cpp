// Document heads imported through the import window, then a new document of
// the kind made at the desk: the kind's counter follows the imported
// numbers, so that the desk gives none of them again; an import refused as
// a whole leaves the counter, manual numbering stays manual. A number typed
// by hand (manual numbering) is refused where it was given before and left
// the shop (a deleted invoice's, also one another workstation gave), and a
// delivery-note number an imported invoice's link names.
#include "app/base/commands/keys.h"
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_window.h"
#include "app/loop/documents/document_handlers.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_rules.h"
#include "app/shell/options_store.h"
#include "platform/ui/ui_testing.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <QFile>
#include <QTemporaryDir>
#include <iostream>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class ImportedNumberTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Mühle GmbH")}});
    }
    static QString PartnerNo(DocumentKind kind) { return documents::HasSupplierPartner(kind) ? S("L1") : S("K0099"); }
    QString Counter(DocumentKind kind)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Einstellungen").arg(KindInfo(kind).CounterColumn()));
    }
    // The tables the import window offers.
    QStringList OfferedTables()
    {
        Open(CmdDataImport, DataImportWindowNo);
        QStringList tables;
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            tables << ui::ComboEntryText(transfer::ImportTable, i);
        Press(transfer::ImportCancel);
        return tables;
    }
    // The heads of `lines` ("BelegNr;Datum;partner", then a value of each
    // `further` column) imported into the head table of `kind` as the user
    // does it: the table chosen, the fields ticked, the file named, the
    // question answered. The import's word is returned.
    QString Import(DocumentKind kind, const QStringList& lines, const QStringList& further = {})
    {
        const DocumentKindInfo& info = KindInfo(kind);
        const QString path = dir_.path() + S("/koepfe.txt");
        {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QStringList columns = QStringList{S("BelegNr"), S("Datum"), info.PartnerColumn()} + further;
            file.write((columns.join(QLatin1Char(';')) + S("\r\n") + lines.join(S("\r\n")) + S("\r\n")).toLatin1());
        }
        Open(CmdDataImport, DataImportWindowNo);
        int table = -1;
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            if (ui::ComboEntryText(transfer::ImportTable, i) == info.HeadTable())
                table = i;
        EXPECT_GE(table, 0) << info.headTable;
        scenario::ChooseEntry(transfer::ImportTable, table);
        Run();
        for (int row = 0; row < scenario::Rows(transfer::ImportFields); ++row) {
            const QString field = scenario::Cell(transfer::ImportFields, row, 0);
            if (field == S("Datum") || field == info.PartnerColumn() || further.contains(field))
                scenario::TickListRow(transfer::ImportFields, row, true);
        }
        Run();
        scenario::ClearDialogs();
        scenario::AnswerFile(path);
        scenario::AnswerAny(ui::ReplyYes);
        scenario::AnswerAny(ui::ReplyOK);
        Press(transfer::ImportRun);
        platform::ui::test::ClearAnswers();
        const QString said = scenario::LastMessage().text;
        Press(transfer::ImportCancel);
        return said;
    }
    // A new document of `kind` made at the desk for its partner: its number.
    QString NewDocumentNumber(DocumentKind kind)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        Enter(C(kind, DocFieldPartnerNo), PartnerNo(kind), C(kind, DocFieldAddress));
        Press(C(kind, DocButtonOk));
        const QString number = T(kind, DocFieldNumber);
        loop::RunCommand(CmdCloseWindowKey);
        Run();
        return number;
    }

    // A new document of `kind` at the desk under manual numbering, its
    // number typed: the number stored, or empty with the message said.
    QString TypedDocumentNumber(DocumentKind kind, const char* number, QString* said)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Enter(C(kind, DocFieldNumber), S(number), C(kind, DocFieldPartnerNo));
        Enter(C(kind, DocFieldPartnerNo), PartnerNo(kind), C(kind, DocFieldAddress));
        Press(C(kind, DocButtonOk));
        *said = scenario::MessageTexts().isEmpty() ? QString() : scenario::LastMessage().text;
        platform::ui::test::ClearAnswers(); // no message: the OK prepared for one stays unused
        const QString stored = db->Value(QStringLiteral("SELECT BelegNr FROM %1 WHERE BelegNr = ?")
                                             .arg(KindInfo(kind).HeadTable()),
                                         {S(number)});
        loop::RunCommand(CmdCloseWindowKey);
        Run();
        return stored;
    }
    void Delete(DocumentKind kind, const char* number)
    {
        documents::DocumentDeleteRequest deletion;
        deletion.kind = kind;
        deletion.number = S(number);
        deletion.journalDate = S("15.12.2026");
        deletion.qtyDecimals = 2;
        ASSERT_EQ(documents::DeleteStoredDocument(deletion).outcome, documents::DocumentDeleteOutcome::Deleted);
    }

    QTemporaryDir dir_;
};

// The conversion of one stored document as the desk asks for it, dated
// 15.12.2026, two decimals each.
documents::FollowUpRequest FollowUpOf(DocumentKind source, const QString& number)
{
    documents::FollowUpRequest request;
    request.source = source;
    request.sourceNumbers = {number};
    request.headNumber = number;
    request.date = QStringLiteral("15.12.2026");
    request.qtyDecimals = 2;
    request.amountDecimals = 2;
    return request;
}

// Every kind whose heads the import writes: imported numbers above the
// counter (not in their order, one of them below it) and then a new
// document at the desk, numbered after the highest imported one.
TEST_F(ImportedNumberTest, TheDeskNumbersAfterTheImportedHeads)
{
    int imported = 0;
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const DocumentKind kind = info.kind;
        SCOPED_TRACE(info.headTable);
        db->Execute(QStringLiteral("UPDATE Einstellungen SET %1 = '5'").arg(info.CounterColumn()));
        const QString partner = PartnerNo(kind);
        if (!transfer::ImportRefusal(info.HeadTable()).isEmpty()) {
            // Cash sales are booked at the till and the desk only: no import
            // writes their heads, and so none moves their counter.
            EXPECT_FALSE(OfferedTables().contains(info.HeadTable()));
            continue;
        }
        const QString said = Import(kind, {S("41;14.12.2026;") + partner, S("3;14.12.2026;") + partner,
                                           S("40;14.12.2026;") + partner});
        EXPECT_TRUE(said.contains(S("Datensätze erfolgreich importiert"))) << said.toStdString();
        ++imported;
        EXPECT_EQ(Counter(kind), S("41"));
        EXPECT_EQ(NewDocumentNumber(kind), S("42"));
        EXPECT_EQ(db->Count(info.HeadTable()), 4);
        EXPECT_EQ(Counter(kind), S("42"));
    }
    EXPECT_EQ(imported, 7);
}

// Order 1 made at the desk, then orders 20 and 10 imported: deleting order 1
// sets the counter back no further than the highest order stored, so that
// the next new order is 21 (it was 11, and then "Belegnummer 20 ist bereits
// vorhanden" on the way up).
TEST_F(ImportedNumberTest, ADeleteAfterAnImportLeavesTheCounterAtTheHighestImportedNumber)
{
    const DocumentKind kind = DocumentKind::Order;
    db->Execute(S("UPDATE Einstellungen SET AB_BelegNr = '0'"));
    ASSERT_EQ(NewDocumentNumber(kind), S("1"));
    const QString said = Import(kind, {S("20;14.12.2026;K0099"), S("10;14.12.2026;K0099")});
    EXPECT_TRUE(said.contains(S("Datensätze erfolgreich importiert"))) << said.toStdString();
    documents::DocumentDeleteRequest deletion;
    deletion.kind = kind;
    deletion.number = S("1");
    deletion.journalDate = S("15.12.2026");
    deletion.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(deletion).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Counter(kind), S("20"));
    EXPECT_EQ(NewDocumentNumber(kind), S("21"));
}

// An import refused as a whole (its last record names no partner) leaves
// the counter where it stood; manual numbering is never turned into a
// counter by an import.
TEST_F(ImportedNumberTest, ARefusedImportAndManualNumberingLeaveTheCounter)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '5'"));
    const QString refused = Import(kind, {S("41;14.12.2026;K0099"), S("42;14.12.2026;K7777")});
    EXPECT_TRUE(refused.contains(S("es wurde nichts importiert"))) << refused.toStdString();
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 0);
    EXPECT_EQ(Counter(kind), S("5"));
    EXPECT_EQ(NewDocumentNumber(kind), S("6"));

    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    const QString said = Import(kind, {S("41;14.12.2026;K0099")});
    EXPECT_TRUE(said.contains(S("Datensätze erfolgreich importiert"))) << said.toStdString();
    EXPECT_EQ(Counter(kind), S("Inaktiv"));
}

// Invoices 6 and 7 made at the desk, 7 deleted, numbering then manual:
// number 7 left the shop and is refused when typed, as is 5 below it, and
// as a follow-up's number; 8 is taken. (Under "Inaktiv" the desk stored a
// new invoice 7 for another customer.)
TEST_F(ImportedNumberTest, ANumberTypedByHandIsRefusedWhereAnInvoiceOfItLeftTheShop)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '5'"));
    ASSERT_EQ(NewDocumentNumber(kind), S("6"));
    ASSERT_EQ(NewDocumentNumber(kind), S("7"));
    Delete(kind, "7");
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    for (const char* typed : {"7", "5"}) {
        SCOPED_TRACE(typed);
        QString said;
        EXPECT_EQ(TypedDocumentNumber(kind, typed, &said), QString());
        EXPECT_EQ(said, S("Belegnummer ") + S(typed)
                            + S(" kann nicht mehr vergeben werden: die Nummern bis 7 wurden bereits ausgegeben!\n\r"
                                "Bitte geben Sie eine neue Belegnummer ein."));
    }
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 1);

    // A delivery note made into an invoice under manual numbering: the
    // note's own number 7 first, then a typed 6 (stored), then 9.
    const QString note = testsupport::StoreDocument(
        {.kind = DocumentKind::DeliveryNote, .partner = S("K0099"), .date = S("14.12.2026"), .number = S("7")},
        {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"), .price = S("100.00")}});
    ASSERT_EQ(note, S("7"));
    documents::FollowUpRequest request = FollowUpOf(DocumentKind::DeliveryNote, note);
    documents::FollowUpResult made = documents::CreateFollowUpDocument(request);
    EXPECT_EQ(made.outcome, documents::FollowUpOutcome::NumberTaken);
    EXPECT_EQ(made.refusal.why, NumberRefusal::Why::IssuedBefore);
    request.typedNumber = S("6");
    made = documents::CreateFollowUpDocument(request);
    EXPECT_EQ(made.outcome, documents::FollowUpOutcome::NumberTaken);
    EXPECT_EQ(made.refusal.why, NumberRefusal::Why::Taken);
    request.typedNumber = S("9");
    made = documents::CreateFollowUpDocument(request);
    EXPECT_EQ(made.outcome, documents::FollowUpOutcome::Created);
    EXPECT_EQ(made.number, S("9"));

    QString said;
    EXPECT_EQ(TypedDocumentNumber(kind, "8", &said), QString());
    EXPECT_TRUE(said.startsWith(S("Belegnummer 8 kann nicht mehr vergeben werden: die Nummern bis 9"))) << said.toStdString();
    EXPECT_EQ(TypedDocumentNumber(kind, "10", &said), S("10"));
    EXPECT_EQ(said, QString());
}

// The other workstation gives invoice 12 by hand and deletes it.
TEST(InvoiceNumberGivenElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the number typed by hand test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString number = testsupport::StoreDocument(
        {.kind = DocumentKind::Invoice, .partner = S("K0099"), .date = S("14.12.2026"), .number = S("12")}, {});
    documents::DocumentDeleteRequest deletion;
    deletion.kind = DocumentKind::Invoice;
    deletion.number = S("12");
    deletion.journalDate = S("15.12.2026");
    deletion.qtyDecimals = 2;
    const bool deleted = documents::DeleteStoredDocument(deletion).outcome == documents::DocumentDeleteOutcome::Deleted;
    std::cout << (number == S("12") && deleted ? "done" : "failed invoice 12") << std::endl;
    platform::db::CloseDatabase(0);
}

// Manual numbering on two workstations: while this desk shows a new
// invoice, the other gives invoice 12 and deletes it. Number 12 typed here
// is refused: it left the shop from the other workstation.
TEST_F(ImportedNumberTest, ANumberGivenAtAnotherWorkstationAndDeletedIsNotGivenHere)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Run();
    ASSERT_EQ(OpenDocument.DocNumberCounter, S("Inaktiv"));
    Enter(C(kind, DocFieldNumber), S("12"), C(kind, DocFieldPartnerNo));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("InvoiceNumberGivenElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::LastMessage().text,
              S("Belegnummer 12 kann nicht mehr vergeben werden: die Nummern bis 12 wurden bereits ausgegeben!\n\r"
                "Bitte geben Sie eine neue Belegnummer ein."));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 0);
    Enter(C(kind, DocFieldNumber), S("13"), C(kind, DocFieldDate));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT BelegNr FROM Rechnung_Head")), S("13"));
}

// Two workstations at one moment: one deletes invoice 7, the other (manual
// numbering) stores an invoice under the number 7 typed by hand.
TEST(InvoiceNumberRace, DeleteWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a workstation of the invoice number race test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::DocumentDeleteRequest deletion;
    deletion.kind = DocumentKind::Invoice;
    deletion.number = S("7");
    deletion.journalDate = S("15.12.2026");
    deletion.qtyDecimals = 2;
    const bool deleted = documents::DeleteStoredDocument(deletion).outcome == documents::DocumentDeleteOutcome::Deleted;
    std::cout << (deleted ? "done" : "failed delete of 7") << std::endl;
    platform::db::CloseDatabase(0);
}

TEST(InvoiceNumberRace, TypingWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a workstation of the invoice number race test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::HeadValues values;
    values.partnerNo = S("K0099");
    values.Datum = S("15.12.2026");
    const documents::HeadSave save = documents::SaveNewHead(DocumentKind::Invoice, S("7"), S("Inaktiv"), values);
    // Before the delete the number is stored, after it issued: refused either way.
    std::cout << (save.outcome == documents::HeadSaveOutcome::NumberTaken ? "done" : "failed: 7 stored again")
              << std::endl;
    platform::db::CloseDatabase(0);
}

// Invoice 7 deleted on one workstation while another types 7 for a new
// invoice at the same moment: whichever comes first, no second invoice 7
// is stored.
TEST_F(ImportedNumberTest, AnInvoiceNumberTypedWhileItsInvoiceIsDeletedElsewhereIsNotGivenAgain)
{
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '5'"));
    ASSERT_EQ(NewDocumentNumber(DocumentKind::Invoice), S("6"));
    ASSERT_EQ(NewDocumentNumber(DocumentKind::Invoice), S("7"));
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    testsupport::WorkerProcesses workstations;
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    ASSERT_TRUE(workstations.StartOn(S("InvoiceNumberRace.DeleteWorker"), db->file(), start));
    ASSERT_TRUE(workstations.StartOn(S("InvoiceNumberRace.TypingWorker"), db->file(), start));
    EXPECT_EQ(workstations.WaitForDone(), 2);
    EXPECT_EQ(db->Value(S("SELECT GROUP_CONCAT(BelegNr) FROM Rechnung_Head")), S("6"));
    EXPECT_EQ(db->Value(S("SELECT RE_Ausgegeben FROM Einstellungen")), S("7"));
}

// An invoice carried over by the import names delivery note 1, which is not
// stored; delivery notes are numbered by hand. Number 1 typed at the desk is
// refused, naming the invoice (a note stored under it counted as billed by
// it); so is the number an order's conversion would give it (the order's
// own, 1). Number 2 is stored.
TEST_F(ImportedNumberTest, ADeliveryNoteNumberAnImportedInvoiceNamesIsRefusedWhenTypedByHand)
{
    const QString imported =
        Import(DocumentKind::Invoice, {S("9;14.12.2026;K0099;Lieferschein Nr. 1")}, {S("Lieferschein")});
    ASSERT_TRUE(imported.contains(S("Datensätze erfolgreich importiert"))) << imported.toStdString();
    db->Execute(S("UPDATE Einstellungen SET LS_BelegNr = 'Inaktiv'"));
    const DocumentKind kind = DocumentKind::DeliveryNote;
    QString said;
    EXPECT_EQ(TypedDocumentNumber(kind, "1", &said), QString());
    EXPECT_EQ(said, S("Belegnummer 1 kann nicht vergeben werden: Rechnung 9 ist mit Lieferschein 1 verknüpft!\n\r"
                      "Bitte geben Sie eine neue Belegnummer ein."));
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 0);

    const QString order = testsupport::StoreDocument(
        {.kind = DocumentKind::Order, .partner = S("K0099"), .date = S("14.12.2026"), .number = S("1")},
        {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"), .price = S("100.00")}});
    ASSERT_EQ(order, S("1"));
    documents::FollowUpRequest request = FollowUpOf(DocumentKind::Order, order);
    const documents::FollowUpResult made = documents::CreateFollowUpDocument(request);
    EXPECT_EQ(made.outcome, documents::FollowUpOutcome::NumberTaken);
    EXPECT_EQ(made.refusal.why, NumberRefusal::Why::NamedByLink);
    EXPECT_EQ(made.refusal.namingNumber, S("9"));
    EXPECT_EQ(db->Count(S("Lieferschein_Head")), 0);

    EXPECT_EQ(TypedDocumentNumber(kind, "2", &said), S("2"));
    EXPECT_EQ(said, QString());
    EXPECT_TRUE(documents::ReadSalesOfDeliveryNote(S("2"), 0).sales.empty());
}

// Manual numbering after invoice 7 was deleted: the number 7 written
// otherwise ("007", " 7 ", "07") is refused as the number it stands for; a
// text no counter gives ("R-7") and the highest number that may be asked
// are stored, and a number below that one is refused from then on.
TEST_F(ImportedNumberTest, ANumberTypedOtherwiseIsRefusedAsTheNumberItStandsFor)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '5'"));
    ASSERT_EQ(NewDocumentNumber(kind), S("6"));
    ASSERT_EQ(NewDocumentNumber(kind), S("7"));
    Delete(kind, "7");
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    QString said;
    for (const char* typed : {"007", " 7 ", "07"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(TypedDocumentNumber(kind, typed, &said), QString());
        EXPECT_TRUE(said.contains(S("die Nummern bis 7 wurden bereits ausgegeben!"))) << said.toStdString();
    }
    EXPECT_EQ(TypedDocumentNumber(kind, "R-7", &said), S("R-7"));
    EXPECT_EQ(said, QString());
    EXPECT_EQ(TypedDocumentNumber(kind, "9999999999", &said), S("9999999999"));
    EXPECT_EQ(said, QString());
    EXPECT_EQ(TypedDocumentNumber(kind, "9999999998", &said), QString());
    EXPECT_TRUE(said.contains(S("die Nummern bis 9999999999 wurden"))) << said.toStdString();
    EXPECT_EQ(db->Value(S("SELECT RE_Ausgegeben FROM Einstellungen")), S("9999999999"));
    EXPECT_EQ(db->Value(S("SELECT GROUP_CONCAT(BelegNr) FROM (SELECT BelegNr FROM Rechnung_Head ORDER BY rowid)")),
              S("6,R-7,9999999999"));
}

// A quote numbered by hand with a text longer than any counter's number
// ("12345678901234567890") is no number a counter gives: numbering switched
// on again in the options with the counter 5 is not refused for it, and the
// next quote is 6.
TEST_F(ImportedNumberTest, ANumberLongerThanACountersDoesNotBlockTheCounter)
{
    const DocumentKind kind = DocumentKind::Quote;
    db->Execute(S("UPDATE Einstellungen SET AN_BelegNr = 'Inaktiv'"));
    QString said;
    ASSERT_EQ(TypedDocumentNumber(kind, "12345678901234567890", &said), S("12345678901234567890"));
    options::OptionsToSave on;
    on.labelsChanged = false;
    on.settings[S("AN_BelegNr")] = S("5");
    const options::OptionsSaveResult saved = options::SaveOptions(on);
    EXPECT_EQ(saved.failedStep, options::SaveStep::None) << saved.highestNumber.toStdString();
    EXPECT_EQ(Counter(kind), S("5"));
    EXPECT_EQ(NewDocumentNumber(kind), S("6"));
}

// The highest counter the options take, ten digits, still gives numbers:
// two new quotes after it get the next two; a counter above it, or one of
// a sign, is refused before anything is stored (a counter of 18 digits gave
// a 19-digit number no later test of a number taken could compare, and
// "Belegnummer ... ist bereits vorhanden!" on every new quote).
TEST_F(ImportedNumberTest, TheHighestCounterTheOptionsTakeStillGivesNumbers)
{
    const DocumentKind kind = DocumentKind::Quote;
    for (const char* refused : {"999999999999999999", "10000000000", "-5"}) {
        SCOPED_TRACE(refused);
        options::OptionsToSave on;
        on.labelsChanged = false;
        on.settings[S("AN_BelegNr")] = S(refused);
        const options::OptionsSaveResult saved = options::SaveOptions(on);
        EXPECT_EQ(saved.failedStep, options::SaveStep::CounterOutOfRange);
        EXPECT_EQ(saved.failedCounter, S("AN_BelegNr"));
        EXPECT_EQ(Counter(kind), S("0"));
    }
    options::OptionsToSave on;
    on.labelsChanged = false;
    on.settings[S("AN_BelegNr")] = S("9999999999");
    const options::OptionsSaveResult saved = options::SaveOptions(on);
    ASSERT_EQ(saved.failedStep, options::SaveStep::None);
    EXPECT_EQ(NewDocumentNumber(kind), S("10000000000"));
    EXPECT_EQ(NewDocumentNumber(kind), S("10000000001"));
    EXPECT_EQ(db->Count(KindInfo(kind).HeadTable()), 2);
}

// Manual numbering: quote 7 is stored; "007" typed for a new quote stands
// for the same number and is refused as taken.
TEST_F(ImportedNumberTest, ANumberWithLeadingZerosIsTakenByItsNumber)
{
    const DocumentKind kind = DocumentKind::Quote;
    db->Execute(S("UPDATE Einstellungen SET AN_BelegNr = 'Inaktiv'"));
    QString said;
    ASSERT_EQ(TypedDocumentNumber(kind, "7", &said), S("7"));
    EXPECT_EQ(TypedDocumentNumber(kind, "007", &said), QString());
    EXPECT_EQ(db->Count(KindInfo(kind).HeadTable()), 1);
}

// Order 7 stored; a head imported as "007" stands for the same number: the
// import changes order 7, as the desk refuses "007" as taken by
// 7, and stores no second order beside it.
TEST_F(ImportedNumberTest, AnImportedHeadWithLeadingZerosIsNoSecondDocumentOfItsNumber)
{
    const DocumentKind kind = DocumentKind::Order;
    db->Execute(S("UPDATE Einstellungen SET AB_BelegNr = '6'"));
    ASSERT_EQ(NewDocumentNumber(kind), S("7"));
    const QString said = Import(kind, {S("007;14.12.2026;K0099")});
    EXPECT_EQ(db->Count(KindInfo(kind).HeadTable()), 1) << said.toStdString();
    EXPECT_EQ(db->Value(S("SELECT BelegNr FROM Auftrag_Head")), S("7"));
}

// Manual numbering with a prefix: invoice "R-7" stored and deleted; "R-7"
// typed again for the next customer is refused, as a plain number that
// left the shop is. A quote's "R-7" deleted stays free (quotes' numbers
// may be given again).
TEST_F(ImportedNumberTest, AnInvoiceNumberWithAPrefixIsNotGivenAgainAfterItsDelete)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv', AN_BelegNr = 'Inaktiv'"));
    QString said;
    ASSERT_EQ(TypedDocumentNumber(kind, "R-7", &said), S("R-7"));
    Delete(kind, "R-7");
    EXPECT_EQ(TypedDocumentNumber(kind, "R-7", &said), QString());
    EXPECT_EQ(said, S("Belegnummer R-7 kann nicht mehr vergeben werden: sie wurde bereits ausgegeben!\n\r"
                    "Bitte geben Sie eine neue Belegnummer ein."));
    EXPECT_EQ(db->Count(KindInfo(kind).HeadTable()), 0);
    ASSERT_EQ(TypedDocumentNumber(DocumentKind::Quote, "R-7", &said), S("R-7"));
    Delete(DocumentKind::Quote, "R-7");
    EXPECT_EQ(TypedDocumentNumber(DocumentKind::Quote, "R-7", &said), S("R-7"));
}

// A shop that has given no invoice yet, numbering by hand: "0" and "00"
// typed are no number given before (the refusal said "die Nummern bis 0
// wurden bereits ausgegeben!"); the invoice is stored.
TEST_F(ImportedNumberTest, ZeroTypedWhereNoNumberWasGivenIsNotRefusedAsGiven)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = 'Inaktiv'"));
    ASSERT_EQ(db->Value(S("SELECT RE_Ausgegeben FROM Einstellungen")), S("0"));
    QString said;
    EXPECT_EQ(TypedDocumentNumber(kind, "0", &said), S("0"));
    EXPECT_EQ(said, QString());
    EXPECT_EQ(TypedDocumentNumber(kind, "00", &said), QString());
    EXPECT_EQ(said, S("Belegnummer 00 ist bereits vorhanden!\n\rBitte geben Sie eine neue Belegnummer ein."));
}

} // namespace

// A number above the highest counter, 18 nines, asked for a new document on
// any road that gives a number (a head imported under it; typed at the desk
// under manual numbering; asked of a follow-up under manual numbering) is
// refused and saying so: raised to it, the counter gave the 19 digits
// "1000000000000000000", no number of the kind any more, and every new
// document was refused as "bereits vorhanden" for ever, the options taking
// no counter to mend it. The counter stays; the options then take the
// counter 20, and the next two documents of the desk are 21 and 22.
enum class NumberRoad { Imported, Typed, FollowUp };
struct HugeNumberCase {
    NumberRoad road;
    DocumentKind kind;
    const char* name;
};

TEST_F(ImportedNumberTest, AHugeNumberUsedOnAnyRoadIsRefusedAndTheCounterKeepsGivingNumbers)
{
    const char* huge = "999999999999999999";
    const QString refusal = S("Belegnummer 999999999999999999 ist zu groß: die höchste Belegnummer, die vergeben "
                              "werden kann, ist 999999999999999998!\n\rBitte geben Sie eine neue Belegnummer ein.");
    const HugeNumberCase cases[] = {
        {NumberRoad::Imported, DocumentKind::Quote, "quote imported"},
        {NumberRoad::Imported, DocumentKind::Invoice, "invoice imported"},
        {NumberRoad::Typed, DocumentKind::Quote, "quote typed"},
        {NumberRoad::Typed, DocumentKind::Invoice, "invoice typed"},
        {NumberRoad::FollowUp, DocumentKind::Invoice, "invoice of a delivery note, number asked"},
    };
    for (const HugeNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentKind kind = c.kind;
        const QString table = KindInfo(kind).HeadTable();
        db->Execute(QStringLiteral("DELETE FROM %1").arg(table));
        const QString counter = c.road == NumberRoad::Imported ? S("5") : S("Inaktiv");
        db->Execute(QStringLiteral("UPDATE Einstellungen SET %1 = '%3', %2 = 0")
                        .arg(KindInfo(kind).CounterColumn(), KindInfo(kind).IssuedColumn(), counter));
        switch (c.road) {
        case NumberRoad::Imported: {
            const QString said = Import(kind, {S("7;14.12.2026;") + PartnerNo(kind),
                                               S(huge) + S(";14.12.2026;") + PartnerNo(kind)});
            EXPECT_TRUE(said.contains(S("Im Feld \"BelegNr\" ist \"999999999999999999\" nicht zulässig: die höchste "
                                        "Belegnummer, die vergeben werden kann, ist 999999999999999998!")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(S("Zeile 3 der Import-Datei; es wurde nichts importiert"))) << said.toStdString();
            break;
        }
        case NumberRoad::Typed: {
            QString said;
            EXPECT_EQ(TypedDocumentNumber(kind, huge, &said), QString());
            EXPECT_EQ(said, refusal);
            break;
        }
        case NumberRoad::FollowUp: {
            const QString note = testsupport::StoreDocument(
                {.kind = DocumentKind::DeliveryNote, .partner = S("K0099"), .date = S("14.12.2026"), .number = S("3")},
                {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"), .price = S("100.00")}});
            documents::FollowUpRequest request = FollowUpOf(DocumentKind::DeliveryNote, note);
            request.typedNumber = S(huge);
            const documents::FollowUpResult made = documents::CreateFollowUpDocument(request);
            EXPECT_EQ(made.outcome, documents::FollowUpOutcome::NumberTaken);
            EXPECT_EQ(made.refusal.why, NumberRefusal::Why::AboveHighest);
            EXPECT_EQ(loop::NumberRefusalText(made.number, made.refusal)
                          .Fixed(S("Bitte geben Sie eine neue Belegnummer ein."))
                          .German(),
                      refusal);
            break;
        }
        }
        EXPECT_EQ(db->Count(table), 0);
        EXPECT_EQ(Counter(kind), counter);
        options::OptionsToSave on;
        on.labelsChanged = false;
        on.settings[KindInfo(kind).CounterColumn()] = S("20");
        EXPECT_EQ(options::SaveOptions(on).failedStep, options::SaveStep::None);
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyOK); // a refusal's message, if any, is answered and then seen
        EXPECT_EQ(NewDocumentNumber(kind), S("21"));
        EXPECT_EQ(NewDocumentNumber(kind), S("22"));
        platform::ui::test::ClearAnswers();
        EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(db->Count(table), 2);
    }
}

// The counter's own numbers count on past the highest counter the options
// take, at the desk and for a follow-up: only a number asked is held to it.
TEST_F(ImportedNumberTest, TheCounterCountsOnPastTheHighestCounter)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '9999999999'"));
    EXPECT_EQ(NewDocumentNumber(kind), S("10000000000"));
    const QString note = testsupport::StoreDocument(
        {.kind = DocumentKind::DeliveryNote, .partner = S("K0099"), .date = S("14.12.2026"), .number = S("3")},
        {{.article = S("A1"), .text = S("Schraube"), .quantity = S("1"), .price = S("100.00")}});
    const documents::FollowUpResult made = documents::CreateFollowUpDocument(FollowUpOf(DocumentKind::DeliveryNote, note));
    EXPECT_EQ(made.outcome, documents::FollowUpOutcome::Created);
    EXPECT_EQ(made.number, S("10000000001"));
    EXPECT_EQ(NewDocumentNumber(kind), S("10000000002"));
    EXPECT_EQ(Counter(kind), S("10000000002"));
}
