#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;

namespace bodro {

class KitButton;
class KitPanel;

// The bar under the map: the collect button and the way to the management screens. The screen
// connects the buttons and keeps the collect button's amount current.
struct MapBottomBar {
    KitPanel* panel = nullptr;
    KitButton* collect = nullptr;
    QList<KitButton*> nav;
    QStringList nav_screens;  // the screen id each of `nav` leads to
    // On the points button's corner: how many machines sell nothing; hidden while none.
    QLabel* stopped_badge = nullptr;

    // Laid out for a window `room` px wide: the way to the screens in one row of five, or in
    // rows of fewer where a longest word would not fit its button.
    static MapBottomBar build(int room);

    // The income waiting to be collected, in whole roubles, on the collect button.
    void show_uncollected(double amount) const;
    void show_stopped(int count) const;
};

}  // namespace bodro
