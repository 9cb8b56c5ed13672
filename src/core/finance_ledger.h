#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/json_read.h"

namespace bodro {

// Where a movement of money goes. Every change of the wallet (money and uncollected income) is
// booked to one of these, so that a day's categories add up to the day's change to the kopeck.
enum class MoneyCategory {
    SALES,
    TIME_AWAY,
    POINT_SALES,
    REWARDS,
    EVENT_GAINS,
    INTEREST_EARNED,
    REFILLS,
    REPAIRS,
    RENT,
    WAGES,
    TAX,
    INTEREST_PAID,
    RESEARCH,
    PURCHASES,
    HIRING,
    FINES,
    DEPOSIT,
    LOAN,
    OTHER,
};
inline constexpr std::size_t MONEY_CATEGORY_COUNT = static_cast<std::size_t>(MoneyCategory::OTHER) + 1;

// Income and expenses make the profit; the bank's transfers and anything else only move money.
enum class CategoryKind { INCOME, EXPENSE, TRANSFER };

struct MoneyCategoryInfo {
    MoneyCategory category;
    std::string_view key;  // the save file's name
    CategoryKind kind;
};
const std::array<MoneyCategoryInfo, MONEY_CATEGORY_COUNT>& money_categories();
const MoneyCategoryInfo& category_info(MoneyCategory category);

// Amounts are whole kopecks: sums of them are exact, so the identity above holds to the kopeck.
long long to_kopecks(double roubles);
inline double to_roubles(long long kopecks) { return static_cast<double>(kopecks) / 100.0; }

// One day's amounts by category, signed (income positive, expenses negative).
struct FinanceDay {
    int day = 0;
    long long money = 0;  // the money when the day closed
    std::array<long long, MONEY_CATEGORY_COUNT> amounts{};

    long long& operator[](MoneyCategory c) { return amounts[static_cast<std::size_t>(c)]; }
    long long operator[](MoneyCategory c) const { return amounts[static_cast<std::size_t>(c)]; }
    long long total() const;
    // Income minus expenses: what the transfers leave out.
    long long profit() const;
    FinanceDay& operator+=(const FinanceDay& other);

    Json to_dict() const;
    static FinanceDay from_dict(const Json& dict);
    bool operator==(const FinanceDay&) const = default;
};

// Today's running amounts and the finished days, oldest first.
struct FinanceLedger {
    static constexpr std::size_t HISTORY_DAYS = 60;

    FinanceDay today;
    std::vector<FinanceDay> days;

    void book(MoneyCategory category, long long kopecks) { today[category] += kopecks; }
    // Files today under the day number with the money it ended with, and starts a new day.
    void close_day(int day, double money);
    // The sum of today and the newest count - 1 finished days.
    FinanceDay last_days(std::size_t count) const;

    Json to_dict() const;
    static FinanceLedger from_dict(const Json& dict);
    bool operator==(const FinanceLedger&) const = default;
};

}  // namespace bodro
