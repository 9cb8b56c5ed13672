#pragma once
#include <array>

#include <QWidget>

#include "core/vm_machine.h"
#include "services/action_result.h"
#include "ui/kit/dimmed_overlay.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

struct AppContext;
class KitButton;
class KitPanel;

// The modal card of one machine over the city map: condition, stock, price, menu and sales, and
// every action on it. The map creates it over itself and then calls setup(); it stays until
// "Закрыть", a press on the dimmed area around the panel, or a successful sale.
class MachineCard : public DimmedOverlay {
    Q_OBJECT

public:
    MachineCard(AppContext& ctx, QWidget* parent);
    void setup(MachinePtr machine);
    void close_card() { close_overlay(); }

    const MachinePtr& machine() const { return machine_; }
    KitPanel* panel() const { return panel_; }
    QVBoxLayout* body() const { return body_; }

    // What the card shows, by role; nullptr where a line does not exist (the sale without a point).
    QLabel* title_label() const { return title_; }
    QLabel* condition_label() const { return condition_; }
    QWidget* condition_bar() const { return condition_bar_; }
    QLabel* status_label() const { return status_; }
    QLabel* price_label() const { return price_; }
    // The cups and roubles a day the game expects at the current price.
    QLabel* estimate_label() const { return estimate_; }
    KitButton* refill_button() const { return refill_; }
    KitButton* repair_button() const { return repair_; }
    KitButton* upgrade_button() const { return upgrade_; }
    KitButton* advert_button() const { return advert_; }
    KitButton* sell_button() const { return sell_; }
    KitButton* price_down_button() const { return price_down_; }
    KitButton* price_up_button() const { return price_up_; }
    KitButton* close_button() const { return close_; }

    // Roubles per press of "−" or "+" and per wheel notch over the price.
    static constexpr double PRICE_STEP = 1.0;

    // Colour of a condition, for the line and its bar.
    static QColor condition_color(double condition);

protected:
    void before_close() override;
    void host_resized() override;

private:
    void refresh();
    // The figures that change while the machine sells: stock, cups sold, takings, condition and
    // the prices of refill and repair that follow them.
    void update_figures();
    void step_price(int steps);
    void show_estimate();
    // A full machine starts no job: the card says so instead.
    void refill();
    void watch_advert();
    void toast(const QString& text);
    // A refusal's reason as a toast; nothing for an action that was done.
    void report(const ActionResult& result, const QString& nothing_to_do = {});

    AppContext& ctx_;
    MachinePtr machine_;
    KitPanel* panel_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    bool price_only_ = false;

    std::array<QLabel*, INGREDIENT_COUNT> stock_{};
    std::array<QWidget*, INGREDIENT_COUNT> stock_bars_{};
    std::array<int, INGREDIENT_COUNT> shown_stock_{};
    QLabel* sales_ = nullptr;
    long long shown_served_ = -1;
    double shown_revenue_ = -1.0;
    double shown_condition_ = -1.0;
    QLabel* title_ = nullptr;
    QLabel* condition_ = nullptr;
    QWidget* condition_bar_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* price_ = nullptr;
    QLabel* estimate_ = nullptr;
    KitButton* refill_ = nullptr;
    KitButton* repair_ = nullptr;
    KitButton* upgrade_ = nullptr;
    KitButton* advert_ = nullptr;
    KitButton* sell_ = nullptr;
    KitButton* price_down_ = nullptr;
    KitButton* price_up_ = nullptr;
    KitButton* close_ = nullptr;
};

}  // namespace bodro
