/*
 * Shows the finance ledger as a table over four periods, two charts of closed days and a breakdown
 * of one picked day. The constructor builds the empty widgets, then fill_table() and fill_charts()
 * load them and show_day() picks the day, in that order, since the pick is looked up among the
 * days the chart holds. Changes to the books or the day go through refresh_soon(), which renews
 * the table each time but the charts only when the closed days differ. Around a rebuild by the
 * router, keep_state() saves the picked day and the way back, and the constructor reads them
 * again.
 */
#include "ui/screens/finances_screen.h"

#include <algorithm>

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_chart.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/money_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"

namespace bodro {

namespace {

constexpr int CELL_FONT = 14;

// Sums stay in whole kopecks, where adding is exact, and become roubles only for display: 12345 is
// 123.45 roubles.
QString amount_text(long long kopecks) { return money_text(to_roubles(kopecks)); }

QLabel* heading(const QString& text) {
    QLabel* label = kit::label(text, 18, UiTheme::COL_ACCENT);
    label->setWordWrap(true);
    return label;
}

}  // namespace

QString FinancesScreen::category_title(MoneyCategory category) {
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // category without a title. The titles also serve as row keys in cell_label(), so they must
    // differ from each other and from the titles of the total rows.
    switch (category) {
    case MoneyCategory::SALES: return QStringLiteral("Продажи");
    case MoneyCategory::TIME_AWAY: return QStringLiteral("Пока вас не было");
    case MoneyCategory::POINT_SALES: return QStringLiteral("Продажа точек");
    case MoneyCategory::REWARDS: return QStringLiteral("Награды");
    case MoneyCategory::EVENT_GAINS: return QStringLiteral("События");
    case MoneyCategory::INTEREST_EARNED: return QStringLiteral("Проценты по вкладу");
    case MoneyCategory::REFILLS: return QStringLiteral("Пополнение");
    case MoneyCategory::REPAIRS: return QStringLiteral("Ремонт");
    case MoneyCategory::RENT: return QStringLiteral("Аренда");
    case MoneyCategory::WAGES: return QStringLiteral("Зарплаты");
    case MoneyCategory::TAX: return QStringLiteral("Налог");
    case MoneyCategory::INTEREST_PAID: return QStringLiteral("Проценты по кредиту");
    case MoneyCategory::RESEARCH: return QStringLiteral("Исследования");
    case MoneyCategory::PURCHASES: return QStringLiteral("Точки и улучшения");
    case MoneyCategory::HIRING: return QStringLiteral("Найм");
    case MoneyCategory::FINES: return QStringLiteral("Штрафы и кражи");
    case MoneyCategory::DEPOSIT: return QStringLiteral("Вклад: внесено и снято");
    case MoneyCategory::LOAN: return QStringLiteral("Кредит: взято и погашено");
    case MoneyCategory::OTHER: return QStringLiteral("Прочее");
    }
    return {};
}

std::array<FinanceDay, FinancesScreen::COLUMNS> FinancesScreen::periods(const FinanceLedger& books) {
    // The positions are the table's columns: fill_table() writes its headings in the same order
    // and picks the 30-day entry with MONTH, so a change here must be made there too. "Yesterday"
    // is the last closed day, or an empty day when none has closed.
    return {books.today, books.days.empty() ? FinanceDay{} : books.days.back(), books.last_days(7),
            books.last_days(30)};
}

FinancesScreen::FinancesScreen(AppContext& ctx, QWidget* parent) : Screen(ctx, parent) {
    setObjectName(QStringLiteral("finances"));
    GameState& game = ctx_.services.game;
    open_screen(this, game);
    game.ensure_loaded();

    Router* router = &ctx_.router;
    // Back to where the player came from: the bank or the map.
    back_ = router->rebuilding() ? router->kept_state().value(QStringLiteral("back")).toString()
                                 : router->current_id();
    // Any other origin, including an empty or absent one, leads back to the map.
    if (back_ != QStringLiteral("bank")) back_ = QStringLiteral("city_map");
    const QString back = back_;
    ScreenFrame frame =
        make_screen_frame(this, QStringLiteral("📈 Финансы"), [router, back] { router->go(back); }, 10);
    QVBoxLayout* list = frame.body.list;

    KitPanel* table = kit::panel(UiTheme::COL_PANEL_LIGHT, 12);
    table->setObjectName(QStringLiteral("FinanceTable"));
    table_ = new QGridLayout;
    table_->setHorizontalSpacing(UiTheme::px(10));
    table_->setVerticalSpacing(UiTheme::px(4));
    // The title column takes the spare width, which keeps the amounts together on the right.
    table_->setColumnStretch(0, 1);
    table->body()->addLayout(table_);
    list->addWidget(table);

    no_days_ = kit::muted(QStringLiteral("Графики появятся, когда закончится первый день."), 14);
    no_days_->setWordWrap(true);
    list->addWidget(no_days_);

    list->addWidget(heading(QStringLiteral("Деньги на конец дня")));
    money_chart_ = new KitChart(KitChart::Kind::LINE);
    money_chart_->setObjectName(QStringLiteral("MoneyChart"));
    money_chart_->setAccessibleName(QStringLiteral("Деньги на конец дня за последние 30 дней"));
    list->addWidget(money_chart_);

    list->addWidget(heading(QStringLiteral("Прибыль за день")));
    profit_chart_ = new KitChart(KitChart::Kind::BARS);
    profit_chart_->setObjectName(QStringLiteral("ProfitChart"));
    profit_chart_->setAccessibleName(QStringLiteral("Прибыль за день за последние 30 дней"));
    list->addWidget(profit_chart_);

    KitPanel* day_panel = kit::panel(UiTheme::COL_PANEL_LIGHT, 12);
    day_panel->setObjectName(QStringLiteral("DayBreakdown"));
    breakdown_ = kit::label({}, CELL_FONT);
    breakdown_->setWordWrap(true);
    day_panel->body()->addWidget(breakdown_);
    list->addWidget(day_panel);

    // Both charts lead to the same handler, and show_day() selects in both, so a pick in one moves
    // the mark in the other.
    for (KitChart* chart : {money_chart_, profit_chart_})
        connect(chart, &KitChart::picked, this, [this](int index) { show_day(index); });

    fill_table();
    // Must come before the lookup below, which searches the days handed to the chart here.
    fill_charts();
    // The day picked before a rebuild, else the newest.
    const int kept_day = router->rebuilding() ? router->kept_state().value(QStringLiteral("day"), -1).toInt() : -1;
    const std::vector<int>& days = money_chart_->days();
    const auto found = std::find(days.begin(), days.end(), kept_day);
    // With days 5, 6, 7 a kept day 6 gives index 1, and a day no longer shown gives the newest,
    // index 2. With no days the result is -1, which show_day() treats as nothing picked.
    show_day(found != days.end() ? static_cast<int>(found - days.begin()) : static_cast<int>(days.size()) - 1);

    connect(&game, &GameState::books_changed, this, [this] { refresh_soon(); });
    connect(&game, &GameState::day_changed, this, [this] { refresh_soon(); });
    kit::animate_in(this);
}

void FinancesScreen::keep_state(QVariantMap& state) const {
    state.insert(QStringLiteral("back"), back_);
    const int index = money_chart_->selected();
    // The day's number is stored rather than its index, because the same index can mean another
    // day once the charts have moved on.
    if (index >= 0) state.insert(QStringLiteral("day"), money_chart_->days()[static_cast<std::size_t>(index)]);
}

void FinancesScreen::refresh_soon() {
    // A slot books every machine's sale: one refresh for all of them.
    if (refresh_pending_) return;
    refresh_pending_ = true;
    // A zero timer fires when control is back in the event loop, after the current burst of
    // signals. With the screen as its context it does not fire once the screen is gone.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change that arrives during the refresh can queue another
        // one.
        refresh_pending_ = false;
        fill_table();
        const auto& days = ctx_.services.game.finances.days;
        const std::vector<int>& shown = money_chart_->days();
        // The charts change only when the newest closed day does. The first test settles the case
        // where one side is empty, so back() is called only when both have entries. If the chart
        // ends on day 12 and the books on day 13, the charts are refilled and the newest day
        // replaces the player's pick; otherwise the pick stays.
        if (days.empty() != shown.empty() || (!days.empty() && days.back().day != shown.back())) {
            fill_charts();
            show_day(static_cast<int>(money_chart_->days().size()) - 1);
        }
    });
}

void FinancesScreen::fill_table() {
    clear_rows(table_);
    // Goes together with clearing the table: rows_ points at the labels of the old rows and must
    // not outlast them.
    rows_.clear();
    // The periods are worked out once, so all the rows of one filling agree with each other.
    const std::array<FinanceDay, COLUMNS> p = periods(ctx_.services.game.finances);
    int r = 0;

    const QString column_titles[COLUMNS] = {QStringLiteral("Сегодня"), QStringLiteral("Вчера"),
                                            QStringLiteral("7 дней"), QStringLiteral("30 дней")};
    for (int c = 0; c < COLUMNS; ++c)
        table_->addWidget(kit::muted(column_titles[c], 13), r, c + 1, Qt::AlignRight | Qt::AlignVCenter);
    ++r;

    // Adds one line at r, moves r on and records the cells under the title for cell_label(). The
    // total flag changes only the font; red depends on the sign of the amount.
    auto add_row = [&](const QString& title, const std::array<long long, COLUMNS>& amounts, bool total) {
        QLabel* name = kit::label(title, CELL_FONT);
        name->setWordWrap(true);
        if (total) name->setFont(UiTheme::font(CELL_FONT, true));
        table_->addWidget(name, r, 0);
        std::array<QLabel*, COLUMNS> cells{};
        for (int c = 0; c < COLUMNS; ++c) {
            const long long k = amounts[static_cast<std::size_t>(c)];
            QLabel* cell = kit::label(amount_text(k), CELL_FONT, k < 0 ? UiTheme::COL_BAD : UiTheme::COL_TEXT);
            if (total) cell->setFont(UiTheme::font(CELL_FONT, true));
            table_->addWidget(cell, r, c + 1, Qt::AlignRight | Qt::AlignVCenter);
            cells[static_cast<std::size_t>(c)] = cell;
        }
        rows_.emplace_back(title, cells);
        ++r;
    };
    auto section = [&](const QString& title) {
        // A section heading spans the title column and all the periods. It is not entered in
        // rows_, so row_titles() does not list it.
        table_->addWidget(kit::label(title, 15, UiTheme::COL_ACCENT), r++, 0, 1, COLUMNS + 1);
    };
    // Applies pick to each period by itself and returns one amount per column. The periods
    // overlap, so they are never added to one another.
    auto sum = [&](auto pick) {
        std::array<long long, COLUMNS> out{};
        for (int c = 0; c < COLUMNS; ++c) out[static_cast<std::size_t>(c)] = pick(p[static_cast<std::size_t>(c)]);
        return out;
    };
    // The rows of a kind that moved at all in 30 days; the month holds every shorter period.
    auto category_rows = [&](CategoryKind kind) {
        int shown = 0;
        for (const MoneyCategoryInfo& info : money_categories()) {
            if (info.kind != kind || p[MONTH][info.category] == 0) continue;
            add_row(category_title(info.category), sum([&](const FinanceDay& d) { return d[info.category]; }), false);
            ++shown;
        }
        return shown;
    };
    // Goes through the categories of the kind in the ledger, not through the rows on screen, so
    // the total does not depend on which rows were shown.
    auto kind_total = [&](CategoryKind kind) {
        return sum([kind](const FinanceDay& d) {
            long long total = 0;
            for (const MoneyCategoryInfo& info : money_categories())
                if (info.kind == kind) total += d[info.category];
            return total;
        });
    };

    section(QStringLiteral("Доходы"));
    category_rows(CategoryKind::INCOME);
    add_row(QStringLiteral("Всего доходов"), kind_total(CategoryKind::INCOME), true);
    section(QStringLiteral("Расходы"));
    category_rows(CategoryKind::EXPENSE);
    add_row(QStringLiteral("Всего расходов"), kind_total(CategoryKind::EXPENSE), true);
    add_row(QStringLiteral("Прибыль"), sum([](const FinanceDay& d) { return d.profit(); }), true);
    // The same condition as in category_rows(), tested beforehand so that the heading does not
    // appear with no rows under it. Income and expenses need no such test, as their total row is
    // always there.
    bool transfers = false;
    for (const MoneyCategoryInfo& info : money_categories())
        transfers = transfers || (info.kind == CategoryKind::TRANSFER && p[MONTH][info.category] != 0);
    if (transfers) {
        section(QStringLiteral("Банк и прочее"));
        category_rows(CategoryKind::TRANSFER);
    }
    add_row(QStringLiteral("Итого: деньги и выручка в автоматах"), sum([](const FinanceDay& d) { return d.total(); }),
            true);
}

void FinancesScreen::fill_charts() {
    const std::vector<FinanceDay>& books = ctx_.services.game.finances.days;
    const std::size_t n = std::min<std::size_t>(books.size(), CHART_DAYS);
    std::vector<int> days;
    std::vector<double> money, profit;
    // Takes the last n days, oldest first: with 45 closed days and a limit of 30, i runs from 15
    // to 44.
    for (std::size_t i = books.size() - n; i < books.size(); ++i) {
        days.push_back(books[i].day);
        money.push_back(to_roubles(books[i].money));
        profit.push_back(to_roubles(books[i].profit()));
    }
    // Read before days is moved into the second chart below, after which its content can no longer
    // be relied on.
    const bool any = !days.empty();
    money_chart_->set_days(days, std::move(money));
    profit_chart_->set_days(std::move(days), std::move(profit));
    no_days_->setVisible(!any);
    for (QWidget* w : {static_cast<QWidget*>(money_chart_), static_cast<QWidget*>(profit_chart_)}) w->setVisible(any);
    // The label's parent is the panel around it, so the whole frame disappears and not just the
    // text.
    breakdown_->parentWidget()->setVisible(any);
}

void FinancesScreen::show_day(int index) {
    // The index counts from the oldest day in the charts, not from the start of the books.
    // Selecting comes before the range check, so -1 is passed on to the charts as well.
    money_chart_->select(index);
    profit_chart_->select(index);
    const std::vector<FinanceDay>& books = ctx_.services.game.finances.days;
    const std::size_t n = std::min<std::size_t>(books.size(), CHART_DAYS);
    if (index < 0 || static_cast<std::size_t>(index) >= n) {
        breakdown_->clear();
        return;
    }
    // Turns the chart position into a place in the books, with the same n as in fill_charts(); the
    // two must stay alike. With 45 days and n = 30, index 29 is books[44], the newest.
    const FinanceDay& day = books[books.size() - n + static_cast<std::size_t>(index)];
    QStringList lines{QStringLiteral("День %1").arg(day.day)};
    // Categories at zero are left out, while the profit and the closing money are written even
    // when they are zero.
    for (const MoneyCategoryInfo& info : money_categories())
        if (day[info.category] != 0) lines << category_title(info.category) + QStringLiteral(": ") + amount_text(day[info.category]);
    lines << QStringLiteral("Прибыль: ") + amount_text(day.profit());
    lines << QStringLiteral("Деньги на конец дня: ") + amount_text(day.money);
    breakdown_->setText(lines.join(QLatin1Char('\n')));
}

QStringList FinancesScreen::row_titles() const {
    QStringList out;
    for (const auto& [title, cells] : rows_) out << title;
    return out;
}

QLabel* FinancesScreen::cell_label(const QString& row_title, Column column) const {
    // The first row with the title wins, and a category left out of the table gives nullptr. A
    // label returned here is good only until the next fill_table().
    for (const auto& [title, cells] : rows_)
        if (title == row_title) return cells[static_cast<std::size_t>(column)];
    return nullptr;
}

QString FinancesScreen::cell(const QString& row_title, Column column) const {
    QLabel* label = cell_label(row_title, column);
    // A row that is not shown reads as an empty string, which differs from a shown amount of zero.
    return label ? label->text() : QString();
}

}  // namespace bodro
