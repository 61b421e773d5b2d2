// The tolerance comparison of the tests: what passes, and what a miss prints.
#include "support/FuzzyCompare.h"

#include <QTest>

#include <limits>

// Tests VkTest::fuzzyMismatch, which gives no value on a pass and a message on a miss, and the
// VK_COMPARE_FUZZY macro used inside test functions.
class TestFuzzyCompare : public QObject {
    Q_OBJECT

private slots:
    void withinTolerance_data();
    void withinTolerance();
    void missNamesValuesAndTolerance();
    void failureReachesTheTestLog();
};

// The rows show that the bound is inclusive: in "on the bound", |1.5 − 1.25| = 0.25 equals the
// tolerance and passes. A NaN on either side, or a negative tolerance, fails even when the values
// are the same.
void TestFuzzyCompare::withinTolerance_data()
{
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("equal");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One arc second in degrees, the tolerance of the chart positions.
    const double arcSecond = 1.0 / 3600;
    QTest::newRow("exact") << 280.5 << 280.5 << 0.0 << true;
    QTest::newRow("inside one arc second") << 280.5 + 0.9 * arcSecond << 280.5 << arcSecond << true;
    QTest::newRow("on the bound") << 1.5 << 1.25 << 0.25 << true;
    QTest::newRow("outside one arc second") << 280.5 + 1.1 * arcSecond << 280.5 << arcSecond << false;
    // The difference counts on both sides of the expected value. Here 0.001 below 0 is ten times
    // the tolerance 1e-4.
    QTest::newRow("below expected") << -0.001 << 0.0 << 1e-4 << false;
    QTest::newRow("NaN actual") << nan << 0.0 << 1.0 << false;
    QTest::newRow("NaN both") << nan << nan << 1.0 << false;
    QTest::newRow("negative tolerance") << 1.0 << 1.0 << -1.0 << false;
}

void TestFuzzyCompare::withinTolerance()
{
    QFETCH(double, actual);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    QFETCH(bool, equal);
    // A pass is the absence of a message, so has_value() is negated before it is compared with the
    // row's flag.
    QCOMPARE(!VkTest::fuzzyMismatch(actual, expected, tolerance, "actual", "expected").has_value(), equal);
}

void TestFuzzyCompare::missNamesValuesAndTolerance()
{
    const double longitude = 280.36781;
    // The difference 280.36781 − 280.3678 is 1e-5, ten times the tolerance. Only the leading
    // digits of the printed difference are matched, so whatever follows them is left open.
    const std::optional<QString> text = VkTest::fuzzyMismatch(longitude, 280.3678, 1e-6, "longitude", "280.3678");
    QVERIFY(text);
    QVERIFY2(text->contains(QStringLiteral("Actual   (longitude): 280.36781")), qPrintable(*text));
    QVERIFY2(text->contains(QStringLiteral("Expected (280.3678): 280.3678")), qPrintable(*text));
    QVERIFY2(text->contains(QStringLiteral("tolerance: 1e-06")), qPrintable(*text));
    QVERIFY2(text->contains(QStringLiteral("Difference: 1.00000000")), qPrintable(*text));
}

void TestFuzzyCompare::failureReachesTheTestLog()
{
    // In doubles, 0.1 + 0.2 differs from 0.3 by about 5.6e-17, inside 1e-15, so this check must
    // pass.
    VK_COMPARE_FUZZY(0.1 + 0.2, 0.3, 1e-15);
    // Abort makes the next failing check count as expected and ends the function. Reaching QFAIL
    // would mean the macro went on after a miss.
    QEXPECT_FAIL("", "a miss by 1e-3 with tolerance 1e-6 fails the test", Abort);
    VK_COMPARE_FUZZY(2.001, 2.0, 1e-6);
    QFAIL("VK_COMPARE_FUZZY went on after a miss");
}

QTEST_GUILESS_MAIN(TestFuzzyCompare)
#include "tst_fuzzycompare.moc"
