#pragma once
#include <string>
#include <vector>

#include "core/color.h"

namespace bodro {

// A machine type.
struct MachineData {
    std::string id;
    std::string title;
    double price = 800.0;
    int capacity = 30;
    double durability = 1.0;
    double energy_factor = 1.0;
    int unlock_level = 1;
    double upkeep_bonus = 0.0;
    std::string description;

    bool operator==(const MachineData&) const = default;
};

// A normalised position on the city map, y growing downward.
struct NormPos {
    double x = 0.5;
    double y = 0.5;
};

// A point of the city (one street address).
struct LocationData {
    std::string id;
    std::string title;
    double base_traffic = 30.0;
    double rent_per_day = 2000.0;
    int unlock_level = 1;
    double demand_scale = 1.0;
    std::string icon = "🏪";
    Color color{0.4, 0.5, 0.4};
    std::string district;
    NormPos map_pos;
    double price = 30000.0;
};

enum class Effect : int {
    NONE,
    UNLOCK_DRINK,
    UNLOCK_MACHINE,
    DEMAND_BONUS,
    COST_REDUCTION,
    MARGIN_BONUS,
    RESTOCK_DISCOUNT,
    REPAIR_DISCOUNT,
    AUTO_RESTOCK,
    AUTO_REPAIR,
};

// A technology of the research tree.
struct TechData {
    std::string id;
    std::string title;
    std::string description;
    double cost = 100.0;
    double hours = 2.0;
    std::vector<std::string> prerequisites;
    Effect effect = Effect::NONE;
    std::string value;
    std::string icon = "🔬";

    // The value read as a real number (0 when it is not one).
    double value_fraction() const;
    bool operator==(const TechData&) const = default;
};

enum class Role : int { TECHNICIAN = 0, MANAGER = 1, MARKETER = 2 };

// A staff role.
struct EmployeeData {
    Role role = Role::TECHNICIAN;
    std::string title;
    double base_salary = 15.0;
    double salary_per_skill = 3.0;
    std::string description;
    std::string icon = "🔧";

    double salary_for(int skill) const { return base_salary + (skill - 1) * salary_per_skill; }
    bool operator==(const EmployeeData&) const = default;
};

}  // namespace bodro
