/*
 * Builds and fills the dunning list window and runs the modal dialog that changes one row's
 * dunning level. OpenDunningListWindow creates the window through CreateContentWindow with
 * CreateControls, then calls FillDunningList. FillDunningList reads the open invoices, judges each
 * with DunningCandidateFor and adds the listed ones as ticked rows. It also records each invoice's
 * proposed level in a map that persists between calls. LevelListedFor reads that map so that later
 * code can compare against what the fill proposed, while RunDunningLevelDialog rewrites the level
 * cell of one row in place.
 */
#include "app/documents/openitems/dunning_window.h"

#include "app/base/message_places.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"
#include "platform/time/datetime.h"

#include <algorithm>
#include <map>

namespace vendrana::documents::openitems {

namespace ui = platform::ui;

namespace {
// Index into Settings.AreaColours: the window and its title take the colour configured for that
// area.
constexpr int kInvoiceColourEntry = 4; // RE_Color
// The two places handed to ReportQueryFailure when reading the open invoices fails: the plain one
// and the one with language.
constexpr int kReadPlace = PlaceDunningWindowRead;
constexpr int kReadPlaceTranslated = PlaceDunningWindowReadWithLanguage;

void CreateControls()
{
    const int sh = UiState.ScreenHeight;
    ui::CreateLabel(DunningTitleLabel, 20, 10, 710, 18, QStringLiteral("Mahnliste"));
    // The list grows with the screen but never drops below 80 pixels: a screen height of 768 gives
    // 543, and the buttons then sit at y = 32 + 543 + 10 = 585.
    const int listHeight = std::max(80, sh - 225);
    ui::CreateReportList(DunningList, 20, 32, 730, listHeight,
                         ui::ListCheckBoxes | ui::ListMultiSelect | ui::ListGridLines | ui::ListHeaderDragDrop |
                             ui::ListFullRowSelect);
    // One entry per list column, in the order of the cells DunningCandidateFor builds (customer,
    // name, level, invoice, date, due date, amount, open, paid). The widths add up to 720, inside
    // the list's 730.
    const struct {
        const char* title;
        int width;
        ui::SortKind sort;
    } columns[] = {
        // The columns fit the list's width: the last, "Zahlungsbetrag",
        // is read without scrolling.
        {"Kunden-Nr.", 80, ui::SortNumber},  {"Name", 110, ui::SortTextNoCase},
        {"Mahnst.", 50, ui::SortInteger},        {"Rechnung-Nr", 70, ui::SortInteger},
        {"Datum", 80, ui::SortDateDayFirst},     {"Zahlungsfrist", 90, ui::SortDateDayFirst},
        {"Betrag", 70, ui::SortDecimal},         {"Offen", 70, ui::SortDecimal},
        {"Zahlungsbetrag", 100, ui::SortDecimal},
    };
    for (const auto& c : columns)
        ui::AddListColumn(DunningList, QString::fromUtf8(c.title), c.width);
    ui::MakeListSortable(DunningList);
    // Column i of the table becomes list column i, so the loop needs at least DunningColumnCount
    // entries and their order must follow the Dun* indices.
    for (int i = 0; i < DunningColumnCount; ++i)
        ui::SetColumnSortKind(DunningList, i, columns[i].sort);
    // DunAmount to DunPaid are the last three columns (Betrag, Offen, Zahlungsbetrag), so this
    // loop right-aligns exactly the amounts.
    for (int i = DunAmount; i <= DunPaid; ++i)
        ui::RightAlignListColumn(DunningList, i);

    const int buttons = 32 + listHeight + 10;
    CreateDialogPictureButton(DunningUntick, 20, buttons, QStringLiteral("Image\\3_Auswahl.bmp"), DunningUntickCaption,
                              QStringLiteral("Auswahl aufheben"), 596);
    CreateDialogPictureButton(DunningPrintList, 150, buttons, QStringLiteral("Image\\3_Mahnliste.bmp"),
                              DunningPrintListCaption, QStringLiteral("Mahnliste"), 597);
    CreateDialogPictureButton(DunningPrintLetters, 280, buttons, QStringLiteral("Image\\3_Mahnungen.bmp"),
                              DunningPrintLettersCaption, QStringLiteral("Mahnungen"), 598);
    CreateCancelPictureButton(DunningCancel, 410, buttons, DunningCancelCaption);
}
}  // namespace

// Invoice -> the level the last fill proposed from the stored one.
std::map<QString, QString>& ListedLevels()
{
    // A function-local static, built on first use and kept for the life of the program; every fill
    // and every LevelListedFor call share it.
    static std::map<QString, QString> levels;
    return levels;
}

// Gives an empty string for an invoice that the last fill did not list, and for every invoice
// after a failed read, since the fill clears the map before reading.
QString LevelListedFor(const QString& invoice)
{
    const auto it = ListedLevels().find(invoice);
    return it == ListedLevels().end() ? QString() : it->second;
}

int FillDunningList(const QDate& today)
{
    // Rows and map are cleared before the read so that a failed read leaves both empty instead of
    // showing the previous fill.
    ui::ClearListRows(DunningList);
    ListedLevels().clear();
    const InvoiceRows read = ReadOpenInvoicesByCustomer(0);
    if (!read.ok) {
        ReportQueryFailure(kReadPlace, read.error, kReadPlaceTranslated);
        return 0;
    }
    QStringList unreadable;
    int listed = 0;
    for (const InvoiceWithTerms& invoice : read.rows) {
        // Only Listed candidates become rows; invoices with an unreadable date are collected for
        // one message, and all other verdicts (not open, nothing owed, not yet due) are skipped
        // without a word.
        const DunningCandidate c = DunningCandidateFor(invoice, today, Settings.AmountDecimals);
        if (c.verdict == DunningVerdict::UnreadableDate) {
            unreadable << invoice.BelegNr;
            continue;
        }
        if (c.verdict != DunningVerdict::Listed)
            continue;
        // Keyed by the invoice number cell and holding the proposed level (stored level plus one);
        // a second row with the same invoice number overwrites the first entry.
        ListedLevels()[c.cells.value(DunInvoiceNo)] = c.cells.value(DunLevel);
        const int row = ui::AddListRow(DunningList, c.cells);
        // Every added row starts ticked, so printing without changes covers all listed invoices.
        ui::SetListRowState(DunningList, row, ui::RowTicked);
        ++listed;
    }
    // One message names all skipped invoices, their numbers joined with ", ".
    if (!unreadable.isEmpty())
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnungen ohne gültiges Datum werden nicht angezeigt:"))
                          .Blank()
                          .Value(unreadable.join(QStringLiteral(", "))));
    // The count of rows added; 0 after a failed read.
    return listed;
}

void OpenDunningListWindow(const QDate& today)
{
    ResetTabOrder();
    const int colour = Settings.AreaColours[kInvoiceColourEntry];
    // Colouring, filling and the shortcuts happen only when CreateContentWindow returns true; the
    // status text below is set in either case.
    if (CreateContentWindow(DunningListWindowNo, QStringLiteral("Offene Posten Verwaltung"), colour,
                            CreateControls)) {
        ColourControls({DunningTitleLabel}, colour);
        // The default argument is an invalid QDate, which means the wall-clock date is used.
        FillDunningList(today.isValid() ? today : platform::WallClock().date());
        ui::AddKeyboardShortcut(DunningListWindowNo, ui::KeyEscape, CmdCloseWindowKey);
        ui::AddKeyboardShortcut(DunningListWindowNo, ui::KeyEnd, CmdQuitKey);
        ui::AddKeyboardShortcut(DunningListWindowNo, ui::KeyF11, CmdPartnerSearchKey);
        FinishWindow(DunningListWindowNo);
    }
    ShowWindowStatus(QStringLiteral("Mahnwesen"));
}

std::optional<QString> RunDunningLevelDialog(int row)
{
    // An out-of-range row is refused before any window is created, and the list stays untouched.
    if (row < 0 || row >= ui::ListRowCount(DunningList))
        return std::nullopt;
    const int w = DunningLevelWindowNo;
    // If the dialog window cannot be created, nothing is shown or changed.
    if (!ui::CreateNumberedWindow(w, 216, 1, 246, 213, QStringLiteral("Mahnstufe ändern"), ui::DialogStyle,
                                  MainWindowNo))
        return std::nullopt;
    ui::CreateLabel(DunningLevelInvoiceLabel, 15, 12, 90, 18, QStringLiteral("Rechnung-Nr"));
    ui::CreateTextField(DunningLevelInvoice, 110, 10, 120, 22, QString(), ui::FieldReadOnly);
    ui::CreateLabel(DunningLevelCustomerLabel, 15, 42, 90, 18, QStringLiteral("Kunden-Nr."));
    ui::CreateTextField(DunningLevelCustomer, 110, 40, 120, 22, QString(), ui::FieldReadOnly);
    ui::CreateLabel(DunningLevelName, 15, 72, 215, 36, QStringLiteral("Name"));
    ui::CreateLabel(DunningLevelLevelLabel, 15, 122, 90, 18, QStringLiteral("Mahnstufe"));
    ui::CreateTextField(DunningLevel, 110, 120, 60, 22, QString(), ui::FieldRightAligned);
    ui::CreateButton(DunningLevelOk, 15, 170, 100, 28, QStringLiteral("OK"));
    ui::CreateButton(DunningLevelCancel, 130, 170, 100, 28, QStringLiteral("Abbrechen"));
    FinishWindow(w);
    // The fields are filled from the row's cells after the window is finished; the name is cut to
    // 40 characters to fit its two-line label.
    ui::SetControlText(DunningLevelInvoice, ui::ListCellText(DunningList, row, DunInvoiceNo));
    ui::SetControlText(DunningLevelCustomer, ui::ListCellText(DunningList, row, DunCustomer));
    ui::SetControlText(DunningLevelName, ui::ListCellText(DunningList, row, DunName).left(40));
    ui::SetControlText(DunningLevel, ui::ListCellText(DunningList, row, DunLevel));
    ui::FocusControl(DunningLevel);

    std::optional<QString> chosen;
    // The close box and Abbrechen leave with `chosen` empty. OK leaves only after
    // TypedDunningLevel accepts the text; otherwise it shows a message, puts the focus back on the
    // level field and keeps the loop running.
    ui::RunModal(w, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow || ui::IsClickOn(event, DunningLevelCancel))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, DunningLevelOk)) {
            const auto level = TypedDunningLevel(ui::ControlText(DunningLevel));
            if (!level) {
                ReportMessage(QStringLiteral("Die Mahnstufe muss eine ganze Zahl ab 1 sein."));
                ui::FocusControl(DunningLevel);
                return ui::ModalStep::Continue;
            }
            // The level is written back in normalised form: a typed " 03 " is trimmed to "03",
            // read as 3 and stored as "3".
            chosen = QString::number(*level);
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    if (ui::WindowExists(w))
        ui::DestroyNumberedWindow(w);
    // The row is checked against the current row count again before writing, so a list that shrank
    // while the dialog ran is not written past its end.
    if (chosen && row < ui::ListRowCount(DunningList))
        ui::SetListCellText(DunningList, row, DunLevel, *chosen);
    return chosen;
}

}  // namespace vendrana::documents::openitems
