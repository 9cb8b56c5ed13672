#pragma once
#include <string>

#include <QString>

#include "ui/app/screen.h"

class QLabel;

namespace bodro {

// The market: the player's share and the three rival chains. A snapshot taken when the screen is
// built; it listens to nothing, so it stays as it was until the player comes back.
class CompetitorsScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    CompetitorsScreen(AppContext& ctx, QWidget* parent = nullptr);

    // What the player reads for a rival's strategy id; an unknown id is shown as it is.
    static QString strategy_name(const std::string& strategy);
    // The player's share of all strength in the market, 0 to 1.
    double player_share() const { return share_; }
    QLabel* share_label() const { return share_label_; }
    QWidget* share_bar() const { return share_bar_; }

private:
    double share_ = 0.0;
    QLabel* share_label_ = nullptr;
    QWidget* share_bar_ = nullptr;
};

}  // namespace bodro
