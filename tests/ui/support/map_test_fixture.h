#pragma once
// The set-up the map's tests share: a new game in a temporary data directory at content scale 1,
// and on request a map view over it, shown.
#include <memory>

#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "services/data_dir.h"
#include "services/services.h"
#include "ui/kit/ui_theme.h"
#include "ui/map/map_view.h"

namespace bodro::test {

class MapGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        UiTheme::set_content_scale(1.0);
        services_ = std::make_unique<Services>();
        services_->game.new_game();
    }

    GameState& game() { return services_->game; }

    // A map view of `size` over the game, shown and exposed.
    void open_view(QSize size) {
        view_ = std::make_unique<MapView>(*services_);
        view_->resize(size);
        view_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
    }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<MapView> view_;
};

}  // namespace bodro::test
