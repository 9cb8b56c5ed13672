/*
 * Keeps one machine's stock, wear and service prices, and converts the whole record to and from
 * JSON. The type data and the level set the capacity, which drives both the refill price and the
 * fill itself. Wear lowers the condition day by day, and repair cost grows with what was lost.
 * fill_stock() and repair() change the machine and return the cost, but move no money themselves.
 */
#include "core/vm_machine.h"

#include <algorithm>

#include "core/catalog.h"
#include "core/money.h"

namespace bodro {

namespace {
constexpr int CAPACITY_PER_LEVEL = 10;
constexpr double WEAR_RELIEF_PER_LEVEL = 0.05;
constexpr const char* DEFAULT_TYPE = "basic";
}  // namespace

VMMachine::VMMachine(std::string id_, std::optional<MachineData> type, std::string location)
    : id(std::move(id_)),
      name(type ? type->title : "Автомат"),
      data(std::move(type)),
      location_id(std::move(location)) {}

int VMMachine::capacity() const {
    if (!data) return 0;
    // Portions per ingredient, not in total: a base of 20 at level 3 holds 20 + 2 * 10 = 40 of
    // each.
    return data->capacity + (level - 1) * CAPACITY_PER_LEVEL;
}

// A condition exactly at the threshold already counts as broken.
bool VMMachine::is_broken() const { return condition <= Econ::BROKEN_THRESHOLD; }

double VMMachine::refill_cost(const PriceMap& prices, double discount) const {
    const int cap = capacity();
    double cost = 0.0;
    for (int i = 0; i < INGREDIENT_COUNT; ++i) {
        const int need = cap - stock[i];
        // An ingredient stocked above capacity is skipped, so its surplus does not lower the price
        // of the others.
        if (need > 0) cost += need * prices[i];
    }
    // The discount is a fraction: 0.1 turns a cost of 200 into 180. Rounding happens once, on the
    // total.
    return round_whole(cost * (1.0 - discount));
}

double VMMachine::repair_cost() const {
    if (!data) return 0.0;
    return round_whole(std::max(0.0, wear()) * Econ::REPAIR_COST_PER_POINT * data->energy_factor);
}

double VMMachine::fill_stock(const PriceMap& prices, double discount) {
    // Priced before the stock changes, because a full machine has nothing left to bill.
    const double cost = refill_cost(prices, discount);
    // Filling never takes portions out: a machine without a type (capacity 0) keeps its stock.
    const int cap = capacity();
    for (auto& portions : stock) portions = std::max(portions, cap);
    return cost;
}

double VMMachine::repair() {
    // Taken first for the same reason: at condition 100 the wear, and with it the cost, is 0.
    const double cost = repair_cost();
    condition = 100.0;
    return cost;
}

void VMMachine::apply_daily_wear() {
    if (!data) return;
    // Level 3 loses 1 - 2 * 0.05 = 0.9 of the level 1 amount. Durability multiplies the loss, so a
    // larger value wears the machine faster.
    const double decrease =
        Econ::CONDITION_DECAY_PER_DAY * data->durability * (1.0 - (level - 1) * WEAR_RELIEF_PER_LEVEL);
    condition = std::clamp(condition - decrease, 0.0, 100.0);
}

Json VMMachine::to_dict() const {
    Json stock_dict = Json::object();
    // Keyed by ingredient id, not position; from_dict() looks up the same ids and takes a missing
    // one as 0.
    for (int i = 0; i < INGREDIENT_COUNT; ++i) stock_dict[Econ::INGREDIENT_IDS[i]] = stock[i];
    Json task_dict = Json::object();
    if (!task.empty()) {
        task_dict["type"] = static_cast<int>(task.type);
        task_dict["remaining"] = task.remaining;
    }
    return Json{
        {"id", id},
        {"name", name},
        {"type", data ? data->id : std::string()},
        {"location_id", location_id},
        {"condition", condition},
        {"stock", stock_dict},
        {"price", price},
        {"level", level},
        {"menu", menu},
        {"total_served", total_served},
        {"total_revenue", total_revenue},
        {"task", task_dict},
    };
}

std::shared_ptr<VMMachine> VMMachine::from_dict(const Json& dict) {
    using namespace JsonRead;
    // An unknown type falls back to the basic one, so a player's machine stays usable.
    auto type = Catalog::machine_by_id(text(dict, "type", DEFAULT_TYPE));
    if (!type) type = Catalog::machine_by_id(DEFAULT_TYPE);

    auto m = std::make_shared<VMMachine>(text(dict, "id", ""), type, text(dict, "location_id", ""));
    // The constructor has already set the type's title as the name, which stays as the fallback.
    m->name = text(dict, "name", m->name);
    // Out-of-range values from a damaged file would give negative repair costs or capacities.
    m->condition = std::clamp(real(dict, "condition", 100.0), 0.0, 100.0);
    m->level = std::max(1, whole(dict, "level", 1));
    m->price = std::clamp(real(dict, "price", Econ::REFERENCE_PRICE), Econ::MIN_PRICE, Econ::MAX_PRICE);

    const Json& stock_dict = object(dict, "stock");
    for (int i = 0; i < INGREDIENT_COUNT; ++i)
        m->stock[i] = std::max(0, whole(stock_dict, Econ::INGREDIENT_IDS[i], 0));

    if (dict.is_object() && dict.contains("menu") && dict["menu"].is_array()) {
        // The default menu is dropped only when the data holds a menu array. An empty array
        // therefore gives an empty menu, while a missing one keeps the default.
        m->menu.clear();
        for (const auto& entry : dict["menu"])
            if (entry.is_string()) m->menu.push_back(entry.get<std::string>());
    }

    m->total_served = std::max(0LL, whole64(dict, "total_served", 0));
    m->total_revenue = real(dict, "total_revenue", 0.0);

    const Json& task_dict = object(dict, "task");
    const int task_type = whole(task_dict, "type", 0);
    // Any other number leaves the job at NONE and its remaining time unread, so an unknown value
    // is never cast to Task.
    if (task_type == static_cast<int>(Task::REFILL) || task_type == static_cast<int>(Task::REPAIR)) {
        m->task.type = static_cast<Task>(task_type);
        m->task.remaining = real(task_dict, "remaining", 0.0);
    }
    return m;
}

}  // namespace bodro
