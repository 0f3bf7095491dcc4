// The till's reads and the settlement of a receipt: cash level, payment rows
// and the head's payment kind together, also with two tills at once.
#include "app/base/cash_rows.h"
#include "app/base/field_rules.h"
#include "app/documents/document_head_store.h"
#include "app/pos/till_store.h"
#include "platform/db/database.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/seeded_documents.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::pos;
namespace db = platform::db;
using testsupport::Row;

// The amount typed on the pad as the till takes it (the cash amount's
// statement); nothing typed pays the total.
std::optional<platform::Money> Tendered(const QString& digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    return ReadPadDigits(digits, RuleOf("Barzahlung", "Zahlungsbetrag"), FieldDecimals{2, 2}).value;
}

// The drawer holds 100.00 (a cash book row); receipt 7 of 12.30, rung up on
// 14.12 at "Kasse 1" and not paid yet, is stored as the till writes it: its
// head without a payment kind, its payment row of the total without a kind,
// the level as it was.
class TillSettlement : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override { Seed(); }
    void Seed()
    {
        db.Execute(S("DELETE FROM Barzahlung"));
        db.Execute(S("DELETE FROM Barverkauf_Head"));
        db.Execute(S("DELETE FROM Barverkauf_Pos"));
        db.InsertRows(S("Barzahlung"), {{{S("BelegNr"), S("Einlage")}, {S("Datum"), S("14.12.2026")},
                                         {S("Zahlungsbetrag"), S("100.00")}, {S("Zahlungsart"), S("BAR")},
                                         {S("Kassastand"), S("100.00")}, {S("Benutzer"), S("Chef")},
                                         {CashRowKindColumn, CashRowKindCashBook}},
                                        {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")},
                                         {S("Zahlungsbetrag"), S("12.30")}, {S("Zahlungsart"), QString()},
                                         {S("Kassastand"), S("100.00")}, {S("Benutzer"), S("Chef")},
                                         {CashRowKindColumn, CashRowKindDocument}}});
        db.Insert(S("Barverkauf_Head"), {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")},
                                         {S("Kundennummer"), S("K1")}, {S("Adresse"), QString()}, {S("LK"), QString()},
                                         {S("ZK"), QString()}, {S("Status"), S("offen")}, {S("Betrag"), S("10.25")},
                                         {S("Inklusive"), S("12.30")}, {S("Lieferadresse"), QString()},
                                         {S("Benutzer"), S("Chef")}, {S("Projekt"), QString()},
                                         {CashSaleTillColumn, S("Kasse 1")}});
        db.Insert(S("Barverkauf_Pos"), testsupport::WithPositionAmounts({{S("BelegNr"), S("7")}, {S("PosNr"), S("1")},
                                                                        {S("Artikelbezeichnung"), S("Ware")},
                                                                        {S("Menge"), S("1")}, {S("Preis"), S("10.25")},
                                                                        {S("Mwst"), S("20")}}));
    }
    SettleResult Settle(const QString& typed, const QString& firstKind, const QString& restKind = {})
    {
        const CashBooking booking = BookingFor(PlanPayment(Tendered(typed), S("12.30"), 2), firstKind, restKind);
        return SettleReceipt({S("7"), booking, S("Chef"), 2});
    }
    QStringList ReceiptRows()
    {
        QStringList rows;
        for (const Row& row : db.Rows(S("SELECT Zahlungsart, Zahlungsbetrag, Datum FROM Barzahlung "
                                        "WHERE BelegNr = '7' ORDER BY rowid")))
            rows << row[0].second + S(" ") + row[1].second + S(" ") + row[2].second;
        return rows;
    }
    QString Level() { return db.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }

    testsupport::FreshDatabase db;
};

// The receipt rung up on 14.12 is paid today (15.12): its payment rows
// carry the day the money was taken.
TEST_F(TillSettlement, PaymentsBookLevelRowsAndHeadTogether)
{
    const struct {
        const char* name;
        const char* typed;
        const char* first;
        const char* rest;
        const char* level;
        QStringList rows;
    } cases[] = {
        {"12.30 exact in cash", "", "BAR", "", "112.30", {S("BAR 12.30 15.12.2026")}},
        // The drawer keeps tendered - change: the level rises by the total.
        {"20.00 in cash, 7.70 change", "2000", "BAR", "", "112.30", {S("BAR 12.30 15.12.2026")}},
        {"10.00 cash and 2.30 Maestro", "1000", "BAR", "MAESTRO", "110.00",
         {S("BAR 10.00 15.12.2026"), S("MAESTRO 2.30 15.12.2026")}},
        {"Maestro alone", "", "MAESTRO", "", "100.00", {S("MAESTRO 12.30 15.12.2026")}},
        {"5.00 by card, the rest in cash", "500", "KREDITKARTE", "BAR", "107.30",
         {S("KREDITKARTE 5.00 15.12.2026"), S("BAR 7.30 15.12.2026")}},
    };
    for (const auto& c : cases) {
        Seed();
        const SettleResult result = Settle(S(c.typed), S(c.first), S(c.rest));
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error.toStdString();
        EXPECT_EQ(Level(), S(c.level)) << c.name;
        EXPECT_EQ(ReceiptRows(), c.rows) << c.name;
        EXPECT_EQ(db.Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = '7'")), S(c.first)) << c.name;
    }
}

TEST_F(TillSettlement, AFailureBooksNothing)
{
    // The head is gone (deleted at another workstation): its payment kind
    // cannot be written. Only the head is taken away, so that the payment
    // row shows that nothing was booked.
    db.Execute(S("DELETE FROM Barverkauf_Pos"));
    db.Execute(S("DELETE FROM Barverkauf_Head"));
    testsupport::AllowInvariantBreak(S("payment without invoice"), S("the receipt's head is deleted by hand"));
    const SettleResult result = Settle(S("2000"), S("MAESTRO"));
    EXPECT_EQ(result.failure, SettleFailure::HeadKind);
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(ReceiptRows(), QStringList{S(" 12.30 14.12.2026")});
}

// A receipt is paid once: paid at one till, a second payment of it (a till
// that took it up as it stands now, so that no change mark tells) books
// nothing, and the first payment's row, the level and the kind stay.
TEST_F(TillSettlement, AReceiptPaidAlreadyIsNotPaidAgain)
{
    ASSERT_TRUE(Settle(QString(), S("BAR")).ok());
    const std::optional<HeadFingerprint> now = documents::ReadHeadFingerprint(DocumentKind::CashSale, S("7")).fingerprint;
    ASSERT_TRUE(now);
    const CashBooking booking = BookingFor(PlanPayment(std::nullopt, S("12.30"), 2), S("MAESTRO"), QString());
    const SettleResult again = SettleReceipt({S("7"), booking, S("Chef"), 2, now, S("12.30")});
    EXPECT_EQ(again.failure, SettleFailure::Paid);
    EXPECT_EQ(Level(), S("112.30"));
    EXPECT_EQ(ReceiptRows(), QStringList{S("BAR 12.30 15.12.2026")});
    EXPECT_EQ(db.Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = '7'")), S("BAR"));
}

TEST_F(TillSettlement, AReceiptWithoutPaymentRowGetsOne)
{
    db.Execute(S("DELETE FROM Barzahlung WHERE BelegNr = '7'"));
    db.Execute(S("UPDATE Barzahlung SET Kassastand = '100.00'"));
    const SettleResult result = Settle(QString(), S("BAR"));
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(ReceiptRows(), QStringList{S("BAR 12.30 15.12.2026")});
    EXPECT_EQ(Level(), S("112.30"));
}

TEST(TillStore, KeyPageTillUsersAndOperator)
{
    testsupport::FreshDatabase fresh;
    for (int n : {3, 1, 26, 2})
        fresh.Insert(S("Tastenbelegung"), {{S("Nummer"), QString::number(n)}, {S("Artikelnummer"), S("A%1").arg(n)},
                                           {S("Kurzbezeichnung"), S("K%1").arg(n)}});
    const KeyPageRead page = ReadKeyPage(0);
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.count, 4);
    EXPECT_EQ(page.rows.size(), 3u);
    EXPECT_EQ(ReadKey(26).Artikelnummer, S("A26"));
    EXPECT_EQ(ReadKey(26).Kurzbezeichnung, S("K26"));
    EXPECT_EQ(ReadKey(5).Artikelnummer, QString());

    fresh.Execute(S("DELETE FROM Benutzer"));
    const struct {
        const char *name, *kurz, *rights;
    } users[] = {{"Berta", "b", "00000001"}, {"Anton", "Z", "11111111"}, {"Cäsar", "A", "1111111"}, {"Dora", "C", "00000010"}};
    for (const auto& u : users)
        fresh.Insert(S("Benutzer"), {{S("Name"), S(u.name)}, {S("Kurz"), S(u.kurz)}, {S("Berechtigungen"), S(u.rights)},
                                     {S("Passwort"), S("x")}});
    // By Kurz in character order (upper case first); only digit 8 set counts.
    EXPECT_EQ(ReadTillUserNames().names, (QStringList{S("Anton"), S("Berta")}));
    const OperatorRead op = ReadOperator(S("Berta"));
    EXPECT_TRUE(op.found);
    EXPECT_EQ(op.Berechtigungen, S("00000001"));
    EXPECT_FALSE(ReadOperator(S("Niemand")).found);

    EXPECT_EQ(ReadDefaultCustomer().value, QString());
    QString error;
    // Only a stored customer becomes the till's customer.
    EXPECT_EQ(StoreDefaultCustomer(S("K1"), &error), DefaultCustomerStore::NotStored);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(ReadDefaultCustomer().value, QString());
    fresh.Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}});
    ASSERT_EQ(StoreDefaultCustomer(S("K1"), &error), DefaultCustomerStore::Stored) << error.toStdString();
    EXPECT_EQ(ReadDefaultCustomer().value, S("K1"));
    const CustomerStoredRead stored = ReadDefaultCustomerStored(S("K1"));
    EXPECT_TRUE(stored.ok && stored.stored);
    EXPECT_FALSE(ReadDefaultCustomerStored(S("ZZ9")).stored);
}

// ---------------------------------------------------------------------------
// A settled receipt changed at the desk

// Receipt 7 of 14.76 (12.40 net at 19 %) was paid 10.00 in cash and 4.76 by
// card; the drawer held 100.00 before, 110.00 after. The cash-sale window
// then changes its position: the payment rows keep summing to the total and
// only the cash part moves the level. The rows of 14.12 stay as booked; the
// changes of one day by one user go into one row of that day.
class SplitReceiptChanged : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        db.Execute(S("DELETE FROM Barzahlung"));
        db.InsertRows(S("Barzahlung"), {{{S("BelegNr"), S("Einlage")}, {S("Zahlungsbetrag"), S("100.00")},
                                         {S("Zahlungsart"), S("BAR")}, {S("Kassastand"), S("110.00")},
                                         {CashRowKindColumn, CashRowKindCashBook}},
                                        {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")},
                                         {S("Zahlungsbetrag"), S("10.00")}, {S("Zahlungsart"), S("BAR")},
                                         {S("Kassastand"), S("110.00")}},
                                        {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")},
                                         {S("Zahlungsbetrag"), S("4.76")}, {S("Zahlungsart"), S("MAESTRO")},
                                         {S("Kassastand"), S("110.00")}}});
        db.Insert(S("Barverkauf_Head"), {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")}, {S("ZK"), S("BAR")},
                                         {S("Betrag"), S("12.40")}, {S("Inklusive"), S("14.76")}});
        db.Insert(S("Barverkauf_Pos"), {{S("BelegNr"), S("7")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                        {S("Artikelbezeichnung"), S("Kanne")}, {S("Menge"), S("1")},
                                        {S("Preis"), S("12.40")}, {S("Mwst"), S("19")}, {S("Gesamt"), S("12.40")},
                                        {S("Mwst_Betrag"), S("2.36")}, {S("Brutto"), S("14.76")}});
    }
    // The desk changes position 1 to `quantity` at the net price `price`.
    void Change(const char* quantity, const char* price)
    {
        documents::PositionSaveRequest r = testsupport::PositionRequest(
            {.kind = DocumentKind::CashSale, .number = S("7"), .article = S("A1"), .text = S("Kanne"),
             .quantity = S(quantity), .price = S(price), .vat = S("19"), .journalDate = S("14.12.2026")});
        r.loaded = documents::LoadedPosition{S("1"), S("1"), QString(), QString()};
        const documents::PositionSaveResult saved = documents::SavePosition(r);
        ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << saved.error.toStdString();
    }
    QStringList Rows()
    {
        QStringList rows;
        for (const Row& row : db.Rows(S("SELECT Zahlungsart, Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '7' ORDER BY rowid")))
            rows << row[0].second + S(" ") + row[1].second;
        return rows;
    }
    QString Level() { return db.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }

    testsupport::FreshDatabase db;
};

TEST_F(SplitReceiptChanged, OnlyTheCashPartFollowsTheNewTotal)
{
    // 13.41 net at 19 %: 15.96 gross. The customer pays the 1.20 more in cash.
    Change("1", "13.41");
    EXPECT_EQ(db.Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = '7'")), S("15.96"));
    EXPECT_EQ(Rows(), (QStringList{S("BAR 10.00"), S("MAESTRO 4.76"), S("BAR 1.20")}));
    EXPECT_EQ(Level(), S("111.20"));
    // Two at 12.40: 29.51 gross, 14.75 more in cash.
    Change("2", "12.40");
    EXPECT_EQ(Rows(), (QStringList{S("BAR 10.00"), S("MAESTRO 4.76"), S("BAR 14.75")}));
    EXPECT_EQ(Level(), S("124.75"));
    // Back below the card's part: the cash row pays out the rest.
    Change("1", "3.00");
    EXPECT_EQ(db.Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = '7'")), S("3.57"));
    EXPECT_EQ(Rows(), (QStringList{S("BAR 10.00"), S("MAESTRO 4.76"), S("BAR -11.19")}));
    EXPECT_EQ(Level(), S("98.81"));
}

// The drawer holds 999999999990.00: raising the sale by 14.75 in cash
// would take the level past the money range. The change is refused as a
// total past the range is (it once stored the level 1000000000004.75), and
// the sale, its rows and the level stay.
TEST_F(SplitReceiptChanged, AChangePastTheLevelsRangeIsRefused)
{
    db.Execute(S("UPDATE Barzahlung SET Zahlungsbetrag = '999999999980.00' WHERE BelegNr = 'Einlage'"));
    db.Execute(S("UPDATE Barzahlung SET Kassastand = '999999999990.00'"));
    documents::PositionSaveRequest r = testsupport::PositionRequest(
        {.kind = DocumentKind::CashSale, .number = S("7"), .article = S("A1"), .text = S("Kanne"), .quantity = S("2"),
         .price = S("12.40"), .vat = S("19"), .journalDate = S("14.12.2026")});
    r.loaded = documents::LoadedPosition{S("1"), S("1"), QString(), QString()};
    const documents::PositionSaveResult saved = documents::SavePosition(r);
    EXPECT_EQ(saved.outcome, documents::PositionSaveOutcome::FiguresRefused);
    EXPECT_EQ(saved.error, S("Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs "
                             "(höchstens 999999999999.99). Die Änderung wurde nicht gespeichert."));
    EXPECT_EQ(Rows(), (QStringList{S("BAR 10.00"), S("MAESTRO 4.76")}));
    EXPECT_EQ(Level(), S("999999999990.00"));
    EXPECT_EQ(db.Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = '7'")), S("14.76"));
}

TEST_F(SplitReceiptChanged, AReceiptPaidByCardAloneKeepsTheLevel)
{
    db.Execute(S("DELETE FROM Barzahlung WHERE BelegNr = '7' AND Zahlungsart = 'BAR'"));
    db.Execute(S("UPDATE Barzahlung SET Zahlungsbetrag = '14.76' WHERE BelegNr = '7'"));
    db.Execute(S("UPDATE Barzahlung SET Kassastand = '100.00'"));
    db.Execute(S("UPDATE Barverkauf_Head SET ZK = 'MAESTRO'"));
    Change("1", "13.41");
    EXPECT_EQ(Rows(), (QStringList{S("MAESTRO 14.76"), S("MAESTRO 1.20")}));
    EXPECT_EQ(Level(), S("100.00"));
}

// ---------------------------------------------------------------------------
// Two tills on one file

// One till of the race below: 40 receipts, each rung up and settled with
// another payment; prints "done" or "failed <what>" per receipt.
TEST(TillRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of TillStore.TwoTillsSettleAtOnce";
    const int till = qEnvironmentVariableIntValue("VENDRANA_TILL_RACE_TILL");
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const char* kinds[] = {"BAR", "MAESTRO", "BAR", "KREDITKARTE"};
    for (int i = 0; i < 40; ++i) {
        // Rung up as the till does: a head without a payment kind, named by
        // its till, and its position, which books the unpaid total.
        documents::HeadValues values;
        values.Datum = S("14.12.2026");
        values.Benutzer = S("Till%1").arg(till);
        values.till = S("Kasse %1").arg(till);
        const documents::HeadSave head = documents::SaveNewHead(DocumentKind::CashSale, QString(), S("0"), values);
        if (head.outcome != documents::HeadSaveOutcome::Saved) {
            std::cout << "failed head " << head.error.toStdString() << std::endl;
            continue;
        }
        const qint64 cents = 100 * (i + 1) + 7 * till;
        const Money total = Money::FromMinorUnits(cents, 2);
        const documents::PositionSaveResult position = documents::SavePosition(testsupport::PositionRequest(
            {.kind = DocumentKind::CashSale, .number = head.number, .article = S("W1"), .text = S("Ware"),
             .price = total.ToText(2),
             .vat = S("0"), .journalDate = values.Datum}));
        if (position.outcome != documents::PositionSaveOutcome::Saved) {
            std::cout << "failed position " << position.error.toStdString() << std::endl;
            continue;
        }
        // Change only in cash: a card pays at most the total.
        const bool change = i % 3 == 1 && i % 4 % 2 == 0;
        const QString typed = i % 3 == 0 ? QString() : QString::number(cents + (change ? 500 : -50));
        const PaymentPlan plan = PlanPayment(Tendered(typed), total.ToText(2), 2);
        const CashBooking booking = BookingFor(plan, S(kinds[i % 4]), S(kinds[(i + 1) % 4]));
        const SettleResult result = SettleReceipt({head.number, booking, values.Benutzer, 2});
        if (result.ok())
            std::cout << "done" << std::endl;
        else
            std::cout << "failed settle " << result.error.toStdString() << std::endl;
    }
    db::CloseDatabase(0);
}

TEST(TillStore, TwoTillsSettleAtOnce)
{
    testsupport::FreshDatabase fresh;
    fresh.Close();
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses tills;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(tills.StartOn(S("TillRace.Worker"), fresh.file(), start,
                                  {{S("VENDRANA_TILL_RACE_TILL"), QString::number(k + 1)}}));
    const int done = tills.WaitForDone();
    ASSERT_TRUE(fresh.Reopen());
    EXPECT_EQ(done, 80);
    Money cash;
    for (const Row& row : fresh.Rows(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE Zahlungsart = 'BAR'")))
        cash += Money::ReadStored(row[0].second);
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")), cash.ToText(2));
}

} // namespace
