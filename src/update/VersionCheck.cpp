/*
 * Runs one update attempt as a chain of Qt signal handlers. checkVer makes the private temporary
 * folder and requests the description file. get opens a DownloadWriter and a reply whose redirects
 * are handled by hand; onHeaders judges the status line, and onReadyRead moves blocks from the
 * reply to the writer, whose finished signal leads to onWritten. After the description file,
 * checkforupdate parses it and compares versions; once the user agrees it sets update and fetches
 * the download through the same get, and launchUpdate checks the MD5 digest and moves the file to
 * the Desktop. Every end goes through closeClient or stopForQuit, which set m_closed, release
 * reply, writer and folder, emit ended and delete the object.
 */
#include "update/VersionCheck.h"

#include "update/DownloadWriter.h"
#include "update/UpdateRules.h"
#include "update/UpdateView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Status text for refused responses, addresses and redirects; only the sixth 301 uses its variant
// with two blanks.
const QString kServerError = QStringLiteral("Server Error. Bitte später nochmal versuchen.");

// Stands in when no window can be reached (the program is quitting).
class NoView final : public UpdateView {
public:
    // Keeps the status and the last log row so that receiveProgress's dot cycle and its "Beginne
    // Übertragung" check behave as with a window; askOkCancel answering false means a new version
    // found without a window counts as declined.
    void setStatus(const QString& text) override { m_status = text; }
    QString status() const override { return m_status; }
    void setProgress(int, int) override {}
    void fillProgress() override {}
    void appendLog(const QString& row) override { m_last = row; }
    QString lastLogRow() const override { return m_last; }
    void setStartTry(const QString&, bool) override {}
    void setStartTryEnabled(bool) override {}
    void setStopDone(const QString&) override {}
    void setViewVisible(bool) override {}
    bool isViewVisible() const override { return false; }
    void closeView() override {}
    void message(const QString&) override {}
    bool askOkCancel(const QString&, const QString&) override { return false; }

private:
    QString m_status;
    QString m_last;
};

// The log row of a status line the attempt cannot go on with.
QString unexpectedStatusRow(int status)
{
    // Used for any status line outside 200, 301, 302, 403 and 404, and for a redirect without a
    // usable Location.
    return QStringLiteral("     Unerwartete HTTP-Antwort: ") + QString::number(status)
        + QStringLiteral(". Vorgang abgebrochen.");
}

// "Empfange" → "Empfange." → "Empfange.." → "Empfange..." → "Empfange".
QString nextReceivingStatus(const QString& status)
{
    // Any other text, such as "Empfange Daten." set in onHeaders, yields "Empfange", so the first
    // block after the headers starts the cycle.
    if (status == QLatin1String("Empfange"))
        return QStringLiteral("Empfange.");
    if (status == QLatin1String("Empfange."))
        return QStringLiteral("Empfange..");
    if (status == QLatin1String("Empfange.."))
        return QStringLiteral("Empfange...");
    return QStringLiteral("Empfange");
}

}

// updateaddress and currentversion are declared before m_setup, so they are initialised from setup
// before it is moved from.
versioncheck::versioncheck(Setup setup, QObject* parent)
    : QObject(parent)
    , updateaddress(setup.address)
    , currentversion(setup.currentVersion)
    , m_setup(std::move(setup))
{
    // A manager passed in Setup is used as given; only one made here gets this object as parent.
    // The aboutToQuit link lets quitting end a running attempt through stopForQuit.
    m_network = m_setup.network ? m_setup.network : new QNetworkAccessManager(this);
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &versioncheck::stopForQuit);
}

// The reply is disconnected before abort so that the error and finished signals of the abort reach
// no handler of this object while it is being destroyed.
versioncheck::~versioncheck()
{
    m_writer.reset();
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QString versioncheck::workFolder() const
{
    return m_work ? m_work->path() : QString();
}

UpdateView* versioncheck::view() const
{
    // One NoView serves every attempt. Each call re-binds the window's onCancel to this attempt,
    // so a window that was closed and made anew still reaches it; the QPointer makes a press after
    // the attempt was deleted do nothing.
    static NoView none;
    UpdateView* v = m_setup.view ? m_setup.view() : nullptr;
    if (!v)
        return &none;
    v->onCancel = [self = QPointer<versioncheck>(const_cast<versioncheck*>(this))] {
        if (self)
            self->onCancelPressed();
    };
    return v;
}

// Ignored once the attempt has ended. It is also called again by followRedirect for a redirected
// description file, which reuses the folder made on the first call and checks the new address once
// more.
void versioncheck::checkVer(bool silent)
{
    if (m_closed)
        return;
    UpdateView* v = view();
    v->cancel = false;
    v->setStartTryEnabled(false);
    isSilent = silent;
    if (silent)
        v->setViewVisible(false);
    if (!m_work) {
        m_work = std::make_unique<QTemporaryDir>(
            QDir(m_setup.tempParent).filePath(QStringLiteral("Vendrakollo-Update-XXXXXX")));
        if (!m_work->isValid()) {
            v->message(QStringLiteral("Der temporäre Ordner konnte nicht angelegt werden: ") + m_setup.tempParent);
            serverRefusal(QStringLiteral("Fehler!"), {}, true);
            return;
        }
    }
    v->appendLog(QStringLiteral("Mit Server verbinden"));
    v->setStatus(QStringLiteral("Erwarte Verbindung..."));
    // Checked after the first log rows, so a refusal appears below "Mit Server verbinden".
    if (!UpdateRules::isAllowedAddress(updateaddress)) {
        refuseAddress(updateaddress);
        return;
    }
    get(updateaddress, QDir(m_work->path()).filePath(QString::fromLatin1(updFile)), "Vendrakollo");
}

// dropReply comes first, so the previous reply's signals no longer arrive; assigning m_writer
// destroys any earlier writer. The per-request flags are reset, but redirCount is not, so the
// limit of five redirects counts over the description file and the download together.
void versioncheck::get(const QUrl& url, const QString& targetPath, const QByteArray& userAgent)
{
    dropReply();
    m_writer = std::make_unique<DownloadWriter>(targetPath);
    if (!m_writer->open()) {
        m_writer.reset();
        view()->message(QStringLiteral("Die Datei kann nicht angelegt werden: ") + targetPath);
        serverRefusal(QStringLiteral("Fehler!"), {}, true);
        return;
    }
    connect(m_writer.get(), &DownloadWriter::drained, this, &versioncheck::onReadyRead);
    connect(m_writer.get(), &DownloadWriter::finished, this, &versioncheck::onWritten);
    connect(m_writer.get(), &DownloadWriter::failed, this, &versioncheck::onWriteFailed);
    m_requestUrl = url;
    m_received = 0;
    m_written = 0;
    m_digest.clear();
    m_replyDone = false;
    m_writing = false;
    m_headersSeen = false;
    m_replyFailing = false;

    QNetworkRequest request(url);
    // Qt then follows no redirect itself: 301 and 302 reach onHeaders, and followRedirect applies
    // the address rules.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("User-Agent", userAgent);
    QNetworkReply* reply = m_network->get(request);
    // The network stops receiving while this much waits unread.
    reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    connect(reply, &QNetworkReply::requestSent, this, &versioncheck::onRequestSent);
    connect(reply, &QNetworkReply::metaDataChanged, this, &versioncheck::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &versioncheck::onReadyRead);
    connect(reply, &QNetworkReply::errorOccurred, this,
        [this](QNetworkReply::NetworkError e) { onError(int(e)); });
    connect(reply, &QNetworkReply::finished, this, &versioncheck::onFinished);
}

// m_reply is cleared before disconnect and abort, so each handler that checks !m_reply treats the
// transfer as gone from here on.
void versioncheck::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (m_replyFailing) {
        // Inside the reply's own error or header signal: abort it once that
        // signal has returned, or the reply reports its error twice.
        QTimer::singleShot(0, reply, [reply] {
            reply->abort();
            reply->deleteLater();
        });
        return;
    }
    reply->abort();
    reply->deleteLater();
}

// Reports only during the download of an attempt that is not silent.
void versioncheck::onRequestSent()
{
    if (!update || isSilent)
        return;
    UpdateView* v = view();
    v->setStatus(QStringLiteral("Verbindung aufgebaut"));
    v->appendLog(QStringLiteral("Verbindung aufgebaut"));
}

// Reached from metaDataChanged, onReadyRead, onFinished and onError. Without a status attribute
// yet it returns with m_headersSeen still false, so a later call tries again; once a status is
// there, it acts only once per request.
void versioncheck::onHeaders()
{
    if (m_closed || !m_reply || m_headersSeen)
        return;
    const QVariant code = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid())
        return;
    m_headersSeen = true;
    const int status = code.toInt();
    // Set before the switch because each branch that refuses a status drops the reply while still
    // inside the reply's own signal.
    m_replyFailing = status != 200 && status != 301 && status != 302;
    UpdateView* v = view();
    switch (status) {
    case 200:
        // A Content-Length above the limit is refused before any body byte is read: with the
        // default of 1073741824, a length of 1073741825 is refused.
        if (const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
            length.isValid() && length.toLongLong() > m_setup.maxBytes) {
            refuseTooLarge();
            return;
        }
        v->setStatus(QStringLiteral("Empfange Daten."));
        v->appendLog(QStringLiteral("     Headers empfangen"));
        return;
    case 301:
    case 302: {
        const QString what = status == 301 ? QStringLiteral("     Server reports 301: Moved Permanently.")
                                           : QStringLiteral("     Server reports 302: Found Elsewhere.");
        // Redirects one to five are followed; the sixth of the attempt is refused.
        ++redirCount;
        if (redirCount > 5) {
            // 301 and 302 left the flag false above, but serverRefusal drops the reply inside its
            // own signal.
            m_replyFailing = true;
            // The 301 text has always had two blanks after "Error.".
            const QString text = status == 301 ? QStringLiteral("Server Error.  Bitte später nochmal versuchen.") : kServerError;
            serverRefusal(text, {what, QStringLiteral("          Already followed five redirects. Fail.")}, true);
            return;
        }
        v->appendLog(what + QStringLiteral(" Following Redirect"));
        followRedirect(status);
        return;
    }
    case 403:
        serverRefusal(kServerError, {QStringLiteral("     Server reports 403: Verboten! Download nicht möglich")}, true);
        return;
    case 404:
        serverRefusal(
            kServerError, {QStringLiteral("     Server reports 404: File nicht gefunden! Download nicht möglich!")}, true);
        return;
    default:
        serverRefusal(kServerError, {unexpectedStatusRow(status)}, true);
        return;
    }
}

void versioncheck::followRedirect(int status)
{
    // The Location value is resolved against the address of the current request, not the first
    // one.
    const std::optional<QUrl> target = UpdateRules::redirectTarget(m_requestUrl, m_reply->rawHeader("Location"));
    if (!target) {
        serverRefusal(kServerError, {unexpectedStatusRow(status)}, true);
        return;
    }
    if (!UpdateRules::isAllowedRedirect(m_requestUrl, *target)) {
        refuseAddress(*target);
        return;
    }
    // The path is kept so that the redirected download writes to the same file name; for the
    // description file the old file is removed and checkVer starts over with the new address.
    const QString targetPath = m_writer->fileName();
    dropReply();
    m_writer.reset();
    if (!update) {
        QFile::remove(targetPath);
        updateaddress = *target;
        checkVer(isSilent);
    } else {
        get(*target, targetPath, "App Updater");
    }
}

// Also the writer's drained(): what the network holds goes on to the writer.
void versioncheck::onReadyRead()
{
    // m_writing means finish has been requested; later readyRead or drained signals do nothing.
    // The 200 check keeps the body of redirects and refused responses away from the writer.
    if (m_closed || !m_reply || m_writing)
        return;
    if (!m_headersSeen)
        onHeaders();
    if (m_closed || !m_reply || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    // With 16 MB queued, reading stops until the writer is down to 4 MB; its drained signal then
    // re-enters here.
    if (m_writer->queued() >= kMaxQueuedBytes) {
        // The disk lags: leave the rest in the network's buffer, which then
        // stops receiving, until the writer caught up.
        m_writer->notifyWhenQueuedAtMost(kMaxQueuedBytes / 4);
        return;
    }
    // At most the network's read buffer, a copy of about a millisecond.
    const QByteArray data = m_reply->readAll();
    if (!data.isEmpty()) {
        // Compared against what is still allowed: with a limit of 1000 and 900 received, a block
        // of 150 is refused, while a block of 100 passes and reaches the limit exactly.
        if (data.size() > m_setup.maxBytes - m_received) {
            refuseTooLarge();
            return;
        }
        m_writer->append(data);
        m_received += data.size();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // Without Content-Length the total is -1 and the bar shows busy.
        receiveProgress(m_received, length.isValid() ? length.toLongLong() : -1);
        // receiveProgress may have ended the attempt through the cancel flag.
        if (m_closed)
            return;
    }
    // finish is called only when the reply has finished and its buffer is empty; while reading
    // pauses for the writer, the drained signal brings control back here to read the rest first.
    if (m_replyDone && m_reply->bytesAvailable() == 0) {
        m_writing = true;
        m_writer->finish(); // onWritten follows
    }
}

// Besides the onCancel hook, the cancel flag is polled at each block. With 300 of 1200 bytes the
// bar shows 25 of 100.
void versioncheck::receiveProgress(qint64 received, qint64 total)
{
    UpdateView* v = view();
    if (v->cancel) {
        onCancelPressed();
        return;
    }
    if (total > 0)
        v->setProgress(int(double(received) / double(total) * 100.0), 100);
    else
        v->setProgress(0, 0);
    // Comparing the last log row makes the row appear once, not once per block.
    if (v->lastLogRow() != QStringLiteral("Beginne Übertragung"))
        v->appendLog(QStringLiteral("Beginne Übertragung"));
    v->setStatus(nextReceivingStatus(v->status()));
}

// Errors are left to onError. If finished arrives before the headers were judged, they are judged
// here; then the rest of the buffer is read with m_replyDone set.
void versioncheck::onFinished()
{
    if (m_closed || !m_reply)
        return;
    if (m_reply->error() != QNetworkReply::NoError)
        return; // onError has spoken (or, after a refusal, stays silent)
    if (!m_headersSeen)
        onHeaders();
    if (m_closed || !m_reply || m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    m_replyDone = true;
    onReadyRead(); // the rest, now or after the writer caught up
}

// Count and digest are taken before the writer is released. The description file goes on to
// checkforupdate, the download to launchUpdate; a cancel pressed meanwhile ends the attempt
// without further rows.
void versioncheck::onWritten(qint64 written, const QByteArray& digest)
{
    if (m_closed)
        return;
    m_written = written;
    m_digest = digest;
    m_writer.reset();
    dropReply();
    UpdateView* v = view();
    if (v->cancel) {
        closeClient();
        return;
    }
    v->appendLog(QStringLiteral("Übertragung komplett"));
    v->setStatus(QStringLiteral("Komplett"));
    if (update)
        launchUpdate();
    else
        checkforupdate();
}

// A status line that arrived but was not judged yet is judged first; onHeaders may refuse it and
// end the attempt, checked right after.
void versioncheck::onError(int networkError)
{
    if (m_closed || !m_reply)
        return;
    if (!m_headersSeen && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        onHeaders();
    if (m_closed || !m_reply)
        return;
    // A refused status line has been reported already; a transfer broken after
    // "200" is reported like any connection error.
    if (m_headersSeen && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    const int code = UpdateRules::errorCode(QNetworkReply::NetworkError(networkError));
    // Code 0 is the attempt's own abort, which gets no row.
    if (code == 0)
        return;
    // closeClient drops the reply from inside its own errorOccurred signal.
    m_replyFailing = true;
    UpdateView* v = view();
    // A silent attempt that is already downloading says so in a box; otherwise the error goes into
    // the status and log.
    if (isSilent && update) {
        v->message(QStringLiteral("HTTP Error: ") + QString::number(code)
            + QStringLiteral(" occured while attempting to update."));
    } else {
        v->setStatus(QStringLiteral("Ein Fehler beim Updaten."));
        v->appendLog(QStringLiteral("Fehler ") + QString::number(code) + QStringLiteral(" ocurred during transfer"));
        v->appendLog(UpdateRules::errorRow(code));
    }
    v->fillProgress();
    v->setStopDone(QStringLiteral("Schließen"));
    v->setStartTry(QStringLiteral("Nochmal"), true);
    closeClient();
}

void versioncheck::onWriteFailed()
{
    if (m_closed)
        return;
    // The path is read before the writer is released; the partial file is removed at once.
    const QString path = m_writer->fileName();
    dropReply();
    m_writer.reset();
    QFile::remove(path);
    view()->message(QStringLiteral("Die Datei kann nicht geschrieben werden: ") + path);
    serverRefusal(QStringLiteral("Fehler!"), {}, true);
}

// A transfer above the limit: stopped, its file deleted at once, and said so.
void versioncheck::refuseTooLarge()
{
    // The writer may already be gone, leaving no file to remove.
    const QString path = m_writer ? m_writer->fileName() : QString();
    m_replyFailing = true; // possibly inside the reply's own signal
    dropReply();
    m_writer.reset();
    if (!path.isEmpty())
        QFile::remove(path);
    UpdateView* v = view();
    const QString limit = UpdateRules::limitText(m_setup.maxBytes);
    v->setProgress(0, 100);
    v->message(QStringLiteral("Der Download ist größer als ") + limit
        + QStringLiteral(" und wurde abgebrochen. Das Empfangene wurde gelöscht."));
    serverRefusal(QStringLiteral("Download zu groß: abgebrochen und gelöscht."),
        {QStringLiteral("     Download größer als ") + limit + QStringLiteral(". Vorgang abgebrochen.")}, true);
}

// Ends like closeClient, but aborts the reply at once and writes nothing to the view.
void versioncheck::stopForQuit()
{
    // The reply and the network access go while the application still runs
    // its last deferred deletions; later, from the application's destructor,
    // the network's thread would leave its objects behind.
    if (m_closed)
        return;
    m_closed = true;
    m_writer.reset();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_work.reset();
    emit ended();
    deleteLater();
}

void versioncheck::onCancelPressed()
{
    // A press while no transfer runs, or after the end, is ignored.
    if (m_closed || !m_reply)
        return;
    dropReply();
    m_writer.reset();
    UpdateView* v = view();
    v->message(QStringLiteral("Übertragung abgebrochen"));
    v->appendLog(QStringLiteral("Update vom Benutzer abgebrochen!"));
    closeClient();
}

void versioncheck::refuseAddress(const QUrl& url)
{
    serverRefusal(kServerError, {QStringLiteral("     Adresse abgelehnt (nur https): ") + url.toDisplayString()}, true);
}

// Every refusal ends the attempt; enableRetry lets "Nochmal" start a new one, and each call here
// passes true.
void versioncheck::serverRefusal(const QString& status, const QStringList& rows, bool enableRetry)
{
    UpdateView* v = view();
    v->setStatus(status);
    for (const QString& row : rows)
        v->appendLog(row);
    v->setStartTry(QStringLiteral("Nochmal"), enableRetry);
    v->setStopDone(QStringLiteral("Schließen"));
    closeClient();
}

void versioncheck::checkforupdate()
{
    // The description file lies in the attempt's folder under updFile; a redirect of it kept the
    // same name.
    QFile file(QDir(workFolder()).filePath(QString::fromLatin1(updFile)));
    if (!file.open(QIODevice::ReadOnly)) {
        view()->message(QStringLiteral("Fehler!"));
        serverRefusal(QStringLiteral("Fehler!"), {}, true);
        return;
    }
    const QByteArray text = file.readAll();
    file.close();
    // A description file that cannot be parsed closes the window and ends the attempt without a
    // retry.
    if (!UpdateFile::parse(text, updInfo)) {
        UpdateView* v = view();
        v->message(QStringLiteral("Fehler im Updatefile!"));
        v->closeView();
        closeClient();
        return;
    }
    // Equal versions count as current: 3.2 offered against 3.2 installed offers nothing. A silent
    // check without a new version ends without any row.
    const double offered = UpdateFile::leadingVersion(updInfo[UpdateFile::Version]);
    if (offered <= currentversion) {
        if (!isSilent) {
            UpdateView* v = view();
            v->message(QStringLiteral("Sie haben die neueste Version von ") + updInfo[UpdateFile::Name]);
            // The view is fetched again after each modal box, as the window may have been closed
            // and made anew meanwhile.
            v = view();
            v->setStatus(QStringLiteral("Fertig. Sie haben bereits die neueste Version."));
            v->appendLog(QStringLiteral("Alle Vorgänge beendet. Keine neue Version verfügbar."));
            v->setStartTry(QStringLiteral("Nochmal"), true);
            v->setStopDone(QStringLiteral("Schließen"));
        }
        closeClient();
        return;
    }

    UpdateView* v = view();
    v->setStatus(QStringLiteral("Neue Version verfügbar. Bitte den Download bestätigen."));
    v->appendLog(QStringLiteral("Neue Version gefunden. Erwarte Bestätigung."));
    bool ok = false;
    // Only a RequireConfirm of "True", in any letter case, shows the server's own question and
    // title.
    if (updInfo[UpdateFile::RequireConfirm].compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        ok = v->askOkCancel(updInfo[UpdateFile::ConfirmMessage], updInfo[UpdateFile::ConfirmTitle]);
    else
        ok = v->askOkCancel(QStringLiteral("Neue Version verfügbar!\nSoll das Update geladen werden?"),
            QStringLiteral("Neue Version verfügbar"));
    v = view();
    if (ok) {
        v->setStatus(QStringLiteral("Downloading letzte Version..."));
        v->appendLog(QStringLiteral("Download begonnen."));
        // Set before getupdate, so that the request, redirect, error and written handlers take
        // their download branches.
        update = true;
        getupdate();
    } else {
        v->setStatus(QStringLiteral("Upgrade abgebrochen."));
        v->appendLog(QStringLiteral("Benutzer wünscht Update. Fertig."));
        v->setStartTry(QStringLiteral("Nochmal"), true);
        v->setStopDone(QStringLiteral("Schließen"));
        v->fillProgress();
        closeClient();
    }
}

void versioncheck::getupdate()
{
    UpdateView* v = view();
    if (!v->isViewVisible())
        v->setViewVisible(true);
    const QUrl url = updateaddress.resolved(QUrl(updInfo[UpdateFile::Url]));
    upgradename = UpdateRules::downloadName(url);
    // The download is held to the redirect rules, so it cannot lead from https down to http.
    if (!UpdateRules::isAllowedRedirect(updateaddress, url)) {
        refuseAddress(url);
        return;
    }
    get(url, QDir(workFolder()).filePath(upgradename), "App Updater");
}

bool versioncheck::verifyMD5()
{
    UpdateView* v = view();
    v->appendLog(QStringLiteral("Fileverifikation wird geprüft."));
    // The sum was taken of each block as it was written; the whole file is
    // never read back into memory.
    const bool written = m_written == m_received
        && QFileInfo(QDir(workFolder()).filePath(upgradename)).size() == m_written;
    const bool ok = written && UpdateRules::digestMatches(m_digest, updInfo[UpdateFile::Md5Sum]);
    v->appendLog(ok ? QStringLiteral("     File ist geprüft!") : QStringLiteral("     File ist nicht geprüft."));
    return ok;
}

bool versioncheck::handOver()
{
    // mkpath makes the Desktop folder if it is missing; freeFileName keeps an existing file,
    // turning a taken "x.dmg" into "x (1).dmg".
    const QString source = QDir(workFolder()).filePath(upgradename);
    QDir().mkpath(m_setup.desktop);
    const QString target = UpdateRules::freeFileName(m_setup.desktop, upgradename);
    // When the move fails, the download stays in the attempt's folder, which closeClient then
    // removes.
    if (!QFile::rename(source, target)) {
        UpdateView* v = view();
        v->setStatus(QStringLiteral("Download fehlgeschlagen: nicht gesichert und gelöscht."));
        v->setProgress(0, 100);
        v->message(QStringLiteral("Das Update konnte nicht auf dem Schreibtisch gesichert werden: ") + target);
        return false;
    }
    UpdateView* v = view();
    v->setStatus(QStringLiteral("Neue Version ist auf dem Schreibtisch gesichert"));
    v->appendLog(QStringLiteral("Update wurde nicht installiert. File auf Schreibtisch gesichert."));
    // The program never runs a download: the box says where it is, and that
    // the user installs it from there. The name may carry a counter.
    v->message(QStringLiteral("Das Update wurde auf Ihrem Rechner gesichert:\n") + QDir::toNativeSeparators(target)
        + QStringLiteral("\nInstallieren Sie es von dort."));
    return true;
}

// Both outcomes end the attempt; unlike the other endings, the start button stays disabled.
void versioncheck::launchUpdate()
{
    // The sum is always checked, whatever CHECKMD5 says: a download without a
    // matching MD5SUM never leaves the attempt's folder, which goes at the end.
    if (!verifyMD5()) {
        UpdateView* v = view();
        v->setStatus(QStringLiteral("Download fehlgeschlagen: nicht verifiziert und gelöscht."));
        v->setProgress(0, 100);
        v->appendLog(QStringLiteral("Download gelöscht."));
        v->message(QStringLiteral("Das File ist nicht verifiziert!"));
    } else {
        view()->setStatus(QStringLiteral("Vollständig"));
        handOver();
    }
    UpdateView* v = view();
    v->setStopDone(QStringLiteral("Schließen"));
    v->setStartTryEnabled(false);
    closeClient();
}

// A second call does nothing. The reply goes first, so no further block arrives; deleteLater lets
// the caller, often a signal of the reply or writer, return before the object goes.
void versioncheck::closeClient()
{
    if (m_closed)
        return;
    m_closed = true;
    dropReply();
    m_writer.reset();
    m_work.reset(); // removes the attempt's folder with everything in it
    emit ended();
    deleteLater();
}
