/*
 * Qt Test cases for EngineRuns, which runs the ephemeris engine and the transits program through
 * the EphemerisEngine interface and reports failures via MessageSink. FakeEphemerisEngine replays
 * queued results and records each call. ScriptedEngine and Sleeper instead start the helper
 * program VK_FAKE_ENGINE, steered by environment variables for reply file, stderr text, exit code,
 * sleep time, printed bytes and an argument dump. A MessageSink::Recorder in each test captures
 * the messages shown to the user. Together they check argument building, the switch to Moshier
 * after a warning, exit code, timeout and output-limit messages, and message clipping.
 */
#include "core/MessageSink.h"
#include "engine/EngineRuns.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessEphemerisEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the test program vk_fake_engine in place of "rev20", steered through its
// environment.
class ScriptedEngine : public EphemerisEngine {
public:
    // The given limit replaces any timeoutMs in the run's options. The program path is recorded,
    // but the helper is what runs.
    explicit ScriptedEngine(int timeoutMs)
        : m_timeoutMs(timeoutMs)
    {
    }
    // Variables set by the test before a run; the helper reads them to decide what to print, how
    // to exit or how long to sleep.
    QProcessEnvironment env;
    // program, arguments and options hold the latest call only and are overwritten on every run.
    QString program;
    QStringList arguments;
    EngineRunOptions options;
    ProcessResult run(const QString& prog, const QStringList& args, const EngineRunOptions& opts = {}) override
    {
        program = prog;
        arguments = args;
        options = opts;
        // separateStderr chooses separate channels; otherwise stderr is merged into the returned
        // output.
        return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, m_timeoutMs, env,
            opts.separateStderr ? ProcessRunner::Channels::Separate : ProcessRunner::Channels::Merged);
    }

private:
    int m_timeoutMs;
};

class TestEngineRuns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void plainReply();
    void warningSwitchesToMoshier_data();
    void warningSwitchesToMoshier();
    void exitCodeIsShellError();
    void hungEngineTimesOut();
    void missingProgram();
    void transitsArguments();
    void transitsReplies_data();
    void transitsReplies();
    void transitsSleeperIsKilled();
    void transitsOverTheLimitTellsTheLimit();
    void ephemerisFolderWithBlankIsOneArgument();
    void transitsWithoutProgram();
    void clipForMessage_data();
    void clipForMessage();
    void endlessOutputGivesShortMessage();

private:
    // Writes the bytes to a new numbered file in m_dir and returns its path, for use as
    // VK_FAKE_REPLY.
    QString writeReply(const QByteArray& bytes);
    QTemporaryDir m_dir;
    EnginePaths m_paths;
};

void TestEngineRuns::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_paths.pfadRsc = QStringLiteral("/opt/vk/resources");
    // The ephemeris folder lies inside the temporary folder and holds no data; only its path
    // appears in arguments.
    m_paths.pfadEphe = m_dir.filePath(QStringLiteral("ephe"));
}

QString TestEngineRuns::writeReply(const QByteArray& bytes)
{
    // The static counter gives every call across all slots its own file name; the path is returned
    // even if the write failed.
    static int n = 0;
    const QString path = m_dir.filePath(QStringLiteral("reply%1.txt").arg(++n));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void TestEngineRuns::plainReply()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    engine.enqueueOutput(" 1.0, 2.0\n");
    int eph = 3;
    // eph is passed by reference and may be changed by the call; 3 is the DE431 choice.
    const QString out = EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0 -b01.01.2000"), eph, m_paths);
    QCOMPARE(out, QStringLiteral(" 1.0, 2.0\n"));
    QCOMPARE(eph, 3);
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(engine.calls().size(), 1);
    // The program is `rev20` under pfadRsc. For choice 3 the arguments are `-edir` with the DE431
    // folder followed by the split text, with no `-eswe`.
    QCOMPARE(engine.calls().first().program, QStringLiteral("/opt/vk/resources/rev20"));
    QCOMPARE(engine.calls().first().arguments,
        (QStringList {QStringLiteral("-edir") + m_paths.pfadEphe + QStringLiteral("/DE431/"), QStringLiteral("-p0"),
            QStringLiteral("-b01.01.2000")}));
}

// An English "warning:" with exit 0 and a German "Warnung:" with exit 1 must both keep the reply
// and switch to Moshier.
void TestEngineRuns::warningSwitchesToMoshier_data()
{
    QTest::addColumn<QByteArray>("stderrText");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("engine warning") << QByteArray("warning: SwissEph file 'sepl_18.se1' not found\n") << 0;
    QTest::newRow("Warnung, exit 1") << QByteArray("Warnung: Datei fehlt\n") << 1;
}

void TestEngineRuns::warningSwitchesToMoshier()
{
    QFETCH(QByteArray, stderrText);
    QFETCH(int, exitCode);
    MessageSink::Recorder rec;
    ScriptedEngine engine(10000);
    engine.env.insert(QStringLiteral("VK_FAKE_REPLY"), writeReply(" 280.3264434,  1.0194280\n\n"));
    engine.env.insert(QStringLiteral("VK_FAKE_STDERR"), QString::fromUtf8(stderrText));
    engine.env.insert(QStringLiteral("VK_FAKE_EXIT"), QString::number(exitCode));
    int eph = 1;
    const QString out = EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths);
    QVERIFY(out.startsWith(QLatin1String(" 280.3264434")));
    // The choice drops to 0, Moshier, and the stderr text is shown exactly once.
    QCOMPARE(eph, 0);
    QCOMPARE(rec.shown, QStringList {QString::fromUtf8(stderrText)});
    // Every later run asks for the Moshier method, before and after the arguments.
    EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths);
    // engine.arguments holds the second call; with choice 0 the `-edir` option is gone.
    QCOMPARE(engine.arguments, (QStringList {"-emos", "-p0", "-emos"}));
}

void TestEngineRuns::exitCodeIsShellError()
{
    MessageSink::Recorder rec;
    ScriptedEngine engine(10000);
    engine.env.insert(QStringLiteral("VK_FAKE_STDERR"), QStringLiteral("illegal option -x\n"));
    engine.env.insert(QStringLiteral("VK_FAKE_EXIT"), QStringLiteral("3"));
    int eph = 3;
    // A nonzero exit with text other than a warning returns nothing, leaves eph alone, and shows
    // "Shell-Fehler code: " with the code and the stderr text.
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -x"), eph, m_paths), QString());
    QCOMPARE(eph, 3);
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Shell-Fehler code: 3\nillegal option -x\n")});
}

void TestEngineRuns::hungEngineTimesOut()
{
    MessageSink::Recorder rec;
    // A 500 ms limit against a 30 s sleep; finishing in under 10 s shows the process was stopped
    // rather than awaited.
    ScriptedEngine engine(500);
    engine.env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
    int eph = 3;
    QElapsedTimer t;
    t.start();
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths), QString());
    QVERIFY(t.elapsed() < 10000);
    QCOMPARE(rec.shown.size(), 1);
    // The limit in milliseconds is shown as seconds with a German decimal comma: 500 becomes
    // "0,5".
    QVERIFY(rec.shown.first().contains(QLatin1String("hat nach 0,5 Sekunden nicht geantwortet")));
}

void TestEngineRuns::missingProgram()
{
    MessageSink::Recorder rec;
    // A real ProcessEphemerisEngine with pfadRsc pointing to a nonexistent folder; the failed
    // start is reported with code 127, as a shell would report it.
    ProcessEphemerisEngine engine(5000);
    EnginePaths paths = m_paths;
    paths.pfadRsc = m_dir.filePath(QStringLiteral("nowhere"));
    int eph = 3;
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, paths), QString());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QLatin1String("Shell-Fehler code: 127\n")));
}

void TestEngineRuns::transitsArguments()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    engine.enqueueOutput("data\n", QByteArray(), 0);
    EnginePaths paths = m_paths;
    paths.transitsProgram = QStringLiteral("/opt/transits");
    paths.transitsLeadingArguments = QStringList {QStringLiteral("Transits")};
    // With choice 0, `-emos` comes before and after the options. Only the first `-test` becomes
    // `-Test`, and the leading arguments come first of all.
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -test -test -b1.1.2000"), 0, paths),
        QStringLiteral("data\n"));
    QVERIFY(rec.shown.isEmpty());
    const FakeEphemerisEngine::Call& call = engine.calls().first();
    QCOMPARE(call.program, QStringLiteral("/opt/transits"));
    QCOMPARE(call.arguments, (QStringList {"Transits", "-emos", "-Test", "-test", "-b1.1.2000", "-emos"}));
    // Its own error channel and a longer limit than the ephemeris engine's.
    QVERIFY(call.options.separateStderr);
    QCOMPARE(call.options.timeoutMs, EngineRuns::kTransitsTimeoutMs);
    QCOMPARE(EngineRuns::kTransitsTimeoutMs, 60000);
    // Its reply comes whole at the end: the new moons of 10,000 years are
    // about 8.6 MB. With a progress window the user ends a long search.
    QCOMPARE(call.options.maxOutputBytes, EngineRuns::kTransitsMaxOutputBytes);
    // The limit must hold at least four times the 8.6 MB of the largest search named above.
    QVERIFY(EngineRuns::kTransitsMaxOutputBytes >= 4 * 8'600'000);
    QVERIFY(call.options.userEndsRun);

    // A data folder whose name holds "-test" reaches the engine as it is; the
    // option word after it is the one rewritten.
    paths.pfadEphe = QStringLiteral("/home/a/build-test/ephe");
    engine.enqueueOutput("data\n", QByteArray(), 0);
    // Choice 3 adds `-edir`; the "-test" inside the folder name stays as it is, because only the
    // option word is rewritten.
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -test -b1.1.2000"), 3, paths),
        QStringLiteral("data\n"));
    QCOMPARE(engine.calls().last().arguments,
        (QStringList {"Transits", "-edir/home/a/build-test/ephe/DE431/", "-Test", "-b1.1.2000"}));
}

// Columns: stderr text, exit code, expected returned text and expected shown message. A "Warnung"
// with exit 0 is shown but the reply is kept. Any nonzero exit returns nothing and shows the code.
// Other stderr text with exit 0 is not shown.
void TestEngineRuns::transitsReplies_data()
{
    QTest::addColumn<QString>("stderrText");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("shown");
    const QString reply = QStringLiteral("15.03.1969 16:29:51 UT\n");
    QTest::newRow("plain") << QString() << 0 << reply << QString();
    QTest::newRow("Warnung with exit 0") << QStringLiteral("Warnung: Kein Ereignis gefunden.\n") << 0 << reply
                                         << QStringLiteral("Warnung: Kein Ereignis gefunden.\n");
    QTest::newRow("argument error, exit 2") << QStringLiteral("Unbekannte Option: -x\n") << 2 << QString()
                                            << QStringLiteral("Shell-Fehler code: 2\nUnbekannte Option: -x\n");
    QTest::newRow("Warnung with exit 1 is a failure") << QStringLiteral("Warnung: kaputt\n") << 1 << QString()
                                                      << QStringLiteral("Shell-Fehler code: 1\nWarnung: kaputt\n");
    QTest::newRow("other text on stderr with exit 0") << QStringLiteral("note\n") << 0 << reply << QString();
}

void TestEngineRuns::transitsReplies()
{
    QFETCH(QString, stderrText);
    QFETCH(int, exitCode);
    QFETCH(QString, returned);
    QFETCH(QString, shown);
    MessageSink::Recorder rec;
    ScriptedEngine engine(10000);
    engine.env.insert(QStringLiteral("VK_FAKE_REPLY"), writeReply("15.03.1969 16:29:51 UT\n"));
    engine.env.insert(QStringLiteral("VK_FAKE_STDERR"), stderrText);
    engine.env.insert(QStringLiteral("VK_FAKE_EXIT"), QString::number(exitCode));
    EnginePaths paths = m_paths;
    paths.transitsProgram = QStringLiteral("/opt/transits");
    int eph = 3;
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -p0"), eph, paths), returned);
    QCOMPARE(rec.shown, shown.isEmpty() ? QStringList() : QStringList {shown});
    // A transits run never changes the ephemeris choice.
    QCOMPARE(eph, 3);
    // The ephemeris engine's output stays one merged text: its warning is in it.
    if (exitCode == 0 && !stderrText.isEmpty()) {
        MessageSink::Recorder swetestRec;
        const QString merged = EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths);
        QVERIFY(!engine.options.separateStderr);
        // In merged mode, the stderr text follows the reply in the returned text.
        QCOMPARE(merged, QStringLiteral("15.03.1969 16:29:51 UT\n") + stderrText);
    }
}

// Runs the fake engine as a sleeper with a short limit in place of the run's
// own, and keeps the options the run asked for.
class Sleeper : public EphemerisEngine {
public:
    EngineRunOptions seen;
    // Ignores the program and the requested timeout and always uses 500 ms, passing only
    // userEndsRun on through ProcessLimits.
    ProcessResult run(const QString&, const QStringList& args, const EngineRunOptions& opts = {}) override
    {
        seen = opts;
        QProcessEnvironment env;
        env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
        ProcessLimits limits;
        limits.userEndsRun = opts.userEndsRun;
        return ProcessRunner::run(
            QStringLiteral(VK_FAKE_ENGINE), args, 500, env, ProcessRunner::Channels::Separate, limits);
    }
};

// Without a progress window to offer "Abbruch" (no display installed here),
// a search that does not answer is still stopped at its limit.
void TestEngineRuns::transitsSleeperIsKilled()
{
    MessageSink::Recorder rec;
    Sleeper sleeper;
    EnginePaths paths = m_paths;
    paths.transitsProgram = QStringLiteral("/opt/transits");
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(sleeper, QStringLiteral(" -p0"), 3, paths), QString());
    // The run asked for 60000 ms, while the message reports the 500 ms actually used, named by the
    // helper's path.
    QCOMPARE(sleeper.seen.timeoutMs, 60000);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Das Programm ") + QStringLiteral(VK_FAKE_ENGINE)
        + QStringLiteral(" hat nach 0,5 Sekunden nicht geantwortet und wurde beendet.")));
}

// A search whose reply is larger than the limit is told by the limit and the
// advice to search a shorter span; the program's path means nothing to the user.
void TestEngineRuns::transitsOverTheLimitTellsTheLimit()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    // A hand-built result as if the output limit had been hit; its errorText names the program
    // path.
    ProcessResult cut;
    cut.started = true;
    cut.tooMuchOutput = true;
    cut.output = QByteArray(1000, 'x');
    cut.errorText = QStringLiteral("Das Programm /home/a/.local/transits hat mehr als 64 MiB ausgegeben und wurde beendet.");
    engine.enqueue(cut);
    EnginePaths paths = m_paths;
    paths.transitsProgram = QStringLiteral("/home/a/.local/transits");
    bool reported = false;
    // The reported flag is set, and the message is replaced by user-facing text that gives the
    // limit without the path.
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -p0"), 3, paths, &reported), QString());
    QVERIFY(reported);
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Die Suche hat mehr als 64 MiB Ergebnisse geliefert und wurde beendet.\n"
                                    "Bitte einen kürzeren Zeitraum wählen.")});
}

void TestEngineRuns::ephemerisFolderWithBlankIsOneArgument()
{
    MessageSink::Recorder rec;
    ScriptedEngine engine(10000);
    // The helper writes each argument it received on its own line to this file.
    const QString argsOut = m_dir.filePath(QStringLiteral("args.txt"));
    engine.env.insert(QStringLiteral("VK_FAKE_ARGS_OUT"), argsOut);
    EnginePaths paths = m_paths;
    // A folder name with a blank and "; touch x" must arrive as one argument; no shell runs, so no
    // file x appears in the working directory.
    paths.pfadEphe = m_dir.filePath(QStringLiteral("mein ephe; touch x"));
    paths.transitsProgram = QStringLiteral("/opt/transits");
    EngineRuns::CallAndGetTransitsResult1(
        engine, QStringLiteral("  -loc  -p0  -lon0  -b01.01.1500 jul  -ut0"), 3, paths);
    QFile f(argsOut);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList {QStringLiteral("-edir") + paths.pfadEphe + QStringLiteral("/DE431/"), "-loc", "-p0", "-lon0",
            "-b01.01.1500jul", "-ut0"}));
    QVERIFY(!QFile::exists(QStringLiteral("x")));
}

void TestEngineRuns::transitsWithoutProgram()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    // Without transitsProgram set, nothing is run and a "Shell-Fehler code: " message is shown.
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -b1.1.2000"), 3, m_paths), QString());
    QVERIFY(engine.calls().isEmpty());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QLatin1String("Shell-Fehler code: ")));
}

// Rows show the clipping: lines longer than 200 characters are cut to 200, and more than 20 lines
// are cut to 20, with "… (gekürzt)" on its own line after any cut. A final line feed after twenty
// lines is dropped without the marker, while the short text comes back unchanged.
void TestEngineRuns::clipForMessage_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("shown");
    const QString line200(200, u'a');
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QString::number(i);
    QTest::newRow("short") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n");
    QTest::newRow("line of 200") << line200 << line200;
    QTest::newRow("line of 201") << line200 + u'b' << line200 + QStringLiteral("\n… (gekürzt)");
    QTest::newRow("20 lines and a final line feed") << twenty.join(u'\n') + u'\n' << twenty.join(u'\n');
    QTest::newRow("21 lines") << twenty.join(u'\n') + QStringLiteral("\n21")
                              << twenty.join(u'\n') + QStringLiteral("\n… (gekürzt)");
}

void TestEngineRuns::clipForMessage()
{
    QFETCH(QString, output);
    QFETCH(QString, shown);
    QCOMPARE(EngineRuns::clipForMessage(output), shown);
}

void TestEngineRuns::endlessOutputGivesShortMessage()
{
    MessageSink::Recorder rec;
    ScriptedEngine engine(60000);
    // The helper prints 100,000,000 bytes, far past the engine's 1 MiB output limit.
    engine.env.insert(QStringLiteral("VK_FAKE_PRINT_BYTES"), QStringLiteral("100000000"));
    int eph = 3;
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths), QString());
    QCOMPARE(rec.shown.size(), 1);
    const QStringList lines = rec.shown.first().split(u'\n');
    QVERIFY(lines.first().contains(QLatin1String("mehr als 1 MiB ausgegeben")));
    // The allowed line count is one line for the limit text, up to kShownLines output lines, and
    // the marker line.
    QVERIFY(lines.size() <= 1 + EngineRuns::kShownLines + 1);
    for (const QString& line : lines)
        QVERIFY(line.size() <= EngineRuns::kShownLineLength);
}

// The tests run without a GUI application object; the .moc include is needed because the Q_OBJECT
// classes are declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngineRuns)
#include "tst_engineruns.moc"
