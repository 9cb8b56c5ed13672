#pragma once
#include <ostream>

#include "core/vm_competitor.h"
#include "core/vm_employee.h"
#include "core/vm_machine.h"
#include "core/vm_research.h"

namespace bodro {

// A record shows in a failed comparison as what it writes, so the message names the field.
template <typename Record>
void print_record(const Record& r, std::ostream* out) { *out << r.to_dict().dump(); }
inline void PrintTo(const VMMachine& r, std::ostream* out) { print_record(r, out); }
inline void PrintTo(const VMEmployee& r, std::ostream* out) { print_record(r, out); }
inline void PrintTo(const VMResearch& r, std::ostream* out) { print_record(r, out); }
inline void PrintTo(const VMCompetitor& r, std::ostream* out) { print_record(r, out); }

// The records a list of shared records points to, for comparing whole lists.
template <typename Ptr>
auto records_of(const std::vector<Ptr>& list) {
    std::vector<typename Ptr::element_type> out;
    for (const Ptr& p : list) out.push_back(*p);
    return out;
}

}  // namespace bodro
