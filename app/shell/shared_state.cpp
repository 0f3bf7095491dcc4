/*
 * Builds program and data file paths from the start-up folders, keeps the tab-order table, and
 * reads rights and print options out of the process-wide records. ResetSharedState returns every
 * record to its default-constructed state.
 */
#include "app/shell/shared_state.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace vendrana {

namespace {

QString ToFileSystemPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString EnsureTrailingSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString ProgramPath(const QString& relative)
{
    const QString folder = EnsureTrailingSlash(ToFileSystemPath(AppEnvironment.ProgramFolder));
    return folder + ToFileSystemPath(relative);
}

QString DataPath(const QString& relative)
{
    const QString folder = EnsureTrailingSlash(ToFileSystemPath(AppEnvironment.DataFolder));
    // A relative data folder such as "data/" gives ProgramPath("data/vendbase1.db"). An empty one
    // gives ProgramPath of the bare name.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return ProgramPath(folder + ToFileSystemPath(relative));
    return folder + ToFileSystemPath(relative);
}

void ResetTabOrder()
{
    // 101 entries hold slots 1..100 beside the unused slot 0.
    UiState.TabOrder.assign(101, 0);
}

void SetTabOrderSlot(int slot, int control)
{
    // A negative slot is ignored. A slot past the end grows the table: slot 150 on 101 entries
    // gives 151 entries, with the new ones set to 0.
    if (slot < 0)
        return;
    if (static_cast<std::size_t>(slot) >= UiState.TabOrder.size())
        UiState.TabOrder.resize(static_cast<std::size_t>(slot) + 1, 0);
    UiState.TabOrder[static_cast<std::size_t>(slot)] = control;
}

bool HasRight(UserRight right)
{
    // UserRight::None passes without looking at Session.Rights.
    return right == UserRight::None || Session.Rights[static_cast<std::size_t>(right)] == 1;
}

bool PrintOptionSet(PrintOption option)
{
    return Settings.PrintOptions[static_cast<std::size_t>(option)] != 0;
}

void ResetSharedState()
{
    AppEnvironment = {};
    UiState = {};
    Messages = {};
    Session = {};
    Settings = {};
    DocLabels = {};
    CompanyData = {};
    OpenDocument = {};
    OpenDocumentHead = {};
    InfoCenterSelection = {};
    TillState = {};
}

} // namespace vendrana
