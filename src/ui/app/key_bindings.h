#pragma once
#include <QObject>

class QKeyEvent;
class QWidget;

namespace bodro {

struct AppContext;

// The keyboard of a desktop: Esc closes the top overlay or goes back, Enter presses the focused
// button, Ctrl+S saves, F11 toggles fullscreen, and on the map Space pauses, 1/2/3 choose the speed,
// + and − zoom, 0 or Home fit the map and the arrows pan. It sees every key press meant for the
// window before the focused widget does.
class KeyBindings : public QObject {
    Q_OBJECT

public:
    // Share of the map's width or height one arrow press pans.
    static constexpr double PAN_SHARE = 0.15;

    KeyBindings(QWidget& window, AppContext& ctx);
    ~KeyBindings() override;

    // Acts on one key press; true when the key was one of ours.
    bool handle(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool escape();
    bool map_key(const QKeyEvent& key);
    void save();

    QWidget& window_;
    AppContext& ctx_;
};

}  // namespace bodro
