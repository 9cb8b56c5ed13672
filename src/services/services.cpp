/*
 * Hands each service the shared game state, then attaches to game and economy the ones built after
 * them.
 */
#include "services/services.h"

namespace bodro {

Services::Services(Platform platform)
    : game(),
      economy(game),
      save(game, economy),
      ads(game, std::move(platform.ad_sdk)),
      sound(game, std::move(platform.voice), std::move(platform.vibrator)) {
    game.attach(&economy, &save, &sound);
    economy.attach(&save, &sound);
}

}  // namespace bodro
