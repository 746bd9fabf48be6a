/*
 * Keeps an amount field's text in a form its rule can read. The validator runs AmountEdit::cleaned
 * on every edit or paste. It replaces the text with the cleaned form, or refuses the whole change
 * when cleaned gives nullopt. The rule is read from the edit at each validation, so setRule takes
 * effect on the next keystroke without a new validator.
 */
#include "widgets/AmountEdit.h"

#include <QRegularExpression>
#include <QValidator>

#include <algorithm>

namespace {

// Long enough for the largest amount with four decimals and a sign.
constexpr int kMaxLength = 24;

class AmountValidator : public QValidator
{
public:
    AmountValidator(const AmountEdit *edit) : QValidator(const_cast<AmountEdit *>(edit)), m_edit(edit) {}

    // The cleaned text is final, so Intermediate is never returned: an edit is either taken as
    // cleaned or refused.
    State validate(QString &input, int &pos) const override
    {
        const std::optional<QString> clean = AmountEdit::cleaned(input, m_edit->rule());
        if (!clean)
            return Invalid;
        if (*clean != input) {
            // The cursor keeps its place among the characters that stayed.
            pos = int(std::min(keptLength(input.left(pos)), clean->size()));
            input = *clean;
        }
        return Acceptable;
    }

private:
    // How many characters of a prefix survive the cleaning: only blanks,
    // currency signs and separators go.
    static qsizetype keptLength(const QString &prefix)
    {
        qsizetype n = 0;
        for (const QChar c : prefix)
            if (!c.isSpace() && c != QLatin1Char(',') && c != u'，' && c != u'￥' && c != u'¥' && c != u'$')
                ++n;
        return n;
    }

    const AmountEdit *m_edit;
};

}

AmountEdit::AmountEdit(QWidget *parent) : AmountEdit(Money::TypedRule::amount(), parent) {}

AmountEdit::AmountEdit(const Money::TypedRule &rule, QWidget *parent) : QLineEdit(parent), m_rule(rule)
{
    setMaxLength(kMaxLength);
    setValidator(new AmountValidator(this));
}

void AmountEdit::setRule(const Money::TypedRule &rule)
{
    m_rule = rule;
}

// Example with two decimals: "￥1，234.5" becomes "1,234.5", passes the grouping check and returns
// "1234.5". "1,5" fails the grouping check and "12.345" has three decimals, so both give nullopt.
std::optional<QString> AmountEdit::cleaned(const QString &text, const Money::TypedRule &rule)
{
    QString t;
    t.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'０' && u <= u'９')
            t.append(QChar(u'0' + (u - u'０')));
        else if (u == u'．')
            t.append(QLatin1Char('.'));
        else if (u == u'＋')
            t.append(QLatin1Char('+'));
        else if (u == u'－')
            t.append(QLatin1Char('-'));
        else if (u == u'，')
            t.append(QLatin1Char(','));
        else if (!c.isSpace() && u != u'￥' && u != u'¥' && u != u'$')
            t.append(c);
    }
    if (t.contains(QLatin1Char(','))) {
        // Only thousands separators in their places may go.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        if (!grouped.match(t).hasMatch())
            return std::nullopt;
        t.remove(QLatin1Char(','));
    }
    qsizetype at = 0;
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))) {
        if (!rule.sign)
            return std::nullopt;
        at = 1;
    }
    qsizetype point = -1;
    for (qsizetype i = at; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // With decimals 0 a point is not taken here and fails the digit test below, so "12.5" is
        // refused; a second point is refused the same way.
        if (c == QLatin1Char('.') && point < 0 && rule.decimals > 0)
            point = i;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    if (point >= 0 && t.size() - point - 1 > rule.decimals)
        return std::nullopt;
    return t;
}
