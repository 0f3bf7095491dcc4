// The desk document window through the loop: a stored head is never
// inserted a second time, a typed gross unit price keeps the typed gross
// (and a typed net price makes the position net-priced again), and typed
// numbers that are no numbers are refused with the entry kept.
#include "app/documents/document_window.h"
#include "app/loop/documents/document_handlers.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class DocumentEntryTest : public documenttest::DocumentWindowTest {
protected:
    QString Position(const char* column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Pos ORDER BY rowid DESC LIMIT 1").arg(S(column)));
    }
};

// After the head is stored the window waits for positions: OK is idle, and
// the save command reached another way (a key) updates the stored head
// instead of trying to insert it again.
TEST_F(DocumentEntryTest, ASecondOkNeverStoresASecondHead)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    ASSERT_EQ(db->Count(S("Rechnung_Head")), 1);
    EXPECT_FALSE(scenario::Enabled(C(kind, DocButtonOk)));
    scenario::ClearDialogs();
    loop::RunDocumentSave(kind);
    Run();
    EXPECT_EQ(db->Count(S("Rechnung_Head")), 1);
    for (const QString& text : scenario::MessageTexts())
        EXPECT_FALSE(text.contains(S("bereits vorhanden"))) << text.toStdString();
    // Positions go on under the one head.
    EnterPosition(kind, "A1", "2");
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE BelegNr = '1'")), S("1"));
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Rechnung_Head WHERE BelegNr = '1'")), S("238.00"));
}

// A typed gross unit price: quantity x gross is the position's gross to the
// cent (3 x 1.99 = 5.97, not 3 x 1.67 + VAT = 5.96); a net price typed
// afterwards makes the position net-priced again.
TEST_F(DocumentEntryTest, ATypedGrossPriceKeepsTheTypedGross)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("3"), C(kind, DocFieldNetPrice));
    Enter(C(kind, DocFieldGrossPrice), S("1,99"), C(kind, DocFieldPosNo));
    EXPECT_EQ(T(kind, DocFieldNetPrice), S("1.67"));
    EXPECT_EQ(T(kind, DocFieldGrossPrice), S("1.99"));
    EXPECT_EQ(T(kind, DocFieldPositionNet), S("5.02"));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Position("Brutto"), S("5.97"));
    EXPECT_EQ(Position("Gesamt"), S("5.02"));
    EXPECT_EQ(Position("Mwst_Betrag"), S("0.95"));
    EXPECT_EQ(Position("Preis"), S("1.67"));

    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("3"), C(kind, DocFieldNetPrice));
    Enter(C(kind, DocFieldGrossPrice), S("1.99"), C(kind, DocFieldNetPrice));
    Enter(C(kind, DocFieldNetPrice), S("2"), C(kind, DocFieldDiscount1));
    EXPECT_EQ(T(kind, DocFieldGrossPrice), S("2.38"));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(Position("Gesamt"), S("6.00"));
    EXPECT_EQ(Position("Brutto"), S("7.14"));
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Rechnung_Head")), S("13.11"));
}

// Typed numbers the strict reading refuses: a message, the entry stays as
// typed, and OK stores nothing.
TEST_F(DocumentEntryTest, TypedNumbersThatAreNoNumbersAreRefused)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    const struct {
        DocControlOffset field;
        const char* typed;
    } cases[] = {
        {DocFieldQuantity, "1e308"}, {DocFieldQuantity, "NaN"},     {DocFieldNetPrice, "inf"},
        {DocFieldNetPrice, "0x10"},  {DocFieldDiscount1, "5%"},
        {DocFieldQuantity, "1234567890123"},
    };
    for (const auto& c : cases) {
        Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Enter(C(kind, c.field), S(c.typed), C(kind, DocFieldArticleText));
        EXPECT_TRUE(scenario::LastMessage().text.contains(S("keine gültige Zahl")))
            << c.typed << ": " << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_EQ(T(kind, c.field), S(c.typed));
        scenario::Answer(ui::ReplyOK);
        Press(C(kind, DocButtonOk));
        EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0) << c.typed;
        scenario::Type(C(kind, c.field), S("1"));
    }
}

} // namespace
