#pragma once
#include <vector>

#include <QString>

#include "ui/screens/menu_overlay.h"

class QLabel;

namespace bodro {

class GameState;
class KitButton;
class KitPanel;

// The six-card walkthrough over the main menu on the first run. Finishing or skipping it sets
// GameState::onboarding_done and writes the settings file, once.
class Onboarding : public DimOverlay {
    Q_OBJECT

public:
    struct Card {
        QString icon;
        QString title;
        QString body;
    };
    static const std::vector<Card>& cards();

    Onboarding(QWidget* parent, GameState& game);

    int index() const { return index_; }
    bool is_finished() const { return finished_; }
    void show_card(int index);
    void next();
    void back();
    void finish();

    QLabel* icon_label() const { return icon_; }
    QLabel* title_label() const { return title_; }
    QLabel* body_label() const { return body_; }
    QLabel* step_label() const { return step_; }
    KitButton* back_button() const { return back_; }
    KitButton* skip_button() const { return skip_; }
    KitButton* next_button() const { return next_; }
    KitButton* start_button() const { return start_; }
    KitPanel* panel() const { return panel_; }

signals:
    void finished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_panel();
    int panel_height(int w) const;

    GameState& game_;
    int index_ = 0;
    bool finished_ = false;
    // The tallest card's height at this panel width: only a new width changes the answer.
    int measured_width_ = -1;
    int measured_height_ = 0;
    KitPanel* panel_;
    QLabel* icon_;
    QLabel* title_;
    QLabel* body_;
    QLabel* step_;
    KitButton* back_;
    KitButton* skip_;
    KitButton* next_;
    KitButton* start_;
};

}  // namespace bodro
