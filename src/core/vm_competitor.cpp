/*
 * Saves and restores a rival chain. Loading fills each stored field through JsonRead with a
 * fallback, then takes the colour from the definition whose id matches.
 */
#include "core/vm_competitor.h"

#include <algorithm>

#include "core/econ.h"

namespace bodro {

Json VMCompetitor::to_dict() const {
    return Json{
        {"id", id},
        {"name", name},
        {"strategy", strategy},
        {"aggression", aggression},
        {"expansion", expansion},
        {"marketing", marketing},
        {"capital", capital},
        {"machines", machines},
        {"market_share", market_share},
    };
}

std::shared_ptr<VMCompetitor> VMCompetitor::from_dict(const Json& dict) {
    using namespace JsonRead;
    auto c = std::make_shared<VMCompetitor>();
    c->id = text(dict, "id", "");
    c->name = text(dict, "name", "");
    // From here on the fallbacks repeat the member defaults in the header, so the two should
    // change together.
    c->strategy = text(dict, "strategy", "expansion");
    c->aggression = real(dict, "aggression", 0.5);
    c->expansion = real(dict, "expansion", 0.5);
    c->marketing = real(dict, "marketing", 0.5);
    c->capital = real(dict, "capital", 500.0);
    // A negative count would give a negative strength and break the market shares.
    c->machines = std::max(0, whole(dict, "machines", 1));
    c->market_share = real(dict, "market_share", 0.0);
    c->color = Color{};
    // Needs the id read above. The default colour stays when nothing matches, and the last match
    // wins because the loop does not stop early.
    for (const auto& def : Econ::COMPETITORS_DEF())
        if (def.id == c->id) c->color = def.color;
    return c;
}

}  // namespace bodro
