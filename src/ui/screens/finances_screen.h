#pragma once
#include <array>
#include <utility>
#include <vector>

#include <QString>

#include "core/finance_ledger.h"
#include "ui/app/screen.h"

class QGridLayout;
class QLabel;

namespace bodro {

class KitChart;

// Where the money goes: the categories of today, yesterday, the last 7 and 30 days (income above
// expenses, then the bank), and charts of the money and of the day's profit over the last 30
// finished days; a picked day shows its breakdown.
class FinancesScreen : public Screen {
    Q_OBJECT

public:
    static constexpr int CHART_DAYS = 30;
    enum Column { TODAY, YESTERDAY, WEEK, MONTH, COLUMNS };

    FinancesScreen(AppContext& ctx, QWidget* parent = nullptr);

    // The table's four periods; today's running amounts count in the 7 and 30 days.
    static std::array<FinanceDay, COLUMNS> periods(const FinanceLedger& books);
    static QString category_title(MoneyCategory category);

    // The row titles of the table, top to bottom, and the text of one cell ("" for no such row).
    QStringList row_titles() const;
    QString cell(const QString& row_title, Column column) const;
    QLabel* cell_label(const QString& row_title, Column column) const;
    KitChart* money_chart() const { return money_chart_; }
    KitChart* profit_chart() const { return profit_chart_; }
    QLabel* breakdown() const { return breakdown_; }

    void keep_state(QVariantMap& state) const override;

private:
    void fill_table();
    void fill_charts();
    void show_day(int index);
    void refresh_soon();

    QString back_;
    QGridLayout* table_ = nullptr;
    KitChart* money_chart_ = nullptr;
    KitChart* profit_chart_ = nullptr;
    QLabel* no_days_ = nullptr;
    QLabel* breakdown_ = nullptr;
    bool refresh_pending_ = false;
    // The table's rows with a title, in order, and their four amounts.
    std::vector<std::pair<QString, std::array<QLabel*, COLUMNS>>> rows_;
};

}  // namespace bodro
