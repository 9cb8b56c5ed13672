// The research tree builds the boxes its opening view shows before the first frame and the rest
// after it: every box must come without any input, where a tree built whole would put it, and at
// once when the tree is dragged; a screen closed meanwhile must take its waiting boxes with it.
#include <QPointer>
#include <QTest>

#include "bank_research_services_fixture.h"
#include "ui/kit/kit_widgets.h"
#include "ui/screens/research_screen.h"
#include "ui/screens/research_tree_view.h"

namespace bodro {
namespace {

class ResearchBoxesLater : public screens_test::ScreenFixture {
protected:
    // The research screen just switched to, shown in its window, before any pass of the loop.
    ResearchScreen* go_to_research() {
        new_game();
        router_->register_screen("research", [](AppContext& c, QWidget* p) -> Screen* { return new ResearchScreen(c, p); });
        host_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host_.get()));
        router_->go("research");
        return qobject_cast<ResearchScreen*>(router_->current());
    }
    static int built(ResearchScreen* s) { return static_cast<int>(s->view()->findChildren<KitPanel*>("ResearchNode").size()); }
    static int nodes(ResearchScreen* s) { return static_cast<int>(s->view()->layout().hits.size()); }
    // Every box where the layout puts it, in the view.
    static void expect_every_box_in_place(ResearchScreen* s) {
        ResearchTreeView* view = s->view();
        const QRectF bounds = view->layout().bounds();
        for (const auto& [id, at] : view->layout().hits) {
            KitPanel* box = nullptr;
            for (KitPanel* b : view->findChildren<KitPanel*>("ResearchNode"))
                if (b->property("tech_id").toString().toStdString() == id) box = b;
            ASSERT_NE(box, nullptr) << id;
            EXPECT_TRUE(box->isVisible()) << id;
            EXPECT_EQ(box->pos(), QPoint(UiTheme::px(at.left() - bounds.left()), UiTheme::px(at.top() - bounds.top()))) << id;
        }
    }
};

TEST_F(ResearchBoxesLater, TheViewsBoxesFirstTheRestWithoutInput) {
    ResearchScreen* s = go_to_research();
    ASSERT_NE(s, nullptr);
    const int first = built(s);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, nodes(s)) << "every box was built before the first frame";
    // What the first frame shows is all there: each startable node's box lies in the view.
    for (const ResearchPtr& n : game().research)
        if (n->state == VMResearch::AVAILABLE) {
            bool found = false;
            for (KitPanel* b : s->view()->findChildren<KitPanel*>("ResearchNode"))
                found = found || b->property("tech_id").toString().toStdString() == n->data->id;
            EXPECT_TRUE(found) << n->data->id;
        }

    EXPECT_TRUE(QTest::qWaitFor([&] { return built(s) == nodes(s); }, 5000));
    expect_every_box_in_place(s);
}

TEST_F(ResearchBoxesLater, ADragBringsEveryBoxAtOnce) {
    ResearchScreen* s = go_to_research();
    ASSERT_NE(s, nullptr);
    ASSERT_LT(built(s), nodes(s));
    s->view()->move_tree(QPointF(-300, 0));
    EXPECT_EQ(built(s), nodes(s));
}

TEST_F(ResearchBoxesLater, ScreenClosedWhileBoxesWaitTakesThemAlong) {
    QPointer<ResearchScreen> s = go_to_research();
    ASSERT_FALSE(s.isNull());
    ASSERT_LT(built(s), nodes(s));
    s->repaint();
    router_->go("city_map");
    screens_test::settle();
    EXPECT_TRUE(s.isNull());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace
}  // namespace bodro
