// A status set by hand, on the roads a user takes: the status window of the
// InfoCenter (every kind) and the import of a stored head's `Status`. Each
// passes the one rule: a part-delivered order keeps its backorder, a quote
// made into an order is reopened only on a yes, an invoice's open amount is
// written off only with the right "Offene Posten Verwaltung" (as stored,
// another workstation may take it away), a purchase order's remainder moves
// toward 0 with its sign, an order of an article deleted since is not
// reopened; and a delivery note's return line taken off does not reopen its
// order; and the status window changes only the document it showed, as it
// showed it.
#include "app/base/commands/settings.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/settings.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_status_store.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/position_store.h"
#include "app/shell/data_import_window.h"
#include "app/shell/options_store.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <iostream>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

const QString kDate = S("02.12.2026");

class DocumentStatusRoads : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', Lagerstand = '50' WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("50"));
        db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Mutter")}});
        // The purchase documents name a supplier under the same number.
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("K0099")}, {S("Name1"), S("Meier")}});
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
    }
    // Document `number` of K0099 as the desk makes it, its lines at 10.00.
    void Document(DocumentKind kind, const char* number, std::vector<testsupport::StoredLine> lines)
    {
        EXPECT_EQ(testsupport::StoreDocument({.kind = kind, .partner = S("K0099"), .date = S("01.12.2026"),
                                              .number = S(number), .address = S("Meier\r\nWien"), .user = S("Chef")},
                                             lines),
                  S(number));
    }
    static testsupport::StoredLine Line(const char* article, const char* quantity)
    {
        return {.article = S(article), .text = S("Ware"), .quantity = S(quantity), .price = S("10.00")};
    }
    QString Figure(const char* column, const char* article = "A1")
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Artikel WHERE Artikelnummer = ?").arg(S(column)), {S(article)});
    }
    QString StatusOf(DocumentKind kind, const char* number)
    {
        return db->Value(QStringLiteral("SELECT Status FROM %1 WHERE BelegNr = ?").arg(KindInfo(kind).HeadTable()),
                         {S(number)});
    }
    // The follow-up (First) of `number` as the status window's button makes it.
    documents::FollowUpResult FollowUp(DocumentKind kind, const char* number)
    {
        documents::FollowUpRequest r;
        r.source = kind;
        r.sourceNumbers = {S(number)};
        r.headNumber = S(number);
        r.date = kDate;
        r.qtyDecimals = 2;
        r.amountDecimals = 2;
        return documents::CreateFollowUpDocument(r);
    }
    // The delivery note's one row changed to `menge` at the desk, the
    // reduction kept as backorder.
    void LowerDelivered(const QString& note, const char* menge)
    {
        const auto rows = db->Rows(
            S("SELECT PosNr, Menge, Bestellmenge, AuftragsNr FROM Lieferschein_Pos WHERE BelegNr = ?"), {note});
        ASSERT_EQ(rows.size(), 1u);
        documents::PositionSaveRequest r = testsupport::PositionRequest(
            {.kind = DocumentKind::DeliveryNote, .number = note, .posNr = rows.at(0)[0].second, .article = S("A1"),
             .text = S("Ware"), .quantity = S(menge), .price = S("10.00"), .journalDate = kDate, .qtyDecimals = 2});
        r.loaded = documents::LoadedPosition{rows.at(0)[0].second, rows.at(0)[1].second, rows.at(0)[2].second,
                                             rows.at(0)[3].second};
        r.keepBacklog = true;
        const documents::PositionSaveResult saved = documents::SavePosition(r);
        ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << saved.error.toStdString();
    }
    // Shows the kind's InfoCenter tab and selects the row of `number`.
    void SelectOnInfoCenter(DocumentKind kind, const char* number)
    {
        const int tab = 1 + static_cast<int>(std::find(CanonicalKindOrder().begin(), CanonicalKindOrder().end(), kind)
                                             - CanonicalKindOrder().begin());
        scenario::ChooseTab(820, tab);
        Run();
        const int list = KindInfo(kind).infoCenterList;
        Press(workspace::BtnShowAll);
        const int row = static_cast<int>(scenario::Column(list, 1).indexOf(S(number)));
        ASSERT_GE(row, 0);
        scenario::ClickListRow(list, row);
        Run();
    }
    // Opens the status window of `number` and ticks `option`; OK follows
    // with SetStatus's answers given.
    void OpenStatusWindow(DocumentKind kind, const char* number, int option)
    {
        SelectOnInfoCenter(kind, number);
        Press(workspace::BtnStatus);
        ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
        scenario::Click(option);
    }
    // The status window's OK on `number` with `option` ticked; `answers`
    // are given to the questions and messages in turn. Returns what was said.
    QStringList SetStatus(DocumentKind kind, const char* number, int option, std::vector<int> answers = {ui::ReplyOK})
    {
        OpenStatusWindow(kind, number, option);
        scenario::ClearDialogs();
        for (int answer : answers)
            scenario::Answer(answer);
        Press(documents::StatusOk);
        return scenario::MessageTexts();
    }
    // Imports `bytes` into `table` through the import window, every field
    // of the file's header ticked. Returns the last message.
    QString Import(const QString& table, const QByteArray& bytes)
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/import.txt");
        {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const QStringList fields = QString::fromUtf8(bytes.left(bytes.indexOf('\r'))).split(QLatin1Char(';'));
        Open(CmdDataImport, DataImportWindowNo);
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            if (ui::ComboEntryText(transfer::ImportTable, i) == table)
                scenario::ChooseEntry(transfer::ImportTable, i);
        Run();
        for (int row = 0; row < scenario::Rows(transfer::ImportFields); ++row) {
            const QString field = scenario::Cell(transfer::ImportFields, row, 0);
            if (fields.contains(field) && field != fields.first()) {
                ui::FocusControl(transfer::ImportFields);
                scenario::TickListRow(transfer::ImportFields, row, true);
                Run();
            }
        }
        scenario::ClearDialogs();
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        Press(transfer::ImportRun);
        Press(transfer::ImportCancel);
        return scenario::LastMessage().text;
    }
};

// Order 2 of 5, delivered, its delivery note lowered to 3 with the rest kept
// as backorder: the order is part delivered and reserves the 2 it owes. Set
// "offen" by hand it is refused and keeps that backorder, so that lowering
// the delivery note to 1 reserves what the order owes (4), and the next
// delivery note delivers those 4 and no more.
TEST_F(DocumentStatusRoads, APartDeliveredOrderSetOpenKeepsItsBackorder)
{
    Document(DocumentKind::Order, "2", {Line("A1", "5")});
    const documents::FollowUpResult note = FollowUp(DocumentKind::Order, "2");
    ASSERT_EQ(note.outcome, documents::FollowUpOutcome::Created) << note.error.toStdString();
    LowerDelivered(note.number, "3");
    ASSERT_EQ(StatusOf(DocumentKind::Order, "2"), S("teilgeliefert"));
    ASSERT_EQ(Figure("Reserviert"), S("2.00"));

    const QStringList said = SetStatus(DocumentKind::Order, "2", documents::StatusOpenOption);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(S("ist teilgeliefert"))) << said.first().toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Order, "2"), S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert"), S("2.00"));
    EXPECT_EQ(db->Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE BelegNr = '2'")), S("2.00"));

    LowerDelivered(note.number, "1");
    EXPECT_EQ(db->Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE BelegNr = '2'")), S("4.00"));
    EXPECT_EQ(Figure("Reserviert"), S("4.00"));
    const documents::FollowUpResult rest = FollowUp(DocumentKind::Order, "2");
    ASSERT_EQ(rest.outcome, documents::FollowUpOutcome::Created) << rest.error.toStdString();
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Lieferschein_Pos WHERE BelegNr = ?"), {rest.number}), S("4.00"));
    EXPECT_EQ(Figure("Reserviert"), S("0.00"));
    EXPECT_EQ(Figure("Lagerstand"), S("45.00"));
}

// Order 2 of 5 part delivered (3), then set "offen" by the status window of
// an older workstation, which cleared its backorder ('' as the status store
// writes it) and reserved its booked 5. Lowering its delivery note to 1 moves
// the reservation from what the order reserved (5) to what it now owes (4),
// not from the backorder it no longer kept.
TEST_F(DocumentStatusRoads, ALoweredDeliveryNoteMovesWhatItsOpenOrderReserved)
{
    Document(DocumentKind::Order, "2", {Line("A1", "5")});
    const documents::FollowUpResult note = FollowUp(DocumentKind::Order, "2");
    ASSERT_EQ(note.outcome, documents::FollowUpOutcome::Created) << note.error.toStdString();
    LowerDelivered(note.number, "3");
    ASSERT_EQ(Figure("Reserviert"), S("2.00"));
    ASSERT_TRUE(db->Execute(S("UPDATE Auftrag_Head SET Status = 'offen' WHERE BelegNr = '2'")));
    ASSERT_TRUE(db->Execute(S("UPDATE Auftrag_Pos SET Rueckstand = '' WHERE BelegNr = '2'")));
    ASSERT_TRUE(db->Execute(S("UPDATE Artikel SET Reserviert = '5.00' WHERE Artikelnummer = 'A1'")));

    LowerDelivered(note.number, "1");
    EXPECT_EQ(StatusOf(DocumentKind::Order, "2"), S("teilgeliefert"));
    EXPECT_EQ(db->Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE BelegNr = '2'")), S("4.00"));
    EXPECT_EQ(Figure("Reserviert"), S("4.00"));
}

// Quote 1 made into an order is "erledigt"; set "offen" by hand it asks
// first: "Nein" leaves it done, "Ja" opens it.
TEST_F(DocumentStatusRoads, AQuoteConvertedIsReopenedOnlyOnAYes)
{
    Document(DocumentKind::Quote, "1", {Line("A1", "3")});
    ASSERT_EQ(FollowUp(DocumentKind::Quote, "1").outcome, documents::FollowUpOutcome::Created);
    ASSERT_EQ(StatusOf(DocumentKind::Quote, "1"), S("erledigt"));
    ASSERT_EQ(Figure("Reserviert"), S("3.00"));

    QStringList said = SetStatus(DocumentKind::Quote, "1", documents::StatusOpenOption, {ui::ReplyNo});
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(S("wurde vielleicht bereits weiterverarbeitet"))) << said.first().toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Quote, "1"), S("erledigt"));

    said = SetStatus(DocumentKind::Quote, "1", documents::StatusOpenOption, {ui::ReplyYes});
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(StatusOf(DocumentKind::Quote, "1"), S("offen"));
}

// Another workstation takes the right "Offene Posten Verwaltung" away from
// the user Chef.
TEST(OpenItemsRightTakenElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the status window's write-off test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    if (platform::db::ExecuteUpdate(0, S("UPDATE Benutzer SET Berechtigungen = '11101111' WHERE Name = 'Chef'")))
        std::cout << "done" << std::endl;
    platform::db::CloseDatabase(0);
}

// Invoice 4 owes 36.00. Set "erledigt" in the status window while another
// workstation has taken the right "Offene Posten Verwaltung" away, it is
// refused; with the right it asks whether the amount is written off:
// "Nein" leaves it open, "Ja" settles it. Set "offen" again it asks as
// well, and without the right it is refused.
TEST_F(DocumentStatusRoads, AnOpenAmountIsWrittenOffOnlyWithTheRightAndAYes)
{
    Document(DocumentKind::Invoice, "4", {Line("A1", "3")});
    ASSERT_EQ(db->Value(S("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = '4'")), S("36.00"));
    OpenStatusWindow(DocumentKind::Invoice, "4", documents::StatusDoneOption);
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("OpenItemsRightTakenElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(documents::StatusOk);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.contains(S("keine Berechtigung für die Offene Posten Verwaltung")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("offen"));

    ASSERT_TRUE(db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11111111' WHERE Name = 'Chef'")));
    QStringList said = SetStatus(DocumentKind::Invoice, "4", documents::StatusDoneOption, {ui::ReplyNo});
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(S("36.00"))) << said.first().toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("offen"));
    said = SetStatus(DocumentKind::Invoice, "4", documents::StatusDoneOption, {ui::ReplyYes});
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("erledigt"));

    ASSERT_TRUE(db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11101111' WHERE Name = 'Chef'")));
    said = SetStatus(DocumentKind::Invoice, "4", documents::StatusOpenOption);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(S("keine Berechtigung für die Offene Posten Verwaltung"))) << said.first().toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("erledigt"));

    // With the right the write-off is taken back on a yes: 36.00 owed again.
    ASSERT_TRUE(db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11111111' WHERE Name = 'Chef'")));
    said = SetStatus(DocumentKind::Invoice, "4", documents::StatusOpenOption, {ui::ReplyYes});
    EXPECT_EQ(said.size(), 1);
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Zahlungseingang WHERE RechnungNr = '4'")), S("0"));
}

// Another workstation books a payment of 10.00 on invoice 4, which still
// owed 36.00.
TEST(PaymentBookedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the write-off's question test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::openitems::PaymentBooking b;
    b.invoice = S("4");
    b.payment = platform::Money::ReadStored(S("10.00"));
    b.rest = platform::Money::ReadStored(S("26.00"));
    b.status = S("offen");
    b.shownOpen = platform::Money::ReadStored(S("36.00"));
    if (documents::openitems::StorePayments(0, {b}, S("Z1"), kDate, 2).ok)
        std::cout << "done" << std::endl;
    platform::db::CloseDatabase(0);
}

// The write-off question named 36.00; another workstation booked 10.00
// before the yes. The yes writes nothing off and the question is asked
// again with the 26.00 now open; a yes to that writes off those 26.00.
TEST_F(DocumentStatusRoads, AYesWritesOffOnlyTheAmountItsQuestionNamed)
{
    Document(DocumentKind::Invoice, "4", {Line("A1", "3")});
    documents::StatusChangeRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = S("4");
    request.newStatus = S("erledigt");
    request.amountDecimals = 2;
    request.date = kDate;
    documents::StatusChangeResult r = documents::ChangeStoredStatus(request);
    ASSERT_EQ(r.outcome, documents::StatusChangeOutcome::Question);
    EXPECT_EQ(r.openAmount, platform::Money::ReadStored(S("36.00")));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("PaymentBookedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    request.agreed = true;
    request.agreedOpenAmount = r.openAmount;
    r = documents::ChangeStoredStatus(request);
    ASSERT_EQ(r.outcome, documents::StatusChangeOutcome::Question);
    EXPECT_EQ(r.openAmount, platform::Money::ReadStored(S("26.00")));
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Zahlungseingang WHERE BelegNr = 'Ausbuchung'")), S("0"));

    request.agreedOpenAmount = r.openAmount;
    r = documents::ChangeStoredStatus(request);
    ASSERT_EQ(r.outcome, documents::StatusChangeOutcome::Changed) << r.error.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("erledigt"));
    EXPECT_EQ(db->Value(S("SELECT Skonto FROM Zahlungseingang WHERE BelegNr = 'Ausbuchung'")), S("26.00"));
}

// A purchase order of -3 (goods sent back) holds -3 ordered; "erledigt"
// takes that back to 0, "offen" again orders the -3 once more.
TEST_F(DocumentStatusRoads, ANegativePurchaseOrderDoneMovesItsRemainderToZero)
{
    Document(DocumentKind::PurchaseOrder, "3", {Line("A1", "-3")});
    ASSERT_EQ(Figure("Bestellt"), S("-3.00"));
    SetStatus(DocumentKind::PurchaseOrder, "3", documents::StatusDoneOption, {});
    EXPECT_EQ(StatusOf(DocumentKind::PurchaseOrder, "3"), S("erledigt"));
    EXPECT_EQ(Figure("Bestellt"), S("0.00"));
    SetStatus(DocumentKind::PurchaseOrder, "3", documents::StatusOpenOption, {});
    EXPECT_EQ(Figure("Bestellt"), S("-3.00"));
}

// Order 5 of A1 and a return of A2 (-3), delivered by one delivery note;
// the return line taken off that note leaves A1 delivered: the order is
// decided per article, so it is not open again and A1 is not reserved
// again. The return taken off is owed again, as any line taken off a
// delivery note (toward 0 with its sign): the order is part delivered, and
// its second delivery takes back the 3 A2 and delivers no A1.
TEST_F(DocumentStatusRoads, AReturnLineTakenOffLeavesTheOtherArticleDelivered)
{
    Document(DocumentKind::Order, "5", {Line("A1", "3"), Line("A2", "-3")});
    const documents::FollowUpResult note = FollowUp(DocumentKind::Order, "5");
    ASSERT_EQ(note.outcome, documents::FollowUpOutcome::Created) << note.error.toStdString();
    ASSERT_EQ(Figure("Reserviert"), S("0.00"));
    const QString a2Reserved = Figure("Reserviert", "A2");
    documents::PositionDeleteRequest takenOff;
    takenOff.kind = DocumentKind::DeliveryNote;
    takenOff.number = note.number;
    takenOff.posNr = S("2");
    takenOff.journalDate = kDate;
    takenOff.qtyDecimals = 2;
    ASSERT_EQ(documents::DeletePosition(takenOff).outcome, documents::PositionDeleteOutcome::Deleted);
    EXPECT_EQ(StatusOf(DocumentKind::Order, "5"), S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert"), S("0.00"));
    EXPECT_EQ(platform::Money::ReadStored(Figure("Reserviert", "A2")),
              platform::Money::ReadStored(a2Reserved) - platform::Money::ReadStored(S("3")));
    const documents::FollowUpResult second = FollowUp(DocumentKind::Order, "5");
    ASSERT_EQ(second.outcome, documents::FollowUpOutcome::Created) << second.error.toStdString();
    ASSERT_EQ(second.positions.size(), 1u);
    EXPECT_EQ(second.positions[0].ArtNr, S("A2"));
    EXPECT_EQ(platform::Money::ReadStored(second.positions[0].Menge), platform::Money::ReadStored(S("-3")));
    EXPECT_EQ(StatusOf(DocumentKind::Order, "5"), S("erledigt"));
    EXPECT_EQ(Figure("Reserviert", "A2"), a2Reserved);
    EXPECT_EQ(Figure("Lagerstand"), S("47.00"));
}

// Order 6 of A2, set "erledigt"; A2 is deleted since. Set "offen" again it
// is refused (it would reserve nothing), so that an article made anew as A2
// inherits no open order it never reserved.
TEST_F(DocumentStatusRoads, AnOrderOfAnArticleDeletedSinceIsNotReopened)
{
    Document(DocumentKind::Order, "6", {Line("A2", "2")});
    SetStatus(DocumentKind::Order, "6", documents::StatusDoneOption, {});
    ASSERT_EQ(StatusOf(DocumentKind::Order, "6"), S("erledigt"));
    ASSERT_EQ(Figure("Reserviert", "A2"), S("0.00"));
    // Deleted while nothing reserved it.
    ASSERT_TRUE(db->Execute(S("DELETE FROM Artikel WHERE Artikelnummer = 'A2'")));
    const QStringList said = SetStatus(DocumentKind::Order, "6", documents::StatusOpenOption);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().contains(S("Artikel A2 ist nicht mehr angelegt"))) << said.first().toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Order, "6"), S("erledigt"));
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Mutter neu")}});
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Auftrag_Head h JOIN Auftrag_Pos p ON p.BelegNr = h.BelegNr "
                          "WHERE p.ArtNr = 'A2' AND h.Status <> 'erledigt'")),
              S("0"));
}

// The import of a stored head's status: order 2 "erledigt" releases what
// it reserved; delivery note 1 "offen" after its invoicing is refused with
// its line named, and the note cannot be invoiced a second time.
TEST_F(DocumentStatusRoads, AnImportedStatusPassesTheRuleWithItsBookings)
{
    Document(DocumentKind::Order, "2", {Line("A1", "3")});
    ASSERT_EQ(Figure("Reserviert"), S("3.00"));
    QString said = Import(S("Auftrag_Head"), "BelegNr;Status\r\n2;erledigt\r\n");
    EXPECT_EQ(said, S("1 Datensätze erfolgreich importiert"));
    EXPECT_EQ(StatusOf(DocumentKind::Order, "2"), S("erledigt"));
    EXPECT_EQ(Figure("Reserviert"), S("0.00"));

    Document(DocumentKind::DeliveryNote, "1", {Line("A1", "2")});
    const documents::FollowUpResult invoice = FollowUp(DocumentKind::DeliveryNote, "1");
    ASSERT_EQ(invoice.outcome, documents::FollowUpOutcome::Created) << invoice.error.toStdString();
    said = Import(S("Lieferschein_Head"), "BelegNr;Status\r\n1;offen\r\n");
    EXPECT_TRUE(said.contains(S("Zeile 2 der Import-Datei; es wurde nichts importiert."))) << said.toStdString();
    EXPECT_TRUE(said.contains(S("bleibt erledigt"))) << said.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "1"), S("erledigt"));
    EXPECT_EQ(FollowUp(DocumentKind::DeliveryNote, "1").outcome, documents::FollowUpOutcome::SourceDone);
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Head")), S("1"));
}

// Invoice 4 owes 36.00; the customer pays 30.00 with 6.00 discount, the
// payment's voucher typed as "Ausbuchung" in the open items window. Paid in
// full, the invoice set "offen" is refused ("ist bezahlt") and the payment
// row stays: a write-off is only a row of that voucher that paid nothing.
TEST_F(DocumentStatusRoads, APaymentWhoseVoucherIsAusbuchungIsNoWriteOff)
{
    Document(DocumentKind::Invoice, "4", {Line("A1", "3")});
    documents::openitems::PaymentBooking b;
    b.invoice = S("4");
    b.payment = platform::Money::ReadStored(S("30.00"));
    b.discount = platform::Money::ReadStored(S("6.00"));
    b.rest = platform::Money();
    b.status = S("erledigt");
    b.shownOpen = platform::Money::ReadStored(S("36.00"));
    ASSERT_TRUE(documents::openitems::StorePayments(0, {b}, S("Ausbuchung"), kDate, 2).ok);
    ASSERT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("erledigt"));

    documents::StatusChangeRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = S("4");
    request.newStatus = S("offen");
    request.amountDecimals = 2;
    request.date = kDate;
    documents::StatusChangeResult r = documents::ChangeStoredStatus(request);
    if (r.outcome == documents::StatusChangeOutcome::Question) {
        request.agreed = true;
        request.agreedOpenAmount = r.openAmount;
        r = documents::ChangeStoredStatus(request);
    }
    EXPECT_EQ(r.outcome, documents::StatusChangeOutcome::Refused);
    EXPECT_EQ(r.refusal, documents::StatusRefusal::PaidInFull);
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("erledigt"));
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Zahlungseingang WHERE RechnungNr = '4'")), S("30.00"));
}

// Invoices 6 and 7; invoice 7 is deleted, its number left the shop and the
// counter stays at 7. The options window's counter set to 6 is refused, so
// that no new invoice is given number 7 again (the save compared only with
// the highest number still stored, 6, and stored the counter 6).
TEST_F(DocumentStatusRoads, TheOptionsDoNotGiveADeletedInvoicesNumberAgain)
{
    Document(DocumentKind::Invoice, "6", {Line("A1", "1")});
    Document(DocumentKind::Invoice, "7", {Line("A1", "1")});
    documents::DocumentDeleteRequest gone;
    gone.kind = DocumentKind::Invoice;
    gone.number = S("7");
    gone.journalDate = kDate;
    gone.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(gone).outcome, documents::DocumentDeleteOutcome::Deleted);
    ASSERT_EQ(db->Value(S("SELECT RE_BelegNr FROM Einstellungen")), S("7"));

    options::OptionsToSave values;
    values.labelsChanged = false;
    values.settings[S("RE_BelegNr")] = S("6");
    const options::OptionsSaveResult saved = options::SaveOptions(values);
    EXPECT_EQ(saved.failedStep, options::SaveStep::CounterBelowDocuments);
    EXPECT_EQ(db->Value(S("SELECT RE_BelegNr FROM Einstellungen")), S("7"));
}

// Invoice 4 made at the desk and delivery note 1, not invoiced. An import
// of `Rechnung_Head` that links invoice 4 to delivery note 1 is refused, for
// only the conversion makes that link (and books what it implies); so is a
// new invoice imported naming the stored note. (The link was imported: the
// note, still "offen" and never billed, counted invoice 4 as made from it.)
TEST_F(DocumentStatusRoads, AnImportDoesNotLinkAnInvoiceToADeliveryNote)
{
    Document(DocumentKind::Invoice, "4", {Line("A1", "1")});
    Document(DocumentKind::DeliveryNote, "1", {Line("A1", "2")});
    const QString said = Import(S("Rechnung_Head"), "BelegNr;Lieferschein\r\n4;1\r\n");
    EXPECT_NE(said, S("1 Datensätze erfolgreich importiert"));
    EXPECT_EQ(db->Value(S("SELECT COALESCE(Lieferschein, '') FROM Rechnung_Head WHERE BelegNr = '4'")), S(""));
    EXPECT_TRUE(documents::ReadSalesOfDeliveryNote(S("1"), 0).sales.empty());

    const QString made = Import(S("Rechnung_Head"), "BelegNr;Kundennummer;Lieferschein\r\n9;K0099;Lieferschein Nr. 1\r\n");
    EXPECT_NE(made, S("1 Datensätze erfolgreich importiert"));
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 1);
    EXPECT_TRUE(documents::ReadSalesOfDeliveryNote(S("1"), 0).sales.empty());
}

// An imported `Status` that the status window would refuse or ask about is
// refused with its line named and books nothing: an invoice owing 36.00 set
// "erledigt" (no write-off without a yes), a quote made into an order set
// "offen", a part-delivered order set "offen"; a purchase order of -3 set
// "erledigt" takes its -3 ordered back to 0.
TEST_F(DocumentStatusRoads, AnImportedStatusIsRefusedWhereTheWindowWouldAsk)
{
    Document(DocumentKind::Invoice, "4", {Line("A1", "3")});
    QString said = Import(S("Rechnung_Head"), "BelegNr;Status\r\n4;erledigt\r\n");
    EXPECT_TRUE(said.contains(S("es wurde nichts importiert"))) << said.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Invoice, "4"), S("offen"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Zahlungseingang")), S("0"));

    Document(DocumentKind::Quote, "1", {Line("A2", "3")});
    ASSERT_EQ(FollowUp(DocumentKind::Quote, "1").outcome, documents::FollowUpOutcome::Created);
    said = Import(S("Angebote_Head"), "BelegNr;Status\r\n1;offen\r\n");
    EXPECT_TRUE(said.contains(S("es wurde nichts importiert"))) << said.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Quote, "1"), S("erledigt"));

    Document(DocumentKind::Order, "2", {Line("A1", "5")});
    const documents::FollowUpResult note = FollowUp(DocumentKind::Order, "2");
    ASSERT_EQ(note.outcome, documents::FollowUpOutcome::Created) << note.error.toStdString();
    LowerDelivered(note.number, "3");
    ASSERT_EQ(Figure("Reserviert"), S("2.00"));
    said = Import(S("Auftrag_Head"), "BelegNr;Status\r\n2;offen\r\n");
    EXPECT_TRUE(said.contains(S("es wurde nichts importiert"))) << said.toStdString();
    EXPECT_EQ(StatusOf(DocumentKind::Order, "2"), S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert"), S("2.00"));

    Document(DocumentKind::PurchaseOrder, "3", {Line("A1", "-3")});
    ASSERT_EQ(Figure("Bestellt"), S("-3.00"));
    said = Import(S("Bestellung_Head"), "BelegNr;Status\r\n3;erledigt\r\n");
    EXPECT_EQ(said, S("1 Datensätze erfolgreich importiert"));
    EXPECT_EQ(Figure("Bestellt"), S("0.00"));
}

// Delivery note 1 invoiced by invoice 1, which is deleted: the note is open
// again and invoiced a second time, its goods leaving stock once.
TEST_F(DocumentStatusRoads, ADeliveryNoteOfADeletedInvoiceIsInvoicedAgain)
{
    Document(DocumentKind::DeliveryNote, "1", {Line("A1", "2")});
    ASSERT_EQ(Figure("Lagerstand"), S("48.00"));
    const documents::FollowUpResult invoice = FollowUp(DocumentKind::DeliveryNote, "1");
    ASSERT_EQ(invoice.outcome, documents::FollowUpOutcome::Created) << invoice.error.toStdString();
    documents::DocumentDeleteRequest gone;
    gone.kind = DocumentKind::Invoice;
    gone.number = invoice.number;
    gone.journalDate = kDate;
    gone.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(gone).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "1"), S("offen"));
    EXPECT_EQ(Figure("Lagerstand"), S("48.00"));
    const documents::FollowUpResult again = FollowUp(DocumentKind::DeliveryNote, "1");
    ASSERT_EQ(again.outcome, documents::FollowUpOutcome::Created) << again.error.toStdString();
    EXPECT_EQ(Figure("Lagerstand"), S("48.00"));
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "1"), S("erledigt"));
}

// An invoice carried over by the import names delivery note 1, which is not
// stored. The desk's next delivery note is not given number 1, which that
// old invoice names (it would count as billed by it: its lines refused as
// on an invoiced note, set "erledigt" it would stay so): it is number 2, not
// invoiced, so it is set "erledigt" and "offen" again by hand.
TEST_F(DocumentStatusRoads, ADeliveryNoteMadeUnderANumberAnImportedInvoiceNamesIsNotInvoiced)
{
    const QString made = Import(S("Rechnung_Head"), "BelegNr;Kundennummer;Lieferschein\r\n9;K0099;Lieferschein Nr. 1\r\n");
    ASSERT_EQ(made, S("1 Datensätze erfolgreich importiert"));
    const QString note = testsupport::StoreDocument({.kind = DocumentKind::DeliveryNote, .partner = S("K0099"),
                                                     .date = S("01.12.2026"), .address = S("Meier\r\nWien"),
                                                     .user = S("Chef")},
                                                    {Line("A1", "2")});
    ASSERT_EQ(note, S("2"));
    EXPECT_TRUE(documents::ReadSalesOfDeliveryNote(S("2"), 0).sales.empty());
    SetStatus(DocumentKind::DeliveryNote, "2", documents::StatusDoneOption, {});
    ASSERT_EQ(StatusOf(DocumentKind::DeliveryNote, "2"), S("erledigt"));
    const QStringList said = SetStatus(DocumentKind::DeliveryNote, "2", documents::StatusOpenOption, {});
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "2"), S("offen")) << said.join(S(" | ")).toStdString();
}

// Invoices 6 and 7; 7 deleted, the counter stays 7. The options window turns
// numbering off ("Inaktiv") and on again with 6: number 7 left the shop and
// is not given again. (With the counter stored as "Inaktiv" the save
// compared 6 only with the highest invoice still stored, 6, and stored it,
// so the next invoice was number 7 again.)
TEST_F(DocumentStatusRoads, TheOptionsDoNotGiveADeletedInvoicesNumberAgainByWayOfManualNumbering)
{
    Document(DocumentKind::Invoice, "6", {Line("A1", "1")});
    Document(DocumentKind::Invoice, "7", {Line("A1", "1")});
    documents::DocumentDeleteRequest gone;
    gone.kind = DocumentKind::Invoice;
    gone.number = S("7");
    gone.journalDate = kDate;
    gone.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(gone).outcome, documents::DocumentDeleteOutcome::Deleted);
    options::OptionsToSave off;
    off.labelsChanged = false;
    off.settings[S("RE_BelegNr")] = S("Inaktiv");
    ASSERT_EQ(options::SaveOptions(off).failedStep, options::SaveStep::None);
    options::OptionsToSave on;
    on.labelsChanged = false;
    on.settings[S("RE_BelegNr")] = S("6");
    const options::OptionsSaveResult saved = options::SaveOptions(on);
    EXPECT_EQ(saved.failedStep, options::SaveStep::CounterBelowDocuments);
    EXPECT_NE(db->Value(S("SELECT RE_BelegNr FROM Einstellungen")), S("6"));
}

// An imported status written otherwise than the program writes it
// ("ERLEDIGT", " erledigt ", "Offen", empty) is either the status with its
// bookings or refused: the order never stores a status the program does not
// know while its reservation stays.
TEST_F(DocumentStatusRoads, AnImportedStatusInOtherLettersIsTheStatusOrRefused)
{
    Document(DocumentKind::Order, "2", {Line("A1", "3")});
    for (const char* typed : {"ERLEDIGT", " erledigt ", "Erledigt", "", "Offen"}) {
        SCOPED_TRACE(typed);
        Import(S("Auftrag_Head"), QByteArray("BelegNr;Status\r\n2;") + typed + "\r\n");
        const QString status = StatusOf(DocumentKind::Order, "2");
        EXPECT_TRUE(status == S("offen") || status == S("erledigt")) << status.toStdString();
        EXPECT_EQ(Figure("Reserviert"), status == S("offen") ? S("3.00") : S("0.00"));
        if (status == S("erledigt"))
            SetStatus(DocumentKind::Order, "2", documents::StatusOpenOption, {});
        ASSERT_EQ(StatusOf(DocumentKind::Order, "2"), S("offen"));
    }
}

// Another workstation deletes order 3 and makes a new order 3 of A2.
TEST(OrderMadeAgainElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the status window's order made again test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::DocumentDeleteRequest gone;
    gone.kind = DocumentKind::Order;
    gone.number = S("3");
    gone.journalDate = kDate;
    gone.qtyDecimals = 2;
    const bool deleted = documents::DeleteStoredDocument(gone).outcome == documents::DocumentDeleteOutcome::Deleted;
    const QString made = testsupport::StoreDocument(
        {.kind = DocumentKind::Order, .partner = S("K0099"), .date = S("01.12.2026"), .number = S("3"),
         .address = S("Meier\r\nWien"), .user = S("Chef")},
        {{.article = S("A2"), .text = S("Ware"), .quantity = S("4"), .price = S("10.00")}});
    if (deleted && made == S("3"))
        std::cout << "done" << std::endl;
    platform::db::CloseDatabase(0);
}

// The status window shows order 3 of A1 with "erledigt" ticked; meanwhile
// another workstation deletes it and makes a new order 3 of A2. The OK does
// not set the new order, which the window never showed, "erledigt": it keeps
// reserving its 4 A2, and the user is told the order shown is gone.
TEST_F(DocumentStatusRoads, TheStatusWindowDoesNotSetADocumentMadeAgainUnderItsNumber)
{
    Document(DocumentKind::Order, "3", {Line("A1", "3")});
    ASSERT_EQ(Figure("Reserviert"), S("3.00"));
    OpenStatusWindow(DocumentKind::Order, "3", documents::StatusDoneOption);
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("OrderMadeAgainElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(Figure("Reserviert"), S("0.00"));
    ASSERT_EQ(Figure("Reserviert", "A2"), S("4.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(documents::StatusOk);
    EXPECT_EQ(StatusOf(DocumentKind::Order, "3"), S("offen")) << scenario::MessageTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(Figure("Reserviert", "A2"), S("4.00"));
    EXPECT_EQ(scenario::MessageTexts(), QStringList{S("Auftrag 3 ist nicht mehr vorhanden!")});
}

// The status window shows order 3 with "erledigt" ticked; meanwhile another
// window or workstation adds a line of 2 A2 to it. The OK books nothing on
// the order it did not show as it stands: it says so, and the status window
// opened again sets it "erledigt" with both lines.
TEST_F(DocumentStatusRoads, TheStatusWindowOfADocumentChangedMeanwhileBooksNothing)
{
    Document(DocumentKind::Order, "3", {Line("A1", "3")});
    OpenStatusWindow(DocumentKind::Order, "3", documents::StatusDoneOption);
    documents::PositionSaveRequest added = testsupport::PositionRequest(
        {.kind = DocumentKind::Order, .number = S("3"), .posNr = S("2"), .article = S("A2"), .text = S("Ware"),
         .quantity = S("2"), .price = S("10.00"), .journalDate = kDate, .qtyDecimals = 2});
    added.partnerNo = S("K0099");
    ASSERT_EQ(documents::SavePosition(added).outcome, documents::PositionSaveOutcome::Saved);
    ASSERT_EQ(Figure("Reserviert", "A2"), S("2.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(documents::StatusOk);
    EXPECT_EQ(StatusOf(DocumentKind::Order, "3"), S("offen"));
    EXPECT_EQ(Figure("Reserviert"), S("3.00"));
    const QStringList said = scenario::MessageTexts();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.front().startsWith(
        S("Auftrag 3 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.")))
        << said.front().toStdString();
    SetStatus(DocumentKind::Order, "3", documents::StatusDoneOption, {});
    EXPECT_EQ(StatusOf(DocumentKind::Order, "3"), S("erledigt"));
    EXPECT_EQ(Figure("Reserviert"), S("0.00"));
    EXPECT_EQ(Figure("Reserviert", "A2"), S("0.00"));
}

// Delivery notes 1 and 2 collected on one invoice, which is deleted: both
// notes are open again, and collected once more their goods leave stock
// once.
TEST_F(DocumentStatusRoads, BothDeliveryNotesOfADeletedCollectiveInvoiceAreOpenAgain)
{
    Document(DocumentKind::DeliveryNote, "1", {Line("A1", "2")});
    Document(DocumentKind::DeliveryNote, "2", {Line("A1", "3")});
    documents::FollowUpRequest r;
    r.source = DocumentKind::DeliveryNote;
    r.sourceNumbers = {S("1"), S("2")};
    r.headNumber = S("1");
    r.date = kDate;
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    const documents::FollowUpResult invoice = documents::CreateFollowUpDocument(r);
    ASSERT_EQ(invoice.outcome, documents::FollowUpOutcome::Created) << invoice.error.toStdString();
    ASSERT_EQ(Figure("Lagerstand"), S("45.00"));
    documents::DocumentDeleteRequest gone;
    gone.kind = DocumentKind::Invoice;
    gone.number = invoice.number;
    gone.journalDate = kDate;
    gone.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(gone).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "1"), S("offen"));
    EXPECT_EQ(StatusOf(DocumentKind::DeliveryNote, "2"), S("offen"));
    const documents::FollowUpResult again = documents::CreateFollowUpDocument(r);
    ASSERT_EQ(again.outcome, documents::FollowUpOutcome::Created) << again.error.toStdString();
    EXPECT_EQ(Figure("Lagerstand"), S("45.00"));
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = ?"), {again.number}), S("60.00"));
}

// An order and a purchase order set "erledigt" by hand, then changed at the
// desk: a line added and the first line's quantity raised. A document done
// by hand holds no reservation and nothing on order, so the figures stay 0
// (or the change is refused); the shop's figures agree after the test.
TEST_F(DocumentStatusRoads, ALineAddedToADocumentDoneByHandBooksNoReservation)
{
    struct Case {
        DocumentKind kind;
        const char* figure;
    };
    for (const Case c : {Case{DocumentKind::Order, "Reserviert"}, Case{DocumentKind::PurchaseOrder, "Bestellt"}}) {
        SCOPED_TRACE(c.figure);
        Document(c.kind, "4", {Line("A1", "3")});
        ASSERT_EQ(Figure(c.figure), S("3.00"));
        SetStatus(c.kind, "4", documents::StatusDoneOption, {});
        ASSERT_EQ(StatusOf(c.kind, "4"), S("erledigt"));
        ASSERT_EQ(Figure(c.figure), S("0.00"));
        documents::PositionSaveRequest added = testsupport::PositionRequest(
            {.kind = c.kind, .number = S("4"), .posNr = S("2"), .article = S("A1"), .text = S("Ware"),
             .quantity = S("2"), .price = S("10.00"), .journalDate = kDate, .qtyDecimals = 2});
        added.partnerNo = S("K0099");
        const documents::PositionSaveResult saved = documents::SavePosition(added);
        const QString status = StatusOf(c.kind, "4");
        if (saved.outcome == documents::PositionSaveOutcome::Saved && status == S("erledigt")) {
            EXPECT_EQ(Figure(c.figure), S("0.00"));
        } else if (saved.outcome == documents::PositionSaveOutcome::Saved) {
            EXPECT_EQ(Figure(c.figure), S("5.00")) << status.toStdString();
        }
        db->Execute(QStringLiteral("DELETE FROM %1").arg(KindInfo(c.kind).PositionTable()));
        db->Execute(QStringLiteral("DELETE FROM %1").arg(KindInfo(c.kind).HeadTable()));
        db->Execute(QStringLiteral("UPDATE Artikel SET %1 = '0.00' WHERE Artikelnummer = 'A1'").arg(S(c.figure)));
    }
}

// "teilgeliefert" imported on kinds that are never part delivered (an
// invoice with 30.00 open, a quote, a delivery note, a cash sale): refused,
// the status stays as the program wrote it.
TEST_F(DocumentStatusRoads, APartDeliveredStatusIsImportedOnlyWhereAKindIsDeliveredInPart)
{
    struct Case {
        DocumentKind kind;
        const char* table;
    };
    for (const Case c : {Case{DocumentKind::Invoice, "Rechnung_Head"}, Case{DocumentKind::Quote, "Angebote_Head"},
                         Case{DocumentKind::DeliveryNote, "Lieferschein_Head"}}) {
        SCOPED_TRACE(c.table);
        Document(c.kind, "6", {Line("A2", "3")});
        const QString before = StatusOf(c.kind, "6");
        const QString said = Import(S(c.table), "BelegNr;Status\r\n6;teilgeliefert\r\n");
        EXPECT_EQ(StatusOf(c.kind, "6"), before) << said.toStdString();
    }
}

} // namespace
