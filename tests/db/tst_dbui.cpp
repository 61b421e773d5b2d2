#include "DbTestSupport.h"

#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/ui/ListBoxes.h"
#include "db/ui/ProgressAnzeige1.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestDbUi : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectsTheRowOfTheRowCount_data();
    void selectsTheRowOfTheRowCount();
    void placesSelectByName_data();
    void placesSelectByName();
    void failingQueryLeavesListEmpty();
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

private:
    QTemporaryDir m_dir;
    int m_n = 0;
    QTableWidget m_list;
};

void TestDbUi::init()
{
    MessageSink::Recorder quiet;
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("ui%1.sdb").arg(++m_n)));
    QVERIFY(Datenbank::DuvirOV().isOpen());
    m_list.clear();
    m_list.setRowCount(0);
    m_list.setColumnCount(0);
    m_list.resize(600, 300);
}

void TestDbUi::cleanup()
{
    Datenbank::DuvirOV().close();
    Progress::setFactory({});
}

void TestDbUi::selectsTheRowOfTheRowCount_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("selectedId");
    QTest::newRow("IDs 1 to 5") << QList<int> {1, 2, 3, 4, 5} << 5;
    QTest::newRow("ID 3 deleted") << QList<int> {1, 2, 4, 5} << 4;
    QTest::newRow("no row with ID 3") << QList<int> {1, 5, 9} << -1;
    QTest::newRow("empty table") << QList<int> {} << -1;
}

void TestDbUi::selectsTheRowOfTheRowCount()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, selectedId);
    for (int id : ids)
        QVERIFY(Datenbank::DuvirOV().exec(
            QStringLiteral("INSERT INTO ZeitZonen (ID, ZeitZone) VALUES (%1, 'Z%2')").arg(id).arg(10 - id)));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("ZeitZonen"));
    // Sorted by column 1 (descending IDs), so the row index is not the ID.
    Datenbank::PopulateOptions options;
    int emptyCalls = 0;
    options.whenEmpty = [&emptyCalls] { ++emptyCalls; };
    const int result = Datenbank::PopulateListBox1(
        &m_list, QStringLiteral("ZeitZonen"), QStringLiteral("SELECT * FROM ZeitZonen"), 1, options);
    QCOMPARE(emptyCalls, ids.isEmpty() ? 1 : 0);
    QCOMPARE(m_list.rowCount(), ids.size());
    const QList<QTableWidgetSelectionRange> sel = m_list.selectedRanges();
    if (selectedId < 0) {
        QCOMPARE(result, -1);
        QVERIFY(sel.isEmpty());
    } else {
        QVERIFY(result >= 0);
        QCOMPARE(sel.size(), 1);
        QCOMPARE(sel.first().topRow(), result);
        QCOMPARE(m_list.item(result, 0)->text(), QString::number(selectedId));
        QCOMPARE(m_list.item(0, 1)->text(), QStringLiteral("Z%1").arg(10 - ids.last()));
    }
}

void TestDbUi::placesSelectByName_data()
{
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("selectedPlace");
    QTest::addColumn<int>("result");
    QTest::newRow("prefix with blanks, any case")
        << std::optional<QString>(QStringLiteral("  bad ")) << "Bad Aibling" << 0;
    QTest::newRow("later prefix") << std::optional<QString>(QStringLiteral("WASS")) << "Wasserburg am Inn" << 3;
    QTest::newRow("empty name") << std::optional<QString>(QString()) << "Bad Aibling" << 0;
    QTest::newRow("no such place") << std::optional<QString>(QStringLiteral("Xanten")) << "" << -1;
    QTest::newRow("no places window") << std::optional<QString>() << "Bad Aibling" << 0;
}

void TestDbUi::placesSelectByName()
{
    QFETCH(std::optional<QString>, name);
    QFETCH(QString, selectedPlace);
    QFETCH(int, result);
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral(
        "INSERT INTO Orte (OrtName) VALUES ('Wasserburg am Inn'), ('Bad Aibling'), ('Bad Tölz'), ('Passau')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateOptions options;
    options.ortName = name;
    QCOMPARE(
        Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1, options),
        result);
    const QList<QTableWidgetSelectionRange> sel = m_list.selectedRanges();
    if (selectedPlace.isEmpty()) {
        QVERIFY(sel.isEmpty());
    } else {
        QCOMPARE(sel.size(), 1);
        QCOMPARE(m_list.item(sel.first().topRow(), 1)->text(), selectedPlace);
    }
}

void TestDbUi::failingQueryLeavesListEmpty()
{
    m_list.setColumnCount(3);
    m_list.setRowCount(2);
    MessageSink::Recorder rec;
    QCOMPARE(Datenbank::PopulateListBox1(
                 &m_list, QStringLiteral("Gibtsnicht"), QStringLiteral("SELECT * FROM Gibtsnicht"), 1),
        0);
    QCOMPARE(m_list.rowCount(), 0);
    QVERIFY(rec.shown.isEmpty());

    // A bound parameter carries a value with quotes unchanged.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('L''Aquila'), ('Rom')")));
    Datenbank::PopulateOptions options;
    options.params = {QStringLiteral("L'%")};
    Datenbank::PopulateListBox1(
        &m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte WHERE OrtName LIKE ?"), 1, options);
    QCOMPARE(m_list.rowCount(), 1);
    QCOMPARE(m_list.item(0, 1)->text(), QStringLiteral("L'Aquila"));
}

void TestDbUi::headingsFromSchema()
{
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    QCOMPARE(m_list.columnCount(), 12);
    QCOMPARE(m_list.horizontalHeaderItem(0)->text(), QStringLiteral("ID"));
    QCOMPARE(m_list.horizontalHeaderItem(11)->text(), QStringLiteral("geoID"));
}

void TestDbUi::editListeNeedsARow()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    MessageSink::Recorder rec;
    Datenbank::EditListe(&m_list, -1);
    QCOMPARE(rec.shown, QStringList {QStringLiteral("Zum Editieren die DatenZeile auswählen...")});
    QVERIFY(!(m_list.item(0, 1)->flags() & Qt::ItemIsEditable));

    Datenbank::EditListe(&m_list, 0);
    QVERIFY(!(m_list.item(0, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(m_list.item(0, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(m_list.item(0, 11)->flags() & Qt::ItemIsEditable);
}

void TestDbUi::cellUnderPointBecomesEditable()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (OrtName) VALUES ('Passau'), ('Rom')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    m_list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_list));
    const QPoint cell = m_list.visualItemRect(m_list.item(1, 2)).center();
    Datenbank::MakeCellEditableAt(&m_list, cell);
    QCOMPARE(Datenbank::state().row_clicked, 1);
    QCOMPARE(Datenbank::state().column_clicked, 2);
    QVERIFY(m_list.item(1, 2)->flags() & Qt::ItemIsEditable);
    Datenbank::MakeCellNotEditableAt(&m_list, cell);
    QVERIFY(!(m_list.item(1, 2)->flags() & Qt::ItemIsEditable));

    Datenbank::MakeCellEditableAt(&m_list, QPoint(5, m_list.viewport()->height() - 2));
    QCOMPARE(Datenbank::state().row_clicked, -1);
    m_list.hide();
}

void TestDbUi::updateCellWritesBack()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (17, 'Bad Toelz');"
                                                     "INSERT INTO GS (ID, GSHex, GS) VALUES (4, '0', 'a')")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    m_list.item(0, 1)->setText(QStringLiteral("Bad Tölz's"));
    QCOMPARE(Datenbank::UpdateLBCell(0, 1, &m_list, QStringLiteral("Orte")), 17);
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Bad Tölz's"));

    QTableWidget gs;
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &gs, QStringLiteral("GS"));
    Datenbank::PopulateListBox1(&gs, QStringLiteral("GS"), QStringLiteral("SELECT * FROM 'GS'"), 1);
    gs.item(0, 2)->setText(QStringLiteral("1,3"));
    gs.item(0, 3)->setText(QStringLiteral("b,d"));
    QCOMPARE(Datenbank::UpdateLBCell(0, 2, &gs, QStringLiteral("GS")), 4);
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT GSHex, GS FROM GS")),
        QStringList {QStringLiteral("1,3|b,d")});
}

void TestDbUi::failedCellWriteShowsOldValue()
{
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (3, 'Passau');"
                       "CREATE TRIGGER nein BEFORE UPDATE ON Orte BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    Datenbank::FieldNamesToHeaders(Datenbank::DuvirOV(), &m_list, QStringLiteral("Orte"));
    Datenbank::PopulateListBox1(&m_list, QStringLiteral("Orte"), QStringLiteral("SELECT * FROM Orte"), 1);
    m_list.item(0, 1)->setText(QStringLiteral("Passau am Inn"));
    MessageSink::Recorder rec;
    QCOMPARE(Datenbank::UpdateLBCell(0, 1, &m_list, QStringLiteral("Orte")), 3);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("gesperrt")));
    QCOMPARE(m_list.item(0, 1)->text(), QStringLiteral("Passau"));
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte")), QStringLiteral("Passau"));
    QVERIFY(!Datenbank::DuvirOV().inTransaction());
}

void TestDbUi::confirmDelete_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("Löschen") << 0 << true;
    QTest::newRow("Abbruch") << 1 << false;
    QTest::newRow("dialog closed") << -1 << false;
}

void TestDbUi::confirmDelete()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    MessageSink::Recorder rec(answer);
    QCOMPARE(Datenbank::ConfirmDelete(QStringLiteral("Einen Record")), result);
    QCOMPARE(rec.asked, QStringList {QStringLiteral("Wollen Sie ( Einen Record) wirklich löschen?")});
}

void TestDbUi::progressWindowDesign()
{
    ProgressAnzeige1 w;
    QCOMPARE(w.size(), QSize(348, 98));
    QVERIFY(!w.AnzahlRecs->isEnabled());
    QCOMPARE(w.AnzahlRecs->text(), QStringLiteral("Records: "));
    QCOMPARE(w.ProgBis->text(), QStringLiteral("von  ?"));
    QVERIFY(w.Tabelle->text().isEmpty());
    QCOMPARE(w.ProgressBar2->maximum(), 100000);
    QCOMPARE(w.PushButton1->text(), QStringLiteral("Abbruch"));
    QVERIFY(!w.PushButton1->isDefault());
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
        QTest::mousePress(window->PushButton1, Qt::LeftButton);
    QVERIFY(task->abortRequested());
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
        QVERIFY(m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
        task->close();
    }
    QTRY_VERIFY(!m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
    // A second task opens its own window where the first was closed.
    std::unique_ptr<ProgressReporter> second = Progress::create();
    QVERIFY(m1().windows.isOpen(WindowSlot::ProgressAnzeige1));
    QVERIFY(!second->abortRequested());
    second->close();
}

QTEST_MAIN(TestDbUi)
#include "tst_dbui.moc"
