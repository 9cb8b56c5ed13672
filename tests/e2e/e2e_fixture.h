#pragma once
// The whole program on a temporary data directory: real services, window, router and screens.
// The frame loop's timer is stopped once the window is up; tests send the frames themselves, so
// the game runs as fast as the test wants and the same way every time.
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/screen_registry.h"
#include "ui/screens/main_menu.h"

namespace bodro::e2e {

// Runs posted events and deferred deletions, as the event loop does between two frames.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A finger on a widget: the press and release go through the window at the widget's centre, so
// whatever lies on top there gets them, as on the device.
inline void tap(QWidget* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    QWidget* top = target->window();
    const QPoint at = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

// The first visible button under `root` whose text, or whose tile label, is `text`.
inline QAbstractButton* button(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root->window())) continue;
        if (b->text() == text) return b;
        for (QLabel* label : b->findChildren<QLabel*>())
            if (label->text() == text) return b;
    }
    return nullptr;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        UiTheme::set_mode(true);
    }

    void TearDown() override {
        quit();
        set_data_dir({});
    }

    // Starts the program: fresh services, the window on the main menu.
    void launch() {
        services_ = std::make_unique<Services>();
        // Events, weather and tasks from a known sequence (the services seed it at random).
        shared_rng().seed(1);
        // Simulated adverts end when the next frame says so, not after a real delay.
        services_->ads.set_scheduler([this](int, QObject*, std::function<void()> action) {
            pending_ads_.push_back(std::move(action));
        });
        window_ = std::make_unique<AppWindow>(*services_, register_all_screens);
        window_->resize(AppWindow::CANVAS_WIDTH, AppWindow::CANVAS_HEIGHT);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->start("main_menu");
        window_->frames().stop();
        settle();
    }

    // Closes the program; the data directory stays.
    void quit() {
        window_.reset();
        services_.reset();
        pending_ads_.clear();
        settle();
    }

    // `count` frames of `seconds` each, through the window's own frame handler.
    void frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            emit window_->frames().frame(seconds);
            auto ads = std::move(pending_ads_);
            pending_ads_.clear();
            for (auto& end_advert : ads) end_advert();
            settle();
        }
    }

    // Reads a one-time hint and closes it, as a new player does.
    void read_hint() {
        settle();
        for (QWidget* hint : window_->findChildren<QWidget*>(QStringLiteral("KitHint")))
            if (hint->isVisible()) tap(button(hint, QStringLiteral("Понятно")));
    }

    template <typename T = Screen>
    T* current() {
        return window_ ? qobject_cast<T*>(window_->router().current()) : nullptr;
    }
    QString current_id() const { return window_ ? window_->router().current_id() : QString(); }
    // The menu whole, as the player finds it once the splash has faded: its column is built behind
    // the splash, a part at a time.
    MainMenu* built_menu() {
        auto* menu = current<MainMenu>();
        if (menu) menu->finish_building();
        return menu;
    }

    GameState& game() { return services_->game; }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<AppWindow> window_;
    std::vector<std::function<void()>> pending_ads_;
};

}  // namespace bodro::e2e
