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
        if (def.reward > 0.0) add_money(def.reward);
        if (def.coins > 0) add_coins(def.coins);
        play_success();
        emit achievement_granted(def.id, def.title);
        return;
    }
}

void GameState::generate_tasks() {
    // Targets and rewards depend only on the day; which three types are offered does not.
    Rng seeded(static_cast<std::uint64_t>(static_cast<std::int64_t>(day) * 999983 + 7));
    auto draw = [&seeded](int a, int b) { return static_cast<int>(seeded.randint(a, b)); };

    std::vector<DailyTask> pool;
    {
        DailyTask task;
        task.type = "sell_cups";
        task.title = "Кофевар";
        task.target = draw(40, 120);
        task.reward = draw(5000, 15000);
        task.coins = draw(10, 30);
        task.desc = "Продай " + std::to_string(task.target) + " чашек";
        pool.push_back(task);
    }
    {
        DailyTask task;
        task.type = "collect_income";
        task.title = "Инкассатор";
        task.target = draw(8000, 30000);
        task.reward = draw(8000, 20000);
        task.coins = draw(15, 35);
        task.desc = "Собери " + std::to_string(task.target) + " ₽ выручки";
        pool.push_back(task);
    }
    {
        DailyTask task;
        task.type = "buy_point";
        task.title = "Экспансия";
        task.target = 1;
        task.reward = draw(15000, 30000);
        task.coins = draw(20, 50);
        task.desc = "Купи 1 точку";
        pool.push_back(task);
    }
    {
        DailyTask task;
        task.type = "repair";
        task.title = "Сервис";
        task.target = 1;
        task.reward = draw(5000, 12000);
        task.coins = draw(10, 25);
        task.desc = "Почини 1 автомат";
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
    for (std::size_t i = 0; i < daily_tasks.size(); ++i) {
        DailyTask& task = daily_tasks[i];
        if (task.done || task.type != type) continue;
        task.progress += amount;
        if (task.progress < task.target) continue;
        task.done = true;
        const DailyTask finished = task;
        add_money(finished.reward);
        add_coins(finished.coins);
        play_success();
        emit task_completed(finished);
    }
}

}  // namespace bodro
