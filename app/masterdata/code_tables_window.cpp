/*
 * Builds a code-table window from its CodeTableDesign, fills its key list from the store and gives
 * the window's handlers helpers to move text between the fields and a key with its values.
 * OpenCodeTableWindow creates the controls through CreateContentWindow, colours the captions,
 * starts in the idle state, binds Escape, End and Delete, and then fills the list with
 * ReadCodeTableKeys. Every helper walks the value fields in the design's order.
 */
#include "app/masterdata/code_tables_window.h"

#include "app/masterdata/code_tables_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
constexpr int kLeft = 20;

// The design's value count as an int, so loops can compare it with the int indices that ValueField
// and ValueLabel take.
int ValueCount(const CodeTableDesign& d)
{
    return static_cast<int>(d.values.size());
}

void CreateControls(const CodeTableDesign& d)
{
    const int sh = UiState.ScreenHeight;
    ui::CreateLabel(d.KeyLabel(), kLeft, 10, 300, 15, QString::fromUtf8(d.keyCaption));
    ui::CreateTextField(d.KeyField(), kLeft, 27, 300, 20, QString());
    // The value fields in one row under the key, each under its caption.
    int x = kLeft;
    for (int i = 0; i < ValueCount(d); ++i) {
        const CodeTableValueField& field = d.values[static_cast<size_t>(i)];
        // A caption is never narrower than 90, and the next column starts 10 past it. Example:
        // widths 60 and 150 put the fields at x 20 and 120, and the next one at 280.
        const int captionWidth = std::max(field.width, 90);
        ui::CreateLabel(d.ValueLabel(i), x, 55, captionWidth, 15, QString::fromUtf8(field.caption));
        ui::CreateTextField(d.ValueField(i), x, 72, field.width, 20, QString());
        x += captionWidth + 10;
    }
    // The height follows the screen but never drops below 40; a screen height of 768 gives 458.
    ui::CreateListBox(d.List(), kLeft, 100, 300, std::max(40, sh - 310));

    CreateOkPictureButton(d.Ok(), 40, sh - 190, d.okCaption);
    // The idle OK sits on the real OK's place and stays disabled; SetCodeTableEditing hides one of
    // the two.
    ui::CreateButton(d.IdleOk(), 40, sh - 190, 120, 30, QStringLiteral("OK"));
    ui::SetControlDisabled(d.IdleOk(), true);
    CreateCancelPictureButton(d.Cancel(), 180, sh - 190, d.cancelCaption);
}

void FillList(const CodeTableDesign& d)
{
    const CodeTableKeys keys = ReadCodeTableKeys(d);
    if (!keys.ok) {
        // On a failed read the failure is reported at the design's place and the list stays empty.
        ReportQueryFailure(d.listReadPlace, keys.error);
        return;
    }
    for (const QString& key : keys.keys)
        ui::AddListBoxEntry(d.List(), key);
}
} // namespace

void SetCodeTableEditing(const CodeTableDesign& d, bool editing)
{
    ui::SetControlDisabled(d.Ok(), !editing);
    ui::SetControlHidden(d.Ok(), !editing);
    ui::SetControlHidden(d.IdleOk(), editing);
    ui::SetControlDisabled(d.IdleOk(), true);
}

void ClearCodeTableFields(const CodeTableDesign& d)
{
    ui::SetControlText(d.KeyField(), QString());
    for (int i = 0; i < ValueCount(d); ++i)
        ui::SetControlText(d.ValueField(i), QString());
}

void ShowCodeTableRow(const CodeTableDesign& d, const QString& key, const QStringList& values)
{
    ui::SetControlText(d.KeyField(), key);
    for (int i = 0; i < ValueCount(d); ++i)
        ui::SetControlText(d.ValueField(i), i < values.size() ? values.at(i) : QString());
}

QStringList TypedCodeTableValues(const CodeTableDesign& d)
{
    QStringList values;
    for (int i = 0; i < ValueCount(d); ++i)
        values << ui::ControlText(d.ValueField(i));
    return values;
}

void OpenCodeTableWindow(const CodeTableDesign& d)
{
    ResetTabOrder(); // these windows have no tab order
    const QString title = QString::fromUtf8(d.title);
    if (CreateContentWindow(d.window, title, MasterDataColour(), [&d] { CreateControls(d); })) {
        std::vector<int> labels{d.KeyLabel()};
        for (int i = 0; i < ValueCount(d); ++i)
            labels.push_back(d.ValueLabel(i));
        ColourControls(labels, MasterDataColour());

        ui::FocusControl(d.KeyField());
        SetCodeTableEditing(d, false);

        ui::AddKeyboardShortcut(d.window, ui::KeyEscape, CmdCloseWindowKey);
        ui::AddKeyboardShortcut(d.window, ui::KeyEnd, CmdQuitKey);
        ui::AddKeyboardShortcut(d.window, ui::KeyDelete, CmdDeleteRow);
        FinishWindow(d.window);
        BindNextControlKey(); // no tab order: the next control by number
    }
    ShowWindowStatus(title);
    // The list is filled whenever the window exists at this point, whether or not the setup above
    // ran.
    if (ui::WindowExists(d.window))
        FillList(d);
}

} // namespace vendrana::masterdata
