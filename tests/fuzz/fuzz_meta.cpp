// Feeds arbitrary bytes as meta.json through the settings loader, then writes the settings back.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "services/game_state.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bodro::fuzz::process();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bodro::fuzz::write_input("meta.json", data, size);
    bodro::GameState game;
    game.load_meta();
    game.save_meta();
    return 0;
}
