/*
 * Runs the transits program three ways and checks what it replies. It is started directly as a
 * child process under each chosen locale, and exit code, standard output and standard error are
 * compared byte for byte. It is run through EngineRuns::CallAndGetTransitsResult1 with a
 * ProcessEphemerisEngine, where a MessageSink::Recorder captures the messages shown. It is also
 * located by ProgramServices::startup. initTestCase fills m_locales and m_paths, which the later
 * tests read.
 */
#include "app/ProgramServices.h"
#include "core/MessageSink.h"
#include "engine/ChartEngine.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessEphemerisEngine.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program "transits" as it runs: under different locales, through the
// application's engine runner, and found by the start-up.
class TestTransitsProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sameReplyUnderEveryLocale_data();
    void sameReplyUnderEveryLocale();
    void shellTextCreatesNothing();
    void runnerMoshierEquinox();
    void runnerReplies_data();
    void runnerReplies();
    void startupSetsTheProgram();

private:
    // exitCode stays -1 when the program does not finish within the wait, so callers test it for
    // >= 0.
    struct Run {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    Run runWithLocale(const QStringList& words, const QString& locale, const QString& workDir = QString());
    // Always holds two entries: "C" first, then either de_DE.UTF-8 or C.UTF-8.
    QStringList m_locales;
    QTemporaryDir m_dir;
    EnginePaths m_paths;
};

void TestTransitsProgram::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // German where the machine has it; otherwise two locales it has.
    QProcess list;
    // If "locale -a" cannot run, its output is empty and the C.UTF-8 fallback below is used.
    list.start(QStringLiteral("locale"), {QStringLiteral("-a")});
    list.waitForFinished(10000);
    const QStringList available = QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n');
    m_locales << QStringLiteral("C");
    // Both spellings are matched case-insensitively against the listed names, but the locale set
    // is always "de_DE.UTF-8".
    for (const QString& name : {QStringLiteral("de_DE.utf8"), QStringLiteral("de_DE.UTF-8")})
        if (available.contains(name, Qt::CaseInsensitive)) {
            m_locales << QStringLiteral("de_DE.UTF-8");
            break;
        }
    if (m_locales.size() == 1)
        m_locales << QStringLiteral("C.UTF-8");
    m_paths.pfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m_paths.pfadEphe = QStringLiteral(VK_RESOURCE_DIR);
    m_paths.transitsProgram = QStringLiteral(VK_TRANSITS_PROGRAM);
}

TestTransitsProgram::Run TestTransitsProgram::runWithLocale(
    const QStringList& words, const QString& locale, const QString& workDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides every LC_ category and LANG the default, so the child sees only the chosen
    // locale.
    env.insert(QStringLiteral("LC_ALL"), locale);
    env.insert(QStringLiteral("LANG"), locale);
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(VK_TRANSITS_PROGRAM), words);
    Run r;
    // On a timeout the default Run (exitCode -1) is returned with no output read.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void TestTransitsProgram::sameReplyUnderEveryLocale_data()
{
    QTest::addColumn<QStringList>("words");
    // VK_RESOURCE_DIR is a string literal, so the three pieces fold into the single word
    // "-edir<dir>/DE431/".
    const QString edir = QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/");
    QTest::newRow("Mercury loop") << QStringList {
        "-loc", "-p2", "-lon9,5", "-b1.3.2025", "-ut0", "-B1.5.2025", "-fndtp", edir};
    QTest::newRow("stations") << QStringList {"-p5", "-s", "-lon0", "-b1.1.2025", "-N2", "-fdtp", edir};
    QTest::newRow("solar eclipse") << QStringList {"-solecl", "-anntot", "-b1.1.2024", "-ut0", edir};
    // Has no -edir; the error text must still be identical in every locale.
    QTest::newRow("argument error") << QStringList {"-p0", "-P0", "-lon0", "-b1.1.2025"};
    QTest::newRow("no event") << QStringList {"-p2", "-P0", "-lon90", "-b1.1.2025", edir};
}

void TestTransitsProgram::sameReplyUnderEveryLocale()
{
    QFETCH(QStringList, words);
    const Run first = runWithLocale(words, m_locales.first());
    QVERIFY(first.exitCode >= 0);
    // A reply on at least one channel, so an empty run cannot pass the comparison below.
    QVERIFY(!first.out.isEmpty() || !first.err.isEmpty());
    // Each further locale is compared against the "C" run.
    for (const QString& locale : m_locales.mid(1)) {
        const Run other = runWithLocale(words, locale);
        QCOMPARE(other.exitCode, first.exitCode);
        QCOMPARE(other.out, first.out);
        QCOMPARE(other.err, first.err);
    }
    // Decimal commas in every number of a reply.
    if (words.contains(QStringLiteral("-fndtp")))
        QVERIFY(first.out.contains("      9,50000000\n"));
}

void TestTransitsProgram::shellTextCreatesNothing()
{
    QTemporaryDir work;
    // QProcess passes "-b1;touch x" as one argument with no shell; the program refuses the date
    // with exit code 2.
    const Run direct = runWithLocale({"-p0", "-lon0", "-b1;touch x", "-ut0"}, QStringLiteral("C"), work.path());
    QCOMPARE(direct.exitCode, 2);
    QVERIFY(direct.out.isEmpty());
    QCOMPARE(direct.err, QByteArray("Ungültiges Datum: -b1;touch x\n"));
    // Typed text through the runner: one word, never a command.
    MessageSink::Recorder rec;
    ProcessEphemerisEngine engine;
    const QString before = QDir::currentPath();
    // Any file a shell created relative to the working directory would land in `work`; the
    // directory is restored right after the call.
    QDir::setCurrent(work.path());
    const QString reply = EngineRuns::CallAndGetTransitsResult1(
        engine, QStringLiteral("\t-loc\t-p0\t-lon0\t-b1;touch\\ x\t-ut0"), 0, m_paths);
    QDir::setCurrent(before);
    QCOMPARE(reply, QString());
    // A failed run gives an empty reply and one message: "Shell-Fehler code: 2", then the
    // program's standard error.
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Shell-Fehler code: 2\nUngültiges Datum: -b1;touch x\n")});
    // No "x" or any other entry was created.
    QVERIFY(QDir(work.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

void TestTransitsProgram::runnerMoshierEquinox()
{
    MessageSink::Recorder rec;
    ProcessEphemerisEngine engine;
    const QString reply = EngineRuns::CallAndGetTransitsResult1(
        engine, QStringLiteral("  -loc   -p0   -lon0   -b01.01.1500 jul  -ut0   -N1  -fdtp"), 0, m_paths);
    QVERIFY(rec.shown.isEmpty());
    const QStringList lines = reply.split(u'\n');
    QCOMPARE(lines.size(), 8);
    // With ephIndex 0 the runner adds "-emos" both before and after the given words.
    QCOMPARE(lines[0], QStringLiteral("-emos -loc -p0 -lon0 -b01.01.1500jul -ut0 -N1 -fdtp -emos "));
    QVERIFY2(lines[6].startsWith(QLatin1String("11.03.1500, 03:15:01 UT")), qPrintable(lines[6]));
}

void TestTransitsProgram::runnerReplies_data()
{
    QTest::addColumn<int>("ephIndex");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("replyStart");
    QTest::addColumn<QString>("shown");
    // With ephIndex 3 the reply here begins with the event line, not with echoed words.
    QTest::newRow("DE431 folder") << 3 << QStringLiteral(" -loc -p0 -lon354.9162806 -b14.03.1969 -ut0 -head")
                                  << QStringLiteral("15.03.1969 16:29:51 UT\n") << QString();
    // A no-event run still returns its header (starting "-edir") and shows the warning as one
    // message.
    QTest::newRow("no event: Warnung, the header returned")
        << 3 << QStringLiteral(" -loc -p2 -P0 -lon90 -b1.1.2025 -ut0 -fndtp") << QStringLiteral("-edir")
        << QStringLiteral("Warnung: Kein Ereignis gefunden: Diese Konstellation kommt nie vor.\n");
    QTest::newRow("argument error") << 3 << QStringLiteral(" -loc -p0 -P0 -lon0 -b1.1.2025 -ut0") << QString()
                                    << QStringLiteral(
                                           "Shell-Fehler code: 2\nObjekt A und Objekt B müssen verschieden sein.\n");
    QTest::newRow("Earth for Lilith is refused")
        << 3 << QStringLiteral("  -loc   -pC   -lon0   -b01.01.1980  -ut0   -N1  -fdtp") << QString()
        << QStringLiteral("Shell-Fehler code: 2\nUnbekanntes Objekt: -pC\n");
}

void TestTransitsProgram::runnerReplies()
{
    QFETCH(int, ephIndex);
    QFETCH(QString, arguments);
    QFETCH(QString, replyStart);
    QFETCH(QString, shown);
    MessageSink::Recorder rec;
    ProcessEphemerisEngine engine;
    const QString reply = EngineRuns::CallAndGetTransitsResult1(engine, arguments, ephIndex, m_paths);
    // An empty replyStart means the reply must be empty.
    if (replyStart.isEmpty())
        QCOMPARE(reply, QString());
    else
        QVERIFY2(reply.startsWith(replyStart), qPrintable(reply));
    // Either exactly one message matching `shown` or none at all.
    QCOMPARE(rec.shown, shown.isEmpty() ? QStringList() : QStringList {shown});
}

void TestTransitsProgram::startupSetsTheProgram()
{
    // startup replaces the global services; they are put back at the end.
    const ChartServices saved = ChartEngine::services();
    FolderLocations locations;
    locations.resources = QStringLiteral(VK_RESOURCE_DIR);
    const StartupServices s = ProgramServices::startup(locations);
    AppFolderPaths paths;
    paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.setPaths(paths);
    // The program path is the resources folder plus "/transits".
    QCOMPARE(ChartEngine::paths().transitsProgram, QStringLiteral(VK_RESOURCE_DIR "/transits"));
    QVERIFY(QFileInfo(ChartEngine::paths().transitsProgram).isExecutable());
    QVERIFY(Startup::checkTransitsEngine(QStringLiteral(VK_RESOURCE_DIR)));
    ChartEngine::setServices(saved);
}

QTEST_GUILESS_MAIN(TestTransitsProgram)
#include "tst_transitsprogram.moc"
