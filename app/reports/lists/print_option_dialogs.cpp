/*
 * Builds the modeless print-option windows for the article list, address list, order proposal and
 * document journal, and reads their controls back as option values. Each opener creates a numbered
 * window above its owner and adds labels, controls and picture buttons. It then hides the button
 * captions, runs FinishWindow and sets the starting states. The article and address dialogs share
 * one frame through ChoiceListDialog, whose choice list starts with an "all" entry at index 0. The
 * Chosen functions read the controls as they stand, with index 0 meaning no filter.
 */
#include "app/reports/lists/print_option_dialogs.h"
#include "app/shell/guarded_data.h"

#include "app/base/message_places.h"
#include "app/reports/lists/list_print_store.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/shell/dialog_buttons.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

namespace vendrana::reports::lists {

namespace ui = platform::ui;

namespace {

// Dialog style combined with the modeless flag, so the owner window stays usable.
constexpr int kDialogStyle = ui::DialogStyle | ui::WindowModeless;

// Places where a failed read of the dialogs' choice lists is reported.
constexpr int kProductGroupsPlace = PlaceArticleListDialogGroups, kProductGroupsPlaceLanguage = PlaceArticleListDialogGroupsWithLanguage;
constexpr int kSalespersonsPlace = PlaceAddressListDialogSalespersons, kSalespersonsPlaceLanguage = PlaceAddressListDialogSalespersonsWithLanguage;

const QString kAllArticles = QStringLiteral("Alle Artikel");
const QString kAllSalespersons = QString::fromUtf8("Alle Verkäufer");

// Creates the Print and Cancel picture buttons, each with its bitmap, caption control and picture
// number, at the given positions.
void PrintAndCancelButtons(int print, int printX, int printY, int printPicture, int printCaption, int cancel,
                           int cancelX, int cancelY, int cancelPicture, int cancelCaption)
{
    CreateDialogPictureButton(print, printX, printY, QStringLiteral("Image\\3_Print.bmp"), printCaption,
                              QStringLiteral("Drucken"), printPicture);
    CreateDialogPictureButton(cancel, cancelX, cancelY, QStringLiteral("Image\\3_Abbrechen.bmp"), cancelCaption,
                              QStringLiteral("Abbrechen"), cancelPicture);
}

void FinishDialog(int window)
{
    HideButtonCaptions(window);
}

void Translate(int window)
{
    FinishWindow(window);
}

// The article and address list dialogs are one frame: a choice list under
// its caption, the print options below it, Print and Cancel at the foot.
struct ChoiceListDialog {
    // Number of the dialog window.
    int window;
    // Window title as UTF-8 text.
    const char* title;
    // Window the dialog is opened above.
    int owner;
    int choiceLabel;
    const char* choiceCaption;
    // Combo box holding "all" and the rows read.
    int choice;
    int optionsLabel;
};

bool OpenChoiceListDialog(const ChoiceListDialog& d)
{
    // If the window cannot be created, nothing else is built and the opener returns at once.
    if (!ui::CreateNumberedWindow(d.window, 263, 234, 206, 290, QString::fromUtf8(d.title), kDialogStyle, d.owner))
        return false;
    ui::CreateLabel(d.choiceLabel, 30, 20, 150, 20, QString::fromUtf8(d.choiceCaption));
    ui::CreateComboBox(d.choice, 30, 40, 150, 20);
    ui::CreateLabel(d.optionsLabel, 30, 80, 150, 20, QStringLiteral("Druck-Optionen"));
    return true;
}

// Finishes the frame once its options are built: the buttons, then the
// choices ("all" first, then the rows read), translated, "all" chosen.
void FinishChoiceListDialog(const ChoiceListDialog& d, int print, int printCaption, int cancel, int cancelCaption,
                            const QString& all, const RowsRead& choices, int readPlace, int readPlaceLanguage)
{
    PrintAndCancelButtons(print, 40, 180, 448, printCaption, cancel, 40, 230, 449, cancelCaption);
    FinishDialog(d.window);
    ui::AddComboEntry(d.choice, all);
    // A failed read is reported, yet the dialog still opens with only the "all" entry.
    if (!choices.ok)
        ReportQueryFailure(readPlace, choices.error, readPlaceLanguage);
    for (const QStringList& row : choices.rows)
        ui::AddComboEntry(d.choice, row.value(0));
    // Translation runs after the entries are added. Choosing state 0 afterwards selects the "all"
    // entry.
    Translate(d.window);
    ui::SetControlState(d.choice, 0);
}

bool Checked(int control)
{
    // Only state 1 counts as checked.
    return ui::ControlState(control) == 1;
}

long long DayOfPicker(int control)
{
    // The picker's state is taken as a date value and turned into a Julian day number, the same
    // kind of day number the journal compares against.
    return platform::ToQDate(static_cast<platform::DateValue>(ui::ControlState(control))).toJulianDay();
}

} // namespace

void OpenArticleListPrintDialog()
{
    const ChoiceListDialog d{ArticleListPrintWindowNo, "Druck Artikelliste", ArticleMasterWindowNo,
                             ArticleListGroupLabel,    "Warengruppe",        ArticleListGroupCombo,
                             ArticleListOptionsLabel};
    if (!OpenChoiceListDialog(d))
        return;
    ui::CreateCheckBox(ArticleListPurchaseCheck, 30, 100, 150, 20, QStringLiteral("Einkaufspreis"));
    ui::CreateCheckBox(ArticleListSalesCheck, 30, 120, 150, 20, QStringLiteral("Verkaufspreis"));
    ui::CreateCheckBox(ArticleListStockCheck, 30, 140, 150, 20, QStringLiteral("Lagerbestand"));
    FinishChoiceListDialog(d, ArticleListPrint, ArticleListPrintCaption, ArticleListCancel, ArticleListCancelCaption,
                           kAllArticles, ReadProductGroups(0), kProductGroupsPlace, kProductGroupsPlaceLanguage);
    // All three options start checked. The right check must come afterwards, or it would switch
    // the purchase price back on.
    for (int check : {int(ArticleListPurchaseCheck), int(ArticleListSalesCheck), int(ArticleListStockCheck)})
        ui::SetControlState(check, 1);
    // Purchase prices are guarded data: not offered without the right.
    if (!SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK"))) {
        ui::SetControlState(ArticleListPurchaseCheck, 0);
        ui::SetControlDisabled(ArticleListPurchaseCheck, true);
    }
}

void OpenAddressListPrintDialog(int openedBy)
{
    // The supplier window owns the dialog only when opened by SupplierListButton; any other value
    // opens it above the customer window. Both cases use the same title.
    const int owner = openedBy == SupplierListButton ? SupplierMasterWindowNo : CustomerMasterWindowNo;
    const ChoiceListDialog d{AddressListPrintWindowNo,    "Druck Kundenliste", owner,
                             AddressListSalespersonLabel, "Verkäufer",         AddressListSalespersonCombo,
                             AddressListOptionsLabel};
    if (!OpenChoiceListDialog(d))
        return;
    ui::CreateCheckBox(AddressListPhoneCheck, 30, 100, 50, 15, QStringLiteral("Tel"));
    ui::CreateCheckBox(AddressListFaxCheck, 90, 100, 50, 15, QStringLiteral("Fax"));
    ui::CreateCheckBox(AddressListMailCheck, 30, 120, 50, 15, QStringLiteral("Mail"));
    ui::CreateCheckBox(AddressListWebCheck, 90, 120, 50, 15, QStringLiteral("Web"));
    ui::CreateCheckBox(AddressListContactCheck, 30, 140, 150, 20, QStringLiteral("Ansprechpartner"));
    FinishChoiceListDialog(d, AddressListPrint, AddressListPrintCaption, AddressListCancel, AddressListCancelCaption,
                           kAllSalespersons, ReadSalespersons(0), kSalespersonsPlace, kSalespersonsPlaceLanguage);
}

void OpenOrderProposalPrintDialog()
{
    if (!ui::CreateNumberedWindow(OrderProposalPrintWindowNo, 251, 113, 272, 200,
                                  QStringLiteral("Bestellvorschlag drucken"), kDialogStyle, MainWindowNo))
        return;
    ui::CreateTextField(OrderProposalSupplierField, 20, 40, 120, 20, QString());
    ui::CreateButton(OrderProposalSearchButton, 150, 40, 100, 20, QStringLiteral("Suche (F11)"));
    // One group of three options, made one right after the other.
    ui::CreateOptionButton(OrderProposalOneSupplier, 20, 20, 230, 20, QStringLiteral("Ausgewählter Lieferant"));
    ui::CreateOptionButton(OrderProposalAllSuppliers, 20, 70, 250, 20,
                           QStringLiteral("Alle Lieferanten (Sortiert nach LiefNr)"));
    ui::CreateOptionButton(OrderProposalAllArticles, 20, 90, 250, 20,
                           QStringLiteral("Alle Artikel (Sortiert nach ArtNr)"));
    PrintAndCancelButtons(OrderProposalPrint, 10, 150, 4597, OrderProposalPrintCaption, OrderProposalCancel, 140, 150,
                          4599, OrderProposalCancelCaption);
    FinishDialog(OrderProposalPrintWindowNo);
    Translate(OrderProposalPrintWindowNo);
    // Starts on all suppliers, with the supplier field disabled until the single-supplier option
    // is chosen.
    ui::SetControlState(OrderProposalAllSuppliers, 1);
    ui::SetControlDisabled(OrderProposalSupplierField, true);
}

void OpenDocumentJournalPrintDialog()
{
    if (!ui::CreateNumberedWindow(DocumentJournalPrintWindowNo, 218, 0, 303, 235, QStringLiteral("Journaldruck"),
                                  kDialogStyle, MainWindowNo))
        return;
    const platform::DateValue now = platform::CurrentDate();
    // Today is rebuilt from the current year, month and day alone, and both pickers start on it.
    const platform::DateValue today =
        platform::MakeDate(platform::YearOf(now), platform::MonthOf(now), platform::DayOf(now));
    ui::CreateLabel(JournalFromLabel, 90, 30, 120, 20, QStringLiteral("von Datum"));
    ui::CreateDatePicker(JournalFromDate, 90, 50, 120, 20, today);
    ui::CreateLabel(JournalToLabel, 90, 90, 120, 20, QStringLiteral("bis Datum"));
    ui::CreateDatePicker(JournalToDate, 90, 110, 120, 20, today);
    PrintAndCancelButtons(JournalPrint, 20, 170, 97, JournalPrintCaption, JournalCancel, 150, 170, 99,
                          JournalCancelCaption);
    FinishDialog(DocumentJournalPrintWindowNo);
    Translate(DocumentJournalPrintWindowNo);
}

ArticleListOptions ChosenArticleListOptions()
{
    ArticleListOptions options;
    // Index 0 is "all" and leaves the group unset; a higher index takes the shown text as the
    // group.
    if (ui::ControlState(ArticleListGroupCombo) > 0)
        options.productGroup = ui::ControlText(ArticleListGroupCombo);
    options.purchasePrice = Checked(ArticleListPurchaseCheck);
    options.salesPrice = Checked(ArticleListSalesCheck);
    options.stock = Checked(ArticleListStockCheck);
    return options;
}

AddressListOptions ChosenAddressListOptions(bool customers)
{
    AddressListOptions options;
    options.customers = customers;
    // As with the product group: index 0 means every salesperson, otherwise the shown name filters
    // the list.
    if (ui::ControlState(AddressListSalespersonCombo) > 0)
        options.salesperson = ui::ControlText(AddressListSalespersonCombo);
    options.phone = Checked(AddressListPhoneCheck);
    options.fax = Checked(AddressListFaxCheck);
    options.mail = Checked(AddressListMailCheck);
    options.web = Checked(AddressListWebCheck);
    options.contact = Checked(AddressListContactCheck);
    return options;
}

std::pair<long long, long long> ChosenJournalPeriod()
{
    // Returns from and to as chosen; the days are not reordered when from lies after to.
    return {DayOfPicker(JournalFromDate), DayOfPicker(JournalToDate)};
}

} // namespace vendrana::reports::lists
