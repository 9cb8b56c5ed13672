/*
 * Builds the city's points, one for each listed position up to a limit, from a single local
 * generator with a fixed seed. Every point consumes its draws in the same order: address, traffic
 * variation, rent factor. Adding, removing or reordering a draw therefore changes the values that
 * follow it. The set of addresses already given lives across the whole loop, so that names do not
 * repeat.
 */
#include "core/point_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>

#include "core/catalog.h"
#include "core/city.h"
#include "core/money.h"
#include "core/rng.h"

namespace bodro::PointGenerator {

namespace {

constexpr std::array<const char*, 3> STREET_TYPES = {"ул.", "просп.", "пер."};
constexpr std::array<const char*, 18> STREET_NAMES = {
    "Лесная", "Садовая", "Речная", "Солнечная", "Мира", "Победы", "Рабочая", "Гагарина", "Ленина",
    "Центральная", "Парковая", "Заводская", "Школьная", "Больничная", "Аэродромная", "Набережная",
    "Стадионная", "Торговая"};
constexpr int ADDRESS_ATTEMPTS = 300;
constexpr int MAX_POINTS = 100;

// The centre of foot traffic and the distance at which traffic bottoms out.
constexpr double TRAFFIC_CX = 0.55;
constexpr double TRAFFIC_CY = 0.5;
constexpr double TRAFFIC_REACH = 0.6;

// Retries until the address is new. The number of draws used depends on how many repeats occur, so
// editing the street lists also shifts later traffic and rents.
std::string draw_address(Rng& rng, std::unordered_set<std::string>& given) {
    for (int attempt = 0; attempt < ADDRESS_ATTEMPTS; ++attempt) {
        // Three draws per attempt, in this order: street type, street name, house number.
        const auto type = rng.randint(0, static_cast<long long>(STREET_TYPES.size()) - 1);
        const auto name = rng.randint(0, static_cast<long long>(STREET_NAMES.size()) - 1);
        const auto house = rng.randint(1, 120);
        std::string address = std::string(STREET_TYPES[type]) + " " + STREET_NAMES[name] + ", " +
                              std::to_string(house);
        if (given.insert(address).second) return address;
    }
    // Numbers from 200 up cannot clash with drawn houses, which end at 120, and this search takes
    // no random draws. With at most 100 points it finds a free number long before it runs out.
    for (int number = 200; number < 200 + 100000; ++number) {
        std::string address = "ул. Лесная, " + std::to_string(number);
        if (given.insert(address).second) return address;
    }
    return "ул. Лесная, 999";
}

}  // namespace

// The order of the tests matters, as each relies on the earlier ones having failed: (0.8, 0.1) is
// "Северный" although it also meets the second test, and (0.8, 0.5) reaches "Центр". Bounds are
// strict, so x = 0.7 belongs to the middle column.
std::string district_for(double x, double y) {
    if (y < 0.18) return "Северный";
    if (x > 0.7 && y < 0.4) return "Студенческий";
    if (x > 0.7 && y < 0.6) return "Центр";
    if (x > 0.7 && y < 0.85) return "Вокзальный";
    if (x > 0.7) return "Авиагородок";
    if (x < 0.33 && y < 0.45) return "Заречный";
    if (x < 0.33 && y < 0.8) return "Промышленный";
    if (x < 0.33) return "Парковый";
    if (y < 0.55) return "Старый город";
    return "Прибрежный";
}

std::vector<PointDescription> generate() {
    Rng rng(CityConfig::SEED);
    std::unordered_set<std::string> given;
    const auto& positions = CityPositions::positions();
    const int count = std::min(static_cast<int>(positions.size()), MAX_POINTS);

    std::vector<PointDescription> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const NormPos pos = positions[static_cast<std::size_t>(i)];
        PointDescription point;
        point.id = "p" + std::to_string(i);
        point.x = pos.x;
        point.y = pos.y;
        point.name = draw_address(rng, given);
        point.district = district_for(pos.x, pos.y);

        const double d = std::hypot(pos.x - TRAFFIC_CX, pos.y - TRAFFIC_CY);
        // Falls in a straight line from 82 at the centre to 24 at distance 0.6 and beyond, then
        // varies by up to 3 either way. At distance 0.3 the base is 82 - 29 = 53.
        const double t = 82.0 - 58.0 * std::clamp(d / TRAFFIC_REACH, 0.0, 1.0) + rng.uniform(-3.0, 3.0);
        point.traffic = std::clamp(round_whole(t), 18.0, 90.0);

        const double factor = rng.uniform(55.0, 75.0);
        // Uses the traffic already rounded and clamped: 53 with a factor of 60 gives 3180, stored
        // as 3200.
        point.rent = round_to_step(point.traffic * factor, 100.0);

        point.icon = Catalog::district_info(point.district).icon;
        points.push_back(std::move(point));
    }
    return points;
}

}  // namespace bodro::PointGenerator
