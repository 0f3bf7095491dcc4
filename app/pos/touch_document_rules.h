#pragma once
// Rules of touch document entry as plain functions over plain data: the
// eight kind toggles with their touch bases and labels, whose addresses a
// kind works with, the layout of the entry window on a screen of a given
// height, and the fields the position panel copies from the entry window.
#include "app/base/document_kinds.h"
#include "app/pos/till_rules.h"

#include <array>
#include <optional>

namespace vendrana::pos {

// ---------------------------------------------------------------------------
// Kind toggles

inline constexpr int TouchKindToggleFirst = 8070;
inline constexpr int TouchKindToggleLast = 8077;

struct TouchKindToggle {
    int toggle;        // 8070..8077, left to right
    DocumentKind kind;
    int base;          // the kind's touch base
    int labelIndex;    // entry of DocLabels.DocLabel naming the kind
};
// The toggles from left to right: quote, order, delivery note, invoice,
// cash sale, inquiry, purchase order, incoming invoice.
const std::array<TouchKindToggle, 8>& TouchKindToggles();
std::optional<TouchKindToggle> ToggleOfControl(int toggle);
std::optional<TouchKindToggle> ToggleOfBase(int base);
// The purchase kinds need the purchasing right, as their menu does.
bool ToggleNeedsPurchasingRight(const TouchKindToggle& toggle);

// The caption of a toggle: the kind's label in upper case. A word too long
// for the toggle's width (more than 12 characters) is split in the middle
// with a hyphen and a line break ("EINGANGS-" / "RECHNUNG").
QString ToggleCaption(const QString& label);

// True when the entry window with base `base` works with suppliers:
// purchase orders and incoming invoices, and inquiries unless their
// partners are customers (print option 8).
bool TouchBaseWorksWithSuppliers(int base, bool inquiryToCustomers);

// ---------------------------------------------------------------------------
// Layout of the entry window

// Design values are for screens at least 768 pixels high; lower screens
// divide them by 1.3 (TouchScale). The key grid is three rows of nine
// places; place 0 is "<<<", places 1..25 the article keys, place 26 ">>>".
struct TouchEntryLayout {
    TouchScale scale;
    int screenHeight = 768;
    WindowRect window;        // inner rectangle of window 115 in the main window
    WindowRect positionList;  // the list base + 50
    std::array<int, 3> keyRowY{};
    int Px(int design) const { return scale.Px(design); }
    // The rectangle of key-grid place `slot` (0..26).
    WindowRect KeySlot(int slot) const;
};
TouchEntryLayout TouchEntryLayoutFor(int screenWidth, int screenHeight);
// The control at key-grid place `slot`: 8019, 8101..8125, 8020.
int KeySlotControl(int slot);

// ---------------------------------------------------------------------------
// The position panel

enum TouchPanelControl {
    PanelTextCaption = 650,
    PanelText = 660,
    PanelQuantity = 661,
    PanelUnit = 662,
    PanelPlace = 663,
    PanelStock = 664,
    PanelNetPrice = 665,
    PanelVatRate = 666,
    PanelGrossPrice = 667,
    PanelDiscount1 = 668,
    PanelDiscount2 = 669,
    PanelPositionNetCaption = 670,
    PanelPositionNet = 671,
    PanelPicture = 672,
    PanelOk = 678,
};

struct PanelField {
    int panel;                // the panel's field
    DocControlOffset source;  // the entry window's field it shows
    bool copiesBack;          // the user's changes go back into the source
};
// The panel's number fields and the position columns whose statements read
// them, with the field's name as the panel shows it.
struct PanelNumberField {
    int panel;
    const char* column;
    const char* label;
};
// nullptr for a panel field that holds no number of a column.
const PanelNumberField* PanelNumberFieldOf(int panel);
// The panel's fields in the order they are filled.
const std::array<PanelField, 11>& PanelCopyOrder();
// The field of the entry window that panel field `panel` writes back to;
// nullopt for the fields that only show (place, stock, net position).
std::optional<DocControlOffset> PanelWriteBackSource(int panel);
// True for the panel fields whose leaving recomputes the prices.
bool PanelFieldRecomputes(int panel);

} // namespace vendrana::pos
