#include "ui/screens/points_market_screen.h"

#include <cmath>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/money.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_row.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/rows_in_slices.h"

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
    open_game_screen(this, game_);

    Router* router = &ctx_.router;
    ScreenFrame frame = make_screen_frame(this, QStringLiteral("🏪 Точки"), [router] { router->go("city_map"); });
    money_ = kit::label({}, 20, UiTheme::COL_ACCENT);
    money_->setObjectName(QStringLiteral("HeaderMoney"));
    frame.header.row->addWidget(money_, 0, Qt::AlignVCenter | Qt::AlignRight);
    list_ = frame.body.list;
    content_ = frame.body.content;
    rebuild();

    show_money();
    connect(&game_, &GameState::machines_changed, this, &PointsMarketScreen::refresh);
    connect(&game_, &GameState::money_changed, this, &PointsMarketScreen::show_money);
    kit::hint(this, game_, QStringLiteral("points"), HINT_TEXT);
    kit::animate_in(this);
}

void PointsMarketScreen::rebuild() {
    // The districts and points are fixed for the run: once the rows stand, a rebuild brings them
    // up to date where they are instead of deleting and laying out a hundred panels again.
    if (!slots_.empty()) {
        refresh();
        return;
    }
    ++rebuilds_;
    // The rows are built into a fresh block that is not shown yet and then put in place of the old
    // one, so the hundred rows are shown and laid out in one pass rather than one by one.
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("MarketRows"));
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(list_->spacing());
    slots_.clear();
    // The rows below the first screenful follow in idle slices, each with the money of its moment.
    delete later_;
    later_ = new RowsInSlices(this, rows);
    const std::shared_ptr<const KitRow::Look> look = KitRow::current_look();
    const std::vector<LocationData>& points = Catalog::locations();
    for (const std::string& district : Catalog::districts()) {
        later_->add([district] {
            QLabel* heading = kit::muted(QStringLiteral("— %1 —").arg(qs(district)), 15);
            heading->setObjectName(QStringLiteral("DistrictHeading"));
            return heading;
        });
        for (const LocationData& point : points)
            if (point.district == district)
                later_->add([this, &point, look] { return point_row(point, look, game_.money); });
    }
    content_->setUpdatesEnabled(false);
    clear_rows(list_);
    list_->addWidget(block);
    rows_ = rows;
    content_->setUpdatesEnabled(true);
}

KitRow* PointsMarketScreen::point_row(const LocationData& point, const std::shared_ptr<const KitRow::Look>& look,
                                      double money) {
    // The hundred rows are laid out on every rebuild: each paints its texts itself, on one line.
    auto* row = new KitRow(look, qs(point.icon), qs(point.title),
                           QString::asprintf("Трафик ~%.0f ч/д · Аренда %.0f ₽/д", whole(point.base_traffic),
                                             whole(point.rent_per_day)));
    row->setProperty("location_id", qs(point.id));
    slots_.push_back(RowSlot{&point, row, false});
    set_trailing(slots_.back(), money);
    return row;
}

void PointsMarketScreen::set_trailing(RowSlot& slot, double money) {
    const LocationData& point = *slot.point;
    // Standing machines decide, not the point's purchased flag.
    const std::vector<MachinePtr> here = game_.machines_in(point.id);
    const bool owned = !here.empty();
    QWidget* trailing = slot.row->trailing();
    if (trailing && slot.owned != owned) {
        slot.row->set_trailing(nullptr);
        trailing = nullptr;
    }
    slot.owned = owned;
    if (owned) {
        // A loss carries its own sign and no tick: it is no success.
        const double estimate = whole(economy_.estimate_machine_profit(*here.front()));
        const QString amount = QString::fromStdString(signed_roubles(estimate)) + QStringLiteral("/д");
        const QString text = estimate < 0 ? amount : QStringLiteral("✓ ") + amount;
        // A loss must not look like a success.
        const QColor colour = estimate < 0 ? UiTheme::COL_BAD : UiTheme::COL_GOOD;
        if (auto* label = qobject_cast<QLabel*>(trailing)) {
            label->setText(text);
            if (label->palette().color(QPalette::WindowText) != colour) {
                QPalette pal = label->palette();
                pal.setColor(QPalette::WindowText, colour);
                label->setPalette(pal);
            }
            return;
        }
        QLabel* profit = kit::label(text, 16, colour);
        profit->setObjectName(QStringLiteral("PointProfit"));
        slot.row->set_trailing(profit);
    } else {
        if (trailing) {
            trailing->setEnabled(point.price <= money);
            return;
        }
        KitButton* buy = kit::button(QString::asprintf("Купить · %.0f ₽", whole(point.price)), 44, 15);
        buy->setObjectName(QStringLiteral("BuyButton"));
        buy->setEnabled(point.price <= money);
        const std::string id = point.id;
        connect(buy, &QAbstractButton::clicked, this, [this, id] { ask_to_buy(id); });
        slot.row->set_trailing(buy);
    }
}

void PointsMarketScreen::show_money() {
    const double money = game_.money;
    money_->setText(QString::asprintf("%.0f ₽", whole(money)));
    for (const RowSlot& slot : slots_)
        if (!slot.owned && slot.row->trailing()) slot.row->trailing()->setEnabled(slot.point->price <= money);
}

void PointsMarketScreen::refresh() {
    ++rebuilds_;
    // The districts and points are fixed for the run, so every row is brought up to date where it
    // stands: only what follows the game (the buy button's state, the profit figure) is redone.
    const double money = game_.money;
    for (RowSlot& slot : slots_) set_trailing(slot, money);
}

void PointsMarketScreen::ask_to_buy(const std::string& location_id) {
    const LocationData* point = Catalog::location_by_id(location_id);
    if (!point) return;
    const QString body = qs(point->title) + QStringLiteral("\n") + QString::asprintf("Цена: %.0f ₽", whole(point->price));
    QPointer<PointsMarketScreen> self(this);
    kit::confirm(this, QStringLiteral("Покупка точки"), body, QStringLiteral("Купить"), [self, location_id] {
        if (!self) return;
        const int before = self->rebuilds_;
        // Money spent meanwhile: the dialog closes and the reason shows.
        if (const ActionResult bought = self->economy_.buy_point(location_id); !bought) {
            kit::toast(self, refusal_text(bought), QStringLiteral("error"));
            return;
        }
        // The purchase announces machines_changed, which has rebuilt the list already.
        if (self->rebuilds_ == before) self->refresh();
    });
}

}  // namespace bodro
