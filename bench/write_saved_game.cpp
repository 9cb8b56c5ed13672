// Writes the benchmarks' saved game of 100 machines into the game's own data directory
// ($XDG_DATA_HOME/bodropolis), for the runs of the game itself that begin on the map.
#include <cstdio>

#include <QCoreApplication>

#include "saved_game.h"
#include "services/data_dir.h"
#include "services/services.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bodropolis"));
    if (!bodro::ensure_data_dir()) {
        std::fprintf(stderr, "write_saved_game: cannot make %s\n", qPrintable(bodro::data_dir()));
        return 1;
    }
    bodro::Services services;
    bodro::bench::saved_game_with_100_machines(services);
    services.save.finish_writes();
    if (!services.save.has_save()) {
        std::fprintf(stderr, "write_saved_game: no save in %s\n", qPrintable(bodro::data_dir()));
        return 1;
    }
    std::printf("%s\n", qPrintable(services.save.save_path()));
    return 0;
}
