#include "ui/screens/onboarding.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "services/game_state.h"
#include "ui/kit/escape_action.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/overlay_focus.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {
constexpr double BACKDROP_ALPHA = 0.92;
constexpr double MAX_PANEL_WIDTH = 520.0;
constexpr double NARROW_FRACTION = 0.86;
}  // namespace

const std::vector<Onboarding::Card>& Onboarding::cards() {
    static const std::vector<Card> list = {
        {"☕", "Добро пожаловать!",
         "Это «Бодрополис». Постройте сеть кофейных автоматов и станьте лидером города."},
        {"📍", "Покупайте точки",
         "Нажимайте на серые «＋» на карте города, чтобы поставить автомат. Чем оживлённее место, тем больше выручка."},
        {"💰", "Собирайте выручку",
         "Деньги копятся сами. Заберите их кнопкой «Собрать выручку» внизу экрана."},
        {"🔧", "Следите за автоматами",
         "Запасы кончаются, автоматы ломаются. Пополняйте и чините их в карточке точки."},
        {"🔬", "Исследуйте",
         "В древе технологий открываются новые напитки, автопополнение и авторемонт."},
        {"🏆", "Растите",
         "Выполняйте задания, обгоняйте конкурентов и сделайте свою сеть первой в городе."},
    };
    return list;
}

Onboarding::Onboarding(QWidget* parent, GameState& game) : DimOverlay(parent, BACKDROP_ALPHA), game_(game) {
    UiTheme::make(game_);

    panel_ = kit::panel(UiTheme::COL_PANEL, 16);
    panel_->setParent(this);
    QVBoxLayout* body = panel_->body();
    body->setSpacing(UiTheme::px(10));

    icon_ = kit::label({}, 64, UiTheme::COL_ACCENT);
    title_ = kit::title({}, 26);
    body_ = kit::label({}, 16);
    step_ = kit::muted({}, 13);
    for (QLabel* label : {icon_, title_, body_, step_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        body->addWidget(label);
    }
    icon_->setWordWrap(false);

    back_ = kit::button_secondary("Назад", 48);
    skip_ = kit::button_secondary("Пропустить", 48);
    next_ = kit::button("Далее", 48);
    start_ = kit::button("Начать", 48);
    // The way on ("Далее", then "Начать") has a row of its own, centred, so repeated taps find it in
    // one place on every card; the other two share a row below, and a hidden one gives up its room
    // so that those shown stay centred.
    const auto centred_row = [](std::initializer_list<KitButton*> buttons) {
        auto* row = new QHBoxLayout();
        row->setSpacing(UiTheme::px(8));
        row->addStretch(1);
        for (KitButton* button : buttons) {
            button->setMinimumWidth(UiTheme::px(96));
            row->addWidget(button);
        }
        row->addStretch(1);
        return row;
    };
    // The panel is as tall as its tallest card; a shorter card leaves the room above the buttons.
    body->addStretch(1);
    body->addSpacing(UiTheme::px(6));
    body->addLayout(centred_row({next_, start_}));
    body->addLayout(centred_row({back_, skip_}));

    connect(back_, &KitButton::clicked, this, &Onboarding::back);
    connect(next_, &KitButton::clicked, this, &Onboarding::next);
    connect(skip_, &KitButton::clicked, this, &Onboarding::finish);
    connect(start_, &KitButton::clicked, this, &Onboarding::finish);

    kit::set_accessible_role(this, QAccessible::Dialog);
    setAccessibleName(QStringLiteral("Обучение"));
    // It holds the keyboard as it holds the taps: Escape skips it.
    kit::on_escape(this, [this] { finish(); });
    show_card(0);
    raise();
    show();
    kit::hold_focus(this, next_);
}

void Onboarding::show_card(int index) {
    const int count = static_cast<int>(cards().size());
    index_ = std::clamp(index, 0, count - 1);
    const Card& card = cards()[static_cast<size_t>(index_)];
    icon_->setText(card.icon);
    title_->setText(card.title);
    body_->setText(card.body);
    step_->setText(QStringLiteral("Шаг %1 из %2").arg(index_ + 1).arg(count));

    const bool first = index_ == 0;
    const bool last = index_ == count - 1;
    QWidget* focused = QApplication::focusWidget();
    back_->setVisible(!first);
    skip_->setVisible(!last);
    next_->setVisible(!last);
    start_->setVisible(last);
    // The button that had the keyboard may have gone: its place goes to the way on.
    if (focused && isAncestorOf(focused) && !focused->isVisible()) (last ? start_ : next_)->setFocus();
    // Not yet sized: the resize that comes with showing places the panel, at the width it will have.
    if (!testAttribute(Qt::WA_PendingResizeEvent)) place_panel();
}

void Onboarding::next() {
    if (index_ + 1 < static_cast<int>(cards().size())) show_card(index_ + 1);
}

void Onboarding::back() {
    if (index_ > 0) show_card(index_ - 1);
}

void Onboarding::finish() {
    if (finished_) return;
    finished_ = true;
    game_.onboarding_done = true;
    game_.save_meta();
    hide();
    emit finished();
    deleteLater();
}

void Onboarding::resizeEvent(QResizeEvent* event) {
    DimOverlay::resizeEvent(event);
    place_panel();
}

int Onboarding::panel_height(int w) const {
    if (panel_->layout()) panel_->layout()->activate();
    const int hfw = panel_->heightForWidth(w);
    return hfw > 0 ? hfw : panel_->sizeHint().height();
}

void Onboarding::place_panel() {
    const int w = std::max(1, std::min(UiTheme::px(MAX_PANEL_WIDTH), static_cast<int>(width() * NARROW_FRACTION)));
    panel_->setFixedWidth(w);
    // As tall as the tallest card, so that the panel and its buttons keep one place from card to
    // card. The panel is measured once, with the shown card: only the title and the text change
    // between cards, and the column's height is the sum of its rows', so another card differs by
    // the heights of those two rows at the column's inner width.
    if (w != measured_width_) {
        const int shown_height = panel_height(w);
        const QMargins margins = panel_->body()->contentsMargins() + panel_->contentsMargins();
        const int inner = w - margins.left() - margins.right();
        const auto rows = [this, inner] { return title_->heightForWidth(inner) + body_->heightForWidth(inner); };
        const int shown_rows = rows();
        int h = shown_height;
        for (const Card& card : cards()) {
            title_->setText(card.title);
            body_->setText(card.body);
            h = std::max(h, shown_height - shown_rows + rows());
        }
        const Card& shown = cards()[static_cast<size_t>(index_)];
        title_->setText(shown.title);
        body_->setText(shown.body);
        measured_width_ = w;
        measured_height_ = h;
    }
    const int h = measured_height_;
    panel_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace bodro
