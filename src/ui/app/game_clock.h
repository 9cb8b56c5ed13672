#pragma once
#include <QObject>

namespace bodro {

class FrameLoop;
class GameState;

// Runs the game's time from the frame loop, and asks the loop for frames only while the game
// needs them: by its next slot while it runs, none while it is paused or has no machines.
class GameClock : public QObject {
    Q_OBJECT

public:
    // The longest the loop may sleep while the game runs: the speed changes without a signal,
    // and at most this much is then played at the new speed.
    static constexpr double MAX_WAIT_SECONDS = 1.0;

    GameClock(GameState& game, FrameLoop& loop, QObject* parent = nullptr);
    // One frame of the loop: its elapsed real seconds and the gap the loop planned before it.
    void advance(double elapsed_seconds, double planned_gap_seconds);

private:
    void ask_for_next_slot();

    GameState& game_;
    FrameLoop& loop_;
};

}  // namespace bodro
