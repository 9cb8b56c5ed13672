#pragma once
#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/catalog.h"
#include "core/rng.h"
#include "services/data_dir.h"
#include "services/services.h"

namespace bodro {

inline void PrintTo(Refusal refusal, std::ostream* out) { *out << "refusal " << static_cast<int>(refusal); }
inline void PrintTo(const ActionResult& result, std::ostream* out) {
    PrintTo(result.refusal, out);
    *out << ", needed " << result.needed;
}

}  // namespace bodro

namespace bodro::test {

// Counts emissions of one signal for as long as the counter lives.
struct SignalCount {
    int count = 0;
    QMetaObject::Connection connection;
    ~SignalCount() { QObject::disconnect(connection); }
};

// A fresh set of services on a throw-away data directory, with a new normal game and a fixed
// shared random sequence.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        set_data_dir(dir_.path());
        services_ = std::make_unique<Services>();
        shared_rng().seed(20240601);
        game().difficulty = 1;
        game().new_game();
    }

    GameState& game() { return services_->game; }
    EconomyManager& econ() { return services_->economy; }
    SaveManager& saver() { return services_->save; }
    VMMachine& m1() { return *game().machines.front(); }

    template <typename Func>
    std::unique_ptr<SignalCount> count(Func signal) {
        auto counter = std::make_unique<SignalCount>();
        SignalCount* raw = counter.get();
        counter->connection = QObject::connect(&game(), signal, &game(), [raw] { ++raw->count; });
        return counter;
    }

    // Appends a machine of the given type at an open point, as a purchase would.
    MachinePtr add_machine(const std::string& location_id, const std::string& type = "basic") {
        auto m = std::make_shared<VMMachine>(game().next_machine_id(), Catalog::machine_by_id(type), location_id);
        game().location(location_id)->unlocked = true;
        game().machines.push_back(m);
        return m;
    }

    // The first point other than the start point whose traffic equals the given one.
    std::string point_with_traffic(double traffic) const {
        for (const LocationData& loc : Catalog::locations()) {
            if (loc.id != Econ::START_LOCATION && loc.base_traffic == traffic) return loc.id;
        }
        return {};
    }

    void research_done(const std::string& id) {
        const ResearchPtr node = game().research_by_id(id);
        ASSERT_TRUE(node);
        node->state = VMResearch::DONE;
        econ().finish_research(*node);
    }

    void set_single_task(const std::string& type, int target) {
        DailyTask task;
        task.id = "t0";
        task.type = type;
        task.target = target;
        task.reward = 1000;
        task.coins = 5;
        game().daily_tasks = {task};
    }

    // The shared generator reseeded so that the next event roll draws no event; in a day end
    // the weather draw of a spring or summer day comes first.
    void seed_for_no_event(bool after_weather = true) {
        for (std::uint64_t seed = 1;; ++seed) {
            Rng probe(seed);
            if (after_weather) probe.next_u32();
            if (probe.random() > Econ::EVENT_CHANCE_PER_DAY) {
                shared_rng().seed(seed);
                return;
            }
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<Services> services_;
};

}  // namespace bodro::test
