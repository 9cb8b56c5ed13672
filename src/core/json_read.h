#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace bodro {

using Json = nlohmann::json;

// Readers for stored dictionaries, which are outside input: a missing key, a wrong type
// (a text where a number belongs, null, a list where an object belongs) yields the default.
namespace JsonRead {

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
