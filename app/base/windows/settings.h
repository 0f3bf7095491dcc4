#pragma once
// The windows of the settings, the database and the InfoCenter's dialogs: one
// line each, X(name, number, fields of WindowRecord by name, in the order
// app/base/window_record.h declares them). A file includes the parts whose
// windows it names, which gives it their numbers only; the registry
// (app/base/window_numbers.h) makes from these lines the list of numbers, the
// control blocks, the commands that open the windows and their close actions,
// for the few files that need them. Two windows that can be open at once share
// no number and no control: the tests in tests/loop check the whole registry
// and print the next free numbers.

namespace vendrana {

#define VENDRANA_WINDOWS_SETTINGS(X)                                                                                   \
    X(ImportProgressWindowNo, 46, .blocks = {{5815, 5817}})                                                            \
    X(ExportProgressWindowNo, 49, .blocks = {{5818, 5819}})                                                            \
    X(CompanyDataWindowNo, 54, .blocks = {{1000, 1099}}, .command = CmdCompanyData,                                    \
      .closes = CloseAction::Cancel)                                                                                   \
    X(FormTextsWindowNo, 64, .blocks = {{1100, 1199}}, .command = CmdFormTexts, .closes = CloseAction::Cancel)         \
    /* the login's numbers: the login closes before the main window opens another */                                 \
    X(UserManagementWindowNo, 68, .blocks = {{1600, 1699}}, .command = CmdUserManagement,                            \
      .closes = CloseAction::Cancel, .sharesBlocksWith = {LoginWindowNo})                                            \
    /* its pages, the print page and the list of document kinds */                                                     \
    X(OptionsWindowNo, 73, .blocks = {{500, 599}, {700, 799}, {7700, 7719}}, .command = CmdOptions,                    \
      .closes = CloseAction::Cancel)                                                                                   \
    X(InfoWindowNo, 86, .blocks = {{1750, 1759}}, .command = CmdAbout, .closes = CloseAction::Cancel)                  \
    /* its fields, and the buttons of saving and running without encryption */                                         \
    X(DataExportWindowNo, 89, .blocks = {{5980, 5989}, {5968, 5968}, {5978, 5978}}, .command = CmdDataExport,          \
      .closes = CloseAction::Cancel)                                                                                   \
    X(DataImportWindowNo, 90, .blocks = {{5990, 5999}, {5969, 5969}, {5979, 5979}}, .command = CmdDataImport,          \
      .closes = CloseAction::Cancel)                                                                                   \
    /* its fields and its OK and cancel */                                                                             \
    X(NoteDialogWindowNo, 102, .blocks = {{2800, 2829}, {2898, 2899}}, .closes = CloseAction::Cancel)                  \
    X(PictureViewerWindowNo, 113, .blocks = {{2580, 2580}}, .closes = CloseAction::Cancel)

#define VENDRANA_WINDOW_CONSTANT(name, number, ...) inline constexpr int name = number;
VENDRANA_WINDOWS_SETTINGS(VENDRANA_WINDOW_CONSTANT)
#undef VENDRANA_WINDOW_CONSTANT

} // namespace vendrana
