// One chart, one owner: while the birth-data window holds another person (a
// file read, a date typed, the "jul" toggle pressed), everything that reads
// the chart shows, stores and writes the chart shown, and leaving the window
// without "Berechnen" leaves the chart state as it was. Each reader runs once
// with the window closed and once with it open over other data; both runs
// must give the same result and the same chart state.
#include "app/PreferenceX.h"
#include "app/QuitSequence.h"
#include "app/ui/App.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "chart/render/ChartPrint.h"
#include "chart/render/ChartStateSnapshot.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "chart/window/HoroskopCanvas.h"
#include "core/BirthEntry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "db/SqlTableModel.h"
#include "db/TableImport.h"
#include "derived/DerivedModes.h"
#include "derived/ui/DerivedUiInstall.h"
#include "derived/ui/Pl2MC.h"
#include "derived/ui/Stepping1.h"
#include "engine/AcClock.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/FakeEphemerisEngine.h"
#include "engine/ProcessEphemerisEngine.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "print/ui/HorDaten.h"
#include "print/ui/PrintUiInstall.h"
#include "search/ui/SaveHorDialog.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/SucheHoroskop.h"
#include "support/SampleCharts.h"
#include "support/TestContext.h"
#include "tables/ui/AafCommands.h"
#include "tables/ui/TablesUiInstall.h"
#include "text/TextCodec.h"
#include "text/ui/TextFenster.h"
#include "text/ui/TextUiInstall.h"
#include "transits/TransitOverlay.h"
#include "transits/ui/TransiteDlg.h"
#include "transits/ui/TransitsUiInstall.h"
#include "triggers/ui/TriggersUiInstall.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

const QByteArray kBotha = "#A93:Botha,Pieter,M,1.3.1960,10:00,Pretoria,South Africa\r"
                          "#B93:*,25s44:52,28e13:45,2he00,0\r";
const QByteArray kBothaWithComment = kBotha + "#COM:Notiz zu Pieter\r";

QString hashOf(const QImage& image)
{
    if (image.isNull())
        return QStringLiteral("(kein Bild)");
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        h.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)), image.bytesPerLine()));
    return QString::fromLatin1(h.result().toHex());
}

// The real engine, its command lines noted.
class NotingEngine : public EphemerisEngine {
public:
    QStringList commands;
    ProcessResult run(const QString& program, const QStringList& arguments, const EngineRunOptions& options) override
    {
        commands << arguments.join(u' ');
        return m_real.run(program, arguments, options);
    }

private:
    ProcessEphemerisEngine m_real;
};

// A position as the table stores it ("051,2472784 ").
double storedDegrees(const QString& text)
{
    return QString(text).replace(u',', u'.').trimmed().toDouble();
}

}

class TestChartOwner : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void readersSeeTheChart_data();
    void readersSeeTheChart();
    void storedRowIsOneChart_data();
    void storedRowIsOneChart();
    void commentStaysWithItsRecord_data();
    void commentStaysWithItsRecord();
    void commentFinishesBeforeTheChartGoes_data();
    void commentFinishesBeforeTheChartGoes();
    void quitAsksForTheCommentUntilStored_data();
    void quitAsksForTheCommentUntilStored();
    void momentStoredDuringTheStepStays_data();
    void momentStoredDuringTheStepStays();
    void oneCancelEndsTheCommentSave_data();
    void oneCancelEndsTheCommentSave();
    void titleNamesTheRecordStored_data();
    void titleNamesTheRecordStored();
    void quitAsksBeforeTheFileCommentGoes_data();
    void quitAsksBeforeTheFileCommentGoes();
    void acClockKeepsTheCommentedMoment();
    void abbrechenEndsTheFileMode_data();
    void abbrechenEndsTheFileMode();
    void timerDuringCommentQuestion_data();
    void timerDuringCommentQuestion();
    void timerDuringFailureMessage();
    void timersWaitBehindModalWindow_data();
    void timersWaitBehindModalWindow();
    void storedChartRecomputedUnderOverlay();
    void timeStepCancelKeepsNewerChart_data();
    void timeStepCancelKeepsNewerChart();
    void derivedCancelKeepsNewerChart_data();
    void derivedCancelKeepsNewerChart();

private:
    GebDaten* openBirthData();
    void computeErika(const QString& time = QString());
    void holdOther(GebDaten* w, const QString& how);
    QString read(const QString& reader);
    QString storedRow() const;
    void leave(GebDaten* w);
    QString writeFile(const QString& name, const QByteArray& bytes);
    void placeInPretoria(GebDaten* w);
    TextFenster* commentWindow();
    void closeComment(const QString& how);
    QString commentsKept() const;
    void answerSaveDialogs(
        QObject& watcher, const std::function<void()>& opened, const std::function<void(SaveHorDialog*)>& answer);
    void showStored(const QString& name);
    GebDaten* holdBotha(const QString& how);
    void computeBotha();
    Stepping1* openTimeStep();
    static QString person(const EntryState& entry);
    Horoskop* chartWindow() { return m_context->windows().find<Horoskop>(WindowSlot::Horoskop); }
    GebDaten* gebDaten() { return m_context->windows().find<GebDaten>(WindowSlot::GebDaten); }
    static SqlConnection& db() { return Datenbank::DuvirOV(); }

    std::unique_ptr<TestContext> m_context;
    QTemporaryDir m_dir;
    QString m_openAnswer;
    QString m_saveAnswer;
    QString m_saveStart; // the name the save dialog proposed
};

void TestChartOwner::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    db() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    QVERIFY(db().isOpen());
    const QString resources = QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/");
    QCOMPARE(Datenbank::ImportTxt2Table(db(), resources + "Laender.txt", QStringLiteral("Laender")).outcome,
        Datenbank::ImportOutcome::Imported);
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestChartOwner::init()
{
    m_context->reset();
    AppContext& ctx = m_context->context();
    ChartWindow::install(ctx);
    EntryUi::install(ctx);
    SearchUi::install(ctx);
    TablesUi::install(ctx);
    DerivedUi::install(ctx);
    PrintUi::install(ctx);
    TextUi::install(ctx);
    ctx.dialogs.openFile = [this](QWidget*, const FileChoice&) { return m_openAnswer; };
    ctx.dialogs.saveFile = [this](QWidget*, const FileChoice& choice) {
        m_saveStart = choice.start;
        return m_saveAnswer;
    };
    ctx.dialogs.pause = [](int) {};
    applyStartupValues(m1(), QDate(2024, 7, 1));
    m1().tables.Acuhr = QStringList {"", "Berlin", "52.31.00 N", "013.24.00 O", "DE", "", "Europe/Berlin"};
    m1().paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    m1().paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    m1().paths.Pfad_AAF = m_dir.path();
    m1().tables.ephIndex = Java::Chk_SweEphe(3);
    PreferenceX::ResetPrefs();
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    m_context->useEngine(nullptr, &db()); // the real engine
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = OFF; DELETE FROM Horoskope;")));
}

void TestChartOwner::cleanup()
{
    // A comment window left with words not stored drops them: its close
    // would wait for the save dialog.
    if (TextFenster* comment = commentWindow())
        comment->BtnCancel_Action();
    AcClock::instance().StopAcUhr();
    AcClock::instance().setInterval(AcClock::kIntervalMs);
    AcClock::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
    for (int slot : {WindowSlot::GebDaten, WindowSlot::Stepping1, WindowSlot::HorDaten, WindowSlot::SaveHorDialog})
        m_context->windows().close(slot);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestChartOwner::cleanupTestCase()
{
    TestContext::closeWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
    db().close();
}

QString TestChartOwner::writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(m_dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return f.fileName();
}

GebDaten* TestChartOwner::openBirthData()
{
    m_context->windows().open(WindowSlot::Horoskop);
    MenuDispatcher::instance().dispatch(QStringLiteral("AblageNeuesHoroskop"));
    GebDaten* w = gebDaten();
    if (w)
        QApplication::setActiveWindow(w);
    return w;
}

// Erika Muster, 12.05.1950 14:30 MEZ (or at `time`) in Berlin, computed
// through the window.
void TestChartOwner::computeErika(const QString& time)
{
    MessageSink::Recorder rec;
    GebDaten* w = openBirthData();
    QVERIFY(w);
    QTest::mouseClick(w->BtnClear(), Qt::LeftButton);
    SampleCharts::typeErikaMuster(w);
    if (!time.isEmpty())
        w->GebZeit()->setText(time);
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
    emit chartEvents().displayChanged();
    QVERIFY(chartWindow()->windowTitle().endsWith(QStringLiteral("Erika Muster")));
}

// The window open over Erika's chart, then holding another person.
void TestChartOwner::holdOther(GebDaten* w, const QString& how)
{
    if (how == QLatin1String("AAF read") || how == QLatin1String("AAF read with comment")) {
        m_openAnswer
            = writeFile(QStringLiteral("botha.AAF"), how == QLatin1String("AAF read") ? kBotha : kBothaWithComment);
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = gebDaten();
        QVERIFY(w);
        QCOMPARE(w->Nachname()->text(), QStringLiteral("Botha"));
        if (how == QLatin1String("AAF read with comment")) {
            // The comment window shows the file's comment, not the chart's.
            auto* comment = m_context->windows().find<TextFenster>(WindowSlot::Kommentar);
            QVERIFY(comment);
            QCOMPARE(comment->textfeld()->toPlainText(), QStringLiteral("Notiz zu Pieter"));
        }
    } else if (how == QLatin1String("typed date")) {
        w->Vorname()->setText(QStringLiteral("Pieter"));
        w->Nachname()->setText(QStringLiteral("Botha"));
        w->GebDatum()->setText(QStringLiteral("01.03.1960"));
        w->GebZeit()->setText(QStringLiteral("10:00:00"));
        w->GebOrt()->setText(QStringLiteral("Pretoria"));
    } else {
        QTest::mouseClick(w->BBjul(), Qt::LeftButton);
        QCOMPARE(w->GebDatum()->text(), QStringLiteral("12.05.1950 jul"));
    }
}

QString TestChartOwner::storedRow() const
{
    SqlStatement st = db().prepare(QStringLiteral(
        "SELECT HRecNr, VorName, NachName, GebDatum, GebZeit, OrtName, ZZ, JulDatum, Flags, Hs1, So, Mo, Pl, Kommentar "
        "FROM Horoskope ORDER BY ID"));
    QStringList rows;
    while (st.next()) {
        QStringList row;
        for (int c = 0; c < 14; ++c)
            row << st.text(c);
        rows << row.join(u'|');
    }
    return rows.join(u'\n');
}

// What one reader of the chart shows, stores or writes.
QString TestChartOwner::read(const QString& reader)
{
    Horoskop* chart = chartWindow();
    if (!chart)
        return QStringLiteral("kein Horoskopfenster");
    WindowRegistry& windows = m_context->windows();
    MessageSink::Recorder rec(0);
    QString out;
    if (reader == QLatin1String("save")) {
        // The chart window's "Sichern": the dialog's proposal, "Speichern", the row written.
        auto* dialog = qobject_cast<SaveHorDialog*>(windows.open(WindowSlot::SaveHorDialog));
        if (!dialog)
            return QStringLiteral("kein Sicherungsdialog");
        QCoreApplication::processEvents();
        out = dialog->EditHorNr()->text() + u'\n';
        dialog->BtnSpeichern_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        out += storedRow();
    } else if (reader == QLatin1String("AAF sichern")) {
        m_saveAnswer = m_dir.filePath(QStringLiteral("gesichert.AAF"));
        QFile::remove(m_saveAnswer);
        AafCommands::AAF_Save(m_context->context().dialogs, chart);
        QFile f(m_saveAnswer);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("nichts geschrieben");
        out = QFileInfo(m_saveStart).fileName() + u'\n' + QString::fromLatin1(f.readAll());
    } else if (reader == QLatin1String("right click")) {
        // Left of the wheel's centre: the age point's date on the page.
        m1().sizes.skalFaktor = 1.0;
        emit chartEvents().displayChanged();
        QTest::mouseClick(chart->findChild<HoroskopCanvas*>(QStringLiteral("Canvas1")), Qt::RightButton, Qt::NoModifier,
            QPoint(258, 306));
        emit chartEvents().displayChanged();
        out = m1().trigger.AuslDatum + u'|' + hashOf(chart->buffer);
    } else if (reader == QLatin1String("time step")) {
        // One step of a minute, then "Abbruch".
        auto* step = qobject_cast<Stepping1*>(windows.open(WindowSlot::Stepping1));
        if (!step)
            return QStringLiteral("kein Zeitschritt");
        step->Berechne(1.0 / 60.0);
        out = chart->windowTitle() + u'|' + m1().entry.Eing[EingField::GebZeit] + u'\n';
        step->BtnClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        out += chart->windowTitle() + u'|' + m1().entry.Eing[EingField::GebZeit];
    } else if (reader == QLatin1String("HoroskopDaten") || reader == QLatin1String("data sheet")) {
        // Extras > HoroskopDaten computes the chart and shows its data sheet.
        auto* sheet = qobject_cast<HorDaten*>(windows.open(WindowSlot::HorDaten));
        if (!sheet)
            return QStringLiteral("kein Datenblatt");
        QCoreApplication::processEvents();
        emit chartEvents().displayChanged();
        if (reader == QLatin1String("data sheet"))
            out = hashOf(sheet->picture());
        else
            out = chart->windowTitle() + u'|' + m1().entry.Eing[EingField::GebDatum] + u'|'
                + QString::number(m1().chart.pl[0], 'f', 6) + u'|' + hashOf(chart->buffer);
        windows.close(WindowSlot::HorDaten);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (reader == QLatin1String("title")) {
        emit chartEvents().displayChanged();
        out = chart->windowTitle();
    } else if (reader == QLatin1String("page")) {
        emit chartEvents().displayChanged();
        out = hashOf(chart->buffer);
    } else if (reader == QLatin1String("picture export")) {
        const QDir desktop(PlatformPaths::desktop());
        QDir().mkpath(desktop.path());
        for (const QString& old : desktop.entryList({QStringLiteral("*.PNG")}, QDir::Files))
            QFile::remove(desktop.filePath(old));
        chart->menuAction(QStringLiteral("alsBild1fach"));
        const QStringList files = desktop.entryList({QStringLiteral("*.PNG")}, QDir::Files);
        out = files.join(u'|');
        for (const QString& f : files)
            out += u'|' + hashOf(QImage(desktop.filePath(f)));
    } else if (reader == QLatin1String("print")) {
        m1().sizes.prtscale = 1.0; // as read from a printer of 72 dots per inch
        PagePictures pictures;
        chart->composePrintPage(pictures);
        out = hashOf(pictures.PictKlein.value(0)) + u'|' + hashOf(pictures.PictGross.value(0));
    } else if (reader == QLatin1String("drag")) {
        const QString file = chart->writeDragFile();
        out = QFileInfo(file).fileName();
        QFile::remove(file);
    }
    if (!rec.shown.isEmpty() || !rec.asked.isEmpty())
        out += QStringLiteral("\nMeldungen: ") + (rec.shown + rec.asked).join(u'|');
    return out;
}

void TestChartOwner::leave(GebDaten* w)
{
    QTest::mouseClick(w->BtnAbbrechen(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestChartOwner::readersSeeTheChart_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("how");
    const QStringList readers {"save", "AAF sichern", "right click", "time step", "HoroskopDaten", "data sheet",
        "title", "page", "picture export", "print", "drag"};
    for (const char* how : {"AAF read", "AAF read with comment", "typed date", "jul"})
        for (const QString& reader : readers)
            QTest::addRow("%s, %s", qPrintable(reader), how) << reader << QString::fromLatin1(how);
}

void TestChartOwner::readersSeeTheChart()
{
    QFETCH(QString, reader);
    QFETCH(QString, how);
    computeErika();
    const ChartState erika = m1();

    // The reader over the chart alone.
    const QString expected = read(reader);
    QVERIFY(!expected.isEmpty());
    QVERIFY2(!expected.contains(QStringLiteral("(kein Bild)")) && !expected.contains(QStringLiteral("Meldungen")),
        qPrintable(expected));
    // Those that name the person name Erika.
    static const QStringList naming {
        "save", "AAF sichern", "time step", "HoroskopDaten", "title", "picture export", "drag"};
    if (naming.contains(reader))
        QVERIFY2(expected.contains(QStringLiteral("Muster")), qPrintable(expected));
    const ChartStateSnapshot::Fields after = ChartStateSnapshot::take(m1());
    cleanup();
    m1() = erika;
    QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope")));
    emit chartEvents().displayChanged();

    // The same with the window open over another person.
    GebDaten* w = openBirthData();
    QVERIFY(w);
    holdOther(w, how);
    w = gebDaten();
    QVERIFY(w);
    const QString seen = read(reader);
    QCOMPARE(seen, expected);
    QVERIFY2(!seen.contains(QStringLiteral("Botha")) && !seen.contains(QStringLiteral("Pretoria")), qPrintable(seen));
    w = gebDaten();
    QVERIFY(w);
    leave(w);
    QVERIFY(!gebDaten());
    QStringList changed = ChartStateSnapshot::differences(after, ChartStateSnapshot::take(m1()));
    // The comment window, closed with the birth-data window, leaves its last
    // text for the preferences as every text window does; it is no part of the chart.
    if (how == QLatin1String("AAF read with comment"))
        changed.removeAll(QStringLiteral("texts.textfeldtxt"));
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u' ')));
}

void TestChartOwner::storedRowIsOneChart_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : {"AAF read", "AAF read with comment", "typed date", "jul"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// Stored while the window holds another person, then loaded again: the row's
// birth data and positions are Erika's; after "Berechnen" they are the
// window's, again from one chart.
void TestChartOwner::storedRowIsOneChart()
{
    QFETCH(QString, how);
    computeErika();
    const double sun = m1().chart.pl[0];
    GebDaten* w = openBirthData();
    QVERIFY(w);
    holdOther(w, how);
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 1, 1).section(u'|', 1, 2), QStringLiteral("Erika|Muster"));
    SqlStatement st = db().prepare(QStringLiteral("SELECT GebDatum, OrtName, So FROM Horoskope"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0), QStringLiteral("12.05.1950"));
    QCOMPARE(st.text(1), QStringLiteral("Berlin"));
    QVERIFY(std::abs(storedDegrees(st.text(2)) - sun) < 1e-4);

    // "Berechnen": the window's data become the chart, and a row stored then
    // is theirs throughout.
    w = gebDaten();
    QVERIFY(w);
    placeInPretoria(w);
    {
        MessageSink::Recorder rec(1);
        QVERIFY(w->BtnOk_Action());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(std::abs(m1().chart.pl[0] - sun) > 1.0);
    QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope")));
    read(QStringLiteral("save"));
    SqlStatement again = db().prepare(QStringLiteral("SELECT GebDatum, OrtName, So FROM Horoskope"));
    QVERIFY(again.next());
    QCOMPARE(again.text(0), m1().entry.Eing[EingField::GebDatum]);
    QCOMPARE(again.text(1), QStringLiteral("Pretoria"));
    QVERIFY(std::abs(storedDegrees(again.text(2)) - m1().chart.pl[0]) < 1e-4);
}

// Botha's place as his file gives it, typed into the window's fields.
void TestChartOwner::placeInPretoria(GebDaten* w)
{
    w->GebOrt()->setText(QStringLiteral("Pretoria"));
    w->GeoBreite()->setText(QStringLiteral("25.44.52 S"));
    w->GeoLaenge()->setText(QStringLiteral("028.13.45 O"));
    w->GebZeitZone()->setText(QStringLiteral("SAST -2"));
}

TextFenster* TestChartOwner::commentWindow()
{
    auto* w = m_context->windows().find<TextFenster>(WindowSlot::Kommentar);
    return w && w->isOpen() ? w : nullptr;
}

// Closes the comment window: by its close box, by "Fenster schließen"
// (Ctrl+W), or with the birth-data window opened by the chart window's "Neu"
// and left by "Abbrechen" or its close box.
void TestChartOwner::closeComment(const QString& how)
{
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    if (how == QLatin1String("close box")) {
        comment->close();
    } else if (how == QLatin1String("Ctrl+W")) {
        // The application's command, its handler as the application sets it.
        MenuDispatcher& menus = MenuDispatcher::instance();
        const QString command = QStringLiteral("BearbeitenFensterschließen");
        menus.setHandler(command, [] {
            App::closeFrontDocumentWindow();
            return true;
        });
        comment->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(comment));
        const bool taken = menus.dispatch(command, comment);
        menus.setHandler(command, nullptr);
        QVERIFY(taken);
    } else {
        QTest::mouseClick(chartWindow()->findChild<QToolButton*>(QStringLiteral("BBNeu")), Qt::LeftButton);
        GebDaten* w = gebDaten();
        QVERIFY(w);
        if (how.endsWith(QLatin1String("Abbrechen")))
            leave(w);
        else
            w->close();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Each save dialog that opens is answered once the event loop turns (by then
// the code that opened it waits for it): `opened` at once, `answer` with the
// dialog still open. Ends with `watcher`.
void TestChartOwner::answerSaveDialogs(
    QObject& watcher, const std::function<void()>& opened, const std::function<void(SaveHorDialog*)>& answer)
{
    connect(&chartEvents(), &ChartEvents::windowOpened, &watcher, [this, &watcher, opened, answer](int slot) {
        if (slot != WindowSlot::SaveHorDialog)
            return;
        if (opened)
            opened();
        QTimer::singleShot(0, &watcher, [this, answer] {
            auto* dialog = m_context->windows().find<SaveHorDialog>(WindowSlot::SaveHorDialog);
            if (dialog && dialog->isOpen())
                answer(dialog);
        });
    });
}

// Whose comment holds which of the words typed or read: the chart's first,
// then each stored row's ("Muster: Erikas Worte").
QString TestChartOwner::commentsKept() const
{
    const auto words = [](const QString& name, const QString& comment) {
        QStringList found;
        for (const char* w : {"Erikas Worte", "Notiz zu Pieter", "Pieters Worte"})
            if (comment.contains(QLatin1String(w)))
                found << QLatin1String(w);
        return name + QStringLiteral(": ") + found.join(QStringLiteral(", "));
    };
    QStringList out {QStringLiteral("Horoskop ")
        + words(m1().entry.Eing[EingField::NachName], m1().entry.Eing[EingField::Kommentar])};
    SqlStatement st = db().prepare(QStringLiteral("SELECT HRecNr, NachName, Kommentar FROM Horoskope ORDER BY ID"));
    while (st.next())
        out << st.text(0) + u' ' + words(st.text(1), st.text(2));
    return out.join(u'\n');
}

void TestChartOwner::commentStaysWithItsRecord_data()
{
    QTest::addColumn<QString>("typedFor"); // whose comment window the words are typed in
    QTest::addColumn<QString>("saveAnswer"); // to the save dialog the file read offers
    QTest::addColumn<QString>("leaveBy"); // the birth-data window holding the file's record
    QTest::addColumn<bool>("offeredAfter"); // the save dialog offered once that window has gone
    QTest::addColumn<QString>("kept");
    // Erika's words, typed and not stored when the file is read: they go into
    // her comment and the save dialog is offered before the file's record opens.
    QTest::newRow("Erika's words, Speichern, Abbrechen")
        << "Erika"
        << "Speichern"
        << "Abbrechen" << false << "Horoskop Muster: Erikas Worte\n1 Muster: Erikas Worte";
    QTest::newRow("Erika's words, Speichern, Berechnen")
        << "Erika"
        << "Speichern"
        << "Berechnen" << false << "Horoskop Botha: Notiz zu Pieter\n1 Muster: Erikas Worte";
    // Not stored: her window stays with them, and the file is not read.
    QTest::newRow("Erika's words, Abbruch") << "Erika"
                                            << "Abbruch"
                                            << "" << false << "Horoskop Muster: Erikas Worte\n1 Muster: ";
    // Words typed into the file's comment belong to the file's record: they
    // become the chart's with "Berechnen" and go with the record otherwise.
    QTest::newRow("Pieter's words, Berechnen")
        << "Pieter"
        << ""
        << "Berechnen" << true
        << "Horoskop Botha: Notiz zu Pieter, Pieters Worte\n1 Muster: \n2 Botha: Notiz zu Pieter, Pieters Worte";
    QTest::newRow("Pieter's words, Abbrechen") << "Pieter"
                                               << ""
                                               << "Abbrechen" << false << "Horoskop Muster: \n1 Muster: ";
}

// Stored Erika shown with her comment window open, then a file's record with
// a comment read: each comment window writes into the record it was opened
// for, and every word typed ends in its own person's comment or is asked about.
void TestChartOwner::commentStaysWithItsRecord()
{
    QFETCH(QString, typedFor);
    QFETCH(QString, saveAnswer);
    QFETCH(QString, leaveBy);
    QFETCH(bool, offeredAfter);
    QFETCH(QString, kept);
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QPointer<TextFenster> erikas = commentWindow();
    QVERIFY(erikas);
    QCOMPARE(erikas->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 1"));
    if (typedFor == QLatin1String("Erika"))
        QTest::keyClicks(erikas->textfeld(), QStringLiteral(" Erikas Worte"));
    QString answer = saveAnswer;
    QStringList offered; // the numbers proposed
    QObject watcher;
    answerSaveDialogs(watcher, {}, [&](SaveHorDialog* dialog) {
        offered << dialog->EditHorNr()->text();
        MessageSink::Recorder rec(0);
        if (answer == QLatin1String("Abbruch"))
            dialog->BtnCancel_Action();
        else
            QVERIFY(dialog->BtnSpeichern_Action());
    });

    m_openAnswer = writeFile(QStringLiteral("botha.AAF"), kBothaWithComment);
    {
        MessageSink::Recorder rec;
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("AblageAAFlesen")));
        QVERIFY2(rec.asked.isEmpty(), qPrintable(rec.asked.join(u'|')));
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context->windows().find(WindowSlot::SaveHorDialog));
    // Offered when Erika's comment was edited, with her number.
    QCOMPARE(offered, typedFor == QLatin1String("Erika") ? QStringList {QStringLiteral("1")} : QStringList());
    if (saveAnswer == QLatin1String("Abbruch")) {
        QVERIFY(erikas && erikas->isOpen());
        QCOMPARE(commentWindow(), erikas.data());
        QVERIFY(erikas->Flg_TextChanged());
        QVERIFY(erikas->textfeld()->toPlainText().endsWith(QStringLiteral(" Erikas Worte")));
        QVERIFY(!gebDaten());
        QCOMPARE(commentsKept(), kept);
        return;
    }
    QVERIFY(!erikas || !erikas->isOpen());
    // The file's comment in a window of its own, which stays open.
    TextFenster* pieters = commentWindow();
    QVERIFY(pieters);
    QCOMPARE(pieters->textfeld()->toPlainText(), QStringLiteral("Notiz zu Pieter"));
    QCOMPARE(pieters->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 0"));
    if (typedFor == QLatin1String("Pieter"))
        QTest::keyClicks(pieters->textfeld(), QStringLiteral(" Pieters Worte"));

    GebDaten* w = gebDaten();
    QVERIFY(w);
    answer = QStringLiteral("Speichern");
    offered.clear();
    if (leaveBy == QLatin1String("Berechnen")) {
        placeInPretoria(w);
        MessageSink::Recorder rec(1); // the file's comment taken over
        QVERIFY(w->BtnOk_Action());
    } else {
        leave(w);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!commentWindow());
    QCOMPARE(offered.size(), offeredAfter ? 1 : 0);
    QCOMPARE(commentsKept(), kept);
}

// The list opened in chart mode, the row of that name shown as the chart.
void TestChartOwner::showStored(const QString& name)
{
    auto* list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QVERIFY(list);
    QCoreApplication::processEvents();
    const QAbstractItemModel* model = list->LB2()->model();
    int found = -1;
    for (int row = 0; row < model->rowCount() && found < 0; ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->index(row, column).data().toString() == name)
                found = row;
    QVERIFY(found >= 0);
    list->LB2()->selectRow(found);
    QVERIFY(list->ShowHoroskop());
    m_context->windows().close(WindowSlot::SucheHoroskop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestChartOwner::quitAsksForTheCommentUntilStored_data()
{
    QTest::addColumn<bool>("stepping"); // the time step open on AutoStep, one step made
    QTest::addColumn<QString>("cancelBy"); // the save dialog at the first quit
    QTest::addColumn<QString>("storeBy"); // then: the next quit's "Speichern", or "Sichern"
    QTest::addColumn<QString>("storedTime");
    QTest::newRow("Abbruch") << false << "Abbruch"
                             << "quit"
                             << "14:30:00";
    QTest::newRow("Escape") << false << "Escape"
                            << "quit"
                            << "14:30:00";
    QTest::newRow("close box") << false << "close box"
                               << "quit"
                               << "14:30:00";
    // The quit stores her stored moment: the step was not taken ("Nehmen").
    QTest::newRow("time step, Abbruch") << true << "Abbruch"
                                        << "quit"
                                        << "14:30:00";
    QTest::newRow("time step, Escape") << true << "Escape"
                                       << "quit"
                                       << "14:30:00";
    // "Sichern" of the user during the step stores the chart shown.
    QTest::newRow("time step, then Sichern") << true << "Abbruch"
                                             << "Sichern"
                                             << "14:31:00";
}

// "Beenden" from the chart window, with the list open and words typed in the
// comment window (while the time step runs): the comment's save dialog comes
// before any window closes. Its "Abbruch", Escape or close box keeps the
// program as it was, every window open and nothing written; the next quit
// asks again, and "Speichern" stores the words in the chart's own row with
// the moment stored, not a step.
void TestChartOwner::quitAsksForTheCommentUntilStored()
{
    QFETCH(bool, stepping);
    QFETCH(QString, cancelBy);
    QFETCH(QString, storeBy);
    QFETCH(QString, storedTime);
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    WindowRegistry& windows = m_context->windows();
    QPointer<AppWindow> list = windows.open(WindowSlot::SucheHoroskop);
    QVERIFY(list);
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QVERIFY(commentWindow());
    QTest::keyClicks(commentWindow()->textfeld(), QStringLiteral(" Erikas Worte"));
    QPointer<Stepping1> step;
    if (stepping) {
        step = openTimeStep();
        QVERIFY(step);
        QVERIFY(step->Berechne(1.0 / 60.0));
        // Running, its next tick beyond the test.
        step->findChild<QTimer*>(QStringLiteral("StepTimer"))->setInterval(24 * 3600 * 1000);
        step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
    }
    const QString stepped = m1().entry.Eing[EingField::GebZeit];
    QCOMPARE(stepped, QString::fromLatin1(stepping ? "14:31:00" : "14:30:00"));
    QPointer<Horoskop> chart = chartWindow();
    chart->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(chart));

    QString answer = cancelBy;
    QStringList offered; // the number proposed, and whether the chart window was open
    QObject watcher;
    answerSaveDialogs(watcher, {}, [&](SaveHorDialog* dialog) {
        offered << dialog->EditHorNr()->text() + QLatin1String(chart && chart->isVisible() ? "|Horoskop offen" : "");
        MessageSink::Recorder rec(0);
        if (answer == QLatin1String("Speichern"))
            dialog->BtnSpeichern_Action();
        else if (answer == QLatin1String("Escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (answer == QLatin1String("close box"))
            dialog->close();
        else
            dialog->BtnCancel_Action();
    });
    int laterSteps = 0;
    QuitServices quit;
    quit.closeAllWindows = &App::closeWindowsFromFront;
    quit.prefsSave = [&laterSteps] { ++laterSteps; };
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    QVERIFY(QuitSequence::quit(quit)); // refused: the program stays
    settle();
    QCOMPARE(offered, QStringList {QStringLiteral("1|Horoskop offen")});
    QCOMPARE(laterSteps, 0);
    QVERIFY(commentWindow());
    QVERIFY(chart && chart->isVisible());
    QVERIFY(list && list->isVisible());
    QCOMPARE(!step.isNull() && step->isVisible(), stepping);
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], stepped);
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop Muster: Erikas Worte\n1 Muster: "));

    if (storeBy == QLatin1String("Sichern")) {
        QObject::disconnect(&chartEvents(), nullptr, &watcher, nullptr);
        QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
        QVERIFY(step && step->isVisible());
        // It stored the words: the comment window closes without asking.
        windows.close(WindowSlot::Kommentar);
        settle();
        QVERIFY(!windows.find(WindowSlot::SaveHorDialog));
        QVERIFY(!commentWindow());
    } else {
        answer = QStringLiteral("Speichern");
        QVERIFY(!QuitSequence::quit(quit));
        settle();
        QCOMPARE(offered.size(), 2);
        QCOMPARE(laterSteps, 1);
        QVERIFY(!commentWindow());
        QVERIFY(!step);
        // The chart back at the moment it had before the steps.
        QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("14:30:00"));
    }
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop Muster: Erikas Worte\n1 Muster: Erikas Worte"));
    SqlStatement st = db().prepare(QStringLiteral("SELECT HRecNr, GebDatum, GebZeit FROM Horoskope"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0) + u' ' + st.text(1) + u' ' + st.text(2), QStringLiteral("1 12.05.1950 ") + storedTime);
    QVERIFY(!st.next());
}

void TestChartOwner::momentStoredDuringTheStepStays_data()
{
    // Where the words " Erikas Worte" are: typed in the comment window opened
    // before the step or during it, or stored in row 1 and Erika loaded from
    // the list, no comment window open. "styled": a word made bold, so the
    // comment is RTF data; "header edited": "Frau " typed before her name.
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("saves"); // stores during the step, each after a step
    QTest::addColumn<QString>("saveBy"); // "Sichern" of the chart window, or of the comment window's menu
    QTest::addColumn<bool>("cancelFirst"); // the first save dialog answered "Abbruch", then "Sichern" again
    QTest::addColumn<bool>("typedAfter"); // words typed after the last "Sichern"
    QTest::addColumn<bool>("stepCancelled"); // the step's own "Abbruch" before the quit
    QTest::addColumn<int>("askedAtQuit");
    QTest::addColumn<QString>("storedTime"); // row 1 at the end
    QTest::addColumn<QString>("headerTime"); // the time the comment's header names at the end
    // The header names the moment row 1 holds, not the one the step shows.
    QTest::newRow("comment opened during the step")
        << "during" << 0 << "Sichern" << false << false << false << 1 << "14:30:00"
        << "14:30:00";
    // "Sichern" takes the words typed: nothing left to ask at the quit.
    QTest::newRow("Sichern during the step") << "before" << 1 << "Sichern" << false << false << false << 0 << "14:31:00"
                                             << "14:31:00";
    // The quit's save keeps the moment stored and adds the words.
    QTest::newRow("Sichern, words typed after")
        << "before" << 1 << "Sichern" << false << true << false << 1 << "14:31:00"
        << "14:31:00";
    QTest::newRow("Sichern twice, words typed after")
        << "before" << 2 << "Sichern" << false << true << false << 1 << "14:32:00"
        << "14:32:00";
    QTest::newRow("Sichern, the step's Abbruch")
        << "before" << 1 << "Sichern" << false << true << true << 1 << "14:31:00"
        << "14:31:00";
    QTest::newRow("Sichern, comment opened after")
        << "during" << 1 << "Sichern" << false << false << false << 1 << "14:31:00"
        << "14:31:00";
    QTest::newRow("Sichern, Abbruch first") << "before" << 1 << "Sichern" << true << true << false << 1 << "14:31:00"
                                            << "14:31:00";
    QTest::newRow("styled comment, Sichern")
        << "before, styled" << 1 << "Sichern" << false << true << false << 1 << "14:31:00"
        << "14:31:00";
    // The user's header is his text.
    QTest::newRow("header edited, Sichern")
        << "before, header edited" << 1 << "Sichern" << false << true << false << 1 << "14:31:00"
        << "14:30:00";
    QTest::newRow("comment window's Sichern")
        << "before" << 1 << "AblageSichern" << false << true << false << 1 << "14:31:00"
        << "14:31:00";
    QTest::newRow("stored comment, Sichern") << "stored" << 1 << "Sichern" << false << false << false << 0 << "14:31:00"
                                             << "14:31:00";
    QTest::newRow("stored comment, Sichern twice")
        << "stored" << 2 << "Sichern" << false << false << false << 0 << "14:32:00"
        << "14:32:00";
}

// Stored Erika (14:30) and the time step running a minute a step; the chart
// window's "Sichern" stores a stepped moment the user chose. The quit's save
// of the comment's words (and the step's "Abbruch") never go back behind
// that moment, and the comment's header, made for the moment stored before,
// names the moment stored: in the row and in the comment window, the words
// after it as they were typed.
void TestChartOwner::momentStoredDuringTheStepStays()
{
    QFETCH(QString, comment);
    QFETCH(int, saves);
    QFETCH(QString, saveBy);
    QFETCH(bool, cancelFirst);
    QFETCH(bool, typedAfter);
    QFETCH(bool, stepCancelled);
    QFETCH(int, askedAtQuit);
    QFETCH(QString, storedTime);
    QFETCH(QString, headerTime);
    const bool styled = comment.endsWith(QLatin1String("styled"));
    const bool headerEdited = comment.endsWith(QLatin1String("header edited"));
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    int offered = 0;
    QString answer = QStringLiteral("Speichern");
    QObject watcher;
    answerSaveDialogs(
        watcher, [&offered] { ++offered; },
        [&answer](SaveHorDialog* dialog) {
            MessageSink::Recorder rec(0);
            if (answer == QLatin1String("Abbruch"))
                dialog->BtnCancel_Action();
            else
                dialog->BtnSpeichern_Action();
        });
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto openComment = [this] {
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
        QVERIFY(commentWindow());
        QTest::keyClicks(commentWindow()->textfeld(), QStringLiteral(" Erikas Worte"));
    };
    const auto plain
        = [](const QString& text) { return TextCodec::isRtf(text) ? TextCodec::rtfPlainText(text) : text; };
    const auto rowComment = [] {
        SqlStatement st = db().prepare(QStringLiteral("SELECT Kommentar FROM Horoskope"));
        return st.next() ? st.text(0) : QString();
    };
    // The header's six lines and an empty one, then the words.
    const QString words = QStringLiteral(" Erikas Worte");
    const auto headerLine
        = [&plain](const QString& comment, int line) { return plain(comment).section(u'\n', line, line); };
    const auto wordsOf = [&plain](const QString& comment) { return plain(comment).section(u'\n', 7); };
    if (comment == QLatin1String("stored")) {
        openComment();
        commentWindow()->close();
        settle();
        QCOMPARE(offered, 1);
        QCOMPARE(headerLine(rowComment(), 2), QStringLiteral("14:30:00"));
        showStored(QStringLiteral("Muster"));
        QVERIFY(!commentWindow());
        offered = 0;
    } else if (comment.startsWith(QLatin1String("before"))) {
        openComment();
        QTextEdit* text = commentWindow()->textfeld();
        if (styled) {
            QTextCursor word = text->textCursor();
            word.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            text->setTextCursor(word);
            commentWindow()->BtnFett_Action();
            QVERIFY(commentWindow()->isStyled());
            word.movePosition(QTextCursor::End);
            text->setTextCursor(word);
        }
        if (headerEdited) {
            QTextCursor start = text->textCursor();
            start.movePosition(QTextCursor::Start);
            text->setTextCursor(start);
            QTest::keyClicks(text, QStringLiteral("Frau "));
            start.movePosition(QTextCursor::End);
            text->setTextCursor(start);
        }
    }
    const QString header = headerEdited ? QStringLiteral("Frau Erika Muster") : QStringLiteral("Erika Muster");
    QPointer<Stepping1> step = openTimeStep();
    QVERIFY(step);
    step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
    // Running, its steps those made here.
    step->findChild<QTimer*>(QStringLiteral("StepTimer"))->setInterval(24 * 3600 * 1000);
    auto* sichern = chartWindow()->findChild<QToolButton*>(QStringLiteral("BBSichern"));
    QVERIFY(sichern);
    for (int i = 0; i < saves; ++i) {
        QVERIFY(step->Berechne(1.0 / 60.0));
        const QString shownTime = m1().entry.Eing[EingField::GebZeit];
        if (cancelFirst && i == 0) {
            // Nothing changes: the row, the chart shown, the window's words.
            const QString rowBefore = storedRow();
            const QString textBefore = commentWindow()->textfeld()->toPlainText();
            answer = QStringLiteral("Abbruch");
            QTest::mouseClick(sichern, Qt::LeftButton);
            settle();
            answer = QStringLiteral("Speichern");
            QCOMPARE(storedRow(), rowBefore);
            QCOMPARE(m1().entry.Eing[EingField::GebZeit], shownTime);
            QVERIFY(commentWindow());
            QCOMPARE(commentWindow()->textfeld()->toPlainText(), textBefore);
            QCOMPARE(headerLine(textBefore, 2), QStringLiteral("14:30:00"));
        }
        if (saveBy == QLatin1String("AblageSichern"))
            QVERIFY(commentWindow()->menuAction(saveBy));
        else
            QTest::mouseClick(sichern, Qt::LeftButton);
        settle();
        // Row 1 holds the moment shown, and the header names it.
        QCOMPARE(storedRow().section(u'|', 4, 4), shownTime);
        if (comment == QLatin1String("during"))
            continue;
        const QString stored = rowComment();
        QCOMPARE(headerLine(stored, 0), header);
        QCOMPARE(headerLine(stored, 2), headerEdited ? QStringLiteral("14:30:00") : shownTime);
        QCOMPARE(wordsOf(stored), words);
        QCOMPARE(TextCodec::isRtf(stored), styled);
        if (commentWindow())
            QCOMPARE(commentWindow()->textfeld()->toPlainText(), plain(stored));
    }
    QCOMPARE(offered, saves + (cancelFirst ? 1 : 0));
    QVERIFY(step->Berechne(1.0 / 60.0));
    if (comment == QLatin1String("during"))
        openComment();
    else if (typedAfter)
        QTest::keyClicks(commentWindow()->textfeld(), QStringLiteral(" Nachtrag"));
    if (stepCancelled) {
        step->BtnClose_Action();
        settle();
        QCOMPARE(m1().entry.Eing[EingField::GebZeit], storedTime);
    }

    offered = 0;
    QuitServices quit;
    quit.closeAllWindows = &App::closeWindowsFromFront;
    quit.prefsSave = [] {};
    QVERIFY(!QuitSequence::quit(quit));
    settle();
    QCOMPARE(offered, askedAtQuit);
    QVERIFY(!commentWindow());
    QVERIFY(!step);
    SqlStatement st = db().prepare(QStringLiteral("SELECT HRecNr, GebZeit, Kommentar FROM Horoskope"));
    QVERIFY(st.next());
    QCOMPARE(st.text(0) + u' ' + st.text(1), QStringLiteral("1 ") + storedTime);
    const QString stored = st.text(2);
    QVERIFY(!st.next());
    QCOMPARE(headerLine(stored, 0), header);
    QCOMPARE(headerLine(stored, 2), headerTime);
    QCOMPARE(wordsOf(stored), words + (typedAfter ? QStringLiteral(" Nachtrag") : QString()));
    QCOMPARE(TextCodec::isRtf(stored), styled);
}

void TestChartOwner::commentFinishesBeforeTheChartGoes_data()
{
    QTest::addColumn<QString>("road"); // what puts another chart in Erika's place
    QTest::addColumn<QStringList>("answers"); // to the save dialog, one try of the road each
    QTest::addColumn<QString>("shown"); // the chart then
    QTest::addColumn<QString>("kept");
    // How the comment window was closed before, its save dialog answered
    // "Abbruch" (none: it was not).
    QTest::addColumn<QString>("closedBefore");
    const struct {
        const char* name;
        const char* road;
        const char* shown;
        const char* kept;
    } roads[] = {
        {"stored chart from the list", "stored chart", "Pieter Botha|1",
            "Horoskop Botha: \n1 Botha: \n2 Muster: Erikas Worte"},
        // The time step's tick waits while the dialog does: Erika is stored as shown.
        {"stored chart, the time step running", "stored chart, time step", "Pieter Botha|1",
            "Horoskop Botha: \n1 Botha: \n2 Muster: Erikas Worte"},
        {"AC clock started", "AC clock", "AC-Uhr |0", "Horoskop : \n1 Botha: \n2 Muster: Erikas Worte"},
        {"birth data, Berechnen", "birth data", "Pieter Botha|2",
            "Horoskop Botha: \n1 Botha: \n2 Muster: Erikas Worte"},
        // Released, the derived chart gives way to Erika, stored with the words.
        {"derived chart, then the radix back", "derived chart", "Erika Muster|2",
            "Horoskop Muster: Erikas Worte\n1 Botha: \n2 Muster: Erikas Worte"},
    };
    const QStringList cancelThenStore {QStringLiteral("Abbruch"), QStringLiteral("Speichern")};
    for (const auto& r : roads) {
        QTest::addRow("%s, Speichern", r.name)
            << r.road << QStringList {QStringLiteral("Speichern")} << r.shown << r.kept << QString();
        // "Abbruch" keeps Erika, her comment window and its words; the road
        // tried again goes once the words are stored.
        QTest::addRow("%s, Abbruch, then again", r.name) << r.road << cancelThenStore << r.shown << r.kept << QString();
    }
    // The comment window's close cancelled keeps it with its words: every
    // road of leaving the chart, and the quit, asks for them as before.
    for (const auto& r : roads) {
        if (QByteArray(r.road).endsWith("time step"))
            continue;
        QTest::addRow("close box cancelled, %s, Abbruch, then again", r.name)
            << r.road << cancelThenStore << r.shown << r.kept << QStringLiteral("close box");
    }
    for (const char* closedBy : {"close box", "Ctrl+W", "Neu, Abbrechen", "Neu, close box"})
        QTest::addRow("%s cancelled, quit, Abbruch, then again", closedBy)
            << "quit" << cancelThenStore << "Erika Muster|2"
            << "Horoskop Muster: Erikas Worte\n1 Botha: \n2 Muster: Erikas Worte" << QString::fromLatin1(closedBy);
}

void TestChartOwner::oneCancelEndsTheCommentSave_data()
{
    QTest::addColumn<QString>("save"); // what offers the save dialog first
    QTest::addColumn<QString>("cancel"); // how that dialog is cancelled
    QTest::addColumn<QString>("keptAfterCancel");
    // The words go into the chart's comment as the dialog opens, whichever
    // window offered it; cancelled, they stay there and in the window.
    const QString taken = QStringLiteral("Horoskop Muster: Erikas Worte\n1 Muster: ");
    for (const char* cancel : {"Abbruch", "Escape"}) {
        QTest::addRow("Beenden, %s", cancel) << "Beenden" << cancel << taken;
        QTest::addRow("Sichern of the chart window, %s", cancel) << "chart window" << cancel << taken;
        QTest::addRow("Sichern of the comment window, %s", cancel) << "comment window" << cancel << taken;
    }
}

// Words typed in the comment window; the save dialog offered by "Beenden" or
// by either window's "Sichern" is cancelled once ("Abbruch" or Escape): no
// second dialog, the program, the window and its words stay; the next quit
// asks again, and "Speichern" stores the words in the chart's own row.
void TestChartOwner::oneCancelEndsTheCommentSave()
{
    QFETCH(QString, save);
    QFETCH(QString, cancel);
    QFETCH(QString, keptAfterCancel);
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Erikas Worte"));

    QString answer = cancel;
    int offered = 0;
    QObject watcher;
    answerSaveDialogs(
        watcher, [&] { ++offered; },
        [&](SaveHorDialog* dialog) {
            MessageSink::Recorder rec(0);
            if (answer == QLatin1String("Speichern"))
                dialog->BtnSpeichern_Action();
            else if (answer == QLatin1String("Escape"))
                QTest::keyClick(dialog->EditHorNr(), Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->BtnCancel(), Qt::LeftButton);
        });
    QuitServices quit;
    quit.closeAllWindows = [this] {
        TextFenster* w = commentWindow();
        return !w || w->close();
    };
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    if (save == QLatin1String("Beenden")) {
        QVERIFY(QuitSequence::quit(quit)); // refused: the program stays
    } else if (save == QLatin1String("chart window")) {
        auto* button = chartWindow()->findChild<QToolButton*>(QStringLiteral("BBSichern"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QVERIFY(comment->menuAction(QStringLiteral("AblageSichern")));
    }
    // The dialog answered; a close of the comment window it would start, and
    // a dialog that close would offer, answered too.
    settle();
    settle();
    QCOMPARE(offered, 1);
    QVERIFY(!m_context->windows().find(WindowSlot::SaveHorDialog));
    QVERIFY(comment);
    QCOMPARE(commentWindow(), comment.data());
    QVERIFY(comment->Flg_TextChanged());
    QVERIFY(comment->textfeld()->toPlainText().endsWith(QStringLiteral(" Erikas Worte")));
    QCOMPARE(commentsKept(), keptAfterCancel);

    answer = QStringLiteral("Speichern");
    QVERIFY(!QuitSequence::quit(quit));
    settle();
    QCOMPARE(offered, 2);
    QVERIFY(!commentWindow());
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop Muster: Erikas Worte\n1 Muster: Erikas Worte"));
}

void TestChartOwner::titleNamesTheRecordStored_data()
{
    QTest::addColumn<bool>("stepping"); // the time step open on AutoStep, one step made
    QTest::addColumn<QString>("saveBy"); // "Sichern" of the chart window or of the comment window's menu
    QTest::newRow("Sichern") << false << "Sichern";
    QTest::newRow("Sichern during the time step") << true << "Sichern";
    QTest::newRow("comment window's Sichern") << false << "AblageSichern";
}

// Stored Erika (1) with words typed in her comment window; "Sichern" ›
// "Neue Nr" › "Speichern" stores the chart as record 2, where the window's
// words go from then on: its title names 2.
void TestChartOwner::titleNamesTheRecordStored()
{
    QFETCH(bool, stepping);
    QFETCH(QString, saveBy);
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    QCOMPARE(comment->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 1"));
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Erikas Worte"));
    if (stepping) {
        Stepping1* step = openTimeStep();
        QVERIFY(step);
        step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
        // Running, its steps those made here.
        step->findChild<QTimer*>(QStringLiteral("StepTimer"))->setInterval(24 * 3600 * 1000);
        QVERIFY(step->Berechne(1.0 / 60.0));
    }
    QStringList offered;
    QObject watcher;
    answerSaveDialogs(watcher, {}, [&offered](SaveHorDialog* dialog) {
        offered << dialog->EditHorNr()->text();
        dialog->NeueNr_Action();
        MessageSink::Recorder rec(0);
        QVERIFY(dialog->BtnSpeichern_Action());
    });

    if (saveBy == QLatin1String("AblageSichern"))
        QVERIFY(comment->menuAction(saveBy));
    else
        QTest::mouseClick(chartWindow()->findChild<QToolButton*>(QStringLiteral("BBSichern")), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(offered, QStringList {QStringLiteral("1")});
    QCOMPARE(m1().entry.HorRecNr, qint64(2));
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop Muster: Erikas Worte\n1 Muster: \n2 Muster: Erikas Worte"));
    QVERIFY(comment && comment->isOpen());
    QCOMPARE(comment->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 2"));
}

void TestChartOwner::quitAsksBeforeTheFileCommentGoes_data()
{
    QTest::addColumn<QString>("words"); // where the words typed are at the quit
    QTest::addColumn<QString>("front"); // the window in front at the quit
    for (const char* front : {"comment window", "birth-data window", "list"}) {
        QTest::addRow("in the comment window, %s in front", front) << "comment window" << front;
        // The comment window's "Sichern" puts them into the file's record.
        QTest::addRow("put into the record, %s in front", front) << "record" << front;
        // Both ask: one question for all of them.
        QTest::addRow("put into the record and more typed, %s in front", front) << "record and window" << front;
    }
    for (const char* front : {"birth-data window", "list"})
        QTest::addRow("comment window closed before, %s in front", front) << "window closed" << front;
}

// A file's record with a comment read, its comment window open by itself;
// words typed and the record not computed; the list open beside the chart.
// The quit asks before it drops them, before any window closes: "Abbrechen"
// keeps the program with every window, the record and the words, and no
// backup is offered; "Verwerfen", asked once, lets the quit close every window.
void TestChartOwner::quitAsksBeforeTheFileCommentGoes()
{
    QFETCH(QString, words);
    QFETCH(QString, front);
    computeErika();
    const EntryState erika = m1().entry;
    WindowRegistry& windows = m_context->windows();
    QPointer<AppWindow> list = windows.open(WindowSlot::SucheHoroskop);
    QVERIFY(list);
    QPointer<GebDaten> entry = holdBotha(QStringLiteral("AAF read with comment"));
    QVERIFY(entry);
    QPointer<Horoskop> chart = chartWindow();
    QVERIFY(chart);
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Pieters Worte"));
    if (words.startsWith(QLatin1String("record"))) {
        QVERIFY(comment->menuAction(QStringLiteral("AblageSichern")));
        QVERIFY(!comment->Flg_TextChanged());
        if (words == QLatin1String("record and window"))
            QTest::keyClicks(comment->textfeld(), QStringLiteral(" und mehr"));
    } else if (words == QLatin1String("window closed")) {
        QVERIFY(comment->close());
        QVERIFY(!commentWindow());
    }
    const QString shown = comment ? comment->textfeld()->toPlainText() : QString();
    QWidget* inFront = front == QLatin1String("list") ? static_cast<QWidget*>(list.data())
        : front == QLatin1String("comment window")    ? static_cast<QWidget*>(comment.data())
                                                      : static_cast<QWidget*>(entry.data());
    inFront->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(inFront));

    int backupsOffered = 0;
    QuitServices quit;
    quit.closeAllWindows = &App::closeWindowsFromFront;
    quit.offerBackup = [&backupsOffered] { ++backupsOffered; };
    const QString question = QStringLiteral("Die Änderungen am Kommentar verwerfen?");
    {
        MessageSink::Recorder rec(1); // "Abbrechen"
        QVERIFY(QuitSequence::quit(quit));
        QCOMPARE(rec.asked, QStringList {question});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(backupsOffered, 0);
    QVERIFY(chart && chart->isVisible());
    QVERIFY(list && list->isVisible());
    QVERIFY(entry && entry->isVisible());
    QCOMPARE(gebDaten(), entry.data());
    QCOMPARE(BirthEntry::commentEntry(m1()).Eing[EingField::NachName], QStringLiteral("Botha"));
    if (words == QLatin1String("window closed")) {
        QVERIFY(!commentWindow());
    } else {
        QVERIFY(comment && comment->isVisible());
        QCOMPARE(commentWindow(), comment.data());
        QCOMPARE(comment->textfeld()->toPlainText(), shown);
        QCOMPARE(comment->Flg_TextChanged(), words.endsWith(QLatin1String("window")));
    }
    if (words == QLatin1String("record") || words == QLatin1String("window closed"))
        QCOMPARE(
            BirthEntry::commentEntry(m1()).Eing[EingField::Kommentar], QStringLiteral("Notiz zu Pieter Pieters Worte"));
    QCOMPARE(person(m1().entry), person(erika));

    {
        MessageSink::Recorder rec(0); // "Verwerfen"
        QVERIFY(!QuitSequence::quit(quit));
        QCOMPARE(rec.asked, QStringList {question});
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(backupsOffered, 1);
    QVERIFY(!entry);
    QVERIFY(!commentWindow());
    QVERIFY(!chart && !list);
    QVERIFY(!m1().draft.open);
    QVERIFY(m1().entry == erika);
}

// Stored Erika shown, her comment window open with words typed and not
// stored; another road is to put another chart in her place. Before it does,
// the save dialog is answered for her, with her number: "Speichern" stores the
// words in her row and the comment window closes, so no word reaches the new
// chart; "Abbruch" keeps her chart, the window and its words, and the road
// goes no further (the AC clock does not start).
void TestChartOwner::commentFinishesBeforeTheChartGoes()
{
    QFETCH(QString, road);
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    QFETCH(QString, kept);
    QFETCH(QString, closedBefore);
    computeBotha();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    AcClock& clock = AcClock::instance();
    clock.setInterval(24 * 3600 * 1000); // no tick but those given here
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("2"));
    const QString stored = person(m1().entry);
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    QCOMPARE(comment->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 2"));
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Erikas Worte"));

    Stepping1* step = nullptr;
    if (road.endsWith(QLatin1String("time step"))) {
        step = openTimeStep();
        QVERIFY(step);
        step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
        // Running, its ticks those given here.
        step->findChild<QTimer*>(QStringLiteral("StepTimer"))->setInterval(24 * 3600 * 1000);
    }

    // Each save dialog is answered as soon as the event loop turns (the time
    // step ticking first); noted are its proposal and the chart shown when
    // it is answered.
    QString answer;
    QStringList answered;
    QObject watcher;
    answerSaveDialogs(watcher, {}, [&](SaveHorDialog* dialog) {
        if (step && step->findChild<QTimer*>(QStringLiteral("StepTimer"))->isActive())
            step->StepTimer_Action();
        if (clock.isRunning())
            clock.tick();
        answered << dialog->EditHorNr()->text() + u'|' + person(m1().entry);
        MessageSink::Recorder rec(0);
        if (answer == QLatin1String("Speichern"))
            dialog->BtnSpeichern_Action();
        else
            dialog->BtnCancel_Action();
    });
    // Erika stays shown, unstored words and all, with her comment window.
    const auto erikaKept = [&] {
        QCOMPARE(person(m1().entry), stored);
        QVERIFY(chartWindow());
        QVERIFY(comment);
        QCOMPARE(commentWindow(), comment.data());
        QVERIFY(comment->Flg_TextChanged());
        QVERIFY(comment->textfeld()->toPlainText().endsWith(QStringLiteral(" Erikas Worte")));
        QCOMPARE(commentsKept(), QStringLiteral("Horoskop Muster: Erikas Worte\n1 Botha: \n2 Muster: "));
    };

    if (!closedBefore.isEmpty()) {
        answer = QStringLiteral("Abbruch");
        closeComment(closedBefore);
        QCOMPARE(answered, QStringList {QStringLiteral("2|") + stored});
        answered.clear();
        QVERIFY(!gebDaten());
        erikaKept();
        if (QTest::currentTestFailed())
            return;
    }

    QPointer<GebDaten> w = road == QLatin1String("birth data") ? holdBotha(QStringLiteral("typed date")) : nullptr;
    DerivedModes& derived = DerivedUi::modes(m_context->windows());
    auto* acButton = chartWindow()->findChild<QToolButton*>(QStringLiteral("BBACUhr"));
    QVERIFY(acButton);
    for (const QString& given : std::as_const(answers)) {
        answer = given;
        const int asked = answered.size();
        bool went = false;
        if (road.startsWith(QLatin1String("stored chart"))) {
            auto* list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
            QVERIFY(list);
            QCoreApplication::processEvents();
            const QAbstractItemModel* model = list->LB2()->model();
            for (int row = 0; row < model->rowCount(); ++row)
                for (int column = 0; column < model->columnCount(); ++column)
                    if (model->index(row, column).data().toString() == QLatin1String("Botha"))
                        list->LB2()->selectRow(row);
            went = list->ShowHoroskop();
            m_context->windows().close(WindowSlot::SucheHoroskop);
        } else if (road == QLatin1String("AC clock")) {
            QTest::mouseClick(acButton, Qt::LeftButton);
            went = clock.isRunning();
            QCOMPARE(acButton->isChecked(), went);
            clock.StopAcUhr();
        } else if (road == QLatin1String("derived chart")) {
            MessageSink::Recorder rec(0);
            went = derived.SelPlMC(0, 1); // the Sun on the MC
            QCOMPARE(derived.isShown(DerivedMode::PlMC), went);
        } else if (road == QLatin1String("birth data")) {
            QVERIFY(w);
            MessageSink::Recorder rec(0); // "Nein": the new data without the shown chart's comment
            went = w->BtnOk_Action();
        } else if (road == QLatin1String("quit")) {
            QuitServices quit;
            quit.closeAllWindows = &App::closeWindowsFromFront;
            went = !QuitSequence::quit(quit);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(answered.mid(asked), QStringList {QStringLiteral("2|") + stored});
        QVERIFY(!m_context->windows().find(WindowSlot::SaveHorDialog));
        QCOMPARE(went, answer == QLatin1String("Speichern"));
        if (went)
            break;
        // The birth-data window stays as it was too.
        erikaKept();
        QVERIFY(!clock.isRunning());
        QCOMPARE(!w.isNull(), road == QLatin1String("birth data"));
    }
    // The words were put away before the chart changed: no comment window
    // is left to write them anywhere.
    const bool leftOpen = commentWindow() != nullptr;
    m_context->windows().close(WindowSlot::Kommentar);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context->windows().find(WindowSlot::SaveHorDialog));
    QCOMPARE(answered.size(), answers.size());
    QVERIFY(!leftOpen);
    if (road == QLatin1String("derived chart")) {
        derived.release(DerivedMode::PlMC);
        QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("14:30:00"));
    }
    QCOMPARE(person(m1().entry).section(u'|', 0, 0) + u'|' + QString::number(m1().entry.HorRecNr), shown);
    QCOMPARE(commentsKept(), kept);
}

// The AC clock runs; its moment stored as 2 and the comment window opened on
// it, words typed. The clock's ticks leave that moment shown while the window
// is open; its close offers the save dialog for row 2, which gets the words,
// and the next tick goes on with the present moment, stored nowhere.
void TestChartOwner::acClockKeepsTheCommentedMoment()
{
    computeBotha();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    AcClock& clock = AcClock::instance();
    // Only the ticks given here: the timer's own come once a day.
    clock.setInterval(24 * 3600 * 1000);
    clock.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(5, 19, 14), Qt::UTC); });
    clock.RunACUhr();
    QVERIFY(clock.isRunning());
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("2"));
    QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
    QPointer<TextFenster> comment = commentWindow();
    QVERIFY(comment);
    QCOMPARE(comment->windowTitle(), QStringLiteral("Kommentar zu HorRecNr= 2"));
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Erikas"));

    QStringList offered;
    QObject watcher;
    answerSaveDialogs(watcher, {}, [&](SaveHorDialog* dialog) {
        offered << dialog->EditHorNr()->text();
        MessageSink::Recorder rec(0);
        dialog->BtnSpeichern_Action();
    });

    clock.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(5, 19, 18), Qt::UTC); });
    clock.tick();
    QCoreApplication::processEvents();
    QCOMPARE(offered, QStringList());
    QCOMPARE(commentWindow(), comment.data());
    QCOMPARE(m1().entry.HorRecNr, qint64(2));
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("06:19:14"));
    QTest::keyClicks(comment->textfeld(), QStringLiteral(" Worte"));

    m_context->windows().close(WindowSlot::Kommentar);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(offered, QStringList {QStringLiteral("2")});
    QVERIFY(!commentWindow());
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop : Erikas Worte\n1 Botha: \n2 : Erikas Worte"));

    clock.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(5, 19, 22), Qt::UTC); });
    clock.tick();
    clock.StopAcUhr();
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("06:19:22"));
    QCOMPARE(m1().entry.HorRecNr, qint64(0));
    QCOMPARE(commentsKept(), QStringLiteral("Horoskop : \n1 Botha: \n2 : Erikas Worte"));
}

void TestChartOwner::abbrechenEndsTheFileMode_data()
{
    QTest::addColumn<QString>("leaveBy");
    QTest::newRow("Abbrechen") << "Abbrechen";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close box") << "close box";
    // No "Abbrechen": the stored chart shown instead ends the mode too, and
    // so does the file's chart stored with a number of its own.
    QTest::newRow("stored chart loaded") << "stored chart";
    QTest::newRow("Speichern") << "Speichern";
}

// A chart from a file with a comment computed, the birth-data window opened
// over it and left by "Abbrechen", Escape or its close box (or a stored chart
// shown instead, or the file's chart stored): the file's mode ends. A later
// "Neu" opens no comment window by itself, and a stored chart corrected
// through the window keeps its number, so "Sichern" proposes that number again.
void TestChartOwner::abbrechenEndsTheFileMode()
{
    QFETCH(QString, leaveBy);
    computeErika();
    QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    GebDaten* w = openBirthData();
    QVERIFY(w);
    holdOther(w, QStringLiteral("AAF read with comment"));
    w = gebDaten();
    placeInPretoria(w);
    {
        MessageSink::Recorder rec(1);
        QVERIFY(w->BtnOk_Action());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m1().mode.flg_AAF_Read);

    if (leaveBy == QLatin1String("Speichern")) {
        QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("2"));
        // Pieter's time corrected: his row is overwritten, no second row.
        w = openBirthData();
        QVERIFY(w);
        QVERIFY(!commentWindow());
        QCOMPARE(w->GebZeit()->text(), QStringLiteral("10:00:00"));
        w->GebZeit()->setText(QStringLiteral("10:30:00"));
        {
            MessageSink::Recorder rec(1); // his comment kept
            QVERIFY(w->BtnOk_Action());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m1().entry.HorRecNr, qint64(2));
        const QStringList saved = read(QStringLiteral("save")).split(u'\n');
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0), QStringLiteral("2"));
        QCOMPARE(saved.at(2).section(u'|', 0, 4), QStringLiteral("2|Pieter|Botha|01.03.1960|10:30:00"));
        QCOMPARE(saved.at(2).section(u'|', 13), QStringLiteral("Notiz zu Pieter"));
        return;
    }

    if (leaveBy != QLatin1String("stored chart")) {
        // Until the mode ends, the window opens the comment with it.
        w = openBirthData();
        QVERIFY(w);
        QVERIFY(commentWindow());
        if (leaveBy == QLatin1String("Escape")) {
            QTest::keyClick(w->Vorname(), Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (leaveBy == QLatin1String("close box")) {
            QVERIFY(w->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            leave(w);
        }
        QVERIFY(!gebDaten());
        QVERIFY(!m1().mode.flg_AAF_Read);
        QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("Botha"));
        w = openBirthData();
        QVERIFY(w);
        QVERIFY(!commentWindow());
        leave(w);
    }

    // Stored Erika from the list, her time corrected.
    auto* list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QVERIFY(list);
    QCoreApplication::processEvents();
    const QRect cell = list->LB2()->visualRect(list->model()->index(0, 3));
    QTest::mouseClick(list->LB2()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseClick(list->BtnZeigen(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("Muster"));
    QCOMPARE(m1().entry.HorRecNr, qint64(1));
    QVERIFY(!m1().mode.flg_AAF_Read);
    w = openBirthData();
    QVERIFY(w);
    QVERIFY(!commentWindow());
    w->GebZeit()->setText(QStringLiteral("14:35:00"));
    {
        MessageSink::Recorder rec;
        QVERIFY(w->BtnOk_Action());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("14:35:00"));
    QCOMPARE(m1().entry.HorRecNr, qint64(1));
    const QString saved = read(QStringLiteral("save"));
    QCOMPARE(saved.section(u'\n', 0, 0), QStringLiteral("1"));
    QCOMPARE(saved.count(u'\n'), 1); // still one row
}

// The birth-data window open over the chart, holding Pieter Botha read from a
// file ("AAF read" or "AAF read with comment"), his place completed.
GebDaten* TestChartOwner::holdBotha(const QString& how)
{
    GebDaten* w = openBirthData();
    if (!w)
        return nullptr;
    holdOther(w, how);
    w = gebDaten();
    if (w)
        placeInPretoria(w);
    return w;
}

// Pieter Botha read from a file and computed through the birth-data window.
void TestChartOwner::computeBotha()
{
    GebDaten* w = holdBotha(QStringLiteral("AAF read"));
    QVERIFY(w);
    MessageSink::Recorder rec(1);
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gebDaten());
}

Stepping1* TestChartOwner::openTimeStep()
{
    return qobject_cast<Stepping1*>(m_context->windows().open(WindowSlot::Stepping1));
}

// Who an entry is, its moment and its record number.
QString TestChartOwner::person(const EntryState& entry)
{
    const EingRecord& e = entry.Eing;
    return e[EingField::VorName] + u' ' + e[EingField::NachName] + u'|' + e[EingField::GebDatum] + u' '
        + e[EingField::GebZeit] + u'|' + QString::number(entry.HorRecNr);
}

void TestChartOwner::timerDuringCommentQuestion_data()
{
    QTest::addColumn<QString>("timer");
    QTest::newRow("AC clock") << QStringLiteral("AC clock");
    QTest::newRow("time step, auto") << QStringLiteral("time step");
}

// "Berechnen" of a file's record with a comment while a timer writes the
// chart: whatever fires while the comment question waits, the chart computed
// is the record accepted, and no timer runs on afterwards.
void TestChartOwner::timerDuringCommentQuestion()
{
    QFETCH(QString, timer);
    computeErika();
    Stepping1* step = nullptr;
    QTimer* stepTimer = nullptr;
    if (timer == QLatin1String("time step")) {
        step = openTimeStep();
        QVERIFY(step);
        stepTimer = step->findChild<QTimer*>(QStringLiteral("StepTimer"));
        QVERIFY(stepTimer);
    }
    GebDaten* w = holdBotha(QStringLiteral("AAF read with comment"));
    QVERIFY(w);
    if (step) {
        step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
        QVERIFY(stepTimer->isActive());
    } else {
        AcClock::instance().RunACUhr();
        QVERIFY(AcClock::instance().isRunning());
        QCOMPARE(m1().entry.Eing[EingField::VorName], QStringLiteral("AC-Uhr"));
    }

    // Each timer that runs while the question waits fires once; "Ja".
    MessageSink::Recorder rec(1);
    MessageSink::setAskHandler([&](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        rec.asked << text;
        if (AcClock::instance().isRunning())
            AcClock::instance().RunACUhr();
        if (stepTimer && stepTimer->isActive())
            step->StepTimer_Action();
        return 1;
    });
    QVERIFY(w->BtnOk_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(
        rec.asked, QStringList {QStringLiteral("Soll der Kommentar des angezeigten Horoskops übernommen werden?")});
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));

    QCOMPARE(person(m1().entry), QStringLiteral("Pieter Botha|01.03.1960 10:00:00|0"));
    QCOMPARE(m1().entry.Eing[EingField::OrtName], QStringLiteral("Pretoria"));
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], QStringLiteral("Notiz zu Pieter"));
    // The Sun of 1 March 1960 stands at 10-11 degrees Pisces.
    QVERIFY2(m1().chart.pl[0] > 340.0 && m1().chart.pl[0] < 342.0, qPrintable(QString::number(m1().chart.pl[0])));
    emit chartEvents().displayChanged();
    QVERIFY(chartWindow()->windowTitle().endsWith(QStringLiteral("Pieter Botha")));
    QVERIFY(!m1().mode.Flg_ACUhr);
    QVERIFY(!AcClock::instance().isRunning());
    if (stepTimer)
        QVERIFY(!stepTimer->isActive());
}

// "Berechnen" whose computation fails while the time step runs: the step's
// tick waits while the engine's message is on screen, and the chart is as it
// was before, entry record and bodies.
void TestChartOwner::timerDuringFailureMessage()
{
    computeErika();
    Stepping1* step = openTimeStep();
    QVERIFY(step);
    auto* stepTimer = step->findChild<QTimer*>(QStringLiteral("StepTimer"));
    QVERIFY(stepTimer);
    GebDaten* w = holdBotha(QStringLiteral("AAF read"));
    QVERIFY(w);
    step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
    const EntryState before = m1().entry;
    const double sunBefore = m1().chart.pl[0];

    // Botha's run gives no reply; any run after it a whole one.
    FakeEphemerisEngine engine;
    engine.enqueueOutput(QByteArray());
    QVERIFY(engine.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")));
    m_context->useEngine(&engine, &db());
    MessageSink::Recorder rec(0);
    int messages = 0;
    MessageSink::setShowHandler([&](const QString& text, MessageSink::Kind) {
        rec.shown << text;
        if (++messages == 1 && stepTimer->isActive())
            step->StepTimer_Action();
    });
    QVERIFY(!w->BtnOk_Action());
    m_context->useEngine(nullptr, &db());
    QCOMPARE(messages, 1);
    QCOMPARE(person(m1().entry), person(before));
    QVERIFY(m1().entry == before);
    QCOMPARE(m1().chart.pl[0], sunBefore);
    QCOMPARE(engine.calls().size(), 1);
}

void TestChartOwner::timersWaitBehindModalWindow_data()
{
    QTest::addColumn<QString>("timer");
    QTest::addColumn<QString>("window");
    for (const char* timer : {"AC clock", "time step, auto"}) {
        // "Sichern"; the print settings' coordinates; any window made modal
        // to the chart window.
        for (const char* window : {"save dialog", "coordinates", "modal to the chart window"})
            QTest::addRow("%s, %s", timer, window) << QString::fromLatin1(timer) << QString::fromLatin1(window);
    }
}

// A timer writing the chart; a modal window of the program opened over it:
// while it is up the timer fires and no engine runs, the chart stays the one
// shown when it opened. Once it is closed the ticks go on.
void TestChartOwner::timersWaitBehindModalWindow()
{
    QFETCH(QString, timer);
    QFETCH(QString, window);
    computeErika();
    FakeEphemerisEngine engine;
    QVERIFY(engine.enqueueFile(QStringLiteral(VK_TEST_DATA_DIR "/engine/chart_20000101_1100ut_13.4E_52.5N.txt")));
    m_context->useEngine(&engine, &db());
    MessageSink::Recorder rec;
    const QTimer* ticking = nullptr;
    if (timer == QLatin1String("AC clock")) {
        AcClock::instance().setInterval(5);
        AcClock::instance().RunACUhr();
        ticking = &AcClock::instance().timer();
    } else {
        Stepping1* step = openTimeStep();
        QVERIFY(step);
        auto* stepTimer = step->findChild<QTimer*>(QStringLiteral("StepTimer"));
        stepTimer->setInterval(5);
        step->findChild<QRadioButton*>(QStringLiteral("RBAutostep"))->click();
        ticking = stepTimer;
    }
    QVERIFY(ticking->isActive());
    QTRY_VERIFY(engine.calls().size() >= 3);

    QPointer<QWidget> modal;
    if (window == QLatin1String("save dialog")) {
        modal = m_context->windows().open(WindowSlot::SaveHorDialog);
    } else if (window == QLatin1String("coordinates")) {
        modal = m_context->windows().open(WindowSlot::Koordinaten);
    } else {
        modal = new QWidget(chartWindow(), Qt::Window);
        modal->setAttribute(Qt::WA_DeleteOnClose);
        modal->setWindowModality(Qt::WindowModal);
        modal->show();
    }
    QVERIFY(modal);
    QVERIFY(modal->isVisible());
    const qsizetype runs = engine.calls().size();
    const EntryState shown = m1().entry;
    QSignalSpy ticks(ticking, &QTimer::timeout);
    QTRY_VERIFY(ticks.size() >= 5);
    QCOMPARE(engine.calls().size(), runs);
    QCOMPARE(person(m1().entry), person(shown));
    QVERIFY(m1().entry == shown);

    modal->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!QGuiApplication::modalWindow());
    QTRY_VERIFY(engine.calls().size() >= runs + 2);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
    AcClock::instance().StopAcUhr();
    m_context->windows().close(WindowSlot::Stepping1);
}

// Stored Erika born at 00:30 MEZ (11.05.1950 23:30 UT); an overlay of the
// present shown; the data sheet opened, which computes her chart again; then
// "Sichern". The engine is asked for her universal date, not her local one,
// and her row is written again as it was, Julian day and bodies.
void TestChartOwner::storedChartRecomputedUnderOverlay()
{
    computeErika(QStringLiteral("00:30:00"));
    const QString stored = read(QStringLiteral("save"));
    QCOMPARE(stored.section(u'\n', 0, 0), QStringLiteral("1"));
    QCOMPARE(stored.section(u'\n', 1).section(u'|', 3, 4), QStringLiteral("12.05.1950|00:30:00"));

    NotingEngine engine;
    m_context->useEngine(&engine, &db());
    MessageSink::Recorder rec;
    QVERIFY(TransitOverlay::fromNow(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC)));
    QVERIFY(m1().mode.transitsShown());
    engine.commands.clear();
    m_context->windows().open(WindowSlot::HorDaten);
    QCoreApplication::processEvents();
    m_context->windows().close(WindowSlot::HorDaten);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(engine.commands.size(), 1);
    QVERIFY2(engine.commands.first().contains(QLatin1String("-b11.05.1950 -ut23:30:00")),
        qPrintable(engine.commands.first()));
    QCOMPARE(read(QStringLiteral("save")), stored);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
}

void TestChartOwner::timeStepCancelKeepsNewerChart_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("putsBack"); // "Abbruch" brings back the chart as it was at opening
    QTest::newRow("birth data") << QStringLiteral("birth data") << false;
    QTest::newRow("birth data, then a step") << QStringLiteral("birth data, step") << false;
    QTest::newRow("stored chart") << QStringLiteral("stored chart") << false;
    QTest::newRow("derived chart") << QStringLiteral("derived chart") << false;
    QTest::newRow("AC clock") << QStringLiteral("AC clock") << false;
    QTest::newRow("data sheet of the stepped chart") << QStringLiteral("data sheet") << true;
    // The same chart written to or drawn over: no other chart.
    QTest::newRow("comment typed, save dialog Abbruch") << QStringLiteral("comment") << true;
    QTest::newRow("transit overlay Jetzt") << QStringLiteral("transit overlay") << true;
    QTest::newRow("trigger dialog's subtitle") << QStringLiteral("trigger dialog") << true;
}

// The time step open over Erika, one step made; another road computes the
// chart; "Abbruch" of the time step leaves that chart, entry record, record
// number and bodies, byte for byte. A computation of the stepped chart itself,
// a comment typed into it, a transit overlay or the trigger dialog's subtitle
// leave the step its "Abbruch": the date and time before the step come back,
// with the words typed meanwhile.
void TestChartOwner::timeStepCancelKeepsNewerChart()
{
    QFETCH(QString, road);
    QFETCH(bool, putsBack);
    if (road == QLatin1String("transit overlay"))
        TransitsUi::install(m_context->context());
    if (road == QLatin1String("trigger dialog"))
        TriggersUi::install(m_context->context());
    if (road == QLatin1String("stored chart")) {
        computeBotha();
        QCOMPARE(read(QStringLiteral("save")).section(u'\n', 1, 1).section(u'|', 1, 2), QStringLiteral("Pieter|Botha"));
    }
    computeErika();
    if (road == QLatin1String("comment")) // a comment window needs a stored chart
        QCOMPARE(read(QStringLiteral("save")).section(u'\n', 0, 0), QStringLiteral("1"));
    const EntryState atOpening = m1().entry;
    const double sunAtOpening = m1().chart.pl[0];
    QPointer<Stepping1> step = openTimeStep();
    QVERIFY(step);
    QVERIFY(step->Berechne(1.0 / 60.0));
    QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("14:31:00"));

    WindowRegistry& windows = m_context->windows();
    if (road.startsWith(QLatin1String("birth data"))) {
        computeBotha();
    } else if (road == QLatin1String("stored chart")) {
        auto* list = qobject_cast<SucheHoroskop*>(windows.open(WindowSlot::SucheHoroskop));
        QVERIFY(list);
        QCoreApplication::processEvents();
        QCOMPARE(list->LB2()->model()->rowCount(), 1);
        list->LB2()->selectRow(0);
        QVERIFY(list->ShowHoroskop());
        windows.close(WindowSlot::SucheHoroskop);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m1().entry.HorRecNr != 0);
    } else if (road == QLatin1String("derived chart")) {
        MessageSink::Recorder rec(0);
        QVERIFY(DerivedUi::modes(windows).SelPlMC(0, 1)); // the Sun on the MC
    } else if (road == QLatin1String("AC clock")) {
        AcClock::instance().RunACUhr();
        AcClock::instance().StopAcUhr();
    } else if (road == QLatin1String("data sheet")) {
        windows.open(WindowSlot::HorDaten);
        QCoreApplication::processEvents();
        windows.close(WindowSlot::HorDaten);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (road == QLatin1String("comment")) {
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasKommentar"), chartWindow()));
        QVERIFY(commentWindow());
        QTest::keyClicks(commentWindow()->textfeld(), QStringLiteral("Erikas Worte"));
        QObject watcher;
        answerSaveDialogs(watcher, {}, [](SaveHorDialog* dialog) { dialog->BtnCancel_Action(); });
        // Its close cancelled, the window stays with the words, which the
        // chart's comment holds too.
        windows.close(WindowSlot::Kommentar);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(commentWindow());
        QVERIFY(m1().entry.Eing[EingField::Kommentar].endsWith(QStringLiteral("Erikas Worte")));
    } else if (road == QLatin1String("transit overlay")) {
        m_context->context().clock.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC); };
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasTransite"), chartWindow()));
        auto* dialog = windows.find<TransiteDlg>(WindowSlot::TransiteDlg);
        QVERIFY(dialog);
        MessageSink::Recorder rec(0);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAktuell")), Qt::LeftButton);
        QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'|')));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m1().mode.transitsShown());
        QCOMPARE(m1().entry.TrEing[EingField::GebDatum], QStringLiteral("15.12.2026"));
    } else if (road == QLatin1String("trigger dialog")) {
        QVERIFY(MenuDispatcher::instance().dispatch(QStringLiteral("ExtrasAusloesungen"), chartWindow()));
        QVERIFY(windows.find(WindowSlot::Ausloesungen));
        QVERIFY(!m1().entry.Eing[EingField::Subtitle3].isEmpty());
    }
    QVERIFY(step);
    const EntryState afterRoad = m1().entry;
    const double sunAfterRoad = m1().chart.pl[0];
    if (!putsBack)
        QVERIFY2(person(afterRoad).section(u'|', 0, 1) != QStringLiteral("Erika Muster|12.05.1950 14:31:00"),
            qPrintable(person(afterRoad)));
    if (road == QLatin1String("birth data, step")) {
        // A step on the new chart: "Abbruch" takes back that step only.
        QVERIFY(step->Berechne(1.0 / 60.0));
        QCOMPARE(m1().entry.Eing[EingField::GebZeit], QStringLiteral("10:01:00"));
    }

    {
        MessageSink::Recorder rec(0);
        step->BtnClose_Action();
        QVERIFY2(rec.shown.isEmpty() && rec.asked.isEmpty(), qPrintable((rec.shown + rec.asked).join(u'|')));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!step);
    QCOMPARE(m1().chart.pl[0], putsBack ? sunAtOpening : sunAfterRoad);
    const EntryState& expected = putsBack ? atOpening : afterRoad;
    QCOMPARE(person(m1().entry), person(expected));
    if (road == QLatin1String("comment") || road == QLatin1String("transit overlay")
        || road == QLatin1String("trigger dialog")) {
        // The words typed meanwhile stay; the subtitle lines are the page's
        // (the overlay's date, the trigger dialog's text) and the overlay's
        // own record lives beside the chart's.
        EingRecord kept = expected.Eing;
        kept[EingField::Kommentar] = afterRoad.Eing[EingField::Kommentar];
        QStringList differing;
        for (int f = 0; f < EingField::Unused; ++f)
            if ((f < EingField::Subtitle1 || f > EingField::Subtitle3) && m1().entry.Eing[size_t(f)] != kept[size_t(f)])
                differing << QString::number(f) + u':' + m1().entry.Eing[size_t(f)] + u'/' + kept[size_t(f)];
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(u' ')));
    } else {
        // The step's hold on the chart went with its window.
        EntryState without = expected;
        without.steps = StepHold();
        QVERIFY(m1().entry == without);
    }
}

void TestChartOwner::derivedCancelKeepsNewerChart_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("putsBack"); // "Abbruch" brings back the stored radix
    QTest::newRow("AC clock") << QStringLiteral("AC clock") << false;
    QTest::newRow("time step on the derived chart") << QStringLiteral("time step") << true;
}

// Stored Erika, the chart of the Sun on her MC shown; another road computes
// the chart; "Abbruch" of the Pl.MC dialog puts Erika back with her record
// number only over a chart of hers, never over a chart of another radix.
void TestChartOwner::derivedCancelKeepsNewerChart()
{
    QFETCH(QString, road);
    QFETCH(bool, putsBack);
    computeErika();
    read(QStringLiteral("save"));
    const EntryState erika = m1().entry;
    QVERIFY(erika.HorRecNr != 0);
    WindowRegistry& windows = m_context->windows();
    DerivedModes& modes = DerivedUi::modes(windows);
    {
        MessageSink::Recorder rec(0);
        QVERIFY(modes.SelPlMC(0, 1));
    }
    QCOMPARE(person(m1().entry), QStringLiteral("Erika Muster|12.05.1950 12:00:00|0"));

    if (road == QLatin1String("AC clock")) {
        AcClock::instance().RunACUhr();
        AcClock::instance().StopAcUhr();
        QCOMPARE(m1().entry.Eing[EingField::VorName], QStringLiteral("AC-Uhr"));
    } else {
        Stepping1* step = openTimeStep();
        QVERIFY(step);
        QVERIFY(step->Berechne(1.0 / 60.0));
        step->BtnOk_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(person(m1().entry), QStringLiteral("Erika Muster|12.05.1950 12:01:00|0"));
    }
    const EntryState afterRoad = m1().entry;
    QCOMPARE(modes.isShown(DerivedMode::PlMC), putsBack);

    auto* dialog = qobject_cast<Pl2MC*>(windows.open(WindowSlot::Pl2MC));
    QVERIFY(dialog);
    {
        MessageSink::Recorder rec(0);
        dialog->BtnClose_Action();
        QVERIFY2(rec.shown.isEmpty() && rec.asked.isEmpty(), qPrintable((rec.shown + rec.asked).join(u'|')));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().mode.flg_PAx);
    QVERIFY(!modes.isShown(DerivedMode::PlMC));
    if (putsBack) {
        QCOMPARE(person(m1().entry), person(erika));
        QCOMPARE(m1().entry.Eing, erika.Eing);
    } else {
        QCOMPARE(person(m1().entry), person(afterRoad));
        QVERIFY(m1().entry == afterRoad);
    }
}

QTEST_MAIN(TestChartOwner)
#include "tst_chartowner.moc"
