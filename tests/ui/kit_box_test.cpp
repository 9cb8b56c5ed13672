// The kit's boxes from their nine slices: at every pixel ratio, size, place and style, a box is
// what painting it directly gives.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "support/image_compare.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_private.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

using test_support::largest_difference;

QImage painted(double dpr, QPointF at, QSize size, const BoxStyle& box, bool sliced) {
    QImage image((QSizeF(size + QSize(12, 12)) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(70, 40, 110));
    QPainter p(&image);
    p.translate(at);
    if (sliced)
        paint_box_once(p, size, dpr, box);
    else
        paint_box(p, QRectF(QPointF(0, 0), QSizeF(size)), box);
    return image;
}

class KitBox : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        UiTheme::set_mode(GetParam());
        UiTheme::set_content_scale(1.0);
    }
    void TearDown() override { UiTheme::set_mode(true); }
};

TEST_P(KitBox, SlicedBoxIsTheDirectlyPaintedOne) {
    struct Style {
        const char* name;
        BoxStyle box;
    };
    BoxStyle see_through = kit::panel_style(UiTheme::with_alpha(UiTheme::COL_PANEL, 0.6));
    BoxStyle square = kit::panel_style(UiTheme::COL_PANEL_LIGHT, 0);
    BoxStyle outline;
    outline.radius = 12;
    outline.border_w = 1;
    outline.border_c = UiTheme::COL_BORDER;
    const Style styles[] = {
        {"a panel", kit::panel_style()},
        {"a see-through panel", see_through},
        {"a square header", square},
        {"a button", kit::theme_button_look().normal},
        {"an outlined button", outline},
    };
    const QSize sizes[] = {{18, 14}, {60, 48}, {377, 93}, {393, 520}};
    // Whole and between device pixels at 2.75 (3 x 2.75 = 8.25, 6 x 2.75 = 16.5).
    const QPointF places[] = {{0, 0}, {3, 6}, {1, 7}};
    for (const double dpr : {1.0, 2.0, 2.75})
        for (const Style& style : styles)
            for (const QSize& size : sizes)
                for (const QPointF& at : places) {
                    SCOPED_TRACE(testing::Message() << style.name << " " << size.width() << "x" << size.height()
                                                    << " at " << at.x() << "," << at.y() << ", ratio " << dpr);
                    const QImage direct = painted(dpr, at, size, style.box, false);
                    // Twice: the second is drawn from the kept picture. The shadow's layers, blended
                    // into a clear picture and then onto the background, round a few levels apart
                    // from layers blended in place; a misplaced or missing piece differs by far more.
                    for (int i = 0; i < 2; ++i)
                        EXPECT_LE(largest_difference(painted(dpr, at, size, style.box, true), direct), 3);
                }
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, KitBox, ::testing::Bool());

}  // namespace
}  // namespace bodro
