/*
 * Turns typed text into a positive Money. It warns through Dialogs and returns nullopt when the
 * text is empty or malformed, fails the amount rule, or is zero or below.
 */
#include "money/TypedAmount.h"

#include "util/Dialogs.h"

std::optional<Money> typedPositiveAmount(Dialogs &dialogs, const QString &text, const QString &refusal)
{
    const Money::Typed typed = Money::parseTyped(text, Money::TypedRule::amount(true));
    if (typed.status == Money::TypedStatus::Empty || typed.status == Money::TypedStatus::Malformed) {
        dialogs.warning(QStringLiteral("'%1' is not a valid floating point value").arg(text));
        return std::nullopt;
    }
    // Any other rule failure warns with the text the parse result builds from `refusal`.
    if (!typed.ok()) {
        dialogs.warning(typed.refusal(refusal));
        return std::nullopt;
    }
    // A negative amount would store rows whose sign contradicts their kind.
    if (typed.value <= Money()) {
        dialogs.warning(refusal);
        return std::nullopt;
    }
    return typed.value;
}
