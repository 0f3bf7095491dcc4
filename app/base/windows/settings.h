#pragma once
// The window numbers of the settings, the database and the InfoCenter's
// dialogs: one line each,
// X(name, number). A file includes the parts whose windows it names; the
// whole registry (app/base/window_numbers.h) is for the few that need every
// number. Two windows that can be open at once must not share a number: the
// tests in tests/loop check the whole registry and print the next free one.

namespace vendrana {

#define VENDRANA_WINDOWS_SETTINGS(X) \
    X(ImportProgressWindowNo, 46) \
    X(ExportProgressWindowNo, 49) \
    X(CompanyDataWindowNo, 54)    \
    X(FormTextsWindowNo, 64)      \
    X(UserManagementWindowNo, 68) \
    X(OptionsWindowNo, 73)        \
    X(InfoWindowNo, 86)           \
    X(DataExportWindowNo, 89)     \
    X(DataImportWindowNo, 90)     \
    X(NoteDialogWindowNo, 102)    \
    X(PictureViewerWindowNo, 113)

#define VENDRANA_WINDOW_CONSTANT(name, number) inline constexpr int name = number;
VENDRANA_WINDOWS_SETTINGS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
