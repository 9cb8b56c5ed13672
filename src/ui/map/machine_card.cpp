#include "ui/map/machine_card.h"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/econ.h"
#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/stepper_input.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

constexpr const char* INGREDIENT_NAMES[INGREDIENT_COUNT] = {"Кофе", "Молоко", "Сироп", "Стаканы"};

QString money_text(double amount) { return QString::asprintf("%.0f ₽", amount); }

// Width of the window in logical pixels: the card's sizes follow the window, not the map screen.
double window_width_logical(const QWidget* w) {
    const double scale = std::max(UiTheme::content_scale(), 1e-6);
    return w->window()->width() / scale;
}

}  // namespace

MachineCard::MachineCard(AppContext& ctx, QWidget* parent) : DimmedOverlay(parent, Wheel::STAYS), ctx_(ctx) {
    setObjectName(QStringLiteral("machine_card"));
}

QColor MachineCard::condition_color(double condition) {
    if (condition > 50.0) return UiTheme::COL_GOOD;
    if (condition > Econ::BROKEN_THRESHOLD) return UiTheme::COL_ACCENT;
    return UiTheme::COL_BAD;
}

void MachineCard::setup(MachinePtr machine) {
    machine_ = std::move(machine);
    UiTheme::make(ctx_.services.game);
    kit::install_theme(this);

    // The panel: 90 % x 82 % of the window as it is now, centred over the dimmed card.
    BoxStyle box;
    box.bg = UiTheme::COL_PANEL;
    box.radius = 16;
    box.margins = QMargins(12, 12, 12, 12);
    panel_ = new KitPanel(box, this);
    panel_->setObjectName(QStringLiteral("MachineCardPanel"));
    // Presses inside the panel must not reach the dimmed area, which would close the card.
    panel_->setAttribute(Qt::WA_NoMousePropagation);
    // The card's toasts go to the dimmed band beside the panel where there is room, not over its rows.
    keep_clear_of_toasts(panel_);
    const QSize win = window()->size();
    panel_->setFixedSize(static_cast<int>(win.width() * 0.9), static_cast<int>(win.height() * 0.82));

    ScrollBody scroll = make_scroll_body(10);
    if (QLayout* outer = scroll.content->layout()) outer->setContentsMargins(0, 0, 0, 0);
    body_ = scroll.list;
    panel_->body()->addWidget(scroll.area);

    connect(&ctx_.services.game, &GameState::machines_changed, this, &MachineCard::refresh);
    // A job of this machine that ended unpaid is said here too, where the player waits for it.
    connect(&ctx_.services.game, &GameState::notice_posted, this, [this](const Notice& notice) {
        if (notice.kind == "job_failed" && machine_ && notice.machine_id == machine_->id)
            toast(QString::fromStdString(notice.text));
    });
    // Sales change the stock and the takings without announcing a change of machines: the
    // figures follow the machine on every frame.
    connect(&ctx_.frames, &FrameLoop::frame, this, &MachineCard::update_figures);
    refresh();

    panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
    show();
    raise();
}

void MachineCard::before_close() { disconnect(&ctx_.services.game, nullptr, this, nullptr); }

void MachineCard::toast(const QString& text) { screen_toast(this, ScreenToastStyle::MACHINE_CARD, text); }

void MachineCard::report(const ActionResult& result, const QString& nothing_to_do) {
    if (!result) toast(refusal_text(result, nothing_to_do));
}

void MachineCard::step_price(int steps) {
    if (!machine_ || closing()) return;
    // Only the price line changes: rebuilding the card would drop the button being held.
    price_only_ = true;
    ctx_.services.economy.set_price(machine_->id, machine_->price + steps * PRICE_STEP);
    price_only_ = false;
}

void MachineCard::refresh() {
    if (!machine_ || !body_ || closing()) return;
    if (price_only_ && price_) {
        price_->setText(money_text(machine_->price));
        show_estimate();
        return;
    }
    clear_rows(body_);

    GameState& game = ctx_.services.game;
    EconomyManager& economy = ctx_.services.economy;
    const VMMachine& m = *machine_;
    const LocationPtr point = game.location(m.location_id);
    const LocationData* data = point ? point->data : nullptr;
    const double vw = window_width_logical(this);

    const QString point_title = data ? QString::fromStdString(data->title) : QString();
    title_ = kit::label(QString::fromStdString(m.name) + QStringLiteral(" — ") + point_title, 24,
                               UiTheme::COL_ACCENT);
    title_->setWordWrap(true);
    keep_clear_of_toasts(title_);
    body_->addWidget(title_);

    condition_ = kit::label({}, 18);
    body_->addWidget(condition_);
    condition_bar_ = kit::bar(static_cast<int>(0.7 * vw));
    body_->addWidget(condition_bar_, 0, Qt::AlignLeft);

    const int capacity = m.capacity();
    body_->addWidget(kit::label(QString::asprintf("Запасы (вместимость %d)", capacity), 16,
                                       UiTheme::COL_TEXT_DIM));
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(UiTheme::px(8));
        QLabel* name = kit::label({}, 16);
        name->setObjectName(QStringLiteral("StockRow"));
        name->setMinimumWidth(UiTheme::px(140));
        QWidget* bar = kit::bar(static_cast<int>(0.3 * vw));
        bar->setObjectName(QStringLiteral("StockBar"));
        row->addWidget(name);
        row->addWidget(bar, 1);
        body_->addLayout(row);
        stock_[i] = name;
        stock_bars_[i] = bar;
    }

    body_->addWidget(kit::label(QStringLiteral("Цена напитка"), 16, UiTheme::COL_TEXT_DIM));
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(UiTheme::px(8));
        price_down_ = kit::button(QStringLiteral("−"), 44);
        price_up_ = kit::button(QStringLiteral("+"), 44);
        for (KitButton* b : {price_down_, price_up_}) {
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            b->setMinimumWidth(UiTheme::px(64));
        }
        price_ = kit::label(money_text(m.price), 28, UiTheme::COL_ACCENT);
        price_->setAlignment(Qt::AlignCenter);
        price_->setMinimumWidth(UiTheme::px(120));
        row->addStretch(1);
        row->addWidget(price_down_);
        row->addWidget(price_);
        row->addWidget(price_up_);
        row->addStretch(1);
        body_->addLayout(row);
        estimate_ = kit::label({}, 14, UiTheme::COL_TEXT_DIM);
        estimate_->setObjectName(QStringLiteral("PriceEstimate"));
        estimate_->setAlignment(Qt::AlignCenter);
        estimate_->setWordWrap(true);
        body_->addWidget(estimate_);
        show_estimate();

        connect(price_down_, &QAbstractButton::clicked, this, [this] { step_price(-1); });
        connect(price_up_, &QAbstractButton::clicked, this, [this] { step_price(+1); });
        kit::accelerate_repeat(price_down_);
        kit::accelerate_repeat(price_up_);
        kit::on_wheel_steps(price_, [this](int steps) { step_price(steps); });
    }

    QStringList drinks;
    for (const std::string& drink_id : game.effective_menu(m)) {
        const DrinkData* drink = Econ::drink(drink_id);
        drinks << QString::fromStdString(drink ? drink->name : drink_id);
    }
    QLabel* menu = kit::label(QStringLiteral("Меню: ") + drinks.join(QStringLiteral(", ")), 15,
                                     UiTheme::COL_TEXT_DIM);
    menu->setWordWrap(true);
    body_->addWidget(menu);
    sales_ = kit::label({}, 14, UiTheme::COL_TEXT_DIM);
    body_->addWidget(sales_);

    const bool busy = m.is_busy();
    QString status;
    if (busy) status = QString::asprintf("⏳ Идёт %s...", m.task.type == Task::REFILL ? "пополнение" : "ремонт");
    status_ = kit::label(status, 15, UiTheme::COL_INFO);
    body_->addWidget(status_);

    auto action = [this](const QString& text) {
        KitButton* b = kit::button(text, 48, 18);
        body_->addWidget(b);
        return b;
    };
    const std::string id = m.id;

    refill_ = action({});  // its price follows the stock
    refill_->setEnabled(!busy);
    connect(refill_, &QAbstractButton::clicked, this, &MachineCard::refill);

    repair_ = action({});  // its price follows the condition
    repair_->setEnabled(!busy && m.condition < 100.0);
    connect(repair_, &QAbstractButton::clicked, this, [this, &economy, id] { report(economy.start_repair(id)); });

    upgrade_ = action(QString::asprintf("⬆ Улучшить (ур. %d) — %.0f ₽", m.level, economy.upgrade_cost(m)));
    upgrade_->setEnabled(!busy);
    connect(upgrade_, &QAbstractButton::clicked, this, [this, &economy, id] { report(economy.upgrade_machine(id)); });

    advert_ = action(QStringLiteral("📺 Смотреть рекламу: ×2 доход"));
    connect(advert_, &QAbstractButton::clicked, this, &MachineCard::watch_advert);

    sell_ = nullptr;
    if (data) {
        // An outlined danger button: red text on the orange fill of the others could not be read.
        sell_ = kit::button_danger(QString::asprintf("💰 Продать точку — +%.0f ₽", data->price * 0.5), 48);
        body_->addWidget(sell_);
        const std::string location_id = m.location_id;
        connect(sell_, &QAbstractButton::clicked, this, [this, &economy, location_id] {
            const ActionResult sold = economy.sell_point(location_id);
            if (sold) close_card();
            else report(sold);
        });
    }

    close_ = kit::button(QStringLiteral("Закрыть"), 52);
    body_->addWidget(close_);
    connect(close_, &QAbstractButton::clicked, this, &MachineCard::close_card);
    shown_stock_.fill(-1);
    shown_served_ = -1;
    shown_condition_ = -1.0;
    update_figures();
}

void MachineCard::show_estimate() {
    const DayEstimate day = ctx_.services.economy.machine_day_estimate(*machine_);
    estimate_->setText(QString::asprintf("Прогноз при этой цене: ~%.0f чашек · ~%.0f ₽ в день", std::floor(day.cups),
                                         std::round(day.revenue)));
}

void MachineCard::refill() {
    if (!machine_ || closing()) return;
    report(ctx_.services.economy.start_refill(machine_->id), QStringLiteral("Автомат уже заполнен"));
}

void MachineCard::update_figures() {
    if (!machine_ || closing() || !sales_) return;
    const VMMachine& m = *machine_;
    const int capacity = m.capacity();
    if (m.stock != shown_stock_) {
        const GameState& game = ctx_.services.game;
        refill_->setText(QString::asprintf("🛒 Пополнить — %.0f ₽", m.refill_cost(ctx_.services.economy.daily_prices(),
                                                                                  game.restock_discount())));
    }
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        if (m.stock[i] == shown_stock_[i]) continue;
        shown_stock_[i] = m.stock[i];
        stock_[i]->setText(QString::asprintf("%s: %d", INGREDIENT_NAMES[i], m.stock[i]));
        // A machine without a type has no capacity; its bars show empty rather than divide by 0.
        kit::set_bar(stock_bars_[i], capacity > 0 ? static_cast<double>(m.stock[i]) / capacity : 0.0);
    }
    if (m.condition != shown_condition_) {
        shown_condition_ = m.condition;
        const QColor colour = condition_color(m.condition);
        condition_->setText(QString::asprintf("⚙ Исправность: %d%%", static_cast<int>(m.condition)));
        QPalette pal = condition_->palette();
        pal.setColor(QPalette::WindowText, colour);
        condition_->setPalette(pal);
        kit::set_bar(condition_bar_, m.condition / 100.0, colour);
        repair_->setText(
            QString::asprintf("🔧 Починить — %.0f ₽", m.repair_cost() * (1.0 - ctx_.services.game.repair_discount())));
    }
    if (m.total_served != shown_served_ || m.total_revenue != shown_revenue_) {
        shown_served_ = m.total_served;
        shown_revenue_ = m.total_revenue;
        sales_->setText(QString::asprintf("Продано: %lld чашек · Выручка: %.0f ₽", m.total_served, m.total_revenue));
    }
}

void MachineCard::watch_advert() {
    GameState* game = &ctx_.services.game;
    // The reward belongs to the game; only the card's message is dropped once the card is gone.
    ctx_.services.ads.show_rewarded(
        [this](bool granted) {
            if (closing()) return;  // closed, waiting only for its deletion
            toast(granted ? QStringLiteral("Доход сегодня удвоен!") : QStringLiteral("Реклама недоступна"));
        },
        this, [game] { game->rewarded_income_boost = true; });
}

void MachineCard::host_resized() {
    // The panel keeps the size it was given at setup.
    if (panel_) panel_->move((width() - panel_->width()) / 2, (height() - panel_->height()) / 2);
}

}  // namespace bodro
