/*
 * Holds the table of city events, finds them by id and draws one at random. The table is built
 * once and never changed; random_event and cancellation_notice return records the caller owns.
 */
#include "core/events.h"

#include "core/rng.h"

namespace bodro {

// A key that is present with the value 0 returns 0; the fallback serves only a missing key.
double EventRecord::amount(const std::string& key, double fallback) const {
    const auto it = amounts.find(key);
    return it == amounts.end() ? fallback : it->second;
}

namespace BPEvents {

namespace {
// The id fills both the first and the fifth field, so the two cannot differ within the table.
EventRecord row(const char* id, const char* title, const char* tone, const char* desc,
                std::map<std::string, double> amounts = {}) {
    return {id, title, tone, desc, id, std::move(amounts)};
}
}  // namespace

const std::vector<EventRecord>& EVENTS() {
    static const std::vector<EventRecord> table = {
        row("breakdown", "Поломка автомата", "bad", "Один из автоматов вышел из строя — нужен ремонт."),
        row("sanitary", "Проверка СЭС", "bad", "Санитарная проверка! Автоматы с низкой исправностью получат штраф.",
            {{"fine", 10000.0}}),
        row("festival", "Городской фестиваль", "good", "В городе фестиваль: спрос сегодня заметно выше."),
        row("coffee_surge", "Скачок цен на кофе", "bad", "Закупочная цена на кофе резко выросла на несколько дней.",
            {{"days", 3.0}}),
        row("theft", "Кража выручки", "bad", "Из автомата украли наличные! Потеря денег.", {{"loss", 5000.0}}),
        row("vandalism", "Вандализм", "bad", "Хулиганы повредили автомат: исправность упала.", {{"damage", 25.0}}),
        row("power_outage", "Отключение света", "bad", "В районе отключили электричество: автоматы износились.",
            {{"damage", 12.0}}),
        row("good_review", "Хорошие отзывы", "good", "Автомат похвалили в соцсетях: спрос вырос на день."),
        row("bonus", "Выгодный контракт", "good", "Разовый контракт принёс дополнительную прибыль.",
            {{"money", 20000.0}}),
    };
    return table;
}

// The pointer leads into the static table, so it stays valid for the run.
const EventRecord* by_id(const std::string& id) {
    for (const auto& e : EVENTS())
        if (e.id == id) return &e;
    return nullptr;
}

EventRecord random_event() {
    const auto& table = EVENTS();
    // The size is made signed before 1 is subtracted. With nine rows the bounds are 0 and 8, and a
    // new row is included without a change here.
    const auto index = shared_rng().randint(0, static_cast<long long>(table.size()) - 1);
    return table[static_cast<std::size_t>(index)];
}

// This id is not in EVENTS(), so by_id("cancelled") returns nullptr.
EventRecord cancellation_notice() {
    EventRecord notice;
    notice.id = "cancelled";
    notice.title = "Событие отменено";
    return notice;
}

}  // namespace BPEvents
}  // namespace bodro
