// The kit's builders: palettes, logical pixels, buttons, panels, the choice row, bars and the
// shared screen parts, built for real on the offscreen platform.
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include "services/game_state.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/shaped_text.h"
#include "ui/kit/ui_theme.h"

namespace bodro {
namespace {

// The mode and the content scale are static state of UiTheme, shared by all tests in the program.
// They are set before each test, so the order of tests does not matter, and set back afterwards,
// so a test that ends in the light palette or at another scale does not leak into the next one.
class KitWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
    }
    void TearDown() override {
        UiTheme::set_mode(true);
        UiTheme::set_content_scale(1.0);
    }
};

QColor label_colour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

TEST_F(KitWidgets, BothPalettesHoldTheirExactValuesAndSwitchBackExactly) {
    // The two palettes as the game's look defines them.
    struct Row {
        const char* role;
        // A pointer to member lets one row name the same field in both palettes: DARK.*r.colour
        // and LIGHT.*r.colour read it from each in turn.
        QColor Palette::*colour;
        const char* dark;
        const char* light;
    };
    const Row rows[] = {
        {"background", &Palette::bg, "#0a0a0c", "#f6f6f8"},
        {"panel", &Palette::panel, "#141417", "#ffffff"},
        {"light panel", &Palette::panel_light, "#1c1c21", "#f0f0f4"},
        {"border", &Palette::border, "#2b2b31", "#d6d6de"},
        {"text", &Palette::text, "#f4f4f5", "#121216"},
        {"dim text", &Palette::text_dim, "#9a9aa3", "#565660"},
        {"accent", &Palette::accent, "#ff6b00", "#c2410c"},
        {"dark accent", &Palette::accent_dark, "#cc5500", "#9a340a"},
        {"good", &Palette::good, "#34d399", "#047d58"},
        {"bad", &Palette::bad, "#f87171", "#a51f1f"},
        {"info", &Palette::info, "#2dd4bf", "#0d6a63"},
        {"warn", &Palette::warn, "#fbbf24", "#b25209"},
    };
    for (const Row& r : rows) {
        // name() gives lower-case #rrggbb without alpha, so the table has to be written in lower
        // case and transparency is not compared here.
        EXPECT_EQ((UiTheme::DARK.*r.colour).name(), r.dark) << r.role;
        EXPECT_EQ((UiTheme::LIGHT.*r.colour).name(), r.light) << r.role;
    }
    EXPECT_TRUE(UiTheme::DARK.dark);
    EXPECT_FALSE(UiTheme::LIGHT.dark);

    // The program starts in the dark palette; a switch replaces every colour, and back again.
    EXPECT_EQ(UiTheme::palette(), UiTheme::DARK);
    UiTheme::set_mode(false);
    EXPECT_EQ(UiTheme::palette(), UiTheme::LIGHT);
    EXPECT_FALSE(UiTheme::dark);
    // The COL_ names must follow the switch as well, since widgets are built from them and not
    // from palette().
    EXPECT_EQ(UiTheme::COL_TEXT, UiTheme::LIGHT.text);
    UiTheme::set_mode(true);
    EXPECT_EQ(UiTheme::palette(), UiTheme::DARK);
    EXPECT_TRUE(UiTheme::dark);
    EXPECT_EQ(UiTheme::COL_TEXT, UiTheme::DARK.text);
}

TEST_F(KitWidgets, MakeFollowsThePlayersPaletteForButtonStates) {
    GameState game;
    struct Case {
        bool dark_theme;
        const char* hover;
        QColor disabled;
    };
    // The hover colours are the accent moved 8% towards white. For dark, #ff6b00: green 107 + 0.08
    // * 148 = 118.84, rounded to 119 = 0x77, and blue 0 + 0.08 * 255 = 20.4, rounded to 20 = 0x14,
    // which gives #ff7714. The disabled colours are given as floats because QColor compares 16-bit
    // channels: 0.16 is stored as 10486, while the nearest 8-bit value, 41, would be stored as
    // 10537 and compare unequal.
    const Case cases[] = {
        {true, "#ff7714", QColor::fromRgbF(0.16f, 0.16f, 0.18f)},
        {false, "#c7501f", QColor::fromRgbF(0.84f, 0.84f, 0.86f)},
    };
    for (const Case& c : cases) {
        game.dark_theme = c.dark_theme;
        // make takes the mode from the game's dark_theme flag. It has to run before the button is
        // built, because a button's look is fixed at that moment.
        UiTheme::make(game);
        EXPECT_EQ(UiTheme::dark, c.dark_theme);
        std::unique_ptr<KitButton> b(kit::button("OK"));
        EXPECT_EQ(b->look().normal.bg, UiTheme::COL_ACCENT);
        EXPECT_EQ(b->look().hover.bg.name(), c.hover);
        EXPECT_EQ(b->look().pressed.bg, UiTheme::COL_ACCENT_DARK);
        EXPECT_EQ(b->look().disabled.bg, c.disabled);
        EXPECT_EQ(b->look().text_disabled, UiTheme::COL_TEXT_DIM);
        EXPECT_TRUE(b->has_press_animation());
    }
}

// The order is the point: two widgets are built in the dark palette, the mode is switched, and a
// third is built. The first two must still show the dark text colour, so a change of theme reaches
// the interface only by building its widgets again.
TEST_F(KitWidgets, BuiltWidgetsKeepThePaletteTheyWereBuiltWith) {
    std::unique_ptr<QLabel> before(kit::label("до"));
    std::unique_ptr<KitButton> secondary(kit::button_secondary("до"));
    UiTheme::set_mode(false);
    std::unique_ptr<QLabel> after(kit::label("после"));
    EXPECT_EQ(label_colour(before.get()).name(), "#f4f4f5");
    EXPECT_EQ(label_colour(after.get()).name(), "#121216");
    EXPECT_EQ(secondary->look().text_normal.name(), "#f4f4f5");
}

TEST_F(KitWidgets, LogicalPixelsScaleSizesAndFonts) {
    UiTheme::set_content_scale(1.5);
    EXPECT_EQ(UiTheme::px(10), 15);
    EXPECT_DOUBLE_EQ(UiTheme::font_pixels(UiTheme::font(20)), 30.0);
    std::unique_ptr<KitButton> b(kit::button("A", 48));
    // 48 logical pixels at 1.5 are 72. This is a lower bound only, as the text may ask for more
    // height.
    EXPECT_GE(b->sizeHint().height(), 72);
    // At 0.4 one logical pixel is 0.4 of a real one and would round to 0, so px lifts it to 1. A
    // true zero has to stay zero, or margins and spacings meant to be absent would appear.
    UiTheme::set_content_scale(0.4);
    EXPECT_EQ(UiTheme::px(1), 1) << "a hairline must not vanish";
    EXPECT_EQ(UiTheme::px(0), 0);
    UiTheme::set_content_scale(0.0);
    EXPECT_EQ(UiTheme::content_scale(), 1.0) << "a zero scale would make the interface vanish";
}

TEST_F(KitWidgets, SecondaryAndDangerLooks) {
    std::unique_ptr<KitButton> sec(kit::button_secondary("Отмена"));
    EXPECT_EQ(sec->look().normal.bg.alpha(), 0);
    EXPECT_EQ(sec->look().normal.border_c, UiTheme::COL_BORDER);
    // The hover and pressed fills are thin translucent layers over a transparent button. The
    // tolerance absorbs the rounding of alpha to an integer channel and is still far smaller than
    // the step from 0.06 to 0.12.
    EXPECT_NEAR(sec->look().hover.bg.alphaF(), 0.06, 0.005);
    EXPECT_NEAR(sec->look().pressed.bg.alphaF(), 0.12, 0.005);
    EXPECT_EQ(sec->look().text_pressed, UiTheme::COL_TEXT);

    std::unique_ptr<KitButton> danger(kit::button_danger("Удалить"));
    EXPECT_EQ(danger->look().normal.border_c, UiTheme::COL_BAD);
    EXPECT_EQ(danger->look().text_hover, UiTheme::COL_BAD);
    // Pressed keeps the theme's look: a dark accent fill with the ink that reads on it.
    EXPECT_EQ(danger->look().pressed.bg, UiTheme::COL_ACCENT_DARK);
    EXPECT_EQ(danger->look().text_pressed, UiTheme::ink_on(UiTheme::COL_ACCENT_DARK));

    // The light palette uses weaker layers, 0.04 and 0.08. The button must be built after the
    // switch to pick them up.
    UiTheme::set_mode(false);
    std::unique_ptr<KitButton> light(kit::button_secondary("Отмена"));
    EXPECT_NEAR(light->look().hover.bg.alphaF(), 0.04, 0.005);
    EXPECT_NEAR(light->look().pressed.bg.alphaF(), 0.08, 0.005);
}

TEST_F(KitWidgets, PressScaleShrinksAndComesBackFromWhereItIs) {
    QWidget host;
    host.resize(300, 200);
    KitButton* b = kit::button("Жми");
    // The host owns the button from here on and deletes it, so there is no unique_ptr. The parent
    // is set before host.show(), which then shows the button too.
    b->setParent(&host);
    b->setGeometry(10, 10, 200, 60);
    host.show();

    QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
    // Stop the way down at 40 of its 100 ms, whatever the machine's load.
    auto* anim = b->findChild<QVariantAnimation*>();
    ASSERT_NE(anim, nullptr);
    // Paused first, so that no timer tick can move the animation between setting its time and
    // reading the scale.
    anim->pause();
    anim->setCurrentTime(40);
    const double part = b->press_scale();
    // The way down runs linearly from 1.0 to 0.96 in 100 ms, so at 40 ms the scale is 1 - 0.04 *
    // 0.4 = 0.984.
    EXPECT_NEAR(part, 1.0 - 0.04 * 0.4, 1e-9);
    QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    // The way back starts from the partly shrunk size, not from 0.96.
    EXPECT_NEAR(b->press_scale(), part, 0.01);
    // Compared exactly on purpose: the animation has to end on 1.0 itself, not near it. qWaitFor
    // keeps the event loop running, without which the animation would stand still.
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->press_scale() == 1.0; }, 2000));

    QTest::mousePress(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->press_scale() == 0.96; }, 2000));
    QTest::mouseRelease(b, Qt::LeftButton, {}, b->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->press_scale() == 1.0; }, 2000));
}

TEST_F(KitWidgets, TileWithoutActionAnimatesAndDoesNothingElse) {
    QWidget host;
    host.resize(400, 300);
    KitButton* tile = kit::tile("▶", "Продолжить");
    tile->setParent(&host);
    tile->setGeometry(10, 10, 200, 130);
    host.show();
    EXPECT_TRUE(tile->has_press_animation());
    EXPECT_GE(tile->minimumWidth(), 150);
    EXPECT_GE(tile->minimumHeight(), 118);
    // The caption and the icon are child labels, so the button's own text stays empty and is not
    // painted a second time beneath them.
    EXPECT_TRUE(tile->text().isEmpty());
    // The icon is painted in the accent colour, not in the button's text colour.
    const QImage img = tile->grab().toImage();
    // Only pixels of exactly the accent colour count. The smoothed edges of the glyph are blends
    // with the background and drop out, hence a modest threshold instead of an expected area.
    int accent_pixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).rgb() == UiTheme::COL_ACCENT.rgb()) ++accent_pixels;
    EXPECT_GT(accent_pixels, 50);

    // The labels inside let the press through to the tile itself.
    QTest::mousePress(tile, Qt::LeftButton, {}, tile->rect().center());
    EXPECT_TRUE(tile->isDown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return tile->press_scale() == 0.96; }, 2000));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, tile->rect().center());

    int pressed = 0;
    KitButton* with_action = kit::tile("🎯", "Задания", [&] { ++pressed; });
    with_action->setParent(&host);
    with_action->setGeometry(10, 150, 200, 130);
    // The host is already visible, and a child added to a visible parent stays hidden until it is
    // shown itself.
    with_action->show();
    const QPoint on_label = with_action->findChild<QWidget*>("TileStack")->geometry().center();
    QTest::mouseClick(with_action, Qt::LeftButton, {}, on_label);
    EXPECT_EQ(pressed, 1);
}

TEST_F(KitWidgets, SegmentedPressCallsOnChangeEvenForTheActiveOption) {
    std::vector<int> calls;
    std::unique_ptr<QWidget> row(kit::segmented({"Тёмная", "Светлая"}, 0, [&](int i) { calls.push_back(i); }));
    row->resize(400, 60);
    row->show();
    // findChildren returns the buttons in the order they were added, so the index here matches the
    // option's index.
    const auto btns = row->findChildren<KitButton*>();
    ASSERT_EQ(btns.size(), 2);
    EXPECT_FALSE(btns[0]->has_press_animation());
    EXPECT_EQ(btns[0]->look().normal.bg, UiTheme::COL_ACCENT);
    EXPECT_EQ(btns[1]->look().normal.bg.alpha(), 0);
    EXPECT_TRUE(calls.empty()) << "building the row reports nothing";

    QTest::mouseClick(btns[0], Qt::LeftButton);
    QTest::mouseClick(btns[0], Qt::LeftButton);
    QTest::mouseClick(btns[1], Qt::LeftButton);
    // The second press on the active option is reported again, so the receiver has to cope with
    // being told a value it already has.
    EXPECT_EQ(calls, (std::vector<int>{0, 0, 1}));
    // The highlight moves by changing the looks of the existing buttons: the same two pointers now
    // carry swapped colours, with the row not rebuilt by the caller.
    EXPECT_EQ(btns[1]->look().normal.bg, UiTheme::COL_ACCENT);
    EXPECT_EQ(btns[1]->look().text_normal, UiTheme::ink_on(UiTheme::COL_ACCENT));
    EXPECT_EQ(btns[0]->look().normal.border_c, UiTheme::COL_BORDER);
    EXPECT_EQ(btns[0]->look().text_normal, UiTheme::COL_TEXT);
}

TEST_F(KitWidgets, BarFillAtAndBeyondItsLimits) {
    std::unique_ptr<QWidget> bar(kit::bar(100, 10));
    auto* fill = bar->findChild<QWidget*>("Fill");
    ASSERT_NE(fill, nullptr);
    // The bar keeps a frame of one pixel on each side, so a 100 x 10 bar leaves 98 x 8 for the
    // fill.
    EXPECT_EQ(fill->geometry(), QRect(1, 1, 98, 8)) << "a new bar shows full";
    EXPECT_EQ(fill->palette().color(QPalette::Window), UiTheme::COL_ACCENT);

    struct Case {
        double ratio;
        int width;
    };
    // The width is the ratio's share of the inner 98 pixels, held between 1 and 98: 0.5 gives 49,
    // 1.5 is cut to 98, and 0.005 would give 0.49 but is kept at 1. NaN needs its own care,
    // because it passes through ordinary comparisons and has no defined conversion to int; it
    // counts as empty.
    const Case cases[] = {{-0.5, 1}, {0.0, 1}, {0.005, 1}, {0.5, 49}, {1.0, 98}, {1.5, 98}, {std::nan(""), 1}};
    for (const Case& c : cases) {
        kit::set_bar(bar.get(), c.ratio, UiTheme::COL_INFO);
        EXPECT_EQ(fill->width(), c.width) << "ratio " << c.ratio;
        EXPECT_EQ(fill->x(), 1);
    }
    EXPECT_EQ(fill->palette().color(QPalette::Window), UiTheme::COL_INFO);
    // The colour argument defaults to the accent, whatever the bar was made with.
    kit::set_bar(bar.get(), 0.3);
    EXPECT_EQ(fill->palette().color(QPalette::Window), UiTheme::COL_ACCENT);

    // Something that is not a bar is left alone.
    QWidget plain;
    plain.resize(50, 50);
    kit::set_bar(&plain, 0.5);
    kit::set_bar(nullptr, 0.5);
    EXPECT_EQ(plain.size(), QSize(50, 50));
}

TEST_F(KitWidgets, BarStretchedByALayoutKeepsItsRatio) {
    QWidget host;
    auto* col = new QVBoxLayout(&host);
    QWidget* bar = kit::bar(100, 20, UiTheme::COL_ACCENT);
    col->addWidget(bar);
    kit::set_bar(bar, 0.5, UiTheme::COL_ACCENT);  // set before the layout has run, as screens do
    host.resize(400, 100);
    host.show();
    // Without this the test could pass with the bar still at its original 100 pixels, where the
    // ratio was never applied again.
    ASSERT_GT(bar->width(), 100);
    auto* fill = bar->findChild<QWidget*>("Fill");
    // The ratio has to be remembered, not just the pixels: the 49 pixels worked out for the
    // original width would be far too short once the layout has stretched the bar.
    EXPECT_EQ(fill->width(), (bar->width() - 2) / 2);
    EXPECT_EQ(fill->height(), bar->height() - 2);
}

TEST_F(KitWidgets, GradientBackgroundCoversItsParentAndLetsTapsThrough) {
    QWidget root;
    root.resize(360, 640);
    int taps = 0;
    auto* under = kit::button("под фоном");
    under->setParent(&root);
    under->setGeometry(10, 10, 200, 60);
    QObject::connect(under, &QAbstractButton::clicked, [&] { ++taps; });
    QWidget* bg = kit::gradient_bg();
    bg->setParent(&root);
    bg->raise();  // even on top, it must not catch input
    root.show();
    EXPECT_EQ(bg->geometry(), root.rect());
    EXPECT_TRUE(bg->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The background has no layout to size it here, so it has to follow its parent's resize by
    // itself.
    root.resize(400, 700);
    EXPECT_EQ(bg->geometry(), QRect(0, 0, 400, 700));
    // The click goes to the window and not to a widget, so Qt itself picks the receiver at (50,
    // 40), a point inside the button. Sent straight to the button, it would arrive even if the
    // background blocked it.
    QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(taps, 1);
}

TEST_F(KitWidgets, AnimateInFadesTheRootAndTakesTheEffectOffAfterwards) {
    QWidget root;
    root.resize(200, 200);
    root.show();
    kit::animate_in(&root);
    // Checked first, since the wait below would succeed at once if no effect had ever been set.
    ASSERT_NE(root.graphicsEffect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return root.graphicsEffect() == nullptr; }, 3000));
}

TEST_F(KitWidgets, ScreenFrameHeaderBackAndRowsThatRemoveThemselves) {
    QWidget root;
    root.resize(720, 1280);
    int back = 0;
    ScreenFrame f = make_screen_frame(&root, "🏦 Банк", [&] { ++back; });
    EXPECT_EQ(f.header.title->text(), "🏦 Банк");
    EXPECT_EQ(label_colour(f.header.title), UiTheme::COL_ACCENT);
    EXPECT_EQ(f.header.panel->box().bg, UiTheme::COL_PANEL_LIGHT);
    EXPECT_EQ(f.header.panel->box().radius, 0);
    EXPECT_FALSE(f.body.area->viewport()->autoFillBackground());

    // A row's own button refreshing the list (as "Уволить" does) must not pull the floor from
    // under its click.
    int refreshed = 0;
    // Declared before it is assigned because the lambda's buttons call refresh again. They hold it
    // by reference, so it must outlive their clicks.
    std::function<void()> refresh;
    refresh = [&] {
        ++refreshed;
        clear_rows(f.body.list);
        for (int i = 0; i < 3; ++i) {
            KitButton* fire = kit::button_danger("Уволить");
            // The button is also the context object, so the connection ends with it and a removed
            // row cannot call refresh any more.
            QObject::connect(fire, &QAbstractButton::clicked, fire, [&] { refresh(); });
            ListRow r = make_row(QString("Иван %1").arg(i), "Техник", fire);
            f.body.list->addWidget(r.panel);
        }
    };
    refresh();
    root.show();
    QTest::mouseClick(f.header.back, Qt::LeftButton);
    EXPECT_EQ(back, 1);

    // Looked up anew for each use, because every refresh replaces the rows and an earlier pointer
    // would dangle.
    auto first_fire = [&] {
        return f.body.list->itemAt(0)->widget()->findChild<KitButton*>();
    };
    QTest::mouseClick(first_fire(), Qt::LeftButton);
    // Deferred deletions are not carried out by merely handling pending events, so they are asked
    // for by type. The old rows are really gone only after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(f.body.list->count(), 3);
    // Counts the widgets and not the layout's items: rows taken out of the layout but never
    // deleted would still be children of the content and make six.
    EXPECT_EQ(f.body.content->findChildren<KitPanel*>(QString(), Qt::FindDirectChildrenOnly).size(), 3);

    ListRow no_sub = make_row("Только заголовок");
    EXPECT_EQ(no_sub.subtitle, nullptr);
    EXPECT_EQ(no_sub.panel->findChildren<QLabel*>().size(), 1);
    // This panel was never given a parent, so the test has to delete it; its label goes with it.
    delete no_sub.panel;
}

TEST_F(KitWidgets, NumbersAreNeverSplitAcrossLines) {
    const QString nbsp(QChar(0x00A0));
    struct Case {
        const char* text;
        QString laid_out;
    };
    // Only a space with a digit on both sides becomes a no-break space. The one before ₽ or
    // between a number and a word stays an ordinary place to wrap, and a space at either end of
    // the text has just one neighbour and is left as it is.
    for (const Case& c : {Case{"+10 000", "+10" + nbsp + "000"},
                          Case{"Погасить 10 000", "Погасить 10" + nbsp + "000"},
                          Case{"1 234 567 ₽", "1" + nbsp + "234" + nbsp + "567 ₽"},
                          Case{"день 3 из 7", "день 3 из 7"}, Case{" 5", " 5"}, Case{"5 ", "5 "}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(with_whole_numbers(QString::fromUtf8(c.text)), c.laid_out);
    }
    // A button's narrowest width holds the whole number, so wrapping puts it on a line of its own.
    KitButton* button = kit::button(QStringLiteral("Погасить 10 000"));
    const QFontMetrics metrics(button->font());
    EXPECT_GE(button->minimumSizeHint().width(), metrics.horizontalAdvance("10" + nbsp + "000"));
    delete button;
}

}  // namespace
}  // namespace bodro

namespace bodro {
namespace {

// A bar of equal-width buttons under a stretching area, the way a screen's bottom bar is built.
TEST_F(KitWidgets, ButtonInARowGrowsToItsWrappedTextAndBackWhenItFits) {
    UiTheme::set_content_scale(0.9);
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    KitPanel* bar = kit::panel(UiTheme::COL_PANEL_LIGHT, 0);
    // With a fixed vertical policy the bar is exactly as tall as its contents ask, and the stretch
    // above it takes the rest. The bar can therefore grow only if a wrapped button raises its own
    // wish.
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout;
    KitButton* long_one = nullptr;
    KitButton* short_one = nullptr;
    for (const char* t : {"🏪 Точки", "👥 Персонал", "🏢 Конкуренты"}) {
        KitButton* b = kit::button(QString::fromUtf8(t), 52, 13);
        QSizePolicy sp = b->sizePolicy();
        // Ignored makes the row disregard the width each text would like, so with equal stretch
        // the three buttons get equal widths. Only this part of the button's own policy is
        // changed, which keeps its vertical behaviour.
        sp.setHorizontalPolicy(QSizePolicy::Ignored);
        b->setSizePolicy(sp);
        row->addWidget(b, 1);
        if (!short_one) short_one = b;
        // Overwritten on each pass, so it ends as the last button, whose text is the first to need
        // a second line.
        long_one = b;
    }
    bar->body()->addLayout(row);
    column->addWidget(bar);
    host.show();
    const int designed = UiTheme::px(52);

    struct Case {
        int window_width;
        bool wraps;
    };
    // Narrow first, then wide again: the extra height must also go when the text fits once more.
    for (const Case& c : {Case{1000, false}, Case{300, true}, Case{1000, false}}) {
        host.resize(c.window_width, 500);
        // One pass may not be enough: the new width changes the height the button asks for, and
        // that posts another layout request for the bar and the column.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        SCOPED_TRACE(c.window_width);
        const int needed = long_one->heightForWidth(long_one->width());
        ASSERT_EQ(needed > designed, c.wraps) << "the case does not test what it says";
        EXPECT_GE(long_one->height(), needed) << "the wrapped text is cut off";
        // Equality, not just a lower bound: back at 1000 the height must return to the designed
        // one, with nothing left over from the narrow window.
        EXPECT_EQ(long_one->height(), std::max(designed, needed));
        EXPECT_EQ(short_one->height(), designed) << "a text that fits keeps the designed height";
        // The bar has to grow along with the button; otherwise the taller button would stick out
        // of it.
        EXPECT_GE(bar->height(), long_one->height());
        EXPECT_GE(long_one->geometry().top(), 0);
        EXPECT_LE(long_one->geometry().bottom(), bar->height());
    }
}

}  // namespace
}  // namespace bodro
