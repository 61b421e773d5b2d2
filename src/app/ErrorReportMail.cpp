#include "app/ErrorReportMail.h"

#include <QDir>
#include <QRegularExpression>

namespace ErrorReportMail {

QString handledExceptionText(
    const QString& shortVersion, const QString& typeName, const QString& where, const QStringList& stack)
{
    QString text = QStringLiteral("Vendrakollo3 Version: ") + shortVersion + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += typeName + QStringLiteral(" in ") + where + QLatin1Char('\n');
    text += QLatin1Char('\n');
    if (stack.isEmpty())
        text += QLatin1Char('\n');
    for (const QString& entry : stack)
        text += entry + QLatin1Char('\n');
    text += QLatin1Char('\n');
    return text;
}

QString withoutPaths(const QString& text)
{
    QString out = text;
    const QString home = QDir::homePath();
    if (home.size() > 1)
        out.replace(home, QStringLiteral("~"));
    // A run of "/name" parts ending in "/": the folders before a file name. Not
    // after a word, a point, "~", ":" or "/", so words with slashes and web
    // addresses stay whole.
    static const QRegularExpression folders(QStringLiteral(R"((?<![\w.~:/])(?:~|\.{1,2})?(?:/[^\s/:()\[\]'"<>]+)+/)"));
    out.replace(folders, QString());
    return out;
}

QUrl mailtoUrl(const QString& address, const QString& subject, const QString& body)
{
    QByteArray url = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" + QUrl::toPercentEncoding(subject)
        + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(url, QUrl::StrictMode);
}

}
