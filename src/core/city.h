#pragma once
#include <array>
#include <cstdint>

#include "core/static_records.h"

namespace bodro {

namespace CityConfig {
inline constexpr double WORLD_WIDTH = 4800.0;
inline constexpr double WORLD_HEIGHT = 6324.0;
inline constexpr double METERS = 12000.0;  // the map's width in metres
inline constexpr std::uint32_t SEED = 20241119u;
}  // namespace CityConfig

namespace CityPositions {
inline constexpr int COUNT = 100;
// The fixed normalised positions; point "p<i>" stands at entry i.
const std::array<NormPos, COUNT>& positions();
}  // namespace CityPositions

}  // namespace bodro
