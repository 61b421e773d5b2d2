/*
 * Qt Test cases for the static helpers in EngineCommand and EngineRuns that turn chart input into
 * engine command text and arguments. Each `_data` slot adds columns and rows, and its partner slot
 * reads them with QFETCH and compares the result. Coordinates in degree.minute.second text become
 * a `-house` option and a house system name. Julian day numbers become date and time text. Command
 * text is split into arguments with shell-like quoting but no expansion. The stored ephemeris
 * choice picks the engine options and falls back according to which data folders exist.
 */
#include "engine/EngineCommand.h"
#include "engine/EngineRuns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TestEngineCommand : public QObject {
    Q_OBJECT

private slots:
    void prepareSweCmd_data();
    void prepareSweCmd();
    void engineMoment_data();
    void engineMoment();
    void engineMomentOutOfRange();
    void chartArgumentText();
    void splitArguments_data();
    void splitArguments();
    void escapedPathRoundTrip_data();
    void escapedPathRoundTrip();
    void joinJul_data();
    void joinJul();
    void ephemerisOptions_data();
    void ephemerisOptions();
    void chkSweEphe_data();
    void chkSweEphe();
    void setCalcMannorStr();
};

// Each row pairs coordinate text with the `-house` fragment and house system name expected for it:
// 013.24.00 O gives 13 + 24/60 = 13.4 and 52.30.00 N gives 52 + 30/60 = 52.5.
void TestEngineCommand::prepareSweCmd_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("system");
    QTest::newRow("Berlin") << "013.24.00 O"
                            << "52.30.00 N"
                            << " -house13.4,52.5,P"
                            << "Placidus";
    // W makes the longitude negative: 73 + 59/60 = 73.98333…, written with ten decimals as
    // -73.9833333333.
    QTest::newRow("west longitude") << "073.59.00 W"
                                    << "40.45.00 N"
                                    << " -house-73.9833333333,40.75,P"
                                    << "Placidus";
    // 66 + 35/60 + 25/3600 = 66.5902777…; with the next row, this pins the switch from Placidus
    // (P) to Porphyry (O) between these two latitudes.
    QTest::newRow("66.35.25 N Porphyry") << "013.24.00 O"
                                         << "66.35.25 N"
                                         << " -house13.4,66.5902777778,O"
                                         << "Porphyrius";
    // 66 + 35/60 + 24/3600 in doubles falls just below 66.59.
    QTest::newRow("66.35.24 N Placidus") << "013.24.00 O"
                                         << "66.35.24 N"
                                         << " -house13.4,66.59,P"
                                         << "Placidus";
    // S makes the latitude negative, and 70 degrees lies beyond the Placidus limit, so Porphyry is
    // chosen; a zero longitude is written as a bare 0.
    QTest::newRow("70 S Porphyry") << "000.00.00 O"
                                   << "70.00.00 S"
                                   << " -house0,-70,O"
                                   << "Porphyrius";
    // More than one blank before the hemisphere letter still parses: 12 + 14/60 + 16/3600 =
    // 12.2377777778.
    QTest::newRow("two blanks before letter") << "012.14.16  O"
                                              << "48.03.25  N"
                                              << " -house12.2377777778,48.0569444444,P"
                                              << "Placidus";
}

void TestEngineCommand::prepareSweCmd()
{
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, house);
    QFETCH(QString, system);
    // The date and time go unchanged after `-b` and `-ut`; every fragment starts with a blank, so
    // plain concatenation gives the full text.
    const QString cmd
        = EngineCommand::prepareSweCmd(QStringLiteral("01.01.2000"), QStringLiteral("11:00:00"), longitude, latitude);
    // The fixed tail `-g, -head -fls -roundsec` always follows the house fragment.
    QCOMPARE(cmd, QStringLiteral(" -b01.01.2000 -ut11:00:00") + house + QStringLiteral(" -g, -head -fls -roundsec"));
    // HsSysSelect sees only the latitude text, so the name must agree with the letter that
    // prepareSweCmd put into `-house` for the same latitude.
    QCOMPARE(EngineCommand::HsSysSelect(latitude), system);
}

// Each row maps a Julian day number to day.month.year and hh:mm:ss text; 2451545.0 is noon of 1
// January 2000.
void TestEngineCommand::engineMoment_data()
{
    QTest::addColumn<double>("jd");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("J2000 noon") << 2451545.0 << "01.01.2000"
                                << "12:00:00";
    // 13.4105556 / 15 h of local mean time before noon: 11:06:21.4667 UT.
    QTest::newRow("LMT fraction") << 2444239.5 + (12.0 - 13.410555555555556 / 15.0) / 24.0 << "01.01.1980"
                                  << "11:06:21.4667";
    // Fractions of a second appear only when present and without trailing zeros, as `.5` here and
    // `.4667` above show.
    QTest::newRow("half a second") << 2451544.5 + 0.5 / 86400.0 << "01.01.2000"
                                   << "00:00:00.5";
    // A hair before midnight rounds into the next day, never to 24:00:00.
    QTest::newRow("rounds into the next day") << 2451545.5 - 1e-10 << "02.01.2000"
                                              << "00:00:00";
    // 2268992.5 is the midnight that starts 1 March 1500 in the Julian calendar, and 0.25 day adds
    // 06:00, so dates before 1582 come out Julian.
    QTest::newRow("Julian calendar before 1582") << 2268992.5 + 0.25 << "01.03.1500"
                                                 << "06:00:00";
    // Years before 1 carry their sign and four digits, as in -0500.
    QTest::newRow("before year 1") << 1538492.5 << "01.03.-0500"
                                   << "00:00:00";
}

void TestEngineCommand::engineMoment()
{
    QFETCH(double, jd);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // engineMoment returns an empty optional when it cannot give a moment, so has_value is checked
    // before the fields are read.
    const std::optional<EngineCommand::EngineMoment> m = EngineCommand::engineMoment(jd);
    QVERIFY(m.has_value());
    QCOMPARE(m->date, date);
    QCOMPARE(m->time, time);
}

void TestEngineCommand::engineMomentOutOfRange()
{
    // Huge values, NaN and infinity must all give no moment instead of a nonsense date.
    QVERIFY(!EngineCommand::engineMoment(1e300).has_value());
    QVERIFY(!EngineCommand::engineMoment(-1e300).has_value());
    QVERIFY(!EngineCommand::engineMoment(std::numeric_limits<double>::quiet_NaN()).has_value());
    QVERIFY(!EngineCommand::engineMoment(std::numeric_limits<double>::infinity()).has_value());
}

void TestEngineCommand::chartArgumentText()
{
    // The ephemeris folder contains a blank, to show it still reaches the engine inside a single
    // `-edir` argument.
    EnginePaths paths;
    paths.pfadEphe = QStringLiteral("/home/astro/Mein Ordner/ephe");
    // kBodyLetters leads the text and comes out as the `-p…` argument; the " jul" after the date
    // ends up joined to the `-b` word.
    const QString text = EngineCommand::kBodyLetters
        + EngineCommand::prepareSweCmd(QStringLiteral("01.03.1500 jul"), QStringLiteral("12:00:00"),
            QStringLiteral("013.24.00 O"), QStringLiteral("52.30.00 N"));
    // For kDE406, swetestArguments puts `-edir` with the folder plus `/DE431/` first and appends
    // `-eswe`, matching the DE406 row of ephemerisOptions.
    const QStringList args = EngineRuns::swetestArguments(text, EngineCommand::kDE406, paths);
    const QStringList expected {QStringLiteral("-edir/home/astro/Mein Ordner/ephe/DE431/"),
        QStringLiteral("-p0123456789mtABCnoq"), QStringLiteral("-b01.03.1500jul"), QStringLiteral("-ut12:00:00"),
        QStringLiteral("-house13.4,52.5,P"), QStringLiteral("-g,"), QStringLiteral("-head"), QStringLiteral("-fls"),
        QStringLiteral("-roundsec"), QStringLiteral("-eswe")};
    QCOMPARE(args, expected);
}

// Rows show the splitting rules: blanks and tabs separate words; a backslash keeps a blank; single
// quotes keep text literally; double quotes allow `\"`; adjacent quoted parts join into one word;
// an empty pair of quotes yields an empty word.
void TestEngineCommand::splitArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("blanks") << "  -a  -b1 \t-c " << QStringList {"-a", "-b1", "-c"};
    QTest::newRow("empty") << "" << QStringList {};
    QTest::newRow("escaped blank") << "-edir/a\\ b/ -x" << QStringList {"-edir/a b/", "-x"};
    QTest::newRow("single quotes") << "'a b'c 'it''s'" << QStringList {"a bc", "its"};
    QTest::newRow("double quotes") << "\"a \\\"b\\\" $c\"" << QStringList {"a \"b\" $c"};
    // `$( )`, backticks and `;` are kept as plain text and split only at blanks, so nothing is
    // substituted or run.
    QTest::newRow("no expansion") << "$(rm -rf x) `y` ;z" << QStringList {"$(rm", "-rf", "x)", "`y`", ";z"};
    QTest::newRow("empty quotes") << "-a '' -b" << QStringList {"-a", "", "-b"};
}

void TestEngineCommand::splitArguments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(EngineCommand::splitArguments(text), words);
}

// Paths with blanks, quotes, dollar signs, backticks, semicolons, non-ASCII letters and
// backslashes must survive shellEscape followed by splitArguments unchanged.
void TestEngineCommand::escapedPathRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "/usr/share/libswe/ephe/";
    QTest::newRow("blank") << "/Users/x/Library/Application Support/Vendrakollo/ephe";
    QTest::newRow("quotes and dollar") << "/tmp/it's \"$HOME\"/`x`;rm";
    QTest::newRow("umlaut and backslash") << "/tmp/Ölzweig\\neu";
}

void TestEngineCommand::escapedPathRoundTrip()
{
    QFETCH(QString, path);
    // The escaped path is glued straight onto `-edir`, so the escape must keep the pair as one
    // word.
    QCOMPARE(EngineCommand::splitArguments(QStringLiteral("-edir") + EngineCommand::shellEscape(path)),
        QStringList {QStringLiteral("-edir") + path});
}

// joinJul removes the blank before " jul" in the first `-b` date only, so the calendar marker
// stays in that date's argument after splitting.
void TestEngineCommand::joinJul_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("one") << " -b01.03.1500 jul -ut12:00:00"
                         << " -b01.03.1500jul -ut12:00:00";
    QTest::newRow("only first") << " -b01.03.1500 jul -x -b02.03.1500 jul"
                                << " -b01.03.1500jul -x -b02.03.1500 jul";
    QTest::newRow("none") << " -b01.03.2000 -ut12:00:00"
                          << " -b01.03.2000 -ut12:00:00";
}

void TestEngineCommand::joinJul()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(EngineCommand::joinJul(in), out);
}

// Choices 0 to 3 name Moshier, DE406, DE422 and DE431. Moshier gets `-emos` before and after the
// options. DE406 reads from the DE431 folder with `-eswe`. DE422 uses the folder itself with
// `-ejplde422.eph`. DE431 gets only the folder. Any other value gets no ephemeris option.
void TestEngineCommand::ephemerisOptions_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("text");
    QTest::newRow("Moshier") << 0 << "PFX -emos  -p0 -emos ";
    QTest::newRow("DE406") << 1 << "PFX -edir/e/DE431/ -p0 -eswe ";
    QTest::newRow("DE422") << 2 << "PFX -edir/e -p0 -ejplde422.eph ";
    QTest::newRow("DE431") << 3 << "PFX -edir/e/DE431/ -p0";
    QTest::newRow("other") << 7 << "PFX -p0";
}

void TestEngineCommand::ephemerisOptions()
{
    QFETCH(int, choice);
    QFETCH(QString, text);
    const QString withPath
        = EngineCommand::SetEphPath(QStringLiteral(" -p0"), choice, QStringLiteral("PFX"), QStringLiteral("/e"));
    QCOMPARE(EngineCommand::SetEphCmd(withPath, choice), text);
}

// The columns are the stored choice, which data folders hold an sepl_18.se1 file, and the choice
// Chk_SweEphe must return.
void TestEngineCommand::chkSweEphe_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("de406");
    QTest::addColumn<bool>("de422");
    QTest::addColumn<bool>("de431");
    QTest::addColumn<int>("result");
    // A choice whose data set is installed stays, Moshier always.
    QTest::newRow("406 with 406 422") << 1 << true << true << false << 1;
    QTest::newRow("406 with all") << 1 << true << true << true << 1;
    QTest::newRow("406 with 406 only") << 1 << true << false << false << 1;
    QTest::newRow("422 with 422 431") << 2 << false << true << true << 2;
    QTest::newRow("431 with 422 431") << 3 << false << true << true << 3;
    QTest::newRow("moshier with all") << 0 << true << true << true << 0;
    QTest::newRow("moshier with 431 only") << 0 << false << false << true << 0;
    // A missing DE406 or DE422 takes DE431.
    QTest::newRow("406 with 431 only") << 1 << false << false << true << 3;
    QTest::newRow("422 with 431 only") << 2 << false << false << true << 3;
    // A missing DE431 takes DE422 when installed, else Moshier.
    QTest::newRow("406 with 422 only") << 1 << false << true << false << 2;
    QTest::newRow("431 with 406 422") << 3 << true << true << false << 2;
    QTest::newRow("431 with 406 only") << 3 << true << false << false << 0;
    QTest::newRow("431 with none") << 3 << false << false << false << 0;
    QTest::newRow("406 with none") << 1 << false << false << false << 0;
    // A stored value outside 0..3 counts as DE431.
    QTest::newRow("7 with 431 only") << 7 << false << false << true << 3;
    QTest::newRow("-1 with none") << -1 << false << false << false << 0;
}

void TestEngineCommand::chkSweEphe()
{
    QFETCH(int, choice);
    QFETCH(bool, de406);
    QFETCH(bool, de422);
    QFETCH(bool, de431);
    QFETCH(int, result);
    // Each row gets a fresh temporary folder, so files from earlier rows never count.
    QTemporaryDir dir;
    // put makes the subfolder and an empty sepl_18.se1 in it; only the file's presence is needed
    // here. A failed open fails the test, but QVERIFY returns from the lambda only.
    auto put = [&dir](const char* set) {
        QDir(dir.path()).mkpath(QLatin1String(set));
        QFile f(dir.filePath(QLatin1String(set) + QStringLiteral("/sepl_18.se1")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    if (de406)
        put("DE406");
    if (de422)
        put("DE422");
    if (de431)
        put("DE431");
    EphemerisFiles files;
    // Besides returning the choice, Chk_SweEphe records in files which of the three sets it found.
    QCOMPARE(EngineRuns::Chk_SweEphe(choice, dir.path(), files), result);
    QCOMPARE(files.de406, de406);
    QCOMPARE(files.de422, de422);
    QCOMPARE(files.de431, de431);
}

void TestEngineCommand::setCalcMannorStr()
{
    // The option text ` -i2048` maps to the name "äquatorial", and empty input gives an empty
    // string.
    QCOMPARE(EngineCommand::setCalcMannorStr(QStringLiteral(" -i2048")), QStringLiteral("äquatorial"));
    QCOMPARE(EngineCommand::setCalcMannorStr(QString()), QString());
}

// The tests run without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestEngineCommand)
#include "tst_enginecommand.moc"
