/*
 * Runs the caption and colour dialogs of the key layout editor, each as a modal loop over its own
 * window. OpenKeyDialog creates the window owned by the window in front. The dialog then adds its
 * own controls, and FinishKeyDialog adds the preview title, a preview button drawn with the key's
 * caption and colours, OK and Cancel, and finishes the window. Each loop keeps its working values
 * in locals and copies them into the result only on OK. Afterwards the window is destroyed if it
 * still exists, and nullopt is returned at once when the window cannot be created.
 */
#include "app/pos/key_layout_dialogs.h"

#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// Font slot loaded with bold Arial 10 and set on the preview of either dialog.
constexpr int kPreviewFont = 27;
constexpr int kCaptionDialogStyle = ui::DialogStyle;
// The colour dialog stands where it is placed, it is not centred.
constexpr int kColourDialogStyle = ui::PlacedDialogStyle;

// The dialog belongs to the window in front when it opens (the editor).
int OwnerWindow()
{
    // A negative number means no window is in front; the main window owns the dialog then.
    const int front = ui::ForegroundWindowNumber();
    return front >= 0 ? front : MainWindowNo;
}

// Unlike the cash windows' buttons, these get no caption label; only a picture that fails to load
// shows the caption as button text.
void PictureButton(int control, int picture, const char* file, int x, int y, const char* caption)
{
    if (ui::LoadPicture(picture, DataPath(QString::fromUtf8(file))))
        ui::CreateImageButton(control, x, y, 120, 30, picture);
    else
        ui::CreateButton(control, x, y, 120, 30, QString::fromUtf8(caption));
}

void CreatePreview(int control, const KeyLook& key)
{
    // Both previews share this size and place, 120 by 70 pixels, and wrap a long caption over
    // several lines.
    ui::CreateButton(control, 90, 80, 120, 70, QString(), ui::ButtonMultiLine);
    ui::LoadTypeface(kPreviewFont, QStringLiteral("Arial"), 10, ui::FontBold);
    ui::SetControlFont(control, kPreviewFont);
    ui::SetControlText(control, key.caption);
    // The text colour comes first and the background second, the same order as in the colour
    // dialog's redraw.
    ui::SetButtonColours(control, key.textColour, key.backColour);
}

// Both dialogs are one frame: the window, then what the dialog asks for,
// then the key's preview under its title and OK and Cancel below it.
bool OpenKeyDialog(int window, int style)
{
    return ui::CreateNumberedWindow(window, 264, 176, 290, 220, QStringLiteral("Tastaturbeschriftung"), style,
                                    OwnerWindow());
}

// The control and picture numbers of one dialog's foot. previewTitleY differs by dialog, 60 for
// the caption dialog and 65 for the colour dialog.
struct KeyDialogFoot {
    int previewTitle, previewTitleY, preview;
    int ok, okPicture, cancel, cancelPicture;
};

void FinishKeyDialog(int window, const KeyDialogFoot& f, const KeyLook& key)
{
    ui::CreateLabel(f.previewTitle, 20, f.previewTitleY, 250, 20, QStringLiteral("Vorschau"), ui::LabelCentred);
    CreatePreview(f.preview, key);
    PictureButton(f.ok, f.okPicture, "Image\\3_OK.bmp", 20, 170, "OK");
    PictureButton(f.cancel, f.cancelPicture, "Image\\3_Abbrechen.bmp", 150, 170, "Abbrechen");
    FinishWindow(window);
}

bool IsClose(const ui::Event& event)
{
    return event.kind == ui::EventCloseWindow;
}

void Close(int window)
{
    // A window that no longer exists is skipped, so closing after the loop is harmless in every
    // way the loop ends.
    if (ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
}

} // namespace

std::optional<QString> RunKeyCaptionDialog(const KeyLook& key)
{
    const int window = KeyCaptionWindowNo;
    if (!OpenKeyDialog(window, kCaptionDialogStyle))
        return std::nullopt;
    ui::CreateLabel(KeyCaptionTitle, 20, 10, 200, 20, QStringLiteral("Tastaturbeschriftung"));
    ui::CreateTextField(KeyCaptionField, 20, 30, 250, 20, key.caption);
    FinishKeyDialog(window, {KeyCaptionPreviewTitle, 60, KeyCaptionPreview, KeyCaptionOk, 368, KeyCaptionCancel, 369},
                    key);
    ui::FocusControl(KeyCaptionField);
    std::optional<QString> confirmed;
    ui::RunModal(window, [&](const ui::Event& event) {
        // Each text change copies the field's whole text into the preview; the result is still
        // taken only on OK.
        if (ui::IsControlAction(event, KeyCaptionField, ui::ActionTextChanged)) {
            ui::SetControlText(KeyCaptionPreview, ui::ControlText(KeyCaptionField));
            return ui::ModalStep::Continue;
        }
        // The close box counts as cancel and leaves confirmed empty.
        if (ui::IsClickOn(event, KeyCaptionCancel) || IsClose(event))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, KeyCaptionOk)) {
            confirmed = ui::ControlText(KeyCaptionField);
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    Close(window);
    return confirmed;
}

std::optional<KeyColours> RunKeyColourDialog(const KeyLook& key)
{
    const int window = KeyColourWindowNo;
    if (!OpenKeyDialog(window, kColourDialogStyle))
        return std::nullopt;
    ui::CreateButton(KeyColourBackButton, 20, 20, 120, 30, QStringLiteral("Hintergrund-Farbe"));
    ui::CreateButton(KeyColourTextButton, 150, 20, 120, 30, QStringLiteral("Schriftfarbe"));
    FinishKeyDialog(window, {KeyColourPreviewTitle, 65, KeyColourPreview, KeyColourOk, 378, KeyColourCancel, 379}, key);
    // The working colours start from the key's own; KeyColours lists text before back.
    KeyColours colours{key.textColour, key.backColour};
    std::optional<KeyColours> confirmed;
    // A cancelled colour choice answers nothing: the colour stays as it was.
    auto pick = [&](int& colour) {
        if (const std::optional<int> chosen = ui::AskColour(colour))
            colour = *chosen;
        ui::SetButtonColours(KeyColourPreview, colours.text, colours.back);
    };
    ui::RunModal(window, [&](const ui::Event& event) {
        if (ui::IsClickOn(event, KeyColourBackButton)) {
            pick(colours.back);
            return ui::ModalStep::Continue;
        }
        if (ui::IsClickOn(event, KeyColourTextButton)) {
            pick(colours.text);
            return ui::ModalStep::Continue;
        }
        if (ui::IsClickOn(event, KeyColourCancel) || IsClose(event))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, KeyColourOk)) {
            confirmed = colours;
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    Close(window);
    return confirmed;
}

} // namespace vendrana::pos
