#include "services/ad_manager.h"

#include <cmath>
#include <iostream>

#include <QTimer>
#include <QtGlobal>

#include "services/desktop_ad_sdk.h"
#include "services/game_state.h"

namespace bodro {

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
    _capture = qEnvironmentVariableIsSet("BODRO_CAPTURE");
    if (_capture) std::cout << "[AdManager] режим съёмки — реклама отключена" << std::endl;

    if (!_is_android()) return;

    sdk_->set_analytics_key(analytics_key);
    sdk_->set_banner_id(banner_id);
    sdk_->set_fullscreen_id(interstitial_id);
    sdk_->set_rewarded_id(rewarded_id);

    AdSdk::Listener listener;
    listener.rewarded = [this](const QString&, int) { _on_rewarded(); };
    listener.rewarded_closed = [this] { _on_rewarded_failed(); };
    listener.rewarded_error = [this](const QString&) { _on_rewarded_failed(); };
    listener.fullscreen_closed = [this] { _on_fullscreen_closed(); };
    sdk_->set_listener(std::move(listener));

    // Capture mode still initialises the SDK; it only keeps the adverts away.
    sdk_->initialise([this](bool ok) { _on_init_done(ok); });
}

void AdManager::set_clock(std::function<double()> now) { now_ = std::move(now); }

void AdManager::set_scheduler(Scheduler scheduler) { scheduler_ = std::move(scheduler); }

bool AdManager::_is_android() const { return sdk_->is_enabled(); }

void AdManager::_on_init_done(bool ok) {
    _sdk_init_done = true;
    _sdk_ok = ok;
    if (ok) {
        std::cout << "[AdManager] SDK initialised" << std::endl;
    } else {
        std::cerr << "[AdManager] SDK initialisation failed: " << sdk_->last_error().toStdString()
                  << std::endl;
    }
    if (_sdk_ok && _pending_banner && _banner_wanted) {
        _pending_banner = false;
        show_banner();
    }
}

void AdManager::_pause() {
    // A game the player paused stays paused after the advert.
    if (game_.is_paused()) return;
    game_.pause_ticks(true);
    _ad_paused = true;
}

void AdManager::_resume() {
    if (!_ad_paused) return;
    game_.pause_ticks(false);
    _ad_paused = false;
}

void AdManager::_wait(double seconds, std::function<void()> action) {
    scheduler_(static_cast<int>(std::lround(seconds * 1000.0)), this, std::move(action));
}

void AdManager::show_rewarded(std::function<void(bool)> callback, QObject* context, std::function<void()> reward) {
    Completion done{std::move(callback), std::move(reward), context, context != nullptr};
    if (_busy || _capture) {
        done(false);
        return;
    }
    _pause();

    if (!_sdk_usable()) {
        _busy = true;
        _wait(STUB_REWARDED_DELAY, [this, done] {
            _busy = false;
            _resume();
            emit rewarded_granted();
            done(true);
        });
        return;
    }

    _rewarded_cb = std::move(done);
    _busy = true;
    if (sdk_->is_rewarded_loaded()) {
        sdk_->show_rewarded();
        return;
    }
    sdk_->load_rewarded([this](bool ok) {
        if (!ok) {
            _on_rewarded_failed();
            return;
        }
        // The SDK may already have reported an error while loading; then nothing waits any more.
        if (_rewarded_cb) sdk_->show_rewarded();
    });
}

void AdManager::_on_rewarded() {
    _resume();
    // A reward reported with no advert in flight (a repeated notification) grants nothing.
    if (!_rewarded_cb) return;
    Completion done = std::move(_rewarded_cb);
    _rewarded_cb = {};
    _busy = false;
    emit rewarded_granted();
    done(true);
}

void AdManager::_on_rewarded_failed() {
    _resume();
    if (!_rewarded_cb) return;
    Completion done = std::move(_rewarded_cb);
    _rewarded_cb = {};
    _busy = false;
    emit rewarded_failed();
    done(false);
}

void AdManager::show_interstitial() {
    if (_capture) return;
    const double now = now_();
    if (now - _last_interstitial_ts < INTERSTITIAL_COOLDOWN_SECONDS) return;
    _last_interstitial_ts = now;
    _pause();

    if (!_sdk_usable()) {
        emit interstitial_shown();
        _wait(STUB_INTERSTITIAL_DELAY, [this] {
            _resume();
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

void AdManager::_on_fullscreen_closed() {
    _resume();
    emit interstitial_closed();
}

void AdManager::show_banner() {
    if (_capture) return;
    _banner_wanted = true;
    if (_banner_visible) return;

    if (!_sdk_usable()) {
        if (_is_android() && !_sdk_init_done) {
            // Shown once the initialisation succeeds, if still wanted then.
            _pending_banner = true;
            return;
        }
        _banner_visible = true;
        emit banner_shown();
        return;
    }

    if (sdk_->is_banner_loaded()) {
        sdk_->show_banner();
        _banner_visible = true;
        emit banner_shown();
        return;
    }
    if (_banner_loading) return;
    _banner_loading = true;
    sdk_->load_banner([this] {
        _banner_loading = false;
        // Loading displays the banner; a screen may have withdrawn it in the meantime.
        if (!_banner_wanted) {
            sdk_->hide_banner();
            return;
        }
        if (_banner_visible) return;
        _banner_visible = true;
        emit banner_shown();
    });
}

void AdManager::hide_banner() {
    _banner_wanted = false;
    _pending_banner = false;
    _banner_visible = false;
    if (_sdk_usable()) sdk_->hide_banner();
    emit banner_hidden();
}

}  // namespace bodro
