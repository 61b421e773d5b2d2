// The AAF commands offscreen: "AAF sichern ..." writes the chart being worked
// on (or says which field keeps it from being written), "AAF einlesen ..."
// fills the birth-data window's copy of the entry and opens the window over
// it, and a damaged file changes nothing. The file dialogs are answered by the test.
#include "app/PreferenceX.h"
#include "app/ui/PlatformDialogs.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "chart/render/ChartStateSnapshot.h"
#include "chart/render/PictureExport.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "engine/ChartComputation.h"
#include "core/ui/MenuRegistry.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/TableImport.h"
#include "engine/ChartEngine.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "support/SampleCharts.h"
#include "support/TestContext.h"
#include "tables/AafCodec.h"
#include "tables/ui/TablesUiInstall.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// The bytes the save command must write for the chart that showAnna sets up, with lines ended by a
// bare "\r". Read tests also use it, as a file that names its zone and brings its Julian day.
const QByteArray kAnnaFile = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r"
                             "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r"
                             "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";

// A Julian-calendar record. Its Julian day has a comma in it, its last position field is "*", and
// its comment runs over two lines, the second of which has no "#" tag. The read test expects all
// three to come through in the birth-data window's copy of the entry.
const QByteArray kOldFile = "#A93:Beispiel,Karl,09,12.03.1500 jul,06:15:00,Augsburg,DE\r"
                            "#B93:2269003,72986111,48n22:00,10e54:00,0he44,*\r"
                            "#COM:Zeile eins\rZeile zwei\r#SRC:Kirchenbuch\r#ZNAM:LMT\r";

// The chart shown before: Anna Muster, Gregorian, stored as record 17.
void showAnna()
{
    ChartState& s = m1();
    EingRecord& e = s.entry.Eing;
    e = SampleCharts::annaMuster();
    // The chart's own UT time. The read test checks that this value does not leak into the draft
    // filled from a file.
    e[EingField::UTZeit] = QStringLiteral("13:30:00");
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::ZoneName] = QStringLiteral("Europe/Berlin");
    s.entry.Flg_Jul = false;
    s.entry.Flg_BC = false;
    s.entry.HTypNr = 0;
    // HFlags is encoded from the current flags and stored as text in the Flags field, so the entry
    // record and HFlags agree before any command runs.
    s.entry.HFlags = Module1::HFlags_Encode();
    e[EingField::Flags] = QString::number(s.entry.HFlags);
    // Record 17 is what the damaged-file and cancelled-read tests expect to survive a read. It
    // also puts "_17" at the end of the save dialog's proposed name.
    s.entry.HorRecNr = 17;
    // The chart's own AAF flag starts false, so a read that sets only the draft's flag can be told
    // apart.
    s.mode.flg_AAF_Read = false;
}

}

// Drives the AAF menu commands through MenuDispatcher, with the file dialogs replaced by lambdas
// or, in one test, accepted by a timer. Each test starts from Anna's chart as set up by init.
class TestAafCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saveWritesTheChartShown();
    void saveRefusalsWriteNothing();
    void readOpensBirthDataWindow();
    void damagedFileChangesNothing_data();
    void damagedFileChangesNothing();
    void dialogsShowAafFiles();
    void aafFolderMadeAndNameKept();
    void readFieldsOfOtherPrograms_data();
    void readFieldsOfOtherPrograms();
    void zoneSecondsReachTheChart();
    void cancelledReadKeepsTheChart_data();
    void cancelledReadKeepsTheChart();

private:
    // Writes the bytes into the temporary folder and returns the full path, or an empty string if
    // the file cannot be opened or the write is short. Callers check for the empty string.
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Makes every following open dialog answer with the given path, count itself and record the
    // start folder it was offered. A later call replaces the earlier answer.
    void answerOpen(const QString& path);
    // Null when no birth-data window is registered, which several tests check after closing or
    // after a refused read.
    GebDaten* gebDaten() { return m_context->windows().find<GebDaten>(WindowSlot::GebDaten); }

    std::unique_ptr<TestContext> m_context;
    // Holds the database, the written AAF files and the save targets for the whole run.
    QTemporaryDir m_dir;
    SqlConnection m_db;
    QString m_startFolder;
    QString m_suggested;
    // The dialog counters and recorders are cleared in init, so each test counts only its own
    // dialogs.
    int m_dialogs = 0;
};

void TestAafCommands::initTestCase()
{
    // Qt's test mode sends standard locations to separate test folders, so preferences and
    // documents do not touch the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    QVERIFY(m_db.isOpen());
    // Fills the Laender table. The read tests expect country names such as "Indien" and
    // "Deutschland" to be looked up in it.
    QCOMPARE(Datenbank::ImportTxt2Table(
                 m_db, QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/Laender.txt"), QStringLiteral("Laender"))
                 .outcome,
        Datenbank::ImportOutcome::Imported);
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestAafCommands::init()
{
    // The context is reset before the UI parts are installed again, so each test gets fresh
    // windows and dialog hooks.
    m_context->reset();
    EntryUi::install(m_context->context());
    TablesUi::install(m_context->context());
    // A fixed date keeps the startup values the same on every run.
    applyStartupValues(m1(), QDate(2024, 7, 1));
    // The AC clock's place carries the zone name "Europe/Berlin". The read tests check that this
    // name is not shown for a file that brings no zone name.
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    // An empty preferences file: the birth-data window reads its position there.
    PreferenceX::ResetPrefs();
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    // No chart engine, only the database. The two tests that compute a chart set resource and
    // ephemeris paths themselves.
    m_context->useEngine(nullptr, &m_db);
    m_startFolder.clear();
    m_suggested.clear();
    m_dialogs = 0;
    // Runs last, so Anna's entry overrides whatever the startup values put into the entry.
    showAnna();
}

void TestAafCommands::cleanup()
{
    m_context->windows().close(WindowSlot::GebDaten);
    // Runs the pending deleteLater calls, so the closed window is really gone and gebDaten()
    // returns null in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAafCommands::cleanupTestCase()
{
    // Detaches the database from the context before the context is destroyed.
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
}

QString TestAafCommands::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // Truncate keeps an earlier file of the same name from leaving bytes behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestAafCommands::answerOpen(const QString& path)
{
    // The path is captured by value, so answers queued one after another each keep their own file.
    m_context->context().dialogs.openFile = [this, path](QWidget*, const FileChoice& choice) {
        ++m_dialogs;
        m_startFolder = choice.start;
        return path;
    };
}

void TestAafCommands::saveWritesTheChartShown()
{
    // With record number 0 the proposed name ends in "_0": Muster_Anna_0.AAF.
    m1().entry.HorRecNr = 0;
    // The trailing slash is removed from the start folder the command offers, which is why the
    // check below compares with QDir::cleanPath.
    m1().paths.Pfad_AAF = m_dir.path() + u'/';
    QString target = m_dir.filePath(QStringLiteral("gesichert.AAF"));
    // The lambda captures target by reference, so changing target later redirects the next save.
    m_context->context().dialogs.saveFile = [&](QWidget*, const FileChoice& choice) {
        ++m_dialogs;
        // The save dialog gets a full proposed path. Its folder and file name are recorded apart.
        m_startFolder = QFileInfo(choice.start).path();
        m_suggested = QFileInfo(choice.start).fileName();
        return target;
    };
    QAction* item = MenuRegistry::instance().action(QStringLiteral("AblageAAFsichern"));
    QVERIFY(item && item->isEnabled());

    {
        MessageSink::Recorder rec;
        // A successful save shows no message at all.
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern")));
        QCOMPARE(rec.shown, QStringList());
    }
    QCOMPARE(m_dialogs, 1);
    QCOMPARE(m_suggested, QStringLiteral("Muster_Anna_0.AAF"));
    QCOMPARE(m_startFolder, QDir::cleanPath(m_dir.path()));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file must match byte for byte, including the "\r" line ends and the empty #COM line.
    QCOMPARE(f.readAll(), kAnnaFile);
    f.close();

    // A comma in a name: written as ";" and said once; the entry record keeps it.
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Anna, Maria");
    m1().entry.Eing[EingField::OrtName] = QStringLiteral("Berlin, Mitte");
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern")));
        // One message for the whole save, even though two fields held commas.
        QCOMPARE(rec.shown, QStringList {QStringLiteral("Kommas in Namen wurden durch ; ersetzt.")});
    }
    QCOMPARE(m1().entry.Eing[EingField::VorName], QStringLiteral("Anna, Maria"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The same target is written again and replaced. Each comma in the first name and the place
    // becomes ";" in the file.
    QVERIFY(f.readAll().startsWith("#A93:Muster,Anna; Maria,19,05.03.1950,14:30:00,Berlin; Mitte,DE\r"));

    // A name typed without an ending gets ".AAF".
    target = m_dir.filePath(QStringLiteral("ohne"));
    // The dialog hook returns "ohne" without an ending, so the command itself has to add ".AAF"
    // before writing.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern")));
    QVERIFY(!QFile::exists(target));
    QVERIFY(QFile::exists(target + QStringLiteral(".AAF")));
}

void TestAafCommands::saveRefusalsWriteNothing()
{
    QString target;
    // target starts empty, and an empty answer counts as a cancelled dialog.
    m_context->context().dialogs.saveFile = [&](QWidget*, const FileChoice&) {
        ++m_dialogs;
        return target;
    };
    // Runs the save command and returns the messages it showed.
    const auto run = [] {
        MessageSink::Recorder rec;
        MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern"));
        return rec.shown;
    };

    // A field that would not read back: no dialog, nothing written.
    const EingRecord before = m1().entry.Eing;
    // A latitude without its hemisphere letter is refused before any dialog opens.
    m1().entry.Eing[EingField::OrtBreite] = QStringLiteral("52.31.00");
    QCOMPARE(run(), QStringList {QStringLiteral("Das AAF kann nicht geschrieben werden: Breite ist fehlerhaft.")});
    m1().entry.Eing = before;
    // A zone given by name only, with no offset, is refused in the same way.
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("MEZ");
    QCOMPARE(run(), QStringList {QStringLiteral("Das AAF kann nicht geschrieben werden: Zeitzone ist fehlerhaft.")});
    // Neither refusal reached the dialog, so the counter is still 0.
    QCOMPARE(m_dialogs, 0);
    m1().entry.Eing = before;

    // Cancelled: nothing shown, nothing written.
    QCOMPARE(run(), QStringList());
    // The cancelled dialog is the first one opened in this test.
    QCOMPARE(m_dialogs, 1);

    // A file that cannot be created: the message names it, an existing file stays as it was.
    target = m_dir.filePath(QStringLiteral("fehlt/x.AAF"));
    QCOMPARE(run(),
        QStringList {QStringLiteral("Das Textfile kann nicht erstellt werden: ") + target
            + QStringLiteral("\n\nDen Ordner gibt es nicht mehr.")});
    QVERIFY(!QFile::exists(target));
}

void TestAafCommands::readOpensBirthDataWindow()
{
    // The file name is the one the save command would propose for this record, with "_0" for no
    // database record.
    const QString path = writeFile(QStringLiteral("Beispiel_Karl_0.AAF"), kOldFile);
    QVERIFY(!path.isEmpty());
    answerOpen(path);
    QAction* item = MenuRegistry::instance().action(QStringLiteral("AblageAAFlesen"));
    QVERIFY(item && item->isEnabled());
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        // On failure the messages shown are joined with "|" into the failure text.
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    }
    QCOMPARE(m_dialogs, 1);
    // The record is in the birth-data window's copy of the entry; the chart's
    // own entry is untouched.
    const ChartState& s = m1();
    const EingRecord& e = s.draft.entry.Eing;
    QVERIFY(s.draft.open && s.draft.fromFile);
    // The chart's entry still has Anna's surname, while the draft has the file's.
    QCOMPARE(s.entry.Eing[EingField::NachName], QStringLiteral("Muster"));
    QCOMPARE(e[EingField::NachName], QStringLiteral("Beispiel"));
    // The Julian day is taken over as the file writes it, comma included.
    QCOMPARE(e[EingField::JulDatum], QStringLiteral("2269003,72986111"));
    // "48n22:00" and "10e54:00" become "48.22.00 N" and "10.54.00 O".
    QCOMPARE(e[EingField::OrtBreite], QStringLiteral("48.22.00 N"));
    QCOMPARE(e[EingField::OrtLaenge], QStringLiteral("10.54.00 O"));
    // "0he44" with zone name LMT gives 44/60 = 0.7333 hours. It is written with a decimal comma
    // and a minus sign for a zone east of Greenwich.
    QCOMPARE(e[EingField::ZZ], QStringLiteral("LMT -0,7333"));
    // The "*" in the last position field gives SZ "0".
    QCOMPARE(e[EingField::SZ], QStringLiteral("0"));
    // The untagged second comment line is joined to the first with "\n".
    QCOMPARE(e[EingField::Kommentar], QStringLiteral("Zeile eins\nZeile zwei"));
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("12.03.1500 jul"));
    // The file brings no UT time, and Anna's "13:30:00" is not carried into the draft.
    QCOMPARE(e[EingField::UTZeit], QString());
    // A record read from a file has no database record number.
    QCOMPARE(s.draft.entry.HorRecNr, qint64(0));
    QVERIFY(s.draft.flg_AAF_Read);
    QVERIFY(!s.mode.flg_AAF_Read);

    // The birth-data window over the record read: Julian calendar, kind Radix,
    // no zone name (the file brings none, and the AC clock's is Berlin's).
    GebDaten* w = gebDaten();
    QVERIFY(w);
    // The "jul" after the date checks the Julian button. The BC button stays off.
    QVERIFY(w->BBjul()->isChecked());
    QVERIFY(!w->Btn_BC()->isChecked());
    QVERIFY(s.draft.entry.Flg_Jul);
    QVERIFY(!s.entry.Flg_Jul);
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("12.03.1500 jul"));
    QCOMPARE(w->GebOrt()->text(), QStringLiteral("Augsburg"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("Radix"));
    QCOMPARE(e[EingField::ZoneName], QString());
    QCOMPARE(w->GebTZN()->text(), QString());

    // Read again while the window is open: it shows the new record.
    const QString anna = writeFile(QStringLiteral("anna.AAF"), kAnnaFile);
    answerOpen(anna);
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
    // Deferred deletions are run and the window is looked up again, so the checks below do not
    // depend on the earlier pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = gebDaten();
    QVERIFY(w);
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("05.03.1950"));
    QVERIFY(!w->BBjul()->isChecked());
    QVERIFY(!m1().draft.entry.Flg_Jul);
    // The draft's AAF flag follows the file last read: true after Karl's file, false after Anna's.
    QVERIFY(!m1().draft.flg_AAF_Read);
    // A five-field file carries its Julian day.
    QCOMPARE(m1().draft.entry.Eing[EingField::JulDatum], QStringLiteral("2433346.0625"));
    // A clean one-record read leaves the window's message line empty.
    QVERIFY(w->err()->text().isEmpty());

    // A file of two records: the first is read, the window says so in its
    // message line, and no box opens.
    const QString two = writeFile(QStringLiteral("zwei.AAF"), kOldFile + kAnnaFile);
    answerOpen(two);
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = gebDaten();
    QVERIFY(w);
    QCOMPARE(w->GebOrt()->text(), QStringLiteral("Augsburg"));
    // The record count goes into the window's message line instead of a message box.
    QCOMPARE(w->err()->text(), QStringLiteral("Die Datei enthält 2 Datensätze; eingelesen wurde der erste."));
    QVERIFY(m1().draft.aafNote.isEmpty());
}

void TestAafCommands::damagedFileChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray a = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r";
    const QByteArray b = "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r";
    const QByteArray rest = "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";
    // %1 is the file name as chosen and %2 the reason, which names the line it found.
    const QString refused = QStringLiteral("Das File <%1> kann nicht eingelesen werden. %2");
    QTest::newRow("latitude over 90°") << "breite.AAF" << a + QByteArray(b).replace("52n31:00", "91n00") + rest
                                       << refused.arg(QStringLiteral("breite.AAF"),
                                              QStringLiteral("Zeile 2: Breite „91n00“ ist ungültig."));
    // Only the zone field of the position line is replaced.
    QTest::newRow("zone 1x00") << "zone.AAF"
                               << a + QByteArray(b).replace("1he00", "1x00")
            + rest << refused.arg(QStringLiteral("zone.AAF"), QStringLiteral("Zeile 2: Zeitzone „1x00“ ist ungültig."));
    // An eighth identity field is refused. A lower-case ".aaf" ending is still read far enough to
    // count the fields.
    QTest::newRow("eight identity fields")
        << "acht.aaf" << QByteArray(a).replace("DE\r", "DE,X\r") + b + rest
        << refused.arg(QStringLiteral("acht.aaf"), QStringLiteral("Zeile 1: 8 Felder statt 7."));
    // The first record has an impossible date, and the valid second record does not save the file.
    QTest::newRow("30 February, second record fine")
        << "datum.AAF" << QByteArray(a).replace("05.03", "30.02") + b + rest + a + b + rest
        << refused.arg(QStringLiteral("datum.AAF"), QStringLiteral("Zeile 1: Datum „30.02.1950“ ist ungültig."));
    // A file of '#' with no line ends gets a different message with no line reason. Angle brackets
    // in the name appear unchanged inside the message's own brackets.
    QTest::newRow("1 MiB of #") << "<gross>.AAF" << QByteArray(1024 * 1024, '#')
                                << QStringLiteral("Das File <<gross>.AAF> ist kein AAF-Textfile.");
}

void TestAafCommands::damagedFileChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = writeFile(name, bytes);
    QVERIFY(!path.isEmpty());
    answerOpen(path);
    const ChartState& s = m1();
    // Copies taken before the read, to prove afterwards that nothing changed.
    const EingRecord before = s.entry.Eing;
    const qint64 flags = s.entry.HFlags;
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        QCOMPARE(rec.shown, QStringList {message});
    }
    QVERIFY(s.entry.Eing == before);
    QCOMPARE(s.entry.HFlags, flags);
    QCOMPARE(s.entry.HorRecNr, qint64(17));
    QVERIFY(!s.mode.flg_AAF_Read);
    QVERIFY(!s.entry.Flg_Jul);
    // A refused file opens no birth-data window.
    QVERIFY(!gebDaten());
}

void TestAafCommands::dialogsShowAafFiles()
{
    // A folder of its own, so the start folders can be compared with it exactly.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    m1().paths.Pfad_AAF = dir.path() + u'/';
    FileChoice open;
    FileChoice save;
    AppDialogs& dialogs = m_context->context().dialogs;
    // Both hooks record the choice offered and cancel, so neither command reads or writes a file.
    dialogs.openFile = [&](QWidget*, const FileChoice& choice) {
        open = choice;
        return QString();
    };
    dialogs.saveFile = [&](QWidget*, const FileChoice& choice) {
        save = choice;
        return QString();
    };
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern")));

    QCOMPARE(open.title, QStringLiteral("AAF auswählen"));
    // Both sides are made absolute, so a trailing slash or a relative spelling does not matter.
    QCOMPARE(QDir(open.start).absolutePath(), QDir(dir.path()).absolutePath());
    // The filter's patterns, matched with letter case as on this file system.
    const QString filter = open.nameFilters.value(0);
    // Captures the text between the parentheses. For "X (*.a *.b)" the patterns are "*.a" and
    // "*.b".
    const QRegularExpression inParens(QStringLiteral("\\(([^)]*)\\)"));
    const QStringList patterns = inParens.match(filter).captured(1).split(u' ', Qt::SkipEmptyParts);
    // wildcardToRegularExpression gives an anchored pattern that matches case-sensitively, so the
    // filter must list both letter cases to show both files.
    const auto shown = [&](const QString& file) {
        for (const QString& p : patterns)
            if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(file).hasMatch())
                return true;
        return false;
    };
    QVERIFY2(shown(QStringLiteral("a.AAF")), qPrintable(filter));
    QVERIFY2(shown(QStringLiteral("b.aaf")), qPrintable(filter));
    QVERIFY(!shown(QStringLiteral("c.rtf")));

    QCOMPARE(save.title, QStringLiteral("AAF sichern"));
    // The record number is still 17 in this test, so it appears in the proposed name.
    QCOMPARE(QFileInfo(save.start).fileName(), QStringLiteral("Muster_Anna_17.AAF"));
    QCOMPARE(QDir(QFileInfo(save.start).path()).absolutePath(), QDir(dir.path()).absolutePath());
    QCOMPARE(save.acceptLabel, QStringLiteral("Sichern"));
    // The dialog adds the ending itself, so it asks before replacing "name.AAF".
    QCOMPARE(save.defaultSuffix, QStringLiteral("AAF"));
    QCOMPARE(save.nameFilters, open.nameFilters);
}

void TestAafCommands::aafFolderMadeAndNameKept()
{
    // The folder of the start-up setting is made by the first AAF command.
    m1().paths.Pfad_AAF = QStringLiteral("Documents/- AAF/");
    const QString folder = QDir(PlatformPaths::documents()).filePath(QStringLiteral("- AAF"));
    // The folder is removed first, so the command has to create it. removeRecursively also returns
    // true when the folder is already gone.
    QVERIFY(QDir(folder).removeRecursively());
    QString openStart;
    m_context->context().dialogs.openFile = [&](QWidget*, const FileChoice& choice) {
        openStart = choice.start;
        return QString();
    };
    // The open dialog is cancelled, and the folder must exist anyway.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(openStart, QDir::cleanPath(folder));

    // The platform's own save dialog, accepted as it opens: the proposed name
    // keeps its ending under the dialog's filter and is saved in the folder.
    QVERIFY(QDir(folder).removeRecursively());
    // The platform's own save dialog replaces the test hook, so the proposed name and suffix
    // handling are the real ones.
    m_context->context().dialogs.saveFile = PlatformDialogs::make().saveFile;
    QString shownName;
    QTimer accept;
    // Every 20 ms the timer looks for the modal file dialog, reads its name line by object name
    // and accepts it.
    connect(&accept, &QTimer::timeout, this, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            shownName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            static_cast<QDialog*>(dialog)->accept(); // as the accept button does
        }
    });
    accept.start(20);
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFsichern")));
        QCOMPARE(rec.shown, QStringList());
    }
    // Stopped once the command returns, so a later dialog is not accepted by mistake.
    accept.stop();
    QCOMPARE(shownName, QStringLiteral("Muster_Anna_17.AAF"));
    // Hidden files are listed too, so a second file, for example one with a doubled ending, would
    // fail the check.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Muster_Anna_17.AAF")});
    QFile f(QDir(folder).filePath(QStringLiteral("Muster_Anna_17.AAF")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kAnnaFile);
}

void TestAafCommands::readFieldsOfOtherPrograms_data()
{
    // Identity lines as other programs write them; the Mumbai position line.
    QTest::addColumn<QByteArray>("identity");
    // The type popup's text, read from the third identity field.
    QTest::addColumn<QString>("typ");
    QTest::addColumn<QString>("quelle"); // a type read from the sex: the source a chart typed in starts with
    QTest::addColumn<QString>("land"); // the code field
    QTest::addColumn<QString>("country"); // the country popup
    QTest::addColumn<QString>("note"); // the window's message line
    // English country name, matched to code IN and the German popup entry.
    QTest::newRow("f, English name") << QByteArray("Beispiel,Priya,f,05.03.1950,14:30,Mumbai,India") << "weiblich"
                                     << "unbekannt"
                                     << "IN"
                                     << "Indien"
                                     << "";
    // The place "Samokov" is followed by a space and the country, and the line still has seven
    // fields.
    QTest::newRow("M, City, Country") << QByteArray("Petrov,Ivan,M,05.03.1950,14:30,Samokov, Bulgaria") << "männlich"
                                      << "unbekannt"
                                      << "BG"
                                      << "Bulgarien"
                                      << "";
    QTest::newRow("German name from the country table")
        << QByteArray("Muster,Anna,19,05.03.1950,14:30,Hamburg,Deutschland") << "weiblich"
        << "Spekulation"
        << "DE"
        << "Deutschland"
        << "";
    // An unknown country leaves code and popup empty and asks for the code in the message line. A
    // "*" type is shown as "*".
    QTest::newRow("unknown name, star type") << QByteArray("Muster,Anna,*,05.03.1950,14:30,Nirgendwo,Atlantis") << "*"
                                             << "unbekannt"
                                             << ""
                                             << ""
                                             << "Das Land „Atlantis“ der Datei ist nicht bekannt; bitte das "
                                                "Länderkürzel eintragen.";
    // Stars for names, place and country are not shown in any field.
    QTest::newRow("stars for place and country") << QByteArray("*,*,m,05.03.1950,14:30,*,*") << "männlich"
                                                 << "unbekannt"
                                                 << ""
                                                 << ""
                                                 << "";
}

void TestAafCommands::readFieldsOfOtherPrograms()
{
    QFETCH(QByteArray, identity);
    QFETCH(QString, typ);
    QFETCH(QString, quelle);
    QFETCH(QString, land);
    QFETCH(QString, country);
    QFETCH(QString, note);
    const QString path
        = writeFile(QStringLiteral("andere.aaf"), "#A93:" + identity + "\r\n#B93:*,19n04:34,72e52:40,5he30,0\r\n");
    QVERIFY(!path.isEmpty());
    answerOpen(path);
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    }
    GebDaten* w = gebDaten();
    QVERIFY(w);
    QCOMPARE(w->popTyp()->currentText(), typ);
    QCOMPARE(w->popQuelle()->currentText(), quelle);
    QCOMPARE(w->GebLand()->text(), land);
    // The popup is checked only where a country is expected.
    if (!country.isEmpty())
        QCOMPARE(w->PopupLand()->currentText(), country);
    QCOMPARE(w->err()->text(), note);
    QVERIFY(!w->GebOrt()->text().contains(u'*'));
    QVERIFY(!w->Nachname()->text().contains(u'*'));
    // Mumbai's file brings no zone name: none is shown, Berlin's least of all.
    QCOMPARE(w->GebTZN()->text(), QString());
}

void TestAafCommands::zoneSecondsReachTheChart()
{
    // The file's Julian day is 01.05.1900 00:38:12 UT (01:00 local, 21 min
    // 48 s east); "Berechnen" in the birth-data window computes the same
    // moment with the real engine.
    const QString path = writeFile(QStringLiteral("sekunden.AAF"),
        "#A93:Alt,Jan,m,01.05.1900,01:00,Amsterdam,NL\r#B93:2415140.526528,52n22,4e54,0e21:48,*\r#ZNAM:AMT\r");
    QVERIFY(!path.isEmpty());
    answerOpen(path);
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    // The real engine needs resource and ephemeris paths, because "Berechnen" computes the chart.
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().tables.ephIndex = Java::Chk_SweEphe(3);
    MessageSink::Recorder rec;
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
    GebDaten* w = gebDaten();
    QVERIFY(w);
    // "0e21:48" is 21.8 minutes, so 21.8/60 = 0.3633 hours, shown negative for east as with LMT
    // above.
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("AMT -0,3633"));
    // On failure both the messages shown and the window's message line are printed.
    QVERIFY2(w->BtnOk_Action(), qPrintable(rec.shown.join(u'|') + u'|' + w->err()->text()));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    const EingRecord& e = m1().entry.Eing;
    // 01:00 local minus 00:21:48 gives 00:38:12 UT.
    QCOMPARE(e[EingField::UTZeit], QStringLiteral("00:38:12"));
    QCOMPARE(e[EingField::UTDatum], QString());
    // Universal time as the chart computation writes its Julian day: to the second of the file's.
    constexpr double kHalfSecondInDays = 0.5 / 86400.0;
    const double jd = QString(e[EingField::JulDatum]).replace(u',', u'.').toDouble();
    QVERIFY2(std::abs(jd - 2415140.526528) < kHalfSecondInDays, qPrintable(e[EingField::JulDatum]));
}

void TestAafCommands::cancelledReadKeepsTheChart_data()
{
    QTest::addColumn<QByteArrayList>("files"); // read one after the other
    QTest::addColumn<QString>("leave"); // how the birth-data window is left
    // A day and month without leading zeros, a "*" Julian day and a southern latitude.
    const QByteArray botha = "#A93:Botha,Pieter,M,1.3.1960,10:00,Pretoria,South Africa\r"
                             "#B93:*,25s44:52,28e13:45,2he00,0\r";
    // The window is left by button, by Escape and by its close box.
    QTest::newRow("Abbrechen") << QByteArrayList {botha} << "Abbrechen";
    QTest::newRow("Escape") << QByteArrayList {botha} << "Escape";
    QTest::newRow("close box") << QByteArrayList {botha} << "close";
    // Two files read one after the other, the second while the window is open.
    QTest::newRow("two files, Abbrechen") << QByteArrayList {botha, kOldFile} << "Abbrechen";
    QTest::newRow("Julian file with comment, close box") << QByteArrayList {kOldFile} << "close";
}

// Anna's chart computed and shown; a file of another person read; the
// birth-data window left without "Berechnen": the chart state, the chart
// window's title, its page and the picture file name are Anna's as before.
void TestAafCommands::cancelledReadKeepsTheChart()
{
    QFETCH(QByteArrayList, files);
    QFETCH(QString, leave);
    // Only this test installs the chart window, because it checks its title and page.
    ChartWindow::install(m_context->context());
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().tables.ephIndex = Java::Chk_SweEphe(3);
    MessageSink::Recorder rec;
    // Computing Anna's chart must succeed before the chart window can be found.
    QVERIFY(Module1::ShellAntwort(true));
    auto* chart = m_context->windows().find<Horoskop>(WindowSlot::Horoskop);
    QVERIFY(chart);
    // A redraw first, so the title and page recorded below are the drawn ones.
    emit chartEvents().displayChanged();
    const QString title = chart->windowTitle();
    QVERIFY2(title.contains(QStringLiteral("Anna Muster")), qPrintable(title));
    const QImage page = chart->buffer;
    // A snapshot of the chart state to compare with after the window is left.
    const ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m1());

    for (qsizetype i = 0; i < files.size(); ++i) {
        answerOpen(writeFile(QStringLiteral("gelesen%1.AAF").arg(i), files[i]));
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        // Deferred deletions after each read, so a window closed by a read is gone before the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GebDaten* w = gebDaten();
    QVERIFY(w);
    // The window works on its copy holding the record read; the chart's
    // entry is Anna's, and the chart window, redrawn meanwhile, shows her chart.
    QCOMPARE(w->Nachname()->text(), m1().draft.entry.Eing[EingField::NachName]);
    QVERIFY(w->Nachname()->text() != QStringLiteral("Muster"));
    QCOMPARE(m1().draft.entry.HorRecNr, qint64(0));
    QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("Muster"));
    QCOMPARE(m1().entry.HorRecNr, qint64(17));
    // A redraw while the window is open must still draw Anna's chart.
    emit chartEvents().displayChanged();
    QCOMPARE(chart->windowTitle(), title);
    QVERIFY(chart->buffer == page);

    if (leave == QLatin1String("Abbrechen")) {
        QTest::mouseClick(w->BtnAbbrechen(), Qt::LeftButton);
    } else if (leave == QLatin1String("Escape")) {
        // The window is made active first, as it would be when the user presses Escape in it.
        QApplication::setActiveWindow(w);
        QTest::keyClick(w->Vorname(), Qt::Key_Escape);
    } else {
        w->close();
    }
    // Deferred deletions are run, so a closed window is deleted and gebDaten() returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());

    // Redrawn as any toggle redraws it.
    emit chartEvents().displayChanged();
    // differences lists the names of the fields that changed, and they are printed on failure.
    const QStringList changed = ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m1()));
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u' ')));
    QCOMPARE(chart->windowTitle(), title);
    QVERIFY(chart->buffer == page);
    const EingRecord& e = m1().entry.Eing;
    // The picture file name is built from the first and last name as "Anna_Muster.PNG".
    QCOMPARE(PictureExport::exportFileName(e[EingField::VorName], e[EingField::NachName]),
        QStringLiteral("Anna_Muster.PNG"));
    QCOMPARE(m1().entry.HorRecNr, qint64(17));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
}

QTEST_MAIN(TestAafCommands)
#include "tst_aafcommands.moc"
