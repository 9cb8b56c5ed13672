#include "ui/kit/kit_accessible.h"

#include <optional>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

#include "ui/kit/kit_row.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/spoken_text.h"

namespace bodro::kit {

namespace {

constexpr const char* ROLE = "bodroAccessibleRole";

std::optional<QAccessible::Role> given_role(const QObject* o) {
    const QVariant v = o->property(ROLE);
    if (!v.isValid()) return std::nullopt;
    return static_cast<QAccessible::Role>(v.toInt());
}

// The spoken texts of the labels inside w (a tile's icon and caption), in order.
QString labels_text(const QWidget* w, const QList<const QLabel*>& except = {}) {
    QStringList parts;
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        if (except.contains(l) || !l->isVisibleTo(w)) continue;
        const QString t = spoken(l->text());
        if (!t.isEmpty()) parts << t;
    }
    return parts.join(QStringLiteral(". "));
}

// A kit widget heard as one thing: its parts (a tile's labels, a row's texts) are in its name and
// description, not children of their own.
class LeafAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

class ButtonAccessible : public LeafAccessible {
public:
    explicit ButtonAccessible(QAbstractButton* b) : LeafAccessible(b, QAccessible::PushButton) {}
    // Read when asked: the role may be given after the interface was made (by a text change).
    QAccessible::Role role() const override { return given_role(widget()).value_or(QAccessible::PushButton); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            const QString own = spoken(button()->text());
            return own.isEmpty() ? labels_text(widget()) : own;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        if (button()->isEnabled() && button()->isVisible()) button()->click();
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A list entry: its title names it, its subtitle and figure describe it, its one button is its action.
class RowAccessible : public LeafAccessible {
public:
    explicit RowAccessible(QWidget* row) : LeafAccessible(row, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? spoken(parts().title) : widget()->accessibleName();
        if (t == QAccessible::Description) {
            const Parts p = parts();
            QStringList lines;
            for (const QString& line : {spoken(p.subtitle), p.figure})
                if (!line.isEmpty()) lines << line;
            return lines.join(QStringLiteral(". "));
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        QAbstractButton* b = parts().button;
        return b && b->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    QString localizedActionDescription(const QString& name) const override {
        QAbstractButton* b = parts().button;
        return name == pressAction() && b ? ButtonAccessible(b).text(QAccessible::Name) : QString();
    }
    void doAction(const QString& name) override {
        QAbstractButton* b = parts().button;
        if (name == pressAction() && b && b->isEnabled() && b->isVisible()) b->click();
    }

private:
    struct Parts {
        QString title, subtitle, figure;
        QAbstractButton* button = nullptr;
    };
    // KitRow paints its texts and holds one trailing widget; make_row's panel holds labels named
    // RowTitle and RowSubtitle, and whatever else came with it.
    Parts parts() const {
        Parts p;
        QWidget* extra = nullptr;
        QList<const QLabel*> named;
        if (auto* row = qobject_cast<KitRow*>(widget())) {
            p.title = row->title();
            p.subtitle = row->subtitle();
            extra = row->trailing();
        } else {
            extra = widget();
            if (auto* l = widget()->findChild<QLabel*>(QStringLiteral("RowTitle"))) p.title = l->text(), named << l;
            if (auto* l = widget()->findChild<QLabel*>(QStringLiteral("RowSubtitle"))) p.subtitle = l->text(), named << l;
        }
        if (!extra) return p;
        if (auto* b = qobject_cast<QAbstractButton*>(extra)) {
            p.button = b;
        } else {
            const QList<QAbstractButton*> buttons = extra->findChildren<QAbstractButton*>();
            for (QAbstractButton* b : buttons)
                if (b->isVisibleTo(widget())) {
                    p.button = b;
                    break;
                }
            if (auto* label = qobject_cast<QLabel*>(extra)) p.figure = spoken(label->text());
            else p.figure = labels_text(extra, named);
        }
        return p;
    }
};

// A label, read without its emoji; a label that is all pictures says nothing.
class LabelAccessible : public LeafAccessible {
public:
    explicit LabelAccessible(QLabel* l) : LeafAccessible(l, QAccessible::StaticText) {}
    QAccessible::Role role() const override { return given_role(widget()).value_or(QAccessible::StaticText); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return spoken(static_cast<QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

// A widget with a role of its own (a dialog, an alert): named by its accessible name, or by the
// texts inside it.
class RoleAccessible : public QAccessibleWidget {
public:
    explicit RoleAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Client) {}
    QAccessible::Role role() const override { return given_role(widget()).value_or(QAccessible::Client); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && role() == QAccessible::AlertMessage)
            return labels_text(widget());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* kit_factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (auto* b = qobject_cast<KitButton*>(w)) return new ButtonAccessible(b);
    if (qobject_cast<KitRow*>(w) || w->objectName() == QLatin1String("ListRow")) {
        // A row of several controls keeps them as its children.
        int buttons = 0;
        for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) buttons += b->isVisibleTo(w) ? 1 : 0;
        if (buttons <= 1) return new RowAccessible(w);
    }
    if (auto* l = qobject_cast<KitLabel*>(w)) return new LabelAccessible(l);
    // A panel may be given a role (an alert, a dialog) after it was first asked about.
    if (given_role(w) || qobject_cast<KitPanel*>(w)) return new RoleAccessible(w);
    return nullptr;
}

}  // namespace

void install_accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(kit_factory);
        return true;
    }();
    (void)installed;
}

void set_accessible_role(QWidget* w, QAccessible::Role role) {
    if (w) w->setProperty(ROLE, static_cast<int>(role));
}

void announce(QWidget* w) {
    if (!w) return;
    // The role first: the interface is made, and its role fixed, when the showing is reported.
    if (!given_role(w)) set_accessible_role(w, QAccessible::AlertMessage);
    w->show();
    if (!QAccessible::isActive()) return;
    // The showing told AT-SPI; the alert event is what other platforms read out.
    QAccessibleEvent alert(w, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void announce_text(QWidget* screen, const QString& text) {
    if (!screen || text.isEmpty()) return;
    // A label of no text in the corner, drawn as nothing: only assistive technology finds it.
    auto* voice = new KitLabel(screen);
    voice->setObjectName(QStringLiteral("ScreenAnnouncer"));
    voice->setAttribute(Qt::WA_TransparentForMouseEvents);
    voice->setGeometry(0, 0, 1, 1);
    voice->setAccessibleName(text);
    announce(voice);
}

}  // namespace bodro::kit
