#pragma once
// The map for assistive technology: a list of the city's points, each named by its address and
// what stands there, with a press action that does what a tap on it does.
#include <string>

#include <QString>

namespace bodro {

class EconomyManager;
class GameState;
class MapView;
struct VMLocation;

// "пер. Гагарина, 33 — ваш автомат, сломан", "просп. Речная, 37 — свободна, 41 000 ₽".
QString spoken_point(const GameState& game, EconomyManager& economy, const VMLocation& point);

// Makes every MapView known to assistive technology as such; once per program, from the first map.
void install_map_accessibility();

// Tells assistive technology that the keyboard's point on `map` is now this one.
void announce_point_focus(MapView* map, const std::string& location_id);

}  // namespace bodro
