// The places window offscreen: opened from the birth-data window (and from a
// stand-in of the settings window), the look-up of a typed place, the country
// code field, the zone question, the refusals of "Ok", a place the list does
// not hold (also after "Leeren"), the record operations on a fixture database,
// also when the database refuses, and the files dropped onto the birth-data
// window.
#include "app/ui/WindowRegistry.h"
#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "core/PlatformPaths.h"
#include "db/SqlStatement.h"
#include "db/SqlTableModel.h"
#include "entry/ui/EntryUiInstall.h"
#include "entry/ui/GebDaten.h"
#include "places/PlaceExchange.h"
#include "places/PlaceRecords.h"
#include "places/ui/OrteFenster.h"
#include "places/ui/PlacesUiInstall.h"
#include "PlacesFixture.h"
#include "StubPartner.h"
#include "support/CellText.h"
#include "support/TestContext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

using Field = PlacePartner::Field;

// Each private slot is one Qt Test case. Qt calls initTestCase once, then runs init, the case and
// cleanup around every case, and ends with cleanupTestCase. The database in m_dir lives across all
// cases, so a case that inserts places deletes them again before it ends, or the row counts of
// later cases would change.
class TestOrteFenster : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any case; a failed QVERIFY here stops the whole run, since no case could
    // work without the database.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void opensModalAndAbbruchFocusesPlace();
    void lookUp_data();
    void lookUp();
    void countryCodeWhenLeft();
    void clickedRowKeepsItsPlace();
    void zoneQuestionOnOk();
    void refusalLeavesBirthData_data();
    void refusalLeavesBirthData();
    void handBackGoesToTheOpener();
    void settingsZoneIsTodays_data();
    void settingsZoneIsTodays();
    void newPlaceWithApostrophe();
    void unchartablePlaceIsNotStored_data();
    void unchartablePlaceIsNotStored();
    void lookUpHandsBackTheSelectedPlace();
    void deleteClearsTheFields();
    void refusedDeleteAndCellEdit();
    void droppedFileIsIgnored();
    void failedLookUpHandsBackNoCoordinates_data();
    void failedLookUpHandsBackNoCoordinates();
    void leerenForgetsThePreviousZone();

private:
    // Opens the birth-data window filled with one chart; the other helpers find the places window
    // and read or click its list.
    GebDaten* openGebDaten();
    OrteFenster* openFromGebDaten(GebDaten* gd);
    // Looks the places window up in the registry each time, so after a close and the posted
    // deletes have run it yields null, which the cases check with QVERIFY(!places()).
    OrteFenster* places() { return m_context->windows().find<OrteFenster>(WindowSlot::OrteFenster); }
    // Index of the first fully selected row, or -1 when the selection is empty; several cases
    // expect -1 after a failed look-up.
    static int selectedRow(OrteFenster* w);
    // Scans column 1, the place name, from the top and returns the first match; with a name stored
    // twice (Neustadt) it finds the earlier row, and -1 when none matches.
    static int rowOf(OrteFenster* w, const QString& name);
    // Clicks the centre of the row's name cell in the viewport, so the row must lie in the visible
    // part of the list for the click to land on it.
    static void clickRow(OrteFenster* w, int row);
    static QStringList texts(const QWidget* window);

    // Owns the context, which must go before m_db is destroyed; cleanupTestCase detaches the
    // database and resets it explicitly.
    std::unique_ptr<TestContext> m_context;
    // Temporary folder that holds the database file for the whole run.
    QTemporaryDir m_dir;
    // Connection to the fixture database; the context gets a pointer to it in init.
    SqlConnection m_db;
};

void TestOrteFenster::initTestCase()
{
    // In test mode QStandardPaths hands out test locations, so the run does not touch the user's
    // own standard folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // Creates the tables and starting places of Orte in m_dir; the cases rely on its rows, e.g.
    // seven DE places and IDs up to 9.
    QVERIFY(PlacesFixture::create(m_db, m_dir));
    m_context = std::make_unique<TestContext>();
    // The shipped inhabitants of the places.
    PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR));
}

// Gives each case a fresh context: reset first, so the installs and the database hand-over that
// follow are not undone.
void TestOrteFenster::init()
{
    m_context->reset();
    EntryUi::install(m_context->context());
    PlacesUi::install(m_context->context());
    // No engine, only the database; the places window reads and writes Orte through this
    // connection.
    m_context->useEngine(nullptr, &m_db);
}

void TestOrteFenster::cleanup()
{
    // Closes whatever windows a case left open, even when it stopped early on a failed check.
    TestContext::closeWindows();
}

void TestOrteFenster::cleanupTestCase()
{
    // Restores the resource folder and takes the database out of the context before resetting it;
    // members die in reverse order, m_db before m_context, so the context never outlives the
    // connection it points to.
    PlatformPaths::setResourceOverride(QString());
    m_context->useEngine(nullptr, nullptr);
    m_context.reset();
}

// The birth-data window with a chart of München, 12.01.1990 12:00 "MEZ -1".
GebDaten* TestOrteFenster::openGebDaten()
{
    // qobject_cast yields null if the slot holds no GebDaten; callers QVERIFY the result.
    auto* gd = qobject_cast<GebDaten*>(m_context->windows().open(WindowSlot::GebDaten));
    if (!gd)
        return nullptr;
    // Offscreen nothing becomes active by itself; focus checks such as focusWidget need an active
    // window.
    QApplication::setActiveWindow(gd);
    gd->GebDatum()->setText(QStringLiteral("12.01.1990"));
    gd->GebZeit()->setText(QStringLiteral("12:00:00"));
    gd->GebLand()->setText(QStringLiteral("DE"));
    gd->GebOrt()->setText(QStringLiteral("München"));
    gd->GeoBreite()->setText(QStringLiteral("48.08.00 N"));
    gd->GeoLaenge()->setText(QStringLiteral("011.34.00 O"));
    // The zone is written in the older "MEZ -1" form, while the places window works out "CET
    // -1,0"; this difference makes "Ok" ask which value to keep.
    gd->GebZeitZone()->setText(QStringLiteral("MEZ -1"));
    gd->GebTZN()->setText(QStringLiteral("Europe/Berlin"));
    return gd;
}

OrteFenster* TestOrteFenster::openFromGebDaten(GebDaten* gd)
{
    // The search button opens the places window; being modal by show, not by a blocking loop, the
    // click returns and the window is then found in the registry.
    QTest::mouseClick(gd->BtnOrtSuche(), Qt::LeftButton);
    OrteFenster* w = places();
    if (w)
        QApplication::setActiveWindow(w);
    return w;
}

int TestOrteFenster::selectedRow(OrteFenster* w)
{
    // selectedRows lists only rows whose every column is selected; a single selected cell would
    // give -1.
    const QModelIndexList rows = w->OrteListe()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int TestOrteFenster::rowOf(OrteFenster* w, const QString& name)
{
    for (int r = 0; r < w->model()->rowCount(); ++r) {
        if (cellText(w->model(), r, 1) == name)
            return r;
    }
    return -1;
}

void TestOrteFenster::clickRow(OrteFenster* w, int row)
{
    QTableView* list = w->OrteListe();
    // The point is taken from visualRect of the name cell, in viewport coordinates, which is what
    // the mouse click on the viewport needs.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(w->model()->index(row, 1)).center());
}

// Every line field's text of a window, by object name.
QStringList TestOrteFenster::texts(const QWidget* window)
{
    // One "name=text" entry per line field, in findChildren order; comparing two such lists shows
    // whether any field of the window changed.
    QStringList out;
    for (const QLineEdit* e : window->findChildren<QLineEdit*>())
        out << e->objectName() + u'=' + e->text();
    return out;
}

// The window shows the birth-data place with its row selected; "Abbruch" closes it, clears the
// registry's flag, slot and action, and hands the focus back to the place field.
void TestOrteFenster::opensModalAndAbbruchFocusesPlace()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd && gd->BtnOrtSuche()->isEnabled());
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // ApplicationModal blocks all other windows, so activeModalWidget must be this window.
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), w);
    // The registry's slot, flag and menu action all mark the window as open; the checks after
    // "Abbruch" show each of them is reset.
    QCOMPARE(m1().windows.Fenster[WindowSlot::OrteFenster].data(), static_cast<QObject*>(w));
    QVERIFY(m1().windows.Flg_OrteWind);
    QVERIFY(m_context->windows().action(WindowSlot::OrteFenster)->isChecked());
    // The birth-data place with the place found selected.
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("München"));
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("MEZ -1"));
    QCOMPARE(w->EditTZName()->text(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(cellText(w->model(), selectedRow(w), 1), QStringLiteral("München"));
    QVERIFY(w->BtnOrtOk()->isEnabled());
    QVERIFY(w->BtnSuchTZN()->isEnabled());

    // "Abbruch" leaves the birth-data place as it was; only focus moves.
    QTest::mouseClick(w->BtnOrtAbbruch(), Qt::LeftButton);
    // The closed window goes by deferred deletion, which runs only when posted DeferredDelete
    // events are sent; without this, places() would still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QVERIFY(!m1().windows.Flg_OrteWind);
    QVERIFY(!m1().windows.isOpen(WindowSlot::OrteFenster));
    QVERIFY(!m_context->windows().action(WindowSlot::OrteFenster)->isChecked());
    QCOMPARE(gd->focusWidget(), gd->GebOrt());
    QCOMPARE(gd->GebOrt()->text(), QStringLiteral("München"));
}

// Each row names a typed place and the row the look-up must select, with its latitude and the
// message line; an empty "found" means the look-up fails and the name typed stays.
void TestOrteFenster::lookUp_data()
{
    QTest::addColumn<bool>("fromSettings"); // the home place of the settings, looked up on opening
    QTest::addColumn<bool>("inhabitants"); // false: the resource folder has no file of inhabitants
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("message"); // besides the "not in the list" of a place not found
    // "  mün " is trimmed and its case ignored, so it matches both München and Münster; München is
    // selected and Münster is named in the message line.
    QTest::newRow("blanks and case ignored") << false << true << "  mün " << "München" << "48.08.00 N"
                                             << "Auch: Münster";
    QTest::newRow("first row of the list") << false << true << "aachen" << "Aachen" << "50.46.00 N" << "";
    QTest::newRow("umlaut ignored") << false << true << "Arzen" << "Ärzen" << "52.02.00 N" << "";
    QTest::newRow("town written longer")
        << false << true << "Wittenberg" << "Lutherstadt Wittenberg" << "51.51.58 N" << "";
    QTest::newRow("two towns of the name: the most populous")
        << false << true << "frankfurt" << "Frankfurt am Main" << "50.06.56 N" << "Auch: Frankfurt (Oder)";
    // Places the user added have no inhabitants: the first in list order.
    QTest::newRow("same name twice") << false << true << "Neustadt" << "Neustadt" << "49.21.00 N"
                                     << "Auch: Neustadt";
    // With the resource folder emptied there are no inhabitants, so list order decides: "Frankfurt
    // (Oder)" comes before "Frankfurt am Main" in the list even though its ID, 23, is the higher
    // one.
    QTest::newRow("no file of inhabitants: the first in list order")
        << false << false << "Frankfurt" << "Frankfurt (Oder)" << "52.20.50 N" << "Auch: Frankfurt am Main";
    QTest::newRow("settings: town written longer")
        << true << true << "Wittenberg" << "Lutherstadt Wittenberg" << "51.51.58 N" << "";
    QTest::newRow("settings: two towns of the name")
        << true << true << "Frankfurt" << "Frankfurt am Main" << "50.06.56 N" << "Auch: Frankfurt (Oder)";
    // Löhne is the larger town; "Lohne" names the other.
    QTest::newRow("letters as typed before the larger town")
        << false << true << "Lohne" << "Lohne" << "52.39.58 N" << "Auch: Löhne";
    QTest::newRow("settings: letters as typed before the larger town")
        << true << true << "Lohne" << "Lohne" << "52.39.58 N" << "Auch: Löhne";
    // "ue" for "ü" is matched as well as dropped umlauts, so "Muenchen" finds München.
    QTest::newRow("ue typed for ü") << false << true << "Muenchen" << "München" << "48.08.00 N" << "";
    QTest::newRow("settings: ue typed for ü") << true << true << "Muenchen" << "München" << "48.08.00 N" << "";
    // The partner's coordinates and zone belong to München, not to the place typed.
    QTest::newRow("no such place") << false << true << "Xyz" << "" << "" << "";
}

void TestOrteFenster::lookUp()
{
    // fromSettings chooses the road: the settings stub, whose place is looked up when the partner
    // is set, or the birth-data window with a click on the search button.
    QFETCH(bool, fromSettings);
    QFETCH(bool, inhabitants);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QString, breite);
    QFETCH(QString, message);
    // Towns the shipped places write longer than people say them, with their
    // GeoNames ids.
    const PlacesFixture::Place more[] = {
        {20, "Wittenberge", "53.00.20 N", "011.45.01 O", "DE", "Europe/Berlin", 2807344},
        {21, "Lutherstadt Wittenberg", "51.51.58 N", "012.38.59 O", "DE", "Europe/Berlin", 7303020},
        {22, "Frankfurt am Main", "50.06.56 N", "008.41.03 O", "DE", "Europe/Berlin", 2925533},
        {23, "Frankfurt (Oder)", "52.20.50 N", "014.33.02 O", "DE", "Europe/Berlin", 2925535},
        {24, "Lohne", "52.39.58 N", "008.14.15 O", "DE", "Europe/Berlin", 2876185},
        {25, "Löhne", "52.11.19 N", "008.41.32 O", "DE", "Europe/Berlin", 2876187},
    };
    QVERIFY(PlacesFixture::insert(m_db, more));
    // The guard runs on every return, also when a failed QCOMPARE leaves the function early, so
    // the next row starts from the fixture's places.
    const auto removed
        = qScopeGuard([this] { PlacesFixture::exec(m_db, QStringLiteral("DELETE FROM Orte WHERE ID >= 20")); });
    // An empty temporary folder holds no file of inhabitants; the second guard sets the shipped
    // folder back on any exit.
    QTemporaryDir noResources;
    if (!inhabitants)
        PlatformPaths::setResourceOverride(noResources.path());
    const auto resourcesBack
        = qScopeGuard([] { PlatformPaths::setResourceOverride(QStringLiteral(VK_RESOURCE_DIR)); });
    StubPartner settings(PlacePartner::Road::Settings);
    OrteFenster* w = nullptr;
    if (fromSettings) {
        settings.texts[Field::Ort] = typed;
        settings.texts[Field::Land] = QStringLiteral("DE");
        // Marks the settings window as open before the places window is opened from the registry.
        m1().windows.Flg_Einstellungen = true;
        // setPlacePartner starts the look-up of the stub's Ort in the stub's Land.
        auto* client = dynamic_cast<PlacePartnerClient*>(m_context->windows().open(WindowSlot::OrteFenster));
        QVERIFY(client);
        client->setPlacePartner(&settings);
        w = places();
    } else {
        // On the birth-data road the window first shows München; the name typed and the search
        // button then give the look-up under test.
        w = openFromGebDaten(openGebDaten());
        QVERIFY(w);
        w->EditOrtName()->setText(typed);
        QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);
        // A look-up with the search button gives the zone as "CET -1", without the ",0" a row
        // click gives, and an empty zone when nothing is found.
        QCOMPARE(w->EditZZ()->text(), found.isEmpty() ? QString() : QStringLiteral("CET -1"));
    }
    QVERIFY(w);
    // 13 = the seven DE places of the fixture plus the six inserted above; countryCodeWhenLeft
    // finds the seven alone.
    QCOMPARE(w->model()->rowCount(), 13); // the places of DE
    const int row = selectedRow(w);
    QCOMPARE(row < 0 ? QString() : cellText(w->model(), row, 1), found);
    // The selected row must be scrolled into the viewport, not only selected.
    if (row >= 0) {
        QTableView* list = w->OrteListe();
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(w->model()->index(row, 1))));
    }
    // The name field takes the name of the row found, so "  mün " becomes "München"; when nothing
    // is found the typed text stays as it was.
    QCOMPARE(w->EditOrtName()->text(), found.isEmpty() ? typed : found);
    QCOMPARE(w->EditOrtBreite()->text(), breite);
    QCOMPARE(w->EditOrtLaenge()->text().isEmpty(), found.isEmpty());
    QCOMPARE(w->EditTZName()->text(), found.isEmpty() ? QString() : QStringLiteral("Europe/Berlin"));
    QCOMPARE(w->EditLand()->text(), QStringLiteral("DE"));
    // When nothing is found the message line holds only the "not in the list" text; otherwise it
    // names the other places of that name, or is empty.
    QCOMPARE(w->err()->text(), found.isEmpty() ? PlaceExchange::notInListMessage(typed) : message);
    if (fromSettings)
        return;
    // Delete needs a stored place, so it is offered only when the look-up found a row.
    QCOMPARE(w->BtnOrtDelete()->isEnabled(), !found.isEmpty());
    QVERIFY(w->BtnOrtOk()->isEnabled());
    QVERIFY(w->BtnOrtNeu()->isEnabled());
    if (found.isEmpty())
        QVERIFY(!w->BtnOrtChange()->isEnabled());
    // The name corrected: what the look-up said of the name before goes at
    // once; the next look-up says its own.
    const QString corrected = found.isEmpty() ? QStringLiteral("Aachen") : QStringLiteral("Xyz");
    w->EditOrtName()->setFocus(Qt::MouseFocusReason);
    w->EditOrtName()->selectAll();
    QTest::keyClicks(w->EditOrtName(), corrected);
    // Typing alone clears the message at once, before any new look-up.
    QCOMPARE(w->err()->text(), QString());
    QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);
    QCOMPARE(w->err()->text(), found.isEmpty() ? QString() : PlaceExchange::notInListMessage(corrected));
    // A row chosen: the place is one of the list.
    clickRow(w, rowOf(w, QStringLiteral("Aachen")));
    QCOMPARE(w->EditOrtBreite()->text(), QStringLiteral("50.46.00 N"));
    QCOMPARE(w->err()->text(), QString());
}

// Each case types a country code, leaves the field and looks up; the count of rows shows which
// country the look-up used.
void TestOrteFenster::countryCodeWhenLeft()
{
    OrteFenster* w = openFromGebDaten(openGebDaten());
    QVERIFY(w);
    QLineEdit* land = w->EditLand();
    struct Case {
        const char* typed;
        const char* shown;
        const char* left;
        int places;
    };
    // "d" is shown as "D" and left as "D " padded to two characters, matching no place; "deux" is
    // cut to the three letters "DEU" while typing and to "DE" on leaving, finding the seven DE
    // places.
    const Case cases[] = {{"d", "D", "D ", 0}, {"deux", "DEU", "DE", 7}, {"ch", "CH", "CH", 1}};
    for (const Case& c : cases) {
        land->clear();
        QTest::keyClicks(land, QString::fromUtf8(c.typed));
        QCOMPARE(land->text(), QString::fromUtf8(c.shown));
        // The focus-out event goes straight to the field, so leaving it is tested without moving
        // the real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(land, &out);
        QCOMPARE(land->text(), QString::fromUtf8(c.left));
        QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);
        QCOMPARE(w->model()->rowCount(), c.places);
    }
}

// Forty LI places overflow the visible list, so the cases on scrolling and on the top row can tell
// rows apart.
void TestOrteFenster::clickedRowKeepsItsPlace()
{
    // Forty places of one country, more than the list shows at once.
    for (int i = 0; i < 40; ++i)
        QVERIFY(PlacesFixture::exec(m_db,
            QStringLiteral("INSERT INTO Orte (OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) "
                           "VALUES (?, '47.00.00 N', '009.00.00 O', 'LI', 'CET -1', 'Europe/Vaduz')"),
            {QStringLiteral("Ort %1").arg(i, 2, 10, QChar(u'0'))}));
    OrteFenster* w = openFromGebDaten(openGebDaten());
    QVERIFY(w);
    w->EditLand()->setText(QStringLiteral("LI"));
    w->EditOrtName()->setText(QStringLiteral("Ort 10"));
    QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);
    QTableView* list = w->OrteListe();
    QCOMPARE(w->model()->rowCount(), 40);
    // rowAt(0) is the row drawn at the top of the viewport; after the look-up that is row 10.
    QCOMPARE(list->rowAt(0), 10); // the place found comes to the top

    // The fifth visible row clicked: its place in the fields, the row where it was.
    clickRow(w, 14);
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Ort 14"));
    QCOMPARE(selectedRow(w), 14);
    QCOMPARE(list->rowAt(0), 10);
    QCOMPARE(w->lastListPos(), 4);
    // Moved with the keyboard, each selected row comes to the fifth visible place.
    list->setFocus();
    // Each Down key keeps the selection five rows down: row 15 puts row 11 on top, row 16 puts row
    // 12.
    for (int row : {15, 16}) {
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(selectedRow(w), row);
        QCOMPARE(list->rowAt(0), row - 4);
    }
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Ort 14")); // only a click fills the fields
    // Removes the forty places so the LI country is empty again for the other cases.
    QVERIFY(PlacesFixture::exec(m_db, QStringLiteral("DELETE FROM Orte WHERE Land = 'LI'")));
}

// The birth moment in January gives "CET -1,0" against the stored "MEZ -1"; the answer "Alt" keeps
// the old zone but empties the summer time.
void TestOrteFenster::zoneQuestionOnOk()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    // A summer time is set in the draft entry, so the check below shows it is emptied on "Ok".
    m1().draft.entry.Eing[EingField::SZ] = QStringLiteral("-1");
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // A click on the row works out the zone for the birth moment.
    clickRow(w, rowOf(w, QStringLiteral("München")));
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("CET -1,0"));
    QVERIFY(w->BtnOrtChange()->isEnabled());

    // The recorder answers the first question with button 1, "Alt", and records every question and
    // box shown.
    MessageSink::Recorder rec(1); // "Alt"
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    // The question shows the new zone first and the old one second; the exact text, blanks
    // included, is compared.
    QCOMPARE(rec.asked,
        QStringList {QStringLiteral("Neu: CET -1,0\n Alt:  MEZ -1\nSoll der alte Wert stehen bleiben?")});
    QVERIFY(rec.shown.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("MEZ -1"));
    QCOMPARE(gd->GebSomZeit()->text(), QString());
    // The summer time goes from both the birth-data field and the draft entry even though the old
    // zone is kept.
    QCOMPARE(m1().draft.entry.Eing[EingField::SZ], QString());
    QCOMPARE(gd->GebTZN()->text(), QStringLiteral("Europe/Berlin"));
    // After "Ok" the focus moves on to the source field of the birth-data window.
    QCOMPARE(gd->focusWidget(), gd->popQuelle());
    QVERIFY(gd->GebTZN()->isEnabled());
}

// "shown" holds message boxes and "line" the message-line text; each refusal uses exactly one of
// the two.
void TestOrteFenster::refusalLeavesBirthData_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown"); // in a box
    QTest::addColumn<QString>("line"); // in the message line
    QTest::newRow("empty name") << "EditOrtName" << "" << QStringList {QStringLiteral("fehlender Ortsname!")} << "";
    QTest::newRow("negative latitude") << "EditOrtBreite" << "-48.12.00 N"
                                       << QStringList {QStringLiteral("geoBreite und geoLänge Dürfen nicht <0 sein!")}
                                       << "";
    QTest::newRow("empty latitude") << "EditOrtBreite" << "" << QStringList()
                                    << "Es fehlt die geoBreite (z. B. 48.08.15 N).";
    QTest::newRow("empty zone name") << "EditTZName" << "" << QStringList()
                                     << "Es fehlt der TZName (z. B. Europe/Berlin): mit „?“ aus der Liste wählen.";
    QTest::newRow("misspelt zone name") << "EditTZName" << "Europe/Berln" << QStringList()
                                        << "Der TZName „Europe/Berln“ ist unbekannt: mit „?“ aus der Liste wählen.";
}

void TestOrteFenster::refusalLeavesBirthData()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QFETCH(QString, line);
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // Aachen first fills every field with a valid place, so only the one field spoiled below can
    // cause the refusal.
    clickRow(w, rowOf(w, QStringLiteral("Aachen")));
    // Snapshots of the birth-data fields and the entry record, to show a refusal changes neither.
    const QStringList before = texts(gd);
    const EingRecord eing = m1().entry.Eing;
    auto* edit = w->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setText(text);

    MessageSink::Recorder rec;
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCOMPARE(rec.shown, shown);
    QCOMPARE(w->err()->text(), line);
    QVERIFY(rec.asked.isEmpty());
    QCOMPARE(places(), w);
    QCOMPARE(texts(gd), before);
    QVERIFY(m1().entry.Eing == eing);
    // The refused field is coloured with the configured error colour and gets the focus.
    QCOMPARE(edit->palette().color(QPalette::Base), QColor::fromRgb(QRgb(m1().colors.ErrColor)));
    QCOMPARE(w->focusWidget(), edit);
    // Typing into the refused name field returns it to white at once; only the name field is
    // checked this way.
    if (edit == w->EditOrtName()) {
        QTest::keyClicks(edit, QStringLiteral("Aachen"));
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
    }
    // A place chosen in the list brings its own values: no field stays coloured.
    clickRow(w, rowOf(w, QStringLiteral("Zwickau")));
    QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
}

// With both partners open, "Ok" hands the place back only to the window that opened the places
// window.
void TestOrteFenster::handBackGoesToTheOpener()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    m1().windows.Flg_Einstellungen = true; // both partners open
    StubPartner settings(PlacePartner::Road::Settings);
    settings.texts[Field::Ort] = QStringLiteral("Zwickau");
    settings.texts[Field::Land] = QStringLiteral("DE");
    settings.texts[Field::Zone] = QStringLiteral("CET -1");
    // The clock is set to a July day, so the zone of "now" is a summer zone while the birth moment
    // stays in January.
    const QDateTime july(QDate(2024, 7, 1), QTime(10, 0));

    // From the birth-data window: back there only.
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    m_context->context().clock.now = [july] { return july; };
    clickRow(w, rowOf(w, QStringLiteral("Aachen")));
    // Button 0, "Neu", takes the zone worked out for the birth moment, hence "CET -1,0" and not
    // the July zone.
    MessageSink::Recorder rec(0); // "Neu"
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QCOMPARE(gd->GebOrt()->text(), QStringLiteral("Aachen"));
    QCOMPARE(gd->GeoBreite()->text(), QStringLiteral("50.46.00 N"));
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("CET -1,0")); // the birth moment's zone
    // No write to the settings stub happened on the birth-data road.
    QCOMPARE(settings.writes, 0);

    // From the settings window: back there only, with the zone of now.
    const QStringList birthData = texts(gd);
    auto* client = dynamic_cast<PlacePartnerClient*>(m_context->windows().open(WindowSlot::OrteFenster));
    QVERIFY(client);
    client->setPlacePartner(&settings);
    w = places();
    m_context->context().clock.now = [july] { return july; };
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Zwickau"));
    QCOMPARE(w->EditTZName()->text(), QStringLiteral("Europe/Berlin")); // from the place found
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QCOMPARE(settings.texts.value(Field::Ort), QStringLiteral("Zwickau"));
    // On the settings road the zone is that of the clock's July day, "CEST -2,0".
    QCOMPARE(settings.texts.value(Field::Zone), QStringLiteral("CEST -2,0"));
    QCOMPARE(settings.texts.value(Field::ZoneName), QStringLiteral("Europe/Berlin"));
    QCOMPARE(texts(gd), birthData);
    // One question in total: the one asked on the birth-data road; the settings road asks none.
    QCOMPARE(rec.asked.size(), 1); // only the birth-data road asked
}

// The settings keep the zone text of the day their home place was chosen
// (the start-up values hold the summer's); the places window shows the zone
// of the home place's zone name today, the one "Ok" hands back.
void TestOrteFenster::settingsZoneIsTodays_data()
{
    // Worked rows: in December a stored "CEST -2" is shown as "CET -1,0"; in July a stored "MEZ
    // -1" as "CEST -2,0"; an empty or unknown zone name leaves the stored text as it is.
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("storedZone");
    QTest::addColumn<QString>("tzName");
    QTest::addColumn<QString>("shown");
    const QDateTime winter(QDate(2026, 12, 14), QTime(12, 0));
    const QDateTime summer(QDate(2024, 7, 1), QTime(10, 0));
    QTest::newRow("winter, summer text") << winter << "CEST -2" << "Europe/Berlin" << "CET -1,0";
    QTest::newRow("summer, winter text") << summer << "MEZ -1" << "Europe/Berlin" << "CEST -2,0";
    QTest::newRow("no zone name: the text as stored") << winter << "CEST -2" << "" << "CEST -2";
    QTest::newRow("unknown zone name: the text as stored") << winter << "CEST -2" << "Europe/Berln" << "CEST -2";
}

void TestOrteFenster::settingsZoneIsTodays()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, storedZone);
    QFETCH(QString, tzName);
    QFETCH(QString, shown);
    StubPartner settings(PlacePartner::Road::Settings);
    settings.texts[Field::Ort] = QStringLiteral("Zwickau");
    settings.texts[Field::Land] = QStringLiteral("DE");
    settings.texts[Field::Zone] = storedZone;
    settings.texts[Field::ZoneName] = tzName;
    m1().windows.Flg_Einstellungen = true;
    m_context->context().clock.now = [now] { return now; };
    auto* client = dynamic_cast<PlacePartnerClient*>(m_context->windows().open(WindowSlot::OrteFenster));
    QVERIFY(client);
    MessageSink::Recorder rec;
    client->setPlacePartner(&settings);
    OrteFenster* w = places();
    QVERIFY(w);
    // On the settings road the zone field is shown but not editable.
    QVERIFY(!w->EditZZ()->isEnabled());
    QCOMPARE(w->EditZZ()->text(), shown);
    // QVERIFY2 prints the boxes shown if any, so a failure tells which message appeared.
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    // Only a known zone name is handed back with "Ok"; the other rows end after the shown text.
    if (tzName != QStringLiteral("Europe/Berlin"))
        return;
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCOMPARE(settings.texts.value(Field::Zone), shown);
}

// L'Aquila in IT is not in the list; it is stored with "Neu", the apostrophe kept as written.
void TestOrteFenster::newPlaceWithApostrophe()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebLand()->setText(QStringLiteral("IT"));
    gd->GebOrt()->setText(QStringLiteral("L'Aquila"));
    gd->GeoBreite()->setText(QStringLiteral("42.21.00 N"));
    gd->GeoLaenge()->setText(QStringLiteral("013.24.00 O"));
    gd->GebTZN()->setText(QStringLiteral("Europe/Rome"));
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // The fixture has no IT places, so the list is empty and Delete is not offered.
    QCOMPARE(w->model()->rowCount(), 0);
    QVERIFY(w->BtnOrtNeu()->isEnabled());
    QVERIFY(!w->BtnOrtDelete()->isEnabled());
    // Not in the list: the place gets the coordinates and zone name typed here.
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("L'Aquila"));
    // The birth-data coordinates are not taken over for a place not in the list; they must be
    // typed here.
    QCOMPARE(w->EditOrtBreite()->text(), QString());
    w->EditOrtBreite()->setText(QStringLiteral("42.21.00 N"));
    w->EditOrtLaenge()->setText(QStringLiteral("013.24.00 O"));
    w->EditTZName()->setText(QStringLiteral("Europe/Rome"));

    MessageSink::Recorder rec;
    QTest::mouseClick(w->BtnOrtNeu(), Qt::LeftButton);
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(w->err()->text(), QString()); // in the list now
    // Exactly one row with the name as typed shows the apostrophe is stored, not doubled or cut.
    QCOMPARE(PlacesFixture::count(m_db, QStringLiteral("OrtName = ? AND Land = ?"), {"L'Aquila", "IT"}), 1);
    QCOMPARE(w->model()->rowCount(), 1);
    QCOMPARE(selectedRow(w), 0);
    QCOMPARE(cellText(w->model(), 0, 1), QStringLiteral("L'Aquila"));
    QCOMPARE(cellText(w->model(), 0, 6), QStringLiteral("Europe/Rome"));
    // The name is bound as a parameter, so the apostrophe needs no quoting in the DELETE.
    QVERIFY(PlacesFixture::exec(m_db, QStringLiteral("DELETE FROM Orte WHERE OrtName = ?"), {"L'Aquila"}));
}

// Each row spoils one value; an empty message means the value is valid and the place is stored.
void TestOrteFenster::unchartablePlaceIsNotStored_data()
{
    QTest::addColumn<int>("column"); // of table Orte: 1 OrtName, 2 OrtBreite, 3 OrtLaenge
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: stored
    const QString range = QStringLiteral("Eingabefehler! Wertebereich überschritten.");
    const QString letter = QStringLiteral("Es fehlt die O/W- bzw. N/S-Kennzeichnung.");
    // 95 and 90 degrees 1 minute lie beyond the pole, 181 degrees beyond the date line, and 75
    // minutes beyond a minute's range; 90.00.00 S and 180.00.00 W are the limits themselves and
    // are stored.
    QTest::newRow("latitude beyond the pole") << 2 << "95.00.00 N" << range;
    QTest::newRow("latitude 90 and a minute") << 2 << "90.01.00 S" << range;
    QTest::newRow("longitude beyond the date line") << 3 << "181.00.00 O" << range;
    // A latitude needs N or S and a longitude O or W; "013.24.00 N" gives a longitude a latitude
    // letter and is refused.
    QTest::newRow("latitude without hemisphere") << 2 << "48.08.00" << letter;
    QTest::newRow("longitude with a latitude letter") << 3 << "013.24.00 N" << letter;
    QTest::newRow("minutes 75") << 2 << "48.75.00 N" << range;
    QTest::newRow("empty name") << 1 << "" << "fehlender Ortsname!";
    QTest::newRow("blank name") << 1 << "   " << "fehlender Ortsname!";
    QTest::newRow("south pole") << 2 << "90.00.00 S" << "";
    QTest::newRow("date line west") << 3 << "180.00.00 W" << "";
    // A shortened form such as "47.5 N" is accepted.
    QTest::newRow("short latitude") << 2 << "47.5 N" << "";
}

void TestOrteFenster::unchartablePlaceIsNotStored()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    const bool stored = message.isEmpty();
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // Indexed by the column number of Orte, so entry 0 stays null and is never used.
    QLineEdit* fields[] = {nullptr, w->EditOrtName(), w->EditOrtBreite(), w->EditOrtLaenge()};
    QLineEdit* field = fields[column];

    // "Neu": the field refused gets the message, the error colour and the focus.
    w->EditOrtName()->setText(QStringLiteral("Testort"));
    w->EditOrtBreite()->setText(QStringLiteral("47.00.00 N"));
    w->EditOrtLaenge()->setText(QStringLiteral("010.00.00 O"));
    field->setText(text);
    // The message line is cleared so the check below sees only what "Neu" wrote.
    w->err()->clear();
    const int before = PlacesFixture::count(m_db);
    MessageSink::Recorder rec;
    QTest::mouseClick(w->BtnOrtNeu(), Qt::LeftButton);
    // The count grows by one only when the text was accepted.
    QCOMPARE(PlacesFixture::count(m_db), before + (stored ? 1 : 0));
    QCOMPARE(w->err()->text(), message);
    if (!stored) {
        QCOMPARE(field->palette().color(QPalette::Base), QColor::fromRgb(QRgb(m1().colors.ErrColor)));
        QCOMPARE(w->focusWidget(), field);
    }
    QVERIFY(rec.shown.isEmpty());
    // IDs above 9 are the rows added here; the look-up of München then refills the list with the
    // DE places.
    QVERIFY(PlacesFixture::exec(m_db, QStringLiteral("DELETE FROM Orte WHERE ID > 9")));
    w->EditOrtName()->setText(QStringLiteral("München"));
    QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);

    // "Ändern": a cell edited to the same text is not written and is edited again.
    const int row = rowOf(w, QStringLiteral("München"));
    const qint64 id = w->model()->id(row);
    QTableView* list = w->OrteListe();
    // processEvents lets the focus change run before the click, so leaving the field is not mixed
    // with the click.
    list->setFocus(); // the field refused above is left with a good text
    QCoreApplication::processEvents();
    clickRow(w, row);
    w->err()->clear();
    // The cell editor is a line field inside the viewport; only a visible one counts, so a closed
    // editor is not found again.
    auto openEditor = [list]() -> QLineEdit* {
        for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>()) {
            if (e->isVisible())
                return e;
        }
        return nullptr;
    };
    // "Ändern" opens the editor on the name cell; for the coordinate columns that editor is closed
    // and the cell under test opened instead.
    QTest::mouseClick(w->BtnOrtChange(), Qt::LeftButton); // edits the name cell
    QTRY_VERIFY(openEditor());
    if (column != PlaceRecords::kNameColumn) {
        QTest::keyClick(openEditor(), Qt::Key_Escape);
        QTRY_VERIFY(!openEditor());
        // The closed editor is deleted here, before another one is opened.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->edit(w->model()->index(row, column));
        QTRY_VERIFY(openEditor());
    }
    const QString old = cellText(w->model(), row, column);
    // A QPointer turns null when the editor is deleted, so the QTRY_VERIFY below waits until the
    // commit has closed it.
    const QPointer<QLineEdit> editor = openEditor();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return); // committed once the key has been handled
    QTRY_VERIFY(!editor);
    QCOMPARE(w->err()->text(), message);
    const QString heading = w->model()->headings().value(column);
    // The column is read by its heading from the database itself, not from the model, to show what
    // was really written.
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT %1 FROM Orte WHERE ID = ?").arg(heading));
    QVERIFY(st.isValid() && st.bind(1, id) && st.next());
    // The database holds the new text only when it was accepted; a refused text leaves the old
    // one.
    QCOMPARE(st.text(0), stored ? text : old);
    // A refused text keeps the model's old value and reopens the editor holding the text typed.
    if (!stored) {
        QCOMPARE(cellText(w->model(), row, column), old);
        QTRY_VERIFY(openEditor());
        QCOMPARE(openEditor()->text(), text); // nothing typed is lost
        QTest::keyClick(openEditor(), Qt::Key_Escape);
    }
    // The old value is written back in every case, so the next row starts from the same München.
    QVERIFY(PlacesFixture::exec(
        m_db, QStringLiteral("UPDATE Orte SET %1 = ? WHERE ID = ?").arg(heading), {old, id}));
    QVERIFY(rec.shown.isEmpty());
}

// The birth-data window holds a place name with another place's coordinates
// (what the AC-clock place leaves there); the look-up selects the place named,
// and "Ok" hands back that place, not the coordinates it came with.
void TestOrteFenster::lookUpHandsBackTheSelectedPlace()
{
    // The place name is Aachen while the coordinates are still München's; the look-up selects
    // Aachen by its name.
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebOrt()->setText(QStringLiteral("Aachen"));
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    QCOMPARE(cellText(w->model(), selectedRow(w), 1), QStringLiteral("Aachen"));
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Aachen"));
    QCOMPARE(w->EditOrtBreite()->text(), QStringLiteral("50.46.00 N"));
    QCOMPARE(w->EditOrtLaenge()->text(), QStringLiteral("006.05.00 O"));
    // The zone is not worked out while opening; the birth-data zone is shown until "Ok".
    QCOMPARE(w->EditZZ()->text(), QStringLiteral("MEZ -1")); // worked out on "Ok"
    MessageSink::Recorder rec(1); // "Alt"
    // "Alt" keeps the old zone; the coordinates handed back are Aachen's, from the row.
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QCOMPARE(gd->GebOrt()->text(), QStringLiteral("Aachen"));
    QCOMPARE(gd->GeoBreite()->text(), QStringLiteral("50.46.00 N"));
    QCOMPARE(gd->GeoLaenge()->text(), QStringLiteral("006.05.00 O"));

    // The settings window empties its coordinates before the look-up: the place found brings them.
    StubPartner settings(PlacePartner::Road::Settings);
    settings.texts[Field::Ort] = QStringLiteral("Zwickau");
    settings.texts[Field::Land] = QStringLiteral("DE");
    auto* client = dynamic_cast<PlacePartnerClient*>(m_context->windows().open(WindowSlot::OrteFenster));
    QVERIFY(client);
    client->setPlacePartner(&settings);
    // setPlacePartner has already looked up Zwickau, so "Ok" can be clicked without further input.
    QTest::mouseClick(places()->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QCOMPARE(settings.texts.value(Field::Breite), QStringLiteral("50.43.00 N"));
    QCOMPARE(settings.texts.value(Field::Laenge), QStringLiteral("012.30.00 O"));
}

void TestOrteFenster::deleteClearsTheFields()
{
    // Wasserburg with ID 20 is inserted only for this case and is removed by the Delete under
    // test.
    QVERIFY(PlacesFixture::exec(m_db,
        QStringLiteral("INSERT INTO Orte (ID, OrtName, OrtBreite, OrtLaenge, Land, Modus, tzName) "
                       "VALUES (20, 'Wasserburg', '48.04.00 N', '012.14.00 O', 'DE', 'CET -1', 'Europe/Berlin')")));
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebOrt()->setText(QStringLiteral("Wasserburg"));
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // Clicking the selected row fills the fields from it, as a delete works on the place shown.
    clickRow(w, selectedRow(w));
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Wasserburg"));

    // Button 0 answers the question with "Löschen".
    MessageSink::Recorder rec(0); // "Löschen"
    QTest::mouseClick(w->BtnOrtDelete(), Qt::LeftButton);
    QCOMPARE(PlacesFixture::nameOf(m_db, 20), QString());
    // After a delete the list is refilled with the places of every country, 8 rows.
    QCOMPARE(w->model()->rowCount(), 8); // every country's places
    QCOMPARE(selectedRow(w), -1);
    for (QLineEdit* e : {w->EditOrtName(), w->EditOrtBreite(), w->EditOrtLaenge(), w->EditLand(), w->EditZZ(),
             w->EditTZName()})
        QCOMPARE(e->text(), QString());
    QVERIFY(!w->BtnOrtOk()->isEnabled());
    // The Delete button is left unchecked after the delete.
    QVERIFY(!w->BtnOrtDelete()->isChecked());

    // A row chosen fills the fields again and offers "Ok".
    clickRow(w, rowOf(w, QStringLiteral("Zürich")));
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Zürich"));
    QCOMPARE(w->EditOrtBreite()->text(), QStringLiteral("47.22.00 N"));
    QCOMPARE(w->EditLand()->text(), QStringLiteral("CH"));
    QCOMPARE(w->EditTZName()->text(), QStringLiteral("Europe/Zurich"));
    QVERIFY(w->BtnOrtOk()->isEnabled());
    clickRow(w, rowOf(w, QStringLiteral("Aachen")));
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Aachen"));
}

// The database is made to refuse DELETE and then UPDATE; each time the error is shown once and the
// row, the list and the transaction state stay as before.
void TestOrteFenster::refusedDeleteAndCellEdit()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebOrt()->setText(QStringLiteral("Neustadt"));
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    const int row = selectedRow(w);
    QVERIFY(row >= 0);
    const qint64 id = w->model()->id(row);
    // Neustadt is stored twice, as IDs 7 and 8; the look-up may select either.
    QVERIFY(id == 7 || id == 8);

    // From here the fixture database refuses every DELETE until allow is called.
    QVERIFY(PlacesFixture::refuse(m_db, QStringLiteral("DELETE")));
    {
        MessageSink::Recorder rec(0); // "Löschen"
        QTest::mouseClick(w->BtnOrtDelete(), Qt::LeftButton);
        // The question is asked first; the refusal then shows one box starting with "Database
        // Fehler: ".
        QCOMPARE(rec.asked, QStringList {QStringLiteral("Wollen Sie ( Einen Record) wirklich löschen?")});
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    }
    PlacesFixture::allow(m_db, QStringLiteral("DELETE"));
    // A refused write leaves no transaction open on the connection.
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(PlacesFixture::nameOf(m_db, id), QStringLiteral("Neustadt"));
    // After a refused delete the list keeps its seven DE rows instead of being refilled with all
    // countries.
    QCOMPARE(w->model()->rowCount(), 7); // not refilled with every country's places
    QVERIFY(!w->BtnOrtDelete()->isChecked());

    QVERIFY(PlacesFixture::refuse(m_db, QStringLiteral("UPDATE")));
    {
        MessageSink::Recorder rec;
        // "Ändern" is offered only after a row has been clicked.
        QVERIFY(!w->BtnOrtChange()->isEnabled());
        clickRow(w, row); // offers "Ändern"
        QTest::mouseClick(w->BtnOrtChange(), Qt::LeftButton);
        // "Ändern" stays checked while editing, and "Ok" is blocked until it is clicked again.
        QVERIFY(w->BtnOrtChange()->isChecked());
        QVERIFY(!w->BtnOrtOk()->isEnabled());
        const QModelIndex name = w->model()->index(row, 1);
        // In edit mode the name cell is editable but column 6, the zone name, is not.
        QVERIFY(w->model()->flags(name) & Qt::ItemIsEditable);
        QVERIFY(!(w->model()->flags(w->model()->index(row, 6)) & Qt::ItemIsEditable));
        // setData returns false when the database refuses the UPDATE, and the error is shown once.
        QVERIFY(!w->model()->setData(name, QStringLiteral("Neustadt a.d.W.")));
        QCOMPARE(rec.shown.size(), 1);
        QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    }
    PlacesFixture::allow(m_db, QStringLiteral("UPDATE"));
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(cellText(w->model(), row, 1), QStringLiteral("Neustadt"));
    QCOMPARE(PlacesFixture::nameOf(m_db, id), QStringLiteral("Neustadt"));
    // A second click on "Ändern" ends edit mode: "Ok" comes back and the name cell is locked
    // again.
    QTest::mouseClick(w->BtnOrtChange(), Qt::LeftButton);
    QVERIFY(w->BtnOrtOk()->isEnabled());
    QVERIFY(!(w->model()->flags(w->model()->index(row, 1)) & Qt::ItemIsEditable));
}

// A file dropped onto the birth-data window, or onto its place field, is accepted but changes
// nothing and opens no window.
void TestOrteFenster::droppedFileIsIgnored()
{
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    const QStringList before = texts(gd);
    const EingRecord eing = m1().entry.Eing;
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Erika.AAF")))});
    for (QWidget* target : {static_cast<QWidget*>(gd), static_cast<QWidget*>(gd->GebOrt())}) {
        const QPoint at = target->rect().center();
        // Both the drag-enter and the drop are accepted, so the events are not handed on to the
        // parent widget.
        QDragEnterEvent enter(at, Qt::CopyAction, &file, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &file, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }
    QCOMPARE(texts(gd), before);
    QVERIFY(m1().entry.Eing == eing);
    // From slot 1 up, only the birth-data window may be open after the drops.
    for (int slot = 1; slot < WindowSlot::Count; ++slot)
        QCOMPARE(m1().windows.isOpen(slot), slot == WindowSlot::GebDaten);
}

void TestOrteFenster::failedLookUpHandsBackNoCoordinates_data()
{
    QTest::addColumn<bool>("fromSettings");
    QTest::newRow("birth data") << false;
    QTest::newRow("settings") << true;
}

// A place the list does not hold, typed where the partner's fields still hold
// the AC-clock place (Wasserburg): its coordinates and zone are not taken for
// the place typed, and "Ok" waits for the user's own.
void TestOrteFenster::failedLookUpHandsBackNoCoordinates()
{
    // Rosenheim is not among the places, so both roads open with nothing selected and empty
    // coordinate and zone fields.
    QFETCH(bool, fromSettings);
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebOrt()->setText(QStringLiteral("Rosenheim"));
    gd->GeoBreite()->setText(QStringLiteral("48.03.25 N"));
    gd->GeoLaenge()->setText(QStringLiteral("012.14.16 O"));
    StubPartner settings(PlacePartner::Road::Settings);
    settings.texts[Field::Ort] = QStringLiteral("Rosenheim");
    settings.texts[Field::Land] = QStringLiteral("DE");
    settings.texts[Field::Zone] = QStringLiteral("CET -1,0");
    const QStringList birthData = texts(gd);
    OrteFenster* w = nullptr;
    if (fromSettings) {
        m1().windows.Flg_Einstellungen = true;
        auto* client = dynamic_cast<PlacePartnerClient*>(m_context->windows().open(WindowSlot::OrteFenster));
        QVERIFY(client);
        client->setPlacePartner(&settings);
        w = places();
        QApplication::setActiveWindow(w);
    } else {
        w = openFromGebDaten(gd);
    }
    QVERIFY(w);
    QCOMPARE(selectedRow(w), -1);
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Rosenheim"));
    // The partner's coordinates and zone are not taken for a place the list does not hold.
    for (QLineEdit* e : {w->EditOrtBreite(), w->EditOrtLaenge(), w->EditZZ(), w->EditTZName()})
        QCOMPARE(e->text(), QString());
    QCOMPARE(w->err()->text(),
        QStringLiteral("„Rosenheim“ steht nicht in der Liste: Breite, Länge und TZName bitte eintragen."));
    // "Ok" stays offered; it refuses later and says which values are missing.
    QVERIFY(w->BtnOrtOk()->isEnabled());

    // The empty coordinates may be left, by Tab or a click, e.g. to type
    // another name.
    const QString notInList = w->err()->text();
    // Leaving the empty latitude, by Tab or by moving to the name, is allowed and leaves the
    // fields white and the message line as it was.
    w->EditOrtBreite()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w->EditOrtBreite(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(w->focusWidget(), w->EditOrtLaenge());
    w->EditOrtName()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(w->focusWidget(), w->EditOrtName());
    for (QLineEdit* e : {w->EditOrtBreite(), w->EditOrtLaenge()}) {
        QCOMPARE(e->text(), QString());
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
    }
    QCOMPARE(w->err()->text(), notInList);

    // "Ok" says that they are missing; the latitude field can still be left.
    MessageSink::Recorder rec(0);
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCOMPARE(places(), w);
    // "Ok" refuses with the missing coordinates: message line, error colour and focus on the
    // latitude.
    QCOMPARE(w->err()->text(), QStringLiteral("Es fehlen geoBreite und geoLänge (z. B. 48.08.15 N und 011.34.32 O)."));
    QCOMPARE(w->EditOrtBreite()->palette().color(QPalette::Base), QColor::fromRgb(QRgb(m1().colors.ErrColor)));
    QCOMPARE(w->focusWidget(), w->EditOrtBreite());
    // Even in the error colour the latitude field can still be left.
    w->EditOrtName()->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    QCOMPARE(w->focusWidget(), w->EditOrtName());
    QCOMPARE(w->EditOrtBreite()->text(), QString());
    QVERIFY(rec.shown.isEmpty());
    QVERIFY(rec.asked.isEmpty());
    QCOMPARE(texts(gd), birthData);
    QCOMPARE(settings.writes, 0);

    // What the user types for the place stays through another look-up, and
    // is handed back.
    QTest::keyClicks(w->EditOrtBreite(), QStringLiteral("475123n"));
    QTest::keyClicks(w->EditOrtLaenge(), QStringLiteral("0120718o"));
    QTest::keyClicks(w->EditTZName(), QStringLiteral("Europe/Berlin"));
    // A second look-up of the same missing name keeps what the user typed and selects nothing.
    QTest::mouseClick(w->BtnSuchOrt(), Qt::LeftButton);
    QCOMPARE(selectedRow(w), -1);
    QCOMPARE(w->EditOrtBreite()->text(), QStringLiteral("47.51.23 N"));
    QCOMPARE(w->EditOrtLaenge()->text(), QStringLiteral("012.07.18 O"));
    QCOMPARE(w->EditTZName()->text(), QStringLiteral("Europe/Berlin"));
    QCOMPARE(w->err()->text(), PlaceExchange::notInListMessage(QStringLiteral("Rosenheim")));
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    // The values typed reach only the partner that opened the window; the other keeps its fields.
    if (fromSettings) {
        QCOMPARE(settings.texts.value(Field::Breite), QStringLiteral("47.51.23 N"));
        QCOMPARE(settings.texts.value(Field::Laenge), QStringLiteral("012.07.18 O"));
        QCOMPARE(texts(gd), birthData);
    } else {
        QCOMPARE(gd->GebOrt()->text(), QStringLiteral("Rosenheim"));
        QCOMPARE(gd->GeoBreite()->text(), QStringLiteral("47.51.23 N"));
        QCOMPARE(gd->GeoLaenge()->text(), QStringLiteral("012.07.18 O"));
    }
    QVERIFY(rec.shown.isEmpty());
}

// After a Sydney chart, "Leeren" and a village the list does not hold: the
// village gets the zone of its own zone name, taken without a question as
// there is no old zone, and the universal time follows from it.
void TestOrteFenster::leerenForgetsThePreviousZone()
{
    // The Sydney chart leaves a zone and zone name that "Leeren" must clear, so none of it can be
    // taken for the village later.
    GebDaten* gd = openGebDaten();
    QVERIFY(gd);
    gd->GebLand()->setText(QStringLiteral("AU"));
    gd->GebOrt()->setText(QStringLiteral("Sydney"));
    gd->GeoBreite()->setText(QStringLiteral("33.52.04 S"));
    gd->GeoLaenge()->setText(QStringLiteral("151.12.26 O"));
    gd->GebZeitZone()->setText(QStringLiteral("AEST -10,0"));
    gd->GebTZN()->setText(QStringLiteral("Australia/Sydney"));

    // "Leeren" empties every field listed below, universal time too, and sets the country back to
    // DE.
    QTest::mouseClick(gd->BtnClear(), Qt::LeftButton);
    // Universal time too: the Sydney zone gives no time of its own.
    for (QLineEdit* e : {gd->Vorname(), gd->Nachname(), gd->GebDatum(), gd->GebZeit(), gd->GebOrt(), gd->GeoBreite(),
             gd->GeoLaenge(), gd->GebZeitZone(), gd->GebSomZeit(), gd->GebTZN(), gd->UT_Zeit(), gd->UT_Date()})
        QCOMPARE(e->text(), QString());
    QCOMPARE(gd->GebLand()->text(), QStringLiteral("DE"));

    gd->GebDatum()->setText(QStringLiteral("12.01.1990"));
    gd->GebZeit()->setText(QStringLiteral("12:00:00"));
    gd->GebOrt()->setText(QStringLiteral("Kleindorf"));
    OrteFenster* w = openFromGebDaten(gd);
    QVERIFY(w);
    // The village is not in the list, so neither the zone name nor the zone of Sydney appears
    // here.
    QCOMPARE(w->EditOrtName()->text(), QStringLiteral("Kleindorf"));
    QCOMPARE(w->EditTZName()->text(), QString());
    QCOMPARE(w->EditZZ()->text(), QString());

    // Without a zone name "Ok" refuses, moves the focus to the zone name field and asks nothing.
    w->EditOrtBreite()->setText(QStringLiteral("48.30.00 N"));
    w->EditOrtLaenge()->setText(QStringLiteral("011.00.00 O"));
    {
        // Without a zone name nothing is worked out.
        MessageSink::Recorder rec;
        QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
        QCOMPARE(places(), w);
        QCOMPARE(w->focusWidget(), w->EditTZName());
        QVERIFY(rec.asked.isEmpty());
        QCOMPARE(gd->GebZeitZone()->text(), QString());
    }
    w->EditTZName()->setText(QStringLiteral("Europe/Berlin"));
    // Button 1, "Alt", would keep an old zone if a question came; none comes, since the zone field
    // is empty.
    MessageSink::Recorder rec(1); // "Alt", were anything asked
    QTest::mouseClick(w->BtnOrtOk(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!places());
    QVERIFY(rec.asked.isEmpty());
    QVERIFY(rec.shown.isEmpty());
    QCOMPARE(gd->GebOrt()->text(), QStringLiteral("Kleindorf"));
    // Europe/Berlin on 12.01.1990 gives "CET -1,0"; with no summer time the summer field is
    // hidden.
    QCOMPARE(gd->GebZeitZone()->text(), QStringLiteral("CET -1,0"));
    QCOMPARE(gd->GebTZN()->text(), QStringLiteral("Europe/Berlin"));
    QVERIFY(gd->GebSomZeit()->isHidden());
    // Universal time = 12:00:00 local minus one hour = 11:00:00.
    QCOMPARE(gd->UT_Zeit()->text(), QStringLiteral("11:00:00"));
}

// QTEST_MAIN creates the QApplication and runs each private slot in declaration order; the moc
// include is needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestOrteFenster)
#include "tst_ortefenster.moc"
