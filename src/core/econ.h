#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/color.h"

namespace bodro {

// Ingredient indices: every stock and price map is an array in this order.
enum Ingredient : int { COFFEE = 0, MILK = 1, SYRUP = 2, CUP = 3 };
inline constexpr int INGREDIENT_COUNT = 4;
using Stock = std::array<int, INGREDIENT_COUNT>;
using PriceMap = std::array<double, INGREDIENT_COUNT>;

struct DrinkData {
    std::string id;
    std::string name;
    double price = 0.0;
    double premium = 1.0;
    std::array<int, INGREDIENT_COUNT> recipe{};
};

struct TaxBracket {
    double up_to;
    double rate;
};

struct CompetitorDef {
    std::string id;
    std::string name;
    std::string strategy;
    Color color;
    double aggression;
    double expansion;
    double marketing;
};

// Fixed economy rules and constants.
namespace Econ {

inline constexpr double SLOT_SECONDS = 4.0;
inline constexpr int SLOT_COUNT = 4;
inline constexpr double DAY_SECONDS = SLOT_SECONDS * SLOT_COUNT;
inline constexpr double MAX_OFFLINE_SECONDS = 21600.0;
inline constexpr double OFFLINE_EFFICIENCY = 0.5;

inline constexpr double START_MONEY = 100000.0;
inline constexpr const char* START_LOCATION = "p0";

inline constexpr std::array<const char*, SLOT_COUNT> SLOT_NAMES = {"Утро", "День", "Вечер", "Ночь"};
inline constexpr std::array<double, SLOT_COUNT> SLOT_SHARE = {0.35, 0.3, 0.25, 0.1};

enum Weather : int { SUN = 0, RAIN = 1, SNOW = 2 };
inline constexpr std::array<const char*, 3> WEATHER_NAMES = {"Солнце", "Дождь", "Снег"};
inline constexpr std::array<double, 3> WEATHER_FACTOR = {1.0, 0.85, 0.7};

inline constexpr std::array<const char*, 4> SEASON_NAMES = {"Весна", "Лето", "Осень", "Зима"};
inline constexpr std::array<double, 4> SEASON_FACTOR = {1.0, 1.12, 0.95, 1.2};

inline constexpr std::array<const char*, INGREDIENT_COUNT> INGREDIENT_IDS = {"coffee", "milk", "syrup", "cup"};
inline constexpr PriceMap INGREDIENT_BASE_PRICE = {30.0, 15.0, 20.0, 8.0};
inline constexpr double PRICE_FLUCTUATION = 0.2;
inline constexpr double INFLATION_PER_DAY = 0.001;
inline constexpr double PRICE_SURGE_MULTIPLIER = 2.0;

// The five drinks in catalogue order.
const std::vector<DrinkData>& DRINKS();
// The drink with this id, or nullptr.
const DrinkData* drink(const std::string& id);
inline const std::vector<std::string> DEFAULT_MENU = {"espresso"};
inline constexpr double MENU_ATTRACTION_BONUS = 0.02;
// The espresso list price: the demand formula's reference price and every new machine's price.
inline constexpr double REFERENCE_PRICE = 100.0;

inline constexpr double PRICE_ELASTICITY = 1.15;
inline constexpr double PRICE_FACTOR_MIN = 0.4;
inline constexpr double PRICE_FACTOR_MAX = 1.9;
inline constexpr double MIN_PRICE = 50.0;
inline constexpr double MAX_PRICE = 500.0;

inline constexpr double CONDITION_DECAY_PER_DAY = 2.0;
inline constexpr double REPAIR_COST_PER_POINT = 150.0;
inline constexpr double BROKEN_THRESHOLD = 15.0;

inline constexpr std::array<TaxBracket, 3> TAX_BRACKETS = {{{30000.0, 0.0}, {150000.0, 0.13}, {1e18, 0.2}}};
inline constexpr std::array<double, 13> LEVEL_THRESHOLDS = {
    0, 100000, 300000, 800000, 1600000, 3000000, 5000000, 8000000, 12000000, 18000000, 26000000, 36000000,
    50000000};

const std::vector<CompetitorDef>& COMPETITORS_DEF();

inline constexpr double EVENT_CHANCE_PER_DAY = 0.45;
inline constexpr double FESTIVAL_BOOST = 0.5;

// Marginal tax on one day's profit; 0 for a profit of 0 or less.
double tax(double profit);
// Company level 1-13 for a lifetime revenue.
int level_for(double total_revenue);
// Season 0-3 of a game day.
int season_for(int day);
// Index of an ingredient id, or -1.
int ingredient_index(const std::string& id);

}  // namespace Econ
}  // namespace bodro
