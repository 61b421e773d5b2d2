/*
 * Holds the update rules that need no network. It builds the description address and decides which
 * addresses and redirects may be followed. It resolves redirect targets and derives a local file
 * name that will not clash, and it maps network errors to numeric codes and German status rows. It
 * also formats byte sizes and limits and checks MD5 digests.
 */
#include "update/UpdateRules.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace UpdateRules {

QUrl descriptionAddress(const QString& server)
{
    QString base = server.trimmed();
    // A blank or whitespace-only server setting falls back to the built-in server.
    if (base.isEmpty())
        base = QString::fromLatin1(kDefaultServer);
    // Any number of trailing slashes is removed ("host//" becomes "host") before the description
    // path is appended.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1String(kDescriptionPath));
}

bool isAllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("localhost");
}

bool isAllowedRedirect(const QUrl& from, const QUrl& to)
{
    if (!isAllowedAddress(to))
        return false;
    // The target must itself be allowed, and an HTTPS request may not be redirected to HTTP. HTTP
    // to HTTPS is accepted.
    return !(from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0);
}

std::optional<QUrl> redirectTarget(const QUrl& requestUrl, const QByteArray& location)
{
    const QByteArray value = location.trimmed();
    if (value.isEmpty())
        return std::nullopt;
    // A relative Location such as "/files/x.zip" keeps the request's scheme and host. The result
    // is not checked here, so callers still need isAllowedRedirect.
    return requestUrl.resolved(QUrl::fromEncoded(value));
}

QString downloadName(const QUrl& url)
{
    // Only the last non-empty path segment counts. A URL whose path ends in '/' still yields the
    // segment before that slash.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = segments.isEmpty() ? QString() : QUrl::fromPercentEncoding(segments.last().toUtf8());
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // After decoding, every character outside letters, digits, '.', '_' and '-' is removed. For
    // example, "My%20File(1).zip" becomes "MyFile1.zip". Stripping the leading dots then turns
    // ".." into an empty name, which falls back to kFallbackName.
    name.remove(unsafe);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        return QString::fromLatin1(kFallbackName);
    return name;
}

int errorCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::NoError:
    case QNetworkReply::OperationCanceledError:
        // A cancelled transfer maps to 0, as does success.
        return 0;
    case QNetworkReply::HostNotFoundError:
        return 103;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return 102;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return 106;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return 100;
    default:
        // Unlisted errors get 1000 plus their enum value, which errorRow shows through its default
        // row with the number.
        return 1000 + int(error);
    }
}

QString errorRow(int code)
{
    switch (code) {
    case 100: return QStringLiteral("     Fehler gemeldet: 100, driver error");
    case 102: return QStringLiteral("     Fehler gemeldet : 102, Connection Lost");
    case 103: return QStringLiteral("     Fehler gemeldet : 103, Unresolved Host");
    case 105: return QStringLiteral("     Fehler gemeldet : 105, Port Bind Error");
    case 106: return QStringLiteral("     Fehler gemeldet : 106, Invalid Socket State");
    case 107: return QStringLiteral("     Fehler gemeldet : 107, Invalid Port");
    case 108: return QStringLiteral("     Fehler gemeldet : 108, Out Of Memory");
    case 400: return QStringLiteral("     Fehler gemeldet : 400, Bad Request");
    case 401: return QStringLiteral("     Fehler gemeldet : 401, Unauthorized");
    case 414: return QStringLiteral("     Fehler gemeldet : 414, Request-URI Too Long");
    case 500: return QStringLiteral("     Fehler gemeldet : 500, Internal Server Error");
    case 505: return QStringLiteral("     Fehler gemeldet : 505, HTTP Version Not Supported");
    case 509: return QStringLiteral("     Fehler gemeldet : 509, Bandwidth Limit Exceeded");
    // Any code without its own row, including the 1000-range codes, gets this row with the number
    // appended.
    default: return QStringLiteral("     Fehler ist unbekannt/undefiniert. Error Code:") + QString::number(code);
    }
}

QString prettyBytes(qint64 bytes)
{
    const QLocale locale;
    // Values up to 512000 bytes are shown in KB, larger ones in MB, with two decimals in the
    // default locale's format. For example, 512000 gives 500.00 KB and 512001 gives 0.49 MB.
    if (bytes <= 512000)
        return locale.toString(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" KB");
    return locale.toString(double(bytes) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

QString limitText(qint64 bytes)
{
    constexpr qint64 kMB = qint64(1) << 20;
    constexpr qint64 kGB = qint64(1) << 30;
    // Exact multiples of a GB are checked first, so 1 GB shows as "1 GB" rather than "1024 MB",
    // while 1.5 GB shows as "1536 MB". Zero, negative and uneven sizes go to prettyBytes.
    if (bytes > 0 && bytes % kGB == 0)
        return QStringLiteral("%1 GB").arg(bytes / kGB);
    if (bytes > 0 && bytes % kMB == 0)
        return QStringLiteral("%1 MB").arg(bytes / kMB);
    return prettyBytes(bytes);
}

QString md5Hex(const QByteArray& data)
{
    // Returns 32 upper-case hex digits.
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

bool md5Matches(const QByteArray& data, const QString& expected)
{
    return digestMatches(QCryptographicHash::hash(data, QCryptographicHash::Md5), expected);
}

bool digestMatches(const QByteArray& digest, const QString& expected)
{
    // The expected text must be exactly 32 hex digits with no surrounding spaces. Letter case is
    // ignored in the comparison.
    static const QRegularExpression hex32(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return hex32.match(expected).hasMatch()
        && expected.compare(QString::fromLatin1(digest.toHex()), Qt::CaseInsensitive) == 0;
}

QString freeFileName(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (!dir.exists(name))
        return dir.filePath(name);
    // The counter goes before the extension, never into a version number:
    // "Vendrakollo-3.6.zip" -> "Vendrakollo-3.6 (1).zip"; a packed tar keeps
    // both its extensions ("x.tar.gz" -> "x (1).tar.gz").
    QString base = name;
    QString ext;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 leaves a name whose only dot is its first character, such as ".cfg", without an
    // extension, so the counter goes at its end.
    if (dot > 0) {
        base = name.left(dot);
        ext = name.mid(dot);
        // The size check keeps a name that is only ".tar" plus an extension from losing its whole
        // base.
        if (base.endsWith(QLatin1String(".tar"), Qt::CaseInsensitive) && base.size() > 4) {
            base.chop(4);
            ext.prepend(QLatin1String(".tar"));
        }
    }
    // The count goes up from 1 until a name is free in the folder, with no upper bound.
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + ext;
        if (!dir.exists(candidate))
            return dir.filePath(candidate);
    }
}

}
