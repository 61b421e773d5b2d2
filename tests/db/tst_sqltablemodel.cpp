// The list model over a query, without any window: model contract, the sort
// rules of the lists, writing edited cells and keeping the stored value when a
// write fails.
#include "DbTestSupport.h"
#include "FaultVfs.h"
#include "OtherProgram.h"

#include "core/LongWork.h"
#include "core/MessageSink.h"
#include "db/Datenbank.h"
#include "db/DbIntegrity.h"
#include "db/DbSchema.h"
#include "db/OwnLocks.h"
#include "db/SqlTableModel.h"
#include "support/CellText.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>

using Kind = SqlTableModel::SortKind;
Q_DECLARE_METATYPE(SqlTableModel::SortKind)

namespace {

// A connection that never waits for a lock, to the file of `db`.
SqlConnection neverWaiting(const SqlConnection& db)
{
    SqlConnection probe;
    if (probe.openReadOnly(db.source().path, db.source().key))
        sqlite3_busy_handler(probe.handle(), nullptr, nullptr);
    return probe;
}

// Whether such a connection can read the file now: not while a write waits
// for it (the write's pending lock keeps new readers out).
bool readsNow(SqlConnection& probe)
{
    SqlStatement st = probe.prepare(QStringLiteral("SELECT count(*) FROM Orte"));
    return st.next();
}

// vk_hold(ID) in a list's query, on every connection opened while it lives:
// true for every row. On another thread than its own, once armed, it acts at
// the rows with IDs 1 to 3, while the reading holds the file: at 1 it starts
// a write, at 2 it goes on once that write waits for the file, at 3 only once
// the write has returned (a reading that did not let go of the file at row 2
// holds the write until it gives up).
struct HeldReading {
    HeldReading()
    {
        active() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&HeldReading::define));
    }
    ~HeldReading()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&HeldReading::define));
        active() = nullptr;
    }
    HeldReading(const HeldReading&) = delete;
    HeldReading& operator=(const HeldReading&) = delete;

    static int define(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        return sqlite3_create_function(db, "vk_hold", 1, SQLITE_UTF8, nullptr, &HeldReading::row, nullptr, nullptr);
    }

    std::thread::id own = std::this_thread::get_id();
    std::atomic<bool> armed {false};
    std::atomic<bool> written {false};
    std::function<void()> startWrite;
    SqlConnection* probe = nullptr;

    // What it does at rows 1 and 2, for a reading held elsewhere.
    void startWriteOnce()
    {
        if (!started.exchange(true))
            startWrite();
    }
    void goOnOnceTheWriteWaits()
    {
        while (!written && readsNow(*probe))
            std::this_thread::yield();
    }
    bool writeStarted() const { return started; }

private:
    static HeldReading*& active()
    {
        static HeldReading* held = nullptr;
        return held;
    }
    static void row(sqlite3_context* context, int, sqlite3_value** args)
    {
        sqlite3_result_int(context, 1);
        HeldReading* held = active();
        if (!held || !held->armed || std::this_thread::get_id() == held->own)
            return;
        switch (sqlite3_value_int64(args[0])) {
        case 1:
            held->startWriteOnce();
            break;
        case 2:
            held->goOnOnceTheWriteWaits();
            break;
        case 3:
            while (!held->written)
                std::this_thread::yield();
            break;
        default:
            break;
        }
    }
    std::atomic<bool> started {false};
};

}

class TestSqlTableModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void modelContract();
    void selectBindsParametersAndFailsEmpty();
    void headingsAndKindsFromSchema();
    void sortRules_data();
    void sortRules();
    void sortKeepsEqualRowsAndFollowsIndexes();
    void comparatorHookDecides_data();
    void comparatorHookDecides();
    void readsAsideWhileTheLoopTurns_data();
    void readsAsideWhileTheLoopTurns();
    void cutShortKeepsRowsAndOrder_data();
    void cutShortKeepsRowsAndOrder();
    void refreshReadsWithoutWaiting_data();
    void refreshReadsWithoutWaiting();
    void handOverKeepsIndexesById();
    void renumberedRowsSortByTheirKeys_data();
    void renumberedRowsSortByTheirKeys();
    void cellWrittenWhileReadingIsSortedByItsValue();
    void readingLetsWritesInBetweenBlocks_data();
    void readingLetsWritesInBetweenBlocks();
    void writeWaitsOnlyForOwnReadings_data();
    void writeWaitsOnlyForOwnReadings();
    void readingStepsBackForAWrite_data();
    void readingStepsBackForAWrite();
    void anotherProgramsLockIsToldAtOnce_data();
    void anotherProgramsLockIsToldAtOnce();
    void readingWaitsForTheProgramsWrite_data();
    void readingWaitsForTheProgramsWrite();
    void sortNotReadWholeKeepsItsOrder_data();
    void sortNotReadWholeKeepsItsOrder();
    void rankingAsksTheStop_data();
    void rankingAsksTheStop();
    void editedCellIsWritten();
    void codeColumnWrittenWithGlyphs();
    void failedWriteKeepsStoredValue();

private:
    void fillOrte(SqlTableModel& model);
    static QStringList names(const SqlTableModel& model);

    QTemporaryDir m_dir;
    int m_n = 0;
};

void TestSqlTableModel::init()
{
    MessageSink::Recorder quiet;
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("m%1.sdb").arg(++m_n)));
    QVERIFY(Datenbank::DuvirOV().isOpen());
}

void TestSqlTableModel::cleanup()
{
    Datenbank::DuvirOV().close();
}

void TestSqlTableModel::fillOrte(SqlTableModel& model)
{
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Orte (ID, OrtName, geoID) VALUES (1, 'Passau', 10), (2, 'Bad Tölz', 9),"
                       " (3, 'Öhringen', 100), (4, 'Offenburg', 100)")));
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
}

QStringList TestSqlTableModel::names(const SqlTableModel& model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << cellText(model, r, 1);
    return out;
}

void TestSqlTableModel::modelContract()
{
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    model.sort(1);
    model.sort(11, Qt::DescendingOrder);
    model.setCellEditable(0, 1, true);
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Pfarrkirchen")));
    QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("99")));
    QVERIFY(!model.select(QStringLiteral("SELECT * FROM Gibtsnicht")));
    model.setTable(QStringLiteral("GS"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM GS")));
}

void TestSqlTableModel::selectBindsParametersAndFailsEmpty()
{
    SqlTableModel model;
    fillOrte(model);
    QCOMPARE(model.rowCount(), 4);
    // A value with quotes reaches the query unchanged as a bound parameter.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (5, 'L''Aquila')")));
    QVERIFY(
        model.select(QStringLiteral("SELECT * FROM Orte WHERE OrtName LIKE ? AND ID > ?"), {QStringLiteral("L'%"), 1}));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("L'Aquila"));
    QCOMPARE(model.data(model.index(0, 3), SqlTableModel::IdRole).toLongLong(), 5);

    MessageSink::Recorder rec;
    QVERIFY(!model.select(QStringLiteral("SELECT * FROM Gibtsnicht")));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 12);
    QVERIFY(rec.shown.isEmpty());
}

void TestSqlTableModel::headingsAndKindsFromSchema()
{
    SqlTableModel model;
    model.setTable(QStringLiteral("horoskope"));
    QCOMPARE(model.headings(), DbSchema::horoskopeColumns());
    QCOMPARE(model.columnCount(), int(DbSchema::horoskopeColumns().size()));
    QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("GebDatum"));
    QCOMPARE(model.sortKind(0), Kind::Number); // ID
    QCOMPARE(model.sortKind(1), Kind::Number); // HRecNr
    QCOMPARE(model.sortKind(3), Kind::Text); // NachName
    QCOMPARE(model.sortKind(4), Kind::Date); // GebDatum
    QCOMPARE(model.sortKind(13), Kind::Number); // Hs1

    model.setTable(QStringLiteral("Gibtsnicht"));
    QVERIFY(model.headings().isEmpty());
}

void TestSqlTableModel::sortRules_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");

    QTest::newRow("number: 9 before 10") << Kind::Number << "10"
                                         << "9" << 1;
    QTest::newRow("number: negative first") << Kind::Number << "-3"
                                            << "2" << -1;
    QTest::newRow("number: decimal comma") << Kind::Number << "2,5"
                                           << "2.4" << 1;
    QTest::newRow("number: no number reads 0") << Kind::Number << "abc"
                                               << "0" << 0;
    QTest::newRow("number: empty before 1") << Kind::Number << ""
                                            << "1" << -1;

    QTest::newRow("date: by year first") << Kind::Date << "24.12.1950"
                                         << "01.01.1951" << -1;
    QTest::newRow("date: month before day") << Kind::Date << "31.01.1950"
                                            << "01.02.1950" << -1;
    QTest::newRow("date: BC year before AD") << Kind::Date << "15.03.-0044"
                                             << "01.01.0001" << -1;
    // Within a negative year, March still follows January.
    QTest::newRow("date: months in a BC year") << Kind::Date << "15.03.-0044"
                                               << "01.01.-0044" << 1;
    QTest::newRow("date: jul ignored, equal") << Kind::Date << "04.10.1582 jul"
                                              << "04.10.1582" << 0;
    QTest::newRow("date: jul ignored, later day") << Kind::Date << "05.10.1582 jul"
                                                  << "04.10.1582" << 1;
    QTest::newRow("date: leading zeros missing") << Kind::Date << "1.2.1990"
                                                 << "01.01.1990" << 1;
    QTest::newRow("date: no date sorts first") << Kind::Date << ""
                                               << "01.01.-3000" << -1;
    QTest::newRow("date: five-digit year") << Kind::Date << "01.01.10000"
                                           << "31.12.9999" << 1;

    // German collation: umlauts beside their base letters, not after z.
    QTest::newRow("name: Ö beside O") << Kind::Text << "Öhringen"
                                      << "Offenburg" << 1;
    QTest::newRow("name: Ä before Z") << Kind::Text << "Ärzte"
                                      << "Zander" << -1;
    QTest::newRow("name: Ä beside A") << Kind::Text << "Äbersold"
                                      << "Abt" << -1;
    QTest::newRow("name: letters before case") << Kind::Text << "Meier"
                                               << "mayer" << 1;
    QTest::newRow("name: case only breaks ties") << Kind::Text << "meier"
                                                 << "Meier" << -1;
    QTest::newRow("name: equal") << Kind::Text << "Bad Tölz"
                                 << "Bad Tölz" << 0;
}

void TestSqlTableModel::sortRules()
{
    QFETCH(Kind, kind);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const auto signOf = [](int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); };
    int forward = 0;
    int backward = 0;
    switch (kind) {
    case Kind::Number:
        forward = SqlTableModel::compareNumbers(a, b);
        backward = SqlTableModel::compareNumbers(b, a);
        break;
    case Kind::Date:
        forward = SqlTableModel::compareDates(a, b);
        backward = SqlTableModel::compareDates(b, a);
        break;
    case Kind::Text:
        forward = SqlTableModel::compareNames(a, b);
        backward = SqlTableModel::compareNames(b, a);
        break;
    }
    QCOMPARE(signOf(forward), sign);
    QCOMPARE(signOf(backward), -sign);

    // The model sorts a column of that kind by the same rule.
    SqlTableModel model;
    QVERIFY(model.select(QStringLiteral("SELECT ?, ? UNION ALL SELECT ?, ?"), {1, b, 2, a}));
    model.setSortKind(1, kind);
    model.sort(1);
    QCOMPARE(cellText(model, 0, 1), sign > 0 ? b : (sign < 0 ? a : b));
}

void TestSqlTableModel::sortKeepsEqualRowsAndFollowsIndexes()
{
    SqlTableModel model;
    fillOrte(model);
    const QPersistentModelIndex passau = model.index(0, 1);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);

    // geoID: 9, 10, 100, 100 as numbers; the two 100s keep their order.
    model.sort(11);
    QCOMPARE(layout.size(), 1);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << cellText(model, r, 1);
    QCOMPARE(names, (QStringList {"Bad Tölz", "Passau", "Öhringen", "Offenburg"}));
    QCOMPARE(passau.row(), 1);
    QCOMPARE(passau.data().toString(), QStringLiteral("Passau"));
    QCOMPARE(model.sortColumn(), 11);

    model.sort(11, Qt::DescendingOrder);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Öhringen"));
    QCOMPARE(cellText(model, 1, 1), QStringLiteral("Offenburg"));
    QCOMPARE(cellText(model, 3, 1), QStringLiteral("Bad Tölz"));

    model.sort(1);
    QCOMPARE(cellText(model, 2, 1), QStringLiteral("Öhringen"));
    QCOMPARE(cellText(model, 3, 1), QStringLiteral("Passau"));
}

void TestSqlTableModel::comparatorHookDecides_data()
{
    QTest::addColumn<bool>("aside");
    QTest::newRow("here") << false;
    QTest::newRow("aside") << true;
}

void TestSqlTableModel::comparatorHookDecides()
{
    QFETCH(bool, aside);
    SqlTableModel model;
    fillOrte(model);
    model.setReadsAside(aside);
    QList<int> columns;
    // Shortest name first.
    model.setComparator([&columns](const QString& a, const QString& b, int column) {
        columns << column;
        return int(a.size()) - int(b.size());
    });
    model.sort(1);
    QVERIFY(!columns.isEmpty());
    QVERIFY(std::all_of(columns.begin(), columns.end(), [](int c) { return c == 1; }));
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Passau"));
    QCOMPARE(cellText(model, 3, 1), QStringLiteral("Offenburg"));
}

void TestSqlTableModel::readsAsideWhileTheLoopTurns_data()
{
    QTest::addColumn<bool>("sort");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("select") << false << QStringList {"Öhringen", "Offenburg"};
    QTest::newRow("sort") << true << QStringList {"Passau", "Öhringen", "Offenburg", "Bad Tölz"};
}

void TestSqlTableModel::readsAsideWhileTheLoopTurns()
{
    QFETCH(bool, sort);
    QFETCH(QStringList, after);
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    const QStringList before = names(model);
    model.setReadsAside(true);
    // Posted before the call: it runs while the call waits for its work, the
    // model still as it was.
    bool turned = false;
    bool reading = false;
    QStringList meanwhile;
    QTimer::singleShot(0, &model, [&] {
        turned = true;
        reading = model.reading();
        meanwhile = names(model);
    });
    if (sort)
        model.sort(1, Qt::DescendingOrder);
    else
        QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte WHERE geoID = ?"), {100}));
    QVERIFY(turned);
    QVERIFY(reading);
    QCOMPARE(meanwhile, before);
    QVERIFY(!model.reading());
    QVERIFY(!model.cancelled());
    QCOMPARE(names(model), after);
    QVERIFY(model.readsOnDemand());
}

void TestSqlTableModel::cutShortKeepsRowsAndOrder_data()
{
    QTest::addColumn<bool>("sort");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("select stopped") << false << false;
    QTest::newRow("sort stopped") << true << false;
    QTest::newRow("rows replaced during the select") << false << true;
    QTest::newRow("rows replaced during the sort") << true << true;
}

void TestSqlTableModel::cutShortKeepsRowsAndOrder()
{
    QFETCH(bool, sort);
    QFETCH(bool, replaced);
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    model.sort(11);
    const QStringList before = names(model);
    const QList<QStringList> newer {{QStringLiteral("9"), QStringLiteral("Wasserburg")}};
    model.setReadsAside(true);
    // "Abbruch" (or the window closing), or rows put in by a newer listing
    // while the work runs.
    QTimer::singleShot(0, &model, [&] {
        if (replaced)
            model.setRows(newer);
        else
            model.stopReading();
    });
    if (sort)
        model.sort(1, Qt::DescendingOrder);
    else
        QVERIFY(!model.select(QStringLiteral("SELECT * FROM Orte WHERE geoID = ?"), {100}));
    QVERIFY(model.cancelled());
    QVERIFY(!model.reading());
    if (replaced) {
        QCOMPARE(names(model), QStringList {"Wasserburg"});
    } else {
        QCOMPARE(names(model), before);
        QCOMPARE(model.sortColumn(), 11);
    }
    // The next call works on what the model holds.
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    QVERIFY(!model.cancelled());
    model.sort(1);
    QVERIFY(!model.cancelled());
    QCOMPARE(names(model), (QStringList {"Bad Tölz", "Offenburg", "Öhringen", "Passau"}));
}

void TestSqlTableModel::refreshReadsWithoutWaiting_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<int>("readings");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("nothing") << "" << 1 << QStringList {"Zell", "Passau", "Öhringen", "Offenburg", "Bad Tölz"};
    // Asked again while it reads: one more reading, for all the asks.
    QTest::newRow("asked again twice") << "again" << 2
                                       << QStringList {"Zell", "Passau", "Öhringen", "Offenburg", "Bad Tölz", "Aach"};
    // New rows listed meanwhile, as late as can be (its rows read and on their
    // way to the model): the refresh ends unused.
    QTest::newRow("a select") << "select" << 1 << QStringList {"Öhringen", "Offenburg"};
}

void TestSqlTableModel::refreshReadsWithoutWaiting()
{
    QFETCH(QString, meanwhile);
    QFETCH(int, readings);
    QFETCH(QStringList, after);
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    model.sort(1, Qt::DescendingOrder);
    const QStringList before = names(model);
    model.setReadsAside(true);
    std::atomic<bool> hold {true};
    model.setReadPause([&hold] {
        while (hold.load())
            std::this_thread::yield();
    });
    QSignalSpy handOvers(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (5, 'Zell')")));

    // Returns at once, its reading held: the rows stay as they were.
    QVERIFY(model.refresh());
    QVERIFY(model.refreshing());
    QVERIFY(!model.reading());
    QCoreApplication::processEvents();
    QCOMPARE(names(model), before);
    if (meanwhile == QLatin1String("again")) {
        QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (6, 'Aach')")));
        QVERIFY(model.refresh());
        QVERIFY(model.refresh());
    }
    // The select runs when the reading's rows reach the model, just before
    // they would be taken there.
    struct BeforeTheRowsAreTaken : QObject {
        std::function<void()> then;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MetaCall && then)
                std::exchange(then, {})();
            return false;
        }
    } beforeTaken;
    bool listed = false;
    if (meanwhile == QLatin1String("select")) {
        beforeTaken.then = [&] { listed = model.select(QStringLiteral("SELECT * FROM Orte WHERE geoID = ?"), {100}); };
        model.installEventFilter(&beforeTaken);
    }
    hold = false;
    // Once true, the rows it dropped have been offered to the model.
    if (meanwhile == QLatin1String("select"))
        QTRY_VERIFY(listed);
    QTRY_VERIFY(!model.refreshing());
    QCOMPARE(names(model), after);
    // The select's rows come in a reset, a refresh's in a change of the layout.
    QCOMPARE(handOvers.size(), meanwhile == QLatin1String("select") ? 0 : readings);
    if (meanwhile == QLatin1String("select")) {
        QCOMPARE(refreshed.size(), 0);
    } else {
        QVERIFY(!refreshed.isEmpty());
        QCOMPARE(refreshed.last().at(0).toBool(), true);
        QCOMPARE(model.sortColumn(), 1);
        QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
    }
}

void TestSqlTableModel::handOverKeepsIndexesById()
{
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    model.sort(1);
    QCOMPARE(names(model), (QStringList {"Bad Tölz", "Offenburg", "Öhringen", "Passau"}));
    const auto rowOf = [&model](qint64 id) {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.id(r) == id)
                return r;
        }
        return -1;
    };
    const auto chosenIds = [&](const QItemSelectionModel& s) {
        QList<qint64> ids;
        for (const QModelIndex& i : s.selectedRows())
            ids << model.id(i.row());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Passau chosen with its name's cell current and another of its cells
    // open to edits; Bad Tölz held by a view.
    QItemSelectionModel chosen(&model);
    chosen.setCurrentIndex(model.index(rowOf(1), 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    model.setCellEditable(rowOf(1), 11, true);
    const QPersistentModelIndex tolz = model.index(rowOf(2), 1);

    model.setReadsAside(true);
    // The reading waits before its block until released, at the latest when
    // the test ends (the bounds only keep a failing run from hanging).
    constexpr int kAside = 120000;
    HeldReadings held(model);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
    QVERIFY(model.refresh());
    QTRY_VERIFY_WITH_TIMEOUT(held.pauses() > 0, kAside);
    // While it reads: Aach stored (sorting first), Bad Tölz deleted, and
    // Öhringen chosen as well.
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (5, 'Aach'); DELETE FROM Orte WHERE ID = 2")));
    chosen.select(model.index(rowOf(3), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    held.release();
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 1, kAside);
    QCOMPARE(refreshed.first().at(0).toBool(), true);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(names(model), (QStringList {"Aach", "Offenburg", "Öhringen", "Passau"}));

    // The chosen rows, the current cell and the editable cell are where
    // their IDs are now; Bad Tölz's index has let go.
    QCOMPARE(chosenIds(chosen), (QList<qint64> {1, 3}));
    QCOMPARE(chosen.currentIndex(), model.index(rowOf(1), 1));
    QVERIFY(model.isCellEditable(rowOf(1), 11));
    QVERIFY(!model.isCellEditable(rowOf(5), 11));
    QVERIFY(!tolz.isValid());
}

void TestSqlTableModel::renumberedRowsSortByTheirKeys_data()
{
    QTest::addColumn<bool>("byReference");
    QTest::newRow("listed by reference") << true;
    QTest::newRow("held as texts") << false;
}

void TestSqlTableModel::renumberedRowsSortByTheirKeys()
{
    // Sorted by name, Bad Tölz deleted and the rest renumbered, as the table
    // editor's delete does: the next sort by name orders the rows left by
    // their names.
    QFETCH(bool, byReference);
    SqlTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillOrte(model);
    if (!byReference) {
        QList<QStringList> cells;
        for (int r = 0; r < model.rowCount(); ++r)
            cells << QStringList {cellText(model, r, 0), cellText(model, r, 1)};
        model.setRows(cells);
    }
    QCOMPARE(model.readsOnDemand(), byReference);
    model.sort(1);
    QCOMPARE(names(model), (QStringList {"Bad Tölz", "Offenburg", "Öhringen", "Passau"}));
    SqlConnection& db = Datenbank::DuvirOV();
    QVERIFY(db.exec(QStringLiteral("DELETE FROM Orte WHERE ID = 2")));
    Datenbank::Renumbering renumbered;
    QVERIFY(Datenbank::DBVacuum(db, QStringLiteral("Orte"), &renumbered));
    model.renumberRows([&renumbered](qint64 id) { return renumbered.newId(id); });
    const auto ids = [&model] {
        QList<qint64> out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.id(r);
        return out;
    };
    QCOMPARE(names(model), (QStringList {"Offenburg", "Öhringen", "Passau"}));
    QCOMPARE(ids(), (QList<qint64> {3, 2, 1}));

    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(names(model), (QStringList {"Passau", "Öhringen", "Offenburg"}));
    QCOMPARE(ids(), (QList<qint64> {1, 2, 3}));
    QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
    model.sort(1);
    QCOMPARE(names(model), (QStringList {"Offenburg", "Öhringen", "Passau"}));
}

void TestSqlTableModel::cellWrittenWhileReadingIsSortedByItsValue()
{
    SqlConnection& db = Datenbank::DuvirOV();
    // Two blocks: the first row's key is read in the first.
    const int n = SqlTableModel::kReadBlockRows + 10;
    SqlStatement fill
        = db.prepare(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                    "INSERT INTO Orte (ID, OrtName, geoID) SELECT i, printf('Ort %06d', i), i FROM k"));
    QVERIFY(fill.bind(1, n) && fill.exec());
    // Before the model: its reading is joined before they go.
    int pauses = 0;
    bool written = false;
    SqlTableModel model;
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte"), {}, 1));
    model.sort(1);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Ort 000001"));
    model.setReadsAside(true);
    // Before the refresh's second block, the first row is renamed in the
    // list ("Zeller" sorts last), the reading waiting meanwhile.
    model.setReadPause([&] {
        if (++pauses != 2)
            return;
        QMetaObject::invokeMethod(
            &model, [&] { written = model.writeCell(0, 1, QStringLiteral("Zeller")); }, Qt::BlockingQueuedConnection);
    });
    QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
    QVERIFY(model.refresh());
    // The bound only keeps a failing run from hanging.
    QTRY_COMPARE_WITH_TIMEOUT(refreshed.size(), 1, 120000);
    QVERIFY(written);
    QCOMPARE(refreshed.first().at(0).toBool(), true);
    // The rows were read once more after the write.
    QCOMPARE(pauses, 4);
    QCOMPARE(model.rowCount(), n);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Ort 000002"));
    QCOMPARE(cellText(model, n - 1, 1), QStringLiteral("Zeller"));
    QCOMPARE(model.id(n - 1), 1);
}

void TestSqlTableModel::readingLetsWritesInBetweenBlocks_data()
{
    QTest::addColumn<bool>("sort");
    QTest::newRow("select") << false;
    QTest::newRow("sort by a column not read yet") << true;
}

void TestSqlTableModel::readingLetsWritesInBetweenBlocks()
{
    QFETCH(bool, sort);
    SqlConnection& db = Datenbank::DuvirOV();
    // Three blocks: two full ones and a few rows.
    const int n = 2 * SqlTableModel::kReadBlockRows + 10;
    SqlStatement fill
        = db.prepare(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                    "INSERT INTO Orte (ID, OrtName, geoID) SELECT i, printf('Ort %06d', i), i FROM k"));
    QVERIFY(fill.bind(1, n) && fill.exec());
    SqlTableModel model;
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    QCOMPARE(model.rowCount(), n);
    model.setReadsAside(true);

    // Before the second and third block the window's thread writes a row and
    // looks at the list, the reading waiting meanwhile.
    int pauses = 0;
    int written = 0;
    QList<int> rowsMeanwhile;
    model.setReadPause([&] {
        if (++pauses == 1)
            return;
        QMetaObject::invokeMethod(
            &model,
            [&] {
                rowsMeanwhile << model.rowCount();
                SqlStatement st
                    = db.prepare(QStringLiteral("INSERT INTO Orte (ID, OrtName, geoID) VALUES (?, 'Neu', 1)"));
                if (st.bind(1, 100000 + pauses) && st.exec())
                    ++written;
            },
            Qt::BlockingQueuedConnection);
    });
    if (sort) {
        model.sort(1, Qt::DescendingOrder);
        QVERIFY(!model.cancelled());
        QCOMPARE(model.rowCount(), n);
        QCOMPARE(cellText(model, 0, 1), QStringLiteral("Ort %1").arg(n, 6, 10, QLatin1Char('0')));
    } else {
        QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
        // Rows written meanwhile behind the blocks read are listed.
        QCOMPARE(model.rowCount(), n + 2);
        QCOMPARE(model.id(n + 1), 100003);
    }
    QCOMPARE(pauses, 3);
    QCOMPARE(written, 2);
    // The rows before the reading stayed listed while it ran.
    QCOMPARE(rowsMeanwhile, (QList<int> {n, n}));
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), qint64(n + 2));
}

void TestSqlTableModel::writeWaitsOnlyForOwnReadings_data()
{
    QTest::addColumn<bool>("own");
    // A reading of this program aside (a list read): the write waits for it
    // to let go of the file.
    QTest::newRow("the program's own reading") << true;
    // Anything else holding the file (another program): refused at once.
    QTest::newRow("another reader") << false;
}

void TestSqlTableModel::writeWaitsOnlyForOwnReadings()
{
    QFETCH(bool, own);
    SqlConnection& db = Datenbank::DuvirOV();
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (1, 'Passau')")));
    const SqlConnection::Source source = db.source();
    SqlConnection probe = neverWaiting(db);
    std::atomic<bool> holding {false};
    std::atomic<bool> returned {false};
    const std::atomic<bool> stop {false};
    std::thread reader([&] {
        // A statement under way holds the file (a shared lock) until it ends.
        std::optional<SqlConnection::OwnReading> mark;
        SqlConnection c;
        SqlStatement held;
        OtherProgram other;
        if (own) {
            mark.emplace(stop);
            if (c.openReadOnly(source.path, source.key)) {
                held = c.prepare(QStringLiteral("SELECT * FROM Orte"));
                held.next();
            }
        } else if (other.open(source.path, source.key)) {
            other.read();
        }
        holding = true;
        // The program's reading lets go once the write waits for the file;
        // the other reader only after the write has returned.
        while (!returned && !(own && !readsNow(probe)))
            std::this_thread::yield();
    });
    while (!holding)
        std::this_thread::yield();
    const bool ok = db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (2, 'Tölz')"));
    const int code = db.errorCode() & 0xff;
    returned = true;
    reader.join();
    QCOMPARE(ok, own);
    if (!own)
        QCOMPARE(code, SQLITE_BUSY);
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), own ? 2 : 1);
}

void TestSqlTableModel::readingStepsBackForAWrite_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("listed");
    // The row written while the reading stood back lies behind the rows
    // read: it is listed.
    QTest::newRow("select") << "select" << 11;
    QTest::newRow("sort by a column not read yet") << "sort" << 10;
    QTest::newRow("refresh") << "refresh" << 11;
    // Held at the first lock of its opening, on a file whose key takes
    // seconds to derive from the passphrase: the write, started there, is
    // written before the rows are read.
    QTest::newRow("refresh, met while it opens") << "opening" << 11;
}

void TestSqlTableModel::readingStepsBackForAWrite()
{
    QFETCH(QString, reading);
    QFETCH(int, listed);
    const bool opening = reading == QLatin1String("opening");
    std::optional<SlowKeyDerivation> slow;
    if (opening) {
        slow.emplace();
        MessageSink::Recorder quiet;
        Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("langsam%1.sdb").arg(m_n)));
        QVERIFY(Datenbank::DuvirOV().isOpen());
    }
    SqlConnection& db = Datenbank::DuvirOV();
    QVERIFY(db.exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 10) "
                                   "INSERT INTO Orte (ID, OrtName) SELECT i, printf('Ort %02d', i) FROM k")));
    HeldReading held;
    SqlConnection probe = neverWaiting(db);
    held.probe = &probe;
    QCOMPARE(HeldReading::define(db.handle(), nullptr, nullptr), SQLITE_OK);
    const QString query = QStringLiteral("SELECT * FROM Orte WHERE vk_hold(ID)");
    // The reading's opening held at its first lock (the other locks of the
    // reading's thread, the probe's among them, go on).
    std::optional<FaultVfs> layer;
    if (opening) {
        FaultVfs::Faults faults;
        faults.lockTaken = [&held](int) {
            if (!OwnLocks::onReadingThread() || held.writeStarted())
                return;
            held.startWriteOnce();
            held.goOnOnceTheWriteWaits();
        };
        layer.emplace(faults);
    }
    SqlTableModel model;
    // Ended early, the reading goes on.
    const auto release = qScopeGuard([&held] { held.written = true; });
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(query));
    model.setReadsAside(true);
    // Row 1 read aside: the window's thread saves a row.
    bool ok = false;
    held.startWrite = [&] {
        QMetaObject::invokeMethod(
            &model,
            [&] {
                ok = db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (100, 'Neu')"));
                held.written = true;
            },
            Qt::QueuedConnection);
    };
    held.armed = !opening;
    if (reading == QLatin1String("select")) {
        QVERIFY(model.select(query));
    } else if (reading == QLatin1String("sort")) {
        model.sort(1, Qt::DescendingOrder);
        QVERIFY(!model.cancelled());
        QCOMPARE(cellText(model, 0, 1), QStringLiteral("Ort 10"));
    } else {
        QVERIFY(model.refresh());
        QTRY_VERIFY(!model.refreshing());
    }
    QVERIFY(held.written);
    QVERIFY(ok);
    QCOMPARE(model.rowCount(), listed);
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), qint64(11));
}

void TestSqlTableModel::anotherProgramsLockIsToldAtOnce_data()
{
    QTest::addColumn<bool>("save");
    // The other program reads; the list reads again aside, held before its
    // block, and the window's thread saves.
    QTest::newRow("a save while the list is read") << true;
    // The other program writes; the list reads again aside.
    QTest::newRow("the list's reading") << false;
}

void TestSqlTableModel::anotherProgramsLockIsToldAtOnce()
{
    QFETCH(bool, save);
    SqlConnection& db = Datenbank::DuvirOV();
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (1, 'Passau'), (2, 'Tölz')")));
    const SqlConnection::Source source = db.source();
    std::atomic<bool> paused {false};
    std::atomic<bool> goOn {!save};
    SqlTableModel model;
    // Ended early, the reading goes on.
    const auto release = qScopeGuard([&goOn] { goOn = true; });
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    model.setReadsAside(true);
    model.setReadPause([&] {
        paused = true;
        while (!goOn)
            std::this_thread::yield();
    });
    OtherProgram other(source);
    QVERIFY(save ? other.read() : other.write());
    // The other program lets go as soon as its lock has kept the program
    // out once: only a connection that waited and tried again would get the
    // file.
    std::atomic<int> refused {0};
    FaultVfs::Faults faults;
    faults.lockRefused = [&](int) {
        if (refused++ == 0)
            other.letGo();
    };
    FaultVfs layer(faults);
    MessageSink::Recorder rec;
    QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
    QVERIFY(model.refresh());
    if (save) {
        QTRY_VERIFY(paused);
        SqlConnection writer;
        QVERIFY(writer.open(source.path, source.key));
        QVERIFY(!writer.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (3, 'Zell')")));
        QCOMPARE(writer.errorCode() & 0xff, SQLITE_BUSY);
        goOn = true;
    }
    QTRY_VERIFY(!model.refreshing());
    QCOMPARE(refreshed.size(), 1);
    // The list reads on after the save was refused. Its own reading is
    // refused at once and told, and reads again once the other program has
    // let go.
    QVERIFY(refreshed.first().at(0).toBool());
    QCOMPARE(rec.shown,
        save ? QStringList()
             : QStringList {QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ")
                                   .arg(QDir::toNativeSeparators(source.path))
                 + Datenbank::heldByOtherProgramText()});
    QCOMPARE(refused.load(), 1);
    QCOMPARE(DbSchema::rowCount(db, QStringLiteral("Orte")), qint64(2));
}

void TestSqlTableModel::readingWaitsForTheProgramsWrite_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<bool>("own"); // the program's own write holds the file, else another program's
    QTest::addColumn<bool>("cutShort"); // "Abbruch" while the reading waits, the write still on
    // A write of the program holds the file longer than a second (a tidy of
    // many charts holds it for half a minute): the reading waits until it
    // has ended and lists the row it wrote.
    QTest::newRow("refresh, the program's own write") << "refresh" << true << false;
    QTest::newRow("select aside, the program's own write") << "select" << true << false;
    // The write is the window's, which goes on only once the reading has
    // returned: "Abbruch" (or the quit) ends the reading's wait.
    QTest::newRow("select aside, the window's own write, Abbruch") << "select" << true << true;
    // Another program's write is told at once, the reading aside given up at
    // its first refusal (the list's refresh: anotherProgramsLockIsToldAtOnce).
    QTest::newRow("select aside, another program's write") << "select" << false << false;
}

void TestSqlTableModel::readingWaitsForTheProgramsWrite()
{
    QFETCH(QString, reading);
    QFETCH(bool, own);
    QFETCH(bool, cutShort);
    SqlConnection& db = Datenbank::DuvirOV();
    QVERIFY(db.exec(QStringLiteral("INSERT INTO Orte (ID, OrtName) VALUES (1, 'Passau'), (2, 'Tölz')")));
    const SqlConnection::Source source = db.source();
    SqlTableModel model;
    model.setTable(QStringLiteral("Orte"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    model.setReadsAside(true);
    // A second connection of the program (a write aside, say) writes a row
    // in a transaction that holds the file.
    SqlConnection writer;
    OtherProgram other(source);
    if (own) {
        QVERIFY(writer.open(source.path, source.key));
        QVERIFY(writer.exec(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO Orte (ID, OrtName) VALUES (3, 'Zell');")));
    } else {
        QVERIFY(other.write());
    }
    // The program's write ends, or "Abbruch" comes, a while after the reading
    // was first kept out (seen waiting): longer than a second.
    constexpr int kWriteHoldsOnMs = 1500;
    std::atomic<int> refused {0};
    bool committed = false;
    FaultVfs::Faults faults;
    faults.lockRefused = [&](int) {
        if (!OwnLocks::onReadingThread() || refused++ > 0 || !own)
            return;
        QMetaObject::invokeMethod(
            &model,
            [&] {
                QTimer::singleShot(kWriteHoldsOnMs, &model, [&] {
                    if (cutShort)
                        LongWork::abortAll();
                    else
                        committed = writer.commit();
                });
            },
            Qt::QueuedConnection);
    };
    FaultVfs layer(faults);
    if (reading == QLatin1String("refresh")) {
        QSignalSpy refreshed(&model, &SqlTableModel::refreshed);
        QVERIFY(model.refresh());
        // The bound only keeps a failing run from hanging.
        QTRY_VERIFY_WITH_TIMEOUT(!model.refreshing(), 60000);
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(refreshed.first().at(0).toBool(), own);
    } else {
        // The bound only keeps a failing run from hanging.
        QTimer::singleShot(60000, &model, [&model] { model.stopReading(); });
        QCOMPARE(model.select(QStringLiteral("SELECT * FROM Orte")), own && !cutShort);
        QCOMPARE(model.cancelled(), cutShort);
        QCOMPARE(model.readFailed(), !own);
        if (!own) {
            QCOMPARE(model.readFailure(),
                QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ")
                        .arg(QDir::toNativeSeparators(source.path))
                    + Datenbank::heldByOtherProgramText());
        }
    }
    QCOMPARE(refused.load(), 1);
    QCOMPARE(committed, own && !cutShort);
    if (cutShort) {
        // The rows listed before stay. Their cells cannot be read while the
        // write holds the file; once it has ended they are.
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(cellText(model, 1, 1), QString());
        QVERIFY(model.rowsUnread());
        QVERIFY(writer.rollback());
        QTRY_COMPARE(cellText(model, 1, 1), QStringLiteral("Tölz"));
    } else if (own) {
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(cellText(model, 2, 1), QStringLiteral("Zell"));
    }
}

void TestSqlTableModel::sortNotReadWholeKeepsItsOrder_data()
{
    // Each way of sorting reads the column in blocks by ID.
    QTest::addColumn<QString>("rule");
    QTest::newRow("the model's sort keys") << "keys";
    QTest::newRow("a comparator of texts") << "texts";
    QTest::newRow("a comparator of rows") << "rows";
}

void TestSqlTableModel::sortNotReadWholeKeepsItsOrder()
{
    QFETCH(QString, rule);
    SqlConnection& db = Datenbank::DuvirOV();
    // Two blocks: a full one and a few rows.
    const int n = SqlTableModel::kReadBlockRows + 10;
    QVERIFY(insertNumbered(
        db, 1, n, QStringLiteral("INSERT INTO Orte (ID, OrtName, geoID) SELECT i, printf('Ort %06d', i), i FROM k")));
    const auto ort = [](int i) { return QStringLiteral("Ort %1").arg(i, 6, 10, QLatin1Char('0')); };
    SqlTableModel model;
    model.setTable(QStringLiteral("Orte"));
    if (rule == QLatin1String("texts")) {
        model.setComparator([](const QString& a, const QString& b, int) { return SqlTableModel::compareNames(a, b); });
    } else if (rule == QLatin1String("rows")) {
        model.setRowComparator([](const QStringList& a, const QStringList& b,
                                   int c) { return SqlTableModel::compareNames(a.value(c), b.value(c)); },
            [](int c) { return QList<int> {c}; });
    }
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    model.setReadsAside(true);

    // Another program takes the file for writing before the second block of
    // the first sort and holds it until that sort has returned.
    LockAtSecondBlock other(model);
    model.sort(1, Qt::DescendingOrder);
    QVERIFY(other.taken());
    QVERIFY(!model.cancelled());
    QVERIFY(model.readFailed());
    QVERIFY2(model.readFailure().contains(Datenbank::heldByOtherProgramText()), qPrintable(model.readFailure()));
    QVERIFY2(model.readFailure().endsWith(QLatin1String("Die Liste wurde nicht sortiert.")),
        qPrintable(model.readFailure()));
    // The rows as they were listed (by ID), not sorted.
    QCOMPARE(model.rowCount(), n);
    QCOMPARE(model.sortColumn(), -1);
    QCOMPARE(model.id(0), qint64(1));
    QCOMPARE(model.id(n - 1), qint64(n));

    // Let go of, the next sort by that heading reads every row.
    other.letGo();
    model.sort(1, Qt::DescendingOrder);
    QVERIFY(!model.readFailed());
    QCOMPARE(model.sortColumn(), 1);
    QCOMPARE(cellText(model, 0, 1), ort(n));
    QCOMPARE(cellText(model, n - 1, 1), ort(1));
}

void TestSqlTableModel::rankingAsksTheStop_data()
{
    // The ask that says stop (0: none) and how many asks the ranking makes.
    // Three texts per kRankAskEvery: the keys are made over asks 1 to 3, the
    // comparisons follow.
    QTest::addColumn<int>("stopAt");
    QTest::newRow("stopped before it starts") << 1;
    QTest::newRow("stopped while the keys are made") << 2;
    QTest::newRow("stopped while sorting") << 5;
    QTest::newRow("never stopped") << 0;
}

void TestSqlTableModel::rankingAsksTheStop()
{
    QFETCH(int, stopAt);
    // Distinct names in no order, umlauts and letter case among them.
    std::vector<QString> texts;
    const QStringList stems {"Öhringen", "Offenburg", "meier", "Meier", "Ärzte", "Abt", "Zander"};
    for (int i = 0; i < 3 * SqlTableModel::kRankAskEvery; ++i)
        texts.push_back(stems.at((i * 5) % stems.size()) + QString::number((i * 7919) % 100003));
    int asks = 0;
    const auto ranks = SqlTableModel::germanRanks(texts, [&] { return ++asks == stopAt; });
    if (stopAt > 0) {
        // Ends at the ask that said stop, without a result.
        QVERIFY(!ranks);
        QCOMPARE(asks, stopAt);
        return;
    }
    QVERIFY(ranks);
    QVERIFY2(asks > 5, qPrintable(QString::number(asks)));
    QCOMPARE(ranks->size(), texts.size());
    std::vector<int> byRank(texts.size());
    std::iota(byRank.begin(), byRank.end(), 0);
    std::sort(byRank.begin(), byRank.end(), [&](int x, int y) { return (*ranks)[size_t(x)] < (*ranks)[size_t(y)]; });
    for (size_t i = 1; i < byRank.size(); ++i)
        QVERIFY(SqlTableModel::compareNames(texts[size_t(byRank[i - 1])], texts[size_t(byRank[i])]) < 0);
}

void TestSqlTableModel::editedCellIsWritten()
{
    SqlTableModel model;
    fillOrte(model);
    model.sort(1);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Bad Tölz"));
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    model.setCellEditable(0, 1, true);
    model.setCellEditable(0, 0, true);
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Bad Tölz's")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Bad Tölz's"));
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte WHERE ID = 2")),
        QStringLiteral("Bad Tölz's"));
    QCOMPARE(
        rows(Datenbank::DuvirOV(), QStringLiteral("SELECT ID FROM Orte WHERE OrtName = 'Passau'")), QStringList {"1"});

    // Selecting again makes every cell plain.
    QVERIFY(model.select(QStringLiteral("SELECT * FROM Orte")));
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
}

void TestSqlTableModel::codeColumnWrittenWithGlyphs()
{
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("INSERT INTO GS (ID, GSHex, GS) VALUES (4, '0', 'b,d')")));
    SqlTableModel model;
    model.setTable(QStringLiteral("GS"));
    QVERIFY(model.select(QStringLiteral("SELECT * FROM GS")));
    QCOMPARE(model.companionColumn(2), 3);
    QCOMPARE(model.companionColumn(1), -1);
    // The code column takes the glyph cell with it; another column goes alone.
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("1,3")));
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT GSHex, GS FROM GS")), QStringList {"1,3|b,d"});
    QVERIFY(model.writeCell(0, 2, QStringLiteral("2"), QStringLiteral("c")));
    QCOMPARE(rows(Datenbank::DuvirOV(), QStringLiteral("SELECT GSHex, GS FROM GS")), QStringList {"2|c"});
    QCOMPARE(cellText(model, 0, 3), QStringLiteral("c"));
}

void TestSqlTableModel::failedWriteKeepsStoredValue()
{
    SqlTableModel model;
    fillOrte(model);
    QVERIFY(Datenbank::DuvirOV().exec(
        QStringLiteral("CREATE TRIGGER nein BEFORE UPDATE ON Orte BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    MessageSink::Recorder rec;
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("Passau am Inn")));
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")));
    QVERIFY(rec.shown.first().contains(QStringLiteral("gesperrt")));
    QCOMPARE(cellText(model, 0, 1), QStringLiteral("Passau"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(scalar(Datenbank::DuvirOV(), QStringLiteral("SELECT OrtName FROM Orte WHERE ID = 1")),
        QStringLiteral("Passau"));
    QVERIFY(!Datenbank::DuvirOV().inTransaction());

    // A model that was given no table writes nothing.
    rec.shown.clear();
    SqlTableModel unnamed;
    QVERIFY(unnamed.select(QStringLiteral("SELECT ID, OrtName AS Name FROM Orte")));
    QVERIFY(!unnamed.writeCell(0, 1, QStringLiteral("Rom")));
    QCOMPARE(rec.shown.size(), 1);
    QCOMPARE(cellText(unnamed, 0, 1), QStringLiteral("Passau"));
}

QTEST_GUILESS_MAIN(TestSqlTableModel)
#include "tst_sqltablemodel.moc"
