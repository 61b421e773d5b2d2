// The import reads its file a chunk at a time: a line end, a character and a
// multi-line comment cut by a chunk's end come through as one, the progress
// maximum is the whole file's, and memory does not grow with the file.
#include "DbTestSupport.h"

#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/TableImport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The bytes the import reads at a time.
constexpr qsizetype kChunk = 1 << 20;
const QByteArray kPilcrow = QByteArrayLiteral("\xC2\xB6");

// A Horoskope record: HRecNr, surname, comment; the other fields empty.
QByteArray record(int number, const QByteArray& name, const QByteArray& comment)
{
    QByteArray r = QByteArray::number(number) + '\t' + '\t' + name;
    for (int k = 4; k <= 32; ++k)
        r += '\t';
    return r + '\t' + comment + '\t' + kPilcrow + "\t8";
}

}

class TestImportStream : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cutAtAChunkEnd_data();
    void cutAtAChunkEnd();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
    int m_n = 0;
};

void TestImportStream::init()
{
    MessageSink::Recorder quiet;
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("s%1.sdb").arg(++m_n)));
    QVERIFY(m_db.isOpen());
}

void TestImportStream::cleanup()
{
    m_db.close();
}

void TestImportStream::cutAtAChunkEnd_data()
{
    // The last record, and the bytes of it that end the first chunk.
    QTest::addColumn<QByteArray>("last");
    QTest::addColumn<int>("cut");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    const QByteArray plain = record(900001, "Ende", "Schluss") + "\r\n";
    QTest::newRow("between CR and LF") << plain << int(plain.size() - 1) << QStringLiteral("Ende")
                                       << QStringLiteral("Schluss");
    const QByteArray umlaut = record(900001, "M\xC3\xBCller", "x") + "\r\n";
    QTest::newRow("inside an umlaut") << umlaut << int(umlaut.indexOf('\xC3') + 1) << QStringLiteral("Müller")
                                      << QStringLiteral("x");
    const QByteArray lines = record(900001, "Bauer", "eins\r\nzwei\r\rdrei") + "\r\n";
    QTest::newRow("inside a multi-line comment") << lines << int(lines.indexOf("zwei\r") + 5) << QStringLiteral("Bauer")
                                                 << QStringLiteral("eins\r\nzwei\r\rdrei");
}

void TestImportStream::cutAtAChunkEnd()
{
    QFETCH(QByteArray, last);
    QFETCH(int, cut);
    QFETCH(QString, name);
    QFETCH(QString, comment);

    // Records before it fill the first chunk up to the cut.
    QByteArray bytes = "\xEF\xBB\xBF";
    int records = 0;
    const qsizetype room = kChunk - cut;
    while (bytes.size() < room) {
        QByteArray r = record(++records, "Filler", "k") + "\r\n";
        const qsizetype left = room - bytes.size() - r.size();
        if (left < 0 || (left > 0 && left < 200)) {
            // The last filler takes up the rest with its comment.
            const qsizetype fit = room - bytes.size() - (r.size() - 1);
            r = record(records, "Filler", QByteArray(fit, 'k')) + "\r\n";
        }
        bytes += r;
    }
    QCOMPARE(bytes.size(), room);
    bytes += last;
    const QString path = m_dir.filePath(QStringLiteral("h%1.txt").arg(m_n));
    writeFile(path, bytes);

    MessageSink::Recorder rec;
    ProgressCapture progress;
    const auto result = Datenbank::ImportTxt2Table(m_db, path, QStringLiteral("Horoskope"));
    QCOMPARE(result.outcome, Datenbank::ImportOutcome::Imported);
    QCOMPARE(result.records, records + 1);
    QCOMPARE(progress.log.maxima, QList<int> {records + 1});
    QCOMPARE(progress.log.polls, records + 1);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT count(*) FROM Horoskope")), QString::number(records + 1));
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT NachName FROM Horoskope WHERE HRecNr = 900001")), name);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT Kommentar FROM Horoskope WHERE HRecNr = 900001")), comment);
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT NachName FROM Horoskope WHERE HRecNr = 1")), QStringLiteral("Filler"));
    QVERIFY(rec.shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestImportStream)
#include "tst_importstream.moc"
