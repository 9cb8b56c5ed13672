#include "ui/screens/intro_splash.h"

#include <algorithm>

#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {
// The timeline, in seconds from the start.
constexpr double CUP_FADE = 0.25;
constexpr double CUP_GROW = 0.55;
constexpr double CUP_START_SCALE = 0.3;
constexpr double BAR_START = 0.55;
constexpr double BAR_TIME = 1.05;
constexpr double FADE_START = 1.75;
constexpr double FADE_TIME = 0.5;
constexpr double STEAM_DELAY = 0.1;
constexpr double STEAM_FADE_IN = 0.35;
constexpr double STEAM_PEAK = 0.5;
constexpr double STEAM_RISE_TIME = 0.95;
constexpr double STEAM_FADE_OUT = 0.55;
constexpr double STEAM_RISE = 30.0;

// Logical sizes of the picture.
constexpr double BAR_WIDTH = 220.0;
constexpr double BAR_HEIGHT = 8.0;
constexpr double BAR_FILL_MAX = BAR_WIDTH - 2.0;
constexpr double STEAM_GAP = 34.0;
constexpr double STEAM_AREA = 56.0;
constexpr int STEAM_FONT = 30;
constexpr int CUP_FONT = 120;
constexpr double CUP_AREA = 150.0;
constexpr int TITLE_FONT = 42;
constexpr double TITLE_AREA = 60.0;
constexpr double GAP = 14.0;
// The cup glyph sits low in its box; the steam comes down to meet it.
constexpr double STEAM_TO_CUP = -24.0;

double progress(double t, double start, double length) { return std::clamp((t - start) / length, 0.0, 1.0); }

QFont logical_font(int size, bool bold = false) {
    QFont font = UiTheme::font(size, bold);
    font.setPixelSize(size);  // the painter is already scaled to logical pixels
    return font;
}
}  // namespace

IntroSplash::Frame IntroSplash::frame_at(double t) {
    Frame f{};
    f.cup_opacity = progress(t, 0.0, CUP_FADE);
    const QEasingCurve elastic(QEasingCurve::OutElastic);
    f.cup_scale = CUP_START_SCALE + (1.0 - CUP_START_SCALE) * elastic.valueForProgress(progress(t, 0.0, CUP_GROW));
    f.bar_fill = BAR_FILL_MAX * progress(t, BAR_START, BAR_TIME);

    const double steam_out = STEAM_DELAY + STEAM_FADE_IN;
    if (t < steam_out)
        f.steam_opacity = STEAM_PEAK * progress(t, STEAM_DELAY, STEAM_FADE_IN);
    else
        f.steam_opacity = STEAM_PEAK * (1.0 - progress(t, steam_out, STEAM_FADE_OUT));
    f.steam_rise = STEAM_RISE * progress(t, steam_out, STEAM_RISE_TIME);

    f.opacity = 1.0 - progress(t, FADE_START, FADE_TIME);
    return f;
}

IntroSplash::IntroSplash(QWidget* parent) : QWidget(parent), timeline_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Until it fades it covers every pixel: what lies beneath (the menu's background, the banner
    // strip, the window's fill) is not painted for nothing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    timeline_->setStartValue(0.0);
    timeline_->setEndValue(DURATION);
    timeline_->setDuration(static_cast<int>(DURATION * 1000));
    connect(timeline_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { set_time(v.toDouble()); });
    connect(timeline_, &QVariantAnimation::finished, this, &IntroSplash::end);
    // A key meant for the window skips the splash before anything beneath sees it.
    qApp->installEventFilter(this);
    raise();
    show();
    timeline_->start();
}

void IntroSplash::end() {
    if (ended_) return;
    ended_ = true;
    qApp->removeEventFilter(this);
    hide();
    emit finished();
    deleteLater();
}

void IntroSplash::skip() {
    if (ended_) return;
    timeline_->stop();
    if (!fading_) start_fading();
    end();
}

void IntroSplash::freeze_at(double t) {
    timeline_->stop();
    set_time(t);
}

void IntroSplash::set_time(double t) {
    t_ = t;
    update();
    if (!fading_ && t >= FADE_START) start_fading();
}

void IntroSplash::start_fading() {
    fading_ = true;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    emit fade_started();
}

bool IntroSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (event->type() == QEvent::KeyPress && !ended_) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == window()) {
            event->accept();
            skip();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool IntroSplash::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
            // A tap skips the splash; it reaches nothing beneath.
            event->accept();
            skip();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            event->accept();  // nothing under the splash may react
            return true;
        default:
            return QWidget::event(event);
    }
}

void IntroSplash::paintEvent(QPaintEvent*) {
    const Frame f = frame_at(t_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(f.opacity);
    p.fillRect(rect(), UiTheme::COL_BG);

    const double s = UiTheme::content_scale() > 0 ? UiTheme::content_scale() : 1.0;
    p.scale(s, s);
    const double w = width() / s;
    const double h = height() / s;
    const double cx = w / 2.0;
    const double total = STEAM_AREA + STEAM_TO_CUP + CUP_AREA + GAP + TITLE_AREA + GAP + BAR_HEIGHT;
    double y = (h - total) / 2.0;

    // Steam over the cup. A part at opacity 0 is not drawn at all, so the first frame loads
    // neither its font nor the emoji face.
    if (f.steam_opacity > 0.0) {
        p.save();
        p.setOpacity(f.opacity * f.steam_opacity);
        p.setFont(logical_font(STEAM_FONT, true));
        p.setPen(UiTheme::COL_TEXT_DIM);
        for (int i = -1; i <= 1; ++i) {
            const QRectF box(cx + i * STEAM_GAP - STEAM_GAP / 2.0, y - f.steam_rise, STEAM_GAP, STEAM_AREA);
            p.drawText(box, Qt::AlignCenter, QStringLiteral("~"));
        }
        p.restore();
    }
    y += STEAM_AREA + STEAM_TO_CUP;

    // The cup, scaled about its centre.
    if (f.cup_opacity > 0.0) {
        p.save();
        p.setOpacity(f.opacity * f.cup_opacity);
        p.translate(cx, y + CUP_AREA / 2.0);
        p.scale(f.cup_scale, f.cup_scale);
        p.setFont(logical_font(CUP_FONT));
        p.setPen(UiTheme::COL_ACCENT);
        p.drawText(QRectF(-CUP_AREA, -CUP_AREA / 2.0, 2 * CUP_AREA, CUP_AREA), Qt::AlignCenter, QStringLiteral("☕"));
        p.restore();
    }
    y += CUP_AREA + GAP;

    p.setFont(logical_font(TITLE_FONT, true));
    p.setPen(UiTheme::COL_TEXT);
    p.drawText(QRectF(0, y, w, TITLE_AREA), Qt::AlignCenter, QStringLiteral("Бодрополис"));
    y += TITLE_AREA + GAP;

    // The bar: a grey track and an accent fill inset by 1 px.
    const double track = UiTheme::dark ? 0.35 : 0.82;
    const QRectF bar(cx - BAR_WIDTH / 2.0, y, BAR_WIDTH, BAR_HEIGHT);
    p.fillRect(bar, QColor::fromRgbF(track, track, track));
    if (f.bar_fill > 0.0) p.fillRect(QRectF(bar.left() + 1, bar.top() + 1, f.bar_fill, BAR_HEIGHT - 2), UiTheme::COL_ACCENT);
}

}  // namespace bodro
