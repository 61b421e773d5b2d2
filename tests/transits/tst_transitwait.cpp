#include "../support/ChildProcess.h"
#include "../support/TestContext.h"

#include "app/PreferenceX.h"
#include "app/ui/DesignForm.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/ui/ProgressAnzeige1.h"
#include "engine/ChartEngine.h"
#include "engine/EngineRuns.h"
#include "engine/ProcessRunner.h"
#include "text/TextSink.h"
#include "transits/ui/Transitpunkte1.h"
#include "transits/ui/TransitsUiInstall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>


// A long transit search in the search window, offscreen: the fake engine
// program stands in for the transits program and sleeps, the search's 60 s
// limit is simulated by a short one. The window's event loop runs during the
// wait, the progress window comes after a second, and while it offers
// "Abbruch" no time limit ends the search: "Abbruch" ends the program and its
// children at once. A reply of megabytes gives its list; one over the limit
// is told by the limit.
class TestTransitWait : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longSearchGivesItsList();
    void replyOverTheLimitIsTold();
    void abbruchEndsTheSearchAndItsChildren();

private:
    // Opens the search window, sets a Sun-Moon search and presses "Ok".
    void search();

    TestContext m_t;
    QTemporaryDir m_dir;
    QStringList m_sink;
};

namespace {

// The transits engine as a sleeping fake program: the run's own limits, but
// `limitMs` in place of its time limit.
class SleepingTransits : public EphemerisEngine {
public:
    int limitMs = 60000;
    int sleepMs = 30000;
    QString childPidFile;
    QString replyFile; // printed after the sleep
    qint64 printBytes = 0; // printed before the sleep
    ProcessResult run(const QString&, const QStringList& args, const EngineRunOptions& opts = {}) override
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QString::number(sleepMs));
        if (!childPidFile.isEmpty())
            env.insert(QStringLiteral("VK_FAKE_CHILD_PID_OUT"), childPidFile);
        if (!replyFile.isEmpty())
            env.insert(QStringLiteral("VK_FAKE_REPLY"), replyFile);
        if (printBytes > 0)
            env.insert(QStringLiteral("VK_FAKE_PRINT_BYTES"), QString::number(printBytes));
        ProcessLimits limits;
        if (opts.maxOutputBytes > 0)
            limits.maxOutputBytes = opts.maxOutputBytes;
        limits.userEndsRun = opts.userEndsRun;
        return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, limitMs, env,
            opts.separateStderr ? ProcessRunner::Channels::Separate : ProcessRunner::Channels::Merged, limits);
    }
};

// The transits program's reply to a new-moon search with `rows` new moons
// (69 bytes a row, as the program writes them).
QByteArray newMoonReply(int rows)
{
    QByteArray reply = "-loc -p0 -P1 -b1.1.-5000 -ut0 -B1.1.5000 -lon0 -fndtp -edir/x/DE431/ \n"
                       "\n"
                       "Starting date:     01.01.-5000, 00:00:00 UT\n"
                       "End date:          01.01.5000, 00:00:00 UT\n"
                       "Transiting planet: Sun\n"
                       "Reference point:   0\u00b0 after longitudinal position of Moon\n"
                       "\n";
    reply.reserve(reply.size() + qsizetype(rows) * 72);
    for (int i = 0; i < rows; ++i)
        reply += "Sun   - Moon   29.01.2025, 12:35:59 UT    309,85684763  309,85684763\n";
    return reply;
}

ProgressAnzeige1* shownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ProgressAnzeige1*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

}

void TestTransitWait::init()
{
    m_t.reset();
    applyStartupValues(m1(), QDate(2025, 1, 1));
    TransitsUi::install(m_t.context());
    ProgressAnzeige1::installAsProgressDisplay();
    m_sink.clear();
    TextSink::setAppender([this](const QString& text) { m_sink << text; });
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2025");
    // The store the progress window keeps its place in is read now, so its
    // word about a missing file is not taken for one of the search.
    PreferenceX::Prefs();
}

void TestTransitWait::cleanup()
{
    TestContext::closeWindows();
    TextSink::setAppender({});
    ChartEngine::setServices(ChartServices());
    LongWork::setDisplayFactory({});
}

void TestTransitWait::search()
{
    auto* w = qobject_cast<Transitpunkte1*>(m_t.windows().open(WindowSlot::Transitpunkte1));
    QVERIFY(w);
    const DesignForm* form = DesignForm::of(w);
    form->get<QRadioButton>(u"BtnTrAuswahl3")->click();
    form->get<QLineEdit>(u"TrvonDatum")->setText(QStringLiteral("01.01.-5000"));
    form->get<QLineEdit>(u"TrbisDatum")->setText(QStringLiteral("01.01.5000"));
    form->get<QPushButton>(u"BtnOk")->click();
}

// A search that takes longer than the run's time limit and answers with
// megabytes (far over the 1 MiB of an ephemeris run) gives its whole list:
// the progress window was there to end it, so no time limit did.
void TestTransitWait::longSearchGivesItsList()
{
    constexpr int kRows = 70000; // about 4.8 MB
    QFile reply(m_dir.filePath(QStringLiteral("moons.txt")));
    QVERIFY(reply.open(QIODevice::WriteOnly));
    QVERIFY(reply.write(newMoonReply(kRows)) > 4 * 1024 * 1024);
    reply.close();
    SleepingTransits engine;
    engine.limitMs = 1000; // stands in for the 60 s of a search
    engine.sleepMs = 2500;
    engine.replyFile = reply.fileName();
    ChartServices services;
    services.engine = &engine;
    services.transitsProgram = QStringLiteral("/opt/transits");
    ChartEngine::setServices(services);

    bool progressSeen = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { progressSeen = progressSeen || shownProgressWindow(); });
    timer.start(50);
    MessageSink::Recorder rec;
    search();
    timer.stop();

    QVERIFY(progressSeen);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    QCOMPARE(m_sink.size(), 1);
    QCOMPARE(m_sink.first().count(QStringLiteral("Sun - Moon  am   29.01.2025, 12:35:59 UT")), kRows);
    QVERIFY(m_sink.first().startsWith(QStringLiteral("verwendete Ephemeride: ")));
    QTRY_VERIFY(!shownProgressWindow());
}

// A reply larger than the limit is told in German by the limit, with the
// advice to shorten the span, never by the program's path; no list.
void TestTransitWait::replyOverTheLimitIsTold()
{
    SleepingTransits engine;
    engine.sleepMs = 0;
    engine.printBytes = EngineRuns::kTransitsMaxOutputBytes + 1;
    ChartServices services;
    services.engine = &engine;
    services.transitsProgram = QStringLiteral("/opt/transits");
    ChartEngine::setServices(services);

    MessageSink::Recorder rec;
    search();

    QCOMPARE(rec.shown, QStringList {EngineRuns::transitsTooLongText()});
    QVERIFY(rec.shown.first().contains(QStringLiteral("64 MiB")));
    QVERIFY(rec.shown.first().contains(QStringLiteral("kürzeren Zeitraum")));
    QVERIFY(!rec.shown.first().contains(u'/'));
    QVERIFY(m_sink.isEmpty());
    QTRY_VERIFY(!shownProgressWindow());
}

void TestTransitWait::abbruchEndsTheSearchAndItsChildren()
{
    SleepingTransits engine;
    engine.childPidFile = m_dir.filePath(QStringLiteral("child.pid"));
    ChartServices services;
    services.engine = &engine;
    services.transitsProgram = QStringLiteral("/opt/transits");
    ChartEngine::setServices(services);

    // "Abbruch" pressed once the progress window shows and the engine has
    // started its child.
    QElapsedTimer clock;
    qint64 pressedAt = -1;
    QTimer presser;
    connect(&presser, &QTimer::timeout, [&] {
        ProgressAnzeige1* p = shownProgressWindow();
        if (!p || pressedAt >= 0 || ChildProcess::idFrom(engine.childPidFile) <= 0)
            return;
        auto* abbruch = DesignForm::of(p)->get<QPushButton>(u"PushButton1");
        QCOMPARE(abbruch->text(), QStringLiteral("Abbruch"));
        pressedAt = clock.elapsed();
        QTest::mouseClick(abbruch, Qt::LeftButton);
    });
    presser.start(50);
    MessageSink::Recorder rec;
    clock.start();
    search();
    const qint64 returnedAt = clock.elapsed();
    presser.stop();

    QVERIFY(pressedAt >= LongWork::kShowAfterMs - 50);
    // The engine sleeps for half a minute: the search ended long before, at the press.
    QVERIFY2(returnedAt - pressedAt < 10000, qPrintable(QString::number(returnedAt - pressedAt)));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    QVERIFY(m_sink.isEmpty());
    const qint64 child = ChildProcess::idFrom(engine.childPidFile);
    QVERIFY(child > 0);
    QTRY_VERIFY_WITH_TIMEOUT(ChildProcess::gone(child), 2000);
    QTRY_VERIFY(!shownProgressWindow());
    QVERIFY(m_t.windows().find(WindowSlot::Transitpunkte1)); // the search window stays
}

QTEST_MAIN(TestTransitWait)
#include "tst_transitwait.moc"
