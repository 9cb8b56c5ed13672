// Legibility: every designed pair of text and background reaches 4.5:1 (3:1 for text of 24 px and
// more) in both palettes, and the kit's colour helpers that keep it so.
#include <memory>
#include <vector>

#include <QLabel>
#include <gtest/gtest.h>

#include "core/vm_research.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {
namespace {

// A see-through colour as it shows over an opaque one.
QColor over(const QColor& top, const QColor& below) {
    const double a = top.alphaF();
    return QColor::fromRgbF(static_cast<float>(top.redF() * a + below.redF() * (1 - a)),
                            static_cast<float>(top.greenF() * a + below.greenF() * (1 - a)),
                            static_cast<float>(top.blueF() * a + below.blueF() * (1 - a)));
}

// The expected values follow the WCAG formula (L1 + 0.05) / (L2 + 0.05), with the lighter
// luminance on top: white on black is 1.05 / 0.05 = 21, and a colour on itself is 1. The grey pair
// sits just under the 4.5 limit, so a small error in the luminance curve shows up there.
TEST(Contrast, RatioOfKnownPairs) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::white, Qt::black, 21.0},
        {Qt::black, Qt::white, 21.0},  // order does not matter
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0xFF, 0x6B, 0x00), Qt::white, 2.86},
        {QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56), 1.0},
    };
    // The table rounds its ratios to two decimals, hence the tolerance of 0.01.
    for (const auto& c : cases) EXPECT_NEAR(UiTheme::contrast(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(Contrast, InkAndReadableTone) {
    EXPECT_EQ(UiTheme::ink_on(QColor(0xFF, 0x6B, 0x00)), QColor(0x0A, 0x0A, 0x0C)) << "bright orange takes dark ink";
    // White on this darker orange gives about 7.3:1, whereas on the bright orange above it gives
    // only 2.86:1.
    EXPECT_EQ(UiTheme::ink_on(QColor(0x9A, 0x34, 0x0A)), QColor(Qt::white));

    // The rivals' own colours as titles on list rows of both palettes.
    for (const QColor& rival : {QColor::fromRgbF(0.85f, 0.7f, 0.3f), QColor::fromRgbF(0.85f, 0.4f, 0.35f),
                                QColor::fromRgbF(0.4f, 0.55f, 0.85f)}) {
        // A light and a dark row put different demands on the same rival. The first one, a yellow,
        // has about 1.8:1 on the light row and must change, but more than 8:1 on the dark one.
        for (const QColor& row : {QColor(0xF0, 0xF0, 0xF4), QColor(0x1C, 0x1C, 0x21)}) {
            const QColor shown = UiTheme::readable_on(rival, row);
            EXPECT_GE(UiTheme::contrast(shown, row), UiTheme::MIN_CONTRAST) << rival.name().toStdString();
            // Only its tone changes: the rival keeps its hue.
            EXPECT_NEAR(shown.hslHue(), rival.hslHue(), 3) << rival.name().toStdString();
        }
    }
    // A colour that reads already is kept.
    EXPECT_EQ(UiTheme::readable_on(Qt::black, Qt::white), QColor(Qt::black));
}

struct Pair {
    // Points at a string literal in each pair, so it stays valid after the local tables of
    // designed_pairs() are gone.
    const char* what;
    QColor text, background;
    double min;
};

// The pairs the screens are built from, read from the palette in force.
std::vector<Pair> designed_pairs() {
    // Every pair below is held to this one limit, whatever the size of its text.
    const double normal = UiTheme::MIN_CONTRAST;
    const QColor bg_bottom = UiTheme::darken(UiTheme::COL_BG, 0.12);
    std::vector<Pair> pairs;
    struct Surface {
        const char* name;
        QColor colour;
    };
    // The colours are copied from the palette on each call. Making this table static would freeze
    // the first palette and leave the second one untested.
    const Surface screen_and_panels[] = {{"background", UiTheme::COL_BG},
                                         {"background bottom", bg_bottom},
                                         {"panel", UiTheme::COL_PANEL},
                                         {"panel light", UiTheme::COL_PANEL_LIGHT}};
    for (const Surface& s : screen_and_panels) {
        pairs.push_back({"text", UiTheme::COL_TEXT, s.colour, normal});
        pairs.push_back({"muted text", UiTheme::COL_TEXT_DIM, s.colour, normal});
    }
    const Surface panels[] = {{"background", UiTheme::COL_BG},
                              {"panel", UiTheme::COL_PANEL},
                              {"panel light", UiTheme::COL_PANEL_LIGHT}};
    const struct {
        const char* name;
        QColor colour;
    } tones[] = {{"accent", UiTheme::COL_ACCENT}, {"good", UiTheme::COL_GOOD},
                 {"bad", UiTheme::COL_BAD},       {"info", UiTheme::COL_INFO}, {"warn", UiTheme::COL_WARN}};
    // Five tones on three surfaces give 15 pairs. The darkened background bottom is left out here;
    // only the two text colours are tried on it.
    for (const auto& t : tones)
        for (const Surface& s : panels) pairs.push_back({t.name, t.colour, s.colour, normal});

    // Buttons, as the kit builds them.
    std::unique_ptr<KitButton> button(kit::button(QStringLiteral("x")));
    // The button has no parent, so the unique_ptr frees it on return. By then its colours have
    // been copied into the pairs.
    const ButtonLook& look = button->look();
    pairs.push_back({"button", look.text_normal, look.normal.bg, normal});
    pairs.push_back({"button hovered", look.text_hover, look.hover.bg, normal});
    pairs.push_back({"button pressed", look.text_pressed, look.pressed.bg, normal});
    pairs.push_back({"button disabled", look.text_disabled, look.disabled.bg, normal});
    std::unique_ptr<KitButton> tile(kit::tile(QStringLiteral("☕"), QStringLiteral("x")));
    // Only the fill is read from the tile. The text colour is named here, so this line has to
    // follow any change to a disabled tile's text.
    pairs.push_back({"tile disabled", UiTheme::COL_TEXT_DIM, tile->look().disabled.bg, normal});
    std::unique_ptr<KitButton> danger(kit::button_danger(QStringLiteral("x")));
    // Measured against the panel colour, not against a fill from the button's own look.
    pairs.push_back({"danger button", danger->look().text_normal, UiTheme::COL_PANEL, normal});

    // Texts on coloured fills of the map.
    pairs.push_back({"level badge", UiTheme::ink_on(UiTheme::COL_ACCENT_DARK), UiTheme::COL_ACCENT_DARK, normal});
    // ink_on() picks the ink from the fill, so this checks that the picked ink also reaches the
    // limit on this palette's fill.
    pairs.push_back({"event banner", UiTheme::ink_on(UiTheme::COL_BAD), UiTheme::COL_BAD, normal});

    // The research boxes, dark in both palettes.
    for (const int state : {VMResearch::LOCKED, VMResearch::AVAILABLE, VMResearch::IN_PROGRESS, VMResearch::DONE}) {
        pairs.push_back({"research status", ResearchTreeView::status_color(state), ResearchTreeView::node_fill(state),
                         normal});
        // The title colour is written out here, not read from the view, so the two must be kept
        // equal by hand.
        pairs.push_back({"research title", QColor::fromRgbF(0.96f, 0.96f, 0.96f), ResearchTreeView::node_fill(state),
                         normal});
    }
    return pairs;
}

TEST(Contrast, EveryDesignedPairInBothPalettes) {
    for (const bool dark : {true, false}) {
        // Must come before designed_pairs(), which reads the palette at the moment it is called.
        UiTheme::set_mode(dark);
        for (const Pair& p : designed_pairs()) {
            // EXPECT, not ASSERT: one run lists every failing pair, and the palette is still
            // restored below.
            EXPECT_GE(UiTheme::contrast(p.text, p.background), p.min)
                << (dark ? "dark: " : "light: ") << p.what << " " << p.text.name().toStdString() << " on "
                << p.background.name().toStdString();
        }
    }
    // The palette is shared by all tests in the process, so the light one must not be left behind.
    UiTheme::set_mode(true);
}

}  // namespace
}  // namespace bodro
