// The places logic without windows: the name order of the place list, the
// look-up of a typed place in the shipped place table, the zone comparison
// and question, the country code when left, the checks and the hand-back to
// a partner on both roads, and the place records on a fixture database, also
// when the database refuses.
#include "core/ChartState.h"
#include "core/FieldChecks.h"
#include "core/MessageSink.h"
#include "db/SqlTableModel.h"
#include "places/PlaceExchange.h"
#include "places/PlaceLookup.h"
#include "places/PlaceNameOrder.h"
#include "places/PlaceRecords.h"
#include "places/ZoneNames.h"
#include "places/ZoneTable.h"
#include "support/CellText.h"
#include "PlacesFixture.h"
#include "StubPartner.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <utility>

using Field = PlacePartner::Field;
using Road = PlacePartner::Road;

// Qt Test runs each private slot as one test, and runs it once per row of its matching `_data`
// slot. `initTestCase` runs once, before any test. Every test shares the one fixture database and
// the rows read from the shipped table.
class TestPlaceLogic : public QObject {
    Q_OBJECT

private slots:
    // Builds the fixture database in the temporary directory and reads the shipped place table and
    // the inhabitants file once. Tests that change rows, such as the apostrophe insert and the
    // refused changes, must leave the database as they found it, because later tests select from
    // it.
    void initTestCase();
    void init();
    void listSortsNamesFoldedToAscii();
    void nameCompare_data();
    void nameCompare();
    void lookUpShippedPlaces_data();
    void lookUpShippedPlaces();
    void zonesDiffer_data();
    void zonesDiffer();
    void landOnLeave_data();
    void landOnLeave();
    void notInListMessage_data();
    void notInListMessage();
    void checkRefuses_data();
    void checkRefuses();
    void birthDataRoadAsksOnlyForAnotherZone_data();
    void birthDataRoadAsksOnlyForAnotherZone();
    void settingsRoadTakesZoneOfNow();
    void rowClickZoneFollowsPartner();
    void newPlaceWithApostrophe();
    void refusedChangeIsRolledBack_data();
    void refusedChangeIsRolledBack();
    void zoneWordAndCountry_data();
    void zoneWordAndCountry();
    void pickedZoneRow_data();
    void pickedZoneRow();
    void zoneTableHandBack();
    void zoneNamesOfCountry();
    void zoneNameClick_data();
    void zoneNameClick();

private:
    // Owns the fixture database file. It also stands for a directory with no inhabitants file, so
    // a read from it gives the empty population set.
    QTemporaryDir m_dir;
    // The one connection every database test uses. Row ids such as 7 and 9 refer to rows that
    // `PlacesFixture::create` put there.
    SqlConnection m_db;
    // One row of the tab-separated shipped table: field 0 is the name, field 3 the country code
    // and field 10 the id used to look up inhabitants.
    struct ShippedPlace {
        QString name;
        QString land;
        qint64 geoId;
    };
    // Every row of the shipped place table.
    QList<ShippedPlace> m_shipped;
    // Inhabitant counts keyed by the shipped row's id, as read at start from the resources
    // directory.
    PlaceLookup::Populations m_populations;
};

void TestPlaceLogic::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(PlacesFixture::create(m_db, m_dir));
    // The macro is a string literal pasted before the relative path, so the table is read from the
    // source tree rather than the build directory.
    QFile shipped(QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/Orte5000.txt"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    while (!shipped.atEnd()) {
        // Trimming removes the line end before the split. Lines without exactly eleven fields,
        // such as a header or a broken line, are skipped without a failure.
        const QStringList fields = QString::fromUtf8(shipped.readLine()).trimmed().split(u'\t');
        if (fields.size() == 11)
            m_shipped.append({fields.at(0), fields.at(3), fields.at(10).toLongLong()});
    }
    // Guards against a file that opened but held few usable lines. Without it, every look-up case
    // could fail for the wrong reason.
    QVERIFY(m_shipped.size() > 4000);
    m_populations = PlaceLookup::Populations::read(
        QStringLiteral(VK_TEST_SOURCE_DIR "/../../resources/") + PlaceLookup::kPopulationFile);
    QVERIFY(!m_populations.isEmpty());
}

void TestPlaceLogic::init()
{
    // The chart state behind `m1()` is global. Tests here set `ErrFlg` and the `ZZ` entry, so it
    // is reset before each test to keep one test from leaking into the next.
    resetChartState();
}

void TestPlaceLogic::listSortsNamesFoldedToAscii()
{
    SqlTableModel model(nullptr, &m_db);
    model.setTable(PlaceRecords::kTable);
    // The comparator has to be in place before `sort`, or column 1 would sort as plain text and
    // the umlaut names would fall after "Z".
    model.setComparator(PlaceNameOrder::listComparator(&model));
    QVERIFY(model.select(PlaceRecords::allQuery()));
    // With folding, "Ärzen" sorts as "arzen" after "aachen", and "Zürich" as "zurich" before
    // "zwickau". Both "Neustadt" rows stay in the list, since equal names are not merged.
    model.sort(1);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << cellText(model, r, 1);
    QCOMPARE(names,
        QStringList({"Aachen", "Ärzen", "München", "Münster", "Neustadt", "Neustadt", "Zürich", "Zwickau"}));
    // The ID column sorts by number.
    model.sort(0, Qt::DescendingOrder);
    // Sorting the id column descending must put the fixture's largest id, 9, in row 0. This shows
    // the ID column takes a numeric order rather than the folded name order.
    QCOMPARE(model.id(0), 9);
}

void TestPlaceLogic::nameCompare_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // The expected sign of `compare(a, b)`: -1, 0 or 1.
    QTest::addColumn<int>("order");
    // "Ä" folds to "a", so "arzen" against "aachen" differs first at "r" versus "a", giving 1.
    QTest::newRow("umlaut beside its base letter") << "Ärzen" << "Aachen" << 1;
    QTest::newRow("sharp s as ss") << "Großenhain" << "Grossau" << 1;
    // Both names fold to "strauss". Only the unfolded text breaks the tie, so the two are never
    // reported equal.
    QTest::newRow("sharp s tie broken by the text") << "Strauß" << "Strauss" << 1;
    QTest::newRow("case ignored") << "aachen" << "Berlin" << -1;
    QTest::newRow("case tie broken by the text") << "aachen" << "Aachen" << 1;
    QTest::newRow("accents dropped") << "Zürich" << "Zwickau" << -1;
    // "Æ" folds to "ae", giving "aebeltoft". That shares the prefix "aeb" and is longer, so it
    // sorts after.
    QTest::newRow("ligature") << "Æbeltoft" << "Aeb" << 1;
    // "Ø" folds to "o", so "orsta" meets "oslo" at "r" versus "s" and sorts first.
    QTest::newRow("slashed o") << "Ørsta" << "Oslo" << -1;
    QTest::newRow("equal") << "Neustadt" << "Neustadt" << 0;
}

void TestPlaceLogic::nameCompare()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(PlaceNameOrder::compare(a, b), order);
    // Swapping the arguments must negate the result exactly. `compare` therefore has to return
    // precisely -1, 0 or 1, not any negative or positive number.
    QCOMPARE(PlaceNameOrder::compare(b, a), -order);
}

// The places window lists the places of one country in name order and looks
// the typed name up in that list; of several towns of the name it takes the
// most populous.
void TestPlaceLogic::lookUpShippedPlaces_data()
{
    QTest::addColumn<bool>("inhabitants"); // false: no file of inhabitants
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // empty: none
    QTest::addColumn<QString>("message");
    QTest::newRow("town written longer") << true << "DE" << "Wittenberg" << "Lutherstadt Wittenberg" << "";
    QTest::newRow("beginning of a longer name") << true << "DE" << "Wittenb" << "Wittenberge" << "";
    QTest::newRow("accent ignored") << true << "JP" << "Osaka" << "Ōsaka" << "";
    QTest::newRow("case and umlaut ignored") << true << "DE" << "MUNCHEN" << "München" << "";
    QTest::newRow("name with its river") << true << "DE" << "Offenbach" << "Offenbach am Main" << "";
    QTest::newRow("two towns of the name") << true << "DE" << "Frankfurt" << "Frankfurt am Main"
                                           << "Auch: Frankfurt (Oder)";
    QTest::newRow("full name") << true << "DE" << "Frankfurt am Main" << "Frankfurt am Main" << "";
    // "Garching bei München" and the like are other towns.
    QTest::newRow("München") << true << "DE" << "München" << "München" << "";
    QTest::newRow("Mailand") << true << "IT" << "Mailand" << "Mailand" << "";
    QTest::newRow("Genf") << true << "CH" << "Genf" << "Genf" << "";
    QTest::newRow("village not listed") << true << "DE" << "Kleinkleckersdorf" << "" << "";
    // An empty search text matches every row, and the first row of the sorted German list is
    // "Aachen".
    QTest::newRow("empty text: the first row") << true << "DE" << "" << "Aachen" << "";
    // A hyphen joins one name: Sulzbach-Rosenberg is another town.
    QTest::newRow("slash ends a word") << true << "DE" << "Sulzbach" << "Sulzbach/Saar" << "";
    QTest::newRow("hyphenated name in full") << true << "DE" << "Sulzbach-Rosenberg" << "Sulzbach-Rosenberg" << "";
    // The rows named just so are the smaller town (Halle in Westfalen,
    // Winsen an der Aller) or a district (of Köln, of Hamburg).
    QTest::newRow("Halle") << true << "DE" << "Halle" << "Halle (Saale)" << "Auch: Halle";
    QTest::newRow("Mülheim") << true << "DE" << "Mülheim" << "Mülheim (Ruhr)" << "Auch: Mülheim";
    QTest::newRow("Winsen") << true << "DE" << "Winsen" << "Winsen (Luhe)" << "Auch: Winsen";
    // "Neue Neustadt", a district of Magdeburg counted with the whole town,
    // holds the name only as a later word.
    QTest::newRow("Neustadt: the most populous, three named of many")
        << true << "DE" << "neustadt" << "Neustadt an der Weinstraße"
        << "Auch: Neustadt, Neustadt am Rübenberge, Neustadt an der Aisch …";
    QTest::newRow("Neustadt in the list of AT") << true << "AT" << "Neustadt" << "Wiener Neustadt" << "";
    // Letters as typed go before letters that fit only folded, though Löhne
    // is the larger town.
    QTest::newRow("typed without umlaut, named so") << true << "DE" << "Lohne" << "Lohne" << "Auch: Löhne";
    QTest::newRow("typed with umlaut") << true << "DE" << "löhne" << "Löhne" << "Auch: Lohne";
    QTest::newRow("ae, oe, ue of the name itself") << true << "DE" << "Uelzen" << "Uelzen" << "";
    // Umlauts and "ß" spelled out, as typed without their keys.
    QTest::newRow("ue for ü") << true << "DE" << "Muenchen" << "München" << "";
    QTest::newRow("ue for ü, two towns of the name") << true << "DE" << "Muelheim" << "Mülheim (Ruhr)"
                                                     << "Auch: Mülheim";
    QTest::newRow("oe for ö, name with its region")
        << true << "DE" << "Koenigstein" << "Königstein im Taunus" << "";
    QTest::newRow("ae for ä") << true << "DE" << "eichstaett" << "Eichstätt" << "";
    QTest::newRow("ss for ß") << true << "DE" << "Giessen" << "Gießen" << "";
    QTest::newRow("capital Ue for Ü") << true << "DE" << "Ueberlingen" << "Überlingen" << "";
    // Without the file the first in list order, the same name before a word.
    QTest::newRow("no inhabitants: two towns of the name")
        << false << "DE" << "Frankfurt" << "Frankfurt (Oder)" << "Auch: Frankfurt am Main";
    QTest::newRow("no inhabitants: Halle") << false << "DE" << "Halle" << "Halle" << "Auch: Halle (Saale)";
}

// Builds one country's list as the places window would, sorted by `PlaceNameOrder::less`, then
// feeds it to `PlaceLookup::Search` and checks the chosen row and the "Auch:" message that names
// the other candidates.
void TestPlaceLogic::lookUpShippedPlaces()
{
    QFETCH(bool, inhabitants);
    QFETCH(QString, land);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QList<ShippedPlace> places;
    for (const ShippedPlace& p : std::as_const(m_shipped)) {
        if (p.land == land)
            places << p;
    }
    // A stable sort keeps rows with equal names in file order. The cases without inhabitants pick
    // "the first in list order", so their outcome depends on that order.
    std::stable_sort(places.begin(), places.end(),
        [](const ShippedPlace& a, const ShippedPlace& b) { return PlaceNameOrder::less(a.name, b.name); });
    // Without inhabitants, the population file is read from the temporary directory, which holds
    // none. The check below makes sure that really produced an empty set, so those rows test the
    // fallback.
    const PlaceLookup::Populations populations = inhabitants
        ? m_populations
        : PlaceLookup::Populations::read(m_dir.filePath(PlaceLookup::kPopulationFile));
    QVERIFY(populations.isEmpty() != inhabitants);
    // The list's column is read in the order the database gives it.
    PlaceLookup::Search search(typed);
    // The row number passed in is the index into `places`, so `result.row` can be turned back into
    // a name. A negative row means nothing matched, which compares as an empty name.
    for (int row = int(places.size()) - 1; row >= 0; --row)
        search.add(row, places.at(row).name, populations.of(places.at(row).geoId));
    const PlaceLookup::Found result = search.result();
    QCOMPARE(result.row < 0 ? QString() : places.at(result.row).name, found);
    QTEST(PlaceLookup::alikeMessage(result), "message");
}

void TestPlaceLogic::zonesDiffer_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("differ");
    // "CET -1,0" and "CET -1" count as the same zone: a trailing ",0" on the hours makes no
    // difference.
    QTest::newRow("computed and stored form") << "CET -1,0" << "CET -1" << false;
    QTest::newRow("letter case") << "CET -1,0" << "cet -1" << false;
    // Comma or point as the decimal sign, and a missing leading zero before it, are both ignored.
    // So "-,8933" equals "-0.8933".
    QTest::newRow("point or comma") << "LMT -,8933" << "LMT -0.8933" << false;
    QTest::newRow("stored without the leading zero") << "LMT -,7717" << "LMT -0,7717" << false;
    QTest::newRow("other word") << "CET -1,0" << "MEZ -1" << true;
    QTest::newRow("other hours") << "CEST -2,0" << "CEST -1" << true;
    // A zone word without hours differs from the same word with "0". Only a zone given in a
    // different form is treated as the same.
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
    // Both argument orders are checked, so `zonesDiffer` must not depend on which zone is the old
    // one.
    QCOMPARE(PlaceExchange::zonesDiffer(b, a), differ);
}

void TestPlaceLogic::landOnLeave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // The country code left in the field is always exactly two characters: one letter gets a
    // trailing blank, three letters lose the last, and empty becomes two blanks.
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

void TestPlaceLogic::notInListMessage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The typed name is trimmed and set in German quotes. A blank entry falls back to the general
    // wording "Der Ort".
    QTest::newRow("name typed") << " Rosenheim "
                                << "„Rosenheim“ steht nicht in der Liste: Breite, Länge und TZName bitte eintragen.";
    QTest::newRow("no name") << "  " << "Der Ort steht nicht in der Liste: Breite, Länge und TZName bitte eintragen.";
}

void TestPlaceLogic::notInListMessage()
{
    QFETCH(QString, typed);
    QTEST(PlaceExchange::notInListMessage(typed), "message");
}

void TestPlaceLogic::checkRefuses_data()
{
    // The road is carried as an int because the data table holds plain values. The check casts it
    // back to `Road`.
    QTest::addColumn<int>("road");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("tzName");
    QTest::addColumn<int>("field"); // -1: accepted
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("inLine");
    const int birth = int(Road::BirthData);
    const int settings = int(Road::Settings);
    const QString negative = QStringLiteral("geoBreite und geoLänge Dürfen nicht <0 sein!");
    // An empty coordinate is missing, not short of its hemisphere letter.
    const QString noLatitude = QStringLiteral("Es fehlt die geoBreite (z. B. 48.08.15 N).");
    const QString noLongitude = QStringLiteral("Es fehlt die geoLänge (z. B. 011.34.32 O).");
    QTest::newRow("birth data accepted") << birth << "München" << "48.08.00 N" << "011.34.00 O" << "Europe/Berlin"
                                         << -1 << "" << false;
    QTest::newRow("empty zone name") << birth << "München" << "48.08.00 N" << "011.34.00 O" << "" << int(Field::ZoneName)
                                     << "Es fehlt der TZName (z. B. Europe/Berlin): mit „?“ aus der Liste wählen."
                                     << true;
    QTest::newRow("unknown zone name") << settings << "München" << "48.08.00 N" << "011.34.00 O" << "Europe/Berln"
                                       << int(Field::ZoneName)
                                       << "Der TZName „Europe/Berln“ ist unbekannt: mit „?“ aus der Liste wählen."
                                       << true;
    QTest::newRow("negative latitude") << birth << "München" << "-48.12.00 N" << "011.34.00 O" << "Europe/Berlin"
                                       << int(Field::Breite) << negative << false;
    // The longitude sign is refused even though the name is empty too, so the sign checks come
    // before the name check.
    QTest::newRow("negative longitude before empty name")
        << birth << "" << "48.08.00 N" << "-011.34.00 O" << "Europe/Berlin" << int(Field::Laenge) << negative << false;
    // A name of one blank counts as missing on the birth-data road.
    QTest::newRow("empty name") << birth << " " << "48.08.00 N" << "011.34.00 O" << "Europe/Berlin" << int(Field::Ort)
                                << "fehlender Ortsname!" << false;
    // The settings road accepts a place without a name. The name check applies to the birth-data
    // road only.
    QTest::newRow("settings take an empty name")
        << settings << "" << "48.08.00 N" << "011.34.00 O" << "Europe/Berlin" << -1 << "" << false;
    QTest::newRow("empty latitude") << birth << "München" << "" << "011.34.00 O" << "Europe/Berlin"
                                    << int(Field::Breite) << noLatitude << true;
    QTest::newRow("blank longitude on the settings road") << settings << "München" << "48.08.00 N" << "  "
                                                          << "Europe/Berlin" << int(Field::Laenge) << noLongitude
                                                          << true;
    // With both coordinates and the zone name empty, one message covers both coordinates and
    // points at `Breite`. The zone name is not reported, because the coordinates are checked
    // first.
    QTest::newRow("empty coordinates before the zone name")
        << birth << "Kleindorf" << "" << "" << "" << int(Field::Breite)
        << "Es fehlen geoBreite und geoLänge (z. B. 48.08.15 N und 011.34.32 O)." << true;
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
    // A refusal exists exactly when the row names a field. Accepted rows (-1) must return no
    // refusal at all.
    QCOMPARE(r.has_value(), field >= 0);
    if (r) {
        QCOMPARE(int(r->field), field);
        QCOMPARE(r->message, message);
        QTEST(r->inLine, "inLine");
    }
}

namespace {

// The partner is parented to `owner` so it is deleted with it. The place name starts as "alt" so
// that its replacement by "München" can be seen. The birth moment lies in winter, which is why its
// zone is "CET -1,0" whatever the clock says.
StubPartner* birthPartner(QObject* parent, const QString& zone)
{
    auto* p = new StubPartner(Road::BirthData);
    p->setParent(parent);
    p->texts[Field::Zone] = zone;
    p->texts[Field::Ort] = QStringLiteral("alt");
    p->moment = PlacePartner::Moment {QStringLiteral("12.01.1990"), QStringLiteral("12:00:00")};
    return p;
}

// The aggregate order matches how `PlaceFields` is read in these tests: name, latitude, longitude,
// country, zone, zone name. The stored zone "CET -1" is later replaced by the computed form.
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
    // The question shows the computed zone as "Neu" and the partner's old zone as "Alt", then asks
    // whether the old value should stay.
    const QString question = QStringLiteral("Neu: CET -1,0\n Alt:  MEZ -1\nSoll der alte Wert stehen bleiben?");
    // `summerResets` records the flags the partner was reset with. Keeping the old zone gives one
    // reset (`false`), while taking the new one adds a second (`true`).
    QTest::newRow("other zone, Alt") << "MEZ -1" << 1 << QStringList {question} << "MEZ -1" << QList<bool> {false};
    QTest::newRow("other zone, Neu") << "MEZ -1" << 0 << QStringList {question} << "CET -1,0"
                                     << QList<bool> {false, true};
    // The old zone differs only in letter case, so nothing is asked and the partner's text stays
    // as it was, in its own case.
    QTest::newRow("same zone in other case") << "cet -1" << 0 << QStringList() << "cet -1" << QList<bool> {false};
    // Nothing to keep: the new zone without a question (after "Leeren").
    QTest::newRow("empty old zone taken") << "" << 1 << QStringList() << "CET -1,0" << QList<bool> {false, true};
    // An old zone of blanks counts as empty: the new zone is taken without a question, whatever
    // the recorder would answer.
    QTest::newRow("blank old zone taken") << " " << 1 << QStringList() << "CET -1,0" << QList<bool> {false, true};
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
    // Set before the hand-back so that the last check can show `handBack` clears it.
    m1().windows.ErrFlg = true;
    // The recorder answers every question with the given button index and keeps the question texts
    // in `asked`.
    MessageSink::Recorder rec(answer);
    PlaceFields f = muenchen();
    // The clock returns a summer time. On the birth-data road it must be ignored, because the zone
    // comes from the partner's winter birth moment.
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
    // After the hand-back the focus goes to the source field, exactly once, and the partner counts
    // exactly one hand-back.
    QCOMPARE(p->focus, QList<Field> {Field::Quelle});
    QCOMPARE(p->handedBack, 1);
    QVERIFY(!m1().windows.ErrFlg);
}

// On the settings road the zone is computed for the clock's moment, giving summer time "CEST
// -2,0". It replaces the old "MEZ -1" without a question, focus move or summer reset.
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
    // With no partner there is no zone to compute, so the result is `nullopt`, not an empty
    // string.
    QCOMPARE(PlaceExchange::zoneForPartner(f, nullptr, july), std::nullopt);
    QObject owner;
    // A birth-data partner makes the zone follow its winter birth moment. A settings partner makes
    // it follow the clock, so the same place gives two zones.
    QCOMPARE(PlaceExchange::zoneForPartner(f, birthPartner(&owner, QString()), july), QStringLiteral("CET -1,0"));
    StubPartner settings(Road::Settings);
    QCOMPARE(PlaceExchange::zoneForPartner(f, &settings, july), QStringLiteral("CEST -2,0"));
    // `momentOf` writes the date as day.month.year and the time with seconds, both zero-padded:
    // 9:05 becomes "09:05:00".
    QCOMPARE(PlaceExchange::momentOf(QDateTime(QDate(2024, 3, 7), QTime(9, 5))).date, QStringLiteral("07.03.2024"));
    QCOMPARE(PlaceExchange::momentOf(QDateTime(QDate(2024, 3, 7), QTime(9, 5))).time, QStringLiteral("09:05:00"));
}

void TestPlaceLogic::newPlaceWithApostrophe()
{
    PlaceFields f {QStringLiteral("L'Aquila"), QStringLiteral("42.21.00 N"), QStringLiteral("013.24.00 O"),
        QStringLiteral("IT"), QStringLiteral("CET -1"), QStringLiteral("Europe/Rome")};
    // The apostrophe has to survive both the insert and the prefix search. The row is deleted at
    // the end, so the shared database keeps its count for the rollback test.
    const std::optional<qint64> id = PlaceRecords::insertPlace(m_db, f);
    QVERIFY(id);
    QCOMPARE(PlacesFixture::nameOf(m_db, *id), QStringLiteral("L'Aquila"));
    SqlTableModel model(nullptr, &m_db);
    model.setTable(PlaceRecords::kTable);
    // The prefix "L'Aq" finds exactly the new row, whose column 4 holds the country code.
    QVERIFY(model.select(PlaceRecords::nameQuery(), PlaceRecords::nameParams(QStringLiteral("L'Aq"))));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(cellText(model, 0, 4), QStringLiteral("IT"));
    QVERIFY(PlaceRecords::deletePlace(m_db, *id));
    // For an id with no row, `nameOf` gives an empty string, which shows the delete took effect.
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
    // The fixture makes the database reject this kind of statement, so the change fails inside
    // `PlaceRecords`.
    QVERIFY(PlacesFixture::refuse(m_db, statement));
    MessageSink::Recorder rec;
    // Row 7 is the fixture's "Neustadt", checked again at the end to show the delete left it in
    // place.
    const bool done = statement == QLatin1String("DELETE")
        ? PlaceRecords::deletePlace(m_db, 7)
        : PlaceRecords::insertPlace(m_db, muenchen()).has_value();
    // Permission is restored before any check. A failing check returns from the test early and
    // would otherwise leave the table locked for the tests after it.
    PlacesFixture::allow(m_db, statement);
    QVERIFY(!done);
    // Exactly one message reaches the user. It starts with the database-error prefix and carries
    // the rejection text.
    QCOMPARE(rec.shown.size(), 1);
    QVERIFY2(rec.shown.first().startsWith(QStringLiteral("Database Fehler: ")), qPrintable(rec.shown.first()));
    QVERIFY(rec.shown.first().contains(QStringLiteral("Orte ist gesperrt")));
    // No transaction may stay open after the failure, and the row count must match, so a failed
    // insert leaves no partial row.
    QVERIFY(!m_db.inTransaction());
    QCOMPARE(PlacesFixture::count(m_db), before);
    QCOMPARE(PlacesFixture::nameOf(m_db, 7), QStringLiteral("Neustadt"));
}

void TestPlaceLogic::zoneWordAndCountry_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("country");
    // The zone word is the first word in upper case, and the country code is also upper-cased.
    QTest::newRow("zone text") << "mez -1" << "MEZ" << "de" << "DE";
    // A leading blank makes the first word empty. As the row name says, an empty word matches
    // every row. The country code is trimmed, so "D " becomes "D".
    QTest::newRow("leading blank matches every row") << " MEZ -1" << "" << "D " << "D";
    // The country code keeps at most three characters, so "DEUX" becomes "DEU".
    QTest::newRow("word alone") << "UT" << "UT" << "DEUX" << "DEU";
    QTest::newRow("quote") << "O'X 3" << "O'X" << "" << "";
}

void TestPlaceLogic::zoneWordAndCountry()
{
    QFETCH(QString, zone);
    QFETCH(QString, word);
    QFETCH(QString, land);
    QFETCH(QString, country);
    QCOMPARE(ZoneTable::zoneWord(zone), word);
    QCOMPARE(ZoneTable::countryCode(land), country);
}

void TestPlaceLogic::pickedZoneRow_data()
{
    QTest::addColumn<QString>("zeitZone");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("zzStd");
    QTest::addColumn<QString>("szStd");
    QTest::addColumn<QString>("utZeit"); // empty: none
    // 16°22' East: 65.47 minutes before UT, 12:00:00 - 1:05:28 = 10:54:32.
    QTest::newRow("local mean east") << "LMT" << "12:00:00" << "016.22.00 O" << "-1,0911" << "0" << "10:54:32";
    // 7°30' West is 30 minutes behind UT, giving "+0,5", and 18:00:00 plus 0:30 gives 18:30:00.
    QTest::newRow("local mean west") << "LMT" << "18:00:00" << "007.30.00 W" << "+0,5" << "0" << "18:30:00";
    // 15° East is one hour ahead. 00:30:00 minus an hour wraps to 23:30:00; only the time of day
    // is compared, not the day it falls on.
    QTest::newRow("local mean across midnight") << "MOZ" << "00:30:00" << "015.00.00 O" << "-1" << "0" << "23:30:00";
    // The zone word is matched without regard to case. 15° West gives "+1", and 12:00 becomes
    // 13:00.
    QTest::newRow("lower case word") << "lmt" << "12:00:00" << "015.00.00 W" << "+1" << "0" << "13:00:00";
    // Equation of time on 21.06.1985 at 12:00 UT: -102.67 s (-1,0911 + 0,0285).
    QTest::newRow("local true") << "LAT" << "12:00:00" << "016.22.00 O" << "-1,0626" << "0" << "";
    // Any other zone word keeps the row's own stored hours and gives no UT time.
    QTest::newRow("stored zone") << "MEZ" << "12:00:00" << "016.22.00 O" << "-1" << "0" << "";
}

void TestPlaceLogic::pickedZoneRow()
{
    QFETCH(QString, zeitZone);
    QFETCH(QString, time);
    QFETCH(QString, longitude);
    QFETCH(QString, zzStd);
    QFETCH(QString, szStd);
    QFETCH(QString, utZeit);
    // A zone-table row as the zone window holds it. Only the zone word, description and the two
    // hour columns ("-1" and "0") are checked below.
    const ZoneTable::ZoneRow row {zeitZone, QStringLiteral("Beschreibung"), QString(), QStringLiteral("-1"),
        QStringLiteral("0")};
    const ZoneTable::Picked p
        = ZoneTable::pickRow(row, {QStringLiteral("21.06.1985"), time}, longitude, QStringLiteral("48.12.00 N"));
    QCOMPARE(p.fields.zeitZone, zeitZone);
    QCOMPARE(p.fields.beschr, QStringLiteral("Beschreibung"));
    QCOMPARE(p.fields.zzStd, zzStd);
    QCOMPARE(p.fields.szStd, szStd);
    QCOMPARE(p.utZeit.value_or(QString()), utZeit);
}

void TestPlaceLogic::zoneTableHandBack()
{
    StubPartner p(Road::BirthData);
    // Set beforehand so that the check below shows the hand-back leaves the chart entry alone.
    m1().entry.Eing[EingField::ZZ] = QStringLiteral("OEZ -2");
    // The padded word "MEZ  " is trimmed and joined with the row's hours "-1" by one blank.
    ZoneTable::handBack({QStringLiteral("MEZ  "), QString(), QString(), QStringLiteral("-1"), QStringLiteral("0")}, p);
    QCOMPARE(p.texts.value(Field::Zone), QStringLiteral("MEZ -1"));
    // The zone goes to the partner only: the chart shown keeps its own.
    QCOMPARE(m1().entry.Eing[EingField::ZZ], QStringLiteral("OEZ -2"));
    QCOMPARE(p.focus, QList<Field> {Field::Zone});
}

void TestPlaceLogic::zoneNamesOfCountry()
{
    // The fixture's countries come back sorted by their German names.
    const std::optional<QList<CountryRow>> countries = ZoneNames::countriesByName(m_db);
    QVERIFY(countries);
    QStringList names;
    for (const CountryRow& c : *countries)
        names << c.land;
    QCOMPARE(names, QStringList({"Deutschland", "Italien", "Österreich"}));
    SqlTableModel model(nullptr, &m_db);
    model.setTable(ZoneNames::kTable);
    // "DE " with a trailing blank still finds the three German zone names. A country with none
    // gives an empty selection rather than a failure.
    for (const auto& [code, rows] : {std::pair {"DE ", 3}, std::pair {"AT", 1}, std::pair {"IT", 0}}) {
        QVERIFY(model.select(ZoneNames::zoneNamesQuery(), ZoneNames::zoneNamesParams(QString::fromUtf8(code))));
        QCOMPARE(model.rowCount(), rows);
    }
    // The expected window heights grow by 13 per listed zone name from a base of 106: 106, 119 for
    // one, 145 for three.
    QCOMPARE(ZoneNames::windowHeight(3), 145);
    QCOMPARE(ZoneNames::windowHeight(1), 119);
    QCOMPARE(ZoneNames::windowHeight(0), 106);
}

namespace {

// The places window as the zone-name window sees it.
class StubZonePartner : public QObject, public ZoneNamePartner {
public:
    QString zoneCountry() const override { return country; }
    void setZoneCountry(const QString& code) override { country = code; }
    QString zoneLongitude() const override { return QStringLiteral("011.34.00 O"); }
    QString zoneLatitude() const override { return QStringLiteral("48.08.00 N"); }
    void setZoneNameField(const QString& name) override { nameField = name; }
    void setZoneField(const QString& z) override { zone = z; }
    bool hasPlaceRows() const override { return rows; }
    // Returns nothing when no place is selected. Otherwise it records the name and returns the
    // name actually stored, which, when `refused` is set, is a different one. The window shows
    // that name in `nameField`.
    std::optional<QString> storeZoneName(const QString& name) override
    {
        if (!selected)
            return std::nullopt;
        stored << name;
        return refused ? QStringLiteral("Europe/Berlin") : name;
    }
    void focusNewPlace() override { ++focusNeu; }
    // The stub is itself the `QObject` the zone-name window is given.
    QObject* zonePartnerObject() override { return this; }

    QString country = QStringLiteral("at");
    QString nameField;
    QString zone = QStringLiteral("alt");
    bool rows = true;
    bool selected = true;
    bool refused = false;
    QStringList stored;
    int focusNeu = 0;
};

}

void TestPlaceLogic::zoneNameClick_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("nameField");
    // With a selected place, the clicked name is stored and shown. The zone is computed for the
    // clock's summer moment, giving "CEST -2,0".
    QTest::newRow("stored with the selected place") << true << true << false << false << "CEST -2,0"
                                                    << QStringList {"Europe/Vienna"} << "Europe/Vienna";
    QTest::newRow("refused: the stored name shown") << true << true << true << false << "CEST -2,0"
                                                    << QStringList {"Europe/Vienna"} << "Europe/Berlin";
    QTest::newRow("no selected place: nothing stored")
        << true << false << false << false << "CEST -2,0" << QStringList() << "Europe/Vienna";
    // Without any place rows, the click is consumed: nothing is stored, the zone field keeps "alt"
    // and the focus goes to the new-place field once.
    QTest::newRow("no places: focus on Neu") << false << true << false << true << "alt" << QStringList()
                                             << "Europe/Vienna";
}

void TestPlaceLogic::zoneNameClick()
{
    QFETCH(bool, rows);
    QFETCH(bool, selected);
    QFETCH(bool, refused);
    QFETCH(bool, consumed);
    QFETCH(QString, zone);
    QFETCH(QStringList, stored);
    QFETCH(QString, nameField);
    StubZonePartner p;
    p.rows = rows;
    p.selected = selected;
    p.refused = refused;
    // `zoneNameClicked` returns true only when it consumed the click. In every case the partner's
    // country becomes the clicked country's code "AT", replacing the stub's lower-case "at".
    QCOMPARE(ZoneNames::zoneNameClicked(p, QStringLiteral("Europe/Vienna"), QStringLiteral("AT"),
                 [] { return QDateTime(QDate(2024, 7, 1), QTime(10, 0)); }),
        consumed);
    QCOMPARE(p.country, QStringLiteral("AT"));
    QCOMPARE(p.zone, zone);
    QCOMPARE(p.stored, stored);
    QCOMPARE(p.nameField, nameField);
    QCOMPARE(p.focusNeu, consumed ? 1 : 0);
}

// Runs the tests under a `QCoreApplication`, with no windows. The `.moc` include is needed because
// the `Q_OBJECT` class is declared in this `.cpp` file.
QTEST_GUILESS_MAIN(TestPlaceLogic)
#include "tst_placelogic.moc"
