// The finances screen: its table against a crafted history, its charts and the picked day's
// breakdown, the ways in and back, and a game with no finished day yet.
#include <QLabel>
#include <QTest>

#include "front_fixture.h"
#include "ui/kit/kit_chart.h"
#include "ui/kit/kit_widgets.h"
#include "ui/map/city_map_screen.h"
#include "ui/map/side_menu.h"
#include "ui/screens/bank_screen.h"
#include "ui/screens/finances_screen.h"

namespace bodro {
namespace {

using testing::settle;
using testing::tap;
using Category = MoneyCategory;
using Column = FinancesScreen::Column;

const QString M = QStringLiteral("\u2212");

class FinancesTest : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        returning_player();
        services().game.new_game();
        services().game.hints_seen.insert("bank");
        services().game.pause_ticks(true);
    }

    // Days 1 to 35 sell 1 000 ₽ and pay 300 ₽ of rent; day 35 (yesterday) also pays 1 234.56 ₽ of
    // wages; today sold 500 ₽ and put 10 000 ₽ on the deposit.
    void craft_history() {
        FinanceLedger& books = services().game.finances;
        books = {};
        for (int d = 1; d <= 35; ++d) {
            FinanceDay day;
            day.day = d;
            day.money = 1000000LL * d;
            day[Category::SALES] = 100000;
            day[Category::RENT] = -30000;
            if (d == 35) day[Category::WAGES] = -123456;
            books.days.push_back(day);
        }
        books.days.erase(books.days.begin(), books.days.begin() + 5);  // as if the older fell off: 6..35
        books.today[Category::SALES] = 50000;
        books.today[Category::DEPOSIT] = -1000000;
        services().game.day = 36;
    }

    FinancesScreen* screen() { return current<FinancesScreen>(); }

    // Taps (or hovers) the slot of a chart's value, through the window.
    static QPoint slot_centre(KitChart* chart, int index) {
        const KitChart::Frame f = chart->frame(chart->logical_size());
        const double x = f.plot.left() + (index - f.first + 0.5) * f.slot_width();
        const double scale = UiTheme::content_scale();
        return QPoint(static_cast<int>(x * scale), static_cast<int>(f.plot.center().y() * scale));
    }
};

TEST_F(FinancesTest, TheTableAddsUpTheCraftedHistoryByPeriod) {
    // The history only lives from 6 on, so "30 days" is today and days 7..35.
    craft_history();
    open_window("finances");
    ASSERT_NE(screen(), nullptr);

    EXPECT_EQ(screen()->row_titles(),
              (QStringList{"Продажи", "Всего доходов", "Аренда", "Зарплаты", "Всего расходов", "Прибыль",
                           "Вклад: внесено и снято", "Итого: деньги и выручка в автоматах"}));
    struct Row {
        const char* title;
        QStringList cells;  // today, yesterday, 7 days, 30 days
    } rows[] = {
        {"Продажи", {"500 ₽", "1 000 ₽", "6 500 ₽", "29 500 ₽"}},
        {"Аренда", {"0 ₽", M + "300 ₽", M + "1 800 ₽", M + "8 700 ₽"}},
        {"Зарплаты", {"0 ₽", M + "1 235 ₽", M + "1 235 ₽", M + "1 235 ₽"}},
        {"Всего доходов", {"500 ₽", "1 000 ₽", "6 500 ₽", "29 500 ₽"}},
        {"Всего расходов", {"0 ₽", M + "1 535 ₽", M + "3 035 ₽", M + "9 935 ₽"}},
        {"Прибыль", {"500 ₽", M + "535 ₽", "3 465 ₽", "19 565 ₽"}},
        {"Вклад: внесено и снято", {M + "10 000 ₽", "0 ₽", M + "10 000 ₽", M + "10 000 ₽"}},
        {"Итого: деньги и выручка в автоматах", {M + "9 500 ₽", M + "535 ₽", M + "6 535 ₽", "9 565 ₽"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        QStringList shown;
        for (int c = 0; c < FinancesScreen::COLUMNS; ++c) shown << screen()->cell(row.title, Column(c));
        EXPECT_EQ(shown, row.cells);
    }

    // Losses in the bad colour, the rest in the text colour; totals bold, categories not.
    auto colour = [this](const char* row, Column c) {
        return screen()->cell_label(row, c)->palette().color(QPalette::WindowText);
    };
    EXPECT_EQ(colour("Аренда", Column::YESTERDAY), UiTheme::COL_BAD);
    EXPECT_EQ(colour("Прибыль", Column::YESTERDAY), UiTheme::COL_BAD);
    EXPECT_EQ(colour("Продажи", Column::TODAY), UiTheme::COL_TEXT);
    EXPECT_EQ(colour("Аренда", Column::TODAY), UiTheme::COL_TEXT);  // nothing spent is no loss
    EXPECT_TRUE(screen()->cell_label("Прибыль", Column::TODAY)->font().bold());
    EXPECT_TRUE(screen()->cell_label("Всего расходов", Column::MONTH)->font().bold());
    EXPECT_FALSE(screen()->cell_label("Аренда", Column::MONTH)->font().bold());
}

TEST_F(FinancesTest, ChartsShowTheLastThirtyDaysAndATapShowsThatDay) {
    craft_history();
    open_window("finances");
    KitChart* money = screen()->money_chart();
    KitChart* profit = screen()->profit_chart();
    ASSERT_EQ(money->days().size(), 30u);
    EXPECT_EQ(money->days().front(), 6);
    EXPECT_EQ(money->days().back(), 35);
    EXPECT_DOUBLE_EQ(money->values().back(), 350000.0);
    EXPECT_DOUBLE_EQ(profit->values().back(), 1000.0 - 300.0 - 1234.56);
    EXPECT_TRUE(money->isVisible());
    // The newest day is shown at first.
    EXPECT_TRUE(screen()->breakdown()->text().startsWith("День 35\n"));
    EXPECT_TRUE(screen()->breakdown()->text().contains("Зарплаты: " + M + "1 235 ₽"));

    tap(profit, slot_centre(profit, 3) - profit->rect().center());
    EXPECT_EQ(profit->selected(), 3);
    EXPECT_EQ(money->selected(), 3);  // both charts pick the same day
    EXPECT_EQ(screen()->breakdown()->text(), "День 9\nПродажи: 1 000 ₽\nАренда: " + M +
                                                 "300 ₽\nПрибыль: 700 ₽\nДеньги на конец дня: 90 000 ₽");
    EXPECT_TRUE(money->accessibleDescription().contains("выбран день 9: 90 000 ₽"));

    // The pointer over a day picks it too.
    QTest::mouseMove(money, slot_centre(money, 20));
    QApplication::processEvents();
    EXPECT_EQ(profit->selected(), 20);
    EXPECT_TRUE(screen()->breakdown()->text().startsWith("День 26\n"));
}

TEST_F(FinancesTest, BeforeTheFirstDayEndsOnlyTodayIsShown) {
    open_window("finances");
    EXPECT_FALSE(screen()->money_chart()->isVisible());
    EXPECT_FALSE(screen()->profit_chart()->isVisible());
    EXPECT_NE(testing::find_label(screen(), "Графики появятся, когда закончится первый день."), nullptr);
    // The first day's rent is already booked.
    EXPECT_TRUE(screen()->cell("Аренда", Column::TODAY).startsWith(M));
}

TEST_F(FinancesTest, FollowsTheGameWhileOpen) {
    open_window("finances");
    GameState& game = services().game;
    EXPECT_EQ(screen()->cell_label("Прочее", Column::TODAY), nullptr);  // a row only for what moved
    game.add_money(777.0, Category::OTHER);
    settle();
    EXPECT_EQ(screen()->cell("Прочее", Column::TODAY), "777 ₽");
    for (int slot = 0; slot < 4; ++slot) services().economy.advance_slot();
    settle();
    ASSERT_EQ(screen()->money_chart()->days().size(), 1u);
    EXPECT_TRUE(screen()->money_chart()->isVisible());
    EXPECT_EQ(screen()->cell("Прочее", Column::YESTERDAY), "777 ₽");
}

TEST_F(FinancesTest, ReachedFromTheBankAndTheMapsMenuAndBackToEach) {
    open_window("bank");
    tap(current<BankScreen>()->findChild<QAbstractButton*>("FinancesButton"));
    settle();
    ASSERT_EQ(current_id(), "finances");
    tap(screen()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "bank");

    services().game.hints_seen.insert("map");
    window_->router().go("city_map");
    settle();
    CityMapScreen* map = current<CityMapScreen>();
    ASSERT_NE(map, nullptr);
    tap(map->menu_button());
    ASSERT_NE(map->side_menu(), nullptr);
    tap(testing::find_button(map->side_menu(), "📈 Финансы"));
    settle();
    ASSERT_EQ(current_id(), "finances");
    tap(screen()->findChild<QAbstractButton*>("BackButton"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

}  // namespace
}  // namespace bodro
