#pragma once
// A fresh game and a router hosting one management screen, for the offscreen tests of the bank,
// research and services screens.
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/app/app_context.h"
#include "ui/app/frame_loop.h"
#include "ui/app/router.h"
#include "ui/app/screen.h"
#include "ui/kit/ui_theme.h"
#include "support/rows_built.h"

namespace bodro::screens_test {

// Runs the deferred deletions, as the event loop would between two frames.
inline void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Presses a widget the way a finger does: through the window at the widget's centre, so an
// overlay lying on top would take the press instead.
inline void press(QWidget* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->isVisible());
    QWidget* top = target->window();
    const QPoint at = target->mapTo(top, target->rect().center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// The first visible button of root with exactly this text.
template <typename T = QAbstractButton>
T* button(QWidget* root, const QString& text) {
    for (T* b : root->findChildren<T*>())
        if (b->isVisibleTo(root) && b->text() == text) return b;
    return nullptr;
}

// Texts of the visible labels named `name` under root, in creation order.
inline QStringList texts(QWidget* root, const QString& name) {
    QStringList out;
    for (QLabel* l : root->findChildren<QLabel*>(name))
        if (l->isVisibleTo(root)) out << l->text();
    return out;
}

inline QColor text_colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Something for "←" to lead to.
class StubScreen : public Screen {
public:
    using Screen::Screen;
};

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
        services_ = std::make_unique<Services>();
        // Simulated adverts wait for the test to let them end.
        services_->ads.set_scheduler([this](int, QObject*, std::function<void()> action) {
            pending_adverts_.push_back(std::move(action));
        });
        host_ = std::make_unique<QWidget>();
        host_->resize(720, 1280);
        router_ = std::make_unique<Router>(host_.get());
        ctx_ = std::make_unique<AppContext>(AppContext{*services_, *router_, frames_});
        router_->set_context(ctx_.get());
        router_->register_screen("city_map", [](AppContext& c, QWidget* p) -> Screen* { return new StubScreen(c, p); });
    }

    void TearDown() override {
        router_.reset();
        host_.reset();
        settle();
        services_.reset();
        set_data_dir({});
    }

    GameState& game() { return services_->game; }
    EconomyManager& economy() { return services_->economy; }

    // A new game whose one-time hints are all seen, so that none lies over the screen.
    void new_game() {
        game().new_game();
        for (const char* id : {"bank", "research", "services"}) game().hints_seen.insert(id);
    }

    template <typename T>
    T* open(const QString& id) {
        router_->register_screen(id, [](AppContext& c, QWidget* p) -> Screen* { return new T(c, p); });
        router_->go(id);
        if (!host_->isVisible()) {
            host_->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        }
        settle();
        T* screen = qobject_cast<T*>(router_->current());
        testing::wait_for_rows(screen);
        return screen;
    }

    // Ends the simulated adverts that are running.
    void finish_adverts() {
        auto actions = std::move(pending_adverts_);
        pending_adverts_.clear();
        for (auto& a : actions) a();
        settle();
    }

    QString current_id() const { return router_->current_id(); }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    FrameLoop frames_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<Router> router_;
    std::unique_ptr<AppContext> ctx_;
    std::vector<std::function<void()>> pending_adverts_;
};

}  // namespace bodro::screens_test
