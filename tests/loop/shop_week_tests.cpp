// A shop's week on a fresh installation, through the windows as its staff
// works: the master data entered in their windows; a purchase order and its
// goods receipt with the supplier's delivery charge; a quote made into an
// order, a delivery note and an invoice with a discount and two VAT rates,
// paid in part and then in full with cash discount; an overdue invoice and
// its dunning letter; at the till sales paid in cash, by card and split, a
// deposit and a payout in the cash book, the drawer counted and the day's
// cash report; an evaluation and a sales list. Every figure is worked out by
// hand below and compared with what the program stored, showed or printed.
#include "app/base/commands/masterdata.h"
#include "app/base/commands/openitems.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/stock.h"
#include "app/base/document_kinds.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/pos/touch_keys.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/pos/cash_windows.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_window.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/saleslists/sales_list_dialog.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "tests/loop/pos/touch_fixture.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/utf8_text.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace {

using namespace vendrana;
namespace ui = platform::ui;
namespace pt = platform::print::testing;
using testsupport::Row;
using namespace vendrana::stock;
using namespace vendrana::pos;
using namespace vendrana::documents::openitems;

class ShopWeek : public testsupport::DesktopTest {
protected:
    void Prepare() override
    {
        Today(2, 11);
        Settings.QtyDecimals = 2;
        Settings.AmountDecimals = 2;
        Settings.ReceiptPrinter = S("Bondrucker");
        testsupport::WriteButtonPictures(
            db->folder(), {"1_Suche.bmp", "3_OK.bmp", "3_Abbrechen.bmp", "3_Print.bmp", "3_Print_Kundenliste.bmp",
                           "3_Print_Lieferantenliste.bmp", "3_Print_Artikelliste.bmp", "3_Setartikel.bmp",
                           "3_Kassastand.bmp", "3_Print_Journal.bmp", "3_Print_Umsatzliste.bmp", "10_Neu.bmp",
                           "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp", "10_Touch.bmp"});
        touchtest::WriteKeyPictures(db->folder(),
                                    {"2_Bar.bmp", "2_Maestro.bmp", "2_Kreditkarte.bmp", "2_Menge.bmp", "2_Artikel.bmp",
                                     "2_Rabatt.bmp", "2_Sofortstorno.bmp", "2_Clear.bmp", "2_Preis.bmp",
                                     "2_Kassierer.bmp", "2_End.bmp", "2_Storno.bmp", "2_Retour.bmp"},
                                    false);
        QDir().mkpath(db->folder() + S("Anwenderdaten"));
        // The fresh installation has no master data yet: the first-steps
        // assistant comes up, and the user closes it to enter them himself.
        scenario::WhenWaiting([] { scenario::CloseBox(FirstStepsWindowNo); });
        hook = std::make_unique<pt::PrintTestHook>();
    }
    void TearDown() override
    {
        hook.reset();
        platform::SetWallClockForTests(QDateTime(QDate(2026, 12, 15), QTime(12, 0)));
        DesktopTest::TearDown();
    }

    // Closes `window` back to the InfoCenter; while master data are still
    // missing, the first-steps assistant comes up again and is closed.
    void BackToInfoCenter(int window)
    {
        const bool assistant = db->Value(S("SELECT Name1 FROM Firmenstamm ORDER BY rowid DESC LIMIT 1")).isEmpty()
                               || db->Count(S("Warengruppen")) == 0 || db->Count(S("Artikel")) == 0
                               || db->Count(S("Kunden")) == 0;
        if (assistant)
            scenario::WhenWaiting([] { scenario::CloseBox(FirstStepsWindowNo); });
        loop::CloseWindowAndShowInfoCenter(window);
        EXPECT_EQ(scenario::PendingSteps(), 0);
    }

    // The program's clock on a day of 2026.
    static void Today(int day, int month)
    {
        platform::SetWallClockForTests(QDateTime(QDate(2026, month, day), QTime(10, 0)));
    }
    static int C(DocumentKind kind, DocControlOffset offset) { return DocControl(kind, offset); }

    // Presses OK with the "… wurde angelegt" message answered; returns it.
    QString SaveAnswered(int ok)
    {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(ok);
        return scenario::LastMessage().text;
    }
    void CodeTableRow(int command, const masterdata::CodeTableDesign& d, const char* key, QStringList values)
    {
        Open(command, d.window);
        Enter(d.KeyField(), S(key), d.ValueField(0));
        for (int i = 0; i < values.size(); ++i)
            scenario::Type(d.ValueField(i), values.at(i));
        Run();
        EXPECT_EQ(SaveAnswered(d.Ok()), S(key) + S(" wurde angelegt"));
        BackToInfoCenter(d.window);
    }
    // Chooses the entry `text` of a combo box.
    static void Choose(int combo, const char* text)
    {
        for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
            if (ui::ComboEntryText(combo, i) == S(text)) {
                scenario::ChooseEntry(combo, i);
                return;
            }
        ADD_FAILURE() << "no entry " << text << " in combo " << combo;
    }

    // A new document of `kind` for `partner`, its head stored.
    void NewDocument(DocumentKind kind, const char* partner)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        Enter(C(kind, DocFieldPartnerNo), S(partner), C(kind, DocFieldAddress));
        Press(C(kind, DocButtonOk));
    }
    // A position: `quantity` of `article`, with `discount` percent when given.
    void Position(DocumentKind kind, const char* article, const char* quantity, const char* discount = nullptr)
    {
        Enter(C(kind, DocFieldArticleNo), S(article), C(kind, DocFieldArticleText));
        Enter(C(kind, DocFieldQuantity), S(quantity), C(kind, DocFieldNetPrice));
        if (discount)
            Enter(C(kind, DocFieldDiscount1), S(discount), C(kind, DocFieldNetPrice));
        Press(C(kind, DocButtonOk));
    }
    QString Number(DocumentKind kind) { return scenario::Text(C(kind, DocFieldNumber)); }
    void CloseDocument(DocumentKind kind) { BackToInfoCenter(KindInfo(kind).deskWindow); }

    // Shows the kind's InfoCenter tab and selects the row of `number`.
    void SelectOnInfoCenter(DocumentKind kind, const QString& number)
    {
        const int tab = 1 + static_cast<int>(std::find(CanonicalKindOrder().begin(), CanonicalKindOrder().end(), kind)
                                             - CanonicalKindOrder().begin());
        scenario::ChooseTab(820, tab);
        Run();
        const int list = KindInfo(kind).infoCenterList;
        const int row = static_cast<int>(scenario::Column(list, 1).indexOf(number));
        ASSERT_GE(row, 0) << "no " << number.toStdString() << " on the InfoCenter";
        scenario::ClickListRow(list, row);
        Run();
    }
    // The follow-up document of `number` through the status window.
    QString FollowUp(DocumentKind kind, const QString& number, int button, DocumentKind target)
    {
        SelectOnInfoCenter(kind, number);
        Press(workspace::BtnStatus);
        EXPECT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
        Press(button);
        EXPECT_TRUE(ui::WindowExists(KindInfo(target).deskWindow));
        const QString made = Number(target);
        CloseDocument(target);
        return made;
    }

    QString Value(const QString& sql, const QStringList& params = {}) { return db->Value(sql, params); }
    QString Head(DocumentKind kind, const QString& number, const char* columns)
    {
        return Value(S("SELECT %1 FROM %2 WHERE BelegNr = ?").arg(S(columns), KindInfo(kind).HeadTable()), {number});
    }
    QStringList Positions(DocumentKind kind, const QString& number, const char* columns)
    {
        QStringList rows;
        for (const Row& row : db->Rows(S("SELECT %1 FROM %2 WHERE BelegNr = ? ORDER BY rowid")
                                           .arg(S(columns), KindInfo(kind).PositionTable()),
                                       {number})) {
            QStringList cells;
            for (const auto& cell : row)
                cells << cell.second;
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QString Stock(const char* article)
    {
        return Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"), {S(article)});
    }

    std::unique_ptr<pt::PrintTestHook> hook;
};

TEST_F(ShopWeek, FromThePurchaseOrderToTheCashReport)
{
    using masterdata::CodeTableDesign;
    const DocumentKind order = DocumentKind::PurchaseOrder;

    // ---------------------------------------------------------------------
    // Monday 2 November: the master data, through their windows; the
    // company first.
    Open(CmdCompanyData, CompanyDataWindowNo);
    scenario::Type(masterdata::CompanyName1, S("Werkzeug Wagner KG"));
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::CloseBox(FirstStepsWindowNo); }); // the other master data are missing
    Press(masterdata::CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, S("Stammdaten wurden gespeichert!"));
    EXPECT_EQ(scenario::PendingSteps(), 0);
    CodeTableRow(CmdProductGroups, masterdata::ProductGroupDesign(), "Werkzeug", {S("20"), S("4000"), S("5000")});
    CodeTableRow(CmdProductGroups, masterdata::ProductGroupDesign(), "Buecher", {S("10"), S("4010"), S("5010")});
    CodeTableRow(CmdPaymentTerms, masterdata::PaymentTermsDesign(), "8/2/30", {S("8"), S("2"), S("30")});
    // Collected goods cost nothing; the post charges 5.00 + 20 %. The
    // first term is what a document proposes for a partner without one.
    CodeTableRow(CmdDeliveryTerms, masterdata::DeliveryTermsDesign(), "Abholung", {S("0"), S("20")});
    CodeTableRow(CmdDeliveryTerms, masterdata::DeliveryTermsDesign(), "Post", {S("5"), S("20")});
    EXPECT_EQ(Value(S("SELECT WGMwst FROM Warengruppen WHERE WG = 'Buecher'")), S("10"));
    EXPECT_EQ(Value(S("SELECT Lieferpauschale || '/' || Mwst FROM Lieferkonditionen WHERE LK = 'Post'")), S("5.00/20"));

    Open(CmdSupplierMaster, SupplierMasterWindowNo);
    Enter(masterdata::SupplierNumberField, S("L1"), masterdata::SupplierName1Field);
    scenario::Type(masterdata::SupplierName1Field, S("Huber Großhandel"));
    scenario::Type(masterdata::SupplierCityField, S("Linz"));
    Choose(masterdata::SupplierDeliveryTermsCombo, "Post");
    Run();
    EXPECT_EQ(SaveAnswered(masterdata::SupplierOk), S("L1 wurde angelegt"));
    BackToInfoCenter(SupplierMasterWindowNo);

    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    const struct {
        const char *number, *name, *terms;
    } customers[] = {{"K1", "Barverkauf", nullptr}, {"K2", "Meier", "8/2/30"}};
    for (const auto& c : customers) {
        Enter(masterdata::CustomerNumberField, S(c.number), masterdata::CustomerName1Field);
        scenario::Type(masterdata::CustomerName1Field, S(c.name));
        scenario::Type(masterdata::CustomerCityField, S("Wien"));
        if (c.terms)
            Choose(masterdata::CustomerPaymentTermsCombo, c.terms);
        Run();
        EXPECT_EQ(SaveAnswered(masterdata::CustomerOk), S(c.number) + S(" wurde angelegt"));
    }
    BackToInfoCenter(CustomerMasterWindowNo);

    Open(CmdArticleMaster, ArticleMasterWindowNo);
    const struct {
        const char *number, *text, *group, *sales, *purchase;
    } articles[] = {{"1001", "Schraubzwinge", "Werkzeug", "10", "6"}, {"2001", "Handbuch", "Buecher", "20", "12"}};
    for (const auto& a : articles) {
        Enter(masterdata::ArticleNumberField, S(a.number), masterdata::ArticleDescriptionEditor);
        scenario::Type(masterdata::ArticleDescriptionEditor, S(a.text));
        scenario::Type(masterdata::ArticleSalesPriceField, S(a.sales));
        scenario::Type(masterdata::ArticlePurchasePriceField, S(a.purchase));
        Choose(masterdata::ArticleGroupCombo, a.group);
        Run();
        EXPECT_EQ(SaveAnswered(masterdata::ArticleOk), S(a.number) + S(" wurde angelegt"));
    }
    BackToInfoCenter(ArticleMasterWindowNo);
    EXPECT_EQ(Value(S("SELECT group_concat(Artikelnummer || ':' || ArtWG || ':' || VK || ':' || EK, ' ') FROM "
                      "Artikel ORDER BY Artikelnummer")),
              S("1001:Werkzeug:10.00:6.00 2001:Buecher:20.00:12.00"));

    // ---------------------------------------------------------------------
    // The purchase order to L1: its delivery terms add the charge as 9999.
    //   10 x 1001 at 6.00  = 60.00 net, 20 % = 12.00
    //    5 x 2001 at 12.00 = 60.00 net, 10 % =  6.00
    //   delivery charge    5.00 net, 20 % =  1.00
    //   net 125.00, VAT 19.00, gross 144.00
    NewDocument(order, "L1");
    const QString orderNo = Number(order);
    ASSERT_FALSE(orderNo.isEmpty()) << scenario::LastMessage().text.toStdString();
    Position(order, "1001", "10");
    Position(order, "2001", "5");
    CloseDocument(order);
    EXPECT_EQ(Positions(order, orderNo, "PosNr, ArtNr, Menge, Preis, Mwst, Gesamt, Mwst_Betrag, Brutto"),
              QStringList({S("9999||1|5.00|20|5.00|1.00|6.00"), S("1|1001|10.00|6.00|20|60.00|12.00|72.00"),
                           S("2|2001|5.00|12.00|10|60.00|6.00|66.00")}));
    EXPECT_EQ(Head(order, orderNo, "Betrag || '/' || Inklusive"), S("125.00/144.00"));

    // The goods arrive with the delivery note "LS-77": every row booked,
    // the charge as a cost position without stock, into incoming invoice 1
    // with the order's figures (net 125.00, gross 144.00).
    Open(CmdGoodsReceipt, GoodsReceiptWindowNo);
    Enter(ReceiptSupplier, S("L1"), ReceiptDeliveryNote);
    ui::SetControlText(ReceiptDeliveryNote, S("LS-77"));
    ASSERT_EQ(scenario::Rows(ReceiptList), 3);
    Press(ReceiptTickAll);
    EXPECT_EQ(scenario::Text(ReceiptSum), S("125.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(ReceiptBook);
    EXPECT_EQ(scenario::LastMessage().text, S("Eingangsrechnung-Nr 1 wurde erfolgreich erstellt!"));
    const DocumentKind incoming = DocumentKind::IncomingInvoice;
    EXPECT_EQ(Head(incoming, S("1"), "LiefNr || '/' || Lieferschein || '/' || Betrag || '/' || Inklusive"),
              S("L1/LS-77/125.00/144.00"));
    EXPECT_EQ(Head(order, orderNo, "Status"), S("erledigt"));
    EXPECT_EQ(Stock("1001"), S("10.00"));
    EXPECT_EQ(Stock("2001"), S("5.00"));

    // An invoice of one book to K2, on its payment terms 8/2/30: due on
    // 2 December. 1 x 20.00 net, 10 % = 2.00, gross 22.00.
    const DocumentKind invoice = DocumentKind::Invoice;
    NewDocument(invoice, "K2");
    const QString overdueNo = Number(invoice);
    Position(invoice, "2001", "1");
    CloseDocument(invoice);
    EXPECT_EQ(overdueNo, S("1"));
    EXPECT_EQ(Head(invoice, overdueNo, "Datum || '/' || ZK || '/' || Betrag || '/' || Inklusive || '/' || Status"),
              S("02.11.2026/8/2/30/20.00/22.00/offen"));
    EXPECT_EQ(Stock("2001"), S("4.00"));

    // ---------------------------------------------------------------------
    // Monday 7 December: a quote to K2, made into an order, a delivery note
    // and an invoice.
    //   4 x 1001 at 10.00 = 40.00, less 10 % = 36.00 net, 20 % = 7.20, 43.20
    //   2 x 2001 at 20.00 = 40.00 net,                 10 % = 4.00, 44.00
    //   net 76.00, VAT 11.20, gross 87.20
    Today(7, 12);
    NewDocument(DocumentKind::Quote, "K2");
    const QString quoteNo = Number(DocumentKind::Quote);
    Position(DocumentKind::Quote, "1001", "4", "10");
    Position(DocumentKind::Quote, "2001", "2");
    CloseDocument(DocumentKind::Quote);
    const char* figures = "ArtNr, Menge, Preis, Rabatt, Mwst, Gesamt, Mwst_Betrag, Brutto";
    const QStringList positions{S("1001|4.00|10.00|10.00|20|36.00|7.20|43.20"),
                                S("2001|2.00|20.00|0.00|10|40.00|4.00|44.00")};
    EXPECT_EQ(Positions(DocumentKind::Quote, quoteNo, figures), positions);
    EXPECT_EQ(Head(DocumentKind::Quote, quoteNo, "Betrag || '/' || Inklusive"), S("76.00/87.20"));

    const QString orderFromQuote =
        FollowUp(DocumentKind::Quote, quoteNo, documents::StatusFirstFollowUp, DocumentKind::Order);
    const QString deliveryNo =
        FollowUp(DocumentKind::Order, orderFromQuote, documents::StatusFirstFollowUp, DocumentKind::DeliveryNote);
    const QString invoiceNo =
        FollowUp(DocumentKind::DeliveryNote, deliveryNo, documents::StatusFirstFollowUp, invoice);
    EXPECT_EQ(invoiceNo, S("2"));
    EXPECT_EQ(Positions(invoice, invoiceNo, figures), positions);
    EXPECT_EQ(Head(invoice, invoiceNo, "ZK || '/' || Betrag || '/' || Inklusive || '/' || Status"),
              S("8/2/30/76.00/87.20/offen"));
    EXPECT_EQ(Head(DocumentKind::Quote, quoteNo, "Status"), S("erledigt"));
    EXPECT_EQ(Head(DocumentKind::Order, orderFromQuote, "Status"), S("erledigt"));
    // The delivery note took the goods: 10 - 4 and 4 - 2; the invoice of
    // the delivery note takes nothing more.
    EXPECT_EQ(Stock("1001"), S("6.00"));
    EXPECT_EQ(Stock("2001"), S("2.00"));

    // ---------------------------------------------------------------------
    // Thursday 10 December: K2 pays 40.00 of invoice 2. Within the 8 days
    // the window proposes 2 % of the open 87.20 = 1.744, so 1.74, as cash
    // discount; the part payment takes none, and the rest of 47.20 stays
    // open.
    Today(10, 12);
    Open(CmdOpenItems, OpenItemsWindowNo);
    ui::FocusControl(OpenItemsInvoiceNo);
    Run();
    Enter(OpenItemsInvoiceNo, invoiceNo, OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Rows(OpenItemsList), 1);
    EXPECT_EQ(scenario::Text(OpenItemsCustomerNo), S("K2"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColOpen), S("87.20"));
    EXPECT_EQ(scenario::Cell(OpenItemsList, 0, ColDiscount), S("1.74"));
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    EXPECT_EQ(scenario::Text(OpenItemsFramePayment), S("85.46"));
    Enter(OpenItemsFrameDiscount, S("0"), OpenItemsVoucherNo);
    Enter(OpenItemsFramePayment, S("40"), OpenItemsVoucherNo);
    EXPECT_EQ(scenario::Text(OpenItemsFrameRest), S("47.20"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo); // the rest is no discount
    Press(OpenItemsFrameOk);
    EXPECT_EQ(scenario::LastMessage().text, S("Restbetrag 47.20 als Skonto ausbuchen?"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), S("40.00"));
    scenario::Type(OpenItemsVoucherNo, S("Z1"));
    scenario::ClearDialogs();
    Press(OpenItemsBook);
    EXPECT_TRUE(scenario::Dialogs().empty()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Head(invoice, invoiceNo, "Zahlung || '/' || Status"), S("40.00/offen"));
    BackToInfoCenter(OpenItemsWindowNo);

    // Monday 14 December, still within the 8 days: the rest with cash
    // discount, 2 % of the open 47.20 = 0.944, so 0.94; 47.20 - 0.94 = 46.26
    // paid. Paid in all 40.00 + 46.26 = 86.26, settled with 0.94 discount.
    Today(14, 12);
    Open(CmdOpenItems, OpenItemsWindowNo);
    Enter(OpenItemsCustomerNo, S("K2"), OpenItemsVoucherNo);
    ASSERT_EQ(scenario::Column(OpenItemsList, ColInvoiceNo), QStringList({overdueNo, invoiceNo}));
    // The payment column holds what is about to be booked: nothing before
    // the row is ticked (the 40.00 paid before are out of the open amount).
    EXPECT_EQ(scenario::Row(OpenItemsList, 1).mid(ColOpen, 3), QStringList({S("47.20"), S("0.94"), QString()}));
    scenario::TickListRow(OpenItemsList, 1, true);
    Run();
    EXPECT_EQ(scenario::Cell(OpenItemsList, 1, ColPayment), S("46.26"));
    EXPECT_EQ(scenario::Text(OpenItemsSum), S("46.26"));
    scenario::Type(OpenItemsVoucherNo, S("Z2"));
    scenario::ClearDialogs();
    Press(OpenItemsBook);
    EXPECT_TRUE(scenario::Dialogs().empty()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Head(invoice, invoiceNo, "Zahlung || '/' || Status"), S("86.26/erledigt"));
    QStringList payments;
    for (const Row& row : db->Rows(S("SELECT BelegNr, Datum, Zahlungsbetrag, IFNULL(Skonto, '') FROM Zahlungseingang "
                                     "WHERE RechnungNr = ? ORDER BY rowid"),
                                   {invoiceNo}))
        payments << row[0].second + S(" ") + row[1].second + S(" ") + row[2].second + S(" ") + row[3].second;
    EXPECT_EQ(payments, QStringList({S("Z1 10.12.2026 40.00 0.00"), S("Z2 14.12.2026 46.26 0.94")}));
    // The overdue invoice 1 is still open, untouched.
    EXPECT_EQ(Head(invoice, overdueNo, "IFNULL(Zahlung, 'NULL') || '/' || Status"), S("NULL/offen"));
    BackToInfoCenter(OpenItemsWindowNo);

    // ---------------------------------------------------------------------
    // Tuesday 15 December: invoice 1 is overdue since 2 December; the
    // dunning list shows it alone, and its letter raises it to level 1.
    Today(15, 12);
    Open(CmdDunning, DunningListWindowNo);
    ASSERT_EQ(scenario::Column(DunningList, DunInvoiceNo), QStringList({overdueNo}));
    // Amount, open, and the sum paid as stored: nothing, never paid.
    EXPECT_EQ(scenario::Row(DunningList, 0).mid(DunAmount), QStringList({S("22.00"), S("22.00"), QString()}));
    hook->ClearJobs();
    Press(DunningPrintLetters);
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_TRUE(hook->LastJob()->succeeded);
    EXPECT_NE(hook->LastJob()->FindText(S("22.00")), nullptr) << hook->LastJob()->AllText().toStdString();
    EXPECT_EQ(Head(invoice, overdueNo, "Mahnstufe"), S("1"));
    BackToInfoCenter(DunningListWindowNo);

    // ---------------------------------------------------------------------
    // The till on 15 December. The fresh file has no till customer yet:
    // the till asks, and K1 is chosen.
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] {
        const int row = static_cast<int>(scenario::Column(masterdata::CustomerSearchList, 0).indexOf(S("K1")));
        scenario::DoubleClickListRow(masterdata::CustomerSearchList, std::max(row, 0));
    });
    scenario::Answer(ui::ReplyOK);
    loop::RunCommand(CmdTouchTill);
    Run();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldPartnerNo), S("K1"));
    const auto digits = [](const char* typed) {
        for (const char* c = typed; *c; ++c)
            scenario::Click(TouchDigit0 + (*c - '0'));
    };
    const auto ringUp = [&](const char* quantity, const char* article) {
        if (quantity) {
            digits(quantity);
            scenario::Click(TouchQuantity);
        }
        digits(article);
        scenario::Click(TouchArticle);
        Run();
    };
    std::vector<QString> receipts;
    // Sale 1: one clamp, 10.00 + 20 % = 12.00, paid with 20.00 in cash;
    // 8.00 change.
    ringUp(nullptr, "1001");
    receipts.push_back(scenario::Text(TillBase + DocFieldNumber));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("12.00"));
    QString change;
    scenario::WhenWaiting([&change] {
        change = scenario::Text(ChangeAmount);
        scenario::Click(ChangeOk);
    });
    digits("2000");
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(change, S("8.00"));
    // Sale 2: one book, 20.00 + 10 % = 22.00, by card.
    ringUp(nullptr, "2001");
    receipts.push_back(scenario::Text(TillBase + DocFieldNumber));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("22.00"));
    scenario::Click(TouchPayMaestro);
    Run();
    // Sale 3: two clamps, 2 x 12.00 = 24.00: 10.00 in cash, the rest of
    // 14.00 by card.
    ringUp("200", "1001");
    receipts.push_back(scenario::Text(TillBase + DocFieldNumber));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("24.00"));
    QString rest;
    scenario::WhenWaiting([&rest] {
        rest = scenario::Text(RestAmount);
        scenario::Click(RestMaestro);
    });
    digits("1000");
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(rest, S("14.00"));
    BackToInfoCenter(TouchTillWindowNo);

    QStringList paid;
    for (const Row& row : db->Rows(S("SELECT h.BelegNr, h.Inklusive, z.Zahlungsart, z.Zahlungsbetrag FROM Barverkauf_Head h "
                                     "JOIN Barzahlung z ON z.BelegNr = h.BelegNr ORDER BY z.rowid")))
        paid << row[0].second + S(" ") + row[1].second + S(" ") + row[2].second + S(" ") + row[3].second;
    ASSERT_EQ(receipts.size(), 3u);
    EXPECT_EQ(paid, QStringList({receipts[0] + S(" 12.00 BAR 12.00"), receipts[1] + S(" 22.00 MAESTRO 22.00"),
                                 receipts[2] + S(" 24.00 BAR 10.00"), receipts[2] + S(" 24.00 MAESTRO 14.00")}));
    // The drawer: 12.00 + 10.00 in cash.
    EXPECT_EQ(Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid DESC LIMIT 1")), S("22.00"));
    // Stock: 6 - 1 - 2 clamps, 2 - 1 books.
    EXPECT_EQ(Stock("1001"), S("3.00"));
    EXPECT_EQ(Stock("2001"), S("1.00"));

    // The cash book: 100.00 paid in, 15.00 paid out, the drawer counted.
    //   22.00 + 100.00 - 15.00 = 107.00
    loop::RunCommand(CmdCashManagement);
    Run();
    ASSERT_TRUE(ui::WindowExists(CashManagementWindowNo));
    for (const char* amount : {"100", "-15"}) {
        scenario::ClearDialogs();
        scenario::Type(pos::CashEntryAmount, S(amount));
        scenario::Click(pos::CashEntryText);
        Run();
        scenario::Click(pos::CashBookEntry);
        Run();
        EXPECT_TRUE(scenario::Dialogs().empty()) << scenario::LastMessage().text.toStdString();
    }
    EXPECT_EQ(Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid DESC LIMIT 1")), S("107.00"));
    scenario::ClearDialogs();
    scenario::Type(pos::CashCounted, S("107,00"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(pos::CashBookCounted);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Der Kassastand wurde ordnungsgemäß verbucht!"));
    EXPECT_EQ(Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")), S("107.00"));
    BackToInfoCenter(CashManagementWindowNo);

    // The day's cash report on the receipt printer:
    //   Werkzeug 12.00 + 24.00 = 36.00, Buecher 22.00; gross 58.00
    //   net 10.00 + 20.00 + 20.00 = 50.00; 20 % of 30.00 = 6.00, 10 % of 20.00 = 2.00
    //   BAR (the sales' cash) 12.00 + 10.00 = 22.00, MAESTRO 22.00 + 14.00 = 36.00;
    //   the cash book 100.00 - 15.00 = 85.00, counted without a difference;
    //   the drawer's cash 22.00 + 85.00 = 107.00
    hook->ClearJobs();
    loop::RunCommand(CmdCashReports);
    Run();
    ASSERT_TRUE(ui::WindowExists(CashReportWindowNo));
    scenario::Click(pos::CashReportTurnover);
    scenario::Click(pos::CashReportPrint);
    Run();
    ASSERT_NE(hook->LastJob(), nullptr);
    const QString report = pt::PdfText(hook->LastJob()->outputPath);
    const auto amountOf = [&report](const QString& label) {
        for (const QString& line : report.split(QLatin1Char('\n'))) {
            const QString simplified = line.simplified();
            if (simplified.startsWith(label + S(" ")))
                return simplified.mid(label.size() + 1);
        }
        return S("<no line ") + label + S(">");
    };
    EXPECT_EQ(amountOf(S("Werkzeug")), S("36.00")) << report.toStdString();
    EXPECT_EQ(amountOf(S("Buecher")), S("22.00"));
    EXPECT_EQ(amountOf(S("GESAMTUMSATZ brutto")), S("58.00"));
    EXPECT_EQ(amountOf(S("Gesamtumsatz netto")), S("50.00"));
    EXPECT_EQ(amountOf(S("20.00% Mwst von 30.00")), S("6.00"));
    EXPECT_EQ(amountOf(S("10.00% Mwst von 20.00")), S("2.00"));
    EXPECT_EQ(amountOf(S("BAR")), S("22.00"));
    EXPECT_EQ(amountOf(S("MAESTRO")), S("36.00"));
    EXPECT_EQ(amountOf(S("Ein-/Auszahlungen")), S("85.00"));
    EXPECT_EQ(amountOf(S("Kassendifferenzen")), S("0.00"));
    EXPECT_EQ(amountOf(S("Bargeld gesamt")), S("107.00"));

    // The split receipt's address corrected at the desk: it keeps both of
    // its payment rows.
    SelectOnInfoCenter(DocumentKind::CashSale, receipts[2]);
    Press(workspace::BtnEdit);
    ASSERT_TRUE(ui::WindowExists(KindInfo(DocumentKind::CashSale).deskWindow));
    scenario::Type(C(DocumentKind::CashSale, DocFieldAddress), S("Barverkauf\r\nWien"));
    Press(C(DocumentKind::CashSale, DocButtonOk));
    CloseDocument(DocumentKind::CashSale);
    EXPECT_EQ(Head(DocumentKind::CashSale, receipts[2], "Adresse"), S("Barverkauf\r\nWien"));
    QStringList split;
    for (const Row& row : db->Rows(S("SELECT Zahlungsart, Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ? ORDER BY rowid"),
                                   {receipts[2]}))
        split << row[0].second + S(" ") + row[1].second;
    EXPECT_EQ(split, QStringList({S("BAR 10.00"), S("MAESTRO 14.00")}));

    // ---------------------------------------------------------------------
    // The customer evaluation of K2 in 2026, whole numbers: November 20,
    // December 76, the year 96.
    const reports::EvaluationMemberInfo& customersEval = reports::MemberInfo(reports::EvaluationMember::Customer);
    Open(customersEval.command, customersEval.window);
    Enter(customersEval.Control(reports::EvalKey), S("K2"), customersEval.Control(reports::EvalFilter3));
    const int years = customersEval.Control(reports::EvalYearList);
    const int year = static_cast<int>(scenario::Column(years, 0).indexOf(S("2026")));
    ASSERT_GE(year, 0);
    EXPECT_EQ(scenario::Cell(years, year, 1), S("96"));
    EXPECT_EQ(scenario::Cell(years, year, 12), S("20"));
    EXPECT_EQ(scenario::Cell(years, year, 13), S("76"));

    // The customer sales list of the last year, by customer number:
    //   K1 (the till): turnover 10.00 + 20.00 + 2 x 10.00 = 50.00,
    //      purchase value 6.00 + 12.00 + 2 x 6.00 = 30.00, margin 20 / 0.50 = 40.00 %
    //   K2: turnover 20.00 + 36.00 + 40.00 = 96.00,
    //      purchase value 12.00 + 4 x 6.00 + 2 x 12.00 = 60.00, margin 36 / 0.96 = 37.50 %
    //   total 146.00, 90.00, margin 56 / 1.46 = 38.356, so 38.36 %
    hook->ClearJobs();
    const reports::SalesListDialogInfo& list = reports::SalesListDialog(reports::SalesListMember::Customer);
    scenario::WhenWaiting([&list] { scenario::Click(list.Control(reports::SalesPrint)); });
    Press(customersEval.Control(reports::EvalThirdButton));
    ASSERT_NE(hook->LastJob(), nullptr);
    EXPECT_TRUE(hook->LastJob()->succeeded);
    const QString sales = pt::PdfText(hook->LastJob()->outputPath);
    const auto lineOf = [&sales](const QString& start) {
        for (const QString& line : sales.split(QLatin1Char('\n')))
            if (line.simplified().startsWith(start))
                return line.simplified();
        return S("<no line ") + start + S(">");
    };
    EXPECT_EQ(lineOf(S("K1 ")), S("K1 Barverkauf | Wien 50.00 30.00 40.00 %")) << sales.toStdString();
    // K2's documents keep the address block the desk wrote: name, two
    // empty lines (no second name, no street) and "- Wien" (no country, no
    // postcode).
    EXPECT_EQ(lineOf(S("K2 ")), S("K2 Meier | | | - Wien 96.00 60.00 37.50 %"));
    EXPECT_EQ(lineOf(S("GESAMTSUMME")), S("GESAMTSUMME 146.00 90.00 38.36 %"));
    BackToInfoCenter(customersEval.window);
}

} // namespace
