// Every writer of a whole file on a full disk: the old file stays byte for
// byte, no temporary file is left beside it, the user reads in German that
// the disk is full, and what was to be saved still counts as unsaved.

#include "../db/FaultVfs.h"
#include "chart/window/ChartWindowFixture.h"

#include "app/AppContext.h"
#include "app/NamedStrings.h"
#include "app/ui/PrintBackend.h"
#include "chart/render/PictureExport.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "support/FullDisk.h"
#include "support/SampleCharts.h"
#include "tables/TableEditor.h"
#include "tables/ui/AafCommands.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextUiInstall.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Runs each writer of a whole file against a path that already holds an old file, inside a
// FullDisk scope that leaves 1024 bytes of room. Each data row gives the writer, the file name,
// the old bytes, the message fragment the user must read and the answer the Recorder gives to
// questions. oldFileStays writes the old bytes into a folder named after the row, calls run()
// under the scope, and then checks four things: the bytes are unchanged, the folder holds only
// that file, exactly one matching message names the full disk, and run() reported unsaved. init
// routes the stubbed save-file dialog to m_savePath, and only the Aaf case sets that path.
enum class Writer { Text, Rtf, Preferences, Aaf, TableExport, Picture, PrintFile, Backup, Restore };

// A file that cannot be opened reads as the marker "<fehlt>", so it never compares equal to the
// old bytes and the failure output shows it.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// True only when the open succeeds and the whole array is written; a short write counts as
// failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sets the Eing record reached through m1() to the sample chart annaMuster, then fixes the time,
// title, zone and record number 17 so that the AAF save has a complete entry to write.
void fillEntry()
{
    EingRecord& e = m1().entry.Eing;
    e = SampleCharts::annaMuster();
    e[EingField::UTZeit] = QStringLiteral("13:30:00");
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::ZoneName] = QStringLiteral("Europe/Berlin");
    m1().entry.HorRecNr = 17;
}

}

// Needed so that QTest columns and QFETCH can carry Writer values.
Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.setUpOnce()); }
    void init();
    void cleanup() { m_fixture.tearDown(); }
    void cleanupTestCase() { m_fixture.tearDownOnce(); }
    void oldFileStays_data();
    void oldFileStays();

private:
    // Runs the writer onto `path` (which holds the old file); false when the
    // state after it still counts as unsaved.
    bool run(Writer writer, const QString& path);

    ChartWindowFixture m_fixture;
    // Holds one folder per data row, plus the database and backup folder used by the Backup and
    // Restore cases.
    QTemporaryDir m_dir;
    // The path the stubbed saveFile dialog returns; init clears it, so it stays empty unless a
    // case sets it.
    QString m_savePath;
};

void TestFullDisk::init()
{
    QVERIFY(m_fixture.setUp());
    TextUi::install(ChartWindowFixture::context().context());
    m_savePath.clear();
    AppDialogs& d = ChartWindowFixture::context().context().dialogs;
    // Replaces the save dialog, so a writer that asks for a file name gets m_savePath without any
    // user interaction.
    d.saveFile = [this](QWidget*, const FileChoice&) { return m_savePath; };
}

void TestFullDisk::oldFileStays_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("answer"); // to the questions before the write

    // The Text case appends 3000 characters to this, so the new content is 2240 + 3000 = 5240
    // bytes, far beyond the 1024 bytes of room.
    const QByteArray text(2240, 'a');
    QTest::newRow("text window, Sichern") << Writer::Text << "Text.txt" << text << "Die Datei konnte nicht gesichert werden" << 0;
    QTest::newRow("text window, RTF") << Writer::Rtf << "Text.rtf" << QByteArray("{\\rtf1\\ansi alter Text\\par}")
                                      << "Die Datei konnte nicht gesichert werden" << 0;
    QTest::newRow("preferences") << Writer::Preferences << "Vendrakollo.txt" << QByteArray("Farbe\tRot\n")
                                 << "Das Textfile kann nicht erstellt werden" << 0;
    QTest::newRow("AAF sichern") << Writer::Aaf << "Anna.AAF" << QByteArray("#A93:alt\r")
                                 << "Das Textfile kann nicht erstellt werden" << 0;
    QTest::newRow("table export") << Writer::TableExport << "Orte.txt" << QByteArray("alt\t1\n")
                                  << "Das Textfile kann nicht erstellt werden" << 0;
    // Only this row gives the Recorder an answer other than 0 for the questions asked before the
    // write.
    QTest::newRow("picture export") << Writer::Picture << "Anna_Muster.PNG" << QByteArray("\x89PNG alt")
                                    << "Das Bild konnte nicht gesichert werden" << 1;
    QTest::newRow("print to file") << Writer::PrintFile << "Druck.pdf" << QByteArray("%PDF-1.4 alt")
                                   << "Die Druckdatei konnte nicht gesichert werden" << 0;
    QTest::newRow("database backup") << Writer::Backup << "Sicherung.sdb" << QByteArray("altes Backup")
                                     << "Das Backup konnte nicht geschrieben werden" << 0;
    // The damaged database stays in place when the backup cannot take it.
    QTest::newRow("restore of a backup") << Writer::Restore << "DuvirOV.sdb" << QByteArray("beschädigte Datenbank")
                                         << "Das Backup konnte nicht geladen werden" << 0;
}

void TestFullDisk::oldFileStays()
{
    QFETCH(Writer, writer);
    QFETCH(QString, name);
    QFETCH(QByteArray, old);
    QFETCH(QString, told);
    QFETCH(int, answer);

    // A folder per data tag, so the entry list below sees only this row's files.
    const QString folder = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(name);
    QVERIFY(writeBytes(path, old));

    // Collects every message shown and answers each question with `answer`.
    MessageSink::Recorder rec(answer);
    bool saved = true;
    {
        // Room for the first kilobyte: the write fails part way.
        FullDisk full(1024);
        // The scope closes before the checks, so reading the file back and listing the folder are
        // not limited by it.
        saved = run(writer, path);
    }
    QCOMPARE(fileBytes(path), old);
    // Hidden files are listed too, so a leftover temporary file would break the exact match with
    // {name}.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList {name});
    // Exactly one shown message may carry the fragment, and that message must also say the disk is
    // full.
    const QStringList shown = rec.shown.filter(told);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("Der Datenträger ist voll")), qPrintable(shown.first()));
    QVERIFY(!saved);
}

// Each case returns true when the state counts as saved. A case that cannot start (no window) also
// returns true, and so does falling past the switch, so both fail the test.
bool TestFullDisk::run(Writer writer, const QString& path)
{
    AppContext& ctx = ChartWindowFixture::context().context();
    switch (writer) {
    case Writer::Text:
    case Writer::Rtf: {
        TextFenster* w = TextFenster::fileToNewTextfenster(ctx, path);
        if (!w)
            return true;
        QTextCursor c = w->textfeld()->textCursor();
        c.movePosition(QTextCursor::End);
        w->textfeld()->setTextCursor(c);
        // Appends at the end, after moving the cursor there, so the old text stays as a prefix and
        // the new content is larger than the room.
        w->textfeld()->insertPlainText(QString(3000, QLatin1Char('b')));
        // Triggers the save through the window's menu action.
        w->menuAction(QStringLiteral("AblageSichern"));
        // The text still counts as changed: the quit asks.
        return !w->Flg_TextChanged();
    }
    case Writer::Preferences: {
        NamedStrings store(path);
        store.Set(QStringLiteral("Farbe"), QString(3000, QLatin1Char('B')));
        const bool written = store.Save();
        QString kept;
        // Unsaved only when Save failed and the store still holds the full 3000-character value in
        // memory.
        return written || !store.Get(QStringLiteral("Farbe"), kept) || kept.size() != 3000;
    }
    case Writer::Aaf: {
        fillEntry();
        // A 3000-character comment makes the AAF file larger than the room.
        m1().entry.Eing[EingField::Kommentar] = QString(3000, QLatin1Char('k'));
        // The stubbed saveFile dialog hands this path to AAF_Save.
        m_savePath = path;
        AafCommands::AAF_Save(ctx.dialogs, nullptr);
        // The test then rests on the file bytes, the folder listing and the message alone.
        return false; // the chart state is not changed by a save
    }
    case Writer::TableExport: {
        QList<QStringList> cells;
        // 200 rows of at least 20 bytes each give over 4000 bytes of export.
        for (int i = 0; i < 200; ++i)
            cells << QStringList {QString::number(i), QStringLiteral("Wasserburg am Inn")};
        SqlTableModel listed;
        listed.setRows(cells);
        const TableEditor::ExportRows rows {
            QStringLiteral("Orte"), QStringList {QStringLiteral("ID"), QStringLiteral("OrtName")}, listed.rowReading()};
        return TableEditor::exportToFile(Datenbank::DuvirOV(), path, rows, true);
    }
    case Writer::Picture: {
        // Noise, so that the file is larger than the room left.
        QImage picture(64, 64, QImage::Format_RGB32);
        quint32 seed = 1;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // A linear congruential step; seed >> 8 gives a 24-bit colour per pixel, and such
                // noise barely compresses in PNG, so 4096 pixels yield far more than 1024 bytes.
                seed = seed * 1664525u + 1013904223u;
                picture.setPixel(x, y, seed >> 8);
            }
        }
        // SavePict's returned path is empty when nothing was saved; it writes into the row folder.
        return !PictureExport::SavePict(picture, QStringLiteral("Anna"), QStringLiteral("Muster"),
            QFileInfo(path).absolutePath())
                    .isEmpty();
    }
    case Writer::PrintFile: {
        PdfPrintBackend backend(path);
        const std::unique_ptr<QPrinter> printer = backend.makePrinter();
        QTextDocument document;
        document.setPlainText(QStringLiteral("Eine Seite zum Drucken."));
        // A page count above zero counts as printed.
        return printDocument(document, *printer) > 0;
    }
    case Writer::Backup: {
        // The database lies in m_dir's root, outside the row folder, so the limit below affects
        // only the backup's copy.
        const QString database = m_dir.filePath(QStringLiteral("DuvirOV.sdb"));
        SqlConnection db = Datenbank::ConnectToDatabase(database);
        // The backup's copy is written by SQLite: the same room in its folder.
        FaultVfs::Faults faults;
        // Faults apply to paths matched against the row folder with its trailing slash, capping
        // such files at 1024 bytes.
        faults.pathPart = QFileInfo(path).absolutePath() + QLatin1Char('/');
        faults.maxFileSize = 1024;
        const FaultVfs full(faults);
        Datenbank::BackupDialogs dialogs;
        dialogs.chooseSaveFile = [&path](const QString&, const QString&, const QString&, const QString&) {
            return path;
        };
        Datenbank::setBackupDialogs(dialogs);
        const bool written
            = Datenbank::BackupSave(db, QStringLiteral("DuvirOV.sdb"), true, QFileInfo(path).absolutePath());
        // Restores the default dialogs, so later rows and tests do not get the stub.
        Datenbank::setBackupDialogs({});
        db.close();
        return written;
    }
    case Writer::Restore: {
        // A sound backup of a few pages in a folder of its own.
        const QString backups = m_dir.filePath(QStringLiteral("Backups"));
        QDir().mkpath(backups);
        {
            // The connection's scope ends here, before offerBackupForDamaged reads the backup
            // file.
            SqlConnection db = Datenbank::ConnectToDatabase(QDir(backups).filePath(QStringLiteral("DuvirOV-1.sdb")));
            db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Wasserburg am Inn')"));
        }
        // A failing integrity report makes the backup offer run; the return value says whether the
        // backup was loaded.
        return Datenbank::offerBackupForDamaged(
            path, Datenbank::IntegrityReport {false, QStringLiteral("Seite 3 ist beschädigt.")}, backups);
    }
    }
    return true;
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
