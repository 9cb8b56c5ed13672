/*
 * Keeps the money books in whole kopecks: booked amounts gather in today's record, close_day moves
 * that record into a bounded history, and last_days adds recent finished days to today. One
 * category table supplies the save keys and kinds that profit, to_dict and from_dict walk, so a
 * category is saved, loaded and judged from the same row. Loading goes through JsonRead, which
 * turns missing or mistyped fields into zero.
 */
#include "core/finance_ledger.h"

#include <algorithm>
#include <cmath>

namespace bodro {

namespace {
// Far beyond any day of play, and small enough that sums over every category of every stored day
// stay within a 64-bit count of kopecks, whatever a stored file says.
constexpr double MAX_STORED_ROUBLES = 1e13;

using enum MoneyCategory;
using enum CategoryKind;
// Rows must follow the enum's order, because category_info indexes by the enum value. A forgotten
// row would still compile as {SALES, "", INCOME}, and profit would then count sales twice.
constexpr std::array<MoneyCategoryInfo, MONEY_CATEGORY_COUNT> CATEGORIES = {{
    {SALES, "sales", INCOME},
    {TIME_AWAY, "time_away", INCOME},
    {POINT_SALES, "point_sales", INCOME},
    {REWARDS, "rewards", INCOME},
    {EVENT_GAINS, "event_gains", INCOME},
    {INTEREST_EARNED, "interest_earned", INCOME},
    {REFILLS, "refills", EXPENSE},
    {REPAIRS, "repairs", EXPENSE},
    {RENT, "rent", EXPENSE},
    {WAGES, "wages", EXPENSE},
    {TAX, "tax", EXPENSE},
    {INTEREST_PAID, "interest_paid", EXPENSE},
    {RESEARCH, "research", EXPENSE},
    {PURCHASES, "purchases", EXPENSE},
    {HIRING, "hiring", EXPENSE},
    {FINES, "fines", EXPENSE},
    {DEPOSIT, "deposit", TRANSFER},
    {LOAN, "loan", TRANSFER},
    {OTHER, "other", TRANSFER},
}};

// The clamp comes before the conversion, since llround has no defined result beyond 64 bits. At
// the limit one amount is 1e15 kopecks, so 60 days of 19 categories reach 1.14e18, below the
// maximum of about 9.2e18.
long long stored_kopecks(const Json& dict, const char* key) {
    return to_kopecks(std::clamp(JsonRead::real(dict, key, 0.0), -MAX_STORED_ROUBLES, MAX_STORED_ROUBLES));
}
}  // namespace

const std::array<MoneyCategoryInfo, MONEY_CATEGORY_COUNT>& money_categories() { return CATEGORIES; }

const MoneyCategoryInfo& category_info(MoneyCategory category) {
    return CATEGORIES[static_cast<std::size_t>(category)];
}

// Half a kopeck rounds away from zero, and NaN or infinity becomes 0. A finite amount must fit 64
// bits once multiplied by 100.
long long to_kopecks(double roubles) { return std::isfinite(roubles) ? std::llround(roubles * 100.0) : 0; }

long long FinanceDay::total() const {
    long long sum = 0;
    for (long long amount : amounts) sum += amount;
    return sum;
}

// Expenses are already negative, so adding is enough: sales 50000, rent -20000 and a loan of
// 100000 give a profit of 30000, while total gives 130000.
long long FinanceDay::profit() const {
    long long sum = 0;
    for (const MoneyCategoryInfo& info : CATEGORIES)
        if (info.kind != TRANSFER) sum += (*this)[info.category];
    return sum;
}

// Adds only the amounts; day and money keep the left side's values, so the result of last_days
// carries today's.
FinanceDay& FinanceDay::operator+=(const FinanceDay& other) {
    for (std::size_t i = 0; i < amounts.size(); ++i) amounts[i] += other.amounts[i];
    return *this;
}

Json FinanceDay::to_dict() const {
    Json out = Json::object();
    out["day"] = day;
    out["money"] = to_roubles(money);
    // Only what moved: most days touch a handful of categories.
    for (const MoneyCategoryInfo& info : CATEGORIES)
        if ((*this)[info.category] != 0) out[std::string(info.key)] = to_roubles((*this)[info.category]);
    return out;
}

FinanceDay FinanceDay::from_dict(const Json& dict) {
    FinanceDay out;
    out.day = JsonRead::whole(dict, "day", 0);
    out.money = stored_kopecks(dict, "money");
    // Keys that to_dict left out as zero read back as 0 here. The std::string copy provides the
    // terminating null that a string_view does not promise.
    for (const MoneyCategoryInfo& info : CATEGORIES) out[info.category] = stored_kopecks(dict, std::string(info.key).c_str());
    return out;
}

void FinanceLedger::close_day(int day, double money) {
    today.day = day;
    today.money = to_kopecks(money);
    days.push_back(today);
    // The size test also keeps end() - HISTORY_DAYS from pointing before begin().
    if (days.size() > HISTORY_DAYS) days.erase(days.begin(), days.end() - HISTORY_DAYS);
    // Without this reset the closed day's amounts would be counted again in the next one.
    today = FinanceDay{};
}

FinanceDay FinanceLedger::last_days(std::size_t count) const {
    FinanceDay sum = today;
    // Testing count first stops 0 - 1 from wrapping to a huge unsigned number, so 0 and 1 both
    // mean today alone. With count 7 and 3 stored days, finished is 3 and the loop starts at index
    // 0.
    const std::size_t finished = std::min(count > 0 ? count - 1 : 0, days.size());
    for (std::size_t i = days.size() - finished; i < days.size(); ++i) sum += days[i];
    return sum;
}

Json FinanceLedger::to_dict() const {
    Json list = Json::array();
    for (const FinanceDay& d : days) list.push_back(d.to_dict());
    return Json{{"today", today.to_dict()}, {"days", std::move(list)}};
}

FinanceLedger FinanceLedger::from_dict(const Json& dict) {
    FinanceLedger out;
    out.today = FinanceDay::from_dict(JsonRead::object(dict, "today"));
    for (const Json& item : JsonRead::array(dict, "days"))
        if (item.is_object()) out.days.push_back(FinanceDay::from_dict(item));
    // A stored list may be longer than the history, so the oldest entries are dropped here as in
    // close_day.
    if (out.days.size() > HISTORY_DAYS) out.days.erase(out.days.begin(), out.days.end() - HISTORY_DAYS);
    return out;
}

}  // namespace bodro
