#pragma once

namespace bodro {

// Why the economy refused one of the player's actions. A refused action has changed nothing.
enum class Refusal {
    NONE,           // done
    UNKNOWN,        // no record holds the id, or the catalogue lacks its type or role
    TAKEN,          // the point already has a machine
    NOT_OWNED,      // the point is not the player's
    NO_MONEY,       // the money is short of `needed`
    NO_COINS,       // the coins are short of `needed`
    BUSY,           // the machine is already on a job
    NOTHING_TO_DO,  // nothing to refill, repair, withdraw, repay or finish
    LOCKED,         // a technology whose prerequisites are not all done
    NOT_AVAILABLE,  // a technology under way or done already
    BAD_AMOUNT,     // an amount that is not a positive number
};

// The outcome of an action: true when it was carried out, else the reason, which the screens put
// into words.
struct ActionResult {
    Refusal refusal = Refusal::NONE;
    double needed = 0.0;  // the price the player could not pay

    static ActionResult done() { return {}; }
    static ActionResult refused(Refusal why, double needed = 0.0) { return {why, needed}; }
    bool ok() const { return refusal == Refusal::NONE; }
    explicit operator bool() const { return ok(); }
    bool operator==(const ActionResult&) const = default;
};

}  // namespace bodro
