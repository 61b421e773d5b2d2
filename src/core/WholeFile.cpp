#include "core/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

constexpr char kTemporaryTag[] = ".vendrakollo-";
constexpr int kRandomLetters = 6;
// The bytes a temporary name adds to the kept part of the file's name.
constexpr qsizetype kTemporaryExtra = 1 + qsizetype(sizeof(kTemporaryTag) - 1) + kRandomLetters;

// The longest file name in `folder`, in bytes (255 where the system does not say).
qsizetype longestName(const QByteArray& folder)
{
    const long most = ::pathconf(folder.isEmpty() ? "." : folder.constData(), _PC_NAME_MAX);
    return most > 0 ? qsizetype(most) : 255;
}

// What SQLite puts beside a database it opens.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// The name without a companion's ending; empty when it has none.
QStringView withoutCompanion(QStringView name)
{
    for (const char* companion : kCompanions) {
        if (name.endsWith(QLatin1String(companion)))
            return name.chopped(qsizetype(std::strlen(companion)));
    }
    return QStringView();
}

// The temporary paths for `target` (native, absolute) without their random
// letters: the folder, "." and the file's name (cut to fit), the tag.
QByteArray temporaryPrefix(const QByteArray& target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1);
    QByteArray kept = target.mid(slash + 1);
    const qsizetype room = qMax<qsizetype>(0, longestName(folder) - kTemporaryExtra);
    if (kept.size() > room) {
        // Not inside a character of UTF-8.
        qsizetype cut = room;
        while (cut > 0 && (uchar(kept.at(cut)) & 0xC0) == 0x80)
            --cut;
        kept.truncate(cut);
    }
    return folder + '.' + kept + kTemporaryTag;
}

// A fresh temporary path for `target` (native, absolute).
QByteArray temporaryPath(const QByteArray& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = temporaryPrefix(target);
    for (int i = 0; i < kRandomLetters; ++i)
        name += kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))];
    return name;
}

// The temporary files of the writes under way (native paths). A write renames
// its file and takes it off the list under the lock, so the end of the session
// never removes a file that has already taken its target's place.
std::mutex& underWayLock()
{
    static std::mutex lock;
    return lock;
}

std::vector<QByteArray>& underWay()
{
    static std::vector<QByteArray> files;
    return files;
}

void noteUnderWay(const QByteArray& temporary)
{
    const std::lock_guard<std::mutex> hold(underWayLock());
    underWay().push_back(temporary);
}

// Takes the file off the list; false when the end of the session removed it.
bool dropUnderWay(const QByteArray& temporary)
{
    std::vector<QByteArray>& files = underWay();
    const auto it = std::find(files.begin(), files.end(), temporary);
    if (it == files.end())
        return false;
    files.erase(it);
    return true;
}

// The file a write replaces (native, absolute): the end of a chain of links,
// as the links stay, also when that file does not exist yet. Empty, with
// errno set, when the chain does not end (ELOOP).
QByteArray writtenPath(const QString& path)
{
    QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    // As many links as the system follows in one path.
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(file.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        QByteArray target(qMax<qsizetype>(st.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(file.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return file;
        target.truncate(n);
        file = target.startsWith('/') ? target : file.left(file.lastIndexOf('/') + 1) + target;
    }
    errno = ELOOP;
    return QByteArray();
}

// Takes the lock a write holds on its temporary file until the file has its
// target's name: a tidy-up of another write of the same file (another run of
// the program) takes only files nobody holds. The file was made under its name
// a moment before: false when such a tidy-up took it in that moment (it
// removes it, or has removed it already), and the write takes a fresh name.
bool heldUnderItsName(int fd, const QByteArray& temporary)
{
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    // Held already: another write's tidy-up is taking it. (Any other refusal
    // is a file system without these locks, where no tidy-up takes a file.)
    if (rc != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(temporary.constData(), &named) == 0 && named.st_ino == opened.st_ino
        && named.st_dev == opened.st_dev;
}

// The temporary file went before it could take its target's place (removed
// by another hand, or at the end of the session); the folder is still there.
Result temporaryGone()
{
    return Result {false, ENOENT,
        QStringLiteral("Die Zwischendatei wurde entfernt, bevor sie an die Stelle der Datei treten konnte.")};
}

}

namespace {

// Removes from `dir` the files of own temporary names that `chosen` takes
// (given the name without a companion's ending) and no running write holds.
int removeOwnLeftovers(const QDir& dir, const std::function<bool(QStringView name)>& chosen)
{
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    int removed = 0;
    // A file of SQLite beside a temporary copy goes once that copy is gone.
    QStringList companions;
    for (const QString& name : names) {
        if (!isOwnTemporaryName(name))
            continue;
        if (const QStringView main = withoutCompanion(name); !main.isEmpty()) {
            if (chosen(main))
                companions << name;
            continue;
        }
        if (!chosen(name))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Only a regular file no running write holds, still under this name.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(path.constData(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev
            && ::unlink(path.constData()) == 0)
            ++removed;
        ::close(fd);
    }
    for (const QString& name : companions) {
        const QFileInfo info(dir.filePath(name));
        if (!dir.exists(withoutCompanion(name).toString()) && info.isFile() && !info.isSymLink()
            && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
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

// How a write meets what lies at its name.
enum class AtName {
    // A link is followed; the file it ends at keeps its permissions and group.
    Keep,
    // Whatever lies there (a link too) gives way to a new file of the program.
    Replace,
};

struct WriteAccess {
    static Result writeAt(const QString& path, AtName atName, const std::function<bool(Sink&)>& produce,
        const BeforeReplace& beforeReplace);
};

Result WriteAccess::writeAt(const QString& path, AtName atName, const std::function<bool(Sink&)>& produce,
    const BeforeReplace& beforeReplace)
{
    const QByteArray native
        = atName == AtName::Keep ? writtenPath(path) : QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (native.isEmpty())
        return failure(errno);
    struct stat old {};
    const bool replaces
        = (atName == AtName::Keep ? ::stat(native.constData(), &old) : ::lstat(native.constData(), &old)) == 0;
    if (replaces && S_ISDIR(old.st_mode))
        return failure(EISDIR, QStringLiteral("An der Stelle der Datei liegt ein Ordner gleichen Namens."));
    // As a save over a file without write permission would be refused.
    if (atName == AtName::Keep && replaces && ::access(native.constData(), W_OK) != 0 && errno != EROFS)
        return failure(EACCES, QStringLiteral("Die vorhandene Datei ist schreibgeschützt."));

    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryPath(native);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return failure(errno);
        if (fd >= 0 && !heldUnderItsName(fd, temporary)) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return failure(EEXIST);
    noteUnderWay(temporary);
    // What earlier writes of this file left behind when they were cut short
    // (the program killed, the machine off) goes now: nothing of the
    // program's own stays beside a file the user chose.
    {
        const qsizetype slash = temporary.lastIndexOf('/');
        const QString prefix = QFile::decodeName(temporaryPrefix(native).mid(slash + 1));
        const QString own = QFile::decodeName(temporary.mid(slash + 1));
        removeOwnLeftovers(QDir(QFile::decodeName(temporary.left(slash + 1))), [&](QStringView name) {
            return name != own && name.size() == prefix.size() + kRandomLetters && name.startsWith(prefix);
        });
    }
    // The new file keeps the old one's group where the system lets the user
    // give it (EPERM otherwise), then its permissions (a change of group may
    // clear the set-group bit; the mode of a new file follows the umask). A
    // refusal changes nothing of the content.
    if (atName == AtName::Keep && replaces) {
        (void)::fchown(fd, uid_t(-1), old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }

    const QByteArray folder = native.left(qMax<qsizetype>(1, native.lastIndexOf('/')));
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
    // The lock stays with a copy of the descriptor while the file is closed.
    const int held = ::dup(fd);
    if (::close(fd) != 0 && result.ok && errno != EINTR)
        result = failure(errno);
    if (result.ok && beforeReplace)
        result = beforeReplace(QFile::decodeName(temporary));
    {
        const std::lock_guard<std::mutex> hold(underWayLock());
        if (!dropUnderWay(temporary) && result.ok)
            result = temporaryGone();
        if (result.ok && ::rename(temporary.constData(), native.constData()) != 0) {
            const int error = errno;
            // Not found while the folder is there: the temporary file is gone.
            result = error == ENOENT && ::access(folder.constData(), F_OK) == 0 ? temporaryGone() : failure(error);
        }
        if (!result.ok)
            ::unlink(temporary.constData());
    }
    if (held >= 0)
        ::close(held);
    if (!result.ok)
        return result;
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return result;
}

Result write(const QString& path, const std::function<bool(Sink&)>& produce, const BeforeReplace& beforeReplace)
{
    return WriteAccess::writeAt(path, AtName::Keep, produce, beforeReplace);
}

Result write(const QString& path, const std::function<bool(Sink&)>& produce)
{
    return write(path, produce, BeforeReplace());
}

Result writeNew(const QString& path, QByteArrayView bytes)
{
    return WriteAccess::writeAt(path, AtName::Replace, [bytes](Sink& sink) { return sink.write(bytes); }, BeforeReplace());
}

Result copy(const QString& source, const QString& destination, const std::atomic<bool>* cancel,
    const BeforeReplace& beforeReplace)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result {false, 0, in.errorString()};
    return write(
        destination,
        [&](Sink& sink) {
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
        },
        beforeReplace);
}

QString temporaryNameFor(const QString& path)
{
    return QFile::decodeName(temporaryPath(QFile::encodeName(QFileInfo(path).absoluteFilePath())));
}

bool isOwnTemporaryName(const QString& fileName)
{
    // Also a file SQLite made beside a copy checked under its temporary name.
    QStringView name(fileName);
    if (const QStringView main = withoutCompanion(name); !main.isEmpty())
        name = main;
    const QLatin1String tag(kTemporaryTag);
    const qsizetype at = name.size() - kRandomLetters - tag.size();
    if (at < 1 || !name.startsWith(QLatin1Char('.')) || name.sliced(at, tag.size()) != tag)
        return false;
    const QStringView letters = name.last(kRandomLetters);
    return std::all_of(letters.begin(), letters.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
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
    case ELOOP:
        return QStringLiteral("Die Verweise auf die Datei führen im Kreis.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

WriteCall setWriteCall(WriteCall call)
{
    return writeCall().exchange(call ? call : &::write);
}

int removeLeftovers(const QString& folder)
{
    return removeOwnLeftovers(QDir(folder), [](QStringView) { return true; });
}

void removeTemporariesUnderWay()
{
    const std::lock_guard<std::mutex> hold(underWayLock());
    for (const QByteArray& temporary : underWay())
        ::unlink(temporary.constData());
    underWay().clear();
}

}
