#pragma once
#include <QObject>

class QKeyEvent;
class QWidget;

namespace bodro {

struct AppContext;

// The keyboard of a desktop: Esc closes the top overlay or goes back, Enter presses the focused
// button, Ctrl+S saves, F11 toggles fullscreen; any other key goes to the shown screen
// (Screen::key_pressed: the map's keys). It sees every key press meant for the window before the
// focused widget does.
class KeyBindings : public QObject {
    Q_OBJECT

public:
    KeyBindings(QWidget& window, AppContext& ctx);
    ~KeyBindings() override;

    // Acts on one key press; true when the key was one of ours.
    bool handle(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escape();
    void save();

    QWidget& window_;
    AppContext& ctx_;
};

}  // namespace bodro
