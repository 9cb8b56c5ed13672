#pragma once
#include <string>
#include <vector>

namespace bodro {

// One generated point, before it becomes a LocationData.
struct PointDescription {
    std::string id;
    std::string name;
    double x = 0.0;
    double y = 0.0;
    double traffic = 0.0;
    double rent = 0.0;
    std::string district;
    std::string icon;
};

namespace PointGenerator {
// The city's points, deterministically from CityConfig::SEED; the same on every run and platform.
std::vector<PointDescription> generate();
// The district rule for a normalised position (no random draw).
std::string district_for(double x, double y);
}  // namespace PointGenerator

}  // namespace bodro
