// bodropolis-sim: the headless simulator for balancing, benchmarks and long runs.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

#include "core/catalog.h"
#include "core/point_generator.h"
#include "core/rng.h"
#include "programs/sim/greedy_player.h"
#include "services/data_dir.h"
#include "services/data_lock.h"
#include "services/file_io.h"
#include "services/services.h"
#include "programs/sim/sim_options.h"

using namespace bodro;
using namespace bodro::sim;

namespace {

int print_points() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const auto& descriptions = PointGenerator::generate();
    const auto& locations = Catalog::locations();
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const PointDescription& p = descriptions[i];
        out.push_back({{"id", p.id},
                       {"name", p.name},
                       {"x", p.x},
                       {"y", p.y},
                       {"traffic", p.traffic},
                       {"rent", p.rent},
                       {"district", p.district},
                       {"icon", p.icon},
                       {"price", locations.at(i).price}});
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}

// Creates the directory and proves it takes a file; the error text otherwise.
std::string prepare_data_dir(const QString& dir) {
    if (!QDir().mkpath(dir)) return "cannot create the data directory " + dir.toStdString();
    QFile probe(QDir(dir).filePath(".bodropolis-sim-probe"));
    if (!probe.open(QIODevice::WriteOnly) || probe.write("ok", 2) != 2) {
        return "cannot write to the data directory " + dir.toStdString();
    }
    probe.close();
    probe.remove();
    return "";
}

struct DayRow {
    int day;
    double money, uncollected;
    std::size_t machines;
    int level;
    double revenue, expense, profit;
    int coins;
    FinanceDay moved;  // by category, since the previous row
};

// A row is taken after a day end, which already charged the next day's start (its rent) to the
// new day: what moved since the previous row is the day closed since then, plus what today holds
// now, less what it held at the previous row.
DayRow row_of(const GameState& g, const FinanceDay& today_before) {
    PnlEntry pnl = g.pnl_history.empty() ? PnlEntry{} : g.pnl_history.back();
    FinanceDay moved = g.finances.days.empty() ? FinanceDay{} : g.finances.days.back();
    moved += g.finances.today;
    for (std::size_t i = 0; i < moved.amounts.size(); ++i) moved.amounts[i] -= today_before.amounts[i];
    return {pnl.day, g.money, g.accumulated_income, g.machines.size(), g.level(),
            pnl.revenue, pnl.expense, pnl.profit, g.coins, moved};
}

void print_row(const DayRow& r) {
    std::printf("day %4d  money %11.0f  uncollected %9.0f  machines %3zu  level %2d  revenue %9.0f  "
                "expense %9.0f  profit %9.0f  coins %5d\n",
                r.day, r.money, r.uncollected, r.machines, r.level, r.revenue, r.expense, r.profit, r.coins);
}

// The whole table replaces the file at once, so a failed write keeps an older table intact.
void write_csv(const std::string& path, const std::vector<DayRow>& rows, std::string& error) {
    std::ostringstream csv;
    csv << std::fixed << std::setprecision(2);
    csv << "day,money,uncollected,machines,level,revenue,expense,profit,coins";
    for (const MoneyCategoryInfo& info : money_categories()) csv << ',' << info.key;
    csv << '\n';
    for (const DayRow& r : rows) {
        csv << r.day << ',' << r.money << ',' << r.uncollected << ',' << r.machines << ',' << r.level << ','
            << r.revenue << ',' << r.expense << ',' << r.profit << ',' << r.coins;
        for (const MoneyCategoryInfo& info : money_categories()) csv << ',' << to_roubles(r.moved[info.category]);
        csv << '\n';
    }
    const QString reason = write_file_atomically(QString::fromStdString(path), QByteArray::fromStdString(csv.str()));
    if (!reason.isEmpty()) error = "cannot write the CSV file " + path + ": " + reason.toStdString();
}

int run(const Options& options) {
    const QString dir = QString::fromStdString(options.data_dir);
    if (std::string error = prepare_data_dir(dir); !error.empty()) {
        std::cerr << "bodropolis-sim: " << error << "\n";
        return 1;
    }
    set_data_dir(dir);
    // A game playing on this directory would overwrite what the run writes, and the other way round.
    DataLock lock(dir);
    if (const DataLock::State state = lock.take(); state != DataLock::State::HELD) {
        std::cerr << "bodropolis-sim: "
                  << (state == DataLock::State::BUSY ? "a game is running on " + dir.toStdString() + "; close it first"
                                                     : "cannot lock the data directory: " + lock.error().toStdString())
                  << "\n";
        return 1;
    }

    Services services;
    services.save.guard_with(&lock);
    GameState& game = services.game;
    if (options.seed) shared_rng().seed(*options.seed);

    if (options.fresh) {
        services.save.delete_save();
        game.difficulty = options.difficulty.value_or(1);
        game.new_game();
    } else {
        if (options.difficulty) game.difficulty = *options.difficulty;  // used only if a new game starts
        game.ensure_loaded();
    }

    // A save that fails ends the run: the days after it would be lost anyway.
    QString save_error;
    QObject::connect(&services.save, &SaveManager::save_failed, [&save_error](const QString& reason) {
        if (save_error.isEmpty()) save_error = reason;
    });

    GreedyPlayer greedy(services);
    std::vector<DayRow> rows;
    FinanceDay today_before = game.finances.today;
    while (static_cast<int>(rows.size()) < options.days && save_error.isEmpty()) {
        const int day = game.day;
        if (options.strategy == Strategy::GREEDY) greedy.act();
        services.economy.advance_slot();
        if (game.day != day) {
            // No frame to keep here: each day's save is checked before the next day is played.
            services.save.finish_writes();
            rows.push_back(row_of(game, today_before));
            today_before = game.finances.today;
            print_row(rows.back());
        }
    }
    if (options.days == 0) services.save.save_game();
    if (!save_error.isEmpty()) {
        std::cerr << "bodropolis-sim: cannot save the game in " << services.save.save_path().toStdString() << ": "
                  << save_error.toStdString() << "\n";
        return 1;
    }

    std::size_t done = 0;
    for (const auto& node : game.research) done += node->is_done() ? 1 : 0;
    std::printf("summary: %zu day ends, now day %d; money %.0f, uncollected %.0f, machines %zu, level %d, "
                "lifetime revenue %.0f, coins %d, research done %zu/%zu, staff %zu\n",
                rows.size(), game.day, game.money, game.accumulated_income, game.machines.size(), game.level(),
                game.total_revenue, game.coins, done, game.research.size(), game.employees.size());

    if (!options.csv_path.empty()) {
        std::string error;
        write_csv(options.csv_path, rows, error);
        if (!error.empty()) {
            std::cerr << "bodropolis-sim: " << error << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = parse_options(args);
    if (!parsed.options) {
        std::cerr << "bodropolis-sim: " << parsed.error << "\n" << usage();
        return 2;
    }
    switch (parsed.options->command) {
        case Command::HELP:
            std::cout << usage();
            return 0;
        case Command::VERSION:
            std::cout << version_line() << "\n";
            return 0;
        case Command::POINTS:
            return print_points();
        case Command::RUN:
            break;
    }
    return run(*parsed.options);
}
