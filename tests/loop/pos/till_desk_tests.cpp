// The till and the desk on one file: the desk (another process) opens the
// till's open receipt and presses OK, raises a quantity on it, changes its
// customer, lays out a new key layer. The till's receipt stays unpaid until
// the till takes its money, is paid at the total stored, is shown anew when
// it was changed and is given up only when it is gone.
#include "app/base/windows/pos.h"
#include "tests/loop/pos/till_fixture.h"

#include "app/base/cash_rows.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/pos/key_layout_store.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"
#include "tests/support/os/worker_processes.h"

#include <iostream>

namespace {

using namespace tilltest;
using platform::Money;

const char kRoleVariable[] = "VENDRANA_TILL_DESK_ROLE";
const char kNumberVariable[] = "VENDRANA_TILL_DESK_NUMBER";

// The desk at another workstation, on the receipt named in
// VENDRANA_TILL_DESK_NUMBER, as its document window's handlers write:
// "ok" opens it and presses OK unchanged, "customer" takes K2 for it,
// "quantity:<q>" changes its first position to quantity q; "layer" adds a
// key layer; "deleteuser:<name>" deletes a user as the user window does.
TEST(DeskBesideTheTill, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the desk of the till-and-desk tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString role = qEnvironmentVariable(kRoleVariable);
    const QString number = qEnvironmentVariable(kNumberVariable);
    if (role.startsWith(S("deleteuser:"))) {
        const users::UserSaveResult deleted = users::DeleteUser(role.section(QLatin1Char(':'), 1));
        std::cout << (deleted.ok ? "done" : "failed user") << std::endl;
        platform::db::CloseDatabase(0);
        return;
    }
    if (role.startsWith(S("deletelayer:"))) {
        const pos::LayerDeleteWrite deleted = pos::DeleteEmptyKeyLayer(role.section(QLatin1Char(':'), 1).toInt());
        std::cout << (deleted.ok && deleted.result == pos::LayerDeletion::Deleted ? "done" : "failed delete layer")
                  << std::endl;
        platform::db::CloseDatabase(0);
        return;
    }
    if (role == S("layer")) {
        const pos::LayerWrite layer = pos::AppendKeyLayer();
        std::cout << (layer.ok ? "done" : "failed layer") << std::endl;
        platform::db::CloseDatabase(0);
        return;
    }
    const documents::StoredHeadRead opened = documents::ReadStoredHead(DocumentKind::CashSale, number);
    ASSERT_TRUE(opened.ok && opened.found);
    const HeadFingerprint shown = FingerprintOf(DocumentKind::CashSale, opened.head);
    if (role.startsWith(S("quantity:"))) {
        const documents::PositionRead position = documents::ReadDocumentPosition(DocumentKind::CashSale, number, S("1"));
        ASSERT_TRUE(position.ok && position.found);
        const DocumentPosition& p = position.row;
        documents::PositionSaveRequest request;
        request.kind = DocumentKind::CashSale;
        request.number = number;
        request.entry = {p.PosNr, p.ArtNr, p.Artikelbezeichnung, role.section(QLatin1Char(':'), 1), p.Preis,
                         p.Rabatt, p.Rabatt2, p.Mwst, p.ME, p.Unterlager};
        request.loaded = documents::LoadedPosition{p.PosNr, p.Menge, p.Bestellmenge, p.AuftragsNr};
        request.journalDate = opened.head.Datum;
        request.journalText = documents::PositionJournalText(DocumentKind::CashSale, number, QString(), false);
        request.qtyDecimals = 2;
        request.amountDecimals = 2;
        request.shownHead = shown;
        const documents::PositionSaveResult saved = documents::SavePosition(request);
        std::cout << (saved.outcome == documents::PositionSaveOutcome::Saved ? "done" : "failed quantity") << std::endl;
    } else {
        // The head as the desk window shows and reads it back on OK: an
        // empty payment field is a cash sale paid in cash.
        documents::HeadValues values;
        values.partnerNo = role == S("customer") ? S("K2") : opened.head.Kundennummer;
        values.Adresse = role == S("customer") ? S("Hans Huber") : opened.head.Adresse;
        values.Datum = opened.head.Datum;
        values.LK = opened.head.LK;
        values.ZK = documents::PaymentKindOfEnteredCashSale(opened.head.ZK);
        values.Benutzer = opened.head.Benutzer;
        const documents::HeadChange change =
            documents::SaveChangedHead(DocumentKind::CashSale, number, values, 2, shown);
        std::cout << (change.outcome == documents::HeadChangeOutcome::Saved ? "done" : "failed head") << std::endl;
    }
    platform::db::CloseDatabase(0);
}

class TillAndDesk : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        db->Execute(S("DELETE FROM Barzahlung"));
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Kanne', VK = '20.00', ArtWG = 'WG0', Lagerstand = '10.00' "
                      "WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("10.00"));
        db->Insert(S("Warengruppen"), {{S("WG"), S("WG0")}, {S("WGMwst"), S("0")}});
        db->Insert(S("Barzahlung"), {{S("BelegNr"), S("Einlage")}, {S("Datum"), platform::TodayText()},
                                     {S("Zahlungsbetrag"), S("100.00")}, {S("Zahlungsart"), S("BAR")},
                                     {S("Benutzer"), S("Chef")}, {S("Kassastand"), S("100.00")},
                                     {CashRowKindColumn, CashRowKindCashBook}});
    }
    QString RingUpOne()
    {
        scenario::Click(TouchFirstKey);
        Run();
        return scenario::Text(TillBase + DocFieldNumber);
    }
    // The desk does `role` on receipt `number` at another workstation.
    void AtTheDesk(const QString& role, const QString& number = QString())
    {
        testsupport::WorkerProcesses desk;
        ASSERT_TRUE(desk.StartOn(S("DeskBesideTheTill.Worker"), db->file(), 0,
                                 {{QString::fromLatin1(kRoleVariable), role}, {QString::fromLatin1(kNumberVariable), number}}));
        ASSERT_EQ(desk.WaitForDone(), 1);
    }
    // The cash the drawer should hold: every "BAR" row.
    QString PaidCash()
    {
        Money sum;
        for (const Row& row : db->Rows(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE Zahlungsart = 'BAR'")))
            sum += Money::ReadStored(row[0].second);
        return sum.ToText(2);
    }
    QString PaymentKind(const QString& number)
    {
        return db->Value(S("SELECT ifnull(ZK, '') FROM Barverkauf_Head WHERE BelegNr = ?"), {number});
    }
    // The receipt's payment lines as printed: the texts after its total.
    QStringList PrintedTotalAndPayments()
    {
        const printtest::RecordedJob* job = hook->LastJob();
        if (!job)
            return {};
        QStringList texts;
        for (const auto& item : job->Texts())
            texts << item.text;
        const qsizetype total = texts.indexOf(S("GESAMTBETRAG EUR"));
        const qsizetype vat = texts.indexOf(S("Mwst-Satz"));
        return total < 0 || vat < total ? QStringList() : texts.mid(total + 1, vat - total - 1);
    }
    static QString ChangedText(const QString& number)
    {
        return S("Der Bon %1 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                 "geändert.\n\rEr wird so angezeigt, wie er gespeichert ist.")
            .arg(number);
    }
};

// The desk's OK on a receipt the till has not settled leaves it unpaid: no
// payment kind, no cash, and leaving the till still asks about it.
TEST_F(TillAndDesk, TheDesksOkLeavesAnOpenReceiptUnpaid)
{
    OpenTill();
    const QString number = RingUpOne();
    ASSERT_FALSE(number.isEmpty());
    AtTheDesk(S("ok"), number);
    EXPECT_EQ(PaymentKind(number), QString());
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(PaidCash(), S("100.00"));
    scenario::Answer(ui::ReplyNo);
    scenario::Click(TillBase + DocButtonCancel);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Der Bon %1 ist noch nicht bezahlt.").arg(number)))
        << scenario::LastMessage().text.toStdString();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    // The desk wrote it: the payment key shows it anew first; paid at the
    // till then, it counts once.
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, ChangedText(number));
    EXPECT_EQ(PaymentKind(number), QString());
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(PaymentKind(number), S("BAR"));
    EXPECT_EQ(Level(), S("120.00"));
    EXPECT_EQ(PaidCash(), S("120.00"));
}

// The desk raises a quantity on the till's open receipt: the till's payment
// shows the receipt anew instead of booking the total it showed; the next
// payment takes the stored total and prints it.
TEST_F(TillAndDesk, AReceiptChangedAtTheDeskIsShownAgainBeforeItIsPaid)
{
    OpenTill();
    const QString number = RingUpOne();
    ASSERT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("20.00"));
    AtTheDesk(S("quantity:3"), number);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, ChangedText(number));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), number);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("60.00"));
    EXPECT_EQ(scenario::Cell(TillBase + DocListPositions, 0, 3), S("3.00"));
    EXPECT_EQ(PaymentKind(number), QString()) << "nothing was paid";
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(hook->LastJob(), nullptr) << "nothing was printed";

    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(PaymentKind(number), S("BAR"));
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ? AND Zahlungsart = 'BAR'"), {number}),
              S("60.00"));
    EXPECT_EQ(Level(), S("160.00"));
    EXPECT_EQ(PrintedTotalAndPayments(), (QStringList{S("60.00"), S("BAR"), S("60.00")}));
}

// The desk changes the receipt before the till takes 100.00 for it: the
// till names no change counted on the receipt it showed, books nothing and
// shows it anew; the next payment counts the change on the stored total.
TEST_F(TillAndDesk, NoChangeIsNamedForAReceiptChangedAtTheDesk)
{
    OpenTill();
    const QString number = RingUpOne();
    AtTheDesk(S("quantity:2"), number);
    Digits(S("10000"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, ChangedText(number));
    EXPECT_FALSE(ui::WindowExists(ChangeWindowNo));
    EXPECT_EQ(PaymentKind(number), QString());
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("40.00"));
    EXPECT_EQ(hook->LastJob(), nullptr);
    QString changeNamed;
    QString paidWhenNamed;
    scenario::WhenWaiting([&] {
        changeNamed = scenario::Text(pos::ChangeAmount);
        paidWhenNamed = PaymentKind(number);
        scenario::Click(pos::ChangeOk);
    });
    Digits(S("10000"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(changeNamed, S("60.00"));
    EXPECT_EQ(paidWhenNamed, S("BAR"));
    EXPECT_EQ(Level(), S("140.00"));
}

// The desk takes another customer for the receipt: the till keeps its
// receipt, shows the customer and rings the next article onto it; the
// receipt is neither given up nor left looking paid.
TEST_F(TillAndDesk, AReceiptWhoseCustomerTheDeskChangedIsKeptAndShownAnew)
{
    OpenTill();
    const QString number = RingUpOne();
    AtTheDesk(S("customer"), number);
    scenario::ClearDialogs();
    EXPECT_EQ(RingUpOne(), number);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S("|")).toStdString();
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K2"));
    EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 2);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("40.00"));
    EXPECT_EQ(db->Count(S("Barverkauf_Head")), 1);
    EXPECT_EQ(PaymentKind(number), QString());
    EXPECT_EQ(Level(), S("100.00"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(PaymentKind(number), S("BAR"));
    EXPECT_EQ(Level(), S("140.00"));
}

// The desk takes a customer with a special price for the article: the
// till's next article rings at that customer's price, not at the price of
// the customer the till showed.
TEST_F(TillAndDesk, ACustomerTheDeskTookForTheReceiptPricesTheNextArticle)
{
    db->Execute(S("UPDATE Kunden SET SonderPL = 'Stammkunden' WHERE Kundennummer = 'K2'"));
    ASSERT_EQ(db->Value(S("SELECT COUNT(*) FROM Kunden WHERE Kundennummer = 'K2'")), S("1"));
    const masterdata::SpecialPriceWrite price = masterdata::InsertSpecialPrice(
        S("Stammkunden"), S("A1"), masterdata::StoredSpecialPrice(S("15"), QString(), QString(), 2, 2));
    ASSERT_TRUE(price.ok) << price.error.toStdString();
    OpenTill();
    const QString number = RingUpOne();
    ASSERT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("20.00"));
    AtTheDesk(S("customer"), number);
    EXPECT_EQ(RingUpOne(), number);
    EXPECT_EQ(db->Value(S("SELECT Preis || '|' || Brutto FROM Barverkauf_Pos WHERE BelegNr = ? AND PosNr = '2'"), {number}),
              S("15.00|15.00"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("35.00"));
}

// A key layer laid out at the desk while the till is open: one press of
// ">>>" shows it, and one press of "<<<" on the first layer the last one.
TEST_F(TillAndDesk, AKeyLayerAddedAtTheDeskIsOnePressAway)
{
    const auto lastLayer = [&] { return (db->Value(S("SELECT COUNT(*) FROM Tastenbelegung")).toInt() - 1) / 25 * 25; };
    OpenTill();
    scenario::Click(TouchNextPage);
    Run();
    ASSERT_EQ(Till().till.TouchKeyPageOffset, 25);
    ASSERT_EQ(lastLayer(), 25) << "the till knows two layers";
    AtTheDesk(S("layer"));
    ASSERT_EQ(lastLayer(), 50);
    scenario::Click(TouchNextPage);
    Run();
    EXPECT_EQ(Till().till.TouchKeyPageOffset, 50);
    scenario::Click(TouchNextPage);
    Run();
    ASSERT_EQ(Till().till.TouchKeyPageOffset, 0);
    AtTheDesk(S("layer"));
    ASSERT_EQ(lastLayer(), 75);
    scenario::Click(TouchPreviousPage);
    Run();
    EXPECT_EQ(Till().till.TouchKeyPageOffset, 75);
}

// The empty last key layer the till shows is deleted at the desk: its keys
// say so and the till shows the first layer, instead of doing nothing.
TEST_F(TillAndDesk, AKeyLayerDeletedAtTheDeskSaysSoOnItsKeys)
{
    AtTheDesk(S("layer"));
    const int last = (db->Value(S("SELECT COUNT(*) FROM Tastenbelegung")).toInt() - 1) / 25 * 25;
    ASSERT_GT(last, 0);
    OpenTill();
    scenario::Click(TouchPreviousPage);
    Run();
    ASSERT_EQ(Till().till.TouchKeyPageOffset, last);
    const int heads = db->Count(S("Barverkauf_Pos"));
    AtTheDesk(S("deletelayer:%1").arg(last));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, KeyLayerGoneText);
    EXPECT_EQ(Till().till.TouchKeyPageOffset, 0);
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), heads) << "nothing rung up";
}

// The cashier chosen at the till is deleted at the desk while the till
// asks for the password: the till refuses the user and keeps its operator,
// and the next receipt is booked under that operator.
TEST_F(TillAndDesk, ACashierDeletedWhileThePasswordIsAskedIsRefused)
{
    db->Insert(S("Benutzer"), {{S("Name"), S("kasse µ")}, {S("Kurz"), S("K1")}, {S("Berechtigungen"), S("00000001")},
                               {S("Passwort"), S("abc123")}});
    OpenTill();
    scenario::Click(TouchCashier);
    Run();
    ASSERT_TRUE(ui::WindowExists(OperatorSwitchWindowNo));
    int button = OperatorFirstButton;
    while (button < OperatorLastButton && scenario::Text(button) != S("kasse µ"))
        ++button;
    ASSERT_EQ(scenario::Text(button), S("kasse µ"));
    scenario::WhenWaiting([this] {
        AtTheDesk(S("deleteuser:kasse µ"));
        scenario::Type(OperatorPasswordField, S("abc123"));
        scenario::Click(OperatorPasswordOk);
    });
    scenario::Answer(ui::ReplyOK);
    scenario::Click(button);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Benutzer kasse µ konnte nicht angemeldet werden: Der Benutzer wurde inzwischen in einem anderen "
                "Fenster oder an einem anderen Arbeitsplatz gelöscht."));
    EXPECT_EQ(Session.UserName, S("Chef"));
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    const QString number = RingUpOne();
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Benutzer FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("Chef"));
    EXPECT_EQ(db->Value(S("SELECT group_concat(Benutzer, '|') FROM Barzahlung WHERE BelegNr = ?"), {number}), S("Chef"));
}

} // namespace
