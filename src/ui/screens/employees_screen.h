#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/static_records.h"
#include "core/vm_employee.h"
#include "ui/app/screen.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

class GameState;
class EconomyManager;
class KitButton;

// Staff: the hired members with their wage, fatigue and effectiveness, rest and dismissal, and one
// hire per role at a skill rolled when the screen is built (so at most one hire per role a visit).
class EmployeesScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;
    // A new member's first name is drawn from these when the hire button is pressed.
    static const QStringList NAME_POOL;
    // Effectiveness above this is drawn in the info colour, the rest in the bad colour.
    static constexpr double GOOD_EFFECTIVENESS = 0.6;

    EmployeesScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The staff panels (or the empty line), rebuilt on every machines_changed.
    QVBoxLayout* staff_list() const { return staff_; }
    // The hire offers, in catalogue role order.
    struct Offer {
        EmployeeData role;
        int skill = 1;
        KitButton* button = nullptr;
    };
    const QList<Offer>& offers() const { return offers_; }

    // The colour of an effectiveness bar.
    static QColor effectiveness_colour(double effectiveness);
    // What hovering or a long press on a member's or an offer's row tells about the role.
    static QString role_tip(const EmployeeData& role);

private:
    void refresh();
    QWidget* staff_panel(const EmployeePtr& member);
    QWidget* hire_panel(int index);
    void hire(int index);

    GameState& game_;
    EconomyManager& economy_;
    QVBoxLayout* staff_ = nullptr;
    QList<Offer> offers_;
};

}  // namespace bodro
