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

    bool capture_mode() const { return capture_; }
    // The screenshot run switches the adverts off with this.
    void set_capture(bool on) { capture_ = on; }

    // `callback` runs exactly once, with true when the reward is granted, now or later. With a
    // `context`, the callback is dropped if the context is destroyed before the advert ends.
    // `reward` is the advert's effect on the game: it runs when the reward is granted, before the
    // callback, whether or not the context still exists, since the player has watched the advert.
    void show_rewarded(std::function<void(bool)> callback, QObject* context = nullptr,
                       std::function<void()> reward = {});
    void show_interstitial();
    void show_banner();
    void hide_banner();
    bool is_banner_visible() const { return banner_visible_; }

    // State, for the screens' and tests' eyes.
    bool is_busy() const { return busy_; }
    bool sdk_ok() const { return sdk_ok_; }
    bool banner_wanted() const { return banner_wanted_; }
    bool banner_pending() const { return pending_banner_; }
    double last_interstitial_ts() const { return last_interstitial_ts_; }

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

    bool is_android() const;
    bool sdk_usable() const { return is_android() && sdk_ok_; }
    void on_init_done(bool ok);
    void pause_adverts();
    void resume_adverts();
    void on_rewarded();
    void on_rewarded_failed();
    // The rewarded advert's outcome, said once: the callback and the signal, then the adverts resume.
    void finish_rewarded(bool granted);
    void on_fullscreen_closed();
    void run_after(double seconds, std::function<void()> action);

    GameState& game_;
    std::unique_ptr<AdSdk> sdk_;
    std::function<double()> now_;
    Scheduler scheduler_;

    double last_interstitial_ts_ = 0.0;
    Completion rewarded_cb_;
    bool busy_ = false;
    bool sdk_ok_ = false;
    bool sdk_init_done_ = false;  // the initialisation answered, either way
    bool ad_paused_ = false;
    bool banner_wanted_ = false;
    bool pending_banner_ = false;
    bool banner_visible_ = false;
    bool banner_loading_ = false;  // a banner load is in flight; a second request waits for it
    bool capture_ = false;
};

}  // namespace bodro
