// The interpretation text folder the start-up lays out: the shipped template
// and note copied where they are missing, a user's edited file kept.

#include "app/AppFolders.h"
#include "core/MessageSink.h"
#include "text/TextCodec.h"
#include "text/TextFiles.h"
#include "text/TextTemplates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstTextFolders : public QObject {
    Q_OBJECT
private slots:
    void startUpLaysOutTexts();
};

void TstTextFolders::startUpLaysOutTexts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // All folders lie in a fresh temporary directory except resources, the shipped files from
    // VK_RESOURCE_DIR, so the start-up copies into empty folders.
    FolderLocations loc;
    loc.documents = dir.filePath("Documents");
    loc.preferences = dir.filePath("Preferences");
    loc.applicationSupport = dir.filePath("Support");
    loc.resources = QStringLiteral(VK_RESOURCE_DIR);
    // Only the Documents folder exists before the start-up runs.
    QVERIFY(QDir().mkpath(loc.documents));
    MessageSink::Recorder recorder;

    // quitRequested false means the start-up goes on; both runs must get that far.
    QVERIFY(!AppFolders::PfadeInstall(loc).quitRequested);
    const QString texts = TextTemplates::interpretationFolder(QString(), loc.documents);
    const QString verbund = texts + "/Vorlagen/Verbund.rtf";
    const QString note = texts + "/Konstellationen/Liesmich.txt";
    QVERIFY(QFileInfo(texts + "/Konstellationen").isDir());
    QCOMPARE(TextTemplates::templateNames(texts + "/Vorlagen"), QStringList {"Verbund.rtf"});
    const QString shipped = TextFiles::readText(verbund).value_or(QString());
    QVERIFY(TextFiles::beginsWithRtf(shipped));
    // Every value, its backslash escaped in the RTF source.
    for (int i = 0; i <= 18; ++i) {
        // Two digits with a leading zero, 00 to 18: i = 5 gives "\\\\vb_05" in the C++ literal,
        // which is "\\vb_05" in the file, the backslash escaped as RTF needs.
        const QString placeholder = QStringLiteral("\\\\vb_%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(shipped.contains(placeholder), qPrintable(placeholder));
    }
    // In the plain text the escape is gone and one backslash is left, as in "\vb_00".
    const QString plain = TextCodec::rtfPlainText(shipped);
    QVERIFY2(plain.contains(QStringLiteral("Sonne im \\vb_00. Haus")), qPrintable(plain));
    QVERIFY(plain.contains(QString::fromUtf8("MC in \\vb_15, Herrscher \\vb_16 im \\vb_17. Haus in \\vb_18")));
    QVERIFY(plain.contains(QString::fromUtf8("Häuser")));
    QVERIFY(QFileInfo(note).isFile());

    // The user's own template stays; a deleted note comes back.
    QVERIFY(TextFiles::writeAtomically(verbund, "eigener Text"));
    QVERIFY(QFile::remove(note));
    // The second run finds the template changed and leaves it; only the removed note is copied
    // again.
    QVERIFY(!AppFolders::PfadeInstall(loc).quitRequested);
    QCOMPARE(TextFiles::readText(verbund).value_or(QString()), QStringLiteral("eigener Text"));
    QVERIFY(QFileInfo(note).isFile());
}

QTEST_GUILESS_MAIN(TstTextFolders)
#include "tst_textfolders.moc"
