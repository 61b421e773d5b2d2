#pragma once
// Puts the date, time or coordinate checks (core/FieldChecks) on a QLineEdit.
//
//   FieldChecker::attach(ui->GebDatum, FieldChecker::Kind::Date, ui->err);
//
// The checker filters the field's key presses (the key filter decides whether a
// key reaches the field), runs the text-change routine after every edit by the
// user and after its own rewrites, and runs the lost-focus check when the user
// leaves the field (Tab, a click elsewhere), not when another window comes to
// the front. A wrong value gets the error colour ErrColor, the message in the
// window's label and the focus back; the focus is given back once the leaving
// has finished, and a field that loses the focus because another field takes
// its own back is not checked, so two wrong fields cannot pass the focus to and
// fro. All checkers share the pending-error flag m1().windows.ErrFlg.
//
// Texts the program sets with setText() are not reshaped; nothing here sets a
// maxLength or an input mask.

#include "core/FieldChecks.h"

#include <QFlags>
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QLabel;
class QLineEdit;

class FieldChecker : public QObject {
    Q_OBJECT

public:
    enum class Kind { Date, Time, Latitude, Longitude };

    enum class Option {
        None = 0,
        NoLostFocusCheck = 1, // key filter and text-change routine only
        SkipEmptyOnLeave = 2, // leaving an empty field runs no check
        WhiteOnKey = 4, // every key press first makes the field white
    };
    Q_DECLARE_FLAGS(Options, Option)

    // Installs the checks on `field` (the checker becomes its child). `label` is
    // the window's message label; without one the texts are kept in message().
    static FieldChecker* attach(QLineEdit* field, Kind kind, QLabel* label, Options options = Option::None);
    // The checker installed on `field`, nullptr when there is none.
    static FieldChecker* of(const QLineEdit* field);

    QLineEdit* field() const { return m_field; }
    Kind kind() const { return m_kind; }
    QString message() const;

    // The three routines on the field as it stands now, for windows that run
    // them from their own handlers. keyDown returns true when the key is
    // consumed; `code` is a key code of FieldKey or a character code.
    bool keyDown(int code);
    void textChanged();
    void lostFocus();

    // The key code of a key event: Backspace 8, Tab 9, Return/Enter 13, arrows
    // 28..31, Delete 127, else the typed character's code, 0 for none.
    static int keyCode(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FieldChecker(QLineEdit* field, Kind kind, QLabel* label, Options options);

    FieldModel snapshot() const;
    void apply(const FieldModel& before, const FieldModel& after);
    void runTextChange();
    void returnFocus();

    QLineEdit* m_field;
    Kind m_kind;
    QPointer<QLabel> m_label;
    Options m_options;
    QString m_message;
    bool m_deleting = false; // the last key pressed was Backspace or Delete
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FieldChecker::Options)
