/*
 * Reads the number at the start of a text by copying the characters it accepts into a C-form
 * buffer and parsing that without any locale, so "," and "." both work as decimal marks. Writes
 * numbers by the program's patterns, rounding on the shortest decimal text rather than on the
 * binary value, always with the German decimal comma. The remaining functions are thin wrappers:
 * case-insensitive comparison and search, and the helper namespaces built on them.
 */
#include "core/TextHelpers.h"

#include <QByteArrayView>
#include <QLocale>
#include <QThread>
#include <QVarLengthArray>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace TextHelpers {

double leadingNumber(QStringView text, bool* found)
{
    // The number's characters in C form ("." as the decimal mark), on the
    // stack: the lists call this for both cells of every comparison they sort by.
    QVarLengthArray<char, 64> digits;
    // Only ASCII digits count: QChar::isDigit also accepts digits of other scripts, which the
    // C-form parser could not read.
    const auto isDigit = [&text](qsizetype k) { return text[k].isDigit() && text[k].unicode() < 128; };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    // A sign alone is not a number: "-x" keeps "-" in the buffer but any stays false, so the
    // result is 0 with found false.
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        digits.append(char(text[i++].unicode()));
    bool any = false;
    while (i < n && isDigit(i)) {
        digits.append(char(text[i++].unicode()));
        any = true;
    }
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        const qsizetype point = i++;
        const qsizetype mark = digits.size();
        digits.append('.');
        bool frac = false;
        while (i < n && isDigit(i)) {
            digits.append(char(text[i++].unicode()));
            frac = true;
        }
        // A mark with a digit on either side stays ("5." reads 5, ".5" reads 0.5); a bare "." or
        // "," is taken back, so nothing is read.
        if (frac || any) {
            any = true;
        } else {
            i = point;
            digits.resize(mark);
        }
    }
    // An exponent is tried only after a mantissa, and one without digits is dropped: "1e+x" reads
    // 1.
    if (any && i < n && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype mark = digits.size();
        qsizetype j = i + 1;
        digits.append('e');
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            digits.append(char(text[j++].unicode()));
        bool expDigits = false;
        while (j < n && isDigit(j)) {
            digits.append(char(text[j++].unicode()));
            expDigits = true;
        }
        if (!expDigits)
            digits.resize(mark);
    }
    if (found)
        *found = any;
    if (!any)
        return 0.0;
    bool ok = false;
    const double v = QByteArrayView(digits.constData(), digits.size()).toDouble(&ok);
    // A value too large for a double, such as "1e999", comes back as 0 rather than as infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 leadingInt(QStringView text)
{
    const double v = std::trunc(leadingNumber(text));
    // The bound lies just below the qint64 maximum of about 9.223e18, so the cast cannot overflow;
    // larger magnitudes give 0. Cutting toward zero gives "12,9" -> 12 and "-3.7" -> -3.
    if (v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return qint64(v);
}

QString formatNumber(double x, QStringView pattern)
{
    // Built once; its decimalPoint() supplies the comma whatever the system locale is.
    static const QLocale german(QLocale::German, QLocale::Germany);
    const QChar decimal = german.decimalPoint().at(0);

    bool plus = false;
    qsizetype i = 0;
    if (!pattern.isEmpty() && (pattern[0] == u'+' || pattern[0] == u'-')) {
        plus = pattern[0] == u'+';
        i = 1;
    }
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool inDecimals = false;
    // Only ".", "0" and "#" count here; other characters are skipped and never appear in the
    // output. A "#" before the point adds nothing.
    for (; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'.') {
            inDecimals = true;
        } else if (c == u'0') {
            if (inDecimals) {
                ++minDec;
                ++maxDec;
            } else {
                ++minInt;
            }
        } else if (c == u'#') {
            if (inDecimals)
                ++maxDec;
        }
    }
    // NaN and infinities are written as zero.
    if (!std::isfinite(x))
        x = 0.0;

    // Round half away from zero at maxDec decimals on the shortest decimal text
    // of the magnitude, so that 2.675 rounds as written, not as stored.
    const bool negative = x < 0;
    // The shortest round-trip text of 2.675 is "2.675", even though the stored double lies
    // slightly below it.
    const QString shortest = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(u'.');
    QString digits = point < 0 ? shortest : shortest.left(point);
    QString frac = point < 0 ? QString() : shortest.mid(point + 1);
    // Only the first dropped digit decides: 2.675 with maxDec 2 has frac "675" and frac[2] == '5',
    // so digits "267" become "268".
    bool roundUp = frac.size() > maxDec && frac[maxDec] >= u'5';
    frac = frac.left(maxDec).leftJustified(maxDec, u'0');
    digits += frac;
    if (roundUp) {
        qsizetype k = digits.size() - 1;
        // The carry runs through nines: 9.996 with maxDec 2 gives "999", then "000", and a
        // prepended "1" makes "1000", which is 10 and "00".
        while (k >= 0 && digits[k] == u'9') {
            digits[k] = u'0';
            --k;
        }
        if (k < 0)
            digits.prepend(u'1');
        else
            digits[k] = QChar(digits[k].unicode() + 1);
    }
    if (digits.size() <= maxDec)
        digits = QString(maxDec - digits.size() + 1, u'0') + digits;
    QString intPart = digits.left(digits.size() - maxDec);
    QString decPart = digits.right(maxDec);
    // Trailing zeros beyond minDec are dropped: "#.##" with 1.5 gives "50" -> "5", while "###.0"
    // keeps one zero.
    while (decPart.size() > minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    // Integer digits: no leading zeros beyond minInt.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    // A pattern with no "0" before the point drops a lone zero, which is how -0.89333 becomes
    // "-,8933".
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    if (intPart.size() < minInt)
        intPart = QString(minInt - intPart.size(), u'0') + intPart;

    // The test looks at the rounded digits, so -0.004 under "0.00" is written "0,00" with no
    // minus.
    bool isZero = true;
    for (QChar c : digits)
        isZero = isZero && c == u'0';
    QString out;
    if (negative && !isZero)
        out += u'-';
    else if (plus)
        out += u'+';
    out += intPart;
    if (!decPart.isEmpty()) {
        out += decimal;
        out += decPart;
    }
    // For pattern "#" and 0.3 both parts end up empty, so a single "0" is written.
    if (intPart.isEmpty() && decPart.isEmpty())
        out += u'0';
    return out;
}

bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool containsText(QStringView text, QStringView find)
{
    // An empty find gives false here, where a plain contains() would report a match.
    return !find.isEmpty() && text.contains(find, Qt::CaseInsensitive);
}

qsizetype indexOfText(QStringView text, QStringView find, qsizetype from)
{
    return text.indexOf(find, from, Qt::CaseInsensitive);
}

}

namespace StringHelpers {

QString After(const QString& text, const QString& find)
{
    if (find.isEmpty())
        return QString();
    const qsizetype p = text.indexOf(find, 0, Qt::CaseInsensitive);
    return p < 0 ? QString() : text.mid(p + find.size());
}

QString Before(const QString& text, const QString& find)
{
    if (find.isEmpty())
        return text;
    const qsizetype p = text.indexOf(find, 0, Qt::CaseInsensitive);
    return p < 0 ? text : text.left(p);
}

bool Contains(const QString& text, const QString& find)
{
    return TextHelpers::containsText(text, find);
}

}

namespace Module1 {
void wait(int ms)
{
    // Zero or a negative value returns at once without sleeping.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
}

namespace ExceptionHelpers {
// Only builds the exception; the message passes through toStdString(), which encodes it as UTF-8.
std::runtime_error RaiseException(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

void Log(const QString& message)
{
    qInfo().noquote() << message;
}
}
