#include "ui/screens/research_tree_view.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <set>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QThreadPool>
#include <QTouchEvent>
#include <QVBoxLayout>

#include "core/catalog.h"
#include "core/econ.h"
#include "core/money.h"
#include "ui/kit/idle_steps.h"
#include "ui/kit/key_navigation.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/spoken_text.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

// A node box, heard as one item (its labels are in its name): its press action is a tap on it.
class NodeAccessible : public QAccessibleWidget {
public:
    explicit NodeAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::ListItem) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name != pressAction() || !widget()->isVisible()) return;
        for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget())
            if (auto* tree = qobject_cast<ResearchTreeView*>(w)) {
                emit tree->node_tapped(widget()->property("tech_id").toString());
                return;
            }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList{};
    }
};

QAccessibleInterface* node_factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    return w && w->objectName() == QLatin1String("ResearchNode") ? new NodeAccessible(w) : nullptr;
}

QColor rgb(double r, double g, double b, double a = 1.0) {
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                            static_cast<float>(a));
}

// The node boxes are dark in both palettes, so their titles are always light.
const QColor NODE_TITLE = rgb(0.96, 0.96, 0.96);

struct NodeLook {
    QColor fill, border, status;
    double border_w;
};

QString percent(const TechData& tech) { return QString::number(std::lround(tech.value_fraction() * 100.0)); }

QString effect_text(const TechData& tech) {
    switch (tech.effect) {
        case Effect::UNLOCK_DRINK: {
            const DrinkData* drink = Econ::drink(tech.value);
            return QStringLiteral("открывает напиток «%1»").arg(QString::fromStdString(drink ? drink->name : tech.value));
        }
        case Effect::UNLOCK_MACHINE: {
            const auto machine = Catalog::machine_by_id(tech.value);
            return QStringLiteral("открывает автомат «%1»")
                .arg(QString::fromStdString(machine ? machine->title : tech.value));
        }
        case Effect::DEMAND_BONUS:
            return QStringLiteral("спрос +%1%").arg(percent(tech));
        case Effect::COST_REDUCTION:
            return QStringLiteral("себестоимость −%1%").arg(percent(tech));
        case Effect::MARGIN_BONUS:
            return QStringLiteral("наценка +%1%").arg(percent(tech));
        case Effect::RESTOCK_DISCOUNT:
            return QStringLiteral("пополнение дешевле на %1%").arg(percent(tech));
        case Effect::REPAIR_DISCOUNT:
            return QStringLiteral("ремонт дешевле на %1%").arg(percent(tech));
        case Effect::AUTO_RESTOCK:
            return QStringLiteral("автоматы пополняются сами");
        case Effect::AUTO_REPAIR:
            return QStringLiteral("автоматы чинятся сами");
        case Effect::NONE:
            break;
    }
    return {};
}

// The status lines keep their own light tones: the palette's gold and dim text are made for the
// palette's backgrounds and fall short of 4.5:1 on these boxes.
NodeLook look_for(int state) {
    switch (state) {
        case VMResearch::DONE:
            return {rgb(0.16, 0.36, 0.2), rgb(0.34, 0.62, 0.38), rgb(0.75, 0.95, 0.78), 2};
        case VMResearch::IN_PROGRESS:
            return {rgb(0.18, 0.34, 0.48), rgb(0.4, 0.64, 0.88), rgb(0.82, 0.92, 1.0), 2};
        case VMResearch::AVAILABLE:
            return {rgb(0.44, 0.29, 0.16), UiTheme::COL_ACCENT, QColor(0xFF, 0xB5, 0x80), 2};
        default:
            return {rgb(0.2, 0.18, 0.16), rgb(0.3, 0.28, 0.25), QColor(0x9A, 0x9A, 0xA3), 1};
    }
}

// Where a title breaks when it follows an icon on its first line, as a wrapped "icon title" would:
// the words that fit beside the icon (none when the first word is too wide) and the rest.
std::pair<QString, QString> split_after_icon(const QString& title, const QFont& font, int beside_icon) {
    QTextLayout text(title, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    text.setTextOption(option);
    text.beginLayout();
    QTextLine first = text.createLine();
    int cut = 0;
    if (first.isValid()) {
        first.setLineWidth(beside_icon);
        if (first.naturalTextWidth() <= beside_icon) cut = first.textStart() + first.textLength();
    }
    text.endLayout();
    return {title.left(cut).trimmed(), title.mid(cut).trimmed()};
}

QLabel* title_label(const QString& text, const char* name) {
    QLabel* label = kit::label(text, 15, NODE_TITLE);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The icon heads the first line, centred with the words that fit beside it; the rest wraps below.
QVBoxLayout* title_lines(const VMResearch& node, int width) {
    const QString icon = QString::fromStdString(node.data->icon);
    const QString title = QString::fromStdString(node.data->title);
    const QFont font = UiTheme::font(15);
    QLabel* icon_label = kit::label(icon, 15, NODE_TITLE);
    icon_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    icon_label->setObjectName(QStringLiteral("NodeIcon"));
    const int gap = QFontMetrics(font).horizontalAdvance(QLatin1Char(' '));
    const auto [beside, below] = split_after_icon(title, font, width - icon_label->sizeHint().width() - gap);

    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(gap);
    first->addStretch(1);
    first->addWidget(icon_label, 0, Qt::AlignVCenter);
    lines->addLayout(first);
    QLabel* rest = nullptr;
    if (beside.isEmpty()) {
        rest = title_label(below, "NodeTitle");
    } else {
        first->addWidget(title_label(beside, "NodeTitle"), 0, Qt::AlignVCenter);
        if (!below.isEmpty()) rest = title_label(below, "NodeTitleMore");
    }
    first->addStretch(1);
    if (rest) {
        rest->setWordWrap(true);
        lines->addWidget(rest);
    }
    return lines;
}

}  // namespace

// --- drawing layer ---

namespace {

// The pictures of a layer stay within this; a larger one (a very large interface scale) is drawn
// directly.
constexpr double LARGEST_PICTURE_BYTES = 32e6;

}  // namespace

void TreeLinks::paint_links(QPainter& p, const std::vector<std::pair<QPointF, QPointF>>& links, const QPointF& origin,
                            double scale) {
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.translate(origin);
    QPen under(rgb(0.42, 0.3, 0.18, 0.5), 7.0, Qt::SolidLine, Qt::FlatCap);
    QPen over(rgb(0.9, 0.68, 0.42, 0.85), 3.0, Qt::SolidLine, Qt::FlatCap);
    const QColor end_colour = rgb(0.9, 0.68, 0.42, 0.95);
    for (const auto& [a, b] : links) {
        p.setBrush(Qt::NoBrush);
        p.setPen(under);
        p.drawLine(a, b);
        p.setPen(over);
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
        p.setBrush(end_colour);
        p.drawEllipse(a, 4.0, 4.0);
        p.drawEllipse(b, 4.0, 4.0);
    }
}

TreeLinks::TreeLinks(std::vector<std::pair<QPointF, QPointF>> links, const QRectF& bounds, QWidget* parent,
                     const TreeLinks* previous)
    : QWidget(parent), links_(std::move(links)), bounds_(bounds) {
    setObjectName(QStringLiteral("TreeLinks"));
    // Input goes to the view beneath; this also keeps it off the boxes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(UiTheme::px(bounds_.width()), UiTheme::px(bounds_.height()));
    picture_scale_ = UiTheme::content_scale();
    picture_dpr_ = qGuiApp->devicePixelRatio();
    if (previous && previous->links_ == links_ && previous->bounds_ == bounds_ &&
        previous->picture_scale_ == picture_scale_ && previous->picture_dpr_ == picture_dpr_) {
        picture_ = previous->picture_;
    } else if (!size().isEmpty() && 4.0 * width() * height() * picture_dpr_ * picture_dpr_ <= LARGEST_PICTURE_BYTES) {
        picture_ = draw_picture();
    }
}

// On the GUI thread Qt hands the spans of every antialiased line to the global pool's threads a few
// dozen at a time and waits for each batch, which made the links most of the screen's first frame;
// a thread of that pool fills them itself. The picture is drawn while the screen is laid out.
// Measured with Qt 6.4.2 (Debian 12): the research screen's build and first paint
// (screens_bench's BM_BuildAndFirstPaint<ResearchScreen>) went from 12.4 to 5.6 ms. Measure again
// after a Qt upgrade: if Qt stops batching the spans, direct painting may do as well.
//
// The picture's pixels are allocated here, on the GUI thread, and only painted on the worker: memory
// a pool thread allocates stays with that thread's malloc arena, which glibc never gives back, so
// each of the pool's threads would keep a picture's worth for good after the screen is gone.
std::shared_future<QImage> TreeLinks::draw_picture() const {
    QImage canvas(size() * picture_dpr_, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(picture_dpr_);
    auto task = std::make_shared<std::packaged_task<QImage()>>(
        [image = std::move(canvas), links = links_, origin = origin(), scale = picture_scale_]() mutable {
            // The only reference: painting does not detach it into a copy of the worker's.
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                paint_links(p, links, origin, scale);
            }
            return std::move(image);
        });
    std::shared_future<QImage> picture = task->get_future().share();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
    return picture;
}

void TreeLinks::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_.valid() && picture_scale_ == UiTheme::content_scale() && picture_dpr_ == devicePixelRatioF()) {
        p.drawImage(0, 0, picture_.get());
        return;
    }
    paint_links(p, links_, origin(), UiTheme::content_scale());
}

// --- view ---

ResearchTreeView::ResearchTreeView(QWidget* parent) : QWidget(parent), later_(new IdleSteps(this)) {
    static const bool nodes_heard = (QAccessible::installFactory(node_factory), true);
    (void)nodes_heard;
    setObjectName(QStringLiteral("ResearchTreeView"));
    setAccessibleName(QStringLiteral("Древо технологий"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    kit::set_tip(this, [this](const QPoint& pos) {
        const std::string id = layout_.hit(to_logical(pos) - offset_);
        const auto tech = id.empty() ? std::nullopt : Catalog::tech_by_id(id);
        return tech ? tip_text(*tech) : QString();
    });
}

QString ResearchTreeView::tip_text(const TechData& tech) {
    QStringList lines{QString::fromStdString(tech.icon + " " + tech.title), QString::fromStdString(tech.description),
                      QStringLiteral("⏱ Длительность: %1 ч").arg(QString::number(tech.hours, 'g', 4))};
    const QString effect = effect_text(tech);
    if (!effect.isEmpty()) lines << QStringLiteral("✨ Эффект: ") + effect;
    return lines.join(QLatin1Char('\n'));
}

QString ResearchTreeView::status_text(const VMResearch& node) {
    switch (node.state) {
        case VMResearch::DONE:
            return QStringLiteral("✓ Изучено");
        case VMResearch::IN_PROGRESS:
            return QStringLiteral("Идёт… %1%").arg(static_cast<int>(std::floor(node.progress() * 100.0)));
        case VMResearch::AVAILABLE: {
            const double cost = node.data ? node.data->cost : 0.0;
            return QStringLiteral("🔎 %1 ₽").arg(QString::number(round_whole(cost) + 0.0, 'f', 0));
        }
        default:
            return QStringLiteral("🔒 Нужно: %1").arg(prerequisite_titles(node));
    }
}

QString ResearchTreeView::prerequisite_titles(const VMResearch& node) {
    QStringList titles;
    if (node.data) {
        for (const std::string& id : node.data->prerequisites) {
            const std::optional<TechData> tech = Catalog::tech_by_id(id);
            titles << QString::fromStdString(tech ? tech->title : id);
        }
    }
    return titles.join(QStringLiteral(", "));
}

QColor ResearchTreeView::node_fill(int state) { return look_for(state).fill; }

QColor ResearchTreeView::status_color(int state) { return look_for(state).status; }

KitPanel* ResearchTreeView::make_box(const VMResearch& node) const {
    const NodeLook look = look_for(node.state);
    BoxStyle box;
    box.bg = look.fill;
    box.radius = 10;
    box.border_w = look.border_w;
    box.border_c = look.border;
    box.margins = QMargins(8, 8, 8, 8);
    auto* panel = new KitPanel(box);
    panel->setObjectName(QStringLiteral("ResearchNode"));
    panel->setProperty("tech_id", QString::fromStdString(node.data->id));
    panel->setFixedSize(UiTheme::px(NODE_W), UiTheme::px(NODE_H));
    panel->body()->setSpacing(UiTheme::px(4));

    QLabel* status = kit::label(status_text(node), 13, look.status);
    status->setObjectName(QStringLiteral("NodeStatus"));
    status->setAlignment(Qt::AlignCenter);
    status->setWordWrap(true);
    status->setMinimumWidth(std::min(UiTheme::px(170), UiTheme::px(NODE_W - 16)));

    const QMargins m = panel->body()->contentsMargins();
    panel->body()->addStretch(1);
    panel->body()->addLayout(title_lines(node, UiTheme::px(NODE_W) - m.left() - m.right()));
    panel->body()->addWidget(status);
    panel->body()->addStretch(1);
    // Heard as one node: its title and state, the tip's text as its description.
    panel->setAccessibleName(kit::spoken(QString::fromStdString(node.data->title) + QStringLiteral(", ") +
                                         status_text(node)));
    panel->setAccessibleDescription(kit::spoken(tip_text(*node.data)));
    return panel;
}

void ResearchTreeView::rebuild(const std::vector<ResearchPtr>& research) {
    layout_ = TreeLayout::build(research);
    startable_.clear();
    for (const ResearchPtr& n : research)
        if (n && n->data && n->state == VMResearch::AVAILABLE) startable_.push_back(n->data->id);
    if (!moved_) offset_ = opening_offset();
    boxes_.clear();
    TreeLinks* old_layer = layer_;
    if (old_layer) {
        old_layer->hide();
        old_layer->deleteLater();
    }
    const QRectF bounds = layout_.bounds();
    layer_ = new TreeLinks(layout_.links, bounds, this, old_layer);
    waiting_.clear();
    std::set<std::string> seen;
    for (const ResearchPtr& n : research) {
        if (!n || !n->data || !seen.insert(n->data->id).second) continue;
        waiting_.push_back({n, layout_.hits[seen.size() - 1].second});
    }
    // Once the view has its size, a new tree (a research done) is built whole at once.
    if (sized_) build_waiting_boxes();
    place_layer();
    layer_->show();
    place_focus_ring();
}

void ResearchTreeView::place_box(const VMResearch& node, const QRectF& at) {
    KitPanel* box = make_box(node);
    box->setParent(layer_);
    const QRectF bounds = layout_.bounds();
    box->move(UiTheme::px(at.left() - bounds.left()), UiTheme::px(at.top() - bounds.top()));
    // A layer on screen shows a new child only when told.
    if (layer_->isVisible()) box->show();
    boxes_[node.data->id] = box;
}

void ResearchTreeView::build_boxes_in_view() {
    const double scale = std::max(UiTheme::content_scale(), 1e-9);
    const QRectF view(QPointF(0, 0), QSizeF(size()) / scale);
    std::vector<WaitingBox> later;
    for (WaitingBox& w : waiting_) {
        if (view.intersects(w.at.translated(offset_))) place_box(*w.node, w.at);
        else later.push_back(std::move(w));
    }
    waiting_ = std::move(later);
    if (waiting_.empty()) return;
    later_->add([this] { build_waiting_boxes(); });
    later_->start_after_first_paint(this);
}

void ResearchTreeView::build_waiting_boxes() {
    // Taken first: a box's building may ask for a box.
    const std::vector<WaitingBox> waiting = std::move(waiting_);
    waiting_.clear();
    for (const WaitingBox& w : waiting) place_box(*w.node, w.at);
}

KitPanel* ResearchTreeView::node_box(const std::string& tech_id) {
    const auto waits = [&tech_id](const WaitingBox& w) { return w.node->data->id == tech_id; };
    if (std::any_of(waiting_.begin(), waiting_.end(), waits)) build_waiting_boxes();
    const auto it = boxes_.find(tech_id);
    return it == boxes_.end() ? nullptr : it->second;
}

void ResearchTreeView::move_tree(const QPointF& delta) {
    // What the move brings into view must be there.
    build_waiting_boxes();
    moved_ = true;
    offset_ += delta;
    place_layer();
}

QPointF ResearchTreeView::opening_offset() const {
    QRectF group;
    for (const auto& [id, box] : layout_.hits)
        if (std::find(startable_.begin(), startable_.end(), id) != startable_.end()) group |= box;
    if (group.isNull()) group = layout_.bounds();
    const QSizeF view = QSizeF(size()) / std::max(UiTheme::content_scale(), 1e-6);
    if (group.isNull() || view.isEmpty()) return OPENING_MARGIN;
    const QPointF centred = QPointF((view.width() - group.width()) / 2, (view.height() - group.height()) / 2) -
                            group.topLeft();
    // A group wider or taller than the view shows from its first column and row.
    return {std::max(centred.x(), OPENING_MARGIN.x() - group.left()),
            std::max(centred.y(), OPENING_MARGIN.y() - group.top())};
}

void ResearchTreeView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!moved_) {
        offset_ = opening_offset();
        place_layer();
    }
    // The first size is the first frame's view; a later one may show any part of the tree.
    if (sized_) build_waiting_boxes();
    else if (!size().isEmpty()) {
        sized_ = true;
        build_boxes_in_view();
    }
}

void ResearchTreeView::place_layer() {
    if (!layer_) return;
    const QRectF bounds = layout_.bounds();
    layer_->move(UiTheme::px(offset_.x() + bounds.left()), UiTheme::px(offset_.y() + bounds.top()));
}

namespace {

// The keyboard's ring over a node's box.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("NodeFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        BoxStyle box;
        box.radius = 10;
        paint_focus_ring(p, QRectF(rect()), box);
    }
};

}  // namespace

void ResearchTreeView::place_focus_ring() {
    KitPanel* box = node_box(focused_);
    if (!box || !hasFocus()) {
        if (focus_ring_) focus_ring_->hide();
        return;
    }
    if (!focus_ring_ || focus_ring_->parentWidget() != box->parentWidget()) {
        delete focus_ring_;
        focus_ring_ = new FocusRing(box->parentWidget());
    }
    focus_ring_->setGeometry(box->geometry());
    focus_ring_->raise();
    focus_ring_->show();
}

void ResearchTreeView::keep_in_view(const std::string& tech_id) {
    const auto it = layout_.positions.find(tech_id);
    if (it == layout_.positions.end()) return;
    // The node's box, whole, with a margin, inside the view (all in logical pixels).
    const QPointF centre = it->second + offset_;
    const QSizeF view = QSizeF(size()) / std::max(UiTheme::content_scale(), 1e-9);
    const double margin = 16.0;
    const double half_w = NODE_W / 2.0 + margin, half_h = NODE_H / 2.0 + margin;
    QPointF shift;
    if (centre.x() - half_w < 0) shift.setX(half_w - centre.x());
    else if (centre.x() + half_w > view.width()) shift.setX(view.width() - half_w - centre.x());
    if (centre.y() - half_h < 0) shift.setY(half_h - centre.y());
    else if (centre.y() + half_h > view.height()) shift.setY(view.height() - half_h - centre.y());
    if (!shift.isNull()) move_tree(shift);
}

void ResearchTreeView::focus_node(const std::string& tech_id) {
    if (!layout_.positions.count(tech_id)) return;
    focused_ = tech_id;
    keep_in_view(tech_id);
    place_focus_ring();
    if (KitPanel* box = node_box(tech_id); box && QAccessible::isActive()) {
        QAccessibleEvent event(box, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

void ResearchTreeView::keyPressEvent(QKeyEvent* e) {
    if (const std::optional<QPointF> direction = kit::arrow_direction(e->key())) {
        const auto at = layout_.positions.find(focused_);
        if (at == layout_.positions.end()) {
            // The first arrow picks the first technology that can be started, which the view
            // opened on, or else the tree's first node.
            if (!startable_.empty()) focus_node(startable_.front());
            else if (!layout_.hits.empty()) focus_node(layout_.hits.front().first);
            return;
        }
        std::vector<QPointF> places;
        std::vector<std::string> ids;
        for (const auto& [id, centre] : layout_.positions) {
            places.push_back(centre);
            ids.push_back(id);
        }
        const int next = kit::nearest_in_direction(at->second, places, *direction);
        if (next >= 0) focus_node(ids[static_cast<std::size_t>(next)]);
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !focused_.empty()) {
        if (!e->isAutoRepeat()) emit node_tapped(QString::fromStdString(focused_));
        return;
    }
    QWidget::keyPressEvent(e);
}

void ResearchTreeView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    place_focus_ring();
}

void ResearchTreeView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    place_focus_ring();
}

QPointF ResearchTreeView::to_logical(const QPointF& device) const {
    const double s = UiTheme::content_scale();
    return s > 0.0 ? device / s : device;
}

void ResearchTreeView::tap_at(const QPointF& view_pos) {
    const std::string id = layout_.hit(to_logical(view_pos) - offset_);
    if (!id.empty()) emit node_tapped(QString::fromStdString(id));
}

bool ResearchTreeView::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel: {
            auto* te = static_cast<QTouchEvent*>(e);
            e->accept();
            if (te->points().isEmpty()) return true;
            const QEventPoint& point = te->points().first();
            const QPointF pos = point.position();
            if (e->type() == QEvent::TouchBegin) {
                dragging_ = false;
                touch_moved_ = {};
                last_touch_ = pos;
                return true;
            }
            if (e->type() == QEvent::TouchCancel) {
                dragging_ = false;
                return true;
            }
            if (pos != last_touch_) {
                const QPointF delta = to_logical(pos - last_touch_);
                last_touch_ = pos;
                touch_moved_ += delta;
                if (!dragging_ && std::hypot(touch_moved_.x(), touch_moved_.y()) > DRAG_THRESHOLD) dragging_ = true;
                if (dragging_) move_tree(delta);
            }
            if (e->type() == QEvent::TouchEnd && !dragging_) tap_at(pos);
            return true;
        }
        default:
            return QWidget::event(e);
    }
}

// Mouse events made up from touches are dropped: the touch handling above has them already.
void ResearchTreeView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || e->source() != Qt::MouseEventNotSynthesized) return;
    mouse_down_ = true;
    dragging_ = false;
    touch_moved_ = {};
    last_mouse_ = e->position();
    e->accept();
}

void ResearchTreeView::mouseMoveEvent(QMouseEvent* e) {
    if (!mouse_down_ || e->source() != Qt::MouseEventNotSynthesized) return;
    if (e->position() == last_mouse_) return;
    // With a mouse any motion makes the gesture a drag.
    dragging_ = true;
    move_tree(to_logical(e->position() - last_mouse_));
    last_mouse_ = e->position();
    e->accept();
}

void ResearchTreeView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !mouse_down_ || e->source() != Qt::MouseEventNotSynthesized) return;
    mouse_down_ = false;
    e->accept();
    if (!dragging_) tap_at(e->position());
}

}  // namespace bodro
