#pragma once
// Writes a transfer into its file and sums its MD5 on a thread of its own, so
// that a slow disk or a big download never holds the window's event loop.
// Blocks are handed over in arrival order with append(), which returns at once;
// the caller stops handing over while queued() is above its limit and goes on
// at drained(). After the last block finish() closes the file and reports the
// bytes written and their MD5 digest through finished().
//
// The signals arrive on the thread that made the writer, through its event
// loop. Deleting the writer stops the thread after the block it is writing and
// closes the file; no signal follows.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class DownloadWriter : public QObject {
    Q_OBJECT
public:
    explicit DownloadWriter(const QString& path, QObject* parent = nullptr);
    ~DownloadWriter() override;

    // Creates the file, or empties one of that name; false when it cannot.
    // Starts the thread.
    bool open();
    QString fileName() const { return m_path; }

    // Queues `block` behind the ones before.
    void append(const QByteArray& block);
    // Bytes handed over and not yet written.
    qint64 queued() const;
    // Asks for drained() once queued() has fallen to `level` or below.
    void notifyWhenQueuedAtMost(qint64 level);
    // No more blocks: once the queue is written the file is closed and
    // finished() follows.
    void finish();

signals:
    void drained();
    // `digest`: the 16 bytes of the MD5 sum of everything written.
    void finished(qint64 written, const QByteArray& digest);
    // A block could not be written (the disk full, the file gone); nothing
    // more is written.
    void failed();

private:
    void run();

    const QString m_path;
    QFile m_file; // the thread's own once open
    QCryptographicHash m_md5 {QCryptographicHash::Md5};
    qint64 m_written = 0; // the thread's own
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex.
    std::deque<QByteArray> m_blocks;
    qint64 m_queued = 0;
    qint64 m_drainLevel = -1; // -1: nobody waits
    bool m_finishing = false;
    bool m_stop = false;
};
