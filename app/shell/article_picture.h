#pragma once
// The article picture as every module shows it: from the data folder's
// "Anwenderdaten", fitted into a box of 250 x 120 (the article window, the
// document windows, the till's position panel).
#include <QSize>
#include <QString>

namespace vendrana {

// The box an article picture is fitted into.
inline constexpr int PictureFitWidth = 250;
inline constexpr int PictureFitHeight = 120;

// The size at which a picture of `width` x `height` is shown in a box of
// `boxWidth` x `boxHeight`: shrunk by the larger of the two ratios, each side
// rounded to the nearest pixel; a picture that fits keeps its size (never
// enlarged). A side never shrinks below 1 pixel.
QSize FitPictureSize(int width, int height, int boxWidth = PictureFitWidth, int boxHeight = PictureFitHeight);

// The file of an article picture name: data folder + "Anwenderdaten/" + name;
// empty for a name that is not a plain file name (it never leaves the folder).
QString ArticlePicturePath(const QString& name);

// Shows the article picture `name` in image control `target`, fitted into
// 250 x 120; clears it when there is no name, no file or no readable picture.
void ShowArticlePicture(int target, const QString& name);

} // namespace vendrana
