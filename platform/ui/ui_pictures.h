#pragma once
// Numbered pictures (process-wide): BMP, ICO, JPEG, PNG, TIFF. Loading under
// a number replaces what it held; controls showing a picture keep their own
// copy.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace platform::ui {

// Loads a picture file. "\" in the path is read as "/"; when the exact file
// is missing, a file of that name in any letter case in the same folder (and
// folders along the path) is taken. Returns false (and leaves the number
// empty) when the file is missing or unreadable.
bool LoadPicture(int picture, const QString& file);
// Puts an image under a number (for pictures made by the program).
bool CreatePictureFromImage(int picture, const QImage& image);
bool PictureExists(int picture);
int PictureWidth(int picture);  // 0 when none
int PictureHeight(int picture);
// Resizes with smoothing (width and height in pixels, > 0).
bool ScalePicture(int picture, int width, int height);
bool CopyPicture(int from, int to);
void FreePicture(int picture);
QImage PictureImage(int picture);          // null image when none
QPixmap NativePictureHandle(int picture);  // null pixmap when none

// The existing file for `file` with the rules of LoadPicture (backslashes,
// case-insensitive names); empty when none.
QString ResolveFileNameCaseInsensitive(const QString& file);

// Decoders are always available; these exist for the program's start-up.
inline void EnableJpegDecoding() {}
inline void EnablePngDecoding() {}
inline void EnableTiffDecoding() {}

} // namespace platform::ui
