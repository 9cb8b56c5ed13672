#pragma once
#include "services/ad_sdk.h"

namespace bodro {

// The SDK on machines without the phone platform: never enabled, so AdManager simulates every
// advert. Initialisation and the rewarded load fail at once; everything else does nothing.
class DesktopAdSdk : public AdSdk {
public:
    bool is_enabled() const override { return false; }

    void set_analytics_key(const QString&) override {}
    void set_banner_id(const QString&) override {}
    void set_fullscreen_id(const QString&) override {}
    void set_rewarded_id(const QString&) override {}
    void set_listener(Listener) override {}

    void initialise(std::function<void(bool ok)> done) override;
    QString last_error() const override;

    bool is_banner_loaded() const override { return false; }
    void load_banner(std::function<void()>) override {}
    void show_banner() override {}
    void hide_banner() override {}

    bool is_fullscreen_loaded() const override { return false; }
    void load_fullscreen(std::function<void()>) override {}
    void show_fullscreen() override {}

    bool is_rewarded_loaded() const override { return false; }
    void load_rewarded(std::function<void(bool ok)> done) override;
    void show_rewarded() override {}
};

}  // namespace bodro
