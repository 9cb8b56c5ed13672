#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "ui/app/screen.h"
#include "ui/kit/kit_row.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

class GameState;
class EconomyManager;
struct LocationData;
class RowsInSlices;

// Every point of the city, by district: traffic and rent, the estimated daily profit of an owned
// point, a buy button with a confirmation for the others. The list follows machines_changed.
class PointsMarketScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;

    PointsMarketScreen(AppContext& ctx, QWidget* parent = nullptr);

    // Builds the headings and rows from the game; once they stand, brings them all up to date in
    // place (the districts and points never change during a run).
    void rebuild();
    // Brings every row up to date with the game: a buy button for a point without a machine
    // (enabled while affordable), the estimated profit for one with a machine.
    void refresh();
    // The header's money and the buy buttons it affords.
    void show_money();
    // Opens the purchase confirmation for a point, as its buy button does.
    void ask_to_buy(const std::string& location_id);

    // The headings and rows, top to bottom.
    QVBoxLayout* list() const { return rows_; }
    // The money as it was when the screen was built.
    QLabel* money_label() const { return money_; }

private:
    struct RowSlot {
        const LocationData* point;
        KitRow* row;  // its trailing widget is the buy button or the profit label
        bool owned;
    };
    KitRow* point_row(const LocationData& point, const std::shared_ptr<const KitRow::Look>& look, double money);
    void set_trailing(RowSlot& slot, double money);

    GameState& game_;
    EconomyManager& economy_;
    QVBoxLayout* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* money_ = nullptr;
    std::vector<RowSlot> slots_;
    RowsInSlices* later_ = nullptr;
    int rebuilds_ = 0;
};

}  // namespace bodro
