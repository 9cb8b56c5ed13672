// The game the benchmarks that start from the player's save play: every point of the city bought
// (100 machines), money to spare, the map's hint seen, saved in the data directory.
#pragma once
#include "services/services.h"

namespace bodro::bench {

inline void saved_game_with_100_machines(Services& services) {
    GameState& game = services.game;
    game.new_game();
    game.money = 1e9;
    for (const LocationPtr& loc : game.locations) services.economy.buy_point(loc->data->id);
    game.hints_seen.insert("map");
    services.save.save_game();
}

}  // namespace bodro::bench
