// Zone texts, the universal-time preview, the ephemeris range, the classifying
// controls and the country table of the birth-data entry.
#include "../db/OtherProgram.h"
#include "core/ChartState.h"
#include "db/DbIntegrity.h"
#include "db/OlderFiles.h"
#include "db/SqlConnection.h"
#include "db/SqlStatement.h"
#include "engine/EngineRuns.h"
#include "entry/CountryTable.h"
#include "entry/EntryControls.h"
#include "entry/EntryZone.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// QtTest pairs each slot with its _data slot: the _data slot declares typed columns with addColumn
// and adds one named row per case, then the plain slot runs once per row and reads it with QFETCH.
// The column names and types in both slots must match exactly, and a failure report names the row
// that broke.
class TestEntryLogic : public QObject {
    Q_OBJECT

private slots:
    void tidyOnLeave_data();
    void tidyOnLeave();
    void completion_data();
    void completion();
    void summerSign_data();
    void summerSign();
    void previewUT_data();
    void previewUT();
    void ephemerisRange_data();
    void ephemerisRange();
    void rangeMessage();
    void previewOutOfRange_data();
    void previewOutOfRange();
    void coveredYears_data();
    void coveredYears();
    void installedYears();
    void bcToggle_data();
    void bcToggle();
    void julToggle_data();
    void julToggle();
    void openDate_data();
    void openDate();
    void typeAndSourceRows_data();
    void typeAndSourceRows();
    void chartKindRows();
    void ephemerisChoice();
    void countryTable_data();
    void countryTable();
    void zoneByBirthDate_data();
    void zoneByBirthDate();
};

// The rows show the zone text left behind when the field loses focus. A universal zone word on its
// own gains " 0" hours and sets the summer hours to "0". Any other word without hours gains only a
// trailing blank. Runs of blanks between word and hours shrink to one, and an empty field becomes
// a single blank.
void TestEntryLogic::tidyOnLeave_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer"); // "-" for unchanged
    QTest::newRow("UT gets its hours") << "UT"
                                       << "UT 0"
                                       << "0";
    QTest::newRow("WEZ gets its hours") << "WEZ"
                                        << "WEZ 0"
                                        << "0";
    QTest::newRow("MESZ is no universal word") << "MESZ"
                                               << "MESZ "
                                               << "-";
    QTest::newRow("CET -1 stays") << "CET -1"
                                  << "CET -1"
                                  << "-";
    QTest::newRow("blanks between word and hours") << "CET   -1"
                                                   << "CET -1"
                                                   << "-";
    QTest::newRow("EST 5 stays") << "EST 5"
                                 << "EST 5"
                                 << "-";
    QTest::newRow("empty becomes a blank") << ""
                                           << " "
                                           << "-";
}

void TestEntryLogic::tidyOnLeave()
{
    QFETCH(QString, typed);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    // Tidied carries the cleaned zone text and optional summer hours; only the universal words
    // produce summer hours.
    const EntryZone::Tidied t = EntryZone::tidyOnLeave(typed);
    QCOMPARE(t.zone, zone);
    // An empty optional means the summer field is to be left alone; value_or turns that into "-"
    // so it can be compared with the data column.
    QCOMPARE(t.summer.value_or(QStringLiteral("-")), summer);
}

// GDFCheckZeitZone completes a zone the way tidyOnLeave does, but it also reports ok. On empty
// input it differs: the result is not ok and stays empty instead of becoming a blank. The "utc"
// row shows that universal words match regardless of case, while the typed case is kept in the
// result.
void TestEntryLogic::completion_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QString>("summer");
    QTest::newRow("empty") << "" << false << ""
                           << "-";
    QTest::newRow("MEZ -1 unchanged") << "MEZ -1" << true << "MEZ -1"
                                      << "-";
    QTest::newRow("GMT") << "GMT" << true << "GMT 0"
                         << "0";
    QTest::newRow("utc lower case") << "utc" << true << "utc 0"
                                    << "0";
    // Only whole words are universal: parts of "GMT UT UTC WET WEZ" are not.
    QTest::newRow("T is no zone word") << "T" << true << "T "
                                       << "-";
    QTest::newRow("WE is no zone word") << "WE" << true << "WE "
                                        << "-";
    QTest::newRow("MEZ alone") << "MEZ" << true << "MEZ "
                               << "-";
}

void TestEntryLogic::completion()
{
    QFETCH(QString, zone);
    QFETCH(bool, ok);
    QFETCH(QString, completed);
    QFETCH(QString, summer);
    // Completed bundles ok, the completed zone text and optional summer hours, so one call answers
    // all three checks.
    const EntryZone::Completed c = EntryZone::GDFCheckZeitZone(zone);
    QCOMPARE(c.ok, ok);
    QCOMPARE(c.zone, completed);
    QCOMPARE(c.summer.value_or(QStringLiteral("-")), summer);
}

// Positive summer hours gain a leading minus, and a decimal point is shown as a comma, so "2.5"
// becomes "-2,5". Hours that are already negative, zero or empty return no value, which this test
// reads as "-".
void TestEntryLogic::summerSign_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // "-" for unchanged
    QTest::newRow("1") << "1"
                       << "-1";
    QTest::newRow("2.5") << "2.5"
                         << "-2,5";
    QTest::newRow("2,5") << "2,5"
                         << "-2,5";
    QTest::newRow("-1 stays") << "-1"
                              << "-";
    QTest::newRow("0 stays") << "0"
                             << "-";
    QTest::newRow("empty stays") << ""
                                 << "-";
}

void TestEntryLogic::summerSign()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(EntryZone::summerSign(typed).value_or(QStringLiteral("-")), shown);
}

// Universal time is the local time plus the zone hours plus the summer hours. For example, MEZ -1
// with summer 0 at 00:30 gives 23:30 of the previous day, and EST 5 at 23:30 gives 04:30 of the
// next day. utDate stays empty whenever the day does not change. zoneAfter and summerAfter show
// the zone text after tidying, where LMT gains hours computed from the longitude.
void TestEntryLogic::previewUT_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("zoneAfter");
    QTest::addColumn<QString>("summerAfter");
    QTest::addColumn<QString>("utTime");
    QTest::addColumn<QString>("utDate");
    QTest::newRow("UT at noon") << "01.06.2000"
                                << "12:00:00"
                                << "UT"
                                << ""
                                << "013.24.00 O"
                                << "UT 0"
                                << "0"
                                << "12:00:00"
                                << "";
    QTest::newRow("MEZ after midnight goes back a day") << "01.01.2000"
                                                        << "00:30:00"
                                                        << "MEZ -1"
                                                        << "0"
                                                        << "013.24.00 O"
                                                        << "MEZ -1"
                                                        << "0"
                                                        << "23:30:00"
                                                        << "31.12.1999";
    QTest::newRow("EST late evening goes to the next day") << "31.12.1999"
                                                           << "23:30:00"
                                                           << "EST 5"
                                                           << ""
                                                           << "075.00.00 W"
                                                           << "EST 5"
                                                           << ""
                                                           << "04:30:00"
                                                           << "01.01.2000";
    // A zone word without hours adds nothing, so only the summer hours count: 12:00 - 1 h = 11:00.
    // The zone text stays bare, without a trailing blank.
    QTest::newRow("MEZ without hours, summer -1") << "01.06.2000"
                                                  << "12:00:00"
                                                  << "MEZ"
                                                  << "-1"
                                                  << "013.24.00 O"
                                                  << "MEZ"
                                                  << "-1"
                                                  << "11:00:00"
                                                  << "";
    // 13.4 degrees East: 13.4 * 4 min = 53.6 min = 0.89333 h.
    QTest::newRow("LMT at 13.4 degrees East") << "01.06.1850"
                                              << "12:00:00"
                                              << "LMT"
                                              << ""
                                              << "013.24.00 O"
                                              << "LMT -0,8933"
                                              << "0"
                                              << "11:06:24"
                                              << "";
    // A West longitude flips the sign: 12:00 + 53 min 36 s = 12:53:36, and the zone text shows
    // +0,8933.
    QTest::newRow("LMT at 13.4 degrees West") << "01.06.1850"
                                              << "12:00:00"
                                              << "LMT"
                                              << ""
                                              << "013.24.00 W"
                                              << "LMT +0,8933"
                                              << "0"
                                              << "12:53:36"
                                              << "";
    // Berlin's longitude 13°24'38" E: 53 min 38.53 s, so 14:30 LMT is 13:36:21.47
    // UT, as the chart computes and stores it. The zone text's hours
    // (0,894 h = 53 min 38.4 s) would give 13:36:22.
    QTest::newRow("LMT Berlin 1880, to the chart's second") << "14.03.1880"
                                                            << "14:30:00"
                                                            << "LMT"
                                                            << ""
                                                            << "013.24.38 O"
                                                            << "LMT -0,894"
                                                            << "0"
                                                            << "13:36:21"
                                                            << "";
    // An incomplete date yields no universal date, but the time is still converted: 14:30 - 1 h =
    // 13:30.
    QTest::newRow("date still being typed") << "14.03."
                                            << "14:30:00"
                                            << "MEZ -1"
                                            << "0"
                                            << "013.24.38 O"
                                            << "MEZ -1"
                                            << "0"
                                            << "13:30:00"
                                            << "";
    // "Leeren" empties date and time while the zone is still the previous
    // chart's: no time, no universal time.
    QTest::newRow("time emptied by Leeren") << ""
                                            << ""
                                            << "AEST -10,0"
                                            << ""
                                            << "151.12.26 O"
                                            << "AEST -10,0"
                                            << ""
                                            << ""
                                            << "";
    // A time of one blank counts as empty, as in the row above, so no time or date is produced
    // even though the date is complete.
    QTest::newRow("time emptied, date given") << "12.01.1990"
                                              << " "
                                              << "MEZ -1"
                                              << "0"
                                              << "013.24.38 O"
                                              << "MEZ -1"
                                              << "0"
                                              << ""
                                              << "";
    // The Julian suffix is kept and Julian leap years apply. Since 1500 is divisible by 4, 23:00 +
    // 5 h passes into 29 February.
    QTest::newRow("Julian date over midnight") << "28.02.1500 jul"
                                               << "23:00:00"
                                               << "EST 5"
                                               << ""
                                               << "075.00.00 W"
                                               << "EST 5"
                                               << ""
                                               << "04:00:00"
                                               << "29.02.1500 jul";
}

void TestEntryLogic::previewUT()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(QString, longitude);
    QFETCH(QString, zoneAfter);
    QFETCH(QString, summerAfter);
    QFETCH(QString, utTime);
    QFETCH(QString, utDate);
    // Every row gets the same latitude and false as the last argument, so only the fetched fields
    // vary between cases.
    const EntryZone::Preview p
        = EntryZone::previewUT(date, time, zone, summer, longitude, QStringLiteral("52.30.00 N"), false);
    QCOMPARE(p.zone.zone, zoneAfter);
    QCOMPARE(p.zone.summer, summerAfter);
    QCOMPARE(p.utTime, utTime);
    QCOMPARE(p.utDate, utDate);
}

// LINT -14 and AoE 12 are the extreme real zones that must still be accepted. The values -100,
// 99999 and a 30-digit number are refused, and so are summer hours of -15.
void TestEntryLogic::previewOutOfRange_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("summer");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("refused");
    QTest::newRow("pasted 30-digit zone") << "XYZ 999999999999999999999999999999"
                                          << "0"
                                          << "013.24.00 O" << true;
    QTest::newRow("CET -100") << "CET -100"
                              << "0"
                              << "013.24.00 O" << true;
    QTest::newRow("XYZ 99999") << "XYZ 99999"
                               << ""
                               << "013.24.00 O" << true;
    QTest::newRow("summer hours -15") << "MEZ -1"
                                      << "-15"
                                      << "013.24.00 O" << true;
    QTest::newRow("Line Islands +14 is a zone") << "LINT -14"
                                                << "0"
                                                << "013.24.00 O" << false;
    QTest::newRow("Baker Island -12 is a zone") << "AoE 12"
                                                << "0"
                                                << "013.24.00 O" << false;
    // A longitude beyond the globe gives local mean time beyond any zone.
    QTest::newRow("LMT of 999 degrees") << "LMT"
                                        << ""
                                        << "999.00.00 O" << true;
}

// Out-of-range hours give no times, only the message for the zone field.
void TestEntryLogic::previewOutOfRange()
{
    QFETCH(QString, zone);
    QFETCH(QString, summer);
    QFETCH(QString, longitude);
    QFETCH(bool, refused);
    // The date and time are fixed and valid, so any refusal can only come from the zone, the
    // summer hours or the longitude.
    const EntryZone::Preview p = EntryZone::previewUT(QStringLiteral("01.02.1980"), QStringLiteral("12:00:00"), zone,
        summer, longitude, QStringLiteral("52.30.00 N"), false);
    // A refused row must carry this exact message for the zone field, and an accepted row must
    // carry none.
    QCOMPARE(p.zoneError, refused ? QStringLiteral("Eingabefehler! Wertebereich überschritten.") : QString());
    // utTime is empty exactly when a row is refused, so the accepted extreme zones still yield a
    // time.
    QCOMPARE(p.utTime.isEmpty(), refused);
    // utDate is checked only for refusals. An accepted row can cross midnight: LINT -14 at 12:00
    // gives 22:00 of the previous day, so its utDate is not empty.
    if (refused)
        QVERIFY(p.utDate.isEmpty());
}

// The row names give indexes 0 to 3 as Moshier, DE406, DE422 and DE431. Each limit year is outside
// and the year before it is inside: Moshier goes to 2999, with -3000 also outside, DE406 to 5399,
// DE422 to 2999 and DE431 to 13199. The "jul" row shows that a Julian suffix does not move the
// limit, and an unknown index is never outside.
void TestEntryLogic::ephemerisRange_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("eph");
    QTest::addColumn<bool>("outside");
    QTest::newRow("Moshier 2999") << "31.12.2999" << 0 << false;
    QTest::newRow("Moshier 3000") << "01.01.3000" << 0 << true;
    QTest::newRow("Moshier -3000") << "01.01.-3000" << 0 << true;
    QTest::newRow("Moshier 3000 jul") << "01.01.3000 jul" << 0 << true;
    QTest::newRow("DE406 5399") << "01.01.5399" << 1 << false;
    QTest::newRow("DE406 5400") << "01.01.5400" << 1 << true;
    QTest::newRow("DE422 2999") << "01.01.2999" << 2 << false;
    QTest::newRow("DE422 3000") << "01.01.3000" << 2 << true;
    QTest::newRow("DE431 13199") << "01.01.13199" << 3 << false;
    QTest::newRow("DE431 13200") << "01.01.13200" << 3 << true;
    QTest::newRow("unknown index") << "01.01.99999" << 7 << false;
    // The files of Debian's swe-standard-data: -5400 ... 5399 (swetest fails
    // from 1.1.5400 on: "sepl_54.se1 not found").
    QTest::newRow("DE431 files 5399") << "31.12.5399" << 13 << false;
    QTest::newRow("DE431 files 5400") << "01.01.5400" << 13 << true;
    QTest::newRow("DE431 files -5400") << "01.01.-5400" << 13 << false;
    QTest::newRow("DE431 files -5401") << "31.12.-5401" << 13 << true;
    QTest::newRow("DE431 files 13199") << "01.01.13199" << 13 << true;
}

void TestEntryLogic::ephemerisRange()
{
    QFETCH(QString, date);
    QFETCH(int, eph);
    QFETCH(bool, outside);
    // Index 13: DE431 with the range of the installed files.
    EphemerisFiles files {false, false, true};
    // Index 13 is a test code, not a real ephemeris. It stores the installed files' years and then
    // becomes index 3, so the same DE431 check now uses those years; 13199 turns outside and -5400
    // stays inside.
    if (eph == 13) {
        files.de431FirstYear = -5400;
        files.de431LastYear = 5399;
        eph = 3;
    }
    // chk_jplRange returns true when the date falls outside the chosen ephemeris.
    QCOMPARE(EntryZone::chk_jplRange(date, eph, files), outside);
}

// The files come as planet (sepl) and Moon (semo) pairs. The covered run starts at the _18 pair,
// 1800 to 2399, and extends block by block while both files of the neighbouring block exist. In
// "around year 0", the pairs _12, _06, _00 and m06 carry the start down to -600. Without the _18
// pair the result is 0 to -1, an empty range.
void TestEntryLogic::coveredYears_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("one block") << QStringList {"sepl_18", "semo_18"} << 1800 << 2399;
    QTest::newRow("around year 0") << QStringList {"sepl_18", "semo_18", "sepl_12", "semo_12", "sepl_06", "semo_06",
        "sepl_00", "semo_00", "seplm06", "semom06"}
                                   << -600 << 2399;
    QTest::newRow("planets without Moon end the run")
        << QStringList {"sepl_18", "semo_18", "sepl_24", "semo_24", "sepl_30"} << 1800 << 2999;
    QTest::newRow("a gap ends the run") << QStringList {"sepl_18", "semo_18", "sepl_30", "semo_30"} << 1800 << 2399;
    QTest::newRow("no 1800 block") << QStringList {"sepl_24", "semo_24"} << 0 << -1;
}

void TestEntryLogic::coveredYears()
{
    QFETCH(QStringList, files);
    QFETCH(int, first);
    QFETCH(int, last);
    // Each file only has to exist, so opening it write-only creates it empty. QTemporaryDir
    // removes the directory and its files at the end of the scope.
    QTemporaryDir dir;
    for (const QString& f : files) {
        QFile file(dir.filePath(f + QStringLiteral(".se1")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // a and b start at 7, a value no row expects, so each row proves that coveredYears writes both
    // bounds, even for the empty range.
    int a = 7;
    int b = 7;
    EngineRuns::coveredYears(dir.path(), a, b);
    QCOMPARE(a, first);
    QCOMPARE(b, last);
}

// VK_RESOURCE_DIR comes from the build. For DE431 the call must keep index 3 and record the years
// that the shipped files cover.
void TestEntryLogic::installedYears()
{
    // The engine's data files of this build: Debian's swe-standard-data.
    EphemerisFiles files;
    QCOMPARE(EngineRuns::Chk_SweEphe(3, QStringLiteral(VK_RESOURCE_DIR), files), 3);
    QCOMPARE(files.de431FirstYear, -5400);
    QCOMPARE(files.de431LastYear, 5399);
}

// The refusal has five lines, with a fixed first line. The last line names DE431's nominal span
// when no years are recorded, and the recorded years when they are.
void TestEntryLogic::rangeMessage()
{
    // The braces set only the third flag, DE431, and leave the years unrecorded.
    QStringList lines = EntryZone::rangeMessage(EphemerisFiles {false, false, true}).split(u'\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral("Das Datum liegt außerhalb der verwendeten Ephemeride."));
    QCOMPARE(lines[4], QStringLiteral("Maximal ±13000J mit DE431"));
    // With the files looked at, the refusal names the years they cover.
    EphemerisFiles found {false, false, true};
    found.de431FirstYear = -5400;
    found.de431LastYear = 5399;
    lines = EntryZone::rangeMessage(found).split(u'\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[4], QStringLiteral("Jahr -5400 bis 5399 mit DE431 (vorhandene Dateien)"));
}

// Pressing on a complete date puts a minus before the year, and releasing takes it away. On an
// incomplete date the text is left as typed and the button is shown released, yet flgBC still
// records the press.
void TestEntryLogic::bcToggle_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("shownPressed");
    QTest::addColumn<bool>("flgBC");
    QTest::newRow("press on a complete date") << "01.03.0044" << true << "01.03.-0044" << true << true;
    QTest::newRow("release removes the minus") << "01.03.-0044" << false << "01.03.0044" << false << false;
    QTest::newRow("press on an incomplete date") << "12.05" << true << "12.05" << false << true;
    // Releasing must not cut the first digit of a year without a minus.
    QTest::newRow("release without minus keeps the year") << "12.05.1950" << false << "12.05.1950" << false << false;
}

void TestEntryLogic::bcToggle()
{
    QFETCH(QString, date);
    QFETCH(bool, pressed);
    QFETCH(QString, after);
    QFETCH(bool, shownPressed);
    QFETCH(bool, flgBC);
    const EntryControls::BcResult r = EntryControls::toggleBC(date, pressed);
    QCOMPARE(r.date, after);
    QCOMPARE(r.pressed, shownPressed);
    QCOMPARE(r.flgBC, flgBC);
}

// Pressing appends " jul" only if the date does not already end with it. Releasing removes "jul"
// but keeps the blank before it, so "12.03.1500 jul" becomes "12.03.1500 ".
void TestEntryLogic::julToggle_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QString>("after");
    QTest::newRow("press") << "12.05.1500" << true << "12.05.1500 jul";
    QTest::newRow("press keeps one suffix") << "12.05.1500 jul" << true << "12.05.1500 jul";
    QTest::newRow("release") << "12.03.1500 jul" << false << "12.03.1500 ";
    QTest::newRow("release without blank") << "12.03.1500jul" << false << "12.03.1500";
}

void TestEntryLogic::julToggle()
{
    QFETCH(QString, date);
    QFETCH(bool, pressed);
    QFETCH(QString, after);
    QCOMPARE(EntryControls::julDate(date, pressed), after);
}

// A "jul" suffix glued to the year is separated by a blank and sets the flag, and a set flag adds
// the suffix. With the flag clear, a blank-separated "jul" or "greg" suffix is dropped.
void TestEntryLogic::openDate_data()
{
    QTest::addColumn<QString>("field3");
    QTest::addColumn<bool>("flgJul");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("flgJulAfter");
    QTest::newRow("suffix without blank") << "12.03.1500jul" << false << "12.03.1500 jul" << true;
    QTest::newRow("Julian flag adds the suffix") << "12.03.1500" << true << "12.03.1500 jul" << true;
    QTest::newRow("no flag drops jul") << "12.03.1500 jul" << false << "12.03.1500" << false;
    QTest::newRow("no flag drops greg") << "12.03.2000 greg" << false << "12.03.2000" << false;
}

void TestEntryLogic::openDate()
{
    QFETCH(QString, field3);
    QFETCH(bool, flgJul);
    QFETCH(QString, shown);
    QFETCH(bool, flgJulAfter);
    // openDate takes flgJul by reference and may change it, which the next line checks.
    QCOMPARE(EntryControls::openDate(field3, flgJul), shown);
    QCOMPARE(flgJul, flgJulAfter);
}

// Both rows are read from the characters of art. "31" gives 3 and 1, and "3" gives 3 and 8, so a
// missing second character yields source row 8. An empty text gives type row 6, and a non-digit
// first character gives type row 0, while its second character still chooses the source row.
void TestEntryLogic::typeAndSourceRows_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("quelle");
    QTest::newRow("31") << "31" << 3 << 1;
    QTest::newRow("3") << "3" << 3 << 8;
    QTest::newRow("empty") << "" << 6 << 8;
    QTest::newRow("not a digit") << "x2" << 0 << 2;
}

void TestEntryLogic::typeAndSourceRows()
{
    QFETCH(QString, art);
    QFETCH(int, typ);
    QFETCH(int, quelle);
    QCOMPARE(EntryControls::typRow(art), typ);
    QCOMPARE(EntryControls::quelleRow(art), quelle);
}

void TestEntryLogic::chartKindRows()
{
    // "Radix" is among the standard rows, so the list keeps its five entries; any other text is
    // appended as a sixth row.
    QCOMPARE(EntryControls::chartKindRows(QStringLiteral("Radix")).size(), 5);
    const QStringList rows = EntryControls::chartKindRows(QStringLiteral("10.Septar"));
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[5], QStringLiteral("10.Septar"));
    // The sixth row has no code of its own: its kind comes from its text.
    QCOMPARE(EntryControls::chartKindOfRow(rows[5]), 4);
    // Text with a trailing blank still maps to its kind. Text matching no known kind, such as
    // "12.Unbekannt", gives 0.
    QCOMPARE(EntryControls::chartKindOfRow(QStringLiteral("MC/AC/IC/DC ")), 1);
    QCOMPARE(EntryControls::chartKindOfRow(QStringLiteral("Ingress")), 3);
    QCOMPARE(EntryControls::chartKindOfRow(QStringLiteral("12.Unbekannt")), 0);
}

// The three braces flag DE406, DE422 and DE431 in that order. When an asked-for DE406 or DE422 is
// missing, chooseEphemeris falls back to DE431 if present and otherwise to Moshier, and its
// message names the set actually used. An available choice comes back unchanged with no message,
// and Moshier (0) needs no files at all.
void TestEntryLogic::ephemerisChoice()
{
    EphemerisFiles none;
    EphemerisFiles all {true, true, true};
    const EphemerisFiles only431 {false, false, true};
    const EntryControls::EphChoice missing = EntryControls::chooseEphemeris(1, only431);
    QCOMPARE(missing.index, 3);
    QCOMPARE(missing.message,
        QStringLiteral("Die Ephemeride DE406/DE422 wurde nicht gefunden.\nEs wird die Ephemeride DE431 benützt"));
    // Without DE431 the message names the set really used.
    const EntryControls::EphChoice nothing = EntryControls::chooseEphemeris(2, none);
    QCOMPARE(nothing.index, 0);
    QCOMPARE(nothing.message,
        QStringLiteral("Die Ephemeride DE406/DE422 wurde nicht gefunden.\nEs wird die Ephemeride Moshier benützt"));
    QCOMPARE(EntryControls::chooseEphemeris(1, all).index, 1);
    QVERIFY(EntryControls::chooseEphemeris(1, all).message.isEmpty());
    QCOMPARE(EntryControls::chooseEphemeris(0, none).index, 0);

    // An installed choice computes; a missing DE431 without DE422 gives Moshier.
    const EphemerisFiles only406 {true, false, false};
    // effectiveEphemeris keeps an installed choice. A missing DE431 with no DE422 drops to 0, not
    // to DE406, even when DE406 is installed.
    QCOMPARE(EntryControls::effectiveEphemeris(1, only406), 1);
    QCOMPARE(EntryControls::effectiveEphemeris(3, only406), 0);
    QCOMPARE(EntryControls::effectiveEphemeris(3, all), 3);
    QCOMPARE(EntryControls::effectiveEphemeris(0, all), 0);
}

void TestEntryLogic::countryTable_data()
{
    // How the file came by table Laender: made with a new file (the sixth
    // column named UTC), or by the upgrade of a file of 2012 (named Raw).
    QTest::addColumn<bool>("upgraded");
    QTest::newRow("new file") << false;
    QTest::newRow("file upgraded from 2012") << true;
}

// Both paths end with an empty Laender table, so the same three inserted rows and the same checks
// test either column layout.
void TestEntryLogic::countryTable()
{
    QFETCH(bool, upgraded);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.sdb"));
    SqlConnection db;
    CountryTable table(db);
    // The file is made at an old version and then opened as the program opens it. The sixth column
    // must still be named Raw afterwards, and the rows the upgrade leaves are deleted.
    if (upgraded) {
        QVERIFY(makeFileOfVersion(file, 20120101));
        QVERIFY(openAsTheProgram(file));
        QVERIFY(db.open(file, Datenbank::fileKey()));
        QCOMPARE((*DbSchema::columnNames(db, QStringLiteral("Laender"))).at(5), QStringLiteral("Raw"));
        QVERIFY(db.exec(QStringLiteral("DELETE FROM Laender")));
    } else {
        // This file starts without Laender, so all() must fail with noTableMessage before the
        // table is created by hand with the sixth column named UTC.
        QVERIFY(db.open(file, Datenbank::fileKey(), true));
        QVERIFY(!table.all()); // no table yet
        QCOMPARE(table.failureMessage(), CountryTable::noTableMessage());
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE Laender ( ID Integer NOT NULL PRIMARY KEY, Land VarChar, L_Iso "
                                       "VarChar, L_Kfz VarChar, Zeitzone VarChar, UTC VarChar, tzName VarChar, "
                                       "LMT_bis VarChar )")));
    }
    // ID is bound to ?1 and the seven texts to ?2 through ?8. reset() is called before each row so
    // the same prepared statement can run again.
    SqlStatement ins = db.prepare(QStringLiteral("INSERT INTO Laender VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    const QList<QStringList> rows {{"Deutschland", "DE", "D", "CET", "-1", "Europe/Berlin", "31.03.1893"},
        {"Côte d'Ivoire", "CI", "CI", "GMT", "0", "Africa/Abidjan", "31.12.1911"},
        {"Österreich", "AT", "A", "CET", "-1", "Europe/Vienna", "30.09.1891"}};
    for (int i = 0; i < rows.size(); ++i) {
        QVERIFY(ins.reset());
        QVERIFY(ins.bind(1, i + 1));
        for (int c = 0; c < 7; ++c)
            QVERIFY(ins.bind(c + 2, rows[i][c]));
        QVERIFY(ins.exec());
    }

    // all() is an optional: it is empty when reading fails. Row 2 is the third inserted row, and
    // utc is read from the sixth column whether that column is named UTC or Raw.
    const std::optional<QList<CountryRow>> all = table.all();
    QVERIFY(all);
    QCOMPARE(all->size(), 3);
    QCOMPARE(all->at(2).land, QStringLiteral("Österreich"));
    QCOMPARE(all->at(2).utc, QStringLiteral("-1"));
    QCOMPARE(all->at(2).tzName, QStringLiteral("Europe/Vienna"));
    // rowOfCode matches iso codes regardless of case and trailing blanks, and returns -1 when no
    // row matches.
    QCOMPARE(CountryZone::rowOfCode(*all, QStringLiteral("at")), 2);
    QCOMPARE(CountryZone::rowOfCode(*all, QStringLiteral("DE  ")), 0);
    QCOMPARE(CountryZone::rowOfCode(*all, QStringLiteral("XX")), -1);

    // A name with a quote is looked up as a value, not as part of the statement.
    const std::optional<CountryRow> ci = table.byName(QStringLiteral("Côte d'Ivoire"));
    QVERIFY(ci);
    QCOMPARE(ci->iso, QStringLiteral("CI"));
    QCOMPARE(ci->lmtBis, QStringLiteral("31.12.1911"));
    QVERIFY(!table.byName(QStringLiteral("x' OR '1'='1")));

    // Another program holding the database is no missing table.
    OtherProgram other(db.fileName(), Datenbank::fileKey());
    QVERIFY(other.write());
    QVERIFY(!table.all());
    QCOMPARE(table.failureMessage(),
        QStringLiteral("Die Datenbank %1 konnte nicht gelesen werden: ").arg(QDir::toNativeSeparators(db.fileName()))
            + Datenbank::heldByOtherProgramText());
    // Once the other program lets go, the same CountryTable reads all three rows again, so an
    // earlier failure does not leave it broken.
    other.letGo();
    QCOMPARE(table.all()->size(), 3);
    QCOMPARE(CountryTable::unknownCodeMessage(QStringLiteral("XX")),
        QStringLiteral(
            "Das Land XX befindet sich nicht in der Datenbanktabelle 'Laender'. Eventuell dort aktualisieren."));
}

void TestEntryLogic::zoneByBirthDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("choice");
    using C = CountryZone::Choice;
    QTest::newRow("13.12.1901 before the query range") << "13.12.1901" << int(C::LocalTrue);
    QTest::newRow("14.12.1901 inside") << "14.12.1901" << int(C::Unchanged);
    QTest::newRow("19.01.2038 inside") << "19.01.2038" << int(C::Unchanged);
    QTest::newRow("20.01.2038 table zone") << "20.01.2038" << int(C::TableZone);
    QTest::newRow("01.01.1800 before local mean time") << "01.01.1800" << int(C::LocalTrue);
    QTest::newRow("02.01.1800 local mean time") << "02.01.1800" << int(C::LocalMean);
    QTest::newRow("31.12.1892 last day of LMT_bis") << "31.12.1892" << int(C::LocalMean);
    QTest::newRow("01.01.1893 after LMT_bis") << "01.01.1893" << int(C::LocalTrue);
    QTest::newRow("31.12.1799") << "31.12.1799" << int(C::LocalTrue);
    QTest::newRow("no year") << "12.05" << int(C::LocalTrue);
}

void TestEntryLogic::zoneByBirthDate()
{
    QFETCH(QString, date);
    QFETCH(int, choice);
    // Choice is compared as int because the data column stores it as int.
    QCOMPARE(int(CountryZone::byBirthDate(date, QStringLiteral("31.12.1892"), false)), choice);
}

// QTEST_GUILESS_MAIN supplies a main with a QCoreApplication. The moc include is needed because
// this Q_OBJECT class is declared in the .cpp file itself.
QTEST_GUILESS_MAIN(TestEntryLogic)
#include "tst_entrylogic.moc"
