#include <QLabel>
#include <QPointer>

#include "ui/kit/kit_private.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {
QColor gold() { return UiTheme::COL_GOLD; }
QColor good() { return UiTheme::COL_GOOD; }
}  // namespace

const ScreenToastStyle ScreenToastStyle::MAP{18, &gold, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::MACHINE_CARD{16, &gold, 120, 1.5, 0.5};
const ScreenToastStyle ScreenToastStyle::RESEARCH{16, &gold, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::SERVICES{18, &gold, 140, 1.4, 0.5};
const ScreenToastStyle ScreenToastStyle::SETTINGS{18, &good, 120, 1.2, 0.4};

void screen_toast(QWidget* root, const ScreenToastStyle& style, const QString& text) {
    if (!root) return;
    QLabel* label = UiTheme::mk_label(text, style.font_size, style.color ? style.color() : UiTheme::COL_GOLD);
    label->setObjectName(QStringLiteral("ScreenToast"));
    label->setParent(root);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPointer<QWidget> p(root);
    const int top = style.top_offset;
    kit::follow_parent(label, [label, p, top] {
        if (!p) return;
        const int w = std::max(1, p->width());
        label->setGeometry(0, UiTheme::px(top), w, kit::height_for(label, w));
    });
    label->show();
    label->raise();
    kit::fade_and_remove(label, style.hold_seconds, style.fade_seconds);
}

}  // namespace bodro
