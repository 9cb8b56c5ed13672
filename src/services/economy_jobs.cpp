/*
 * Runs refills and repairs as timed jobs stored in each machine's task. Starting one only checks
 * and sets the task; no money is taken until advance_jobs, called at the start of each slot, has
 * worked the remaining time down to zero and complete_job charges for it. A busy machine takes no
 * second job and sells nothing until its task is cleared.
 */
#include <algorithm>

#include "core/money.h"
#include "services/economy_manager.h"
#include "services/game_state.h"

namespace bodro {

namespace {

ActionResult can_take_job(const MachinePtr& m) {
    if (!m) return ActionResult::refused(Refusal::UNKNOWN);
    if (m->is_busy()) return ActionResult::refused(Refusal::BUSY);
    return ActionResult::done();
}

}  // namespace

ActionResult EconomyManager::start_refill(const std::string& machine_id) {
    const MachinePtr m = game_.machine_by_id(machine_id);
    if (const ActionResult free = can_take_job(m); !free) return free;
    // A full machine has nothing to fill; a job would only block a repair for a slot.
    if (m->refill_cost(daily_prices(), game_.restock_discount()) <= 0.0) return ActionResult::refused(Refusal::NOTHING_TO_DO);
    // One slot's worth of time, so a single step at the base speed of 1.0 finishes it.
    m->task = ServiceJob{Task::REFILL, Econ::SLOT_SECONDS};
    emit game_.machines_changed();
    return ActionResult::done();
}

ActionResult EconomyManager::start_repair(const std::string& machine_id) {
    const MachinePtr m = game_.machine_by_id(machine_id);
    if (const ActionResult free = can_take_job(m); !free) return free;
    m->task = ServiceJob{Task::REPAIR, repair_duration(*m)};
    emit game_.machines_changed();
    return ActionResult::done();
}

double EconomyManager::repair_duration(const VMMachine& machine) {
    // Wear 50 takes 5 seconds; wear 10 would take 1 and is raised to the minimum of 2.
    return std::clamp(machine.wear() / 100.0 * 10.0, 2.0, 10.0);
}

double EconomyManager::work_speed() const {
    double speed = 1.0;
    for (const EmployeePtr& e : game_.employees) {
        // Technicians add up: two with skill 3 at effectiveness 1.0 give 1.0 + 0.3 + 0.3 = 1.6.
        if (e->role_data && e->role_data->role == Role::TECHNICIAN) speed += 0.1 * e->skill * e->effectiveness();
    }
    return speed;
}

void EconomyManager::advance_jobs() {
    const double step = Econ::SLOT_SECONDS * work_speed();
    // A copy, because complete_job emits machines_changed and posts notices, and a listener that
    // altered the list would break the loop.
    const std::vector<MachinePtr> machines = game_.machines;
    for (const MachinePtr& m : machines) {
        if (!m->is_busy()) continue;
        m->task.remaining -= step;
        if (m->task.remaining <= 0.0) complete_job(*m);
    }
}

void EconomyManager::complete_job(VMMachine& machine) {
    // Priced now, at today's prices and condition; an unpaid job ends without effect, and says so.
    if (machine.task.type == Task::REFILL) {
        const PriceMap& prices = daily_prices();
        const double discount = game_.restock_discount();
        const double cost = machine.refill_cost(prices, discount);
        if (game_.spend_money(cost, MoneyCategory::REFILLS)) {
            machine.fill_stock(prices, discount);
            day_expense_ += cost;
        } else {
            game_.post_notice("job_failed", "Не хватает денег: пополнение не выполнено", machine.id);
        }
    } else if (machine.task.type == Task::REPAIR) {
        const double cost = round_whole(machine.repair_cost() * (1.0 - game_.repair_discount()));
        if (game_.spend_money(cost, MoneyCategory::REPAIRS)) {
            machine.repair();
            day_expense_ += cost;
            game_.update_tasks("repair", 1.0);
        } else {
            game_.post_notice("job_failed", "Не хватает денег: ремонт не выполнен", machine.id);
        }
    }
    // Cleared on failure too, or the machine would stay busy and the job would be tried again at
    // the next step; done before the signal so listeners see it free.
    machine.task = ServiceJob{};
    emit game_.machines_changed();
}

}  // namespace bodro
