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
// wait, the progress window comes after a second, its "Abbruch" ends the
// program and its children at once, and a time-out is told by its own text.
class TestTransitWait : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void timeOutIsTheOnlyMessage();
    void abbruchEndsTheSearchAndItsChildren();

private:
    // Opens the search window, sets a Sun-Moon search and presses "Ok".
    void search();

    TestContext m_t;
    QTemporaryDir m_dir;
    QStringList m_sink;
};

namespace {

// The transits engine as a sleeping fake program.
class SleepingTransits : public EphemerisEngine {
public:
    int limitMs = 60000;
    QString childPidFile;
    QStringList seenOptions;
    ProcessResult run(const QString&, const QStringList& args, const EngineRunOptions& opts = {}) override
    {
        seenOptions << QString::number(opts.timeoutMs);
        QProcessEnvironment env;
        env.insert(QStringLiteral("VK_FAKE_SLEEP_MS"), QStringLiteral("30000"));
        if (!childPidFile.isEmpty())
            env.insert(QStringLiteral("VK_FAKE_CHILD_PID_OUT"), childPidFile);
        return ProcessRunner::run(QStringLiteral(VK_FAKE_ENGINE), args, limitMs, env,
            opts.separateStderr ? ProcessRunner::Channels::Separate : ProcessRunner::Channels::Merged);
    }
};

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

void TestTransitWait::timeOutIsTheOnlyMessage()
{
    SleepingTransits engine;
    engine.limitMs = 1500; // stands in for the 60 s of a search
    ChartServices services;
    services.engine = &engine;
    services.transitsProgram = QStringLiteral("/opt/transits");
    ChartEngine::setServices(services);

    int ticks = 0;
    bool progressSeen = false;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        progressSeen = progressSeen || shownProgressWindow();
    });
    timer.start(50);
    MessageSink::Recorder rec;
    search();
    timer.stop();

    QCOMPARE(engine.seenOptions, QStringList {QStringLiteral("60000")}); // the search's own limit is asked for
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(progressSeen);
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Das Programm ") + QStringLiteral(VK_FAKE_ENGINE)
            + QStringLiteral(" hat nach 1,5 Sekunden nicht geantwortet und wurde beendet.")});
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

    QElapsedTimer clock;
    qint64 pressedAt = -1;
    QTimer presser;
    connect(&presser, &QTimer::timeout, [&] {
        ProgressAnzeige1* p = shownProgressWindow();
        if (!p || pressedAt >= 0)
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
    QVERIFY2(returnedAt - pressedAt < 2000, qPrintable(QString::number(returnedAt - pressedAt)));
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
