// The time-zone name window and the zone table window offscreen, opened from
// the places window and the birth-data window on a fixture database: the
// countries and zone names, the zone name stored with the selected place
// only, the local mean and true time rows, new rows and the hand-back; a
// click on a heading of the places or the zone list that cannot read every
// row; and a click on a row the list could not read while it was painted.
#include "../db/DbTestSupport.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/LinkingLabel.h"
#include "db/DbIntegrity.h"
#include "db/SqlTableModel.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "places/ZoneNames.h"
#include "places/ui/OrteFenster.h"
#include "places/ui/PlacesUiInstall.h"
#include "places/ui/TZName.h"
#include "places/ui/ZZFenster.h"
#include "PlacesFixture.h"
#include "support/CellText.h"
#include "support/HeadingClick.h"
#include "support/TestContext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

#include <functional>

class TestZoneWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void zoneNamesOfTheCountry();
    void zoneNameGoesToTheSelectedPlace();
    void refusedZoneNameShowsStoredOne();
    void zoneTableHandsBackTheZone();
    void firstRowFillsFieldsWhenNoneSelected();
    void zoneFieldsShowTheirStart();
    void localTimeRows_data();
    void localTimeRows();
    void newZoneRowIsSelected();
    void zoneWithQuoteIsNotFound();
    void lockedCountriesAreNoMissingTable();
    void headingSortNotReadWhole_data();
    void headingSortNotReadWhole();
    void clickOnRowNotRead_data();
    void clickOnRowNotRead();
    void changeOnRowNotRead_data();
    void changeOnRowNotRead();

private:
    GebDaten* openGebDaten(const QString& zone);
    OrteFenster* openPlaces(GebDaten* gd);
    TZName* openZoneNames(OrteFenster* places);
    ZZFenster* openZoneTable(GebDaten* gd);
    static void clickRow(QTableView* list, int row);
    static int rowOf(const SqlTableModel* model, int column, const QString& text);
    static int selectedRow(const QTableView* list);

    std::unique_ptr<TestContext> m_context;
    QTemporaryDir m_dir;
    SqlConnection m_db;
};

void TestZoneWindows::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(PlacesFixture::create(m_db, m_dir));
    m_context = std::make_unique<TestContext>();
}

void TestZoneWindows::init()
{
    m_context->reset();
    EntryUi::install(m_context->context());
    PlacesUi::install(m_context->context());
    m_context->useEngine(nullptr, &m_db);
}

void TestZoneWindows::cleanup()
{
    TestContext::closeWindows();
}

void TestZoneWindows::cleanupTestCase()
{
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
}

// The birth-data window with a chart of 21.06.1985 12:00:00 at 16°22' East.
GebDaten* TestZoneWindows::openGebDaten(const QString& zone)
{
    auto* gd = qobject_cast<GebDaten*>(m_context->windows().open(WindowSlot::GebDaten));
    if (!gd)
        return nullptr;
    QApplication::setActiveWindow(gd);
    gd->GebDatum()->setText(QStringLiteral("21.06.1985"));
    gd->GebZeit()->setText(QStringLiteral("12:00:00"));
    gd->GebLand()->setText(QStringLiteral("DE"));
    gd->GebOrt()->setText(QStringLiteral("Neustadt"));
    gd->GeoLaenge()->setText(QStringLiteral("016.22.00 O"));
    gd->GeoBreite()->setText(QStringLiteral("48.12.00 N"));
    gd->GebZeitZone()->setText(zone);
    gd->GebTZN()->setText(QStringLiteral("Europe/Berlin"));
    return gd;
}

OrteFenster* TestZoneWindows::openPlaces(GebDaten* gd)
{
    QTest::mouseClick(gd->BtnOrtSuche(), Qt::LeftButton);
    return m_context->windows().find<OrteFenster>(WindowSlot::OrteFenster);
}

TZName* TestZoneWindows::openZoneNames(OrteFenster* places)
{
    if (!places->BtnSuchTZN()->isEnabled())
        return nullptr;
    QTest::mouseClick(places->BtnSuchTZN(), Qt::LeftButton);
    m_context->context().clock.now = [] { return QDateTime(QDate(2024, 7, 1), QTime(10, 0)); };
    return m_context->windows().find<TZName>(WindowSlot::TZName);
}

ZZFenster* TestZoneWindows::openZoneTable(GebDaten* gd)
{
    QTest::mouseClick(gd->BtnZZSuche(), Qt::LeftButton);
    return m_context->windows().find<ZZFenster>(WindowSlot::ZZFenster);
}

void TestZoneWindows::clickRow(QTableView* list, int row)
{
    int column = 0;
    while (list->isColumnHidden(column))
        ++column;
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, column)).center());
}

int TestZoneWindows::rowOf(const SqlTableModel* model, int column, const QString& text)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (cellText(model, r, column) == text)
            return r;
    return -1;
}

int TestZoneWindows::selectedRow(const QTableView* list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TestZoneWindows::zoneNamesOfTheCountry()
{
    OrteFenster* places = openPlaces(openGebDaten(QStringLiteral("MEZ -1")));
    QVERIFY(places);
    places->EditLand()->setText(QStringLiteral("at"));
    TZName* w = openZoneNames(places);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->parentWidget(), places);
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QVERIFY(m_context->windows().action(WindowSlot::TZName)->isChecked());
    QCOMPARE(w->PopUpLaender()->currentText(), QStringLiteral("Österreich"));
    QCOMPARE(places->EditLand()->text(), QStringLiteral("AT"));
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(w->height(), 119);
    QCOMPARE(selectedRow(w->LBTZNames()), 0);

    w->PopUpLaender()->setCurrentIndex(w->PopUpLaender()->findText(QStringLiteral("Deutschland")));
    QCOMPARE(places->EditLand()->text(), QStringLiteral("DE"));
    QCOMPARE(w->model()->rowCount(), 3);
    QCOMPARE(w->height(), 145);

    // Closing the places window closes its zone-name window.
    QTest::mouseClick(places->BtnOrtAbbruch(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::TZName));
    QVERIFY(!m_context->windows().action(WindowSlot::TZName)->isChecked());
}

void TestZoneWindows::zoneNameGoesToTheSelectedPlace()
{
    OrteFenster* places = openPlaces(openGebDaten(QStringLiteral("MEZ -1")));
    QVERIFY(places);
    const SqlTableModel* placeList = places->model();
    int row8 = -1;
    for (int r = 0; r < placeList->rowCount(); ++r)
        if (placeList->id(r) == 8)
            row8 = r;
    QVERIFY(row8 >= 0);
    QTest::mouseClick(places->OrteListe()->viewport(), Qt::LeftButton, {},
        places->OrteListe()->visualRect(placeList->index(row8, 1)).center());
    TZName* w = openZoneNames(places);
    QVERIFY(w);
    QCOMPARE(QApplication::activeModalWidget(), places);

    // The zone-name window takes clicks while the places window is modal.
    MessageSink::Recorder rec;
    clickRow(w->LBTZNames(), rowOf(w->model(), 2, QStringLiteral("Europe/Busingen")));
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(w->BtnOk()->isEnabled());
    QCOMPARE(places->EditTZName()->text(), QStringLiteral("Europe/Busingen"));
    QCOMPARE(places->EditZZ()->text(), QStringLiteral("CEST -2,0")); // the present moment's zone
    QCOMPARE(cellText(placeList, row8, 6), QStringLiteral("Europe/Busingen"));
    QCOMPARE(PlacesFixture::count(m_db, QStringLiteral("ID = 8 AND tzName = 'Europe/Busingen'")), 1);
    QCOMPARE(PlacesFixture::count(m_db, QStringLiteral("ID = 7 AND tzName = 'Europe/Berlin'")), 1);

    // Without a selected place nothing is stored.
    places->OrteListe()->clearSelection();
    clickRow(w->LBTZNames(), rowOf(w->model(), 2, QStringLiteral("CET")));
    QCOMPARE(places->EditTZName()->text(), QStringLiteral("CET"));
    QCOMPARE(PlacesFixture::count(m_db, QStringLiteral("tzName = 'CET'")), 0);

    QTest::mouseClick(w->BtnOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::TZName));
    QVERIFY(m1().windows.isOpen(WindowSlot::OrteFenster));
    QVERIFY(PlacesFixture::exec(m_db, QStringLiteral("UPDATE Orte SET tzName = 'Europe/Berlin' WHERE ID = 8")));
}

void TestZoneWindows::refusedZoneNameShowsStoredOne()
{
    OrteFenster* places = openPlaces(openGebDaten(QStringLiteral("MEZ -1")));
    QVERIFY(places);
    const int row = selectedRow(places->OrteListe());
    QVERIFY(row >= 0);
    const qint64 id = places->model()->id(row);
    TZName* w = openZoneNames(places);
    QVERIFY(w);
    QVERIFY(PlacesFixture::refuse(m_db, QStringLiteral("UPDATE")));
    MessageSink::Recorder rec;
    clickRow(w->LBTZNames(), rowOf(w->model(), 2, QStringLiteral("Europe/Busingen")));
    PlacesFixture::allow(m_db, QStringLiteral("UPDATE"));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().contains(QStringLiteral("Orte ist gesperrt")));
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(PlacesFixture::count(m_db, QStringLiteral("ID = ? AND tzName = 'Europe/Berlin'"), {id}), 1);
    QCOMPARE(cellText(places->model(), row, 6), QStringLiteral("Europe/Berlin"));
    QCOMPARE(places->EditTZName()->text(), QStringLiteral("Europe/Berlin"));
}

void TestZoneWindows::zoneTableHandsBackTheZone()
{
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    QCOMPARE(w->windowModality(), Qt::NonModal);
    QVERIFY(m1().windows.isOpen(WindowSlot::ZZFenster));
    QVERIFY(m_context->windows().action(WindowSlot::ZZFenster)->isChecked());
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(selectedRow(w->ZZListe()), 0);
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("MEZ"));
    QCOMPARE(w->EditZZStd()->text(), QStringLiteral("-1"));
    QVERIFY(w->BtnZZOk()->isEnabled());
    QVERIFY(w->BtnNeu()->isHidden());
    QVERIFY(w->Meldung()->isHidden());

    gd->GebZeitZone()->setText(QStringLiteral("UT 0")); // "Ok" writes what the window holds
    QTest::mouseClick(w->BtnZZOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::ZZFenster));
    QVERIFY(!m_context->windows().action(WindowSlot::ZZFenster)->isChecked());
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("MEZ -1"));
    QCOMPARE(m1().draft.entry.Eing[EingField::ZZ], QStringLiteral("MEZ -1"));
    QCOMPARE(gd->GebSomZeit()->text(), QStringLiteral("0"));
    QCOMPARE(gd->focusWidget(), gd->GebZeitZone());
}

void TestZoneWindows::firstRowFillsFieldsWhenNoneSelected()
{
    // "UT 0" finds UT and UTC (IDs 3 and 4), no row whose ID is the row count.
    GebDaten* gd = openGebDaten(QString());
    QVERIFY(gd);
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("UT 0"));
    QCOMPARE(w->model()->rowCount(), 2);
    QCOMPARE(selectedRow(w->ZZListe()), 0);
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("UT"));
    QCOMPARE(w->EditZZStd()->text(), QStringLiteral("0"));
    QVERIFY(w->BtnZZOk()->isEnabled());
}

// A description the window sets shows from its first letter (the cursor at
// its start), in the 11 points of the list whose column it stands under.
void TestZoneWindows::zoneFieldsShowTheirStart()
{
    GebDaten* gd = openGebDaten(QStringLiteral("MESZ -2"));
    QVERIFY(gd);
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    const QLineEdit* beschr = w->EditZZBeschr();
    QCOMPARE(beschr->text(), QStringLiteral("Mitteleuropäische Sommerzeit"));
    QCOMPARE(beschr->cursorPosition(), 0);
    QCOMPARE(beschr->font().pixelSize(), 11);
    QCOMPARE(w->ZZListe()->font().pixelSize(), 11);
}

void TestZoneWindows::localTimeRows_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("utZeit");
    QTest::addColumn<QString>("zzStd");
    QTest::newRow("local mean east") << "12:00:00"
                                     << "016.22.00 O"
                                     << "LMT"
                                     << "10:54:32"
                                     << "-1,0911";
    QTest::newRow("local mean west") << "18:00:00"
                                     << "007.30.00 W"
                                     << "LMT"
                                     << "18:30:00"
                                     << "+0,5";
    // The equation of time of 21.06.1985 (-102.67 s) added; the UT field stays.
    QTest::newRow("local true") << "12:00:00"
                                << "016.22.00 O"
                                << "LAT"
                                << ""
                                << "-1,0626";
}

void TestZoneWindows::localTimeRows()
{
    QFETCH(QString, time);
    QFETCH(QString, longitude);
    QFETCH(QString, row);
    QFETCH(QString, utZeit);
    QFETCH(QString, zzStd);
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    gd->GebZeit()->setText(time);
    gd->GeoLaenge()->setText(longitude);
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    QTest::mouseClick(w->BtnShowall(), Qt::LeftButton);
    QCOMPARE(w->model()->rowCount(), 6);
    // All zones listed, the row the fields hold is the one shown chosen.
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("MEZ"));
    QCOMPARE(cellText(w->model(), selectedRow(w->ZZListe()), 1), QStringLiteral("MEZ"));
    gd->UT_Zeit()->setText(QStringLiteral("unverändert"));
    clickRow(w->ZZListe(), rowOf(w->model(), 1, row));
    QCOMPARE(w->EditZZ()->text(), row);
    QCOMPARE(w->EditZZStd()->text(), zzStd);
    QCOMPARE(w->EditSZStd()->text(), QStringLiteral("0"));
    QCOMPARE(gd->UT_Zeit()->text(), utZeit.isEmpty() ? QStringLiteral("unverändert") : utZeit);
}

void TestZoneWindows::newZoneRowIsSelected()
{
    GebDaten* gd = openGebDaten(QStringLiteral("XYZ +3"));
    QVERIFY(gd);
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    QCOMPARE(w->model()->rowCount(), 0);
    QVERIFY(w->Meldung()->isVisible());
    QVERIFY(w->BtnNeu()->isEnabled());
    QVERIFY(!w->BtnZZOk()->isEnabled());
    w->EditZZ()->clear();
    QTest::keyClicks(w->EditZZ(), QStringLiteral("xyzw"));
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("XYZ"));
    w->EditZZStd()->setText(QStringLiteral("+3"));
    w->EditSZStd()->setText(QStringLiteral("0"));
    MessageSink::Recorder rec;
    QTest::mouseClick(w->BtnNeu(), Qt::LeftButton);
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(selectedRow(w->ZZListe()), 0);
    QCOMPARE(cellText(w->model(), 0, 1), QStringLiteral("XYZ"));
    QCOMPARE(cellText(w->model(), 0, 4), QStringLiteral("+3"));
    QVERIFY(!w->BtnZZOk()->isEnabled());
    QVERIFY(PlacesFixture::exec(m_db, QStringLiteral("DELETE FROM ZeitZonen WHERE ZeitZone = 'XYZ'")));
}

void TestZoneWindows::zoneWithQuoteIsNotFound()
{
    GebDaten* gd = openGebDaten(QStringLiteral("O'X 3"));
    QVERIFY(gd);
    MessageSink::Recorder rec;
    ZZFenster* w = openZoneTable(gd);
    QVERIFY(w);
    QVERIFY(rec.shown.isEmpty()); // no database error
    QCOMPARE(w->Meldung()->text(),
        QStringLiteral("Die Zeitzone O'X für DE wurde nicht gefunden!. Abbrechen oder manuell die SZ-Werte "
                       "vervollständigen."));
    QVERIFY(w->Meldung()->isVisible());
    // A plain message: a click on it opens nothing.
    QVERIFY(!qobject_cast<LinkingLabel*>(w->Meldung()));
    QCOMPARE(w->Meldung()->textInteractionFlags(), Qt::NoTextInteraction);
    QVERIFY(!w->Meldung()->openExternalLinks());
    QCOMPARE(w->focusWidget(), w->BtnZZHelp());

    QTest::mouseClick(w->BtnZZAbbruch(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m1().windows.isOpen(WindowSlot::ZZFenster));
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("O'X 3"));
    QCOMPARE(gd->focusWidget(), gd->GebZeitZone());
}

// Another program holding the database is told as such, not as a missing or
// empty country table.
void TestZoneWindows::lockedCountriesAreNoMissingTable()
{
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    OrteFenster* places = openPlaces(gd);
    QVERIFY(places);
    OtherProgram other(m_db.fileName(), Datenbank::fileKey());
    QVERIFY(other.write());
    const QString told = QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ")
                             .arg(QDir::toNativeSeparators(m_db.fileName()))
        + Datenbank::heldByOtherProgramText();
    MessageSink::Recorder rec;
    gd->SetLand(QStringLiteral("DE"));
    QCOMPARE(rec.shown, QStringList {told});
    rec.shown.clear();
    QVERIFY(openZoneNames(places));
    QVERIFY(!rec.shown.isEmpty());
    for (const QString& shown : std::as_const(rec.shown))
        QCOMPARE(shown, told);
}

void TestZoneWindows::headingSortNotReadWhole_data()
{
    // The lists are read by reference, in blocks by ID: more rows than one
    // block holds are listed. The list is sorted by column 1 ascending.
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("column"); // the heading clicked
    QTest::addColumn<Qt::SortOrder>("order"); // the order that click asks for
    QTest::addColumn<QStringList>("sorted"); // that column's first and last text once sorted
    // The places of DE: the fixture's and "Ort 001001" on.
    QTest::newRow("places, OrtName turned round")
        << "places" << 1 << Qt::DescendingOrder << QStringList {"Zwickau", "Aachen"};
    // The zones "MEZ" and "MEZ000001" on, described "Zone …" the other way round.
    QTest::newRow("zone table, ZZBeschr")
        << "zones" << 2 << Qt::AscendingOrder << QStringList {"Mitteleuropäische Zeit", "Zone 016394"};
}

void TestZoneWindows::headingSortNotReadWhole()
{
    QFETCH(QString, window);
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, sorted);
    const int n = SqlTableModel::kReadBlockRows + 10;
    QVERIFY(insertNumbered(m_db, 1001, 1000 + n,
        QStringLiteral("INSERT INTO Orte (ID, OrtName, Land) SELECT i, printf('Ort %06d', i), 'DE' FROM k")));
    QVERIFY(insertNumbered(m_db, 1001, 1000 + n,
        QStringLiteral("INSERT INTO ZeitZonen (ID, ZeitZone, ZZBeschr) SELECT i, printf('MEZ%06d', i - 1000), "
                       "printf('Zone %06d', %1 - i) FROM k")
            .arg(n + 1001)));
    const auto bulk = qScopeGuard([this] {
        TestContext::closeWindows();
        m_db.exec(QStringLiteral("DELETE FROM Orte WHERE ID > 1000; DELETE FROM ZeitZonen WHERE ID > 1000"));
    });
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    QTableView* list = nullptr;
    SqlTableModel* model = nullptr;
    if (window == QLatin1String("places")) {
        OrteFenster* places = openPlaces(gd);
        QVERIFY(places);
        list = places->OrteListe();
        model = places->model();
    } else {
        ZZFenster* zones = openZoneTable(gd);
        QVERIFY(zones);
        list = zones->ZZListe();
        model = zones->model();
    }
    QHeaderView* header = list->horizontalHeader();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QVERIFY(model->rowCount() > SqlTableModel::kReadBlockRows);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const int last = model->rowCount() - 1;
    const auto ends = [&] { return QStringList {cellText(model, 0, column), cellText(model, last, column)}; };
    const QStringList listed = ends();

    LockAtSecondBlock other(*model);
    MessageSink::Recorder rec;
    clickHeading(list, column);
    QVERIFY(other.taken());
    // Told; the rows in the order they had, and the heading's mark with them.
    QCOMPARE(rec.shown, QStringList {sortNotReadText(m_db.fileName())});
    QCOMPARE(ends(), listed);
    QCOMPARE(model->sortColumn(), 1);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);

    // Let go of, the same click sorts.
    other.letGo();
    clickHeading(list, column);
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(ends(), sorted);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(header->sortIndicatorOrder(), order);
}

void TestZoneWindows::clickOnRowNotRead_data()
{
    // The list is painted while another program holds the file: the clicked
    // row shows empty and waits for the list's retry. The click comes before
    // that retry, once the other program has let go or while it still holds
    // the file.
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("held");
    for (const char* window : {"zone names", "places", "zone table"}) {
        QTest::addRow("%s, the file let go of", window) << QString::fromLatin1(window) << false;
        QTest::addRow("%s, the file held", window) << QString::fromLatin1(window) << true;
    }
}

void TestZoneWindows::clickOnRowNotRead()
{
    QFETCH(QString, window);
    QFETCH(bool, held);
    // Rows enough that the places and the zone list scroll, listed after
    // the fixture's.
    const QString filler
        = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) ");
    QVERIFY(PlacesFixture::exec(m_db,
        filler
            + "INSERT INTO Orte (ID, OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) SELECT 100 + i, "
              "printf('Zeil %02d', i), '50.00.00 N', '010.00.00 O', 'DE', 'CET -1', 'Europe/Berlin' FROM n"));
    QVERIFY(PlacesFixture::exec(m_db,
        filler
            + "INSERT INTO ZeitZonen (ZeitZone, ZZBeschr, ZZGrenze, ZZStd, SZStd) SELECT printf('Z%02d', i), "
              "'Zone', '000.00.00 O', '0', '0' FROM n"));
    const auto fillersGone = qScopeGuard([this] {
        m_db.exec(QStringLiteral("DELETE FROM Orte WHERE ID > 100; DELETE FROM ZeitZonen WHERE ZZBeschr = 'Zone'"));
    });
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    QTableView* list = nullptr;
    SqlTableModel* model = nullptr;
    int column = 1; // the column the clicked row is found by
    QString clicked;
    // What the click may change, before it and once it has taken the row.
    std::function<QStringList()> state;
    QStringList taken;
    // The screen line a row chosen by the keyboard is scrolled to: that of
    // the last row clicked, the top before any click; -1 where the list
    // scrolls only to show the row.
    int keptLine = -1;
    if (window == QLatin1String("zone names")) {
        OrteFenster* places = openPlaces(gd);
        QVERIFY(places);
        const int placeRow = selectedRow(places->OrteListe());
        QVERIFY(placeRow >= 0);
        const qint64 id = places->model()->id(placeRow);
        TZName* w = openZoneNames(places);
        QVERIFY(w);
        list = w->LBTZNames();
        model = w->model();
        column = 2;
        // The user has made the window lower than its rows.
        w->resize(w->width(), ZoneNames::windowHeight(2));
        clicked = QStringLiteral("Europe/Busingen");
        state = [this, places, w, id] {
            return QStringList {places->EditTZName()->text(), places->EditLand()->text(), places->EditZZ()->text(),
                w->tzn(), QString::number(selectedRow(w->LBTZNames())), w->BtnOk()->isEnabled() ? "Ok" : "",
                scalar(m_db, QStringLiteral("SELECT tzName FROM Orte WHERE ID = %1").arg(id))};
        };
        taken = QStringList {"Europe/Busingen", "DE", "CEST -2,0", "Europe/Busingen",
            QString::number(rowOf(model, column, clicked)), "Ok", "Europe/Busingen"};
    } else if (window == QLatin1String("places")) {
        OrteFenster* places = openPlaces(gd);
        QVERIFY(places);
        list = places->OrteListe();
        model = places->model();
        clicked = QStringLiteral("Aachen");
        state = [places] {
            const PlaceFields f = places->fields();
            return QStringList {
                f.ortName, f.breite, f.laenge, f.land, f.tzName, QString::number(selectedRow(places->OrteListe()))};
        };
        taken = QStringList {"Aachen", "50.46.00 N", "006.05.00 O", "DE", "Europe/Berlin",
            QString::number(rowOf(model, column, clicked))};
        keptLine = 0;
    } else {
        ZZFenster* w = openZoneTable(gd);
        QVERIFY(w);
        // All zones listed, MEZ chosen by a click.
        QTest::mouseClick(w->BtnShowall(), Qt::LeftButton);
        list = w->ZZListe();
        model = w->model();
        keptLine = rowOf(model, column, QStringLiteral("MEZ")) - list->verticalScrollBar()->value();
        clickRow(list, rowOf(model, column, QStringLiteral("MEZ")));
        clicked = QStringLiteral("UTC");
        state = [w] {
            const ZoneTable::ZoneRow f = w->fields();
            return QStringList {
                f.zeitZone, f.beschr, f.grenze, f.zzStd, f.szStd, QString::number(selectedRow(w->ZZListe()))};
        };
        taken = QStringList {
            "UTC", "Koordinierte Weltzeit", "000.00.00 O", "0", "0", QString::number(rowOf(model, column, clicked))};
    }
    const auto zoneNameBack = qScopeGuard(
        [this] { m_db.exec(QStringLiteral("UPDATE Orte SET tzName = 'Europe/Berlin' WHERE Land = 'DE'")); });
    const int row = rowOf(model, column, clicked);
    QVERIFY(row >= 0);
    // The user has scrolled the row to the top of the list.
    QScrollBar* bar = list->verticalScrollBar();
    bar->setValue(row);
    QCOMPARE(bar->value(), row);
    const int chosenRow = list->currentIndex().row();
    const QStringList before = state();
    QVERIFY(before != taken);
    // The row shown chosen is the one whose values the window holds.
    if (window != QLatin1String("zone names"))
        QCOMPARE(cellText(model, selectedRow(list), column), before.first());

    OtherProgram other(m_db.fileName(), Datenbank::fileKey());
    QVERIFY(other.write());
    model->dropPages();
    MessageSink::Recorder rec;
    QCOMPARE(model->data(model->index(row, column)).toString(), QString());
    QTRY_COMPARE(rec.shown, QStringList {notReadText(m_db.fileName())});
    QVERIFY(model->rowsUnread());
    rec.shown.clear();
    if (!held)
        other.letGo();
    clickRow(list, row);
    if (held) {
        // Told once; nothing taken from the row, nothing stored, the row
        // chosen before still the one selected.
        QCOMPARE(rec.shown, QStringList {notReadText(m_db.fileName())});
        other.letGo();
        QCOMPARE(state(), before);
        // The list stays where the user had it; the keyboard moves on from
        // the row chosen.
        QCOMPARE(bar->value(), row);
        QCOMPARE(list->currentIndex().row(), chosenRow);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(selectedRow(list), chosenRow + 1);
        QCOMPARE(list->currentIndex().row(), chosenRow + 1);
        QCOMPARE(bar->value(), keptLine >= 0 ? std::max(0, chosenRow + 1 - keptLine) : row);
    } else {
        // The row is read for the click.
        QVERIFY(rec.shown.isEmpty());
        QCOMPARE(state(), taken);
    }
}

void TestZoneWindows::changeOnRowNotRead_data()
{
    QTest::addColumn<bool>("opened"); // the editor opened before the lock
    // "Ändern" while the chosen place's row waits for its retry: told, no
    // editor, the button as before.
    QTest::newRow("Ändern under the lock") << false;
    // The editor open while its row is refused and read again by the retry:
    // what was typed stays and is stored.
    QTest::newRow("typing while the row is read again") << true;
}

void TestZoneWindows::changeOnRowNotRead()
{
    QFETCH(bool, opened);
    GebDaten* gd = openGebDaten(QStringLiteral("MEZ -1"));
    QVERIFY(gd);
    OrteFenster* places = openPlaces(gd);
    QVERIFY(places);
    SqlTableModel* model = places->model();
    QTableView* list = places->OrteListe();
    const int row = rowOf(model, 1, QStringLiteral("Aachen"));
    QVERIFY(row >= 0);
    clickRow(list, row);
    const qint64 id = model->id(row);
    const auto nameBack = qScopeGuard([this, id] {
        m_db.exec(QStringLiteral("UPDATE Orte SET OrtName = 'Aachen' WHERE ID = %1").arg(id));
    });
    const auto editor = [list]() -> QLineEdit* {
        for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    };
    QPointer<QLineEdit> edit;
    if (opened) {
        QTest::mouseClick(places->BtnOrtChange(), Qt::LeftButton);
        QTRY_VERIFY(editor());
        edit = editor();
        QCOMPARE(edit->text(), QStringLiteral("Aachen"));
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Zelle"));
    }
    OtherProgram other(m_db.fileName(), Datenbank::fileKey());
    QVERIFY(other.write());
    model->dropPages();
    MessageSink::Recorder rec;
    QCOMPARE(cellText(model, row, 1), QString());
    QTRY_COMPARE(rec.shown, QStringList {notReadText(m_db.fileName())});
    QVERIFY(model->rowsUnread());
    if (!opened) {
        QTest::mouseClick(places->BtnOrtChange(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(rec.shown, (QStringList {notReadText(m_db.fileName()), notReadText(m_db.fileName())}));
        QVERIFY(!editor());
        QVERIFY(!places->BtnOrtChange()->isChecked());
        other.letGo();
        QTRY_VERIFY(!model->rowsUnread());
        QCOMPARE(cellText(model, row, 1), QStringLiteral("Aachen"));
        return;
    }
    other.letGo();
    // The retry reads the row again; the editor keeps what was typed.
    QTRY_VERIFY(!model->rowsUnread());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("Zelle"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!edit || !edit->isVisible());
    QCOMPARE(scalar(m_db, QStringLiteral("SELECT OrtName FROM Orte WHERE ID = %1").arg(id)), QStringLiteral("Zelle"));
}

QTEST_MAIN(TestZoneWindows)
#include "tst_zonewindows.moc"
