#pragma once
#include <QObject>

class QSocketNotifier;
class QWidget;

namespace bodro {

class SaveManager;

// Saves the game when it ends or goes away, so nothing done since the last day end is lost: the
// window closes; the session sends SIGTERM, SIGINT or SIGHUP (then the application quits after
// the save); the window is hidden or minimised; or the application stops being the active one, as
// when a phone's shell sends it to the background before it kills it. SaveManager itself skips the save while no game is in memory or saving is off.
// One per process: the signal handlers are process-wide.
class QuitSaver : public QObject {
    Q_OBJECT

public:
    QuitSaver(SaveManager& save, QWidget& window, QObject* parent = nullptr);
    ~QuitSaver() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_signal();

    SaveManager& save_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace bodro
