#pragma once
// Small text routines used everywhere: reading the number at the start of a
// text, writing numbers by the program's number patterns (German locale,
// whatever the system locale is), case-insensitive comparison and search, and
// the one-character line-end texts.

#include <QString>
#include <QStringView>

#include <stdexcept>

namespace TextHelpers {

// The number at the start of a text: leading blanks skipped, an optional sign,
// digits with "." or "," as the decimal mark, an optional exponent ("1e3");
// reading stops at the first character that cannot continue the number.
// Nothing readable gives 0 (and *found = false when given).
double leadingNumber(QStringView text, bool* found = nullptr);
// The same cut towards zero to an integer.
qint64 leadingInt(QStringView text);

// Writes x by a number pattern of the program:
//   "0" a digit always written, "#" a digit written only when significant,
//   "." the decimal separator (a comma: German locale), a leading "+" a sign
//   always written, a leading "-" (or none) a minus only for negative numbers.
// The last digit shown is rounded (halves away from zero); a value that rounds
// to zero carries no minus. Examples: "00" 5 -> "05"; "-0000" -500 -> "-0500";
// "+##.####" -0.89333 -> "-,8933"; "+0.0##" -2 -> "-2,0"; "###.0" 12.34 -> "12,3".
QString formatNumber(double x, QStringView pattern);

// Case-insensitive text comparison and search (the program's default).
bool sameText(QStringView a, QStringView b);
bool containsText(QStringView text, QStringView find);
qsizetype indexOfText(QStringView text, QStringView find, qsizetype from = 0);

}

// The text functions of the StringHelpers module. Finding is case-insensitive;
// positions count characters.
namespace StringHelpers {
// The part behind the first occurrence of find; empty when absent or find is empty.
QString After(const QString& text, const QString& find);
// The part in front of the first occurrence; the whole text when absent or find is empty.
QString Before(const QString& text, const QString& find);
// True when find occurs in text; false for an empty find.
bool Contains(const QString& text, const QString& find);
inline QString Str(const QString& text)
{
    return text;
}
}

namespace Module1 {
inline QString EOL()
{
    return QStringLiteral("\n");
}
inline QString LF()
{
    return QStringLiteral("\n");
}
inline QString CR()
{
    return QStringLiteral("\r");
}
inline QString TAB()
{
    return QStringLiteral("\t");
}
// Blocks the calling (GUI) thread for ms milliseconds.
void wait(int ms);
}

namespace ExceptionHelpers {
// The error object for a message; the caller decides whether to throw it.
std::runtime_error RaiseException(const QString& message);
// Writes message to the system log (informational).
void Log(const QString& message);
}
