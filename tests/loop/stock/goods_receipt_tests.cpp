// Goods receipt: listing the outstanding order positions, ticking and the
// entry row, and booking them into a new or an open incoming invoice.
#include "app/base/commands/stock.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_status_store.h"
#include "app/loop/stock/goods_receipt_booking.h"
#include "app/masterdata/stock/goods_receipt_store.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/masterdata/stock/stock_rules.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/user_management_store.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/db/database.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/app/position_request.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/db/seeded_documents.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "tests/loop/shell/rights_elsewhere.h"

#include <iostream>
#include <map>
#include <tuple>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;
namespace receipt = vendrana::loop::receipt;
using platform::Money;

class GoodsReceipt : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        db->Execute(QStringLiteral("UPDATE Einstellungen SET ER_BelegNr = '100'"));
        Supplier(QStringLiteral("L1"), QStringLiteral("Huber"));
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("2.00"),
                {{QStringLiteral("Bestellt"), QStringLiteral("6.00")}, {QStringLiteral("EK"), QStringLiteral("2.00")}});
        Article(QStringLiteral("A2"), QStringLiteral("Mutter"), QStringLiteral("0"),
                {{QStringLiteral("Bestellt"), QStringLiteral("0.00")}, {QStringLiteral("EK"), QStringLiteral("2.00")}});
        OpeningJournalRow();
        // Order 7 as earlier receipts left it: A1 4 of 10 delivered, A2 all 5.
        Order(QStringLiteral("7"), QStringLiteral("L1"), QStringLiteral("teilgeliefert"));
        OrderPosition(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("4"));
        OrderPosition(QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("A2"), QStringLiteral("5"), QStringLiteral("5"));
        Open(CmdGoodsReceipt, GoodsReceiptWindowNo);
    }
    void EnterSupplier(const QString& supplier) { Enter(ReceiptSupplier, supplier, ReceiptDeliveryNote); }
    void Tick(int row)
    {
        scenario::TickListRow(ReceiptList, row, true);
        Run();
    }
    // Books and answers the success message.
    void BookReceipt()
    {
        scenario::Answer(ui::ReplyOK);
        Press(ReceiptBook);
    }
    QString Delivered(const QString& order, const QString& pos)
    {
        return db->Value(QStringLiteral("SELECT Liefermenge FROM Bestellung_Pos WHERE BelegNr = ? AND PosNr = ?"), {order, pos});
    }
    QString OrderStatus(const QString& order)
    {
        return db->Value(QStringLiteral("SELECT Status FROM Bestellung_Head WHERE BelegNr = ?"), {order});
    }
    QString Ordered(const QString& article)
    {
        return db->Value(QStringLiteral("SELECT Bestellt FROM Artikel WHERE Artikelnummer = ?"), {article});
    }
    // A1's stock of 2 as an opening journal row, so that stock and journal
    // agree (every test starts from it).
    void OpeningJournalRow()
    {
        db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                            {QStringLiteral("Datum"), QStringLiteral("01.01.2026")},
                                            {QStringLiteral("Zugang"), QStringLiteral("2.00")},
                                            {QStringLiteral("Buchungstext"), QStringLiteral("Anfang")},
                                            {QStringLiteral("Lagerstand_A"), QStringLiteral("2.00")}});
    }
};

// What another workstation books: the whole open quantity of order 7,
// position 1 (A1, 6 open) into a new incoming invoice.
receipt::ReceiptRequest OtherWorkstationsReceipt()
{
    receipt::ReceiptRequest r;
    r.supplier = QStringLiteral("L1");
    r.date = QStringLiteral("02.03.2026");
    r.userName = QStringLiteral("Chef");
    r.qtyDecimals = 2;
    r.amountDecimals = 2;
    r.windowCounter = documents::ReadNumberCounter(DocumentKind::IncomingInvoice).value;
    receipt::ReceiptLine l;
    l.order = QStringLiteral("7");
    l.posNr = QStringLiteral("1");
    l.article = QStringLiteral("A1");
    l.description = QStringLiteral("Schraube");
    l.outstanding = QStringLiteral("6.00");
    l.delivered = QStringLiteral("6.00");
    l.price = QStringLiteral("2.00");
    l.amount = QStringLiteral("12.00");
    l.vatRate = QStringLiteral("20");
    l.gross = QStringLiteral("14.40");
    l.vatAmount = QStringLiteral("2.40");
    l.unit = QStringLiteral("Stk");
    r.lines.push_back(l);
    return r;
}

// One workstation of the tests below: books OtherWorkstationsReceipt on the
// database named by the environment, from the given start time on; prints
// "done" when it booked, "refused" when the position was delivered already.
TEST(GoodsReceiptRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the goods receipt race tests";
    namespace db = platform::db;
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString role = qEnvironmentVariable("VENDRANA_RECEIPT_ROLE");
    if (role == QStringLiteral("delete") || role == QStringLiteral("remake")) {
        // The purchase order, part delivered, set back to "offen" in the
        // status window and then deleted as the InfoCenter deletes it.
        const documents::StatusChangeResult reopened =
            documents::ChangeStoredStatus(DocumentKind::PurchaseOrder, QStringLiteral("7"), QStringLiteral("offen"), 2);
        if (reopened.outcome != documents::StatusChangeOutcome::Changed) {
            std::cout << "failed reopen" << std::endl;
            db::CloseDatabase(0);
            return;
        }
        documents::DocumentDeleteRequest request;
        request.kind = DocumentKind::PurchaseOrder;
        request.number = QStringLiteral("7");
        request.journalDate = QStringLiteral("15.12.2026");
        request.qtyDecimals = 2;
        const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(request);
        // Made anew under its number: 6 of A2 ordered, as much as 7 had open of A1.
        const bool remade = role != QStringLiteral("remake")
                            || testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = QStringLiteral("L1"),
                                                           .date = QStringLiteral("15.12.2026"), .number = QStringLiteral("7")},
                                                          {{.article = QStringLiteral("A2"), .text = QStringLiteral("Mutter"),
                                                            .quantity = QStringLiteral("6"), .price = QStringLiteral("2.00")}})
                                   == QStringLiteral("7");
        std::cout << (deleted.outcome != documents::DocumentDeleteOutcome::Deleted ? "failed delete"
                      : !remade                                                  ? "failed order"
                                                                                 : "done")
                  << std::endl;
        db::CloseDatabase(0);
        return;
    }
    const receipt::ReceiptResult result = receipt::BookGoodsReceipt(OtherWorkstationsReceipt());
    if (result.outcome == receipt::ReceiptOutcome::Booked)
        std::cout << "done" << std::endl;
    else if (result.outcome == receipt::ReceiptOutcome::PositionChanged)
        std::cout << "refused" << std::endl;
    else
        std::cout << "failed " << result.failedText.toStdString() << " " << result.error.toStdString() << std::endl;
    db::CloseDatabase(0);
}

TEST_F(GoodsReceipt, OpensEmptyWithTheSupplierField)
{
    EXPECT_EQ(scenario::Focused(), ReceiptSupplier);
    EXPECT_FALSE(scenario::Enabled(ReceiptExistingInvoice));
    EXPECT_EQ(scenario::Rows(ReceiptList), 0);
}

TEST_F(GoodsReceipt, ListsOnlyOutstandingPositions)
{
    EnterSupplier(QStringLiteral("l1"));
    EXPECT_EQ(scenario::Text(ReceiptSupplier), QStringLiteral("L1"));
    ASSERT_EQ(scenario::Rows(ReceiptList), 1);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColOutstanding), QStringLiteral("6.00"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("0"));
    EXPECT_TRUE(scenario::Text(ReceiptSupplierLine).startsWith(QStringLiteral("Huber")));
}

TEST_F(GoodsReceipt, TickingProposesTheOutstandingQuantity)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("6.00"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColAmount), QStringLiteral("12.00"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColGross), QStringLiteral("14.40"));
    EXPECT_EQ(scenario::Text(ReceiptSum), QStringLiteral("12.00"));
    Picture(MainWindowNo, QStringLiteral("goods_receipt_ticked"));
    scenario::TickListRow(ReceiptList, 0, false);
    Run();
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("0"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColAmount), QString());
}

TEST_F(GoodsReceipt, BookingMakesANewIncomingInvoice)
{
    EnterSupplier(QStringLiteral("L1"));
    ui::SetControlText(ReceiptDeliveryNote, QStringLiteral("LS-5"));
    Tick(0);
    BookReceipt();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Eingangsrechnung-Nr 101 wurde erfolgreich erstellt!"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("101"));
    const auto head = db->Rows(QStringLiteral("SELECT LiefNr, Status, Lieferschein, Betrag, Inklusive FROM ER_Head WHERE BelegNr = '101'"));
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0][0].second, QStringLiteral("L1"));
    EXPECT_EQ(head[0][1].second, QStringLiteral("offen"));
    EXPECT_EQ(head[0][2].second, QStringLiteral("LS-5"));
    EXPECT_EQ(head[0][3].second, QStringLiteral("12.00"));
    EXPECT_EQ(head[0][4].second, QStringLiteral("14.40"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Menge || '/' || Lager FROM ER_Pos WHERE BelegNr = '101'")),
              QStringLiteral("6.00/6.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("10"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("erledigt"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(Ordered(QStringLiteral("A1")), QStringLiteral("0.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Buchungstext FROM Lager WHERE ArtNr = 'A1' ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("ER 101 (Huber)"));
    EXPECT_FALSE(ui::WindowExists(GoodsReceiptWindowNo));
}

TEST_F(GoodsReceipt, PartDeliveryKeptOpenOrClosed)
{
    const struct {
        int reply;
        QString delivered, status, ordered;
    } cases[] = {{ui::ReplyYes, QStringLiteral("8.00"), QStringLiteral("teilgeliefert"), QStringLiteral("2.00")},
                 {ui::ReplyNo, QStringLiteral("10"), QStringLiteral("erledigt"), QStringLiteral("0.00")}};
    for (const auto& c : cases) {
        db->Execute(QStringLiteral("UPDATE Bestellung_Pos SET Liefermenge = '4' WHERE BelegNr = '7' AND PosNr = '1'"));
        db->Execute(QStringLiteral("UPDATE Bestellung_Head SET Status = 'offen'"));
        db->Execute(QStringLiteral("UPDATE Artikel SET Bestellt = '6.00' WHERE Artikelnummer = 'A1'"));
        if (!ui::WindowExists(GoodsReceiptWindowNo))
            Open(CmdGoodsReceipt, GoodsReceiptWindowNo);
        EnterSupplier(QStringLiteral("L1"));
        scenario::DoubleClickListRow(ReceiptList, 0);
        Run();
        EXPECT_EQ(scenario::Text(ReceiptOrdered), QStringLiteral("6.00"));
        ui::SetControlText(ReceiptDelivered, QStringLiteral("4"));
        scenario::Answer(c.reply);
        Press(ReceiptApply);
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("4.00"));
        EXPECT_NE(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
        BookReceipt();
        EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), c.delivered);
        EXPECT_EQ(OrderStatus(QStringLiteral("7")), c.status);
        EXPECT_EQ(Ordered(QStringLiteral("A1")), c.ordered);
    }
}

// Delivered quantities and line amounts are exact decimals rounded half
// away from zero (2.675 and a VAT of 0.285 are below the half as doubles).
TEST_F(GoodsReceipt, QuantitiesAndAmountsAreExactDecimals)
{
    const struct {
        const char *name, *price, *vat, *typed;
        const char *delivered, *amount, *vatAmount, *gross, *liefermenge, *stock, *ordered;
    } cases[] = {
        {"2.675 delivered", "2.00", "20", "2,675", "2.68", "5.36", "1.07", "6.43", "6.68", "4.68", "3.32"},
        {"half a cent of VAT", "1.50", "19", "1", "1.00", "1.50", "0.29", "1.79", "5.00", "3.00", "5.00"},
        {"0.1 of an article", "0.10", "20", "0.1", "0.10", "0.01", "0.00", "0.01", "4.10", "2.10", "5.90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state the test starts from, the receipt of the case before
        // undone (its invoice, delivery, stock, ordered figure and journal
        // row), with the case's price and VAT on the order.
        db->Execute(QStringLiteral("DELETE FROM ER_Head"));
        db->Execute(QStringLiteral("DELETE FROM ER_Pos"));
        db->Execute(QStringLiteral("DELETE FROM Lager WHERE Buchungstext LIKE 'ER %'"));
        db->Execute(QStringLiteral("UPDATE Bestellung_Pos SET Liefermenge = '4', Preis = ?, Mwst = ? "
                                   "WHERE BelegNr = '7' AND PosNr = '1'"),
                    {QString::fromUtf8(c.price), QString::fromUtf8(c.vat)});
        db->Execute(QStringLiteral("UPDATE Bestellung_Head SET Status = 'teilgeliefert'"));
        db->Execute(QStringLiteral("UPDATE Artikel SET Lagerstand = '2.00', Bestellt = '6.00', EK = ? "
                                   "WHERE Artikelnummer = 'A1'"),
                    {QString::fromUtf8(c.price)});
        if (!ui::WindowExists(GoodsReceiptWindowNo))
            Open(CmdGoodsReceipt, GoodsReceiptWindowNo);
        EnterSupplier(QStringLiteral("L1"));
        scenario::DoubleClickListRow(ReceiptList, 0);
        Run();
        ui::SetControlText(ReceiptDelivered, QString::fromUtf8(c.typed));
        if (RoundedQuantityText(*ParseQuantity(QString::fromUtf8(c.typed)), 2))
            scenario::Answer(ui::ReplyYes); // booked rounded, as the user is told
        scenario::Answer(ui::ReplyYes); // the rest stays on order
        Press(ReceiptApply);
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QString::fromUtf8(c.delivered));
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColAmount), QString::fromUtf8(c.amount));
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColVatAmount), QString::fromUtf8(c.vatAmount));
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColGross), QString::fromUtf8(c.gross));
        BookReceipt();
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Menge || '/' || Mwst_Betrag || '/' || Brutto FROM ER_Pos")),
                  QString::fromUtf8(c.delivered) + QLatin1Char('/') + QString::fromUtf8(c.vatAmount) + QLatin1Char('/')
                      + QString::fromUtf8(c.gross));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Inklusive FROM ER_Head")), QString::fromUtf8(c.gross));
        EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QString::fromUtf8(c.liefermenge));
        EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("teilgeliefert"));
        EXPECT_EQ(Stock(QStringLiteral("A1")), QString::fromUtf8(c.stock));
        EXPECT_EQ(Ordered(QStringLiteral("A1")), QString::fromUtf8(c.ordered));
    }
}

// A purchase order priced 1.50 while an amount takes no decimals (the
// options changed since it was ordered): the row is priced and its amounts
// computed by the one rule of a position's amounts, as the desk and every
// conversion compute them, the price rounded to the decimals set first; the
// incoming invoice stores what the row showed.
TEST_F(GoodsReceipt, ARowIsPricedByThePositionRuleWithTheAmountDecimalsSet)
{
    db->Execute(QStringLiteral("UPDATE Bestellung_Pos SET Preis = '1.50' WHERE BelegNr = '7' AND PosNr = '1'"));
    const int amountDecimals = Settings.AmountDecimals;
    Settings.AmountDecimals = 0;
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    const QStringList shown{scenario::Cell(ReceiptList, 0, ReceiptColPrice), scenario::Cell(ReceiptList, 0, ReceiptColAmount),
                            scenario::Cell(ReceiptList, 0, ReceiptColVatAmount), scenario::Cell(ReceiptList, 0, ReceiptColGross)};
    BookReceipt();
    Settings.AmountDecimals = amountDecimals;
    EXPECT_EQ(shown.join(QLatin1Char('/')), QStringLiteral("2/12/2/14"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Preis || '/' || Gesamt || '/' || Mwst_Betrag || '/' || Brutto FROM ER_Pos")),
              QStringLiteral("2/12/2/14"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Betrag || '/' || Inklusive FROM ER_Head")), QStringLiteral("12/14"));
}

TEST_F(GoodsReceipt, SetComponentsFollowAndAreNumberedUnderTheirMain)
{
    // Order 8: the set S1 twice, its components A1 (2 per set) and A2 (1)
    // following it as 1.1 and 1.2.
    Article(QStringLiteral("S1"), QStringLiteral("Set"), QStringLiteral("0"));
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("S1")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                              {QStringLiteral("Menge"), QStringLiteral("2")}});
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("S1")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("A2")},
                                              {QStringLiteral("Menge"), QStringLiteral("1")}});
    ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = QStringLiteral("L1"),
                                          .date = QStringLiteral("01.03.2026"), .number = QStringLiteral("8")},
                                         {{.article = QStringLiteral("S1"), .text = QStringLiteral("Set"),
                                           .quantity = QStringLiteral("2"), .price = QStringLiteral("5")}}),
              QStringLiteral("8"));
    ASSERT_EQ(db->Value(QStringLiteral("SELECT group_concat(PosNr || ':' || ArtNr || ':' || Menge, ' ') FROM Bestellung_Pos "
                                       "WHERE BelegNr = '8'")),
              QStringLiteral("1:S1:2.00 1.1:A1:4.00 1.2:A2:2.00"));
    Enter(ReceiptOrder, QStringLiteral("8"), ReceiptDeliveryNote);
    ASSERT_EQ(scenario::Rows(ReceiptList), 3);
    Tick(0);
    for (int row = 1; row < 3; ++row)
        EXPECT_NE(ui::ListRowState(ReceiptList, row) & ui::RowTicked, 0) << row;
    scenario::Answer(ui::ReplyNo); // the set's purchase price stays as it is
    BookReceipt();
    EXPECT_EQ(db->Rows(QStringLiteral("SELECT PosNr FROM ER_Pos ORDER BY rowid")).size(), 3u);
    QStringList numbers;
    for (const auto& row : db->Rows(QStringLiteral("SELECT PosNr, ArtNr FROM ER_Pos ORDER BY rowid")))
        numbers << row[0].second + QLatin1Char(':') + row[1].second;
    EXPECT_EQ(numbers, QStringList({"1:S1", "1.1:A1", "1.2:A2"}));
}

TEST_F(GoodsReceipt, AddedToAnOpenIncomingInvoiceAfterItsPositions)
{
    db->Insert(QStringLiteral("ER_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("55")},
                                          {QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                          {QStringLiteral("Status"), QStringLiteral("offen")},
                                          {QStringLiteral("Lieferschein"), QStringLiteral("alt")}});
    for (const char* pos : {"1", "2", "3", "3.1"})
        db->Insert(QStringLiteral("ER_Pos"), testsupport::WithPositionAmounts({{QStringLiteral("BelegNr"), QStringLiteral("55")},
                                                                              {QStringLiteral("PosNr"), QString::fromLatin1(pos)},
                                                                              {QStringLiteral("Menge"), QStringLiteral("1")},
                                                                              {QStringLiteral("Preis"), QStringLiteral("1.00")},
                                                                              {QStringLiteral("Mwst"), QStringLiteral("20")}}));
    EnterSupplier(QStringLiteral("L1"));
    ASSERT_EQ(ui::ComboEntryCount(ReceiptExistingInvoice), 1);
    scenario::Click(ReceiptAppend);
    Run();
    EXPECT_TRUE(scenario::Enabled(ReceiptExistingInvoice));
    ui::SetControlState(ReceiptExistingInvoice, 0);
    Tick(0);
    BookReceipt();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wareneingang wurde Beleg-Nr. 55 hinzugefügt!"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT PosNr FROM ER_Pos WHERE BelegNr = '55' ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("4"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Lieferschein FROM ER_Head WHERE BelegNr = '55'")), QStringLiteral("alt"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Betrag FROM ER_Head WHERE BelegNr = '55'")), QStringLiteral("16.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("100"));
}

// "Add to an existing incoming invoice" ticked with none chosen (the
// supplier has no open one): the receipt is not thrown away, the user is
// asked for the invoice and the ticked rows stay.
TEST_F(GoodsReceipt, AppendingWithoutAnInvoiceAsksForOne)
{
    EnterSupplier(QStringLiteral("L1"));
    ASSERT_EQ(ui::ComboEntryCount(ReceiptExistingInvoice), 0);
    scenario::Click(ReceiptAppend);
    Run();
    Tick(0);
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Bitte eine offene Eingangsrechnung wählen!"));
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_NE(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("4"));
}

// The other workstation settles incoming invoice 55 (its status becomes
// "erledigt", as the document window's status change writes it).
TEST(IncomingInvoiceSettling, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the goods receipt tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const documents::StatusChangeResult changed = documents::ChangeStoredStatus(
        DocumentKind::IncomingInvoice, QStringLiteral("55"), DocumentStatusText(DocumentStatus::Done), 2);
    std::cout << (changed.outcome == documents::StatusChangeOutcome::Changed ? "done" : "failed status") << std::endl;
    platform::db::CloseDatabase(0);
}

// Invoice 55 was open when the window listed it and settled since at
// another workstation: nothing is appended to it, the choice is read again
// (55 is gone from it), and the ticked rows stay for another booking.
TEST_F(GoodsReceipt, AnInvoiceSettledMeanwhileIsNotAppendedTo)
{
    // Invoice 55 of L1 holds a service of 1.00.
    ASSERT_EQ(testsupport::StoreDocument({.kind = DocumentKind::IncomingInvoice, .partner = QStringLiteral("L1"),
                                          .date = QStringLiteral("01.03.2026"), .number = QStringLiteral("55")},
                                         {{.article = QStringLiteral("Z0"), .text = QStringLiteral("Fracht"),
                                           .price = QStringLiteral("1"), .vat = QStringLiteral("0")}}),
              QStringLiteral("55"));
    EnterSupplier(QStringLiteral("L1"));
    scenario::Click(ReceiptAppend);
    Run();
    ui::SetControlState(ReceiptExistingInvoice, 0);
    Tick(0);
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("IncomingInvoiceSettling.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Eingangsrechnung 55 ist nicht mehr offen")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 1) << "55's own position only";
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Betrag FROM ER_Head WHERE BelegNr = '55'")), QStringLiteral("1.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("4"));
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_EQ(ui::ComboEntryCount(ReceiptExistingInvoice), 0);
    EXPECT_EQ(scenario::State(ReceiptAppend), 0);
    EXPECT_NE(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    // Booked again, into a new incoming invoice (55, typed below the
    // counter 100, left it where it stood).
    BookReceipt();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Eingangsrechnung-Nr 101 wurde erfolgreich erstellt!"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("8.00"));
}

// The entry row: a double click on an unticked row proposes what is
// outstanding; a price that is no number or below 0 is refused as in the
// documents and the article window, a typed one is kept in the program's
// number form in the invoice and in the article.
TEST_F(GoodsReceipt, TheEntryRowProposesTheOutstandingQuantityAndKeepsPricesAsNumbers)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    EXPECT_EQ(scenario::Text(ReceiptDelivered), QStringLiteral("6.00"));
    ui::SetControlText(ReceiptPrice, QStringLiteral("abc"));
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptApply);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Im Feld \"Einkaufspreis\" steht keine gültige Zahl: \"abc\"")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("2.00"));
    // A purchase price below 0 neither: it may become the article's.
    ui::SetControlText(ReceiptPrice, QStringLiteral("-2"));
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptApply);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Im Feld \"Einkaufspreis\" ist \"-2\" nicht zulässig: "
                                                           "der Betrag darf nicht negativ sein."));
    EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("2.00"));
    EXPECT_EQ(scenario::Focused(), ReceiptPrice);
    ui::SetControlText(ReceiptPrice, QStringLiteral("11"));
    Press(ReceiptApply);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("11.00"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("6.00"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColAmount), QStringLiteral("66.00"));
    scenario::Answer(ui::ReplyYes); // the article's purchase price too
    BookReceipt();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Preis FROM ER_Pos")), QStringLiteral("11.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("11.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("8.00"));
}

// Every column the entry row types, tried with the bad inputs every road is
// tried with: the row takes what the column's statement takes (rounded only
// after "Ja"), nothing it refuses, and nothing other than read without a
// word (a price below 0, which may become the article's purchase price, and
// a quantity below 0 are refused by the statements they are read by); a
// refusal leaves the row as it was.
TEST_F(GoodsReceipt, TheEntryRowHoldsToItsColumnsStatements)
{
    testsupport::ExpectDrivenHere(ColumnRoad::GoodsReceipt);
    Settings.QtyDecimals = 2;
    Settings.AmountDecimals = 2;
    const std::map<QString, std::pair<int, int>> fields = {
        {QStringLiteral("Menge"), {ReceiptDelivered, ReceiptColDelivered}},
        {QStringLiteral("Liefermenge"), {ReceiptDelivered, ReceiptColDelivered}},
        {QStringLiteral("Preis"), {ReceiptPrice, ReceiptColPrice}},
        {QStringLiteral("EK"), {ReceiptPrice, ReceiptColPrice}},
        {QStringLiteral("Rabatt"), {ReceiptDiscount1, ReceiptColDiscount1}},
        {QStringLiteral("Rabatt2"), {ReceiptDiscount2, ReceiptColDiscount2}}};
    const QStringList inputs = {QStringLiteral("150"), QStringLiteral("-5"),  QStringLiteral("1.234"),
                                QStringLiteral("0,001"), QStringLiteral("-0"), QString(),
                                QStringLiteral("abc"), QStringLiteral("999999999999"), QStringLiteral("1.234,56")};
    EnterSupplier(QStringLiteral("L1"));
    int tried = 0;
    for (const FieldRule& rule : FieldRules()) {
        if (!rule.WrittenBy(ColumnRoad::GoodsReceipt))
            continue;
        const QString column = QString::fromLatin1(rule.column);
        ASSERT_TRUE(fields.count(column)) << rule.column;
        const auto [field, cell] = fields.at(column);
        for (const QString& typed : inputs) {
            SCOPED_TRACE((QString::fromLatin1(rule.table) + QLatin1Char('.') + column + QStringLiteral(" \"") + typed
                          + QStringLiteral("\""))
                             .toStdString());
            // The row as listed, its entry row filled from it.
            scenario::TickListRow(ReceiptList, 0, false);
            Run();
            scenario::DoubleClickListRow(ReceiptList, 0);
            Run();
            const QString before = scenario::Cell(ReceiptList, 0, cell);
            scenario::ClearDialogs();
            for (int i = 0; i < 4; ++i)
                scenario::AnswerAny(ui::ReplyYes);
            ui::SetControlText(field, typed);
            Press(ReceiptApply);
            ui::test::ClearAnswers();
            ++tried;
            const bool taken = (ui::ListRowState(ReceiptList, 0) & ui::RowTicked) != 0;
            const QString after = scenario::Cell(ReceiptList, 0, cell);
            const FieldReading expected = ReadTypedField(typed, rule, FieldDecimals{2, 2});
            if (expected.outcome == FieldReading::Outcome::Refused) {
                EXPECT_FALSE(taken);
                EXPECT_EQ(after, before);
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "refused without a word";
                continue;
            }
            if (!taken || Money::ReadStored(after) != expected.value) {
                // Refused by the statement the row is read by.
                EXPECT_FALSE(taken) << "taken as " << after.toStdString();
                EXPECT_EQ(after, before) << "changed other than read";
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "left without a word";
                continue;
            }
            EXPECT_FALSE(after.startsWith(QLatin1Char('-')) && expected.value.IsZero()) << after.toStdString();
            if (expected.outcome == FieldReading::Outcome::Rounded) {
                EXPECT_TRUE(scenario::MessageTexts().join(QLatin1Char('|')).contains(QStringLiteral("gerundet")))
                    << "rounded without a word";
            }
        }
    }
    EXPECT_GT(tried, 0);
}

// A price with more decimals than the settings keep is asked to be rounded
// naming what was typed, as at the desk and in the article window: the
// decimal comma is not turned into a point that reads as a thousands point.
TEST_F(GoodsReceipt, APriceWithMoreDecimalsIsAskedAsTyped)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    for (const char* typed : {"0,001", "1,234"}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        ui::SetControlText(ReceiptPrice, QString::fromLatin1(typed));
        scenario::Answer(ui::ReplyNo);
        Press(ReceiptApply);
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Der Wert ") + QString::fromLatin1(typed)
                                                            + QStringLiteral(" im Feld \"Einkaufspreis\" hat mehr "
                                                                             "Nachkommastellen als eingestellt (2)")))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(scenario::Text(ReceiptPrice), QString::fromLatin1(typed));
        EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("2.00"));
    }
    ui::SetControlText(ReceiptPrice, QStringLiteral("1.234,5"));
    Press(ReceiptApply);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("1234.50"));
}

// A discount outside 0 .. 100 % is refused as at the desk: the row keeps
// what it had and the field what was typed, so that no position and no
// incoming invoice comes out negative.
TEST_F(GoodsReceipt, ADiscountOutsideZeroToHundredIsRefused)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    for (const auto& [field, typed, name] : {std::tuple{ReceiptDiscount1, "150", "Rab1"},
                                             std::tuple{ReceiptDiscount2, "-10", "Rab2"}}) {
        SCOPED_TRACE(name);
        scenario::ClearDialogs();
        ui::SetControlText(field, QString::fromLatin1(typed));
        scenario::Answer(ui::ReplyOK);
        Press(ReceiptApply);
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Im Feld \"") + QString::fromLatin1(name) + QStringLiteral("\" ist \"")
                              + QString::fromLatin1(typed) + QStringLiteral("\" nicht zulässig: erlaubt sind 0 bis 100 %.")});
        EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDiscount1), QString());
        EXPECT_EQ(scenario::Text(field), QString::fromLatin1(typed));
        EXPECT_EQ(scenario::Focused(), field);
        ui::SetControlText(field, QString());
    }
    ui::SetControlText(ReceiptDiscount1, QStringLiteral("10"));
    Press(ReceiptApply);
    BookReceipt();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Rabatt FROM ER_Pos")), QStringLiteral("10.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Gesamt FROM ER_Pos")), QStringLiteral("10.80"));
}

// Typed as a user types (the field focused) and OK clicked: the refusal is
// said once, not once for the field and again for OK.
TEST_F(GoodsReceipt, ARefusedDiscountTypedIsSaidOnce)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    for (const auto& [field, typed, name] : {std::tuple{ReceiptDiscount1, "150", "Rab1"},
                                             std::tuple{ReceiptDiscount1, "-10", "Rab1"}}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Type(field, QString::fromLatin1(typed));
        Run();
        scenario::Click(ReceiptApply);
        Run();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Im Feld \"") + QString::fromLatin1(name) + QStringLiteral("\" ist \"")
                              + QString::fromLatin1(typed) + QStringLiteral("\" nicht zulässig: erlaubt sind 0 bis 100 %.")});
        EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDiscount1), QString());
        EXPECT_EQ(scenario::Text(field), QString::fromLatin1(typed));
        (void)scenario::DropLeftovers();
    }
}

// A price typed with a decimal comma is read as typed, as at the desk and in
// the article window: leaving the field does not turn "0,001" into "0.001"
// (which the reader would take for a thousands point and refuse, naming
// what the user never typed). More decimals than kept are asked, naming
// the typed text; "Nein" keeps the entry.
TEST_F(GoodsReceipt, APriceWithADecimalCommaIsReadAsTyped)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    // The panel's amount is the one the row would book: of the price as its
    // question says it is booked (6 x 0.00, 6 x 1.23).
    for (const auto& [typed, amount] : {std::pair{"0,001", "0.00"}, std::pair{"1,234", "7.38"}}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        scenario::Type(ReceiptPrice, QString::fromLatin1(typed));
        ui::FocusControl(ReceiptDiscount1); // the field is left
        Run();
        EXPECT_EQ(scenario::Text(ReceiptPrice), QString::fromLatin1(typed));
        EXPECT_EQ(scenario::Text(ReceiptAmount), QString::fromLatin1(amount));
        scenario::AnswerAny(ui::ReplyNo);
        scenario::Click(ReceiptApply);
        Run();
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::MessageTexts().first().contains(QString::fromLatin1(typed)))
            << scenario::MessageTexts().first().toStdString();
        EXPECT_FALSE(scenario::MessageTexts().first().contains(QStringLiteral("nicht eindeutig")));
        EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
        (void)scenario::DropLeftovers();
    }
    // "2,5" is 2.50, shown so once the field is left.
    scenario::ClearDialogs();
    scenario::Type(ReceiptPrice, QStringLiteral("2,5"));
    ui::FocusControl(ReceiptDiscount1);
    Run();
    EXPECT_EQ(scenario::Text(ReceiptPrice), QStringLiteral("2.50"));
    Press(ReceiptApply);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColPrice), QStringLiteral("2.50"));
}

// Both questions of a receipt go on with either answer: the rest kept on
// order or not, the article's purchase price updated or not. Esc (Cancel)
// leaves the row as it was, and books nothing.
TEST_F(GoodsReceipt, EscAtItsQuestionsChangesNothing)
{
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    ui::SetControlText(ReceiptDelivered, QStringLiteral("4"));
    ui::SetControlText(ReceiptPrice, QStringLiteral("2.50"));
    scenario::Answer(ui::ReplyCancel); // what Esc answers
    Press(ReceiptApply);
    ASSERT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Position nicht komplett geliefert\n\rWollen Sie die Restmenge in Rückstand behalten?")});
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
    EXPECT_EQ(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColDelivered), QStringLiteral("0"));
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColBackorder), QString());
    EXPECT_EQ(scenario::Text(ReceiptDelivered), QStringLiteral("4"));
    EXPECT_EQ(scenario::Focused(), ReceiptDelivered);

    scenario::Answer(ui::ReplyYes);
    Press(ReceiptApply);
    EXPECT_NE(ui::ListRowState(ReceiptList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColBackorder), QStringLiteral("2.00"));

    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyCancel);
    Press(ReceiptBook);
    ASSERT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Einkaufspreis für Artikelnummer A1 in Stammdaten aktualisieren?")});
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel);
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("100"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("4"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));

    // No books the receipt and keeps the article's price.
    scenario::Answer(ui::ReplyNo);
    BookReceipt();
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("2.00"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("teilgeliefert"));
}

TEST_F(GoodsReceipt, ATakenNumberStopsTheBooking)
{
    db->Insert(QStringLiteral("ER_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("101")},
                                          {QStringLiteral("LiefNr"), QStringLiteral("X")},
                                          {QStringLiteral("Status"), QStringLiteral("erledigt")}});
    // An older program stored the head without raising the counter.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET ER_BelegNr = '100'"));
    testsupport::AllowInvariantBreak(QStringLiteral("number counter"), QStringLiteral("an older program left the counter below a stored number"));
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    BookReceipt();
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("101"))) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("100"));
    EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 0);
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("4"));
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
}

TEST_F(GoodsReceipt, ManualNumberingAsksAndKeepsTheCounter)
{
    db->Execute(QStringLiteral("UPDATE Einstellungen SET ER_BelegNr = 'Inaktiv'"));
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    scenario::CancelText(); // cancelled: nothing booked
    Press(ReceiptBook);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));

    scenario::AnswerText(QStringLiteral("E-77"));
    BookReceipt();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT BelegNr FROM ER_Head")), QStringLiteral("E-77"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("Inaktiv"));
}

TEST_F(GoodsReceipt, ABookingThatFailsMidwayLeavesNothing)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    db->Execute(QStringLiteral("CREATE TRIGGER fail_journal BEFORE INSERT ON Lager BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    BookReceipt();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Lagerbewegungs-Journal")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("100"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("4"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("teilgeliefert")) << "as it was";
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
}

TEST_F(GoodsReceipt, TheDeliveryChargeRowIsACostPosition)
{
    // The supplier's delivery charge: a position without an article.
    OrderPosition(QStringLiteral("7"), QStringLiteral("9999"), QString(), QStringLiteral("1"), QStringLiteral("0"),
                  QStringLiteral("5.00"));
    EnterSupplier(QStringLiteral("L1"));
    ASSERT_EQ(scenario::Rows(ReceiptList), 2);
    Press(ReceiptTickAll);
    BookReceipt(); // no price question: A1's price is its purchase price, the charge has none to keep
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Eingangsrechnung-Nr 101 wurde erfolgreich erstellt!"));
    EXPECT_EQ(scenario::MessageTexts().filter(QStringLiteral("Einkaufspreis")), QStringList());
    EXPECT_EQ(db->Value(QStringLiteral("SELECT PosNr || ':' || ArtNr || ':' || Menge || ':' || Gesamt FROM ER_Pos "
                                       "WHERE BelegNr = '101' AND ArtNr = ''")),
              QStringLiteral("2::1.00:5.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Betrag FROM ER_Head WHERE BelegNr = '101'")), QStringLiteral("17.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("9999")), QStringLiteral("1"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("erledigt"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Lager WHERE ArtNr = ''")), QStringLiteral("0"));
}

// Order 7 has 10 of A1 ordered and 4 delivered; the receipt of the other 6
// makes incoming invoice 101, and the order counts all 10 as delivered.
// Nothing names the order position an invoice position came from, so
// deleting the invoice, or its position, would take the 6 out of stock while
// the order goes on counting them: both are refused with the reason, and
// stock, order and invoice stay as they are.
TEST_F(GoodsReceipt, TheInvoiceOfAReceiptIsNotDeletedBehindItsOrder)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    BookReceipt();
    ASSERT_EQ(scenario::LastMessage().text, QStringLiteral("Eingangsrechnung-Nr 101 wurde erfolgreich erstellt!"));
    ASSERT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));

    const auto& order = CanonicalKindOrder();
    const int tab = 1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::IncomingInvoice) - order.begin());
    scenario::ChooseTab(820, tab);
    Run();
    const int list = KindInfo(DocumentKind::IncomingInvoice).infoCenterList;
    const int row = static_cast<int>(scenario::Column(list, 1).indexOf(QStringLiteral("101")));
    ASSERT_GE(row, 0);
    scenario::ClickListRow(list, row);
    Run();
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyYes);
    Press(workspace::BtnDelete);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Die Eingangsrechnung 101 kann nicht gelöscht werden: ihre Position 1 wurde im "
                                         "Wareneingang zu einer Bestellung gebucht, und die Bestellung zählt diese Ware "
                                         "als geliefert.\n\rEine Rücksendung an den Lieferanten erfassen Sie als neue "
                                         "Position mit negativer Menge.")});
    // The deletion itself refuses as well, whatever road reaches it.
    const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(
        {DocumentKind::IncomingInvoice, QStringLiteral("101"), QStringLiteral("03.03.2026"), 2, 2});
    EXPECT_EQ(deleted.outcome, documents::DocumentDeleteOutcome::ReceivedAgainstOrders);
    EXPECT_EQ(deleted.receivedPositions, QStringList{QStringLiteral("1")});
    documents::PositionDeleteRequest position;
    position.kind = DocumentKind::IncomingInvoice;
    position.number = QStringLiteral("101");
    position.posNr = QStringLiteral("1");
    position.journalDate = QStringLiteral("03.03.2026");
    position.qtyDecimals = 2;
    EXPECT_EQ(documents::DeletePosition(position).outcome, documents::PositionDeleteOutcome::ReceivedAgainstOrder);
    // Its quantity is kept too; its price may follow the supplier's invoice.
    documents::PositionSaveRequest change = testsupport::PositionRequest(
        {.kind = DocumentKind::IncomingInvoice, .number = QStringLiteral("101"), .article = QStringLiteral("A1"),
         .text = QStringLiteral("Schraube"), .quantity = QStringLiteral("4"), .price = QStringLiteral("2.00"),
         .journalDate = QStringLiteral("03.03.2026"), .qtyDecimals = 2});
    change.loaded = documents::LoadedPosition{QStringLiteral("1"), QStringLiteral("6.00"), QString(), QString()};
    const documents::PositionSaveResult refused = documents::SavePosition(change);
    EXPECT_EQ(refused.outcome, documents::PositionSaveOutcome::FiguresRefused);
    EXPECT_TRUE(refused.error.startsWith(QStringLiteral("Artikel und Menge der Position 1 können nicht geändert werden")))
        << refused.error.toStdString();
    change.entry.Menge = QStringLiteral("6");
    change.entry.Preis = QStringLiteral("2.10");
    EXPECT_EQ(documents::SavePosition(change).outcome, documents::PositionSaveOutcome::Saved);

    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 1);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 1);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("10"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("erledigt"));
}

TEST_F(GoodsReceipt, OverDeliveryLowersOrderedByWhatWasOpenOnly)
{
    // Bestellt 8: 6 open on order 7 and 2 on order 8.
    db->Execute(QStringLiteral("UPDATE Artikel SET Bestellt = '8.00' WHERE Artikelnummer = 'A1'"));
    Order(QStringLiteral("8"), QStringLiteral("L1"));
    OrderPosition(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("0"));
    Enter(ReceiptOrder, QStringLiteral("7"), ReceiptDeliveryNote);
    ASSERT_EQ(scenario::Rows(ReceiptList), 1);
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    ui::SetControlText(ReceiptDelivered, QStringLiteral("8"));
    Press(ReceiptApply);
    BookReceipt();
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("10.00"));
    EXPECT_EQ(Ordered(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("10"));
    EXPECT_EQ(OrderStatus(QStringLiteral("7")), QStringLiteral("erledigt"));
    EXPECT_EQ(OrderStatus(QStringLiteral("8")), QStringLiteral("offen"));
}

TEST(GoodsReceiptRules, OrderedFallsByTheOpenQuantityAtMost)
{
    const struct {
        const char *delivered, *outstanding;
        bool closes;
        const char* decrease;
    } cases[] = {{"4", "6", false, "4"}, {"4", "6", true, "6"},     {"8", "6", true, "6"},  {"8", "6", false, "6"},
                 {"6", "6", true, "6"},  {"3", "0", true, "0"},     {"0.1", "0.3", false, "0.1"},
                 {"0.3", "-0.1", true, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(receipt::OrderedDecrease(ReadFigure(QString::fromUtf8(c.delivered)),
                                           ReadFigure(QString::fromUtf8(c.outstanding)), c.closes),
                  ReadFigure(QString::fromUtf8(c.decrease)))
            << c.delivered << "/" << c.outstanding << "/" << c.closes;
}

TEST_F(GoodsReceipt, APositionBookedMeanwhileAtAnotherWorkstationIsRefused)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    // Another workstation books the same position while the list is shown.
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("GoodsReceiptRace.Worker"), db->file()));
    EXPECT_EQ(other.WaitForDone(), 1);
    BookReceipt();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Position 1 der Bestellung 7 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geliefert oder als erledigt gesetzt (offen: 0.00)!")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_EQ(scenario::Rows(ReceiptList), 0); // nothing is open any more
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("101"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(Ordered(QStringLiteral("A1")), QStringLiteral("0.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("10"));
}

// A position another workstation delivered while it was ticked is refused
// before the question about its purchase price: the user is not asked about
// a price that would not be booked.
TEST_F(GoodsReceipt, APositionDeliveredMeanwhileIsRefusedBeforeThePriceIsAsked)
{
    db->Execute(QStringLiteral("UPDATE Artikel SET EK = '3.00' WHERE Artikelnummer = 'A1'"));
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("GoodsReceiptRace.Worker"), db->file()));
    EXPECT_EQ(other.WaitForDone(), 1);
    scenario::ClearDialogs();
    BookReceipt();
    ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(scenario::MessageTexts().first().startsWith(QStringLiteral("Position 1 der Bestellung 7 wurde inzwischen")))
        << scenario::MessageTexts().first().toStdString();
    EXPECT_EQ(scenario::Rows(ReceiptList), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("3.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
}

// A1 was ordered before it had a place; another workstation gives it its
// first place while the receipt is open. The position without a place is
// received on that place, so that the places still hold the whole stock.
TEST_F(GoodsReceipt, APositionWithoutAPlaceIsReceivedOnTheArticlesPlace)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockPlaceGivenElsewhere.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_ARTICLE"), QStringLiteral("A1")}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("R1")), QStringLiteral("3.00"));
    BookReceipt();
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("R1")), QStringLiteral("9.00"));
}

// Another workstation starts the stock keeping of A3 by importing its
// minimum; prints "done".
TEST(StockKeepingStartedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the stock keeping start test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const transfer::ImportResult imported = transfer::ImportRecords(
        0, QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer"), QStringLiteral("Mindestbestand")},
        transfer::ImportRows({{QStringLiteral("A3"), QStringLiteral("0")}}), DataRights::Every());
    std::cout << (imported.ok ? "done" : "failed " + imported.error.toStdString()) << std::endl;
    platform::db::CloseDatabase(0);
}

// A3 kept no stock when an invoice of 4, a purchase order of 5 and a
// customer order of 3 named it:
// nothing moved. Another workstation starts its stock keeping; then the
// purchase order's receipt takes nothing off the ordered figure it never
// raised, deleting the invoice brings back nothing it never took, and the
// order's delivery note releases no reservation.
TEST_F(GoodsReceipt, StockKeepingStartedAfterDocumentsNamedTheArticleBooksOnlyWhatMoves)
{
    Article(QStringLiteral("A3"), QStringLiteral("Dienstleistung"), QString(),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}, {QStringLiteral("EK"), QStringLiteral("2.00")}});
    const QString invoice = testsupport::StoreDocument(
        {.kind = DocumentKind::Invoice, .partner = QStringLiteral("K1"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A3"), .text = QStringLiteral("Dienst"), .quantity = QStringLiteral("4"),
          .price = QStringLiteral("3")}});
    const QString order = testsupport::StoreDocument(
        {.kind = DocumentKind::PurchaseOrder, .partner = QStringLiteral("L1"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A3"), .text = QStringLiteral("Dienst"), .quantity = QStringLiteral("5"),
          .price = QStringLiteral("2")}});
    const QString customerOrder = testsupport::StoreDocument(
        {.kind = DocumentKind::Order, .partner = QStringLiteral("K1"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A3"), .text = QStringLiteral("Dienst"), .quantity = QStringLiteral("3"),
          .price = QStringLiteral("3")}});
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_FALSE(order.isEmpty());
    ASSERT_FALSE(customerOrder.isEmpty());
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockKeepingStartedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(db->Value(QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = 'A3'")), QStringLiteral("0"));

    Enter(ReceiptOrder, order, ReceiptDeliveryNote);
    ASSERT_EQ(scenario::Rows(ReceiptList), 1);
    Tick(0);
    BookReceipt();
    EXPECT_EQ(Stock(QStringLiteral("A3")), QStringLiteral("5.00"));
    EXPECT_EQ(ReadFigure(Ordered(QStringLiteral("A3"))), Money());

    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = invoice;
    request.journalDate = QStringLiteral("15.12.2026");
    request.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(request).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Stock(QStringLiteral("A3")), QStringLiteral("5.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A3")), QStringLiteral("5.00"));

    // The customer order's delivery note issues its 3 and takes back no
    // reservation the order never made.
    documents::FollowUpRequest delivery;
    delivery.source = DocumentKind::Order;
    delivery.sourceNumbers = {customerOrder};
    delivery.headNumber = customerOrder;
    delivery.date = QStringLiteral("15.12.2026");
    delivery.qtyDecimals = 2;
    ASSERT_EQ(documents::CreateFollowUpDocument(delivery).outcome, documents::FollowUpOutcome::Created);
    EXPECT_EQ(Stock(QStringLiteral("A3")), QStringLiteral("2.00"));
    EXPECT_TRUE(ReadFigure(db->Value(QStringLiteral("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A3'"))).IsZero());
}

// The purchase order is deleted at another workstation while its position
// is ticked: the refusal says it was deleted, not delivered.
TEST_F(GoodsReceipt, APurchaseOrderDeletedMeanwhileIsSaidDeleted)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("GoodsReceiptRace.Worker"), db->file(), 0,
                              {{QStringLiteral("VENDRANA_RECEIPT_ROLE"), QStringLiteral("delete")}}));
    EXPECT_EQ(other.WaitForDone(), 1);
    BookReceipt();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Bestellung 7 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht!\n\rDer "
                             "Wareneingang wurde nicht verbucht. Bitte die Positionen neu markieren."));
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_EQ(scenario::Rows(ReceiptList), 0);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
}

// The purchase order is deleted at another workstation while its position
// is ticked and made anew under its number, with another article and as
// much open as the window lists: the booking finds another order (by its
// head's identity, and by the article where the window knew no identity)
// and books nothing.
TEST_F(GoodsReceipt, APurchaseOrderMadeAnewUnderItsNumberIsNotBookedAgainst)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("GoodsReceiptRace.Worker"), db->file(), 0,
                              {{QStringLiteral("VENDRANA_RECEIPT_ROLE"), QStringLiteral("remake")}}));
    EXPECT_EQ(other.WaitForDone(), 1);
    ASSERT_EQ(db->Value(QStringLiteral("SELECT ArtNr FROM Bestellung_Pos WHERE BelegNr = '7'")), QStringLiteral("A2"));
    BookReceipt();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Bestellung 7 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht!\n\rDer "
                             "Wareneingang wurde nicht verbucht. Bitte die Positionen neu markieren."));
    // The list shows the new order's position.
    ASSERT_EQ(scenario::Rows(ReceiptList), 1);
    EXPECT_EQ(scenario::Cell(ReceiptList, 0, ReceiptColArticle), QStringLiteral("A2"));
    // A booking that knows no identity meets the other article.
    const receipt::ReceiptResult unknown = receipt::BookGoodsReceipt(OtherWorkstationsReceipt());
    EXPECT_EQ(unknown.outcome, receipt::ReceiptOutcome::PositionChanged);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_EQ(Stock(QStringLiteral("A2")), QStringLiteral("0"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COALESCE(Liefermenge, '') FROM Bestellung_Pos WHERE BelegNr = '7'")),
              QString());
    EXPECT_EQ(Ordered(QStringLiteral("A2")), QStringLiteral("6.00"));
}

// The article of a ticked row is deleted at a workstation of an older
// release (this one refuses the delete of an article that positions name;
// its ordered figure was corrected to 0 by hand, so that the delete allows it):
// before the booking, where no price is asked for an article that is gone,
// or while the question about its purchase price is open, where the booking
// finds it gone under its lock. Either way the receipt says plainly that the
// article is gone and books nothing; the window stays with its rows.
TEST_F(GoodsReceipt, AnArticleDeletedMeanwhileIsSaidGoneAndNothingIsBooked)
{
    testsupport::AllowInvariantBreak(QStringLiteral("Bestellt"),
                                     QStringLiteral("the ordered figure was corrected by hand before the delete"));
    const struct {
        const char* article;
        const char* purchasePrice; // the line's price is 2.00: another one is asked about
        bool duringQuestion;
    } cases[] = {{"G1", "2.00", false}, {"G2", "1.50", true}};
    int order = 8;
    for (const auto& c : cases) {
        const QString article = QString::fromLatin1(c.article);
        SCOPED_TRACE(c.article);
        Article(article, QStringLiteral("Gone"), QStringLiteral("0"),
                {{QStringLiteral("Bestellt"), QStringLiteral("0.00")},
                 {QStringLiteral("EK"), QString::fromLatin1(c.purchasePrice)}});
        const QString number = QString::number(order++);
        Order(number, QStringLiteral("L1"));
        OrderPosition(number, QStringLiteral("1"), article, QStringLiteral("3"), QStringLiteral("0"));
        EnterSupplier(QStringLiteral("L1"));
        const int row = static_cast<int>(scenario::Column(ReceiptList, ReceiptColArticle).indexOf(article));
        ASSERT_GE(row, 0);
        Tick(row);
        scenario::ClearDialogs();
        if (c.duringQuestion) {
            scenario::AnswerAfter(ui::ReplyNo, [&] { DeleteArticleElsewhere(article, true); });
        } else {
            DeleteArticleElsewhere(article, true);
        }
        scenario::Answer(ui::ReplyOK);
        Press(ReceiptBook);
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Artikel ") + article
                      + QStringLiteral(" ist nicht mehr vorhanden: er wurde inzwischen in einem anderen Fenster oder "
                                       "an einem anderen Arbeitsplatz gelöscht.\n\rDer Wareneingang wurde nicht "
                                       "verbucht."));
        EXPECT_EQ(scenario::MessageTexts().size(), c.duringQuestion ? 2 : 1);
        EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
        EXPECT_EQ(scenario::Cell(ReceiptList, row, ReceiptColArticle), article);
        EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
        EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 0);
        EXPECT_EQ(Delivered(number, QStringLiteral("1")), QStringLiteral("0"));
        EXPECT_EQ(JournalRows(article), 0);
        EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = ?"), {article}),
                  QStringLiteral("0"));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT ER_BelegNr FROM Einstellungen")), QStringLiteral("100"));
    }
}

// The status of the incoming invoice a receipt is appended to, as read
// before anything is appended: another workstation taking the file just at
// one of the read's statements (here at the first or the second statement
// on the heads) makes the read fail as busy, said as such; it never reads a
// stored open invoice as missing, which the window would call settled or
// deleted. (Inside the booking the read runs under its write lock, where
// no busy file can meet it; on its own it runs in a read transaction.)
TEST_F(GoodsReceipt, AnIncomingStatusReadMeetingABusyFileSaysSo)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    BookReceipt();
    ASSERT_EQ(db->Value(QStringLiteral("SELECT Status FROM ER_Head WHERE BelegNr = '101'")), QStringLiteral("offen"));
    constexpr int kElsewhere = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kElsewhere, db->file()));
    const testsupport::BusyTimeoutFor noWait(0, 0);
    for (const int lockedAt : {1, 2}) {
        SCOPED_TRACE(lockedAt);
        int seen = 0;
        bool locked = false;
        ArticleTextRead read;
        {
            const testsupport::PrepareObserverFor elsewhere([&](int connection, const QString& sql) {
                if (connection == 0 && sql.contains(QStringLiteral("ER_Head")) && ++seen == lockedAt)
                    locked = platform::db::ExecuteUpdate(kElsewhere, QStringLiteral("BEGIN EXCLUSIVE"));
            });
            read = ReadIncomingStatus(QStringLiteral("101"));
        }
        if (locked) {
            ASSERT_TRUE(platform::db::ExecuteUpdate(kElsewhere, QStringLiteral("ROLLBACK")));
            EXPECT_FALSE(read.ok);
            EXPECT_FALSE(read.error.isEmpty());
        } else {
            EXPECT_TRUE(read.ok) << read.error.toStdString();
            EXPECT_TRUE(read.found);
            EXPECT_EQ(read.value, QStringLiteral("offen"));
        }
    }
    platform::db::CloseDatabase(kElsewhere);
    // Without another workstation: open, and a number never stored is missing.
    const ArticleTextRead open = ReadIncomingStatus(QStringLiteral("101"));
    EXPECT_TRUE(open.ok && open.found && open.value == QStringLiteral("offen"));
    const ArticleTextRead none = ReadIncomingStatus(QStringLiteral("999"));
    EXPECT_TRUE(none.ok && !none.found);
}

TEST_F(GoodsReceipt, TwoWorkstationsBookingTheSameReceiptBookItOnce)
{
    Press(ReceiptCancel);
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("GoodsReceiptRace.Worker"), db->file(), start));
    EXPECT_EQ(workstations.WaitForDone(), 1);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 1);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Pos")), 1);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
    EXPECT_EQ(Ordered(QStringLiteral("A1")), QStringLiteral("0.00"));
    EXPECT_EQ(Delivered(QStringLiteral("7"), QStringLiteral("1")), QStringLiteral("10"));
}

TEST_F(GoodsReceipt, EscAsksLikeAbbrechen)
{
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    scenario::Answer(ui::ReplyNo);
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Sie haben Positionen zur Verbuchung eines Wareneingangs markiert!")));
    EXPECT_TRUE(ui::WindowExists(GoodsReceiptWindowNo));
    scenario::Answer(ui::ReplyYes);
    Press(ReceiptCancel);
    EXPECT_FALSE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
}

TEST_F(GoodsReceipt, PurchasingCommandsNeedRightTwo)
{
    Press(ReceiptCancel); // nothing ticked: closes at once
    ASSERT_FALSE(ui::WindowExists(GoodsReceiptWindowNo));
    Session.Rights[2] = 0;
    loop::RunCommand(CmdGoodsReceipt);
    loop::RunCommand(CmdOutstandingOrders);
    // The actions check the right themselves too.
    for (int command : {CmdGoodsReceipt, CmdOutstandingOrders})
        if (const loop::CommandAction* action = loop::CommandActionOf(command))
            (*action)();
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(GoodsReceiptWindowNo));
    EXPECT_FALSE(ui::WindowExists(OutstandingOrdersPrintWindowNo));
    Session.Rights[2] = 1;
    loop::RunCommand(CmdOutstandingOrders);
    EXPECT_TRUE(ui::WindowExists(OutstandingOrdersPrintWindowNo));
}

// The goods receipt's booking reads "Bestellwesen" as stored: taken away on
// another workstation while the window is open, nothing is booked (no
// incoming invoice, no stock) and the refusal says why.
TEST_F(GoodsReceipt, ABookingReadsThePurchasingRightAsStored)
{
    looptest::AddSecondUserAdministrator();
    EnterSupplier(QStringLiteral("L1"));
    Tick(0);
    looptest::WithdrawRightsElsewhere(db->file()); // Anna takes every right from Chef
    scenario::AnswerAny(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Sie haben keine Berechtigung für den Einkauf")))
        << scenario::MessageTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

// The article's purchase price is guarded data: for a user without
// "Kalkulation (EK-Preise)" as stored (here taken away on another
// workstation) the goods receipt neither asks whether to take a changed
// price into the article ("Einkaufspreis für Artikelnummer ... in Stammdaten
// aktualisieren?") nor writes it; the receipt itself is booked.
TEST_F(GoodsReceipt, TheArticlesPurchasePriceNeedsItsRightAtTheReceipt)
{
    looptest::AddSecondUserAdministrator();
    looptest::WithdrawRightsElsewhere(db->file(), QStringLiteral("11011111")); // Anna takes "Kalkulation (EK-Preise)" from Chef
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    ui::SetControlText(ReceiptPrice, QStringLiteral("11"));
    Press(ReceiptApply);
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("2.00"));
    for (const QString& said : scenario::MessageTexts())
        EXPECT_FALSE(said.contains(QStringLiteral("in Stammdaten aktualisieren"))) << said.toStdString();
    scenario::DropLeftovers();
}

// Taken away while the question about the article's purchase price is open,
// the right is missed by the booking, which reads it under its write lock:
// nothing is booked (no incoming invoice, no price, no stock).
TEST_F(GoodsReceipt, APurchasePriceRightGoneWhileAskedBooksNothing)
{
    looptest::AddSecondUserAdministrator();
    EnterSupplier(QStringLiteral("L1"));
    scenario::DoubleClickListRow(ReceiptList, 0);
    Run();
    ui::SetControlText(ReceiptPrice, QStringLiteral("11"));
    Press(ReceiptApply);
    scenario::ClearDialogs();
    scenario::AnswerAfter(ui::ReplyYes, [this] { looptest::WithdrawRightsElsewhere(db->file(), QStringLiteral("11011111")); });
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_EQ(db->Count(QStringLiteral("ER_Head")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT EK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("2.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("2.00"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Sie haben keine Berechtigung für die Kalkulation (EK-Preise)")))
        << scenario::MessageTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

} // namespace
