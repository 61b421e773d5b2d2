#pragma once
// QCOMPARE for numbers that may differ by a tolerance. On a miss the failure
// names both expressions with their values, the difference and the tolerance,
// each in the shortest form that reads back as the same double, so a test log
// shows by how much it missed:
//
//   VK_COMPARE_FUZZY(position.longitude, 280.3678, kArcSecond);
//
// NaN never compares equal; a negative tolerance is a fault of the test.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTest>

#include <cmath>
#include <optional>

namespace VkTest {

inline QString fuzzyNumber(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// The failure text of a comparison, or nothing when actual lies within
// tolerance of expected.
inline std::optional<QString> fuzzyMismatch(
    double actual, double expected, double tolerance, const char* actualExpr, const char* expectedExpr)
{
    const double difference = std::abs(actual - expected);
    if (tolerance >= 0 && difference <= tolerance)
        return std::nullopt;
    return QStringLiteral("Compared values differ by more than the tolerance.\n"
                          "   Actual   (%1): %2\n"
                          "   Expected (%3): %4\n"
                          "   Difference: %5, tolerance: %6")
        .arg(QString::fromUtf8(actualExpr), fuzzyNumber(actual), QString::fromUtf8(expectedExpr), fuzzyNumber(expected),
            fuzzyNumber(difference), fuzzyNumber(tolerance));
}

inline bool compareFuzzy(double actual, double expected, double tolerance, const char* actualExpr,
    const char* expectedExpr, const char* file, int line)
{
    const std::optional<QString> mismatch = fuzzyMismatch(actual, expected, tolerance, actualExpr, expectedExpr);
    if (!mismatch)
        return true;
    QTest::qFail(mismatch->toUtf8().constData(), file, line);
    return false;
}

}

#define VK_COMPARE_FUZZY(actual, expected, tolerance)                                                                  \
    do {                                                                                                               \
        if (!VkTest::compareFuzzy(                                                                                     \
                double(actual), double(expected), double(tolerance), #actual, #expected, __FILE__, __LINE__))          \
            return;                                                                                                    \
    } while (false)
