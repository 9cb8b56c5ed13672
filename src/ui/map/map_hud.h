#pragma once
#include <QString>

class QHBoxLayout;
class QLabel;

namespace bodro {

class GameState;
class KitButton;
class KitPanel;

// The map screen's HUD: wallet, date, weather and coins, the level badge and the game controls
// (pause, speed, menu). The screen connects the controls and keeps the texts current.
struct MapHud {
    KitPanel* panel = nullptr;
    QLabel* money = nullptr;
    QLabel* day = nullptr;
    QLabel* weather = nullptr;
    QLabel* coins = nullptr;
    QLabel* level = nullptr;
    KitButton* pause = nullptr;
    KitButton* speed = nullptr;
    KitButton* menu = nullptr;

    // Filled in from the game and laid out for a window `room` px wide: the badge and the controls
    // close the HUD's row, or take a second row of their own where one row would need more width.
    static MapHud build(const GameState& game, int room);
    // The wallet, date, weather, coins and level as the game has them now.
    void show(const GameState& game) const;

    static QString pause_text(bool paused);
    static QString speed_text(double speed);

private:
    void arrange(QHBoxLayout* row, QHBoxLayout* controls, int room) const;
};

}  // namespace bodro
