/*
 * Ties an action to an overlay by hanging a named child object on it, so the overlay's destruction
 * removes the action too. A key press needs no registry: the widget tree is searched from the root
 * for the topmost visible overlay carrying such an object. The same search, limited to blocking
 * overlays, tells which one holds back the keys.
 */
#include "ui/kit/escape_action.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

namespace bodro::kit {

namespace {

class EscapeAction : public QObject {
public:
    static constexpr const char* NAME = "EscapeAction";
    EscapeAction(QWidget* overlay, std::function<void()> action, Beneath beneath)
        : QObject(overlay), action_(std::move(action)), blocks_(beneath == Beneath::BLOCKED) {
        setObjectName(QLatin1String(NAME));
    }
    // Found by name: without Q_OBJECT of its own, findChild<EscapeAction*> would match any child.
    static EscapeAction* of(QWidget* w) {
        // Direct children only, or a nested overlay's action would pass for its holder's.
        return dynamic_cast<EscapeAction*>(
            w->findChild<QObject*>(QLatin1String(NAME), Qt::FindDirectChildrenOnly));
    }
    void run() const { action_(); }
    bool blocks() const { return blocks_; }

private:
    std::function<void()> action_;
    bool blocks_;
};

// Depth first, topmost child first: an overlay inside an overlay (a confirmation over a card)
// comes before the one that holds it.
EscapeAction* topmost(QWidget* w, bool blocking_only) {
    const QObjectList& kids = w->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        // A hidden child is skipped with all it contains.
        if (!child || !child->isVisible()) continue;
        if (EscapeAction* inner = topmost(child, blocking_only)) return inner;
        EscapeAction* own = EscapeAction::of(child);
        // A free overlay does not end a blocking-only search: siblings beneath it are still tried.
        if (own && (!blocking_only || own->blocks())) return own;
    }
    return nullptr;
}

}  // namespace

void on_escape(QWidget* overlay, std::function<void()> action, Beneath beneath) {
    new EscapeAction(overlay, std::move(action), beneath);
}

void on_escape(QWidget* overlay, QAbstractButton* button, Beneath beneath) {
    // The button may be destroyed before the overlay.
    QPointer<QAbstractButton> b(button);
    on_escape(
        overlay,
        [b] {
            // With the button disabled or gone nothing happens, yet escape_top still returns true.
            if (b && b->isEnabled()) b->click();
        },
        beneath);
}

bool escape_top(QWidget* root) {
    if (!root) return false;
    EscapeAction* action = topmost(root, false);
    if (!action) return false;
    action->run();
    return true;
}

QWidget* blocking_overlay(QWidget* root) {
    EscapeAction* action = root ? topmost(root, true) : nullptr;
    return action ? static_cast<QWidget*>(action->parent()) : nullptr;
}

}  // namespace bodro::kit
