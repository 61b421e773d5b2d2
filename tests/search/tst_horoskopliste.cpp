// The horoscope list and the save dialog offscreen over a temporary database:
// the search with typed quotes and wildcards, the heading sort kept for the
// next opening, deleting (also when the database refuses), the proposal and
// the questions of "Speichern", "Abbruch" beside the comment window, and the
// list's wiring with the chart window's "Laden", "HsVgl" and the menu, the
// special search's description shown whole, and the list beside the table
// editor: read again after each change there, and no row deleted, loaded or
// overwritten under an ID that names another row by then; the editor reads
// its rows again after a delete in the list or a save.

#include "../db/DbTestSupport.h"
#include "../db/FaultVfs.h"
#include "app/PreferenceX.h"
#include "app/ui/DesignForm.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/TextFit.h"
#include "app/ui/WindowRegistry.h"
#include "chart/render/ChartFonts.h"
#include "chart/window/ChartWindow.h"
#include "chart/window/Horoskop.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/OwnLocks.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"
#include "engine/AcClock.h"
#include "search/ui/SaveHorDialog.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/SucheHoroskop.h"
#include "support/CellText.h"
#include "support/HeadingClick.h"
#include "support/TestContext.h"
#include "tables/ui/Dateien.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// A stand-in comment window (slot 4) that counts its closes; with
// `askOnClose` its close runs the save dialog first, as a comment window
// with a changed text does.
class CommentStandIn : public AppWindow {
public:
    explicit CommentStandIn(WindowRegistry& windows)
        : AppWindow(WindowSlot::Kommentar, QString())
        , m_windows(windows)
    {
    }
    static inline int closes = 0;
    static inline bool askOnClose = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        if (askOnClose) {
            if (auto* dialog = qobject_cast<SaveHorDialog*>(m_windows.open(WindowSlot::SaveHorDialog))) {
                QTimer::singleShot(0, dialog, [dialog] { dialog->BtnCancel()->click(); });
                dialog->execModal();
            }
        }
        AppWindow::closeEvent(event);
    }

private:
    WindowRegistry& m_windows;
};

struct Stored {
    QString hrecnr;
    QString nachName;
    QString gebDatum = QStringLiteral("01.01.1990");
};

}

class TestHoroskopListe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void searchTakesTypedText_data();
    void searchTakesTypedText();
    void headingSortKeptForNextOpening();
    void listShowsBeforeItsRows();
    void readingCutShort_data();
    void readingCutShort();
    void deleteRefusedKeepsRow();
    void deletingOnlyRow();
    void proposal_data();
    void proposal();
    void lockedDatabaseIsTold_data();
    void lockedDatabaseIsTold();
    void readRefusedByAnotherProgram_data();
    void readRefusedByAnotherProgram();
    void headingSortNotReadWhole();
    void searchRefusedIsNotMadeLater();
    void overwriteAsksFirst_data();
    void overwriteAsksFirst();
    void newNumberInsteadOfOverwrite();
    void overwriteBoxKeepsTheRow_data();
    void overwriteBoxKeepsTheRow();
    void numberRefusedOrCut_data();
    void numberRefusedOrCut();
    void failedWriteKeepsDialogAndNumber();
    void saveRefillsListAndCommentFlag();
    void saveDoesNotWaitForTheList();
    void cancelLeavesCommentWindowAlone_data();
    void cancelLeavesCommentWindowAlone();
    void listFollowsItsSlot();
    void comparisonReleasedThenChartMode();
    void descriptionShowsWhole();
    void deleteAfterTheEditorRenumbered();
    void editorChangesAreListed_data();
    void editorChangesAreListed();
    void rowChangedElsewhere_data();
    void rowChangedElsewhere();
    void overwriteAfterRenumberingWritesNothing();
    void editorFollowsListAndSave_data();
    void editorFollowsListAndSave();
    void readingKeepsTheChosenChart_data();
    void readingKeepsTheChosenChart();
    void deleteReadsAside_data();
    void deleteReadsAside();

private:
    static SqlConnection& db() { return Datenbank::DuvirOV(); }
    static int rowsStored() { return int(DbSchema::rowCount(db(), QStringLiteral("Horoskope"))); }
    void store(const QList<Stored>& rows);
    QStringList column(SucheHoroskop* list, int c) const;
    QStringList storedNames(qint64 nr) const;
    SucheHoroskop* openList();
    SaveHorDialog* openDialog();
    Horoskop* openChart();
    Dateien* openEditor();
    // "ID|HRecNr|NachName" of every row, sorted: as the list holds them, and
    // as they are stored.
    static QStringList listed(SucheHoroskop* list);
    static QStringList listed(const SqlTableModel& model);
    static QStringList storedRows();
    // The names in ID order.
    static QStringList namesById();
    // The NachName of the chosen row, empty for none.
    static QString chosenName(SucheHoroskop* list);
    // A reading aside starts and ends on a loaded machine within this; the
    // bound only keeps a failing run from hanging.
    static constexpr int kAside = 120000;

    QTemporaryDir m_dir;
    std::unique_ptr<TestContext> m_context;
};

void TestHoroskopListe::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(ChartFonts::loadGlyphFont(VK_RESOURCE_DIR));
    db() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    QVERIFY(db().isOpen());
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestHoroskopListe::init()
{
    m_context->reset();
    applyStartupValues(m1(), QDate(2024, 7, 1));
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    PreferenceX::ResetPrefs();
    ChartWindow::install(m_context->context());
    SearchUi::install(m_context->context());
    m_context->windows().registerWindow(
        WindowSlot::Kommentar, [this] { return new CommentStandIn(m_context->windows()); });
    CommentStandIn::closes = 0;
    CommentStandIn::askOnClose = false;
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = OFF; DELETE FROM Horoskope;")));
}

void TestHoroskopListe::cleanup()
{
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = OFF")));
    QVERIFY(db().exec(DbSchema::horoskopeNumberIndexStatement()));
    AcClock::instance().StopAcUhr();
    TestContext::closeWindows();
}

void TestHoroskopListe::cleanupTestCase()
{
    m_context.reset();
    db().close();
}

void TestHoroskopListe::store(const QList<Stored>& rows)
{
    for (const Stored& r : rows) {
        SqlStatement st = db().prepare(QStringLiteral(
            "INSERT INTO Horoskope (HRecNr, VorName, NachName, GebDatum, GebZeit, ZZ, SZ, Hs1, So, Mk, Kommentar, "
            "dummy,"
            " Flags) VALUES (?, 'Vor', ?, ?, '12:00:00', 'MEZ -1', '0', '010,0', '100,5', '200,0R', '', ?, 68)"));
        QVERIFY(st.bind(1, r.hrecnr) && st.bind(2, r.nachName) && st.bind(3, r.gebDatum)
            && st.bind(4, QString(QChar(0x00B6))) && st.exec());
    }
}

QStringList TestHoroskopListe::column(SucheHoroskop* list, int c) const
{
    QStringList texts;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        texts << cellText(list->model(), r, c);
    return texts;
}

QStringList TestHoroskopListe::storedNames(qint64 nr) const
{
    QStringList names;
    SqlStatement st = db().prepare(QStringLiteral("SELECT NachName FROM Horoskope WHERE HRecNr = ? ORDER BY ID"));
    if (st.bind(1, nr))
        while (st.next())
            names << st.text(0);
    return names;
}

SucheHoroskop* TestHoroskopListe::openList()
{
    auto* list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QCoreApplication::processEvents();
    return list;
}

SaveHorDialog* TestHoroskopListe::openDialog()
{
    auto* dialog = qobject_cast<SaveHorDialog*>(m_context->windows().open(WindowSlot::SaveHorDialog));
    QCoreApplication::processEvents();
    return dialog;
}

Dateien* TestHoroskopListe::openEditor()
{
    TablesUi::registerTableEditor(m_context->context());
    auto* editor = qobject_cast<Dateien*>(m_context->windows().open(WindowSlot::Dateien));
    // The window shows first; its rows follow.
    if (editor && !QTest::qWaitFor([editor] { return !editor->listing(); }))
        return nullptr;
    return editor;
}

QStringList TestHoroskopListe::listed(SucheHoroskop* list)
{
    return listed(*list->model());
}

QStringList TestHoroskopListe::listed(const SqlTableModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << QStringLiteral("%1|%2|%3").arg(model.id(r)).arg(cellText(model, r, 1), cellText(model, r, 3));
    rows.sort();
    return rows;
}

QStringList TestHoroskopListe::storedRows()
{
    QStringList rows;
    SqlStatement st = db().prepare(QStringLiteral("SELECT ID, HRecNr, NachName FROM Horoskope"));
    while (st.next())
        rows << QStringLiteral("%1|%2|%3").arg(st.text(0), st.text(1), st.text(2));
    rows.sort();
    return rows;
}

QStringList TestHoroskopListe::namesById()
{
    QStringList names;
    SqlStatement st = db().prepare(QStringLiteral("SELECT NachName FROM Horoskope ORDER BY ID"));
    while (st.next())
        names << st.text(0);
    return names;
}

QString TestHoroskopListe::chosenName(SucheHoroskop* list)
{
    const int row = list->selectedRow();
    return row < 0 ? QString() : cellText(list->model(), row, 3);
}

Horoskop* TestHoroskopListe::openChart()
{
    auto* chart = qobject_cast<Horoskop*>(m_context->windows().open(WindowSlot::Horoskop));
    QCoreApplication::processEvents();
    return chart;
}

void TestHoroskopListe::searchTakesTypedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // LIKE: ASCII letters in either case, "_" any one character.
    QTest::newRow("prefix in either case") << "mei" << QStringList {"meier", "Meier"};
    QTest::newRow("quote typed") << "O'B" << QStringList {"O'Brien"};
    QTest::newRow("wildcard for the umlaut") << "M_ller" << QStringList {"Müller"};
    QTest::newRow("umlaut itself") << "Mü" << QStringList {"Müller"};
    QTest::newRow("nothing") << "Z" << QStringList {};
    QTest::newRow("statement text") << "x' OR '1'='1" << QStringList {};
}

void TestHoroskopListe::searchTakesTypedText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    store({{"1", "Meier"}, {"2", "meier"}, {"3", "O'Brien"}, {"4", "Müller"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
    QVERIFY(list->BtnZeigen()->isDefault());
    list->SuchFeld()->setText(text);
    QVERIFY(list->BtnSuchen()->isDefault());
    QVERIFY(!list->BtnZeigen()->isDefault());
    // Return in the field searches.
    QTest::keyClick(list->SuchFeld(), Qt::Key_Return);
    QCOMPARE(column(list, 3), found);
    QVERIFY(list->BtnZeigen()->isEnabled());
    QVERIFY(list->BtnZeigen()->isDefault());
    // "X" lists every row again.
    list->BtnClear_Action();
    QCOMPARE(list->SuchFeld()->text(), QString());
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
}

void TestHoroskopListe::headingSortKeptForNextOpening()
{
    store({{"1", "A", "24.12.1950"}, {"2", "B", "1.2.1950"}, {"3", "C", "15.03.-0044"}, {"4", "D", "01.01.-0044"},
        {"5", "E", "12.03.1500 jul"}});
    const QStringList byDate {"01.01.-0044", "15.03.-0044", "12.03.1500 jul", "1.2.1950", "24.12.1950"};
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QHeaderView* header = list->LB2()->horizontalHeader();
    QCOMPARE(header->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("GebDatum"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(4) + 5, 5));
    QCOMPARE(m1().windows.sSortColumn, 4);
    QCOMPARE(column(list, 4), byDate);
    list->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    list = openList();
    QVERIFY(list);
    QCOMPARE(column(list, 4), byDate);
    QVERIFY(list->LB2()->isColumnHidden(0));
    // The design's widths again, where the heading with its sort mark fits
    // ("VorName"), else the heading's ("HRecNr" needs more than 40).
    QCOMPARE(list->LB2()->columnWidth(2), 100);
    QCOMPARE(list->LB2()->columnWidth(1), std::max(40, TextFit::headingWidth(list->LB2()->horizontalHeader(), 1)));
    QVERIFY(list->LB2()->columnWidth(1) > 40);
}

void TestHoroskopListe::listShowsBeforeItsRows()
{
    store({{"1", "Meier"}, {"2", "Müller"}});
    auto* list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QVERIFY(list && list->isVisible());
    // Nothing is read before the window is up; the rows follow aside.
    QCOMPARE(list->model()->rowCount(), 0);
    QVERIFY(list->model()->readsAside());
    bool readingWhileUp = false;
    QTimer::singleShot(0, list, [&] { readingWhileUp = list->model()->reading() && list->isVisible(); });
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 2"));
    QVERIFY(readingWhileUp);
    QCOMPARE(column(list, 3), (QStringList {"Meier", "Müller"}));
}

void TestHoroskopListe::readingCutShort_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("opening") << "opening";
    QTest::newRow("search") << "search";
    QTest::newRow("heading sort") << "sort";
    QTest::newRow("window closed while reading") << "close";
    QTest::newRow("window closed while sorting") << "close sorting";
    QTest::newRow("window closed while it reads after a save") << "close saving";
    // Not cut short: the relist a move asks for waits for no read inside the read.
    QTest::newRow("window moved while reading") << "moved";
}

void TestHoroskopListe::readingCutShort()
{
    QFETCH(QString, when);
    const bool closes = when.startsWith(QLatin1String("close"));
    const bool opening
        = when == QLatin1String("opening") || when == QLatin1String("close") || when == QLatin1String("moved");
    store({{"2", "Zander"}, {"1", "Meier"}, {"3", "Abt"}});
    m1().windows.sSortColumn = 1;
    const QStringList byNumber {"Meier", "Zander", "Abt"};
    QPointer<SucheHoroskop> list = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QVERIFY(list);
    if (!opening) {
        QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
        QCOMPARE(column(list, 3), byNumber);
    }
    QPointer<SaveHorDialog> dialog;
    if (when == QLatin1String("close saving")) {
        dialog = openDialog();
        QVERIFY(dialog);
        dialog->EditHorNr()->setText(QStringLiteral("4"));
    }

    // "Abbruch", the window closing or moving, at the first turn of the event
    // loop while the rows are read aside.
    bool whileReading = false;
    QTimer during;
    connect(&during, &QTimer::timeout, list, [&] {
        if (!list->model()->reading() && !list->model()->refreshing())
            return;
        during.stop();
        whileReading = true;
        if (closes) {
            // The save dialog too: every window closing, as at the end.
            if (dialog)
                dialog->close();
            list->close();
        } else if (when == QLatin1String("moved")) {
            // A drag: the move, then the turns of the loop that follow it.
            QMoveEvent move(list->pos() + QPoint(40, 30), list->pos());
            QCoreApplication::sendEvent(list, &move);
            QCoreApplication::processEvents();
        } else {
            list->model()->stopReading();
        }
    });
    during.start(0);
    if (when == QLatin1String("search")) {
        list->SuchFeld()->setText(QStringLiteral("Mei"));
        list->BtnSuchen_Action();
    } else if (when == QLatin1String("sort") || when == QLatin1String("close sorting")) {
        emit list->LB2()->horizontalHeader()->sectionClicked(3);
    } else if (dialog) {
        // The chart is stored; only the list's reading after it is cut short.
        QVERIFY(dialog->BtnSpeichern_Action());
        QCOMPARE(rowsStored(), 4);
        QTRY_VERIFY(whileReading);
    } else {
        QCoreApplication::processEvents();
    }
    QVERIFY(whileReading);
    QVERIFY(!list || !list->model()->reading());

    if (closes) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!list);
        QVERIFY(!dialog);
        QVERIFY(!m1().windows.Flg_SucheHor);
        QVERIFY(!m_context->windows().find(WindowSlot::SucheHoroskop));
        return;
    }
    QVERIFY(list->isVisible());
    if (when == QLatin1String("moved")) {
        // The rows of the read under way stay.
        QVERIFY(!list->model()->cancelled());
        QCOMPARE(column(list, 3), byNumber);
        QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
        return;
    }
    if (when == QLatin1String("sort")) {
        // The rows keep their order, the heading its mark, the next opening its column.
        QCOMPARE(column(list, 3), byNumber);
        QCOMPARE(list->LB2()->horizontalHeader()->sortIndicatorSection(), 1);
        QCOMPARE(m1().windows.sSortColumn, 1);
    } else {
        // No rows rather than some, and the label says why.
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: abgebrochen"));
    }
    // The next reading lists its rows and, cut short before, their count.
    list->SuchFeld()->setText(QStringLiteral("Mei"));
    list->BtnSuchen_Action();
    QCOMPARE(column(list, 3), QStringList {"Meier"});
    QCOMPARE(list->AnzahlRecs()->text(),
        when == QLatin1String("sort") ? QStringLiteral("Records: 3") : QStringLiteral("Records: 1"));
    list->BtnClear_Action();
    QCOMPARE(column(list, 3), byNumber);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
}

void TestHoroskopListe::deleteRefusedKeepsRow()
{
    store({{"1", "Meier"}, {"2", "Müller"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    list->LB2()->selectRow(0);
    MessageSink::Recorder rec(0); // "Löschen"
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = ON")));
    list->BtnHorDelete_Action();
    QCOMPARE(rec.asked.size(), 1);
    QVERIFY(rec.asked.first().contains(QStringLiteral("( Einen Record) wirklich löschen?")));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    QVERIFY(!db().inTransaction());
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = OFF")));
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 2"));
    QCOMPARE(rowsStored(), 2);

    // "Abbruch" in the question deletes nothing.
    MessageSink::Recorder cancel(1);
    list->BtnHorDelete_Action();
    QCOMPARE(rowsStored(), 2);
}

void TestHoroskopListe::deletingOnlyRow()
{
    store({{"1", "Meier"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QVERIFY(!list->BtnHorDelete()->isEnabled());
    // A press on the row enables "zeigen" and "Löschen".
    const QRect cell = list->LB2()->visualRect(list->model()->index(0, 3));
    QTest::mouseClick(list->LB2()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(list->BtnHorDelete()->isEnabled());
    QVERIFY(list->BtnZeigen()->isEnabled());
    MessageSink::Recorder rec(0);
    list->BtnHorDelete()->click();
    QCOMPARE(rec.shown, QStringList());
    QTRY_COMPARE(list->model()->rowCount(), 0);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 0"));
    QCOMPARE(rowsStored(), 0);
}

void TestHoroskopListe::proposal_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<qint64>("own");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("fields"); // at opening, after "Neue Nr", after another
    QTest::addColumn<bool>("indexed");
    QTest::newRow("new chart: highest + 1, not the last row")
        << QStringList {"12", "40", "7"} << qint64(0) << "40" << QStringList {"41", "41", "42"} << true;
    QTest::newRow("stored chart keeps its number")
        << QStringList {"12", "40", "7"} << qint64(7) << "40" << QStringList {"7", "41", "42"} << true;
    QTest::newRow("empty table") << QStringList {} << qint64(0) << "" << QStringList {"1", "1", "2"} << true;
    QTest::newRow("rows without numbers")
        << QStringList {"", "abc"} << qint64(0) << "" << QStringList {"1", "1", "2"} << true;
    // The making of the index cut short: the table is read aside.
    QTest::newRow("new chart without the index")
        << QStringList {"12", "40", "7"} << qint64(0) << "40" << QStringList {"41", "41", "42"} << false;
    QTest::newRow("empty table without the index")
        << QStringList {} << qint64(0) << "" << QStringList {"1", "1", "2"} << false;
}

void TestHoroskopListe::proposal()
{
    QFETCH(QStringList, numbers);
    QFETCH(qint64, own);
    QFETCH(QString, label);
    QFETCH(QStringList, fields);
    QFETCH(bool, indexed);
    for (const QString& n : numbers)
        store({{n, QStringLiteral("Row") + n}});
    if (!indexed)
        QVERIFY(db().exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    m1().entry.HorRecNr = own;
    // Read aside, the event loop turns while the dialog waits for the number.
    bool turnedWhileReading = false;
    QTimer::singleShot(0, [&] { turnedWhileReading = LongWork::waiting(); });
    SaveHorDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(turnedWhileReading, !indexed);
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->HorNrTxt()->text(), label);
    QCOMPARE(dialog->EditHorNr()->text(), fields.at(0));
    dialog->NeueNr()->click();
    QCOMPARE(dialog->EditHorNr()->text(), fields.at(1));
    dialog->NeueNr()->click();
    QCOMPARE(dialog->EditHorNr()->text(), fields.at(2));
    QCOMPARE(dialog->HorNrTxt()->text(), label);
}

void TestHoroskopListe::lockedDatabaseIsTold_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("indexed"); // without the index the dialog reads aside
    QTest::addColumn<bool>("own"); // a write of the program holds the file, else another program
    QTest::newRow("Sichern") << "dialog" << true << false;
    QTest::newRow("Sichern without the index") << "dialog" << false << false;
    QTest::newRow("list") << "list" << true << false;
    // The list read before the lock; a click on a heading sorts by a column
    // whose cells are read then.
    QTest::newRow("heading sort") << "sort" << true << false;
    // A write of the program's own (the table editor's tidy of many charts)
    // holds the file longer than a second and stores a chart: the list's
    // reading waits for it and lists that chart, nothing told. The list
    // opened meanwhile, and the list open, read again after a save.
    QTest::newRow("list, the program's own write") << "list" << true << true;
    QTest::newRow("list read again, the program's own write") << "refresh" << true << true;
}

void TestHoroskopListe::lockedDatabaseIsTold()
{
    QFETCH(QString, window);
    QFETCH(bool, indexed);
    QFETCH(bool, own);
    store({{QStringLiteral("12"), QStringLiteral("Muster")}});
    if (!indexed)
        QVERIFY(db().exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    SucheHoroskop* list = nullptr;
    if (window == QLatin1String("sort") || window == QLatin1String("refresh")) {
        if (window == QLatin1String("sort"))
            store({{QStringLiteral("13"), QStringLiteral("Abel")}});
        list = openList();
        QVERIFY(list);
        const QStringList listed
            = window == QLatin1String("sort") ? QStringList {"Muster", "Abel"} : QStringList {"Muster"};
        QTRY_COMPARE(column(list, 3), listed);
    }
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    SqlConnection writer;
    bool committed = false;
    // What the write is told to do goes with the test, however it ends.
    QObject writing;
    std::optional<FaultVfs> layer;
    if (own) {
        QVERIFY(writer.open(db().fileName(), Datenbank::fileKey()));
        QVERIFY(writer.exec(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO Horoskope (HRecNr, VorName, NachName, dummy) "
                                           "VALUES (13, 'Vor', 'Zeller', '¶');")));
        // The write ends a second and a half after the list's reading was
        // first kept out (seen waiting).
        FaultVfs::Faults faults;
        faults.lockRefused = [&, seen = std::make_shared<std::atomic<bool>>(false)](int) {
            if (!OwnLocks::onReadingThread() || seen->exchange(true))
                return;
            QMetaObject::invokeMethod(
                &writing, [&] { QTimer::singleShot(1500, &writing, [&] { committed = writer.commit(); }); },
                Qt::QueuedConnection);
        };
        layer.emplace(faults);
    } else {
        QVERIFY(other.write());
    }
    MessageSink::Recorder rec;
    const QStringList told {
        QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ").arg(QDir::toNativeSeparators(db().fileName()))
        + Datenbank::heldByOtherProgramText()};
    if (window == QLatin1String("dialog")) {
        QPointer<SaveHorDialog> dialog = openDialog();
        // Told as the lock, not as an empty table to check; nothing proposed.
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        QCOMPARE(rec.shown, told);
    } else if (window == QLatin1String("sort")) {
        // Told, and not shown as sorted: the rows, the heading's mark and the
        // column of the next opening stay as they were.
        const int sortedBy = m1().windows.sSortColumn;
        emit list->LB2()->horizontalHeader()->sectionClicked(3);
        QCOMPARE(rec.shown, QStringList {told.first() + QStringLiteral(" Die Liste wurde nicht sortiert.")});
        QCOMPARE(column(list, 3), (QStringList {"Muster", "Abel"}));
        QCOMPARE(list->LB2()->horizontalHeader()->sortIndicatorSection(), sortedBy);
        QCOMPARE(m1().windows.sSortColumn, sortedBy);
    } else if (own) {
        // Read aside once, not failed and read again here (a new filling).
        std::optional<QSignalSpy> filled;
        if (list)
            filled.emplace(list->model(), &QAbstractItemModel::modelReset);
        if (window == QLatin1String("list")) {
            list = openList();
            QVERIFY(list);
        } else {
            emit chartEvents().storedChartsChanged();
        }
        const QString both = QStringLiteral("Records: 2");
        QTRY_VERIFY_WITH_TIMEOUT(!rec.shown.isEmpty() || list->AnzahlRecs()->text() == both, kAside);
        QCOMPARE(rec.shown, QStringList());
        QVERIFY(committed);
        QCOMPARE(list->AnzahlRecs()->text(), both);
        QVERIFY(!list->model()->refreshing());
        QCOMPARE(column(list, 3), (QStringList {"Muster", "Zeller"}));
        // The headings too, looked up again once the write let go.
        QCOMPARE(list->model()->headings(), DbSchema::horoskopeColumns());
        if (filled)
            QCOMPARE(filled->size(), 0);
    } else {
        list = openList();
        QVERIFY(list);
        QTRY_COMPARE(rec.shown, told);
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: nicht gelesen"));
    }
    other.close();
    layer.reset();
    QCOMPARE(rowsStored(), window == QLatin1String("sort") || own ? 2 : 1);
}

void TestHoroskopListe::headingSortNotReadWhole()
{
    // More charts than one block of a reading holds, listed by ID; NachName
    // the other way round.
    const int n = SqlTableModel::kReadBlockRows + 10;
    QVERIFY(insertNumbered(db(), 1, n,
        QStringLiteral("INSERT INTO Horoskope (ID, HRecNr, VorName, NachName, GebDatum) SELECT i, i, 'Vor', "
                       "printf('Name %06d', %1 - i), '01.01.1990' FROM k")
            .arg(n + 1)));
    const int sortedBy = m1().windows.sSortColumn;
    SucheHoroskop* list = openList();
    QVERIFY(list);
    SqlTableModel* model = list->model();
    QTRY_COMPARE(model->rowCount(), n);
    QTRY_VERIFY(!model->reading() && !model->refreshing());
    QHeaderView* header = list->LB2()->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), sortedBy);
    const auto ends = [model, n] { return QStringList {cellText(model, 0, 3), cellText(model, n - 1, 3)}; };
    QCOMPARE(ends(), (QStringList {"Name 016394", "Name 000001"}));

    // Another program takes the file before the sort by NachName reads its
    // second block.
    LockAtSecondBlock other(*model);
    MessageSink::Recorder rec;
    clickHeading(list->LB2(), 3);
    QVERIFY(other.taken());
    // Told; the rows in the order they had, the heading's mark with them,
    // and the next opening sorted as before.
    QCOMPARE(rec.shown, QStringList {sortNotReadText(db().fileName())});
    QCOMPARE(ends(), (QStringList {"Name 016394", "Name 000001"}));
    QCOMPARE(header->sortIndicatorSection(), sortedBy);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(m1().windows.sSortColumn, sortedBy);

    // Let go of, the same click sorts.
    other.letGo();
    clickHeading(list->LB2(), 3);
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(ends(), (QStringList {"Name 000001", "Name 016394"}));
    QCOMPARE(header->sortIndicatorSection(), 3);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(m1().windows.sSortColumn, 3);
}

void TestHoroskopListe::overwriteAsksFirst_data()
{
    QTest::addColumn<qint64>("own");
    QTest::addColumn<QString>("vorName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("question");
    // Rows: 12 "Vor Zwölf", 40 "Vor Vierzig", 7 "Vor Sieben", 7 "Vor Sieben B", 1 "Erika Muster"; the
    // chart's last name is "Neu", or "Muster" in the rows named after Erika.
    QTest::newRow("another person's number") << qint64(0) << "Vor"
                                             << "12"
                                             << "Die HorNr 12 gehört „Vor Zwölf“. Überschreiben?";
    QTest::newRow("number of several rows, two people")
        << qint64(7) << "Vor"
        << "7"
        << "Die HorNr 7 gehört „Vor Sieben“, „Vor Sieben B“. Überschreiben?";
    // Saved as 1, then new names typed over the chart: the number is its own.
    QTest::newRow("the chart's own number, other names") << qint64(1) << "Max"
                                                         << "1"
                                                         << "Die HorNr 1 gehört „Erika Muster“. Überschreiben?";
    QTest::newRow("same person, another chart's number")
        << qint64(0) << "Erika"
        << "1"
        << "Die HorNr 1 ist schon vergeben (1 Records). Überschreiben?";
    QTest::newRow("the chart's own row, same names") << qint64(1) << "erika "
                                                     << "1"
                                                     << "";
    QTest::newRow("a free number") << qint64(40) << "Vor"
                                   << "41"
                                   << "";
    // The making of the index cut short: the names are read aside, the rows
    // written by their IDs.
    QTest::newRow("number of several rows, without the index")
        << qint64(7) << "Vor"
        << "7"
        << "Die HorNr 7 gehört „Vor Sieben“, „Vor Sieben B“. Überschreiben?";
    QTest::newRow("a free number, without the index") << qint64(40) << "Vor"
                                                      << "41"
                                                      << "";
}

void TestHoroskopListe::overwriteAsksFirst()
{
    QFETCH(qint64, own);
    QFETCH(QString, vorName);
    QFETCH(QString, typed);
    QFETCH(QString, question);
    const bool indexed = !QByteArray(QTest::currentDataTag()).endsWith("without the index");
    store({{"12", "Zwölf"}, {"40", "Vierzig"}, {"7", "Sieben"}, {"7", "Sieben B"}});
    if (!indexed)
        QVERIFY(db().exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    QVERIFY(
        db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, 'Erika', 'Muster')")));
    m1().entry.HorRecNr = own;
    m1().entry.Eing[EingField::VorName] = vorName;
    m1().entry.Eing[EingField::NachName]
        = vorName.startsWith(QLatin1String("Vor")) ? QStringLiteral("Neu") : QStringLiteral("Muster");
    const QString written = m1().entry.Eing[EingField::NachName];
    const qint64 nr = typed.toLongLong();
    const QStringList before = storedNames(nr);
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    dialog->EditHorNr()->setText(typed);
    if (!question.isEmpty()) {
        // "Abbruch": nothing written, the dialog stays with the typed number.
        MessageSink::Recorder cancel(2);
        QVERIFY(!dialog->BtnSpeichern_Action());
        QCOMPARE(cancel.asked, QStringList {question});
        QCOMPARE(storedNames(nr), before);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->EditHorNr()->text(), typed);
        QCOMPARE(m1().entry.HorRecNr, own);
    }
    MessageSink::Recorder rec(0);
    bool turnedWhileReading = false;
    QTimer::singleShot(0, [&] { turnedWhileReading = LongWork::waiting(); });
    // Return presses "Speichern".
    QTest::keyClick(dialog->EditHorNr(), Qt::Key_Return);
    QCOMPARE(turnedWhileReading, !indexed);
    QCOMPARE(rec.asked, question.isEmpty() ? QStringList() : QStringList {question});
    QCOMPARE(rec.shown, QStringList());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(m1().entry.HorRecNr, nr);
    const QStringList after = storedNames(nr);
    QVERIFY(!after.isEmpty());
    for (const QString& name : after)
        QCOMPARE(name, written);
}

void TestHoroskopListe::newNumberInsteadOfOverwrite()
{
    // Erika Muster saved as 1; new names typed over the chart, then "Speichern".
    store({{"1", "Muster"}, {"5", "Fünf"}});
    m1().entry.HorRecNr = 1;
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Max");
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Neu");
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("1"));
    {
        MessageSink::Recorder newNumber(1); // "Neue Nummer"
        QVERIFY(!dialog->BtnSpeichern_Action());
        QCOMPARE(newNumber.asked, QStringList {QStringLiteral("Die HorNr 1 gehört „Vor Muster“. Überschreiben?")});
        QCOMPARE(newNumber.shown, QStringList());
    }
    // The next free number is proposed; nothing is written yet.
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("6"));
    QCOMPARE(storedNames(1), QStringList {QStringLiteral("Muster")});
    QCOMPARE(storedNames(6), QStringList());
    QCOMPARE(m1().entry.HorRecNr, qint64(1));
    MessageSink::Recorder rec(0);
    QVERIFY(dialog->BtnSpeichern_Action());
    QCOMPARE(rec.asked, QStringList());
    QCOMPARE(storedNames(1), QStringList {QStringLiteral("Muster")});
    QCOMPARE(storedNames(6), QStringList {QStringLiteral("Neu")});
    QCOMPARE(m1().entry.HorRecNr, qint64(6));
}

void TestHoroskopListe::overwriteBoxKeepsTheRow_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("Return") << "Return";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close button") << "close";
}

void TestHoroskopListe::overwriteBoxKeepsTheRow()
{
    // The program's own question box, offscreen: Erika Muster is saved as 1,
    // new names are typed over the chart, "Speichern".
    QFETCH(QString, action);
    QVERIFY(
        db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, 'Erika', 'Muster')")));
    m1().entry.HorRecNr = 1;
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Max");
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Neu");
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("1"));

    MessageSink::Recorder rec; // restores the handlers afterwards
    MessageSink::setAskHandler(&MessageBoxes::ask);
    QString question;
    QString defaultCaption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        question = box->text();
        if (box->defaultButton())
            defaultCaption = box->defaultButton()->text();
        if (action == QLatin1String("close"))
            box->close();
        else
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box,
                action == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Escape);
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible())
                box->buttons().constFirst()->click();
        });
    });
    QVERIFY(!dialog->BtnSpeichern_Action());
    QCOMPARE(question, QStringLiteral("Die HorNr 1 gehört „Erika Muster“. Überschreiben?"));
    QCOMPARE(defaultCaption, QStringLiteral("Abbruch"));
    // "Abbruch": Erika's row stays, the dialog stays with its number.
    QCOMPARE(storedNames(1), QStringList {QStringLiteral("Muster")});
    QCOMPARE(rowsStored(), 1);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("1"));
    QCOMPARE(m1().entry.HorRecNr, qint64(1));
    QCOMPARE(rec.shown, QStringList());
}

void TestHoroskopListe::numberRefusedOrCut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("stored");
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("negative") << "-3" << qint64(0);
    QTest::newRow("letters") << "abc" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("fraction cut") << "13.9" << qint64(13);
}

void TestHoroskopListe::numberRefusedOrCut()
{
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    m1().entry.HorRecNr = 5;
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    dialog->EditHorNr()->setText(typed);
    MessageSink::Recorder rec;
    dialog->BtnSpeichern()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (stored == 0) {
        QCOMPARE(rec.shown, QStringList {QStringLiteral("Bitte eine HorNr größer als 0 eingeben.")});
        QVERIFY(dialog);
        QCOMPARE(m1().entry.HorRecNr, qint64(5));
        QCOMPARE(rowsStored(), 0);
    } else {
        QVERIFY(!dialog);
        QCOMPARE(m1().entry.HorRecNr, stored);
        QCOMPARE(storedNames(stored).size(), 1);
    }
}

void TestHoroskopListe::failedWriteKeepsDialogAndNumber()
{
    m1().entry.HorRecNr = 7;
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    dialog->EditHorNr()->setText(QStringLiteral("99"));
    QVERIFY(db().exec(QStringLiteral("PRAGMA query_only = ON")));
    MessageSink::Recorder rec;
    QVERIFY(!dialog->BtnSpeichern_Action());
    QVERIFY(rec.shown.contains(QStringLiteral("Record konnte nicht geschrieben werden.")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(m1().entry.HorRecNr, qint64(7));
    QVERIFY(!m1().windows.Flg_DoBkup);
}

void TestHoroskopListe::saveRefillsListAndCommentFlag()
{
    store({{"1", "A"}, {"2", "B"}, {"3", "C"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    list->LB2()->selectRow(2);
    m1().entry.Eing[EingField::Kommentar] = QStringLiteral("{\\rtf1 Kommentar}");
    m1().mode.Flg_Komment = false;
    QSignalSpy display(&chartEvents(), &ChartEvents::displayChanged);
    SaveHorDialog* dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("4"));
    QVERIFY(dialog->BtnSpeichern_Action());
    // The list follows once the save has returned.
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
    QCOMPARE(list->model()->rowCount(), 4);
    QCOMPARE(list->selectedRow(), 2);
    QVERIFY(m1().mode.Flg_Komment);
    QCOMPARE(display.size(), 1);
    QVERIFY(m1().windows.Flg_DoBkup);
}

void TestHoroskopListe::saveDoesNotWaitForTheList()
{
    store({{"1", "A"}, {"2", "B"}, {"3", "C"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    // The list's readings wait on their thread before their first block
    // while `hold` stands.
    std::atomic<bool> hold {true};
    std::atomic<int> pauses {0};
    list->model()->setReadPause([&] {
        ++pauses;
        while (hold.load())
            QThread::yieldCurrentThread();
    });
    QSignalSpy readings(list->model(), &QAbstractItemModel::layoutChanged);
    // A save that waited for the list would turn the event loop inside it
    // (which lets its reading go on, so as not to hang).
    bool saving = false;
    bool turnedWhileSaving = false;
    const auto save = [&](const QString& name) {
        m1().entry.HorRecNr = 0;
        m1().entry.Eing[EingField::NachName] = name;
        QPointer<SaveHorDialog> dialog = openDialog();
        QTimer::singleShot(0, list, [&] {
            if (saving) {
                turnedWhileSaving = true;
                hold = false;
            }
        });
        saving = true;
        const bool saved = dialog && dialog->BtnSpeichern_Action();
        saving = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return saved && !dialog;
    };
    QVERIFY(save(QStringLiteral("D")));
    QVERIFY(!turnedWhileSaving);
    QCOMPARE(rowsStored(), 4);
    QCOMPARE(pauses.load(), 0);

    // The list reads aside afterwards, nothing waiting for it. While it
    // reads: its rows stay on screen; a second save is written at once; it
    // and more news end in one more reading.
    QTRY_VERIFY(pauses.load() > 0);
    QVERIFY(list->model()->refreshing());
    QVERIFY(!LongWork::waiting());
    QCOMPARE(column(list, 3), (QStringList {"A", "B", "C"}));
    QVERIFY(save(QStringLiteral("E")));
    QCOMPARE(rowsStored(), 5);
    emit chartEvents().storedChartsChanged();
    emit chartEvents().storedChartsChanged();
    QTest::qWait(20);
    QCOMPARE(column(list, 3), (QStringList {"A", "B", "C"}));
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    QCOMPARE(readings.size(), 0);
    hold = false;
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 5"));
    QTRY_VERIFY(!list->model()->refreshing());
    QTest::qWait(20);
    QCOMPARE(readings.size(), 2);
    QCOMPARE(pauses.load(), 2);
    QCOMPARE(column(list, 3), (QStringList {"A", "B", "C", "D", "E"}));
}

void TestHoroskopListe::cancelLeavesCommentWindowAlone_data()
{
    QTest::addColumn<bool>("fromItsClose");
    QTest::addColumn<QString>("comment");
    // "Sichern" with the comment window open: it stays, with its words.
    QTest::newRow("comment window open") << false << "Text";
    // Its own close offered the dialog: it closes once, as it was closing.
    QTest::newRow("comment window closing") << true << "Text";
    QTest::newRow("empty comment") << false << "";
}

void TestHoroskopListe::cancelLeavesCommentWindowAlone()
{
    QFETCH(bool, fromItsClose);
    QFETCH(QString, comment);
    m1().entry.Eing[EingField::Kommentar] = comment;
    m1().mode.Flg_Komment = comment.isEmpty();
    QPointer<AppWindow> text = m_context->windows().open(WindowSlot::Kommentar);
    QVERIFY(text);
    if (fromItsClose) {
        CommentStandIn::askOnClose = true;
        text->close();
    } else {
        SaveHorDialog* dialog = openDialog();
        QVERIFY(dialog);
        dialog->BtnCancel()->click();
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(CommentStandIn::closes, fromItsClose ? 1 : 0);
    QCOMPARE(m1().windows.isOpen(WindowSlot::Kommentar), !fromItsClose);
    QVERIFY(!m1().windows.isOpen(WindowSlot::SaveHorDialog));
    QCOMPARE(m1().mode.Flg_Komment, !comment.isEmpty());
    QCOMPARE(rowsStored(), 0);
}

void TestHoroskopListe::listFollowsItsSlot()
{
    store({{"1", "Meier"}});
    Horoskop* chart = openChart();
    QVERIFY(chart);
    auto* laden = chart->findChild<QToolButton*>(QStringLiteral("BBSuche"));
    QAction* item = MenuRegistry::instance().action(QStringLiteral("AblageSucheHoroskop"));
    QVERIFY(laden && item);
    QVERIFY(laden->isEnabled() && item->isEnabled());
    const auto agree = [&](bool open) {
        return m1().windows.isOpen(WindowSlot::SucheHoroskop) == open && laden->isChecked() == open
            && item->isChecked() == open && m1().windows.Flg_SucheHor == open;
    };
    const auto list = [this] { return m_context->windows().find<SucheHoroskop>(WindowSlot::SucheHoroskop); };

    // "Laden" opens, the close box closes.
    QTest::mouseClick(laden, Qt::LeftButton);
    QVERIFY(agree(true));
    list()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(agree(false));

    // The menu command opens in chart mode and closes the open list.
    m1().mode.Flg_Trans = true;
    MenuDispatcher::instance().dispatch(QStringLiteral("AblageSucheHoroskop"));
    QVERIFY(agree(true));
    QVERIFY(!m1().mode.Flg_Trans);
    MenuDispatcher::instance().dispatch(QStringLiteral("AblageSucheHoroskop"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(agree(false));

    // "Abbruch" and Escape close it, "Laden" released too.
    QTest::mouseClick(laden, Qt::LeftButton);
    QVERIFY(agree(true));
    list()->BtnAbbrechen()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(agree(false));
    QTest::mouseClick(laden, Qt::LeftButton);
    QTest::keyClick(list(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(agree(false));
    QTest::mouseClick(laden, Qt::LeftButton);
    QTest::mouseClick(laden, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(agree(false));

    // The special search's toggle follows its window (slot registered).
    QTest::mouseClick(laden, Qt::LeftButton);
    QVERIFY(list()->BtnSucheSpezial()->isEnabled());
    QVERIFY(!list()->BtnSucheSpezial()->isChecked());
}

void TestHoroskopListe::comparisonReleasedThenChartMode()
{
    store({{"1", "Meier", "12.05.1950"}, {"2", "Müller", "01.02.1990"}});
    Horoskop* chart = openChart();
    QVERIFY(chart);
    auto* hsv = chart->findChild<QToolButton*>(QStringLiteral("BBHsVergleich"));
    QVERIFY(hsv && hsv->isEnabled());
    QTest::mouseClick(hsv, Qt::LeftButton);
    QVERIFY(m1().mode.Flg_HsV && m1().mode.Flg_Trans);
    SucheHoroskop* list = m_context->windows().find<SucheHoroskop>(WindowSlot::SucheHoroskop);
    QVERIFY(list);
    // The rows follow once the window shows.
    QTRY_COMPARE(list->model()->rowCount(), 2);
    QVERIFY(list->BBHsVergleich()->isVisible() && list->BBHsVergleich()->isChecked());
    QVERIFY(hsv->isChecked());

    // Releasing "HsVgl ist aktiv" ends the comparison; the list stays.
    QTest::mouseClick(list->BBHsVergleich(), Qt::LeftButton);
    QVERIFY(!list->BBHsVergleich()->isVisible());
    QVERIFY(!m1().mode.Flg_HsV && !m1().mode.Flg_Trans);
    QVERIFY(!hsv->isChecked());
    QVERIFY(!MenuRegistry::instance().action(QStringLiteral("ExtrasHsVergleich"))->isChecked());
    QVERIFY(list->isVisible());

    // "zeigen" loads the row as the chart and closes the list.
    int row = column(list, 3).indexOf(QStringLiteral("Müller"));
    QVERIFY(row >= 0);
    QTest::mouseClick(
        list->LB2()->viewport(), Qt::LeftButton, {}, list->LB2()->visualRect(list->model()->index(row, 3)).center());
    QVERIFY(list->BtnZeigen()->isEnabled());
    QSignalSpy changed(&chartEvents(), &ChartEvents::chartChanged);
    QSignalSpy loaded(&chartEvents(), &ChartEvents::storedChartLoaded);
    QSignalSpy loading(&chartEvents(), &ChartEvents::storedChartLoading);
    const int renders = chart->renderCount();
    QTest::mouseClick(list->BtnZeigen(), Qt::LeftButton);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(loaded.size(), 1);
    // Loaded as the chart: the old chart's group-fate texts are told to go first.
    QCOMPARE(loading.size(), 1);
    QVERIFY(chart->renderCount() > renders);
    QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("Müller"));
    QCOMPARE(m1().entry.HorRecNr, qint64(2));
    QCOMPARE(m1().chart.pl[0], 100.5);
    QCOMPARE(m1().chart.plr[10], QStringLiteral("R"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_context->windows().find(WindowSlot::SucheHoroskop));

    // A double click loads and leaves the list open; the running point goes off.
    m1().display.flg_LP = true;
    list = openList();
    QVERIFY(list);
    row = column(list, 3).indexOf(QStringLiteral("Meier"));
    const QRect cell = list->LB2()->visualRect(list->model()->index(row, 3));
    QTest::mouseClick(list->LB2()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(list->LB2()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("Meier"));
    QVERIFY(!m1().display.flg_LP);
    QVERIFY(m_context->windows().find(WindowSlot::SucheHoroskop));
}

void TestHoroskopListe::descriptionShowsWhole()
{
    store({{"1", "Meier"}});
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // The description of an aspect search ends in its degree sign; the line
    // grows to the left for it, not over the record buttons, and shrinks back.
    QLineEdit* line = list->Beschrtxt();
    const QRect design = line->geometry();
    const QString text = QStringLiteral(" Pl1= So  zu Pl2= Mo  in Opp. und Orb. = 180º");
    list->setDescription(text);
    const int frame = line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, line);
    QVERIFY2(line->fontMetrics().horizontalAdvance(text) <= line->contentsRect().width() - 2 * frame - 4,
        qPrintable(QString::number(line->width())));
    QCOMPARE(line->geometry().right(), design.right());
    QVERIFY(line->x() > DesignForm::of(list)->get<QPushButton>(u"BtnFirstR")->geometry().right());
    list->setDescription(QString());
    QCOMPARE(line->geometry(), design);
}

void TestHoroskopListe::deleteAfterTheEditorRenumbered()
{
    // Four charts; the table editor and the list open side by side.
    store({{"1", "Anna"}, {"2", "Bernd"}, {"3", "Clara"}, {"4", "Dora"}});
    Dateien* editor = openEditor();
    QVERIFY(editor);
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
    QCOMPARE(column(list, 3), (QStringList {"Anna", "Bernd", "Clara", "Dora"}));

    // "Löschen!" of Anna in the editor renumbers the IDs: Bernd 1, Clara 2, Dora 3.
    MessageSink::Recorder rec(0); // "Löschen"
    const int anna = cellText(editor->model(), 0, 3) == QLatin1String("Anna") ? 0 : -1;
    QVERIFY(anna == 0);
    editor->list()->selectRow(anna);
    editor->BtnDelete_Action();
    QCOMPARE(storedRows(), (QStringList {"1|2|Bernd", "2|3|Clara", "3|4|Dora"}));
    // The list follows aside.
    QTRY_COMPARE(listed(list), storedRows());

    // Clara chosen in the list and deleted there: Clara goes, Dora stays.
    const int clara = column(list, 3).indexOf(QStringLiteral("Clara"));
    QVERIFY(clara >= 0);
    list->LB2()->selectRow(clara);
    list->BtnHorDelete_Action();
    QCOMPARE(namesById(), (QStringList {"Bernd", "Dora"}));
    QTRY_COMPARE(column(list, 3), (QStringList {"Bernd", "Dora"}));
    QCOMPARE(rec.shown, QStringList());
}

void TestHoroskopListe::editorChangesAreListed_data()
{
    QTest::addColumn<QString>("road");
    // The chart chosen in the list afterwards: Clara stays chosen while her
    // ID names her, never the chart that has her ID now.
    QTest::addColumn<QString>("chosen");
    QTest::newRow("Löschen!") << "delete"
                              << "";
    QTest::newRow("Aufräumen (Dora has her ID now)") << "tidy"
                                                     << "";
    QTest::newRow("Einfügen") << "insert"
                              << "Clara";
    QTest::newRow("Importieren") << "import"
                                 << "Clara";
    QTest::newRow("Alle löschen!") << "delete all"
                                   << "";
    QTest::newRow("her name edited in its cell") << "edit"
                                                 << "";
    QTest::newRow("another name edited in its cell") << "edit Dora"
                                                     << "Clara";
}

void TestHoroskopListe::editorChangesAreListed()
{
    // IDs 1, 3, 4: a gap for "Aufräumen" to close.
    QFETCH(QString, road);
    QFETCH(QString, chosen);
    store({{"1", "Anna"}, {"2", "Bernd"}, {"3", "Clara"}, {"4", "Dora"}});
    QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE ID = 2")));
    const QString file = m_dir.filePath(QStringLiteral("import.txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("9\tEmil\tEmil\t\xb6\r\n").toUtf8());
    }
    m_context->context().dialogs.openFile = [&](QWidget*, const FileChoice&) { return file; };
    Dateien* editor = openEditor();
    QVERIFY(editor);
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    QCOMPARE(listed(list), (QStringList {"1|1|Anna", "3|3|Clara", "4|4|Dora"}));
    list->LB2()->selectRow(column(list, 3).indexOf(QStringLiteral("Clara")));

    MessageSink::Recorder rec(0); // "Löschen"
    if (road == QLatin1String("delete")) {
        editor->list()->selectRow(0);
        editor->BtnDelete_Action();
    } else if (road == QLatin1String("tidy")) {
        editor->BtnVacuum_Action();
    } else if (road == QLatin1String("insert")) {
        editor->BtnInsert_Action();
    } else if (road == QLatin1String("import")) {
        editor->DatenImport1();
    } else if (road == QLatin1String("delete all")) {
        editor->DeleteAllRecs(editor->TableName());
    } else if (road == QLatin1String("edit")) {
        QVERIFY(editor->model()->setData(editor->model()->index(1, 3), QStringLiteral("Clarissa"), Qt::EditRole));
    } else {
        QVERIFY(editor->model()->setData(editor->model()->index(2, 3), QStringLiteral("Doris"), Qt::EditRole));
    }
    QVERIFY(storedRows() != (QStringList {"1|1|Anna", "3|3|Clara", "4|4|Dora"}));
    QCOMPARE(rec.shown, QStringList());

    // The list has read its rows again: each ID it holds names the row it shows.
    QTRY_COMPARE(listed(list), storedRows());
    QTRY_VERIFY(!list->model()->refreshing());
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: %1").arg(storedRows().size()));
    const int row = list->selectedRow();
    QCOMPARE(row < 0 ? QString() : cellText(list->model(), row, 3), chosen);
}

void TestHoroskopListe::rowChangedElsewhere_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("names"); // stored afterwards, by ID
    QTest::addColumn<QString>("loaded"); // NachName and GebDatum of the chart afterwards
    QTest::addColumn<QString>("said");
    // Renumbered without a word to the list (another program on the file,
    // the editor's work under way): the row under Clara's ID is Dora's.
    QTest::newRow("Löschen after a renumbering")
        << "delete"
        << "renumber" << QStringList {"Bernd", "Clara", "Dora"} << "Vorher 01.01.2000"
        << "Nichts gelöscht: „Vor Clara“ (HorNr 3) steht nicht mehr so in der Datenbank";
    QTest::newRow("zeigen after a renumbering")
        << "load"
        << "renumber" << QStringList {"Bernd", "Clara", "Dora"} << "Vorher 01.01.2000"
        << "Nichts geladen: „Vor Clara“ (HorNr 3) steht nicht mehr so in der Datenbank";
    QTest::newRow("Löschen after a name was edited")
        << "delete"
        << "rename" << QStringList {"Anna", "Bernd", "Clarissa", "Dora"} << "Vorher 01.01.2000"
        << "Nichts gelöscht: „Vor Clara“ (HorNr 3) steht nicht mehr so in der Datenbank";
    // The same person under the same ID: the stored row is deleted or loaded
    // as it is now, not as the list read it.
    QTest::newRow("Löschen after the birth date was corrected")
        << "delete"
        << "date" << QStringList {"Anna", "Bernd", "Dora"} << "Vorher 01.01.2000"
        << "";
    QTest::newRow("zeigen after the birth date was corrected")
        << "load"
        << "date" << QStringList {"Anna", "Bernd", "Clara", "Dora"} << "Clara 02.02.1990"
        << "";
}

void TestHoroskopListe::rowChangedElsewhere()
{
    QFETCH(QString, action);
    QFETCH(QString, change);
    QFETCH(QStringList, names);
    QFETCH(QString, loaded);
    QFETCH(QString, said);
    store({{"1", "Anna"}, {"2", "Bernd"}, {"3", "Clara"}, {"4", "Dora"}});
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Vorher");
    m1().entry.Eing[EingField::GebDatum] = QStringLiteral("01.01.2000");
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
    const int clara = column(list, 3).indexOf(QStringLiteral("Clara"));
    QVERIFY(clara >= 0);
    list->LB2()->selectRow(clara);

    if (change == QLatin1String("renumber")) {
        QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE NachName = 'Anna'")));
        QVERIFY(Datenbank::DBVacuum(db(), QStringLiteral("Horoskope")));
    } else if (change == QLatin1String("rename")) {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET NachName = 'Clarissa' WHERE NachName = 'Clara'")));
    } else {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET GebDatum = '02.02.1990' WHERE NachName = 'Clara'")));
    }
    MessageSink::Recorder rec(0); // "Löschen"
    if (action == QLatin1String("delete"))
        list->BtnHorDelete_Action();
    else
        QCOMPARE(list->ShowHoroskop(), said.isEmpty());
    QVERIFY(!db().inTransaction());
    QCOMPARE(namesById(), names);
    QCOMPARE(m1().entry.Eing[EingField::NachName] + QLatin1Char(' ') + m1().entry.Eing[EingField::GebDatum], loaded);
    if (said.isEmpty()) {
        QCOMPARE(rec.shown, QStringList());
        return;
    }
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY2(rec.shown.first().startsWith(said), qPrintable(rec.shown.first()));
    // Nothing done; the list shows the rows as they are now, none chosen.
    QCOMPARE(listed(list), storedRows());
    QCOMPARE(list->selectedRow(), -1);
}

void TestHoroskopListe::overwriteAfterRenumberingWritesNothing()
{
    // Without the index of the record numbers the rows asked about are
    // written by their IDs; while the question waits, the rows are renumbered.
    store({{"1", "Anna"}, {"7", "Sieben"}, {"7", "Sieben B"}, {"9", "Neun"}});
    QVERIFY(db().exec(QStringLiteral("DROP INDEX HoroskopeHRecNr")));
    m1().entry.HorRecNr = 7;
    m1().entry.Eing[EingField::VorName] = QStringLiteral("Vor");
    m1().entry.Eing[EingField::NachName] = QStringLiteral("Neu");
    QPointer<SaveHorDialog> dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->EditHorNr()->text(), QStringLiteral("7"));
    MessageSink::Recorder rec;
    MessageSink::setAskHandler([&](const QString& text, const QStringList&, const QString&, MessageSink::Keys) {
        rec.asked << text;
        if (rec.asked.size() == 1) {
            // Anna deleted and the rest renumbered: Sieben 1, Sieben B 2, Neun 3.
            (void)db().exec(QStringLiteral("DELETE FROM Horoskope WHERE NachName = 'Anna'"));
            (void)Datenbank::DBVacuum(db(), QStringLiteral("Horoskope"));
        }
        return 0; // "Überschreiben"
    });
    QVERIFY(!dialog->BtnSpeichern_Action());
    QCOMPARE(namesById(), (QStringList {"Sieben", "Sieben B", "Neun"}));
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Die Horoskope unter der HorNr 7 wurden inzwischen in einem anderen Fenster "
                                    "geändert. Es wurde nichts gespeichert; bitte noch einmal „Speichern“ wählen.")});
    QVERIFY(!db().inTransaction());
    QVERIFY(dialog && dialog->isVisible());

    // "Speichern" again asks about the rows as they are now and overwrites them.
    QVERIFY(dialog->BtnSpeichern_Action());
    QCOMPARE(rec.asked.size(), 2);
    QCOMPARE(namesById(), (QStringList {"Neu", "Neu", "Neun"}));
    QCOMPARE(storedNames(9), QStringList {QStringLiteral("Neun")});
}

void TestHoroskopListe::editorFollowsListAndSave_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QStringList>("stored"); // "ID|HRecNr|NachName", sorted
    QTest::newRow("Löschen in the list") << "delete" << QStringList {"1|1|Anna", "2|2|Bernd"};
    // Clara deleted, then Dora saved: she takes the freed ID and number.
    QTest::newRow("Löschen, then Speichern of a new chart")
        << "delete, save" << QStringList {"1|1|Anna", "2|2|Bernd", "3|3|Dora"};
    QTest::newRow("Speichern over a stored chart") << "overwrite" << QStringList {"1|1|Anna", "2|2|Dora", "3|3|Clara"};
}

void TestHoroskopListe::editorFollowsListAndSave()
{
    QFETCH(QString, road);
    QFETCH(QStringList, stored);
    store({{"1", "Anna"}, {"2", "Bernd"}, {"3", "Clara"}});
    Dateien* editor = openEditor();
    QVERIFY(editor);
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    QCOMPARE(listed(*editor->model()), storedRows());

    MessageSink::Recorder rec(0); // "Löschen", "Überschreiben"
    if (road.startsWith(QLatin1String("delete"))) {
        list->LB2()->selectRow(column(list, 3).indexOf(QStringLiteral("Clara")));
        list->BtnHorDelete_Action();
        QTRY_VERIFY(!list->model()->refreshing());
    }
    // The list read its rows once, not again for its own news; after a save
    // once, when the save has returned.
    QSignalSpy listReads(list->model(), &SqlTableModel::refreshed);
    const bool saves = road.endsWith(QLatin1String("save")) || road == QLatin1String("overwrite");
    if (saves) {
        m1().entry.HorRecNr = road == QLatin1String("overwrite") ? 2 : 0;
        m1().entry.Eing[EingField::VorName] = QStringLiteral("Vor");
        m1().entry.Eing[EingField::NachName] = QStringLiteral("Dora");
        SaveHorDialog* dialog = openDialog();
        QVERIFY(dialog);
        QVERIFY2(dialog->BtnSpeichern_Action(), qPrintable((rec.shown + rec.asked).join(QLatin1Char('|'))));
    }
    QCOMPARE(storedRows(), stored);
    QTRY_COMPARE(listed(*editor->model()), stored);
    QTRY_VERIFY(!editor->listing());
    QCOMPARE(editor->recordsLabel()->text(), QStringLiteral("Records: %1").arg(stored.size()));
    QTRY_COMPARE(listed(list), stored);
    QTRY_VERIFY(!list->model()->reading() && !list->model()->refreshing());
    QCOMPARE(listReads.size(), saves ? 1 : 0);
    QCOMPARE(rec.shown, QStringList());
}

void TestHoroskopListe::readingKeepsTheChosenChart_data()
{
    // Made while the list shows Bernd, Clara, Dora (IDs 1 to 3) by name; the
    // first starts a reading, the others while it reads ask for one more.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("before"); // chosen when the list begins to read
    QTest::addColumn<QString>("meanwhile"); // chosen while it reads
    QTest::addColumn<QString>("between"); // chosen between that reading and the next
    QTest::addColumn<QString>("after"); // chosen once the rows are shown
    QTest::newRow("Speichern of Anna") << QStringList {"save"} << "Bernd"
                                       << ""
                                       << ""
                                       << "Bernd";
    QTest::newRow("Speichern of Anna, Dora chosen while it reads") << QStringList {"save"} << "Bernd"
                                                                   << "Dora"
                                                                   << ""
                                                                   << "Dora";
    QTest::newRow("Anna stored in another window") << QStringList {"Anna"} << "Bernd"
                                                   << ""
                                                   << ""
                                                   << "Bernd";
    QTest::newRow("Anna stored elsewhere, Dora chosen while it reads") << QStringList {"Anna"} << "Bernd"
                                                                       << "Dora"
                                                                       << ""
                                                                       << "Dora";
    QTest::newRow("Anna, then Emil stored while it reads") << QStringList {"Anna", "Emil"} << "Clara"
                                                           << ""
                                                           << ""
                                                           << "Clara";
    // The chart chosen has gone: no other chart in its place.
    QTest::newRow("the chosen chart deleted in another window") << QStringList {"delete Bernd"} << "Bernd"
                                                                << ""
                                                                << ""
                                                                << "";
    // Bernd deleted in the table editor, whose tidy moves the IDs above his
    // down: Clara 1, Dora 2. The list hears that the rows changed, not how.
    QTest::newRow("the editor renumbered") << QStringList {"renumber"} << "Clara"
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("the editor renumbered, then Anna stored while it reads")
        << QStringList {"renumber", "Anna"} << "Clara"
        << ""
        << ""
        << "";
    QTest::newRow("the chosen chart deleted in the editor, then Anna stored")
        << QStringList {"renumber", "Anna"} << "Bernd"
        << ""
        << ""
        << "";
    QTest::newRow("renumbered, then Anna stored, Dora chosen between the readings")
        << QStringList {"renumber", "Anna"} << "Clara"
        << ""
        << "Dora"
        << "Dora";
}

void TestHoroskopListe::readingKeepsTheChosenChart()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, before);
    QFETCH(QString, meanwhile);
    QFETCH(QString, between);
    QFETCH(QString, after);
    store({{"1", "Bernd"}, {"2", "Clara"}, {"3", "Dora"}});
    m1().windows.sSortColumn = 3;
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(column(list, 3), (QStringList {"Bernd", "Clara", "Dora"}));
    list->LB2()->selectRow(column(list, 3).indexOf(before));
    HeldReadings held(*list->model());
    // At each hand-over: whether one more reading follows it.
    QList<bool> more;
    QObject watch;
    connect(list->model(), &SqlTableModel::refreshed, &watch, [&] { more << list->model()->refreshing(); });

    MessageSink::Recorder rec;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        const QString& change = changes.at(i);
        if (change == QLatin1String("save")) {
            m1().entry.HorRecNr = 0;
            m1().entry.Eing[EingField::VorName] = QStringLiteral("Vor");
            m1().entry.Eing[EingField::NachName] = QStringLiteral("Anna");
            SaveHorDialog* dialog = openDialog();
            QVERIFY(dialog);
            QVERIFY(dialog->BtnSpeichern_Action());
        } else if (change == QLatin1String("delete Bernd")) {
            QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE NachName = 'Bernd'")));
            emit chartEvents().storedChartsChanged();
        } else if (change == QLatin1String("renumber")) {
            QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE NachName = 'Bernd'")));
            QVERIFY(Datenbank::DBVacuum(db(), QStringLiteral("Horoskope")));
            emit chartEvents().storedChartsChanged();
        } else {
            store({{QString::number(rowsStored() + 10), change}});
            emit chartEvents().storedChartsChanged();
        }
        if (i == 0) {
            QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
        } else {
            // The list has heard of it: a turn of the event loop after its own.
            bool turned = false;
            QTimer::singleShot(0, &watch, [&turned] { turned = true; });
            QTRY_VERIFY(turned);
        }
    }
    QCOMPARE(chosenName(list), before);
    if (!meanwhile.isEmpty())
        list->LB2()->selectRow(column(list, 3).indexOf(meanwhile));
    if (changes.size() > 1) {
        // The first reading hands over its rows; the next one is held.
        held.letOneMoreThrough();
        QTRY_COMPARE_WITH_TIMEOUT(more.size(), 1, kAside);
        QCOMPARE(more, QList<bool> {true});
        if (!between.isEmpty())
            list->LB2()->selectRow(column(list, 3).indexOf(between));
    }
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!list->model()->refreshing(), kAside);
    QCOMPARE(more.size(), changes.size() > 1 ? 2 : 1);
    QCOMPARE(listed(list), storedRows());
    QCOMPARE(chosenName(list), after);
    QCOMPARE(rec.shown, QStringList());

    // "Löschen" deletes the chart chosen, or nothing when none is.
    QStringList left = namesById();
    left.removeOne(after);
    MessageSink::Recorder confirm(0); // "Löschen"
    list->BtnHorDelete_Action();
    QCOMPARE(namesById(), left);
    QTRY_VERIFY_WITH_TIMEOUT(!list->model()->refreshing(), kAside);
    QCOMPARE(confirm.shown, QStringList());
}

void TestHoroskopListe::deleteReadsAside_data()
{
    QTest::addColumn<QString>("meanwhile"); // chosen while the rows are read
    QTest::addColumn<QString>("after"); // chosen once they are shown
    // The deleted chart has gone: the row a filling chooses, the one whose
    // ID is the number of rows (Clara, ID 3).
    QTest::newRow("nothing chosen meanwhile") << ""
                                              << "Clara";
    QTest::newRow("Anna chosen meanwhile") << "Anna"
                                           << "Anna";
}

void TestHoroskopListe::deleteReadsAside()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, after);
    store({{"1", "Anna"}, {"2", "Bernd"}, {"3", "Clara"}, {"4", "Dora"}});
    m1().windows.sSortColumn = 3;
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 4"));
    list->LB2()->selectRow(column(list, 3).indexOf(QStringLiteral("Bernd")));
    HeldReadings held(*list->model());
    // A delete that waited for the list's reading would turn the event loop
    // inside it (which lets its reading go on, so as not to hang).
    bool deleting = false;
    bool turnedWhileDeleting = false;
    QTimer::singleShot(0, list, [&] {
        if (deleting) {
            turnedWhileDeleting = true;
            held.release();
        }
    });
    MessageSink::Recorder rec(0); // "Löschen"
    deleting = true;
    list->BtnHorDelete_Action();
    deleting = false;
    QVERIFY(!turnedWhileDeleting);
    QCOMPARE(namesById(), (QStringList {"Anna", "Clara", "Dora"}));

    // Read aside afterwards, the rows on screen and the window free meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
    QVERIFY(list->model()->refreshing());
    QVERIFY(!LongWork::waiting());
    QCOMPARE(column(list, 3), (QStringList {"Anna", "Bernd", "Clara", "Dora"}));
    if (!meanwhile.isEmpty())
        list->LB2()->selectRow(column(list, 3).indexOf(meanwhile));
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!list->model()->refreshing(), kAside);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    QCOMPARE(column(list, 3), (QStringList {"Anna", "Clara", "Dora"}));
    QCOMPARE(chosenName(list), after);
    QCOMPARE(rec.shown, QStringList());
}

void TestHoroskopListe::readRefusedByAnotherProgram_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("Suchen") << "search";
    QTest::newRow("heading clicked again, a chart chosen") << "sort";
    QTest::newRow("scrolled to rows not read yet") << "scroll";
    // The program's own write aside keeps the rows out first (not told);
    // another program holds the file before the retry has read them.
    QTest::newRow("scrolled to rows not read yet, the program's own write first") << "scroll, own write";
    // The move of the chosen row reads the rows itself.
    QTest::newRow("Ctrl+Home to rows not read yet") << "home";
    QTest::newRow("reading after a save") << "refresh";
    // Two saves in a row, and a heading clicked, while the reading waits.
    QTest::newRow("reading after two saves") << "refresh twice";
    QTest::newRow("reading after a save, a heading clicked meanwhile") << "refresh, sort";
    // The lock lands after the reading has read the rows' count, before it
    // has read the cells of the rows on screen.
    QTest::newRow("reading after a save, the lock after its count") << "refresh, after count";
}

void TestHoroskopListe::readRefusedByAnotherProgram()
{
    QFETCH(QString, road);
    // Three pages of rows.
    constexpr int kCharts = 3 * SqlTableModel::kPageRows;
    QList<Stored> charts;
    for (int i = 1; i <= kCharts; ++i)
        charts << Stored {QString::number(i), QStringLiteral("Name%1").arg(kCharts + 1 - i, 3, 10, QLatin1Char('0'))};
    QVERIFY(db().begin());
    store(charts);
    QVERIFY(db().commit());
    SucheHoroskop* list = openList();
    QVERIFY(list);
    QTRY_COMPARE(list->model()->rowCount(), kCharts);
    SqlTableModel* m = list->model();
    if (road == u"sort") {
        // The keys of NachName read by a first click.
        clickHeading(list->LB2(), 3);
        QCOMPARE(cellText(m, 0, 3), QStringLiteral("Name001"));
    }
    list->LB2()->selectRow(1);
    const qint64 chosen = m->id(1);
    const QStringList before = column(list, 3);
    const int sortedBy = m1().windows.sSortColumn;
    const int mark = list->LB2()->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = list->LB2()->horizontalHeader()->sortIndicatorOrder();
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    std::atomic<bool> lockTaken {false};
    const auto takeLock = [&] {
        if (!lockTaken.exchange(true))
            QVERIFY(other.write());
    };
    // A file layer that sees the readings let go of the file, installed by a
    // road for the readings it starts (they end before the test does).
    std::optional<FaultVfs> layer;
    // The list's readings from here on (on a thread of their own): one
    // that has begun, and whether it may go on to its rows.
    std::atomic<bool> reading {false};
    std::atomic<bool> secondSaved {true};
    const auto goOn = qScopeGuard([&secondSaved] { secondSaved = true; });
    // The pause goes before what it uses.
    const auto noPause = qScopeGuard([m] { m->setReadPause({}); });
    MessageSink::Recorder rec;
    QString told = notReadText(db().fileName());
    QSignalSpy shown(m, &QAbstractItemModel::dataChanged);
    if (road == u"search") {
        list->SuchFeld()->setText(QStringLiteral("Name1"));
        takeLock();
        list->BtnSuchen()->click();
        QCOMPARE(list->SuchFeld()->text(), QStringLiteral("Name1"));
    } else if (road == u"sort") {
        // The heading's mark as the message shows: the rows' order.
        QList<Qt::SortOrder> markWhileTold;
        MessageSink::setShowHandler([&](const QString& text, MessageSink::Kind) {
            rec.shown << text;
            markWhileTold << list->LB2()->horizontalHeader()->sortIndicatorOrder();
        });
        takeLock();
        clickHeading(list->LB2(), 3);
        told = sortNotReadText(db().fileName());
        QCOMPARE(markWhileTold, QList<Qt::SortOrder> {order});
    } else if (road == u"scroll") {
        // The rows at the top not read since: their cells are read as they show.
        m->dropPages();
        takeLock();
        list->BtnFirstR_Action();
        list->LB2()->viewport()->grab();
        QCOMPARE(cellText(m, 0, 3), QString());
        QTRY_COMPARE(rec.shown.size(), 1);
    } else if (road == u"scroll, own write") {
        m->dropPages();
        SqlConnection writer;
        QVERIFY(writer.open(db().fileName(), Datenbank::fileKey()));
        QVERIFY(writer.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        list->BtnFirstR_Action();
        list->LB2()->viewport()->grab();
        QCOMPARE(cellText(m, 0, 3), QString());
        QVERIFY(m->rowsUnread());
        QCoreApplication::processEvents();
        QVERIFY(rec.shown.isEmpty());
        QVERIFY(writer.rollback());
        takeLock();
        QTRY_COMPARE(rec.shown.size(), 1);
    } else if (road == u"home") {
        m->dropPages();
        takeLock();
        QTest::keyClick(list->LB2(), Qt::Key_Home, Qt::ControlModifier);
        list->LB2()->viewport()->grab();
        QCOMPARE(cellText(m, 0, 3), QString());
        QTRY_COMPARE(rec.shown.size(), 1);
    } else if (road == u"refresh, after count") {
        // Another program takes the file as the reading of the save lets go
        // of it, its rows read, before it reads their cells on screen.
        m->setReadPause([&] { reading = true; });
        FaultVfs::Faults faults;
        faults.lockLetGo = [&](int level) {
            if (level == SQLITE_LOCK_NONE && reading && OwnLocks::onReadingThread())
                takeLock();
        };
        layer.emplace(faults);
        store({{QString::number(kCharts + 1), QStringLiteral("Neu")}});
        emit chartEvents().storedChartsChanged();
        QTRY_VERIFY(lockTaken);
        QTRY_COMPARE(rec.shown.size(), 1);
        // The rows listed before still show, the one chosen too.
        list->LB2()->viewport()->grab();
        QCOMPARE(cellText(m, 1, 3), before.at(1));
        QVERIFY(!m->rowsUnread());
    } else {
        // Another program takes the file as the list reads the save again
        // (after a second save, made while the reading of the first began).
        secondSaved = road != u"refresh twice";
        m->setReadPause([&] {
            reading = true;
            while (!secondSaved)
                std::this_thread::yield();
            takeLock();
        });
        store({{QString::number(kCharts + 1), QStringLiteral("Neu")}});
        emit chartEvents().storedChartsChanged();
        if (road == u"refresh twice") {
            QTRY_VERIFY(reading);
            store({{QString::number(kCharts + 2), QStringLiteral("Neuer")}});
            emit chartEvents().storedChartsChanged();
            QCoreApplication::processEvents();
            secondSaved = true;
        }
        QTRY_VERIFY(lockTaken);
        QTRY_COMPARE(rec.shown.size(), 1);
        if (road == u"refresh, sort") {
            clickHeading(list->LB2(), 3);
            QCOMPARE(rec.shown.size(), 2);
            QCOMPARE(rec.shown.last(), sortNotReadText(db().fileName()));
            rec.shown.removeLast();
        }
    }
    const int saved = road == u"refresh twice" ? 2 : (road.startsWith(u"refresh") ? 1 : 0);
    // Ctrl+Home chooses the first row.
    const qint64 chosenNow = road == u"home" ? m->id(0) : chosen;
    // Told at once, in German; the rows, their order and count, the heading's
    // mark and the chart chosen as they were.
    QCOMPARE(rec.shown, QStringList {told});
    QCOMPARE(m->rowCount(), kCharts);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: %1").arg(kCharts));
    QCOMPARE(list->LB2()->horizontalHeader()->sortIndicatorSection(), mark);
    QCOMPARE(list->LB2()->horizontalHeader()->sortIndicatorOrder(), order);
    QCOMPARE(m1().windows.sSortColumn, sortedBy);
    const QModelIndexList rows = list->LB2()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(m->id(rows.first().row()), chosenNow);

    // The lock gone: rows not read show, a save is listed, without the
    // user's act; the chart chosen stays chosen.
    other.letGo();
    if (road.startsWith(u"scroll") || road == u"home") {
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().at(0).value<QModelIndex>().row(), 0);
    } else if (saved > 0) {
        QTRY_COMPARE(m->rowCount(), kCharts + saved);
        QTRY_VERIFY(!m->refreshing());
        QTRY_COMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: %1").arg(kCharts + saved));
        QCOMPARE(list->LB2()->horizontalHeader()->sortIndicatorSection(), mark);
    }
    if (saved == 0)
        QCOMPARE(column(list, 3), before);
    QCOMPARE(m->id(list->LB2()->selectionModel()->selectedRows().value(0).row()), chosenNow);
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(storedNames(1), QStringList {QStringLiteral("Name%1").arg(kCharts)});
}

void TestHoroskopListe::searchRefusedIsNotMadeLater()
{
    // More charts than one block of a reading holds; a search for "Name"
    // finds all but the last.
    const int n = SqlTableModel::kReadBlockRows + 10;
    QVERIFY(insertNumbered(db(), 1, n,
        QStringLiteral("INSERT INTO Horoskope (ID, HRecNr, VorName, NachName, GebDatum) SELECT i, i, 'Vor', CASE WHEN "
                       "i = %1 THEN 'Anders' ELSE printf('Name %06d', i) END, '01.01.1990' FROM k")
            .arg(n)));
    SucheHoroskop* list = openList();
    QVERIFY(list);
    SqlTableModel* model = list->model();
    QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(), n, kAside);
    QTRY_VERIFY_WITH_TIMEOUT(!model->reading() && !model->refreshing(), kAside);

    // Another program takes the file before the search reads its second block.
    MessageSink::Recorder rec;
    {
        LockAtSecondBlock other(*model);
        list->SuchFeld()->setText(QStringLiteral("Name"));
        list->BtnSuchen()->click();
        QVERIFY(other.taken());
        // Told; every chart still listed, and Return searches again.
        QCOMPARE(rec.shown, QStringList {notReadText(db().fileName())});
        QCOMPARE(model->rowCount(), n);
        QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: %1").arg(n));
        QVERIFY(list->BtnSuchen()->isDefault());
        QVERIFY(!list->BtnZeigen()->isDefault());
    }
    model->setReadPause({});

    // A chart stored elsewhere once the file is free: listed with every
    // other chart, the refused search not made meanwhile.
    store({{QString::number(n + 1), QStringLiteral("Zeller")}});
    emit chartEvents().storedChartsChanged();
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() != n, kAside);
    QCOMPARE(model->rowCount(), n + 1);
    QTRY_VERIFY_WITH_TIMEOUT(!model->reading() && !model->refreshing(), kAside);
    QCOMPARE(list->AnzahlRecs()->text(), QStringLiteral("Records: %1").arg(n + 1));

    // The user searches again: the search's rows.
    list->BtnSuchen()->click();
    QCOMPARE(model->rowCount(), n - 1);
    QCOMPARE(cellText(model, 0, 3).left(4), QStringLiteral("Name"));
    QCOMPARE(rec.shown.size(), 1);
}

QTEST_MAIN(TestHoroskopListe)
#include "tst_horoskopliste.moc"
