#include <cstdint>

#include "core/rng.h"
#include "services/game_state.h"

namespace bodro {

std::vector<AchievementDef> GameState::achievement_defs() {
    return {
        {"first_sale", "Первая продажа", "", 2000.0, 20},
        {"first_machine", "Вторая точка", "Купи 2-й автомат", 8000.0, 50},
        {"five_machines", "Мини-сеть", "Владей 5 автоматами", 30000.0, 100},
        {"reach_center", "Сеть растёт", "Открой точку в центре", 40000.0, 150},
        {"rich", "Миллион ₽", "Накопи 1 000 000 ₽", 100000.0, 300},
    };
}

void GameState::grant_achievement(const std::string& id) {
    if (achievements.count(id)) return;
    for (const AchievementDef& def : achievement_defs()) {
        if (def.id != id) continue;
        achievements.insert(id);
        if (def.reward > 0.0) add_money(def.reward, MoneyCategory::REWARDS);
        if (def.coins > 0) add_coins(def.coins);
        play_success();
        emit achievement_granted(def.id, def.title);
        return;
    }
}

namespace {

// The pool of task types, in draw order. A fixed target of 1 draws nothing; the description's
// text is wrapped around the target where the type names one.
struct TaskKind {
    const char* type;
    const char* title;
    int target_min, target_max;  // equal when the target is fixed
    int reward_min, reward_max;
    int coins_min, coins_max;
    const char* desc_before;
    const char* desc_after;  // nullptr: the description is desc_before alone
};

constexpr TaskKind TASK_POOL[] = {
    {"sell_cups", "Кофевар", 40, 120, 5000, 15000, 10, 30, "Продай ", " чашек"},
    {"collect_income", "Инкассатор", 8000, 30000, 8000, 20000, 15, 35, "Собери ", " ₽ выручки"},
    {"buy_point", "Экспансия", 1, 1, 15000, 30000, 20, 50, "Купи 1 точку", nullptr},
    {"repair", "Сервис", 1, 1, 5000, 12000, 10, 25, "Почини 1 автомат", nullptr},
};

}  // namespace

void GameState::generate_tasks() {
    // Targets and rewards depend only on the day; which three types are offered does not.
    Rng seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(day) * 999983 + 7));
    auto draw = [&seeded](int a, int b) { return static_cast<int>(seeded.randint(a, b)); };

    std::vector<DailyTask> pool;
    for (const TaskKind& kind : TASK_POOL) {
        DailyTask task;
        task.type = kind.type;
        task.title = kind.title;
        task.target = kind.target_min == kind.target_max ? kind.target_min : draw(kind.target_min, kind.target_max);
        task.reward = draw(kind.reward_min, kind.reward_max);
        task.coins = draw(kind.coins_min, kind.coins_max);
        task.desc = kind.desc_after ? kind.desc_before + std::to_string(task.target) + kind.desc_after
                                    : std::string(kind.desc_before);
        pool.push_back(task);
    }

    shared_rng().shuffle(pool);
    pool.resize(3);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        pool[i].id = "t" + std::to_string(i);
        pool[i].progress = 0.0;
        pool[i].done = false;
    }
    daily_tasks = std::move(pool);
}

void GameState::update_tasks(const std::string& type, double amount) {
    // Index loop: a payment's notification may reach code that reads the list.
    bool moved = false;
    for (std::size_t i = 0; i < daily_tasks.size(); ++i) {
        DailyTask& task = daily_tasks[i];
        if (task.done || task.type != type) continue;
        task.progress += amount;
        moved = true;
        if (task.progress < task.target) continue;
        task.done = true;
        const DailyTask finished = task;
        add_money(finished.reward, MoneyCategory::REWARDS);
        add_coins(finished.coins);
        play_success();
        emit task_completed(finished);
    }
    if (moved) emit tasks_changed();
}

}  // namespace bodro
