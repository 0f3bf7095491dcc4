// Touch document entry through the loop: the window per kind and its kind
// toggles, its geometry around the small-screen divisor, rights, positions
// rung up and changed through the position panel, the partner key with its
// delivery charge, the print key, window 115 over the till, and the look.
#include "tests/support/db/fixtures.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/loop/pos/touch_fixture.h"

#include "app/base/commands/documents.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/shell.h"
#include "app/base/field_rules.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/process_state.h"
#include "app/masterdata/search_dialogs.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/pos/touch_document_window.h"
#include "app/pos/touch_position_panel.h"
#include "app/shell/typed_fields.h"
#include "app/shell/user_management_store.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"
#include "tests/loop/shell/rights_elsewhere.h"

#include <QDir>
#include <QWidget>
#include <map>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

using namespace vendrana;
using namespace vendrana::pos;
namespace ui = platform::ui;
namespace printtest = platform::print::testing;
using testsupport::Row;
using platform::Money;

constexpr int kEntry = TouchDocumentEntryWindowNo;
constexpr int kPanel = TouchPositionEditWindowNo;

// The button pictures of the entry window (see touchtest::WriteKeyPictures)
// and the article's picture.
void WritePictures(const QString& folder, bool media)
{
    touchtest::WriteKeyPictures(folder,
                                {"2_Nettopreis.bmp", "2_Menge.bmp", "2_Rabatt.bmp", "2_Clear.bmp", "2_Bruttopreis.bmp",
                                 "2_Artikel.bmp", "2_Kunde.bmp", "2_Lieferant.bmp", "2_Drucken.bmp", "2a_End.bmp",
                                 "3_OK.bmp"},
                                media);
    // The article's picture: a blue box with a yellow stripe.
    QDir().mkpath(folder + S("Anwenderdaten"));
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 80, 160));
    QPainter painter(&picture);
    painter.fillRect(0, 80, 400, 40, QColor(240, 200, 40));
    painter.end();
    picture.save(folder + S("Anwenderdaten/schraube.png"), "PNG");
}

class TouchEntryTest : public touchtest::TouchWindowTest {
protected:
    explicit TouchEntryTest(const QString& rights = S("11111111")) : TouchWindowTest(rights) {}
    void SetUp() override
    {
        TouchWindowTest::SetUp();
        WritePictures(db->folder(), media);
        db->Execute(S("UPDATE Kunden SET ZKond = '14 Tage' WHERE Kundennummer = 'K2'"));
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K3")}, {S("Name1"), S("Fern GmbH")}, {S("LKond"), S("Spedition")}});
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Holz AG")}, {S("Ort"), S("Graz")}});
        db->Insert(S("Zahlungskonditionen"), {{S("ZK"), S("14 Tage")}});
        db->Insert(S("Lieferkonditionen"), {{S("LK"), S("Spedition")}, {S("Lieferpauschale"), S("5.00")}, {S("Mwst"), S("20")}});
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '10.25', EK = '6.00', ArtWG = 'WG1', "
                      "ME = 'Stk', Lagerstand = '50', Artikelbild = 'schraube.png' WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("50"));
        // The default partner of each kind is the partner of its last document.
        for (const DocumentKindInfo& info : DocumentKindTable())
            db->Insert(info.HeadTable(), {{S("BelegNr"), S("100")},
                                          {info.PartnerColumn(), info.partnerKind == PartnerKind::Supplier ? S("L1") : S("K2")}});
    }
    void OpenEntry()
    {
        loop::RunCommand(CmdTouchDocumentEntry);
        Run();
    }
    void OpenEntryFor(int toggle)
    {
        OpenEntry();
        if (toggle != 8074) {
            scenario::Click(toggle, kEntry);
            Run();
        }
    }
    static void Digits(const QString& digits, int window = kEntry)
    {
        for (QChar c : digits)
            scenario::Click(TouchDigit0 + (c.unicode() - '0'), window);
        Run();
    }
    // Opens an invoice and rings up 2 of the first key at 10 % discount; the
    // invoice's number as the window shows it.
    QString RingUpDiscountedInvoicePosition()
    {
        OpenEntryFor(8073);
        Digits(S("200"));
        scenario::Click(TouchQuantity, kEntry);
        Digits(S("10"));
        scenario::Click(TouchDiscount, kEntry);
        scenario::Click(TouchFirstKey, kEntry);
        Run();
        return scenario::Text(8321);
    }
    static int Base() { return Entry().document.CurrentDocBase; }
    // The document contexts the two touch windows own.
    static loop::touch::TouchDocumentContext& Entry() { return loop::touch::TouchContextOf(kEntry); }
    static loop::touch::TouchDocumentContext& Till() { return loop::touch::TouchContextOf(TouchTillWindowNo); }
    QStringList PositionRows(const QString& table)
    {
        QStringList rows;
        for (const Row& row : db->Rows(S("SELECT PosNr, Artikelbezeichnung, Menge, Rabatt, Gesamt FROM %1 ORDER BY rowid").arg(table)))
            rows << row[0].second + S("|") + row[1].second + S("|") + row[2].second + S("|") + row[3].second + S("|")
                        + row[4].second;
        return rows;
    }

    bool media = false;
};

TEST_F(TouchEntryTest, OpensACashSaleOverTheInfoCenterWithItsDefaultPartner)
{
    OpenEntry();
    ASSERT_TRUE(ui::WindowExists(kEntry));
    EXPECT_EQ(UiState.CurrentChildWindow, kEntry);
    EXPECT_EQ(Base(), 8200);
    EXPECT_EQ(scenario::Status(90, 1), S("Touch-Belegerfassung"));
    EXPECT_EQ(scenario::Text(8220), S("K2"));
    EXPECT_EQ(scenario::Text(8240), S("Hans Huber\r\n\r\nGasse 1\r\n- "));
    EXPECT_EQ(scenario::Text(8224), S("14 Tage"));
    EXPECT_EQ(scenario::State(8223), -1) << "no delivery condition chosen";
    EXPECT_EQ(scenario::Text(8201), S("Barverkauf-Nr"));
    EXPECT_EQ(scenario::Text(8225), S("Chef"));
    EXPECT_EQ(Entry().till.TouchKeyCount, 30);
    EXPECT_EQ(scenario::Text(TouchFirstKey), S("Taste 1"));
    EXPECT_EQ(scenario::Text(TouchLastKey), S("Taste 25"));
    for (int hidden : {8294, 8291, 8228, 8239, 8241, 8233, 8238, static_cast<int>(TouchPrintAddress)})
        EXPECT_FALSE(scenario::Visible(hidden)) << hidden;
    EXPECT_FALSE(Entry().document.EditExistingDoc);
    EXPECT_EQ(Entry().document.CurrentPositionNumber, 0);
}

// A cash sale entered here for a customer without payment terms is paid as
// it is entered: it counts in all three cash reports (their position and
// head reads), and its cash reaches the drawer. Only a till receipt whose
// payment key was never pressed stays out of them.
TEST_F(TouchEntryTest, ACashSaleWithoutPaymentTermsCountsInTheCashReports)
{
    db->Execute(S("UPDATE Kunden SET ZKond = '' WHERE Kundennummer = 'K2'"));
    OpenEntry();
    ASSERT_EQ(Base(), 8200);
    ASSERT_EQ(scenario::Text(8224), QString()) << "the customer has no payment terms";
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    const QString number = scenario::Text(8221);
    ASSERT_FALSE(number.isEmpty());
    const QString gross = db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {number});
    ASSERT_EQ(gross, S("24.60"));
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}),
              S("BAR 24.60"));

    const pos::CashRange today{platform::CurrentDate(), platform::CurrentDate()};
    const pos::PositionSumsRead positions = pos::ReadPositionSums(today);
    const pos::OperatorSumsRead heads = pos::ReadOperatorSums(today);
    ASSERT_TRUE(positions.ok && heads.ok);
    EXPECT_EQ(pos::BuildTurnoverReport({S("WG1")}, positions.sums, {}, today).gross.ToText(2), gross);
    EXPECT_EQ(pos::BuildGroupReport({S("WG1")}, positions.sums, today).gross.ToText(2), gross);
    const pos::OperatorReport operators = pos::BuildOperatorReport({S("Chef")}, heads.sums, today);
    ASSERT_EQ(operators.users.size(), 1u);
    EXPECT_EQ(operators.users[0].count, 1);
    EXPECT_EQ(operators.users[0].gross.ToText(2), gross);
}

// One row per kind: the toggle rebuilds the window on the kind's base, with
// the partner of the kind's last document and the partner key's picture.
// The bad inputs every road is tried with, on the touch entry's pad as on
// the till's: the pad has digits only, so each input reaches it as its
// digits, with the column's decimals implied (a discount is whole percent).
// What the statement of the column refuses is said and leaves the field as
// it was; what it takes is shown. The position's second discount and VAT
// rate are not typed here (the article's group and the panel give them).
TEST_F(TouchEntryTest, ThePadHoldsToThePositionColumnsStatements)
{
    testsupport::ExpectDrivenHere(ColumnRoad::TouchEntry);
    OpenEntry();
    const QStringList inputs = {S("150"), S("-5"), S("1.234"), S("0,001"), S("-0"), QString(), S("abc"),
                                S("999999999999"), S("5") + QChar(0), S("999999999999999")};
    const struct {
        const char* column;
        const char* label;
        int key;
        DocControlOffset field;
        bool whole;
    } roads[] = {
        {"Menge", "Menge", TouchQuantity, DocFieldQuantity, false},
        {"Preis", "Bruttopreis", TouchGrossPrice, DocFieldGrossPrice, false},
        {"Rabatt", "Rabatt", TouchDiscount, DocFieldDiscount1, true},
    };
    for (const auto& road : roads) {
        const FieldRule& rule = RuleOf("*_Pos", road.column);
        EXPECT_TRUE(rule.WrittenBy(ColumnRoad::TouchEntry)) << road.column;
        const int field = Base() + road.field;
        for (const QString& input : inputs) {
            QString digits;
            for (const QChar c : input)
                if (c.isDigit())
                    digits += c;
            SCOPED_TRACE(std::string(road.column) + " " + digits.toStdString());
            const FieldReading expected = ReadPadDigits(digits, rule, SettingsDecimals(), S(road.label), road.whole);
            ui::SetControlText(field, S("vorher"));
            scenario::ClearDialogs();
            scenario::AnswerAny(ui::ReplyOK);
            Digits(digits);
            scenario::Click(road.key, kEntry);
            Run();
            if (expected.outcome == FieldReading::Outcome::Refused) {
                EXPECT_EQ(scenario::Text(field, kEntry), S("vorher"));
                EXPECT_EQ(scenario::MessageTexts(), QStringList{expected.message});
            } else {
                EXPECT_EQ(Money::ReadStored(scenario::Text(field, kEntry)), expected.value)
                    << scenario::Text(field, kEntry).toStdString();
                EXPECT_TRUE(scenario::MessageTexts().isEmpty());
            }
            EXPECT_EQ(scenario::Text(TouchEntryLine, kEntry), QString());
            ui::test::ClearAnswers();
        }
        ui::SetControlText(field, QString());
    }
}

TEST_F(TouchEntryTest, EachToggleRebuildsTheWindowForItsKind)
{
    const struct {
        int toggle, base;
        const char* partner;
        bool suppliers;
        int inquiryToCustomers;
        const char* caption;
    } cases[] = {
        {8070, 8600, "K2", false, 0, "Angebot-Nr"},
        {8071, 8700, "K2", false, 0, "Auftrag-Nr"},
        {8072, 8400, "K2", false, 0, "Lieferschein-Nr"},
        {8073, 8300, "K2", false, 0, "Rechnung-Nr"},
        {8076, 8800, "L1", true, 0, "Bestellung-Nr"},
        {8077, 8900, "L1", true, 0, "Eingangsrechnung-Nr"},
        {8075, 8500, "L1", true, 0, "Anfrage-Nr"},
        {8074, 8200, "K2", false, 0, "Barverkauf-Nr"},
        {8075, 8500, "L1", false, 1, "Anfrage-Nr"},
    };
    OpenEntry();
    int previousBase = 8200;
    for (const auto& c : cases) {
        Settings.PrintOptions[static_cast<size_t>(PrintOption::PrintOptInquiryToCustomers)] = c.inquiryToCustomers;
        ui::SetControlText(TouchEntryLine, S("77"));
        scenario::Click(c.toggle, kEntry);
        Run();
        ASSERT_TRUE(ui::WindowExists(kEntry)) << c.toggle;
        EXPECT_EQ(Base(), c.base) << c.toggle;
        EXPECT_EQ(UiState.CurrentChildWindow, kEntry) << c.toggle;
        EXPECT_EQ(scenario::Text(c.base + DocFieldPartnerNo), S(c.partner)) << c.toggle;
        EXPECT_EQ(scenario::Text(c.base + DocCaptionNumber), S(c.caption)) << c.toggle;
        EXPECT_EQ(scenario::Text(TouchCustomerCaption), S("Kunde")) << c.toggle;
        EXPECT_EQ(scenario::Text(TouchEntryLine), QString()) << c.toggle;
        EXPECT_TRUE(ui::ControlExists(c.base + DocListPositions)) << c.toggle;
        EXPECT_TRUE(ui::ControlExists(c.base + DocButtonCancel)) << c.toggle;
        if (previousBase != c.base) {
            EXPECT_FALSE(ui::ControlExists(previousBase + DocListPositions)) << c.toggle << ": the old kind is gone";
        }
        for (const TouchKindToggle& t : TouchKindToggles())
            EXPECT_EQ(scenario::State(t.toggle), t.toggle == c.toggle ? 1 : 0) << c.toggle << " " << t.toggle;
        EXPECT_EQ(ui::PictureWidth(161), c.suppliers ? 101 : 100) << c.toggle << ": partner key picture";
        EXPECT_EQ(scenario::Text(c.toggle), ToggleCaption(DocLabels.DocLabel[static_cast<size_t>(ToggleOfControl(c.toggle)->labelIndex)]));
        previousBase = c.base;
    }
}

TEST_F(TouchEntryTest, GeometryAroundTheSmallScreenDivisor)
{
    const struct {
        int width, height;
        int x, y, w, h;
        int listY, listHeight;
        std::array<int, 3> rows;
        int keyWidth, keyHeight;
    } cases[] = {
        {1024, 768, 5, 10, 1004, 648, 300, 133, {438, 498, 558}, 110, 60},
        {1024, 767, 0, 0, 1004, 677, 231, 279, {513, 559, 605}, 85, 46},
        {800, 600, 0, 0, 780, 510, 231, 112, {346, 392, 438}, 85, 46},
    };
    for (const auto& c : cases) {
        if (ui::WindowExists(kEntry))
            loop::CloseWindowAndShowInfoCenter(kEntry);
        UiState.ScreenWidth = c.width;
        UiState.ScreenHeight = c.height;
        OpenEntry();
        ASSERT_TRUE(ui::WindowExists(kEntry)) << c.height;
        EXPECT_EQ(ui::WindowLeftEdge(kEntry), c.x) << c.height;
        EXPECT_EQ(ui::WindowTopEdge(kEntry), c.y) << c.height;
        EXPECT_EQ(ui::WindowWidth(kEntry), c.w) << c.height;
        EXPECT_EQ(ui::WindowHeight(kEntry), c.h) << c.height;
        EXPECT_EQ(ui::ControlTop(8250), c.listY) << c.height;
        EXPECT_EQ(ui::ControlHeight(8250), c.listHeight) << c.height;
        EXPECT_EQ(ui::ControlTop(TouchPreviousPage), c.rows[0]) << c.height;
        EXPECT_EQ(ui::ControlTop(8109), c.rows[1]) << c.height;
        EXPECT_EQ(ui::ControlTop(TouchNextPage), c.rows[2]) << c.height;
        EXPECT_EQ(ui::ControlWidth(8101), c.keyWidth) << c.height;
        EXPECT_EQ(ui::ControlHeight(8101), c.keyHeight) << c.height;
        EXPECT_EQ(ui::ControlHeight(8223), 20) << c.height << ": the combo boxes keep their height";
    }
    // At 600: the toggles, the list's place and width.
    const int toggleX[] = {8, 92, 177, 262, 346, 431, 515, 600};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ui::ControlLeft(8070 + i), toggleX[i]) << i;
        EXPECT_EQ(ui::ControlWidth(8070 + i), 85) << i;
        EXPECT_EQ(ui::ControlHeight(8070 + i), 31) << i;
    }
    EXPECT_EQ(ui::ControlLeft(8250), 8);
    EXPECT_EQ(ui::ControlWidth(8250), 762);
}

TEST_F(TouchEntryTest, AFailedKeyQueryResetsThePage)
{
    OpenEntry();
    scenario::Click(TouchNextPage, kEntry);
    Run();
    ASSERT_EQ(Entry().till.TouchKeyPageOffset, 25);
    EXPECT_EQ(scenario::Text(TouchFirstKey), S("Taste 26"));
    db->Execute(S("ALTER TABLE Tastenbelegung RENAME TO Tastenbelegung_alt"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchNextPage, kEntry);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 44932_")));
    EXPECT_EQ(Entry().till.TouchKeyPageOffset, 0);
    EXPECT_EQ(Entry().till.TouchKeyCount, 0);
    EXPECT_EQ(scenario::Text(TouchFirstKey), QString());
    // Opening with the table unreadable: reported, the keys blank, the first page.
    scenario::Answer(ui::ReplyOK);
    scenario::Click(8073, kEntry);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 9257_")));
    EXPECT_EQ(Entry().till.TouchKeyPageOffset, 0);
    EXPECT_TRUE(ui::WindowExists(kEntry));
}

TEST_F(TouchEntryTest, RingsUpPositionsOfEveryKindWithItsPrice)
{
    // An invoice: the article key stores the head, then the position.
    const QString number = RingUpDiscountedInvoicePosition();
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), QStringList{S("1|Schraube|2.00|10.00|18.45")});
    EXPECT_EQ(scenario::Rows(8350), 1);
    EXPECT_EQ(scenario::Text(8305), S("18.45"));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head WHERE BelegNr = ?"), {number}), S("K2"));
    // A typed net price is taken as it is.
    Digits(S("900"));
    scenario::Click(TouchNetPrice, kEntry);
    Run();
    EXPECT_EQ(scenario::Text(8330), S("9.00"));
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Gesamt FROM Rechnung_Pos WHERE PosNr = '2'")), S("9.00"));
    // A purchase order is priced at the purchase price.
    scenario::Click(8076, kEntry);
    Run();
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Gesamt FROM Bestellung_Pos")), S("6.00"));
    EXPECT_EQ(db->Value(S("SELECT LiefNr FROM Bestellung_Head WHERE BelegNr <> '100'")), S("L1"));
}

// The entry window's pad is read as the till's: a refusal names the digits
// as typed and says how the pad, which has no comma, takes them; the field
// keeps what it had.
TEST_F(TouchEntryTest, APadRefusalNamesTheDigitsAsTyped)
{
    OpenEntryFor(8073);
    const QString nines(16, QLatin1Char('9'));
    for (const auto& [key, label] : {std::pair{int(TouchQuantity), "Menge"}, std::pair{int(TouchNetPrice), "Nettopreis"}}) {
        SCOPED_TRACE(label);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Digits(nines);
        scenario::Click(key, kEntry);
        Run();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{S("Im Feld \"") + S(label) + S("\" steht keine gültige Zahl: \"") + nines
                              + S("\". Auf dem Ziffernblock sind die letzten 2 Ziffern die Nachkommastellen "
                                  "(\"1200\" ist 12,00); davor sind höchstens zwölf Ziffern möglich.")});
        EXPECT_EQ(scenario::Text(TouchEntryLine, kEntry), QString());
    }
}

TEST_F(TouchEntryTest, TheArticleSearchTakesTheEntryLineLiterally)
{
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("B10")}, {S("Artikelbezeichnung"), S("Bolzen")}, {S("VK"), S("1")}});
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("R10%")}, {S("Artikelbezeichnung"), S("Rabattware")}, {S("VK"), S("2")}});
    OpenEntryFor(8073);
    // No article has the number "0%": the search opens with it, and "%" is
    // no wildcard there.
    ui::SetControlText(TouchEntryLine, S("0%"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(masterdata::ArticleSearchList, ArticleSearchWindowNo), 1);
        EXPECT_EQ(scenario::Cell(masterdata::ArticleSearchList, 0, 0, ArticleSearchWindowNo), S("R10%"));
        scenario::DoubleClickListRow(masterdata::ArticleSearchList, 0, ArticleSearchWindowNo);
    });
    scenario::Answer(ui::ReplyOK); // R10% has no product group: said, and the entry goes on
    scenario::Click(TouchArticle, kEntry);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(db->Value(S("SELECT ArtNr FROM Rechnung_Pos")), S("R10%"));
}

TEST_F(TouchEntryTest, ThePartnerKeyTakesTheDeliveryCharge)
{
    OpenEntryFor(8073);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    const QString number = scenario::Text(8321);
    ASSERT_FALSE(number.isEmpty());
    ui::SetControlText(TouchEntryLine, S("k3"));
    scenario::Click(TouchPartner, kEntry);
    Run();
    EXPECT_EQ(scenario::Text(8320), S("K3"));
    EXPECT_EQ(scenario::Text(8323), S("Spedition"));
    EXPECT_EQ(scenario::State(TouchPrintAddress), 1);
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head WHERE BelegNr = ?"), {number}), S("K3"));
    EXPECT_EQ(db->Value(S("SELECT Preis FROM Rechnung_Pos WHERE PosNr = '9999'")).toDouble(), 5.0);
    EXPECT_EQ(scenario::Rows(8350), 2);
    // A supplier number in a purchase order; an unknown one opens the supplier search.
    scenario::Click(8076, kEntry);
    Run();
    ui::SetControlText(TouchEntryLine, S("99"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(masterdata::SupplierSearchText, SupplierSearchWindowNo), S("99"));
        scenario::Click(masterdata::SupplierSearchCancel, SupplierSearchWindowNo);
    });
    scenario::Click(TouchPartner, kEntry);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(scenario::Text(8820), S("L1")) << "nothing chosen: the partner stays";
    ui::SetControlText(TouchEntryLine, S("l1"));
    scenario::Click(TouchPartner, kEntry);
    Run();
    EXPECT_EQ(scenario::Text(8820), S("L1"));
    // F11 opens the supplier search too.
    scenario::WhenWaiting([] { scenario::Click(masterdata::SupplierSearchCancel, SupplierSearchWindowNo); });
    scenario::Key(ui::KeyF11);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(scenario::Text(8840), S("Holz AG\r\n\r\n\r\n- Graz"));
}

TEST_F(TouchEntryTest, ADocumentWithoutHeadGetsTheDeliveryChargeWithItsHead)
{
    OpenEntryFor(8073);
    ui::SetControlText(TouchEntryLine, S("K3"));
    scenario::Click(TouchPartner, kEntry);
    Run();
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0) << "no head yet: nothing stored";
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")).size(), 2);
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE PosNr = '9999'")), S("1"));
}

TEST_F(TouchEntryTest, TheTillPartnerKeyTakesTheDeliveryChargeToo)
{
    db->Execute(S("UPDATE Einstellungen SET Touchkunde = 'K1'"));
    loop::RunCommand(CmdTouchTill);
    Run();
    scenario::Click(TouchFirstKey);
    Run();
    ui::SetControlText(TouchEntryLine, S("K3"));
    scenario::Click(TouchPartner);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Preis FROM Barverkauf_Pos WHERE PosNr = '9999'")).toDouble(), 5.0);
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr <> '100'")), S("18.30"));
}

// Positions changed through the panel.
class TouchPanelTest : public TouchEntryTest {
protected:
    void SetUp() override
    {
        TouchEntryTest::SetUp();
        number = RingUpDiscountedInvoicePosition();
    }
    // A double click on the rung-up position opens the panel over the keys.
    static bool OpenPanel()
    {
        scenario::DoubleClickListRow(8350, 0, kEntry);
        Run();
        return ui::WindowExists(kPanel);
    }
    // Types into a panel field and leaves it for `next`, as a user's click does.
    static void TypeAndLeave(int field, const char* text, int next)
    {
        scenario::Type(field, S(text), kPanel);
        Run();
        ui::FocusControl(next);
        Run();
    }
    QString number;
};

TEST_F(TouchPanelTest, ADoubleClickCopiesThePositionIntoThePanelOverTheKeys)
{
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(UiState.CurrentChildWindow, kEntry);
    EXPECT_EQ(ui::WindowLeftEdge(kPanel), 10);
    EXPECT_EQ(ui::WindowTopEdge(kPanel), 438);
    EXPECT_EQ(ui::WindowWidth(kPanel), 990);
    EXPECT_EQ(ui::WindowHeight(kPanel), 180);
    const struct {
        int panel;
        const char* text;
    } fields[] = {{660, "Schraube"}, {661, "2.00"},  {662, "Stk"},   {663, ""},     {664, "48.00"}, {665, "10.25"},
                  {666, "20"},       {667, "12.30"}, {668, "10.00"}, {669, "0.00"}, {671, "18.45"}};
    for (const auto& f : fields)
        EXPECT_EQ(scenario::Text(f.panel, kPanel), S(f.text)) << f.panel;
    EXPECT_GE(scenario::State(PanelPicture, kPanel), 0) << "the article's picture";
    for (int key : {8101, 8125, 8019, 8020})
        EXPECT_FALSE(scenario::Visible(key, kEntry)) << key;
    EXPECT_TRUE(Entry().document.EditExistingDoc);
    EXPECT_EQ(Entry().document.CurrentPositionNumber, 1);
    // Filling the panel sends nothing back to window 115.
    for (const ui::Event& event : scenario::TakeEvents())
        EXPECT_NE(event.window, kPanel) << event.number;
    EXPECT_EQ(scenario::Text(8329, kEntry), S("2.00"));
    EXPECT_EQ(scenario::Text(8337, kEntry), S("18.45"));
}

TEST_F(TouchPanelTest, OkSavesQuantityPriceAndDiscountAndShowsTheKeysAgain)
{
    ASSERT_TRUE(OpenPanel());
    TypeAndLeave(PanelQuantity, "3", PanelNetPrice);
    EXPECT_EQ(scenario::Text(8329, kEntry), S("3")) << "typed text goes back";
    EXPECT_EQ(scenario::Text(TouchEntryLine, kEntry), QString()) << "digits typed in the panel stay there";
    TypeAndLeave(PanelNetPrice, "8", PanelDiscount1);
    // Leaving the net price recomputed the gross price in both windows.
    EXPECT_EQ(scenario::Text(PanelGrossPrice, kPanel), S("9.60"));
    EXPECT_EQ(scenario::Text(8336, kEntry), S("9.60"));
    EXPECT_EQ(scenario::Text(PanelPositionNet, kPanel), S("21.60"));
    scenario::Type(PanelDiscount1, S("20"), kPanel);
    Run();
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_FALSE(ui::WindowExists(kPanel));
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), QStringList{S("1|Schraube|3.00|20.00|19.20")});
    EXPECT_EQ(db->Value(S("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?"), {number}), S("19.20"));
    EXPECT_EQ(scenario::Cell(8350, 0, 3, kEntry), S("3.00"));
    EXPECT_EQ(scenario::Text(8305, kEntry), S("19.20"));
    for (int key : {8101, 8125, 8019, 8020})
        EXPECT_TRUE(scenario::Visible(key, kEntry)) << key;
    EXPECT_FALSE(Entry().document.EditExistingDoc);
    // The keyboard's digits go to the pad again.
    scenario::Key(ui::Key0 + 5);
    Run();
    EXPECT_EQ(scenario::Text(TouchEntryLine, kEntry), S("5"));
    // The next key rings up a new position.
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 2);
}

// The position's figures above the pad (window 115's quantity, net, gross
// and discount, base 8300) show what the panel took, never what it refused
// or still asks about: a price that is no number, a quantity with more
// decimals before "Ja".
TEST_F(TouchPanelTest, TheFiguresAboveThePadShowOnlyWhatThePanelTook)
{
    constexpr int kShownQuantity = 8329, kShownNet = 8330, kShownDiscount = 8331, kShownGross = 8336;
    ASSERT_TRUE(OpenPanel());
    const auto shown = [] {
        return QStringList{scenario::Text(kShownQuantity, kEntry), scenario::Text(kShownNet, kEntry),
                           scenario::Text(kShownGross, kEntry), scenario::Text(kShownDiscount, kEntry)};
    };
    const QStringList before = shown();
    ASSERT_EQ(before, (QStringList{S("2.00"), S("10.25"), S("12.30"), S("10.00")}));
    const struct {
        const char* what;
        int field;
        const char* typed;
        int reply; // to the question about decimals, when one is asked
    } refused[] = {
        {"a price that is no number", PanelNetPrice, "abc", ui::ReplyOK},
        {"a discount that is no number", PanelDiscount1, "x5", ui::ReplyOK},
        {"a quantity whose rounding was not agreed", PanelQuantity, "1.234,5678", ui::ReplyNo},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        scenario::ClearDialogs();
        scenario::Type(r.field, S(r.typed), kPanel);
        Run();
        EXPECT_EQ(shown(), before) << "shown while typed";
        scenario::AnswerAny(r.reply);
        ui::FocusControl(PanelUnit);
        Run();
        ui::test::ClearAnswers();
        EXPECT_FALSE(scenario::MessageTexts().isEmpty());
        EXPECT_EQ(shown(), before) << "shown after the refusal";
        ui::ControlTargetScope target(kPanel);
        ui::SetControlText(r.field, before.at(r.field == PanelQuantity ? 0 : r.field == PanelNetPrice ? 1 : 3));
    }
    // Taken, it shows.
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyYes);
    scenario::Type(PanelQuantity, S("1.234,5678"), kPanel);
    Run();
    ui::FocusControl(PanelUnit);
    Run();
    ui::test::ClearAnswers();
    EXPECT_EQ(scenario::Text(kShownQuantity, kEntry), S("1234.57"));
}

// The panel as the user reads it: every caption whole (as the desk words
// them, "Rabatte in %"), every field inside the panel, and the quantity
// field wide enough to show a quantity its question accepts.
TEST_F(TouchPanelTest, LookAtThePanel)
{
    ASSERT_TRUE(OpenPanel());
    EXPECT_EQ(scenario::SettledLayoutFaults(kPanel), QStringList());
    EXPECT_EQ(scenario::Text(658, kPanel), S("Rabatte in %"));
    const QWidget* quantity = scenario::Widget(PanelQuantity, kPanel);
    ASSERT_NE(quantity, nullptr);
    EXPECT_LE(quantity->fontMetrics().horizontalAdvance(S("1.234,5678")) + 8, quantity->width());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(kEntry, folder + S("/touch_panel.png")));
    }
}

// The panel changes a position to no pieces: refused, the position stays as
// it was and the panel stays open for another quantity.
TEST_F(TouchPanelTest, NoPiecesAreRefused)
{
    const QStringList before = PositionRows(S("Rechnung_Pos"));
    ASSERT_TRUE(OpenPanel());
    TypeAndLeave(PanelQuantity, "0", PanelNetPrice);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Eine Position mit der Menge 0 wird nicht gebucht. Bitte eine Menge eingeben!"));
    EXPECT_TRUE(ui::WindowExists(kPanel));
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), before);
    TypeAndLeave(PanelQuantity, "3", PanelNetPrice);
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_FALSE(ui::WindowExists(kPanel));
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Rechnung_Pos")), S("3.00"));
}

// Every position column the panel types, tried with the bad inputs every
// road is tried with: the position stores what the column's one statement
// takes (rounded only after "Ja"), nothing it refuses, and nothing other
// than read without a word; a refusal keeps the panel open.
TEST_F(TouchPanelTest, ThePanelHoldsToThePositionColumnsStatements)
{
    testsupport::ExpectDrivenHere(vendrana::ColumnRoad::TouchPanel);
    const std::map<QString, int> fields = {{S("Menge"), PanelQuantity},    {S("Preis"), PanelNetPrice},
                                           {S("Rabatt"), PanelDiscount1},  {S("Rabatt2"), PanelDiscount2},
                                           {S("Mwst"), PanelVatRate}};
    const QStringList inputs = {S("150"), S("-5"), S("1.234"), S("0,001"), S("-0"), QString(), S("abc"),
                                S("999999999999"), S("1.234,56"), S("19,5")};
    auto stored = [this](const QString& column) {
        return db->Value(S("SELECT %1 FROM Rechnung_Pos WHERE PosNr = '1'").arg(column));
    };
    int tried = 0;
    for (const FieldRule& rule : FieldRules()) {
        if (!rule.WrittenBy(ColumnRoad::TouchPanel))
            continue;
        const QString column = QString::fromLatin1(rule.column);
        ASSERT_TRUE(fields.count(column)) << rule.column;
        const int field = fields.at(column);
        for (const QString& typed : inputs) {
            SCOPED_TRACE((column + S(" \"") + typed + S("\"")).toStdString());
            if (!ui::WindowExists(kPanel)) {
                ASSERT_TRUE(OpenPanel());
            }
            const QString before = stored(column);
            scenario::ClearDialogs();
            for (int i = 0; i < 4; ++i)
                scenario::AnswerAny(ui::ReplyYes);
            scenario::Type(field, typed, kPanel);
            Run();
            ui::FocusControl(PanelUnit);
            Run();
            scenario::Click(PanelOk, kPanel);
            Run();
            ui::test::ClearAnswers();
            ++tried;
            const bool saved = !ui::WindowExists(kPanel);
            const QString after = stored(column);
            if (!saved) { // the next case starts from the stored position
                ui::ControlTargetScope target(kPanel);
                ui::SetControlText(field, Money::ReadStored(before).ToPlainText());
            }
            const FieldReading expected = ReadTypedField(typed, rule, FieldDecimals{2, 2});
            if (expected.outcome == FieldReading::Outcome::Refused) {
                EXPECT_EQ(after, before);
                EXPECT_FALSE(saved);
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "refused without a word";
                continue;
            }
            if (!saved || Money::ReadStored(after) != expected.value) {
                // Refused for what it makes (no pieces, an amount beyond the range).
                EXPECT_EQ(after, before) << "stored other than read";
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "left without a word";
                continue;
            }
            EXPECT_FALSE(after.startsWith(QLatin1Char('-')) && expected.value.IsZero()) << after.toStdString();
            if (expected.outcome == FieldReading::Outcome::Rounded) {
                EXPECT_TRUE(scenario::MessageTexts().join(QLatin1Char('|')).contains(S("gerundet")))
                    << "rounded without a word";
            }
        }
    }
    EXPECT_GT(tried, 0);
}

// A gross unit price typed in the panel prices the position gross, as the
// till and the desk do: quantity x gross is its gross, exactly.
TEST_F(TouchPanelTest, ATypedGrossPriceKeepsQuantityTimesGross)
{
    ASSERT_TRUE(OpenPanel());
    TypeAndLeave(PanelDiscount1, "0", PanelQuantity);
    TypeAndLeave(PanelQuantity, "3", PanelGrossPrice);
    TypeAndLeave(PanelGrossPrice, "10,00", PanelQuantity);
    EXPECT_EQ(scenario::Text(PanelPositionNet, kPanel), S("25.00"));
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_FALSE(ui::WindowExists(kPanel));
    EXPECT_EQ(db->Value(S("SELECT Menge || '|' || Preis || '|' || Gesamt || '|' || Mwst_Betrag || '|' || Brutto "
                          "FROM Rechnung_Pos WHERE BelegNr = ?"), {number}),
              S("3.00|8.33|25.00|5.00|30.00"));
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = ?"), {number}), S("30.00"));
}

// The touch entry and the desk compute a position by one rule: the price as
// stored (to the cent) times the quantity, so the stored figures add up.
TEST_F(TouchEntryTest, APriceOfMoreDecimalsCountsAsStored)
{
    db->Execute(S("UPDATE Artikel SET VK = '10.333' WHERE Artikelnummer = 'A1'"));
    db->Execute(S("UPDATE Warengruppen SET WGMwst = '0'"));
    OpenEntryFor(8073);
    Digits(S("300"));
    scenario::Click(TouchQuantity, kEntry);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    const QString number = scenario::Text(8321);
    ASSERT_FALSE(number.isEmpty());
    const testsupport::Row row =
        db->Rows(S("SELECT Menge, Preis, Gesamt FROM Rechnung_Pos WHERE BelegNr = ?"), {number}).at(0);
    EXPECT_EQ(row[1].second, S("10.33"));
    EXPECT_EQ(row[2].second, S("30.99")) << "3 x 10.33, as the desk gives";
    EXPECT_EQ((platform::Money::ReadStored(row[1].second) * platform::Money::ReadStored(row[0].second)).ToText(2),
              row[2].second);
}

TEST_F(TouchPanelTest, ASetComponentIsRefused)
{
    db->Insert(S("Rechnung_Pos"), {{S("BelegNr"), number}, {S("PosNr"), S("1.1")}, {S("ArtNr"), S("A1")},
                                   {S("Artikelbezeichnung"), S("Teil")}, {S("Menge"), S("1")}});
    scenario::Click(TouchFirstKey, kEntry); // refills the list from the stored rows
    Run();
    ASSERT_EQ(scenario::Cell(8350, 1, 0, kEntry), S("1.1"));
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(8350, 1, kEntry);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Diese Position ist Teil einer Stückliste und kann daher nicht geändert werden"));
    EXPECT_FALSE(ui::WindowExists(kPanel));
    EXPECT_TRUE(scenario::Visible(8101, kEntry));
    EXPECT_FALSE(Entry().document.EditExistingDoc);
}

TEST_F(TouchPanelTest, DeleteOnTheListDeletesThePosition)
{
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    ASSERT_EQ(scenario::Rows(8350, kEntry), 2);
    // On the focus holder the key does nothing.
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 2);
    scenario::ClickListRow(8350, 1, kEntry);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK); // "Position 2 wurde gelöscht"
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), QStringList{S("1|Schraube|2.00|10.00|18.45")});
    EXPECT_EQ(scenario::Rows(8350, kEntry), 1);
    EXPECT_EQ(scenario::Text(8305, kEntry), S("18.45"));
}

// Without the right "Storno" (here and as stored) the touch entry neither
// deletes a position of its invoice nor lowers one through the panel; a
// higher quantity is booked.
TEST_F(TouchPanelTest, DeletingOrLoweringAPositionNeedsTheVoidRight)
{
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '01111111' WHERE Name = 'Chef'"));
    Session.Rights[static_cast<size_t>(RightIndex(UserRight::RightVoid))] = 0;
    const QStringList before{S("1|Schraube|2.00|10.00|18.45")};
    scenario::ClickListRow(8350, 0, kEntry);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Sie haben keine Berechtigung zum Stornieren.\n\rDie Position wurde nicht gelöscht."));
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), before);

    ASSERT_TRUE(OpenPanel());
    TypeAndLeave(PanelQuantity, "1", PanelNetPrice);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Sie haben keine Berechtigung zum Stornieren.\n\rDie Position wurde nicht gespeichert."));
    EXPECT_EQ(PositionRows(S("Rechnung_Pos")), before);

    TypeAndLeave(PanelQuantity, "3", PanelNetPrice);
    scenario::Click(PanelOk, kPanel);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Rechnung_Pos WHERE BelegNr = ?"), {number}), S("3.00"));
}

// Another workstation deletes the entry's invoice, the last one, and its
// number is given to a new invoice there: the entry's delete key says the
// invoice was deleted and begins a new one, which takes the next article,
// and the other invoice gets nothing.
TEST_F(TouchPanelTest, AnInvoiceWhoseNumberWasGivenAgainElsewhereTakesNothingMore)
{
    constexpr int kOther = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kOther, db->file()));
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = number;
    request.journalDate = S("14.12.2026");
    request.qtyDecimals = 2;
    // The invoice the fixture's default partner came from goes first: the
    // entry's invoice is then the last one.
    for (const QString& deleted : {S("100"), number}) {
        request.number = deleted;
        ASSERT_EQ(documents::DeleteStoredDocument(request, kOther).outcome, documents::DocumentDeleteOutcome::Deleted);
    }
    documents::HeadValues values;
    values.partnerNo = S("K3");
    values.Datum = S("14.12.2026");
    values.Adresse = S("Fern GmbH");
    // The number typed again there: the counter keeps a number the stock
    // journal still names. (This program gives no deleted invoice's number
    // again; an older one on the same file does.)
    documents::HeadSave other;
    testsupport::StoreAsAnOlderProgram(kOther, [&] {
        other = documents::SaveNewHead(DocumentKind::Invoice, number,
                                       documents::ReadNumberCounter(DocumentKind::Invoice, kOther).value, values, kOther);
    });
    platform::db::CloseDatabase(kOther);
    ASSERT_EQ(other.outcome, documents::HeadSaveOutcome::Saved);
    ASSERT_EQ(other.number, number);
    const auto otherInvoice = [&] {
        return db->Value(S("SELECT ifnull(Betrag, 'leer') || '|' || Kundennummer FROM Rechnung_Head WHERE BelegNr = ?"),
                         {number});
    };

    // The list still shows the deleted invoice's position.
    scenario::ClearDialogs();
    scenario::ClickListRow(8350, 0, kEntry);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    // The delete asks nothing about a position of an invoice that is gone:
    // it says once that the invoice is gone and starts a new one, which
    // takes the next article.
    EXPECT_EQ(scenario::LastMessage().text,
              DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)] + S(" ") + number
                  + S(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\rEin neuer Beleg wird begonnen."));
    scenario::ClearDialogs();
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{});
    const QString next = scenario::Text(8321, kEntry);
    EXPECT_NE(next, number);
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?"), {number}), S("0"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ? AND PosNr = '1'"), {next}), S("1"));
    EXPECT_EQ(otherInvoice(), S("leer|K3"));
}

// The other workstation of the test below: deletes the invoice named in
// VENDRANA_TOUCH_DELETED_NUMBER as the InfoCenter's delete does.
TEST(TouchEntryInvoiceDeletedElsewhere, Worker)
{
    testsupport::DeleteDocumentAsWorker(DocumentKind::Invoice, qEnvironmentVariable("VENDRANA_TOUCH_DELETED_NUMBER"),
                                        S("14.12.2026"));
}

// The entry's invoice is deleted at another workstation: the next article
// key says so once and starts a new invoice that takes the article, and
// the keys after it go on working without a word.
TEST_F(TouchPanelTest, AnInvoiceDeletedElsewhereGivesWayToANewOne)
{
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(S("TouchEntryInvoiceDeletedElsewhere.Worker"), db->file(), 0,
                              {{S("VENDRANA_TOUCH_DELETED_NUMBER"), number}}));
    ASSERT_EQ(other.WaitForDone(), 1);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)] + S(" ")
                          + number
                          + S(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\rEin neuer Beleg wird begonnen.")});
    const QString next = scenario::Text(8321, kEntry);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_NE(next, number);
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?"), {next}), S("1"));
    scenario::ClearDialogs();
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S("|")).toStdString();
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?"), {next}), S("2"));
    EXPECT_EQ(scenario::Rows(8350, kEntry), 2);
}

TEST_F(TouchPanelTest, AToggleTakesThePanelWithTheWindow)
{
    ASSERT_TRUE(OpenPanel());
    scenario::Click(8071, kEntry);
    Run();
    EXPECT_FALSE(ui::WindowExists(kPanel));
    EXPECT_EQ(Base(), 8700);
    EXPECT_TRUE(scenario::Visible(8101, kEntry));
    EXPECT_FALSE(Entry().changed.active);
}

TEST_F(TouchPanelTest, ThePrintKeyPrintsAndStartsTheNextDocument)
{
    scenario::Click(TouchPrint, kEntry);
    Run();
    EXPECT_NE(hook->LastJob(), nullptr);
    EXPECT_EQ(scenario::Text(8321), QString());
    EXPECT_EQ(scenario::Rows(8350), 0);
    EXPECT_EQ(scenario::Text(8320), S("K2"));
    // Cancelled: nothing printed, the next document starts all the same.
    hook->ClearJobs();
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    ASSERT_FALSE(scenario::Text(8321).isEmpty());
    hook->SetDialogAnswer(printtest::DialogAnswer::Cancel);
    scenario::Click(TouchPrint, kEntry);
    Run();
    EXPECT_EQ(hook->DialogCount(), 2);
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_EQ(scenario::Text(8321), QString());
    EXPECT_EQ(Entry().document.CurrentPositionNumber, 0);
}

// ---------------------------------------------------------------------------
// Over the till

TEST_F(TouchEntryTest, OverTheTillEachKeyActsOnItsOwnWindowAndClosingLeavesTheTillAsItWas)
{
    db->Execute(S("UPDATE Einstellungen SET Touchkunde = 'K1'"));
    loop::RunCommand(CmdTouchTill);
    Run();
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    Digits(S("12"), TouchTillWindowNo);
    const OpenDocumentRecord tillDocument = Till().document;
    OpenEntry();
    ASSERT_TRUE(ui::WindowExists(kEntry));
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    // Both are cash sales on base 8200: the entry window's keys act on it alone.
    Digits(S("300"));
    scenario::Click(TouchQuantity, kEntry);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(scenario::Rows(8250, kEntry), 1);
    EXPECT_FALSE(scenario::Text(8221, kEntry).isEmpty());
    EXPECT_EQ(scenario::Text(TouchEntryLine, TouchTillWindowNo), S("12"));
    EXPECT_EQ(scenario::Rows(8250, TouchTillWindowNo), 0);
    EXPECT_EQ(scenario::Text(8221, TouchTillWindowNo), QString());
    EXPECT_EQ(scenario::Text(8220, TouchTillWindowNo), S("K1"));
    // A till key acts on the till alone, with the till's own document.
    ui::PostEvent(ui::EventCommand, CmdTouchDigitFirst + 3, 0, TouchTillWindowNo);
    Run();
    EXPECT_EQ(scenario::Text(TouchEntryLine, TouchTillWindowNo), S("123"));
    EXPECT_EQ(scenario::Text(TouchEntryLine, kEntry), QString());
    // Esc in the entry window closes it; the till comes back as it was.
    scenario::Click(TouchClear, kEntry);
    Run();
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(kEntry));
    ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, TouchTillWindowNo);
    EXPECT_EQ(Till().document.CurrentDocBase, 8200);
    EXPECT_EQ(Till().document.CurrentDocumentNumber, tillDocument.CurrentDocumentNumber);
    EXPECT_EQ(Till().document.CurrentPartnerNo, tillDocument.CurrentPartnerNo);
    EXPECT_EQ(Till().document.DocNumberCounter, tillDocument.DocNumberCounter);
    EXPECT_EQ(scenario::Text(8220), S("K1"));
    EXPECT_EQ(scenario::Rows(8250), 0);
    // The till goes on.
    Digits(S("4"), TouchTillWindowNo);
    EXPECT_EQ(scenario::Text(TouchEntryLine), S("1234"));
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(scenario::Rows(8250), 1);
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 2);
}

// The till's receipt and a document in window 115 are open at once, and
// the user rings up in one, then the other, then the first again: each
// window books on its own document and partner, neither takes over the
// other's number, list or customer.
TEST_F(TouchEntryTest, TheTillAndTheEntryOverItKeepTheirOwnDocuments)
{
    db->Execute(S("UPDATE Einstellungen SET Touchkunde = 'K1'"));
    loop::RunCommand(CmdTouchTill);
    Run();
    scenario::Click(TouchFirstKey, TouchTillWindowNo);
    Run();
    const QString receipt = scenario::Text(8221, TouchTillWindowNo);
    ASSERT_FALSE(receipt.isEmpty());
    OpenEntryFor(8073); // an invoice for K2
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    const QString invoice = scenario::Text(8321, kEntry);
    ASSERT_FALSE(invoice.isEmpty());
    EXPECT_EQ(Entry().document.CurrentPartnerNo, S("K2"));
    // Back to the till, with window 115 still open over it.
    ui::BringWindowToFront(TouchTillWindowNo);
    scenario::Click(TouchFirstKey + 1, TouchTillWindowNo);
    Run();
    ASSERT_TRUE(ui::WindowExists(kEntry));
    EXPECT_EQ(scenario::Text(8221, TouchTillWindowNo), receipt);
    EXPECT_EQ(scenario::Rows(8250, TouchTillWindowNo), 2);
    EXPECT_EQ(scenario::Text(8220, TouchTillWindowNo), S("K1"));
    EXPECT_EQ(Till().document.CurrentPartnerNo, S("K1"));
    // And the entry again: its invoice goes on where it was.
    ui::BringWindowToFront(kEntry);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    EXPECT_EQ(scenario::Text(8321, kEntry), invoice);
    EXPECT_EQ(scenario::Rows(8350, kEntry), 2);
    EXPECT_EQ(scenario::Text(8320, kEntry), S("K2"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {receipt}), S("2"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = ?"), {invoice}), S("2"));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Barverkauf_Head WHERE BelegNr = ?"), {receipt}), S("K1"));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head WHERE BelegNr = ?"), {invoice}), S("K2"));
}

TEST_F(TouchEntryTest, ClosingOverADocumentWindowGivesItsDocumentBack)
{
    loop::RunCommand(CmdNewInvoice);
    Run();
    ASSERT_TRUE(ui::WindowExists(InvoiceDocumentWindowNo));
    OpenDocument.CurrentDocumentNumber = S("77");
    OpenDocument.CurrentPositionNumber = 3;
    OpenDocumentHead.Datum = S("01.12.2026");
    OpenEntryFor(8073);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    // The entry's document is its own: the invoice window's stays untouched.
    ASSERT_FALSE(Entry().document.CurrentDocumentNumber.isEmpty());
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, S("77"));
    EXPECT_EQ(OpenDocument.CurrentPositionNumber, 3);
    scenario::Click(8399, kEntry);
    Run();
    EXPECT_FALSE(ui::WindowExists(kEntry));
    ASSERT_TRUE(ui::WindowExists(InvoiceDocumentWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, InvoiceDocumentWindowNo);
    EXPECT_EQ(OpenDocument.CurrentDocBase, 3000);
    EXPECT_EQ(OpenDocument.CurrentDocumentNumber, S("77"));
    EXPECT_EQ(OpenDocument.CurrentPositionNumber, 3);
    EXPECT_EQ(OpenDocumentHead.Datum, S("01.12.2026"));
}

TEST_F(TouchEntryTest, ClosingOverTheInfoCenterShowsTheInfoCenter)
{
    OpenEntry();
    scenario::Click(8299, kEntry);
    Run();
    EXPECT_FALSE(ui::WindowExists(kEntry));
    EXPECT_TRUE(ui::WindowExists(InfoCenterWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, InfoCenterWindowNo);
}

// ---------------------------------------------------------------------------
// Rights

class TouchEntryWithoutTillRight : public TouchEntryTest {
protected:
    TouchEntryWithoutTillRight() : TouchEntryTest(S("11111110")) {}
};

TEST_F(TouchEntryWithoutTillRight, NoRoadOpensTheWindow)
{
    loop::RunCommand(CmdTouchDocumentEntry);
    loop::RunCommand(CmdTouchDocumentEntryKey);
    Run();
    // The action itself asks too, whoever calls it.
    if (const loop::CommandAction* action = loop::CommandActionOf(CmdTouchDocumentEntry))
        (*action)();
    Run();
    EXPECT_FALSE(ui::WindowExists(kEntry));
}

class TouchEntryWithoutPurchasingRight : public TouchEntryTest {
protected:
    TouchEntryWithoutPurchasingRight() : TouchEntryTest(S("10111111")) {}
};

TEST_F(TouchEntryWithoutPurchasingRight, ThePurchaseTogglesAreRefused)
{
    OpenEntry();
    for (int toggle : {8076, 8077}) {
        EXPECT_FALSE(scenario::Enabled(toggle, kEntry)) << toggle;
        ui::PostEvent(ui::EventControl, toggle, ui::ActionLeftClick, kEntry);
        Run();
        EXPECT_EQ(Base(), 8200) << toggle;
        EXPECT_EQ(scenario::State(toggle), 0) << toggle;
        EXPECT_EQ(scenario::State(8074), 1) << toggle;
    }
    scenario::Click(8073, kEntry);
    Run();
    EXPECT_EQ(Base(), 8300);
}

// ---------------------------------------------------------------------------
// Look

struct EntrySize {
    int width, height;
};

class TouchEntryLook : public TouchEntryTest, public ::testing::WithParamInterface<EntrySize> {
protected:
    TouchEntryLook() { media = true; }
};

TEST_P(TouchEntryLook, VisibleControlsLieInsideTheWindow)
{
    testsupport::OpenDesktopAtSize(GetParam().width, GetParam().height);
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    const QString size = QString::number(GetParam().width);
    for (int toggle : {8074, 8076}) {
        OpenEntryFor(toggle);
        ASSERT_TRUE(ui::WindowExists(kEntry));
        const QRect window(0, 0, ui::WindowWidth(kEntry), ui::WindowHeight(kEntry));
        for (const ui::ControlInfo& control : ui::ControlsOfWindow(kEntry)) {
            if (ui::ControlHidden(control.number) || control.number == TouchFocusHolder)
                continue;
            EXPECT_TRUE(window.contains(scenario::ControlRect(control.number))) << toggle << " " << control.number;
        }
        scenario::Click(TouchFirstKey, kEntry);
        Run();
        Digits(S("150"));
        scenario::Pump();
        if (!folder.isEmpty())
            ui::SaveWindowPicture(MainWindowNo, folder + S("/touch_entry_%1_%2.png").arg(toggle == 8074 ? S("cash") : S("order"), size));
        loop::CloseWindowAndShowInfoCenter(kEntry);
    }
    OpenEntryFor(8073);
    scenario::Click(TouchFirstKey, kEntry);
    Run();
    scenario::DoubleClickListRow(8350, 0, kEntry);
    Run();
    ASSERT_TRUE(ui::WindowExists(kPanel));
    const QRect panel(0, 0, ui::WindowWidth(kPanel), ui::WindowHeight(kPanel));
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(kPanel))
        EXPECT_TRUE(panel.contains(scenario::ControlRect(control.number))) << control.number;
    scenario::Pump();
    if (!folder.isEmpty())
        ui::SaveWindowPicture(MainWindowNo, folder + S("/touch_panel_") + size + S(".png"));
}

INSTANTIATE_TEST_SUITE_P(WorkingSizes, TouchEntryLook, ::testing::Values(EntrySize{1024, 768}, EntrySize{800, 600}),
                         [](const auto& info) { return std::to_string(info.param.width); });

// The touch entry's purchase toggles read "Bestellwesen" as stored: taken
// away on another workstation, the open entry stays on its kind.
TEST_F(TouchEntryTest, ThePurchaseTogglesReadThePurchasingRightAsStored)
{
    looptest::AddSecondUserAdministrator();
    OpenEntry();
    ASSERT_EQ(Base(), 8200);
    looptest::WithdrawRightsElsewhere(db->file()); // Anna takes every right from Chef
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    ui::PostEvent(ui::EventControl, 8076, ui::ActionLeftClick, kEntry);
    Run();
    EXPECT_EQ(Base(), 8200);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Sie haben keine Berechtigung für den Einkauf")))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(scenario::DropLeftovers(), 0);
}

} // namespace
