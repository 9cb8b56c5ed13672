#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/color.h"
#include "core/static_records.h"

namespace bodro {

struct DistrictInfo {
    std::string name;
    Color color;
    std::string icon;
};

namespace Catalog {

inline constexpr const char* DEFAULT_ICON = "🏪";
inline constexpr Color DEFAULT_DISTRICT_COLOR{0.55, 0.5, 0.45};

// The 100 points in index order; built on the first call and cached for the run.
const std::vector<LocationData>& locations();
// Rebuilt on every call: compare these records by id, never by identity.
std::vector<MachineData> machines();
std::vector<EmployeeData> employee_roles();
std::vector<TechData> techs();

// Points live in the cache, so the pointer stays valid for the run; nullptr when unknown.
const LocationData* location_by_id(const std::string& id);
std::optional<MachineData> machine_by_id(const std::string& id);
std::optional<TechData> tech_by_id(const std::string& id);
std::optional<EmployeeData> role_by_enum(Role role);

// The distinct districts of all points, sorted by character code.
std::vector<std::string> districts();
// The ten districts of the table, in table order.
const std::vector<DistrictInfo>& district_table();
// Colour and icon of a district name; the defaults for an unknown one.
DistrictInfo district_info(const std::string& name);

}  // namespace Catalog
}  // namespace bodro
