#pragma once
#include <string>
#include <vector>

#include "core/json_read.h"

namespace bodro {

// One of today's three daily tasks.
struct DailyTask {
    std::string id;     // "t0", "t1", "t2"
    std::string type;   // "sell_cups", "collect_income", "buy_point", "repair"
    std::string title;
    std::string desc;
    int target = 1;
    double progress = 0.0;
    int reward = 0;
    int coins = 0;
    bool done = false;

    Json to_dict() const;
    static DailyTask from_dict(const Json& dict);
    bool operator==(const DailyTask&) const = default;
};

// A one-time achievement definition.
struct AchievementDef {
    std::string id;
    std::string title;
    std::string desc;  // empty for "first_sale"
    double reward = 0.0;
    int coins = 0;
};

// The profit-and-loss entry of one finished day.
struct PnlEntry {
    int day = 0;
    double revenue = 0.0;
    double expense = 0.0;
    double profit = 0.0;

    Json to_dict() const;
    static PnlEntry from_dict(const Json& dict);
    bool operator==(const PnlEntry&) const = default;
};

// One deposit or loan operation: positive puts in / borrows, negative takes out / repays.
struct BankEntry {
    int day = 0;
    double amount = 0.0;

    Json to_dict() const;
    static BankEntry from_dict(const Json& dict);
    bool operator==(const BankEntry&) const = default;
};

// One line of the game's news, newest last in GameState::notices.
struct Notice {
    int day = 0;
    // "event", "machine_empty", "machine_broken", "machines_down", "job_failed", "research",
    // "money_below_zero"
    std::string kind;
    std::string text;
    std::string machine_id;  // the machine it is about; empty for any other notice

    Json to_dict() const;
    static Notice from_dict(const Json& dict);
    bool operator==(const Notice&) const = default;
};

}  // namespace bodro
