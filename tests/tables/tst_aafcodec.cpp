// The AAF exchange file without windows: the writer's exact bytes, the zone and
// summer-hours fields, the refusals before anything is written, the reading of
// old and damaged files, what a read puts into the chart state, and write/read
// round trips.
#include "core/ChartState.h"
#include "core/EntryRecord.h"
#include "support/SampleCharts.h"
#include "tables/AafCodec.h"
#include "tables/AafExchange.h"
#include "tables/CountryNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Registers AafRecord as a metatype, which QTest::addColumn<AafRecord> in roundTrips_data needs.
Q_DECLARE_METATYPE(AafRecord)

namespace {

// The writer's reference file of SampleCharts::annaMuster().
const QByteArray kAnnaFile = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r"
                             "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r"
                             "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";

// A file of an older version: Julian day with a decimal comma (six position
// fields), a Julian-calendar date, a comment of two lines, local mean time.
const QByteArray kOldFile = "#A93:Beispiel,Karl,09,12.03.1500 jul,06:15:00,Augsburg,DE\r"
                            "#B93:2269003,72986111,48n22:00,10e54:00,0he44,*\r"
                            "#COM:Zeile eins\rZeile zwei\r#SRC:Kirchenbuch\r#ZNAM:LMT\r";

// The fields a read fills, in one line: names; date and time; latitude and
// longitude; zone and summer hours; Julian day; comment; source.
QString fields(const AafRecord& r)
{
    // Joins the fields with " | " so that one QCOMPARE against a row's expected string checks all
    // of them at once. An empty comment or source shows as two blanks between bars, as in the
    // expected rows.
    return QStringList {r.NachName + u' ' + r.VorName, r.GebDatum + u' ' + r.GebZeit, r.OrtBreite, r.OrtLaenge,
        r.ZZ + u' ' + r.SZ, r.JulDatum, r.Kommentar, r.Quelle}
        .join(QStringLiteral(" | "));
}

// Builds the writer's record from the sample entry and drops the Prepared flag. The tests that
// change single fields of this record start from bytes known to match kAnnaFile.
AafRecord annaRecord()
{
    return Aaf::fromEntry(SampleCharts::annaMuster()).record;
}

// The position line of a written record.
QString positionLine(const AafRecord& r)
{
    // If the writer refuses, the result names the refused field, so a failing QCOMPARE shows which
    // field it was. value(1) takes the text after the first CR, the #B93 line. It is empty if the
    // output has only one line.
    const AafResult<QByteArray> out = Aaf::aafEncode(r);
    if (!out)
        return QStringLiteral("fehlerhaft: ") + out.error->field;
    return QString::fromUtf8(out.value).split(u'\r').value(1);
}

}

// Tests the AAF reader and writer (Aaf::aafDecode, Aaf::aafEncode) and their helpers without any
// window. Rows name the expected German field or message text exactly as the user would see it.
class TestAafCodec : public QObject {
    Q_OBJECT

private slots:
    void writerReferenceFile_data();
    void writerReferenceFile();
    void positionLineFields_data();
    void positionLineFields();
    void zoneOffsets_data();
    void zoneOffsets();
    void zoneSecondsAgreeWithFileJulianDay_data();
    void zoneSecondsAgreeWithFileJulianDay();
    void identityFieldsOfOtherPrograms_data();
    void identityFieldsOfOtherPrograms();
    void writerRefusesBeforeWriting_data();
    void writerRefusesBeforeWriting();
    void entryRecordForTheWriter();
    void commentLines();
    void oldSixFieldFile();
    void readIntoChartState();
    void damagedFiles_data();
    void damagedFiles();
    void filesOfOtherPrograms_data();
    void filesOfOtherPrograms();
    void lineEndsAndCommentHash();
    void roundTrips_data();
    void roundTrips();
    void startFolder();
};

// The Julian day is given once with a decimal comma and once with a point. Both must give byte for
// byte the same file, with a point in the #B93 line.
void TestAafCodec::writerReferenceFile_data()
{
    QTest::addColumn<QString>("julDatum");
    QTest::newRow("Julian day with decimal comma (engine reply)") << QStringLiteral("2433346,0625");
    QTest::newRow("Julian day with decimal point (computation)") << QStringLiteral("2433346.0625");
}

void TestAafCodec::writerReferenceFile()
{
    QFETCH(QString, julDatum);
    EingRecord e = SampleCharts::annaMuster();
    e[EingField::JulDatum] = julDatum;
    const Aaf::Prepared p = Aaf::fromEntry(e);
    // The comma of the Julian day does not count as a replaced comma. Only commas in text fields
    // set this flag (see entryRecordForTheWriter).
    QVERIFY(!p.commasReplaced);
    const AafResult<QByteArray> out = Aaf::aafEncode(p.record);
    QVERIFY(out);
    QCOMPARE(out.value, kAnnaFile);
    // The suggested name is surname, first name and the given number joined by underscores, with
    // the extension .AAF.
    QCOMPARE(Aaf::fileName(p.record, 0), QStringLiteral("Muster_Anna_0.AAF"));
}

// Each row sets latitude, longitude, zone and summer hours on Anna's record and expects the #B93
// tail. A negative offset is written with "he" and a positive one with "hw". In these rows the
// last field is "*" where the zone name is UT or LMT; otherwise it is the unsigned summer hours,
// with a point for a decimal comma.
void TestAafCodec::positionLineFields_data()
{
    QTest::addColumn<QString>("breite");
    QTest::addColumn<QString>("laenge");
    QTest::addColumn<QString>("zz");
    QTest::addColumn<QString>("sz");
    QTest::addColumn<QString>("tail"); // latitude to last field
    const QString n = QStringLiteral("52.31.00 N");
    const QString o = QStringLiteral("13.24.00 O");
    QTest::newRow("UT with summer hours: local-time mark") << n << o << "UT 0" << "1" << "52n31:00,13e24:00,0hw00,*";
    QTest::newRow("MEZ with summer hours") << n << o << "MEZ -1" << "1" << "52n31:00,13e24:00,1he00,1";
    QTest::newRow("summer hours lose their sign") << n << o << "MEZ -1" << "-1" << "52n31:00,13e24:00,1he00,1";
    QTest::newRow("empty summer hours are 0") << n << o << "MEZ -1" << "" << "52n31:00,13e24:00,1he00,0";
    QTest::newRow("half summer hour, comma or point") << n << o << "EST 5" << "0,5" << "52n31:00,13e24:00,5hw00,0.5";
    QTest::newRow("half hour east") << n << o << "X -5,5" << "0" << "52n31:00,13e24:00,5he30,0";
    // 0.8933 h are 53 min 35.88 s: the seconds are written, so the zone reads back as it was.
    QTest::newRow("local mean time to the second") << n << o << "LMT -0,8933" << "0" << "52n31:00,13e24:00,0he53:36,*";
    QTest::newRow("local mean time of older charts, no leading zero")
        << n << o << "LMT -,8933" << "0" << "52n31:00,13e24:00,0he53:36,*";
    // 0.3633 h is 21 min 47.88 s, written as 21:48. With the name AMT the last field stays 0, not
    // "*".
    QTest::newRow("zone read with seconds written back") << n << o << "AMT -0,3633" << "0" << "52n31:00,13e24:00,0he21:48,0";
    // 0.9999 h is 59.994 min. It rounds to 60 minutes, so it is written as 1hw00 instead of 0hw60.
    QTest::newRow("59.994 minutes carry into the hour") << n << o << "X 0,9999" << "0" << "52n31:00,13e24:00,1hw00,0";
    // Three-digit degrees keep their leading zero. S and W become lower-case letters between the
    // degrees and the minutes.
    QTest::newRow("south and west, zeros kept")
        << "33.52.00 S" << "073.58.30 W" << "EST 5" << "0" << "33s52:00,073w58:30,5hw00,0";
    QTest::newRow("two blanks before the word, E for east")
        << "48.03.25  N" << "012.14.16 E" << "MEZ -1" << "0" << "48n03:25,012e14:16,1he00,0";
}

void TestAafCodec::positionLineFields()
{
    QFETCH(QString, breite);
    QFETCH(QString, laenge);
    QFETCH(QString, zz);
    QFETCH(QString, sz);
    QFETCH(QString, tail);
    AafRecord r = annaRecord();
    r.OrtBreite = breite;
    r.OrtLaenge = laenge;
    r.ZZ = zz;
    r.SZ = sz;
    QCOMPARE(positionLine(r), QStringLiteral("#B93:2433346.0625,") + tail);
}

// Maps a #B93 zone field to the offset text of the entry. "he" (east) gives a negative offset and
// "hw" a positive one. Whole hours have no decimals. Otherwise the rows show two to four decimals
// after a comma, for example 44 min = 0.7333 h and 19 min 30 s = 0.325 h. An empty offset means
// Aaf::zoneOffset refuses the field.
void TestAafCodec::zoneOffsets_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("offset"); // empty: refused
    QTest::newRow("whole hours east") << "1he00" << "-1";
    QTest::newRow("zero") << "0hw00" << "0";
    QTest::newRow("half hour west") << "5hw30" << "5,50";
    QTest::newRow("54 minutes east") << "0he54" << "-0,90";
    QTest::newRow("44 minutes east: four decimals") << "0he44" << "-0,7333";
    QTest::newRow("20 minutes east") << "5he20" << "-5,3333";
    // Written as 0hw60 by older files. It is accepted and read as 1 hour, but 60 minutes with
    // seconds (0hw60:01) is refused below.
    QTest::newRow("old 60 minutes are one hour") << "0hw60" << "1";
    QTest::newRow("one-digit minutes") << "0he7" << "-0,1167";
    QTest::newRow("seconds east, no h") << "0e21:48" << "-0,3633";
    QTest::newRow("seconds of local mean time") << "0he53:36" << "-0,8933";
    QTest::newRow("seconds west") << "0hw19:30" << "0,325";
    // 14 hours is accepted elsewhere (14hw00 in filesOfOtherPrograms). One second more is refused.
    QTest::newRow("14 hours and a second") << "14hw00:01" << "";
    QTest::newRow("60 minutes and seconds") << "0hw60:01" << "";
    QTest::newRow("neither he nor hw") << "1x00" << "";
    QTest::newRow("61 minutes") << "1he61" << "";
    QTest::newRow("no hours") << "he30" << "";
    QTest::newRow("three-digit hours") << "100hw00" << "";
}

// For each accepted field, the offset is turned back into a field through Aaf::zoneField and read
// again. For example, 0hw60 gives "1", is written as 1hw00, and reads back as "1". The "X " in
// front stands in the place of the zone name in the entry's zone text.
void TestAafCodec::zoneOffsets()
{
    QFETCH(QString, field);
    QFETCH(QString, offset);
    const std::optional<QString> got = Aaf::zoneOffset(field);
    QCOMPARE(got.value_or(QString()), offset);
    if (offset.isEmpty())
        return;
    // Written again the offset gives the same hours and minutes (60 minutes as the next hour).
    const std::optional<QString> again = Aaf::zoneField(QStringLiteral("X ") + offset);
    QVERIFY(again);
    QCOMPARE(Aaf::zoneOffset(*again).value_or(QString()), offset);
}

// In the first row, 01:00 local time with a zone 21 min 48 s east is 00:38:12 UT. That is 2292 s =
// 0.026528 days after 2415140.5 (the start of the UT day), giving 2415140.526528.
void TestAafCodec::zoneSecondsAgreeWithFileJulianDay_data()
{
    // A record of another program with its own Julian day, read once as it
    // is and once with "*": the moment worked out from date, time and zone
    // is the file's to the second, and the zone is written back as it came.
    // Julian days by Meeus ch. 7 from the UT in each row name.
    QTest::addColumn<QByteArray>("identity"); // date and time fields of #A93
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("julDay");
    QTest::addColumn<QString>("written");
    QTest::newRow("0e21:48, UT 00:38:12") << QByteArray("01.05.1900,01:00") << "0e21:48"
                                          << "2415140.526528"
                                          << "0he21:48";
    QTest::newRow("Berlin mean time 0he53:36, UT 11:06:24") << QByteArray("01.01.1880,12:00:00") << "0he53:36"
                                                            << "2407715.962778"
                                                            << "0he53:36";
    QTest::newRow("whole minutes 5he30, UT 18:30 the day before") << QByteArray("15.08.1947,00:00") << "5he30"
                                                                  << "2432412.270833"
                                                                  << "5he30";
    QTest::newRow("seconds west 0hw19:30, UT 06:40:30") << QByteArray("01.03.1910,06:21:00") << "0hw19:30"
                                                        << "2418731.778125"
                                                        << "0hw19:30";
}

// The identity line uses "m" as the type. The position line ends in "*" and has no seconds in the
// coordinates. A half second in days is about 5.8e-6, the limit for the computed Julian day.
void TestAafCodec::zoneSecondsAgreeWithFileJulianDay()
{
    QFETCH(QByteArray, identity);
    QFETCH(QString, zone);
    QFETCH(QString, julDay);
    QFETCH(QString, written);
    const QByteArray a = "#A93:Alt,Jan,m," + identity + ",Dorf,NL\r";
    const QByteArray b = ",52n22,4e54," + zone.toLatin1() + ",*\r";
    const AafResult<AafRecord> star = Aaf::aafDecode(a + "#B93:*" + b);
    QVERIFY2(star, qPrintable(star ? QString() : star.error->text));
    constexpr double kHalfSecondInDays = 0.5 / 86400.0;
    QVERIFY2(std::abs(star.value.JulDatum.toDouble() - julDay.toDouble()) < kHalfSecondInDays,
        qPrintable(star.value.JulDatum));

    // With the file's own Julian day, the value is kept as text. Field 3 of the written position
    // line (Julian day, latitude, longitude, zone) must repeat the zone as the file gave it.
    const AafResult<AafRecord> own = Aaf::aafDecode(a + "#B93:" + julDay.toLatin1() + b);
    QVERIFY(own);
    QCOMPARE(own.value.JulDatum, julDay);
    QCOMPARE(positionLine(own.value).section(u',', 3, 3), written);
}

// Type codes as the rows expect them: two digits are kept, m/M give 08, f/F/w/W give 18, and "*",
// one digit or a word give 68. Blanks around a field are dropped and "*" in a name or country
// field reads as empty. A country is found by German or English name in any case, or by a
// three-letter code. Two letters are kept as written, even in lower case. An unknown name gives an
// empty code and a note for the user.
void TestAafCodec::identityFieldsOfOtherPrograms_data()
{
    // The identity line after the time field, as other programs write it.
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("names"); // NachName|VorName|OrtName
    QTest::addColumn<QString>("land"); // after countryOf()
    QTest::addColumn<bool>("note");
    const QString anna = QStringLiteral("Muster|Anna|Berlin");
    QTest::newRow("our two digits") << QByteArray("Muster,Anna,19,Berlin,DE") << "19" << anna << "DE" << false;
    QTest::newRow("no type") << QByteArray("Muster,Anna,,Berlin,DE") << "" << anna << "DE" << false;
    QTest::newRow("m") << QByteArray("Muster,Anna,m,Berlin,DE") << "08" << anna << "DE" << false;
    QTest::newRow("M") << QByteArray("Muster,Anna,M,Berlin,DE") << "08" << anna << "DE" << false;
    QTest::newRow("f") << QByteArray("Muster,Anna,f,Berlin,DE") << "18" << anna << "DE" << false;
    QTest::newRow("F with blanks") << QByteArray("Muster,Anna, F ,Berlin,DE") << "18" << anna << "DE" << false;
    // German files write "w" (weiblich) where English ones write "f".
    QTest::newRow("w") << QByteArray("Muster,Anna,w,Berlin,DE") << "18" << anna << "DE" << false;
    QTest::newRow("W with blanks") << QByteArray("Muster,Anna, W ,Berlin,DE") << "18" << anna << "DE" << false;
    QTest::newRow("star type") << QByteArray("Muster,Anna,*,Berlin,DE") << "68" << anna << "DE" << false;
    QTest::newRow("one digit") << QByteArray("Muster,Anna,1,Berlin,DE") << "68" << anna << "DE" << false;
    QTest::newRow("a word") << QByteArray("Muster,Anna,event,Berlin,DE") << "68" << anna << "DE" << false;
    QTest::newRow("English name") << QByteArray("Beispiel,Ravi,m,Cape Town,South Africa") << "08"
                                  << "Beispiel|Ravi|Cape Town"
                                  << "ZA" << false;
    QTest::newRow("English name, other case") << QByteArray("Beispiel,Ravi,m,Mumbai,india") << "08"
                                              << "Beispiel|Ravi|Mumbai"
                                              << "IN" << false;
    QTest::newRow("German name") << QByteArray("Muster,Anna,f,Berlin,Deutschland") << "18" << anna << "DE" << false;
    // "Samokov, Bulgaria" takes two comma fields, place and country. With the inserted date and
    // time there are still seven fields, and the blank before the country is dropped.
    QTest::newRow("City, Country") << QByteArray("Petrov,Ivan,m,Samokov, Bulgaria") << "08"
                                   << "Petrov|Ivan|Samokov"
                                   << "BG" << false;
    QTest::newRow("three-letter code") << QByteArray("Doe,Jane,f,Boston,USA") << "18"
                                       << "Doe|Jane|Boston"
                                       << "US" << false;
    QTest::newRow("unknown name") << QByteArray("Muster,Anna,f,Berlin,Atlantis") << "18" << anna << "" << true;
    QTest::newRow("two letters as they stand")
        << QByteArray("Muster,Anna,f,Berlin,de") << "18" << anna << "de" << false;
    QTest::newRow("stars for names, place and country") << QByteArray("*,*,*,*,*") << "68"
                                                        << "||"
                                                        << "" << false;
    QTest::newRow("star between blanks") << QByteArray("Muster, * ,m,Berlin, * ") << "08"
                                         << "Muster||Berlin"
                                         << "" << false;
}

// The date and time go in as one element at index 3. Joining with commas makes them fields 4 and
// 5, after the type and before the place.
void TestAafCodec::identityFieldsOfOtherPrograms()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, art);
    QFETCH(QString, names);
    QFETCH(QString, land);
    QFETCH(bool, note);
    // Names and codes as the country table gives them, and the installed ISO list.
    CountryNames countries;
    countries.add(QStringLiteral("Deutschland"), QStringLiteral("DE"));
    countries.add(QStringLiteral("Südafrika"), QStringLiteral("ZA"));
    // Without the iso-codes list installed the test fails. It does not skip, because the English
    // names and three-letter codes of the rows come from that list.
    QVERIFY2(countries.addIsoCodes(CountryNames::isoCodesFile()), "iso-codes is not installed");

    QList<QByteArray> fields = tail.split(',');
    fields.insert(3, "05.03.1950,14:30");
    const QByteArray file = "#A93:" + fields.join(',') + "\r#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r";
    const AafResult<AafRecord> in = Aaf::aafDecode(file);
    QVERIFY2(in, qPrintable(in ? QString() : in.error->text));
    const AafRecord& r = in.value;
    QCOMPARE(r.Art, art);
    QCOMPARE(QStringList({r.NachName, r.VorName, r.OrtName}).join(u'|'), names);
    const Aaf::FileCountry c = Aaf::countryOf(r.Land, countries);
    QCOMPARE(c.land, land);
    QCOMPARE(!c.note.isEmpty(), note);
    if (note)
        QCOMPARE(c.note,
            QStringLiteral("Das Land „Atlantis“ der Datei ist nicht bekannt; bitte das Länderkürzel eintragen."));
}

// Each row replaces one field of Anna's entry and expects a refusal that names the German field.
// Comment lines that start like a tag (#SRC:, #:) would be read back as tags, so they are refused.
// Line breaks are refused in one-line fields. A comment of 70000 characters is over the 65536 of
// 64 KiB.
void TestAafCodec::writerRefusesBeforeWriting_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("latitude without hemisphere word") << EingField::OrtBreite << "52.31.00" << "Breite";
    QTest::newRow("latitude with two numbers") << EingField::OrtBreite << "52.31 N" << "Breite";
    QTest::newRow("latitude word W") << EingField::OrtBreite << "52.31.00 W" << "Breite";
    QTest::newRow("longitude seconds 60") << EingField::OrtLaenge << "13.24.60 O" << "Länge";
    QTest::newRow("longitude beyond 180") << EingField::OrtLaenge << "181.00.00 O" << "Länge";
    QTest::newRow("zone without offset") << EingField::ZZ << "MEZ" << "Zeitzone";
    QTest::newRow("zone offset not a number") << EingField::ZZ << "MEZ eins" << "Zeitzone";
    QTest::newRow("no Julian day yet") << EingField::JulDatum << "" << "Julianisches Datum";
    QTest::newRow("summer hours beyond a day") << EingField::SZ << "30" << "Sommerzeit";
    QTest::newRow("comment line that reads as the source line")
        << EingField::Kommentar << "Notiz\n#SRC:falsch" << "Kommentar";
    QTest::newRow("comment line that reads as a remark") << EingField::Kommentar << "Notiz\n#: x" << "Kommentar";
    QTest::newRow("zone beyond 14 hours") << EingField::ZZ << "X -14,5" << "Zeitzone";
    QTest::newRow("source over two lines") << EingField::Quelle << "Kirchen\nbuch" << "Quelle";
    QTest::newRow("place over two lines") << EingField::OrtName << "Bad\rTölz" << "Ort";
    QTest::newRow("comment beyond 64 KiB") << EingField::Kommentar << QString(70000, u'x') << "Kommentar";
}

// On a refusal the result holds no bytes at all, so nothing partial can be written.
void TestAafCodec::writerRefusesBeforeWriting()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, name);
    EingRecord e = SampleCharts::annaMuster();
    e[size_t(field)] = text;
    const AafResult<QByteArray> out = Aaf::aafEncode(Aaf::fromEntry(e).record);
    // The refusal is required here, before any bytes exist, and names the German field given in
    // the row.
    QVERIFY(!out);
    QCOMPARE(out.error->field, name);
    QVERIFY(out.value.isEmpty());
}

// A comma inside a name would split the identity line, so the writer's record turns it into a
// semicolon and sets commasReplaced. The RTF comment becomes plain text with no backslashes. The
// place keeps its "/", since the identity line has no trouble with it.
void TestAafCodec::entryRecordForTheWriter()
{
    EingRecord e = SampleCharts::annaMuster();
    e[EingField::NachName] = QStringLiteral("Muster, geb. Beispiel");
    e[EingField::OrtName] = QStringLiteral("Frankfurt/Main");
    e[EingField::Kommentar] = QStringLiteral("{\\rtf1\\ansi {\\b Fett} und normal\\par}");
    const Aaf::Prepared p = Aaf::fromEntry(e);
    QVERIFY(p.commasReplaced);
    QCOMPARE(p.record.NachName, QStringLiteral("Muster; geb. Beispiel"));
    QVERIFY(p.record.Kommentar.startsWith(QStringLiteral("Fett und normal")));
    QVERIFY(!p.record.Kommentar.contains(u'\\'));
    const AafResult<QByteArray> out = Aaf::aafEncode(p.record);
    QVERIFY(out);
    QVERIFY(out.value.startsWith("#A93:Muster; geb. Beispiel,Anna,19,05.03.1950,14:30:00,Frankfurt/Main,DE\r"));
    // The suggested name keeps "/" out of the file name.
    e[EingField::VorName] = QStringLiteral("A/B");
    // In the file name the "/" of the first name becomes "-". The semicolon and the blank of the
    // surname stay, and the number 42 is appended.
    QCOMPARE(Aaf::fileName(Aaf::fromEntry(e).record, 42), QStringLiteral("Muster; geb. Beispiel_A-B_42.AAF"));
}

// A CR LF inside the comment is written as a single CR. The second comment line follows without a
// tag, so the reader takes it as part of the comment.
void TestAafCodec::commentLines()
{
    AafRecord r = annaRecord();
    r.Kommentar = QStringLiteral("Zeile eins\r\nZeile zwei");
    AafResult<QByteArray> out = Aaf::aafEncode(r);
    QVERIFY(out);
    QVERIFY(out.value.contains("\r#COM:Zeile eins\rZeile zwei\r#SRC:Geburtsurkunde\r"));
    // Read back: the lines joined by LF, no line end added.
    QCOMPARE(Aaf::aafDecode(out.value).value.Kommentar, QStringLiteral("Zeile eins\nZeile zwei"));
}

// The decimal comma of the old Julian day split it into two fields, giving six position fields.
// The reader joins them again with a comma. The coordinates get the entry form with O for east,
// and the name from #ZNAM joins the offset of 0he44. A "*" in the last field reads as summer hours
// 0.
void TestAafCodec::oldSixFieldFile()
{
    const AafResult<AafRecord> in = Aaf::aafDecode(kOldFile);
    QVERIFY(in);
    const AafRecord& r = in.value;
    QCOMPARE(r.NachName, QStringLiteral("Beispiel"));
    QCOMPARE(r.VorName, QStringLiteral("Karl"));
    QCOMPARE(r.Art, QStringLiteral("09"));
    QCOMPARE(r.GebDatum, QStringLiteral("12.03.1500 jul"));
    QCOMPARE(r.OrtName, QStringLiteral("Augsburg"));
    QCOMPARE(r.JulDatum, QStringLiteral("2269003,72986111"));
    QCOMPARE(r.OrtBreite, QStringLiteral("48.22.00 N"));
    QCOMPARE(r.OrtLaenge, QStringLiteral("10.54.00 O"));
    QCOMPARE(r.ZZ, QStringLiteral("LMT -0,7333"));
    QCOMPARE(r.SZ, QStringLiteral("0"));
    QCOMPARE(r.Kommentar, QStringLiteral("Zeile eins\nZeile zwei"));
    QCOMPARE(r.Quelle, QStringLiteral("Kirchenbuch"));
}

// Aaf::apply fills only the draft. The derived fields of the chart shown before (UT date and time,
// titles, zone name) must be cleared and the record number reset to 0. The " jul" of the date sets
// Flg_Jul. The third argument reappears as the third value passed to encodeHFlags.
void TestAafCodec::readIntoChartState()
{
    // The birth-data window's copy of a Gregorian chart shown before, stored,
    // with derived-chart titles and a zone name.
    EntryDraft d;
    d.entry.Eing = SampleCharts::annaMuster();
    d.entry.Eing[EingField::UTDatum] = QStringLiteral("04.03.1950");
    d.entry.Eing[EingField::UTZeit] = QStringLiteral("13:30:00");
    d.entry.Eing[EingField::HTitel] = QStringLiteral("10.Septar");
    d.entry.Eing[EingField::Subtitle1] = QStringLiteral("a");
    d.entry.Eing[EingField::Subtitle3] = QStringLiteral("c");
    d.entry.Eing[EingField::ZoneName] = QStringLiteral("Europe/Berlin");
    d.entry.HTypNr = 4;
    d.entry.HorRecNr = 17;
    const ChartState before = m1();

    const AafResult<AafRecord> in = Aaf::aafDecode(kOldFile);
    QVERIFY(in);
    Aaf::apply(in.value, d, 3);
    const EingRecord& e = d.entry.Eing;
    QCOMPARE(e[EingField::GebDatum], QStringLiteral("12.03.1500 jul"));
    QCOMPARE(e[EingField::JulDatum], QStringLiteral("2269003,72986111"));
    QCOMPARE(e[EingField::ZZ], QStringLiteral("LMT -0,7333"));
    QCOMPARE(e[EingField::Kommentar], QStringLiteral("Zeile eins\nZeile zwei"));
    for (const int f : {EingField::UTDatum, EingField::UTZeit, EingField::HTitel, EingField::Subtitle1,
             EingField::Subtitle3, EingField::ZoneName})
        QVERIFY2(e[size_t(f)].isEmpty(), qPrintable(QString::number(f)));
    // The Flags field of the entry holds the same HFlags as a number, so both are checked against
    // each other.
    QVERIFY(d.entry.Flg_Jul);
    QVERIFY(!d.entry.Flg_BC);
    QCOMPARE(d.entry.HFlags, Module1::encodeHFlags({true, false, 3, 0}));
    QCOMPARE(e[EingField::Flags], QString::number(d.entry.HFlags));
    QCOMPARE(d.entry.HorRecNr, qint64(0));
    QVERIFY(d.flg_AAF_Read);

    // A date before Christ keeps its whole year and sets the flag; no comment clears flg_AAF_Read.
    AafRecord bc = in.value;
    bc.GebDatum = QStringLiteral("05.03.-0500");
    bc.Kommentar.clear();
    Aaf::apply(bc, d, 0);
    QCOMPARE(d.entry.Eing[EingField::GebDatum], QStringLiteral("05.03.-0500"));
    QVERIFY(d.entry.Flg_BC);
    QVERIFY(!d.entry.Flg_Jul);
    QCOMPARE(d.entry.HFlags, Module1::encodeHFlags({false, true, 0, 0}));
    QVERIFY(!d.flg_AAF_Read);
    // The chart is not touched.
    QVERIFY(m1().entry == before.entry);
    QCOMPARE(m1().mode.flg_AAF_Read, before.mode.flg_AAF_Read);
}

void TestAafCodec::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    const QByteArray a = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r";
    const QByteArray b = "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r";
    const QByteArray rest = "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r";
    QTest::newRow("empty file") << QByteArray() << 1 << "Kennung";
    QTest::newRow("no position line") << a + "#COM:Notiz\r" << 2 << "Kennung";
    QTest::newRow("zone 1x00") << a + QByteArray(b).replace("1he00", "1x00") + rest << 2 << "Zeitzone";
    QTest::newRow("eight identity fields") << QByteArray(a).replace("DE\r", "DE,X\r") + b + rest << 1 << "Felder";
    QTest::newRow("four position fields") << a + QByteArray(b).replace(",0\r", "\r") + rest << 2 << "Felder";
    QTest::newRow("NUL bytes") << QByteArray(a).replace("Muster", QByteArray("M\0ller", 6)) + b + rest << 0
                               << "Datei";
    QTest::newRow("more than the reader takes") << QByteArray(Aaf::kMaxReadBytes + 1, '#') << 0 << "Datei";
    QTest::newRow("position line first") << b + a + rest << 1 << "Kennung";
    QTest::newRow("Julian day not a number") << a + QByteArray(b).replace("2433346.0625", "heute") + rest << 2
                                             << "Julianisches Datum";
    QTest::newRow("latitude minutes 60") << a + QByteArray(b).replace("52n31", "52n60") + rest << 2 << "Breite";
    QTest::newRow("latitude letter e") << a + QByteArray(b).replace("52n31", "52e31") + rest << 2 << "Breite";
    QTest::newRow("longitude letter n") << a + QByteArray(b).replace("13e24:00", "13n24") + rest << 2 << "Länge";
    QTest::newRow("second position line") << a + b + b + rest << 3 << "Kennung";
}

// These files must be refused as a whole, with the line and the German field the row names.
void TestAafCodec::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, field);
    const AafResult<AafRecord> in = Aaf::aafDecode(bytes);
    QVERIFY(!in);
    QCOMPARE(in.error->line, line);
    QCOMPARE(in.error->field, field);
}

// Rows with field texts expect a record; the others expect the exact text shown to the user. The
// count is of #A93 records found, damaged ones included. Only the first record is read. Dates and
// times are padded (15.8.1947 0:00 becomes 15.08.1947 00:00:00). Coordinates without seconds get
// :00, and a zone without #ZNAM gets the name "Zone". An empty or "*" Julian day is worked out
// from date, time and zone.
void TestAafCodec::filesOfOtherPrograms_data()
{
    // Small files in the shapes other programs write, each with the fields it
    // fills or the refusal shown to the user. Julian days of "*" records are
    // Meeus ch. 7 by hand: 14.08.1947 18:30 UT = 2432412.270833,
    // 05.03.1950 13:30 UT = 2433346.0625, 05.06.1980 11:12 UT = 2444395.966667.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("expected"); // fields(), or the refusal text
    const QByteArray anna = "#A93:Muster,Anna,19,05.03.1950,14:30:00,Berlin,DE\r";
    const QByteArray annaB = "#B93:2433346.0625,52n31:00,13e24:00,1he00,0\r";
    const QString annaFields
        = "Muster Anna | 05.03.1950 14:30:00 | 52.31.00 N | 13.24.00 O | MEZ -1 0 | 2433346.0625 |  | Geburtsurkunde";

    QTest::newRow("two records: the first is read")
        << anna + annaB + "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r"
           "#A93:Beispiel,Karl,*,12.3.1960,6:15,Wien,AT\r#B93:*,48n12,16e22,1he,0\r"
        << 2 << annaFields;
    QTest::newRow("three records, LF, the later ones damaged")
        << QByteArray(anna + annaB + "#COM:\r#SRC:Geburtsurkunde\r#ZNAM:MEZ\r#A93:x\r#A93:\r").replace('\r', '\n') << 3
        << annaFields;
    QTest::newRow("star Julian day, five fields, no further lines")
        << QByteArray("#A93:Beispiel,Ravi,*,15.8.1947,0:00,Bombay,IN\r\n#B93:*,19n04:34,72e52:40,5he30,0\r\n") << 1
        << "Beispiel Ravi | 15.08.1947 00:00:00 | 19.04.34 N | 72.52.40 O | Zone -5,50 0 | 2432412.270833 |  | ";
    QTest::newRow("empty Julian day, zone name line only")
        << QByteArray("#A93:Muster,Anna,19,05.03.1950,14:30,Berlin,DE\n#B93:,52n31,13e24,1he00,0\n#ZNAM:MEZ\n") << 1
        << "Muster Anna | 05.03.1950 14:30:00 | 52.31.00 N | 13.24.00 O | MEZ -1 0 | 2433346.0625 |  | ";
    QTest::newRow("coordinates without seconds, zone 1he, comment last")
        << QByteArray("#A93:Nord,Eva,*,1.1.2000,12:00,Aix,FR\r#B93:2451545.0,43n31,6e54,1he,0\r#COM:Notiz\r\r\r") << 1
        << "Nord Eva | 01.01.2000 12:00:00 | 43.31.00 N | 06.54.00 O | Zone -1 0 | 2451545.0 | Notiz | ";
    QTest::newRow("remark lines and capitals, summer hour")
        << QByteArray("#: Geschrieben von einem Kartenprogramm\n#A93:Muster,Anna,*,05.06.1980,13:12:00,Berlin,*\n"
                      "#: Ort und Zone\n#B93:*,52N31,13E24,1E,1\n#: Ende\n")
        << 1 << "Muster Anna | 05.06.1980 13:12:00 | 52.31.00 N | 13.24.00 O | Zone -1 1 | 2444395.966667 |  | ";
    QTest::newRow("three-digit degrees, zones 00E00 and 0e21:48 to the second")
        << QByteArray("#A93:Alt,Jan,*,01.05.1900,08:00,Dorf,NL\r#B93:2415141.0,52n22:00,010E56,0e21:48,*\r"
                      "#SRC:Taufbuch\r#ZNAM:AMT\r")
        << 1 << "Alt Jan | 01.05.1900 08:00:00 | 52.22.00 N | 010.56.00 O | AMT -0,3633 0 | 2415141.0 |  | Taufbuch";
    QTest::newRow("zone 00E00, remark inside the comment, source before the comment")
        << QByteArray("#A93:Null,Ida,*,01.07.1990,10:00,London,GB\r#B93:2448073.9166667,51n30,0w07,00E00,1\r"
                      "#SRC:Brief\r#COM:eins\r#: still\rzwei\r#ZNAM:BST\r")
        << 1 << "Null Ida | 01.07.1990 10:00:00 | 51.30.00 N | 00.07.00 W | BST 0 1 | 2448073.9166667 | eins\nzwei | Brief";
    // 29.02.1500 is accepted here, while 29.2.1900 is refused below as a Gregorian date. The
    // leap-year check therefore depends on the year.
    QTest::newRow("Mac Roman umlaut, mixed line ends")
        << QByteArray("#A93:M\x9Fller,J\x9Arg,19,29.02.1500,12:00,K\x9Aln,DE\r\n#B93:2268992,5,50n56,6e57,0he28,*\n"
                      "#COM:\r#SRC:\n#ZNAM:LMT\r")
        << 1 << "Müller Jörg | 29.02.1500 12:00:00 | 50.56.00 N | 06.57.00 O | LMT -0,4667 0 | 2268992,5 |  | ";
    QTest::newRow("zone of 14 hours west") << anna + QByteArray(annaB).replace("1he00", "14hw00") << 1
                                           << "Muster Anna | 05.03.1950 14:30:00 | 52.31.00 N | 13.24.00 O | Zone 14 0 | "
                                              "2433346.0625 |  | ";

    QTest::newRow("latitude over 90°") << anna + QByteArray(annaB).replace("52n31:00", "91n00") << 1
                                       << "Zeile 2: Breite „91n00“ ist ungültig.";
    QTest::newRow("longitude over 180°") << anna + QByteArray(annaB).replace("13e24:00", "180E00:01") << 1
                                         << "Zeile 2: Länge „180E00:01“ ist ungültig.";
    QTest::newRow("zone beyond 14 hours") << anna + QByteArray(annaB).replace("1he00", "14he01") << 1
                                          << "Zeile 2: Zeitzone „14he01“ ist ungültig.";
    QTest::newRow("30 February") << QByteArray(anna).replace("05.03.1950", "30.02.1950") + annaB << 1
                                 << "Zeile 1: Datum „30.02.1950“ ist ungültig.";
    QTest::newRow("29 February 1900, Gregorian") << QByteArray(anna).replace("05.03.1950", "29.2.1900") + annaB << 1
                                                 << "Zeile 1: Datum „29.2.1900“ ist ungültig.";
    QTest::newRow("year 0") << QByteArray(anna).replace("05.03.1950", "01.01.0") + annaB << 1
                            << "Zeile 1: Datum „01.01.0“ ist ungültig.";
    QTest::newRow("time 24:00") << QByteArray(anna).replace("14:30:00", "24:00") + annaB << 1
                                << "Zeile 1: Zeit „24:00“ ist ungültig.";
    QTest::newRow("line counted after remarks")
        << "#: eins\r\r#: zwei\r" + anna + QByteArray(annaB).replace("52n31:00", "52x31") << 1
        << "Zeile 5: Breite „52x31“ ist ungültig.";
    QTest::newRow("no position line in the first record") << anna + "#COM:x\r" + anna + annaB << 2
                                                          << "Zeile 2: Die Zeile „#B93:“ fehlt.";
    QTest::newRow("identity line of eight fields") << QByteArray(anna).replace("DE\r", "DE,X\r") + annaB << 1
                                                   << "Zeile 1: 8 Felder statt 7.";
    QTest::newRow("position line first") << annaB + anna << 0 << "Zeile 1: Die Zeile „#A93:“ fehlt.";
    // Bytes with no AAF tags give an empty error text and no count check, because the test returns
    // early for texts not starting with "Zeile".
    QTest::newRow("no AAF file") << QByteArray("Name: Anna\rGeboren: 05.03.1950\r") << 0 << QString();
    QTest::newRow("AAF tags and NUL bytes") << anna + QByteArray(3, '\0') + annaB << 0
                                            << "Die Datei ist keine Textdatei.";
}

// The record count is compared only when the reader reports a line. Any record that was read must
// also go through a write and a read unchanged.
void TestAafCodec::filesOfOtherPrograms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QFETCH(QString, expected);
    int found = -1;
    const AafResult<AafRecord> in = Aaf::aafDecode(bytes, &found);
    QCOMPARE(in ? fields(in.value) : in.error->text, expected);
    if (!in && !expected.startsWith(QLatin1String("Zeile")))
        return;
    QCOMPARE(found, records);
    if (!in)
        return;
    // What was read is written and read back unchanged.
    const AafResult<QByteArray> out = Aaf::aafEncode(in.value);
    QVERIFY(out);
    AafRecord expectedBack = in.value;
    // The writer always puts a point in the Julian day, so a comma read from the file is changed
    // to a point before the comparison.
    expectedBack.JulDatum.replace(u',', u'.');
    QVERIFY(Aaf::aafDecode(out.value).value == expectedBack);
}

// The same old file is read with each line end. A "#SRC" inside a comment line must stay comment
// text, since the "#SRC:" tag only counts at the start of a line.
void TestAafCodec::lineEndsAndCommentHash()
{
    // LF and CR LF line ends read as CR does; "#" inside the comment is text.
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        QByteArray file = kOldFile;
        file.replace("Zeile eins", "Notiz #3, siehe #SRC");
        file.replace("\r", end);
        const AafResult<AafRecord> in = Aaf::aafDecode(file);
        QVERIFY(in);
        QCOMPARE(in.value.Kommentar, QStringLiteral("Notiz #3, siehe #SRC\nZeile zwei"));
        QCOMPARE(in.value.Quelle, QStringLiteral("Kirchenbuch"));
        QCOMPARE(in.value.ZZ, QStringLiteral("LMT -0,7333"));
    }
}

// Each record must survive a write and a read unchanged. The Julian day of the old file is given
// with a point because the writer writes one. The text row keeps a line starting with "#COM:", an
// empty line, a last line end, umlauts and the euro sign in the comment. It also keeps a source
// starting with "#SRC:", an empty place, and south and west coordinates.
void TestAafCodec::roundTrips_data()
{
    QTest::addColumn<AafRecord>("record");
    AafRecord r = Aaf::aafDecode(kAnnaFile).value;
    QTest::newRow("reference file") << r;
    AafRecord jul = Aaf::aafDecode(kOldFile).value;
    jul.JulDatum = QStringLiteral("2269003.72986111");
    QTest::newRow("Julian calendar, local mean time, two comment lines") << jul;
    AafRecord bc = r;
    bc.GebDatum = QStringLiteral("05.03.-0500");
    bc.ZZ = QStringLiteral("X -5,3333");
    bc.SZ = QStringLiteral("0,5");
    bc.JulDatum = QStringLiteral("1538759");
    QTest::newRow("before Christ, 20 minutes, half summer hour") << bc;
    AafRecord text = r;
    text.Kommentar = QStringLiteral("Notiz #3\n\n#COM: und Ümlaute €\n");
    text.Quelle = QStringLiteral("#SRC: selbst");
    text.OrtName = QString();
    text.OrtBreite = QStringLiteral("33.52.05 S");
    text.OrtLaenge = QStringLiteral("151.12.30 W");
    QTest::newRow("comment with hash, empty lines and a last line end") << text;
    AafRecord lmt = r;
    lmt.ZZ = QStringLiteral("LMT -0,8933");
    lmt.SZ = QStringLiteral("0");
    lmt.Art = QStringLiteral("08");
    lmt.Land = QString();
    QTest::newRow("local mean time to the second, no country") << lmt;
}

// The comment is compared on its own first, so a difference there is printed with both texts. The
// full equality check that follows only reports true or false.
void TestAafCodec::roundTrips()
{
    QFETCH(AafRecord, record);
    const AafResult<QByteArray> out = Aaf::aafEncode(record);
    QVERIFY(out);
    const AafResult<AafRecord> in = Aaf::aafDecode(out.value);
    QVERIFY(in);
    QCOMPARE(in.value.Kommentar, record.Kommentar);
    QVERIFY(in.value == record);
}

// A relative start folder beginning "Documents/" is looked up under the second argument. An
// absolute one ignores the second argument. A folder that does not exist gives an empty string,
// and the returned path has no trailing "/".
void TestAafCodec::startFolder()
{
    QTemporaryDir docs;
    QVERIFY(docs.isValid());
    const QString aaf = docs.filePath(QStringLiteral("- AAF"));
    // Missing folders leave the dialog at its usual place.
    QCOMPARE(Aaf::startFolder(QStringLiteral("Documents/- AAF/"), docs.path()), QString());
    QVERIFY(QDir().mkpath(aaf));
    QCOMPARE(Aaf::startFolder(QStringLiteral("Documents/- AAF/"), docs.path()), aaf);
    QCOMPARE(Aaf::startFolder(aaf + u'/', QStringLiteral("/nirgends")), aaf);
    QCOMPARE(Aaf::startFolder(docs.filePath(QStringLiteral("fehlt/")), docs.path()), QString());
}

QTEST_GUILESS_MAIN(TestAafCodec)
#include "tst_aafcodec.moc"
