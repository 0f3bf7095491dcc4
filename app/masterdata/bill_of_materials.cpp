/*
 * Runs the modal bill-of-materials dialog for one set article: it lists the components with their
 * quantities, lets the user add, change or delete one, sets the print mode and prints.
 * RunBillOfMaterialsDialog builds the window, fills the list and runs a modal loop that passes
 * each event to a helper. All helpers share one DialogRun, which holds the set number, whether the
 * entry row adds or changes, the entry's full description and the end flag. Writes go through
 * SaveBom and DeleteBomComponent, whose refusals for data changed elsewhere become messages and
 * list refreshes. Printing and the choice of a variant go through replaceable seams.
 */
#include "app/masterdata/bill_of_materials.h"
#include "app/shell/guarded_data.h"

#include "app/base/changed_elsewhere.h"
#include "app/base/message_places.h"
#include "app/masterdata/article_rules.h"
#include "app/masterdata/bill_of_materials_store.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// Numbers under which the print, OK and Cancel bitmaps are loaded for this dialog's picture
// buttons.
constexpr int kPrintPicture = 297;
constexpr int kOkPicture = 298;
constexpr int kCancelPicture = 299;
// White, used as the background of the two heading labels.
constexpr int kWhite = 0xFFFFFF;

// A function-local static, created on first use and shared by every run; SetBillOfMaterialsPrinter
// replaces its contents.
Seam<void(const BillOfMaterialsPrintRequest&)>& Printer()
{
    static Seam<void(const BillOfMaterialsPrintRequest&)> printer{"BillOfMaterialsPrinter"};
    return printer;
}

// Gets the dialog's window number and returns the chosen variant number, or nothing;
// SetBillOfMaterialsVariantChooser replaces it.
Seam<std::optional<QString>(int frontWindow)>& VariantChooser()
{
    static Seam<std::optional<QString>(int frontWindow)> chooser{"BillOfMaterialsVariantChooser"};
    return chooser;
}

// The working values of one run of the dialog.
struct DialogRun {
    // The set whose components are edited; it stays fixed for the whole run.
    QString setNumber;
    // Starts as Add; only SetMode changes it, so it always matches the save button's label.
    BomEntryMode mode = BomEntryMode::Add;
    // The full description of the component in the entry row (for its list row).
    QString entryDescription;
    // Set by Print or by a stored OK; the modal loop leaves once it is true.
    bool end = false;
};

void BuildWindow(const QString& setNumber, const QString& setDescription)
{
    const int w = BillOfMaterialsWindowNo;
    // A dialog-style window owned by the main window; if it cannot be created,
    // RunBillOfMaterialsDialog checks WindowExists and returns.
    ui::CreateNumberedWindow(w, 216, 0, 600, 400, QStringLiteral("Stückliste"), ui::DialogStyle, MainWindowNo);
    ui::CreateLabel(BomSetNumber, 20, 10, 120, 20, setNumber);
    ui::SetControlColour(BomSetNumber, ui::ColourBack, kWhite);
    ui::CreateLabel(BomDescription, 145, 10, 435, 20, FlattenDescription(setDescription, 100));
    ui::SetControlColour(BomDescription, ui::ColourBack, kWhite);

    ui::CreateReportList(BomList, 20, 40, 560, 200, ui::ListGridLines | ui::ListFullRowSelect);
    ui::AddListColumn(BomList, QStringLiteral("Artikelnummer"), 100);
    ui::AddListColumn(BomList, QStringLiteral("Artikelbezeichnung"), 300);
    ui::AddListColumn(BomList, QStringLiteral("Menge"), 80);
    ui::RightAlignListColumn(BomList, 2);
    ui::MakeListSortable(BomList, 3);
    // Quantities have decimals, so they sort as decimals rather than as text.
    ui::SetColumnSortKind(BomList, 2, ui::SortDecimal);

    ui::CreateLabel(BomNumberLabel, 20, 250, 100, 15, QStringLiteral("Artikelnummer"));
    ui::CreateTextField(BomComponentNumber, 20, 267, 100, 20, QString());
    ui::CreateButton(BomSearchButton, 125, 267, 75, 20, QStringLiteral("Suche (F12)"));
    ui::CreateLabel(BomComponentDescriptionLabel, 205, 250, 215, 15, QStringLiteral("Artikelbezeichnung"));
    ui::CreateLabel(BomComponentDescription, 205, 267, 215, 20, QString(), ui::LabelSunkenBorder);
    ui::CreateLabel(BomQuantityLabel, 425, 250, 70, 15, QStringLiteral("Menge"));
    ui::CreateTextField(BomQuantity, 425, 267, 70, 20, QString());
    ui::CreateButton(BomSaveEntryButton, 500, 267, 80, 20, QStringLiteral("Hinzufügen"));
    ui::CreateCheckBox(BomPrintModeCheck, 20, 295, 400, 20,
                       QStringLiteral("Einzelne Positionen der Stückliste auf Belege drucken"));
    ui::CreateLabel(BomPrintOptionsLabel, 20, 322, 130, 15, QStringLiteral("Stückliste drucken mit"));
    ui::CreateCheckBox(BomPurchasePriceCheck, 155, 320, 80, 20, QStringLiteral("EK-Preis"));
    ui::CreateCheckBox(BomSalesPriceCheck, 240, 320, 80, 20, QStringLiteral("VK-Preis"));
    // Purchase prices are guarded data: not offered without the right.
    ui::SetControlDisabled(BomPurchasePriceCheck, !SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK")));

    CreateOkPictureButton(BomOk, 20, 345, BomOkCaption, kOkPicture);
    CreateCancelPictureButton(BomCancel, 150, 345, BomCancelCaption, kCancelPicture);
    CreateDialogPictureButton(BomPrintButton, 460, 345, QStringLiteral("Image\\3_Print.bmp"), BomPrintCaption,
                              QStringLiteral("Drucken"), kPrintPicture);
    HideButtonCaptions(w);
    ui::FocusControl(BomComponentNumber);
}

// Appends rows without clearing, so a refresh must clear the list first. Any component stored with
// the printed type ticks the print mode box; nothing here unticks it. A failed read is reported
// and the list stays as it was.
void FillComponents(const QString& setNumber)
{
    const BomComponentsRead read = ReadBomComponents(setNumber, Settings.QtyDecimals);
    if (!read.ok) {
        ReportQueryFailure(PlaceBomRows, read.error);
        return;
    }
    for (const BomComponent& c : read.components) {
        ui::AddListRow(BomList, {c.number, ListCellText(c.description), c.quantity});
        if (c.type == SetPrintModePrinted)
            ui::SetControlState(BomPrintModeCheck, 1);
    }
}

void SetMode(DialogRun& run, BomEntryMode mode)
{
    run.mode = mode;
    ui::SetControlText(BomSaveEntryButton,
                       mode == BomEntryMode::Add ? QStringLiteral("Hinzufügen") : QStringLiteral("AENDERN"));
}

// After a pick the focus goes to the quantity.
void SearchComponent()
{
    ArticleSearchRequest request = ArticleSearchRequestFor(BomComponentNumber);
    request.focusAfterPick = BomQuantity;
    RunArticleSearchDialog(request);
}

// The number typed (or picked) into the entry row is taken up.
void TakeUpComponent(DialogRun& run)
{
    const QString number = TakeKeyField(BomComponentNumber, KeyCase::UpperInField);
    if (number.isEmpty())
        return;
    // A failed read was reported and says nothing about the article: only
    // an unknown one is searched for.
    if (const RecordLoad load = LoadArticle(number); load != RecordLoad::Found) {
        if (load == RecordLoad::NotFound)
            SearchComponent();
        return;
    }
    // An article with attributes is taken up as the variant chosen for it,
    // as a document position is.
    if (AttributeBoxesFor(CurrentArticle.Attribute).attributes) {
        // A non-empty variant that loads becomes CurrentArticle; one that fails to load falls back
        // to the base article. Without a choice the base article stays loaded.
        const std::optional<QString> chosen = VariantChooser()(BillOfMaterialsWindowNo);
        if (chosen && !chosen->isEmpty() && LoadArticle(*chosen) != RecordLoad::Found)
            (void)LoadArticle(number); // the article itself, loaded a moment ago
    }
    // Looked up by CurrentArticle's number, which is the variant's if one was taken. A stored
    // quantity switches to Change and selects its row; none, or a failed read, leaves an Add with
    // an empty quantity.
    const BomQuantityRead stored = ReadComponentQuantity(run.setNumber, CurrentArticle.Artikelnummer);
    if (!stored.ok)
        ReportQueryFailure(PlaceBomComponentRead, stored.error);
    if (stored.ok && stored.quantity) {
        SetMode(run, BomEntryMode::Change);
        ui::SetControlText(BomQuantity, *stored.quantity);
        for (int row = 0; row < ui::ListRowCount(BomList); ++row)
            if (ui::ListCellText(BomList, row, 0) == CurrentArticle.Artikelnummer)
                ui::SetControlState(BomList, row);
    } else {
        SetMode(run, BomEntryMode::Add);
        ui::SetControlText(BomQuantity, QString());
    }
    // The full description is kept for the list row, while the entry label shows it flattened.
    run.entryDescription = CurrentArticle.Artikelbezeichnung;
    // The number is written back from CurrentArticle, so a chosen variant's number replaces what
    // was typed.
    ui::SetControlText(BomComponentNumber, CurrentArticle.Artikelnummer);
    ui::SetControlText(BomComponentDescription, FlattenDescription(CurrentArticle.Artikelbezeichnung, 30));
    ui::FocusControl(BomQuantity);
}

// Takes the selected row into the entry row as a change, reading number, description and quantity
// from its cells without loading the article. Nothing happens without a selection.
void TakeUpListRow(DialogRun& run)
{
    const int row = static_cast<int>(ui::ControlState(BomList));
    if (row < 0)
        return;
    SetMode(run, BomEntryMode::Change);
    run.entryDescription = ui::ListCellText(BomList, row, 1);
    ui::SetControlText(BomComponentNumber, ui::ListCellText(BomList, row, 0));
    ui::SetControlText(BomComponentDescription, run.entryDescription);
    ui::SetControlText(BomQuantity, ui::ListCellText(BomList, row, 2));
    ui::FocusControl(BomQuantity);
}

void ClearEntryRow()
{
    ui::SetControlText(BomQuantity, QString());
    ui::SetControlText(BomComponentNumber, QString());
    ui::SetControlText(BomComponentDescription, QString());
    ui::FocusControl(BomComponentNumber);
}

void ReportRefusal(BomRefusal refusal, const QString& setNumber, const QString& component)
{
    if (refusal == BomRefusal::OwnComponent)
        ReportMessage(QStringLiteral("Ein Setartikel kann nicht Bestandteil seiner eigenen Stückliste sein!"));
    else if (refusal == BomRefusal::UnknownArticle)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(component)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht vorhanden und kann nicht in die Stückliste aufgenommen werden!")));
    else
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(component)
                          .Blank()
                          .Fixed(QStringLiteral("enthält bereits den Setartikel"))
                          .Blank()
                          .Value(setNumber)
                          .Blank()
                          .Fixed(QStringLiteral("und kann nicht in dessen Stückliste aufgenommen werden!")));
}

// "Hinzufügen" / "AENDERN", and OK with the print mode. Returns true when
// the dialog may end (OK stored).
bool SaveEntry(DialogRun& run, bool withPrintMode)
{
    // An empty number means no entry, so OK then stores only the print mode.
    const QString number = ui::ControlText(BomComponentNumber);
    BomSave save;
    save.setNumber = run.setNumber;
    if (!number.isEmpty()) {
        // The component quantity's one statement: more than 0, more decimals
        // than are kept asked before they are stored rounded. An empty one
        // is refused with a word and the entry row kept (it was emptied
        // without one).
        const std::optional<FieldReading> quantity = TakeTypedField(BomQuantity, RuleOf("Stueckliste", "Menge"));
        // A refused quantity has already been reported; the entry row stays for correction.
        if (!quantity)
            return false;
        save.entry = BomEntry{run.mode, number, quantity->value.ToText(Settings.QtyDecimals)};
    }
    // Only OK sends the print mode; the save button sends just the entry.
    if (withPrintMode)
        save.printMode = ui::ControlState(BomPrintModeCheck) == 1 ? SetPrintModePrinted : SetPrintModeHidden;
    // Reached only by the save button with an empty number: there is nothing to store, so the row
    // is just cleared.
    if (!save.entry && !save.printMode) {
        ClearEntryRow();
        return false;
    }

    const BomWrite write = SaveBom(save);
    if (write.refusal == BomRefusal::HeldMeanwhile) {
        // Added elsewhere since the entry row was filled: nothing is added
        // twice. The list shows the set as stored; the entry row keeps the
        // user's quantity as a change of that component, for another press.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" in die Stückliste aufgenommen, Menge"))
                          .Blank()
                          .Value(write.storedQuantity)
                          .Text(QStringLiteral("."))
                          .Break()
                          .Fixed(QStringLiteral("Es wurde nichts gespeichert. Mit AENDERN wird die Menge auf Ihre "
                                                "Eingabe geändert.")));
        // The list is rebuilt from the store and the clashing component selected, showing its
        // stored quantity.
        ui::ClearListRows(BomList);
        FillComponents(run.setNumber);
        for (int row = 0; row < ui::ListRowCount(BomList); ++row)
            if (ui::ListCellText(BomList, row, 0) == number)
                ui::SetControlState(BomList, row);
        SetMode(run, BomEntryMode::Change);
        ui::FocusControl(BomQuantity);
        return false;
    }
    // The remaining refusals are: the set itself, an unknown article, or a component that already
    // contains this set.
    if (write.refusal != BomRefusal::None) {
        ReportRefusal(write.refusal, run.setNumber, number);
        // The message names the unknown number; left in the field, leaving
        // the field would only search for it again. The quantity stays.
        if (write.refusal == BomRefusal::UnknownArticle) {
            ui::SetControlText(BomComponentNumber, QString());
            ui::SetControlText(BomComponentDescription, QString());
        }
        ui::FocusControl(BomComponentNumber);
        return false;
    }
    // After a failed write the message follows the failed step. The mode then returns to Add and
    // the entry row is cleared.
    if (!write.ok) {
        Messages.LastSql = write.sql;
        if (write.failedStep == BomStep::PrintMode)
            ReportUpdateFailure(QStringLiteral("Stückliste konnte nicht gespeichert werden"), PlaceBomPrintModeUpdate, PlaceBomPrintModeUpdateWithLanguage,
                                write.error);
        else if (save.entry->mode == BomEntryMode::Add)
            ReportUpdateFailure(QStringLiteral("Position Stückliste konnte nicht angelegt werden"), PlaceBomPositionInsert, PlaceBomPositionInsertWithLanguage,
                                write.error);
        else
            ReportUpdateFailure(QStringLiteral("Position Stückliste konnte nicht geändert werden"), PlaceBomPositionUpdate, PlaceBomPositionUpdateWithLanguage,
                                write.error);
        SetMode(run, BomEntryMode::Add);
        ClearEntryRow();
        return false;
    }
    LogSuccessfulUpdate(write.sql);
    // A new component gets a selected row of its own with the full description; a change rewrites
    // only the quantity cell.
    if (save.entry && save.entry->mode == BomEntryMode::Add) {
        const int row = ui::AddListRow(BomList, {number, ListCellText(run.entryDescription), save.entry->quantity});
        ui::SetControlState(BomList, row);
    } else if (save.entry) {
        // By number, not by a remembered row index: a header click may have
        // sorted the list since.
        for (int row = 0; row < ui::ListRowCount(BomList); ++row)
            if (ui::ListCellText(BomList, row, 0) == number)
                ui::SetListCellText(BomList, row, 2, save.entry->quantity);
    }
    SetMode(run, BomEntryMode::Add);
    ClearEntryRow();
    // The save button never ends the dialog; OK ends it only after a successful write.
    return withPrintMode;
}

void DeleteSelectedComponent(const DialogRun& run)
{
    const int row = static_cast<int>(ui::ControlState(BomList));
    if (row < 0)
        return;
    const QString number = ui::ListCellText(BomList, row, 0);
    // Declining drops the selection, so a following Delete does nothing.
    if (AskYesNo(QStringLiteral("Wollen Sie die Position wirklich löschen?")) != ui::ReplyYes) {
        ui::SetControlState(BomList, -1);
        return;
    }
    // The quantity shown in the list goes along, so the store can refuse if the stored one
    // differs.
    const BomWrite write = DeleteBomComponent(run.setNumber, number, ui::ListCellText(BomList, row, 2), Settings.QtyDecimals);
    Messages.LastSql = write.sql;
    if (write.refusal == BomRefusal::ChangedMeanwhile || write.refusal == BomRefusal::GoneMeanwhile) {
        // Changed or removed elsewhere since the list showed it: nothing is
        // deleted unseen; a changed position shows its stored quantity, for
        // another Delete knowingly, a removed one leaves the list.
        Messages.LastSql.clear();
        const bool gone = write.refusal == BomRefusal::GoneMeanwhile;
        ReportMessage(RefusedDeleteText(gone ? ShownRecordOutcome::Gone : ShownRecordOutcome::Clashing,
                                        QStringLiteral("Position"), number));
        if (gone)
            ui::RemoveListRow(BomList, row);
        else
            ui::SetListCellText(BomList, row, 2, write.storedQuantity);
        ui::SetControlState(BomList, -1);
        return;
    }
    // On failure the row stays in the list.
    if (!write.ok) {
        ReportUpdateFailure(QStringLiteral("Position von Stückliste konnte nicht gelöscht werden"), PlaceBomPositionDelete, PlaceBomPositionDeleteWithLanguage,
                            write.error);
        return;
    }
    LogSuccessfulUpdate(write.sql);
    ui::RemoveListRow(BomList, row);
}

void Print(DialogRun& run)
{
    // Printing ends the dialog. The set article is loaded first so the printout finds it in
    // CurrentArticle.
    run.end = true;
    // The set article in hand for the printout; a failed read was reported.
    (void)LoadArticle(run.setNumber);
    // The request carries the set number and whether the purchase price and sales price boxes are
    // ticked.
    Printer()({run.setNumber, ui::ControlState(BomPurchasePriceCheck) == 1, ui::ControlState(BomSalesPriceCheck) == 1});
}

// Keyboard shortcuts arrive as command events carrying the command number bound to the key.
bool IsCommand(const ui::Event& event, int command)
{
    return event.kind == ui::EventCommand && event.number == command;
}
} // namespace

void SetBillOfMaterialsVariantChooser(BillOfMaterialsVariantChooser chooser)
{
    VariantChooser() = std::move(chooser);
}

void SetBillOfMaterialsPrinter(BillOfMaterialsPrinter printer)
{
    Printer() = std::move(printer);
}

void RunBillOfMaterialsDialog(const QString& setNumber)
{
    DialogRun run;
    run.setNumber = setNumber;
    // Its description heads the window; a failed read was reported.
    (void)LoadArticle(setNumber);
    BuildWindow(setNumber, CurrentArticle.Artikelbezeichnung);
    if (!ui::WindowExists(BillOfMaterialsWindowNo))
        return;
    FillComponents(setNumber);
    ui::AddKeyboardShortcut(BillOfMaterialsWindowNo, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(BillOfMaterialsWindowNo, ui::KeyDelete, CmdDeleteRow);
    FinishWindow(BillOfMaterialsWindowNo);

    // Closing the window or Cancel leaves without saving anything. Otherwise the first matching
    // case handles the event, and the loop continues until run.end is set.
    ui::RunModal(BillOfMaterialsWindowNo, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, BomCancel))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, BomSearchButton) || IsCommand(event, CmdArticleSearchKey))
            SearchComponent();
        else if (ui::IsControlAction(event, BomComponentNumber, ui::ActionFocusLost))
            TakeUpComponent(run);
        else if (ui::IsControlAction(event, BomList, ui::ActionDoubleClick))
            TakeUpListRow(run);
        else if (ui::IsClickOn(event, BomSaveEntryButton))
            SaveEntry(run, false);
        else if (ui::IsClickOn(event, BomOk))
            run.end = SaveEntry(run, true);
        else if (IsCommand(event, CmdDeleteRow))
            DeleteSelectedComponent(run);
        else if (ui::IsClickOn(event, BomPrintButton))
            Print(run);
        return run.end ? ui::ModalStep::Leave : ui::ModalStep::Continue;
    });
    // The window is destroyed only if it still exists, and the set article is loaded again because
    // a taken-up component replaced it in CurrentArticle.
    if (ui::WindowExists(BillOfMaterialsWindowNo))
        ui::DestroyNumberedWindow(BillOfMaterialsWindowNo);
    // The caller goes on with the set article in hand; a failed read was reported.
    (void)LoadArticle(setNumber);
}

} // namespace vendrana::masterdata
