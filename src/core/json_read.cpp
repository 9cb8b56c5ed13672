#include "core/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace bodro::JsonRead {

namespace {

// Counts what the text holds without building it, and stops at the first limit passed: a deep
// or long text would otherwise cost many times its size in memory before it could be refused.
class LimitCheck {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(number_integer_t) { return value(); }
    bool number_unsigned(number_unsigned_t) { return value(); }
    bool number_float(number_float_t, const string_t&) { return value(); }
    bool string(string_t&) { return value(); }
    bool binary(binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(); }
    bool key(string_t&) { return true; }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool value() {
        if (++values_ > MAX_VALUES) return false;
        return open_items_.empty() || ++open_items_.back() <= MAX_ITEMS;
    }
    bool open() {
        if (!value() || open_items_.size() >= static_cast<std::size_t>(MAX_DEPTH)) return false;
        open_items_.push_back(0);
        return true;
    }
    bool close() {
        open_items_.pop_back();
        return true;
    }

    std::size_t values_ = 0;
    std::vector<std::size_t> open_items_;  // the items of each open list or object so far
};

// The member under key, or nullptr when obj is not an object or lacks it.
const Json* member(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A stored number truncated toward zero and clamped into [lo, hi]; nullopt-like via ok flag.
template <typename Int>
bool read_whole(const Json& obj, const char* key, Int& out) {
    const Json* value = member(obj, key);
    if (value == nullptr || !value->is_number()) return false;
    constexpr Int lo = std::numeric_limits<Int>::min();
    constexpr Int hi = std::numeric_limits<Int>::max();
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        out = u > static_cast<std::uint64_t>(hi) ? hi : static_cast<Int>(u);
        return true;
    }
    if (value->is_number_integer()) {
        const auto i = value->get<std::int64_t>();
        out = i < static_cast<std::int64_t>(lo) ? lo : i > static_cast<std::int64_t>(hi) ? hi : static_cast<Int>(i);
        return true;
    }
    const double d = value->get<double>();
    if (!std::isfinite(d)) return false;
    const double t = std::trunc(d);
    // Compared as doubles: hi of a 64-bit type rounds up to 2^63, so >= catches the overflow.
    if (t <= static_cast<double>(lo)) out = lo;
    else if (t >= static_cast<double>(hi)) out = hi;
    else out = static_cast<Int>(t);
    return true;
}

}  // namespace

Json parse(const char* begin, const char* end) {
    LimitCheck check;
    if (!Json::sax_parse(begin, end, &check)) return Json(Json::value_t::discarded);
    return Json::parse(begin, end, nullptr, false);
}

double real(const Json& obj, const char* key, double fallback) {
    const Json* value = member(obj, key);
    if (value == nullptr || !value->is_number()) return fallback;
    const double d = value->get<double>();
    return std::isfinite(d) ? d : fallback;
}

int whole(const Json& obj, const char* key, int fallback) {
    int out = fallback;
    return read_whole(obj, key, out) ? out : fallback;
}

long long whole64(const Json& obj, const char* key, long long fallback) {
    long long out = fallback;
    return read_whole(obj, key, out) ? out : fallback;
}

bool flag(const Json& obj, const char* key, bool fallback) {
    const Json* value = member(obj, key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

std::string text(const Json& obj, const char* key, const std::string& fallback) {
    const Json* value = member(obj, key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

const Json& object(const Json& obj, const char* key) {
    static const Json empty_object = Json::object();
    const Json* value = member(obj, key);
    return value != nullptr && value->is_object() ? *value : empty_object;
}

const Json& array(const Json& obj, const char* key) {
    static const Json empty_array = Json::array();
    const Json* value = member(obj, key);
    return value != nullptr && value->is_array() ? *value : empty_array;
}

}  // namespace bodro::JsonRead
