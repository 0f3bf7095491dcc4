// A position of an invoice or cash sale is deleted or lowered only with the
// right "Storno", as the InfoCenter's delete of the whole document: without
// it the desk cannot empty an invoice position by position. A higher
// quantity, and every change of other kinds, needs no such right.
#include "tests/documents/desk_elsewhere_fixture.h"

#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "tests/support/qstring_printing.h"

#include <functional>

namespace {

using namespace vendrana;
using documenttest::kInvoice;
namespace ui = platform::ui;

// Fixture whose helpers strip the void right, read an invoice's stored positions and change its
// first position through the desk, for the road table below.
class VoidRightPositionTest : public documenttest::DeskElsewhereTest {
public: // the roads' table takes up positions through the fixture
    // Chef loses "Storno", in this session and as stored.
    void WithoutTheVoidRight()
    {
        // The stored rights and the session's copy are both lowered, so neither the window's check
        // nor the store's reread of the stored rights lets a void through.
        db->Execute(S("UPDATE Benutzer SET Berechtigungen = '01111111' WHERE Name = 'Chef'"));
        Session.Rights[static_cast<size_t>(RightIndex(UserRight::RightVoid))] = 0;
    }
    QString Positions(const QString& number)
    {
        // One string per document, positions as "PosNr:Menge:Preis" joined by spaces; one position
        // of 2 x A1 at 100.00 reads "1:2.00:100.00".
        return db->Value(S("SELECT group_concat(PosNr || ':' || Menge || ':' || Preis, ' ') FROM Rechnung_Pos "
                           "WHERE BelegNr = ?"),
                         {number});
    }
    // Opens row 0 by double click, types quantity then net price, and queues one OK reply before
    // pressing OK so a message shown while storing is answered.
    void ChangePosition(const char* quantity, const char* price)
    {
        scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 0);
        Run();
        Enter(C(kInvoice, DocFieldQuantity), S(quantity), C(kInvoice, DocFieldNetPrice));
        Enter(C(kInvoice, DocFieldNetPrice), S(price), C(kInvoice, DocFieldDiscount1));
        scenario::Answer(ui::ReplyOK);
        Press(C(kInvoice, DocButtonOk));
    }
};

TEST_F(VoidRightPositionTest, DeletingOrLoweringAnInvoicePositionNeedsTheVoidRight)
{
    const struct {
        const char* road;
        std::function<void(VoidRightPositionTest&)> act;
        // A refusal text is compared with the last message; nullptr skips that check and only the
        // stored positions are compared.
        const char* refusal; // nullptr: booked
        const char* stored;  // the positions afterwards
    } roads[] = {
        {"the Delete key",
         [](VoidRightPositionTest&) {
             scenario::ClickListRow(C(kInvoice, DocListPositions), 0);
             Run();
             scenario::Answer(ui::ReplyOK);
             DeleteKey();
         },
         "Sie haben keine Berechtigung zum Stornieren.\n\rDie Position wurde nicht gelöscht.", "1:2.00:100.00"},
        {"a lower quantity", [](VoidRightPositionTest& t) { t.ChangePosition("1", "100"); },
         "Sie haben keine Berechtigung zum Stornieren.\n\rDie Position wurde nicht gespeichert.", "1:2.00:100.00"},
        {"a lower price", [](VoidRightPositionTest& t) { t.ChangePosition("2", "50"); },
         "Sie haben keine Berechtigung zum Stornieren.\n\rDie Position wurde nicht gespeichert.", "1:2.00:100.00"},
        {"a higher quantity", [](VoidRightPositionTest& t) { t.ChangePosition("3", "100"); }, nullptr,
         "1:3.00:100.00"},
    };
    // Every road starts alike: both rights restored, the desk window reset to the InfoCenter, and
    // a fresh invoice with one stored position of 2 at 100.00.
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        db->Execute(S("UPDATE Benutzer SET Berechtigungen = '11111111' WHERE Name = 'Chef'"));
        Session.Rights[static_cast<size_t>(RightIndex(UserRight::RightVoid))] = 1;
        loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
        OpenWithHead(kInvoice);
        EnterPosition(kInvoice, "A1", "2");
        const QString number = T(kInvoice, DocFieldNumber);
        ASSERT_EQ(Positions(number), S("1:2.00:100.00"));
        // The right goes only after the position is stored, so entering it is not refused and only
        // the road's own action meets the missing right.
        WithoutTheVoidRight();
        // Cleared so LastMessage and the leftover count come from this road alone.
        scenario::ClearDialogs();
        road.act(*this);
        if (road.refusal) {
            EXPECT_EQ(scenario::LastMessage().text, S(road.refusal));
        }
        EXPECT_EQ(Positions(number), S(road.stored));
        // Zero leftovers means every queued reply was used by a dialog.
        EXPECT_EQ(scenario::DropLeftovers(), 0);
    }
}

// The store itself refuses: the right as stored counts, whatever the
// window asked before (another workstation may take it away meanwhile).
TEST_F(VoidRightPositionTest, TheStoreReadsTheVoidRightAsStored)
{
    OpenWithHead(kInvoice);
    EnterPosition(kInvoice, "A1", "2");
    const QString number = T(kInvoice, DocFieldNumber);
    // Only the stored rights change; the session still holds the void right, so the refusal below
    // comes from the store's own read.
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '01111111' WHERE Name = 'Chef'"));
    documents::PositionDeleteRequest request;
    request.kind = kInvoice;
    request.number = number;
    request.posNr = S("1");
    request.journalDate = S("01.12.2026");
    request.qtyDecimals = 2;
    // DeletePosition is called without the window, and the position stays as stored.
    EXPECT_EQ(documents::DeletePosition(request).outcome, documents::PositionDeleteOutcome::VoidRefused);
    EXPECT_EQ(Positions(number), S("1:2.00:100.00"));
}

TEST(VoidingChange, LowerQuantityOrAmountOfASaleOnly)
{
    const struct {
        DocumentKind kind;
        const char *menge, *brutto, *newMenge, *newBrutto;
        bool voids;
    } cases[] = {
        {DocumentKind::Invoice, "2", "238", "1", "119", true},
        {DocumentKind::Invoice, "2", "238", "2", "200", true},
        {DocumentKind::CashSale, "2", "238", "1.5", "178.50", true},
        {DocumentKind::Invoice, "2", "238", "3", "357", false},
        {DocumentKind::Invoice, "-1", "-119", "-2", "-238", true},
        {DocumentKind::Invoice, "2", "238", "2", "238", false},
        {DocumentKind::Order, "2", "238", "1", "119", false},
        {DocumentKind::DeliveryNote, "2", "238", "1", "119", false},
    };
    // Old and new quantity and gross, e.g. 2/238 to 2/200 (lower amount) voids, 2/238 to 3/357
    // does not, and -1/-119 to -2/-238 voids; unchanged values and the order and delivery-note
    // cases give false here.
    for (const auto& c : cases)
        EXPECT_EQ(documents::ChangeVoidsPartOfSale(c.kind, S(c.menge), S(c.brutto), S(c.newMenge), S(c.newBrutto)),
                  c.voids)
            << c.menge << " -> " << c.newMenge;
}

} // namespace
