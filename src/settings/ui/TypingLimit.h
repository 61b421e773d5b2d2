#pragma once
// Limits what the user types into a line edit to a number of characters,
// optionally turning it into upper case. Unlike maxLength, a text the program
// sets with setText() stays whole.

#include <QValidator>

class QLineEdit;

class TypingLimit : public QValidator {
    Q_OBJECT
public:
    TypingLimit(int maxLength, bool upperCase, QObject* parent = nullptr);

    // Puts a limit on `field` (the validator becomes the field's child).
    static void apply(QLineEdit* field, int maxLength, bool upperCase = false);

    State validate(QString& input, int& pos) const override;

private:
    int m_maxLength;
    bool m_upperCase;
};
