// Handlers of the form texts window (window 64): choosing a form type loads
// its texts, the editors keep their lines short, OK stores both texts and
// "Abbrechen" discards them.
#include "app/base/commands/settings.h"
#include "app/base/windows/settings.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/form_texts_window.h"

namespace vendrana::loop {

using namespace formtexts;

namespace {
void CloseFormTexts()
{
    CloseWindowAndShowInfoCenter(FormTextsWindowNo);
}

void SaveAndClose()
{
    // A failed update keeps the window open, so that the typed texts are
    // not lost.
    if (SaveFormTexts())
        CloseFormTexts();
}
} // namespace

void InstallFormTextHandlers()
{
    RegisterWindowRoutes(HandlerGroup::SettingsWindows, FormTextsWindowNo,
                         {OnClick(FormTextsOk, SaveAndClose), OnClick(FormTextsCancel, CloseFormTexts),
                          OnAnyAction(FormTypeCombo, ShowChosenFormTexts),
                          OnAnyAction(HeadEditor, [] { WrapEditorText(HeadEditor); }),
                          OnAnyAction(FootEditor, [] { WrapEditorText(FootEditor); })});
    RegisterCloseAction(FormTextsWindowNo, CloseFormTexts);
    RegisterCommandAction(CmdFormTexts, [] { OpenFormTextsWindow(); });
}

} // namespace vendrana::loop
