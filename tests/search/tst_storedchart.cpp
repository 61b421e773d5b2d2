// Stored horoscopes without windows: a chart written by the record writer and
// read back, the column texts of old and new rows, the flag word, the comment,
// the zone name, and the transit and house-comparison modes.

#include "core/Angles.h"
#include "core/ChartEvents.h"
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "core/MessageSink.h"
#include "core/TextHelpers.h"
#include "db/Datenbank.h"
#include "db/DbSchema.h"
#include "db/HoroskopRecord.h"
#include "db/SqlConnection.h"
#include "engine/ChartComputation.h"
#include "engine/ChartEngine.h"
#include "engine/HouseGeometry.h"
#include "search/HoroskopCodec.h"
#include "search/StoredChartLoader.h"
#include "support/SampleCharts.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using HoroskopCodec::Column::Count;

// Checks how a stored horoscope row is written by Datenbank::SaveHorRecord1 and read back into the
// shared chart state m1() by HoroskopCodec::decodeRow and StoredChartLoader::load. initTestCase
// opens one database file in a temporary directory as Datenbank::DuvirOV(). init resets the chart
// state, applies start values for a fixed date and empties Horoskope and Laender, so no test sees
// another test's rows. Rows come either from the writer, read back with storedRow, or from row(),
// which gives Count texts in column order with only the named cells filled. The comparison tests
// set current cusps and house widths by hand before loading, because the loader carries stored
// bodies into those houses.
class TestStoredChart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void savedChartLoadsBack();
    void savedAgainKeepsEveryText_data();
    void savedAgainKeepsEveryText();
    void motionMarks_data();
    void motionMarks();
    void storedTexts_data();
    void storedTexts();
    void flagWord_data();
    void flagWord();
    void zoneNameFromCountry_data();
    void zoneNameFromCountry();
    void commentKeptAsStored_data();
    void commentKeptAsStored();
    void modeFollowsFlags_data();
    void modeFollowsFlags();
    void transitOverlay();
    void houseComparison_data();
    void houseComparison();
    void houseIndex_data();
    void houseIndex();

private:
    // One row of Horoskope (36 texts) with the given cells, the rest empty.
    static QStringList row(const QList<std::pair<int, QString>>& cells);
    // Reads the Horoskope row whose HRecNr is nr through SELECT *, giving one text per column in
    // table order. It returns an empty list when the bind fails or no row matches, and the
    // callers' size checks against Count catch that.
    QStringList storedRow(qint64 nr);

    // Holds the database file for the whole run, so it must outlive the connection opened in
    // initTestCase and closed in cleanupTestCase.
    QTemporaryDir m_dir;
};

void TestStoredChart::initTestCase()
{
    // Test mode points QStandardPaths at separate test locations, so the run does not touch the
    // user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    // The connection goes into the shared slot that the writer and the loader both read, which is
    // why every call below passes Datenbank::DuvirOV().
    Datenbank::DuvirOV() = Datenbank::ConnectToDatabase(m_dir.filePath(QStringLiteral("DuvirOV.sdb")));
    QVERIFY(Datenbank::DuvirOV().isOpen());
}

void TestStoredChart::init()
{
    // The state is reset before the tables are cleared, and the start date is fixed, so derived
    // start values never depend on today or on an earlier test.
    resetChartState();
    applyStartupValues(m1(), QDate(2024, 7, 1));
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral("DELETE FROM Horoskope; DELETE FROM Laender;")));
}

void TestStoredChart::cleanupTestCase()
{
    Datenbank::DuvirOV().close();
}

QStringList TestStoredChart::row(const QList<std::pair<int, QString>>& cells)
{
    QStringList r;
    for (int i = 0; i < Count; ++i)
        r << QString();
    // Each column index must lie in 0..Count-1. A later pair for the same column overwrites an
    // earlier one.
    for (const auto& [column, text] : cells)
        r[column] = text;
    return r;
}

QStringList TestStoredChart::storedRow(qint64 nr)
{
    QStringList cells;
    SqlStatement st = Datenbank::DuvirOV().prepare(QStringLiteral("SELECT * FROM Horoskope WHERE HRecNr = ?"));
    // bind counts parameters from 1. next() is false when no row has this HRecNr, which leaves the
    // list empty.
    if (st.bind(1, nr) && st.next()) {
        for (int c = 0; c < st.columnCount(); ++c)
            cells << st.text(c);
    }
    return cells;
}

void TestStoredChart::savedChartLoadsBack()
{
    ChartState& s = m1();
    s.entry.Eing[EingField::VorName] = QStringLiteral("Erika");
    s.entry.Eing[EingField::NachName] = QStringLiteral("O'Brien");
    s.entry.Eing[EingField::GebDatum] = QStringLiteral("12.05.1950");
    s.entry.Eing[EingField::GebZeit] = QStringLiteral("14:30:00");
    s.entry.Eing[EingField::ZZ] = QStringLiteral("MEZ -1");
    s.entry.Eing[EingField::SZ] = QStringLiteral("0");
    // Only six cusps are set; the loader derives the rest. For example, cusp 7 is 5.5 + 180 =
    // 185.5, cusp 10 is 90.125 + 180 = 270.125, and cusp 13 repeats cusp 1.
    const double cusps[6] = {5.5, 33.25, 61.0, 90.125, 120.0, 150.5};
    for (int i = 0; i < 6; ++i)
        s.chart.Hs[size_t(i)] = cusps[i];
    // This gives eleven bodies at 0.5, 10.5, ..., 100.5, each with a blank mark; bodies 6 and 10
    // are then overwritten.
    for (int i = 0; i < 11; ++i) {
        s.chart.pl[size_t(i)] = 10.0 * i + 0.5;
        s.chart.plr[size_t(i)] = QStringLiteral(" ");
    }
    s.chart.pl[6] = 123.456789;
    s.chart.plr[6] = QStringLiteral("R");
    // Body 10 at 355 makes the loaded body 11 its opposite, 355 - 180 = 175, marked R, as the
    // checks below expect.
    s.chart.pl[10] = 355.0;
    // Writes the current m1() chart as the row with record number 5.
    QVERIFY(Datenbank::SaveHorRecord1(5));

    // SQLite's quote() shows the stored texts with their quotes, so a trailing blank mark is
    // visible. A cusp of 5.5 is written as three integer digits and a decimal comma.
    SqlStatement q = Datenbank::DuvirOV().prepare(QStringLiteral("SELECT quote(Hs1), quote(Sa), quote(Mo) FROM Horoskope"));
    QVERIFY(q.next());
    QCOMPARE(q.text(0), QStringLiteral("'005,5'"));
    QCOMPARE(q.text(1), QStringLiteral("'123,456789R'"));
    QCOMPARE(q.text(2), QStringLiteral("'010,5 '")); // a blank mark is written

    // Written with a point by an older program: the same chart.
    for (const QString& hs1 : {QStringLiteral("005,5"), QStringLiteral("005.5")}) {
        // Each pass rewrites Hs1 and then resets the state before loading, so everything checked
        // comes from the row alone.
        SqlStatement up = Datenbank::DuvirOV().prepare(QStringLiteral("UPDATE Horoskope SET Hs1 = ?"));
        QVERIFY(up.bind(1, hs1) && up.exec());
        resetChartState();
        applyStartupValues(m1(), QDate(2024, 7, 1));
        const QStringList cells = storedRow(5);
        QCOMPARE(cells.size(), Count);
        // The spy is created before load, so it counts the single derivedChartsCleared emission
        // the load makes.
        QSignalSpy cleared(&chartEvents(), &ChartEvents::derivedChartsCleared);
        // Mode::Chart means the row replaces the chart being worked on, unlike the transit modes
        // below.
        QCOMPARE(StoredChartLoader::load(cells, Datenbank::DuvirOV(), ChartEngine::groupFate()),
            StoredChartLoader::Mode::Chart);
        QCOMPARE(cleared.size(), 1);
        const ChartResults& c = m1().chart;
        QCOMPARE(c.Hs[0], 5.5);
        QCOMPARE(c.Hs[6], 185.5);
        QCOMPARE(c.Hs[12], 5.5);
        QCOMPARE(c.Hs[9], 270.125);
        QVERIFY(qFuzzyCompare(c.pl[6], 123.456789));
        QCOMPARE(c.plr[6], QStringLiteral("R"));
        QCOMPARE(c.plr[1], QStringLiteral(" ")); // a stored blank is the mark of a direct body
        QCOMPARE(c.pl[11], 175.0);
        QCOMPARE(c.plr[11], QStringLiteral("R"));
        QCOMPARE(m1().entry.HorRecNr, qint64(5));
        QCOMPARE(m1().entry.Eing[EingField::NachName], QStringLiteral("O'Brien"));
        // UTZeit is derived, not stored: 14:30:00 in zone "MEZ -1" with summer time 0 gives
        // 13:30:00.
        QCOMPARE(m1().entry.Eing[EingField::UTZeit], QStringLiteral("13:30:00"));
        // The saved copy holds the loaded entry.
        QCOMPARE(m1().entry.tmp_Eing[EingField::GebDatum], QStringLiteral("12.05.1950"));
        // Places within the houses follow the loaded cusps.
        QVERIFY(c.hswidth[0] > 27.0 && c.hswidth[0] < 28.0);
    }
}

// A chart computed and saved, loaded from the list and saved again: every
// column keeps the text the first save wrote.
void TestStoredChart::savedAgainKeepsEveryText_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    // Each row varies only the date, time, zone and summer texts. The rest of the entry comes from
    // the sample chart set in the test.
    QTest::newRow("zone time") << "12.05.1950" << "14:30:00" << "MEZ -1" << "0";
    QTest::newRow("summer hours") << "15.07.1950" << "14:30:00" << "MEZ -1" << "1";
    // 00:30 in MEZ -1 is 23:30 UT on 31.12.1999, so the derived texts cross a day and a year.
    QTest::newRow("universal time on the day before") << "01.01.2000" << "00:30:00" << "MEZ -1" << "0";
    QTest::newRow("local mean time") << "01.01.1850" << "12:00:00" << "LMT" << "";
    QTest::newRow("Julian calendar") << "12.03.1500 jul" << "12:00:00" << "UT" << "0";
}

void TestStoredChart::savedAgainKeepsEveryText()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    ChartState& s = m1();
    s.paths.PfadRsc = QStringLiteral(VK_RESOURCE_DIR);
    s.paths.PfadEphe = QStringLiteral(VK_RESOURCE_DIR); // holds "DE431/"
    // ephIndex 3 is the choice that the flagWord rows pair with DE431, the files PfadEphe is
    // pointed at.
    s.tables.ephIndex = 3;
    EingRecord& e = s.entry.Eing;
    e = SampleCharts::annaMuster();
    e[EingField::GebDatum] = date;
    e[EingField::GebZeit] = time;
    e[EingField::ZZ] = zone;
    e[EingField::SZ] = summer;
    // JulDatum is cleared so the computation fills it from the date and time instead of keeping
    // the sample's value.
    e[EingField::JulDatum].clear();
    e[EingField::HTitel] = QStringLiteral("Radix");
    e[EingField::Kommentar] = QStringLiteral("{\\rtf1 Hebamme sagt 14:30}");
    Module1::GetHorArt(e[EingField::HTitel]);
    // The recorder collects every message the computation would show. There must be none, and
    // QVERIFY2 prints any that appear.
    MessageSink::Recorder rec;
    QVERIFY(Module1::ShellAntwort(true));
    QVERIFY2(rec.shown.isEmpty(), qPrintable(rec.shown.join(u'\n')));
    // Direct bodies: their blank marks are written.
    QVERIFY(std::count(s.chart.plr.begin(), s.chart.plr.begin() + 11, QStringLiteral(" ")) > 0);
    QVERIFY(Datenbank::SaveHorRecord1(3));
    const QStringList first = storedRow(3);
    QCOMPARE(first.size(), Count);

    // Resetting before the load means the second save can only write what the loader restored from
    // the first row.
    resetChartState();
    applyStartupValues(m1(), QDate(2024, 7, 1));
    QCOMPARE(StoredChartLoader::load(first, Datenbank::DuvirOV(), ChartEngine::groupFate()),
        StoredChartLoader::Mode::Chart);
    QVERIFY(Datenbank::SaveHorRecord1(3));
    const QStringList again = storedRow(3);
    QCOMPARE(again.size(), Count);
    // Columns are compared one by one, so a failure names the column through
    // DbSchema::horoskopeColumns() and shows both texts.
    for (int c = 0; c < Count; ++c)
        QVERIFY2(again.at(c) == first.at(c),
            qPrintable(QStringLiteral("%1: \"%2\" became \"%3\"")
                           .arg(DbSchema::horoskopeColumns().value(c), first.at(c), again.at(c))));
}

void TestStoredChart::motionMarks_data()
{
    QTest::addColumn<QString>("sa");
    QTest::addColumn<QString>("mk");
    QTest::addColumn<QString>("saMark");
    QTest::addColumn<QString>("mkMark");

    // The first text goes to column 25 and the second to column 29, which the test reads back as
    // marks[6] and marks[10]. A node text ending in a digit other than 0 drops every mark read
    // from the decimals, even Sa's R. A node ending in 0, or an empty node, keeps them.
    QTest::newRow("marks written") << "123,456789R"
                                   << "030,5D"
                                   << "R"
                                   << "D";
    QTest::newRow("blank marks") << "123,4 "
                                 << "030,5 "
                                 << " "
                                 << " ";
    QTest::newRow("no marks after the decimals") << "123,4"
                                                 << "030,5"
                                                 << ""
                                                 << "";
    QTest::newRow("node ending in a digit: no marks") << "123,4R"
                                                      << "125,04287"
                                                      << ""
                                                      << "";
    QTest::newRow("node ending in 0 keeps marks") << "123,4R"
                                                  << "125,0"
                                                  << "R"
                                                  << "";
    QTest::newRow("empty node keeps marks") << "123,4D"
                                            << ""
                                            << "D"
                                            << "";
}

void TestStoredChart::motionMarks()
{
    QFETCH(QString, sa);
    QFETCH(QString, mk);
    QFETCH(QString, saMark);
    QFETCH(QString, mkMark);
    // Only columns 25 and 29 are filled; every other cell is empty.
    const HoroskopCodec::StoredChart c = HoroskopCodec::decodeRow(row({{25, sa}, {29, mk}}));
    QCOMPARE(c.marks[6], saMark);
    QCOMPARE(c.marks[10], mkMark);
    // marks[11] is R in every row, even with an empty node column, so it does not come from a
    // stored mark.
    QCOMPARE(c.marks[11], QStringLiteral("R"));
    // Bodies whose columns are empty get an empty mark, not the blank that a direct body stores.
    for (size_t i : {0, 1, 5, 9})
        QCOMPARE(c.marks[i], QString());
}

void TestStoredChart::storedTexts_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("loaded");

    // The date column drops a trailing V or NV but keeps " jul". The time column turns only its
    // first _ into a colon. Source, data type and Julian day pass into their fields unchanged.
    QTest::newRow("date with V") << 4 << "12.03.1950V" << 3 << "12.03.1950";
    QTest::newRow("date with NV") << 4 << "12.03.1950NV" << 3 << "12.03.1950";
    QTest::newRow("Julian date kept") << 4 << "12.03.1500 jul" << 3 << "12.03.1500 jul";
    QTest::newRow("time with _") << 5 << "12_30" << 4 << "12:30";
    QTest::newRow("only the first _") << 5 << "12_30_15" << 4 << "12:30_15";
    QTest::newRow("source") << 31 << "Buch" << 15 << "Buch";
    QTest::newRow("data type") << 30 << "19" << 0 << "19";
    QTest::newRow("stored Julian day") << 32 << "2433000.5" << 14 << "2433000.5";
}

void TestStoredChart::storedTexts()
{
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(int, field);
    QFETCH(QString, loaded);
    // Each row names the field index that its column lands in, for example column 4 to field 3 and
    // column 30 to field 0.
    QCOMPARE(HoroskopCodec::decodeRow(row({{column, stored}})).eing[size_t(field)], loaded);
}

void TestStoredChart::flagWord_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("ephBefore");
    QTest::addColumn<bool>("julian");
    QTest::addColumn<int>("ephIndex");
    QTest::addColumn<QString>("julDatum");
    QTest::addColumn<qint64>("savedFlags");

    // 12.03.1700 (Julian) 12:00 MEZ is 11:00 UT: JD 2341982.5 (1 Jan) + 71 days + 11/24.
    QTest::newRow("Julian, DE431") << "33"
                                   << "12.03.1700 jul" << 0 << true << 3 << "2342053,95833333" << qint64(33);
    // Here only the " jul" in the date makes the chart Julian. Saving rebuilds the word from the
    // decoded fields, so a stored 32 comes back as 33.
    QTest::newRow("jul in the date alone") << "32"
                                           << "12.03.1700 jul" << 0 << true << 3 << "2342053,95833333" << qint64(33);
    // The Gregorian 12.03.1700 is 11 days later.
    QTest::newRow("Gregorian, Moshier, radix kind") << "68"
                                                    << "12.03.1700" << 3 << false << 0 << "2342042,95833333"
                                                    << qint64(68);
    // ephIndex keeps its earlier 2, and the word saved from the loaded fields is 17, not the
    // stored 1.
    QTest::newRow("no ephemeris bit keeps the choice") << "1"
                                                       << "12.03.1700 jul" << 2 << true << 2 << "2342053,95833333"
                                                       << qint64(17);
    // With an empty word ephIndex stays 1, and the saved word, 8, is built from the fields alone.
    QTest::newRow("empty word") << ""
                                << "12.03.1700" << 1 << false << 1 << "2342042,95833333" << qint64(8);
}

void TestStoredChart::flagWord()
{
    QFETCH(QString, flags);
    QFETCH(QString, date);
    QFETCH(int, ephBefore);
    QFETCH(bool, julian);
    QFETCH(int, ephIndex);
    QFETCH(QString, julDatum);
    QFETCH(qint64, savedFlags);
    // ephIndex is set before the load so rows whose word chooses no ephemeris show the earlier
    // choice kept.
    m1().tables.ephIndex = ephBefore;
    // An empty column 1 loads as record number 0. Date, time, zone, summer time and the word in
    // column 35 are the only other cells.
    const QStringList cells = row({{1, ""}, {4, date}, {5, "12:00:00"}, {10, "MEZ -1"}, {11, "0"}, {35, flags}});
    StoredChartLoader::load(cells, Datenbank::DuvirOV(), ChartEngine::groupFate());
    const ChartState& s = m1();
    QCOMPARE(s.entry.HorRecNr, qint64(0));
    // The stored word as text; the word itself as the decoded fields give it.
    QCOMPARE(s.entry.HFlags, savedFlags);
    QCOMPARE(s.entry.Eing[EingField::Flags], QString::number(TextHelpers::leadingInt(flags)));
    QCOMPARE(s.entry.Flg_Jul, julian);
    QCOMPARE(s.tables.ephIndex, ephIndex);
    QCOMPARE(s.entry.Eing[EingField::JulDatum], julDatum);

    // Saved again: the word as the loaded fields give it.
    QVERIFY(Datenbank::SaveHorRecord1(9));
    // Reads the number at the start of column 35 of the row just saved.
    QCOMPARE(TextHelpers::leadingInt(storedRow(9).value(35)), savedFlags);
}

void TestStoredChart::zoneNameFromCountry_data()
{
    QTest::addColumn<QString>("land");
    QTest::addColumn<QString>("zone");
    QTest::newRow("code") << "DE"
                          << "Europe/Berlin";
    QTest::newRow("first two letters") << "AT "
                                       << "Europe/Vienna";
    QTest::newRow("unknown code") << "XX"
                                  << "";
    QTest::newRow("quote in the code") << "D'"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestStoredChart::zoneNameFromCountry()
{
    QFETCH(QString, land);
    QFETCH(QString, zone);
    // init empties Laender, so these two countries are the only ones each row can match.
    QVERIFY(Datenbank::DuvirOV().exec(QStringLiteral(
        "INSERT INTO Laender (Land, L_Iso, tzName) VALUES ('Deutschland', 'DE', 'Europe/Berlin'),"
        " ('Österreich', 'AT', 'Europe/Vienna')")));
    // A zone name set beforehand must be replaced, including by an empty one when the code is
    // unknown, contains a quote, or is empty.
    m1().entry.Eing[EingField::ZoneName] = QStringLiteral("Asia/Tokyo");
    // Column 9 holds the country text. Its first two letters are matched against L_Iso, so "AT "
    // finds Europe/Vienna.
    StoredChartLoader::load(row({{4, "01.01.1990"}, {9, land}}), Datenbank::DuvirOV(), ChartEngine::groupFate());
    QCOMPARE(m1().entry.Eing[EingField::ZoneName], zone);
}

void TestStoredChart::commentKeptAsStored_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hasComment");
    QTest::newRow("RTF") << "{\\rtf1\\ansi {\\b Fett} und normal}" << true;
    QTest::newRow("plain") << "Zeile 1\nZeile 2" << true;
    // RTF that holds no text counts as no comment, yet the stored text is still kept in Kommentar.
    QTest::newRow("empty RTF") << "{\\rtf1\\ansi }" << false;
    QTest::newRow("none") << "" << false;
}

void TestStoredChart::commentKeptAsStored()
{
    QFETCH(QString, stored);
    QFETCH(bool, hasComment);
    // Flg_Komment starts opposite to the expected value, so the check proves that load sets it
    // either way.
    m1().mode.Flg_Komment = !hasComment;
    StoredChartLoader::load(row({{4, "01.01.1990"}, {33, stored}}), Datenbank::DuvirOV(), ChartEngine::groupFate());
    // The next save writes the comment with its formatting.
    QCOMPARE(m1().entry.Eing[EingField::Kommentar], stored);
    QCOMPARE(m1().mode.Flg_Komment, hasComment);
}

void TestStoredChart::modeFollowsFlags_data()
{
    QTest::addColumn<bool>("trans");
    QTest::addColumn<bool>("hsv");
    QTest::addColumn<StoredChartLoader::Mode>("mode");
    QTest::newRow("chart") << false << false << StoredChartLoader::Mode::Chart;
    // Flg_HsV alone still gives Chart. Transit needs Flg_Trans, and house comparison needs both
    // flags.
    QTest::newRow("comparison flag alone") << false << true << StoredChartLoader::Mode::Chart;
    QTest::newRow("transit") << true << false << StoredChartLoader::Mode::Transit;
    QTest::newRow("house comparison") << true << true << StoredChartLoader::Mode::HouseComparison;
}

void TestStoredChart::modeFollowsFlags()
{
    QFETCH(bool, trans);
    QFETCH(bool, hsv);
    QFETCH(StoredChartLoader::Mode, mode);
    ModeFlags f;
    f.Flg_Trans = trans;
    f.Flg_HsV = hsv;
    QCOMPARE(StoredChartLoader::modeOf(f), mode);
}

void TestStoredChart::transitOverlay()
{
    // The current chart gets record 17, last name Radix and body 0 at 99, so the checks can show
    // that loading a transit leaves it alone.
    ChartState& s = m1();
    s.mode.Flg_Trans = true;
    s.entry.HorRecNr = 17;
    s.entry.Eing[EingField::NachName] = QStringLiteral("Radix");
    s.chart.pl[0] = 99.0;
    // Column 19 holds body 0 and column 29 body 10. In transit mode the loader puts them into trpl
    // instead of pl.
    const QStringList cells = row({{1, "3"}, {2, "Anna"}, {3, "Muster"}, {4, "01.02.1990"}, {19, "311,5"},
        {29, "100,25R"}, {35, "33"}});
    QCOMPARE(StoredChartLoader::load(cells, Datenbank::DuvirOV(), ChartEngine::groupFate()),
        StoredChartLoader::Mode::Transit);
    // Subtitle2 joins "Transite:" and the stored date. Subtitle1 of the chart being worked on gets
    // the stored first and last name.
    QCOMPARE(s.entry.TrEing[EingField::Subtitle2], QStringLiteral("Transite:01.02.1990"));
    QCOMPARE(s.entry.TrEing[EingField::GebDatum], QStringLiteral("01.02.1990"));
    QCOMPARE(s.entry.Eing[EingField::Subtitle1], QStringLiteral("Anna Muster"));
    QCOMPARE(s.chart.trpl[0], 311.5);
    // trpl[11] is the opposite of stored body 10: 100.25 + 180 = 280.25.
    QCOMPARE(s.chart.trpl[11], 280.25);
    // The chart being worked on stays.
    QCOMPARE(s.entry.HorRecNr, qint64(17));
    QCOMPARE(s.entry.Eing[EingField::NachName], QStringLiteral("Radix"));
    QCOMPARE(s.chart.pl[0], 99.0);
    QCOMPARE(s.entry.HFlags, qint64(0));
}

void TestStoredChart::houseComparison_data()
{
    QTest::addColumn<double>("rhythm");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("body");
    QTest::addColumn<double>("carried");

    // Stored houses of 30 degrees from 0; current cusps 100, 140, 170, 200,
    // 230, 260 and their opposites. Half of house 1 is 120.
    QTest::newRow("Sun, rhythm 7") << 7.0 << 19 << "015,0" << 0 << 120.0;
    // Rhythm 7 or 0 gives the same carried place in these rows.
    QTest::newRow("Sun, rhythm 0") << 0.0 << 19 << "015,0" << 0 << 120.0;
    // Exactly on cusp 8: the end of house 7 (280..320).
    QTest::newRow("on a cusp") << 7.0 << 23 << "210,0" << 4 << 320.0;
    // Stored 345 is the middle of the stored house 12 (330..360). The current house 12 runs from
    // cusp 12 at 80 to cusp 1 at 100, 20 degrees wide, so the body lands at 80 + 10 = 90.
    QTest::newRow("in the house over 0 degrees") << 7.0 << 20 << "345,0 " << 1 << Java::fmod360(80.0 + 20.0 * 0.5);
    // Node at 45 (house 2, half): 155; opposite node 225 (house 8, half): 335.
    QTest::newRow("opposite node") << 7.0 << 29 << "045,0" << 11 << 335.0;
}

void TestStoredChart::houseComparison()
{
    QFETCH(double, rhythm);
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(int, body);
    QFETCH(double, carried);
    ChartState& s = m1();
    s.mode.Flg_Trans = true;
    s.mode.Flg_HsV = true;
    s.trigger.rhythmus = rhythm;
    const double current[6] = {100, 140, 170, 200, 230, 260};
    // Cusps 7 to 12 are the opposites of cusps 1 to 6, brought into 0..360; for example, 200 gives
    // 20.
    for (int i = 0; i < 6; ++i) {
        s.chart.Hs[size_t(i)] = current[i];
        s.chart.Hs[size_t(i + 6)] = current[i] + 180.0 - (current[i] >= 180.0 ? 360.0 : 0.0);
    }
    // Cusp 13 repeats cusp 1 so the last house closes before the widths are computed.
    s.chart.Hs[12] = s.chart.Hs[0];
    // Widths are computed from the same cusps and copied into hswidth, where the loader reads
    // them; 14 values are copied.
    const QList<double> widths = HouseGeometry::Calc_HsWidths(s.chart.Hs);
    std::copy_n(widths.begin(), 14, s.chart.hswidth.begin());

    QList<std::pair<int, QString>> cells {{4, "01.02.1990"}, {column, stored}};
    // Stored cusps 0, 30, ..., 150 go into columns 13 to 18, giving the stored houses of 30
    // degrees.
    for (int i = 0; i < 6; ++i)
        cells.append({13 + i, QString::number(30 * i)});
    QCOMPARE(StoredChartLoader::load(row(cells), Datenbank::DuvirOV(), ChartEngine::groupFate()),
        StoredChartLoader::Mode::HouseComparison);
    // The bound of 1e-9 allows for floating-point arithmetic on the widths instead of demanding
    // exact equality.
    QVERIFY2(qAbs(s.chart.trpl[size_t(body)] - carried) < 1e-9, qPrintable(QString::number(s.chart.trpl[size_t(body)])));
    QCOMPARE(s.entry.TrEing[EingField::Subtitle2], QStringLiteral("HsVergleich:01.02.1990"));
}

void TestStoredChart::houseIndex_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("house");
    // Cusp 12 at 350, cusp 1 at 20, cusp 2 at 50, then every 30 degrees.
    QTest::newRow("5 in house 12") << 5.0 << 11;
    QTest::newRow("355 in house 12") << 355.0 << 11;
    QTest::newRow("30 in house 1") << 30.0 << 0;
    // A longitude on a cusp belongs to the house that ends there, except on cusp 1, where it
    // starts house 1. Results are 0-based house indexes.
    QTest::newRow("on cusp 2: end of house 1") << 50.0 << 0;
    QTest::newRow("on cusp 1: start of house 1") << 20.0 << 0;
    QTest::newRow("on cusp 12: end of house 11") << 350.0 << 10;
    QTest::newRow("215 in house 7") << 215.0 << 6;
}

void TestStoredChart::houseIndex()
{
    QFETCH(double, longitude);
    QFETCH(int, house);
    std::array<double, 13> cusps {};
    // This gives cusps 20, 50, ..., 350 after fmod360. Cusp 13 repeats cusp 1 so house 12 wraps
    // over 0.
    for (int i = 0; i < 12; ++i)
        cusps[size_t(i)] = Java::fmod360(20.0 + 30.0 * i);
    cusps[12] = cusps[0];
    std::array<double, 12> longitudes {};
    // Every body gets the same longitude, and both the first and last results are checked, so the
    // house found does not depend on which body it is.
    longitudes.fill(longitude);
    const std::array<int, 12> houses = StoredChartLoader::CalcPlHsNr(longitudes, cusps);
    QCOMPARE(houses[0], house);
    QCOMPARE(houses[11], house);
}

QTEST_GUILESS_MAIN(TestStoredChart)
#include "tst_storedchart.moc"
