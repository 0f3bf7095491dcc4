// The head store against a real database: the numbering table for every
// kind (counter 41 gives 42, a stored 42 is refused, a typed 43 sets the
// counter, manual numbering without a number is refused), the head row, the
// cash-sale payment row and till level, a failed insert that writes
// nothing, and four workstations saving invoice heads at once.
#include "app/base/cash_rows.h"
#include "app/documents/document_conversion_store.h"
#include "app/base/document_numbering.h"
#include "app/documents/document_head_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <utility>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace db = platform::db;

HeadValues Values(const QString& partner = QStringLiteral("K1"))
{
    HeadValues v;
    v.partnerNo = partner;
    v.Datum = QStringLiteral("14.12.2026");
    v.Adresse = QStringLiteral("Meier\r\n\r\nGasse 1\r\nA-1010 Wien");
    v.LK = QStringLiteral("frei Haus");
    v.ZK = QStringLiteral("BAR");
    v.Benutzer = QStringLiteral("Chef");
    v.cashOperator = QStringLiteral("Chef");
    v.Projekt = QStringLiteral("P1");
    v.Lieferschein = QStringLiteral("LS-9");
    v.Rechnung = QStringLiteral("RE-9");
    return v;
}

QString CounterOf(testsupport::TempDatabase& fresh, DocumentKind kind)
{
    return fresh.Value(QStringLiteral("SELECT %1 FROM Einstellungen").arg(KindInfo(kind).CounterColumn()));
}

void SetCounter(testsupport::TempDatabase& fresh, DocumentKind kind, const QString& value)
{
    ASSERT_TRUE(fresh.Execute(QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(KindInfo(kind).CounterColumn()),
                              {value}));
}

// The partners the heads name, as their windows store them, and the rows a
// test's store writes checked against the shop's figures at its end.
class HeadStoreTest : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        for (const char* customer : {"K1", "K7"})
            fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QString::fromUtf8(customer)},
                                                    {QStringLiteral("Name1"), QStringLiteral("Meier")}});
        for (const char* supplier : {"L1", "L7"})
            fresh.Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QString::fromUtf8(supplier)},
                                                         {QStringLiteral("Name1"), QStringLiteral("Großhandel")}});
    }
    // A deposit of `amount` into the drawer, as the cash book books it: the
    // till's level.
    void Deposit(const char* amount)
    {
        ASSERT_TRUE(fresh.Insert(QStringLiteral("Barzahlung"),
                                 {{QStringLiteral("BelegNr"), QStringLiteral("Einlage")},
                                  {QStringLiteral("Datum"), QStringLiteral("12.12.2026")},
                                  {QStringLiteral("Zahlungsbetrag"), QString::fromUtf8(amount)},
                                  {QStringLiteral("Zahlungsart"), QStringLiteral("BAR")},
                                  {QStringLiteral("Kassastand"), QString::fromUtf8(amount)},
                                  {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                  {CashRowKindColumn, CashRowKindCashBook}}));
    }
    // Cash sale 5 of one line of 100.00 (83.33 net at 20 %), paid in `kind`,
    // as the desk saves it.
    void SaleOfHundred(const char* kind)
    {
        ASSERT_TRUE(fresh.Insert(QStringLiteral("Barverkauf_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                                                     {QStringLiteral("ZK"), QString::fromUtf8(kind)},
                                                                     {QStringLiteral("Betrag"), QStringLiteral("83.33")},
                                                                     {QStringLiteral("Inklusive"), QStringLiteral("100.00")}}));
        ASSERT_TRUE(fresh.Insert(QStringLiteral("Barverkauf_Pos"), {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                                                    {QStringLiteral("PosNr"), QStringLiteral("1")},
                                                                    {QStringLiteral("Menge"), QStringLiteral("1")},
                                                                    {QStringLiteral("Preis"), QStringLiteral("83.33")},
                                                                    {QStringLiteral("Mwst"), QStringLiteral("20")},
                                                                    {QStringLiteral("Gesamt"), QStringLiteral("83.33")},
                                                                    {QStringLiteral("Mwst_Betrag"), QStringLiteral("16.67")},
                                                                    {QStringLiteral("Brutto"), QStringLiteral("100.00")}}));
    }
    QString Level() { return fresh.Value(QStringLiteral("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }

    testsupport::FreshDatabase fresh;
};

class NumberingPerKind : public HeadStoreTest, public ::testing::WithParamInterface<DocumentKind> {};

class DocumentHeadStore : public HeadStoreTest {};

TEST_P(NumberingPerKind, CounterTakenTypedAndManual)
{
    const DocumentKind kind = GetParam();
    const DocumentKindInfo& info = KindInfo(kind);
    const QString partner = info.PartnerColumn() == QLatin1String("LiefNr") ? QStringLiteral("L1") : QStringLiteral("K1");
    SetCounter(fresh, kind, QStringLiteral("41"));
    EXPECT_EQ(ReadNumberCounter(kind).value, QStringLiteral("41"));

    // 41 -> 42, with the head row as the window gave it.
    HeadSave save = SaveNewHead(kind, QString(), QStringLiteral("41"), Values(partner));
    ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
    EXPECT_EQ(save.number, QStringLiteral("42"));
    EXPECT_EQ(CounterOf(fresh, kind), QStringLiteral("42"));
    const auto rows = fresh.Rows(QStringLiteral("SELECT * FROM %1").arg(info.HeadTable()));
    ASSERT_EQ(rows.size(), 1u);
    std::map<QString, QString> row(rows[0].begin(), rows[0].end());
    EXPECT_EQ(row[QStringLiteral("BelegNr")], QStringLiteral("42"));
    EXPECT_EQ(row[info.PartnerColumn()], partner);
    EXPECT_EQ(row[QStringLiteral("Status")], QStringLiteral("offen"));
    EXPECT_EQ(row[QStringLiteral("Datum")], QStringLiteral("14.12.2026"));
    EXPECT_EQ(row[QStringLiteral("Betrag")], QString());
    EXPECT_EQ(row[QStringLiteral("Projekt")], QStringLiteral("P1"));
    if (kind == DocumentKind::IncomingInvoice) {
        EXPECT_EQ(row[QStringLiteral("Rechnung")], QStringLiteral("RE-9"));
        EXPECT_EQ(row[QStringLiteral("Lieferschein")], QStringLiteral("LS-9"));
    }

    // A 42 stored meanwhile: counter back at 41 proposes 42 again and is
    // refused; an invoice's or cash sale's counter gives no number at or
    // below one issued: 43.
    SetCounter(fresh, kind, QStringLiteral("41"));
    save = SaveNewHead(kind, QString(), QStringLiteral("41"), Values(partner));
    const bool issuedOnStore = DeletedNumberNeverGivenAgain(kind);
    if (issuedOnStore) {
        ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
        EXPECT_EQ(save.number, QStringLiteral("43"));
        EXPECT_EQ(CounterOf(fresh, kind), QStringLiteral("43"));
        EXPECT_EQ(fresh.Count(info.HeadTable()), 2);
    } else {
        EXPECT_EQ(save.outcome, HeadSaveOutcome::NumberTaken);
        EXPECT_EQ(save.number, QStringLiteral("42"));
        EXPECT_EQ(CounterOf(fresh, kind), QStringLiteral("41"));
        EXPECT_EQ(fresh.Count(info.HeadTable()), 1);
    }

    // 44 typed: stored, and the counter follows.
    save = SaveNewHead(kind, QStringLiteral("44"), QStringLiteral("41"), Values(partner));
    ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
    EXPECT_EQ(CounterOf(fresh, kind), QStringLiteral("44"));

    // Manual numbering: an empty field is refused, a typed number kept, the counter stays "Inaktiv".
    SetCounter(fresh, kind, QStringLiteral("Inaktiv"));
    save = SaveNewHead(kind, QString(), QStringLiteral("Inaktiv"), Values(partner));
    EXPECT_EQ(save.outcome, HeadSaveOutcome::NoNumber);
    save = SaveNewHead(kind, QStringLiteral("M-1"), QStringLiteral("Inaktiv"), Values(partner));
    EXPECT_EQ(save.outcome, HeadSaveOutcome::Saved);
    EXPECT_EQ(CounterOf(fresh, kind), QStringLiteral("Inaktiv"));
    const int heads = issuedOnStore ? 4 : 3;
    EXPECT_EQ(fresh.Count(info.HeadTable()), heads);
    EXPECT_EQ(fresh.Count(QStringLiteral("Barzahlung")), kind == DocumentKind::CashSale ? heads : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, NumberingPerKind,
                         ::testing::ValuesIn(CanonicalKindOrder().begin(), CanonicalKindOrder().end()),
                         [](const ::testing::TestParamInfo<DocumentKind>& info) {
                             return std::string(KindInfo(info.param).shortCode);
                         });

TEST_F(DocumentHeadStore, FailedInsertWritesNeitherCounterNorPayment)
{
    SetCounter(fresh, DocumentKind::CashSale, QStringLiteral("7"));
    // A trigger stands for any failure of the head insert.
    ASSERT_TRUE(fresh.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Barverkauf_Head BEGIN SELECT RAISE(ABORT, 'kaputt'); END")));
    const HeadSave save = SaveNewHead(DocumentKind::CashSale, QString(), QStringLiteral("7"), Values());
    EXPECT_EQ(save.outcome, HeadSaveOutcome::InsertFailed);
    EXPECT_TRUE(save.error.contains(QStringLiteral("kaputt"))) << save.error.toStdString();
    EXPECT_EQ(CounterOf(fresh, DocumentKind::CashSale), QStringLiteral("7"));
    EXPECT_EQ(fresh.Count(QStringLiteral("Barzahlung")), 0);
}

TEST_F(DocumentHeadStore, FailedPaymentRowTakesTheHeadBack)
{
    ASSERT_TRUE(fresh.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Barzahlung BEGIN SELECT RAISE(ABORT, 'voll'); END")));
    const HeadSave save = SaveNewHead(DocumentKind::CashSale, QString(), QStringLiteral("0"), Values());
    EXPECT_EQ(save.outcome, HeadSaveOutcome::PaymentFailed);
    EXPECT_EQ(fresh.Count(QStringLiteral("Barverkauf_Head")), 0);
    EXPECT_EQ(CounterOf(fresh, DocumentKind::CashSale), QStringLiteral("0"));
}

TEST_F(DocumentHeadStore, NewCashSaleCarriesTheTillLevel)
{
    Deposit("250.00");
    SetCounter(fresh, DocumentKind::CashSale, QStringLiteral("1"));
    HeadValues v = Values();
    v.ZK = QStringLiteral("MAESTRO");
    const HeadSave save = SaveNewHead(DocumentKind::CashSale, QString(), QStringLiteral("1"), v);
    ASSERT_EQ(save.outcome, HeadSaveOutcome::Saved) << save.error.toStdString();
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Zahlungsart || '/' || Kassastand || '/' || Benutzer FROM Barzahlung "
                                         "WHERE BelegNr = '2'")),
              QStringLiteral("MAESTRO/250.00/Chef"));
}

// Cash sale 5 of 100.00 paid by card, the drawer at the cash book's
// deposit of 100.00 (the first row keeps the level): changed to cash, the
// sale's cash enters the level the first row keeps, paid by a new payment
// row; changed back to card, its cash leaves the level again.
TEST_F(DocumentHeadStore, ChangedCashSaleCorrectsTheTillFromTheFirstRow)
{
    Deposit("100.00");
    SaleOfHundred("MAESTRO");
    ASSERT_TRUE(fresh.Insert(QStringLiteral("Barzahlung"), {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                                            {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                                            {QStringLiteral("Zahlungsbetrag"), QStringLiteral("100.00")},
                                                            {QStringLiteral("Zahlungsart"), QStringLiteral("MAESTRO")},
                                                            {QStringLiteral("Kassastand"), QStringLiteral("100.00")},
                                                            {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                                            {CashRowKindColumn, CashRowKindDocument}}));
    HeadChange change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), Values(), 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(Level(), QStringLiteral("200.00"));
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '5' AND Zahlungsart = 'BAR'")),
              QStringLiteral("100.00"));
    HeadValues card = Values();
    card.ZK = QStringLiteral("MAESTRO");
    change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), card, 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(Level(), QStringLiteral("100.00"));
}

// A till receipt of 100.00 settled as 60.00 cash and 40.00 by card on
// 13.12, later opened at the desk: saving its head with the same payment
// kind (and another date) keeps both payment rows on their day and the
// till's level; a new payment kind pays both back and takes the whole sale
// in that kind, each a row of its own on the day of the change.
TEST_F(DocumentHeadStore, ChangedSplitPaidReceiptKeepsItsPaymentsWhileItsKindStays)
{
    // The drawer held 100.00 before the receipt's 60.00 came in.
    Deposit("100.00");
    SaleOfHundred("BAR");
    for (const auto& [amount, kind] : {std::pair{"60.00", "BAR"}, std::pair{"40.00", "MAESTRO"}})
        ASSERT_TRUE(fresh.Insert(QStringLiteral("Barzahlung"),
                                 {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                  {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                  {QStringLiteral("Zahlungsbetrag"), QString::fromUtf8(amount)},
                                  {QStringLiteral("Zahlungsart"), QString::fromUtf8(kind)},
                                  {QStringLiteral("Kassastand"), QStringLiteral("160.00")},
                                  {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                  {CashRowKindColumn, CashRowKindDocument}}));
    // The level after it, kept in the first row.
    ASSERT_TRUE(fresh.Execute(QStringLiteral("UPDATE Barzahlung SET Kassastand = '160.00'")));
    const QString rows = QStringLiteral("SELECT group_concat(Zahlungsart || ' ' || Zahlungsbetrag || ' ' || Datum || ' ' "
                                        "|| Kassastand, '; ') FROM (SELECT * FROM Barzahlung WHERE BelegNr = '5' "
                                        "ORDER BY rowid)");

    HeadChange change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), Values(), 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(fresh.Value(rows), QStringLiteral("BAR 60.00 13.12.2026 160.00; MAESTRO 40.00 13.12.2026 160.00"));
    EXPECT_EQ(Level(), QStringLiteral("160.00"));

    HeadValues card = Values();
    card.ZK = QStringLiteral("MAESTRO");
    change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), card, 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(fresh.Value(rows), QStringLiteral("BAR 60.00 13.12.2026 160.00; MAESTRO 40.00 13.12.2026 160.00; "
                                                "BAR -60.00 15.12.2026 100.00; MAESTRO -40.00 15.12.2026 100.00; "
                                                "MAESTRO 100.00 15.12.2026 100.00"));
    EXPECT_EQ(Level(), QStringLiteral("100.00")) << "the whole sale by card: the cash part leaves the till";
}

// A sale of 100.00 paid by card on 13.12; the drawer holds 999999999950.00.
// Changed to cash, the sale's 100.00 would take the level past the money
// range: the change is refused as a total past the range is (it once stored
// the level 1000000000050.00), and the head, the rows and the level stay.
TEST_F(DocumentHeadStore, APaymentKindChangedPastTheLevelsRangeIsRefused)
{
    SaleOfHundred("MAESTRO");
    ASSERT_TRUE(fresh.InsertRows(QStringLiteral("Barzahlung"),
                                 {{{QStringLiteral("BelegNr"), QStringLiteral("Einlage")},
                                   {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                   {QStringLiteral("Zahlungsbetrag"), QStringLiteral("999999999950.00")},
                                   {QStringLiteral("Zahlungsart"), QStringLiteral("BAR")},
                                   {QStringLiteral("Kassastand"), QStringLiteral("999999999950.00")},
                                   {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                   {CashRowKindColumn, CashRowKindCashBook}},
                                  {{QStringLiteral("BelegNr"), QStringLiteral("5")},
                                   {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                   {QStringLiteral("Zahlungsbetrag"), QStringLiteral("100.00")},
                                   {QStringLiteral("Zahlungsart"), QStringLiteral("MAESTRO")},
                                   {QStringLiteral("Kassastand"), QStringLiteral("999999999950.00")},
                                   {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                   {CashRowKindColumn, CashRowKindDocument}}}));
    const QString rows = QStringLiteral("SELECT group_concat(Zahlungsart || ' ' || Zahlungsbetrag || ' ' || Kassastand, '; ') "
                                        "FROM (SELECT * FROM Barzahlung ORDER BY rowid)");
    const QString before = fresh.Value(rows);
    const HeadChange change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), Values(), 2);
    EXPECT_EQ(change.outcome, HeadChangeOutcome::FiguresRefused);
    EXPECT_EQ(change.error, QStringLiteral("Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs "
                                           "(höchstens 999999999999.99). Die Änderung wurde nicht gespeichert."));
    EXPECT_EQ(fresh.Value(rows), before);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT ZK FROM Barverkauf_Head")), QStringLiteral("MAESTRO"));
}

// A sale of 100.00 paid in cash, then cash paid out until the drawer's
// level is -999999999950.00: deleting the sale would pay its 100.00 back
// and take the level past the money range. The deletion is refused (it once
// stored -1000000000050.00); the sale, its rows and the level stay.
TEST_F(DocumentHeadStore, DeletingASalePastTheLevelsRangeIsRefused)
{
    SaleOfHundred("BAR");
    const auto row = [](const char* number, const char* amount, const char* kind, const QString& rowKind) {
        return testsupport::Row{{QStringLiteral("BelegNr"), QString::fromUtf8(number)},
                                {QStringLiteral("Datum"), QStringLiteral("13.12.2026")},
                                {QStringLiteral("Zahlungsbetrag"), QString::fromUtf8(amount)},
                                {QStringLiteral("Zahlungsart"), QString::fromUtf8(kind)},
                                {QStringLiteral("Kassastand"), QStringLiteral("-999999999950.00")},
                                {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                {CashRowKindColumn, rowKind}};
    };
    ASSERT_TRUE(fresh.InsertRows(QStringLiteral("Barzahlung"),
                                 {row("Auszahlung", "-999999999950.00", "BAR", CashRowKindCashBook),
                                  row("5", "100.00", "BAR", CashRowKindDocument),
                                  row("Auszahlung", "-100.00", "BAR", CashRowKindCashBook)}));
    const QString rows = QStringLiteral("SELECT group_concat(Zahlungsart || ' ' || Zahlungsbetrag || ' ' || Kassastand, '; ') "
                                        "FROM (SELECT * FROM Barzahlung ORDER BY rowid)");
    const QString before = fresh.Value(rows);
    const DocumentDeleteResult deleted =
        DeleteStoredDocument({DocumentKind::CashSale, QStringLiteral("5"), QStringLiteral("15.12.2026"), 0, 2});
    EXPECT_EQ(deleted.outcome, DocumentDeleteOutcome::LevelOutOfRange);
    EXPECT_EQ(deleted.error, QStringLiteral("Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs "
                                            "(höchstens 999999999999.99). Der Beleg wurde nicht gelöscht."));
    EXPECT_EQ(fresh.Value(rows), before);
    EXPECT_EQ(fresh.Count(QStringLiteral("Barverkauf_Head")), 1);
}

TEST_F(DocumentHeadStore, ChangedCashSaleWithoutAnyPaymentRowWritesNoLevel)
{
    // A sale the desk made by card, changed to cash (unlike a receipt the
    // till has not settled, which keeps no payment kind until it is paid).
    ASSERT_TRUE(fresh.Insert(QStringLiteral("Barverkauf_Head"),
                             {{QStringLiteral("BelegNr"), QStringLiteral("5")}, {QStringLiteral("ZK"), QStringLiteral("MAESTRO")}}));
    const HeadChange change = SaveChangedHead(DocumentKind::CashSale, QStringLiteral("5"), Values(), 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Kassastand FROM Barzahlung")), QString()); // never "0.00"
}

TEST_F(DocumentHeadStore, ChangedHeadUpdatesItsColumnsAndReportsAMissingHead)
{
    ASSERT_TRUE(fresh.Insert(QStringLiteral("ER_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("9")},
                                                         {QStringLiteral("Status"), QStringLiteral("erledigt")}}));
    HeadChange change = SaveChangedHead(DocumentKind::IncomingInvoice, QStringLiteral("9"), Values(QStringLiteral("L7")), 2);
    ASSERT_EQ(change.outcome, HeadChangeOutcome::Saved) << change.error.toStdString();
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT LiefNr || '/' || Rechnung || '/' || Lieferschein || '/' || Status || "
                                         "'/' || Projekt FROM ER_Head")),
              QStringLiteral("L7/RE-9/LS-9/erledigt/P1"));
    change = SaveChangedHead(DocumentKind::IncomingInvoice, QStringLiteral("10"), Values(), 2);
    EXPECT_EQ(change.outcome, HeadChangeOutcome::HeadMissing);
}

TEST_F(DocumentHeadStore, ChoiceListsAndStaffByKind)
{
    fresh.Execute(QStringLiteral("DELETE FROM Benutzer"));
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Verkauf")},
                                              {QStringLiteral("VK"), QStringLiteral("1")},
                                              {QStringLiteral("Berechtigungen"), QStringLiteral("10000000")}});
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Einkauf")},
                                              {QStringLiteral("VK"), QStringLiteral("0")},
                                              {QStringLiteral("Berechtigungen"), QStringLiteral("01000000")}});
    EXPECT_EQ(ReadStaffNames(DocumentKind::Invoice).values, QStringList{QStringLiteral("Verkauf")});
    EXPECT_EQ(ReadStaffNames(DocumentKind::PurchaseOrder).values, QStringList{QStringLiteral("Einkauf")});
    EXPECT_EQ(ReadStaffNames(DocumentKind::Inquiry).values, QStringList{QStringLiteral("Einkauf")});
}

// One workstation of the race below: saves 250 invoice heads and prints
// one line per save ("done <nr>" or "failed <outcome> <error>").
TEST(InvoiceHeadRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of DocumentHeadStore.FourWorkstationsSaveAtOnce";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    for (int i = 0; i < 250; ++i) {
        const HeadSave save = SaveNewHead(DocumentKind::Invoice, QString(), QStringLiteral("0"), Values());
        if (save.outcome == HeadSaveOutcome::Saved)
            std::cout << "done " << save.number.toStdString() << std::endl;
        else
            std::cout << "failed " << static_cast<int>(save.outcome) << " " << save.error.toStdString() << std::endl;
    }
    db::CloseDatabase(0);
}

TEST_F(DocumentHeadStore, FourWorkstationsSaveAtOnce)
{
    fresh.Close();
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("InvoiceHeadRace.Worker"), fresh.file(), start));
    std::set<qint64> numbers;
    int done = 0;
    for (const QString& line : workstations.WaitForLines()) {
        if (line.startsWith(QStringLiteral("done "))) {
            ++done;
            EXPECT_TRUE(numbers.insert(line.mid(5).toLongLong()).second) << "given twice: " << line.toStdString();
        }
    }
    ASSERT_TRUE(fresh.Reopen());
    EXPECT_EQ(done, 1000);
    EXPECT_EQ(fresh.Count(QStringLiteral("Rechnung_Head")), 1000);
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 1000); // no gap
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT RE_BelegNr FROM Einstellungen")), QStringLiteral("1000"));
}

} // namespace
