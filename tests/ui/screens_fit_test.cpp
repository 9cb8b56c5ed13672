// At every offered interface scale and window width, nothing of a management screen runs past the
// window's right edge.
#include <QScrollArea>

#include "front_fixture.h"

namespace bodro::testing {
namespace {

struct FitCase {
    const char* screen;
    double ui_scale;
    int width;
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.screen << " x" << c.ui_scale << " " << c.width; }

class ScreensFit : public AppFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ScreensFit, NothingRunsPastTheRightEdge) {
    const FitCase& c = GetParam();
    returning_player();
    GameState& game = services().game;
    game.new_game();
    game.pause_ticks(true);
    game.ui_scale = c.ui_scale;
    for (const char* id : {"bank", "services", "points", "competitors", "tasks", "employees"}) game.hints_seen.insert(id);
    ASSERT_TRUE(services().economy.hire_employee(Role::TECHNICIAN, 1, "Иван"));  // the staff list has a bar
    open_window(c.screen, QSize(c.width, c.width * 16 / 9));
    QWidget* screen = window_->router().current();
    ASSERT_NE(screen, nullptr);
    const int right = screen->width();
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(screen) || w->width() <= 0) continue;
        // Plain containers draw nothing: only what the player sees counts.
        if (w->metaObject() == &QWidget::staticMetaObject) continue;
        // What a scroll area holds is measured against its viewport, which clips it.
        QWidget* clip = screen;
        for (QWidget* p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->viewport()->isAncestorOf(w)) {
                clip = area->viewport();
                break;
            }
        const int edge = clip == screen ? right : clip->mapTo(screen, QPoint(clip->width(), 0)).x();
        EXPECT_LE(w->mapTo(screen, QPoint(w->width(), 0)).x(), edge)
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensFit,
    ::testing::Values(FitCase{"tasks", 2.0, 720}, FitCase{"competitors", 2.0, 720}, FitCase{"employees", 2.0, 720},
                      FitCase{"tasks", 1.2, 360}, FitCase{"competitors", 1.2, 360}, FitCase{"employees", 1.2, 360},
                      FitCase{"bank", 2.0, 720}, FitCase{"services", 2.0, 720}, FitCase{"notices", 2.0, 720}),
    [](const auto& info) {
        return std::string(info.param.screen) + "_" + std::to_string(static_cast<int>(info.param.ui_scale * 10)) + "_" +
               std::to_string(info.param.width);
    });

}  // namespace
}  // namespace bodro::testing
