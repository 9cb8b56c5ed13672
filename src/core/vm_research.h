#pragma once
#include <memory>
#include <optional>

#include "core/json_read.h"
#include "core/static_records.h"

namespace bodro {

// The player's state of one technology.
struct VMResearch {
    enum State : int { LOCKED = 0, AVAILABLE = 1, IN_PROGRESS = 2, DONE = 3 };

    std::optional<TechData> data;
    int state = LOCKED;
    double progress_hours = 0.0;

    VMResearch() = default;
    explicit VMResearch(std::optional<TechData> tech, int state = LOCKED) : data(std::move(tech)), state(state) {}

    bool is_done() const { return state == DONE; }
    double progress() const;
    // Adds hours to a node in progress; true exactly when this call finished it.
    bool advance(double hours_delta);

    bool operator==(const VMResearch&) const = default;
    Json to_dict() const;
    static std::shared_ptr<VMResearch> from_dict(const Json& dict);
};

using ResearchPtr = std::shared_ptr<VMResearch>;

}  // namespace bodro
