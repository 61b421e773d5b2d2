/*
 * Compares Module1's Julian day and equation of time with the output of the external swetest
 * program, which is run once per data row with the same moment written in its own argument form.
 * runSwetest starts the process and returns all it printed. Each test pulls the reference number
 * out of that text, computes its own value and compares the two within a fixed tolerance. Julian
 * days are also turned back into a date that must format to the input text. The whole set is
 * skipped when swetest is not executable.
 */
#include "core/Calendar.h"
#include "core/LocalTime.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// Julian days and the equation of time against the real swetest program
// (Debian package libswe; its output is the outside reference here).
static const QString kSwetest = QStringLiteral("/usr/bin/swetest");
// 1e-8 days is under a millisecond: 86400 s × 1e-8 ≈ 0.86 ms.
static constexpr double kJdTolerance = 1e-8; // days
// Hour values are multiplied by 3600 before they are compared against this.
static constexpr double kEquationTolerance = 0.05; // seconds of time

// Returns an empty string when the program does not finish within 30 seconds; the callers then
// fail on the missing number and print the empty output.
static QString runSwetest(const QStringList& args)
{
    QProcess p;
    // Error output is merged into the returned text, so a swetest complaint shows up in the
    // failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kSwetest, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAll());
}

class TstSwetestCompare : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void julianDay_data();
    void julianDay();
    void equationOfTime_data();
    void equationOfTime();
};

void TstSwetestCompare::initTestCase()
{
    if (!QFileInfo(kSwetest).isExecutable())
        QSKIP("swetest is not installed");
}

void TstSwetestCompare::julianDay_data()
{
    // Our date text, hours, and the same moment in swetest's arguments.
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("sweDate");
    QTest::addColumn<QString>("sweTime");
    // The date column is our padded text with an optional " jul" mark; sweDate writes the same day
    // unpadded, with "jul" appended directly.
    QTest::newRow("J2000") << "01.01.2000" << 12.0 << "1.1.2000"
                           << "12:00:00";
    QTest::newRow("evening") << "31.12.1999" << 18.0 << "31.12.1999"
                             << "18:00:00";
    QTest::newRow("last Julian day") << "04.10.1582" << 0.0 << "4.10.1582"
                                     << "0:00:00";
    QTest::newRow("first Gregorian day") << "15.10.1582" << 0.0 << "15.10.1582"
                                         << "0:00:00";
    QTest::newRow("epoch") << "01.01.-4712" << 12.0 << "1.1.-4712"
                           << "12:00:00";
    QTest::newRow("before Christ") << "12.07.-1000" << 6.5 << "12.7.-1000"
                                   << "6:30:00";
    QTest::newRow("medieval") << "24.12.1234" << 3.25 << "24.12.1234"
                              << "3:15:00";
    QTest::newRow("leap day") << "29.02.1960" << 23.75 << "29.2.1960"
                              << "23:45:00";
    // A " jul" mark asks for the Julian calendar even long after 1582; the 01.03.1700 row is the
    // same year in the Gregorian calendar.
    QTest::newRow("Julian chart after the reform") << "01.01.1700 jul" << 12.0 << "1.1.1700jul"
                                                   << "12:00:00";
    QTest::newRow("Gregorian 1700") << "01.03.1700" << 12.0 << "1.3.1700"
                                    << "12:00:00";
    QTest::newRow("future") << "31.12.2199" << 0.5 << "31.12.2199"
                            << "0:30:00";
}

void TstSwetestCompare::julianDay()
{
    QFETCH(QString, date);
    QFETCH(double, hours);
    QFETCH(QString, sweDate);
    QFETCH(QString, sweTime);
    const QString out = runSwetest({"-b" + sweDate, "-ut" + sweTime, "-p0", "-fJ"});
    // The reference is the number after "UT:" in swetest's output; the character class allows a
    // sign and a fraction.
    const auto m = QRegularExpression(QStringLiteral("UT:\\s+([0-9.\\-]+)")).match(out);
    QVERIFY2(m.hasMatch(), qPrintable(out));
    const double expected = m.captured(1).toDouble();
    const auto jd = Module1::julianDay(date, hours);
    QVERIFY(jd.has_value());
    QVERIFY2(qAbs(*jd - expected) < kJdTolerance,
        qPrintable(QString::number(*jd, 'f', 9) + " != " + QString::number(expected, 'f', 9)));
    // And back to the same calendar day (a Julian chart after 1582 comes back
    // in the Julian calendar when asked for it).
    const JdDate back = Module1::jdToDate(*jd, date.endsWith(u"jul") || *jd < 2299160.5).value();
    // section() drops the " jul" mark from the expected text, since formatDate gets only day,
    // month and year.
    QCOMPARE(Module1::formatDate(back.day, back.month, back.year), date.section(QLatin1Char(' '), 0, 0));
}

void TstSwetestCompare::equationOfTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("sweDate");
    QTest::addColumn<QString>("sweTime");
    QTest::newRow("new year 2000") << "01.01.2000" << 12.0 << "1.1.2000"
                                   << "12:00:00";
    QTest::newRow("November maximum") << "03.11.2000" << 12.0 << "3.11.2000"
                                      << "12:00:00";
    QTest::newRow("February minimum") << "11.02.1985" << 6.0 << "11.2.1985"
                                      << "6:00:00";
    QTest::newRow("1800") << "15.06.1800" << 0.0 << "15.6.1800"
                          << "0:00:00";
    QTest::newRow("Julian 1650") << "20.07.1650 jul" << 18.0 << "20.7.1650jul"
                                 << "18:00:00";
}

void TstSwetestCompare::equationOfTime()
{
    QFETCH(QString, date);
    QFETCH(double, hours);
    QFETCH(QString, sweDate);
    QFETCH(QString, sweTime);
    // The test relies on the trimmed output being one single number, the equation of time in
    // seconds.
    const QString out = runSwetest({"-b" + sweDate, "-ut" + sweTime, "-py", "-fl", "-head"});
    bool ok = false;
    const double expectedSeconds = out.trimmed().toDouble(&ok);
    QVERIFY2(ok, qPrintable(out));
    // The Julian day comes from our own date text, so an error in julianDay would show here too.
    const auto e = Module1::equationOfTimeHours(*Module1::julianDay(date, hours));
    QVERIFY(e.has_value());
    // Hours times 3600 are compared with swetest's seconds. The check after it expects deltaE, fed
    // the time in swetest's text form such as "6:00:00", to give the same amount with the opposite
    // sign.
    QVERIFY2(qAbs(*e * 3600.0 - expectedSeconds) < kEquationTolerance,
        qPrintable(QString::number(*e * 3600.0, 'f', 4) + " != " + QString::number(expectedSeconds, 'f', 4)));
    // deltaE is the correction from true to mean local time: the negated value.
    QVERIFY(qAbs(Module1::deltaE(date, sweTime, {}, {}) * 3600.0 + expectedSeconds) < kEquationTolerance);
}

QTEST_GUILESS_MAIN(TstSwetestCompare)
#include "tst_swetestcompare.moc"
