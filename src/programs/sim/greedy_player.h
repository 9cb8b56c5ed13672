#pragma once

namespace bodro {
class Services;
class VMMachine;
}

namespace bodro::sim {

// Plays like a sensible player through the same operations the screens call: collects income,
// keeps machines stocked and repaired through jobs, prices for profit, expands, researches and
// hires when it pays. Called once before every slot.
class GreedyPlayer {
public:
    explicit GreedyPlayer(Services& services) : s_(services) {}
    void act();

private:
    double reserve() const;
    void service_machines();
    void set_prices();
    void expand();
    void research();
    void staff();
    void upgrade();
    double best_price(const VMMachine& machine);

    Services& s_;
    int priced_day_ = -1;
};

}  // namespace bodro::sim
