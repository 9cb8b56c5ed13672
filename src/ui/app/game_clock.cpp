#include "ui/app/game_clock.h"

#include <algorithm>

#include "services/game_state.h"
#include "ui/app/frame_loop.h"

namespace bodro {

GameClock::GameClock(GameState& game, FrameLoop& loop, QObject* parent) : QObject(parent), game_(game), loop_(loop) {
    connect(&game_, &GameState::pause_changed, this, &GameClock::ask_for_next_slot);
    connect(&game_, &GameState::machines_changed, this, &GameClock::ask_for_next_slot);
    ask_for_next_slot();
}

void GameClock::advance(double elapsed_seconds, double planned_gap_seconds) {
    if (elapsed_seconds > GameState::MAX_FRAME_SECONDS) {
        // A wait the loop chose is played as frames every MAX_FRAME_SECONDS would have played it:
        // only what it overslept (the process stopped, the machine suspended) is a freeze.
        double planned = std::min(planned_gap_seconds, elapsed_seconds);
        elapsed_seconds -= planned;
        while (planned > 0.0) {
            const double step = std::min(planned, GameState::MAX_FRAME_SECONDS);
            game_.update(step);
            planned -= step;
        }
    }
    game_.update(elapsed_seconds);
    ask_for_next_slot();
}

void GameClock::ask_for_next_slot() {
    const double due = game_.seconds_to_next_slot();
    if (due < 0.0) {
        loop_.withdraw(this);
    } else {
        loop_.request(this, std::min(due, MAX_WAIT_SECONDS));
    }
}

}  // namespace bodro
