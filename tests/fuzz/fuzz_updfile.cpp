// The update description file on any bytes: parsing never crashes, a second
// parse into the filled slots gives the same slots, the offered version is a
// finite number not below 0, and the download name made from the URL slot is
// always a plain name of [A-Za-z0-9._-] that starts with no dot.

#include "update/UpdateFile.h"
#include "update/UpdateRules.h"

#include "FuzzInput.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    UpdateFile::Info info;
    const bool valid = UpdateFile::parse(text, info);
    UpdateFile::Info again = info;
    if (UpdateFile::parse(text, again) != valid || again != info)
        FuzzInput::fail("a second parse changed the slots", QString::fromUtf8(text.left(300)));

    const double version = UpdateFile::leadingVersion(info[UpdateFile::Version]);
    if (!std::isfinite(version) || version < 0)
        FuzzInput::fail("odd version", info[UpdateFile::Version]);

    const QUrl url = QUrl(QStringLiteral("https://updates.example.org/Updates/VK3.upd")).resolved(QUrl(info[UpdateFile::Url]));
    const QString name = UpdateRules::downloadName(url);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    if (!plain.match(name).hasMatch())
        FuzzInput::fail("unsafe download name", name);
    UpdateRules::isAllowedAddress(url);
    UpdateRules::md5Matches(text, info[UpdateFile::Md5Sum]);
    return 0;
}
