#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/econ.h"
#include "core/json_read.h"
#include "core/static_records.h"

namespace bodro {

enum class Task : int { NONE = 0, REFILL = 1, REPAIR = 2 };

// The service job in progress on a machine; type NONE means no job.
struct ServiceJob {
    Task type = Task::NONE;
    double remaining = 0.0;  // game seconds
    bool empty() const { return type == Task::NONE; }
    bool operator==(const ServiceJob&) const = default;
};

// One vending machine standing at one point.
struct VMMachine {
    std::string id;
    std::string name;
    std::optional<MachineData> data;
    std::string location_id;
    double condition = 100.0;
    Stock stock{};
    double price = Econ::REFERENCE_PRICE;
    int level = 1;
    std::vector<std::string> menu = Econ::DEFAULT_MENU;
    long long total_served = 0;
    double total_revenue = 0.0;
    ServiceJob task;

    VMMachine() = default;
    VMMachine(std::string id, std::optional<MachineData> type, std::string location_id);

    static Stock empty_stock() { return Stock{}; }
    int capacity() const;
    double wear() const { return 100.0 - condition; }
    bool is_broken() const;
    bool is_busy() const { return !task.empty(); }
    double refill_cost(const PriceMap& prices, double discount = 0.0) const;
    double repair_cost() const;
    double fill_stock(const PriceMap& prices, double discount = 0.0);
    double repair();
    void apply_daily_wear();

    // Every field: a round trip through to_dict and from_dict gives an equal machine.
    bool operator==(const VMMachine&) const = default;
    Json to_dict() const;
    static std::shared_ptr<VMMachine> from_dict(const Json& dict);
};

using MachinePtr = std::shared_ptr<VMMachine>;

}  // namespace bodro
