#pragma once
#include <memory>

#include "core/static_records.h"

namespace bodro {

// One point of the city; data points into the catalogue's cache, which lives for the run.
struct VMLocation {
    const LocationData* data = nullptr;
    bool unlocked = false;

    VMLocation() = default;
    explicit VMLocation(const LocationData* data, bool unlocked = false) : data(data), unlocked(unlocked) {}
};

using LocationPtr = std::shared_ptr<VMLocation>;

}  // namespace bodro
