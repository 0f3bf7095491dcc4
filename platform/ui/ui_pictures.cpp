// Numbered pictures.
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "platform/ui/picture_files.h"
#include "platform/os/files.h"
#include "platform/os/text_files.h"

#include <QDir>
#include <QFileInfo>
#include <QBuffer>
#include <QImageReader>

namespace platform::ui {

namespace {

// Holds one image per picture number; an unknown number reads as width and height 0 and a null
// image.
std::map<int, QImage>& Pictures()
{
    static std::map<int, QImage> pictures;
    return pictures;
}

} // namespace

QString ResolveFileNameCaseInsensitive(const QString& file)
{
    return os::ExistingPathIgnoringCase(file);
}

QByteArray PictureFileBytes(const QString& path)
{
    // A read that yields no value gives an empty array, which ReadPictureFile takes as no picture.
    return platform::os::ReadFileBytes(path, kPictureFileLimit).value_or(QByteArray());
}

QImage ReadPictureFile(const QString& path)
{
    QByteArray bytes = PictureFileBytes(path);
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader sees only a buffer with no file name, so the format is judged from the bytes.
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

bool LoadPicture(int picture, const QString& file)
{
    // The old picture is erased first, so a failed load leaves the number with no picture rather
    // than the old one.
    Pictures().erase(picture);
    QString path = ResolveFileNameCaseInsensitive(file);
    if (path.isEmpty())
        return false;
    QImage image = ReadPictureFile(path);
    if (image.isNull())
        return false;
    Pictures()[picture] = image;
    return true;
}

bool CreatePictureFromImage(int picture, const QImage& image)
{
    if (image.isNull())
        return false;
    Pictures()[picture] = image;
    return true;
}

bool PictureExists(int picture) { return Pictures().count(picture) > 0; }

int PictureWidth(int picture)
{
    auto it = Pictures().find(picture);
    return it != Pictures().end() ? it->second.width() : 0;
}

int PictureHeight(int picture)
{
    auto it = Pictures().find(picture);
    return it != Pictures().end() ? it->second.height() : 0;
}

bool ScalePicture(int picture, int width, int height)
{
    auto it = Pictures().find(picture);
    // Zero or negative sizes are refused and leave the picture unchanged.
    if (it == Pictures().end() || width <= 0 || height <= 0)
        return false;
    // Stretches the picture to exactly width by height, ignoring its aspect: a 200x100 picture
    // scaled to 50x50 comes out square.
    it->second = it->second.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return true;
}

bool CopyPicture(int from, int to)
{
    auto it = Pictures().find(from);
    if (it == Pictures().end())
        return false;
    // Copying to the same number leaves it as it was; any picture already at `to` is replaced.
    QImage copy = it->second;
    Pictures()[to] = copy;
    return true;
}

void FreePicture(int picture) { Pictures().erase(picture); }

QImage PictureImage(int picture)
{
    auto it = Pictures().find(picture);
    return it != Pictures().end() ? it->second : QImage();
}

QPixmap NativePictureHandle(int picture)
{
    auto it = Pictures().find(picture);
    // The pixmap is converted on each call; an unknown number gives a null pixmap.
    return it != Pictures().end() ? QPixmap::fromImage(it->second) : QPixmap();
}

} // namespace platform::ui

namespace platform::ui::detail {

QPixmap PicturePixmap(int picture) { return NativePictureHandle(picture); }

void ResetPictures() { Pictures().clear(); }

} // namespace platform::ui::detail
