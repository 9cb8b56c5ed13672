#pragma once
#include <map>
#include <string>
#include <vector>

namespace bodro {

// A random event in play: a copy of a table row. An empty id means no event.
struct EventRecord {
    std::string id;
    std::string title;
    std::string tone;  // "bad" or "good"; empty on the cancellation notice
    std::string desc;
    std::string effect;
    std::map<std::string, double> amounts;  // the row's magnitude: "fine", "days", "loss", "damage", "money"

    bool empty() const { return id.empty(); }
    // The magnitude under key, or fallback when the record lacks it.
    double amount(const std::string& key, double fallback) const;
    bool operator==(const EventRecord&) const = default;
};

namespace BPEvents {
// The nine events in table order.
const std::vector<EventRecord>& EVENTS();
// The row with this id, or nullptr.
const EventRecord* by_id(const std::string& id);
// A copy of one row chosen by a shared random whole number modulo 9.
EventRecord random_event();
// The notice sent when the player cancels the active event.
EventRecord cancellation_notice();
}  // namespace BPEvents

}  // namespace bodro
