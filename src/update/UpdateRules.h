#pragma once
// The rules of the update check that need no network: which addresses may be
// fetched, where a redirect leads, the name a download gets, the error codes
// and their log rows, byte counts as text, the MD5 check and the free name on
// the Desktop.

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <optional>

namespace UpdateRules {

// The server address when the preferences name none ("UpdateServer").
inline constexpr const char* kDefaultServer = "https://updates.example.org";
// Path of the description file on the server.
inline constexpr const char* kDescriptionPath = "/Updates/VK3.upd";
// Name of a download whose address yields no usable name.
inline constexpr const char* kFallbackName = "Vendrakollo-Update";

// The description file's address on `server` (scheme, host, optional port;
// a trailing "/" is dropped). An empty server takes the default.
QUrl descriptionAddress(const QString& server);

// https to any host; http only to the loopback host (127.0.0.1, ::1,
// localhost). Nothing else.
bool isAllowedAddress(const QUrl& url);
// A redirect from `from` to `to`: `to` must be allowed, and never leads from
// https down to http.
bool isAllowedRedirect(const QUrl& from, const QUrl& to);
// The "Location" value resolved against the request's address; nullopt when
// the value is empty.
std::optional<QUrl> redirectTarget(const QUrl& requestUrl, const QByteArray& location);

// The download's file name: the last non-empty segment of the address's path,
// decoded, reduced to [A-Za-z0-9._-] without leading dots; kFallbackName when
// nothing (or "." / "..") is left.
QString downloadName(const QUrl& url);

// The update check's code for a network error: 0 for our own abort (no row).
int errorCode(QNetworkReply::NetworkError error);
// The second log row of an error code.
QString errorRow(int code);

// 512000 and less in KB, above in MB, two decimals, the locale's separators.
QString prettyBytes(qint64 bytes);
// A size limit as people write it: a whole number of GB (1024 MB) or MB as
// "1 GB", "3 MB"; any other size as prettyBytes.
QString limitText(qint64 bytes);

// The MD5 digest of `data` as 32 upper-case hex digits.
QString md5Hex(const QByteArray& data);
// True when `expected` is 32 hex digits equal (in any letter case) to the
// digest of `data`.
bool md5Matches(const QByteArray& data, const QString& expected);
// The same for an MD5 digest (16 bytes) computed elsewhere, e.g. block by
// block while a download arrives.
bool digestMatches(const QByteArray& digest, const QString& expected);

// `name` in `folder`, or, when taken, "name (1).ext", "name (2).ext" ...
// (the extension is the text after the last dot; ".tar.gz" and the like count
// as one).
QString freeFileName(const QString& folder, const QString& name);

}
