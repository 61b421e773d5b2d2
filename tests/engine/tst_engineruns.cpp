#include "core/MessageSink.h"
#include "engine/EngineRuns.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessEphemerisEngine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs the test program vk_fake_engine in place of "rev20", steered through its
// environment.
class ScriptedEngine : public EphemerisEngine {
public:
    explicit ScriptedEngine(int timeoutMs)
        : m_timeoutMs(timeoutMs)
    {
    }
    QProcessEnvironment env;
    QString program;
    QStringList arguments;
    ProcessResult run(const QString& prog, const QStringList& args) override
    {
        program = prog;
        arguments = args;
        return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, m_timeoutMs, env);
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
    void transitsWarningKeepsChoice();
    void transitsWithoutProgram();

private:
    QString writeReply(const QByteArray& bytes);
    QTemporaryDir m_dir;
    EnginePaths m_paths;
};

void TestEngineRuns::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_paths.pfadRsc = QStringLiteral("/opt/vk/resources");
    m_paths.pfadEphe = m_dir.filePath(QStringLiteral("ephe"));
}

QString TestEngineRuns::writeReply(const QByteArray& bytes)
{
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
    const QString out = EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0 -b01.01.2000"), eph, m_paths);
    QCOMPARE(out, QStringLiteral(" 1.0, 2.0\n"));
    QCOMPARE(eph, 3);
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(engine.calls().size(), 1);
    QCOMPARE(engine.calls().first().program, QStringLiteral("/opt/vk/resources/rev20"));
    QCOMPARE(engine.calls().first().arguments,
        (QStringList {QStringLiteral("-edir") + m_paths.pfadEphe + QStringLiteral("/DE431/"), QStringLiteral("-p0"),
            QStringLiteral("-b01.01.2000")}));
}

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
    QCOMPARE(eph, 0);
    QCOMPARE(rec.shown, QStringList {QString::fromUtf8(stderrText)});
    // Every later run asks for the Moshier method, before and after the arguments.
    EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths);
    QCOMPARE(engine.arguments, (QStringList {"-emos", "-p0", "-emos"}));
}

void TestEngineRuns::exitCodeIsShellError()
{
    MessageSink::Recorder rec;
    ScriptedEngine engine(10000);
    engine.env.insert(QStringLiteral("VK_FAKE_STDERR"), QStringLiteral("illegal option -x\n"));
    engine.env.insert(QStringLiteral("VK_FAKE_EXIT"), QStringLiteral("3"));
    int eph = 3;
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -x"), eph, m_paths), QString());
    QCOMPARE(eph, 3);
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Shell-Fehler code: 3\nillegal option -x\n")});
}

void TestEngineRuns::hungEngineTimesOut()
{
    MessageSink::Recorder rec;
    ScriptedEngine engine(500);
    engine.env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
    int eph = 3;
    QElapsedTimer t;
    t.start();
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, m_paths), QString());
    QVERIFY(t.elapsed() < 10000);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QLatin1String("hat nach 0,5 Sekunden nicht geantwortet")));
}

void TestEngineRuns::missingProgram()
{
    MessageSink::Recorder rec;
    ProcessEphemerisEngine engine(5000);
    EnginePaths paths = m_paths;
    paths.pfadRsc = m_dir.filePath(QStringLiteral("nowhere"));
    int eph = 3;
    QCOMPARE(EngineRuns::CallAndGetSwetestResult1(engine, QStringLiteral(" -p0"), eph, paths), QString());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QLatin1String("Shell-Fehler code: 127\n")));
}

void TestEngineRuns::transitsWarningKeepsChoice()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    engine.enqueueOutput("data\nwarning: something\n", 1);
    EnginePaths paths = m_paths;
    paths.transitsProgram = QStringLiteral("/opt/transits");
    paths.transitsLeadingArguments = QStringList {QStringLiteral("Transits")};
    const QString out
        = EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -test -test -b1.1.2000"), 0, paths);
    QCOMPARE(out, QStringLiteral("data\nwarning: something\n"));
    QCOMPARE(rec.shown, QStringList {out}); // the whole output
    QCOMPARE(engine.calls().first().program, QStringLiteral("/opt/transits"));
    QCOMPARE(
        engine.calls().first().arguments, (QStringList {"Transits", "-emos", "-Test", "-test", "-b1.1.2000", "-emos"}));
}

void TestEngineRuns::transitsWithoutProgram()
{
    MessageSink::Recorder rec;
    FakeEphemerisEngine engine;
    QCOMPARE(EngineRuns::CallAndGetTransitsResult1(engine, QStringLiteral(" -b1.1.2000"), 3, m_paths), QString());
    QVERIFY(engine.calls().isEmpty());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QLatin1String("Shell-Fehler code: ")));
}

QTEST_GUILESS_MAIN(TestEngineRuns)
#include "tst_engineruns.moc"
