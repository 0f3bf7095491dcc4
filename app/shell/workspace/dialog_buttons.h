#pragma once
// The OK / cancel picture buttons of the shell's dialogs.
#include <QString>

namespace vendrana {

// A 120 x 30 picture button at (x, y) with the picture `relativePicture`
// from the data folder (under picture number `picture`) and its caption
// label below it. When the picture cannot be loaded the button shows its
// caption as text, so that the dialog can still be confirmed or left.
void CreateDialogPictureButton(int control, int x, int y, const QString& relativePicture, int captionControl,
                               const QString& caption, int picture);

} // namespace vendrana
