// The update check's rules without a network: the description file, version
// numbers, addresses, redirects, download names, error rows, byte counts, the
// MD5 check and free names on the Desktop.

#include "app/AppVersion.h"
#include "update/UpdateFile.h"
#include "update/UpdateRules.h"
#include "update/VersionCheck.h"

#include <QTemporaryDir>
#include <QTest>

class TestUpdateRules : public QObject {
    Q_OBJECT
private slots:
    void parsesTheDescriptionFile_data();
    void parsesTheDescriptionFile();
    void leadingVersion_data();
    void leadingVersion();
    void currentVersionIsTheProgramsOwn();
    void addresses_data();
    void addresses();
    void redirectTargets();
    void downloadNames_data();
    void downloadNames();
    void errorCodesAndRows();
    void prettyBytes();
    void limitText_data();
    void limitText();
    void md5Check();
    void freeNames();
};

void TestUpdateRules::parsesTheDescriptionFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    // The UpdateFile slot enum is carried as int so the column needs no registered metatype, and
    // is converted back to size_t to index Info.
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("value");

    // Keys match regardless of case; because lines are applied from the bottom up, the upper
    // VERSION=3.6 is written last and overwrites 3.7.
    QTest::newRow("upper line wins") << QByteArray("VERSION=3.6\nversion=3.7\n") << true << int(UpdateFile::Version)
                                     << "3.6";
    // Key and value are trimmed and the CR of a CRLF ending is dropped, so "  name = X \r" stores
    // X under NAME.
    QTest::newRow("blanks around key and value") << QByteArray("  name = X \r\n") << true << int(UpdateFile::Name)
                                                 << "X";
    // Only the text between the first and second '=' is kept: "URL=/get?file=a.zip" yields
    // "/get?file", so a value can never carry a query string with '='.
    QTest::newRow("second equals sign cuts the value")
        << QByteArray("URL=/get?file=a.zip") << true << int(UpdateFile::Url) << "/get?file";
    // A line that starts with '//' in its first column is skipped without making the file invalid.
    QTest::newRow("comment") << QByteArray("// NAME=Y\nNAME=X") << true << int(UpdateFile::Name) << "X";
    // With leading blanks the '//' line is read as an entry with an unknown key, so parse returns
    // false, while NAME=X below it is still stored.
    QTest::newRow("indented slashes are an entry") << QByteArray("  // NAME=Y\nNAME=X") << false
                                                   << int(UpdateFile::Name) << "X";
    // REQUIRE CONFIRM is normalised: "jA", matched regardless of case, becomes "True".
    QTest::newRow("confirm ja") << QByteArray("REQUIRE CONFIRM = jA") << true << int(UpdateFile::RequireConfirm)
                                << "True";
    // Any other answer, even the English "Yes", becomes "false".
    QTest::newRow("confirm yes") << QByteArray("REQUIRE CONFIRM=Yes") << true << int(UpdateFile::RequireConfirm)
                                 << "false";
    // An empty file is valid and leaves NAME empty.
    QTest::newRow("empty file") << QByteArray() << true << int(UpdateFile::Name) << "";
    // "=x" has no key and "nothing here" has no '=', so both are skipped without an error and
    // MD5SUM=ab is still read.
    QTest::newRow("lines without key ignored") << QByteArray("=x\nnothing here\nMD5SUM=ab") << true
                                               << int(UpdateFile::Md5Sum) << "ab";
    // Applied from the bottom up: VERSION (below the bad key) is stored, NAME
    // (above it) is not.
    QTest::newRow("bad key stops below") << QByteArray("NAME=X\nWHAT=1\nVERSION=4") << false
                                         << int(UpdateFile::Version) << "4";
    // Same text as the row above: the unknown WHAT stops the pass, so NAME, which lies above it,
    // stays empty.
    QTest::newRow("bad key keeps above") << QByteArray("NAME=X\nWHAT=1\nVERSION=4") << false
                                         << int(UpdateFile::Name) << "";
}

void TestUpdateRules::parsesTheDescriptionFile()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, slot);
    QFETCH(QString, value);
    UpdateFile::Info info;
    // The stored slot is checked whatever parse returns, because an invalid file can still have
    // filled slots.
    QCOMPARE(UpdateFile::parse(text, info), valid);
    QCOMPARE(info[size_t(slot)], value);
}

void TestUpdateRules::leadingVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("version");
    QTest::newRow("plain") << "3.541" << 3.541;
    // Only the leading decimal number is read, so "3.5.40" stops at the second dot and gives 3.5.
    QTest::newRow("three parts") << "3.5.40" << 3.5;
    // "3.10" is read as the decimal 3.1, which is below 3.9, not as minor version ten.
    QTest::newRow("decimal, not semantic") << "3.10" << 3.1;
    // Text after the number is ignored: "4beta" gives 4.0.
    QTest::newRow("trailing text") << "4beta" << 4.0;
    // Empty text, or text without a leading digit, gives 0.0.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no number") << "neu" << 0.0;
}

void TestUpdateRules::leadingVersion()
{
    QFETCH(QString, text);
    QFETCH(double, version);
    QCOMPARE(UpdateFile::leadingVersion(text), version);
}

void TestUpdateRules::currentVersionIsTheProgramsOwn()
{
    // The program's version is the major number plus the non-release number in thousandths: major
    // 3 with 541 gives 3.541.
    const double expected = AppVersion::majorVersion() + AppVersion::nonReleaseVersion() / 1000.0;
    QCOMPARE(UpdateFile::currentVersion(), expected);
}

void TestUpdateRules::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("allowed");
    // Plain http passes only for loopback hosts, given as the IPv4 address, the IPv6 address or
    // the name localhost.
    QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("http loopback v6") << "http://[::1]/x" << true;
    QTest::newRow("http localhost") << "http://localhost/x" << true;
    // https passes for any host.
    QTest::newRow("https") << "https://updates.example.org/x" << true;
    QTest::newRow("http elsewhere") << "http://updates.example.org/x" << false;
    // Other schemes are refused, even on loopback.
    QTest::newRow("ftp loopback") << "ftp://127.0.0.1/x" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    // An https address without a host is refused.
    QTest::newRow("no host") << "https:///x" << false;
}

void TestUpdateRules::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, allowed);
    QCOMPARE(UpdateRules::isAllowedAddress(QUrl(url)), allowed);
}

void TestUpdateRules::redirectTargets()
{
    const QUrl from(QStringLiteral("http://127.0.0.1:9/a/b"));
    // A relative Location resolves against the request address: from /a/b, ".." climbs from /a/ to
    // the root, giving /Updates/VK3.upd.
    QCOMPARE(*UpdateRules::redirectTarget(from, "../Updates/VK3.upd"), QUrl("http://127.0.0.1:9/Updates/VK3.upd"));
    // An absolute Location is taken as it stands.
    QCOMPARE(*UpdateRules::redirectTarget(from, "https://updates.example.org/y"), QUrl("https://updates.example.org/y"));
    // A Location of only blanks yields no target at all.
    QVERIFY(!UpdateRules::redirectTarget(from, "  "));

    // Never from https down to http, not even to the loopback host.
    QVERIFY(!UpdateRules::isAllowedRedirect(QUrl("https://updates.example.org/x"), QUrl("http://127.0.0.1/x")));
    // Going up from http to https is allowed.
    QVERIFY(UpdateRules::isAllowedRedirect(QUrl("http://127.0.0.1/x"), QUrl("https://updates.example.org/x")));
    // The target must itself pass isAllowedAddress: http to a non-loopback host is refused even
    // from an allowed http source.
    QVERIFY(!UpdateRules::isAllowedRedirect(QUrl("http://127.0.0.1/x"), QUrl("http://updates.example.org/x")));

    // An empty server setting falls back to the default https host; the fixed path
    // /Updates/VK3.upd is appended.
    QCOMPARE(UpdateRules::descriptionAddress(QString()), QUrl("https://updates.example.org/Updates/VK3.upd"));
    // The setting is trimmed, and its trailing slash is not doubled when the path is appended.
    QCOMPARE(UpdateRules::descriptionAddress(" http://127.0.0.1:81/ "), QUrl("http://127.0.0.1:81/Updates/VK3.upd"));
}

void TestUpdateRules::downloadNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    // The name is the last path segment.
    QTest::newRow("file") << "https://h.example.org/dl/setup.zip" << "setup.zip";
    // With a trailing slash, the segment before it becomes the name.
    QTest::newRow("trailing slash") << "https://h.example.org/dl/setup/" << "setup";
    // Decoded separators are not followed: "../../.profile" keeps only its last part and loses the
    // leading dot, giving "profile".
    QTest::newRow("encoded separators") << "https://h.example.org/dl/..%2F..%2F.profile" << "profile";
    // A name left empty once the dots are removed falls back to "Vendrakollo-Update".
    QTest::newRow("encoded dots") << "https://h.example.org/dl/%2E%2E" << "Vendrakollo-Update";
    // Blanks and non-ASCII letters are dropped: "neu eä.tar.gz" becomes "neue.tar.gz".
    QTest::newRow("blanks and umlauts") << "https://h.example.org/dl/neu%20e%C3%A4.tar.gz" << "neue.tar.gz";
    // Without a path the same fallback name is used.
    QTest::newRow("no path") << "https://h.example.org" << "Vendrakollo-Update";
}

void TestUpdateRules::downloadNames()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(UpdateRules::downloadName(QUrl(url)), name);
}

void TestUpdateRules::errorCodesAndRows()
{
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::HostNotFoundError), 103);
    // Refused and timed-out connections share the code 102.
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::ConnectionRefusedError), 102);
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::TimeoutError), 102);
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::ProtocolFailure), 106);
    // SSL and proxy errors both fold into 100.
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::SslHandshakeFailedError), 100);
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::UnknownProxyError), 100);
    // A cancelled reply gives 0, so cancelling is not counted as an error.
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::OperationCanceledError), 0);
    // ContentGoneError has no code of its own and is passed on as 1000 plus its QNetworkReply enum
    // value.
    QCOMPARE(UpdateRules::errorCode(QNetworkReply::ContentGoneError), 1000 + int(QNetworkReply::ContentGoneError));

    // The rows are compared character for character, including the blank before the colon, which
    // differs between 100 and the others.
    QCOMPARE(UpdateRules::errorRow(100), "     Fehler gemeldet: 100, driver error");
    QCOMPARE(UpdateRules::errorRow(102), "     Fehler gemeldet : 102, Connection Lost");
    QCOMPARE(UpdateRules::errorRow(509), "     Fehler gemeldet : 509, Bandwidth Limit Exceeded");
    // A code without a row of its own, here 101, gets the "unbekannt" row with the number
    // appended.
    QCOMPARE(UpdateRules::errorRow(101), "     Fehler ist unbekannt/undefiniert. Error Code:101");
}

void TestUpdateRules::prettyBytes()
{
    // The German locale makes the decimal comma and the '.' thousands separator fixed; the C
    // locale is set again at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Up to 512000 bytes the value is shown in KB: 512000 / 1024 = 500,00 KB.
    QCOMPARE(UpdateRules::prettyBytes(512000), "500,00 KB");
    // One byte more switches to MB: 512001 / 1048576 ≈ 0,49 MB.
    QCOMPARE(UpdateRules::prettyBytes(512001), "0,49 MB");
    QCOMPARE(UpdateRules::prettyBytes(0), "0,00 KB");
    // There is no GB step here: 5 GiB shows as 5.120,00 MB, with thousands grouping.
    QCOMPARE(UpdateRules::prettyBytes(5LL * 1024 * 1048576), "5.120,00 MB");
    QLocale::setDefault(QLocale::c());
}

void TestUpdateRules::limitText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // versioncheck's default cap renders as 1 GB.
    QTest::newRow("the download cap") << versioncheck::kDefaultMaxBytes << "1 GB";
    // Whole multiples of 1024^3 bytes show as a whole number of GB.
    QTest::newRow("whole GB") << qint64(5) * 1024 * 1048576 << "5 GB";
    // Whole multiples of 1048576 bytes show as a whole number of MB.
    QTest::newRow("whole MB") << qint64(3) * 1048576 << "3 MB";
    // 1536 MiB is not a whole GB, so it stays in MB without decimals.
    QTest::newRow("MB above a GB") << qint64(1536) * 1048576 << "1536 MB";
    // Any other size falls back to the prettyBytes form with two decimals.
    QTest::newRow("other size") << qint64(3) * 1048576 + 1 << "3,00 MB";
    // 1000 / 1024 ≈ 0,98 KB.
    QTest::newRow("small") << qint64(1000) << "0,98 KB";
    QTest::newRow("nothing") << qint64(0) << "0,00 KB";
}

void TestUpdateRules::limitText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString got = UpdateRules::limitText(bytes);
    // The locale is set back before QCOMPARE, because a failing comparison returns from the slot
    // and would otherwise leave German as the default for the following rows.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(got, text);
}

void TestUpdateRules::md5Check()
{
    const QByteArray data("abc");
    // md5Hex returns upper-case hex.
    QCOMPARE(UpdateRules::md5Hex(data), "900150983CD24FB0D6963F7D28E17F72");
    // md5Matches ignores case.
    QVERIFY(UpdateRules::md5Matches(data, "900150983cd24fb0d6963f7d28e17f72"));
    // A sum one character short does not match.
    QVERIFY(!UpdateRules::md5Matches(data, "900150983cd24fb0d6963f7d28e17f7"));
    // An empty expected sum does not match non-empty data.
    QVERIFY(!UpdateRules::md5Matches(data, QString()));
    // Empty data is hashed like any other input and matches its lower-case sum.
    QVERIFY(UpdateRules::md5Matches(QByteArray(), "d41d8cd98f00b204e9800998ecf8427e"));
}

void TestUpdateRules::freeNames()
{
    QTemporaryDir dir;
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "setup.zip"), dir.filePath("setup.zip"));
    // A temporary QFile opened for writing creates an empty file and closes it when destroyed,
    // which is enough to mark the name as taken.
    QFile(dir.filePath("setup.zip")).open(QIODevice::WriteOnly);
    // A taken name gets " (1)" before the extension, then the next free number.
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "setup.zip"), dir.filePath("setup (1).zip"));
    QFile(dir.filePath("setup (1).zip")).open(QIODevice::WriteOnly);
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "setup.zip"), dir.filePath("setup (2).zip"));
    QFile(dir.filePath("setup")).open(QIODevice::WriteOnly);
    // A name without an extension gets the counter at its end.
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "setup"), dir.filePath("setup (1)"));
    // The counter goes before the last extension, not into a version number.
    for (const char* taken : {"Vendrakollo-3.6.zip", "Vendrakollo-3.6.tar.gz"})
        QFile(dir.filePath(taken)).open(QIODevice::WriteOnly);
    // "3.6" is never split: the counter goes before ".zip", and before the whole ".tar.gz".
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "Vendrakollo-3.6.zip"), dir.filePath("Vendrakollo-3.6 (1).zip"));
    QCOMPARE(UpdateRules::freeFileName(dir.path(), "Vendrakollo-3.6.tar.gz"),
        dir.filePath("Vendrakollo-3.6 (1).tar.gz"));
}

// Runs with a QCoreApplication only, since these checks need no widgets.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_updaterules.moc"
