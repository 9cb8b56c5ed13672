/*
 * Encodes into memory first, so a picture that fails to encode returns before the file at the path
 * is touched.
 */
#include "ui/app/png_file.h"

#include <QBuffer>

#include "services/file_io.h"

namespace bodro {

QString write_png(const QString& path, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return QStringLiteral("the picture could not be encoded as PNG");
    return write_file_atomically(path, bytes);
}

}  // namespace bodro
