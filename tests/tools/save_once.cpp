// Test helper: writes save.json and meta.json once and reports each, for the write-fault tests.
//   bodro_save_once DATA_DIR DAY small|large|load
// DAY goes into the save and names the hints in meta.json, so two runs write different bytes.
// "large" makes both files bigger than Qt's write buffer (every point owned, thousands of hints);
// "load" first loads the save in DATA_DIR, as the game does, and prints what the menu would say
// about a save it set aside ("notice: ..."). Prints "save: ok" or "save: failed", the same for
// meta, then its peak resident memory ("peak_kb: N"), and exits 1 if either failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QFile>

#include "core/catalog.h"
#include "services/data_dir.h"
#include "services/services.h"

using namespace bodro;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR DAY small|large\n", argv[0]);
        return 2;
    }
    set_data_dir(QString::fromLocal8Bit(argv[1]));
    const int day = std::atoi(argv[2]);
    const bool large = std::strcmp(argv[3], "large") == 0;

    Services services;
    GameState& game = services.game;
    if (std::strcmp(argv[3], "load") == 0) {
        services.save.probe_save();
        game.ensure_loaded();
        std::printf("notice: %s\n", services.save.take_set_aside_notice().toUtf8().constData());
    } else {
        game.new_game();
    }
    game.day = day;
    if (large) {
        for (const LocationPtr& point : game.locations) {
            if (point->data->id == Econ::START_LOCATION) continue;
            point->unlocked = true;
            game.machines.push_back(std::make_shared<VMMachine>(game.next_machine_id(),
                                                                Catalog::machine_by_id("basic"), point->data->id));
        }
    }
    game.hints_seen.clear();
    for (int i = 0; i < (large ? 2000 : 3); ++i) game.hints_seen.insert("hint_" + std::to_string(day) + "_" + std::to_string(i));

    bool saved = false;
    QObject::connect(&services.save, &SaveManager::saved_successfully, [&saved] { saved = true; });
    const bool meta = game.save_meta();
    services.save.save_game();
    std::printf("meta: %s\nsave: %s\n", meta ? "ok" : "failed", saved ? "ok" : "failed");
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) std::printf("peak_kb: %s\n", line.mid(6).trimmed().split(' ').front().constData());
    return meta && saved ? 0 : 1;
}
