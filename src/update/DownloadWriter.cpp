/*
 * Runs a producer–consumer queue. The owner thread appends blocks under a mutex, and a worker
 * thread started by open() takes them one at a time, writes them, adds them to the MD5 sum and
 * lowers the queued count. drained, failed and finished are posted back as queued calls. finish()
 * lets the worker write the whole queue, whereas the destructor's stop abandons it.
 */
#include "update/DownloadWriter.h"

#include <QMetaObject>

DownloadWriter::DownloadWriter(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_file(path)
{
}

// The stop flag wins over finishing. The worker returns at its next check without writing the
// remaining blocks or posting any signal, and the file is closed here after the join.
DownloadWriter::~DownloadWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_file.close();
}

bool DownloadWriter::open()
{
    // A second open() is refused once the thread exists, so only one worker ever uses m_file.
    if (m_thread.joinable() || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void DownloadWriter::append(const QByteArray& block)
{
    if (block.isEmpty())
        return;
    {
        std::lock_guard lock(m_mutex);
        // Blocks handed over after finish() or during destruction are dropped silently and not
        // counted.
        if (m_finishing || m_stop)
            return;
        m_blocks.push_back(block);
        m_queued += block.size();
    }
    m_wake.notify_one();
}

qint64 DownloadWriter::queued() const
{
    std::lock_guard lock(m_mutex);
    return m_queued;
}

void DownloadWriter::notifyWhenQueuedAtMost(qint64 level)
{
    bool now = false;
    {
        std::lock_guard lock(m_mutex);
        now = m_queued <= level;
        // A single level is kept. A newer request replaces an older one, and a request that is met
        // at once clears it, so the worker does not post drained a second time.
        m_drainLevel = now ? -1 : level;
    }
    if (now)
        QMetaObject::invokeMethod(this, &DownloadWriter::drained, Qt::QueuedConnection);
}

void DownloadWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
}

void DownloadWriter::run()
{
    bool broken = false;
    for (;;) {
        QByteArray block;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || m_finishing || !m_blocks.empty(); });
            if (m_stop)
                return;
            // Reached only when finishing with an empty queue, so every block appended before
            // finish() is written first.
            if (m_blocks.empty())
                break; // finishing, everything written
            block = std::move(m_blocks.front());
            m_blocks.pop_front();
        }
        // After a failed write, later blocks are still taken and uncounted without writing.
        // Queued() keeps falling and drained can still fire.
        if (!broken) {
            if (m_file.write(block) != block.size()) {
                broken = true;
                // Queued: delivered on the owner's thread, dropped when the
                // writer is deleted first.
                QMetaObject::invokeMethod(this, &DownloadWriter::failed, Qt::QueuedConnection);
            } else {
                m_md5.addData(block);
                m_written += block.size();
            }
        }
        bool wake = false;
        {
            std::lock_guard lock(m_mutex);
            m_queued -= block.size();
            if (m_drainLevel >= 0 && m_queued <= m_drainLevel) {
                m_drainLevel = -1;
                wake = true;
            }
        }
        if (wake)
            QMetaObject::invokeMethod(this, &DownloadWriter::drained, Qt::QueuedConnection);
    }
    // flush() inside close() may still fail on a full disk.
    const bool flushed = m_file.flush();
    m_file.close();
    if (broken)
        return;
    if (!flushed) {
        QMetaObject::invokeMethod(this, &DownloadWriter::failed, Qt::QueuedConnection);
        return;
    }
    const qint64 written = m_written;
    const QByteArray digest = m_md5.result();
    // written and digest are copied into the lambda, so finished carries the values read on the
    // worker thread.
    QMetaObject::invokeMethod(
        this, [this, written, digest] { emit finished(written, digest); }, Qt::QueuedConnection);
}
