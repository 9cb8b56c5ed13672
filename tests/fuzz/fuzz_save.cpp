// Feeds arbitrary bytes as save.json through the whole load path, then plays on a little:
// one save and one day of slots on whatever the load put in memory.
#include <cstddef>
#include <cstdint>

#include "core/econ.h"
#include "fuzz_support.h"
#include "services/services.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    bodro::fuzz::process();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bodro;
    fuzz::write_input("save.json", data, size);
    Services services;
    if (!services.save.load_game()) return 0;
    services.save.save_game();
    for (int i = 0; i < Econ::SLOT_COUNT; ++i) services.economy.advance_slot();
    return 0;
}
