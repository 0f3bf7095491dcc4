/*
 * Builds the serial-number evaluation window and leaves it waiting for input. The window is
 * created first and everything else is only added when that succeeds. Then come the search row
 * (two option buttons with their fields and the article search button), the list of serial
 * numbers, a tab panel holding the document list, and the Filter and Cancel buttons. The window
 * opens searching by serial number with the article controls disabled, and focus goes to the
 * serial-number field.
 */
#include "app/reports/evaluations/serial_number_window.h"

#include "app/reports/evaluations/evaluation_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "platform/ui/ui.h"

namespace vendrana::reports {

namespace ui = platform::ui;

void OpenSerialNumberEvaluationWindow()
{
    const int window = SerialNumberEvaluationWindowNo;
    // Every height below is taken from the screen height. With sh = 1080 the window is 960 tall,
    // the tab panel 680, the document list 640, and the buttons sit at y 890.
    const int sh = UiState.ScreenHeight;
    // When the numbered window cannot be created, nothing else is built and no state changes.
    if (!ui::CreateNumberedWindow(window, 10, 10, UiState.ScreenWidth - 30, sh - 120, QString(),
                                  ui::ContentWindowStyle, MainWindowNo))
        return;
    ui::AttachWindowToParent(window, MainWindowNo);
    // The window becomes the current child only after it exists.
    UiState.CurrentChildWindow = window;
    ui::SetWindowBackground(window, EvaluationColour());

    ui::CreateOptionButton(SerialBySerialNumber, 20, 10, 150, 15, QStringLiteral("Seriennummer"));
    ui::CreateOptionButton(SerialByArticle, 180, 10, 130, 15, QStringLiteral("Artikelnummer"));
    ui::CreateTextField(SerialNumberField, 20, 25, 150, 20, QString());
    ui::CreateTextField(SerialArticleField, 180, 25, 130, 20, QString());
    ui::CreateButton(SerialArticleSearch, 320, 25, 100, 20, QStringLiteral("Suche (F12)"));

    ui::CreateReportList(SerialNumberList, 20, 60, 730, 130, ui::ListFullRowSelect | ui::ListGridLines);
    ui::AddListColumn(SerialNumberList, QStringLiteral("Seriennummer"), 100);
    ui::AddListColumn(SerialNumberList, QStringLiteral("Artikelnummer"), 100);
    ui::AddListColumn(SerialNumberList, QStringLiteral("Artikelbezeichnung"), 250);
    ui::MakeListSortable(SerialNumberList, 3);
    // Columns are counted from 0, so the article number and description sort as text regardless of
    // case.
    ui::SetColumnSortKind(SerialNumberList, 1, ui::SortTextNoCase);
    ui::SetColumnSortKind(SerialNumberList, 2, ui::SortTextNoCase);

    ui::CreateTabPanel(SerialTabPanel, 20, 200, 730, sh - 400);
    // The panel gets a single entry, titled Beleg-Info.
    ui::AddListRow(SerialTabPanel, {QStringLiteral("Beleg-Info")});
    // The list is 40 pixels shorter than the panel, leaving room for the panel's own row.
    ui::CreateReportList(SerialDocumentList, 10, 10, 710, sh - 440,
                         ui::ListFullRowSelect | ui::ListHeaderDragDrop | ui::ListGridLines);
    const std::pair<const char*, int> columns[] = {{"Beleg", 100},  {"BelegNr", 60}, {"Datum", 80},
                                                   {"Kunden-Nr.", 80}, {"Name", 120},  {"Menge", 45},
                                                   {"Preis", 60},  {"Rabatt", 50},  {"Gesamt", 70},
                                                   {"EK-Preis", 70}, {"Ertrag %", 60}};
    for (const auto& [title, width] : columns)
        ui::AddListColumn(SerialDocumentList, QString::fromLatin1(title), width);
    ui::MakeListSortable(SerialDocumentList, 3);
    // Column 1 (BelegNr) sorts as a number and column 2 (Datum) as a day-first date.
    ui::SetColumnSortKind(SerialDocumentList, 1, ui::SortNumber);
    ui::SetColumnSortKind(SerialDocumentList, 2, ui::SortDateDayFirst);
    // Columns 5 to 10 are Menge through Ertrag %; they are right-aligned and sort as decimals.
    for (int column = 5; column <= 10; ++column) {
        ui::RightAlignListColumn(SerialDocumentList, column);
        ui::SetColumnSortKind(SerialDocumentList, column, ui::SortDecimal);
    }
    ui::SetControlToolTip(SerialDocumentList, QStringLiteral("Doppelklick zum Öffnen des Beleges"));
    ui::EndControlGroup();

    CreateDialogPictureButton(SerialFilterButton, 20, sh - 190, QStringLiteral("Image\\3_OK.bmp"), SerialFilterCaption,
                              QStringLiteral("Filter"), 298);
    CreateDialogPictureButton(SerialCancelButton, 150, sh - 190, QStringLiteral("Image\\3_Abbrechen.bmp"),
                              SerialCancelCaption, QStringLiteral("Abbrechen"), CancelPicture);
    HideButtonCaptions(window);
    ColourControls({SerialBySerialNumber, SerialByArticle}, EvaluationColour());

    // Selecting the serial-number option together with disabling the article field and search
    // keeps the controls consistent with that mode.
    ui::SetControlState(SerialBySerialNumber, 1);
    ui::SetControlDisabled(SerialArticleField, true);
    ui::SetControlDisabled(SerialArticleSearch, true);

    FinishEvaluationWindow(window, QStringLiteral("Seriennummernverwaltung"));
    ui::FocusControl(SerialNumberField);
}

} // namespace vendrana::reports
