/*
 * Builds the credits panel over its parent and removes itself once dismissed. The constructor
 * fills the panel, places it and shows the overlay, so creating the object is enough to open it.
 * The button and a tap on the backdrop meet in close_dialog(), which hides the overlay, emits
 * closed() and then schedules the deletion. A resize runs place_panel() again to keep the panel
 * centred.
 */
#include "ui/screens/credits_dialog.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/escape_action.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {
constexpr double BACKDROP_ALPHA = 0.70;
constexpr double MAX_PANEL_WIDTH = 520.0;
constexpr double NARROW_FRACTION = 0.85;
}  // namespace

const QString CreditsDialog::STUDIO_NAME = QStringLiteral("Студия «Медная турка»");
// A name from the game's own city, not a real product's.
const QString CreditsDialog::ASSISTANT_NAME = QStringLiteral("Бодрик");

CreditsDialog::CreditsDialog(QWidget* parent) : DimOverlay(parent, BACKDROP_ALPHA) {
    panel_ = kit::panel(UiTheme::COL_PANEL, 16);
    panel_->setParent(this);
    QVBoxLayout* body = panel_->body();
    body->setSpacing(UiTheme::px(8));

    auto centred = [](QLabel* label) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    };
    body->addWidget(centred(kit::label("Авторы", 26, UiTheme::COL_ACCENT)));
    body->addSpacing(UiTheme::px(6));
    body->addWidget(centred(kit::label(STUDIO_NAME, 18)));
    body->addWidget(centred(kit::muted("идея, геймдизайн, продюсирование", 14)));

    auto* line = new QFrame();
    // Should px(1) come to 0 at a small scale, the line still keeps one pixel and stays visible.
    line->setFixedHeight(std::max(1, UiTheme::px(1)));
    // Without this a plain child frame would not paint the Window colour set below.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, UiTheme::COL_BORDER);
    line->setPalette(pal);
    body->addSpacing(UiTheme::px(6));
    body->addWidget(line);
    body->addSpacing(UiTheme::px(6));

    body->addWidget(centred(kit::label(QStringLiteral("ИИ-ассистент (%1)").arg(ASSISTANT_NAME), 18,
                                              UiTheme::COL_INFO)));
    body->addWidget(centred(kit::muted("архитектура, код, баланс и вёрстка", 14)));
    body->addSpacing(UiTheme::px(10));

    close_ = kit::button("Закрыть", 48);
    connect(close_, &KitButton::clicked, this, &CreditsDialog::close_dialog);
    kit::on_escape(this, close_);
    body->addWidget(close_);

    place_panel();
    raise();
    show();
}

void CreditsDialog::close_dialog() {
    // The object lives on until the event loop deletes it, so a second call can still arrive; the
    // flag keeps closed() to one emission.
    if (closing_) return;
    closing_ = true;
    hide();
    emit closed();
    // Called from the button's own handler: delete only once it has returned.
    deleteLater();
}

void CreditsDialog::resizeEvent(QResizeEvent* event) {
    DimOverlay::resizeEvent(event);
    place_panel();
}

void CreditsDialog::place_panel() {
    // With px leaving 520 unchanged, a width of 1000 gives min(520, 850) = 520, and a width of 400
    // gives 340 with a margin of 30 on each side.
    const int w = std::min(UiTheme::px(MAX_PANEL_WIDTH), static_cast<int>(width() * NARROW_FRACTION));
    panel_->setFixedWidth(std::max(w, 1));
    // Wrapped labels make the height depend on the width; sizeHint() serves when there is no such
    // height.
    const int h = panel_->heightForWidth(w) > 0 ? panel_->heightForWidth(w) : panel_->sizeHint().height();
    panel_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace bodro
