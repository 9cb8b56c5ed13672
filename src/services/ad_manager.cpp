/*
 * Runs rewarded, fullscreen and banner adverts through an AdSdk and tells the screens by signals
 * and callbacks. Rewarded and fullscreen adverts pause the game, and their closing or failure
 * resumes it. When the SDK is not usable, a timed wait stands in for these two, and the rewarded
 * one still grants its reward. One rewarded request runs at a time, and SDK reports about it meet
 * in finish_rewarded(), which settles it once.
 */
#include "services/ad_manager.h"

#include <cmath>
#include <iostream>

#include <QTimer>
#include <QtGlobal>

#include "services/desktop_ad_sdk.h"
#include "services/game_state.h"

namespace bodro {

// The reward comes first and does not depend on the context, so a player who left the screen still
// gets it. It must therefore not use that screen. The has_context flag tells a vanished context
// from one never given.
void AdManager::Completion::operator()(bool granted) const {
    if (granted && reward) reward();
    if (!fn) return;
    // The caller (a screen) is gone: nobody is left to show the result.
    if (has_context && !context) return;
    fn(granted);
}

AdManager::AdManager(GameState& game, std::unique_ptr<AdSdk> sdk, QObject* parent)
    : QObject(parent),
      game_(game),
      sdk_(sdk ? std::move(sdk) : std::make_unique<DesktopAdSdk>()),
      now_(unix_now),
      scheduler_([](int ms, QObject* context, std::function<void()> action) {
          QTimer::singleShot(ms, context, std::move(action));
      }) {
    // Being set is enough, even to an empty value.
    capture_ = qEnvironmentVariableIsSet("BODRO_CAPTURE");
    if (capture_) std::cout << "[AdManager] режим съёмки — реклама отключена" << std::endl;

    if (!is_android()) return;

    sdk_->set_analytics_key(analytics_key);
    sdk_->set_banner_id(banner_id);
    sdk_->set_fullscreen_id(interstitial_id);
    sdk_->set_rewarded_id(rewarded_id);

    // A reward and a later close both arrive here. The first one settles the request, and the
    // close then finds no callback and changes nothing.
    AdSdk::Listener listener;
    listener.rewarded = [this](const QString&, int) { on_rewarded(); };
    listener.rewarded_closed = [this] { on_rewarded_failed(); };
    listener.rewarded_error = [this](const QString&) { on_rewarded_failed(); };
    listener.fullscreen_closed = [this] { on_fullscreen_closed(); };
    sdk_->set_listener(std::move(listener));

    // Capture mode still initialises the SDK; it only keeps the adverts away.
    sdk_->initialise([this](bool ok) { on_init_done(ok); });
}

void AdManager::set_clock(std::function<double()> now) { now_ = std::move(now); }

void AdManager::set_scheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }

// Tells whether the SDK is enabled; the platform itself is not examined.
bool AdManager::is_android() const { return sdk_->is_enabled(); }

void AdManager::on_init_done(bool ok) {
    sdk_init_done_ = true;
    sdk_ok_ = ok;
    if (ok) {
        std::cout << "[AdManager] SDK initialised" << std::endl;
    } else {
        std::cerr << "[AdManager] SDK initialisation failed: " << sdk_->last_error().toStdString()
                  << std::endl;
    }
    if (sdk_ok_ && pending_banner_ && banner_wanted_) {
        pending_banner_ = false;
        show_banner();
    }
}

void AdManager::pause_adverts() {
    // A game the player paused stays paused after the advert.
    if (game_.is_paused()) return;
    game_.pause_ticks(true);
    ad_paused_ = true;
}

void AdManager::resume_adverts() {
    // Undoes just the pause made by pause_adverts(), so a second call has no effect.
    if (!ad_paused_) return;
    game_.pause_ticks(false);
    ad_paused_ = false;
}

void AdManager::run_after(double seconds, std::function<void()> action) {
    // Passing this as the context makes the default timer drop the action once the manager is
    // destroyed. 1.5 seconds become 1500 ms.
    scheduler_(static_cast<int>(std::lround(seconds * 1000.0)), this, std::move(action));
}

void AdManager::show_rewarded(std::function<void(bool)> callback, QObject* context, std::function<void()> reward) {
    Completion done{std::move(callback), std::move(reward), context, context != nullptr};
    // A refusal calls back with false before this method returns, and no signal is sent.
    if (busy_ || capture_) {
        done(false);
        return;
    }
    pause_adverts();

    if (!sdk_usable()) {
        busy_ = true;
        run_after(STUB_REWARDED_DELAY, [this, done] {
            busy_ = false;
            resume_adverts();
            emit rewarded_granted();
            done(true);
        });
        return;
    }

    // Stored before the SDK is called, because an outcome that arrives with no callback stored is
    // ignored.
    rewarded_cb_ = std::move(done);
    busy_ = true;
    if (sdk_->is_rewarded_loaded()) {
        sdk_->show_rewarded();
        return;
    }
    sdk_->load_rewarded([this](bool ok) {
        if (!ok) {
            on_rewarded_failed();
            return;
        }
        // The SDK may already have reported an error while loading; then nothing waits any more.
        if (rewarded_cb_) sdk_->show_rewarded();
    });
}

void AdManager::on_rewarded() { finish_rewarded(true); }

void AdManager::on_rewarded_failed() { finish_rewarded(false); }

void AdManager::finish_rewarded(bool granted) {
    resume_adverts();
    // An outcome reported with no advert in flight (a repeated notification) changes nothing.
    if (!rewarded_cb_) return;
    // The request is cleared before anyone is told, so the callback may ask for another advert at
    // once without being refused as busy or having its new callback wiped. The explicit reset
    // matters because a moved-from std::function has an unspecified state.
    Completion done = std::move(rewarded_cb_);
    rewarded_cb_ = {};
    busy_ = false;
    if (granted) emit rewarded_granted();
    else emit rewarded_failed();
    done(granted);
}

void AdManager::show_interstitial() {
    if (capture_) return;
    const double now = now_();
    if (now - last_interstitial_ts_ < INTERSTITIAL_COOLDOWN_SECONDS) return;
    // The cooldown runs from the request, not from the close. With a cooldown of 60, a request at
    // 100 blocks those before 160.
    last_interstitial_ts_ = now;
    pause_adverts();

    if (!sdk_usable()) {
        emit interstitial_shown();
        run_after(STUB_INTERSTITIAL_DELAY, [this] {
            resume_adverts();
            emit interstitial_closed();
        });
        return;
    }

    auto show = [this] {
        sdk_->show_fullscreen();
        emit interstitial_shown();
    };
    if (sdk_->is_fullscreen_loaded()) {
        show();
    } else {
        // Whether the load succeeded is not looked at; the SDK reports the close either way.
        sdk_->load_fullscreen(show);
    }
}

void AdManager::on_fullscreen_closed() {
    resume_adverts();
    emit interstitial_closed();
}

void AdManager::show_banner() {
    if (capture_) return;
    // The wish is recorded ahead of the other tests, since the initialisation and load callbacks
    // consult it later.
    banner_wanted_ = true;
    if (banner_visible_) return;

    if (!sdk_usable()) {
        if (is_android() && !sdk_init_done_) {
            // Shown once the initialisation succeeds, if still wanted then.
            pending_banner_ = true;
            return;
        }
        banner_visible_ = true;
        emit banner_shown();
        return;
    }

    if (sdk_->is_banner_loaded()) {
        sdk_->show_banner();
        banner_visible_ = true;
        emit banner_shown();
        return;
    }
    // One load at a time: if the banner is hidden and wanted again meanwhile, the running load
    // serves the new wish.
    if (banner_loading_) return;
    banner_loading_ = true;
    sdk_->load_banner([this] {
        banner_loading_ = false;
        // Loading displays the banner; a screen may have withdrawn it in the meantime.
        if (!banner_wanted_) {
            sdk_->hide_banner();
            return;
        }
        if (banner_visible_) return;
        banner_visible_ = true;
        emit banner_shown();
    });
}

void AdManager::hide_banner() {
    // A load under way is not cancelled; its callback sees this flag and hides the banner again.
    banner_wanted_ = false;
    pending_banner_ = false;
    banner_visible_ = false;
    if (sdk_usable()) sdk_->hide_banner();
    emit banner_hidden();
}

}  // namespace bodro
