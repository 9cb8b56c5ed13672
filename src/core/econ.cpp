/*
 * Keeps the drink and competitor tables and the pure rules for tax, level and season. Results
 * depend only on the arguments and constants, so calls may come in any order.
 */
#include "core/econ.h"

#include <algorithm>

namespace bodro::Econ {

const std::vector<DrinkData>& DRINKS() {
    static const std::vector<DrinkData> drinks = {
        {"espresso", "Эспрессо", 100.0, 1.0, {1, 0, 0, 1}},
        {"americano", "Американо", 120.0, 1.1, {2, 0, 0, 1}},
        {"latte", "Латте", 160.0, 1.25, {1, 1, 0, 1}},
        {"cappuccino", "Капучино", 150.0, 1.2, {1, 1, 0, 1}},
        {"raf", "Раф", 240.0, 1.6, {1, 1, 1, 1}},
    };
    return drinks;
}

const DrinkData* drink(const std::string& id) {
    for (const auto& d : DRINKS())
        if (d.id == id) return &d;
    return nullptr;
}

const std::vector<CompetitorDef>& COMPETITORS_DEF() {
    static const std::vector<CompetitorDef> defs = {
        {"fastcoffee", "Быстрый Кофе", "aggressive_price", {0.85, 0.4, 0.35}, 1.0, 0.5, 0.3},
        {"megavending", "МегаВендинг", "expansion", {0.4, 0.55, 0.85}, 0.3, 1.0, 0.4},
        {"coffeeexpress", "КофеЭкспресс", "marketing", {0.85, 0.7, 0.3}, 0.4, 0.6, 1.0},
    };
    return defs;
}

// Each bracket taxes only its own slice: a profit of 200000 pays 0 on the first 30000, 15600 on
// the next 120000 and 10000 on the last 50000, 25600 in all.
double tax(double profit) {
    double total = 0.0;
    double lower = 0.0;
    for (const auto& bracket : TAX_BRACKETS) {
        if (profit > lower) total += (std::min(profit, bracket.up_to) - lower) * bracket.rate;
        lower = bracket.up_to;
    }
    return total;
}

int level_for(double total_revenue) {
    int level = 1;
    // Relies on ascending thresholds, as the last one reached wins: 300000 reaches index 2, so
    // level 3.
    for (std::size_t i = 1; i < LEVEL_THRESHOLDS.size(); ++i)
        if (total_revenue >= LEVEL_THRESHOLDS[i]) level = static_cast<int>(i) + 1;
    return level;
}

int season_for(int day) {
    // Kept in 0-3 also for a day before the first (the modulo of a negative quotient is negative).
    const int season = (day / 15) % 4;
    // Day -20 gives -1, which becomes 3.
    return season < 0 ? season + 4 : season;
}

int ingredient_index(const std::string& id) {
    for (int i = 0; i < INGREDIENT_COUNT; ++i)
        if (id == INGREDIENT_IDS[i]) return i;
    return -1;
}

}  // namespace bodro::Econ
