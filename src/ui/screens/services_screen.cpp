/*
 * Builds a page of four service buttons under a line with the coin balance, and answers each press
 * with a toast. The constructor reads the game and the two money prices once and lays out the
 * rows; after that the page works through signals. A click calls the matching service of the
 * economy, and the ActionResult it returns goes through report() and result_text() to become the
 * words shown. The coin line follows coins_changed on its own, so the click handlers never touch
 * it.
 */
#include "ui/screens/services_screen.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/money.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/screen_toast.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// Adding 0.0 turns a negative zero into a plain one, so the text cannot come out as "-0". The 'f'
// format with no decimals keeps big sums in full digits: 1234567 stays "1234567 ₽", with no
// exponent.
QString roubles(double amount) { return QString::number(round_whole(amount) + 0.0, 'f', 0) + QStringLiteral(" ₽"); }

QString coins_text(int coins) { return QStringLiteral("🪙 Монеты: %1").arg(coins); }

QLabel* caption(const QString& text) {
    QLabel* label = kit::muted(text, 14);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// What a service's tap is answered with: "Готово!" or the reason of the refusal.
QString result_text(const ActionResult& result, const QString& nothing_to_do) {
    // Both shortages are worded here; any other refusal goes on to refusal_text(), and
    // `nothing_to_do` matters only on that path.
    switch (result.refusal) {
        case Refusal::NONE: return QStringLiteral("Готово!");
        // The price is on the button: the shortage is said per currency, without it.
        case Refusal::NO_MONEY: return QStringLiteral("Не хватает денег");
        case Refusal::NO_COINS: return QStringLiteral("Не хватает монет");
        default: return refusal_text(result, nothing_to_do);
    }
}

}  // namespace

const QString ServicesScreen::REFILL_TIP = QStringLiteral(
    "Заполняет все автоматы до полной вместимости, также сломанные и занятые работой. Цена — пополнение "
    "всех автоматов по сегодняшним ценам со скидкой на закупку, плюс 10% за услугу.");
const QString ServicesScreen::REPAIR_TIP = QStringLiteral(
    "Чинит все автоматы до 100% исправности, также занятые работой. Скидка на ремонт учитывается.");
const QString ServicesScreen::BOOST_TIP = QStringLiteral(
    "Спрос во всём городе ×1,5 до конца дня. Монеты списываются, даже если буст уже идёт.");
const QString ServicesScreen::FINISH_TIP =
    QStringLiteral("Сразу завершает исследование, которое идёт сейчас. Без идущего исследования монеты не тратятся.");

const QString ServicesScreen::HINT_TEXT = QStringLiteral(
    "Рынок услуг: пополнить или починить всё за ₽, а маркетинговый буст и ускорение исследования — за монеты 🪙.");

ServicesScreen::ServicesScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("services"));
    Services& services = ctx_.services;
    GameState& game = services.game;
    EconomyManager& economy = services.economy;
    open_game_screen(this, game);

    // The back handler runs long after the constructor has returned, so it captures a copy of this
    // pointer and no reference to a local.
    Router* router = &ctx_.router;
    ScreenFrame frame = make_screen_frame(this, QStringLiteral("🛠 Услуги"), [router] { router->go("city_map"); }, 10);
    QVBoxLayout* list = frame.body.list;

    KitPanel* wallet = kit::panel();
    wallet->setObjectName(QStringLiteral("CoinsPanel"));
    coins_ = kit::label(coins_text(game.coins), 20, UiTheme::COL_ACCENT);
    coins_->setObjectName(QStringLiteral("CoinsLine"));
    wallet->body()->addWidget(coins_);
    list->addWidget(wallet);

    list->addWidget(caption(QStringLiteral("— За деньги (₽) —")));
    // Priced once per visit; the service prices the job again when pressed.
    const double refill_price = economy.refill_all_price();
    const double repair_price = economy.repair_all_price();
    refill_ = kit::button(QStringLiteral("🛒 Пополнить все автоматы — ") + roubles(refill_price));
    repair_ = kit::button(QStringLiteral("🔧 Починить все автоматы — ") + roubles(repair_price));
    // A price of 0 leaves the button visible but disabled. This is decided once, together with the
    // price in the text: a press does not update either, so after one it is the service's result
    // that tells whether anything was left to do.
    refill_->setEnabled(refill_price > 0.0);
    repair_->setEnabled(repair_price > 0.0);
    list->addWidget(refill_);
    list->addWidget(repair_);

    list->addWidget(caption(QStringLiteral("— За монеты (🪙) —")));
    // The coin prices are part of the words and are not read from the economy, so a change to what
    // the services charge has to be repeated here.
    boost_ = kit::button(QStringLiteral("📣 Маркетинговый буст (+50% спроса) — 200 🪙"));
    finish_ = kit::button(QStringLiteral("⚡ Завершить исследование — 500 🪙"));
    list->addWidget(boost_);
    list->addWidget(finish_);

    kit::set_tip(refill_, REFILL_TIP);
    kit::set_tip(repair_, REPAIR_TIP);
    kit::set_tip(boost_, BOOST_TIP);
    kit::set_tip(finish_, FINISH_TIP);

    EconomyManager* econ = &economy;
    // With `this` as the context object Qt drops the connection when the screen is destroyed, so
    // the captured `this` cannot be used after its end.
    connect(refill_, &QAbstractButton::clicked, this,
            [this, econ] { report(econ->service_refill_all(), QStringLiteral("Все автоматы уже полны")); });
    connect(repair_, &QAbstractButton::clicked, this,
            [this, econ] { report(econ->service_repair_all(), QStringLiteral("Все автоматы исправны")); });
    connect(boost_, &QAbstractButton::clicked, this, [this, econ] { report(econ->service_marketing_boost(), {}); });
    connect(finish_, &QAbstractButton::clicked, this,
            [this, econ] { report(econ->service_finish_research(), QStringLiteral("Нет исследования в работе")); });

    // The new balance comes with the signal; game.coins is read only for the first text.
    connect(&game, &GameState::coins_changed, this, [this](int coins) { coins_->setText(coins_text(coins)); });
    kit::hint(this, game, "services", HINT_TEXT);
    kit::animate_in(this);
}

void ServicesScreen::report(const ActionResult& result, const QString& nothing_to_do) {
    screen_toast(this, ScreenToastStyle::SERVICES, result_text(result, nothing_to_do));
}

}  // namespace bodro
