#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "core/rng.h"

namespace bodro {
namespace {

// The city, prices and tasks must come out the same on every device, so the mapping from the
// engine's raw output to ranges is pinned here against the standard engine itself.
TEST(Rng, MappingToRangesIsPinnedToTheStandardEngine) {
    Rng rng(20241119);
    std::mt19937 raw(20241119u);
    for (int i = 0; i < 50; ++i) {
        const auto expected = static_cast<long long>(raw() % 18u) + 3;
        EXPECT_EQ(rng.randint(3, 20), expected) << "draw " << i;
    }
    const std::uint32_t high = raw() >> 5;
    const std::uint32_t low = raw() >> 6;
    EXPECT_DOUBLE_EQ(rng.random(), (high * 67108864.0 + low) / 9007199254740992.0);
}

TEST(Rng, StandardEngineOutputIsTheDocumentedOne) {
    // The C++ standard fixes the 10000th output of a default-seeded mt19937.
    Rng rng;
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) value = rng.next_u32();
    EXPECT_EQ(value, 4123659995u);
}

TEST(Rng, SeedIsReducedModulo32Bits) {
    Rng a((1ull << 32) + 7);
    Rng b(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());

    Rng c(1);
    c.next_u32();
    c.seed(7);
    Rng d(7);
    EXPECT_EQ(c.next_u32(), d.next_u32());
}

TEST(Rng, RangesAreInclusiveAndStayInBounds) {
    Rng rng(1);
    std::set<long long> seen;
    for (int i = 0; i < 2000; ++i) {
        const auto v = rng.randint(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        const double r = rng.random();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        const double u = rng.uniform(55.0, 75.0);
        ASSERT_GE(u, 55.0);
        ASSERT_LT(u, 75.0);
    }
    EXPECT_EQ(seen.size(), 5u) << "both ends must be reachable";
    EXPECT_EQ(rng.randint(4, 4), 4);
}

TEST(Rng, ShuffleIsAPermutation) {
    Rng rng(3);
    std::vector<int> items(20);
    std::iota(items.begin(), items.end(), 0);
    auto shuffled = items;
    rng.shuffle(shuffled);
    EXPECT_NE(shuffled, items);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, items);
}

TEST(Rng, SharedGeneratorIsOneObject) {
    EXPECT_EQ(&shared_rng(), &shared_rng());
    shared_rng().seed(99);
    Rng fresh(99);
    EXPECT_EQ(shared_rng().next_u32(), fresh.next_u32());
}

}  // namespace
}  // namespace bodro
