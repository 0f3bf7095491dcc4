// Numbered pictures on both printing roads, and the programs' end routine.
#include "platform/print/runtime.h"

#include "platform/db/database.h"
#include "platform/os/text_files.h"
#include "platform/print/print.h"
#include "platform/ui/ui_pictures.h"
#include "platform/ui/ui_windows.h"

namespace platform::print {

namespace {
// Draws the numbered picture with `draw`; a number without a picture draws nothing.
template <typename Draw>
void WithPicture(int picture, Draw draw)
{
    const QImage image = ui::PictureImage(picture);
    if (!image.isNull())
        draw(image);
}
} // namespace

void DrawPicture(int picture, int x, int y)
{
    WithPicture(picture, [&](const QImage& image) { DrawPicture(image, x, y); });
}

void DrawPicture(int picture, int x, int y, int width, int height)
{
    WithPicture(picture, [&](const QImage& image) { DrawPicture(image, x, y, width, height); });
}

void NamedPrinterPicture(int picture, double x, double y)
{
    WithPicture(picture, [&](const QImage& image) { NamedPrinterPicture(image, x, y); });
}

void NamedPrinterPicture(int picture, double x, double y, double width, double height)
{
    WithPicture(picture, [&](const QImage& image) { NamedPrinterPicture(image, x, y, width, height); });
}

void ShutDownRuntime()
{
    if (NamedPrinterOpen())
        CloseNamedPrinter();
    if (PrinterCanvas() != 0) {
        EndDrawing();
        // The program is ending: a job left running is handed on as far as it
        // got, and there is no window left to report a failure in.
        (void)EndPrintJob();
    }
    FreeTypefaces();
    ui::ShutDownUi();
    os::CloseAllFiles();
    for (int db = 0; db < 64; ++db)
        if (db::IsDatabaseOpen(db))
            db::CloseDatabase(db);
}

} // namespace platform::print
