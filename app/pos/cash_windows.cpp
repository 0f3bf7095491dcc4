/*
 * Builds the cash management window and the cash report dialog, and keeps the cash book list in
 * step with a parallel record of which rows are counted levels. OpenCashManagementWindow creates
 * the controls only when the window is newly made, but it always refills the list for the date
 * range and binds the keys. FillCashBookList reads the cash book for the range taken from the two
 * date pickers and adds each row through AppendCashBookRow. AppendCashBookRow pushes the row's
 * counted flag into a file-local vector in the same order as the list. ListedCashBookRows reads
 * the five cell texts back and pairs each row with the flag at the same index.
 */
#include "app/pos/cash_windows.h"

#include "app/base/message_places.h"
#include "app/pos/cash_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// The message place given to FillCashBookList when the window opens, so a failed read is reported
// as coming from the opening list.
constexpr int kOpeningListPlace = PlaceCashBookOpeningList;
// Control numbers of the caption labels shown below the picture buttons, passed to PictureButton
// as captionControl.
constexpr int kCaptionCounted = 9854;
constexpr int kCaptionOk = 9855;
constexpr int kCaptionJournal = 9856;
constexpr int kCaptionCancel = 9857;
constexpr int kCaptionPrint = 9852;
constexpr int kCaptionReportCancel = 9853;

// A picture button of the cash windows with its caption below; without its
// picture the button shows the caption, so it can still be used.
void PictureButton(int control, int x, int y, int w, int picture, const char* file, int captionControl,
                   const char* caption)
{
    // The caption text serves twice: as the button's own text when the picture does not load, and
    // as the label below the button.
    const QString text = QString::fromUtf8(caption);
    if (ui::LoadPicture(picture, DataPath(QString::fromUtf8(file))))
        ui::CreateImageButton(control, x, y, w, 30, picture);
    else
        ui::CreateButton(control, x, y, w, 30, text);
    // The label is created in either case, starting where the 30-pixel-high button ends, so the
    // caption always sits directly under the button.
    ui::CreateLabel(captionControl, x, y + 30, w, 15, text, ui::LabelCentred);
}

// H is the screen height, not the window height (the window is H - 120 high). Everything from the
// entry frame down is placed relative to H, so it moves with the screen size.
void CreateCashManagementControls(int H)
{
    ui::CreateLabel(CashCountedLabel, 20, 10, 130, 15, QStringLiteral("Kassastand eingeben"));
    ui::CreateTextField(CashCounted, 20, 25, 130, 20, QString());
    PictureButton(CashBookCounted, 160, 15, 140, 590, "Image\\3_Kassastand.bmp", kCaptionCounted, "Kassastand");
    ui::CreateLabel(CashMovementsLabel, 20, 65, 100, 20, QStringLiteral("Barbewegungen"));
    ui::CreateLabel(CashFromLabel, 120, 65, 30, 20, QStringLiteral("von"), ui::LabelRightAligned);
    // The From picker starts at the date CashBookRangeStart derives from today. The To picker gets
    // no date here and keeps its default.
    ui::CreateDatePicker(CashFrom, 160, 60, 140, 20, CashBookRangeStart(platform::CurrentDate()));
    ui::CreateLabel(CashToLabel, 300, 65, 30, 20, QStringLiteral("bis"), ui::LabelRightAligned);
    ui::CreateDatePicker(CashTo, 340, 60, 140, 20);
    ui::CreateButton(CashRefresh, 500, 60, 100, 20, QStringLiteral("AKTUALISIEREN"));
    // The list fills the space above the entry frame, with a floor of 40 pixels. For example, H =
    // 768 gives 408, while H = 380 would give 20 and is raised to 40.
    ui::CreateReportList(CashList, 20, 90, 580, std::max(40, H - 360),
                         ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    // The flag right-aligns a column; only the two amount columns, Eingang and Ausgang, set it.
    const struct {
        const char* title;
        int width;
        bool right;
    } columns[] = {{"Datum", 100, false},
                   {"Beleg/Text", 150, false},
                   {"Eingang", 100, true},
                   {"Ausgang", 100, true},
                   {"Bediener", 150, false}};
    for (const auto& column : columns) {
        const int index = ui::AddListColumn(CashList, QString::fromUtf8(column.title), column.width);
        if (column.right)
            ui::RightAlignListColumn(CashList, index);
    }
    // As in the report dialog, the frame is created before the fields it surrounds, and the
    // control list is closed in between.
    ui::CreateGroupBox(CashEntryFrame, 20, H - 260, 580, 50, QStringLiteral("Ein-/Auszahlung"));
    ui::CloseControlList();
    ui::CreateLabel(CashEntryDateLabel, 30, H - 237, 40, 20, QStringLiteral("Datum"));
    ui::CreateDatePicker(CashEntryDate, 70, H - 240, 90, 20);
    ui::CreateLabel(CashEntryAmountLabel, 170, H - 237, 40, 20, QStringLiteral("Betrag"));
    ui::CreateTextField(CashEntryAmount, 210, H - 240, 100, 20, QString());
    ui::CreateLabel(CashEntryTextLabel, 320, H - 237, 70, 20, QStringLiteral("Buchungstext"));
    ui::CreateTextField(CashEntryText, 390, H - 240, 200, 20, QString());
    // These buttons stand 50 pixels below the entry fields, and their captions at H - 160.
    PictureButton(CashBookEntry, 70, H - 190, 120, 98, "Image\\3_OK.bmp", kCaptionOk, "OK");
    PictureButton(CashJournal, 210, H - 190, 120, 971, "Image\\3_Print_Journal.bmp", kCaptionJournal, "Journaldruck");
    PictureButton(CashCancel, 350, H - 190, 120, 99, "Image\\3_Abbrechen.bmp", kCaptionCancel, "Abbrechen");
}

} // namespace

// The window is 30 pixels narrower and 120 pixels lower than the screen. The controls are built
// only when CreateNumberedWindow returns true, but the list refill, the shortcuts and the focus
// below run on every call.
void OpenCashManagementWindow()
{
    const int W = UiState.ScreenWidth, H = UiState.ScreenHeight;
    if (ui::CreateNumberedWindow(CashManagementWindowNo, 10, 10, W - 30, H - 120, QStringLiteral("Bargeld-Verwaltung"),
                                 ui::ContentWindowStyle, MainWindowNo)) {
        ui::AttachWindowToParent(CashManagementWindowNo, MainWindowNo);
        UiState.CurrentChildWindow = CashManagementWindowNo;
        ui::SetWindowBackground(CashManagementWindowNo, Settings.AreaColours[10]);
        CreateCashManagementControls(H);
        HideButtonCaptions(CashManagementWindowNo);
        // This relies on the numbering: 6500 to 6508 are the top labels and both range pickers.
        // CashCounted (6520) and all later controls keep their own colours.
        for (int c = CashCountedLabel; c <= CashTo; ++c)
            ui::SetControlColour(c, ui::ColourBack, Settings.AreaColours[10]);
    }
    // The list is refilled even when the window already existed, so it always matches the pickers'
    // current range.
    FillCashBookList(kOpeningListPlace);
    ui::AddKeyboardShortcut(CashManagementWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(CashManagementWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(CashManagementWindowNo, ui::KeyF12, CmdArticleSearchKey);
    FinishWindow(CashManagementWindowNo);
    BindNextControlKey();
    ui::SetStatusText(CashStatusBar, 1, QStringLiteral("Bargeld-Verwaltung"));
    ui::SetStatusText(CashStatusBar, 2, QString());
    ui::FocusControl(CashCounted);
}

CashRange CashBookRange()
{
    // The range is the state of each date picker, not its text.
    return {ui::ControlState(CashFrom), ui::ControlState(CashTo)};
}

namespace {

// Which listed rows are counted levels, in the list's order: the list shows
// only the row's texts, the journal printed from it needs its kind.
std::vector<bool>& ListedCountedRows()
{
    // The list's only companion record. Index r is the counted flag of list row r, which holds
    // only while rows are added through AppendCashBookRow and cleared together with the list.
    static std::vector<bool> counted;
    return counted;
}

} // namespace

void FillCashBookList(int place)
{
    // The list and the flags are cleared together, before the read, so they also match when the
    // read fails.
    ui::ClearListRows(CashList);
    ListedCountedRows().clear();
    const CashBookRead read = ReadCashBook(CashBookRange());
    // On a failed read both stay empty; the failure is reported with the caller's place.
    if (!read.ok) {
        ReportQueryFailure(place, read.error);
        return;
    }
    for (const CashBookRow& row : read.rows)
        AppendCashBookRow(row);
}

void AppendCashBookRow(const CashBookRow& row)
{
    ui::AddListRow(CashList, row.Cells());
    // The flag is pushed right after its row, so the flag's index equals the row's index in the
    // list.
    ListedCountedRows().push_back(row.counted);
}

std::vector<CashBookRow> ListedCashBookRows()
{
    std::vector<CashBookRow> rows;
    const int count = ui::ListRowCount(CashList);
    // Each row is rebuilt from cells 0 to 4 in column order. A row with no recorded flag counts as
    // not counted: with 3 listed rows and 2 flags, row 2 gets false.
    for (int r = 0; r < count; ++r)
        rows.push_back({ui::ListCellText(CashList, r, 0), ui::ListCellText(CashList, r, 1),
                        ui::ListCellText(CashList, r, 2), ui::ListCellText(CashList, r, 3),
                        ui::ListCellText(CashList, r, 4),
                        r < static_cast<int>(ListedCountedRows().size()) && ListedCountedRows()[static_cast<size_t>(r)]});
    return rows;
}

void OpenCashReportDialog()
{
    if (ui::CreateNumberedWindow(CashReportWindowNo, 216, 0, 403, 302, QStringLiteral("Kassenberichte"), ui::DialogStyle,
                                 MainWindowNo)) {
        // The frame comes first so that it lies below the options and takes none of their clicks.
        ui::CreateGroupBox(CashReportFrame, 20, 20, 360, 210, QString());
        ui::CloseControlList();
        ui::CreateOptionButton(CashReportTurnover, 40, 50, 250, 20, QStringLiteral("Kassen-Umsatz- und Finanzbericht"));
        ui::CreateOptionButton(CashReportGroups, 40, 90, 250, 20, QStringLiteral("Warengruppen-Bericht"));
        ui::CreateOptionButton(CashReportOperators, 40, 130, 250, 20, QStringLiteral("Bedienerbericht"));
        ui::CreateLabel(CashReportFromLabel, 40, 170, 150, 20, QStringLiteral("von Datum"));
        ui::CreateDatePicker(CashReportFrom, 40, 190, 150, 20);
        ui::CreateLabel(CashReportToLabel, 210, 170, 150, 20, QStringLiteral("bis Datum"));
        ui::CreateDatePicker(CashReportTo, 210, 190, 150, 20);
        CreateDialogPictureButton(CashReportPrint, 50, 250, QStringLiteral("Image\\3_Print.bmp"), kCaptionPrint,
                                  QStringLiteral("Drucken"), 97);
        CreateDialogPictureButton(CashReportCancel, 230, 250, QStringLiteral("Image\\3_Abbrechen.bmp"),
                                  kCaptionReportCancel, QStringLiteral("Abbrechen"), 99);
        HideButtonCaptions(CashReportWindowNo);
    }
    ui::AddKeyboardShortcut(CashReportWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    FinishWindow(CashReportWindowNo);
    // This runs on every call, so the turnover report is chosen whenever the dialog opens, even if
    // another option was chosen before.
    ui::SetControlState(CashReportTurnover, 1);
}

} // namespace vendrana::pos
