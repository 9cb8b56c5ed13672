/*
 * Shows a widget's tip through an event filter, either when Qt asks for a tooltip or when a press
 * has been held long enough. Both set_tip forms end in a TipFilter, which asks its callback for
 * the text at a position and hands it to show_tip. A press starts the timer, and a release or too
 * long a move stops it. Once a long press has shown a tip, the moves and the release that follow
 * are kept from the widget.
 */
#include "ui/kit/tips.h"

#include <cmath>

#include <QAbstractButton>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QToolTip>
#include <QTouchEvent>
#include <QWidget>

#include "ui/kit/spoken_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro::kit {

namespace {

// QToolTip's palette and font are program-wide, so they are set at every showing to follow the
// current theme and scale.
void show_tip(QWidget* w, const QPoint& local, const QString& text) {
    QPalette pal = QToolTip::palette();
    pal.setColor(QPalette::ToolTipBase, UiTheme::COL_PANEL);
    pal.setColor(QPalette::ToolTipText, UiTheme::COL_TEXT);
    QToolTip::setPalette(pal);
    QToolTip::setFont(UiTheme::font(15));
    QToolTip::showText(w->mapToGlobal(local), tip_markup(text), w);
}

class TipFilter : public QObject {
public:
    // The widget is the filter's QObject parent, so it owns and deletes it.
    TipFilter(QWidget* w, std::function<QString(const QPoint&)> tip_at)
        : QObject(w), widget_(w), tip_at_(std::move(tip_at)) {
        w->installEventFilter(this);
        hold_.setSingleShot(true);
        hold_.setInterval(LONG_PRESS_MS);
        connect(&hold_, &QTimer::timeout, this, &TipFilter::long_pressed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != widget_) return false;
        switch (e->type()) {
            case QEvent::ToolTip: {
                auto* help = static_cast<QHelpEvent*>(e);
                const QString text = tip_at_(help->pos());
                if (text.isEmpty()) {
                    QToolTip::hideText();
                    e->ignore();
                } else {
                    show_tip(widget_, help->pos(), text);
                    e->accept();
                }
                return true;
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(e);
                if (m->button() == Qt::LeftButton) begin(m->position().toPoint());
                return false;
            }
            case QEvent::TouchBegin: {
                auto* t = static_cast<QTouchEvent*>(e);
                if (!t->points().isEmpty()) begin(t->points().first().position().toPoint());
                return false;
            }
            case QEvent::MouseMove:
                return moved(static_cast<QMouseEvent*>(e)->position().toPoint());
            case QEvent::TouchUpdate: {
                auto* t = static_cast<QTouchEvent*>(e);
                return !t->points().isEmpty() && moved(t->points().first().position().toPoint());
            }
            case QEvent::MouseButtonRelease:
            case QEvent::TouchEnd:
            case QEvent::TouchCancel: {
                hold_.stop();
                // The press showed the tip; letting its end through would also tap what lies under it.
                const bool swallow = shown_;
                shown_ = false;
                if (swallow) e->accept();
                return swallow;
            }
            default:
                return false;
        }
    }

private:
    void begin(const QPoint& pos) {
        press_ = pos;
        shown_ = false;
        hold_.start();
    }

    // While the tip of a long press is up, the finger's wanderings move nothing beneath.
    bool moved(const QPoint& pos) {
        if (hold_.isActive()) {
            const QPoint d = pos - press_;
            // At content scale 1.5 the slop is 18 pixels: a move of (12, 12), about 17 away, keeps
            // the hold, while (15, 12), about 19 away, ends it.
            if (std::hypot(d.x(), d.y()) > UiTheme::pxf(LONG_PRESS_SLOP)) hold_.stop();
        }
        return shown_;
    }

    void long_pressed() {
        const QString text = tip_at_(press_);
        // With no text here shown_ stays false, so the release still reaches the widget as an
        // ordinary tap.
        if (text.isEmpty()) return;
        shown_ = true;
        // The button will not receive the release, so its pressed state is cleared here; setDown
        // emits no click.
        if (auto* button = qobject_cast<QAbstractButton*>(widget_)) button->setDown(false);
        show_tip(widget_, press_, text);
    }

    QWidget* widget_;
    std::function<QString(const QPoint&)> tip_at_;
    QTimer hold_;
    QPoint press_;
    bool shown_ = false;
};

}  // namespace

void set_tip(QWidget* w, const QString& text) {
    // Heard without hovering: the tip is the control's description.
    if (w) w->setAccessibleDescription(spoken(text));
    // A null widget is passed on too: the other overload returns before making a filter.
    set_tip(w, [text](const QPoint&) { return text; });
}

void set_tip(QWidget* w, std::function<QString(const QPoint&)> tip_at) {
    if (!w) return;
    new TipFilter(w, std::move(tip_at));
}

// Escaping comes before the line breaks are replaced; the other way round, the br tags would show
// as text.
QString tip_markup(const QString& text) {
    // Rich text makes the tooltip wrap long lines instead of running off a narrow window.
    return QStringLiteral("<qt>") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
           QStringLiteral("</qt>");
}

}  // namespace bodro::kit
