// A desk document window whose document another workstation wrote after
// the window showed it: the head save, a position save and a position
// delete book nothing over that change. The window says so, shows the
// document as stored and keeps what the user typed; the next OK (or Delete)
// books on the document as it is now.
#include "app/documents/document_head_store.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/shell/settings.h"
#include "platform/db/database.h"
#include "tests/documents/desk_elsewhere_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;

using documenttest::kInvoice;

// The other workstation: opens the invoice it is told and adds 3 of A1 as position 2, as its
// document window saves a position.
TEST(DocumentChangedElsewhere, Worker)
{
    testsupport::AddPositionAsWorker(kInvoice, documenttest::ElsewhereNumber());
}

// The other workstation: sets amounts to one decimal in the options.
TEST(DocumentChangedElsewhere, OptionsWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of a changed-document test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const bool saved = platform::db::ExecuteUpdate(0, QStringLiteral("UPDATE Einstellungen SET Kommastellen = '21'"));
    std::cout << (saved ? "done" : "failed options") << std::endl;
    platform::db::CloseDatabase(0);
}

// The other workstation: changes the address of the invoice it is told, as
// its desk window saves a changed head, to the stored address and
// " Polska".
TEST(DocumentChangedElsewhere, AddressWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of a changed-document test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString number = documenttest::ElsewhereNumber();
    const StoredHeadRead read = ReadStoredHead(kInvoice, number);
    ASSERT_TRUE(read.ok && read.found);
    const FingerprintRead shown = ReadHeadFingerprint(kInvoice, number);
    ASSERT_TRUE(shown.ok && shown.fingerprint);
    HeadValues values;
    values.partnerNo = read.head.Kundennummer;
    values.Datum = read.head.Datum;
    values.Adresse = read.head.Adresse + QStringLiteral(" Polska");
    values.LK = read.head.LK;
    values.ZK = read.head.ZK;
    values.Benutzer = read.head.Benutzer;
    values.Projekt = read.head.Projekt;
    const HeadChange changed = SaveChangedHead(kInvoice, number, values, 2, shown.fingerprint);
    std::cout << (changed.outcome == HeadChangeOutcome::Saved ? "done" : "failed head") << std::endl;
    platform::db::CloseDatabase(0);
}

class ChangedDocumentTest : public documenttest::DeskElsewhereTest {
protected:
    void OtherWorkstationAddsAPosition(const QString& number)
    {
        OtherWorkstationRuns("DocumentChangedElsewhere.Worker", number);
    }
    QString Stored(const char* sql, const QString& number) { return db->Value(S(sql), {number}); }
};

// A stored invoice opened for change, whose head another workstation changed
// meanwhile: an article typed at once and OK pressed store the head as
// shown first, which is refused and said once; the OK queued behind the
// article stores nothing over the change either.
TEST_F(ChangedDocumentTest, AnArticleTypedAtOnceAfterChangeBooksNothingOverAHeadChangedElsewhere)
{
    const QString number = NewInvoiceWithPosition();
    OpenStoredInvoice(number);
    ASSERT_EQ(scenario::Focused(), C(kInvoice, DocFieldArticleNo));
    OtherWorkstationRuns("DocumentChangedElsewhere.AddressWorker", number);
    const QString changed = Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number);
    ASSERT_TRUE(changed.endsWith(S(" Polska")));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::TypeKeys(S("A1"));
    Press(C(kInvoice, DocButtonOk));
    EXPECT_EQ(Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number), changed);
    EXPECT_EQ(Stored("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?", number), S("1"));
    ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(S(" | ")).toStdString();
    EXPECT_TRUE(scenario::MessageTexts().first().contains(S("Der Belegkopf wurde nicht gespeichert")));
    EXPECT_EQ(T(kInvoice, DocFieldArticleNo), S("A1")) << "the article typed stays";
}

// Amounts set to one decimal at another workstation while an invoice of two
// decimals is open: the position added next is reckoned with one decimal,
// and the head still holds the sum of its positions.
TEST_F(ChangedDocumentTest, AHeadKeepsTheSumOfItsPositionsWhenFewerAmountDecimalsAreSetElsewhere)
{
    db->Execute(S("UPDATE Artikel SET VK = '10.35' WHERE Artikelnummer = 'A1'"));
    db->Execute(S("UPDATE Einstellungen SET Kommastellen = '22'"));
    LoadSessionSettings();
    const QString number = NewInvoiceWithPosition();
    ASSERT_EQ(Stored("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = ?", number), S("12.32"));
    OtherWorkstationRuns("DocumentChangedElsewhere.OptionsWorker", number);
    EnterPosition(kInvoice, "A1", "1");
    ASSERT_EQ(Settings.AmountDecimals, 1) << "the desk took up the decimals saved elsewhere";
    ASSERT_EQ(Stored("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?", number), S("2"));
    platform::Money gross, net;
    for (const auto& row : db->Rows(S("SELECT Brutto, Gesamt FROM Rechnung_Pos WHERE BelegNr = ?"), {number})) {
        gross += platform::Money::ReadStored(row[0].second);
        net += platform::Money::ReadStored(row[1].second);
    }
    EXPECT_EQ(platform::Money::ReadStored(Stored("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = ?", number))
                  .ToPlainText(),
              gross.ToPlainText());
    EXPECT_EQ(platform::Money::ReadStored(Stored("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?", number))
                  .ToPlainText(),
              net.ToPlainText());
}

TEST_F(ChangedDocumentTest, NothingIsBookedOverAChangeMadeElsewhereAndTheEntryIsKept)
{
    const QString address = S("Meier\r\nul. Długa 1, Łódź");
    const struct {
        const char* road;
        std::function<void(const QString& number)> prepare; // what the user shows and types here
        std::function<void()> act;                           // OK or Delete
        const char* whatHappened;
        std::function<void(const QString& number)> keptEntry; // the typed entry still in the window
        std::function<void(const QString& number)> bookedAgain; // the same action once more: booked
    } roads[] = {
        {"head save",
         [&](const QString& number) {
             OpenStoredInvoice(number);
             Enter(C(kInvoice, DocFieldAddress), address, C(kInvoice, DocFieldDate));
         },
         [&] { Press(C(kInvoice, DocButtonOk)); },
         "Der Belegkopf wurde nicht gespeichert. Positionen und Summen werden so angezeigt, wie sie gespeichert sind; "
         "Ihre Eingaben im Belegkopf bleiben stehen und werden mit OK gespeichert.",
         [&](const QString&) { EXPECT_EQ(T(kInvoice, DocFieldAddress), address); },
         [&](const QString& number) {
             Press(C(kInvoice, DocButtonOk));
             EXPECT_EQ(Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number), address);
         }},
        {"position save",
         [&](const QString&) {
             Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
             Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
             ASSERT_EQ(T(kInvoice, DocFieldPosNo), S("2"));
         },
         [&] { Press(C(kInvoice, DocButtonOk)); },
         "Die Position wurde nicht gespeichert. Der Beleg wird so angezeigt, wie er gespeichert ist; Ihre Eingabe "
         "bleibt stehen und wird mit OK gespeichert.",
         [&](const QString&) {
             EXPECT_EQ(T(kInvoice, DocFieldArticleNo), S("A1"));
             EXPECT_EQ(T(kInvoice, DocFieldQuantity), S("2"));
             EXPECT_EQ(T(kInvoice, DocFieldPosNo), S("3")) << "position 2 was taken meanwhile";
             EXPECT_EQ(scenario::Focused(), C(kInvoice, DocFieldQuantity)) << "the kept entry has the focus";
         },
         [&](const QString& number) {
             Press(C(kInvoice, DocButtonOk));
             EXPECT_EQ(Stored("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Rechnung_Pos WHERE BelegNr = ?",
                              number),
                       S("1:1.00 2:3.00 3:2.00"));
             EXPECT_EQ(Stored("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?", number), S("600.00"));
         }},
        {"position delete",
         [&](const QString&) {
             scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
         },
         [&] {
             scenario::Answer(ui::ReplyYes); // "Wollen Sie die markierte Position wirklich löschen?"
             scenario::Answer(ui::ReplyOK);
             DeleteKey();
         },
         "Die Position wurde nicht gelöscht. Der Beleg wird so angezeigt, wie er gespeichert ist; löschen Sie die "
         "Position bei Bedarf noch einmal.",
         [&](const QString&) {},
         [&](const QString& number) {
             scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
             scenario::Answer(ui::ReplyYes);
             scenario::Answer(ui::ReplyOK);
             DeleteKey();
             EXPECT_EQ(Stored("SELECT group_concat(PosNr, ' ') FROM Rechnung_Pos WHERE BelegNr = ?", number), S("2"));
             EXPECT_EQ(Stored("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?", number), S("300.00"));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const QString number = NewInvoiceWithPosition();
        ASSERT_EQ(T(kInvoice, DocFieldNetTotal), S("100.00"));
        road.prepare(number);
        const QString headBefore = Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number);
        OtherWorkstationAddsAPosition(number);
        scenario::ClearDialogs();
        road.act();

        EXPECT_EQ(scenario::LastMessage().text,
                  InvoiceNamed(number)
                      + S("wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                          "geändert.\n\r")
                      + S(road.whatHappened));
        // Nothing booked over the other workstation's position.
        EXPECT_EQ(Stored("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Rechnung_Pos WHERE BelegNr = ?", number),
                  S("1:1.00 2:3.00"));
        EXPECT_EQ(Stored("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?", number), S("400.00"));
        EXPECT_EQ(Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number), headBefore);
        // The document as stored.
        EXPECT_EQ(scenario::Rows(C(kInvoice, DocListPositions)), 2);
        EXPECT_EQ(T(kInvoice, DocFieldNetTotal), S("400.00"));
        EXPECT_EQ(T(kInvoice, DocFieldGrossTotal), S("476.00"));
        road.keptEntry(number);

        // Seen: the same action books on the document as it is now.
        scenario::ClearDialogs();
        road.bookedAgain(number);
    }
}

// Another window of this program writes the document the desk shows (the
// open-items window books a payment on the invoice): the desk books nothing
// over it either, and its words do not send the user looking for another
// workstation.
TEST_F(ChangedDocumentTest, AChangeMadeInAnotherWindowOfThisProgramIsNamedSo)
{
    const QString number = NewInvoiceWithPosition();
    OpenStoredInvoice(number);
    const QString address = S("Meier\r\nGasse 2");
    Enter(C(kInvoice, DocFieldAddress), address, C(kInvoice, DocFieldDate));

    openitems::PaymentBooking payment;
    payment.invoice = number;
    payment.payment = platform::Money::ReadStored(S("50.00"));
    payment.shownOpen = platform::Money::ReadStored(Stored("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = ?", number));
    const openitems::BookingOutcome booked = openitems::StorePayments(0, {payment}, S("ZB-1"), S("15.12.2026"), 2);
    ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    const QString headBefore = Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number);

    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(C(kInvoice, DocButtonOk));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        InvoiceNamed(number) + S("wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.\n\r")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number), headBefore);
    EXPECT_EQ(Stored("SELECT Zahlung FROM Rechnung_Head WHERE BelegNr = ?", number), S("50.00"));
    EXPECT_EQ(T(kInvoice, DocFieldAddress), address) << "the entry stays for another OK";
}

// A position or a delivery charge refused over a head another workstation
// changed: the window shows the head as stored too (its fields are the ones
// the next OK books with), not only the positions and totals.
TEST_F(ChangedDocumentTest, APositionRefusedOverAChangedHeadShowsTheHeadAsStored)
{
    const QString number = NewInvoiceWithPosition();
    const QString addressBefore = T(kInvoice, DocFieldAddress);
    Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
    Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
    OtherWorkstationRuns("DocumentChangedElsewhere.AddressWorker", number);
    const QString stored = Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number);
    ASSERT_EQ(stored, addressBefore + S(" Polska"));

    scenario::ClearDialogs();
    Press(C(kInvoice, DocButtonOk));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        InvoiceNamed(number) + S("wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.\n\r")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(T(kInvoice, DocFieldAddress), stored) << "the head as stored";
    EXPECT_EQ(T(kInvoice, DocFieldQuantity), S("2")) << "the entry stays";
    EXPECT_EQ(scenario::Focused(), C(kInvoice, DocFieldQuantity)) << "the kept entry has the focus";

    scenario::ClearDialogs();
    Press(C(kInvoice, DocButtonOk));
    EXPECT_EQ(Stored("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Rechnung_Pos WHERE BelegNr = ?", number),
              S("1:1.00 2:2.00"));
    EXPECT_EQ(Stored("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = ?", number), stored)
        << "the other workstation's address stays";
}

} // namespace
