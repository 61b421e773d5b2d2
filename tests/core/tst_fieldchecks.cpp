/*
 * Table-driven Qt tests for the field-input checks in Module1. They cover key filtering, range
 * tests, year and part completion, separators added while typing, and validation on leaving date,
 * time and latitude/longitude fields. Each `_data` slot declares columns and rows. The matching
 * slot fetches the row and builds a FieldModel through model(), whose label is preset to kBefore.
 * It then calls one Module1 function with a local error flag and compares the return value, the
 * field and the flag. compareField holds the comparison shared by the key and leave tables.
 * checkDatum sends its messages through a MessageSink::Recorder that answers questions with the
 * row's answer.
 */
#include "core/FieldChecks.h"
#include "core/MessageSink.h"

#include <QTest>

// Looks in the tables: 0 = unchanged, 1 = white, 2 = error colour.
static int lookCode(FieldLook look)
{
    // Keep maps to 0 and Normal to 1; every other FieldLook value falls through to 2, so any
    // further enum value would also count as the error colour.
    return look == FieldLook::Keep ? 0 : look == FieldLook::Normal ? 1 : 2;
}

// A row that expects kBefore as label checks that the call never wrote the label. A row that
// expects "" checks that the call cleared it.
static const QString kBefore = QStringLiteral("vorher"); // label text before a call

class TestFieldChecks : public QObject {
    Q_OBJECT

private:
    // A negative cursor (the default) puts the cursor at the end of the text, so "01." gets cursor
    // 3. Explicit values such as 0, 9 or 99 let a test see whether the call moved it.
    static FieldModel model(const QString& text, int cursor = -1)
    {
        FieldModel f;
        f.text = text;
        f.cursor = cursor < 0 ? int(text.length()) : cursor;
        f.label = kBefore;
        return f;
    }

    // Columns shared by the key-filter tables.
    static void keyColumns()
    {
        // The order of these columns must match the order of the values in every newRow of
        // dateKeyDown_data and timeKeyDown_data.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("errIn");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("textOut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("errOut");
    }

    // These columns are the key columns without key and consumed, with focus added before errOut.
    // geoLostFocus_data declares its kind column first, so its rows start with the kind.
    static void leaveColumns()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("errIn");
        QTest::addColumn<QString>("textOut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("errOut");
    }

    // Compares the field and error flag after a call with the row's textOut,
    // label, look and errOut columns, and focus where the table has it.
    static void compareField(const FieldModel& f, bool errFlg, bool withFocus)
    {
        // QFETCH reads the current test's data row, so this helper only works when called from a
        // slot whose table has these columns.
        QFETCH(QString, textOut);
        QFETCH(QString, label);
        QFETCH(int, look);
        QFETCH(bool, errOut);
        QCOMPARE(f.text, textOut);
        QCOMPARE(f.label, label);
        QCOMPARE(lookCode(f.look), look);
        // Only the leave tables have a focus column. Fetching it from a key table would fail the
        // test, which is why the caller passes withFocus.
        if (withFocus) {
            QFETCH(bool, focus);
            QCOMPARE(f.wantsFocus, focus);
        }
        QCOMPARE(errFlg, errOut);
    }

private slots:
    void checkkey_data()
    {
        // code is the typed character and extra is the one separator the caller allows (46 '.' or
        // 58 ':'). The rows expect digits, minus, backspace, tab, return, the arrows 28 and 31,
        // 127, and the allowed extra to be accepted. Letters, blank, comma, 0 and a '.' that is
        // not the extra are expected to be refused.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("backspace") << 8 << 46 << true;
        QTest::newRow("letter A") << 65 << 46 << false;
        QTest::newRow("extra point") << 46 << 46 << true;
        QTest::newRow("point not extra") << 46 << 58 << false;
        QTest::newRow("minus") << 45 << 58 << true;
        QTest::newRow("no character") << 0 << 46 << false;
        QTest::newRow("digit 0") << 48 << 46 << true;
        QTest::newRow("digit 9") << 57 << 46 << true;
        QTest::newRow("tab") << 9 << 46 << true;
        QTest::newRow("return") << 13 << 46 << true;
        QTest::newRow("arrow left") << 28 << 46 << true;
        QTest::newRow("arrow down") << 31 << 46 << true;
        QTest::newRow("forward delete") << 127 << 46 << true;
        QTest::newRow("blank") << 32 << 46 << false;
        QTest::newRow("comma") << 44 << 46 << false;
    }
    void checkkey()
    {
        QFETCH(int, code);
        QFETCH(int, extra);
        QFETCH(bool, accepted);
        // The answer depends only on the two codes, so no field or flag is involved.
        QCOMPARE(Module1::checkkey(code, extra), accepted);
    }

    void checkWert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bound");
        QTest::addColumn<bool>("inRange");
        // The bound is exclusive: "31" against 32 is in range, while "32" against 32 is out. Empty
        // text, "00" and the negative "-5" all count as in range, so these rows expect no lower
        // limit.
        QTest::newRow("31 below 32") << "31" << 32 << true;
        QTest::newRow("32 at 32") << "32" << 32 << false;
        QTest::newRow("empty") << "" << 5 << true;
        QTest::newRow("00 no lower bound") << "00" << 13 << true;
        QTest::newRow("negative") << "-5" << 13 << true;
    }
    void checkWert()
    {
        QFETCH(QString, text);
        QFETCH(int, bound);
        QFETCH(bool, inRange);
        FieldModel f = model(QStringLiteral("12.05.1985"), 3);
        bool errFlg = inRange; // the flag must flip either way
        QCOMPARE(Module1::checkWert(f, text, bound, errFlg), inRange);
        QCOMPARE(errFlg, !inRange);
        // In range, the label is expected to be cleared and the look to turn Normal (1). Out of
        // range, the range message, the error look (2) and a focus request are expected.
        QCOMPARE(f.label, inRange ? QString() : FieldMessages::range());
        QCOMPARE(lookCode(f.look), inRange ? 1 : 2);
        QCOMPARE(f.wantsFocus, !inRange);
        QCOMPARE(f.cursor, inRange ? 3 : 10);
    }

    void completion_data()
    {
        // Expected results for twoDigits: the last two characters ("123" gives "23"), one digit
        // padded ("5" gives "05"), and empty gives "00". With a minus, "-5" stays "-5", "-44"
        // gives "44" and "-500" gives "00". completeYear pads to four digits after an optional
        // minus ("85" gives "0085", "-44" gives "-0044"). Four or more digits are kept as typed,
        // and empty gives "+0000".
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("twoDigits");
        QTest::addColumn<QString>("year");
        QTest::newRow("one digit") << "5"
                                   << "05"
                                   << "0005";
        QTest::newRow("three digits") << "123"
                                      << "23"
                                      << "0123";
        QTest::newRow("empty") << ""
                               << "00"
                               << "+0000";
        QTest::newRow("four digits") << "1985"
                                     << "85"
                                     << "1985";
        QTest::newRow("two digits") << "85"
                                    << "85"
                                    << "0085";
        QTest::newRow("five digits") << "12345"
                                     << "45"
                                     << "12345";
        QTest::newRow("minus three digits") << "-500"
                                            << "00"
                                            << "-500";
        QTest::newRow("minus four digits") << "-1500"
                                           << "00"
                                           << "-1500";
        QTest::newRow("minus one digit") << "-5"
                                         << "-5"
                                         << "-0005";
        QTest::newRow("minus two digits") << "-44"
                                          << "44"
                                          << "-0044";
    }
    void completion()
    {
        QFETCH(QString, part);
        QFETCH(QString, twoDigits);
        QFETCH(QString, year);
        QCOMPARE(Module1::twoDigits(part), twoDigits);
        QCOMPARE(Module1::completeYear(part), year);
    }

    void dateKeyDown_data()
    {
        keyColumns();
        // The range message is read once and used in every error row of this table.
        const QString range = FieldMessages::range();
        // A '.' typed after an unfinished part is consumed and the part is padded: "1" becomes
        // "01.", and "01.5" becomes "01.05.". A two-digit year is completed to four digits, so
        // "85" becomes "0085". The label is cleared and the look turns Normal.
        QTest::newRow("1 then point") << "1" << false << 46 << true << "01."
                                      << "" << 1 << false;
        QTest::newRow("01.5 then point") << "01.5" << false << 46 << true << "01.05."
                                         << "" << 1 << false;
        QTest::newRow("two-digit year completed") << "01.05.85" << false << 46 << true << "01.05.0085"
                                                  << "" << 1 << false;
        // A '.' right behind a separator adds nothing but is still consumed, and the look still
        // turns Normal.
        QTest::newRow("point behind the month's point") << "01.05." << false << 46 << true << "01.05."
                                                        << "" << 1 << false;
        QTest::newRow("short negative year") << "01.05.-5" << false << 46 << true << "01.05.-0005"
                                             << "" << 1 << false;
        // On an empty field the key is consumed or passed, but label and look stay as they were (0
        // = Keep). So these rows expect no range feedback for empty text.
        QTest::newRow("point into empty field") << "" << false << 46 << true << "" << kBefore << 0 << false;
        QTest::newRow("point after whole date") << "01.05.1985" << false << 46 << true << "01.05.1985"
                                                << "" << 1 << false;
        QTest::newRow("point after auto separator") << "01." << false << 46 << true << "01."
                                                    << "" << 1 << false;
        // A digit that keeps every part in range returns false, so the key goes on to the field,
        // while label and look are reset to the no-error state.
        QTest::newRow("digit in range passes") << "01.0" << false << int('5') << false << "01.0"
                                               << "" << 1 << false;
        QTest::newRow("key into empty field") << "" << false << int('1') << false << "" << kBefore << 0 << false;
        // Day 35 is out of range: the next digit and '.' are consumed with the range message, and
        // the flag is set. Backspace is not consumed, so the user can still delete, but the error
        // is still shown.
        QTest::newRow("day 35 refuses next digit") << "35." << false << int('1') << true << "35." << range << 2 << true;
        QTest::newRow("day 35 refuses point") << "35." << false << 46 << true << "35." << range << 2 << true;
        QTest::newRow("day 35 lets backspace through") << "35." << false << 8 << false << "35." << range << 2 << true;
        QTest::newRow("month 13 refuses tab") << "01.13." << false << 9 << true << "01.13." << range << 2 << true;
        // With the flag already set, no range test runs, so label and look stay. A '.' behind a
        // '.' is still consumed.
        QTest::newRow("flag set: no range test") << "35." << true << int('1') << false << "35." << kBefore << 0 << true;
        QTest::newRow("flag set: point behind point") << "35." << true << 46 << true << "35." << kBefore << 0 << true;
        // Characters that checkkey refuses are consumed with no message and no change of look.
        QTest::newRow("letter refused silently") << "01" << false << int('a') << true << "01" << kBefore << 0 << false;
        QTest::newRow("blank refused silently") << "01" << false << int(' ') << true << "01" << kBefore << 0 << false;
        QTest::newRow("comma refused silently") << "01" << false << int(',') << true << "01" << kBefore << 0 << false;
        QTest::newRow("minus passes") << "01.05." << false << int('-') << false << "01.05."
                                      << "" << 1 << false;
        QTest::newRow("colon is no date separator")
            << "01" << false << int(':') << true << "01" << kBefore << 0 << false;
        // A text that already has a fourth part is left unchanged, and the '.' is still consumed.
        QTest::newRow("fourth part left alone") << "01.05.1985.1" << false << 46 << true << "01.05.1985.1"
                                                << "" << 1 << false;
    }
    void dateKeyDown()
    {
        QFETCH(QString, text);
        QFETCH(bool, errIn);
        QFETCH(int, key);
        QFETCH(bool, consumed);
        FieldModel f = model(text);
        bool errFlg = errIn;
        QCOMPARE(Module1::chkDateKeyDown(f, key, errFlg), consumed);
        compareField(f, errFlg, false);
        // QCOMPARE inside compareField only returns from the helper, so the slot checks for a
        // failure itself before going on to the cursor check.
        if (QTest::currentTestFailed())
            return;
        // After a consumed '.', the cursor must be at the end of the possibly padded text: "1"
        // becomes "01." with cursor 3.
        if (consumed && key == '.')
            QCOMPARE(f.cursor, int(f.text.length()));
    }

    void timeKeyDown_data()
    {
        keyColumns();
        const QString range = FieldMessages::range();
        // Unlike the date rows, backspace and the left arrow are consumed while the hour is out of
        // range. The "hour 24" row shows that 24 already counts as out.
        QTest::newRow("hour 25 refuses digit") << "25:" << false << int('1') << true << "25:" << range << 2 << true;
        QTest::newRow("hour 25 refuses backspace") << "25:" << false << 8 << true << "25:" << range << 2 << true;
        QTest::newRow("flag set: key passes") << "25:" << true << int('1') << false << "25:" << kBefore << 0 << true;
        QTest::newRow("hour 23 passes") << "23:" << false << int('5') << false << "23:"
                                        << "" << 1 << false;
        QTest::newRow("minutes 60 refused") << "12:60:" << false << int('1') << true << "12:60:" << range << 2 << true;
        QTest::newRow("minutes 59 pass") << "12:59:" << false << int('1') << false << "12:59:"
                                         << "" << 1 << false;
        // A ':' after three seconds digits keeps the last two ("456" gives "56"). With the flag
        // set, the text is cut to 8 characters ("12:30:45") and the label stays.
        QTest::newRow("seconds completed") << "12:30:456" << false << int(':') << true << "12:30:56"
                                           << "" << 1 << false;
        QTest::newRow("flag set: cut to 8")
            << "12:30:456" << true << int(':') << true << "12:30:45" << kBefore << 0 << true;
        QTest::newRow("colon after auto separator") << "12:" << false << int(':') << true << "12:"
                                                    << "" << 1 << false;
        // A ':' after a one-digit hour pads it: "9" becomes "09:". A '.' is no time separator and
        // is refused silently.
        QTest::newRow("9 then colon") << "9" << false << int(':') << true << "09:"
                                      << "" << 1 << false;
        QTest::newRow("point is no time separator")
            << "12" << false << int('.') << true << "12" << kBefore << 0 << false;
        QTest::newRow("letter refused silently") << "12" << false << int('x') << true << "12" << kBefore << 0 << false;
        QTest::newRow("minus passes") << "12:" << false << int('-') << false << "12:"
                                      << "" << 1 << false;
        QTest::newRow("arrow refused on hour 24") << "24:" << false << 28 << true << "24:" << range << 2 << true;
    }
    void timeKeyDown()
    {
        QFETCH(QString, text);
        QFETCH(bool, errIn);
        QFETCH(int, key);
        QFETCH(bool, consumed);
        FieldModel f = model(text);
        bool errFlg = errIn;
        QCOMPARE(Module1::chkTimeKeyDown(f, key, errFlg), consumed);
        compareField(f, errFlg, false);
    }

    void textChange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("textOut");
        QTest::addColumn<int>("cursor");
        // When not deleting and a part reaches its full length, the text-change checks are
        // expected to append the separator and put the cursor right after it. Any other length, or
        // deleting, leaves text and cursor alone, and the cursor stays at 99.
        QTest::newRow("date day") << "date"
                                  << "01" << false << "01." << 3;
        QTest::newRow("date month") << "date"
                                    << "01.05" << false << "01.05." << 6;
        QTest::newRow("date other length") << "date"
                                           << "01.0" << false << "01.0" << 99;
        QTest::newRow("date deleting to 2") << "date"
                                            << "01" << true << "01" << 99;
        QTest::newRow("date deleting to 5") << "date"
                                            << "01.05" << true << "01.05" << 99;
        QTest::newRow("time hours") << "time"
                                    << "09" << false << "09:" << 3;
        QTest::newRow("time minutes") << "time"
                                      << "09:30" << false << "09:30:" << 6;
        // Latitude parts end at lengths 2, 5 and 8, after which '.', '.' and a blank are added.
        // Longitude has three degree digits, so its separators come at 4, 7 and 10, and "01" gets
        // nothing yet.
        QTest::newRow("lat degrees") << "lat"
                                     << "48" << false << "48." << 3;
        QTest::newRow("lat minutes") << "lat"
                                     << "48.03" << false << "48.03." << 6;
        QTest::newRow("lat seconds blank") << "lat"
                                           << "48.03.25" << false << "48.03.25 " << 9;
        QTest::newRow("lat deleting") << "lat"
                                      << "48" << true << "48" << 99;
        QTest::newRow("long degrees") << "long"
                                      << "013" << false << "013." << 4;
        QTest::newRow("long two digits") << "long"
                                         << "01" << false << "01" << 99;
        QTest::newRow("long minutes") << "long"
                                      << "013.24" << false << "013.24." << 7;
        QTest::newRow("long seconds blank") << "long"
                                            << "013.24.38" << false << "013.24.38 " << 10;
    }
    void textChange()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, deleting);
        QFETCH(QString, textOut);
        QFETCH(int, cursor);
        // Cursor 99 lies past every text in this table, so a row expecting 99 checks that the call
        // left the cursor untouched.
        FieldModel f = model(text, 99);
        if (kind == QLatin1String("date"))
            Module1::Chk_DateInp(f, deleting);
        else if (kind == QLatin1String("time"))
            Module1::Chk_TimeInp(f, deleting);
        else if (kind == QLatin1String("lat"))
            Module1::Chk_LatInp(f, deleting);
        else
            Module1::Chk_LongInp(f, deleting);
        QCOMPARE(f.text, textOut);
        QCOMPARE(f.cursor, cursor);
        // The label must stay kBefore in every row: these checks only add separators and never
        // report errors.
        QCOMPARE(f.label, kBefore);
    }

    void dateLostFocus_data()
    {
        leaveColumns();
        const QString bad = FieldMessages::badDate();
        const QString noYear = FieldMessages::noYearZero();
        // A date that needed padding ("1.5.1985" becomes "01.05.1985") keeps focus even without an
        // error, while an already whole date gives up focus and clears a pending flag.
        QTest::newRow("short date completed") << "1.5.1985" << false << "01.05.1985"
                                              << "" << 1 << true << false;
        QTest::newRow("whole date") << "01.05.1985" << true << "01.05.1985"
                                    << "" << 1 << false << false;
        // A day beyond the month's length gives the bad-date message, the error look, focus and
        // the flag.
        QTest::newRow("31 April") << "31.04.2001" << false << "31.04.2001" << bad << 2 << true << true;
        QTest::newRow("29 Feb 2001") << "29.02.2001" << false << "29.02.2001" << bad << 2 << true << true;
        QTest::newRow("29 Feb 2000") << "29.02.2000" << false << "29.02.2000"
                                     << "" << 1 << false << false;
        QTest::newRow("29 Feb 2004") << "29.02.2004" << false << "29.02.2004"
                                     << "" << 1 << false << false;
        // Gregorian century years are no leap years (1600 is).
        QTest::newRow("29 Feb 1900 Gregorian") << "29.02.1900" << false << "29.02.1900" << bad << 2 << true << true;
        QTest::newRow("29 Feb 1700 Gregorian") << "29.02.1700" << false << "29.02.1700" << bad << 2 << true << true;
        QTest::newRow("29 Feb 1600 Gregorian") << "29.02.1600" << false << "29.02.1600"
                                               << "" << 1 << false << false;
        // A trailing " jul" mark makes 1900 a leap year, and 1500 is accepted as a leap year
        // without the mark. The rows expect the calendar to be chosen by the mark or by the date
        // itself.
        QTest::newRow("29 Feb 1900 Julian mark") << "29.02.1900 jul" << false << "29.02.1900 jul"
                                                 << "" << 1 << false << false;
        QTest::newRow("29 Feb 1500 Julian by date") << "29.02.1500" << false << "29.02.1500"
                                                    << "" << 1 << false << false;
        QTest::newRow("45 May") << "45.05.2000" << false << "45.05.2000" << bad << 2 << true << true;
        // Month 13 is reported with the range message, not the bad-date message.
        QTest::newRow("month 13 kept") << "15.13.2000" << false << "15.13.2000" << FieldMessages::range() << 2 << true
                                       << true;
        // An empty year, year 0000 and an empty field all give the no-year-zero message.
        QTest::newRow("empty year") << "01.05." << false << "01.05." << noYear << 2 << true << true;
        QTest::newRow("year 0000") << "01.05.0000" << false << "01.05.0000" << noYear << 2 << true << true;
        QTest::newRow("empty field") << "" << false << "" << noYear << 2 << true << true;
        // Found by fuzzing: a pasted year beyond every int.
        QTest::newRow("year 49e14 pasted") << "01.05.49e14" << false << "01.05.49e14" << bad << 2 << true << true;
        // Day 00 and month 00 are accepted on leaving without any message.
        QTest::newRow("day 00") << "00.05.1985" << false << "00.05.1985"
                                << "" << 1 << false << false;
        QTest::newRow("month 00") << "30.00.1985" << false << "30.00.1985"
                                  << "" << 1 << false << false;
        // Text after the first blank is dropped unless it is the " jul" mark, which is kept while
        // the date part is still padded.
        QTest::newRow("text after blank dropped") << "01.05.1500 und mehr" << false << "01.05.1500"
                                                  << "" << 1 << false << false;
        QTest::newRow("Julian mark kept") << "1.5.1500 jul" << false << "01.05.1500 jul"
                                          << "" << 1 << false << false;
        // A short negative year is padded after the minus ("-44" gives "-0044"), and focus is
        // kept. "-500" is already left as typed.
        QTest::newRow("short negative year") << "1.5.-44" << false << "01.05.-0044"
                                             << "" << 1 << true << false;
        QTest::newRow("negative year") << "01.03.-500" << false << "01.03.-500"
                                       << "" << 1 << false << false;
        // A valid date clears a flag that was set before the call.
        QTest::newRow("pending error cleared") << "01.05.1985" << true << "01.05.1985"
                                               << "" << 1 << false << false;
    }
    void dateLostFocus()
    {
        QFETCH(QString, text);
        QFETCH(bool, errIn);
        FieldModel f = model(text);
        bool errFlg = errIn;
        Module1::chkDateLostFocus(f, errFlg);
        compareField(f, errFlg, true);
        if (QTest::currentTestFailed())
            return;
        // Only the bad-date and no-year-zero messages are expected to put the cursor at 1. Range
        // errors are not checked for the cursor here.
        if (f.label == FieldMessages::badDate() || f.label == FieldMessages::noYearZero())
            QCOMPARE(f.cursor, 1);
    }

    void timeLostFocus_data()
    {
        leaveColumns();
        const QString range = FieldMessages::range();
        // On leaving, each time part is padded to two digits and missing parts become "00": "9:5"
        // gives "09:05:00", and empty gives "00:00:00". "123" keeps its last two digits, and a
        // fourth part is dropped.
        QTest::newRow("9:5") << "9:5" << false << "09:05:00"
                             << "" << 1 << false << false;
        QTest::newRow("123") << "123" << false << "23:00:00"
                             << "" << 1 << false << false;
        QTest::newRow("fourth part dropped") << "1:2:3:4" << false << "01:02:03"
                                             << "" << 1 << false << false;
        QTest::newRow("empty") << "" << false << "00:00:00"
                               << "" << 1 << false << false;
        // Out of range is caught on every leave, with its message.
        QTest::newRow("25:00 flag clear") << "25:00" << false << "25:00:00" << range << 2 << true << true;
        // With the flag already set, the range test still runs and the message is shown again,
        // unlike the key-down rows.
        QTest::newRow("25:00 flag set") << "25:00" << true << "25:00:00" << range << 2 << true << true;
        QTest::newRow("minutes 60") << "12:60" << false << "12:60:00" << range << 2 << true << true;
        QTest::newRow("seconds 60") << "12:00:60" << false << "12:00:60" << range << 2 << true << true;
        // A valid time clears a pending flag and gives up focus.
        QTest::newRow("12:00 clears flag") << "12:00" << true << "12:00:00"
                                           << "" << 1 << false << false;
        QTest::newRow("23:59:59") << "23:59:59" << false << "23:59:59"
                                  << "" << 1 << false << false;
    }
    void timeLostFocus()
    {
        QFETCH(QString, text);
        QFETCH(bool, errIn);
        FieldModel f = model(text);
        bool errFlg = errIn;
        Module1::chkTimeLostFocus(f, errFlg);
        compareField(f, errFlg, true);
    }

    void geoKeyDown_data()
    {
        // kind holds the int cast to GeoKind in geoKeyDown: 0 for latitude and 1 for longitude,
        // named lat and lon below.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("errIn");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("textOut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("errOut");
        const QString range = FieldMessages::range();
        const QString letter = FieldMessages::letterTyping();
        const int lat = 0;
        const int lon = 1;
        // Latitudes up to 90 degrees are typed (polar charts); 90 only with 0 minutes and seconds.
        QTest::newRow("lat 75 accepted") << lat << "75." << -1 << false << int('1') << false << "75."
                                         << "" << 1 << false;
        QTest::newRow("lat 69 accepted") << lat << "69." << -1 << false << int('1') << false << "69."
                                         << "" << 1 << false;
        // Latitude degrees above 90 are refused. 90 is accepted only with 00 minutes, so 90.01 is
        // refused, and non-zero seconds after 90.00 are refused when '.' is typed.
        QTest::newRow("lat 91 refused") << lat << "91." << -1 << false << int('1') << true << "91." << range << 2
                                        << true;
        QTest::newRow("lat 90.00 accepted") << lat << "90.00." << -1 << false << int('0') << false << "90.00."
                                            << "" << 1 << false;
        QTest::newRow("lat 90.01 refused")
            << lat << "90.01." << -1 << false << int('0') << true << "90.01." << range << 2 << true;
        QTest::newRow("lat 90.00.30 refused")
            << lat << "90.00.30" << -1 << false << 46 << true << "90.00.30" << range << 2 << true;
        // Longitude 180 is refused and 179 accepted. Minutes follow the same 0 to 59 rule in both
        // kinds.
        QTest::newRow("long 180 refused")
            << lon << "180." << -1 << false << int('1') << true << "180." << range << 2 << true;
        QTest::newRow("long 179 accepted") << lon << "179." << -1 << false << int('1') << false << "179."
                                           << "" << 1 << false;
        QTest::newRow("minutes 60 refused")
            << lat << "48.60." << -1 << false << int('1') << true << "48.60." << range << 2 << true;
        QTest::newRow("minutes 59 accepted") << lat << "48.59." << -1 << false << int('1') << false << "48.59."
                                             << "" << 1 << false;
        // A '.' after a short degree part pads it to two digits for latitude and three for
        // longitude. With the flag set, the '.' is added as typed and the label stays.
        QTest::newRow("lat 5 then point") << lat << "5" << -1 << false << 46 << true << "05."
                                          << "" << 1 << false;
        QTest::newRow("long 5 then point") << lon << "5" << -1 << false << 46 << true << "005."
                                           << "" << 1 << false;
        QTest::newRow("flag set: point as typed")
            << lat << "5" << -1 << true << 46 << true << "5." << kBefore << 0 << true;
        // A blank after the seconds pads them ("5" becomes "05") and adds the blank. The look
        // turns Normal while the label keeps its old text.
        QTest::newRow("blank after seconds")
            << lat << "48.03.5" << -1 << false << int(' ') << true << "48.03.05 " << kBefore << 1 << false;
        // The letter position is cursor 9 for latitude and 10 for longitude. An allowed lower-case
        // letter is appended in upper case ('s' becomes "S"). Any other key except backspace gets
        // the letterTyping message and error look, but the flag stays clear.
        QTest::newRow("s at letter position")
            << lat << "48.03.25 " << 9 << false << int('s') << true << "48.03.25 S" << kBefore << 1 << false;
        QTest::newRow("x at letter position")
            << lat << "48.03.25 " << 9 << false << int('x') << true << "48.03.25 " << letter << 2 << false;
        QTest::newRow("digit at letter position")
            << lat << "48.03.25 " << 9 << false << int('5') << true << "48.03.25 " << letter << 2 << false;
        QTest::newRow("arrow at letter position")
            << lat << "48.03.25 " << 9 << false << 28 << true << "48.03.25 " << letter << 2 << false;
        // Backspace at the letter position is not consumed, and label and look are reset as for a
        // passing key.
        QTest::newRow("backspace at letter position") << lat << "48.03.25 " << 9 << false << 8 << false << "48.03.25 "
                                                      << "" << 1 << false;
        QTest::newRow("long E at letter position")
            << lon << "013.24.38 " << 10 << false << int('E') << true << "013.24.38 " << letter << 2 << false;
        QTest::newRow("long o at letter position")
            << lon << "013.24.38 " << 10 << false << int('o') << true << "013.24.38 O" << kBefore << 1 << false;
        // A letter outside the letter position is consumed silently with the look Normal. With the
        // flag set, no letter-position handling happens at all.
        QTest::newRow("long E elsewhere")
            << lon << "013" << -1 << false << int('E') << true << "013" << kBefore << 1 << false;
        QTest::newRow("flag set: no letter position")
            << lat << "48.03.25 " << 9 << true << int('n') << true << "48.03.25 " << kBefore << 0 << true;
        QTest::newRow("third separator adds nothing") << lat << "48.03.25" << -1 << false << 46 << true << "48.03.25"
                                                      << "" << 1 << false;
        // A minus is not consumed even in an empty field, and only the look changes.
        QTest::newRow("minus passes") << lat << "" << -1 << false << int('-') << false << "" << kBefore << 1 << false;
    }
    void geoKeyDown()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(bool, errIn);
        QFETCH(int, key);
        QFETCH(bool, consumed);
        // A cursor of -1 in the table puts the cursor at the end of the text through model().
        FieldModel f = model(text, cursor);
        bool errFlg = errIn;
        QCOMPARE(Module1::chkGeoKeyDown(f, key, GeoKind(kind), errFlg), consumed);
        compareField(f, errFlg, false);
        if (QTest::currentTestFailed())
            return;
        // When a consumed key changed the text, the cursor must end up after the last character.
        if (consumed && f.text != text)
            QCOMPARE(f.cursor, int(f.text.length()));
    }

    void geoLostFocus_data()
    {
        QTest::addColumn<int>("kind");
        leaveColumns();
        const QString range = FieldMessages::range();
        const QString letter = FieldMessages::letterLeaving();
        // Leaving pads latitude minutes and longitude degrees (to three digits). Without a
        // hemisphere letter, "48.3.2" becomes "48.03.02 2" with the letterLeaving message and
        // focus, but the flag stays clear.
        QTest::newRow("lat minutes padded") << 0 << "48.3.25 N" << false << "48.03.25 N"
                                            << "" << 1 << false << false;
        QTest::newRow("long degrees padded") << 1 << "12.14.16 O" << false << "012.14.16 O"
                                             << "" << 1 << false << false;
        QTest::newRow("no letter") << 0 << "48.3.2" << false << "48.03.02 2" << letter << 2 << true << false;
        // The stored form with two blanks before the letter is kept as it is. Trailing blanks
        // beyond 11 characters are cut off.
        QTest::newRow("stored form kept") << 0 << "48.03.25  N" << false << "48.03.25  N"
                                          << "" << 1 << false << false;
        QTest::newRow("long stored form kept") << 1 << "12.14.16  O" << false << "12.14.16  O"
                                               << "" << 1 << false << false;
        QTest::newRow("14 characters cut to 11") << 0 << "48.03.25  N   " << false << "48.03.25  N"
                                                 << "" << 1 << false << false;
        // A complete value with a letter that is not allowed gets the letterLeaving message and
        // focus, but no flag.
        QTest::newRow("complete with wrong letter")
            << 0 << "48.03.25 X" << false << "48.03.25 X" << letter << 2 << true << false;
        QTest::newRow("lat 90 accepted") << 0 << "90.00.00 S" << false << "90.00.00 S"
                                         << "" << 1 << false << false;
        // Range errors on leaving follow the key-down limits (lat 95, lat 90.30, long 180, seconds
        // 75). They set the range message, focus and the flag.
        QTest::newRow("lat 95 refused") << 0 << "95.00.00 N" << false << "95.00.00 N" << range << 2 << true << true;
        QTest::newRow("lat 90.30 refused") << 0 << "90.30.00 N" << false << "90.30.00 N" << range << 2 << true << true;
        QTest::newRow("long 180 refused") << 1 << "180.00.00 O" << false << "180.00.00 O" << range << 2 << true << true;
        QTest::newRow("long 179.59.59 W") << 1 << "179.59.59 W" << false << "179.59.59 W"
                                          << "" << 1 << false << false;
        QTest::newRow("seconds 75 refused") << 0 << "48.03.75 N" << false << "48.03.75 N" << range << 2 << true << true;
        QTest::newRow("pending error cleared") << 0 << "48.03.25 N" << true << "48.03.25 N"
                                               << "" << 1 << false << false;
    }
    void geoLostFocus()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(bool, errIn);
        FieldModel f = model(text, 0);
        bool errFlg = errIn;
        Module1::chkGeoLostFocus(f, GeoKind(kind), errFlg);
        compareField(f, errFlg, true);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.cursor, int(f.text.length()));
    }

    void checkDatum_data()
    {
        // CheckDatum takes only text and flag. Its messages and questions are collected by the
        // recorder, so shown and asked can be checked per row.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("asked");
        const QString noDate = FieldMessages::noDate();
        // Only the form is expected to be checked: three parts separated by two points. Month
        // length is not tested. Day 32 and month 13 fail without any message, and a wrong number
        // of points gives the no-date message.
        QTest::newRow("whole date") << "01.05.1985" << 0 << true << "" << false;
        QTest::newRow("month length not tested") << "31.04.2001" << 0 << true << "" << false;
        QTest::newRow("Julian mark") << "01.05.1500 jul" << 0 << true << "" << false;
        QTest::newRow("negative year") << "01.03.-0500" << 0 << true << "" << false;
        QTest::newRow("empty year") << "01.05." << 1 << false << FieldMessages::noYearZero() << false;
        QTest::newRow("year 0") << "01.05.0000" << 1 << false << FieldMessages::noYearZero() << false;
        QTest::newRow("three points") << "01.05.1985." << 0 << false << noDate << false;
        QTest::newRow("no points") << "01051985" << 0 << false << noDate << false;
        QTest::newRow("empty") << "" << 0 << false << noDate << false;
        QTest::newRow("day 32") << "32.05.1985" << 0 << false << "" << false;
        QTest::newRow("month 13") << "01.13.1985" << 0 << false << "" << false;
        // A day or month of 0 asks the user to confirm the date, and the result is false whether
        // the answer is 0 or 1.
        QTest::newRow("day 0, Uuups") << "00.05.1985" << 0 << false << "" << true;
        QTest::newRow("day 0, Ok") << "00.05.1985" << 1 << false << "" << true;
        QTest::newRow("month 0, Ok") << "01.00.1985" << 1 << false << "" << true;
    }
    void checkDatum()
    {
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, shown);
        QFETCH(bool, asked);
        // The recorder's answer is the reply returned to every question for this row, and it
        // collects shown and asked texts.
        MessageSink::Recorder recorder(answer);
        // The flag starts set, so rows with result true check that CheckDatum clears it and false
        // rows that it stays set.
        bool errFlg = true;
        QCOMPARE(Module1::CheckDatum(text, errFlg), result);
        QCOMPARE(errFlg, !result);
        QCOMPARE(recorder.shown, shown.isEmpty() ? QStringList() : QStringList {shown});
        QCOMPARE(recorder.asked,
            asked ? QStringList {QStringLiteral("Meinen Sie wirklich dieses Datum :") + text + QStringLiteral(":?")}
                  : QStringList());
    }
};

// QTEST_APPLESS_MAIN creates no application object, so these tests use only FieldModel values and
// no widgets.
QTEST_APPLESS_MAIN(TestFieldChecks)
#include "tst_fieldchecks.moc"
