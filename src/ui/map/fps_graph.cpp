#include "ui/map/fps_graph.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "ui/app/frame_loop.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

FpsGraph::FpsGraph(FrameLoop* loop, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!loop) return;
    connect(loop, &FrameLoop::frame, this, [this, loop](double elapsed) { sample(elapsed, loop->fps()); });
    loop->request(this, SAMPLE_INTERVAL);
}

void FpsGraph::sample(double elapsed, double fps) {
    timer_ += elapsed;
    if (timer_ < SAMPLE_INTERVAL) return;
    timer_ = 0.0;
    samples_.push_back(fps);
    while (samples_.size() > static_cast<std::size_t>(MAX_SAMPLES)) samples_.pop_front();
    update();
}

QString FpsGraph::label_text() const {
    if (samples_.empty()) return {};
    return QStringLiteral("FPS %1").arg(static_cast<long long>(samples_.back()));
}

QColor FpsGraph::color_for(double fps) {
    if (fps >= 55.0) return QColor::fromRgbF(0.4f, 1.0f, 0.4f);
    if (fps >= 30.0) return QColor::fromRgbF(1.0f, 0.6f, 0.2f);
    return QColor::fromRgbF(1.0f, 0.25f, 0.25f);
}

void FpsGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double s = UiTheme::content_scale();
    p.scale(s, s);
    const double w = width() / s;
    const double h = height() / s;
    p.fillRect(QRectF(0, 0, w, h), QColor::fromRgbF(0.f, 0.f, 0.f, 0.55f));
    if (samples_.empty()) return;

    const double current = samples_.back();
    QFont f = UiTheme::font(13);
    f.setPixelSize(13);  // the painter is already scaled
    p.setFont(f);
    p.setPen(color_for(current));
    p.drawText(QRectF(6, 2, w - 6, 18), Qt::AlignLeft | Qt::AlignTop, label_text());

    const double g = h - 24.0;
    const double pitch = (w - 8.0) / MAX_SAMPLES;
    const double bar_w = std::max(pitch - 1.0, 1.0);
    int i = 0;
    for (const double v : samples_) {
        const double b = std::clamp(v / 60.0, 0.0, 1.0) * g;
        if (b > 0.0) p.fillRect(QRectF(4.0 + i * pitch, h - 6.0 - b, bar_w, b), color_for(v));
        ++i;
    }
}

}  // namespace bodro
