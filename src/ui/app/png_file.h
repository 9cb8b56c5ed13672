#pragma once
#include <QImage>
#include <QString>

namespace bodro {

// Encodes the image as PNG and puts it in place of the file at `path` all or nothing (see
// write_file_atomically); the reason of a failure, or an empty string.
QString write_png(const QString& path, const QImage& image);

}  // namespace bodro
