/*
 * Maps the refusal code of an action's result to a fixed Russian phrase. Two cases depend on more
 * than the code: a lack of money can quote the sum needed, and having nothing to do can use the
 * caller's wording.
 */
#include "ui/kit/refusal_text.h"

namespace bodro {

QString refusal_text(const ActionResult& result, const QString& nothing_to_do) {
    switch (result.refusal) {
        case Refusal::NONE: return {};
        case Refusal::UNKNOWN: return QStringLiteral("Не найдено");
        case Refusal::TAKEN: return QStringLiteral("Точка уже занята");
        case Refusal::NOT_OWNED: return QStringLiteral("Это не ваша точка");
        case Refusal::NO_MONEY:
            // The sum is quoted only when positive, without decimals or grouping: 1500 reads
            // "нужно 1500 ₽".
            return result.needed > 0.0 ? QString::asprintf("Не хватает денег (нужно %.0f ₽)", result.needed)
                                       : QStringLiteral("Не хватает денег");
        case Refusal::NO_COINS: return QStringLiteral("Не хватает монет");
        case Refusal::BUSY: return QStringLiteral("Автомат уже занят работой");
        case Refusal::NOTHING_TO_DO: return nothing_to_do.isEmpty() ? QStringLiteral("Нечего делать") : nothing_to_do;
        case Refusal::LOCKED: return QStringLiteral("Сначала изучите нужные технологии");
        case Refusal::NOT_AVAILABLE: return QStringLiteral("Уже изучается или изучено");
        case Refusal::BAD_AMOUNT: return QStringLiteral("Неверная сумма");
    }
    // Reached only by a value outside the cases; having no default lets a compiler warn about an
    // unhandled enumerator.
    return {};
}

}  // namespace bodro
