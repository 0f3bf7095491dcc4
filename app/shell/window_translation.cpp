// Translation of built windows and menus through the user's language file.
#include "app/base/commands/bands.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana {

namespace {

namespace ui = platform::ui;

// Controls numbered 8000 to 8199 keep their text, but only the label-like kinds check this range,
// so the list and tab titles of such controls are still translated.
bool IsTouchControl(int number)
{
    return number >= 8000 && number <= 8199;
}

// Works by the kind of control. Label-like kinds are translated by their trimmed text, report
// lists by their column titles, and tab panels by their page titles. Any other kind is left
// untouched.
void TranslateControl(const LanguageTable* table, const ui::ControlInfo& control)
{
    const int n = control.number;
    switch (control.kind) {
    case ui::ControlKind::Button:
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::OptionButton:
    case ui::ControlKind::GroupBox:
    case ui::ControlKind::Label: {
        if (IsTouchControl(n))
            return;
        // The text becomes the translation of its trimmed form; a text the
        // file lacks keeps its words but loses its surrounding blanks.
        const QString text = ui::ControlText(n);
        const QString key = platform::Trimmed(text);
        if (key.isEmpty())
            return;
        const QString translated = TranslateWith(table, key);
        if (translated != text)
            ui::SetControlText(n, translated);
        return;
    }
    case ui::ControlKind::ReportList: {
        // Row -1 addresses the header. At most the first 21 columns are looked at, so a wider list
        // keeps its later titles, and empty titles are skipped.
        const int columns = std::min(ui::ListColumnCount(n), 21);
        for (int c = 0; c < columns; ++c) {
            const QString title = ui::ListCellText(n, -1, c);
            if (title.isEmpty())
                continue;
            const QString translated = TranslateWith(table, title);
            if (translated != title)
                ui::SetListCellText(n, -1, c, translated);
        }
        return;
    }
    case ui::ControlKind::TabPanel: {
        const int pages = std::min(ui::TabPageCount(n), 11);
        for (int p = 0; p < pages; ++p) {
            const QString title = ui::TabTitle(n, p);
            // Unlike the list titles, a non-empty tab title is set again even when its translation
            // is the same text.
            if (!title.isEmpty())
                ui::SetTabTitle(n, p, TranslateWith(table, title));
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

// Nothing happens without a language table or an existing menu. At most 21 titles are translated,
// and only commands from FirstTranslatedCommand to LastTranslatedCommand.
void TranslateMenu(int menu)
{
    const LanguageTable* table = CurrentLanguageTable();
    if (!table || !ui::MenuExists(menu))
        return;
    const int titles = std::min(ui::MenuTitleCount(menu), 21);
    for (int i = 0; i < titles; ++i) {
        const QString title = ui::MenuTitleText(menu, i);
        if (!title.isEmpty())
            ui::SetMenuTitleText(menu, i, TranslateWith(table, title));
    }
    for (int command : ui::MenuCommands(menu)) {
        if (command < FirstTranslatedCommand || command > LastTranslatedCommand)
            continue;
        const QString caption = ui::MenuItemText(menu, command);
        // The key is the caption up to its first tab. The new caption is the translation alone, so
        // whatever followed the tab is not kept.
        const QString key = caption.section(QLatin1Char('\t'), 0, 0);
        if (!key.isEmpty())
            ui::SetMenuItemText(menu, command, TranslateWith(table, key));
    }
}

void TranslateWindow(int window)
{
    // The language file is read afresh for every window built: one replaced
    // through the user management takes effect with the next window.
    ResetLanguageCache();
    const LanguageTable* table = CurrentLanguageTable();
    if (!table || !ui::WindowExists(window))
        return;
    // Window 0 brings menu 0 along with its controls.
    if (window == 0)
        TranslateMenu(0);
    ui::ControlTargetScope target(window);
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(window)) {
        // Controls numbered outside 0 to 9999 are never translated here.
        if (control.number < 0 || control.number > 9999)
            continue;
        TranslateControl(table, control);
    }
}

// Unlike TranslateWindow, only the listed control numbers are translated, with no range check and
// no menu. Without a language file it returns before the cache is reset.
void TranslateLaterControls(int window, const QList<int>& controls)
{
    if (!HasLanguageFile())
        return;
    ResetLanguageCache();
    const LanguageTable* table = CurrentLanguageTable();
    if (!table || !ui::WindowExists(window))
        return;
    ui::ControlTargetScope target(window);
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(window))
        if (controls.contains(control.number))
            TranslateControl(table, control);
}

void FinishWindow(int window, int focusControl)
{
    if (HasLanguageFile())
        TranslateWindow(window);
    // A negative focus control leaves the focus where it is.
    if (focusControl >= 0)
        ui::FocusControl(focusControl);
}

// Works only when there is no language file. A negative window means every open window. Controls
// numbered 9700 to 9899 are hidden, for example UserOkCaption 9798 and UserCancelCaption 9799 of
// the user management window.
void HideButtonCaptions(int window)
{
    if (HasLanguageFile())
        return;
    const QList<int> windows = window < 0 ? ui::OpenWindowNumbers() : QList<int>{window};
    for (int w : windows) {
        if (!ui::WindowExists(w))
            continue;
        ui::ControlTargetScope target(w);
        for (const ui::ControlInfo& control : ui::ControlsOfWindow(w))
            if (control.number >= 9700 && control.number <= 9899)
                ui::SetControlHidden(control.number, true);
    }
}

} // namespace vendrana
