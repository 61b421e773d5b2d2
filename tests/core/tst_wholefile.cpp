// The one writer of whole files: a failure at any step keeps the old file byte
// for byte and leaves no temporary file; a full disk is named.

#include "core/WholeFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <dlfcn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

// Run at the next lock of a file that a write takes (once): what another
// program does in the moment between a write's making of its temporary file
// and its lock.
std::function<void()> g_beforeNextLock;

}

// The C library's flock, stood in for in this program to run g_beforeNextLock.
extern "C" int flock(int fd, int operation) noexcept
{
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    if (const std::function<void()> before = std::exchange(g_beforeNextLock, {}))
        before();
    return real(fd, operation);
}

namespace {

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The names in the folder besides `keep`.
QStringList others(const QString& folder, const QString& keep)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    names.removeAll(QStringLiteral(".füllung"));
    return names;
}

// A write of `path` on a thread of its own that stops after its first bytes
// until go() (as a big copy is under way for seconds); the temporary file's
// name once it stands there.
class WriteUnderWay {
public:
    explicit WriteUnderWay(const QString& path)
    {
        const QStringList before = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        m_thread.reset(QThread::create([this, path, before] {
            m_result = WholeFile::write(path, [&](WholeFile::Sink& sink) {
                const QStringList now = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden);
                for (const QString& name : now) {
                    if (!before.contains(name))
                        m_temporary = name;
                }
                const bool written = sink.write(QByteArrayView("halb"));
                m_started.release();
                m_go.acquire();
                if (m_cut)
                    return sink.fail(QString());
                return written && sink.write(QByteArrayView(" und ganz"));
            });
        }));
        m_thread->start();
        m_started.acquire();
    }
    ~WriteUnderWay() { finish(); }
    QString temporary() const { return m_temporary; }
    // `cut`: the write stops there (and removes its file).
    WholeFile::Result finish(bool cut = false)
    {
        if (m_thread && !m_thread->isFinished()) {
            m_cut = cut;
            m_go.release();
            m_thread->wait();
        }
        return m_result;
    }

private:
    std::unique_ptr<QThread> m_thread;
    QSemaphore m_started;
    QSemaphore m_go;
    QString m_temporary;
    bool m_cut = false;
    WholeFile::Result m_result;
};

}

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void replacesTheOldFile();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void realFullFileSystem();
    void keepsPermissionsAndLinks();
    void keepsTheGroup();
    void writesThroughLinks_data();
    void writesThroughLinks();
    void longNames_data();
    void longNames();
    void ownTemporaryNames_data();
    void ownTemporaryNames();
    void refusals_data();
    void refusals();
    void leftoversOfOwnNamesOnly_data();
    void leftoversOfOwnNamesOnly();
    void sessionEndRemovesWritesUnderWay();
    void writeRemovesLeftoversOfItsFile_data();
    void writeRemovesLeftoversOfItsFile();
    void temporaryTakenFromAWrite_data();
    void temporaryTakenFromAWrite();
};

void TestWholeFile::replacesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(path, "alt und länger"));
    const WholeFile::Result r = WholeFile::write(path, QByteArrayView("neu"));
    QVERIFY(r.ok);
    QVERIFY(r.reason.isEmpty());
    QCOMPARE(contents(path), QByteArray("neu"));
    // An empty content is a file of zero bytes.
    QVERIFY(WholeFile::write(path, QByteArrayView()).ok);
    QCOMPARE(QFileInfo(path).size(), 0);
    QCOMPARE(others(dir.path(), QStringLiteral("a.txt")), QStringList());
}

void TestWholeFile::failureKeepsTheOldFile_data()
{
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("streamed");
    // A file of 2240 bytes replaced by a content that does not fit.
    QTest::newRow("nothing fits") << qint64(0) << false;
    QTest::newRow("the first part fits") << qint64(1000) << false;
    QTest::newRow("all but the last byte fit") << qint64(4999) << false;
    QTest::newRow("written in blocks, nothing fits") << qint64(0) << true;
    QTest::newRow("written in blocks, the first block fits") << qint64(1000) << true;
}

void TestWholeFile::failureKeepsTheOldFile()
{
    QFETCH(qint64, room);
    QFETCH(bool, streamed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Text.txt"));
    const QByteArray old(2240, 'a');
    QVERIFY(writeFile(path, old));
    const QByteArray content(5000, 'b');

    WholeFile::Result r;
    int blocksAfterFailure = 0;
    {
        FullDisk full(room);
        if (streamed) {
            r = WholeFile::write(path, [&](WholeFile::Sink& sink) {
                for (int i = 0; i < 5; ++i) {
                    if (!sink.write(QByteArrayView(content).sliced(i * 1000, 1000))) {
                        blocksAfterFailure = 4 - i;
                        return false;
                    }
                }
                return true;
            });
        } else {
            r = WholeFile::write(path, content);
        }
    }
    QVERIFY(!r.ok);
    QVERIFY(r.diskFull());
    QCOMPARE(r.reason, QStringLiteral("Der Datenträger ist voll."));
    QCOMPARE(contents(path), old);
    QCOMPARE(others(dir.path(), QStringLiteral("Text.txt")), QStringList());
    if (streamed)
        QVERIFY(blocksAfterFailure > 0);
}

void TestWholeFile::realFullFileSystem()
{
    SmallTmpfs disk(64);
    if (!disk.isMounted())
        QSKIP("No right to mount a small file system here.");
    const QString path = disk.filePath(QStringLiteral("Text.txt"));
    const QByteArray old(2240, 'a');
    QVERIFY(writeFile(path, old));
    QVERIFY(disk.fill());
    // Less than a page and more than the whole file system.
    for (const qsizetype size : {qsizetype(100), qsizetype(70000)}) {
        const WholeFile::Result r = WholeFile::write(path, QByteArray(size, 'b'));
        QVERIFY2(!r.ok, qPrintable(QString::number(size)));
        QVERIFY(r.diskFull());
        QCOMPARE(r.reason, QStringLiteral("Der Datenträger ist voll."));
        QCOMPARE(contents(path), old);
        QCOMPARE(others(disk.path(), QStringLiteral("Text.txt")), QStringList());
    }
}

void TestWholeFile::keepsPermissionsAndLinks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(path, "alt"));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    QVERIFY(WholeFile::write(path, QByteArrayView("neu")).ok);
    QCOMPARE(QFile::permissions(path) & 0x7077, mode & 0x7077);

    // Through a link the file it points to is written; the link stays.
    const QString link = dir.filePath(QStringLiteral("verweis.txt"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(WholeFile::write(link, QByteArrayView("über den Verweis")).ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contents(path), QByteArray("über den Verweis"));
}

void TestWholeFile::keepsTheGroup()
{
    // A group the test may give a file: any for root, else one of its own
    // besides the one a new file gets.
    gid_t other = 0;
    if (::geteuid() == 0) {
        other = ::getegid() + 4242;
    } else {
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n && other == 0; ++i)
            other = groups[i] != ::getegid() ? groups[i] : 0;
    }
    if (other == 0)
        QSKIP("The test's user belongs to no second group.");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Gruppe.txt"));
    QVERIFY(writeFile(path, "alt"));
    const QByteArray native = QFile::encodeName(path);
    if (::chown(native.constData(), uid_t(-1), other) != 0)
        QSKIP("The file system here takes no other group.");
    QCOMPARE(::chmod(native.constData(), 0640), 0);
    QVERIFY(WholeFile::write(path, QByteArrayView("neu")).ok);
    struct stat st {};
    QCOMPARE(::stat(native.constData(), &st), 0);
    QCOMPARE(st.st_gid, other);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(contents(path), QByteArray("neu"));
}

void TestWholeFile::writesThroughLinks_data()
{
    QTest::addColumn<QString>("linkTo"); // as stored in the link
    QTest::addColumn<QString>("written"); // the file that gets the content, below the folder
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("a file") << "ziel.txt" << "ziel.txt" << true;
    QTest::newRow("a file not made yet") << "ziel.txt" << "ziel.txt" << false;
    QTest::newRow("a file not made yet in another folder") << "unter/ziel.txt" << "unter/ziel.txt" << false;
    QTest::newRow("a link to a file not made yet") << "zwischen.txt" << "ziel.txt" << false;
}

void TestWholeFile::writesThroughLinks()
{
    QFETCH(QString, linkTo);
    QFETCH(QString, written);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("unter")));
    const QString target = dir.filePath(written);
    if (targetExists)
        QVERIFY(writeFile(target, "alt"));
    // Relative links, as a user makes them with ln -s.
    const QString link = dir.filePath(QStringLiteral("verweis.txt"));
    QCOMPARE(::symlink(QFile::encodeName(linkTo).constData(), QFile::encodeName(link).constData()), 0);
    if (linkTo != written) {
        QCOMPARE(::symlink(QFile::encodeName(written).constData(), QFile::encodeName(dir.filePath(linkTo)).constData()),
            0);
    }

    QVERIFY(WholeFile::write(link, QByteArrayView("über den Verweis")).ok);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(dir.filePath(linkTo)).absoluteFilePath());
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(contents(target), QByteArray("über den Verweis"));
}

void TestWholeFile::longNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("replaces");
    // The longest name of the usual Linux file systems is 255 bytes.
    QTest::newRow("8 bytes") << "Text.txt" << true;
    QTest::newRow("248 bytes") << QString(244, QLatin1Char('a')) + QStringLiteral(".txt") << true;
    QTest::newRow("249 bytes, a new file") << QString(245, QLatin1Char('a')) + QStringLiteral(".txt") << false;
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + QStringLiteral(".txt") << true;
    QTest::newRow("255 bytes, a new file") << QString(251, QLatin1Char('b')) + QStringLiteral(".AAF") << false;
    // 125 umlauts of two bytes each, the cut of the temporary name falls
    // inside the last one kept.
    QTest::newRow("255 bytes of umlauts") << QStringLiteral("ä").repeated(125) + QStringLiteral(".txt1") << true;
}

void TestWholeFile::longNames()
{
    QFETCH(QString, name);
    QFETCH(bool, replaces);
    QCOMPARE(QFile::encodeName(name).size() <= 255, true);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (replaces)
        QVERIFY(writeFile(path, "alt"));
    QStringList during;
    const WholeFile::Result r = WholeFile::write(path, [&](WholeFile::Sink& sink) {
        during = others(dir.path(), name);
        return sink.write(QByteArrayView("neu"));
    });
    QVERIFY2(r.ok, qPrintable(r.reason));
    QCOMPARE(contents(path), QByteArray("neu"));
    QCOMPARE(others(dir.path(), name), QStringList());
    // The write went through one temporary file of the program's own form.
    QCOMPARE(during.size(), 1);
    QVERIFY2(WholeFile::isOwnTemporaryName(during.first()), qPrintable(during.first()));
}

void TestWholeFile::ownTemporaryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::newRow("a temporary name") << ".DuvirOV.sdb.vendrakollo-a8Zk3q" << true;
    QTest::newRow("SQLite's log beside a checked copy") << ".DuvirOV.sdb.vendrakollo-a8Zk3q-wal" << true;
    QTest::newRow("of a name cut to nothing") << "..vendrakollo-000000" << true;
    QTest::newRow("the file itself") << "DuvirOV.sdb" << false;
    QTest::newRow("not hidden") << "DuvirOV.sdb.vendrakollo-a8Zk3q" << false;
    QTest::newRow("five letters") << ".DuvirOV.sdb.vendrakollo-a8Zk3" << false;
    QTest::newRow("seven letters") << ".DuvirOV.sdb.vendrakollo-a8Zk3qx" << false;
    QTest::newRow("not a letter or digit") << ".DuvirOV.sdb.vendrakollo-a8Zk3_" << false;
    QTest::newRow("another program's temporary file") << ".goutputstream-a8Zk3q" << false;
    QTest::newRow("a user's name with a dot and six letters") << "Bericht.2024ab" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWholeFile::ownTemporaryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    QCOMPARE(WholeFile::isOwnTemporaryName(name), own);
    // Each name the writer would use for such a file is of the same form, in
    // the same folder, and no longer than the longest name.
    QTemporaryDir dir;
    const QString file = dir.filePath(name.isEmpty() ? QStringLiteral("x") : name);
    const QFileInfo temporary(WholeFile::temporaryNameFor(file));
    QCOMPARE(temporary.absolutePath(), QFileInfo(file).absolutePath());
    QVERIFY(WholeFile::isOwnTemporaryName(temporary.fileName()));
    QVERIFY(QFile::encodeName(temporary.fileName()).size() <= 255);
    QVERIFY(WholeFile::temporaryNameFor(file) != temporary.filePath());
}

void TestWholeFile::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << QStringLiteral("weg/a.txt") << QStringLiteral("Den Ordner gibt es nicht mehr.");
    QTest::newRow("folder of the same name")
        << QStringLiteral("ordner") << QStringLiteral("An der Stelle der Datei liegt ein Ordner gleichen Namens.");
    QTest::newRow("the content could not be made") << QStringLiteral("a.txt") << QStringLiteral("Kein Inhalt.");
}

void TestWholeFile::refusals()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.txt")), "alt"));
    const WholeFile::Result r = WholeFile::write(path, [&](WholeFile::Sink& sink) {
        sink.write(QByteArrayView("teilweise"));
        return sink.fail(QStringLiteral("Kein Inhalt."));
    });
    QVERIFY(!r.ok);
    QVERIFY(!r.diskFull());
    QCOMPARE(r.reason, reason);
    QCOMPARE(contents(dir.filePath(QStringLiteral("a.txt"))), QByteArray("alt"));
    QCOMPARE(others(dir.path(), QStringLiteral("a.txt")), QStringList());
}

void TestWholeFile::leftoversOfOwnNamesOnly_data()
{
    // "%1": the temporary name a write of "DuvirOV.sdb" uses.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("underWay"); // that write still runs (another run of the program)
    QTest::addColumn<bool>("removed");
    QTest::newRow("write cut short") << "%1" << false << true;
    QTest::newRow("write under way") << "%1" << true << false;
    // SQLite's files beside a copy checked under its temporary name.
    QTest::newRow("log of a checked copy") << "%1-wal" << false << true;
    QTest::newRow("shared memory of a checked copy") << "%1-shm" << false << true;
    // The user's files and those of other programs stay, however close their
    // names come.
    QTest::newRow("not hidden") << "DuvirOV.sdb.vendrakollo-a8Zk3q" << false << false;
    QTest::newRow("a dot and six letters") << "DuvirOV.sdb.backup" << false << false;
    QTest::newRow("a database's log") << "DuvirOV.sdb-wal" << false << false;
    QTest::newRow("another program's temporary file") << ".goutputstream-a8Zk3q" << false << false;
    QTest::newRow("an editor's copy") << "Brief.txt~" << false << false;
    QTest::newRow("a lock file") << ".~lock.Brief.odt#" << false << false;
}

void TestWholeFile::leftoversOfOwnNamesOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, underWay);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("DuvirOV.sdb"));
    QVERIFY(writeFile(target, "alt"));
    std::unique_ptr<WriteUnderWay> write = std::make_unique<WriteUnderWay>(target);
    const QString temporary = write->temporary();
    QVERIFY(!temporary.isEmpty());
    QVERIFY(WholeFile::isOwnTemporaryName(temporary));
    QVERIFY(!WholeFile::isOwnTemporaryName(QStringLiteral("DuvirOV.sdb")));
    const bool own = name.contains(QLatin1String("%1"));
    if (!underWay) {
        // Killed in its midst: its file stays as it was then, held by nobody.
        const QByteArray half = contents(dir.filePath(temporary));
        QVERIFY(!write->finish(true).ok);
        write.reset();
        if (own)
            QVERIFY(writeFile(dir.filePath(temporary), half));
    }
    const QString file = own ? name.arg(temporary) : name;
    if (file != temporary)
        QVERIFY(writeFile(dir.filePath(file), "Inhalt"));
    QCOMPARE(WholeFile::isOwnTemporaryName(file), own);

    QCOMPARE(WholeFile::removeLeftovers(dir.path()), removed ? (file != temporary ? 2 : 1) : 0);
    QCOMPARE(QFileInfo::exists(dir.filePath(file)), !removed);
    QCOMPARE(contents(target), QByteArray("alt"));
    if (write) {
        // The write under way finishes in place of the old file.
        QVERIFY(write->finish().ok);
        QCOMPARE(contents(target), QByteArray("halb und ganz"));
    }
}

void TestWholeFile::sessionEndRemovesWritesUnderWay()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Backup.sdb"));
    QVERIFY(writeFile(target, "alt"));
    WriteUnderWay write(target);
    QVERIFY(QFileInfo::exists(dir.filePath(write.temporary())));
    WholeFile::removeTemporariesUnderWay();
    QCOMPARE(others(dir.path(), QStringLiteral("Backup.sdb")), QStringList());
    // Had the program gone on, its write would not have replaced the file.
    QVERIFY(!write.finish().ok);
    QCOMPARE(contents(target), QByteArray("alt"));
    QCOMPARE(others(dir.path(), QStringLiteral("Backup.sdb")), QStringList());
}

void TestWholeFile::writeRemovesLeftoversOfItsFile_data()
{
    // "%1": a temporary name of a write of "Horoskope.txt" killed in its
    // midst (held by nobody), "%2" one of "Orte.txt".
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("removed");
    QTest::newRow("left by a write of the same file") << "%1" << true;
    QTest::newRow("log beside a copy of the same file") << "%1-wal" << true;
    QTest::newRow("left by a write of another file") << "%2" << false;
    QTest::newRow("a name longer by a letter") << "%1x" << false;
    QTest::newRow("the user's file of a similar name") << "Horoskope.txt.vendrakollo-a8Zk3q" << false;
}

void TestWholeFile::writeRemovesLeftoversOfItsFile()
{
    QFETCH(QString, name);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Horoskope.txt"));
    const QString leftover = QFileInfo(WholeFile::temporaryNameFor(target)).fileName();
    const QString other = QFileInfo(WholeFile::temporaryNameFor(dir.filePath(QStringLiteral("Orte.txt")))).fileName();
    const QString file = QString(name).replace(QLatin1String("%1"), leftover).replace(QLatin1String("%2"), other);
    QVERIFY(writeFile(dir.filePath(file), "halb"));
    QVERIFY(writeFile(target, "alt"));
    // A write of the same file under way (another run of the program): its
    // file stays, and it finishes.
    WriteUnderWay underWay(target);
    QVERIFY(!underWay.temporary().isEmpty());

    QVERIFY(WholeFile::write(target, QByteArrayView("neu")).ok);
    QCOMPARE(contents(target), QByteArray("neu"));
    QCOMPARE(QFileInfo::exists(dir.filePath(file)), !removed);
    QVERIFY(QFileInfo::exists(dir.filePath(underWay.temporary())));
    QVERIFY(underWay.finish().ok);
    QCOMPARE(contents(target), QByteArray("halb und ganz"));
    QStringList left = others(dir.path(), QStringLiteral("Horoskope.txt"));
    QCOMPARE(left, removed ? QStringList() : QStringList {file});
}

void TestWholeFile::temporaryTakenFromAWrite_data()
{
    QTest::addColumn<bool>("tidyUp"); // another write's tidy-up, else a hand removing it
    // Another write of the same file (another run of the program) tidies up
    // in the moment the first write's temporary file stands under its name
    // before the write locks it: the first write goes on under a fresh name.
    QTest::newRow("another write between its making and its lock") << true;
    // Removed by another hand while the write runs: the write fails and says
    // so; the folder is there.
    QTest::newRow("removed while it is written") << false;
}

void TestWholeFile::temporaryTakenFromAWrite()
{
    QFETCH(bool, tidyUp);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Horoskope.txt"));
    QVERIFY(writeFile(target, "alt"));
    if (tidyUp) {
        WholeFile::Result second;
        g_beforeNextLock = [&] { second = WholeFile::write(target, QByteArrayView("zweite")); };
        const WholeFile::Result first = WholeFile::write(target, QByteArrayView("erste"));
        QVERIFY(!g_beforeNextLock);
        QVERIFY2(second.ok, qPrintable(second.reason));
        QVERIFY2(first.ok, qPrintable(first.reason));
        QCOMPARE(contents(target), QByteArray("erste"));
    } else {
        WriteUnderWay write(target);
        QVERIFY(QFile::remove(dir.filePath(write.temporary())));
        const WholeFile::Result r = write.finish();
        QVERIFY(!r.ok);
        QCOMPARE(r.reason,
            QStringLiteral("Die Zwischendatei wurde entfernt, bevor sie an die Stelle der Datei treten konnte."));
        QCOMPARE(contents(target), QByteArray("alt"));
    }
    QCOMPARE(others(dir.path(), QStringLiteral("Horoskope.txt")), QStringList());
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
