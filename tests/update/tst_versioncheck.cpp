// One update attempt against a local HTTP server: the check, redirects,
// refusals, the version comparison, the verified download and its hand-over,
// a download too large, cancelling and connection errors.

#include "LocalHttpServer.h"
#include "LoopbackFileServer.h"
#include "RecordingUpdateView.h"
#include "update/UpdateRules.h"
#include "update/VersionCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts every request the manager creates, so a test can prove that a refused address never
// reaches the network.
class CountingNetwork : public QNetworkAccessManager {
public:
    int requests = 0;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        // The request is counted before the base class builds the reply, so a request that fails
        // later is counted too.
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

// A plain 200 answer with the given body and no extra headers.
HttpRoute ok(const QByteArray& body)
{
    return HttpRoute {200, "OK", {}, body, false};
}

// 301 gets the reason "Moved Permanently", any other status "Found"; the Location header carries
// the target as given, relative or absolute.
HttpRoute redirect(int status, const QByteArray& location)
{
    return HttpRoute {status, status == 301 ? "Moved Permanently" : "Found", {"Location: " + location}, "moved", false};
}

// A valid description: a comment line the parser skips, then NAME and VERSION, then optional extra
// lines such as URL or MD5SUM.
QByteArray description(const QByteArray& version, const QByteArray& extra = QByteArray())
{
    return "// update description\nNAME=Vendrakollo\nVERSION=" + version + "\n" + extra;
}

}

class TestVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { delete m_attempt.data(); } // one a failed test left running
    void comparesVersions_data();
    void comparesVersions();
    void followsFiveRedirectsAndNoMore();
    void resolvesARelativeLocation();
    void serverRefusals_data();
    void serverRefusals();
    void invalidDescriptionClosesTheWindow();
    void download_data();
    void download();
    void bigDownloadArrivesWhole();
    void tooLargeIsStoppedAndDeleted_data();
    void tooLargeIsStoppedAndDeleted();
    void refusedAddressesSendNothing();
    void cancelAbortsAtOnce();
    void connectionErrorIsReported();

private:
    QPointer<versioncheck> start(
        const QUrl& address, double current, QNetworkAccessManager* network = nullptr, qint64 maxBytes = 0);
    void waitForEnd();
    QUrl descriptionUrl() const { return QUrl(QString::fromLatin1(m_server->base() + "/Updates/VK3.upd")); }

    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<RecordingUpdateView> m_view;
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<QTemporaryDir> m_desktop;
    // The attempt deletes itself when it ends, so this QPointer turns null, which is what
    // waitForEnd waits for.
    QPointer<versioncheck> m_attempt;
    // The attempt's work folder, copied at start because neither the attempt nor its accessor is
    // left once it ends.
    QString m_work;
};

void TestVersionCheck::init()
{
    m_server = std::make_unique<LocalHttpServer>();
    // A server that failed to listen would make every later request fail.
    QVERIFY(m_server->isListening());
    m_view = std::make_unique<RecordingUpdateView>();
    m_temp = std::make_unique<QTemporaryDir>();
    m_desktop = std::make_unique<QTemporaryDir>();
}

QPointer<versioncheck> TestVersionCheck::start(
    const QUrl& address, double current, QNetworkAccessManager* network, qint64 maxBytes)
{
    versioncheck::Setup setup;
    setup.address = address;
    setup.currentVersion = current;
    // Work folders are made under m_temp, which waitForEnd later checks to be empty.
    setup.tempParent = m_temp->path();
    // Only the path is set; download creates the folder itself, while bigDownloadArrivesWhole
    // leaves it to the attempt.
    setup.desktop = m_desktop->filePath(QStringLiteral("Desktop"));
    // The view is handed over as a factory; it captures the pointer at this moment, so a replaced
    // m_view is only used by a later start.
    setup.view = [v = m_view.get()] { return v; };
    setup.network = network;
    if (maxBytes > 0)
        setup.maxBytes = maxBytes;
    m_attempt = new versioncheck(std::move(setup));
    m_attempt->checkVer(false);
    // m_attempt is checked again after checkVer because the attempt may already be gone, and then
    // no work folder is recorded.
    m_work = m_attempt ? m_attempt->workFolder() : QString();
    return m_attempt;
}

void TestVersionCheck::waitForEnd()
{
    // 15 s covers even the large download rows.
    QTRY_VERIFY_WITH_TIMEOUT(m_attempt.isNull(), 15000);
    QVERIFY2(m_work.isEmpty() || !QFileInfo::exists(m_work), qPrintable(m_work));
    // Nothing at all may be left under the temp parent.
    QCOMPARE(QDir(m_temp->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestVersionCheck::comparesVersions_data()
{
    QTest::addColumn<double>("current");
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<bool>("newer");
    // "3.10" reads as 3.1, below the installed 3.9, so no update is offered.
    QTest::newRow("3.10 is older than 3.9") << 3.9 << QByteArray("3.10") << false;
    // Read as decimals, 3.541 is greater than 3.540.
    QTest::newRow("3.541 is newer than 3.540") << 3.540 << QByteArray("3.541") << true;
    // "3.5.40" reads as 3.5, below 3.54.
    QTest::newRow("3.5.40 reads as 3.5") << 3.540 << QByteArray("3.5.40") << false;
    // An offered version without a number reads as 0.
    QTest::newRow("no number") << 3.540 << QByteArray("neu") << false;
}

void TestVersionCheck::comparesVersions()
{
    QFETCH(double, current);
    QFETCH(QByteArray, offered);
    QFETCH(bool, newer);
    m_server->route("/Updates/VK3.upd", ok(description(offered)));
    m_view->answerOk = false; // declines the download
    start(descriptionUrl(), current);
    waitForEnd();

    // The first four rows are the same whether a newer version is found or not.
    QCOMPARE(m_view->log.mid(0, 4),
        QStringList({"Mit Server verbinden", "     Headers empfangen", "Beginne Übertragung", "Übertragung komplett"}));
    QCOMPARE(m_server->seen.size(), 1);
    QCOMPARE(m_server->seen.first().userAgent, QByteArray("Vendrakollo"));
    if (newer) {
        // A question is recorded as its title and its text joined by '|'.
        QCOMPARE(m_view->asked, QStringList {"Neue Version verfügbar|Neue Version verfügbar!\nSoll das Update geladen werden?"});
        QCOMPARE(m_view->status(), "Upgrade abgebrochen.");
        QCOMPARE(m_view->lastLogRow(), "Benutzer wünscht Update. Fertig.");
        // Declining still leaves the bar full.
        QCOMPARE(m_view->progress, m_view->progressMax);
    } else {
        QVERIFY(m_view->asked.isEmpty());
        // No question is asked; one message says the installed version is the newest.
        QCOMPARE(m_view->messages, QStringList {"Sie haben die neueste Version von Vendrakollo"});
        QCOMPARE(m_view->status(), "Fertig. Sie haben bereits die neueste Version.");
        QCOMPARE(m_view->lastLogRow(), "Alle Vorgänge beendet. Keine neue Version verfügbar.");
    }
    QCOMPARE(m_view->startCaption, "Nochmal");
    QVERIFY(m_view->startEnabled);
    QCOMPARE(m_view->stopCaption, "Schließen");
}

void TestVersionCheck::followsFiveRedirectsAndNoMore()
{
    // The description path redirects to itself, so the loop can only end through the redirect
    // limit.
    m_server->route("/Updates/VK3.upd", redirect(302, "/Updates/VK3.upd"));
    start(descriptionUrl(), 3.540);
    waitForEnd();
    QTest::qWait(200); // nothing more arrives after the attempt ended

    const QString follow = QStringLiteral("     Server reports 302: Found Elsewhere. Following Redirect");
    QCOMPARE(m_view->log.count(follow), 5);
    QCOMPARE(m_view->log.mid(m_view->log.size() - 2),
        QStringList({"     Server reports 302: Found Elsewhere.", "          Already followed five redirects. Fail."}));
    // The first request plus five followed redirects: the sixth 302 is reported without being
    // followed, and the attempt fails.
    QCOMPARE(m_server->seen.size(), 6);
    QCOMPARE(m_view->status(), "Server Error. Bitte später nochmal versuchen.");
    QVERIFY(m_view->startEnabled);
    // A redirect failure shows in the status and the log, never in a message box.
    QVERIFY(m_view->messages.isEmpty());
}

void TestVersionCheck::resolvesARelativeLocation()
{
    m_server->route("/a/b", redirect(301, "../Updates/VK3.upd"));
    // 1.0 is older than 3.540, so the attempt ends without a question.
    m_server->route("/Updates/VK3.upd", ok(description("1.0")));
    start(QUrl(QString::fromLatin1(m_server->base() + "/a/b")), 3.540);
    waitForEnd();
    QCOMPARE(m_server->seen.size(), 2);
    QCOMPARE(m_server->seen.at(1).path, QByteArray("/Updates/VK3.upd"));
    // The followed request keeps the description's user agent.
    QCOMPARE(m_server->seen.at(1).userAgent, QByteArray("Vendrakollo"));
    QVERIFY(m_view->log.contains("     Server reports 301: Moved Permanently. Following Redirect"));
    QCOMPARE(m_view->status(), "Fertig. Sie haben bereits die neueste Version.");
}

void TestVersionCheck::serverRefusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("row");
    QTest::newRow("403") << 403 << "     Server reports 403: Verboten! Download nicht möglich";
    QTest::newRow("404") << 404 << "     Server reports 404: File nicht gefunden! Download nicht möglich!";
    // 204 does not count as success, and the route sends it without a body.
    QTest::newRow("204 is no success") << 204 << "     Unerwartete HTTP-Antwort: 204. Vorgang abgebrochen.";
    // A redirect status without a Location cannot be followed and is reported as an unexpected
    // answer.
    QTest::newRow("302 without Location") << 302 << "     Unerwartete HTTP-Antwort: 302. Vorgang abgebrochen.";
}

void TestVersionCheck::serverRefusals()
{
    QFETCH(int, status);
    QFETCH(QString, row);
    m_server->route("/Updates/VK3.upd", HttpRoute {status, "Nein", {}, status == 204 ? "" : "body", false});
    start(descriptionUrl(), 3.540);
    waitForEnd();
    // A short wait gives any duplicate row time to arrive before the rows are counted.
    QTest::qWait(100);
    QCOMPARE(m_view->log.count(row), 1);
    for (const QString& r : std::as_const(m_view->log))
        QVERIFY2(!r.trimmed().startsWith(QLatin1String("Fehler")), qPrintable(r));
    QCOMPARE(m_view->status(), "Server Error. Bitte später nochmal versuchen.");
    QCOMPARE(m_view->startCaption, "Nochmal");
    QVERIFY(m_view->startEnabled);
    QCOMPARE(m_view->stopCaption, "Schließen");
}

void TestVersionCheck::invalidDescriptionClosesTheWindow()
{
    // The unknown key WHAT makes parse fail; VERSION=9 below it is still read but must not lead to
    // an update question.
    m_server->route("/Updates/VK3.upd", ok("NAME=X\nWHAT=1\nVERSION=9\n"));
    start(descriptionUrl(), 3.540);
    waitForEnd();
    QCOMPARE(m_view->messages, QStringList {"Fehler im Updatefile!"});
    // An invalid description closes the view instead of leaving it open for a retry.
    QVERIFY(m_view->closed);
    QVERIFY(m_view->asked.isEmpty());
}

void TestVersionCheck::download_data()
{
    const QByteArray body("the new version");
    // The lower-case hex of the body's MD5, as the first row writes it into MD5SUM.
    const QByteArray md5 = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex().toLower();
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<bool>("verified");
    QTest::newRow("lower-case sum, no CHECKMD5") << QByteArray("MD5SUM=" + md5 + "\n") << true;
    QTest::newRow("CHECKMD5 Ja, upper-case sum") << QByteArray("CHECKMD5=Ja\nMD5SUM=" + md5.toUpper() + "\n") << true;
    // A sum of the right length that does not match the body.
    QTest::newRow("wrong sum") << QByteArray("MD5SUM=0123456789abcdef0123456789abcdef\n") << false;
    // With no MD5SUM at all, the download counts as not verified.
    QTest::newRow("no sum") << QByteArray("CHECKMD5=Nein\n") << false;
}

void TestVersionCheck::download()
{
    QFETCH(QByteArray, extra);
    QFETCH(bool, verified);
    const QByteArray body("the new version");
    m_server->route(
        "/Updates/VK3.upd", ok(description("3.541", "URL=" + m_server->base() + "/dl/Vendrakollo-3.6.zip\n" + extra)));
    m_server->route("/dl/Vendrakollo-3.6.zip", ok(body));
    const QString desktop = m_desktop->filePath(QStringLiteral("Desktop"));
    QVERIFY(QDir().mkpath(desktop));
    // A file of the same name on the Desktop: the download gets a counter.
    const QString saved = desktop + QStringLiteral("/Vendrakollo-3.6 (1).zip");
    QFile taken(desktop + QStringLiteral("/Vendrakollo-3.6.zip"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("older");
    taken.close();

    bool onDesktopBeforeBox = false;
    // Records whether the file was already on the Desktop when the box about it appeared.
    m_view->onMessage = [&](const QString& text) {
        if (text.startsWith(QLatin1String("Das Update wurde auf Ihrem Rechner gesichert")))
            onDesktopBeforeBox = QFileInfo::exists(saved);
    };
    start(descriptionUrl(), 3.540);
    waitForEnd();

    QCOMPARE(m_server->seen.size(), 2);
    QCOMPARE(m_server->seen.at(1).path, QByteArray("/dl/Vendrakollo-3.6.zip"));
    // The download uses its own user agent, unlike the description request.
    QCOMPARE(m_server->seen.at(1).userAgent, QByteArray("App Updater"));
    QVERIFY(m_view->log.contains("Verbindung aufgebaut"));
    QVERIFY(m_view->log.contains("Fileverifikation wird geprüft."));
    QCOMPARE(m_view->stopCaption, "Schließen");
    // After a download Start stays disabled, and only Schließen remains.
    QVERIFY(!m_view->startEnabled);
    if (verified) {
        QVERIFY(onDesktopBeforeBox);
        QFile f(saved);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), body);
        QVERIFY(m_view->log.contains("     File ist geprüft!"));
        QCOMPARE(m_view->status(), "Neue Version ist auf dem Schreibtisch gesichert");
        // One box with one button: where the file is, and that it is installed from there.
        QCOMPARE(m_view->messages.last(),
            "Das Update wurde auf Ihrem Rechner gesichert:\n" + QDir::toNativeSeparators(saved)
                + "\nInstallieren Sie es von dort.");
        QCOMPARE(m_view->asked.size(), 1); // the download question only
    } else {
        // Only the older file remains: the unverified download was deleted, not moved onto the
        // Desktop.
        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList {"Vendrakollo-3.6.zip"});
        QVERIFY(m_view->log.contains("     File ist nicht geprüft."));
        QCOMPARE(m_view->messages.last(), "Das File ist nicht verifiziert!");
        // Not "Komplett" with a full bar: the download failed and is gone.
        QCOMPARE(m_view->status(), "Download fehlgeschlagen: nicht verifiziert und gelöscht.");
        // The bar stays below full.
        QVERIFY(m_view->progress < m_view->progressMax);
        QVERIFY(!QFileInfo::exists(m_work));
    }
}

void TestVersionCheck::bigDownloadArrivesWhole()
{
    // 40 MB as fast as the loopback goes: more than the writer may lag behind,
    // so reading pauses and goes on; every byte arrives in order.
    constexpr qint64 kSize = 40 * 1024 * 1024;
    // The served content is generated from kSize and its sum comes from generatedMd5Hex, so
    // CHECKMD5=Ja makes the attempt verify all 40 MB.
    LoopbackFileServer server(
        {
            {"/Updates/VK3.upd",
                description("3.541", "URL=/dl/big.zip\nCHECKMD5=Ja\nMD5SUM=" + LoopbackFileServer::generatedMd5Hex(kSize) + "\n")},
            {"/dl/big.zip", {}, kSize},
        },
        2, 60000);
    // The relative URL /dl/big.zip resolves against the description address.
    start(QUrl(QString::fromLatin1(server.base() + "/Updates/VK3.upd")), 3.540);
    waitForEnd();
    QVERIFY2(m_view->log.contains("     File ist geprüft!"), qPrintable(m_view->log.join(QLatin1Char('\n'))));
    QCOMPARE(m_view->status(), "Neue Version ist auf dem Schreibtisch gesichert");
    // The Desktop folder was not made beforehand, so the attempt itself creates it.
    QCOMPARE(QFileInfo(m_desktop->filePath(QStringLiteral("Desktop/big.zip"))).size(), kSize);
    // Progress ends at 100.
    QCOMPARE(m_view->progress, 100);
}

void TestVersionCheck::tooLargeIsStoppedAndDeleted_data()
{
    QTest::addColumn<bool>("withLength");
    QTest::addColumn<qint64>("bytesPerSecond");
    // The announced length is refused before a byte is stored.
    QTest::newRow("Content-Length above the limit") << true << qint64(0);
    // Without a length the transfer stops at the first block past the limit.
    QTest::newRow("no length, fast") << false << qint64(0);
    // 2 MiB/s without a length, so the stop must also work when blocks arrive slowly.
    QTest::newRow("no length, slow") << false << qint64(2 * 1024 * 1024);
}

void TestVersionCheck::tooLargeIsStoppedAndDeleted()
{
    QFETCH(bool, withLength);
    QFETCH(qint64, bytesPerSecond);
    constexpr qint64 kLimit = 3 * 1024 * 1024;
    // A 3 MiB cap against an 8 MiB file; limitText turns the cap into "3 MB".
    constexpr qint64 kSize = 8 * 1024 * 1024;
    LoopbackFileServer server(
        {
            {"/Updates/VK3.upd", description("3.541", "URL=/dl/big.zip\nMD5SUM=00\n")},
            {"/dl/big.zip", {}, kSize, bytesPerSecond, withLength},
        },
        2, 60000);
    QString partFile;
    // Builds the path of the partial file at the moment the message box appears.
    m_view->onMessage = [&](const QString&) { partFile = m_work + QStringLiteral("/big.zip"); };
    start(QUrl(QString::fromLatin1(server.base() + "/Updates/VK3.upd")), 3.540, nullptr, kLimit);
    waitForEnd();

    const QString limit = QStringLiteral("3 MB");
    QCOMPARE(m_view->messages,
        QStringList {"Der Download ist größer als " + limit + " und wurde abgebrochen. Das Empfangene wurde gelöscht."});
    // Deleted when the box says so, not only with the attempt's folder.
    QVERIFY(!partFile.isEmpty());
    QVERIFY(!QFileInfo::exists(partFile));
    QCOMPARE(m_view->status(), "Download zu groß: abgebrochen und gelöscht.");
    QCOMPARE(m_view->lastLogRow(), "     Download größer als " + limit + ". Vorgang abgebrochen.");
    QVERIFY(!m_view->log.contains("Fileverifikation wird geprüft."));
    // Progress stays at 0 after the stop.
    QCOMPARE(m_view->progress, 0);
    QCOMPARE(m_view->startCaption, "Nochmal");
    QVERIFY(m_view->startEnabled);
    QCOMPARE(m_view->stopCaption, "Schließen");
    // Nothing was moved to the Desktop.
    QVERIFY(!QFileInfo::exists(m_desktop->filePath(QStringLiteral("Desktop/big.zip"))));
}

void TestVersionCheck::refusedAddressesSendNothing()
{
    CountingNetwork network;
    // Plain http to a non-loopback host, which isAllowedAddress refuses.
    const QUrl plain(QStringLiteral("http://updates.example.org/Updates/VK3.upd"));
    start(plain, 3.540, &network);
    waitForEnd();
    // The address is refused before any request is created.
    QCOMPARE(network.requests, 0);
    QCOMPARE(m_view->lastLogRow(), "     Adresse abgelehnt (nur https): http://updates.example.org/Updates/VK3.upd");
    QCOMPARE(m_view->status(), "Server Error. Bitte später nochmal versuchen.");
    QVERIFY(m_view->startEnabled);

    // A download address of the description file must pass the same rule.
    m_view = std::make_unique<RecordingUpdateView>();
    // The description comes over allowed loopback http and names a refused download address.
    m_server->route("/Updates/VK3.upd", ok(description("9", "URL=http://updates.example.org/dl/x.zip\n")));
    start(descriptionUrl(), 3.540, &network);
    waitForEnd();
    // Still 1, from the description request alone: the download was never sent.
    QCOMPARE(network.requests, 1);
    QCOMPARE(m_view->lastLogRow(), "     Adresse abgelehnt (nur https): http://updates.example.org/dl/x.zip");
}

void TestVersionCheck::cancelAbortsAtOnce()
{
    // Unlike ok(), the last HttpRoute flag is set; the test relies on the transfer still running
    // when Abbruch is pressed.
    m_server->route("/Updates/VK3.upd", HttpRoute {200, "OK", {}, {}, true});
    start(descriptionUrl(), 3.540);
    // Waits until the receiving status has cycled round to "Empfange..." at least once.
    QTRY_VERIFY_WITH_TIMEOUT(m_view->statuses.count("Empfange...") >= 1, 10000);
    // The work folder exists while the transfer runs.
    QVERIFY(QFileInfo::exists(m_work));
    // Once per transfer, not once per piece; the dots run round.
    QCOMPARE(m_view->log.count("Beginne Übertragung"), 1);
    // Status 0 is skipped; the next four show the dots counting up and starting over.
    QCOMPARE(m_view->statuses.mid(1, 4), QStringList({"Empfange Daten.", "Empfange", "Empfange.", "Empfange.."}));
    QCOMPARE(m_view->progressMax, 100);

    m_view->pressAbbruch();
    // In the same turn, without a further progress event.
    QCOMPARE(m_view->messages, QStringList {"Übertragung abgebrochen"});
    QCOMPARE(m_view->lastLogRow(), "Update vom Benutzer abgebrochen!");
    // The work folder is removed at once, not only when the attempt is deleted.
    QVERIFY(!QFileInfo::exists(m_work));
    waitForEnd();
    // After the cancel there is neither a completion row nor a question.
    QVERIFY(!m_view->log.contains("Übertragung komplett"));
    QVERIFY(m_view->asked.isEmpty());
}

void TestVersionCheck::connectionErrorIsReported()
{
    quint16 port = 0;
    {
        // Port 0 lets the system pick a free port; probe closes it when it leaves the block, so
        // the attempt normally reaches a port with nothing listening.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    start(QUrl(QStringLiteral("http://127.0.0.1:%1/Updates/VK3.upd").arg(port)), 3.540);
    waitForEnd();
    // A connection error gets the general error status, not the server-error one.
    QCOMPARE(m_view->status(), "Ein Fehler beim Updaten.");
    QCOMPARE(m_view->log.mid(m_view->log.size() - 2),
        QStringList({"Fehler 102 ocurred during transfer", "     Fehler gemeldet : 102, Connection Lost"}));
    QCOMPARE(m_view->startCaption, "Nochmal");
    QVERIFY(m_view->startEnabled);
    QCOMPARE(m_view->stopCaption, "Schließen");
    // Even after a failure the bar ends full.
    QCOMPARE(m_view->progress, m_view->progressMax);
}

// The attempts report to RecordingUpdateView, so no widgets are needed.
QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
