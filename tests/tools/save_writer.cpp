// Test helper: builds a large game in the given data directory and saves it over and over until
// it is killed. It prints "saving N" before and "saved N" after each save, so the test can kill
// it in the middle of a write and then check that save.json still loads. Save N holds N coins and
// alternates between two days (odd saves day 1001, even 2002), so the test can tell the old game
// from the new one.
//
// With a second argument, a file size limit in bytes, the first write that reaches the limit
// kills the process (SIGXFSZ) at exactly that byte: a crash at a chosen point of the write.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <QCoreApplication>

#include "core/catalog.h"
#include "services/data_dir.h"
#include "services/services.h"

using namespace bodro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DATA_DIR [FILE_SIZE_LIMIT]\n", argv[0]);
        return 2;
    }
    set_data_dir(QString::fromLocal8Bit(argv[1]));
    Services services;
    GameState& game = services.game;
    game.new_game();

    // Every point owned, a full staff and long histories: a save of some hundred kilobytes.
    for (const LocationPtr& point : game.locations) {
        if (point->data->id == Econ::START_LOCATION) continue;
        point->unlocked = true;
        auto machine =
            std::make_shared<VMMachine>(game.next_machine_id(), Catalog::machine_by_id("premium"), point->data->id);
        machine->menu = {"espresso", "latte", "raf", "cappuccino"};
        machine->task = {Task::REPAIR, 5.0};
        game.machines.push_back(machine);
    }
    for (int i = 1; i <= 40; ++i)
        game.employees.push_back(std::make_shared<VMEmployee>("e" + std::to_string(i), "Сотрудник " + std::to_string(i),
                                                              Catalog::role_by_enum(Role::MANAGER), 1 + i % 5));
    for (int i = 0; i < 500; ++i) {
        game.deposit_history.push_back({i, 100.0 + i});
        game.loan_history.push_back({i, -50.0 - i});
    }
    for (int i = 0; i < 60; ++i) game.pnl_history.push_back({i + 1, 1000.0 * i, 500.0 * i, 500.0 * i});

    if (argc > 2) {
        const rlim_t limit = std::strtoull(argv[2], nullptr, 10);
        const rlimit fsize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) {
            std::perror("setrlimit");
            return 2;
        }
    }

    for (long long n = 1;; ++n) {
        game.coins = static_cast<int>(n % 1000000);
        game.day = n % 2 == 1 ? 1001 : 2002;
        std::printf("saving %lld\n", n);
        std::fflush(stdout);
        services.save.save_game();
        std::printf("saved %lld\n", n);
        std::fflush(stdout);
    }
}
