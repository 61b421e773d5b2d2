/*
 * Checks PlatformPaths' folder lookups with QStandardPaths in test mode, the resource folder
 * through its override, and folderWritable with an injected access check. Each test that installs
 * an override or a check clears it again, so later tests and rows see the default behaviour.
 */
#include "core/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestPlatformPaths : public QObject {
    Q_OBJECT

private slots:
    // Test mode makes QStandardPaths answer with locations set aside for tests; it is switched on
    // in initTestCase so it holds before any path is asked for.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void foldersLieInTheUsersHome();
    void resourceFolderHoldsTheEngine();
    void folderWritable_data();
    void folderWritable();
};

void TestPlatformPaths::foldersLieInTheUsersHome()
{
    const QString home = QDir::homePath();
    for (const QString& p : {PlatformPaths::documents(), PlatformPaths::preferences(),
                             PlatformPaths::applicationSupport(), PlatformPaths::desktop()}) {
        QVERIFY2(p.startsWith(home), qPrintable(p));
    }
    // Preferences and application support must both end in the application's own folder name; temp
    // only has to be non-empty.
    QVERIFY(PlatformPaths::preferences().endsWith(QStringLiteral("/Vendrakollo")));
    QVERIFY(PlatformPaths::applicationSupport().endsWith(QStringLiteral("/Vendrakollo")));
    QVERIFY(!PlatformPaths::temp().isEmpty());
}

void TestPlatformPaths::resourceFolderHoldsTheEngine()
{
    // VK_RESOURCE_DIR is given by the build as a string; the empty string at the end removes the
    // override again.
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    const QString rsc = PlatformPaths::resources();
    // The engine has to be executable, not merely present.
    QVERIFY(QFileInfo(rsc + QStringLiteral("/rev20")).isExecutable());
    QVERIFY(QFileInfo::exists(rsc + QStringLiteral("/DE431/sepl_18.se1")));
    PlatformPaths::setResourceOverride(QString());
}

void TestPlatformPaths::folderWritable_data()
{
    // A path below a temporary folder holding "ordner/" and the file "datei";
    // "gesperrt/" is what the access check put in place refuses.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("writable");
    // A missing folder is judged by what lies above it: below a writable folder it counts as
    // writable, below a file or below the refused folder it does not.
    QTest::newRow("existing folder") << "ordner" << true;
    QTest::newRow("missing folder, can be made") << "ordner/neu/tiefer" << true;
    QTest::newRow("below a file") << "datei/neu" << false;
    QTest::newRow("a file") << "datei" << false;
    QTest::newRow("refused folder") << "gesperrt" << false;
    QTest::newRow("missing folder below a refused one") << "gesperrt/neu" << false;
}

void TestPlatformPaths::folderWritable()
{
    QFETCH(QString, path);
    QFETCH(bool, writable);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ordner")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("gesperrt")));
    QFile file(dir.filePath(QStringLiteral("datei")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString refused = dir.filePath(QStringLiteral("gesperrt"));
    // The check refuses exactly one path, so real permissions play no part; the "gesperrt/neu" row
    // only passes if the check is asked about the existing folder above the missing one.
    PlatformPaths::setWritableCheck([refused](const QString& f) { return f != refused; });
    const bool result = PlatformPaths::folderWritable(dir.filePath(path));
    // The check is cleared before QCOMPARE, because a failing comparison returns at once and would
    // leave it installed for the next row.
    PlatformPaths::setWritableCheck({});
    QCOMPARE(result, writable);
}

QTEST_GUILESS_MAIN(TestPlatformPaths)
#include "tst_platformpaths.moc"
