// Text the Windows code page does not hold ("Ł", "ş", an emoji) in what a
// document window writes: the head keeps it, and the writes after it (the
// positions, the totals) find the head they wrote, also when the database
// keeps another form of a character than the one typed.
#include "app/base/keys.h"
#include "app/base/document_kinds.h"
#include "platform/db/stored_text.h"
#include "app/base/windows/masterdata.h"
#include "app/loop/command_table.h"
#include "app/pos/cash_store.h"
#include "platform/text/money.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
namespace ui = platform::ui;

using documenttest::kInvoice;

struct AddressLine {
    const char* name;
    QString line;
    bool kept = true; // the database keeps it as typed
};

class StoredTextInDocumentWindow : public documenttest::DocumentWindowTest,
                                   public ::testing::WithParamInterface<AddressLine> {};

// F4, the customer, a line added to the address (as pasted), OK; then A1
// twice, OK: the position is stored and the head's total follows.
TEST_P(StoredTextInDocumentWindow, AnAddressOutsideTheCodePageTakesPositions)
{
    const AddressLine& c = GetParam();
    Open(loop::NewDocumentCommand(kInvoice), KindInfo(kInvoice).deskWindow);
    Run();
    Enter(C(kInvoice, DocFieldPartnerNo), S("K0099"), C(kInvoice, DocFieldAddress));
    const QString address = T(kInvoice, DocFieldAddress) + S("\r\n") + c.line;
    ui::SetControlText(C(kInvoice, DocFieldAddress), address);
    Press(C(kInvoice, DocButtonOk));
    EnterPosition(kInvoice, "A1", "2");
    EXPECT_EQ(scenario::MessageTexts(), QStringList());
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = '1'")), S("1"));
    EXPECT_EQ(db->Value(S("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = '1'")), S("200.00"));
    const QString stored = db->Value(S("SELECT Adresse FROM Rechnung_Head WHERE BelegNr = '1'"));
    EXPECT_TRUE(stored.endsWith(platform::db::StoredText(c.line))) << stored.toStdString();
    EXPECT_EQ(platform::db::StoredText(c.line) == c.line, c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StoredTextInDocumentWindow,
    ::testing::Values(AddressLine{"Polish", S("ul. Długa 1, Łódź")},
                      AddressLine{"Turkish", S("Şişli, İstanbul")},
                      AddressLine{"EmojiAndTab", S("Tür 2\t") + QString::fromUtf8("\xF0\x9F\x98\x80")},
                      // A control character that stands for no code-page byte
                      // cannot be stored: the database keeps "?", and the
                      // window still finds the head it wrote.
                      AddressLine{"Unstorable", S("Zimmer ") + QChar(0x80), false}),
    [](const ::testing::TestParamInfo<AddressLine>& info) { return std::string(info.param.name); });

class KeyRuleInDocumentWindow : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        for (const char* number : {"MAß-1", "µF-10"})
            db->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)},
                                      {S("Artikelbezeichnung"), S("Teil")},
                                      {S("VK"), S("10")},
                                      {S("ME"), S("Stk")},
                                      {S("ArtWG"), S("WG1")},
                                      {S("Lagerstand"), S("5")}});
        for (const char* number : {"MAß-1", "µF-10"})
            testsupport::SeedCountedStock(*db, S(number), S("5"));
    }
    QString Stock(const QString& article)
    {
        return db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"), {article});
    }
};

// The position save upper-cases the article number by the same rule as the
// windows: "maß-1" is the article "MAß-1" (never "MASS-1"), "µf-10" is
// "µF-10" (never "?F-10"), and their stock is booked.
TEST_F(KeyRuleInDocumentWindow, PositionsKeepTheArticleNumberTheWindowFound)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"maß-1", "MAß-1"}, {"µf-10", "µF-10"}};
    OpenWithHead(kInvoice);
    int position = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ++position;
        Enter(C(kInvoice, DocFieldArticleNo), S(c.typed), C(kInvoice, DocFieldArticleText));
        EXPECT_EQ(T(kInvoice, DocFieldArticleText), S("Teil"));
        EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
        Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
        Press(C(kInvoice, DocButtonOk));
        EXPECT_EQ(db->Value(S("SELECT ArtNr FROM Rechnung_Pos WHERE PosNr = ?"), {QString::number(position)}),
                  S(c.stored));
        EXPECT_EQ(platform::Money::ReadStored(Stock(S(c.stored))), platform::Money::ReadStored(S("3")));
    }
    EXPECT_EQ(scenario::MessageTexts(), QStringList());
}

// A storage place typed in another case than the article's place is that
// place: its stock is booked, and no second place is made beside it.
TEST_F(KeyRuleInDocumentWindow, APlaceTypedInAnotherCaseIsTheArticlesPlace)
{
    db->Execute(S("UPDATE Artikel SET Lagerplatz = 'Regal 1' WHERE Artikelnummer = 'A1'"));
    db->Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("Regal 1")}, {S("Artikelnummer"), S("A1")},
                                 {S("Lagerstand_U"), S("12")}});
    OpenWithHead(kInvoice);
    Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
    ui::SetControlText(C(kInvoice, DocFieldStoragePlace), S("regal 1"));
    Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
    Press(C(kInvoice, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'")), S("1"));
    EXPECT_EQ(platform::Money::ReadStored(
                  db->Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A1'"))),
              platform::Money::ReadStored(S("10")));
}

// A storage place typed with a character the code page lacks is refused at
// the place field, as every road that makes a place refuses it: nothing is
// booked, the entry stays.
TEST_F(KeyRuleInDocumentWindow, APlaceOutsideTheCodePageIsRefusedAtItsField)
{
    db->Execute(S("UPDATE Artikel SET Lagerplatz = 'Regal 1' WHERE Artikelnummer = 'A1'"));
    db->Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("Regal 1")}, {S("Artikelnummer"), S("A1")},
                                 {S("Lagerstand_U"), S("12")}});
    OpenWithHead(kInvoice);
    Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
    ui::SetControlText(C(kInvoice, DocFieldStoragePlace), S("Regał 1"));
    Enter(C(kInvoice, DocFieldQuantity), S("2"), C(kInvoice, DocFieldNetPrice));
    scenario::Answer(ui::ReplyOK);
    Press(C(kInvoice, DocButtonOk));
    EXPECT_EQ(scenario::MessageTexts(), QStringList{KeyRefusal(S("Lagerplatz"), S("Regał 1"))});
    EXPECT_EQ(scenario::Focused(), C(kInvoice, DocFieldStoragePlace));
    EXPECT_EQ(T(kInvoice, DocFieldQuantity), S("2"));
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'")), S("1"));
}

// An article whose product group is stored in another case than the group
// row still sells with the group's VAT rate.
TEST_F(KeyRuleInDocumentWindow, TheGroupsRateIsFoundWhateverTheCaseOfTheGroup)
{
    db->Execute(S("UPDATE Artikel SET ArtWG = 'wg1' WHERE Artikelnummer = 'A1'"));
    OpenWithHead(kInvoice);
    Enter(C(kInvoice, DocFieldArticleNo), S("A1"), C(kInvoice, DocFieldArticleText));
    EXPECT_EQ(T(kInvoice, DocFieldVatRate), S("19"));
}

// A cash sale whose payment kind is typed "Bar" is a cash sale like "BAR":
// its positions raise the till's level, and it is stored as "BAR".
TEST_F(KeyRuleInDocumentWindow, APaymentKindTypedInAnotherCaseIsCash)
{
    const DocumentKind kind = DocumentKind::CashSale;
    // The till holds 100.00, paid in through the cash book.
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.03.2026"), platform::Money::FromInteger(100), S("Chef"), 2).ok());
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Run();
    Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
    ui::SetControlText(C(kind, DocFieldPaymentTerms), S("Bar"));
    Press(C(kind, DocButtonOk));
    EnterPosition(kind, "A1", "1");
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = '1'")), S("BAR"));
    EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = 'Einlage'")), S("219.00"));
}

} // namespace
