#pragma once
// One update attempt: fetches the description file, compares the versions,
// downloads the new version after the user agreed, checks its MD5 sum and
// leaves it on the Desktop. Every step reports into the update window, which
// it reaches afresh each time through `view` (a window closed meanwhile comes
// back new). The attempt owns itself and is deleted at its end.
//
// Safety: only https addresses (http only to the loopback host) are fetched,
// redirects are followed by hand (five at most, never from https to http),
// a transfer larger than `maxBytes` is stopped and deleted, the download is
// written and its MD5 sum summed up block by block on a thread of its own
// (DownloadWriter) while it arrives, each attempt works in a private temporary
// folder that is removed at its end, and only a download whose MD5 sum
// matches reaches the Desktop. Nothing downloaded is opened or run.
//
// The window's thread only moves blocks of at most kReadBufferBytes from the
// network to the writer; when the writer lags kMaxQueuedBytes behind, reading
// pauses until it caught up, and the network stops receiving meanwhile.
// Quitting the program ends a running attempt while the application still
// stands (its network objects live partly on a thread of the network access).

#include "update/UpdateFile.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

class DownloadWriter;
class QNetworkAccessManager;
class QNetworkReply;
class UpdateView;

class versioncheck : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QUrl address;          // the description file's address
        double currentVersion = 0.0;
        QString tempParent;    // where the attempt's private folder is made
        QString desktop;       // where a verified download is left
        std::function<UpdateView*()> view;
        // The network access; nullptr: one of the attempt's own.
        QNetworkAccessManager* network = nullptr;
        // Bytes a transfer may have; a larger one is stopped and deleted.
        qint64 maxBytes = kDefaultMaxBytes;
    };

    // Far above any program update (1 GB).
    static constexpr qint64 kDefaultMaxBytes = qint64(1) << 30;
    // The most the network keeps unread for the window's thread (1 MB).
    static constexpr qint64 kReadBufferBytes = qint64(1) << 20;
    // Reading pauses while the writer has this much left to write (16 MB)
    // and goes on at a quarter of it.
    static constexpr qint64 kMaxQueuedBytes = qint64(16) << 20;

    explicit versioncheck(Setup setup, QObject* parent = nullptr);
    ~versioncheck() override;

    // Starts the request of the description file; the rest runs in the events.
    void checkVer(bool silent);

    // State of the attempt.
    QUrl updateaddress;
    bool update = false;
    bool isSilent = false;
    double currentversion = 0.0;
    UpdateFile::Info updInfo;
    QString upgradename;
    int redirCount = 0;
    static constexpr const char* updFile = "VK3.upd";

    // The attempt's private folder (empty once it ended).
    QString workFolder() const;

signals:
    // The attempt is over (the object is deleted right after).
    void ended();

private:
    enum class Phase { Check, Download };

    UpdateView* view() const;
    void get(const QUrl& url, const QString& targetPath, const QByteArray& userAgent);
    void dropReply();
    void onRequestSent();
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void onWritten(qint64 written, const QByteArray& digest);
    void onWriteFailed();
    void refuseTooLarge();
    void stopForQuit();
    void onError(int networkError);
    void onCancelPressed();
    void receiveProgress(qint64 received, qint64 total);
    void followRedirect(int status);
    void refuseAddress(const QUrl& url);
    void serverRefusal(const QString& status, const QStringList& rows, bool enableRetry);
    void checkforupdate();
    void getupdate();
    void launchUpdate();
    bool verifyMD5();
    bool handOver();
    void closeClient();

    Setup m_setup;
    QNetworkAccessManager* m_network = nullptr;
    std::unique_ptr<QTemporaryDir> m_work;
    QPointer<QNetworkReply> m_reply;
    // The file of the running transfer; its sum is taken block by block as
    // the blocks are written, so the check needs no second read of the file.
    std::unique_ptr<DownloadWriter> m_writer;
    QByteArray m_digest; // MD5 of the finished transfer
    qint64 m_written = 0; // bytes of the finished transfer on disk
    QUrl m_requestUrl;
    qint64 m_received = 0;
    bool m_replyDone = false; // the network delivered everything
    bool m_writing = false; // the last block handed to the writer
    bool m_headersSeen = false;
    bool m_replyFailing = false;
    bool m_closed = false;
};
