#pragma once
#include <memory>

#include "services/ad_manager.h"
#include "services/economy_manager.h"
#include "services/game_state.h"
#include "services/platform.h"
#include "services/save_manager.h"
#include "services/sound_manager.h"

namespace bodro {

// The device facilities the services use; a missing one gets its silent stand-in.
struct Platform {
    std::unique_ptr<AudioVoice> voice;
    std::unique_ptr<Vibrator> vibrator;
    std::unique_ptr<AdSdk> ad_sdk;
};

// Owns the five global services, created in start-up order and then linked to each other.
// main() creates one; each test creates a fresh one.
class Services {
public:
    explicit Services(Platform platform = {});
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    GameState game;
    EconomyManager economy;
    SaveManager save;
    AdManager ads;
    SoundManager sound;
};

}  // namespace bodro
