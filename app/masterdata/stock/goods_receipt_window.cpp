/*
 * Builds and opens the goods receipt window. CreateContentWindow gets CreateReceiptControls as its
 * builder. That builder lays out, from the top down: the supplier and order lookup rows, the
 * delivery-note, invoice and date row, a checkable multi-select position list, a total field, a
 * framed entry row and three picture buttons. The list and everything below it are placed from the
 * screen height. OpenGoodsReceiptWindow returns early when no window exists. Otherwise it colours
 * the labels, disables the existing-invoice combo, binds Esc, End and F11, finishes the window,
 * and then sets the tab order and the focus.
 */
#include "app/masterdata/stock/goods_receipt_window.h"

#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/stock.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

#include <vector>

namespace vendrana::stock {

namespace ui = platform::ui;

namespace {
constexpr int kBookPicture = 92;

void CreateReceiptControls()
{
    // Everything from the list down hangs off the screen height. At h = 800 the list is 345 high
    // and ends at 512, the sum row sits at 515, the entry frame at 540 and the buttons at 610.
    const int h = UiState.ScreenHeight;
    ui::CreateLabel(ReceiptSupplierLabel, 20, 10, 100, 15, QStringLiteral("Lief.-Nr."));
    ui::CreateTextField(ReceiptSupplier, 20, 27, 100, 20, QString());
    ui::CreateButton(ReceiptSearch, 130, 25, 100, 24, QStringLiteral("Suche (F11)"));
    ui::CreateLabel(ReceiptOrderLabel, 20, 55, 100, 15, QStringLiteral("Bestellnummer"));
    ui::CreateTextField(ReceiptOrder, 20, 72, 100, 20, QString());
    ui::CreateButton(ReceiptAllOrders, 130, 70, 100, 24, QStringLiteral("Alle Best."));

    ui::CreateLabel(ReceiptDeliveryNoteLabel, 20, 100, 110, 15, QStringLiteral("Lieferschein-Nr"));
    ui::CreateTextField(ReceiptDeliveryNote, 20, 117, 110, 20, QString());
    ui::CreateLabel(ReceiptInvoiceNoLabel, 140, 100, 110, 15, QStringLiteral("Rechnung-Nr"));
    ui::CreateTextField(ReceiptInvoiceNo, 140, 117, 110, 20, QString());
    ui::CreateLabel(ReceiptDateLabel, 260, 100, 100, 15, QStringLiteral("Datum"));
    ui::CreateDatePicker(ReceiptDate, 260, 117, 105, 22);
    ui::CreateCheckBox(ReceiptAppend, 380, 100, 15, 15, QString());
    ui::CreateLabel(ReceiptAppendLabel, 400, 100, 350, 15,
                    QStringLiteral("Wareneingang zu bestehender Eingangsrechnung hinzufügen"));
    ui::CreateComboBox(ReceiptExistingInvoice, 380, 117, 120, 22);
    ui::CreateLabel(ReceiptSupplierLine, 20, 147, 730, 15, QStringLiteral("Lieferant"));

    // std::max keeps the list at least 60 pixels high on short screens, e.g. h = 500 gives 60
    // rather than 45.
    const int listHeight = std::max(60, h - 455);
    ui::CreateReportList(ReceiptList, 20, 167, 730, listHeight,
                         ui::ListCheckBoxes | ui::ListMultiSelect | ui::ListFullRowSelect | ui::ListHeaderDragDrop
                             | ui::ListGridLines);
    // Columns are added in table order, so entry i becomes column i. The sixteen entries must stay
    // in the order of ReceiptColumn, whose ReceiptColumnCount is 16.
    const struct {
        const char* title;
        int width;
    } columns[] = {{"BestNr", 70},     {"Artikel-Nr.", 100}, {"Artikelbezeichnung", 150}, {"bestellt", 70},
                   {"geliefert", 70},  {"EK-Preis", 80},     {"Rab1", 45},                {"Rab2", 45},
                   {"Gesamtbetrag", 80}, {"PosNr", 80},      {"Rückstand", 80},           {"Mwst", 50},
                   {"Brutto", 80},     {"Mwst_Betrag", 80},  {"ME", 50},                  {"Lagerplatz", 50}};
    for (const auto& c : columns)
        ui::AddListColumn(ReceiptList, QString::fromUtf8(c.title), c.width);
    // Right-aligns columns 3 through 13 ("bestellt" to "Mwst_Betrag"), which hold figures. The
    // first three columns and the unit and place columns stay left-aligned.
    for (int column = ReceiptColOutstanding; column <= ReceiptColVatAmount; ++column)
        ui::RightAlignListColumn(ReceiptList, column);

    // The total row sits 3 pixels below the list's bottom edge, so it moves with the list height.
    const int sumY = 167 + listHeight + 3;
    ui::CreateButton(ReceiptTickAll, 20, sumY, 130, 22, QStringLiteral("Alle Pos markieren"));
    ui::CreateLabel(ReceiptSumLabel, 550, sumY + 3, 90, 15, QStringLiteral("Gesamtsumme"), ui::LabelRightAligned);
    ui::CreateTextField(ReceiptSum, 645, sumY, 105, 20, QString(), ui::FieldReadOnly | ui::FieldRightAligned);

    ui::CreateGroupBox(ReceiptEntryFrame, 20, h - 260, 730, 60, QString());
    // Controls created between OpenControlList and CloseControlList go to ReceiptEntryFrame. That
    // is why their y values (12, 28, 29) fit inside its 60-pixel height.
    ui::OpenControlList(ReceiptEntryFrame);
    // In this table flags -1 marks the place field, which becomes an editable combo box. Pos,
    // article, ordered quantity and amount are read-only, so only place, delivered quantity, price
    // and the two discounts can be typed.
    const struct {
        int label, field;
        const char* caption;
        int x, w;
        int flags;
    } entry[] = {
        {ReceiptPosLabel, ReceiptPos, "Pos", 8, 40, ui::FieldReadOnly},
        {ReceiptArticleLabel, ReceiptArticle, "Artikelnummer", 53, 100, ui::FieldReadOnly},
        {ReceiptPlaceLabel, ReceiptPlace, "Lagerplatz", 158, 90, -1},
        {ReceiptOrderedLabel, ReceiptOrdered, "Bestellmenge", 253, 75, ui::FieldReadOnly | ui::FieldRightAligned},
        {ReceiptDeliveredLabel, ReceiptDelivered, "Liefermenge", 333, 75, ui::FieldRightAligned},
        {ReceiptPriceLabel, ReceiptPrice, "Einkaufspreis", 413, 80, ui::FieldRightAligned},
        {ReceiptDiscount1Label, ReceiptDiscount1, "Rab1", 498, 50, ui::FieldRightAligned},
        {ReceiptDiscount2Label, ReceiptDiscount2, "Rab2", 553, 50, ui::FieldRightAligned},
        {ReceiptAmountLabel, ReceiptAmount, "Gesamtbetrag", 608, 110, ui::FieldReadOnly | ui::FieldRightAligned},
    };
    for (const auto& e : entry) {
        ui::CreateLabel(e.label, e.x, 12, e.w, 15, QString::fromUtf8(e.caption));
        // The combo sits one pixel higher and two pixels taller than a text field, so the two line
        // up in the row.
        if (e.flags < 0)
            ui::CreateComboBox(e.field, e.x, 28, e.w, 22, ui::ComboEditable | ui::ComboScrollsText);
        else
            ui::CreateTextField(e.field, e.x, 29, e.w, 20, QString(), e.flags);
    }
    ui::CloseControlList();

    // The three picture buttons are 140 pixels apart on one row, 70 pixels below the entry frame's
    // top.
    CreateOkPictureButton(ReceiptApply, 20, h - 190, ReceiptApplyCaption);
    CreateDialogPictureButton(ReceiptBook, 160, h - 190, QStringLiteral("Image\\3_Buchen_WE.bmp"), ReceiptBookCaption,
                              QStringLiteral("Verbuchen"), kBookPicture);
    CreateCancelPictureButton(ReceiptCancel, 300, h - 190, ReceiptCancelCaption);
}
} // namespace

int PurchasingColour()
{
    // Both the window and its labels take this one settings entry, so they always share a colour.
    return Settings.AreaColours[6];
}

void OpenGoodsReceiptWindow()
{
    ResetTabOrder();
    CreateContentWindow(GoodsReceiptWindowNo, QStringLiteral("Wareneingang"), PurchasingColour(),
                        CreateReceiptControls);
    // When the window could not be created, the steps below would act on controls that do not
    // exist, so the function stops.
    if (!ui::WindowExists(GoodsReceiptWindowNo))
        return;
    std::vector<int> labels;
    // Collects ids 900 to 915, which are exactly the sixteen Receipt*Label values.
    // ReceiptSupplierLine (940) lies outside that range and is not recoloured.
    for (int c = ReceiptSupplierLabel; c <= ReceiptAppendLabel; ++c)
        labels.push_back(c);
    ColourControls(labels, PurchasingColour());
    // The existing-invoice combo starts disabled beside the unticked append checkbox.
    ui::SetControlDisabled(ReceiptExistingInvoice, true);
    // Esc acts as "Abbrechen" (a click on 997), so that ticked positions are
    // never dropped without the question.
    ui::AddKeyboardShortcut(GoodsReceiptWindowNo, ui::KeyEscape, ReceiptCancel);
    // End sends the quit command. F11 sends the partner search, matching the "Suche (F11)"
    // caption.
    ui::AddKeyboardShortcut(GoodsReceiptWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(GoodsReceiptWindowNo, ui::KeyF11, CmdPartnerSearchKey);
    FinishWindow(GoodsReceiptWindowNo);
    BindNextFieldKey();
    // Only typed fields are in the tab order: read-only entry fields and buttons are left out, and
    // the place combo comes last after the discounts.
    SetTabOrder({ReceiptSupplier, ReceiptOrder, ReceiptDeliveryNote, ReceiptInvoiceNo, ReceiptDate,
                 ReceiptDelivered, ReceiptPrice, ReceiptDiscount1, ReceiptDiscount2, ReceiptPlace});
    ShowWindowStatus(QStringLiteral("Wareneingang"));
    ui::FocusControl(ReceiptSupplier);
}

} // namespace vendrana::stock
