#pragma once
#include <QString>

#include "ui/app/screen.h"

class QLabel;

namespace bodro {

class KitButton;
class ResearchTreeView;

// The technology tree: drag it to look around, tap an available node to start it, or watch a
// rewarded advert to push the research in progress forward.
class ResearchScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;
    static constexpr double BOOST_HOURS = 4.0;

    ResearchScreen(AppContext& ctx, QWidget* parent = nullptr);

    ResearchTreeView* view() const { return view_; }
    QLabel* money_label() const { return money_; }
    // nullptr in capture mode.
    KitButton* boost_button() const { return boost_; }

private:
    void on_node_tapped(const QString& tech_id);
    void on_boost();
    void rebuild_tree();
    void show_money();

    ResearchTreeView* view_ = nullptr;
    QLabel* money_ = nullptr;
    KitButton* boost_ = nullptr;
};

}  // namespace bodro
