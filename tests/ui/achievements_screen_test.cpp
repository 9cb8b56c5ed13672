// The achievements screen: locked and granted entries, the count line, and its way back.
#include <QLabel>

#include "front_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/achievements_screen.h"
#include "ui/screens/main_menu.h"
#include "ui/screens/settings_screen.h"

namespace bodro {
namespace {

using testing::settle;
using testing::tap;

class AchievementsTest : public testing::AppFixture {
protected:
    // Every screen is registered by the window itself.
    AppWindow& open(const QString& first) { return open_window(first); }

    // Looks the rows up afresh in the shown screen, which must be the achievements screen. The
    // pointers last only as long as that screen.
    QList<KitPanel*> entries() { return current<AchievementsScreen>()->findChildren<KitPanel*>("ListRow"); }
    QString count_line() { return current<AchievementsScreen>()->findChild<QLabel*>("AchievementCount")->text(); }
};

// WindowText is the palette role a QLabel draws its plain text with.
QColor text_colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

// Saves a game with one achievement, restarts, and reaches the screen through the menu's tile
// without pressing continue. The rows must come from the stored game, and Back must lead to
// settings although the menu was the way in.
TEST_F(AchievementsTest, FromTheMenuBeforeContinueTheStoredGameIsShownAndBackGoesToSettings) {
    {
        // This reference ends with the block, so nothing after restart() can go on using the
        // earlier game.
        GameState& game = services().game;
        game.new_game();
        game.grant_achievement("first_sale");
        services().save.save_game();
    }
    restart();
    returning_player();
    open("main_menu");
    tap(built_menu()->achievements_tile());
    settle();
    ASSERT_EQ(current_id(), "achievements");
    // The test itself makes no call to load the save; the game must be there all the same.
    EXPECT_TRUE(services().game.has_game());

    const QList<KitPanel*> rows = entries();
    // An assertion, because titles.front() below needs at least one row.
    ASSERT_EQ(rows.size(), 5);
    QStringList titles;
    for (KitPanel* row : rows) titles << row->findChild<QLabel*>("RowTitle")->text();
    EXPECT_EQ(titles.front(), "✓ Первая продажа");
    // Only the first row was granted, so the check for the lock starts at index 1.
    for (int i = 1; i < titles.size(); ++i) EXPECT_TRUE(titles[i].startsWith("🔒 ")) << titles[i].toStdString();
    EXPECT_EQ(count_line(), "Открыто 1 из 5");

    tap(current<AchievementsScreen>()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "settings");
}

// Grants two achievements by id in a new game, without meeting their conditions, and checks each
// row's title, colour, description and reward against a table.
TEST_F(AchievementsTest, GrantedOnesAreTickedAndCounted) {
    GameState& game = services().game;
    game.new_game();
    game.grant_achievement("first_sale");
    game.grant_achievement("five_machines");
    open("achievements");

    struct Expect {
        QString title;
        bool granted;
        QString desc;  // empty: no description line at all
        QString reward;
    };
    // In the order the rows are shown: the granted ones are at index 0 and 2, so a locked row lies
    // between them.
    const Expect expected[] = {
        {"✓ Первая продажа", true, "", "Награда: 2000 ₽"},
        {"🔒 Вторая точка", false, "Купи 2-й автомат", "Награда: 8000 ₽"},
        {"✓ Мини-сеть", true, "Владей 5 автоматами", "Награда: 30000 ₽"},
        {"🔒 Сеть растёт", false, "Открой точку в центре", "Награда: 40000 ₽"},
        {"🔒 Миллион ₽", false, "Накопи 1 000 000 ₽", "Награда: 100000 ₽"},
    };
    const QList<KitPanel*> rows = entries();
    // Stops here on a wrong count, since the loop indexes rows up to 4.
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Names the row in each failure reported from this pass of the loop.
        SCOPED_TRACE(expected[i].title.toStdString());
        auto* title = rows[i]->findChild<QLabel*>("RowTitle");
        EXPECT_EQ(title->text(), expected[i].title);
        EXPECT_EQ(text_colour(title), expected[i].granted ? UiTheme::COL_GOOD : UiTheme::COL_TEXT_DIM);
        auto* desc = rows[i]->findChild<QLabel*>("RowSubtitle");
        // A row without a description must lack the label altogether; an empty label would fail.
        // Counting the labels also catches a stray one under another name.
        if (expected[i].desc.isEmpty()) {
            EXPECT_EQ(desc, nullptr);
            EXPECT_EQ(rows[i]->findChildren<QLabel*>().size(), 2);  // title and reward only
        } else {
            // Ends the test before a missing label is dereferenced.
            ASSERT_NE(desc, nullptr);
            EXPECT_EQ(desc->text(), expected[i].desc);
        }
        EXPECT_EQ(rows[i]->findChild<QLabel*>("AchievementReward")->text(), expected[i].reward);
    }
    // The count follows the grants: two here, against one in the test above.
    EXPECT_EQ(count_line(), "Открыто 2 из 5");
}

}  // namespace
}  // namespace bodro
