#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace bodro {

using Json = nlohmann::json;

// Readers for stored dictionaries, which are outside input: a missing key, a wrong type
// (a text where a number belongs, null, a list where an object belongs) yields the default.
namespace JsonRead {

// Limits on a stored text, far above what a real game writes (a few thousand values, five levels
// deep) and low enough that no file the game reads costs more than a few tens of megabytes.
inline constexpr int MAX_DEPTH = 32;
inline constexpr std::size_t MAX_ITEMS = 10000;     // in one list or object
inline constexpr std::size_t MAX_VALUES = 250000;   // in the whole text

// Parses a stored text; a discarded value (is_discarded) when it is no JSON or goes past a limit.
Json parse(const char* begin, const char* end);

double real(const Json& obj, const char* key, double fallback);
// A number truncated toward zero and clamped to the int range.
int whole(const Json& obj, const char* key, int fallback);
long long whole64(const Json& obj, const char* key, long long fallback);
bool flag(const Json& obj, const char* key, bool fallback);
std::string text(const Json& obj, const char* key, const std::string& fallback);
// The member when it exists and has the wanted kind, else a shared empty one.
const Json& object(const Json& obj, const char* key);
const Json& array(const Json& obj, const char* key);

}  // namespace JsonRead
}  // namespace bodro
