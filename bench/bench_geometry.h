// The window every benchmark draws in: 720×1280 unless BENCH_WINDOW says another ("393x873", as a
// phone gives, with QT_SCALE_FACTOR=2.75 for its pixel ratio). bench/run measures both.
#pragma once
#include <QByteArray>
#include <QSize>
#include <QtGlobal>

namespace bodro::bench {

inline QSize window_size() {
    const QByteArray spec = qgetenv("BENCH_WINDOW");
    const QList<QByteArray> parts = spec.split('x');
    if (parts.size() == 2) {
        bool w_ok = false, h_ok = false;
        const QSize size(parts[0].toInt(&w_ok), parts[1].toInt(&h_ok));
        if (w_ok && h_ok && size.width() > 0 && size.height() > 0) return size;
    }
    return {720, 1280};
}

}  // namespace bodro::bench
