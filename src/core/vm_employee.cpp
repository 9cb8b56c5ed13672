/*
 * Works out a staff member's pay and output, moves fatigue on at the end of each day, and converts
 * the record to and from JSON. Fatigue links the parts: end_day() raises or lowers it,
 * effectiveness() turns it into a factor, and from_dict() clamps a loaded value to the same 0 to
 * 100 range.
 */
#include "core/vm_employee.h"

#include <algorithm>

#include "core/catalog.h"

namespace bodro {

namespace {
constexpr double FATIGUE_SPAN = 130.0;
constexpr double MIN_EFFECTIVENESS = 0.3;
constexpr double REST_RECOVERY = 50.0;
constexpr double WORK_FATIGUE = 15.0;
}  // namespace

VMEmployee::VMEmployee(std::string id_, std::string name_, std::optional<EmployeeData> role, int skill_)
    : id(std::move(id_)), name(std::move(name_)), role_data(std::move(role)), skill(skill_) {}

double VMEmployee::salary() const { return role_data ? role_data->salary_for(skill) : 0.0; }

double VMEmployee::effectiveness() const {
    // Fatigue 65 gives 1 - 65/130 = 0.5. From 91 on the floor of 0.3 holds, since even full
    // fatigue of 100 would give about 0.23.
    return std::clamp(1.0 - fatigue / FATIGUE_SPAN, MIN_EFFECTIVENESS, 1.0);
}

void VMEmployee::end_day() {
    if (resting_today) fatigue = std::max(0.0, fatigue - REST_RECOVERY);
    else fatigue = std::min(100.0, fatigue + WORK_FATIGUE);
    // Rest covers a single day, so the flag must be set again for the next.
    resting_today = false;
}

Json VMEmployee::to_dict() const {
    return Json{
        {"id", id},
        {"name", name},
        {"role", role_data ? static_cast<int>(role_data->role) : 0},
        {"skill", skill},
        {"fatigue", fatigue},
        {"resting_today", resting_today},
    };
}

std::shared_ptr<VMEmployee> VMEmployee::from_dict(const Json& dict) {
    using namespace JsonRead;
    // A number that matches no catalogue role leaves the role empty, and salary() then returns 0.
    const int role_number = whole(dict, "role", 0);
    std::optional<EmployeeData> role;
    for (auto& r : Catalog::employee_roles())
        if (static_cast<int>(r.role) == role_number) role = r;
    auto e = std::make_shared<VMEmployee>(text(dict, "id", ""), text(dict, "name", ""), role,
                                          std::max(1, whole(dict, "skill", 1)));
    e->fatigue = std::clamp(real(dict, "fatigue", 0.0), 0.0, 100.0);
    e->resting_today = flag(dict, "resting_today", false);
    return e;
}

}  // namespace bodro
