#pragma once
#include <QString>

#include "services/action_result.h"

namespace bodro {

// A refusal in the player's words, as a toast shows it; empty for an action that was done.
// `nothing_to_do`, when given, names what there was nothing of ("Вклад пуст").
QString refusal_text(const ActionResult& result, const QString& nothing_to_do = {});

}  // namespace bodro
