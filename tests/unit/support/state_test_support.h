#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include <QObject>
#include <QTemporaryDir>

#include "services/data_dir.h"
#include "services/game_state.h"

namespace bodro::test {

// Records every emission of a signal; zero-argument signals record a 0 each time.
template <typename T, typename Sender, typename... Args>
std::shared_ptr<std::vector<T>> record(Sender* sender, void (Sender::*signal)(Args...)) {
    auto log = std::make_shared<std::vector<T>>();
    QObject::connect(sender, signal, [log](Args... args) { log->emplace_back(args...); });
    return log;
}

// Seconds of play as the frame loop hands them over: in frames no longer than one may play.
inline void play_seconds(GameState& game, double seconds) {
    while (seconds > 0.0) {
        const double frame = std::min(seconds, GameState::MAX_FRAME_SECONDS);
        game.update(frame);
        seconds -= frame;
    }
}

// Every test gets its own data directory, so no settings file of another test leaks in.
struct FreshDataDir {
    QTemporaryDir dir;
    FreshDataDir() { set_data_dir(dir.path()); }
};

}  // namespace bodro::test
