#pragma once
#include <string>

#include <QString>

#include "ui/app/screen.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

class GameState;
class EconomyManager;

// Every point of the city, by district: traffic and rent, the estimated daily profit of an owned
// point, a buy button with a confirmation for the others. The list follows machines_changed.
class PointsMarketScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    PointsMarketScreen(AppContext& ctx, QWidget* parent = nullptr);

    // Removes every heading and row and builds them again from the game.
    void rebuild();
    // Opens the purchase confirmation for a point, as its buy button does.
    void ask_to_buy(const std::string& location_id);

    QVBoxLayout* list() const { return list_; }
    // The money as it was when the screen was built.
    QLabel* money_label() const { return money_; }

private:
    QWidget* point_row(const struct LocationData& point, double money);

    GameState& game_;
    EconomyManager& economy_;
    QVBoxLayout* list_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* money_ = nullptr;
    int rebuilds_ = 0;
};

}  // namespace bodro
