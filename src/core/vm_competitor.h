#pragma once
#include <memory>
#include <string>

#include "core/color.h"
#include "core/json_read.h"

namespace bodro {

// One computer-run rival chain.
struct VMCompetitor {
    std::string id;
    std::string name;
    std::string strategy = "expansion";
    Color color;
    double aggression = 0.5;
    double expansion = 0.5;
    double marketing = 0.5;
    double capital = 500.0;
    int machines = 1;
    double market_share = 0.0;

    double strength() const { return machines * (1.0 + marketing * 0.5); }

    bool operator==(const VMCompetitor&) const = default;
    Json to_dict() const;
    // The colour is not stored: it comes from the definition with the same id, white otherwise.
    static std::shared_ptr<VMCompetitor> from_dict(const Json& dict);
};

using CompetitorPtr = std::shared_ptr<VMCompetitor>;

}  // namespace bodro
