#pragma once
#include <QString>

#include "ui/app/screen.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

class KitButton;

// The player's preferences (palette, interface scale, sound), the links to achievements,
// statistics, tasks and services, the hint and onboarding resets, saving, the reset of all
// progress and the version line, with the banner's place at the bottom.
class SettingsScreen : public Screen {
    Q_OBJECT

public:
    static const QString VERSION;
    static constexpr double BANNER_HEIGHT = 96.0;

    SettingsScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The option of the scale row shown active for a stored scale: the last value within 0.05,
    // -1 (none) when none is.
    static int scale_option(double ui_scale);
    // "Версия 1.1.0 · " and the build label.
    static QString version_line();

    QWidget* palette_row() const { return palette_row_; }
    QWidget* scale_row() const { return scale_row_; }
    KitButton* sound_button() const { return sound_; }
    KitButton* motion_button() const { return motion_; }
    QLabel* version_label() const { return version_; }
    QWidget* banner() const { return banner_; }

private:
    QWidget* build_panel();
    KitButton* add_button(QVBoxLayout* to, KitButton* button, void (SettingsScreen::*action)());
    // Writes the stored game; a screen opened before any game has loaded it by now, and the
    // start-up state must never be written over a save.
    bool save_now();

    void choose_palette(int option);
    void choose_scale(int option);
    void toggle_sound();
    void toggle_motion();
    void reset_hints();
    void replay_onboarding();
    void save_by_hand();
    void reset_progress();
    void leave_to(const QString& id);

    QWidget* palette_row_ = nullptr;
    QWidget* scale_row_ = nullptr;
    KitButton* sound_ = nullptr;
    KitButton* motion_ = nullptr;
    QLabel* version_ = nullptr;
    QWidget* banner_ = nullptr;
};

}  // namespace bodro
