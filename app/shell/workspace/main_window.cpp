/*
 * Builds the program's main window. WorkingSizeFor and LayoutFactor set the working size and scale
 * factors in UiState, then the menu data from menu_model is filtered by the session's rights and
 * added to the menu bar, and a three-part status bar is attached. Which commands may run is a
 * predicate kept in a function-local std::function. RefreshMenuAvailability and
 * ShowDocLabelsInMenu go over the live menu later and do nothing while it does not exist.
 */
#include "app/shell/workspace/main_window.h"

#include "app/base/windows/shell.h"

#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/menu_model.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
// Empty until SetCommandAvailability; while it is empty, RefreshMenuAvailability enables every
// item.
std::function<bool(int)>& Availability()
{
    static std::function<bool(int)> available;
    return available;
}

QString ItemText(const workspace::MenuItem& item)
{
    // A tab separates caption and key label, e.g. caption "X" with shortcut "F1" gives "X\tF1".
    return item.shortcut.isEmpty() ? item.caption : item.caption + QLatin1Char('\t') + item.shortcut;
}

void AddItems(const QVector<workspace::MenuItem>& items)
{
    // Recurses into submenus, which are tested first because an item with a submenu also has
    // command 0.
    for (const workspace::MenuItem& item : items) {
        if (!item.submenu.isEmpty()) {
            ui::OpenSubMenu(item.caption);
            AddItems(item.submenu);
            ui::CloseSubMenu();
        } else if (item.isSeparator()) {
            ui::MenuSeparator();
        } else {
            ui::MenuItem(item.command, ItemText(item));
        }
    }
}

workspace::RightFlags SessionRights()
{
    // Indexes 1..8 are filled and index 0 stays false; a right counts only when the stored value
    // is exactly 1.
    workspace::RightFlags rights{};
    for (int i = 1; i <= 8; ++i)
        rights[static_cast<size_t>(i)] = Session.Rights[static_cast<size_t>(i)] == 1;
    return rights;
}

QStringList KindLabels()
{
    QStringList labels;
    // Labels 1..8 go to list positions 0..7, which menu_model's Label reads back as
    // labels.at(index - 1).
    for (int i = 1; i <= 8; ++i)
        labels << DocLabels.DocLabel[static_cast<size_t>(i)];
    return labels;
}
} // namespace

WorkingSize WorkingSizeFor(const QString& mode, int monitorWidth, int monitorHeight, int currentWidth,
                           int currentHeight)
{
    // Exact text match; an unknown mode keeps the current size.
    if (mode == QStringLiteral("Vollbild"))
        return {monitorWidth, monitorHeight, true};
    if (mode == QStringLiteral("800 x 600"))
        return {800, 600, false};
    if (mode == QStringLiteral("1024 x 768"))
        return {1024, 768, false};
    if (mode == QStringLiteral("1280 x 1024"))
        return {1280, 1024, false};
    return {currentWidth, currentHeight, false};
}

double LayoutFactor(int size, int base)
{
    const double factor = static_cast<double>(size) / static_cast<double>(base);
    // Capped at 1.0, so layouts only shrink, e.g. 600 / 768 gives 0.78, while 1024 / 768 gives
    // 1.0.
    return factor > 1.0 ? 1.0 : factor;
}

void OpenMainWindow()
{
    const WorkingSize size = WorkingSizeFor(Settings.WindowMode, ui::ScreenWidth(), ui::ScreenHeight(),
                                            UiState.ScreenWidth, UiState.ScreenHeight);
    UiState.ScreenWidth = size.width;
    UiState.ScreenHeight = size.height;
    UiState.ScaleX = LayoutFactor(size.width, 1024);
    UiState.ScaleY = LayoutFactor(size.height, 768);

    int styles = ui::MainWindowStyle;
    if (size.maximised)
        styles |= ui::WindowMaximized;
    // The window is 10 pixels narrower and 70 pixels shorter than the working size.
    ui::CreateNumberedWindow(MainWindowNo, 0, 0, size.width - 10, size.height - 70, ProductName, styles);

    ui::CreateMenuBar(MainMenuNo, MainWindowNo);
    const auto menu = workspace::MenuForRights(workspace::FullMenu(KindLabels()), SessionRights());
    for (const workspace::MenuTitle& title : menu) {
        ui::MenuTitle(title.caption);
        AddItems(title.items);
    }
    // Runs after the items exist, since it reads the menu's commands.
    RefreshMenuAvailability();
    FinishWindow(MainWindowNo);

    // The bar is split into 3/6, 1/6 and 2/6, e.g. width 1024 gives a sixth of 170 and parts 510,
    // 170 and 340.
    const int sixth = size.width / 6;
    ui::AttachStatusBar(MainStatusBar, MainWindowNo, {sixth * 3, sixth, sixth * 2});
    ui::SetStatusText(MainStatusBar, 0, ProductName + QLatin1Char(' ') + AppEnvironment.VersionText);
    ui::SetStatusText(MainStatusBar, 1, QString());
    ui::SetStatusText(MainStatusBar, 2, QString());
}

void CloseChildWindow()
{
    const int window = UiState.CurrentChildWindow;
    // Window 0 and the main window are never destroyed, nor a window that no longer exists.
    if (window != 0 && window != MainWindowNo && ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
}

void SelectEditText(int control, int start, int end)
{
    ui::SelectEditText(control, start, end);
}

void SetCommandAvailability(std::function<bool(int)> available)
{
    Availability() = std::move(available);
}

void ShowDocLabelsInMenu()
{
    if (!ui::MenuExists(MainMenuNo))
        return;
    const QStringList labels = KindLabels();
    for (int command : ui::MenuCommands(MainMenuNo))
        if (const auto item = workspace::KindLabelItem(command, labels))
            ui::SetMenuItemText(MainMenuNo, command, ItemText(*item));
}

void RefreshMenuAvailability()
{
    if (!ui::MenuExists(MainMenuNo))
        return;
    const auto& available = Availability();
    for (int command : ui::MenuCommands(MainMenuNo))
        ui::DisableMenuItem(MainMenuNo, command, available && !available(command));
}

} // namespace vendrana
