#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

std::atomic<WriteCall>& writeCall()
{
    static std::atomic<WriteCall> call {&::write};
    return call;
}

Result failure(int error, const QString& why = QString())
{
    return Result {false, error, why.isEmpty() ? reason(error) : why};
}

// The temporary file's name: the target's name and "." with six letters or
// digits (the export's name limit leaves room for these seven bytes).
QByteArray temporaryName(const QByteArray& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
    return name;
}

// The file a write replaces: the target of a link, as the link stays.
QString writtenPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            return target;
    }
    return info.absoluteFilePath();
}

}

bool Result::diskFull() const
{
    return !ok && isDiskFull(error);
}

bool Sink::write(const char* data, qint64 size)
{
    if (!m_result.ok)
        return false;
    const WriteCall call = writeCall().load();
    while (size > 0) {
        const ssize_t n = call(m_fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing without an error stands for a full disk.
            m_result = failure(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool Sink::fail(const QString& why)
{
    if (m_result.ok)
        m_result = Result {false, 0, why};
    return false;
}

Result write(const QString& path, QByteArrayView bytes)
{
    return write(path, [bytes](Sink& sink) { return sink.write(bytes); });
}

Result write(const QString& path, const std::function<bool(Sink&)>& produce)
{
    const QString target = writtenPath(path);
    const QByteArray native = QFile::encodeName(target);
    struct stat old {};
    const bool replaces = ::stat(native.constData(), &old) == 0;
    if (replaces && S_ISDIR(old.st_mode))
        return failure(EISDIR, QStringLiteral("An der Stelle der Datei liegt ein Ordner gleichen Namens."));
    // As a save over a file without write permission would be refused.
    if (replaces && ::access(native.constData(), W_OK) != 0 && errno != EROFS)
        return failure(EACCES, QStringLiteral("Die vorhandene Datei ist schreibgeschützt."));

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(native);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
    }
    if (fd < 0)
        return failure(EEXIST);
    // The new file keeps the old one's permissions (the mode of a new one
    // follows the umask); a refusal changes nothing of the content.
    if (replaces)
        (void)::fchmod(fd, old.st_mode & 07777);

    Sink sink(fd);
    const bool made = produce(sink) && sink.m_result.ok;
    Result result = sink.m_result;
    if (made && result.ok) {
        // Space the file system only claims when it writes its buffers shows
        // here, or at the close.
        if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
            result = failure(errno);
    } else if (result.ok) {
        result = Result {false, 0, QString()};
    }
    if (::close(fd) != 0 && result.ok && errno != EINTR)
        result = failure(errno);
    if (result.ok && ::rename(temporary.constData(), native.constData()) != 0)
        result = failure(errno);
    if (!result.ok) {
        ::unlink(temporary.constData());
        return result;
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return result;
}

Result copy(const QString& source, const QString& destination, const std::atomic<bool>* cancel)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result {false, 0, in.errorString()};
    return write(destination, [&](Sink& sink) {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
            if (cancel && *cancel)
                return sink.fail(QString());
            const qint64 n = in.read(buffer.data(), buffer.size());
            if (n < 0)
                return sink.fail(in.errorString());
            if (n == 0)
                return true;
            if (!sink.write(buffer.constData(), n))
                return false;
        }
    });
}

bool isDiskFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

QString reason(int error)
{
    switch (error) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Der Datenträger ist voll.");
    case EACCES:
    case EPERM:
        return QStringLiteral("In diesen Ordner darf nicht geschrieben werden.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Den Ordner gibt es nicht mehr.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EIO:
        return QStringLiteral("Der Datenträger meldet einen Fehler.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

WriteCall setWriteCall(WriteCall call)
{
    return writeCall().exchange(call ? call : &::write);
}

}
