// The document dialogs over an invoice window, driven through the loop: the
// attribute popup with its variants and serial numbers, the calculation with
// its write-back, the delivery address, the head and foot texts and the
// status window; and their look at 1024 x 768.
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "tests/support/app/field_road_drivers.h"
#include "app/base/keys.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/base/field_rules.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/documents/dialogs/calculation_dialog.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/loop/command_table.h"
#include "app/loop/seams.h"
#include "app/masterdata/current_records.h"
#include "app/shell/settings.h"
#include "app/base/commands/keys.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;

// Drives the dialogs of an invoice window through the event loop and checks what they show and
// what they store. Each scenario first queues handlers with WhenWaiting, which run in order each
// time a dialog waits for input. It then opens the dialog with Enter or Press, and afterwards
// compares window texts and rows read back by SQL. The fixture seeds settings, a customer address
// and two articles, one with a "Farbe" attribute and one that asks for a serial number. Its
// helpers open invoice 42, insert positions behind the window's back, and mark the stored head as
// the one shown, so a later write-back is measured against it.
constexpr DocumentKind kInvoice = DocumentKind::Invoice;
// Window number the invoice is opened into; the dialogs run directly in the last scenarios take it
// as their parent window.
constexpr int kInvoiceWindow = 25;

// Maps an offset to the control id of the invoice kind, so every control of the document window is
// named as C(DocField...).
int C(DocControlOffset offset) { return DocControl(kInvoice, offset); }

// Line ends as the editors and the database may hold them, as "\n".
QString Lines(QString text)
{
    // The order of the replacements matters: "\r\n" goes first so that one CRLF becomes a single
    // "\n". If the lone "\r" were replaced first, "a\r\nb" would read "a\n\nb". The database keeps
    // line breaks as "\r", as the variant text "Hemd\rFarbe: rot" below shows.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QStringLiteral("\n\r"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Fixture on top of the partner fixture, whose SetUp provides db and the customer K0099 that the
// invoice is written for.
class DocumentDialogTest : public partnertest::PartnerTest {
protected:
    // Runs the partner fixture first because every statement below uses its database, then widens
    // it to what the dialogs need.
    void SetUp() override
    {
        PartnerTest::SetUp();
        // Gives every user row the full permission string, so no dialog is held back by a
        // permission check.
        db->Execute(QStringLiteral("UPDATE Benutzer SET VK = '1', Berechtigungen = '11111111'"));
        db->Execute(QStringLiteral("UPDATE Warengruppen SET WGMwst = '20' WHERE WG = 'WG1'"));
        // The invoice counter stands at 41, so the first stored invoice gets number 42, as
        // OpenInvoiceWithHead asserts. The currency appears in the calculation's "Rohertrag EUR"
        // label.
        db->Execute(QStringLiteral("UPDATE Einstellungen SET RE_BelegNr = '41', Waehrung = 'EUR'"));
        // The second name, street, country and postcode of K0099 give the lines that the delivery
        // address lookup is expected to fill in.
        db->Execute(QStringLiteral("UPDATE Kunden SET Name2 = 'Filiale', Strasse = 'Gasse 1', Land = 'A', PLZ = '1010' "
                                   "WHERE Kundennummer = 'K0099'"));
        // Article 4711 carries one attribute, "Farbe", so entering it opens the popup with a
        // single value box. Its price, unit and goods group are copied into the variant it
        // creates.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("4711")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Hemd")},
                                               {QStringLiteral("VK"), QStringLiteral("20")},
                                               {QStringLiteral("EK"), QStringLiteral("8")},
                                               {QStringLiteral("ME"), QStringLiteral("Stk")},
                                               {QStringLiteral("ArtWG"), QStringLiteral("WG1")},
                                               {QStringLiteral("Attribute"), QStringLiteral("Farbe")}});
        // Article SN1 is marked by "[Seriennummer]", so entering it opens the popup in
        // serial-number form instead of attribute boxes.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("SN1")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Bohrer")},
                                               {QStringLiteral("ArtWG"), QStringLiteral("WG1")},
                                               {QStringLiteral("Attribute"), QStringLiteral("[Seriennummer]")}});
        // With two decimals for amounts and quantities, every figure compared below is written as
        // in "278.00".
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
    }

    // An invoice window whose head "42" is stored, the position entry open.
    void OpenInvoiceWithHead()
    {
        // Opens a new invoice in window 25 and lets the loop run until the window waits.
        Open(loop::NewDocumentCommand(kInvoice), kInvoiceWindow);
        Run();
        // The customer number is entered and left for the address field, then OK stores the head.
        // Since the counter is 41, the number shown must be 42.
        Enter(C(DocFieldPartnerNo), QStringLiteral("K0099"), C(DocFieldAddress));
        Press(C(DocButtonOk));
        ASSERT_EQ(scenario::Text(C(DocFieldNumber)), QStringLiteral("42"));
    }

    // Positions 1 (with a set component 1.1) and 2 of invoice 42, listed in
    // the window in another order than stored.
    void AddPositions()
    {
        // Inserts one position of invoice 42 for article A1 at 20 % VAT. The figures are passed as
        // text, and empty strings stand for a column left blank, as the set component needs.
        const auto position = [this](const char* posNr, const char* menge, const char* preis, const char* rabatt,
                                     const char* rabatt2, const char* ek, const char* gesamt, const char* vat,
                                     const char* brutto) {
            db->Insert(QStringLiteral("Rechnung_Pos"),
                       {{QStringLiteral("BelegNr"), QStringLiteral("42")},
                        {QStringLiteral("PosNr"), QString::fromUtf8(posNr)},
                        {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                        {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Schraube")},
                        {QStringLiteral("Menge"), QString::fromUtf8(menge)},
                        {QStringLiteral("Preis"), QString::fromUtf8(preis)},
                        {QStringLiteral("Rabatt"), QString::fromUtf8(rabatt)},
                        {QStringLiteral("Rabatt2"), QString::fromUtf8(rabatt2)},
                        {QStringLiteral("Mwst"), QStringLiteral("20")},
                        {QStringLiteral("EK"), QString::fromUtf8(ek)},
                        {QStringLiteral("Gesamt"), QString::fromUtf8(gesamt)},
                        {QStringLiteral("Mwst_Betrag"), QString::fromUtf8(vat)},
                        {QStringLiteral("Brutto"), QString::fromUtf8(brutto)}});
        };
        // Position 1 worked out: 3 x 100.00 = 300.00, less 20 % = 240.00, less 5 % = 228.00 net.
        // VAT 20 % of 228.00 is 45.60, so the gross is 273.60.
        position("1", "3.00", "100.00", "20.00", "5.00", "10.00", "228.00", "45.60", "273.60");
        // The set component carries only its quantity. The calculation refuses to edit it.
        position("1.1", "6.00", "", "", "", "", "", "", "");
        // Position 2: 1 x 50.00 with no discount gives 50.00 net, 10.00 VAT and 60.00 gross. Its
        // purchase price is 30.00.
        position("2", "1.00", "50.00", "0.00", "", "30.00", "50.00", "10.00", "60.00");
        // The head totalled from them, as every position save leaves it.
        db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Betrag = '278.00', Inklusive = '333.60' WHERE BelegNr = '42'"));
        // The window list is filled in the order 2, 1, 1.1 while the calculation lists 1, 1.1, 2.
        // The write-back must therefore find a row by its position number, not by its index. The
        // component row has only its first four cells.
        const int list = C(DocListPositions);
        ui::AddListRow(list, {QStringLiteral("2"), QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("1.00"),
                              QStringLiteral("50.00"), QStringLiteral("0.00"), QString(), QStringLiteral("50.00"),
                              QStringLiteral("60.00")});
        ui::AddListRow(list, {QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("3.00"),
                              QStringLiteral("100.00"), QStringLiteral("20.00"), QStringLiteral("5.00"),
                              QStringLiteral("228.00"), QStringLiteral("273.60")});
        ui::AddListRow(list, {QStringLiteral("1.1"), QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("6.00")});
        // The head totals were just changed by SQL, so the window is told that this stored state
        // is the one it shows.
        ShowStoredHead();
    }
    // The window shows invoice 42 as stored now (rows written above by SQL),
    // its head with it.
    static void ShowStoredHead()
    {
        // Records the fingerprint read from the database now as the head the window shows. A
        // write-back compares against this value, and a change made after it makes the calculation
        // refuse to save.
        OpenDocument.KeepShownHead(kInvoice, QStringLiteral("42"),
                                   documents::ReadHeadFingerprint(kInvoice, QStringLiteral("42")).fingerprint);
    }

    // The column is spliced into the SQL text, so a caller may pass an expression such as "Betrag
    // || '|' || Inklusive".
    QString HeadValue(const char* column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = '42'").arg(QString::fromUtf8(column)));
    }
    QString PositionValue(const char* posNr, const char* column)
    {
        // Only the position number is bound as a parameter; the column name is spliced into the
        // text like HeadValue's.
        return db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Pos WHERE BelegNr = '42' AND PosNr = ?")
                             .arg(QString::fromUtf8(column)),
                         {QString::fromUtf8(posNr)});
    }

    // The bad inputs every road is tried with, and two a calculation field
    // meets in its own way.
    static QStringList CalculationInputs()
    {
        // Adds two inputs to the shared bad-input list: one with both a thousands point and a
        // decimal comma, and one whose comma could be either.
        return testsupport::BadFieldInputs() + QStringList{QStringLiteral("1.234,56"), QStringLiteral("12,345")};
    }
    // The calculation of position 1 with `typed` in `field`, left for
    // `next` (the procurement costs emptied first when `emptyProcurement`),
    // every question answered "Ja": the position confirmed, the calculation
    // taken back and closed.
    void CalculateFirstPosition(int field, const QString& typed, int next, bool emptyProcurement)
    {
        // Shows the stored head again because the caller has just reset position 1 by SQL.
        ShowStoredHead();
        // Every question the dialog asks is answered yes, which confirms the position and takes
        // the calculation over on "Zurück".
        testsupport::AnswerEveryQuestion();
        // The handlers run in the order queued. Row 0 of the calculation list is position 1, as
        // its purchase price of 10.00 shows in the worked example.
        scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 0); });
        // The procurement costs are emptied first, so a typed purchase price alone makes up the
        // cost. Moving the focus to next is what makes the dialog read the typed field.
        scenario::WhenWaiting([field, typed, next, emptyProcurement] {
            if (emptyProcurement)
                ui::SetControlText(CalcProcurement, QString());
            scenario::Type(field, typed);
            ui::FocusControl(next);
        });
        scenario::WhenWaiting([] { scenario::Click(CalcOk); });
        scenario::WhenWaiting([] { scenario::Click(CalcBack); });
        // Pressing the calculation button runs the dialog, which takes up the queued handlers one
        // wait at a time.
        Press(C(DocButtonCalculation));
        // Drops any handler the dialog never waited for, for instance after an input that closed
        // nothing. This keeps it from running in the next round of the caller's loop.
        scenario::DropLeftovers();
        // Each round must end with the calculation closed, whatever the input did.
        EXPECT_FALSE(ui::WindowExists(CalculationWindowNo));
    }
    // What the calculation left in a figure of position 1 after `typed`
    // (`before`: the figure before): what the one reader of `rule` takes,
    // plus `added`, rounded only with a word; or the figure as it was, with
    // a word.
    static void ExpectCalculatedAsRead(const QString& typed, const FieldRule& rule, const QString& before,
                                       const QString& stored, const platform::Money& added = {})
    {
        // Reads the typed text with the same rule and two decimals the position column uses, so
        // the expectation comes from the one reader and not from figures written here.
        const FieldReading expected = ReadTypedField(typed, rule, FieldDecimals{2, 2});
        // A refused input must leave the stored figure untouched and must have said something.
        if (expected.outcome == FieldReading::Outcome::Refused) {
            EXPECT_EQ(stored, before);
            EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "refused without a word";
        } else if (platform::Money::ReadStored(stored) != expected.value + added) {
            EXPECT_EQ(stored, before) << "stored other than read";
            EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "left without a word";
        } else if (expected.outcome == FieldReading::Outcome::Rounded) {
            EXPECT_TRUE(scenario::MessageTexts().join(QLatin1Char('|')).contains(QStringLiteral("gerundet")))
                << "rounded without a word";
        }
    }
};

// ---------------------------------------------------------------------------
// Attributes and serial numbers

TEST_F(DocumentDialogTest, AttributeChoiceCreatesTheVariantAndReusesIt)
{
    // The article number is entered after the handler is queued, because the popup opens while the
    // article field is being left.
    OpenInvoiceWithHead();
    int popupLeft = -1;
    int popupTop = -1;
    // The popup's edges are read while it is open, because it is gone when Enter returns. The
    // second value box is disabled since the article has only one attribute.
    scenario::WhenWaiting([&] {
        popupLeft = ui::WindowLeftEdge(ArticleAttributeWindowNo);
        popupTop = ui::WindowTopEdge(ArticleAttributeWindowNo);
        EXPECT_FALSE(scenario::Enabled(AttributeValue2));
        EXPECT_EQ(scenario::Text(AttributeName1), QStringLiteral("Farbe"));
        scenario::Type(AttributeValue1, QStringLiteral("rot"));
        scenario::Click(AttributeNext);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("4711"), C(DocFieldArticleText));
    EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
    // Beside the article field, in the document window's own coordinates.
    EXPECT_EQ(popupLeft, ui::ControlLeft(C(DocFieldArticleNo)) + ui::ControlWidth(C(DocFieldArticleNo)));
    EXPECT_EQ(popupTop, ui::ControlTop(C(DocFieldArticleNo)));

    // The field gets the variant's number, built from the base number and the value in upper case.
    // The text gets a "Farbe: rot" line, while the current article stays the base 4711.
    EXPECT_EQ(scenario::Text(C(DocFieldArticleNo)), QStringLiteral("*4711*ROT**"));
    EXPECT_EQ(Lines(scenario::Text(C(DocFieldArticleText))), QStringLiteral("Hemd\nFarbe: rot"));
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("4711"));
    // The value is stored once under its attribute, and the new variant article copies the base's
    // price, unit and goods group. Its text keeps the line break as "\r".
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Wert FROM Artikelattribute WHERE Attribut = 'Farbe'")), QStringLiteral("rot"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Artikelbezeichnung || '|' || VK || '|' || ME || '|' || ArtWG FROM Artikel "
                                       "WHERE Artikelnummer = '*4711*ROT**'")),
              QStringLiteral("Hemd\rFarbe: rot|20.00|Stk|WG1"));

    // Again: the same variant, refreshed from its base, with its own stock.
    db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Hemd blau' WHERE Artikelnummer = '4711'"));
    // Gives the variant a stock of its own, so the shown stock proves that the variant was picked
    // and not the base.
    db->Execute(QStringLiteral("UPDATE Artikel SET Lagerstand = '7' WHERE Artikelnummer = '*4711*ROT**'"));
    testsupport::SeedCountedStock(*db, QStringLiteral("*4711*ROT**"), QStringLiteral("7"));
    // On the second entry the value box is a list holding the one stored value "rot". Choosing it
    // and pressing Return picks the existing variant.
    scenario::WhenWaiting([] {
        EXPECT_EQ(ui::ComboEntryCount(AttributeValue1), 1);
        scenario::ChooseEntry(AttributeValue1, 0);
        scenario::Key(ui::KeyReturn);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("4711"), C(DocFieldArticleText));
    EXPECT_EQ(scenario::Text(C(DocFieldArticleNo)), QStringLiteral("*4711*ROT**"));
    EXPECT_EQ(scenario::Text(C(DocFieldStock)), QStringLiteral("7"));
    // The reuse adds no second attribute row and no second variant. The variant's text is
    // refreshed from the base's new text "Hemd blau".
    EXPECT_EQ(db->Count(QStringLiteral("Artikelattribute")), 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT count(*) FROM Artikel WHERE Artikelnummer LIKE '*4711*%'")), QStringLiteral("1"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = '*4711*ROT**'")),
              QStringLiteral("Hemd blau\rFarbe: rot"));
}

// Tab moves through the popup's value boxes to its button and round again
// (Shift+Tab back), also where the window below takes Tab as its
// next-field key: "blau", Tab, "M" are two values.
TEST_F(DocumentDialogTest, TabMovesThroughTheAttributeBoxesToTheButton)
{
    // Two attributes separated by "*" give two value boxes.
    db->Execute(QStringLiteral("UPDATE Artikel SET Attribute = 'Farbe*Größe*' WHERE Artikelnummer = '4711'"));
    // Tab becomes the document window's next-field key. The assert checks that the shortcut is
    // bound, so the focus path below shows that the popup handles Tab itself.
    Settings.NextFieldKey = QStringLiteral("TAB");
    OpenInvoiceWithHead();
    ASSERT_EQ(ui::KeyboardShortcutCommand(kInvoiceWindow, ui::KeyTab), CmdNextField);
    std::vector<int> focused;
    // The focus is recorded after each key. The expected path goes value 1, value 2, button, round
    // to value 1, and Shift+Tab back to the button.
    scenario::WhenWaiting([&] {
        focused.push_back(scenario::Focused());
        scenario::TypeKeys(QStringLiteral("blau"));
        scenario::Key(ui::KeyTab);
        focused.push_back(scenario::Focused());
        scenario::TypeKeys(QStringLiteral("M"));
        scenario::Key(ui::KeyTab);
        focused.push_back(scenario::Focused());
        scenario::Key(ui::KeyTab);
        focused.push_back(scenario::Focused());
        scenario::Key(ui::KeyTab + ui::KeyShift);
        focused.push_back(scenario::Focused());
        EXPECT_EQ(scenario::Text(AttributeValue1), QStringLiteral("blau"));
        EXPECT_EQ(scenario::Text(AttributeValue2), QStringLiteral("M"));
        scenario::Click(AttributeNext);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("4711"), C(DocFieldArticleText));
    EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
    EXPECT_EQ(focused,
              (std::vector<int>{AttributeValue1, AttributeValue2, AttributeNext, AttributeValue1, AttributeNext}));
    // The values are read in attribute order, so the expected string does not depend on insert
    // order.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Attribut || '=' || Wert, '|') FROM "
                                       "(SELECT Attribut, Wert FROM Artikelattribute ORDER BY Attribut)")),
              QStringLiteral("Farbe=blau|Größe=M"));
}

TEST_F(DocumentDialogTest, AttributeValueWithSeparatorIsRefusedAndEmptyChoiceKeepsTheBase)
{
    OpenInvoiceWithHead();
    // The OK queued here answers the refusal of "r*t".
    scenario::Answer(ui::ReplyOK);
    // A value containing "*" is refused, because "*" separates the parts of a variant number.
    scenario::WhenWaiting([] {
        scenario::Type(AttributeValue1, QStringLiteral("r*t"));
        scenario::Click(AttributeNext);
    });
    // After the refusal the popup is still open. An emptied value then leaves through Next without
    // creating a variant.
    scenario::WhenWaiting([] {
        EXPECT_TRUE(ui::WindowExists(ArticleAttributeWindowNo));
        ui::SetControlText(AttributeValue1, QString());
        scenario::Click(AttributeNext);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("4711"), C(DocFieldArticleText));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Ein Attributwert darf kein \"*\" enthalten."));
    // With an empty choice the field keeps the base number, the text still gets the attribute's
    // label with no value, and nothing is stored.
    EXPECT_EQ(scenario::Text(C(DocFieldArticleNo)), QStringLiteral("4711"));
    EXPECT_EQ(Lines(scenario::Text(C(DocFieldArticleText))), QStringLiteral("Hemd\nFarbe: "));
    EXPECT_EQ(db->Count(QStringLiteral("Artikelattribute")), 0);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = '4711'")),
              QStringLiteral("Hemd"));
}

TEST_F(DocumentDialogTest, SerialNumberIsTakenInUpperCaseAndACloseKeepsTheOldOne)
{
    OpenInvoiceWithHead();
    // The serial number is typed in lower case and confirmed with Return.
    scenario::WhenWaiting([] {
        scenario::Type(AttributeSerialNo, QStringLiteral("ab-12"));
        scenario::Key(ui::KeyReturn);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("SN1"), C(DocFieldArticleText));
    // The position holds the serial number in upper case.
    EXPECT_EQ(OpenDocument.PositionSerialNo, QStringLiteral("AB-12"));

    // A serial number is a key: a character the code page lacks is refused
    // at its box (it would be stored half upper-cased, "AB-ł1"), the popup
    // stays for another number.
    QStringList refused;
    // Each popup round gets its own handler, and the OK is queued before the refusal appears.
    scenario::WhenWaiting([] {
        scenario::Answer(ui::ReplyOK);
        ui::SetControlText(AttributeSerialNo, QString::fromUtf8("ab-ł1"));
        scenario::Key(ui::KeyReturn);
    });
    // The second handler runs only because the popup stayed open after the refusal, with the focus
    // back in the serial-number box.
    scenario::WhenWaiting([&] {
        refused = scenario::MessageTexts();
        EXPECT_EQ(scenario::Focused(), AttributeSerialNo);
        ui::SetControlText(AttributeSerialNo, QStringLiteral("ab-13"));
        scenario::Key(ui::KeyReturn);
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("SN1"), C(DocFieldArticleText));
    // Exactly one message was shown, the key refusal naming the field and the text as typed.
    EXPECT_EQ(refused, QStringList{KeyRefusal(QStringLiteral("Seriennummer"), QString::fromUtf8("ab-ł1"))});
    EXPECT_EQ(OpenDocument.PositionSerialNo, QStringLiteral("AB-13"));

    // Closing the popup writes nothing.
    scenario::WhenWaiting([] {
        // The popup opens with the current serial number. A typed change followed by a posted
        // close event must leave that number on the position.
        EXPECT_EQ(scenario::Text(AttributeSerialNo), QStringLiteral("AB-13"));
        scenario::Type(AttributeSerialNo, QStringLiteral("zz"));
        ui::PostEvent({ui::EventCloseWindow, -1, 0, ArticleAttributeWindowNo});
    });
    Enter(C(DocFieldArticleNo), QStringLiteral("SN1"), C(DocFieldArticleText));
    EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
    EXPECT_EQ(OpenDocument.PositionSerialNo, QStringLiteral("AB-13"));
}

// ---------------------------------------------------------------------------
// Calculation

// The figures shown count the position's second discount (5 %) as the
// document does: the totals in the dialog are the ones written back.
TEST_F(DocumentDialogTest, CalculationWorkedExampleWrittenBackByPositionNumber)
{
    OpenInvoiceWithHead();
    AddPositions();
    // The OK answers the refusal of the set component's row, which is double-clicked below.
    scenario::Answer(ui::ReplyOK); // the component row is refused
    scenario::WhenWaiting([] {
        // Three rows: positions 1, 1.1 and 2. The sales total is the head's 278.00. The purchase
        // total 60.00 is 3 x 10.00 + 1 x 30.00.
        EXPECT_EQ(scenario::Rows(CalcList), 3);
        EXPECT_EQ(scenario::Text(CalcTotalSales), QStringLiteral("278.00"));
        EXPECT_EQ(scenario::Text(CalcTotalPurchase), QStringLiteral("60.00"));
        EXPECT_EQ(scenario::Text(CalcProfitLabel), QStringLiteral("Rohertrag EUR"));
        scenario::DoubleClickListRow(CalcList, 1);
    });
    // The component was refused, so no position is loaded and the position field is empty.
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(CalcPos), QString());
        scenario::DoubleClickListRow(CalcList, 0);
    });
    scenario::WhenWaiting([] {
        // The net price 76.00 is 100.00 less 20 % = 80.00, less 5 % = 76.00, so both discounts are
        // counted.
        EXPECT_EQ(scenario::Text(CalcPurchase), QStringLiteral("10.00"));
        EXPECT_EQ(scenario::Text(CalcNetPrice), QStringLiteral("76.00"));
        // A mark-up of 50 % on the purchase price of 10.00 gives the price 15.00. Its net is 15.00
        // less 20 % less 5 % = 11.40, and the mark-up shown is recomputed from that net: (11.40 -
        // 10.00) / 10.00 = 14.00 %.
        scenario::Type(CalcMarkUp, QStringLiteral("50"));
        ui::FocusControl(CalcProcurement);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(CalcPrice), QStringLiteral("15.00"));
        EXPECT_EQ(scenario::Text(CalcNetPrice), QStringLiteral("11.40"));
        EXPECT_EQ(scenario::Text(CalcMarkUp), QStringLiteral("14.00 %"));
        // The comma in "2,5" is read as the decimal point.
        scenario::Type(CalcProcurement, QStringLiteral("2,5"));
        ui::FocusControl(CalcPurchase);
    });
    scenario::WhenWaiting([] {
        // The landed cost is 10.00 + 2.50 = 12.50. The sales total is 3 x 11.40 + 50.00 = 84.20.
        EXPECT_EQ(scenario::Text(CalcProcurement), QStringLiteral("2.50"));
        EXPECT_EQ(scenario::Text(CalcLandedCost), QStringLiteral("12.50"));
        EXPECT_EQ(scenario::Text(CalcTotalSales), QStringLiteral("84.20"));
        scenario::Click(CalcOk);
    });
    scenario::WhenWaiting([] {
        // After OK the row shows price, discount, landed cost, gross profit, VAT rate and total.
        // The gross profit is (11.40 - 12.50) / 11.40 = -9.65 %.
        EXPECT_EQ(scenario::Row(CalcList, 0).mid(4),
                  (QStringList{QStringLiteral("15.00"), QStringLiteral("20.00"), QStringLiteral("12.50"),
                               QStringLiteral("-9.65 %"), QStringLiteral("20"), QStringLiteral("34.20")}));
        EXPECT_EQ(scenario::Text(CalcPos), QString());
        // Yes answers whether the calculation is taken into the document.
        scenario::Answer(ui::ReplyYes);
        scenario::Click(CalcBack);
    });
    Press(C(DocButtonCalculation));
    EXPECT_FALSE(ui::WindowExists(CalculationWindowNo));
    // The component refusal was the first message shown.
    EXPECT_EQ(scenario::MessageTexts().first(),
              QStringLiteral("Diese Position ist Teil eines Setartikel und kann daher nicht geändert werden"));

    // Position 1 by the position rule, its second discount kept: 12 - 5 % = 11.40 x 3.
    EXPECT_EQ(PositionValue("1", "Preis"), QStringLiteral("15.00"));
    EXPECT_EQ(PositionValue("1", "Rabatt"), QStringLiteral("20.00"));
    EXPECT_EQ(PositionValue("1", "Rabatt2"), QStringLiteral("5.00"));
    EXPECT_EQ(PositionValue("1", "EK"), QStringLiteral("12.50"));
    EXPECT_EQ(PositionValue("1", "Gesamt"), QStringLiteral("34.20"));
    // VAT is 20 % of 34.20, which is 6.84, and the gross is 41.04. Position 2 is untouched.
    EXPECT_EQ(PositionValue("1", "Mwst_Betrag"), QStringLiteral("6.84"));
    EXPECT_EQ(PositionValue("1", "Brutto"), QStringLiteral("41.04"));
    EXPECT_EQ(PositionValue("2", "Gesamt"), QStringLiteral("50.00"));
    // The head is totalled again: 34.20 + 50.00 = 84.20 net and 41.04 + 60.00 = 101.04 gross.
    EXPECT_EQ(HeadValue("Betrag"), QStringLiteral("84.20"));
    EXPECT_EQ(HeadValue("Inklusive"), QStringLiteral("101.04"));
    // The window's row of position 1 is its second row.
    EXPECT_EQ(scenario::Row(C(DocListPositions), 1).mid(4),
              (QStringList{QStringLiteral("15.00"), QStringLiteral("20.00"), QStringLiteral("5.00"), QStringLiteral("34.20")}));
    // Row 0 of the window is position 2, still showing its 50.00 total.
    EXPECT_EQ(scenario::Cell(C(DocListPositions), 0, 7), QStringLiteral("50.00"));
    EXPECT_EQ(scenario::Text(C(DocFieldNetTotal)), QStringLiteral("84.20"));
    EXPECT_EQ(scenario::Text(C(DocFieldGrossTotal)), QStringLiteral("101.04"));
}

// A position without a purchase price (a service): a typed price is taken,
// the mark-up stays empty, and nothing is refused on the way.
TEST_F(DocumentDialogTest, CalculationOfAPositionWithoutPurchasePriceKeepsThePrice)
{
    OpenInvoiceWithHead();
    AddPositions();
    // A purchase price of 0 makes position 2 a service, so the calculation has no mark-up to show.
    db->Execute(QStringLiteral("UPDATE Rechnung_Pos SET EK = '0.00' WHERE BelegNr = '42' AND PosNr = '2'"));
    ShowStoredHead();
    // Row 2 of the calculation list is position 2.
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 2); });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(CalcPos), QStringLiteral("2"));
        EXPECT_EQ(scenario::Text(CalcMarkUp), QString());
        scenario::Type(CalcPrice, QStringLiteral("60"));
        ui::FocusControl(CalcPurchase);
    });
    scenario::WhenWaiting([] {
        // The typed price stays as typed. The net 60.00 has no discount, and the gross profit is
        // (60.00 - 0) / 60.00 = 100.00 %, while the mark-up stays empty.
        EXPECT_EQ(scenario::Text(CalcPrice), QStringLiteral("60"));
        EXPECT_EQ(scenario::Text(CalcNetPrice), QStringLiteral("60.00"));
        EXPECT_EQ(scenario::Text(CalcMarkUp), QString());
        EXPECT_EQ(scenario::Text(CalcProfitPercent), QStringLiteral("100.00 %"));
        // A picture of the dialog is saved only when the picture folder is set in the environment.
        if (const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR"); !folder.isEmpty())
            ui::SaveWindowPicture(CalculationWindowNo, folder + QStringLiteral("/calculation_without_purchase_price.png"));
        scenario::Click(CalcOk);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Cell(CalcList, 2, 4), QStringLiteral("60"));
        scenario::Answer(ui::ReplyYes);
        scenario::Click(CalcBack);
    });
    Press(C(DocButtonCalculation));
    EXPECT_FALSE(ui::WindowExists(CalculationWindowNo));
    // Only the question whether to take the calculation over.
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Möchten Sie die aktuelle Kalkulation in den Beleg übernehmen?")});
    EXPECT_EQ(PositionValue("2", "Preis"), QStringLiteral("60.00"));
}

TEST_F(DocumentDialogTest, CalculationNoAndRefusedFiguresWriteNothing)
{
    OpenInvoiceWithHead();
    AddPositions();
    // Sets the head total again after AddPositions so that the unchanged total can be checked at
    // the end.
    db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Betrag = '278.00' WHERE BelegNr = '42'"));
    ShowStoredHead();
    // This OK and the one queued before the button is pressed answer the two refusals, one after
    // the other.
    scenario::Answer(ui::ReplyOK); // gross profit 100 % is refused
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 0); });
    scenario::WhenWaiting([] {
        scenario::Type(CalcProfitPercent, QStringLiteral("100"));
        ui::FocusControl(CalcPurchase);
    });
    scenario::WhenWaiting([] {
        // The gross profit of 100 % is refused, so the price stays 100.00. The field falls back to
        // (76.00 - 10.00) / 76.00 = 86.84 %.
        EXPECT_EQ(scenario::Text(CalcPrice), QStringLiteral("100.00"));
        EXPECT_EQ(scenario::Text(CalcProfitPercent), QStringLiteral("86.84 %"));
        // A discount of 100 % would make the net price 0, so it is refused and the field goes back
        // to 20.00.
        scenario::Type(CalcDiscount, QStringLiteral("100"));
        ui::FocusControl(CalcPurchase);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(CalcDiscount), QStringLiteral("20.00"));
        scenario::Click(CalcOk);
    });
    scenario::WhenWaiting([] {
        // No is the answer to the take-over question, so the confirmed position is not written.
        scenario::Answer(ui::ReplyNo);
        scenario::Click(CalcBack);
    });
    scenario::Answer(ui::ReplyOK); // net price 0 is refused
    Press(C(DocButtonCalculation));
    // Three messages: the two refusals and the take-over question.
    EXPECT_EQ(scenario::MessageTexts().size(), 3);
    EXPECT_EQ(PositionValue("1", "Preis"), QStringLiteral("100.00"));
    EXPECT_EQ(HeadValue("Betrag"), QStringLiteral("278.00"));

    // Yes without positions leaves the head alone: not written at all.
    for (const char* posNr : {"1", "2"}) {
        documents::PositionDeleteRequest deleted;
        deleted.kind = kInvoice;
        deleted.number = QStringLiteral("42");
        deleted.posNr = QString::fromUtf8(posNr);
        deleted.journalDate = QStringLiteral("02.03.2026");
        deleted.qtyDecimals = 2;
        ASSERT_EQ(documents::DeletePosition(deleted).outcome, documents::PositionDeleteOutcome::Deleted) << posNr;
    }
    ShowStoredHead();
    // The head's totals and its change field are captured together, so any write to the head
    // shows.
    const QString before = HeadValue("Betrag || '|' || Inklusive || '|' || Aenderung");
    scenario::WhenWaiting([] {
        // With no position to total, the percentage shows only its sign and the sales total is
        // empty.
        EXPECT_EQ(scenario::Text(CalcTotalPercent), QStringLiteral(" %"));
        EXPECT_EQ(scenario::Text(CalcTotalSales), QString());
        scenario::Answer(ui::ReplyYes);
        scenario::Click(CalcBack);
    });
    Press(C(DocButtonCalculation));
    // Yes with nothing to take over must leave even the change field as it was.
    EXPECT_EQ(HeadValue("Betrag || '|' || Inklusive || '|' || Aenderung"), before);
}

// The fields a price is worked back from (gross price, markup, gross profit
// in the currency and in %) are read by the one reader: text that is no
// number or an ambiguous thousands point is refused with a word, and a
// value that makes the price negative is refused naming that price; the
// fields go back to what was accepted and the position keeps its price.
TEST_F(DocumentDialogTest, CalculationWorkBackFieldsAreReadByTheOneReader)
{
    OpenInvoiceWithHead();
    AddPositions();
    // Each case is a field, the text put into it and a fragment of the expected message. An empty
    // fragment means the input is taken without a message.
    const struct {
        int field;
        const char* typed;
        const char* said; // a part of the message; "" when nothing is said
    } cases[] = {
        {CalcMarkUp, "abc", "keine gültige Zahl"},
        {CalcMarkUp, "1.234", "nicht eindeutig"},
        {CalcMarkUp, "-500", "Mit \"-500\" im Feld \"Aufschlag in %\" ergibt sich der Verkaufspreis -"},
        {CalcProfitPercent, "abc", "keine gültige Zahl"},
        {CalcProfitPercent, "150", "Mit \"150\" im Feld \"Rohertrag %\" ergibt sich der Verkaufspreis -"},
        {CalcProfit, "abc", "keine gültige Zahl"},
        {CalcProfit, "1.234", "nicht eindeutig"},
        {CalcGrossPrice, "1.234", "nicht eindeutig"},
        {CalcGrossPrice, "-5", "nicht zulässig"},
        // A percentage typed with its sign, as the field shows it, is taken.
        {CalcMarkUp, "25 %", ""},
    };
    // Each case opens the calculation afresh and answers No at the end, so no case writes anything
    // and the next one starts from price 100.00.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        QStringList said;
        QString price;
        scenario::ClearDialogs();
        scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 0); });
        // The text is set directly instead of typed, and moving the focus to the purchase price
        // makes the dialog read it. AnswerAny answers a refusal if one comes.
        scenario::WhenWaiting([c] {
            scenario::AnswerAny(ui::ReplyOK);
            ui::FocusControl(c.field);
            ui::SetControlText(c.field, QString::fromUtf8(c.typed));
            ui::FocusControl(CalcPurchase);
        });
        int focused = 0;
        // The messages, the price and the focus are captured while the dialog is still open,
        // before No and "Zurück" close it.
        scenario::WhenWaiting([&said, &price, &focused] {
            said = scenario::MessageTexts();
            price = scenario::Text(CalcPrice);
            focused = scenario::Focused();
            scenario::Answer(ui::ReplyNo);
            scenario::Click(CalcBack);
        });
        Press(C(DocButtonCalculation));
        (void)scenario::DropLeftovers();
        // A refused case must show one message, keep the price at 100.00 and put the focus back in
        // the field. An accepted one, such as "25 %", moves the price: 10.00 plus 25 % gives
        // 12.50, as 50 % gave 15.00 above.
        if (*c.said) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said.first().contains(QString::fromUtf8(c.said))) << said.first().toStdString();
            EXPECT_EQ(price, QStringLiteral("100.00"));
            EXPECT_EQ(focused, c.field); // back in the refused field
        } else {
            EXPECT_EQ(said, QStringList());
            EXPECT_NE(price, QStringLiteral("100.00"));
        }
    }
    // No case may have changed the stored price.
    EXPECT_EQ(PositionValue("1", "Preis"), QStringLiteral("100.00"));
}

// A purchase price below 0 is refused as in the article window: the fields
// go back to what was accepted, and the position keeps its purchase price.
TEST_F(DocumentDialogTest, CalculationRefusesAPurchasePriceBelowZero)
{
    OpenInvoiceWithHead();
    AddPositions();
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 0); });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(CalcPurchase), QStringLiteral("10.00"));
        // The OK is queued before the typed value is left, because the refusal comes while the
        // focus moves.
        scenario::Answer(ui::ReplyOK);
        scenario::Type(CalcPurchase, QStringLiteral("-5"));
        ui::FocusControl(CalcProcurement);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Im Feld \"Einkaufspreis\" steht ein negativer Betrag: "
                                                               "\"-5\". Ein Einkaufspreis kann nicht kleiner als 0 sein."));
        // The field falls back to the accepted 10.00. The OK and yes afterwards would then store
        // that value, not -5.
        EXPECT_EQ(scenario::Text(CalcPurchase), QStringLiteral("10.00"));
        scenario::Click(CalcOk);
    });
    scenario::WhenWaiting([] {
        scenario::Answer(ui::ReplyYes);
        scenario::Click(CalcBack);
    });
    Press(C(DocButtonCalculation));
    // The purchase price is still 10.00 after the calculation was taken over.
    EXPECT_EQ(PositionValue("1", "EK"), QStringLiteral("10.00"));
}

// The calculation's price and discount, tried with the bad inputs every
// road is tried with: the position gets what the one reader of its column
// takes (rounded only after "Ja"), nothing it refuses, and nothing changes
// without a word (a price of 0 leaves nothing to calculate with).
TEST_F(DocumentDialogTest, CalculationHoldsToThePositionColumnsStatements)
{
    // Declares the calculation road as driven by this scenario in the shared table of field roads.
    testsupport::ExpectDrivenHere(vendrana::ColumnRoad::Calculation);
    OpenInvoiceWithHead();
    AddPositions();
    // Price and discount are each checked against the rule of their own position column.
    for (const auto& [column, field] : {std::pair{"Preis", CalcPrice}, std::pair{"Rabatt", CalcDiscount}}) {
        const FieldRule& rule = RuleOf("*_Pos", column);
        for (const QString& typed : CalculationInputs()) {
            SCOPED_TRACE(std::string(column) + " \"" + typed.toStdString() + "\"");
            // Position 1 is reset before every input, so a value accepted in one round does not
            // become the "before" of the next.
            db->Execute(QStringLiteral("UPDATE Rechnung_Pos SET Preis = '100.00', Rabatt = '20.00' WHERE PosNr = '1'"));
            const QString before = PositionValue("1", column);
            // The typed field is left for the purchase price, and the procurement costs are kept
            // as they are.
            CalculateFirstPosition(field, typed, CalcPurchase, false);
            ExpectCalculatedAsRead(typed, rule, before, PositionValue("1", column));
        }
    }
}

// The calculation's purchase price and procurement costs, tried with the
// bad inputs every road is tried with: their sum becomes the position's
// cost, so each is read by the cost column's statement; what it refuses
// leaves the cost as it was with a word, a rounding is asked first.
TEST_F(DocumentDialogTest, CalculationCostsHoldToTheCostColumnsStatement)
{
    OpenInvoiceWithHead();
    AddPositions();
    const FieldRule& rule = RuleOf("*_Pos", "EK");
    // The purchase price is the position's cost as stored; the procurement
    // costs are added to it.
    for (const auto& [field, base] : {std::pair{CalcPurchase, 0}, std::pair{CalcProcurement, 10}}) {
        for (const QString& typed : CalculationInputs()) {
            SCOPED_TRACE(std::to_string(field) + " \"" + typed.toStdString() + "\"");
            // The cost is reset to 10.00 each round, so that the expected cost is 10.00 plus the
            // typed procurement.
            db->Execute(QStringLiteral("UPDATE Rechnung_Pos SET Preis = '100.00', Rabatt = '20.00', EK = '10.00' "
                                       "WHERE PosNr = '1'"));
            const QString before = PositionValue("1", "EK");
            // The procurement costs are emptied first, so the typed field alone decides the cost.
            // The field is left for the price, not for the purchase price.
            CalculateFirstPosition(field, typed, CalcPrice, true);
            ExpectCalculatedAsRead(typed, rule, before, PositionValue("1", "EK"), platform::Money::FromInteger(base));
        }
    }
}

// Position 2 deleted at another workstation while the calculation is open:
// nothing is written, and the window shows the invoice as stored.
TEST_F(DocumentDialogTest, CalculationWriteBackIsAllOrNothing)
{
    OpenInvoiceWithHead();
    AddPositions();
    // Sets the head total again, then shows the stored head, so the fingerprint is taken after
    // every SQL change.
    db->Execute(QStringLiteral("UPDATE Rechnung_Head SET Betrag = '278.00' WHERE BelegNr = '42'"));
    ShowStoredHead();
    // Positions 1 and 2 confirmed; position 2 is deleted elsewhere before "Zurück".
    for (int row : {0, 2}) {
        scenario::WhenWaiting([row] { scenario::DoubleClickListRow(CalcList, row); });
        scenario::WhenWaiting([] {
            scenario::Type(CalcPrice, QStringLiteral("40"));
            ui::FocusControl(CalcDiscount);
        });
        scenario::WhenWaiting([] { scenario::Click(CalcOk); });
    }
    // Position 2 is deleted inside the last handler, after the window's head was recorded and
    // before "Zurück", as another workstation would do.
    scenario::WhenWaiting([] {
        documents::PositionDeleteRequest deleted;
        deleted.kind = kInvoice;
        deleted.number = QStringLiteral("42");
        deleted.posNr = QStringLiteral("2");
        deleted.journalDate = QStringLiteral("02.03.2026");
        deleted.qtyDecimals = 2;
        EXPECT_EQ(documents::DeletePosition(deleted).outcome, documents::PositionDeleteOutcome::Deleted);
        // Yes takes the calculation over, and OK answers the message that it could not be saved.
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        scenario::Click(CalcBack);
    });
    Press(C(DocButtonCalculation));
    // The message starts with the document label of the invoice kind, followed by the number and
    // the text.
    EXPECT_EQ(scenario::LastMessage().text,
              DocLabels.DocLabel[static_cast<size_t>(KindInfo(kInvoice).labelIndex)]
                  + QStringLiteral(" 42 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                   "Arbeitsplatz geändert.\n\rDie Kalkulation wurde nicht gespeichert. Der Beleg "
                                   "wird so angezeigt, wie er gespeichert ist; bitte rufen Sie die Kalkulation "
                                   "erneut auf."));
    // Position 1 was confirmed at 40 but still holds 100.00, so nothing of the calculation was
    // written.
    EXPECT_EQ(PositionValue("1", "Preis"), QStringLiteral("100.00"));
    // 228.00 is position 1's total alone, as the deletion left the head.
    EXPECT_EQ(HeadValue("Betrag"), QStringLiteral("228.00")) << "as the deletion elsewhere left it";
    // The window list is reloaded from the store, leaving only positions 1 and 1.1 with their
    // stored price.
    EXPECT_EQ(scenario::Column(C(DocListPositions), 0), (QStringList{QStringLiteral("1"), QStringLiteral("1.1")}));
    EXPECT_EQ(scenario::Cell(C(DocListPositions), 0, 4), QStringLiteral("100.00"));
}

// ---------------------------------------------------------------------------
// Delivery address and texts

TEST_F(DocumentDialogTest, DeliveryAddressByCustomerNumberAndSearchForUnknownNumber)
{
    OpenInvoiceWithHead();
    // The lower-case number is not found as typed, so leaving the field opens the customer search
    // instead of filling the address.
    scenario::WhenWaiting([] {
        scenario::Type(DeliveryAddressCustomerNo, QStringLiteral("k0099"));
        ui::FocusControl(DeliveryAddressEditor);
    });
    scenario::WhenWaiting([] {
        // Not found as typed: the customer search opens; closing it leaves the dialog.
        EXPECT_TRUE(ui::WindowExists(CustomerSearchWindowNo));
        scenario::CloseBox(CustomerSearchWindowNo);
    });
    // Closing the search returns to the delivery address dialog with the editor still empty.
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(DeliveryAddressEditor), QString());
        scenario::Type(DeliveryAddressCustomerNo, QStringLiteral("K0099"));
        ui::FocusControl(DeliveryAddressEditor);
    });
    scenario::WhenWaiting([] {
        // The exact number fills the customer's name, second name, street and country with
        // postcode and city, one per line.
        EXPECT_EQ(Lines(scenario::Text(DeliveryAddressEditor)), QStringLiteral("Meier\nFiliale\nGasse 1\nA-1010 Wien"));
        scenario::Type(DeliveryAddressEditor, QStringLiteral("Lager Süd\nHof 2"));
        scenario::Click(DeliveryAddressOk);
    });
    Press(C(DocButtonDeliveryAddress));
    EXPECT_FALSE(ui::WindowExists(DeliveryAddressWindowNo));
    EXPECT_EQ(Lines(HeadValue("Lieferadresse")), QStringLiteral("Lager Süd\nHof 2"));
    // Looking up the customer for the address leaves the current customer record holding that
    // customer's street.
    EXPECT_EQ(CurrentCustomer.Strasse, QStringLiteral("Gasse 1"));

    // Abbrechen keeps it.
    scenario::WhenWaiting([] {
        // On the next opening the dialog shows the stored address, and Cancel must leave it
        // stored.
        EXPECT_EQ(Lines(scenario::Text(DeliveryAddressEditor)), QStringLiteral("Lager Süd\nHof 2"));
        scenario::Type(DeliveryAddressEditor, QStringLiteral("anders"));
        scenario::Click(DeliveryAddressCancel);
    });
    Press(C(DocButtonDeliveryAddress));
    EXPECT_EQ(Lines(HeadValue("Lieferadresse")), QStringLiteral("Lager Süd\nHof 2"));
}

TEST_F(DocumentDialogTest, UpdatesThatChangeNoRowAreReported)
{
    OpenInvoiceWithHead();
    // Each dialog is run directly for an invoice number that has no head, so OK has no row to
    // update and reports NotStored.
    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(DeliveryAddressOk); });
    EXPECT_EQ(RunDeliveryAddressDialog(kInvoice, QStringLiteral("999"), kInvoiceWindow), DeliveryAddressOutcome::NotStored);
    // The message starts with the refusal text followed by a numbered part, and only that start is
    // compared.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Lieferadresse konnte nicht angelegt werden\n\r11827_")));

    scenario::Answer(ui::ReplyOK);
    scenario::WhenWaiting([] { scenario::Click(TextEditorOk); });
    EXPECT_EQ(RunTextEditorDialog(kInvoice, QStringLiteral("999"), kInvoiceWindow), TextEditorOutcome::NotStored);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Text konnte nicht angelegt werden\n\r11548_")));
}

TEST_F(DocumentDialogTest, TextsOfferTheFormDefaultsGreyedAndStoreWrappedLines)
{
    OpenInvoiceWithHead();
    // Only one row of form defaults is left, so the texts offered come from it alone.
    db->Execute(QStringLiteral("DELETE FROM Texte"));
    db->Insert(QStringLiteral("Texte"), {{QStringLiteral("Formulartyp"), QStringLiteral("Rechnung")},
                                         {QStringLiteral("Text1"), QStringLiteral("Sehr geehrte Damen und Herren")},
                                         {QStringLiteral("Text2"), QStringLiteral("Danke")}});
    // 50 words of four letters joined by spaces are 249 characters. Wrapped, they give lines of 20
    // words (99 characters), 20 words (99) and 10 words (49).
    QStringList words;
    for (int i = 0; i < 50; ++i)
        words << QStringLiteral("abcd");
    scenario::WhenWaiting([] {
        // An unticked head text is shown greyed and disabled, with the form's default in it.
        EXPECT_EQ(scenario::State(TextEditorHeadCheck), 0);
        EXPECT_FALSE(scenario::Enabled(TextEditorHead));
        EXPECT_EQ(scenario::Text(TextEditorHead), QStringLiteral("Sehr geehrte Damen und Herren"));
        EXPECT_EQ(scenario::Text(TextEditorFoot), QStringLiteral("Danke"));
        // Ticking enables the head editor for typing.
        scenario::Click(TextEditorHeadCheck);
    });
    scenario::WhenWaiting([&] {
        EXPECT_TRUE(scenario::Enabled(TextEditorHead));
        scenario::Type(TextEditorHead, words.join(QLatin1Char(' ')));
        scenario::Click(TextEditorOk);
    });
    Press(C(DocButtonTexts));
    QList<int> lengths;
    for (const QString& line : HeadValue("Kopftext").split(QLatin1Char('\n')))
        lengths << static_cast<int>(line.size());
    // The head text is stored as wrapped lines separated by "\n".
    EXPECT_EQ(lengths, (QList<int>{99, 99, 49}));
    // The foot was never ticked, so its default is not stored.
    EXPECT_EQ(HeadValue("Fusstext"), QString());

    // The stored head text opens ticked; the empty foot text stays unticked without defaults.
    scenario::WhenWaiting([] {
        // On the second opening the stored head text comes up ticked, and the unticked foot no
        // longer shows the default.
        EXPECT_EQ(scenario::State(TextEditorHeadCheck), 1);
        EXPECT_EQ(scenario::State(TextEditorFootCheck), 0);
        EXPECT_EQ(scenario::Text(TextEditorFoot), QString());
        // Unticking the head and pressing OK erases the stored head text.
        scenario::Click(TextEditorHeadCheck);
    });
    scenario::WhenWaiting([] { scenario::Click(TextEditorOk); });
    Press(C(DocButtonTexts));
    EXPECT_EQ(HeadValue("Kopftext"), QString()); // unticked: erased
}

// ---------------------------------------------------------------------------
// Status window

TEST_F(DocumentDialogTest, StatusWindowPerKindWithTheDateOfTheHead)
{
    // Every kind gets a head 7 carrying a date, because the title takes the date from the head,
    // not from the values passed.
    for (DocumentKind kind : CanonicalKindOrder()) {
        const DocumentKindInfo& info = KindInfo(kind);
        db->Insert(info.HeadTable(), {{QStringLiteral("BelegNr"), QStringLiteral("7")},
                                      {QStringLiteral("Datum"), QStringLiteral("03.04.2026")}});
        // The address is passed as parts joined by two spaces, a bar and two spaces, and shown one
        // part per line.
        OpenDocumentStatusDialog({kind, QStringLiteral("7"), QStringLiteral("erledigt"),
                                  QStringLiteral("Meier  |  Wien"), QStringLiteral("Projekt X")});
        ASSERT_TRUE(ui::WindowExists(DocumentStatusWindowNo));
        EXPECT_EQ(scenario::Text(StatusTitle), KindLabel(kind) + QStringLiteral("-Nr 7 vom 03.04.2026"));
        EXPECT_EQ(Lines(scenario::Text(StatusAddress)), QStringLiteral("Meier\nWien"));
        EXPECT_EQ(scenario::State(StatusDoneOption), 1);
        // A first follow-up button exists for quote, order and delivery note. A second exists only
        // for order and delivery note. The copy button exists for every kind.
        const bool first = kind == DocumentKind::Quote || kind == DocumentKind::Order || kind == DocumentKind::DeliveryNote;
        const bool second = kind == DocumentKind::Order || kind == DocumentKind::DeliveryNote;
        EXPECT_EQ(ui::ControlExists(StatusFirstFollowUp), first) << info.shortCode;
        EXPECT_EQ(ui::ControlExists(StatusSecondFollowUp), second) << info.shortCode;
        EXPECT_TRUE(ui::ControlExists(StatusCopy));
        EXPECT_EQ(ChosenStatus(), QStringLiteral("erledigt"));
        // Cancel closes the dialog and the loop, so each kind starts with no status window open.
        Press(StatusCancel);
        EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
    }
    OpenDocumentStatusDialog({DocumentKind::Order, QStringLiteral("7"), QStringLiteral("offen"), {}, {}});
    // An order's follow-ups are labelled with the delivery note and cash sale kinds.
    EXPECT_EQ(scenario::Text(StatusFirstFollowUp), KindLabel(DocumentKind::DeliveryNote));
    EXPECT_EQ(scenario::Text(StatusSecondFollowUp), KindLabel(DocumentKind::CashSale));
    EXPECT_EQ(ChosenStatus(), QStringLiteral("offen"));
    CloseDocumentStatusDialog();

    // A note: no follow-ups and no copy; a partly delivered document ticks neither.
    OpenDocumentStatusDialog({std::nullopt, QStringLiteral("5"), QStringLiteral("teilgeliefert"),
                              QStringLiteral("Anrufen"), QStringLiteral("01.01.2026")});
    EXPECT_EQ(scenario::Text(StatusTitle), QStringLiteral("Notiz-Nr 5 vom 01.01.2026"));
    EXPECT_FALSE(ui::ControlExists(StatusCopy));
    EXPECT_FALSE(ui::ControlExists(StatusFirstFollowUp));
    // A partly delivered status ticks neither the open nor the done option, so no status is
    // chosen.
    EXPECT_EQ(scenario::State(StatusOpenOption), 0);
    EXPECT_EQ(scenario::State(StatusDoneOption), 0);
    EXPECT_EQ(ChosenStatus(), QString());
    // The close box only posts a close, so Run must process it before the window is gone.
    scenario::CloseBox(DocumentStatusWindowNo);
    Run();
    EXPECT_FALSE(ui::WindowExists(DocumentStatusWindowNo));
}

// ---------------------------------------------------------------------------
// Look

// The main window with the invoice, and the dialog drawn where it stands.
void SaveComposite(int dialog, const QString& name)
{
    // Without the picture folder set, no picture is made and nothing is checked.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (folder.isEmpty())
        return;
    QWidget* main = ui::NativeWindow(MainWindowNo);
    // Takes the top-level window of the dialog's widget, so the whole frame is grabbed. It is null
    // when the dialog has no native window, and the assert fails.
    QWidget* top = ui::NativeWindow(dialog) ? ui::NativeWindow(dialog)->window() : nullptr;
    ASSERT_TRUE(main && top);
    QPixmap picture = main->grab();
    // When the dialog lives inside the main window, the main window's grab already shows it.
    if (top != main) {
        QPainter painter(&picture);
        // The offset is measured between the two frames. It is kept inside the picture, and
        // std::max(0, ...) keeps the upper bound from falling below 0 when the dialog is wider or
        // taller than the main window. A dialog 1100 wide over a picture 1024 wide is drawn at x =
        // 0.
        QPoint at = top->frameGeometry().topLeft() - main->frameGeometry().topLeft();
        at.setX(std::clamp(at.x(), 0, std::max(0, picture.width() - top->width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, picture.height() - top->height())));
        painter.drawPixmap(at, top->grab());
    }
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

TEST_F(DocumentDialogTest, EveryDialogFitsOverAnInvoiceWindow)
{
    // The main window is reopened at 1024 x 768, the size at which every dialog must fit.
    testsupport::ReopenMainWindowAtSize(1024, 768);
    OpenInvoiceWithHead();
    AddPositions();
    // Queues one handler that checks the settled layout of a waiting dialog, saves its picture and
    // then leaves it. The dialog itself is opened by the line after each call.
    const auto look = [](int window, const char* name, std::function<void()> leave) {
        scenario::WhenWaiting([window, name, leave] {
            EXPECT_EQ(scenario::SettledLayoutFaults(window), QStringList()) << name;
            SaveComposite(window, QString::fromUtf8(name));
            leave();
        });
    };
    // The first popup shows the attribute box of 4711, and Next leaves it with an empty value.
    look(ArticleAttributeWindowNo, "attributes", [] { scenario::Click(AttributeNext); });
    Enter(C(DocFieldArticleNo), QStringLiteral("4711"), C(DocFieldArticleText));
    // The second popup is the serial-number form for SN1.
    look(ArticleAttributeWindowNo, "serial_number", [] { scenario::Click(AttributeNext); });
    Enter(C(DocFieldArticleNo), QStringLiteral("SN1"), C(DocFieldArticleText));
    // A position is loaded first, so the calculation is checked with its fields filled.
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(CalcList, 0); });
    look(CalculationWindowNo, "calculation", [] { scenario::CloseBox(CalculationWindowNo); });
    Press(C(DocButtonCalculation));
    look(DeliveryAddressWindowNo, "delivery_address", [] { scenario::Click(DeliveryAddressCancel); });
    Press(C(DocButtonDeliveryAddress));
    look(TextEditorWindowNo, "texts", [] { scenario::Click(TextEditorCancel); });
    Press(C(DocButtonTexts));
    // The status dialog waits for no handler, so it is checked and pictured right after opening,
    // with an address of four parts.
    OpenDocumentStatusDialog({DocumentKind::Order, QStringLiteral("42"), QStringLiteral("offen"),
                              QStringLiteral("Meier  |  Filiale  |  Gasse 1  |  A-1010 Wien"), QString()});
    EXPECT_EQ(scenario::SettledLayoutFaults(DocumentStatusWindowNo), QStringList());
    SaveComposite(DocumentStatusWindowNo, QStringLiteral("status"));
}

} // namespace
