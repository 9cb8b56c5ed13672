// The research tree: its layout, taps by node state, dragging and the rewarded boost.
#include <QAccessible>
#include <QPointingDevice>
#include <QSignalSpy>

#include "bank_research_services_fixture.h"
#include "support/image_compare.h"
#include "core/catalog.h"
#include "ui/kit/kit_accessible.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {
namespace {

using screens_test::button;
using screens_test::press;
using screens_test::settle;
using screens_test::text_colour;
using screens_test::texts;

// Builds a technology from its id and prerequisites alone, the other fields keeping their
// defaults, so a layout can be tried on shapes the catalogue does not have, such as a cycle.
ResearchPtr node(const std::string& id, std::vector<std::string> prerequisites) {
    TechData t;
    t.id = id;
    t.title = id;
    t.prerequisites = std::move(prerequisites);
    return std::make_shared<VMResearch>(t);
}

// Pins the layout of the real catalogue. Adding, moving or relinking a technology there means
// updating the table below.
TEST(ResearchLayout, CatalogueFallsIntoSixColumnsInListOrder) {
    std::vector<ResearchPtr> research;
    for (TechData& t : Catalog::techs()) research.push_back(std::make_shared<VMResearch>(std::move(t)));
    const TreeLayout layout = TreeLayout::build(research);

    // The outer index is the column, the inner one the row. A technology stands one column past
    // the furthest of its prerequisites, and rows keep the order of the catalogue list.
    const std::vector<std::vector<std::string>> columns = {
        {"latte", "americano", "cups", "auto_restock"},
        {"cappuccino", "syrup_line", "cold_drinks", "premium_milk", "energy_machine", "mobile_app", "thermal_cups",
         "supplier_deal"},
        {"raf", "contactless", "smart_pricing", "premium_machine", "delivery", "auto_repair", "digital_sign"},
        {"branding", "espresso_mastery", "night_cafe"},
        {"loyalty", "premium_beans"},
        {"franchise"},
    };
    std::size_t count = 0;
    for (std::size_t t = 0; t < columns.size(); ++t)
        for (std::size_t i = 0; i < columns[t].size(); ++i, ++count) {
            const std::string& id = columns[t][i];
            EXPECT_EQ(layout.tiers.at(id), static_cast<int>(t)) << id;
            // Positions are box centres: columns lie 240 apart and rows 155. "contactless", column
            // 2 and row 1, is therefore at (480, 155).
            EXPECT_EQ(layout.positions.at(id), QPointF(t * 240.0, i * 155.0)) << id;
        }
    // The loop only proves that the 25 listed ids are there; equal sizes prove that the layout
    // holds no others.
    EXPECT_EQ(layout.positions.size(), count);
    EXPECT_EQ(layout.hits.size(), count);

    // One link per prerequisite, from the prerequisite to the technology that needs it.
    std::size_t prerequisites = 0;
    // A prerequisite that names no node gets no link, so equal totals also show that each
    // prerequisite in the catalogue resolves.
    for (const ResearchPtr& n : research) prerequisites += n->data->prerequisites.size();
    EXPECT_EQ(layout.links.size(), prerequisites);
    EXPECT_EQ(layout.links.front(), std::make_pair(layout.positions.at("latte"), layout.positions.at("cappuccino")));
}

// A list with an unknown prerequisite, a cycle and nodes placed before what they need: the layout
// must still end and give each node a place.
TEST(ResearchLayout, UnresolvablePrerequisitesStandInTheFirstColumnAndRowsFollowTheList) {
    // "missing" names no node; d and e need each other.
    const std::vector<ResearchPtr> research = {node("b", {"a"}), node("c", {"missing"}), node("a", {}),
                                               node("d", {"e"}),  node("e", {"d"}),        node("f", {"b", "a"})};
    const TreeLayout layout = TreeLayout::build(research);
    // f needs b in column 1 and a in column 0; the further one counts, so f lands in column 2. A
    // node whose prerequisites cannot be settled falls back to column 0, and no id is dropped.
    const std::map<std::string, int> tiers = {{"a", 0}, {"b", 1}, {"c", 0}, {"d", 0}, {"e", 0}, {"f", 2}};
    EXPECT_EQ(layout.tiers, tiers);
    // The first column in list order: c, a, d, e.
    EXPECT_EQ(layout.positions.at("c"), QPointF(0, 0));
    // a is third in the list but second in its column: b, listed first, stands in column 1 and
    // takes no row here.
    EXPECT_EQ(layout.positions.at("a"), QPointF(0, 155));
    EXPECT_EQ(layout.positions.at("e"), QPointF(0, 465));
    EXPECT_EQ(layout.positions.at("f"), QPointF(480, 0));
    ASSERT_EQ(layout.links.size(), 5u);  // a->b, d->e, e->d, b->f, a->f; nothing for "missing"
    // Links follow the list and, within a node, its own prerequisites. One link for b and one each
    // for d and e take indices 0 to 2, so index 3 is the first of f's two, from b.
    EXPECT_EQ(layout.links[3], std::make_pair(layout.positions.at("b"), layout.positions.at("f")));

    // Boxes hold their left and top edges, not their right and bottom ones.
    const struct {
        QPointF at;
        const char* id;
    } hits[] = {
        {{-95, -57.5}, "c"}, {{94.9, 57.4}, "c"}, {{95, 0}, ""},     {{0, 57.5}, ""},
        {{0, 77}, ""},       {{0, 97.5}, "a"},    {{145, -57.5}, "b"}, {{-96, 0}, ""},
    };
    // A box is 190 by 115 around its centre. The one of a, centred at y 155, starts at 97.5, and
    // the one of b, centred at x 240, starts at 145; both edges count as hits. A point in no box
    // gives an empty id.
    for (const auto& h : hits) EXPECT_EQ(layout.hit(h.at), h.id) << h.at.x() << "," << h.at.y();
}

class ResearchScreenTest : public screens_test::ScreenFixture {
protected:
    ResearchScreen* open_research() {
        ResearchScreen* s = open<ResearchScreen>("research");
        EXPECT_NE(s, nullptr);
        return s;
    }
    // A point of the tree, in the view's coordinates at the current offset.
    static QPoint at_tree(ResearchScreen* s, QPointF tree) { return (tree + s->view()->offset()).toPoint(); }
    // Adds the layout position to the offset without applying the content scale, so it finds the
    // node only at scale 1. It reads the current offset: a point taken before a drag no longer
    // lies on the node after it.
    static QPoint centre_of(ResearchScreen* s, const std::string& id) {
        return at_tree(s, s->view()->layout().positions.at(id));
    }
    // Clicks through the window rather than the view, so the event takes the same route as a real
    // one and lands on whatever widget lies at that point. Hence the mapping to window
    // coordinates.
    static void click_view(ResearchScreen* s, QPoint at) {
        QWidget* top = s->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, s->view()->mapTo(top, at));
        QApplication::processEvents();
    }
    // Looks the box up afresh on each call, because a rebuild of the tree replaces the boxes.
    // Without a box the result is an empty string.
    static QString status(ResearchScreen* s, const std::string& id) {
        KitPanel* box = s->view()->node_box(id);
        return box ? box->findChild<QLabel*>("NodeStatus")->text() : QString();
    }
    static QStringList toasts(ResearchScreen* s) { return texts(s, "ScreenToast"); }
    // The boxes of the nodes that can be started lie whole inside the view, centred across it.
    void expect_opened_on_startable(ResearchScreen* s) {
        // Starts null, so the first union simply takes over the first box. If no node can be
        // started it stays null, and the check after the loop fails instead of passing with
        // nothing compared.
        QRect group;
        for (const ResearchPtr& n : game().research) {
            if (n->state != VMResearch::AVAILABLE) continue;
            KitPanel* box = s->view()->node_box(n->data->id);
            ASSERT_NE(box, nullptr);
            const QRect r(box->mapTo(s->view(), QPoint(0, 0)), box->size());
            EXPECT_TRUE(s->view()->rect().contains(r)) << n->data->id;
            group |= r;
        }
        ASSERT_FALSE(group.isNull());
        // Only the horizontal centre is compared; the 2 px leave room for rounding to whole
        // pixels.
        EXPECT_NEAR(group.center().x(), s->view()->rect().center().x(), 2);
    }
    int state(const std::string& id) { return game().research_by_id(id)->state; }
    // One device for the whole run, created on first use and shared by the tests that touch the
    // screen.
    static QPointingDevice* touchscreen() {
        static QPointingDevice* device = QTest::createTouchDevice();
        return device;
    }
};

TEST_F(ResearchScreenTest, HeaderGuideAndNodeStatesAsBuilt) {
    new_game();
    // The half rouble shows that the header rounds to whole roubles: 123456.5 reads as 123457.
    game().money = 123456.5;
    ResearchScreen* s = open_research();
    EXPECT_EQ(texts(s, "ScreenTitle"), QStringList{"🔬 Древо технологий"});
    EXPECT_EQ(s->money_label()->text(), "123457 ₽");
    EXPECT_EQ(text_colour(s->money_label()), UiTheme::COL_ACCENT);
    EXPECT_EQ(texts(s, "DragGuide"), QStringList{"← тащите, чтобы двигать дерево"});

    EXPECT_EQ(status(s, "latte"), "🔎 15000 ₽");
    // A locked node names the prerequisite it waits for in place of its price.
    EXPECT_EQ(status(s, "cappuccino"), "🔒 Нужно: Латте");
    KitPanel* locked = s->view()->node_box("cappuccino");
    EXPECT_EQ(text_colour(locked->findChild<QLabel*>("NodeStatus")), ResearchTreeView::status_color(VMResearch::LOCKED));
    EXPECT_EQ(locked->box().border_w, 1.0);
    KitPanel* available = s->view()->node_box("latte");
    EXPECT_EQ(available->box().border_c, UiTheme::COL_ACCENT);
    EXPECT_EQ(available->findChild<QLabel*>("NodeIcon")->text() + " " +
                  available->findChild<QLabel*>("NodeTitle")->text(),
              "☕ Латте");

    // Boxes sit where the layout puts them, the tree moved by the opening offset.
    const QPoint latte = available->mapTo(s->view(), QPoint(0, 0));
    // The centre of latte is the tree's origin, so its box starts half a box, 95 by 57.5, before
    // the offset. The tolerance covers rounding to whole pixels.
    EXPECT_NEAR(latte.x(), s->view()->offset().x() - 95, 1.0);
    EXPECT_NEAR(latte.y(), s->view()->offset().y() - 57.5, 1.0);
    // Cappuccino is one column to the right in the same row and americano one row below, so the
    // steps between boxes are exactly 240 and 155.
    EXPECT_EQ(s->view()->node_box("cappuccino")->mapTo(s->view(), QPoint(0, 0)) - latte, QPoint(240, 0));
    EXPECT_EQ(s->view()->node_box("americano")->mapTo(s->view(), QPoint(0, 0)) - latte, QPoint(0, 155));

    press(button(s, "←"));
    settle();
    EXPECT_EQ(current_id(), "city_map");
}

// The links are a picture drawn on a worker and handed on to the next layer: it must show them
// where drawing them on the spot would, at any scale, and still after a tap rebuilds the tree.
TEST_F(ResearchScreenTest, LinksPictureShowsWhatDrawingTheLinksDirectlyWould) {
    new_game();
    game().money = 100000.0;
    // Gives the largest difference between the layer as it shows itself and the same links painted
    // straight into an image of equal size. Both images are cleared first, since a new QImage
    // holds undefined pixels.
    const auto same_as_direct = [](TreeLinks* layer, double scale) {
        QImage shown(layer->size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        // The empty flags leave out the window background as well as the children; a filled
        // background would differ from the transparent image beside it.
        layer->render(&shown, {}, {}, QWidget::RenderFlags());  // the layer alone, not its boxes
        QImage direct(shown.size(), shown.format());
        direct.fill(Qt::transparent);
        QPainter p(&direct);
        TreeLinks::paint_links(p, layer->links(), layer->origin(), scale);
        p.end();
        return test_support::largest_difference(shown, direct);
    };
    for (const double scale : {1.0, 1.3, 2.0}) {
        SCOPED_TRACE(scale);
        // Set before the screen opens, so that boxes and links are built at this scale.
        UiTheme::set_content_scale(scale);
        ResearchScreen* s = open_research();
        TreeLinks* first = s->view()->layer();
        EXPECT_LE(same_as_direct(first, scale), 1);
        // Only at scale 1 does centre_of point at the node. The later rounds compare a tree in
        // which latte is already in progress.
        if (scale == 1.0) {
            click_view(s, centre_of(s, "latte"));
            ASSERT_EQ(state("latte"), VMResearch::IN_PROGRESS);
            // The tap must have replaced the layer, or the next comparison would only repeat the
            // first. From here on the old pointer serves for nothing but this comparison.
            ASSERT_NE(s->view()->layer(), first);
            EXPECT_LE(same_as_direct(s->view()->layer(), scale), 1);
        }
    }
    // The scale is shared by the whole program, so it is put back for the tests that follow.
    UiTheme::set_content_scale(1.0);
}

TEST_F(ResearchScreenTest, TappingAnAvailableNodeStartsItAndRebuildsTheTree) {
    new_game();
    game().money = 100000.0;
    ResearchScreen* s = open_research();
    click_view(s, centre_of(s, "latte"));

    EXPECT_EQ(state("latte"), VMResearch::IN_PROGRESS);
    EXPECT_EQ(game().money, 85000.0);
    EXPECT_EQ(status(s, "latte"), "Идёт… 0%");
    // The fill of a box in progress.
    EXPECT_EQ(s->view()->node_box("latte")->box().bg, QColor::fromRgbF(0.18f, 0.34f, 0.48f));
    EXPECT_EQ(s->money_label()->text(), "85000 ₽") << "the header follows the money";
    EXPECT_TRUE(toasts(s).isEmpty());

    // A day's research hours reach the open screen through the notification.
    economy().boost_research(1.0);
    // One hour of the four that latte takes makes 25%.
    EXPECT_EQ(status(s, "latte"), "Идёт… 25%");
}

// Each case starts a new game, prepares it, opens the screen and taps one point, then checks the
// node's state, the money and the toast.
TEST_F(ResearchScreenTest, TapsByNodeState) {
    const struct {
        // An empty toast means that none may appear. The spent field counts the tap alone, so only
        // the case whose tap starts a research sets it.
        const char* name;
        std::function<void(GameState&, EconomyManager&)> setup;
        std::string tapped;
        double tree_dy;  // from the node's centre
        const char* toast;
        int state_after;
        double spent = 0.0;
    } cases[] = {
        {"locked", [](GameState&, EconomyManager&) {}, "cappuccino", 0, "Сначала изучите: Латте", VMResearch::LOCKED},
        {"done",
         [](GameState&, EconomyManager& e) {
             // Ten hours are more than the four latte needs, so it ends as done.
             e.start_research("latte");
             e.boost_research(10.0);
         },
         "latte", 0, "Уже изучено", VMResearch::DONE},
        {"unaffordable", [](GameState& g, EconomyManager&) { g.money = 14999.0; }, "latte", 0,
         "Не хватает денег (нужно 15000 ₽)", VMResearch::AVAILABLE},
        {"in progress", [](GameState&, EconomyManager& e) { e.start_research("latte"); }, "latte", 0, "",
         VMResearch::IN_PROGRESS},
        // The 40 px between latte and americano belong to neither.
        {"gap", [](GameState&, EconomyManager&) {}, "latte", 77, "", VMResearch::AVAILABLE},
        {"bottom row of a box", [](GameState&, EconomyManager&) {}, "latte", 57, "", VMResearch::IN_PROGRESS, 15000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        new_game();
        // Comes before the setup, which may pay for a research from it or replace it: 14999 is one
        // rouble short of latte's price.
        game().money = 100000.0;
        c.setup(game(), economy());
        // Read after the setup, so a research started there is already paid for. In the "in
        // progress" case this shows that a second tap does not charge again.
        const double money = game().money;
        ResearchScreen* s = open_research();
        // The box reaches 57.5 below its centre and the next one begins at 97.5: 57 is still
        // inside latte, while 77 is midway between the two.
        click_view(s, centre_of(s, c.tapped) + QPoint(0, static_cast<int>(c.tree_dy)));
        EXPECT_EQ(state(c.tapped), c.state_after);
        // Americano lies right below latte and must not pick up a tap meant for the gap or for
        // latte's lowest pixels.
        EXPECT_EQ(game().research_by_id("americano")->state, VMResearch::AVAILABLE);
        EXPECT_EQ(game().money, money - c.spent);
        if (*c.toast) {
            EXPECT_EQ(toasts(s), QStringList{QString::fromUtf8(c.toast)});
            auto* toast = s->findChild<QLabel*>("ScreenToast");
            EXPECT_EQ(text_colour(toast), UiTheme::COL_ACCENT);
            // At 140 unless that would put it on the orange boost button: then just below it.
            KitButton* boost = s->boost_button();
            if (boost && boost->isVisible()) {
                // Mapped to the screen's coordinates so that it can be compared with the toast's
                // geometry.
                const QRect button(boost->mapTo(s, QPoint(0, 0)), boost->size());
                EXPECT_FALSE(toast->geometry().intersects(button));
                EXPECT_GT(toast->y(), button.bottom());
            } else {
                EXPECT_EQ(toast->y(), 140);
            }
        } else {
            EXPECT_TRUE(toasts(s).isEmpty());
        }
    }
}

// A screen reader presses a node through its accessible action, as a tap would.
TEST_F(ResearchScreenTest, ANodesAccessiblePressActionTapsIt) {
    kit::install_accessibility();  // as the window does first: the node's own interface still wins
    new_game();
    game().money = 100000.0;
    ResearchScreen* s = open_research();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(s->view()->node_box("latte"));
    ASSERT_TRUE(node && node->actionInterface());
    // Only the start is compared, as the accessible name may go on after the title.
    EXPECT_EQ(node->text(QAccessible::Name).left(5), "Латте");
    ASSERT_TRUE(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // No pointer position is involved here, yet the outcome matches a tap: the research starts and
    // 15000 is paid.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(state("latte"), VMResearch::IN_PROGRESS);
    EXPECT_EQ(game().money, 85000.0);
}

TEST_F(ResearchScreenTest, OpensCentredOnTheNodesThatCanBeStarted) {
    new_game();
    expect_opened_on_startable(open_research());
}

TEST_F(ResearchScreenTest, TouchBecomesADragPastTenPixels) {
    new_game();
    game().money = 100000.0;
    ResearchScreen* s = open_research();
    ResearchTreeView* view = s->view();
    const QPointF opened = view->offset();
    const QPoint latte = centre_of(s, "latte");

    // 6 + 6 px: the second movement crosses the threshold and is the only one applied.
    QTest::touchEvent(view, touchscreen()).press(0, latte, view);
    QTest::touchEvent(view, touchscreen()).move(0, latte + QPoint(6, 0), view);
    QTest::touchEvent(view, touchscreen()).move(0, latte + QPoint(12, 0), view);
    QTest::touchEvent(view, touchscreen()).release(0, latte + QPoint(12, 0), view);
    // The movement runs from the previous touch point, not from the press: 12 - 6 = 6. The first 6
    // px, made below the threshold, are not caught up.
    EXPECT_EQ(view->offset(), opened + QPointF(6, 0));
    EXPECT_EQ(state("latte"), VMResearch::AVAILABLE) << "a drag is no tap";
    // The layer begins at the left edge of the first column, 95 before the centre of its boxes.
    EXPECT_NEAR(view->layer()->pos().x(), opened.x() + 6 - 95, 1.0);

    // Less than 10 px in all: a tap, at the release position.
    const QPoint moved = centre_of(s, "latte");
    QTest::touchEvent(view, touchscreen()).press(0, moved, view);
    // This is about 6.4 px in a straight line and 9 px with both axes added, so below ten by
    // either measure.
    QTest::touchEvent(view, touchscreen()).move(0, moved + QPoint(4, 5), view);
    QTest::touchEvent(view, touchscreen()).release(0, moved + QPoint(4, 5), view);
    // A movement that stays below the threshold must not shift the tree, even by those few pixels.
    EXPECT_EQ(view->offset(), opened + QPointF(6, 0));
    EXPECT_EQ(state("latte"), VMResearch::IN_PROGRESS);
}

TEST_F(ResearchScreenTest, MouseMotionDragsAtOnceAndTheOffsetSurvivesARebuild) {
    new_game();
    game().money = 100000.0;
    ResearchScreen* s = open_research();
    ResearchTreeView* view = s->view();
    const QPointF opened = view->offset();
    QWidget* top = s->window();
    const QPoint start = centre_of(s, "latte");

    QTest::mousePress(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(top, start));
    // Already the small first movement counts: there is no threshold for the mouse, and the total
    // below is the full 102 by 201.
    QTest::mouseMove(top->windowHandle(), view->mapTo(top, start + QPoint(2, 1)));
    QTest::mouseMove(top->windowHandle(), view->mapTo(top, start + QPoint(102, 201)));
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(top, start + QPoint(102, 201)));
    QApplication::processEvents();
    EXPECT_EQ(view->offset(), opened + QPointF(102, 201));
    // The tree moved along with the pointer, so the release happens over latte again; it must
    // still not count as a tap.
    EXPECT_EQ(state("latte"), VMResearch::AVAILABLE);
    EXPECT_EQ(game().money, 100000.0);

    // Tapping latte where it now lies starts it; the rebuilt tree stays where it was dragged.
    const QPoint layer_before = view->layer()->pos();
    click_view(s, centre_of(s, "latte"));
    EXPECT_EQ(state("latte"), VMResearch::IN_PROGRESS);
    EXPECT_EQ(view->offset(), opened + QPointF(102, 201));
    // The rebuild makes a new layer, which has to take the place of the old one exactly, or the
    // tree would jump under the finger.
    EXPECT_EQ(view->layer()->pos(), layer_before);

    // A fresh visit opens centred again, on what can be started now.
    s = open_research();
    expect_opened_on_startable(s);
}

TEST_F(ResearchScreenTest, RewardedBoostAdvancesTheResearchInProgress) {
    new_game();
    economy().start_research("cappuccino");  // locked: refused
    economy().start_research("latte");
    ResearchScreen* s = open_research();
    ASSERT_NE(s->boost_button(), nullptr);
    EXPECT_EQ(s->boost_button()->text(), "📺 Ускорить исследование на 4 часа");

    press(s->boost_button());
    // A second press while the advert runs is refused by the advertising service: no double boost.
    press(s->boost_button());
    EXPECT_EQ(game().research_by_id("latte")->progress_hours, 0.0) << "nothing before the advert ends";
    // The reward is granted only here: four hours, exactly what latte needs from zero.
    finish_adverts();
    EXPECT_EQ(state("latte"), VMResearch::DONE);  // latte takes 4 hours
    EXPECT_EQ(status(s, "latte"), "✓ Изучено");
    // Finishing latte unlocks cappuccino, and the open screen shows its price in place of the
    // lock.
    EXPECT_EQ(status(s, "cappuccino"), "🔎 20000 ₽");
    EXPECT_TRUE(s->boost_button()->isEnabled());

    // With nothing in progress a granted boost changes nothing.
    QSignalSpy changes(&game(), &GameState::research_changed);
    press(s->boost_button());
    finish_adverts();
    EXPECT_EQ(changes.count(), 0);
    // The boost must not start a node that merely could be started.
    EXPECT_EQ(state("cappuccino"), VMResearch::AVAILABLE);
}

TEST_F(ResearchScreenTest, NoBoostInCaptureMode) {
    new_game();
    // Set before the screen opens, so that it is built in capture mode.
    services_->ads.set_capture(true);
    ResearchScreen* s = open_research();
    EXPECT_EQ(s->boost_button(), nullptr);
    // Searching by caption as well shows that no such button is on the screen at all, not just
    // that the accessor returns null.
    EXPECT_EQ(button(s, "📺 Ускорить исследование на 4 часа"), nullptr);
}

}  // namespace
}  // namespace bodro
