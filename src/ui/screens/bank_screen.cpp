/*
 * Shows the account, deposit and loan balances, the buttons that change them, and a history under
 * three tabs. The deposit and loan buttons call the economy and pass its answer to report(), which
 * toasts a refusal and then refreshes. A tab press and the end of a day lead to the same
 * refresh(), while a change of money updates only the three amounts. History rows are handed to
 * history_rows_ as functions that build them, so they carry their own copies of the data.
 */
#include "ui/screens/bank_screen.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/money.h"
#include "services/services.h"
#include "ui/app/router.h"
#include "ui/kit/kit_factory.h"
#include "ui/kit/kit_widgets.h"
#include "ui/kit/money_text.h"
#include "ui/kit/refusal_text.h"
#include "ui/kit/screen_parts.h"
#include "ui/kit/ui_theme.h"
#include "ui/screens/rows_in_slices.h"

namespace bodro {

namespace {

// The bank's own look; its cards stay dark in both palettes.
const QColor HEADER_FILL = QColor::fromRgbF(0.07f, 0.3f, 0.2f);
const QColor HEADER_TITLE = QColor::fromRgbF(0.84f, 1.0f, 0.9f);
const QColor ACCOUNT_FILL = QColor::fromRgbF(0.1f, 0.16f, 0.13f);
const QColor DEPOSIT_FILL = QColor::fromRgbF(0.08f, 0.24f, 0.15f);
const QColor LOAN_FILL = QColor::fromRgbF(0.26f, 0.12f, 0.1f);
// The light palette's gold is a dark tone meant for light backgrounds; on these cards the amounts
// keep the dark palette's.
const QColor CARD_AMOUNT = QColor(0xFF, 0x6B, 0x00);
constexpr int DATE_WIDTH = 110;

// Changes only the text colour; the rest of the label's palette is kept.
void set_text_colour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The newest HISTORY_ROWS entries of a history, oldest first.
template <typename T>
std::span<const T> newest(const std::vector<T>& list) {
    // A view into the game's own vector, valid only until that history changes. last() requires at
    // least that many entries, hence the size test. With a limit of 3, entries 1 to 5 would give
    // 3, 4, 5.
    const std::span<const T> all(list);
    return list.size() > BankScreen::HISTORY_ROWS ? all.last(BankScreen::HISTORY_ROWS) : all;
}

// The amount label starts empty and is returned through the reference, which the callers bind to
// money_, deposit_ or loan_; show_amounts() fills it later.
KitPanel* bank_card(const QColor& fill, const QString& title_text, QLabel*& amount) {
    KitPanel* card = kit::panel(fill, 14);
    card->body()->setSpacing(UiTheme::px(8));
    QLabel* title = kit::label(title_text, 16, HEADER_TITLE);
    title->setWordWrap(true);
    card->body()->addWidget(title);
    amount = kit::label({}, 28, CARD_AMOUNT);
    card->body()->addWidget(amount);
    return card;
}

// Ignoring the width hints and giving equal stretch makes the buttons equally wide whatever their
// texts. The returned layout has no parent, so the caller must add it to one.
QHBoxLayout* button_row(std::initializer_list<KitButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->setSpacing(UiTheme::px(8));
    for (KitButton* b : buttons) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(b, 1);
    }
    return row;
}

}  // namespace

const QString BankScreen::HINT_TEXT = QStringLiteral(
    "Банк: вклад приносит +0,1% в день, кредит стоит −0,2% в день. История операций — по трём вкладкам ниже.");

BankScreen::BankScreen(AppContext& ctx, QWidget* parent)
    : Screen(ctx, parent), game_(ctx.services.game), economy_(ctx.services.economy) {
    setObjectName(QStringLiteral("bank"));
    // Opened before anything below reads the game's balances and histories.
    open_game_screen(this, game_);

    QVBoxLayout* column = make_screen_column(this);

    Router* router = &ctx_.router;
    ScreenHeader header = make_header(QStringLiteral("🏦 БАНК «Бодрый»"), [router] { router->go("city_map"); });
    // Edits a copy of the header's style and sets it back, so that only the fill and the radius
    // change.
    BoxStyle box = header.panel->box();
    box.bg = HEADER_FILL;
    box.radius = 14;  // rounded like the bank's cards
    header.panel->set_box(box);
    set_text_colour(header.title, HEADER_TITLE);
    QLabel* licence = kit::label(QStringLiteral("лиц. № 0001"), 12, UiTheme::with_alpha(HEADER_TITLE, 0.7));
    header.row->addWidget(licence, 0, Qt::AlignVCenter | Qt::AlignRight);
    column->addWidget(header.panel);

    // The cards scroll with the history: at a large interface scale they alone are taller than
    // the window.
    ScrollBody body = make_scroll_body(6);
    body.area->setObjectName(QStringLiteral("BankHistory"));
    auto* cards = new QVBoxLayout;
    cards->setSpacing(UiTheme::px(10));
    cards->addWidget(build_account_card());
    cards->addWidget(build_deposit_card());
    cards->addWidget(build_loan_card());
    QLabel* heading = kit::label(QStringLiteral("📜 История операций"), 18);
    heading->setWordWrap(true);
    cards->addSpacing(UiTheme::px(4));
    cards->addWidget(heading);
    cards->addWidget(build_tabs());
    cards->addSpacing(UiTheme::px(4));
    body.list->addLayout(cards);
    // The rows have a layout of their own because fill_history() empties it on each refresh; the
    // cards and tabs beside it must survive that.
    history_ = new QVBoxLayout;
    history_->setSpacing(UiTheme::px(6));
    body.list->addLayout(history_);
    column->addWidget(body.area, 1);
    // Must exist before the first refresh(), since fill_history() uses it unconditionally. The
    // same holds for the amount labels made with the cards.
    history_rows_ = new RowsInSlices(this, history_);

    refresh();

    // The game runs on under the bank: the amounts follow every change of money, and a day end
    // (interest, the day's entry) brings the whole screen up to date.
    connect(&game_, &GameState::money_changed, this, &BankScreen::show_amounts);
    // Connected after the screen is complete, so no signal can reach half-built members.
    connect(&game_, &GameState::day_changed, this, &BankScreen::refresh);
    kit::hint(this, game_, "bank", HINT_TEXT);
    kit::animate_in(this);
}

QWidget* BankScreen::build_account_card() {
    KitPanel* card = bank_card(ACCOUNT_FILL, QStringLiteral("💵 Основной счёт"), money_);
    card->setObjectName(QStringLiteral("AccountCard"));
    KitButton* finances = kit::button(QStringLiteral("📈 Финансы: куда уходят деньги"));
    finances->setObjectName(QStringLiteral("FinancesButton"));
    Router* router = &ctx_.router;
    connect(finances, &QAbstractButton::clicked, this, [router] { router->go("finances"); });
    card->body()->addWidget(finances);
    return card;
}

QWidget* BankScreen::build_deposit_card() {
    KitPanel* card = bank_card(DEPOSIT_FILL, QStringLiteral("💳 Депозит · ставка 0.1% в день"), deposit_);
    card->setObjectName(QStringLiteral("DepositCard"));
    KitButton* plus10 = kit::button(QStringLiteral("+10 000"));
    KitButton* plus50 = kit::button(QStringLiteral("+50 000"));
    KitButton* plus100 = kit::button(QStringLiteral("+100 000"));
    KitButton* withdraw = kit::button(QStringLiteral("Снять вклад"));
    // The result goes straight to report(), so a refused deposit is toasted and an accepted one
    // shows in the amounts and the history.
    connect(plus10, &QAbstractButton::clicked, this, [this] { report(economy_.deposit(10000.0)); });
    connect(plus50, &QAbstractButton::clicked, this, [this] { report(economy_.deposit(50000.0)); });
    connect(plus100, &QAbstractButton::clicked, this, [this] { report(economy_.deposit(100000.0)); });
    // The second argument is the wording for a withdrawal that finds nothing to withdraw.
    connect(withdraw, &QAbstractButton::clicked, this,
            [this] { report(economy_.withdraw_deposit(), QStringLiteral("Вклад пуст")); });
    card->body()->addLayout(button_row({plus10, plus50, plus100}));
    card->body()->addWidget(withdraw);
    return card;
}

QWidget* BankScreen::build_loan_card() {
    KitPanel* card = bank_card(LOAN_FILL, QStringLiteral("📜 Кредит · ставка 0.2% в день"), loan_);
    card->setObjectName(QStringLiteral("LoanCard"));
    KitButton* take = kit::button(QStringLiteral("Взять 50 000"));
    KitButton* repay = kit::button(QStringLiteral("Погасить 10 000"));
    KitButton* repay_all = kit::button(QStringLiteral("Погасить всё"));
    // Shared by both repay buttons and captured by value, as the handlers outlive this function.
    const QString no_loan = QStringLiteral("Кредита нет");
    connect(take, &QAbstractButton::clicked, this, [this] { report(economy_.take_loan(LOAN_AMOUNT)); });
    connect(repay, &QAbstractButton::clicked, this, [this, no_loan] { report(economy_.repay_loan(REPAY_STEP), no_loan); });
    // The whole loan as it stands at the moment of the tap.
    connect(repay_all, &QAbstractButton::clicked, this,
            [this, no_loan] { report(economy_.repay_loan(game_.loan), no_loan); });
    card->body()->addLayout(button_row({take, repay}));
    card->body()->addWidget(repay_all);
    return card;
}

QWidget* BankScreen::build_tabs() {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("BankTabs"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(UiTheme::px(6));
    const QString names[] = {QStringLiteral("📊 Доходы/расходы"), QStringLiteral("💳 Депозит"),
                             QStringLiteral("📜 Кредит")};
    // The index is the tab's identity: 0 is income and expenses, 1 the deposit, 2 the loan.
    // fill_history() and style_tabs() rely on the same numbers, so reordering the names means
    // changing fill_history() too.
    for (int i = 0; i < 3; ++i) {
        KitButton* tab = kit::button_secondary(names[i]);
        // Each tab as wide as its text, the room left shared out: equal thirds would wrap the
        // longest name while the short ones have room to spare.
        tab->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // i is captured by value; by reference it would dangle once the loop has ended.
        connect(tab, &QAbstractButton::clicked, this, [this, i] {
            tab_ = i;
            refresh();
        });
        tabs_.append(tab);
        row->addWidget(tab);
    }
    return strip;
}

QString BankScreen::format_amount(double value) { return money_text(value); }

// Refreshes after a refusal as well as after a success; a success shows no toast of its own.
void BankScreen::report(const ActionResult& result, const QString& nothing_to_do) {
    if (!result) kit::toast(this, refusal_text(result, nothing_to_do), QStringLiteral("error"));
    refresh();
}

// Leaves the history alone, so frequent money changes don't rebuild the rows.
void BankScreen::show_amounts() {
    money_->setText(format_amount(game_.money));
    deposit_->setText(format_amount(game_.deposit));
    loan_->setText(format_amount(game_.loan));
}

void BankScreen::refresh() {
    show_amounts();
    fill_history();
    style_tabs();
}

void BankScreen::fill_history() {
    // Rows queued by the previous fill are dropped before the layout is cleared; otherwise they
    // could be added among the rows of the tab chosen now.
    history_rows_->drop();
    clear_rows(history_);
    // Deposit and loan histories share one entry type and one path. Any other tab value, including
    // 0, falls through to the profit history.
    if (tab_ == 1 || tab_ == 2) {
        const std::vector<BankEntry>& list = tab_ == 1 ? game_.deposit_history : game_.loan_history;
        if (list.empty()) {
            add_history_empty(QStringLiteral("Нет операций"));
            return;
        }
        for (const BankEntry& e : newest(list)) {
            // The sign picks the wording, and zero counts as incoming: -5000 reads "Снятие со
            // вклада" on the deposit tab and "Погашение кредита" on the loan tab.
            const bool in = e.amount >= 0.0;
            const QString op = tab_ == 1 ? (in ? QStringLiteral("Пополнение вклада") : QStringLiteral("Снятие со вклада"))
                                         : (in ? QStringLiteral("Выдан кредит") : QStringLiteral("Погашение кредита"));
            add_history_row(e.day, op, format_amount(e.amount));
        }
        return;
    }
    const std::vector<PnlEntry>& pnl = game_.pnl_history;
    if (pnl.empty()) {
        add_history_empty(QStringLiteral("Нет записей"));
        return;
    }
    // The operation column shows revenue and expense with signs written in here, as in "+900 /
    // −1200" before money formatting; the profit goes in the amount column.
    for (const PnlEntry& e : newest(pnl)) {
        // A day's gain in the good colour: in gold it differed from a loss's red by only 1.07:1.
        add_history_row(e.day, QStringLiteral("+%1 / %2%3").arg(format_amount(e.revenue), MINUS_SIGN, format_amount(e.expense)),
                        format_amount(e.profit), UiTheme::COL_GOOD);
    }
}

// The strings are taken by value and moved into the function, so building the row later doesn't
// depend on a history that may have changed by then.
void BankScreen::add_history_row(int day, QString operation, QString amount, std::optional<QColor> plain_colour) {
    history_rows_->add([day, operation = std::move(operation), amount = std::move(amount), plain_colour] {
        return history_row(day, operation, amount, plain_colour);
    });
}

QWidget* BankScreen::history_row(int day, const QString& operation, const QString& amount,
                                 std::optional<QColor> plain_colour) {
    // The given colour, or the accent if none is given, holds only for an amount without a sign. A
    // leading minus always turns it to the bad colour, so a day's loss is red even though the good
    // colour was passed in.
    QColor colour = plain_colour.value_or(UiTheme::COL_ACCENT);
    if (amount.startsWith(MINUS_SIGN)) colour = UiTheme::COL_BAD;
    else if (amount.startsWith(QLatin1Char('+'))) colour = UiTheme::COL_GOOD;
    QLabel* figure = kit::label(amount, 16, colour);
    figure->setObjectName(QStringLiteral("HistoryAmount"));
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ListRow row = make_row(operation, {}, figure);
    row.panel->setObjectName(QStringLiteral("HistoryRow"));
    row.title->setObjectName(QStringLiteral("HistoryOperation"));
    row.title->setFont(UiTheme::font(15));
    QLabel* date = kit::muted(QStringLiteral("День %1").arg(day), 14);
    date->setObjectName(QStringLiteral("HistoryDate"));
    // A fixed width lines the operations up in one column, whether the day has one digit or four.
    date->setFixedWidth(UiTheme::px(DATE_WIDTH));
    // Position 0 puts the date to the left of what make_row() has already laid out.
    row.row->insertWidget(0, date, 0, Qt::AlignVCenter);
    return row.panel;
}

// Goes straight into the layout and not through history_rows_; the next fill removes it with
// clear_rows() like any row.
void BankScreen::add_history_empty(const QString& text) {
    QLabel* empty = kit::muted(text, 15);
    empty->setObjectName(QStringLiteral("HistoryEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    history_->addWidget(empty);
}

// Sets the same colour for the normal, hover and pressed states, so the chosen tab stays
// recognisable under the pointer. Each tab is restyled every time, which also returns the
// previously chosen one to the plain text colour.
void BankScreen::style_tabs() {
    for (int i = 0; i < tabs_.size(); ++i) {
        ButtonLook look = tabs_[i]->look();
        const QColor colour = i == tab_ ? UiTheme::COL_ACCENT : UiTheme::COL_TEXT;
        look.text_normal = look.text_hover = look.text_pressed = colour;
        tabs_[i]->set_look(look);
    }
}

}  // namespace bodro
