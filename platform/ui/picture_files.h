#pragma once
// Reading picture files safely.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform::ui {

// The bytes of a picture file, read as every other file the programs read:
// only a regular file (or a link to one) of at most kPictureFileLimit bytes,
// never waiting on a FIFO or device; empty when it is none of that. Decode
// them with a QImageReader on a QBuffer (ReadPictureFile does both).
inline constexpr qint64 kPictureFileLimit = 64 * 1024 * 1024;
QByteArray PictureFileBytes(const QString& path);
// The decoded picture of such a file; a null image when it cannot be read.
QImage ReadPictureFile(const QString& path);

} // namespace platform::ui
