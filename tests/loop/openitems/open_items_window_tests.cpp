// The open-items window driven through the loop: listing a customer's open
// items by payment date, the allocation by ticks, the invoice frame, booking
// with and without the question about the difference, the voucher question,
// the right checked by the commands themselves, closing, and the open-items
// print dialog opened from the window.
#include "app/documents/document_conversion_store.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/shell/user_management_store.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/shell.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "tests/support/db/fixtures.h"
#include "tests/loop/loop_fixture.h"
#include "app/documents/document_head_store.h"
#include "app/base/commands/openitems.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/support/app/position_request.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/loop/shell/rights_elsewhere.h"

#include <QLineEdit>
#include <functional>
#include <iostream>
#include <map>

namespace {

using namespace vendrana;
using namespace vendrana::documents::openitems;
namespace ui = platform::ui;
namespace pt = platform::print::testing;
using testsupport::Row;

class OpenItemsWindowTest : public looptest::LoopTest {
protected:
    // One "Ware" A9 at `price` (20 % VAT) as position `posNr` of invoice `number`.
    static documents::PositionSaveRequest WarePosition(const char* number, const char* posNr, const char* price)
    {
        return testsupport::PositionRequest({.number = QString::fromUtf8(number), .posNr = QString::fromUtf8(posNr),
                                             .article = QStringLiteral("A9"), .text = QStringLiteral("Ware"),
                                             .price = QString::fromUtf8(price), .journalDate = QStringLiteral("01.03.2024")});
    }
    void SetUp() override
    {
        LoopTest::SetUp();
        Settings.ToleranceDays = QStringLiteral("2");
        Settings.NextFieldKey = QStringLiteral("TAB");
        db->Execute(QStringLiteral("UPDATE Kunden SET Name1 = 'Meier', Name2 = '', Strasse = 'Gasse 1', Land = 'A', "
                                   "PLZ = '1010', Ort = 'Wien' WHERE Kundennummer = 'K1'"));
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                              {QStringLiteral("Name1"), QStringLiteral("Huber")}});
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("8/3/30")},
                                                           {QStringLiteral("Skontotage"), QStringLiteral("8")},
                                                           {QStringLiteral("Skonto"), QStringLiteral("3")},
                                                           {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        // The service the invoices bill, an article without stock keeping.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("D0")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Leistung")},
                                               {QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
        Invoice("100", "K1", "8/3/30", "119.00", nullptr);
        Invoice("101", "K1", "fehlt", "50.00", "10.00");   // no terms row
        Invoice("102", "K1", "8/3/30", "-20.00", nullptr);     // credit note
        Invoice("103", "K1", "8/3/30", "30.00", "30.00");  // paid in full: settled
        Invoice("104", "K1", "8/3/30", "30.00", "30.00");  // paid in full: settled
        Invoice("200", "K2", "8/3/30", "100.00", nullptr);
        Invoice("201", "K2", "8/3/30", "50.00", nullptr);
    }
    // Invoice `no` as the desk makes it: its head, one service position of
    // `inklusive` (none for 0.00) and, when `zahlung` is named, a payment of
    // that much booked under voucher "ZB-0" before the test.
    void Invoice(const char* no, const char* customer, const char* zk, const char* inklusive, const char* zahlung)
    {
        documents::HeadValues head;
        head.partnerNo = QString::fromUtf8(customer);
        head.Datum = QStringLiteral("01.03.2024");
        head.Adresse = QStringLiteral("Meier\r\nGasse 1\r\nA-1010 Wien");
        head.ZK = QString::fromUtf8(zk);
        const documents::HeadSave saved = documents::SaveNewHead(DocumentKind::Invoice, QString::fromUtf8(no),
                                                                 documents::ReadNumberCounter(DocumentKind::Invoice).value, head);
        ASSERT_EQ(saved.outcome, documents::HeadSaveOutcome::Saved) << saved.error.toStdString();
        const Money total = Money::ReadStored(QString::fromUtf8(inklusive));
        if (!total.IsZero()) {
            documents::PositionSaveRequest line = testsupport::PositionRequest(
                {.number = saved.number, .article = QStringLiteral("D0"), .text = QStringLiteral("Leistung"),
                 .price = QString::fromUtf8(inklusive), .vat = QStringLiteral("0"), .journalDate = head.Datum,
                 .qtyDecimals = 2});
            line.partnerNo = head.partnerNo;
            ASSERT_EQ(documents::SavePosition(line).outcome, documents::PositionSaveOutcome::Saved);
        }
        if (zahlung)
            Pay(no, zahlung, inklusive, QStringLiteral("ZB-0"));
    }
    // A payment of `amount` on invoice `no` while `open` is open, as the
    // open items window books it (at another workstation, too).
    void Pay(const char* no, const char* amount, const char* open, const QString& voucher)
    {
        PaymentBooking paid;
        paid.invoice = QString::fromUtf8(no);
        paid.payment = Money::ReadStored(QString::fromUtf8(amount));
        paid.shownOpen = Money::ReadStored(QString::fromUtf8(open));
        const BookingOutcome booked = StorePayments(0, {paid}, voucher, QStringLiteral("01.03.2024"), 2);
        ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    }
    // Payments booked by the test (the fixture's under "ZB-0" left out).
    int NewPayments()
    {
        return db->Value(QStringLiteral("SELECT COUNT(*) FROM Zahlungseingang WHERE BelegNr <> 'ZB-0'")).toInt();
    }
    void Open()
    {
        loop::RunCommand(CmdOpenItems);
        scenario::Pump();
        ASSERT_TRUE(ui::WindowExists(OpenItemsWindowNo));
    }
    void SetPaymentDate(const QDate& date)
    {
        ui::SetControlState(OpenItemsPaymentDate, platform::FromQDate(date));
    }
    void Enter(int field, const QString& text, int next)
    {
        scenario::Type(field, text);
        ui::FocusControl(next);
        Run();
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    QString Head(const char* no, const char* column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = ?").arg(QString::fromUtf8(column)),
                         {QString::fromUtf8(no)});
    }
};

TEST_F(OpenItemsWindowTest, OpensEmptyWithTodayAsPaymentDate)
{
    Open();
    EXPECT_EQ(scenario::Rows(OpenItemsList), 0);
    EXPECT_EQ(scenario::Text(OpenItemsCustomerLine), QStringLiteral("Kunde"));
    EXPECT_EQ(platform::ToQDate(scenario::State(OpenItemsPaymentDate)), platform::WallClock().date());
    EXPECT_EQ(scenario::Focused(), OpenItemsCustomerNo);
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Offene Posten Verwaltung"));
    EXPECT_EQ(UiState.CurrentChildWindow, OpenItemsWindowNo);
    EXPECT_EQ(scenario::Cell(OpenItemsList, -1, ColDiscountPercent), QStringLiteral("Skonto%"));
    EXPECT_EQ(scenario::LayoutFaults(OpenItemsWindowNo), QStringList());
}

TEST_F(OpenItemsWindowTest, ListsTheCustomersOpenItemsByPaymentDate)
{
    Open();
    SetPaymentDate(QDate(2024, 3, 11));
    Enter(OpenItemsCustomerNo, QStringLiteral("k1"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsCustomerNo), QStringLiteral("K1"));
    EXPECT_EQ(scenario::Text(OpenItemsCustomerLine), QStringLiteral("Meier |  | Gasse 1 | A-1010 Wien"));
    ASSERT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({"100", "101", "102"}));
    EXPECT_EQ(scenario::Row(OpenItemsList, 0),
              QStringList({"100", "01.03.2024", "119.00", "3.57", "", "", "11.03.2024", "3", "31.03.2024"}));
    // Without a terms row: 0 days, 0 %.
    EXPECT_EQ(scenario::Row(OpenItemsList, 1),
              QStringList({"101", "01.03.2024", "40.00", "0.00", "", "", "03.03.2024", "", "01.03.2024"}));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 2, ColOpen), QStringLiteral("-20.00"));

    // A later payment date takes the discount away.
    scenario::ChooseValue(OpenItemsPaymentDate, platform::FromQDate(QDate(2024, 3, 12)));
    Run();
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("0.00"));

    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        scenario::TickListRow(OpenItemsList, 0, true);
        Run();
        scenario::DoubleClickListRow(OpenItemsList, 1);
        Run();
        EXPECT_TRUE(scenario::Screenshot(OpenItemsWindowNo, folder + QStringLiteral("/open_items_window.png")));
    }
}

// Every column of the list is read as the window shows it: none is cut at
// the list's width or hidden behind a scroll, and every title fits its
// column.
TEST_F(OpenItemsWindowTest, EveryColumnOfTheListCanBeRead)
{
    Open();
    SetPaymentDate(QDate(2024, 3, 11));
    Enter(OpenItemsCustomerNo, QStringLiteral("K1"), OpenItemsVoucherNo);
    ASSERT_GT(scenario::Rows(OpenItemsList), 0);
    EXPECT_EQ(scenario::ListColumnFaults(OpenItemsWindowNo, OpenItemsList), QStringList());
    EXPECT_EQ(scenario::SettledLayoutFaults(OpenItemsWindowNo), QStringList());
}

// The invoice numbers sort as numbers when the user clicks their header:
// 99 before 200.
TEST_F(OpenItemsWindowTest, TheInvoiceNumbersSortAsNumbers)
{
    // 99 after 201: this program gives no number below one issued, an
    // older one on the same file did.
    testsupport::StoreAsAnOlderProgram(0, [&] { Invoice("99", "K2", "8/3/30", "10.00", nullptr); });
    Open();
    SetPaymentDate(QDate(2024, 3, 11));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 3);
    scenario::ClickListHeader(OpenItemsList, ColInvoiceNo);
    EXPECT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({"99", "200", "201"}));
}

TEST_F(OpenItemsWindowTest, OneInvoiceByItsNumber)
{
    Open();
    // Leaving the empty customer number first clears the invoice line.
    ui::FocusControl(OpenItemsInvoiceNo);
    Run();
    Enter(OpenItemsInvoiceNo, QStringLiteral("201"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({"201"}));
    EXPECT_EQ(scenario::Text(OpenItemsCustomerNo), QStringLiteral("K2"));
    EXPECT_EQ(scenario::Text(OpenItemsCustomerLine), QStringLiteral("Meier  |  Gasse 1  |  A-1010 Wien"));
    // A settled invoice is not listed.
    Enter(OpenItemsInvoiceNo, QStringLiteral("104"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Rows(OpenItemsList), 0);
}

// 100.00 and 50.00 ticked, 140.00 paid: Yes books the 10.00 as discount.
TEST_F(OpenItemsWindowTest, BookingTheDifferenceAsDiscount)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15)); // past the discount deadline
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 2);
    scenario::TickListRow(OpenItemsList, 0, true);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    EXPECT_EQ(scenario::Column(OpenItemsList, ColPayment), QStringList({"100.00", "50.00"}));
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("150.00"));
    Enter(OpenItemsPaymentAmount, QStringLiteral("140"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QStringLiteral("10.00"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-1"));
    scenario::Answer(ui::ReplyYes);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Restbetrag 10.00 als Skonto ausbuchen?"));
    EXPECT_EQ(Head("200", "Zahlung"), QStringLiteral("90.00"));
    EXPECT_EQ(Head("200", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(Head("201", "Zahlung"), QStringLiteral("50.00"));
    EXPECT_EQ(Head("201", "Status"), QStringLiteral("erledigt"));
    const auto rows = db->Rows(QStringLiteral("SELECT BelegNr, Datum, RechnungNr, Zahlungsbetrag, Skonto FROM "
                                              "Zahlungseingang WHERE BelegNr <> 'ZB-0' ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{{"BelegNr", "ZB-1"}, {"Datum", "15.04.2024"}, {"RechnungNr", "200"},
                            {"Zahlungsbetrag", "90.00"}, {"Skonto", "10.00"}}));
    // The window is ready for the next payment.
    EXPECT_EQ(scenario::Rows(OpenItemsList), 0);
    EXPECT_EQ(scenario::Text(OpenItemsCustomerNo), QString());
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QString());
    EXPECT_EQ(platform::ToQDate(scenario::State(OpenItemsPaymentDate)), platform::WallClock().date());
}

TEST_F(OpenItemsWindowTest, BookingWithNoLeavesTheDifferenceOpen)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    Press(OpenItemsTickAll);
    Enter(OpenItemsPaymentAmount, QStringLiteral("140,00"), OpenItemsVoucherNo);
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-2"));
    scenario::Answer(ui::ReplyNo);
    Press(OpenItemsBook);
    EXPECT_EQ(Head("200", "Zahlung"), QStringLiteral("90.00"));
    EXPECT_EQ(Head("200", "Status"), QStringLiteral("offen"));
    EXPECT_EQ(Head("201", "Status"), QStringLiteral("erledigt"));
}

// The question whether a rest is discount goes on with either answer, in the
// invoice frame and at booking: Esc (Cancel) leaves the frame as typed and
// the list row as it was, and books nothing.
TEST_F(OpenItemsWindowTest, EscAtTheDiscountQuestionChangesNothing)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    Enter(OpenItemsFramePayment, QStringLiteral("90"), OpenItemsVoucherNo);
    scenario::Answer(ui::ReplyCancel); // what Esc answers
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Restbetrag 10.00 als Skonto ausbuchen?"));
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
    EXPECT_EQ(ui::ListRowState(OpenItemsList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QString());
    EXPECT_EQ(scenario::Text(OpenItemsFrameInvoice), QStringLiteral("200"));
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("10.00"));
    scenario::Answer(ui::ReplyNo);
    Press(OpenItemsFrameOk);
    EXPECT_NE(ui::ListRowState(OpenItemsList, 0) & ui::RowTicked, 0);

    Enter(OpenItemsPaymentAmount, QStringLiteral("80"), OpenItemsVoucherNo);
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-3"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyCancel);
    Press(OpenItemsBook);
    // The 10.00 the frame left open and the 10.00 less paid: 20.00 stay
    // open on "Nein", and "Ja" writes them off.
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Restbetrag 20.00 als Skonto ausbuchen?")});
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel);
    EXPECT_EQ(Head("200", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_NE(ui::ListRowState(OpenItemsList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("80.00"));
}

// Without a payment amount the ticked invoices are paid in full, without a
// question; without a voucher number the user is asked for one.
TEST_F(OpenItemsWindowTest, PaidInFullAndTheVoucherAskedFor)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    scenario::AnswerText(QStringLiteral("BANK-3"));
    Press(OpenItemsBook);
    ASSERT_EQ(scenario::Dialogs().size(), 1u);
    EXPECT_EQ(scenario::Dialogs()[0].text, QStringLiteral("Bitte Beleg-Nr für die Zahlung eingeben: "));
    EXPECT_EQ(Head("201", "Zahlung"), QStringLiteral("50.00"));
    EXPECT_EQ(Head("201", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(Head("200", "Zahlung"), QString());
    EXPECT_EQ(db->Value(QStringLiteral("SELECT BelegNr FROM Zahlungseingang WHERE BelegNr <> 'ZB-0'")), QStringLiteral("BANK-3"));
}

// "Abbrechen" (or Esc) in the voucher question books nothing and keeps what
// was ticked and typed; OK then books the payment with the number given.
TEST_F(OpenItemsWindowTest, ACancelledVoucherQuestionBooksNothing)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    Enter(OpenItemsPaymentAmount, QStringLiteral("50"), OpenItemsVoucherNo);
    scenario::ClearDialogs();
    scenario::CancelText();
    Press(OpenItemsBook);
    ASSERT_EQ(scenario::Dialogs().size(), 1u);
    EXPECT_EQ(scenario::Dialogs()[0].text, QStringLiteral("Bitte Beleg-Nr für die Zahlung eingeben: "));
    EXPECT_EQ(Head("201", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_NE(ui::ListRowState(OpenItemsList, 1) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("50.00"));

    scenario::AnswerText(QStringLiteral("BANK-4"));
    Press(OpenItemsBook);
    EXPECT_EQ(Head("201", "Zahlung"), QStringLiteral("50.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT BelegNr FROM Zahlungseingang WHERE BelegNr <> 'ZB-0'")), QStringLiteral("BANK-4"));
}

// The amount of a bank statement typed before its invoice is ticked: not
// refused against everything listed (an overpaid invoice and a credit note
// make that negative), the click on the tick box that left the field ticks
// the row, and the amount is taken against the ticked invoice. An unticked
// row shows no payment: what an invoice was paid before is not about to be
// booked.
TEST_F(OpenItemsWindowTest, AnAmountTypedBeforeTheTicksGoesAgainstTheTickedInvoices)
{
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K3")},
                                          {QStringLiteral("Name1"), QStringLiteral("Berger")}});
    Invoice("300", "K3", "8/3/30", "100.00", "160.00"); // overpaid: -60.00 open
    Invoice("301", "K3", "8/3/30", "-50.00", nullptr);  // credit note
    Invoice("302", "K3", "8/3/30", "33.56", nullptr);
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K3"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 3);
    const auto rowOf = [](const char* invoice) {
        for (int row = 0; row < scenario::Rows(OpenItemsList); ++row)
            if (scenario::Cell(OpenItemsList, row, ColInvoiceNo) == QString::fromUtf8(invoice))
                return row;
        return -1;
    };
    for (const char* invoice : {"300", "301", "302"})
        EXPECT_EQ(scenario::Cell(OpenItemsList, rowOf(invoice), ColPayment), QString()) << invoice;
    scenario::ClearDialogs();
    Enter(OpenItemsPaymentAmount, QStringLiteral("33,56"), OpenItemsList);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{});
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("33.56"));
    scenario::TickListRow(OpenItemsList, rowOf("302"), true);
    Run();
    EXPECT_NE(ui::ListRowState(OpenItemsList, rowOf("302")) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("33.56"));
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QStringLiteral("0.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, rowOf("300"), ColPayment), QString());

    // Against the ticked invoice, a payment of the other sign is refused.
    scenario::Answer(ui::ReplyOK);
    Enter(OpenItemsPaymentAmount, QStringLiteral("-5"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Zahlungsbetrag\" ist \"-5\" nicht zulässig: der offene Betrag ist 33.56.\n\r"
                             "Eine Zahlung hat das Vorzeichen des offenen Betrags."));
    scenario::Type(OpenItemsPaymentAmount, QStringLiteral("33,56"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("BANK-7"));
    Press(OpenItemsBook);
    EXPECT_EQ(Head("302", "Zahlung"), QStringLiteral("33.56"));
    EXPECT_EQ(Head("302", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(Head("300", "Zahlung"), QStringLiteral("160.00"));
    EXPECT_EQ(NewPayments(), 1);
}

// "0,50" paid on a ticked 119.00: booked (a sum rounded to whole numbers
// would have been lost), and the question comes.
TEST_F(OpenItemsWindowTest, FiftyCentsAreBooked)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K1"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    EXPECT_EQ(scenario::Text(OpenItemsFrameInvoice), QStringLiteral("100"));
    EXPECT_EQ(scenario::Text(OpenItemsFrameOpen), QStringLiteral("119.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("119.00"));
    Enter(OpenItemsFramePayment, QStringLiteral("0,50"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("118.50"));
    scenario::Answer(ui::ReplyNo); // the rest is no discount
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Restbetrag 118.50 als Skonto ausbuchen?"));
    EXPECT_NE(ui::ListRowState(OpenItemsList, 0) & ui::RowTicked, 0);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("0.50"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColRest), QStringLiteral("118.50"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("0.50"));
    EXPECT_EQ(scenario::Text(OpenItemsFrameInvoice), QString());
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-5"));
    Press(OpenItemsBook);
    EXPECT_EQ(Head("100", "Zahlung"), QStringLiteral("0.50"));
    EXPECT_EQ(Head("100", "Status"), QStringLiteral("offen"));
}

TEST_F(OpenItemsWindowTest, FrameDiscountAndPercent)
{
    Open();
    SetPaymentDate(QDate(2024, 3, 5));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("3.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePercent), QStringLiteral("3"));
    Enter(OpenItemsFramePercent, QStringLiteral("2,5"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("2.50"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("97.50"));
    Enter(OpenItemsFrameDiscount, QStringLiteral("5"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFramePercent), QStringLiteral("5.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("95.00"));
    Press(OpenItemsFrameOk); // no rest: no question
    EXPECT_TRUE(scenario::Dialogs().empty());
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("5.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("95.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColRest), QStringLiteral("0.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscountPercent), QStringLiteral("5.00"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("95.00"));
}

// A booking that cannot be stored books nothing and says so.
TEST_F(OpenItemsWindowTest, AFailedBookingSaysSoAndBooksNothing)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    Press(OpenItemsTickAll);
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-6"));
    db->Execute(QStringLiteral("CREATE TRIGGER refuse_201 BEFORE UPDATE ON Rechnung_Head WHEN OLD.BelegNr = '201' "
                               "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Für Rechnung-Nr 201 konnte Zahlung nicht gebucht werden\n\r38285_")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Es wurde keine Zahlung verbucht."))) << text.toStdString();
    EXPECT_EQ(Head("200", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_EQ(scenario::Rows(OpenItemsList), 2); // the entry stays for another try
}

TEST_F(OpenItemsWindowTest, CommandsCheckTheRightThemselves)
{
    Restart(QStringLiteral("11101111"));
    for (int command : {CmdOpenItems, CmdOpenItemsList, CmdDunning}) {
        loop::RunCommand(command);
        // The action itself refuses too, whoever calls it.
        const loop::CommandAction* action = loop::CommandActionOf(command);
        ASSERT_NE(action, nullptr);
        (*action)();
    }
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(OpenItemsWindowNo));
    EXPECT_FALSE(ui::WindowExists(OpenItemsPrintWindowNo));
    EXPECT_FALSE(ui::WindowExists(DunningListWindowNo));
}

TEST_F(OpenItemsWindowTest, CancelClosesToTheInfoCenter)
{
    Open();
    Press(OpenItemsCancel);
    EXPECT_FALSE(ui::WindowExists(OpenItemsWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, InfoCenterWindowNo);
}

TEST_F(OpenItemsWindowTest, PrintDialogPresetWithTheCustomerAndPrintingIt)
{
    Open();
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    Press(OpenItemsPrintList);
    ASSERT_TRUE(ui::WindowExists(OpenItemsPrintWindowNo));
    EXPECT_EQ(scenario::Text(OpenItemsPrintCustomerNo), QStringLiteral("K2"));
    EXPECT_EQ(scenario::Text(OpenItemsPrintOneCustomer), QStringLiteral("Huber"));
    EXPECT_EQ(scenario::State(OpenItemsPrintOneCustomer), 1);
    EXPECT_EQ(scenario::LayoutFaults(OpenItemsPrintWindowNo), QStringList());
    pt::PrintTestHook hook;
    Press(OpenItemsPrintPrint);
    ASSERT_NE(hook.LastJob(), nullptr);
    EXPECT_EQ(hook.LastJob()->jobName, QStringLiteral("Vendrana OP-Liste"));
    EXPECT_NE(hook.LastJob()->FindText(QStringLiteral("200")), nullptr);
    EXPECT_EQ(hook.LastJob()->FindText(QStringLiteral("100")), nullptr);
    // The dialog is gone; the open-items window stays in front.
    EXPECT_FALSE(ui::WindowExists(OpenItemsPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(OpenItemsWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, OpenItemsWindowNo);
}

TEST_F(OpenItemsWindowTest, PrintDialogFromTheMenu)
{
    loop::RunCommand(CmdOpenItemsList);
    scenario::Pump();
    ASSERT_TRUE(ui::WindowExists(OpenItemsPrintWindowNo));
    EXPECT_EQ(scenario::State(OpenItemsPrintAllCustomers), 1);
    EXPECT_EQ(scenario::Text(OpenItemsPrintOneCustomer), QString());
    EXPECT_EQ(scenario::Focused(), OpenItemsPrintCustomerNo);
    Enter(OpenItemsPrintCustomerNo, QStringLiteral("k1"), OpenItemsPrintSearch);
    EXPECT_EQ(scenario::Text(OpenItemsPrintOneCustomer), QStringLiteral("Meier"));
    EXPECT_EQ(scenario::State(OpenItemsPrintOneCustomer), 1);
    Press(OpenItemsPrintAllCustomers);
    EXPECT_EQ(scenario::Text(OpenItemsPrintCustomerNo), QString());
    EXPECT_EQ(scenario::State(OpenItemsPrintAllCustomers), 1);
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(OpenItemsPrintWindowNo, folder + QStringLiteral("/open_items_print.png")));
    }
    // Cancelled print dialog: nothing printed, the dialog closes.
    pt::PrintTestHook hook;
    hook.SetDialogAnswer(pt::DialogAnswer::Cancel);
    Press(OpenItemsPrintPrint);
    EXPECT_EQ(hook.LastJob(), nullptr);
    EXPECT_FALSE(ui::WindowExists(OpenItemsPrintWindowNo));
}

// A frame allocation (part payment, its discount, the rest left open)
// survives a click on another row; the booking stores the frame's amounts
// and the status follows from them. The rest question defaults to "Nein".
TEST_F(OpenItemsWindowTest, AClickKeepsTheFrameAllocation)
{
    Open();
    SetPaymentDate(QDate(2024, 3, 5)); // within the discount days: 3 % of 200 is 3.00
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    Enter(OpenItemsFramePayment, QStringLiteral("50"), OpenItemsVoucherNo);
    // The part payment takes no discount: the rest named is what stays open.
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("50.00"));
    scenario::Answer(ui::ReplyNo);
    Press(OpenItemsFrameOk);
    EXPECT_NE(scenario::LastMessage().flags & 256, 0) << "Nein is the default button";
    scenario::ClickListRow(OpenItemsList, 1);
    Run();
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("50.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColRest), QStringLiteral("50.00"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("50.00"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-7"));
    Press(OpenItemsBook);
    EXPECT_EQ(Head("200", "Zahlung"), QStringLiteral("50.00"));
    EXPECT_EQ(Head("200", "Status"), QStringLiteral("offen"));
    // A payment that leaves a rest takes no discount: 50.00 stay open.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Skonto FROM Zahlungseingang WHERE RechnungNr = '200'")),
              QStringLiteral("0.00"));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColOpen), QStringLiteral("50.00"));
}

// A rest the user agreed in the frame to write off stays written off when
// the payment date changes afterwards: the booking leaves nothing open.
TEST_F(OpenItemsWindowTest, AnAgreedWriteOffSurvivesALaterPaymentDate)
{
    Open();
    SetPaymentDate(QDate(2024, 3, 5));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    Enter(OpenItemsFramePayment, QStringLiteral("92,23"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("7.77"));
    scenario::Answer(ui::ReplyYes);
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("7.77"));
    scenario::ChooseValue(OpenItemsPaymentDate, platform::FromQDate(QDate(2024, 4, 20)));
    Run();
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("7.77"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-9"));
    Press(OpenItemsBook);
    EXPECT_EQ(Head("200", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Skonto FROM Zahlungseingang WHERE RechnungNr = '200'")),
              QStringLiteral("7.77"));
}

// Another workstation booked the invoice after this window listed it: the
// booking is refused with a message, nothing is paid twice, and the list is
// read again.
TEST_F(OpenItemsWindowTest, AnInvoiceBookedMeanwhileIsNotPaidTwice)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-8"));
    Pay("201", "50.00", "50.00", QStringLiteral("ZB-7")); // at another workstation
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Rechnung-Nr 201 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gebucht.\n\r"
                             "Es wurde keine Zahlung verbucht. Die Liste wird neu geladen."));
    EXPECT_EQ(Head("201", "Zahlung"), QStringLiteral("50.00"));
    EXPECT_EQ(NewPayments(), 1) << "the other workstation's only";
    EXPECT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({"200"}));
    // Nothing is ticked in the list read again: nothing is allocated.
    EXPECT_EQ(scenario::Text(OpenItemsSum), QString());
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QString());
}

// Another workstation changed the invoice (a position added, no payment)
// after this window listed it: the refusal says it was changed, not booked.
TEST_F(OpenItemsWindowTest, AnInvoiceChangedMeanwhileIsSaidToBeChanged)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-8"));
    documents::PositionSaveRequest line = testsupport::PositionRequest(
        {.number = QStringLiteral("201"), .posNr = QStringLiteral("2"), .article = QStringLiteral("D0"),
         .text = QStringLiteral("Leistung"),
         .price = QStringLiteral("10.00"), .vat = QStringLiteral("0"), .journalDate = QStringLiteral("01.03.2024"),
         .qtyDecimals = 2});
    line.partnerNo = QStringLiteral("K2");
    ASSERT_EQ(documents::SavePosition(line).outcome, documents::PositionSaveOutcome::Saved); // at another workstation
    ASSERT_EQ(Head("201", "Inklusive"), QStringLiteral("60.00"));
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Rechnung-Nr 201 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz geändert.\n\r"
                             "Es wurde keine Zahlung verbucht. Die Liste wird neu geladen."));
    EXPECT_EQ(Head("201", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
}

// A credit note refunded in part still owes the customer the rest: it stays
// "offen" with its negative open amount, whether the refund was typed as the
// payment amount or in the invoice frame; refunded in full it is settled.
TEST_F(OpenItemsWindowTest, APartlyRefundedCreditNoteStaysOpen)
{
    struct Case {
        const char* what;
        bool inFrame;
        const char* refund;
        const char* paid;
        const char* status;
        QStringList listedAfter;
    };
    const Case cases[] = {
        {"payment amount", false, "-20", "-20.00", "offen", {"-36.18"}},
        {"invoice frame", true, "-20,00", "-20.00", "offen", {"-36.18"}},
        {"refunded in full", false, "-56.18", "-56.18", "erledigt", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString number = QStringLiteral("30%1").arg(++n);
        // Each case's credit note of a customer of its own.
        const QString customer = QStringLiteral("K3%1").arg(n);
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), customer},
                                              {QStringLiteral("Name1"), QStringLiteral("Berger")}});
        Invoice(number.toUtf8().constData(), customer.toUtf8().constData(), "8/3/30", "-56.18", nullptr);
        Open();
        SetPaymentDate(QDate(2024, 4, 15));
        Enter(OpenItemsCustomerNo, customer, OpenItemsVoucherNo);
        ASSERT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({number}));
        if (c.inFrame) {
            scenario::DoubleClickListRow(OpenItemsList, 0);
            Run();
            Enter(OpenItemsFramePayment, QString::fromUtf8(c.refund), OpenItemsVoucherNo);
            EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("-36.18"));
            Press(OpenItemsFrameOk);
        } else {
            scenario::TickListRow(OpenItemsList, 0, true);
            Run();
            Enter(OpenItemsPaymentAmount, QString::fromUtf8(c.refund), OpenItemsVoucherNo);
        }
        scenario::Type(OpenItemsVoucherNo, QStringLiteral("GS-%1").arg(n));
        scenario::ClearDialogs();
        Press(OpenItemsBook);
        EXPECT_TRUE(scenario::Dialogs().empty()) << "no question about a discount on a refund";
        EXPECT_EQ(Head(number.toUtf8().constData(), "Zahlung"), QString::fromUtf8(c.paid));
        EXPECT_EQ(Head(number.toUtf8().constData(), "Status"), QString::fromUtf8(c.status));
        // What is still owed to the customer is listed again.
        Enter(OpenItemsCustomerNo, customer, OpenItemsVoucherNo);
        EXPECT_EQ(scenario::Column(OpenItemsList, ColOpen), c.listedAfter);
        Press(OpenItemsCancel);
    }
}

// 110.00 paid on an invoice of 100.00: no question about a discount (the
// 10.00 are no discount); the whole payment is booked, the invoice stays
// open with the customer's credit of 10.00, listed, and the user is told.
TEST_F(OpenItemsWindowTest, AnOverpaymentIsNoNegativeDiscount)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 0, true);
    Run();
    Enter(OpenItemsPaymentAmount, QStringLiteral("110"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QStringLiteral("-10.00"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-9"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    ASSERT_EQ(scenario::Dialogs().size(), 1u);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Rechnung-Nr 200 ist um 10.00 überzahlt.\n\rDie ganze Zahlung ist auf der Rechnung gebucht; "
                             "sie bleibt mit dem Guthaben offen."));
    EXPECT_EQ(Head("200", "Zahlung"), QStringLiteral("110.00"));
    EXPECT_EQ(Head("200", "Status"), QStringLiteral("offen"));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Column(OpenItemsList, ColOpen), QStringList({"-10.00", "50.00"}));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Zahlungsbetrag || '/' || Skonto FROM Zahlungseingang WHERE BelegNr <> 'ZB-0'")),
              QStringLiteral("110.00/0.00"));
    EXPECT_EQ(Head("201", "Zahlung"), QString());
}

// The invoice was deleted at another workstation after this window listed
// it: a German message, nothing booked, and the list read again.
TEST_F(OpenItemsWindowTest, AnInvoiceDeletedAtAnotherWorkstationMeanwhile)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    Press(OpenItemsTickAll);
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-10"));
    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(QStringLiteral("OpenItemsDeleteRace.Worker"), db->file()));
    EXPECT_EQ(workstation.WaitForDone(), 1);
    ASSERT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE BelegNr = '201'")), QStringLiteral("0"));
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Rechnung-Nr 201 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\r"
                             "Es wurde keine Zahlung verbucht. Die Liste wird neu geladen."));
    EXPECT_EQ(Head("200", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({"200"}));
    // Nothing is ticked in the list read again: nothing is allocated.
    EXPECT_EQ(scenario::Text(OpenItemsSum), QString());
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QString());
}

TEST(OpenItemsDeleteRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the open-items delete test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = QStringLiteral("201");
    request.journalDate = QStringLiteral("15.04.2024");
    const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(request);
    if (deleted.outcome == documents::DocumentDeleteOutcome::Deleted)
        std::cout << "done" << std::endl;
    else
        std::cout << "failed " << deleted.failedStep.toStdString() << ' ' << deleted.error.toStdString() << std::endl;
}

// Typed amounts: what is no number is refused and stays as typed; a
// grouped amount as on a bank statement is taken.
// The payment amount and the frame's discount, tried with the bad inputs
// every road is tried with as the user leaves their field: the field takes
// what the column's statement takes (rounded only after "Ja"), shown in the
// column's form, nothing it refuses, and nothing other than read without a
// word (a payment against the sign of the open amount, a discount beyond
// it); an empty payment is left empty (it pays in full) without a word.
TEST_F(OpenItemsWindowTest, TheTypedAmountsHoldToTheirColumnsStatements)
{
    testsupport::ExpectDrivenHere(ColumnRoad::OpenItems);
    Settings.AmountDecimals = 2;
    const std::map<QString, int> fields = {{QStringLiteral("Zahlungsbetrag"), OpenItemsPaymentAmount},
                                           {QStringLiteral("Skonto"), OpenItemsFrameDiscount}};
    const QStringList inputs = {QStringLiteral("150"), QStringLiteral("-5"),  QStringLiteral("1.234"),
                                QStringLiteral("0,001"), QStringLiteral("-0"), QString(),
                                QStringLiteral("abc"), QStringLiteral("999999999999"), QStringLiteral("1.234,56")};
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0); // the frame of invoice 200, 100.00 open
    Run();
    ASSERT_EQ(scenario::Text(OpenItemsFrameOpen), QStringLiteral("100.00"));
    int tried = 0;
    for (const FieldRule& rule : FieldRules()) {
        if (!rule.WrittenBy(ColumnRoad::OpenItems))
            continue;
        const QString column = QString::fromLatin1(rule.column);
        ASSERT_TRUE(fields.count(column)) << rule.column;
        const int field = fields.at(column);
        for (const QString& typed : inputs) {
            SCOPED_TRACE((column + QStringLiteral(" \"") + typed + QStringLiteral("\"")).toStdString());
            ui::SetControlText(field, QString());
            scenario::ClearDialogs();
            for (int i = 0; i < 4; ++i)
                scenario::AnswerAny(ui::ReplyYes);
            Enter(field, typed, OpenItemsVoucherNo);
            ui::test::ClearAnswers();
            ++tried;
            const QString shown = scenario::Text(field);
            const QStringList said = scenario::MessageTexts();
            const FieldReading expected = ReadTypedField(typed, rule, FieldDecimals{2, 2});
            switch (expected.outcome) {
            case FieldReading::Outcome::Refused:
                EXPECT_EQ(shown, typed) << "the field keeps what was typed";
                EXPECT_FALSE(said.isEmpty()) << "refused without a word";
                break;
            case FieldReading::Outcome::Empty:
                EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(shown.isEmpty() || Money::ReadStored(shown).IsZero()) << shown.toStdString();
                break;
            case FieldReading::Outcome::Rounded:
                EXPECT_TRUE(said.join(QLatin1Char('|')).contains(QStringLiteral("gerundet"))) << "rounded without a word";
                [[fallthrough]];
            case FieldReading::Outcome::Value:
                if (shown == typed && !typed.isEmpty() && !said.isEmpty())
                    break; // refused for what it makes, with a word
                EXPECT_EQ(shown, expected.value.ToText(2)) << "taken in the column's form";
                EXPECT_FALSE(shown.startsWith(QLatin1Char('-')) && expected.value.IsZero()) << shown.toStdString();
                break;
            }
        }
    }
    EXPECT_GT(tried, 0);
}

TEST_F(OpenItemsWindowTest, TypedAmountsAreReadStrictly)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    Press(OpenItemsTickAll);
    for (const char* typed : {"1e308", "NaN", "inf", "0x10", "12abc"}) {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Enter(OpenItemsPaymentAmount, QString::fromUtf8(typed), OpenItemsVoucherNo);
        EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("keine gültige Zahl"))) << typed;
        EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QString::fromUtf8(typed));
        scenario::Answer(ui::ReplyOK);
        Press(OpenItemsBook);
        EXPECT_EQ(NewPayments(), 0) << typed;
    }
    Enter(OpenItemsPaymentAmount, QStringLiteral("1.234,56"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("1234.56"));
}

// A payment is read by the payment column's statement: one against the sign
// of the open amount is refused, a typed 0 (or what rounds to it) is
// nothing received and books nothing; only an empty field pays in full.
TEST_F(OpenItemsWindowTest, APaymentAgainstTheOpenAmountOrOfZeroPaysNothing)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-1"));
    Press(OpenItemsTickAll);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Enter(OpenItemsPaymentAmount, QStringLiteral("-5"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Zahlungsbetrag\" ist \"-5\" nicht zulässig: der offene Betrag ist 150.00.\n\r"
                             "Eine Zahlung hat das Vorzeichen des offenen Betrags."));
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("-5"));
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_EQ(Head("200", "Zahlung"), QString());

    for (const char* typed : {"0", "0,001"}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        if (QByteArray(typed) == "0,001")
            scenario::Answer(ui::ReplyYes); // stored rounded as 0.00
        Enter(OpenItemsPaymentAmount, QString::fromLatin1(typed), OpenItemsVoucherNo);
        EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("0.00"));
        scenario::Answer(ui::ReplyOK);
        Press(OpenItemsBook);
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(
            QStringLiteral("Der Zahlungsbetrag ist 0: es wurde nichts erhalten und nichts gebucht.")))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(NewPayments(), 0);
        EXPECT_EQ(Head("200", "Status"), QStringLiteral("offen"));
        EXPECT_EQ(Head("201", "Status"), QStringLiteral("offen"));
    }

    // The invoice frame: a payment of -5 on an invoice of 100.00 is refused.
    ui::SetControlText(OpenItemsPaymentAmount, QString());
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Enter(OpenItemsFramePayment, QStringLiteral("-5"), OpenItemsVoucherNo);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("der offene Betrag ist 100.00")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("-5"));
    // OK does not take the refused payment into the list: it is refused
    // again, and a booking then books nothing. (The refused field keeps the
    // focus until it is mended: emptied here, to start again.)
    EXPECT_EQ(scenario::Focused(), OpenItemsFramePayment);
    scenario::Type(OpenItemsFramePayment, QString());
    for (int row = 0; row < scenario::Rows(OpenItemsList); ++row)
        scenario::TickListRow(OpenItemsList, row, false);
    Run();
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    scenario::AnswerAny(ui::ReplyOK);
    Enter(OpenItemsFramePayment, QStringLiteral("-5"), OpenItemsVoucherNo);
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Im Feld \"Zahlungsbetrag\" ist \"-5\" nicht zulässig: der offene Betrag ist 100.00.\n\r"
                                         "Eine Zahlung hat das Vorzeichen des offenen Betrags.")});
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QString());
    scenario::AnswerAny(ui::ReplyOK); // leaving the refused field refuses it again
    Press(OpenItemsBook);
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_EQ(Head("200", "Zahlung"), QString());
}

// The frame's discount amount is at most the open amount, as its percent is
// at most 100: more is refused at the field, naming what was typed, and the
// frame's OK takes nothing of it into the list.
TEST_F(OpenItemsWindowTest, AFrameDiscountBeyondTheOpenAmountIsRefusedAtItsField)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    ASSERT_EQ(scenario::Text(OpenItemsFrameOpen), QStringLiteral("100.00"));
    const QString paymentBefore = scenario::Text(OpenItemsFramePayment);
    const QString refusal = QStringLiteral("Im Feld \"Skonto\" ist \"9999\" nicht zulässig: der Skonto darf den "
                                           "offenen Betrag 100.00 nicht übersteigen.");
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    Enter(OpenItemsFrameDiscount, QStringLiteral("9999"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
    EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("9999"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), paymentBefore);
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QString());

    // The whole open amount as discount is allowed: nothing is left to pay.
    scenario::ClearDialogs();
    Enter(OpenItemsFrameDiscount, QStringLiteral("100"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{});
    EXPECT_EQ(scenario::Text(OpenItemsFramePercent), QStringLiteral("100.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("0.00"));
}

// A frame discount refused as the user leaves it for the next field keeps
// the focus with what was typed selected; no recompute of another field
// puts a figure in its place, and the frame's OK, however the user gets to
// it, refuses it again and takes nothing into the list.
TEST_F(OpenItemsWindowTest, ARefusedFrameDiscountKeepsTheFocusAndIsNeverReplaced)
{
    const QString refusal = QStringLiteral("Im Feld \"Skonto\" ist \"150\" nicht zulässig: der Skonto darf den "
                                           "offenen Betrag 100.00 nicht übersteigen.");
    const struct {
        const char* road;
        std::function<void()> toOk;
    } roads[] = {
        {"OK at once", [] {}},
        {"the payment typed again first",
         [] {
             scenario::Click(OpenItemsFramePayment);
             Run();
             scenario::Type(OpenItemsFramePayment, QStringLiteral("100"));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        Open();
        SetPaymentDate(QDate(2024, 4, 15));
        Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
        scenario::DoubleClickListRow(OpenItemsList, 0);
        Run();
        ASSERT_EQ(scenario::Text(OpenItemsFrameOpen), QStringLiteral("100.00"));
        const QString discountBefore = scenario::Cell(OpenItemsList, 0, ColDiscount);
        scenario::ClearDialogs();
        Enter(OpenItemsFrameDiscount, QStringLiteral("150"), OpenItemsFramePayment); // Tab, as the user leaves it
        EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
        EXPECT_EQ(scenario::Focused(), OpenItemsFrameDiscount);
        const auto* edit = qobject_cast<const QLineEdit*>(scenario::Widget(OpenItemsFrameDiscount));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("150"));

        road.toOk();
        scenario::ClearDialogs();
        Press(OpenItemsFrameOk);
        EXPECT_FALSE(scenario::MessageTexts().isEmpty());
        for (const QString& said : scenario::MessageTexts())
            EXPECT_EQ(said, refusal);
        EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("150"));
        EXPECT_EQ(scenario::Focused(), OpenItemsFrameDiscount);
        EXPECT_EQ(ui::ListRowState(OpenItemsList, 0) & ui::RowTicked, 0);
        EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QString());
        EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), discountBefore);

        // Mended, the frame takes what was typed.
        scenario::ClearDialogs();
        Enter(OpenItemsFrameDiscount, QStringLiteral("2"), OpenItemsFramePayment);
        Press(OpenItemsFrameOk);
        EXPECT_EQ(scenario::MessageTexts(), QStringList{});
        EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("2.00"));
        EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("98.00"));
        Press(OpenItemsCancel);
    }
}

// A payment against the sign of the open amount reaches neither the list
// nor the booking, whichever road it takes: the payment amount that
// "Noch Aufzuteilen" would be computed from, a shortfall larger than the
// first ticked invoice (10.00 paid on 100.00 and 50.00), and the booking's
// store itself.
TEST_F(OpenItemsWindowTest, APaymentIsNeverBookedAgainstTheOpenAmount)
{
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::ClearDialogs();
    // Nothing ticked yet: the amount waits for the invoices it goes against.
    Enter(OpenItemsPaymentAmount, QStringLiteral("-5"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{});
    EXPECT_EQ(scenario::Text(OpenItemsPaymentAmount), QStringLiteral("-5.00"));
    Press(OpenItemsTickAll);
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("150.00"));
    EXPECT_EQ(scenario::Text(OpenItemsUnallocated), QString()) << "no amount is allocated from a refused one";
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-5"));
    scenario::AnswerAny(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Zahlungsbetrag\" ist \"-5.00\" nicht zulässig: der offene Betrag ist 150.00.\n\r"
                             "Eine Zahlung hat das Vorzeichen des offenen Betrags."));
    EXPECT_EQ(NewPayments(), 0);
    Press(OpenItemsCancel);

    struct Case {
        const char* what;
        int reply;
        const char* paid200;
        const char* paid201;
        const char* status200;
        const char* status201;
        QStringList listedAfter;
    };
    const Case cases[] = {
        {"Nein: the rest stays open", ui::ReplyNo, "", "10.00", "offen", "offen", {"100.00", "40.00"}},
        {"Ja: both are written off", ui::ReplyYes, "0.00", "10.00", "erledigt", "erledigt", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // K2's invoices as the fixture made them: nothing paid.
        db->Execute(QStringLiteral("DELETE FROM Zahlungseingang WHERE RechnungNr IN ('200', '201')"));
        db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Zahlung = NULL, Status = 'offen' WHERE Kundennummer = 'K2'"));
        Open();
        SetPaymentDate(QDate(2024, 4, 15));
        Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
        Press(OpenItemsTickAll);
        Enter(OpenItemsPaymentAmount, QStringLiteral("10"), OpenItemsVoucherNo);
        scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB-10"));
        scenario::ClearDialogs();
        scenario::Answer(c.reply);
        Press(OpenItemsBook);
        EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Restbetrag 140.00 als Skonto ausbuchen?")});
        EXPECT_EQ(Head("200", "Zahlung"), QString::fromUtf8(c.paid200));
        EXPECT_EQ(Head("201", "Zahlung"), QString::fromUtf8(c.paid201));
        EXPECT_EQ(Head("200", "Status"), QString::fromUtf8(c.status200));
        EXPECT_EQ(Head("201", "Status"), QString::fromUtf8(c.status201));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Zahlungseingang WHERE CAST(Zahlungsbetrag AS REAL) < 0")),
                  QStringLiteral("0"));
        Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
        EXPECT_EQ(scenario::Column(OpenItemsList, ColOpen), c.listedAfter);
        Press(OpenItemsCancel);
    }

    // The store checks again under the write lock what it books.
    db->Execute(QStringLiteral("DELETE FROM Zahlungseingang WHERE RechnungNr IN ('200', '201')"));
    db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Zahlung = NULL, Status = 'offen' WHERE Kundennummer = 'K2'"));
    PaymentBooking refused;
    refused.invoice = QStringLiteral("200");
    refused.payment = Money::FromInteger(-5);
    refused.rest = Money::FromInteger(105);
    refused.status = StatusOpen;
    refused.shownOpen = Money::FromInteger(100);
    const BookingOutcome outcome = StorePayments(0, {refused}, QStringLiteral("ZB-11"), QStringLiteral("15.04.2024"), 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.againstOpen);
    EXPECT_EQ(Head("200", "Zahlung"), QString());
    EXPECT_EQ(NewPayments(), 0);
}

// An invoice part-paid 5.00 whose priced positions are all deleted is
// over-settled: it stays open with the customer's credit of 5.00, the open
// items list it, and paying the credit back settles it.
TEST_F(OpenItemsWindowTest, ACreditLeftByALoweredInvoiceStaysListed)
{
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A9")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Ware")},
                                           {QStringLiteral("Lagerstand"), QStringLiteral("0")}});
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K4")},
                                          {QStringLiteral("Name1"), QStringLiteral("Wagner")}});
    Invoice("950", "K4", "8/3/30", "0.00", nullptr);
    const auto position = [](const char* posNr, const char* price) { return WarePosition("950", posNr, price); };
    ASSERT_EQ(documents::SavePosition(position("1", "50")).outcome, documents::PositionSaveOutcome::Saved);
    ASSERT_EQ(documents::SavePosition(position("2", "0")).outcome, documents::PositionSaveOutcome::Saved);
    const auto pay = [&](const QString& amount, bool asked) {
        Open();
        SetPaymentDate(QDate(2024, 4, 15));
        Enter(OpenItemsCustomerNo, QStringLiteral("K4"), OpenItemsVoucherNo);
        scenario::TickListRow(OpenItemsList, 0, true);
        Run();
        Enter(OpenItemsPaymentAmount, amount, OpenItemsVoucherNo);
        scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB"));
        scenario::ClearDialogs();
        if (asked)
            scenario::Answer(ui::ReplyNo);
        Press(OpenItemsBook);
        Press(OpenItemsCancel);
    };
    pay(QStringLiteral("5"), true);
    ASSERT_EQ(Head("950", "Zahlung"), QStringLiteral("5.00"));

    documents::PositionDeleteRequest del;
    del.number = QStringLiteral("950");
    del.posNr = QStringLiteral("1");
    del.journalDate = QStringLiteral("02.03.2024");
    const documents::PositionDeleteResult deleted = documents::DeletePosition(del);
    ASSERT_EQ(deleted.outcome, documents::PositionDeleteOutcome::Deleted);
    EXPECT_EQ(Head("950", "Inklusive"), QStringLiteral("0.00"));
    EXPECT_EQ(deleted.totals.overSettledBy, QStringLiteral("5.00"));
    EXPECT_EQ(Head("950", "Status"), QStringLiteral("offen"));
    Open();
    Enter(OpenItemsCustomerNo, QStringLiteral("K4"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Column(OpenItemsList, ColOpen), QStringList({"-5.00"}));
    Press(OpenItemsCancel);

    pay(QStringLiteral("-5"), false);
    EXPECT_EQ(Head("950", "Zahlung"), QStringLiteral("0.00"));
    EXPECT_EQ(Head("950", "Status"), QStringLiteral("erledigt"));
}

// ---------------------------------------------------------------------------
// What a payment records: one open amount (total - paid - discounts granted)
// in the list, the booking, the status and dunning.

class PaymentRuleTest : public OpenItemsWindowTest {
protected:
    void SetUp() override
    {
        OpenItemsWindowTest::SetUp();
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("8/2/30")},
                                                           {QStringLiteral("Skontotage"), QStringLiteral("8")},
                                                           {QStringLiteral("Skonto"), QStringLiteral("2")},
                                                           {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K9")},
                                              {QStringLiteral("Name1"), QStringLiteral("Gruber")}});
    }
    // Lists customer K9 on 05.03.2024 (within the discount days of an
    // invoice of 01.03.2024), ticks its first invoice, types `amount` (none
    // when empty) and books, answering the one dialog with `reply` (-1: none comes).
    void PayFirstInvoice(const QString& amount, int reply = -1)
    {
        Open();
        SetPaymentDate(QDate(2024, 3, 5));
        Enter(OpenItemsCustomerNo, QStringLiteral("K9"), OpenItemsVoucherNo);
        ASSERT_GE(scenario::Rows(OpenItemsList), 1);
        scenario::TickListRow(OpenItemsList, 0, true);
        Run();
        if (!amount.isEmpty())
            Enter(OpenItemsPaymentAmount, amount, OpenItemsVoucherNo);
        scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB"));
        scenario::ClearDialogs();
        if (reply >= 0)
            scenario::Answer(reply);
        Press(OpenItemsBook);
    }
    QString Discounts(const char* no)
    {
        return db->Value(QStringLiteral("SELECT group_concat(Skonto, '+') FROM Zahlungseingang WHERE RechnungNr = ?"),
                         {QString::fromUtf8(no)});
    }
    // The open amount the window lists for customer K9's invoice, "" when it is not listed.
    QString ListedOpen()
    {
        Enter(OpenItemsCustomerNo, QStringLiteral("K9"), OpenItemsVoucherNo);
        return scenario::Rows(OpenItemsList) == 0 ? QString() : scenario::Cell(OpenItemsList, 0, ColOpen);
    }
};

TEST_F(PaymentRuleTest, APaymentRecordsADiscountOnlyWhenItSettlesTheInvoice)
{
    struct Case {
        const char* what;
        const char* total;
        const char* typed;
        int reply;
        QStringList messages;
        const char* paid;
        const char* discount;
        const char* status;
        const char* listedAfter;
    };
    const Case cases[] = {
        {"the full amount typed is no overpayment and takes no discount", "120.00", "120", -1, {},
         "120.00", "0.00", "erledigt", ""},
        {"no amount typed: paid less the discount", "120.00", "", -1, {}, "117.60", "2.40", "erledigt", ""},
        {"beyond the full amount: only what is beyond is overpaid", "120.00", "125", ui::ReplyOK,
         {QStringLiteral("Rechnung-Nr 900 ist um 5.00 überzahlt.\n\rDie ganze Zahlung ist auf der Rechnung gebucht; "
                         "sie bleibt mit dem Guthaben offen.")},
         "125.00", "0.00", "offen", "-5.00"},
        // The rest named is what stays open on "Nein" and what "Ja" writes
        // off: the proposed discount of 0.72 is not taken by a part payment.
        {"a part payment whose rest stays open takes no discount", "36.00", "2", ui::ReplyNo,
         {QStringLiteral("Restbetrag 34.00 als Skonto ausbuchen?")}, "2.00", "0.00", "offen", "34.00"},
        {"a part payment whose rest is written off", "36.00", "2", ui::ReplyYes,
         {QStringLiteral("Restbetrag 34.00 als Skonto ausbuchen?")}, "2.00", "34.00", "erledigt", ""},
        {"a credit note refunded takes no cash discount", "-24.00", "", -1, {}, "-24.00", "0.00",
         "erledigt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No invoice 900 yet: the one of the case before is gone with its
        // position and payments.
        db->Execute(QStringLiteral("DELETE FROM Rechnung_Head WHERE Kundennummer = 'K9'"));
        db->Execute(QStringLiteral("DELETE FROM Rechnung_Pos WHERE BelegNr = '900'"));
        db->Execute(QStringLiteral("DELETE FROM Zahlungseingang WHERE RechnungNr = '900'"));
        testsupport::StoreAsAnOlderProgram(0, [&] { Invoice("900", "K9", "8/2/30", c.total, nullptr); });
        PayFirstInvoice(QString::fromUtf8(c.typed), c.reply);
        EXPECT_EQ(scenario::MessageTexts(), c.messages);
        EXPECT_EQ(Head("900", "Zahlung"), QString::fromUtf8(c.paid));
        EXPECT_EQ(Discounts("900"), QString::fromUtf8(c.discount));
        EXPECT_EQ(Head("900", "Status"), QString::fromUtf8(c.status));
        EXPECT_EQ(ListedOpen(), QString::fromUtf8(c.listedAfter));
        Press(OpenItemsCancel);
    }
}

// The invoice frame names the rest a part payment leaves, without the
// discount it does not take: the question, the list row and the list after
// the booking all show the 34.00 that stay open.
TEST_F(PaymentRuleTest, TheFrameNamesTheRestThatStaysOpen)
{
    Invoice("900", "K9", "8/2/30", "36.00", nullptr);
    Open();
    SetPaymentDate(QDate(2024, 3, 5));
    Enter(OpenItemsCustomerNo, QStringLiteral("K9"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 1);
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("0.72"));
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), QStringLiteral("35.28"));
    Enter(OpenItemsFramePayment, QStringLiteral("2"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("0.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("34.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Restbetrag 34.00 als Skonto ausbuchen?")});
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), QStringLiteral("0.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("2.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColRest), QStringLiteral("34.00"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), QStringLiteral("2.00"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB"));
    scenario::ClearDialogs();
    Press(OpenItemsBook);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Head("900", "Zahlung"), QStringLiteral("2.00"));
    EXPECT_EQ(Discounts("900"), QStringLiteral("0.00"));
    EXPECT_EQ(Head("900", "Status"), QStringLiteral("offen"));
    EXPECT_EQ(ListedOpen(), QStringLiteral("34.00"));
}

// A rest left open is paid later in full: paid and discounts add up to the
// invoice, never beyond it.
TEST_F(PaymentRuleTest, TheRestOfAPartPaymentIsPaidInFull)
{
    Invoice("900", "K9", "8/2/30", "36.00", nullptr);
    PayFirstInvoice(QStringLiteral("2"), ui::ReplyNo);
    EXPECT_EQ(ListedOpen(), QStringLiteral("34.00"));
    Press(OpenItemsCancel);
    PayFirstInvoice(QStringLiteral("34"));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Head("900", "Zahlung"), QStringLiteral("36.00"));
    EXPECT_EQ(Discounts("900"), QStringLiteral("0.00+0.00"));
    EXPECT_EQ(Head("900", "Status"), QStringLiteral("erledigt"));
}

// An invoice of 120.00 paid with its 2.40 discount, raised by 12.00: the
// message, the list and dunning name the same 12.00, and once they are paid
// it is settled and dunned no more. Lowered below what was paid, its
// discount goes, it says by how much it is over-settled and stays open with
// the customer's credit, listed and never dunned.
TEST_F(PaymentRuleTest, AChangedPaidInvoiceHasOneOpenAmount)
{
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A9")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Ware")},
                                           {QStringLiteral("Lagerstand"), QStringLiteral("100")}});
    testsupport::SeedCountedStock(*db, QStringLiteral("A9"), QStringLiteral("100"));
    Invoice("900", "K9", "8/2/30", "0.00", nullptr);
    const auto position = [](const char* posNr, const char* price) { return WarePosition("900", posNr, price); };
    ASSERT_EQ(documents::SavePosition(position("1", "100")).outcome, documents::PositionSaveOutcome::Saved);
    ASSERT_EQ(Head("900", "Inklusive"), QStringLiteral("120.00"));
    PayFirstInvoice(QString());
    ASSERT_EQ(Head("900", "Status"), QStringLiteral("erledigt"));
    ASSERT_EQ(Discounts("900"), QStringLiteral("2.40"));
    Press(OpenItemsCancel);

    const documents::PositionSaveResult raised = documents::SavePosition(position("2", "10"));
    ASSERT_EQ(raised.outcome, documents::PositionSaveOutcome::Saved);
    EXPECT_EQ(raised.totals.reopenedWithOpen, QStringLiteral("12.00"));
    EXPECT_EQ(Head("900", "Status"), QStringLiteral("offen"));
    Open();
    EXPECT_EQ(ListedOpen(), QStringLiteral("12.00"));
    Press(OpenItemsCancel);
    loop::RunCommand(CmdDunning);
    scenario::Pump();
    ASSERT_TRUE(ui::WindowExists(DunningListWindowNo));
    const int dunned = static_cast<int>(scenario::Column(DunningList, DunInvoiceNo).indexOf(QStringLiteral("900")));
    ASSERT_GE(dunned, 0);
    EXPECT_EQ(scenario::Cell(DunningList, dunned, DunOpen), QStringLiteral("12.00"));
    Press(DunningCancel);

    PayFirstInvoice(QStringLiteral("12"));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Head("900", "Zahlung"), QStringLiteral("129.60"));
    EXPECT_EQ(Head("900", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(ListedOpen(), QString());
    Press(OpenItemsCancel);
    loop::RunCommand(CmdDunning);
    scenario::Pump();
    EXPECT_FALSE(scenario::Column(DunningList, DunInvoiceNo).contains(QStringLiteral("900"))) << "nothing of it is dunned";
    Press(DunningCancel);

    // Lowered to 120.00, below the 129.60 paid: the discount settles
    // nothing any more and is taken back, the customer's credit is what he
    // paid beyond (not the discount with it).
    documents::PositionDeleteRequest del;
    del.number = QStringLiteral("900");
    del.posNr = QStringLiteral("2");
    del.journalDate = QStringLiteral("06.03.2024");
    const documents::PositionDeleteResult deleted = documents::DeletePosition(del);
    ASSERT_EQ(deleted.outcome, documents::PositionDeleteOutcome::Deleted);
    EXPECT_EQ(deleted.totals.overSettledBy, QStringLiteral("9.60"));
    EXPECT_EQ(deleted.totals.reopenedWithOpen, QString());
    EXPECT_EQ(Head("900", "Status"), QStringLiteral("offen"));
    EXPECT_EQ(Discounts("900"), QStringLiteral("0.00+0.00"));
    Open();
    EXPECT_EQ(ListedOpen(), QStringLiteral("-9.60"));
    Press(OpenItemsCancel);
    loop::RunCommand(CmdDunning);
    scenario::Pump();
    EXPECT_FALSE(scenario::Column(DunningList, DunInvoiceNo).contains(QStringLiteral("900"))) << "a credit is not dunned";
    Press(DunningCancel);
}


// The same invoice, raised by 12.00 after its 2.40 discount, paid 20.00 in
// the frame: the booking takes the discount back before any of the payment
// is the customer's credit (137.60 paid on 132.00: 5.60). The frame's rest
// names those 5.60 before the booking, as the list row, the message and the
// list afterwards do, not the 8.00 that would have kept the discount in.
TEST_F(PaymentRuleTest, TheFrameNamesTheCreditTheBookingLeaves)
{
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A9")},
                                           {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Ware")},
                                           {QStringLiteral("Lagerstand"), QStringLiteral("100")}});
    testsupport::SeedCountedStock(*db, QStringLiteral("A9"), QStringLiteral("100"));
    Invoice("900", "K9", "8/2/30", "0.00", nullptr);
    const auto position = [](const char* posNr, const char* price) { return WarePosition("900", posNr, price); };
    ASSERT_EQ(documents::SavePosition(position("1", "100")).outcome, documents::PositionSaveOutcome::Saved);
    PayFirstInvoice(QString());
    ASSERT_EQ(Discounts("900"), QStringLiteral("2.40"));
    Press(OpenItemsCancel);
    ASSERT_EQ(documents::SavePosition(position("2", "10")).outcome, documents::PositionSaveOutcome::Saved);

    Open();
    SetPaymentDate(QDate(2024, 3, 5));
    ASSERT_EQ(ListedOpen(), QStringLiteral("12.00"));
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    Enter(OpenItemsFramePayment, QStringLiteral("20"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameDiscount), QStringLiteral("0.00"));
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), QStringLiteral("-5.60"));
    scenario::ClearDialogs();
    Press(OpenItemsFrameOk);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColPayment), QStringLiteral("20.00"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColRest), QStringLiteral("-5.60"));
    scenario::Type(OpenItemsVoucherNo, QStringLiteral("ZB"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Rechnung-Nr 900 ist um 5.60 überzahlt.\n\rDie ganze Zahlung ist auf der "
                                         "Rechnung gebucht; sie bleibt mit dem Guthaben offen.")});
    EXPECT_EQ(Head("900", "Zahlung"), QStringLiteral("137.60"));
    EXPECT_EQ(Discounts("900"), QStringLiteral("0.00+0.00"));
    EXPECT_EQ(ListedOpen(), QStringLiteral("-5.60"));
    Press(OpenItemsCancel);
}


// The open items window books a payment only while the user holds "Offene
// Posten Verwaltung" as stored, read inside the booking's transaction: taken
// away on another workstation while the window is open, nothing is booked.
TEST_F(OpenItemsWindowTest, ABookingReadsTheOpenItemsRightAsStored)
{
    looptest::AddSecondUserAdministrator();
    Open();
    SetPaymentDate(QDate(2024, 4, 15));
    Enter(OpenItemsCustomerNo, QStringLiteral("K2"), OpenItemsVoucherNo);
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    looptest::WithdrawRightsElsewhere(db->file()); // Anna takes every right from Chef
    scenario::AnswerText(QStringLiteral("BANK-3"));
    scenario::AnswerAny(ui::ReplyOK);
    Press(OpenItemsBook);
    EXPECT_EQ(NewPayments(), 0);
    EXPECT_EQ(Head("201", "Zahlung"), QString());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Sie haben keine Berechtigung für die Offene Posten Verwaltung")))
        << scenario::MessageTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

} // namespace
