#include "core/vm_research.h"

#include <algorithm>

#include "core/catalog.h"

namespace bodro {

double VMResearch::progress() const {
    if (!data || data->hours <= 0.0) return is_done() ? 1.0 : 0.0;
    return std::clamp(progress_hours / data->hours, 0.0, 1.0);
}

bool VMResearch::advance(double hours_delta) {
    if (state != IN_PROGRESS) return false;
    // A node without a technology needs no hours: it finishes rather than blocking research forever.
    const double needed = data ? data->hours : 0.0;
    progress_hours = std::max(0.0, progress_hours + hours_delta);
    if (progress_hours >= needed) {
        progress_hours = needed;
        state = DONE;
        return true;
    }
    return false;
}

Json VMResearch::to_dict() const {
    return Json{
        {"id", data ? data->id : std::string()},
        {"state", state},
        {"progress_hours", progress_hours},
    };
}

std::shared_ptr<VMResearch> VMResearch::from_dict(const Json& dict) {
    using namespace JsonRead;
    // An id the tree lacks gives a node without a technology; the loader decides what to do with it.
    auto node = std::make_shared<VMResearch>(Catalog::tech_by_id(text(dict, "id", "")));
    const int stored_state = whole(dict, "state", LOCKED);
    node->state = stored_state >= LOCKED && stored_state <= DONE ? stored_state : LOCKED;
    double hours = std::max(0.0, real(dict, "progress_hours", 0.0));
    if (node->data) hours = std::min(hours, std::max(0.0, node->data->hours));
    node->progress_hours = hours;
    return node;
}

}  // namespace bodro
