#include "ui/screens/rows_in_slices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/kit/idle_steps.h"

namespace bodro {

namespace {

// A slice's share of a frame: the rows it builds are laid out in the same pass.
constexpr qint64 SLICE_NS = 3'000'000;

int height_at(QWidget* row, int width) {
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

}  // namespace

RowsInSlices::RowsInSlices(QWidget* screen, QVBoxLayout* list)
    : QObject(screen), list_(list), steps_(new IdleSteps(this)) {
    setObjectName(QStringLiteral("RowsInSlices"));
    const QWidget* host = screen->parentWidget();
    if (!host || host->height() <= 0 || host->width() <= 0) {
        filling_ = false;
        return;
    }
    // The list's width in its content; measured a little wide, a row comes out short rather than
    // tall, so that the first screenful is never left with a gap.
    width_ = host->width();
    room_ = host->height();
    if (QWidget* content = list->parentWidget(); content && content->layout()) {
        const QMargins m = content->layout()->contentsMargins();
        width_ -= m.left() + m.right();
        room_ -= content->layout()->totalHeightForWidth(host->width());
    }
    steps_->start_after_first_paint(screen);
}

RowsInSlices::~RowsInSlices() { watch_input(false); }

RowsInSlices* RowsInSlices::waiting_in(const QWidget* screen) {
    if (!screen) return nullptr;
    for (RowsInSlices* rows : screen->findChildren<RowsInSlices*>())
        if (!rows->done()) return rows;
    return nullptr;
}

void RowsInSlices::add(std::function<QWidget*()> build) {
    if (!filling_ || (waiting_.empty() && room_ > 0)) {
        build_now(build);
        return;
    }
    if (waiting_.empty()) {
        steps_->add([this] { slice(); });
        watch_input(true);
    }
    waiting_.push_back(std::move(build));
}

void RowsInSlices::build_now(const std::function<QWidget*()>& build) {
    QWidget* row = build();
    if (!row) return;
    list_->addWidget(row);
    // A row added to a list on screen would show only a pass later: a Tab or a screen reader
    // coming now must find it.
    if (QWidget* owner = list_->parentWidget(); owner && owner->isVisible()) row->show();
    if (filling_) room_ -= height_at(row, width_) + list_->spacing();
}

void RowsInSlices::build_next() {
    // Taken off the queue before it runs: a row's building may end in finish().
    const std::function<QWidget*()> build = std::move(waiting_.front());
    waiting_.pop_front();
    build_now(build);
}

void RowsInSlices::slice() {
    QElapsedTimer clock;
    clock.start();
    while (!waiting_.empty()) {
        build_next();
        if (clock.nsecsElapsed() >= SLICE_NS) break;
    }
    if (waiting_.empty()) finish();
    else steps_->add([this] { slice(); });
}

void RowsInSlices::finish() {
    // A slice still queued finds nothing left.
    while (!waiting_.empty()) build_next();
    filling_ = false;
    watch_input(false);
}

void RowsInSlices::drop() {
    waiting_.clear();
    watch_input(false);
}

void RowsInSlices::watch_input(bool on) {
    if (on == watching_ || !qApp) return;
    watching_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool RowsInSlices::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        finish();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace bodro
