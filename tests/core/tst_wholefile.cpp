// The one writer of whole files: a failure at any step keeps the old file byte
// for byte and leaves no temporary file; a full disk is named.

#include "core/WholeFile.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

}

class TestWholeFile : public QObject {
    Q_OBJECT

private slots:
    void replacesTheOldFile();
    void failureKeepsTheOldFile_data();
    void failureKeepsTheOldFile();
    void realFullFileSystem();
    void keepsPermissionsAndLinks();
    void refusals_data();
    void refusals();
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

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
