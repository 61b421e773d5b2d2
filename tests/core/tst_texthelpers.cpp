/*
 * Table tests for TextHelpers' number reading and pattern formatting, and for the case-blind text
 * helpers of TextHelpers and StringHelpers. Numbers are read with either a point or a comma, and
 * are always written with a comma, whatever the system locale. Each data function lists inputs
 * with expected outputs; the matching test fetches one row and compares.
 */
#include "core/TextHelpers.h"

#include <QTest>

class TstTextHelpers : public QObject {
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void formatNumber_data();
    void formatNumber();
    void formatNumberIgnoresSystemLocale();
    void caseInsensitive();
    void afterBefore_data();
    void afterBefore();
    void contains();
};

void TstTextHelpers::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("found");
    // leadingNumber skips leading blanks, takes an optional sign and a point or comma, and stops
    // at the first character that cannot continue the number; "48.03.25 N" gives 48.03 at the
    // second point.
    QTest::newRow("plain") << "12" << 12.0 << true;
    QTest::newRow("leading blanks") << "   7 J" << 7.0 << true;
    QTest::newRow("minus") << "-1" << -1.0 << true;
    QTest::newRow("plus") << "+2.5" << 2.5 << true;
    QTest::newRow("point") << "-0.8933" << -0.8933 << true;
    QTest::newRow("comma") << "-0,8933" << -0.8933 << true;
    QTest::newRow("no integer digits") << ",5" << 0.5 << true;
    QTest::newRow("signed, no integer digits") << "-,8933" << -0.8933 << true;
    QTest::newRow("trailing point") << "3." << 3.0 << true;
    QTest::newRow("stops at letter") << "48s52" << 48.0 << true;
    QTest::newRow("stops at second point") << "48.03.25 N" << 48.03 << true;
    QTest::newRow("year with mark") << "1700 jul" << 1700.0 << true;
    // An "e" is an exponent only when digits follow: "1e3x" gives 1000, while "2e" stops before
    // the "e" and gives 2.
    QTest::newRow("exponent") << "1e3x" << 1000.0 << true;
    QTest::newRow("bare e is no exponent") << "2e" << 2.0 << true;
    QTest::newRow("septar title") << "10.Septar" << 10.0 << true;
    // When no digit is read, the result is 0 and the flag false, even for a lone sign or point.
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("blanks only") << "   " << 0.0 << false;
    QTest::newRow("word") << "Radix" << 0.0 << false;
    QTest::newRow("sign only") << "-" << 0.0 << false;
    QTest::newRow("point only") << "." << 0.0 << false;
}

void TstTextHelpers::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, found);
    // The flag starts opposite to the expected answer, so the comparison proves that leadingNumber
    // wrote it.
    bool f = !found;
    QCOMPARE(TextHelpers::leadingNumber(text, &f), value);
    QCOMPARE(f, found);
}

void TstTextHelpers::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    // In a pattern, "0" is a digit always written, "#" one written only when needed, "+" forces a
    // sign and a leading "-" writes a minus only for negatives. Integer digits beyond the pattern
    // are still written, as 12000 with "-0000" shows.
    QTest::newRow("00 pads") << 5.0 << "00"
                             << "05";
    QTest::newRow("00 rounds") << 59.5 << "00"
                               << "60";
    QTest::newRow("00 negative") << -2.0 << "00"
                                 << "-02";
    QTest::newRow("-0000 year") << 1582.0 << "-0000"
                                << "1582";
    QTest::newRow("-0000 negative year") << -500.0 << "-0000"
                                         << "-0500";
    QTest::newRow("-0000 five digits") << 12000.0 << "-0000"
                                       << "12000";
    QTest::newRow("000") << 12.0 << "000"
                         << "012";
    // An optional integer digit drops a zero integer part: -0.893333 rounded to four places
    // becomes "-,8933".
    QTest::newRow("+##.#### LMT") << -0.893333 << "+##.####"
                                  << "-,8933";
    QTest::newRow("+##.#### positive") << 1.0 << "+##.####"
                                       << "+1";
    QTest::newRow("+##.#### zero") << 0.0 << "+##.####"
                                   << "+0";
    // A trailing 5 rounds up: 0.12345 to four places gives "+,1235", and 2.25 to one place gives
    // "2,3".
    QTest::newRow("+##.#### rounds away") << 0.12345 << "+##.####"
                                          << "+,1235";
    QTest::newRow("+0.0## CEST") << -2.0 << "+0.0##"
                                 << "-2,0";
    QTest::newRow("+0.0## IST") << -5.5 << "+0.0##"
                                << "-5,5";
    QTest::newRow("+0.0## three decimals") << -0.8911 << "+0.0##"
                                           << "-0,891";
    QTest::newRow("+0.0## plus") << 3.0 << "+0.0##"
                                 << "+3,0";
    QTest::newRow("0.0") << 2.25 << "0.0"
                         << "2,3";
    // A negative value that rounds to zero loses its minus.
    QTest::newRow("0.0 tiny negative has no minus") << -0.01 << "0.0"
                                                    << "0,0";
    // Rounding carries into the integer part: 59.96 to one place is 60,0.
    QTest::newRow("00.0 carry") << 59.96 << "00.0"
                                << "60,0";
    QTest::newRow("###0.0") << 7.0 << "###0.0"
                            << "7,0";
    QTest::newRow("##.0") << 0.25 << "##.0"
                          << ",3";
    QTest::newRow("###.0 group-fate degree") << 123.44 << "###.0"
                                             << "123,4";
    // Zero decimals are dropped from the right except for the one "0" place: 2451545.0 keeps ",0",
    // 2451545.25 gives ",25", and no more than eight decimals are written.
    QTest::newRow("julian day one decimal") << 2451545.0 << "########.0#######"
                                            << "2451545,0";
    QTest::newRow("julian day two decimals") << 2451545.25 << "########.0#######"
                                             << "2451545,25";
    QTest::newRow("julian day eight decimals") << 2341982.9583333335 << "########.0#######"
                                               << "2341982,95833333";
    QTest::newRow("no decimals") << 1234.6 << "0"
                                 << "1235";
    // With only an optional digit and the value 0, one zero is still written.
    QTest::newRow("no digit at all") << 0.0 << "#"
                                     << "0";
}

void TstTextHelpers::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(TextHelpers::formatNumber(value, pattern), text);
}

void TstTextHelpers::formatNumberIgnoresSystemLocale()
{
    // Holds the default locale from before the change, so it can be restored for the later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The English default locale writes a point, yet the output keeps the comma.
    QCOMPARE(TextHelpers::formatNumber(1234.5, u"0.0"), QStringLiteral("1234,5"));
    QLocale::setDefault(saved);
}

void TstTextHelpers::caseInsensitive()
{
    // sameText compares whole strings without regard to case, umlauts included; a mere prefix such
    // as "UT" against "UTC" is not equal.
    QVERIFY(TextHelpers::sameText(u"utc", u"UTC"));
    QVERIFY(TextHelpers::sameText(u"Löw", u"LÖW"));
    QVERIFY(!TextHelpers::sameText(u"UT", u"UTC"));
    QVERIFY(TextHelpers::containsText(u"Europe/Berlin", u"berlin"));
    // An empty needle does not count as contained.
    QVERIFY(!TextHelpers::containsText(u"abc", u""));
    // The search starts at index 3, past the "JUL" at index 2, so the lower-case match at 6 is
    // found.
    QCOMPARE(TextHelpers::indexOfText(u"a-JUL-jul", u"jul", 3), 6);
}

void TstTextHelpers::afterBefore_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("before");
    // After gives the text following the first match of the marker and Before the text preceding
    // it; with no match, or an empty marker, After is empty and Before is the whole text.
    QTest::newRow("marker") << "key=value"
                            << "="
                            << "value"
                            << "key";
    QTest::newRow("marker at end") << "key="
                                   << "="
                                   << ""
                                   << "key";
    QTest::newRow("no marker") << "key"
                               << "="
                               << ""
                               << "key";
    // Only the first "::" splits, so After keeps the second one.
    QTest::newRow("long marker") << "a::b::c"
                                 << "::"
                                 << "b::c"
                                 << "a";
    // Matching ignores case: "de406" finds "DE406".
    QTest::newRow("case blind") << "Warnung: DE406 FEHLT"
                                << "de406"
                                << " FEHLT"
                                << "Warnung: ";
    QTest::newRow("umlaut counts one character") << "Löwe=5"
                                                 << "="
                                                 << "5"
                                                 << "Löwe";
    QTest::newRow("empty marker") << "abc"
                                  << ""
                                  << ""
                                  << "abc";
}

void TstTextHelpers::afterBefore()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, after);
    QFETCH(QString, before);
    QCOMPARE(StringHelpers::After(text, find), after);
    QCOMPARE(StringHelpers::Before(text, find), before);
}

void TstTextHelpers::contains()
{
    // Contains also ignores case: "S" in the text matches "s".
    QVERIFY(StringHelpers::Contains(QStringLiteral("48s52"), QStringLiteral("s")));
    QVERIFY(StringHelpers::Contains(QStringLiteral("48S52"), QStringLiteral("s")));
    QVERIFY(!StringHelpers::Contains(QStringLiteral("48n52"), QStringLiteral("s")));
    // Str gives back the text of its argument unchanged.
    QCOMPARE(StringHelpers::Str(QStringLiteral("x")), QStringLiteral("x"));
}

QTEST_GUILESS_MAIN(TstTextHelpers)
#include "tst_texthelpers.moc"
