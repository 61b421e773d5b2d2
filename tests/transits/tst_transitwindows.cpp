/*
 * Drives the transit overlay dialog (TransiteDlg) and the transit search window (Transitpunkte1)
 * offscreen, clicking and filling their design-form controls by object name. The engine is either
 * the real one from the resource folder, set up by useRealEngines, or m_fake, which records each
 * call's arguments and replays queued output. All tests share the chart state m1(): init resets it
 * and makes Wien, with the zone Europe/Vienna, the AC-clock home. cleanup closes the windows and
 * drops the services. ChartSnapshot shows that an overlay leaves the radix entry, planets, houses
 * and house widths untouched. Many tests check the UT date and time words handed to the engine.
 */
#include "../chart/render/tst_pagefixture.h"
#include "../support/TestContext.h"

#include "app/ui/DesignForm.h"
#include "chart/render/ChartPage.h"
#include "chart/render/RecordingGraphics.h"
#include "chart/render/WheelView.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "db/SqlConnection.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "search/StoredChartLoader.h"
#include "text/TextSink.h"
#include "transits/ui/TransiteDlg.h"
#include "transits/ui/Transitpunkte1.h"
#include "transits/ui/TransitsUiInstall.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <cmath>

// The overlay dialog and the search window offscreen, with the real engines
// of the resource folder or a fake one.
class TestTransitWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void overlayNow();
    void overlayMomentIsUniversalTime();
    void overlayDateOnJulianChart();
    void overlayDateOnTheHomeClocks_data();
    void overlayDateOnTheHomeClocks();
    void overlayNowOnTheHomeClocks_data();
    void overlayNowOnTheHomeClocks();
    void clockUnderOverlayKeepsUniversalDate_data();
    void clockUnderOverlayKeepsUniversalDate();
    void failedOverlayShowsNone();
    void cancelAndCloseBox_data();
    void cancelAndCloseBox();
    void storedChartOverlay_data();
    void storedChartOverlay();
    void searchAppendsList();
    void searchRefusedRunsNothing();
    void degreeOfTheTrueNodeIsTheCharts();

private:
    void useRealEngines();
    void setRadix(const QString& date);
    TransiteDlg* openDialog();
    // "Aktuell" at the moment `nowUtc`, with the real engines over a radix of
    // 1980: the overlay comes without a message.
    void overlayAt(const QDateTime& nowUtc);
    // The shared "Flg_Trans" action that the dialog checks and unchecks.
    QAction* trans() { return m_t.context().action(QStringLiteral("Flg_Trans")); }

    TestContext m_t;
    FakeEphemerisEngine m_fake;
    QStringList m_sink;
};

namespace {

// Copies of the radix entry, the 12 planet positions, the 18 house values and the 15 widths;
// equality compares all four arrays.
struct ChartSnapshot {
    EingRecord eing;
    std::array<double, 12> pl;
    std::array<double, 18> hs;
    std::array<double, 15> widths;
    static ChartSnapshot take()
    {
        const ChartState& s = m1();
        return {s.entry.Eing, s.chart.pl, s.chart.Hs, s.chart.hswidth};
    }
    bool operator==(const ChartSnapshot& o) const
    {
        return eing == o.eing && pl == o.pl && hs == o.hs && widths == o.widths;
    }
};

// A control of a window's design form by its object name.
template <class T> T* ctl(const QWidget* window, QStringView name)
{
    // Yields nullptr for a window without a design form.
    const DesignForm* form = DesignForm::of(window);
    return form ? form->get<T>(name) : nullptr;
}

QDateTime utc(int d, int m, int y, int h, int min, int s)
{
    // Moments are built in UTC, so the clock lambdas give the same instant whatever the machine's
    // zone.
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

// The lines the chart page draws now in the overlay's colour: the ticks and
// pointers of the overlay's ring.
qsizetype overlayLines()
{
    // A fresh page over m1() is drawn into a recorder, and only lines in exactly ColorTransPls are
    // counted; 0 means no overlay ring is drawn.
    WheelView view;
    FixedGroupFate groupFate;
    ChartPage page(m1(), view, &groupFate);
    RecordingGraphics g;
    page.DrawAll(g, 1);
    const QColor overlay = QColor(QRgb(m1().colors.ColorTransPls));
    const QList<DrawOp> lines = g.lines();
    return std::count_if(lines.begin(), lines.end(), [&](const DrawOp& op) { return op.color == overlay; });
}

}

void TestTransitWindows::init()
{
    m_t.reset();
    applyStartupValues(m1(), QDate(2025, 1, 1));
    ChartState& s = m1();
    // Entries 1 to 6 are the home's name, latitude, longitude, country, zone text and time-zone
    // name.
    s.tables.Acuhr[1] = QStringLiteral("Wien");
    s.tables.Acuhr[2] = QStringLiteral("48.12.00 N");
    s.tables.Acuhr[3] = QStringLiteral("016.22.00 O");
    s.tables.Acuhr[4] = QStringLiteral("AT");
    s.tables.Acuhr[5] = QStringLiteral("MEZ -1");
    s.tables.Acuhr[6] = QStringLiteral("Europe/Vienna");
    TransitsUi::install(m_t.context());
    m_sink.clear();
    // Collects the text that searches append, so their lists can be compared.
    TextSink::setAppender([this](const QString& text) { m_sink << text; });
}

void TestTransitWindows::cleanup()
{
    TestContext::closeWindows();
    TextSink::setAppender({});
    // Later tests start without an engine set here.
    ChartEngine::setServices(ChartServices());
}

void TestTransitWindows::useRealEngines()
{
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    // Index 3 selects the DE431 files under PfadEphe.
    s.tables.ephIndex = 3;
    ChartServices services;
    services.transitsProgram = QStringLiteral(VK_TRANSITS_PROGRAM);
    ChartEngine::setServices(services);
}

void TestTransitWindows::setRadix(const QString& date)
{
    EingRecord& e = m1().entry.Eing;
    e[EingField::Art] = QStringLiteral("19");
    e[EingField::VorName] = QStringLiteral("Test");
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = QStringLiteral("12:00:00");
    e[EingField::OrtName] = QStringLiteral("Wien");
    e[EingField::OrtBreite] = QStringLiteral("48.12.00 N");
    e[EingField::OrtLaenge] = QStringLiteral("016.22.00 O");
    e[EingField::Land] = QStringLiteral("AT");
    e[EingField::ZZ] = QStringLiteral("MEZ -1");
    e[EingField::SZ] = QStringLiteral("0");
    // Computes the radix so the overlay has a chart to sit on.
    QVERIFY(Module1::ShellAntwort(true));
}

TransiteDlg* TestTransitWindows::openDialog()
{
    // The dialog is opened the way the chart window opens it, with the action already checked.
    trans()->setChecked(true); // as the chart window's "Trans" does
    return qobject_cast<TransiteDlg*>(m_t.windows().open(WindowSlot::TransiteDlg));
}

void TestTransitWindows::overlayAt(const QDateTime& nowUtc)
{
    // The context clock supplies the moment that "Aktuell" uses.
    m_t.context().clock.now = [nowUtc] { return nowUtc; };
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    MessageSink::Recorder rec;
    ctl<QPushButton>(dlg, u"BtnAktuell")->click();
    // Any shown message means the overlay failed.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
}

void TestTransitWindows::overlayNow()
{
    useRealEngines();
    setRadix(QStringLiteral("01.01.1980"));
    const ChartSnapshot before = ChartSnapshot::take();
    // 13:35:59 at the AC-clock place in "MEZ -1": the new moon of that day.
    overlayAt(utc(29, 1, 2025, 12, 35, 59));
    // A QVERIFY inside overlayAt only leaves the helper, so the test checks for failure before
    // reading state.
    if (QTest::currentTestFailed())
        return;
    const ChartState& s = m1();
    QVERIFY(s.mode.Flg_Trans);
    QVERIFY(s.mode.flg_ShowActTr);
    // flg_TrNeu is cleared once an overlay is shown; cancelling sets it.
    QVERIFY(!s.mode.flg_TrNeu);
    QVERIFY(trans()->isChecked());
    // At that new moon the Sun (trpl[0]) and the Moon (trpl[1]) lie at almost the same longitude,
    // near 309.857.
    QVERIFY2(std::fabs(s.chart.trpl[0] - 309.8568465) < 1e-4, qPrintable(QString::number(s.chart.trpl[0], 'f', 7)));
    QVERIFY2(std::fabs(s.chart.trpl[1] - 309.8568317) < 1e-4, qPrintable(QString::number(s.chart.trpl[1], 'f', 7)));
    QCOMPARE(s.entry.TrEing[EingField::Subtitle2], QStringLiteral("Transite: 29.01.2025"));
    QCOMPARE(s.entry.TrEing[EingField::GebDatum], QStringLiteral("29.01.2025"));
    QCOMPARE(s.entry.TrEing[EingField::GebZeit], QStringLiteral("13:35:59"));
    // The overlay writes only to the Tr* fields.
    QVERIFY(ChartSnapshot::take() == before);
    // A successful "Aktuell" closes the dialog.
    QVERIFY(!m_t.windows().find(WindowSlot::TransiteDlg));
}

void TestTransitWindows::overlayMomentIsUniversalTime()
{
    m_t.useEngine(&m_fake, nullptr);
    // An empty reply is enough, since only the call's words are checked.
    m_fake.enqueueOutput(QByteArray());
    m_fake.clearCalls();
    // Local 30.01.2025 00:30:00 in "MEZ -1" is 29.01.2025 23:30:00 UT.
    m_t.context().clock.now = [] { return utc(29, 1, 2025, 23, 30, 0); };
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    MessageSink::Recorder rec;
    ctl<QPushButton>(dlg, u"BtnAktuell")->click();
    // A single engine call, whose words must carry the UT date 29.01 and not the local 30.01.
    QCOMPARE(m_fake.calls().size(), 1);
    const QString words = m_fake.calls().first().arguments.join(u' ');
    QVERIFY2(words.contains(QLatin1String("-b29.01.2025 -ut23:30:00")), qPrintable(words));
}

void TestTransitWindows::overlayDateOnJulianChart()
{
    useRealEngines();
    setRadix(QStringLiteral("01.01.1500 jul"));
    // The radix is Julian; the overlay date typed below is taken as Gregorian.
    QVERIFY(m1().entry.Flg_Jul);
    const ChartSnapshot before = ChartSnapshot::take();
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    MessageSink::Recorder rec;
    ctl<QLineEdit>(dlg, u"TrDatum")->setText(QStringLiteral("15.06.2021"));
    QVERIFY(ctl<QPushButton>(dlg, u"BtnDatum")->isEnabled());
    // As the default button, Enter in the date field triggers it.
    QVERIFY(ctl<QPushButton>(dlg, u"BtnDatum")->isDefault());
    // The field may be deleted when the dialog closes after the click, so it is read only while it
    // still exists.
    QPointer<QLineEdit> field = ctl<QLineEdit>(dlg, u"TrDatum");
    ctl<QPushButton>(dlg, u"BtnDatum")->click();
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    const ChartState& s = m1();
    QVERIFY(s.mode.Flg_Trans);
    QCOMPARE(s.entry.TrEing[EingField::GebDatum], QStringLiteral("15.06.2021"));
    QCOMPARE(s.entry.TrEing[EingField::Subtitle2], QStringLiteral("Transite: 15.06.2021"));
    if (field)
        QCOMPARE(field->text(), QStringLiteral("15.06.2021"));
    // Mid-June: the Sun near 84 degrees in the Gregorian calendar.
    QVERIFY2(std::fabs(s.chart.trpl[0] - 84.2) < 1.0, qPrintable(QString::number(s.chart.trpl[0])));
    QVERIFY(s.entry.Flg_Jul);
    QVERIFY(ChartSnapshot::take() == before);
}

// The home place (Wien) keeps the clocks of Europe/Vienna: UT + 1 in winter,
// UT + 2 from the last Sunday of March to the last of October (tzdata). Its
// stored zone text is the one of the day it was chosen; the start-up values
// hold the summer's.
void TestTransitWindows::overlayDateOnTheHomeClocks_data()
{
    QTest::addColumn<QString>("storedZone");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("moment"); // the engine's UT date and time; empty: refused
    // December keeps UT + 1, so 12:00 local is 11:00 UT whatever the stored text says.
    QTest::newRow("winter date, summer text") << "CEST -2" << "14.12.2026" << "12:00:00" << "-b14.12.2026 -ut11:00:00";
    // July keeps UT + 2, so 12:00 local is 10:00 UT.
    QTest::newRow("summer date, winter text") << "MEZ -1" << "15.07.2026" << "12:00:00" << "-b15.07.2026 -ut10:00:00";
    // 00:30 local on 01.01.2027 at UT + 1 is 23:30 UT on the previous day.
    QTest::newRow("new year's night") << "CEST -2" << "01.01.2027" << "00:30:00" << "-b31.12.2026 -ut23:30:00";
    // 25.10.2026 is the last Sunday of October; 01:30 is still summer time, UT + 2, hence 23:30 UT
    // on the 24th.
    QTest::newRow("last hour of summer time") << "MEZ -1" << "25.10.2026" << "01:30:00" << "-b24.10.2026 -ut23:30:00";
    // 29.03.2026 is the last Sunday of March, when clocks jump from 02:00 to 03:00, so 02:30 does
    // not exist and is refused.
    QTest::newRow("hour the clocks skipped") << "MEZ -1" << "29.03.2026" << "02:30:00" << "";
}

void TestTransitWindows::overlayDateOnTheHomeClocks()
{
    QFETCH(QString, storedZone);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, moment);
    m_t.useEngine(&m_fake, nullptr);
    // Output is queued only when a run is expected.
    if (!moment.isEmpty())
        m_fake.enqueueOutput(QByteArray());
    m_fake.clearCalls();
    // The stored zone text of each row, which the zone name overrides.
    m1().tables.Acuhr[5] = storedZone;
    const ChartSnapshot before = ChartSnapshot::take();
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    MessageSink::Recorder rec;
    ctl<QLineEdit>(dlg, u"TrDatum")->setText(date);
    ctl<QLineEdit>(dlg, u"GebZeit")->setText(time);
    ctl<QPushButton>(dlg, u"BtnDatum")->click();
    // Neither refusal nor run touches the radix.
    QVERIFY(ChartSnapshot::take() == before);
    if (moment.isEmpty()) {
        // Refused: no run, one message naming the zone, and the overlay stays off.
        QCOMPARE(m_fake.calls().size(), 0);
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY2(rec.shown.first().contains(QLatin1String("gibt es in der Zeitzone Europe/Vienna nicht")),
            qPrintable(rec.shown.first()));
        QVERIFY(!m1().mode.Flg_Trans);
        return;
    }
    QCOMPARE(m_fake.calls().size(), 1);
    const QString words = m_fake.calls().first().arguments.join(u' ');
    QVERIFY2(words.contains(moment), qPrintable(words));
}

// "Aktuell": the overlay's record shows the moment on the home place's clocks.
void TestTransitWindows::overlayNowOnTheHomeClocks_data()
{
    QTest::addColumn<QString>("storedZone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // 10:00 UT in July is 12:00 at UT + 2, despite the winter text.
    QTest::newRow("summer, winter text") << "MEZ -1" << utc(15, 7, 2025, 10, 0, 0) << "15.07.2025" << "12:00:00";
    // 23:30 UT on 31.12.2025 is 00:30 on 01.01.2026 at UT + 1, despite the summer text.
    QTest::newRow("winter night, summer text") << "CEST -2" << utc(31, 12, 2025, 23, 30, 0) << "01.01.2026"
                                               << "00:30:00";
}

void TestTransitWindows::overlayNowOnTheHomeClocks()
{
    QFETCH(QString, storedZone);
    QFETCH(QDateTime, now);
    useRealEngines();
    setRadix(QStringLiteral("01.01.1980"));
    m1().tables.Acuhr[5] = storedZone;
    overlayAt(now);
    if (QTest::currentTestFailed())
        return;
    const ChartState& s = m1();
    QVERIFY(s.mode.Flg_Trans);
    // QTEST compares against the row's column of that name.
    QTEST(s.entry.TrEing[EingField::GebDatum], "date");
    QTEST(s.entry.TrEing[EingField::GebZeit], "time");
}

// The AC clock at its home place, then "Aktuell" at the same moment: every
// tick after it asks the engine for the universal date and time of the tick,
// as without the overlay. By hand (tzdata, December 2026): Buenos Aires keeps
// UT - 3 all year, Berlin UT + 1 in winter, Sydney UT + 11 in its summer. Near
// midnight UT the local date differs from the universal one: Buenos Aires
// after it, Berlin and Sydney before it.
void TestTransitWindows::clockUnderOverlayKeepsUniversalDate_data()
{
    QTest::addColumn<QStringList>("home");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("moment"); // the engine's UT date and time
    // The zone text at index 5 is empty, so only the zone name at index 6 can give the offset.
    const QStringList buenosAires {
        "", "Buenos Aires", "34.36.00 S", "058.27.00 W", "AR", "", "America/Argentina/Buenos_Aires"};
    const QStringList berlin {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    const QStringList sydney {"", "Sydney", "33.52.00 S", "151.13.00 O", "AU", "", "Australia/Sydney"};
    // Local 14.12.2026 20:50:00.
    QTest::newRow("Buenos Aires, before midnight UT")
        << buenosAires << utc(14, 12, 2026, 23, 50, 0) << "-b14.12.2026 -ut23:50:00";
    // Local 14.12.2026 21:10:25.
    QTest::newRow("Buenos Aires, after midnight UT")
        << buenosAires << utc(15, 12, 2026, 0, 10, 25) << "-b15.12.2026 -ut00:10:25";
    // Local 15.12.2026 00:30:00.
    QTest::newRow("Berlin, before midnight UT") << berlin << utc(14, 12, 2026, 23, 30, 0) << "-b14.12.2026 -ut23:30:00";
    // Local 15.12.2026 01:10:00.
    QTest::newRow("Berlin, after midnight UT") << berlin << utc(15, 12, 2026, 0, 10, 0) << "-b15.12.2026 -ut00:10:00";
    // Local 15.12.2026 00:30:00 and 10:50:00.
    QTest::newRow("Sydney, 13:30 UT") << sydney << utc(14, 12, 2026, 13, 30, 0) << "-b14.12.2026 -ut13:30:00";
    QTest::newRow("Sydney, before midnight UT") << sydney << utc(14, 12, 2026, 23, 50, 0) << "-b14.12.2026 -ut23:50:00";
    // Local 15.12.2026 11:10:00.
    QTest::newRow("Sydney, after midnight UT") << sydney << utc(15, 12, 2026, 0, 10, 0) << "-b15.12.2026 -ut00:10:00";
}

void TestTransitWindows::clockUnderOverlayKeepsUniversalDate()
{
    QFETCH(QStringList, home);
    QFETCH(QDateTime, now);
    QFETCH(QString, moment);
    m_t.useEngine(&m_fake, nullptr);
    // A stored chart reply for the engine runs of the clock and the overlay.
    QVERIFY(m_fake.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")));
    // The whole table is replaced by the row's home.
    m1().tables.Acuhr = home;
    m_t.context().clock.now = [now] { return now; };
    MessageSink::Recorder rec;
    AcClock clock;
    // The AC clock gets the same moment as the context clock, so its tick and "Aktuell" agree.
    clock.setClock([now] { return now; });
    clock.RunACUhr();
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    ctl<QPushButton>(dlg, u"BtnAktuell")->click();
    QVERIFY(m1().mode.transitsShown());
    // Only the tick's run is counted.
    m_fake.clearCalls();
    clock.RunACUhr(); // a tick
    clock.StopAcUhr();
    QCOMPARE(m_fake.calls().size(), 1);
    const QString words = m_fake.calls().first().arguments.join(u' ');
    QVERIFY2(words.contains(moment), qPrintable(words));
    // The data sheet's Julian day is the tick's moment (JD 2440587.5 is 1.1.1970 0h UT).
    const double jd = 2440587.5 + double(now.toMSecsSinceEpoch()) / 86400000.0;
    const double shown = QString(m1().entry.Eing[EingField::JulDatum]).replace(u',', u'.').toDouble();
    // 1e-5 days is under one second.
    QVERIFY2(std::fabs(shown - jd) < 1e-5, qPrintable(m1().entry.Eing[EingField::JulDatum]));
}

void TestTransitWindows::failedOverlayShowsNone()
{
    m_t.useEngine(&m_fake, nullptr);
    // A failing run: output "boom" with exit code 1.
    m_fake.enqueueOutput(QByteArray("boom\n"), 1);
    const ChartSnapshot before = ChartSnapshot::take();
    m_t.context().clock.now = [] { return utc(29, 1, 2025, 12, 0, 0); };
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    MessageSink::Recorder rec;
    ctl<QPushButton>(dlg, u"BtnAktuell")->click();
    // The failure is shown and every overlay flag and the action are reset, with the chart
    // unchanged.
    QVERIFY(!rec.shown.isEmpty());
    const ChartState& s = m1();
    QVERIFY(!s.mode.Flg_Trans);
    QVERIFY(!s.mode.flg_ShowActTr);
    QVERIFY(!trans()->isChecked());
    QVERIFY(ChartSnapshot::take() == before);
}

void TestTransitWindows::cancelAndCloseBox_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Abbruch") << false;
    QTest::newRow("close box") << true;
}

void TestTransitWindows::cancelAndCloseBox()
{
    QFETCH(bool, closeBox);
    // Slot 29 belongs to the find window alone.
    QWidget finder;
    // A placeholder in the find window's slot shows that closing the dialog clears only its own
    // slot.
    m1().windows.Fenster[WindowSlot::TextFindenFenster] = &finder;
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    QCOMPARE(m1().windows.Fenster[WindowSlot::TransiteDlg].data(), dlg);
    if (closeBox)
        dlg->close();
    else
        ctl<QPushButton>(dlg, u"BtnCancel")->click();
    // Runs the pending deleteLater calls so the slot table reflects the closed dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::TransiteDlg));
    QCOMPARE(m1().windows.Fenster[WindowSlot::TextFindenFenster].data(), &finder);
    QVERIFY(!m1().mode.Flg_Trans);
    // Cancelling sets flg_TrNeu while turning the overlay off.
    QVERIFY(m1().mode.flg_TrNeu);
    QVERIFY(!trans()->isChecked());
    // `finder` is a local, so its slot is emptied before it is destroyed.
    m1().windows.Fenster[WindowSlot::TextFindenFenster] = nullptr;
}

void TestTransitWindows::storedChartOverlay_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a row loaded") << true;
    QTest::newRow("list closed without a row") << false;
}

void TestTransitWindows::storedChartOverlay()
{
    QFETCH(bool, loaded);
    // A chart whose state still holds the bodies of an earlier overlay.
    fillFixtureChart(m1());
    // A stand-in for the horoscope list.
    m_t.windows().registerWindow(WindowSlot::SucheHoroskop,
        [] { return new AppWindow(WindowSlot::SucheHoroskop, QStringLiteral("SucheHoroskop")); });
    TransiteDlg* dlg = openDialog();
    QVERIFY(dlg);
    // Opens the list: the overlay is switched on but not as "Aktuell", and the action is checked.
    ctl<QPushButton>(dlg, u"BtnHoroskop")->click();
    AppWindow* list = m_t.windows().find(WindowSlot::SucheHoroskop);
    QVERIFY(list);
    QVERIFY(m1().mode.Flg_Trans);
    QVERIFY(!m1().mode.flg_ShowActTr);
    QVERIFY(trans()->isChecked());
    // Until a row is loaded the page shows no overlay, not the earlier one.
    QCOMPARE(overlayLines(), 0);
    if (loaded) {
        // What the list does with the chosen row.
        QStringList cells(HoroskopCodec::Column::Count);
        // Fills the columns from So to Mk with 20, 49, 78 and so on, 29 apart.
        for (int i = 0; i <= HoroskopCodec::Column::Mk - HoroskopCodec::Column::So; ++i)
            cells[HoroskopCodec::Column::So + i] = QString::number(20 + 29 * i);
        // An unopened connection is enough; loading these cells still picks the transit mode.
        SqlConnection noDatabase;
        FixedGroupFate groupFate;
        QCOMPARE(StoredChartLoader::load(cells, noDatabase, groupFate), StoredChartLoader::Mode::Transit);
        // The signal the list sends after loading a row.
        emit chartEvents().storedChartLoaded();
    }
    list->close();
    // Closing the list without a loaded row turns the overlay off again; flg_TrNeu is set either
    // way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().mode.Flg_Trans, loaded);
    QCOMPARE(trans()->isChecked(), loaded);
    QVERIFY(m1().mode.flg_TrNeu);
    QCOMPARE(overlayLines() > 0, loaded);
}

void TestTransitWindows::searchAppendsList()
{
    useRealEngines();
    // The search window takes this radix date as its start date.
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2025");
    auto* w = qobject_cast<Transitpunkte1*>(m_t.windows().open(WindowSlot::Transitpunkte1));
    QVERIFY(w);
    MessageSink::Recorder rec;
    QVERIFY(ctl<QPushButton>(w, u"BtnOk")->isEnabled());
    QCOMPARE(ctl<QLineEdit>(w, u"TrvonDatum")->text(), QStringLiteral("01.01.2025"));
    // This choice disables the first planet box and sets the second to "Mo", making the search Sun
    // to Moon.
    ctl<QRadioButton>(w, u"BtnTrAuswahl3")->click();
    QVERIFY(!ctl<QComboBox>(w, u"TrPlaneten")->isEnabled());
    QCOMPARE(ctl<QComboBox>(w, u"TrPlaneten1")->currentText(), QStringLiteral("Mo"));
    ctl<QLineEdit>(w, u"TrbisDatum")->setText(QStringLiteral("01.02.2025"));
    ctl<QPushButton>(w, u"BtnOk")->click();
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    QCOMPARE(m_sink.size(), 1);
    // One appended text: the ephemeris line, the search header, and the single new moon of the
    // span.
    QCOMPARE(m_sink.first(),
        QStringLiteral("verwendete Ephemeride: DE431\n"
                       "Konstellation von :    Sun zu Mond:  ± Winkel 0º\n"
                       "            ab Datum :   01.01.2025, 00:00:00 UT\n"
                       "           bis Datum :    01.02.2025, 00:00:00 UT\n"
                       "\n"
                       "Sun - Moon  am   29.01.2025, 12:35:59 UT  auf  09º51'24.7\" Was \n"
                       "\n"));
    QVERIFY(m_t.windows().find(WindowSlot::Transitpunkte1)); // stays open
}

void TestTransitWindows::searchRefusedRunsNothing()
{
    m_t.useEngine(&m_fake, nullptr);
    m_fake.clearCalls();
    auto* w = qobject_cast<Transitpunkte1*>(m_t.windows().open(WindowSlot::Transitpunkte1));
    QVERIFY(w);
    MessageSink::Recorder rec;
    ctl<QRadioButton>(w, u"BtnTrAuswahl1")->click();
    // "$(id)" in the degree field fails the window's check: the error label shows, trcmd stays
    // empty, and no engine run happens.
    ctl<QLineEdit>(w, u"TrGrad")->setText(QStringLiteral("12$(id)"));
    ctl<QLineEdit>(w, u"TrvonDatum")->setText(QStringLiteral("1.1.2025"));
    ctl<QPushButton>(w, u"BtnOk")->click();
    QCOMPARE(ctl<QLabel>(w, u"err")->text(), QStringLiteral("Falsche Eingabe!"));
    QVERIFY(w->trcmd.isEmpty());
    QVERIFY(m_fake.calls().isEmpty());
    QVERIFY(m_sink.isEmpty());
}

void TestTransitWindows::degreeOfTheTrueNodeIsTheCharts()
{
    // The chart's true node, even after another engine run (the ephemeris
    // window's) has replaced the last reply.
    m1().chart.pl[10] = 125.0428524;
    m1().chart.trueNode = 123.9562935;
    m1().chart.lilith = 252.9275018;
    m1().chart.HTTPantwort = QStringLiteral("1.0,0.1\n2.0,0.1\n3.0,0.1\n4.0,0.1\n5.0,0.1\n6.0,0.1\n7.0,0.1\n"
                                            "8.0,0.1\n9.0,0.1\n10.0,0.1\n11.0,0.1\n12.0,0.1\n");
    auto* w = qobject_cast<Transitpunkte1*>(m_t.windows().open(WindowSlot::Transitpunkte1));
    QVERIFY(w);
    ctl<QRadioButton>(w, u"BtnTrAuswahl1")->click();
    // Index 12 shows trueNode to five decimals: 123.9562935 becomes 123.95629.
    ctl<QComboBox>(w, u"TrPlaneten1")->setCurrentIndex(12);
    QCOMPARE(ctl<QLineEdit>(w, u"TrGrad")->text(), QStringLiteral("123.95629"));
    // Index 13 shows lilith: 252.9275018 becomes 252.92750.
    ctl<QComboBox>(w, u"TrPlaneten1")->setCurrentIndex(13);
    QCOMPARE(ctl<QLineEdit>(w, u"TrGrad")->text(), QStringLiteral("252.92750"));
    // Index 11 shows pl[10]: 125.0428524 becomes 125.04285.
    ctl<QComboBox>(w, u"TrPlaneten1")->setCurrentIndex(11);
    QCOMPARE(ctl<QLineEdit>(w, u"TrGrad")->text(), QStringLiteral("125.04285"));
}

QTEST_MAIN(TestTransitWindows)
#include "tst_transitwindows.moc"
