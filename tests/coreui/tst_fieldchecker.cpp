/*
 * Tests how a checker attached to a QLineEdit filters typed keys and checks a field when it is
 * left, for date, time, latitude and longitude fields. Most tests build a Window, wait until it is
 * active with the focus in the plain field, and then type keys or move the focus. They then
 * compare four things: the field text, the text of the shared message label, whether the field
 * shows the error background, and where the focus is. A pending-error flag in the chart state
 * (m1().windows.ErrFlg) is shared by all checkers, so init() resets that state before every test
 * and every data row. A few tests call the checker directly: its key codes, its message when no
 * label is given, and its options.
 */
#include "core/ChartState.h"
#include "core/ui/FieldChecker.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

// The background a refused field is expected to get. inError compares the field's Base colour with
// this one exactly, so any other tint counts as no error.
static const QColor kErrColor(0xFF, 0xCC, 0xCC);

// A window with the message label `err`, one field of each kind and a plain
// field to tab to.
struct Window {
    // Owns the layout and, through it, every label and field below: they are created without a
    // parent and take widget as parent when added to the layout, so they are deleted together with
    // widget.
    QWidget widget;
    // The one message label shared by all five checkers, so a message from any field shows here
    // and a later check can overwrite it.
    QLabel* err = new QLabel;
    QLineEdit* date = new QLineEdit;
    // A second date field, next after date, so a Tab from date has a checked field to land on
    // (tabLeaves, noFocusPingPong).
    QLineEdit* date2 = new QLineEdit;
    QLineEdit* time = new QLineEdit;
    QLineEdit* lat = new QLineEdit;
    QLineEdit* lon = new QLineEdit;
    // Has no checker attached. It takes the focus when a test leaves a checked field by a click.
    QLineEdit* other = new QLineEdit;

    Window()
    {
        // Passing &widget installs the layout on widget. The order of addWidget calls below is the
        // order on screen.
        auto* layout = new QVBoxLayout(&widget);
        // The plain field first: it takes the focus when the window opens.
        for (QWidget* w : {static_cast<QWidget*>(other), static_cast<QWidget*>(err), static_cast<QWidget*>(date),
                 static_cast<QWidget*>(date2), static_cast<QWidget*>(time), static_cast<QWidget*>(lat),
                 static_cast<QWidget*>(lon)})
            layout->addWidget(w);
        // All five fields get only a kind and the shared label, with no options; the options test
        // attaches three more fields to the same window.
        FieldChecker::attach(date, FieldChecker::Kind::Date, err);
        FieldChecker::attach(date2, FieldChecker::Kind::Date, err);
        FieldChecker::attach(time, FieldChecker::Kind::Time, err);
        FieldChecker::attach(lat, FieldChecker::Kind::Latitude, err);
        FieldChecker::attach(lon, FieldChecker::Kind::Longitude, err);
    }

    // Maps the kind column of the data rows to a field. Any text other than date, time or lat,
    // "lon" included, gives the longitude field, and date2 is never returned.
    QLineEdit* field(const QString& kind) const
    {
        if (kind == QLatin1String("date"))
            return date;
        if (kind == QLatin1String("time"))
            return time;
        if (kind == QLatin1String("lat"))
            return lat;
        return lon;
    }

    // Returns false when the window does not become active within QTest's default wait, or when
    // the focus is not in other. Each test wraps this in QVERIFY, so it stops before any key is
    // sent.
    bool show()
    {
        widget.show();
        widget.activateWindow();
        if (!QTest::qWaitForWindowActive(&widget))
            return false;
        // Start outside the checked fields: an empty date field left by the
        // focus moving on is a wrong date.
        return other->hasFocus();
    }
};

// Reads the field's current Base colour, so a checker that clears the error by restoring its
// palette reads as false.
static bool inError(const QLineEdit* field)
{
    return field->palette().color(QPalette::Base) == kErrColor;
}

// Typing keys: "\b" is Backspace, "\t" Tab.
static void type(QLineEdit* field, const QString& keys)
{
    // The focus is set first so that the key events from keyClicks reach the field through its
    // checker, as typing would. Each character of keys is sent as one key press and release.
    field->setFocus();
    QTest::keyClicks(field, keys);
}

class TestFieldChecker : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so an error flag or value left by
    // one row cannot change the next row.
    void init()
    {
        resetChartState();
        // Uses a fixed date rather than today's, so that every run starts from the same values.
        applyStartupValues(m1(), QDate(2026, 1, 1));
    }

    void typing_data()
    {
        // In each row, kind picks the field and keys are typed into it while it is empty. text,
        // label and error are the expected field text, message label and error background
        // afterwards.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("error");
        // Read from FieldMessages rather than written out, so the rows follow whatever wording
        // that message has.
        const QString range = FieldMessages::range();
        // A single day digit followed by a point is padded to two digits: "1." gives "01.".
        QTest::newRow("date 1 then point") << "date"
                                           << "1."
                                           << "01."
                                           << "" << false;
        // With eight digits and no points, the points are inserted after the day and the month:
        // "01051985" becomes "01.05.1985".
        QTest::newRow("date eight digits") << "date"
                                           << "01051985"
                                           << "01.05.1985"
                                           << "" << false;
        // Typed points are accepted where a separator belongs, and each one-digit part is padded
        // as it is closed: "1.5.1985" becomes "01.05.1985".
        QTest::newRow("date with points") << "date"
                                          << "1.5.1985"
                                          << "01.05.1985"
                                          << "" << false;
        QTest::newRow("date 01 then point") << "date"
                                            << "01."
                                            << "01."
                                            << "" << false;
        // Typed separators that are already in place are not doubled.
        QTest::newRow("date typed with its points") << "date"
                                                    << "12.05.1950"
                                                    << "12.05.1950"
                                                    << "" << false;
        QTest::newRow("time typed with its colons") << "time"
                                                    << "14:30:00"
                                                    << "14:30:00"
                                                    << "" << false;
        // Day 35 is out of range. The point is still placed after "35", the "1" is refused, and
        // the range message and error background appear.
        QTest::newRow("date day 35") << "date"
                                     << "351"
                                     << "35." << range << true;
        // Only the key that met the range error is refused. The next digit "2" is taken, so the
        // text reads "35.2" while the message and background stay.
        QTest::newRow("date day 35, key after refusal passes") << "date"
                                                               << "3512"
                                                               << "35.2" << range << true;
        // In a date field, Backspace still works after a range error: it removes the point after
        // "35", while the message and error background stay.
        QTest::newRow("date day 35, backspace passes") << "date"
                                                       << "35\b"
                                                       << "35" << range << true;
        // "0105" gives "01.05.", and four Backspaces leave "01". A separator removed by Backspace
        // is not put back while deleting.
        QTest::newRow("date backspace keeps separators away") << "date"
                                                              << "0105\b\b\b\b"
                                                              << "01"
                                                              << "" << false;
        // A letter in a date is dropped without a message, and typing continues as if it had not
        // been pressed.
        QTest::newRow("date letter refused") << "date"
                                             << "0a1"
                                             << "01."
                                             << "" << false;
        QTest::newRow("time six digits") << "time"
                                         << "093000"
                                         << "09:30:00"
                                         << "" << false;
        // Hour 25 is refused at its next digit, as day 35 is in a date.
        QTest::newRow("time hour 25") << "time"
                                      << "251"
                                      << "25:" << range << true;
        // Unlike the date row above, a time field refuses Backspace after a range error, so "25:"
        // stays.
        QTest::newRow("time hour 25, backspace refused") << "time"
                                                         << "25\b"
                                                         << "25:" << range << true;
        // Latitude is degrees, minutes and seconds separated by points, then a space and the
        // letter, which can be typed directly after the digits.
        QTest::newRow("lat with letter") << "lat"
                                         << "480325N"
                                         << "48.03.25 N"
                                         << "" << false;
        QTest::newRow("lat typed with its points") << "lat"
                                                   << "48.03.25N"
                                                   << "48.03.25 N"
                                                   << "" << false;
        // The letter is upper-cased as it is typed.
        QTest::newRow("lat lower-case s") << "lat"
                                          << "480325s"
                                          << "48.03.25 S"
                                          << "" << false;
        // A letter other than N or S at the letter position is refused with its own message. The
        // space before the letter is already there.
        QTest::newRow("lat x at letter position") << "lat"
                                                  << "480325x"
                                                  << "48.03.25 " << FieldMessages::letterTyping() << true;
        // 89 degrees is accepted, and the text goes on to minutes.
        QTest::newRow("lat polar 89") << "lat"
                                      << "8959"
                                      << "89.59."
                                      << "" << false;
        // 91 degrees is refused at the next digit, with the range message.
        QTest::newRow("lat 91 refused") << "lat"
                                        << "911"
                                        << "91." << range << true;
        QTest::newRow("lat backspace keeps separators away") << "lat"
                                                             << "4803\b\b\b\b"
                                                             << "48"
                                                             << "" << false;
        // Longitude degrees have three digits ("013"), and a lower-case "o" is accepted and
        // upper-cased.
        QTest::newRow("long with letter") << "lon"
                                          << "0132438o"
                                          << "013.24.38 O"
                                          << "" << false;
        // "E" is refused at the longitude letter position, while "O" in the row above is taken.
        QTest::newRow("long E refused") << "lon"
                                        << "0132438E"
                                        << "013.24.38 " << FieldMessages::letterTyping() << true;
        // 180 degrees of longitude is out of range and is refused at the next digit.
        QTest::newRow("long 180 refused") << "lon"
                                          << "1801"
                                          << "180." << range << true;
    }
    // Sends only the row's keys, none of them a Tab, so the focus must stay in the field whether
    // or not a key was refused.
    void typing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(bool, error);
        Window w;
        QVERIFY(w.show());
        QLineEdit* field = w.field(kind);
        // Starts from an empty field: the Window is new for each row.
        type(field, keys);
        QCOMPARE(field->text(), text);
        QCOMPARE(w.err->text(), label);
        QCOMPARE(inError(field), error);
        QVERIFY(field->hasFocus());
    }

    // Leaving by a click elsewhere: the text is completed and checked; a wrong
    // value keeps the focus.
    void leaving_data()
    {
        // text is set by the program before leaving, and result is the expected text after the
        // focus moves away. keepsFocus tells whether the field takes the focus back.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("error");
        QTest::addColumn<bool>("keepsFocus");
        // Read from FieldMessages rather than written out, so the rows follow whatever wording
        // that message has.
        const QString range = FieldMessages::range();
        // The short text is completed to the full form, and even with no message the field keeps
        // the focus, unlike "date whole" below, whose text needs no change.
        QTest::newRow("date completed, short text") << "date"
                                                    << "1.5.1985"
                                                    << "01.05.1985"
                                                    << "" << false << true;
        // A date already in the full form leaves unchanged and lets the focus go.
        QTest::newRow("date whole") << "date"
                                    << "01.05.1985"
                                    << "01.05.1985"
                                    << "" << false << false;
        // Every part is in range, but 31 April does not exist, so the check on leaving shows
        // badDate and keeps the focus.
        QTest::newRow("date 31 April") << "date"
                                       << "31.04.2001"
                                       << "31.04.2001" << FieldMessages::badDate() << true << true;
        // 1900 is not a leap year in the Gregorian calendar, so 29 February is refused.
        QTest::newRow("date 29 Feb 1900") << "date"
                                          << "29.02.1900"
                                          << "29.02.1900" << FieldMessages::badDate() << true << true;
        // Year 0000 has its own message, separate from badDate.
        QTest::newRow("date year 0") << "date"
                                     << "01.05.0000"
                                     << "01.05.0000" << FieldMessages::noYearZero() << true << true;
        // A " jul" suffix after the date is kept as it is and accepted.
        QTest::newRow("date Julian mark kept") << "date"
                                               << "01.05.1500 jul"
                                               << "01.05.1500 jul"
                                               << "" << false << false;
        // Each part is padded to two digits, and missing seconds are filled with "00": "9:5"
        // becomes "09:05:00".
        QTest::newRow("time completed") << "time"
                                        << "9:5"
                                        << "09:05:00"
                                        << "" << false << false;
        // The time is completed first ("25:00:00") and then refused for its hour.
        QTest::newRow("time 25:00") << "time"
                                    << "25:00"
                                    << "25:00:00" << range << true << true;
        // A one-digit minute is padded on leaving: "3" becomes "03".
        QTest::newRow("lat completed") << "lat"
                                       << "48.3.25 N"
                                       << "48.03.25 N"
                                       << "" << false << false;
        // The expected completed text with no N or S goes with the letterLeaving message, and the
        // field keeps the focus.
        QTest::newRow("lat no letter") << "lat"
                                       << "48.3.2"
                                       << "48.03.02 2" << FieldMessages::letterLeaving() << true << true;
        // The stored form, with two spaces before the letter, is accepted and not reshaped.
        QTest::newRow("lat stored form") << "lat"
                                         << "48.03.25  N"
                                         << "48.03.25  N"
                                         << "" << false << false;
        // Longitude degrees are padded to three digits on leaving: "12" becomes "012".
        QTest::newRow("long completed") << "lon"
                                        << "12.14.16 O"
                                        << "012.14.16 O"
                                        << "" << false << false;
    }
    // The text is set by the program, so it reaches the leave check as it is, without being
    // reshaped by typing.
    void leaving()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(QString, label);
        QFETCH(bool, error);
        QFETCH(bool, keepsFocus);
        Window w;
        QVERIFY(w.show());
        QLineEdit* field = w.field(kind);
        field->setText(text);
        field->setFocus();
        // Guards the row: without the focus in the field, moving it to other would not be a leave.
        QVERIFY(field->hasFocus());
        // MouseFocusReason makes this count as a click elsewhere. A focus loss for a window change
        // is not a leave (windowChangeIsNoLeave).
        w.other->setFocus(Qt::MouseFocusReason);
        // Lets queued events run, such as the focus returning to a wrong field, before the checks
        // below.
        QTest::qWait(20);
        QCOMPARE(field->text(), result);
        QCOMPARE(w.err->text(), label);
        QCOMPARE(inError(field), error);
        QCOMPARE(field->hasFocus(), keepsFocus);
    }

    // Tab leaves a field only when the key filter lets it through: not while a
    // part is out of range.
    void tabLeaves()
    {
        // A Tab passes the key filter only while no part is out of range. After that the leave
        // check still decides.
        Window w;
        QVERIFY(w.show());
        w.date->setText(QStringLiteral("01.05.1985"));
        w.date2->setText(QStringLiteral("02.05.1985"));
        w.date->setFocus();
        // 01.05.1985 is whole and valid, so Tab moves the focus on to date2, the next field.
        QTest::keyClick(w.date, Qt::Key_Tab);
        QTest::qWait(20);
        QVERIFY(w.date2->hasFocus());

        // 25:00 has its hour out of range, so the key filter refuses the Tab: the focus stays, and
        // the range message and error background appear.
        w.time->setText(QStringLiteral("25:00"));
        w.time->setFocus();
        QTest::keyClick(w.time, Qt::Key_Tab);
        QTest::qWait(20);
        QVERIFY(w.time->hasFocus());
        QCOMPARE(w.err->text(), FieldMessages::range());
        QVERIFY(inError(w.time));
    }

    // Texts set by the program are not reshaped, and no length limit is set.
    void programTextUntouched()
    {
        // Texts the program sets skip the key filter, so neither a short text nor one with a
        // suffix is padded or given separators.
        Window w;
        QVERIFY(w.show());
        w.date->setText(QStringLiteral("12"));
        QCOMPARE(w.date->text(), QStringLiteral("12"));
        w.date->setText(QStringLiteral("01.01.1700 jul"));
        QCOMPARE(w.date->text(), QStringLiteral("01.01.1700 jul"));
        // The field has the default length limit and no input mask, so the checker alone decides
        // what may be typed.
        QCOMPARE(w.date->maxLength(), QLineEdit().maxLength());
        QVERIFY(w.date->inputMask().isEmpty());
    }

    // The pending-error flag is one for all fields: after a range error in the
    // date, the time field runs no range test until a part is found in range.
    void errorFlagShared()
    {
        // m1().windows.ErrFlg is shared by all checkers: an error in one field changes how the
        // next field checks its keys.
        Window w;
        QVERIFY(w.show());
        type(w.date, QStringLiteral("351"));
        QVERIFY(m1().windows.ErrFlg);
        // With the flag still set by the date, the time field takes "1" after hour 25 ("25:1"),
        // where a fresh field stops at "25:" (row "time hour 25").
        type(w.time, QStringLiteral("251"));
        QCOMPARE(w.time->text(), QStringLiteral("25:1"));
        // The flag is cleared by hand before the in-range typing.
        m1().windows.ErrFlg = false;
        w.time->clear();
        // "12" is an hour in range, so no error is raised and the flag stays clear.
        type(w.time, QStringLiteral("12"));
        QVERIFY(!m1().windows.ErrFlg);
    }

    // Two wrong fields: leaving the first sends the focus back to it once; the
    // second field, which loses the focus to that return, is not checked.
    void noFocusPingPong()
    {
        // 31.04.2001 and 29.02.2001 each have every part in range, so Tab passes the key filter,
        // and only the leave check finds them wrong.
        Window w;
        QVERIFY(w.show());
        w.date->setText(QStringLiteral("31.04.2001"));
        w.date2->setText(QStringLiteral("29.02.2001"));
        w.date->setFocus();
        int focusIns = 0;
        // Counts FocusIn events on both date fields. It returns false, so the fields still get
        // every event.
        struct Counter : QObject {
            int* count;
            explicit Counter(int* c)
                : count(c)
            {
            }
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::FocusIn)
                    ++*count;
                return false;
            }
        } counter(&focusIns);
        w.date->installEventFilter(&counter);
        w.date2->installEventFilter(&counter);

        // The Tab moves the focus to date2 (first FocusIn). The leave check on date fails and
        // sends the focus back (second FocusIn). date2 loses the focus to that return and is not
        // checked, so the focus does not bounce back and forth.
        QTest::keyClick(w.date, Qt::Key_Tab);
        // A longer wait than elsewhere, giving a second return of the focus time to show in the
        // count.
        QTest::qWait(50);
        QVERIFY(w.date->hasFocus());
        QCOMPARE(focusIns, 2); // date2 once, date once when the focus came back
        QCOMPARE(w.err->text(), FieldMessages::badDate());
        QVERIFY(inError(w.date));
        // 2001 is not a leap year, so date2 is wrong too, yet it shows no error background and
        // keeps its text.
        QVERIFY(!inError(w.date2));
        QCOMPARE(w.date2->text(), QStringLiteral("29.02.2001"));
    }

    // Another window coming to the front does not leave the field.
    void windowChangeIsNoLeave()
    {
        // A window change is told apart by the focus reason alone. The event is sent directly,
        // with no second window.
        Window w;
        QVERIFY(w.show());
        w.date->setText(QStringLiteral("1.5"));
        w.date->setFocus();
        // Qt::ActiveWindowFocusReason is the reason Qt gives when the focus goes to another
        // window.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(w.date, &out);
        // "1.5" would be completed by a real leave. Here it stays as typed, and no message
        // appears.
        QCOMPARE(w.date->text(), QStringLiteral("1.5"));
        QCOMPARE(w.err->text(), QString());
    }

    // Each option is tried on its own extra date field added to the same window, sharing its
    // message label.
    void options()
    {
        Window w;
        // These fields take widget as parent once added to its layout, so the Window deletes them.
        auto* until = new QLineEdit;
        auto* trDatum = new QLineEdit;
        auto* gebDatum = new QLineEdit;
        for (QLineEdit* f : {until, trDatum, gebDatum})
            w.widget.layout()->addWidget(f);
        // NoLostFocusCheck: the typed "1." is still padded to "01." while typing, but on Tab the
        // text is not completed and the focus leaves.
        FieldChecker::attach(until, FieldChecker::Kind::Date, w.err, FieldChecker::Option::NoLostFocusCheck);
        // SkipEmptyOnLeave: leaving this field empty shows no message and no error background,
        // while an empty plain date field counts as a wrong date.
        FieldChecker::attach(trDatum, FieldChecker::Kind::Date, w.err, FieldChecker::Option::SkipEmptyOnLeave);
        // WhiteOnKey: after a range error, the next key, here Backspace, clears the error
        // background.
        FieldChecker::attach(gebDatum, FieldChecker::Kind::Date, w.err, FieldChecker::Option::WhiteOnKey);
        // Shown after the attach calls, so the focus still starts in other.
        QVERIFY(w.show());

        type(until, QStringLiteral("1.5\t"));
        QCOMPARE(until->text(), QStringLiteral("01.5"));
        QVERIFY(!until->hasFocus());

        trDatum->setFocus();
        QTest::keyClick(trDatum, Qt::Key_Tab);
        QTest::qWait(20);
        QCOMPARE(w.err->text(), QString());
        QVERIFY(!inError(trDatum));

        type(gebDatum, QStringLiteral("351"));
        QVERIFY(inError(gebDatum));
        QTest::keyClick(gebDatum, Qt::Key_Backspace);
        QVERIFY(!inError(gebDatum));
    }

    // Escape is a window command: a dialog still closes from a checked field.
    void escapeReachesDialog()
    {
        // The checker leaves Escape to the window: QDialog rejects and hides when Escape reaches
        // it.
        QDialog dialog;
        auto* field = new QLineEdit(&dialog);
        // A checker can be attached with no message label.
        FieldChecker::attach(field, FieldChecker::Kind::Date, nullptr);
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        // The dialog's result shows it was closed by Escape, not accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void withoutLabel()
    {
        // The field is never shown. keyDown is called directly, with no key event.
        QLineEdit field;
        FieldChecker* checker = FieldChecker::attach(&field, FieldChecker::Kind::Time, nullptr);
        // of() finds the checker attached to a field, and it is the same object that attach()
        // returned.
        QCOMPARE(FieldChecker::of(&field), checker);
        field.setText(QStringLiteral("24:"));
        // Puts the cursor at the end of "24:", where the next digit is taken.
        field.setCursorPosition(3);
        // keyDown returns true for this key in this state.
        QVERIFY(checker->keyDown('1'));
        // With no label, the message can still be read from the checker itself.
        QCOMPARE(checker->message(), FieldMessages::range());
    }

    void keyCodes_data()
    {
        // Each row gives a Qt key, the event text, and the code keyCode() is expected to return.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << 8;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << 9;
        // Backtab, with no text, gives the same code as Tab.
        QTest::newRow("backtab") << int(Qt::Key_Backtab) << "" << 9;
        QTest::newRow("return") << int(Qt::Key_Return) << "\r" << 13;
        QTest::newRow("enter") << int(Qt::Key_Enter) << "\r" << 13;
        // The four arrow keys give 28 to 31, in the order left, right, up, down.
        QTest::newRow("left") << int(Qt::Key_Left) << "" << 28;
        QTest::newRow("right") << int(Qt::Key_Right) << "" << 29;
        QTest::newRow("up") << int(Qt::Key_Up) << "" << 30;
        QTest::newRow("down") << int(Qt::Key_Down) << "" << 31;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << 127;
        // Keys with text give the code of their character: "5" is 53, "." is 46 and "n" is 110.
        QTest::newRow("digit") << int(Qt::Key_5) << "5" << 53;
        QTest::newRow("point") << int(Qt::Key_Period) << "." << 46;
        QTest::newRow("letter") << int(Qt::Key_N) << "n" << 110;
        // Home is not in the table and gives 0.
        QTest::newRow("home") << int(Qt::Key_Home) << "" << 0;
    }
    void keyCodes()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, code);
        // Builds only the event, with no widget, so keyCode is tested apart from any field.
        const QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCOMPARE(FieldChecker::keyCode(&event), code);
    }
};

QTEST_MAIN(TestFieldChecker)
#include "tst_fieldchecker.moc"
