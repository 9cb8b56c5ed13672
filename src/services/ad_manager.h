#pragma once
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

#include "services/ad_sdk.h"

namespace bodro {

class GameState;

// The game's only door to the advertising SDK: a banner, interstitials at day changes and
// rewarded adverts. While an interstitial or a rewarded advert runs the game clock is paused.
// Where the SDK is not usable the adverts are simulated; capture mode switches them all off.
class AdManager : public QObject {
    Q_OBJECT

public:
    static constexpr double INTERSTITIAL_COOLDOWN_SECONDS = 300.0;
    static constexpr double STUB_REWARDED_DELAY = 1.5;
    static constexpr double STUB_INTERSTITIAL_DELAY = 2.0;

    // Runs `action` after `ms` milliseconds of real time on the main thread, dropped with `context`.
    using Scheduler = std::function<void(int ms, QObject* context, std::function<void()> action)>;

    // A null sdk means the desktop stand-in (never enabled: every advert is simulated).
    AdManager(GameState& game, std::unique_ptr<AdSdk> sdk = nullptr, QObject* parent = nullptr);

    // Handed to the SDK at construction.
    QString banner_id = QStringLiteral("bodro-banner");
    QString interstitial_id = QStringLiteral("bodro-interstitial");
    QString rewarded_id = QStringLiteral("bodro-rewarded");
    QString analytics_key;

    bool capture_mode() const { return _capture; }
    // The screenshot run switches the adverts off with this.
    void set_capture(bool on) { _capture = on; }

    // `callback` runs exactly once, with true when the reward is granted, now or later. With a
    // `context`, the callback is dropped if the context is destroyed before the advert ends.
    // `reward` is the advert's effect on the game: it runs when the reward is granted, before the
    // callback, whether or not the context still exists, since the player has watched the advert.
    void show_rewarded(std::function<void(bool)> callback, QObject* context = nullptr,
                       std::function<void()> reward = {});
    void show_interstitial();
    void show_banner();
    void hide_banner();
    bool is_banner_visible() const { return _banner_visible; }

    // State, for the screens' and tests' eyes.
    bool is_busy() const { return _busy; }
    bool sdk_ok() const { return _sdk_ok; }
    bool banner_wanted() const { return _banner_wanted; }
    bool banner_pending() const { return _pending_banner; }
    double last_interstitial_ts() const { return _last_interstitial_ts; }

    // Test seams: the Unix clock of the interstitial cooldown and the timer of simulated adverts.
    void set_clock(std::function<double()> now);
    void set_scheduler(Scheduler scheduler);

signals:
    void rewarded_granted();
    void rewarded_failed();
    void interstitial_shown();
    void interstitial_closed();
    void banner_shown();
    void banner_hidden();

private:
    // The caller's completion, kept together with the object whose life it depends on.
    struct Completion {
        std::function<void(bool)> fn;
        std::function<void()> reward;
        QPointer<QObject> context;
        bool has_context = false;
        explicit operator bool() const { return fn || reward; }
        void operator()(bool granted) const;
    };

    bool _is_android() const;
    bool _sdk_usable() const { return _is_android() && _sdk_ok; }
    void _on_init_done(bool ok);
    void _pause();
    void _resume();
    void _on_rewarded();
    void _on_rewarded_failed();
    void _on_fullscreen_closed();
    void _wait(double seconds, std::function<void()> action);

    GameState& game_;
    std::unique_ptr<AdSdk> sdk_;
    std::function<double()> now_;
    Scheduler scheduler_;

    double _last_interstitial_ts = 0.0;
    Completion _rewarded_cb;
    bool _busy = false;
    bool _sdk_ok = false;
    bool _sdk_init_done = false;  // the initialisation answered, either way
    bool _ad_paused = false;
    bool _banner_wanted = false;
    bool _pending_banner = false;
    bool _banner_visible = false;
    bool _banner_loading = false;  // a banner load is in flight; a second request waits for it
    bool _capture = false;
};

}  // namespace bodro
