#include "core/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bodro::JsonRead {

namespace {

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
