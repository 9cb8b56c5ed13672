// The game as one save-file record, and back. The record comes from a file on the device, so
// reading trusts nothing: a wrong type is a missing key, and every value the rest of the game
// relies on (ids, ranges, a complete research tree) is put right here, once.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "core/catalog.h"
#include "core/econ.h"
#include "services/economy_manager.h"
#include "services/game_state.h"
#include "services/save_manager.h"

namespace bodro {

namespace {

constexpr std::size_t PNL_HISTORY_MAX = 60;
// The longest job: a repair lasts at most 10 game seconds.
constexpr double MAX_JOB_SECONDS = 10.0;
// No level reached in play comes near this; it keeps capacity and price formulas in range.
constexpr int MAX_MACHINE_LEVEL = 100000;
// Counters that grow by one a day, and amounts of money, are kept far from their type's limit,
// so that no later addition overflows or turns into infinity.
constexpr int MAX_COUNT = 1000000000;
constexpr long long MAX_CUPS = 1000000000000000LL;
constexpr double MAX_AMOUNT = 1e15;
constexpr double MIN_UI_SCALE = 0.5;
constexpr double MAX_UI_SCALE = 2.0;

double clamp_real(double value, double lo, double hi, double fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}

double amount(double value, double fallback) { return clamp_real(value, -MAX_AMOUNT, MAX_AMOUNT, fallback); }

// A stored amount of money; min is 0 for the ones that cannot be negative.
double amount_at(const Json& obj, const char* key, double fallback, double min = -MAX_AMOUNT) {
    return clamp_real(JsonRead::real(obj, key, fallback), min, MAX_AMOUNT, fallback);
}

int count_at(const Json& obj, const char* key, int fallback, int min = 0) {
    return std::clamp(JsonRead::whole(obj, key, fallback), min, MAX_COUNT);
}

std::vector<std::string> text_list(const Json& obj, const char* key) {
    std::vector<std::string> out;
    for (const Json& item : JsonRead::array(obj, key))
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

// The keys of an object whose value is true, the stored form of a set.
std::set<std::string> true_keys(const Json& obj, const char* key) {
    std::set<std::string> out;
    for (const auto& [name, value] : JsonRead::object(obj, key).items())
        if (value.is_boolean() && value.get<bool>()) out.insert(name);
    return out;
}

Json true_map(const std::set<std::string>& keys) {
    Json out = Json::object();
    for (const std::string& k : keys) out[k] = true;
    return out;
}

template <typename T>
Json dict_list(const std::vector<T>& items) {
    Json out = Json::array();
    for (const T& item : items) out.push_back(item.to_dict());
    return out;
}

template <typename Ptr>
Json ptr_list(const std::vector<Ptr>& items) {
    Json out = Json::array();
    for (const Ptr& item : items) out.push_back(item->to_dict());
    return out;
}

// Object entries of a stored list, each read by from_dict; anything that is not an object is skipped.
template <typename T>
std::vector<T> read_list(const Json& obj, const char* key) {
    std::vector<T> out;
    for (const Json& item : JsonRead::array(obj, key))
        if (item.is_object()) out.push_back(T::from_dict(item));
    return out;
}

// Operations find records by id and act on the first match, so a repeated or empty id would make
// a record unreachable: give it the next free "<prefix><number>", as new records are numbered.
template <typename Ptr>
void make_ids_unique(std::vector<Ptr>& records, const std::string& prefix) {
    std::set<std::string> used;
    std::vector<Ptr*> clashing;
    for (Ptr& record : records) {
        if (record->id.empty() || !used.insert(record->id).second) clashing.push_back(&record);
    }
    std::size_t number = records.size() + 1;
    for (Ptr* record : clashing) {
        while (used.count(prefix + std::to_string(number))) ++number;
        (*record)->id = prefix + std::to_string(number);
        used.insert((*record)->id);
    }
}

void sanitize_machine(VMMachine& m) {
    if (!m.data) m.data = Catalog::machine_by_id("basic");
    m.level = std::clamp(m.level, 1, MAX_MACHINE_LEVEL);
    m.condition = clamp_real(m.condition, 0.0, 100.0, 100.0);
    for (int& portions : m.stock) portions = std::max(portions, 0);
    m.price = clamp_real(m.price, Econ::MIN_PRICE, Econ::MAX_PRICE, Econ::REFERENCE_PRICE);
    m.total_served = std::clamp<long long>(m.total_served, 0, MAX_CUPS);
    m.total_revenue = clamp_real(m.total_revenue, 0.0, MAX_AMOUNT, 0.0);

    std::vector<std::string> menu;
    for (const std::string& drink : m.menu)
        if (Econ::drink(drink) && std::find(menu.begin(), menu.end(), drink) == menu.end()) menu.push_back(drink);
    m.menu = menu.empty() ? Econ::DEFAULT_MENU : menu;

    if (m.task.type != Task::REFILL && m.task.type != Task::REPAIR) {
        m.task = ServiceJob{};
    } else {
        m.task.remaining = clamp_real(m.task.remaining, 0.0, MAX_JOB_SECONDS, 0.0);
    }
}

void sanitize_employee(VMEmployee& e) {
    e.skill = std::clamp(e.skill, 1, MAX_COUNT);
    e.fatigue = clamp_real(e.fatigue, 0.0, 100.0, 0.0);
}

void sanitize_competitor(VMCompetitor& c) {
    c.aggression = clamp_real(c.aggression, 0.0, 1.0, 0.5);
    c.expansion = clamp_real(c.expansion, 0.0, 1.0, 0.5);
    c.marketing = clamp_real(c.marketing, 0.0, 1.0, 0.5);
    c.capital = amount(c.capital, 500.0);
    c.machines = std::clamp(c.machines, 0, MAX_COUNT);
    c.market_share = clamp_real(c.market_share, 0.0, 1.0, 0.0);
}

void sanitize_task(DailyTask& t) {
    t.target = std::clamp(t.target, 1, MAX_COUNT);
    t.progress = clamp_real(t.progress, 0.0, MAX_AMOUNT, 0.0);
    t.reward = std::clamp(t.reward, 0, MAX_COUNT);
    t.coins = std::clamp(t.coins, 0, MAX_COUNT);
}

// One node per catalogue technology, in catalogue order. A stored node keeps its state and hours;
// a technology the save lacks gets the state its prerequisites allow, so the tree is always whole.
// Stored ids the catalogue lacks are dropped.
std::vector<ResearchPtr> read_research(const Json& record) {
    std::map<std::string, ResearchPtr> stored;
    for (const Json& item : JsonRead::array(record, "research")) {
        if (!item.is_object()) continue;
        ResearchPtr node = VMResearch::from_dict(item);
        if (!node || !node->data) continue;
        stored.emplace(node->data->id, node);  // the first entry of an id wins
    }

    std::vector<ResearchPtr> nodes;
    std::vector<std::size_t> missing;
    for (TechData& tech : Catalog::techs()) {
        auto found = stored.find(tech.id);
        if (found != stored.end()) {
            ResearchPtr node = found->second;
            node->data = std::move(tech);
            node->progress_hours = clamp_real(node->progress_hours, 0.0, std::max(node->data->hours, 0.0), 0.0);
            nodes.push_back(node);
        } else {
            missing.push_back(nodes.size());
            nodes.push_back(std::make_shared<VMResearch>(std::move(tech), VMResearch::LOCKED));
        }
    }

    auto done = [&nodes](const std::string& id) {
        for (const ResearchPtr& n : nodes)
            if (n->data->id == id) return n->is_done();
        return false;
    };
    for (std::size_t index : missing) {
        VMResearch& node = *nodes[index];
        const auto& pre = node.data->prerequisites;
        if (std::all_of(pre.begin(), pre.end(), done)) node.state = VMResearch::AVAILABLE;
    }
    return nodes;
}

}  // namespace

Json GameState::serialize() const {
    Json r = Json::object();
    r["version"] = SaveManager::SAVE_VERSION;
    r["money"] = money;
    r["coins"] = coins;
    r["day"] = day;
    r["slot"] = slot;
    r["weather"] = weather;
    r["accumulated_income"] = accumulated_income;
    r["total_revenue"] = total_revenue;
    r["last_ts"] = last_ts;
    r["price_surge_days"] = price_surge_days;
    r["days_since_interstitial"] = days_since_interstitial;
    r["unlocked_drinks"] = unlocked_drinks;
    r["unlocked_machine_types"] = unlocked_machine_types;
    r["achievements"] = true_map(achievements);
    r["deposit"] = deposit;
    r["loan"] = loan;
    r["difficulty"] = difficulty;
    r["dark_theme"] = dark_theme;
    r["sound_enabled"] = sound_enabled;
    r["ui_scale"] = ui_scale;
    r["hints_seen"] = true_map(hints_seen);
    r["onboarding_done"] = onboarding_done;
    r["daily_tasks"] = dict_list(daily_tasks);
    r["deposit_history"] = dict_list(deposit_history);
    r["loan_history"] = dict_list(loan_history);
    r["pnl_history"] = dict_list(pnl_history);
    r["notices"] = dict_list(notices);
    r["finances"] = finances.to_dict();
    r["machines"] = ptr_list(machines);

    Json open = Json::array();
    for (const LocationPtr& point : locations)
        if (point->unlocked && point->data) open.push_back(point->data->id);
    r["unlocked_locations"] = std::move(open);

    r["employees"] = ptr_list(employees);
    r["research"] = ptr_list(research);
    r["competitors"] = ptr_list(competitors);
    return r;
}

void GameState::deserialize(const Json& record) {
    static const Json no_record = Json::object();
    const Json& r = record.is_object() ? record : no_record;

    money = amount_at(r, "money", Econ::START_MONEY);
    coins = count_at(r, "coins", 0);
    day = count_at(r, "day", 1, 1);
    slot = JsonRead::whole(r, "slot", 0);
    if (slot < 0 || slot >= Econ::SLOT_COUNT) slot = 0;
    weather = JsonRead::whole(r, "weather", Econ::SUN);
    if (weather < Econ::SUN || weather > Econ::SNOW) weather = Econ::SUN;
    accumulated_income = amount_at(r, "accumulated_income", 0.0, 0.0);
    total_revenue = amount_at(r, "total_revenue", 0.0, 0.0);
    last_ts = JsonRead::real(r, "last_ts", unix_now());
    price_surge_days = count_at(r, "price_surge_days", 0);
    days_since_interstitial = count_at(r, "days_since_interstitial", 0);

    unlocked_drinks.clear();
    for (const std::string& id : text_list(r, "unlocked_drinks"))
        if (Econ::drink(id) && std::find(unlocked_drinks.begin(), unlocked_drinks.end(), id) == unlocked_drinks.end())
            unlocked_drinks.push_back(id);

    // "basic" is always buyable: without it a new point could get no machine type at all.
    unlocked_machine_types = {"basic"};
    for (const std::string& id : text_list(r, "unlocked_machine_types"))
        if (Catalog::machine_by_id(id) && std::find(unlocked_machine_types.begin(), unlocked_machine_types.end(),
                                                    id) == unlocked_machine_types.end())
            unlocked_machine_types.push_back(id);

    achievements.clear();
    std::set<std::string> known_achievements;
    for (const AchievementDef& def : achievement_defs()) known_achievements.insert(def.id);
    for (const std::string& id : true_keys(r, "achievements"))
        if (known_achievements.count(id)) achievements.insert(id);

    deposit = amount_at(r, "deposit", 0.0, 0.0);
    loan = amount_at(r, "loan", 0.0, 0.0);

    difficulty = JsonRead::whole(r, "difficulty", 1);
    if (difficulty < 0 || difficulty > 2) difficulty = 1;
    dark_theme = JsonRead::flag(r, "dark_theme", true);
    sound_enabled = JsonRead::flag(r, "sound_enabled", true);
    ui_scale = JsonRead::real(r, "ui_scale", 1.0);
    if (ui_scale < MIN_UI_SCALE || ui_scale > MAX_UI_SCALE) ui_scale = 1.0;
    hints_seen = true_keys(r, "hints_seen");
    onboarding_done = JsonRead::flag(r, "onboarding_done", false);

    daily_tasks = read_list<DailyTask>(r, "daily_tasks");
    for (DailyTask& task : daily_tasks) sanitize_task(task);
    deposit_history = read_list<BankEntry>(r, "deposit_history");
    loan_history = read_list<BankEntry>(r, "loan_history");
    for (auto* history : {&deposit_history, &loan_history})
        for (BankEntry& entry : *history) entry.amount = amount(entry.amount, 0.0);
    pnl_history = read_list<PnlEntry>(r, "pnl_history");
    if (pnl_history.size() > PNL_HISTORY_MAX)
        pnl_history.erase(pnl_history.begin(), pnl_history.end() - PNL_HISTORY_MAX);
    for (PnlEntry& entry : pnl_history) {
        entry.revenue = amount(entry.revenue, 0.0);
        entry.expense = amount(entry.expense, 0.0);
        entry.profit = amount(entry.profit, 0.0);
    }

    // Older saves have no list: they load with none.
    notices.clear();
    for (Notice& notice : read_list<Notice>(r, "notices")) {
        if (notice.text.empty()) continue;
        notice.day = std::clamp(notice.day, 0, MAX_COUNT);
        notices.push_back(std::move(notice));
    }
    if (notices.size() > NOTICE_LIMIT)
        notices.erase(notices.begin(), notices.end() - static_cast<std::ptrdiff_t>(NOTICE_LIMIT));
    // Older saves have no ledger: their history starts empty.
    finances = FinanceLedger::from_dict(JsonRead::object(r, "finances"));

    locations.clear();
    for (const LocationData& data : Catalog::locations()) locations.push_back(std::make_shared<VMLocation>(&data));
    for (const std::string& id : text_list(r, "unlocked_locations"))
        if (LocationPtr point = location(id)) point->unlocked = true;

    // A machine stands at a point of the city; one at an unknown point could never be shown,
    // rented or sold, so it is dropped. Standing at a point means owning it. A point holds one
    // machine, as in play: the first stored one stays, any other there is dropped.
    machines.clear();
    std::set<std::string> occupied;
    for (const Json& item : JsonRead::array(r, "machines")) {
        if (!item.is_object()) continue;
        MachinePtr machine = VMMachine::from_dict(item);
        if (!machine) continue;
        LocationPtr point = location(machine->location_id);
        if (!point || !occupied.insert(machine->location_id).second) continue;
        point->unlocked = true;
        sanitize_machine(*machine);
        machines.push_back(std::move(machine));
    }
    make_ids_unique(machines, "m");

    employees.clear();
    for (const Json& item : JsonRead::array(r, "employees")) {
        if (!item.is_object()) continue;
        if (EmployeePtr person = VMEmployee::from_dict(item)) {
            sanitize_employee(*person);
            employees.push_back(std::move(person));
        }
    }
    make_ids_unique(employees, "e");

    research = read_research(r);

    competitors.clear();
    for (const Json& item : JsonRead::array(r, "competitors")) {
        if (!item.is_object()) continue;
        if (CompetitorPtr rival = VMCompetitor::from_dict(item)) {
            sanitize_competitor(*rival);
            competitors.push_back(std::move(rival));
        }
    }

    has_game_ = true;
    if (economy_) economy_->forget_watched_machines();

    emit money_changed(money);
    emit day_changed(day);
    emit machines_changed();
    emit research_changed();
}

void GameState::ensure_loaded() {
    // A game in memory is never replaced, even one not saved yet (day 1 before its first day end):
    // only the start-up state loads the save or starts afresh.
    if (has_game()) return;
    if (save_ && save_->has_save() && save_->load_game()) return;
    new_game();
}

}  // namespace bodro
