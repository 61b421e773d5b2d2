// The special search panel offscreen over a temporary database: a search
// lists its hits in ID order and writes nothing, the refusals leave the list
// as it was, "clear" and "schließen", the toggle of the list, the menu command,
// the docking below the list, and the hits searched again when the stored
// horoscopes change.

#include "app/PreferenceX.h"
#include "app/ui/MenuDispatcher.h"
#include "app/ui/Menueleiste.h"
#include "app/ui/WindowRegistry.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "core/ui/MenuRegistry.h"
#include "db/Datenbank.h"
#include "db/SqlConnection.h"
#include "db/SqlTableModel.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/SucheHoroskop.h"
#include "search/ui/SucheSpezial.h"
#include "support/CellText.h"
#include "support/TestContext.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <memory>

// Drives the special search panel SucheSpezial and the horoscope list SucheHoroskop offscreen,
// through the menu dispatcher, keys, clicks and direct calls, over three stored horoscopes.
// initTestCase writes the rows once and builds the menu bar and test context. init resets the
// context, empties the preferences file and installs the search UI, and cleanup closes every
// window, so each test opens its windows anew. A panel search fills the list's model with its
// hits. The tests compare cells, the count and description labels, the panel's docked place under
// the list, and the checked state of the list's toggle and the menu item.
class TestSucheSpezial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void searchListsHitsAndWritesNothing();
    void searchReadsAside_data();
    void searchReadsAside();
    void refusalsLeaveTheList_data();
    void refusalsLeaveTheList();
    void controlsFillTheRecord();
    void clearSwitchesEverythingOff();
    void schliessenListsEveryHoroscope();
    void toggleDocksAndFollowsMoves();
    void menuOpensListFirst();
    void hitsFollowTheStoredCharts();

private:
    // The panel and list are looked up in the window registry each time, and the lookup gives null
    // once a window is gone, which the close checks rely on.
    static SqlConnection& db() { return Datenbank::DuvirOV(); }
    SucheHoroskop* list() { return m_context->windows().find<SucheHoroskop>(WindowSlot::SucheHoroskop); }
    SucheSpezial* panel() { return m_context->windows().find<SucheSpezial>(WindowSlot::SucheSpezial); }
    SucheSpezial* openPanel();
    QStringList ids() const;

    QTemporaryDir m_dir;
    QString m_file;
    // Created after the menu bar in initTestCase, and released in cleanupTestCase before the
    // database closes.
    std::unique_ptr<TestContext> m_context;
};

void TestSucheSpezial::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_file = m_dir.filePath(QStringLiteral("DuvirOV.sdb"));
    // The connection goes into the shared slot that the search panel and list read from.
    db() = Datenbank::ConnectToDatabase(m_file);
    QVERIFY(db().isOpen());
    // IDs 3, 7, 9; equal houses from 0; Mars at 10, 100 and 20.
    QVERIFY(db().exec(QStringLiteral(
        "INSERT INTO Horoskope (ID, HRecNr, NachName, Hs1, Hs2, Hs3, Hs4, Hs5, Hs6, So, Mo, Ma) VALUES"
        " (3, 30, 'Drei', '000,0', '030,0', '060,0', '090,0', '120,0', '150,0', '100,0', '200,0', '010,0R'),"
        " (7, 10, 'Sieben', '000,0', '030,0', '060,0', '090,0', '120,0', '150,0', '100,0', '200,0', '100,0'),"
        " (9, 20, 'Neun', '000,0', '030,0', '060,0', '090,0', '120,0', '150,0', '100,0', '200,0', '020,0 ')")));
    Menueleiste1();
    m_context = std::make_unique<TestContext>();
}

void TestSucheSpezial::init()
{
    m_context->reset();
    applyStartupValues(m1(), QDate(2024, 7, 1));
    // The preferences file is emptied and reloaded so each test starts from the defaults rather
    // than from anything an earlier test saved.
    const QString prefsFile = PreferenceX::PreferencesFile(QString::fromUtf8(PreferenceX::kAppName));
    QVERIFY(QDir().mkpath(QFileInfo(prefsFile).absolutePath()));
    QFile prefs(prefsFile);
    QVERIFY(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.close();
    PreferenceX::ResetPrefs();
    SearchUi::install(m_context->context());
}

void TestSucheSpezial::cleanup()
{
    // Closing every window after each test means the next test starts with no list and no panel,
    // as menuOpensListFirst checks.
    TestContext::closeWindows();
}

void TestSucheSpezial::cleanupTestCase()
{
    // The context is released before the connection it may still use is closed.
    m_context.reset();
    db().close();
}

SucheSpezial* TestSucheSpezial::openPanel()
{
    // Dispatches the menu command as a menu choice would. processEvents runs the posted events
    // before the panel is looked up.
    MenuDispatcher::instance().dispatch(QStringLiteral("AblageSucheSpezial"));
    QCoreApplication::processEvents();
    return panel();
}

QStringList TestSucheSpezial::ids() const
{
    QStringList out;
    SqlStatement st = db().prepare(QStringLiteral("SELECT ID FROM Horoskope ORDER BY ID"));
    while (st.next())
        out << st.text(0);
    return out;
}

void TestSucheSpezial::searchListsHitsAndWritesNothing()
{
    // The file's bytes are read before the search so the test can show afterwards that the search
    // wrote nothing.
    QFile f(m_file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    SucheSpezial* p = openPanel();
    QVERIFY(p);
    p->SObj1()->setCurrentIndex(5); // Ma
    p->SObj4()->setCurrentIndex(1); // Hs1
    MessageSink::Recorder rec;
    // Return in the panel starts the search.
    QTest::keyClick(p, Qt::Key_Return);
    QCOMPARE(rec.shown, QStringList());
    SucheHoroskop* l = list();
    // Hits come in ID order, 3 then 9. Column 0 is the ID, column 3 the last name and column 23
    // Mars, whose stored blank mark stays in the cell text.
    QCOMPARE(l->model()->rowCount(), 2);
    QCOMPARE(cellText(l->model(), 0, 0), QStringLiteral("3"));
    QCOMPARE(cellText(l->model(), 1, 0), QStringLiteral("9"));
    QCOMPARE(cellText(l->model(), 1, 3), QStringLiteral("Neun"));
    QCOMPARE(cellText(l->model(), 1, 23), QStringLiteral("020,0 ")); // Ma
    QCOMPARE(l->model()->columnCount(), 36);
    QCOMPARE(l->AnzahlRecs()->text(), QStringLiteral("Records: 2    "));
    QCOMPARE(l->Beschrtxt()->text(), QStringLiteral(" Pl1 = Ma  in Hs1"));

    // All three IDs remain, and the file bytes match the earlier copy.
    QCOMPARE(ids(), (QStringList {"3", "7", "9"}));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestSucheSpezial::searchReadsAside_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("Abbruch") << "Abbruch";
    QTest::newRow("list moved") << "move";
    QTest::newRow("list closed") << "close";
}

void TestSucheSpezial::searchReadsAside()
{
    // The windows keep painting while the stored horoscopes are read; what
    // happens meanwhile ("Abbruch", the list moved or closed) is handled.
    QFETCH(QString, meanwhile);
    QPointer<SucheSpezial> p = openPanel();
    QVERIFY(p);
    QPointer<SucheHoroskop> l = list();
    p->SObj1()->setCurrentIndex(5); // Ma
    p->SObj4()->setCurrentIndex(1); // Hs1
    bool whileSearching = false;
    // The list is the timer's context object, so the lambda is dropped if the list is gone. It
    // fires inside BtnOk_Action while rows are read, when the search is running and the list is
    // still empty.
    QTimer::singleShot(0, l, [&] {
        whileSearching = p->searching() && l->model()->rowCount() == 0;
        if (meanwhile == QLatin1String("Abbruch"))
            p->stopSearch();
        else if (meanwhile == QLatin1String("move"))
            l->move(l->pos() + QPoint(30, 20));
        else if (meanwhile == QLatin1String("close"))
            l->close();
    });
    MessageSink::Recorder rec;
    // The result is true only when the search finished: for "nothing" and "move", not when stopped
    // or when the list closed.
    const bool searched = p->BtnOk_Action();
    QVERIFY(whileSearching);
    QCOMPARE(rec.shown, QStringList());
    QCOMPARE(searched, meanwhile == QLatin1String("nothing") || meanwhile == QLatin1String("move"));
    if (meanwhile == QLatin1String("close")) {
        // The panel went with the list, once the search had returned.
        QVERIFY(p && !p->isVisible());
        // Posted deletions run here. Afterwards both QPointers are null, which shows that the
        // panel and list were deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p && !l);
        QVERIFY(!panel() && !list());
        return;
    }
    // Lets the panel dock again after the list moved during the search: one pixel below the list's
    // bottom edge.
    QCoreApplication::processEvents();
    const QRect g = l->geometry();
    QCOMPARE(p->pos(), QPoint(g.left(), g.top() + g.height() + 1));
    QCOMPARE(l->Beschrtxt()->text(), QStringLiteral(" Pl1 = Ma  in Hs1"));
    if (meanwhile == QLatin1String("Abbruch")) {
        // No hits rather than some, and the label says why; the next search lists them.
        QCOMPARE(l->model()->rowCount(), 0);
        QCOMPARE(l->AnzahlRecs()->text(), QStringLiteral("Records: abgebrochen"));
        QVERIFY(p->BtnOk_Action());
    }
    QCOMPARE(l->model()->rowCount(), 2);
    QCOMPARE(cellText(l->model(), 1, 0), QStringLiteral("9"));
    QCOMPARE(l->AnzahlRecs()->text(), QStringLiteral("Records: 2    "));
}

void TestSucheSpezial::refusalsLeaveTheList_data()
{
    QTest::addColumn<int>("object1");
    QTest::addColumn<QString>("degree");
    QTest::addColumn<int>("object2");
    QTest::addColumn<int>("aspectRow");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("orbRed");
    // Each row sets controls that the panel refuses before searching, with the one message it must
    // show and whether the orb field turns red.
    QTest::newRow("aspect without orb") << 1 << "" << 2 << 2 << "Es fehlt die Orbisangabe." << true;
    QTest::newRow("Lilith") << 13 << "10" << -1 << -1 << "Lilith ist in den gespeicherten Horoskopen nicht enthalten."
                            << false;
    QTest::newRow("body alone") << 5 << "" << -1 << -1 << "Gradsuche ohne weitere Angabe macht keinen Sinn." << false;
}

void TestSucheSpezial::refusalsLeaveTheList()
{
    QFETCH(int, object1);
    QFETCH(QString, degree);
    QFETCH(int, object2);
    QFETCH(int, aspectRow);
    QFETCH(QString, message);
    QFETCH(bool, orbRed);
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    SucheHoroskop* l = list();
    // A description set beforehand must survive the refusal, as must the count label and the three
    // rows the list showed when the panel opened.
    l->setDescription(QStringLiteral("vorher"));
    const QString count = l->AnzahlRecs()->text();
    p->SObj1()->setCurrentIndex(object1);
    p->SObj2()->setText(degree);
    p->SObj6()->setCurrentIndex(object2);
    p->SObj5()->setCurrentIndex(aspectRow);
    MessageSink::Recorder rec;
    QVERIFY(!p->BtnOk_Action());
    QCOMPARE(rec.shown, QStringList {message});
    QCOMPARE(l->model()->rowCount(), 3);
    QCOMPARE(l->AnzahlRecs()->text(), count);
    QCOMPARE(l->Beschrtxt()->text(), QStringLiteral("vorher"));
    const QColor base = p->SObj3()->palette().color(QPalette::Base);
    // A refused search tints the orb field light red only when the orb was missing, and leaves it
    // white otherwise.
    QCOMPARE(base, orbRed ? QColor(0xFF, 0xCC, 0xCC) : QColor(Qt::white));

    if (orbRed) {
        // With the orb typed the next search runs and the field is white again.
        p->SObj3()->setText(QStringLiteral("180"));
        QVERIFY(p->BtnOk_Action());
        QCOMPARE(p->SObj3()->palette().color(QPalette::Base), QColor(Qt::white));
    }
}

void TestSucheSpezial::controlsFillTheRecord()
{
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    // criteria() is the search record the controls fill as they change. Code 0 and index -1 are
    // the state of a freshly opened panel.
    QCOMPARE(p->criteria().code(), 0);
    QCOMPARE(p->SObj1()->currentIndex(), -1);
    QCOMPARE(p->SObj5()->count(), 5);
    p->SObj4()->setCurrentIndex(7);
    // Lilith stores 12 in sCmd[1] and 1 in sNr[1]. It also turns off the house popup SObj4, sets
    // it back to row 0 and clears sNr[4].
    p->SObj1()->setCurrentIndex(13); // Li
    QCOMPARE(p->criteria().sCmd[1], 12.0);
    QCOMPARE(p->criteria().sNr[1], 1);
    QVERIFY(!p->SObj4()->isEnabled());
    QCOMPARE(p->SObj4()->currentIndex(), 0);
    QCOMPARE(p->criteria().sNr[4], 0);
    // Row 0 turns the house popup back on.
    p->SObj1()->setCurrentIndex(0);
    QVERIFY(p->SObj4()->isEnabled());
    p->SObj6()->setCurrentIndex(25); // Hs12
    QCOMPARE(p->criteria().sCmd[6], 24.0);
    QCOMPARE(p->criteria().sNr[6], 32);
    // Typing a degree sets sNr[2] to 2 at once, without a search.
    QTest::keyClicks(p->SObj2(), QStringLiteral("0"));
    QCOMPARE(p->criteria().sNr[2], 2);
    // Row 2 of the SObj5 popup stores 120 in sCmd[5].
    p->SObj5()->setCurrentIndex(2);
    QCOMPARE(p->criteria().sCmd[5], 120.0);
}

void TestSucheSpezial::clearSwitchesEverythingOff()
{
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    // Lilith is chosen first and then Venus, so the house popup that Lilith turned off is on again
    // before row 7 is set.
    p->SObj1()->setCurrentIndex(13);
    p->SObj1()->setCurrentIndex(4); // Ve
    p->SObj4()->setCurrentIndex(7);
    p->SObj2()->setText(QStringLiteral("100"));
    p->SObj3()->setText(QStringLiteral("2"));
    QCOMPARE(p->criteria().code(), 1 + 2 + 4 + 8);
    // Clear resets every control and the code. It keeps the popups' rows, and afterwards row 4 of
    // SObj5 still stores 180.
    p->BtnClear()->click();
    QCOMPARE(p->criteria().code(), 0);
    QCOMPARE(p->SObj2()->text(), QString());
    QCOMPARE(p->SObj3()->text(), QString());
    for (QComboBox* popup : {p->SObj1(), p->SObj4(), p->SObj5(), p->SObj6()})
        QCOMPARE(popup->currentIndex(), -1);
    QVERIFY(p->SObj4()->isEnabled());
    QCOMPARE(p->SObj5()->count(), 5);
    QCOMPARE(p->SObj6()->count(), 26);
    p->SObj5()->setCurrentIndex(4);
    QCOMPARE(p->criteria().sCmd[5], 180.0);
}

void TestSucheSpezial::schliessenListsEveryHoroscope()
{
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    SucheHoroskop* l = list();
    // While the panel is open, the list's own search field, button and field popup are turned off,
    // and both the list's toggle and the menu item are checked.
    QVERIFY(!l->SuchFeld()->isEnabled() && !l->BtnSuchen()->isEnabled() && !l->FeldPopup()->isEnabled());
    QVERIFY(l->BtnSucheSpezial()->isChecked());
    QAction* item = MenuRegistry::instance().action(QStringLiteral("AblageSucheSpezial"));
    QVERIFY(item->isChecked());
    p->SObj1()->setCurrentIndex(5);
    p->SObj4()->setCurrentIndex(1);
    QVERIFY(p->BtnOk_Action());
    QCOMPARE(l->model()->rowCount(), 2);

    // Escape closes the panel. The deferred deletion runs before panel() is checked.
    QTest::keyClick(p, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel());
    // With the panel gone, the list shows all three rows again, the count label loses its padding
    // and the description is emptied.
    QCOMPARE(l->model()->rowCount(), 3);
    // Sorted by the record number.
    QCOMPARE(cellText(l->model(), 0, 1), QStringLiteral("10"));
    QCOMPARE(cellText(l->model(), 2, 1), QStringLiteral("30"));
    QCOMPARE(l->AnzahlRecs()->text(), QStringLiteral("Records: 3"));
    QCOMPARE(l->Beschrtxt()->text(), QString());
    QVERIFY(l->SuchFeld()->isEnabled() && l->BtnSuchen()->isEnabled() && l->FeldPopup()->isEnabled());
    QVERIFY(!l->BtnSucheSpezial()->isChecked());
    QVERIFY(!item->isChecked());
}

void TestSucheSpezial::toggleDocksAndFollowsMoves()
{
    // The list is opened on its own, without the panel, so the toggle button is what opens the
    // panel.
    auto* l = qobject_cast<SucheHoroskop*>(m_context->windows().open(WindowSlot::SucheHoroskop));
    QVERIFY(l);
    QCoreApplication::processEvents();
    QVERIFY(l->BtnSucheSpezial()->isEnabled());
    QTest::mouseClick(l->BtnSucheSpezial(), Qt::LeftButton);
    SucheSpezial* p = panel();
    QVERIFY(p);
    QVERIFY(l->BtnSucheSpezial()->isChecked());
    const auto docked = [&] {
        const QRect g = l->geometry();
        return p->pos() == QPoint(g.left(), g.top() + g.height() + 1);
    };
    // Docked means one pixel below the list's bottom edge, at its left edge.
    QVERIFY(docked());

    // Twenty moves in one turn: docked at the last place once.
    for (int i = 1; i <= 20; ++i)
        l->move(100 + i, 50 + i);
    // The moves are queued and handled together, so the panel docks once, at the last place.
    QCoreApplication::processEvents();
    QVERIFY(docked());

    // Released: the panel closes and the list shows every horoscope.
    QTest::mouseClick(l->BtnSucheSpezial(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel());
    QVERIFY(!l->BtnSucheSpezial()->isChecked());
    QCOMPARE(l->model()->rowCount(), 3);

    // Moves while it is closed relist once for the whole drag.
    l->SuchFeld()->setText(QStringLiteral("Dr"));
    // A name search for "Dr" narrows the list to one row before the drag.
    l->BtnSuchen_Action();
    QCOMPARE(l->model()->rowCount(), 1);
    // The spy counts model resets. Twenty moves must give a single relist, with all three rows
    // back and the search text kept.
    QSignalSpy resets(l->model(), &QAbstractItemModel::modelReset);
    for (int i = 1; i <= 20; ++i)
        l->move(200 + i, 80 + i);
    QCoreApplication::processEvents();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(l->model()->rowCount(), 3);
    QCOMPARE(l->SuchFeld()->text(), QStringLiteral("Dr"));
}

void TestSucheSpezial::menuOpensListFirst()
{
    // cleanup closed every window, so the menu command has to open the list as well as the panel.
    QVERIFY(!list());
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    SucheHoroskop* l = list();
    QVERIFY(l);
    QVERIFY(l->BtnSucheSpezial()->isChecked());
    // Docked under the list at once, and again when the list moves.
    const QRect g = l->geometry();
    QCOMPARE(p->pos(), QPoint(g.left(), g.top() + g.height() + 1));
    l->move(g.left() + 10, g.top() + 10);
    // The panel follows the list's move once the queued events have run.
    QCoreApplication::processEvents();
    QCOMPARE(p->pos(), QPoint(l->geometry().left(), l->geometry().top() + l->geometry().height() + 1));
    // The list's close takes the panel with it.
    l->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!panel());
}

void TestSucheSpezial::hitsFollowTheStoredCharts()
{
    SucheSpezial* p = openPanel();
    QVERIFY(p);
    p->SObj1()->setCurrentIndex(5); // Ma
    p->SObj4()->setCurrentIndex(1); // Hs1
    MessageSink::Recorder rec;
    QVERIFY(p->BtnOk_Action());
    SucheHoroskop* l = list();
    QCOMPARE(cellText(l->model(), 0, 3), QStringLiteral("Drei"));
    // "Drei" takes another ID (the table editor's work), and the editor says so.
    QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET ID = 4 WHERE ID = 3")));
    // The signal stands for the editor's notice. processEvents lets the list search again with the
    // same criteria.
    emit chartEvents().storedChartsChanged();
    QCoreApplication::processEvents();
    const QStringList hits {cellText(l->model(), 0, 0) + QLatin1Char('|') + cellText(l->model(), 0, 3),
        cellText(l->model(), 1, 0) + QLatin1Char('|') + cellText(l->model(), 1, 3)};
    // The hits are read first, and the ID is then set back so the rows stay as seeded for later
    // tests.
    QVERIFY(db().exec(QStringLiteral("UPDATE Horoskope SET ID = 3 WHERE ID = 4")));
    // The same search again: the hits under their IDs now, the criteria kept.
    QCOMPARE(hits, (QStringList {"4|Drei", "9|Neun"}));
    QCOMPARE(l->model()->rowCount(), 2);
    QCOMPARE(l->Beschrtxt()->text(), QStringLiteral(" Pl1 = Ma  in Hs1"));
    QCOMPARE(rec.shown, QStringList());
}

QTEST_MAIN(TestSucheSpezial)
#include "tst_suchespezial.moc"
