#pragma once

#include "util/Money.h"

#include <QString>
#include <optional>

class Dialogs;

// A typed amount that must be above zero, as every money booking takes it:
// text that is no number keeps the conversion message, a negative or zero
// amount (pasted, or typed as "0") gets `refusal`. nullopt after a message.
std::optional<Money> typedPositiveAmount(Dialogs &dialogs, const QString &text, const QString &refusal);
