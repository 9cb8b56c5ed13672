#pragma once
#include <future>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "core/vm_research.h"
#include "ui/screens/research_tree_layout.h"

class QPainter;

namespace bodro {

class IdleSteps;

class KitPanel;

// The tree's drawing layer: the links, with the node boxes as children above them. It takes no
// input; the view beneath it does. The links are a picture, drawn off the GUI thread once and
// handed on to the layer that replaces this one while they stay the same.
class TreeLinks : public QWidget {
    Q_OBJECT

public:
    TreeLinks(std::vector<std::pair<QPointF, QPointF>> links, const QRectF& bounds, QWidget* parent = nullptr,
              const TreeLinks* previous = nullptr);
    const std::vector<std::pair<QPointF, QPointF>>& links() const { return links_; }
    // The tree origin's place inside this layer, in logical pixels.
    QPointF origin() const { return -bounds_.topLeft(); }
    // Draws the links with the tree origin at `origin`, at the given content scale. It reads no
    // global state: it also runs on a worker thread.
    static void paint_links(QPainter& p, const std::vector<std::pair<QPointF, QPointF>>& links, const QPointF& origin,
                            double scale);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::shared_future<QImage> draw_picture() const;

    std::vector<std::pair<QPointF, QPointF>> links_;
    QRectF bounds_;
    std::shared_future<QImage> picture_;  // none when too large: then drawn directly
    double picture_scale_ = 1.0;
    double picture_dpr_ = 1.0;
};

// The clipped canvas the tree lives in: it takes every touch and mouse event over it, moves the
// tree by dragging and reports taps on nodes.
class ResearchTreeView : public QWidget {
    Q_OBJECT

public:
    static constexpr double NODE_W = TreeLayout::NODE_W;
    static constexpr double NODE_H = TreeLayout::NODE_H;
    static constexpr double DRAG_THRESHOLD = 10.0;
    // The least room the opening view leaves left of and above the nodes it centres.
    static constexpr QPointF OPENING_MARGIN{24.0, 16.0};

    explicit ResearchTreeView(QWidget* parent = nullptr);

    // Lays the tree out again from the list; the offset stays where the player left it. Until the
    // player moves the tree, it is centred on the nodes that can be started now (all nodes when
    // none can), as the view's size allows.
    void rebuild(const std::vector<ResearchPtr>& research);

    const TreeLayout& layout() const { return layout_; }
    QPointF offset() const { return offset_; }
    TreeLinks* layer() const { return layer_; }
    // The box of a technology id, or nullptr. Boxes still waiting are built first.
    KitPanel* node_box(const std::string& tech_id);
    // Moves the tree by a movement in logical pixels (no bounds).
    void move_tree(const QPointF& delta);

    // The node the keyboard is on ("" before an arrow key chose one: the first startable one): the
    // arrows go to the nearest node that way along the tree, Enter taps it, and the tree moves to
    // keep it in view.
    const std::string& focused_node() const { return focused_; }
    void focus_node(const std::string& tech_id);

    // Title and status texts of a node's box.
    static QString status_text(const VMResearch& node);
    // The titles of the technologies a node waits for, comma-separated.
    static QString prerequisite_titles(const VMResearch& node);
    // The colours of a node's status line, which stands on the node's fill; the boxes are dark
    // in both palettes.
    static QColor node_fill(int state);
    static QColor status_color(int state);
    // What hovering or a long press on a node tells: the catalogue's description, the duration and
    // the effect.
    static QString tip_text(const TechData& tech);

signals:
    void node_tapped(const QString& tech_id);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    KitPanel* make_box(const VMResearch& node) const;
    void place_box(const VMResearch& node, const QRectF& at);
    // Before the first frame only the boxes in view are built; the others wait for the frame after
    // it, or for whatever needs one sooner (a drag, a key, a question for a box).
    void build_boxes_in_view();
    void build_waiting_boxes();
    void place_layer();
    QPointF opening_offset() const;
    void place_focus_ring();
    void keep_in_view(const std::string& tech_id);
    void tap_at(const QPointF& view_pos);
    QPointF to_logical(const QPointF& device) const;

    TreeLayout layout_;
    QPointer<TreeLinks> layer_;
    std::map<std::string, KitPanel*> boxes_;
    struct WaitingBox {
        ResearchPtr node;
        QRectF at;  // in the layout's logical pixels
    };
    std::vector<WaitingBox> waiting_;
    IdleSteps* later_;
    bool sized_ = false;  // laid out in the window once: the view's size is known
    QPointF offset_ = OPENING_MARGIN;
    bool moved_ = false;  // by the player
    std::vector<std::string> startable_;
    std::string focused_;
    QPointer<QWidget> focus_ring_;
    bool dragging_ = false;
    QPointF touch_moved_;
    QPointF last_touch_;
    bool mouse_down_ = false;
    QPointF last_mouse_;
};

}  // namespace bodro
