/*
 * Turns an article picture name into a file inside the data folder's Anwenderdaten, loads it into
 * picture slot 1, shrinks it into the fit box when it is larger, and sets it on the target
 * control.
 */
#include "app/shell/article_picture.h"

#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace vendrana {

namespace ui = platform::ui;

namespace {
// The picture number of the fitted article picture.
constexpr int kArticlePicture = 1;
} // namespace

QSize FitPictureSize(int width, int height, int boxWidth, int boxHeight)
{
    // No side or box to scale by: the size comes back with negative sides clamped to 0.
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {std::max(width, 0), std::max(height, 0)};
    // Example: 500 x 120 in 250 x 120 gives factor max(2.0, 1.0) = 2.0, so 250 x 60; 200 x 100
    // gives 0.8 and keeps its size.
    const double factor = std::max(static_cast<double>(width) / boxWidth, static_cast<double>(height) / boxHeight);
    if (factor <= 1.0)
        return {width, height};
    const int w = std::max(1, static_cast<int>(std::lround(width / factor)));
    const int h = std::max(1, static_cast<int>(std::lround(height / factor)));
    return {w, h};
}

QString ArticlePicturePath(const QString& name)
{
    // Separators and the dot names are refused, so the joined path stays inside Anwenderdaten.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return DataPath(QStringLiteral("Anwenderdaten/") + name);
}

void ShowArticlePicture(int target, const QString& name)
{
    const QString path = ArticlePicturePath(name);
    if (path.isEmpty() || !ui::LoadPicture(kArticlePicture, path)) {
        ui::SetControlPicture(target, -1);
        return;
    }
    const QSize fitted = FitPictureSize(ui::PictureWidth(kArticlePicture), ui::PictureHeight(kArticlePicture));
    if (fitted.width() != ui::PictureWidth(kArticlePicture) || fitted.height() != ui::PictureHeight(kArticlePicture))
        ui::ScalePicture(kArticlePicture, fitted.width(), fitted.height());
    ui::SetControlPicture(target, kArticlePicture);
}

} // namespace vendrana
