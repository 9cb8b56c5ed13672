#pragma once
#include <functional>

#include <QString>

namespace bodro {

// The phone platform's advertising SDK, as AdManager sees it. Every load and the initialisation
// complete later, on the main thread, through the completion passed in. Adverts are of three kinds:
// the banner, the fullscreen advert (the interstitial) and the rewarded advert.
class AdSdk {
public:
    // What the SDK reports about running adverts. Any of them may be left empty.
    struct Listener {
        std::function<void(const QString& type, int amount)> rewarded;
        std::function<void()> rewarded_closed;
        std::function<void(const QString& error)> rewarded_error;
        std::function<void()> fullscreen_closed;
    };

    virtual ~AdSdk() = default;

    // Whether the SDK can be used on this device at all.
    virtual bool is_enabled() const = 0;

    virtual void set_analytics_key(const QString& key) = 0;
    virtual void set_banner_id(const QString& id) = 0;
    virtual void set_fullscreen_id(const QString& id) = 0;
    virtual void set_rewarded_id(const QString& id) = 0;

    virtual void set_listener(Listener listener) = 0;

    virtual void initialise(std::function<void(bool ok)> done) = 0;
    // The reason of the last failure, for the log.
    virtual QString last_error() const = 0;

    // Loading the banner also displays it.
    virtual bool is_banner_loaded() const = 0;
    virtual void load_banner(std::function<void()> done) = 0;
    virtual void show_banner() = 0;
    virtual void hide_banner() = 0;

    virtual bool is_fullscreen_loaded() const = 0;
    virtual void load_fullscreen(std::function<void()> done) = 0;
    virtual void show_fullscreen() = 0;

    virtual bool is_rewarded_loaded() const = 0;
    virtual void load_rewarded(std::function<void(bool ok)> done) = 0;
    virtual void show_rewarded() = 0;
};

}  // namespace bodro
