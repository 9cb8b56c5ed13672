#include "ui/screens/points_market_screen.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// Whole roubles the std::round way, without a "-0" for a loss of a few kopecks.
double whole(double value) { return std::round(value) + 0.0; }

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

const QString PointsMarketScreen::HINT_TEXT = QStringLiteral(
    "Это рынок точек. Покупайте точки с высоким трафиком — они приносят больше, но аренда дороже.");

PointsMarketScreen::PointsMarketScreen(AppContext& ctx, QWidget* parent)
    : Screen(ctx, parent), game_(ctx.services.game), economy_(ctx.services.economy) {
    setObjectName(QStringLiteral("points_market"));
    UiTheme::make(game_);
    UiTheme::install(this);
    UiTheme::gradient_bg()->setParent(this);
    // The market may be the first screen shown.
    game_.ensure_loaded();

    Router* router = &ctx_.router;
    ScreenFrame frame = make_screen_frame(this, QStringLiteral("🏪 Точки"), [router] { router->go("city_map"); });
    money_ = UiTheme::mk_label(QString::asprintf("%.0f ₽", whole(game_.money)), 20, UiTheme::COL_GOLD);
    money_->setObjectName(QStringLiteral("HeaderMoney"));
    frame.header.row->addWidget(money_, 0, Qt::AlignVCenter | Qt::AlignRight);
    list_ = frame.body.list;
    content_ = frame.body.content;
    rebuild();

    connect(&game_, &GameState::machines_changed, this, &PointsMarketScreen::rebuild);
    UiTheme::hint(this, game_, QStringLiteral("points"), HINT_TEXT);
    UiTheme::animate_in(this);
}

void PointsMarketScreen::rebuild() {
    ++rebuilds_;
    // One repaint for the whole list, not one per row.
    content_->setUpdatesEnabled(false);
    clear_rows(list_);
    const double money = game_.money;
    const std::vector<LocationData>& points = Catalog::locations();
    for (const std::string& district : Catalog::districts()) {
        QLabel* heading = UiTheme::muted(QStringLiteral("— %1 —").arg(qs(district)), 15);
        heading->setObjectName(QStringLiteral("DistrictHeading"));
        list_->addWidget(heading);
        for (const LocationData& point : points)
            if (point.district == district) list_->addWidget(point_row(point, money));
    }
    content_->setUpdatesEnabled(true);
}

QWidget* PointsMarketScreen::point_row(const LocationData& point, double money) {
    QWidget* trailing = nullptr;
    // Standing machines decide, not the point's purchased flag.
    const std::vector<MachinePtr> here = game_.machines_in(point.id);
    if (!here.empty()) {
        QLabel* profit = UiTheme::mk_label(
            QString::asprintf("✓ +%.0f ₽/д", whole(economy_.estimate_machine_profit(*here.front()))), 16,
            UiTheme::COL_GOOD);
        profit->setObjectName(QStringLiteral("PointProfit"));
        trailing = profit;
    } else {
        KitButton* buy = UiTheme::mk_button(QString::asprintf("Купить · %.0f ₽", whole(point.price)), 44, 15);
        buy->setObjectName(QStringLiteral("BuyButton"));
        buy->setEnabled(point.price <= money);
        const std::string id = point.id;
        connect(buy, &QAbstractButton::clicked, this, [this, id] { ask_to_buy(id); });
        trailing = buy;
    }
    ListRow row = make_row(qs(point.icon + " " + point.title),
                           QString::asprintf("Трафик ~%.0f ч/д · Аренда %.0f ₽/д", whole(point.base_traffic),
                                             whole(point.rent_per_day)),
                           trailing);
    row.panel->setProperty("location_id", qs(point.id));
    return row.panel;
}

void PointsMarketScreen::ask_to_buy(const std::string& location_id) {
    const LocationData* point = Catalog::location_by_id(location_id);
    if (!point) return;
    const QString body = qs(point->title) + QStringLiteral("\n") + QString::asprintf("Цена: %.0f ₽", whole(point->price));
    QPointer<PointsMarketScreen> self(this);
    UiTheme::confirm(this, QStringLiteral("Покупка точки"), body, QStringLiteral("Купить"), [self, location_id] {
        if (!self) return;
        const int before = self->rebuilds_;
        // A refusal (money spent meanwhile) just closes the dialog.
        if (!self->economy_.buy_point(location_id)) return;
        // The purchase announces machines_changed, which has rebuilt the list already.
        if (self->rebuilds_ == before) self->rebuild();
    });
}

}  // namespace bodro
