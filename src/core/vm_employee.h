/*
 * Declares the staff record as plain fields, with pay and effectiveness computed from them on each
 * call.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/json_read.h"
#include "core/static_records.h"

namespace bodro {

// One hired staff member.
struct VMEmployee {
    std::string id;
    std::string name;
    // May be empty; salary() is 0 then.
    std::optional<EmployeeData> role_data;
    int skill = 1;
    // 0 is fully rested and 100 is the cap that end_day() applies.
    double fatigue = 0.0;
    // Chooses between recovery and added fatigue in end_day(), which then clears it.
    bool resting_today = false;

    VMEmployee() = default;
    VMEmployee(std::string id, std::string name, std::optional<EmployeeData> role, int skill = 1);

    double salary() const;
    double effectiveness() const;
    void end_day();

    bool operator==(const VMEmployee&) const = default;
    Json to_dict() const;
    static std::shared_ptr<VMEmployee> from_dict(const Json& dict);
};

using EmployeePtr = std::shared_ptr<VMEmployee>;

}  // namespace bodro
