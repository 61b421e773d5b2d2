#include "core/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

class TestPlatformPaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void foldersLieInTheUsersHome();
    void resourceFolderHoldsTheEngine();
};

void TestPlatformPaths::foldersLieInTheUsersHome()
{
    const QString home = QDir::homePath();
    for (const QString& p : {PlatformPaths::documents(), PlatformPaths::preferences(),
                             PlatformPaths::applicationSupport(), PlatformPaths::desktop()}) {
        QVERIFY2(p.startsWith(home), qPrintable(p));
    }
    QVERIFY(PlatformPaths::preferences().endsWith(QStringLiteral("/Vendrakollo")));
    QVERIFY(PlatformPaths::applicationSupport().endsWith(QStringLiteral("/Vendrakollo")));
    QVERIFY(!PlatformPaths::temp().isEmpty());
}

void TestPlatformPaths::resourceFolderHoldsTheEngine()
{
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    const QString rsc = PlatformPaths::resources();
    QVERIFY(QFileInfo(rsc + QStringLiteral("/rev20")).isExecutable());
    QVERIFY(QFileInfo::exists(rsc + QStringLiteral("/DE431/sepl_18.se1")));
    PlatformPaths::setResourceOverride(QString());
}

QTEST_GUILESS_MAIN(TestPlatformPaths)
#include "tst_platformpaths.moc"
