/*
 * Builds the pieces shared by the till and the touch document entry; positions are given in design
 * pixels and pass through TouchScale::Px. A picture key falls back to a multi-line button with its
 * caption when its picture file does not load. Key columns and rows run one loop that moves each
 * key by its height or its width. The pad and the 27-slot grid create buttons at fixed control
 * numbers, which SetTouchFonts and ColourTouchControls later address by the same numbers. The
 * document helpers reset the open document's records, and FinishTouchWindow holds the last steps
 * of opening.
 */
#include "app/pos/touch_window_parts.h"

#include "app/pos/till_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::pos {

namespace ui = platform::ui;

void CreateTouchPictureKey(const TouchScale& scale, const TouchPictureKey& key)
{
    // The rectangle is scaled once here, and the picture is compared with the scaled size, not the
    // design size.
    const int x = scale.Px(key.x), y = scale.Px(key.y), w = scale.Px(key.w), h = scale.Px(key.h);
    if (ui::LoadPicture(key.picture, DataPath(QString::fromUtf8(key.file)))) {
        // The picture is the key's face: one picture serves keys of 105 x 70 in the till and
        // 110 x 60 in the touch entry, so a picture larger than its key takes the key's size
        // instead of being cut off.
        if (ui::PictureWidth(key.picture) > w || ui::PictureHeight(key.picture) > h)
            ui::ScalePicture(key.picture, std::max(1, w), std::max(1, h));
        ui::CreateImageButton(key.control, x, y, w, h, key.picture);
    } else {
        // Without its picture the key shows its caption, and ButtonMultiLine lets a long caption
        // wrap.
        ui::CreateButton(key.control, x, y, w, h, QString::fromUtf8(key.caption), ui::ButtonMultiLine);
    }
}

namespace {
void CreateTouchKeyLine(const TouchScale& scale, int x, int y, int w, int h, int dx, int dy,
                        std::initializer_list<TouchKeyFace> keys)
{
    // Every key gets the shared size at the current position, then dx and dy move on. For example,
    // a row of width 110 starting at x 20 places keys at 20, 130 and 240.
    for (const TouchKeyFace& key : keys) {
        CreateTouchPictureKey(scale, {key.control, key.picture, key.file, x, y, w, h, key.caption});
        x += dx;
        y += dy;
    }
}
} // namespace

void CreateTouchKeyColumn(const TouchScale& scale, int x, int y, int w, int h, std::initializer_list<TouchKeyFace> keys)
{
    // Column: dx is 0 and dy is h, so the keys stack downwards without gaps.
    CreateTouchKeyLine(scale, x, y, w, h, 0, h, keys);
}

void CreateTouchKeyRow(const TouchScale& scale, int x, int y, int w, int h, std::initializer_list<TouchKeyFace> keys)
{
    // Row: dx is w and dy is 0, so the keys stand side by side.
    CreateTouchKeyLine(scale, x, y, w, h, w, 0, keys);
}

void CreateTouchPad(const TouchScale& scale, int x, int y, int key)
{
    const auto P = [&scale](int design) { return scale.Px(design); };
    // Digit d goes to column (d-1) % 3 and row 2 - (d-1) / 3. So 7 lands at column 0, row 0; 5 at
    // column 1, row 1; and 1 at column 0, row 2.
    for (int d = 1; d <= 9; ++d) {
        const int column = (d - 1) % 3;
        const int row = 2 - (d - 1) / 3; // 7 8 9 on top
        // The scale is applied to the whole design coordinate x + key * column, so each edge is
        // rounded once. Digit d's control number is TouchDigit0 + d.
        ui::CreateButton(TouchDigit0 + d, P(x + key * column), P(y + key * row), P(key), P(key), QString::number(d));
    }
    // "0" and "00" fill row 3 under the digits; "00" starts at the second column and is two keys
    // wide.
    ui::CreateButton(TouchDigit0, P(x), P(y + 3 * key), P(key), P(key), QStringLiteral("0"));
    ui::CreateButton(TouchDigit00, P(x + key), P(y + 3 * key), P(2 * key), P(key), QStringLiteral("00"));
}

void CreateTouchKeyGrid(const std::function<WindowRect(int slot)>& slotRect)
{
    // Slot 0 becomes TouchPreviousPage and slot 26 TouchNextPage; slot s in 1..25 becomes
    // TouchFirstKey + s - 1, so slot 25 is TouchFirstKey + 24. The rectangles already come in
    // window pixels, so nothing is scaled here.
    for (int slot = 0; slot <= 26; ++slot) {
        const WindowRect r = slotRect(slot);
        const bool paging = slot == 0 || slot == 26;
        const int control = slot == 0 ? TouchPreviousPage : slot == 26 ? TouchNextPage : TouchFirstKey + slot - 1;
        ui::CreateButton(control, r.x, r.y, r.w, r.h,
                         slot == 0 ? QStringLiteral("<<<") : slot == 26 ? QStringLiteral(">>>") : QString(),
                         paging ? 0 : ui::ButtonMultiLine);
    }
}

bool CreateTouchWindow(int window, const WindowRect& rect, const QString& title)
{
    // On failure, CurrentChildWindow and the background are left untouched.
    if (!ui::CreateNumberedWindow(window, rect.x, rect.y, rect.w, rect.h, title, ui::ContentWindowStyle, MainWindowNo))
        return false;
    ui::AttachWindowToParent(window, MainWindowNo);
    UiState.CurrentChildWindow = window;
    ui::SetWindowBackground(window, Settings.AreaColours[10]);
    return true;
}

void SetTouchFonts(const TouchScale& scale, int padPoints, std::initializer_list<int> smallKeys)
{
    const QString arial = QStringLiteral("Arial");
    // Each font is loaded under its number first and then given to its controls by number: the
    // article keys TouchFirstKey..TouchLastKey, the pad TouchDigit0..TouchDigit00, and the paging
    // keys with the entry line at 25 design points.
    ui::LoadTypeface(TouchFontKeys, arial, scale.Px(10), ui::FontBold);
    for (int k = TouchFirstKey; k <= TouchLastKey; ++k)
        ui::SetControlFont(k, TouchFontKeys);
    ui::LoadTypeface(TouchFontPad, arial, scale.Px(padPoints), ui::FontBold);
    ui::LoadTypeface(TouchFontEntry, arial, scale.Px(25), ui::FontBold);
    ui::LoadTypeface(TouchFontSmallKey, arial, scale.Px(10), ui::FontBold);
    for (int c = TouchDigit0; c <= TouchDigit00; ++c)
        ui::SetControlFont(c, TouchFontPad);
    // The casts give the braced list the single element type int, which the range-for needs in
    // order to deduce it.
    for (int c : {static_cast<int>(TouchPreviousPage), static_cast<int>(TouchNextPage), static_cast<int>(TouchEntryLine)})
        ui::SetControlFont(c, TouchFontEntry);
    // An empty `smallKeys` list leaves every function key with its default font.
    for (int c : smallKeys)
        ui::SetControlFont(c, TouchFontSmallKey);
}

void ColourTouchControls(int base, std::initializer_list<DocControlOffset> values)
{
    // Only existing label controls between the number caption and the position-net caption are
    // coloured, so gaps and fields in that range are skipped.
    const int touch = Settings.AreaColours[10];
    for (int c = base + DocCaptionNumber; c <= base + DocCaptionPositionNet; ++c)
        if (ui::ControlExists(c) && ui::ControlKindOf(c) == ui::ControlKind::Label)
            ui::SetControlColour(c, ui::ColourBack, touch);
    for (DocControlOffset o : values)
        ui::SetControlColour(base + o, ui::ColourBack, touch);
    // These three controls take both colours at once, unlike the background-only calls above.
    for (int c : {static_cast<int>(TouchCustomerCaption), base + DocFieldPartnerNo, static_cast<int>(TouchPrintAddress)})
        ui::SetControlColours(c, 0, 0xFFFFFF);
}

void BindTouchTypingKeys(int window, bool bound, int deleteCommand)
{
    // One lambda does both directions, so binding and lifting cover exactly the same keys.
    const auto bind = [window, bound](int key, int command) {
        if (bound)
            ui::AddKeyboardShortcut(window, key, command);
        else
            ui::RemoveKeyboardShortcut(window, key);
    };
    bind(ui::KeyDelete, deleteCommand);
    bind(ui::KeyReturn, CmdTouchEnter);
    // Each digit is bound twice, to separate command ranges. For example, digit 3 maps Key0 + 3 to
    // CmdTouchDigitFirst + 3 and KeyPad0 + 3 to CmdTouchPadDigitFirst + 3.
    for (int d = 0; d <= 9; ++d) {
        bind(ui::Key0 + d, CmdTouchDigitFirst + d);
        bind(ui::KeyPad0 + d, CmdTouchPadDigitFirst + d);
    }
    bind(ui::KeyBack, CmdTouchBackspace);
}

void BindTouchSearchKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(window, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyF11, CmdPartnerSearchKey);
    // Shift+Delete is formed by adding the modifier to the key code.
    ui::AddKeyboardShortcut(window, ui::KeyShift + ui::KeyDelete, CmdShiftDelete);
}

void StartNewTouchDocument(OpenDocumentRecord& document, TillStateRecord& till, int base)
{
    // Later handlers compute control numbers from CurrentDocBase. The staff field at base +
    // DocFieldStaff must already exist when this runs.
    document.EditExistingDoc = false;
    document.CurrentDocBase = base;
    document.CurrentDocumentNumber.clear();
    document.CurrentPositionNumber = 0;
    till.PendingPositionPrefix.clear();
    ui::SetControlText(base + DocFieldStaff, Session.UserName);
}

void FinishTouchWindow(int window, int statusBar, const QString& title)
{
    // The title goes into part 1 of the status bar and part 2 is emptied. The focus is set last,
    // after the window is finished.
    FinishWindow(window);
    ui::SetStatusText(statusBar, 1, title);
    ui::SetStatusText(statusBar, 2, QString());
    ui::FocusControl(TouchFocusHolder);
}

} // namespace vendrana::pos
