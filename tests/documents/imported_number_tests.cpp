// Document heads imported through the import window, then a new document of
// the kind made at the desk: the kind's counter follows the imported
// numbers, so that the desk gives none of them again; an import refused as
// a whole leaves the counter, manual numbering stays manual.
#include "app/base/commands/keys.h"
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_rules.h"
#include "platform/ui/ui_testing.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

#include <QFile>
#include <QTemporaryDir>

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
    // The heads of `lines` ("BelegNr;Datum;partner") imported into the head
    // table of `kind` as the user does it: the table chosen, the fields
    // ticked, the file named, the question answered. The import's word is
    // returned.
    QString Import(DocumentKind kind, const QStringList& lines)
    {
        const DocumentKindInfo& info = KindInfo(kind);
        const QString path = dir_.path() + S("/koepfe.txt");
        {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((S("BelegNr;Datum;") + info.PartnerColumn() + S("\r\n") + lines.join(S("\r\n")) + S("\r\n"))
                           .toLatin1());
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
            if (field == S("Datum") || field == info.PartnerColumn())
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

    QTemporaryDir dir_;
};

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

} // namespace
