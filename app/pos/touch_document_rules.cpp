/*
 * Lookup tables and small computations for touch document entry: the eight kind toggles, caption
 * wrapping, the entry window's layout, the key-slot-to-control mapping, and the position panel's
 * field tables. Each table is a function-local static, built on first use and returned by
 * reference. Lookups are linear scans that return the first match, or nullopt or nullptr when none
 * matches.
 */
#include "app/pos/touch_document_rules.h"

namespace vendrana::pos {

const std::array<TouchKindToggle, 8>& TouchKindToggles()
{
    // Bases go in steps of 100. The label indexes do not follow toggle order: inquiry uses 8,
    // while purchase order and incoming invoice use 6 and 7.
    static const std::array<TouchKindToggle, 8> toggles = {{
        {8070, DocumentKind::Quote, 8600, 1},
        {8071, DocumentKind::Order, 8700, 2},
        {8072, DocumentKind::DeliveryNote, 8400, 3},
        {8073, DocumentKind::Invoice, 8300, 4},
        {8074, DocumentKind::CashSale, 8200, 5},
        {8075, DocumentKind::Inquiry, 8500, 8},
        {8076, DocumentKind::PurchaseOrder, 8800, 6},
        {8077, DocumentKind::IncomingInvoice, 8900, 7},
    }};
    return toggles;
}

// A control outside 8070..8077 gives nullopt.
std::optional<TouchKindToggle> ToggleOfControl(int toggle)
{
    for (const TouchKindToggle& t : TouchKindToggles())
        if (t.toggle == toggle)
            return t;
    return std::nullopt;
}

std::optional<TouchKindToggle> ToggleOfBase(int base)
{
    for (const TouchKindToggle& t : TouchKindToggles())
        if (t.base == base)
            return t;
    return std::nullopt;
}

bool ToggleNeedsPurchasingRight(const TouchKindToggle& toggle)
{
    return toggle.kind == DocumentKind::PurchaseOrder || toggle.kind == DocumentKind::IncomingInvoice;
}

// Splits on single spaces after upper-casing. Words of 12 characters or fewer stay whole. A
// 15-character word gets half = 8, so 8 characters, "-\n", then 7. A 13-character word splits 7
// and 6.
QString ToggleCaption(const QString& label)
{
    constexpr qsizetype kLongestWord = 12;
    QStringList words = label.toUpper().split(QLatin1Char(' '));
    for (QString& word : words)
        if (word.size() > kLongestWord) {
            const qsizetype half = (word.size() + 1) / 2;
            word = word.left(half) + QStringLiteral("-\n") + word.mid(half);
        }
    return words.join(QLatin1Char(' '));
}

// A base with no toggle counts as not working with suppliers.
bool TouchBaseWorksWithSuppliers(int base, bool inquiryToCustomers)
{
    const std::optional<TouchKindToggle> toggle = ToggleOfBase(base);
    if (!toggle)
        return false;
    return PartnerKindOf(toggle->kind, inquiryToCustomers) == PartnerKind::Supplier;
}

// Slot 10 gives row 1 and column 1: x = Px(120), y = keyRowY[1], size Px(110) by Px(60). keyRowY
// already holds screen pixels from FromBottom, so it is not scaled again.
WindowRect TouchEntryLayout::KeySlot(int slot) const
{
    const int row = slot / 9;
    const int column = slot % 9;
    return {Px(10 + 110 * column), keyRowY[static_cast<size_t>(row)], Px(110), Px(60)};
}

// Small screens get a window from the corner, 90 pixels shorter than the screen. Others are inset
// by 5 and 10 and 120 shorter.
TouchEntryLayout TouchEntryLayoutFor(int screenWidth, int screenHeight)
{
    TouchEntryLayout layout;
    layout.scale = TouchScaleFor(screenHeight);
    layout.screenHeight = screenHeight;
    const TouchScale& s = layout.scale;
    layout.window = s.small ? WindowRect{0, 0, screenWidth - 20, screenHeight - 90}
                            : WindowRect{5, 10, screenWidth - 20, screenHeight - 120};
    // The list's height and the three key rows are derived from the screen height through
    // FromBottom, so they follow the screen rather than a fixed design value.
    layout.positionList = {s.Px(10), s.Px(300), s.Px(990), s.FromBottom(screenHeight, 635)};
    layout.keyRowY = {s.FromBottom(screenHeight, 330), s.FromBottom(screenHeight, 270),
                      s.FromBottom(screenHeight, 210)};
    return layout;
}

// Slot 0 maps to TouchPreviousPage (8019), slot 26 to TouchNextPage (8020), and slot 5 to 8105.
int KeySlotControl(int slot)
{
    if (slot == 0)
        return 8019;
    if (slot == 26)
        return 8020;
    return 8100 + slot;
}

// Eight fields copy back; stock, net position and place only show.
const std::array<PanelField, 11>& PanelCopyOrder()
{
    static const std::array<PanelField, 11> order = {{
        {PanelText, DocFieldArticleText, true},
        {PanelQuantity, DocFieldQuantity, true},
        {PanelNetPrice, DocFieldNetPrice, true},
        {PanelDiscount1, DocFieldDiscount1, true},
        {PanelDiscount2, DocFieldDiscount2, true},
        {PanelUnit, DocFieldUnit, true},
        {PanelVatRate, DocFieldVatRate, true},
        {PanelStock, DocFieldStock, false},
        {PanelGrossPrice, DocFieldGrossPrice, true},
        {PanelPositionNet, DocFieldPositionNet, false},
        {PanelPlace, DocFieldStoragePlace, false},
    }};
    return order;
}

// Six number fields. Text, unit, place, stock, net position and any other control give nullptr.
// The pointer is into a static array and stays valid.
const PanelNumberField* PanelNumberFieldOf(int panel)
{
    static constexpr PanelNumberField fields[] = {
        {PanelQuantity, "Menge", "Menge"},       {PanelNetPrice, "Preis", "Nettopreis"},
        {PanelVatRate, "Mwst", "Mwst"},          {PanelGrossPrice, "Preis", "Bruttopreis"},
        {PanelDiscount1, "Rabatt", "Rabatt 1"},  {PanelDiscount2, "Rabatt2", "Rabatt 2"},
    };
    for (const PanelNumberField& field : fields)
        if (field.panel == panel)
            return &field;
    return nullptr;
}

// Both the panel and copiesBack must match: PanelUnit gives DocFieldUnit, PanelStock gives
// nullopt.
std::optional<DocControlOffset> PanelWriteBackSource(int panel)
{
    for (const PanelField& field : PanelCopyOrder())
        if (field.panel == panel && field.copiesBack)
            return field.source;
    return std::nullopt;
}

// The same six fields that PanelNumberFieldOf knows. Text and unit copy back without recomputing.
bool PanelFieldRecomputes(int panel)
{
    switch (panel) {
    case PanelQuantity:
    case PanelNetPrice:
    case PanelVatRate:
    case PanelGrossPrice:
    case PanelDiscount1:
    case PanelDiscount2:
        return true;
    default:
        return false;
    }
}

} // namespace vendrana::pos
