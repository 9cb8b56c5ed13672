/*
 * Holds the game's fixed records for points, machines, staff roles, technologies and districts,
 * with lookups over them. Points are built once from the generator's output, which gains a price
 * and its district's colour on the way, and are then shared by reference for the run. The other
 * record lists are written out here and handed out as fresh copies. The texts are what the player
 * reads; the ids tie records together, so a changed id must be changed wherever another record
 * names it.
 */
#include "core/catalog.h"

#include <algorithm>

#include "core/money.h"
#include "core/point_generator.h"

namespace bodro::Catalog {

namespace {

// Purchase price of a point: whole thousands growing with its traffic.
double point_price(double traffic) { return round_whole((25000.0 + traffic * 600.0) / 1000.0) * 1000.0; }

// Turns each generated point into a record, keeping the generator's order. The price follows from
// traffic alone: a traffic of 100 gives (25000 + 60000) / 1000 = 85, so 85000.
std::vector<LocationData> build_locations() {
    std::vector<LocationData> result;
    for (const auto& point : PointGenerator::generate()) {
        LocationData loc;
        loc.id = point.id;
        loc.title = point.name;
        loc.base_traffic = point.traffic;
        loc.rent_per_day = point.rent;
        loc.unlock_level = 1;
        loc.demand_scale = 1.0;
        loc.icon = point.icon;
        // The colour is copied into the record here, so a district missing from the table gives
        // its points the default colour for the whole run.
        loc.color = district_info(point.district).color;
        loc.district = point.district;
        loc.map_pos = {point.x, point.y};
        loc.price = point_price(point.traffic);
        result.push_back(std::move(loc));
    }
    return result;
}

}  // namespace

const std::vector<LocationData>& locations() {
    // The list is built inside this initialisation, so nothing that build_locations calls,
    // district_info included, may call locations() itself: entering a static's initialisation
    // again is undefined behaviour. Once built it is never changed, which is what keeps references
    // and pointers to its records valid.
    static const std::vector<LocationData> cache = build_locations();
    return cache;
}

// The ids "energy" and "premium" are also the values of the UNLOCK_MACHINE technologies in
// techs(), so both places must agree. No technology names "basic".
std::vector<MachineData> machines() {
    return {
        {"basic", "Классический автомат", 60000.0, 80, 1.0, 1.0, 1, 0.0,
         "Надёжная базовая модель. Недорогая, но требует частого обслуживания."},
        {"energy", "Энергосберегающий", 120000.0, 140, 0.6, 0.7, 5, 0.1,
         "Медленнее изнашивается, дешевле ремонт и обслуживание, −10% к себестоимости."},
        {"premium", "Премиум-автомат", 250000.0, 220, 0.5, 0.6, 9, 0.15,
         "Поддержка мобильного приложения, большая вместимость и −15% к себестоимости."},
    };
}

std::vector<EmployeeData> employee_roles() {
    return {
        {Role::TECHNICIAN, "Техник", 1500.0, 300.0,
         "Ускоряет ремонт и пополнение, снижает аварийность. Навык ×10% к скорости.", "🔧"},
        {Role::MANAGER, "Менеджер", 2000.0, 400.0,
         "Снижает расходы (аренда/закупка) и слегка повышает спрос. Навык ×2%.", "📋"},
        {Role::MARKETER, "Маркетолог", 1800.0, 400.0, "Повышает спрос во всех автоматах. Навык ×3%.", "📣"},
    };
}

// The braces after the two numbers list the ids of other technologies, and each of them stands
// earlier in the list. Following them back from premium_beans gives espresso_mastery, raf,
// cappuccino and latte. The string after the effect depends on its kind: a drink id from
// Econ::DRINKS or a machine id for the unlocks, a decimal fraction for the demand and margin
// bonuses. The percentage in a bonus's description is separate text, so "+5%" and "0.05" have to
// be changed together.
std::vector<TechData> techs() {
    return {
        {"latte", "Латте",
         "Открывает напиток «Латте» (+25% к премиум-цене).",
         15000.0, 4.0, {}, Effect::UNLOCK_DRINK, "latte", "☕"},
        {"cappuccino", "Капучино",
         "Открывает «Капучино».",
         20000.0, 6.0, {"latte"}, Effect::UNLOCK_DRINK, "cappuccino", "☕"},
        {"raf", "Раф",
         "Открывает «Раф» — самый маржинальный напиток.",
         40000.0, 10.0, {"cappuccino"}, Effect::UNLOCK_DRINK, "raf", "☕"},
        {"americano", "Американо",
         "Открывает «Американо».",
         12000.0, 3.0, {}, Effect::UNLOCK_DRINK, "americano", "☕"},
        {"cups", "Эко-стаканы",
         "Улучшенные стаканы: +5% спроса.",
         12000.0, 4.0, {}, Effect::DEMAND_BONUS, "0.05", "🥤"},
        {"syrup_line", "Сезонные сиропы",
         "+10% к марже премиум-напитков.",
         25000.0, 6.0, {"latte"}, Effect::MARGIN_BONUS, "0.10", "🍯"},
        {"cold_drinks", "Холодные напитки",
         "Ледяные напитки: +6% спроса.",
         25000.0, 6.0, {"cups"}, Effect::DEMAND_BONUS, "0.06", "🧊"},
        {"premium_milk", "Премиальное молоко",
         "Лучшее молоко: +8% к марже.",
         35000.0, 8.0, {"latte"}, Effect::MARGIN_BONUS, "0.08", "🥛"},
        {"energy_machine", "Энергосберегающий автомат",
         "Открывает тип «Энергосберегающий» и −15% к затратам на ремонт.",
         60000.0, 12.0, {"cups"}, Effect::UNLOCK_MACHINE, "energy", "⚡"},
        {"auto_restock", "Автопополнение",
         "Автоматы пополняются сами со скидкой 10%.",
         30000.0, 8.0, {}, Effect::AUTO_RESTOCK, "0.10", "🚚"},
        {"mobile_app", "Мобильное приложение",
         "Заказ с телефона: +12% спроса.",
         80000.0, 16.0, {"auto_restock"}, Effect::DEMAND_BONUS, "0.12", "📱"},
        {"contactless", "Бесконтактная оплата",
         "Оплата картой/телефоном: +8% спроса.",
         45000.0, 10.0, {"mobile_app"}, Effect::DEMAND_BONUS, "0.08", "💳"},
        {"smart_pricing", "Динамические цены",
         "Умные цены по спросу: +7% к марже.",
         50000.0, 12.0, {"mobile_app"}, Effect::MARGIN_BONUS, "0.07", "📈"},
        {"branding", "Брендинг сети",
         "Узнаваемый бренд: +12% спроса.",
         90000.0, 20.0, {"contactless"}, Effect::DEMAND_BONUS, "0.12", "⭐"},
        {"premium_machine", "Премиум-автомат",
         "Открывает «Премиум-автомат».",
         100000.0, 16.0, {"mobile_app"}, Effect::UNLOCK_MACHINE, "premium", "💎"},
        {"thermal_cups", "Термостаканы",
         "Горячий кофе дольше не остывает: +5% маржа.",
         30000.0, 8.0, {"cups"}, Effect::MARGIN_BONUS, "0.05", "☕"},
        {"espresso_mastery", "Мастерство бариста",
         "Идеальный эспрессо: +6% маржа.",
         45000.0, 12.0, {"raf"}, Effect::MARGIN_BONUS, "0.06", "🎓"},
        {"delivery", "Доставка кофе",
         "Кофе с доставкой по офисам: +8% спроса.",
         60000.0, 12.0, {"mobile_app"}, Effect::DEMAND_BONUS, "0.08", "🛵"},
        {"loyalty", "Программа лояльности",
         "Бонусы постоянным клиентам: +10% спроса.",
         70000.0, 14.0, {"branding"}, Effect::DEMAND_BONUS, "0.10", "🎁"},
        {"franchise", "Франшиза сети",
         "Готовая бизнес-модель: +8% спроса.",
         90000.0, 16.0, {"loyalty"}, Effect::DEMAND_BONUS, "0.08", "🏪"},
        {"auto_repair", "Автопочинка",
         "Автоматы сами ремонтируются каждую ночь.",
         80000.0, 14.0, {"energy_machine"}, Effect::AUTO_REPAIR, "", "🔧"},
        {"night_cafe", "Ночное кафе",
         "Кофе для ночных прохожих: +5% спроса.",
         50000.0, 10.0, {"auto_repair"}, Effect::DEMAND_BONUS, "0.05", "🌙"},
        {"digital_sign", "Цифровая вывеска",
         "Яркая вывеска привлекает: +6% спроса.",
         40000.0, 10.0, {"mobile_app"}, Effect::DEMAND_BONUS, "0.06", "📺"},
        {"supplier_deal", "Прямые поставки",
         "Контракт с поставщиком: +7% маржа.",
         55000.0, 12.0, {"auto_restock"}, Effect::MARGIN_BONUS, "0.07", "📦"},
        {"premium_beans", "Спешелти зёрна",
         "Премиальные зёрна: +6% маржа.",
         65000.0, 14.0, {"espresso_mastery"}, Effect::MARGIN_BONUS, "0.06", "🌱"},
    };
}

const LocationData* location_by_id(const std::string& id) {
    // The loop variable must stay a reference: with a copy, the returned address would point at a
    // local that is gone after the return.
    for (const auto& loc : locations())
        if (loc.id == id) return &loc;
    return nullptr;
}

// The lookups keep one copy of their list: a screen asks for many entries while it is built.
std::optional<MachineData> machine_by_id(const std::string& id) {
    // Filled on the first lookup and constant afterwards. The caller receives its own copy of the
    // record, so changing that does not alter later lookups.
    static const std::vector<MachineData> all = machines();
    for (const auto& m : all)
        if (m.id == id) return m;
    return std::nullopt;
}

std::optional<TechData> tech_by_id(const std::string& id) {
    static const std::vector<TechData> all = techs();
    for (const auto& t : all)
        if (t.id == id) return t;
    // An unknown id gives an empty optional, so a caller holding an id from elsewhere must test
    // the result before reading it.
    return std::nullopt;
}

std::optional<EmployeeData> role_by_enum(Role role) {
    // The list is a temporary that lives only as long as this loop, so the matching record has to
    // leave by value; a pointer to it, as location_by_id returns, would dangle.
    for (auto& r : employee_roles())
        if (r.role == role) return r;
    return std::nullopt;
}

// Names come from the points and not from district_table(), so a table district without points is
// left out, and a point's district that the table lacks still appears.
std::vector<std::string> districts() {
    std::vector<std::string> names;
    for (const auto& loc : locations())
        if (std::find(names.begin(), names.end(), loc.district) == names.end()) names.push_back(loc.district);
    // std::string compares bytes, and UTF-8 byte order is character-code order.
    std::sort(names.begin(), names.end());
    return names;
}

const std::vector<DistrictInfo>& district_table() {
    static const std::vector<DistrictInfo> table = {
        {"Старый город", {0.72, 0.56, 0.38}, "🏛\uFE0F"},
        {"Центр", {0.88, 0.72, 0.4}, "🏦"},
        {"Северный", {0.45, 0.55, 0.45}, DEFAULT_ICON},
        {"Заречный", {0.42, 0.52, 0.72}, "🏘\uFE0F"},
        {"Студенческий", {0.55, 0.47, 0.78}, "🏫"},
        {"Вокзальный", {0.62, 0.56, 0.4}, "🚉"},
        {"Прибрежный", {0.36, 0.6, 0.66}, "⛲"},
        {"Промышленный", {0.52, 0.52, 0.56}, "🏭"},
        {"Авиагородок", {0.58, 0.52, 0.72}, "✈\uFE0F"},
        {"Парковый", {0.4, 0.6, 0.42}, "🌳"},
    };
    return table;
}

DistrictInfo district_info(const std::string& name) {
    for (const auto& d : district_table())
        if (d.name == name) return d;
    // The unknown name is kept in the result, so it can still be shown. The icon alone does not
    // reveal a fallback, because "Северный" has the default icon too.
    return {name, DEFAULT_DISTRICT_COLOR, DEFAULT_ICON};
}

}  // namespace bodro::Catalog
