/*
 * Builds and drives the key layout editor: the window with its 27 key buttons, the article list,
 * the search field and the picture buttons, then the painting of one layer of key rows read from
 * the store. Opening creates every control and translates labels, then reads the table size; an
 * empty table first gets its first layer behind a progress window, and layer 0 and the full
 * article list are shown. ShowKeyLayer and BlankKeyLayer keep TillState.TouchKeyPageOffset and
 * TouchKeyCount in step with what the keys show. The progress window functions put back the
 * caller's control target window, so they can run while another window is being filled.
 */
#include "app/pos/key_layout_window.h"

#include "app/base/message_places.h"
#include "app/masterdata/search_dialogs.h"
#include "app/pos/key_layout_store.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "platform/ui/ui.h"

#include <QStringList>

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// Font slot numbers passed to LoadTypeface and SetControlFont.
constexpr int kKeyFont = 27;
constexpr int kArrowFont = 25;

// One picture button of the article block: its control, picture slot, image file under the data
// path and x offset from the block's left edge.
struct PictureKey {
    int control;
    int picture;
    const char* file;
    int dx;
    const char* caption; // shown when the picture cannot be loaded
};

// Offsets 0, 140 and 280 at width 120 leave 20 pixels between buttons.
constexpr PictureKey kPictureKeys[] = {
    {KeyLayoutColourButton, 398, "Image\\3_Color.bmp", 0, "Farbe"},
    {KeyLayoutCaptionButton, 971, "Image\\3_Text.bmp", 140, "Text"},
    {KeyLayoutClose, 399, "Image\\3_Abbrechen.bmp", 280, "Abbrechen"},
};

void CreateKeys(const TouchScale& s)
{
    // Slot 0 is the previous arrow (6300), slots 1..25 the keys 6301..6325 and slot 26 the next
    // arrow (6326), each placed by KeySlotRect and scaled.
    for (int slot = 0; slot <= 26; ++slot) {
        const WindowRect r = KeySlotRect(slot);
        const int control = KeyLayoutPrevious + slot;
        const bool arrow = slot == 0 || slot == 26;
        const QString caption = slot == 0 ? QStringLiteral("<<<") : slot == 26 ? QStringLiteral(">>>") : QString();
        // Only the keys are toggle buttons with several caption lines; the arrows are plain
        // buttons.
        ui::CreateButton(control, s.Px(r.x), s.Px(r.y), s.Px(r.w), s.Px(r.h), caption,
                         arrow ? 0 : ui::ButtonToggle | ui::ButtonMultiLine);
    }
    const QString arial = QStringLiteral("Arial");
    ui::LoadTypeface(kKeyFont, arial, 10, ui::FontBold);
    for (int key = KeyLayoutFirstKey; key <= KeyLayoutLastKey; ++key)
        ui::SetControlFont(key, kKeyFont);
    ui::LoadTypeface(kArrowFont, arial, 20, ui::FontBold);
    ui::SetControlFont(KeyLayoutPrevious, kArrowFont);
    ui::SetControlFont(KeyLayoutNext, kArrowFont);
}

void CreateArticleBlock(const TouchScale& s, int screenHeight)
{
    const int x = s.Px(380);
    // The list is 400 wide and reaches to 245 pixels above the bottom, leaving room for the search
    // field and buttons below it.
    ui::CreateReportList(KeyLayoutArticles, x, 0, 400, s.FromBottom(screenHeight, 245),
                         ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    ui::AddListColumn(KeyLayoutArticles, QStringLiteral("Artikel-Nr."), 100);
    ui::AddListColumn(KeyLayoutArticles, QStringLiteral("Artikelbezeichnung"), 300);
    ui::CreateLabel(KeyLayoutSearchCaption, x, s.FromBottom(screenHeight, 225), 60, 15, QStringLiteral("Suche"));
    ui::SetControlColour(KeyLayoutSearchCaption, ui::ColourBack, Settings.AreaColours[10]);
    ui::CreateTextField(KeyLayoutSearch, x, s.FromBottom(screenHeight, 210), 400, 20, QString());
    const int y = s.FromBottom(screenHeight, 180);
    for (const PictureKey& key : kPictureKeys) {
        // A picture that fails to load gives a plain button with the fallback caption in the same
        // place.
        if (ui::LoadPicture(key.picture, DataPath(QString::fromUtf8(key.file))))
            ui::CreateImageButton(key.control, x + key.dx, y, 120, 30, key.picture);
        else
            ui::CreateButton(key.control, x + key.dx, y, 120, 30, QString::fromUtf8(key.caption));
    }
}

void BindLayoutKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(window, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyF11, CmdPartnerSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyDelete, CmdDeleteKeyAssignment);
}

// Creates the first layer when the table is empty; a failure is reported once.
void CreateFirstLayerIfEmpty()
{
    // The first layer is written even when the progress window cannot be opened; the callback then
    // ignores every step.
    const bool progress = OpenKeyLayerProgressWindow();
    const FirstLayerWrite write = CreateFirstKeyLayer([progress](int step) {
        if (progress)
            MoveKeyLayerProgress(step);
    });
    // Closed before any message is reported, so only the report remains on screen.
    if (progress)
        CloseKeyLayerProgressWindow();
    if (!write.ok) {
        // Kept for the failure report, which goes out with the statement that failed.
        Messages.LastSql = write.sql;
        ReportUpdateFailure(QStringLiteral("Neue Tastenbelegung konnte nicht angelegt werden"), PlaceKeyLayoutFirstLayerInsert, PlaceKeyLayoutFirstLayerInsertWithLanguage,
                            write.error);
    } else if (write.created) {
        // Nothing is logged when `created` is false, i.e. the table had rows by the time the
        // transaction ran.
        LogSuccessfulUpdate(write.sql);
    }
}

} // namespace

bool OpenTouchKeyLayoutWindow()
{
    // Control positions are scaled from the screen height.
    const TouchScale s = TouchScaleFor(UiState.ScreenHeight);
    const WindowRect rect = TillWindowRect(UiState.ScreenWidth, UiState.ScreenHeight);
    if (!ui::CreateNumberedWindow(TouchKeyLayoutWindowNo, rect.x, rect.y, rect.w, rect.h, QStringLiteral("Touch-Kassa"),
                                  ui::ContentWindowStyle, MainWindowNo))
        return false;
    ui::AttachWindowToParent(TouchKeyLayoutWindowNo, MainWindowNo);
    // Recorded as the current child window once it is attached to the main window.
    UiState.CurrentChildWindow = TouchKeyLayoutWindowNo;
    ui::SetWindowBackground(TouchKeyLayoutWindowNo, Settings.AreaColours[10]);
    CreateKeys(s);
    CreateArticleBlock(s, UiState.ScreenHeight);
    // Translated before the keys get their captions: a caption is the
    // user's own text and must not be taken for a label.
    FinishWindow(TouchKeyLayoutWindowNo);

    // Read after the window is finished, so a failure report appears over a complete window.
    const KeyLayersRead layers = ReadKeyLayers();
    if (!layers.ok) {
        // Nothing is known about the table: no rows are written on a guess.
        ReportQueryFailure(PlaceKeyLayoutOpening, layers.error);
        BlankKeyLayer();
    } else {
        // Only a successful read showing zero rows leads to an insert.
        if (layers.count == 0)
            CreateFirstLayerIfEmpty();
        // Key painting goes through the control target, so it is pointed at the editor before
        // layer 0 is shown.
        ui::SetControlTargetWindow(TouchKeyLayoutWindowNo);
        // A failed read was reported at its place and left the keys blank.
        (void)ShowKeyLayer(0, PlaceKeyLayoutOpening);
    }
    // Set again on both paths before the article list is filled.
    ui::SetControlTargetWindow(TouchKeyLayoutWindowNo);
    FillKeyLayoutArticles(QString(), PlaceKeyLayoutArticles);
    BindLayoutKeys(TouchKeyLayoutWindowNo);
    BindNextControlKey();
    ui::SetStatusText(KeyLayoutStatusBar, 1, QStringLiteral("Tastaturbelegung für Touch-Kassa"));
    ui::SetStatusText(KeyLayoutStatusBar, 2, QString());
    return true;
}

void BlankKeyLayer()
{
    for (int key = KeyLayoutFirstKey; key <= KeyLayoutLastKey; ++key)
        PaintLayoutKey(key, QString(), 0, DefaultKeyBackColour());
    TillState.TouchKeyPageOffset = 0;
    TillState.TouchKeyCount = 0;
}

void PaintLayoutKey(int key, const QString& caption, int textColour, int backColour)
{
    ui::SetControlText(key, caption);
    ui::SetButtonColours(key, textColour, backColour);
    // State 0 releases a toggle key left pressed by an earlier selection.
    ui::SetControlState(key, 0);
}

ShownLayer ShowKeyLayer(int offset, int place)
{
    ShownLayer shown;
    const KeyPageRead read = ReadKeyPage(offset);
    if (!read.ok) {
        ReportQueryFailure(place, read.error);
        shown.ok = false;
        BlankKeyLayer();
        return shown;
    }
    // Maps the page's rows to the 25 key slots of the layer at `offset`; an empty slot is painted
    // blank.
    const auto faces = KeyFacesOfPage(read.rows, offset);
    for (int k = 0; k < KeysPerPage; ++k) {
        const auto& face = faces[static_cast<size_t>(k)];
        if (face)
            PaintLayoutKey(KeyLayoutFirstKey + k, face->caption, face->textColour, face->backColour);
        else
            PaintLayoutKey(KeyLayoutFirstKey + k, QString(), 0, DefaultKeyBackColour());
    }
    // Set when any row read holds an article, whether or not its face was painted.
    for (const KeyRow& row : read.rows)
        if (!row.Artikelnummer.isEmpty())
            shown.anyKeyAssigned = true;
    // The till state changes only on a successful read; a failed read has set both to 0 through
    // BlankKeyLayer.
    TillState.TouchKeyPageOffset = offset;
    TillState.TouchKeyCount = read.count;
    shown.ok = true;
    return shown;
}

int FillKeyLayoutArticles(const QString& text, int place)
{
    // Cleared first and refilled as rows stream in, so a failed read leaves the rows listed before
    // the failure.
    ui::ClearListRows(KeyLayoutArticles);
    int count = 0;
    // One two-cell list reused for every row.
    QStringList cells{QString(), QString()};
    const KeyWrite read = StreamLayoutArticles(text, [&](const QString& number, const QString& description) {
        cells[0] = number;
        cells[1] = masterdata::ListCellText(description);
        ui::AddListRow(KeyLayoutArticles, cells);
        ++count;
    });
    if (!read.ok)
        ReportQueryFailure(place, read.error);
    return count;
}

bool OpenKeyLayerProgressWindow(const QString& text)
{
    // Put back on both paths so the caller keeps adding controls to its own window.
    const int previousTarget = ui::ControlTargetWindow();
    if (!ui::CreateNumberedWindow(KeyLayerProgressWindowNo, 443, 262, 353, 121, QStringLiteral("Tastaturbelegung"),
                                  ui::DialogStyle, MainWindowNo)) {
        ui::SetControlTargetWindow(previousTarget);
        return false;
    }
    // The bar runs 0..KeysPerPage, matching the steps 1..25 reported while a layer is inserted.
    ui::CreateProgressBar(KeyLayerProgressBar, 30, 60, 280, 20, 0, KeysPerPage);
    ui::CreateLabel(KeyLayerProgressText, 30, 30, 280, 20, text, ui::LabelCentred);
    FinishWindow(KeyLayerProgressWindowNo);
    ui::SetControlTargetWindow(previousTarget);
    return true;
}

void MoveKeyLayerProgress(int step)
{
    // Does nothing when the window is gone, so the callback may keep firing after it could not be
    // opened.
    if (!ui::WindowExists(KeyLayerProgressWindowNo))
        return;
    // SetControlTargetWindow returns the previous target, which is put back after the bar moves.
    const int previousTarget = ui::SetControlTargetWindow(KeyLayerProgressWindowNo);
    ui::SetControlState(KeyLayerProgressBar, step);
    ui::SetControlTargetWindow(previousTarget);
}

void CloseKeyLayerProgressWindow()
{
    // Checked first, so closing twice or without an open window does nothing.
    if (ui::WindowExists(KeyLayerProgressWindowNo))
        ui::DestroyNumberedWindow(KeyLayerProgressWindowNo);
}

} // namespace vendrana::pos
