// The kit's shaped text: its measures are the plain label's, its pictures are what direct painting
// gives, and neither outlives what it was taken for.
#include <functional>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "services/game_state.h"
#include "support/image_compare.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/shaped_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

using test_support::largest_difference;

class ShapedTextTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
    }
};

const QString EMOJI_TEXT = QStringLiteral("☕ Латте за 10 000 ₽ 🔬");

// What is drawn in the palette and scale in force, at a pixel ratio.
struct Drawn {
    QImage through_picture, direct;
};

// A text Qt fills as outlines at a ratio of 2 (a glyph past 64 device pixels): plain letters.
const QString LARGE_TEXT = QStringLiteral("95 800 ₽");

Drawn drawn(double dpr, const QString& shown = EMOJI_TEXT, double font_size = 17) {
    const QFont font = UiTheme::font(font_size);
    const QColor colour = UiTheme::COL_TEXT;
    const ShapedText text(shown, font);
    const QSize size = text.line_size() + QSize(8, 6);
    const QRect box(QPoint(3, 2), text.line_size() + QSize(2, 2));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const auto paint = [&](const std::function<void(QPainter&)>& draw) {
        QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        draw(p);
        return image;
    };
    Drawn d;
    d.through_picture = paint([&](QPainter& p) { text.draw(p, box, flags, colour); });
    d.direct = paint([&](QPainter& p) {
        p.setFont(font);
        p.setPen(colour);
        p.drawText(box, flags, shown);
    });
    return d;
}

TEST_F(ShapedTextTest, CachedPictureEqualsDirectPaintingAndFollowsPaletteScaleAndPixelRatio) {
    struct Case {
        const char* name;
        std::function<void()> change;
        double dpr;
        QString text = EMOJI_TEXT;
        double font_size = 17;
        // An emoji's picture is its bitmap copied; between device pixels, and for the edge of an
        // outline filled over transparency and then blended, the blend rounds a little differently.
        int tolerance = 0;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 1.0},
        {"the light palette", [] { UiTheme::set_mode(false); }, 1.0},
        {"a larger content scale", [] { UiTheme::set_content_scale(1.3); }, 1.0},
        {"a pixel ratio of 2", [] {}, 2.0},
        // The box's corner falls between device pixels (3 x 2.75).
        {"a pixel ratio of 2.75", [] {}, 2.75, EMOJI_TEXT, 17, 1},
        {"a large text at a pixel ratio of 2", [] {}, 2.0, LARGE_TEXT, 40, 3},
        {"a large text at a pixel ratio of 2.75", [] {}, 2.75, LARGE_TEXT, 40, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The first draw keeps a picture for the first conditions.
        const Drawn before = drawn(1.0, c.text, c.font_size);
        EXPECT_EQ(largest_difference(before.through_picture, before.direct), 0);
        c.change();
        const Drawn after = drawn(c.dpr, c.text, c.font_size);
        ASSERT_EQ(after.through_picture.size(), after.direct.size());
        EXPECT_LE(largest_difference(after.through_picture, after.direct), c.tolerance)
            << "a picture taken for other conditions";
        // Drawn again, the kept picture is the same.
        EXPECT_EQ(drawn(c.dpr, c.text, c.font_size).through_picture, after.through_picture);
    }
}

// A plain label configured as the kit label is.
template <class Label>
std::unique_ptr<QLabel> configured(const QString& text, bool wrap, Qt::Alignment align, int min_width,
                                   const QMargins& margins) {
    auto label = std::make_unique<Label>(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiTheme::font(15));
    label->setWordWrap(wrap);
    label->setAlignment(align);
    label->setMinimumWidth(min_width);
    label->setContentsMargins(margins);
    return label;
}

TEST_F(ShapedTextTest, LabelMeasuresAsThePlainLabelDoes) {
    struct Case {
        const char* name;
        const char* text;
        bool wrap;
        Qt::Alignment align;
        int min_width;
        QMargins margins;
    };
    const char* long_text = "💡 Вклад приносит +0,1% в день, а кредит стоит 0,3% в день: берите его, только если точка окупится";
    const Case cases[] = {
        {"one line", "ул. Победы, 46", false, Qt::AlignLeft | Qt::AlignVCenter, 0, {}},
        {"one line, centred, with margins", "🏪 Точки", false, Qt::AlignCenter, 0, {3, 2, 5, 4}},
        {"wrapped, short", "Погасить 10 000", true, Qt::AlignLeft, 0, {}},
        {"wrapped, long", long_text, true, Qt::AlignLeft | Qt::AlignTop, 0, {}},
        {"wrapped, right-aligned, with a minimum width", long_text, true, Qt::AlignRight, 120, {2, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const auto kit = configured<KitLabel>(text, c.wrap, c.align, c.min_width, c.margins);
        const auto plain = configured<QLabel>(text, c.wrap, c.align, c.min_width, c.margins);
        EXPECT_EQ(kit->sizeHint(), plain->sizeHint());
        EXPECT_EQ(kit->minimumSizeHint(), plain->minimumSizeHint());
        for (const int width : {1, 60, 140, 333, 2000}) EXPECT_EQ(kit->heightForWidth(width), plain->heightForWidth(width)) << width;
    }
}

// A line holding a colour emoji is taller than the font's own line; a hint's last line was cut off.
TEST_F(ShapedTextTest, HintHasRoomForEveryLineOfItsText) {
    const QString text = QStringLiteral("Здесь видно, сколько денег у вас есть 🏦, и можно взять кредит или положить "
                                        "депозит под проценты 🏦 каждый день");
    for (const int width : {200, 320, 720}) {
        SCOPED_TRACE(width);
        QWidget root;
        root.resize(width, 800);
        root.show();
        GameState game;
        kit::hint(&root, game, "bank", text);
        QApplication::processEvents();
        QLabel* label = root.findChild<QWidget*>("KitHint")->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double lines_height = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->width());
            lines_height += line.height();
        }
        layout.endLayout();
        EXPECT_GE(label->height(), lines_height);
    }
}

}  // namespace
}  // namespace bodro
