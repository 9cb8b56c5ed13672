#pragma once
#include <QPointer>

#include "ui/app/screen.h"
#include "ui/kit/screen_parts.h"

#include "ui/screens/credits_dialog.h"
#include "ui/screens/intro_splash.h"
#include "ui/screens/onboarding.h"

class QVBoxLayout;

namespace bodro {

class IdleSteps;
class KitButton;

// The front door: greeting, difficulty, six tiles, the credits, the intro splash, the banner
// place and, on the first run, the onboarding. Behind the splash, which hides all of it until it
// fades, the column and the banner's text are built after the first frame, a part at a time; until
// they are (or finish_building() is called), the tiles, the difficulty row and the column are null.
class MainMenu : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    explicit MainMenu(AppContext& ctx, QWidget* parent = nullptr);

    // Starts at "Нормально" on every visit (kept when the menu is only rebuilt); reaches the game
    // only with "Новая игра".
    int chosen_difficulty() const { return difficulty_; }
    // The difficulty, the onboarding card and an open credits dialog; the splash has played.
    void keep_state(QVariantMap& state) const override;

    KitButton* continue_tile() const { return continue_; }
    KitButton* new_game_tile() const { return new_game_; }
    KitButton* settings_tile() const { return settings_; }
    KitButton* tutorial_tile() const { return tutorial_; }
    KitButton* achievements_tile() const { return achievements_; }
    KitButton* credits_tile() const { return credits_tile_; }
    QWidget* difficulty_row() const { return difficulty_row_; }
    QWidget* column() const { return column_; }
    QWidget* banner() const { return banner_; }
    IntroSplash* splash() const { return splash_.data(); }
    Onboarding* onboarding() const { return onboarding_.data(); }
    CreditsDialog* credits() const { return credits_.data(); }

    // Asks first when a saved game would be lost.
    void start_new_game();
    void open_credits();
    // Builds now whatever still waits behind the splash.
    void finish_building();

private:
    void queue_column(QVBoxLayout* root);
    void add_tiles();
    void add_tile_grid();
    void begin_new_game();

    int difficulty_ = 1;
    IdleSteps* building_;
    ScrollBody column_area_;
    QWidget* column_ = nullptr;
    QVBoxLayout* column_list_ = nullptr;
    QWidget* difficulty_row_ = nullptr;
    QWidget* banner_ = nullptr;
    KitButton* continue_ = nullptr;
    KitButton* new_game_ = nullptr;
    KitButton* settings_ = nullptr;
    KitButton* tutorial_ = nullptr;
    KitButton* achievements_ = nullptr;
    KitButton* credits_tile_ = nullptr;
    QPointer<IntroSplash> splash_;
    QPointer<Onboarding> onboarding_;
    QPointer<CreditsDialog> credits_;
};

}  // namespace bodro
