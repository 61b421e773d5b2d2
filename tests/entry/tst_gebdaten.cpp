// The birth-data window offscreen: a birth typed key by key and computed into
// the chart window (compared with a direct swetest run), the refusals that keep
// the old chart and the entered text, the typing limits, and the wiring to the
// chart window's "Neu" button and the menu command.
#include "app/AppStrings.h"
#include "app/PreferenceX.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "chart/render/ChartFonts.h"
#include "app/ui/WindowRegistry.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "core/UniversalTime.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/TableImport.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessRunner.h"
#include "entry/BirthAcceptance.h"
#include "entry/EntryZone.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "chart/render/ChartStateSnapshot.h"
#include "core/ChartEvents.h"
#include "places/ZoneTable.h"
#include "support/SampleCharts.h"
#include "support/TestContext.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QScreen>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <cmath>

// Runs under QTest: `initTestCase` and `cleanupTestCase` once, `init` and `cleanup` around every
// private slot. Each test opens the birth-data window through `openWindow`, so every case starts
// from a freshly reset context. Each case also starts from the empty preferences file that `init`
// writes.
class TestGebDaten : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void typedBirthShowsChart();
    void refusalKeepsChartAndText_data();
    void refusalKeepsChartAndText();
    void failedEngineKeepsWindowAndChart();
    void typingLimitsDoNotReshapeSetTexts();
    void emptyCoordinatesMayBeLeft();
    void countryChoiceWithQuote();
    void countryPopupFollowsLandField_data();
    void countryPopupFollowsLandField();
    void cancelKeepsTheChart_data();
    void cancelKeepsTheChart();
    void neuButtonAndMenuCommand();
    void openingFillsFromEntryRecord();
    void controlsSetTheirValues();
    void opensCentredWithoutStoredPosition();
    void placeAndZoneButtonsNeedTheirWindows();
    void longPlaceShowsItsStart();

private:
    // Opens the chart window and then the birth-data window through the menu command; returns null
    // when the birth-data window did not open.
    GebDaten* openWindow();
    // Types the Berlin sample birth into every field through `SampleCharts`, so tests that need an
    // accepted chart all start from the same data.
    void fillBerlin(GebDaten* w);
    void closeWindows();
    QString outputPath(const QString& name) const;
    // Both lookups return null once the window in that slot is gone, which the tests use to prove
    // a close took effect.
    GebDaten* gebDaten() { return m_context->windows().find<GebDaten>(WindowSlot::GebDaten); }
    Horoskop* chartWindow() { return m_context->windows().find<Horoskop>(WindowSlot::Horoskop); }
    // The chart window's "Neu" button is found by object name; it is checkable and stays checked
    // while the birth-data window is open.
    static QToolButton* neu(Horoskop* chart) { return chart->findChild<QToolButton*>(QStringLiteral("BBNeu")); }

    // Owns the window registry and global state; reset in `init`, destroyed last in
    // `cleanupTestCase` after the engine pointers are cleared.
    std::unique_ptr<TestContext> m_context;

    // Holds the database file for the whole run; QTemporaryDir removes it with its contents on
    // destruction.
    QTemporaryDir m_dir;
    SqlConnection m_db;
    // A member so the pointer handed to the chart services stays valid for as long as they may use
    // it.
    FakeEphemerisEngine m_fake;
};

void TestGebDaten::initTestCase()
{
    // Test mode sends QStandardPaths to throwaway locations, so the preferences file truncated in
    // `init` is never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    // The places and countries tables are imported once into this database; every test reads them
    // through `m_db`.
    m_db = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    QVERIFY(m_db.isOpen());
    const QString resources = QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/");
    QCOMPARE(Datenbank::ImportTxt2Table(m_db, resources + "Laender.txt", QStringLiteral("Laender")).outcome,
        Datenbank::ImportOutcome::Imported);
    QCOMPARE(Datenbank::ImportTxt2Table(m_db, resources + "Orte5000.txt", QStringLiteral("Orte")).outcome,
        Datenbank::ImportOutcome::Imported);
    Menueleiste1();
    // Built after the tables exist, so the context can be given `m_db` in `init`.
    m_context = std::make_unique<TestContext>();
}

void TestGebDaten::closeWindows()
{
    m_context->windows().close(WindowSlot::GebDaten);
    // Closed windows are freed by deleteLater; flushing DeferredDelete destroys them now, so the
    // next lookup or test sees the slot empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGebDaten::init()
{
    // A fresh context with the chart window and the birth-data window installed.
    m_context->reset();
    ChartWindow::install(m_context->context());
    EntryUi::install(m_context->context());
    // The start values are pinned to one date, so zone answers and defaults do not depend on the
    // day the test runs.
    applyStartupValues(m1(), QDate(2024, 7, 1));
    // Entry 1 is the AC clock's place and entry 6 its zone name; `openingFillsFromEntryRecord`
    // relies on both.
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().tables.ephIndex = Java::Chk_SweEphe(3);
    // An empty preferences file means no stored window position, which
    // `opensCentredWithoutStoredPosition` depends on.
    PreferenceX::ResetPrefs();
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    // Clears any fake engine a previous test set in the chart services, so each test computes with
    // the real one unless it swaps it again.
    m_context->useEngine(nullptr, &m_db); // the real engine
}

void TestGebDaten::cleanup()
{
    // The AC clock is stopped before the windows close, so it cannot fire into a window being torn
    // down.
    AcClock::instance().StopAcUhr();
    closeWindows();
}

void TestGebDaten::cleanupTestCase()
{
    // Deleting the chart window after the birth-data window was used runs no
    // handler on the half-destroyed window (the sanitizers would stop here).
    QPointer<Horoskop> win = qobject_cast<Horoskop*>(m_context->windows().open(WindowSlot::Horoskop));
    QVERIFY(win);
    QVERIFY(openWindow());
    closeWindows();
    // Deleted directly, not closed, to exercise destruction while the birth-data window's
    // connections may still point at it.
    delete win.data();
    QVERIFY(!chartWindow());
    // Engine and database pointers are dropped before the context is destroyed, and the context
    // before `m_db` and `m_dir` go as members.
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
}

QString TestGebDaten::outputPath(const QString& name) const
{
    // Screenshots are written next to the test binary so they can be inspected after a run.
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

GebDaten* TestGebDaten::openWindow()
{
    // Opening the chart window first gives the menu command a chart to attach the birth-data
    // window to.
    m_context->windows().open(WindowSlot::Horoskop);
    MenuDispatcher::instance().dispatch(QStringLiteral("AblageNeuesHoroskop"));
    GebDaten* w = gebDaten();
    if (w) {
        // Offscreen windows get the focus events of an active window only when told.
        QApplication::setActiveWindow(w);
    }
    return w;
}

// Fields as a chart of Berlin, 12.05.1950 14:30 MEZ, leaves them.
void TestGebDaten::fillBerlin(GebDaten* w)
{
    SampleCharts::typeErikaMuster(w);
}

static QColor base(const QWidget* w)
{
    // The Base colour is the field's background, the colour used to mark a refused field.
    return w->palette().color(QPalette::Base);
}

void TestGebDaten::typedBirthShowsChart()
{
    // Records every message the code would show, so a silent run can be asserted with
    // `rec.shown.isEmpty()`.
    MessageSink::Recorder rec;
    GebDaten* w = openWindow();
    QVERIFY(w);
    Horoskop* chart = chartWindow();
    QVERIFY(neu(chart)->isChecked());
    QCOMPARE(m1().windows.Fenster[WindowSlot::GebDaten].data(), static_cast<QObject*>(w));
    QCOMPARE(w->windowTitle(), AppStrings::ReplaceAppStrings(QStringLiteral("{AppName}: Dateneingabe")));
    QVERIFY(!w->windowTitle().contains(u'{'));
    // After clearing, "OK" is disabled; typing the date enables it again.
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    QVERIFY(!w->BtnOk()->isEnabled());

    // The place as the places data hold it.
    SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT OrtBreite, OrtLaenge, tzName FROM Orte WHERE OrtName = ?1 AND Land = ?2"));
    QVERIFY(st.bind(1, QStringLiteral("Berlin")) && st.bind(2, QStringLiteral("DE")) && st.next());
    const QString lat = st.text(0);
    const QString lon = st.text(1);
    const QString tz = st.text(2);
    QCOMPARE(lat, QStringLiteral("52.31.28 N"));
    QCOMPARE(lon, QStringLiteral("013.24.38 O"));
    // The zone by date: Berlin kept no summer time in May 1950, so one hour.
    const Module1::ZoneAnswer zone = Module1::queryZone(tz, 12, 5, 1950, false, 14, 30, 0);
    QCOMPARE(zone.status, Module1::ZoneAnswer::Status::Ok);
    QCOMPARE(zone.offset, -1.0);

    QTest::keyClicks(w->Vorname(), QStringLiteral("Erika"));
    QTest::keyClicks(w->Nachname(), QStringLiteral("Muster"));
    // The key filter inserts the dots: eight digits "12051950" become "12.05.1950".
    QTest::keyClicks(w->GebDatum(), QStringLiteral("12051950"));
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("12.05.1950"));
    QVERIFY(w->BtnOk()->isEnabled());
    QTest::keyClicks(w->GebZeit(), QStringLiteral("143000"));
    QCOMPARE(w->GebZeit()->text(), QStringLiteral("14:30:00"));
    QTest::keyClicks(w->GebOrt(), QStringLiteral("Berlin"));
    // Typed digits plus a hemisphere letter are laid out as the stored form, so the field must
    // equal the database's longitude exactly.
    QTest::keyClicks(w->GeoLaenge(), QStringLiteral("0132438o"));
    QCOMPARE(w->GeoLaenge()->text(), lon);
    QTest::keyClicks(w->GeoBreite(), QStringLiteral("523128n"));
    QCOMPARE(w->GeoBreite()->text(), lat);
    // Focus is set first because the zone field's tidying runs on focus events.
    w->GebZeitZone()->setFocus();
    QTest::keyClicks(w->GebZeitZone(), QStringLiteral("mez -1"));
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("MEZ -1"));
    // 14:30 local with zone -1 gives 14:30 + (-1) = 13:30 UT.
    QCOMPARE(w->UT_Zeit()->text(), QStringLiteral("13:30:00"));
    // 13:30 UT falls on the birth date, and for this birth the test expects the UT date field to
    // stay empty.
    QVERIFY(w->UT_Date()->text().isEmpty());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    QVERIFY(w->grab().save(outputPath(QStringLiteral("gebdaten-filled.png"))));

    QTest::mouseClick(w->BtnOk(), Qt::LeftButton);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    // The accepted window deletes itself later; flushing makes the checks below see it gone and
    // "Neu" unchecked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
    QVERIFY(!m1().windows.isOpen(WindowSlot::GebDaten));
    QVERIFY(!neu(chart)->isChecked());

    const EingRecord& e = m1().entry.Eing;
    QCOMPARE(e[EingField::VorName], QStringLiteral("Erika"));
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("12.05.1950"));
    QCOMPARE(e[EingField::ZZ], QStringLiteral("MEZ -1"));
    QCOMPARE(e[EingField::UTZeit], QStringLiteral("13:30:00"));
    // The place name is checked in `tmp_Eing`, the record the place is read from here, not in
    // `Eing`.
    QCOMPARE(m1().entry.tmp_Eing[EingField::OrtName], QStringLiteral("Berlin"));
    QVERIFY(chart->windowTitle().endsWith(QStringLiteral("Erika Muster")));

    // The positions are swetest's for 12.05.1950 13:30 UT at the place.
    const QStringList args {QStringLiteral("-edir" VK_RESOURCE_DIR "/DE431/"), QStringLiteral("-p0123456789m"),
        QStringLiteral("-b12.5.1950"), QStringLiteral("-ut13:30:00"),
        QStringLiteral("-house%1,%2,P")
            .arg(13 + 24 / 60.0 + 38 / 3600.0, 0, 'f', 10)
            .arg(52 + 31 / 60.0 + 28 / 3600.0, 0, 'f', 10),
        QStringLiteral("-g,"), QStringLiteral("-head"), QStringLiteral("-fl")};
    // `rev20` is run as a child process from the resource directory; the test fails if it cannot
    // be started or fails.
    const ProcessResult r = ProcessRunner::run(QStringLiteral(VK_RESOURCE_DIR "/rev20"), args);
    QVERIFY(r.ok());
    QList<double> values;
    // One value per non-empty line: the part before the first comma, parsed as degrees.
    for (const QByteArray& line : r.output.split('\n'))
        if (!line.trimmed().isEmpty())
            values.append(line.split(',').first().trimmed().toDouble());
    // The 11 characters after `-p` give 11 bodies (values 0 to 10), followed by 12 cusps (values
    // 11 to 22): 23 values at least.
    QVERIFY(values.size() >= 23);
    for (int i = 0; i <= 10; ++i)
        QVERIFY2(std::fabs(std::remainder(m1().chart.pl[size_t(i)] - values[i], 360.0)) < 1.0 / 3600.0,
            qPrintable(QStringLiteral("body %1").arg(i)));
    for (int i = 0; i < 12; ++i)
        QVERIFY2(std::fabs(std::remainder(m1().chart.Hs[size_t(i)] - values[11 + i], 360.0)) < 1.0 / 3600.0,
            qPrintable(QStringLiteral("cusp %1").arg(i + 1)));
    QVERIFY(chart->grab().save(outputPath(QStringLiteral("gebdaten-chart.png"))));
}

void TestGebDaten::refusalKeepsChartAndText_data()
{
    // Each row puts one bad text into one field of an otherwise valid Berlin birth.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Empty when the refusal is shown only as a message box or not at all.
    QTest::addColumn<QString>("label"); // text of the error line
    QTest::addColumn<QString>("box"); // text of a message box
    // False when the field keeps its white background and the focus goes to the ephemeris popup
    // instead.
    QTest::addColumn<bool>("coloured");

    const QString place = BirthAcceptance::placeMessage();
    // An empty zone is refused silently: coloured and focused, with no label and no box.
    QTest::newRow("empty zone") << "GebZeitZone"
                                << ""
                                << ""
                                << "" << true;
    // The year is refused outright even though the date is well formed.
    QTest::newRow("year 0") << "GebDatum"
                            << "12.05.0000"
                            << ""
                            << " Es gibt kein Jahr 0. " << true;
    QTest::newRow("31 February") << "GebDatum"
                                 << "31.02.1950"
                                 << ""
                                 << "Fehlerhaftes Datum." << true;
    // Pasted, so the key filter's limits on hours and minutes are bypassed and only the check at
    // "OK" catches it.
    QTest::newRow("pasted time out of range") << "GebZeit"
                                              << "25:61:00" << FieldMessages::range() << "" << true;
    // The four place rows share one message box; only the field that is coloured and focused
    // differs.
    QTest::newRow("no place") << "GebOrt"
                              << ""
                              << "" << place << true;
    QTest::newRow("no latitude") << "GeoBreite"
                                 << ""
                                 << "" << place << true;
    QTest::newRow("malformed longitude") << "GeoLaenge"
                                         << "13 Ost"
                                         << "" << place << true;
    QTest::newRow("latitude of a place beyond the pole")
        << "GeoBreite"
        << "95.00.00 N"
        << "" << QStringLiteral("geo.Breite muss zwischen 90 S und 90 N liegen.") << true;
    QTest::newRow("zone without hours") << "GebZeitZone"
                                        << "MEZ" << BirthAcceptance::zoneHoursMessage() << "" << true;
    // A lone "T" is not taken as a universal-time word, so it needs hours like any zone name.
    QTest::newRow("T is no universal word") << "GebZeitZone"
                                            << "T" << BirthAcceptance::zoneHoursMessage() << "" << true;
    const QString range = QStringLiteral("Eingabefehler! Wertebereich überschritten.");
    // Thirty digits would overflow a number; the check reports a range error, not a crash or a
    // wrap.
    QTest::newRow("pasted 30-digit zone") << "GebZeitZone"
                                          << "XYZ 999999999999999999999999999999" << range << "" << true;
    QTest::newRow("zone of -100 hours") << "GebZeitZone"
                                        << "CET -100" << range << "" << true;
    // A five-digit year beyond the installed ephemeris is refused with the zone range message and
    // no colouring.
    QTest::newRow("outside the ephemeris") << "GebDatum"
                                           << "01.01.13200"
                                           << "" << EntryZone::rangeMessage() << false;
}

void TestGebDaten::refusalKeepsChartAndText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFETCH(QString, box);
    QFETCH(bool, coloured);

    MessageSink::Recorder rec;
    GebDaten* w = openWindow();
    fillBerlin(w);
    // A first chart is accepted so there is an old chart and entry to keep.
    QVERIFY(w->BtnOk_Action());
    QVERIFY(rec.shown.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto oldBodies = m1().chart.pl;
    const QString oldTitle = chartWindow()->windowTitle();

    w = openWindow();
    // Taken after the second opening, because opening may rewrite parts of the record.
    const EingRecord oldEntry = m1().entry.Eing; // as the opening left it
    fillBerlin(w);
    // A changed first name shows that the whole window keeps its text, not only the refused field.
    w->Vorname()->setText(QStringLiteral("Neu"));
    auto* edit = w->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    if (field == QLatin1String("GebZeit")) {
        // Pasted text does not pass the key filter.
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        edit->paste();
    } else {
        edit->setText(text);
    }
    // Taken after setting, so the comparison below checks that refusal leaves the text exactly as
    // entered.
    const QString entered = edit->text();
    QTest::mouseClick(w->BtnOk(), Qt::LeftButton);

    QCOMPARE(gebDaten(), w);
    QCOMPARE(edit->text(), entered);
    QCOMPARE(w->Vorname()->text(), QStringLiteral("Neu"));
    QCOMPARE(base(edit), coloured ? QColor(QRgb(m1().colors.ErrColor)) : QColor(Qt::white));
    QCOMPARE(w->err()->text(), label);
    // Only the ephemeris refusal moves the focus to the ephemeris popup, so the ephemeris can be
    // changed there.
    if (field == QLatin1String("GebDatum") && text.endsWith(QLatin1String("13200")))
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->PopupEph()));
    else
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(edit));
    QCOMPARE(rec.shown, box.isEmpty() ? QStringList() : QStringList {box});
    // Refusal must leave the accepted entry, the body positions and the title as they were before
    // "OK".
    QCOMPARE(m1().entry.Eing, oldEntry);
    QCOMPARE(m1().chart.pl, oldBodies);
    QCOMPARE(chartWindow()->windowTitle(), oldTitle);
}

void TestGebDaten::failedEngineKeepsWindowAndChart()
{
    MessageSink::Recorder rec;
    GebDaten* w = openWindow();
    fillBerlin(w);
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto oldBodies = m1().chart.pl;

    m_fake = FakeEphemerisEngine();
    // The fake engine's queued output makes the next computation fail, so acceptance stops after
    // the checks pass.
    m_fake.enqueueOutput("Shell kaputt", 2);
    // A copy of the current services with only the engine replaced; the rest of the services stay
    // as they are.
    ChartServices services = ChartEngine::services();
    services.engine = &m_fake;
    ChartEngine::setServices(services);

    w = openWindow();
    const EingRecord oldEntry = m1().entry.Eing;
    fillBerlin(w);
    w->Vorname()->setText(QStringLiteral("Neu"));
    // A failed computation returns false and leaves the window open with its texts, so the user
    // can retry.
    QVERIFY(!w->BtnOk_Action());
    QCOMPARE(gebDaten(), w);
    QVERIFY(!rec.shown.isEmpty());
    QCOMPARE(w->Vorname()->text(), QStringLiteral("Neu"));
    QCOMPARE(m1().entry.Eing, oldEntry);
    QCOMPARE(m1().chart.pl, oldBodies);
}

void TestGebDaten::typingLimitsDoNotReshapeSetTexts()
{
    GebDaten* w = openWindow();
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    // Texts set in code are taken as given: the typing limits would not allow " jul" after the
    // year.
    w->GebDatum()->setText(QStringLiteral("12.05.1500 jul"));
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("12.05.1500 jul"));
    w->GebZeitZone()->setText(QStringLiteral("CET -1"));
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("CET -1"));

    w->GebZeitZone()->clear();
    // Typed zone letters are raised to capitals.
    QTest::keyClicks(w->GebZeitZone(), QStringLiteral("cet -1"));
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("CET -1"));
    w->GebLand()->clear();
    // The country field keeps two capitals: "deu" typed becomes "DE".
    QTest::keyClicks(w->GebLand(), QStringLiteral("deu"));
    QCOMPARE(w->GebLand()->text(), QStringLiteral("DE"));
    w->GebZeit()->clear();
    // The seventh digit is dropped: "1230455" gives "12:30:45".
    QTest::keyClicks(w->GebZeit(), QStringLiteral("1230455"));
    QCOMPARE(w->GebZeit()->text(), QStringLiteral("12:30:45"));

    // Leaving the zone field tidies it; a universal word gets its hours.
    w->GebZeitZone()->setFocus();
    w->GebZeitZone()->setText(QStringLiteral("UT"));
    w->GebOrt()->setFocus();
    // "UT" gains its hour count of 0 when the focus leaves the field, and the summer-time field is
    // set to "0" and hidden.
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("UT 0"));
    QCOMPARE(w->GebSomZeit()->text(), QStringLiteral("0"));
    QVERIFY(w->GebSomZeit()->isHidden());
}

// After "Leeren" the coordinate fields are empty: leaving one is no error (the
// check would pad it to "00.00.00" and keep the focus for the hemisphere
// letter); a coordinate typed is still completed and checked when left.
void TestGebDaten::emptyCoordinatesMayBeLeft()
{
    GebDaten* w = openWindow();
    QVERIFY(w);
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    // The same leave-without-typing check runs for latitude and for longitude.
    for (QLineEdit* field : {w->GeoBreite(), w->GeoLaenge()}) {
        QCOMPARE(field->text(), QString());
        field->setFocus(Qt::MouseFocusReason);
        w->GebOrt()->setFocus(Qt::MouseFocusReason);
        // Focus-out handlers run through queued events; processing them makes the check's effects
        // visible now.
        QCoreApplication::processEvents();
        QCOMPARE(w->focusWidget(), w->GebOrt());
        QCOMPARE(field->text(), QString());
        QCOMPARE(base(field), QColor(Qt::white));
        QCOMPARE(w->err()->text(), QString());
    }
    w->GeoBreite()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(w->GeoBreite(), QStringLiteral("48"));
    w->GebOrt()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    // A partial coordinate is completed but still lacks its hemisphere letter, so the focus stays
    // in the field.
    QCOMPARE(w->focusWidget(), w->GeoBreite());
    QCOMPARE(w->err()->text(), FieldMessages::letterLeaving());
}

void TestGebDaten::countryChoiceWithQuote()
{
    MessageSink::Recorder rec;
    GebDaten* w = openWindow();
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    // The date is set first because the zone chosen with the country depends on it.
    w->GebDatum()->setText(QStringLiteral("01.06.1890"));
    // A country name holding an apostrophe must pass through the lookup of its code.
    const int row = w->PopupLand()->findText(QStringLiteral("Côte d'Ivoire"));
    QVERIFY(row >= 0);
    w->PopupLand()->setCurrentIndex(row);
    // setCurrentIndex does not emit `activated`, which Qt emits only on user choice, so it is
    // emitted by hand to run the handler.
    emit w->PopupLand()->activated(row);
    QCOMPARE(w->GebLand()->text(), QStringLiteral("CI"));
    // Before 1901 and up to the country's last day of local mean time: "LMT".
    QVERIFY(w->GebZeitZone()->text().startsWith(QStringLiteral("LMT")));

    w->GebLand()->setFocus();
    w->GebLand()->setText(QStringLiteral("AT"));
    // Leaving the country field looks up its code and moves the popup to that country.
    w->GebOrt()->setFocus();
    QCOMPARE(w->PopupLand()->currentText(), QStringLiteral("Österreich"));
    w->GebLand()->setFocus();
    w->GebLand()->setText(QStringLiteral("XX"));
    w->GebOrt()->setFocus();
    // An unknown code is reported once in a message box, with the code named.
    QCOMPARE(rec.shown.value(0),
        QStringLiteral(
            "Das Land XX befindet sich nicht in der Datenbanktabelle 'Laender'. Eventuell dort aktualisieren."));
}

void TestGebDaten::countryPopupFollowsLandField_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("popup");
    // Four ways the country field can change; the popup must follow each.
    QTest::newRow("Leeren after Australien") << "Leeren"
                                             << "DE"
                                             << "Deutschland";
    QTest::newRow("handed back by the places window") << "places"
                                                      << "CH"
                                                      << "Schweiz";
    // An unknown code leaves the popup showing no country.
    QTest::newRow("unknown code typed") << "typed XX"
                                        << "XX"
                                        << "";
    QTest::newRow("chart without country") << "opened"
                                           << ""
                                           << "";
}

// The country popup names the country of the Land field, whatever road set
// the field; no country (no code, or an unknown one) for no code.
void TestGebDaten::countryPopupFollowsLandField()
{
    QFETCH(QString, road);
    QFETCH(QString, land);
    QFETCH(QString, popup);
    MessageSink::Recorder rec;
    // The entry record is prepared before opening, so the window reads a date and an empty country
    // from it.
    if (road == QLatin1String("opened")) {
        // Birth data read from a file that named a country not known.
        m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.03.1960");
        m1().entry.Eing[EingField::Land].clear();
    }
    GebDaten* w = openWindow();
    QVERIFY(w);
    // All but the "opened" road start from Australien, so a popup that fails to follow would still
    // show Australien.
    if (road != QLatin1String("opened")) {
        const int row = w->PopupLand()->findText(QStringLiteral("Australien"));
        QVERIFY(row >= 0);
        w->PopupLand()->setCurrentIndex(row);
        emit w->PopupLand()->activated(row);
        QCOMPARE(w->GebLand()->text(), QStringLiteral("AU"));
    }
    if (road == QLatin1String("Leeren")) {
        QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    } else if (road == QLatin1String("places")) {
        // The way the places window hands a country back, bypassing typing and focus.
        w->setPlaceText(PlacePartner::Field::Land, land);
    } else if (road == QLatin1String("typed XX")) {
        w->GebLand()->setFocus();
        w->GebLand()->setText(land);
        w->GebOrt()->setFocus();
    }
    QCOMPARE(w->GebLand()->text(), land);
    QCOMPARE(w->PopupLand()->currentText(), popup);
}

void TestGebDaten::cancelKeepsTheChart_data()
{
    // `change` is what is altered while the window is open; `leave` is how it is closed without
    // "Berechnen".
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("leave");
    QTest::newRow("jul, Abbrechen") << "jul"
                                    << "Abbrechen";
    QTest::newRow("Leeren, Escape") << "Leeren"
                                    << "Escape";
    QTest::newRow("zone handed back, Abbrechen") << "zone"
                                                 << "Abbrechen";
    QTest::newRow("type and source, close box") << "popups"
                                                << "close";
    // A chart computed from an exchange file with a comment: "Abbrechen" and
    // the close box end its AAF mode and leave the rest.
    QTest::newRow("chart from a file, Abbrechen") << "file chart"
                                                  << "Abbrechen";
    QTest::newRow("chart from a file, close box") << "file chart"
                                                  << "close";
    // A chart computed while the window is open (a stored one loaded, a
    // derived one shown) stands: its entry is not put back under it.
    QTest::newRow("chart computed meanwhile, Abbrechen") << "computed"
                                                         << "Abbrechen";
}

// The window opened over a computed chart, something changed, the window
// left without "Berechnen": the chart's state and title are as before.
void TestGebDaten::cancelKeepsTheChart()
{
    QFETCH(QString, change);
    QFETCH(QString, leave);
    MessageSink::Recorder rec;
    GebDaten* w = openWindow();
    fillBerlin(w);
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QString title = chartWindow()->windowTitle();
    if (change == QLatin1String("file chart"))
        m1().mode.flg_AAF_Read = true;
    // A snapshot of every tracked state field; `differences` later names each field that changed.
    ChartStateSnapshot::Fields before = ChartStateSnapshot::take(m1());

    w = openWindow();
    if (change == QLatin1String("computed")) {
        m1().entry.Eing[EingField::VorName] = QStringLiteral("Max");
        // Computes a chart from the changed entry while the window is open. The snapshot and title
        // are then taken again, because this new chart is the one that must stand.
        QVERIFY(Module1::ShellAntwort(true));
        emit chartEvents().displayChanged();
        title = chartWindow()->windowTitle();
        QVERIFY2(title.endsWith(QStringLiteral("Max Muster")), qPrintable(title));
        before = ChartStateSnapshot::take(m1());
    } else if (change == QLatin1String("jul")) {
        QTest::mouseClick(w->BBjul(), Qt::LeftButton);
        // "jul" changes only the window's copy of the entry; the accepted entry stays Gregorian
        // until "Berechnen".
        QVERIFY(m1().draft.entry.Flg_Jul);
        QVERIFY(!m1().entry.Flg_Jul);
    } else if (change == QLatin1String("Leeren")) {
        QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
        // No time, no universal time: the Berlin zone, emptied after the
        // time, gives none of its own.
        QCOMPARE(w->UT_Zeit()->text(), QString());
        QCOMPARE(w->UT_Date()->text(), QString());
    } else if (change == QLatin1String("file chart")) {
        QVERIFY(m1().draft.flg_AAF_Read);
        w->Vorname()->setText(QStringLiteral("Max"));
    } else if (change == QLatin1String("zone")) {
        // The zone window writes the zone it hands back into the window's copy too.
        ZoneTable::handBack(ZoneTable::ZoneRow {QStringLiteral("OEZ"), QString(), QString(), QStringLiteral("-2"),
                                QStringLiteral("0")},
            *w);
        QCOMPARE(m1().draft.entry.Eing[EingField::ZZ], QStringLiteral("OEZ -2"));
        QCOMPARE(m1().entry.Eing[EingField::ZZ], QStringLiteral("MEZ -1"));
    } else {
        w->popTyp()->setCurrentIndex(2);
        w->popQuelle()->setCurrentIndex(4);
    }
    if (leave == QLatin1String("Abbrechen")) {
        QTest::mouseClick(w->BtnAbbrechen(), Qt::LeftButton);
    } else if (leave == QLatin1String("Escape")) {
        // Escape is sent to a field so it reaches the window as a key press.
        QTest::keyClick(w->Vorname(), Qt::Key_Escape);
    } else {
        w->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
    // Lets the chart window refresh its title from the current state before the title is compared.
    emit chartEvents().displayChanged();
    QStringList changed = ChartStateSnapshot::differences(before, ChartStateSnapshot::take(m1()));
    if (change == QLatin1String("file chart")) {
        QVERIFY(!m1().mode.flg_AAF_Read);
        // Leaving must clear the flag, and that is the only expected difference, so it is removed
        // before the empty check.
        QCOMPARE(changed.removeAll(QStringLiteral("mode.flg_AAF_Read")), qsizetype(1));
    }
    // Taken while the window was open: its registry slot, flag and copy of
    // the entry went with it.
    if (change == QLatin1String("computed"))
        changed.removeIf([](const QString& name) {
            return name.startsWith(QLatin1String("windows.")) || name.startsWith(QLatin1String("draft."));
        });
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u' ')));
    QCOMPARE(chartWindow()->windowTitle(), title);
}

void TestGebDaten::neuButtonAndMenuCommand()
{
    auto* chart = qobject_cast<Horoskop*>(m_context->windows().open(WindowSlot::Horoskop));
    // The button is enabled only when a birth-data window has been installed into the context.
    QVERIFY2(neu(chart)->isEnabled(), "Neu is enabled once the birth-data window is installed");
    QTest::mouseClick(neu(chart), Qt::LeftButton);
    GebDaten* w = gebDaten();
    QVERIFY(w);
    QVERIFY(m1().windows.Flg_GebEingabe);
    // A second click on "Neu" closes the open window and clears the flag.
    QTest::mouseClick(neu(chart), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
    QVERIFY(!m1().windows.Flg_GebEingabe);

    // The menu command opens the same window and checks "Neu", and "Abbrechen" unchecks it again.
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageNeuesHoroskop")));
    w = gebDaten();
    QVERIFY(w);
    QVERIFY(neu(chart)->isChecked());
    QTest::mouseClick(w->BtnAbbrechen(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
    QVERIFY(!neu(chart)->isChecked());
}

void TestGebDaten::openingFillsFromEntryRecord()
{
    EingRecord& e = m1().entry.Eing;
    e[EingField::VorName] = QStringLiteral("AC-Uhr");
    e[EingField::HTitel] = QStringLiteral("AC-Uhr");
    // A stored date with "jul" glued on, a three-letter country and a zone without leading zero
    // are all read and shown in field form.
    e[EingField::GebDatum] = QStringLiteral("12.03.1500jul");
    e[EingField::GebZeit] = QStringLiteral("07:05:00");
    e[EingField::Land] = QStringLiteral("DEU");
    e[EingField::OrtBreite] = QStringLiteral("52.31.28 N");
    e[EingField::OrtLaenge] = QStringLiteral("013.24.38 O");
    e[EingField::ZZ] = QStringLiteral("LMT -,894");
    e[EingField::Art] = QStringLiteral("31");
    // At the AC clock's place without a zone name: the window takes the clock's.
    e[EingField::OrtName] = m1().tables.Acuhr.value(1);
    e[EingField::ZoneName].clear();
    // A nonzero record number marks the shown chart as a stored one.
    m1().entry.HorRecNr = 17;
    GebDaten* w = openWindow();
    QCOMPARE(w->Vorname()->text(), QStringLiteral("AC-Uhr"));
    // The window's copy is a radix; the chart shown keeps its title.
    QCOMPARE(m1().draft.entry.Eing[EingField::HTitel], QStringLiteral("Radix"));
    QCOMPARE(e[EingField::HTitel], QStringLiteral("AC-Uhr"));
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("12.03.1500 jul"));
    QCOMPARE(w->GebLand()->text(), QStringLiteral("DE"));
    QCOMPARE(w->PopupLand()->currentText(), QStringLiteral("Deutschland"));
    // A stored zone without the leading zero is read; the field writes it with one.
    QCOMPARE(w->GebZeitZone()->text(), QStringLiteral("LMT -0,894"));
    QCOMPARE(w->popTyp()->currentText(), QStringLiteral("Geschehen"));
    QCOMPARE(w->popQuelle()->currentText(), QStringLiteral("FamBuch"));
    // Filled from the AC clock's zone name, because the place is the clock's place and the record
    // has no zone name.
    QCOMPARE(w->GebTZN()->text(), QStringLiteral("Europe/Berlin"));
    QVERIFY(w->BtnOk()->isEnabled());
    QVERIFY(m1().windows.Flg_GebEingabe);

    // A stored chart whose data are only edited keeps its record number;
    // after "Leeren" the accepted chart is a new one.
    MessageSink::Recorder rec;
    fillBerlin(w);
    QVERIFY(w->BtnOk_Action());
    // Editing a stored chart keeps its record number and kind.
    QCOMPARE(m1().entry.HorRecNr, 17);
    QCOMPARE(m1().entry.Eing[EingField::Art], QStringLiteral("31"));
    w = openWindow();
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    QVERIFY(w->GebDatum()->text().isEmpty());
    QVERIFY(!w->BtnOk()->isEnabled());
    fillBerlin(w);
    QVERIFY(w->BtnOk_Action());
    // After "Leeren" the accepted chart counts as new, so the record number is reset to 0.
    QCOMPARE(m1().entry.HorRecNr, 0);
}

void TestGebDaten::controlsSetTheirValues()
{
    MessageSink::Recorder rec;
    // A derived chart's title selects a sixth row in the kind popup, shown as current at index 4.
    m1().entry.Eing[EingField::HTitel] = QStringLiteral("10.Septar"); // a derived chart is shown
    GebDaten* w = openWindow();
    QCOMPARE(w->PopupArt()->count(), 6);
    QCOMPARE(w->PopupArt()->currentIndex(), 4);
    // Index 0 first, so the move to row 5 is a real change that runs the handler.
    w->PopupArt()->setCurrentIndex(0);
    w->PopupArt()->setCurrentIndex(5); // the derived chart's own row: its kind from its text
    QCOMPARE(m1().draft.entry.HorArt, QStringLiteral("Se"));
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    w->GebDatum()->setText(QStringLiteral("01.03.0044"));
    // "BC" writes the year with a minus sign and back without it, leaving the summer-time field at
    // "0".
    QTest::mouseClick(w->Btn_BC(), Qt::LeftButton);
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("01.03.-0044"));
    QVERIFY(w->Btn_BC()->isChecked());
    QCOMPARE(w->GebSomZeit()->text(), QStringLiteral("0"));
    QTest::mouseClick(w->Btn_BC(), Qt::LeftButton);
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("01.03.0044"));
    QVERIFY(!w->Btn_BC()->isChecked());

    QTest::mouseClick(w->BBjul(), Qt::LeftButton);
    QCOMPARE(w->GebDatum()->text(), QStringLiteral("01.03.0044 jul"));
    QVERIFY(m1().draft.entry.Flg_Jul);

    // Only DE431 is installed here: DE406 is replaced with a message.
    w->PopupEph()->setCurrentIndex(1);
    QCOMPARE(w->PopupEph()->currentIndex(), 3);
    QCOMPARE(w->newephIndex(), 3);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown[0].startsWith(QStringLiteral("Die Ephemeride DE406/DE422 wurde nicht gefunden.")));

    w->popTyp()->setCurrentIndex(2);
    w->popQuelle()->setCurrentIndex(4);
    // Type and source are stored as one digit each: index 2 and index 4 give "2" and "4".
    QCOMPARE(m1().draft.entry.Src_Art + m1().draft.entry.Src_Qu, QStringLiteral("24"));
    w->PopupArt()->setCurrentIndex(3);
    QCOMPARE(m1().draft.entry.HorArt, QStringLiteral("In"));

    w->GebSomZeit()->setText(QStringLiteral("1"));
    // The summer-time field shows the number typed as "1" with a minus sign, the sign form the
    // zone field uses.
    QCOMPARE(w->GebSomZeit()->text(), QStringLiteral("-1"));
}

void TestGebDaten::opensCentredWithoutStoredPosition()
{
    // No "Geb.Dateneingabe_LeftTopWidthHeight" in the (empty) preferences.
    GebDaten* w = openWindow();
    // Geometry is read only once the window is shown and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint off = w->frameGeometry().center() - area.center();
    // A Manhattan distance of 2 pixels allows for odd-sized rounding when centring.
    QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));

    // Moved and closed, it opens where it was left.
    w->move(area.left() + 40, area.top() + 60);
    const QPoint placed = w->pos();
    // Closing stores the position under the preferences key checked next.
    closeWindows();
    QVERIFY(PreferenceX::Prefs().contains(QStringLiteral("Geb.Dateneingabe_LeftTopWidthHeight")));
    w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->pos(), placed);
}

void TestGebDaten::longPlaceShowsItsStart()
{
    // Wider than the place field: it shows the name's beginning, not its end.
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    m1().entry.Eing[EingField::OrtName] = QStringLiteral("Garmisch-Partenkirchen, Oberbayern");
    GebDaten* w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->GebOrt()->text(), QStringLiteral("Garmisch-Partenkirchen, Oberbayern"));
    // Confirms that the name really overflows the field; otherwise a cursor at 0 would prove
    // nothing.
    QVERIFY(w->GebOrt()->fontMetrics().horizontalAdvance(w->GebOrt()->text()) > w->GebOrt()->width());
    // Cursor position 0 scrolls the field to the name's beginning.
    QCOMPARE(w->GebOrt()->cursorPosition(), 0);
}

// Defines main(), which creates the application and runs the private slots in declaration order.
QTEST_MAIN(TestGebDaten)
void TestGebDaten::placeAndZoneButtonsNeedTheirWindows()
{
    // No places or zone window is registered in `init`, so both search buttons start disabled.
    GebDaten* w = openWindow();
    auto* ortSuchen = w->findChild<QPushButton*>(QStringLiteral("BtnOrtSuche"));
    auto* zone = w->findChild<QPushButton*>(QStringLiteral("BtnZZSuche"));
    QVERIFY(ortSuchen && zone);
    QVERIFY(!ortSuchen->isEnabled());
    QVERIFY(!zone->isEnabled());
    closeWindows();

    // With the windows built, the buttons open them.
    for (int slot : {WindowSlot::OrteFenster, WindowSlot::ZZFenster})
        m_context->windows().registerWindow(slot, [slot] { return new AppWindow(slot, QString()); });
    w = openWindow();
    ortSuchen = w->findChild<QPushButton*>(QStringLiteral("BtnOrtSuche"));
    zone = w->findChild<QPushButton*>(QStringLiteral("BtnZZSuche"));
    QVERIFY(ortSuchen->isEnabled());
    QVERIFY(zone->isEnabled());
    // The zone button opens the zone window into its registry slot.
    zone->click();
    QVERIFY(m1().windows.isOpen(WindowSlot::ZZFenster));
    // Closed here because `cleanup` closes only the birth-data window.
    m_context->windows().close(WindowSlot::ZZFenster);
}

#include "tst_gebdaten.moc"
