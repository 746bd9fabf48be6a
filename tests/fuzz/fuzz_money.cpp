// What a user types into an amount or quantity field. The first byte picks
// the field's rule, the rest is the text. An accepted value keeps the rule
// and reads back the same from its own text.
#include "util/Money.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const bool sign = pick & 1;
    const int decimals = (pick >> 1) % 5;
    const Money::TypedRule rule = (pick & 0x80) ? Money::TypedRule::quantity(decimals, sign)
                                                : Money::TypedRule{sign, decimals, Money::MaxAmountUnits};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Money::Typed typed = Money::parseTyped(text, rule);
    typed.refusal(QStringLiteral("请输入数字。"));
    if (typed.ok()) {
        const std::int64_t units = typed.value.units();
        require(units <= rule.limitUnits && units >= -rule.limitUnits);
        require(sign || units >= 0);
        std::int64_t step = 1;
        for (int i = decimals; i < 4; ++i)
            step *= 10;
        require(units % step == 0);
        const Money::Typed again = Money::parseTyped(typed.value.toString(decimals), rule);
        require(again.ok() && again.value == typed.value);
        typed.value.toDisplay(true);
    }

    Money shown;
    if (Money::parse(text, &shown)) {
        Money again;
        require(Money::parse(shown.toString(4), &again) && again == shown);
        shown.toDisplay();
    }
    return 0;
}
