// The frame-rate graph: sampling rhythm, history length, colours and what it draws.
#include <QImage>
#include <gtest/gtest.h>

#include "ui/kit/ui_theme.h"
#include "ui/map/fps_graph.h"

namespace bodro {
namespace {

TEST(FpsGraphTest, SamplesEveryQuarterSecondDroppingTheExcess) {
    FpsGraph graph(nullptr);
    graph.sample(0.2, 60);
    EXPECT_TRUE(graph.samples().empty());
    EXPECT_EQ(graph.label_text(), QString());  // right after the map is built: background only

    graph.sample(0.05, 58.7);  // 0.25 s in all
    ASSERT_EQ(graph.samples().size(), 1u);
    EXPECT_EQ(graph.label_text(), QStringLiteral("FPS 58"));

    graph.sample(0.4, 30);  // one sample, however long the frame
    EXPECT_EQ(graph.samples().size(), 2u);
    graph.sample(0.2, 30);  // the 0.15 s over the interval was not carried
    EXPECT_EQ(graph.samples().size(), 2u);
}

TEST(FpsGraphTest, KeepsTheLastHundredAndTwentySamples) {
    FpsGraph graph(nullptr);
    for (int i = 0; i < 130; ++i) graph.sample(0.25, i);
    ASSERT_EQ(graph.samples().size(), 120u);
    EXPECT_EQ(graph.samples().front(), 10.0);
    EXPECT_EQ(graph.samples().back(), 129.0);
}

TEST(FpsGraphTest, ColourThresholds) {
    const QColor green = QColor::fromRgbF(0.4f, 1.0f, 0.4f);
    const QColor orange = QColor::fromRgbF(1.0f, 0.6f, 0.2f);
    const QColor red = QColor::fromRgbF(1.0f, 0.25f, 0.25f);
    struct Case {
        double fps;
        QColor colour;
    };
    for (const Case& c : {Case{60, green}, Case{55, green}, Case{54.9, orange}, Case{30, orange}, Case{29.9, red},
                          Case{0, red}})
        EXPECT_EQ(FpsGraph::color_for(c.fps), c.colour) << c.fps;
}

TEST(FpsGraphTest, SteadySixtyDrawsFullHeightGreenBars) {
    UiTheme::set_content_scale(1.0);
    FpsGraph graph(nullptr);
    graph.resize(180, 72);
    for (int i = 0; i < 120; ++i) graph.sample(0.25, 60);
    QImage img(180, 72, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    graph.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);  // over black, not the window colour
    // Bars span from y = 72 - 6 - (72 - 24) = 18 down to 66; the newest is the rightmost.
    const QRgb top = img.pixel(175, 19);
    const QRgb bottom = img.pixel(175, 65);
    for (const QRgb px : {top, bottom}) {
        EXPECT_GT(qGreen(px), 240);
        EXPECT_LT(qRed(px), 120);
    }
    EXPECT_LT(qGreen(img.pixel(175, 17)), 60);  // above the bars: the dark background
    EXPECT_LT(qGreen(img.pixel(175, 68)), 60);  // below them too
}

}  // namespace
}  // namespace bodro
