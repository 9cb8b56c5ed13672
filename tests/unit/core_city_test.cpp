/*
 * Checks the generated city: distinct map positions, the rule that turns a position into a
 * district, the limits and formulas for each point, and that generation repeats exactly. Positions
 * from CityPositions and the points made by PointGenerator are compared with what
 * Catalog::locations() offers the game. Index i, id "p" plus i and position i have to stay
 * aligned, since saves refer to points by id alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "core/catalog.h"
#include "core/city.h"
#include "core/econ.h"
#include "core/point_generator.h"

namespace bodro {
namespace {

TEST(City, PositionsAreDistinct) {
    std::set<std::pair<double, double>> seen;
    for (const auto& p : CityPositions::positions()) {
        // insert() reports false for a pair already present, so a repeated position fails here.
        EXPECT_TRUE(seen.insert({p.x, p.y}).second) << p.x << ", " << p.y;
        EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1);
    }
}

TEST(City, DistrictRuleTakesTheFirstMatch) {
    struct Case { double x, y; const char* district; };
    // The regions overlap, so the order of the rules matters. At x 0.71 the point with y 0.39 is
    // still Студенческий, while y 0.4 already falls to Центр, which pins the boundary as
    // exclusive.
    const Case cases[] = {
        {0.9, 0.1, "Северный"},      {0.71, 0.39, "Студенческий"}, {0.71, 0.4, "Центр"},
        {0.8, 0.6, "Вокзальный"},    {0.8, 0.85, "Авиагородок"},   {0.7, 0.5, "Старый город"},
        {0.2, 0.44, "Заречный"},     {0.2, 0.79, "Промышленный"},  {0.2, 0.9, "Парковый"},
        {0.33, 0.5, "Старый город"}, {0.5, 0.55, "Прибрежный"},
    };
    for (const auto& c : cases) EXPECT_EQ(PointGenerator::district_for(c.x, c.y), c.district) << c.x << ", " << c.y;
}

TEST(City, DistrictSizes) {
    std::map<std::string, int> counts;
    for (const auto& loc : Catalog::locations()) counts[loc.district]++;
    // The counts add up to the 100 points. Парковый is a possible result of the rule, but no point
    // lies there, so it is missing here and from districts().
    const std::map<std::string, int> expected = {
        {"Старый город", 26}, {"Прибрежный", 17}, {"Северный", 14}, {"Промышленный", 12}, {"Центр", 10},
        {"Заречный", 7},      {"Вокзальный", 7},  {"Студенческий", 5}, {"Авиагородок", 2},
    };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(Catalog::districts(),
              (std::vector<std::string>{"Авиагородок", "Вокзальный", "Заречный", "Прибрежный", "Промышленный",
                                        "Северный", "Старый город", "Студенческий", "Центр"}));
}

TEST(City, EveryPointIsWithinTheRules) {
    const auto& locs = Catalog::locations();
    ASSERT_EQ(locs.size(), 100u);
    std::set<std::string> addresses;
    for (std::size_t i = 0; i < locs.size(); ++i) {
        const auto& loc = locs[i];
        SCOPED_TRACE(loc.id);
        EXPECT_EQ(loc.id, "p" + std::to_string(i));
        EXPECT_TRUE(addresses.insert(loc.title).second) << "duplicate address " << loc.title;
        EXPECT_GE(loc.base_traffic, 18.0);
        EXPECT_LE(loc.base_traffic, 90.0);
        // Equal to its own rounding, so traffic is a whole number although it is stored as a real.
        EXPECT_EQ(loc.base_traffic, std::round(loc.base_traffic));
        EXPECT_GE(loc.rent_per_day, 1000.0);
        EXPECT_LE(loc.rent_per_day, 6800.0);
        EXPECT_EQ(std::fmod(loc.rent_per_day, 100.0), 0.0);
        EXPECT_GE(loc.price, 36000.0);
        EXPECT_LE(loc.price, 79000.0);
        EXPECT_EQ(std::fmod(loc.price, 1000.0), 0.0);
        // The price follows from traffic, rounded to thousands. Traffic 68 gives 25000 + 40800 =
        // 65800, so 66000. The traffic limits 18 and 90 give 36000 and 79000, the price limits
        // above.
        EXPECT_EQ(loc.price, std::round((25000.0 + loc.base_traffic * 600.0) / 1000.0) * 1000.0);
        const auto district = Catalog::district_info(loc.district);
        EXPECT_EQ(loc.icon, district.icon);
        EXPECT_EQ(loc.color, district.color);
        EXPECT_EQ(loc.unlock_level, 1);
        EXPECT_EQ(loc.demand_scale, 1.0);
        EXPECT_EQ(loc.map_pos.x, CityPositions::positions()[i].x);
        EXPECT_EQ(loc.map_pos.y, CityPositions::positions()[i].y);
    }
}

TEST(City, StartPoint) {
    const LocationData* p0 = Catalog::location_by_id(Econ::START_LOCATION);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->id, "p0");
    EXPECT_DOUBLE_EQ(p0->map_pos.x, 0.6125);
    EXPECT_DOUBLE_EQ(p0->map_pos.y, 0.3679);
    EXPECT_EQ(p0->district, "Старый город");
}

TEST(City, GenerationIsRepeatable) {
    // generate() is called directly, because the cached list would only be compared with itself.
    const auto a = PointGenerator::generate();
    const auto b = PointGenerator::generate();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].traffic, b[i].traffic);
        EXPECT_EQ(a[i].rent, b[i].rent);
        EXPECT_EQ(a[i].district, b[i].district);
    }
}

// Saves name points only by id, so the city must never change between versions or devices.
TEST(City, GoldenFirstPoints) {
    struct Golden { const char* address; double traffic; double rent; double price; };
    const Golden golden[] = {
        {"пер. Гагарина, 33", 68.0, 4200.0, 66000.0},
        {"ул. Центральная, 28", 42.0, 2900.0, 50000.0},
        {"ул. Стадионная, 78", 67.0, 4600.0, 65000.0},
    };
    const auto& locs = Catalog::locations();
    // A failure here means existing saves would find different points behind the same ids;
    // changing the expected values does not cure that.
    for (std::size_t i = 0; i < std::size(golden); ++i) {
        SCOPED_TRACE(locs[i].id);
        EXPECT_EQ(locs[i].title, golden[i].address);
        EXPECT_EQ(locs[i].base_traffic, golden[i].traffic);
        EXPECT_EQ(locs[i].rent_per_day, golden[i].rent);
        EXPECT_EQ(locs[i].price, golden[i].price);
    }
}

}  // namespace
}  // namespace bodro
