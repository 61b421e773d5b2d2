/*
 * A QValidator that upper-cases input when asked, then refuses any edit longer than a character
 * limit.
 */
#include "settings/ui/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(int maxLength, bool upperCase, QObject* parent)
    : QValidator(parent)
    , m_maxLength(maxLength)
    , m_upperCase(upperCase)
{
}

void TypingLimit::apply(QLineEdit* field, int maxLength, bool upperCase)
{
    field->setValidator(new TypingLimit(maxLength, upperCase, field));
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (m_upperCase)
        input = input.toUpper();
    // Equal length passes: with limit 3, "abc" is Acceptable, "abcd" Invalid.
    return input.size() <= m_maxLength ? Acceptable : Invalid;
}
