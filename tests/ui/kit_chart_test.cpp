// The kit's chart: its value axis (nice ticks, grouped roubles, zero always in range), the day
// numbers, signed and magnitude bars, the zero line as painted in both palettes at scales 1 and 2,
// and picking a day.
#include <QImage>

#include <gtest/gtest.h>

#include "ui/kit/kit_chart.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

const QString M = QStringLiteral("\u2212");
constexpr QSizeF SIZE{400, 230};

std::vector<int> days_from(int first, std::size_t n) {
    std::vector<int> days;
    for (std::size_t i = 0; i < n; ++i) days.push_back(first + static_cast<int>(i));
    return days;
}

class KitChartTest : public ::testing::Test {
protected:
    void TearDown() override {
        UiTheme::set_content_scale(1.0);
        UiTheme::set_mode(true);
    }
};

TEST_F(KitChartTest, ValueAxisHasRoundTicksThatCoverZeroAndEveryValue) {
    struct Case {
        const char* name;
        std::vector<double> values;
        QStringList ticks;
    } cases[] = {
        {"gains and a loss", {-1500, 0, 2500, 4000}, {M + "2 000 ₽", "0 ₽", "2 000 ₽", "4 000 ₽"}},
        {"money far above zero", {180000, 250000, 1020000},
         {"0 ₽", "500 000 ₽", "1 000 000 ₽", "1 500 000 ₽"}},
        {"only losses", {-30, -70}, {M + "80 ₽", M + "60 ₽", M + "40 ₽", M + "20 ₽", "0 ₽"}},
        {"nothing moved", {0, 0}, {"0 ₽", "1 ₽"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitChart chart(KitChart::Kind::LINE);
        chart.set_days(days_from(1, c.values.size()), c.values);
        QStringList texts;
        double previous_y = 1e9;
        for (const KitChart::Tick& t : chart.ticks(SIZE)) {
            texts << t.text;
            EXPECT_LT(t.y, previous_y);  // upwards
            previous_y = t.y;
        }
        EXPECT_EQ(texts, c.ticks);
        const KitChart::Frame f = chart.frame(SIZE);
        for (const QPointF& p : chart.line(SIZE)) EXPECT_TRUE(f.plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p));
    }
}

TEST_F(KitChartTest, DayNumbersLeaveRoomAndAlwaysNameTheNewestDay) {
    KitChart chart(KitChart::Kind::BARS);
    chart.set_days(days_from(6, 30), std::vector<double>(30, 100.0));
    const auto labels = chart.day_labels(SIZE);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back().text, "35");
    EXPECT_LT(labels.size(), 30u);  // 30 numbers do not fit in 400 px side by side
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_GT(labels[i].x - labels[i - 1].x, 14.0);
    // Wide enough, every day has its number.
    EXPECT_EQ(chart.day_labels(QSizeF(2000, 230)).size(), 30u);
}

TEST_F(KitChartTest, SignedBarsStandOnTheZeroLineMagnitudesAllGrowUp) {
    KitChart chart(KitChart::Kind::BARS);
    chart.set_colours(Qt::green, Qt::red);
    chart.set_days(days_from(1, 2), {1000, -500});
    KitChart::Frame f = chart.frame(SIZE);
    auto bars = chart.bars(SIZE);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].rect.bottom(), f.y(0));
    EXPECT_DOUBLE_EQ(bars[1].rect.top(), f.y(0));  // a loss hangs below
    EXPECT_DOUBLE_EQ(bars[1].rect.bottom(), f.y(-500));
    EXPECT_EQ(bars[1].color, QColor(Qt::red));

    chart.set_magnitudes(true);
    f = chart.frame(SIZE);
    bars = chart.bars(SIZE);
    EXPECT_DOUBLE_EQ(f.y(0), f.plot.bottom());
    EXPECT_DOUBLE_EQ(bars[1].rect.bottom(), f.plot.bottom());
    EXPECT_DOUBLE_EQ(bars[1].rect.height(), bars[0].rect.height() / 2);
    EXPECT_EQ(bars[1].color, QColor(Qt::red));
}

// The painted chart in both palettes and at both scales: the zero line in the text colour where
// the axis says, a label left of every tick, the same axis in logical pixels.
TEST_F(KitChartTest, PaintsTheAxisAndTheZeroLineInBothPalettesAtBothScales) {
    for (bool dark : {true, false}) {
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(dark ? "dark" : "light") + " at " + std::to_string(scale));
            UiTheme::set_mode(dark);
            UiTheme::set_content_scale(scale);
            KitChart chart(KitChart::Kind::BARS);
            chart.set_backdrop(UiTheme::COL_BG);
            chart.set_slots(5);  // the last slot empty
            chart.set_days(days_from(1, 4), {-1500, 0, 2500, 4000});
            chart.resize(static_cast<int>(SIZE.width() * scale), static_cast<int>(SIZE.height() * scale));
            QImage image(chart.size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            chart.render(&image);

            const auto ticks = chart.ticks(chart.logical_size());
            ASSERT_EQ(ticks.size(), 4u);
            EXPECT_EQ(ticks[1].text, "0 ₽");
            const KitChart::Frame f = chart.frame(chart.logical_size());
            // A column right of the bars, so only the lines cross it.
            const int x = static_cast<int>((f.plot.right() - 2) * scale);
            bool zero_line = false;
            for (int y = static_cast<int>(f.y(0) * scale) - 1; y <= static_cast<int>(f.y(0) * scale) + 2; ++y)
                zero_line = zero_line || QColor(image.pixel(x, y)) == UiTheme::COL_TEXT;
            EXPECT_TRUE(zero_line);
            EXPECT_EQ(QColor(image.pixel(x, static_cast<int>((f.y(0) + f.y(2000)) / 2 * scale))), UiTheme::COL_BG);
            for (const KitChart::Tick& t : ticks) {
                int inked = 0;
                for (int px = 0; px < static_cast<int>(f.plot.left() * scale); ++px)
                    for (int dy = -3; dy <= 3; ++dy)
                        inked += QColor(image.pixel(px, static_cast<int>(t.y * scale) + dy)) != UiTheme::COL_BG;
                EXPECT_GT(inked, 0) << t.text.toStdString();
            }
        }
    }
}

TEST_F(KitChartTest, PickingADaySelectsItAndTellsTheScreenReader) {
    KitChart chart(KitChart::Kind::LINE);
    chart.resize(400, 230);
    chart.set_days({7, 8, 9}, {100, -2500, 40000});
    EXPECT_EQ(chart.accessibleDescription(), "Дни 7–9: от " + M + "2 500 ₽ до 40 000 ₽, последний день 40 000 ₽");
    std::vector<int> picked;
    QObject::connect(&chart, &KitChart::picked, [&picked](int i) { picked.push_back(i); });
    const KitChart::Frame f = chart.frame(SIZE);
    EXPECT_EQ(chart.index_at(QPointF(f.plot.left() + 1.5 * f.slot_width(), f.plot.center().y()), SIZE), 1);
    EXPECT_EQ(chart.index_at(QPointF(1, f.plot.center().y()), SIZE), -1);  // on the axis labels
    chart.select(1);
    chart.select(1);
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_TRUE(chart.accessibleDescription().endsWith("; выбран день 8: " + M + "2 500 ₽"));
    chart.set_days({7}, {100});  // a shorter history drops a pick past its end
    EXPECT_EQ(chart.selected(), -1);
}

}  // namespace
}  // namespace bodro
