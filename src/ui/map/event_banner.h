#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

#include "core/events.h"

class QLabel;
class QWidget;

namespace bodro {

class Services;
class KitButton;
class KitPanel;

// The red strip over the top of the map that shows an announced event. It keeps clear of the map's
// own controls (the zoom column) and takes the taps over itself, so nothing it lies over is hit
// unseen; its cancel button is a sibling lying over the strip.
class EventBanner : public QObject {
    Q_OBJECT

public:
    static constexpr int SIDE_INSET = 12;
    static constexpr int TOP_OFFSET = 78;

    // Builds the strip on `screen`, hidden, at the current top of its children.
    EventBanner(Services& services, QWidget* screen);

    // Shows an announced event; an empty record or the cancellation notice hides the strip.
    void show_event(const EventRecord& event);
    void hide();
    // Keeps the strip's top clear of `above` (the HUD, which grows when its lines wrap).
    void keep_below(QWidget* above);
    // Keeps the strip's right edge left of `beside` (the map's zoom column) wherever they would
    // share a line.
    void keep_left_of(QList<QWidget*> beside);

    bool is_shown() const;
    KitPanel* panel() const { return panel_; }
    QLabel* label() const { return label_; }
    // The rewarded cancel, when the shown event offers one; nullptr otherwise.
    KitButton* cancel_button() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void cancel_with_advert();

    Services& services_;
    QWidget* screen_;
    QPointer<QWidget> above_;
    QList<QPointer<QWidget>> beside_;
    KitPanel* panel_ = nullptr;
    QLabel* label_ = nullptr;
    QWidget* slot_ = nullptr;  // keeps the cancel button's room inside the strip
    KitButton* cancel_ = nullptr;
    bool offer_cancel_ = false;
};

}  // namespace bodro
