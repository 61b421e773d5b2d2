// The places logic without windows: the name order of the place list, the
// zone comparison and question, the country code when left, the checks and
// the hand-back to a partner on both roads, and the place records on a
// fixture database, also when the database refuses.
#include "core/ChartState.h"
#include "core/MessageSink.h"
#include "db/SqlTableModel.h"
#include "places/PlaceExchange.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"
#include "PlacesFixture.h"
#include "StubPartner.h"

#include <QtTest>

using Field = PlacePartner::Field;
using Road = PlacePartner::Road;

class TestPlaceLogic : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listSortsNamesFoldedToAscii();
    void nameCompare_data();
    void nameCompare();
    void zonesDiffer_data();
    void zonesDiffer();
    void landOnLeave_data();
    void landOnLeave();
    void checkRefuses_data();
    void checkRefuses();
    void birthDataRoadAsksOnlyForAnotherZone_data();
    void birthDataRoadAsksOnlyForAnotherZone();
    void settingsRoadTakesZoneOfNow();
    void rowClickZoneFollowsPartner();
    void newPlaceWithApostrophe();
    void refusedChangeIsRolledBack_data();
    void refusedChangeIsRolledBack();

private:
    QTemporaryDir m_dir;
    SqlConnection m_db;
};

void TestPlaceLogic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PlacesFixture::create(m_db, m_dir));
}

void TestPlaceLogic::init()
{
    resetChartState();
}

void TestPlaceLogic::listSortsNamesFoldedToAscii()
{
    SqlTableModel model(nullptr, &m_db);
    model.setTable(PlaceRecords::kTable);
    model.setComparator(PlaceNameOrder::listComparator(&model));
    QVERIFY(model.select(PlaceRecords::allQuery()));
    model.sort(1);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.text(r, 1);
    QCOMPARE(names,
        QStringList({"Aachen", "Ärzen", "München", "Münster", "Neustadt", "Neustadt", "Zürich", "Zwickau"}));
    // The ID column sorts by number.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(model.id(0), 9);
}

void TestPlaceLogic::nameCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("umlaut beside its base letter") << "Ärzen" << "Aachen" << 1;
    QTest::newRow("sharp s as ss") << "Großenhain" << "Grossau" << 1;
    QTest::newRow("sharp s tie broken by the text") << "Strauß" << "Strauss" << 1;
    QTest::newRow("case ignored") << "aachen" << "Berlin" << -1;
    QTest::newRow("case tie broken by the text") << "aachen" << "Aachen" << 1;
    QTest::newRow("accents dropped") << "Zürich" << "Zwickau" << -1;
    QTest::newRow("ligature") << "Æbeltoft" << "Aeb" << 1;
    QTest::newRow("slashed o") << "Ørsta" << "Oslo" << -1;
    QTest::newRow("equal") << "Neustadt" << "Neustadt" << 0;
}

void TestPlaceLogic::nameCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(PlaceNameOrder::compare(a, b), order);
    QCOMPARE(PlaceNameOrder::compare(b, a), -order);
}

void TestPlaceLogic::zonesDiffer_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("differ");
    QTest::newRow("computed and stored form") << "CET -1,0" << "CET -1" << false;
    QTest::newRow("letter case") << "CET -1,0" << "cet -1" << false;
    QTest::newRow("point or comma") << "LMT -,8933" << "LMT -0.8933" << false;
    QTest::newRow("other word") << "CET -1,0" << "MEZ -1" << true;
    QTest::newRow("other hours") << "CEST -2,0" << "CEST -1" << true;
    QTest::newRow("hours missing") << "UT 0" << "UT" << true;
    QTest::newRow("empty old zone") << "CET -1,0" << "" << true;
    QTest::newRow("both empty") << "" << "" << false;
}

void TestPlaceLogic::zonesDiffer()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, differ);
    QCOMPARE(PlaceExchange::zonesDiffer(a, b), differ);
    QCOMPARE(PlaceExchange::zonesDiffer(b, a), differ);
}

void TestPlaceLogic::landOnLeave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("one letter padded") << "D" << "D ";
    QTest::newRow("three letters cut") << "DEU" << "DE";
    QTest::newRow("two letters kept") << "AT" << "AT";
    QTest::newRow("empty") << "" << "  ";
}

void TestPlaceLogic::landOnLeave()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QCOMPARE(PlaceExchange::landOnLeave(typed), left);
}

void TestPlaceLogic::checkRefuses_data()
{
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("tzName");
    QTest::addColumn<int>("field"); // -1: accepted
    QTest::addColumn<QString>("message");
    const int birth = int(Road::BirthData);
    const int settings = int(Road::Settings);
    const QString negative = QStringLiteral("geoBreite und geoLänge Dürfen nicht <0 sein!");
    QTest::newRow("birth data accepted") << birth << "München" << "48.08.00 N" << "011.34.00 O" << "Europe/Berlin"
                                         << -1 << "";
    QTest::newRow("empty zone name") << birth << "München" << "48.08.00 N" << "011.34.00 O" << "" << int(Field::ZoneName)
                                     << "";
    QTest::newRow("unknown zone name") << settings << "München" << "48.08.00 N" << "011.34.00 O" << "Europe/Berln"
                                       << int(Field::ZoneName) << "";
    QTest::newRow("negative latitude") << birth << "München" << "-48.12.00 N" << "011.34.00 O" << "Europe/Berlin"
                                       << int(Field::Breite) << negative;
    QTest::newRow("negative longitude before empty name")
        << birth << "" << "48.08.00 N" << "-011.34.00 O" << "Europe/Berlin" << int(Field::Laenge) << negative;
    QTest::newRow("empty name") << birth << " " << "48.08.00 N" << "011.34.00 O" << "Europe/Berlin" << int(Field::Ort)
                                << "fehlender Ortsname!";
    QTest::newRow("settings take an empty name and empty coordinates")
        << settings << "" << "" << "" << "Europe/Berlin" << -1 << "";
}

void TestPlaceLogic::checkRefuses()
{
    QFETCH(int, road);
    QFETCH(QString, name);
    QFETCH(QString, breite);
    QFETCH(QString, laenge);
    QFETCH(QString, tzName);
    QFETCH(int, field);
    QFETCH(QString, message);
    PlaceFields f;
    f.ortName = name;
    f.breite = breite;
    f.laenge = laenge;
    f.land = QStringLiteral("DE");
    f.tzName = tzName;
    const std::optional<PlaceExchange::Refusal> r = PlaceExchange::check(f, Road(road));
    QCOMPARE(r.has_value(), field >= 0);
    if (r) {
        QCOMPARE(int(r->field), field);
        QCOMPARE(r->message, message);
    }
}

namespace {

StubPartner* birthPartner(QObject* parent, const QString& zone)
{
    auto* p = new StubPartner(Road::BirthData);
    p->setParent(parent);
    p->texts[Field::Zone] = zone;
    p->texts[Field::Ort] = QStringLiteral("alt");
    p->moment = PlacePartner::Moment {QStringLiteral("12.01.1990"), QStringLiteral("12:00:00")};
    return p;
}

PlaceFields muenchen()
{
    return {QStringLiteral("München"), QStringLiteral("48.08.00 N"), QStringLiteral("011.34.00 O"),
        QStringLiteral("DE"), QStringLiteral("CET -1"), QStringLiteral("Europe/Berlin")};
}

}

void TestPlaceLogic::birthDataRoadAsksOnlyForAnotherZone_data()
{
    QTest::addColumn<QString>("oldZone");
    QTest::addColumn<int>("answer"); // 0 "Neu", 1 "Alt"
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("zoneAfter");
    QTest::addColumn<QList<bool>>("summerResets");
    const QString question = QStringLiteral("Neu: CET -1,0\n Alt:  MEZ -1\nSoll der alte Wert stehen bleiben?");
    QTest::newRow("other zone, Alt") << "MEZ -1" << 1 << QStringList {question} << "MEZ -1" << QList<bool> {false};
    QTest::newRow("other zone, Neu") << "MEZ -1" << 0 << QStringList {question} << "CET -1,0"
                                     << QList<bool> {false, true};
    QTest::newRow("same zone in other case") << "cet -1" << 0 << QStringList() << "cet -1" << QList<bool> {false};
    QTest::newRow("empty old zone asked")
        << "" << 1 << QStringList {QStringLiteral("Neu: CET -1,0\n Alt:  \nSoll der alte Wert stehen bleiben?")} << ""
        << QList<bool> {false};
}

void TestPlaceLogic::birthDataRoadAsksOnlyForAnotherZone()
{
    QFETCH(QString, oldZone);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(QString, zoneAfter);
    QFETCH(QList<bool>, summerResets);
    QObject owner;
    StubPartner* p = birthPartner(&owner, oldZone);
    m1().windows.ErrFlg = true;
    MessageSink::Recorder rec(answer);
    PlaceFields f = muenchen();
    PlaceExchange::handBack(f, *p, [] { return QDateTime(QDate(2024, 7, 1), QTime(10, 0)); });
    QCOMPARE(rec.asked, asked);
    QCOMPARE(f.zz, QStringLiteral("CET -1,0")); // the birth moment's zone, not the clock's
    QCOMPARE(p->texts.value(Field::Zone), zoneAfter);
    QCOMPARE(p->texts.value(Field::Ort), QStringLiteral("München"));
    QCOMPARE(p->texts.value(Field::Breite), QStringLiteral("48.08.00 N"));
    QCOMPARE(p->texts.value(Field::Laenge), QStringLiteral("011.34.00 O"));
    QCOMPARE(p->texts.value(Field::Land), QStringLiteral("DE"));
    QCOMPARE(p->texts.value(Field::ZoneName), QStringLiteral("Europe/Berlin"));
    QCOMPARE(p->summerResets, summerResets);
    QCOMPARE(p->focus, QList<Field> {Field::Quelle});
    QCOMPARE(p->handedBack, 1);
    QVERIFY(!m1().windows.ErrFlg);
}

void TestPlaceLogic::settingsRoadTakesZoneOfNow()
{
    StubPartner p(Road::Settings);
    p.texts[Field::Zone] = QStringLiteral("MEZ -1");
    MessageSink::Recorder rec;
    PlaceFields f = muenchen();
    PlaceExchange::handBack(f, p, [] { return QDateTime(QDate(2024, 7, 1), QTime(10, 0)); });
    QVERIFY(rec.asked.isEmpty());
    QCOMPARE(p.texts.value(Field::Zone), QStringLiteral("CEST -2,0"));
    QCOMPARE(p.texts.value(Field::ZoneName), QStringLiteral("Europe/Berlin"));
    QCOMPARE(p.texts.value(Field::Ort), QStringLiteral("München"));
    QVERIFY(p.focus.isEmpty());
    QVERIFY(p.summerResets.isEmpty());
}

void TestPlaceLogic::rowClickZoneFollowsPartner()
{
    const PlaceExchange::Clock july = [] { return QDateTime(QDate(2024, 7, 1), QTime(10, 0)); };
    const PlaceFields f = muenchen();
    QCOMPARE(PlaceExchange::zoneForPartner(f, nullptr, july), std::nullopt);
    QObject owner;
    QCOMPARE(PlaceExchange::zoneForPartner(f, birthPartner(&owner, QString()), july), QStringLiteral("CET -1,0"));
    StubPartner settings(Road::Settings);
    QCOMPARE(PlaceExchange::zoneForPartner(f, &settings, july), QStringLiteral("CEST -2,0"));
    QCOMPARE(PlaceExchange::momentOf(QDateTime(QDate(2024, 3, 7), QTime(9, 5))).date, QStringLiteral("07.03.2024"));
    QCOMPARE(PlaceExchange::momentOf(QDateTime(QDate(2024, 3, 7), QTime(9, 5))).time, QStringLiteral("09:05:00"));
}

void TestPlaceLogic::newPlaceWithApostrophe()
{
    PlaceFields f {QStringLiteral("L'Aquila"), QStringLiteral("42.21.00 N"), QStringLiteral("013.24.00 O"),
        QStringLiteral("IT"), QStringLiteral("CET -1"), QStringLiteral("Europe/Rome")};
    const std::optional<qint64> id = PlaceRecords::insertPlace(m_db, f);
    QVERIFY(id);
    QCOMPARE(PlacesFixture::nameOf(m_db, *id), QStringLiteral("L'Aquila"));
    SqlTableModel model(nullptr, &m_db);
    model.setTable(PlaceRecords::kTable);
    QVERIFY(model.select(PlaceRecords::nameQuery(), PlaceRecords::nameParams(QStringLiteral("L'Aq"))));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.text(0, 4), QStringLiteral("IT"));
    QVERIFY(PlaceRecords::deletePlace(m_db, *id));
    QCOMPARE(PlacesFixture::nameOf(m_db, *id), QString());
}

void TestPlaceLogic::refusedChangeIsRolledBack_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("delete") << "DELETE";
    QTest::newRow("insert") << "INSERT";
}

void TestPlaceLogic::refusedChangeIsRolledBack()
{
    QFETCH(QString, statement);
    const int before = PlacesFixture::count(m_db);
    QVERIFY(PlacesFixture::refuse(m_db, statement));
    MessageSink::Recorder rec;
    const bool done = statement == QLatin1String("DELETE")
        ? PlaceRecords::deletePlace(m_db, 7)
        : PlaceRecords::insertPlace(m_db, muenchen()).has_value();
    PlacesFixture::allow(m_db, statement);
    QVERIFY(!done);
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")), qPrintable(rec.shown.first()));
    QVERIFY(rec.shown.first().contains(QStringLiteral("Orte ist gesperrt")));
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(PlacesFixture::count(m_db), before);
    QCOMPARE(PlacesFixture::nameOf(m_db, 7), QStringLiteral("Neustadt"));
}

QTEST_GUILESS_MAIN(TestPlaceLogic)
#include "tst_placelogic.moc"
