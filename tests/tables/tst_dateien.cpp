// The table editor window offscreen over a fresh database file per test: its
// registry slot, listing, in-place edits written to the edited row, inserting,
// deleting, the live typing rules, the file exchange through its buttons, and
// the stored horoscopes changed by other windows while it lists them.

#include "../db/DbTestSupport.h"
#include "../db/FaultVfs.h"
#include "../db/OtherProgram.h"
#include "app/ui/AppWindow.h"
#include "app/ui/DesignForm.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/GlyphCodes.h"
#include "db/OwnLocks.h"
#include "db/ProgressReporter.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"
#include "db/ui/ProgressAnzeige1.h"
#include "support/CellText.h"
#include "support/HeadingClick.h"
#include "support/ProgressWindowLog.h"
#include "support/TestContext.h"
#include "tables/TableEditor.h"
#include "tables/ui/Dateien.h"
#include "tables/ui/DateienListe.h"
#include "tables/ui/TablesUiInstall.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <memory>

namespace {

SqlConnection& db()
{
    return Datenbank::DuvirOV();
}

QStringList rows(const QString& sql)
{
    QStringList out;
    SqlStatement st = db().prepare(sql);
    while (st.isValid() && st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << st.text(i);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Five rows of `table` with the letters C, E, A, D, B in `column` under the
// IDs 1 to 5 (in Horoskope their HRecNr the ID).
bool insertCEADB(const QString& table, const QString& column)
{
    return db().exec(QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (1, 'C'), (2, 'E'), (3, 'A'), (4, 'D'), (5, 'B')")
                         .arg(table, column))
        && (table != u"Horoskope" || db().exec(QStringLiteral("UPDATE Horoskope SET HRecNr = ID, VorName = ''")));
}

// `count` charts named "Name 00001" ..., each with a comment of 1000
// characters, every third deleted again: more than a connection keeps in
// memory (2 MB), so that a compaction reads the file again while it copies
// back, and room for it to win.
bool storeCharts(int count)
{
    SqlStatement fill
        = db().prepare(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                      "INSERT INTO Horoskope (HRecNr, VorName, NachName, Kommentar) "
                                      "SELECT i, '', printf('Name %05d', i), hex(zeroblob(500)) FROM k"));
    return fill.isValid() && fill.bind(1, count) && fill.exec()
        && db().exec(QStringLiteral("DELETE FROM Horoskope WHERE ID % 3 = 0"));
}

class StandIn : public AppWindow {
public:
    explicit StandIn(int slot)
        : AppWindow(slot, QString())
    {
    }
};

}

class TestDateien : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowFollowsItsSlot();
    void popupAndListing();
    void horoskopeListedByNumberInOneReading();
    void databaseWithoutHoroskope();
    void finishedEditGoesToItsOwnRow();
    void takenIdIsRefusedAndTheRowStaysDeletable();
    void insertOpensTheNewRow();
    void insertRejectedListsNothing();
    void deleteGoesOnAfterARefusedRow();
    void listingsReadAside_data();
    void listingsReadAside();
    void oneWindowThroughTheChain_data();
    void oneWindowThroughTheChain();
    void typingRules_data();
    void typingRules();
    void glyphButtons();
    void exportAndImportThroughTheButtons();
    void scrollingAndDroppedText();
    void binaryImportWritesNothing();
    void rowsDraggedToAnotherPlace();
    void columnsGrowToTheirHeadings_data();
    void columnsGrowToTheirHeadings();
    void writeByIdChecksTheRow_data();
    void writeByIdChecksTheRow();
    void ownWritesFollowEachOther_data();
    void ownWritesFollowEachOther();
    void lockedDatabaseIsTold_data();
    void lockedDatabaseIsTold();
    void headingSortNotReadWhole();
    void changeElsewhereListedAgain_data();
    void changeElsewhereListedAgain();
    void ownOrOtherTableChangeNotReadAgain_data();
    void ownOrOtherTableChangeNotReadAgain();
    void deleteReadsAside_data();
    void deleteReadsAside();
    void deleteChoosesTheRowAbove_data();
    void deleteChoosesTheRowAbove();
    void headingSortWhileDeleteReadsAgain_data();
    void headingSortWhileDeleteReadsAgain();
    void changeUnderAnotherProgramsLockKeepsTheRows_data();
    void changeUnderAnotherProgramsLockKeepsTheRows();
    void refusedTidyListsWhatChangedMeanwhile();
    void editSurvivesTheReading_data();
    void editSurvivesTheReading();
    void readRefusedByAnotherProgram_data();
    void readRefusedByAnotherProgram();
    void rowNotReadIsNotActedOn_data();
    void rowNotReadIsNotActedOn();
    void exportWritesAsItReads_data();
    void exportWritesAsItReads();
    void insertedRowNotReadIsNotListedAlone();
    void abbruchEndsTheStatementAside_data();
    void abbruchEndsTheStatementAside();
    void lateAbbruchTellsWhatTheWorkDoes_data();
    void lateAbbruchTellsWhatTheWorkDoes();
    void deleteAllLeavesNoNameReadable();
    void importWaitingForAReadingEnds_data();
    void importWaitingForAReadingEnds();

private:
    Dateien* open();
    // "ID|HRecNr|NachName" of every row, sorted: as the editor lists them,
    // and as they are stored.
    static QStringList listed(Dateien* w);
    static QStringList storedRows();
    // The texts of a column, in list order.
    static QStringList cells(Dateien* w, int column);
    int rowOfId(Dateien* w, qint64 id) const;
    QPoint cellCentre(Dateien* w, int row, int column) const;

    QTemporaryDir m_dir;
    int m_file = 0;
    std::unique_ptr<TestContext> m_context;
};

void TestDateien::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestDateien::init()
{
    m_context->reset();
    TablesUi::install(m_context->context());
    m_context->windows().registerWindow(
        WindowSlot::SucheHoroskop, [] { return new StandIn(WindowSlot::SucheHoroskop); });
    db() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("db%1.sdb").arg(++m_file)));
    QVERIFY(db().isOpen());
}

void TestDateien::cleanup()
{
    TestContext::closeWindows();
    db().close();
}

Dateien* TestDateien::open()
{
    auto* w = qobject_cast<Dateien*>(m_context->windows().open(WindowSlot::Dateien));
    if (w) {
        (void)QTest::qWaitForWindowExposed(w);
        // The window shows first; its rows follow.
        (void)QTest::qWaitFor([w] { return !w->listing(); });
    }
    return w;
}

QStringList TestDateien::listed(Dateien* w)
{
    QStringList out;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        out << QStringLiteral("%1|%2|%3").arg(w->model()->id(r)).arg(cellText(w->model(), r, 1), cellText(w->model(), r, 3));
    out.sort();
    return out;
}

QStringList TestDateien::storedRows()
{
    QStringList out = rows(QStringLiteral("SELECT ID, HRecNr, NachName FROM Horoskope"));
    out.sort();
    return out;
}

QStringList TestDateien::cells(Dateien* w, int column)
{
    QStringList out;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        out << cellText(w->model(), r, column);
    return out;
}

int TestDateien::rowOfId(Dateien* w, qint64 id) const
{
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        if (w->model()->id(r) == id)
            return r;
    }
    return -1;
}

QPoint TestDateien::cellCentre(Dateien* w, int row, int column) const
{
    w->list()->scrollTo(w->model()->index(row, column));
    return w->list()->visualRect(w->model()->index(row, column)).center();
}

void TestDateien::windowFollowsItsSlot()
{
    QAction* action = m_context->windows().action(WindowSlot::Dateien);
    QVERIFY(action && action->isEnabled());
    m_context->windows().open(WindowSlot::SucheHoroskop);
    action->trigger();
    auto* w = m_context->windows().find<Dateien>(WindowSlot::Dateien);
    QVERIFY(w);
    QCOMPARE(m1().windows.Fenster[WindowSlot::Dateien].data(), static_cast<QObject*>(w));
    QTRY_VERIFY(!m_context->windows().find(WindowSlot::SucheHoroskop));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral(": Datenbank")));

    // Loading a backup closes it.
    m_context->context().backupDialogs.closeDatabaseWindows();
    QTRY_VERIFY(!m1().windows.Fenster[WindowSlot::Dateien]);
    QVERIFY(!m_context->windows().find(WindowSlot::Dateien));

    // "schließen" ends it and frees the slot; the next opening is a fresh one.
    w = open();
    QVERIFY(w);
    QPointer<Dateien> first = w;
    w->zeigen_id();
    QTest::mouseClick(w->button(QStringLiteral("BtnOk")), Qt::LeftButton);
    QTRY_VERIFY(!first);
    QVERIFY(!m1().windows.Fenster[WindowSlot::Dateien]);
    w = open();
    QCOMPARE(w->button(QStringLiteral("BtnID_zeigen"))->text(), QStringLiteral("IDs einbl."));
}

void TestDateien::popupAndListing()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO GS (GSDat, GSHex, GS, GSLand) VALUES ('02/04', '1', 'b', 'DE'), "
                                     "('15/03', '2', 'c', 'DE'), ('30/12', '3', 'd', 'AT')")));
    Dateien* w = open();
    QVERIFY(w);
    QStringList offered;
    for (int i = 0; i < w->popup()->count(); ++i)
        offered << w->popup()->itemText(i);
    QCOMPARE(offered,
        (QStringList {QStringLiteral("Orte"), QStringLiteral("ZeitZonen"), QStringLiteral("GS"), QStringLiteral("GSP"),
            QStringLiteral("Horoskope"), QStringLiteral("Laender"), QStringLiteral("TimeZones")}));
    QCOMPARE(w->popup()->currentText(), QStringLiteral("Horoskope"));
    QCOMPARE(w->TableName(), QStringLiteral("Horoskope"));
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 0"));
    QVERIFY(w->list()->isColumnHidden(0));
    QVERIFY(!w->glyphButton(0)->isVisible());

    w->popup()->setCurrentText(QStringLiteral("GS"));
    QCOMPARE(w->TableName(), QStringLiteral("GS"));
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 3"));
    QVERIFY(w->glyphButton(0)->isVisible() && w->glyphButton(10)->isVisible());
    QVERIFY(!w->glyphButton(11)->isVisible());
    // Sorted on GSDat: by country, then month and day.
    QCOMPARE((QStringList {cellText(w->model(), 0, 1), cellText(w->model(), 1, 1), cellText(w->model(), 2, 1)}),
        (QStringList {QStringLiteral("30/12"), QStringLiteral("15/03"), QStringLiteral("02/04")}));
    QCOMPARE(w->model()->data(w->model()->index(0, 3), Qt::FontRole).value<QFont>().pixelSize(), 18);
    QVERIFY(!w->model()->data(w->model()->index(0, 2), Qt::FontRole).isValid());

    w->zeigen_id();
    QVERIFY(!w->list()->isColumnHidden(0));
    QCOMPARE(w->button(QStringLiteral("BtnID_zeigen"))->text(), QStringLiteral("IDs ausbl."));
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    QVERIFY(w->list()->isColumnHidden(0));
    QVERIFY(w->list()->isColumnHidden(3)); // L_Kfz
    QVERIFY(!w->glyphButton(0)->isVisible());
}

void TestDateien::horoskopeListedByNumberInOneReading()
{
    // As texts these would list "10", "100", "12", "2".
    QVERIFY(
        db().exec(QStringLiteral("INSERT INTO Horoskope (ID, HRecNr, VorName) VALUES (1, '100', 'a'), "
                                 "(2, '2', 'b'), (3, '10', 'c'), (4, 'abc', 'd'), (5, '12.9', 'e'), (6, '12', 'f'), "
                                 "(7, '-3', 'g'), (8, '', 'h'), (9, ' 7', 'i')")));
    FaultVfs vfs(FaultVfs::Faults {db().fileName()});
    Dateien* w = open();
    QVERIFY(w);
    QList<qint64> ids;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        ids << w->model()->id(r);
    // Whole numbers (none reads as 0, "12.9" as 12); equal ones as stored.
    QCOMPARE(ids, (QList<qint64> {7, 4, 8, 2, 9, 3, 5, 6, 1}));
    // The numbers come with the IDs in the one reading aside: the sort reads
    // the table no second time.
    QCOMPARE(vfs.opens(), 1);
    TestContext::closeWindows();
}

void TestDateien::databaseWithoutHoroskope()
{
    QVERIFY(db().exec(QStringLiteral("DROP TABLE Horoskope")));
    Dateien* w = open();
    QVERIFY(w);
    QCOMPARE(w->popup()->currentIndex(), -1);
    QCOMPARE(w->model()->rowCount(), 0);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 0"));
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    QCOMPARE(w->TableName(), QStringLiteral("Orte"));
}

void TestDateien::finishedEditGoesToItsOwnRow()
{
    for (int i = 1; i <= 6; ++i)
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Orte (OrtName, Land) VALUES ('Ort %1', 'DE')").arg(i)));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    const int row2 = rowOfId(w, 2);
    QVERIFY(row2 >= 0);
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, row2, 1));
    w->doubleClickAt(cellCentre(w, row2, 1));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("O'Brien"));
    // A click on another row ends the edit.
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, rowOfId(w, 5), 1));
    QTRY_VERIFY(!w->openEditor());
    QCOMPARE(rows(QStringLiteral("SELECT ID, OrtName FROM Orte WHERE ID IN (2, 5) ORDER BY ID")),
        (QStringList {QStringLiteral("2|O'Brien"), QStringLiteral("5|Ort 5")}));
    QCOMPARE(w->recnr(), 5);
}

void TestDateien::takenIdIsRefusedAndTheRowStaysDeletable()
{
    for (int i = 1; i <= 5; ++i)
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Ort %1')").arg(i)));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    w->zeigen_id();
    const int row = rowOfId(w, 4);
    w->list()->selectRow(row);
    w->doubleClickAt(cellCentre(w, row, 0));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    MessageSink::Recorder rec(0);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!w->openEditor());
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    QCOMPARE(cellText(w->model(), row, 0), QStringLiteral("4"));
    QCOMPARE(w->model()->data(w->model()->index(row, 1), SqlTableModel::IdRole).toLongLong(), 4);

    w->list()->selectRow(row);
    w->BtnDelete_Action();
    QCOMPARE(rec.asked.size(), 1);
    QCOMPARE(rows(QStringLiteral("SELECT OrtName FROM Orte ORDER BY ID")),
        (QStringList {
            QStringLiteral("Ort 1"), QStringLiteral("Ort 2"), QStringLiteral("Ort 3"), QStringLiteral("Ort 5")}));
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 4"));
}

void TestDateien::insertOpensTheNewRow()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO GS (ID, GSDat, GSLand) VALUES (1, '01/03', 'DE'), "
                                     "(2, '02/03', 'DE'), (3, '03/03', 'DE'), (5, '05/03', 'DE')")));
    const QStringList before = rows(QStringLiteral("SELECT * FROM GS ORDER BY ID"));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("GS"));
    QCOMPARE(w->model()->sortColumn(), 1);
    MessageSink::Recorder rec;
    w->BtnInsert_Action();
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(w->model()->id(0), 6);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 1"));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    QCOMPARE(w->list()->currentIndex(), w->model()->index(0, 1));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("01/01"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!w->openEditor());
    QCOMPARE(rows(QStringLiteral("SELECT * FROM GS WHERE ID <> 6 ORDER BY ID")), before);
    QCOMPARE(rows(QStringLiteral("SELECT GSDat FROM GS WHERE ID = 6")), QStringList {QStringLiteral("01/01")});
    QVERIFY(rec.shown.isEmpty());
}

void TestDateien::insertRejectedListsNothing()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('A'), ('B')")));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    w->model()->sort(0);
    MessageSink::Recorder rec;
    w->BtnInsert_Action();
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("datatype mismatch")));
    QCOMPARE(w->model()->rowCount(), 2);
    QVERIFY(!w->openEditor());
    QCOMPARE(DbSchema::rowCount(db(), QStringLiteral("Orte")), 2);
}

void TestDateien::deleteGoesOnAfterARefusedRow()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B'), (3, 'C'), "
                                     "(4, 'D'), (5, 'E')")));
    QVERIFY(db().exec(QStringLiteral("CREATE TRIGGER keep3 BEFORE DELETE ON Laender WHEN old.ID = 3 "
                                     "BEGIN SELECT RAISE(ABORT, 'bleibt'); END")));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    w->list()->clearSelection();
    for (const qint64 id : {2, 3, 4}) {
        w->list()->selectionModel()->select(
            w->model()->index(rowOfId(w, id), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    MessageSink::Recorder rec(0);
    w->BtnDelete_Action();
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("bleibt")));
    QVERIFY(!db().inTransaction());
    QCOMPARE(rows(QStringLiteral("SELECT Land FROM Laender ORDER BY ID")),
        (QStringList {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 3"));
    QTRY_COMPARE(w->model()->rowCount(), 3);

    // "Abbruch" deletes nothing.
    MessageSink::Recorder cancel(1);
    w->list()->selectRow(0);
    w->BtnDelete_Action();
    QCOMPARE(DbSchema::rowCount(db(), QStringLiteral("Laender")), 3);

    // Nothing chosen: nothing asked, nothing deleted.
    MessageSink::Recorder none(0);
    w->list()->clearSelection();
    w->BtnDelete_Action();
    QVERIFY(none.asked.isEmpty());
    QCOMPARE(DbSchema::rowCount(db(), QStringLiteral("Laender")), 3);
}

void TestDateien::listingsReadAside_data()
{
    QTest::addColumn<QString>("action");
    // "": the work ends; "Abbruch" or "close" at the first turn of the loop
    // while rows are read.
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QStringList>("listed"); // column 1 in list order, or the label when cut short
    QTest::addColumn<QStringList>("stored"); // "ID|Land" of Laender by ID
    const QStringList asStored {"1|A", "2|B", "4|C", "5|D", "7|E"};
    QTest::newRow("opening") << "opening"
                             << "" << QStringList {"1", "2"} << asStored;
    QTest::newRow("table change") << "table change"
                                  << "" << QStringList {"A", "B", "C", "D", "E"} << asStored;
    QTest::newRow("heading sort") << "sort"
                                  << "" << QStringList {"E", "D", "C", "B", "A"} << asStored;
    QTest::newRow("Aufräumen") << "tidy"
                               << "" << QStringList {"A", "B", "C", "D", "E"}
                               << QStringList {"1|A", "2|B", "3|C", "4|D", "5|E"};
    QTest::newRow("Alle löschen!") << "delete all"
                                   << "" << QStringList {} << QStringList {};
    // "Abbruch" as the delete aside begins: the table as it was, its rows
    // still listed (not read again).
    QTest::newRow("Alle löschen!, Abbruch") << "delete all"
                                            << "Abbruch aside" << QStringList {"A", "B", "C", "D", "E"} << asStored;
    QTest::newRow("insert") << "insert"
                            << "" << QStringList {" "} << (asStored + QStringList {"8| "});
    QTest::newRow("import") << "import"
                            << "" << QStringList {"1", "2", "3"} << asStored;
    QTest::newRow("opening, Abbruch") << "opening"
                                      << "Abbruch" << QStringList {"Records: abgebrochen"} << asStored;
    // "Abbruch" of the reading after the change was made: the table as it
    // now is stays listed and counted.
    QTest::newRow("Aufräumen, Abbruch of the reading")
        << "tidy"
        << "Abbruch" << QStringList {"A", "B", "C", "D", "E"} << QStringList {"1|A", "2|B", "3|C", "4|D", "5|E"};
    QTest::newRow("Alle löschen!, Abbruch of the reading") << "delete all"
                                                           << "Abbruch" << QStringList {} << QStringList {};
    QTest::newRow("heading sort, Abbruch") << "sort"
                                           << "Abbruch" << QStringList {"A", "B", "C", "D", "E"} << asStored;
    QTest::newRow("opening, window closed") << "opening"
                                            << "close" << QStringList {} << asStored;
    QTest::newRow("heading sort, window closed") << "sort"
                                                 << "close" << QStringList {} << asStored;
}

void TestDateien::listingsReadAside()
{
    QFETCH(QString, action);
    QFETCH(QString, cut);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, stored);
    QVERIFY(
        db().exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B'), (4, 'C'), (5, 'D'), "
                                 "(7, 'E'); INSERT INTO Horoskope (HRecNr, VorName) VALUES (2, 'Zora'), (1, 'Anna')")));
    const QString file = m_dir.filePath(QStringLiteral("import%1.txt").arg(m_file));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("3\tCarla\tSchulz\t\xb6\r\n").toUtf8());
    }
    m_context->context().dialogs.openFile = [&](QWidget*, const FileChoice&) { return file; };

    // Counts the turns of the event loop while the list reads aside, and
    // while other work waits (the tidy step, the import's reading).
    QPointer<Dateien> w;
    int readingTurns = 0;
    int waitingTurns = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (!w)
            return;
        if (!w->model()->reading()) {
            waitingTurns += LongWork::waiting() ? 1 : 0;
            return;
        }
        ++readingTurns;
        if (readingTurns == 1 && cut == QLatin1String("Abbruch"))
            w->model()->stopReading();
        else if (readingTurns == 1 && cut == QLatin1String("close"))
            w->close();
    });
    const bool atOpen = action == QLatin1String("opening");
    if (atOpen) {
        ticker.start();
        w = qobject_cast<Dateien*>(m_context->windows().open(WindowSlot::Dateien));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // Shown before its rows are read.
        QCOMPARE(w->model()->rowCount(), 0);
        QVERIFY(QTest::qWaitFor([&] { return !w || !w->listing(); }));
    } else {
        w = open();
        QVERIFY(w);
        if (action != QLatin1String("table change") && action != QLatin1String("import"))
            w->popup()->setCurrentText(QStringLiteral("Laender"));
        if (action == QLatin1String("delete")) {
            w->list()->clearSelection();
            w->list()->selectRow(rowOfId(w, 4));
        }
        ticker.start();
    }
    MessageSink::Recorder rec(0); // "Löschen"
    // "Abbruch" in the progress window as the delete aside begins (held
    // until the window shows; the time only keeps a failing run from hanging).
    ProgressWindowLog windows;
    if (cut == QLatin1String("Abbruch aside"))
        windows.install();
    StatementLog deleteAside(db(), true);
    deleteAside.actOn(QStringLiteral("DELETE FROM"), [&](sqlite3*) {
        if (cut != QLatin1String("Abbruch aside"))
            return;
        for (int i = 0; i < 1000 && windows.made == 0; ++i)
            QThread::msleep(5);
        QMetaObject::invokeMethod(
            this, [&] { windows.abortNow(); }, Qt::BlockingQueuedConnection);
    });
    if (action == QLatin1String("table change"))
        w->popup()->setCurrentText(QStringLiteral("Laender"));
    else if (action == QLatin1String("sort"))
        w->list()->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    else if (action == QLatin1String("delete"))
        w->BtnDelete_Action();
    else if (action == QLatin1String("tidy"))
        w->BtnVacuum_Action();
    else if (action == QLatin1String("delete all"))
        w->DeleteAllRecs(w->TableName());
    else if (action == QLatin1String("insert"))
        w->BtnInsert_Action();
    else if (action == QLatin1String("import"))
        w->DatenImport1();
    ticker.stop();

    QCOMPARE(readingTurns > 0, cut != QLatin1String("Abbruch aside"));
    if (action == QLatin1String("delete") || action == QLatin1String("tidy") || action == QLatin1String("import")
        || action == QLatin1String("delete all")) {
        QVERIFY(waitingTurns > 0);
    }
    LongWork::setDisplayFactory({});
    if (cut == QLatin1String("Abbruch aside"))
        QCOMPARE(deleteAside.acts(), 1);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(rows(QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")), stored);
    if (cut == QLatin1String("close")) {
        // Closed while reading: the window goes once the work has returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(!m_context->windows().find(WindowSlot::Dateien));
        return;
    }
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->listing());
    if (cut == QLatin1String("Abbruch") && action == QLatin1String("opening")) {
        // No rows rather than some, and the label says why.
        QCOMPARE(w->model()->rowCount(), 0);
        QCOMPARE(QStringList {w->recordsLabel()->text()}, listed);
        return;
    }
    QStringList shown;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        shown << cellText(w->model(), r, 1);
    QCOMPARE(shown, listed);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: %1").arg(listed.size()));
    const QHeaderView* header = w->list()->horizontalHeader();
    const bool descending = action == QLatin1String("sort") && cut.isEmpty();
    QCOMPARE(header->sortIndicatorOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TestDateien::oneWindowThroughTheChain_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("held"); // the statement aside held until the window shows
    QTest::addColumn<QStringList>("texts"); // what the one progress window showed, in turn
    const QString reading = QStringLiteral("Die Liste wird gelesen.");
    const QString sorting = QStringLiteral("Die Liste wird sortiert.");
    const QString tidying = QStringLiteral("Die Tabelle Laender wird aufgeräumt.");
    // The rows after a delete are read aside without a window (deleteReadsAside).
    QTest::newRow("Löschen!") << "delete" << QByteArray("VACUUM") << QStringList {tidying};
    QTest::newRow("Aufräumen") << "tidy" << QByteArray("VACUUM") << QStringList {tidying, reading, sorting};
    QTest::newRow("Alle löschen!") << "delete all" << QByteArray("DELETE FROM")
                                   << QStringList {
                                          QStringLiteral("Die Tabelle Laender wird geleert."), reading, sorting};
}

void TestDateien::oneWindowThroughTheChain()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, held);
    QFETCH(QStringList, texts);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B'), (4, 'C')")));
    Dateien* w = open();
    QVERIFY(w);
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    QVERIFY(QTest::qWaitFor([w] { return !w->listing(); }));
    w->list()->selectRow(rowOfId(w, 2));

    ProgressWindowLog log;
    log.install();
    // The first step aside lasts until its window shows (after a second);
    // the time only keeps a failing run from hanging.
    StatementLog hold(db(), true);
    hold.actOn(QString::fromLatin1(held), [&](sqlite3*) {
        for (int i = 0; i < 1000 && log.made == 0; ++i)
            QThread::msleep(5);
    });
    MessageSink::Recorder rec(0); // "Löschen"
    if (action == QLatin1String("delete"))
        w->BtnDelete_Action();
    else if (action == QLatin1String("tidy"))
        w->BtnVacuum_Action();
    else
        w->DeleteAllRecs(w->TableName());
    LongWork::setDisplayFactory({});
    QTRY_VERIFY(!w->listing());
    QVERIFY(hold.acts() > 0);
    QCOMPARE(log.made.load(), 1);
    QCOMPARE(log.texts, texts);
    QCOMPARE(log.open.load(), 0);
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
}

void TestDateien::typingRules_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("Laender L_Iso") << "Laender" << 2 << "de"
                                   << "DE";
    QTest::newRow("Orte Land") << "Orte" << 4 << "ch"
                               << "CH";
    QTest::newRow("ZeitZonen ZeitZone") << "ZeitZonen" << 1 << "cet"
                                        << "CET";
    QTest::newRow("Orte OrtName as typed") << "Orte" << 1 << "bern"
                                           << "bern";
    QTest::newRow("GS codes") << "GS" << 2 << "3a,1"
                              << "3a,1";
}

void TestDateien::typingRules()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    m1().tables.plz = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
    const QStringList columns = *DbSchema::columnNames(db(), table);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('x')").arg(table, columns.at(1))));
    Dateien* w = open();
    w->popup()->setCurrentText(table);
    w->doubleClickAt(cellCentre(w, 0, column));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    const bool codes = TableEditor::codeColumn(table) == column;
    if (codes) // the glyph column keeps step with the typing
        QCOMPARE(w->model()->data(w->model()->index(0, column + 1)).toString(), QStringLiteral("dk,b"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!w->openEditor());
    QStringList expected(columns.size(), QString());
    expected[0] = QStringLiteral("1");
    expected[1] = QStringLiteral("x");
    expected[column] = stored;
    if (codes)
        expected[column + 1] = QStringLiteral("dk,b");
    QCOMPARE(rows(QStringLiteral("SELECT * FROM %1").arg(table)), QStringList {expected.join(QLatin1Char('|'))});
}

void TestDateien::glyphButtons()
{
    m1().tables.plz = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
    QVERIFY(db().exec(QStringLiteral("INSERT INTO GSP (GSPGrad, GSPHex) VALUES ('10', '1')")));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("GSP"));
    // No open cell: ignored.
    w->BBPl_Action(3);
    QVERIFY(!w->openEditor());
    // The glyph column stays closed.
    w->doubleClickAt(cellCentre(w, 0, 4));
    QVERIFY(!w->openEditor());
    w->doubleClickAt(cellCentre(w, 0, 3));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    edit->setCursorPosition(0);
    w->BBPl_Action(10);
    w->BBPl_Action(11);
    w->BBPl_Action(2);
    QCOMPARE(edit->text(), QStringLiteral("1A,2"));
    QCOMPARE(w->model()->data(w->model()->index(0, 4)).toString(), QStringLiteral("bk,c"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!w->openEditor());
    QCOMPARE(rows(QStringLiteral("SELECT GSPHex, GSP FROM GSP")), QStringList {QStringLiteral("1A,2|bk,c")});
}

void TestDateien::exportAndImportThroughTheButtons()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (Land, L_Iso) VALUES ('DE', 'DEU'), ('AT', 'AUT'), "
                                     "('CH', 'CHE')")));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    const QString all = m_dir.filePath(QStringLiteral("alle.txt"));
    const QString one = m_dir.filePath(QStringLiteral("einer.txt"));
    QStringList suggested;
    AppDialogs& dialogs = m_context->context().dialogs;
    dialogs.saveFile = [&](QWidget*, const FileChoice& choice) {
        suggested << choice.start;
        return suggested.size() == 1 ? all : one;
    };
    dialogs.openFile = [&](QWidget*, const FileChoice&) { return all; };
    MessageSink::Recorder rec;

    w->BtnExport_Action(); // in list order: sorted by Land
    const int fields = int((*DbSchema::columnNames(db(), QStringLiteral("Laender"))).size()) - 1;
    const auto line = [fields](const char* land, const char* iso, bool tabAfterEveryField) {
        QByteArray l = QByteArray(land) + '\t' + iso + QByteArray(fields - 2, '\t');
        return (tabAfterEveryField ? l + '\t' : l) + '\n';
    };
    QFile f(all);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), line("AT", "AUT", true) + line("CH", "CHE", true) + line("DE", "DEU", true));

    // Nothing clicked yet: "Einz. Export." does nothing.
    w->BtnExportOne_Action();
    QCOMPARE(suggested, QStringList {QStringLiteral("Laender.txt")});
    const int row = 1;
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, row, 1));
    w->BtnExportOne_Action();
    QCOMPARE(suggested.last(), QStringLiteral("Laender%1.txt").arg(w->model()->id(row)));
    QFile g(one);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), line("CH", "CHE", false));

    w->DatenImport1();
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 6"));
    QCOMPARE(DbSchema::rowCount(db(), QStringLiteral("Laender")), 6);
    QVERIFY(rec.shown.isEmpty() || !rec.shown.join(QString()).contains(QStringLiteral("Fehler")));
}

void TestDateien::scrollingAndDroppedText()
{
    QVERIFY(db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                                     "INSERT INTO Orte (OrtName) SELECT printf('Ort %03d', i) FROM n")));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    QScrollBar* bar = w->list()->verticalScrollBar();
    w->list()->selectRow(3);
    w->scrollToLast();
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(bar->value() > 0);
    w->scrollToFirst();
    QCOMPARE(bar->value(), 0);
    QCOMPARE(w->list()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w->list()->selectionModel()->selectedRows().first().row(), 3);

    // A row clicked five rows below the top, then a row above it chosen by
    // the keyboard: the list does not scroll above its first row.
    QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, 5, 1));
    QCOMPARE(w->lastListPos(), 5);
    QTest::keyClick(w->list(), Qt::Key_Up);
    QTest::keyClick(w->list(), Qt::Key_Up);
    QCOMPARE(bar->value(), 0);
    // Further down the selection keeps the clicked row's place.
    w->list()->selectRow(40);
    QCOMPARE(bar->value(), 35);

    // Dropped text goes into the cell under the pointer, which opens.
    w->scrollToFirst();
    w->dropTextAt(cellCentre(w, 0, 1), QStringLiteral("Zürich"));
    QLineEdit* edit = w->openEditor();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("Zürich"));
    const qint64 id = w->model()->id(0);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!w->openEditor());
    QCOMPARE(
        rows(QStringLiteral("SELECT OrtName FROM Orte WHERE ID = %1").arg(id)), QStringList {QStringLiteral("Zürich")});
    // Below the last row nothing opens.
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (Land) VALUES ('DE')")));
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    w->dropTextAt(QPoint(5, w->list()->viewport()->height() - 2), QStringLiteral("x"));
    QVERIFY(!w->openEditor());
    QCOMPARE(rows(QStringLiteral("SELECT Land FROM Laender")), QStringList {QStringLiteral("DE")});
}

void TestDateien::binaryImportWritesNothing()
{
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("ZeitZonen"));
    const qint64 before = DbSchema::rowCount(db(), QStringLiteral("ZeitZonen"));
    const QString label = w->recordsLabel()->text();
    // Random bytes, as a mistaken file choice brings them.
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(44);
    for (char& c : bytes)
        c = char(random.bounded(256));
    const QString file = m_dir.filePath(QStringLiteral("archiv.zip"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    m_context->context().dialogs.openFile = [&](QWidget*, const FileChoice&) { return file; };
    MessageSink::Recorder rec;
    w->DatenImport1();
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Die Datei archiv.zip ist keine Textdatei.")});
    QCOMPARE(DbSchema::rowCount(db(), QStringLiteral("ZeitZonen")), before);
    QCOMPARE(w->recordsLabel()->text(), label);
}

void TestDateien::rowsDraggedToAnotherPlace()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (Land, L_Iso) VALUES ('DE', 'DEU'), ('AT', 'AUT'), "
                                     "('CH', 'CHE'), ('FR', 'FRA'), ('IT', 'ITA')")));
    const QStringList stored = rows(QStringLiteral("SELECT * FROM Laender ORDER BY ID"));
    Dateien* w = open();
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    auto* list = qobject_cast<DateienListe*>(w->list());
    QVERIFY(list);
    const int land = int((*DbSchema::columnNames(db(), QStringLiteral("Laender"))).indexOf(QStringLiteral("Land")));
    const auto shown = [&] {
        QStringList names;
        for (const int r : list->visualRows())
            names << cellText(w->model(), r, land);
        return names;
    };
    const auto modelOrder = [&] {
        QStringList names;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            names << cellText(w->model(), r, land);
        return names;
    };
    QCOMPARE(shown(), QStringList({"AT", "CH", "DE", "FR", "IT"}));
    // Each drag is dropped on the row now shown at a place; rows from above go
    // below it, rows from below above it.
    const auto dragTo = [&](const QList<int>& places, int onPlace) {
        const QList<int> visual = list->visualRows();
        list->clearSelection();
        for (const int p : places)
            list->selectionModel()->select(
                w->model()->index(visual.at(p), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        std::unique_ptr<QMimeData> data(list->rowDragData());
        QVERIFY(data);
        // As the drag arrives: it enters the list (which takes it), then drops.
        const QPoint at = cellCentre(w, visual.at(onPlace), land);
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &drop);
        QVERIFY(drop.isAccepted());
    };
    dragTo({0}, 3);
    QCOMPARE(shown(), QStringList({"CH", "DE", "FR", "AT", "IT"}));
    dragTo({4}, 0);
    QCOMPARE(shown(), QStringList({"IT", "CH", "DE", "FR", "AT"}));
    dragTo({0, 1}, 4);
    QCOMPARE(shown(), QStringList({"DE", "FR", "AT", "IT", "CH"}));
    QCOMPARE(list->rowAt(cellCentre(w, list->visualRows().at(0), land).y()), list->visualRows().at(0));
    // The view's order only: the model, the table and its IDs are as they were.
    QCOMPARE(modelOrder(), QStringList({"AT", "CH", "DE", "FR", "IT"}));
    QCOMPARE(rows(QStringLiteral("SELECT * FROM Laender ORDER BY ID")), stored);
    // A row dropped on itself does not move.
    dragTo({2}, 2);
    QCOMPARE(shown(), QStringList({"DE", "FR", "AT", "IT", "CH"}));
    // Listing the table again shows the table's order.
    w->SelTable(QStringLiteral("Laender"));
    QCOMPARE(shown(), QStringList({"AT", "CH", "DE", "FR", "IT"}));
}

void TestDateien::columnsGrowToTheirHeadings_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("showIds");
    QTest::addColumn<QString>("grown");
    QTest::newRow("Horoskope") << "Horoskope" << false << "HRecNr";
    QTest::newRow("Horoskope with IDs") << "Horoskope" << true << "HRecNr";
    QTest::newRow("ZeitZonen") << "ZeitZonen" << false << "ZeitZone";
    QTest::newRow("GSP") << "GSP" << false << "GSPGrad";
    QTest::newRow("Orte") << "Orte" << false << "";
    QTest::newRow("TimeZones") << "TimeZones" << false << "";
}

void TestDateien::columnsGrowToTheirHeadings()
{
    QFETCH(QString, table);
    QFETCH(bool, showIds);
    QFETCH(QString, grown);
    Dateien* w = open();
    w->popup()->setCurrentText(table);
    if (showIds)
        w->zeigen_id();
    const QHeaderView* header = w->list()->horizontalHeader();
    QVERIFY(header->isSortIndicatorShown());
    // The header draws its headings bold while rows are selected, the sort
    // arrow beside the text.
    QFont bold = header->font();
    bold.setBold(true);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int arrow = header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
    const QList<int> design = TableEditor::columnWidths(table, showIds);
    QStringList grew;
    for (int c = 0; c < w->model()->columnCount(); ++c) {
        const QString heading = w->model()->headings().value(c);
        QCOMPARE(w->list()->isColumnHidden(c), design.value(c) == 0);
        if (w->list()->isColumnHidden(c))
            continue;
        const int needed = QFontMetrics(bold).horizontalAdvance(heading) + 2 * margin + arrow;
        QVERIFY2(w->list()->columnWidth(c) >= needed,
            qPrintable(QStringLiteral("%1: %2 < %3").arg(heading).arg(w->list()->columnWidth(c)).arg(needed)));
        // The others keep the widths of the design.
        if (w->list()->columnWidth(c) != design.value(c))
            grew << heading;
        else
            QVERIFY(design.value(c) >= needed);
    }
    if (!grown.isEmpty())
        QVERIFY2(grew.contains(grown), qPrintable(grew.join(u',')));
    QVERIFY2(!grew.contains(QStringLiteral("OrtName")) && !grew.contains(QStringLiteral("TimeZoneID")),
        qPrintable(grew.join(u',')));
}

void TestDateien::writeByIdChecksTheRow_data()
{
    QTest::addColumn<QString>("action"); // "delete" the row, or "edit" its NachName to "Clarissa"
    QTest::addColumn<QString>("change"); // made to Clara's row meanwhile, without a word to the editor
    QTest::addColumn<QStringList>("stored"); // "HRecNr|NachName" by ID afterwards
    QTest::addColumn<QString>("said");
    const QString notDeleted = QStringLiteral("Nicht gelöscht: „Clara“ (HorNr 3) steht nicht mehr so in der "
                                              "Datenbank, wie die Tabelle es zeigt; die Horoskope wurden inzwischen "
                                              "in einem anderen Fenster geändert. Die Tabelle wird neu eingelesen.");
    QString notChanged = notDeleted;
    notChanged.replace(QStringLiteral("Nicht gelöscht"), QStringLiteral("Nicht geändert"));
    // Clara deleted in the list, then Dora saved: she takes the freed ID and
    // the freed number.
    QTest::newRow("Löschen!, Dora under Clara's ID")
        << "delete"
        << "Dora" << QStringList {"1|Anna", "2|Bernd", "3|Dora"} << notDeleted;
    QTest::newRow("cell edit, Dora under Clara's ID")
        << "edit"
        << "Dora" << QStringList {"1|Anna", "2|Bernd", "3|Dora"} << notChanged;
    QTest::newRow("Löschen!, name changed") << "delete"
                                            << "name" << QStringList {"1|Anna", "2|Bernd", "3|Klara"} << notDeleted;
    QTest::newRow("cell edit, number changed")
        << "edit"
        << "number" << QStringList {"1|Anna", "2|Bernd", "33|Clara"} << notChanged;
    // The same chart under the same ID, its birth date corrected: written.
    QTest::newRow("Löschen!, birth date corrected") << "delete"
                                                    << "date" << QStringList {"1|Anna", "2|Bernd"} << "";
    QTest::newRow("cell edit, birth date corrected") << "edit"
                                                     << "date" << QStringList {"1|Anna", "2|Bernd", "3|Clarissa"} << "";
}

void TestDateien::writeByIdChecksTheRow()
{
    QFETCH(QString, action);
    QFETCH(QString, change);
    QFETCH(QStringList, stored);
    QFETCH(QString, said);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName, GebDatum) VALUES "
                                     "(1, '', 'Anna', '01.01.1990'), (2, '', 'Bernd', '02.02.1990'), "
                                     "(3, '', 'Clara', '03.03.1990')")));
    Dateien* w = open();
    QVERIFY(w);
    QCOMPARE(w->TableName(), QStringLiteral("Horoskope"));
    const int clara = rowOfId(w, 3);
    QCOMPARE(cellText(w->model(), clara, 3), QStringLiteral("Clara"));

    if (change == QLatin1String("Dora")) {
        QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE ID = 3; INSERT INTO Horoskope (HRecNr, "
                                         "VorName, NachName) VALUES (3, '', 'Dora')")));
        QCOMPARE(rows(QStringLiteral("SELECT ID FROM Horoskope WHERE NachName = 'Dora'")), QStringList {"3"});
    } else if (change == QLatin1String("name")) {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET NachName = 'Klara' WHERE ID = 3")));
    } else if (change == QLatin1String("number")) {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET HRecNr = 33 WHERE ID = 3")));
    } else {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET GebDatum = '31.12.1990' WHERE ID = 3")));
    }
    MessageSink::Recorder rec(0); // "Löschen"
    if (action == QLatin1String("delete")) {
        w->list()->selectRow(clara);
        w->BtnDelete_Action();
        QCOMPARE(rec.asked.size(), 1);
    } else {
        QCOMPARE(
            w->model()->setData(w->model()->index(clara, 3), QStringLiteral("Clarissa"), Qt::EditRole), said.isEmpty());
    }
    QVERIFY(!db().inTransaction());
    QCOMPARE(rows(QStringLiteral("SELECT HRecNr, NachName FROM Horoskope ORDER BY ID")), stored);
    if (said.isEmpty()) {
        QCoreApplication::processEvents();
        QCOMPARE(rec.shown, QStringList());
        return;
    }
    QTRY_COMPARE(rec.shown, QStringList {said});
    // Listed again: each ID names the row it shows.
    QTRY_COMPARE(listed(w), storedRows());
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: %1").arg(stored.size()));
}

void TestDateien::ownWritesFollowEachOther_data()
{
    QTest::addColumn<int>("column"); // edited first in Anna's row: 0 ID, 1 HRecNr
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("id"); // Anna's ID afterwards
    QTest::addColumn<QString>("then"); // "edit" her VorName to "Anne", or "delete" the row
    QTest::addColumn<QStringList>("stored"); // "ID|HRecNr|VorName" afterwards
    // A number column stores the typed number as a number.
    const QStringList anne {"1|7|Anne", "2|2|Bernd"};
    QTest::newRow("HRecNr 007, then VorName") << 1 << "007" << qint64(1) << "edit" << anne;
    QTest::newRow("HRecNr 7.0, then VorName") << 1 << "7.0" << qint64(1) << "edit" << anne;
    QTest::newRow("HRecNr ' 7', then VorName") << 1 << " 7" << qint64(1) << "edit" << anne;
    QTest::newRow("HRecNr 007, then Löschen!") << 1 << "007" << qint64(1) << "delete" << QStringList {"2|2|Bernd"};
    QTest::newRow("ID 5, then VorName") << 0 << "5" << qint64(5) << "edit" << QStringList {"2|2|Bernd", "5|1|Anne"};
    QTest::newRow("ID 005, then VorName") << 0 << "005" << qint64(5) << "edit" << QStringList {"2|2|Bernd", "5|1|Anne"};
    QTest::newRow("ID 5, then Löschen!") << 0 << "5" << qint64(5) << "delete" << QStringList {"2|2|Bernd"};
}

void TestDateien::ownWritesFollowEachOther()
{
    // The editor's own write is no change made in another window.
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(qint64, id);
    QFETCH(QString, then);
    QFETCH(QStringList, stored);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, 'Anna', ''), "
                                     "(2, 'Bernd', '')")));
    Dateien* w = open();
    QVERIFY(w);
    QCOMPARE(w->TableName(), QStringLiteral("Horoskope"));
    const int anna = rowOfId(w, 1);
    QVERIFY(anna >= 0);
    MessageSink::Recorder rec(0); // "Löschen"
    QVERIFY(w->model()->setData(w->model()->index(anna, column), typed, Qt::EditRole));
    // The row shows what is stored.
    QCOMPARE(w->model()->id(anna), id);
    QCOMPARE(cellText(w->model(), anna, 0), QString::number(id));
    QCOMPARE(cellText(w->model(), anna, 1), column == 1 ? QStringLiteral("7") : QStringLiteral("1"));
    if (then == QLatin1String("edit")) {
        QVERIFY(w->model()->setData(w->model()->index(anna, 2), QStringLiteral("Anne"), Qt::EditRole));
    } else {
        w->list()->selectRow(anna);
        w->BtnDelete_Action();
        QCOMPARE(rec.asked.size(), 1);
    }
    QCOMPARE(rows(QStringLiteral("SELECT ID, HRecNr, VorName FROM Horoskope ORDER BY ID")), stored);
    QCoreApplication::processEvents();
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::lockedDatabaseIsTold_data()
{
    // The lock is taken before the window "opens", as its rows are about to
    // be read after the popup and the table's columns were ("rows"), or
    // before "Reset".
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("pending"); // another program waits to commit past a reader, else holds it exclusively
    QTest::newRow("opening") << "opens" << false;
    QTest::newRow("opening, a pending lock") << "opens" << true;
    QTest::newRow("opening, the lock as the rows are read") << "rows" << false;
    QTest::newRow("Reset") << "Reset" << false;
}

void TestDateien::lockedDatabaseIsTold()
{
    QFETCH(QString, when);
    QFETCH(bool, pending);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, 'Anna', '')")));
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    PendingWrite pendingWrite(db().fileName(), Datenbank::fileKey());
    Dateien* w = nullptr;
    std::atomic<bool> taken {false};
    // The pause goes before what it uses.
    const auto noPause = qScopeGuard([&w] {
        if (w)
            w->model()->setReadPause({});
    });
    if (when == QLatin1String("Reset")) {
        w = open();
        QVERIFY(w);
        QCOMPARE(w->model()->rowCount(), 1);
    }
    MessageSink::Recorder rec;
    if (when == QLatin1String("rows")) {
        w = qobject_cast<Dateien*>(m_context->windows().open(WindowSlot::Dateien));
        QVERIFY(w);
        w->model()->setReadPause([&] {
            if (!taken.exchange(true))
                QVERIFY(other.write());
        });
    } else {
        QVERIFY(pending ? pendingWrite.take() : other.write());
    }
    if (when == QLatin1String("Reset"))
        w->button(QStringLiteral("BtnShowall"))->click();
    else if (!w)
        w = open();
    QVERIFY(w);
    QTRY_VERIFY(!w->listing());
    // Told once as the other program's lock (a first opening may also tell
    // of a preferences file not found). A table listed keeps its rows and
    // their count; one never read has no count of an empty table.
    QCOMPARE(rec.shown.filter(QStringLiteral("Datenbank")),
        QStringList {QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ")
                         .arg(QDir::toNativeSeparators(db().fileName()))
            + Datenbank::heldByOtherProgramText()});
    QCOMPARE(taken.load(), when == QLatin1String("rows"));
    const bool listed = when == QLatin1String("Reset");
    QCOMPARE(w->model()->rowCount(), listed ? 1 : 0);
    QCOMPARE(w->recordsLabel()->text(), listed ? QStringLiteral("Records: 1") : QStringLiteral("Records: nicht gelesen"));

    // The lock gone, the table lists its row again: after "Reset" when it
    // is pressed again, a window opened under the lock without the user's
    // act, its table chosen in the popup.
    other.close();
    pendingWrite.letGo();
    if (listed)
        w->button(QStringLiteral("BtnShowall"))->click();
    QTRY_COMPARE(w->model()->rowCount(), 1);
    QTRY_VERIFY(!w->listing());
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 1"));
    QCOMPARE(w->popup()->currentText(), QStringLiteral("Horoskope"));
    QCOMPARE(cellText(w->model(), 0, 2), QStringLiteral("Anna"));
    QCOMPARE(rec.shown.filter(QStringLiteral("Datenbank")).size(), 1);
}

void TestDateien::headingSortNotReadWhole()
{
    // More rows than one block of a reading holds; OrtBreite the other way
    // round from OrtName.
    const int n = SqlTableModel::kReadBlockRows + 10;
    QVERIFY(insertNumbered(db(), 1, n,
        QStringLiteral("INSERT INTO Orte (ID, OrtName, OrtBreite) SELECT i, printf('Ort %06d', i), printf('%06d', "
                       "%1 - i) FROM k")
            .arg(n + 1)));
    Dateien* w = open();
    QVERIFY(w);
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    QTRY_VERIFY(!w->listing());
    SqlTableModel* model = w->model();
    QCOMPARE(model->rowCount(), n);
    QHeaderView* header = w->list()->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const auto ends = [model, n] { return QStringList {cellText(model, 0, 2), cellText(model, n - 1, 2)}; };
    QCOMPARE(ends(), (QStringList {"016394", "000001"}));

    // Another program takes the file before the sort by OrtBreite reads its
    // second block.
    LockAtSecondBlock other(*model);
    MessageSink::Recorder rec;
    clickHeading(w->list(), 2);
    QVERIFY(other.taken());
    // Told; the rows in the order they had, and the heading's mark with them.
    QCOMPARE(rec.shown, QStringList {sortNotReadText(db().fileName())});
    QCOMPARE(ends(), (QStringList {"016394", "000001"}));
    QCOMPARE(model->sortColumn(), 1);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // Let go of, the same click sorts.
    other.letGo();
    clickHeading(w->list(), 2);
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(ends(), (QStringList {"000001", "016394"}));
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

void TestDateien::changeElsewhereListedAgain_data()
{
    QTest::addColumn<Qt::SortOrder>("order"); // of column NachName
    QTest::newRow("ascending") << Qt::AscendingOrder;
    QTest::newRow("descending") << Qt::DescendingOrder;
}

void TestDateien::changeElsewhereListedAgain()
{
    QFETCH(Qt::SortOrder, order);
    for (int i = 1; i <= 60; ++i) {
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (%1, '', "
                                         "'Name %2')")
                              .arg(i)
                              .arg(i, 2, 10, QLatin1Char('0'))));
    }
    Dateien* w = open();
    QVERIFY(w);
    w->list()->horizontalHeader()->setSortIndicator(3, order);
    QTRY_VERIFY(!w->listing());
    QCOMPARE(w->model()->sortOrder(), order);
    w->list()->selectionModel()->setCurrentIndex(
        w->model()->index(22, 3), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->list()->verticalScrollBar()->setValue(20);
    const qint64 chosen = w->model()->id(22);

    // Another window deletes a chart and stores one (under a new ID), and says so.
    QVERIFY(db().exec(QStringLiteral("DELETE FROM Horoskope WHERE NachName = 'Name 05'; INSERT INTO Horoskope "
                                     "(HRecNr, VorName, NachName) VALUES (99, '', 'Name 99')")));
    MessageSink::Recorder rec;
    emit chartEvents().storedChartsChanged();
    QTRY_COMPARE(listed(w), storedRows());
    QTRY_VERIFY(!w->listing());
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 60"));
    // In the same order; the row chosen still chosen and current, on the
    // same line of the screen (a row less above it when ascending).
    QCOMPARE(w->model()->sortColumn(), 3);
    QCOMPARE(w->model()->sortOrder(), order);
    QCOMPARE(
        cellText(w->model(), 0, 3), order == Qt::AscendingOrder ? QStringLiteral("Name 01") : QStringLiteral("Name 99"));
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(w->model()->id(rows.first().row()), chosen);
    QCOMPARE(w->list()->currentIndex(), w->model()->index(rows.first().row(), 3));
    QCOMPARE(rows.first().row() - w->list()->verticalScrollBar()->value(), 2);
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::ownOrOtherTableChangeNotReadAgain_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("Löschen! in the editor") << "delete";
    QTest::newRow("cell edit in the editor") << "edit";
    QTest::newRow("Orte listed, Horoskope changed elsewhere") << "elsewhere";
}

void TestDateien::ownOrOtherTableChangeNotReadAgain()
{
    // The editor has listed the rows itself after its own change, and a
    // change of Horoskope leaves another table's listing as it is.
    QFETCH(QString, road);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd'); INSERT INTO Orte (OrtName) VALUES ('Bern')")));
    Dateien* w = open();
    QVERIFY(w);
    QSignalSpy announced(&chartEvents(), &ChartEvents::storedChartsChanged);
    MessageSink::Recorder rec(0); // "Löschen"
    if (road == QLatin1String("delete")) {
        w->list()->selectRow(0);
        w->BtnDelete_Action();
        // Its own reading aside.
        QTRY_VERIFY(!w->listing());
    } else if (road == QLatin1String("edit")) {
        QVERIFY(w->model()->setData(w->model()->index(0, 3), QStringLiteral("Anne"), Qt::EditRole));
    } else {
        w->popup()->setCurrentText(QStringLiteral("Orte"));
        QTRY_VERIFY(!w->listing());
    }
    QSignalSpy resets(w->model(), &QAbstractItemModel::modelReset);
    QSignalSpy handOvers(w->model(), &QAbstractItemModel::layoutChanged);
    if (road == QLatin1String("elsewhere"))
        emit chartEvents().storedChartsChanged();
    QCOMPARE(announced.size(), 1);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(resets.size(), 0);
    QCOMPARE(handOvers.size(), 0);
    QVERIFY(!w->listing());
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::deleteReadsAside_data()
{
    QTest::addColumn<QString>("meanwhile");
    // "Land" of the rows listed, in list order, while they are read again
    // and after, the one chosen, and "ID|Land" as stored.
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("stored");
    const QStringList left {"A", "B", "D", "E"};
    const QStringList stored {"1|A", "2|B", "3|D", "4|E"};
    QTest::newRow("rows read") << "" << left << "B" << stored;
    QTest::newRow("window closed while they are read") << "close" << left << "B" << stored;
    // The row chosen after the first delete (B) goes; A stood above it.
    QTest::newRow("Löschen! again while they are read")
        << "delete" << QStringList {"A", "D", "E"} << "A" << QStringList {"1|A", "2|D", "3|E"};
}

void TestDateien::deleteReadsAside()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, shown);
    QFETCH(QString, chosen);
    QFETCH(QStringList, stored);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Laender (ID, Land) VALUES (1, 'A'), (2, 'B'), (4, 'C'), (5, 'D'), "
                                     "(7, 'E')")));
    // The bounds only keep a failing run from hanging.
    constexpr int kAside = 120000;
    QPointer<Dateien> w = open();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->popup()->setCurrentText(QStringLiteral("Laender"));
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->list()->selectRow(rowOfId(w, 4));
    // The readings wait before their blocks until released, at the latest
    // when the test ends.
    HeldReadings held(*w->model());
    // A reading that held the window (a select aside) lets go of its hold,
    // so as not to hang, and is noted.
    bool deleting = false;
    bool readHere = false;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (deleting && w && w->model()->reading()) {
            readHere = true;
            held.release();
        }
    });
    ticker.start();
    MessageSink::Recorder rec(0); // "Löschen"
    const auto deleteChosen = [&] {
        deleting = true;
        w->BtnDelete_Action();
        deleting = false;
    };
    // The rows listed (by their IDs and cells) and the one chosen and current.
    const auto listedRows = [w] {
        QStringList out;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            out << QStringLiteral("%1|%2").arg(w->model()->id(r)).arg(cellText(w->model(), r, 1));
        return out;
    };
    const auto chosenRow = [w] {
        const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
        const int current = w->list()->currentIndex().row();
        return rows.size() == 1 && rows.first().row() == current ? cellText(w->model(), current, 1) : QString();
    };
    const QStringList afterFirst {"1|A", "2|B", "3|D", "4|E"};
    deleteChosen();
    QVERIFY(!readHere);
    QCOMPARE(rows(QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")), afterFirst);

    // The tidy step has renumbered the rows; they are read again aside, the
    // window free, the rows left listed under their new IDs meanwhile and
    // the row above the deleted one chosen.
    QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
    QVERIFY(w->model()->refreshing());
    QVERIFY(!LongWork::waiting());
    QCOMPARE(listedRows(), afterFirst);
    QCOMPARE(chosenRow(), QStringLiteral("B"));
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 4"));
    if (meanwhile == QLatin1String("close")) {
        w->close();
        held.release();
        QTRY_VERIFY_WITH_TIMEOUT(!w, kAside);
        QCOMPARE(rec.shown, QStringList());
        return;
    }
    if (meanwhile == QLatin1String("delete")) {
        deleteChosen();
        QVERIFY(!readHere);
        QCOMPARE(rows(QStringLiteral("SELECT ID, Land FROM Laender ORDER BY ID")), stored);
        QVERIFY(w->model()->refreshing());
        QCOMPARE(listedRows(), stored);
        QCOMPARE(chosenRow(), chosen);
    }
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    QCOMPARE(listedRows(), stored);
    QStringList lands;
    for (int r = 0; r < w->model()->rowCount(); ++r)
        lands << cellText(w->model(), r, 1);
    QCOMPARE(lands, shown);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: %1").arg(shown.size()));
    // Still chosen after the rows were taken over.
    QCOMPARE(chosenRow(), chosen);
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::deleteChoosesTheRowAbove_data()
{
    // The table and its column of letters C, E, A, D, B (IDs 1 to 5), the
    // column and order listed, the rows deleted and the row chosen after.
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("deleted");
    QTest::addColumn<QString>("chosen");
    const auto up = Qt::AscendingOrder;
    const auto down = Qt::DescendingOrder;
    QTest::newRow("by Land") << "Laender" << 1 << up << QStringList {"D"} << "C";
    QTest::newRow("by Land descending") << "Laender" << 1 << down << QStringList {"D"} << "E";
    QTest::newRow("by ID") << "Laender" << 0 << up << QStringList {"D"} << "A";
    QTest::newRow("by ID descending") << "Laender" << 0 << down << QStringList {"A"} << "D";
    QTest::newRow("by Land, two rows apart") << "Laender" << 1 << up << QStringList {"B", "D"} << "A";
    // The top row among them: the row chosen as by a filling, its ID the
    // row count (B, renumbered 5 to 3).
    QTest::newRow("by Land descending, the top row") << "Laender" << 1 << down << QStringList {"E", "C"} << "B";
    // GS sorts by a comparator of rows: listed again here, not aside.
    QTest::newRow("GS by GSLand") << "GS" << 4 << up << QStringList {"D"} << "C";
}

void TestDateien::deleteChoosesTheRowAbove()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, deleted);
    QFETCH(QString, chosen);
    QVERIFY(insertCEADB(table, table == u"GS" ? QStringLiteral("GSLand") : QStringLiteral("Land")));
    // The bounds only keep a failing run from hanging.
    constexpr int kAside = 120000;
    QPointer<Dateien> w = open();
    QVERIFY(w);
    w->popup()->setCurrentText(table);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->list()->horizontalHeader()->setSortIndicator(column, order);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    const int letters = table == u"GS" ? 4 : 1;
    w->list()->clearSelection();
    for (const QString& letter : std::as_const(deleted)) {
        w->list()->selectionModel()->select(w->model()->index(int(cells(w, letters).indexOf(letter)), 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The reading again aside waits before its first block until released,
    // at the latest when the test ends.
    const bool aside = table != u"GS";
    HeldReadings held(*w->model(), 1, aside ? std::numeric_limits<int>::max() : 0);
    const auto chosenRow = [w, letters] {
        const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
        const int current = w->list()->currentIndex().row();
        return rows.size() == 1 && rows.first().row() == current ? cellText(w->model(), current, letters) : QString();
    };
    MessageSink::Recorder rec(0); // "Löschen"
    w->BtnDelete_Action();
    QCOMPARE(DbSchema::rowCount(db(), table), 5 - deleted.size());
    if (aside) {
        // Chosen while the rows are read again.
        QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
        QVERIFY(w->model()->refreshing());
        QCOMPARE(chosenRow(), chosen);
        held.release();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    QCOMPARE(w->model()->rowCount(), 5 - deleted.size());
    QCOMPARE(chosenRow(), chosen);
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::headingSortWhileDeleteReadsAgain_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column"); // holding C, E, A, D, B (IDs 1 to 5)
    QTest::newRow("Laender by Land") << "Laender" << 1;
    QTest::newRow("Horoskope by NachName") << "Horoskope" << 3;
}

void TestDateien::headingSortWhileDeleteReadsAgain()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QVERIFY(insertCEADB(table, column == 1 ? QStringLiteral("Land") : QStringLiteral("NachName")));
    // The bounds only keep a failing run from hanging.
    constexpr int kAside = 120000;
    QPointer<Dateien> w = open();
    QVERIFY(w);
    w->popup()->setCurrentText(table);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->list()->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    QCOMPARE(cells(w, column), (QStringList {"A", "B", "C", "D", "E"}));
    w->list()->selectRow(3);
    // The first reading after the delete waits before its first block until
    // released, at the latest when the test ends; the readings after it do
    // not wait.
    HeldReadings held(*w->model(), 1, 1);
    MessageSink::Recorder rec(0); // "Löschen"
    w->BtnDelete_Action();
    QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
    QVERIFY(w->model()->refreshing());

    // Pressed while the rows are read again: sorted as its mark says.
    QHeaderView* header = w->list()->horizontalHeader();
    clickHeading(w->list(), column);
    const QStringList descending {"E", "C", "B", "A"};
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(cells(w, column), descending);
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(cells(w, column), descending);
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::changeUnderAnotherProgramsLockKeepsTheRows_data()
{
    QTest::addColumn<QString>("button");
    // The other program writes (nothing of the table can be read), or holds
    // a read transaction (the table is read, and no change can be stored).
    QTest::addColumn<bool>("writes");
    for (const char* button : {"Löschen!", "Alle löschen!", "Aufräumen", "Einfügen"}) {
        QTest::addRow("%s, another program writes", button) << QString::fromUtf8(button) << true;
        QTest::addRow("%s, another program reads", button) << QString::fromUtf8(button) << false;
    }
}

void TestDateien::changeUnderAnotherProgramsLockKeepsTheRows()
{
    QFETCH(QString, button);
    QFETCH(bool, writes);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd'), (3, '', 'Clara')")));
    Dateien* w = open();
    QVERIFY(w);
    QCOMPARE(w->model()->rowCount(), 3);
    w->list()->selectRow(0);
    const qint64 chosen = w->model()->id(0);
    const QStringList before = listed(w);
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    QVERIFY(writes ? other.write() : other.read());
    MessageSink::Recorder rec(0); // "Löschen"
    if (button == u"Löschen!")
        w->BtnDelete_Action();
    else if (button == u"Alle löschen!")
        w->DeleteAllRecs(QStringLiteral("Horoskope"));
    else if (button == u"Aufräumen")
        w->BtnVacuum_Action();
    else
        w->BtnInsert_Action();
    // Told at once, as the list's "Löschen" tells it; nothing read again.
    QCOMPARE(rec.shown,
        QStringList {QStringLiteral("Database Fehler: 5\n\nDie Datenbank %1 konnte nicht geändert werden: %2 Die "
                                    "Änderung wurde nicht gespeichert.")
                         .arg(QDir::toNativeSeparators(db().fileName()), Datenbank::heldByOtherProgramText())});
    QVERIFY(!w->listing());
    QCOMPARE(w->model()->rowCount(), 3);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 3"));
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(w->model()->id(rows.first().row()), chosen);

    // The other program gone: nothing was deleted, and the rows are listed.
    other.close();
    QCOMPARE(storedRows(), before);
    QCOMPARE(listed(w), before);
    QCOMPARE(rec.shown.size(), 1);
}

void TestDateien::refusedTidyListsWhatChangedMeanwhile()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd'), (3, '', 'Clara')")));
    Dateien* w = open();
    QVERIFY(w);
    w->list()->selectRow(0);
    const qint64 chosen = w->model()->id(0);
    // Another window stores a chart and says so: the rows are read again
    // aside, that reading held before its first block until released, at
    // the latest when the test ends; later readings go on.
    HeldReadings held(*w->model(), 1, 1);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (4, '', 'Dora')")));
    emit chartEvents().storedChartsChanged();
    QTRY_VERIFY(held.pauses() > 0);
    QVERIFY(w->model()->refreshing());

    // "Aufräumen" lets that reading go, and is refused.
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    QVERIFY(other.read());
    MessageSink::Recorder rec;
    w->BtnVacuum_Action();
    QCOMPARE(rec.shown.size(), 1);
    held.release();
    // The rows are read again all the same: Dora listed, Anna still chosen.
    QTRY_COMPARE(listed(w), storedRows());
    QTRY_VERIFY(!w->listing());
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 4"));
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(w->model()->id(rows.first().row()), chosen);
    QCOMPARE(rec.shown.size(), 1);
}

void TestDateien::editSurvivesTheReading_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("writtenWhileReading"); // Return pressed while the rows are read, else after
    QTest::addColumn<QStringList>("order"); // NachName of the first five rows and the last afterwards
    const QString last = QStringLiteral("Name %1").arg(SqlTableModel::kReadBlockRows);
    QTest::newRow("typed while it reads")
        << "Bernhard" << false << QStringList {"Aaron", "Anna", "Bernhard", "Clara", "Dora", last};
    QTest::newRow("written while it reads")
        << "Zeller" << true << QStringList {"Aaron", "Anna", "Clara", "Dora", "Name 00001", "Zeller"};
}

void TestDateien::editSurvivesTheReading()
{
    QFETCH(QString, typed);
    QFETCH(bool, writtenWhileReading);
    QFETCH(QStringList, order);
    // Two blocks of rows to read: Bernd's name is read with the first.
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd'), (3, '', 'Clara'), (4, '', 'Dora')")));
    SqlStatement more = db().prepare(QStringLiteral(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
        "INSERT INTO Horoskope (HRecNr, VorName, NachName) SELECT i + 10, '', printf('Name %05d', i) FROM k"));
    QVERIFY(more.bind(1, SqlTableModel::kReadBlockRows) && more.exec());
    // The bounds only keep a failing run from hanging.
    constexpr int kAside = 120000;
    Dateien* w = open();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->list()->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    const auto names = [w] {
        QStringList out;
        for (int r = 0; r < 5; ++r)
            out << cellText(w->model(), r, 3);
        return out << cellText(w->model(), w->model()->rowCount() - 1, 3);
    };
    // The reading waits before its second block until released, at the
    // latest when the test ends.
    HeldReadings held(*w->model(), 2);
    // Another window stores Aaron (sorting first); while the editor reads,
    // Bernd's name is opened and typed over.
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (5, '', 'Aaron')")));
    emit chartEvents().storedChartsChanged();
    QTRY_VERIFY_WITH_TIMEOUT(held.pauses() >= 2, kAside);
    const qint64 bernd = w->model()->id(1);
    QCOMPARE(cellText(w->model(), 1, 3), QStringLiteral("Bernd"));
    w->doubleClickAt(cellCentre(w, 1, 3));
    QPointer<QLineEdit> edit = w->openEditor();
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    MessageSink::Recorder rec;
    if (writtenWhileReading) {
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!w->openEditor());
        QCOMPARE(rows(QStringLiteral("SELECT NachName FROM Horoskope WHERE ID = %1").arg(bernd)), QStringList {typed});
    }
    held.release();
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    QCOMPARE(w->model()->rowCount(), 5 + SqlTableModel::kReadBlockRows);
    if (!writtenWhileReading) {
        // The edit is still open, on Bernd's row; Return writes it there.
        QVERIFY(edit && edit == w->openEditor());
        QCOMPARE(edit->text(), typed);
        QCOMPARE(w->model()->id(w->list()->currentIndex().row()), bernd);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!w->openEditor());
        QCOMPARE(rows(QStringLiteral("SELECT NachName FROM Horoskope WHERE ID = %1").arg(bernd)), QStringList {typed});
        // A cell written sorts in at the next listing, as before.
        QCOMPARE(names(), order);
    } else {
        // Sorted by the name as written, also after the heading is pressed again.
        QCOMPARE(names(), order);
    }
    w->list()->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    w->list()->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    QTRY_VERIFY(!w->listing());
    QCOMPARE(names(), order);
    QCOMPARE(rec.shown, QStringList());
}

void TestDateien::readRefusedByAnotherProgram_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("pending"); // another program waits to commit past a reader, else holds it exclusively
    QTest::newRow("cell confirmed") << "cell" << false;
    QTest::newRow("cell confirmed, a pending lock") << "cell" << true;
    QTest::newRow("heading clicked again") << "sort" << false;
    QTest::newRow("reading after a save") << "refresh" << false;
    QTest::newRow("Exportieren, the lock before the click") << "export before" << false;
    QTest::newRow("Exportieren, the lock while the dialog is open") << "export during" << false;
    QTest::newRow("Einz. Export., the lock before the click") << "export one before" << false;
}

void TestDateien::readRefusedByAnotherProgram()
{
    QFETCH(QString, road);
    QFETCH(bool, pending);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Clara'), "
                                     "(2, '', 'Anna'), (3, '', 'Bernd')")));
    Dateien* w = open();
    QVERIFY(w);
    SqlTableModel* m = w->model();
    // The rows as shown (by number), the cells on screen read.
    const auto shown = [m] {
        QStringList names;
        for (int r = 0; r < m->rowCount(); ++r)
            names << cellText(m, r, 3);
        return names;
    };
    if (road == u"sort") {
        // The keys of NachName read by a first click.
        clickHeading(w->list(), 3);
        QCOMPARE(shown(), (QStringList {"Anna", "Bernd", "Clara"}));
    }
    if (road == u"export one before")
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, 1, 1));
    else
        w->list()->selectRow(1);
    const qint64 chosen = m->id(1);
    const QStringList before = shown();
    const QStringList stored = storedRows();
    const QString exported = m_dir.filePath(QStringLiteral("export.txt"));
    {
        QFile f(exported);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("früher\n");
    }
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    PendingWrite pendingWrite(db().fileName(), Datenbank::fileKey());
    std::atomic<bool> lockTaken {false};
    const auto takeLock = [&] {
        if (!lockTaken.exchange(true))
            QVERIFY(pending ? pendingWrite.take() : other.write());
    };
    // The pause goes before what it uses.
    const auto noPause = qScopeGuard([m] { m->setReadPause({}); });
    int dialogs = 0;
    m_context->context().dialogs.saveFile = [&](QWidget*, const FileChoice&) {
        ++dialogs;
        if (road == u"export during")
            takeLock();
        return exported;
    };
    MessageSink::Recorder rec;
    QString told = notReadText(db().fileName());
    if (road == u"cell") {
        takeLock();
        QVERIFY(!m->setData(m->index(1, 3), QStringLiteral("Berta"), Qt::EditRole));
        told = notChangedText(db().fileName());
    } else if (road == u"sort") {
        takeLock();
        clickHeading(w->list(), 3);
        told = sortNotReadText(db().fileName());
        QCOMPARE(w->list()->horizontalHeader()->sortIndicatorSection(), 3);
        QCOMPARE(w->list()->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    } else if (road == u"refresh") {
        // Another program takes the file as the list reads the save again.
        m->setReadPause(takeLock);
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (4, '', 'Dora')")));
        emit chartEvents().storedChartsChanged();
        QTRY_VERIFY(lockTaken);
        QTRY_COMPARE(rec.shown.size(), 1);
    } else if (road == u"export before" || road == u"export one before") {
        takeLock();
        if (road == u"export before")
            w->BtnExport_Action();
        else
            w->BtnExportOne_Action();
        // An export changes nothing: told as the read it is.
        QCOMPARE(dialogs, 0);
    } else {
        w->BtnExport_Action();
        QCOMPARE(dialogs, 1);
    }
    // Told at once, in German; the rows, their order, the count and the row
    // chosen as they were; nothing written.
    QCOMPARE(rec.shown, QStringList {told});
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(shown(), before);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 3"));
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(m->id(rows.first().row()), chosen);
    QFile f(exported);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("früher\n"));

    // The lock gone: a change saved meanwhile is listed without the user's
    // act, the rows chosen still chosen; nothing else has changed.
    other.letGo();
    pendingWrite.letGo();
    if (road == u"refresh") {
        QTRY_COMPARE(m->rowCount(), 4);
        QCOMPARE(m->id(w->list()->selectionModel()->selectedRows().value(0).row()), chosen);
        QCOMPARE(storedRows().size(), stored.size() + 1);
    } else {
        QCOMPARE(storedRows(), stored);
        QCOMPARE(shown(), before);
    }
    QCOMPARE(rec.shown.size(), 1);
}

void TestDateien::rowNotReadIsNotActedOn_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("pending"); // another program waits to commit past a reader, else holds it exclusively
    // A click notes the row's numbers ("Einz. Export." proposes the file name
    // of HRecNr): under the lock while the row's page waits for its retry
    // (refused: the row chosen before stays the one selected, and the one
    // "Einz. Export." names and writes), and right after the lock has ended,
    // the retry still to come.
    QTest::newRow("click, under the lock") << "click" << false;
    QTest::newRow("click, right after the lock") << "click after" << false;
    // A double-click on a row not read: one act, one message, no editor.
    QTest::newRow("double-click, under the lock") << "double-click" << false;
    QTest::newRow("double-click, under a pending lock") << "double-click" << true;
    // What is typed is stored, whatever the retry reads meanwhile: an editor
    // opened as the lock has just ended, and one open while its row is read
    // again (its page dropped and refused under the lock).
    QTest::newRow("typing, the lock ending before the double-click") << "type after" << false;
    QTest::newRow("typing, the editor's row read again as the lock ends") << "type during" << false;
}

void TestDateien::rowNotReadIsNotActedOn()
{
    QFETCH(QString, road);
    QFETCH(bool, pending);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (11, 'Vorname11', "
                                     "'Clara'), (12, 'Vorname12', 'Anna'), (13, 'Vorname13', 'Bernd')")));
    // Listed after them, rows enough that the list scrolls.
    QVERIFY(db().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 14 UNION ALL SELECT i + 1 FROM n WHERE i < 80) "
                                     "INSERT INTO Horoskope (HRecNr, VorName, NachName) SELECT i, '', "
                                     "printf('Name %02d', i) FROM n")));
    Dateien* w = open();
    QVERIFY(w);
    SqlTableModel* m = w->model();
    QCOMPARE(m->rowCount(), 70);
    QWidget* viewport = w->list()->viewport();
    // The numbers of a click made before any lock.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cellCentre(w, 0, 3));
    const qint64 recnr = w->recnr();
    QCOMPARE(w->hrecnr(), 11);
    // Row 1 (HRecNr 12, Anna), its VorName.
    const int row = 1;
    const qint64 id = m->id(row);
    const QPoint at = cellCentre(w, row, 2);
    const auto press = [&] {
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };
    // As the system sends a double-click: press, release, double-click, release.
    const auto doubleClick = [&] {
        press();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    };
    // What the act left for the event loop (the list's own message, paints).
    const auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    const auto storedVorName = [id] { return rows(QStringLiteral("SELECT VorName FROM Horoskope WHERE ID = %1").arg(id)); };
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    PendingWrite pendingWrite(db().fileName(), Datenbank::fileKey());
    MessageSink::Recorder rec;
    const QString told = notReadText(db().fileName());

    QPointer<QLineEdit> edit;
    if (road == u"type during") {
        doubleClick();
        edit = w->openEditor();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Vorname12"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Zelle"));
    }
    QVERIFY(pending ? pendingWrite.take() : other.write());
    m->dropPages();
    if (road != u"double-click") {
        // The rows' page cannot be read as the list paints it: shown empty,
        // told once, read again by the retry.
        QCOMPARE(cellText(m, row, 3), QString());
        QTRY_COMPARE(rec.shown, QStringList {told});
        QVERIFY(m->rowsUnread());
    }
    if (road != u"click" && road != u"double-click") {
        other.letGo();
        pendingWrite.letGo();
    }
    QScrollBar* bar = w->list()->verticalScrollBar();
    const int top = bar->value();
    if (road.startsWith(u"click"))
        press();
    else if (road != u"type during")
        doubleClick();
    settle();

    if (road.startsWith(u"type")) {
        if (road == u"type after") {
            // Opened with the value stored, read now.
            edit = w->openEditor();
            QVERIFY(edit);
            QCOMPARE(edit->text(), QStringLiteral("Vorname12"));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Zelle"));
        }
        // The retry has read the rows; the typing stays.
        QTRY_VERIFY(!m->rowsUnread());
        QCOMPARE(cellText(m, row, 3), QStringLiteral("Anna"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("Zelle"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!w->openEditor());
        QCOMPARE(storedVorName(), QStringList {QStringLiteral("Zelle")});
        QCOMPARE(rec.shown, QStringList {told});
        return;
    }
    if (road == u"double-click") {
        // The user confirms what the double-click opened, if anything.
        const bool opened = w->openEditor() != nullptr;
        if (QLineEdit* open = w->openEditor())
            QTest::keyClick(open, Qt::Key_Return);
        settle();
        // Told once; no editor opened, nothing written.
        QCOMPARE(rec.shown, QStringList {told});
        QVERIFY(!opened);
        other.letGo();
        pendingWrite.letGo();
        QCOMPARE(storedVorName(), QStringList {QStringLiteral("Vorname12")});
        return;
    }
    if (road == u"click") {
        // Told, as the paint was; the numbers of the last row read stay, and
        // so does the row chosen: chart 11's is the one selected.
        QCOMPARE(rec.shown, (QStringList {told, told}));
        QCOMPARE(w->recnr(), recnr);
        QCOMPARE(w->hrecnr(), 11);
        const QModelIndexList selected = w->list()->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(m->id(selected.first().row()), recnr);
        // The lock gone, "Einz. Export." names the file after the chart it
        // writes: chart 11 (HRecNr, VorName, NachName first).
        other.letGo();
        const QString exported = m_dir.filePath(QStringLiteral("einzeln.txt"));
        QString proposed;
        m_context->context().dialogs.saveFile = [&](QWidget*, const FileChoice& choice) {
            proposed = choice.start;
            return exported;
        };
        w->BtnExportOne_Action();
        QCOMPARE(proposed, QStringLiteral("Horoskope11.txt"));
        QFile f(exported);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray written = f.readAll();
        QCOMPARE(written.count('\n'), 1);
        QVERIFY2(written.startsWith("11\tVorname11\tClara\t"), written.constData());
        // The list where it was; the keyboard moves on from chart 11, whose
        // click was at the top: the next row goes there.
        QCOMPARE(bar->value(), top);
        QCOMPARE(w->list()->currentIndex().row(), 0);
        QTest::keyClick(w->list(), Qt::Key_Down);
        QCOMPARE(w->list()->currentIndex().row(), 1);
        QCOMPARE(w->list()->selectionModel()->selectedRows(), QModelIndexList {m->index(1, 0)});
        QCOMPARE(bar->value(), 1);
    } else {
        // Read at the click.
        QCOMPARE(rec.shown, QStringList {told});
        QCOMPARE(w->recnr(), id);
        QCOMPARE(w->hrecnr(), 12);
    }
}

void TestDateien::exportWritesAsItReads_data()
{
    QTest::addColumn<bool>("all"); // "Exportieren", else "Einz. Export." of all rows but two
    QTest::addColumn<QString>("fault"); // at the second block read: none, "other", "pending" or a "refused" row
    QTest::addColumn<QString>("sortedBy"); // the list's column on screen
    QTest::newRow("Exportieren, sorted by NachName") << true << "" << "NachName";
    QTest::newRow("Exportieren, sorted by HRecNr") << true << "" << "HRecNr";
    QTest::newRow("Einz. Export. of many rows") << false << "" << "NachName";
    QTest::newRow("Exportieren, another program's lock at the second block") << true << "other" << "NachName";
    QTest::newRow("Exportieren, another program's lock at the second block, by HRecNr")
        << true << "other" << "HRecNr";
    QTest::newRow("Exportieren, another program's pending write at the second block")
        << true << "pending" << "NachName";
    QTest::newRow("Einz. Export., another program's lock at the second block") << false << "other" << "NachName";
    QTest::newRow("Exportieren, a row of the second block refused") << true << "refused" << "NachName";
}

void TestDateien::exportWritesAsItReads()
{
    QFETCH(bool, all);
    QFETCH(QString, fault);
    QFETCH(QString, sortedBy);
    // More rows than one block; the names N000 .. N147 in another order than
    // the IDs; row 5 with a comment of several lines; half the rows without
    // the record end mark, which the export writes all the same.
    const int count = SqlTableModel::kPageRows + 20;
    QVERIFY(insertNumbered(db(), 1, count,
        QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName, Kommentar, dummy, Flags) SELECT i, "
                       "'Vorname ' || i, printf('N%03d', (i * 53) % %1), CASE WHEN i = 5 THEN 'Zeile 1' || char(13, "
                       "10) || char(10) || 'Zeile 3' ELSE 'Kommentar ' || i END, CASE WHEN i % 2 = 0 THEN '\u00b6' "
                       "ELSE '' END, 8 FROM k")
            .arg(count)));
    // Bytes that are no UTF-8, and a byte order mark: written as the text
    // read from them.
    QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET VorName = CAST(X'566FFF72' AS TEXT) WHERE HRecNr = 7")));
    QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET OrtName = CAST(X'EFBBBF4F7274' AS TEXT) WHERE HRecNr = 9")));
    const int refusedAt = count - 8;
    if (fault == u"refused") {
        QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET Quelle = 'Buch' || char(9) || 'Seite 3' WHERE NachName "
                                         "= 'N%1'")
                              .arg(refusedAt)));
    }
    Dateien* w = open();
    QVERIFY(w);
    SqlTableModel* m = w->model();
    // Listed by HRecNr; sorted by NachName on a click.
    if (sortedBy == u"NachName") {
        clickHeading(w->list(), 3);
        QTRY_VERIFY(!w->listing());
    }
    QCOMPARE(cellText(m, 0, 3), sortedBy == u"NachName" ? QStringLiteral("N000") : QStringLiteral("N053"));
    // The rows exported: every one, or all but two chosen after a click on
    // one of them.
    QList<int> chosen;
    for (int r = 0; r < count; ++r) {
        if (all || (r != 1 && r != 3))
            chosen << r;
    }
    if (!all) {
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, cellCentre(w, 2, 1));
        w->list()->selectAll();
        for (const int r : {1, 3})
            w->list()->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    // The file as written until now: each record's cells from HRecNr on,
    // TAB between them (and after the last with "Exportieren"), "¶" as field
    // 34, the comment's line breaks as they are.
    const QStringList columns = *DbSchema::columnNames(db(), QStringLiteral("Horoskope"));
    QByteArray expected;
    {
        SqlStatement st = db().prepare(QStringLiteral("SELECT * FROM Horoskope ORDER BY %1").arg(sortedBy));
        for (int r = 0; st.next(); ++r) {
            if (!chosen.contains(r))
                continue;
            QStringList fields;
            for (int c = 1; c < st.columnCount(); ++c)
                fields << (columns.at(c) == u"dummy" ? QStringLiteral("\u00b6") : st.text(c));
            expected += fields.join(QLatin1Char('\t')).toUtf8() + (all ? "\t\n" : "\n");
        }
    }
    QVERIFY(expected.contains("Zeile 1\r\n\nZeile 3\t\u00b6\t8"));

    const QTemporaryDir folder;
    const QString exported = QDir(folder.path()).filePath(QStringLiteral("Horoskope.txt"));
    {
        QFile f(exported);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("früher\n");
    }
    m_context->context().dialogs.saveFile = [&](QWidget*, const FileChoice&) { return exported; };
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    PendingWrite pendingWrite(db().fileName(), Datenbank::fileKey());
    ProgressCapture progress;
    // Each block read: the progress window was open before the first.
    std::atomic<int> blocks {0};
    std::atomic<int> windowsAtFirstBlock {-1};
    m->setReadPause([&] {
        const int block = ++blocks;
        if (block == 1)
            windowsAtFirstBlock = progress.log.opened;
        if (block == 2 && fault == u"other")
            QVERIFY(other.write());
        if (block == 2 && fault == u"pending")
            QVERIFY(pendingWrite.take());
    });
    const auto noPause = qScopeGuard([m] { m->setReadPause({}); });
    MessageSink::Recorder rec;
    if (all)
        w->BtnExport_Action();
    else
        w->BtnExportOne_Action();

    QCOMPARE(blocks.load(), 2);
    QCOMPARE(windowsAtFirstBlock.load(), all ? 1 : 0);
    QCOMPARE(progress.log.closed, progress.log.opened);
    if (all)
        QCOMPARE(progress.log.tos, QStringList {QStringLiteral("von  %1").arg(count)});
    // A row that could not be read or written leaves no file: the one there
    // before stays, and nothing of the export beside it.
    QStringList told;
    if (fault == u"refused") {
        told << QStringLiteral("Export nicht möglich: Tabelle Horoskope, ID %1, Spalte Quelle enthält einen "
                               "Tabulator oder Zeilenumbruch.")
                    .arg(rows(QStringLiteral("SELECT ID FROM Horoskope WHERE NachName = 'N%1'").arg(refusedAt))
                             .value(0));
    } else if (!fault.isEmpty()) {
        told << notReadText(db().fileName());
    }
    QCOMPARE(rec.shown, told);
    QFile f(exported);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), fault.isEmpty() ? expected : QByteArray("früher\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("Horoskope.txt")});
}

void TestDateien::insertedRowNotReadIsNotListedAlone()
{
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd'), (3, '', 'Clara')")));
    Dateien* w = open();
    QVERIFY(w);
    SqlTableModel* m = w->model();
    w->popup()->setCurrentText(QStringLiteral("Orte"));
    QTRY_VERIFY(!w->listing());
    // Another program takes the file as each of the next two readings begins.
    OtherProgram first(db().fileName(), Datenbank::fileKey());
    OtherProgram second(db().fileName(), Datenbank::fileKey());
    std::atomic<OtherProgram*> next {&first};
    // The pause goes before what it uses.
    const auto noPause = qScopeGuard([m] { m->setReadPause({}); });
    m->setReadPause([&next] {
        if (OtherProgram* other = next.exchange(nullptr))
            other->write();
    });
    MessageSink::Recorder rec;
    const QString told = notReadText(db().fileName());

    // Horoskope chosen: its rows not read.
    w->popup()->setCurrentText(QStringLiteral("Horoskope"));
    QTRY_VERIFY(!w->listing());
    QCOMPARE(rec.shown, QStringList {told});
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: nicht gelesen"));
    first.letGo();

    // "Einfügen": the row stored, the reading of it refused.
    next = &second;
    w->BtnInsert_Action();
    QCOMPARE(rec.shown, (QStringList {told, told}));
    second.letGo();
    QCOMPARE(storedRows().size(), 4);

    // The lock gone, a chart stored elsewhere: the whole table listed.
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (5, '', 'Dora')")));
    emit chartEvents().storedChartsChanged();
    QTRY_COMPARE_WITH_TIMEOUT(m->rowCount(), 5, 30000);
    QTRY_VERIFY(!w->listing() && !m->refreshing());
    QCOMPARE(m->rowCount(), 5);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 5"));
    QCOMPARE(rec.shown.size(), 2);
}

void TestDateien::abbruchEndsTheStatementAside_data()
{
    QTest::addColumn<QString>("button");
    // Where "Abbruch" is pressed: as a statement aside begins (its text), as
    // the work first changes the file (its journal opens), or once the work
    // has read as many pages as a tenth of the file holds.
    QTest::addColumn<QString>("at");
    const QString changes = QStringLiteral("journal");
    QTest::newRow("Alle löschen!, as the delete begins") << "Alle löschen!" << "DELETE FROM";
    QTest::newRow("Alle löschen!, as it changes the file") << "Alle löschen!" << changes;
    QTest::newRow("Alle löschen!, a tenth of the file read") << "Alle löschen!" << "a tenth read";
    // Pressed before the compaction begins: it does not begin.
    QTest::newRow("Aufräumen, before the compaction") << "Aufräumen" << "PRAGMA temp_store";
    QTest::newRow("Aufräumen, as the compaction copies back") << "Aufräumen" << changes;
}

void TestDateien::abbruchEndsTheStatementAside()
{
    QFETCH(QString, button);
    QFETCH(QString, at);
    QVERIFY(storeCharts(3000));
    constexpr int kAside = 120000; // only keeps a failing run from hanging
    Dateien* w = open();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(!w->listing(), kAside);
    w->list()->selectRow(5);
    const qint64 chosen = w->model()->id(5);
    const QStringList before = storedRows();
    QCOMPARE(listed(w), before);
    const auto fileBytes = [] {
        QFile f(db().fileName());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray bytes = fileBytes();
    QVERIFY(!bytes.isEmpty());
    const int pages = bytes.size() / 1024;

    // "Abbruch" pressed in the progress window, on the window's thread,
    // while the work's thread waits for it; then the reads of the file by
    // that thread that still returned data.
    ProgressWindowLog windows;
    windows.install();
    // The window shows when "Abbruch" is pressed, never by the clock.
    LongWork::holdDelay(true);
    const auto delayHeld = qScopeGuard([] { LongWork::holdDelay(false); });
    std::atomic<bool> pressed {false};
    std::atomic<int> readAfter {0};
    std::thread::id workThread;
    const auto press = [&] {
        if (pressed || QThread::currentThread() == thread())
            return;
        workThread = std::this_thread::get_id();
        QMetaObject::invokeMethod(
            this,
            [&] {
                LongWork::passDelay();
                if (windows.abortNow)
                    windows.abortNow();
            },
            Qt::BlockingQueuedConnection);
        pressed = true;
    };
    std::atomic<int> readAside {0};
    FaultVfs::Faults faults;
    faults.readDone = [&](int rc) {
        if (pressed && rc == SQLITE_OK && std::this_thread::get_id() == workThread)
            ++readAfter;
        if (at == u"a tenth read" && QThread::currentThread() != thread() && ++readAside == pages / 10)
            press();
    };
    if (at == u"journal")
        faults.journalOpen = press;
    MessageSink::Recorder rec(0); // "Löschen"
    {
        const FaultVfs layer(faults);
        StatementLog statements(db(), true);
        if (at != u"journal" && at != u"a tenth read")
            statements.actOn(at, [&](sqlite3*) { press(); });
        if (button == u"Alle löschen!")
            w->DeleteAllRecs(QStringLiteral("Horoskope"));
        else
            w->BtnVacuum_Action();
        LongWork::setDisplayFactory({});
    }
    QVERIFY(pressed);
    QCOMPARE(windows.made.load(), 1);
    QCOMPARE(windows.open.load(), 0);
    // The statement ended at its next read of the file, and was rolled back:
    // the file as it was, byte for byte, nothing compacted or renumbered.
    QCOMPARE(readAfter.load(), 0);
    QVERIFY(fileBytes() == bytes);
    QCOMPARE(storedRows(), before);
    QVERIFY(!db().inTransaction());
    // The rows listed and chosen as before; nothing told.
    QVERIFY(!w->listing());
    QCOMPARE(listed(w), before);
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(w->model()->id(rows.first().row()), chosen);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: %1").arg(before.size()));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
}

void TestDateien::lateAbbruchTellsWhatTheWorkDoes_data()
{
    QTest::addColumn<QString>("button");
    // When "Abbruch" is pressed: as the work first changes the file (its
    // journal opens), just after the change committed (the n-th deletion of
    // the journal: the compaction commits before the renumbering), as the
    // work rolls back a commit that another program's read refused, or as
    // the renumbering commits after an "Aufräumen" before was refused at
    // once (another program wrote as the renumbering, having read, asked to
    // write: no wait).
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("deletion");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("changed");
    const QString puttingBack = QStringLiteral("Die Datenbank wird wiederhergestellt, wie sie war.");
    const QString tooLate = QStringLiteral("Zu spät: Die Änderung wird schon gespeichert.");
    QTest::newRow("Aufräumen, as the compaction copies back") << "Aufräumen" << "journal opens" << 0 << puttingBack << false;
    QTest::newRow("Alle löschen!, as it changes the file") << "Alle löschen!" << "journal opens" << 0 << puttingBack << false;
    QTest::newRow("Aufräumen, the renumbering committed") << "Aufräumen" << "journal deleted" << 2 << tooLate << true;
    QTest::newRow("Alle löschen!, the delete committed") << "Alle löschen!" << "journal deleted" << 1 << tooLate << true;
    QTest::newRow("Alle löschen!, the refused commit rolled back")
        << "Alle löschen!" << "refused commit" << 0 << puttingBack << false;
    QTest::newRow("Aufräumen, the refused commit rolled back")
        << "Aufräumen" << "refused commit" << 0 << puttingBack << false;
    QTest::newRow("Aufräumen, the commit after one refused at once")
        << "Aufräumen" << "commit after a refusal" << 0 << tooLate << true;
}

void TestDateien::lateAbbruchTellsWhatTheWorkDoes()
{
    QFETCH(QString, button);
    QFETCH(QString, at);
    QFETCH(int, deletion);
    QFETCH(QString, told);
    QFETCH(bool, changed);
    QVERIFY(storeCharts(3000));
    Dateien* w = open();
    QVERIFY(w);
    const QStringList before = storedRows();
    ProgressAnzeige1::installAsProgressDisplay();
    const auto reset = qScopeGuard([] {
        LongWork::setDisplayFactory({});
        Progress::setFactory({});
    });

    // The press on "Abbruch" of the real window, on the window's thread,
    // while the work's thread waits in the file layer; the work goes on once
    // the window has taken no more "Abbruch". What the window said then,
    // before the work had ended.
    QPointer<ProgressAnzeige1> window;
    QPushButton* abbruch = nullptr;
    std::atomic<bool> pressed {false};
    std::atomic<bool> off {false};
    QString line;
    QTimer look;
    look.setInterval(0);
    connect(&look, &QTimer::timeout, this, [&] {
        if (!window || abbruch->isEnabled() || off)
            return;
        line = DesignForm::of(window)->get<QLabel>(u"InfoTxt")->text();
        off = true;
    });
    const auto press = [&] {
        if (QThread::currentThread() == thread() || pressed.exchange(true))
            return;
        QMetaObject::invokeMethod(
            this,
            [&] {
                LongWork::passDelay();
                window = qobject_cast<ProgressAnzeige1*>(m1().windows.Fenster[WindowSlot::ProgressAnzeige1].data());
                if (!window)
                    return;
                abbruch = DesignForm::of(window)->get<QPushButton>(u"PushButton1");
                QTest::mouseClick(abbruch, Qt::LeftButton);
                look.start();
            },
            Qt::BlockingQueuedConnection);
        // The time only keeps a failing run from hanging.
        for (int i = 0; i < 2000 && window && !off; ++i)
            QThread::msleep(5);
    };
    std::atomic<int> deletions {0};
    FaultVfs::Faults faults;
    if (at == u"journal opens")
        faults.journalOpen = press;
    else if (at == u"journal deleted")
        faults.journalDeleted = [&] {
            if (QThread::currentThread() != thread() && ++deletions == deletion)
                press();
        };
    OtherProgram other(db().fileName(), Datenbank::fileKey());
    if (at == u"commit after a refusal") {
        // Another program takes the file for writing as the renumbering of
        // an "Aufräumen" before asks to write: refused and told, no wait.
        // The "Aufräumen" below, from the same window, has its stop where
        // this one had it.
        StatementLog statements(db(), true);
        statements.actOn(QStringLiteral("UPDATE"), [&](sqlite3*) { other.exec(QStringLiteral("BEGIN IMMEDIATE")); });
        MessageSink::Recorder refused;
        w->BtnVacuum_Action();
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        QCOMPARE(refused.shown, QStringList {notChangedText(db().fileName())});
        QTRY_VERIFY(!w->listing());
        QCOMPARE(storedRows(), before);
    }
    MessageSink::Recorder rec(0); // "Löschen"
    {
        const FaultVfs layer(faults);
        StatementLog statements(db(), true);
        if (at == u"refused commit") {
            // Another program reads from the change's first write on: its
            // commit is refused, and "Abbruch" comes as it is rolled back.
            statements.actOn(button == u"Alle löschen!" ? QStringLiteral("DELETE FROM") : QStringLiteral("UPDATE"),
                [&](sqlite3*) {
                    other.read();
                    statements.actOn(QStringLiteral("ROLLBACK"), [&](sqlite3*) { press(); });
                });
        } else if (at == u"commit after a refusal") {
            statements.actOn(QStringLiteral("COMMIT"), [&](sqlite3*) { press(); });
        }
        if (button == u"Alle löschen!")
            w->DeleteAllRecs(QStringLiteral("Horoskope"));
        else
            w->BtnVacuum_Action();
    }
    look.stop();
    QVERIFY(pressed);
    QVERIFY(off);
    QCOMPARE(line, told);
    // Closed once the work has ended and the list is read.
    QTRY_VERIFY(window.isNull());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    if (!changed) {
        // The file put back as it was; the rows listed as before (a page the
        // list could not read while the work held the file is read again).
        QCOMPARE(storedRows(), before);
        QTRY_COMPARE_WITH_TIMEOUT(listed(w), before, 30000);
        return;
    }
    // Too late to stop: the change is made, and the window takes it as made.
    QStringList now;
    if (button == u"Aufräumen") {
        // The rows numbered 1 .. n in the order of their IDs, the chart chosen kept.
        QStringList byId = before;
        std::sort(byId.begin(), byId.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char('|'), 0, 0).toLongLong() < b.section(QLatin1Char('|'), 0, 0).toLongLong();
        });
        for (int i = 0; i < byId.size(); ++i)
            now << QString::number(i + 1) + QLatin1Char('|') + byId.at(i).section(QLatin1Char('|'), 1);
        now.sort();
    }
    QCOMPARE(storedRows(), now);
    QTRY_VERIFY(!w->listing());
    QCOMPARE(listed(w), now);
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: %1").arg(now.size()));
    // Chosen as after the same work without "Abbruch": the row the filling
    // chooses (its ID the row count).
    const QModelIndexList rows = w->list()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), now.isEmpty() ? 0 : 1);
    if (!now.isEmpty())
        QCOMPARE(w->model()->id(rows.first().row()), qint64(now.size()));
}

void TestDateien::deleteAllLeavesNoNameReadable()
{
    QVERIFY(storeCharts(3000));
    Dateien* w = open();
    QVERIFY(w);
    MessageSink::Recorder rec(0); // "Löschen"
    w->DeleteAllRecs(QStringLiteral("Horoskope"));
    QVERIFY(storedRows().isEmpty());
    QCOMPARE(w->recordsLabel()->text(), QStringLiteral("Records: 0"));

    // Every page of the file as the key reads it, the free ones too: copied
    // page by page into a file without a key.
    const QString plain = m_dir.filePath(QStringLiteral("plain%1.sdb").arg(m_file));
    sqlite3* to = nullptr;
    const auto closeCopy = qScopeGuard([&] { sqlite3_close(to); });
    QCOMPARE(sqlite3_open(plain.toUtf8().constData(), &to), SQLITE_OK);
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", db().handle(), "main");
    QVERIFY(copy);
    const int copied = sqlite3_backup_step(copy, -1);
    QCOMPARE(sqlite3_backup_finish(copy), SQLITE_OK);
    QCOMPARE(copied, SQLITE_DONE);
    QFile f(plain);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pages = f.readAll();
    QVERIFY(pages.contains("CREATE TABLE"));
    QVERIFY(!pages.contains("Name 0"));
}

void TestDateien::importWaitingForAReadingEnds_data()
{
    QTest::addColumn<bool>("quit"); // the quit ends it, else "Abbruch"
    QTest::newRow("Abbruch") << false;
    QTest::newRow("the quit") << true;
}

void TestDateien::importWaitingForAReadingEnds()
{
    QFETCH(bool, quit);
    QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (1, '', 'Anna'), "
                                     "(2, '', 'Bernd')")));
    const QString file = m_dir.filePath(QStringLiteral("import%1.txt").arg(m_file));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("3\t\tCarla\t\xb6\r\n").toUtf8());
    }
    m_context->context().dialogs.openFile = [&](QWidget*, const FileChoice&) { return file; };
    Dateien* w = open();
    QVERIFY(w);

    // A reading of the list held inside a read of the file, so holding its
    // lock, as a slow disk holds it; the import's commit aside waits for it.
    // Its window shows then, and "Abbruch" or the quit ends the wait; the
    // reading goes on after that.
    std::atomic<bool> holding {true};
    std::atomic<bool> readingHeld {false};
    std::atomic<bool> asked {false};
    ProgressWindowLog windows;
    windows.install();
    // Only the import's window shows, when its wait is passed below; no wait
    // shows one by the clock, however loaded the machine.
    LongWork::holdDelay(true);
    const auto delayHeld = qScopeGuard([] { LongWork::holdDelay(false); });
    FaultVfs::Faults faults;
    // Whether the thread holds the file's lock, in this row: the reading
    // threads serve one row after another.
    static std::atomic<int> rows {0};
    const int row = ++rows;
    static thread_local int lockedInRow = 0;
    faults.lockTaken = [row](int level) {
        if (level == SQLITE_LOCK_SHARED)
            lockedInRow = row;
    };
    faults.lockLetGo = [](int level) {
        if (level == SQLITE_LOCK_NONE)
            lockedInRow = 0;
    };
    faults.readDone = [&, row](int) {
        if (!OwnLocks::onReadingThread() || lockedInRow != row)
            return;
        readingHeld = true;
        while (holding)
            QThread::yieldCurrentThread();
    };
    // What the hooks send the window's thread goes with the row.
    QObject rowEvents;
    faults.lockRefused = [&](int level) {
        if (level != SQLITE_LOCK_EXCLUSIVE || QThread::currentThread() == thread() || asked.exchange(true))
            return;
        QMetaObject::invokeMethod(
            &rowEvents,
            [&] {
                LongWork::passDelay();
                if (quit)
                    LongWork::abortAll();
                else if (windows.abortNow)
                    windows.abortNow();
                holding = false;
            },
            Qt::QueuedConnection);
    };
    MessageSink::Recorder rec;
    QStringList before;
    {
        const FaultVfs layer(faults);
        // Let go of before the layer ends, which waits for its hooks.
        const auto release = qScopeGuard([&] { holding = false; });
        // Another window stores a chart and says so: the rows are read again aside.
        QVERIFY(db().exec(QStringLiteral("INSERT INTO Horoskope (HRecNr, VorName, NachName) VALUES (4, '', 'Dora')")));
        before = storedRows();
        emit chartEvents().storedChartsChanged();
        QTRY_VERIFY(readingHeld);
        w->DatenImport1();
        LongWork::setDisplayFactory({});
        holding = false;
        // The import's listing dropped the reading, which winds down on its
        // thread: it has ended once its connection has closed.
        QTRY_VERIFY(!w->listing() && layer.openFiles() == 0);
    }
    QVERIFY(asked);
    QCOMPARE(windows.made.load(), 1);
    QCOMPARE(windows.open.load(), 0);
    // Nothing imported, nothing told; the rows listed as they are stored.
    QCOMPARE(storedRows(), before);
    QVERIFY(!db().inTransaction());
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(QLatin1Char('\n'))));
    QCOMPARE(listed(w), before);
}

QTEST_MAIN(TestDateien)
#include "tst_dateien.moc"
