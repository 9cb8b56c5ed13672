#include "core/rng.h"

namespace bodro {

Rng::Rng(std::uint64_t seed) : engine_(static_cast<std::uint32_t>(seed)) {}

void Rng::seed(std::uint64_t seed) { engine_.seed(static_cast<std::uint32_t>(seed)); }

std::uint32_t Rng::next_u32() { return static_cast<std::uint32_t>(engine_()); }

long long Rng::randint(long long a, long long b) {
    if (b <= a) return a;
    // Computed in unsigned arithmetic so that even the widest ranges do not overflow.
    const auto span = static_cast<unsigned long long>(b) - static_cast<unsigned long long>(a) + 1ull;
    const auto draw = static_cast<unsigned long long>(next_u32());
    if (span == 0) return a + static_cast<long long>(draw);  // the full 64-bit range
    return static_cast<long long>(static_cast<unsigned long long>(a) + draw % span);
}

double Rng::random() {
    // Two separate statements: the order of the two draws must not depend on the compiler.
    const std::uint32_t high = next_u32() >> 5;
    const std::uint32_t low = next_u32() >> 6;
    return (high * 67108864.0 + low) / 9007199254740992.0;
}

double Rng::uniform(double a, double b) { return a + (b - a) * random(); }

Rng& shared_rng() {
    static Rng rng;
    return rng;
}

void seed_shared_rng_randomly() {
    std::random_device device;
    shared_rng().seed(device());
}

}  // namespace bodro
