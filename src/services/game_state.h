#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <QObject>

#include "core/events.h"
#include "core/finance_ledger.h"
#include "core/game_records.h"
#include "core/json_read.h"
#include "core/vm_competitor.h"
#include "core/vm_employee.h"
#include "core/vm_location.h"
#include "core/vm_machine.h"
#include "core/vm_research.h"

namespace bodro {

class EconomyManager;
class SaveManager;
class SoundManager;

// The one global store of the running game: calendar, clock, wallet, world records, unlocks,
// bank, tasks, achievements and settings. Screens read it; changes go through its operations
// or EconomyManager's, which announce them with the signals below.
class GameState : public QObject {
    Q_OBJECT

public:
    explicit GameState(QObject* parent = nullptr);
    // Late wiring: the services are created in start-up order and then linked.
    void attach(EconomyManager* economy, SaveManager* save, SoundManager* sound);
    EconomyManager* economy() const { return economy_; }
    SoundManager* sound() const { return sound_; }

    // --- fields ---
    double money = 100000.0;
    int coins = 0;
    int day = 1;
    int slot = 0;
    int weather = 0;
    double accumulated_income = 0.0;
    double total_revenue = 0.0;
    double last_ts = 0.0;
    double game_speed = 1.0;
    double deposit = 0.0;
    double loan = 0.0;
    std::vector<BankEntry> deposit_history;
    std::vector<BankEntry> loan_history;
    std::vector<PnlEntry> pnl_history;
    FinanceLedger finances;
    int difficulty = 1;
    bool dark_theme = true;
    bool sound_enabled = true;
    double ui_scale = 1.0;
    // Fades, the press shrink and the splash's animation left out ("Меньше анимации").
    bool reduce_motion = false;
    // No settings file was found at start-up: the interface scale may follow the desktop's.
    bool first_start = true;
    std::vector<DailyTask> daily_tasks;
    std::set<std::string> hints_seen;
    bool onboarding_done = false;
    EventRecord active_event;
    int price_surge_days = 0;
    bool festival_active = false;
    std::vector<MachinePtr> machines;
    std::vector<LocationPtr> locations;  // catalogue order, "p0" first
    std::vector<EmployeePtr> employees;
    std::vector<ResearchPtr> research;  // catalogue order
    std::vector<CompetitorPtr> competitors;
    std::vector<std::string> unlocked_drinks;
    std::vector<std::string> unlocked_machine_types = {"basic"};
    int days_since_interstitial = 0;
    bool rewarded_income_boost = false;
    std::set<std::string> achievements;
    // What the game told the player, oldest first; the newest NOTICE_LIMIT are kept.
    static constexpr std::size_t NOTICE_LIMIT = 50;
    std::vector<Notice> notices;

    // The UI fills this in to set the window's content scale; the core only calls it.
    std::function<void(double)> ui_scale_hook;

    // --- lifecycle ---
    void new_game();
    void ensure_loaded();
    // True once new_game or a successful load put a game in memory; the start-up state is no game,
    // and saving it must never replace a stored game.
    bool has_game() const { return has_game_; }
    void pause_ticks(bool pause);
    bool is_paused() const { return paused_; }
    // The per-frame update with the real seconds since the previous frame. A frame plays at most
    // MAX_FRAME_SECONDS: a longer gap means the process was frozen (stopped, suspended, a paused
    // machine), and is settled as time away, as if the game had been closed that long.
    static constexpr double MAX_FRAME_SECONDS = 0.25;
    void update(double elapsed_seconds);
    double time_accumulator() const { return accumulator_; }
    // Real seconds until update would run the next slot at the present speed; negative while
    // update runs none (paused, no machines), so frames may stop.
    double seconds_to_next_slot() const;

    // --- wallet ---
    // Every change of the money or of the uncollected income goes through these and names where it
    // goes, so the ledger's categories always add up to the wallet's change.
    void add_money(double amount, MoneyCategory category);
    bool spend_money(double amount, MoneyCategory category);
    // A running cost, rounded to kopecks: it may drive the money below zero.
    void charge(double amount, MoneyCategory category);
    void add_uncollected(double amount, MoneyCategory category);
    // An amount that grew outside the wallet (interest on the deposit or the loan) books to gain
    // and, with the other sign, to counter: the wallet did not change.
    void book_accrual(double amount, MoneyCategory gain, MoneyCategory counter);
    bool can_afford(double amount) const { return money >= amount; }
    void add_coins(int amount);
    bool spend_coins(int amount);
    double collect_income();

    // --- queries ---
    int level() const;
    std::vector<MachinePtr> machines_in(const std::string& location_id) const;
    MachinePtr machine_by_id(const std::string& id) const;
    LocationPtr location(const std::string& id) const;
    std::string next_machine_id() const;

    // --- settings ---
    void apply_ui_scale();
    // False when meta.json could not be written (the previous one is then kept); then also
    // settings_not_saved.
    bool save_meta();
    void load_meta();
    bool hint_seen(const std::string& id) const { return hints_seen.count(id) > 0; }
    void mark_hint(const std::string& id);

    // --- unlocks and modifiers ---
    bool location_is_open(const std::string& id) const;
    bool is_machine_type_unlocked(const std::string& type_id) const;
    void unlock_machine_type(const std::string& type_id);
    void unlock_drink(const std::string& drink_id);
    std::vector<std::string> effective_menu(const VMMachine& machine) const;
    ResearchPtr research_by_id(const std::string& tech_id) const;
    bool is_researched(const std::string& tech_id) const;
    bool has_auto_restock() const { return is_researched("auto_restock"); }
    bool has_auto_repair() const { return is_researched("auto_repair"); }
    double demand_bonus() const;
    double cost_reduction() const;
    double margin_bonus() const;
    double repair_discount() const;
    double restock_discount() const;
    double difficulty_demand() const;
    double difficulty_cost() const;
    double difficulty_start_money() const;
    double player_strength() const;
    double rivals_strength() const;
    void recompute_market_shares();
    double competition_factor() const;

    // --- notices ---
    // Dated today, kept in the list and announced with notice_posted.
    void post_notice(const std::string& kind, const std::string& text, const std::string& machine_id = {});

    // --- achievements and daily tasks ---
    static std::vector<AchievementDef> achievement_defs();
    void grant_achievement(const std::string& id);
    void generate_tasks();
    void update_tasks(const std::string& type, double amount);

    // --- save file record ---
    Json serialize() const;
    void deserialize(const Json& record);

signals:
    void money_changed(double money);
    void day_changed(int day);
    void income_collected(double amount);
    void machines_changed();
    void event_fired(const bodro::EventRecord& event);
    void research_changed();
    void level_changed(int level);
    void achievement_granted(const std::string& id, const std::string& title);
    void pause_changed(bool paused);
    void task_completed(const bodro::DailyTask& task);
    // A task of today moved on (its progress, maybe its completion); a new day's list comes with day_changed.
    void tasks_changed();
    void coins_changed(int coins);
    // Today's books moved (every change of the wallet, also a sale into the uncollected income).
    void books_changed();
    void notice_posted(const bodro::Notice& notice);
    // meta.json could not be written: the settings just changed will be gone at the next start.
    void settings_not_saved(const QString& reason);

private:
    double done_effect_sum(Effect effect) const;
    long long wallet_kopecks() const;
    void book_since(long long wallet_before, MoneyCategory category);
    void play_success();
    void play_click();

    EconomyManager* economy_ = nullptr;
    SaveManager* save_ = nullptr;
    SoundManager* sound_ = nullptr;
    double accumulator_ = 0.0;
    bool paused_ = false;
    bool has_game_ = false;
};

// Unix time in seconds, as a real.
double unix_now();

}  // namespace bodro
