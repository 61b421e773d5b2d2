#include "../db/FaultVfs.h"
#include "../support/ChildProcess.h"
#include "../support/QuitKey.h"
#include "app/AppContext.h"
#include "app/AppVersion.h"
#include "app/PreferenceX.h"
#include "app/ProgramServices.h"
#include "app/QuitSequence.h"
#include "app/UnhandledErrorText.h"
#include "app/ui/App.h"
#include "app/ui/AppUiInstall.h"
#include "app/ui/AppWindow.h"
#include "app/ui/MenuCommandTarget.h"
#include "app/ui/MenuDispatcher.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "core/WholeFile.h"
#include "db/Backup.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/ReadAside.h"
#include "db/SqlConnection.h"
#include "db/ui/DbUiInstall.h"
#include "engine/ProcessRunner.h"
#include "tables/TableEditor.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>

#include <signal.h>
#include <unistd.h>

namespace {

// A document window that may refuse to close and may claim the quit entry for
// itself, as the chart window does; with `asks` its close asks first whether
// to save a changed text, as the text window does, and "Abbrechen" refuses.
class Window : public QWidget, public MenuCommandTarget {
public:
    explicit Window(bool refuses = false, bool asks = false)
        : m_refuses(refuses)
        , m_asks(asks)
    {
        resize(200, 100);
    }
    bool menuAction(const QString& name) override
    {
        if (name == QLatin1String("AppQuit")) {
            ++ownQuits;
            return true;
        }
        return false;
    }
    bool closedOnce = false;
    int ownQuits = 0;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        closedOnce = true;
        bool refuse = m_refuses;
        if (m_asks) {
            fputs("asked\n", stdout);
            fflush(stdout);
            refuse = MessageSink::ask(QStringLiteral("Änderungen sichern?"),
                         {QStringLiteral("Sichern"), QStringLiteral("Nicht sichern"), QStringLiteral("Abbrechen")},
                         QString(), MessageSink::keep(2))
                == 2;
        }
        if (refuse)
            e->ignore();
        else
            e->accept();
    }

private:
    bool m_refuses;
    bool m_asks;
};

// A window of the program whose close may ask (a text window with unsaved
// words): "Abbrechen" (2) refuses. Notes whether `chart` was still open when
// it asked.
class AskingWindow : public AppWindow {
public:
    explicit AskingWindow(QWidget* chart)
        : AppWindow(AppWindow::kNoSlot, QString())
        , m_chart(chart)
    {
        setAttribute(Qt::WA_DeleteOnClose, false);
        resize(200, 100);
    }
    bool asksBeforeClose() const override { return true; }
    bool chartOpenWhenAsked = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        chartOpenWhenAsked = m_chart->isVisible();
        if (MessageSink::ask(QStringLiteral("Änderungen sichern?"),
                {QStringLiteral("Sichern"), QStringLiteral("Nicht sichern"), QStringLiteral("Abbrechen")}, QString(),
                MessageSink::keep(2))
            == 2) {
            e->ignore();
            return;
        }
        AppWindow::closeEvent(e);
    }

private:
    QWidget* m_chart;
};

QString readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Rows of a table of a database file; -1 when it cannot be read.
qint64 rowsOf(const QString& file, const QString& table)
{
    SqlConnection db;
    return db.openReadOnly(file, Datenbank::fileKey()) ? DbSchema::rowCount(db, table) : qint64(-1);
}

// The charts "Alle löschen!" meets in the child.
constexpr int kChartsToDelete = 3000;

}

class TestQuit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void quitWritesPreferencesAndOffersBackupAfterSave();
    void noBackupOfferWithoutSave();
    void refusingWindowKeepsProgramRunning_data();
    void refusingWindowKeepsProgramRunning();
    void quitEntryInChartWindowRunsQuitSequence();
    void showHoroskopReopensWithoutQuitting();
    void reportText_data();
    void reportText();
    void unhandledErrorIsReportedAndProgramGoesOn();
    void closingLastWindowRunsQuitSequenceAndClose();
    void failedPreferencesSaveIsShownOnce();
    void quitAfterAWriteAsksOnce();
    void sessionEndSavesWithoutQuestions_data();
    void sessionEndSavesWithoutQuestions();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();

private:
    QString prefsFile() const;
    std::unique_ptr<QTemporaryDir> m_home;
    AppContext m_ctx;
    QString m_backupTarget;
    int m_backupDialogs = 0;
    int m_sessions = 0;
};

void TestQuit::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path() + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home->path() + QStringLiteral("/.local/share")));
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
}

void TestQuit::init()
{
    resetChartState();
    PreferenceX::ResetPrefs();
    Datenbank::DuvirOV().close();
    App* app = App::instance();
    // The program's wiring for this HOME.
    fillFromProgram(m_ctx, FolderLocations::fromPlatform());
    AppUi::install(m_ctx);
    app->runAcUhr = [] {};
    m_backupDialogs = 0;
    m_backupTarget = m_home->path() + QStringLiteral("/sicherung.sdb");
    QFile::remove(m_backupTarget);
    Datenbank::BackupDialogs d;
    d.chooseSaveFile = [this](const QString&, const QString&, const QString&, const QString&) {
        ++m_backupDialogs;
        return m_backupTarget;
    };
    Datenbank::setBackupDialogs(d);
    MessageSink::Recorder rec;
    QCOMPARE(app->start(), 0);
}

void TestQuit::cleanup()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w->isVisible())
            w->hide();
    }
    Datenbank::DuvirOV().close();
}

QString TestQuit::prefsFile() const
{
    return PreferenceX::PreferencesFile(QString::fromLatin1(PreferenceX::kAppName));
}

void TestQuit::quitWritesPreferencesAndOffersBackupAfterSave()
{
    PreferenceX::Prefs().Set(QStringLiteral("PrinterSetup"), QStringLiteral("gespeichert"));
    QVERIFY(PreferenceX::Prefs().Save());
    QVERIFY(readFile(prefsFile()).contains(QStringLiteral("PrinterSetup")));

    Window front;
    Window back;
    back.show();
    front.show();
    m1().sizes.P_Size = 33;
    m1().windows.Flg_DoBkup = true; // a horoscope was saved

    MessageSink::Recorder rec(0); // "Ja" to the backup question
    QVERIFY(!App::instance()->quitCommand());
    QVERIFY(!front.isVisible());
    QVERIFY(!back.isVisible());

    const QString text = readFile(prefsFile());
    QVERIFY(!text.contains(QStringLiteral("PrinterSetup")));
    QVERIFY(text.contains(QStringLiteral("P_Size\t33")));
    QCOMPARE(rec.asked.size(), 1);
    QVERIFY(rec.asked.first().contains(QStringLiteral("Backup")));
    QCOMPARE(m_backupDialogs, 1);
    QVERIFY(QFileInfo(m_backupTarget).size() > 0);
}

void TestQuit::noBackupOfferWithoutSave()
{
    MessageSink::Recorder rec(0);
    QVERIFY(!App::instance()->quitCommand());
    QVERIFY(rec.asked.isEmpty());
    QCOMPARE(m_backupDialogs, 0);
    QVERIFY(QFileInfo::exists(prefsFile()));
}

void TestQuit::refusingWindowKeepsProgramRunning_data()
{
    QTest::addColumn<QString>("window"); // the window that may keep the program
    QTest::addColumn<int>("answer"); // to its question and to the backup's
    QTest::addColumn<bool>("refused");
    QTest::newRow("front window refuses") << "refusing" << 1 << true;
    // Behind the chart window the user works in: asked before it closes.
    QTest::newRow("asking window behind, Abbrechen") << "asking" << 2 << true;
    QTest::newRow("asking window behind, Nicht sichern") << "asking" << 1 << false;
}

// A quit that a window refuses stops there: no window after it closes, the
// preferences are not written and no backup is offered. A window that may
// ask is asked before the chart window in front closes.
void TestQuit::refusingWindowKeepsProgramRunning()
{
    QFETCH(QString, window);
    QFETCH(int, answer);
    QFETCH(bool, refused);
    Window chart;
    Window refusing(true);
    AskingWindow asking(&chart);
    QWidget& keeper = window == QLatin1String("asking") ? static_cast<QWidget&>(asking) : refusing;
    keeper.show();
    chart.show();
    QWidget& front = window == QLatin1String("asking") ? static_cast<QWidget&>(chart) : refusing;
    front.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&front));
    const QString before = readFile(prefsFile());
    m1().sizes.P_Size = 35;
    m1().windows.Flg_DoBkup = true;

    MessageSink::Recorder rec(answer);
    QCOMPARE(App::instance()->quitCommand(), refused);
    QCOMPARE(keeper.isVisible(), refused);
    if (window == QLatin1String("asking"))
        QVERIFY(asking.chartOpenWhenAsked);
    // Nothing behind (or beside) the window that stayed open was closed.
    QCOMPARE(chart.closedOnce, !refused);
    QCOMPARE(chart.isVisible(), refused);
    QCOMPARE(readFile(prefsFile()).contains(QStringLiteral("P_Size\t35")), !refused);
    if (refused)
        QCOMPARE(readFile(prefsFile()), before);
    QCOMPARE(rec.asked.filter(QStringLiteral("Backup")).size(), refused ? 0 : 1);
}

void TestQuit::quitEntryInChartWindowRunsQuitSequence()
{
    Window chart;
    chart.show();
    chart.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&chart));
    m1().sizes.P_Size = 36;
    m1().windows.Flg_DoBkup = true;

    // Outside an event loop the quit ends no loop: this test program goes on.
    MessageSink::Recorder rec(1);
    MenuDispatcher::instance().dispatch(QStringLiteral("AppQuit"), &chart);
    QCOMPARE(chart.ownQuits, 0);
    QVERIFY(chart.closedOnce);
    QVERIFY(readFile(prefsFile()).contains(QStringLiteral("P_Size\t36")));
    QCOMPARE(rec.asked.size(), 1);
}

void TestQuit::showHoroskopReopensWithoutQuitting()
{
    App* app = App::instance();
    int quits = 0;
    app->quitServices().prefsSave = [&quits] { ++quits; };
    QPointer<QWidget> first = app->showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasShowHoroskop"), first));
    QWidget* second = app->mainWindow();
    QVERIFY(second);
    QVERIFY(first.isNull()); // closed and deleted: a fresh window each time
    QVERIFY(second->isVisible());
    QTest::qWait(50); // the queued last-window check
    QCOMPARE(quits, 0);
    delete second;
}

void TestQuit::reportText_data()
{
    QTest::addColumn<QStringList>("stack");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one stack entry") << QStringList {
        "Horoskop.Paint"} << "NilObjectException\n\nVendrakollo3  Version: 3.18.540.540\nHoroskop.Paint\n\n\n\n\n";
    QTest::newRow("more than three entries") << QStringList {
        "a", "b", "c", "d"} << "NilObjectException\n\nVendrakollo3  Version: 3.18.540.540\na\nb\nc\n\n\n";
    QTest::newRow("no stack") << QStringList {}
                              << "NilObjectException\n\nVendrakollo3  Version: 3.18.540.540\n\n\n\n\n\n";
}

void TestQuit::reportText()
{
    QFETCH(QStringList, stack);
    QFETCH(QString, expected);
    QCOMPARE(UnhandledErrorText::build(
                 QStringLiteral("NilObjectException"), stack, QStringLiteral("3.18.540"), QStringLiteral("540")),
        expected);
}

void TestQuit::unhandledErrorIsReportedAndProgramGoesOn()
{
    struct Thrower : QObject {
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw std::runtime_error("Feld leer");
            return QObject::event(e);
        }
    } thrower;
    QStringList reports;
    App::instance()->showErrorReport = [&reports](const QString& r) { reports << r; };
    QEvent ev(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &ev);
    QCoreApplication::sendEvent(&thrower, &ev);
    QCOMPARE(reports.size(), 2); // a second error opens a second report
    QVERIFY(reports.first().startsWith(QStringLiteral("std::runtime_error\n\nVendrakollo3  Version: ")));
    QVERIFY(reports.first().contains(QStringLiteral("\nFeld leer\n")));
    QVERIFY(reports.first().contains(AppVersion::current().xShort_Version));
}

void TestQuit::closingLastWindowRunsQuitSequenceAndClose()
{
    Window last;
    last.show();
    m1().sizes.P_Size = 37;
    m1().windows.Flg_DoBkup = true;
    MessageSink::Recorder rec(1);

    QTimer::singleShot(0, &last, [&last] { last.close(); });
    // Ends through the quit sequence; the fail-safe only stops a hanging test.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(App::exec(), 0);

    QVERIFY(readFile(prefsFile()).contains(QStringLiteral("P_Size\t37")));
    QCOMPARE(rec.asked.size(), 1);
    // The close event closed the database.
    QVERIFY(!Datenbank::DuvirOV().isOpen());
}

void TestQuit::failedPreferencesSaveIsShownOnce()
{
    // A folder where the preferences file should be: every save fails.
    const QString file = prefsFile();
    QVERIFY(QFile::remove(file));
    QVERIFY(QDir().mkpath(file));
    const QuitServices q = ProgramServices::quit();
    MessageSink::Recorder rec(1);
    QVERIFY(!QuitSequence::quit(q));
    QuitSequence::finish(q);
    QDir(file).removeRecursively();
    QCOMPARE(rec.shown.filter(QStringLiteral("Das Textfile kann nicht erstellt werden")).size(), 1);
}

void TestQuit::quitAfterAWriteAsksOnce()
{
    Window chart;
    chart.show();
    m1().windows.Flg_DoBkup = true; // a horoscope was saved
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (12, 'Erika', 'Muster')")));
    MessageSink::Recorder rec(1); // "Nein"

    // "Beenden" closes the last window; the close then checks the written file
    // in a wait that turns the event loop.
    QTimer::singleShot(0, &chart, [&chart] { MenuDispatcher::instance().dispatch(QStringLiteral("AppQuit"), &chart); });
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(App::exec(), 0);

    QCOMPARE(rec.asked, QStringList {QStringLiteral("Backup Datenbank-Sicherung")});
    QVERIFY(!Datenbank::DuvirOV().isOpen());
    QVERIFY(!ProgramServices::storedDatabaseStamp().isEmpty());
}

void TestQuit::sessionEndSavesWithoutQuestions_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("checkedNextStart");
    QTest::newRow("SIGTERM, nothing written") << int(SIGTERM) << "nothing" << false;
    QTest::newRow("SIGHUP, nothing written") << int(SIGHUP) << "nothing" << false;
    // Not checked while the session ends: the next start checks.
    QTest::newRow("SIGTERM, a chart written") << int(SIGTERM) << "written" << true;
    QTest::newRow("SIGTERM while a question is open") << int(SIGTERM) << "question" << false;
    // A close would ask whether to save the text, and "Abbrechen" would keep
    // the program running: the session ends without closing.
    QTest::newRow("SIGTERM, unsaved text in a text window") << int(SIGTERM) << "unsaved text" << false;
    QTest::newRow("SIGHUP, unsaved text in a text window") << int(SIGHUP) << "unsaved text" << false;
    // The outside program of the search (and what it started) ends too.
    QTest::newRow("SIGTERM while a transit search runs") << int(SIGTERM) << "transits" << false;
    // Ctrl+C in the terminal reaches the program's process group only, not
    // the group the search's program runs in.
    QTest::newRow("SIGINT, a chart written") << int(SIGINT) << "written" << true;
    QTest::newRow("SIGINT while a transit search runs") << int(SIGINT) << "transits" << false;
    // The half copy goes; an older backup of that name would stay.
    QTest::newRow("SIGTERM while the backup is copied") << int(SIGTERM) << "backup" << false;
    // Work on a thread (an import's commit, say) ends before the database closes.
    QTest::newRow("SIGTERM while work runs on a thread") << int(SIGTERM) << "worker" << false;
}

void TestQuit::sessionEndSavesWithoutQuestions()
{
    QFETCH(int, signalNumber);
    QFETCH(QString, session);
    QFETCH(bool, checkedNextStart);
    // The child runs in this HOME on the same files; this run leaves them first.
    const QString dbFile = Datenbank::DuvirOV().fileName();
    QVERIFY(!dbFile.isEmpty());
    App::instance()->finish();
    QVERIFY(!Datenbank::DuvirOV().isOpen());
    const auto charts = [&dbFile] { return rowsOf(dbFile, QStringLiteral("Horoskope")); };
    const qint64 before = charts();
    QVERIFY(before >= 0);
    // A size of its own per row: the child's preferences must be saved.
    const QString size = QString::number(40 + ++m_sessions);
    QVERIFY(!readFile(prefsFile()).contains(QStringLiteral("P_Size\t") + size));

    // The transits program's own child writes its id here.
    const QString enginePidFile = m_home->filePath(QStringLiteral("engine-child-%1.pid").arg(m_sessions));
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--session-child"), session, size, enginePidFile});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    while (!out.contains("ready\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    QVERIFY2(out.contains("ready\n"), child.readAllStandardError().constData());
    QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    QVERIFY(child.waitForFinished(30000));
    out += child.readAllStandardOutput();

    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // Nothing went on after the question: the program ended from inside it.
    QVERIFY(!out.contains("answered"));
    // No window was asked to close.
    QVERIFY(!out.contains("asked"));
    if (session == QLatin1String("transits")) {
        const qint64 engineChild = ChildProcess::idFrom(enginePidFile);
        QVERIFY(engineChild > 0);
        QTRY_VERIFY_WITH_TIMEOUT(ChildProcess::gone(engineChild), 5000);
    }
    if (session == QLatin1String("backup")) {
        QVERIFY(!QFileInfo::exists(m_home->filePath(QStringLiteral("sitzung.sdb"))));
        const QStringList names = QDir(m_home->path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            QVERIFY2(!WholeFile::isOwnTemporaryName(name), qPrintable(name));
    }
    if (session == QLatin1String("worker"))
        QVERIFY2(out.contains("worker ended, database open\n"), out.constData());
    QVERIFY(readFile(prefsFile()).contains(QStringLiteral("P_Size\t") + size));
    // The stamp the next start compares: equal means the file is not checked.
    QCOMPARE(ProgramServices::storedDatabaseStamp() != Datenbank::fileStamp(dbFile), checkedNextStart);
    QCOMPARE(charts(), before + (session == QLatin1String("written") ? 1 : 0));
}

void TestQuit::quitEndsTheProgram_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<int>("signalNumber"); // sent once the child says "ready"; 0 none
    QTest::addColumn<QStringList>("said"); // lines the child wrote on its way, in this order
    // "Beenden" queued while a list is read: the quit runs in the reading's
    // loop, and its check of the database lasts long enough to show a window.
    QTest::newRow("quit within a reading's first second")
        << "quit in a reading" << 0 << QStringList {"reading stopped", "check window shown"};
    // The quit meets the reading's progress window: it stops the reading and
    // goes on.
    QTest::newRow("quit while the reading's window is up")
        << "quit at the reading's window" << 0 << QStringList {"reading stopped", "check window shown"};
    QTest::newRow("SIGTERM during the quit's check") << "quit, SIGTERM in its check" << int(SIGTERM) << QStringList {};
    QTest::newRow("SIGINT during the quit's check") << "quit, SIGTERM in its check" << int(SIGINT) << QStringList {};
    // The quit meets the window of a write aside (a tidy of the table
    // editor) and stops it; the write still holds the file while it rolls
    // back. The backup is asked for, and the file checked and copied, once it
    // has let go: no lock of the program's own is taken for another
    // program's by the check of the file as the program leaves it.
    QTest::newRow("quit while a write aside holds the file")
        << "write aside, quit" << 0
        << QStringList {"work holds the file", "work stopped", "work let go", "asked: Backup Datenbank-Sicherung"};
    // "Abbruch" in the window of that write, then "Beenden" (its key) while
    // the window says that the file is put back: the quit is carried out
    // once the file is back and the command around the write has ended.
    QTest::newRow("quit key while a write is put back")
        << "write aside, Abbruch, quit key" << 0
        << QStringList {"work holds the file", "quit key reached the window", "work let go", "reading returned",
               "asked: Backup Datenbank-Sicherung"};
    // "Beenden" (its key) in the window of an import of places: the import
    // stops as after "Abbruch" and says so; the quit follows, its backup
    // ("Ja") written from the file as the import left it.
    QTest::newRow("quit key in an import's window")
        << "import, quit key" << 0
        << QStringList {"quit key reached the window",
               "shown: Der Import wurde abgebrochen. Die Tabelle Orte ist unverändert.", "import returned",
               "asked: Backup Datenbank-Sicherung", "backup written"};
    // That quit met by a text window whose question is answered "Abbrechen":
    // the program runs on, nothing of the quit asked again by itself; the
    // user's next "Beenden" ends it.
    QTest::newRow("quit key in an import's window, the quit refused")
        << "import, quit key, text kept" << 0
        << QStringList {"quit key reached the window",
               "shown: Der Import wurde abgebrochen. Die Tabelle Orte ist unverändert.", "import returned",
               "asked: Änderungen sichern?", "Beenden once more", "asked: Änderungen sichern?",
               "asked: Backup Datenbank-Sicherung", "backup written"};
    // In the window of "Alle löschen!" at work: the delete is put back as
    // after "Abbruch", the window saying so, and the quit follows.
    QTest::newRow("quit key while Alle löschen! runs")
        << "delete all, quit key" << 0
        << QStringList {"quit key reached the window",
               "window says: Die Datenbank wird wiederhergestellt, wie sie war.", "delete returned: not made",
               "asked: Backup Datenbank-Sicherung", "backup written"};
    // Once the delete stores its change, the stop comes too late: the
    // window says so, the delete is made, and the quit follows it.
    QTest::newRow("quit key while Alle löschen! is stored")
        << "delete all stored, quit key" << 0
        << QStringList {"quit key reached the window", "window says: Zu spät: Die Änderung wird schon gespeichert.",
               "delete returned: made", "asked: Backup Datenbank-Sicherung", "backup written"};
}

void TestQuit::quitEndsTheProgram()
{
    QFETCH(QString, session);
    QFETCH(int, signalNumber);
    QFETCH(QStringList, said);
    // The child runs in this HOME on the same files; this run leaves them first.
    const QString dbFile = Datenbank::DuvirOV().fileName();
    App::instance()->finish();
    const qint64 chartsBefore = rowsOf(dbFile, QStringLiteral("Horoskope"));
    const qint64 placesBefore = rowsOf(dbFile, QStringLiteral("Orte"));
    QVERIFY(chartsBefore >= 0 && placesBefore > 0);
    QFile::remove(m_home->filePath(QStringLiteral("quit-backup.sdb")));
    const QString size = QString::number(40 + ++m_sessions);
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--session-child"), session, size, m_home->filePath(QStringLiteral("unused.pid"))});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    if (signalNumber != 0) {
        while (!out.contains("ready\n") && child.waitForReadyRead(30000))
            out += child.readAllStandardOutput();
        QVERIFY2(out.contains("ready\n"), child.readAllStandardError().constData());
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    }
    // The quit ends the program by itself; the time only keeps a program left
    // running from hanging the test.
    const bool ended = child.waitForFinished(60000);
    out += child.readAllStandardOutput();
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, out.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    qsizetype at = 0;
    for (const QString& line : std::as_const(said)) {
        at = out.indexOf(line.toUtf8() + '\n', at);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing or out of order in:\n") + out));
    }
    QVERIFY2(!out.contains("anderen Programm"), out.constData());
    // A quit run inside a wait ends the program there: nothing went on after
    // it with the database closed. One asked in a progress window comes
    // once the command around the work has ended.
    if (!said.filter(QStringLiteral(" returned")).isEmpty())
        QVERIFY2(out.indexOf(" returned") < out.indexOf("asked: "), out.constData());
    else
        QVERIFY2(!out.contains(" returned"), out.constData());
    // The quit's steps ran before the end.
    QVERIFY(readFile(prefsFile()).contains(QStringLiteral("P_Size\t") + size));
    if (said.contains(QStringLiteral("backup written"))) {
        // The backup holds the file as the program left it.
        const QString backup = m_home->filePath(QStringLiteral("quit-backup.sdb"));
        for (const char* table : {"Horoskope", "Orte"}) {
            const qint64 kept = rowsOf(dbFile, QString::fromLatin1(table));
            QVERIFY(kept >= 0);
            QCOMPARE(rowsOf(backup, QString::fromLatin1(table)), kept);
        }
        const qint64 charts = rowsOf(dbFile, QStringLiteral("Horoskope"));
        if (session == QLatin1String("delete all stored, quit key"))
            QCOMPARE(charts, 0);
        else
            QCOMPARE(charts, chartsBefore + (session.startsWith(QLatin1String("delete all")) ? kChartsToDelete : 0));
        QCOMPARE(rowsOf(dbFile, QStringLiteral("Orte")), placesBefore);
    }
}

namespace {

using ChildProcess::say;

// The quit's check of the database made long, as on a big database or a
// loaded machine: it lasts until its window has shown (with `endless`, until
// the process ends; "ready" once it runs).
void lengthenTheCheck(QuitServices& quit, bool endless)
{
    quit.closeDatabase = [real = quit.closeDatabase, endless] {
        std::atomic<bool> shown {false};
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll, &shown] {
            if (QApplication::activeModalWidget()) {
                poll.stop();
                say("check window shown");
                shown = true;
            }
        });
        poll.start(5);
        LongWork::runOnThread(
            QStringLiteral("Datenbank"), QStringLiteral("Die Datenbank wird vor dem Beenden geprüft."),
            [&shown, endless] {
                if (endless)
                    say("ready");
                while (endless || !shown)
                    QThread::msleep(5);
            },
            {}, 0);
        if (real)
            real();
    };
}

// A list read in a chain of waits, as the list windows read; "Beenden" comes
// inside its loop, at once or once its progress window is up.
void quitInAReading(bool atItsWindow)
{
    LongWork::Chain chain;
    LongWork::Wait reading(QStringLiteral("Datenbank"), QStringLiteral("Die Horoskope werden gelesen."));
    reading.setShowAfterMs(atItsWindow ? 0 : 60000);
    reading.onAbort([] {
        say("reading stopped");
        return true;
    });
    QTimer command;
    QObject::connect(&command, &QTimer::timeout, [&command, atItsWindow] {
        if (atItsWindow && !QApplication::activeModalWidget())
            return;
        command.stop();
        MenuDispatcher::instance().quitHandler();
    });
    command.start(5);
    reading.exec();
    say("reading returned");
}

// Work aside that writes, as the table editor's tidy does: its transaction
// holds the file (its pages reach it before the end). "Beenden" comes while
// its window is up; or (`abbruchFirst`) "Abbruch" is pressed there and
// "Beenden" (its key, as the user presses it) while the window says that the
// file is put back. Told to stop, it still holds the file as a rollback of
// many charts would, until the quit's window of the wait for it is up, the
// quit asks something, or the window has received its key; then it rolls back.
void quitInAWriteAside(bool abbruchFirst)
{
    static std::atomic<bool> holding {false};
    static std::atomic<bool> release {false};
    MessageSink::setAskHandler([](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        say(qPrintable(QStringLiteral("asked: ") + text));
        release = true;
        return 1; // "Nein": the close's check reads the file
    });
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { say(qPrintable(QStringLiteral("shown: ") + text)); });
    QPointer<QWidget> workWindow;
    QTimer command;
    QObject::connect(&command, &QTimer::timeout, [&command, &workWindow, abbruchFirst] {
        workWindow = QApplication::activeModalWidget();
        if (!workWindow || !holding)
            return;
        command.stop();
        if (abbruchFirst)
            QTest::mouseClick(workWindow->findChild<QPushButton*>(QStringLiteral("PushButton1")), Qt::LeftButton);
        else
            MenuDispatcher::instance().quitHandler();
    });
    const auto says
        = [](const QWidget* window, const QString& line) { return window && QuitKey::linesOf(window).contains(line); };
    QuitKey key(
        QString(), [] { say("quit key reached the window"); }, [] { release = true; });
    QTimer windUp;
    QObject::connect(&windUp, &QTimer::timeout, [says, abbruchFirst, &key] {
        QWidget* modal = QApplication::activeModalWidget();
        if (abbruchFirst && !key.pressed() && says(modal, ReadAside::puttingBackText()))
            key.press(modal);
        // The quit closed the work's window; the window of its wait for the
        // work says that the work is finishing.
        if (says(modal, LongWork::finishingText()))
            release = true;
    });
    command.start(5);
    windUp.start(5);
    SqlStop stop;
    ReadAside::run(
        Datenbank::DuvirOV(), QStringLiteral("Die Tabelle Horoskope wird aufgeräumt."),
        [](SqlConnection& c, const std::atomic<bool>& stopped) {
            const bool holds = c.exec(QStringLiteral("PRAGMA cache_size = 5")) && c.begin()
                && c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                                         "3000) INSERT INTO Horoskope (VorName, NachName) SELECT 'Rückgängig', "
                                         "printf('%0200d', i) FROM n"));
            say(holds ? "work holds the file"
                      : qPrintable(QStringLiteral("work could not write: ") + c.errorMessage()));
            holding = true;
            while (!stopped)
                QThread::msleep(1);
            say("work stopped");
            while (!release)
                QThread::msleep(1);
            c.rollback();
            say("work let go");
        },
        stop, ReadAside::Options {true, true});
    say("reading returned");
}

// The quit's backup is asked for and answered "Ja", copied into HOME as
// "quit-backup.sdb" ("backup written" once it is there); every question and
// message is said.
void answerTheQuitsBackup(QuitServices& quit)
{
    Datenbank::BackupDialogs d;
    d.chooseSaveFile = [](const QString&, const QString&, const QString&, const QString&) {
        return QDir::home().filePath(QStringLiteral("quit-backup.sdb"));
    };
    Datenbank::setBackupDialogs(d);
    MessageSink::setAskHandler([](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        say(qPrintable(QStringLiteral("asked: ") + text));
        return 0;
    });
    MessageSink::setShowHandler(
        [](const QString& text, MessageSink::Kind) { say(qPrintable(QStringLiteral("shown: ") + text)); });
    quit.offerBackup = [real = quit.offerBackup] {
        real();
        if (QFileInfo::exists(QDir::home().filePath(QStringLiteral("quit-backup.sdb"))))
            say("backup written");
    };
    // Only the windows the test shows for the work: none of the waits
    // around it shows one by the clock.
    LongWork::holdDelay(true);
}

// An import of the shipped places; "Beenden" (its key) pressed in its
// progress window as soon as it shows.
void quitKeyInAnImport()
{
    QuitKey key(QStringLiteral("Datensätze importieren..."), [] { say("quit key reached the window"); }, {});
    Datenbank::ImportTxt2Table(
        Datenbank::DuvirOV(), QStringLiteral(VK_RESOURCE_DIR "/Orte5000.txt"), QStringLiteral("Orte"));
    say("import returned");
}

// "Alle löschen!" of the charts, "Beenden" (its key) pressed in its window,
// which shows once the delete changes the file on its thread (with `stored`:
// once it has stored its change); the delete waits there until the key's
// handling has ended, and the window's line is said then.
void quitKeyInADelete(bool stored)
{
    if (!Datenbank::DuvirOV().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) INSERT INTO "
                           "Horoskope (VorName, NachName) SELECT 'Gelöscht', printf('%0200d', i) FROM n")
                .arg(kChartsToDelete))) {
        say("charts not written");
        return;
    }
    QuitKey key(
        QStringLiteral("Die Tabelle Horoskope wird geleert."), [] { say("quit key reached the window"); },
        [] {
            const QWidget* window = QApplication::activeModalWidget();
            const QLabel* line = window ? window->findChild<QLabel*>(QStringLiteral("InfoTxt")) : nullptr;
            say(qPrintable(QStringLiteral("window says: ") + (line ? line->text() : QString())));
        });
    const auto holdForTheKey = [&key] { key.holdTheWork(); };
    FaultVfs::Faults faults {Datenbank::DuvirOV().fileName()};
    if (stored)
        faults.journalDeleted = holdForTheKey;
    else
        faults.journalOpen = holdForTheKey;
    const FaultVfs layer(faults);
    const bool made = TableEditor::deleteAllRows(Datenbank::DuvirOV(), QStringLiteral("Horoskope"));
    say(made ? "delete returned: made" : "delete returned: not made");
}

// The program as a desktop session meets it: started, SIGTERM and SIGHUP
// watched, the preferences changed (and a chart written); "ready" once it waits
// in its event loop (or in a question).
int sessionChild(int argc, char* argv[])
{
    const QByteArray session = argv[2];
    // As a program started from an interactive shell, whatever the test runs in.
    ::signal(SIGINT, SIG_DFL);
    App app(argc, argv);
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
    AppContext ctx;
    fillFromProgram(ctx, FolderLocations::fromPlatform());
    AppUi::install(ctx);
    app.runAcUhr = [] {};
    {
        MessageSink::Recorder rec(0);
        if (app.start() != 0)
            return 3;
    }
    if (!app.endSessionOnSignals())
        return 4;
    m1().sizes.P_Size = QByteArray(argv[3]).toInt();
    m1().windows.Flg_DoBkup = true; // a quit would ask for a backup
    if (session == "written"
        && !Datenbank::DuvirOV().exec(
            QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (13, 'Max', 'Muster')")))
        return 5;
    std::unique_ptr<MessageSink::Recorder> quitAnswers;
    Window chart;
    chart.show();
    Window text(false, true);
    if (session == "unsaved text")
        text.show();
    const auto ready = [] {
        fputs("ready\n", stdout);
        fflush(stdout);
    };
    if (session == "question") {
        QTimer::singleShot(0, &chart, [ready] {
            QTimer::singleShot(50, ready);
            MessageSink::ask(QStringLiteral("Soll ein Db-Backup gemacht werden?"),
                {QStringLiteral("Ja"), QStringLiteral("Nein")}, QString(), {0, 1});
            fputs("answered\n", stdout);
            fflush(stdout);
        });
    } else if (session == "transits") {
        // The search's program runs as the transit search runs it (the user
        // ends it), leaving a child of its own; ready once that child is there.
        const QString pidFile = QString::fromLocal8Bit(argv[4]);
        QTimer::singleShot(0, &chart, [pidFile] {
            QProcessEnvironment env;
            env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("60000"));
            env.insert(QStringLiteral("VK_FAKE_CHILD_PID_OUT"), pidFile);
            ProcessLimits limits;
            limits.userEndsRun = true;
            ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 60000, env, ProcessRunner::Channels::Merged, limits);
            fputs("answered\n", stdout);
            fflush(stdout);
        });
        auto* poll = new QTimer(&chart);
        QObject::connect(poll, &QTimer::timeout, [poll, pidFile, ready] {
            if (ChildProcess::idFrom(pidFile) > 0) {
                poll->stop();
                ready();
            }
        });
        poll->start(20);
    } else if (session == "backup") {
        // The backup the quit offers ("Ja"), copied into HOME.
        Datenbank::BackupDialogs d;
        d.chooseSaveFile = [](const QString&, const QString&, const QString&, const QString&) {
            return QDir::home().filePath(QStringLiteral("sitzung.sdb"));
        };
        Datenbank::setBackupDialogs(d);
        MessageSink::setAskHandler(
            [](const QString&, const QStringList&, const QString&, MessageSink::Keys) { return 0; });
        // The disk of the copy on its thread: its temporary file made, the
        // copy's first write to it hangs (a slow disk, a big file), "ready" said.
        WholeFile::setWriteCall([](int fd, const void* data, size_t size) -> ssize_t {
            const QString file = QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
            if (QThread::currentThread() != QCoreApplication::instance()->thread()
                && file.contains(QLatin1String("sitzung.sdb"))) {
                fputs("ready\n", stdout);
                fflush(stdout);
                for (;;)
                    QThread::sleep(1);
            }
            return ::write(fd, data, size);
        });
        QTimer::singleShot(0, &chart, [] {
            Datenbank::BackupSave();
            fputs("answered\n", stdout);
            fflush(stdout);
        });
    } else if (session == "worker") {
        // Work on a thread that, told to stop, still takes twenty steps that
        // cannot be cut short (as a commit); ready once it runs.
        QTimer::singleShot(0, &chart, [ready] {
            std::atomic<bool> stop {false};
            LongWork::runOnThread(
                QStringLiteral("Datenbank"), QString(),
                [&stop, ready] {
                    ready();
                    while (!stop)
                        QThread::msleep(1);
                    for (int step = 0; step < 20; ++step)
                        QThread::msleep(10);
                    fputs(Datenbank::DuvirOV().isOpen() ? "worker ended, database open\n"
                                                        : "worker ended, database closed\n",
                        stdout);
                    fflush(stdout);
                },
                [&stop] {
                    stop = true;
                    return true;
                });
            fputs("answered\n", stdout);
            fflush(stdout);
        });
    } else if (session == "write aside, quit" || session == "write aside, Abbruch, quit key") {
        DbUi::install(ctx);
        QTimer::singleShot(0, &chart, [session] { quitInAWriteAside(session != "write aside, quit"); });
    } else if (session.startsWith("import, quit key")) {
        DbUi::install(ctx);
        answerTheQuitsBackup(app.quitServices());
        if (session == "import, quit key, text kept") {
            // The text window's question: "Abbrechen" the first time, which
            // keeps the program; then "Beenden" once more, and "Nicht sichern".
            text.show();
            MessageSink::setAskHandler([](const QString& asked, const QStringList&, const QString&, MessageSink::Keys) {
                say(qPrintable(QStringLiteral("asked: ") + asked));
                static int textAsked = 0;
                if (asked != QStringLiteral("Änderungen sichern?"))
                    return 0;
                if (++textAsked > 1)
                    return 1;
                QTimer::singleShot(0, QCoreApplication::instance(), [] {
                    say("Beenden once more");
                    MenuDispatcher::instance().quitHandler();
                });
                return 2;
            });
        }
        QTimer::singleShot(0, &chart, [] { quitKeyInAnImport(); });
    } else if (session.startsWith("delete all")) {
        DbUi::install(ctx);
        answerTheQuitsBackup(app.quitServices());
        QTimer::singleShot(0, &chart, [session] { quitKeyInADelete(session == "delete all stored, quit key"); });
    } else if (session.startsWith("quit")) {
        DbUi::install(ctx);
        // "Nein" to the backup question.
        quitAnswers = std::make_unique<MessageSink::Recorder>(1);
        lengthenTheCheck(app.quitServices(), session == "quit, SIGTERM in its check");
        if (session == "quit, SIGTERM in its check")
            QTimer::singleShot(0, &chart, [] { MenuDispatcher::instance().quitHandler(); });
        else
            QTimer::singleShot(0, &chart, [session] { quitInAReading(session == "quit at the reading's window"); });
    } else {
        QTimer::singleShot(0, ready);
    }
    return app.exec();
}

}

int main(int argc, char* argv[])
{
    if (argc >= 5 && qstrcmp(argv[1], "--session-child") == 0)
        return sessionChild(argc, argv);
    App app(argc, argv);
    TestQuit t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_quit.moc"
