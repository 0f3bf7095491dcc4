#pragma once
// The picture buttons and label colours that the windows of every module
// build alike.
#include <QString>
#include <vector>

namespace vendrana {

// The picture numbers of the OK and cancel buttons of the content windows
// and of most dialogs; a dialog that is open together with such a window
// loads its pictures under numbers of its own.
inline constexpr int OkPicture = 98;
inline constexpr int CancelPicture = 99;

// A 120 x 30 picture button at (x, y) with the picture `relativePicture`
// from the data folder (under picture number `picture`) and its caption
// label below it. When the picture cannot be loaded the button shows its
// caption as text, so that the dialog can still be confirmed or left.
void CreateDialogPictureButton(int control, int x, int y, const QString& relativePicture, int captionControl,
                               const QString& caption, int picture);

// The OK button (Image\3_OK.bmp, "OK") and the cancel button
// (Image\3_Abbrechen.bmp, "Abbrechen") of a window, built as above.
void CreateOkPictureButton(int control, int x, int y, int captionControl, int picture = OkPicture);
void CreateCancelPictureButton(int control, int x, int y, int captionControl, int picture = CancelPicture);

// Sets the background of each control to `colour`.
void ColourControls(const std::vector<int>& controls, int colour);

} // namespace vendrana
