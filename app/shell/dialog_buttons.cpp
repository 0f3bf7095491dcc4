/*
 * Builds the 120 x 30 picture buttons, with caption labels, that windows share, and colours lists
 * of controls. The OK and cancel helpers only fix the picture file and the caption before calling
 * CreateDialogPictureButton.
 */
#include "app/shell/dialog_buttons.h"

#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

void CreateDialogPictureButton(int control, int x, int y, const QString& relativePicture, int captionControl,
                               const QString& caption, int picture)
{
    // The picture path goes through DataPath. If the load fails, a text button takes the same
    // place, and the caption label is made in either case.
    if (ui::LoadPicture(picture, DataPath(relativePicture)))
        ui::CreateImageButton(control, x, y, 120, 30, picture);
    else
        ui::CreateButton(control, x, y, 120, 30, caption);
    // The label sits right below the button, 15 high; for a button at y 280 it starts at y 310.
    ui::CreateLabel(captionControl, x, y + 30, 120, 15, caption, ui::LabelCentred);
}

void CreateOkPictureButton(int control, int x, int y, int captionControl, int picture)
{
    CreateDialogPictureButton(control, x, y, QStringLiteral("Image\\3_OK.bmp"), captionControl, QStringLiteral("OK"),
                              picture);
}

void CreateCancelPictureButton(int control, int x, int y, int captionControl, int picture)
{
    CreateDialogPictureButton(control, x, y, QStringLiteral("Image\\3_Abbrechen.bmp"), captionControl,
                              QStringLiteral("Abbrechen"), picture);
}

void ColourControls(const std::vector<int>& controls, int colour)
{
    for (int control : controls)
        ui::SetControlColour(control, ui::ColourBack, colour);
}

} // namespace vendrana
