#pragma once
// A full disk for the tests of the program's file writers (core/WholeFile.h).
// FullDisk puts a write call in place that takes `room` bytes in all and then
// refuses every further block with ENOSPC, as a file system that has run out
// of space does; it restores the real call when it ends.
// SmallTmpfs mounts a real file system of a few kilobytes (only where the
// test runs with the right to mount, as root in the CI container); the test
// skips when it cannot. SmallDisk does the same with a file system on disk
// (ext4 in a file, through a loop device) for code that treats a file system
// in memory apart.

#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <unistd.h>

class FullDisk {
public:
    explicit FullDisk(qint64 room = 0)
    {
        left() = room;
        written() = 0;
        m_previous = WholeFile::setWriteCall(&FullDisk::call);
    }
    ~FullDisk() { WholeFile::setWriteCall(m_previous); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Bytes taken so far.
    static qint64 taken() { return written(); }

private:
    static std::atomic<qint64>& left()
    {
        static std::atomic<qint64> bytes {0};
        return bytes;
    }
    static std::atomic<qint64>& written()
    {
        static std::atomic<qint64> bytes {0};
        return bytes;
    }
    static ssize_t call(int fd, const void* data, size_t size)
    {
        const qint64 room = left().load();
        if (room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t part = size_t(qMin<qint64>(room, qint64(size)));
        const ssize_t n = ::write(fd, data, part);
        if (n > 0) {
            left() -= n;
            written() += n;
        }
        return n;
    }

    WholeFile::WriteCall m_previous = nullptr;
};

class SmallTmpfs {
public:
    explicit SmallTmpfs(int kilobytes = 64)
    {
        if (!m_dir.isValid() || ::geteuid() != 0)
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                            QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()})
            == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    // Fills the file system up to its last byte with a file of its own.
    bool fill() const
    {
        QFile filler(filePath(QStringLiteral(".füllung")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
        // The last partial block.
        while (filler.write("x", 1) == 1 && filler.flush()) { }
        return true;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

class SmallDisk {
public:
    explicit SmallDisk(int megabytes)
    {
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext4"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin")});
        if (!m_dir.isValid() || ::geteuid() != 0 || mkfs.isEmpty() || !QDir().mkdir(mountPoint()))
            return;
        QFile image(m_dir.filePath(QStringLiteral("disk.img")));
        if (!image.open(QIODevice::WriteOnly) || !image.resize(qint64(megabytes) << 20))
            return;
        image.close();
        m_mounted
            = QProcess::execute(mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-m"),
                                          QStringLiteral("0"), image.fileName()})
                == 0
            && QProcess::execute(QStringLiteral("mount"),
                   {QStringLiteral("-o"), QStringLiteral("loop"), image.fileName(), mountPoint()})
                == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return mountPoint(); }
    QString filePath(const QString& name) const { return QDir(mountPoint()).filePath(name); }
    // Bytes free for a writer now.
    qint64 freeBytes() const { return QStorageInfo(mountPoint()).bytesAvailable(); }
    // Takes all but `leave` bytes of the free room with a file of its own.
    bool fillLeaving(qint64 leave) const
    {
        QFile filler(filePath(QStringLiteral(".füllung")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(64 << 10, 'x');
        for (qint64 left = freeBytes() - leave; left > 0; left -= block.size()) {
            const qint64 part = std::min<qint64>(left, block.size());
            if (filler.write(block.constData(), part) != part)
                return false;
        }
        filler.close();
        ::sync();
        return true;
    }

private:
    QString mountPoint() const { return m_dir.filePath(QStringLiteral("platte")); }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};
