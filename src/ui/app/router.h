#pragma once
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QWidget;

namespace bodro {

class Screen;
struct AppContext;

// Switches screens by id. Each switch builds the screen afresh; the old one is deleted later,
// never from inside its own handler.
class Router : public QObject {
    Q_OBJECT

public:
    using Factory = std::function<Screen*(AppContext& ctx, QWidget* parent)>;

    // Every screen id of the game.
    static const QStringList SCREEN_IDS;
    // Handed to the map: the id of the machine to centre the map on and open the card of.
    static const QString FOCUS_MACHINE;

    explicit Router(QWidget* host, QObject* parent = nullptr);
    void set_context(AppContext* ctx) { ctx_ = ctx; }
    void register_screen(const QString& id, Factory factory);
    // Readies a screen before its first visit; it must change nothing the player sees or has.
    using Preparation = std::function<void(AppContext& ctx, QWidget& host)>;
    void prepare_before_first_visit(const QString& id, Preparation prepare);
    // Begins the preparations of every screen but the first, once that one is shown.
    void start_preparations(const QString& first_screen);
    void go(const QString& id);
    // A switch that hands the next screen what it is to show (the notices list: the machine to
    // centre the map on); the screen reads it from kept_state() while it is built.
    void go(const QString& id, const QVariantMap& handed);
    // Builds the current screen again (scale, size or palette changed), keeping its state.
    void rebuild();
    // While a rebuilt screen is built: what the screen it replaces kept (Screen::keep_state), or
    // what go(id, handed) handed it. Empty on every other visit.
    const QVariantMap& kept_state() const { return kept_; }
    bool rebuilding() const { return rebuilding_; }
    QString current_id() const { return current_id_; }
    Screen* current() const;
    QWidget* host() const { return host_; }

signals:
    void screen_changed(const QString& id);

private:
    // The new screen's first control takes the focus, and its title is read out.
    void settle_focus(Screen* screen);
    QWidget* host_;
    AppContext* ctx_ = nullptr;
    std::map<QString, Factory> factories_;
    std::vector<std::pair<QString, Preparation>> preparations_;
    QString current_id_;
    QPointer<Screen> current_;
    QVariantMap kept_;
    bool rebuilding_ = false;
};

}  // namespace bodro
