// bodropolis-icon: draws the application icon.
//
//   bodropolis-icon OUT.png [SIZE]      write the icon (256 px unless told)
//   bodropolis-icon --check ICON.png    the committed icon is 256 px and looks like a fresh drawing
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "ui/app/app_icon.h"
#include "ui/app/png_file.h"

namespace {

// Mean difference per channel, 0..255. Another Qt may antialias an edge a little differently, so
// the check allows a small difference instead of demanding the same bytes.
double mean_difference(const QImage& a, const QImage& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(pa[x]) - qRed(pb[x])) + std::abs(qGreen(pa[x]) - qGreen(pb[x])) +
                   std::abs(qBlue(pa[x]) - qBlue(pb[x])) + std::abs(qAlpha(pa[x]) - qAlpha(pb[x]));
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QStringLiteral("--check")) {
        QImage committed(QString::fromLocal8Bit(argv[2]));
        if (committed.isNull()) {
            std::fprintf(stderr, "[icon] cannot read %s\n", argv[2]);
            return 1;
        }
        // PNG keeps straight alpha: compare in that form.
        committed = committed.convertToFormat(QImage::Format_ARGB32);
        if (committed.size() != QSize(256, 256) ||
            mean_difference(committed, bodro::paint_icon(256).convertToFormat(QImage::Format_ARGB32)) > 1.0) {
            std::fprintf(stderr, "[icon] %s is not the current drawing; run bodropolis-icon %s\n", argv[2], argv[2]);
            return 1;
        }
        std::printf("[icon] OK\n");
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bodropolis-icon OUT.png [SIZE]\n       bodropolis-icon --check ICON.png\n");
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "[icon] size must be 16..4096\n");
        return 2;
    }
    if (const QString error = bodro::write_png(QString::fromLocal8Bit(argv[1]), bodro::paint_icon(size));
        !error.isEmpty()) {
        std::fprintf(stderr, "[icon] cannot write %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
