#pragma once
// A fresh game world and a real window for the offscreen tests of the shell and the front door.
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_window.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/ui_theme.h"
#include "ui/screen_registry.h"
#include "ui/screens/main_menu.h"
#include "support/rows_built.h"

namespace bodro::testing {

// Taps a widget the way a finger does: through the window, at the widget's centre, so whatever
// lies on top at that point (a splash, an overlay) gets the tap instead.
inline void tap(QWidget* target, QPoint offset = {}) {
    ASSERT_NE(target, nullptr);
    QWidget* top = target->window();
    const QPoint at = target->mapTo(top, target->rect().center() + offset);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// Taps a point of the window.
inline void tap_window(QWidget* window, QPoint at) {
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// Runs the deferred deletions, as the event loop would between two frames.
inline void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// The first visible button of `root` whose text, or whose tile label, is `text`.
template <typename T = QAbstractButton>
T* find_button(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (T* button : root->findChildren<T*>()) {
        if (!button->isVisibleTo(root->window())) continue;
        if (button->text() == text) return button;
        for (QLabel* label : button->template findChildren<QLabel*>())
            if (label->text() == text) return button;
    }
    return nullptr;
}

// The first label under `root` that shows `text`.
inline QLabel* find_label(QWidget* root, const QString& text) {
    if (!root) return nullptr;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

// The text of the kit's toast shown over `root`, or an empty string when none is.
inline QString kit_toast_text(QWidget* root) {
    QWidget* toast = root ? root->findChild<QWidget*>("KitToast") : nullptr;
    QLabel* label = toast ? toast->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
}

// Answers the kit's confirmation open over `screen` with the button `answer`; false if none is open.
inline bool answer_confirm(QWidget* screen, const QString& answer) {
    QWidget* dialog = screen ? screen->findChild<QWidget*>("KitConfirm") : nullptr;
    QAbstractButton* button = find_button(dialog, answer);
    if (!button) return false;
    tap(button);
    settle();
    return true;
}

class AppFixture : public ::testing::Test {
protected:
    // Settings the next Services start from (written to meta.json before they are created).
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        UiTheme::set_mode(true);
    }

    void TearDown() override {
        window_.reset();
        services_.reset();
        settle();
        set_data_dir({});
    }

    // Creates the services; a first-run player unless told otherwise.
    Services& services() {
        if (!services_) services_ = std::make_unique<Services>();
        return *services_;
    }

    // A player past the first run: onboarding done and the menu hint seen, no splash.
    void returning_player(bool capture = true) {
        services().game.onboarding_done = true;
        services().game.hints_seen.insert("menu");
        services().ads.set_capture(capture);
    }

    AppWindow& open_window(const QString& first = "main_menu", QSize size = {720, 1280}) {
        window_ = std::make_unique<AppWindow>(services(), register_all_screens);
        window_->resize(size);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->start(first);
        settle();
        return *window_;
    }

    // The current screen with every row of its list built.
    template <typename T>
    T* current() {
        T* screen = window_ ? qobject_cast<T*>(window_->router().current()) : nullptr;
        wait_for_rows(screen);
        return screen;
    }
    QString current_id() const { return window_ ? window_->router().current_id() : QString(); }
    // The menu whole, as the player finds it once the splash has faded: its column is built behind
    // the splash, a part at a time.
    MainMenu* built_menu() {
        auto* menu = current<MainMenu>();
        if (menu) menu->finish_building();
        return menu;
    }

    // Restarts the program on the same data directory.
    void restart() {
        window_.reset();
        services_.reset();
        settle();
    }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<AppWindow> window_;
};

}  // namespace bodro::testing
