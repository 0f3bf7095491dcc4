// Rules of touch document entry: the kind toggles, whose addresses a kind
// works with, the window's layout at the heights around the small-screen
// divisor, and the fields of the position panel.
#include "app/pos/touch_document_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::pos;

// Each toggle is checked both ways: looked up by its control, then its base looked up back to the
// same control, so the two lookups stay inverse for all eight rows. Only the purchase order and
// incoming invoice toggles need the purchasing right.
TEST(TouchKindToggles, EachToggleNamesItsKindBaseAndLabel)
{
    const struct {
        int toggle;
        DocumentKind kind;
        int base, label;
        bool purchasing;
    } cases[] = {
        {8070, DocumentKind::Quote, 8600, 1, false},         {8071, DocumentKind::Order, 8700, 2, false},
        {8072, DocumentKind::DeliveryNote, 8400, 3, false},  {8073, DocumentKind::Invoice, 8300, 4, false},
        {8074, DocumentKind::CashSale, 8200, 5, false},      {8075, DocumentKind::Inquiry, 8500, 8, false},
        {8076, DocumentKind::PurchaseOrder, 8800, 6, true},  {8077, DocumentKind::IncomingInvoice, 8900, 7, true},
    };
    for (const auto& c : cases) {
        const std::optional<TouchKindToggle> byControl = ToggleOfControl(c.toggle);
        ASSERT_TRUE(byControl) << c.toggle;
        EXPECT_EQ(byControl->kind, c.kind) << c.toggle;
        EXPECT_EQ(byControl->base, c.base) << c.toggle;
        EXPECT_EQ(byControl->labelIndex, c.label) << c.toggle;
        EXPECT_EQ(ToggleNeedsPurchasingRight(*byControl), c.purchasing) << c.toggle;
        // The base is the kind's own touch base in the kind table.
        EXPECT_EQ(KindInfo(c.kind).touchDocBase, c.base) << c.toggle;
        const std::optional<TouchKindToggle> byBase = ToggleOfBase(c.base);
        ASSERT_TRUE(byBase) << c.base;
        EXPECT_EQ(byBase->toggle, c.toggle);
    }
    // A control past the table, here the one after the last toggle, yields no toggle.
    EXPECT_FALSE(ToggleOfControl(8078));
    EXPECT_FALSE(ToggleOfBase(3000)); // a desk window's base is no touch base
}

TEST(TouchKindToggles, SuppliersForPurchaseKindsAndForInquiriesByThePrintOption)
{
    // Supplier addresses go with the purchase bases 8800 and 8900 whatever the flag; the inquiry
    // base 8500 takes suppliers only while the print option flag is false.
    for (const TouchKindToggle& t : TouchKindToggles()) {
        const bool purchase = t.base == 8800 || t.base == 8900;
        EXPECT_EQ(TouchBaseWorksWithSuppliers(t.base, false), purchase || t.base == 8500) << t.base;
        EXPECT_EQ(TouchBaseWorksWithSuppliers(t.base, true), purchase) << t.base;
    }
    // Base 0 belongs to no toggle and never works with suppliers.
    EXPECT_FALSE(TouchBaseWorksWithSuppliers(0, false));
}

TEST(TouchKindToggles, CaptionsInUpperCaseWithLongWordsSplit)
{
    const struct {
        const char* label;
        const char* caption;
    } cases[] = {
        {"Barverkauf", "BARVERKAUF"},
        {"Eingangsrechnung", "EINGANGS-\nRECHNUNG"},
        {"Lieferschein", "LIEFERSCHEIN"},         // 12 characters fit
        {"Auftragsbestätigung", "AUFTRAGSBE-\nSTÄTIGUNG"},
        {"Rechnung Ausland", "RECHNUNG AUSLAND"},  // blanks wrap by themselves
        {"", ""},
    };
    // Captions are upper-cased. A single long word is split with a hyphen and a line break, as
    // "Eingangsrechnung" becomes "EINGANGS-" over "RECHNUNG", while a 12-character word stays
    // whole and the empty label stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(ToggleCaption(QString::fromUtf8(c.label)), QString::fromUtf8(c.caption)) << c.label;
}

TEST(TouchEntryLayout, WindowListAndKeyRowsAroundTheDivisor)
{
    const struct {
        int height;
        WindowRect window, list;
        std::array<int, 3> rows;
    } cases[] = {
        {1024, {5, 10, 1004, 904}, {10, 300, 990, 389}, {694, 754, 814}},
        {768, {5, 10, 1004, 648}, {10, 300, 990, 133}, {438, 498, 558}},
        {767, {0, 0, 1004, 677}, {8, 231, 762, 279}, {513, 559, 605}},
        {600, {0, 0, 1004, 510}, {8, 231, 762, 112}, {346, 392, 438}},
    };
    // Heights 1024 and 768 place the window at 5,10 with the wide list. Heights 767 and 600 switch
    // to the small layout at 0,0, so the divisor falls between 768 and 767. The key rows are 60
    // apart in the tall layout and 46 apart in the small one.
    for (const auto& c : cases) {
        const TouchEntryLayout layout = TouchEntryLayoutFor(1024, c.height);
        // Compares all four fields of two rectangles.
        const auto same = [](const WindowRect& a, const WindowRect& b) {
            return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
        };
        EXPECT_TRUE(same(layout.window, c.window)) << c.height;
        EXPECT_TRUE(same(layout.positionList, c.list)) << c.height;
        EXPECT_EQ(layout.keyRowY, c.rows) << c.height;
        // The list ends 5 design pixels above the first key row (after rounding 3 at d = 1.3).
        EXPECT_EQ(layout.keyRowY[0] - (layout.positionList.y + layout.positionList.h), layout.scale.small ? 3 : 5)
            << c.height;
    }
    // At d = 1.0 the last key row ends 30 pixels above the window's edge.
    const TouchEntryLayout tall = TouchEntryLayoutFor(1024, 768);
    // At height 768: 648 - (558 + 60) = 30.
    EXPECT_EQ(tall.window.h - (tall.keyRowY[2] + 60), 30);
}

TEST(TouchEntryLayout, KeyGridPlacesAndTheirControls)
{
    const TouchEntryLayout small = TouchEntryLayoutFor(800, 600);
    const struct {
        int slot, control, x, y;
    } cases[] = {
        {0, 8019, 8, 346},    {1, 8101, 92, 346}, {8, 8108, 685, 346},  {9, 8109, 8, 392},
        {17, 8117, 685, 392}, {18, 8118, 8, 438}, {25, 8125, 600, 438}, {26, 8020, 685, 438},
    };
    // At 800x600, slots fill rows of nine: slot 9 opens the second row at y 392 and slot 18 the
    // third at 438, each slot 85 by 46. Slot 0 maps to control 8019 and slot 26 to 8020; slots 1
    // to 25 map to 8100 plus the slot.
    for (const auto& c : cases) {
        EXPECT_EQ(KeySlotControl(c.slot), c.control) << c.slot;
        const WindowRect r = small.KeySlot(c.slot);
        EXPECT_EQ(r.x, c.x) << c.slot;
        EXPECT_EQ(r.y, c.y) << c.slot;
        EXPECT_EQ(r.w, 85) << c.slot;
        EXPECT_EQ(r.h, 46) << c.slot;
    }
    // In the tall layout the last slot lies on the third key row, y 814, the same as keyRowY[2] of
    // the 1024 case.
    const TouchEntryLayout tall = TouchEntryLayoutFor(1024, 1024);
    EXPECT_EQ(tall.KeySlot(26).x, 890);
    EXPECT_EQ(tall.KeySlot(26).y, 814);
}

TEST(TouchPanelFields, CopyOrderAndWhatGoesBack)
{
    const int expectedOrder[] = {660, 661, 665, 668, 669, 662, 666, 664, 667, 671, 663};
    const DocControlOffset expectedSource[] = {DocFieldArticleText, DocFieldQuantity,   DocFieldNetPrice,
                                               DocFieldDiscount1,   DocFieldDiscount2,  DocFieldUnit,
                                               DocFieldVatRate,     DocFieldStock,      DocFieldGrossPrice,
                                               DocFieldPositionNet, DocFieldStoragePlace};
    // The loop runs over PanelCopyOrder's size, so the eleven expected entries must cover every
    // pair it returns.
    for (size_t i = 0; i < PanelCopyOrder().size(); ++i) {
        EXPECT_EQ(PanelCopyOrder()[i].panel, expectedOrder[i]) << i;
        EXPECT_EQ(PanelCopyOrder()[i].source, expectedSource[i]) << i;
    }
    // The fields the user changes go back; place, stock and net amount only show.
    for (int panel : {660, 661, 662, 665, 666, 667, 668, 669})
        EXPECT_TRUE(PanelWriteBackSource(panel)) << panel;
    // Storage place, stock and position net only show. 672 and 678 are not in the copy order and
    // have no write-back source either.
    for (int panel : {663, 664, 671, 672, 678})
        EXPECT_FALSE(PanelWriteBackSource(panel)) << panel;
    EXPECT_EQ(*PanelWriteBackSource(PanelDiscount2), DocFieldDiscount2);
    // Quantity, net price, VAT rate, gross price and both discounts trigger a recompute. Text,
    // unit and storage place do not.
    for (int panel : {661, 665, 666, 667, 668, 669})
        EXPECT_TRUE(PanelFieldRecomputes(panel)) << panel;
    for (int panel : {660, 662, 663})
        EXPECT_FALSE(PanelFieldRecomputes(panel)) << panel;
}

} // namespace
