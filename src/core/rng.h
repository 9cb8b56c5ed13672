#pragma once
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace bodro {

// Portable pseudo-random generator: std::mt19937's output is fixed by the C++ standard, and
// the mapping to ranges below is our own, so a seed gives the same draws on every platform.
// Never use the std distributions for game sequences: their algorithms differ between libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 5489u);
    void seed(std::uint64_t seed);  // reduced modulo 2^32

    std::uint32_t next_u32();
    // Whole number drawn uniformly from [a, b], both ends included (a <= b).
    long long randint(long long a, long long b);
    // Real drawn uniformly from [0, 1) with 53 bits of precision (two 32-bit outputs).
    double random();
    // Real drawn uniformly from [a, b).
    double uniform(double a, double b);

    // Fisher-Yates shuffle driven by randint.
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            auto j = static_cast<std::size_t>(randint(0, static_cast<long long>(i) - 1));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::mt19937 engine_;
};

// The one shared generator of the run (events, weather, task shuffles).
Rng& shared_rng();
// Seeds the shared generator from the OS entropy source (start-up).
void seed_shared_rng_randomly();

}  // namespace bodro
