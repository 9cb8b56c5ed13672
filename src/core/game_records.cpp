/*
 * Turns the game's small records into JSON and back. Each from_dict reads the keys its to_dict
 * writes, so a key must change in both places, and JsonRead replaces a missing or mistyped member
 * with a default instead of failing.
 */
#include "core/game_records.h"

namespace bodro {

Json DailyTask::to_dict() const {
    return Json{
        {"id", id},         {"type", type},     {"title", title}, {"desc", desc},  {"target", target},
        {"progress", progress}, {"reward", reward}, {"coins", coins}, {"done", done},
    };
}

DailyTask DailyTask::from_dict(const Json& dict) {
    using namespace JsonRead;
    // The new task's own values serve as fallbacks, which keeps the defaults in the header alone:
    // without "target" the result is 1.
    DailyTask t;
    t.id = text(dict, "id", t.id);
    t.type = text(dict, "type", t.type);
    t.title = text(dict, "title", t.title);
    t.desc = text(dict, "desc", t.desc);
    t.target = whole(dict, "target", t.target);
    // Read as a real number, since whole would cut a progress of 2.75 to 2.
    t.progress = real(dict, "progress", t.progress);
    t.reward = whole(dict, "reward", t.reward);
    t.coins = whole(dict, "coins", t.coins);
    t.done = flag(dict, "done", t.done);
    return t;
}

Json PnlEntry::to_dict() const {
    return Json{{"day", day}, {"revenue", revenue}, {"expense", expense}, {"profit", profit}};
}

PnlEntry PnlEntry::from_dict(const Json& dict) {
    using namespace JsonRead;
    PnlEntry e;
    e.day = whole(dict, "day", 0);
    e.revenue = real(dict, "revenue", 0.0);
    e.expense = real(dict, "expense", 0.0);
    // Taken as stored, not recomputed from revenue and expense.
    e.profit = real(dict, "profit", 0.0);
    return e;
}

Json BankEntry::to_dict() const { return Json{{"day", day}, {"amount", amount}}; }

BankEntry BankEntry::from_dict(const Json& dict) {
    using namespace JsonRead;
    BankEntry e;
    e.day = whole(dict, "day", 0);
    e.amount = real(dict, "amount", 0.0);
    return e;
}

Json Notice::to_dict() const {
    return Json{{"day", day}, {"kind", kind}, {"text", text}, {"machine_id", machine_id}};
}

Notice Notice::from_dict(const Json& dict) {
    Notice n;
    // The readers are qualified here because the member named text would hide JsonRead::text
    // inside this class's scope.
    n.day = JsonRead::whole(dict, "day", 0);
    n.kind = JsonRead::text(dict, "kind", n.kind);
    n.text = JsonRead::text(dict, "text", n.text);
    n.machine_id = JsonRead::text(dict, "machine_id", n.machine_id);
    return n;
}

}  // namespace bodro
