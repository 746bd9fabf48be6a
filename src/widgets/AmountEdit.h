#pragma once

#include "util/Money.h"

#include <QLineEdit>

// The field for a typed amount, price or quantity. It takes ASCII digits, one
// decimal point while the rule allows decimals (and no more decimals than
// that) and a leading sign where the rule allows one. Pasted or typed text is
// cleaned of what cannot change its value (blanks, currency signs, thousands
// separators in their right places) and full-width digits become ASCII;
// anything else is refused as a whole rather than dropped, since "1,5" or
// "12.5" into a whole-number field would otherwise become another number.
// The size bound is not enforced here: Money::parseTyped with the same rule
// refuses an absurd number with a clear message when the value is taken.
//
//   auto *price = new AmountEdit(Money::TypedRule::amount(), this);
//   const Money::Typed typed = price->typedValue();
class AmountEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountEdit(QWidget *parent = nullptr);
    explicit AmountEdit(const Money::TypedRule &rule, QWidget *parent = nullptr);

    void setRule(const Money::TypedRule &rule);
    const Money::TypedRule &rule() const { return m_rule; }

    // The text read by the rule.
    Money::Typed typedValue() const { return Money::parseTyped(text(), m_rule); }

    // What the field makes of a typed or pasted text: the cleaned text, or
    // nullopt when it cannot take it. Shared with the validator.
    static std::optional<QString> cleaned(const QString &text, const Money::TypedRule &rule);

private:
    Money::TypedRule m_rule;
};
