#pragma once
// Button pictures for window tests. Header only: the media folders are named
// by the test program's build (VENDRANA_BINARY_DIR, VENDRANA_SOURCE_DIR).
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <initializer_list>

namespace testsupport {

// Writes the pictures `names` into `<dataFolder>Image/`: the real pictures
// of the installation media when they are built (so that window pictures
// taken in tests show what a user sees), else plain 120 x 30 ones. A
// picture that is there already is kept.
inline void WriteButtonPictures(const QString& dataFolder, std::initializer_list<const char*> names)
{
    QDir().mkpath(dataFolder + QStringLiteral("Image"));
    for (const char* name : names) {
        const QString file = QString::fromLatin1(name);
        const QString target = dataFolder + QStringLiteral("Image/") + file;
        for (const QString& media : {QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/"),
                                     QStringLiteral(VENDRANA_SOURCE_DIR "/build/dist/Image/")})
            if (!QFile::exists(target) && QFile::exists(media + file))
                QFile::copy(media + file, target);
        if (!QFile::exists(target)) {
            QImage image(120, 30, QImage::Format_RGB32);
            image.fill(QColor(200, 200, 190));
            image.save(target, "BMP");
        }
    }
}

} // namespace testsupport
