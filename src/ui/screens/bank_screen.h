#pragma once
#include <optional>

#include <QColor>
#include <QList>
#include <QString>

#include "services/action_result.h"
#include "ui/app/screen.h"

class QLabel;
class QVBoxLayout;

namespace bodro {

class EconomyManager;
class GameState;
class KitButton;
class RowsInSlices;

// The bank: the main account, a deposit at +0.1 % a day, loans at 0.2 % a day, and three
// histories (profit and loss, deposit, loan). The economy carries out its operations and the day
// end charges the interest; a refusal shows its reason.
class BankScreen : public Screen {
    Q_OBJECT

public:
    static const QString HINT_TEXT;
    // Each history list is shown at its newest entries only.
    static constexpr std::size_t HISTORY_ROWS = 25;
    static constexpr double LOAN_AMOUNT = 50000.0;
    static constexpr double REPAY_STEP = 10000.0;

    BankScreen(AppContext& ctx, QWidget* parent = nullptr);

    // Whole roubles, grouped by three with a plain space, "−" (U+2212) for a negative amount.
    static QString format_amount(double value);

    int active_tab() const { return tab_; }
    QLabel* money_label() const { return money_; }
    QLabel* deposit_label() const { return deposit_; }
    QLabel* loan_label() const { return loan_; }
    const QList<KitButton*>& tab_buttons() const { return tabs_; }
    QVBoxLayout* history_list() const { return history_; }

private:
    QWidget* build_account_card();
    QWidget* build_deposit_card();
    QWidget* build_loan_card();
    QWidget* build_tabs();

    // Shows a refusal's reason (see refusal_text) and what changed.
    void report(const ActionResult& result, const QString& nothing_to_do = {});
    void refresh();
    void show_amounts();
    void fill_history();
    // An amount is red with a "−", green with a "+", else plain_colour (gold by default).
    void add_history_row(int day, QString operation, QString amount, std::optional<QColor> plain_colour = {});
    static QWidget* history_row(int day, const QString& operation, const QString& amount,
                                std::optional<QColor> plain_colour);
    void add_history_empty(const QString& text);
    void style_tabs();

    GameState& game_;
    EconomyManager& economy_;
    int tab_ = 0;
    QList<KitButton*> tabs_;
    QLabel* money_ = nullptr;
    QLabel* deposit_ = nullptr;
    QLabel* loan_ = nullptr;
    QVBoxLayout* history_ = nullptr;
    RowsInSlices* history_rows_ = nullptr;
};

}  // namespace bodro
