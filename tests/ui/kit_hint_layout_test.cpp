// A screen's one-time hint takes its own room between the header and the content: it covers
// nothing, and the content stays where it is when the hint is acknowledged.
#include <QLabel>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"

namespace bodro::testing {
namespace {

struct HintCase {
    const char* screen;
    const char* hint_id;
    const char* first_content;  // the start of the first text under the header
};

void PrintTo(const HintCase& c, std::ostream* os) { *os << c.screen; }

class HintInLayout : public AppFixture, public ::testing::WithParamInterface<HintCase> {};

// The first label below the header whose text starts so.
QLabel* label_starting(QWidget* root, QWidget* header, const QString& start) {
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->isVisibleTo(root) && !header->isAncestorOf(l) && l->text().startsWith(start)) return l;
    return nullptr;
}

QRect in(QWidget* root, QWidget* w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

TEST_P(HintInLayout, PushesTheContentDownAndLeavesItInPlace) {
    const HintCase& c = GetParam();
    returning_player();
    services().game.new_game();
    services().game.pause_ticks(true);
    open_window(c.screen);
    QWidget* screen = window_->router().current();
    ASSERT_NE(screen, nullptr);
    QWidget* hint = screen->findChild<QWidget*>("KitHint");
    ASSERT_NE(hint, nullptr);
    QWidget* header = screen->findChild<QWidget*>("ScreenHeader");
    ASSERT_NE(header, nullptr);
    QLabel* content = label_starting(screen, header, QString::fromUtf8(c.first_content));
    ASSERT_NE(content, nullptr);

    const QRect over = in(screen, hint);
    EXPECT_FALSE(over.intersects(in(screen, content))) << "the hint covers what it explains";
    EXPECT_GE(over.top(), in(screen, header).bottom());
    EXPECT_GT(in(screen, content).top(), over.bottom());

    const QPoint before = in(screen, content).topLeft();
    tap(find_button<KitButton>(hint, "Понятно"));
    settle();
    EXPECT_TRUE(services().game.hint_seen(c.hint_id));
    EXPECT_EQ(screen->findChild<QWidget*>("KitHint"), nullptr);
    EXPECT_EQ(in(screen, content).topLeft(), before) << "no jump under the finger";
}

INSTANTIATE_TEST_SUITE_P(Screens, HintInLayout,
                         ::testing::Values(HintCase{"bank", "bank", "💵 Основной счёт"},
                                           HintCase{"services", "services", "🪙 Монеты"},
                                           HintCase{"points_market", "points", "— "},
                                           HintCase{"competitors", "competitors", "📊 Моя доля рынка"},
                                           HintCase{"tasks", "tasks", "🎯 "}),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace bodro::testing
