#pragma once
#include <functional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>

#include "ui/app/screen.h"

namespace bodro {

class AppWindow;
class Services;

// The screenshot run of `bodropolis --capture`: prepares a fixed game, shows the main screens and a
// few of their states in both palettes one after another on top of a blank tool screen, saves a PNG
// of the whole window for each into shots/ in the data directory once its entrance fade is over,
// and finishes. Adverts are off and saving is disabled for the whole run, so
// the player's save is never replaced by the prepared game.
class CaptureRun : public QObject {
    Q_OBJECT

public:
    struct Shot {
        QString screen;     // router id
        QString file;       // image name without ".png"
        bool dark = false;  // in the dark palette
        // Done to the built screen before its picture: a tab chosen, the tree dragged.
        std::function<void(Screen&)> arrange = {};
    };
    // The screens, in the order they are shot.
    static const std::vector<Shot>& shots();
    // The screen id of the blank tool the run starts in place of the first screen.
    static const QString TOOL_ID;
    // How long each screen runs before its picture is taken.
    static constexpr int SETTLE_MS = 1000;

    explicit CaptureRun(AppWindow& window, QObject* parent = nullptr);

    // Capture mode on, saving off, and the fixed game: day 7, three more points, a deposit, task
    // progress and sales on every machine. Touches no file.
    static void prepare_game(Services& services);

    // Prepares the game, starts the window on the tool and runs the shots; `finished` at the end.
    void start();
    // The folder the pictures go to.
    static QString shots_dir();
    // The screen being shot, if any.
    Screen* shown() const { return shown_.data(); }
    // Tests shorten the wait; the game clock still runs through the frames in between.
    void set_settle_ms(int ms) { settle_ms_ = ms; }

signals:
    // A picture was saved; the screen is still shown.
    void shot_ready(const QString& file);
    // 0 when every picture was saved, 1 when any failed.
    void finished(int exit_code);

private:
    void after_frame(std::function<void()> next);
    void shoot(std::size_t index);
    void wait_faded(std::function<void()> next, int frames_left);
    void wait_drawn(std::function<void()> next);
    void take(std::size_t index);
    void finish();
    void on_frame(double elapsed_seconds);

    AppWindow& window_;
    QPointer<Screen> shown_;
    int settle_ms_ = SETTLE_MS;
    bool failed_ = false;
};

}  // namespace bodro
