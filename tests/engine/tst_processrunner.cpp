/*
 * Runs ProcessRunner::run against the real rev20 program and a fake engine, and checks the
 * ProcessResult it returns: started, exitCode, timedOut, tooMuchOutput, output, errorOutput,
 * errorText and ok(). The fake engine's behaviour is set entirely through VK_FAKE_* environment
 * variables: reply text, stderr text, exit code, sleep time, argument echo, child pid file and
 * byte count. Each test builds such an environment, picks a timeout and a channel mode, and
 * asserts on the result. Every file the fake engine reads or writes lives in the shared temporary
 * directory m_dir, which QTemporaryDir removes when the test object is destroyed.
 */
#include "../support/ChildProcess.h"
#include "engine/ProcessRunner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


class TestProcessRunner : public QObject {
    Q_OBJECT

private slots:
    void realSwetestChart();
    void fakeEngineExitCodes_data();
    void fakeEngineExitCodes();
    void argumentsPassUntouched();
    void hungEngineTimesOut();
    void timeOutKillsTheEnginesChildren();
    void separateChannels();
    void outputLimit_data();
    void outputLimit();
    void missingProgramIsReported();

private:
    QString writeReply(const QString& name, const QByteArray& bytes);
    // Shared by every test of the run, so each test uses its own file name (reply.txt, reply2.txt,
    // args.txt, child.pid) and no test sees another's leftovers.
    QTemporaryDir m_dir;
};

// A reply file for the fake engine (VK_FAKE_REPLY); empty when it cannot be written.
QString TestProcessRunner::writeReply(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // A failed open or a short write gives an empty path, and callers QVERIFY it is non-empty. The
    // test therefore stops here instead of starting the engine with a missing reply.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestProcessRunner::realSwetestChart()
{
    // 01.01.2000 11:00 UT at 13.4 E, 52.5 N, Placidus.
    const QString rev20 = QStringLiteral(VK_RESOURCE_DIR "/rev20");
    // Asks the real engine, with the DE431 files, for the bodies of -p and the Placidus houses of
    // the chart noted above, comma-separated, with no header.
    const QStringList args {QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/"), QStringLiteral("-p0123456789mtABCnoq"),
        QStringLiteral("-b1.1.2000"), QStringLiteral("-ut11:00:00"), QStringLiteral("-house13.4,52.5,P"),
        QStringLiteral("-g,"), QStringLiteral("-head"), QStringLiteral("-fls"), QStringLiteral("-roundsec"),
        QStringLiteral("-eswe")};
    const ProcessResult r = ProcessRunner::run(rev20, args);
    // On failure the message carries both the runner's error text and whatever the engine printed,
    // so the cause shows in the test log.
    QVERIFY2(r.ok(), qPrintable(r.errorText + QString::fromUtf8(r.output)));
    const QList<QByteArray> lines = r.output.split('\n');
    QVERIFY(lines.size() > 31);
    QCOMPARE(lines[0].split(',').first().trimmed(), QByteArray("280.3264424"));
    QCOMPARE(lines[10].split(',').first().trimmed(), QByteArray("125.0428524"));
    QCOMPARE(lines[17].split(',').first().trimmed(), QByteArray("21.5394305"));
    // Stderr is merged into output by default, so any engine warning about the files or the date
    // would show up here.
    QVERIFY(!r.output.contains("warning"));
}

void TestProcessRunner::fakeEngineExitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("ok");
    QTest::newRow("success") << 0 << true;
    QTest::newRow("exit 3") << 3 << false;
    // Any non-zero exit, 3 or 127, must make ok() false even though the program started and
    // answered.
    QTest::newRow("exit 127") << 127 << false;
}

void TestProcessRunner::fakeEngineExitCodes()
{
    QFETCH(int, code);
    QFETCH(bool, ok);
    // A merged run reads no separate channel, so Qt has nothing to warn about.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const QString reply = writeReply(QStringLiteral("reply.txt"), "1.0, 2.0\n");
    QVERIFY(!reply.isEmpty());
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_REPLY"), reply);
    env.insert(QStringLiteral("VK_FAKE_STDERR"), QStringLiteral("warning: test\n"));
    env.insert(QStringLiteral("VK_FAKE_EXIT"), QString::number(code));
    // Empty argument list and a 10 s timeout. The channel mode is left at its default, which the
    // comments above treat as merged.
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 10000, env);
    // Started stays true for a non-zero exit; only a program that cannot be launched clears it
    // (see missingProgramIsReported).
    QVERIFY(r.started);
    QCOMPARE(r.exitCode, code);
    QCOMPARE(r.ok(), ok);
    // Both channels arrive in the one output.
    QVERIFY(r.output.contains("1.0, 2.0"));
    QVERIFY(r.output.contains("warning: test"));
}

void TestProcessRunner::argumentsPassUntouched()
{
    const QString out = m_dir.filePath(QStringLiteral("args.txt"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_ARGS_OUT"), out);
    // Values with commas, blanks, a semicolon, a dollar variable and both quote kinds. If a shell
    // took part, it would split, expand or unquote them.
    const QStringList args {QStringLiteral("-house13.4,52.5,P"), QStringLiteral("a b; rm -rf /"),
        QStringLiteral("$HOME"), QStringLiteral("'\"")};
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, 10000, env);
    QVERIFY(r.ok());
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The fake engine writes each argument on its own line. None of these values holds a newline,
    // so splitting the file back must give exactly the list passed in, element for element.
    QCOMPARE(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), args);
}

void TestProcessRunner::hungEngineTimesOut()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
    QElapsedTimer t;
    t.start();
    // The engine would sleep 30 s, but the deadline is 500 ms.
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 500, env);
    // A generous bound: run must give up near its deadline rather than wait for the engine to
    // finish its 30 s sleep.
    QVERIFY(t.elapsed() < 10000);
    QVERIFY(r.timedOut);
    QVERIFY(!r.ok());
    // The timeout is reported to the user in German, and the test looks for this fragment of that
    // text.
    QVERIFY(r.errorText.contains(QStringLiteral("nicht geantwortet")));
}

void TestProcessRunner::timeOutKillsTheEnginesChildren()
{
    // The engine starts a child that sleeps for a minute, then hangs itself.
    // Its time runs out well after it has started the child, also on a busy
    // machine.
    const QString pidFile = m_dir.filePath(QStringLiteral("child.pid"));
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_CHILD_PID_OUT"), pidFile);
    env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
    // A 5 s deadline, long enough for the engine to write the child's pid before it is stopped.
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 5000, env);
    QVERIFY(r.timedOut);
    const qint64 child = ChildProcess::idFrom(pidFile);
    // A missing or unreadable pid file would give no positive id, and then nothing could be said
    // about the child.
    QVERIFY(child > 0);
    // Polls for up to 5 s because ending the child may take a moment after run returns.
    QTRY_VERIFY_WITH_TIMEOUT(ChildProcess::gone(child), 5000);
}

void TestProcessRunner::separateChannels()
{
    // Any Qt warning during this run fails the test, including one about an unread channel.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const QString reply = writeReply(QStringLiteral("reply2.txt"), "15.03.1969 16:29:51 UT\n");
    QVERIFY(!reply.isEmpty());
    QProcessEnvironment env;
    env.insert(QStringLiteral("VK_FAKE_REPLY"), reply);
    env.insert(QStringLiteral("VK_FAKE_STDERR"), QStringLiteral("Warnung: test\n"));
    const ProcessResult r
        = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 10000, env, ProcessRunner::Channels::Separate);
    QVERIFY(r.ok());
    // Exact byte comparison: neither channel may carry any text from the other.
    QCOMPARE(r.output, QByteArray("15.03.1969 16:29:51 UT\n"));
    QCOMPARE(r.errorOutput, QByteArray("Warnung: test\n"));
}

void TestProcessRunner::outputLimit_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("tooMuch");
    QTest::addColumn<QString>("told");
    const qint64 mib = 1024 * 1024;
    const QString one = QStringLiteral("mehr als 1 MiB ausgegeben");
    // The boundary row: exactly the limit is still accepted.
    QTest::newRow("exactly 1 MiB") << qint64(ProcessRunner::kMaxOutputBytes) << qint64(ProcessRunner::kMaxOutputBytes)
                                   << false << QString();
    QTest::newRow("one byte more") << qint64(ProcessRunner::kMaxOutputBytes)
                                   << qint64(ProcessRunner::kMaxOutputBytes + 1) << true << one;
    // Far above the limit. Run must stop collecting and report, not buffer 100 MB; the 60 s
    // timeout in outputLimit keeps this row from hanging.
    QTest::newRow("100 MB") << qint64(ProcessRunner::kMaxOutputBytes) << qint64(100'000'000) << true << one;
    // A caller's own limit: a run's reply larger than the usual 1 MiB.
    QTest::newRow("9 MB under a 16 MiB limit") << 16 * mib << qint64(9'000'000) << false << QString();
    // With a caller's limit of 2 MiB, the error text names that limit, not the default 1 MiB.
    QTest::newRow("one byte over 2 MiB") << 2 * mib << 2 * mib + 1 << true
                                         << QStringLiteral("mehr als 2 MiB ausgegeben");
}

void TestProcessRunner::outputLimit()
{
    QFETCH(qint64, limit);
    QFETCH(qint64, bytes);
    QFETCH(bool, tooMuch);
    QFETCH(QString, told);
    QProcessEnvironment env;
    // The fake engine prints this many bytes.
    env.insert(QStringLiteral("VK_FAKE_PRINT_BYTES"), QString::number(bytes));
    ProcessLimits limits;
    limits.maxOutputBytes = limit;
    const ProcessResult r
        = ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), {}, 60000, env, ProcessRunner::Channels::Merged, limits);
    QVERIFY(r.started);
    QVERIFY(!r.timedOut);
    QCOMPARE(r.tooMuchOutput, tooMuch);
    QCOMPARE(r.ok(), !tooMuch);
    // Even when the engine prints more, the collected output is capped at the limit.
    QVERIFY(r.output.size() <= limit);
    if (tooMuch)
        QVERIFY2(r.errorText.contains(told), qPrintable(r.errorText));
    else
        QCOMPARE(r.output.size(), bytes);
}

void TestProcessRunner::missingProgramIsReported()
{
    // The file "fehlt" is never created in m_dir, so the program cannot start.
    const ProcessResult r = ProcessRunner::run(m_dir.filePath(QStringLiteral("fehlt")), {}, 2000);
    QVERIFY(!r.started);
    QVERIFY(!r.ok());
    QVERIFY(r.errorText.startsWith(QStringLiteral("Das Programm")));
}

// Uses a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
