// A delivery note that an invoice was made from, open at the desk: its
// positions are neither added nor changed (the invoice bills what it
// delivered), also when another workstation invoiced it while the window
// showed it. The stock stays as the delivery note booked it.
#include "app/documents/document_conversion_store.h"
#include "platform/db/database.h"
#include "tests/documents/desk_elsewhere_fixture.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;
using documenttest::kInvoice;

constexpr DocumentKind kNote = DocumentKind::DeliveryNote;

// Invoices delivery note `number` as the status window's follow-up does;
// the invoice's number.
QString InvoiceDeliveryNote(const QString& number)
{
    FollowUpRequest invoicing;
    invoicing.source = kNote;
    invoicing.sourceNumbers = {number};
    invoicing.headNumber = number;
    invoicing.date = QStringLiteral("14.12.2026");
    invoicing.qtyDecimals = 2;
    const FollowUpResult invoiced = CreateFollowUpDocument(invoicing);
    return invoiced.outcome == FollowUpOutcome::Created ? invoiced.number : QString();
}

// The other workstation: invoices the delivery note it is told.
TEST(DeliveryNoteInvoicedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of an invoiced-delivery-note test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    std::cout << (InvoiceDeliveryNote(documenttest::ElsewhereNumber()).isEmpty() ? "failed invoice" : "done")
              << std::endl;
    platform::db::CloseDatabase(0);
}

class InvoicedDeliveryNoteTest : public documenttest::DeskElsewhereTest {
protected:
    QString Stored(const char* sql, const QString& number) { return db->Value(S(sql), {number}); }
};

TEST_F(InvoicedDeliveryNoteTest, NoPositionIsAddedOrChangedOnceItIsInvoicedHereOrElsewhere)
{
    enum Invoiced { Before, ElsewhereWhileShown };
    const struct {
        const char* road;
        Invoiced when;
        std::function<void()> entry; // what the user types
    } roads[] = {
        {"position added", Before,
         [&] {
             Enter(C(kNote, DocFieldArticleNo), S("A1"), C(kNote, DocFieldArticleText));
             Enter(C(kNote, DocFieldQuantity), S("4"), C(kNote, DocFieldNetPrice));
         }},
        {"quantity lowered", Before,
         [&] {
             scenario::DoubleClickListRow(C(kNote, DocListPositions), 0);
             Run();
             Enter(C(kNote, DocFieldQuantity), S("1"), C(kNote, DocFieldNetPrice));
         }},
        {"position added", ElsewhereWhileShown,
         [&] {
             Enter(C(kNote, DocFieldArticleNo), S("A1"), C(kNote, DocFieldArticleText));
             Enter(C(kNote, DocFieldQuantity), S("4"), C(kNote, DocFieldNetPrice));
         }},
        {"quantity lowered", ElsewhereWhileShown,
         [&] {
             scenario::DoubleClickListRow(C(kNote, DocListPositions), 0);
             Run();
             Enter(C(kNote, DocFieldQuantity), S("1"), C(kNote, DocFieldNetPrice));
         }},
    };
    int delivered = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(std::string(road.road) + (road.when == Before ? " (invoiced before)" : " (invoiced elsewhere)"));
        loop::CloseWindowAndShowInfoCenter(KindInfo(kNote).deskWindow);
        OpenWithHead(kNote);
        EnterPosition(kNote, "A1", "3");
        const QString number = T(kNote, DocFieldNumber);
        delivered += 3;
        ASSERT_EQ(Stored("SELECT Menge FROM Lieferschein_Pos WHERE BelegNr = ?", number), S("3.00"));
        QString invoice;
        if (road.when == Before) {
            // Invoiced, then opened anew from the InfoCenter.
            invoice = InvoiceDeliveryNote(number);
            loop::CloseWindowAndShowInfoCenter(KindInfo(kNote).deskWindow);
            (void)loop::LoopSeams.OpenDocumentForChange(kNote, number);
            Run();
            Press(C(kNote, DocButtonOk)); // the head as shown; the positions open for entry
        }
        road.entry();
        if (road.when == ElsewhereWhileShown) {
            OtherWorkstationRuns("DeliveryNoteInvoicedElsewhere.Worker", number);
            invoice = db->Value(S("SELECT BelegNr FROM Rechnung_Head WHERE Lieferschein = ?"),
                                {S("Lieferschein Nr. ") + number});
            // The first OK finds the note written since and shows it as
            // stored, keeping the entry; the next one meets the invoice.
            scenario::AnswerAny(ui::ReplyOK);
            Press(C(kNote, DocButtonOk));
            ui::test::ClearAnswers();
            road.entry();
        }
        ASSERT_FALSE(invoice.isEmpty());
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(C(kNote, DocButtonOk));
        EXPECT_EQ(scenario::LastMessage().text,
                  S("Der Lieferschein ") + number + S(" wurde bereits verrechnet: Rechnung ") + invoice
                      + S("\n\rSeine Positionen können nicht mehr hinzugefügt oder geändert werden."));
        EXPECT_EQ(Stored("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Lieferschein_Pos WHERE BelegNr = ?",
                         number),
                  S("1:3.00"));
        EXPECT_EQ(Stored("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?", S("A1")),
                  QString::number(12 - delivered) + S(".00"));
        EXPECT_EQ(Stored("SELECT group_concat(Menge, ' ') FROM Rechnung_Pos WHERE BelegNr = ?", invoice), S("3.00"));
    }
}

} // namespace

namespace {

// An invoice made from a delivery note (3 of A1) bills what the note
// delivered: its A1 line is neither deleted nor lowered at the desk (the
// message names the delivery note), while a further A1 line added to it
// may go again. Nothing of the refused change is stored.
TEST_F(InvoicedDeliveryNoteTest, TheLineOfAnInvoiceThatBillsADeliveryNoteIsNeitherDeletedNorLowered)
{
    OpenWithHead(kNote);
    EnterPosition(kNote, "A1", "3");
    const QString note = T(kNote, DocFieldNumber);
    const QString invoice = InvoiceDeliveryNote(note);
    ASSERT_FALSE(invoice.isEmpty());
    const auto billed = [&] {
        return Stored("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Rechnung_Pos WHERE BelegNr = ?", invoice);
    };
    const QString refused = S("Der Lieferschein ") + note
                            + S(" wurde mit diesem Beleg verrechnet.\n\rWas geliefert wurde, kann hier nicht "
                                "gelöscht oder verringert werden.");
    loop::CloseWindowAndShowInfoCenter(KindInfo(kNote).deskWindow);
    OpenStoredInvoice(invoice);
    Press(C(kInvoice, DocButtonOk)); // the head as shown

    // Deleted: refused.
    scenario::ClearDialogs();
    scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    DeleteKey();
    ui::test::ClearAnswers();
    EXPECT_EQ(scenario::LastMessage().text, refused);
    EXPECT_EQ(billed(), S("1:3.00"));

    // Lowered: refused.
    scenario::ClearDialogs();
    scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 0);
    Run();
    Enter(C(kInvoice, DocFieldQuantity), S("1"), C(kInvoice, DocFieldNetPrice));
    scenario::AnswerAny(ui::ReplyOK);
    Press(C(kInvoice, DocButtonOk));
    ui::test::ClearAnswers();
    EXPECT_EQ(scenario::LastMessage().text, refused);
    EXPECT_EQ(billed(), S("1:3.00"));

    // A line beyond what was delivered goes again.
    loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
    OpenStoredInvoice(invoice);
    Press(C(kInvoice, DocButtonOk));
    scenario::AnswerAny(ui::ReplyOK); // "ACHTUNG": the delivery note booked A1
    EnterPosition(kInvoice, "A1", "2");
    ui::test::ClearAnswers();
    ASSERT_EQ(billed(), S("1:3.00 2:2.00"));
    scenario::ClickListRow(C(kInvoice, DocListPositions), 1);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK); // "Position 2 wurde gelöscht"
    DeleteKey();
    EXPECT_EQ(billed(), S("1:3.00"));
}

} // namespace

namespace {

// An invoice made from delivery note (3 of A1): a line the desk adds of an
// article the delivery note did not deliver (4 of A2) books its stock and
// says so in its Lager; deleting the line, or the whole invoice, gives back
// what the invoice booked itself and leaves the delivery note's goods out.
// A line of A1 added books nothing (the delivery note booked A1) and its
// Lager says nothing was booked.
TEST_F(InvoicedDeliveryNoteTest, ALineAddedToAnInvoiceMadeFromADeliveryNoteBooksItsStock)
{
    db->Execute(S("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, VK, EK, ME, ArtWG, Lagerstand) "
                  "VALUES ('A2', 'Mutter', '10', '6', 'Stk', 'WG1', '10')"));
    testsupport::SeedCountedStock(*db, S("A2"), S("10"));
    OpenWithHead(kNote);
    EnterPosition(kNote, "A1", "3");
    const QString note = T(kNote, DocFieldNumber);
    const QString invoice = InvoiceDeliveryNote(note);
    ASSERT_FALSE(invoice.isEmpty());
    const auto stock = [&](const char* article) {
        return Stored("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?", S(article));
    };
    const auto lager = [&](const char* posNr) {
        return db->Value(S("SELECT COALESCE(Lager, '') FROM Rechnung_Pos WHERE BelegNr = ? AND PosNr = ?"),
                         {invoice, S(posNr)});
    };
    ASSERT_EQ(stock("A1"), S("9.00"));

    loop::CloseWindowAndShowInfoCenter(KindInfo(kNote).deskWindow);
    OpenStoredInvoice(invoice);
    Press(C(kInvoice, DocButtonOk)); // the head as shown
    scenario::AnswerAny(ui::ReplyOK);
    EnterPosition(kInvoice, "A2", "4");
    ui::test::ClearAnswers();
    EXPECT_EQ(stock("A2"), S("6.00"));
    EXPECT_EQ(lager("2"), S("4.00"));
    scenario::AnswerAny(ui::ReplyOK); // "ACHTUNG": the delivery note booked A1
    EnterPosition(kInvoice, "A1", "2");
    ui::test::ClearAnswers();
    EXPECT_EQ(stock("A1"), S("9.00"));
    EXPECT_EQ(lager("3"), QString());

    // The A2 line deleted at the desk: its 4 back.
    scenario::ClickListRow(C(kInvoice, DocListPositions), 1);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    DeleteKey();
    ui::test::ClearAnswers();
    EXPECT_EQ(stock("A2"), S("10.00"));

    // Added again, then the whole invoice deleted as the InfoCenter does:
    // A2 back, A1 stays out with the delivery note.
    scenario::AnswerAny(ui::ReplyOK);
    EnterPosition(kInvoice, "A2", "4");
    ui::test::ClearAnswers();
    ASSERT_EQ(stock("A2"), S("6.00"));
    loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
    DocumentDeleteRequest deletion;
    deletion.kind = kInvoice;
    deletion.number = invoice;
    deletion.journalDate = S("15.12.2026");
    deletion.qtyDecimals = 2;
    ASSERT_EQ(DeleteStoredDocument(deletion).outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(stock("A2"), S("10.00"));
    EXPECT_EQ(stock("A1"), S("9.00"));
}

} // namespace

namespace {

// The delivery terms of an invoiced delivery note changed at the desk to
// terms with a charge: the head is saved, the charge position is not added.
TEST_F(InvoicedDeliveryNoteTest, NoDeliveryChargeIsAddedToAnInvoicedDeliveryNote)
{
    db->Insert(S("Lieferkonditionen"), {{S("LK"), S("POST")}, {S("Lieferpauschale"), S("25.00")}, {S("Mwst"), S("20")}});
    OpenWithHead(kNote);
    EnterPosition(kNote, "A1", "3");
    const QString number = T(kNote, DocFieldNumber);
    const QString invoice = InvoiceDeliveryNote(number);
    ASSERT_FALSE(invoice.isEmpty());
    loop::CloseWindowAndShowInfoCenter(KindInfo(kNote).deskWindow);
    (void)loop::LoopSeams.OpenDocumentForChange(kNote, number);
    Run();
    const int terms = C(kNote, DocFieldDeliveryTerms);
    int post = -1;
    for (int i = 0; i < ui::ComboEntryCount(terms); ++i)
        if (ui::ComboEntryText(terms, i) == S("POST"))
            post = i;
    ASSERT_GE(post, 0);
    scenario::ChooseEntry(terms, post);
    Run();
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    Press(C(kNote, DocButtonOk));
    ui::test::ClearAnswers();
    EXPECT_EQ(Stored("SELECT LK FROM Lieferschein_Head WHERE BelegNr = ?", number), S("POST"));
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM Lieferschein_Pos WHERE BelegNr = ? AND PosNr = '9999'", number), S("0"));
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Der Lieferschein ") + number + S(" wurde bereits verrechnet: Rechnung ") + invoice
                          + S("\n\rSeine Positionen können nicht mehr hinzugefügt oder geändert werden.")});
}

} // namespace
