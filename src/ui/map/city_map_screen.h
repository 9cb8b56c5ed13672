#pragma once
#include <QList>
#include <QPointer>
#include <QString>

#include "core/game_records.h"
#include "ui/app/screen.h"
#include "ui/map/map_bottom_bar.h"
#include "ui/map/map_hud.h"
#include "ui/map/side_menu.h"

class QLabel;

namespace bodro {

class EventBanner;
class FpsGraph;
class KitButton;
class MapPurchase;
class MapView;

// The main play screen (id "city_map"): the HUD with wallet, date and game controls, the city map,
// and the bottom bar with the collect button and the way to the management screens; over them the
// event banner, toasts, the side menu, the hint, purchase dialogs and the machine card.
class CityMapScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    CityMapScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The collect button follows the uncollected income, rewritten only when its whole roubles change.
    void frame(double elapsed_seconds) override;
    // Space pauses, 1/2/3 choose the speed, + and − zoom, 0 or Home fit the map, the arrows pan
    // (with the focus on the map they go from point to point instead).
    bool key_pressed(const QKeyEvent& key) override;
    // Share of the map's width or height one arrow press pans.
    static constexpr double PAN_SHARE = 0.15;
    // ×1, ×2 or ×4, as the speed button steps through them.
    void set_speed(double speed);

    // --- for the shell's capture run and the tests ---
    QLabel* money_label() const { return hud_.money; }
    QLabel* day_label() const { return hud_.day; }
    QLabel* weather_label() const { return hud_.weather; }
    QLabel* coins_label() const { return hud_.coins; }
    QLabel* level_label() const { return hud_.level; }
    KitButton* pause_button() const { return hud_.pause; }
    KitButton* speed_button() const { return hud_.speed; }
    KitButton* menu_button() const { return hud_.menu; }
    KitButton* collect_button() const { return bar_.collect; }
    const QList<KitButton*>& nav_buttons() const { return bar_.nav; }
    QLabel* stopped_badge() const { return bar_.stopped_badge; }
    MapView* map_view() const { return map_; }
    EventBanner* event_banner() const { return banner_; }
    FpsGraph* fps_graph() const { return fps_; }
    MapPurchase* purchase() const { return purchase_; }
    SideMenu* side_menu() const { return menu_overlay_; }

private:
    void connect_controls();
    void subscribe();
    void refresh_hud();
    // The badge of machines that sell nothing.
    void refresh_stopped();
    void notice_posted(const bodro::Notice& notice);
    void day_changed();
    void collect();
    void toggle_pause();
    void step_speed();
    void open_menu();
    // The machine the notices list handed over: the map centred on it, its card open.
    void show_handed_machine();
    void toast(const QString& text);

    double last_shown_income_ = -1.0;

    MapHud hud_;
    MapBottomBar bar_;
    MapView* map_ = nullptr;
    EventBanner* banner_ = nullptr;
    FpsGraph* fps_ = nullptr;
    MapPurchase* purchase_ = nullptr;
    QPointer<SideMenu> menu_overlay_;
};

}  // namespace bodro
