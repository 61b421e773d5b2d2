/*
 * Qt Test cases for the database list views and the progress window: filling a QTableView from SQL
 * with PopulateListBox1, choosing and selecting a row, reading headings from the schema, editing
 * cells in place and writing them back, confirming deletes, and stopping long work through the
 * "Abbruch" window. init gives every test, and every data row, a new database file and stores the
 * connection in DuvirOV; the Datenbank calls in each test then use that connection, and cleanup
 * closes it and clears the progress factory. Most list tests call FieldNamesToHeaders on m_list,
 * then PopulateListBox1, then the edit calls, and read the results back through model().
 * MessageSink::Recorder captures the messages shown and the questions asked, so tests can compare
 * them. The progress tests install ProgressAnzeige1 as the display, create reporters with
 * Progress::create, and find the window in its slot of m1().windows.
 */
#include "DbTestSupport.h"
#include "OtherProgram.h"

#include "app/ui/DesignForm.h"
#include "app/ui/TextFit.h"
#include "core/ChartState.h"
#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/SqlTableModel.h"
#include "db/ui/ListBoxes.h"
#include "db/ui/ProgressAnzeige1.h"
#include "support/CellText.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

// Qt Test runs each private slot as a test, with init before and cleanup after it; a slot ending
// in _data supplies the rows that QFETCH reads in the slot of the same name.
class TestDbUi : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectsTheRowOfTheRowCount_data();
    void selectsTheRowOfTheRowCount();
    void chosenRowIsSelected_data();
    void chosenRowIsSelected();
    void failingQueryLeavesListEmpty();
    void lockedDatabaseIsToldNotListedEmpty_data();
    void lockedDatabaseIsToldNotListedEmpty();
    void headingsFromSchema();
    void editListeNeedsARow();
    void cellUnderPointBecomesEditable();
    void updateCellWritesBack();
    void failedCellWriteShowsOldValue();
    void confirmDelete_data();
    void confirmDelete();
    void progressWindowDesign();
    void abbruchStopsTheTaskSafely_data();
    void abbruchStopsTheTaskSafely();
    void finishedTaskIsNoAbort();
    void waitWindowStaysWhileTheWorkFinishes_data();
    void waitWindowStaysWhileTheWorkFinishes();

private:
    // Fetched anew on every call rather than kept, because init deletes the list's model before
    // each test.
    SqlTableModel* model() { return Datenbank::listModel(&m_list); }
    QString cell(int row, int column) { return cellText(model(), row, column); }
    // Row numbers of the selected rows of m_list, in the order the selection model reports them.
    QList<int> selectedRows() const;
    // The in-place editor open on the list, after EditListe or MakeCellEditableAt.
    QLineEdit* editor() { return m_list.viewport()->findChild<QLineEdit*>(); }

    // Lives for the whole run and holds one database file per test.
    QTemporaryDir m_dir;
    // Counter that numbers the database files: ui1.sdb, ui2.sdb and so on.
    int m_n = 0;
    // One view shared by all list tests; init clears its model and gives it a fixed size before
    // each test.
    QTableView m_list;
};

QList<int> TestDbUi::selectedRows() const
{
    QList<int> out;
    for (const QModelIndex& i : m_list.selectionModel()->selectedRows())
        out << i.row();
    return out;
}

void TestDbUi::init()
{
    // Captures any message raised while the new database is set up, so none is shown during init.
    MessageSink::Recorder quiet;
    // Pre-incrementing m_n gives every test and data row its own file, so rows inserted by one
    // test never appear in another.
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("ui%1.sdb").arg(++m_n)));
    QVERIFY(Datenbank::DuvirOV().isOpen());
    // Deleting a null model does nothing, so the first test is unaffected; later tests start with
    // no model left over from the previous one.
    delete m_list.model();
    // A fixed size gives the cell geometry that the point-based tests rely on.
    m_list.resize(600, 300);
}

void TestDbUi::cleanup()
{
    // Closed here so that the next init opens its own file on a fresh connection.
    Datenbank::DuvirOV().close();
    // Resets the factory that installAsProgressDisplay set, so the progress window does not carry
    // over into later tests.
    Progress::setFactory({});
}

void TestDbUi::selectsTheRowOfTheRowCount_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("selectedId");
    // The row to select is the one whose ID equals the row count: five rows select ID 5, and four
    // rows without ID 3 select ID 4.
    QTest::newRow("IDs 1 to 5") << QList<int> {1, 2, 3, 4, 5} << 5;
    QTest::newRow("ID 3 deleted") << QList<int> {1, 2, 4, 5} << 4;
    // Three rows but no ID 3, so nothing is selected; an empty table has a count of 0 and selects
    // nothing either.
    QTest::newRow("no row with ID 3") << QList<int> {1, 5, 9} << -1;
    QTest::newRow("empty table") << QList<int> {} << -1;
}

void TestDbUi::selectsTheRowOfTheRowCount()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, selectedId);
    // Names are Z plus (10 - id), so ID 1 gets Z9 and ID 5 gets Z5, and sorting on the names turns
    // the IDs into descending order.
    for (int id : ids)
        QVERIFY(Datenbank::DuvirOV().exec(
            QStringLiteral("INSERT INTO ZeitZonen (ID, ZeitZone) VALUES (%1, 'Z%2')").arg(id).arg(10 - id)));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("ZeitZonen"));
    // Sorted by column 1 (descending IDs), so the row index is not the ID.
    Datenbank::PopulateOptions options;
    int emptyCalls = 0;
    // Counted so the test can check that the empty callback runs once for the empty table and
    // never when rows were read.
    options.whenEmpty = [&emptyCalls] { ++emptyCalls; };
    const int result = Datenbank::PopulateListBox1(
        &m_list, QStringLiteral("ZeitZonen"), QStringLiteral("SELECT * FROM ZeitZonen"), 1, options);
    QCOMPARE(emptyCalls, ids.isEmpty() ? 1 : 0);
    QCOMPARE(model()->rowCount(), ids.size());
    const QList<int> sel = selectedRows();
    if (selectedId < 0) {
        QCOMPARE(result, -1);
        QVERIFY(sel.isEmpty());
    } else {
        QVERIFY(result >= 0);
        QCOMPARE(sel, QList<int> {result});
        // Column 0 shows the ID as text, and IdRole on column 1 gives the same ID as a number.
        QCOMPARE(cell(result, 0), QString::number(selectedId));
        QCOMPARE(model()->data(model()->index(result, 1), SqlTableModel::IdRole).toLongLong(), selectedId);
        // The highest ID has the smallest name and so comes first; for IDs 1 to 5 the top row
        // shows Z5.
        QCOMPARE(cell(0, 1), QStringLiteral("Z%1").arg(10 - ids.last()));
    }
}

void TestDbUi::chosenRowIsSelected_data()
{
    QTest::addColumn<std::optional<int>>("chosen"); // none: no chooser
    QTest::addColumn<QString>("selectedPlace");
    QTest::addColumn<int>("result");
    // Sorted by name the places are Bad Aibling, Bad Tölz, Passau, Wasserburg am Inn, so row 3 is
    // Wasserburg am Inn.
    QTest::newRow("a later row") << std::optional<int>(3) << "Wasserburg am Inn" << 3;
    QTest::newRow("none") << std::optional<int>(-1) << "" << -1;
    // Row 4 does not exist among the four places, so the result is -1 and nothing is selected, as
    // with a chosen -1.
    QTest::newRow("beyond the list") << std::optional<int>(4) << "" << -1;
    QTest::newRow("no chooser: the first place") << std::optional<int>() << "Bad Aibling" << 0;
}

// The caller chooses the row once the list is filled and sorted (the places
// window looks up the place typed); a list of places selects its first row
// otherwise.
void TestDbUi::chosenRowIsSelected()
{
    QFETCH(std::optional<int>, chosen);
    QFETCH(QString, selectedPlace);
    QFETCH(int, result);
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral(
        "INSERT INTO Orte (OrtName) VALUES ('Wasserburg am Inn'), ('Bad Aibling'), ('Bad Tölz'), ('Passau')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateOptions options;
    QStringList namesSeen;
    if (chosen) {
        // Records the names in row order when the chooser runs, which shows that the chooser sees
        // the list already sorted.
        options.chooseRow = [&] {
            for (int r = 0; r < model()->rowCount(); ++r)
                namesSeen << cell(r, 1);
            return *chosen;
        };
    }
    QCOMPARE(
        Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1, options),
        result);
    if (chosen)
        QCOMPARE(namesSeen, QStringList({"Bad Aibling", "Bad Tölz", "Passau", "Wasserburg am Inn"}));
    const QList<int> sel = selectedRows();
    if (selectedPlace.isEmpty()) {
        QVERIFY(sel.isEmpty());
    } else {
        QCOMPARE(sel.size(), 1);
        QCOMPARE(cell(sel.first(), 1), selectedPlace);
    }
}

void TestDbUi::failingQueryLeavesListEmpty()
{
    // The list is filled first, so the following failed query can be seen to empty it.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau')")));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    QCOMPARE(model()->rowCount(), 1);
    MessageSink::Recorder rec;
    // A query on a missing table returns 0, leaves no rows and shows no message.
    QCOMPARE(Datenbank::PopulateListBox1(
                 &m_list, QStringLiteral("Gibtsnicht"), QStringLiteral("SELECT * FROM Gibtsnicht"), 1),
        0);
    QCOMPARE(model()->rowCount(), 0);
    QVERIFY(rec.shown.isEmpty());

    // A bound parameter carries a value with quotes unchanged.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('L''Aquila'), ('Rom')")));
    Datenbank::PopulateOptions options;
    // The pattern L'% is bound to the placeholder and matches L'Aquila but not Rom.
    options.params = {QStringLiteral("L'%")};
    Datenbank::PopulateListBox1(
        &m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte WHERE OrtName LIKE ?"), 1, options);
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(cell(0, 1), QStringLiteral("L'Aquila"));
}

void TestDbUi::lockedDatabaseIsToldNotListedEmpty_data()
{
    QTest::addColumn<bool>("locked"); // another program holds BEGIN EXCLUSIVE
    QTest::addColumn<bool>("rows"); // Orte holds a row
    QTest::newRow("rows, locked") << true << true;
    QTest::newRow("empty table, locked") << true << false;
    QTest::newRow("empty table") << false << false;
}

void TestDbUi::lockedDatabaseIsToldNotListedEmpty()
{
    QFETCH(bool, locked);
    QFETCH(bool, rows);
    SqlConnection& db = Datenbank::DuvirOV();
    if (rows)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau')")));
    Datenbank::FieldNamesToHeaders(db, &m_list, QStringLiteral("Orte"));
    // When locked, the other program opens the same file with the database key, and write() holds
    // it against reading.
    OtherProgram other;
    if (locked) {
        QVERIFY(other.open(db.fileName(), Datenbank::fileKey()));
        QVERIFY(other.write());
    }
    MessageSink::Recorder rec;
    Datenbank::PopulateOptions options;
    int emptyCalls = 0;
    options.whenEmpty = [&emptyCalls] { ++emptyCalls; };
    // Returns 0 in every row, whether the table is locked or simply empty.
    QCOMPARE(
        Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1, options),
        0);
    QCOMPARE(model()->rowCount(), 0);
    // readFailed is what separates a read the lock stopped from a table that really has no rows.
    QCOMPARE(model()->readFailed(), locked);
    // Told as the other program's lock, not as an empty table.
    QCOMPARE(emptyCalls, locked ? 0 : 1);
    // The expected message is a fixed prefix with the file path in native separators, followed by
    // the text for a database held by another program.
    const QStringList told {
        QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ").arg(QDir::toNativeSeparators(db.fileName()))
        + Datenbank::heldByOtherProgramText()};
    QCOMPARE(rec.shown, locked ? told : QStringList());
    other.close();
}

void TestDbUi::headingsFromSchema()
{
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    // Orte has twelve columns, from ID in column 0 to geoID in column 11.
    QCOMPARE(model()->columnCount(), 12);
    QCOMPARE(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    QCOMPARE(model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("geoID"));
    QVERIFY(!m_list.horizontalHeader()->isHidden());
}

void TestDbUi::editListeNeedsARow()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    MessageSink::Recorder rec;
    // Row -1 means no row is chosen: a prompt is shown and no cell becomes editable.
    Datenbank::EditListe(&m_list, -1);
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Zum Editieren die DatenZeile auswählen...")});
    QVERIFY(!(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable));

    // For a real row every column but the ID column becomes editable, and the editor opens on
    // column 1.
    Datenbank::EditListe(&m_list, 0);
    QVERIFY(!(model()->flags(model()->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model()->flags(model()->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(model()->flags(model()->index(0, 11)) & Qt::ItemIsEditable);
    QVERIFY(editor());
    QCOMPARE(m_list.currentIndex(), model()->index(0, 1));
}

void TestDbUi::cellUnderPointBecomesEditable()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau'), ('Rom')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    // The view must be shown and exposed before visualRect returns real geometry for turning a
    // cell into a point.
    m_list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_list));
    const QPoint point = m_list.visualRect(model()->index(1, 2)).center();
    Datenbank::MakeCellEditableAt(&m_list, point);
    // MakeCellEditableAt stores the row and column hit in Datenbank::state().
    QCOMPARE(Datenbank::state().row_clicked, 1);
    QCOMPARE(Datenbank::state().column_clicked, 2);
    QVERIFY(model()->flags(model()->index(1, 2)) & Qt::ItemIsEditable);
    QVERIFY(editor());
    // The same point makes that cell read-only again.
    Datenbank::MakeCellNotEditableAt(&m_list, point);
    QVERIFY(!(model()->flags(model()->index(1, 2)) & Qt::ItemIsEditable));

    // Near the bottom of the 300-pixel view, below the two rows, the point hits no cell, so the
    // stored row is -1.
    Datenbank::MakeCellEditableAt(&m_list, QPoint(5, m_list.viewport()->height() - 2));
    QCOMPARE(Datenbank::state().row_clicked, -1);
    m_list.hide();
}

void TestDbUi::updateCellWritesBack()
{
    // A single exec runs both statements: place 17 in Orte and row 4 in GS.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (17, 'Bad Toelz');"
                                                     "INSERT INTO GS (ID, GSHex, GS) VALUES (4, '0', 'a')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    m_list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_list));
    Datenbank::EditListe(&m_list, 0);
    QVERIFY(editor());
    // The new text holds an apostrophe and an umlaut, and both must reach the database unchanged.
    editor()->setText(QStringLiteral("Bad Tölz's"));
    // UpdateLBCell writes the editor's text to the database and the model and returns the ID of
    // the row it changed.
    QCOMPARE(Datenbank::UpdateLBCell(0, 1, &m_list, QStringLiteral("Orte")), 17);
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Bad Tölz's"));
    QCOMPARE(cell(0, 1), QStringLiteral("Bad Tölz's"));
    m_list.hide();

    // The table editor fills the glyph column while the code is typed; both go
    // into the row in one statement.
    QTableView gs;
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &gs, QStringLiteral("GS"));
    Datenbank::PopulateListBox1(&gs, QStringLiteral("GS"), QStringLiteral("SELECT * FROM 'GS'"), 1);
    // Sets column 2 together with a second value, which must reach the table in the same update.
    QVERIFY(Datenbank::listModel(&gs)->writeCell(0, 2, QStringLiteral("1,3"), QStringLiteral("b,d")));
    QCOMPARE(Datenbank::UpdateLBCell(0, 2, &gs, QStringLiteral("GS")), 4);
    // The single GS row must now hold GSHex 1,3 and GS b,d.
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT GSHex, GS FROM GS")),
        QStringList {QStringLiteral("1,3|b,d")});
}

void TestDbUi::failedCellWriteShowsOldValue()
{
    // The trigger aborts every update on Orte with the text gesperrt, so any write-back fails.
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (3, 'Passau');"
                       "CREATE TRIGGER nein BEFORE UPDATE ON Orte BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    m_list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_list));
    Datenbank::EditListe(&m_list, 0);
    QVERIFY(editor());
    editor()->setText(QStringLiteral("Passau am Inn"));
    MessageSink::Recorder rec;
    // The row's ID is still returned even though the write failed.
    QCOMPARE(Datenbank::UpdateLBCell(0, 1, &m_list, QStringLiteral("Orte")), 3);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("gesperrt")));
    // The cell goes back to the stored value, and no transaction is left open after the failure.
    QCOMPARE(cell(0, 1), QStringLiteral("Passau"));
    m_list.hide();
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Passau"));
    QVERIFY(!Datenbank::DuvirOV().inTransaction());
}

void TestDbUi::confirmDelete_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    // answer is the button the Recorder reports: 0 confirms and 1 cancels, Return counts as
    // confirming and closing the dialog counts as cancelling.
    QTest::newRow("Löschen") << 0 << true;
    QTest::newRow("Abbruch") << 1 << false;
    QTest::newRow("Return") << MessageSink::Recorder::kReturn << true;
    QTest::newRow("dialog closed") << MessageSink::Recorder::kClose << false;
}

void TestDbUi::confirmDelete()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    MessageSink::Recorder rec(answer);
    QCOMPARE(Datenbank::ConfirmDelete(QStringLiteral("Einen Record")), result);
    // The question puts the given text inside "( " and ")".
    QCOMPARE(rec.asked, QStringList {QStringLiteral("Wollen Sie ( Einen Record) wirklich löschen?")});
}

void TestDbUi::progressWindowDesign()
{
    ProgressAnzeige1 w;
    const DesignForm* form = DesignForm::of(&w);
    QVERIFY(form);
    // Checks the design: size, disabled count label, captions, a maximum of 100000 and a button
    // that is not the default.
    QCOMPARE(w.size(), QSize(348, 98));
    QVERIFY(!form->get<QLabel>(u"AnzahlRecs")->isEnabled());
    QCOMPARE(form->get<QLabel>(u"AnzahlRecs")->text(), QStringLiteral("Records: "));
    QCOMPARE(form->get<QLabel>(u"ProgBis")->text(), QStringLiteral("von  ?"));
    QVERIFY(form->get<QLabel>(u"Tabelle")->text().isEmpty());
    QCOMPARE(form->get<QProgressBar>(u"ProgressBar2")->maximum(), 100000);
    QCOMPARE(form->get<QPushButton>(u"PushButton1")->text(), QStringLiteral("Abbruch"));
    QVERIFY(!form->get<QPushButton>(u"PushButton1")->isDefault());
    // Every caption shows whole at its design font (10 points, the button 11),
    // the counts too with a table of a million rows.
    w.show();
    // Counts as large as a table of a million rows would show, so the widths are tested at their
    // widest.
    w.setFrom(QStringLiteral("999999"));
    w.setTo(QStringLiteral("von  1000000"));
    for (const char* name : {"AnzahlRecs", "ProgVon", "ProgBis", "InfoTxt", "PushButton1"}) {
        const QWidget* c = form->widget(QString::fromLatin1(name));
        // On failure the message names the widget and gives both the needed and the actual width.
        QVERIFY2(TextFit::neededWidth(c) <= c->width(),
            qPrintable(QStringLiteral("%1: %2 > %3").arg(name).arg(TextFit::neededWidth(c)).arg(c->width())));
    }
}

void TestDbUi::abbruchStopsTheTaskSafely_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("mouse press on Abbruch") << false;
    QTest::newRow("Escape") << true;
}

void TestDbUi::abbruchStopsTheTaskSafely()
{
    QFETCH(bool, escape);
    // Makes Progress::create open a ProgressAnzeige1 window for each reporter.
    ProgressAnzeige1::installAsProgressDisplay();
    std::unique_ptr<ProgressReporter> task = Progress::create();
    task->setTitle(QStringLiteral("Datensätze importieren..."));
    task->refresh();
    QPointer<ProgressAnzeige1> window
        = qobject_cast<ProgressAnzeige1*>(m1().windows.Fenster[WindowSlot::ProgressAnzeige1].data());
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Datensätze importieren..."));
    QVERIFY(!task->abortRequested());

    if (escape)
        QTest::keyClick(window, Qt::Key_Escape);
    else
        QTest::mousePress(DesignForm::of(window)->get<QPushButton>(u"PushButton1"), Qt::LeftButton);
    // The abort flag is set at once by the key or the press, before the window goes away.
    QVERIFY(task->abortRequested());
    // The window is deleted later, so QTRY_VERIFY waits for it in the event loop.
    QTRY_VERIFY(window.isNull());
    QVERIFY(!m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
    // The task goes on writing to its reporter: nothing happens, nothing breaks.
    task->setValue(5);
    task->setFrom(QStringLiteral("5"));
    task->refresh();
    QVERIFY(task->abortRequested());
    task->close();
}

void TestDbUi::finishedTaskIsNoAbort()
{
    ProgressAnzeige1::installAsProgressDisplay();
    {
        std::unique_ptr<ProgressReporter> task = Progress::create();
        // Creating a reporter opens the window, and closing the reporter closes it again after a
        // pass of the event loop.
        QVERIFY(m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
        task->close();
    }
    QTRY_VERIFY(!m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
    // A second task opens its own window where the first was closed.
    std::unique_ptr<ProgressReporter> second = Progress::create();
    QVERIFY(m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
    // The new reporter starts without an abort request, though the window closed before it.
    QVERIFY(!second->abortRequested());
    second->close();
}

void TestDbUi::waitWindowStaysWhileTheWorkFinishes_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("mouse press on Abbruch") << false;
    QTest::newRow("Escape") << true;
}

void TestDbUi::waitWindowStaysWhileTheWorkFinishes()
{
    QFETCH(bool, escape);
    ProgressAnzeige1::installAsProgressDisplay();
    // stop and release are atomic because the stop callback and the work loop use them together
    // with the timer on the main thread.
    std::atomic<bool> stop {false};
    std::atomic<bool> release {false};
    QPointer<ProgressAnzeige1> window;
    int stopsAsked = 0;
    QString line;
    bool abbruchOffered = true;
    bool shown = false;
    // Presses "Abbruch" once the window shows; once the work has its stop
    // (and runs on), notes what the window shows, tries a second "Abbruch"
    // and lets the work end.
    QTimer poll;
    poll.setInterval(10);
    // The timer fires while runOnThread waits, which relies on runOnThread keeping the main event
    // loop running.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<ProgressAnzeige1*>(m1().windows.Fenster[WindowSlot::ProgressAnzeige1].data());
        if (!w || release)
            return;
        QPushButton* abbruch = DesignForm::of(w)->get<QPushButton>(u"PushButton1");
        // First sight of the window: one Abbruch press, then wait for the stop callback.
        if (!window) {
            window = w;
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                QTest::mousePress(abbruch, Qt::LeftButton);
            return;
        }
        if (!stop)
            return;
        line = DesignForm::of(w)->get<QLabel>(u"InfoTxt")->text();
        abbruchOffered = abbruch->isEnabled();
        shown = w->isVisible();
        // A second Escape after the stop must not ask for another stop, as stopsAsked shows
        // afterwards.
        QTest::keyClick(w, Qt::Key_Escape);
        release = true;
    });
    poll.start();
    const bool finished = LongWork::runOnThread(
        QStringLiteral("Datenbank"), QStringLiteral("Die Liste wird gelesen."),
        [&] {
            // The time only keeps a failing run from hanging.
            for (int i = 0; i < 1000 && !release; ++i)
                QThread::msleep(5);
        },
        [&] {
            ++stopsAsked;
            stop = true;
            return true;
        },
        20);
    poll.stop();
    // The work was stopped, so runOnThread reports that it did not finish.
    QVERIFY(!finished);
    QVERIFY(release);
    QVERIFY(shown);
    // While the work runs on after its stop, the window stays visible, shows the finishing text
    // and disables Abbruch.
    QCOMPARE(line, LongWork::finishingText());
    QVERIFY(!abbruchOffered);
    QCOMPARE(stopsAsked, 1);
    // Closed once the work has ended.
    QTRY_VERIFY(window.isNull());
}

// QTEST_MAIN creates the application object and runs the slots, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDbUi)
#include "tst_dbui.moc"
