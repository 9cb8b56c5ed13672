#include "core/static_records.h"

#include <charconv>
#include <cmath>

namespace bodro {

double TechData::value_fraction() const {
    // from_chars ignores the C locale (a Russian locale would expect a decimal comma).
    double parsed = 0.0;
    const char* begin = value.data();
    const char* end = begin + value.size();
    const auto [ptr, ec] = std::from_chars(begin, end, parsed);
    // Only a value that is wholly a finite number counts; a drink or machine id reads as 0.
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return 0.0;
    return parsed;
}

}  // namespace bodro
