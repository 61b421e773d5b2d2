#include "core/TextHelpers.h"

#include <QLocale>
#include <QThread>
#include <QtDebug>

#include <cmath>
#include <limits>

namespace TextHelpers {

double leadingNumber(QStringView text, bool* found)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString digits;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        digits += text[i++];
    bool any = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits += text[i++];
        any = true;
    }
    if (i < n && (text[i] == u'.' || text[i] == u',')) {
        const qsizetype point = i++;
        bool frac = false;
        QString fracDigits;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            fracDigits += text[i++];
            frac = true;
        }
        if (frac || any) {
            digits += u'.';
            digits += fracDigits;
            any = any || frac;
        } else {
            i = point;
        }
    }
    if (any && i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exp += text[j++];
        bool expDigits = false;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            exp += text[j++];
            expDigits = true;
        }
        if (expDigits)
            digits += exp;
    }
    if (found)
        *found = any;
    if (!any)
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

qint64 leadingInt(QStringView text)
{
    const double v = std::trunc(leadingNumber(text));
    if (v >= 9.2e18 || v <= -9.2e18)
        return 0;
    return qint64(v);
}

QString formatNumber(double x, QStringView pattern)
{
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
    if (!std::isfinite(x))
        x = 0.0;

    // Round half away from zero at maxDec decimals on the shortest decimal text
    // of the magnitude, so that 2.675 rounds as written, not as stored.
    const bool negative = x < 0;
    const QString shortest = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(u'.');
    QString digits = point < 0 ? shortest : shortest.left(point);
    QString frac = point < 0 ? QString() : shortest.mid(point + 1);
    bool roundUp = frac.size() > maxDec && frac[maxDec] >= u'5';
    frac = frac.left(maxDec).leftJustified(maxDec, u'0');
    digits += frac;
    if (roundUp) {
        qsizetype k = digits.size() - 1;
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
    while (decPart.size() > minDec && decPart.endsWith(u'0'))
        decPart.chop(1);
    // Integer digits: no leading zeros beyond minInt.
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    if (intPart.size() < minInt)
        intPart = QString(minInt - intPart.size(), u'0') + intPart;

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
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
}

namespace ExceptionHelpers {
std::runtime_error RaiseException(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

void Log(const QString& message)
{
    qInfo().noquote() << message;
}
}
