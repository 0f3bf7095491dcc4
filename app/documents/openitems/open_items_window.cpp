/*
 * Builds the open-items window and its print dialog from fixed control numbers. The list's columns
 * come from one table of title, width and sort kind; the list width is derived from those widths
 * and the screen, and the figure fields on the right are placed against that width.
 * OpenOpenItemsWindow hands the control builder to CreateContentWindow, then colours the labels,
 * binds Escape, End and F11 and finishes the window. The print dialog is built directly as a
 * numbered window and starts with "Alle Kunden" selected.
 */
#include "app/documents/openitems/open_items_window.h"

#include "app/documents/openitems/open_items_rules.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::documents::openitems {

namespace ui = platform::ui;

namespace {
// Index into Settings.AreaColours; the same colour is given to the window and to its labels.
constexpr int kOpenItemsInvoiceColourEntry = 4; // RE_Color

struct OpenItemsColumn {
    const char* title;
    int width;
    ui::SortKind sort;
};
// CreateListColumns reads this table by index from 0 up to OpenItemColumnCount - 1 when setting
// sort kinds, so its entries must stand in column order and be at least that many.
constexpr OpenItemsColumn kOpenItemsColumns[] = {
    {"Rechnung-Nr", 120, ui::SortNumber}, {"Datum", 80, ui::SortDateDayFirst},
    {"Offener Betrag", 100, ui::SortDecimal}, {"Skonto", 80, ui::SortDecimal},
    {"Zahlungsbetrag", 120, ui::SortDecimal}, {"Restbetrag", 100, ui::SortDecimal},
    {"Skontofrist", 100, ui::SortDateDayFirst}, {"Skonto%", 50, ui::SortTextNoCase},
    {"Nettofrist", 100, ui::SortDateDayFirst},
};

// The list is as wide as its columns, with room for its frame and a
// vertical scroll bar, so that every column is read without scrolling
// sideways; on a screen too narrow for that, as wide as the window allows.
int OpenItemsListWidth()
{
    // The widths add up to 850, so the wanted list width is 872 once the frame and scroll bar are
    // added.
    int columns = 0;
    for (const OpenItemsColumn& c : kOpenItemsColumns)
        columns += c.width;
    constexpr int kFrameAndScrollBar = 22;
    const int windowWidth = UiState.ScreenWidth - 30;
    // Example: a 1280 pixel screen gives min(872, 1210) = 872; an 800 pixel screen gives min(872,
    // 730) = 730. The floor of 730 matches the width of the frame below the list.
    return std::max(730, std::min(columns + kFrameAndScrollBar, windowWidth - 40));
}

void CreateListColumns()
{
    for (const OpenItemsColumn& c : kOpenItemsColumns)
        ui::AddListColumn(OpenItemsList, QString::fromUtf8(c.title), c.width);
    ui::MakeListSortable(OpenItemsList);
    // Sort kinds can only be set once MakeListSortable has run, which is why this loop follows it.
    for (int i = 0; i < OpenItemColumnCount; ++i) {
        ui::SetColumnSortKind(OpenItemsList, i, kOpenItemsColumns[i].sort);
        // Every column from ColOpen onward holds a figure or date and is right aligned; the
        // columns before it stay left aligned.
        if (i >= ColOpen)
            ui::RightAlignListColumn(OpenItemsList, i);
    }
}

void CreateOpenItemsControls()
{
    const int sh = UiState.ScreenHeight;
    const int listWidth = OpenItemsListWidth();
    // The figures on the right stand at the list's right edge.
    const int right = 20 + listWidth;
    // Customer and invoice lines.
    ui::CreateLabel(OpenItemsCustomerLabel, 20, 12, 100, 18, QStringLiteral("Kunden-Nr."));
    ui::CreateTextField(OpenItemsCustomerNo, 130, 10, 130, 22, QString(), ui::FieldUpperCase);
    ui::CreateButton(OpenItemsSearch, 270, 10, 110, 22, QStringLiteral("Suche (F11)"));
    ui::CreateLabel(OpenItemsInvoiceLabel, 20, 40, 100, 18, QStringLiteral("Rechnung-Nr"));
    ui::CreateTextField(OpenItemsInvoiceNo, 130, 38, 130, 22, QString());
    ui::CreateButton(OpenItemsAllOfCustomer, 270, 38, 110, 22, QStringLiteral("Alle OP"));

    // The payment.
    ui::CreateLabel(OpenItemsVoucherLabel, 20, 70, 130, 16, QStringLiteral("Zahlungsbeleg"));
    ui::CreateTextField(OpenItemsVoucherNo, 20, 86, 130, 22, QString());
    ui::CreateLabel(OpenItemsDateLabel, 160, 70, 110, 16, QStringLiteral("Datum"));
    ui::CreateDatePicker(OpenItemsPaymentDate, 160, 86, 110, 22);
    ui::CreateLabel(OpenItemsAmountLabel, 280, 70, 120, 16, QStringLiteral("Zahlungsbetrag"));
    ui::CreateTextField(OpenItemsPaymentAmount, 280, 86, 120, 22, QString(), ui::FieldRightAligned);
    // With a list 872 wide, right is 892, so this field spans 772 to 892 and ends flush with the
    // list.
    ui::CreateLabel(OpenItemsUnallocatedLabel, right - 120, 70, 120, 16, QStringLiteral("Noch Aufzuteilen"));
    ui::CreateTextField(OpenItemsUnallocated, right - 120, 86, 120, 22, QString(),
                        ui::FieldReadOnly | ui::FieldRightAligned);

    ui::CreateLabel(OpenItemsCustomerLine, 20, 118, 710, 18, QStringLiteral("Kunde"));

    // The list of open items.
    const int listTop = 140;
    // The list takes the screen height less 455, but never less than 80. A 1024 pixel screen gives
    // 569, which puts the controls under it at 715 and the frame at 747.
    const int listHeight = std::max(80, sh - 455);
    ui::CreateReportList(OpenItemsList, 20, listTop, listWidth, listHeight,
                         ui::ListCheckBoxes | ui::ListMultiSelect | ui::ListGridLines | ui::ListHeaderDragDrop |
                             ui::ListFullRowSelect);
    CreateListColumns();

    // Everything below the list is placed relative to its bottom, so a taller screen moves the
    // buttons and frame down rather than overlapping them.
    const int underList = listTop + listHeight + 6;
    ui::CreateButton(OpenItemsTickAll, 20, underList, 150, 24, QStringLiteral("Alle Pos markieren"));
    ui::CreateLabel(OpenItemsSumLabel, right - 190, underList + 3, 60, 18, QStringLiteral("Summe"),
                    ui::LabelRightAligned);
    ui::CreateTextField(OpenItemsSum, right - 120, underList, 120, 22, QString(),
                        ui::FieldReadOnly | ui::FieldRightAligned);

    // The frame of the invoice being edited.
    const int frameTop = underList + 32;
    ui::CreateGroupBox(OpenItemsFrame, 20, frameTop, 730, 62, QString());
    const struct {
        int label, field;
        const char* caption;
        bool readOnly;
    } pairs[] = {
        {OpenItemsFrameInvoiceLabel, OpenItemsFrameInvoice, "Rechnung-Nr", true},
        {OpenItemsFrameOpenLabel, OpenItemsFrameOpen, "Offener Betrag", true},
        {OpenItemsFramePercentLabel, OpenItemsFramePercent, "Skonto%", false},
        {OpenItemsFrameDiscountLabel, OpenItemsFrameDiscount, "Skonto", false},
        {OpenItemsFramePaymentLabel, OpenItemsFramePayment, "Zahlungsbetrag", false},
        {OpenItemsFrameRestLabel, OpenItemsFrameRest, "Restbetrag", true},
    };
    int x = 30;
    // Six label and field pairs are placed at 120 pixel steps from x 30. The last field spans 630
    // to 740, inside the frame, which spans 20 to 750.
    for (const auto& p : pairs) {
        ui::CreateLabel(p.label, x, frameTop + 12, 110, 16, QString::fromUtf8(p.caption));
        // Only the invoice number is left aligned; the amount fields are right aligned, and
        // read-only pairs also get FieldReadOnly.
        int flags = p.label == OpenItemsFrameInvoiceLabel ? 0 : ui::FieldRightAligned;
        if (p.readOnly)
            flags |= ui::FieldReadOnly;
        ui::CreateTextField(p.field, x, frameTop + 30, 110, 22, QString(), flags);
        x += 120;
    }

    // The row of picture buttons.
    const int buttons = frameTop + 74;
    CreateOkPictureButton(OpenItemsFrameOk, 20, buttons, OpenItemsFrameOkCaption);
    CreateDialogPictureButton(OpenItemsBook, 150, buttons, QStringLiteral("Image\\3_Buchen_Zahlung.bmp"),
                              OpenItemsBookCaption, QStringLiteral("Verbuchen"), 699);
    CreateCancelPictureButton(OpenItemsCancel, 280, buttons, OpenItemsCancelCaption);
    CreateDialogPictureButton(OpenItemsPrintList, 410, buttons, QStringLiteral("Image\\3_Print_OPL.bmp"),
                              OpenItemsPrintListCaption, QStringLiteral("OP-Liste drucken"), 696);
}
}  // namespace

void OpenOpenItemsWindow()
{
    ResetTabOrder(); // the window sets no tab order
    const QString title = QStringLiteral("Offene Posten Verwaltung");
    const int colour = Settings.AreaColours[kOpenItemsInvoiceColourEntry];
    // The colouring, shortcuts and focus run only when the window is newly built; the status line
    // is shown either way.
    if (CreateContentWindow(OpenItemsWindowNo, title, colour, CreateOpenItemsControls)) {
        std::vector<int> labels;
        // This relies on every label being numbered without gaps from OpenItemsCustomerLabel
        // (3600) to OpenItemsFrameRestLabel (3612).
        for (int label = OpenItemsCustomerLabel; label <= OpenItemsFrameRestLabel; ++label)
            labels.push_back(label);
        ColourControls(labels, colour);
        ui::AddKeyboardShortcut(OpenItemsWindowNo, ui::KeyEscape, CmdCloseWindowKey);
        ui::AddKeyboardShortcut(OpenItemsWindowNo, ui::KeyEnd, CmdQuitKey);
        ui::AddKeyboardShortcut(OpenItemsWindowNo, ui::KeyF11, CmdPartnerSearchKey);
        FinishWindow(OpenItemsWindowNo);
        // This is called after FinishWindow, so the key binding applies to the finished window.
        BindNextControlKey();
        ui::FocusControl(OpenItemsCustomerNo);
    }
    ShowWindowStatus(title);
}

void OpenOpenItemsPrintDialog()
{
    const int w = OpenItemsPrintWindowNo;
    // If the window cannot be created, nothing else is built.
    if (!ui::CreateNumberedWindow(w, 251, 113, 272, 172, QStringLiteral("Offene Posten Liste"), ui::DialogStyle,
                                  MainWindowNo))
        return;
    ui::CreateLabel(OpenItemsPrintCustomerLabel, 15, 10, 120, 16, QStringLiteral("Kunden-Nr."));
    ui::CreateTextField(OpenItemsPrintCustomerNo, 15, 27, 120, 22, QString(), ui::FieldUpperCase);
    ui::CreateButton(OpenItemsPrintSearch, 145, 27, 110, 22, QStringLiteral("Suche (F11)"));
    ui::CreateOptionButton(OpenItemsPrintAllCustomers, 15, 56, 240, 20, QStringLiteral("Alle Kunden"));
    ui::CreateOptionButton(OpenItemsPrintOneCustomer, 15, 78, 240, 20, QString());
    CreateDialogPictureButton(OpenItemsPrintPrint, 10, 106, QStringLiteral("Image\\3_Print.bmp"),
                              OpenItemsPrintPrintCaption, QStringLiteral("Drucken"), 97);
    CreateCancelPictureButton(OpenItemsPrintCancel, 140, 106, OpenItemsPrintCancelCaption);
    // The captions are hidden before FinishWindow, so the finished dialog shows only its picture
    // buttons.
    HideButtonCaptions(w);
    FinishWindow(w);
    // State 1 selects "Alle Kunden", so the customer number typed at 421 only applies once the
    // other option is chosen.
    ui::SetControlState(OpenItemsPrintAllCustomers, 1);
    ui::FocusControl(OpenItemsPrintCustomerNo);
}

}  // namespace vendrana::documents::openitems
