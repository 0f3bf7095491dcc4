/*
 * Shows the current article's picture in a tool window exactly the picture's size, and destroys
 * that window on request. The picture is loaded into its slot first, because the window's size
 * comes from the loaded picture.
 */
#include "app/masterdata/picture_viewer.h"

#include "app/masterdata/article_window.h"
#include "app/masterdata/current_records.h"
#include "app/shell/article_picture.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "platform/ui/ui.h"

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// The article picture at its own size.
constexpr int kViewerPicture = 10;
} // namespace

bool OpenPictureViewerWindow()
{
    const QString path = ArticlePicturePath(CurrentArticle.Artikelbild);
    // An empty path or a failed load stops here, before any window exists.
    if (path.isEmpty() || !ui::LoadPicture(kViewerPicture, path))
        return false;
    const int w = ui::PictureWidth(kViewerPicture);
    const int h = ui::PictureHeight(kViewerPicture);
    // A picture with a zero or negative size opens no window either.
    if (w <= 0 || h <= 0)
        return false;
    if (!ui::CreateNumberedWindow(PictureViewerWindowNo, 0, 0, w, h, QStringLiteral("Vendrana Bildanzeige"),
                                  ui::FixedDialogStyle | ui::WindowToolStyle | ui::WindowModeless,
                                  MainWindowNo))
        return false;
    ui::CreateImageBox(PictureViewerImage, 0, 0, w, h, kViewerPicture);
    return true;
}

void ClosePictureViewerWindow()
{
    if (ui::WindowExists(PictureViewerWindowNo))
        ui::DestroyNumberedWindow(PictureViewerWindowNo);
}

} // namespace vendrana::masterdata
