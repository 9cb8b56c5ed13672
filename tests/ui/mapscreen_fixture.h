#pragma once
// A fresh game and shell for each map-screen test: services on a temporary data directory, a
// router over a 720 x 1280 host with every screen id registered, and the frame loop (not started:
// tests drive frames and the clock themselves).
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "support/placeholder_screen.h"
#include "ui/app/router.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/city_map_screen.h"

namespace bodro::test {

class MapScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        UiTheme::set_content_scale(1.0);
        services_ = std::make_unique<Services>();
        // Simulated adverts answer when the test says so, not after a real delay.
        services_->ads.set_scheduler([this](int, QObject*, std::function<void()> action) {
            pending_ads_.push_back(std::move(action));
        });
        host_ = std::make_unique<QWidget>();
        host_->resize(720, 1280);
        frames_ = std::make_unique<FrameLoop>();
        router_ = std::make_unique<Router>(host_.get());
        ctx_ = std::make_unique<AppContext>(AppContext{*services_, *router_, *frames_});
        router_->set_context(ctx_.get());
        for (const QString& id : Router::SCREEN_IDS)
            router_->register_screen(id, [id](AppContext& ctx, QWidget* parent) -> Screen* {
                return new PlaceholderScreen(ctx, id, parent);
            });
        router_->register_screen("city_map", [](AppContext& ctx, QWidget* parent) -> Screen* {
            return new CityMapScreen(ctx, parent);
        });
    }

    void TearDown() override {
        router_.reset();
        host_.reset();
        flush();
    }

    // Enters the map (a fresh screen, as on every visit) and lays it out.
    CityMapScreen* open_map() {
        router_->go("city_map");
        host_->show();
        flush();
        auto* screen = qobject_cast<CityMapScreen*>(router_->current());
        if (screen) screen->setGraphicsEffect(nullptr);  // the entrance fade, for pictures
        return screen;
    }

    // Delivers posted events, deleteLater included.
    static void flush() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Answers every simulated advert in flight.
    void answer_ads() {
        auto actions = std::move(pending_ads_);
        pending_ads_.clear();
        for (auto& action : actions) action();
    }

    // The screen toasts currently on `root`, oldest first.
    static QStringList toasts(QWidget* root) {
        QStringList texts;
        for (QLabel* l : root->findChildren<QLabel*>(QStringLiteral("ScreenToast"), Qt::FindDirectChildrenOnly))
            texts << l->text();
        return texts;
    }

    template <typename W = KitButton>
    static W* find_text(QWidget* root, const QString& text) {
        for (W* w : root->findChildren<W*>())
            if (w->text() == text && w->isVisibleTo(root)) return w;
        return nullptr;
    }

    // Lets a rebuilt list show its new widgets first, as the event loop would between two taps.
    static void click(QAbstractButton* b) {
        flush();
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    GameState& game() { return services_->game; }
    EconomyManager& economy() { return services_->economy; }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<FrameLoop> frames_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<AppContext> ctx_;
    std::vector<std::function<void()>> pending_ads_;
};

}  // namespace bodro::test
